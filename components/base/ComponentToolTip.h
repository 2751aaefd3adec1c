#pragma once

#include "ComponentBaseXibView.h"
#include "ComponentPropertyInfo.h"

#include <QPolygonF>
#include <QRectF>

#include <memory>
#include <optional>

// Edge and place of the bubble's arrow.
enum class ComponentPositionType : int {
    leftTop = 0, leftCenter, leftBottom, topLeft, topCenter, topRight, rightTop, rightCenter, rightBottom,
    bottomLeft, bottomCenter, bottomRight, bottomOffset,
};
std::optional<ComponentPositionType> componentPositionTypeFromRaw(int raw);

class TooltipPropertyInfo : public ComponentPropertyInfo {
public:
    std::optional<QFont> subTextFont = ComponentPropertyInfo::systemFont(13);
};

class ComponentTooltipProperty {
public:
    ComponentTooltipProperty(ComponentPositionType arrowPosition, QString title, std::optional<QString> infoString,
                             qreal textMaxWidth);

    ComponentPositionType arrowPosition;
    QString title;
    std::optional<QString> infoString;
    qreal textMaxWidth;
    std::shared_ptr<TooltipPropertyInfo> propertyInfo;
};

// The component tooltip: a rounded bubble with a title and an optional second text, and an
// arrow on one edge pointing at what it explains. Shown in a borderless window of its own.
class ComponentToolTip : public ComponentBaseXibView {
    Q_OBJECT
public:
    explicit ComponentToolTip(QWidget* parent = nullptr);
    ~ComponentToolTip() override;

    std::shared_ptr<ComponentTooltipProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentTooltipProperty> properties);

    void setupUI();
    void reloadData() { setupUI(); }

    // `point` is the bubble's lower-left corner in global (y-down) coordinates; `view` is the
    // view whose screen bounds the placement.
    void showWithPoint(QPointF point, QWidget* view);
    void removeFromSuperview();
    bool isInViewHierarchy() const;

    // The sideways move that keeps a bubble of width `width` at `x` on its screen; none when it
    // may stay.
    static std::optional<qreal> placedX(qreal x, qreal width, const QRectF& screenFrame, const QRectF& visibleFrame);
    // The arrow in the bubble's own y-up coordinates (base, base, tip).
    static QPolygonF arrowTriangle(ComponentPositionType position, qreal width, qreal height, qreal pointXToBounds);

    qreal pointXToBounds() const { return m_pointXToBounds; }
    QRectF bodyRect() const;
    QRectF titleRect() const { return m_titleRect; }
    QRectF infoRect() const { return m_infoRect; }
    QWidget* infoWindow() const { return m_infoWindow; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addGlobalMonotor();
    void clearMonitor();

    std::shared_ptr<ComponentTooltipProperty> m_properties;
    qreal m_pointXToBounds = 0;
    QPointer<QWidget> m_infoWindow;
    QMetaObject::Connection m_globalMonitor;
    qreal m_contendLeftConst = 0, m_contendRightConst = 0, m_contendTopConst = 0, m_contendBottomConst = 0;
    QRectF m_titleRect, m_infoRect;
    bool m_showInfo = false;
};
