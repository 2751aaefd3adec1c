#pragma once

#include <QColor>
#include <QRectF>

#include <cstdint>
#include <limits>
#include <memory>

class TPDFPage;

// How annotations are framed, hit and remembered while they are edited, shared by every page
// view of every open document. Main thread.
class TPDFListViewConfig {
public:
    static TPDFListViewConfig& defaultManager();

    // Page points between an annotation's bounds and its selection frame; also the inset kept
    // from the page edges when an annotation is placed.
    double annotationBorderOffset = 5;
    QColor annotationBorderColor{48, 145, 255};
    QColor dragHoverColor{23, 112, 244};
    bool isSaveDefault = false;
    bool isSquareFromPolygon = false;
    int64_t polylineSelectIndex = 0;
    int64_t polygonSelectIndex = 0;

    // What the app sets once its defaults are in place.
    void applyLaunchValues(bool dark);
    // The selection frame's colour in the light or dark appearance.
    static QColor borderColorForAppearance(bool dark);
};

// The frame drawn around a group of annotations dragged together.
struct TPDFListViewDragObject {
    std::shared_ptr<TPDFPage> page;
    QRectF drawRect;
};
