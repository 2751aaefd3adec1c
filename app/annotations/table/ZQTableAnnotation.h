#pragma once

#include "annotations/TPDFInkAnnotation.h"
#include "annotations/table/ZQTableDataManager.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QTextEdit;
class TPDFDocument;
class TPDFView;

// One ruled line of a table, in the table's own coordinates ((0, 0) the lower-left corner of its
// bounds, y up). The join style marks special rows and columns: 1 a header row's top line or a
// side-bar column's left line, 2 a footer row's bottom line. Marks live only in memory.
struct ZQTableLine {
    QPointF from, to;
    int64_t lineJoinStyle = 0;

    QRectF bounds() const;
    QPainterPath path() const;
    void translate(double dx, double dy)
    {
        from += QPointF(dx, dy);
        to += QPointF(dx, dy);
    }
};

// A table on a page: a ruled grid kept in the file as the strokes of an ink annotation, its cells
// as the cell-list XML in the annotation's contents. Horizontal lines run bottom to top, vertical
// lines left to right; row 0 is the top row. Every line is one stroke of the ink annotation; after
// each structural edit the grid starts at (0, 0) and fills the bounds.
//
// Other readers see only the grid; a file opened again holds an ink annotation, whose contents
// still carry the cells.
class ZQTableAnnotation : public TPDFInkAnnotation {
public:
    ZQTableAnnotation() = default;
    ~ZQTableAnnotation() override;

    // A new table annotation for the document exactly over the bounds, lines 0.8 wide, without
    // tool defaults.
    static std::shared_ptr<ZQTableAnnotation> initWithZQNoteBounds(const QRectF& bounds,
                                                                   const std::shared_ptr<TPDFDocument>& document);

    // A pasted copy of a table, on no page yet: the source's bounds, colour and border, copies of
    // its strokes, and the model rebuilt from those and its cell list. Resizing the copy leaves
    // the source as it is.
    static std::shared_ptr<ZQTableAnnotation> tableCopy(ZQTableAnnotation& source, const std::shared_ptr<TPDFDocument>& document);

    QString type() const override { return QStringLiteral("table"); }
    QString toolTip() const { return QString(); }

    // --- the grid model ---
    // An even grid of rows and columns over the bounds. Without rows or without columns there is
    // no grid: no lines at all, and no cells.
    void createFormWithRow(int64_t rows, int64_t columns);
    // The model of a copied table from its strokes (already this annotation's) and cell list:
    // paths at least 0.1 high and without width are vertical lines, paths under 0.1 high are
    // horizontal lines, anything else stays a stroke but no line. Cells outside the grid are
    // dropped; missing ones keep their defaults. The error of a damaged cell list, if any.
    std::optional<QString> createFormWithList(const QString& list, const QList<QPainterPath>& paths);

    const std::vector<ZQTableLine>& getCrossLines() const { return m_crossLines; }
    const std::vector<ZQTableLine>& getVerticalLines() const { return m_verticalLines; }
    // Marks a line; indexes outside the lists change nothing.
    void setCrossLineJoinStyle(int64_t index, int64_t style);
    void setVerticalLineJoinStyle(int64_t index, int64_t style);
    int64_t rowNumber() const { return m_crossLines.empty() ? 0 : int64_t(m_crossLines.size()) - 1; }
    int64_t columnNumber() const { return m_verticalLines.empty() ? 0 : int64_t(m_verticalLines.size()) - 1; }
    const ZQTableRows& rowDataList() const { return m_rowDataList; }

    // The cell's rectangle in the table's coordinates; the zero rectangle outside the grid.
    QRectF getCellBoundsWithRow(int64_t row, int64_t column) const;
    // Empty outside the grid.
    QString getCellStringWithRow(int64_t row, int64_t column) const;
    // Stores the cell list first, then hands out the cell itself to be changed in place; null
    // outside the grid.
    std::shared_ptr<ZQTableCellData> getCellDataWithRow(int64_t row, int64_t column);
    void setCellString(const QString& string, int64_t row, int64_t column);

    int64_t headerCount() const;
    int64_t sidebarCount() const;
    int64_t footerCount() const;
    // Takes the side-bar, footer and header marks off (the bottom line keeps a header mark).
    void clear();
    // Styles 0 to 5 set the line colour, marks, backgrounds and alternation; every style sets
    // the opacity to 1.
    void changeTableStyle(int64_t style);
    void setOldRowHeights();
    const std::vector<float>& oldRowHeights() const { return m_oldRowHeights; }
    // The cell list into the contents.
    void writeFormDataToContents();

    bool isAlternateColor() const { return m_isAlternateColor; }
    void setIsAlternateColor(bool value) { m_isAlternateColor = value; }
    bool isStypeTable3() const { return m_isStypeTable3; }
    void setIsStypeTable3(bool value) { m_isStypeTable3 = value; }
    QColor alternatingColor() const { return m_alternatingColor; }
    void setAlternatingColor(const QColor& color) { m_alternatingColor = color; }
    int64_t tableStyle() const { return m_tableStyle; }
    ZQCell currentCell() const { return m_currentCell; }
    void setCurrentCell(const ZQCell& cell) { m_currentCell = cell; }
    QRectF drawRect() const { return m_drawRect; }
    void setDrawRect(const QRectF& rect) { m_drawRect = rect; }

    // --- structural edits ---
    void insertColumnAtIndexBehind(int64_t column);
    void insertColumnAtIndexBefore(int64_t column, int64_t lineJoinStyle);
    void removeColumnAtIndex(int64_t column);
    void insertRowAtIndexBehind(int64_t row, int64_t lineJoinStyle);
    void insertRowAtIndexBefore(int64_t row, int64_t lineJoinStyle);
    void removeRowAtIndex(int64_t row);
    void removeRowAtIndexBehindLine(int64_t row);
    // A drag of the line under p (page space) to q; columns stay wider than 10, rows no lower
    // than 10 or than their text.
    void moveLineFromPoint(const QPointF& p, const QPointF& q);
    void moveVerticalLineOfIndex(int64_t index, double distance);
    void moveCrossLineOfIndex(int64_t index, double distance);
    // The row takes the height of its tallest text (at least 10).
    void adaptiveCellHeightWithRow(int64_t row);
    // Moves the grid back to (0, 0) and the bounds onto it.
    void afreshDrawLine();
    // The size handle: the grid scaled and moved so that, with its strokes' margin of half the
    // line width, the table takes the bounds once normalised and refreshed.
    void fitGridToBounds(const QRectF& bounds);
    // The strokes become the ink list again (the kit's updateAppearanceInkWithIsAdd with NO), and
    // the bounds stay the grid's; undo sees the change under "paths".
    void refreshDocumentStrokes();

    // The height a cell of the width needs for the text in the font: the text laid out inside
    // the insets it is drawn in, and the insets; empty text needs none.
    static double measuredTextHeight(const QString& text, const QFont& font, double width);
    static constexpr double kCellTextInset = 3;
    double measuredCellHeight(int64_t row, int64_t column) const;

    // --- drawing and hit tests (page space) ---
    static QRectF displayRectForBounds(const QRectF& bounds, double lineWidth);
    bool hitTest(const QPointF& point) const;
    // 9 move, 12 add a column, 3 add a row, 6 resize; 0 for none.
    int64_t resizeHandleForPoint(const QPointF& point, double scaleFactor) const;
    // The four icons.
    void draw(QPainter* context) const;
    void drawSelectionHighlight(QPainter* context) const;
    void drawWithBox(int64_t box, QPainter* context) override;
    std::optional<int64_t> verticalLineWithPoint(const QPointF& point) const;
    std::optional<int64_t> crossLineWithPoint(const QPointF& point) const;
    QRectF isInCellWithPoint(const QPointF& point);
    ZQCell cellDataWithPoint(const QPointF& point);
    void drawLine(const QPointF& point);
    // The icon images, 32 by 32, drawn at half their size; and where each goes on the page.
    static const QImage& iconImage(const QString& name);
    static const QStringList& iconNames();
    QRectF iconRect(const QString& name) const;

    // --- the cell editor ---
    // Opens an editor over the cell under the point, in the view; the cell keeps its text while
    // the editor is open and is left undrawn under it.
    void editCellText(const QPointF& point, TPDFView* view);
    // Follows the editor: the cell takes its text, look and height, and the cell list is stored,
    // so that a save while the editor is open keeps what was typed.
    void textDidChange();
    void completeEditCellText();
    bool isEditing() const;
    QTextEdit* textView() const;
    QTextEdit* scrollView() const { return textView(); }
    TPDFView* pdfView() const;

    // Undo puts "paths", "bounds" and "contents" back: the lines are then read again from the
    // strokes and the cells from the contents, as for a copy, so that the model follows the file.
    QVariant value(const QString& key) const override;
    bool setValue(const QString& key, const QVariant& value) override;
    // The lines from the strokes and the cells from the contents; marks stay on lines that are
    // still where they were, and cells keep their look where they still are.
    void rebuildFromDocument();

private:
    // The kit's strokes become the lines (and the other paths) of the model.
    void pushStrokes();
    void replaceCrossLine(size_t index, const QPointF& from, const QPointF& to);
    void replaceVerticalLine(size_t index, const QPointF& from, const QPointF& to);
    // Every vertical line's bottom or top end, every horizontal line's left or right end, moved.
    void moveVerticalBottoms(double dy);
    void moveVerticalTops(double dy);
    void moveCrossLefts(double dx);
    void moveCrossRights(double dx);
    // New default cells, with the backgrounds of the row or column `like`, or the colour of a
    // marked insertion.
    ZQTableRow insertedRow(size_t like, bool marked) const;
    void insertColumnCells(size_t at, size_t like, bool marked);
    // The height of a row that may be removed; none when it may not: a table's only row stays
    // as it is, and for a row outside the grid only the closing refresh runs.
    std::optional<double> removableRowHeight(int64_t row);
    void sortIntoLines(const QList<QPainterPath>& paths);
    void fillCells(const ZQTableCellDictionary& parsed);
    double rowHeight(int64_t row) const;
    double columnWidth(int64_t column) const;
    void closeStructuralEdit();
    QPointF origin() const { return bounds().topLeft(); }

    bool m_isAlternateColor = false;
    bool m_isStypeTable3 = false;
    ZQTableRows m_rowDataList;
    std::vector<ZQTableLine> m_crossLines;
    std::vector<ZQTableLine> m_verticalLines;
    // Strokes of a copied table that are no grid line; they move with the grid.
    QList<QPainterPath> m_otherStrokes;
    QColor m_alternatingColor = QColor::fromRgbF(204 / 255.0, 226 / 255.0, 236 / 255.0, 1);
    int64_t m_tableStyle = 0;
    std::vector<float> m_oldRowHeights;
    ZQCell m_currentCell;
    QRectF m_drawRect;
    QPointer<QTextEdit> m_textView;
    QPointer<TPDFView> m_pdfView;
};

