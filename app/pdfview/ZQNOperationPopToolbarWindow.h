#pragma once

#include "widgets/ZQPopToolbarFrame.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <memory>

class TPDFListView;
class TPDFPage;

// The frame that carries the area-selection pop-up beside the selected area of a page. It is a
// child of the document window rather than a window of its own (placed windows are not allowed
// everywhere here), so every position below is in the coordinates of the widget it sits on, y
// growing downwards. One for the whole app; the owner hands it to the document window that
// shows a selection and hides it when the selection goes.
class ZQNOperationPopToolbarWindow : public ZQPopToolbarFrame {
    Q_OBJECT
public:
    static constexpr int kDefaultWidth = 400;
    static constexpr int kDefaultHeight = 44;

    static ZQNOperationPopToolbarWindow* shared();
    // Deletes the shared one with the pop-up's view it carries (at quit, and between tests).
    static void releaseShared();
    explicit ZQNOperationPopToolbarWindow(QWidget* parent = nullptr);

    void detach();

    // Places the toolbar beside the area selected on `page` of the view and refreshes the
    // pop-up's language. Nothing happens without a view or a page, or when the area lies
    // outside the view (the toolbar then keeps its place).
    static void updateFrame(TPDFListView* pdfView, const std::shared_ptr<TPDFPage>& page);

    // Where a toolbar of `size` goes for an area and a view given in the toolbar's parent's
    // coordinates: below the area with the right edges aligned; inside the area's lower right
    // corner when there is no room below and the area's lower edge is in view; else above it;
    // then kept within the view's left and right edges.
    static QPointF placement(const QRectF& area, const QRectF& view, const QSizeF& size);
};
