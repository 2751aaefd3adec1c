// Appearances of one look are stored once, and a stream that several annotations share is never
// redrawn for all of them when one changes.
#include "AppearanceFixture.h"

#include "../page/PageFixtures.h"

#include "core/document/VTQEngineContext.h"

#include <gtest/gtest.h>

#include <mupdf/pdf.h>

#include <functional>


using namespace orlo::test;

namespace {

std::string standardStamp(const std::string& rect, const std::string& name, const std::string& extra = "")
{
    return "<< /Type /Annot /Subtype /Stamp /Rect [" + rect + "] /Name /" + name +
           " /VTQKEY_VTQSTAMP << /VTQKEY_STAMPTYPE /VTQVAL_STAMPTYPE_STANDARD >> " + extra + " >>";
}

// The number of the stream that annotation object `annot` of the file names as /AP /N, read by
// qpdf; 0 when there is none.
int normalAppearanceOf(const std::filesystem::path& file, int annot)
{
    const std::string shown = runTool({"qpdf", "--show-object=" + std::to_string(annot), file.string()}).output;
    const size_t ap = shown.find("/AP");
    const size_t n = ap == std::string::npos ? ap : shown.find("/N ", ap);
    return n == std::string::npos ? 0 : std::atoi(shown.c_str() + n + 3);
}

}  // namespace

// Three stamps of one look and one of another, drawn apart as the app draws them: the file holds
// one appearance for the three, whichever way it is saved; the fourth keeps its own.
TEST(SharedAppearance, EqualNewAppearancesAreStoredOnce)
{
    for (const auto type : {VTQPDFDocumentSaveFull, VTQPDFDocumentSaveIncremental}) {
        SCOPED_TRACE(type);
        AppearanceFixture f({standardStamp("10 10 174 60", "Approved"), standardStamp("10 80 174 130", "Approved"),
                             standardStamp("10 150 174 200", "Approved"), standardStamp("10 220 174 270", "Rejected")});
        ASSERT_TRUE(f.doc);
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(f.engine(i).UpdateStampAP(nullptr, VTQScaleType(1), 0, 0), 1);
        const auto out = f.folder.file("stamps.pdf");
        if (type == VTQPDFDocumentSaveIncremental)
            std::filesystem::copy_file(f.folder.file("source.pdf"), out);
        ASSERT_TRUE(f.doc->SaveAsCopy(out.c_str(), type, 0));
        ASSERT_TRUE(qpdfCheck(out));
        const int approved = normalAppearanceOf(out, 4);
        ASSERT_GT(approved, 0);
        EXPECT_EQ(normalAppearanceOf(out, 5), approved);
        EXPECT_EQ(normalAppearanceOf(out, 6), approved);
        const int rejected = normalAppearanceOf(out, 7);
        EXPECT_GT(rejected, 0);
        EXPECT_NE(rejected, approved);
        EXPECT_EQ(runTool({"qpdf", "--show-object=" + std::to_string(approved), out.string()}).exitCode, 0);
    }
}

// Two stamps of a file that show one stream: a change of the first's appearance (drawn anew, or
// its opacity) gives it a stream of its own and leaves the second as it looked; the stream stays
// the second's.
TEST(SharedAppearance, ChangingOneOfTwoStampsSharingAStreamLeavesTheOther)
{
    struct Case {
        const char* name;
        std::function<int(VTQPDFAPEngineFX&)> change;
    };
    const std::vector<Case> cases = {
        {"drawn anew", [](VTQPDFAPEngineFX& e) { return e.UpdateStampAP(nullptr, VTQScaleType(1), 0, 0); }},
        {"opacity", [](VTQPDFAPEngineFX& e) { return e.SetAlphaAPStream(); }},
    };
    const std::string drawn = "/G0 gs 0 0 1 rg 0 0 164 50 re f";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppearanceFixture f({standardStamp("10 10 174 60", "Approved", "/CA 0.5 /AP << /N 6 0 R >>"),
                             standardStamp("10 80 174 130", "Approved", "/AP << /N 6 0 R >>")},
                            {streamObject("/Type /XObject /Subtype /Form /BBox [0 0 164 50]"
                                          " /Resources << /ExtGState << /G0 << /CA 1 /ca 1 >> >> >>",
                                          drawn)});
        ASSERT_TRUE(f.doc);
        fz_context* ctx = vtq::ctx();
        VTQPDFAPEngineFX first = f.engine(0);
        ASSERT_EQ(c.change(first), 1);
        EXPECT_NE(pdf_to_num(ctx, f.appearance(0)), 6);
        EXPECT_EQ(pdf_to_num(ctx, f.appearance(1)), 6);
        EXPECT_EQ(f.content(1), drawn);
        EXPECT_EQ(AppearanceFixture::number(f.appearance(1), "Resources/ExtGState/G0/CA"), 1);
        const auto out = f.save("changed.pdf");
        EXPECT_EQ(normalAppearanceOf(out, 5), 6);
        EXPECT_NE(normalAppearanceOf(out, 4), 6);
    }
}
