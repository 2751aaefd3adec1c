/*
 * Lays out rich texts as PDF pages through QTextDocument and QPdfWriter, works out where a window
 * lies on its screen, and trims blank characters from a rich text without losing its formatting.
 * The three functions are independent and keep nothing between calls. Each has an answer for input
 * it cannot use: a document without pages, the bounds passed in, or no text.
 */
#include "ocr/engine/ZQOCTool.h"

#include "document/TPDFDocument.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QWindow>

#include <memory>

namespace {

constexpr qreal kPageWidth = 595;
constexpr qreal kPageHeight = 842;
constexpr qreal kMargin = 20;

}  // namespace

QByteArray ZQOCTool::convertStringsToPDFWithString(const QList<QTextDocumentFragment>& strings)
{
    // Handled apart because QPdfWriter begins with a page already open and so could not give a
    // document without pages.
    if (strings.isEmpty()) {
        const std::shared_ptr<TPDFDocument> empty = TPDFDocument::create();
        return empty ? empty->dataRepresentation().value_or(QByteArray()) : QByteArray();
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("OrloPDF"));
    // At 72 dots per inch one painter unit is one point, so the page constants serve as
    // coordinates unchanged.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(kPageWidth, kPageHeight), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    QPainter painter(&writer);
    // The text area is 555 by 802 points.
    const QSizeF box(kPageWidth - 2 * kMargin, kPageHeight - 2 * kMargin);
    bool firstPage = true;
    for (const QTextDocumentFragment& string : strings) {
        QTextDocument text;
        text.setDocumentMargin(0);
        QTextCursor(&text).insertFragment(string);
        text.setPageSize(box);
        for (int page = 0; page < text.pageCount(); ++page) {
            // The writer's first page is already open, so a new one is asked for only before later
            // pages. The flag spans all texts, which makes each further text start on a fresh
            // page.
            if (!firstPage)
                writer.newPage();
            firstPage = false;
            painter.save();
            // Shifts the wanted slice of the long layout up to the top margin. For page 1 the
            // shift is 20 - 802 = -782, so layout height 802 lands at 20; the rectangle below
            // limits the drawing to that slice.
            painter.translate(kMargin, kMargin - page * box.height());
            text.drawContents(&painter, QRectF(QPointF(0, page * box.height()), box));
            painter.restore();
        }
    }
    // Ending the painter completes the PDF in the buffer, so it must come before the bytes are
    // returned.
    painter.end();
    return bytes;
}

QRectF ZQOCTool::localCropRectForWindow(quint32 windowNumber, const QRectF& bounds)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return bounds;
    std::unique_ptr<QWindow> window(QWindow::fromWinId(WId(windowNumber)));
    if (!window)
        return bounds;
    const QRect frame = window->geometry();
    if (frame.isEmpty())
        return bounds;
    // The screen that holds the window's centre, else its top-left, else its top-right corner.
    for (const QPoint point : {frame.center(), frame.topLeft(), frame.topRight()})
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->geometry().contains(point))
                return QRectF(frame.translated(-screen->geometry().topLeft()));
    return bounds;
}

std::optional<QTextDocumentFragment> ZQOCTool::transformAttr(const QTextDocumentFragment& text)
{
    const QString plain = text.toPlainText();
    const auto blank = [](QChar c) { return c.isSpace() || c == QChar::LineSeparator || c == QChar::ParagraphSeparator; };
    qsizetype start = 0, end = plain.size();
    while (start < end && blank(plain.at(start)))
        ++start;
    while (end > start && blank(plain.at(end - 1)))
        --end;
    if (start == end)
        return std::nullopt;
    // Nothing to trim, so the fragment goes back as it came.
    if (start == 0 && end == plain.size())
        return text;
    // Offsets counted in the plain text serve as cursor positions in a scratch document. For "  ab
    // " they are 2 and 4, and the selection keeps the formatting of "ab".
    QTextDocument document;
    QTextCursor(&document).insertFragment(text);
    QTextCursor part(&document);
    part.setPosition(int(start));
    part.setPosition(int(end), QTextCursor::KeepAnchor);
    return part.selection();
}
