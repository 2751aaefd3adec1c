/*
 * Converts between a selection rectangle and the six numbers of the crop panel, without any state.
 * The origin is the page's bottom left corner, so the bottom margin is y itself and the top margin
 * is what remains above the selection.
 */
#include "pages/ZQCropPanelNumbers.h"

#include "tools/ZQLocalNumbers.h"

#include <cmath>

namespace ZQCropPanelNumbers {

Number shown(Field field, const QSizeF& page, const QRectF& s)
{
    const double W = page.width(), H = page.height();
    const auto number = [](double maximum, double value) { return Number{std::trunc(maximum), localNumberText(value, 0)}; };
    switch (field) {
    case Field::width: return number(W, s.width());
    case Field::height: return number(H, s.height());
    case Field::left: return number(W, s.x());
    // On a page 600 wide, x 50 and width 300 give a right margin of 250.
    case Field::right: return number(W, W - (s.x() + s.width()));
    case Field::top: return number(H, H - (s.y() + s.height()));
    case Field::bottom: return number(H, s.y());
    }
    return {};
}

double parsed(const QString& text)
{
    return localNumberFromText(text).value_or(0);
}

QRectF selectionAfter(Field field, double v, const QRectF& selection, const QSizeF& page, bool lock)
{
    double x = selection.x(), y = selection.y(), w = selection.width(), h = selection.height();
    switch (field) {
    case Field::width:
        // The height is scaled before w is overwritten: 200 × 100 with 300 typed becomes 300 ×
        // 150.
        if (lock)
            h = h * (w == 0 ? 0 : v / w);
        w = v;
        break;
    case Field::height:
        if (lock)
            w = w * (h == 0 ? 0 : v / h);
        h = v;
        break;
    case Field::left:
        // Moving x from 50 to 80 cuts a width of 300 to 270, so the right edge stays at 350.
        w = w - (v - x);
        x = v;
        break;
    case Field::right: w = page.width() - x - v; break;
    case Field::top: h = page.height() - y - v; break;
    case Field::bottom:
        h = h - (v - y);
        y = v;
        break;
    }
    return {x, y, w, h};
}

}  // namespace ZQCropPanelNumbers
