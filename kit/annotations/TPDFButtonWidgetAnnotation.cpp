/*
 * Makes, reads, changes and paints the three button fields of a form: push buttons, radio buttons
 * and check boxes. Every access to the engine goes through onEngine, and controlType decides which
 * methods apply, so a call on the wrong kind of button changes nothing and returns an empty, false
 * or -1 result. A setter marks the document as changed only after the engine has taken the value,
 * and some then rebuild the appearance. Painting reads the same state, caption and style back and
 * draws them over the base widget.
 */
#include "annotations/TPDFButtonWidgetAnnotation.h"

#include "annotations/TPDFAnnotationPainting.h"
#include "document/TPDFDocument.h"
#include "navigation/TPDFAction.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/forms/VTQPDFWidgetButton.h"
#include "core/forms/VTQPDFWidgetCheckBox.h"
#include "core/forms/VTQPDFWidgetRadioButton.h"

#include <QFontDatabase>
#include <QPainter>

namespace {

// These are the engine's numbers for widget types. The control types that callers use have 1 for a
// radio button and 2 for a check box, the other way round, so the two must not be mixed.
constexpr int kPushButton = 0;
constexpr int kCheckBox = 1;
constexpr int kRadioButton = 2;

}  // namespace

// Here controlType is the callers' numbering, as controlType() returns it. New radio buttons and
// check boxes get a black border of width 1 and differ in their check style, a circle or a check
// mark.
bool TPDFButtonWidgetAnnotation::initWithDocument(const std::shared_ptr<TPDFDocument>& document, int64_t controlType)
{
    if (!TPDFWidgetAnnotation::initWithDocument(document))
        return false;
    m_action.reset();
    VTQPDFDocument* engineDocument = document->document();
    VTQPDFWidget* made = nullptr;
    onEngine([&] {
        switch (controlType) {
        case 0: made = new VTQPDFWidgetButton(engineDocument); break;
        case 1: {
            auto* radio = new VTQPDFWidgetRadioButton(engineDocument);
            radio->SetWidgetCheckStyle(VTQ_CHECK_CIRCLE);
            radio->SetWidgetBorderRGBColor(0, 0, 0);
            radio->SetBorderWidth(1);
            radio->SetChecked(0);
            made = radio;
            break;
        }
        case 2: {
            auto* box = new VTQPDFWidgetCheckBox(engineDocument);
            box->SetWidgetCheckStyle(VTQ_CHECK_CHECK);
            box->SetWidgetBorderRGBColor(0, 0, 0);
            box->SetBorderWidth(1);
            made = box;
            break;
        }
        default: break;
        }
    });
    // Bound before the field is added to the form, so that addToAcroFormFields works on an object
    // that has its widget.
    if (made)
        bindWidget(made);
    addToAcroFormFields();
    return true;
}

// Translates the engine's type into the callers' one: engine type 1, a check box, gives 2, and
// engine type 2, a radio button, gives 1. Other widgets give -1.
int64_t TPDFButtonWidgetAnnotation::controlType() const
{
    switch (engineWidgetType()) {
    case kPushButton: return 0;
    case kCheckBox: return 2;
    case kRadioButton: return 1;
    default: return -1;
    }
}

// Gives just 0 or 1, and 0 if no engine annotation is bound.
int64_t TPDFButtonWidgetAnnotation::state() const
{
    int on = 0;
    if (m_annotation)
        onEngine([&] { on = m_annotation->IsChecked(); });
    return on ? 1 : 0;
}

// Any value but 0 switches the button on. Push buttons have no state and are left alone.
void TPDFButtonWidgetAnnotation::setState(int64_t state)
{
    const int64_t type = controlType();
    if (type != 1 && type != 2)
        return;
    // Read before the change, since the report below needs the old value.
    const int64_t before = this->state();
    int ok = 0;
    onEngine([&] {
        if (auto* radio = dynamic_cast<VTQPDFWidgetRadioButton*>(m_annotation))
            ok = radio->SetChecked(state != 0 ? 1 : 0);
        else if (auto* box = dynamic_cast<VTQPDFWidgetCheckBox*>(m_annotation))
            ok = box->SetChecked(state != 0 ? 1 : 0);
        else
            ok = m_annotation->SetChecked(state != 0 ? 1 : 0);
    });
    if (!ok)
        return;
    // A value the user set: the document asks to be saved. The on and off appearances the file
    // has show the state as they are; rebuilding them would replace the file's own look.
    markDocumentChanged();
    // Reports the state read back from the engine, not the argument: setState(5) on a button that
    // was off reports a change from 0 to 1.
    reportChange(QStringLiteral("state"), qlonglong(before), qlonglong(this->state()));
}

// A push button with an empty title gives nullopt, just like a widget that is no push button.
std::optional<QString> TPDFButtonWidgetAnnotation::caption() const
{
    auto* button = dynamic_cast<VTQPDFWidgetButton*>(m_annotation);
    if (!button || controlType() != 0)
        return std::nullopt;
    const QString title = readEngineText([button](unsigned short* b, int n) { return button->GetButtonTitle(b, n); });
    if (title.isEmpty())
        return std::nullopt;
    return title;
}

void TPDFButtonWidgetAnnotation::setCaption(const QString& caption)
{
    auto* button = dynamic_cast<VTQPDFWidgetButton*>(m_annotation);
    // A null string is refused, but an empty one is not null and goes through, which writes a
    // title of no characters.
    if (!button || caption.isNull() || controlType() != 0)
        return;
    // The length passed on counts UTF-16 units, not characters: a character beyond the basic
    // plane, such as an emoji, counts as two. No closing zero is added.
    std::vector<unsigned short> units(caption.utf16(), caption.utf16() + caption.size());
    int ok = 0;
    onEngine([&] { ok = button->SetButtonTitle(units.data(), int(units.size())); });
    if (!ok)
        return;
    markDocumentChanged();
    updateAppearanceStream();
}

// The kit's m_action is replaced only once the engine has accepted the action, so the two stay the
// same. A null action, or one without an engine action, is ignored, so this cannot take an action
// away.
void TPDFButtonWidgetAnnotation::setAction(const std::shared_ptr<TPDFAction>& action)
{
    auto* button = dynamic_cast<VTQPDFWidgetButton*>(m_annotation);
    if (!button || !action || !action->action() || controlType() != 0)
        return;
    int ok = 0;
    onEngine([&] { ok = button->SetButtonAction(*action->action()); });
    if (!ok)
        return;
    m_action = action;
    markDocumentChanged();
}

// Runs the base class's set-up first, then looks for an action. Widgets other than push buttons
// end up with none.
void TPDFButtonWidgetAnnotation::initWithAnnotation(VTQPDFAnnotation* annotation)
{
    TPDFWidgetAnnotation::initWithAnnotation(annotation);
    m_action.reset();
    auto* widget = dynamic_cast<VTQPDFWidget*>(annotation);
    if (!widget)
        return;
    std::optional<VTQPDFAction> found;
    VTQPDFActionType type = VTQPDFActionType_Unknown;
    // Type and action are read in one task; found stays empty if the widget is of another type or
    // its action is not valid.
    onEngine([&] {
        if (widget->GetWidgetType() != kPushButton)
            return;
        VTQPDFAction action = widget->GetButtonAction();
        if (action.IsValid()) {
            type = action.GetType();
            found = action;
        }
    });
    // A push button without an action stays a button: it still shows, and a script or a later
    // action may give it something to do.
    if (!found)
        return;
    // The class made here matters later: reloadActionFromDocument recognises a go-to action by its
    // class. Types without a class of their own still get a plain TPDFAction, so the button does
    // not lose them.
    switch (type) {
    case VTQPDFActionType_GoTo: m_action = std::make_shared<TPDFGoToAction>(*found); break;
    case VTQPDFActionType_URI: m_action = std::make_shared<TPDFURLAction>(*found); break;
    case VTQPDFActionType_Named: m_action = std::make_shared<TPDFNamedAction>(*found); break;
    case VTQPDFActionType_ResetForm: m_action = std::make_shared<TPDFResetFormAction>(*found); break;
    default: m_action = std::make_shared<TPDFAction>(*found); break;
    }
    // Drops the local copy of the engine's action inside an engine task; leaving it to the end of
    // the scope would do so outside one.
    onEngine([&] { found.reset(); });
}

// Only a go-to action is given the document; with another action, or none, the call does nothing.
void TPDFButtonWidgetAnnotation::reloadActionFromDocument(const std::shared_ptr<TPDFDocument>& document)
{
    auto* goTo = dynamic_cast<TPDFGoToAction*>(m_action.get());
    if (goTo && goTo->type() == VTQPDFActionType_GoTo)
        goTo->setDocument(document);
}

// Style 0 is the tick, the same value setIsTick writes for any tick but 0. The starting -1 means a
// style that was not read is no tick.
bool TPDFButtonWidgetAnnotation::isTick() const
{
    auto* box = dynamic_cast<VTQPDFWidgetCheckBox*>(m_annotation);
    if (!box || controlType() != 2)
        return false;
    int style = -1;
    onEngine([&] { style = box->GetCheckBoxStyle(); });
    return style == 0;
}

void TPDFButtonWidgetAnnotation::setIsTick(int64_t tick)
{
    auto* box = dynamic_cast<VTQPDFWidgetCheckBox*>(m_annotation);
    if (!box || controlType() != 2)
        return;
    int ok = 0;
    onEngine([&] { ok = box->SetCheckBoxStyle(tick != 0 ? 0 : 1); });
    if (!ok)
        return;
    markDocumentChanged();
    // Rebuilt after the engine has taken the style, so that the stored appearance is made with the
    // new mark.
    updateAppearanceStream();
}

int64_t TPDFButtonWidgetAnnotation::widgetCheckStyle() const
{
    const int64_t type = controlType();
    VTQPDFWidget* engine = widget();
    if (!engine || (type != 1 && type != 2))
        return -1;
    int style = -1;
    onEngine([&] { style = engine->GetWidgetCheckStyle(); });
    return style;
}

// The range 0 to 5 is checked before the cast, so no number outside it reaches the engine as a
// vtq_check_style.
void TPDFButtonWidgetAnnotation::setWidgetCheckStyle(int64_t style)
{
    const int64_t type = controlType();
    VTQPDFWidget* engine = widget();
    if (!engine || (type != 1 && type != 2) || style < 0 || style > 5)
        return;
    int ok = 0;
    onEngine([&] { ok = engine->SetWidgetCheckStyle(vtq_check_style(style)); });
    if (ok)
        markDocumentChanged();
}

// Applies to radio buttons and check boxes; the document is marked only if the engine reports that
// it did the reset.
void TPDFButtonWidgetAnnotation::reset()
{
    const int64_t type = controlType();
    VTQPDFWidget* engine = widget();
    if (!engine || (type != 1 && type != 2))
        return;
    int ok = 0;
    onEngine([&] { ok = engine->ResetForm(); });
    if (ok)
        markDocumentChanged();
}

QString TPDFButtonWidgetAnnotation::buttonWidgetStateString() const
{
    auto* radio = dynamic_cast<VTQPDFWidgetRadioButton*>(m_annotation);
    if (!radio || controlType() != 1)
        return {};
    // The member's name in its group's /Opt, which setButtonWidgetStateString writes; without
    // one, the name of its on appearance: the state the field's value takes when it is chosen.
    std::string name;
    // "Off" is the name PDF gives to the unchosen state, so it cannot tell one member of a group
    // from another and counts as no name.
    onEngine([&] {
        name = radio->GetGroupMemberName();
        if (name.empty() || name == "Off")
            name = radio->GetOnStateName();
    });
    return QString::fromStdString(name);
}

// A missing name is written as an empty one. The result tells whether the engine accepted it.
bool TPDFButtonWidgetAnnotation::setButtonWidgetStateString(const std::optional<QString>& name)
{
    auto* radio = dynamic_cast<VTQPDFWidgetRadioButton*>(m_annotation);
    if (!radio || controlType() != 1)
        return false;
    const std::string text = name.value_or(QString()).toStdString();
    int ok = 0;
    onEngine([&] { ok = radio->SetGroupMemberName(text.c_str()); });
    if (ok)
        markDocumentChanged();
    return ok != 0;
}

// The text passes as UTF-8 in both directions, here and in setExportValue, so values outside ASCII
// survive. Widgets other than check boxes give an empty string.
QString TPDFButtonWidgetAnnotation::exportValue() const
{
    auto* box = dynamic_cast<VTQPDFWidgetCheckBox*>(m_annotation);
    if (!box || controlType() != 2)
        return {};
    std::string value;
    onEngine([&] { value = box->GetExportValueUTF8(); });
    return QString::fromStdString(value);
}

bool TPDFButtonWidgetAnnotation::setExportValue(const std::optional<QString>& value)
{
    auto* box = dynamic_cast<VTQPDFWidgetCheckBox*>(m_annotation);
    if (!box || controlType() != 2)
        return false;
    const std::string text = value.value_or(QString()).toStdString();
    int ok = 0;
    onEngine([&] { ok = box->SetExportValueUTF8(text); });
    if (ok)
        markDocumentChanged();
    return ok != 0;
}

// False stands both for a flag that is off and for a widget that is no radio button.
bool TPDFButtonWidgetAnnotation::selcetSameNameFlag() const
{
    auto* radio = dynamic_cast<VTQPDFWidgetRadioButton*>(m_annotation);
    if (!radio || controlType() != 1)
        return false;
    int on = 0;
    onEngine([&] { on = radio->GetSelcetSameNameFlag(); });
    return on != 0;
}

// Returns whether the flag was written, not its value: switching it off with success gives true.
bool TPDFButtonWidgetAnnotation::setSelcetSameNameFlag(bool on)
{
    auto* radio = dynamic_cast<VTQPDFWidgetRadioButton*>(m_annotation);
    if (!radio || controlType() != 1)
        return false;
    int ok = 0;
    onEngine([&] { ok = radio->SetSelcetSameNameFlag(on ? 1 : 0); });
    if (ok)
        markDocumentChanged();
    return ok != 0;
}

void TPDFButtonWidgetAnnotation::drawWithBox(int64_t box, QPainter* context)
{
    const int type = engineWidgetType();
    QRectF inner;
    DrawingFacts facts;
    // If this returns false the method leaves without a restore. Once it has returned true, each
    // way out below must call restore once, or the painter's later drawing would keep this
    // widget's state.
    if (!beginWidgetDrawing(box, context, type == kRadioButton, inner, facts))
        return;
    if (type > kRadioButton) {
        context->restore();
        return;
    }
    const double opacity = std::clamp(m_opacity, 0.0, 1.0);
    if (type == kPushButton) {
        if (const auto text = caption()) {
            // Centres the caption by its wrapped height: 12 in a space of 30 leaves 9 above and
            // below. A caption higher than the space gets a negative offset and sticks out equally
            // at both ends.
            const double h = TPDFAnnotationPainting::wrappedTextHeight(*text, font(), inner.width());
            TPDFAnnotationPainting::drawWrappedText(context, *text, font(), textColor(), Qt::AlignHCenter,
                                                    QRectF(inner.x(), inner.y() + (inner.height() - h) / 2,
                                                           inner.width(), h));
        }
        context->restore();
        return;
    }
    // A button that is off shows no mark, only what beginWidgetDrawing has painted.
    if (state() == 0) {
        context->restore();
        return;
    }
    QColor check(Qt::black);
    float rgb[3];
    int style = -1, colorRead = 0;
    VTQPDFWidget* engine = widget();
    onEngine([&] {
        colorRead = engine->GetWidgetCheckColor(&rgb[0], &rgb[1], &rgb[2]);
        style = engine->GetWidgetCheckStyle();
    });
    // The components have no starting values, so they may be used only if the engine says it
    // filled them; otherwise the mark stays black.
    if (colorRead) {
        check = QColor::fromRgbF(std::clamp(rgb[0], 0.0f, 1.0f), std::clamp(rgb[1], 0.0f, 1.0f),
                                 std::clamp(rgb[2], 0.0f, 1.0f));
        check.setAlphaF(float(opacity));
    }
    // The second character, U+FE0E, asks for the plain text form of the tick, so that a font with
    // emoji does not show a coloured picture.
    const QString tick = QString(QChar(0x2714)) + QChar(0xFE0E);
    const QString dot(QChar(0x25CF));
    // The type picks the mark to start with, and styles 0, 1 and 2 override it. With any other
    // style, or one not read, a radio button keeps its dot and a check box its tick.
    QString glyph = type == kRadioButton ? dot : tick;
    if (style == 0)
        glyph = tick;
    else if (style == 1)
        glyph = dot;
    else if (style == 2)
        glyph = QString(QChar(0x2718));
    if (glyph == dot) {
        // The larger side: a wide button gets a dot taller than itself.
        const double side = std::max(inner.width(), inner.height());
        const QRectF square(inner.center().x() - side / 2, inner.center().y() - side / 2, side, side);
        context->setPen(Qt::NoPen);
        context->setBrush(check);
        // A fifth comes off each edge, so the dot is 0.6 of the side across: an inner area of 40
        // by 20 gives a side of 40 and a dot of 24.
        context->drawEllipse(square.adjusted(0.2 * side, 0.2 * side, -0.2 * side, -0.2 * side));
    } else {
        QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        // The mark is sized from the smaller side so that it fits both ways: 20 by 30 gives 14
        // points. The lower limit is there because Qt takes only point sizes above 0.
        system.setPointSizeF(std::max(0.1, 0.7 * std::min(inner.width(), inner.height())));
        const double h = TPDFAnnotationPainting::wrappedTextHeight(glyph, system, inner.width());
        TPDFAnnotationPainting::drawWrappedText(context, glyph, system, check, Qt::AlignHCenter,
                                                QRectF(inner.x(), inner.y() + (inner.height() - h) / 2, inner.width(), h));
    }
    context->restore();
}
