#include "cwfBands/cwfLayout.h"

// Calls in: TCustomCrossweft::AltInternalLayout (cwfGrid.cpp), tests, bench_layout.
//   Layout
//     BuildTable            parents, predicates, children lists: once, O(n)
//     [Phase 1] last to first: base widths and sizes; LayoutChildren per
//               expanded visible parent (its width and size)
//     [Phase 2] LayoutChildren(root)
//     [Phase 3] first to last: absolute left/band, show states 0 / 1 / -1,
//               expanded parents spliced out of the band order
//     [Phase 4] last to first: parents' show state = 1 + deepest child
//   CheckLayout             the checker tests and debug builds run
// Calls out: nothing but the columns.

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "vcl/grids/GridAxis.h"

namespace cwf {

using namespace vcl;

namespace {

// The predicates of one layout, computed once (the column getters each scan
// the collection). Index space: column index; -1 = none / the root.
struct Node {
    TcwfColumn* Col = nullptr;
    int Parent = -1;          // effective parent's column index
    bool Showing = false;
    bool ExpandedVisible = false;
};

struct Table {
    std::vector<Node> Nodes;                    // node = Nodes[column index]
    std::vector<std::vector<int>> Children;     // children of column index p = Children[p + 1]; [0] = top level
};

void BuildTable(TCollection* Columns, Table& T) {
    const int count = Columns->GetCount();
    T.Nodes.assign(static_cast<size_t>(count), Node{});
    T.Children.assign(static_cast<size_t>(count) + 1, {});
    std::unordered_map<const TColumn*, int> indexOf;   // column index = indexOf[column]
    indexOf.reserve(static_cast<size_t>(count) * 2);
    for (int colIndex = 0; colIndex < count; ++colIndex) {
        auto* c = static_cast<TcwfColumn*>(Columns->GetItem(colIndex));
        T.Nodes[static_cast<size_t>(colIndex)].Col = c;
        indexOf.emplace(c, colIndex);
    }
    std::vector<char> expandable(static_cast<size_t>(count), 0), visible(static_cast<size_t>(count), 0),
        expanded(static_cast<size_t>(count), 0), ancestorsExpanded(static_cast<size_t>(count), 0);
    for (int colIndex = 0; colIndex < count; ++colIndex) {
        Node& n = T.Nodes[static_cast<size_t>(colIndex)];
        TcwfColumn* c = n.Col;
        // The effective parent: the base's first, else a link to a preceding item.
        const TColumn* link = c->TColumn::GetParentColumn();
        if (!link) link = c->GetRawParent();
        if (link) {
            auto it = indexOf.find(link);
            if (it != indexOf.end() && it->second < colIndex) n.Parent = it->second;
        }
        if (n.Parent >= 0) expandable[static_cast<size_t>(n.Parent)] = 1;
        T.Children[static_cast<size_t>(n.Parent + 1)].push_back(colIndex);
    }
    for (int colIndex = 0; colIndex < count; ++colIndex) {
        Node& n = T.Nodes[static_cast<size_t>(colIndex)];
        TcwfColumn* c = n.Col;
        const size_t i = static_cast<size_t>(colIndex);
        const bool ownExpandable = c->TColumn::GetExpandable() || expandable[i];
        expanded[i] = c->TColumn::GetExpanded() || (c->GetOwnExpanded() && ownExpandable);
        const size_t p = static_cast<size_t>(n.Parent);
        visible[i] = c->TColumn::GetVisible() && (n.Parent < 0 || visible[p]);
        ancestorsExpanded[i] = n.Parent < 0 || (expanded[p] && ancestorsExpanded[p]);
        n.Showing = !expanded[i] && visible[i] && ancestorsExpanded[i];
        n.ExpandedVisible = expanded[i] && visible[i] && ancestorsExpanded[i];
    }
}

} // namespace

// The layout engine's own access to the columns' layout fields.
struct TcwfLayoutAccess {
    // Follows next links to the end of a chain. The bound only guards against a
    // corrupted chain (CheckLayout reports those); sound chains end first.
    static TcwfColumn* ChainEnd(TcwfColumn* c, int bound) {
        while (c->FLayoutNext && bound-- > 0) c = c->FLayoutNext;
        return c;
    }

    static void Append(TcwfColumn* end, TcwfColumn* c) {
        end->FLayoutNext = c;
        c->FLayoutPrev = end;
    }

    // Packs the children of Parent (nullptr: the top-level columns). Returns
    // the width (W) and band rows (R) they need.
    static void LayoutChildren(TcwfColumn* Parent, const std::vector<int>& Children, const Table& T, int& W, int& R) {
        const int bound = static_cast<int>(T.Nodes.size());
        R = 1;
        int rows = 1;   // array extent: also holds a child with Size 0 at its Band
        for (int colIndex : Children) {
            TcwfColumn* c = T.Nodes[static_cast<size_t>(colIndex)].Col;
            R = std::max(R, c->FBand + c->FLayoutSize);
            rows = std::max(rows, c->FBand + std::max<int>(c->FLayoutSize, 1));
        }
        // Per band row: the column placed last over it; per band: the first and
        // last child whose Band it is.
        std::vector<TcwfColumn*> lastInRow(static_cast<size_t>(rows), nullptr);
        std::vector<TcwfColumn*> firstInBand(static_cast<size_t>(rows), nullptr);
        std::vector<TcwfColumn*> lastInBand(static_cast<size_t>(rows), nullptr);
        W = 0;
        for (int colIndex : Children) {
            TcwfColumn* c = T.Nodes[static_cast<size_t>(colIndex)].Col;
            int64_t leftPx = 0;   // sums of widths: 64 bits, saturated where stored
            for (int bandRow = c->FBand; bandRow < c->FBand + c->FLayoutSize; ++bandRow) {
                TcwfColumn*& last = lastInRow[static_cast<size_t>(bandRow)];
                if (last) leftPx = std::max<int64_t>(leftPx, int64_t(last->FOffset) + last->FLayoutWidth);
                last = c;
            }
            c->FOffset = vcl::SaturatedPx(leftPx);
            W = vcl::SaturatedPx(std::max<int64_t>(W, leftPx + c->FLayoutWidth));
            TcwfColumn*& lastHere = lastInBand[c->FBand];
            if (lastHere)
                Append(ChainEnd(lastHere, bound), c);   // through an expanded child's subtree chain
            else
                firstInBand[c->FBand] = c;
            lastHere = c;
        }
        // Link the bands: the end of each band's chain to the next band's first.
        auto nextWithLast = [&](int from) {
            for (int band = from; band < R - 1 && band < rows; ++band)
                if (lastInBand[static_cast<size_t>(band)]) return band;
            return -1;
        };
        for (int band = nextWithLast(0); band >= 0; band = nextWithLast(band + 1)) {
            int next = -1;
            for (int k = band + 1; k < R && k < rows; ++k)
                if (firstInBand[static_cast<size_t>(k)]) {
                    next = k;
                    break;
                }
            if (next >= 0)
                Append(ChainEnd(lastInBand[static_cast<size_t>(band)], bound), firstInBand[static_cast<size_t>(next)]);
        }
        if (Parent) {
            for (int band = 0; band < R && band < rows; ++band)
                if (TcwfColumn* first = firstInBand[static_cast<size_t>(band)]) {
                    Parent->FLayoutNext = first;
                    first->FLayoutPrev = Parent;
                    break;
                }
        }
    }

    static TcwfLayoutResult Layout(TCollection* Columns, const TcwfLayoutParams& Params) {
        Table T;
        BuildTable(Columns, T);
        const int count = static_cast<int>(T.Nodes.size());
        const int lineWidth = Params.ColLines ? Params.GridLineWidth : 0;

        // [Phase 1] Last to first, so every child is final before its parent packs it.
        for (int colIndex = count - 1; colIndex >= 0; --colIndex) {
            const Node& n = T.Nodes[static_cast<size_t>(colIndex)];
            TcwfColumn* c = n.Col;
            // The base gives -1 for a hidden column: with no grid line that
            // would be negative room, and the next column would overlap the
            // one left of it.
            c->FLayoutWidth = std::max(0, c->TColumn::GetWidth() + lineWidth);
            c->FLayoutSize = c->FBandSpan;
            c->FLayoutNext = nullptr;
            c->FLayoutPrev = nullptr;
            if (n.ExpandedVisible) {
                int w = 0, r = 1;
                LayoutChildren(c, T.Children[static_cast<size_t>(colIndex) + 1], T, w, r);
                c->FLayoutWidth = w;
                c->FLayoutSize = static_cast<uint16_t>(r);
            }
        }
        // [Phase 2] The top-level columns; their extent is recomputed below.
        {
            int w = 0, r = 1;
            LayoutChildren(nullptr, T.Children[0], T, w, r);
        }
        // [Phase 3] Absolute positions (parents first), show states, splice out bars.
        TcwfLayoutResult result;
        for (int colIndex = 0; colIndex < count; ++colIndex) {
            const Node& n = T.Nodes[static_cast<size_t>(colIndex)];
            TcwfColumn* c = n.Col;
            c->FLayoutLeft = c->FOffset;
            c->FLayoutBand = c->FBand;
            if (n.Parent >= 0) {
                TcwfColumn* p = T.Nodes[static_cast<size_t>(n.Parent)].Col;
                c->FLayoutLeft = vcl::SaturatedPx(int64_t(p->FLayoutLeft) + c->FOffset);
                c->FLayoutBand = static_cast<uint8_t>(p->FLayoutBand + c->FBand);   // byte arithmetic
            }
            if (n.Showing) {
                result.BandWidth = vcl::SaturatedPx(std::max<int64_t>(result.BandWidth, int64_t(c->FLayoutLeft) + c->FLayoutWidth));
                result.BandCount = std::max(result.BandCount, c->FLayoutBand + c->FLayoutSize);
                c->FShowState = 0;
            } else if (n.ExpandedVisible) {
                if (c->FLayoutNext) c->FLayoutNext->FLayoutPrev = c->FLayoutPrev;
                if (c->FLayoutPrev) c->FLayoutPrev->FLayoutNext = c->FLayoutNext;
                c->FLayoutNext = nullptr;
                c->FLayoutPrev = nullptr;
                c->FShowState = 1;
            } else {
                c->FShowState = -1;
            }
        }
        // [Phase 4] Children lie behind parents: last to first settles every level.
        for (int colIndex = count - 1; colIndex >= 0; --colIndex) {
            const Node& n = T.Nodes[static_cast<size_t>(colIndex)];
            if (n.Col->FShowState >= 0 && n.Parent >= 0) {
                TcwfColumn* p = T.Nodes[static_cast<size_t>(n.Parent)].Col;
                p->FShowState = std::max(p->FShowState, n.Col->FShowState + 1);
            }
        }
        return result;
    }
};

TcwfLayoutResult TcwfLayoutEngine::Layout(TCollection* Columns, const TcwfLayoutParams& Params) {
    return TcwfLayoutAccess::Layout(Columns, Params);
}

std::vector<char> TcwfLayoutEngine::ShowingColumns(TCollection* Columns) {
    Table T;
    BuildTable(Columns, T);
    std::vector<char> showing(T.Nodes.size(), 0);
    for (size_t i = 0; i < T.Nodes.size(); ++i) showing[i] = T.Nodes[i].Showing;
    return showing;
}

std::vector<TcwfBarRequest> TcwfLayoutEngine::HeaderBars(TCollection* Columns, bool ExpandedBottomBar) {
    std::vector<TcwfBarRequest> bars;
    for (int colIndex = 0; colIndex < Columns->GetCount(); ++colIndex) {
        auto* c = static_cast<TcwfColumn*>(Columns->GetItem(colIndex));
        if (c->GetShowState() <= 0) continue;
        int level = 1;
        for (TcwfColumn* p = c->GetParentColumn(); p && p->GetLayoutBand() == c->GetLayoutBand(); p = p->GetParentColumn())
            ++level;
        bars.push_back({c->GetLayoutBand(), level, false});
        if (ExpandedBottomBar) {
            const int lastBand = c->GetLayoutBand() + c->GetLayoutSize() - 1;
            level = 1;
            for (TcwfColumn* p = c->GetParentColumn();
                 p && p->GetLayoutBand() + p->GetLayoutSize() - 1 == lastBand; p = p->GetParentColumn())
                ++level;
            bars.push_back({lastBand, level, true});
        }
    }
    return bars;
}

int TcwfLayoutEngine::CompareAltPosition(const TcwfColumn* A, const TcwfColumn* B) {
    int offsetA = A->GetOffset(), offsetB = B->GetOffset();
    const int bandA = A->GetBand(), bandB = B->GetBand();
    if (offsetA < 0 && bandB < bandA) offsetA = 0;
    if (offsetB < 0 && bandA < bandB) offsetB = 0;
    if (offsetA < offsetB) return -1;
    if (offsetA > offsetB) return 1;
    if (bandA < bandB) return -1;
    if (bandA > bandB) return 1;
    return 0;
}

String TcwfLayoutEngine::CheckLayout(TCollection* Columns, int BandWidth, int BandCount) {
    const int count = Columns->GetCount();
    auto col = [Columns](int colIndex) { return static_cast<TcwfColumn*>(Columns->GetItem(colIndex)); };
    auto name = [&](int colIndex) { return "column " + IntToStr(colIndex); };
    std::unordered_map<const TcwfColumn*, int> indexOf;
    for (int colIndex = 0; colIndex < count; ++colIndex) indexOf.emplace(col(colIndex), colIndex);
    // The chain: mutual links, and a walk from every head ends without revisiting.
    std::vector<int> inChain(static_cast<size_t>(count), 0);
    for (int colIndex = 0; colIndex < count; ++colIndex) {
        TcwfColumn* c = col(colIndex);
        if (c->GetLayoutNext() && !indexOf.count(c->GetLayoutNext())) return name(colIndex) + ": next link outside Columns";
        if (c->GetLayoutPrev() && !indexOf.count(c->GetLayoutPrev())) return name(colIndex) + ": previous link outside Columns";
        if (c->GetLayoutNext() && c->GetLayoutNext()->GetLayoutPrev() != c) return name(colIndex) + ": next link not mutual";
        if (c->GetLayoutPrev() && c->GetLayoutPrev()->GetLayoutNext() != c) return name(colIndex) + ": previous link not mutual";
    }
    for (int colIndex = 0; colIndex < count; ++colIndex) {
        TcwfColumn* c = col(colIndex);
        if (c->GetLayoutPrev()) continue;
        int steps = 0;
        for (TcwfColumn* p = c; p; p = p->GetLayoutNext()) {
            int& seen = inChain[static_cast<size_t>(indexOf[p])];
            if (seen) return name(indexOf[p]) + ": band order revisits it";
            seen = 1;
            if (++steps > count) return "band order is cyclic";
        }
    }
    for (int colIndex = 0; colIndex < count; ++colIndex) {
        TcwfColumn* c = col(colIndex);
        const int state = c->GetShowState();
        if (state == 0 && count > 0 && !inChain[static_cast<size_t>(colIndex)]) return name(colIndex) + ": showing but not in the band order";
        if (state > 0 && (c->GetLayoutNext() || c->GetLayoutPrev())) return name(colIndex) + ": expanded parent in the band order";
        if ((state == 0) != c->GetShowing()) return name(colIndex) + ": show state 0 disagrees with Showing";
        if ((state > 0) != c->GetExpandedVisible()) return name(colIndex) + ": show state > 0 disagrees with ExpandedVisible";
        if (state == 0) {
            if (c->GetLayoutLeft() < 0 || c->GetLayoutLeft() + c->GetLayoutWidth() > BandWidth) return name(colIndex) + ": outside the band width";
            if (c->GetLayoutBand() + c->GetLayoutSize() > BandCount) return name(colIndex) + ": outside the band count";
        }
        TcwfColumn* parent = c->GetParentColumn();
        if (parent && state >= 0) {
            if (parent->GetShowState() != std::max(parent->GetShowState(), state + 1)) return name(colIndex) + ": parent's show state below the child's + 1";
            // Bands are compared relative to the parent: the absolute band is
            // byte arithmetic and wraps past 255 (re-parenting does not re-test
            // Size), so a wrapped child lies above its parent in absolute bands.
            if (c->GetLayoutBand() != static_cast<uint8_t>(parent->GetLayoutBand() + c->GetBand()))
                return name(colIndex) + ": layout band is not its parent's + Band";
            const bool inside = c->GetLayoutLeft() >= parent->GetLayoutLeft() &&
                                c->GetLayoutLeft() + c->GetLayoutWidth() <= parent->GetLayoutLeft() + parent->GetLayoutWidth() &&
                                c->GetBand() + c->GetLayoutSize() <= parent->GetLayoutSize();
            if (!inside && c->GetLayoutWidth() > 0) return name(colIndex) + ": outside its parent";
        }
        if (state > 0) {
            int deepest = -1;
            for (int k = colIndex + 1; k < count; ++k)
                if (col(k)->GetParentColumn() == c && col(k)->GetShowState() >= 0) deepest = std::max(deepest, col(k)->GetShowState());
            if (deepest >= 0 && state != deepest + 1) return name(colIndex) + ": show state is not 1 + its deepest child's";
        }
    }
    // Showing columns with a width do not overlap, except where a first band
    // wrapped past 255: the packing placed its parent by unwrapped bands.
    auto wrapped = [](const TcwfColumn* c) {
        int band = 0;
        for (const TcwfColumn* p = c; p; p = p->GetParentColumn()) band += p->GetBand();
        return band > 255;
    };
    for (int a = 0; a < count; ++a) {
        TcwfColumn* ca = col(a);
        if (ca->GetShowState() != 0 || ca->GetLayoutWidth() <= 0 || wrapped(ca)) continue;
        for (int b = a + 1; b < count; ++b) {
            TcwfColumn* cb = col(b);
            if (cb->GetShowState() != 0 || cb->GetLayoutWidth() <= 0 || wrapped(cb)) continue;
            const bool xOverlap = ca->GetLayoutLeft() < cb->GetLayoutLeft() + cb->GetLayoutWidth() &&
                                  cb->GetLayoutLeft() < ca->GetLayoutLeft() + ca->GetLayoutWidth();
            const bool bandOverlap = ca->GetLayoutBand() < cb->GetLayoutBand() + cb->GetLayoutSize() &&
                                     cb->GetLayoutBand() < ca->GetLayoutBand() + ca->GetLayoutSize();
            if (xOverlap && bandOverlap) return name(a) + " and " + name(b) + " overlap";
        }
    }
    return String();
}

} // namespace cwf
