// A scratch SQLite database of photos for the picture benchmarks (bench_blob,
// bench_viewer): table photos (id INTEGER PRIMARY KEY, name TEXT, photo GRAPHIC)
// with one 1600 x 1200 JPEG a record, each different (a gradient of its own
// colours under film grain, so it is as costly to decode as a photo), and the
// form that shows them in a 1280 x 800 window, 20 records to a screen.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "vcl/graphics/Codecs.h"

namespace benchphotos {

inline std::vector<uint8_t> Photo(int Id) {
    vcl::TSurface s(1600, 1200);
    uint32_t seed = uint32_t(Id) * 2654435761u;
    for (int y = 0; y < 1200; ++y) {
        uint32_t* row = s.Row(y);
        for (int x = 0; x < 1600; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 29) * 2;
            const int r = (x * 255 / 1600 + Id * 37 + grain) & 0xFF, g = (y * 255 / 1200 + grain) & 0xFF;
            const int b = ((x + y) * 255 / 2800 + Id * 91 + grain) & 0xFF;
            row[x] = uint32_t(r << 16 | g << 8 | b);
        }
    }
    return vcl::EncodeJpeg(s, 85);
}

// Writes Records photos into a new database at Path; false when SQLite fails.
inline bool MakePhotoDb(const std::string& Path, int Records) {
    sqlite3* db = nullptr;
    if (sqlite3_open(Path.c_str(), &db) != SQLITE_OK) return false;
    bool ok = sqlite3_exec(db, "CREATE TABLE photos (id INTEGER PRIMARY KEY, name TEXT, photo GRAPHIC); BEGIN",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO photos VALUES (?, ?, ?)", -1, &insert, nullptr) == SQLITE_OK;
    for (int id = 1; ok && id <= Records; ++id) {
        const std::vector<uint8_t> jpeg = Photo(id);
        const std::string name = "Photo " + std::to_string(id);
        sqlite3_bind_int(insert, 1, id);
        sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 3, jpeg.data(), int(jpeg.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
    }
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The form: the photos (DisplayStyle Style: bdsAll or bdsNone) beside number and name.
inline std::string PhotoForm(const char* Style) {
    return std::string("object PhotosForm: TForm\n  Width = 1280\n  Height = 800\n"
                       "  object Pictures: TcwfGraphic\n    DisplayStyle = ") + Style + "\n  end\n"
           "  object PhotosGrid: TCrossweft\n    Align = alClient\n    AltOptions = [cwfBandLines, cwfBandResize]\n    Columns = <\n"
           "      item\n        FieldName = 'id'\n        Width = 60\n      end\n"
           "      item\n        FieldName = 'name'\n        Width = 200\n      end\n"
           "      item\n        FieldName = 'photo'\n        Template = Pictures\n        Width = 300\n      end>\n"
           "    BandHeights = (\n      35)\n  end\nend\n";
}

} // namespace benchphotos
