// cwfLayout: the banded layout engine. Turns the columns' declared Band, Size,
// width, offset and hierarchy into their layout values (layout band, size,
// left, width, show state, offset) and the band order, and gives the band
// area's extent. The grid (cwfGrid.cpp) runs it from SetColumnAttributes and
// maps the result onto the base grid.
//
// READ THIS FIRST: how columns are packed.
//   Each parent packs its direct children (top-level columns: a virtual root)
//   into rows of bands, in collection order: a child goes just right of the
//   right-most column already placed over any band row it spans. Offsets are
//   always repacked, so gaps close and overlaps open at every layout. A parent
//   is packed before its own parent packs it (children lie behind parents, so
//   a last-to-first pass finishes every subtree first). An expanded visible
//   parent becomes as wide and as tall as its packed children need.
//
//   The band order chains, per parent, the children band by band (bands by
//   ascending Band, collection order inside a band), each expanded visible
//   parent followed at once by its own children's chain; expanded visible
//   parents are then spliced out. The chain thus runs through the showing
//   columns and the hidden columns of laid-out parents (show state -1); users
//   skip negative show states. Head: the column with no previous link and a
//   next link. No sorting: collection order plus per-band chains.
//
// Cost: linear in the columns plus the chain walks (the predicates are computed
// once per layout into a scratch table; no per-column collection scans).
#pragma once

#include <vector>

#include "cwfBands/cwfColumn.h"

namespace cwf {

struct TcwfLayoutParams {
    // dgColLines: every column's layout width includes one grid line.
    bool ColLines = true;
    int GridLineWidth = 1;
};

// One header bar row asked for by an expanded visible parent: band Band needs
// at least Level top bars (Bottom false) or bottom bars (Bottom true).
struct TcwfBarRequest {
    int Band;
    int Level;
    bool Bottom;
};

struct TcwfLayoutResult {
    int BandWidth = 0;   // pixels covered by the showing columns (0 when none)
    int BandCount = 1;   // bands covered by the showing columns (at least 1)
};

class TcwfLayoutEngine {
public:
    // Lays out every column of Columns (items must be TcwfColumn). Writes the
    // layout values and offsets of the columns; returns the band area's extent.
    static TcwfLayoutResult Layout(vcl::TCollection* Columns, const TcwfLayoutParams& Params);

    // Showing, per column index, from the declared state (the same predicate
    // as TcwfColumn::GetShowing, for all columns in one pass).
    static std::vector<char> ShowingColumns(vcl::TCollection* Columns);

    // The header bars the laid-out columns need, in collection order of the
    // expanded visible parents (show state > 0): a top bar for each level of
    // parents that start in a band (1 + the consecutive ancestors with the same
    // layout band) and, with ExpandedBottomBar, a bottom bar for each level of
    // parents that end in it. The grid applies them through its header-bar
    // setters (which check the band against BandCount).
    static std::vector<TcwfBarRequest> HeaderBars(vcl::TCollection* Columns, bool ExpandedBottomBar);

    // The position order of siblings after a mouse move: left to right by
    // offset, then top to bottom by Band; a negative offset counts as 0 against
    // a column in a band above. -1: A first, 1: B first, 0: equal.
    static int CompareAltPosition(const TcwfColumn* A, const TcwfColumn* B);

    // Checks the band<->column mapping the last Layout produced, for a band area
    // of BandWidth x BandCount: "" when sound, else the first fault found. The
    // chain is mutual, acyclic and holds every showing column exactly once and
    // no expanded parent; showing columns lie inside the band area and do not
    // overlap; children lie inside their laid-out parent, and a child's layout
    // band is its parent's + its Band; a parent's show state is 1 + the largest
    // of its displayed children. Bands are byte arithmetic: a column whose
    // first band passes 255 (possible after re-parenting) wraps, and may then
    // overlap others; the checker expects exactly that. Quadratic: tests and
    // debug builds only.
    static vcl::String CheckLayout(vcl::TCollection* Columns, int BandWidth, int BandCount);
};

} // namespace cwf
