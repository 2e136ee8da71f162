#include "vcl/db/SqliteOrder.h"

#include <sqlite3.h>

#include <cstring>

#include "vcl/db/Sqlite.h"

namespace vcl {

namespace {

constexpr char kOrderMark = 'O';

void PutUint(TBookmarkStr& Out, uint64_t V, int Bytes) {
    for (int i = Bytes - 1; i >= 0; --i) Out += static_cast<char>((V >> (8 * i)) & 0xFF);
}

bool GetUint(const TBookmarkStr& In, size_t& Pos, int Bytes, uint64_t& V) {
    if (In.size() - Pos < static_cast<size_t>(Bytes)) return false;
    V = 0;
    for (int i = 0; i < Bytes; ++i) V = (V << 8) | static_cast<unsigned char>(In[Pos++]);
    return true;
}

// NULL 0, numbers 1, text 2, blob 3: the classes SQLite orders before each other.
int ClassRank(int Storage) {
    switch (Storage) {
    case SQLITE_INTEGER: case SQLITE_FLOAT: return 1;
    case SQLITE_TEXT: return 2;
    case SQLITE_BLOB: return 3;
    default: return 0;
    }
}

} // namespace

TSqliteValue ReadStorageValue(const TSqliteStatement& St, int Column) {
    TSqliteValue v;
    v.Storage = St.ColumnType(Column);
    switch (v.Storage) {
    case SQLITE_INTEGER: v.Int = St.ColumnInt64(Column); break;
    case SQLITE_FLOAT: v.Real = St.ColumnDouble(Column); break;
    case SQLITE_TEXT: v.Bytes = St.ColumnText(Column); break;
    case SQLITE_BLOB: v.Bytes = St.ColumnBlob(Column); break;
    default: break;
    }
    return v;
}

void BindStorageValue(TSqliteStatement& St, int Index, const TSqliteValue& V) {
    switch (V.Storage) {
    case SQLITE_INTEGER: return St.BindInt64(Index, V.Int);
    case SQLITE_FLOAT: return St.BindDouble(Index, V.Real);
    case SQLITE_TEXT: return St.BindText(Index, V.Bytes);
    case SQLITE_BLOB: return St.BindBlob(Index, V.Bytes);
    default: return St.BindNull(Index);
    }
}

int CompareStorageValues(const TSqliteValue& A, const TSqliteValue& B) {
    const int ra = ClassRank(A.Storage), rb = ClassRank(B.Storage);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 0) return 0;
    if (ra == 1) {
        if (A.Storage == SQLITE_INTEGER && B.Storage == SQLITE_INTEGER) return A.Int < B.Int ? -1 : A.Int > B.Int;
        const double a = A.Storage == SQLITE_INTEGER ? static_cast<double>(A.Int) : A.Real;
        const double b = B.Storage == SQLITE_INTEGER ? static_cast<double>(B.Int) : B.Real;
        return a < b ? -1 : a > b;
    }
    const int c = A.Bytes.compare(B.Bytes);
    return c < 0 ? -1 : c > 0;
}

TBookmarkStr EncodeOrderBookmark(const TOrderBookmark& B) {
    TBookmarkStr out(1, kOrderMark);
    out += static_cast<char>(B.Segment);
    for (const TSqliteValue& v : B.Values) {
        out += static_cast<char>(v.Storage);
        switch (v.Storage) {
        case SQLITE_INTEGER: PutUint(out, static_cast<uint64_t>(v.Int), 8); break;
        case SQLITE_FLOAT: {
            uint64_t bits;
            std::memcpy(&bits, &v.Real, sizeof bits);
            PutUint(out, bits, 8);
            break;
        }
        case SQLITE_TEXT: case SQLITE_BLOB:
            PutUint(out, v.Bytes.size(), 4);
            out += v.Bytes;
            break;
        default: break;
        }
    }
    return out;
}

bool DecodeOrderBookmark(const TBookmarkStr& Text, TOrderBookmark& B) {
    if (Text.size() < 2 || Text[0] != kOrderMark) return false;
    B.Segment = static_cast<unsigned char>(Text[1]);
    B.Values.clear();
    size_t pos = 2;
    while (pos < Text.size()) {
        TSqliteValue v;
        v.Storage = static_cast<unsigned char>(Text[pos++]);
        uint64_t u = 0;
        switch (v.Storage) {
        case SQLITE_INTEGER:
            if (!GetUint(Text, pos, 8, u)) return false;
            v.Int = static_cast<int64_t>(u);
            break;
        case SQLITE_FLOAT:
            if (!GetUint(Text, pos, 8, u)) return false;
            std::memcpy(&v.Real, &u, sizeof u);
            break;
        case SQLITE_TEXT: case SQLITE_BLOB:
            if (!GetUint(Text, pos, 4, u) || Text.size() - pos < u) return false;
            v.Bytes = Text.substr(pos, u);
            pos += u;
            break;
        case SQLITE_NULL: break;
        default: return false;
        }
        B.Values.push_back(std::move(v));
    }
    return true;
}

} // namespace vcl
