/*
 * Declares a card for one image, the record it shows and the style kept in that record. The owner
 * hands over a record with setProperties and a callback with setTarget; the card styles the
 * record, and a mouse release runs the callback. After writing a new state into the shared record,
 * reloadData is enough, but a new image needs setupUI or setProperties.
 */
#pragma once

#include "CardParts.h"
#include "base/ComponentBaseXibView.h"
#include "base/ComponentPropertyInfo.h"

#include <QImage>
#include <QLabel>

#include <functional>
#include <optional>

class CardStampPropertyInfo : public ComponentPropertyInfo {};

// What a stamp card shows. Shared by the owner and the card, which writes `state`.
class ComponentCardStampProperty {
public:
    ComponentCardStampProperty(ComponentState state, std::optional<QImage> icon);
    ComponentState state;
    std::optional<QImage> icon;
    std::shared_ptr<CardStampPropertyInfo> propertyInfo;
};

// A card showing one stamp image; a click toggles its selection and reports to the target.
class ComponentCardStamp : public ComponentBaseXibView {
    Q_OBJECT
public:
    using Action = std::function<void(ComponentCardStamp*)>;

    explicit ComponentCardStamp(QWidget* parent = nullptr);

    InputBox* contendBox = nullptr;
    QLabel* iconImage = nullptr;
    // Borrowed from m_marks, as are the two buttons below.
    ComponentCheckBox* checkBoxView = nullptr;
    ComponentButton* editButton = nullptr;
    ComponentButton* deleteButton = nullptr;

    std::shared_ptr<ComponentCardStampProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentCardStampProperty> properties);
    void setupUI();
    void refreshUI();
    void reloadData() { refreshUI(); }
    void setTarget(QObject* target, Action action);

    void uiThemeChanged() override;
    void mouseEntered() override;
    void mouseExited() override;
    void mouseDown(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<ComponentCardStampProperty> m_properties;
    CardMarks m_marks;
    // Held weakly: once the target is destroyed, the callback is no longer run.
    QPointer<QObject> m_target;
    Action m_action;
};
