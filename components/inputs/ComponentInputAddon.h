#pragma once

#include "InputParts.h"
#include "base/ComponentBaseXibView.h"
#include "base/ComponentPropertyInfo.h"
#include "base/ComponentTextLabel.h"
#include "theme/ComponentTypes.h"

#include <QImage>
#include <QLabel>
#include <QPainterPath>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

enum class InputAddonType : int { label = 0, text = 1, icon = 2, dropdown = 3 };

class InputAddonPropertyInfo : public ComponentPropertyInfo {
public:
    // Stands for the width of the icon and of the drop-down arrow.
    QSizeF iconSize = QSizeF(0, 0);
};

// What an add-on box shows; shared by the owner and the view, which writes `state`.
class ComponentInputAddonProperty {
public:
    ComponentInputAddonProperty(ComponentSize size, ComponentState state, bool isDisabled, bool addOnBefore,
                                bool onlyRead, InputAddonType addonType, std::optional<QImage> iconImage,
                                std::optional<QImage> iconImage_dis, std::optional<QString> text);

    ComponentSize size;
    ComponentState state;
    bool isDisabled;
    // The box stands before the input (on its left in a left-to-right layout).
    bool addOnBefore;
    // Drawn with the normal colours whatever the state; clicks send nothing.
    bool onlyRead;
    InputAddonType addonType;
    std::optional<QImage> iconImage;
    std::optional<QImage> iconImage_dis;
    std::optional<QString> text;
    std::shared_ptr<InputAddonPropertyInfo> propertyInfo;

    static std::shared_ptr<ComponentInputAddonProperty> makeDefault();
};

// The box that stands directly before or after a single-line input: a fixed text, an icon, or
// a text with a drop-down arrow, drawn with a border on the three sides away from the input.
class ComponentInputAddon : public ComponentBaseXibView {
    Q_OBJECT
public:
    using Action = std::function<void(ComponentInputAddon*)>;

    explicit ComponentInputAddon(QWidget* parent = nullptr);

    QWidget* contendBox = nullptr;
    ComponentTextLabel* titleLabel = nullptr;
    QLabel* dropDownImage = nullptr;
    QLabel* iconImage = nullptr;
    qreal labelLeftConst = 0;
    qreal labelRightConst = 0;

    std::shared_ptr<ComponentInputAddonProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentInputAddonProperty> properties);
    // Stores the record without resolving or laying it out.
    void storeProperties(std::shared_ptr<ComponentInputAddonProperty> properties);

    void reloadData();
    void setupUI();
    void refreshUI();
    void setTarget(QObject* target, Action action);
    void uiThemeChanged() override;

    void mouseEntered() override;
    void mouseExited() override;
    void mouseUp(QMouseEvent* event) override;

    using Look = FieldLook;
    // None for the label type, which draws no box.
    std::optional<Look> currentLook() const;
    // The open outline along the three edges away from the input.
    QPainterPath outline() const;
    // Whether the box stands left of the input on screen.
    bool standsLeftOfInput() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    std::shared_ptr<ComponentInputAddonProperty> m_properties;
    QPointer<QObject> m_target;
    Action m_action;
};
