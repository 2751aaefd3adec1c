/*
 * Checks that VTQRichText writes styled text as XHTML, reads its own output back unchanged and
 * copes with markup from other writers or with broken input. Most tests pass a string through
 * Parse, often one made by GenerateRichTextStream from oneSpan, and then compare the fields of the
 * body, the first span or the joined content.
 */
#include "AnnotFixtures.h"

#include "core/appearance/VTQRichText.h"

using namespace orlo::test;

namespace {

// Gives the body and its single span the same style, so that one expected style string fits both
// places in the output.
VTQRichText oneSpan(const std::string& text, float r = 1, float g = 0, float b = 0)
{
    VTQRichText rich;
    rich.fontSize = 12;
    rich.fontName = "Helvetica";
    rich.alignment = 0;
    rich.red = r;
    rich.green = g;
    rich.blue = b;
    VTQSpan span;
    span.fontSize = 12;
    span.fontName = "Helvetica";
    span.alignment = 0;
    span.red = r;
    span.green = g;
    span.blue = b;
    span.text = text;
    rich.paragraphs.push_back({{span}, ""});
    return rich;
}

// The style that oneSpan yields by default: size 12 with six decimals, red 1 as FF, alignment 0 as
// left.
const char kStyle[] = "font-size:12.000000px;color:#FF0000;text-align:left;font-weight:normal;font-family:Helvetica;font-stretch:normal";

}  // namespace

TEST(RichText, TheExampleIsWrittenByteForByteAndReadBack)
{
    const VTQRichText rich = oneSpan("Hi");
    // The text is written as decimal character references, H as 72 and i as 105.
    const std::string expected = std::string("<?xml version=\"1.0\" ?><body xmlns=\"http://www.w3.org/1999/xhtml\" "
                                             "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\" xfa:APIVersion=\"Acrobat:21.1.0\" "
                                             "xfa:spec=\"2.0.2\" style=\"") + kStyle + "\"><p dir=\"ltr\"><span style=\"" + kStyle +
                                 "\">&#72;&#105;</span></p></body>";
    EXPECT_EQ(rich.GenerateRichTextStream(), expected);
    EXPECT_EQ(rich.GenerateDefaultStyle(), "font-size:12; font-family:Helvetica; font-weight:300;");

    VTQRichText back;
    ASSERT_TRUE(back.Parse(expected));
    EXPECT_EQ(back.fontSize, 12);
    EXPECT_EQ(back.alignment, 0);
    EXPECT_EQ(back.red, 1);
    EXPECT_EQ(back.fontName, "Helvetica");
    ASSERT_EQ(back.paragraphs.size(), 1u);
    ASSERT_EQ(back.paragraphs[0].spans.size(), 1u);
    EXPECT_EQ(back.paragraphs[0].spans[0].text, "Hi");
    EXPECT_EQ(back.paragraphs[0].spans[0].red, 1);

    VTQRichText empty;
    EXPECT_NE(empty.GenerateRichTextStream().find("font-stretch:normal\"/>"), std::string::npos) << "an empty body";
}

TEST(RichText, TextComesBackAsItWasTyped)
{
    // References are decoded once: typed "&#65;" stays "&#65;"; line breaks survive.
    for (const std::string& text : {std::string("&#65; & <b> \"q\" 'a'"), std::string("two\nlines"), std::string("Caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80"),
                                    std::string("  spaced  ")}) {
        SCOPED_TRACE(text);
        VTQRichText back;
        // Double spaces and line breaks return intact here, although the same characters typed raw
        // in markup are folded, as the next test shows.
        ASSERT_TRUE(back.Parse(oneSpan(text).GenerateRichTextStream()));
        EXPECT_EQ(back.GetContent(), text);
    }
    VTQRichText grey = oneSpan("x", 0.5f, 0.5f, 0.5f);
    // 0.5 * 255 is 127.5, which is cut to 127, or 7F, and not rounded up to 80.
    EXPECT_NE(grey.GenerateRichTextStream().find("color:#7F7F7F;"), std::string::npos);
    // A red of -1 means no colour is set, and then the style has no color key at all.
    VTQRichText unset = oneSpan("x", -1, 0, 0);
    EXPECT_EQ(unset.GenerateRichTextStream().find("color:"), std::string::npos);
}

TEST(RichText, StylesAndMarkupOfOtherWriters)
{
    struct Case {
        const char* xhtml;
        // 0 means that no size was read. A bare 12 without px or pt leaves it so.
        float size;
        // -1 means unset; justify is read as 0, the same value as left.
        int alignment;
        // 1 comes from #00ff00; short colours and colour names leave -1, unset.
        float green;
        // Text directly in a paragraph counts only after its last child element: ab, then nothing
        // from the second paragraph, then f, make abf.
        const char* content;
    } cases[] = {
        {"<body style=\"font-size:12pt\"><p><span>a</span></p></body>", 12, -1, -1, "a"},
        {"<body><p><span style=\"font-size:12.5px;text-align:justify\">a</span></p></body>", 12.5f, 0, -1, "a"},
        {"<body><p><span style=\"font-size:12;color:#00ff00\">a</span></p></body>", 0, -1, 1, "a"},
        {"<body><p><span style=\"color:#f00\">a</span></p></body>", 0, -1, -1, "a"},
        {"<body><p><span style=\"color:red\">a</span></p></body>", 0, -1, -1, "a"},
        {"<html><p>ab</p><p>cd<b>x</b></p><p>e<b>x</b>f</p></html>", 0, -1, -1, "abf"},
        {"<body><p><span>   </span>tail</p></body>", 0, -1, -1, "tail"},
        {"<body>\n  <p>\n    <span>one\n   two</span>\n  </p>\n</body>", 0, -1, -1, "one two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xhtml);
        VTQRichText rich;
        ASSERT_TRUE(rich.Parse(c.xhtml));
        // Without a span in the first paragraph, the values of the body are compared instead.
        const VTQSpan* span = !rich.paragraphs.empty() && !rich.paragraphs[0].spans.empty() ? &rich.paragraphs[0].spans[0] : nullptr;
        EXPECT_FLOAT_EQ(span ? span->fontSize : rich.fontSize, c.size);
        EXPECT_EQ(span ? span->alignment : rich.alignment, c.alignment);
        EXPECT_FLOAT_EQ(span ? span->green : rich.green, c.green);
        EXPECT_EQ(rich.GetContent(), c.content);
    }
    VTQRichText ds;
    ASSERT_TRUE(ds.ParseDefaultStyle("color:#f00;font-size:9pt"));
    // 15 is the green byte of 0x000F00.
    EXPECT_FLOAT_EQ(ds.green, 15.0f / 255) << "the default style reads short colours";
    EXPECT_EQ(ds.fontSize, 9);
    VTQRichText own;
    ASSERT_TRUE(own.ParseDefaultStyle(oneSpan("x").GenerateDefaultStyle()));
    EXPECT_EQ(own.fontName, "") << "' font-family' with its space is no known key";
}

TEST(RichText, HostileDocumentsFailCleanly)
{
    VTQRichText rich;
    EXPECT_FALSE(rich.Parse("<body><p>"));
    EXPECT_FALSE(rich.Parse(""));
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<p>";
    EXPECT_FALSE(rich.Parse("<body>" + deep + "</body>"));
    std::string huge = "<body><p><span>";
    // The text alone fills the limit, so the tags around it push the document over.
    huge += std::string(kVTQMaxRichTextBytes, 'x');
    huge += "</span></p></body>";
    EXPECT_FALSE(rich.Parse(huge));
    // The same object went through every failed parse above, so a leftover from one of them would
    // show here.
    EXPECT_TRUE(rich.paragraphs.empty()) << "nothing changed";
    ASSERT_TRUE(rich.Parse("<body><p><span>&#;&#xZZ;&nope;&amp;</span></p></body>"));
    EXPECT_EQ(rich.GetContent(), "&#;&#xZZ;&nope;&") << "references that name nothing stay as they are";
}
