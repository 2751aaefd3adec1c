#pragma once

#include "ComponentCSelectorProperty.h"
#include "base/ComponentBaseXibView.h"

#include <QLabel>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>

class InputBox;

// An icon in a box with an optional caption below it. It never presses itself: the owner shows
// a choice by setting the record's state to pressed. A release reports to the target.
class ComponentCSelector : public ComponentBaseXibView {
    Q_OBJECT
public:
    using Action = std::function<void(ComponentCSelector*)>;

    explicit ComponentCSelector(QWidget* parent = nullptr);

    InputBox* iconBox = nullptr;
    QLabel* iconImage = nullptr;
    QLabel* infoLabel = nullptr;
    qreal boxHeightConst = 32;
    qreal iconImgWidthConst = 20;
    QVariant customData;

    std::shared_ptr<ComponentCSelectorProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentCSelectorProperty> properties);
    qreal boxWidth() const { return m_boxWidth; }
    void setBoxWidth(qreal width);

    void setupUI();
    void refreshUI();
    void reloadData()
    {
        setupUI();
        refreshUI();
    }
    void setTarget(QObject* target, Action action);
    // The release of a click: reports to a live target.
    void mouseUpAction();

    void uiThemeChanged() override;
    void mouseEntered() override;
    void mouseExited() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeParts();

    std::shared_ptr<ComponentCSelectorProperty> m_properties;
    qreal m_boxWidth = 32;
    std::optional<qreal> m_boxWidthSet;
    QPointer<QObject> m_target;
    Action m_action;
};
