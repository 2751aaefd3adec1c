#pragma once

// Geometry values the table tests build their cases from.

#include "Vision/Table/TableGeometry.h"

namespace pagemind_test {

using namespace Pagemind::Vision::TableRec;

inline base::_rectangle Rect(int x, int y, int w, int h)
{
    base::_rectangle r;
    r.init(x, y, x + w, y + h);
    return r;
}

inline _unit Unit(int x, int y, int w, int h, int lineNo = 0, bool marked = false)
{
    _unit u;
    u.rect = Rect(x, y, w, h);
    u.line_no = lineNo;
    u.marked = marked;
    return u;
}

// A block with only its box set.
inline _block Block(int x, int y, int w, int h)
{
    _block b;
    b.rect = Rect(x, y, w, h);
    return b;
}

inline _block Cell(int startRow, int endRow, int startCol, int endCol, base::_rectangle rect = Rect(0, 0, 10, 10))
{
    _block b;
    b.rect = rect;
    b.start_row = startRow;
    b.end_row = endRow;
    b.start_col = startCol;
    b.end_col = endCol;
    return b;
}

}  // namespace pagemind_test
