#include "TableTestSupport.h"

#include "annotations/extensions/TPDFAnnotationExtension.h"

#include <gtest/gtest.h>

using tabletest::makeTable;
using tabletest::xs;
using tabletest::ys;

namespace {

// Compares within 1e-6, element by element. The size check comes first because the loop indexes
// both vectors. A failed ASSERT leaves only this helper, so the calling test carries on.
void expectValues(const std::vector<double>& actual, const std::vector<double>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6) << what << " at " << i;
}

}  // namespace

TEST(TableModel, NewFourByFourGrid)
{
    auto document = annotest::documentWithPage();
    auto table = makeTable(document, QRectF(100, 200, 240, 120));
    ASSERT_TRUE(table);
    // The expected positions derive from the bounds the table reports. Lines are relative to the
    // origin of those bounds: at a height of 120 they lie at 0, 30, 60, 90 and 120, without the
    // page offset of 200.
    const double W = table->bounds().width(), H = table->bounds().height();
    EXPECT_EQ(table->rowNumber(), 4);
    EXPECT_EQ(table->columnNumber(), 4);
    expectValues(ys(*table), {0, H / 4, H / 2, 3 * H / 4, H}, "horizontal lines");
    expectValues(xs(*table), {0, W / 4, W / 2, 3 * W / 4, W}, "vertical lines");
    for (const auto& line : table->getCrossLines())
        EXPECT_NEAR(line.bounds().height(), 0, 1e-9);
    for (const auto& line : table->getVerticalLines())
        EXPECT_NEAR(line.bounds().width(), 0, 1e-9);
    ASSERT_EQ(table->rowDataList().size(), 4u);
    for (const auto& row : table->rowDataList()) {
        ASSERT_EQ(row.size(), 4u);
        for (const auto& cell : row) {
            EXPECT_TRUE(cell->string.isEmpty());
            EXPECT_EQ(cell->textAlignment, 2);
            EXPECT_EQ(cell->textColor, QColor::fromRgbF(0, 0, 0, 1));
            EXPECT_EQ(cell->font.pointSizeF(), 10);
            EXPECT_FALSE(cell->backgroundColor);
        }
    }
    // This is the width makeTable sets before it creates the grid, so the check shows that
    // creating the grid keeps it.
    EXPECT_NEAR(TPDFAnnotationExtension::lineWidth(*table), 0.8, 1e-6);
    EXPECT_EQ(table->type(), "table");
    EXPECT_TRUE(table->currentCell().isNone());
    // Every line is a stroke of the ink annotation.
    EXPECT_EQ(table->bezierPaths().size(), 10);
    // makeTable makes no separate store call, so parsing here shows that creating the grid already
    // puts a full cell list into the contents.
    ZQTableDataManager manager;
    const auto parsed = manager.readCellData(table->contents());
    EXPECT_FALSE(parsed.error);
    EXPECT_EQ(parsed.isAlternating, "0");
    ASSERT_EQ(parsed.cellList.size(), 4u);
    for (const auto& row : parsed.cellList) {
        ASSERT_EQ(row.size(), 4u);
        for (const auto& cell : row)
            EXPECT_TRUE(cell->string.isEmpty());
    }
}

TEST(TableModel, WithoutRowsOrColumnsThereIsNoGrid)
{
    auto document = annotest::documentWithPage();
    // One missing dimension is enough to drop the whole grid: 0 rows with 4 columns has to report
    // 0 columns too, and a negative count is handled like zero.
    for (auto [rows, columns] : {std::pair{0, 4}, {4, 0}, {0, 0}, {-1, 3}}) {
        auto table = makeTable(document, QRectF(10, 10, 100, 100), rows, columns);
        EXPECT_EQ(table->rowNumber(), 0);
        EXPECT_EQ(table->columnNumber(), 0);
        EXPECT_TRUE(table->rowDataList().empty());
        EXPECT_EQ(table->getCellBoundsWithRow(0, 0), QRectF());
        // Edits of a table without a grid change nothing and read nothing past a list.
        table->insertRowAtIndexBehind(0, 0);
        table->removeColumnAtIndex(0);
        table->moveCrossLineOfIndex(0, 5);
        table->adaptiveCellHeightWithRow(0);
        table->afreshDrawLine();
        EXPECT_EQ(table->rowNumber(), 0);
    }
}

TEST(TableModel, MarkCounts)
{
    auto document = annotest::documentWithPage();
    auto table = makeTable(document, QRectF(0, 0, 200, 100));
    EXPECT_EQ(table->headerCount(), 0);
    for (int64_t i = 0; i <= table->rowNumber(); ++i)
        table->setCrossLineJoinStyle(i, 1);
    // Four rows have five horizontal lines, so with every line marked the count is 5, one more
    // than the rows.
    EXPECT_EQ(table->headerCount(), table->rowNumber() + 1);
    EXPECT_EQ(table->footerCount(), 0);
    // Counting stops at the first line without the mark.
    table->setCrossLineJoinStyle(2, 0);
    EXPECT_EQ(table->headerCount(), 2);
    table->setCrossLineJoinStyle(0, 2);
    table->setCrossLineJoinStyle(1, 2);
    EXPECT_EQ(table->footerCount(), 2);
    table->setVerticalLineJoinStyle(0, 1);
    EXPECT_EQ(table->sidebarCount(), 1);
    // Indexes outside the lists change nothing.
    table->setCrossLineJoinStyle(99, 1);
    table->setVerticalLineJoinStyle(-1, 1);
    EXPECT_EQ(table->sidebarCount(), 1);
}

TEST(TableModel, ClearKeepsAHeaderMarkOnTheBottomLine)
{
    auto document = annotest::documentWithPage();
    auto table = makeTable(document, QRectF(0, 0, 200, 100));
    for (int64_t i = 0; i <= table->rowNumber(); ++i)
        table->setCrossLineJoinStyle(i, 1);
    table->setVerticalLineJoinStyle(0, 1);
    table->setVerticalLineJoinStyle(1, 1);
    table->clear();
    EXPECT_EQ(table->getCrossLines()[0].lineJoinStyle, 1);
    for (int64_t i = 1; i <= table->rowNumber(); ++i)
        EXPECT_EQ(table->getCrossLines()[size_t(i)].lineJoinStyle, 0);
    EXPECT_EQ(table->sidebarCount(), 0);

    table->setCrossLineJoinStyle(0, 2);
    table->setCrossLineJoinStyle(1, 2);
    table->clear();
    EXPECT_EQ(table->footerCount(), 0);
}

TEST(TableModel, Styles)
{
    // Both sides of each comparison go through rgb(), which rounds to 8 bits per channel and
    // leaves out alpha.
    const auto c = [](int r, int g, int b) { return QColor::fromRgbF(r / 255.0, g / 255.0, b / 255.0, 1).rgb(); };
    struct Case {
        int style;
        QRgb lines;
        int64_t header, sidebar;
        // The probes sit off the corner because style 4 colours both a header row and a sidebar
        // column. Cell (0, 0) belongs to both and could not tell them apart.
        std::optional<QRgb> row0, column0;  // backgrounds of (0, 1) and (1, 0)
        bool alternating, even;
        std::optional<QRgb> alternatingColor;
    };
    const Case cases[] = {
        {0, c(209, 209, 209), 0, 0, {}, {}, false, false, {}},
        {1, c(170, 194, 236), 0, 0, {}, {}, true, false, c(217, 226, 242)},
        {2, c(209, 209, 209), 1, 0, c(85, 176, 82), {}, true, true, c(244, 244, 244)},
        {3, c(170, 194, 236), 1, 0, c(68, 114, 196), {}, false, false, {}},
        {4, c(209, 209, 209), 1, 1, c(234, 86, 56), c(255, 222, 215), false, false, {}},
        {5, c(209, 209, 209), 0, 1, {}, c(251, 161, 60), true, false, c(254, 229, 194)},
    };
    auto document = annotest::documentWithPage();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.style);
        auto table = makeTable(document, QRectF(0, 0, 200, 100));
        // Cell (3, 3) lies outside the header and sidebar of every style, so a colour found there
        // afterwards could only be a leftover. The opacity likewise starts at 0.5 so that a result
        // of 1 has to come from the style change.
        table->getCellDataWithRow(3, 3)->backgroundColor = QColor(Qt::red);
        table->setOpacity(0.5);
        table->changeTableStyle(k.style);
        EXPECT_EQ(table->color()->rgb(), k.lines);
        EXPECT_EQ(table->headerCount(), k.header);
        EXPECT_EQ(table->sidebarCount(), k.sidebar);
        const auto bg = [&](int r, int col) {
            const auto cell = table->getCellDataWithRow(r, col);
            return cell->backgroundColor ? std::optional<QRgb>(cell->backgroundColor->rgb()) : std::nullopt;
        };
        EXPECT_EQ(bg(0, 1), k.row0);
        EXPECT_EQ(bg(1, 0), k.column0);
        EXPECT_EQ(bg(3, 3), std::nullopt) << "every style first takes the old backgrounds away";
        EXPECT_EQ(table->isAlternateColor(), k.alternating);
        EXPECT_EQ(table->isStypeTable3(), k.even);
        // Styles without an expected alternating colour leave the getter's value unchecked.
        if (k.alternatingColor) {
            EXPECT_EQ(table->alternatingColor().rgb(), *k.alternatingColor);
        }
        EXPECT_DOUBLE_EQ(table->opacity(), 1);
    }
    // A style outside 0 to 5 only sets the opacity.
    auto table = makeTable(document, QRectF(0, 0, 200, 100));
    table->setCrossLineJoinStyle(4, 1);
    table->getCellDataWithRow(0, 0)->backgroundColor = QColor(Qt::red);
    const auto colour = table->color();
    table->setOpacity(0.3);
    table->changeTableStyle(7);
    EXPECT_DOUBLE_EQ(table->opacity(), 1);
    EXPECT_EQ(table->headerCount(), 1);
    EXPECT_TRUE(table->getCellDataWithRow(0, 0)->backgroundColor);
    EXPECT_EQ(table->color(), colour);
}

TEST(TableModel, CellRectanglesAndAccessors)
{
    auto document = annotest::documentWithPage();
    auto table = makeTable(document, QRectF(0, 0, 200, 100));
    // Each cell is 200 / 4 = 50 wide and 100 / 4 = 25 high. Row 0 lies between the lines at 75 and
    // 100, hence y = 75; row 3 starts at y = 0, and column 2 at x = 2 × 50 = 100.
    EXPECT_EQ(table->getCellBoundsWithRow(0, 0), QRectF(0, 75, 50, 25));
    EXPECT_EQ(table->getCellBoundsWithRow(3, 2), QRectF(100, 0, 50, 25));
    for (auto [r, c] : {std::pair{0, 4}, {4, 0}, {-1, 0}, {0, -1}, {99, 99}})
        EXPECT_EQ(table->getCellBoundsWithRow(r, c), QRectF()) << r << "," << c;
    EXPECT_EQ(table->getCellDataWithRow(4, 0), nullptr);
    table->setCellString("x", 9, 9);
    table->setCellString("a", 1, 2);
    EXPECT_EQ(table->getCellStringWithRow(1, 2), "a");
    EXPECT_EQ(table->getCellStringWithRow(-1, 2), "");
    // setCellString does not store; getCellDataWithRow stores before it hands the cell out.
    EXPECT_FALSE(table->contents().contains(">a<"));
    auto cell = table->getCellDataWithRow(0, 0);
    EXPECT_TRUE(table->contents().contains("<string>a</string>"));
    // The cell is shared with the grid, so the getter sees this change without a set call. The
    // store ran before the assignment, so the contents do not have it yet.
    cell->string = "live";
    EXPECT_EQ(table->getCellStringWithRow(0, 0), "live");
}

TEST(TableModel, CopiedGrid)
{
    auto document = annotest::documentWithPage();
    auto source = makeTable(document, QRectF(50, 50, 200, 100), 2, 3);
    source->setCellString("a", 0, 0);
    source->setCellString("f", 1, 2);
    source->getCellDataWithRow(1, 1)->backgroundColor = QColor(Qt::green);
    // Needed because the green background was assigned after getCellDataWithRow had stored;
    // without this call the copies below would read a list lacking it.
    source->writeFormDataToContents();

    auto copy = ZQTableAnnotation::initWithZQNoteBounds(source->bounds(), document);
    // Two rows and three columns give 3 + 4 = 7 strokes. The square and the flat path make 9, of
    // which 4 count as horizontal lines and 4 as vertical, so the copy has three rows.
    QList<QPainterPath> paths = source->bezierPaths();
    QPainterPath square;
    square.addRect(10, 10, 5, 5);
    QPainterPath flat;
    flat.moveTo(0, 30);
    flat.lineTo(200, 30.05);
    paths.insert(1, square);
    paths.push_back(flat);
    for (const auto& path : paths)
        copy->addBezierPath(path);
    EXPECT_FALSE(copy->createFormWithList(source->contents(), paths));
    // The 5 × 5 path is no line; the 0.05-high one is a horizontal line, whatever its width.
    EXPECT_EQ(copy->getVerticalLines().size(), 4u);
    EXPECT_EQ(copy->getCrossLines().size(), 4u);
    EXPECT_EQ(copy->rowNumber(), 3);
    EXPECT_EQ(copy->getCellStringWithRow(0, 0), "a");
    EXPECT_EQ(copy->getCellStringWithRow(1, 2), "f");
    EXPECT_TRUE(copy->getCellDataWithRow(1, 1)->backgroundColor);
    // One row more than the cell list: its cells keep their defaults.
    EXPECT_EQ(copy->getCellStringWithRow(2, 0), "");
    // Lines sorted: bottom to top, left to right.
    const auto rowsAt = ys(*copy), columnsAt = xs(*copy);
    EXPECT_TRUE(std::is_sorted(rowsAt.begin(), rowsAt.end()));
    EXPECT_TRUE(std::is_sorted(columnsAt.begin(), columnsAt.end()));
    // The odd path stays a stroke.
    EXPECT_EQ(copy->bezierPaths().size(), paths.size());

    // A cell list with more rows and columns than the strokes: the surplus is dropped.
    auto small = ZQTableAnnotation::initWithZQNoteBounds(QRectF(0, 0, 100, 50), document);
    // A single cell has four border strokes, while the source's list holds two rows of three
    // cells. Only cell (0, 0) has a place in the new grid.
    auto one = makeTable(document, QRectF(0, 0, 100, 50), 1, 1);
    for (const auto& path : one->bezierPaths())
        small->addBezierPath(path);
    small->createFormWithList(source->contents(), one->bezierPaths());
    EXPECT_EQ(small->rowNumber(), 1);
    ASSERT_EQ(small->rowDataList().size(), 1u);
    ASSERT_EQ(small->rowDataList()[0].size(), 1u);
    EXPECT_EQ(small->getCellStringWithRow(0, 0), "a");

    // A damaged cell list keeps what was read and says what went wrong.
    auto damaged = ZQTableAnnotation::initWithZQNoteBounds(source->bounds(), document);
    for (const auto& path : source->bezierPaths())
        damaged->addBezierPath(path);
    QString text = source->contents();
    // Cuts just before the text of cell (1, 2), so the earlier cells are still readable. If the
    // tag were not found, indexOf would give -1 and truncate would empty the text, failing the
    // check for "a" below.
    text.truncate(text.indexOf("<string>f"));
    const auto error = damaged->createFormWithList(text, source->bezierPaths());
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->isEmpty());
    EXPECT_EQ(damaged->getCellStringWithRow(0, 0), "a");
    EXPECT_EQ(damaged->getCellStringWithRow(1, 2), "");
}

TEST(TableModel, APastedCopyHasStrokesOfItsOwn)
{
    auto document = annotest::documentWithPage();
    auto source = makeTable(document, QRectF(50, 50, 200, 100), 2, 2, true);
    source->setCellString("kept", 1, 1);
    source->getCellDataWithRow(0, 0)->backgroundColor = QColor(Qt::cyan);
    source->writeFormDataToContents();
    auto copy = ZQTableAnnotation::tableCopy(*source, document);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->rowNumber(), 2);
    EXPECT_EQ(copy->columnNumber(), 2);
    EXPECT_EQ(copy->getCellStringWithRow(1, 1), "kept");
    EXPECT_TRUE(copy->getCellDataWithRow(0, 0)->backgroundColor);
    EXPECT_EQ(copy->color(), source->color());
    document->pageAtIndex(0)->addAnnotation(copy);
    copy->refreshDocumentStrokes();
    // Taken after the copy is on the page and before it is resized, so a difference later can only
    // come from the resize and redraw.
    const auto before = source->paths();
    const auto widths = tabletest::columnWidths(*source);
    // topLeft() is the corner with the smallest x and y, which is the lower left on the page. The
    // lines are fitted first and the strokes refreshed last, because the final check compares the
    // strokes with the lines at their new positions.
    copy->fitGridToBounds(QRectF(copy->bounds().topLeft(), QSizeF(400, 300)));
    copy->afreshDrawLine();
    copy->refreshDocumentStrokes();
    EXPECT_NEAR(copy->bounds().width(), 400, 1e-3);
    EXPECT_EQ(source->paths(), before) << "resizing the copy leaves the source alone";
    EXPECT_EQ(tabletest::columnWidths(*source), widths);
    tabletest::expectModelMatchesFile(*copy);
}
