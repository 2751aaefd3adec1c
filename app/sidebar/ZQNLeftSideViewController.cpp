/*
 * Hosts the sidebar's panes in one stacked widget, making a pane when it is first asked for and
 * reusing it afterwards. `leftsideType` decides which pane is current and must be set before
 * `showPaneForLeftsideType`, which readies that pane, raises it and, for some types, starts a
 * short timer that ends in `reloadIfData`. Reloading, copying, cutting, pasting and deleting look
 * at the same `leftsideType` to find their pane. What the panes report comes in through delegate
 * methods and is passed on to `leftSideViewDelegate` when there is one.
 */
#include "sidebar/ZQNLeftSideViewController.h"

#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "signatures/digitalid/ZQCertificateManager.h"
#include "ai/AIChatInfoModel.h"
#include "ai/AINewConfigController.h"
#include "theme/ComponentLibrary.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr int kThumbnailHeaderHeight = 40;
}

// Builds only the frame, a header strip above the stack. No pane is made here.
ZQNLeftSideViewController::ZQNLeftSideViewController(const std::shared_ptr<TPDFDocument>& document,
                                                     orlo::UndoManager* undoManager, QWidget* parent)
    : QWidget(parent)
    , currentDocument(document)
    , currentUndoManager(undoManager)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_headerBox = new QWidget(this);
    // Height 0 hides the strip; the thumbnail pane opens it to `kThumbnailHeaderHeight` and the
    // other panes close it again.
    m_headerBox->setFixedHeight(0);
    // Without this a plain child widget would not paint the Window colour set on its palette
    // below.
    m_headerBox->setAutoFillBackground(true);
    auto* headerLayout = new QHBoxLayout(m_headerBox);
    headerLayout->setContentsMargins(12, 0, 12, 0);
    m_thumbnailTitle = new QLabel(appLocalizedString(QStringLiteral("Thumbnail")), m_headerBox);
    QFont bold = m_thumbnailTitle->font();
    bold.setBold(true);
    m_thumbnailTitle->setFont(bold);
    headerLayout->addWidget(m_thumbnailTitle);
    m_bottomBox = new QStackedWidget(this);
    m_bottomBox->setAutoFillBackground(true);
    layout->addWidget(m_headerBox);
    layout->addWidget(m_bottomBox, 1);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window,
                     ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBg/layout-middle")));
    m_headerBox->setPalette(palette);
    m_bottomBox->setPalette(palette);

    // One start gives one reload, however long the pane then stays shown.
    m_reloadTimer.setSingleShot(true);
    m_reloadTimer.setInterval(kReloadDelayMs);
    connect(&m_reloadTimer, &QTimer::timeout, this, &ZQNLeftSideViewController::reloadIfData);
}

ZQNLeftSideViewController::~ZQNLeftSideViewController() = default;

// Names the same types as the cases of the switch in `showPaneForLeftsideType`; a pane added to
// one has to be added to the other.
bool ZQNLeftSideViewController::hostsPane(ZQPDFSidebarType type)
{
    return type == ZQPDFSidebarType::thumbnail || type == ZQPDFSidebarType::bookmark ||
           type == ZQPDFSidebarType::outline || type == ZQPDFSidebarType::search ||
           type == ZQPDFSidebarType::annotation || type == ZQPDFSidebarType::signature ||
           type == ZQPDFSidebarType::aiTools;
}

int ZQNLeftSideViewController::headerHeight() const
{
    // A fixed height sets the maximum as well, so this is right even before the layout has run,
    // when the widget's actual height may still be the old one.
    return m_headerBox->maximumHeight();
}

// Makes the pane on the first call. Code that must not create one tests `m_thumbnails` instead,
// and the same goes for the other panes and their members.
ZQNThumnailViewController* ZQNLeftSideViewController::thumbnails()
{
    if (!m_thumbnails) {
        m_thumbnails = new ZQNThumnailViewController(currentDocument, m_bottomBox);
        // This hands over the view as it is now; `showPaneForLeftsideType` sets it again, since
        // `pdfView` may change after the pane was made.
        m_thumbnails->tpdfView = pdfView;
        m_thumbnails->thumnailViewDelegate = this;
        m_bottomBox->addWidget(m_thumbnails);
    }
    return m_thumbnails;
}

ZQBookMarkViewController* ZQNLeftSideViewController::bookmarkViewC()
{
    if (!m_bookmarks) {
        m_bookmarks = new ZQBookMarkViewController(m_bottomBox);
        m_bookmarks->delegate = this;
        m_bookmarks->handdler().pdfView = pdfView;
        m_bottomBox->addWidget(m_bookmarks);
    }
    return m_bookmarks;
}

ZQOutlineViewController* ZQNLeftSideViewController::outlineViewC()
{
    if (!m_outline) {
        m_outline = new ZQOutlineViewController(m_bottomBox);
        m_outline->handdler().pdfView = pdfView;
        m_bottomBox->addWidget(m_outline);
    }
    return m_outline;
}

ZQBotaSearchViewController* ZQNLeftSideViewController::searchViewC()
{
    if (!m_search) {
        m_search = new ZQBotaSearchViewController(m_bottomBox);
        m_search->setPdfView(pdfView);
        m_bottomBox->addWidget(m_search);
    }
    return m_search;
}

// Unlike the other panes, the controller is not itself the widget in the stack: it belongs to this
// object, and its `view()` is what gets added and later shown.
ZQAnnotationListController* ZQNLeftSideViewController::annotationListC()
{
    if (!m_annotations) {
        m_annotations = new ZQAnnotationListController(this);
        m_annotations->delegate = this;
        m_annotations->viewManager = viewManager;
        m_bottomBox->addWidget(m_annotations->view());
        m_annotations->setPdfView(pdfView);
    }
    return m_annotations;
}

ZQNSignatureListViewController* ZQNLeftSideViewController::signatureViewC()
{
    if (!m_signatures) {
        m_signatures = new ZQNSignatureListViewController(m_bottomBox);
        // The delegate is read when the list closes, so one set or cleared after the pane was made
        // is respected.
        m_signatures->signatureListView()->didClose = [this] {
            if (leftSideViewDelegate)
                leftSideViewDelegate->leftSideViewControllerSignatureListDidClose(this);
        };
        m_bottomBox->addWidget(m_signatures);
        m_signatures->setPdfView(pdfView);
    }
    return m_signatures;
}

// Selection changes in the page view reach the annotation list only while it is the current pane;
// otherwise they are dropped, and no pane is made for them.
void ZQNLeftSideViewController::pdfViewActiveAnnotationsChangedFinish()
{
    if (leftsideType == ZQPDFSidebarType::annotation && m_annotations)
        m_annotations->selectActiveAnnotations();
}

void ZQNLeftSideViewController::annotationListControllerDidSelectedChanged(ZQAnnotationListController*)
{
    if (leftSideViewDelegate)
        leftSideViewDelegate->leftSideViewControllerWithAnnotationListControllerDidSelectedChanged(this);
}

void ZQNLeftSideViewController::annotationListControllerDidItemInfoUpdated(ZQAnnotationListController*)
{
    if (leftSideViewDelegate)
        leftSideViewDelegate->leftSideViewControllerWithAnnotationListControllerDidInfoUpdated(this);
}

AINewConfigController* ZQNLeftSideViewController::aiViewC()
{
    if (!m_ai) {
        m_ai = new AINewConfigController(m_bottomBox);
        m_bottomBox->addWidget(m_ai);
    }
    return m_ai;
}

// Prepares the AI pane, making it if need be, but does not bring it to the front: that takes
// `showPaneForLeftsideType` with the type set to `aiTools`.
void ZQNLeftSideViewController::showAIFunctionWithText(AIConfigType type, const QString& text)
{
    aiViewC()->chooseAIFunctionWithText(type, text);
}

void ZQNLeftSideViewController::showInBottomBox(QWidget* pane)
{
    m_bottomBox->setCurrentWidget(pane);
}

void ZQNLeftSideViewController::scheduleReload()
{
    // QTimer::start restarts a pending timer: quick switches reload once.
    m_reloadTimer.start();
}

// Where a case tests `pdfView` first, a missing view leaves the pane with the one it already has
// instead of clearing it.
void ZQNLeftSideViewController::showPaneForLeftsideType()
{
    switch (leftsideType) {
    case ZQPDFSidebarType::thumbnail: {
        // A pane made now is filled from the document as it is made: reloading it as well
        // would make its first cells twice, in the first second of a newly opened tab.
        const bool made = !m_thumbnails;
        // `made` has to be worked out before this call, which fills `m_thumbnails`; afterwards the
        // pane would always look like an old one.
        ZQNThumnailViewController* pane = thumbnails();
        pane->tpdfView = pdfView;
        m_headerBox->setFixedHeight(kThumbnailHeaderHeight);
        showInBottomBox(pane);
        // Applies the new header height now instead of at the next event loop pass, so the pane
        // has its final place when this returns.
        layout()->activate();
        if (!made)
            scheduleReload();
        break;
    }
    case ZQPDFSidebarType::bookmark: {
        ZQBookMarkViewController* pane = bookmarkViewC();
        m_headerBox->setFixedHeight(0);
        pane->document = currentDocument;
        if (pdfView)
            pane->handdler().pdfView = pdfView;
        showInBottomBox(pane);
        // The rows are loaded by the timer and not here, so the switch itself stays quick.
        scheduleReload();
        break;
    }
    case ZQPDFSidebarType::outline: {
        ZQOutlineViewController* pane = outlineViewC();
        m_headerBox->setFixedHeight(0);
        if (pdfView)
            pane->handdler().pdfView = pdfView;
        showInBottomBox(pane);
        scheduleReload();
        break;
    }
    case ZQPDFSidebarType::search: {
        ZQBotaSearchViewController* pane = searchViewC();
        m_headerBox->setFixedHeight(0);
        if (pdfView)
            pane->setPdfView(pdfView);
        showInBottomBox(pane);
        break;
    }
    case ZQPDFSidebarType::annotation: {
        ZQAnnotationListController* pane = annotationListC();
        m_headerBox->setFixedHeight(0);
        // Coming back to the pane with the same view skips this, so the list is not handed its
        // view again for a mere switch.
        if (pane->pdfView != pdfView)
            pane->setPdfView(pdfView);
        showInBottomBox(pane->view());
        // Called after the pane has been raised, and on every showing, also when the view stayed
        // the same.
        pane->viewDidAppear();
        break;
    }
    case ZQPDFSidebarType::signature: {
        ZQNSignatureListViewController* pane = signatureViewC();
        m_headerBox->setFixedHeight(0);
        // The signatures' verdicts draw on the downloadable trust lists: bring them up to date.
        ZQCertificateManager::standard().scheduleDownload();
        pane->signatureListView()->setIsSignTask(isSignTaskDocument);
        pane->setPdfView(pdfView);
        showInBottomBox(pane);
        break;
    }
    // The path is set before the pane is asked for, so it is in place even when the pane is made
    // here. A document without a URL, or no document, gives an empty path.
    case ZQPDFSidebarType::aiTools: {
        // The pane offers this tab's document as the current file.
        AIChatInfoManager::defaultManager().setCurrentFilePath(
            currentDocument ? currentDocument->documentURL().value_or(QString()) : QString());
        AINewConfigController* pane = aiViewC();
        m_headerBox->setFixedHeight(0);
        showInBottomBox(pane);
        break;
    }
    default:
        // Panes that are not hosted yet, and none, leave the boxes as they are.
        break;
    }
}

// Refreshes the current pane at once, without the timer. Annotations go through
// `reloadAnnotations` here, where the timer's path uses `reloadList`.
void ZQNLeftSideViewController::refreshIfData()
{
    if (leftsideType == ZQPDFSidebarType::annotation && m_annotations) {
        m_annotations->reloadAnnotations();
        return;
    }
    reloadIfData();
}

// Works on the type current when it runs, not the one that started the timer: showing the outline
// and then the search pane within the delay reloads neither, as search has no branch here.
void ZQNLeftSideViewController::reloadIfData()
{
    // Counts every call, also one that finds nothing to reload.
    ++m_reloads;
    if (leftsideType == ZQPDFSidebarType::thumbnail && m_thumbnails)
        m_thumbnails->reloadDataKeepingSelection();
    else if (leftsideType == ZQPDFSidebarType::bookmark)
        bookmarkViewC()->reloadBookmarks();
    else if (leftsideType == ZQPDFSidebarType::outline) {
        // The rows are new (the pane shown again, say): the page shown finds its row among them.
        outlineViewC()->reloadData();
        // The old selection refers to rows that have just been replaced, so it is emptied after
        // the reload and before the current page's row is selected.
        outlineViewC()->BOTAOutlineView()->selectItems.clear();
        outlineViewC()->selectItemOfCurrentPage();
    } else if (leftsideType == ZQPDFSidebarType::annotation && m_annotations)
        m_annotations->reloadList();
    else if (leftsideType == ZQPDFSidebarType::signature && m_signatures)
        m_signatures->setPdfView(pdfView);
}

void ZQNLeftSideViewController::updateCurrentPageSelection(TPDFListView* view)
{
    // Ignores a view that shows another document than this sidebar's, whose page number would mean
    // nothing here.
    if (!view || !view->document() || view->document() != currentDocument)
        return;
    // A bookmark or outline pane not made yet has no rows to select; it is made when first shown.
    if (m_bookmarks)
        m_bookmarks->selectBookmarkOfCurrentPage(currentDocument);
    if (m_outline)
        m_outline->selectItemOfCurrentPage();
    // Panes already made are brought up to date even while another one is in front, so that
    // switching to them finds the right row.
    if (m_thumbnails) {
        m_thumbnails->setSelectionIndexPaths({view->currentPageIndex()});
        m_thumbnails->restoreSelection();
    }
}

// The result tells whether the current pane takes the command, not whether anything was copied:
// the annotation and thumbnail panes answer true, the others false.
bool ZQNLeftSideViewController::copy()
{
    if (leftsideType == ZQPDFSidebarType::annotation && m_annotations) {
        m_annotations->copyMenuItemAciton();
        return true;
    }
    if (leftsideType != ZQPDFSidebarType::thumbnail || !m_thumbnails)
        return false;
    m_thumbnails->runMenuIdentifier(QStringLiteral("ThumbnailMenuIdentifier_Copy"));
    return true;
}

bool ZQNLeftSideViewController::cut()
{
    if (leftsideType == ZQPDFSidebarType::annotation && m_annotations) {
        m_annotations->cutMenuItemAciton();
        return true;
    }
    if (leftsideType != ZQPDFSidebarType::thumbnail || !m_thumbnails)
        return false;
    m_thumbnails->runMenuIdentifier(QStringLiteral("ThumbnailMenuIdentifier_Cut"));
    return true;
}

// Follows the same rule as `copy` for its result.
bool ZQNLeftSideViewController::paste()
{
    if (leftsideType == ZQPDFSidebarType::annotation && m_annotations) {
        m_annotations->pastMenuItemAcitonWithMenuitemProperty(nullptr);
        return true;
    }
    if (leftsideType != ZQPDFSidebarType::thumbnail || !m_thumbnails)
        return false;
    // With no copied pages nothing is pasted, yet the command still counts as handled.
    if (!ZQNThumbnailManager::manager().copyPages.empty())
        m_thumbnails->runMenuIdentifier(QStringLiteral("ThumbnailMenuIdentifier_Paste"));
    return true;
}

bool ZQNLeftSideViewController::deleteSelection()
{
    if (leftsideType == ZQPDFSidebarType::annotation && m_annotations) {
        m_annotations->deleteMenuItemAciton();
        return true;
    }
    // Bookmark, outline and the other panes answer false here, so a delete command is not taken by
    // this sidebar for them.
    if (leftsideType != ZQPDFSidebarType::thumbnail || !m_thumbnails)
        return false;
    m_thumbnails->deleteMenuItemAciton();
    return true;
}

void ZQNLeftSideViewController::enterPageEditThumnailViewControllerWithThumnailViewController(ZQNThumnailViewController*)
{
    if (leftSideViewDelegate)
        leftSideViewDelegate->enterPageEditLeftSideViewControllerWithLeftSideViewController(this);
}

std::optional<bool> ZQNLeftSideViewController::thumnailViewControllerIsNoSupportRotatePageWithThumnailViewController(
    ZQNThumnailViewController*)
{
    // The delegate tells whether rotating is impossible; the pane asks whether it is possible.
    const std::optional<bool> impossible =
        leftSideViewDelegate ? leftSideViewDelegate->thumnailViewControllerIsNoSupportRotatePageWithThumnailViewController(this)
                             : std::nullopt;
    // An answer of true becomes false and the other way round. No delegate, or one that gives no
    // answer, counts as not possible.
    return impossible ? !*impossible : false;
}

// Passes on a selection of exactly one page. With {4} the delegate is told 4; an empty selection
// or one such as {4, 5} names no single page and is not reported.
void ZQNLeftSideViewController::thumbnailSelectionChanged(ZQNThumnailViewController*, const std::set<int64_t>& pages)
{
    if (pages.size() == 1 && leftSideViewDelegate)
        leftSideViewDelegate->changeSelectePageLeftSideViewControllerWithLeftSideViewController(this, *pages.begin());
}

// Null when there is no delegate, so the caller has to allow for that.
ZQNThumbnailBaseViewController* ZQNLeftSideViewController::organiserThumnailViewController(ZQNThumnailViewController*)
{
    return leftSideViewDelegate ? leftSideViewDelegate->organiserLeftSideViewController(this) : nullptr;
}

// The bookmark and its info are handed on unchanged; what is added is this controller as the
// sender, in place of the pane.
void ZQNLeftSideViewController::bkControllerAddActionWithController(ZQBookMarkViewController*,
                                                                    const std::shared_ptr<TPDFBookmark>& bookmark,
                                                                    const std::optional<QVariantMap>& info)
{
    if (leftSideViewDelegate)
        leftSideViewDelegate->addBookmarkForLeftCWithController(this, bookmark, info);
}
