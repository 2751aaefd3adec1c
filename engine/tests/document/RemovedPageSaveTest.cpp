#include "DocumentTestSupport.h"

#include "core/document/VTQPDFDocument.h"
#include "support/PdfNavigation.h"

#include <gtest/gtest.h>

using namespace orlo::test;

namespace {

const std::vector<std::string> kSource = {
    "outline To two -> 1", "outline To three -> 2", "name three -> 2", "name two -> 1", "name /keep -> 2",
    "name /old -> 1",      "link 0 -> 1",           "link 0 -> 2",     "link 0 -> 1",   "link 0 -> 1",
    "open -> 1",           "field shared 1,2",      "field only 1"};
// The second page removed: what led to it leads nowhere or is gone; the rest leads where it did.
const std::vector<std::string> kRemoved = {"outline To two -> none", "outline To three -> 1", "name three -> 1",
                                           "name /keep -> 1", "link 0 -> 1", "field shared 1"};

// What the file's trailer reaches, as qpdf writes it out.
std::string reachable(const std::filesystem::path& file)
{
    return runTool({"qpdf", "--qdf", "--object-streams=disable", file.string(), "-"}).output;
}

// A page removed from the tree keeps its object in the open document; neither a complete file
// nor an update appended to the document's own file reaches it, and nothing they hold leads to
// it.
TEST(RemovedPageSave, NothingWrittenLeadsToARemovedPage)
{
    FixtureFolder folder;
    const auto source = folder.file("source.pdf");
    writeBytes(source, navigationFixture());
    ASSERT_EQ(pdfNavigation(source), kSource);
    struct Case {
        const char* name;
        bool incremental;
    };
    for (const Case c : {Case{"complete file", false}, Case{"update of its own file", true}}) {
        SCOPED_TRACE(c.name);
        const auto file = folder.file("saved.pdf");
        std::filesystem::copy_file(source, file, std::filesystem::copy_options::overwrite_existing);
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(file.c_str(), nullptr), 0);
        ASSERT_EQ(doc.RemovePage(1), 1);
        const auto out = c.incremental ? file : folder.file("out.pdf");
        ASSERT_TRUE(doc.SaveAsCopy(out.c_str(), c.incremental ? VTQPDFDocumentSaveIncremental : VTQPDFDocumentSaveFull, 0));
        EXPECT_TRUE(qpdfCheck(out));
        EXPECT_EQ(qpdfPageCount(out), 2);
        EXPECT_EQ(pdfNavigation(out), kRemoved);
        EXPECT_EQ(reachable(out).find("GONE"), std::string::npos);
        if (!c.incremental) {
            EXPECT_EQ(readBytes(out).find("GONE"), std::string::npos) << "the page's objects are not in the file";
        }
    }
}

}  // namespace
