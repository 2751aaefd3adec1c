#pragma once

#include "search/ZQNSearchHanddler.h"
#include "search/ZQSearchResultList.h"
#include "search/ZQTableViews.h"
#include "search/ZQNBotaBaseViewController.h"

#include "menus/ComponentGroup.h"
#include "platform/NotificationCenter.h"
#include "widgets/ZQAnimatedBorderlessWindow.h"
#include "widgets/base/ZQOwnerPasswordGate.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class ComponentButton;
class ComponentEmpty;
class ComponentProgressCircle;
class QLabel;
class TPDFDestination;
class TPDFListView;
class ZQBotaSearchViewController;
class ZQNBotaSearchTopView;

// Both optional; the sidebar host and the main document controller answer them.
class ZQBotaSearchViewControllerDelegate {
public:
    virtual ~ZQBotaSearchViewControllerDelegate() = default;
    virtual void searchTypeDidChangeWithController(ZQBotaSearchViewController*) {}
    virtual void switchSearchPopWindowWithController(ZQBotaSearchViewController*) {}
};

// The preview of a hit's place: the page around the destination's point.
class ZQSearchDestinationContext : public ZQImageToolTipContext {
public:
    explicit ZQSearchDestinationContext(std::shared_ptr<TPDFDestination> destination);
    std::shared_ptr<TPDFDestination> destination;
    std::optional<QImage> toolTipImage() const override;
};

// The search pane of the left sidebar: a field with a mode switch, a replace row, previous and
// next, a result counter and the results grouped by page.
class ZQBotaSearchViewController : public ZQNBotaBaseViewController, public ZQBotaTableViewDelegate, public ComponentGroupDelegate {
    Q_OBJECT
public:
    enum class Direction { first = 0, next = 1, previous = 2 };
    static constexpr int kLoadingDelayMs = 1000;
    static constexpr int kMenuItemHeight = 36;

    explicit ZQBotaSearchViewController(QWidget* parent = nullptr);
    ~ZQBotaSearchViewController() override;

    // --- what the nib gave ---
    QWidget* topView = nullptr;
    QWidget* emptyBox = nullptr;
    QWidget* box = nullptr;
    QLabel* emptySearchLabel = nullptr;
    ZQBotaTableView* tableView = nullptr;
    ZQNBotaSearchTopView* topContentView_ = nullptr;
    ComponentEmpty* emptyView_ = nullptr;
    ComponentProgressCircle* _loadingView = nullptr;
    int topHeightConst() const { return m_topHeight; }

    // --- state ---
    ComponentGroup* menuGroupView_ = nullptr;
    std::vector<std::shared_ptr<ZQSearchMode>> menuModels_;
    int64_t menuType_ = 7;
    ZQSearchSections searchResults;
    const std::vector<ZQSearchRow>& datas() const { return m_model.rows(); }
    int64_t searchResultIndex_ = -1;
    std::shared_ptr<TPDFSelection> currentSel;
    std::shared_ptr<ZQSearchMode> currentModel_;
    bool isSelectTableViewCell = true;
    // Replace All's "nothing found" alert; a test gives its own.
    std::function<void(const QString& message)> showAlert;

    const std::shared_ptr<ZQNSearchHanddler>& handdler() const { return m_handdler; }
    // Takes another front end's engine (the find window's), keeping its view.
    void setHanddler(std::shared_ptr<ZQNSearchHanddler> handdler);
    TPDFListView* pdfView() const { return m_pdfView; }
    void setPdfView(TPDFListView* view);
    ZQBotaSearchViewControllerDelegate* delegate() const { return m_delegateOwner ? m_delegate : nullptr; }
    void setDelegate(ZQBotaSearchViewControllerDelegate* delegate, QObject* owner);
    ZQOwnerPasswordGate& gate() { return m_gate; }
    bool isLoadingShown() const;
    bool isLoadingPending() const { return m_loadingTimer.isActive(); }

    // --- searching and showing ---
    void search(const QString& keyword);
    void reloadResults(bool refreshInputs);
    void updateEmptyState();
    void updateResultLabel();
    void updateButtonStates();
    QString resultLabelText() const;
    void delayShowLoadingView();

    // --- modes ---
    void refreshMode();
    void setSearchMode(bool searchAgain);
    void showReplaceMode(bool searchAgain);
    void handleTopItemClick(int code, const QVariantList& values);

    // --- actions ---
    void _previousAction();
    void _nextAction();
    void _replaceAction();
    void _replaceAllAction();
    void showSearchOptionsMenu(ComponentButton* from);
    static MenuItems searchOptionItems(ZQNBotaSearchType type);
    void moveToResult(Direction direction);

    // --- the result list ---
    void reloadTable();
    int selectedRow() const;
    void selectRow(int row);
    void tableViewSelectionDidChange();
    int rowHeight(int row) const;
    const ZQTableRowView* rowViewForRow(int row) const;
    QString copyText(const std::set<int>& rows) const;
    // The header's click: collapses or expands its page.
    void toggleSection(const std::shared_ptr<ZQBotaSearchSectionModel>& section);
    // The context menu for a right click at the point (window coordinates).
    QMenu* menuForClick(const QPoint& windowPoint);
    static MenuItems annotationMenuItems();
    void chooseAnnotationMenuItem(int position);
    void addAnnotationsForSelections();
    static int64_t annotationTypeForMenuPosition(int position);

    // ZQBotaTableViewDelegate
    bool tableViewCopyRowsWithIndexes(ZQBotaTableView*, const std::set<int>& rows) override;
    std::optional<bool> tableViewCanCopyRowsWithIndexes(ZQBotaTableView*, const std::set<int>& rows) override;
    bool tableViewMoveUp(ZQBotaTableView*) override;
    bool tableViewMoveDown(ZQBotaTableView*) override;
    bool tableViewMoveRight(ZQBotaTableView*) override;
    std::optional<std::shared_ptr<ZQImageToolTipContext>> tableViewImageContextForRow(ZQBotaTableView*, int row) override;
    // The preview destination of a row: none outside the list, the number -1 for a header.
    std::optional<std::variant<std::shared_ptr<TPDFDestination>, int>> imageContextForRow(int row) const;

    // ComponentGroupDelegate
    void componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentGroupDidDismiss(ComponentGroup* group) override;

    void updateUILanguage() override;
    void updateUIThemeColor() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTopHeight(bool replace);
    void enterReplaceMode(bool searchAgain);
    // Searches the field's text again on the next turn of the main queue (not when it is empty).
    void searchAgainSoon();
    void stepResult(bool forward);
    void moveSelection(int step);
    void rebuildPagelessSelection(ZQSearchMode& result) const;
    int resultRowsUpTo(int row) const;
    QString searchText() const;
    QString replaceText() const;
    void setButtonDisabled(ComponentButton* button, bool disabled);

    std::shared_ptr<ZQNSearchHanddler> m_handdler;
    QPointer<TPDFListView> m_pdfView;
    ZQBotaSearchViewControllerDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateOwner;
    ZQSearchResultModel m_model;
    ZQSearchResultDelegate* m_rowDelegate = nullptr;
    ZQOwnerPasswordGate m_gate{this};
    QTimer m_loadingTimer;
    int m_topHeight = 0;
    bool m_fillingInputs = false;
    // The view's tool mode changes: Replace follows content editing in and out.
    orlo::ObserverToken m_toolModeObserver;
};
