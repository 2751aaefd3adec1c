#pragma once

#include "base/ComponentBaseXibView.h"
#include "base/ComponentPropertyInfo.h"
#include "controls/ComponentButtonProperty.h"
#include "inputs/ComponentDividerProperty.h"

#include <QImage>
#include <QPainterPath>
#include <QPointer>

#include <memory>
#include <optional>

class ComponentButton;
class ComponentDivider;
class ComponentDropdown;
class MenuItemBox;

enum class DropdownType : int { primary = 0, gray = 1 };

// None for a number that is no drop-down kind.
std::optional<DropdownType> dropdownTypeFromRaw(int raw);

// The divider colours of a drop-down button by state; also the style record of the toolbar
// tool, which leaves them absent.
class DropDownPropertyInfo : public ComponentPropertyInfo {
public:
    std::optional<QColor> divederColor_nor;
    std::optional<QColor> divederColor_hov;
    std::optional<QColor> divederColor_active;
    std::optional<QColor> divederColor_dis;
};

// What a split drop-down button shows. Shared by the owner and the view.
class ComponentDropdownProperty {
public:
    ComponentDropdownProperty(DropdownType type, ComponentSize size, ComponentState state, bool split, bool disabled,
                              QString text);

    DropdownType type;
    ComponentSize size;
    // Stored for the owner; both halves always show.
    bool split;
    bool isDisabled;
    ComponentState state;
    QString text;
    std::shared_ptr<DropDownPropertyInfo> propertyInfo;
};

// Told of clicks on either half; every method is optional.
class ComponentDropdownDelegate {
public:
    virtual ~ComponentDropdownDelegate() = default;
    virtual void componentDropdownDidClickedWithDropdown(ComponentDropdown*) {}
    // The owner is to show its menu.
    virtual void componentDropdownDidShowMenuItemWithDropdown(ComponentDropdown*) {}
};

// The split button: a text button, a thin divider and an arrow button drawn as one control.
// It keeps no entries and opens nothing: the owner answers a click on the arrow half.
class ComponentDropdown : public ComponentBaseXibView {
    Q_OBJECT
public:
    explicit ComponentDropdown(QWidget* parent = nullptr);

    MenuItemBox* contendBox = nullptr;
    ComponentButton* splitLeftButton = nullptr;
    ComponentDivider* splitCenterDivider = nullptr;
    ComponentButton* splitRightButton = nullptr;
    qreal rightBtnRightConst = 0;
    std::shared_ptr<ComponentButtonProperty> properties_leftButtons;
    std::shared_ptr<ComponentButtonProperty> properties_rightButtons;
    // Held weakly; an object that is also a ComponentDropdownDelegate.
    QPointer<QObject> componentDelegate;

    std::shared_ptr<ComponentDropdownProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentDropdownProperty> properties);
    std::shared_ptr<ComponentDividerProperty> properties_Divider() const { return m_dividerProperties; }

    void setupUI();
    void refreshUI();
    // Queued: set-up and drawing run in a later pass of the event loop.
    void reloadData();
    void uiThemeChanged() override;
    void leftButotnAction(ComponentButton* button);
    void rightButotnAction(ComponentButton* button);
    void mouseEntered() override;
    void mouseExited() override;

    // The arrow in the colour, applied once with its alpha: the chevron (12 by 8) for size M,
    // the rounded triangle (20 by 20) for every other size; drawn at twice the resolution.
    static QImage arrowImage(const QColor& color, ComponentSize size);
    // The arrow at its own size in the middle of a clear square of the given side (at least the
    // arrow's): the buttons draw their icons into a square, which would stretch the chevron.
    static QImage arrowIcon(const QColor& color, ComponentSize size, qreal side);
    // The outline of SVG path data in absolute commands (M, L, H, V, C, Z).
    static QPainterPath pathFromSvgData(const QString& data);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ComponentDropdownDelegate* dropdownDelegate() const;
    void layoutParts();

    std::shared_ptr<ComponentDropdownProperty> m_properties;
    std::shared_ptr<ComponentDividerProperty> m_dividerProperties;
};
