#pragma once

#include "ComponentSelectProperties.h"

#include "base/ComponentBaseXibView.h"
#include "base/ComponentTextLabel.h"

#include <QPointer>

#include <functional>

class InputImageButton;
class MenuItemBox;

// What a selection chip shows. Shared by the owner and the chip, which writes `state`.
class ComponentSelectionItemProperty {
public:
    ComponentSelectionItemProperty(ComponentSize size, ComponentState state, bool isDisabled, bool closeable,
                                   QString text, QString identifier);

    ComponentSize size;
    ComponentState state;
    bool isDisabled;
    // Shows the close button and widens the chip by 20.
    bool closeable;
    QString text;
    QString identifier;
    std::shared_ptr<SelectPropertyInfo> propertyInfo;
};

// One chosen value of a multiple choice: a rounded box with a title and, when asked, a close
// button that tells the target. The owner sizes and places it from the resolved style and
// removes it when told.
class ComponentSelectionItem : public ComponentBaseXibView {
    Q_OBJECT
public:
    using Action = std::function<void(ComponentSelectionItem*)>;

    explicit ComponentSelectionItem(QWidget* parent = nullptr);

    MenuItemBox* contendBox = nullptr;
    ComponentTextLabel* titleLabel = nullptr;
    InputImageButton* closeButton = nullptr;
    qreal labelRightConst = 8;
    qreal btnWidthConst = 16;

    std::shared_ptr<ComponentSelectionItemProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentSelectionItemProperty> properties);
    void configProperty(bool unused) override;
    void reloadData();
    void setupUI();
    void refreshUI();
    void uiThemeChanged() override;
    // The target is held weakly; a click on a chip whose target is gone only resets its look.
    void setTarget(QObject* target, Action action);
    void closeAction();

    void mouseEntered() override;
    void mouseExited() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    std::shared_ptr<ComponentSelectionItemProperty> m_properties;
    QPointer<QObject> m_target;
    Action m_action;
};
