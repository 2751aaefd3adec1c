/*
 * Draws progress as a small and a large ring, and holds the record and arc helpers that the other
 * progress views build on. An assigned record first has its style resolved, then the set-up step
 * chooses which child to show, and paintEvent draws the ring, where the sub-type has one. The
 * views keep the shared record rather than a copy, so an owner can change its progress in place
 * and then have the view refreshed. The large view's ring colours come from setupUI, not from the
 * record, so setupUI has to run before its ring is painted.
 */
#include "ComponentProgressCircle.h"

#include "theme/ComponentLibrary.h"

#include <QPainter>

std::shared_ptr<ComponentProgressProperty> makeProgressProperty(ComponentSize size, componentProgressType type,
                                                                componentProgressSubType subType, double progress)
{
    return std::make_shared<ComponentProgressProperty>(size, type, subType, progress, std::nullopt, std::nullopt,
                                                       std::nullopt);
}

bool assignProgressRecord(std::shared_ptr<ComponentProgressProperty>& held,
                          std::shared_ptr<ComponentProgressProperty> assigned)
{
    // A null record leaves the held one in place. The views rely on this, because they read
    // m_properties without a check.
    if (!assigned)
        return false;
    held = std::move(assigned);
    // Done before returning true, since callers read propertyInfo in their set-up straight
    // afterwards.
    ComponentLibrary::shared()->configProgressComponent(*held);
    return true;
}

QPainterPath progressArc(QPointF centre, qreal r, double fraction)
{
    // Qt's angles run counter-clockwise with y down: a negative sweep is clockwise on screen.
    const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    QPainterPath path;
    // Moves to the top of the circle first. Without it, arcTo would join the path's origin to the
    // arc with a straight line, and that line would be stroked too.
    path.arcMoveTo(box, 90);
    // A fraction of 0.25 gives a sweep of -90 degrees, from twelve o'clock to three o'clock.
    path.arcTo(box, 90, -360.0 * fraction);
    return path;
}

namespace {
void strokeArc(QPainter& painter, QPointF centre, qreal r, double fraction, const QColor& color, qreal width)
{
    QPen pen(color, width);
    // A flat cap ends the stroke exactly where the arc ends. A round or square cap would reach
    // half the pen's width further and show more progress than there is.
    pen.setCapStyle(Qt::FlatCap);
    painter.strokePath(progressArc(centre, r, fraction), pen);
}
}  // namespace

// Starts with a record of its own so that m_properties can be read before anything is assigned.
// Its style is not resolved here and no child is shown until setupUI runs.
ComponentProgressCircle::ComponentProgressCircle(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(makeProgressProperty(ComponentSize::m, componentProgressType::circle,
                                        componentProgressSubType::circleWaiting))
{
    contendBox = new QWidget(contentView);
    iconImage = new FeedbackImageView(contentView);
    iconImage->setVisible(false);
    indicator = new ComponentSpinner(contentView);
    indicator->setVisible(false);
    resize(20, 20);
}

ComponentProgressCircle::~ComponentProgressCircle() = default;

void ComponentProgressCircle::setProperties(std::shared_ptr<ComponentProgressProperty> properties)
{
    if (!assignProgressRecord(m_properties, std::move(properties)))
        return;
    setupUI();
}

// The image and the indicator follow the new record only after setupUI or reloadData, while
// paintEvent reads it the next time it runs. The record must carry a propertyInfo, because
// painting a ring dereferences it.
void ComponentProgressCircle::setPropertiesDirectly(std::shared_ptr<ComponentProgressProperty> properties)
{
    if (properties)
        m_properties = std::move(properties);
}

void ComponentProgressCircle::setupUI()
{
    // Everything is hidden and the indicator stopped before one part is chosen, so a change of
    // sub-type leaves nothing of the previous one on screen or still spinning.
    iconImage->setVisible(false);
    indicator->stopAnimation();
    indicator->setVisible(false);
    ComponentLibrary* store = ComponentLibrary::shared();
    switch (m_properties->progressSubType) {
    case componentProgressSubType::circleWaiting:
        iconImage->setImage(store->image("Progress_waiting"));
        iconImage->setVisible(true);
        break;
    case componentProgressSubType::loading:
        indicator->setVisible(true);
        indicator->startAnimation();
        break;
    case componentProgressSubType::circleError:
        iconImage->setImage(store->image("Progress_error"));
        iconImage->setVisible(true);
        break;
    case componentProgressSubType::circleSuccess:
        iconImage->setImage(store->image("Progress_success"));
        iconImage->setVisible(true);
        break;
    // The ring sub-types need no child: the update below makes paintEvent draw them.
    default: break;
    }
    update();
}

qreal ComponentProgressCircle::trackWidth() const
{
    return m_properties->propertyInfo->progressBorderWidth.value_or(2);
}

// The fallback differs from the track's 2: a width of 0 gives Qt's cosmetic pen, which draws a
// line one pixel wide.
qreal ComponentProgressCircle::arcWidth() const { return m_properties->propertyInfo->progressBorderWidth.value_or(0); }

void ComponentProgressCircle::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    contendBox->setGeometry(rect());
    iconImage->setGeometry(rect());
    indicator->setGeometry(rect());
}

void ComponentProgressCircle::paintEvent(QPaintEvent*)
{
    const componentProgressSubType sub = m_properties->progressSubType;
    // The other sub-types are shown by the image or the indicator, so nothing is drawn beneath
    // them.
    if (sub != componentProgressSubType::circleRing && sub != componentProgressSubType::circleRingError)
        return;
    const ProgressPropertyInfo& info = *m_properties->propertyInfo;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    // The inset of 2 leaves room for the stroke, half of which lies outside the radius. At 20 by
    // 20 the radius is 8, and a track 2 wide reaches 9, inside the edge at 10.
    const qreal r = qMin(bounds.width(), bounds.height()) * 0.5 - 2;
    const QPointF centre = bounds.center();
    // The whole track goes first, so that the progress arc lies on top of it.
    strokeArc(painter, centre, r, 1, info.progressBaseColor.value_or(ComponentPropertyInfo::clearColor()),
              trackWidth());
    strokeArc(painter, centre, r, m_properties->progress,
              info.progressTipColor.value_or(ComponentPropertyInfo::clearColor()), arcWidth());
}

ComponentProgressBigCircle::ComponentProgressBigCircle(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(makeProgressProperty(ComponentSize::m, componentProgressType::circle,
                                        componentProgressSubType::circleWaiting))
{
    contendBox = new QWidget(contentView);
    titleLabel = new ComponentTextLabel(contentView);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setLineBreakMode(LineBreakMode::byClipping);
    titleLabel->setVisible(false);
    iconImg = new FeedbackImageView(contentView);
    iconImg->setVisible(false);
    indicator = new ComponentSpinner(contentView);
    indicator->setVisible(false);
    resize(80, 80);
}

ComponentProgressBigCircle::~ComponentProgressBigCircle() = default;

void ComponentProgressBigCircle::setProperties(std::shared_ptr<ComponentProgressProperty> properties)
{
    if (!assignProgressRecord(m_properties, std::move(properties)))
        return;
    setupUI();
    refreshUI();
}

// Takes the label style and the ring colours from the theme, independent of the record. It has to
// run again for a changed theme to show.
void ComponentProgressBigCircle::setupUI()
{
    ComponentLibrary* store = ComponentLibrary::shared();
    titleLabel->setTextColor(store->getComponentColorFromKey("colorText/1"));
    titleLabel->setLabelFont(store->getFontFromKey("mac/body-s-regular"));
    m_trackColor = store->getComponentColorFromKey("colorPrimary/bg-opacity-dark");
    m_errorColor = store->getComponentColorFromKey("colorError/bg-opacity-dark");
}

// Can be called alone after the progress in the record has changed, as it neither resolves the
// style nor reloads colours. It hides all three children and then shows the one for the sub-type.
void ComponentProgressBigCircle::refreshUI()
{
    iconImg->setVisible(false);
    titleLabel->setVisible(false);
    indicator->setVisible(false);
    switch (m_properties->progressSubType) {
    case componentProgressSubType::loading:
        indicator->setVisible(true);
        indicator->startAnimation();
        break;
    case componentProgressSubType::bigCircleError:
        iconImg->setVisible(true);
        iconImg->setImage(m_properties->iconImage);
        break;
    default:
        // Rounded to a whole percent and not clamped: 0.426 reads 43%, and 1.2 would read 120%.
        titleLabel->setStringValue(QString::number(m_properties->progress * 100, 'f', 0) + '%');
        titleLabel->setVisible(true);
        break;
    }
    update();
}

void ComponentProgressBigCircle::layoutParts()
{
    const QRect bounds = rect();
    contendBox->setGeometry(bounds);
    titleLabel->setGeometry(bounds);
    // The indicator's side comes from the owner and not from the widget's size. Changing it causes
    // no resize event, so the owner has to call this method itself.
    const int side = qRound(indicatorWidthConst);
    indicator->setGeometry(QRect((bounds.width() - side) / 2, (bounds.height() - side) / 2, side, side));
    // The icon takes 40 percent of the shorter side: in an 80 by 80 view it is 32 wide and starts
    // at 24.
    const int icon = qRound(qMin(bounds.width(), bounds.height()) * 0.4);
    iconImg->setGeometry(QRect((bounds.width() - icon) / 2, (bounds.height() - icon) / 2, icon, icon));
}

void ComponentProgressBigCircle::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    layoutParts();
}

void ComponentProgressBigCircle::paintEvent(QPaintEvent*)
{
    const componentProgressSubType sub = m_properties->progressSubType;
    // While loading, the indicator stands alone without a track.
    if (sub == componentProgressSubType::loading)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    // The inset is half of kRingWidth, so the stroke's outer edge just meets the widget's edge. At
    // 80 by 80 the radius is 36 and the ring covers 32 to 40 from the centre.
    const qreal r = qMin(bounds.width(), bounds.height()) * 0.5 - 4;
    const QPointF centre = bounds.center();
    strokeArc(painter, centre, r, 1, m_trackColor, kRingWidth);
    // An error closes the ring whatever the progress is; otherwise the arc covers the fraction
    // done.
    if (sub == componentProgressSubType::bigCircleError)
        strokeArc(painter, centre, r, 1, m_errorColor, kRingWidth);
    else
        strokeArc(painter, centre, r, m_properties->progress,
                  m_properties->propertyInfo->progressTipColor.value_or(ComponentPropertyInfo::clearColor()),
                  kRingWidth);
}
