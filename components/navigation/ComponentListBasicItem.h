#pragma once

#include "base/ComponentBaseXibView.h"
#include "NavigationParts.h"
#include "base/ComponentPropertyInfo.h"

#include <QImage>

#include <memory>
#include <optional>

class InputBox;
class ComponentTextLabel;

class ListBasicItemPropertyInfo : public ComponentPropertyInfo, public RowEditingStyle {};

class ComponentListBasicItemProperty {
public:
    ComponentListBasicItemProperty(ComponentSize size, ComponentState state, QString text,
                                   std::optional<QImage> leftIcon, std::optional<QImage> rightIcon, bool showSort,
                                   bool isDisable);

    ComponentSize size;
    ComponentState state;
    QString text;
    std::optional<QImage> leftIcon;
    std::optional<QImage> rightIcon;
    bool showSort;
    bool isDisable;
    std::shared_ptr<ListBasicItemPropertyInfo> propertyInfo;
};

// A one-line list row: optional sort handle, left icon, text and right icon on a box whose fill
// shows hover and pressed. A double click on the text renames it in place; the edited text is
// stored in the record and never leaves it empty.
class ComponentListBasicItem : public ComponentBaseXibView {
    Q_OBJECT
public:
    explicit ComponentListBasicItem(QWidget* parent = nullptr);

    InputBox* contendBox = nullptr;
    NavImageView* sortIconView = nullptr;
    NavImageView* leftIconView = nullptr;
    NavImageView* rightIconView = nullptr;
    RowTextEditor* inputField = nullptr;
    ComponentTextLabel* inputLabel = nullptr;
    qreal leftIconLeftConst = 8;
    qreal fieldLeftConst = 8;
    qreal fieldRightConst = 8;
    static constexpr qreal rightIconRightConst = 8;

    std::shared_ptr<ComponentListBasicItemProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentListBasicItemProperty> properties);

    void setUp();
    void setupUI();
    void refreshUI();
    void reloadData();
    void textFieldDidEndEditingNotification();

    void mouseEntered() override;
    void mouseExited() override;
    void mouseDown(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeParts();

    std::shared_ptr<ComponentListBasicItemProperty> m_properties;
    int m_clickCount = 1;
};
