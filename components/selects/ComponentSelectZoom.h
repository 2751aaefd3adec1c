#pragma once

#include "base/ComponentProperty.h"

#include "base/ComponentBaseXibView.h"
#include "base/ComponentPropertyInfo.h"
#include "inputs/ComponentTextField.h"
#include "menus/ComponentGroup.h"

#include <QLabel>
#include <QPointer>

#include <memory>

class ComponentButton;
class ComponentSelectZoom;
class MenuItemBox;

class SelectZoomPropertyInfo : public ComponentPropertyInfo {};

// What a zoom select shows. Shared by the owner and the view, which writes `state` and `text`.
class ComponentSelectZoomProperty : public ComponentProperty {
public:
    ComponentSelectZoomProperty(ComponentState state, bool isDisabled, QString text,
                                std::optional<QImage> leftIcon_nor, std::optional<QImage> leftIcon_dis,
                                std::optional<QImage> dropdownIcon, std::optional<QImage> rightIcon_nor,
                                std::optional<QImage> rightIcon_dis, bool isEditable,
                                std::optional<QString> regexString, std::optional<QString> textUnit);

    ComponentState state;
    bool isDisabled;
    QString text;
    std::optional<QImage> leftIcon_nor;
    std::optional<QImage> leftIcon_dis;
    std::optional<QImage> dropdownIcon;
    std::optional<QImage> rightIcon_nor;
    std::optional<QImage> rightIcon_dis;
    bool isEditable;
    // The characters the value accepts while typed (a set, not a pattern); none accepts all.
    std::optional<QString> regexString;
    std::optional<QString> textUnit;
    std::shared_ptr<SelectZoomPropertyInfo> propertyInfo;
    MenuItems menuItemArr;
};

// Told of every press, choice and edit of a zoom select; every method is optional.
class ComponentSelectZoomDelegate {
public:
    virtual ~ComponentSelectZoomDelegate() = default;
    virtual void componentSelectZoomDidShowWithView(ComponentSelectZoom*) {}
    virtual void componentSelectZoomDidSelectWithView(ComponentSelectZoom*, std::shared_ptr<ComponentMenuitemProperty>) {}
    virtual void componentSelectZoomDidReduceWithView(ComponentSelectZoom*) {}
    virtual void componentSelectZoomDidAddWithView(ComponentSelectZoom*) {}
    virtual void componentSelectZoomDidChangedWithView(ComponentSelectZoom*) {}
    virtual void componentSelectZoomDidEndEditingWithView(ComponentSelectZoom*) {}
};

// The zoom control of the toolbars: a reduce button, the value (typed when allowed, or chosen
// from a list of zoom steps under it) with its arrow, and an add button. It computes no zoom:
// the owner reads `properties.text` on each report and shows the new value.
class ComponentSelectZoom : public ComponentBaseXibView,
                            public ComponentGroupDelegate,
                            public ComponentTextFieldDelegate {
    Q_OBJECT
public:
    explicit ComponentSelectZoom(QWidget* parent = nullptr);
    ~ComponentSelectZoom() override;

    MenuItemBox* contendBox = nullptr;
    ComponentButton* reduceButton = nullptr;
    ComponentButton* addButton = nullptr;
    MenuItemBox* infoBox = nullptr;
    ComponentTextField* infoLabel = nullptr;
    QLabel* dropdownImage = nullptr;
    // The entry chosen last, marked when the list opens.
    std::shared_ptr<ComponentMenuitemProperty> selItemProperty;
    // Held weakly; an object that is also a ComponentSelectZoomDelegate.
    QPointer<QObject> delegate;

    std::shared_ptr<ComponentSelectZoomProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentSelectZoomProperty> properties);

    void setTooltips(const QString& reduce, const QString& add);
    void reloadData();
    void updatePropertyText(const QString& text);
    void setupUI();
    void refreshUI();
    void showGroupView();
    void hideGroupView();
    void reductButtonClick(ComponentButton* button);
    void addButtonClick(ComponentButton* button);
    // The text with every Unicode scalar outside `allowedChars` dropped; a subclass may filter
    // otherwise.
    virtual QString filterString(const QString& text, const QString& allowedChars) const;
    // The text input's emoji filter.
    static QString removeEmojisFrom(const QString& text);

    void configProperty(bool unused) override;
    void uiThemeChanged() override;
    void mouseEntered() override;
    void mouseMoved() override;
    void mouseExited() override;
    void mouseDown(QMouseEvent* event) override;

    void componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> entry) override;
    void componentGroupDidDismiss(ComponentGroup* group) override;
    void componentTextFieldDidResponderChanged(QLineEdit* textField) override;
    void controlTextDidChange();
    void controlTextDidEndEditing();

    ComponentGroup* groupView() const { return m_groupView.get(); }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ComponentSelectZoomDelegate* zoomDelegate() const;
    void layoutParts();

    std::shared_ptr<ComponentSelectZoomProperty> m_properties;
    std::unique_ptr<ComponentGroup> m_groupView;
    QPointF m_pointer;
};
