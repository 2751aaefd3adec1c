#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

// The arithmetic of the crop panel: its six numbers shown from the preview's selection, and the
// selection after one of them is typed. Points; the page runs from (0, 0) to W × H.
namespace ZQCropPanelNumbers {

enum class Field { width, height, left, right, top, bottom };

struct Number {
    double maximum;  // the page width or height, truncated
    QString text;    // whole points, in the user's locale
};

// The number the field shows for the selection on a page of the size.
Number shown(Field field, const QSizeF& page, const QRectF& selection);

// A typed text as a number in the user's locale (or the C form); 0 when it does not read as one.
double parsed(const QString& text);

// The selection after the field is set to v. With the lock on, width and height keep their ratio
// (a zero side makes the other 0); left and bottom keep the opposite edge.
QRectF selectionAfter(Field field, double v, const QRectF& selection, const QSizeF& page, bool lock);

// Apply is offered once the selection differs from the crop box the page had on entering crop mode.
inline bool applyEnabled(const QRectF& pageCropBounds, const QRectF& selection)
{
    return !(pageCropBounds.x() == selection.x() && pageCropBounds.y() == selection.y() &&
             pageCropBounds.width() == selection.width() && pageCropBounds.height() == selection.height());
}

}  // namespace ZQCropPanelNumbers
