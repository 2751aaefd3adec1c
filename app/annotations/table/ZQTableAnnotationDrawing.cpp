// How a table draws its cells, its selection and its four grips, answers hit tests on page
// points, and edits a cell in place.

#include "annotations/table/ZQTableAnnotation.h"
#include "annotations/table/ZQTableTextLayout.h"

#include "page/TPDFPage.h"
#include "platform/MainQueue.h"
#include "view/TPDFView.h"

#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QPainter>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>

namespace {

using ZQTableTextLayout::kitAlignment;
using ZQTableTextLayout::qtAlignment;

// NSPointInRect: the min edges in, the max edges out.
bool holds(const QRectF& rect, const QPointF& p)
{
    // A half-open test: a rectangle from 10 to 20 holds 10 but not 20. Two areas that share an
    // edge therefore never both claim a point on it, and a rectangle without width or height holds
    // nothing.
    return p.x() >= rect.left() && p.x() < rect.right() && p.y() >= rect.top() && p.y() < rect.bottom();
}

// The text from the top of the rectangle down, in a page-space painter (y up).
void drawCellText(QPainter* context, const ZQTableCellData& cell, const QRectF& rect)
{
    // The caller takes the text inset off each side first, so a cell 6 wide or less arrives here
    // with no width left to lay text out in.
    if (cell.string.isEmpty() || rect.width() <= 0 || rect.height() <= 0)
        return;
    QTextDocument document;
    ZQTableTextLayout::layOut(document, cell.string, cell.font, rect.width(), qtAlignment(cell.textAlignment));
    context->save();
    // The origin goes to the rectangle's largest y, its top on the page, and the flip makes the
    // document's y run downwards from there. For a rectangle at y 100 and 20 high, document y 0
    // lands on 120 and document y 5 on 115. Without the flip the text would stand on its head.
    context->translate(rect.x(), rect.y() + rect.height());
    context->scale(1, -1);
    const QRectF clip(0, 0, rect.width(), rect.height());
    // Intersecting keeps a clip the painter already has. Text taller than the cell is cut at the
    // cell's lower inset instead of running into the row below.
    context->setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext paint;
    // The document carries no colour of its own for plain text; the layout takes it from this
    // palette.
    paint.palette.setColor(QPalette::Text, cell.textColor);
    paint.clip = clip;
    document.documentLayout()->draw(context, paint);
    context->restore();
}

// One grip: a round blue badge with a white sign, 32 by 32.
QImage makeIcon(const QString& name)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the area around the badge has to be cleared before
    // painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 136, 255));
    painter.drawEllipse(QRectF(2, 2, 28, 28));
    QPen pen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (name == QLatin1String("table_ic_move")) {
        painter.drawLine(QPointF(16, 8), QPointF(16, 24));
        painter.drawLine(QPointF(8, 16), QPointF(24, 16));
        painter.drawPolyline(QPolygonF({QPointF(13, 11), QPointF(16, 8), QPointF(19, 11)}));
        painter.drawPolyline(QPolygonF({QPointF(13, 21), QPointF(16, 24), QPointF(19, 21)}));
        painter.drawPolyline(QPolygonF({QPointF(11, 13), QPointF(8, 16), QPointF(11, 19)}));
        painter.drawPolyline(QPolygonF({QPointF(21, 13), QPointF(24, 16), QPointF(21, 19)}));
    } else if (name == QLatin1String("table_ic_size")) {
        // The arrow runs from upper left to lower right, the diagonal on which dragging the
        // lower-right corner changes the size.
        painter.drawLine(QPointF(10, 10), QPointF(22, 22));
        painter.drawPolyline(QPolygonF({QPointF(10, 16), QPointF(10, 10), QPointF(16, 10)}));
        painter.drawPolyline(QPolygonF({QPointF(16, 22), QPointF(22, 22), QPointF(22, 16)}));
    } else {
        // Adding a column shows a plus beside a bar, adding a row a plus above one.
        const bool column = name == QLatin1String("table_ic_add_lie");
        painter.drawLine(QPointF(16, 10), QPointF(16, 22));
        painter.drawLine(QPointF(10, 16), QPointF(22, 16));
        pen.setWidthF(2);
        painter.setPen(pen);
        if (column)
            painter.drawLine(QPointF(25, 9), QPointF(25, 23));
        else
            painter.drawLine(QPointF(9, 25), QPointF(23, 25));
    }
    return image;
}

}  // namespace

// --- grips ---

const QStringList& ZQTableAnnotation::iconNames()
{
    static const QStringList names = {"table_ic_move", "table_ic_add_lie", "table_ic_add_hang", "table_ic_size"};
    return names;
}

const QImage& ZQTableAnnotation::iconImage(const QString& name)
{
    // Built once, on the first call, and never changed afterwards, so the references handed out
    // stay valid until the program ends.
    static const QHash<QString, QImage> images = [] {
        QHash<QString, QImage> made;
        for (const QString& icon : iconNames())
            made.insert(icon, makeIcon(icon));
        return made;
    }();
    // An unknown name gets this null image, whose width and height are 0, rather than a reference
    // to a temporary.
    static const QImage none;
    const auto it = images.constFind(name);
    return it == images.constEnd() ? none : *it;
}

QRectF ZQTableAnnotation::iconRect(const QString& name) const
{
    // Page space has y up, so b.y() is the table's bottom edge and b.y() + b.height() its top. For
    // bounds at (100, 100), 200 wide and 50 high, the 16 by 16 icons start at (84, 147) for move,
    // (302, 137) for adding a column, (97, 81) for adding a row and (292, 92) for size, the last
    // centred on the corner (300, 100).
    const QRectF b = bounds();
    const QImage& image = iconImage(name);
    const double W = image.width(), H = image.height();
    QPointF at;
    if (name == QLatin1String("table_ic_move"))
        at = QPointF(b.x() - W / 2, b.y() + b.height() - 3);
    else if (name == QLatin1String("table_ic_add_lie"))
        at = QPointF(b.x() + b.width() + 2, b.y() + b.height() - H / 2 + 3);
    else if (name == QLatin1String("table_ic_add_hang"))
        at = QPointF(b.x() - 3, b.y() - H / 2 - 3);
    else if (name == QLatin1String("table_ic_size"))
        at = QPointF(b.x() + b.width() - W / 4, b.y() - H / 4);
    else
        return {};
    return {at, QSizeF(W / 2, H / 2)};
}

QRectF ZQTableAnnotation::displayRectForBounds(const QRectF& bounds, double)
{
    // The margin has to cover the icons, which lie partly or wholly outside the bounds. The
    // farthest reaches 19 below them, so 32 leaves room to spare. The line width plays no part.
    return bounds.adjusted(-32, -32, 32, 32);
}

// Only the bounds count here. The parts of the grips outside them are found by
// resizeHandleForPoint.
bool ZQTableAnnotation::hitTest(const QPointF& point) const { return shouldDisplay() && holds(bounds(), point); }

int64_t ZQTableAnnotation::resizeHandleForPoint(const QPointF& p, double scaleFactor) const
{
    if (scaleFactor <= 0)
        return 0;
    const QRectF b = bounds();
    // The slack is divided by the zoom so that it stays 4 on the screen: at scale 1 a square is 24
    // wide, at scale 2 it is 20. Each square is the matching rectangle of iconRect grown by s on
    // every side, so the offsets below must change together with the ones there.
    const double s = 4 / scaleFactor, a = 16 + 2 * s;
    const std::pair<int64_t, QPointF> squares[] = {
        {3, QPointF(b.x() - 3 - s, b.y() - 19 - s)},
        {6, QPointF(b.x() + b.width() - 8 - s, b.y() - 8 - s)},
        {12, QPointF(b.x() + b.width() + 2 - s, b.y() + b.height() - 13 - s)},
        {9, QPointF(b.x() - 16 - s, b.y() + b.height() - 3 - s)},
    };
    // The squares of a small table can overlap, and the first match wins. On a table 20 high at
    // scale 1, a point in both the size and the add-column square gives 6, not 12.
    for (const auto& [code, origin] : squares)
        if (holds(QRectF(origin, QSizeF(a, a)), p))
            return code;
    return 0;
}

void ZQTableAnnotation::draw(QPainter* context) const
{
    if (!context)
        return;
    for (const QString& name : iconNames()) {
        const QRectF rect = iconRect(name);
        context->save();
        // Images run downwards: turned once more in the page's y-up space.
        context->translate(rect.x(), rect.y() + rect.height());
        context->scale(1, -1);
        context->drawImage(QRectF(0, 0, rect.width(), rect.height()), iconImage(name));
        context->restore();
    }
}

void ZQTableAnnotation::drawSelectionHighlight(QPainter* context) const
{
    if (!context)
        return;
    context->save();
    // The selection is kept in the table's coordinates and moved to the page only here, so it
    // follows a table that is moved. The zero rectangle means that nothing is selected.
    if (m_drawRect != QRectF()) {
        context->setPen(QPen(QColor(0, 136, 255), 2));
        context->setBrush(Qt::NoBrush);
        context->drawRect(m_drawRect.translated(origin()));
    }
    draw(context);
    context->restore();
}

void ZQTableAnnotation::drawWithBox(int64_t box, QPainter* context)
{
    const bool shown = shouldDisplay() && annotationShouldDisplay();
    // Widgets may only be touched on the GUI thread, so the change is queued there. The editor can
    // be deleted before the queued call runs, hence the guarded pointer and the second test
    // inside. This runs for a hidden table too, so that its editor disappears with it.
    if (QPointer<QTextEdit> editor = m_textView)
        orlo::MainQueue::async([editor, shown] {
            if (editor)
                editor->setVisible(shown);
        });
    if (shown && context) {
        context->save();
        const QPointF at = origin();
        const double inset = borderWidth() / 2;
        const bool editing = isEditing();
        // The lines and the cell list are separate containers, so both loops stop at whichever is
        // shorter.
        for (int64_t r = 0; r < rowNumber() && size_t(r) < m_rowDataList.size(); ++r) {
            for (int64_t c = 0; c < columnNumber() && size_t(c) < m_rowDataList[size_t(r)].size(); ++c) {
                const QRectF C = getCellBoundsWithRow(r, c).translated(at);
                const QRectF F = C.adjusted(inset, inset, -inset, -inset);
                const ZQTableCellData& cell = *m_rowDataList[size_t(r)][size_t(c)];
                // Rows 0, 2, 4 take the alternating colour when m_isStypeTable3 is set, rows 1, 3,
                // 5 otherwise. The cell's own background is filled afterwards and so covers it.
                if (m_isAlternateColor && (m_isStypeTable3 ? r % 2 == 0 : r % 2 == 1))
                    context->fillRect(F, m_alternatingColor);
                if (cell.backgroundColor)
                    context->fillRect(F, *cell.backgroundColor);
                // The cell being edited shows its editor instead.
                if (editing && m_currentCell == ZQCell{r, c})
                    continue;
                drawCellText(context, cell, C.adjusted(kCellTextInset, kCellTextInset, -kCellTextInset, -kCellTextInset));
            }
        }
        context->restore();
    }
    // The strokes come last, so the grid lines lie over the fills and the text.
    TPDFInkAnnotation::drawWithBox(box, context);
}

// --- hit tests ---

std::optional<int64_t> ZQTableAnnotation::verticalLineWithPoint(const QPointF& point) const
{
    const QPointF at = origin();
    for (size_t i = 0; i < m_verticalLines.size(); ++i) {
        const QRectF b = m_verticalLines[i].bounds();
        // The line is caught in a band 3 wide: with the origin at x 100, a line at 50 answers from
        // 148.5 up to, but not including, 151.5. Where bands overlap, the line with the lower
        // index wins.
        if (holds(QRectF(b.x() + at.x() - 1.5, b.y() + at.y(), 3, b.height()), point))
            return int64_t(i);
    }
    return std::nullopt;
}

std::optional<int64_t> ZQTableAnnotation::crossLineWithPoint(const QPointF& point) const
{
    const QPointF at = origin();
    for (size_t i = 0; i < m_crossLines.size(); ++i) {
        const QRectF b = m_crossLines[i].bounds();
        if (holds(QRectF(b.x() + at.x(), b.y() + at.y() - 1.5, b.width(), 3), point))
            return int64_t(i);
    }
    return std::nullopt;
}

QRectF ZQTableAnnotation::isInCellWithPoint(const QPointF& p)
{
    const QPointF at = origin();
    for (size_t i = 0; i < m_crossLines.size(); ++i) {
        if (m_crossLines[i].bounds().y() + at.y() <= p.y())
            continue;
        const int64_t r = rowNumber() - int64_t(i);
        if (r >= 0 && r < rowNumber())
            for (int64_t c = 0; c < columnNumber(); ++c) {
                const QRectF cell = getCellBoundsWithRow(r, c);
                // The margin of 1.5 matches half the band of the line tests, so a point close to a
                // line belongs to the line and not to the cell.
                const QRectF inner(cell.x() + at.x() + 1.5, cell.y() + at.y() + 1.5, cell.width() - 3, cell.height() - 3);
                if (holds(inner, p)) {
                    // The search also changes state: a hit makes this the current cell, and a miss
                    // resets it below. The rectangle returned is in the table's coordinates, not
                    // the page's.
                    m_currentCell = {r, c};
                    return cell;
                }
            }
        break;
    }
    m_currentCell = ZQCell();
    return {};
}

ZQCell ZQTableAnnotation::cellDataWithPoint(const QPointF& point)
{
    const QRectF R = isInCellWithPoint(point);
    ZQCell cell{0, 0};
    for (size_t i = 0; i < m_crossLines.size(); ++i)
        if (std::abs(m_crossLines[i].bounds().y() - R.y()) <= 0.000001) {
            cell.row = rowNumber() - 1 - int64_t(i);
            break;
        }
    for (size_t i = 0; i < m_verticalLines.size(); ++i)
        if (std::abs(m_verticalLines[i].bounds().x() - R.x()) <= 0.000001) {
            cell.column = int64_t(i);
            break;
        }
    return cell;
}

void ZQTableAnnotation::drawLine(const QPointF& point)
{
    // A cell is tried first, then the vertical lines, then the horizontal ones, so where two lines
    // cross the vertical one is selected. A point that meets none of them clears the selection.
    const QRectF cell = isInCellWithPoint(point);
    if (cell != QRectF())
        m_drawRect = cell;
    else if (const auto vertical = verticalLineWithPoint(point))
        m_drawRect = m_verticalLines[size_t(*vertical)].bounds();
    else if (const auto cross = crossLineWithPoint(point))
        m_drawRect = m_crossLines[size_t(*cross)].bounds();
    else
        m_drawRect = QRectF();
}

// --- the cell editor ---

ZQTableAnnotation::~ZQTableAnnotation()
{
    // The editor may outlive the table in its view for a moment: it must no longer reach it.
    if (m_textView) {
        QObject::disconnect(m_textView.data(), nullptr, nullptr, nullptr);
        m_textView->hide();
        m_textView->deleteLater();
    }
}


// The guarded pointer turns null when the view deletes its child editor. The parent test also
// rules out an editor that has been taken out of its view but not deleted yet.
bool ZQTableAnnotation::isEditing() const { return m_textView && m_textView->parent(); }

QTextEdit* ZQTableAnnotation::textView() const { return m_textView.data(); }

TPDFView* ZQTableAnnotation::pdfView() const { return m_pdfView.data(); }

void ZQTableAnnotation::editCellText(const QPointF& point, TPDFView* view)
{
    if (!view)
        return;
    const QRectF R = isInCellWithPoint(point);
    if (R == QRectF())
        return;
    completeEditCellText();
    m_pdfView = view;
    const QPointF at = origin();
    const QRectF frame =
        view->convertRectFromPage(QRectF(R.x() + at.x() - 2, R.y() + at.y() - 4, R.width(), R.height()), page());
    m_currentCell = cellDataWithPoint(point);
    const auto cell = getCellDataWithRow(m_currentCell.row, m_currentCell.column);
    if (!cell)
        return;
    auto* editor = new QTextEdit(view);
    editor->setFrameShape(QFrame::NoFrame);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The editor is see-through because drawWithBox still fills the background of the cell being
    // edited; only the text is left out.
    editor->setAttribute(Qt::WA_TranslucentBackground);
    editor->viewport()->setAutoFillBackground(false);
    editor->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    // A cell holds one string with one font and one colour, so pasted formatting would have
    // nowhere to go.
    editor->setAcceptRichText(false);
    // Laid out as the page lays text out, a point of font size to a point, then zoomed; always
    // centred, whatever the cell's alignment.
    QFont font = cell->font;
    // A 12 point font at scale 1.5 is edited at 18 points; textDidChange divides by the scale
    // again before it stores the font.
    font.setPointSizeF(cell->font.pointSizeF() * view->scaleFactor());
    ZQTableTextLayout::prepare(*editor->document(), font, Qt::AlignHCenter);
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Text, cell->textColor);
    editor->setPalette(palette);
    editor->setPlainText(cell->string);
    // Rounding outwards to whole pixels keeps the editor from being smaller than the frame.
    editor->setGeometry(frame.toAlignedRect());
    m_textView = editor;
    std::weak_ptr<TPDFAnnotation> weak = weak_from_this();
    // Connected only after the text is filled in, so that opening the editor does not count as
    // typing. The weak pointer keeps the connection from holding the table alive, and with the
    // editor as context the connection ends when the editor does.
    QObject::connect(editor, &QTextEdit::textChanged, editor, [weak] {
        if (auto table = std::dynamic_pointer_cast<ZQTableAnnotation>(weak.lock()))
            table->textDidChange();
    });
    editor->show();
    editor->setFocus();
    view->setNeedsDisplayAnnotationViewForPage(page());
}

void ZQTableAnnotation::textDidChange()
{
    QTextEdit* editor = m_textView.data();
    TPDFView* view = m_pdfView.data();
    const int64_t r = m_currentCell.row, c = m_currentCell.column;
    if (!editor || r < 0 || r >= rowNumber() || c < 0 || c >= columnNumber())
        return;
    // Without a view, or with a scale that is not positive, the sizes are taken as they are, which
    // also avoids a division by zero.
    const double scale = view && view->scaleFactor() > 0 ? view->scaleFactor() : 1;
    ZQTableCellData& cell = *m_rowDataList[size_t(r)][size_t(c)];
    cell.textAlignment = kitAlignment(editor->document()->defaultTextOption().alignment());
    cell.textColor = editor->palette().color(QPalette::Text);
    QFont font = editor->document()->defaultFont();
    font.setPointSizeF(font.pointSizeF() / scale);
    cell.font = font;
    // The text is the model's from the first key on: a save now keeps it.
    cell.string = editor->toPlainText();
    const double height = rowHeight(r);
    const double typed = editor->document()->size().height() / scale;
    moveCrossLineOfIndex(rowNumber() - r - 1, height - typed);
    // The order matters: the bounds are first fitted to the moved grid, then the strokes are made
    // from it and the cells stored. The editor's place below needs the new origin as well.
    afreshDrawLine();
    refreshDocumentStrokes();
    writeFormDataToContents();
    if (view) {
        const QRectF R = getCellBoundsWithRow(r, c).translated(origin());
        // The same amounts on opposite edges shift the rectangle by (-2, -4) without resizing it,
        // the same offset that editCellText uses.
        editor->setGeometry(view->convertRectFromPage(R.adjusted(-2, -4, -2, -4), page()).toAlignedRect());
        view->setNeedsDisplayAnnotationViewForPage(page());
    }
}

void ZQTableAnnotation::completeEditCellText()
{
    QTextEdit* editor = m_textView.data();
    // With no open editor there is nothing to finish, so a repeated call changes nothing.
    if (!editor || !editor->parent())
        return;
    const int64_t r = m_currentCell.row, c = m_currentCell.column;
    if (r >= 0 && r < rowNumber() && c >= 0 && c < columnNumber()) {
        ZQTableCellData& cell = *m_rowDataList[size_t(r)][size_t(c)];
        cell.string = editor->toPlainText();
        const QRectF C = getCellBoundsWithRow(r, c);
        const double T = measuredTextHeight(cell.string, cell.font, C.width());
        // Here the row only grows. A cell 20 high whose text measures 26 moves its bottom line by
        // -6; a row with room to spare keeps its height.
        if (T > C.height()) {
            moveCrossLineOfIndex(rowNumber() - r - 1, C.height() - T);
            afreshDrawLine();
            refreshDocumentStrokes();
        }
    }
    // The connections go first, so that nothing that happens to the editor from here on calls
    // textDidChange.
    QObject::disconnect(editor, nullptr, nullptr, nullptr);
    editor->hide();
    editor->setParent(nullptr);
    // Deletion waits for the event loop, since the editor may still be handling an event when
    // editing ends.
    editor->deleteLater();
    m_textView.clear();
    // Stored in every case, since the text can change without the row changing its height. The
    // redraw that follows lets the page paint the text that the editor was covering.
    writeFormDataToContents();
    if (TPDFView* view = m_pdfView.data())
        view->setNeedsDisplayAnnotationViewForPage(page());
}
