#pragma once

#include "ComponentMenuitemProperty.h"

#include "base/ComponentBaseXibView.h"
#include "base/ComponentTextLabel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>

#include <functional>

class ComponentButton;
class ComponentCheckBox;
class ComponentDivider;
class ComponentInput;

inline const QString ComponentMenuItemUpdatedKey = QStringLiteral("ComponentMenuItemUpdatedKey");

// Asks the shown rows of the entry with this identifier to set themselves up again. The
// identifier travels as the notification's "object" text.
void postMenuItemUpdated(const QString& identifier);

// The box views of a row: a fill colour, a border colour and width.
class MenuItemBox : public QWidget {
public:
    using QWidget::QWidget;
    QColor fillColor;
    QColor borderColor;
    qreal borderWidth = 0;
    qreal cornerRadius = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The invisible button over the item part that turns a click into a selection change.
class MenuItemPartButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent*) override {}
};

// Draws one entry of a pop-up list: an item with its check box, icons, title and key
// equivalent, a divider, a header, a footer with one or two buttons, or a search field.
// Clicks change the shared entry's selection and then send one message to the target.
class ComponentMenuItem : public ComponentBaseXibView {
    Q_OBJECT
public:
    using Action = std::function<void(ComponentMenuItem*)>;
    using MouseHandle = std::function<void(ComponentMenuItem*, ComponentMouseState)>;
    using ButtonHandle = std::function<void(ComponentMenuItem*, std::shared_ptr<ComponentButtonProperty>)>;

    explicit ComponentMenuItem(QWidget* parent = nullptr);
    ~ComponentMenuItem() override;

    MenuItemBox* contendBox = nullptr;
    ComponentCheckBox* checkBox = nullptr;
    QLabel* leftIconImage = nullptr;
    ComponentTextLabel* titleLabel = nullptr;
    ComponentTextLabel* keyEquivalentLabel = nullptr;
    qreal keyEquivalentRightConst = 8;
    qreal titleLabelLeftConst = 16;
    QLabel* righticonImage = nullptr;
    MenuItemBox* separatorBox = nullptr;
    ComponentDivider* separatorDivider = nullptr;
    MenuItemBox* headerBox = nullptr;
    ComponentTextLabel* headerLabel = nullptr;
    MenuItemBox* footerBox = nullptr;
    ComponentButton* footerFirstButton = nullptr;
    ComponentButton* footerSecButton = nullptr;
    qreal footerFirstBtnWidthConst = 0;
    qreal footerSecBtnWidthConst = 0;
    MenuItemBox* searchBox = nullptr;
    ComponentInput* searchInput = nullptr;
    MenuItemPartButton* contendButton = nullptr;

    MouseHandle mouseHandle;
    ButtonHandle buttonHandle;

    std::shared_ptr<ComponentMenuitemProperty> properties() const { return m_properties; }
    // Stores the entry, resolves its style, then sets the row up and paints it.
    void setProperties(std::shared_ptr<ComponentMenuitemProperty> properties);
    void setupUI();
    void refreshUI();
    void uiThemeChanged() override;
    void setTarget(QObject* target, Action action);

    void checkBoxAction(ComponentCheckBox* sender);
    void contendBoxClicked();
    void buttonAction(ComponentButton* sender);
    void propertyUpdatedNoti(const orlo::Notification& notification);

    void mouseEntered() override;
    void mouseMoved() override;
    void mouseExited() override;

    // Removes every observation of the row and observes the update notification once.
    void setUp();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();
    // The entry's hover look, unless it is disabled or chosen; the owner hears of it either way.
    void hoverChanged(ComponentState state, ComponentMouseState report);

    std::shared_ptr<ComponentMenuitemProperty> m_properties;
    QPointer<QObject> m_target;
    Action m_action;
    orlo::ObserverToken m_updateObserver;
    // The left icon as given, before the disabled tint.
    std::optional<QImage> m_leftIcon;
};
