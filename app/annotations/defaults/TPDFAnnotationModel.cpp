/*
 * Gives one face to the properties of annotations, whether they sit on a page or are still to be
 * made. A model is built from a kind or from a list of annotations, whose first member decides the
 * kind. Getters read the annotation when exactly one is held, and otherwise turn to the stored
 * default of the kind or to a fixed answer. Setters as a rule change the held annotations through
 * forEach() and then pass the value to storeDefault() under the property name used in the defaults
 * table. Previews go the other way: the drawing helpers get the model and read their properties
 * from it.
 */
#include "annotations/defaults/TPDFAnnotationModel.h"

#include "annotations/defaults/TPDFAnnotationDefaults.h"
#include "annotations/defaults/TPDFAnnotationModelSeams.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "annotations/extensions/TPDFCircleAnnotationExtension.h"
#include "annotations/extensions/TPDFFreeTextAnnotationExtension.h"
#include "annotations/extensions/TPDFInkAnnotationExtension.h"
#include "annotations/extensions/TPDFLineAnnotationExtension.h"
#include "annotations/extensions/TPDFMarkupAnnotationExtension.h"
#include "annotations/extensions/TPDFSquareAnnotationExtension.h"
#include "annotations/stamps/TPDFStampAnnotationExtension.h"
#include "annotations/extensions/TPDFTextAnnotationExtension.h"

#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cstdlib>

namespace {

// Gives null both for another class and for a null pointer, so callers may pass single() straight
// in. It also matches subclasses, so in a chain of tests the narrower class has to come first.
template <class Kind>
Kind* as(TPDFAnnotation* annotation)
{
    return dynamic_cast<Kind*>(annotation);
}

// The const counterpart of as(). Null counts as no match, so the kind tests below can be given the
// first annotation even when none is held.
template <class Kind>
bool is(const TPDFAnnotation* annotation)
{
    return dynamic_cast<const Kind*>(annotation) != nullptr;
}

// True just when red, green, blue and alpha are all 0. No colour gives false, and so does a
// transparent red, whose rgba() is 0x00FF0000.
bool isClear(const std::optional<QColor>& color)
{
    return color && color->rgba() == 0;
}

// A colour whose alpha is below 0.001 reads as none.
std::optional<QColor> unlessFaint(const std::optional<QColor>& color)
{
    // An 8-bit alpha of 1 is about 0.0039 and passes, so among 8-bit colours this drops the ones
    // with alpha 0. The colour goes through toRgb() first and is returned unchanged when it
    // passes.
    return color && color->toRgb().alphaF() >= 0.001 ? color : std::nullopt;
}

// Turns a stored default into a colour. An unset value, or one of a type that cannot become a
// colour, gives nullopt, so a caller can tell "no colour" from a clear one.
std::optional<QColor> colourOf(const QVariant& value)
{
    return value.isValid() && value.canConvert<QColor>() ? std::optional<QColor>(value.value<QColor>()) : std::nullopt;
}

// The way back from colourOf(): no colour becomes an invalid QVariant, which is how the setters
// hand "none" to storeDefault().
QVariant variantOf(const std::optional<QColor>& color)
{
    return color ? QVariant(*color) : QVariant();
}

// The colour's red, green and blue with another alpha.
QColor withAlpha(const QColor& color, double alpha)
{
    // The alpha is replaced and not multiplied: a colour at 0.5 given 0.8 ends at 0.8, not 0.4.
    QColor rgb = color.toRgb();
    // Clamped because setAlphaF takes 0 to 1, so an opacity of 1.5 gives a fully opaque colour.
    rgb.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return rgb;
}

// An unset value, or one that is not a list, has an empty toList() and so gives an empty vector.
// Entries that are not numbers come out as 0.
std::vector<double> numbersOf(const QVariant& value)
{
    std::vector<double> numbers;
    for (const QVariant& item : value.toList())
        numbers.push_back(item.toDouble());
    return numbers;
}

// Kinds that keep the text colour beside their colour.
bool hasTextColour(const TPDFAnnotation* a)
{
    // Used by setMeasureFontColor() to pick which annotations follow a polygon or polyline. Lines
    // are left out because that setter deals with them before it asks.
    return is<TPDFPolygonAnnotation>(a) || is<TPDFPolylineAnnotation>(a) || is<TPDFFreeTextAnnotation>(a) ||
           is<TPDFRedactAnnotation>(a) || is<TPDFWidgetAnnotation>(a);
}

bool isPolyKind(const TPDFAnnotation* a)
{
    // The two classes share the caption text that the font setters change, so they are treated as
    // one group.
    return is<TPDFPolygonAnnotation>(a) || is<TPDFPolylineAnnotation>(a);
}

}  // namespace

TPDFAnnotationModelServices& TPDFAnnotationModelServices::shared()
{
    // One instance for the whole program, handed out by plain reference so that hooks such as
    // fetchDateString can be installed in it. The language guards its construction but not later
    // writes, so install hooks before other threads use them.
    static TPDFAnnotationModelServices services;
    return services;
}

// Holds no annotation, so getters answer from the defaults of this kind and setters change just
// those defaults.
TPDFAnnotationModel::TPDFAnnotationModel(CAnnotationType type) : m_annotationType(type) {}

// Copies the shared pointers, so the annotations stay alive as long as the model does. An empty
// list is allowed and acts like a model without annotations. The first entry alone decides the
// kind, even when the rest are of other kinds.
TPDFAnnotationModel::TPDFAnnotationModel(const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations)
    : m_annotation(annotations.empty() ? nullptr : annotations.front()), m_annotations(annotations)
{
    // Done in the body because it reads m_annotation. The setters here do not work it out again: a
    // line given an end style stays of kind line in this model, though a new model of the same
    // annotation would call it an arrow.
    m_annotationType = convertAnnotationType();
}

CAnnotationType TPDFAnnotationModel::convertAnnotationType() const
{
    // With nothing held this passes null, which comes back as the text box kind.
    return convertAnnotationType(m_annotation.get());
}

// Walks the classes with the narrow tests ahead of the broad ones. Self-sign text is tried before
// the plain text box, the table mark before ink and the image signature before the stamp, because
// an annotation that passes both tests must get the narrow kind. Put a new test above that of its
// base class.
CAnnotationType TPDFAnnotationModel::convertAnnotationType(const TPDFAnnotation* a)
{
    if (!a)
        return kCAnnotationTypeFreeText;
    // The text itself knows which self-sign kind it is, so its own subtype is returned unchanged.
    if (const auto* text = dynamic_cast<const TPDFSelfSignText*>(a))
        return text->subType();
    if (is<TPDFPolygonAnnotation>(a)) return kCAnnotationTypePolygon;
    if (is<TPDFPolylineAnnotation>(a)) return kCAnnotationTypePolyline;
    // Marks report their own kind too. This has to stay above the class tests that follow, or a
    // mark that passed one of them would lose its self-sign kind and with it its own defaults.
    if (const auto* mark = dynamic_cast<const TPDFSelfSignMark*>(a))
        return mark->annotationType();
    if (is<TPDFFreeTextAnnotation>(a)) return kCAnnotationTypeFreeText;
    if (is<TPDFTextAnnotation>(a)) return kCAnnotationTypeNote;
    if (is<TPDFCircleAnnotation>(a)) return kCAnnotationTypeCircle;
    if (is<TPDFSquareAnnotation>(a)) return kCAnnotationTypeSquare;
    if (const auto* markup = dynamic_cast<const TPDFMarkupAnnotation*>(a)) {
        // The markup numbers do not follow the order of the kinds: 1 is strike-out and 2
        // underline, while the table lists underline as 9 and strike-out as 11. Do not swap this
        // for an offset.
        switch (markup->markupType()) {
        case 0: return kCAnnotationTypeHighlight;
        case 1: return kCAnnotationTypeStrikeOut;
        case 2: return kCAnnotationTypeUnderline;
        case 3: return kCAnnotationTypeSquiggly;
        default: return kCAnnotationTypeFreeText;
        }
    }
    // A style at either end is enough for an arrow: start 0 and end 1 gives an arrow, 0 and 0 a
    // line. The answer can thus change when an end style is edited.
    if (const auto* line = dynamic_cast<const TPDFLineAnnotation*>(a))
        return line->endLineStyle() != 0 || line->startLineStyle() != 0 ? kCAnnotationTypeArrow : kCAnnotationTypeLine;
    if (dynamic_cast<const TPDFTableAnnotationMark*>(a)) return kCAnnotationTypeTable;
    if (is<TPDFInkAnnotation>(a)) return kCAnnotationTypeInk;
    if (is<TPDFLinkAnnotation>(a)) return kCAnnotationTypeLink;
    if (dynamic_cast<const TPDFImageSignatureMark*>(a)) return kCAnnotationTypeImageSignature;
    if (is<TPDFStampAnnotation>(a)) return kCAnnotationTypeStamp;
    if (const auto* button = dynamic_cast<const TPDFButtonWidgetAnnotation*>(a)) {
        // The control type counts push buttons as 0, radio buttons as 1 and check boxes as 2.
        // Another number falls back to the text box kind.
        switch (button->controlType()) {
        case 1: return kCAnnotationTypeRadioButton;
        case 2: return kCAnnotationTypeCheckBox;
        case 0: return kCAnnotationTypePushButton;
        default: return kCAnnotationTypeFreeText;
        }
    }
    if (is<TPDFTextWidgetAnnotation>(a)) return kCAnnotationTypeTextField;
    // One class serves both fields, and the list flag tells a list box from a combo box.
    if (const auto* choice = dynamic_cast<const TPDFChoiceWidgetAnnotation*>(a))
        return choice->isListChoice() ? kCAnnotationTypeListBox : kCAnnotationTypeComboBox;
    if (is<TPDFSignatureWidgetAnnotation>(a)) return kCAnnotationTypeSignatureField;
    // A class that no test knows is treated like null, so its model works with the text box's
    // defaults.
    return kCAnnotationTypeFreeText;
}

bool TPDFAnnotationModel::isMultiAnnottation() const
{
    return holds() && m_annotations.size() > 1;
}

// The switch behind the getters. It gives null for an empty model and also for several
// annotations, so a multiple selection reads the defaults and not the values of its first member.
// The pointer is borrowed from the model and must not outlive it.
TPDFAnnotation* TPDFAnnotationModel::single() const
{
    return holds() && m_annotations.size() == 1 ? m_annotation.get() : nullptr;
}

QVariant TPDFAnnotationModel::defaultOf(const QString& property) const
{
    // Asks as the Model reader, the first of the two reading columns in the table. A property that
    // has no there for this kind, such as the line's dashPattern, needs its own answer in the
    // getter.
    return TPDFAnnotationDefaults::read(m_annotationType, property, TPDFDefaultReader::Model);
}

// Const because it changes the shared store and not the model. holds() is passed along to tell an
// edit of existing annotations from a change of the defaults alone.
void TPDFAnnotationModel::storeDefault(const QString& property, const QVariant& value) const
{
    TPDFAnnotationDefaults::storeDefault(m_annotationType, property, value, holds());
}

// Runs the change at once on every held annotation, in list order, and skips null entries. The
// setters' lambdas may therefore capture their arguments by reference. With nothing held it does
// nothing, and the setter goes on to its default.
template <class Change>
void TPDFAnnotationModel::forEach(Change change) const
{
    if (!holds())
        return;
    for (const auto& annotation : m_annotations)
        if (annotation)
            change(annotation.get());
}

// --- previews ---

QImage TPDFAnnotationModel::annotationImage() const
{
    // The helper gets the model itself and reads colour, width and style back through the getters,
    // so the picture shows the annotation or the defaults by the same rules. Kinds without a case,
    // such as links and form fields, give a null image that callers must expect.
    switch (m_annotationType) {
    case kCAnnotationTypeNote: return TPDFTextAnnotationExtension::annotationImageWithAnnotationModel(*this);
    case kCAnnotationTypeFreeText:
    case kCAnnotationTypeSelfSignText:
    case kCAnnotationTypeSelfSignDate: return TPDFFreeTextAnnotationExtension::annotationImageWithAnnotationModel(*this);
    case kCAnnotationTypeLine:
    case kCAnnotationTypeArrow: return TPDFLineAnnotationExtension::annotationImageWithAnnotationModel(*this);
    case kCAnnotationTypeSquare: return TPDFSquareAnnotationExtension::annotationImageWithAnnotationModel(*this);
    case kCAnnotationTypeCircle: return TPDFCircleAnnotationExtension::annotationImageWithAnnotationModel(*this);
    case kCAnnotationTypeHighlight:
    case kCAnnotationTypeUnderline:
    case kCAnnotationTypeSquiggly:
    case kCAnnotationTypeStrikeOut: return TPDFMarkupAnnotationExtension::annotationImageWithAnnotationModel(*this);
    case kCAnnotationTypeStamp:
    case kCAnnotationTypeSelfSignCross:
    case kCAnnotationTypeSelfSignTick:
    case kCAnnotationTypeSelfSignCircle:
    case kCAnnotationTypeSelfSignLine:
    case kCAnnotationTypeSelfSignDot: return TPDFStampAnnotationExtension::annotationImageWithAnnotationModel(*this);
    case kCAnnotationTypeInk:
    case kCAnnotationTypeEraser: return TPDFInkAnnotationExtension::annotationImageWithAnnotationModel(*this);
    default: return {};
    }
}

QRectF TPDFAnnotationModel::annotationImageBounds() const
{
    // The numbers are the kinds as in the defaults table: 203 is the fill-and-sign circle, 6 the
    // rectangle, 7 the ellipse, 1 the note and 4 the line. Kinds without a case get the wide 140
    // by 60 area.
    switch (m_annotationType) {
    case 201: case 202: case 204: case 205: return {0, 0, 50, 50};
    case 203: return {0, 0, 48, 36};
    case 6: return {0, 0, 48, 36};
    case 7: return {0, 0, 48, 48};
    case 1: return {0, 0, 20, 20};
    case 4: return {0, 0, 50, 50};
    default: return {0, 0, 140, 60};
    }
}

// Call it after the pen's width is set, since the lengths are divided by that width. Unless the
// style is 1, which means dashed here, the pen is left as it came.
void TPDFAnnotationModel::applyDash(QPen& pen) const
{
    const std::vector<double> dash = dashPattern();
    const double w = pen.widthF();
    // The width test also guards the division below: a pen of width 0 would give endless dash
    // lengths.
    if (style() != 1 || dash.empty() || w <= 0)
        return;
    // Qt counts dashes in line widths, and wants them in pairs.
    QList<qreal> lengths;
    // A length of 5 on a pen 2 wide becomes 2.5, which Qt multiplies by the width again to draw 5.
    for (double length : dash)
        lengths << length / w;
    // Repeating an odd list keeps its meaning, as dashes and gaps simply take turns: {2.5} becomes
    // {2.5, 2.5}, and {3, 2, 1} becomes {3, 2, 1, 3, 2, 1}.
    if (lengths.size() % 2)
        lengths += lengths;
    pen.setDashPattern(lengths);
    // Dashes end flat, as the platform's paths do by default: a square cap would close the gaps.
    pen.setCapStyle(Qt::FlatCap);
}

QPointF TPDFAnnotationModel::annotationImageStartPoint() const
{
    const double w = lineWidth();
    return {w, w};
}

// --- colour, opacity, border ---

namespace {
// The text box and the redaction keep the model's colour as their border colour.
QString colourProperty(CAnnotationType kind)
{
    // A kind with a color row uses it; the rest ask for borderColor. That covers the fill-and-sign
    // texts (200 and 207) as well, which have no color row either.
    return TPDFAnnotationDefaults::key(kind, QStringLiteral("color")) ? QStringLiteral("color") : QStringLiteral("borderColor");
}
}  // namespace

std::optional<QColor> TPDFAnnotationModel::color() const
{
    // A held annotation without a colour of its own reads as black here, whereas the default may
    // come back as no colour. For a held text box this is the same field that interiorColor()
    // reads, although the stored defaults keep border and fill under separate keys.
    if (auto* a = single()) {
        if (const auto* mark = dynamic_cast<const TPDFSelfSignMark*>(a))
            return mark->lineColor();
        if (const auto* mark = as<TPDFRedactAnnotation>(a))
            return mark->borderColor();
        return a->color().value_or(QColor(Qt::black));
    }
    return colourOf(defaultOf(colourProperty(m_annotationType)));
}

void TPDFAnnotationModel::setColor(const std::optional<QColor>& color)
{
    // "No colour" means something else for each class: a self-sign mark gets a fully clear colour,
    // a redaction black, and a text box loses its colour, which it also does when given the clear
    // colour. Other classes receive the value as it is.
    forEach([&](TPDFAnnotation* a) {
        if (auto* mark = dynamic_cast<TPDFSelfSignMark*>(a))
            mark->setLineColor(color.value_or(QColor(0, 0, 0, 0)));
        else if (auto* redact = as<TPDFRedactAnnotation>(a))
            redact->setBorderColor(color.value_or(QColor(Qt::black)));
        else if (is<TPDFFreeTextAnnotation>(a))
            a->setColor(isClear(color) ? std::nullopt : color);
        else
            a->setColor(color);
    });
    // The default keeps the colour as given, before the replacements made for the annotations
    // above.
    storeDefault(colourProperty(m_annotationType), variantOf(color));
}

double TPDFAnnotationModel::opacity() const
{
    // Self-sign marks keep the opacity of their line apart from the annotation's own, so both
    // getter and setter go through the mark.
    if (auto* a = single()) {
        if (const auto* mark = dynamic_cast<const TPDFSelfSignMark*>(a))
            return mark->lineOpacity();
        return a->opacity();
    }
    const QVariant value = defaultOf(QStringLiteral("opacity"));
    return value.isValid() ? value.toDouble() : 1;
}

void TPDFAnnotationModel::setOpacity(double opacity)
{
    forEach([&](TPDFAnnotation* a) {
        if (auto* mark = dynamic_cast<TPDFSelfSignMark*>(a))
            mark->setLineOpacity(opacity);
        else
            a->setOpacity(opacity);
    });
    storeDefault(QStringLiteral("opacity"), opacity);
}

int64_t TPDFAnnotationModel::style() const
{
    if (auto* a = single())
        return TPDFAnnotationExtension::borderStyle(*a);
    // An unset style converts to 0, which applyDash() takes as not dashed.
    return defaultOf(QStringLiteral("lineStyle")).toLongLong();
}

void TPDFAnnotationModel::setStyle(int64_t style)
{
    forEach([&](TPDFAnnotation* a) { TPDFAnnotationExtension::setBorderStyle(*a, style); });
    // The cast is needed because int64_t may be plain long, which QVariant cannot take without
    // ambiguity.
    storeDefault(QStringLiteral("lineStyle"), qlonglong(style));
}

std::vector<double> TPDFAnnotationModel::dashPattern() const
{
    if (auto* a = single())
        return TPDFAnnotationExtension::dashPattern(*a);
    // The pen is the one kind whose dashPattern row has a reading for the model. For the others
    // the answer is the fixed pattern {5}, also when several annotations are held.
    if (m_annotationType == kCAnnotationTypeInk)
        return numbersOf(defaultOf(QStringLiteral("dashPattern")));
    return {5};
}

double TPDFAnnotationModel::lineWidth() const
{
    if (auto* a = single()) {
        if (const auto* mark = dynamic_cast<const TPDFSelfSignMark*>(a))
            return mark->lineAnnotationWidth();
        return TPDFAnnotationExtension::lineWidth(*a);
    }
    const QVariant value = defaultOf(QStringLiteral("lineWidth"));
    // Covers kinds without a lineWidth row, such as the fill-and-sign dot (205), and gives them 2.
    return value.isValid() ? value.toDouble() : 2;
}

void TPDFAnnotationModel::setLineWidth(double width)
{
    forEach([&](TPDFAnnotation* a) {
        if (auto* mark = dynamic_cast<TPDFSelfSignMark*>(a))
            mark->setLineAnnotationWidth(width);
        else
            a->setBorderWidth(width);
    });
    storeDefault(QStringLiteral("lineWidth"), width);
}

bool TPDFAnnotationModel::shouldDisplay() const
{
    auto* a = single();
    // Visibility has no stored default, so a model without a single annotation answers true, and
    // the setter changes nothing when none is held. Printing follows the same rule.
    return a ? a->shouldDisplay() : true;
}

void TPDFAnnotationModel::setShouldDisplay(bool display)
{
    forEach([&](TPDFAnnotation* a) { a->setShouldDisplay(display); });
}

bool TPDFAnnotationModel::shouldPrint() const
{
    auto* a = single();
    return a ? a->shouldPrint() : true;
}

void TPDFAnnotationModel::setShouldPrint(bool print)
{
    forEach([&](TPDFAnnotation* a) { a->setShouldPrint(print); });
}

QString TPDFAnnotationModel::contents() const
{
    // Left empty for everything but fill-and-sign dates, and the last line then turns it into the
    // localised sample text. A held annotation of another kind thus shows the sample and not its
    // real contents.
    std::optional<QString> text;
    if (auto* a = single()) {
        if (m_annotationType == kCAnnotationTypeSelfSignDate)
            text = a->contents();
    } else if (m_annotationType == kCAnnotationTypeSelfSignDate) {
        // The installed hook formats the date by index and time flag. Without it Qt formats the
        // current time, and the format index has no effect; the flag just adds hours and minutes.
        const auto& fetch = TPDFAnnotationModelServices::shared().fetchDateString;
        const bool time = includeTime();
        text = fetch ? fetch(dateFormatIndex(), time)
                     : QDateTime::currentDateTime().toString(time ? QStringLiteral("yyyy-MM-dd HH:mm") : QStringLiteral("yyyy-MM-dd"));
    }
    return text.value_or(appLocalizedString(QStringLiteral("Sample")));
}

void TPDFAnnotationModel::setContents(const std::optional<QString>& contents)
{
    // No text becomes an empty one. Markup annotations take it as their markup text instead of
    // their contents, and no default is stored.
    const QString text = contents.value_or(QString());
    forEach([&](TPDFAnnotation* a) {
        if (auto* markup = as<TPDFMarkupAnnotation>(a))
            markup->setMarkupText(text);
        else
            a->setContents(text);
    });
}

double TPDFAnnotationModel::noteWidth() const
{
    if (auto* a = single())
        return a->bounds().width();
    // A kind without a size row of its own is served by the general row at the end of the table.
    // An unset value gives 0.
    return defaultOf(QStringLiteral("noteWidth")).toDouble();
}

void TPDFAnnotationModel::setNoteWidth(double width)
{
    forEach([&](TPDFAnnotation* a) {
        // setWidth() keeps the left edge, so a box from 10 to 30 given a width of 30 then runs
        // from 10 to 40. Each annotation keeps its own position and height.
        QRectF r = a->bounds();
        r.setWidth(width);
        a->setBounds(r);
    });
    storeDefault(QStringLiteral("noteWidth"), width);
}

double TPDFAnnotationModel::noteHeight() const
{
    if (auto* a = single())
        return a->bounds().height();
    return defaultOf(QStringLiteral("noteHeight")).toDouble();
}

void TPDFAnnotationModel::setNoteHeight(double height)
{
    forEach([&](TPDFAnnotation* a) {
        // The rectangle's y stays where it is and the far edge moves, so height and width can be
        // set in either order.
        QRectF r = a->bounds();
        r.setHeight(height);
        a->setBounds(r);
    });
    storeDefault(QStringLiteral("noteHeight"), height);
}

int64_t TPDFAnnotationModel::anchoredIconType() const
{
    if (auto* a = single()) {
        // A held annotation that is not a note reads as icon 0, without asking the defaults.
        const auto* note = as<TPDFTextAnnotation>(a);
        return note ? note->iconType() : 0;
    }
    return defaultOf(QStringLiteral("iconType")).toLongLong();
}

void TPDFAnnotationModel::setAnchoredIconType(int64_t type)
{
    forEach([&](TPDFAnnotation* a) {
        if (auto* note = as<TPDFTextAnnotation>(a))
            note->setIconType(type);
    });
    storeDefault(QStringLiteral("iconType"), qlonglong(type));
}

int64_t TPDFAnnotationModel::startLineStyle() const
{
    if (auto* a = single()) {
        // Classes other than lines have no ends and read as 0. A default is looked up just when
        // there is no single annotation.
        const auto* line = as<TPDFLineAnnotation>(a);
        return line ? line->startLineStyle() : 0;
    }
    return defaultOf(QStringLiteral("startLineStyle")).toLongLong();
}

void TPDFAnnotationModel::setStartLineStyle(int64_t style)
{
    forEach([&](TPDFAnnotation* a) {
        if (auto* line = as<TPDFLineAnnotation>(a))
            line->setStartLineStyle(style);
    });
    // Stored under the model's own kind, fixed at construction, so the start style of a line goes
    // to the line's defaults even if the line has become an arrow by this edit.
    storeDefault(QStringLiteral("startLineStyle"), qlonglong(style));
}

int64_t TPDFAnnotationModel::endLineStyle() const
{
    if (auto* a = single()) {
        const auto* line = as<TPDFLineAnnotation>(a);
        return line ? line->endLineStyle() : 0;
    }
    // For an arrow the table falls back to 1 here but to 0 for the start, so a fresh arrow has its
    // head at the end.
    return defaultOf(QStringLiteral("endLineStyle")).toLongLong();
}

void TPDFAnnotationModel::setEndLineStyle(int64_t style)
{
    forEach([&](TPDFAnnotation* a) {
        if (auto* line = as<TPDFLineAnnotation>(a))
            line->setEndLineStyle(style);
    });
    storeDefault(QStringLiteral("endLineStyle"), qlonglong(style));
}

// --- text ---

std::optional<QColor> TPDFAnnotationModel::fontColor() const
{
    // The signature field is a form field but is kept out of the second test, so it reads as
    // having no text colour. A nearly transparent colour reads as none as well.
    if (auto* a = single()) {
        if (auto* text = as<TPDFFreeTextAnnotation>(a))
            return unlessFaint(text->fontColor());
        if (auto* widget = as<TPDFWidgetAnnotation>(a); widget && !as<TPDFSignatureWidgetAnnotation>(a))
            return unlessFaint(widget->fontColor());
        if (auto* captioned = as<TPDFCaptionedAnnotation>(a))
            return unlessFaint(captioned->fontColor());
        return std::nullopt;
    }
    return colourOf(defaultOf(QStringLiteral("fontColor")));
}

void TPDFAnnotationModel::setFontColor(const std::optional<QColor>& color)
{
    // Read once, before anything changes. With several annotations held this is the default
    // opacity of the kind and not that of each annotation.
    const double alpha = opacity();
    // Text boxes and fields take their opacity through the text colour: red at an opacity of 0.5
    // is set with alpha 0.5. Redactions, lines and polygons below get the colour with its own
    // alpha.
    const QColor built = withAlpha(color.value_or(QColor(Qt::black)), alpha);
    // Polygons and polylines follow the change just when the first annotation is one of them.
    const bool firstIsPoly = isPolyKind(m_annotation.get());
    forEach([&](TPDFAnnotation* a) {
        if (auto* text = as<TPDFFreeTextAnnotation>(a)) {
            if (isClear(color))
                text->removeColor();
            else
                text->setFontColor(built);
        } else if (auto* widget = as<TPDFWidgetAnnotation>(a);
                   widget && (as<TPDFTextWidgetAnnotation>(a) || as<TPDFChoiceWidgetAnnotation>(a) ||
                              as<TPDFButtonWidgetAnnotation>(a))) {
            widget->setFontColor(built);
        } else if (auto* redact = as<TPDFRedactAnnotation>(a)) {
            redact->setFontColor(color.value_or(QColor(Qt::black)));
        } else if (auto* line = as<TPDFLineAnnotation>(a)) {
            line->setFontColor(color.value_or(QColor(Qt::black)));
        } else if (firstIsPoly && isPolyKind(a)) {
            // The cast is used without a check, so polygon and polyline classes have to remain
            // captioned annotations.
            as<TPDFCaptionedAnnotation>(a)->setFontColor(color.value_or(QColor(Qt::black)));
        }
    });
    storeDefault(QStringLiteral("fontColor"), variantOf(color));
}

double TPDFAnnotationModel::fontSize() const
{
    if (auto* a = single()) {
        if (auto* text = as<TPDFFreeTextAnnotation>(a))
            return text->fontSize();
        if (auto* redact = as<TPDFRedactAnnotation>(a))
            return redact->fontSize();
        // Of the buttons, just the push button reports its own size. Radio buttons and check boxes
        // go on to the fixed 11 at the end.
        const bool button = as<TPDFButtonWidgetAnnotation>(a);
        if (auto* widget = as<TPDFWidgetAnnotation>(a);
            widget && (as<TPDFTextWidgetAnnotation>(a) || as<TPDFChoiceWidgetAnnotation>(a) ||
                       (button && m_annotationType == kCAnnotationTypePushButton)))
            return widget->fontSize();
        if (auto* captioned = as<TPDFCaptionedAnnotation>(a))
            return captioned->fontSize();
        return 11;
    }
    return defaultOf(QStringLiteral("fontSize")).toDouble();
}

void TPDFAnnotationModel::setFontSize(double size)
{
    // Fields and buttons of every control type take the size. Captioned annotations such as lines
    // are not touched here; their text size goes through setMeasureFontSize().
    forEach([&](TPDFAnnotation* a) {
        if (auto* text = as<TPDFFreeTextAnnotation>(a))
            text->setFontSize(size);
        else if (auto* redact = as<TPDFRedactAnnotation>(a))
            redact->setFontSize(size);
        else if (auto* widget = as<TPDFWidgetAnnotation>(a);
                 widget && (as<TPDFTextWidgetAnnotation>(a) || as<TPDFChoiceWidgetAnnotation>(a) ||
                            as<TPDFButtonWidgetAnnotation>(a)))
            widget->setFontSize(size);
    });
    storeDefault(QStringLiteral("fontSize"), size);
}

std::optional<QString> TPDFAnnotationModel::fontName() const
{
    // Unlike fontSize(), a single annotation that matches no test falls through to the default of
    // its kind. A text box or field without a font gives no name and does not fall through.
    if (auto* a = single()) {
        if (auto* text = as<TPDFFreeTextAnnotation>(a))
            return text->cFont() ? text->cFont()->familyName() : std::nullopt;
        const bool button = as<TPDFButtonWidgetAnnotation>(a);
        if (auto* widget = as<TPDFWidgetAnnotation>(a);
            widget && (as<TPDFTextWidgetAnnotation>(a) || as<TPDFChoiceWidgetAnnotation>(a) ||
                       (button && m_annotationType == kCAnnotationTypePushButton)))
            return widget->cFont() ? widget->cFont()->familyName() : std::nullopt;
        if (auto* captioned = as<TPDFCaptionedAnnotation>(a))
            return captioned->cFont().familyName();
    }
    const QVariant value = defaultOf(QStringLiteral("fontName"));
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}

void TPDFAnnotationModel::setFontName(const std::optional<QString>& name)
{
    forEach([&](TPDFAnnotation* a) {
        // No name leaves the held annotations as they are, while the default below is still handed
        // an empty value.
        if (!name)
            return;
        // The font is built anew from the name, so the old style name is passed along; otherwise
        // choosing another family would drop a bold or italic style.
        if (auto* text = as<TPDFFreeTextAnnotation>(a))
            text->setCFont(TPDFFont(name, text->cFont() ? text->cFont()->styleName() : std::nullopt));
        else if (auto* widget = as<TPDFWidgetAnnotation>(a);
                 widget && (as<TPDFTextWidgetAnnotation>(a) || as<TPDFChoiceWidgetAnnotation>(a) ||
                            as<TPDFButtonWidgetAnnotation>(a)))
            widget->setCFont(TPDFFont(name, widget->cFont() ? widget->cFont()->styleName() : std::nullopt));
    });
    storeDefault(QStringLiteral("fontName"), name ? QVariant(*name) : QVariant());
}

int64_t TPDFAnnotationModel::alignment() const
{
    if (auto* a = single()) {
        if (auto* text = as<TPDFFreeTextAnnotation>(a))
            return text->alignment();
        if (auto* field = as<TPDFTextWidgetAnnotation>(a))
            return field->alignment();
        if (auto* redact = as<TPDFRedactAnnotation>(a))
            return redact->alignment();
    }
    // Reached also by a single annotation that has no alignment of its own, which then shows the
    // default of its kind.
    return defaultOf(QStringLiteral("alignment")).toLongLong();
}

void TPDFAnnotationModel::setAlignment(int64_t alignment)
{
    forEach([&](TPDFAnnotation* a) {
        if (auto* text = as<TPDFFreeTextAnnotation>(a))
            text->setAlignment(alignment);
        else if (auto* field = as<TPDFTextWidgetAnnotation>(a))
            field->setAlignment(alignment);
        else if (auto* redact = as<TPDFRedactAnnotation>(a))
            redact->setAlignment(alignment);
    });
    storeDefault(QStringLiteral("alignment"), qlonglong(alignment));
}

// --- fill ---

std::optional<QColor> TPDFAnnotationModel::interiorColor() const
{
    // The fill lives in different places: shapes, redactions, lines and polygons have an interior
    // colour, while polylines and text boxes use the annotation's main colour. A nearly
    // transparent fill reads as none.
    if (auto* a = single()) {
        if (auto* shape = as<TPDFShapeAnnotation>(a))
            return unlessFaint(shape->interiorColor());
        if (auto* redact = as<TPDFRedactAnnotation>(a))
            return unlessFaint(redact->interiorColor());
        if (auto* line = as<TPDFLineAnnotation>(a))
            return unlessFaint(line->interiorColor());
        if (auto* polygon = as<TPDFPolygonAnnotation>(a))
            return unlessFaint(polygon->interiorColor());
        if (as<TPDFPolylineAnnotation>(a) || as<TPDFFreeTextAnnotation>(a))
            return unlessFaint(a->color());
        return std::nullopt;
    }
    return colourOf(defaultOf(QStringLiteral("interiorColor")));
}

void TPDFAnnotationModel::setInteriorColor(const std::optional<QColor>& color)
{
    // Decided by the first annotation alone, and it changes how the others are treated below.
    const bool firstIsLine = as<TPDFLineAnnotation>(m_annotation.get());
    forEach([&](TPDFAnnotation* a) {
        if (auto* shape = as<TPDFShapeAnnotation>(a)) {
            // The fill opacity is kept in the colour's alpha, so it is put back whenever the
            // colour changes. interiorOpacity() gives the annotation's own value when one is held
            // and the default when there are several.
            shape->setInteriorColor(color ? std::optional<QColor>(withAlpha(*color, interiorOpacity())) : std::nullopt);
        } else if (firstIsLine) {
            // A held line makes the rest take the fill as lines do.
            if (!color)
                return;
            if (auto* line = as<TPDFLineAnnotation>(a))
                line->setInteriorColor(withAlpha(*color, interiorOpacity()));
            else if (auto* polygon = as<TPDFPolygonAnnotation>(a))
                polygon->setInteriorColor(withAlpha(*color, interiorOpacity()));
        } else if (as<TPDFFreeTextAnnotation>(a)) {
            a->setColor(color ? std::optional<QColor>(withAlpha(*color, interiorOpacity())) : std::nullopt);
        } else if (auto* redact = as<TPDFRedactAnnotation>(a)) {
            redact->setInteriorColor(color.value_or(QColor(Qt::red)));
        } else {
            // Classes without a fill of their own take the colour as their main one, with the
            // general opacity instead of the interior one.
            a->setColor(color ? std::optional<QColor>(withAlpha(*color, opacity())) : std::nullopt);
        }
    });
    storeDefault(QStringLiteral("interiorColor"), variantOf(color));
}

double TPDFAnnotationModel::interiorOpacity() const
{
    if (auto* a = single()) {
        if (auto* shape = as<TPDFShapeAnnotation>(a))
            return shape->interiorOpacity();
        if (auto* line = as<TPDFLineAnnotation>(a))
            return line->interiorOpacity();
        // Other classes have one opacity for line and fill, so this matches opacity() except for
        // self-sign marks.
        return a->opacity();
    }
    const QVariant value = defaultOf(QStringLiteral("interiorOpacity"));
    return value.isValid() ? value.toDouble() : 1;
}

void TPDFAnnotationModel::setInteriorOpacity(double opacity)
{
    forEach([&](TPDFAnnotation* a) {
        if (auto* shape = as<TPDFShapeAnnotation>(a))
            shape->setInteriorOpacity(opacity);
        else if (auto* line = as<TPDFLineAnnotation>(a))
            line->setInteriorOpacity(opacity);
        else
            a->setOpacity(opacity);
    });
    storeDefault(QStringLiteral("interiorOpacity"), opacity);
}

// --- form fields ---

std::optional<QColor> TPDFAnnotationModel::backgroundColor() const
{
    if (auto* a = single()) {
        auto* widget = as<TPDFWidgetAnnotation>(a);
        if (!widget || !widget->backgroundColor())
            return std::nullopt;
        // A faint background comes back as a clear colour and not as none, so a caller can tell a
        // transparent background from a field that has none set.
        return widget->backgroundColor()->toRgb().alphaF() < 0.001 ? QColor(0, 0, 0, 0) : *widget->backgroundColor();
    }
    return colourOf(defaultOf(QStringLiteral("backgroundColor")));
}

void TPDFAnnotationModel::setBackgroundColor(const std::optional<QColor>& color)
{
    forEach([&](TPDFAnnotation* a) {
        if (auto* widget = as<TPDFWidgetAnnotation>(a))
            widget->setBackgroundColor(color);
    });
    storeDefault(QStringLiteral("backgroundColor"), variantOf(color));
}

double TPDFAnnotationModel::backgroundOpacity() const
{
    if (auto* a = single()) {
        auto* widget = as<TPDFWidgetAnnotation>(a);
        // A held annotation that is no form field reads as 0, fully transparent.
        return widget ? widget->backgroundOpacity() : 0;
    }
    return defaultOf(QStringLiteral("backgroundOpacity")).toDouble();
}

void TPDFAnnotationModel::setBackgroundOpacity(double opacity)
{
    forEach([&](TPDFAnnotation* a) {
        if (auto* widget = as<TPDFWidgetAnnotation>(a))
            widget->setBackgroundOpacity(opacity);
    });
    storeDefault(QStringLiteral("backgroundOpacity"), opacity);
}

bool TPDFAnnotationModel::isMultiline() const
{
    if (auto* a = single()) {
        auto* field = as<TPDFTextWidgetAnnotation>(a);
        // Only text fields can be told apart here; another held annotation counts as multiline,
        // while an unset default reads as false.
        return field ? field->isMultiline() : true;
    }
    return defaultOf(QStringLiteral("isMultiline")).toBool();
}

void TPDFAnnotationModel::setIsMultiline(bool multiline)
{
    forEach([&](TPDFAnnotation* a) {
        if (auto* field = as<TPDFTextWidgetAnnotation>(a))
            field->setIsMultiline(multiline);
    });
    storeDefault(QStringLiteral("isMultiline"), multiline);
}

QString TPDFAnnotationModel::stringValue() const
{
    // Works without a check because as() passes null through. Several held fields therefore read
    // as an empty text, and since a field's value has no default, the setter stores none.
    auto* field = as<TPDFTextWidgetAnnotation>(single());
    return field ? field->stringValue() : QString();
}

void TPDFAnnotationModel::setStringValue(const std::optional<QString>& value)
{
    forEach([&](TPDFAnnotation* a) {
        if (auto* field = as<TPDFTextWidgetAnnotation>(a))
            field->setStringValue(value.value_or(QString()));
    });
}

// --- redaction ---

bool TPDFAnnotationModel::isOverlayText() const
{
    if (auto* a = single()) {
        auto* redact = as<TPDFRedactAnnotation>(a);
        // For a held redaction the flag is not a field of its own but follows from the text: an
        // empty overlay text means off.
        return redact && !redact->overlayText().isEmpty();
    }
    return defaultOf(QStringLiteral("isOverlayText")).toBool();
}

void TPDFAnnotationModel::setIsOverlayText(bool overlay)
{
    // Writes the default and leaves held redactions alone. To turn the overlay of a held one on or
    // off, set its text with setOverlayText().
    storeDefault(QStringLiteral("isOverlayText"), overlay);
}

std::optional<QString> TPDFAnnotationModel::overlayText() const
{
    if (auto* a = single()) {
        auto* redact = as<TPDFRedactAnnotation>(a);
        return redact ? std::optional<QString>(redact->overlayText()) : std::nullopt;
    }
    const QVariant value = defaultOf(QStringLiteral("overlayText"));
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}

void TPDFAnnotationModel::setOverlayText(const std::optional<QString>& text)
{
    forEach([&](TPDFAnnotation* a) {
        if (auto* redact = as<TPDFRedactAnnotation>(a))
            redact->setOverlayText(text.value_or(QString()));
    });
    storeDefault(QStringLiteral("overlayText"), text ? QVariant(*text) : QVariant());
}

// --- fill and sign ---

int64_t TPDFAnnotationModel::dateFormatIndex() const
{
    if (auto* a = single()) {
        const auto* text = dynamic_cast<const TPDFSelfSignText*>(a);
        // A held annotation that is not self-sign text answers with format 0, whatever the default
        // says.
        return text ? text->dateFormatIndex() : 0;
    }
    return defaultOf(QStringLiteral("dateFormat")).toLongLong();
}

void TPDFAnnotationModel::setDateFormatIndex(int64_t index)
{
    forEach([&](TPDFAnnotation* a) {
        if (auto* text = dynamic_cast<TPDFSelfSignText*>(a))
            text->setDateFormatIndex(index);
    });
    storeDefault(QStringLiteral("dateFormat"), qlonglong(index));
}

bool TPDFAnnotationModel::includeTime() const
{
    if (auto* a = single()) {
        const auto* text = dynamic_cast<const TPDFSelfSignText*>(a);
        // Here a held annotation of another class counts as including the time, and the unset
        // default does not.
        return text ? text->includeTime() : true;
    }
    return defaultOf(QStringLiteral("dateIncludeTime")).toLongLong() != 0;
}

void TPDFAnnotationModel::setIncludeTime(bool include)
{
    forEach([&](TPDFAnnotation* a) {
        if (auto* text = dynamic_cast<TPDFSelfSignText*>(a))
            text->setIncludeTime(include);
    });
    // Stored as 1 or 0 because the table gives this row the integer form, and the getter reads it
    // back by comparing with 0.
    storeDefault(QStringLiteral("dateIncludeTime"), qlonglong(include ? 1 : 0));
}

int64_t TPDFAnnotationModel::stampAnnotationType() const
{
    if (auto* a = single()) {
        const auto* mark = dynamic_cast<const TPDFSelfSignMark*>(a);
        return mark ? mark->annotationType() : 0;
    }
    // Without a single annotation the model's own kind is the answer, whereas a single annotation
    // that is no mark gives 0.
    return m_annotationType;
}

void TPDFAnnotationModel::setStampAnnotationType(int64_t type)
{
    forEach([&](TPDFAnnotation* a) {
        auto* mark = dynamic_cast<TPDFSelfSignMark*>(a);
        if (!mark)
            return;
        mark->setAnnotationType(type);
        // Asks the mark again instead of using the argument, so the bounds follow the kind the
        // mark really has now.
        const int64_t now = mark->annotationType();
        if (now == 201 || now == 202 || now == 204 || now == 205) {
            QRectF r = a->bounds();
            // These marks are drawn in a square, so the box shrinks to its shorter side from the
            // same top-left corner: 30 by 20 becomes 20 by 20. The circle (203) keeps its shape.
            const double side = std::min(r.width(), r.height());
            a->setBounds(QRectF(r.topLeft(), QSizeF(side, side)));
        }
    });
}

// --- measurements ---

std::optional<QColor> TPDFAnnotationModel::measureBorderColor() const
{
    // A held measurement without a colour reads as blue, where color() would say black. The stored
    // default falls back to red.
    if (auto* a = single())
        return a->color().value_or(QColor(Qt::blue));
    return colourOf(defaultOf(QStringLiteral("measureBorderColor")));
}

void TPDFAnnotationModel::setMeasureBorderColor(const std::optional<QColor>& color)
{
    forEach([&](TPDFAnnotation* a) { a->setColor(color); });
    storeDefault(QStringLiteral("measureBorderColor"), variantOf(color));
}

std::optional<QColor> TPDFAnnotationModel::measureLineColor() const
{
    if (auto* a = single()) {
        auto* polygon = as<TPDFPolygonAnnotation>(a);
        // Despite its name this is the fill of a polygon, kept under measureFillColor. A polygon
        // without a fill gives a transparent white, and a held annotation of another class gives
        // no colour.
        return polygon ? polygon->interiorColor().value_or(QColor(255, 255, 255, 0)) : std::optional<QColor>();
    }
    return colourOf(defaultOf(QStringLiteral("measureFillColor")));
}

void TPDFAnnotationModel::setMeasureLineColor(const std::optional<QColor>& color)
{
    forEach([&](TPDFAnnotation* a) {
        // The fill takes the alpha of the general opacity and loses its own, so a later change of
        // opacity does not reach it until the fill is set again.
        if (auto* polygon = as<TPDFPolygonAnnotation>(a))
            polygon->setInteriorColor(color ? std::optional<QColor>(withAlpha(*color, opacity())) : std::nullopt);
    });
    storeDefault(QStringLiteral("measureFillColor"), variantOf(color));
}

double TPDFAnnotationModel::measureOpacity() const
{
    if (auto* a = single())
        return a->opacity();
    // Has no fallback to 1 as opacity() does. The table has rows for kinds 4, 6, 19 and 20, and
    // another kind reads as 0.
    return defaultOf(QStringLiteral("measureOpacity")).toDouble();
}

void TPDFAnnotationModel::setMeasureOpacity(double opacity)
{
    forEach([&](TPDFAnnotation* a) { a->setOpacity(opacity); });
    storeDefault(QStringLiteral("measureOpacity"), opacity);
}

double TPDFAnnotationModel::measureLineWidth() const
{
    if (auto* a = single())
        return TPDFAnnotationExtension::lineWidth(*a);
    // The table falls back to 1 for the kinds it has rows for, against 2 for their ordinary line
    // width.
    return defaultOf(QStringLiteral("measureLineWidth")).toDouble();
}

void TPDFAnnotationModel::setMeasureLineWidth(double width)
{
    forEach([&](TPDFAnnotation* a) { a->setBorderWidth(width); });
    storeDefault(QStringLiteral("measureLineWidth"), width);
}

int64_t TPDFAnnotationModel::measureLineStyle() const
{
    if (auto* a = single())
        return TPDFAnnotationExtension::borderStyle(*a);
    return defaultOf(QStringLiteral("measureLineStyle")).toLongLong();
}

void TPDFAnnotationModel::setMeasureLineStyle(int64_t style)
{
    forEach([&](TPDFAnnotation* a) { TPDFAnnotationExtension::setBorderStyle(*a, style); });
    storeDefault(QStringLiteral("measureLineStyle"), qlonglong(style));
}

std::vector<double> TPDFAnnotationModel::measureDashPattern() const
{
    if (auto* a = single())
        return TPDFAnnotationExtension::dashPattern(*a);
    // Reads the stored pattern for every measurement kind, unlike dashPattern(), which does so for
    // the pen alone.
    return numbersOf(defaultOf(QStringLiteral("measureDashPattern")));
}

void TPDFAnnotationModel::setMeasureDashPattern(const std::optional<std::vector<double>>& pattern)
{
    forEach([&](TPDFAnnotation* a) { TPDFAnnotationExtension::setDashPattern(*a, pattern.value_or(std::vector<double>())); });
    // Stays invalid when no pattern is given, so the default is handed "none", while an empty
    // pattern is handed over as an empty list. The annotations above get an empty pattern in both
    // cases.
    QVariant stored;
    if (pattern) {
        QVariantList list;
        for (double length : *pattern)
            list.append(length);
        stored = list;
    }
    storeDefault(QStringLiteral("measureDashPattern"), stored);
}

int64_t TPDFAnnotationModel::measureStartLineStyle() const
{
    if (auto* a = single()) {
        auto* line = as<TPDFLineAnnotation>(a);
        // Reads the same field of the line as startLineStyle(). The two differ in the default they
        // use: the measurement's start falls back to 1 and so has an end mark, the plain arrow's
        // to 0.
        return line ? line->startLineStyle() : 0;
    }
    return defaultOf(QStringLiteral("measureStartLineStyle")).toLongLong();
}

void TPDFAnnotationModel::setMeasureStartLineStyle(int64_t style)
{
    forEach([&](TPDFAnnotation* a) {
        if (auto* line = as<TPDFLineAnnotation>(a))
            line->setStartLineStyle(style);
    });
    storeDefault(QStringLiteral("measureStartLineStyle"), qlonglong(style));
}

int64_t TPDFAnnotationModel::measureEndLineStyle() const
{
    if (auto* a = single()) {
        auto* line = as<TPDFLineAnnotation>(a);
        return line ? line->endLineStyle() : 0;
    }
    return defaultOf(QStringLiteral("measureEndLineStyle")).toLongLong();
}

void TPDFAnnotationModel::setMeasureEndLineStyle(int64_t style)
{
    forEach([&](TPDFAnnotation* a) {
        if (auto* line = as<TPDFLineAnnotation>(a))
            line->setEndLineStyle(style);
    });
    storeDefault(QStringLiteral("measureEndLineStyle"), qlonglong(style));
}

std::optional<QColor> TPDFAnnotationModel::measureFontColor() const
{
    if (auto* a = single()) {
        auto* captioned = as<TPDFCaptionedAnnotation>(a);
        // The caption carries the text of a measurement, so an annotation without one has no text
        // colour here.
        return captioned ? unlessFaint(captioned->fontColor()) : std::nullopt;
    }
    return colourOf(defaultOf(QStringLiteral("measureFontColor")));
}

void TPDFAnnotationModel::setMeasureFontColor(const std::optional<QColor>& color)
{
    // Measurement text without a colour becomes red, matching the table's fallback, where
    // setFontColor() uses black.
    const QColor value = color.value_or(QColor(Qt::red));
    const bool firstIsPoly = isPolyKind(m_annotation.get());
    forEach([&](TPDFAnnotation* a) {
        if (auto* line = as<TPDFLineAnnotation>(a)) {
            // Lines take the colour whatever the first annotation is. The other classes below
            // follow just when the first is a polygon or polyline.
            line->setFontColor(value);
        } else if (firstIsPoly && hasTextColour(a)) {
            // The caption is tried first because polygons and polylines pass this test, and the
            // text box, redaction and form field classes then use their own setters.
            if (auto* captioned = as<TPDFCaptionedAnnotation>(a))
                captioned->setFontColor(value);
            else if (auto* text = as<TPDFFreeTextAnnotation>(a))
                text->setFontColor(value);
            else if (auto* redact = as<TPDFRedactAnnotation>(a))
                redact->setFontColor(value);
            else if (auto* widget = as<TPDFWidgetAnnotation>(a))
                widget->setFontColor(value);
        }
    });
    storeDefault(QStringLiteral("measureFontColor"), variantOf(color));
}

double TPDFAnnotationModel::measureFontSize() const
{
    if (auto* a = single()) {
        auto* captioned = as<TPDFCaptionedAnnotation>(a);
        // Uses 11 for an annotation without a caption, the same size the table falls back to.
        return captioned ? captioned->fontSize() : 11;
    }
    return defaultOf(QStringLiteral("measureFontSize")).toDouble();
}

void TPDFAnnotationModel::setMeasureFontSize(double size)
{
    forEach([&](TPDFAnnotation* a) {
        if (auto* captioned = as<TPDFCaptionedAnnotation>(a))
            captioned->setFontSize(size);
    });
    storeDefault(QStringLiteral("measureFontSize"), size);
}

std::optional<QString> TPDFAnnotationModel::measureFontName() const
{
    if (auto* a = single()) {
        auto* captioned = as<TPDFCaptionedAnnotation>(a);
        return captioned ? captioned->cFont().familyName() : std::nullopt;
    }
    const QVariant value = defaultOf(QStringLiteral("measureFontName"));
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}

void TPDFAnnotationModel::setMeasureFontName(const std::optional<QString>& name)
{
    forEach([&](TPDFAnnotation* a) {
        // The name is passed on even when there is none, unlike in setFontName(), which leaves the
        // annotations alone then. The style name is kept in either case.
        if (auto* captioned = as<TPDFCaptionedAnnotation>(a))
            captioned->setCFont(TPDFFont(name, captioned->cFont().styleName()));
    });
    storeDefault(QStringLiteral("measureFontName"), name ? QVariant(*name) : QVariant());
}

// --- class utilities ---

QString TPDFAnnotationModel::tagString()
{
    // The number is from 0 to 9999 and two tags made in the same second may be equal, so do not
    // use them as unique keys. The text ends in a space, ready for more to be joined on.
    return QStringLiteral("%1 %2 ")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
        .arg(std::rand() % 10000);
}

std::vector<std::pair<QString, QStringList>> TPDFAnnotationModel::supportFonts()
{
    // Courier and Helvetica name their slanted styles "Oblique", while Times has "Roman" and
    // "Italic". The style texts must keep this spelling for each family. The result is a list of
    // pairs so that the families keep their order.
    const QStringList sans = {"Regular", "Bold", "Bold Oblique", "Oblique"};
    return {{"Courier", sans}, {"Helvetica", sans}, {"Times", {"Roman", "Bold", "Bold Italic", "Italic"}}};
}

std::vector<QVariantMap> TPDFAnnotationModel::defaultFreeTextPropert()
{
    // Gives seven maps in a fixed order: this one, which does not depend on the store, then the
    // three headings and the three body presets. With nothing stored their sizes are 36, 24, 18,
    // 14, 12 and 11.
    std::vector<QVariantMap> presets = {QVariantMap{{"fontName", "Helvetica"}, {"fontSize", "12"}}};
    for (const char* name : {"fontPresetH1", "fontPresetH2", "fontPresetH3", "fontPresetB1", "fontPresetB2", "fontPresetB3"})
        presets.push_back(TPDFAnnotationDefaults::read(kCAnnotationTypeFreeText, QLatin1String(name)).toMap());
    return presets;
}

QString TPDFAnnotationModel::timeStringWithTimeDate(const QDateTime& date)
{
    // Hours run from 00 to 23, in the same form contents() uses for a date with time. An invalid
    // date gives an empty text.
    return date.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}
