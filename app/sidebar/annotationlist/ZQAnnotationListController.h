#pragma once

#include "annotations/list/ZQAnnotationManager.h"
#include "sidebar/annotationlist/ZQAnnotationListCollectionView.h"
#include "sidebar/annotationlist/ZQAnnotationListHeaderView.h"
#include "sidebar/annotationlist/ZQAnnotationListItem.h"
#include "sidebar/annotationlist/ZQAnnotationListFactsCache.h"
#include "menus/ComponentGroup.h"
#include "widgets/base/ZQNBaseViewController.h"

#include "platform/NotificationCenter.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QMenu;
class ComponentButton;
class ComponentEmpty;
class TPDFAnnotation;
class TPDFDocument;
class TPDFListView;
class TPDFView;
class ZQAnnotationInfoModel;
class ZQAnnotationListController;
class ZQAnnotationPageModel;
class ZQNBotaHeaderSearchView;
class ZQPDFViewManager;

// What the list tells the sidebar host; both optional.
class ZQAnnotationListControllerDelegate {
public:
    virtual ~ZQAnnotationListControllerDelegate() = default;
    virtual void annotationListControllerDidSelectedChanged(ZQAnnotationListController*) {}
    virtual void annotationListControllerDidItemInfoUpdated(ZQAnnotationListController*) {}
};

// The annotations page of the left sidebar: a header with search, filter and more buttons, the
// list of annotations by page or by time with their replies, and an empty state. Its selection
// follows the page view's active annotations and the other way round; its rows and menus mark,
// set review states, reply, edit, copy and remove, and it imports and exports XFDF and FDF.
class ZQAnnotationListController : public ZQNBaseViewController,
                                   public ComponentGroupDelegate,
                                   public ZQAnnotationListHeaderViewDelegate,
                                   public ZQAnnotationListItemDelegate,
                                   public ZQAnnotationListCollectionViewDataSource {
    Q_OBJECT
public:
    // The list's selection reaches the page view this long after the last change.
    static constexpr int kCarryOverDelayMs = 350;
    static constexpr int kReplyRefreshMs = 150;

    explicit ZQAnnotationListController(QObject* parent = nullptr);
    ~ZQAnnotationListController() override;

    // Parts of the view, made with it.
    QWidget* contendView = nullptr;
    QWidget* headerView = nullptr;
    QLabel* titleLabel = nullptr;
    ComponentButton* searchButton = nullptr;
    ComponentButton* sortButton = nullptr;
    ComponentButton* moreButton = nullptr;
    QWidget* searchBGView = nullptr;
    // The view goes with its parent widget, which may be gone before this controller.
    QPointer<ZQAnnotationListCollectionView> collectionView;
    QWidget* emptyBGView = nullptr;
    ComponentEmpty* emptyView = nullptr;

    ZQAnnotationListControllerDelegate* delegate = nullptr;
    ZQNBotaHeaderSearchView* searchView = nullptr;
    QPointer<ComponentGroup> moreGroupView;
    QPointer<ComponentGroup> rightGroupView;
    QPointer<ComponentGroup> groupView;
    QPointer<ZQAnnotationListItem> editedListItem;
    QPointer<QMenu> noteFilterMenu;
    QPointer<TPDFListView> pdfView;
    std::shared_ptr<ZQPDFViewManager> viewManager;
    ZQAnnotationManager annotManager;
    bool deSelectedContinue = true;

    // --- binding and reloading ---
    void setPdfView(TPDFListView* view);
    void reloadAnnotations();
    void reloadList();
    void updateHeaderAppearance();
    void setupCollectionView();
    void updateEmptyState();
    void updateSearchMode();
    void updateFilterButtonImage();
    bool isFilterActive() const;
    // The image names the header shows now.
    QString filterButtonImageName() const { return m_filterImageName; }
    void updateUIThemeColor() override;
    void updateUILanguage() override;
    void viewDidLoad() override;
    // The sidebar host shows the pane: reload and filter icon.
    void viewDidAppear();

    // What the rows near the viewport show, read ahead of the scroll.
    ZQAnnotationListFactsCache& factsCache() { return m_facts; }

    // --- the current layout ---
    // The page sections and the time-ordered rows of what is shown (search lists while searching).
    const std::vector<std::shared_ptr<ZQAnnotationPageModel>>& shownPageModels() const;
    const std::vector<std::shared_ptr<ZQAnnotationInfoModel>>& shownInfoModels() const;
    std::shared_ptr<ZQAnnotationInfoModel> infoModelAt(const ZQIndexPath& indexPath) const;
    std::optional<ZQIndexPath> indexPathOf(const std::shared_ptr<TPDFAnnotation>& annotation) const;
    bool isByPage() const { return annotManager.noteSortType == ZQAnnotSortType::page; }

    // --- selection, both ways ---
    void selectActiveAnnotations();
    void updateSelectedInfoModels();
    void refreshSelectedRows();
    void updatePDFSelectionAfterCollectionViewItemChanged();
    bool isCarryOverPending() const { return m_carryOver.isActive(); }
    QTimer& carryOverTimer() { return m_carryOver; }

    // --- row actions ---
    void removeAnnotations(const ZQIndexPathSet& indexPaths);
    void toggleExpand(const ZQIndexPathSet& indexPaths);
    void toggleMark(const ZQIndexPathSet& indexPaths);
    void setReviewState(const ZQIndexPathSet& indexPaths, int64_t state);
    void addReply(const ZQIndexPathSet& indexPaths);
    void editNote(const ZQIndexPathSet& indexPaths);
    void copyText(const ZQIndexPathSet& indexPaths);
    void createReply(ZQAnnotationListItem* item, const QString& contents);
    void refreshAfterReplyRemoved(ZQAnnotationListItem* item);
    void scrollToSection(int section);

    // --- menus ---
    void componentButtonAction(ComponentButton* sender);
    void showContextMenu(const QPoint& windowPoint, const ZQIndexPathSet& indexPaths);
    void showMoreMenu();
    void showFilterMenu();
    void setSortType(ZQAnnotSortType type);
    void expandOrCollapseAll();
    // The menus' entries as they would show now.
    MenuItems contextMenuItems(const ZQIndexPathSet& indexPaths) const;
    MenuItems moreMenuItems() const;
    MenuItems reviewStateItems(int64_t current) const;
    // The height of a list of entries: 36 a row, 8 a divider, 8 more.
    static double menuHeight(const MenuItems& items);

    // --- import, export, removal ---
    void importNotes();
    void exportNotes();
    void removeAllAnnotations();
    void removeAllReplyAnnotations();
    // The alert of a failed import or export, with the reason under its title.
    void showExchangeFailure(const QString& title, const QString& reason);
    // The name the export proposes: the file's name without extension and "_xfdf".
    static QString exportDefaultName(const QString& documentPath);
    // The file an export writes: the chosen path when it ends in ".xfdf" or ".fdf" (any case),
    // else the path with the extension of the file type chosen ("xfdf" when none was).
    static QString exportFilePath(const QString& chosenPath, const QString& chosenExtension);

    // --- the Edit menu, routed here by the sidebar ---
    void copyMenuItemAciton();
    void cutMenuItemAciton();
    void pastMenuItemAcitonWithMenuitemProperty(const std::shared_ptr<ComponentMenuitemProperty>& item);
    void deleteMenuItemAciton();

    // ComponentGroupDelegate
    void componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentGroupDidDismiss(ComponentGroup* group) override;
    // ZQAnnotationListHeaderViewDelegate
    void listHeaderViewDidModelUpdated(ZQAnnotationListHeaderView* header) override;
    // ZQAnnotationListItemDelegate
    void listItemViewDidModelUpdated(ZQAnnotationListItem* item) override;
    void listItemViewDidChangeMarkState(ZQAnnotationListItem* item) override;
    void listItemViewDidChangeContentMarkState(ZQAnnotationListItem* item) override;
    void listItemViewDidAddReplyClicked(ZQAnnotationListItem* item, bool confirmed, const QString& text) override;
    void listItemViewDidSelectMenuItemProperty(ZQAnnotationListItem* item,
                                               const std::shared_ptr<ComponentMenuitemProperty>& menuItem) override;
    void listItemViewDidAnnotationContentsUpdated(ZQAnnotationListItem* item, bool confirmed) override;
    void listItemViewDidReplyAnnotationContentsUpdated(ZQAnnotationListItem* item, bool confirmed) override;
    bool listItemViewDidConfirmReplyText(ZQAnnotationListItem* item, const std::shared_ptr<ZQAnnotationReplyModel>& reply,
                                         const QString& text) override;
    void listItemViewDidMouseDown(ZQAnnotationListItem* item, QMouseEvent* event) override;
    // ZQAnnotationListCollectionViewDataSource
    int numberOfSections() override;
    int numberOfItemsInSection(int section) override;
    double heightForItem(const ZQIndexPath& indexPath) override;
    void reloadWillBegin() override;
    void layoutWillBegin() override;
    void layoutDidEnd() override;
    double heightForHeader(int section) override;
    double heightForFooter(int section) override;
    std::pair<double, double> insetForSection(int section) override;
    void itemsWillShow(const std::vector<ZQIndexPath>& indexPaths, bool reloading) override;
    void configureItem(ZQAnnotationListItem* item, const ZQIndexPath& indexPath) override;
    void configureHeader(ZQAnnotationListHeaderView* header, int section) override;
    void didSelectItems(const ZQIndexPathSet& indexPaths) override;
    void didDeselectItems(const ZQIndexPathSet& indexPaths) override;
    void rightMouseUp(const QPoint& point, const QPoint& global) override;

protected:
    QWidget* loadView() override;

private:
    // Runs the operation now when the document allows it, else once after the owner password.
    void withPermission(bool copying, std::function<void()> operation);
    // An Edit menu command for the page view: its edit areas' while it edits content.
    void forwardEditCommand(bool copying, void (TPDFView::*editArea)(), void (TPDFListView::*plain)());
    std::shared_ptr<TPDFDocument> document() const;
    void scheduleCarryOver();
    void writeReviewState(const std::shared_ptr<ZQAnnotationInfoModel>& model, int64_t state);
    void toggleMarkOf(const std::shared_ptr<ZQAnnotationInfoModel>& model);
    void refreshRow(const ZQIndexPath& indexPath);
    void makeOnlySelection(const ZQIndexPath& indexPath);
    void showGroup(QPointer<ComponentGroup>& slot, const MenuItems& items, double width, const QPointF& windowPoint);
    void setButtonDisabled(ComponentButton* button, bool disabled);
    void writeToClipboard(const QString& text);
    // Fills the visible rows waiting for facts that came in, and asks again for the others.
    void factsArrived(const QSet<const TPDFAnnotation*>& annotations);

    QTimer m_carryOver;
    // The document's background load of page annotations: the list is rebuilt when it ends.
    orlo::ObserverToken m_loadObserver;
    ZQAnnotationListFactsCache m_facts;
    // The page view's edits: what the rows keep of an annotation is read again.
    std::vector<orlo::ObserverToken> m_changeObservers;
    // The rows' shown texts during a layout pass, read for all of them at its start.
    QHash<const ZQAnnotationInfoModel*, QString> m_layoutTexts;
    QString m_filterImageName;
};
