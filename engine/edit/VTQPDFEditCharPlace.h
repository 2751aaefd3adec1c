#pragma once

#include "core/page/VTQPDFTypes.h"

#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>

// Rectangle arithmetic of edited text, page space (y up).
namespace VTQEditRect {

inline bool isEmpty(const _VTQ_RECT& r)
{
    return !(r.left < r.right && r.bottom < r.top);
}
inline float width(const _VTQ_RECT& r)
{
    return r.right - r.left;
}
inline float height(const _VTQ_RECT& r)
{
    return r.top - r.bottom;
}
inline void unite(_VTQ_RECT& r, const _VTQ_RECT& other)
{
    r.left = r.left < other.left ? r.left : other.left;
    r.bottom = r.bottom < other.bottom ? r.bottom : other.bottom;
    r.right = r.right > other.right ? r.right : other.right;
    r.top = r.top > other.top ? r.top : other.top;
}

}  // namespace VTQEditRect

// A matrix acting on row vectors: x' = a·x + c·y + e, y' = b·x + d·y + f.
struct VTQEditMatrix {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    // A counter-clockwise turn (page y up) by whole degrees.
    static VTQEditMatrix rotation(int degrees)
    {
        const double radians = degrees * 3.14159265358979323846 / 180.0;
        VTQEditMatrix m;
        m.a = (float)std::cos(radians), m.b = (float)std::sin(radians), m.c = -m.b, m.d = m.a;
        return m;
    }
    // The direction part of this matrix, then that of `next`.
    VTQEditMatrix then(const VTQEditMatrix& next) const
    {
        VTQEditMatrix r;
        r.a = a * next.a + b * next.c;
        r.b = a * next.b + b * next.d;
        r.c = c * next.a + d * next.c;
        r.d = c * next.b + d * next.d;
        return r;
    }
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && e == 0 && f == 0; }
    // The direction part applied to a point about a pivot.
    _VTQ_POINT turn(_VTQ_POINT p, _VTQ_POINT pivot) const
    {
        float x = p.x - pivot.x, y = p.y - pivot.y;
        return {a * x + c * y + pivot.x, b * x + d * y + pivot.y};
    }
    // The bounds of a rectangle's corners turned about a pivot.
    _VTQ_RECT turnBounds(const _VTQ_RECT& r, _VTQ_POINT pivot) const
    {
        const _VTQ_POINT corners[4] = {turn({r.left, r.bottom}, pivot), turn({r.right, r.bottom}, pivot),
                                       turn({r.left, r.top}, pivot), turn({r.right, r.top}, pivot)};
        _VTQ_RECT out {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        for (const _VTQ_POINT& p : corners) {
            out.left = p.x < out.left ? p.x : out.left, out.right = p.x > out.right ? p.x : out.right;
            out.bottom = p.y < out.bottom ? p.y : out.bottom, out.top = p.y > out.top ? p.y : out.top;
        }
        return out;
    }
    // The inverse of the direction part, about a pivot; the point unchanged when singular.
    _VTQ_POINT turnBack(_VTQ_POINT p, _VTQ_POINT pivot) const
    {
        float det = a * d - b * c;
        if (det == 0)
            return p;
        float x = p.x - pivot.x, y = p.y - pivot.y;
        return {(d * x - c * y) / det + pivot.x, (-b * x + a * y) / det + pivot.y};
    }
};

// A caret position: the gap after character `char_index` of the section; -1 is the start of the
// line `line_index`. A place names a gap, so the end of one line and the start of the next are
// different places.
struct VTQPDFEditCharPlace {
    int32_t section_index = -1;
    int32_t line_index = -1;
    int32_t run_index = -1;
    int32_t char_index = -1;

    VTQPDFEditCharPlace() = default;
    VTQPDFEditCharPlace(int32_t s, int32_t l, int32_t r, int32_t c) : section_index(s), line_index(l), run_index(r), char_index(c) {}

    static VTQPDFEditCharPlace none() { return {}; }
    bool isNone() const { return section_index == -1 && line_index == -1 && run_index == -1 && char_index == -1; }

    auto key() const { return std::tie(section_index, line_index, run_index, char_index); }
    friend bool operator==(const VTQPDFEditCharPlace& a, const VTQPDFEditCharPlace& b) { return a.key() == b.key(); }
    friend bool operator!=(const VTQPDFEditCharPlace& a, const VTQPDFEditCharPlace& b) { return !(a == b); }
    friend bool operator<(const VTQPDFEditCharPlace& a, const VTQPDFEditCharPlace& b) { return a.key() < b.key(); }
    friend bool operator>(const VTQPDFEditCharPlace& a, const VTQPDFEditCharPlace& b) { return b < a; }
    friend bool operator<=(const VTQPDFEditCharPlace& a, const VTQPDFEditCharPlace& b) { return !(b < a); }
    friend bool operator>=(const VTQPDFEditCharPlace& a, const VTQPDFEditCharPlace& b) { return !(a < b); }
};

// The characters after `begin_pos` up to and including the one before `end_pos`.
struct VTQPDFEditCharRange {
    VTQPDFEditCharPlace begin_pos;
    VTQPDFEditCharPlace end_pos;

    VTQPDFEditCharRange() = default;
    VTQPDFEditCharRange(const VTQPDFEditCharPlace& b, const VTQPDFEditCharPlace& e) : begin_pos(b), end_pos(e) {}

    void Normalize()
    {
        if (end_pos < begin_pos)
            std::swap(begin_pos, end_pos);
    }
    bool isEmpty() const { return begin_pos == end_pos; }
};
