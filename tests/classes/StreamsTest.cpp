// Streams: memory, string and file streams; buffer checks and errors.
#include "vcl/classes/Streams.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

using namespace vcl;

TEST(MemoryStream, ReadWriteSeekAndSize) {
    TMemoryStream s;
    s.WriteBuffer("hello", 5);
    EXPECT_EQ(s.GetSize(), 5);
    EXPECT_EQ(s.GetPosition(), 5);
    s.Seek(-2, soEnd);
    char buf[16] = {};
    EXPECT_EQ(s.Read(buf, 8), 2);   // short read at the end
    EXPECT_EQ(String(buf, 2), "lo");
    EXPECT_EQ(s.Read(buf, 8), 0);
    s.SetPosition(8);               // beyond the end: a write zero-fills the gap
    s.WriteBuffer("!", 1);
    EXPECT_EQ(s.GetSize(), 9);
    EXPECT_EQ(s.GetMemory()[6], 0);
    s.SetPosition(0);
    EXPECT_THROW(s.ReadBuffer(buf, 10), EReadError);
    EXPECT_THROW(s.Seek(-1, soBeginning), EStreamError);
    s.SetSize(2);
    EXPECT_EQ(s.GetPosition(), 2);
    s.Clear();
    EXPECT_EQ(s.GetSize(), 0);
}

TEST(StringStream, CopiesInAndOut) {
    TStringStream s("abc");
    EXPECT_EQ(s.ClassName(), "TStringStream");
    EXPECT_TRUE(s.InheritsFrom(TStream::StaticClass()));
    EXPECT_EQ(s.GetPosition(), 0);
    s.Seek(0, soEnd);
    s.WriteBuffer("de", 2);
    EXPECT_EQ(s.GetDataString(), "abcde");
    TMemoryStream copy;
    EXPECT_EQ(copy.CopyFrom(&s, 0), 5);
    EXPECT_EQ(copy.GetSize(), 5);
}

TEST(FileStream, CreateOpenAndErrors) {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("cw_stream_" + std::to_string(::getpid()));
    {
        TFileStream f(path.string(), fmCreate);
        f.WriteBuffer("0123456789", 10);
        f.SetSize(4);
        EXPECT_EQ(f.GetSize(), 4);
    }
    {
        TFileStream f(path.string(), fmOpenRead);
        char buf[4];
        f.ReadBuffer(buf, 4);
        EXPECT_EQ(String(buf, 4), "0123");
        EXPECT_THROW(f.ReadBuffer(buf, 1), EReadError);
    }
    TMemoryStream m;
    m.LoadFromFile(path.string());
    EXPECT_EQ(m.GetSize(), 4);
    std::filesystem::remove(path);
    try {
        TFileStream f(path.string(), fmOpenRead);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_NE(String(e.what()).find(path.string()), String::npos);
    }
    EXPECT_THROW(TFileStream("/nonexistent-dir/x", fmCreate), EFCreateError);
    EXPECT_THROW(TFileStream(std::filesystem::temp_directory_path().string(), fmOpenRead), EFOpenError);
}
