/*
 * Draws a small two-part control and turns presses on its arrows into delegate calls. The
 * constructor builds the child boxes and labels, layoutParts places them, and reloadData pulls
 * theme values before ending in refreshImage, which picks the arrow and fill of both halves from
 * their enable and hover flags. The pointer position is kept in m_pointer, which mouseMoved tests
 * against the arrow rectangles, while mouseDown tests the position of its own event.
 */
#include "ComponentStepper.h"

#include "base/ComponentPropertyInfo.h"
#include "theme/ComponentLibrary.h"

#include <QMouseEvent>

namespace {
constexpr int kArrowSide = 12;
}

ComponentStepper::ComponentStepper(QWidget* parent) : ComponentBaseXibView(parent)
{
    contendBox = new InputBox(contentView);
    upView = new InputBox(contentView);
    downView = new InputBox(contentView);
    sepLine = new InputBox(contentView);
    upView->squareBottom = true;
    downView->squareTop = true;
    upImage = new QLabel(contentView);
    downImage = new QLabel(contentView);
    for (QLabel* image : {upImage, downImage}) {
        // Mouse events pass by the labels, so hover and press are decided from their geometry, not
        // from the widget that was hit.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        image->setAlignment(Qt::AlignCenter);
    }
    layoutParts();
    reloadData();
}

void ComponentStepper::reloadData()
{
    ComponentLibrary* theme = ComponentLibrary::shared();
    contendBox->borderWidth = 0;
    const std::optional<QJsonValue> fill = theme->getComponentValueFromKey("colorFill/3-default");
    if (fill && fill->isObject())
        contendBox->fillColor = ComponentLibrary::getColor(fill->toObject());
    // Cleared first, so a theme without a divider colour leaves the line invisible instead of
    // keeping the colour of an earlier theme.
    sepLine->fillColor = ComponentPropertyInfo::clearColor();
    const std::optional<QJsonValue> divider = theme->getComponentValueFromKey("colorBorder/divider");
    if (divider && divider->isObject())
        sepLine->fillColor = ComponentLibrary::getColor(divider->toObject());
    const std::optional<QJsonValue> radius = theme->getComponentValueFromKey("radius/xs");
    // A fractional radius is ignored and the old one stays: 4.0 is taken, 4.5 is not.
    if (radius && radius->isDouble() && radius->toDouble() == qRound(radius->toDouble()))
        contendBox->cornerRadius = radius->toDouble();
    // The halves clip to the box's rounded corners.
    upView->cornerRadius = downView->cornerRadius = contendBox->cornerRadius;
    contendBox->update();
    sepLine->update();
    refreshImage();
}

void ComponentStepper::refreshImage()
{
    ComponentLibrary* theme = ComponentLibrary::shared();
    // Disabled wins over hovered: a disabled upper half under the pointer still gets
    // "stepperUp_dis". The name is stored even when the theme has no such picture; the label is
    // then emptied.
    auto look = [&](bool enabled, bool hovered, const QString& arrow, QLabel* image, InputBox* half, QString& name) {
        QString token;
        if (!enabled) {
            name = arrow + "_dis";
            token = "colorFill/dis";
        } else if (hovered) {
            name = arrow + "_hov";
            token = "colorFill/hov";
        } else {
            name = arrow + "_nor";
            token = "colorFill/2";
        }
        const std::optional<QImage> picture = theme->image(name);
        image->setPixmap(picture ? QPixmap::fromImage(*picture) : QPixmap());
        half->setLook(theme->getComponentColorFromKey(token), Qt::transparent);
    };
    look(upEnable, upMouseEnter, "stepperUp", upImage, upView, m_upImageName);
    look(downEnable, downMousenEnter, "stepperDown", downImage, downView, m_downImageName);
}

void ComponentStepper::layoutParts()
{
    const int w = width(), h = height();
    const int half = h / 2;
    contendBox->setGeometry(rect());
    upView->setGeometry(0, 0, w, half);
    // Measured from the bottom so that odd heights work: with h = 25, half is 12, the lower part
    // starts at 13 and the separator fills row 12. With h = 24 the separator overlaps the lower
    // part's first row, so it is raised.
    downView->setGeometry(0, h - half, w, half);
    sepLine->setGeometry(0, half, w, 1);
    sepLine->raise();
    upImage->setGeometry((w - kArrowSide) / 2, (half - kArrowSide) / 2, kArrowSide, kArrowSide);
    downImage->setGeometry((w - kArrowSide) / 2, h - half + (half - kArrowSide) / 2, kArrowSide, kArrowSide);
}

void ComponentStepper::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    layoutParts();
}

void ComponentStepper::mouseMoveEvent(QMouseEvent* event)
{
    // Stored before the base class runs, so a mouseMoved it may trigger sees the new point.
    m_pointer = event->position().toPoint();
    ComponentBaseXibView::mouseMoveEvent(event);
}

void ComponentStepper::mouseMoved()
{
    ComponentBaseXibView::mouseMoved();
    upMouseEnter = upImage->geometry().contains(m_pointer);
    downMousenEnter = downImage->geometry().contains(m_pointer);
    refreshImage();
}

void ComponentStepper::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    upMouseEnter = false;
    downMousenEnter = false;
    reloadData();
}

void ComponentStepper::mouseDown(QMouseEvent* event)
{
    ComponentBaseXibView::mouseDown(event);
    reloadData();
    const QPoint point = event->position().toPoint();
    auto* d = dynamic_cast<ComponentStepperDelegate*>(componentDelegate.data());
    // A disabled arrow swallows its press, and a press beside both arrows reports nothing. d is
    // null when the delegate is unset, destroyed or of another type.
    if (upImage->geometry().contains(point)) {
        if (upEnable && d)
            d->componentStepperDidIncrease(this);
    } else if (downImage->geometry().contains(point) && downEnable && d) {
        d->componentStepperDidDecrease(this);
    }
}

void ComponentStepper::mouseUp(QMouseEvent* event)
{
    ComponentBaseXibView::mouseUp(event);
    reloadData();
}
