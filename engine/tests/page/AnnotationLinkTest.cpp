/*
 * Checks where link annotations lead, through /Dest or /A, on a two-page PDF written out object by
 * object. The links sit on the first page and are loaded by their position in /Annots; a
 * destination is then resolved against the document to a zero-based page index. Broken or missing
 * entries must give an invalid destination or an action of type none, not a failure to load.
 */
#include "PageFixtures.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQPDFDocument.h"
#include "core/navigation/VTQPDFAction.h"
#include "core/navigation/VTQPDFDestination.h"
#include "core/page/VTQPDFPage.h"

#include <gtest/gtest.h>

#include <memory>

using namespace orlo::test;

namespace {

TEST(EngineAnnotationLink, DestinationsAndActionsOfLinks)
{
    FixtureFolder folder;
    const std::string link = "<< /Type /Annot /Subtype /Link /Rect [10 10 50 50] ";
    // Objects are numbered from 1 in the order listed, so 3 and 4 are the pages and the links are
    // 5 to 10, at positions 0 to 5.
    const auto path = makeRawPdf(folder, "links.pdf", {
        "<< /Type /Catalog /Pages 2 0 R /Names << /Dests << /Names [(second) [4 0 R /Fit]] >> >> >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
        link + "/Dest [4 0 R /XYZ 5 150 0] >>",                       // 5: an array
        link + "/Dest (second) >>",                                    // 6: a named destination
        link + "/Dest (nowhere) >>",                                   // 7: a name the document lacks
        link + "/A << /S /URI /URI (https://example.com) >> >>",       // 8: an address
        link + "/A /NotADictionary >>",                                // 9: a broken action entry
        link + ">>",                                                   // 10: neither
    });
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(path.c_str(), nullptr), 0);
    VTQPDFPage page(&doc, 0);
    auto at = [&](int index) { return std::unique_ptr<VTQPDFAnnotation>(VTQPDFAnnotation::LoadAnnotation(&page, index)); };

    // Both the explicit array and the name "second", found through the catalog's /Names, lead to
    // object 4, which is page index 1.
    const struct {
        int index;
        int destPage;  // -2: no destination
        VTQPDFActionType action;
    } cases[] = {
        {0, 1, VTQPDFActionType_None}, {1, 1, VTQPDFActionType_None},  {2, -2, VTQPDFActionType_None},
        {3, -2, VTQPDFActionType_URI}, {4, -2, VTQPDFActionType_None}, {5, -2, VTQPDFActionType_None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        auto annotation = at(c.index);
        ASSERT_TRUE(annotation);
        const VTQPDFDestination dest = annotation->GetLinkDest();
        // The validity test comes first so that an unresolved destination shows as -2, a value
        // that is no page index.
        EXPECT_EQ(dest.IsValid() ? dest.GetPageIndex(&doc) : -2, c.destPage);
        EXPECT_EQ(annotation->GetLinkAction().GetType(), c.action);
    }
    EXPECT_EQ(at(3)->GetLinkAction().GetURIPath(), "https://example.com");
    // The height is the 150 of the /XYZ array as stored; measured from the top of the 200-unit
    // page it would be 50.
    EXPECT_FLOAT_EQ(at(0)->GetLinkDest().GetPoint().y, 150);
}

}  // namespace
