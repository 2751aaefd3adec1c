#pragma once

#include "editing/view/TPDFEditGeometry.h"

#include "edit/VTQPDFEditCharItem.h"

#include <QPoint>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TPDFEditArea;

// One mouse drag of the page editing view, from the press to the release: what the press
// decided and what the moves so far changed. The engine is changed only when it ends.
struct TPDFEditMouseDrag {
    enum class Kind {
        Area,            // move, resize or select text in one area
        Crop,            // the crop rectangle of an area in crop mode
        RubberBand,      // the band on empty page
        Multiple,        // several selected areas together
        AddBlock,        // the rectangle of a new text or image block
        FirstResize,     // the first selected area, by a handle the caller chose
        FirstCrop,       // its crop rectangle, by a handle the caller chose
        SelectFromCaret, // characters from the caret to the pointer
        Wait,            // nothing but the release
    };
    Kind kind = Kind::Area;
    std::shared_ptr<TPDFEditArea> area;
    TPDFEditResizeHandle handle = 0;
    bool text = false, image = false, path = false;
    bool isNew = false;
    bool textSelection = false;  // a press inside a text area selects characters
    bool sentBegan = false;
    bool started = false;        // past the screen threshold
    bool moved = false;
    int64_t addType = 0;         // 1 text, 2 image

    QRectF original;             // the area's bounds (or crop rectangle) at the press
    QRectF originalBounds;       // the area's bounds at the press, for crops
    QPointF pressView;           // unzoomed view points, y down
    QPointF pressPage;
    QPointF pressScreen;
    QPoint windowOrigin;
    QPointF previousPage;        // a multiple drag moves by the step since the last event
    QPointF lastPage;
    std::optional<VTQPDFEditCharItem> startItem;

    std::vector<std::shared_ptr<TPDFEditArea>> areas;  // a multiple drag's areas
    std::vector<QRectF> originals;                     // and their bounds at the press
    QRectF band;                                       // the rubber band, or the drawn block
    std::function<void(bool)> done;                    // a wait's answer: whether a drag came
};
