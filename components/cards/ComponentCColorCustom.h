#pragma once

#include "ComponentCColorItem.h"
#include "base/ComponentBaseXibView.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class InputBox;
class QColorDialog;

// The desktop's colour panel as the component library shares it: one non-modal window that
// sends each colour picked to whoever took it last; a target that is gone receives nothing.
class ComponentColorPanel {
public:
    using Action = std::function<void(const QColor&)>;
    static ComponentColorPanel& shared();

    bool exists() const;
    void setTarget(QObject* target, Action action);
    void clearTarget();
    QObject* target() const { return m_target; }
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // Moves the panel's top-left corner there (global, y down), keeping its size.
    void setFrameOrigin(const QPoint& origin);
    QPoint frameOrigin() const { return m_origin; }
    void orderFront();
    bool isVisible() const;
    // A pick in the panel: the current colour becomes it and the target's action runs.
    void send(const QColor& color);
    // The picture of a button that opens the panel: the library's own image, else a hue wheel.
    static QPixmap artwork(qreal scale);

private:
    ComponentColorPanel() = default;
    QColorDialog* dialog();

    QPointer<QColorDialog> m_dialog;
    QPointer<QObject> m_target;
    Action m_action;
    QColor m_color = Qt::black;
    QPoint m_origin;
};

// The custom-colour swatch at the end of a colour row: shows the custom colour, and a release
// on its panel area opens the colour panel preset to it. Every colour picked there becomes the
// record's colour and is reported twice: as a chosen colour and as a panel colour.
class ComponentCColorCustom : public ComponentBaseXibView {
    Q_OBJECT
public:
    explicit ComponentCColorCustom(QWidget* parent = nullptr);

    InputBox* contendBox = nullptr;
    QLabel* colorImage = nullptr;
    InputBox* colorBox = nullptr;
    InputBox* coverView = nullptr;
    // An object that is also a ComponentCColorDelegate; held weakly.
    QPointer<QObject> delegate;

    std::shared_ptr<ComponentCColorProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentCColorProperty> properties);

    void setupUI() {}
    void refreshUI();
    void reloadData() { refreshUI(); }
    // The colour panel's action.
    void colorChoose(const QColor& color);
    // The release of a click at a point of the swatch.
    void mouseUpAction(QPointF localPoint);

    void uiThemeChanged() override;
    void mouseEntered() override;
    void mouseExited() override;
    void mouseUp(QMouseEvent* event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ComponentCColorDelegate* colorDelegate() const;

    std::shared_ptr<ComponentCColorProperty> m_properties;
};
