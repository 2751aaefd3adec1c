// Unit conversions, number printing, borders and the small XML helpers of the Word model.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "DocxChecks.h"
#include "conversion/writers/docx/nimdocx/nimdocx.h"

namespace {

using namespace orlo::test::docx;

// Conversions to twips, EMU and millimetres drop the fraction, while those to points, centimetres
// and inches keep it. Because truncation follows floating-point arithmetic, a change in the order
// of the operations can move a result by one unit.
TEST(DocxUnits, ConversionsTruncateTowardZeroInTheirOwnOrder)
{
    struct Case {
        const char* name;
        // Wrapping each call as a function returning double lets helpers with different result
        // types share one table.
        std::function<double()> convert;
        double expected;
    };
    // 2.675 * 20 = 53.5 gives 53, where rounding would give 54; -0.06 * 20 = -1.2 gives -1, where
    // a floor would give -2. 0.29 * 12700 is 3683 on paper, but the double lies just below it, so
    // 3682 is expected.
    const Case cases[] = {
        {"Pt2Twip 2.675", [] { return nimdocx::Pt2Twip(2.675); }, 53},
        {"Pt2Twip 595.3", [] { return nimdocx::Pt2Twip(595.3); }, 11906},
        {"Pt2Twip -0.06", [] { return nimdocx::Pt2Twip(-0.06); }, -1},
        {"Pt2Emu 0.29", [] { return nimdocx::Pt2Emu(0.29); }, 3682},
        {"Pt2Emu 1.1", [] { return nimdocx::Pt2Emu(1.1); }, 13970},
        {"MM2Twip 10", [] { return nimdocx::MM2Twip(10); }, 566},
        {"Twip2MM 1440", [] { return nimdocx::Twip2MM(1440); }, 25},
        {"CM2Twip 2.54", [] { return nimdocx::CM2Twip(2.54); }, 1440},
        {"Inch2MM 1", [] { return nimdocx::Inch2MM(1); }, 25},
        {"Inch2Twip 0.5", [] { return nimdocx::Inch2Twip(0.5); }, 720},
        {"Cm2Pt 0.4", [] { return nimdocx::Cm2Pt(0.4); }, 0.4 * 28.35},
        {"Pt2Cm 28.35", [] { return nimdocx::Pt2Cm(28.35); }, 1},
        {"Inch2Emu 0.5", [] { return nimdocx::Inch2Emu(0.5); }, 457200.0},
        {"Emu2Pt 12700", [] { return nimdocx::Emu2Pt(12700); }, 1.0},
        {"Twip2Pt 30", [] { return nimdocx::Twip2Pt(30); }, 1.5},
        {"Twip2CM 1440", [] { return nimdocx::Twip2CM(1440); }, 2.54},
        {"Emu2Inch 914400", [] { return nimdocx::Emu2Inch(914400); }, 1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.convert(), c.expected) << c.name;
    // 72 / 2.54 would give about 11.3386, far outside this tolerance.
    EXPECT_NEAR(nimdocx::Cm2Pt(0.4), 11.34, 1e-12);  // 28.35 per centimetre, not 72 / 2.54
}

TEST(DocxUnits, DoublesArePlainDecimalsWithSeventeenDigits)
{
    // Seventeen significant digits are enough to read back the same double, at the price of tails
    // such as 20.199999999999999. Trailing zeros are dropped, and very small or large values are
    // written out without an exponent.
    const std::pair<double, const char*> cases[] = {
        {21, "21"}, {20.5, "20.5"}, {10.1 * 2, "20.199999999999999"}, {0, "0"}, {-3, "-3"},
        {1e-05, "0.000010000000000000001"}, {0.6 * 8, "4.7999999999999998"}, {1e20, "100000000000000000000"},
        {-0.25, "-0.25"}, {123456.5, "123456.5"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(nimdocx::FormatDouble(value), text) << value;
    // The second argument counts significant digits, not decimals: zeros after the point are not
    // counted, so six digits of 0.07874015... end at 0.0787402.
    EXPECT_EQ(nimdocx::FormatDouble(1000.0 / 12700, 6), "0.0787402");
    EXPECT_EQ(nimdocx::FormatDouble(7.874015748031496e-05, 6), "0.0000787402");
}

TEST(DocxUnits, BordersWriteStyleEighthsOfAPointAndColour)
{
    struct Case {
        // Held as int so that the table can include 9, a style without a name of its own, which is
        // written as single.
        int style;
        double width;
        const char* val;
        const char* size;
    };
    // The size is the width times eight, printed unrounded: 0.6 * 8 becomes 4.7999999999999998.
    // Style none still writes its size and colour.
    const Case cases[] = {{nimdocx::Box::None, 0.5, "none", "4"}, {9, 0.5, "single", "4"}, {nimdocx::Box::Double, 0.75, "double", "6"},
                          {nimdocx::Box::DotDash, 0.6, "dotDash", "4.7999999999999998"}, {nimdocx::Box::Wave, 1, "wave", "8"}};
    for (const Case& c : cases) {
        // A new tree for each case makes the first call create w:top and the second one meet an
        // existing element.
        pugi::xml_document tree;
        pugi::xml_node borders = tree.append_child("w:pBdr");
        nimdocx::SetBorders(borders, "w:top", static_cast<nimdocx::Box::BorderStyle>(c.style), c.width, "auto");
        pugi::xml_node top = borders.child("w:top");
        EXPECT_EQ(AttributeNames(top), (std::vector<std::string>{"w:val", "w:sz", "w:color"}));
        EXPECT_STREQ(top.attribute("w:val").value(), c.val);
        EXPECT_STREQ(top.attribute("w:sz").value(), c.size);
        nimdocx::SetBorders(borders, "w:top", nimdocx::Box::Dotted, 2, "FF0000");  // updated in place
        EXPECT_EQ(Count(borders, "w:top"), 1u);
        EXPECT_STREQ(borders.child("w:top").attribute("w:color").value(), "FF0000");
    }
}

TEST(DocxUnits, LastChildAndDrawingIds)
{
    pugi::xml_document tree;
    pugi::xml_node body = tree.append_child("w:body");
    EXPECT_FALSE(nimdocx::GetLastChild(body, "w:p"));
    body.append_child("w:p").append_attribute("n").set_value(1);
    body.append_child("w:p").append_attribute("n").set_value(2);
    body.append_child("w:tbl");
    body.append_child("w:sectPr");
    // The search goes by name from the end, so the table and section properties after the
    // paragraphs do not hide the second one.
    EXPECT_EQ(nimdocx::GetLastChild(body, "w:p").attribute("n").as_int(), 2);
    EXPECT_FALSE(nimdocx::GetLastChild(body, "w:sdt"));
    // The counter outlives a single call, and earlier tests may have advanced it, so only the
    // lower bound and the step of one can be checked.
    const int first = nimdocx::GetDocPrId();
    EXPECT_GE(first, 1000);
    EXPECT_EQ(nimdocx::GetDocPrId(), first + 1);
}

TEST(DocxUnits, TextKeepsOnlyWhatXmlCanHold)
{
    // Below 0x20, XML 1.0 allows only tab, line feed and carriage return. A broken sequence loses
    // just its bad bytes: after 0xC3 the bracket is not a continuation byte, so it stays. The
    // literal before b is split because a hex escape would otherwise take b as another digit.
    const std::pair<std::string, std::string> cases[] = {
        {std::string("A\x01\tB\n\r\x1f", 7), "A\tB\n\r"},
        {"\x7f", "\x7f"},
        {"caf\xC3\xA9 \xE4\xB8\xAD", "caf\xC3\xA9 \xE4\xB8\xAD"},
        {"a\xEF\xBF\xBE" "b\xEF\xBF\xBF", "ab"},            // U+FFFE, U+FFFF
        {"x\xED\xA0\x80y", "xy"},                           // a lone surrogate
        {"bad\xC3(\xFF", "bad("},                           // truncated and invalid sequences
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},           // outside the basic plane
        {"\xE0\x80\xAF", ""},                               // overlong form
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(nimdocx::filterNonPrintableChars(input), expected);
}

TEST(DocxUnits, EmptyHandlesPrintTheirPlaceholder)
{
    std::ostringstream out;
    // Default-constructed handles refer to no element, so printing them has to give a fixed
    // placeholder.
    out << nimdocx::Section() << nimdocx::Paragraph() << nimdocx::Run();
    EXPECT_EQ(out.str(), "<section /><paragraph /><run />");
    nimdocx::Document doc;
    doc.AppendParagraph("x");
    std::ostringstream body;
    body << doc;
    // rfind with position 0 can match only at the start, which makes this a prefix test: a
    // document prints from its body element.
    EXPECT_EQ(body.str().rfind("<w:body>", 0), 0u);
}

}  // namespace
