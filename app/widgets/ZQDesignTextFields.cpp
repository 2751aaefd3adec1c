/*
 * Dresses the app's custom text field and stepper in a design-system look that depends on a state.
 * Focus, the end of editing and hover on the inner control lead to setState(), which stores the
 * state and calls the subclass's applyBackgroundToken(); that settles the colours and paints them
 * through paintLook(). Editing reports also go on to the owner's delegate with the wrapper named
 * as the field. setupSubviews() must run before setupInitialState(), which uses the inner control
 * made there.
 */
#include "ZQDesignTextFields.h"

#include "tools/ZQColorText.h"
#include "tools/ZQAppearance.h"

#include <QEvent>
#include <QFontInfo>
#include <QPointer>

namespace {

// The alpha is written as a fraction, so an opaque red becomes "rgba(255, 0, 0, 1)".
QString cssColor(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF());
}

}  // namespace

// Hands the inner control's reports to the wrapper's delegate with the wrapper as the field; the
// wrapper's own state follows focus first.
class ZQDesignFieldBase::Forwarder : public ZQTextFieldDelegate {
public:
    explicit Forwarder(ZQDesignFieldBase* owner) : m_owner(owner) {}

    bool textFieldShouldBeginEditing(QWidget*) override
    {
        // Without a living delegate the answer is yes, so a field that nobody listens to can still
        // be edited.
        const auto target = onward();
        return !target || target->textFieldShouldBeginEditing(m_owner);
    }
    void textFieldDidBeginEditing(QWidget*) override
    {
        if (const auto target = onward())
            target->textFieldDidBeginEditing(m_owner);
    }
    void textFieldDidChange(QWidget*) override
    {
        if (const auto target = onward())
            target->textFieldDidChange(m_owner);
    }
    bool textFieldShouldEndEditing(QWidget*) override
    {
        const auto target = onward();
        return !target || target->textFieldShouldEndEditing(m_owner);
    }
    void textFieldDidEndEditing(QWidget* field) override
    {
        // A report naming another widget is passed on but leaves the state alone. The state
        // changes before the delegate is called, so the delegate already sees the new look.
        if (m_owner && field == m_owner->innerControl())
            m_owner->setState(ZQDesignTokenState::normal);
        if (const auto target = onward())
            target->textFieldDidEndEditing(m_owner);
    }
    void textFieldDidBecomeFirstResponder(QWidget* field) override
    {
        if (m_owner && field == m_owner->innerControl())
            m_owner->setState(ZQDesignTokenState::focus);
        if (const auto target = onward())
            target->textFieldDidBecomeFirstResponder(m_owner);
    }

private:
    // Locking gives a strong reference that keeps the delegate alive for the whole call. An
    // expired delegate or a destroyed wrapper both give null.
    std::shared_ptr<ZQTextFieldDelegate> onward() const { return m_owner ? m_owner->delegate.lock() : nullptr; }
    QPointer<ZQDesignFieldBase> m_owner;
};

// Made on the first call and then reused. The wrapper holds the shared pointer, so the object
// stays alive even if the inner control refers to it weakly.
std::shared_ptr<ZQTextFieldDelegate> ZQDesignFieldBase::innerDelegate()
{
    if (!m_forwarder)
        m_forwarder = std::make_shared<Forwarder>(this);
    return m_forwarder;
}

// Call this after the inner control is made, because innerLine() is reached through it.
void ZQDesignFieldBase::watchInnerLine()
{
    innerLine()->installEventFilter(this);
}

// A field can take the keys and give them up without an edit, which reports no end of editing;
// the wrapper should not keep looking focused then.
bool ZQDesignFieldBase::eventFilter(QObject* watched, QEvent* event)
{
    // Only the plain focus state is reset; errorfocus, for one, stays. If the end of editing was
    // reported first, the state is already normal and nothing happens here. The event goes on to
    // the line in either case.
    if (watched == innerLine() && event->type() == QEvent::FocusOut && state == ZQDesignTokenState::focus)
        setState(ZQDesignTokenState::normal);
    return ZQDesignBaseView::eventFilter(watched, event);
}

void ZQDesignFieldBase::resizeEvent(QResizeEvent* event)
{
    ZQDesignBaseView::resizeEvent(event);
    // `height` is the design height, a member that hides QWidget::height(), hence the qualified
    // call. In a wrapper 40 high with a design height of 28 the control starts at 6. A resize may
    // come before setupSubviews(), when there is no control yet.
    if (QWidget* inner = innerControl())
        inner->setGeometry(QRectF(0, (QWidget::height() - height) / 2, width(), height).toRect());
}

// Pointer over the inner control: normal and hover follow it while the wrapper is normal, hover
// or none; focus, disabled and error ignore it, and so do moves.
void ZQDesignFieldBase::hovered(ZQHoverAction action)
{
    using S = ZQDesignTokenState;
    if (state != S::normal && state != S::hov && state != S::none)
        return;
    if (action == ZQHoverAction::enter)
        setState(S::hov);
    else if (action == ZQHoverAction::exit)
        setState(S::normal);
}

// An unchanged state is not skipped, so setting the same one again repaints with the current
// values.
void ZQDesignFieldBase::setState(ZQDesignTokenState next)
{
    state = next;
    applyBackgroundToken(next);
}

// The rule selects by object name so that the border and background do not spread to child
// widgets. A plain QWidget paints a style sheet background only with WA_StyledBackground set.
void ZQDesignFieldBase::paintLook(QWidget* background, const ZQLayerLook& look)
{
    m_look = look;
    background->setObjectName(QStringLiteral("zqLayer"));
    background->setAttribute(Qt::WA_StyledBackground);
    background->setStyleSheet(QStringLiteral("#zqLayer { background: %1; border: %2px solid %3; border-radius: %4px; }")
                                  .arg(cssColor(look.background))
                                  .arg(look.borderWidth)
                                  .arg(cssColor(look.borderColor))
                                  .arg(look.cornerRadius));
}

void ZQDesignTextField::setupSubviews()
{
    m_textField = new ZQCustomTextField(this);
    m_textField->delegate = innerDelegate();
    watchInnerLine();
}

void ZQDesignTextField::setupInitialState()
{
    // The callback is stored in the inner control, so it holds a guarded pointer and does nothing
    // once the wrapper is gone.
    QPointer<ZQDesignTextField> self(this);
    m_textField->hoverAction = [self](ZQHoverView*, ZQHoverAction action) {
        if (self)
            self->hovered(action);
    };
    setState(ZQDesignTokenState::normal);
}

// Joins the size prefix to the state's name: size1 with hov gives "input.m.bg.hov", another size
// "input.s.bg.hov". A state without a case, such as none, gives an empty string.
QString ZQDesignTextField::backgroundToken(ZQDesignTokenState state) const
{
    const char* name = nullptr;
    switch (state) {
    case ZQDesignTokenState::normal: name = "bg.norm"; break;
    case ZQDesignTokenState::hov: name = "bg.hov"; break;
    case ZQDesignTokenState::disabled: name = "bg.dis"; break;
    case ZQDesignTokenState::focus: name = "bg.focus"; break;
    case ZQDesignTokenState::errordef: name = "bg.error-def"; break;
    case ZQDesignTokenState::errorfocus: name = "bg.error-focus"; break;
    default: return QString();
    }
    return (designSize == ZQDesignSize::size1 ? QStringLiteral("input.m.") : QStringLiteral("input.s."))
           + QLatin1String(name);
}

void ZQDesignTextField::applyBackgroundToken(ZQDesignTokenState state)
{
    if (useToken)
        ZQDesignBaseView::applyBackgroundToken(state);
    // With tokens off only the border colour is chosen here; fill, width and radius keep their
    // field values. The appearance is read on each call, so a switch to dark mode shows when a
    // state is next applied.
    QColor border = borderColor;
    if (!useToken) {
        if (state == ZQDesignTokenState::hov || state == ZQDesignTokenState::focus)
            border = ZQColorText::zq_color(QStringLiteral("68ACF8"));
        else
            border = ZQColorText::zq_color(ZQAppearance::isDarkMode() ? QStringLiteral("56585A") : QStringLiteral("DFE1E5"));
    }
    paintLook(m_textField->backgroundView(), {fillColor, borderWidth, border, borderRadius});
}

void ZQDesignStepperView::setupSubviews()
{
    m_stepper = new ZQCustomStepperView(this);
    m_stepper->delegate = innerDelegate();
    watchInnerLine();
    QPointer<ZQDesignStepperView> self(this);
    m_stepper->hoverAction = [self](ZQHoverView*, ZQHoverAction action) {
        if (self)
            self->hovered(action);
    };
    // Leaving an arrow clears its own background; entering leaves it as it is.
    m_stepper->rightHoverAction = [](QPushButton* arrow, ZQHoverAction action) {
        if (action == ZQHoverAction::exit) {
            arrow->setAutoFillBackground(true);
            QPalette palette = arrow->palette();
            palette.setColor(QPalette::Button, Qt::transparent);
            palette.setColor(QPalette::Window, Qt::transparent);
            arrow->setPalette(palette);
        }
    };
}

void ZQDesignStepperView::setupInitialState()
{
    // The divider sizes are assigned directly, so a layout pass follows each one.
    m_stepper->horizontalDividerHeight = 0;
    m_stepper->layoutSubviews();
    m_stepper->verticalDividerWidth = 0;
    m_stepper->layoutSubviews();
    m_stepper->setHorizontalDividerColor(Qt::transparent);
    m_stepper->setVerticalDividerColor(Qt::transparent);
    setState(ZQDesignTokenState::normal);
}

// The error states have no stepper token and give an empty string, as none does.
QString ZQDesignStepperView::backgroundToken(ZQDesignTokenState state) const
{
    switch (state) {
    case ZQDesignTokenState::normal: return QStringLiteral("stepper.bg.norm");
    case ZQDesignTokenState::hov: return QStringLiteral("stepper.bg.hov");
    case ZQDesignTokenState::disabled: return QStringLiteral("stepper.bg.dis");
    case ZQDesignTokenState::focus: return QStringLiteral("stepper.bg.focus");
    default: return QString();
    }
}

QString ZQDesignStepperView::textToken(ZQDesignTokenState state) const
{
    switch (state) {
    case ZQDesignTokenState::normal:
    case ZQDesignTokenState::hov:
    case ZQDesignTokenState::focus: return QStringLiteral("stepper.mac-text.def");
    case ZQDesignTokenState::disabled: return QStringLiteral("stepper.mac-text.dis");
    default: return QString();
    }
}

void ZQDesignStepperView::applyBackgroundToken(ZQDesignTokenState state)
{
    // The base runs first because the fill, border, text and font fields are read below it, and
    // whatever it puts into them has to reach the inner control.
    ZQDesignBaseView::applyBackgroundToken(state);
    paintLook(m_stepper->backgroundView(), {fillColor, borderWidth, borderColor, borderRadius});
    QPalette palette = m_stepper->textField()->palette();
    palette.setColor(QPalette::Text, textColor);
    m_stepper->textField()->setPalette(palette);
    // The font only when one of that name is installed at that size.
    if (fontSize > 0) {
        // QFontInfo tells which font was really matched. If the system substituted another family,
        // the names differ and the line keeps the font it had.
        QFont font(fontName);
        font.setPointSizeF(fontSize);
        if (QFontInfo(font).family() == fontName)
            m_stepper->textField()->setFont(font);
    }
}
