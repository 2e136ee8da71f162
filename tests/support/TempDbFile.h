// A path for a scratch SQLite database in /tmp: unique per process and object,
// nothing there at first, removed with its journal files when the object goes.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace testsupport {

class TempDbFile {
public:
    explicit TempDbFile(const char* Prefix = "cw_db") {
        static std::atomic<int> counter{0};
        FPath = std::string("/tmp/") + Prefix + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".db";
        RemoveAll();
    }
    ~TempDbFile() { RemoveAll(); }
    TempDbFile(const TempDbFile&) = delete;
    TempDbFile& operator=(const TempDbFile&) = delete;
    const std::string& Path() const { return FPath; }

private:
    void RemoveAll() {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::remove((FPath + suffix).c_str());
    }
    std::string FPath;
};

} // namespace testsupport
