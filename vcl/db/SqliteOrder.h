// Bookmarks of records paged in an order other than one integer key.
//
// A source sorted by a column, or a WITHOUT ROWID table keyed by text or by
// several columns, pages by row values: the n order terms of a record (the
// sort column's value, then the key columns) are its bookmark, and the next
// window is "WHERE (t1, ..., tn) > (?, ..., ?) ORDER BY t1, ..., tn LIMIT k".
// Values keep SQLite's storage class, so a value is bound back exactly as it
// was read and compares as SQLite compares it.
//
// Record order may be cut into segments (a sort column's NULLs, then its
// values): a bookmark names its segment.
#pragma once

#include <cstdint>
#include <vector>

#include "vcl/db/DBCommon.h"

namespace vcl {

class TSqliteStatement;

// One SQL value as stored: Storage is SQLITE_NULL, SQLITE_INTEGER, SQLITE_FLOAT,
// SQLITE_TEXT or SQLITE_BLOB; Int, Real or Bytes holds it.
struct TSqliteValue {
    int Storage = 5;   // SQLITE_NULL
    int64_t Int = 0;
    double Real = 0;
    String Bytes;      // text (UTF-8) or blob bytes
};

TSqliteValue ReadStorageValue(const TSqliteStatement& Statement, int Column);
void BindStorageValue(TSqliteStatement& Statement, int Index, const TSqliteValue& Value);
// SQLite's order of values (BINARY collation): NULL < numbers < text < blobs.
int CompareStorageValues(const TSqliteValue& A, const TSqliteValue& B);

struct TOrderBookmark {
    int Segment = 0;                    // index into the source's segments, in record order
    std::vector<TSqliteValue> Values;   // the segment's order terms, in ORDER BY order
};

TBookmarkStr EncodeOrderBookmark(const TOrderBookmark& Bookmark);
// False for anything EncodeOrderBookmark did not make.
bool DecodeOrderBookmark(const TBookmarkStr& Text, TOrderBookmark& Bookmark);

} // namespace vcl
