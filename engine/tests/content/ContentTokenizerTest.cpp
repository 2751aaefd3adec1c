/*
 * Checks the helpers that write and scan PDF content streams as plain text. Numbers and names are
 * appended to a string and compared literally. The tokenizer is then asked whether a stream leaves
 * the graphics state as it found it, and what is left once one named Do has been cut out. Tables
 * of short streams drive these tests, so a new rule needs just a new row; the last test feeds
 * malformed text.
 */
#include "core/content/VTQContentNumbers.h"
#include "core/content/VTQContentTokenizer.h"

#include <gtest/gtest.h>

namespace {

TEST(ContentNumbers, PlainDecimalsThatReadBackUnchanged)
{
    struct Case {
        double value;
        const char* text;
    };
    // A float widens on the way in: 0.1f arrives as about 0.10000000149 and must still be written
    // as 0.1. Values too small to matter, and negative zero, become a bare 0.
    const Case cases[] = {
        {0, "0"}, {1, "1"}, {-2.5, "-2.5"}, {72, "72"}, {0.1f, "0.1"}, {1e-05, "0.00001"},
        {1.5e-07, "0.00000015"}, {1234567.0, "1234567"}, {3.14159274f, "3.1415927"}, {-0.0, "0"},
        {1e-14, "0"},
    };
    for (const Case& c : cases) {
        std::string out;
        vtq::appendNumber(out, c.value);
        EXPECT_EQ(out, c.text) << c.value;
        // PDF numbers have no exponent form, so 1e-05 has to be spelled out.
        EXPECT_EQ(out.find('e'), std::string::npos);
    }
    std::string name;
    // Space, slash and hash would end or change a name token, so each becomes # and its hex code:
    // 20, 2F and 23.
    vtq::appendName(name, "A B/#");
    EXPECT_EQ(name, "/A#20B#2F#23");
}

TEST(ContentTokenizer, StateNeutralStreams)
{
    struct Case {
        const char* content;
        bool neutral;
    };
    // Changes between q and Q are undone by the Q. What spoils neutrality is a change outside such
    // a pair, an unmatched q or Q, or marked content left open.
    const Case cases[] = {
        {"", true},
        {"q 1 0 0 rg 0 0 10 10 re f Q", true},
        {"0 0 10 10 re f", true},
        {"BT /F1 12 Tf (x) Tj ET", false},  // the font stays set for the next stream
        {"q BT /F1 12 Tf (x) Tj ET Q /Im0 Do", true},
        {"1 0 0 1 50 50 cm", false},
        {"q", false},
        {"Q 0 0 10 10 re f", false},
        {"0 0 10 10 re W n", false},
        {"/GS0 gs", false},
        {"q (unbalanced Q in a string \\) Q) Tj Q", true},
        {"q BI /W 1 /H 1 /CS /G /BPC 8 ID \x01Q EI Q", true},  // Q inside the image data
        {"/OC /L1 BDC q Q", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VTQContentTokenizer::isStateNeutral(c.content), c.neutral) << c.content;
}

TEST(ContentTokenizer, RemovesOnlyTheNamedDrawingOperator)
{
    struct Case {
        const char* content;
        const char* expected;
    };
    const Case cases[] = {
        {"/VTQ_FM1 Do", ""},
        {"q /VTQ_FM1 Do Q q /VTQ_FM1 Do Q", "q  Q q  Q"},
        {"q /VTQ_FM11 Do Q", "q /VTQ_FM11 Do Q"},
        {"(/VTQ_FM1 Do) Tj", "(/VTQ_FM1 Do) Tj"},  // text in a string is no operator
        {"/VTQ#5FFM1 Do", ""},                      // the same name, escaped
        {"/VTQ_FM1 /Other Do", "/VTQ_FM1 /Other Do"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VTQContentTokenizer::removeDo(c.content, "VTQ_FM1"), c.expected) << c.content;
}

TEST(ContentTokenizer, HostileTextEndsWithoutHarm)
{
    std::string deep(200000, '[');
    std::string strings(100000, '(');
    std::string image = "BI /W 1 ID " + std::string(5000, 'x');  // no EI
    for (const std::string& text : {deep, strings, image, std::string("<<<<>>>>>>)))]]]"), std::string("/")}) {
        std::vector<std::string> names;
        VTQContentTokenizer::collectNames(text, names);
        (void)VTQContentTokenizer::isStateNeutral(text);
        // Removal just cuts text out, so the result cannot grow.
        EXPECT_LE(VTQContentTokenizer::removeDo(text, "X").size(), text.size());
    }
}

}  // namespace
