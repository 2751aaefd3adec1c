/*
 * Runs the PDF/A-2b fix on one annotation at a time and checks both its verdict, whether the
 * annotation may be kept, and what it changed. Building an AnnotFixture writes a one-page PDF from
 * an annotation and a parent field and runs the fix at once, so tests see only the state
 * afterwards. An annotation can be changed before it is refused, which is why flags are checked in
 * that case too.
 */
#include "core/document/VTQEngineContext.h"
#include "standards/VTQPDFAAnnot.h"
#include "StandardFixtures.h"

#include <gtest/gtest.h>

#include <mupdf/pdf.h>

#include <memory>
#include <string>

using namespace standards_test;

namespace {

// Object 6 is the annotation, 7 and 9 appearance streams, 8 a parent field.
struct AnnotFixture {
    // A pointer, because it is built in the constructor body. It also keeps the fixture from being
    // copied, which would drop the two object references twice.
    std::unique_ptr<LoadedPdf> loaded;
    pdf_obj* annot = nullptr;
    pdf_obj* parent = nullptr;
    bool kept = false;

    AnnotFixture(const std::string& annotDict, const std::string& parentDict = "<< >>")
    {
        // The place in the list below is the object number; the empty dictionary in fifth place
        // keeps the annotation at 6.
        const std::string ap = streamObject("/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "0 0 20 20 re S");
        loaded = std::make_unique<LoadedPdf>(std::vector<std::string> {
            kCatalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", kPage + " /Annots [6 0 R] >>", streamObject("", ""),
            "<< >>", annotDict, ap, parentDict, ap});
        annot = loaded->object(6);
        parent = loaded->object(8);
        kept = VTQPDFAAnnot(loaded->document.GetDocument(), annot).GeneratePDFA2B();
    }
    ~AnnotFixture()
    {
        // Runs before the members are destroyed, while loaded still provides the context that the
        // drops need.
        pdf_drop_obj(loaded->ctx, annot);
        pdf_drop_obj(loaded->ctx, parent);
    }
    pdf_obj* get(const char* path) const { return pdf_dict_getp(loaded->ctx, annot, path); }
    // "F" of `dict`, -1 when it has none.
    int flagsOf(pdf_obj* dict) const
    {
        // A missing entry has to be told from /F 0, because pdf_to_int gives 0 for null.
        pdf_obj* f = pdf_dict_get(loaded->ctx, dict, PDF_NAME(F));
        return f ? pdf_to_int(loaded->ctx, f) : -1;
    }
};

const std::string kAP = " /AP << /N 7 0 R >>";

}  // namespace

TEST(PDFAAnnot, FlagsAreForcedPrintableAndFixedWhereTheyAreFound)
{
    struct Case {
        const char* name;
        std::string annot;
        std::string parent;
        bool kept;
        int annotFlags;   // -1: no "F" on the annotation
        int parentFlags;  // -1: no "F" on the parent
    };
    // Left open, so that the cases can append entries and the closing brackets.
    const std::string square = "<< /Type /Annot /Subtype /Square /Rect [0 0 20 20]";
    // Print (4), NoZoom (8) and NoRotate (16) are switched on, which makes 28; Hidden (2) and
    // NoView (32) are cleared. So 580 = 512 + 64 + 4 becomes 512 + 64 + 28 = 604, and 7172 loses
    // 4096 and gains 24, which makes 3100. Flags inherited from a field are fixed on the parent
    // and not copied to the widget.
    const Case cases[] = {
        {"hidden", square + " /F 2" + kAP + " >>", "<< >>", true, 28, -1},
        {"read-only, locked contents", square + " /F 580" + kAP + " >>", "<< >>", true, 604, -1},
        {"no F anywhere", square + kAP + " >>", "<< >>", true, 28, -1},
        {"bits above 2048 cleared", square + " /F 7172" + kAP + " >>", "<< >>", true, 3100, -1},
        {"F inherited from the field", "<< /Type /Annot /Subtype /Widget /FT /Tx /Parent 8 0 R /Rect [0 0 20 20]" + kAP + " >>",
         "<< /T (f) /F 34 >>", true, -1, 28},
        {"zero width refused after the flags", "<< /Type /Annot /Subtype /Square /Rect [100 100 100 200] /F 2" + kAP + " >>",
         "<< >>", false, 28, -1},
        {"zero height refused", "<< /Type /Annot /Subtype /Square /Rect [0 5 20 5]" + kAP + " >>", "<< >>", false, 28, -1},
        {"no appearance refused", square + " >>", "<< >>", false, 28, -1},
        {"appearance without N refused", square + " /AP << /D 7 0 R >> >>", "<< >>", false, 28, -1},
        {"pop-up left as it is", "<< /Type /Annot /Subtype /Popup /Rect [0 0 20 20] /F 2 >>", "<< >>", true, 2, -1},
        {"link left as it is", "<< /Type /Annot /Subtype /Link /Rect [0 0 20 20] >>", "<< >>", true, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnnotFixture fx(c.annot, c.parent);
        EXPECT_EQ(fx.kept, c.kept);
        EXPECT_EQ(fx.flagsOf(fx.annot), c.annotFlags);
        EXPECT_EQ(fx.flagsOf(fx.parent), c.parentFlags);
    }
}

TEST(PDFAAnnot, ForbiddenKindsAndActionsGo)
{
    struct Case {
        const char* name;
        std::string annot;
        bool kept;
        bool keepsAction;
    };
    // Ends right before the action's value, which the link cases add. The script in /AA has to go
    // even where /A is kept.
    const std::string link = "<< /Type /Annot /Subtype /Link /Rect [0 0 20 20] /AA << /E << /S /JavaScript /JS (x) >> >> /A ";
    const Case cases[] = {
        {"URI link", link + "<< /S /URI /URI (https://example.org) >> >>", true, true},
        {"script link", link + "<< /S /JavaScript /JS (app.alert(1)) >> >>", true, false},
        {"named Print", link + "<< /S /Named /N /Print >> >>", true, false},
        {"named NextPage", link + "<< /S /Named /N /NextPage >> >>", true, true},
        {"launch", link + "<< /S /Launch /F (x.exe) >> >>", true, false},
        {"widget loses every action",
         "<< /Type /Annot /Subtype /Widget /FT /Tx /Rect [0 0 20 20] /A << /S /URI /URI (https://example.org) >>" + kAP + " >>",
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnnotFixture fx(c.annot);
        EXPECT_EQ(fx.kept, c.kept);
        EXPECT_EQ(fx.get("A") != nullptr, c.keepsAction);
        EXPECT_FALSE(fx.get("AA"));
    }
    for (const char* kind : {"Screen", "RichMedia", "Sound", "Movie", "3D"}) {
        SCOPED_TRACE(kind);
        AnnotFixture fx(std::string("<< /Type /Annot /Subtype /") + kind +
                        " /Rect [0 0 20 20] /F 2 /RichMediaContent << >> /RichMediaSettings << >>" + kAP + " >>");
        // These kinds are refused before the flags are forced, so /F is still 2, unlike in the
        // zero-size and missing-appearance cases, which end with 28.
        EXPECT_FALSE(fx.kept);
        EXPECT_FALSE(fx.get("RichMediaContent"));
        EXPECT_FALSE(fx.get("RichMediaSettings"));
        EXPECT_EQ(fx.flagsOf(fx.annot), 2) << "nothing else changes on a refused kind";
        EXPECT_TRUE(fx.get("AP/N"));
    }
}

TEST(PDFAAnnot, AppearanceKeepsOnlyItsNormalStateAndButtonsTheirStates)
{
    {
        AnnotFixture fx("<< /Type /Annot /Subtype /Square /Rect [0 0 20 20] /AP << /N 7 0 R /D 9 0 R /R 9 0 R >> >>");
        EXPECT_TRUE(fx.kept);
        EXPECT_EQ(pdf_dict_len(fx.loaded->ctx, fx.get("AP")), 1);
        EXPECT_TRUE(pdf_is_stream(fx.loaded->ctx, fx.get("AP/N")));
    }
    {
        SCOPED_TRACE("a check box drawn by one stream gets its two states");
        AnnotFixture fx("<< /Type /Annot /Subtype /Widget /FT /Btn /Rect [0 0 20 20] /AP << /N 7 0 R >> >>");
        fz_context* ctx = fx.loaded->ctx;
        EXPECT_TRUE(fx.kept);
        pdf_obj* normal = pdf_dict_getp(ctx, fx.annot, "AP/N");
        ASSERT_TRUE(pdf_is_dict(ctx, normal));
        // pdf_is_dict also answers true for a stream, so this check is what shows that /N was
        // replaced by a plain dictionary of states.
        EXPECT_FALSE(pdf_is_stream(ctx, normal));
        EXPECT_TRUE(pdf_is_indirect(ctx, normal));
        // Both states refer back to object 7, the former appearance, so the box looks the same
        // whether on or off.
        EXPECT_EQ(pdf_to_num(ctx, pdf_dict_get(ctx, normal, PDF_NAME(Yes))), 7);
        EXPECT_EQ(pdf_to_num(ctx, pdf_dict_get(ctx, normal, PDF_NAME(Off))), 7);
    }
    struct Case {
        const char* name;
        std::string annot;
        std::string parent;
        bool kept;
    };
    const std::string widget = "<< /Type /Annot /Subtype /Widget /Rect [0 0 20 20] /Parent 8 0 R /AP << /N ";
    // Type and flags come from the parent. In /Ff, 32768 marks a radio button and 16384 a button
    // that cannot be toggled off; with either, one state is too few. The last case sets the radio
    // bit on a text field, where it must be ignored.
    const Case cases[] = {
        {"radio with one state", widget + "<< /On 7 0 R >> >> >>", "<< /FT /Btn /Ff 32768 >>", false},
        {"radio with two states", widget + "<< /On 7 0 R /Off 9 0 R >> >> >>", "<< /FT /Btn /Ff 32768 >>", true},
        {"no toggle to off, one state", widget + "<< /On 7 0 R >> >> >>", "<< /FT /Btn /Ff 16384 >>", false},
        {"check box with one state", widget + "<< /On 7 0 R >> >> >>", "<< /FT /Btn >>", true},
        {"button with a state that is no stream or dictionary", widget + "5 >> >>", "<< /FT /Btn >>", false},
        {"text field keeps a dictionary of states", widget + "<< /On 7 0 R >> >> >>", "<< /FT /Tx /Ff 32768 >>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnnotFixture fx(c.annot, c.parent);
        EXPECT_EQ(fx.kept, c.kept);
    }
}

TEST(PDFAAnnot, StampLosesStringsTooLongForAnArchive)
{
    // 32767 bytes is the longest string that is kept, so one string sits right on the limit and
    // the other well above it.
    const std::string tooLong(40000, 'a'), longest(32767, 'b');
    AnnotFixture fx("<< /Type /Annot /Subtype /Stamp /Rect [0 0 20 20] /Contents (" + tooLong + ") /T (" + longest +
                    ") /Kids [(" + tooLong + ") (" + longest + ") 1] /Extra << /Long (" + tooLong + ") /Short (x) >>" +
                    kAP + " >>");
    fz_context* ctx = fx.loaded->ctx;
    EXPECT_TRUE(fx.kept);
    EXPECT_FALSE(fx.get("Contents"));
    EXPECT_EQ(pdf_to_str_len(ctx, fx.get("T")), longest.size());
    // Only the 40000-byte string is removed. The one after it moves to index 0 and has to be
    // intact, and the number stays.
    EXPECT_EQ(pdf_array_len(ctx, fx.get("Kids")), 2);
    EXPECT_EQ(pdf_to_str_len(ctx, pdf_array_get(ctx, fx.get("Kids"), 0)), longest.size());
    EXPECT_FALSE(fx.get("Extra/Long"));
    EXPECT_TRUE(fx.get("Extra/Short"));

    SCOPED_TRACE("only stamps are cut");
    AnnotFixture square("<< /Type /Annot /Subtype /Square /Rect [0 0 20 20] /Contents (" + tooLong + ")" + kAP + " >>");
    EXPECT_TRUE(square.get("Contents"));
}

TEST(PDFAAnnot, ParentChainsThatLoopEnd)
{
    // The annotation's parent is 8, whose parent is 6 again. Neither has /FT or /F, so a search up
    // the chain finds nothing and has to stop by itself; the flags then land on the annotation.
    AnnotFixture fx("<< /Type /Annot /Subtype /Widget /Rect [0 0 20 20] /Parent 8 0 R" + kAP + " >>",
                    "<< /Parent 6 0 R >>");
    EXPECT_TRUE(fx.kept) << "no field type found: kept as a plain widget";
    EXPECT_EQ(fx.flagsOf(fx.annot), 28);
}
