/*
 * Exercises the text form of a table's cells: what ZQTableDataManager writes, what it reads back,
 * and how the text survives inside a saved PDF. The helpers `written` and `read` each use a fresh
 * manager, so just the string passes from a write to the read that follows. The first tests pin
 * the exact characters, the round trip and the reading of partial or broken input. The last one
 * sends a table through a file, checks the file with qpdf and rebuilds the table from the ink
 * annotation found there.
 */
#include "TableTestSupport.h"

#include "annotations/table/ZQTableDataManager.h"
#include "support/CommaLocale.h"
#include "support/FixtureFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

std::shared_ptr<ZQTableCellData> cell(const QString& text, std::optional<QColor> background = std::nullopt)
{
    auto made = std::make_shared<ZQTableCellData>();
    made->string = text;
    made->backgroundColor = background;
    return made;
}

// The default colour gives short decimals: 51, 102 and 204 of 255 are 0.2, 0.4 and 0.8. The flag
// is held as the text "1" or "0", not as a bool.
QString written(const ZQTableRows& rows, bool alternating = false, QColor colour = QColor(51, 102, 204))
{
    ZQTableCellDictionary dictionary;
    dictionary.cellList = rows;
    dictionary.isAlternating = alternating ? "1" : "0";
    dictionary.alternatingColor = colour;
    return ZQTableDataManager().writeFormDataToString(dictionary);
}

ZQTableCellDictionary read(const QString& text) { return ZQTableDataManager().readCellData(text); }

}  // namespace

TEST(TableCellList, TheFormatPieceByPiece)
{
    // Alpha 51 is 0.2, so the fourth number of the background shows that alpha is written too. The
    // first cell has no background and gets no element for it, while the empty string of the
    // second still gets one.
    const QString text = written({{cell("a<b&c>"), cell("", QColor(255, 0, 0, 51))}}, true);
    // The tab before the closing tag belongs to the flag and the alternating colour; the elements
    // inside a column have none.
    EXPECT_EQ(text.toStdString(), std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                   "<celllist version=\"2.0\">\n"
                                   "\t<isAlternating>1\t</isAlternating>\n"
                                   "\t<alternatingColor>0.200000,0.400000,0.800000,1.000000\t</alternatingColor>\n"
                                   "\t<row>\n"
                                   "\t\t<column>\n"
                                   "\t\t\t<string>a&lt;b&amp;c&gt;</string>\n"
                                   "\t\t</column>\n"
                                   "\t\t<column>\n"
                                   "\t\t\t<string></string>\n"
                                   "\t\t\t<backgroundColor>1.000000,0.000000,0.000000,0.200000</backgroundColor>\n"
                                   "\t\t</column>\n"
                                   "\t</row>\n"
                                   "</celllist>"));
}

TEST(TableCellList, RoundTrip)
{
    const QString control = QStringLiteral("bell\a nul") + QChar(0) + QStringLiteral(" tab\t line\nreturn\r end");
    const ZQTableRows rows = {
        {cell("<tag> & \"quotes\""), cell("", QColor(10, 20, 30)), cell(control)},
        {cell("äöü €"), cell("two\nlines"), cell(" spaced ")},
    };
    const auto back = read(written(rows, true));
    // The message is built only when the check fails, so `error` is dereferenced only when it
    // holds a value.
    EXPECT_FALSE(back.error) << back.error->toStdString();
    ASSERT_EQ(back.cellList.size(), 2u);
    ASSERT_EQ(back.cellList[0].size(), 3u);
    EXPECT_EQ(back.cellList[0][0]->string, "<tag> & \"quotes\"");
    EXPECT_FALSE(back.cellList[0][0]->backgroundColor) << "no background written, none read";
    EXPECT_EQ(back.cellList[0][1]->string, "");
    ASSERT_TRUE(back.cellList[0][1]->backgroundColor);
    // Colours pass through six decimals, so they are compared by their 8-bit channels: 10 of 255
    // is written as 0.039216 and comes back as 10.
    EXPECT_EQ(back.cellList[0][1]->backgroundColor->rgb(), QColor(10, 20, 30).rgb());
    // Characters a document may not hold are left out; tabs, line feeds and returns stay.
    EXPECT_EQ(back.cellList[0][2]->string, QStringLiteral("bell nul tab\t line\nreturn\r end"));
    EXPECT_EQ(back.cellList[1][0]->string, "äöü €");
    EXPECT_EQ(back.cellList[1][1]->string, "two\nlines");
    EXPECT_EQ(back.cellList[1][2]->string, " spaced ");
    EXPECT_EQ(back.isAlternating, "1");
    EXPECT_EQ(back.alternatingColor.rgb(), QColor(51, 102, 204).rgb());
}

TEST(TableCellList, Reading)
{
    struct Case {
        const char* what;
        QString text;
        QString alternating;
        QRgb colour;
        // Rows are expected even where `error` is true: those read in full before the fault are
        // kept.
        std::vector<std::vector<QString>> cells;
        bool error;
    };
    const QString head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    const QRgb grey = QColor::fromRgbF(0.5, 0.5, 0.5, 1).rgb();
    // Missing colour components read as 0 and a missing alpha as 1, so "1,0.5" becomes (1, 0.5, 0,
    // 1); a component that is no number counts as 0. A row is kept once it is closed, so a fault
    // in the third row leaves two. The dropped elements carry values unlike the defaults (size 30,
    // red, alignment 0), so the checks on the defaults below would notice if one were taken over.
    const Case cases[] = {
        {"without flag and colour", head + "<celllist version=\"2.0\"><row><column><string>a</string></column></row></celllist>",
         "0", grey, {{"a"}}, false},
        {"version 1.0", head + "<celllist version=\"1.0\"><isAlternating>1\t</isAlternating><row><column><string>b</string></column></row></celllist>",
         "1", grey, {{"b"}}, false},
        {"0 and a tab", "<celllist><isAlternating>0\t</isAlternating></celllist>", "0", grey, {}, false},
        {"column without string", "<celllist><row><column></column><column><string>c</string></column></row></celllist>",
         "0", grey, {{"", "c"}}, false},
        {"dropped elements", "<celllist><row><column><string>d</string><fontName>Courier</fontName><fontSize>30</fontSize>"
                             "<textColor>1,0,0,1</textColor><textAlignment>0</textAlignment><unknown/></column></row></celllist>",
         "0", grey, {{"d"}}, false},
        {"short colour", "<celllist><alternatingColor>1,0.5</alternatingColor></celllist>", "0",
         QColor::fromRgbF(1, 0.5, 0, 1).rgb(), {}, false},
        {"a colour that is no number", "<celllist><alternatingColor>x,1,y,1</alternatingColor></celllist>", "0",
         QColor::fromRgbF(0, 1, 0, 1).rgb(), {}, false},
        {"a break inside the third row",
         "<celllist><row><column><string>1</string></column></row><row><column><string>2</string></column></row>"
         "<row><column><string>3</strin></column></row></celllist>",
         "0", grey, {{"1"}, {"2"}}, true},
        {"not XML", "no table here", "0", grey, {}, true},
        {"an entity the document does not declare", "<celllist><row><column><string>&secret;</string></column></row></celllist>",
         "0", grey, {}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto parsed = read(k.text);
        EXPECT_EQ(parsed.isAlternating, k.alternating);
        EXPECT_EQ(parsed.alternatingColor.rgb(), k.colour);
        EXPECT_EQ(bool(parsed.error), k.error);
        // Sizes are asserted before the loops index both lists, since a shorter list would be read
        // past its end.
        ASSERT_EQ(parsed.cellList.size(), k.cells.size());
        for (size_t r = 0; r < k.cells.size(); ++r) {
            ASSERT_EQ(parsed.cellList[r].size(), k.cells[r].size());
            for (size_t c = 0; c < k.cells[r].size(); ++c) {
                const auto& got = *parsed.cellList[r][c];
                EXPECT_EQ(got.string, k.cells[r][c]);
                // What the list does not carry keeps the defaults.
                EXPECT_EQ(got.font.pointSizeF(), 10);
                EXPECT_EQ(got.textColor, QColor::fromRgbF(0, 0, 0, 1));
                EXPECT_EQ(got.textAlignment, 2);
            }
        }
    }
}

TEST(TableCellList, NumbersIgnoreTheUsersLocale)
{
    // With a decimal comma 0.8 would turn into "0,8" and could not be told from two components, as
    // the comma also separates them. When the locale is not active the test is skipped rather than
    // passed.
    orlo::test::CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << comma.why();
    const QString text = written({{cell("x", QColor(51, 153, 255))}}, false, QColor(204, 102, 0));
    const auto back = read(text);
    // Writing and reading have both run under the comma locale by now, so it can go before the
    // results are compared.
    comma.restore();
    EXPECT_TRUE(text.contains("<alternatingColor>0.800000,0.400000,0.000000,1.000000\t"));
    EXPECT_TRUE(text.contains("<backgroundColor>0.200000,0.600000,1.000000,1.000000</backgroundColor>"));
    EXPECT_EQ(back.alternatingColor.rgb(), QColor(204, 102, 0).rgb());
    ASSERT_EQ(back.cellList.size(), 1u);
    EXPECT_EQ(back.cellList[0][0]->backgroundColor->rgb(), QColor(51, 153, 255).rgb());
}

TEST(TableCellList, ASavedTableAsOtherReadersSeeIt)
{
    auto document = annotest::documentWithPage();
    auto table = tabletest::makeTable(document, QRectF(100, 500, 200, 100), 4, 4, true);
    table->setCellString("Price < 5 & more", 1, 2);
    table->getCellDataWithRow(0, 0)->backgroundColor = QColor(Qt::yellow);
    // The background was set straight on the cell data, so the cells are written into the contents
    // before the file is saved.
    table->writeFormDataToContents();
    orlo::test::FixtureFolder folder;
    const auto saved = folder.file("table.pdf");
    ASSERT_TRUE(document->writeToURL(QString::fromStdString(saved.string())));
    // qpdf exits with 0 only when it finds neither errors nor warnings.
    EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", saved.string()}).exitCode, 0);
    const auto json = QJsonDocument::fromJson(
        QByteArray::fromStdString(orlo::test::runTool({"qpdf", "--json=2", saved.string()}).output));
    // In version 2 of qpdf's JSON the "qpdf" array holds a header first and then the map of
    // objects.
    const QJsonObject objects = json.object().value("qpdf").toArray().at(1).toObject();
    QJsonObject ink;
    for (const auto& object : objects)
        if (object.toObject().value("value").toObject().value("/Subtype").toString() == "/Ink")
            ink = object.toObject().value("value").toObject();
    ASSERT_FALSE(ink.isEmpty());
    // Ten straight strokes: five horizontal, five vertical, in page space.
    const QJsonArray list = ink.value("/InkList").toArray();
    ASSERT_EQ(list.size(), 10);
    int horizontal = 0, vertical = 0;
    for (const auto& stroke : list) {
        const QJsonArray p = stroke.toArray();
        ASSERT_EQ(p.size(), 4);
        // A stroke is x, y, x, y. Equal y at both ends makes it horizontal, equal x vertical; one
        // without length would raise both counters and so spoil the two fives.
        if (std::abs(p[1].toDouble() - p[3].toDouble()) < 0.01)
            ++horizontal;
        if (std::abs(p[0].toDouble() - p[2].toDouble()) < 0.01)
            ++vertical;
        for (int i = 0; i < 4; i += 2) {
            EXPECT_GE(p[i].toDouble(), 99.9);
            EXPECT_LE(p[i].toDouble(), 300.1);
            EXPECT_GE(p[i + 1].toDouble(), 499.9);
            EXPECT_LE(p[i + 1].toDouble(), 600.1);
        }
    }
    EXPECT_EQ(horizontal, 5);
    EXPECT_EQ(vertical, 5);
    // The contents are the cell list, which reads back.
    QString contents = ink.value("/Contents").toString();
    // qpdf puts "u:" in front of strings it gives as Unicode text; the mark is not part of the
    // contents.
    if (contents.startsWith("u:"))
        contents = contents.mid(2);
    const auto parsed = read(contents);
    EXPECT_FALSE(parsed.error);
    ASSERT_EQ(parsed.cellList.size(), 4u);
    EXPECT_EQ(parsed.cellList[1][2]->string, "Price < 5 & more");
    EXPECT_TRUE(parsed.cellList[0][0]->backgroundColor);

    // Opened again, it is an ink annotation whose contents still carry the cells; a table
    // rebuilt from it gets them back.
    auto reopened = TPDFDocument::createWithURL(QString::fromStdString(saved.string()));
    ASSERT_EQ(reopened->pageCount(), 1u);
    const auto annotations = reopened->pageAtIndex(0)->annotations().value();
    ASSERT_EQ(annotations.size(), 1u);
    auto inkAgain = std::dynamic_pointer_cast<TPDFInkAnnotation>(annotations[0]);
    ASSERT_TRUE(inkAgain);
    // The rebuilt table gets its bounds, strokes and cells from the ink annotation alone, not from
    // the first `table`.
    auto rebuilt = ZQTableAnnotation::initWithZQNoteBounds(inkAgain->bounds(), reopened);
    for (const auto& path : inkAgain->bezierPaths())
        rebuilt->addBezierPath(path);
    EXPECT_FALSE(rebuilt->createFormWithList(inkAgain->contents(), inkAgain->bezierPaths()));
    EXPECT_EQ(rebuilt->rowNumber(), 4);
    EXPECT_EQ(rebuilt->columnNumber(), 4);
    EXPECT_EQ(rebuilt->getCellStringWithRow(1, 2), "Price < 5 & more");
}
