// The comment summary of a document, and the reading order it lists comments in.
#include "document/TPDFDocument.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "page/TPDFPage.h"

namespace {

// Corners whose heights differ by no more than this are on one line, where the horizontal position
// decides.
constexpr double kReadingTolerance = 0.01;

// Form fields, links, signature stamps and drawn signatures are no comments.
bool isSummarised(const TPDFAnnotation& annotation)
{
    if (dynamic_cast<const TPDFLinkAnnotation*>(&annotation) ||
        dynamic_cast<const TPDFSignatureAnnotation*>(&annotation) ||
        dynamic_cast<const TPDFWidgetAnnotation*>(&annotation))
        return false;
    const auto* ink = dynamic_cast<const TPDFInkAnnotation*>(&annotation);
    return !ink || ink->inkType() != 1;
}

// A markup stands for the text it marks; anything else for its contents.
QString summaryText(const TPDFAnnotation& annotation)
{
    // A markup without marked text gives an empty string, not its contents, so the summary then
    // shows its type alone.
    if (const auto* markup = dynamic_cast<const TPDFMarkupAnnotation*>(&annotation))
        return markup->markupText().value_or(QString());
    return annotation.contents();
}

// Annotation text is the user's or the file's: it is shown as text, never read as markup.
QString escapedHTML(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    // One pass over the source, so the ampersands it adds are not escaped again.
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            escaped += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            escaped += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            escaped += QLatin1String("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

}  // namespace

// Answers 1 when rect1 is read before rect2, and 0 both when it comes after and when they tie.
// Corners (50, 700.005) and (10, 700) share a line, so the one at x 10 goes first. Ties do not
// chain (heights 0, 0.008, 0.016), so this is no strict weak ordering and does not fit std::sort.
int64_t TPDFDocument::compareRect1(const QRectF& rect1, const QRectF& rect2)
{
    // Page rectangles hold their lower-left corner as their origin (y up).
    const QPointF a(rect1.x(), rect1.y()), b(rect2.x(), rect2.y());
    if (a.y() - b.y() > kReadingTolerance)
        return 1;
    if (b.y() - a.y() > kReadingTolerance)
        return 0;
    return b.x() - a.x() > kReadingTolerance ? 1 : 0;
}

std::vector<std::shared_ptr<TPDFAnnotation>> TPDFDocument::sortAnnotations(
    const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations)
{
    const auto boundsOf = [](const std::shared_ptr<TPDFAnnotation>& annotation) {
        return annotation ? annotation->bounds() : QRectF();
    };
    std::vector<std::shared_ptr<TPDFAnnotation>> sorted;
    sorted.reserve(annotations.size());
    // Insertion sort: an annotation goes before the first one it precedes, so ties keep their
    // incoming order. At one x, heights 500, 700, 500 come out as 700 and then the two 500s as
    // given. A null entry is kept, placed as if its corner were (0, 0).
    for (const auto& annotation : annotations) {
        const QRectF bounds = boundsOf(annotation);
        auto at = sorted.begin();
        while (at != sorted.end() && compareRect1(bounds, boundsOf(*at)) != 1)
            ++at;
        sorted.insert(at, annotation);
    }
    return sorted;
}

std::optional<QString> TPDFDocument::summaryHTML()
{
    // No engine document gives no value; a document without comments gives an empty string.
    if (!m_document)
        return std::nullopt;
    QString summary;
    const uint64_t count = pageCount();
    for (uint64_t index = 0; index < count; ++index) {
        const auto page = pageAtIndex(index);
        if (!page || !page->annotations() || page->annotations()->empty())
            continue;
        // Gathered apart from the summary, so a page with nothing to list gets no heading.
        QString text;
        for (const auto& annotation : sortAnnotations(*page->annotations())) {
            if (!annotation || !isSummarised(*annotation))
                continue;
            text += escapedHTML(annotation->type()) + QLatin1String("</br>");
            const QString body = summaryText(*annotation);
            if (!body.isEmpty())
                text += escapedHTML(body) + QLatin1String("</br></br>");
        }
        // The page number is filled in before the text is joined on, so a %1 typed in a comment
        // stays as it is.
        if (!text.isEmpty())
            summary += QStringLiteral("<strong>PAGE %1:</strong></br></br>").arg(index + 1) + text;
    }
    return summary;
}
