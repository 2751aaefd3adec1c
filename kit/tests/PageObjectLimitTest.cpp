#include "KitTestHelpers.h"
#include "annotations/TPDFAnnotationReference.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using orlo::test::FixtureFolder;
using kittest::qpath;

namespace {

constexpr uint64_t kPages = 40;
constexpr size_t kLimit = 4;

// Forty pages with a link each; page 5 has a square as well.
std::shared_ptr<TPDFDocument> linkedDocument(const FixtureFolder& folder)
{
    std::vector<std::vector<int>> pages;
    std::vector<std::string> annotations;
    for (uint64_t i = 0; i < kPages; ++i) {
        pages.push_back({int(annotations.size())});
        annotations.push_back("/Subtype /Link " + kittest::rect(10, 10, 60, 30) +
                              " /Border [0 0 0] /A << /S /URI /URI (https://example.org/" + std::to_string(i) + ") >>");
    }
    pages[5].push_back(int(annotations.size()));
    annotations.push_back(kittest::square(100, 100, "kept"));
    auto document = TPDFDocument::createWithURL(qpath(kittest::annotatedFile(folder, pages, annotations)));
    document->setKeptPageObjectLimit(kLimit);
    return document;
}

void readEveryPage(TPDFDocument& document)
{
    for (uint64_t i = 0; i < document.pageCount(); ++i)
        ASSERT_TRUE(document.pageAtIndex(i)) << i;
}

std::optional<QString> firstLinkURL(const std::shared_ptr<TPDFPage>& page)
{
    const auto& list = page ? page->annotations() : std::nullopt;
    const auto link = list && !list->empty() ? std::dynamic_pointer_cast<TPDFLinkAnnotation>(list->front()) : nullptr;
    return link ? link->URL() : std::nullopt;
}

}  // namespace

// Paging through a long file keeps no more page objects than the limit (and the few pages over
// it between two looks); a page let go is made again from the file as it was.
TEST(PageObjectLimit, PagesReadBeyondTheLimitAreLetGoAndMadeAgain)
{
    FixtureFolder folder;
    auto document = linkedDocument(folder);
    readEveryPage(*document);
    EXPECT_LE(document->madePages().size(), kLimit + 8 + 1) << "the page with a square stays besides";
    EXPECT_TRUE(document->wasPageLetGo(0));
    EXPECT_FALSE(document->wasPageLetGo(kPages - 1)) << "the last read stays";

    const auto again = document->pageAtIndex(0);
    EXPECT_FALSE(document->wasPageLetGo(0));
    EXPECT_EQ(firstLinkURL(again), QStringLiteral("https://example.org/0"));
    EXPECT_EQ(again->annotations()->front()->bounds(), QRectF(10, 10, 50, 20));
}

// What someone holds, or what a page made anew would lose, keeps its page object as it is.
TEST(PageObjectLimit, PagesInUseAreKept)
{
    struct Case {
        const char* name;
        uint64_t page;
        // Takes hold of the page as a caller would; answers what keeps holding it.
        std::function<std::shared_ptr<void>(const std::shared_ptr<TPDFPage>&)> hold;
    };
    const Case cases[] = {
        {"the page held", 1, [](const std::shared_ptr<TPDFPage>& page) { return std::shared_ptr<void>(page); }},
        {"its link held, as an undo step holds it", 2,
         [](const std::shared_ptr<TPDFPage>& page) { return std::shared_ptr<void>(page->annotations()->front()); }},
        {"another kind than links on it", 5, [](const std::shared_ptr<TPDFPage>&) { return std::shared_ptr<void>(); }},
        {"being edited", 3,
         [](const std::shared_ptr<TPDFPage>& page) {
             page->setIsEdited(true);
             return std::shared_ptr<void>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        auto document = linkedDocument(folder);
        std::weak_ptr<TPDFPage> made;
        std::shared_ptr<void> held;
        {
            const auto page = document->pageAtIndex(c.page);
            made = page;
            held = c.hold(page);
        }
        readEveryPage(*document);
        EXPECT_FALSE(document->wasPageLetGo(c.page));
        EXPECT_EQ(document->loadedPageAtIndex(c.page), made.lock());
        EXPECT_TRUE(made.lock() && made.lock()->hasEnginePage());
    }
}

// An undo step that keeps a reference to a link (not the object) reaches it on the page made
// anew after its own was let go, and its change shows in the document.
TEST(PageObjectLimit, AReferenceReachesItsAnnotationOnAPageLetGo)
{
    FixtureFolder folder;
    auto document = linkedDocument(folder);
    TPDFAnnotationReference reference;
    std::weak_ptr<TPDFAnnotation> first;
    {
        const auto link = document->pageAtIndex(2)->annotations()->front();
        reference = TPDFAnnotationReference(link);
        first = link;
    }
    readEveryPage(*document);
    ASSERT_TRUE(document->wasPageLetGo(2));
    kittest::drainEngineQueue();
    EXPECT_TRUE(first.expired());

    {
        const std::shared_ptr<TPDFAnnotation> found = reference.resolve();
        ASSERT_TRUE(found);
        const std::shared_ptr<TPDFPage> page = found->page();
        ASSERT_TRUE(page);
        EXPECT_EQ(firstLinkURL(page), QStringLiteral("https://example.org/2"));
        page->removeAnnotation(found);
    }
    EXPECT_TRUE(document->isNewModified());
    // Let go again, now with nothing on it, the page is made anew from the changed document.
    readEveryPage(*document);
    ASSERT_TRUE(document->wasPageLetGo(2));
    EXPECT_TRUE(document->pageAtIndex(2)->annotations()->empty()) << "the removal is in the document";
}

// A change of the page list makes the indexes let go other pages: none counts as let go after it.
TEST(PageObjectLimit, AChangeOfThePageListForgetsThePagesLetGo)
{
    struct Case {
        const char* name;
        std::function<bool(TPDFDocument&)> change;
    };
    const Case cases[] = {
        {"a page moved", [](TPDFDocument& d) { return d.movePageAtIndex(kPages - 1, kPages - 2); }},
        {"two pages exchanged", [](TPDFDocument& d) { return d.exchangePageAtIndex(kPages - 1, kPages - 2); }},
        {"a page removed", [](TPDFDocument& d) { return d.removePageAtIndex(kPages - 1); }},
        {"a page inserted", [](TPDFDocument& d) { return d.insertPage(QSizeF(200, 200), kPages); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        auto document = linkedDocument(folder);
        readEveryPage(*document);
        ASSERT_TRUE(document->wasPageLetGo(0));
        ASSERT_TRUE(c.change(*document));
        EXPECT_FALSE(document->wasPageLetGo(0));
        EXPECT_FALSE(document->wasPageLetGo(1));
        // Let go again under the new list, a page counts as let go once more.
        readEveryPage(*document);
        EXPECT_TRUE(document->wasPageLetGo(0));
    }
}
