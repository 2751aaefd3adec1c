#pragma once

#include "base/ComponentProperty.h"

#include "ComponentDropdown.h"

#include "base/ComponentBaseXibView.h"
#include "base/ComponentTextLabel.h"
#include "menus/ComponentGroup.h"

#include <QLabel>
#include <QPointer>

#include <memory>

class CButton;
class ComponentDropdownTool;
class MenuItemBox;

class DropDownToolPropertyInfo : public ComponentPropertyInfo {};

// What a toolbar tool shows. Shared by the owner and the view, which writes `state`.
class ComponentDropdownToolProperty : public ComponentProperty {
public:
    ComponentDropdownToolProperty(ComponentState state, std::optional<QString> text, bool disabled,
                                  std::optional<QImage> leftIcon, bool showDropdown, std::optional<QImage> arrowIcon,
                                  QString identifier);

    ComponentState state;
    std::optional<QString> text;
    bool showDropdown;
    std::optional<QImage> leftIcon;
    bool isDisabled;
    // None shows the library's "suffix" arrow.
    std::optional<QImage> arrowIcon;
    QString identifier;
    std::shared_ptr<DropDownPropertyInfo> propertyInfo;
    // None: the tool opens no list.
    std::optional<MenuItems> menuItemArr;
    std::optional<QString> englishTitle;
};

// Told of the tool's clicks and of its list; every method is optional.
class ComponentDropdownToolDelegate {
public:
    virtual ~ComponentDropdownToolDelegate() = default;
    virtual void componentDropdownToolDidClickedSelf(ComponentDropdownTool*) {}
    virtual void componentDropdownToolDidShowPopupView(ComponentDropdownTool*) {}
    virtual void componentDropdownToolDidDismissPopupView(ComponentDropdownTool*) {}
    virtual void componentDropdownToolDidClicked(ComponentDropdownTool*, std::shared_ptr<ComponentMenuitemProperty>) {}
};

// The flat button of the toolbars: an optional icon, title and arrow on a background that
// lights up on hover and while pressed; with menu entries a click shows them in a pop-up list
// just below it. The owner gives it its frame.
class ComponentDropdownTool : public ComponentBaseXibView, public ComponentGroupDelegate {
    Q_OBJECT
public:
    explicit ComponentDropdownTool(QWidget* parent = nullptr);
    ~ComponentDropdownTool() override;

    MenuItemBox* contendBox = nullptr;
    QLabel* iconImage = nullptr;
    QLabel* dropImage = nullptr;
    ComponentTextLabel* titleLabel = nullptr;
    // The transparent button over the tool that takes its clicks.
    CButton* contendButton = nullptr;
    qreal imageLeftConst = 4;
    qreal imageWidthConst = 20;
    qreal labelLeftConst = 4;
    // Held weakly; an object that is also a ComponentDropdownToolDelegate.
    QPointer<QObject> delegate;

    std::shared_ptr<ComponentDropdownToolProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentDropdownToolProperty> properties);

    void setupUI();
    void refreshUI();
    void reloadData();
    void uiThemeChanged() override;
    void contendClicked();
    void mouseEntered() override;
    void mouseExited() override;
    void componentGroupDidDismiss(ComponentGroup* group) override;
    void componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> entry) override;

    ComponentGroup* groupView() const { return m_groupView.get(); }
    // The images the icon and the arrow show.
    std::optional<QImage> shownIcon() const { return m_shownIcon; }
    std::optional<QImage> shownArrow() const { return m_shownArrow; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ComponentDropdownToolDelegate* toolDelegate() const;
    void layoutParts();

    std::shared_ptr<ComponentDropdownToolProperty> m_properties;
    std::unique_ptr<ComponentGroup> m_groupView;
    std::optional<QImage> m_shownIcon;
    std::optional<QImage> m_shownArrow;
};
