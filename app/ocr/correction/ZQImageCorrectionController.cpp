/*
 * Runs a mode laid over a document tab in which the four corners of a scanned page are found,
 * adjusted and used to replace the page by a corrected one. The mode works on its own copy of the
 * tab's document, which feeds the preview, the thumbnails and the page control; page indexes must
 * mean the same page in both documents. Choosing a page starts the corner detection, whose model
 * is kept in m_datas under the page index and enables Apply. Applying runs through a debounce, a
 * question about signatures and a background operation, and then exchanges the page in the tab and
 * in the copy. Undo steps in the tab come back through tabPagesExchanged, which renews the copy.
 * Callbacks that may arrive late hold a QPointer, since the controller can be gone by then.
 */
#include "ocr/correction/ZQImageCorrectionController.h"

#include "ocr/correction/ZQImageCorrectionPDFView.h"
#include "ocr/correction/ZQImageCorrectionPanels.h"
#include "ocr/jobs/ZQOCRManager.h"
#include "ocr/jobs/ZQPageRestoreUndo.h"

#include "annotations/widgets/SignatureWidgetTools.h"
#include "platform/DocumentPrompts.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQSignatureRewritePrompt.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQAppearance.h"
#include "tools/ZQTools.h"

#include "components/controls/ComponentButton.h"
#include "components/controls/ComponentButtonProperty.h"
#include "components/feedback/ComponentMessage.h"
#include "components/feedback/ComponentProgressWindowController.h"
#include "components/inputs/ComponentProgressProperty.h"
#include "components/navigation/ComponentPagination.h"
#include "components/theme/ComponentLibrary.h"
#include "kit/document/TPDFDocument.h"
#include "kit/page/TPDFPage.h"
#include "pdfview/TPDFListViewDelegate.h"
#include "view/TPDFScrollView.h"
#include "platform/UndoManager.h"
#include "platform/MainQueue.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int64_t kAreaSelectionMode = 13;
// The pause between the document's loading and the first corner detection.
constexpr int kFirstLoadDelayMs = 300;
// Further calls of applyAction within this time are merged into one correction.
constexpr double kApplyDebounceSeconds = 0.3;
constexpr int kBottomBarSpace = 76;
// Raw values for componentMessageTypeFromRaw; showMessage falls back to the plain text type for a
// value that it does not know.
constexpr int kMessageSuccess = 1;
constexpr int kMessageText = 4;

using ZQImageCorrectionUI::tokenColour;
}  // namespace

// --- preview ---

ZQImageCorrectionEditDocumentController::ZQImageCorrectionEditDocumentController(QWidget* parent)
    : ZQEditDocumentController(new ZQImageCorrectionPDFView, parent)
{
}

// The cast holds because the constructor hands the base class a ZQImageCorrectionPDFView.
ZQImageCorrectionPDFView* ZQImageCorrectionEditDocumentController::correctionView() const
{
    return static_cast<ZQImageCorrectionPDFView*>(pdfView());
}

// Scales the view so that the whole page fits inside the margins. A page of 600 by 800 turned by
// 90 degrees counts as 800 by 600; with 980 by 680 of room the factors are 1.225 and 1.133, and
// the smaller one is used.
void ZQImageCorrectionEditDocumentController::fitWholePage(int64_t index)
{
    TPDFListView* view = pdfView();
    const auto document = view->document();
    // The sign is tested before the cast, because a negative index would turn into a huge unsigned
    // one.
    const auto page = document && index >= 0 && uint64_t(index) < document->pageCount() ? document->pageAtIndex(uint64_t(index))
                                                                                        : nullptr;
    if (!page)
        return;
    // Remembered before the size checks, so that a page that cannot be fitted yet is tried again
    // at the next resize.
    m_fittedPage = index;
    QSizeF size = page->boundsForBox(view->displayBox()).size();
    // The remainder is -90 for a rotation of -90, hence the absolute value.
    if (std::abs(page->rotation() % 180) == 90)
        size.transpose();
    const TPDFEdgeInsets margins = view->pageBreakMargins();
    // The viewport leaves out the scroll bars, so it is the better measure when there is a
    // document view.
    const QSize room = view->documentView() ? view->documentView()->viewport()->size() : view->size();
    const double across = room.width() - margins.left - margins.right;
    const double down = room.height() - margins.top - margins.bottom;
    // A view not laid out yet can have no room left after the margins; the scale would then be
    // zero or negative.
    if (size.width() <= 0 || size.height() <= 0 || across <= 0 || down <= 0)
        return;
    // Scale, layout, then position: where the page lies depends on the two steps before.
    view->setScaleFactor(std::min(across / size.width(), down / size.height()));
    view->layoutDocumentView();
    view->goToPageIndex(index, false);
}

void ZQImageCorrectionEditDocumentController::resizeEvent(QResizeEvent* event)
{
    // The base class goes first, so that the page is fitted to the new size and not to the old
    // one.
    ZQEditDocumentController::resizeEvent(event);
    if (pdfView()->document() && m_fittedPage >= 0)
        fitWholePage(m_fittedPage);
}

// The preview's owner: its loading, page changes and drags reach the controller; no menu.
class ZQImageCorrectionController::ViewOwner : public TPDFViewDelegate, public TPDFListViewDelegate {
public:
    explicit ViewOwner(ZQImageCorrectionController* owner) : m_owner(owner) {}
    void PDFViewDocumentDidLoaded(TPDFView*) override
    {
        if (m_owner)
            m_owner->documentDidLoad();
    }
    void PDFViewCurrentPageDidChanged(TPDFView*) override
    {
        if (m_owner)
            m_owner->currentPageChanged();
    }
    // The button is refreshed in a later turn of the main queue, after the view has finished
    // handling the end of the drag. The pointer is copied, since this object may be gone by then
    // as well.
    void PDFListViewDidSelectionEnd(TPDFListView*) override
    {
        QPointer<ZQImageCorrectionController> owner = m_owner;
        orlo::MainQueue::async([owner] {
            if (owner)
                owner->updateApplyButton();
        });
    }
    bool PDFListViewIsSupportSelecton(QMouseEvent*, int64_t) override { return true; }
    bool PDFListViewIsSupportSelectActiveAnnotations(TPDFListView*) override { return false; }
    bool PDFListViewMenuForEvent(TPDFListView*, QMouseEvent*, QMenu*, bool) override { return true; }

private:
    // This object is shared and may outlast the controller; the pointer then becomes null and the
    // calls do nothing.
    QPointer<ZQImageCorrectionController> m_owner;
};

// --- controller ---

ZQImageCorrectionController::ZQImageCorrectionController(QObject* parent)
    : ZQNBaseViewController(parent)
    , m_debounceManager(std::make_unique<DebounceManager>())
    , m_viewOwner(std::make_shared<ViewOwner>(this))
{
    // Created without a parent. The controller owns it until viewDidLoad puts it into a layout;
    // from then on the view does.
    m_documentPreview = new ZQImageCorrectionEditDocumentController;
    // The default way to mark the window as edited, used by replacePage when no undo step could be
    // registered.
    recordChange = [this] {
        if (isViewLoaded())
            ZQTools::setDocumentEditedStateWithWindow(view()->window());
    };
    // Presenters answer with the position of the button, counted from 0. The alert tool counts
    // from kFirstButton, so that is subtracted here.
    alertPresenter = [](const QString& message, const QStringList& buttons, std::function<void(int)> answer) {
        ZQAlertTool::runModel(ZQAlertTool::Warning, message, QString(), buttons,
                              [answer](int code) { answer(code - ZQAlertTool::kFirstButton); });
    };
}

ZQImageCorrectionController::~ZQImageCorrectionController()
{
    *m_alive = false;
    // The sheet is attached to the tab's window and would otherwise stay there without its
    // controller.
    if (m_progressWindow)
        m_progressWindow->endSheet();
    // Once the view is loaded the preview is its child and is deleted with it; deleting it here as
    // well would free it twice.
    if (!isViewLoaded())
        delete m_documentPreview;
}

ZQImageCorrectionPDFView* ZQImageCorrectionController::previewView() const
{
    return m_documentPreview->correctionView();
}

// Created on first use with the controller as its parent.
ZQImageCorrectionLeftController* ZQImageCorrectionController::leftC()
{
    if (!m_leftC)
        m_leftC = new ZQImageCorrectionLeftController(this);
    return m_leftC;
}

// Created without a parent; the layout in viewDidLoad adopts it.
ZQImageCorrectionBottomBar* ZQImageCorrectionController::bottomBar()
{
    if (!m_bottomBar)
        m_bottomBar = new ZQImageCorrectionBottomBar;
    return m_bottomBar;
}

// Builds the empty frame: a fixed left column, a centre that takes the remaining width, and a
// right column. The contents are added by viewDidLoad.
QWidget* ZQImageCorrectionController::loadView()
{
    auto* view = new QWidget;
    // The style sheet set in updateUIThemeColor selects the view by this name, so that the
    // background is not inherited by its children.
    view->setObjectName(QStringLiteral("ZQImageCorrectionController"));
    view->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_leftView = new QWidget(view);
    m_leftView->setFixedWidth(265);
    m_centerView = new QWidget(view);
    m_propertyInfoView = new QWidget(view);
    row->addWidget(m_leftView);
    row->addWidget(m_centerView, 1);
    row->addWidget(m_propertyInfoView);
    auto* centre = new QVBoxLayout(m_centerView);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(0);
    m_preInfoView = new QWidget(m_centerView);
    m_bottomBarBox = new QWidget(m_centerView);
    m_bottomBarBox->setFixedHeight(kBottomBarSpace);
    centre->addWidget(m_preInfoView, 1);
    centre->addWidget(m_bottomBarBox);
    return view;
}

// Fills the frame from loadView and connects the parts to this controller. It needs no document
// yet; reloadDocument supplies that later.
void ZQImageCorrectionController::viewDidLoad()
{
    ZQNBaseViewController::viewDidLoad();
    previewView()->isAuto = false;
    m_propertyInfoView->hide();

    auto* preview = new QVBoxLayout(m_preInfoView);
    preview->setContentsMargins(0, 0, 0, 0);
    preview->addWidget(m_documentPreview);
    previewView()->setDelegate(m_viewOwner);
    previewView()->setPdfListViewDelegate(m_viewOwner);
    m_documentPreview->paginationBGView()->hide();

    auto* left = new QVBoxLayout(m_leftView);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(leftC()->view());
    leftC()->thumnailC()->thumbnailBaseViewDelegate = this;

    ZQImageCorrectionBottomBar* bar = bottomBar();
    // The theme may lack this value or hold another type for it, in which case a radius of 6 is
    // used.
    const auto radius = ComponentLibrary::shared()->getComponentValueFromKey(QStringLiteral("radius/s"));
    const double corner = radius && radius->isDouble() ? radius->toDouble() : 6;
    // The three values are passed to a single arg() call, so text inside one of them is not taken
    // for another placeholder.
    bar->setStyleSheet(QStringLiteral("#ZQImageCorrectionBottomBar { border-radius: %1px; border: 1px solid %2; background: %3; }")
                           .arg(QString::number(corner), tokenColour("colorBorder/3-default"), tokenColour("colorBg/popup")));
    auto* box = new QHBoxLayout(m_bottomBarBox);
    box->setContentsMargins(0, 8, 0, 0);
    box->addWidget(bar, 0, Qt::AlignHCenter | Qt::AlignTop);
    bar->setFixedSize(ZQImageCorrectionBottomBar::kSize);
    bar->paginatation()->delegate = this;
    bar->cancelButton()->setTarget(this, [this](ComponentButton*) { cancelAction(); });
    bar->applyButton()->setTarget(this, [this](ComponentButton*) { applyAction(); });

    // The overlay is in no layout; showLoading gives it its size and place each time it is shown.
    m_loading = new QWidget(m_centerView);
    m_loading->setAttribute(Qt::WA_StyledBackground);
    m_loading->hide();
    updateUILanguage();
    updateUIThemeColor();
    // Loading the view comes before handing over the document, so the overlay stays up until
    // documentDidLoad hides it.
    if (!m_documentDidLoaded)
        showLoading(true);
}

// Enters the mode: copies the tab's document, hides the tab's view and covers the content box.
// When it returns false, the tab is still visible and its undo steps are untouched.
bool ZQImageCorrectionController::showInTab(TPDFListView* tabView, QWidget* contentBox, std::function<void()> leave)
{
    if (!tabView || !contentBox)
        return false;
    listView = tabView;
    // Read before the copy is opened, because reloadDocument and selectInitialPage take the
    // starting page from it.
    selectPageIndex = tabView->currentPageIndex();
    if (!openFromTabDocument())
        return false;
    // The undo history starts empty in this mode, so a page exchange is not stacked on earlier
    // edits.
    tabView->undoManager().removeAllActions();
    tabView->hide();
    m_contentBox = contentBox;
    // Qt hides a widget when its parent changes, which is why show() follows further down.
    view()->setParent(contentBox);
    view()->setGeometry(contentBox->rect());
    // The view is not in a layout of the content box, so it follows the size of the box through
    // eventFilter.
    contentBox->installEventFilter(this);
    view()->show();
    // cancelAction calls this; taking the view out again is left to the owner through
    // removeFromTab.
    cancelBlock = std::move(leave);
    selectInitialPage();
    return true;
}

// Undoes what showInTab did to the widgets. Each part is checked first, so it may be called when
// the mode was never shown.
void ZQImageCorrectionController::removeFromTab()
{
    if (m_contentBox)
        m_contentBox->removeEventFilter(this);
    if (isViewLoaded()) {
        view()->hide();
        // Without a parent the view is no longer deleted together with the content box.
        view()->setParent(nullptr);
    }
    if (listView)
        listView->show();
}

bool ZQImageCorrectionController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_contentBox && event->type() == QEvent::Resize && isViewLoaded())
        view()->setGeometry(m_contentBox->rect());
    // The event is passed on in each case, so the content box still handles its own resizing.
    return ZQNBaseViewController::eventFilter(watched, event);
}

// Makes the copy from the tab's present state, unsaved edits included. pdfDocument is set only
// after the checks have passed, so a failure keeps the earlier one.
bool ZQImageCorrectionController::openFromTabDocument()
{
    const std::shared_ptr<TPDFDocument> tab = listView ? listView->document() : nullptr;
    const std::optional<QByteArray> written = tab ? tab->dataRepresentation() : std::nullopt;
    if (!written)
        return false;
    auto document = TPDFDocument::createWithData(*written);
    // The written bytes of an encrypted document are still encrypted, so the copy has to be
    // unlocked with the password the tab was opened with.
    if (document->isLocked()) {
        const std::optional<QString> password = tab->password();
        if (!password || password->isEmpty() || !document->unlockWithPassword(*password))
            return false;
    }
    // Page indexes are used for both documents alike, so differing page counts would lead to the
    // wrong page being replaced.
    if (document->pageCount() != tab->pageCount())
        return false;
    pdfDocument = document;
    reloadDocument();
    return true;
}

// Hands the copy to the thumbnails, the preview and the page control, which have to show the same
// document.
void ZQImageCorrectionController::reloadDocument()
{
    if (!pdfDocument)
        return;
    // Called for its side effect: it loads the view, and viewDidLoad then creates the parts used
    // below.
    view();
    ZQImageCorrectionThumnailController* thumbnails = leftC()->thumnailC();
    thumbnails->tpdfView = previewView();
    thumbnails->setChangeDocument(pdfDocument);
    thumbnails->fitCells();
    m_documentPreview->pdfDocument = pdfDocument;
    m_documentPreview->pdfViewCurrentIndex = selectPageIndex;
    m_documentPreview->refreshPreview();
    previewView()->setToolMode(kAreaSelectionMode);
    ComponentPagination* pages = bottomBar()->paginatation();
    pages->properties()->totalCount = int64_t(pdfDocument->pageCount());
    pages->reloadData();
    resetSelectionRect();
    updateUIThemeColor();
    // The preview's view tells of its document's loading; a document shown before that hook
    // was in place is taken as loaded once the preview has set it.
    QPointer<ZQImageCorrectionController> alive = this;
    QTimer::singleShot(0, this, [alive] {
        if (alive && !alive->m_documentDidLoaded && alive->previewView()->document() == alive->pdfDocument)
            alive->documentDidLoad();
    });
}

// While no area is set, the box of the first page is taken. Later calls keep that area and just
// apply it again.
void ZQImageCorrectionController::resetSelectionRect()
{
    if (m_selectionRect.isNull() && pdfDocument)
        if (const auto first = pdfDocument->pageAtIndex(0))
            m_selectionRect = first->boundsForBox(previewView()->displayBox());
    previewView()->setAreaSelection(m_selectionRect, TPDFListView::kNotFound);
    previewView()->setNeedsDisplayForVisiblePages();
}

// Postponed to the main queue so that the widgets have been shown before the page is fitted. The
// thumbnails count from 0 and the page control from 1: index 4 is page 5.
void ZQImageCorrectionController::selectInitialPage()
{
    QPointer<ZQImageCorrectionController> alive = this;
    orlo::MainQueue::async([alive] {
        if (!alive)
            return;
        alive->goToPage(alive->selectPageIndex, false);
        ZQImageCorrectionThumnailController* thumbnails = alive->leftC()->thumnailC();
        thumbnails->selectionIndexPaths = {alive->selectPageIndex};
        thumbnails->restoreSelection();
        alive->bottomBar()->paginatation()->properties()->currentIndex = alive->selectPageIndex + 1;
        alive->bottomBar()->paginatation()->reloadData();
    });
}

// Reached from the view's delegate and from the timer in reloadDocument; the flag lets just the
// first of them through.
void ZQImageCorrectionController::documentDidLoad()
{
    if (m_documentDidLoaded)
        return;
    m_documentDidLoaded = true;
    showLoading(false);
    m_documentPreview->fitWholePage(previewView()->currentPageIndex());
    QPointer<ZQImageCorrectionController> alive = this;
    // The area and the tool mode are set once more after the pause, and then the starting page is
    // examined with the hint for the user.
    QTimer::singleShot(kFirstLoadDelayMs, this, [alive] {
        if (!alive)
            return;
        alive->resetSelectionRect();
        alive->previewView()->setToolMode(kAreaSelectionMode);
        alive->checkAndDetect(alive->selectPageIndex, true);
    });
}

void ZQImageCorrectionController::showLoading(bool shown)
{
    // The call may come before viewDidLoad has created the overlay.
    if (!m_loading)
        return;
    if (!shown) {
        m_loading->hide();
        return;
    }
    // The overlay is white in light mode and black in dark mode, at an opacity of 128 out of 255,
    // about half. The light style reads rgba(255, 255, 255, 128).
    const int white = ZQAppearance::isDarkMode() ? 0 : 255;
    m_loading->setStyleSheet(QStringLiteral("background: rgba(%1, %1, %1, 128);").arg(white));
    // The size is taken anew at each showing, and raise() puts the overlay above the siblings
    // added before it.
    m_loading->setGeometry(m_centerView->rect());
    m_loading->raise();
    m_loading->show();
}

// Without a document the answer is 0, so callers still have to check that the page exists.
int64_t ZQImageCorrectionController::currentIndex() const
{
    return previewView()->document() ? previewView()->currentPageIndex() : 0;
}

// fitWholePage also remembers the page, so that a later resize keeps this one fitted.
void ZQImageCorrectionController::goToPage(int64_t index, bool animated)
{
    if (!previewView()->document())
        return;
    previewView()->goToPageIndex(index, animated);
    m_documentPreview->fitWholePage(index);
}

// Answers true for a page that is a scanned image and has no model yet. False can mean a missing
// page, a page that is no image or one already examined; checkAndDetect tells these apart. A
// missing page is answered at once, and when the controller is gone there is no answer.
void ZQImageCorrectionController::checkPage(int64_t index, std::function<void(bool)> completion)
{
    const auto page = pdfDocument && index >= 0 && uint64_t(index) < pdfDocument->pageCount()
                          ? pdfDocument->pageAtIndex(uint64_t(index))
                          : nullptr;
    if (!page) {
        completion(false);
        return;
    }
    QPointer<ZQImageCorrectionController> alive = this;
    ZQTools::isImagePageAsyncWithPage(page, [alive, index, completion](bool image) {
        if (alive)
            completion(image && !alive->m_datas.contains(uint64_t(index)));
    });
}

// Starts the detection where checkPage allows it. Otherwise the user is told to pick a scanned
// page, but just when the page really is no image.
void ZQImageCorrectionController::checkAndDetect(int64_t index, bool initial)
{
    QPointer<ZQImageCorrectionController> alive = this;
    checkPage(index, [alive, index, initial](bool analyse) {
        if (!alive)
            return;
        if (analyse) {
            alive->detectCorners(index, initial);
            return;
        }
        // A page that already has its corners needs neither a new detection nor a message.
        if (alive->m_datas.contains(uint64_t(index)) || !alive->pdfDocument)
            return;
        if (const auto page = alive->pdfDocument->pageAtIndex(uint64_t(index)))
            ZQTools::isImagePageAsyncWithPage(page, [alive](bool image) {
                if (alive && !image)
                    alive->showMessage(QStringLiteral("Please select a scanned page for correction."), kMessageText);
            });
    });
}

// Asks the shared manager for the corner points of one page. The points arrive in the first
// callback and the outcome in the second; `found` carries the model from one to the other.
void ZQImageCorrectionController::detectCorners(int64_t index, bool initial)
{
    showLoading(true);
    auto operation = std::make_shared<ZQScannedDocumentOperation>();
    operation->pdfDocument = pdfDocument;
    operation->type = ZQScannedDocumentType::imageCorrection;
    operation->taskType = ZQScannedDocumentTaskType::getPoints;
    operation->indexs = {uint64_t(index)};
    operation->pagemind = pagemind;
    auto found = std::make_shared<std::shared_ptr<ZQImageCorrectionModel>>();
    QPointer<ZQImageCorrectionController> alive = this;
    ZQScannedDocumentManager::shared().add(
        operation,
        [found, index](int64_t, const std::optional<QList<double>>& points) {
            if (!points)
                return;
            *found = ZQImageCorrectionModel::fromPoints(*points);
            if (*found)
                (*found)->pageIndex = index;
        },
        [alive, found, index, initial](const std::shared_ptr<TPDFDocument>&, bool success,
                                       const std::optional<ZQScannedDocumentError>&) {
            if (!alive)
                return;
            alive->showLoading(false);
            // No retry is offered, because Retry leads to applyAction, which needs a model that
            // does not exist here.
            if (!success) {
                alive->showFailure(false);
                return;
            }
            // The operation can succeed without giving usable points. No model is stored then, and
            // Apply stays disabled for the page.
            if (*found)
                alive->m_datas[uint64_t(index)] = *found;
            if (initial)
                alive->showMessage(QStringLiteral("Drag the corner points to define the correction area"), kMessageText);
            // The preview has its own map, so it is assigned again after a change to m_datas. The
            // models in both are shared objects.
            alive->previewView()->models = alive->m_datas;
            alive->previewView()->setNeedsDisplayForVisiblePages();
            alive->updateApplyButton();
        });
}

// Brings the thumbnails, the page control and Apply in line with the page on show. It starts no
// detection; choosing a page through the control or a thumbnail does that.
void ZQImageCorrectionController::currentPageChanged()
{
    const int64_t index = currentIndex();
    ZQImageCorrectionThumnailController* thumbnails = leftC()->thumnailC();
    thumbnails->selectionIndexPaths = {index};
    thumbnails->restoreSelection();
    bottomBar()->paginatation()->properties()->currentIndex = index + 1;
    bottomBar()->paginatation()->reloadData();
    updateApplyButton();
}

void ZQImageCorrectionController::componentPaginationDidValueChangedWithPagination(ComponentPagination* pagination)
{
    const int64_t shown = pagination && pagination->properties() ? pagination->properties()->currentIndex : 0;
    // Turns the 1-based page number into an index: 5 becomes 4, while 1, 0 and a missing control
    // give 0.
    const int64_t index = shown <= 1 ? 0 : shown - 1;
    goToPage(index, true);
    checkAndDetect(index, false);
}

void ZQImageCorrectionController::changeIndexPathsThumbnailViewControlleWithPageEditVC(ZQNThumbnailBaseViewController*,
                                                                                      const std::set<int64_t>& selectionIndexPaths,
                                                                                      const QString&)
{
    if (selectionIndexPaths.empty())
        return;
    // The set is ordered, so with several thumbnails selected the first page in the document is
    // taken.
    const int64_t index = *selectionIndexPaths.begin();
    // Ends the loop between the two: currentPageChanged selects the thumbnail of the page that is
    // already on show.
    if (index == currentIndex())
        return;
    goToPage(index, true);
    checkAndDetect(index, false);
}

// Apply needs a model for the current page that has not been applied yet; replacePage sets
// isAppling once the page is exchanged.
bool ZQImageCorrectionController::isApplyEnabled() const
{
    const auto found = m_datas.find(uint64_t(currentIndex()));
    return found != m_datas.end() && found->second && !found->second->isAppling;
}

void ZQImageCorrectionController::updateApplyButton()
{
    // Widgets may be changed on the main thread only, so the update is routed there.
    ZQImageCorrectionUI::onMain(this, [this] {
        ComponentButton* apply = bottomBar()->applyButton();
        apply->properties()->isDisabled = !isApplyEnabled();
        apply->reloadData();
    });
}

void ZQImageCorrectionController::cancelAction()
{
    if (cancelBlock)
        cancelBlock();
}

// Used by the Apply button and by Retry. The correction itself starts after the debounce, and the
// page is determined then, not at the click.
void ZQImageCorrectionController::applyAction()
{
    ComponentButton* apply = bottomBar()->applyButton();
    apply->properties()->state = ComponentState::normal;
    apply->reloadData();
    QPointer<ZQImageCorrectionController> alive = this;
    m_debounceManager->debounce(kApplyDebounceSeconds, [alive] {
        if (alive)
            alive->applyCorrection();
    });
}

// Checks that there is something to apply and asks first when the page in the tab carries
// signatures. The work is done by correctPage.
void ZQImageCorrectionController::applyCorrection()
{
    const int64_t index = currentIndex();
    const auto found = m_datas.find(uint64_t(index));
    if (found == m_datas.end() || !found->second || !pdfDocument)
        return;
    // The tab's page is replaced: its signatures go only when the user agreed.
    const std::shared_ptr<TPDFDocument> tab = listView ? listView->document() : nullptr;
    const QStringList signatures = SignatureWidgetTools::signatureNamesOnPages(tab, {index});
    if (signatures.isEmpty()) {
        correctPage(index);
        return;
    }
    // With nobody to ask there can be no consent, so the signed page is left as it is.
    if (!alertPresenter)
        return;
    const orlo::AlertRequest question =
        ZQSignatureRewritePrompt::removalQuestion(appLocalizedString(QStringLiteral("Image Correction")), signatures);
    QPointer<ZQImageCorrectionController> alive = this;
    // The index is captured with the question, so the answer concerns the page asked about even if
    // another one is shown by then. Button 0 means consent; other answers change nothing.
    alertPresenter(question.message + QLatin1Char(' ') + question.informativeText, question.buttons,
                   [alive, index](int answer) {
                       if (alive && answer == 0)
                           alive->correctPage(index);
                   });
}

void ZQImageCorrectionController::correctPage(int64_t index)
{
    // Looked up again, because the answer to the question may come later, after tabPagesExchanged
    // has removed the model.
    const auto found = m_datas.find(uint64_t(index));
    if (found == m_datas.end() || !found->second || !pdfDocument)
        return;
    // This reference keeps the model alive until the operation ends, even if it leaves m_datas
    // meanwhile.
    const std::shared_ptr<ZQImageCorrectionModel> model = found->second;

    m_progressWindow = ComponentProgressWindowController::windowController();
    m_progressWindow->setIsMinSize(true);
    m_progressWindow->configProperty();
    m_progressWindow->properties()->cancelString = appLocalizedString(QStringLiteral("Cancel"));
    m_progressWindow->reloadData();
    m_progressWindow->setTarget(this, [this](ComponentProgressWindowController*) { closeProgress(); });
    // A sheet needs a visible window to attach to; without one the operation runs with no progress
    // shown.
    if (isViewLoaded() && view()->window() && view()->isVisible())
        m_progressWindow->beginSheet(view()->window());

    auto operation = std::make_shared<ZQScannedDocumentOperation>();
    operation->pdfDocument = pdfDocument;
    operation->type = ZQScannedDocumentType::imageCorrection;
    operation->taskType = ZQScannedDocumentTaskType::manually;
    operation->indexs = {uint64_t(index)};
    // The lists run in parallel: one set of corner points for the one index above.
    operation->pagePoints = {model->pagePoints()};
    operation->pagemind = pagemind;
    QPointer<ZQImageCorrectionController> alive = this;
    ZQScannedDocumentManager::shared().add(operation, {},
                                           [alive, index, model](const std::shared_ptr<TPDFDocument>& result, bool success,
                                                                 const std::optional<ZQScannedDocumentError>& error) {
                                               if (alive)
                                                   alive->replacePage(index, model, result, success, error);
                                           });
}

// Cancels through the shared manager, so the request covers whatever operations it holds at that
// moment.
void ZQImageCorrectionController::closeProgress()
{
    if (m_progressWindow)
        m_progressWindow->endSheet();
    ZQScannedDocumentManager::shared().cancelAllOperations();
}

// Puts the corrected page in place in the tab and in the copy, registers the undo step and
// refreshes both views.
void ZQImageCorrectionController::replacePage(int64_t index, const std::shared_ptr<ZQImageCorrectionModel>& model,
                                              const std::shared_ptr<TPDFDocument>& result, bool success,
                                              const std::optional<ZQScannedDocumentError>& error)
{
    if (m_progressWindow)
        m_progressWindow->endSheet();
    // One page was sent to the operation, so its result is the first page of the returned
    // document.
    const std::shared_ptr<TPDFPage> corrected = result && result->pageCount() > 0 ? result->pageAtIndex(0) : nullptr;
    const std::shared_ptr<TPDFDocument> tab = listView ? listView->document() : nullptr;
    // The index is checked again, since the copy may have changed while the operation ran.
    if (!success || error || !corrected || !pdfDocument || uint64_t(index) >= pdfDocument->pageCount()) {
        showFailure(true);
        return;
    }
    // Each document gets a page of its own; the tab's first, so that a refusal there changes
    // neither. The tab's page is exchanged: what led to the old page leads to the new one, and
    // the old page is kept for the undo step that puts it back. The signatures on the tab's page
    // go with it: those the document holds, whatever the tab's last verification listed.
    const QList<int64_t> pages{index};
    std::optional<ZQPageExchange> replaced;
    if (tab) {
        // An index beyond the tab's pages leaves `replaced` empty and is reported like a refused
        // exchange.
        if (uint64_t(index) < tab->pageCount())
            replaced = ZQOCRManager::exchangeSignedPages(tab, pages, {corrected});
        if (!replaced) {
            showFailure(true);
            return;
        }
    }
    // The new page goes in behind the old one, which is then removed: for index 2 it is inserted
    // at 3 and moves to 2. This order also keeps a document of one page from becoming empty.
    pdfDocument->importPages(std::set<uint64_t>{0}, result, uint64_t(index) + 1);
    pdfDocument->removePageAtIndex(uint64_t(index));
    // Keeps Apply disabled for this page; the model is discarded when tabPagesExchanged renews the
    // page.
    model->isAppling = true;
    // Copied because the undo step can outlive the controller. Its callback then skips the mode
    // but still reports to the owner.
    const std::function<void(const QList<int64_t>&)> exchanged = pagesExchanged;
    QPointer<ZQImageCorrectionController> mode = this;
    const bool undoable =
        replaced && listView &&
        registerPageExchange(*listView, tab, std::move(*replaced),
                             appLocalizedString(QStringLiteral("Image Correction"), QStringLiteral("Undo action name")),
                             [exchanged, mode](TPDFListView&, const QList<int64_t>& changed) {
                                 if (mode)
                                     mode->tabPagesExchanged(changed);
                                 if (exchanged)
                                     exchanged(changed);
                             });
    // The step is counted now, so that the document is edited as soon as the page is.
    if (undoable)
        listView->undoManager().closeEventGroupNow();
    else if (recordChange)
        recordChange();
    // Tells the owner about the exchange just made, so that what it keeps for these pages can be
    // renewed.
    if (tab && exchanged)
        exchanged(pages);

    leftC()->thumnailC()->reloadDataKeepingSelection();
    QPointer<ZQImageCorrectionController> alive = this;
    // The rest waits for the reload, because afterCorrection measures the new page through the
    // preview's document.
    previewView()->reloadPDFDocumentWithIsSaveFontSubset(false, [alive, index, model](bool) {
        if (alive)
            alive->afterCorrection(index, model);
    });
    // The tab's view is hidden during the mode but refreshed now, so that it shows the new page
    // when removeFromTab brings it back.
    if (listView && tab) {
        listView->layoutDocumentView();
        listView->reloadPDFDocumentWithIsSaveFontSubset(false, [](bool) {});
    }
}

// Called when an undo step has exchanged pages in the tab. It copies those pages into pdfDocument
// and forgets their models.
void ZQImageCorrectionController::tabPagesExchanged(const QList<int64_t>& indexes)
{
    const std::shared_ptr<TPDFDocument> tab = listView ? listView->document() : nullptr;
    if (!tab || !pdfDocument)
        return;
    for (const int64_t index : indexes) {
        // A page that is out of range or cannot be imported is skipped and keeps its model. As in
        // replacePage, the new page is inserted behind the old one before that is removed.
        if (index < 0 || uint64_t(index) >= tab->pageCount() || uint64_t(index) >= pdfDocument->pageCount() ||
            !pdfDocument->importPages(std::set<uint64_t>{uint64_t(index)}, tab, uint64_t(index) + 1))
            continue;
        pdfDocument->removePageAtIndex(uint64_t(index));
        // The corner points belonged to the page just removed. Without a model, checkPage allows
        // the detection to run again.
        m_datas.erase(uint64_t(index));
    }
    // The document and the models have to be right even without a view; what follows concerns the
    // display.
    if (!isViewLoaded())
        return;
    leftC()->thumnailC()->reloadDataKeepingSelection();
    previewView()->models = m_datas;
    updateApplyButton();
    const int64_t current = currentIndex();
    QPointer<ZQImageCorrectionController> alive = this;
    // Just the page on show is examined again at once; the others have their turn when they are
    // chosen.
    previewView()->reloadPDFDocumentWithIsSaveFontSubset(false, [alive, current](bool) {
        if (alive && !alive->m_datas.contains(uint64_t(current)))
            alive->checkAndDetect(current, false);
    });
}

// Resets the corners to the edges of the corrected page, which now fills its whole area, and
// refreshes the display.
void ZQImageCorrectionController::afterCorrection(int64_t index, const std::shared_ptr<ZQImageCorrectionModel>& model)
{
    showMessage(QStringLiteral("Image correction successful!"), kMessageSuccess);
    const auto document = previewView()->document();
    const auto page = document ? document->pageAtIndex(uint64_t(index)) : nullptr;
    if (page) {
        const QRectF bounds = page->boundsForBox(previewView()->displayBox());
        const QSizeF size = bounds.size();
        const int64_t r = page->rotation() % 360;
        // The corners are taken in page coordinates, where y grows upwards, and converted for the
        // rotation. An unrotated page of 600 by 800 at the origin passes in (0, 800), (600, 800),
        // (0, 0) and (600, 0), from top left to bottom right.
        model->manuallyP1 = ZQImageCorrectionGeometry::viewToImage({bounds.left(), bounds.height()}, size, r);
        model->manuallyP2 = ZQImageCorrectionGeometry::viewToImage({bounds.right(), bounds.height()}, size, r);
        model->manuallyP3 = ZQImageCorrectionGeometry::viewToImage({bounds.left(), bounds.top()}, size, r);
        model->manuallyP4 = ZQImageCorrectionGeometry::viewToImage({bounds.right(), bounds.top()}, size, r);
    }
    previewView()->models = m_datas;
    previewView()->setNeedsDisplayForVisiblePages();
    updateApplyButton();
}

void ZQImageCorrectionController::showFailure(bool withRetry)
{
    // The order matters, because the answer is the button's position: 0 is Cancel and 1 is Retry.
    QStringList buttons{appLocalizedString(QStringLiteral("Cancel"))};
    if (withRetry)
        buttons << appLocalizedString(QStringLiteral("Retry"));
    QPointer<ZQImageCorrectionController> alive = this;
    if (alertPresenter)
        alertPresenter(appLocalizedString(QStringLiteral("Processing failed")), buttons, [alive, withRetry](int answer) {
            // A retry takes the whole way again, with the debounce and the question about
            // signatures.
            if (alive && withRetry && answer == 1)
                alive->applyAction();
        });
}

// Translates the text, reports it through toastShown and then shows it. The report is made even
// when there is no view to show it in.
void ZQImageCorrectionController::showMessage(const QString& key, int type)
{
    const QString text = appLocalizedString(key);
    if (toastShown)
        toastShown(text);
    if (!isViewLoaded())
        return;
    auto* message = new ComponentMessage(view());
    auto property = std::make_shared<ComponentMessageProperty>(
        componentMessageTypeFromRaw(type).value_or(ComponentMessageType::text), text, 0);
    message->setProperties(property);
    const qreal width = property->propertyInfo ? property->propertyInfo->viewWidth : 0;
    const qreal height = property->propertyInfo ? property->propertyInfo->viewHeight : 0;
    // Centred horizontally, 8 from the top: in a view 800 wide, a message 200 wide starts at 300.
    message->setGeometry(QRectF((view()->width() - width) * 0.5, 8, width, height).toRect());
    message->showSelf(view(), 3);
}

// Looks the texts up anew at each call, so calling it after a change of language is enough. The
// buttons take over changed properties when they are reloaded.
void ZQImageCorrectionController::updateUILanguage()
{
    ZQImageCorrectionUI::onMain(this, [this] {
        ZQImageCorrectionBottomBar* bar = bottomBar();
        bar->cancelButton()->properties()->buttonText = appLocalizedString(QStringLiteral("Cancel"));
        bar->cancelButton()->reloadData();
        bar->applyButton()->properties()->buttonText = appLocalizedString(QStringLiteral("Apply"));
        bar->applyButton()->reloadData();
    });
}

// The colours are read at the time of the call and written into the style sheets as text, so they
// do not follow a change of theme until this runs again.
void ZQImageCorrectionController::updateUIThemeColor()
{
    if (!isViewLoaded())
        return;
    const QString background = tokenColour("colorBg/layout-pdfView");
    view()->setStyleSheet(QStringLiteral("#ZQImageCorrectionController { background: %1; }").arg(background));
    previewView()->setStyleSheet(QStringLiteral("background: %1;").arg(background));
}
