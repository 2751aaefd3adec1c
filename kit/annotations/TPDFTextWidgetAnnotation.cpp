/*
 * Puts a text field's value, alignment, flags and default text on top of the engine object in
 * m_annotation, reaching it only inside onEngine. The getters ask the engine at each call, so no
 * text or flag is cached here. The setters return quietly without a suitable engine object, and
 * those that change what is seen rebuild the appearance after marking the document changed.
 * Drawing leaves frame and background to beginWidgetDrawing and adds the text.
 */
#include "annotations/TPDFTextWidgetAnnotation.h"

#include "annotations/TPDFAnnotationPainting.h"
#include "document/TPDFDocument.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/forms/VTQPDFWidgetTextField.h"

#include <QFontDatabase>
#include <QPainter>

#include <algorithm>

namespace {
// PDF counts flag bits from 1: bit 13 is 1 << 12, bit 14 is 1 << 13 and bit 24 is 1 << 23.
constexpr int kFlagMultiline = 1 << 12;
constexpr int kFlagPassword = 1 << 13;
constexpr int kFlagDoNotScroll = 1 << 23;

// The first `count` characters (code points) of `text`, as the engine stores a value cut to
// the field's /MaxLen.
QString firstCharacters(const QString& text, int count)
{
    // `at` counts UTF-16 units while `taken` counts characters. For "a", an emoji and "b" with
    // count 2, `at` goes 0, 1, 3, so the emoji's surrogate pair is kept whole. A lone surrogate
    // counts as one character.
    qsizetype at = 0;
    for (int taken = 0; taken < count && at < text.size(); ++taken)
        at += text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate() ? 2 : 1;
    return text.left(at);
}
}  // namespace

bool TPDFTextWidgetAnnotation::initWithDocument(const std::shared_ptr<TPDFDocument>& document)
{
    if (!TPDFWidgetAnnotation::initWithDocument(document))
        return false;
    VTQPDFDocument* engineDocument = document->document();
    VTQPDFAnnotation* made = nullptr;
    // The base has already bound a plain widget; bindWidget deletes it and puts this typed one in
    // its place. Font and colour are written into the engine object, so they have to follow the
    // binding.
    onEngine([&] { made = new VTQPDFWidgetTextField(engineDocument); });
    bindWidget(made);
    setFont(platformFont(QStringLiteral("Helvetica"), 14));
    setFontColor(QColor(0, 0, 0));
    addToAcroFormFields();
    return true;
}

void TPDFTextWidgetAnnotation::genericPropertiesWithAnnotation(const TPDFAnnotation& source)
{
    TPDFWidgetAnnotation::genericPropertiesWithAnnotation(source);
    // A source of another kind gives only what the base copies.
    const auto* text = dynamic_cast<const TPDFTextWidgetAnnotation*>(&source);
    if (!text)
        return;
    // Going through the setters writes each value into this field's own engine object.
    setStringValue(text->stringValue());
    setAlignment(text->alignment());
    setIsMultiline(text->isMultiline());
    setIsDate(text->isDate());
}

QString TPDFTextWidgetAnnotation::stringValue() const
{
    std::string value;
    if (m_annotation)
        onEngine([&] { value = m_annotation->GetFieldText(); });
    return QString::fromStdString(value);
}

void TPDFTextWidgetAnnotation::setStringValue(const QString& value)
{
    auto* field = dynamic_cast<VTQPDFWidgetTextField*>(m_annotation);
    if (!field)
        return;
    const QString before = stringValue();
    // The vector has no terminating zero, so the length goes along; an empty text is sent with
    // length 0.
    std::vector<unsigned short> units(value.utf16(), value.utf16() + value.size());
    // The engine answers the form's recalculation; whether the field took the text is what it
    // holds afterwards (a text its format refuses is not stored).
    onEngine([&] { field->SetText(units.data(), int(units.size())); });
    // A field with /MaxLen keeps the characters it allows of a longer text.
    const int limit = maximumLength();
    // With a limit of 3, "abcd" is expected back as "abc". If the field holds anything else, the
    // text was refused, and nothing is marked or reported.
    const QString stored = limit > 0 ? firstCharacters(value, limit) : value;
    if (stringValue() != stored)
        return;
    markDocumentChanged();
    updateAppearanceStream();
    // Reports the cut text, not the one passed in, so that a listener sees what the field really
    // holds.
    reportChange(QStringLiteral("stringValue"), before, stored);
}

QVariant TPDFTextWidgetAnnotation::value(const QString& key) const
{
    if (key == QLatin1String("stringValue"))
        return stringValue();
    return TPDFWidgetAnnotation::value(key);
}

bool TPDFTextWidgetAnnotation::setValue(const QString& key, const QVariant& value)
{
    if (key != QLatin1String("stringValue"))
        return TPDFWidgetAnnotation::setValue(key, value);
    setStringValue(value.toString());
    return true;
}

int64_t TPDFTextWidgetAnnotation::alignment() const
{
    int q = 0;
    if (m_annotation)
        onEngine([&] { q = m_annotation->GetAlignment(); });
    if (q < 0 || q > 2)
        return m_annotation ? 3 : 0;
    // /Q counts 1 as centre and 2 as right, the reverse of the numbers used here, so a centred
    // field goes from 1 to 2.
    return alignmentFromQuadding(q);
}

void TPDFTextWidgetAnnotation::setAlignment(int64_t alignment)
{
    if (!m_annotation || alignment < 0 || alignment > 2)
        return;
    int ok = 0;
    onEngine([&] { ok = m_annotation->SetAlignment(quaddingFromAlignment(alignment)); });
    if (!ok)
        return;
    markDocumentChanged();
    updateAppearanceStream();
}

bool TPDFTextWidgetAnnotation::isMultiline() const { return (fieldFlags() & kFlagMultiline) != 0; }

void TPDFTextWidgetAnnotation::setIsMultiline(bool multiline)
{
    auto* field = dynamic_cast<VTQPDFWidgetTextField*>(m_annotation);
    if (!field)
        return;
    onEngine([&] { field->SetIsMultiLine(multiline ? 1 : 0); });
    markDocumentChanged();
    updateAppearanceStream();
}

bool TPDFTextWidgetAnnotation::isDate() const
{
    auto* field = dynamic_cast<VTQPDFWidgetTextField*>(m_annotation);
    if (!field)
        return false;
    int special = 0;
    onEngine([&] { special = field->GetTextFieldSpe(); });
    // Only the mark 1 means a date; any other special kind reads as false.
    return special == 1;
}

void TPDFTextWidgetAnnotation::setIsDate(bool date)
{
    auto* field = dynamic_cast<VTQPDFWidgetTextField*>(m_annotation);
    if (!field)
        return;
    int ok = 0;
    onEngine([&] { ok = field->SetTextFieldSpe(date ? 1 : 0); });
    if (ok)
        markDocumentChanged();
}

bool TPDFTextWidgetAnnotation::isPassword() const { return (fieldFlags() & kFlagPassword) != 0; }

int TPDFTextWidgetAnnotation::maximumLength() const
{
    auto* field = dynamic_cast<VTQPDFWidgetTextField*>(m_annotation);
    int length = 0;
    if (field)
        onEngine([&] { length = field->GetFieldMaxLength(); });
    // A negative answer becomes 0, which setStringValue takes as no limit.
    return std::max(0, length);
}

QString TPDFTextWidgetAnnotation::defaultValue() const
{
    auto* field = dynamic_cast<VTQPDFWidgetTextField*>(m_annotation);
    if (!field)
        return QString(QLatin1String(""));
    const QString value = readEngineText([field](unsigned short* b, int n) { return field->GetDefaultValue(b, n); });
    // Turns a null answer into an empty, non-null string, the same as for a missing field.
    return value.isNull() ? QString(QLatin1String("")) : value;
}

void TPDFTextWidgetAnnotation::setDefaultValue(const QString& value)
{
    auto* field = dynamic_cast<VTQPDFWidgetTextField*>(m_annotation);
    if (!field)
        return;
    std::vector<unsigned short> units(value.utf16(), value.utf16() + value.size());
    onEngine([&] { field->SetDefaultValue(units.data(), int(units.size())); });
    markDocumentChanged();
}

// The file's flag forbids scrolling, so the test is inverted. Without the check on m_annotation, a
// missing field would have flags 0 and seem to scroll.
bool TPDFTextWidgetAnnotation::isScrollFlag() const { return m_annotation && (fieldFlags() & kFlagDoNotScroll) == 0; }

void TPDFTextWidgetAnnotation::setIsScrollFlag(bool scroll)
{
    auto* field = dynamic_cast<VTQPDFWidgetTextField*>(m_annotation);
    if (!field)
        return;
    int ok = 0;
    onEngine([&] { ok = field->SetScrollFlag(scroll ? 1 : 0); });
    if (ok)
        markDocumentChanged();
}

void TPDFTextWidgetAnnotation::reset()
{
    if (!m_annotation)
        return;
    int ok = 0;
    // What a reset means in PDF: the default value back, not an empty field.
    onEngine([&] { ok = m_annotation->ResetField(); });
    if (!ok)
        return;
    markDocumentChanged();
    updateAppearanceStream();
}

void TPDFTextWidgetAnnotation::drawWithBox(int64_t box, QPainter* context)
{
    QRectF inner;
    DrawingFacts facts;
    // False means there is nothing left to draw and no painter state to restore. After true, every
    // way out has to call restore.
    if (!beginWidgetDrawing(box, context, false, inner, facts))
        return;
    const QString value = stringValue();
    if (value.isEmpty()) {
        context->restore();
        return;
    }
    QFont shown = font();
    if (!hasFont()) {
        shown = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        shown.setPointSizeF(14);
    }
    double x = inner.x(), y = inner.y(), w = inner.width(), h = inner.height();
    if (!isMultiline()) {
        // For a box 30 high and text 14 high, y moves by 8 and h becomes 14. Text taller than the
        // box keeps the whole box.
        const double height = TPDFAnnotationPainting::wrappedTextHeight(value, shown, w);
        if (height <= h) {
            y += (h - height) / 2;
            h = height;
        }
    }
    // The turn has to come before the text, which is laid out in the rectangle returned; the
    // restore below ends its effect.
    const QRectF rect = TPDFAnnotationPainting::turnQuarters(context, QRectF(x, y, w, h), uprightQuarters(facts));
    TPDFAnnotationPainting::drawWrappedText(context, value, shown, textColor(),
                                            TPDFAnnotationPainting::textAlignment(alignment()), rect);
    context->restore();
}
