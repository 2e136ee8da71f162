// Region: boolean operations by a band sweep.
//
//   Combine(a, b, op)   cuts both operands at every Top/Bottom edge of either, combines
//                       the x spans of each horizontal band with op, and merges equal
//                       neighbouring bands — the result is canonical by construction.
//   Union / Intersect / Subtract / Xor call Combine; Offset and queries walk rects_.
#include "vcl/graphics/Region.h"

#include <algorithm>

namespace vcl {
namespace {

struct Span { int x0, x1; };

// Walks the bands of a canonical rectangle list from top to bottom. Bands do not
// overlap in y, so at most one band covers any horizontal strip.
struct TBandCursor {
    const std::vector<TRect>& Rs;
    size_t At = 0;   // first rectangle of the current band
    // Spans of the band covering [y0, y1) (empty when none); y0 only grows between calls.
    void SpansFor(int y0, int y1, std::vector<Span>& out) {
        out.clear();
        while (At < Rs.size() && Rs[At].Bottom <= y0) {
            int top = Rs[At].Top;
            while (At < Rs.size() && Rs[At].Top == top) ++At;
        }
        if (At >= Rs.size() || Rs[At].Top > y0 || Rs[At].Bottom < y1) return;
        for (size_t i = At; i < Rs.size() && Rs[i].Top == Rs[At].Top; ++i) out.push_back({Rs[i].Left, Rs[i].Right});
    }
};

// Whether x is inside the sorted, disjoint spans, for x growing between calls.
struct TSpanCursor {
    const std::vector<Span>& S;
    size_t At = 0;
    bool Inside(int x) {
        while (At < S.size() && S[At].x1 <= x) ++At;
        return At < S.size() && S[At].x0 <= x;
    }
};

} // namespace

std::vector<TRect> TRegion::Combine(const std::vector<TRect>& a, const std::vector<TRect>& b, Op op) {
    std::vector<int> ys;
    ys.reserve((a.size() + b.size()) * 2);
    for (const TRect& r : a) { ys.push_back(r.Top); ys.push_back(r.Bottom); }
    for (const TRect& r : b) { ys.push_back(r.Top); ys.push_back(r.Bottom); }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    std::vector<TRect> out;
    std::vector<Span> sa, sb, sr, prev;
    std::vector<int> xs;
    TBandCursor ca{a}, cb{b};
    size_t prevStart = 0;   // index in out where the previous band starts
    int prevBottom = 0;
    bool havePrev = false;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        int y0 = ys[i], y1 = ys[i + 1];
        ca.SpansFor(y0, y1, sa);
        cb.SpansFor(y0, y1, sb);
        // Elementary x intervals between all span edges, each in or out of the result.
        xs.clear();
        for (const Span& s : sa) { xs.push_back(s.x0); xs.push_back(s.x1); }
        for (const Span& s : sb) { xs.push_back(s.x0); xs.push_back(s.x1); }
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        sr.clear();
        TSpanCursor ia{sa}, ib{sb};
        for (size_t k = 0; k + 1 < xs.size(); ++k) {
            bool ina = ia.Inside(xs[k]), inb = ib.Inside(xs[k]);
            bool in = false;
            switch (op) {
            case Op::Union: in = ina || inb; break;
            case Op::Intersect: in = ina && inb; break;
            case Op::Subtract: in = ina && !inb; break;
            case Op::Xor: in = ina != inb; break;
            }
            if (!in) continue;
            if (!sr.empty() && sr.back().x1 == xs[k]) sr.back().x1 = xs[k + 1];
            else sr.push_back({xs[k], xs[k + 1]});
        }
        if (sr.empty()) { havePrev = false; continue; }
        // Merge with the band directly above when its spans are identical.
        bool same = havePrev && prevBottom == y0 && prev.size() == sr.size();
        for (size_t k = 0; same && k < sr.size(); ++k)
            same = prev[k].x0 == sr[k].x0 && prev[k].x1 == sr[k].x1;
        if (same) {
            for (size_t k = prevStart; k < out.size(); ++k) out[k].Bottom = y1;
        } else {
            prevStart = out.size();
            for (const Span& s : sr) out.push_back({s.x0, y0, s.x1, y1});
            prev = sr;
        }
        prevBottom = y1;
        havePrev = true;
    }
    return out;
}

TRect TRegion::Bounds() const {
    if (rects_.empty()) return {};
    TRect b = rects_.front();
    for (const TRect& r : rects_) UnionRect(b, b, r);
    return b;
}

bool TRegion::Contains(TPoint p) const {
    for (const TRect& r : rects_) {
        if (r.Top > p.Y) break;
        if (r.Contains(p)) return true;
    }
    return false;
}

bool TRegion::IntersectsRect(const TRect& q) const {
    if (q.IsEmpty()) return false;
    for (const TRect& r : rects_) {
        if (r.Top >= q.Bottom) break;
        if (RectsIntersect(r, q)) return true;
    }
    return false;
}

bool TRegion::ContainsRect(const TRect& q) const {
    if (q.IsEmpty()) return true;
    return Combine({q}, rects_, Op::Subtract).empty();
}

void TRegion::Union(const TRegion& other) {
    if (other.rects_.empty()) return;
    if (rects_.empty()) { rects_ = other.rects_; return; }
    rects_ = Combine(rects_, other.rects_, Op::Union);
}

void TRegion::Intersect(const TRect& r) {
    if (r.IsEmpty()) { rects_.clear(); return; }
    Intersect(TRegion(r));
}

void TRegion::Intersect(const TRegion& other) {
    if (rects_.empty()) return;
    if (other.rects_.empty()) { rects_.clear(); return; }
    if (other.rects_.size() == 1 && rects_.size() == 1) {
        TRect r{};
        if (IntersectRect(r, rects_[0], other.rects_[0])) rects_[0] = r; else rects_.clear();
        return;
    }
    rects_ = Combine(rects_, other.rects_, Op::Intersect);
}

void TRegion::Subtract(const TRegion& other) {
    if (rects_.empty() || other.rects_.empty()) return;
    rects_ = Combine(rects_, other.rects_, Op::Subtract);
}

void TRegion::Xor(const TRegion& other) {
    rects_ = Combine(rects_, other.rects_, Op::Xor);
}

void TRegion::Offset(int dx, int dy) {
    for (TRect& r : rects_) OffsetRect(r, dx, dy);
}

bool TRegion::CheckConsistency() const {
    for (size_t i = 0; i < rects_.size(); ++i) {
        const TRect& r = rects_[i];
        if (r.IsEmpty()) return false;
        if (i == 0) continue;
        const TRect& p = rects_[i - 1];
        if (p.Top == r.Top) {
            if (p.Bottom != r.Bottom || p.Right >= r.Left) return false;  // same band: sorted, not touching
        } else if (p.Top > r.Top || p.Bottom > r.Top) {
            return false;  // bands must follow each other without overlap
        }
    }
    // No two neighbouring bands with identical spans.
    size_t i = 0;
    std::vector<Span> prev; int prevBottom = 0; bool havePrev = false;
    while (i < rects_.size()) {
        std::vector<Span> cur;
        size_t j = i;
        while (j < rects_.size() && rects_[j].Top == rects_[i].Top) { cur.push_back({rects_[j].Left, rects_[j].Right}); ++j; }
        if (havePrev && prevBottom == rects_[i].Top && prev.size() == cur.size()) {
            bool same = true;
            for (size_t k = 0; k < cur.size(); ++k) same = same && prev[k].x0 == cur[k].x0 && prev[k].x1 == cur[k].x1;
            if (same) return false;
        }
        prev = cur; prevBottom = rects_[i].Bottom; havePrev = true;
        i = j;
    }
    return true;
}

} // namespace vcl
