/*
 * Shows a document as one scrolling column of page widgets, with zoom by Ctrl and the wheel or
 * keys. The constructor makes a widget for each page, and the layout's order is the page order
 * that the index methods rely on. A zoom change goes through setScaleFactor, which resizes the
 * widgets with relayout and then scrolls back to the page that was current. Each widget reads the
 * shared scale when it paints and tells the view about its first drawing.
 */
#include "maincontroller/ZQDocumentPagesView.h"

#include "document/TPDFDocument.h"
#include "document/ZQMainViewController.h"
#include "page/TPDFPage.h"

#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Used as both spacing and margin, and goToPage subtracts it, so the three have to stay equal.
constexpr int kPageGap = 12;
constexpr double kMinScale = 0.1;
constexpr double kMaxScale = 8.0;

// The page's size as shown (rotation applied), in points.
QSizeF shownSize(const TPDFPage& page)
{
    const QRectF box = page.boundsForBox(kTPDFDisplayBoxCropBox);
    // Adding 180 before the second remainder handles negative rotations: -90 gives -90, then 90,
    // so width and height swap. 270 also gives 90, while 180 gives 0.
    const bool sideways = ((page.rotation() % 180) + 180) % 180 == 90;
    return sideways ? QSizeF(box.height(), box.width()) : box.size();
}

}  // namespace

// One page: sized by the zoom, drawn by the kit's page drawing when it is painted, which the
// scroll area asks for only while the page is in sight.
class ZQDocumentPageWidget : public QWidget {
public:
    ZQDocumentPageWidget(ZQDocumentPagesView* owner, std::shared_ptr<TPDFPage> page)
        : m_owner(owner), m_page(std::move(page))
    {
        // Qt skips erasing the background, so paintEvent has to cover the whole exposed area; the
        // white fill does that.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    QSize sizeForScale(double scale) const
    {
        // A page that could not be had takes US Letter size, 612 by 792 points, and stays blank,
        // so later pages keep their index. At scale 1.25 that is 765 by 990 pixels; neither side
        // goes below 1.
        const QSizeF size = m_page ? shownSize(*m_page) : QSizeF(612, 792);
        return QSize(std::max(1, int(std::lround(size.width() * scale))),
                     std::max(1, int(std::lround(size.height() * scale))));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setClipRect(event->rect());
        painter.fillRect(rect(), Qt::white);
        if (!m_page)
            return;
        painter.scale(m_owner->scaleFactor(), m_owner->scaleFactor());
        m_page->drawWithBox(kTPDFDisplayBoxCropBox, &painter);
        // The painter ends before the owner is told, so slots of firstPageDrawn do not run while
        // this widget is being painted on.
        painter.end();
        // Repaints are not reported again, so the owner counts pages, not paint events.
        if (!m_drawn) {
            m_drawn = true;
            m_owner->pageDrawn();
        }
    }

private:
    ZQDocumentPagesView* m_owner;
    std::shared_ptr<TPDFPage> m_page;
    bool m_drawn = false;
};

ZQDocumentPagesView::ZQDocumentPagesView(std::shared_ptr<TPDFDocument> document, QWidget* parent)
    : QScrollArea(parent), m_document(std::move(document))
{
    setObjectName(QStringLiteral("ZQDocumentPagesView"));
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Mid);
    setFocusPolicy(Qt::StrongFocus);
    m_column = new QWidget;
    auto* layout = new QVBoxLayout(m_column);
    layout->setSpacing(kPageGap);
    layout->setContentsMargins(kPageGap, kPageGap, kPageGap, kPageGap);
    // The column takes the size its layout asks for, so it grows and shrinks with the zoom instead
    // of being fitted to the viewport.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const uint64_t count = m_document ? m_document->pageCount() : 0;
    for (uint64_t i = 0; i < count; ++i)
        layout->addWidget(new ZQDocumentPageWidget(this, m_document->pageAtIndex(i)), 0, Qt::AlignHCenter);
    relayout();
    setWidget(m_column);
}

ZQDocumentPagesView* ZQDocumentPagesView::attach(ZQMainViewController& controller)
{
    QWidget* host = controller.view();
    // Looking for an existing view first makes repeated calls harmless: the host gets no second
    // one.
    if (auto* existing = host->findChild<ZQDocumentPagesView*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    // A missing or locked document gets no view, and the host is left untouched, so the caller can
    // try again after unlocking.
    if (!controller.document() || controller.document()->isLocked())
        return nullptr;
    QLayout* layout = host->layout();
    if (!layout) {
        layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    auto* view = new ZQDocumentPagesView(controller.document(), host);
    layout->addWidget(view);
    return view;
}

int ZQDocumentPagesView::pageCount() const
{
    return m_column->layout()->count();
}

void ZQDocumentPagesView::setScaleFactor(double scale)
{
    // NaN has to be turned away here, because std::clamp would let it through to the page sizes.
    if (!std::isfinite(scale))
        return;
    // Taken before relayout, since the scroll position only makes sense against the old geometry.
    // The view returns to the top of this page, not to the offset within it.
    const int page = currentPageIndex();
    m_scale = std::clamp(scale, kMinScale, kMaxScale);
    relayout();
    goToPage(page);
}

void ZQDocumentPagesView::relayout()
{
    QLayout* layout = m_column->layout();
    // The cast is unchecked: the column's layout may hold nothing but page widgets, one for each
    // page.
    for (int i = 0; i < layout->count(); ++i)
        if (auto* page = static_cast<ZQDocumentPageWidget*>(layout->itemAt(i)->widget()))
            page->setFixedSize(page->sizeForScale(m_scale));
    // Applies the new geometry at once; otherwise goToPage, called right after, would read the old
    // positions.
    layout->activate();
}

int ZQDocumentPagesView::currentPageIndex() const
{
    QLayout* layout = m_column->layout();
    const int top = verticalScrollBar()->value();
    for (int i = 0; i < layout->count(); ++i) {
        const QWidget* page = layout->itemAt(i)->widget();
        // The current page is the first whose bottom lies below the viewport's top. With Letter
        // pages at scale 1, page 0 spans 12 to 803 and page 1 starts at 816; goToPage(1) scrolls
        // to 804, so this gives 1. With no pages the result is 0.
        if (page->geometry().bottom() > top)
            return i;
    }
    return std::max(0, layout->count() - 1);
}

bool ZQDocumentPagesView::goToPage(int64_t index)
{
    QLayout* layout = m_column->layout();
    if (index < 0 || index >= layout->count())
        return false;
    // Leaves the gap visible above the page. The scroll bar limits the value to its range, so a
    // page near the end may not reach the top.
    verticalScrollBar()->setValue(layout->itemAt(int(index))->widget()->geometry().top() - kPageGap);
    return true;
}

void ZQDocumentPagesView::pageDrawn()
{
    if (++m_drawnPages == 1)
        emit firstPageDrawn();
}

void ZQDocumentPagesView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // A wheel notch is 120 units, so 240 gives two steps and a factor of 1.5625. Smaller
        // deltas round to zero steps, but the event is still accepted and does not scroll.
        const int steps = event->angleDelta().y() / 120;
        if (steps != 0)
            setScaleFactor(m_scale * std::pow(1.25, steps));
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}

void ZQDocumentPagesView::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Key_Equal counts too, since on many keyboards plus is Shift with that key.
        if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal) {
            setScaleFactor(m_scale * 1.25);
            return;
        }
        if (event->key() == Qt::Key_Minus) {
            setScaleFactor(m_scale / 1.25);
            return;
        }
        if (event->key() == Qt::Key_0) {
            setScaleFactor(1.0);
            return;
        }
    }
    // Keys not used for zoom keep the scroll area's own handling.
    QScrollArea::keyPressEvent(event);
}
