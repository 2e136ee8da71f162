// What the viewer's fuzz targets share: a folder of their own with the sample
// database built from samples/shop.sql, made once per process.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "vcl/db/Sqlite.h"

namespace fuzz {

struct TViewerFuzzFiles {
    std::string Folder, Db;
};

inline const TViewerFuzzFiles& ViewerFuzzFiles() {
    // Never destroyed: the exit handler below still needs the folder's name.
    static const TViewerFuzzFiles* files = [] {
        auto* f = new TViewerFuzzFiles;
        std::string tmpl = (std::filesystem::temp_directory_path() / "cw_fuzz_viewer_XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        f->Folder = tmpl;
        f->Db = f->Folder + "/shop.db";
        std::ifstream sql(std::string(CW_SOURCE_DIR) + "/samples/shop.sql");
        std::stringstream text;
        text << sql.rdbuf();
        {
            vcl::TSqliteDatabase db(f->Db, vcl::TSqliteOpenMode::ReadWriteCreate);
            db.Exec(text.str());
        }
        std::atexit([] { std::filesystem::remove_all(ViewerFuzzFiles().Folder); });
        return f;
    }();
    return *files;
}

} // namespace fuzz
