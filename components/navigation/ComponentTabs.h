#pragma once

#include "base/ComponentProperty.h"

#include "base/ComponentBaseXibView.h"
#include "base/ComponentPropertyInfo.h"
#include "base/ComponentTextLabel.h"
#include "theme/ComponentTypes.h"

#include <QImage>
#include <QLabel>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class CButton;
class ComponentTabs;
class ComponentTabsItem;
class MenuItemBox;

// The style families of the tabs.
enum class ComponentTabsType : int { plain = 0, shortUnderline = 1, fullUnderline = 2, divided = 3 };

// None for a number that is no tab style.
std::optional<ComponentTabsType> componentTabsTypeFromRaw(int raw);

class TabsPropertyInfo : public ComponentPropertyInfo {
public:
    // Set by the caller, never by the resolution.
    std::optional<QImage> image_nor;
    std::optional<QImage> image_hov;
    std::optional<QImage> image_active;
    std::optional<QColor> lineColor;
};

// One tab. Shared by the caller, the bar and the tab view, which writes `state`; the selected
// tab is the one in the pressed state.
class ComponentTabsProperty : public ComponentProperty {
public:
    ComponentTabsProperty(ComponentTabsType tabsType, ComponentState state, bool showIcon,
                          std::optional<QString> title, QString identifier);

    ComponentTabsType tabsType;
    ComponentState state;
    bool showIcon;
    std::optional<QString> title;
    QString identifier;
    std::shared_ptr<TabsPropertyInfo> propertyInfo;
    std::optional<QString> englishTitle;
};

// Told which tab was chosen; the record is the caller's own object.
class ComponentTabsDelegate {
public:
    virtual ~ComponentTabsDelegate() = default;
    virtual void componentTabsDidSelected(ComponentTabs*, std::shared_ptr<ComponentTabsProperty>) {}
};

// One tab: title, optional icon, the underline of the selected state, and a click reported to
// its target.
class ComponentTabsItem : public ComponentBaseXibView {
    Q_OBJECT
public:
    using Action = std::function<void(ComponentTabsItem*)>;

    explicit ComponentTabsItem(QWidget* parent = nullptr);

    MenuItemBox* contendBox = nullptr;
    ComponentTextLabel* titleLabel = nullptr;
    QLabel* iconImage = nullptr;
    MenuItemBox* lineBox = nullptr;
    qreal lineBoxHeightConst = 2;
    qreal lineBoxLeftConst = 0;
    qreal lineBoxRightConst = 0;
    qreal imagewidthConst = 0;
    CButton* contendButton = nullptr;

    std::shared_ptr<ComponentTabsProperty> properties() const { return m_properties; }
    // Stores the record, resolves its style, lays out and paints.
    void setProperties(std::shared_ptr<ComponentTabsProperty> properties);
    int tagIndex() const { return m_tagIndex; }
    void setTagIndex(int index) { m_tagIndex = index; }

    void setupUI();
    void refreshUI();
    // On the main thread at once; from another thread queued to it.
    void reloadData();
    // The target is held weakly.
    void setTarget(QObject* target, Action action);
    void contendButtonMouseDownClicked(CButton* sender);
    void contendButtonClick(CButton* sender);
    void uiThemeChanged() override;
    void mouseEntered() override;
    void mouseExited() override;

    // The icon shown, if any.
    std::optional<QImage> shownIcon() const { return m_shownIcon; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    std::shared_ptr<ComponentTabsProperty> m_properties;
    QPointer<QObject> m_target;
    Action m_action;
    int m_tagIndex = 0;
    qreal m_labelWidth = 0;
    std::optional<QImage> m_shownIcon;
};

// The horizontal tab bar: a row of tabs laid out by the style of the first record, exactly the
// clicked one marked selected, the choice told to the delegate.
class ComponentTabs : public ComponentBaseXibView {
    Q_OBJECT
public:
    explicit ComponentTabs(QWidget* parent = nullptr);

    MenuItemBox* contendBox = nullptr;
    MenuItemBox* lineBox = nullptr;
    // The laid-out width of the row (wider than the bar when the tabs do not fit).
    qreal contendWidthConst = 0;
    QList<std::shared_ptr<ComponentTabsProperty>> propertyArr;
    // Held weakly; an object that is also a ComponentTabsDelegate.
    QPointer<QObject> delegate;
    // The sum of the tabs' resolved natural widths.
    qreal viewWidth = 0;

    void updateItemProperty(const QList<std::shared_ptr<ComponentTabsProperty>>& properties);
    // Shows changed states, titles and icons without resolving again; from another thread the
    // work is queued to the main thread.
    void refreshItems();
    void reloadData();
    void cSelectorItemClicked(ComponentTabsItem* item);
    void uiThemeChanged() override;

    QList<ComponentTabsItem*> items() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
