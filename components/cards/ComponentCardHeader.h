#pragma once

#include "CardParts.h"
#include "ComponentCPosition.h"
#include "base/ComponentBaseXibView.h"
#include "base/ComponentPropertyInfo.h"

#include <QLabel>

#include <functional>
#include <optional>

class InputBox;

class CardHeaderPropertyInfo : public ComponentPropertyInfo {};

// One item of a header card: a small position grid and its caption.
class CardHeaderItemInfo {
public:
    CardHeaderItemInfo(std::shared_ptr<ComponentCPositionProperty> property, std::optional<QString> text);
    std::shared_ptr<ComponentCPositionProperty> property;
    std::optional<QString> text;
};

// What a header card shows. Shared by the owner and the card, which writes `state`.
class ComponentCardHeaderProperty {
public:
    ComponentCardHeaderProperty(ComponentState state, std::optional<QString> text,
                                QList<std::shared_ptr<CardHeaderItemInfo>> items);
    ComponentState state;
    std::optional<QString> text;
    QList<std::shared_ptr<CardHeaderItemInfo>> items;
    std::shared_ptr<CardHeaderPropertyInfo> propertyInfo;
};

// Kinds of header; no record or view of the library reads one.
enum class ComponentHeaderType : int { header = 0, footer = 1, headerAndFooter = 2 };
std::optional<ComponentHeaderType> componentHeaderTypeFromRaw(int raw);

// One row of a header card. Clicks on it go on to the card.
class ComponentCardHeaderItem : public ComponentBaseXibView {
    Q_OBJECT
public:
    explicit ComponentCardHeaderItem(QWidget* parent = nullptr);

    InputBox* contendBox = nullptr;
    ComponentCPosition* positionView = nullptr;
    QLabel* titleLabel = nullptr;

    std::shared_ptr<CardHeaderItemInfo> itemInfo() const { return m_itemInfo; }
    void setItemInfo(std::shared_ptr<CardHeaderItemInfo> info);
    void setupUI();
    void refreshUI();
    void reloadData();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<CardHeaderItemInfo> m_itemInfo;
};

// A selectable card with a title and rows of small position grids; hovering shows edit and
// delete buttons, a click toggles the selection and reports to the target.
class ComponentCardHeader : public ComponentBaseXibView {
    Q_OBJECT
public:
    using Action = std::function<void(ComponentCardHeader*)>;

    explicit ComponentCardHeader(QWidget* parent = nullptr);

    InputBox* contendBox = nullptr;
    // Holds the item rows; the rows are placed from its top edge.
    QWidget* infoContendView = nullptr;
    QLabel* infoLabel = nullptr;
    ComponentCheckBox* checkBoxView = nullptr;
    ComponentButton* editButton = nullptr;
    ComponentButton* deleteButton = nullptr;

    std::shared_ptr<ComponentCardHeaderProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentCardHeaderProperty> properties);
    void setupUI();
    void refreshUI();
    void reloadData() { refreshUI(); }
    void setTarget(QObject* target, Action action);

    QList<ComponentCardHeaderItem*> itemViews() const;

    void uiThemeChanged() override;
    void mouseEntered() override;
    void mouseExited() override;
    void mouseDown(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void configProperties();
    void placeParts();

    std::shared_ptr<ComponentCardHeaderProperty> m_properties;
    CardMarks m_marks;
    QPointer<QObject> m_target;
    Action m_action;
};
