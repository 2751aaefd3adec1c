#pragma once

#include "contentedit/ZQNEditContentPopMode.h"
#include "widgets/ZQPopToolbarFrame.h"

#include <QRectF>
#include <QWidget>

class TPDFListView;

// The frame that carries the floating edit toolbar just above the selected content-editing
// areas. Like the area-selection pop-up it is a child of the document window rather than a window
// of its own, so positions are in the coordinates of that window, y growing downwards. One for
// the whole app, handed to the document window of the tab that shows a selection.
class ZQNContentEditPopToolbarWindow : public ZQPopToolbarFrame {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 400;
    static constexpr int kDefaultHeight = 44;
    // The space between the selection and the toolbar.
    static constexpr qreal kGap = 8;

    static ZQNContentEditPopToolbarWindow* shared();
    // Whether the shared one exists and is shown on `window`; makes none.
    static bool isShownOn(const QWidget* window);
    // Deletes the shared one with the toolbar it carries (at quit, and between tests).
    static void releaseShared();
    explicit ZQNContentEditPopToolbarWindow(QWidget* parent = nullptr);

    ZQNEditContentPopMode editContentPopMode{TPDFEditAreaList{}};

    // Hides the toolbar and closes its lists.
    void detach();
    // Hides the shared one when it is shown for `view`, or for a view that is gone (its tab was
    // closed); makes none.
    static void detachFrom(const TPDFListView* view);

    // Places the toolbar over the view's selected areas and refreshes its language; without
    // selected areas, or when the first has no page, the toolbar keeps its place.
    void updatePosition(TPDFListView* pdfView);

    // Where a toolbar of `size` goes for a selection and a view given in the toolbar's parent's
    // coordinates: centred over the selection, its lower edge `kGap` plus `margin` above it; below
    // the selection (without the margin) when that leaves the view's top; raised to the view's
    // bottom edge; then kept within the view's left and, last, right edge.
    static QPointF placement(const QRectF& selection, const QRectF& view, const QSizeF& size, qreal margin);
};
