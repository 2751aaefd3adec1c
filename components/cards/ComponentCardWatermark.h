#pragma once

#include "CardParts.h"
#include "base/ComponentBaseXibView.h"
#include "base/ComponentPropertyInfo.h"

#include <QImage>
#include <QLabel>

#include <functional>
#include <optional>

class ComponentCardWatermark;

class CardWatermarkPropertyInfo : public ComponentPropertyInfo {
public:
    std::optional<QFont> textFont_active;
};

// What a template card shows. Shared by the owner and the card; the owner sets the active
// (pressed) state, the card moves only between normal and hover.
class ComponentCardWMProperty {
public:
    ComponentCardWMProperty(ComponentState state, std::optional<QImage> icon, std::optional<QImage> bgIcon,
                            std::optional<QString> text, std::optional<QImage> editIcon,
                            std::optional<QImage> deleteIcon, bool hideCheckBox);
    ComponentState state;
    std::optional<QImage> icon;
    std::optional<QImage> bgIcon;
    std::optional<QString> text;
    std::optional<QImage> editIcon;
    std::optional<QImage> deleteIcon;
    bool hideCheckBox;
    std::shared_ptr<CardWatermarkPropertyInfo> propertyInfo;
};

class ComponentCardWatermarkDelegate {
public:
    virtual ~ComponentCardWatermarkDelegate() = default;
    virtual void componentSliderDidEdit(ComponentCardWatermark*) {}
    virtual void componentSliderDidDelete(ComponentCardWatermark*) {}
};

// The card of one saved template: two pictures, the name, a check mark when active, and edit
// and delete buttons on hover and when active. Reports clicks to a target and the buttons to
// the delegate.
class ComponentCardWatermark : public ComponentBaseXibView {
    Q_OBJECT
public:
    using Action = std::function<void(ComponentCardWatermark*)>;

    explicit ComponentCardWatermark(QWidget* parent = nullptr);

    InputBox* contendBox = nullptr;
    QLabel* bgImage = nullptr;
    QLabel* iconImage = nullptr;
    QLabel* infoLabel = nullptr;
    ComponentCheckBox* checkBoxView = nullptr;
    ComponentButton* editButton = nullptr;
    ComponentButton* deleteButton = nullptr;
    // The frame of both pictures.
    qreal imageCornerRadius = 4;
    QColor imageBorderColor;

    // Held weakly; an object that is also a ComponentCardWatermarkDelegate.
    QPointer<QObject> delegate;

    std::shared_ptr<ComponentCardWMProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentCardWMProperty> properties);
    // The hover tool tips of the edit and the delete button; none removes one.
    void updatePlaceholder(const std::optional<QString>& edit, const std::optional<QString>& remove);
    void setupUI();
    void refreshUI();
    void buttonClicked(ComponentButton* sender);
    void reloadData();
    void setTarget(QObject* target, Action action);

    void uiThemeChanged() override;
    void mouseEntered() override;
    void mouseMoved() override;
    void mouseExited() override;
    void mouseUp(QMouseEvent* event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeParts();

    std::shared_ptr<ComponentCardWMProperty> m_properties;
    CardMarks m_marks;
    QPointer<QObject> m_target;
    Action m_action;
};
