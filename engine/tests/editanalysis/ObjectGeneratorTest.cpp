/*
 * Checks how edited sections are written to a page as text objects, and how those objects are
 * removed or moved later. GeneratorFixture supplies a page with known objects and builds sections
 * of placed characters; the generator turns a run into an object, puts it in the page's list and
 * stores its pointer in the run. Later calls find the object through that pointer, so creation has
 * to come before removal and repositioning.
 */
#include "AnalysisFixtures.h"

#include "edit/VTQPDFEditFontMap.h"
#include "edit/VTQPDFEditPageObjectGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orlo::test;

namespace {

// A page of eight one-word objects and editing data over its fonts, without analysis.
struct GeneratorFixture {
    // Declared first and so destroyed last, after the page opened from a file in it.
    FixtureFolder folder;
    std::unique_ptr<AnalysedPage> page;
    // Borrowed from the page's data and good as long as the page is.
    VTQPDFEditFontMap* map = nullptr;

    GeneratorFixture()
    {
        std::string content;
        // Several tests rely on the count of eight: an appended object makes nine, and an index of
        // 5 falls inside the list.
        for (int i = 0; i < 8; ++i)
            content += "BT /F1 10 Tf 1 0 0 1 50 " + std::to_string(700 - 20 * i) + " Tm (word) Tj ET\n";
        page = analysePage(makeTextPdf(folder, "objects.pdf", content), false);
        map = page->data->GetSheet()->GetFontMap();
    }

    VTQPDFEditTextStyle style(const std::string& font = "Helvetica") const
    {
        VTQPDFEditTextStyle s;
        s.font_index = map->GetFontIndex(font, kCharsetDefault, true);
        s.font_size = 10;
        return s;
    }
    int32_t add(const VTQPDFEditTextStyle& s) { return page->data->AddTextStyle(s); }

    // One section with one line and one run of the text at (x, y), each character one advance on
    // from the one before, plus `extra[i]` points before character i.
    VTQPDFEditTextSection section(int32_t styleIndex, const std::string& text, float x, float y,
                                  const std::vector<float>& extra = {})
    {
        // Widths are in thousandths of the size, so an advance of 556 at size 10 is 5.56 points.
        // An extra is added to x before the origin is taken and stays in it, so it shifts the
        // later characters too.
        VTQPDFEditTextSection s(page->data->GetSheet(), 0, styleIndex);
        const VTQPDFEditTextStyle& st = page->data->GetTextStyle(styleIndex);
        for (size_t i = 0; i < text.size(); ++i) {
            VTQTextChar ch;
            // Through unsigned char, so that a byte above 127 does not turn negative; a char_code
            // of -1 marks a character that cannot be written.
            ch.char_code = (unsigned char)text[i];
            ch.unicode = (unsigned char)text[i];
            ch.style_index = styleIndex;
            ch.width = map->TableWidth(st.font_index, ch.char_code) * st.font_size / 1000;
            if (i < extra.size())
                x += extra[i];
            ch.origin = {x, y};
            x += ch.width;
            s.chars.push_back(ch);
        }
        VTQPDFEditTextLine line;
        line.first_char = 0;
        // An empty text gives -1, a range that ends before it starts, and the run then takes its
        // origin from (x, y).
        line.last_char = (int32_t)text.size() - 1;
        VTQPDFEditTextRun run;
        run.first_char = 0;
        run.last_char = line.last_char;
        run.style_index = styleIndex;
        run.origin = s.chars.empty() ? _VTQ_POINT {x, y} : s.chars.front().origin;
        line.runs.push_back(run);
        s.lines.push_back(line);
        s.modified = true;
        return s;
    }

    VTQPageObjectList& objects() { return const_cast<VTQPageObjectList&>(page->page->GetObjects()); }
    VTQTextObject* text(size_t i) { return static_cast<VTQTextObject*>(objects()[i].get()); }
};

TEST(ObjectGeneratorTest, CharactersOffTheirAdvanceGetKerning)
{
    GeneratorFixture f;
    // The extra 2 points are 200 thousandths of the size 10. Kerning is subtracted from the
    // advance, so a move to the right comes out as -200.
    int32_t style = f.add(f.style());
    // b follows a by its advance; c starts 2 points further right than b's advance.
    VTQPDFEditTextSection section = f.section(style, "abc", 100, 500, {0, 0, 2});
    VTQPDFEditPageObjectGenerator generator(f.page->page.get(), f.page->data.get());
    int index = -1;
    generator.CreateNewRunText(section, section.lines[0].runs[0], index);
    VTQTextObject* object = section.lines[0].runs[0].text_object;
    ASSERT_TRUE(object);
    ASSERT_EQ(object->chars.size(), 3u);
    EXPECT_EQ(object->chars[0].kerningBefore, 0);
    EXPECT_EQ(object->chars[1].kerningBefore, 0);
    EXPECT_EQ(object->chars[2].kerningBefore, -200);
    EXPECT_NEAR(object->chars[2].origin.x, section.chars[2].origin.x, 0.01);
    EXPECT_EQ(f.objects().back().get(), object);  // -1 appends
}

TEST(ObjectGeneratorTest, StylesBecomeTheObjectsState)
{
    struct Case {
        const char* name;
        int renderMode;
        bool italic;
        const char* font;
        int textMode;
        float slant;
    };
    // An unset render mode falls back to fill. Italic shears the matrix only where the font is
    // upright: Helvetica gets the slant, while Times-Italic has its own and must not be slanted
    // twice.
    const Case cases[] = {
        {"fill", 0, false, "Helvetica", 0, 0},
        {"unset", -1, false, "Helvetica", 0, 0},
        {"fill then stroke", 2, false, "Helvetica", 2, 0},
        {"italic by slant", 0, true, "Helvetica", 0, 0.26291f},
        {"italic font", 0, true, "Times-Italic", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeneratorFixture f;
        VTQPDFEditTextStyle s = f.style(c.font);
        ASSERT_GE(s.font_index, 0);
        s.render_mode = c.renderMode;
        s.italic = c.italic;
        // One colour and one transparency in the style have to reach both fill and stroke, with
        // 255 becoming 1.0.
        s.color_red = 255;
        s.transparency = 0.5f;
        VTQPDFEditTextSection section = f.section(f.add(s), "x", 100, 500);
        VTQPDFEditPageObjectGenerator generator(f.page->page.get(), f.page->data.get());
        int index = -1;
        generator.CreateNewRunText(section, section.lines[0].runs[0], index);
        VTQTextObject* object = section.lines[0].runs[0].text_object;
        ASSERT_TRUE(object);
        EXPECT_EQ(object->textState.render, c.textMode);
        EXPECT_NEAR(object->textMatrix.c, c.slant, 1e-5);
        EXPECT_EQ(object->graphState.fill.colorSpaceName, "DeviceRGB");
        EXPECT_EQ(object->graphState.fill.value[0], 1.0f);
        EXPECT_EQ(object->graphState.fill.value[1], 0.0f);
        EXPECT_EQ(object->graphState.stroke.value[0], 1.0f);
        EXPECT_EQ(object->graphState.fillAlpha, 0.5f);
        EXPECT_EQ(object->graphState.strokeAlpha, 0.5f);
    }
}

TEST(ObjectGeneratorTest, NewObjectsTakeTheIndexInSectionOrderAndClearTheFlags)
{
    GeneratorFixture f;
    int32_t style = f.add(f.style());
    VTQPDFEditTextBlock block(f.page->data->GetSheet());
    for (const char* word : {"one", "two", "three"})
        block.AppendSection(f.section(style, word, 100, 300));
    VTQPDFEditPageObjectGenerator generator(f.page->page.get(), f.page->data.get());
    // The index is passed by reference and moves on with each object: the three go in at 5, 6 and
    // 7, and it ends at 8, one past the last.
    int index = 5;
    generator.CreateNewTextObject(block, {}, index);
    EXPECT_EQ(index, 8);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(f.objects()[(size_t)(5 + s)].get(), block.GetSeciont(s)->lines[0].runs[0].text_object);
        EXPECT_FALSE(block.GetSeciont(s)->modified);
    }
    // Taking them away again gives the lowest index among them; with none, the count.
    int removed = -1;
    // The range runs from before the first character of section 0 to character 4 of section 2, the
    // last of "three". Eleven objects become eight again, and the runs' pointers are cleared, so
    // the second call finds nothing to remove.
    generator.RemoveTextObject(block, VTQPDFEditCharRange({0, 0, 0, -1}, {2, 0, 0, 4}), removed);
    EXPECT_EQ(removed, 5);
    EXPECT_EQ(f.objects().size(), 8u);
    EXPECT_EQ(block.GetSeciont(1)->lines[0].runs[0].text_object, nullptr);
    generator.RemoveTextObject(block, VTQPDFEditCharRange({0, 0, 0, -1}, {2, 0, 0, 4}), removed);
    EXPECT_EQ(removed, 8);
}

TEST(ObjectGeneratorTest, ARunWithAStyleOutOfRangeIsWrittenInTheParagraphsStyle)
{
    GeneratorFixture f;
    int32_t style = f.add(f.style());
    VTQPDFEditTextSection section = f.section(style, "kept", 100, 500);
    section.first_style = style;
    // No style has this index. The run must still come out whole, with the size of 10 from
    // first_style.
    section.lines[0].runs[0].style_index = 99;
    VTQPDFEditPageObjectGenerator generator(f.page->page.get(), f.page->data.get());
    int index = -1;
    generator.CreateNewRunText(section, section.lines[0].runs[0], index);
    VTQTextObject* object = section.lines[0].runs[0].text_object;
    ASSERT_TRUE(object);
    EXPECT_EQ(object->chars.size(), 4u);
    EXPECT_EQ(object->textState.size, 10);
}

TEST(ObjectGeneratorTest, ARunWithoutWritableCharactersStillGetsAnObject)
{
    GeneratorFixture f;
    int32_t style = f.add(f.style());
    VTQPDFEditTextSection section = f.section(style, "a", 100, 500);
    // With its only character skipped, the run still gets an object, an empty one, which makes
    // nine on the page.
    section.chars[0].char_code = -1;
    VTQPDFEditPageObjectGenerator generator(f.page->page.get(), f.page->data.get());
    int index = -1;
    generator.CreateNewRunText(section, section.lines[0].runs[0], index);
    ASSERT_TRUE(section.lines[0].runs[0].text_object);
    EXPECT_TRUE(section.lines[0].runs[0].text_object->chars.empty());
    EXPECT_EQ(f.objects().size(), 9u);
}

TEST(ObjectGeneratorTest, ResetTextPositionMovesObjectsToTheirRuns)
{
    GeneratorFixture f;
    int32_t style = f.add(f.style());
    VTQPDFEditTextBlock block(f.page->data->GetSheet());
    block.AppendSection(f.section(style, "moved", 100, 500));
    VTQPDFEditPageObjectGenerator generator(f.page->page.get(), f.page->data.get());
    generator.CreateAllTextObject(block);
    VTQPDFEditTextRun& run = block.GetSeciont(0)->lines[0].runs[0];
    // Only the run is changed here; ResetTextPosition has to carry the new origin over to the
    // object and mark it dirty.
    run.origin = {140, 460};
    generator.ResetTextPosition(block);
    fz_point at = run.text_object->position();
    EXPECT_NEAR(at.x, 140, 1e-3);
    EXPECT_NEAR(at.y, 460, 1e-3);
    EXPECT_TRUE(run.text_object->dirty);
}

TEST(ObjectGeneratorTest, MatrixItalicTellsShearedMatrices)
{
    // A shear makes a matrix italic, a quarter turn does not, as its axes stay at right angles.
    // The third matrix has a first axis of no length, so there is no angle to judge.
    EXPECT_TRUE(MatrixItalic(fz_make_matrix(1, 0, 0.26291f, 1, 0, 0)));
    EXPECT_FALSE(MatrixItalic(fz_make_matrix(0, 1, -1, 0, 5, 5)));
    EXPECT_FALSE(MatrixItalic(fz_make_matrix(0, 0, 1, 1, 0, 0)));
    _VTQ_POINT p {10, 0};
    // The last argument is where the text ends: from 10 to 40 it is 30 wide. In a frame of 100,
    // centring starts it at (100 - 30) / 2 = 35 and right alignment at 100 - 30 = 70. The point is
    // changed in place, so it is set anew in between.
    CentreText({0, 0, 100, 10}, p, {40, 0});
    EXPECT_FLOAT_EQ(p.x, 35);
    p = {10, 0};
    RightText({0, 0, 100, 10}, p, {40, 0});
    EXPECT_FLOAT_EQ(p.x, 70);
}

}  // namespace
