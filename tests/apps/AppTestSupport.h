// What both viewer test programs use: a build folder of their own for output
// files, and the quantity of an order read back from a database file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "vcl/db/Sqlite.h"

namespace viewer {

// CW_BUILD_DIR/apps-tests/<Kind>, made on first use.
inline std::filesystem::path AppTestDir(const char* Kind) {
    const std::filesystem::path dir = std::filesystem::path(CW_BUILD_DIR) / "apps-tests" / Kind;
    std::filesystem::create_directories(dir);
    return dir;
}

// orders.qty of order Id, read through a connection of its own.
inline int64_t QtyOf(const std::string& Db, int Id) {
    vcl::TSqliteDatabase db(Db, vcl::TSqliteOpenMode::ReadOnly);
    vcl::TSqliteStatement q(db, "SELECT qty FROM orders WHERE id = ?");
    q.BindInt64(1, Id);
    EXPECT_TRUE(q.Step());
    return q.ColumnInt64(0);
}

} // namespace viewer
