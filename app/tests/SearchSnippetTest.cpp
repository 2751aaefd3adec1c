#include "AppearanceTestSupport.h"
#include "SearchTestSupport.h"

#include "annotations/TPDFMarkupAnnotation.h"
#include "page/TPDFPage.h"
#include "search/ZQNSearchHanddler.h"
#include "search/ZQOCToolClass.h"
#include "search/ZQSearchResultList.h"
#include "support/PopplerWords.h"

using namespace searchtest;
using Ranges = QList<ZQSearchSnippet::Range>;

namespace {

// 200 characters: "c000c001...", so each cut is easy to read back.
QString numberedText()
{
    QString text;
    for (int i = 0; text.size() < 200; ++i)
        text += QStringLiteral("c%1").arg(i, 3, 10, QLatin1Char('0'));
    return text.left(200);
}

QString collapsed(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\f'), QLatin1Char(' ')).simplified();
}

}  // namespace

TEST(SearchSnippetTest, CutsAroundTheHitAndMarksTheKey)
{
    const QString page = numberedText();
    struct Case {
        const char* what;
        QString text;
        uint64_t location;
        QString key;
        QString snippet;
        Ranges bold;
    };
    const Case cases[] = {
        {"page start", page, 0, QStringLiteral("c000"), QStringLiteral("...") + page.mid(0, 50), {{3, 4}}},
        {"within the first 11", page, 5, QString(), QStringLiteral("...") + page.mid(0, 55), {}},
        {"mid-page", page, 100, QString(), QStringLiteral("...") + page.mid(90, 60), {}},
        {"page end", page, 180, QStringLiteral("c049"), QStringLiteral("...") + page.mid(170, 30), {{29, 4}}},
        {"line breaks", QStringLiteral("ab\r\ncd\ref\ngh\u2028ij\u2029kl"), 0, QString(),
         QStringLiteral("...ab  cd ef gh ij kl"), {}},
        {"any case, left to right", QStringLiteral("word WORD Word"), 0, QStringLiteral("wOrd"),
         QStringLiteral("...word WORD Word"), {{3, 4}, {8, 4}, {13, 4}}},
        {"after each match", QStringLiteral("aaaaa"), 0, QStringLiteral("aa"), QStringLiteral("...aaaaa"),
         {{3, 2}, {5, 2}}},
    };
    for (const auto& c : cases) {
        const ZQSearchSnippet snippet = ZQOCToolClass::searchResultSnippet(c.text, c.location, c.key);
        EXPECT_EQ(snippet.text, c.snippet) << c.what;
        EXPECT_EQ(snippet.boldRanges, c.bold) << c.what;
    }
    // Nothing to cut: past the end, or an empty page.
    EXPECT_TRUE(ZQOCToolClass::searchResultSnippet(page, 300, QString()).isEmpty());
    EXPECT_TRUE(ZQOCToolClass::searchResultSnippet(QString(), 0, QString()).isEmpty());
    EXPECT_TRUE(ZQOCToolClass::searchResultSnippet(TPDFSelection(), QStringLiteral("x")).isEmpty());
}

// The snippets of real hits are pieces of the text another reader finds on the page, and the
// text the search handed out gives the same snippet as reading the page again.
TEST(SearchSnippetTest, SnippetsOfHitsAgreeWithPoppler)
{
    SearchedFile file({textPage({"Quarterly report of the north region", "figures for the REPORT follow",
                                 "closing words report"})});
    const auto sections = file.run(QStringLiteral("report"));
    ASSERT_EQ(hitCount(sections), 3);
    const std::string pdf = (file.folder.path() / "doc.pdf").string();
    const auto poppler = orlo::test::runTool({"pdftotext", pdf, "-"});
    const QString other = collapsed(QString::fromStdString(poppler.output));
    for (const auto& hit : sections[0]->items) {
        const ZQSearchSnippet& snippet = hit->attributedString();
        ASSERT_TRUE(snippet.text.startsWith(QStringLiteral("...")));
        EXPECT_TRUE(other.contains(collapsed(snippet.text.mid(3)))) << snippet.text.toStdString();
        ASSERT_FALSE(snippet.boldRanges.isEmpty());
        for (const auto& range : snippet.boldRanges)
            EXPECT_EQ(snippet.text.mid(range.location, range.length).toLower(), QStringLiteral("report"));
        const ZQSearchSnippet again = ZQOCToolClass::searchResultSnippet(*hit->selection, QStringLiteral("report"));
        EXPECT_EQ(again.text, snippet.text);
        EXPECT_EQ(again.boldRanges, snippet.boldRanges);
    }
}

TEST(SearchSnippetTest, MarkupTextReadsTheBoxOfEachQuadrilateral)
{
    SearchedFile file({textPage({"Hello World", "second line"})});
    const auto words = orlo::test::popplerWords(file.folder.path() / "doc.pdf");
    ASSERT_GE(words.size(), 4u);
    const double height = 300;
    // Upper left, upper right, lower left, lower right of a word, in page space.
    auto quad = [&](const orlo::test::PopplerWord& w) {
        return QList<QPointF>{{w.xMin, height - w.yMin}, {w.xMax, height - w.yMin},
                              {w.xMin, height - w.yMax}, {w.xMax, height - w.yMax}};
    };
    auto markupWith = [&](const QList<QPointF>& points) {
        auto markup = std::make_shared<TPDFMarkupAnnotation>();
        markup->initWithDocument(file.document, TPDFMarkupTypeHighlight);
        markup->setQuadrilateralPoints(points);
        file.document->pageAtIndex(0)->addAnnotation(markup);
        return markup;
    };
    const QList<QPointF> hello = quad(words[0]);
    // The same quadrilateral with its corners in the other common order (lower edge first).
    const QList<QPointF> helloLowerFirst = {hello[2], hello[3], hello[0], hello[1]};
    const QList<QPointF> twoLines = quad(words[0]) + quad(words[2]);
    struct Case {
        const char* what;
        QList<QPointF> points;
        QString text;
    };
    const Case cases[] = {
        {"upper edge first", hello, QStringLiteral("Hello")},
        {"lower edge first", helloLowerFirst, QStringLiteral("Hello")},
        {"two lines", twoLines, QStringLiteral("Hello\nsecond")},
        {"six points", hello + QList<QPointF>{hello[0], hello[1]}, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZQOCToolClass::markupAnnotationText(*markupWith(c.points)).trimmed(), c.text) << c.what;

    // Not on a page, or not a markup: nothing.
    auto loose = std::make_shared<TPDFMarkupAnnotation>();
    loose->initWithDocument(file.document, TPDFMarkupTypeHighlight);
    loose->setQuadrilateralPoints(hello);
    EXPECT_EQ(ZQOCToolClass::markupAnnotationText(*loose), QString());
}

TEST(SearchSnippetTest, FiltersKeepInputOrder)
{
    SearchedFile file({textPage({"x"})});
    auto make = [&](int64_t kind, QColor color) {
        auto markup = std::make_shared<TPDFMarkupAnnotation>();
        markup->initWithDocument(file.document, kind);
        markup->setColor(color);
        return std::static_pointer_cast<TPDFAnnotation>(markup);
    };
    const std::vector<std::shared_ptr<TPDFAnnotation>> all = {make(TPDFMarkupTypeHighlight, Qt::red),
                                                              make(TPDFMarkupTypeUnderline, Qt::blue),
                                                              make(TPDFMarkupTypeHighlight, Qt::blue)};
    using List = std::vector<std::shared_ptr<TPDFAnnotation>>;
    EXPECT_EQ(ZQOCToolClass::filterByColor(all, {QColor(Qt::blue)}), (List{all[1], all[2]}));
    EXPECT_EQ(ZQOCToolClass::filterByType(all, {all[0]->type()}), (List{all[0], all[2]}));
    EXPECT_TRUE(ZQOCToolClass::filterByType(all, {}).empty());
    EXPECT_TRUE(ZQOCToolClass::arrayContainsObject(&all, all[1]));
    // Equal is not the same.
    auto other = std::make_shared<int>(1), same = std::make_shared<int>(1);
    std::vector<std::shared_ptr<int>> ints = {other};
    EXPECT_FALSE(ZQOCToolClass::arrayContainsObject(&ints, same));
    EXPECT_FALSE(ZQOCToolClass::arrayContainsObject<int>(nullptr, other));
}

// A snippet's lines break after a space, so no word is cut; a word longer than the line is cut
// where the line is full.
TEST(SearchSnippetTest, SnippetLinesBreakBetweenWords)
{
    ZQSearchResultModel model;
    ZQSearchResultDelegate delegate(model, nullptr);
    const struct {
        const char* name;
        QString text;
        bool betweenWords;
    } cases[] = {
        {"words", "...ght. The quick brown fox jumps over the lazy dog near the river bank and the evening train", true},
        {"one long word", QString(120, QLatin1Char('x')), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZQSearchMode hit;
        hit.setAttributedString({c.text, {{12, 5}}});
        for (const qreal width : {130.0, 160.0, 190.0, 220.0}) {
            const std::vector<int> starts = delegate.lineStarts(hit, width);
            ASSERT_GT(starts.size(), 2u) << width;
            EXPECT_EQ(starts.front(), 0);
            for (size_t i = 1; i < starts.size(); ++i) {
                EXPECT_GT(starts[i], starts[i - 1]);
                if (c.betweenWords) {
                    EXPECT_EQ(c.text.at(starts[i] - 1), QLatin1Char(' ')) << width << ": " << starts[i];
                }
            }
        }
    }
}

namespace {

// A hit of its own block, as the engine makes them: the block frees with its last row.
std::shared_ptr<ZQSearchMode> hitWithText(const QString& text)
{
    auto block = std::make_shared<std::vector<ZQSearchMode>>(1);
    block->front().setAttributedString({text, {{3, 3}}});
    return {block, &block->front()};
}

// The row as a delegate draws it at the panel width, and its height.
std::pair<QImage, int> drawnRow(ZQSearchResultModel& model, ZQSearchResultDelegate& delegate, const ZQSearchRow& row,
                                int panelWidth)
{
    model.setRows({row});
    delegate.panelWidth = [panelWidth] { return panelWidth; };
    const int height = delegate.rowHeight(model.rows().front());
    QImage image(panelWidth, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, panelWidth, height);
    delegate.paint(&painter, option, model.index(0));
    return {image, height};
}

std::pair<QImage, int> drawnRow(ZQSearchResultModel& model, ZQSearchResultDelegate& delegate,
                                const std::shared_ptr<ZQSearchMode>& hit, int panelWidth)
{
    static const auto section = std::make_shared<ZQBotaSearchSectionModel>();
    section->isExpand = true;
    return drawnRow(model, delegate, {section, hit}, panelWidth);
}

}  // namespace

namespace {

const QString kShortSnippet = QStringLiteral("...the mill");
const QString kLongSnippet = QStringLiteral("...sheet 10: the river runs past the mill  Row 11 on sheet 10: the weir");

// The row as the delegate draws it now equals the row a delegate that never drew it draws.
void expectDrawnAsFresh(ZQSearchResultModel& model, ZQSearchResultDelegate& delegate, const auto& hit, int width)
{
    ZQSearchResultModel freshModel;
    ZQSearchResultDelegate fresh(freshModel, nullptr);
    const auto expected = drawnRow(freshModel, fresh, hit, width);
    const auto drawn = drawnRow(model, delegate, hit, width);
    EXPECT_EQ(drawn.second, expected.second);
    EXPECT_TRUE(drawn.first == expected.first);
    QImage blank(drawn.first.size(), drawn.first.format());
    blank.fill(Qt::white);
    EXPECT_FALSE(drawn.first == blank) << "the row drew no text";
}

}  // namespace

// What the list keeps of a row it drew is its hit's at that width: a narrower panel, or a header
// whose group collapsed or grew, draws and measures as a list that never drew the row.
TEST(SearchSnippetTest, KeptRowsFollowTheirHitAndWidth)
{
    // The app's colours: the text is drawn in them.
    appearancetest::showAppearance(false);
    ZQSearchResultModel model;
    ZQSearchResultDelegate delegate(model, nullptr);
    {
        SCOPED_TRACE("a narrower panel");
        const auto hit = hitWithText(kLongSnippet);
        drawnRow(model, delegate, hit, 320);
        expectDrawnAsFresh(model, delegate, hit, 200);
        expectDrawnAsFresh(model, delegate, hit, 320);
    }
    {
        SCOPED_TRACE("a header whose group collapsed, then grew");
        auto section = std::make_shared<ZQBotaSearchSectionModel>();
        section->pageIndex = 4;
        section->isExpand = true;
        section->items = {hitWithText(kShortSnippet)};
        const ZQSearchRow header{section, nullptr};
        drawnRow(model, delegate, header, 280);
        section->isExpand = false;
        expectDrawnAsFresh(model, delegate, header, 280);
        section->items.push_back(hitWithText(kLongSnippet));
        expectDrawnAsFresh(model, delegate, header, 280);
    }
}

// A new hit at the address of one since freed is not taken for the freed one. Whether the
// allocator hands the block out again is up to it: without that the case cannot be made.
TEST(SearchSnippetTest, ANewHitAtAFreedHitsAddressDrawsAsItself)
{
    appearancetest::showAppearance(false);
    ZQSearchResultModel model;
    ZQSearchResultDelegate delegate(model, nullptr);
    auto first = hitWithText(kShortSnippet);
    const ZQSearchMode* address = first.get();
    drawnRow(model, delegate, first, 280);
    first.reset();
    model.setRows({});
    // The allocator hands a freed block of the same size out again soon.
    std::vector<std::shared_ptr<ZQSearchMode>> tries;
    std::shared_ptr<ZQSearchMode> second;
    for (int i = 0; i < 64 && !second; ++i) {
        tries.push_back(hitWithText(kLongSnippet));
        if (tries.back().get() == address)
            second = tries.back();
    }
    if (!second)
        GTEST_SKIP() << "no block came back at the freed address";
    expectDrawnAsFresh(model, delegate, second, 280);
}
