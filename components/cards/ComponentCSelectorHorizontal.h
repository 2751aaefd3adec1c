#pragma once

#include "ComponentCSelectorProperty.h"
#include "base/ComponentBaseXibView.h"

#include <QLabel>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>

class CButton;
class InputBox;

// An icon followed by a name, the whole row one button. The row is pressed from the press on
// its button until the click completes; it reports first and then goes back to normal.
class ComponentCSelectorHorizontal : public ComponentBaseXibView {
    Q_OBJECT
public:
    using Action = std::function<void(ComponentCSelectorHorizontal*)>;

    explicit ComponentCSelectorHorizontal(QWidget* parent = nullptr);

    InputBox* contendBox = nullptr;
    QLabel* iconImage = nullptr;
    QLabel* nameLabel = nullptr;
    CButton* contendButton = nullptr;
    qreal iconImageWidthConst = 20;
    qreal iconImageLeftConst = 8;
    qreal iconImageRightConst = 8;
    QVariant customData;

    std::shared_ptr<ComponentCSelectorProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentCSelectorProperty> properties);

    void setupUI();
    void refreshUI();
    void reloadData()
    {
        setupUI();
        refreshUI();
    }
    void setTarget(QObject* target, Action action);

    // The press on the row's button, and its completed click.
    void contendButtonMouseDownClicked();
    void contendClicked();

    void uiThemeChanged() override;
    void mouseEntered() override;
    void mouseExited() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeParts();

    std::shared_ptr<ComponentCSelectorProperty> m_properties;
    QPointer<QObject> m_target;
    Action m_action;
};
