/*
 * Runs a small window that shows one region of a PDF page, from opening it out of saved values to
 * flying it away when it is minimised. Set-up goes in timed stages: setPdfDocument loads the
 * window, configures the view and sizes it, goToRect follows a moment later to scroll and register
 * the observers, and the delegate is told last. From then on page changes, scrolling and
 * annotation notifications feed the title, the visible text, the delegate and the redraws.
 * `hasWindow` records whether the snapshot should be on screen, and showing, hiding and the end of
 * an animation all depend on it. Closing detaches the delegate, the observers and the document, so
 * delayed steps check for these before they act.
 */
#include "pdfview/ZQSnapshotWindowController.h"

#include "annotations/TPDFAnnotation.h"
#include "widgets/ZQWindowFrameAutosave.h"
#include "widgets/ZQWindowFrames.h"
#include "document/TPDFDocument.h"
#include "shell/ZQPDFChangeNotification.h"
#include "page/TPDFPage.h"
#include "pdfview/ZQSnapshotPDFView.h"
#include "platform/SettingsStore.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "text/TPDFSelection.h"
#include "view/TPDFScrollView.h"
#include "widgets/ZQAnimatedBorderlessWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cmath>

namespace {

void after(double seconds, QObject* context, std::function<void()> step)
{
    // The timer belongs to `context`: if that object is destroyed first, the step never runs.
    // Seconds are rounded to whole milliseconds, so 0.1 gives 100.
    QTimer::singleShot(int(std::lround(seconds * 1000)), context, std::move(step));
}

// How long the platform takes to resize a window by this much: a fifth of a second for every
// 150 points the larger side changes.
double resizeTime(const QRectF& from, const QRectF& to)
{
    // A move counts as much as a resize, because the origin's shift is compared too. A window that
    // keeps its size but travels 600 points takes 0.2 * 600 / 150 = 0.8 s; a change of 150 points
    // or less takes the minimum of 0.2 s.
    const double change = std::max({std::abs(to.width() - from.width()), std::abs(to.height() - from.height()),
                                    std::abs(to.x() - from.x()), std::abs(to.y() - from.y())});
    return std::max(0.2, 0.2 * change / 150.0);
}

}  // namespace

// --- ZQSnapshotWindow ---

ZQSnapshotWindow::ZQSnapshotWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Qt leaves this window out when it decides whether the last window has closed, so an open
    // snapshot does not keep the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("ZQSnapshotWindow"));
}

void ZQSnapshotWindow::miniaturize()
{
    if (controller)
        controller->miniaturize();
}

std::optional<QImage> ZQSnapshotWindow::windowImage()
{
    // Visibility and position are noted before anything changes, as a hidden window has to be
    // shown for a moment to be drawn and must end up where it was.
    const bool shown = isVisible();
    const QPoint place = pos();
    if (!shown) {
        // Without this attribute the brief showing would take the keyboard focus from the window
        // the user is working in.
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        move(-16000, -16000);
        show();
        lower();
    }
    const QImage image = grab().toImage();
    if (!shown) {
        // Hidden before it is moved back, so the window does not flash at its real place.
        hide();
        move(place);
    }
    if (image.isNull())
        return std::nullopt;
    return image;
}

void ZQSnapshotWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The title bar's minimise button: the controller flies the snapshot away instead.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) && controller) {
        // Clearing the flag causes another state change event, but that one no longer has the
        // minimised bit and so does not come back into this branch.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        // Left to the next turn of the event loop, so the window is not hidden while its state
        // change is still being handled.
        QTimer::singleShot(0, this, [this] { miniaturize(); });
    }
}

void ZQSnapshotWindow::closeEvent(QCloseEvent* event)
{
    // The controller goes first: its delegate then still finds the window open and the document in
    // the view.
    if (controller)
        controller->windowWillClose();
    QWidget::closeEvent(event);
}

// --- ZQSnapshotWindowController ---

ZQSnapshotWindowController::ZQSnapshotWindowController(QObject* parent) : ZQNBaseWindowController(parent)
{
    // The `hasWindow` test keeps a minimised snapshot hidden when the program becomes active
    // again. isWindowLoaded is asked before snapshotWindow(), so a mere change of application
    // state does not build a window.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // A window kept on top hides while the program is in the background.
        if (!isWindowLoaded() || !isOnTop() || !hasWindow)
            return;
        if (state == Qt::ApplicationActive)
            snapshotWindow()->show();
        else
            snapshotWindow()->hide();
    });
}

ZQSnapshotWindowController::~ZQSnapshotWindowController()
{
    // The observers go first, so no notification reaches the controller while its windows are
    // being deleted. Deleting the flying window also ends its animation, which is its child, and
    // deleting the snapshot window takes the page view with it.
    m_observers.clear();
    if (m_animationWindow)
        delete m_animationWindow.data();
    if (isWindowLoaded())
        delete window();
}

QWidget* ZQSnapshotWindowController::loadWindow()
{
    auto* snapshot = new ZQSnapshotWindow;
    // This back pointer lets the window pass its minimise and close events on. The view is a child
    // of the window, so `m_pdfView` is a guarded pointer and not an owner.
    snapshot->controller = this;
    auto* layout = new QVBoxLayout(snapshot);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pdfView = new ZQSnapshotPDFView(snapshot);
    layout->addWidget(m_pdfView, 1);
    return snapshot;
}

void ZQSnapshotWindowController::windowDidLoad()
{
    ZQNBaseWindowController::windowDidLoad();
    updateWindowLevel();
    // Loading counts as being on screen by default; setPdfDocument with a saved setup replaces
    // this value afterwards.
    hasWindow = true;
}

ZQSnapshotPDFView* ZQSnapshotWindowController::pdfView()
{
    // Called for its effect: `m_pdfView` is null until the window has been loaded.
    window();
    return m_pdfView;
}

ZQSnapshotWindow* ZQSnapshotWindowController::snapshotWindow() { return static_cast<ZQSnapshotWindow*>(window()); }

ZQSnapshotWindowController::Setup ZQSnapshotWindowController::readSetup(const std::optional<QVariantMap>& setup)
{
    Setup read;
    if (!setup)
        return read;
    // The stored type must itself be numeric. A string such as "3" is not converted but treated as
    // missing, so the field keeps its default.
    const auto number = [&](const QString& key) -> std::optional<QVariant> {
        const QVariant value = setup->value(key);
        const int type = value.metaType().id();
        const bool numeric = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
            || type == QMetaType::ULongLong || type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Bool;
        return numeric ? std::optional<QVariant>(value) : std::nullopt;
    };
    const auto rect = [&](const QString& key) -> std::optional<QRectF> {
        const QVariant value = setup->value(key);
        if (value.metaType().id() != QMetaType::QString)
            return std::nullopt;
        return ZQWindowFrames::rectFromString(value.toString());
    };
    // Negative page indexes become 0, the first page.
    if (const auto page = number(PAGE_KEY))
        read.page = std::max<int64_t>(0, page->toLongLong());
    read.rect = rect(RECT_KEY).value_or(QRectF());
    if (const auto scale = number(SCALEFACTOR_KEY))
        read.scaleFactor = scale->toDouble();
    if (const auto fits = number(AUTOFITS_KEY))
        read.autoFits = fits->toBool();
    if (const auto shown = number(HASWINDOW_KEY))
        read.hasWindow = shown->toBool();
    // An empty frame is dropped, because it would shrink the window to nothing; the size worked
    // out from the region then stays.
    if (const auto frame = rect(WINDOWFRAME_KEY); frame && !frame->isEmpty())
        read.windowFrame = frame;
    return read;
}

void ZQSnapshotWindowController::setPdfDocument(const std::shared_ptr<TPDFDocument>& document,
                                                const std::optional<QVariantMap>& setup)
{
    const Setup read = readSetup(setup);
    setPdfDocument(document, read.page, read.rect, read.scaleFactor, read.autoFits);
    // Must follow the call above, which may load the window and thereby set `hasWindow` to true.
    // It still comes in time for goToRect, which runs from a timer and reads the flag to decide
    // whether to show the window.
    hasWindow = read.hasWindow;
    // Applied last, so a saved frame wins over the size computed from the region.
    if (read.windowFrame)
        window()->setGeometry(read.windowFrame->toAlignedRect());
}

void ZQSnapshotWindowController::setPdfDocument(const std::shared_ptr<TPDFDocument>& document, int64_t pageNumber,
                                                const QRectF& rect, double scaleFactor, bool autoFits)
{
    // Comes first because loading the window is what creates `m_pdfView`, used on the next line
    // without a check.
    QWidget* snapshot = window();
    ZQSnapshotPDFView* view = m_pdfView;
    view->setDocument(document);
    // A scale of 0, the default of a setup, leaves the view's own scale alone.
    if (scaleFactor > 0)
        view->setScaleFactor(scaleFactor);
    view->setAutoScales(false);
    view->setDisplaysPageBreaks(false);
    view->setDisplayBox(kTPDFDisplayBoxCropBox);
    if (const QString colour = orlo::SettingsStore::standard().stringForKey(QStringLiteral("SKBackgroundColor"));
        QColor::isValidColorName(colour))
        view->setBackgroundColor(QColor::fromString(colour));
    ZQWindowFrameAutosave::setFrameAutosaveName(*snapshot, kFrameName);

    // The scale pop-up along the bottom, the page view above it.
    QComboBox* popUp = view->scalePopUpButton();
    // The pop-up moves into the window's layout once; when another document is set later it is
    // already there and is not added again.
    if (popUp->parentWidget() != snapshot) {
        popUp->setParent(snapshot);
        static_cast<QVBoxLayout*>(snapshot->layout())->addWidget(popUp, 0, Qt::AlignLeft);
    }
    QPalette palette = snapshot->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0.97f, 0.97f, 0.97f));
    snapshot->setPalette(palette);
    snapshot->setAutoFillBackground(true);

    // The window fits the region at the view's scale, keeping its left and top edges.
    const double scale = view->scaleFactor() > 0 ? view->scaleFactor() : 1.0;
    // Rounded up so no part of a pixel at the edge is lost, with room for the pop-up below. A
    // region of 200.4 by 100 at scale 1.5 gives 300.6, so 301 wide, and 150 plus the pop-up's
    // height.
    const QSize content(std::max(1, int(std::ceil(rect.width() * scale))),
                        std::max(1, int(std::ceil(rect.height() * scale))) + popUp->height());
    if (!rect.isEmpty())
        snapshot->resize(content);

    // The page is chosen now because goToRect scrolls within whatever page is current.
    view->goToPageIndex(pageNumber, false);
    if (autoFits)
        view->setAutoFits(true);
    const QPointer<ZQSnapshotWindowController> weak(this);
    // The delay lets the caller finish first: the overload taking a setup still has to store
    // `hasWindow` and the frame.
    after(SMALL_DELAY, this, [weak, rect] {
        if (weak)
            weak->goToRect(rect);
    });
}

void ZQSnapshotWindowController::goToRect(const QRectF& rect)
{
    ZQSnapshotPDFView* view = pdfView();
    // The window may have been closed during the delay, which takes the document out of the view.
    if (!view || !view->document())
        return;
    // Shown first: the view lays its pages out only once it is on screen.
    if (hasWindow) {
        window()->show();
        // Delivers the waiting layout events now, so the scroll below works with the view's final
        // size.
        QCoreApplication::sendPostedEvents();
    }
    if (const std::shared_ptr<TPDFPage> page = view->currentPage())
        view->scrollToRect(rect, page, false);
    // Asked for again after the scroll, since the call in setPdfDocument came before the region
    // was in view.
    if (view->autoFits())
        view->setAutoFits(true);
    updateString();
    view->setFocus();
    pageChangeStep();

    orlo::NotificationCenter& center = orlo::NotificationCenter::defaultCenter();
    const QPointer<ZQSnapshotWindowController> weak(this);
    // Dropping the old tokens keeps a second set-up from handling the same notification twice.
    m_observers.clear();
    m_observers.push_back(center.addObserver(TPDFViewPageChangedNotification, static_cast<TPDFView*>(view), [weak](const orlo::Notification&) {
        if (weak)
            weak->handlePageChangedNotification();
    }));
    // Unlocking is handled like a page change, so the label, the title and the delegate are
    // brought up to date.
    m_observers.push_back(center.addObserver(TPDFDocumentDidUnlockNotification, view->document().get(), [weak](const orlo::Notification&) {
        if (weak)
            weak->handlePageChangedNotification();
    }));
    m_observers.push_back(center.addObserver(SKSnapshotViewChangedNotification, this, [weak](const orlo::Notification&) {
        if (weak)
            weak->handleViewChangedNotification();
    }));
    // Registered without a particular sender, so annotations of other documents arrive too; the
    // handler has to filter by document and visible page.
    for (const QString& name : {TPDFListView::kDidAddAnnotationNotification, TPDFListView::kDidRemoveAnnotationNotification})
        m_observers.push_back(center.addObserver(name, nullptr, [weak](const orlo::Notification& n) {
            if (weak)
                weak->handleDidAddRemoveAnnotationNotification(n.userInfo);
        }));
    // These are Qt connections and not tokens, so clearing `m_observers` does not remove them. The
    // flag keeps a later goToRect from connecting the same bars again.
    if (TPDFScrollView* scroll = view->documentView(); scroll && !m_watchesScrolling) {
        m_watchesScrolling = true;
        for (QScrollBar* bar : {scroll->horizontalScrollBar(), scroll->verticalScrollBar()})
            connect(bar, &QScrollBar::valueChanged, this, [this] { handlePDFViewFrameChangedNotification(); });
    }

    // A second delay of 0.1 s, so the delegate hears of the finished set-up about 0.2 s after
    // setPdfDocument at the earliest.
    after(SMALL_DELAY, this, [weak] {
        if (weak)
            weak->notifiyDidFinishSetup();
    });
}

void ZQSnapshotWindowController::notifiyDidFinishSetup()
{
    if (delegate)
        delegate->snapshotControllerDidFinishSetup(this);
}

QString ZQSnapshotWindowController::windowTitleForDocumentDisplayName(const QString& name) const
{
    QString page = appLocalizedString(QStringLiteral("Page %@"));
    page.replace(QStringLiteral("%@"), pageLabel);
    // All three values are filled in at once, so a file name that contains "%2" is not mistaken
    // for a placeholder. "a.pdf" with page label 3 gives "a.pdf — Page 3" when the text is not
    // translated.
    return QStringLiteral("%1 %2 %3").arg(name, QChar(EM_DASH_CHARACTER), page);
}

void ZQSnapshotWindowController::pageChangeStep()
{
    ZQSnapshotPDFView* view = pdfView();
    const std::shared_ptr<TPDFPage> page = view ? view->currentPage() : nullptr;
    if (!page || !view->document())
        return;
    // Indexes start at 0, labels at 1. The label has to be set before the title below, which reads
    // it.
    pageLabel = QString::number(view->document()->indexForPage(page) + 1);
    const std::optional<QString> url = view->document()->documentURL();
    const QString name = url ? QFileInfo(*url).fileName() : appLocalizedString(QStringLiteral("Untitled"));
    window()->setWindowTitle(windowTitleForDocumentDisplayName(name));
    viewChangedStep();
}

void ZQSnapshotWindowController::viewChangedStep()
{
    if (!delegate || !delegate->answersDidChange())
        return;
    // The delegate is called at once for every change and once more when the notification arrives.
    // Five scroll steps in one turn of the event loop make five calls here, one notification and a
    // sixth call, by which time the text has been read again.
    delegate->snapshotControllerDidChange(this);
    // Posted once the program is idle, many changes in a row giving one notification.
    if (m_changePosted)
        return;
    m_changePosted = true;
    const QPointer<ZQSnapshotWindowController> weak(this);
    QTimer::singleShot(0, this, [weak] {
        if (!weak)
            return;
        // Cleared before posting, so a change made by an observer of the notification can schedule
        // the next one.
        weak->m_changePosted = false;
        orlo::NotificationCenter::defaultCenter().post(SKSnapshotViewChangedNotification, weak.data());
    });
}

void ZQSnapshotWindowController::handlePageChangedNotification() { pageChangeStep(); }

void ZQSnapshotWindowController::handlePDFViewFrameChangedNotification() { viewChangedStep(); }

void ZQSnapshotWindowController::handleViewChangedNotification()
{
    // The text is refreshed before the delegate is told, so it finds the current `string`.
    updateString();
    if (delegate && delegate->answersDidChange())
        delegate->snapshotControllerDidChange(this);
}

void ZQSnapshotWindowController::handleDidAddRemoveAnnotationNotification(const QVariantMap& userInfo)
{
    const auto annotation = userInfo.value(QStringLiteral("annotation")).value<std::shared_ptr<TPDFAnnotation>>();
    const auto page = userInfo.value(QStringLiteral("page")).value<std::shared_ptr<TPDFPage>>();
    // Missing entries convert to null pointers and end here. `m_pdfView` is used directly because
    // pdfView() could load a window just to answer a notification.
    if (!annotation || !page || !m_pdfView || page->document() != m_pdfView->document() || !isPageVisible(page))
        return;
    redisplayAnnotationRect(annotation->bounds(), page);
}

bool ZQSnapshotWindowController::isPageVisible(const std::shared_ptr<TPDFPage>& page)
{
    ZQSnapshotPDFView* view = pdfView();
    // A page without a document is refused explicitly; otherwise it would match a view whose
    // document has been taken out, null being equal to null.
    if (!page || !page->document() || page->document() != view->document())
        return false;
    const std::vector<std::shared_ptr<TPDFPage>> shown = view->visiblePages();
    return std::find(shown.begin(), shown.end(), page) != shown.end();
}

void ZQSnapshotWindowController::redisplayAnnotationRect(const QRectF& rect, const std::shared_ptr<TPDFPage>& page)
{
    ZQSnapshotPDFView* view = pdfView();
    QRectF area = view->convertRectFromPage(rect, page);
    // One point of the page at the current zoom, added on every side for what is drawn just
    // outside the bounds: at scale 2 the area grows by 2 on each side. It is then rounded outwards
    // to whole pixels.
    const double grow = view->scaleFactor();
    area.adjust(-grow, -grow, grow, grow);
    const QRectF whole(QPointF(std::floor(area.left()), std::floor(area.top())),
                       QPointF(std::ceil(area.right()), std::ceil(area.bottom())));
    // The area decides only whether to redraw; the request itself covers the page's whole
    // annotation view.
    if (!whole.intersected(QRectF(view->rect())).isEmpty())
        view->setNeedsDisplayAnnotationViewForPage(page);
}

void ZQSnapshotWindowController::updateString()
{
    ZQSnapshotPDFView* view = pdfView();
    QStringList pieces;
    bool unread = false;
    for (const std::shared_ptr<TPDFPage>& page : view->visiblePages()) {
        const QRectF visible = view->convertRectToPage(QRectF(view->rect()), page);
        const std::shared_ptr<TPDFSelection> selection = page->selectionForRect(visible);
        // A null selection means the text is not available yet, whereas a selection with empty
        // text counts as read and causes no retry.
        if (!selection) {
            unread = true;
            continue;
        }
        if (const std::optional<QString> text = selection->string(); text && !text->isEmpty())
            pieces.append(*text);
    }
    string = pieces.join(QLatin1Char('\n'));
    // The kit gives no text while the view is still moving: read again once it has settled, a
    // few times at most (a region without text stays empty).
    if (!unread) {
        m_stringRetries = 0;
        return;
    }
    // Ten retries 0.2 s apart make about two seconds. The count goes back to 0 only after a pass
    // in which no visible page lacked a selection.
    if (m_stringRetries >= 10)
        return;
    ++m_stringRetries;
    const QPointer<ZQSnapshotWindowController> weak(this);
    after(SMALL_DELAY * 2, this, [weak] {
        // Closing the window takes the document out, which ends a pending round of retries.
        if (weak && weak->m_pdfView && weak->m_pdfView->document())
            weak->updateString();
    });
}

bool ZQSnapshotWindowController::isOnTop() const
{
    // Either the flag of this snapshot or the stored setting for snapshots in general is enough.
    return m_forceOnTop || orlo::SettingsStore::standard().boolForKey(kSnapshotsOnTopKey);
}

void ZQSnapshotWindowController::updateWindowLevel()
{
    QWidget* snapshot = window();
    const bool onTop = isOnTop();
    // Changing a window flag makes Qt hide the window, so nothing is touched when the level is
    // already right.
    if (bool(snapshot->windowFlags() & Qt::WindowStaysOnTopHint) == onTop)
        return;
    // Read before the flag changes, as the window counts as hidden afterwards and has to be shown
    // again.
    const bool shown = snapshot->isVisible();
    snapshot->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown)
        snapshot->show();
}

void ZQSnapshotWindowController::setForceOnTop(bool on)
{
    m_forceOnTop = on;
    // A hidden window just keeps the new value; updateWindowLevel is run again when the snapshot
    // comes back through an animation or windowDidDeminiaturize.
    if (isWindowLoaded() && window()->isVisible())
        updateWindowLevel();
}

// --- actions ---

void ZQSnapshotWindowController::doGoToNextPage() { pdfView()->goToNextPage(); }
void ZQSnapshotWindowController::doGoToPreviousPage() { pdfView()->goToPreviousPage(); }
void ZQSnapshotWindowController::doGoToFirstPage() { pdfView()->goToFirstPage(); }
void ZQSnapshotWindowController::doGoToLastPage() { pdfView()->goToLastPage(); }
void ZQSnapshotWindowController::doGoBack() { pdfView()->goBack(); }
void ZQSnapshotWindowController::doGoForward() { pdfView()->goForward(); }
void ZQSnapshotWindowController::doZoomIn() { pdfView()->zoomIn(); }
void ZQSnapshotWindowController::doZoomOut() { pdfView()->zoomOut(); }
void ZQSnapshotWindowController::doZoomToActualSize() { pdfView()->setScaleFactor(1.0); }
void ZQSnapshotWindowController::toggleAutoScale() { pdfView()->setAutoFits(!pdfView()->autoFits()); }

bool ZQSnapshotWindowController::validateMenuItem(const QString& action, bool* checked)
{
    ZQSnapshotPDFView* view = pdfView();
    // Action names end in a colon, and a name not listed here counts as enabled.
    if (action == QLatin1String("doGoToNextPage:"))
        return view->canGoToNextPage();
    if (action == QLatin1String("doGoToPreviousPage:"))
        return view->canGoToPreviousPage();
    if (action == QLatin1String("doGoToFirstPage:"))
        return view->canGoToFirstPage();
    if (action == QLatin1String("doGoToLastPage:"))
        return view->canGoToLastPage();
    if (action == QLatin1String("doGoBack:"))
        return view->canGoBack();
    if (action == QLatin1String("doGoForward:"))
        return view->canGoForward();
    if (action == QLatin1String("doZoomIn:"))
        return view->canZoomIn();
    if (action == QLatin1String("doZoomOut:"))
        return view->canZoomOut();
    // The tolerance absorbs rounding: at a scale of 1.005 the page already counts as being at
    // actual size, and the item is disabled.
    if (action == QLatin1String("doZoomToActualSize:"))
        return std::abs(view->scaleFactor() - 1.0) > 0.01;
    if (action == QLatin1String("toggleAutoScale:") && checked)
        *checked = view->autoFits();
    return true;
}

// --- minimising ---

QRectF ZQSnapshotWindowController::miniaturizedRect(const QRectF& dock, const QRectF& source, const QSizeF& windowSize,
                                                    const QSizeF& thumbnail)
{
    // Heights are divided by widths, and a zero width gives 0 instead of a division by zero.
    // Example for the steps below: a dock of 100 by 100 at the origin and a thumbnail of 320 by
    // 160 give ratios 1 and 0.5, a shadow radius of 10 and an offset of 8.
    const double dockRatio = dock.width() > 0 ? dock.height() / dock.width() : 0;
    const double thumbRatio = thumbnail.width() > 0 ? thumbnail.height() / thumbnail.width() : 0;
    double shadowRadius = std::round(std::max(thumbnail.width(), thumbnail.height()) / 32);
    double shadowOffset = std::ceil(0.75 * shadowRadius);
    QRectF target = dock;
    double scale;
    if (thumbRatio > dockRatio) {
        // A thumbnail taller in proportion than the dock fills its height and is centred across
        // it: a square one in a dock of 100 by 50 loses 25 on the left and right, leaving 50 by
        // 50.
        const double inset = 0.5 * dock.width() * (1 - dockRatio / thumbRatio);
        target.adjust(inset, 0, -inset, 0);
        scale = thumbnail.height() > 0 ? target.height() / thumbnail.height() : 0;
    } else {
        // Otherwise it fills the width and is centred vertically. In the example the inset is 25,
        // the target 100 by 50 and the scale 100 / 320 = 0.3125.
        const double inset = dockRatio > 0 ? 0.5 * dock.height() * (1 - thumbRatio / dockRatio) : 0;
        target.adjust(0, inset, 0, -inset);
        scale = thumbnail.width() > 0 ? target.width() / thumbnail.width() : 0;
    }
    // The shadow was measured in thumbnail pixels and is now brought to dock size: radius 3.125
    // and offset 2.5, so the target becomes 93.75 by 43.75 at (3.125, 25.625).
    shadowRadius *= scale;
    shadowOffset *= scale;
    target.adjust(shadowRadius, shadowRadius, -shadowRadius, -shadowRadius);
    // Up on the screen: y grows downwards here.
    target.translate(0, -shadowOffset);
    // From here the scale relates the window to the target, along the side that was fitted. If the
    // source has no extent there, the thumbnail's scale is kept.
    const double divisor = thumbRatio > dockRatio ? source.height() : source.width();
    if (divisor != 0)
        scale = (thumbRatio > dockRatio ? target.height() : target.width()) / divisor;
    // The origin is moved back so that the source, not the window's corner, lands on the target. A
    // source of 375 by 175 at (0, 20) in a window of 375 by 220 has scale 0.25, which gives 93.75
    // by 55 at (3.125, 20.625).
    return QRectF(target.x() - scale * source.x(), target.y() - scale * source.y(), scale * windowSize.width(),
                  scale * windowSize.height());
}

QRectF ZQSnapshotWindowController::miniaturizedRectForDockingRect(const QRectF& dock)
{
    QWidget* snapshot = window();
    QRectF source;
    if (TPDFScrollView* scroll = pdfView()->documentView()) {
        QWidget* clip = scroll->viewport();
        // The viewport's place inside the window, without scroll bars. If there is no scroll view
        // the source stays empty and miniaturizedRect falls back on the thumbnail's scale.
        source = QRectF(clip->mapTo(snapshot, QPoint(0, 0)), QSizeF(clip->size()));
    }
    return miniaturizedRect(dock, source, QSizeF(snapshot->frameGeometry().size()), thumbnail ? QSizeF(thumbnail->size()) : QSizeF());
}

void ZQSnapshotWindowController::miniaturize()
{
    // A second request during a flight is ignored, so the running animation is not replaced
    // halfway.
    if (animating)
        return;
    if (delegate) {
        // Without a rectangle from the delegate the window is simply hidden, with no animation.
        if (const std::optional<QRectF> dock = delegate->snapshotControllerMiniaturizedRect(this, true)) {
            const QRectF start = window()->frameGeometry();
            animateWindowFrame(start, miniaturizedRectForDockingRect(*dock));
        }
    }
    // Hidden after the animation has started, so the picture could be taken from the visible
    // window. `hasWindow` must be false before the flight ends, or the finishing step would show
    // the window again.
    window()->hide();
    hasWindow = false;
}

void ZQSnapshotWindowController::animateWindowFrame(const QRectF& from, const QRectF& to)
{
    // A picture already held is used again; a new one is taken only when `windowImage` is empty.
    if (!windowImage)
        windowImage = snapshotWindow()->windowImage();
    // There is one flying window at a time. An earlier one takes its animation with it, so that
    // animation's finishing step does not run.
    if (m_animationWindow)
        delete m_animationWindow.data();
    auto* flying = new ZQAnimatedBorderlessWindow(from.toAlignedRect());
    m_animationWindow = flying;
    flying->defaultAlphaValue = 1;
    flying->autoHideTimeInterval = 0;
    flying->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    flying->setBackgroundImage(windowImage);
    flying->orderFront();
    animating = true;

    auto* move = new QPropertyAnimation(flying, "geometry", flying);
    // A change of 750 points gives 1 s, shortened by the factor 0.6 to 600 ms; the shortest flight
    // lasts 120 ms.
    move->setDuration(int(std::lround(resizeTime(from, to) * RESIZE_TIME_FACTOR * 1000)));
    move->setStartValue(from.toAlignedRect());
    move->setEndValue(to.toAlignedRect());
    const QPointer<ZQSnapshotWindowController> weak(this);
    // The plain pointer `flying` is valid here because the animation is its child and cannot
    // outlive it.
    connect(move, &QPropertyAnimation::finished, this, [weak, flying] {
        if (!weak)
            return;
        // True when the snapshot is to be on screen after the flight. The real window is shown
        // before the flying one goes, so there is no gap between them.
        if (weak->hasWindow) {
            weak->window()->show();
            weak->updateWindowLevel();
        }
        flying->orderOut();
        weak->animating = false;
    });
    move->start();
}

// --- the window's own events ---

void ZQSnapshotWindowController::windowWillClose()
{
    // Told first, while the document is still in the view. Clearing the pointer afterwards turns
    // late timers such as notifiyDidFinishSetup into no-ops.
    if (delegate)
        delegate->snapshotControllerWillClose(this);
    delegate = nullptr;
    // Dropped before the document is taken out, so that removal is not handled as a page change.
    m_observers.clear();
    if (m_pdfView)
        m_pdfView->setDocument(nullptr);
}

void ZQSnapshotWindowController::windowDidMiniaturize()
{
    // Ends in the same state as miniaturize, but without asking the delegate or animating.
    window()->hide();
    hasWindow = false;
}

void ZQSnapshotWindowController::windowDidDeminiaturize()
{
    updateWindowLevel();
    hasWindow = true;
}

// Null before the first flight and again once the flying window has been deleted.
ZQAnimatedBorderlessWindow* ZQSnapshotWindowController::animationWindow() const { return m_animationWindow; }
