#pragma once

#include "base/ComponentBaseXibView.h"
#include "base/ComponentPropertyInfo.h"

#include <QImage>
#include <QLabel>

#include <optional>

class InputBox;

class CardFilePropertyInfo : public ComponentPropertyInfo {
public:
    std::optional<QFont> textFont_active;
    QColor subTextColor = systemLabelColor();
    QFont subTextFont = systemFont(14);
    qreal iconImageHeight = 168;
    qreal iconImageWidth = 126;
    qreal infoLabelHeight = 32;
    // Written back by the card so that owners can compute its height.
    qreal subLabelHeight = 0;
    qreal topIconOffset = 0;
    qreal bottomOffset = 0;
    qreal topLabelOffset = 0;
};

// What a file or folder card shows. Shared by the owner and the card, which moves `state`
// between normal and hover; only the owner sets pressed (the selected card).
class ComponentCardFileProperty {
public:
    ComponentCardFileProperty(bool folder, ComponentState state, std::optional<QImage> icon,
                              std::optional<QString> text, std::optional<QString> subText,
                              std::optional<QImage> markIcon);
    bool folder;
    ComponentState state;
    std::optional<QImage> icon;
    std::optional<QString> text;
    std::optional<QString> subText;
    std::optional<QImage> markIcon;
    bool isShowSubText = false;
    bool isShowMarkIcon = false;
    std::shared_ptr<CardFilePropertyInfo> propertyInfo;
};

// The card of one file or folder: a large icon, a title, an optional subtitle and mark. It
// reports nothing; the owner recognises clicks itself.
class ComponentCardFile : public ComponentBaseXibView {
    Q_OBJECT
public:
    explicit ComponentCardFile(QWidget* parent = nullptr);

    InputBox* backgroundBox = nullptr;
    QWidget* contendBox = nullptr;
    QLabel* iconImage = nullptr;
    QLabel* infoLabel = nullptr;
    QLabel* subTitleLabel = nullptr;
    QLabel* markImage = nullptr;
    // Carries the icon's frame (none for a folder).
    InputBox* iconImageBGView = nullptr;
    // The layout constants; the card places its parts by them.
    qreal iconImageWidthConstraint = 126;
    qreal iconImageHeightConstraint = 168;
    qreal infoLabelHeightConstraint = 32;
    qreal subLabelHeightConstraint = 16;
    qreal iconImageTopConstraint = 12;
    qreal infoLabelTopConstraint = 8;
    qreal bottomConstraint = 12;
    // The corner radius the icon view is clipped to.
    qreal iconCornerRadius = 0;

    std::shared_ptr<ComponentCardFileProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentCardFileProperty> properties);
    void setupUI();
    void refreshUI();
    void reloadData();

    void uiThemeChanged() override;
    void mouseEntered() override;
    void mouseExited() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    std::shared_ptr<ComponentCardFileProperty> m_properties;
};
