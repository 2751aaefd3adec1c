#pragma once

#include "view/TPDFScrollView.h"

#include <QColor>

#include <memory>

class TPDFPage;
class TPDFView;

// The drawing settings of content editing; the editing subsystem fills them in.
struct TPDFEditingConfig {
    QColor borderColor = QColor(0, 122, 255);
    QColor selectionBorderColor = QColor(0, 122, 255);
};

// What the view needs of the text view inside a content-editing cell.
class TPDFEditPageTextView {
public:
    virtual ~TPDFEditPageTextView() = default;
    virtual void setNeedsDisplayPage() = 0;
};

// A scroll-view cell in content editing. The view only sends these requests; the cells
// themselves come with the content-editing subsystem.
class TPDFEditPageView : public TPDFScrollViewCell {
    Q_OBJECT
public:
    using TPDFScrollViewCell::TPDFScrollViewCell;
    virtual std::shared_ptr<TPDFPage> page() const = 0;
    virtual void setPage(const std::shared_ptr<TPDFPage>& page) = 0;
    virtual void setPdfView(TPDFView* view) = 0;
    virtual TPDFEditPageTextView* pageTextView() const = 0;
    virtual void setNeedsDisplayPageLayer() = 0;
    virtual void setNeedsDisplayTextLayer() = 0;
    virtual void setNeedsDisplayPageTileLayer() = 0;
    virtual void setContentScaleFactor(double scale) = 0;
    virtual void setPageLayerContentsScale(double scale) = 0;
    virtual void updateHighlightAnnotationLayer() = 0;
    virtual bool isLayerFinshedDisplay() const = 0;
    virtual QRectF convertRectFromPage(const QRectF& rect) const = 0;
};
