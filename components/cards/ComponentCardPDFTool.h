#pragma once

#include "base/ComponentBaseXibView.h"
#include "base/ComponentPropertyInfo.h"

#include <QImage>
#include <QLabel>
#include <QVariant>

#include <optional>

class ComponentCardPDFTool;
class ComponentCheckBox;
class ComponentCheckBoxProperty;
class InputBox;

class CardPropertyInfo : public ComponentPropertyInfo {
public:
    std::optional<QColor> subTextColor;
    std::optional<QFont> subTextFont;
};

// What a PDF tool card shows. A plain data holder shared by the owner and the card.
class ComponentCardPDFToolProperty {
public:
    ComponentCardPDFToolProperty(bool collapse, ComponentState state, std::optional<QImage> icon,
                                 std::optional<QString> text, std::optional<QString> subText, bool selectedAble,
                                 bool isSelected, std::optional<QString> identifyID, bool enableMouseEnterExit,
                                 std::optional<QImage> rightIcon);
    bool collapse;
    ComponentState state;
    std::optional<QImage> icon;
    std::optional<QString> text;
    std::optional<QString> subText;
    bool selectedAble;
    bool isSelected;
    std::optional<QString> identifyID;
    bool enableMouseEnterExit;
    std::optional<QImage> rightIcon;
    std::shared_ptr<CardPropertyInfo> propertyInfo;
    QVariant customData;
};

class ComponentCardPDFToolDelegate {
public:
    virtual ~ComponentCardPDFToolDelegate() = default;
    virtual void componentCardPDFToolDidClicked(ComponentCardPDFTool*) {}
    virtual void componentCardPDFToolDidSelectedStateUpdated(ComponentCardPDFTool*) {}
};

// The card of one PDF tool: a round icon, a title and, expanded, a subtitle; a selectable card
// offers a check box that picks the tool. Reports clicks and selection changes.
class ComponentCardPDFTool : public ComponentBaseXibView {
    Q_OBJECT
public:
    explicit ComponentCardPDFTool(QWidget* parent = nullptr);

    InputBox* contendBox = nullptr;
    QLabel* iconImage = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* subTitleLabel = nullptr;
    ComponentCheckBox* checkBox = nullptr;
    QLabel* rightIconImage = nullptr;
    // Distances from the card's left and bottom edges (y up), widths and heights.
    qreal titleLabelLeftConst = 0;
    qreal titleLabelBottomConst = 0;
    qreal titleLabelWidthConst = 0;
    qreal titleLabelHeightConst = 0;
    qreal subTitleLabelLeftConst = 0;
    qreal subTitleLabelBottomConst = 0;
    qreal subTitleLabelWidthConst = 0;
    qreal subLabelHeightConst = 0;
    qreal iconWidthConst = 36;
    qreal iconCornerRadius = 18;

    // Held weakly; an object that is also a ComponentCardPDFToolDelegate.
    QPointer<QObject> delegate;

    std::shared_ptr<ComponentCardPDFToolProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentCardPDFToolProperty> properties);
    void setupUI();
    void refreshUI();
    void checkBoxAction(ComponentCheckBox* sender);
    void reloadData();

    void configProperty(bool updateWidth) override;
    void uiThemeChanged() override;
    void mouseEntered() override;
    void mouseMoved() override;
    void mouseExited() override;
    void mouseDown(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeParts();
    ComponentCardPDFToolDelegate* toolDelegate() const;

    std::shared_ptr<ComponentCardPDFToolProperty> m_properties;
    std::shared_ptr<ComponentCheckBoxProperty> m_checkBoxProperty;
};
