#pragma once

#include "ComponentGroupWindow.h"
#include "ComponentMenuitemProperty.h"

#include "base/ComponentShadowInfo.h"
#include "base/ComponentTextLabel.h"
#include "inputs/ComponentInput.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class ComponentGroup;
class ComponentGroupCollectionView;
class ComponentGroupItem;
class ComponentMenuItem;
class MenuItemBox;

// Told of what happens in a pop-up list; every method is optional. A sub-list reports to the
// delegate its parent had when it opened, naming itself.
class ComponentGroupDelegate {
public:
    virtual ~ComponentGroupDelegate() = default;
    virtual void componentGroupDidShow(ComponentGroup*) {}
    virtual void componentGroupDidSelect(ComponentGroup*, std::shared_ptr<ComponentMenuitemProperty>) {}
    virtual void componentGroupDidDismiss(ComponentGroup*) {}
    virtual void componentGroupMouseEvent(ComponentGroup*, std::shared_ptr<ComponentMenuitemProperty>,
                                          ComponentMouseState) {}
    virtual void componentGroupButtonCLicked(ComponentGroup*, std::shared_ptr<ComponentButtonProperty>) {}
    virtual void componentGroupSearchInputDidChanged(ComponentGroup*, std::shared_ptr<ComponentInputProperty>) {}
    virtual void componentGroupSearchInputDidEndEditing(ComponentGroup*, std::shared_ptr<ComponentInputProperty>) {}
};

// Only `below` is told apart: every other value, and none, opens the list above its anchor.
enum class ComponentGroupPositionType : int { below = 0, top = 1, left = 2, right = 3, center = 4 };

// The pop-up list of the component library: a column of menu entries in a window of its own,
// under an anchor view or at a point. It widens itself to its widest entry, stays on screen,
// opens sub-lists for entries with sub-entries and closes itself on a press outside it, on
// Escape, when the application goes inactive and (with clickedAutoHide) on a row click. At most
// one list is shown at a time: showing one closes the others without a report. The owner sizes
// it, gives it entries, acts on its reports and keeps it: showing takes the list out of any
// parent into its own window, and closing leaves it without one.
class ComponentGroup : public QWidget, public ComponentInputDelegate {
    Q_OBJECT
public:
    explicit ComponentGroup(QWidget* parent = nullptr);
    ~ComponentGroup() override;

    MenuItemBox* contendBox = nullptr;
    ComponentGroupCollectionView* collectionView = nullptr;
    QWidget* topItemView = nullptr;
    qreal scrollviewTopConst = 4;
    QWidget* emptyView = nullptr;
    QLabel* emptyImage = nullptr;
    ComponentTextLabel* emptyLabel = nullptr;
    qreal emptyViewCenterYConst = 0;

    QPointF pagePoint;
    QPointF positioningPoint;
    QPointer<QWidget> positioningView;
    QPointer<QWidget> positioningWindow;
    std::shared_ptr<ComponentShadowInfo> shadowInfo() const { return m_shadowInfo; }
    void setShadowInfo(std::shared_ptr<ComponentShadowInfo> info);
    std::shared_ptr<ComponentMenuitemProperty> topItemProperty;
    MenuItems menuItemArr;
    bool clickedAutoHide = true;
    QString emptyString() const { return m_emptyString; }
    void setEmptyString(const QString& text);
    std::optional<QImage> emptyIcon() const { return m_emptyIcon; }
    void setEmptyIcon(const std::optional<QImage>& icon);
    QPointer<ComponentGroup> superGroupView;
    ComponentGroup* subGroupView() const { return m_subGroupView; }
    int choosedIndex = -1;
    // Held weakly; an object that is also a ComponentGroupDelegate.
    QPointer<QObject> groupDelegate;

    ComponentGroupWindowController* windowVC() const { return m_windowVC.get(); }
    ComponentSubGroupWindowController* subWindowVC() const { return m_subWindowVC.get(); }
    ComponentMenuItem* topMenuItem() const { return m_topMenuItem; }

    void updateTopMenuitemProperty(std::shared_ptr<ComponentMenuitemProperty> entry);
    void updateGroupInfo(MenuItems items, bool scrollToChosen);
    void reloadData(bool scrollToChosen);
    // Shows the list under (or above) the anchor view, or with its bottom-left corner at the
    // point: a point of the window when one is given, else a global point. The short form
    // takes the application's active window.
    void showWithPoint(QPointF point, QWidget* view, std::optional<ComponentGroupPositionType> position);
    void showWithPoint(QPointF point, QWidget* view, std::optional<ComponentGroupPositionType> position,
                       QWidget* window);
    void refreshViewFrame();
    // Closes the list without any report.
    void removeGroupView();
    void removeSubGroupView();
    void showSubGroupWithPoint(ComponentGroupItem* item, QPointF point);
    void showSubGroupView(ComponentGroupItem* item);
    void addMonitor();
    void clearMonitor();
    bool isMonitoring() const { return m_monitoring; }
    // The list closes itself: the dismissal report, then the removal.
    void leftMouseDownAction();
    void uiThemeChanged();
    bool isShown() const;
    // The list's frame in global coordinates while it is shown.
    QRect globalFrame() const;

    static QList<ComponentGroup*> shownGroups();

    void componentInputDidChanged(ComponentInput* input) override;
    void componentInputDidEndEditing(ComponentInput* input) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ComponentGroupDelegate* delegate() const;
    void layoutParts();
    void configureItem(ComponentGroupItem* item, int index);
    void itemClicked(ComponentGroupItem* item);
    void itemMouse(ComponentGroupItem* item, ComponentMouseState state);
    bool hasSearchRow() const;
    bool judgePress(const QPointF& global, Qt::MouseButton button);
    void applicationBecameInactive();
    QRectF screenArea(QWidget* window) const;

    std::shared_ptr<ComponentShadowInfo> m_shadowInfo;
    QString m_emptyString = QStringLiteral("No Data");
    std::optional<QImage> m_emptyIcon;
    ComponentMenuItem* m_topMenuItem = nullptr;
    QPointer<ComponentGroup> m_subGroupView;
    std::unique_ptr<ComponentGroupWindowController> m_windowVC;
    std::unique_ptr<ComponentSubGroupWindowController> m_subWindowVC;
    bool m_monitoring = false;
    QMetaObject::Connection m_stateConnection;
    // The last press judged: a press reaches the filter once per receiver on its way.
    struct PressKey {
        quint64 timestamp = 0;
        QPointF global;
        int button = 0;
        bool operator==(const PressKey&) const = default;
    } m_lastPress;
    orlo::ObserverToken m_themeObserver;
};
