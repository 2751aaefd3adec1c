/*
 * Checks how a page's annotation list is built from a PDF, how references find annotations again
 * after a refresh, and how removal changes both the list and the page's annotation array. Each
 * test writes the same small PDF into its own temporary folder and opens it as a document, so
 * edits in one test don't reach another. Two sizes are compared throughout: the list the page
 * hands out, which omits pop-ups and replies, and the array entries, counted through a reload.
 */
#include "KitTestHelpers.h"
#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFAnnotationReference.h"
#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include <gtest/gtest.h>

#include <typeinfo>

using orlo::test::FixtureFolder;
using kittest::qpath;
using kittest::pagesFile;

namespace {

// A note with its pop-up, a reply and a reply to the reply; stamps with and without the
// signature mark; buttons, choices and a text field whose type comes from its parent; a caret, a
// file attachment, and a square with a review-state reply.
std::filesystem::path kindsFile(const FixtureFolder& folder)
{
    const std::string text = "<</Type/Annot/Subtype/Text/Rect[50 700 70 720]";
    const std::string widget = "<</Type/Annot/Subtype/Widget/Rect[100 100 150 120]";
    std::string annots = "/MediaBox[0 0 612 792]/Annots[";
    // Sixteen references, 100 to 115, go into the array. Object 116 stays out because it is only
    // the parent field of widget 115, not an annotation.
    for (int i = 100; i <= 115; ++i)
        annots += std::to_string(i) + " 0 R ";
    annots += "]";
    // The position of each string decides its object number, counting from 100, and the Popup,
    // IRT, Parent and Kids entries rely on those numbers. A string inserted in the middle shifts
    // all later ones, so add new ones with care for these links, the loop bound and the counts
    // expected in the tests.
    return pagesFile(folder, "kinds.pdf", {annots},
                     {text + "/Popup 101 0 R>>",
                      "<</Type/Annot/Subtype/Popup/Rect[80 600 200 700]/Parent 100 0 R>>",
                      text + "/IRT 100 0 R>>",
                      text + "/IRT 102 0 R>>",
                      "<</Type/Annot/Subtype/Stamp/Rect[0 0 50 50]/VTQ_STAMP_SIGNATURE/VTQ_STAMP_SIGNATURE>>",
                      "<</Type/Annot/Subtype/Stamp/Rect[0 0 50 50]>>",
                      widget + "/FT/Btn/T(check)>>",
                      widget + "/FT/Btn/Ff 32768/T(radio)>>",
                      widget + "/FT/Btn/Ff 65536/T(push)>>",
                      widget + "/FT/Ch/Ff 131072/T(combo)>>",
                      widget + "/FT/Ch/T(list)>>",
                      "<</Type/Annot/Subtype/Caret/Rect[400 400 410 410]>>",
                      "<</Type/Annot/Subtype/FileAttachment/Rect[400 400 410 410]>>",
                      "<</Type/Annot/Subtype/Square/Rect[300 300 350 350]>>",
                      text + "/IRT 113 0 R/State/Accepted/StateModel/Review>>",
                      widget + "/Parent 116 0 R>>",
                      "<</FT/Tx/T(name)/Kids[115 0 R]>>"});
}

// The number of entries of the page's annotation array, counted by a reload's notifications.
int entryCount(TPDFPage& page)
{
    // The counter has to exist before the reload, or the notifications would be missed. Pop-ups
    // and replies are counted too, so a fresh file gives 16 here while the list holds 12.
    kittest::NotificationCounter loaded(TPDFPageDidLoadAnnotationNotification, nullptr);
    page.reloadAnnotations();
    return loaded.count();
}

}  // namespace

TEST(AnnotationList, EngineKindsChooseTheClassesAndLeaveRepliesAndPopupsOut)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(kindsFile(folder)));
    auto page = document->pageAtIndex(0);
    ASSERT_TRUE(page->annotations().has_value());
    const auto list = *page->annotations();
    // Listed in array order, with objects 101, 102, 103 and 114 skipped. The three button kinds
    // share one class, as do combo and list, while the caret and the file attachment have to be
    // exactly the base class.
    const std::type_info* expected[] = {
        &typeid(TPDFTextAnnotation),         &typeid(TPDFSignatureAnnotation),
        &typeid(TPDFStampAnnotation),        &typeid(TPDFButtonWidgetAnnotation),
        &typeid(TPDFButtonWidgetAnnotation), &typeid(TPDFButtonWidgetAnnotation),
        &typeid(TPDFChoiceWidgetAnnotation), &typeid(TPDFChoiceWidgetAnnotation),
        &typeid(TPDFAnnotation),             &typeid(TPDFAnnotation),
        &typeid(TPDFSquareAnnotation),       &typeid(TPDFTextWidgetAnnotation),
    };
    // Stops the test on a mismatch, since the loop below indexes both sequences with the same i.
    ASSERT_EQ(list.size(), std::size(expected));
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(typeid(*list[i]), *expected[i]) << i;
    for (const auto& annotation : list)
        EXPECT_EQ(annotation->replyAnnotationType(), 0);
    EXPECT_EQ(entryCount(*page), 16);
}

// A refresh of the page data makes every annotation object anew; a reference kept before it
// finds the annotation in its place on the new page, and nothing where its place is gone.
TEST(AnnotationList, AReferenceFindsItsAnnotationAgainAfterThePagesAreMadeAnew)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(kindsFile(folder)));
    // This copy keeps the old annotation objects alive past the refresh, so that they can still be
    // questioned afterwards.
    const auto before = *document->pageAtIndex(0)->annotations();
    std::vector<TPDFAnnotationReference> references;
    for (const auto& annotation : before)
        references.emplace_back(annotation);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(references[i].resolve(), before[i]) << "the object itself while it is on its page";

    document->refreshPageData();
    // The page is fetched again because the refresh replaces the page data.
    auto page = document->pageAtIndex(0);
    const auto after = *page->annotations();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_FALSE(before[i]->annotation()) << "the old object let go of its engine annotation";
        EXPECT_EQ(references[i].resolve(), after[i]) << i;
    }

    // The last annotation is chosen so that no later one can move up into its place: 12 become 11,
    // and the twelfth reference has nothing to find.
    page->removeAnnotation(after.back());
    document->refreshPageData();
    EXPECT_FALSE(references.back().resolve()) << "its place is gone";
    EXPECT_FALSE(TPDFAnnotationReference().resolve());
}

TEST(AnnotationList, RemovingTakesRepliesAndPopupsAlongAndKeepsSignatureStampsInAClearAll)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(kindsFile(folder)));
    auto page = document->pageAtIndex(0);
    // One counter runs through the whole test, so its expected values add up: 1 after the note, 2
    // after the square, 5 after the clear-all. Replies and pop-ups that go along with their parent
    // add nothing.
    kittest::NotificationCounter removed(TPDFPageDidRemoveAnnotationNotification, nullptr);

    page->removeAnnotation(page->annotations()->front());  // the note
    EXPECT_EQ(removed.count(), 1);
    EXPECT_TRUE(document->isNewModified());
    // Objects 100 to 103 are gone, 103 being reached only through the reply 102, which leaves 16 -
    // 4 = 12.
    EXPECT_EQ(entryCount(*page), 12) << "the pop-up and both replies went with the note";

    std::shared_ptr<TPDFAnnotation> square;
    for (const auto& annotation : *page->annotations())
        if (dynamic_cast<TPDFSquareAnnotation*>(annotation.get()))
            square = annotation;
    ASSERT_TRUE(square);
    page->removeAnnotation(square);
    EXPECT_EQ(entryCount(*page), 10) << "the review-state reply went with the square";

    // Of the ten entries left, the signature stamp and the six form widgets stay, which makes
    // seven.
    page->removeAllAnnotations();
    EXPECT_EQ(removed.count(), 2 + 3) << "the plain stamp, the caret and the file attachment";
    const auto kept = *page->annotations();
    ASSERT_EQ(kept.size(), 7u);
    EXPECT_TRUE(dynamic_cast<TPDFSignatureAnnotation*>(kept.front().get()));
    EXPECT_EQ(entryCount(*page), 7);

    // Nothing left to remove: no notification, but the page still counts as edited.
    document->setIsNewModified(false);
    // The flag was cleared just before, so a true value afterwards can only come from this call.
    page->removeAllAnnotations();
    EXPECT_EQ(removed.count(), 5);
    EXPECT_TRUE(document->isNewModified());

    // Saving after all the removals shows that the edited document can still be written and passes
    // the qpdf check.
    const auto target = folder.file("out.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(target)));
    EXPECT_TRUE(orlo::test::qpdfCheck(target));
}
