// TRecordSource: where a dataset's records come from. TDataSet asks it only
// for the few rows its buffered window needs, always relative to a bookmark it
// already holds, so a source over millions of rows answers every request in
// time proportional to the rows returned (keyset paging), never to the table.
//
// Record order is the source's own (position in memory, rowid in a table);
// bookmarks compare in that order through CompareBookmarks.
//
//   request                          answer (Out is always in record order)
//   FetchForward("", skip, n)        records skip+1 .. skip+n of the whole set
//   FetchForward(b, skip, n)         the n records after b, after skipping skip
//   FetchBackward("", skip, n)       the last n records, ending skip before the end
//   FetchBackward(b, skip, n)        the n records before b, skipping skip nearest b
//   FetchRow(b)                      record b again (false when it is gone)
#pragma once

#include <cstdint>
#include <vector>

#include <memory>

#include "vcl/db/DBCommon.h"
#include "vcl/db/Filter.h"
#include "vcl/rtl/Variant.h"

namespace vcl {

// One record as a source hands it out. Values[i] belongs to field definition i.
struct TRecordRow {
    TBookmarkStr Bookmark;
    std::vector<Variant> Values;
};

// Which field definitions a Locate compares, with the values wanted.
struct TLocateRequest {
    std::vector<int> FieldDefIndexes;   // into the source's field definitions
    std::vector<Variant> Values;        // same length
    TLocateOptions Options;
};

class TRecordSource {
public:
    virtual ~TRecordSource() = default;

    // Number of records; may be cached by the source until an edit.
    virtual int64_t Count() = 0;
    // Count (and so RecNoOf) answers without reading the whole store.
    virtual bool CountKnown() { return true; }
    // Starts counting on a worker thread where the source can; true while the
    // count runs there or is done (CountKnown turns true once it is taken in),
    // false when only Count, in the caller's thread, would count.
    virtual bool CountInBackground() { return false; }
    // A record about Fraction (0..1) of the way through, guessed from the keys
    // without counting; "" when the source cannot guess.
    virtual TBookmarkStr GuessAt(double Fraction) { (void)Fraction; return TBookmarkStr(); }
    virtual void FetchForward(const TBookmarkStr& After, int64_t Skip, int Count, std::vector<TRecordRow>& Out) = 0;
    virtual void FetchBackward(const TBookmarkStr& Before, int64_t Skip, int Count, std::vector<TRecordRow>& Out) = 0;
    virtual bool FetchRow(const TBookmarkStr& Bookmark, TRecordRow& Out) = 0;
    // 1-based position of the record, 0 when it does not exist.
    virtual int64_t RecNoOf(const TBookmarkStr& Bookmark) = 0;
    // Both bookmarks non-empty: <0, 0, >0 by record order.
    virtual int CompareBookmarks(const TBookmarkStr& A, const TBookmarkStr& B) = 0;
    // Well-formed and naming an existing record.
    virtual bool BookmarkValid(const TBookmarkStr& Bookmark) = 0;
    // The first record, in record order, whose fields match; "" when none.
    virtual TBookmarkStr Locate(const TLocateRequest& Request) = 0;

    // Restricts every answer above to the records the filter accepts
    // (nullptr: all records). Bookmarks of other records stop being valid.
    virtual void SetFilter(std::shared_ptr<const TFilter> Filter) = 0;

    virtual bool CanModify() const = 0;
    // Writes a new record placed before Before ("" = at the end; sources
    // with their own order, such as a table, may ignore the place) and returns
    // its bookmark. Values are complete; Row.Values may be updated with values
    // the store assigned (an automatic key).
    virtual TBookmarkStr InsertRow(const TBookmarkStr& Before, std::vector<Variant>& Values) = 0;
    // Changed[i] marks the values to write; OldValues is the record as it was
    // read when the edit began (a shared store checks it against what it holds
    // now, so another writer's change is not overwritten). Returns the record's
    // bookmark, which changes when its key was among the changed values.
    virtual TBookmarkStr UpdateRow(const TBookmarkStr& Bookmark, const std::vector<Variant>& Values,
                           const std::vector<Variant>& OldValues, const std::vector<bool>& Changed) = 0;
    virtual void DeleteRow(const TBookmarkStr& Bookmark) = 0;
};

// Bookmark encoding shared by the sources whose records have a 64-bit key:
// eight bytes, big-endian, sign bit flipped, so byte order is key order.
TBookmarkStr EncodeKeyBookmark(int64_t Key);
// False for anything that is not such a bookmark.
bool DecodeKeyBookmark(const TBookmarkStr& Bookmark, int64_t& Key);

} // namespace vcl

namespace vcl {

// Whether a stored value matches a wanted one for Locate: null only matches
// null; texts compare case-insensitively with loCaseInsensitive and as a
// prefix with loPartialKey; other values compare by value.
bool LocateValueMatches(const Variant& Stored, const Variant& Wanted, TLocateOptions Options);

} // namespace vcl
