/*
 * Runs the second pane from the state kept in viewManager: reloadData reads the file path there
 * and shows either the PDF view or the empty state with its drop area. A path from the drop area
 * or the file chooser goes through openFile, which tests the document, stores the path, reloads
 * the pane and then tells the delegate. Reports of the PDF view come in through ViewDelegate and
 * refresh the page bar. viewManager is null while the constructor runs, so the pane starts empty,
 * and a stored file appears only once the manager is set and reloadData has run again.
 */
#include "pages/ZQSplitPDFViewController.h"
#include "widgets/ZQPdfFileChooser.h"

#include "document/TPDFDocument.h"
#include "navigation/ComponentEmpty.h"
#include "pdfview/TPDFListView.h"
#include "platform/DocumentController.h"
#include "platform/DocumentPrompts.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>

namespace {
const QString kEmptyText = QStringLiteral("No Recently Opened Files");
const QString kEmptySubText = QStringLiteral("Click Open File or drag-and-drop file here to open them.");
const QString kDamagedMessage =
    QStringLiteral("An error occurred while opening this document. The file is damaged and could not be repaired.");
constexpr int kToolbarBottom = 20;
}  // namespace

ZQSplitDropArea::ZQSplitDropArea(QWidget* parent) : QWidget(parent)
{
    // Without this Qt sends the widget no drag or drop events at all.
    setAcceptDrops(true);
}

// All or nothing: one remote or non-PDF URL turns down the whole drag, and so does an empty list.
bool ZQSplitDropArea::accepts(const QList<QUrl>& urls) const
{
    if (urls.isEmpty())
        return false;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            return false;
        // Only the last extension counts, in any case: "a.PDF" passes, "a.pdf.zip" does not.
        if (onlySupportPDF && QFileInfo(url.toLocalFile()).suffix().toLower() != QLatin1String("pdf"))
            return false;
    }
    return true;
}

void ZQSplitDropArea::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag that is ignored here brings no drop to this widget, so the cursor already shows
    // whether the files are taken.
    if (event->mimeData()->hasUrls() && accepts(event->mimeData()->urls()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ZQSplitDropArea::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls() || !accepts(event->mimeData()->urls()))
        return;
    event->acceptProposedAction();
    // Files are reported in the order of the drag. With openFile as the handler each file replaces
    // the one before it, so the last one that opens stays in the pane.
    for (const QUrl& url : event->mimeData()->urls())
        if (fileDropped)
            fileDropped(url.toLocalFile());
}

// The kit holds its view delegate weakly; the controller owns this one.
class ZQSplitPDFViewController::ViewDelegate : public TPDFViewDelegate {
public:
    explicit ViewDelegate(ZQSplitPDFViewController* owner) : m_owner(owner) {}
    void PDFViewScaleDidChanged(TPDFView*) override
    {
        if (m_owner)
            m_owner->PDFViewScaleDidChanged();
    }
    void PDFViewCurrentPageDidChanged(TPDFView*) override
    {
        if (m_owner)
            m_owner->PDFViewCurrentPageDidChanged();
    }
    void PDFViewDocumentDidLoaded(TPDFView*) override
    {
        if (m_owner)
            m_owner->PDFViewDocumentDidLoaded();
    }
    // Becomes null once the controller is gone, so a late report from the view does nothing.
    QPointer<ZQSplitPDFViewController> m_owner;
};

ZQSplitPDFViewController::ZQSplitPDFViewController(QWidget* parent)
    : QWidget(parent), m_viewDelegate(std::make_shared<ViewDelegate>(this))
{
    setObjectName(QStringLiteral("ZQSplitPDFViewController"));
    setAutoFillBackground(true);
    contendView = new QWidget(this);
    dragBGView = new QWidget(this);
    dragView = new ZQSplitDropArea(dragBGView);
    // Inside the drop area, so that a drop on the empty state reaches the area.
    emptyView = new ComponentEmpty(dragView);
    dragView->onlySupportPDF = true;
    dragView->fileDropped = [this](const QString& path) { openFile(path); };
    splitToolbar = new ZQPageNumberPromptView(contendView);
    splitToolbar->delegate = this;
    emptyView->setProperties(std::make_shared<ComponentEmptyProperty>(
        componentEmptyType(18), ComponentState::normal, std::nullopt, std::nullopt, std::nullopt,
        appLocalizedString(kEmptyText), appLocalizedString(kEmptySubText), 108));
    emptyView->setTarget(this, [this](ComponentEmpty*) { emptyViewAddFileClicked(); });
    m_pdfView = new TPDFListView(contendView);
    m_pdfView->setObjectName(QStringLiteral("splitPDFView"));
    m_pdfView->setDelegate(m_viewDelegate);
    // The PDF view was created after the bar under the same parent and would otherwise cover it.
    splitToolbar->raise();
    m_appearanceObserver = orlo::NotificationCenter::defaultCenter().addObserver(
        APPAppearanceChangedNotificationName, nullptr, [this](const orlo::Notification&) { applyAppearance(); });
    // Has to come after emptyView and m_pdfView are made, since it colours and relabels both.
    applyAppearance();
    reloadData();
}

// Stops a running burst timer, if there is one.
ZQSplitPDFViewController::~ZQSplitPDFViewController()
{
    if (m_cancelFinish)
        m_cancelFinish();
}

// Casts across from QObject to the delegate interface. The result is null when no delegate is set,
// when it has been destroyed, or when it does not implement the interface, so callers test it each
// time.
ZQSplitPDFViewControllerDelegate* ZQSplitPDFViewController::splitDelegate() const
{
    return dynamic_cast<ZQSplitPDFViewControllerDelegate*>(delegate.data());
}

// Looks up the texts of the empty state again as well as the colours. The record is changed in
// place and then set again to make the view take it.
void ZQSplitPDFViewController::applyAppearance()
{
    ComponentLibrary* library = ComponentLibrary::shared();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, library->getComponentColorFromKey("colorBg/layout-low"));
    setPalette(palette);
    if (std::shared_ptr<ComponentEmptyProperty> record = emptyView->properties()) {
        record->text = appLocalizedString(kEmptyText);
        record->subText = appLocalizedString(kEmptySubText);
        emptyView->setProperties(record);
    }
    if (m_pdfView)
        m_pdfView->setBackgroundColor(library->isDarkMode ? QColor(16, 24, 40) : QColor(226, 227, 229));
}

// Switches between the two states of the pane. The bar is updated last because it depends on the
// same file path.
void ZQSplitPDFViewController::reloadData()
{
    const std::optional<QString> file = viewManager ? viewManager->splitPDFFileURL() : std::nullopt;
    if (file) {
        emptyView->hide();
        dragBGView->hide();
        m_pdfView->show();
        // Every reload reads the file again, so a file changed on disk shows as it is now.
        const std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(*file);
        // The stored password is tried only on a locked document. Without one, the document goes
        // to the view still locked.
        if (document->isLocked() && viewManager->splitPDFFilePassword())
            document->unlockWithPassword(*viewManager->splitPDFFilePassword());
        m_pdfView->setDocument(document);
    } else {
        emptyView->show();
        dragBGView->show();
        m_pdfView->hide();
    }
    updateBottomBar();
}

// The bar needs three things: a manager, its bar setting switched on, and a chosen file. The view
// is handed over before the bar's reloadData, and the parts are placed afterwards because the bar
// is centred by its current width.
void ZQSplitPDFViewController::updateBottomBar()
{
    if (viewManager && viewManager->splitShowBottomBar() && viewManager->splitPDFFileURL()) {
        splitToolbar->show();
        splitToolbar->setNavigationShown(false);
        splitToolbar->pdfView = m_pdfView;
        splitToolbar->reloadData();
        placeParts();
    } else {
        splitToolbar->hide();
    }
}

// The answer may arrive after the pane is gone, hence the weak pointer. An answer without a path
// changes nothing.
void ZQSplitPDFViewController::emptyViewAddFileClicked()
{
    QPointer<ZQSplitPDFViewController> self = this;
    choosePdfFile(window(), fileChooser, [self](std::optional<QString> path) {
        if (self && path)
            self->openFile(*path);
    });
}

// Opens the file once just to test it; reloadData then opens it again for display. A locked
// document passes even if it reports an error, since it may only need a password. A refused file
// leaves the current one and its password as they are.
void ZQSplitPDFViewController::openFile(const QString& path)
{
    const std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(path);
    if (document->error() && !document->isLocked()) {
        orlo::AlertRequest alert;
        alert.style = orlo::AlertRequest::Style::Critical;
        alert.message = appLocalizedString(kDamagedMessage);
        orlo::DocumentController::shared().prompts().runAlert(nullptr, alert, [](int) {});
        return;
    }
    if (viewManager) {
        viewManager->setSplitPDFFileURL(path);
        // A password given for another file does not belong to this one.
        viewManager->setSplitPDFFilePassword(std::nullopt);
    }
    // Runs after the manager has the new path, because reloadData takes the path from there, and
    // before the delegate hears of the change.
    reloadData();
    if (ZQSplitPDFViewControllerDelegate* target = splitDelegate())
        target->splitPDFViewControllerDidUpdateFilePath(this);
}

// With synced scrolling, the first change of a burst only sets inPDFFirst; later ones are reported
// to the delegate. Changes at 0, 300 and 600 ms give one mark and two reports, and the mark is
// cleared at 1600 ms, kScaleBurstMs after the last change.
void ZQSplitPDFViewController::PDFViewScaleDidChanged()
{
    splitToolbar->reloadData();
    if (!viewManager || !viewManager->splitSyncScroll())
        return;
    if (inPDFFirst) {
        if (ZQSplitPDFViewControllerDelegate* target = splitDelegate())
            target->splitPDFViewControllerDidUpdatePDFScale(this);
    } else if (outPDFFirst) {
        // The other side leads, so this change is not passed on and starts no timer here.
        return;
    } else {
        inPDFFirst = true;
    }
    // Each change drops the timer of the one before, so the burst ends only after a full quiet
    // interval.
    if (m_cancelFinish)
        m_cancelFinish();
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, timer] {
        timer->deleteLater();
        // Cleared first, so that nothing later tries to cancel a timer that has already fired.
        m_cancelFinish = nullptr;
        pdfUpdatedFinish();
    });
    timer->start(kScaleBurstMs);
    // The timer deletes itself after firing, so the cancel function holds it weakly.
    QPointer<QTimer> guard = timer;
    m_cancelFinish = [guard] {
        if (guard) {
            guard->stop();
            guard->deleteLater();
        }
    };
}

// Ends the burst for both sides; the next zoom change may choose a new leader.
void ZQSplitPDFViewController::pdfUpdatedFinish()
{
    inPDFFirst = false;
    outPDFFirst = false;
}

void ZQSplitPDFViewController::PDFViewCurrentPageDidChanged()
{
    splitToolbar->reloadData();
}

void ZQSplitPDFViewController::PDFViewDocumentDidLoaded()
{
    splitToolbar->reloadData();
}

// A scale set through the bar is reported directly, whatever the sync setting or the burst flags
// say.
void ZQSplitPDFViewController::pageNumberPromptDidUpdateScaleFinish(ZQPageNumberPromptView*)
{
    if (ZQSplitPDFViewControllerDelegate* target = splitDelegate())
        target->splitPDFViewControllerDidUpdatePDFScale(this);
}

void ZQSplitPDFViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeParts();
}

// Child positions are relative to their parents, so each container is sized before the part that
// fills it.
void ZQSplitPDFViewController::placeParts()
{
    const QRect bounds = rect();
    contendView->setGeometry(bounds);
    m_pdfView->setGeometry(contendView->rect());
    dragBGView->setGeometry(bounds);
    dragView->setGeometry(dragBGView->rect());
    emptyView->setGeometry(dragView->rect());
    const int width = splitToolbar->width();
    // Centred, with its lower edge 20 pixels above the pane's: a 200 × 32 bar in an 800 × 600 pane
    // goes to (300, 548).
    splitToolbar->move((bounds.width() - width) / 2, bounds.height() - kToolbarBottom - splitToolbar->height());
}
