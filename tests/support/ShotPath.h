// Where tests put the pictures they save: build/screenshots/<Name>, the folder
// made on first use. Names may contain subfolders.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

inline std::string ShotPath(const std::string& Name) {
    const std::filesystem::path path = std::filesystem::path(CW_BUILD_DIR) / "screenshots" / Name;
    std::filesystem::create_directories(path.parent_path());
    return path.string();
}

} // namespace testsupport
