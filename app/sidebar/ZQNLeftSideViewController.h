#pragma once

#include "sidebar/annotationlist/ZQAnnotationListController.h"
#include "search/ZQBotaSearchViewController.h"
#include "signatures/document/ZQNSignatureListViewController.h"
#include "sidebar/ZQBookMarkViewController.h"
#include "sidebar/ZQNThumnailViewController.h"
#include "sidebar/ZQOutlineViewController.h"

#include "preferences/ZQPDFViewManager.h"
#include "ai/AIInfoConfig.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class AINewConfigController;
class QLabel;
class QStackedWidget;
class TPDFDocument;
class TPDFListView;
class ZQNLeftSideViewController;
namespace orlo {
class UndoManager;
}

// Every method is optional; the host passes itself as the controller.
class ZQNLeftSideViewControllerDelegate {
public:
    virtual ~ZQNLeftSideViewControllerDelegate() = default;
    virtual void enterPageEditLeftSideViewControllerWithLeftSideViewController(ZQNLeftSideViewController*) {}
    // True when pages cannot be rotated now; none without an answer.
    virtual std::optional<bool> thumnailViewControllerIsNoSupportRotatePageWithThumnailViewController(
        ZQNLeftSideViewController*)
    {
        return std::nullopt;
    }
    virtual void changeSelectePageLeftSideViewControllerWithLeftSideViewController(ZQNLeftSideViewController*,
                                                                                   int64_t pageIndex)
    {
        (void)pageIndex;
    }
    virtual void addBookmarkForLeftCWithController(ZQNLeftSideViewController*, const std::shared_ptr<TPDFBookmark>&,
                                                   const std::optional<QVariantMap>& info)
    {
        (void)info;
    }
    // The signature pane's close button, shown for a signing request's document.
    virtual void leftSideViewControllerSignatureListDidClose(ZQNLeftSideViewController*) {}
    virtual void leftSideViewControllerWithAnnotationListControllerDidSelectedChanged(ZQNLeftSideViewController*) {}
    virtual void leftSideViewControllerWithAnnotationListControllerDidInfoUpdated(ZQNLeftSideViewController*) {}
    // The page organiser that makes the thumbnail pane's page changes; none leaves them undone.
    virtual ZQNThumbnailBaseViewController* organiserLeftSideViewController(ZQNLeftSideViewController*)
    {
        return nullptr;
    }
};

// The content of a document tab's left sidebar: one pane at a time in its bottom box (and the
// thumbnails' title in its header), each made the first time it shows, reloaded shortly after
// it is chosen and kept on the page view's current page.
class ZQNLeftSideViewController : public QWidget,
                                  public ZQNThumnailViewControllerDelegate,
                                  public ZQBookMarkViewControllerDelegate,
                                  public ZQAnnotationListControllerDelegate {
    Q_OBJECT
public:
    static constexpr int kReloadDelayMs = 300;

    ZQNLeftSideViewController(const std::shared_ptr<TPDFDocument>& document, orlo::UndoManager* undoManager,
                              QWidget* parent = nullptr);
    ~ZQNLeftSideViewController() override;

    ZQNLeftSideViewControllerDelegate* leftSideViewDelegate = nullptr;
    // The document is the signed document of a signing request: its signature pane shows the
    // signatures to look at, not to delete, and can be closed.
    bool isSignTaskDocument = false;
    QPointer<TPDFListView> pdfView;
    std::shared_ptr<TPDFDocument> currentDocument;
    orlo::UndoManager* currentUndoManager = nullptr;
    std::shared_ptr<ZQPDFViewManager> viewManager;
    ZQPDFSidebarType leftsideType = ZQPDFSidebarType::none;

    QWidget* headerBox() const { return m_headerBox; }
    QStackedWidget* bottomBox() const { return m_bottomBox; }
    int headerHeight() const;
    // The panes made so far (none until first shown).
    ZQNThumnailViewController* thumnailViewController() const { return m_thumbnails; }
    ZQBookMarkViewController* bookmarkViewC();
    ZQOutlineViewController* outlineViewC();
    ZQBotaSearchViewController* searchViewC();
    ZQAnnotationListController* annotationListC();
    ZQNSignatureListViewController* signatureViewC();
    AINewConfigController* aiViewC();
    // The page menu's hand-over: the AI pane takes the function and the selected text.
    void showAIFunctionWithText(AIConfigType type, const QString& text);
    // The page view's active annotations finished changing: the annotation list follows while
    // it shows.
    void pdfViewActiveAnnotationsChangedFinish();
    // Whether the host has a pane for the type; the others' icons stay hidden.
    static bool hostsPane(ZQPDFSidebarType type);

    void showPaneForLeftsideType();
    void refreshIfData();
    void reloadIfData();
    // Asks for one reload 0.3 s from now, replacing a pending one.
    void scheduleReload();
    bool isReloadPending() const { return m_reloadTimer.isActive(); }
    int reloadCount() const { return m_reloads; }
    void updateCurrentPageSelection(TPDFListView* view);

    // The Edit menu, for the panes that take it (thumbnails and the annotation list).
    // False when the pane shown does not.
    bool copy();
    bool cut();
    bool paste();
    bool deleteSelection();

    // ZQNThumnailViewControllerDelegate
    void enterPageEditThumnailViewControllerWithThumnailViewController(ZQNThumnailViewController*) override;
    std::optional<bool> thumnailViewControllerIsNoSupportRotatePageWithThumnailViewController(
        ZQNThumnailViewController*) override;
    void thumbnailSelectionChanged(ZQNThumnailViewController*, const std::set<int64_t>& pages) override;
    ZQNThumbnailBaseViewController* organiserThumnailViewController(ZQNThumnailViewController*) override;
    // ZQAnnotationListControllerDelegate
    void annotationListControllerDidSelectedChanged(ZQAnnotationListController*) override;
    void annotationListControllerDidItemInfoUpdated(ZQAnnotationListController*) override;
    // ZQBookMarkViewControllerDelegate
    void bkControllerAddActionWithController(ZQBookMarkViewController*, const std::shared_ptr<TPDFBookmark>& bookmark,
                                             const std::optional<QVariantMap>& info) override;

private:
    ZQNThumnailViewController* thumbnails();
    void showInBottomBox(QWidget* pane);

    QWidget* m_headerBox = nullptr;
    QLabel* m_thumbnailTitle = nullptr;
    QStackedWidget* m_bottomBox = nullptr;
    ZQNThumnailViewController* m_thumbnails = nullptr;
    ZQBookMarkViewController* m_bookmarks = nullptr;
    ZQOutlineViewController* m_outline = nullptr;
    ZQBotaSearchViewController* m_search = nullptr;
    ZQAnnotationListController* m_annotations = nullptr;
    ZQNSignatureListViewController* m_signatures = nullptr;
    AINewConfigController* m_ai = nullptr;
    QTimer m_reloadTimer;
    int m_reloads = 0;
};
