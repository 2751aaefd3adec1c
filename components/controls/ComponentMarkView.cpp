/*
 * Shows and runs check boxes and radio buttons: a mark image, a title and a help icon that follow
 * a shared record. The subclasses' configProperty resolves the style, may adjust the fixed width
 * and ends in reloadData, which updates the title, the layout and the mark image. Mouse events
 * write hover and mark into the record and then refresh only the image. The subclasses supply the
 * style resolver, the image base name, the mark that follows a click and the typed callback.
 */
#include "ComponentMarkView.h"

#include "theme/ComponentLibrary.h"

#include <QMouseEvent>

namespace {
constexpr qreal kMarkSide = 16;
// Measured from the view's left edge for both kinds, whatever their mark offset. The base widths
// in configCheckBoxComponent and configRadioComponent count on it.
constexpr qreal kTitleLeft = 28;
constexpr qreal kHelpSide = 16;
}  // namespace

// Starts with a default record, so m_properties is not null even before an owner sets one. The
// style is not resolved here, because resolveStyle is pure virtual and the subclass does not exist
// yet.
ComponentMarkView::ComponentMarkView(qreal markLeft, QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentCheckBoxProperty>(ComponentSize::m, ComponentState::normal, false, false,
                                                               std::nullopt, componentCheckboxType::unselected)),
      m_markLeft(markLeft)
{
    contendBox = new QWidget(contentView);
    // Lets clicks on the box and on the mark pass through to the widget below instead of ending at
    // these children.
    contendBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    checkboxImage = new QLabel(contentView);
    checkboxImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    checkboxImage->setScaledContents(true);
    titleLabel = new ComponentTextLabel(contentView);
    helpTooltips = new ComponentToolTipsHelp(contentView);
    helpTooltips->setVisible(false);
}

// Null is ignored, which keeps m_properties usable without checks elsewhere. The record is shared,
// not copied, so later edits by the owner show only after configProperty or reloadData.
void ComponentMarkView::setProperties(std::shared_ptr<ComponentCheckBoxProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    configProperty(true);
}

void ComponentMarkView::applyLineBreakMode()
{
    titleLabel->setLineBreakMode(labelLineBreakMode.value_or(LineBreakMode::byTruncatingTail));
}

qreal ComponentMarkView::widthConstraintValue() const { return m_properties->propertyInfo->viewWidth; }

// Uses the values already in propertyInfo. After a change that affects colours, font or width,
// call configProperty, which resolves first.
void ComponentMarkView::reloadData()
{
    applyLineBreakMode();
    setupUI();
    refreshUI();
}

void ComponentMarkView::uiThemeChanged() { configProperty(true); }

void ComponentMarkView::setupUI()
{
    const ComponentCheckBoxProperty& p = *m_properties;
    const CheckBoxPropertyInfo& info = *p.propertyInfo;
    if (p.text) {
        titleLabel->setStringValue(*p.text);
        titleLabel->setTextColor(p.isDisabled ? info.textColor_dis : info.textColor);
        titleLabel->setLabelFont(info.textFont);
    }
    helpTooltips->setVisible(p.showhelp);
    // 20 leaves room for a gap of 2, the help icon of 16 and 2 at the end. It must be set before
    // layoutParts, which takes it off the title width.
    labelRightConst = p.showhelp ? 20 : 4;
    titleLabel->setVisible(p.text.has_value());
    layoutParts();
}

// Joins base, kind and state: an enabled, selected check box under the mouse gives
// "checkbox_sel_hov". The disabled flag is tested before hover, so a disabled view shows no hover
// look.
QString ComponentMarkView::imageName() const
{
    const ComponentCheckBoxProperty& p = *m_properties;
    const QString base = baseImageName();
    const bool radio = base == "radio";
    QString kind;
    switch (p.checkboxType) {
    case componentCheckboxType::selected: kind = "sel"; break;
    case componentCheckboxType::indeterminate: kind = radio ? "default" : "Indet"; break;
    default: kind = "default"; break;
    }
    QString suffix;
    if (radio && p.checkboxType == componentCheckboxType::indeterminate) {
        // A radio has no mixed look: it shows plain unselected whatever its state.
        suffix = "nor";
    } else if (p.isDisabled) {
        suffix = "dis";
    } else if (p.state == ComponentState::hover) {
        suffix = "hov";
    } else if (p.state == ComponentState::pressed) {
        kind = "default";
        suffix = "nor";
    } else {
        suffix = "nor";
    }
    QString name = base + '_' + kind + '_' + suffix;
    if (ComponentLibrary::shared()->isOrloPDFApp)
        name += "_orlo";
    return name;
}

void ComponentMarkView::refreshUI()
{
    if (auto image = ComponentLibrary::shared()->image(imageName()))
        checkboxImage->setPixmap(QPixmap::fromImage(*image));
    else
        checkboxImage->clear();
}

// With width 110 and the help icon shown, the title gets 110 - 28 - 20 = 62 and the icon sits at
// 28 + 62 + 2 = 92, ending at 108. In a view too narrow for a title the width stops at 0.
void ComponentMarkView::layoutParts()
{
    const qreal h = height();
    contendBox->setGeometry(rect());
    checkboxImage->setGeometry(QRectF(m_markLeft, (h - kMarkSide) / 2, kMarkSide, kMarkSide).toAlignedRect());
    const qreal titleWidth = qMax<qreal>(0, width() - kTitleLeft - labelRightConst);
    titleLabel->setGeometry(QRectF(kTitleLeft, 0, titleWidth, h).toAlignedRect());
    const qreal helpLeft = m_properties->text ? kTitleLeft + titleWidth + 2 : kTitleLeft + 4;
    helpTooltips->setGeometry(QRectF(helpLeft, (h - kHelpSide) / 2, kHelpSide, kHelpSide).toAlignedRect());
}

void ComponentMarkView::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    layoutParts();
}

// The base class runs first and the view's own string is cleared after it, or the text would stay
// on the whole view. showhelp is read at the time of the call, so set the record before the
// tooltip.
void ComponentMarkView::setToolTip(const std::optional<QString>& text)
{
    ComponentBaseXibView::setToolTip(text);
    if (m_properties->showhelp) {
        // Shown over the help icon only.
        helpTooltips->setToolTip(text);
        toolTipString = std::nullopt;
    }
}

// The hover state goes into the shared record, so the owner sees it too. A disabled record keeps
// its state.
void ComponentMarkView::mouseEntered()
{
    ComponentBaseXibView::mouseEntered();
    if (!m_properties->isDisabled)
        m_properties->state = ComponentState::hover;
    refreshUI();
}

void ComponentMarkView::mouseExited()
{
    ComponentBaseXibView::mouseExited();
    if (!m_properties->isDisabled)
        m_properties->state = ComponentState::normal;
    refreshUI();
}

// Does nothing on the press; the mark changes on release, in mouseUp.
void ComponentMarkView::mouseDown(QMouseEvent*) {}

void ComponentMarkView::mouseUp(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // A click on the help icon must not change the mark. The visibility test is needed because
    // layoutParts gives the icon a geometry even while it is hidden, and that area would otherwise
    // swallow clicks.
    if (helpTooltips->isVisibleTo(this) && helpTooltips->geometry().contains(point))
        return;
    if (m_properties->isDisabled)
        return;
    // The record and the image are updated before sendAction, so the callback already reads the
    // new mark from properties().
    m_properties->state = ComponentState::normal;
    m_properties->checkboxType = clickedMark(m_properties->checkboxType);
    refreshUI();
    sendAction();
}

// The mark spans 8 to 24, which leaves 4 before the title.
ComponentCheckBox::ComponentCheckBox(QWidget* parent) : ComponentMarkView(8, parent) {}

// The target is held weakly: once it is destroyed the pointer becomes null and sendAction no
// longer runs the action.
void ComponentCheckBox::setTarget(QObject* target, Action action)
{
    m_target = target;
    m_action = std::move(action);
}

void ComponentCheckBox::resolveStyle() { ComponentLibrary::shared()->configCheckBoxComponent(*m_properties); }

qreal ComponentCheckBox::widthConstraintValue() const
{
    const qreal width = m_properties->propertyInfo->viewWidth;
    return maxWidthValue ? qMin(*maxWidthValue, width) : width;
}

// The width is touched only when the owner has fixed one. A box without title and help resolves to
// 32, which is not above 35, so it keeps the owner's width.
void ComponentCheckBox::configProperty(bool updateWidth)
{
    resolveStyle();
    if (updateWidth && widthConstraint) {
        const qreal value = widthConstraintValue();
        if (value > 35) {
            widthConstraint = value;
            // Widget widths are whole pixels, so 86.4 becomes 87 and the title is not cut short;
            // widthConstraint keeps the exact 86.4.
            setFixedWidth(qCeil(value));
        }
    }
    reloadData();
}

QString ComponentCheckBox::baseImageName() const { return QStringLiteral("checkbox"); }

componentCheckboxType ComponentCheckBox::clickedMark(componentCheckboxType mark) const
{
    return mark == componentCheckboxType::selected ? componentCheckboxType::unselected : componentCheckboxType::selected;
}

// Both parts are required: an action set with a null target is never called.
void ComponentCheckBox::sendAction()
{
    if (m_target && m_action)
        m_action(this);
}

// The mark spans 6 to 22, which leaves 6 before the title.
ComponentRadio::ComponentRadio(QWidget* parent) : ComponentMarkView(6, parent) {}

void ComponentRadio::setTarget(QObject* target, Action action)
{
    m_target = target;
    m_action = std::move(action);
}

void ComponentRadio::resolveStyle() { ComponentLibrary::shared()->configRadioComponent(*m_properties); }

// Works as for the check box but without an upper bound. A radio without title and help resolves
// to 28 and so leaves the owner's width alone.
void ComponentRadio::configProperty(bool updateWidth)
{
    resolveStyle();
    if (updateWidth && widthConstraint && m_properties->propertyInfo->viewWidth > 35) {
        widthConstraint = m_properties->propertyInfo->viewWidth;
        setFixedWidth(qCeil(*widthConstraint));
    }
    reloadData();
}

QString ComponentRadio::baseImageName() const { return QStringLiteral("radio"); }

// Ignores the present mark, so clicking a radio that is already selected keeps it selected and
// still reports to the target.
componentCheckboxType ComponentRadio::clickedMark(componentCheckboxType) const
{
    return componentCheckboxType::selected;
}

void ComponentRadio::sendAction()
{
    if (m_target && m_action)
        m_action(this);
}
