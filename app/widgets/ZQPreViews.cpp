/*
 * Shows a document in a page view and pairs that preview with a pagination control. Page changes
 * travel from the page view through a small delegate to the preview's currentPageDidChanged
 * callback; choices in the control travel the other way through goToPageIndex. The control does
 * not read the view by itself: reloadPagination copies the page count and position into it, so it
 * has to be called after a document is set or the page moves. Pages count from 0 in the view and
 * from 1 in the control.
 */
#include "ZQPreViews.h"

#include "document/TPDFDocument.h"
#include "view/TPDFView.h"

#include <QGraphicsDropShadowEffect>
#include <QVBoxLayout>


namespace {

// Hands the page view's page changes to the preview while it exists.
class PreViewDelegate : public TPDFViewDelegate {
public:
    explicit PreViewDelegate(ZQNPDFPreView* preview) : m_preview(preview) {}
    void PDFViewCurrentPageDidChanged(TPDFView*) override
    {
        if (m_preview)
            m_preview->PDFViewCurrentPageDidChanged();
    }

private:
    // Becomes null when the preview is destroyed, so a page change reported after that is ignored.
    QPointer<ZQNPDFPreView> m_preview;
};

}  // namespace

ZQNPDFPreView::ZQNPDFPreView(QWidget* parent) : QWidget(parent)
{
    auto* box = contentBox();
    auto* fill = new QVBoxLayout(box);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(pdfView());
}

ZQNPDFPreView::~ZQNPDFPreView() = default;

QFrame* ZQNPDFPreView::contentBox()
{
    if (!m_contentBox) {
        m_contentBox = new QFrame(this);
        m_contentBox->setFrameShape(QFrame::NoFrame);
        m_contentBox->setLineWidth(0);
        m_contentBox->setContentsMargins(0, 0, 0, 0);
    }
    return m_contentBox;
}

TPDFView* ZQNPDFPreView::pdfView()
{
    if (!m_pdfView) {
        // The content box is created on demand here, so either accessor may be called first.
        m_pdfView = new TPDFView(contentBox());
        m_pdfView->setDisplayMode(0);  // one page at a time
        m_pdfView->setAutoScales(true);
        // The preview holds its own reference, which keeps the delegate alive for as long as the
        // preview exists.
        m_viewDelegate = std::make_shared<PreViewDelegate>(this);
        m_pdfView->setDelegate(m_viewDelegate);
    }
    return m_pdfView;
}

void ZQNPDFPreView::setDocument(const QString& path, const std::optional<QString>& password)
{
    auto document = TPDFDocument::createWithURL(path);
    // A locked document may report no pages before it is unlocked, so zero pages count as a
    // failure only when it is not locked. The reset pointer then clears the page view.
    if (document->pageCount() == 0 && !document->isLocked())
        document.reset();  // did not open
    if (document && document->isLocked())
        document->unlockWithPassword(password.value_or(QString()));
    pdfView()->setDocument(document);
}

void ZQNPDFPreView::PDFViewCurrentPageDidChanged()
{
    if (currentPageDidChanged)
        currentPageDidChanged(this, 1);
}

void ZQNPDFPreView::layoutContentBox()
{
    // A width of 300 with insets of 10 left and 20 right gives a box at x = 10, 270 wide. Changing
    // contentInset moves nothing until this runs, on the next resize or by a direct call.
    const ZQEdgeInsets& in = contentInset;
    contentBox()->setGeometry(qRound(in.left), qRound(in.top), qRound(width() - in.left - in.right),
                              qRound(height() - in.top - in.bottom));
}

void ZQNPDFPreView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutContentBox();
}

ZQNPreView::ZQNPreView(QWidget* parent)
    : QWidget(parent), m_pdfPreView(new ZQNPDFPreView(this)), m_paginationBox(new QFrame(this)),
      m_pagination(new ComponentPagination)
{
    setupPagination();
}

ZQNPreView::~ZQNPreView() = default;

void ZQNPreView::setupPagination()
{
    auto* fill = new QVBoxLayout(m_paginationBox);
    fill->setContentsMargins(0, 0, 0, 0);
    // Adding the control to this layout gives it its parent, as it is created without one. The box
    // can hold one layout, so this setup is meant to run once, from the constructor.
    fill->addWidget(m_pagination);
    m_pagination->setProperties(std::make_shared<ComponentPaginationProperty>(false, 0, 1));
    m_pagination->delegate = this;
    m_paginationBox->setFrameShape(QFrame::NoFrame);
    m_paginationBox->setLineWidth(0);
}

void ZQNPreView::applyContentInset()
{
    // Layout reads this copy, so editing contentInset has no effect on later resizes until it is
    // applied here.
    m_applied = contentInset;
    place();
}

void ZQNPreView::reloadPagination()
{
    TPDFView* view = m_pdfPreView->pdfView();
    const std::shared_ptr<TPDFDocument> document = view->document();
    // The control's own properties object is edited in place, and reloadData then makes the
    // control take up the new values.
    auto properties = m_pagination->properties();
    // Without a document the control shows one empty page.
    properties->totalCount = document ? qint64(document->pageCount()) : 1;
    properties->currentIndex = view->currentPageIndex() + 1;
    m_pagination->reloadData();
}

void ZQNPreView::componentPaginationDidValueChangedWithPagination(ComponentPagination* pagination)
{
    m_pdfPreView->pdfView()->goToPageIndex(pagination->properties()->currentIndex - 1, true);
}

void ZQNPreView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

// The pagination control sits at the bottom with its own height, the preview above it.
void ZQNPreView::place()
{
    const int paginationHeight = std::max(m_pagination->sizeHint().height(), 32);
    // At height 500 with insets of 16 and a control 32 high, bottom is 484, the control spans 452
    // to 484, and the preview runs from 16 to 444, leaving a gap of 8. At height 60 the preview's
    // height would be -12 and is held at 0.
    const int bottom = height() - qRound(m_applied.bottom);
    m_paginationBox->setGeometry(qRound(m_applied.left), bottom - paginationHeight,
                                 width() - qRound(m_applied.left + m_applied.right), paginationHeight);
    const int top = qRound(m_applied.top);
    m_pdfPreView->setGeometry(qRound(m_applied.left), top, width() - qRound(m_applied.left + m_applied.right),
                              std::max(0, bottom - paginationHeight - 8 - top));
}

ZQPDFThumbnialPageView::ZQPDFThumbnialPageView(QWidget* parent) : QWidget(parent), m_pageImageIv(new QLabel(this))
{
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, qRound(0.2 * 255)));
    shadow->setBlurRadius(3);
    shadow->setOffset(0, 3);  // (0, -3) in the y-up coordinates of the file format's views
    setGraphicsEffect(shadow);
    // The image is stretched to the label without keeping its proportions, so the owner should
    // size this view to the page's shape.
    m_pageImageIv->setScaledContents(true);
    m_pageImageIv->setGeometry(rect());
}

void ZQPDFThumbnialPageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The label is in no layout, so it has to be resized by hand to keep filling the sheet.
    m_pageImageIv->setGeometry(rect());
}
