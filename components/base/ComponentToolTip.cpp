/*
 * Lays out, places and paints a tooltip bubble in a window of its own. Setting the properties
 * fills the look from the theme and runs setupUI, which sizes the widget and computes the text
 * rectangles that paintEvent later uses. Showing may shift the bubble to stay on the screen, which
 * switches the arrow to bottomOffset and repeats the layout. The bubble is a child of its window
 * while shown, so it has to be detached before that window goes. It closes on request, when the
 * application stops being active or when another window of the application closes.
 */
#include "ComponentToolTip.h"

#include "theme/ComponentLibrary.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {
// Used both for the strip setupUI reserves beside the body and for the triangle's height; the two
// must agree or the arrow parts from the body.
constexpr qreal kArrowDepth = 6;
constexpr qreal kArrowHalfBase = 6;
constexpr qreal kInfoWidth = 304;

enum class Edge { left, top, right, bottom };

// Relies on the order of the enum values, three to an edge: 0 to 2 left, 3 to 5 top, 6 to 8 right.
// The bottom edge takes the rest, including bottomOffset at 12.
Edge arrowEdge(ComponentPositionType position)
{
    const int raw = int(position);
    if (raw <= 2)
        return Edge::left;
    if (raw <= 5)
        return Edge::top;
    if (raw <= 8)
        return Edge::right;
    return Edge::bottom;
}
}  // namespace

// Accepts 0 to 12, the whole range of the enum, so a new position needs this bound raised as well.
std::optional<ComponentPositionType> componentPositionTypeFromRaw(int raw)
{
    if (raw < 0 || raw > 12)
        return std::nullopt;
    return static_cast<ComponentPositionType>(raw);
}

ComponentTooltipProperty::ComponentTooltipProperty(ComponentPositionType arrowPosition, QString title,
                                                   std::optional<QString> infoString, qreal textMaxWidth)
    : arrowPosition(arrowPosition), title(std::move(title)), infoString(std::move(infoString)),
      textMaxWidth(textMaxWidth), propertyInfo(std::make_shared<TooltipPropertyInfo>())
{
}

// Fills the look from theme tokens; a token that is not found leaves the value already there.
void ComponentLibrary::configTooltipComponent(ComponentTooltipProperty& properties) const
{
    TooltipPropertyInfo& info = *properties.propertyInfo;
    info.color_nor = getComponentColorFromKey("colorBg/spotlight");
    info.borderWidth = 0;
    if (auto radius = numberFromKey("radius/xs"))
        info.cornerRadius = *radius;
    if (auto padding = numberFromKey("spacing/s-1")) {
        info.layout_padding = *padding;
        info.layout_paddingLeft = *padding;
        info.layout_paddingRight = *padding;
    }
    if (auto gap = numberFromKey("spacing/xs-2")) {
        info.layout_gap = *gap;
        info.layout_paddingTop = *gap;
        info.layout_paddingBottom = *gap;
    }
    // Must follow the gap step, which has just set the top and bottom padding: a non-empty second
    // text replaces them with the larger-layout token used at the sides.
    if (properties.infoString && !properties.infoString->isEmpty()) {
        if (auto padding = numberFromKey("spacing/s-1")) {
            info.layout_paddingTop = *padding;
            info.layout_paddingBottom = *padding;
        }
    }
    if (auto color = colorFromKey("colorText/white1"))
        info.textColor = *color;
    if (auto font = getValidFontFromKey("mac/body-s-medium"))
        info.textFont = *font;
    if (auto font = getValidFontFromKey("mac/body-s-regular"))
        info.subTextFont = *font;
}

// Starts with an empty property record so that layout and painting can use m_properties without a
// null check.
ComponentToolTip::ComponentToolTip(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentTooltipProperty>(ComponentPositionType::leftTop, QString(),
                                                              std::nullopt, 304))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Any window of the application closing takes the bubble with it.
    qApp->installEventFilter(this);
}

ComponentToolTip::~ComponentToolTip()
{
    qApp->removeEventFilter(this);
    clearMonitor();
    if (m_infoWindow) {
        // The window is this widget's parent and would delete it as a child; detaching first
        // prevents a second destruction.
        setParent(nullptr);
        delete m_infoWindow.data();
    }
}

// Null is ignored and the current properties stay. The look is configured before the layout, which
// reads its paddings and fonts.
void ComponentToolTip::setProperties(std::shared_ptr<ComponentTooltipProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    ComponentLibrary::shared()->configTooltipComponent(*m_properties);
    setupUI();
}

// The widget less the arrow strip: with the arrow on the left, a widget 100 wide has a body from x
// 6 that is 94 wide.
QRectF ComponentToolTip::bodyRect() const
{
    return QRectF(m_contendLeftConst, m_contendTopConst, width() - m_contendLeftConst - m_contendRightConst,
                  height() - m_contendTopConst - m_contendBottomConst);
}

// Works from the current look and can be run again at will: the strips are cleared first, so an
// arrow that changed edge leaves no old strip behind.
void ComponentToolTip::setupUI()
{
    TooltipPropertyInfo& info = *m_properties->propertyInfo;
    m_contendLeftConst = m_contendRightConst = m_contendTopConst = m_contendBottomConst = 0;
    const Edge edge = arrowEdge(m_properties->arrowPosition);
    switch (edge) {
    case Edge::left: m_contendLeftConst = kArrowDepth; break;
    case Edge::top: m_contendTopConst = kArrowDepth; break;
    case Edge::right: m_contendRightConst = kArrowDepth; break;
    case Edge::bottom: m_contendBottomConst = kArrowDepth; break;
    }

    const QFont subFont = info.subTextFont.value_or(ComponentPropertyInfo::systemFont(13));
    m_showInfo = m_properties->infoString.has_value();
    QSizeF titleSize;
    if (m_showInfo) {
        titleSize = ComponentLibrary::sizeOfString(m_properties->title, info.textFont, 0, 0, 0);
        QSizeF infoSize = ComponentLibrary::sizeOfString(*m_properties->infoString, subFont, kInfoWidth, 0, 0);
        infoSize.setHeight(qMin<qreal>(infoSize.height(), 1000));
        // The width is fixed in this layout: side paddings of 8 give 8 + 304 + 8 = 320, and an
        // arrow at the left or right makes it 326.
        info.viewWidth = info.layout_paddingLeft + kInfoWidth + info.layout_paddingRight;
        info.viewHeight = info.layout_paddingTop + titleSize.height() + info.layout_gap + infoSize.height()
                          + info.layout_paddingBottom;
        m_titleRect = QRectF(QPointF(), titleSize);
        m_infoRect = QRectF(QPointF(), QSizeF(kInfoWidth, infoSize.height()));
    } else {
        // A title on its own is measured in the second text's font, the same one paintEvent draws
        // it with; changing one without the other would misfit the text.
        titleSize = ComponentLibrary::sizeOfString(m_properties->title, subFont, m_properties->textMaxWidth, 0, 0);
        titleSize.setHeight(qMin<qreal>(titleSize.height(), 500));
        info.viewWidth = titleSize.width() + info.layout_paddingLeft + info.layout_paddingRight;
        info.viewHeight = titleSize.height() + info.layout_paddingTop + info.layout_paddingBottom;
        m_titleRect = QRectF(QPointF(), titleSize);
        m_infoRect = QRectF();
    }
    if (edge == Edge::left || edge == Edge::right)
        info.viewWidth += kArrowDepth;
    else
        info.viewHeight += kArrowDepth;
    // Has to come before bodyRect, which reads the widget's actual size. Rounding up keeps a
    // fractional text size from losing its last pixel.
    resize(qCeil(info.viewWidth), qCeil(info.viewHeight));

    const QRectF body = bodyRect();
    if (m_showInfo) {
        m_titleRect.moveTopLeft(QPointF(body.left() + info.layout_paddingLeft, body.top() + info.layout_paddingTop));
        m_infoRect.moveTopLeft(QPointF(m_titleRect.left(), m_titleRect.bottom() + info.layout_gap));
    } else {
        // Centred across, the bottom padding measured from the body's lower edge so that the
        // title keeps clear of the arrow strip.
        m_titleRect.moveTopLeft(QPointF((width() - m_titleRect.width()) / 2,
                                        body.bottom() - info.layout_paddingBottom - m_titleRect.height()));
    }
    update();
}

// Works in y-up coordinates, so leftTop sits at 0.75 of the height. For a height of 40 its tip is
// (0, 30) and its base runs from (6, 24) to (6, 36); paintEvent flips the tip to y 10.
QPolygonF ComponentToolTip::arrowTriangle(ComponentPositionType position, qreal W, qreal H, qreal pointXToBounds)
{
    const int raw = int(position);
    auto vertical = [&](qreal x, qreal fraction, bool left) {
        const qreal y = fraction * H;
        const qreal baseX = left ? x + kArrowDepth : x - kArrowDepth;
        return QPolygonF({QPointF(baseX, y - kArrowHalfBase), QPointF(baseX, y + kArrowHalfBase), QPointF(x, y)});
    };
    auto horizontal = [&](qreal fraction, bool top, qreal shift) {
        qreal x = fraction * W + shift;
        // Keeps the whole base within the width. The inner maximum stops the upper bound from
        // falling below the lower one when the bubble is narrower than 12.
        x = qBound(kArrowHalfBase, x, qMax(kArrowHalfBase, W - kArrowHalfBase));
        const qreal baseY = top ? H - kArrowDepth : kArrowDepth;
        return QPolygonF({QPointF(x - kArrowHalfBase, baseY), QPointF(x + kArrowHalfBase, baseY),
                          QPointF(x, top ? H : 0)});
    };
    static const qreal fractionsLeftRight[] = {0.75, 0.5, 0.25};
    static const qreal fractionsTopBottom[] = {0.25, 0.5, 0.75};
    if (raw <= 2)
        return vertical(0, fractionsLeftRight[raw], true);
    if (raw <= 5)
        return horizontal(fractionsTopBottom[raw - 3], true, 0);
    if (raw <= 8)
        return vertical(W, fractionsLeftRight[raw - 6], false);
    if (raw <= 11)
        return horizontal(fractionsTopBottom[raw - 9], false, 0);
    // Starts from the middle and moves by the shift: width 200 and a shift of 30 put the tip at
    // 130, before the bounds apply.
    return horizontal(0.5, false, pointXToBounds);
}

void ComponentToolTip::paintEvent(QPaintEvent*)
{
    const TooltipPropertyInfo& info = *m_properties->propertyInfo;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = bodyRect();
    QPainterPath path;
    path.addRoundedRect(body, info.cornerRadius, info.cornerRadius);
    painter.fillPath(path, info.color_nor);
    if (info.borderWidth > 0) {
        painter.setPen(QPen(info.borderColor_nor, info.borderWidth));
        painter.drawPath(path);
    }
    // The arrow is given y-up; flip it into the widget once.
    QPolygonF arrow = arrowTriangle(m_properties->arrowPosition, width(), height(), m_pointXToBounds);
    for (QPointF& p : arrow)
        p.setY(height() - p.y());
    painter.setPen(Qt::NoPen);
    painter.setBrush(info.color_nor);
    painter.drawPolygon(arrow);

    painter.setPen(info.textColor);
    const int flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
    if (m_showInfo) {
        painter.setFont(info.textFont);
        painter.drawText(m_titleRect, flags, m_properties->title);
        painter.setFont(info.subTextFont.value_or(ComponentPropertyInfo::systemFont(13)));
        painter.drawText(m_infoRect, flags, *m_properties->infoString);
    } else {
        painter.setFont(info.subTextFont.value_or(ComponentPropertyInfo::systemFont(13)));
        painter.drawText(m_titleRect, flags, m_properties->title);
    }
}

// The right edge is tested first, against the full screen; the left tests use the available area.
// On a screen from 0 to 1440, a bubble 100 wide at 1400 moves to 1440 - 100 - 5 = 1335. With the
// available area starting at 70, an x of 50 becomes 74.
std::optional<qreal> ComponentToolTip::placedX(qreal x, qreal w, const QRectF& frame, const QRectF& visible)
{
    const qreal frameRight = frame.x() + frame.width();
    if (x + w > frameRight)
        return frameRight - w - 5;
    if (x < 0 && visible.x() > x)
        return visible.x() + 10;
    if (visible.x() > x && visible.x() > 0)
        return visible.x() + 4;
    return std::nullopt;
}

void ComponentToolTip::showWithPoint(QPointF point, QWidget* view)
{
    if (view && view->window() && view->screen()) {
        const QScreen* screen = view->screen();
        if (std::optional<qreal> x = placedX(point.x(), width(), screen->geometry(), screen->availableGeometry())) {
            // The distance the bubble was moved is handed to the arrow so that it still points
            // towards the old place. A move from 1400 to 1335 gives 65; at width 100 the tip would
            // be at 115 and is held to 94.
            m_pointXToBounds = point.x() - *x;
            m_properties->arrowPosition = ComponentPositionType::bottomOffset;
            // The arrow now needs its strip at the bottom, so the layout is redone before height()
            // is used to place the window. The new arrow position stays in the property record
            // afterwards.
            setupUI();
            point.setX(*x);
        }
    }
    if (toolTipWindow) {
        // Detached before the old window is deleted, so that the bubble can move into the new one.
        setParent(nullptr);
        toolTipWindow->hide();
        toolTipWindow->deleteLater();
        toolTipWindow = nullptr;
    }
    auto* window = new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    // Changing the parent hides a widget, which is why show() is called on the bubble as well as
    // on the window.
    setParent(window);
    move(0, 0);
    window->resize(size());
    // The point is the lower-left corner, so the top lies one height above it: y 500 with a height
    // of 40 gives 460.
    window->move(qRound(point.x()), qRound(point.y()) - height());
    show();
    window->show();
    window->raise();
    toolTipWindow = window;
    m_infoWindow = window;
    addGlobalMonotor();
}

bool ComponentToolTip::isInViewHierarchy() const { return parentWidget() != nullptr; }

// Does nothing when no window is up, so the several ways of closing may overlap. The bubble is
// detached and survives for another showing; the window is deleted later because this can run
// inside an event handler.
void ComponentToolTip::removeFromSuperview()
{
    if (!m_infoWindow)
        return;
    clearMonitor();
    QWidget* window = m_infoWindow;
    hide();
    setParent(nullptr);
    window->hide();
    window->deleteLater();
    m_infoWindow = nullptr;
    toolTipWindow = nullptr;
}

void ComponentToolTip::addGlobalMonotor()
{
    // One connection at a time; showing again while the bubble is up keeps the existing one.
    if (m_globalMonitor)
        return;
    // A press in another application takes the focus from this one: that closes the bubble.
    m_globalMonitor = connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            removeFromSuperview();
    });
}

void ComponentToolTip::clearMonitor()
{
    if (m_globalMonitor)
        disconnect(m_globalMonitor);
    // Emptied so that the next showing connects again.
    m_globalMonitor = {};
}

// Sees the events of the whole application and returns false so that each goes on to its receiver.
// The bubble's own window is left out, as its closing is not a reason to react here.
bool ComponentToolTip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && m_infoWindow && watched != m_infoWindow.data()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow())
            removeFromSuperview();
    }
    return false;
}
