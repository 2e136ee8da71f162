// cwfExtents: the grid's growable per-band and per-column integer arrays.
//
// An extents array is nullptr or one heap block of int32: element 0 is the
// count N (0 < N <= 255), elements 1..N the values (entry i = element i + 1).
// A count of 0 is always the nullptr block. The grid holds four: band heights,
// header top bars, header bottom bars (per band) and title hints (per column).
#pragma once

#include <cstdint>

namespace cwf {

using TcwfExtents = int32_t*;

constexpr int cwfMaxExtents = 255;

// Entries of Extents (0 for nullptr).
inline int ExtentsCount(const int32_t* Extents) { return Extents ? Extents[0] : 0; }

// Inserts Amount entries of Default at Index (Amount < 0: removes -Amount at
// the end and rewrites Index+1..New with Default). Amount 0 does nothing.
// EInvalidGridOperation (the array unchanged): SIndexOutOfRange for Index
// outside 0..count, STooManyDeleted below 0 entries, SGridTooLarge above 255.
// Entries Index+1 .. New get Default; the block is freed at 0 entries.
void ModifyExtents(TcwfExtents& Extents, int Index, int Amount, int Default);
// Keeps the first entries, new ones get Default; 0 frees the block.
void UpdateExtents(TcwfExtents& Extents, int NewCount, int Default);
// Frees the block (nullptr stays nullptr).
void FreeExtents(TcwfExtents& Extents);
// Equal blocks: both nullptr, or the same count and entries.
bool CompareExtents(const int32_t* A, const int32_t* B);

} // namespace cwf
