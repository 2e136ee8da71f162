// A path for a scratch SQLite database in a temporary folder of its own
// (mkdtemp under TMPDIR or /tmp): nothing there at first, the folder and
// everything in it (journal, WAL) removed when the object goes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace testsupport {

class TempDbFile {
public:
    explicit TempDbFile(const char* Prefix = "cw_db") {
        const char* tmp = std::getenv("TMPDIR");
        std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + Prefix + "_XXXXXX";
        if (!::mkdtemp(dir.data())) throw std::runtime_error("TempDbFile: cannot make a folder " + dir);
        FDir = dir;
        FPath = dir + "/" + Prefix + ".db";
    }
    ~TempDbFile() {
        std::error_code ignored;
        std::filesystem::remove_all(FDir, ignored);
    }
    TempDbFile(const TempDbFile&) = delete;
    TempDbFile& operator=(const TempDbFile&) = delete;
    const std::string& Path() const { return FPath; }

private:
    std::string FDir;
    std::string FPath;
};

} // namespace testsupport
