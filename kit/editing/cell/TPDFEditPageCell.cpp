/*
 * Shows one page while its content is edited: a layer paints the page as tiles, and a child text
 * widget of the same size lies on top. setPage() opens the page's editor and marks the tiles for
 * redrawing. Scrolling, resizing and invalidation end in updateVisibleRect(), which tells the
 * layer what part is on screen and at what scale; tiles are requested only once both a page and a
 * view are set. Finished tiles reach the screen through paintEvent(). didRemoveFromSuperview()
 * lets go of the page and its pictures.
 */
#include "editing/cell/TPDFEditPageCell.h"

#include "config/TPDFKitConfig.h"
#include "editing/model/TPDFEditArea.h"
#include "editing/view/TPDFEditHistory.h"
#include "editing/view/TPDFEditPageTextWidget.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "view/TPDFView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>

namespace {

bool hasEditPage(const std::shared_ptr<TPDFPage>& page)
{
    bool has = false;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] { has = page->editPage() != nullptr; });
    return has;
}

// Opens the page's editor and counts from then on which engine steps each action adds.
void beginEditingOf(const std::shared_ptr<TPDFPage>& page)
{
    // This has to come first, since the watch is set on the edit page, and hasEditPage() takes a
    // null edit page to mean that no editor is open.
    page->beginEditing();
    CTaskQueueManager::sharedManager()->submitSyncTask([&] { TPDFEditHistory::watch(page->editPage()); });
}

}  // namespace

TPDFEditPageCell::TPDFEditPageCell(const QString& reuseIdentifier, QWidget* parent)
    : TPDFEditPageView(reuseIdentifier, parent), m_pageLayer(std::make_unique<TPDFEditPageLayer>(this))
{
    // Qt does not clear the background of such a widget, so paintEvent() must fill the whole
    // exposed area itself; it lays down white before the tiles.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_pageLayer->setContentsScale(1.0);
    m_textView = new TPDFEditPageTextWidget(this);
    m_textView->setPageView(this);
    m_textView->setGeometry(rect());
}

TPDFEditPageCell::~TPDFEditPageCell()
{
    // Nothing of the text view or the layer may reach a freed cell: the caret stops and the
    // tiles under way are dropped before the page goes.
    if (m_textView) {
        m_textView->stopCursorBlinking();
        m_textView->setPageView(nullptr);
    }
    // Cancelling only raises flags, and a task already queued still runs. Its result is dropped on
    // the main queue once the layer is gone.
    m_pageLayer->cancelRendering();
    m_pageLayer.reset();
    m_pdfView = nullptr;
    m_page.reset();
}

TPDFEditPageTextView* TPDFEditPageCell::pageTextView() const { return m_textView; }

void TPDFEditPageCell::setPage(const std::shared_ptr<TPDFPage>& page)
{
    if (page == m_page) {
        // A cell kept on screen across the end of editing shows its page again: its editor opens anew.
        if (m_page && !hasEditPage(m_page)) {
            beginEditingOf(m_page);
            setNeedsDisplayPageLayer();
        }
        return;
    }
    m_page = page;
    if (m_page)
        beginEditingOf(m_page);
    m_pageLayer->setImage(QImage());
    setNeedsDisplayPageLayer();
}

void TPDFEditPageCell::setPageLayerContentsScale(double scale) { m_pageLayer->setContentsScale(scale); }

void TPDFEditPageCell::renderDisplayTiledLayer(bool image)
{
    // The picture must go first, because the layer requests no tiles while it holds one. With
    // `image` set, tiles are still requested below until the new picture arrives and covers them.
    m_pageLayer->setImage(QImage());
    if (image && m_page && m_pdfView) {
        TPDFPageDrawOptions options;
        options.drawAnnotation = !TPDFKitConfig::sharedInstance().isEnableContentEditNotDrawAnnotation();
        QPointer<TPDFEditPageCell> self(this);
        // The scale is a tenth of the zoom but at least 1: a zoom of 25 draws at 2.5, a zoom of 5
        // at 1. The callback may come after the cell is gone, hence the QPointer.
        m_page->drawEditImageWithBox(m_pdfView->displayBox(), std::max(1.0, m_pdfView->scaleFactor() / 10), options,
                                     [self](const QImage& drawn) {
                                         if (self && !drawn.isNull()) {
                                             self->m_pageLayer->setImage(drawn);
                                             self->update();
                                         }
                                     });
    }
    m_pageLayer->invalidateAll();
    updateVisibleRect();
    update();
}

void TPDFEditPageCell::setNeedsDisplayPageLayerInRect(const QRectF& cellRect)
{
    const QRectF shown = widgetRectFromCellRect(cellRect);
    // The layer counts its tiles in device pixels, so the widget rectangle is multiplied by the
    // pixel ratio and rounded outwards to cover partly touched pixels.
    const double dpr = devicePixelRatioF();
    m_pageLayer->invalidate(QRectF(shown.topLeft() * dpr, shown.size() * dpr).toAlignedRect());
    updateVisibleRect();
    setNeedsDisplayTextLayer();
}

void TPDFEditPageCell::setNeedsDisplayTextLayer()
{
    if (m_textView)
        m_textView->update();
}

bool TPDFEditPageCell::isLayerFinshedDisplay() const
{
    std::lock_guard lock(m_lock);
    // A layer without contents counts as finished, so nobody waits for a page that has nothing to
    // show.
    if (!m_pageLayer->hasContents())
        return true;
    return m_pageLayer->loadingCount() <= 0;
}

QRectF TPDFEditPageCell::convertRectFromPage(const QRectF& rect) const
{
    if (!m_page || !m_pdfView)
        return rect;
    return m_page->transformForBox(m_pdfView->displayBox()).mapRect(rect);
}

QRectF TPDFEditPageCell::widgetRectFromCellRect(const QRectF& cellRect) const
{
    const QSizeF points = frame().size();
    if (points.width() <= 0 || points.height() <= 0)
        return {};
    // Scales points to widget pixels and flips y. On a page of 600 by 800 points in a widget of
    // 1200 by 1600, the cell rectangle at (50, 100) sized 200 by 40 has its upper edge at y 140,
    // so it lands at (100, 1320) sized 400 by 80.
    const double sx = width() / points.width(), sy = height() / points.height();
    const QRectF r = cellRect.normalized();
    return QRectF(r.left() * sx, (points.height() - r.bottom()) * sy, r.width() * sx, r.height() * sy);
}

void TPDFEditPageCell::didRemoveFromSuperview()
{
    if (m_pdfView) {
        const auto first = m_pdfView->editingArea();
        // The view's editing areas are cleared only if the first one lies on this page, so
        // removing this cell leaves an edit on another page alone.
        if (first && m_page && first->page() == m_page)
            m_pdfView->updateEditingAreas({});
    }
    if (m_textView)
        m_textView->endEditing();
    if (m_page)
        m_page->cancelDrawImage();
    m_pageLayer->clearContents();
    // The page goes last, as the steps above still need it. Setting the same page afterwards
    // counts as a new page and opens its editor again.
    m_page.reset();
}

void TPDFEditPageCell::updateVisibleRect()
{
    if (!m_pdfView || !m_page || !parentWidget() || isHidden() || frame().width() <= 0)
        return;
    const QRect visible = geometry().intersected(parentWidget()->rect()).translated(-pos());
    // frame() is in points and width() in widget pixels, so their ratio is the zoom: 600 points
    // shown 1200 wide give 2, and a pixel ratio of 2 makes the tile scale 4. The check above keeps
    // the divisor positive.
    const double magnification = width() / frame().width();
    m_pageLayer->updateTiles(visible, magnification * devicePixelRatioF());
}

void TPDFEditPageCell::PDFViewEditPageContentLayerDidBeginRendering(TPDFEditPageLayer*)
{
    if (m_pdfView)
        m_pdfView->PDFViewEditPageContentLayerDidBeginRendering(this);
}

void TPDFEditPageCell::PDFViewEditPageContentLayerDidEndRendering(TPDFEditPageLayer*)
{
    if (m_pdfView)
        m_pdfView->PDFViewEditPageContentLayerDidEndRendering(this);
}

void TPDFEditPageCell::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    m_pageLayer->drawInContext(&painter, devicePixelRatioF());
}

void TPDFEditPageCell::resizeEvent(QResizeEvent* event)
{
    TPDFEditPageView::resizeEvent(event);
    if (m_textView)
        m_textView->setGeometry(rect());
    updateVisibleRect();
}

void TPDFEditPageCell::keyPressEvent(QKeyEvent* event)
{
    // The view sees every key first; what it takes goes no further.
    if (m_pdfView) {
        // Key events start out accepted. Ignoring this one first makes isAccepted() tell
        // afterwards whether anything took the key.
        event->ignore();
        QCoreApplication::sendEvent(m_pdfView, event);
        if (event->isAccepted())
            return;
    }
    TPDFEditPageView::keyPressEvent(event);
}
