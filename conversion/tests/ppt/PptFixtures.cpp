/*
 * Builds the input of the slide writer tests and reads back what they produce. SlideUnderTest
 * holds one slide and its writer, so text added through the writer shows up in tree() and shapes()
 * without saving. The free functions nest: spans go into the lines of a paragraph, which a test
 * hands to the writer. The last two work on a file on disk, so the package has to be saved before
 * they are called.
 */
#include "ppt/PptFixtures.h"

#include <fstream>
#include <sstream>

namespace ppt_fixtures {

using orlo::test::runTool;

// Members are initialised in the order the class declares them: the folder first, since the
// package path lies in it, then the package, since it appends the slide.
SlideUnderTest::SlideUnderTest(int page_number)
    : package_((folder_.path() / "out.pptx").string()), slide_(package_.AppendSlide())
{
    slide_->page_number = page_number;
    writer_ = std::make_unique<nimppt::SlideWriter>(slide_);
    writer_->set_image_temp_path(picture_prefix().string());
}

pugi::xml_node SlideUnderTest::tree() const
{
    // A missing step gives an empty pugixml node, so shapes() returns an empty list when the slide
    // has no shape tree.
    return slide_->slide_xml.child("p:sld").child("p:cSld").child("p:spTree");
}

std::vector<pugi::xml_node> SlideUnderTest::shapes() const
{
    std::vector<pugi::xml_node> result;
    for (pugi::xml_node node : tree().children()) {
        const std::string name = node.name();
        if (name != "p:nvGrpSpPr" && name != "p:grpSpPr")
            result.push_back(node);
    }
    return result;
}

TextSpan span(const std::string& text, Style style)
{
    TextSpan result;
    result.text = text;
    result.style = style;
    // Counts bytes, not characters: an accented letter of two UTF-8 bytes counts 2.
    result.char_count = int32_t(text.size());
    return result;
}

Style link_style(const std::string& target)
{
    Style style;
    style.is_link = true;
    style.link = target;
    return style;
}

TextObject paragraph(const std::vector<std::vector<TextSpan>>& lines, Rect rect)
{
    TextObject text(kParagraph, rect, 1, 0);
    text.line_spacing = 14;  // as the parser sets it; an exact spacing of 0 hides the text
    for (const auto& spans : lines) {
        TextLine line;
        line.spans = spans;
        text.lines.push_back(line);
    }
    return text;
}

ImageSpan picture(Rect rect, int w, int h, int channels)
{
    ImageSpan image;
    image.rect = rect;
    image.width = w;
    image.height = h;
    image.channels = channels;
    // One byte per channel: the default 4 x 4 x 3 gives 48 bytes.
    image.pixels.assign(size_t(w) * size_t(h) * size_t(channels), 200);
    return image;
}

pugi::xml_document part(const std::filesystem::path& pptx, const std::string& name)
{
    pugi::xml_document document;
    // unzip reads brackets in a name as a pattern.
    std::string pattern;
    for (char c : name) {
        if (c == '[' || c == ']')
            pattern += '\\';
        // "[Content_Types].xml" becomes "\[Content_Types\].xml".
        pattern += c;
    }
    const std::string bytes = orlo::test::zipEntry(pptx, pattern);
    // A value-returning function cannot use ASSERT, so a failed parse is recorded and the caller
    // goes on with the document.
    EXPECT_TRUE(document.load_string(bytes.c_str())) << name;
    return document;
}

std::vector<std::string> impress_words(const orlo::test::FixtureFolder& folder, const std::filesystem::path& pptx)
{
    const auto out = folder.file("office");
    // The profile lies in the test's own folder, so the run does not share one with another office
    // process.
    const auto r = runTool({"soffice", "--headless", "-env:UserInstallation=file://" + folder.file("profile").string(),
                            "--convert-to", "pdf:impress_pdf_Export", "--outdir", out.string(), pptx.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const auto pdf = out / (pptx.stem().string() + ".pdf");
    const auto text = runTool({"pdftotext", "-q", pdf.string(), "-"});
    EXPECT_EQ(text.exitCode, 0) << text.output;
    return orlo::test::wordsOf(text.output);
}

}  // namespace ppt_fixtures
