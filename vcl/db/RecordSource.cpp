#include "vcl/db/RecordSource.h"

namespace vcl {

TBookmarkStr EncodeKeyBookmark(int64_t Key) {
    uint64_t u = static_cast<uint64_t>(Key) ^ (uint64_t(1) << 63);
    TBookmarkStr b(8, '\0');
    for (int i = 7; i >= 0; --i) {
        b[static_cast<size_t>(i)] = static_cast<char>(u & 0xFF);
        u >>= 8;
    }
    return b;
}

bool DecodeKeyBookmark(const TBookmarkStr& Bookmark, int64_t& Key) {
    if (Bookmark.size() != 8) return false;
    uint64_t u = 0;
    for (char c : Bookmark) u = (u << 8) | static_cast<unsigned char>(c);
    Key = static_cast<int64_t>(u ^ (uint64_t(1) << 63));
    return true;
}

bool LocateValueMatches(const Variant& Stored, const Variant& Wanted, TLocateOptions Options) {
    if (VarIsClear(Stored) || VarIsClear(Wanted)) return VarIsClear(Stored) && VarIsClear(Wanted);
    const bool textual = Stored.VarType() == TVarType::varString || Wanted.VarType() == TVarType::varString;
    if (textual && (Options.Contains(loCaseInsensitive) || Options.Contains(loPartialKey))) {
        String s = Stored.AsString(), w = Wanted.AsString();
        if (Options.Contains(loPartialKey)) {
            if (w.size() > s.size()) return false;
            s.resize(w.size());
        }
        return Options.Contains(loCaseInsensitive) ? SameText(s, w) : s == w;
    }
    try {
        return Stored == Wanted;
    } catch (const Exception&) {
        return false;   // values of kinds that do not compare never match
    }
}

} // namespace vcl
