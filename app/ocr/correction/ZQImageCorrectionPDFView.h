#pragma once

#include "ocr/correction/ZQImageCorrectionModel.h"

#include "pdfview/TPDFListView.h"

#include <optional>

// The page view of the scanned-page correction: on every page with corners it dims the page
// outside their quadrilateral, outlines it and puts a handle on each corner, which the user
// drags. The drag is the list view's area selection (tool mode 13): its rectangle, from the
// press to the mouse, says how far the corner went; the new corner goes into the model as the
// user's corner.
class ZQImageCorrectionPDFView : public TPDFListView {
    Q_OBJECT
public:
    // The list view's areas of interest whose cursors the corners show.
    static constexpr uint64_t kCorner1 = uint64_t(1) << 26;
    static constexpr uint64_t kCorner2 = uint64_t(1) << 24;
    static constexpr uint64_t kCorner3 = uint64_t(1) << 20;
    static constexpr uint64_t kCorner4 = uint64_t(1) << 22;
    // The corners' handles are grabbed within this many view pixels.
    static constexpr double kHitTolerance = 8;

    explicit ZQImageCorrectionPDFView(QWidget* parent = nullptr);

    // True hides the corners and stops their dragging.
    bool isAuto = false;
    std::optional<ZQImageCorrectionModels> models;

    std::shared_ptr<ZQImageCorrectionModel> model(const std::shared_ptr<TPDFPage>& page);
    // The corner code under a point of the view; 0 when none.
    uint64_t hitCorner(const QPointF& viewPoint);
    // The four corners of the page's model in page space, in the order 1, 2, 3, 4.
    std::array<QPointF, 4> displayCorners(const std::shared_ptr<TPDFPage>& page,
                                          const std::shared_ptr<ZQImageCorrectionModel>& model) const;
    // The corner being dragged (a corner code), 0 when none.
    uint64_t resizingCorner() const { return m_resize; }

    void drawPage(const std::shared_ptr<TPDFPage>& page, QPainter* context) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drawCorners(const std::shared_ptr<TPDFPage>& page, QPainter* context);
    void endCornerDrag();

    uint64_t m_resize = 0;
    std::shared_ptr<TPDFPage> m_dragPage;
};
