#include "view/TPDFView.h"

#include "annotations/TPDFAnnotation.h"
#include "document/TPDFDocument.h"
#include "editors/TPDFUnlockViewController.h"
#include "page/TPDFPage.h"
#include "platform/FreedHeap.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/pdf/PDFDocument.h"
#include "queues/CTaskQueueManager.h"
#include "text/TPDFSelection.h"
#include "view/CMetalShared.h"
#include "view/CPageImageRefCache.h"
#include "view/CTileImageCache.h"
#include "view/TPDFViewHighlightedSelectionView.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"

#include <QApplication>
#include <QProgressBar>
#include <QResizeEvent>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <cmath>

namespace {
std::atomic<uint64_t> g_cacheTokens{0};
}

TPDFView::TPDFView(QWidget* parent) : QWidget(parent)
{
    // The initial values are those of the member declarations.
    std::weak_ptr<bool> alive = m_alive;
    m_unlockObserver = std::make_unique<orlo::ObserverToken>(orlo::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(TPDFDocumentDidUnlockNotification), nullptr, [this, alive](const orlo::Notification& n) {
            const void* object = n.object;
            // Delivered on the posting thread; the view is touched on the GUI thread only.
            orlo::MainQueue::async([this, alive, object] {
                if (!alive.expired())
                    pdfDocumentDidUnlock(object);
            });
        }));
    // Posted on the GUI thread.
    m_pageSizesObserver = std::make_unique<orlo::ObserverToken>(orlo::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(TPDFDocumentPageBoundsSizesDidChangeNotification), nullptr,
        [this](const orlo::Notification& n) { pdfDocumentPageBoundsSizesDidChange(n.object); }));
    setAutoFillBackground(true);
    setScrollState(2);
    setScaleState(2);
}

TPDFView::~TPDFView()
{
    // What is typed in an open editor goes into the document, not away with the view.
    commitEditAnnotationFreeText(nullptr);
    dismissAVPlayerView();
    commitEditFormText();
    cancelSelectAll();
    *m_alive = false;
    m_scaleEndTimer.reset();
    m_editRedraw.reset();
    dropCachesForDocument();
    m_unlockObserver.reset();
    m_pageSizesObserver.reset();
    // The unlock panel's field ends its editing when the teardown takes its focus, and would
    // then ask a view that is half gone to unlock: it goes first, without a word.
    if (m_unlockViewController) {
        for (QObject* part : m_unlockViewController->findChildren<QObject*>())
            part->blockSignals(true);
        delete m_unlockViewController;
    }
    m_delegate.reset();
    if (m_scrollView) {
        m_scrollView->clear();
        m_scrollView->setDataSource(nullptr);
        m_scrollView->setDelegate(nullptr);
    }
}

void TPDFView::postAsync(const char* name)
{
    orlo::NotificationCenter::defaultCenter().postToMain(QString::fromLatin1(name), this);
}

TPDFScrollView* TPDFView::pdfScrollView()
{
    if (!m_document || m_document->isLocked())
        return nullptr;
    if (!m_scrollView) {
        auto* scroll = new TPDFScrollView(this);
        scroll->hide();
        scroll->setGeometry(rect());
        scroll->setMaxMagnification(100);
        scroll->setMinMagnification(0.1);
        scroll->setDataSource(this);
        scroll->setDelegate(this);
        const TPDFEdgeInsets margins = pageBreakMargins();
        scroll->setLineSpacing((margins.top + margins.bottom) / 2);
        scroll->setInteritemSpacing((margins.left + margins.right) / 2);
        scroll->setPdfContentInsets(margins);
        scroll->setIsDoubleForLine(m_displayTwoUp);
        scroll->setIsSingleForFirstLine(m_displaysAsBook);
        scroll->setIsContinuous(m_displayDirection == 0);
        scroll->setBackgroundColor(m_backgroundColor);
        // Moves without a button pass up from the cells only through widgets that track them.
        for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(scroll), scroll->viewport(),
                                static_cast<QWidget*>(scroll->documentView())})
            widget->setMouseTracking(true);
        m_scrollView = scroll;
    }
    return m_scrollView;
}

TPDFUnlockViewController* TPDFView::unlockViewController()
{
    if (!m_unlockViewController) {
        m_unlockViewController = new TPDFUnlockViewController(this);
        m_unlockViewController->setGeometry(rect());
    }
    return m_unlockViewController;
}

bool TPDFView::isUnlockViewShown() const { return m_unlockViewController && m_unlockViewController->isVisible(); }

QProgressBar* TPDFView::progressIndicator()
{
    if (!m_progressIndicator) {
        auto* indicator = new QProgressBar(this);
        indicator->setRange(0, 0);  // busy
        indicator->setTextVisible(false);
        indicator->setGeometry((width() - 100) / 2, (height() - 100) / 2, 100, 100);
        m_progressIndicator = indicator;
    }
    return m_progressIndicator;
}

void TPDFView::removeUnlockView()
{
    if (m_unlockViewController) {
        m_unlockViewController->hide();
        m_unlockViewController->deleteLater();
        m_unlockViewController = nullptr;
    }
}

void TPDFView::dropCachesForDocument()
{
    if (!m_document)
        return;
    const QString path = m_document->documentPath();
    CTileImageCache::sharedCache().removeImagesForDocument(path, m_cacheToken);
    CPageImageRefCache::sharedCache().clearCacheForFilePath(path);
}

void TPDFView::startDrawing(std::function<void()> start, Drawing kind)
{
    if (m_bindingDepth == 0) {
        start();
        return;
    }
    (kind == Drawing::Tile ? m_heldTiles : m_heldPreviews).push_back(std::move(start));
}

void TPDFView::setDocument(const std::shared_ptr<TPDFDocument>& document)
{
    if (document == m_document)
        return;
    struct Binding {
        TPDFView* view;
        ~Binding()
        {
            if (--view->m_bindingDepth > 0)
                return;
            for (const auto& start : std::exchange(view->m_heldTiles, {}))
                start();
            // A preview draws its whole page, under the same lock of the file as the tiles of the
            // page: started beside the screen's tiles, the placeholders would hold the first pages
            // back. They wait until the screen is drawn.
            view->startPreviewsOnceScreenDrawn();
        }
    } binding{this};
    ++m_bindingDepth;
    dropCachesForDocument();
    cancelSelectAll();
    // Area wrappers point into the old document's edit pages.
    m_editingAreas.clear();
    m_editCopyAreas.clear();
    m_mouseHoverEditArea.reset();
    m_document = document;
    m_drewPageContent = false;
    // The platform copy draws the upright pages on the render pool, so that the engine queue stays
    // free for the GUI thread's own calls. One made with the document is taken at once; otherwise
    // it is opened once the first page is drawn (opening a second copy of a large file would
    // delay that first page).
    m_pdfDocument = document && document->isPdfDocumentOpened() ? document->pdfDocument() : nullptr;
    m_pageSizes.clear();
    ++m_binding;
    m_cacheToken = ++g_cacheTokens;
    if (!document) {
        removeUnlockView();
        m_load = Load::Empty;
    } else if (document->isLocked()) {
        if (m_scrollView) {
            m_scrollView->clear();
            m_scrollView->hide();
        }
        m_load = Load::Locked;
        TPDFUnlockViewController* unlock = unlockViewController();
        unlock->setGeometry(rect());
        unlock->show();
        unlock->raise();
    } else if (document->pageCount() > 0) {
        removeUnlockView();
        loadUnlockedDocument();
    } else {
        m_load = Load::Empty;
    }
    postAsync(TPDFViewDocumentChangedNotification);
}

// Loads an unlocked document once per binding. With crop display the content of every page is
// parsed on the engine queue first; the crop boxes, the annotation lists they refresh and the
// display box then change on the GUI thread, and only then is the scroll view shown.
void TPDFView::loadUnlockedDocument()
{
    if (!m_displayCrop) {
        documentDidLoaded();
        return;
    }
    m_load = Load::Cropping;
    QProgressBar* indicator = progressIndicator();
    indicator->show();
    indicator->raise();
    const uint64_t binding = m_binding;
    const auto pages = m_document->pages();
    std::weak_ptr<bool> alive = m_alive;
    CTaskQueueManager::sharedManager()->submitAsyncTask([this, alive, binding, pages] {
        for (const auto& page : pages)
            if (page && page->page())
                page->page()->ParseContent();
        orlo::MainQueue::async([this, alive, binding] {
            if (alive.expired() || binding != m_binding || m_load != Load::Cropping)
                return;
            if (m_progressIndicator) {
                m_progressIndicator->hide();
                m_progressIndicator->deleteLater();
                m_progressIndicator = nullptr;
            }
            if (m_displayCrop) {
                m_displayCrop = false;
                setDisplayCrop(true);
            }
            documentDidLoaded();
        });
    });
}

void TPDFView::documentDidLoaded()
{
    TPDFScrollView* scroll = pdfScrollView();
    if (!scroll)
        return;
    m_load = Load::Loaded;
    scroll->setGeometry(rect());
    scroll->show();
    layoutDocumentView();
    if (auto delegate = m_delegate.lock())
        delegate->PDFViewDocumentDidLoaded(this);
}

bool TPDFView::unlockDocumentViewWithPassWord(const QString& password)
{
    if (!m_document || !m_document->unlockWithPassword(password))
        return false;
    removeUnlockView();
    // The document's unlock notification follows; the binding state makes this the one load.
    if (m_load == Load::Locked)
        loadUnlockedDocument();
    return true;
}

void TPDFView::pdfDocumentDidUnlock(const void* object)
{
    if (!m_document || object != m_document.get() || m_load != Load::Locked)
        return;
    removeUnlockView();
    loadUnlockedDocument();
}

void TPDFView::pdfDocumentPageBoundsSizesDidChange(const void* object)
{
    // Laid out from the size of the page shown first: the pages of other sizes take theirs.
    if (!m_document || object != m_document.get() || m_laidOutArrangement < 0 || m_document->isLocked()
        || m_displayBox != kTPDFDisplayBoxPageBounds)
        return;
    if (m_pageSizes != m_document->pageBoundsSizes())
        layoutDocumentView();
}

void TPDFView::layoutDocumentView()
{
    if (!m_document || m_document->isLocked())
        return;
    // Cells are made anew: open in-place editors write back and close first.
    commitEditAnnotationFreeText(nullptr);
    commitEditFormText();
    TPDFScrollView* scroll = pdfScrollView();
    dropCachesForDocument();
    m_document->clearCachePath();
    const TPDFEdgeInsets margins = pageBreakMargins();
    scroll->setIsContinuous(m_displayDirection == 0);
    scroll->setIsDoubleForLine(m_displayTwoUp);
    scroll->setIsSingleForFirstLine(m_displaysAsBook);
    scroll->setLineSpacing((margins.top + margins.bottom) / 2);
    scroll->setInteritemSpacing((margins.left + margins.right) / 2);
    scroll->setPdfContentInsets(margins);
    // Slot sizes of the page bounds, read with the document when it was opened in the background.
    m_pageSizes.clear();
    if (m_displayBox == kTPDFDisplayBoxPageBounds && m_document->document()) {
        std::optional<std::vector<QSizeF>> prepared = m_document->takePreparedPageBoundsSizes();
        m_pageSizes = prepared ? std::move(*prepared) : m_document->pageBoundsSizes();
    }
    // The point in view is kept while the pages stand as they stood. Arranged otherwise (two up,
    // as a book, page by page) the same point lies on another page, far off in a long document:
    // the current page stays in view instead.
    const int arrangement = (m_displayTwoUp ? 1 : 0) | (m_displayTwoUp && m_displaysAsBook ? 2 : 0)
                            | (m_displayDirection == 0 ? 4 : 0) | int(m_viewRotation / 90) << 3;
    const bool rearranged = m_laidOutArrangement >= 0 && arrangement != m_laidOutArrangement;
    m_laidOutArrangement = arrangement;
    const QPointF origin = scroll->documentVisibleRect().topLeft();
    scroll->reloadDataAtIndex(m_currentPageIndex);
    if (!m_isPageContinuous && !rearranged)
        scroll->scrollPoint(origin);
    // The layouts of a binding until its first render have fresh page data (a tab lays a new
    // document out several times while it opens): refreshing it would drop the page objects
    // just made, and with them every page and annotation the tab already holds, and draw the
    // visible pages a second time.
    if (m_laidOutBinding != m_binding)
        m_freshBinding = m_binding;
    m_laidOutBinding = m_binding;
    const bool reset = m_freshBinding != m_binding;
    const uint64_t binding = m_binding;
    QTimer::singleShot(300, this, [this, reset, binding] {
        if (binding == m_freshBinding)
            m_freshBinding = 0;
        updateRender(reset);
    });
}

void TPDFView::setDisplayCrop(bool value)
{
    if (m_isEditing || value == m_displayCrop)
        return;
    if (value) {
        if (m_document)
            for (const auto& page : m_document->pages())
                if (page)
                    page->cropBounds();
        m_displayBox = kTPDFDisplayBoxContentCrop;
    } else {
        m_displayBox = kTPDFDisplayBoxMediaBox;
    }
    m_displayCrop = value;
}

void TPDFView::setDisplayBox(TPDFDisplayBox box)
{
    if (box == m_displayBox)
        return;
    m_displayBox = box;
    postAsync(TPDFViewDisplayBoxChangedNotification);
}

void TPDFView::setViewRotation(int64_t degrees)
{
    const int64_t quarters = ((int64_t(std::llround(double(degrees % 360) / 90.0)) % 4) + 4) % 4;
    if (quarters * 90 == m_viewRotation)
        return;
    m_viewRotation = quarters * 90;
    layoutDocumentView();
}

QRectF TPDFView::pageRectInCell(const std::shared_ptr<TPDFPage>& page, const QRectF& rect, const QRectF& cell) const
{
    if (!page)
        return rect;
    const int64_t turned = (page->rotation() + m_viewRotation) % 360;
    return TPDFPage::boxInRectTransform(page->displayRect(m_displayBox), turned, cell).mapRect(rect);
}

void TPDFView::setDisplayTwoUp(bool value)
{
    if (value == m_displayTwoUp)
        return;
    m_displayTwoUp = value;
    postAsync(TPDFViewDisplayModeChangedNotification);
}

void TPDFView::setDisplaysAsBook(bool value)
{
    if (value == m_displaysAsBook)
        return;
    m_displaysAsBook = value;
    postAsync(TPDFViewDisplayModeChangedNotification);
}

void TPDFView::setDisplayDirection(int64_t direction)
{
    if (direction == m_displayDirection)
        return;
    m_displayDirection = direction;
    postAsync(TPDFViewDisplayModeChangedNotification);
}

void TPDFView::setPageBreakMargins(const TPDFEdgeInsets& margins)
{
    m_pageBreakMargins = margins;
    layoutDocumentView();
}

void TPDFView::setBackgroundColor(const QColor& color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
    if (m_scrollView)
        m_scrollView->setBackgroundColor(color);
}

// --- scale and zoom ---

bool TPDFView::autoScales() const { return m_scrollView && m_document && !m_document->isLocked() && m_scrollView->autoScales(); }

void TPDFView::setAutoScales(bool value)
{
    if (TPDFScrollView* scroll = pdfScrollView())
        scroll->setAutoScales(value);
}

double TPDFView::scaleFactor() const
{
    return (m_scrollView && m_document && !m_document->isLocked()) ? m_scrollView->magnification() : 0;
}

double TPDFView::minimumScaleFactor() const
{
    return (m_scrollView && m_document && !m_document->isLocked()) ? m_scrollView->minMagnification() : 0;
}

double TPDFView::maximumScaleFactor() const
{
    return (m_scrollView && m_document && !m_document->isLocked()) ? m_scrollView->maxMagnification() : 0;
}

bool TPDFView::canZoomIn() const { return scaleFactor() > 0 && scaleFactor() < maximumScaleFactor(); }
bool TPDFView::canZoomOut() const { return scaleFactor() > 0 && scaleFactor() > minimumScaleFactor(); }

void TPDFView::setScaleFactor(double factor, bool)
{
    TPDFScrollView* scroll = pdfScrollView();
    setScaleState(1);
    if (!scroll)
        return;
    scroll->setMagnification(std::min(factor, maximumScaleFactor()));
    scroll->setAutoScales(false);
    setNeedsDisplayAnnotationViewForVisiblePages();
    updateRenderVisibleRect();
    updateScaleEndTimer();
}

namespace {
double zoomStep(double s, bool in)
{
    if (s <= 3)
        return in ? 1.25 : 0.8;
    if (s <= 10)
        return in ? 1.4 : 0.7;
    return in ? 10 : 0.1;
}
// Two decimals, as the zoom menu shows them.
double roundedFactor(double value) { return double(QString::asprintf("%.2f", value).toFloat()); }
}  // namespace

void TPDFView::zoomIn()
{
    if (!canZoomIn()) {
        QApplication::beep();
        return;
    }
    const double s = scaleFactor();
    setScaleFactor(s * zoomStep(s, true));
    if (scaleFactor() > 100)
        setScaleFactor(100);
    setScaleFactor(roundedFactor(scaleFactor()), true);
}

void TPDFView::zoomOut()
{
    if (!canZoomOut()) {
        QApplication::beep();
        return;
    }
    const double s = scaleFactor();
    setScaleFactor(s * zoomStep(s, false));
    if (scaleFactor() < 0.1)
        setScaleFactor(0.1);
    setScaleFactor(roundedFactor(scaleFactor()), true);
}

void TPDFView::setScaleState(int64_t state)
{
    m_scaleState = state;
    CMetalShared::metalShared().setScaleState(state);
    if (state != 2)
        CMetalShared::metalShared().setHandleType(2);
}

void TPDFView::setScrollState(int64_t state)
{
    m_scrollState = state;
    CMetalShared::metalShared().setScrollState(state);
}

void TPDFView::updateScaleEndTimer()
{
    std::weak_ptr<bool> alive = m_alive;
    m_scaleEndTimer = std::make_unique<orlo::DelayedTask>(200, [this, alive] {
        if (!alive.expired())
            scaleEnd();
    });
}

void TPDFView::scaleEnd()
{
    setScaleState(2);
    updateRenderVisibleRect();
    QTimer::singleShot(50, this, [] { CMetalShared::metalShared().setHandleType(0); });
}

// --- redraw requests ---

template <class F>
void TPDFView::forVisiblePageViews(F f)
{
    if (!m_scrollView)
        return;
    for (TPDFScrollViewCell* cell : m_scrollView->visibleCells())
        f(cell, qobject_cast<TPDFPageView*>(cell), qobject_cast<TPDFEditPageView*>(cell));
}

bool TPDFView::isDrawingPageContent()
{
    bool drawing = false;
    forVisiblePageViews([&drawing](TPDFScrollViewCell*, TPDFPageView* page, TPDFEditPageView*) {
        drawing = drawing || (page && page->isDrawingContent());
    });
    return drawing;
}

void TPDFView::releaseDrawnTiles()
{
    forVisiblePageViews([](TPDFScrollViewCell*, TPDFPageView* page, TPDFEditPageView*) {
        if (page)
            page->releaseTiles();
    });
    if (m_document)
        CTileImageCache::sharedCache().removeImagesForDocument(m_document->documentPath(), m_cacheToken);
}

void TPDFView::drawReleasedTiles()
{
    forVisiblePageViews([](TPDFScrollViewCell*, TPDFPageView* page, TPDFEditPageView*) {
        if (page)
            page->drawTilesAgain();
    });
}

size_t TPDFView::drawnTileCount()
{
    size_t count = 0;
    forVisiblePageViews([&count](TPDFScrollViewCell*, TPDFPageView* page, TPDFEditPageView*) {
        if (page)
            count += page->tileCount();
    });
    if (m_document)
        count += CTileImageCache::sharedCache().countForDocument(m_document->documentPath(), m_cacheToken);
    return count;
}

void TPDFView::setNeedsDisplayForVisiblePages()
{
    forVisiblePageViews([](TPDFScrollViewCell*, TPDFPageView* page, TPDFEditPageView* edit) {
        if (page) {
            page->setNeedsDisplayPageLayer();
            page->setNeedsDisplayAnnotationLayer();
        } else if (edit) {
            edit->setNeedsDisplayPageLayer();
            edit->setNeedsDisplayTextLayer();
            if (edit->pageTextView())
                edit->pageTextView()->setNeedsDisplayPage();
        }
    });
}

void TPDFView::setNeedsDisplayPageViewForVisiblePages()
{
    forVisiblePageViews([this](TPDFScrollViewCell*, TPDFPageView* page, TPDFEditPageView* edit) {
        if (page) {
            if (m_document) {
                CTileImageCache::sharedCache().removeImagesForDocument(m_document->documentPath(), m_cacheToken);
                page->setPage(m_document->pageAtIndex(uint64_t(page->pageIndex())));
                page->setPdfPage(m_pdfDocument ? m_pdfDocument->pageAtIndex(page->pageIndex()) : nullptr);
            }
            page->setNeedsDisplayPageLayer();
        } else if (edit) {
            edit->setNeedsDisplayPageLayer();
        }
    });
}

void TPDFView::setNeedsDisplayAnnotationViewForVisiblePages()
{
    const double scale = scaleFactor();
    forVisiblePageViews([scale](TPDFScrollViewCell*, TPDFPageView* page, TPDFEditPageView* edit) {
        if (page) {
            page->setNeedsDisplayAnnotationLayer();
        } else if (edit) {
            edit->setContentScaleFactor(scale);
            edit->setNeedsDisplayPageLayer();
        }
    });
}

void TPDFView::updateHighLightAnnotationView()
{
    const double scale = scaleFactor();
    forVisiblePageViews([scale](TPDFScrollViewCell*, TPDFPageView* page, TPDFEditPageView* edit) {
        if (page) {
            page->updateHighlightAnnotationLayer();
        } else if (edit) {
            edit->setPageLayerContentsScale(scale);
            edit->updateHighlightAnnotationLayer();
        }
    });
}

void TPDFView::setNeedsDisplayForPage(const std::shared_ptr<TPDFPage>& target)
{
    if (!target)
        return;
    forVisiblePageViews([&](TPDFScrollViewCell*, TPDFPageView* page, TPDFEditPageView* edit) {
        if (page && page->page() == target) {
            page->setNeedsDisplayPageLayer();
            page->setNeedsDisplayAnnotationLayer();
        } else if (edit && edit->page() == target) {
            edit->setNeedsDisplayPageLayer();
            edit->setNeedsDisplayTextLayer();
            if (edit->pageTextView())
                edit->pageTextView()->setNeedsDisplayPage();
        }
    });
}

void TPDFView::setNeedsDisplayPageViewForPage(const std::shared_ptr<TPDFPage>& target)
{
    if (!target)
        return;
    forVisiblePageViews([&](TPDFScrollViewCell*, TPDFPageView* page, TPDFEditPageView* edit) {
        if (page && page->page() == target)
            page->setNeedsDisplayPageLayer();
        else if (edit && edit->page() == target)
            edit->setNeedsDisplayPageLayer();
    });
}

void TPDFView::setNeedsDisplayAnnotationViewForPage(const std::shared_ptr<TPDFPage>& target)
{
    if (!target)
        return;
    forVisiblePageViews([&](TPDFScrollViewCell*, TPDFPageView* page, TPDFEditPageView*) {
        if (page && page->page() == target)
            page->setNeedsDisplayAnnotationLayer();
    });
}

void TPDFView::setNeedsDisplayAnnotationViewForPage(const std::shared_ptr<TPDFPage>& target,
                                                    const std::shared_ptr<TPDFAnnotation>& annotation)
{
    if (!target)
        return;
    const QRectF rect = annotation ? annotation->bounds() : QRectF(QPointF(0, 0), target->size());
    forVisiblePageViews([&](TPDFScrollViewCell*, TPDFPageView* page, TPDFEditPageView*) {
        if (page && page->page() == target)
            page->setNeedsDisplayAnnotationLayerInRect(rect);
    });
}

void TPDFView::updateHighLightAnnotationViewForPage(const std::shared_ptr<TPDFPage>& target)
{
    if (!target)
        return;
    forVisiblePageViews([&](TPDFScrollViewCell*, TPDFPageView* page, TPDFEditPageView*) {
        if (page && page->page() == target)
            page->updateHighlightAnnotationLayer();
    });
}

void TPDFView::setNeedsDisplayDrawPage(const std::shared_ptr<TPDFPage>& target)
{
    if (!target)
        return;
    forVisiblePageViews([&](TPDFScrollViewCell*, TPDFPageView* page, TPDFEditPageView* edit) {
        if (page && page->page() == target)
            page->setNeedsDisplayDrawPageLayer();
        else if (edit && edit->page() == target)
            edit->setNeedsDisplayPageLayer();
    });
}

void TPDFView::updateRender(bool reset)
{
    if (reset && m_document) {
        // The page and annotation objects are made anew: an editor opened since the layout
        // writes back to its annotation first, or what was typed would go to an object that no
        // longer has its engine annotation.
        commitEditAnnotationFreeText(nullptr);
        commitEditFormText();
        // A redraw is not an edit: the document's change flag stays as it was.
        const bool modified = m_document->isNewModified();
        m_document->refreshPageData();
        m_document->setIsNewModified(modified);
    }
    forVisiblePageViews([&](TPDFScrollViewCell*, TPDFPageView* page, TPDFEditPageView*) {
        if (!page)
            return;
        if (reset && m_document)
            page->setPage(m_document->pageAtIndex(uint64_t(page->pageIndex())));
        page->renderNeedReset(reset);
    });
}

void TPDFView::updateRenderVisibleRect()
{
    forVisiblePageViews([](TPDFScrollViewCell*, TPDFPageView* page, TPDFEditPageView*) {
        if (page)
            page->updateVisibleRect();
    });
}

void TPDFView::updateRenderItemVisibleCell(bool reset)
{
    if (!m_scrollView)
        return;
    for (TPDFScrollViewCell* cell : m_scrollView->itemVisibleCells())
        if (auto* page = qobject_cast<TPDFPageView*>(cell))
            page->renderNeedReset(reset);
}

void TPDFView::editNeedsDisplayPageLayer()
{
    if (!m_isEditing)
        return;
    forVisiblePageViews([](TPDFScrollViewCell*, TPDFPageView*, TPDFEditPageView* edit) {
        if (edit)
            edit->setNeedsDisplayPageTileLayer();
    });
}

bool TPDFView::isFinshedDisplay()
{
    bool finished = true;
    forVisiblePageViews([&](TPDFScrollViewCell*, TPDFPageView* page, TPDFEditPageView* edit) {
        if (!finished)
            return;
        if (m_isEditing && edit)
            finished = edit->isLayerFinshedDisplay();
        else if (!m_isEditing && page)
            finished = page->isLayerFinshedDisplay();
    });
    return finished;
}

void TPDFView::clearScrollCache()
{
    if (m_scrollView)
        m_scrollView->clear();
}

void TPDFView::drawAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, QPainter* context)
{
    if (!annotation)
        return;
    annotation->setIsDrawInThumbnailContext(false);
    annotation->drawWithBox(m_displayBox, context);
}

// --- navigation and display utilities ---

std::shared_ptr<TPDFPage> TPDFView::currentPage() const
{
    return m_document ? m_document->pageAtIndex(uint64_t(m_currentPageIndex)) : nullptr;
}

std::vector<std::shared_ptr<TPDFPage>> TPDFView::visiblePages()
{
    std::vector<std::shared_ptr<TPDFPage>> pages;
    forVisiblePageViews([&](TPDFScrollViewCell*, TPDFPageView* page, TPDFEditPageView*) {
        if (page && page->page())
            pages.push_back(page->page());
    });
    return pages;
}

void TPDFView::setDisplayViewMode(int64_t mode)
{
    m_isPageContinuous = false;
    switch (mode) {
    case 1:
        if (m_displayDirection == 1)
            m_isPageContinuous = true;
        setDisplayTwoUp(false);
        setDisplayDirection(0);
        break;
    case 2:
        setDisplayTwoUp(true);
        setDisplaysAsBook(false);
        setDisplayDirection(1);
        break;
    case 3:
        if (m_displayDirection == 1)
            m_isPageContinuous = true;
        setDisplayTwoUp(true);
        setDisplaysAsBook(false);
        setDisplayDirection(0);
        break;
    default:
        setDisplayTwoUp(false);
        setDisplayDirection(1);
        break;
    }
}

bool TPDFView::canGoToNextPage() const
{
    if (!m_document || m_document->isLocked())
        return false;
    const int64_t c = m_currentPageIndex, n = int64_t(m_document->pageCount());
    int64_t s = 1;
    if (m_displayTwoUp)
        s = m_displaysAsBook ? (c % 2 == 1 ? 2 : 1) : (c % 2 == 0 ? 2 : 1);
    return c + s < n;
}

bool TPDFView::canGoToPreviousPage() const
{
    if (!m_document || m_document->isLocked())
        return false;
    return (m_displayTwoUp && !m_displaysAsBook) ? m_currentPageIndex > 1 : m_currentPageIndex > 0;
}

bool TPDFView::canGoToLastPage() const
{
    if (!m_document || m_document->isLocked())
        return false;
    const int64_t c = m_currentPageIndex, n = int64_t(m_document->pageCount());
    int64_t f = 0;
    if (m_displayTwoUp)
        f = m_displaysAsBook ? (c % 2 == 1 ? 1 : 0) : (c % 2 == 0 ? 1 : 0);
    return c + f < n - 1;
}

QList<QVariantMap>& TPDFView::historyPageIndexs()
{
    if (!m_history) {
        m_history = QList<QVariantMap>{QVariantMap{{QStringLiteral("Page"), qlonglong(m_currentPageIndex)}}};
        m_minHistoryIndex = 1;
    }
    return *m_history;
}

bool TPDFView::canGoBack()
{
    if (!m_document || m_document->isLocked())
        return false;
    return m_minHistoryIndex > 1;
}

bool TPDFView::canGoForward()
{
    if (!m_document || m_document->isLocked())
        return false;
    const int64_t entries = historyPageIndexs().size();  // creates the history and its position first
    return m_minHistoryIndex < entries;
}

void TPDFView::recordMove(int64_t target)
{
    historyPageIndexs().append(QVariantMap{{QStringLiteral("Page"), qlonglong(target)}});
    m_minHistoryIndex = historyPageIndexs().size();
    goToPageIndex(target, true);
    postAsync(TPDFViewChangedHistoryNotification);
}

void TPDFView::goToNextPage()
{
    if (!canGoToNextPage())
        return;
    const int64_t c = m_currentPageIndex, n = int64_t(m_document->pageCount());
    const int64_t target = (m_displayTwoUp && c + 2 < n) ? c + 2 : c + 1;
    if (target >= n)
        return;
    recordMove(target);
}

void TPDFView::goToPreviousPage()
{
    if (!canGoToPreviousPage())
        return;
    const int64_t c = m_currentPageIndex;
    recordMove((m_displayTwoUp && c >= 2) ? c - 2 : c - 1);
}

void TPDFView::goToFirstPage()
{
    if (canGoToFirstPage())
        recordMove(0);
}

void TPDFView::goToLastPage()
{
    if (canGoToLastPage())
        recordMove(int64_t(m_document->pageCount()) - 1);
}

void TPDFView::goBack()
{
    if (!canGoBack())
        return;
    --m_minHistoryIndex;
    goToPageIndex(historyPageIndexs().at(m_minHistoryIndex - 1).value(QStringLiteral("Page")).toLongLong(), true);
    postAsync(TPDFViewChangedHistoryNotification);
}

void TPDFView::goForward()
{
    if (!canGoForward())
        return;
    ++m_minHistoryIndex;
    goToPageIndex(historyPageIndexs().at(m_minHistoryIndex - 1).value(QStringLiteral("Page")).toLongLong(), true);
    postAsync(TPDFViewChangedHistoryNotification);
}

void TPDFView::goToPageIndex(int64_t index, bool animated)
{
    if (!m_document || index < 0 || index >= int64_t(m_document->pageCount()))
        return;
    setScrollState(2);
    if (TPDFScrollView* scroll = pdfScrollView())
        scroll->scrollIndexToVisible(index, animated);
    // The cells of the new place bring their annotations up; an animated move waits for the
    // scroll to settle.
    auto refresh = [this, index] {
        if (!m_document)
            return;
        updateHighLightAnnotationViewForPage(m_document->pageAtIndex(uint64_t(index)));
        setNeedsDisplayAnnotationViewForVisiblePages();
    };
    if (!animated) {
        refresh();
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    QTimer::singleShot(300, this, [alive, refresh] {
        if (!alive.expired())
            refresh();
    });
}

void TPDFView::goToPage(const std::shared_ptr<TPDFPage>& page)
{
    if (!m_document || !page)
        return;
    const uint64_t index = m_document->indexForPage(page);
    if (index < m_document->pageCount() && int64_t(index) != m_currentPageIndex)
        goToPageIndex(int64_t(index), true);
}

void TPDFView::goToTargetPoint(const QPointF& point, const std::shared_ptr<TPDFPage>& page, int64_t position)
{
    TPDFScrollView* scroll = pdfScrollView();
    if (!page || !scroll || !m_document)
        return;
    const uint64_t index = m_document->indexForPage(page);
    if (index >= m_document->pageCount())
        return;
    const QRectF cell = scroll->rectForCellAtIndex(int64_t(index));
    QPointF target = cell.topLeft();
    if (!point.isNull())
        target = pageRectInCell(page, QRectF(point, QSizeF(0.1, 0.1)), cell).topLeft();
    if (!scroll->isContinuous())
        scroll->scrollIndexToVisible(int64_t(index), false);
    // The document view is flipped: y grows downward, so a target shown lower in the window
    // needs a smaller origin. Position 1 puts it at the top, 2 just above the bottom edge (one
    // point of room, so that whole-point clamping keeps it inside), any other in the middle.
    const double height = scroll->documentVisibleRect().height();
    double y = target.y();
    if (position == 2)
        y = target.y() + 1 - height;
    else if (position != 1)
        y = target.y() - height / 2;
    scroll->scrollPoint(QPointF(std::max(0.0, target.x()), std::max(0.0, y)));
}

// --- scroll-view data source and delegate ---

int64_t TPDFView::numberOfItemsInPDFScrollView(TPDFScrollView*)
{
    return m_document ? int64_t(m_document->pageCount()) : 0;
}

QSizeF TPDFView::pdfScrollViewSizeForItemAtIndex(TPDFScrollView*, int64_t index)
{
    const auto pageSize = [&]() -> QSizeF {
        if (m_displayBox == kTPDFDisplayBoxPageBounds && index >= 0 && size_t(index) < m_pageSizes.size())
            return m_pageSizes[size_t(index)];
        const auto page = m_document ? m_document->pageAtIndex(uint64_t(index)) : nullptr;
        if (!page)
            return {};
        if (m_displayBox == kTPDFDisplayBoxPageBounds)
            return page->size();
        if (m_displayBox == kTPDFDisplayBoxContentCrop)
            return page->cropSize();
        QSizeF size = page->boundsForBox(m_displayBox).size();
        if (page->rotation() == 90 || page->rotation() == 270)
            size.transpose();
        return size;
    };
    // The view's own turn stands the slots of the pages on their sides too.
    QSizeF size = pageSize();
    if (m_viewRotation == 90 || m_viewRotation == 270)
        size.transpose();
    return size;
}

TPDFScrollViewCell* TPDFView::pdfScrollViewCellForItemAtIndex(TPDFScrollView* scroll, int64_t index, const QRectF& frame)
{
    if (!m_document)
        return nullptr;
    if (m_isEditing) {
        auto* edit = qobject_cast<TPDFEditPageView*>(scroll->dequeueReusableCellWithIdentifier(QStringLiteral("edit")));
        if (!edit)
            edit = makeEditPageView();
        if (!edit)
            return nullptr;
        edit->setFrame(frame);
        edit->setPdfView(this);
        edit->setPage(m_document->pageAtIndex(uint64_t(index)));
        edit->setPageLayerContentsScale(scaleFactor());
        return edit;
    }
    auto* cell = qobject_cast<TPDFPageView*>(scroll->dequeueReusableCellWithIdentifier(QStringLiteral("page")));
    if (!cell)
        cell = new TPDFPageView(QStringLiteral("page"), scroll->documentView());
    cell->setPdfView(this);
    cell->setFrame(frame);
    // The platform page first: the cell's first tiles then go to the platform's renderer and
    // leave the engine queue free for the GUI thread's own calls.
    cell->setPdfPage(m_pdfDocument ? m_pdfDocument->pageAtIndex(index) : nullptr);
    // What the cell needs of a page it shows for the first time, in one call to the engine
    // queue: each call from the GUI thread waits for that thread to be scheduled.
    std::shared_ptr<TPDFPage> page;
    int64_t pageIndex = 0;
    QRectF displayRect;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        page = m_document->pageAtIndex(uint64_t(index));
        if (page && page != cell->page()) {
            pageIndex = int64_t(page->pageIndexInteger());
            displayRect = page->displayRect(m_displayBox);
        }
    });
    cell->setPage(page, pageIndex, displayRect);
    cell->setLoadingDelegate(this);
    // Pointer moves over the page reach the view, which sets the cursor for what lies there.
    cell->setMouseTracking(true);
    return cell;
}

void TPDFView::scheduleEditRedraw()
{
    std::weak_ptr<bool> alive = m_alive;
    m_editRedraw = std::make_unique<orlo::DelayedTask>(300, [this, alive] {
        if (!alive.expired())
            editNeedsDisplayPageLayer();
    });
}

void TPDFView::pdfScrollViewScrollDidBegin(TPDFScrollView*) { setScrollState(0); }

void TPDFView::pdfScrollViewScrollDidScrolling(TPDFScrollView*)
{
    setScrollState(1);
    updateRenderVisibleRect();
}

void TPDFView::pdfScrollViewScrollDidEnd(TPDFScrollView*)
{
    setScrollState(2);
    QTimer::singleShot(50, this, [this] { updateRenderVisibleRect(); });
}

void TPDFView::pdfScrollViewWillStartLiveMagnify(TPDFScrollView*) { setScaleState(0); }

void TPDFView::pdfScrollViewLiveMagnifying(TPDFScrollView*)
{
    setScaleState(1);
    if (auto delegate = m_delegate.lock())
        delegate->PDFViewScaleDidChanged(this);
    updateRenderVisibleRect();
}

void TPDFView::pdfScrollViewDidEndLiveMagnify(TPDFScrollView*)
{
    scheduleEditRedraw();
    if (auto delegate = m_delegate.lock())
        delegate->PDFViewScaleDidChanged(this);
    updateScaleEndTimer();
    // A magnification with the wheel or a pinch lands here without passing through the scale's
    // setter: the ones showing the scale (the zoom field) hear of it as of any other.
    postAsync(TPDFViewScaleChangedNotification);
}

void TPDFView::pdfScrollViewMagnificationDidChanged(TPDFScrollView*)
{
    scheduleEditRedraw();
    if (auto delegate = m_delegate.lock())
        delegate->PDFViewScaleDidChanged(this);
    updateRenderVisibleRect();
    postAsync(TPDFViewScaleChangedNotification);
}

void TPDFView::pdfScrollViewVisibleCellsDidChanged(TPDFScrollView* scroll)
{
    dropReusedHighlightBox();
    if (m_currentPageIndex == scroll->indexForVisibleCell())
        return;
    commitEditAnnotationFreeText(nullptr);
    dismissAVPlayerView();
    if (isEditFormText())
        commitEditFormText();
    m_currentPageIndex = scroll->indexForVisibleCell();
    if (auto delegate = m_delegate.lock())
        delegate->PDFViewCurrentPageDidChanged(this);
    // The highlight box stays only while it marks something on the new current page.
    if (TPDFViewHighlightedSelectionView* box = m_highlightedSelectionView; box && box->parentWidget()) {
        const auto selection = box->highlightedSelection();
        const auto page = selection ? selection->page() : nullptr;
        if (!page || !m_document || int64_t(m_document->indexForPage(page)) != m_currentPageIndex)
            box->hide();
    }
    postAsync(TPDFViewPageChangedNotification);
}

// --- rendering progress ---

void TPDFView::PDFViewPageAnnotationLayerDidBeginRendering(TPDFPageView*)
{
    if (auto delegate = m_delegate.lock())
        delegate->PDFViewPageAnnotationDidBeginRendering(this);
    postAsync(TPDFViewPageAnnotationDidBeginRenderingNotification);
}

void TPDFView::PDFViewPageAnnotationLayerDidEndRendering(TPDFPageView*)
{
    if (auto delegate = m_delegate.lock())
        delegate->PDFViewPageAnnotationDidEndRendering(this);
    postAsync(TPDFViewPageAnnotationDidEndRenderingNotification);
}

void TPDFView::PDFViewPageContentLayerDidBeginRendering(TPDFPageView*)
{
    if (auto delegate = m_delegate.lock())
        delegate->PDFViewPageContentDidBeginRendering(this);
    postAsync(TPDFViewPageContentDidBeginRenderingNotification);
}

void TPDFView::startPreviewsOnceScreenDrawn()
{
    if (m_bindingDepth > 0 || m_heldPreviews.empty() || isDrawingPageContent())
        return;
    for (const auto& start : std::exchange(m_heldPreviews, {}))
        start();
}

void TPDFView::handBackPagedMemoryOnceRested()
{
    // Rested: no page drawn for this long. Enough pages: a handful drawn around the one read
    // parse little, and the file's objects are read again when those pages are drawn anew.
    constexpr int kRestedMs = 1000;
    constexpr int64_t kPagesBeforeHandBack = 8;
    ++m_pagesDrawnSinceHandBack;
    const uint64_t generation = ++m_handBackGeneration;
    QTimer::singleShot(kRestedMs, this, [this, generation] {
        if (generation != m_handBackGeneration || m_pagesDrawnSinceHandBack < kPagesBeforeHandBack)
            return;
        m_pagesDrawnSinceHandBack = 0;
        // The pages shown are drawn and their tiles kept; what the store keeps beyond what a
        // drawing of them anew would load (at a new zoom or scroll) is what the pages read before
        // loaded. A picture is decoded at up to twice the size it is shown at each way, and the
        // fonts of the pages shown fit beside that.
        constexpr int64_t kLoadedPerShownPixel = 4 * 4;
        const qreal ratio = devicePixelRatioF();
        const int64_t kept = int64_t(width() * ratio) * int64_t(height() * ratio) * kLoadedPerShownPixel;
        // Off the GUI thread: the release waits for a drawing of the file under way, and the trim
        // walks the allocator's arenas under their locks.
        QThreadPool::globalInstance()->start([document = m_pdfDocument, kept]() mutable {
            if (document)
                document->releaseParsedObjects();
            orlo::PDFDocument::trimLoadedResources(kept);
            orlo::handBackFreedHeap();
            // Let go of on the main queue, where the view holds it.
            orlo::MainQueue::async([document = std::move(document)] {});
        });
    });
}

void TPDFView::PDFViewPageContentLayerDidEndRendering(TPDFPageView*)
{
    m_drewPageContent = true;
    startPreviewsOnceScreenDrawn();
    handBackPagedMemoryOnceRested();
    if (m_document && !m_pdfDocument && m_pdfDocumentOpening != m_binding) {
        // Read on a worker: a copy of a long file takes its page tree to open.
        m_pdfDocumentOpening = m_binding;
        const QPointer<TPDFView> self(this);
        const uint64_t binding = m_binding;
        m_document->openPdfDocumentInBackground([self, binding](std::shared_ptr<orlo::PDFDocument> opened) {
            if (!self || self->m_binding != binding || self->m_pdfDocument || !opened)
                return;
            self->m_pdfDocument = std::move(opened);
            self->forVisiblePageViews([view = self.data()](TPDFScrollViewCell*, TPDFPageView* page, TPDFEditPageView*) {
                if (page && !page->pdfPage() && view->m_pdfDocument)
                    page->setPdfPage(view->m_pdfDocument->pageAtIndex(page->pageIndex()));
            });
        });
    }
    if (auto delegate = m_delegate.lock())
        delegate->PDFViewPageContentDidEndRendering(this);
    postAsync(TPDFViewPageContentDidEndRenderingNotification);
}

void TPDFView::PDFViewEditPageContentLayerDidBeginRendering(TPDFScrollViewCell*)
{
    if (auto delegate = m_delegate.lock())
        delegate->PDFViewEditingPageContentDidBeginRendering(this);
    postAsync(TPDFViewEditingPageContentDidBeginRenderingNotification);
}

void TPDFView::PDFViewEditPageContentLayerDidEndRendering(TPDFScrollViewCell*)
{
    if (auto delegate = m_delegate.lock())
        delegate->PDFViewEditingPageContentDidEndRendering(this);
    postAsync(TPDFViewEditingPageContentDidEndRenderingNotification);
}

void TPDFView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_scrollView)
        m_scrollView->setGeometry(rect());
    if (m_unlockViewController)
        m_unlockViewController->setGeometry(rect());
    if (m_progressIndicator)
        m_progressIndicator->move((width() - 100) / 2, (height() - 100) / 2);
}
