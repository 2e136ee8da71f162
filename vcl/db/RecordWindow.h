// TRecordWindow: the buffered records around a dataset's current record.
//
// The window holds up to Capacity() consecutive records of its source, in
// record order, and the index of the current one. It keeps itself filled:
// after every operation Count() == min(Capacity(), records in the source),
// except while a dataset has added one unposted record (InsertNew), which it
// undoes with Rebuild.
//
//   buffer index:  0 .. Count()-1         (Capacity()-1 at most)
//   Current():     index of the current record, -1 when Count() == 0
//   FirstRecNo():  1-based record number of buffer 0; 0 when not known
//
// Navigation reports how the window moved as a *shift*: the number of
// records by which the record in buffer 0 moved forward in record order
// (negative: backward). kRebuilt means the buffers were replaced by records
// that were not computed relative to the old ones; show them afresh.
//
//   First / Last            rebuild from an end            -> kRebuilt
//   MoveBy(d), |d| small    move Current; fetch only the rows that enter,
//                           drop the ones that leave       -> shift in 0..|d|
//   MoveBy(d), |d| large    one skip-fetch of a whole window -> d-related shift
//                           or kRebuilt when it hits an end
//   Rebuild(b, i)           b current at index i if the records allow it
//
// Data links view part of the window (their own BufferCount); LinkFirst()
// computes where such a view starts, see its comment.
#pragma once

#include <climits>
#include <vector>

#include "vcl/db/RecordSource.h"

namespace vcl {

struct TRecordBuffer {
    TBookmarkStr Bookmark;       // "" for a record inserted but not posted
    std::vector<Variant> Data;   // Data[i]: value of field definition i
    std::vector<Variant> Calc;   // calculated and lookup values, by calc slot
    bool CalcValid = false;      // Calc computed for the current Data
};

class TRecordWindow {
public:
    static constexpr int kRebuilt = INT_MAX;

    // Source is not owned and must outlive the window's use of it.
    void Attach(TRecordSource* Source, int FieldCount);
    void Detach();
    TRecordSource* Source() const { return FSource; }

    int Capacity() const { return FCapacity; }
    int Count() const { return static_cast<int>(FBuffers.size()); }
    int Current() const { return FCurrent; }
    TRecordBuffer& Buffer(int Index) { return FBuffers[static_cast<size_t>(Index)]; }
    const TRecordBuffer& Buffer(int Index) const { return FBuffers[static_cast<size_t>(Index)]; }
    bool Bof() const { return FBof; }
    bool Eof() const { return FEof; }
    void SetBofEof(bool Bof, bool Eof) { FBof = Bof; FEof = Eof; }

    // 1-based number of the current record; asks the source once when the
    // window does not know where it is, 0 when empty.
    int64_t RecNo();
    int64_t FirstRecNo() const { return FFirstRecNo; }
    // The current record's number when the window knows it without asking
    // the source; 0 otherwise.
    int64_t KnownRecNo() const { return FFirstRecNo > 0 && FCurrent >= 0 ? FFirstRecNo + FCurrent : 0; }
    // Tells the window the current record's number (a caller that knows it
    // did not move, e.g. after re-reading an edited record).
    void SetCurrentRecNo(int64_t RecNo) { if (FCurrent >= 0 && RecNo > FCurrent) FFirstRecNo = RecNo - FCurrent; }
    void ForgetPosition() { FFirstRecNo = 0; FRecsAfter = -1; }

    // Changes the number of buffers (at least 1), keeping the current record
    // and filling from the records after the window, then before it.
    // Returns the shift.
    int SetCapacity(int Capacity);

    int First();
    int Last();
    // Moves by Distance records; Moved receives how far it got. Sets Bof/Eof
    // as the platform does: true when the move ran into that end.
    int MoveBy(int Distance, int& Moved);
    // Replaces the window so that Bookmark is current, at buffer index
    // PreferredIndex when enough records lie on either side. False (window
    // unchanged) when the source no longer has that record.
    bool Rebuild(const TBookmarkStr& Bookmark, int PreferredIndex);
    // Refills from whatever records exist near where the window was, after
    // the current record vanished (deleted elsewhere): used after Delete.
    void RebuildNear(const TBookmarkStr& Before, const TBookmarkStr& After, int PreferredIndex);
    void Clear();

    // Adds an empty, unposted buffer at Index (0..Count()) and makes it
    // current; when the window is full the buffer at the far end from Index
    // leaves it (the last one, or the first when Index == Count()). Returns
    // the shift (1 when the first record left, else 0).
    int InsertNew(int Index);
    // Re-reads the current record from the source (after Post).
    void RefreshCurrent(const TBookmarkStr& Bookmark);

    // Where a data link's view of BufferCount buffers starts, given where it
    // started (First, may be stale) : the smallest change that puts Current
    // inside [result, result + BufferCount) while keeping the view as full as
    // the window allows.
    static int LinkFirst(int First, int BufferCount, int WindowCount, int Current);

    // Checks the invariants above; returns "" or a description of the fault.
    String CheckWindow() const;

private:
    TRecordSource* FSource = nullptr;
    int FFieldCount = 0;
    int FCapacity = 1;
    std::vector<TRecordBuffer> FBuffers;
    int FCurrent = -1;
    bool FBof = true, FEof = true;
    int64_t FFirstRecNo = 0;    // 1-based number of buffer 0; 0 = not known
    int64_t FRecsAfter = -1;    // records after the last buffer; -1 = not known

    void Fill(std::vector<TRecordRow>& Rows, int Current);
    static TRecordBuffer MakeBuffer(TRecordRow&& Row);
};

} // namespace vcl
