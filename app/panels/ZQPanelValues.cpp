/*
 * Compares annotations so that panels can tell a shared value from a mixed one, and converts
 * between numbers and field text. annotationsDiffer takes the first annotation as the reference
 * and asks differs about the others, which reads both sides through small helpers that return
 * nothing when an annotation lacks the property. The remaining list functions classify a selection
 * by type. The text functions rely on the number helpers for locale and rounding.
 */
#include "panels/ZQPanelValues.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "annotations/selfsign/CSelfSignAnnotation.h"
#include "fonts/TPDFFont.h"
#include "tools/ZQLocalNumbers.h"

#include <cmath>
#include <cstdlib>
#include <typeinfo>

namespace {

// Subclasses of Kind count as well, and a null pointer answers false.
template <class Kind>
bool is(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    return dynamic_cast<Kind*>(annotation.get()) != nullptr;
}

bool isShape(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    return is<TPDFSquareAnnotation>(annotation) || is<TPDFCircleAnnotation>(annotation);
}

// Both an unfilled shape and an annotation that is no square or circle give the clear colour, so
// the two compare as equal fills.
std::optional<QColor> shapeFill(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    if (auto* shape = dynamic_cast<TPDFShapeAnnotation*>(annotation.get()); shape && isShape(annotation))
        return shape->interiorColor().value_or(QColor(Qt::transparent));
    return QColor(Qt::transparent);
}

// Fill-and-sign marks are compared by their line colour, other annotations by their general
// colour.
std::optional<QColor> visibleColor(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    if (auto* mark = dynamic_cast<CSelfSignAnnotation*>(annotation.get()))
        return mark->lineColor();
    return annotation->color();
}

// textBox selects the class to read, text box or form field. An annotation of the other class
// gives none, even if it has a font of its own.
std::optional<TPDFFont> fontOf(const std::shared_ptr<TPDFAnnotation>& annotation, bool textBox)
{
    if (textBox) {
        if (auto* box = dynamic_cast<TPDFFreeTextAnnotation*>(annotation.get()))
            return box->cFont();
    } else if (auto* field = dynamic_cast<TPDFWidgetAnnotation*>(annotation.get())) {
        return field->cFont();
    }
    return std::nullopt;
}

std::optional<double> fontSizeOf(const std::shared_ptr<TPDFAnnotation>& annotation, bool textBox)
{
    if (textBox) {
        if (auto* box = dynamic_cast<TPDFFreeTextAnnotation*>(annotation.get()))
            return box->fontSize();
    } else if (auto* field = dynamic_cast<TPDFWidgetAnnotation*>(annotation.get())) {
        return field->fontSize();
    }
    return std::nullopt;
}

// Among form fields, text fields alone are read here, a narrower test than for font and size.
std::optional<int64_t> alignmentOf(const std::shared_ptr<TPDFAnnotation>& annotation, bool textBox)
{
    if (textBox) {
        if (auto* box = dynamic_cast<TPDFFreeTextAnnotation*>(annotation.get()))
            return box->alignment();
    } else if (auto* field = dynamic_cast<TPDFTextWidgetAnnotation*>(annotation.get())) {
        return field->alignment();
    }
    return std::nullopt;
}

std::optional<TPDFBorder> borderOf(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    if (!annotation->hasBorder())
        return std::nullopt;
    return annotation->border();
}

// Just the first length counts, so patterns 4, 2 and 4, 3 are the same. An absent border, an
// absent pattern and an empty one all give none.
std::optional<double> firstDash(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    const auto border = borderOf(annotation);
    if (!border || !border->dashPattern || border->dashPattern->empty())
        return std::nullopt;
    return border->dashPattern->front();
}

// Exact colour equality: the same components (Qt colours here are all RGB).
bool sameColor(const std::optional<QColor>& a, const std::optional<QColor>& b)
{
    // Two missing colours are equal, but a missing one differs from the clear colour, unlike in
    // colorsEqual.
    if (!a || !b)
        return !a && !b;
    return a->rgba64() == b->rgba64();
}

template <class T>
bool sameOptional(const std::optional<T>& a, const std::optional<T>& b)
{
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

// Whether one entry differs from the reference for the property; entries the property does not
// consider answer false.
bool differs(const std::shared_ptr<TPDFAnnotation>& reference, const std::shared_ptr<TPDFAnnotation>& entry,
             AnnotationPropertyKind property)
{
    using Kind = AnnotationPropertyKind;
    // The entry's class decides what is read from both sides, so the result depends on order. For
    // iconType, a highlight followed by a note differs, while a note followed by a highlight
    // doesn't.
    const bool entryIsBox = is<TPDFFreeTextAnnotation>(entry);
    const bool entryIsField = is<TPDFWidgetAnnotation>(entry);
    switch (property) {
    case Kind::color:
        return !colorsEqual(visibleColor(reference), visibleColor(entry));
    case Kind::opacity:
        return std::fabs(reference->opacity() - entry->opacity()) > 0.000001;
    case Kind::interiorColor:
        if (!isShape(entry))
            return false;
        return !sameColor(shapeFill(reference), shapeFill(entry));
    case Kind::fontName:
    case Kind::fontStyle: {
        if (!entryIsBox && !entryIsField)
            return false;
        const auto mine = fontOf(reference, entryIsBox), theirs = fontOf(entry, entryIsBox);
        const bool referenceOfClass = entryIsBox ? is<TPDFFreeTextAnnotation>(reference) : is<TPDFWidgetAnnotation>(reference);
        // A missing font counts as having no family or style name.
        const auto name = [property](const std::optional<TPDFFont>& font) -> std::optional<QString> {
            if (!font)
                return std::nullopt;
            return property == Kind::fontName ? font->familyName() : font->styleName();
        };
        if (property == Kind::fontName) {
            // A reference of the other class counts as a different family without comparing names.
            if (!referenceOfClass)
                return true;
            return name(mine).value_or(QString()) != name(theirs).value_or(QString());
        }
        // For styles, a reference of the other class differs only when the entry has a style name.
        if (!referenceOfClass)
            return name(theirs).has_value();
        return !sameOptional(name(mine), name(theirs));
    }
    case Kind::fontSize: {
        if (!entryIsBox && !entryIsField)
            return false;
        const auto mine = fontSizeOf(reference, entryIsBox);
        // mine is empty when the reference isn't of the entry's class, which counts as different.
        // The entry passed the class check above, and that is what allows its own result to be
        // dereferenced.
        return !mine || !(*mine == *fontSizeOf(entry, entryIsBox));
    }
    case Kind::alignment: {
        const bool entryIsTextField = is<TPDFTextWidgetAnnotation>(entry);
        if (!entryIsBox && !entryIsTextField)
            return false;
        const auto mine = alignmentOf(reference, entryIsBox);
        return !mine || *mine != *alignmentOf(entry, entryIsBox);
    }
    case Kind::fontColor:
    case Kind::borderColor: {
        if (!entryIsBox)
            return false;
        const auto value = [property](const std::shared_ptr<TPDFAnnotation>& a) -> std::optional<QColor> {
            auto* box = dynamic_cast<TPDFFreeTextAnnotation*>(a.get());
            if (!box)
                return std::nullopt;
            return property == Kind::fontColor ? box->fontColor() : box->borderColor();
        };
        // A reference that is no text box gives none, which equals an entry without that colour
        // and differs from one that has it.
        return !sameColor(value(reference), value(entry));
    }
    case Kind::borderStyle: {
        const auto mine = borderOf(reference), theirs = borderOf(entry);
        // With at least one border missing, the two agree only if both are missing; the same rule
        // serves line width and dash length.
        if (!mine || !theirs)
            return mine.has_value() != theirs.has_value();
        return mine->style != theirs->style;
    }
    case Kind::lineWidth: {
        const auto mine = borderOf(reference), theirs = borderOf(entry);
        if (!mine || !theirs)
            return mine.has_value() != theirs.has_value();
        return !(mine->lineWidth == theirs->lineWidth);
    }
    case Kind::dashPattern: {
        const auto mine = firstDash(reference), theirs = firstDash(entry);
        if (!mine || !theirs)
            return mine.has_value() != theirs.has_value();
        return !(*mine == *theirs);
    }
    case Kind::iconType: {
        auto* entryNote = dynamic_cast<TPDFTextAnnotation*>(entry.get());
        if (!entryNote)
            return false;
        auto* referenceNote = dynamic_cast<TPDFTextAnnotation*>(reference.get());
        return !referenceNote || referenceNote->iconType() != entryNote->iconType();
    }
    case Kind::rotation:
        return reference->annotationRotation() != entry->annotationRotation();
    }
    // The switch returns for every enumerator, so this serves a code outside the enum.
    return false;
}

}  // namespace

std::optional<double> doubleFromString(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    // strtod would skip leading white space by itself, so it has to be refused beforehand.
    const QChar first = text.front();
    if (first == u' ' || first == u'\t' || first == u'\n' || first == u'\v' || first == u'\f' || first == u'\r' ||
        first == QChar(0))
        return std::nullopt;
    // strtod reads the decimal point of the current C locale; this reading is the C locale's.
    // strtod stops at an inner NUL, which then must not count as the end of the text.
    if (text.contains(QChar(0)))
        return std::nullopt;
    const QByteArray bytes = text.toUtf8();
    char* end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cNumericLocale());
    // The number must use up all the bytes: "12pt" stops after 12 and gives none, as does a text
    // with no number at all. A value too large, such as "1e999", still counts and gives infinity.
    if (end == bytes.constData() || end != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

bool numbersEqualAtThreeDecimals(double a, double b)
{
    // Rounding comes first, so 0.4996 and 0.5004 are equal, both 0.500, while 0.5004 and 0.5006
    // are not. The tolerance merely absorbs binary error left by rounding.
    return std::fabs(cRounded(a, 3) - cRounded(b, 3)) <= 0.000001;
}

bool colorsEqual(const std::optional<QColor>& a, const std::optional<QColor>& b)
{
    // The clear colour has all four components at 0, so a missing colour equals transparent black
    // but not transparent white.
    const QColor x = a.value_or(QColor(Qt::transparent)), y = b.value_or(QColor(Qt::transparent));
    const double first[4] = {x.redF(), x.greenF(), x.blueF(), x.alphaF()};
    const double second[4] = {y.redF(), y.greenF(), y.blueF(), y.alphaF()};
    for (int i = 0; i < 4; ++i)
        if (!numbersEqualAtThreeDecimals(first[i], second[i]))
            return false;
    return true;
}

// Fewer than two entries, or a null first one, answer false. Later nulls and repeats of the
// reference are skipped.
bool annotationsDiffer(const ZQAnnotationList& annotations, AnnotationPropertyKind property)
{
    if (annotations.size() < 2 || !annotations.front())
        return false;
    const auto& reference = annotations.front();
    for (const auto& entry : annotations) {
        if (!entry || entry == reference)
            continue;
        // Comparing with the first entry is enough to find a mix, and the search ends at the first
        // difference.
        if (differs(reference, entry, property))
            return true;
    }
    return false;
}

bool annotationsOfDifferentKinds(const ZQAnnotationList& annotations)
{
    if (annotations.size() < 2 || !annotations.front())
        return false;
    const auto& first = annotations.front();
    // typeid compares exact runtime types, so a subclass is a different kind from its base, unlike
    // with the is helper.
    const std::type_info& kind = typeid(*first);
    for (size_t i = 1; i < annotations.size(); ++i) {
        const auto& entry = annotations[i];
        if (!entry || typeid(*entry) == kind)
            continue;
        if (isShape(first) && isShape(entry))
            continue;
        return true;
    }
    return false;
}

bool allStampsOrSignatures(const ZQAnnotationList& annotations)
{
    if (annotations.empty())
        return false;
    for (const auto& annotation : annotations) {
        // Marks are refused before the stamp test, so a mark that also passed as a stamp would
        // still fail. An empty list or a null entry answers false too.
        if (!annotation || is<CSelfSignAnnotation>(annotation))
            return false;
        if (!is<TPDFStampAnnotation>(annotation) && !is<TPDFSignatureAnnotation>(annotation))
            return false;
    }
    return true;
}

QString panelValueText(double value, const QString& unit, int decimals)
{
    // With no decimals and the unit "%", 12.5 becomes "12%" and 13.5 becomes "14%".
    return localNumberTextTrimmed(cRounded(value, decimals), decimals) + unit;
}

double panelNumberFromText(const QString& text, const QString& unit)
{
    QString digits;
    // Drops the unit's characters wherever they stand: with " pt", the text "12 pt" becomes "12",
    // and spaces between digits go as well.
    for (const QChar c : text)
        if (!unit.contains(c))
            digits.append(c);
    // Unreadable text and a typed zero both give 0, so callers can't tell them apart.
    return localNumberFromText(digits).value_or(0);
}
