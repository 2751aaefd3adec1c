/*
 * Keeps a table as an ink annotation: the grid is a set of strokes, and the texts and alternating
 * colour are serialised into the annotation's contents. Horizontal lines are held from bottom to
 * top and vertical ones from left to right, while rows count from the top, so row r lies under
 * line rowNumber() - r. Structural edits move lines and cells together, then afreshDrawLine brings
 * the grid back to the local origin and closeStructuralEdit publishes strokes and contents.
 * Changes arriving from the document go the other way, through rebuildFromDocument, which sorts
 * the strokes into lines again and refills the cells. Marks on the lines (1 for header and
 * sidebar, 2 for footer) are not part of the strokes and have to be carried over separately.
 */
#include "annotations/table/ZQTableAnnotation.h"

#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "annotations/table/ZQTableDataManager.h"
#include "annotations/table/ZQTableTextLayout.h"
#include "document/TPDFDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

// New rows and columns of a marked insertion.
QColor markedInsertionColor() { return QColor::fromRgbF(159 / 255.0, 198 / 255.0, 221 / 255.0, 1); }

QColor rgb255(int r, int g, int b) { return QColor::fromRgbF(r / 255.0, g / 255.0, b / 255.0, 1); }

// The sign is tested before the cast, since a negative index would turn into a huge unsigned
// number.
bool inRange(int64_t index, size_t count) { return index >= 0 && uint64_t(index) < count; }

}  // namespace

// --- lines ---

QRectF ZQTableLine::bounds() const
{
    // Independent of the direction in which the line was drawn. A horizontal line has height 0 and
    // a vertical one width 0, so callers use y() or x() as the line's position.
    const double x = std::min(from.x(), to.x()), y = std::min(from.y(), to.y());
    return {x, y, std::max(from.x(), to.x()) - x, std::max(from.y(), to.y()) - y};
}

QPainterPath ZQTableLine::path() const
{
    // One move and one line make exactly two elements, the form from which sortIntoLines takes the
    // end points directly.
    QPainterPath path;
    path.moveTo(from);
    path.lineTo(to);
    return path;
}

// --- creation ---

std::shared_ptr<ZQTableAnnotation> ZQTableAnnotation::initWithZQNoteBounds(const QRectF& bounds,
                                                                           const std::shared_ptr<TPDFDocument>& document)
{
    auto table = TPDFAnnotationExtension::initWithZQNoteBounds<ZQTableAnnotation>(bounds, document);
    if (!table)
        return nullptr;
    // The kit grows a first placement by the line width and fits the rectangle to a new width:
    // placed again after the width is set, the table lies where it was asked for.
    TPDFAnnotationExtension::setLineWidth(*table, 0.8);
    table->setBounds(bounds);
    return table;
}

// Texts travel through the source's contents string, so the copy gets what was last written there;
// a setCellString that has not been followed by a write is not included. Returns null when no
// annotation could be created.
std::shared_ptr<ZQTableAnnotation> ZQTableAnnotation::tableCopy(ZQTableAnnotation& source,
                                                               const std::shared_ptr<TPDFDocument>& document)
{
    auto copy = initWithZQNoteBounds(source.bounds(), document);
    if (!copy)
        return nullptr;
    copy->setColor(source.color());
    if (source.hasBorder())
        copy->setBorder(source.border());
    // Paths are values: the copy's strokes are its own.
    QList<QPainterPath> strokes;
    for (const QPainterPath& path : source.bezierPaths())
        strokes.push_back(CGPathCreateWithNSBezierPath(path));
    for (const QPainterPath& path : strokes)
        copy->addBezierPath(path);
    copy->createFormWithList(source.contents(), strokes);
    return copy;
}

void ZQTableAnnotation::pushStrokes()
{
    // The lines' marks are not written, as a path holds geometry only. Call this after any change
    // to the lines, or the drawn strokes stay behind the grid.
    QList<QPainterPath> strokes = m_otherStrokes;
    for (const ZQTableLine& line : m_crossLines)
        strokes.push_back(line.path());
    for (const ZQTableLine& line : m_verticalLines)
        strokes.push_back(line.path());
    setBezierPaths(strokes);
}

// Starts over with blank cells, no selection and no marks. With 3 rows in a height of 90 the
// horizontal lines lie at 0, 30, 60 and 90, and row 0 is the band from 60 to 90.
void ZQTableAnnotation::createFormWithRow(int64_t rows, int64_t columns)
{
    m_crossLines.clear();
    m_verticalLines.clear();
    m_otherStrokes.clear();
    m_rowDataList.clear();
    // The kit fits the rectangle to a new line width: the grid is laid over what it is then.
    TPDFAnnotationExtension::setLineWidth(*this, 0.8);
    const QRectF box = bounds();
    const double W = box.width(), H = box.height();
    // A grid needs both: without rows or columns there is nothing to divide by.
    if (rows > 0 && columns > 0) {
        // Runs to rows inclusive, because n rows need n + 1 lines. Going upwards from 0 gives the
        // ascending order that the index arithmetic elsewhere relies on.
        for (int64_t i = 0; i <= rows; ++i)
            m_crossLines.push_back({QPointF(0, double(i) * H / double(rows)), QPointF(W, double(i) * H / double(rows))});
        for (int64_t i = 0; i <= columns; ++i)
            m_verticalLines.push_back({QPointF(double(i) * W / double(columns), H), QPointF(double(i) * W / double(columns), 0)});
    }
    pushStrokes();
    // The cells are counted from the lines just laid, so this has to come after them.
    for (int64_t r = 0; r < rowNumber(); ++r) {
        ZQTableRow row;
        for (int64_t c = 0; c < columnNumber(); ++c)
            row.push_back(std::make_shared<ZQTableCellData>());
        m_rowDataList.push_back(std::move(row));
    }
    m_currentCell = ZQCell();
    m_isAlternateColor = false;
    m_alternatingColor = rgb255(204, 226, 236);
    m_tableStyle = 0;
    m_drawRect = QRectF();
    m_oldRowHeights.clear();
    writeFormDataToContents();
}

// Rebuilds the three stroke lists from geometry alone. The resulting lines carry no marks; a
// caller that wants to keep them has to restore them, as rebuildFromDocument does.
void ZQTableAnnotation::sortIntoLines(const QList<QPainterPath>& paths)
{
    m_crossLines.clear();
    m_verticalLines.clear();
    m_otherStrokes.clear();
    for (const QPainterPath& path : paths) {
        const QRectF b = path.boundingRect();
        if (path.elementCount() == 0)
            continue;
        ZQTableLine line;
        if (path.elementCount() == 2) {
            line.from = path.elementAt(0);
            line.to = path.elementAt(1);
        } else {
            // A path with another number of elements is reduced to the corners of its bounding
            // box, which for a straight stroke are its ends.
            line.from = b.topLeft();
            line.to = b.bottomRight();
        }
        // Heights below 0.1 are cut to 0 and count as horizontal: 0.05 gives int(0.5) = 0. A
        // stroke 40 high and 0 wide is vertical, while one 40 high and 3 wide is kept aside as
        // another stroke.
        if (int64_t(b.height() * 10) > 0) {
            if (b.width() > 0.000001) {
                m_otherStrokes.push_back(path);
                continue;
            }
            // Inserts before the first line further right, so the list stays ascending and lines
            // at the same x keep their order of arrival.
            const auto at = std::find_if(m_verticalLines.begin(), m_verticalLines.end(),
                                         [&](const ZQTableLine& l) { return l.bounds().x() > b.x(); });
            m_verticalLines.insert(at, line);
        } else {
            const auto at = std::find_if(m_crossLines.begin(), m_crossLines.end(),
                                         [&](const ZQTableLine& l) { return l.bounds().y() > b.y(); });
            m_crossLines.insert(at, line);
        }
    }
}

// The lines decide the size of the table, not the text. If the grid is 2 by 3 and the parsed list
// 3 by 2, the third parsed row is dropped and the third column stays blank. Call it after
// sortIntoLines.
void ZQTableAnnotation::fillCells(const ZQTableCellDictionary& parsed)
{
    m_rowDataList.clear();
    for (int64_t r = 0; r < rowNumber(); ++r) {
        ZQTableRow row;
        for (int64_t c = 0; c < columnNumber(); ++c)
            row.push_back(std::make_shared<ZQTableCellData>());
        m_rowDataList.push_back(std::move(row));
    }
    for (size_t i = 0; i < parsed.cellList.size() && i < m_rowDataList.size(); ++i)
        for (size_t j = 0; j < parsed.cellList[i].size() && j < m_rowDataList[i].size(); ++j)
            if (parsed.cellList[i][j])
                m_rowDataList[i][j] = parsed.cellList[i][j];
    m_isAlternateColor = ZQTableDataManager::leadingTruth(parsed.isAlternating);
    m_alternatingColor = parsed.alternatingColor;
}

// The lines are sorted before the cells are filled, since they give the number of rows and
// columns. A parse error is returned to the caller, but the form is built all the same with
// whatever was read.
std::optional<QString> ZQTableAnnotation::createFormWithList(const QString& list, const QList<QPainterPath>& paths)
{
    sortIntoLines(paths);
    m_currentCell = ZQCell();
    m_tableStyle = 0;
    m_drawRect = QRectF();
    m_oldRowHeights.clear();
    ZQTableDataManager manager;
    const ZQTableCellDictionary parsed = manager.readCellData(list);
    fillCells(parsed);
    pushStrokes();
    return parsed.error;
}

// Makes the grid and cells follow the annotation's ink list and contents after these were changed
// from outside, for example by an undo. What neither of them stores is taken from the state
// before.
void ZQTableAnnotation::rebuildFromDocument()
{
    // Copied first, because sortIntoLines and fillCells clear the originals.
    const std::vector<ZQTableLine> oldCross = m_crossLines, oldVertical = m_verticalLines;
    const ZQTableRows oldRows = m_rowDataList;
    QList<QPainterPath> strokes;
    // The ink list is in page coordinates and the grid in the table's own, so the origin is
    // subtracted from each point.
    const QPointF at = origin();
    for (const auto& stroke : paths().value_or(Strokes{})) {
        if (stroke.isEmpty())
            continue;
        QPainterPath path;
        path.moveTo(stroke.front() - at);
        for (qsizetype i = 1; i < stroke.size(); ++i)
            path.lineTo(stroke[i] - at);
        strokes.push_back(path);
    }
    sortIntoLines(strokes);
    // A mark stays on a line that is where a marked line was.
    const auto keepMarks = [](std::vector<ZQTableLine>& lines, const std::vector<ZQTableLine>& old) {
        // Both ends must match within 0.01 and in the same direction. A line that moved further,
        // or was not there before, stays unmarked.
        for (ZQTableLine& line : lines)
            for (const ZQTableLine& before : old)
                if (QLineF(line.from, before.from).length() < 0.01 && QLineF(line.to, before.to).length() < 0.01) {
                    line.lineJoinStyle = before.lineJoinStyle;
                    break;
                }
    };
    keepMarks(m_crossLines, oldCross);
    keepMarks(m_verticalLines, oldVertical);
    ZQTableDataManager manager;
    fillCells(manager.readCellData(contents()));
    // The file keeps no look of a cell: where a cell still is, it keeps its own.
    for (size_t i = 0; i < m_rowDataList.size() && i < oldRows.size(); ++i)
        for (size_t j = 0; j < m_rowDataList[i].size() && j < oldRows[i].size(); ++j) {
            if (!oldRows[i][j])
                continue;
            m_rowDataList[i][j]->font = oldRows[i][j]->font;
            m_rowDataList[i][j]->textColor = oldRows[i][j]->textColor;
            m_rowDataList[i][j]->textAlignment = oldRows[i][j]->textAlignment;
        }
    // A selection outside the new grid is dropped before its rectangle is computed.
    if (m_currentCell.row >= rowNumber() || m_currentCell.column >= columnNumber())
        m_currentCell = ZQCell();
    m_drawRect = m_currentCell.isNone() ? QRectF() : getCellBoundsWithRow(m_currentCell.row, m_currentCell.column);
    // Heights noted for the old grid no longer apply; moveVerticalLineOfIndex takes them afresh
    // when their number differs from the rows.
    m_oldRowHeights.clear();
    pushStrokes();
}

QVariant ZQTableAnnotation::value(const QString& key) const
{
    if (key == QLatin1String("paths"))
        return paths() ? QVariant::fromValue(*paths()) : QVariant();
    return TPDFInkAnnotation::value(key);
}

bool ZQTableAnnotation::setValue(const QString& key, const QVariant& value)
{
    if (key == QLatin1String("paths")) {
        // A value of another type is refused before anything is touched.
        if (!value.canConvert<Strokes>())
            return false;
        // Has to be read before setPaths, as it is the old value that the change report needs.
        const QVariant before = this->value(key);
        setPaths(value.value<Strokes>());
        rebuildFromDocument();
        // Told like any other change: an undo's change is the redo's way back.
        reportChange(key, before, this->value(key));
        return true;
    }
    if (!TPDFInkAnnotation::setValue(key, value))
        return false;
    // The base class has already stored the new value here, so the rebuild reads the new bounds or
    // text. Other keys do not affect the grid.
    if (key == QLatin1String("bounds") || key == QLatin1String("contents"))
        rebuildFromDocument();
    return true;
}

// --- cells ---

void ZQTableAnnotation::setCrossLineJoinStyle(int64_t index, int64_t style)
{
    // The index counts from the bottom line, so a header mark goes to the last index. An index
    // outside the list is ignored.
    if (inRange(index, m_crossLines.size()))
        m_crossLines[size_t(index)].lineJoinStyle = style;
}

void ZQTableAnnotation::setVerticalLineJoinStyle(int64_t index, int64_t style)
{
    if (inRange(index, m_verticalLines.size()))
        m_verticalLines[size_t(index)].lineJoinStyle = style;
}

QRectF ZQTableAnnotation::getCellBoundsWithRow(int64_t row, int64_t column) const
{
    if (row < 0 || row >= rowNumber() || column < 0 || column >= columnNumber())
        return {};
    const size_t n = m_crossLines.size();
    const QRectF top = m_crossLines[n - 1 - size_t(row)].bounds();
    const QRectF bottom = m_crossLines[n - 2 - size_t(row)].bounds();
    const QRectF left = m_verticalLines[size_t(column)].bounds();
    const QRectF right = m_verticalLines[size_t(column) + 1].bounds();
    return {left.x(), bottom.y(), right.x() - left.x(), top.y() - bottom.y()};
}

// Measured in column 0, which is enough because the horizontal lines are shared by the whole row.
double ZQTableAnnotation::rowHeight(int64_t row) const { return getCellBoundsWithRow(row, 0).height(); }

double ZQTableAnnotation::columnWidth(int64_t column) const { return getCellBoundsWithRow(0, column).width(); }

QString ZQTableAnnotation::getCellStringWithRow(int64_t row, int64_t column) const
{
    if (!inRange(row, m_rowDataList.size()) || !inRange(column, m_rowDataList[size_t(row)].size()))
        return {};
    return m_rowDataList[size_t(row)][size_t(column)]->string;
}

std::shared_ptr<ZQTableCellData> ZQTableAnnotation::getCellDataWithRow(int64_t row, int64_t column)
{
    // Asking for a cell first writes the present cells into the contents. The returned object is
    // the table's own: changes made through it show in the table at once, but reach the contents
    // only with a later write.
    writeFormDataToContents();
    if (!inRange(row, m_rowDataList.size()) || !inRange(column, m_rowDataList[size_t(row)].size()))
        return nullptr;
    return m_rowDataList[size_t(row)][size_t(column)];
}

void ZQTableAnnotation::setCellString(const QString& string, int64_t row, int64_t column)
{
    if (!inRange(row, m_rowDataList.size()) || !inRange(column, m_rowDataList[size_t(row)].size()))
        return;
    // Changes the cell in memory only; writeFormDataToContents has to follow for the text to reach
    // the contents.
    m_rowDataList[size_t(row)][size_t(column)]->string = string;
}

// Counts the unbroken run of marks from the top line down. Marks of 1, 1, 0, 1 seen from the top
// give 2.
int64_t ZQTableAnnotation::headerCount() const
{
    int64_t count = 0;
    for (auto it = m_crossLines.rbegin(); it != m_crossLines.rend() && it->lineJoinStyle == 1; ++it)
        ++count;
    return count;
}

int64_t ZQTableAnnotation::sidebarCount() const
{
    int64_t count = 0;
    for (auto it = m_verticalLines.begin(); it != m_verticalLines.end() && it->lineJoinStyle == 1; ++it)
        ++count;
    return count;
}

// The footer is counted from the bottom line up, which is the front of the list, and uses mark 2
// so that it is not mistaken for a header.
int64_t ZQTableAnnotation::footerCount() const
{
    int64_t count = 0;
    for (auto it = m_crossLines.begin(); it != m_crossLines.end() && it->lineJoinStyle == 2; ++it)
        ++count;
    return count;
}

// Removes the same unbroken runs that the three counts see; a mark behind an unmarked line stays.
void ZQTableAnnotation::clear()
{
    for (auto it = m_verticalLines.begin(); it != m_verticalLines.end() && it->lineJoinStyle == 1; ++it)
        it->lineJoinStyle = 0;
    for (auto it = m_crossLines.begin(); it != m_crossLines.end() && it->lineJoinStyle == 2; ++it)
        it->lineJoinStyle = 0;
    // From the top line down to the second line: the bottom line is not looked at.
    for (int64_t i = rowNumber(); i >= 1 && m_crossLines[size_t(i)].lineJoinStyle == 1; --i)
        m_crossLines[size_t(i)].lineJoinStyle = 0;
}

// Styles 0 to 5 set the line colour, marks, fills and alternation in one go; any other number only
// makes the table opaque. The contents are not written here, so the alternation reaches them with
// the next write.
void ZQTableAnnotation::changeTableStyle(int64_t style)
{
    if (style >= 0 && style <= 5) {
        static const QColor grey = rgb255(209, 209, 209), blue = rgb255(170, 194, 236);
        // The previous style's fills go first, because a new style colours just its header row or
        // first column.
        for (ZQTableRow& row : m_rowDataList)
            for (auto& cell : row)
                cell->backgroundColor.reset();
        const bool blueLines = style == 1 || style == 3;
        setColor(blueLines ? blue : grey);
        // Old marks are cleared before the new ones are set, otherwise a header from the earlier
        // style would survive a change to one without.
        clear();
        const bool header = style >= 2 && style <= 4, sidebar = style == 4 || style == 5;
        if (header && !m_crossLines.empty())
            m_crossLines.back().lineJoinStyle = 1;
        if (sidebar && !m_verticalLines.empty())
            m_verticalLines.front().lineJoinStyle = 1;
        const auto colourRow0 = [&](const QColor& color) {
            if (columnNumber() >= 1 && !m_rowDataList.empty())
                for (auto& cell : m_rowDataList.front())
                    cell->backgroundColor = color;
        };
        // Takes the starting row, so that style 4 can begin at row 1 and leave the corner cell in
        // the header's colour.
        const auto colourColumn0 = [&](size_t from, const QColor& color) {
            for (size_t r = from; r < m_rowDataList.size(); ++r)
                if (!m_rowDataList[r].empty())
                    m_rowDataList[r].front()->backgroundColor = color;
        };
        switch (style) {
        // Switching alternation off leaves the colour itself as it was.
        case 0: m_isAlternateColor = false; break;
        case 1:
            m_isAlternateColor = true;
            m_alternatingColor = rgb255(217, 226, 242);
            break;
        case 2:
            colourRow0(rgb255(85, 176, 82));
            m_isAlternateColor = true;
            m_alternatingColor = rgb255(244, 244, 244);
            break;
        case 3:
            colourRow0(rgb255(68, 114, 196));
            m_isAlternateColor = false;
            break;
        case 4:
            colourRow0(rgb255(234, 86, 56));
            if (rowNumber() >= 2)
                colourColumn0(1, rgb255(255, 222, 215));
            m_isAlternateColor = false;
            break;
        case 5:
            if (rowNumber() >= 1)
                colourColumn0(0, rgb255(251, 161, 60));
            m_isAlternateColor = true;
            m_alternatingColor = rgb255(254, 229, 194);
            break;
        }
        m_isStypeTable3 = style == 2;
    }
    setOpacity(1);
}

// Notes the present heights as the measure for empty cells when a column is resized later. The
// list is indexed by row, so it has to be taken again when the number of rows changes.
void ZQTableAnnotation::setOldRowHeights()
{
    m_oldRowHeights.clear();
    for (int64_t r = 0; r < rowNumber(); ++r)
        m_oldRowHeights.push_back(float(rowHeight(r)));
}

void ZQTableAnnotation::writeFormDataToContents()
{
    ZQTableCellDictionary dictionary;
    dictionary.cellList = m_rowDataList;
    dictionary.isAlternating = m_isAlternateColor ? QStringLiteral("1") : QStringLiteral("0");
    dictionary.alternatingColor = m_alternatingColor;
    setContents(ZQTableDataManager().writeFormDataToString(dictionary));
}

// --- measuring ---


double ZQTableAnnotation::measuredTextHeight(const QString& text, const QFont& font, double width)
{
    if (text.isEmpty())
        return 0;
    // Measured as it is drawn, inside the cell's insets: a row fitted to it shows all of it.
    QTextDocument document;
    // The insets come off the width on both sides before wrapping and are added to the height
    // afterwards. Empty text returns 0 without insets, which callers read as "no demand".
    ZQTableTextLayout::layOut(document, text, font, width - 2 * kCellTextInset, Qt::AlignLeft);
    return document.size().height() + 2 * kCellTextInset;
}

double ZQTableAnnotation::measuredCellHeight(int64_t row, int64_t column) const
{
    if (!inRange(row, m_rowDataList.size()) || !inRange(column, m_rowDataList[size_t(row)].size()))
        return 0;
    const ZQTableCellData& cell = *m_rowDataList[size_t(row)][size_t(column)];
    if (cell.string.isEmpty())
        return 0;
    const double width = getCellBoundsWithRow(row, column).width();
    // Heights are remembered per width, as dragging a column asks for the same texts over and
    // over. A new text or font empties the memory, and so does holding more than 64 widths, which
    // bounds its growth. This is changed even though the method is const.
    ZQTableCellData::Measured& known = cell.measured;
    if (known.string != cell.string || known.font != cell.font || known.heights.size() > 64)
        known = {cell.string, cell.font, {}};
    const auto it = known.heights.constFind(width);
    if (it != known.heights.constEnd())
        return *it;
    const double height = measuredTextHeight(cell.string, cell.font, width);
    known.heights.insert(width, height);
    return height;
}

// --- structural edits ---

void ZQTableAnnotation::replaceCrossLine(size_t index, const QPointF& from, const QPointF& to)
{
    // Only the ends are replaced, so the line keeps its mark. The index is not checked here.
    m_crossLines[index].from = from;
    m_crossLines[index].to = to;
}

void ZQTableAnnotation::replaceVerticalLine(size_t index, const QPointF& from, const QPointF& to)
{
    m_verticalLines[index].from = from;
    m_verticalLines[index].to = to;
}

// Moves the lower ends and leaves the upper ones: a negative dy makes the lines longer, a positive
// one shorter. The horizontal lines have to be moved by the caller.
void ZQTableAnnotation::moveVerticalBottoms(double dy)
{
    for (size_t i = 0; i < m_verticalLines.size(); ++i) {
        const QRectF b = m_verticalLines[i].bounds();
        replaceVerticalLine(i, QPointF(b.x(), b.y() + dy), QPointF(b.x(), b.y() + b.height()));
    }
}

void ZQTableAnnotation::moveVerticalTops(double dy)
{
    for (size_t i = 0; i < m_verticalLines.size(); ++i) {
        const QRectF b = m_verticalLines[i].bounds();
        replaceVerticalLine(i, b.topLeft(), QPointF(b.x(), b.y() + b.height() + dy));
    }
}

// The counterpart for the left ends of the horizontal lines: a negative dx widens the table to the
// left.
void ZQTableAnnotation::moveCrossLefts(double dx)
{
    for (size_t i = 0; i < m_crossLines.size(); ++i) {
        const QRectF b = m_crossLines[i].bounds();
        replaceCrossLine(i, QPointF(b.x() + dx, b.y()), QPointF(b.x() + b.width(), b.y()));
    }
}

void ZQTableAnnotation::moveCrossRights(double dx)
{
    for (size_t i = 0; i < m_crossLines.size(); ++i) {
        const QRectF b = m_crossLines[i].bounds();
        replaceCrossLine(i, b.topLeft(), QPointF(b.x() + b.width() + dx, b.y()));
    }
}

// The new cells are blank and take only the background of the row given by like. A marked row gets
// the insertion colour instead, and a like outside the table leaves the cells without a fill.
ZQTableRow ZQTableAnnotation::insertedRow(size_t like, bool marked) const
{
    ZQTableRow row;
    for (int64_t c = 0; c < columnNumber(); ++c) {
        auto cell = std::make_shared<ZQTableCellData>();
        if (marked)
            cell->backgroundColor = markedInsertionColor();
        else if (like < m_rowDataList.size() && inRange(c, m_rowDataList[like].size()))
            cell->backgroundColor = m_rowDataList[like][size_t(c)]->backgroundColor;
        row.push_back(cell);
    }
    return row;
}

void ZQTableAnnotation::insertColumnCells(size_t at, size_t like, bool marked)
{
    for (ZQTableRow& row : m_rowDataList) {
        auto cell = std::make_shared<ZQTableCellData>();
        // Read before the insertion, since inserting at or before like would shift the cell it
        // refers to.
        cell->backgroundColor = marked ? std::optional<QColor>(markedInsertionColor())
                                       : like < row.size() ? row[like]->backgroundColor : std::nullopt;
        row.insert(row.begin() + qsizetype(at), cell);
    }
}

// Ends an edit, and is also called when the index was refused, so strokes and contents are written
// in that case too.
void ZQTableAnnotation::closeStructuralEdit()
{
    refreshDocumentStrokes();
    writeFormDataToContents();
}

// Turns the grid into the annotation's ink list and reports the change from the old paths to the
// new ones.
void ZQTableAnnotation::refreshDocumentStrokes()
{
    const QVariant before = value(QStringLiteral("paths"));
    const QPointF originBefore = origin();
    pushStrokes();
    // May move the origin. If it goes from 100 to 99.6, the shift is 0.4, and a line at local 0
    // moves to 0.4, which is still 100 on the page.
    updateAppearanceInkWithIsAdd(false);
    // The ink list's rectangle holds the strokes with half their width around them: the grid
    // keeps its place on the page and moves in the table's coordinates instead.
    const QPointF shift = originBefore - origin();
    if (shift != QPointF()) {
        for (ZQTableLine& line : m_crossLines)
            line.translate(shift.x(), shift.y());
        for (ZQTableLine& line : m_verticalLines)
            line.translate(shift.x(), shift.y());
        for (QPainterPath& path : m_otherStrokes)
            path.translate(shift);
        if (m_drawRect != QRectF())
            m_drawRect.translate(shift);
        // The lines moved after the first push, so the strokes are pushed again to agree with
        // them.
        pushStrokes();
    }
    reportChange(QStringLiteral("paths"), before, value(QStringLiteral("paths")));
}

// The new column has the width of column c. With lines at 0, 50 and 100 and c = 0, the last line
// moves to 150 and the new one goes in at 100, giving 0, 50, 100 and 150.
void ZQTableAnnotation::insertColumnAtIndexBehind(int64_t c)
{
    if (c < 0 || c >= columnNumber()) {
        closeStructuralEdit();
        return;
    }
    const QRectF L = m_verticalLines[size_t(c)].bounds(), R = m_verticalLines[size_t(c) + 1].bounds();
    const double w = R.x() - L.x();
    const ZQTableLine added{QPointF(R.x() + w, R.y()), QPointF(R.x() + w, R.y() + R.height())};
    for (size_t i = size_t(c) + 2; i < m_verticalLines.size(); ++i)
        m_verticalLines[i].translate(w, 0);
    moveCrossRights(w);
    m_verticalLines.insert(m_verticalLines.begin() + (c + 2), added);
    insertColumnCells(size_t(c) + 1, size_t(c), false);
    afreshDrawLine();
    closeStructuralEdit();
}

void ZQTableAnnotation::insertColumnAtIndexBefore(int64_t c, int64_t lineJoinStyle)
{
    if (c < 0 || c >= columnNumber()) {
        closeStructuralEdit();
        return;
    }
    // Left of column c is the same place as right of c - 1. The mark is not passed on, so it
    // counts only for a new first column.
    if (c > 0) {
        insertColumnAtIndexBehind(c - 1);
        return;
    }
    const QRectF L = m_verticalLines[0].bounds(), R = m_verticalLines[1].bounds();
    const double w = R.x() - L.x();
    // Lies at a negative x, for example -50, until afreshDrawLine moves the grid back to 0 and the
    // rectangle to the left.
    ZQTableLine added{QPointF(L.x() - w, L.y()), QPointF(L.x() - w, L.y() + L.height())};
    if (lineJoinStyle == 1)
        added.lineJoinStyle = 1;
    moveCrossLefts(-w);
    m_verticalLines.insert(m_verticalLines.begin(), added);
    insertColumnCells(0, 0, lineJoinStyle == 1);
    afreshDrawLine();
    closeStructuralEdit();
}

void ZQTableAnnotation::removeColumnAtIndex(int64_t c)
{
    // The last remaining column is not removed, and nothing is published.
    if (columnNumber() == 1)
        return;
    if (c < 0 || c >= columnNumber()) {
        closeStructuralEdit();
        return;
    }
    // Negative: the distance by which the lines to the right close up. With lines at 0, 50 and 120
    // and c = 1, d is -70; the line at 50 goes and the one at 120 moves to 50.
    const double d = m_verticalLines[size_t(c)].bounds().x() - m_verticalLines[size_t(c) + 1].bounds().x();
    m_verticalLines.erase(m_verticalLines.begin() + c);
    if (c > 0) {
        for (size_t i = size_t(c); i < m_verticalLines.size(); ++i)
            m_verticalLines[i].translate(d, 0);
        moveCrossRights(d);
    } else {
        // For the first column the rest stays in place, and the horizontal lines are shortened
        // from the left by its width.
        moveCrossLefts(-d);
    }
    for (ZQTableRow& row : m_rowDataList)
        row.erase(row.begin() + c);
    afreshDrawLine();
    closeStructuralEdit();
}

// Adds a row of the same height under row r. With lines at 0, 30, 60 and 90 and r = 0, e is -30:
// the two lowest lines drop to -30 and 0, and the new one goes in at 30.
void ZQTableAnnotation::insertRowAtIndexBehind(int64_t r, int64_t lineJoinStyle)
{
    const int64_t rows = rowNumber();
    if (r < 0 || r >= rows) {
        closeStructuralEdit();
        return;
    }
    const QRectF T = m_crossLines[size_t(rows - r)].bounds(), B = m_crossLines[size_t(rows - r - 1)].bounds();
    const double e = B.y() - T.y();
    ZQTableLine added{QPointF(B.x(), B.y() + e), QPointF(B.x() + B.width(), B.y() + e)};
    if (r < rows - 1) {
        // Moves the lower lines and the vertical ends together. It measures cells by row number,
        // so lines and cells must still match here; both insertions come afterwards.
        moveCrossLineOfIndex(rows - r - 2, e);
    } else {
        moveVerticalBottoms(e);
    }
    if (lineJoinStyle == 2)
        added.lineJoinStyle = 2;
    m_crossLines.insert(m_crossLines.begin() + (rows - r - 1), added);
    m_rowDataList.insert(m_rowDataList.begin() + (r + 1), insertedRow(size_t(r), lineJoinStyle == 2));
    afreshDrawLine();
    closeStructuralEdit();
}

void ZQTableAnnotation::insertRowAtIndexBefore(int64_t r, int64_t lineJoinStyle)
{
    const int64_t rows = rowNumber();
    if (r < 0 || r >= rows) {
        closeStructuralEdit();
        return;
    }
    // Above row r is the same place as below r - 1. There only mark 2 has an effect, while mark 1
    // works for a new first row.
    if (r > 0) {
        insertRowAtIndexBehind(r - 1, lineJoinStyle);
        return;
    }
    const QRectF T = m_crossLines[size_t(rows)].bounds(), B = m_crossLines[size_t(rows - 1)].bounds();
    const double e = T.y() - B.y();
    ZQTableLine added{QPointF(T.x(), T.y() + e), QPointF(T.x() + T.width(), T.y() + e)};
    if (lineJoinStyle == 1)
        added.lineJoinStyle = 1;
    moveVerticalTops(e);
    // The new line is the highest, so it goes at the end of the ascending list. The bottom stays
    // where it was, and the table grows upwards.
    m_crossLines.push_back(added);
    m_rowDataList.insert(m_rowDataList.begin(), insertedRow(0, lineJoinStyle == 1));
    afreshDrawLine();
    closeStructuralEdit();
}

// No value means "do not remove": either it is the last row, or the index is outside the table, in
// which case the edit is closed here already and the caller just returns.
std::optional<double> ZQTableAnnotation::removableRowHeight(int64_t r)
{
    const int64_t rows = rowNumber();
    if (rows == 1)
        return std::nullopt;
    if (r < 0 || r >= rows) {
        closeStructuralEdit();
        return std::nullopt;
    }
    return m_crossLines[size_t(rows - r)].bounds().y() - m_crossLines[size_t(rows - r - 1)].bounds().y();
}

// Removes the row with its upper line. With lines at 0, 30, 60 and 90 and r = 1, the two lowest
// move up by 30 to 30 and 60, and the old line at 60 goes, leaving 30, 60 and 90.
void ZQTableAnnotation::removeRowAtIndex(int64_t r)
{
    const auto height = removableRowHeight(r);
    if (!height)
        return;
    const int64_t rows = rowNumber();
    const double e = *height;
    if (r > 0) {
        for (int64_t i = rows - r - 1; i >= 0; --i) {
            const QRectF b = m_crossLines[size_t(i)].bounds();
            replaceCrossLine(size_t(i), QPointF(b.x(), b.y() + e), QPointF(b.x() + b.width(), b.y() + e));
        }
        moveVerticalBottoms(e);
    } else {
        moveVerticalTops(-e);
    }
    m_crossLines.erase(m_crossLines.begin() + (rows - r));
    m_rowDataList.erase(m_rowDataList.begin() + r);
    afreshDrawLine();
    closeStructuralEdit();
}

// Leaves the same geometry as removeRowAtIndex, but takes away the row's lower line. The upper
// line therefore keeps its mark, where the other method keeps the lower line's.
void ZQTableAnnotation::removeRowAtIndexBehindLine(int64_t r)
{
    const auto height = removableRowHeight(r);
    if (!height)
        return;
    const int64_t rows = rowNumber();
    const double e = *height;
    if (r < rows - 1)
        for (int64_t i = rows - r - 2; i >= 0; --i)
            m_crossLines[size_t(i)].translate(0, e);
    moveVerticalBottoms(e);
    m_crossLines.erase(m_crossLines.begin() + (rows - r - 1));
    m_rowDataList.erase(m_rowDataList.begin() + r);
    afreshDrawLine();
    closeStructuralEdit();
}

// A vertical line is tried first, so it wins where two lines cross. A move that would leave a
// column 10 wide or less is refused altogether and not cut short: with lines at 0, 50 and 100,
// moving the middle one by 45 does nothing.
void ZQTableAnnotation::moveLineFromPoint(const QPointF& p, const QPointF& q)
{
    if (const auto vertical = verticalLineWithPoint(p)) {
        const int64_t i = *vertical, last = int64_t(m_verticalLines.size()) - 1;
        if (last < 1)
            return;
        const auto xOf = [&](int64_t index) { return m_verticalLines[size_t(index)].bounds().x(); };
        const double x = xOf(i);
        double dx = q.x() - p.x();
        if (i == 0) {
            if (x + dx >= xOf(1) - 10)
                dx = 0;
        } else if (i < last) {
            // An inner line has a neighbour on both sides to respect; the outer ones have just
            // one.
            if (x + dx <= xOf(i - 1) + 10 || x + dx >= xOf(i + 1) - 10)
                dx = 0;
        } else if (x + dx <= xOf(i - 1) + 10) {
            dx = 0;
        }
        moveVerticalLineOfIndex(i, dx);
        return;
    }
    if (const auto cross = crossLineWithPoint(p)) {
        m_oldRowHeights.clear();
        moveCrossLineOfIndex(*cross, q.y() - p.y());
        // The dragged height becomes the one that empty cells hold on to in later column changes.
        setOldRowHeights();
    }
}

void ZQTableAnnotation::moveVerticalLineOfIndex(int64_t i, double dx)
{
    const int64_t n = int64_t(m_verticalLines.size());
    if (i < 0 || dx == 0 || i >= n)
        return;
    m_verticalLines[size_t(i)].translate(dx, 0);
    // An outer line is also the edge of the table, so the horizontal lines have to follow it. An
    // inner line changes only how the width is divided.
    if (i == 0)
        moveCrossLefts(dx);
    else if (i == n - 1)
        moveCrossRights(dx);
    // Rows take the height of their tallest text; a row whose cells are empty keeps the height it
    // had before the column changed.
    const int64_t rows = rowNumber();
    // Taken before any row is moved below, so these are still the heights from before the column
    // change.
    if (rows > 0 && int64_t(m_oldRowHeights.size()) != rows)
        setOldRowHeights();
    // The last line has no column to its right, so the column before it is used.
    const int64_t k = std::min(i, columnNumber() - 1);
    for (int64_t r = 0; r < rows; ++r) {
        double m = 0;
        for (int64_t c = 0; c < columnNumber(); ++c) {
            const bool empty = m_rowDataList[size_t(r)][size_t(c)]->string.isEmpty();
            // A single empty cell is enough to keep the row from falling below its old height.
            m = std::max(m, empty ? double(m_oldRowHeights[size_t(r)]) : measuredCellHeight(r, c));
        }
        // The difference moves the row's lower line: a height of 40 and a need of 55 give -15, so
        // the line goes down by 15. The lines below go along, which leaves the rows still to come
        // at their own heights.
        moveCrossLineOfIndex(rows - r - 1, getCellBoundsWithRow(r, k).height() - m);
    }
}

// Moves one horizontal line, up for a positive dy, and with it the edge of the grid. A move that
// would make the row too low is refused as a whole.
void ZQTableAnnotation::moveCrossLineOfIndex(int64_t i, double dy)
{
    const int64_t n = int64_t(m_crossLines.size());
    if (i < 0 || dy == 0 || i >= n || n < 2)
        return;
    const double y = m_crossLines[size_t(i)].bounds().y();
    if (i < n - 1) {
        const double above = m_crossLines[size_t(i) + 1].bounds().y();
        // The row directly above line i, the only one whose height changes here.
        const int64_t k = rowNumber() - i - 1;
        double tallest = 0;
        for (int64_t c = 0; c < columnNumber(); ++c)
            tallest = std::max(tallest, measuredCellHeight(k, c));
        // With the upper line at 90, line i at 60 and dy = 15, the row would be 15 high; a text
        // needing 20 refuses the move. Without text the limit is 10.
        if (y + dy > above - 10 || (tallest > 0 ? tallest : 10) > above - y - dy)
            return;
        // The lower lines move by the same amount, so the rows beneath slide without changing
        // height.
        for (int64_t j = i; j >= 0; --j)
            m_crossLines[size_t(j)].translate(0, dy);
        moveVerticalBottoms(dy);
        return;
    }
    // The top line moves alone and changes row 0 only. Here just the minimum of 10 is checked, not
    // the height of the text.
    const double below = m_crossLines[size_t(n) - 2].bounds().y();
    if (y + dy < below + 10)
        return;
    m_crossLines[size_t(i)].translate(0, dy);
    moveVerticalTops(dy);
}

// Fits row r to its tallest cell; an empty cell asks for the present height, so it does not let
// the row shrink.
void ZQTableAnnotation::adaptiveCellHeightWithRow(int64_t r)
{
    if (r < 0 || r >= rowNumber())
        return;
    double m = 0;
    for (int64_t j = 0; j < columnNumber(); ++j) {
        const double w = getCellBoundsWithRow(r, j).width();
        // Moves the right line of a narrow column, which takes the width from the next one; that
        // column's turn comes after. The call refits rows too, so heights are read after it.
        if (w < 10)
            moveVerticalLineOfIndex(j + 1, 10 - w);
        const bool empty = m_rowDataList[size_t(r)][size_t(j)]->string.isEmpty();
        m = std::max(m, empty ? rowHeight(r) : measuredCellHeight(r, j));
    }
    const int64_t bottom = rowNumber() - r - 1;
    if (rowHeight(r) < 10)
        moveCrossLineOfIndex(bottom, rowHeight(r) - 10);
    // The height is read again because the step before may have changed it. A row of 30 that needs
    // 48 gives -18 and grows downwards.
    moveCrossLineOfIndex(bottom, rowHeight(r) - m);
    setOldRowHeights();
}

// Moves the grid so that its lower left corner is at local 0, 0, and moves the rectangle by the
// opposite amount, so nothing shifts on the page. After a column of width 50 is added on the left,
// lines move by +50 and the rectangle by -50.
void ZQTableAnnotation::afreshDrawLine()
{
    if (m_verticalLines.empty() || m_crossLines.empty())
        return;
    // These are copies from before the shift; the new rectangle is computed from them after the
    // lines have moved.
    const QRectF V0 = m_verticalLines.front().bounds(), VL = m_verticalLines.back().bounds();
    const QRectF C0 = m_crossLines.front().bounds(), CL = m_crossLines.back().bounds();
    const QPointF at = origin();
    for (ZQTableLine& line : m_crossLines)
        line.translate(-V0.x(), -V0.y());
    for (ZQTableLine& line : m_verticalLines)
        line.translate(-V0.x(), -V0.y());
    for (QPainterPath& path : m_otherStrokes)
        path.translate(-V0.x(), -V0.y());
    pushStrokes();
    // The strokes are the ink list again only when the caller refreshes them: the rectangle alone
    // moves here, without scaling the ink list.
    TPDFAnnotation::setBounds(QRectF(at.x() + V0.x(), at.y() + V0.y(), VL.x() - V0.x(), CL.y() - C0.y()));
    // The selected cell may have moved or changed size, so its rectangle is computed again from
    // the shifted lines.
    m_drawRect = m_currentCell.isNone() ? QRectF() : getCellBoundsWithRow(m_currentCell.row, m_currentCell.column);
}

void ZQTableAnnotation::fitGridToBounds(const QRectF& target)
{
    // Fewer than two lines in a direction span no area, so there is nothing to scale.
    if (m_verticalLines.size() < 2 || m_crossLines.size() < 2)
        return;
    // The rectangle includes half the line width on each side, so the grid is fitted inside it.
    // For a width of 200.8 and a border of 0.8 the grid gets 200; a grid that was 100 wide is
    // scaled by 2.
    const double inset = borderWidth() / 2;
    const QRectF grid = target.adjusted(inset, inset, -inset, -inset);
    const double x0 = m_verticalLines.front().bounds().x(), y0 = m_crossLines.front().bounds().y();
    const double w = m_verticalLines.back().bounds().x() - x0, h = m_crossLines.back().bounds().y() - y0;
    if (w <= 0 || h <= 0)
        return;
    const double sx = grid.width() / w, sy = grid.height() / h;
    // Measured from the present origin, because the lines are in the table's coordinates and
    // target is on the page.
    const QPointF to = grid.topLeft() - origin();
    // Applied from left to right: the old corner goes to 0, then comes the scaling, then the new
    // place. Scaling first would also scale the old offset.
    const QTransform map = QTransform::fromTranslate(-x0, -y0) * QTransform::fromScale(sx, sy) *
                           QTransform::fromTranslate(to.x(), to.y());
    for (ZQTableLine& line : m_crossLines) {
        line.from = map.map(line.from);
        line.to = map.map(line.to);
    }
    for (ZQTableLine& line : m_verticalLines) {
        line.from = map.map(line.from);
        line.to = map.map(line.to);
    }
    for (QPainterPath& path : m_otherStrokes)
        path = map.map(path);
    // Updates the drawn strokes only; the ink list is not rewritten and no change is reported.
    pushStrokes();
}
