// Region: a set of pixels stored as non-overlapping rectangles, for clipping and
// invalidation.
//
// Usage:
//   TRegion update;                         // empty
//   update.Union(Rect(0, 0, 100, 20));
//   update.Subtract(Rect(10, 5, 20, 10));   // a hole
//   if (update.IntersectsRect(cell)) ...    // RectVisible-style test
//   for (const TRect& r : update.Rects()) FillSomething(r);
//   update.Offset(-child.Left, -child.Top); // into child coordinates
//
// Invariant (checked by CheckConsistency): the rectangles are non-empty, pairwise
// disjoint and in canonical y-x banded order — sorted by Top then Left; every band
// (rectangles with the same Top) shares Top and Bottom; rectangles within a band
// do not touch; two vertically adjacent bands with the same x spans are merged.
// Because the form is canonical, two regions hold the same pixels exactly when
// their rectangle lists are equal, so operator== is a list compare.
#pragma once

#include <vector>

#include "vcl/graphics/Types.h"

namespace vcl {

class TRegion {
public:
    TRegion() = default;
    explicit TRegion(const TRect& r) { if (!r.IsEmpty()) rects_.push_back(r); }

    const std::vector<TRect>& Rects() const { return rects_; }
    bool IsEmpty() const { return rects_.empty(); }
    // Smallest rectangle holding every pixel; (0, 0, 0, 0) when empty.
    TRect Bounds() const;
    bool Contains(TPoint p) const;
    bool Contains(int x, int y) const { return Contains(TPoint{x, y}); }
    // True when some pixel of r is in the region.
    bool IntersectsRect(const TRect& r) const;
    // True when every pixel of r is in the region (an empty r is contained).
    bool ContainsRect(const TRect& r) const;

    void Clear() { rects_.clear(); }
    void SetRect(const TRect& r) { rects_.clear(); if (!r.IsEmpty()) rects_.push_back(r); }
    void Union(const TRect& r) { Union(TRegion(r)); }
    void Union(const TRegion& other);
    void Intersect(const TRect& r);
    void Intersect(const TRegion& other);
    void Subtract(const TRect& r) { Subtract(TRegion(r)); }
    void Subtract(const TRegion& other);
    void Xor(const TRegion& other);
    void Offset(int dx, int dy);

    bool operator==(const TRegion& o) const { return rects_ == o.rects_; }

    // Verifies the invariant above; returns false (never throws) when broken.
    bool CheckConsistency() const;

private:
    enum class Op { Union, Intersect, Subtract, Xor };
    static std::vector<TRect> Combine(const std::vector<TRect>& a, const std::vector<TRect>& b, Op op);
    std::vector<TRect> rects_;
};

} // namespace vcl
