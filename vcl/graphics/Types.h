// Types: points, sizes and rectangles, and the Win32-named rectangle helpers.
//
// Usage:
//   TRect r = Rect(12, 0, 76, 20);        // left, top, right, bottom
//   InflateRect(r, -2, 0);                 // (14, 0, 74, 20)
//   if (PtInRect(r, Point(14, 0))) ...     // true: left/top are inside
//   TRect b = Bounds(10, 10, 5, 5);        // (10, 10, 15, 15)
//
// Invariant used everywhere in the graphics layer: a rectangle holds its left and
// top edges but not its right and bottom edges, so (0, 0, 10, 10) covers pixels
// 0..9 on both axes, Width() is Right - Left, and a rectangle with Right <= Left
// or Bottom <= Top is empty (covers no pixel).
#pragma once

#include <algorithm>
#include <cstdint>

namespace vcl {

using BOOL = bool;
using UINT = uint32_t;
using DWORD = uint32_t;

struct TPoint {
    int X = 0;
    int Y = 0;
    constexpr bool operator==(const TPoint&) const = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    constexpr bool operator==(const TSize&) const = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;   // excluded
    int Bottom = 0;  // excluded
    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr TPoint TopLeft() const { return {Left, Top}; }
    constexpr TPoint BottomRight() const { return {Right, Bottom}; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    constexpr bool Contains(TPoint p) const {
        return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
    }
    constexpr bool operator==(const TRect&) const = default;
};

// Win32 spellings, so code written against the platform reads as it does there.
using POINT = TPoint;
using SIZE = TSize;
using RECT = TRect;

constexpr TPoint Point(int X, int Y) { return {X, Y}; }
constexpr TRect Rect(int Left, int Top, int Right, int Bottom) { return {Left, Top, Right, Bottom}; }
constexpr TRect Rect(TPoint TopLeft, TPoint BottomRight) {
    return {TopLeft.X, TopLeft.Y, BottomRight.X, BottomRight.Y};
}
// The rectangle of width AWidth and height AHeight whose top-left corner is (ALeft, ATop).
constexpr TRect Bounds(int ALeft, int ATop, int AWidth, int AHeight) {
    return {ALeft, ATop, ALeft + AWidth, ATop + AHeight};
}

// True when P lies in R (left/top included, right/bottom excluded).
constexpr bool PtInRect(const TRect& R, TPoint P) { return R.Contains(P); }
// Grows R by dx on the left and right and dy on the top and bottom (negative shrinks).
constexpr bool InflateRect(TRect& R, int dx, int dy) {
    R.Left -= dx; R.Right += dx; R.Top -= dy; R.Bottom += dy;
    return true;
}
constexpr bool OffsetRect(TRect& R, int dx, int dy) {
    R.Left += dx; R.Right += dx; R.Top += dy; R.Bottom += dy;
    return true;
}
constexpr bool IsRectEmpty(const TRect& R) { return R.IsEmpty(); }
constexpr bool EqualRect(const TRect& A, const TRect& B) { return A == B; }
constexpr bool SetRect(TRect& R, int l, int t, int r, int b) { R = {l, t, r, b}; return true; }
constexpr bool SetRectEmpty(TRect& R) { R = {}; return true; }
constexpr bool CopyRect(TRect& Dst, const TRect& Src) { Dst = Src; return true; }

// Dst = A ∩ B; returns false and sets Dst to (0, 0, 0, 0) when they share no pixel.
constexpr bool IntersectRect(TRect& Dst, const TRect& A, const TRect& B) {
    TRect r{std::max(A.Left, B.Left), std::max(A.Top, B.Top),
            std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
    if (r.IsEmpty()) { Dst = {}; return false; }
    Dst = r;
    return true;
}
// Dst = the smallest rectangle holding A and B; an empty operand is ignored.
// Returns false (Dst empty) when both are empty.
constexpr bool UnionRect(TRect& Dst, const TRect& A, const TRect& B) {
    if (A.IsEmpty() && B.IsEmpty()) { Dst = {}; return false; }
    if (A.IsEmpty()) { Dst = B; return true; }
    if (B.IsEmpty()) { Dst = A; return true; }
    Dst = {std::min(A.Left, B.Left), std::min(A.Top, B.Top),
           std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom)};
    return true;
}
// True when A and B share at least one pixel.
constexpr bool RectsIntersect(const TRect& A, const TRect& B) {
    TRect r{};
    return IntersectRect(r, A, B);
}

} // namespace vcl
