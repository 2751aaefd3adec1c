// librtf piece by piece, the RTF writer over page models built here, every file parsed by a
// small RTF reader below, unrtf's text, and a LibreOffice conversion to PDF read by pdftotext;
// a TeX-made multi-page document converted to RTF and laid out again by LibreOffice.

#include "writers/WriterFixtures.h"

#include "support/ManualTex.h"
#include "support/NumberText.h"

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

#include "conversion/nimbra_conversion.h"
#include "conversion/utils/number_text.h"
#include "conversion/writers/rtf/librtf.h"
#include "conversion/writers/rtf/nimrtf.h"
#include "conversion/writers/rtf/rtf.h"

using namespace nimbra::base;

namespace orlo::test {
namespace {

// A small RTF reader: braces must balance and close the document last; the text outside
// destinations is gathered with \par as a line feed and \uN? as its UTF-16 unit.
struct RtfRead {
    bool balanced = false;
    std::u16string text;
    std::string utf8() const
    {
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            char32_t c = text[i];
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
                c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
            if (c < 0x80) out += char(c);
            else if (c < 0x800) out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
            else if (c < 0x10000) out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
            else out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
        }
        return out;
    }
};

RtfRead readRtf(const std::string& rtf)
{
    RtfRead read;
    int depth = 0;
    std::vector<bool> skipping{false};
    bool ended = false;
    for (size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (ended)
            return read;  // bytes after the document's end
        if (c == '{') {
            ++depth;
            skipping.push_back(skipping.back());
        } else if (c == '}') {
            if (--depth < 0)
                return read;
            skipping.pop_back();
            ended = depth == 0;
        } else if (c == '\\') {
            const char n = rtf[i + 1];
            if (n == '\\' || n == '{' || n == '}') {
                if (!skipping.back()) read.text += char16_t(n);
                ++i;
            } else if (n == '*') {
                skipping.back() = true;
                ++i;
            } else {
                size_t k = i + 1;
                while (k < rtf.size() && std::isalpha((unsigned char)rtf[k])) ++k;
                const std::string word = rtf.substr(i + 1, k - i - 1);
                size_t d = k;
                if (d < rtf.size() && (rtf[d] == '-' || std::isdigit((unsigned char)rtf[d]))) ++d;
                while (d < rtf.size() && std::isdigit((unsigned char)rtf[d])) ++d;
                const std::string number = rtf.substr(k, d - k);
                if (d < rtf.size() && rtf[d] == ' ') ++d;
                if (word == "fonttbl" || word == "colortbl" || word == "info" || word == "pict" || word == "sn")
                    skipping.back() = true;
                if (!skipping.back()) {
                    if (word == "u") {
                        read.text += char16_t(std::stol(number));
                        if (d < rtf.size() && rtf[d] == '?') ++d;
                    } else if (word == "par" || word == "cell") {
                        read.text += u'\n';
                    }
                }
                i = d - 1;
            }
        } else if (c != '\n' && c != '\r' && !skipping.back()) {
            read.text += char16_t((unsigned char)c);
        }
    }
    read.balanced = ended;
    return read;
}

std::string slurp(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// unrtf's text of `rtf`; it runs in the fixture folder, where it leaves the pictures it meets.
ToolResult unrtfText(const FixtureFolder& folder, const std::filesystem::path& rtf)
{
    return runTool({"env", "-C", folder.path().string(), "unrtf", "--text", rtf.string()});
}

// The tables of pandoc's HTML of an RTF document: pandoc reads each cell as a table of its own,
// so only the outermost tables count.
size_t outerTables(const std::string& html)
{
    size_t tables = 0;
    int depth = 0;
    for (size_t at = html.find("table"); at != std::string::npos; at = html.find("table", at + 1)) {
        if (at >= 1 && html[at - 1] == '<' && depth++ == 0)
            ++tables;
        else if (at >= 2 && html.compare(at - 2, 2, "</") == 0)
            --depth;
    }
    return tables;
}

// One side (xMin, yMin ...) of `word`'s box in pdftotext's -bbox output, or -1 without the word.
double wordSide(const std::string& boxes, const std::string& word, const std::string& side)
{
    const size_t at = boxes.find(">" + word + "</word>");
    if (at == std::string::npos)
        return -1;
    const size_t value = boxes.rfind(side + "=\"", at);
    return value == std::string::npos ? -1 : orlo::test::readDecimal(boxes.c_str() + value + side.size() + 2);
}

class LibRtfTest : public WriterTest {
protected:
    // Runs `body` on an open document and answers the file's bytes after the header.
    template <typename F>
    std::string written(F body, const char* fonts = nullptr, const char* colors = nullptr)
    {
        const auto file = folder.file("piece.rtf");
        {
            librtf::Document state;
            EXPECT_EQ(librtf::open(file.string().c_str(), fonts, colors, nullptr), RTF_STATUS_OK);
            body();
            EXPECT_EQ(librtf::close(), RTF_STATUS_OK);
        }
        std::string all = slurp(file);
        const size_t end = all.find("{\\info{\\author none}{\\company none}}");
        header = all.substr(0, end);
        std::string rest = all.substr(end + 36);
        EXPECT_EQ(rest.substr(rest.size() - 6), "\n\\par}");
        return rest.substr(0, rest.size() - 6);
    }
    std::string header;
};

TEST_F(LibRtfTest, HeaderTablesFollowTheLists)
{
    written([] {});
    EXPECT_EQ(header.rfind("{\\rtf1\\ansi\\ansicpg65001\\deff0{\\fonttbl{\\f0\\froman\\fcharset0\\cpg1252 Times", 0), 0u);
    EXPECT_NE(header.find("{\\f6\\fbidi\\fcharset0\\cpg1252 Miriam}}"), std::string::npos);
    written([] {}, "Times New Roman;Arial;", "0;0;0;255;0;0;192;192;192;255;255;255");
    EXPECT_EQ(header, "{\\rtf1\\ansi\\ansicpg65001\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0\\cpg1252 Times New Roman}"
                      "{\\f1\\fnil\\fcharset0\\cpg1252 Arial}}{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;"
                      "\\red192\\green192\\blue192;\\red255\\green255\\blue255;}{\\*\\generator librtf v1.2;}\\uc1\n");
    written([] {}, ";;", "1;2");
    EXPECT_EQ(header, "{\\rtf1\\ansi\\ansicpg65001\\deff0{\\colortbl\\red1\\green2}{\\*\\generator librtf v1.2;}\\uc1\n");
}

TEST_F(LibRtfTest, ParagraphsSectionsAndBoxes)
{
    const std::string defaults = "\n\\par\\pard\\plain\\hyphpar\\overflow\\cwrap\n\\ql\\fi0\\li0\\ri0\\sb0\\sa0\\sl0"
                                 "\\animtext0\\expndtw0\\kerning0\\charscalex100\\f0\\fs24\\cf0\\b0\\caps0\\striked0"
                                 "\\i0\\outl0\\shad0\\scaps0\\strike0\\ulnone Hi";
    EXPECT_EQ(written([] { EXPECT_EQ(librtf::start_paragraph("Hi", true, false, {}), RTF_STATUS_OK); }), defaults);
    EXPECT_EQ(written([] {
                  librtf::get_paragraphformat()->tab_only = true;
                  librtf::start_paragraph("x", false, false, {});
                  EXPECT_EQ(librtf::start_paragraph(nullptr, false, false, {}), RTF_STATUS_INVALID);
              }),
              "\\tab x");
    EXPECT_EQ(written([] { librtf::start_section(); }),
              " \n\\sect\\sectd\\sbknone\\pgwsxn12240\\pghsxn15840\\marglsxn1800\\margrsxn1800\\margtsxn1440"
              "\\margbsxn1440\\guttersxn0\\headery720\\footery720");
    // A box is a tenth taller than its text, however far down the page it stands; its text's
    // group opens with one \\shptxt (after two, LibreOffice read the rest of the document into it).
    struct Case {
        float top, bottom;
        std::string word;
    } boxes[] = {{0, 20, "\\shpbottom440\\"}, {650, 700, "\\shpbottom14100\\"}};
    for (const Case& c : boxes) {
        const std::string box = written([&] { librtf::start_paragraph("t", true, true, Rect{1, c.top, 3, c.bottom}); });
        EXPECT_NE(box.find(c.word), std::string::npos) << box;
        EXPECT_EQ(box.substr(box.size() - 4), "}}}\n");
        EXPECT_NE(box.find("{\\shptxt\n\\pard"), std::string::npos) << box;
    }
    // A paragraph far longer than any fixed buffer keeps all of its text.
    const std::string long_text(10000, 'w');
    EXPECT_NE(written([&] { librtf::start_paragraph((long_text + "END").c_str(), true, false, {}); }).find("wEND"),
              std::string::npos);
}

TEST(LibRtfNamesTest, NamesEscapingAndUnits)
{
    EXPECT_EQ(librtf::get_bordername(0), "\\brdrs");
    EXPECT_EQ(librtf::get_bordername(17), "\\brdrengrave");
    EXPECT_EQ(librtf::get_bordername(18), "");
    EXPECT_EQ(librtf::get_bordername(-1), "");
    EXPECT_EQ(librtf::get_shadingname(1, true), "\\clbghoriz");
    EXPECT_EQ(librtf::get_shadingname(12, false), "\\bgdkdcross");
    EXPECT_EQ(librtf::get_shadingname(0, false), "");
    EXPECT_EQ(librtf::get_shadingname(13, true), "");
    EXPECT_EQ(librtf::escape_rtf("a{b}\\c\nd\xC3\xA9"), "a\\{b\\}\\\\c\\par d\xC3\xA9");
    EXPECT_EQ(librtf::Pt2Twip(12.34), 246);
    EXPECT_EQ(librtf::Pt2Twip(-0.06), -1);
    EXPECT_EQ(librtf::bin_to_hex({0x00, 0xAB, 0x0F}), "00AB0F");
    EXPECT_EQ(librtf::bin_to_hex({}), "");
    EXPECT_EQ(librtf::load_image("x.png", 1, 1), RTF_STATUS_INVALID);
}

TEST(LibRtfNamesTest, UnicodeNeverThrows)
{
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9", "\\u233?"},
        {"\xE4\xB8\xAD", "\\u20013?"},
        {"\xF0\x9F\x98\x80", "\\u55357?\\u56832?"},
        {"a\xED\xA0\x80z", "a\\u65533?\\u65533?\\u65533?z"},  // a lone surrogate, as CESU-8 writes it
        {"\xFF", "\\u65533?"},
        {"\xC3", "\\u65533?"},
        {"\xC0\xAF", "\\u65533?\\u65533?"},  // overlong
    };
    for (const Case& c : cases)
        EXPECT_EQ(to_rtf_unicode(c.in), c.out) << c.in;
}

TEST_F(LibRtfTest, TablesRowsCellsAndPictures)
{
    const std::string table = written([] {
        EXPECT_EQ(librtf::write_rtf_table({100, 50}, {20, 30}, {{"a", "b"}, {"c"}}), RTF_STATUS_OK);
    });
    // Each row defines its cells, then gives their texts, each starting a paragraph of its own.
    EXPECT_EQ(table, "\n\\trowd\\trgaph115\\trql\\trleft0\\trrh400\\trpaddb0\\trpaddfb3\\trpaddl0\\trpaddfl3\\trpaddr0"
                     "\\trpaddfr3\\trpaddt0\\trpaddft3\n\\tcelld\\clvertalc\\cltxlrtb\\cellx2000"
                     "\n\\tcelld\\clvertalc\\cltxlrtb\\cellx3000\n\\pard\\intbl a\n\\cell \n\\pard\\intbl b\n\\cell "
                     "\n\\row\\pard"
                     "\n\\trowd\\trgaph115\\trql\\trleft0\\trrh600\\trpaddb0\\trpaddfb3\\trpaddl0\\trpaddfl3\\trpaddr0"
                     "\\trpaddfr3\\trpaddt0\\trpaddft3\n\\tcelld\\clvertalc\\cltxlrtb\\cellx2000\n\\pard\\intbl c\n\\cell "
                     "\n\\row\\pard");
    const std::string wide = written([] { librtf::write_rtf_table({100}, {10}, {{"x{", "\xC3\xA9", "z"}}); });
    for (const char* word : {"\\cellx2000\n", "\\cellx4000\n", "\\cellx6000\n", "\\intbl x\\{", "\\intbl \\u233?"})
        EXPECT_NE(wide.find(word), std::string::npos) << word;
    // A cell over two columns ends at the second's edge; one over two rows is merged down, its
    // text in its own face and size.
    const std::string merged = written([] {
        using Cell = RTF_TABLE_CELL;
        EXPECT_EQ(librtf::write_rtf_table({100, 50, 50}, {10},
                                          {{Cell{"T1", 1, Cell::kFirst, 40, true, false, -1, 2}, Cell{"both", 2}},
                                           {Cell{"", 1, Cell::kBelow}, Cell{"x"}, Cell{"y"}}}),
                  RTF_STATUS_OK);
    });
    for (const char* word : {"\\clvmgf\\clvertalc\\cltxlrtb\\cellx2000\n\\tcelld\\clvertalc\\cltxlrtb\\cellx4000\n",
                             "\\pard\\intbl\\plain\\f2\\fs40\\b T1\n\\cell \n\\pard\\intbl both\n",
                             "\\clvmrg\\clvertalc\\cltxlrtb\\cellx2000\n\\tcelld\\clvertalc\\cltxlrtb\\cellx3000\n"
                             "\\tcelld\\clvertalc\\cltxlrtb\\cellx4000\n\\pard\\intbl \n\\cell "})
        EXPECT_NE(merged.find(word), std::string::npos) << word << "\n" << merged;
    const std::string bordered = written([] {
        RTF_TABLECELL_FORMAT* cell = librtf::get_tablecellformat();
        for (RTF_BORDER* b : {&cell->border_left, &cell->border_right, &cell->border_top, &cell->border_bottom})
            b->enabled = true;
        cell->shading.enabled = true;
        cell->shading.background = 3;
        librtf::start_tablecell(100);
    });
    EXPECT_EQ(bordered, "\n\\tcelld\\clvertalc\\cltxlrtb\\clbrdrb\\brdrs\\brdrw5\\brsp0\\brdrcf0\\clbrdrl\\brdrs\\brdrw5"
                        "\\brsp0\\brdrcf0\\clbrdrr\\brdrs\\brdrw5\\brsp0\\brdrcf0\\clbrdrt\\brdrs\\brdrw5\\brsp0\\brdrcf0"
                        "\\clshdng0\\clcfpat0\\clcbpat3\\cellx100");
    EXPECT_EQ(written([] {
                  EXPECT_EQ(librtf::write_rtf_table({}, {1}, {{"a"}}), RTF_STATUS_INVALID);
                  EXPECT_EQ(librtf::write_rtf_table_box({1}, {1}, {}, Rect{}), RTF_STATUS_INVALID);
              }),
              "");
    const std::string row = written([] { librtf::write_positioned_paragraph(Rect{10, 20, 110, 0}, "t"); });
    EXPECT_EQ(row, "\\trowd\\trgaph0\\trleft200\\trbrdrt\\brdrw0\\brdrs\\brdrcf0\\trbrdrl\\brdrw0\\brdrs\\brdrcf0"
                   "\\trbrdrb\\brdrw0\\brdrs\\brdrcf0\\trbrdrr\\brdrw0\\brdrs\\brdrcf0\\clcbpat3\\cellx2200\\pard\\intbl"
                   "\\sa400\\cf0 t\\cell\\row\n");
    const std::string picture = written([] { librtf::load_image({0xAB}, 300, 200, 1, 2, 3, 4); });
    EXPECT_NE(picture.find("\\picw6000\\pich4000\\picwgoal62\\pichgoal41\nAB}}}}}\n"), std::string::npos) << picture;
}

// Paragraphs at their places, written as one-row tables, stay apart when one follows another:
// LibreOffice took the rows into one table at the last one's indent and pandoc into one table.
// A cell reaches the paragraph's right edge, measured from the margin as its row's left: taken
// as the width, it fell short by the indent and wrapped a long word.
TEST_F(LibRtfTest, PositionedParagraphsStayApartAtTheirPlaces)
{
    const std::string rtf = written([] {
        EXPECT_TRUE(librtf::write_positioned_paragraph(Rect{0, 0, 200, 0}, "AtMargin"));
        EXPECT_TRUE(librtf::write_positioned_paragraph(Rect{100, 0, 300, 0}, "Positionedparagraphsetinfromit"));
    });
    EXPECT_NE(rtf.find("\\row\n\n\\pard\\plain\\fs2\\~\\par\\plain\\trowd"), std::string::npos) << rtf;
    const std::filesystem::path file = folder.file("piece.rtf");
    if (std::filesystem::exists("/usr/bin/soffice")) {
        const ToolResult lo = runTool({"timeout", "120", "soffice", "-env:UserInstallation=file://" + folder.file("lo-profile").string(),
                                       "--headless", "--convert-to", "pdf", "--outdir", folder.path().string(), file.string()});
        ASSERT_EQ(lo.exitCode, 0) << lo.output;
        const std::string boxes = runTool({"pdftotext", "-bbox", folder.file("piece.pdf").string(), "-"}).output;
        const double margin = wordSide(boxes, "AtMargin", "xMin");
        ASSERT_GT(margin, 0) << boxes;
        EXPECT_NEAR(wordSide(boxes, "Positionedparagraphsetinfromit", "xMin"), margin + 100, 1) << boxes;
    }
    if (std::filesystem::exists("/usr/bin/pandoc")) {
        EXPECT_EQ(outerTables(runTool({"pandoc", "-f", "rtf", "-t", "html", file.string()}).output), 2u);
    }
}

TEST(LibRtfClosedTest, NothingIsWrittenWithoutAFile)
{
    librtf::Document state;
    EXPECT_EQ(librtf::close(), RTF_STATUS_OK);
    EXPECT_EQ(librtf::start_section(), RTF_STATUS_SECTION_WRITE);
    EXPECT_EQ(librtf::start_paragraph("x", false, false, {}), RTF_STATUS_PARAGRAPH_WRITE);
    EXPECT_EQ(librtf::start_tablerow(), RTF_STATUS_INVALID);
    EXPECT_EQ(librtf::write_rtf_table_box({1}, {1}, {{"a"}}, Rect{}), 0);
    EXPECT_FALSE(librtf::write_positioned_paragraph(Rect{}, "x"));
    EXPECT_EQ(librtf::load_image({}, 1, 1, 0, 0, 1, 1), RTF_STATUS_PICTURE_WRITE);
    EXPECT_EQ(librtf::open("/no/such/folder/x.rtf", nullptr, nullptr, nullptr), RTF_STATUS_CANNOT_OPEN);
}

// --- the writer ---

// A column of a band over `rect` holding `objects`.
Column band_column(Rect rect, std::vector<PageObject>&& objects)
{
    Column c;
    c.rect = rect;
    c.objects = std::move(objects);
    return c;
}

class RtfWriterTest : public WriterTest {
protected:
    std::string convert(std::vector<Page>&& pages)
    {
        const auto output = folder.file("doc.rtf");
        {
            Fed<nimbra::conversion::rtf::Rtf> writer(input, output);
            for (Page& page : pages)
                writer.add(std::move(page));
            EXPECT_EQ(writer.finish(), kSuccess);
        }
        if (const char* keep = std::getenv("ORLO_KEEP_RTF"))
            std::filesystem::copy_file(output, keep, std::filesystem::copy_options::overwrite_existing);
        return slurp(output);
    }
    void checkManual(const std::string& layout, bool page_by_page);
    std::string laidOutBoxes(std::vector<Page>&& pages);
};

std::vector<Page> samplePages()
{
    std::vector<Page> pages;
    std::vector<PageObject> objects;
    objects.push_back(textItem(kTitle, "Orlo Heading"));
    PageObject styled = textItem(kParagraph, "regular");
    TextObject* text = styled.get_text();
    text->alignment = kAlignCenter;
    text->lines.push_back(text->lines.front());
    text->lines.back().spans.front().text = " bold caf\xC3\xA9 {x}";
    text->lines.back().spans.front().style.bold = true;
    text->lines.back().spans.front().style.font_size = 10;
    objects.push_back(std::move(styled));
    objects.push_back(tableItem({{"Total|42", "B"}, {"C", "D"}}));
    objects.push_back(figureItem({300, 400, 400, 480}, 10, 8, 3, 200));
    objects.push_back(textItem(kParagraph, "lone \xED\xA0\x80 surrogate"));
    objects.push_back(listItem(kUnorderedList, {"item one", "item two"}, "Symbol"));
    Page first = pageOf(1, std::move(objects));
    first.headers.push_back(textItem(kParagraph, "HeaderText"));
    pages.push_back(std::move(first));
    std::vector<PageObject> more;
    more.push_back(textItem(kParagraph, "second page \xE4\xB8\xAD"));
    pages.push_back(pageOf(2, std::move(more), 300, 400));
    return pages;
}

TEST_F(RtfWriterTest, PagesBecomeSectionsOfFlowingParagraphs)
{
    const std::string rtf = convert(samplePages());
    const RtfRead read = readRtf(rtf);
    EXPECT_TRUE(read.balanced);
    const std::string text = read.utf8();
    for (const char* word : {"Orlo Heading", "regular bold caf\xC3\xA9 {x}", "Total\n42", "item one", "item two",
                             "second page \xE4\xB8\xAD", "lone \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD surrogate"})
        EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
    EXPECT_EQ(text.find("HeaderText"), std::string::npos);
    // Page 1 opens without \sect, page 2 with it and its own size.
    EXPECT_NE(rtf.find("\n\\sectd\\sbkpage\\pgwsxn12240\\pghsxn15840\\marglsxn720"), std::string::npos);
    EXPECT_NE(rtf.find("\n\\sect\\sectd\\sbkpage\\pgwsxn6000\\pghsxn8000"), std::string::npos);
    // The first run gives the face and size the paragraph starts in, 12 points (\fs24) and
    // plain, until the bold run of 10 points; centred; the lines as far apart as the larger set
    // solid with a little lead (13.8 points).
    EXPECT_NE(rtf.find("\\qc\\fi0\\li0\\ri0\\sb0\\sa0\\sl-275\\animtext0\\expndtw0\\kerning0\\charscalex100\\f0\\fs24"
                       "\\cf0\\b0\\caps0"),
              std::string::npos);
    EXPECT_NE(rtf.find("regular\\fs20\\b  bold caf"), std::string::npos);
    // Text flows: no paragraph is a shape, and the words come in reading order.
    EXPECT_EQ(rtf.find("\\shp"), std::string::npos);
    size_t at = 0;
    for (const char* word : {"Orlo Heading", "regular", "Total", "item one", "second page"}) {
        const size_t next = text.find(word, at);
        EXPECT_NE(next, std::string::npos) << word;
        at = next == std::string::npos ? at : next;
    }
    // The table has no rules: its cells are written without borders.
    EXPECT_EQ(rtf.find("\\clbrdr"), std::string::npos);
    EXPECT_NE(rtf.find("\\clcbpat3\\cellx"), std::string::npos);
    EXPECT_NE(rtf.find("{\\pict\\pngblip\\picw10\\pich8\\picwgoal2000\\pichgoal1600"), std::string::npos);
    EXPECT_NE(rtf.find("89504E47"), std::string::npos);  // the PNG signature
}

TEST_F(RtfWriterTest, ReadersSeeEveryWord)
{
    convert(samplePages());
    const auto rtf = folder.file("doc.rtf");
    ToolResult unrtf = unrtfText(folder, rtf);
    ASSERT_EQ(unrtf.exitCode, 0) << unrtf.output;
    for (const char* word : {"Orlo", "Heading", "Total", "42", "item", "second"})
        EXPECT_NE(unrtf.output.find(word), std::string::npos) << word << "\n" << unrtf.output;

    if (!std::filesystem::exists("/usr/bin/soffice"))
        GTEST_SKIP() << "no LibreOffice";
    const auto profile = folder.file("lo-profile");
    ToolResult lo = runTool({"soffice", "-env:UserInstallation=file://" + profile.string(), "--headless",
                             "--convert-to", "pdf", "--outdir", folder.path().string(), rtf.string()});
    ASSERT_EQ(lo.exitCode, 0) << lo.output;
    const auto pdf = folder.file("doc.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf)) << lo.output;
    ToolResult words = runTool({"pdftotext", pdf.string(), "-"});
    for (const char* word : {"Orlo", "Heading", "regular", "Total", "42", "second"})
        EXPECT_NE(words.output.find(word), std::string::npos) << word << "\n" << words.output;
    ToolResult render = runTool({"pdftoppm", "-r", "30", "-png", "-f", "1", "-l", "1", pdf.string(),
                                 folder.file("page").string()});
    EXPECT_EQ(render.exitCode, 0) << render.output;
    if (const char* keep = std::getenv("ORLO_KEEP_RENDER"))
        std::filesystem::copy_file(folder.file("page-1.png"), keep, std::filesystem::copy_options::overwrite_existing);
}

// The face `word` is set in: the font table's name of the last \\fN written before it.
std::string faceOf(const std::string& rtf, const std::string& word)
{
    const size_t table = rtf.find("{\\fonttbl"), body = rtf.find("}}", table) + 2, at = rtf.find(word, body);
    if (table == std::string::npos || at == std::string::npos)
        return "(no " + word + ")";
    size_t k = at;
    while (k > body && !(rtf.compare(k, 2, "\\f") == 0 && std::isdigit((unsigned char)rtf[k + 2])))
        --k;
    if (k == body)
        return "(no face before " + word + ")";
    const std::string number = rtf.substr(k + 2, rtf.find_first_not_of("0123456789", k + 2) - k - 2);
    const size_t entry = rtf.find("{\\f" + number + "\\", table);
    if (entry == std::string::npos || entry > body)
        return "(no face " + number + ")";
    const size_t name = rtf.find(' ', entry) + 1;
    return rtf.substr(name, rtf.find_first_of(";}", name) - name);
}

// A run of code in a typewriter face among words in a roman one, a listing, a table cell and a
// frame: each keeps its face in the file (the writer once set every run in the first face), and
// LibreOffice lays the code out in a monospaced face.
TEST_F(RtfWriterTest, RunsKeepTheirFaces)
{
    const auto face = [](TextObject text, const char* name) {
        for (TextLine& line : text.lines)
            for (TextSpan& span : line.spans)
                span.style.font_name = name;
        return text;
    };
    PageObject mixed = textItem(kParagraph, "Call ");
    TextObject* words = mixed.get_text();
    *words = face(*words, "Times New Roman");
    TextSpan code = words->lines[0].spans[0];
    code.text = "function() ";
    code.style.font_name = "Courier New";
    TextSpan after = words->lines[0].spans[0];
    after.text = "again.";
    words->lines[0].spans.insert(words->lines[0].spans.end(), {code, after});
    PageObject listing = textItem(kCode, "x <- 1", {72, 120, 300, 132});
    *listing.get_text() = face(*listing.get_text(), "Courier New");
    listing.get_text()->type = kCode;
    PageObject table = tableItem({{"Versions", "squeeze"}});
    TableObject* cells = table.get_table();
    cells->cell_texts[1].front() = face(cells->cell_texts[1].front(), "Courier New");
    PageObject unnamed = textItem(kParagraph, "plain words", {72, 300, 300, 312});
    Page page = pageOf(1, objectList(std::move(mixed), std::move(listing), std::move(table), std::move(unnamed)));
    FatObject drawing;
    drawing.rect = {300, 500, 400, 560};
    PageObject label = textItem(kParagraph, "label", {310, 510, 350, 522});
    *label.get_text() = face(*label.get_text(), "Arial Narrow");
    drawing.objects.push_back(std::move(label));
    page.fat_objects.push_back(std::move(drawing));
    std::vector<Page> pages;
    pages.push_back(std::move(page));
    const std::string rtf = convert(std::move(pages));
    EXPECT_TRUE(readRtf(rtf).balanced);
    for (const auto& [word, expected] : std::vector<std::pair<std::string, std::string>>{
             {"Call", "Times New Roman"},
             {"function()", "Courier New"},
             {"again.", "Times New Roman"},
             {"x <- 1", "Courier New"},
             {"Versions", "Times New Roman"},
             {"squeeze", "Courier New"},
             {"plain words", "Times New Roman"},
             {"label", "Arial Narrow"}})
        EXPECT_EQ(faceOf(rtf, word), expected) << word;

    if (!std::filesystem::exists("/usr/bin/soffice"))
        GTEST_SKIP() << "no LibreOffice";
    const auto file = folder.file("doc.rtf");
    ToolResult lo = runTool({"soffice", "-env:UserInstallation=file://" + folder.file("lo-profile").string(),
                             "--headless", "--convert-to", "pdf", "--outdir", folder.path().string(), file.string()});
    ASSERT_EQ(lo.exitCode, 0) << lo.output;
    const std::string fonts = runTool({"pdffonts", folder.file("doc.pdf").string()}).output;
    EXPECT_NE(fonts.find("Mono"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("Serif"), std::string::npos) << fonts;
}

// A word the source broke at a line's end is one word again where the lines are joined, with a
// soft hyphen where it broke; kept where the source's line break stays (a listing).
TEST_F(RtfWriterTest, BrokenWordsAreJoined)
{
    PageObject prose(kParagraph, {72, 72, 300, 100}, 0.9f, 0);
    *prose.get_text() = textObject({"the R environment and rec- ", "ommended packages"});
    PageObject listing(kCode, {72, 200, 300, 230}, 0.9f, 0);
    *listing.get_text() = textObject({"x <- c(a-", "b)"}, {72, 200, 300, 230});
    listing.get_text()->type = kCode;
    std::vector<Page> pages;
    pages.push_back(pageOf(1, objectList(std::move(prose), std::move(listing))));
    const std::string rtf = convert(std::move(pages));
    EXPECT_NE(rtf.find("and rec\\-ommended packages"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("x <- c(a-\\line b)"), std::string::npos) << rtf;
}

// Paragraphs the source sets without a gap between them, one text from the layout: a line
// ended short before one set in by an indent ends a paragraph, as the source shows it.
TEST_F(RtfWriterTest, ParagraphsSetInAtTheirStartsStayParagraphs)
{
    PageObject prose(kParagraph, {72, 72, 300, 132}, 0.9f, 0);
    TextObject* text = prose.get_text();
    *text = textObject({"The first one ", "runs on here.", "The next one ", "ends."}, {72, 72, 300, 132});
    text->alignment = kAlignJustify;
    for (const size_t i : {size_t(0), size_t(2)})
        text->lines[i].rect.x0 = text->lines[i].spans[0].rect.x0 = 87;
    text->lines[1].rect.x1 = text->lines[1].spans[0].rect.x1 = 200;
    text->lines[1].line_break = true;
    std::vector<Page> pages;
    pages.push_back(pageOf(1, objectList(std::move(prose))));
    const std::string read = readRtf(convert(std::move(pages))).utf8();
    EXPECT_NE(read.find("The first one runs on here.\nThe next one ends."), std::string::npos) << read;
}

// A run of an RTF document's body as a reader takes it: its text with the colour (as "rrggbb"
// from the colour table), size (half-points), bold, italic and strikeout in force. Groups keep
// their own state, \plain sets the character state back, \line and \par are pieces of their
// own ("\n"), destinations are skipped. Neighbouring pieces in the same state are one run.
struct RtfRun {
    std::string text;
    std::string color = "000000";
    bool bold = false;
    bool italic = false;
    int size = 24;
    bool strike = false;
    bool sameState(const RtfRun& other) const
    {
        return color == other.color && bold == other.bold && italic == other.italic && size == other.size &&
               strike == other.strike;
    }
};

struct RtfRuns {
    std::vector<std::string> colors;  // the colour table, in order
    std::vector<RtfRun> runs;
    // The run holding `word`, or null.
    const RtfRun* with(const std::string& word) const
    {
        for (const RtfRun& run : runs)
            if (run.text.find(word) != std::string::npos)
                return &run;
        return nullptr;
    }
};

RtfRuns runsOf(const std::string& rtf)
{
    struct State {
        int color = 0, size = 24;
        bool bold = false, italic = false, strike = false, skip = false, table = false;
    };
    RtfRuns out;
    std::vector<State> states{State{}};
    int red = 0, green = 0, blue = 0;
    const auto add = [&out, &states](const std::string& text) {
        const State& s = states.back();
        RtfRun run{text, "000000", s.bold, s.italic, s.size, s.strike};
        if (s.color > 0 && size_t(s.color) < out.colors.size())
            run.color = out.colors[size_t(s.color)];
        const bool breaks = text == "\n";
        if (!breaks && !out.runs.empty() && out.runs.back().text != "\n" && out.runs.back().sameState(run))
            out.runs.back().text += text;
        else
            out.runs.push_back(run);
    };
    for (size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        State& s = states.back();
        if (c == '{') {
            states.push_back(s);
        } else if (c == '}') {
            if (states.size() > 1)
                states.pop_back();
        } else if (c == '\\') {
            const char n = i + 1 < rtf.size() ? rtf[i + 1] : '\0';
            if (n == '*') {
                s.skip = true;
                ++i;
                continue;
            }
            if (!std::isalpha((unsigned char)n)) {
                if (!s.skip && (n == '\\' || n == '{' || n == '}'))
                    add(std::string(1, n));
                ++i;
                continue;
            }
            size_t k = i + 1;
            while (k < rtf.size() && std::isalpha((unsigned char)rtf[k]))
                ++k;
            const std::string word = rtf.substr(i + 1, k - i - 1);
            size_t d = k;
            if (d < rtf.size() && rtf[d] == '-')
                ++d;
            while (d < rtf.size() && std::isdigit((unsigned char)rtf[d]))
                ++d;
            const bool given = d > k;
            const int value = given ? std::atoi(rtf.c_str() + k) : 1;
            if (d < rtf.size() && rtf[d] == ' ')
                ++d;
            i = d - 1;
            if (word == "fonttbl" || word == "info" || word == "pict" || word == "stylesheet")
                s.skip = true;
            else if (word == "colortbl")
                s.table = s.skip = true;
            else if (s.table && word == "red")
                red = value;
            else if (s.table && word == "green")
                green = value;
            else if (s.table && word == "blue")
                blue = value;
            else if (word == "plain")
                s.color = 0, s.size = 24, s.bold = s.italic = s.strike = false;
            else if (word == "fs")
                s.size = value;
            else if (word == "strike")
                s.strike = value != 0;
            else if (word == "cf")
                s.color = value;
            else if (word == "b")
                s.bold = value != 0;
            else if (word == "i")
                s.italic = value != 0;
            else if (!s.skip && (word == "line" || word == "par"))
                add("\n");
            else if (!s.skip && word == "u")
                add("?");
        } else if (s.table && c == ';') {
            char entry[8];
            std::snprintf(entry, sizeof entry, "%02x%02x%02x", red & 0xFF, green & 0xFF, blue & 0xFF);
            out.colors.push_back(entry);
            red = green = blue = 0;
        } else if (!s.skip && c != '\n' && c != '\r') {
            add(std::string(1, c));
        }
    }
    return out;
}

// A text of one line of runs, each of its own style, at `rect`.
TextObject runsText(const std::vector<std::pair<std::string, Style>>& runs, Rect rect = {72, 100, 540, 112})
{
    TextObject text = textObject({""}, rect);
    TextLine& line = text.lines.front();
    line.spans.clear();
    for (const auto& [value, style] : runs) {
        TextSpan span;
        span.rect = line.rect;
        span.text = value;
        span.style = style;
        line.spans.push_back(span);
    }
    return text;
}

Style colored(uint32_t r, uint32_t g, uint32_t b)
{
    Style style;
    style.font_color = {r, g, b, 255};
    return style;
}

// Red headings, blue links and grey notes keep their colours run by run, in a paragraph, a
// table's cell and a frame on a drawing: the colour table holds each colour once, black first,
// and unrtf shows each run in its colour. The writer once set every run in the table's first
// colour.
TEST_F(RtfWriterTest, RunsKeepTheirColours)
{
    PageObject heading(kParagraph, {72, 72, 540, 86}, 0.9f, 0);
    *heading.get_text() = runsText({{"Red heading", colored(255, 0, 0)}}, {72, 72, 540, 86});
    PageObject prose(kParagraph, {72, 100, 540, 112}, 0.9f, 0);
    *prose.get_text() = runsText({{"See ", Style{}},
                                  {"section two", colored(0, 0, 255)},
                                  {" and ", Style{}},
                                  {"the grey note", colored(128, 128, 128)},
                                  {" after.", Style{}}});
    PageObject table = tableItem({{"Name", "green cell"}});
    table.get_table()->cell_texts[1].front().lines[0].spans[0].style.font_color = {0, 100, 0, 255};
    Page page = pageOf(1, objectList(std::move(heading), std::move(prose), std::move(table)));
    FatObject drawing;
    drawing.rect = {300, 500, 400, 560};
    PageObject label(kParagraph, {310, 510, 390, 522}, 0.9f, 0);
    *label.get_text() = runsText({{"plain label ", Style{}}, {"blue label", colored(0, 0, 255)}}, {310, 510, 390, 522});
    drawing.objects.push_back(std::move(label));
    page.fat_objects.push_back(std::move(drawing));
    std::vector<Page> pages;
    pages.push_back(std::move(page));
    const std::string rtf = convert(std::move(pages));
    EXPECT_TRUE(readRtf(rtf).balanced);

    const RtfRuns read = runsOf(rtf);
    ASSERT_FALSE(read.colors.empty()) << rtf.substr(0, 400);
    EXPECT_EQ(read.colors.front(), "000000");
    EXPECT_EQ(std::set<std::string>(read.colors.begin(), read.colors.end()).size(), read.colors.size())
        << "a colour twice in the table";
    const struct Expected {
        const char* word;
        const char* color;
    } expected[] = {
        {"Red heading", "ff0000"}, {"See", "000000"},         {"section two", "0000ff"}, {"and", "000000"},
        {"the grey note", "808080"}, {"after.", "000000"},    {"Name", "000000"},       {"green cell", "006400"},
        {"plain label", "000000"}, {"blue label", "0000ff"},
    };
    for (const Expected& e : expected) {
        const RtfRun* run = read.with(e.word);
        ASSERT_NE(run, nullptr) << e.word;
        EXPECT_EQ(run->color, e.color) << e.word;
    }

    const ToolResult html =
        runTool({"env", "-C", folder.path().string(), "unrtf", "--html", folder.file("doc.rtf").string()});
    ASSERT_EQ(html.exitCode, 0) << html.output;
    for (const char* word : {"color=\"#ff0000\">Red heading", "color=\"#0000ff\">section two",
                             "color=\"#808080\">the grey note", "color=\"#006400\">green cell"})
        EXPECT_NE(html.output.find(word), std::string::npos) << word << "\n" << html.output;
}

// Bold and italic are each run's own: one bold word among plain ones, a paragraph whose last
// line opens bold, a cell and a frame that open bold and go on plain. The writer once set the
// whole paragraph as its last line's first run (a cell or frame as its first run), so that one
// bold word made all of it bold, or none.
// A paragraph of the texts of one line each (runsText), one under the other.
PageObject runsParagraph(std::vector<TextObject> lines)
{
    PageObject object(kParagraph, {72, 100, 540, 100 + 14.0f * float(lines.size())}, 0.9f, 0);
    TextObject* text = object.get_text();
    *text = lines.front();
    for (size_t k = 1; k < lines.size(); ++k) {
        TextLine line = lines[k].lines.front();
        line.rect.y0 += 14.0f * float(k);
        line.rect.y1 += 14.0f * float(k);
        text->lines.push_back(line);
    }
    text->position = object.position;
    return object;
}

// One page of `object`, in the flow or (`framed`) among the words of a drawing, set in frames.
std::vector<Page> runsPage(PageObject&& object, bool framed)
{
    Page one = pageOf(1, framed ? std::vector<PageObject>{} : objectList(std::move(object)));
    if (framed) {
        FatObject drawing;
        drawing.rect = {300, 500, 500, 560};
        drawing.objects.push_back(std::move(object));
        one.fat_objects.push_back(std::move(drawing));
    }
    std::vector<Page> pages;
    pages.push_back(std::move(one));
    return pages;
}

TEST_F(RtfWriterTest, BoldAndItalicAreEachRunsOwn)
{
    Style bold, italic;
    bold.bold = true;
    italic.italic = true;
    const auto paragraph = runsParagraph;
    const auto page = runsPage;
    struct Case {
        const char* name;
        std::vector<Page> pages;
        std::vector<std::tuple<const char*, bool, bool>> words;  // word, bold, italic
    };
    std::vector<Case> cases;
    cases.push_back({"one bold and one italic word",
                     page(paragraph({runsText({{"A line with one ", Style{}},
                                               {"boldword", bold},
                                               {" and one ", Style{}},
                                               {"slanted", italic},
                                               {" word ", Style{}}}),
                                     runsText({{"that goes on plain.", Style{}}})}),
                          false),
                     {{"A line", false, false}, {"boldword", true, false}, {"and one", false, false},
                      {"slanted", false, true}, {"goes on plain", false, false}}});
    cases.push_back({"the last line opens bold",
                     page(paragraph({runsText({{"Plain words run on ", Style{}}}),
                                     runsText({{"Strong", bold}, {" then plain again.", Style{}}})}),
                          false),
                     {{"Plain words", false, false}, {"Strong", true, false}, {"then plain", false, false}}});
    PageObject table = tableItem({{"Key", "x"}});
    table.get_table()->cell_texts[0].front() = runsText({{"Key ", bold}, {"value", Style{}}}, {74, 202, 220, 214});
    cases.push_back({"a cell that opens bold", page(std::move(table), false),
                     {{"Key", true, false}, {"value", false, false}}});
    PageObject label(kParagraph, {310, 510, 490, 522}, 0.9f, 0);
    *label.get_text() = runsText({{"Label ", bold}, {"text", italic}}, {310, 510, 490, 522});
    cases.push_back({"a frame that opens bold", page(std::move(label), true),
                     {{"Label", true, false}, {"text", false, true}}});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder.file("doc.rtf"));
        const RtfRuns read = runsOf(convert(std::move(c.pages)));
        for (const auto& [word, is_bold, is_italic] : c.words) {
            const RtfRun* run = read.with(word);
            ASSERT_NE(run, nullptr) << word;
            EXPECT_EQ(run->bold, is_bold) << word;
            EXPECT_EQ(run->italic, is_italic) << word;
        }
        if (std::filesystem::exists("/usr/bin/pandoc")) {
            const std::string html =
                runTool({"pandoc", "-f", "rtf", "-t", "html", folder.file("doc.rtf").string()}).output;
            for (const auto& [word, is_bold, is_italic] : c.words) {
                const std::string shown = is_bold ? "<strong>" + std::string(word) : is_italic ? "<em>" + std::string(word) : "";
                if (!shown.empty()) {
                    EXPECT_NE(html.find(shown), std::string::npos) << shown << "\n" << html;
                }
            }
        }
    }
}

// A paragraph with a larger first word, with a struck-out word, one whose last line opens
// struck out, a table's cell and a frame on a drawing: each run keeps its own size and
// strikeout, and pandoc strikes only the struck words. The writer once set a paragraph's size
// and strikeout from its last line, so a heading run into the body came out in the body's size
// and a struck word at a line's start struck the whole paragraph.
TEST_F(RtfWriterTest, SizeAndStrikeoutAreEachRunsOwn)
{
    const auto sized = [](float points, bool struck = false) {
        Style style;
        style.font_size = points;
        style.strikeout = struck;
        return style;
    };
    struct Word {
        const char* text;
        int size;  // half-points
        bool strike;
    };
    struct Case {
        const char* name;
        std::vector<Page> pages;
        std::vector<Word> words;
    };
    std::vector<Case> cases;
    cases.push_back({"a larger first word",
                     runsPage(runsParagraph({runsText({{"Overview ", sized(16)},
                                                       {"of the text that follows in the body size ", sized(10)}}),
                                             runsText({{"and goes on.", sized(10)}})}),
                              false),
                     {{"Overview", 32, false}, {"of the text", 20, false}, {"goes on", 20, false}}});
    cases.push_back({"a struck-out word",
                     runsPage(runsParagraph({runsText({{"Keep this ", sized(10)},
                                                       {"dropped", sized(10, true)},
                                                       {" and this ", sized(10)}}),
                                             runsText({{"on the next line.", sized(10)}})}),
                              false),
                     {{"Keep this", 20, false}, {"dropped", 20, true}, {"and this", 20, false}, {"next line", 20, false}}});
    cases.push_back({"the last line opens struck out",
                     runsPage(runsParagraph({runsText({{"Plain words run on ", sized(10)}}),
                                             runsText({{"gone", sized(10, true)}, {" then plain again.", sized(10)}})}),
                              false),
                     {{"Plain words", 20, false}, {"gone", 20, true}, {"then plain", 20, false}}});
    PageObject table = tableItem({{"Key", "x"}});
    table.get_table()->cell_texts[0].front() =
        runsText({{"Big ", sized(16)}, {"old", sized(10, true)}, {" new", sized(10)}}, {74, 202, 220, 214});
    cases.push_back({"a cell", runsPage(std::move(table), false), {{"Big", 32, false}, {"old", 20, true}, {"new", 20, false}}});
    PageObject label(kParagraph, {310, 510, 490, 522}, 0.9f, 0);
    *label.get_text() = runsText({{"Title ", sized(14)}, {"note", sized(9, true)}}, {310, 510, 490, 522});
    cases.push_back({"a frame", runsPage(std::move(label), true), {{"Title", 28, false}, {"note", 18, true}}});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder.file("doc.rtf"));
        const RtfRuns read = runsOf(convert(std::move(c.pages)));
        for (const Word& word : c.words) {
            const RtfRun* run = read.with(word.text);
            ASSERT_NE(run, nullptr) << word.text;
            EXPECT_EQ(run->size, word.size) << word.text;
            EXPECT_EQ(run->strike, word.strike) << word.text;
        }
        if (std::filesystem::exists("/usr/bin/pandoc")) {
            const std::string html =
                runTool({"pandoc", "-f", "rtf", "-t", "html", "--wrap=none", folder.file("doc.rtf").string()}).output;
            for (const Word& word : c.words)
                EXPECT_EQ(html.find("<del>" + std::string(word.text)) != std::string::npos, word.strike)
                    << word.text << "\n" << html;
        }
    }
    if (!std::filesystem::exists("/usr/bin/soffice"))
        GTEST_SKIP() << "no LibreOffice";
    // LibreOffice sets the first word 16 points tall beside the body's 10.
    std::filesystem::remove(folder.file("doc.rtf"));
    const std::string boxes = laidOutBoxes(runsPage(
        runsParagraph({runsText({{"Overview ", sized(16)}, {"of the text that follows in the body size ", sized(10)}}),
                       runsText({{"and goes on.", sized(10)}})}),
        false));
    const double heading = wordSide(boxes, "Overview", "yMax") - wordSide(boxes, "Overview", "yMin");
    const double body = wordSide(boxes, "text", "yMax") - wordSide(boxes, "text", "yMin");
    ASSERT_GT(body, 0) << boxes;
    EXPECT_NEAR(heading / body, 1.6, 0.1) << boxes;
}

// The lines of a text as the layout ends them: `ends[i]` the right end of line i, `breaks[i]`
// whether the source ended it short.
PageObject linesItem(const std::vector<std::string>& lines, const std::vector<float>& ends,
                     const std::vector<bool>& breaks, AlignmentType alignment)
{
    const Rect rect{72, 100, 540, 100 + 14.0f * float(lines.size())};
    PageObject object(kParagraph, rect, 0.9f, 0);
    TextObject* text = object.get_text();
    *text = textObject(lines, rect, 12);
    text->alignment = alignment;
    for (size_t i = 0; i < lines.size(); ++i) {
        TextLine& line = text->lines[i];
        line.rect.y0 = rect.y0 + 14.0f * float(i);
        line.rect.y1 = line.rect.y0 + 12;
        line.rect.x1 = ends[i];
        line.spans[0].rect = line.rect;
        line.line_break = breaks[i];
    }
    return object;
}

// Lines the source ended short keep their ends: the lines of an address, a heading run into the
// justified text below it; the full lines of a justified paragraph still flow as one, and so do
// a line whose last word goes on in the next, and the lines of two texts side by side, which
// each go on in the other (pieces of the same lines: written one after the other, each piece
// would take a line of the page). A line of a justified
// text ends its paragraph, so that LibreOffice does not spread its words over the measure (as it
// does before a line break); the writer once ran them all together as one line. A line the
// layout took for short that reaches the measure runs on: ended there, it stood ragged.
TEST_F(RtfWriterTest, LinesEndedShortKeepTheirEnds)
{
    struct Case {
        const char* name;
        std::vector<PageObject> (*objects)();
        const char* html;  // the paragraphs and breaks pandoc reads
    } cases[] = {
        {"an address set flush left",
         [] {
             return objectList(linesItem({"Orlo Press ", "12 Harbour Road ", "Kingsport"}, {150, 170, 130},
                                         {true, true, false}, kAlignLeft));
         },
         "<p>Orlo Press<br />\n12 Harbour Road<br />\nKingsport</p>"},
        {"a heading run into justified text",
         [] {
             return objectList(linesItem({"Run-in heading ", "the first full line of the text that reaches the edge ",
                                          "and the second full line that reaches it as well ", "and its end."},
                                         {170, 540, 540, 200}, {true, false, false, false}, kAlignJustify));
         },
         "<p>Run-in heading</p>\n<p>the first full line of the text that reaches the edge and the second full line "
         "that reaches it as well and its end.</p>"},
        {"full lines of justified text",
         [] {
             return objectList(linesItem({"one full line of the text ", "and the next full line ", "and its end."},
                                         {540, 540, 200}, {false, false, false}, kAlignJustify));
         },
         "<p>one full line of the text and the next full line and its end.</p>"},
        {"a full line of justified text taken for short",
         [] {
             return objectList(linesItem({"a first line set in ", "and the next full line ", "and its end."},
                                         {540, 540, 200}, {true, false, false}, kAlignJustify));
         },
         "<p>a first line set in and the next full line and its end.</p>"},
        {"a word broken at a line taken for short",
         [] {
             return objectList(linesItem({"the line that breaks a long word in its mid- ", "dle goes on."}, {470, 250},
                                         {true, false}, kAlignJustify));
         },
         "<p>the line that breaks a long word in its mid\u00ADdle goes on.</p>"},
        {"two texts side by side",
         [] {
             PageObject left = linesItem({"left one ", "left two"}, {150, 150}, {true, false}, kAlignLeft);
             PageObject right = linesItem({"right one ", "right two"}, {400, 400}, {true, false}, kAlignLeft);
             for (TextLine& line : right.get_text()->lines)
                 line.rect.x0 = line.spans[0].rect.x0 = 300;
             left.position.x1 = left.get_text()->position.x1 = 150;
             right.position.x0 = right.get_text()->position.x0 = 300;
             return objectList(std::move(left), std::move(right));
         },
         "<p>left one left two</p>\n<p>right one right two</p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder.file("doc.rtf"));
        std::vector<Page> pages;
        pages.push_back(pageOf(1, c.objects()));
        convert(std::move(pages));
        if (std::filesystem::exists("/usr/bin/pandoc")) {
            const std::string html = runTool({"pandoc", "-f", "rtf", "-t", "html", "--wrap=none",
                                              folder.file("doc.rtf").string()})
                                         .output;
            EXPECT_NE(html.find(c.html), std::string::npos) << html;
        }
    }
    if (!std::filesystem::exists("/usr/bin/soffice"))
        GTEST_SKIP() << "no LibreOffice";
    // The heading's words stand a space apart in LibreOffice, and the text's full lines reach
    // the right margin.
    std::filesystem::remove(folder.file("doc.rtf"));
    std::vector<Page> pages;
    pages.push_back(pageOf(1, cases[1].objects()));
    const std::string boxes = laidOutBoxes(std::move(pages));
    const double run_in = wordSide(boxes, "Run-in", "xMax"), heading = wordSide(boxes, "heading", "xMin");
    ASSERT_GT(run_in, 0) << boxes;
    EXPECT_LT(heading - run_in, 6) << boxes;
    EXPECT_NEAR(wordSide(boxes, "edge", "yMin"), wordSide(boxes, "first", "yMin"), 1) << boxes;
}

// The words of a line of code a slide program drew one by one, which the layout kept as texts of
// their own side by side (out of order, one set a little lower), stand on one line from left to
// right, as in the source; texts of a line set far apart (the labels of a drawing) keep their
// own paragraphs. Each piece a paragraph of its own took a line of the page, and a slide of such
// lines ran over onto the next.
TEST_F(RtfWriterTest, PiecesOfALineStandOnOneLine)
{
    const auto slide = [] {
        std::vector<PageObject> objects;
        objects.push_back(textItem(kParagraph, "\\special{color", {72, 100, 160, 112}));
        objects.push_back(textItem(kParagraph, ".625}", {214, 100, 244, 112}));
        objects.push_back(textItem(kParagraph, "rgb.183", {166, 101, 208, 113}));
        objects.push_back(textItem(kParagraph, "Input", {72, 200, 100, 212}));
        objects.push_back(textItem(kParagraph, "Output", {400, 200, 436, 212}));
        std::vector<Page> pages;
        pages.push_back(pageOf(1, std::move(objects)));
        return pages;
    };
    const std::string rtf = convert(slide());
    const size_t first = rtf.find("special");
    ASSERT_NE(first, std::string::npos) << rtf;
    const size_t end = rtf.find("\\par", first);
    const std::string line = rtf.substr(first, end - first);
    EXPECT_LT(line.find("rgb.183"), line.find(".625}")) << line;
    EXPECT_NE(line.find(" \\tab rgb.183"), std::string::npos) << line;
    EXPECT_LT(rtf.find("Input"), rtf.find("\\par", rtf.find("Input"))) << rtf;
    EXPECT_GT(rtf.find("Output"), rtf.find("\\par", rtf.find("Input"))) << rtf;
    if (!std::filesystem::exists("/usr/bin/soffice"))
        GTEST_SKIP() << "no LibreOffice";
    const std::string boxes = laidOutBoxes(slide());
    EXPECT_NEAR(wordSide(boxes, "rgb.183", "yMin"), wordSide(boxes, "\\special{color", "yMin"), 2) << boxes;
    EXPECT_NEAR(wordSide(boxes, ".625}", "yMin"), wordSide(boxes, "\\special{color", "yMin"), 2) << boxes;
    EXPECT_NEAR(wordSide(boxes, "rgb.183", "xMin"), 166, 3) << boxes;
    EXPECT_LT(wordSide(boxes, "rgb.183", "xMax"), wordSide(boxes, ".625}", "xMin")) << boxes;
}

// A line that starts inside a table's box and reaches down past its bottom (a line of a small
// listing the table's region took in) stands in a frame at its place; one under the table flows.
TEST_F(RtfWriterTest, LineOverATablesBottomIsAFrameAtItsPlace)
{
    for (const auto& [top, framed] : {std::pair{252.0f, true}, {264.0f, false}}) {
        SCOPED_TRACE(top);
        std::vector<PageObject> objects;
        objects.push_back(tableItem({{"cell", "B"}, {"C", "D"}}, {72, 200, 372, 260}));
        objects.push_back(textItem(kParagraph, "vboxline", {200, top, 260, top + 12}));
        std::vector<Page> pages;
        pages.push_back(pageOf(1, std::move(objects)));
        std::filesystem::remove(folder.file("doc.rtf"));  // the writer would choose another name
        const std::string rtf = convert(std::move(pages));
        const size_t at = rtf.find("vboxline");
        ASSERT_NE(at, std::string::npos) << rtf;
        const size_t par = rtf.rfind("\\pard", at);
        const std::string start = rtf.substr(par, at - par);
        EXPECT_EQ(start.find("\\posy") != std::string::npos, framed) << start;
        if (framed) {
            EXPECT_NE(start.find("\\posy" + std::to_string(int(top * 20))), std::string::npos) << start;
        }
    }
}

// A white label ending its column (a slide's "DVIPDFMx" on the box drawn in its corner) stands at
// its place in a text box of the paragraph before it, taking no line of the flow: as a paragraph
// of its own, under text LibreOffice sets a little taller, it went on alone onto a page of its
// own. Alone in a column after a column break it takes a paragraph of a point's height: in the
// break's own paragraph, LibreOffice took the rest of the document into the box.
TEST_F(RtfWriterTest, LightLabelEndingAColumnStandsInABoxAtItsPlace)
{
    struct Label {
        const char* word;
        float left;
    };
    // Under a text reaching the page's foot; or a label in each of the two columns beside a text,
    // the second's column break waiting for the paragraph its box goes in.
    const std::vector<Label> under{{"WhiteLabel", 76}}, beside{{"WhiteLabel", 250}, {"OtherLabel", 430}};
    const auto slides = [](const std::vector<Label>& labels) {
        Page page = pageOf(1, {});
        Section& section = page.sections.front();
        section.columns.clear();
        const bool alone = labels.size() > 1;
        const float bottom = alone ? 200.0f : 732.0f;
        std::vector<std::string> lines;
        for (float top = 72; top + 14 < bottom; top += 14)
            lines.push_back("Body line " + std::to_string(lines.size()));
        PageObject body(kParagraph, {72, 72, 220, 72 + 14.0f * float(lines.size())}, 0.9f, 0);
        *body.get_text() = textObject(lines, body.position, 12);
        for (TextLine& line : body.get_text()->lines)
            line.line_break = true;
        section.columns.push_back(band_column({36, 36, alone ? 226.0f : 576.0f, 756}, objectList(std::move(body))));
        for (const Label& l : labels) {
            PageObject label = textItem(kParagraph, l.word, {l.left, 736, l.left + 84, 748});
            label.get_text()->lines.front().spans.front().style.font_color = Color{255, 255, 255, 255};
            if (alone)
                section.columns.push_back(band_column({l.left - 10, 36, l.left + 146, 756}, objectList(std::move(label))));
            else
                section.columns.front().objects.push_back(std::move(label));
        }
        std::vector<Page> pages;
        pages.push_back(std::move(page));
        pages.push_back(pageOf(2, objectList(textItem(kParagraph, "Second page words", {72, 100, 400, 112}))));
        return pages;
    };
    for (const std::vector<Label>* labels : {&under, &beside}) {
        SCOPED_TRACE(labels == &under ? "under a text reaching the foot" : "alone in columns");
        std::filesystem::remove(folder.file("doc.rtf"));
        const std::string rtf = convert(slides(*labels));
        for (const Label& l : *labels) {
            SCOPED_TRACE(l.word);
            const size_t at = rtf.find(l.word);
            ASSERT_NE(at, std::string::npos) << rtf;
            const size_t box = rtf.rfind("{\\shp{", at);
            ASSERT_NE(box, std::string::npos) << rtf;
            const std::string head = rtf.substr(box, at - box);
            EXPECT_NE(head.find("\\shpleft" + std::to_string(int(l.left * 20)) + "\\shptop14720\\"), std::string::npos)
                << head;
            EXPECT_NE(head.find("\\shptxt"), std::string::npos) << head;
            // No paragraph of its own: the box stands in the one before it, or in one of a point's
            // height that holds no column break.
            const size_t par = rtf.rfind("\\pard", box);
            const std::string before = rtf.substr(par, box - par);
            EXPECT_EQ(before.find("\\column"), std::string::npos) << before;
            EXPECT_EQ(before.find("\\par\n"), std::string::npos) << before;
        }
    }
    if (!std::filesystem::exists("/usr/bin/soffice"))
        GTEST_SKIP() << "no LibreOffice";
    for (const std::vector<Label>* labels : {&under, &beside}) {
        SCOPED_TRACE(labels == &under ? "under a text reaching the foot" : "alone in columns");
        std::filesystem::remove(folder.file("doc.rtf"));
        const std::string boxes = laidOutBoxes(slides(*labels));
        const size_t second = boxes.find("<page ", boxes.find("<page ") + 1);
        ASSERT_NE(second, std::string::npos) << boxes;
        EXPECT_EQ(boxes.find("<page ", second + 1), std::string::npos) << boxes;
        EXPECT_GT(boxes.find("Second"), second) << boxes;
        for (const Label& l : *labels) {
            EXPECT_LT(boxes.find(l.word), second) << boxes;
            EXPECT_NEAR(wordSide(boxes, l.word, "yMin"), 736, 3) << boxes;
            EXPECT_NEAR(wordSide(boxes, l.word, "xMin"), l.left, 3) << boxes;
        }
    }
}

// A paragraph's first line keeps its step in or out from the edge its other lines start at: a
// first-line indent, a hanging one (the body set in, the first line at the edge before it), or
// none. Without them every line of the paragraph started at its leftmost line's edge.
TEST_F(RtfWriterTest, FirstLinesKeepTheirIndents)
{
    struct Case {
        const char* what;
        float first, body;  // where the first line and the others start
        const char* format; // what the paragraph's format holds, from the 36-point margin
    } cases[] = {
        {"set in", 102, 87, "\\fi300\\li1020\\"},
        {"hanging", 87, 102, "\\fi-300\\li1320\\"},
        {"flush", 87, 87, "\\fi0\\li1020\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageObject prose(kParagraph, {72, 72, 300, 132}, 0.9f, 0);
        TextObject* text = prose.get_text();
        *text = textObject({"The first line ", "goes on ", "to its end."}, {72, 72, 300, 132});
        text->alignment = kAlignLeft;
        for (size_t i = 0; i < text->lines.size(); ++i)
            text->lines[i].rect.x0 = text->lines[i].spans[0].rect.x0 = i == 0 ? c.first : c.body;
        text->position.x0 = std::min(c.first, c.body);
        text->first_line_indent = std::max(0.0f, c.first - c.body);
        text->hanging_indent = std::max(0.0f, c.body - c.first);
        std::vector<Page> pages;
        pages.push_back(pageOf(1, objectList(std::move(prose))));
        std::filesystem::remove(folder.file("doc.rtf"));
        const std::string rtf = convert(std::move(pages));
        const size_t at = rtf.find("The first line");
        ASSERT_NE(at, std::string::npos) << rtf;
        const size_t start = rtf.rfind("\\pard", at);
        EXPECT_NE(rtf.substr(start, at - start).find(c.format), std::string::npos) << rtf.substr(start, at - start);
        EXPECT_EQ(readRtf(rtf).utf8().find("The first line goes on to its end."), 0u) << readRtf(rtf).utf8();
    }
}

// How many of `source`'s words `copy` holds in the same order (a greedy in-order match).
size_t wordsInOrder(const std::vector<std::string>& source, const std::vector<std::string>& copy)
{
    size_t found = 0, at = 0;
    for (const std::string& word : source) {
        size_t k = at;
        while (k < copy.size() && copy[k] != word && k < at + 40)
            ++k;
        if (k < copy.size() && copy[k] == word) {
            ++found;
            at = k + 1;
        }
    }
    return found;
}

int pdfPages(const std::filesystem::path& pdf)
{
    const std::string info = runTool({"pdfinfo", pdf.string()}).output;
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Manuals of headings, flowing paragraphs and ruled tables converted on the default path:
// LibreOffice opens the RTF and the Word document at once, and lays both out on about as many
// pages as the source. A one-column manual comes back with its words in order; a two-column one
// keeps every word (its order follows the layout's bands).
TEST_F(RtfWriterTest, TexManualFlowsPageByPageInLibreOffice)
{
    if (!std::filesystem::exists("/usr/bin/soffice"))
        GTEST_SKIP() << "no LibreOffice";
    for (const char* layout : {"", "twocolumn"}) {
        SCOPED_TRACE(*layout ? layout : "one column");
        std::filesystem::remove_all(folder.file("lo"));
        std::filesystem::remove(folder.file("manual.rtf"));
        checkManual(layout, !*layout);
    }
}

void RtfWriterTest::checkManual(const std::string& layout, bool page_by_page)
{
    std::string tex = "\\documentclass[" + layout + "]{article}\\usepackage[margin=2.5cm]{geometry}"
                      "\\hyphenpenalty=10000\\exhyphenpenalty=10000\\begin{document}\n";
    static const char* const words[] = {"river", "stone", "maple", "copper", "lantern", "meadow", "harbor", "violet"};
    int n = 0;
    for (int s = 1; s <= 20; ++s) {
        tex += "\\section{Chapter part " + std::to_string(s) + "}\n";
        for (int p = 0; p < 5; ++p) {
            for (int w = 0; w < 60; ++w, ++n)
                tex += std::string(words[n % 8]) + std::to_string(n) + " ";
            tex += "\n\n";
        }
        if (s % 7 == 0)
            tex += "\\begin{tabular}{|l|l|}\\hline Name & Value \\\\\\hline north & " + std::to_string(s) +
                   " \\\\\\hline\\end{tabular}\n\n";
    }
    tex += "\\end{document}\n";
    const auto pdf = texPdf(folder, "manual", tex);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const int source_pages = pdfPages(pdf);
    ASSERT_GE(source_pages, 6);

    const auto rtf = folder.file("manual.rtf");
    const nimbra::base::ConvertOptions defaults;
    ASSERT_EQ(nimbra::conversion::TPDFConversion::StartPDFToRtf(pdf.c_str(), "", rtf.c_str(), defaults, nullptr),
              kSuccess);
    if (const char* keep = std::getenv("ORLO_KEEP_RTF"))
        std::filesystem::copy_file(rtf, keep + layout + ".rtf", std::filesystem::copy_options::overwrite_existing);
    const std::string written = slurp(rtf);
    EXPECT_TRUE(readRtf(written).balanced);
    EXPECT_EQ(written.find("\\shptxt"), std::string::npos) << "paragraphs are not text boxes";

    const std::vector<std::string> theirs = wordsOf(runTool({"pdftotext", pdf.string(), "-"}).output);
    const std::vector<std::string> ours = wordsOf(unrtfText(folder, rtf).output);
    const std::set<std::string> held(ours.begin(), ours.end());
    for (const std::string& word : theirs)
        EXPECT_TRUE(held.count(word)) << word;
    if (page_by_page) {
        EXPECT_GE(wordsInOrder(theirs, ours), theirs.size() * 98 / 100) << theirs.size() << " words";
    }

    const auto profile = folder.file("lo-profile");
    const auto started = std::chrono::steady_clock::now();
    const ToolResult lo = runTool({"timeout", "300", "soffice", "-env:UserInstallation=file://" + profile.string(),
                                   "--headless", "--convert-to", "pdf", "--outdir", folder.file("lo").string(),
                                   rtf.string()});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // A layout LibreOffice never finishes is a fault of the file: the time-out ends it.
    ASSERT_EQ(lo.exitCode, 0) << lo.output;
    const auto laid_out = folder.file("lo") / "manual.pdf";
    const int pages = pdfPages(laid_out);
    ASSERT_GT(pages, 0);
    const std::vector<std::string> theirs_again = wordsOf(runTool({"pdftotext", laid_out.string(), "-"}).output);
    if (page_by_page) {
        EXPECT_GE(wordsInOrder(theirs, theirs_again), theirs.size() * 98 / 100);
    }
    // Either layout comes back on about as many pages as the source.
    EXPECT_GE(pages * 4, source_pages * 3) << pages << " pages for " << source_pages;
    EXPECT_LE(pages * 4, source_pages * 5) << pages << " pages for " << source_pages;
    std::printf("RTF of a %d-page manual (%s): %d pages in LibreOffice, laid out in %.1f s; %zu of %zu words in order\n",
                source_pages, layout.empty() ? "one column" : layout.c_str(), pages, seconds,
                wordsInOrder(theirs, theirs_again), theirs.size());

    // The Word document of the same manual: LibreOffice lays it out.
    // An existing file keeps its name (the conversion writes beside it under a numbered one).
    const auto docx = folder.file("manual.docx");
    std::filesystem::remove(docx);
    ASSERT_EQ(nimbra::conversion::TPDFConversion::StartPDFToWord(pdf.c_str(), "", docx.c_str(), defaults, nullptr),
              kSuccess);
    if (const char* keep = std::getenv("ORLO_KEEP_RTF"))
        std::filesystem::copy_file(docx, keep + layout + ".docx", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(folder.file("lo-docx"));
    const auto docx_started = std::chrono::steady_clock::now();
    const ToolResult lo_docx = runTool({"timeout", "300", "soffice", "-env:UserInstallation=file://" + profile.string(),
                                        "--headless", "--convert-to", "pdf", "--outdir",
                                        folder.file("lo-docx").string(), docx.string()});
    const double docx_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - docx_started).count();
    ASSERT_EQ(lo_docx.exitCode, 0) << lo_docx.output;
    // It also comes back on about as many pages as the source: a page's own number, on its last
    // line, must not spill onto a page of its own.
    const int docx_pages = pdfPages(folder.file("lo-docx") / "manual.pdf");
    EXPECT_GE(docx_pages * 4, source_pages * 3) << docx_pages << " pages for " << source_pages;
    EXPECT_LE(docx_pages * 4, source_pages * 5) << docx_pages << " pages for " << source_pages;
    const std::vector<std::string> docx_words =
        wordsOf(runTool({"pdftotext", (folder.file("lo-docx") / "manual.pdf").string(), "-"}).output);
    const std::set<std::string> docx_held(docx_words.begin(), docx_words.end());
    if (const char* keep = std::getenv("ORLO_KEEP_RTF"))
        std::filesystem::copy_file(folder.file("lo-docx") / "manual.pdf", keep + layout + "-docx.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    // The page numbers taken out of the flowing text are still printed.
    for (int number = 1; number <= source_pages; ++number)
        EXPECT_TRUE(docx_held.count(std::to_string(number))) << number;
    // So is the text of the small ruled tables, whole words in cells as narrow as the source's.
    for (const char* word : {"Name", "Value", "north"})
        EXPECT_TRUE(docx_held.count(word)) << word;
    // In one column every word comes back whole, the ones just above a table's top rule too.
    if (page_by_page) {
        for (const std::string& word : theirs)
            EXPECT_TRUE(docx_held.count(word)) << word;
    }
    std::printf("DOCX of the same manual: %d pages in LibreOffice, laid out in %s s\n", docx_pages,
                nimbra::utils::fixed_text(docx_seconds, 1).c_str());
}

// A reference manual set close to its paper's edges in an 11-point type: a contents page whose
// entries lead by dots to their page numbers, sections of prose, option lists whose term stands on
// a line of its own above its indented description, unruled two-column listings of folders,
// bulleted lists of two-line items, code listings and drawings of labelled boxes joined by arrows; about 30 pages.
std::string referenceManualTex()
{
    using namespace manual;
    std::string tex = "\\documentclass[11pt]{article}\\usepackage[margin=0.6in]{geometry}\\begin{document}\n"
                      "\\section*{Contents}\n";
    for (int s = 0; s < 30; ++s)
        for (int sub = 0; sub < (s % 3 == 0 ? 2 : 1); ++sub)
            tex += "\\noindent\\hbox to\\linewidth{\\hspace{" + std::string(sub ? "3em" : "1em") + "}" +
                   (sub ? "Options of part " : "Part ") + std::to_string(s) +
                   "\\leaders\\hbox to 0.8em{\\hss.\\hss}\\hfill " + std::to_string(2 + s) + "}\n";
    tex += "\\newpage\n";
    for (int s = 0; s < 30; ++s) {
        tex += "\\section{Part " + std::to_string(s) + "}\n" + prose(4) + "\n\n\\begin{description}\n";
        for (int o = 0; o < 5; ++o)
            tex += "\\item[\\texttt{--option" + std::to_string(o) + "=value}]\\mbox{}\\\\\n" + prose(5) + "\n";
        tex += "\\end{description}\n\n\\noindent\\begin{tabular}{@{\\hspace{3em}}l@{\\hspace{2em}}l}\n";
        for (const char* row : {"\\texttt{bin/} & executables and the scripts that start them", "\\texttt{lib/} & libraries",
                                "\\texttt{share/} & files shared by every architecture, such as fonts and maps",
                                "\\texttt{doc/} & additional documentation"})
            tex += std::string(row) + "\\\\\n";
        tex += "\\end{tabular}\n\n\\begin{itemize}\n";
        for (int i = 0; i < 3; ++i)
            tex += "\\item " + prose(2) + "\n";
        tex += "\\end{itemize}\n" + listing();
        tex += drawing() + prose(3) + "\n\n";
    }
    return tex + "\\end{document}\n";
}

// LibreOffice lays the RTF and the Word document of such a manual out on the source's page count,
// within a tenth: every page of the source is a page of the document, and none spills over.
TEST_F(RtfWriterTest, ManualComesBackOnItsPageCount)
{
    if (!std::filesystem::exists("/usr/bin/soffice"))
        GTEST_SKIP() << "no LibreOffice";
    const auto pdf = texPdf(folder, "reference", referenceManualTex());
    const int source_pages = pdfPages(pdf);
    ASSERT_GE(source_pages, 30);
    ASSERT_LE(source_pages, 60);
    const auto profile = folder.file("lo-profile");
    const nimbra::base::ConvertOptions defaults;
    for (const char* extension : {"rtf", "docx"}) {
        SCOPED_TRACE(extension);
        const auto out = folder.file(std::string("reference.") + extension);
        using nimbra::conversion::TPDFConversion;
        ASSERT_EQ(extension == std::string("rtf")
                      ? TPDFConversion::StartPDFToRtf(pdf.c_str(), "", out.c_str(), defaults, nullptr)
                      : TPDFConversion::StartPDFToWord(pdf.c_str(), "", out.c_str(), defaults, nullptr),
                  kSuccess);
        if (const char* keep = std::getenv("ORLO_KEEP_RTF"))
            std::filesystem::copy_file(out, keep + std::string("-reference.") + extension,
                                       std::filesystem::copy_options::overwrite_existing);
        const auto laid_out = folder.file(std::string("lo-") + extension);
        const ToolResult lo = runTool({"timeout", "120", "soffice", "-env:UserInstallation=file://" + profile.string(),
                                       "--headless", "--convert-to", "pdf", "--outdir", laid_out.string(),
                                       out.string()});
        ASSERT_EQ(lo.exitCode, 0) << lo.output;
        if (const char* keep = std::getenv("ORLO_KEEP_RTF"))
            std::filesystem::copy_file(laid_out / "reference.pdf", keep + std::string("-reference-") + extension + ".pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        // Contents lines reach their page numbers through a right tab stop with a dot leader,
        // not through dots that wrap as words.
        const bool rtf = extension == std::string("rtf");
        const std::string written = rtf ? slurp(out) : zipEntry(out, "word/document.xml");
        EXPECT_NE(written.find(rtf ? "\\tqr\\tldot\\tx" : "w:val=\"right\" w:leader=\"dot\""), std::string::npos);
        EXPECT_EQ(written.find(". . . . ."), std::string::npos);
        // Each contents line and item comes back on a line of its own: no line ends in an item's
        // bullet.
        const std::string text = runTool({"pdftotext", (laid_out / "reference.pdf").string(), "-"}).output;
        std::istringstream lines(text);
        size_t contents = 0;
        for (std::string line; std::getline(lines, line);) {
            EXPECT_FALSE(line.size() >= 3 && line.compare(line.size() - 3, 3, "\xE2\x80\xA2") == 0) << line;
            if (line.rfind("Part ", 0) == 0 && std::isdigit((unsigned char)line.back()) && line.find("..") != std::string::npos)
                ++contents;
        }
        EXPECT_GE(contents, 30u) << text.substr(0, 3000);
        // The pages' own numbers are still printed, each at the foot of its page.
        const std::vector<std::string> words = wordsOf(text);
        const std::set<std::string> held(words.begin(), words.end());
        for (int number = 1; number <= source_pages; ++number)
            EXPECT_TRUE(held.count(std::to_string(number))) << number;
        const int pages = pdfPages(laid_out / "reference.pdf");
        EXPECT_GE(pages * 10, source_pages * 9) << pages << " pages for " << source_pages;
        EXPECT_LE(pages * 10, source_pages * 11) << pages << " pages for " << source_pages;
        std::printf("%s of a %d-page manual: %d pages in LibreOffice\n", extension, source_pages, pages);
    }
}

// A picture is a frame at its place only beside text, also beside the text of the band below it
// that it reaches down into (a slide's picture in its corner, which in the flow pushed that
// band onto the next page), and inside a text's box (a tree's lines between its labels, which
// in the flow after the text took its room again); above or over text it stands in the flow.
// Beside pictures only (the marks over a line of music) it lies behind the text at its place:
// as a frame the text wrapped round, the picture under it in the flow was pushed down.
TEST_F(RtfWriterTest, OnlyAPictureBesideTextIsAFrame)
{
    struct Case {
        const char* name;
        Rect text;
        int wrap;                // 2 a frame the text wraps round, 3 behind the text, 0 in the flow
        bool next_band = false;  // the text in a band of its own from 420 down, the picture reaching into it
        bool picture_beside = false;  // a second picture beside the first
        float down = 0;               // how much lower the picture stands
    } cases[] = {
        {"text beside the picture", {320, 405, 540, 470}, 2},
        {"text above the picture", {72, 300, 540, 380}, 0},
        {"the picture inside the text's box", {60, 390, 540, 490}, 2},
        {"text of the next band beside the picture", {320, 425, 540, 470}, 2, true},
        {"text of the next band under the picture", {72, 490, 540, 520}, 0, true},
        {"a picture beside it and text above", {72, 300, 540, 380}, 3, false, true},
        // A page's number drawn as a picture, past the flow's bottom (756) under the page's text.
        {"a picture in the page's foot", {72, 300, 540, 380}, 2, false, false, 300},
        {"text under a picture reaching past the foot", {72, 785, 540, 790}, 0, false, false, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PageObject> objects;
        objects.push_back(figureItem({72, 400 + c.down, 300, 480 + c.down}, 10, 8, 3, 200));
        if (c.picture_beside)
            objects.push_back(figureItem({320, 410, 400, 470}, 10, 8, 3, 200));
        PageObject text = textItem(kParagraph, "caption words", c.text);
        if (!c.next_band)
            objects.push_back(std::move(text));
        std::vector<Page> pages;
        pages.push_back(pageOf(1, std::move(objects)));
        if (c.next_band) {
            Section& first = pages.back().sections.front();
            first.rect.y1 = first.columns.front().rect.y1 = 420;
            Section band;
            band.rect = {0, 420, 612, 792};
            band.columns.emplace_back();
            band.columns.front().rect = band.rect;
            band.columns.front().objects = objectList(std::move(text));
            pages.back().sections.push_back(std::move(band));
        }
        std::filesystem::remove(folder.file("doc.rtf"));  // beside an existing file the output takes a new name
        const std::string rtf = convert(std::move(pages));
        const std::string place = "\\shpleft1440\\shptop" + std::to_string(int(20 * (400 + c.down))) +
                                  "\\shpright6000\\shpbottom" + std::to_string(int(20 * (480 + c.down))) +
                                  "\\shpbxpage\\shpbypage\\shpwr";
        const size_t at = rtf.find(place);
        EXPECT_EQ(at == std::string::npos ? 0 : rtf[at + place.size()] - '0', c.wrap) << rtf.substr(0, 600);
        EXPECT_NE(rtf.find("{\\pict\\pngblip\\picw10\\pich8\\picwgoal4560\\pichgoal1600"), std::string::npos);
        EXPECT_NE(readRtf(rtf).utf8().find("caption words"), std::string::npos);
    }
}

// A short turned label (a year under a chart's bar) stands level in a frame at its place, and
// takes no line of the text's flow: the years of a chart's axis, each a paragraph, ran down the
// page as a stair of lines and pushed the page's text onto the next. The frame ends within the
// page. A long turned text (a line up the page's margin) and a level one flow.
TEST_F(RtfWriterTest, ShortTurnedLabelsStandAtTheirPlaces)
{
    struct Case {
        const char* what;
        Rect box;
        float rotation;
        bool framed;
    } cases[] = {
        {"a year turned up", {166, 332, 174, 354}, 90, true},
        {"a year turned down", {166, 332, 174, 354}, 270, true},
        {"a word turned down at the page's right edge", {575, 200, 587, 230}, 270, true},
        {"a long line up the margin", {40, 100, 52, 500}, 90, false},
        {"a level word", {166, 332, 190, 340}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageObject label = textItem(kParagraph, "Label", c.box);
        label.get_text()->rotation = c.rotation;
        std::vector<Page> pages;
        pages.push_back(pageOf(1, objectList(textItem(kParagraph, "Above", {72, 100, 540, 112}), std::move(label),
                                             textItem(kParagraph, "Below", {72, 370, 540, 382}))));
        std::filesystem::remove(folder.file("doc.rtf"));
        const std::string rtf = convert(std::move(pages));
        const size_t at = rtf.find("Label");
        ASSERT_NE(at, std::string::npos) << rtf;
        const std::string format = rtf.substr(rtf.rfind("\\pard", at), at - rtf.rfind("\\pard", at));
        const std::string place = "\\pvpg\\phpg\\posx" + std::to_string(int(c.box.x0 * 20)) + "\\posy" +
                                  std::to_string(int(c.box.y0 * 20)) + "\\absw";
        EXPECT_EQ(format.find(place) != std::string::npos, c.framed) << format;
        if (c.framed) {
            // The frame ends at the page's right edge at the most: readers moved one reaching
            // past it in, off its place.
            const size_t width = format.find("\\absw") + 5;
            EXPECT_LE(c.box.x0 * 20 + std::stoi(format.substr(width)), 612 * 20) << format;
        }
        EXPECT_LT(rtf.find("Above"), at);
        EXPECT_LT(at, rtf.find("Below"));
    }
}

// A drawing with words on it stays at its place out of the text's flow: the picture behind the
// text, each label in a frame at its own place. In the flow its labels would stack one under the
// other in a narrow column, pages long.
TEST_F(RtfWriterTest, DrawingLabelsStayOnTheDrawing)
{
    std::vector<PageObject> objects;
    objects.push_back(textItem(kParagraph, "running text", {72, 100, 540, 114}));
    Page page = pageOf(1, std::move(objects));
    FatObject drawing;
    drawing.rect = {300, 400, 500, 500};
    drawing.objects.push_back(figureItem(drawing.rect, 10, 8, 3, 200));
    drawing.objects.push_back(textItem(kParagraph, "Thread", {310, 410, 340, 420}));
    drawing.objects.push_back(textItem(kParagraph, "Instance", {420, 470, 460, 480}));
    page.fat_objects.push_back(std::move(drawing));
    std::vector<Page> pages;
    pages.push_back(std::move(page));
    const std::string rtf = convert(std::move(pages));
    EXPECT_NE(rtf.find("\\shpleft6000\\shptop8000\\shpright10000\\shpbottom10000\\shpbxpage\\shpbypage\\shpwr3"
                       "\\shpwrk0\\shpfblwtxt1"),
              std::string::npos)
        << rtf.substr(0, 800);
    for (const char* frame : {"\\posx6200\\posy8200", "\\posx8400\\posy9400"})
        EXPECT_NE(rtf.find(frame), std::string::npos) << frame;
    const std::string text = readRtf(rtf).utf8();
    for (const char* word : {"running text", "Thread", "Instance"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
    // The running text is not framed.
    const size_t running = rtf.find("running text");
    ASSERT_NE(running, std::string::npos);
    EXPECT_EQ(rtf.substr(rtf.rfind("\\pard", running), running - rtf.rfind("\\pard", running)).find("\\pvpg"),
              std::string::npos);
}

// A drawing stands out of the flow, so the text below it keeps the gap the drawing stands in,
// from the page's top or from the text above it; the text's usual gaps are capped at 24 points,
// and one was set over the drawing (a figure's box over the paragraph under its caption). A
// second column flowing on under the first has that gap kept already: kept again from the
// page's top, it pushed the column a drawing's height further down.
TEST_F(RtfWriterTest, TextBelowADrawingStartsUnderIt)
{
    struct Case {
        const char* what;
        std::vector<Rect> texts;  // the last one is looked at
        Rect drawing;
        const char* space;
        Rect second_column = {};  // where the last text stands in a column of its own, if it does
    } cases[] = {
        // Less the two points of the paragraphs the drawing is anchored in and closed by.
        {"first text of the page", {{72, 320, 540, 334}}, {300, 100, 500, 300}, "\\sb5640"},
        {"after text above the drawing", {{72, 60, 540, 74}, {72, 320, 540, 334}}, {300, 100, 500, 300}, "\\sb4920"},
        {"beside the drawing", {{72, 200, 280, 214}}, {300, 100, 500, 300}, "\\sb0"},
        {"a drawing further down", {{72, 60, 540, 74}, {72, 120, 540, 134}}, {300, 400, 500, 500}, "\\sb480"},
        {"a second column flowing on", {{72, 320, 300, 334}, {330, 320, 380, 334}}, {100, 100, 380, 300}, "\\sb0",
         {320, 0, 390, 792}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PageObject> objects;
        for (size_t k = 0; k < c.texts.size(); ++k)
            objects.push_back(textItem(kParagraph, k + 1 == c.texts.size() ? "looked at" : "above", c.texts[k]));
        Column second;
        second.rect = c.second_column;
        if (second.rect.x1 > second.rect.x0) {
            second.objects.push_back(std::move(objects.back()));
            objects.pop_back();
        }
        Page page = pageOf(1, std::move(objects));
        if (!second.objects.empty()) {
            page.sections.front().columns.front().rect = {36, 0, 310, 792};
            page.sections.front().columns.push_back(std::move(second));
        }
        FatObject drawing;
        drawing.rect = c.drawing;
        drawing.objects.push_back(figureItem(drawing.rect, 10, 8, 3, 200));
        page.fat_objects.push_back(std::move(drawing));
        std::vector<Page> pages;
        pages.push_back(std::move(page));
        std::filesystem::remove(folder.file("doc.rtf"));
        const std::string rtf = convert(std::move(pages));
        const size_t text = rtf.find("looked at");
        ASSERT_NE(text, std::string::npos);
        const std::string format = rtf.substr(rtf.rfind("\\pard", text), text - rtf.rfind("\\pard", text));
        EXPECT_NE(format.find(std::string(c.space) + "\\"), std::string::npos) << format;
    }
}

// A page of example boxes, each a drawing with its title on it, and a footnote at the page's
// foot, as in a TeX package's manual: the paragraphs the pictures are anchored in are a point
// high, and the footnote keeps the gap above it less what they took, so LibreOffice sets it at
// its place on its page. With a line of the body's size for each anchor it went over the page's
// end, a page of its own for every such page.
TEST_F(RtfWriterTest, AnchorsOfDrawingsTakeNoRoomInTheFlow)
{
    if (!std::filesystem::exists("/usr/bin/soffice"))
        GTEST_SKIP() << "no LibreOffice";
    std::vector<PageObject> objects;
    objects.push_back(textItem(kParagraph, "Footnote", {72, 720, 300, 730}));
    objects.back().get_text()->lines[0].spans[0].style.font_size = 8;
    Page page = pageOf(1, std::move(objects));
    for (int k = 0; k < 10; ++k) {
        const float top = 40 + 66.0f * float(k);
        FatObject drawing;
        drawing.rect = {72, top, 540, top + 60};
        drawing.objects.push_back(figureItem(drawing.rect, 10, 8, 3, 200));
        drawing.objects.push_back(textItem(kParagraph, "Box" + std::to_string(k), {80, top + 4, 140, top + 16}));
        page.fat_objects.push_back(std::move(drawing));
    }
    std::vector<Page> pages;
    pages.push_back(std::move(page));
    const std::string boxes = laidOutBoxes(std::move(pages));
    const size_t footnote = boxes.find(">Footnote<");
    ASSERT_NE(footnote, std::string::npos) << boxes;
    // On the first page, a point or two lower than in the source at most.
    EXPECT_EQ(boxes.find("<page ", boxes.find("<page ") + 1), std::string::npos) << boxes;
    EXPECT_NEAR(wordSide(boxes, "Footnote", "yMin"), 720, 3) << boxes;
    EXPECT_NEAR(wordSide(boxes, "Box9", "yMin"), 40 + 66 * 9 + 4, 2) << boxes;
}

// A picture the text stands on lies behind it at its place, and LibreOffice sets the words on it
// in their order on the one page, and a text under the picture as far under the words on it as
// in the source: a slide's background as large as the page, and a box with a label on it above
// a paragraph. In the flow, the slide's picture filled its page and pushed the words set on it
// onto the next.
TEST_F(RtfWriterTest, TextOnAPictureStandsOnIt)
{
    if (!std::filesystem::exists("/usr/bin/soffice"))
        GTEST_SKIP() << "no LibreOffice";
    struct Case {
        const char* what;
        Rect picture;
        std::vector<std::pair<const char*, Rect>> words;
    } cases[] = {
        {"a slide's background", {0, 0, 612, 792},
         {{"Title", {100, 60, 400, 80}}, {"Point", {100, 300, 400, 312}}, {"Foot", {100, 700, 400, 712}}}},
        {"a box with its label on it", {72, 100, 540, 300}, {{"Label", {100, 150, 300, 162}}, {"Below", {72, 340, 540, 352}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder.file("doc.rtf"));
        std::vector<PageObject> objects;
        objects.push_back(figureItem(c.picture, 10, 8, 3, 200));
        for (const auto& [word, rect] : c.words)
            objects.push_back(textItem(kParagraph, word, rect));
        std::vector<Page> pages;
        pages.push_back(pageOf(1, std::move(objects)));
        const std::string boxes = laidOutBoxes(std::move(pages));
        EXPECT_EQ(boxes.find("<page ", boxes.find("<page ") + 1), std::string::npos) << boxes;
        const auto& [first, first_rect] = c.words.front();
        const double top = wordSide(boxes, first, "yMin");
        ASSERT_GT(top, 0) << boxes;
        for (size_t k = 1; k < c.words.size(); ++k) {
            const auto& [word, rect] = c.words[k];
            EXPECT_GT(wordSide(boxes, word, "yMin"), wordSide(boxes, c.words[k - 1].first, "yMin")) << word;
            if (rect.y0 >= c.picture.y1) {
                EXPECT_NEAR(wordSide(boxes, word, "yMin") - top, rect.y0 - first_rect.y0, 3) << word << "\n" << boxes;
            }
        }
    }
}

// A slide's background that the layout put in a narrow column of the title's band, beside the
// title, lies behind the texts of the bands under it that stand on it: in the flow, as tall as
// the page, it took a page of its own and pushed the slide's text onto the next.
TEST_F(RtfWriterTest, BackgroundInANarrowColumnLiesBehindTheBandsOnIt)
{
    if (!std::filesystem::exists("/usr/bin/soffice"))
        GTEST_SKIP() << "no LibreOffice";
    Page page = pageOf(1, objectList(figureItem({0, 0, 612, 792}, 10, 8, 3, 200)));
    Section& title = page.sections.front();
    title.rect = {20, 40, 590, 90};
    title.columns.front().rect = {20, 80, 90, 81};
    Column beside;
    beside.rect = {100, 40, 590, 90};
    beside.objects.push_back(textItem(kParagraph, "Title", {100, 60, 400, 80}));
    title.columns.push_back(std::move(beside));
    Section body;
    body.rect = {20, 100, 590, 720};
    Column column;
    column.rect = body.rect;
    column.objects.push_back(textItem(kParagraph, "Point", {100, 300, 400, 312}));
    column.objects.push_back(textItem(kParagraph, "Foot", {100, 700, 400, 712}));
    body.columns.push_back(std::move(column));
    page.sections.push_back(std::move(body));
    std::vector<Page> pages;
    pages.push_back(std::move(page));
    const std::string boxes = laidOutBoxes(std::move(pages));
    EXPECT_EQ(boxes.find("<page ", boxes.find("<page ") + 1), std::string::npos) << boxes;
    for (const char* word : {"Title", "Point", "Foot"})
        EXPECT_GT(wordSide(boxes, word, "yMin"), 0) << word << "\n" << boxes;
}

// Two columns of text with the page's number at the foot in a column of its own, as the layout
// gives a TeX manual's page whose number stands under the second column: LibreOffice sets the
// columns side by side on the one page, the number at its place. Counted as a third column, the
// number, too narrow for one, had the page's text flow in one column down the page and over it.
TEST_F(RtfWriterTest, PageNumberBesideColumnsLeavesThemColumns)
{
    if (!std::filesystem::exists("/usr/bin/soffice"))
        GTEST_SKIP() << "no LibreOffice";
    std::vector<PageObject> left;
    left.push_back(textItem(kParagraph, "Left", {60, 88, 290, 100}));
    Page page = pageOf(1, std::move(left));
    page.sections.front().columns.front().rect = {60, 88, 290, 700};
    for (const auto& [rect, word] : {std::pair{Rect{320, 88, 550, 700}, "Right"}, {Rect{472, 715, 487, 725}, "5"}}) {
        Column column;
        column.rect = rect;
        column.objects.push_back(textItem(kParagraph, word, {rect.x0, rect.y0, rect.x0 + 40, rect.y0 + 10}));
        page.sections.front().columns.push_back(std::move(column));
    }
    std::vector<Page> pages;
    pages.push_back(std::move(page));
    const std::string boxes = laidOutBoxes(std::move(pages));
    EXPECT_EQ(boxes.find("<page ", boxes.find("<page ") + 1), std::string::npos) << boxes;
    EXPECT_NEAR(wordSide(boxes, "Right", "xMin"), 320, 3) << boxes;
    EXPECT_NEAR(wordSide(boxes, "Right", "yMin"), wordSide(boxes, "Left", "yMin"), 2) << boxes;
    EXPECT_NEAR(wordSide(boxes, "5", "yMin"), 715, 3) << boxes;
}

// A slide's footer beside its number, repeated at the foot of each page, stands at its place in a
// frame anchored on its own page, its band takes no section, and the text keeps above it: in the
// flow, with the room above it measured from the text over it, a reader setting that text a
// little taller pushed the footer onto a page of its own. The number, in a column of notes beside
// the text, is set once, in its own frame, not a second time as a note beside the text.
TEST_F(RtfWriterTest, RunningFootStandsAtItsPlace)
{
    const Rect foot{72, 744, 300, 753}, number{530, 745, 536, 753};
    const auto slides = [&](bool notes) {
        std::vector<Page> pages;
        for (int n = 1; n <= 2; ++n) {
            Page page = pageOf(n, objectList(textItem(kParagraph, "Body text", {72, 100, 500, 112})));
            Section own;
            const std::pair<Rect, std::string> lines[] = {{foot, "Orlo Conference 2005"}, {number, std::to_string(n)}};
            for (const auto& [rect, word] : lines) {
                Column column;
                column.rect = rect;
                column.objects.push_back(textItem(kParagraph, word, rect));
                column.objects.back().get_text()->space_before = 632;
                own.columns.push_back(std::move(column));
            }
            if (notes) {
                Section& text = page.sections.front();
                text.columns.front().rect = {72, 100, 500, 753};
                // A text beside the foot, begun above it, runs down past the number's top.
                text.columns.front().objects.push_back(textItem(kParagraph, "Closing words", {400, 600, 500, 750}));
                text.columns.front().objects.push_back(std::move(own.columns.front().objects.front()));
                text.columns.push_back(std::move(own.columns.back()));
            } else {
                page.sections.push_back(std::move(own));
            }
            pages.push_back(std::move(page));
        }
        return pages;
    };
    for (const bool notes : {false, true}) {
        SCOPED_TRACE(notes ? "the number in a column of notes" : "a band of their own");
        std::filesystem::remove(folder.file("doc.rtf"));
        const std::string rtf = convert(slides(notes));
        const auto count = [&rtf](const std::string& what) {
            size_t found = 0;
            for (size_t at = rtf.find(what); at != std::string::npos; at = rtf.find(what, at + 1))
                ++found;
            return found;
        };
        EXPECT_EQ(count("\\pvpg\\phpg\\posx1440\\posy14880\\absw5040\\ql\\fi0\\li0\\ri0\\sb0\\sa0\\sl0"), 2u)
            << rtf;
        EXPECT_EQ(count("Orlo Conference 2005"), 2u);
        EXPECT_EQ(count("\\posx10600"), 2u) << rtf;
        EXPECT_EQ(count("\\sect\\sectd"), 1u) << rtf;  // the second page's, and no band of the feet
        // The text flows no lower than the footer's top, where it would run behind its words.
        EXPECT_EQ(count("\\margbsxn960"), 2u);
    }
    if (!std::filesystem::exists("/usr/bin/soffice"))
        GTEST_SKIP() << "no LibreOffice";
    std::filesystem::remove(folder.file("doc.rtf"));
    const std::string boxes = laidOutBoxes(slides(false));
    const size_t second = boxes.find("<page ", boxes.find("<page ") + 1);
    ASSERT_NE(second, std::string::npos) << boxes;
    EXPECT_EQ(boxes.find("<page ", second + 1), std::string::npos) << boxes;
    EXPECT_NEAR(wordSide(boxes, "Conference", "yMin"), 744, 3) << boxes;
    EXPECT_NEAR(wordSide(boxes.substr(second), "Conference", "yMin"), 744, 3) << boxes;
}

// Columns that are not a set of equal columns a fifth of the measure wide or more stand side by
// side at their places, each as wide as in the source: an index in narrow columns, one of them
// empty, and a wide column of long lines beside a narrow one. Flowing one after the other, the
// index's columns ran down the page and over it; in equal shares of the measure, the wide
// column's lines wrapped.
TEST_F(RtfWriterTest, UnequalAndNarrowColumnsStandSideBySide)
{
    if (!std::filesystem::exists("/usr/bin/soffice"))
        GTEST_SKIP() << "no LibreOffice";
    struct Case {
        const char* what;
        std::vector<std::pair<Rect, std::string>> columns;  // an empty text leaves its column empty
        const char* last;                                   // the last word of the first column's line
    } cases[] = {
        {"an index in narrow columns",
         {{{36, 88, 120, 700}, "Alpha"},
          {{136, 88, 220, 700}, ""},
          {{236, 88, 320, 700}, "Gamma"},
          {{336, 88, 420, 700}, "Delta"},
          {{436, 88, 520, 700}, "Omega"}},
         "Alpha"},
        {"a wide column beside a narrow one",
         {{{36, 88, 426, 700}, "Wide words across the whole of this column set in one line ending"},
          {{442, 88, 526, 700}, "Narrow"}},
         "ending"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page page = pageOf(1, {});
        Section& section = page.sections.front();
        section.columns.clear();
        for (const auto& [rect, text] : c.columns) {
            Column column;
            column.rect = rect;
            if (!text.empty())
                for (float top = rect.y0; top < 200; top += 30)
                    column.objects.push_back(textItem(kParagraph, text, {rect.x0, top, rect.x1, top + 12}));
            section.columns.push_back(std::move(column));
        }
        std::vector<Page> pages;
        pages.push_back(std::move(page));
        std::filesystem::remove(folder.file("doc.rtf"));
        const std::string boxes = laidOutBoxes(std::move(pages));
        EXPECT_EQ(boxes.find("<page ", boxes.find("<page ") + 1), std::string::npos) << boxes;
        const double top = wordSide(boxes, c.columns.front().second.substr(0, c.columns.front().second.find(' ')), "yMin");
        EXPECT_NEAR(wordSide(boxes, c.last, "yMin"), top, 2) << "the first column's line is whole\n" << boxes;
        for (const auto& [rect, text] : c.columns) {
            if (text.empty())
                continue;
            const std::string word = text.substr(0, text.find(' '));
            EXPECT_NEAR(wordSide(boxes, word, "xMin"), rect.x0, 3) << word << "\n" << boxes;
            EXPECT_NEAR(wordSide(boxes, word, "yMin"), top, 2) << word << "\n" << boxes;
        }
    }
}

// Narrow columns of a list of labelled entries well below the page's top, each label on a line of
// its own and the entries under it set in, each with its icon at its place a few points before
// it, as a package's manual lists its pictures: LibreOffice sets every label and entry where the
// source has it, beside its icon, on the one page. The columns' first lines started at the top
// margin, above their icons; an entry set in further than half its column stood at that half;
// and the reader's own distance round each icon pushed the entry beside it onto the lines below,
// and the columns over the page's end.
TEST_F(RtfWriterTest, EntriesOfAListInColumnsStandBesideTheirIcons)
{
    if (!std::filesystem::exists("/usr/bin/soffice"))
        GTEST_SKIP() << "no LibreOffice";
    Page page = pageOf(1, {});
    Section& section = page.sections.front();
    section.columns.clear();
    std::vector<std::pair<std::string, Rect>> words;
    for (int c = 0; c < 3; ++c) {
        const float left = 90 + 160.0f * float(c);
        Column column;
        column.rect = {c == 0 ? 36 : left, 125, left + 80, 700};
        for (int k = 0; k < 8; ++k) {
            const float top = 125 + 30.0f * float(k);
            const std::string n = std::to_string(c) + std::to_string(k);
            const Rect label{left, top, left + 22, top + 12}, entry{left + 36, top + 15, left + 76, top + 27};
            column.objects.push_back(textItem(kParagraph, "lab" + n, label));
            column.objects.push_back(figureItem({left + 15, top + 16, left + 31, top + 25}, 8, 4, 3, 90));
            column.objects.push_back(textItem(kParagraph, "ent" + n, entry));
            words.push_back({"lab" + n, label});
            words.push_back({"ent" + n, entry});
        }
        section.columns.push_back(std::move(column));
    }
    std::vector<Page> pages;
    pages.push_back(std::move(page));
    const std::string boxes = laidOutBoxes(std::move(pages));
    EXPECT_EQ(boxes.find("<page ", boxes.find("<page ") + 1), std::string::npos) << "one page";
    for (const auto& [word, rect] : words) {
        EXPECT_NEAR(wordSide(boxes, word, "xMin"), rect.x0, 3) << word;
        EXPECT_NEAR(wordSide(boxes, word, "yMin"), rect.y0, 4) << word;
    }
}

// A column of margin notes beside the text goes down the page with it: each note in a frame
// placed from the paragraph that reaches down to it, written just before that paragraph, and
// the text indented from the page's margin as in the source, clear of the notes. Written whole
// before the text, the notes stood at the page's top and pushed the text down by their lines.
// Beside a table, whose rows would take the frame in, or below all the text a note flows.
TEST_F(RtfWriterTest, MarginNotesStandBesideTheirText)
{
    struct Case {
        const char* what;
        Rect note;
        AlignmentType alignment;
        const char* frame;  // none when the note flows
        const char* after;  // the text written before the note
        const char* next;   // the text written after it, if any
        bool table = false;  // the text beside the note is a table's
    } cases[] = {
        {"at the paragraph's first line", {40, 300, 90, 310}, kAlignLeft,
         "\\pvpara\\phpg\\posx800\\posy0\\absw1480", "first text", "beside text"},
        {"at a later line", {40, 320, 90, 330}, kAlignLeft, "\\pvpara\\phpg\\posx800\\posy400\\absw1480",
         "first text", "beside text"},
        {"set flush right", {40, 300, 90, 310}, kAlignRight, "\\pvpara\\phpg\\posx320\\posy0\\absw1480",
         "first text", "beside text"},
        {"beside a table", {40, 300, 90, 310}, kAlignLeft, nullptr, "first text", "cell", true},
        {"below all the text", {40, 700, 90, 710}, kAlignLeft, nullptr, "last text", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page page = pageOf(1, objectList(textItem(kParagraph, "first text", {120, 100, 560, 140}),
                                         c.table ? tableItem({{"cell"}}, {120, 300, 560, 340})
                                                 : textItem(kParagraph, "beside text", {120, 300, 560, 340}),
                                         textItem(kParagraph, "last text", {120, 500, 560, 540})));
        Section& section = page.sections.front();
        section.columns.front().rect = {110, 0, 576, 792};
        Column notes;
        notes.rect = {36, 0, 100, 792};
        notes.objects.push_back(textItem(kParagraph, "NOTE", c.note));
        notes.objects.back().get_text()->alignment = c.alignment;
        section.columns.insert(section.columns.begin(), std::move(notes));
        std::vector<Page> pages;
        pages.push_back(std::move(page));
        std::filesystem::remove(folder.file("doc.rtf"));
        const std::string rtf = convert(std::move(pages));
        const std::string text = readRtf(rtf).utf8();
        const size_t note = text.find("NOTE");
        ASSERT_NE(note, std::string::npos) << text;
        EXPECT_LT(text.find(c.after), note) << text;
        if (c.next) {
            EXPECT_EQ(text.find_first_not_of(" \n", note + 4), text.find(c.next)) << text;
        }
        if (c.frame) {
            EXPECT_NE(rtf.find(c.frame), std::string::npos) << rtf.substr(0, 1500);
        } else {
            EXPECT_EQ(rtf.find("\\pvpara"), std::string::npos);
        }
        // The text stands where it does in the source, 84 points in from the margin.
        const size_t last = rtf.find("last text");
        EXPECT_NE(rtf.substr(rtf.rfind("\\pard", last), last - rtf.rfind("\\pard", last)).find("\\li1680\\"),
                  std::string::npos);
    }
}

// The rows of the RTF's tables, one line a row: its cells' right edges (twips), a cell over
// several rows marked ^ in its first row and | in those below, then the cells' texts.
std::vector<std::string> tableRows(const std::string& rtf)
{
    std::vector<std::string> rows;
    for (size_t row = rtf.find("\\trowd"); row != std::string::npos; row = rtf.find("\\trowd", row + 1)) {
        const size_t end = rtf.find("\\row", row + 6);
        std::string seen;
        for (size_t at = rtf.find("\\tcelld", row); at < end; at = rtf.find("\\tcelld", at + 1)) {
            const size_t right = rtf.find("\\cellx", at);
            const std::string definition = rtf.substr(at, right - at);
            seen += definition.find("\\clvmgf") != std::string::npos   ? "^"
                    : definition.find("\\clvmrg") != std::string::npos ? "|"
                                                                       : "";
            seen += std::to_string(std::atoi(rtf.c_str() + right + 6)) + " ";
        }
        seen += ":";
        for (size_t at = rtf.find("\\intbl", row); at < end; at = rtf.find("\\intbl", at + 1)) {
            const size_t text = rtf.find(' ', at) + 1;
            seen += " " + rtf.substr(text, rtf.find("\n\\cell", text) - text);
        }
        rows.push_back(seen);
    }
    return rows;
}

// Narrow columns of texts side by side, the sides of an equation, stand side by side as a row
// of cells without rules, a letter and its prime on one line of a cell. Flowing one after the
// other they took a line each, "x" under "=" under "′". A wider column among them is text that
// flows as before.
TEST_F(RtfWriterTest, NarrowColumnsSideBySideAreARow)
{
    struct Case {
        const char* what;
        float right;  // the right edge of the equation's last column
        bool row;
    } cases[] = {
        {"the sides of an equation", 373, true},
        {"a wide column among them", 520, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page page = pageOf(1, objectList(textItem(kParagraph, "x", {288, 593, 294, 600}),
                                         textItem(kParagraph, "\xE2\x80\xB2", {294, 590, 297, 595}),
                                         textItem(kParagraph, "y", {288, 608, 294, 615})));
        Section& section = page.sections.front();
        section.columns.front().rect = {36, 580, 303, 620};  // runs on to the margin
        for (const auto& [text, left, right] : {std::tuple{"=", 307.0f, 322.0f}, {"x times", 324.0f, c.right}}) {
            Column column;
            column.rect = {left, 580, right, 620};
            column.objects.push_back(textItem(kParagraph, text, {left, 593, right, 600}));
            column.objects.push_back(textItem(kParagraph, text, {left, 608, right, 615}));
            section.columns.push_back(std::move(column));
        }
        std::vector<Page> pages;
        pages.push_back(std::move(page));
        std::filesystem::remove(folder.file("doc.rtf"));
        const std::string rtf = convert(std::move(pages));
        const std::vector<std::string> rows = tableRows(rtf);
        if (c.row) {
            ASSERT_EQ(rows.size(), 1u) << rtf;
            EXPECT_EQ(rows.front(), "5420 5760 7220 : x\\u8242?\\par y =\\par = x times\\par x times") << rtf;
        } else {
            EXPECT_TRUE(rows.empty()) << rtf;
        }
    }
}


// Takes `cells` (highest first) out of the table's grid.
void dropCells(TableObject& table, const std::vector<size_t>& cells)
{
    for (size_t cell : cells) {
        table.table_cells.erase(table.table_cells.begin() + long(cell));
        table.cell_texts.erase(table.cell_texts.begin() + long(cell));
    }
}

// A document of one page holding `object` alone.
std::vector<Page> pageWith(PageObject object)
{
    std::vector<PageObject> objects;
    objects.push_back(std::move(object));
    std::vector<Page> pages;
    pages.push_back(pageOf(1, std::move(objects)));
    return pages;
}

// A cell goes to the grid places it covers: one cell as wide as its columns, one over several
// rows merged down into the rows below it. A span never runs over another cell's place nor off
// the grid, and two cells at one place keep both their words.
TEST_F(RtfWriterTest, TableCellsCoverTheirGridPlaces)
{
    using Places = std::vector<std::pair<size_t, CellPosition>>;  // a cell of the 3 x 3 grid and its new places
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> texts;
        Places places;
        std::vector<size_t> dropped;  // cells taken out of the grid, highest first
        std::vector<std::string> rows;
    } cases[] = {
        {"spans",
         {{"Region", "-", "Total"}, {"T2A", "north", "41"}, {"-", "south", "42"}},
         {{0, {1, 1, 1, 2}}, {3, {2, 3, 1, 1}}},
         {6, 1},
         {"4000 6000 : Region Total", "^2000 4000 6000 : T2A north 41", "|2000 4000 6000 :  south 42"}},
        {"spans stopped by other cells and the grid's edge",
         {{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}},
         {{0, {1, 5, 1, 2}}, {4, {2, 2, 2, 9}}},
         {},
         {"2000 4000 6000 : a b c", "2000 4000 6000 : d e f", "2000 4000 6000 : g h i"}},
        {"one span over free places, stopped below",
         {{"a", "-", "c"}, {"-", "-", "f"}, {"g", "h", "i"}},
         {{0, {1, 3, 1, 2}}},
         {4, 3, 1},
         {"^4000 6000 : a c", "|4000 6000 :  f", "2000 4000 6000 : g h i"}},
        {"two cells at one place",
         {{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}},
         {{1, {1, 1, 1, 1}}},
         {},
         {"2000 4000 6000 : a\\par b  c", "2000 4000 6000 : d e f", "2000 4000 6000 : g h i"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder.file("doc.rtf"));
        PageObject object = tableItem(c.texts, {36, 200, 336, 260});
        TableObject* table = object.get_table();
        for (const auto& [cell, place] : c.places)
            table->table_cells[cell].first = place;
        dropCells(*table, c.dropped);
        EXPECT_EQ(tableRows(convert(pageWith(std::move(object)))), c.rows);
    }
}

// A cell's text stands where its source has it: a name at the top of the rows it covers stays at
// the top, one in their middle is centred, and a text that fills its row (or a mark in the
// middle of its line) stands at the top.
TEST_F(RtfWriterTest, TableCellTextStandsWhereItsSourceHasIt)
{
    struct Case {
        const char* name;
        int32_t last_row;  // of the first cell
        Rect text;         // of the first cell
        const char* definition;
    } cases[] = {
        {"a name at the top of the rows it covers", 3, {38, 202, 134, 214}, "\\tcelld\\clvmgf\\clvertalt"},
        {"a name in the middle of the rows it covers", 3, {38, 224, 134, 236}, "\\tcelld\\clvmgf\\clvertalc"},
        {"a text filling its row", 1, {38, 202, 134, 216}, "\\tcelld\\clvertalt"},
        {"a colon in the middle of its row", 1, {38, 207, 41, 213}, "\\tcelld\\clvertalt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder.file("doc.rtf"));
        PageObject object = tableItem({{"Name", "a"}, {"-", "b"}, {"-", "c"}}, {36, 200, 236, 260});
        TableObject* table = object.get_table();
        table->table_cells[0] = {CellPosition{1, c.last_row, 1, 1}, Rect{36, 200, 136, 200 + 20.0f * c.last_row}};
        table->cell_texts[0].front().position = c.text;
        dropCells(*table, c.last_row > 1 ? std::vector<size_t>{4, 2} : std::vector<size_t>{});
        const std::string rtf = convert(pageWith(std::move(object)));
        const size_t row = rtf.find("\\trowd");
        ASSERT_NE(row, std::string::npos);
        EXPECT_EQ(rtf.find("\\tcelld", row), rtf.find(c.definition)) << rtf.substr(row, 300);
    }
}

// LibreOffice's layout of the RTF of `pages`, as pdftotext's word boxes.
std::string RtfWriterTest::laidOutBoxes(std::vector<Page>&& pages)
{
    convert(std::move(pages));
    const ToolResult lo = runTool({"timeout", "120", "soffice", "-env:UserInstallation=file://" + folder.file("lo-profile").string(),
                                   "--headless", "--convert-to", "pdf", "--outdir", folder.path().string(),
                                   folder.file("doc.rtf").string()});
    EXPECT_EQ(lo.exitCode, 0) << lo.output;
    return runTool({"pdftotext", "-bbox", folder.file("doc.pdf").string(), "-"}).output;
}

// A key/value table after an indented paragraph, a name set large beside all its rows, as on the
// pages of a manual of encodings: LibreOffice lays out a row a line, none of the text before it
// going on into the first row's cells (an indent about as wide as a cell sets a letter a line).
TEST_F(RtfWriterTest, TableAfterAnIndentedParagraphKeepsItsRows)
{
    if (!std::filesystem::exists("/usr/bin/soffice"))
        GTEST_SKIP() << "no LibreOffice";
    PageObject object = tableItem({{"Name:", "Cyrillic", "T2A"}, {"Author:", "CyrTUG", "-"}, {"Slots:", "all", "-"}},
                                  {36, 200, 336, 245});
    TableObject* table = object.get_table();
    table->table_cells[2].first.end_row = 3;
    table->cell_texts[2].front().lines.front().spans.front().style.font_size = 20;
    dropCells(*table, {8, 5});
    std::vector<PageObject> objects;
    objects.push_back(textItem(kParagraph, "indented words", {120, 150, 400, 162}));
    objects.push_back(std::move(object));
    std::vector<Page> pages;
    pages.push_back(pageOf(1, std::move(objects)));
    // The words' tops as laid out: a row's words side by side, the rows a line apart. (Text
    // lines would not show it: the large name at the top of its rows falls between their lines.)
    const std::string text = laidOutBoxes(std::move(pages));
    const auto top_of = [&text](const std::string& word) { return wordSide(text, word, "yMin"); };
    const double name = top_of("Name:"), author = top_of("Author:"), slots = top_of("Slots:");
    ASSERT_GE(name, 0) << text;
    for (const auto& [key, value] : {std::pair{"Name:", "Cyrillic"}, {"Author:", "CyrTUG"}, {"Slots:", "all"}})
        EXPECT_NEAR(top_of(value), top_of(key), 2) << value << "\n" << text;
    EXPECT_GE(top_of("T2A"), name - 3) << text;
    EXPECT_LE(top_of("T2A"), slots) << text;
    EXPECT_GT(author, name) << text;
    EXPECT_LE(author - name, 30) << text;
    EXPECT_GT(slots, author) << text;
    EXPECT_LE(slots - author, 30) << text;
}

// Cells keep their widths wherever the table stands: a cell's right edge counts from the margin,
// as the row's left does, so a table set in from the margin has its edges moved with it.
TEST_F(RtfWriterTest, TableCellsKeepTheirWidthsBesideTheMargin)
{
    struct Case {
        float left;                 // the table's left edge on a page of 36-point margins
        const char* row;            // the row's left and its cells' right edges, in twips
    } cases[] = {
        {36, "\\trleft0\\trrh400 cellx2000 cellx4000 cellx6000"},
        {136, "\\trleft2000\\trrh400 cellx4000 cellx6000 cellx8000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        std::filesystem::remove(folder.file("doc.rtf"));
        std::vector<PageObject> objects;
        const Rect rect{c.left, 200, c.left + 300, 220};
        objects.push_back(tableItem({{"north", "south", "41"}}, rect));
        objects.back().get_table()->position = rect;
        std::vector<Page> pages;
        pages.push_back(pageOf(1, std::move(objects)));
        const std::string rtf = convert(std::move(pages));
        const size_t row = rtf.find("\\trowd");
        ASSERT_NE(row, std::string::npos);
        std::string seen;
        const size_t left = rtf.find("\\trleft", row);
        seen += rtf.substr(left, rtf.find("\\trpadd", left) - left);
        for (size_t at = rtf.find("\\cellx", row); at != std::string::npos && at < rtf.find("\\row", row);
             at = rtf.find("\\cellx", at + 1))
            seen += " cellx" + std::to_string(std::atoi(rtf.c_str() + at + 6));
        EXPECT_EQ(seen, c.row);
    }
}

// LibreOffice sets a table's left edge where its source has it: at the margin under the text
// beside it, or as far in from it as the source. (Its cells have no side padding, so their
// first words stand at the edge.) Two tables with nothing between them stay two, each at its own
// edge, in LibreOffice and in pandoc.
TEST_F(RtfWriterTest, TableStandsWhereItsSourceHasItInLibreOffice)
{
    if (!std::filesystem::exists("/usr/bin/soffice"))
        GTEST_SKIP() << "no LibreOffice";
    for (const bool between : {true, false}) {
        SCOPED_TRACE(between ? "a paragraph after each table" : "one table right after the other");
        std::filesystem::remove(folder.file("doc.rtf"));
        std::vector<PageObject> objects;
        objects.push_back(textItem(kParagraph, "Margin", {36, 100, 300, 112}));
        for (const auto& [left, top, word] : {std::tuple{36.0f, 150.0f, "AtMargin"}, {136.0f, 250.0f, "SetIn"}}) {
            const float placed = between || left == 36 ? top : 170;  // or right under the first
            const Rect rect{left, placed, left + 300, placed + 20};
            objects.push_back(tableItem({{word, "south", "41"}}, rect));
            objects.back().get_table()->position = rect;
            if (between)
                objects.push_back(textItem(kParagraph, "between", {36, top + 40, 300, top + 52}));
        }
        std::vector<Page> pages;
        pages.push_back(pageOf(1, std::move(objects)));
        const std::string boxes = laidOutBoxes(std::move(pages));
        const double margin = wordSide(boxes, "Margin", "xMin");
        ASSERT_GT(margin, 0) << boxes;
        EXPECT_NEAR(wordSide(boxes, "AtMargin", "xMin"), margin, 1) << boxes;
        EXPECT_NEAR(wordSide(boxes, "SetIn", "xMin"), margin + 100, 1) << boxes;
        if (std::filesystem::exists("/usr/bin/pandoc")) {
            const std::string html = runTool({"pandoc", "-f", "rtf", "-t", "html", folder.file("doc.rtf").string()}).output;
            EXPECT_EQ(outerTables(html), 2u) << html;
        }
    }
}

// A text after a paragraph has its room above measured from the paragraph's bottom: after a
// framed line of code that the paragraph runs on round, the code inside the paragraph's box and
// written after it, and after a paragraph whose last line the layout took from higher up (a
// word set over a listing). Measured from the code's or that line's bottom, it counted the
// paragraph's lines below them again, and a TUGboat column ran over the page's end.
TEST_F(RtfWriterTest, RoomAboveIsMeasuredFromTheLowestTextBefore)
{
    // A paragraph of ten lines, 100 to 292, then the next text 10 points under it.
    struct Case {
        const char* what;
        bool framed_code;      // a line of code in a frame inside the paragraph's box, written after it
        bool line_set_higher;  // the paragraph's last line one the source set at 150, over a listing
    } cases[] = {
        {"a framed line of code inside the paragraph", true, false},
        // Set in after lines ended short, the lines from the sixth on and the last are paragraphs
        // of their own; the last one's bottom (162) once gave the room under it.
        {"the paragraph's last line set higher up", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageObject paragraph = textItem(kParagraph, "Paragraph words", {72, 100, 540, 112});
        TextObject* text = paragraph.get_text();
        for (int line = 1; line < 10; ++line) {
            text->lines.push_back(text->lines.front());
            for (float* y : {&text->lines.back().rect.y0, &text->lines.back().rect.y1})
                *y += 20.0f * float(line);
            text->lines.back().spans.front().rect = text->lines.back().rect;
            text->lines.back().spans.front().text = "more words " + std::to_string(line);
        }
        if (c.line_set_higher) {
            for (const size_t ended : {4, 8})
                text->lines[ended].line_break = true;
            for (const size_t set_in : {5, 9})
                text->lines[set_in].rect.x0 = text->lines[set_in].spans.front().rect.x0 = 100;
            TextLine& last = text->lines.back();
            last.rect.y0 = last.spans.front().rect.y0 = 150;
            last.rect.y1 = last.spans.front().rect.y1 = 162;
        }
        paragraph.position = text->position = {72, 100, 540, 292};
        std::vector<PageObject> objects = objectList(std::move(paragraph));
        if (c.framed_code)
            objects.push_back(textItem(kCode, "framed code", {100, 150, 400, 162}));
        objects.push_back(textItem(kParagraph, "Next text", {72, 302, 540, 314}));
        std::vector<Page> pages;
        pages.push_back(pageOf(1, std::move(objects)));
        std::filesystem::remove(folder.file("doc.rtf"));
        const std::string rtf = convert(std::move(pages));
        const size_t next = rtf.find("Next text");
        ASSERT_NE(next, std::string::npos) << rtf;
        const std::string format = rtf.substr(rtf.rfind("\\pard", next), next - rtf.rfind("\\pard", next));
        const size_t sb = format.find("\\sb");
        ASSERT_NE(sb, std::string::npos) << format;
        // No more than the 10 points under the paragraph; from the code's or the line's bottom
        // it was 24.
        EXPECT_LE(std::stoi(format.substr(sb + 3)), 200) << format;
    }
}

// A band of two columns under one whose left column's paragraph runs on down beside it (a
// TUGboat page cut into bands across the lines of code framed in that paragraph). With each of
// its columns under one of the band above, it goes on in that band's columns: a section of its
// own started under the paragraph's end, and the text beside the paragraph ran over the page's
// end. Either way the left column's code and the text after it have their room above measured
// from that paragraph's bottom: measured from each other's, they kept the gaps the paragraph's
// lines fill. Two columns under one (the cells of a table) would run down it one after the other:
// such a band stays a section of its own.
TEST_F(RtfWriterTest, BandGoesOnUnderTheTextAboveReachingDownIntoIt)
{
    struct Case {
        const char* what;
        float right_column;  // where the band's right column starts
        bool goes_on;
        bool two_under_left = false;  // the band's left column two, as the cells of a table
    } cases[] = {
        {"each column under one above", 320, true},
        {"the right column under both above", 280, false},
        {"two columns under the left one above", 320, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page page = pageOf(1, {});
        page.sections.clear();
        Section top;
        top.rect = {36, 36, 576, 200};
        top.columns.push_back(band_column({36, 36, 300, 200}, objectList(textItem(kParagraph, "Long", {36, 60, 300, 400}))));
        top.columns.push_back(
            band_column({320, 36, 576, 200}, objectList(textItem(kParagraph, "Right", {320, 60, 576, 190}))));
        page.sections.push_back(std::move(top));
        Section band;
        band.rect = {36, 201, 576, 700};
        const float left = c.two_under_left ? 150 : 270;
        band.columns.push_back(band_column({36, 201, left, 700},
                                      objectList(textItem(kCode, "FirstCode", {60, 250, left - 10, 260}),
                                                 textItem(kCode, "SecondCode", {60, 320, left - 10, 330}),
                                                 textItem(kParagraph, "After", {36, 404, left, 414}))));
        if (c.two_under_left)
            band.columns.push_back(band_column({160, 201, 270, 700}, objectList(textItem(kParagraph, "Cell", {160, 250, 270, 260}))));
        band.columns.push_back(band_column({c.right_column, 201, 576, 700},
                                      objectList(textItem(kParagraph, "Beside", {c.right_column, 205, 576, 215}))));
        page.sections.push_back(std::move(band));
        std::vector<Page> pages;
        pages.push_back(std::move(page));
        std::filesystem::remove(folder.file("doc.rtf"));
        const std::string rtf = convert(std::move(pages));
        const auto before = [&rtf](const std::string& word) {
            const size_t at = rtf.find(word);
            if (at == std::string::npos)
                return -1;
            const std::string format = rtf.substr(rtf.rfind("\\pard", at), at - rtf.rfind("\\pard", at));
            const size_t sb = format.find("\\sb");
            return sb == std::string::npos ? -1 : std::stoi(format.substr(sb + 3));
        };
        EXPECT_EQ(before("FirstCode"), 0) << rtf;
        EXPECT_EQ(before("SecondCode"), 0) << rtf;
        // No more than the 4 points under the paragraph; from the code's bottom it was 24.
        EXPECT_LE(before("After"), 80) << rtf;
        EXPECT_GE(before("After"), 0) << rtf;
        // Going on, the left column's objects come before the right column's, in one section.
        EXPECT_EQ(rtf.find("FirstCode") < rtf.find("Right"), c.goes_on) << rtf;
        const size_t sections = rtf.find("\\sect\\sectd", rtf.find("Long"));
        EXPECT_EQ(sections == std::string::npos || sections > rtf.find("Beside"), c.goes_on) << rtf;
        EXPECT_LT(rtf.find("Right"), rtf.find("Beside"));
    }
}

// Lines stand in LibreOffice as far apart as in the source: items of a serif word and a
// typewriter one, each a paragraph whose letters' box is shorter than the line a reader gives
// it (the writer once kept the whole gap between the boxes above each, and the reader's line
// took a Mono face's deeper descent under a Serif face's ascent, so that each item stood a few
// points lower and a page of them ran on to a page of its own), a listing set double, and one
// whose first line starts with a larger heading (which once spaced every line as far apart).
TEST_F(RtfWriterTest, LinesStandAsFarApartAsInTheSource)
{
    if (!std::filesystem::exists("/usr/bin/soffice"))
        GTEST_SKIP() << "no LibreOffice";
    const auto items = [] {
        std::vector<PageObject> objects;
        for (int k = 0; k < 12; ++k) {
            const float top = 100 + 13.0f * float(k);
            PageObject item = textItem(kParagraph, "\xE2\x80\xA2 ", {90, top, 400, top + 9});
            TextObject* text = item.get_text();
            text->lines[0].rect.y1 = top + 9;
            TextSpan& bullet = text->lines[0].spans[0];
            bullet.style.font_size = 10;
            bullet.style.font_name = "Times New Roman";
            TextSpan code = text->lines[0].spans[0];
            code.text = "key" + std::to_string(k) + "=value";
            code.style.font_name = "Courier New";
            text->lines[0].spans.push_back(code);
            objects.push_back(std::move(item));
        }
        return objects;
    };
    // A listing, so that its lines end where the source's do.
    const auto doubled = [] {
        PageObject listing(kCode, {90, 100, 400, 230}, 0.9f, 0);
        TextObject text = textObject({"line0", "line1", "line2", "line3", "line4", "line5"}, {90, 100, 400, 230}, 10);
        text.type = kCode;
        for (size_t i = 0; i < text.lines.size(); ++i) {
            text.lines[i].rect.y0 = 100 + 24.0f * float(i);
            text.lines[i].rect.y1 = text.lines[i].rect.y0 + 10;
        }
        *listing.get_text() = text;
        return objectList(std::move(listing));
    };
    // A listing whose first line starts with a heading set larger.
    const auto headed = [] {
        PageObject listing(kCode, {90, 100, 400, 150}, 0.9f, 0);
        TextObject text = textObject({"row0", "row1", "row2", "row3", "row4"}, {90, 100, 400, 150}, 10);
        text.type = kCode;
        for (size_t i = 0; i < text.lines.size(); ++i) {
            text.lines[i].rect.y0 = 100 + 11.5f * float(i);
            text.lines[i].rect.y1 = text.lines[i].rect.y0 + 10;
        }
        TextSpan heading = text.lines[0].spans[0];
        heading.text = "Heading ";
        heading.style.font_size = 14;
        text.lines[0].spans.insert(text.lines[0].spans.begin(), heading);
        *listing.get_text() = text;
        return objectList(std::move(listing));
    };
    const struct Case {
        const char* name;
        std::vector<PageObject> (*objects)();
        const char *first, *last;
        double distance;  // points between the first's and the last's baselines in the source
    } cases[] = {
        {"items of two faces", items, "key0=value", "key11=value", 11 * 13.0},
        {"a listing set double", doubled, "line0", "line5", 5 * 24.0},
        {"a heading run into the first line", headed, "row0", "row4", 4 * 11.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder.file("doc.rtf"));
        std::vector<Page> pages;
        pages.push_back(pageOf(1, c.objects()));
        const std::string boxes = laidOutBoxes(std::move(pages));
        const double first = wordSide(boxes, c.first, "yMax"), last = wordSide(boxes, c.last, "yMax");
        ASSERT_GT(first, 0) << boxes;
        EXPECT_NEAR(last - first, c.distance, c.distance * 0.04) << boxes;
    }
}

TEST_F(RtfWriterTest, CancelledConversionLeavesNoFile)
{
    {
        Fed<nimbra::conversion::rtf::Rtf> writer(input, folder.file("doc.rtf"));
        writer.add(pageOf(1, {}));
        writer.cancel();
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("doc.rtf")));
}

// A page of an index in three columns that the layout cut into bands where the middle column
// breaks off (its page numbers cut into narrow columns of their own beside the entries, a line of
// the left column's words run on into the middle one's): the left column's text reaches down past
// the first band. The bands are laid again in the three columns their words leave clear, each
// column's pieces in order, the pieces of one line side by side joined on it. Flowing as one
// column, for the text reaching past its band, they set the page's columns one after the other
// and each number on a line of its own. Texts drawn over one another (a slide's) are no such
// columns, and flow as before.
TEST_F(RtfWriterTest, IndexColumnsCutIntoBandsAreLaidAgainInTheirColumns)
{
    struct Piece {
        float x0, x1;
        const char* text;
    };
    const auto text = [](ObjectType kind, const std::vector<std::pair<float, std::vector<Piece>>>& lines,
                         bool ends_short = true) {
        PageObject object(kind, Rect{}, 0.9f, 0);
        TextObject* value = object.get_text();
        bool first = true;
        for (const auto& [top, pieces] : lines) {
            TextLine line;
            for (const Piece& piece : pieces) {
                TextSpan span;
                span.rect = {piece.x0, top, piece.x1, top + 8};
                span.text = piece.text;
                span.style.font_size = 9;
                line.spans.push_back(span);
            }
            line.rect = line.spans.front().rect;
            for (const TextSpan& span : line.spans)
                line.rect.union_rect(span.rect, false);
            line.line_break = ends_short;
            value->lines.push_back(line);
            if (first)
                value->position = line.rect;
            value->position.union_rect(line.rect, false);
            first = false;
        }
        value->lines.back().line_break = false;
        object.position = value->position;
        return object;
    };
    struct Case {
        const char* what;
        float gamma_left;  // where the right column's first text starts
        bool laid_again;
    } cases[] = {
        {"an index cut into bands", 400, true},
        {"a text drawn over the middle column's", 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page page = pageOf(1, {});
        page.sections.clear();
        std::vector<std::pair<float, std::vector<Piece>>> alpha;
        for (float y = 80; y < 390; y += 11)
            alpha.push_back({y, {{36, 120, "Alpha"}, {124, 200, ". . . . 7,"}}});
        Section top;
        top.rect = {36, 72, 576, 200};
        top.columns.push_back(band_column({36, 72, 200, 200}, objectList(text(kParagraph, alpha))));
        // An entry running on to the next line: its first line ends in the space before the next.
        top.columns.push_back(band_column({220, 72, 280, 200}, objectList(text(kParagraph, {{100, {{220, 280, "Beta "}}},
                                                                                      {111, {{220, 280, "Bravo"}}}},
                                                                           false))));
        top.columns.push_back(band_column({290, 72, 380, 200}, objectList(text(kParagraph, {{100, {{290, 380, "12,"}}},
                                                                                      {111, {{290, 380, "13,"}}}},
                                                                           false))));
        top.columns.push_back(
            band_column({c.gamma_left, 72, 576, 200}, objectList(text(kParagraph, {{100, {{c.gamma_left, 576, "Gamma"}}}}))));
        page.sections.push_back(std::move(top));
        Section band;
        band.rect = {36, 201, 576, 400};
        band.columns.push_back(band_column({36, 201, 200, 400}, {}));
        band.columns.push_back(
            band_column({220, 201, 380, 400}, objectList(text(kParagraph, {{250, {{220, 380, "Delta"}}}}))));
        std::vector<std::pair<float, std::vector<Piece>>> epsilon;
        for (float y = 250; y < 420; y += 11)
            epsilon.push_back({y, {{400, 576, "Epsilon"}}});
        band.columns.push_back(band_column({400, 201, 576, 400}, objectList(text(kParagraph, epsilon))));
        page.sections.push_back(std::move(band));
        Section last;
        last.rect = {36, 401, 576, 700};
        last.columns.push_back(band_column(
            {36, 401, 380, 700}, objectList(text(kParagraph, {{430, {{36, 120, "Tail"}, {220, 280, "Zeta"}}}}))));
        page.sections.push_back(std::move(last));
        std::vector<Page> pages;
        pages.push_back(std::move(page));
        std::filesystem::remove(folder.file("doc.rtf"));
        const std::string rtf = convert(std::move(pages));
        const auto at = [&rtf](const char* word) { return rtf.find(word); };
        for (const char* word : {"Alpha", "Beta", "Bravo", "12,", "13,", "Gamma", "Delta", "Epsilon", "Tail", "Zeta"})
            EXPECT_NE(at(word), std::string::npos) << word << "\n" << rtf;
        // The first band starts a section of three columns, and a line's entry and its numbers
        // are one line.
        EXPECT_EQ(rtf.find("\\cols3") < at("Alpha"), c.laid_again) << rtf;
        EXPECT_EQ(at("Beta 12,") != std::string::npos, c.laid_again) << rtf;
        if (!c.laid_again)
            continue;
        // Column by column, each in its order down the page; the left column's words of the line
        // run on into the middle one stay in the left one.
        EXPECT_LT(at("Alpha"), at("Tail"));
        EXPECT_LT(at("Tail"), at("Beta"));
        EXPECT_LT(at("Beta"), at("Delta"));
        EXPECT_LT(at("Delta"), at("Zeta"));
        EXPECT_LT(at("Zeta"), at("Gamma"));
        EXPECT_LT(at("Gamma"), at("Epsilon"));
        // Each line of the entry with its numbers, the first running on into the second.
        EXPECT_NE(at("Beta 12, Bravo 13,"), std::string::npos) << rtf;
    }
}

}  // namespace
}  // namespace orlo::test
