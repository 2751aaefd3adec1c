#pragma once

#include "cards/ComponentCardPDFTool.h"
#include "home/ZQNHomeQuickToolManager.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class ComponentButton;
class ComponentMessage;
class ComponentTag;
class ZQNQuickToolWindowController;
class ZQNQuickToolCollectionView;
class ZQHomeFilesEmptyHeaderView;

// A place in the chooser's list: the section (0 shown, 1 others) and the item in it.
struct ZQNQuickToolIndexPath {
    int section = 0;
    int item = 0;
    bool operator==(const ZQNQuickToolIndexPath& other) const = default;
};

class ZQNQuickToolWindowDelegate {
public:
    virtual ~ZQNQuickToolWindowDelegate() = default;
    virtual void quickToolWindowDidApply(ZQNQuickToolWindowController*) {}
};

// One card of the chooser: the tool's compact card and its "NEW" tag.
class ZQNQuickToolCollectionViewItem : public QWidget, public ComponentCardPDFToolDelegate {
    Q_OBJECT
public:
    explicit ZQNQuickToolCollectionViewItem(QWidget* parent = nullptr);

    ComponentCardPDFTool* itemCardView = nullptr;
    ComponentTag* tagView = nullptr;
    std::function<void(bool)> clickCallBack;
    bool isShowState = false;
    bool isNewState = false;
    ZQNQuickToolIndexPath indexPath;

    const ZQNHomeQuickToolMode& quickToolModel() const { return m_model; }
    void setQuickToolModel(const ZQNHomeQuickToolMode& model);

    void componentCardPDFToolDidSelectedStateUpdated(ComponentCardPDFTool* card) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ZQNHomeQuickToolMode m_model = ZQNHomeQuickToolManager::quickToolMode(HomeQuickToolType::batch);
};

// The sheet in which the user picks which quick tools the home screen shows, and in which order,
// by dragging cards between the two sections. Apply stores both lists; Cancel keeps them.
class ZQNQuickToolWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    static constexpr int kMaximumShown = 8;
    enum class DropOperation { on, before };

    explicit ZQNQuickToolWindowController(QObject* parent = nullptr);
    ~ZQNQuickToolWindowController() override;

    ZQNQuickToolWindowDelegate* delegate = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* titleSubLabel = nullptr;
    QWidget* titleBox = nullptr;
    QWidget* viewBackBox = nullptr;
    ZQNQuickToolCollectionView* collectionView = nullptr;
    ComponentButton* applyButton = nullptr;
    ComponentButton* cancelButton = nullptr;
    QPointer<ComponentMessage> alertView;

    QList<int> quickToolsItemMutableArray;
    QList<ZQNHomeQuickToolMode> selectedDatas;
    QList<ZQNHomeQuickToolMode> normalDatas;
    std::optional<ZQNQuickToolIndexPath> draggedItemIndexPath;
    QList<ZQNQuickToolIndexPath> changeIndexPaths;
    // The last message shown (tests read it).
    QString lastMessage;

    // Whom the lists are read from and written to; the shared manager unless a test sets another.
    ZQNHomeQuickToolManager* manager = &ZQNHomeQuickToolManager::shared();

    void initContentView() override;
    void initData() override;
    void updateUIThemeColor() override;
    void updateUILanguage() override;

    void updateApplyButtonState();
    void refreshToolModes();
    // The drop of the recorded drag at `destination`; false when it is refused.
    bool acceptDrop(ZQNQuickToolIndexPath destination, DropOperation operation);
    void draggingSessionEnded();
    void showMessage(const QString& key);
    void applyButtonClicked();
    void cancelButtonClicked();
    bool isApplyDisabled() const;

protected:
    QWidget* loadWindow() override;

private:
    QList<ZQNHomeQuickToolMode>& section(int index) { return index == 0 ? selectedDatas : normalDatas; }
};

// The two sections of cards, four in a row, with a divider after the first; cards are dragged
// with their item number as text and dropped onto a card (exchange) or into a gap (insert).
class ZQNQuickToolCollectionView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kItemSize{204, 56};
    static constexpr int kFooter = 40;

    explicit ZQNQuickToolCollectionView(ZQNQuickToolWindowController* owner, QWidget* parent = nullptr);

    void reloadData();
    const QList<ZQNQuickToolCollectionViewItem*>& items() const { return m_items; }
    // Where a point of the view drops: the place and whether it is onto a card.
    std::pair<ZQNQuickToolIndexPath, ZQNQuickToolWindowController::DropOperation> dropTarget(QPoint point) const;
    QRect itemFrame(ZQNQuickToolIndexPath path) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    qreal interitemSpacing() const;
    int sectionTop(int section) const;
    void relayout();
    void resetAlpha();
    ZQNQuickToolCollectionViewItem* itemAt(QPoint point) const;

    ZQNQuickToolWindowController* m_owner;
    // The footer after the shown section, with its divider.
    ZQHomeFilesEmptyHeaderView* m_footer;
    QList<ZQNQuickToolCollectionViewItem*> m_items;
    QPoint m_pressPoint;
    QPointer<ZQNQuickToolCollectionViewItem> m_pressed;
};
