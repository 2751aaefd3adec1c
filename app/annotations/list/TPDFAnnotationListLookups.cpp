/*
 * Works out what an annotation list shows for an annotation: its type name, its text, its date and
 * its replies sorted by kind. The display text builds on the type name and on the content text,
 * which is trimmed and cut to a limit counted in visible characters. Type names are fixed keys
 * that are also compared as text, so they act as identifiers. The functions keep no state and read
 * from the annotation on each call.
 */
#include "annotations/list/TPDFAnnotationListLookups.h"

#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "annotations/extensions/TPDFMarkupAnnotationExtension.h"
#include "annotations/table/ZQTableAnnotation.h"
#include "shell/ZQAppStringsAndEvents.h"

#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "page/TPDFPage.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace TPDFAnnotationListLookups {

namespace {

// A null annotation gives null, so a failed cast and a missing annotation look the same to the
// caller.
template <class Kind>
const Kind* as(const TPDFAnnotation* annotation)
{
    return dynamic_cast<const Kind*>(annotation);
}

// A missing annotation and one without replies both give an empty list, so the searches need no
// check of their own.
Replies repliesOf(const TPDFAnnotation* annotation)
{
    return annotation ? annotation->replyAnnotations().value_or(Replies{}) : Replies{};
}

}  // namespace

// Null entries are skipped. When several replies have the kind, the earliest in the list wins.
std::shared_ptr<TPDFAnnotation> firstReplyOfKind(const Replies& replies, int64_t kind)
{
    for (const auto& reply : replies)
        if (reply && reply->replyAnnotationType() == kind)
            return reply;
    return nullptr;
}

// The kept replies stay in their original order.
Replies repliesOfKind(const Replies& replies, int64_t kind)
{
    Replies kept;
    for (const auto& reply : replies)
        if (reply && reply->replyAnnotationType() == kind)
            kept.push_back(reply);
    return kept;
}

std::shared_ptr<TPDFAnnotation> markedStateReply(const TPDFAnnotation* annotation)
{
    return firstReplyOfKind(repliesOf(annotation), kMarkedStateReply);
}

std::shared_ptr<TPDFAnnotation> reviewStateReply(const TPDFAnnotation* annotation)
{
    return firstReplyOfKind(repliesOf(annotation), kReviewStateReply);
}

// nullopt means there was no annotation; an annotation without plain replies gives an empty list
// instead.
std::optional<Replies> plainReplies(const TPDFAnnotation* annotation)
{
    if (!annotation)
        return std::nullopt;
    return repliesOfKind(repliesOf(annotation), kPlainReply);
}

// Cuts between whole characters as a reader sees them, so an accent or a surrogate pair is not
// torn apart. With a limit of 2, an e followed by a combining accent and then "xy" is cut after
// the x, at code unit 3.
QString leftGraphemes(const QString& text, int limit)
{
    // A character takes at least one code unit: a short text is whole.
    if (text.size() <= limit)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype position = 0;
    while (count < limit) {
        const qsizetype next = finder.toNextBoundary();
        // The text ran out of characters before the limit: three emoji of two code units each pass
        // the size test for a limit of 4, yet count as only 3, so the whole text is returned.
        if (next < 0)
            return text;
        position = next;
        ++count;
    }
    return text.left(position);
}

// Decomposing splits é into e and a combining accent, and the accent is then dropped. Letters
// without a decomposition, such as ø, stay as they are. The result is not composed again, so text
// compared with it should go through this function too.
QString withoutDiacritics(const QString& text)
{
    // Plain ASCII has nothing to take away; the list folds every type and author it reads.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text;
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            kept.append(c);
    return kept;
}

QString quadrilateralText(const TPDFAnnotation& annotation)
{
    const auto* markup = as<TPDFMarkupAnnotation>(&annotation);
    const auto page = annotation.page();
    if (!markup || !page)
        return {};
    QStringList lines;
    // Each marked line adds one line of text, and lines without text are skipped so that they
    // leave no blank rows.
    for (const QRectF& rect : TPDFMarkupAnnotationExtension::lineRects(*markup))
        if (const auto text = page->stringForRect(rect); text && !text->isEmpty())
            lines << *text;
    return lines.join(QLatin1Char('\n'));
}

QString listContentString(const TPDFAnnotation& annotation)
{
    QString text = annotation.contents();
    // The marked page text only stands in when the annotation has no contents of its own.
    if (text.isEmpty() && as<TPDFMarkupAnnotation>(&annotation)) {
        if (const QString under = quadrilateralText(annotation); !under.isEmpty())
            text = under;
    }
    // Trimming comes before the cut, so leading blanks do not use up the limit.
    text = text.trimmed();
    const auto* line = as<TPDFLineAnnotation>(&annotation);
    // A line counts only when it is a measurement, while polygons and polylines always do.
    const bool measured = (line && line->isMeasure()) || as<TPDFPolygonAnnotation>(&annotation) ||
                          as<TPDFPolylineAnnotation>(&annotation);
    if (measured) {
        // The annotation's own string replaces the contents even when it is empty; only a missing
        // one leaves them in place.
        if (const auto own = annotation.string())
            text = own->trimmed();
    }
    return leftGraphemes(text, kListTextLimit);
}

// The first matching test decides, so a class derived from another one tested here must come
// before its base. Kinds without a name of their own fall through to the annotation's raw type.
QString listTypeName(const TPDFAnnotation* annotation)
{
    if (!annotation)
        return {};
    if (const auto* stamp = as<TPDFStampAnnotation>(annotation))
        return !const_cast<TPDFStampAnnotation*>(stamp)->stampImage().isNull() ? QStringLiteral("SKNStampString")
                                                                                : annotation->type();
    if (const auto* line = as<TPDFLineAnnotation>(annotation)) {
        // Measuring is checked before the arrow styles, so a measured line with an arrow end is
        // still named as a measurement.
        if (line->isMeasure())
            return QStringLiteral("SKMeasureLineString");
        if (line->startLineStyle() == 0 && line->endLineStyle() == 1)
            return QStringLiteral("SKNLine_OpenArrowString");
        return QStringLiteral("SKNLine_NoneString");
    }
    if (const auto* button = as<TPDFButtonWidgetAnnotation>(annotation)) {
        switch (button->controlType()) {
        case 0: return QStringLiteral("ZQAnnotationFormActionButtonKey");
        case 1: return QStringLiteral("ZQAnnotationFormRadioButtonKey");
        case 2: return QStringLiteral("ZQAnnotationFormCheckBoxKey");
        default: return annotation->type();
        }
    }
    if (as<TPDFTextWidgetAnnotation>(annotation))
        return QStringLiteral("ZQAnnotationFormTextFieldKey");
    if (const auto* choice = as<TPDFChoiceWidgetAnnotation>(annotation))
        return choice->isListChoice() ? QStringLiteral("ZQAnnotationFormListMenuKey")
                                      : QStringLiteral("ZQAnnotationFormComboBoxKey");
    if (as<ZQTableAnnotation>(annotation))
        return QStringLiteral("Ink_Table");
    if (as<TPDFSquareAnnotation>(annotation))
        return QStringLiteral("SKNSquareString");
    if (as<TPDFTextAnnotation>(annotation))
        return QStringLiteral("SKNNoteString");
    if (as<TPDFFreeTextAnnotation>(annotation))
        return QStringLiteral("SKNFreeTextString");
    if (as<TPDFCircleAnnotation>(annotation))
        return QStringLiteral("SKNCircleString");
    if (as<TPDFSignatureAnnotation>(annotation))
        return QStringLiteral("SKNSignatureString");
    if (as<TPDFInkAnnotation>(annotation))
        return QStringLiteral("SKNInkString");
    if (const auto* markup = as<TPDFMarkupAnnotation>(annotation)) {
        switch (markup->markupType()) {
        case 0: return QStringLiteral("SKNHighlightString");
        case 1: return QStringLiteral("SKNStrikeOutString");
        case 2: return QStringLiteral("SKNUnderlineString");
        case 3: return QStringLiteral("Squiggly");
        default: return annotation->type();
        }
    }
    if (as<TPDFRedactAnnotation>(annotation))
        return QStringLiteral("SKNRedactString");
    if (const auto* polygon = as<TPDFPolygonAnnotation>(annotation))
        return polygon->isMeasure() ? QStringLiteral("SKMeasurePolygonString")
                                    : QStringLiteral("SKMeasureRectangleString");
    if (as<TPDFPolylineAnnotation>(annotation))
        return QStringLiteral("SKMeasureMultilinesString");
    return annotation->type();
}

// The content text is the answer except for notes, which may show just one part of it, and
// redaction marks, which show a fixed localized word whatever they contain.
QString listDisplayString(const TPDFAnnotation& annotation)
{
    const QString typeName = listTypeName(&annotation);
    const QString content = listContentString(annotation);
    // The two names are compared as text, so changing them in listTypeName means changing them
    // here as well.
    if (as<TPDFMarkupAnnotation>(&annotation) || as<TPDFLineAnnotation>(&annotation) ||
        typeName == QLatin1String("SKNSquareString") || typeName == QLatin1String("SKNCircleString"))
        return content;
    if (as<TPDFStampAnnotation>(&annotation) || as<TPDFSignatureAnnotation>(&annotation))
        return content;
    if (as<TPDFTextAnnotation>(&annotation)) {
        const QString noteText = annotation.string().value_or(QString());
        // Only a note whose string survived trimming and cutting unchanged is split at double
        // spaces. "Title  Body" shows as "Title", while a text with three parts is shown whole.
        if (content == noteText) {
            const QStringList parts = content.split(QStringLiteral("  "));
            if (parts.size() == 2)
                return !parts[0].isEmpty() ? parts[0] : parts[1];
        }
        // The note's own string, used when there is no content, is passed on without trimming or
        // cutting.
        return !content.isEmpty() ? content : noteText;
    }
    if (as<TPDFRedactAnnotation>(&annotation))
        return appLocalizedString(QStringLiteral("Redact"));
    return content;
}

// The modification date takes precedence, and the creation date serves annotations that have none.
std::optional<QDateTime> listedDate(const TPDFAnnotation& annotation)
{
    if (auto modified = annotation.modificationDate())
        return modified;
    return annotation.creationDate();
}

// Only signatures get the key that listTypeName uses; other annotations report their raw type, so
// the two functions can differ for the same annotation.
QString listedType(const TPDFAnnotation& annotation)
{
    if (as<TPDFSignatureAnnotation>(&annotation))
        return QStringLiteral("SKNSignatureString");
    return annotation.type();
}

}  // namespace TPDFAnnotationListLookups
