/*
 * Checks what a table paints and how it answers to points. Drawing is tested by painting into an
 * image and probing pixels at places computed from the cell bounds, hit testing by asking for
 * cells, lines and grips at chosen points, and editing by opening a text editor in a shown view.
 * On the page y points up while rows count from the top. Cell bounds are relative to the table, so
 * the table's corner is added before the image is probed.
 */
#include "PageViewTestSupport.h"
#include "TableTestSupport.h"

#include "support/FixtureFolder.h"

#include <QFontMetricsF>
#include <QTextEdit>

#include <gtest/gtest.h>

using annotest::painted;
using tabletest::makeTable;

namespace {

// A 4 × 4 table of 50 × 25 cells at (20, 20), lines drawn white so that only fills show.
std::shared_ptr<ZQTableAnnotation> whiteTable(const std::shared_ptr<TPDFDocument>& document)
{
    auto table = makeTable(document, QRectF(20, 20, 200, 100), 4, 4, true);
    table->setColor(QColor(Qt::white));
    return table;
}

// In the table above, cell (1, 1) is (50, 50) to (100, 75) inside the table, so its centre lands
// at (95, 82.5).
QPointF cellCentre(const ZQTableAnnotation& table, int r, int c)
{
    return table.getCellBoundsWithRow(r, c).translated(table.bounds().topLeft()).center();
}

annotest::PageImage drawn(ZQTableAnnotation& table)
{
    return painted(260, 160, 2, [&](QPainter& p) { table.drawWithBox(0, &p); });
}

}  // namespace

TEST(TableDrawing, AlternateRowsAndBackgrounds)
{
    auto document = annotest::documentWithPage();
    struct Case {
        // False puts the alternating colour on rows 1 and 3, true on rows 0 and 2.
        bool even;
        std::vector<int> filled;
    };
    for (const Case& k : {Case{false, {1, 3}}, Case{true, {0, 2}}}) {
        SCOPED_TRACE(k.even);
        auto table = whiteTable(document);
        table->setIsAlternateColor(true);
        table->setIsStypeTable3(k.even);
        table->setAlternatingColor(QColor(Qt::red));
        // One background in the first coloured row shows which fill wins in a cell that has both.
        table->getCellDataWithRow(k.filled[0], 2)->backgroundColor = QColor(Qt::blue);
        const auto image = drawn(*table);
        for (int r = 0; r < 4; ++r) {
            const bool alternate = std::find(k.filled.begin(), k.filled.end(), r) != k.filled.end();
            for (int c = 0; c < 4; ++c) {
                const QPointF at = cellCentre(*table, r, c);
                if (alternate && c == 2 && r == k.filled[0])
                    EXPECT_TRUE(image.near(at, Qt::blue)) << "a background paints over the alternation";
                else if (alternate)
                    EXPECT_TRUE(image.near(at, Qt::red)) << r << "," << c;
                else
                    EXPECT_TRUE(image.blank(at)) << r << "," << c;
            }
        }
    }
}

TEST(TableDrawing, TextInsideItsInsets)
{
    auto document = annotest::documentWithPage();
    auto table = whiteTable(document);
    auto cell = table->getCellDataWithRow(1, 1);
    cell->string = "WWWWWWWWWWWW WWWWWWWWWWWW WWWWWWWWWWWW";
    cell->textAlignment = 0;
    const auto image = drawn(*table);
    const QRectF C = table->getCellBoundsWithRow(1, 1).translated(table->bounds().topLeft());
    // As y points up, `top` looks for the greatest y and starts from a very low value. If no dark
    // pixel is found, `left` stays above `right`, which the first assertion catches.
    double left = 1e9, right = -1e9, top = -1e9, bottom = 1e9;
    // The scan reaches 5 units beyond the cell on each side, so ink that spills over a border is
    // found too.
    for (double y = C.y() - 5; y < C.bottom() + 5; y += 0.5)
        for (double x = C.x() - 5; x < C.right() + 5; x += 0.5)
            if (image.at({x, y}).lightness() < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::max(top, y);
                bottom = std::min(bottom, y);
            }
    ASSERT_LT(left, right) << "the text is drawn";
    // The text keeps 3 units from each border, here 73 to 117 across and 73 to 92 upwards; half a
    // unit is allowed for the step of the scan.
    EXPECT_GE(left, C.x() + 3 - 0.5);
    EXPECT_LE(left, C.x() + 5);
    EXPECT_LE(right, C.right() - 3 + 0.5);
    EXPECT_LE(top, C.bottom() - 3 + 0.5);
    EXPECT_GE(bottom, C.y() + 3 - 0.5) << "text that does not fit is cut at the inset";
    // The first line's capitals begin below its ascent by a gap that depends on the font.
    const QFontMetricsF metrics(cell->font);
    EXPECT_GE(top, C.bottom() - 3 - (metrics.ascent() - metrics.capHeight()) - 1)
        << "the text starts at the top of the cell";
}

TEST(TableDrawing, SelectionAndGrips)
{
    auto document = annotest::documentWithPage();
    auto table = whiteTable(document);
    // `drawLine` gets no painter: it takes a point and marks the element beneath it, which
    // `drawSelectionHighlight` then frames.
    table->drawLine(cellCentre(*table, 0, 0));
    const auto image = painted(260, 160, 2, [&](QPainter& p) { table->drawSelectionHighlight(&p); });
    for (const QString& name : ZQTableAnnotation::iconNames()) {
        const QRectF rect = table->iconRect(name);
        EXPECT_EQ(rect.size(), QSizeF(16, 16)) << name.toStdString();
        EXPECT_FALSE(image.blank(rect.center())) << name.toStdString();
    }
    // The highlighted cell's frame.
    const QRectF cell = table->getCellBoundsWithRow(0, 0).translated(table->bounds().topLeft());
    // QRectF takes the smaller y as `top()`, so this is the cell's lower border on the page, at
    // (45, 95). The centre stays blank because the highlight is a frame, not a fill.
    EXPECT_TRUE(image.near(QPointF(cell.center().x(), cell.top()), QColor(0, 136, 255)));
    EXPECT_TRUE(image.blank(cell.center()));
}

TEST(TableDrawing, GripSquares)
{
    auto document = annotest::documentWithPage();
    auto table = makeTable(document, QRectF(200, 300, 200, 100));
    const double bx = 200, by = 300;
    struct Case {
        double scale;
        QPointF origin;
        double side;
    };
    // Both squares are centred on (205, 289). The side is 16 for the icon plus a margin on each
    // side of 4 at scale 1 and 2 at scale 2, which gives 24 and 20: the margin shrinks in page
    // units as the page is magnified.
    for (const Case& k : {Case{1, {bx - 7, by - 23}, 24}, Case{2, {bx - 5, by - 21}, 20}}) {
        SCOPED_TRACE(k.scale);
        // The square is half open: its lower left corner belongs to it, its right edge does not.
        EXPECT_EQ(table->resizeHandleForPoint(k.origin, k.scale), 3);
        EXPECT_EQ(table->resizeHandleForPoint(k.origin + QPointF(k.side - 0.01, k.side - 0.01), k.scale), 3);
        EXPECT_EQ(table->resizeHandleForPoint(k.origin - QPointF(0.01, 0), k.scale), 0);
        EXPECT_EQ(table->resizeHandleForPoint(k.origin - QPointF(0, 0.01), k.scale), 0);
        EXPECT_EQ(table->resizeHandleForPoint(k.origin + QPointF(k.side, 1), k.scale), 0);
    }
    // The centres of the icons give the codes 9, 12, 3 and 6; 0 means no grip, as in the middle of
    // the table.
    EXPECT_EQ(table->resizeHandleForPoint(table->iconRect("table_ic_move").center(), 1), 9);
    EXPECT_EQ(table->resizeHandleForPoint(table->iconRect("table_ic_add_lie").center(), 1), 12);
    EXPECT_EQ(table->resizeHandleForPoint(table->iconRect("table_ic_add_hang").center(), 1), 3);
    EXPECT_EQ(table->resizeHandleForPoint(table->iconRect("table_ic_size").center(), 1), 6);
    EXPECT_EQ(table->resizeHandleForPoint(QPointF(300, 350), 1), 0);
    // A very narrow table: the add-row square is tested before the size square.
    auto narrow = makeTable(document, QRectF(100, 100, 12, 100), 4, 1);
    EXPECT_EQ(narrow->resizeHandleForPoint(QPointF(105, 95), 1), 3);
    // Both points lie 5 to the right of and 5 below their table's corner, so the width of the
    // table must not change the answer.
    EXPECT_EQ(narrow->resizeHandleForPoint(QPointF(105, 95), 1), table->resizeHandleForPoint(QPointF(205, 295), 1));
}

TEST(TableDrawing, CellsAndLinesUnderAPoint)
{
    auto document = annotest::documentWithPage();
    auto table = makeTable(document, QRectF(100, 100, 200, 100));
    // Cell (1, 1) is (150, 150) to (200, 175).
    EXPECT_EQ(table->isInCellWithPoint({175, 160}), QRectF(50, 50, 50, 25));
    EXPECT_EQ(table->currentCell(), (ZQCell{1, 1}));
    EXPECT_EQ(table->cellDataWithPoint({175, 160}), (ZQCell{1, 1}));
    // One unit inside the border: the 1.5 band belongs to the line.
    EXPECT_EQ(table->isInCellWithPoint({151, 160}), QRectF());
    EXPECT_TRUE(table->currentCell().isNone());
    EXPECT_EQ(table->verticalLineWithPoint({151, 160}), 1);
    EXPECT_EQ(table->crossLineWithPoint({175, 151}), 2);
    EXPECT_EQ(table->verticalLineWithPoint({152, 160}), std::nullopt);
    EXPECT_EQ(table->isInCellWithPoint({99, 160}), QRectF());
    EXPECT_EQ(table->isInCellWithPoint({175, 201}), QRectF());
    // The highlighted element: a cell, else a line, else nothing.
    table->drawLine({175, 160});
    EXPECT_EQ(table->drawRect(), QRectF(50, 50, 50, 25));
    // A line is marked by a rectangle without width or height that runs along the whole table.
    table->drawLine({150.5, 160});
    EXPECT_EQ(table->drawRect(), QRectF(50, 0, 0, 100));
    table->drawLine({175, 175.5});
    EXPECT_EQ(table->drawRect(), QRectF(0, 75, 200, 0));
    table->drawLine({500, 500});
    EXPECT_EQ(table->drawRect(), QRectF());
    EXPECT_TRUE(table->hitTest({100, 100}));
    EXPECT_FALSE(table->hitTest({300, 150}));
    // The rectangle grows by 32 on each side: 10 - 32 is -22, and 5 + 64 is 69.
    EXPECT_EQ(ZQTableAnnotation::displayRectForBounds(QRectF(10, 10, 5, 5), 3), QRectF(-22, -22, 69, 69));
}

TEST(TableDrawing, EditingACellInPlace)
{
    pageviewtest::ShownView shown(annotest::documentWithPage(612, 792));
    auto& view = shown.view;
    view.setScaleFactor(2);
    pageviewtest::waitFor(50);
    auto table = view.addTableAnnotation(QRectF(100, 600, 200, 100), shown.page());
    ASSERT_TRUE(table);
    table->setCellString("kept", 0, 1);
    // An alignment other than the default 2 shows that the editor does not take its alignment from
    // the cell.
    table->getCellDataWithRow(0, 1)->textAlignment = 0;
    const QPointF inCell = cellCentre(*table, 0, 1);
    table->editCellText(inCell, &view);
    ASSERT_TRUE(table->isEditing());
    QTextEdit* editor = table->textView();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->parentWidget(), &view);
    // The editor shows the cell's 10 points times the scale of 2. The cell's own font must stay at
    // 10, which is checked after typing.
    EXPECT_DOUBLE_EQ(editor->document()->defaultFont().pointSizeF(), 20);
    EXPECT_EQ(editor->document()->defaultTextOption().alignment() & Qt::AlignHCenter, Qt::AlignHCenter)
        << "the editor opens centred";
    EXPECT_EQ(editor->toPlainText(), "kept");
    // The cell keeps its text in the model while the editor is open.
    EXPECT_EQ(table->getCellStringWithRow(0, 1), "kept");
    EXPECT_TRUE(table->contents().contains("<string>kept</string>"));

    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, " typed");
    EXPECT_EQ(table->getCellStringWithRow(0, 1), "kept typed");
    EXPECT_DOUBLE_EQ(table->getCellDataWithRow(0, 1)->font.pointSizeF(), 10);

    // Saving with the editor open keeps what was typed.
    orlo::test::FixtureFolder folder;
    const auto saved = folder.file("open-editor.pdf");
    ASSERT_TRUE(shown.document->writeToURL(QString::fromStdString(saved.string())));
    EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", saved.string()}).exitCode, 0);
    auto reopened = TPDFDocument::createWithURL(QString::fromStdString(saved.string()));
    const auto annotations = reopened->pageAtIndex(0)->annotations().value();
    ASSERT_EQ(annotations.size(), 1u);
    EXPECT_TRUE(annotations[0]->contents().contains("<string>kept typed</string>"));

    // The cell under the editor is not drawn; the others are.
    const auto image = painted(612, 792, 1, [&](QPainter& p) { table->drawWithBox(0, &p); });
    const QRectF cell = table->getCellBoundsWithRow(0, 1).translated(table->bounds().topLeft());
    bool dark = false;
    // The scan stays 4 units inside the cell so that the grid lines around it are not taken for
    // text.
    for (double x = cell.x() + 4; x < cell.right() - 4; x += 1)
        for (double y = cell.y() + 4; y < cell.bottom() - 4; y += 1)
            dark = dark || image.at({x, y}).lightness() < 128;
    EXPECT_FALSE(dark);

    // Closing on a text that no longer fits grows the row downwards.
    editor->setPlainText("a long text that wraps over many lines of the narrow cell, again and again and again");
    // With y up, the top edge is y plus height. A row that grows downwards lowers y and raises the
    // height, and their sum stays the same.
    const double top = table->bounds().y() + table->bounds().height();
    table->completeEditCellText();
    EXPECT_FALSE(table->isEditing());
    const double height = table->getCellBoundsWithRow(0, 1).height();
    EXPECT_GE(height + 1e-3, ZQTableAnnotation::measuredTextHeight(table->getCellStringWithRow(0, 1),
                                                                  table->getCellDataWithRow(0, 1)->font, 50));
    EXPECT_NEAR(table->bounds().y() + table->bounds().height(), top, 0.5) << "the top stays";
    tabletest::expectModelMatchesFile(*table);
    // Closing when nothing is open does nothing; a point outside every cell opens nothing.
    table->completeEditCellText();
    table->editCellText(QPointF(50, 50), &view);
    EXPECT_FALSE(table->isEditing());
}
TEST(TableDrawing, AFittedRowShowsAllOfItsText)
{
    auto document = annotest::documentWithPage();
    const QString text = "a longer text that wraps in its cell over several lines";
    // The two tables differ just in the height of row 1. The text wraps at the same width in both,
    // so a difference in ink means that the fitted row cut some off.
    const auto ink = [&](bool fitted) {
        auto table = makeTable(document, QRectF(20, 250, 200, 100), 4, 4, true);
        table->setColor(QColor(Qt::white));
        table->setCellString(text, 1, 1);
        if (fitted) {
            table->adaptiveCellHeightWithRow(1);
        } else {
            table->moveCrossLineOfIndex(2, -200);
        }
        // The move changes the lines but not the table's bounds, so the grid is normalised before
        // cell bounds are read and the table is painted.
        table->afreshDrawLine();
        const QRectF C = table->getCellBoundsWithRow(1, 1).translated(table->bounds().topLeft());
        const auto image = painted(260, 400, 2, [&](QPainter& p) { table->drawWithBox(0, &p); });
        int dark = 0;
        for (double y = C.y(); y < C.bottom(); y += 0.5)
            for (double x = C.x(); x < C.right(); x += 0.5)
                dark += image.at({x, y}).lightness() < 160;
        return dark;
    };
    const int roomy = ink(false);
    // Without any ink both counts would be 0 and the comparison would prove nothing.
    ASSERT_GT(roomy, 0);
    EXPECT_EQ(ink(true), roomy) << "the fitted row cuts none of its text";
}
