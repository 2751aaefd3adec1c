/*
 * Redraws form widgets through the engine and checks the resulting appearance streams from two
 * sides. One side reads the drawing operators, matrix and box straight from the normal appearance
 * in memory; the other saves the form and has pdftotext, pdftoppm, mutool or qpdf read it, so a
 * look that only the engine understands is not enough. The tests address widgets by index: 0 is
 * the text field, 1 the check box, 2 to 4 the radio buttons, 5 the combo box, 6 the list box, 7
 * the Go button and 8 the signature. Edits to a widget's dictionary must come before
 * UpdateFormCustomAp or UpdateAp, and reading or saving after it, because the content examined is
 * whatever the last redraw left.
 */
#include "FormFixtures.h"

#include "core/document/VTQEngineContext.h"
#include "core/forms/VTQFieldObjects.h"
#include "core/forms/VTQPDFWidgetComboBox.h"
#include "core/forms/VTQPDFWidgetListBox.h"
#include "core/forms/VTQPDFWidgetRadioButton.h"
#include "core/forms/VTQPDFWidgetTextField.h"

#include <mupdf/pdf.h>

#include <fstream>
#include <memory>

using namespace orlo::test;
using namespace vtq::fields;

namespace {

using Form = EveryFieldForm;

// MuPDF hands back the decoded bytes, so the searches below work on plain operators even when the
// stream is stored compressed.
std::string streamText(pdf_obj* stream)
{
    fz_context* ctx = vtq::ctx();
    fz_buffer* data = pdf_load_stream(ctx, stream);
    unsigned char* bytes = nullptr;
    const size_t length = fz_buffer_storage(ctx, data, &bytes);
    // The bytes belong to the buffer, so they are copied before the drop. Passing the length keeps
    // any zero bytes in the content.
    std::string text(reinterpret_cast<char*>(bytes), length);
    fz_drop_buffer(ctx, data);
    return text;
}

// A widget with a single look has a stream directly under N. Check boxes and radio buttons have a
// dictionary of states there, so their callers must name one, such as "Green".
std::string normalContent(VTQPDFAnnotation& widget, const char* state = nullptr)
{
    pdf_obj* n = entry(entry(widget.GetDict(), "AP"), "N");
    return streamText(state ? entry(n, state) : n);
}

// A pdftoppm render of page 1 at 72 dpi, read in page coordinates (y up).
struct Render {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // At 72 dpi one pixel is one point, so the tests can use widget rectangle coordinates as pixel
    // positions. The -singlefile option keeps a page number out of the output name, which is why
    // prefix plus ".ppm" finds it.
    Render(const FixtureFolder& folder, const std::filesystem::path& file)
    {
        const auto prefix = folder.file("page");
        runTool({"pdftoppm", "-r", "72", "-singlefile", file.string(), prefix.string()});
        std::ifstream in(prefix.string() + ".ppm", std::ios::binary);
        std::string magic;
        int max = 0;
        in >> magic >> width >> height >> max;
        // Exactly one whitespace byte separates the PPM header from the pixels. Left unread, it
        // would shift every colour channel by one.
        in.get();
        rgb.resize(static_cast<size_t>(width) * height * 3);
        in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    }
    // PPM rows run from the top down while page y runs up, so the row is flipped: on a page 800
    // high, y 250 is row 549. The vector's checked access throws for an index past the pixels, so
    // an empty render raises an error instead of giving a colour.
    const unsigned char* at(int x, int y) const { return &rgb.at((static_cast<size_t>(height - 1 - y) * width + x) * 3); }
    // All three channels must be low, so saturated red or blue does not count as dark, nor do the
    // pale grey edges of smoothed text.
    bool dark(int x, int y) const { return at(x, y)[0] < 110 && at(x, y)[1] < 110 && at(x, y)[2] < 110; }
    bool red(int x, int y) const { return at(x, y)[0] > 180 && at(x, y)[1] < 90 && at(x, y)[2] < 90; }
    // Any pixel of the box that is dark.
    bool anyDark(int x0, int y0, int x1, int y1) const
    {
        // The upper bounds are left out: a box of 20 to 40 looks at columns 20 to 39.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (dark(x, y))
                    return true;
        return false;
    }
};

}  // namespace

TEST(WidgetAppearance, EveryKindShowsItsValueInOtherReaders)
{
    Form form;
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(form.widget(i).UpdateFormCustomAp(1, 0, nullptr, nullptr), 1);
    }
    // BT opens a text object in PDF content, so its absence shows that no text is drawn.
    EXPECT_EQ(normalContent(form.widget(8)).find("BT"), std::string::npos) << "a signature: background and border only";
    const auto file = form.save("every.pdf");
    const std::string text = runTool({"pdftotext", "-layout", file.string(), "-"}).output;
    for (const char* shown : {"Ann", "Medium", "Apple", "Banana", "Cherry", "Go"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
    Render page(form.folder, file);
    EXPECT_TRUE(page.anyDark(20, 190, 40, 210)) << "Red is on";
    // This box and the next are set in from the button's edges, so that a dark border is not taken
    // for a mark.
    EXPECT_FALSE(page.anyDark(52, 192, 68, 208)) << "Green is off";
    EXPECT_FALSE(page.anyDark(22, 222, 38, 238)) << "the check box is off";
    // The list box marks Banana, its second row, in the selection colour.
    bool highlighted = false;
    // Searches up one column instead of testing a fixed point, so the check does not depend on the
    // exact row height. Low red rules out a white background, and the blue minimum rules out black
    // text.
    for (int y = 100; y < 150 && !highlighted; ++y)
        highlighted = page.at(90, y)[2] > 90 && page.at(90, y)[0] < 30;
    EXPECT_TRUE(highlighted);
    // The field's value is M while the page shows Medium: the stored value and the displayed text
    // of a choice differ, and drawing must not replace one with the other.
    EXPECT_EQ(mutoolWidgets(file).at(5), "combobox|size|M|off");
}

TEST(WidgetAppearance, BordersBackgroundsAndTextOptions)
{
    Form form;
    VTQPDFWidget& text = form.widget(0);
    pdf_obj* dict = text.GetDict();
    text.SetWidgetBgRGBColor(1, 0, 0);
    text.SetWidgetBorderRGBColor(0, 0, 1);
    struct Row {
        const char* style;  // /BS /S, none for no /BS
        int width;          // /BS /W, -1 for none
        int ff;
        int maxLen;
        const char* expect;  // in the content
        const char* absent;
    };
    // The ff values are PDF field flags: 0x1000000 spreads the text over a comb, 0x2000 hides it
    // as a password, so Ann becomes three asterisks, and 0x1000 allows several lines. The row with
    // border width 0 still expects the background fill, "re f", but no "f*" fill.
    const Row rows[] = {
        {"B", 1, 0, 0, "1 g\n", nullptr},
        {"D", -1, 0, 0, "[3 3] 0 d", nullptr},
        {"U", 2, 0, 0, " w\n", nullptr},
        {"I", -1, 0, 0, "0.75 g\n", nullptr},
        {"S", 0, 0, 0, "re f\n", "f*"},
        {nullptr, -1, 0x1000000, 5, "20 0 Td", nullptr},  // comb of five in a body 100 wide
        {nullptr, -1, 0x2000, 0, "(***)", "Ann"},
        {nullptr, -1, 0x1000, 0, "BT", nullptr},
    };
    fz_context* ctx = vtq::ctx();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expect);
        // The same widget serves all rows, so the border style is removed first; otherwise a row
        // without a style or width would inherit the previous one's.
        pdf_dict_del(ctx, dict, PDF_NAME(BS));
        if (row.style) {
            pdf_obj* bs = ensureDict(dict, "BS");
            setName(bs, "S", row.style);
            if (row.width >= 0)
                setInt(bs, "W", row.width);
        }
        setInt(dict, "Ff", row.ff);
        setInt(dict, "MaxLen", row.maxLen);
        // The width is 122 - 20 = 102. Taking off a border of 1 on each side leaves 100, and five
        // cells of 20 give the expected "20 0 Td" step. The rectangle stays this size for the
        // later rows and the saved page.
        if (row.ff == 0x1000000)
            pdf_dict_put_rect(ctx, dict, PDF_NAME(Rect), fz_make_rect(20, 250, 122, 270));
        ASSERT_EQ(text.UpdateFormCustomAp(0, 0, nullptr, nullptr), 1);
        const std::string content = normalContent(text);
        EXPECT_NE(content.find(row.expect), std::string::npos) << content;
        if (row.absent) {
            EXPECT_EQ(content.find(row.absent), std::string::npos) << content;
        }
        EXPECT_EQ(content.find("FXE1"), std::string::npos) << "no opacity asked for";
    }
    const auto file = form.save("borders.pdf");
    Render page(form.folder, file);
    // The saved page holds the last row, the multi-line one. The point lies inside the narrowed
    // field and right of its short value, so it shows plain background.
    EXPECT_TRUE(page.red(100, 255)) << "the background";
    EXPECT_NE(runTool({"pdftotext", file.string(), "-"}).output.find("Ann"), std::string::npos) << "multi-line shows it";
}

TEST(WidgetAppearance, JustificationPlacesTheValue)
{
    struct Row {
        VTQ_ALIGNMENT alignment;
        int firstInk, lastInk;  // the columns the value may start and end in (field 20 to 160)
    };
    const Row rows[] = {{VTQ_ALIGNMENT_LEFT, 20, 50}, {VTQ_ALIGNMENT_CENTER, 70, 110}, {VTQ_ALIGNMENT_RIGHT, 125, 160}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.alignment);
        // A new form for each row keeps one alignment from carrying over into the next.
        Form form;
        auto& text = form.as<VTQPDFWidgetTextField>(0);
        ASSERT_EQ(text.SetJustification(row.alignment), 1);
        EXPECT_EQ(text.GetJustification(), row.alignment);
        ASSERT_EQ(text.UpdateFormCustomAp(0, 0, nullptr, nullptr), 1);
        const auto file = form.save("justified.pdf");
        Render page(form.folder, file);
        // With no ink found both stay at -1, and the lower bound check fails.
        int first = -1, last = -1;
        for (int x = 20; x < 160; ++x)
            for (int y = 252; y < 268; ++y)
                if (page.at(x, y)[0] < 200) {
                    // Columns are visited from left to right, so the first hit fixes the start and
                    // the latest hit is the end. The limit of 200 also catches the grey edges of
                    // smoothed letters.
                    first = first < 0 ? x : first;
                    last = x;
                }
        EXPECT_GE(first, row.firstInk);
        EXPECT_LE(last, row.lastInk);
        EXPECT_GT(last - first, 10) << "the whole value is drawn";
    }
}

TEST(WidgetAppearance, RotationIndexTurnsTheFormMatrixAndBox)
{
    Form form;
    VTQPDFWidget& button = form.widget(7);  // 60 x 20
    struct Row {
        int rotation;
        const char* matrix;
        const char* box;
    };
    // Quarter turns 1 and 3 swap the box's sides, from 60 x 20 to 20 x 60. Matrix 1 sends (x, y)
    // to (-y, x), so that box covers -60 to 0 across and 0 to 20 up, which is 60 x 20 again. No
    // offset is needed, since PDF readers fit the transformed box to the widget's rectangle. Index
    // 5 is out of range and gives the identity matrix with an empty box.
    const Row rows[] = {{1, "[0 1 -1 0 0 0]", "[0 0 20 60]"}, {2, "[-1 0 0 -1 0 0]", "[0 0 60 20]"},
                        {3, "[0 -1 1 0 0 0]", "[0 0 20 60]"}, {5, "[1 0 0 1 0 0]", "[0 0 0 0]"}};
    fz_context* ctx = vtq::ctx();
    for (const Row& row : rows) {
        ASSERT_EQ(button.UpdateFormCustomAp(1, row.rotation, nullptr, nullptr), 1);
        pdf_obj* n = entry(entry(button.GetDict(), "AP"), "N");
        size_t length = 0;
        // Given no buffer, MuPDF allocates the string, and the caller must free it. The tight form
        // gives the single spacing the expected strings rely on.
        char* m = pdf_sprint_obj(ctx, nullptr, 0, &length, entry(n, "Matrix"), 1, 0);
        char* b = pdf_sprint_obj(ctx, nullptr, 0, &length, entry(n, "BBox"), 1, 0);
        EXPECT_STREQ(m, row.matrix) << row.rotation;
        EXPECT_STREQ(b, row.box) << row.rotation;
        fz_free(ctx, m);
        fz_free(ctx, b);
    }
    // Rotation 1 and the text still reads.
    button.UpdateFormCustomAp(1, 1, nullptr, nullptr);
    // The redraw just above matters: the loop ended on index 5, whose box is empty. One letter is
    // enough here, so the check does not depend on how the tool groups turned text.
    const auto file = form.save("turned.pdf");
    EXPECT_NE(runTool({"pdftotext", file.string(), "-"}).output.find("G"), std::string::npos);
}

TEST(WidgetAppearance, CheckStylesDrawUnderTheWidgetsOwnOnState)
{
    for (int style = 0; style <= 5; ++style) {
        SCOPED_TRACE(style);
        Form form;
        VTQPDFWidget& box = form.widget(1);
        VTQPDFWidget& green = form.widget(3);
        box.SetWidgetCheckStyle(static_cast<vtq_check_style>(style));
        green.SetWidgetCheckStyle(static_cast<vtq_check_style>(style));
        ASSERT_EQ(box.GetDictEngine()->SetChecked(1), 1);
        ASSERT_EQ(green.GetDictEngine()->SetChecked(1), 1);
        // All three radio buttons are redrawn, not just Green, because the page checks below also
        // look at those that are off.
        for (int i : {1, 2, 3, 4})
            ASSERT_EQ(form.widget(i).UpdateFormCustomAp(1, 0, nullptr, nullptr), 1);
        pdf_obj* n = entry(entry(green.GetDict(), "AP"), "N");
        EXPECT_TRUE(isStream(entry(n, "Green")));
        // The on state has to keep the name the widget already uses, Green. A stream added under
        // Yes would be a second on state that the field's value does not select.
        EXPECT_EQ(entry(n, "Yes"), nullptr) << "no second on state";
        const bool circle = style == 1;
        // The " c" operator draws a Bézier curve, so for Green it is expected with style 1 and
        // with no other style from 0 to 5.
        EXPECT_EQ(normalContent(green, "Green").find(" c\n") != std::string::npos, circle)
            << "circle look for a radio button's circle mark";
        const auto file = form.save("style.pdf");
        Render page(form.folder, file);
        // These boxes are six pixels wide around the centre of each button, clear of the borders,
        // so only a mark can darken them.
        EXPECT_TRUE(page.anyDark(27, 227, 33, 233)) << "the check box's mark";
        EXPECT_TRUE(page.anyDark(57, 197, 63, 203)) << "Green's mark";
        // The states were shared with the other buttons: each button keeps its own drawing.
        EXPECT_NE(objectNumber(entry(n, "Off")), objectNumber(entry(entry(entry(form.widget(2).GetDict(), "AP"), "N"), "Off")));
        EXPECT_FALSE(page.anyDark(25, 195, 35, 205)) << "Red is off";
        EXPECT_FALSE(page.anyDark(85, 195, 95, 205)) << "Blue is off";
        const auto lines = mutoolWidgets(file);
        EXPECT_EQ(lines.at(3), "radiobutton|color|Green|on");
    }
}

TEST(WidgetAppearance, FormattedValuesTurnRedOnlyWhenNegative)
{
    Form form;
    auto& text = dynamic_cast<VTQPDFWidgetTextField&>(form.widget(0));
    // Asks for two decimals and comma grouping, with negatives in red: -1234.5 is drawn with
    // 1,234.50 in it and "1 0 0 rg" set, while 1234.5 must not set that colour.
    text.SetFormNumberFormat(2, 0, 1, "", 0);
    for (const char* value : {"1234.5", "-1234.5"}) {
        setText(text.GetDict(), "V", value);
        ASSERT_EQ(text.UpdateFormCustomAp(1, 0, nullptr, nullptr), 1);
        const std::string content = normalContent(text);
        EXPECT_EQ(content.find("1 0 0 rg") != std::string::npos, value[0] == '-') << value << "\n" << content;
    }
    // The loop leaves the negative value in the field, so that is the one the saved page shows.
    const auto file = form.save("negative.pdf");
    EXPECT_NE(runTool({"pdftotext", file.string(), "-"}).output.find("1,234.50"), std::string::npos);
}

TEST(WidgetAppearance, FormFontsStayAndAMissingOneIsAdded)
{
    Form form;
    VTQPDFWidget& text = form.widget(0);
    // The default appearance names a font through its resource name, which is looked up in the
    // form's DR fonts. Drawing has to add the Other entry without dropping Helv, which other
    // widgets may name.
    setText(text.GetDict(), "DA", "0 g /Other 10 Tf");
    ASSERT_EQ(text.UpdateFormCustomAp(1, 0, nullptr, nullptr), 1);
    pdf_obj* fonts = entry(entry(acroForm(form.open.doc->GetDocument(), false), "DR"), "Font");
    EXPECT_TRUE(isDict(entry(fonts, "Helv"))) << "kept";
    EXPECT_TRUE(isDict(entry(fonts, "Other"))) << "added";
    // Only a colour is left, with no Tf operator to choose a font, so the redraw reports 0.
    setText(text.GetDict(), "DA", "0 g");
    EXPECT_EQ(text.UpdateFormCustomAp(1, 0, nullptr, nullptr), 0) << "no font";
    form.save("fonts.pdf");
}

TEST(WidgetAppearance, TextBeyondTheStandardFontIsShownInAnInstalledFont)
{
    Form form;
    VTQPDFWidget& text = form.widget(0);
    // Without this entry no length limit can cut the longer texts short.
    removeEntry(text.GetDict(), "MaxLen");
    for (const std::string& value : kTexts) {
        SCOPED_TRACE(value);
        setText(text.GetDict(), "V", value);
        ASSERT_EQ(text.UpdateFormCustomAp(1, 0, nullptr, nullptr), 1);
        const auto file = form.save("beyond.pdf");
        const std::string shown = runTool({"pdftotext", file.string(), "-"}).output;
        // For the text with an emoji only the letter before it is required, so the result does not
        // hang on how the installed fonts treat the emoji.
        const std::string visible = value == "a\xF0\x9F\x98\x80z" ? "a" : value;
        EXPECT_NE(shown.find(visible), std::string::npos) << shown;
    }
}

TEST(WidgetAppearance, ARefreshTakesTheTurnOfTheWidget)
{
    Form form;
    VTQPDFWidget& button = form.widget(7);
    // The MK entry R holds degrees, whereas UpdateFormCustomAp takes an index of quarter turns.
    // 270 / 90 = 3, so the refresh must give the same matrix as index 3.
    setInt(ensureDict(button.GetDict(), "MK"), "R", 270);
    ASSERT_EQ(button.UpdateAp(0), 1);
    fz_context* ctx = vtq::ctx();
    pdf_obj* n = entry(entry(button.GetDict(), "AP"), "N");
    size_t length = 0;
    char* m = pdf_sprint_obj(ctx, nullptr, 0, &length, entry(n, "Matrix"), 1, 0);
    EXPECT_STREQ(m, "[0 -1 1 0 0 0]");
    fz_free(ctx, m);
    ASSERT_EQ(form.widget(1).UpdateAp(0), 1) << "a check box refreshes too";
    EXPECT_TRUE(isStream(entry(entry(entry(form.widget(1).GetDict(), "AP"), "N"), "Yes")));
    form.save("refreshed.pdf");
}

// A form that asks readers to make its appearances stops asking once the engine has made one for
// each of its text and choice widgets (text, combo box, list box): the buttons keep theirs.
TEST(WidgetAppearance, NeedAppearancesGoesOnceEveryFieldHasTheEnginesAppearance)
{
    Form form;
    fz_context* ctx = vtq::ctx();
    pdf_dict_puts_drop(ctx, form.form(), "NeedAppearances", PDF_TRUE);
    // A missing key reads as false, so this also covers the case where the entry has been removed.
    auto asked = [&] { return pdf_to_bool(ctx, pdf_dict_gets(ctx, form.form(), "NeedAppearances")); };
    ASSERT_EQ(form.widget(1).UpdateAp(0), 1);
    EXPECT_TRUE(asked()) << "a check box is not what readers redraw";
    for (int i : {0, 5})
        ASSERT_EQ(form.widget(i).UpdateAp(0), 1);
    // Three refreshes have now been made, but of only two of the three widgets that count.
    // Counting calls instead of distinct widgets would clear the request too early.
    ASSERT_EQ(form.widget(0).UpdateAp(0), 1);  // the same one again
    EXPECT_TRUE(asked()) << "the list box has none of the engine's yet";
    ASSERT_EQ(form.widget(6).UpdateAp(0), 1);
    EXPECT_FALSE(asked());
    const std::string saved = runTool({"mutool", "show", form.save("drawn.pdf").string(), "Root/AcroForm"}).output;
    // Finding /Fields proves that the tool really printed the form dictionary; without it the
    // absence check below would also pass on empty output.
    EXPECT_NE(saved.find("/Fields"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("NeedAppearances"), std::string::npos) << saved;
}

// The kit's refresh of a text or choice widget draws what the form layer draws: the value in its
// display format, spread over comb cells, and text of every script in its reading order.
TEST(WidgetAppearance, ARefreshOfTextAndChoiceWidgetsShowsFormatsCombsAndEveryScript)
{
    // Accented Latin, Chinese and Hebrew words, written as UTF-8 bytes. A hex escape swallows
    // every hex digit after it, so the character following one must not be 0 to 9 or a to f; the u
    // after \x92 is fine.
    const std::string scripts = "Zo\xC3\xAB \xC5\x92uvre \xE5\x8C\x97\xE4\xBA\xAC \xD7\xA2\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA";
    struct Row {
        const char* format;  // a format script, or none
        int flags;
        std::string value;
        std::vector<std::string> shown;  // words pdftotext reads from the flattened page
    };
    const Row rows[] = {
        {"AFNumber_Format(2,0,1,0,\"$\",true);", 0, "-1234.5", {"$ 1,234.50"}},
        {nullptr, 0x1000000, "ABCDE", {"A B C D E"}},
        {nullptr, 0, scripts, {"Zo\xC3\xAB", "\xC5\x92uvre", "\xE5\x8C\x97\xE4\xBA\xAC", "\xD7\xA2\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        Form form;
        auto& text = form.as<VTQPDFWidgetTextField>(0);
        pdf_obj* dict = text.GetDict();
        setInt(dict, "Ff", row.flags);
        // A comb takes its number of cells from MaxLen, so ABCDE fills five cells, and pdftotext
        // reads the gaps between them as spaces.
        setInt(dict, "MaxLen", row.flags ? 5 : 0);
        if (row.format)
            text.SetFormCustomFormat(row.format);
        auto units = utf16(row.value);
        ASSERT_EQ(text.SetText(units.data(), static_cast<int>(units.size())), 1);
        ASSERT_EQ(text.UpdateAp(0), 1);
        if (row.format) {
            EXPECT_NE(normalContent(text).find("1 0 0 rg"), std::string::npos) << "a negative in red";
        }
        // A row of the list and the combo box's text in Hebrew read back in order too.
        auto hebrew = utf16("\xD7\xA2\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA");
        auto& list = form.as<VTQPDFWidgetListBox>(6);
        ASSERT_EQ(list.AddOptionItem(0, hebrew.data(), static_cast<int>(hebrew.size()), hebrew.data(),
                                     static_cast<int>(hebrew.size())), 1);
        ASSERT_EQ(list.UpdateAp(0), 1);
        const auto file = form.save("refreshed.pdf");
        const auto flat = form.folder.file("flat.pdf");
        // Flattening moves the appearance streams into the page content and removes the widgets,
        // so the words read next come from what was drawn and not from the field values.
        runTool({"qpdf", "--flatten-annotations=all", file.string(), flat.string()});
        const std::string shown = runTool({"pdftotext", "-raw", flat.string(), "-"}).output;
        for (const std::string& word : row.shown)
            EXPECT_NE(shown.find(word), std::string::npos) << word << " in\n" << shown;
        EXPECT_NE(shown.find("\xD7\xA2\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA"), std::string::npos) << "the list row in\n" << shown;
        // None of the values contains a question mark, so one in the output would mean that a
        // character was replaced.
        EXPECT_EQ(shown.find('?'), std::string::npos) << shown;
    }
}

TEST(WidgetAppearance, ComboButtonAndListRows)
{
    Form form;
    VTQPDFWidget& combo = form.widget(5);
    fz_context* ctx = vtq::ctx();
    struct Row {
        fz_rect rect;
        bool arrow;
    };
    // Both rectangles are 140 wide, so the button starts at 126 and its 13 points end at 139, just
    // inside a border of 1. Only the height differs, 20 against 7, and at 7 the button is still
    // drawn but its arrow is left out.
    const Row rows[] = {{fz_make_rect(20, 160, 160, 180), true}, {fz_make_rect(20, 160, 160, 167), false}};
    for (const Row& row : rows) {
        pdf_dict_put_rect(ctx, combo.GetDict(), PDF_NAME(Rect), row.rect);
        ASSERT_EQ(combo.UpdateFormCustomAp(1, 0, nullptr, nullptr), 1);
        const std::string content = normalContent(combo);
        EXPECT_NE(content.find("0.862745 0.862745 0.862745 rg\n126 1 13"), std::string::npos) << content;
        EXPECT_EQ(content.find("q\n 0 g\n") != std::string::npos, row.arrow) << content;
    }
    VTQPDFWidget& list = form.widget(6);
    // TI is the zero-based index of the top visible option. With 2, Apple and Banana are scrolled
    // off and Cherry is the first row drawn.
    setInt(list.GetDict(), "TI", 2);
    ASSERT_EQ(list.UpdateFormCustomAp(1, 0, nullptr, nullptr), 1);
    const std::string rowsText = normalContent(list);
    EXPECT_EQ(rowsText.find("(Apple)"), std::string::npos) << rowsText;
    EXPECT_NE(rowsText.find("(Cherry)"), std::string::npos) << rowsText;
    const auto file = form.save("rows.pdf");
    const std::string text = runTool({"pdftotext", file.string(), "-"}).output;
    EXPECT_NE(text.find("Cherry"), std::string::npos);
}
