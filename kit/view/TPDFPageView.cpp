/*
 * Shows one page as a scroll view cell, either by painting cached tiles itself or, in render mode
 * 2, by feeding a GPU child widget and painting only annotations and selections in a second child
 * above it. A page enters through the setters, which empty the layers, ask for tiles of the part
 * on screen and look up the bookmark; a low-detail preview is drawn on a pool thread and stands in
 * until the tiles are complete. The page's rectangle and rotation are cached, and conversions
 * between page and cell space go through that cache, so it must be forgotten when the page or its
 * boxes change. Work that finishes later checks a liveness token, and the page or a generation
 * counter, before it touches the cell. Removal from the view releases tiles and preview before the
 * page itself is let go.
 */
#include "view/TPDFPageView.h"

#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "view/TPDFPageMetalView.h"
#include "view/TPDFSelectionLayer.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "platform/MainQueue.h"
#include "platform/pdf/PDFPage.h"
#include "view/TPDFView.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QThreadPool>
#include <QScreen>

#include <cmath>

namespace {

// Reads the primary screen's ratio, not that of the screen the cell is on; 1.0 stands in when
// there is no screen. Painting uses the widget's own devicePixelRatioF instead.
double backingScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

// The kit's bookmark badge: a small ribbon.
QImage bookmarkBadge()
{
    QImage image(14, 22, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(14, 0);
    // The bottom edge runs from (14, 22) up to (7, 16) and down to (0, 22), which cuts a notch 6
    // pixels deep into the ribbon.
    path.lineTo(14, 22);
    path.lineTo(7, 16);
    path.lineTo(0, 22);
    path.closeSubpath();
    painter.fillPath(path, QColor(230, 70, 60));
    return image;
}

}  // namespace

// A transparent child over the GPU page view that draws the cell's upper layers.
class TPDFPageView::UpperLayers : public QWidget {
public:
    explicit UpperLayers(TPDFPageView* cell) : QWidget(cell), m_cell(cell)
    {
        // Mouse events pass through to the widgets below, and no background is filled, so the GPU
        // page view stays visible wherever nothing is painted.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        // The child is kept at the cell's rect(), so its coordinates are the cell's and the dirty
        // rectangle needs no conversion.
        m_cell->paintUpperLayers(painter, event->rect());
    }

private:
    TPDFPageView* m_cell;
};

TPDFPageView::TPDFPageView(const QString& reuseIdentifier, QWidget* parent) : TPDFScrollViewCell(reuseIdentifier, parent)
{
    // Qt no longer clears the cell before a paint, so paintEvent must cover the whole dirty area
    // itself, with opaque tiles or with a background fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

TPDFPageView::~TPDFPageView()
{
    *m_alive = false;
    // Drawing is cancelled and the delegate, which is this cell, is detached before the members
    // are destroyed, so the layer does not report to a cell that is going away.
    if (m_pageLayer) {
        m_pageLayer->cancelRendering();
        m_pageLayer->setLoadingDelegate(nullptr);
    }
    if (m_annotationLayer)
        m_annotationLayer->setLoadingDelegate(nullptr);
}

// Modes other than 1 to 4 give no colour, and paintEvent then falls back to white.
std::optional<QColor> TPDFPageView::readingBackground(int64_t displayMode, const QColor& custom)
{
    switch (displayMode) {
    case 1:
        return QColor(Qt::black);
    case 2:
        return QColor(246, 237, 207);
    case 3:
        return QColor(204, 233, 206);
    case 4:
        return custom;
    default:
        return std::nullopt;
    }
}

void TPDFPageView::setPdfView(TPDFView* view)
{
    // The render mode is taken over only when the view really changes. A null view leaves the
    // existing layers as they are.
    if (view == m_pdfView)
        return;
    m_pdfView = view;
    if (view)
        setRenderMode(view->renderMode());
}

// Layers are created on first need and then kept, so a repeated call with the same mode adds
// nothing. A cell that has only known mode 2 has neither a page layer nor a preview layer, which
// is why the other methods test for them.
void TPDFPageView::setRenderMode(int64_t mode)
{
    // In mode 2 the GPU page view draws the page, and the cell only the annotations over it.
    if (mode == 2 && !m_metalView) {
        m_metalView = new TPDFPageMetalView(this);
        m_metalView->setGeometry(rect());
        m_metalView->show();
        // Created after the GPU page view, because Qt stacks a later sibling on top; the
        // annotations would otherwise lie hidden under the page.
        m_upperLayers = new UpperLayers(this);
        m_upperLayers->setGeometry(rect());
        m_upperLayers->show();
    }
    if (mode != 2) {
        if (!m_motalLayer)
            m_motalLayer = std::make_unique<TPDFPageMotalLayer>();
        if (!m_pageLayer) {
            m_pageLayer = std::make_unique<TPDFPageLayer>(this);
            m_pageLayer->setLoadingDelegate(this);
        }
    }
    if (!m_annotationLayer) {
        m_annotationLayer = std::make_unique<TPDFAnnotationLayer>(this);
        m_annotationLayer->setContentsScale(backingScale());
        // In mode 2 the annotation layer is created without a delegate, so its loading is not
        // reported through this cell.
        if (mode != 2)
            m_annotationLayer->setLoadingDelegate(this);
    }
}

void TPDFPageView::setPage(const std::shared_ptr<TPDFPage>& page)
{
    if (page == m_page)
        return;
    // The cached rectangle belongs to the previous page. It has to go before showPage, which may
    // already convert coordinates for the new one.
    forgetGeometry();
    m_pageIndex = page ? int64_t(page->pageIndexInteger()) : 0;
    showPage(page);
}

void TPDFPageView::setPage(const std::shared_ptr<TPDFPage>& page, int64_t pageIndex, const QRectF& displayRect)
{
    if (page == m_page)
        return;
    m_pageIndex = page ? pageIndex : 0;
    // Fills the geometry cache from the caller's values, which spares a read on the engine queue.
    // The rotation must be computed just as in displayRotation, or pageToRectTransform would see a
    // mismatch and read the rectangle again. Without a page or a view the cache stays invalid.
    m_geometryValid = page && m_pdfView;
    if (m_geometryValid) {
        m_displayRect = displayRect;
        m_geometryBox = m_pdfView->displayBox();
        m_geometryRotation = (page->rotation() + m_pdfView->viewRotation()) % 360;
    }
    showPage(page);
}

void TPDFPageView::showPage(const std::shared_ptr<TPDFPage>& page)
{
    // The old contents are cleared first, and m_page is set before the calls below, since the
    // tile, annotation and bookmark updates all read it.
    if (m_pageLayer)
        m_pageLayer->clearContents();
    if (m_annotationLayer)
        m_annotationLayer->clearContents();
    m_page = page;
    if (m_metalView)
        m_metalView->setPage(page);
    // A page shown again (scrolled back) may come from the tile cache.
    updateVisibleRect();
    update();
    setNeedsDisplayAnnotationLayer();
    updateBookmark();
}

void TPDFPageView::setPdfPage(const std::shared_ptr<orlo::PDFPage>& page)
{
    if (page == m_pdfPage)
        return;
    m_pdfPage = page;
    // The preview comes from the platform page; one that lags behind an edit would show the
    // page as it was.
    if (!page || !m_motalLayer || !m_motalLayer->image().isNull() || (m_page && !m_page->isPdfPageCurrent()))
        return;
    // Each request takes a new number, and a result carrying an older one is dropped. An early
    // return above leaves the number unchanged, for example when the page becomes null; the
    // comparison with m_pdfPage below catches that case.
    const uint64_t generation = ++m_placeholderGeneration;
    // The callbacks hold the token weakly: it expires once the cell's own shared pointer is
    // destroyed, and must be tested before any member is read.
    std::weak_ptr<bool> alive = m_alive;
    const auto draw = [this, alive, generation, page] {
        QImage image = page->imageForBox(orlo::PDFDisplayBox::MediaBox, 0.5, Qt::white);
        // Opaque, so that the cell scales it with a plain copy.
        if (!image.isNull())
            TPDFPageLayer::makeOpaque(image, Qt::white);
        // The image is drawn on the pool, but members and widgets are touched only back on the
        // main queue, where everything is checked again because the cell may have changed while
        // the image was drawn.
        orlo::MainQueue::async([this, alive, generation, page, image] {
            if (alive.expired() || generation != m_placeholderGeneration || page != m_pdfPage || !m_motalLayer)
                return;
            m_motalLayer->setImage(image);
            update();
        });
    };
    const auto start = [this, alive, generation, draw] {
        // A cell given another page meanwhile asks for none.
        if (!alive.expired() && generation == m_placeholderGeneration)
            TPDFPageLayer::renderPool().start(draw);
    };
    // With a view, the view is handed the start function and a preview may begin later; hence the
    // check inside it. Without a view it starts at once.
    if (m_pdfView)
        m_pdfView->startDrawing(start, TPDFView::Drawing::Preview);
    else
        start();
}

void TPDFPageView::setNeedsDisplayPageLayer()
{
    // The order matters here: the geometry is forgotten before updateMetalViewData passes the
    // rectangle on, and the cached tiles are removed before the new pass, which could otherwise
    // pick up the old ones.
    if (m_metalView) {
        forgetGeometry();
        if (m_page && m_pdfView)
            if (const auto document = m_page->document())
                CTileImageCache::sharedCache().removeImagesForPage(document->documentPath(), m_pdfView->cacheToken(), m_pageIndex);
        updateMetalViewData();
        m_metalView->renderNeedReset(true, {});
        update();
        return;
    }
    if (m_pageLayer)
        m_pageLayer->clearContents();
    // The page's boxes may have been edited too.
    forgetGeometry();
    // A redisplay draws the page anew: its cached tiles may show it as it was before an edit.
    if (m_page && m_pdfView)
        if (const auto document = m_page->document())
            CTileImageCache::sharedCache().removeImagesForPage(document->documentPath(), m_pdfView->cacheToken(), m_pageIndex);
    // Must follow the removal from the shared cache, or the tiles just dropped could be found
    // there again.
    updateVisibleRect();
    update();
}

void TPDFPageView::setNeedsDisplayDrawPageLayer() { setNeedsDisplayPageLayer(); }

double TPDFPageView::annotationContentsScale(bool capped) const
{
    const double b = backingScale();
    // The view's zoom, as the cell shows it: asking the view would ask the engine queue.
    const double f = frame().width() > 0 ? width() / frame().width() : 1;
    // The zoom is rounded up to a whole number, so the scale changes in steps and does not fall
    // below the screen's. With a ratio of 2, a zoom of 0.5 gives 2 and a zoom of 2.3 gives 3 * 2 =
    // 6; a zoom of 12 gives 24, or 20 when capped.
    const double scale = std::max(b, std::ceil(f) * b);
    return capped ? std::min(scale, 20.0) : scale;
}

void TPDFPageView::setNeedsDisplayAnnotationLayer()
{
    if (m_annotationLayer)
        m_annotationLayer->setContentsScale(annotationContentsScale(true));
    update();
}

void TPDFPageView::setNeedsDisplayAnnotationLayerInRect(const QRectF& pageRect)
{
    if (m_annotationLayer)
        m_annotationLayer->setContentsScale(annotationContentsScale(false));
    // The rectangle is rounded outwards and widened by a pixel on each side, so that edges
    // covering part of a pixel are repainted too.
    update(convertRectFromPage(pageRect).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void TPDFPageView::setNeedsDisplayAnnotationLayerOnBoundsChange(bool value)
{
    if (m_annotationLayer) {
        m_annotationLayer->setContentsScale(annotationContentsScale(false));
        m_annotationLayer->setNeedsDisplayOnBoundsChange(value);
    }
}

// Highlights lie over the tiles, not in them: the tiles stay as they are.
void TPDFPageView::updateHighlightAnnotationLayer()
{
    if (m_metalView) {
        updateMetalViewData();
        m_metalView->updateHighlightAnnotationLayer();
    }
    update();
}

void TPDFPageView::renderNeedReset(bool reset)
{
    // The bookmark is looked up again only on a reset. In the tiled modes that is all this call
    // does.
    if (reset)
        updateBookmark();
    if (m_metalView) {
        updateMetalViewData();
        m_metalView->renderNeedReset(reset, {});
    }
}

TPDFPageMetalView* TPDFPageView::metalView() const { return m_metalView; }

void TPDFPageView::updateMetalViewData()
{
    // Setters only: nothing is rendered here, so callers follow up with a render or an update of
    // the visible part. Without a view the earlier settings remain.
    if (!m_metalView || !m_pdfView)
        return;
    TPDFPageMetalView& view = *m_metalView;
    view.setPageIndex(m_pageIndex);
    const auto document = m_page ? m_page->document() : nullptr;
    view.setDocumentPath(document ? document->documentPath() : QString(), m_pdfView->cacheToken());
    view.setDisplayBox(m_pdfView->displayBox());
    view.setModel(m_pdfView->displayMode());
    view.setDisplayModeCustomColor(m_pdfView->displayModeCustomColor());
    view.setOptions(TPDFPageDrawOptions{});
    // The cell is the page at the view's zoom: its slot is the page in points.
    const QSizeF bounds = frame().size();
    // Widget pixels per page point: a slot 600 points wide shown in a cell of 1200 pixels gives 2.
    // An empty slot counts as 1, which avoids a division by zero.
    const double toPixels = bounds.width() > 0 ? width() / bounds.width() : 1;
    view.setScaleFactor(toPixels);
    view.setBoundsSize(bounds);
    if (m_page) {
        // Called for its side effect: it brings m_displayRect and m_geometryRotation up to date,
        // and the transform itself is not used.
        pageToRectTransform(size());
        view.setDisplayGeometry(m_displayRect, m_geometryRotation);
    }
    // The part on screen is turned from pixels with y down into points with y up. With bounds of
    // 600 x 800 and a scale of 2, a shown part at (0, 400) of 1200 x 600 pixels becomes y = 800 -
    // 1000 / 2 = 300, with a size of 600 x 300. A hidden cell, or one scrolled out, passes on an
    // empty rectangle.
    QRectF visible;
    if (parentWidget() && !isHidden() && toPixels > 0) {
        const QRect shown = geometry().intersected(parentWidget()->rect()).translated(-pos());
        if (!shown.isEmpty())
            visible = QRectF(shown.x() / toPixels, bounds.height() - (shown.y() + shown.height()) / toPixels,
                             shown.width() / toPixels, shown.height() / toPixels);
    }
    view.setVisibleRect(visible);
}

void TPDFPageView::updateVisibleRect()
{
    if (m_metalView) {
        updateMetalViewData();
        m_metalView->updateVisibleRect();
        return;
    }
    if (!m_pageLayer || !m_pdfView || !parentWidget() || isHidden())
        return;
    // The overlap with the parent is found in parent coordinates and then moved into the cell's
    // own.
    const QRect visible = geometry().intersected(parentWidget()->rect()).translated(-pos());
    const double dpr = devicePixelRatioF();
    const double magnification = frame().width() > 0 ? width() / frame().width() : 1;
    // The scale passed is device pixels per page point: a 600 point slot shown 1200 pixels wide on
    // a screen of ratio 2 gives 2 * 2 = 4.
    m_pageLayer->updateTiles(visible, magnification * dpr, dpr);
}

bool TPDFPageView::isLayerFinshedDisplay() const
{
    std::lock_guard lock(m_lock);
    if (!m_pageLayer || !m_annotationLayer)
        return true;
    // Counts as unfinished only when both layers have contents and at least one of them is still
    // loading. A cell in which either layer is empty therefore reports that it is finished.
    const bool both = m_pageLayer->hasContents() && m_annotationLayer->hasContents();
    return !(both && (m_pageLayer->loadingCount() > 0 || m_annotationLayer->loadingCount() > 0));
}

bool TPDFPageView::isDrawingContent() const
{
    std::lock_guard lock(m_lock);
    return m_pageLayer && m_pageLayer->loadingCount() > 0;
}

void TPDFPageView::updateBookmark()
{
    // The old badge is deleted later by the event loop, but the pointer is cleared now, because
    // the callback below adds no badge while one is set.
    if (m_bookmarkImageView) {
        m_bookmarkImageView->deleteLater();
        m_bookmarkImageView = nullptr;
    }
    const auto document = m_page ? m_page->document() : nullptr;
    if (!document)
        return;
    std::weak_ptr<bool> alive = m_alive;
    const auto page = m_page;
    document->bookmarkForPageIndex(uint64_t(m_pageIndex), [this, alive, page](const std::shared_ptr<TPDFBookmark>& bookmark) {
        // The answer may arrive after the cell has gone or shows another page. The last test keeps
        // two overlapping lookups from leaving two badges.
        if (alive.expired() || !bookmark || page != m_page || m_bookmarkImageView)
            return;
        QImage image;
        // The delegate's image takes precedence; without a delegate or an image the drawn ribbon
        // is used.
        if (TPDFView* view = m_pdfView)
            if (auto delegate = view->delegate())
                image = delegate->PDFViewAsBookBookmark().value_or(QImage());
        if (image.isNull())
            image = bookmarkBadge();
        auto* badge = new QLabel(this);
        badge->setPixmap(QPixmap::fromImage(image));
        // Placed 25 pixels from the right edge: in a cell 600 wide, the 14 pixel ribbon starts at
        // 561. resizeEvent keeps the same distance.
        badge->setGeometry(width() - image.width() - 25, 0, image.width(), image.height());
        badge->show();
        m_bookmarkImageView = badge;
    });
}

void TPDFPageView::resizeEvent(QResizeEvent* event)
{
    TPDFScrollViewCell::resizeEvent(event);
    if (m_metalView)
        m_metalView->setGeometry(rect());
    // Both children follow the cell's size, and the upper one is raised again so that the
    // annotations stay above the GPU page view.
    if (m_upperLayers) {
        m_upperLayers->setGeometry(rect());
        m_upperLayers->raise();
    }
    if (m_bookmarkImageView)
        m_bookmarkImageView->move(width() - m_bookmarkImageView->width() - 25, 0);
}

// Once detached, the page layer stays without a delegate: setRenderMode attaches one only to a
// layer it creates.
void TPDFPageView::clearUp()
{
    if (m_pageLayer) {
        m_pageLayer->cancelRendering();
        m_pageLayer->setLoadingDelegate(nullptr);
    }
}

int64_t TPDFPageView::displayRotation() const
{
    if (!m_page)
        return 0;
    // The sum wraps at a full turn: a page at 270 in a view turned by 180 gives 450 % 360 = 90.
    return (m_page->rotation() + (m_pdfView ? m_pdfView->viewRotation() : 0)) % 360;
}

QTransform TPDFPageView::pageToCellTransform() const { return pageToRectTransform(QSizeF(size())); }

QTransform TPDFPageView::pageToRectTransform(const QSizeF& size) const
{
    if (!m_page || !m_pdfView)
        return {};
    const int64_t box = m_pdfView->displayBox();
    const int64_t rotation = displayRotation();
    // The method is const but refreshes the mutable cache when the box or rotation differs from
    // the one it was read for. An edit of the page's boxes changes neither, so it needs
    // forgetGeometry. The size is not part of the cache and zooming costs no new read.
    if (!m_geometryValid || m_geometryBox != box || m_geometryRotation != rotation) {
        m_displayRect = m_page->displayRect(box);
        m_geometryBox = box;
        m_geometryRotation = rotation;
        m_geometryValid = true;
    }
    return TPDFPage::boxInRectTransform(m_displayRect, m_geometryRotation, QRectF(QPointF(0, 0), size));
}

QRectF TPDFPageView::convertRectFromPage(const QRectF& rect) const
{
    if (!m_page)
        return rect;
    // mapRect returns the upright rectangle around the mapped corners, so the result is normalized
    // although y changes direction.
    return pageToCellTransform().mapRect(rect);
}

QPointF TPDFPageView::convertPointFromPage(const QPointF& point) const
{
    if (!m_page)
        return point;
    return pageToCellTransform().map(point);
}

QRectF TPDFPageView::convertRectToPage(const QRectF& rect) const
{
    if (!m_page)
        return rect;
    // For a transform that cannot be inverted, such as that of a cell without width or height, Qt
    // returns the identity and the rectangle comes back unchanged.
    return pageToCellTransform().inverted().mapRect(rect);
}

QPointF TPDFPageView::convertPointToPage(const QPointF& point) const
{
    if (!m_page)
        return point;
    return pageToCellTransform().inverted().map(point);
}

void TPDFPageView::releaseTiles()
{
    // Drawing is cancelled before the caches are emptied, so that less work is left to deliver
    // tiles after them.
    if (m_page)
        m_page->cancelDrawImage();
    if (m_page && m_pdfView)
        if (const auto document = m_page->document())
            CTileImageCache::sharedCache().removeImagesForPage(document->documentPath(), m_pdfView->cacheToken(), m_pageIndex);
    if (m_pageLayer)
        m_pageLayer->clearContents();
    if (m_annotationLayer)
        m_annotationLayer->clearContents();
    if (m_motalLayer)
        m_motalLayer->setImage({});
    // A preview still being drawn now fails its generation check. The page comparison would not
    // stop it, since the cell keeps its page here.
    ++m_placeholderGeneration;
}

// The platform page is taken out and set again because setPdfPage returns early for the page it
// already holds, and no new preview would be requested.
void TPDFPageView::drawTilesAgain()
{
    // The preview given back with the tiles is asked for again.
    if (auto pdfPage = std::exchange(m_pdfPage, nullptr))
        setPdfPage(pdfPage);
    updateVisibleRect();
    update();
    setNeedsDisplayAnnotationLayer();
}

size_t TPDFPageView::tileCount() const { return m_pageLayer ? m_pageLayer->tileCount() : 0; }

void TPDFPageView::didRemoveFromSuperview()
{
    // A page that leaves the view gives its tiles back: scrolling through a manual would
    // otherwise fill the cache with pages no one looks at.
    releaseTiles();
    if (m_metalView)
        m_metalView->setPage(nullptr);
    // The page is let go only after releaseTiles, which needs it to cancel drawing and to find the
    // document path for the cache entries.
    m_page.reset();
    m_pdfPage.reset();
}

void TPDFPageView::paintEvent(QPaintEvent* event)
{
    // The GPU page view and the upper layers' child cover the cell.
    if (m_metalView)
        return;
    QPainter painter(this);
    const double dpr = devicePixelRatioF();
    // Opaque tiles that cover what is painted leave nothing of the background or the preview
    // to see: both are left out, which saves two passes over the cell while scrolling.
    const bool covered = m_pageLayer && m_pageLayer->covers(QRectF(QRectF(event->rect()).topLeft() * dpr,
                                                                    QRectF(event->rect()).size() * dpr).toAlignedRect());
    // The fill covers whatever the tiles leave open, as Qt does not clear the cell first. The
    // preview goes over it only until the page layer is complete.
    if (!covered) {
        std::optional<QColor> background;
        if (m_pdfView)
            background = readingBackground(m_pdfView->displayMode(), m_pdfView->displayModeCustomColor());
        painter.fillRect(rect(), background.value_or(Qt::white));
        if (m_motalLayer && !(m_pageLayer && m_pageLayer->isComplete()))
            m_motalLayer->drawInContext(&painter, QRectF(rect()));
    }
    if (m_pageLayer) {
        // Painting runs from bottom to top: tiles, their overlay, then the annotations and
        // selections.
        m_pageLayer->drawInContext(&painter, devicePixelRatioF());
        m_pageLayer->drawAnnotationOverlay(&painter, QRectF(event->rect()));
    }
    paintUpperLayers(painter, event->rect());
}

// Shared by both ways of painting: the cell calls it after the tiles, and in mode 2 the child
// above the GPU page view calls it with its own painter.
void TPDFPageView::paintUpperLayers(QPainter& painter, const QRect& dirty)
{
    if (m_annotationLayer)
        m_annotationLayer->drawInContext(&painter, QRectF(dirty));
    // Selections lie over the tiles: selecting repaints the cell and leaves the tiles alone.
    TPDFDrawHighlightedSelections(&painter, this);
    TPDFDrawImageSelection(&painter, this);
    // The field that has the keyboard without an editor shows it with a focus ring.
    if (const auto field = m_pdfView ? m_pdfView->keyboardField() : nullptr; field && field->page() == m_page) {
        painter.save();
        // The page transform is combined with the painter's current one, so the field's bounds can
        // be used in page points.
        painter.setTransform(pageToCellTransform(), true);
        // A cosmetic pen of width 0 stays one pixel wide at any zoom, while the one point margin
        // around the field grows with the page.
        QPen ring(palette().color(QPalette::Highlight), 0, Qt::DotLine);
        ring.setCosmetic(true);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(field->bounds().adjusted(-1, -1, 1, 1));
        painter.restore();
    }
}

void TPDFPageView::keyPressEvent(QKeyEvent* event)
{
    // The view gets the key first. sendEvent returns only once it is handled, so the accepted flag
    // then tells whether the cell's base class should still see it.
    if (m_pdfView)
        QCoreApplication::sendEvent(m_pdfView, event);
    if (!event->isAccepted())
        TPDFScrollViewCell::keyPressEvent(event);
}

void TPDFPageView::PDFViewPageContentLayerDidBeginRendering(TPDFPageView*)
{
    // Passed on with this cell as the sender, so one delegate can serve several cells and tell
    // them apart.
    if (m_loadingDelegate)
        m_loadingDelegate->PDFViewPageContentLayerDidBeginRendering(this);
}

void TPDFPageView::PDFViewPageContentLayerDidEndRendering(TPDFPageView*)
{
    // Once the tiles are complete the preview is no longer painted, so its memory is given back.
    // The test for a null image avoids a repaint at each later end of rendering.
    if (m_motalLayer && m_pageLayer && m_pageLayer->isComplete() && !m_motalLayer->image().isNull()) {
        m_motalLayer->setImage({});
        update();
    }
    if (m_loadingDelegate)
        m_loadingDelegate->PDFViewPageContentLayerDidEndRendering(this);
}

void TPDFPageView::PDFViewPageAnnotationLayerDidBeginRendering(TPDFPageView*)
{
    if (m_loadingDelegate)
        m_loadingDelegate->PDFViewPageAnnotationLayerDidBeginRendering(this);
}

void TPDFPageView::PDFViewPageAnnotationLayerDidEndRendering(TPDFPageView*)
{
    if (m_loadingDelegate)
        m_loadingDelegate->PDFViewPageAnnotationLayerDidEndRendering(this);
}
