/*
 * Sorts a selection into the toolbar it gets and reads or edits the properties that toolbar shows.
 * The constructor drops null entries, takes the first annotation as the representative and settles
 * the type once; the getters then read that first annotation, several of them only after checking
 * that the selection agrees. The edits go through the whole list and store each new value under
 * the key of the annotation's kind. Fill-and-sign marks keep colour and width in line properties
 * of their own, so reads and writes test for them before using the general ones.
 */
#include "popbar/ZQNAnnotationPopMode.h"

#include "annotations/defaults/TPDFAnnotationModel.h"
#include "annotations/defaults/TPDFAnnotationModelSeams.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "panels/ZQPanelValues.h"
#include "preferences/UserDefaults.h"
#include "platform/SettingsStore.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"

#include <algorithm>

namespace {

// Matches classes derived from T too, so where an annotation passes several tests, the first one
// asked decides.
template <typename T>
bool is(const TPDFAnnotation& a)
{
    return dynamic_cast<const T*>(&a) != nullptr;
}

// Expects enumerators that run from 0 without gaps, with count one past the last. For a count of
// 8, raw 7 is converted, while 8 and -1 give nullopt.
template <typename E>
std::optional<E> fromRaw(int64_t raw, int64_t count)
{
    if (raw < 0 || raw >= count)
        return std::nullopt;
    return static_cast<E>(raw);
}

constexpr double kThinnest = 1;
constexpr double kThickest = 18;

}  // namespace

// The count has to grow with the enumeration, or a newly added last value would be refused.
std::optional<ListViewPopType> listViewPopTypeFromRaw(int64_t raw) { return fromRaw<ListViewPopType>(raw, 8); }
std::optional<linkDetailType> linkDetailTypeFromRaw(int64_t raw) { return fromRaw<linkDetailType>(raw, 4); }
std::optional<DetailPopType> detailPopTypeFromRaw(int64_t raw) { return fromRaw<DetailPopType>(raw, 7); }
std::optional<ObjectAlignType> objectAlignTypeFromRaw(int64_t raw) { return fromRaw<ObjectAlignType>(raw, 9); }

ZQNAnnotationPopMode::ZQNAnnotationPopMode(List annotations) : m_annotations(std::move(annotations))
{
    // Nulls go before anything is counted, so the loops below can dereference each entry, and a
    // null beside one link still gives a count of 1 and the link toolbar.
    m_annotations.erase(std::remove(m_annotations.begin(), m_annotations.end(), nullptr), m_annotations.end());
    // An empty selection keeps the null annotation and the type none from the member defaults.
    if (m_annotations.empty())
        return;
    m_annotation = m_annotations.front();
    const size_t count = m_annotations.size();
    m_popType = popTypeOf(*m_annotation, count);
    // Every annotation must give the same type as the first. Two links, or a link and a form
    // field, all answer multiAlign and agree; a highlight beside a text box answers markup and
    // freeText, which ends in none.
    for (size_t i = 1; i < count && m_popType != ListViewPopType::none; ++i)
        if (popTypeOf(*m_annotations[i], count) != m_popType)
            m_popType = ListViewPopType::none;
}

std::function<bool(const TPDFAnnotation&)>& ZQNAnnotationPopMode::isSignSignatureAdd()
{
    // One check for the whole program, assigned through the returned reference. It has to be
    // tested before use, since calling an empty std::function throws.
    static std::function<bool(const TPDFAnnotation&)> check;
    return check;
}

ListViewPopType ZQNAnnotationPopMode::popTypeOf(const TPDFAnnotation& a, size_t count)
{
    if (is<TPDFMarkupAnnotation>(a))
        return ListViewPopType::markup;
    if (is<TPDFFreeTextAnnotation>(a))
        return ListViewPopType::freeText;
    if (is<TPDFInkAnnotation>(a) || is<TPDFCircleAnnotation>(a) || is<TPDFSquareAnnotation>(a) ||
        is<TPDFLineAnnotation>(a) || is<TPDFPolygonAnnotation>(a) || is<TPDFPolylineAnnotation>(a) ||
        is<TPDFSelfSignMark>(a))
        return ListViewPopType::shape;
    if (is<TPDFLinkAnnotation>(a))
        return count < 2 ? ListViewPopType::link : ListViewPopType::multiAlign;
    if (is<TPDFWidgetAnnotation>(a)) {
        // Asked before the radio button and signature tests, so these fields also answer
        // multiAlign when selected with others.
        if (count > 1)
            return ListViewPopType::multiAlign;
        if (const auto* button = dynamic_cast<const TPDFButtonWidgetAnnotation*>(&a); button && button->controlType() == 1)
            return ListViewPopType::radioButton;
        // A lone signature field that the check accepts gets no toolbar; without a check it falls
        // through to formField.
        if (is<TPDFSignatureWidgetAnnotation>(a) && isSignSignatureAdd() && isSignSignatureAdd()(a))
            return ListViewPopType::none;
        return ListViewPopType::formField;
    }
    return ListViewPopType::none;
}

CAnnotationType ZQNAnnotationPopMode::annotationKind(const TPDFAnnotation& a)
{
    // The property model's kinds, but a measuring line is a distance line and classes that it
    // takes for text boxes by default are no kind at all here.
    if (is<TPDFLineAnnotation>(a) && !is<TPDFSelfSignMark>(a) && TPDFAnnotationExtension::zq_isMeasure(a))
        return kCAnnotationTypeMeasureDistance;
    const CAnnotationType kind = TPDFAnnotationModel::convertAnnotationType(&a);
    if (kind == kCAnnotationTypeFreeText && !is<TPDFFreeTextAnnotation>(a))
        return kCAnnotationTypeNone;
    return kind;
}

std::optional<QString> ZQNAnnotationPopMode::colorKey(CAnnotationType kind)
{
    // These strings name the stored settings, so a changed spelling would no longer find the saved
    // values. Kinds without a key, such as the measuring line and the circle mark, can be
    // recoloured but leave no default behind.
    switch (kind) {
    case kCAnnotationTypeFreeText:
    case kCAnnotationTypeSelfSignText:
    case kCAnnotationTypeSelfSignDate: return QStringLiteral("CFreeTextNoteBorderColor");
    case kCAnnotationTypeLine: return QStringLiteral("SKLineNoteColor");
    case kCAnnotationTypeArrow: return QStringLiteral("CArrowNoteColor");
    case kCAnnotationTypeSquare: return QStringLiteral("SKSquareNoteColor");
    case kCAnnotationTypeCircle: return QStringLiteral("SKCircleNoteColor");
    case kCAnnotationTypeHighlight: return QStringLiteral("SKHighlightNoteColor");
    case kCAnnotationTypeUnderline: return QStringLiteral("SKUnderlineNoteColor");
    case kCAnnotationTypeSquiggly: return QStringLiteral("SKSquigglyNoteColor");
    case kCAnnotationTypeStrikeOut: return QStringLiteral("SKStrikeOutNoteColor");
    case kCAnnotationTypeInk: return QStringLiteral("SKInkNoteColor");
    case kCAnnotationTypeSelfSignCross: return QStringLiteral("SKAnnotationSelfSignFalseColorKey");
    case kCAnnotationTypeSelfSignTick: return QStringLiteral("SKAnnotationSelfSignTureColorKey");
    case kCAnnotationTypeSelfSignLine: return QStringLiteral("SKAnnotationSelfSignLineColorKey");
    case kCAnnotationTypeSelfSignDot: return QStringLiteral("SKAnnotationSelfSignDotColorKey");
    default: return std::nullopt;
    }
}

std::optional<QString> ZQNAnnotationPopMode::lineWidthKey(CAnnotationType kind)
{
    // Narrower than the colour keys: text boxes, text markup and the dot mark have none, whereas
    // the circle mark has a width key but no colour key.
    switch (kind) {
    case kCAnnotationTypeLine: return QStringLiteral("SKLineNoteLineWidth");
    case kCAnnotationTypeArrow: return QStringLiteral("CArrowNoteLineWidth");
    case kCAnnotationTypeSquare: return QStringLiteral("SKSquareNoteLineWidth");
    case kCAnnotationTypeCircle: return QStringLiteral("SKCircleNoteLineWidth");
    case kCAnnotationTypeInk: return QStringLiteral("SKInkNoteLineWidth");
    case kCAnnotationTypeSelfSignCross: return QStringLiteral("SKAnnotationSelfSignFalseLineWidthKey");
    case kCAnnotationTypeSelfSignTick: return QStringLiteral("SKAnnotationSelfSignTureLineWidthKey");
    case kCAnnotationTypeSelfSignCircle: return QStringLiteral("SKAnnotationSelfSignCircleLineWidthKey");
    case kCAnnotationTypeSelfSignLine: return QStringLiteral("SKAnnotationSelfSignLineLineWidthKey");
    default: return std::nullopt;
    }
}

std::optional<QColor> ZQNAnnotationPopMode::annotationColor() const
{
    if (m_annotations.size() > 1 && annotationsDiffer(m_annotations, AnnotationPropertyKind::color))
        return std::nullopt;
    if (!m_annotation)
        return QColor(Qt::transparent);
    const auto* mark = dynamic_cast<const TPDFSelfSignMark*>(m_annotation.get());
    const std::optional<QColor> color = mark ? mark->lineColor() : m_annotation->color();
    return color.value_or(QColor(Qt::transparent));
}

void ZQNAnnotationPopMode::setAnnotationColor(const std::optional<QColor>& color)
{
    for (const auto& a : m_annotations) {
        if (auto* mark = dynamic_cast<TPDFSelfSignMark*>(a.get()))
            mark->setLineColor(color);
        else
            a->setColor(color);
        // The key is looked up for each annotation, so recolouring a circle and an arrow together
        // updates the defaults of both kinds.
        if (const auto key = colorKey(annotationKind(*a)))
            setUserDefaultsColor(color, *key);
    }
}

std::optional<QColor> ZQNAnnotationPopMode::fontColor() const
{
    // A dynamic_cast of a null pointer gives null, so an empty selection leaves by the same exit
    // as a first annotation that is no text box.
    const auto* box = dynamic_cast<const TPDFFreeTextAnnotation*>(m_annotation.get());
    if (!box)
        return std::nullopt;
    return box->fontColor().value_or(QColor(Qt::transparent));
}

int64_t ZQNAnnotationPopMode::textAlignment() const
{
    const auto* box = dynamic_cast<const TPDFFreeTextAnnotation*>(m_annotation.get());
    // Mixed alignments give the same 4 as a selection that starts with something other than a text
    // box, so callers can't tell the two apart.
    if (!box || annotationsDiffer(m_annotations, AnnotationPropertyKind::alignment))
        return 4;
    return box->alignment();
}

std::optional<TPDFFont> ZQNAnnotationPopMode::font() const
{
    const auto* box = dynamic_cast<const TPDFFreeTextAnnotation*>(m_annotation.get());
    // Family and style are compared separately; a difference in either one means there is no
    // common font to show.
    if (!box || annotationsDiffer(m_annotations, AnnotationPropertyKind::fontName) ||
        annotationsDiffer(m_annotations, AnnotationPropertyKind::fontStyle))
        return std::nullopt;
    return box->cFont();
}

std::optional<QString> ZQNAnnotationPopMode::fieldName() const
{
    // With two or more fields selected there is no single name to show, so the cast is not even
    // tried.
    const auto* field = m_annotations.size() == 1 ? dynamic_cast<const TPDFWidgetAnnotation*>(m_annotation.get()) : nullptr;
    if (!field)
        return std::nullopt;
    return field->fieldName();
}

std::optional<QString> ZQNAnnotationPopMode::buttonStateString() const
{
    const auto* button =
        m_annotations.size() == 1 ? dynamic_cast<const TPDFButtonWidgetAnnotation*>(m_annotation.get()) : nullptr;
    // The same control type test as in popTypeOf, so a value is given just for the buttons that
    // get the radioButton toolbar.
    if (!button || button->controlType() != 1)
        return std::nullopt;
    return button->buttonWidgetStateString();
}

double ZQNAnnotationPopMode::lineWidthOf(const TPDFAnnotation& a)
{
    if (const auto* mark = dynamic_cast<const TPDFSelfSignMark*>(&a))
        return mark->lineAnnotationWidth();
    return a.borderWidth();
}

void ZQNAnnotationPopMode::stepLineWidth(double step)
{
    for (const auto& a : m_annotations) {
        // Each annotation steps from its own width, so differences remain until a limit is met:
        // widths 1 and 5 stepped by -1 become 1 and 4, and 18 stepped by 1 stays 18.
        const double width = std::clamp(lineWidthOf(*a) + step, kThinnest, kThickest);
        if (auto* mark = dynamic_cast<TPDFSelfSignMark*>(a.get()))
            mark->setLineAnnotationWidth(width);
        else
            TPDFAnnotationExtension::setLineWidth(*a, width);
        // The clamped width is stored. With several annotations of one kind the last in the list
        // wins: circles of 3 and 7 stepped by 1 store 4, then 8.
        if (const auto key = lineWidthKey(annotationKind(*a))) {
            orlo::SettingsStore& store = orlo::SettingsStore::standard();
            store.setValue(*key, width);
            store.synchronize();
        }
    }
}

bool ZQNAnnotationPopMode::decreaseLineWidth()
{
    stepLineWidth(-1);
    return true;
}

bool ZQNAnnotationPopMode::increaseLineWidth()
{
    stepLineWidth(1);
    return true;
}

bool ZQNAnnotationPopMode::containsDotMark() const
{
    // False for an empty selection; one dot mark among other annotations is enough for true.
    return std::any_of(m_annotations.begin(), m_annotations.end(), [](const auto& a) {
        const auto* mark = dynamic_cast<const TPDFSelfSignMark*>(a.get());
        return mark && mark->annotationType() == kCAnnotationTypeSelfSignDot;
    });
}
