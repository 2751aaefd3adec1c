/*
 * Declares a round text tag and its record, whose `secondary` flag selects one of two looks. The
 * library resolves both looks into propertyInfo, and the view picks between them when it sets the
 * text colour and paints.
 */
#pragma once

#include "base/ComponentBaseXibView.h"
#include "base/ComponentPropertyInfo.h"
#include "base/ComponentTextLabel.h"

#include <functional>
#include <memory>

class TagRoundPropertyInfo : public ComponentPropertyInfo {};

class ComponentTagRoundProperty {
public:
    ComponentTagRoundProperty(bool secondary, QString text);

    bool secondary;
    QString text;
    std::shared_ptr<TagRoundPropertyInfo> propertyInfo;
};

// A pill-shaped label in the primary or the secondary look; display only.
class ComponentTagRound : public ComponentBaseXibView {
    Q_OBJECT
public:
    using Action = std::function<void(ComponentTagRound*)>;

    explicit ComponentTagRound(QWidget* parent = nullptr);

    QWidget* contendView = nullptr;
    ComponentTextLabel* titleLabel = nullptr;

    // The record is shared with the caller. Edits to it are not watched, and reloadData does
    // nothing here, so pass the record to setProperties again to show them.
    std::shared_ptr<ComponentTagRoundProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentTagRoundProperty> properties);

    void setupUI();
    void refreshUI() {}
    void reloadData() {}
    // Stored only: the round tag has no click handling.
    void setTarget(QObject* target, Action action);

    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<ComponentTagRoundProperty> m_properties;
    QPointer<QObject> m_target;
    Action m_action;
};
