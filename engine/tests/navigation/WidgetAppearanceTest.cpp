/*
 * Checks how form fields are captured and restored, how appearance content is drawn for them, and
 * how buttons get their on and off states. A test usually writes a widget as PDF syntax, places it
 * on the page with putAnnots, loads it by its index through widgetOf and passes it to the engine
 * function under test. The result is then judged from the dictionaries or by searching the content
 * text for exact operators. Table-driven cases that need a document get a new one each, so nothing
 * drawn for one case reaches the next.
 */
#include "NavigationFixture.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/fonts/VTQFontLoading.h"
#include "core/forms/VTQPDFFieldState.h"
#include "core/forms/VTQPDFWidgetAppearance.h"
#include "core/page/VTQPDFPage.h"
#include "standards/ToPDFA2.h"
#include "support/NumberText.h"

#include <cctype>
#include <functional>
#include <memory>

namespace {

// The index is the widget's place in the list given to putAnnots. The returned pointer owns the
// annotation; callers declare the page first, so it outlives the annotation loaded from it.
std::unique_ptr<VTQPDFAnnotation> widgetOf(VTQPDFPage& page, int index)
{
    return std::unique_ptr<VTQPDFAnnotation>(VTQPDFAnnotation::LoadAnnotation(&page, index));
}

// The x of the first text position of an appearance ("1 0 0 1 x y Tm").
double firstTextX(const std::string& content)
{
    const size_t tm = content.find(" Tm\n");
    if (tm == std::string::npos)
        return -1;
    // Searching backwards from the operator finds the matrix nearest before it. The prefix is 8
    // characters long, so x begins at start + 8: "1 0 0 1 4 9 Tm" gives 4.
    size_t start = content.rfind("1 0 0 1 ", tm);
    return orlo::test::readDecimal(content.c_str() + start + 8);
}

}  // namespace

TEST(WidgetAppearanceTest, FieldStateTakesBackValuesAndButtonStates)
{
    TestDocument t;
    pdf_obj* text = t.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (city) /V (Paris) /Rect [0 0 100 20] >>");
    // 49152 is 0x8000 + 0x4000, the radio and no-toggle-to-off flags. The two buttons have no /FT,
    // /T or /V of their own and get them through /Parent, which is why /Parent and /Kids are both
    // linked by hand below.
    pdf_obj* group = t.add("<< /FT /Btn /Ff 49152 /T (pick) /V /A >>");
    pdf_obj* a = t.add("<< /Type /Annot /Subtype /Widget /Rect [0 30 10 40] /AS /A /AP << /N << /A 1 0 R /Off 1 0 R >> >> >>");
    pdf_obj* b = t.add("<< /Type /Annot /Subtype /Widget /Rect [20 30 30 40] /AS /Off /AP << /N << /B 1 0 R /Off 1 0 R >> >> >>");
    for (pdf_obj* kid : {a, b})
        pdf_dict_put(t.ctx(), pdf_resolve_indirect(t.ctx(), kid), PDF_NAME(Parent), group);
    pdf_obj* kids = pdf_dict_put_array(t.ctx(), pdf_resolve_indirect(t.ctx(), group), PDF_NAME(Kids), 2);
    pdf_array_push(t.ctx(), kids, a);
    pdf_array_push(t.ctx(), kids, b);
    t.putAnnots({text, a, b});
    VTQPDFPage page(t.ptr(), 0);

    auto field = widgetOf(page, 0);
    const VTQPDFFieldState before = VTQPDFFieldState::Capture(field.get());
    ASSERT_FALSE(before.IsEmpty());
    ASSERT_EQ(field->SetFieldText("Zoë Œuvre 北京"), 1);
    // The change must show in the comparison, or the equality after Restore would prove nothing.
    EXPECT_NE(VTQPDFFieldState::Capture(field.get()), before);
    ASSERT_EQ(before.Restore(field.get()), 1);
    EXPECT_EQ(field->GetFieldText(), "Paris");
    EXPECT_EQ(VTQPDFFieldState::Capture(field.get()), before);

    // A radio group: turning one button on turns the other off; the state of both comes back.
    auto second = widgetOf(page, 2);
    auto first = widgetOf(page, 1);
    // Captured through the second button, while the one that is on is the first. Restoring through
    // the second must therefore bring back the group's value and the sibling's state too, not just
    // its own.
    const VTQPDFFieldState radio = VTQPDFFieldState::Capture(second.get());
    ASSERT_EQ(second->SetChecked(1), 1);
    ASSERT_EQ(first->SetChecked(0), 1);
    ASSERT_EQ(radio.Restore(second.get()), 1);
    EXPECT_EQ(first->IsChecked(), 1);
    EXPECT_EQ(second->IsChecked(), 0);
    EXPECT_EQ(second->GetFieldText(), "A");
}

// A field's state knows whether the appearance it puts back is still the one it read: after a
// reset that took the appearance off and made another (as for a signed field), the own one comes
// back untouched and needs no drawing; one drawn into since must be drawn again.
TEST(WidgetAppearanceTest, FieldStateKnowsWhetherTheAppearanceItPutsBackIsAsRead)
{
    struct Case {
        const char* name;
        bool withFace;  // the widget has an appearance stream of its own
        std::function<void(TestDocument&, pdf_obj* widget, pdf_obj* face)> change;
        bool asRead;
    };
    // Puts a new stream in /AP and leaves the old one untouched, so putting the old reference
    // back, or removing /AP where there was none, is enough to restore what was read.
    const auto madeAnew = [](TestDocument& t, pdf_obj* widget, pdf_obj*) {
        pdf_obj* other = t.addStream("<< /Type /XObject /Subtype /Form /BBox [0 0 100 20] >>", "");
        pdf_dict_put(t.ctx(), widget, PDF_NAME(AP), t.parse("<< /N " + std::to_string(t.num(other)) + " 0 R >>"));
    };
    const Case cases[] = {
        {"taken off and made anew", true, madeAnew, true},
        {"none, then one made", false, madeAnew, true},
        {"its stream drawn into", true,
         [](TestDocument& t, pdf_obj*, pdf_obj* face) {
             // The widget still points at the same stream object, so restoring its entries cannot
             // undo this write. pdf_update_stream keeps its own reference to the buffer, hence the
             // drop; the final 0 says the data is not compressed.
             fz_buffer* drawn = fz_new_buffer_from_copied_data(t.ctx(), reinterpret_cast<const unsigned char*>("0 g"), 3);
             pdf_update_stream(t.ctx(), t.pdf(), face, drawn, 0);
             fz_drop_buffer(t.ctx(), drawn);
         },
         false},
        {"its stream's dictionary changed", true,
         [](TestDocument& t, pdf_obj*, pdf_obj* face) {
             pdf_dict_put(t.ctx(), face, PDF_NAME(BBox), t.parse("[0 0 50 20]"));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDocument t;
        pdf_obj* face = t.addStream("<< /Type /XObject /Subtype /Form /BBox [0 0 100 20] >>", "0 0 1 rg 0 0 100 20 re f");
        const std::string appearance = c.withFace ? " /AP << /N " + std::to_string(t.num(face)) + " 0 R >>" : "";
        pdf_obj* widget = t.add("<< /Type /Annot /Subtype /Widget /FT /Sig /T (Approval) /Rect [0 0 100 20]" +
                                appearance + " >>");
        t.putAnnots({widget});
        VTQPDFPage page(t.ptr(), 0);
        auto field = widgetOf(page, 0);
        pdf_obj* dict = pdf_resolve_indirect(t.ctx(), widget);
        // Printed before the capture and compared at the end, in the cases with asRead false as
        // well: those differ inside the stream, not in the widget's own entries.
        const std::string own = t.print(dict);
        const VTQPDFFieldState state = VTQPDFFieldState::Capture(field.get());
        ASSERT_TRUE(state.AppearanceIsAsCaptured(field.get()));
        c.change(t, dict, face);
        ASSERT_EQ(state.Restore(field.get()), 1);
        EXPECT_EQ(state.AppearanceIsAsCaptured(field.get()), c.asRead);
        EXPECT_EQ(t.print(dict), own) << "the widget's entries are back";
    }

    // A text box's state holds no appearance: it is always drawn anew.
    TestDocument t;
    t.putAnnots({t.add("<< /Type /Annot /Subtype /FreeText /Rect [0 0 100 20] /Contents (Note) /DA (0 g) >>")});
    VTQPDFPage page(t.ptr(), 0);
    auto box = widgetOf(page, 0);
    EXPECT_FALSE(VTQPDFFieldState::Capture(box.get()).AppearanceIsAsCaptured(box.get()));
}

TEST(WidgetAppearanceTest, AppearanceFollowsTheDefaultAppearanceAlignmentAndBorderColours)
{
    struct Case {
        int quadding;
        // Pasted right after /S in the border style, so it may bring further entries: "/D /D [2
        // 1]" gives the style /D and a dash array of [2 1].
        const char* style;
        const char* expected;  // what the content must hold
    };
    const Case cases[] = {
        {0, "/S", "0.8 0 0 RG"},
        {1, "/D /D [2 1]", "[2 1] 0 d"},
        {2, "/U", " l S"},
        {0, "/B", "1 1 1 rg"},
    };
    // The rows run through /Q 0, 1 and 2, which is left, centred and right, so the text's x must
    // grow from row to row. The last row goes back to 0 and is not compared.
    double lastX = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        TestDocument t;
        pdf_obj* widget = t.add(std::string("<< /Type /Annot /Subtype /Widget /FT /Tx /T (f) /V (Paris) /Rect [0 0 200 30]"
                                            " /DA (/Helv 12 Tf 0 0 0.6 rg) /Q ") +
                                std::to_string(c.quadding) + " /MK << /BC [0.8 0 0] /BG [1 1 0.8] >> /BS << /W 2 /S " +
                                c.style + " >> >>");
        t.putAnnots({widget});
        VTQPDFPage page(t.ptr(), 0);
        auto field = widgetOf(page, 0);
        EXPECT_TRUE(VTQWidgetNeedsAppearance(*field));
        VTQWidgetAppearance ap;
        ASSERT_TRUE(VTQBuildWidgetAppearance(*field, &ap));
        // The built resources belong to the caller. This test looks only at the content, so they
        // are released at once.
        pdf_drop_obj(t.ctx(), ap.resources);
        EXPECT_NE(ap.content.find(c.expected), std::string::npos) << ap.content;
        EXPECT_NE(ap.content.find("1 1 0.8 rg\n0 0 200 30 re f"), std::string::npos) << ap.content;
        EXPECT_NE(ap.content.find("/Helv 12 Tf"), std::string::npos);
        EXPECT_NE(ap.content.find("0 0 0.6 rg"), std::string::npos);
        EXPECT_NE(ap.content.find("<5061726973> Tj"), std::string::npos);  // "Paris"
        // PDF numbers have no exponent form, so 1e-05 would spoil the content. The loop looks for
        // an e between a digit and a digit or sign; the operator "re" passes because its e follows
        // a letter. The bounds keep a neighbour on both sides.
        for (size_t i = 1; i + 1 < ap.content.size(); ++i)  // no exponents
            EXPECT_FALSE(ap.content[i] == 'e' && std::isdigit((unsigned char)ap.content[i - 1]) &&
                         (ap.content[i + 1] == '-' || ap.content[i + 1] == '+' || std::isdigit((unsigned char)ap.content[i + 1])));
        const double x = firstTextX(ap.content);
        if (c.quadding > 0) {
            EXPECT_GT(x, lastX);
        }
        lastX = x;
        // Once made, the appearance is there until the form asks for new ones.
        ASSERT_EQ(field->UpdateAp(0), 1);
        EXPECT_FALSE(VTQWidgetNeedsAppearance(*field));
    }
    TestDocument t;
    pdf_obj* root = pdf_dict_get(t.ctx(), pdf_trailer(t.ctx(), t.doc().GetDocument()), PDF_NAME(Root));
    pdf_obj* form = pdf_dict_put_dict(t.ctx(), root, PDF_NAME(AcroForm), 2);
    pdf_dict_puts_drop(t.ctx(), form, "NeedAppearances", PDF_TRUE);
    // The widget has an /AP entry this time; the form's NeedAppearances flag is what asks for a
    // new one.
    t.putAnnots({t.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (f) /V (x) /Rect [0 0 50 20]"
                        " /AP << /N 1 0 R >> >>")});
    VTQPDFPage page(t.ptr(), 0);
    EXPECT_TRUE(VTQWidgetNeedsAppearance(*widgetOf(page, 0)));
}

TEST(WidgetAppearanceTest, TextBeyondWinAnsiIsShownInAnEmbeddedCompositeFont)
{
    if (VTQFacesForCharacters(U"\u5317\u05E2").empty())
        GTEST_SKIP() << "no installed face has Chinese or Hebrew";
    TestDocument t;
    t.putAnnots({t.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (f) /Rect [0 0 300 30] /DA (/Helv 12 Tf 0 g) >>")});
    VTQPDFPage page(t.ptr(), 0);
    auto field = widgetOf(page, 0);
    ASSERT_EQ(field->SetFieldText("Zoë Œuvre ü 北京 עברית"), 1);
    VTQWidgetAppearance ap;
    ASSERT_TRUE(VTQBuildWidgetAppearance(*field, &ap));
    fz_context* ctx = t.ctx();
    // Latin and Hebrew in one face, Chinese in another: each a composite font over TrueType
    // outlines with widths, whose copied text gives the characters typed, not the
    // compatibility forms some fonts map too.
    std::string maps;
    for (const char* alias : {"Font/OrloU0", "Font/OrloU1"}) {
        SCOPED_TRACE(alias);
        pdf_obj* font = pdf_dict_getp(ctx, ap.resources, alias);
        ASSERT_TRUE(pdf_is_dict(ctx, font)) << ap.content;
        EXPECT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Subtype)), PDF_NAME(Type0)));
        EXPECT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Encoding)), PDF_NAME(Identity_H)));
        pdf_obj* cid = pdf_array_get(ctx, pdf_dict_get(ctx, font, PDF_NAME(DescendantFonts)), 0);
        EXPECT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, cid, PDF_NAME(Subtype)), PDF_NAME(CIDFontType2)));
        EXPECT_TRUE(pdf_dict_get(ctx, cid, PDF_NAME(W)));
        EXPECT_TRUE(pdf_dict_getp(ctx, cid, "FontDescriptor/FontFile2"));
        fz_buffer* map = pdf_load_stream(ctx, pdf_dict_get(ctx, font, PDF_NAME(ToUnicode)));
        maps.append(reinterpret_cast<const char*>(map->data), map->len);
        fz_drop_buffer(ctx, map);
    }
    // These are the right-hand sides of the map entries for Œ, 北, 京 and ת. The maps of both fonts
    // are searched as one text, so it does not matter which font holds which character.
    for (const char* mapped : {"> <0152>", "> <5317>", "> <4EAC>", "> <05EA>"})
        EXPECT_NE(maps.find(mapped), std::string::npos) << mapped;
    // No glyph the appearance shows copies as a compatibility form (a font may have glyphs of
    // their own for those, which its map then names).
    std::map<std::string, std::string> glyphToText;
    // Takes entries of the form "<0024> <0041>", here glyph 0024 giving the text 0041. A closing
    // bracket 5 places after the opening one means four hex digits, and "> <" must follow. The
    // search goes on from the next bracket, so the right-hand side is tried as well and passed
    // over unless another "> <" follows it.
    for (size_t at = maps.find('<'); at != std::string::npos; at = maps.find('<', at + 1)) {
        size_t close = maps.find('>', at);
        if (close == std::string::npos || close - at != 5 || maps.compare(close, 3, "> <") != 0)
            continue;
        glyphToText[maps.substr(at + 1, 4)] = maps.substr(close + 3, 4);
    }
    int shown = 0;
    for (size_t at = ap.content.find('<'); at != std::string::npos; at = ap.content.find('<', at + 1)) {
        size_t close = ap.content.find('>', at);
        if (close == std::string::npos || ap.content.compare(at, 2, "<<") == 0)
            continue;
        // Identity-H codes are two bytes, or four hex digits, so "<00240025>" is read as 0024 and
        // 0025. Codes that the maps do not name are passed over.
        for (size_t k = at + 1; k + 4 <= close; k += 4) {
            auto it = glyphToText.find(ap.content.substr(k, 4));
            if (it == glyphToText.end())
                continue;
            ++shown;
            // F900 to FAFF is the block of CJK compatibility ideographs. Comparing as text gives
            // the numeric order because both sides are four digits of upper-case hex.
            EXPECT_FALSE(it->second >= "F900" && it->second <= "FAFF") << it->first << " copies as " << it->second;
        }
    }
    // Without this the loop would also pass if no glyph was ever looked up.
    EXPECT_GT(shown, 0) << ap.content;
    // Released only now, because the font dictionaries read above belong to these resources.
    pdf_drop_obj(ctx, ap.resources);
}

TEST(WidgetAppearanceTest, ButtonsWithoutAppearancesGetOnAndOffStates)
{
    struct Case {
        const char* entries;
        const char* onState;
        const char* shownState;
        const char* glyph;
    };
    // The on state takes its name from /V, or "Yes" when /V is /Off. The glyph codes are
    // ZapfDingbats characters: 34 is the check mark used by default, 38 comes from /CA (8), and 6C
    // is the filled circle of a radio button.
    const Case cases[] = {
        {"/FT /Btn /V /Yes", "Yes", "Yes", "<34> Tj"},
        {"/FT /Btn /V /Off", "Yes", "Off", "<34> Tj"},
        {"/FT /Btn /V /Agreed /MK << /CA (8) /BC [0 0 1] >>", "Agreed", "Agreed", "<38> Tj"},
        {"/FT /Btn /Ff 49152 /V /Left /AS /Left", "Left", "Left", "<6C> Tj"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        TestDocument t;
        t.putAnnots({t.add(std::string("<< /Type /Annot /Subtype /Widget /T (b) /Rect [0 0 20 20] /DA (/ZaDb 0 Tf 0 g) ") +
                           c.entries + " >>")});
        VTQPDFPage page(t.ptr(), 0);
        auto button = widgetOf(page, 0);
        ASSERT_TRUE(VTQWidgetNeedsAppearance(*button));
        ASSERT_EQ(VTQMakeMissingAppearance(*button), 1);
        EXPECT_FALSE(VTQWidgetNeedsAppearance(*button));
        fz_context* ctx = t.ctx();
        pdf_obj* normal = pdf_dict_getp(ctx, button->GetDict(), "AP/N");
        // Both states must exist whichever is shown, or toggling the button would leave it with
        // nothing to draw.
        ASSERT_TRUE(pdf_is_stream(ctx, pdf_dict_gets(ctx, normal, c.onState)));
        ASSERT_TRUE(pdf_is_stream(ctx, pdf_dict_get(ctx, normal, PDF_NAME(Off))));
        EXPECT_STREQ(pdf_to_name(ctx, pdf_dict_get(ctx, button->GetDict(), PDF_NAME(AS))), c.shownState);
        fz_buffer* content = pdf_load_stream(ctx, pdf_dict_gets(ctx, normal, c.onState));
        const std::string text(reinterpret_cast<const char*>(content->data), content->len);
        fz_drop_buffer(ctx, content);
        EXPECT_NE(text.find(c.glyph), std::string::npos) << text;
        EXPECT_EQ(button->IsChecked(), std::string(c.shownState) != "Off");
    }
}

TEST(WidgetAppearanceTest, AnEmptyOnStateIsMadeAgainWhenTheFormAsksForAppearances)
{
    struct Case {
        const char* onData;
        bool asked;
        bool remade;
    };
    // An on state with no data, or with white space alone, is remade only when the form asks. Data
    // that draws something is kept even then.
    const Case cases[] = {
        {"", true, true},
        {" \n", true, true},
        {"", false, false},
        {"0 0 1 rg 2 2 16 16 re f", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.onData + "' asked " + (c.asked ? "yes" : "no"));
        TestDocument t;
        fz_context* ctx = t.ctx();
        if (c.asked) {
            pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, t.doc().GetDocument()), PDF_NAME(Root));
            pdf_dict_puts_drop(ctx, pdf_dict_put_dict(ctx, root, PDF_NAME(AcroForm), 2), "NeedAppearances", PDF_TRUE);
        }
        const std::string box = "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] >>";
        const int on = pdf_to_num(ctx, t.addStream(box, c.onData));
        const int off = pdf_to_num(ctx, t.addStream(box, ""));
        t.putAnnots({t.add("<< /Type /Annot /Subtype /Widget /FT /Btn /T (b) /V /Yes /AS /Yes /Rect [0 0 20 20] "
                           "/DA (/ZaDb 0 Tf 0 g) /AP << /N << /Yes " + std::to_string(on) + " 0 R /Off " +
                           std::to_string(off) + " 0 R >> >> >>")});
        VTQPDFPage page(t.ptr(), 0);
        auto button = widgetOf(page, 0);
        EXPECT_EQ(VTQWidgetNeedsAppearance(*button), c.remade);
        EXPECT_EQ(VTQMakeMissingAppearance(*button), c.remade ? 1 : 0);
        EXPECT_FALSE(VTQWidgetNeedsAppearance(*button));
        fz_buffer* content = pdf_load_stream(ctx, pdf_dict_getp(ctx, button->GetDict(), "AP/N/Yes"));
        const std::string text(reinterpret_cast<const char*>(content->data), content->len);
        fz_drop_buffer(ctx, content);
        // A remade state holds the default check mark; otherwise the data must be byte for byte
        // what was put in, even when that is nothing.
        if (c.remade)
            EXPECT_NE(text.find("<34> Tj"), std::string::npos) << text;
        else
            EXPECT_EQ(text, c.onData);
        EXPECT_TRUE(button->IsChecked());
    }
}

TEST(WidgetAppearanceTest, ButtonFunctionsTellButtonsAndTheirToggling)
{
    // The answer is true when neither 0x4000 (no toggle to off) nor 0x8000 (radio) is set.
    // 0x10000, a push button, does not change it.
    const struct {
        int flags;
        bool turnsOff;
    } flagCases[] = {{0, true}, {0x10000, true}, {0x4000, false}, {0x8000, false}, {0xC000, false}};
    for (const auto& c : flagCases)
        EXPECT_EQ(GetBtnNType(c.flags), c.turnsOff) << c.flags;

    // The type may come from the parent, and so may the subtype. A /Subtype other than /Widget
    // gives false and prints a line, which is checked too.
    const struct {
        const char* dict;
        bool button;
        bool printed;
    } widgetCases[] = {
        {"<< /Subtype /Widget /FT /Btn >>", true, false},
        {"<< /Subtype /Widget /FT /Tx >>", false, false},
        {"<< /Subtype /Widget /Parent << /FT /Btn >> >>", true, false},
        {"<< /Parent << /Subtype /Widget /FT /Btn >> >>", true, false},
        {"<< /Subtype /Square /FT /Btn >>", false, true},
    };
    for (const auto& c : widgetCases) {
        SCOPED_TRACE(c.dict);
        TestDocument t;
        pdf_obj* dict = pdf_resolve_indirect(t.ctx(), t.add(c.dict));
        testing::internal::CaptureStdout();
        EXPECT_EQ(WidgetIsBtn(dict), c.button);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed ? "W???\n" : "");
    }
}

TEST(WidgetAppearanceTest, SetBtnApGivesAButtonDrawnOnceAState)
{
    const struct {
        const char* entries;  // %N stands for the drawing's reference
        // True does not mean that something was changed: it is also given for a text field and for
        // a button whose /N already holds states. False comes with a missing /AP or with a /D
        // beside /N.
        bool answer;
        // Whether the single drawing ends up as the state OFF under /AP /N.
        bool filed;
    } cases[] = {
        {"/Subtype /Widget /FT /Btn /AP << /N %N >>", true, true},
        {"/Subtype /Widget /FT /Btn /AP << /N %N /D %N >>", false, false},
        {"/Subtype /Widget /FT /Btn", false, false},
        {"/Subtype /Widget /FT /Tx /AP << /N %N >>", true, false},
        {"/Subtype /Widget /FT /Btn /AP << /N << /Yes %N >> >>", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        TestDocument t;
        fz_context* ctx = t.ctx();
        pdf_obj* drawing = t.addStream("<< /Subtype /Form /BBox [0 0 10 10] >>", "0 0 10 10 re f");
        std::string entries = c.entries;
        const std::string ref = std::to_string(pdf_to_num(ctx, drawing)) + " 0 R";
        // Replaces until none is left, as one case names the drawing twice. The reference holds no
        // "%N", so the loop ends.
        for (size_t at; (at = entries.find("%N")) != std::string::npos;)
            entries.replace(at, 2, ref);
        pdf_obj* dict = pdf_resolve_indirect(ctx, t.add("<< " + entries + " >>"));
        EXPECT_EQ(SetBtnAp(t.doc().GetDocument(), dict), c.answer);
        pdf_obj* off = pdf_dict_getp(ctx, dict, "AP/N/OFF");
        EXPECT_EQ(off != nullptr, c.filed);
        if (c.filed) {
            // The same object number shows that the drawing itself is filed as the state, not a
            // copy.
            EXPECT_EQ(pdf_to_num(ctx, off), pdf_to_num(ctx, drawing));
            EXPECT_STREQ(pdf_to_name(ctx, pdf_dict_get(ctx, dict, PDF_NAME(AS))), "OFF");
        }
    }
}

TEST(WidgetAppearanceTest, AButtonDrawnOnceKeepsItsDrawingBesideTheMadeStates)
{
    // PDF names are case-sensitive, so OFF, the name the old drawing is kept under, is an on state
    // and differs from Off. With no /V the button shows Off; with /V /OFF it shows the old drawing
    // and counts as checked; with /V /Yes a further state Yes stands beside both.
    const struct {
        const char* value;
        const char* onState;
        const char* shown;
    } cases[] = {{"", "OFF", "Off"}, {"/V /OFF", "OFF", "OFF"}, {"/V /Yes", "Yes", "Yes"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        TestDocument t;
        fz_context* ctx = t.ctx();
        pdf_obj* drawing = t.addStream("<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] >>", "0 0 1 rg 2 2 16 16 re f");
        t.putAnnots({t.add(std::string("<< /Type /Annot /Subtype /Widget /FT /Btn /T (b) /Rect [0 0 20 20] "
                                       "/DA (/ZaDb 0 Tf 0 g) ") +
                           c.value + " /AP << /N " + std::to_string(pdf_to_num(ctx, drawing)) + " 0 R >> >>")});
        VTQPDFPage page(t.ptr(), 0);
        auto button = widgetOf(page, 0);
        ASSERT_TRUE(VTQWidgetNeedsAppearance(*button));
        ASSERT_EQ(VTQMakeMissingAppearance(*button), 1);
        EXPECT_FALSE(VTQWidgetNeedsAppearance(*button));
        pdf_obj* normal = pdf_dict_getp(ctx, button->GetDict(), "AP/N");
        // The drawing is kept by reference under OFF in each case, also when another state is
        // shown.
        EXPECT_EQ(pdf_to_num(ctx, pdf_dict_gets(ctx, normal, "OFF")), pdf_to_num(ctx, drawing));
        EXPECT_TRUE(pdf_is_stream(ctx, pdf_dict_gets(ctx, normal, c.onState)));
        EXPECT_TRUE(pdf_is_stream(ctx, pdf_dict_get(ctx, normal, PDF_NAME(Off))));
        EXPECT_STREQ(pdf_to_name(ctx, pdf_dict_get(ctx, button->GetDict(), PDF_NAME(AS))), c.shown);
        EXPECT_EQ(button->IsChecked(), std::string(c.shown) != "Off");
    }
}
