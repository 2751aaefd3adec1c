/*
 * Picks annotations by type, color or author, reads the text under a markup annotation and cuts
 * the context of a search hit. The three filters hand filterByKeyPath a list of accepted values
 * and a reader for one property. Both snippet functions work out the same window around the hit
 * and pass the cut to snippetOf, which adds the dots, replaces line breaks and finds the bold
 * ranges. No state is kept between calls.
 */
#include "search/ZQOCToolClass.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "page/TPDFPage.h"
#include "text/TPDFSelection.h"

#include <QPolygonF>

namespace {

// Both are counted from the start of the hit, so a long key uses up part of the 50 characters
// after it.
constexpr uint64_t kBefore = 10;
constexpr uint64_t kAfter = 50;

QString withoutDiacritics(const QString& text)
{
    // Decomposition splits "é" into "e" and a combining accent, and dropping the non-spacing marks
    // leaves "e". A letter without a decomposition, such as "ø", stays as it is.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    return out;
}

// CR LF becomes two spaces; a lone CR, LF and the Unicode line and paragraph separators one.
QString flattened(QString text)
{
    for (QChar& c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0x2028) || c == QChar(0x2029))
            c = QLatin1Char(' ');
    return text;
}

ZQSearchSnippet snippetOf(const QString& cut, const QString& key)
{
    ZQSearchSnippet snippet;
    // The dots go in before the key is looked up, so the ranges are offsets into the final text
    // and need no shift by 3.
    snippet.text = QStringLiteral("...") + flattened(cut);
    // An empty key would match without moving on, and the loop below would not end.
    if (key.isEmpty())
        return snippet;
    // Matches do not overlap, as the next lookup starts after the whole key: "aa" in "...aaaa"
    // gives ranges at 3 and 5.
    for (qsizetype at = snippet.text.indexOf(key, 0, Qt::CaseInsensitive); at >= 0;
         at = snippet.text.indexOf(key, at + key.size(), Qt::CaseInsensitive))
        snippet.boldRanges.append({int(at), int(key.size())});
    return snippet;
}

}  // namespace

std::vector<std::shared_ptr<TPDFAnnotation>> ZQOCToolClass::filterByType(
    const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations, const QStringList& types)
{
    return filterByKeyPath(annotations, types, [](const TPDFAnnotation& a) { return a.type(); });
}

std::vector<std::shared_ptr<TPDFAnnotation>> ZQOCToolClass::filterByColor(
    const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations, const QList<QColor>& colors)
{
    // An annotation without a color reads as an invalid QColor and passes only if the list holds
    // an invalid color too.
    return filterByKeyPath(annotations, colors, [](const TPDFAnnotation& a) { return a.color().value_or(QColor()); });
}

std::vector<std::shared_ptr<TPDFAnnotation>> ZQOCToolClass::filterByAuthor(
    const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations, const QStringList& authors)
{
    QStringList plain;
    for (const QString& author : authors)
        plain.append(withoutDiacritics(author));
    return filterByKeyPath(annotations, plain, [](const TPDFAnnotation& a) { return withoutDiacritics(a.userName()); });
}

QString ZQOCToolClass::markupAnnotationText(const TPDFAnnotation& annotation)
{
    const auto* markup = dynamic_cast<const TPDFMarkupAnnotation*>(&annotation);
    const auto page = annotation.page();
    if (!markup || !page || !markup->quadrilateralPoints())
        return {};
    const QList<QPointF>& points = *markup->quadrilateralPoints();
    if (points.size() % 4 != 0)
        return {};
    QStringList lines;
    for (qsizetype i = 0; i + 3 < points.size(); i += 4) {
        const QRectF box = QPolygonF({points[i], points[i + 1], points[i + 2], points[i + 3]}).boundingRect();
        if (const auto text = page->stringForRect(box); text && !text->isEmpty())
            lines.append(*text);
    }
    return lines.join(QLatin1Char('\n'));
}

ZQSearchSnippet ZQOCToolClass::searchResultSnippet(const QString& pageText, uint64_t location, const QString& key)
{
    // The test keeps the unsigned subtraction from wrapping below zero. A hit at 30 on a page of
    // 60 characters gives the window 20 to 60, since 80 is cut to the page's end.
    const uint64_t start = location >= kBefore + 1 ? location - kBefore : 0;
    const uint64_t end = std::min<uint64_t>(location + kAfter, uint64_t(pageText.size()));
    if (start >= end)
        return {};
    return snippetOf(pageText.mid(qsizetype(start), qsizetype(end - start)), key);
}

ZQSearchSnippet ZQOCToolClass::searchResultSnippet(const TPDFSelection& selection, const QString& key)
{
    const auto page = selection.page();
    if (!page)
        return {};
    const uint64_t location = selection.range().location;
    const uint64_t count = page->numberOfCharacters();
    const uint64_t start = location >= kBefore + 1 ? location - kBefore : 0;
    const uint64_t end = std::min<uint64_t>(location + kAfter, count);
    if (start >= end)
        return {};
    // If the page gives no text for the range, the snippet is just the dots, so its isEmpty() is
    // false.
    return snippetOf(page->stringForRange(TPDFRange{start, end - start}).value_or(QString()), key);
}
