#pragma once

#include "popbar/ZQNAnnotationPopMode.h"
#include "widgets/ZQPopToolbarFrame.h"

#include <QPointer>
#include <QRectF>

#include <optional>

class TPDFListView;

// The frame that carries the floating annotation toolbar just above the selected annotations.
// It is a child of the document window rather than a window of its own (a placed top-level
// window is refused on some desktops), so positions are in that window's coordinates, y growing
// downwards. One for the whole app, handed to the document window of the tab that shows it.
class ZQNAnnotationPopToolbarWindow : public ZQPopToolbarFrame {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 400;
    static constexpr int kDefaultHeight = 44;
    // The space between the selection and the toolbar.
    static constexpr qreal kGap = 8;

    static ZQNAnnotationPopToolbarWindow* shared();
    // Whether the shared one exists and is shown on `window`; makes none.
    static bool isShownOn(const QWidget* window);
    // Deletes the shared one with the toolbar it carries (at quit, and between tests).
    static void releaseShared();
    explicit ZQNAnnotationPopToolbarWindow(QWidget* parent = nullptr);

    ZQNAnnotationPopMode annotationPopMode{{}};
    QPointer<TPDFListView> positioningView;

    // Ties the toolbar to the view: its close and resize reports hide and re-place this frame.
    void setPositioningView(TPDFListView* view);
    // Places the toolbar over the mode's annotations in the view and refreshes its language;
    // without an annotation on a page, or a selection out of the view, it keeps its place.
    void updatePosition(TPDFListView* pdfView);
    // Hides the toolbar and closes its pop-ups, shown or not.
    void detach();
    // Only the toolbars that hold text fields (link, field name, radio choice) take the keyboard.
    bool canBecomeKeyWindow() const;

    // Where a toolbar of `size` goes for a selection and a view given in the toolbar's parent's
    // coordinates: centred `kGap` above the selection, or `kGap` below it when that leaves the
    // view's top; then kept within the view's left and, last, right edge. None when the
    // selection does not meet the view (the toolbar stays where it is).
    static std::optional<QPointF> placement(const QRectF& selection, const QRectF& view, const QSizeF& size);
};
