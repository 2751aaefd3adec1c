#pragma once

// The result classes of the document-AI methods (TPDFPagemind.h): plain values that the methods
// append to the caller's lists or fill in. Rectangles are left, top, right, bottom in pixels of
// the image analysed; a text-line quadrilateral is its four corners x1, y1 ... x4, y4.

#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>

// A region found by layout analysis or stamp detection.
class DetectionResult {
public:
    QString label() const { return m_label; }
    void setLabel(const QString& label) { m_label = label; }
    float score() const { return m_score; }
    void setScore(float score) { m_score = score; }
    QList<int32_t> rect() const { return m_rect; }
    void setRect(const QList<int32_t>& rect) { m_rect = rect; }

private:
    QString m_label;
    float m_score = 0;
    QList<int32_t> m_rect;
};

class LayoutAnalysisResult : public DetectionResult {};
class StampDetectionResult : public DetectionResult {};

// One recognised text line.
class COCRResult {
public:
    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    float score() const { return m_score; }
    void setScore(float score) { m_score = score; }
    // The eight corner coordinates.
    QList<int32_t> rect() const { return m_rect; }
    void setRect(const QList<int32_t>& rect) { m_rect = rect; }

private:
    QString m_text;
    float m_score = 0;
    QList<int32_t> m_rect;
};

class CRect {
public:
    CRect() = default;
    CRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
        : m_left(left), m_top(top), m_right(right), m_bottom(bottom)
    {
    }
    int32_t left() const { return m_left; }
    void setLeft(int32_t value) { m_left = value; }
    int32_t top() const { return m_top; }
    void setTop(int32_t value) { m_top = value; }
    int32_t right() const { return m_right; }
    void setRight(int32_t value) { m_right = value; }
    int32_t bottom() const { return m_bottom; }
    void setBottom(int32_t value) { m_bottom = value; }

private:
    int32_t m_left = 0;
    int32_t m_top = 0;
    int32_t m_right = 0;
    int32_t m_bottom = 0;
};

// A rule line of a table.
class CLine {
public:
    CLine() = default;
    CLine(int32_t startX, int32_t startY, int32_t endX, int32_t endY)
        : m_startX(startX), m_startY(startY), m_endX(endX), m_endY(endY)
    {
    }
    int32_t startX() const { return m_startX; }
    void setStartX(int32_t value) { m_startX = value; }
    int32_t startY() const { return m_startY; }
    void setStartY(int32_t value) { m_startY = value; }
    int32_t endX() const { return m_endX; }
    void setEndX(int32_t value) { m_endX = value; }
    int32_t endY() const { return m_endY; }
    void setEndY(int32_t value) { m_endY = value; }

private:
    int32_t m_startX = 0;
    int32_t m_startY = 0;
    int32_t m_endX = 0;
    int32_t m_endY = 0;
};

// A text line inside a table cell.
class CTextLine {
public:
    float score() const { return m_score; }
    void setScore(float score) { m_score = score; }
    int32_t textLength() const { return m_textLength; }
    void setTextLength(int32_t value) { m_textLength = value; }
    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    CRect bbox() const { return m_bbox; }
    void setBbox(const CRect& bbox) { m_bbox = bbox; }

private:
    float m_score = 0;
    int32_t m_textLength = 0;
    QString m_text;
    CRect m_bbox;
};

// A cell of a recognised table; rows and columns count from 1, ends inclusive.
class CTableCell {
public:
    int32_t startRow() const { return m_startRow; }
    void setStartRow(int32_t value) { m_startRow = value; }
    int32_t endRow() const { return m_endRow; }
    void setEndRow(int32_t value) { m_endRow = value; }
    int32_t startCol() const { return m_startCol; }
    void setStartCol(int32_t value) { m_startCol = value; }
    int32_t endCol() const { return m_endCol; }
    void setEndCol(int32_t value) { m_endCol = value; }
    int32_t textLength() const { return m_textLength; }
    void setTextLength(int32_t value) { m_textLength = value; }
    // The library's count of the cell's text lines, empty ones included.
    int32_t lineCount() const { return m_lineCount; }
    void setLineCount(int32_t value) { m_lineCount = value; }
    int32_t cellBackgroundColorR() const { return m_backgroundR; }
    void setCellBackgroundColorR(int32_t value) { m_backgroundR = value; }
    int32_t cellBackgroundColorG() const { return m_backgroundG; }
    void setCellBackgroundColorG(int32_t value) { m_backgroundG = value; }
    int32_t cellBackgroundColorB() const { return m_backgroundB; }
    void setCellBackgroundColorB(int32_t value) { m_backgroundB = value; }
    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    // The lines that hold text.
    QList<CTextLine> lines() const { return m_lines; }
    void setLines(const QList<CTextLine>& lines) { m_lines = lines; }
    CRect bbox() const { return m_bbox; }
    void setBbox(const CRect& bbox) { m_bbox = bbox; }

private:
    int32_t m_startRow = 0;
    int32_t m_endRow = 0;
    int32_t m_startCol = 0;
    int32_t m_endCol = 0;
    int32_t m_textLength = 0;
    int32_t m_lineCount = 0;
    int32_t m_backgroundR = 0;
    int32_t m_backgroundG = 0;
    int32_t m_backgroundB = 0;
    QString m_text;
    QList<CTextLine> m_lines;
    CRect m_bbox;
};

// A recognised table.
class CTABResult {
public:
    int32_t num() const { return m_num; }
    void setNum(int32_t value) { m_num = value; }
    int32_t rowCount() const { return m_rowCount; }
    void setRowCount(int32_t value) { m_rowCount = value; }
    int32_t colCount() const { return m_colCount; }
    void setColCount(int32_t value) { m_colCount = value; }
    // The library's angle and score, truncated toward zero.
    int32_t angle() const { return m_angle; }
    void setAngle(int32_t value) { m_angle = value; }
    int32_t score() const { return m_score; }
    void setScore(int32_t value) { m_score = value; }
    QString type() const { return m_type; }
    void setType(const QString& type) { m_type = type; }
    QList<int32_t> rect() const { return m_rect; }
    void setRect(const QList<int32_t>& rect) { m_rect = rect; }
    // Row heights and column widths up to the first outside 1 to 999.
    QList<int32_t> heightOfRows() const { return m_heightOfRows; }
    void setHeightOfRows(const QList<int32_t>& values) { m_heightOfRows = values; }
    QList<int32_t> widthOfCols() const { return m_widthOfCols; }
    void setWidthOfCols(const QList<int32_t>& values) { m_widthOfCols = values; }
    // The lines of each cell, in cell order.
    QList<QList<CTextLine>> cellsText() const { return m_cellsText; }
    void setCellsText(const QList<QList<CTextLine>>& values) { m_cellsText = values; }
    QList<CLine> horizonLines() const { return m_horizonLines; }
    void setHorizonLines(const QList<CLine>& lines) { m_horizonLines = lines; }
    QList<CLine> verticalLines() const { return m_verticalLines; }
    void setVerticalLines(const QList<CLine>& lines) { m_verticalLines = lines; }
    QList<CTableCell> cells() const { return m_cells; }
    void setCells(const QList<CTableCell>& cells) { m_cells = cells; }
    QString jsonStr() const { return m_jsonStr; }
    void setJsonStr(const QString& text) { m_jsonStr = text; }
    QString htmlStr() const { return m_htmlStr; }
    void setHtmlStr(const QString& text) { m_htmlStr = text; }

private:
    int32_t m_num = 0;
    int32_t m_rowCount = 0;
    int32_t m_colCount = 0;
    int32_t m_angle = 0;
    int32_t m_score = 0;
    QString m_type;
    QList<int32_t> m_rect;
    QList<int32_t> m_heightOfRows;
    QList<int32_t> m_widthOfCols;
    QList<QList<CTextLine>> m_cellsText;
    QList<CLine> m_horizonLines;
    QList<CLine> m_verticalLines;
    QList<CTableCell> m_cells;
    QString m_jsonStr;
    QString m_htmlStr;
};

// The colour-enhanced image (null until filled).
class CMAGICCOLORResult {
public:
    QImage image() const { return m_image; }
    void setImage(const QImage& image) { m_image = image; }

private:
    QImage m_image;
};

// The straightened page: `points` holds the page's eight corner coordinates, given by the
// caller (exactly eight, or the library finds them) and set to those used.
class CDEWARPResult {
public:
    QList<int32_t> points() const { return m_points; }
    void setPoints(const QList<int32_t>& points) { m_points = points; }
    QImage image() const { return m_image; }
    void setImage(const QImage& image) { m_image = image; }

private:
    QList<int32_t> m_points;
    QImage m_image;
};
