/*
 * Checks how annotations answer each other, carry review and marked states, own popups and leave
 * the page together. Each test writes a small PDF from raw dictionaries, opens its page, edits
 * through one annotation object and then looks through other objects or the page's list of
 * annotation numbers, so a change has to reach the document itself. The expected numbers follow
 * the fixtures: the first annotation is object 5, the next 6, and new ones take the next free
 * number. Replies returned as raw pointers belong to the caller, who holds them in a unique_ptr or
 * deletes them.
 */
#include "AnnotFixtures.h"

#include "core/document/VTQEngineContext.h"

#include <mupdf/pdf.h>

#include <functional>

using namespace orlo::test;

TEST(Replies, RepliesLieOverTheirMainAnnotationAndStateRepliesAreHidden)
{
    FixtureFolder folder;
    auto open = openPage(annotPdf(folder, "r.pdf", {"<< /Type /Annot /Subtype /Square /Rect [10 20 110 70] /NM (main-1) >>"}, "5 0 R"));
    std::unique_ptr<VTQPDFAnnotation> square(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 0));
    std::unique_ptr<VTQPDFAnnotation> reply(square->CreateReplyAnnotation(open.page.get(), VTQ_ANNOTATION_TEXT));
    ASSERT_TRUE(reply);
    // A new reply is appended, so its number is the last in the page's list.
    EXPECT_EQ(annotNumbers(*open.page).back(), number(*reply));
    _VTQ_RECT r;
    reply->GetRect(&r);
    // The reply takes the upper left corner of its main annotation: /Rect [10 20 110 70] gives
    // left 10 and, with y growing upward, top 70.
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 70);
    int flags = 0;
    reply->GetFlag(&flags);
    // 28 is 4 + 8 + 16, the PDF flags Print, NoZoom and NoRotate.
    EXPECT_EQ(flags, 28);
    EXPECT_STREQ(reply->GetCreationDate(), reply->GetRecentlyModifyDate());
    EXPECT_TRUE(reply->IsReplyAnnot());
    EXPECT_FALSE(reply->IsReviewStateAnnot());
    EXPECT_TRUE(reply->IsExitMainAnnot(open.page.get()));
    EXPECT_EQ(reply->GetMainAnnotNM(open.page.get()), "main-1");

    std::unique_ptr<VTQPDFAnnotation> state(
        square->CreateReplyStateAnnotation(open.page.get(), VTQ_STATE_ACCEPTED, VTQ_ANNOTATION_TEXT));
    state->GetFlag(&flags);
    // The state reply has the same flags plus 2, Hidden: 28 + 2 = 30.
    EXPECT_EQ(flags, 30);
    EXPECT_TRUE(state->IsReviewStateAnnot());
    EXPECT_EQ(state->GetState(), VTQ_STATE_ACCEPTED);

    // This one answers the reply and not the square, so it must be absent from the square's list
    // below, which stops after one level.
    std::unique_ptr<VTQPDFAnnotation> deeper(reply->CreateReplyAnnotation(open.page.get(), VTQ_ANNOTATION_TEXT));
    auto replies = square->GetReplies(open.page.get());
    ASSERT_EQ(replies.size(), 2u) << "direct replies only";
    EXPECT_EQ(number(*replies[0]), number(*reply));
    EXPECT_EQ(number(*replies[1]), number(*state));
    for (auto* p : replies)
        delete p;

    // Plain removal takes the square alone. The reply stays on the page, but a search for its main
    // annotation now finds nothing.
    ASSERT_EQ(square->RemoveFromPage(), 1);
    EXPECT_FALSE(reply->IsExitMainAnnot(open.page.get()));
    EXPECT_EQ(reply->GetMainAnnotNM(open.page.get()), "");
    saveAndJson(*open.doc, folder, "out.pdf");
}

TEST(Replies, StatesChangeThroughTheirStateReplies)
{
    FixtureFolder folder;
    // The three notes have no state, a state written as a string and a state written as a name
    // with an unknown value.
    auto open = openPage(annotPdf(folder, "s.pdf",
                                  {"<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] >>",
                                   "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /State (Rejected) >>",
                                   "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /State /Sideways >>"},
                                  "5 0 R 6 0 R 7 0 R"));
    std::unique_ptr<VTQPDFAnnotation> note(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 0));
    std::unique_ptr<VTQPDFAnnotation> rejected(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 1));
    std::unique_ptr<VTQPDFAnnotation> odd(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 2));
    EXPECT_EQ(rejected->GetState(), VTQ_STATE_REJECTED);
    // An unknown value and a missing entry read alike, as VTQ_STATE_OTHER.
    EXPECT_EQ(odd->GetState(), VTQ_STATE_OTHER);
    EXPECT_EQ(note->GetState(), VTQ_STATE_OTHER);

    const size_t before = annotNumbers(*open.page).size();
    // Accepted belongs to the review states, so the setter for marked states refuses it with 0 and
    // adds no annotation.
    EXPECT_EQ(note->SetMarkedAnnotState(open.page.get(), VTQ_STATE_ACCEPTED, "x"), 0) << "another model";
    EXPECT_EQ(annotNumbers(*open.page).size(), before);
    // The first review state is stored in a new reply, which takes the page from 3 annotations to
    // 4. The reviewer's name has characters outside ASCII, to show that the title survives
    // conversion.
    ASSERT_EQ(note->SetReviewAnnotState(open.page.get(), VTQ_STATE_REJECTED, "R\xC3\xA9viewer \xE6\x9D\x8E"), 1);
    ASSERT_EQ(annotNumbers(*open.page).size(), before + 1);
    ASSERT_EQ(note->SetReviewAnnotState(open.page.get(), VTQ_STATE_COMPLETED, "other"), 1);
    ASSERT_EQ(annotNumbers(*open.page).size(), before + 1) << "changed in place";
    // Marked states have a reply of their own, so this adds a second one beside the review reply.
    ASSERT_EQ(note->SetMarkedAnnotState(open.page.get(), VTQ_STATE_MARKED, "m"), 1);
    auto replies = note->GetReplies(open.page.get());
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0]->GetState(), VTQ_STATE_COMPLETED);
    // The second review call passed another name, yet the title is still the first one: changing a
    // state in place leaves its author alone.
    EXPECT_STREQ(replies[0]->GetTitleUTF8(), "R\xC3\xA9viewer \xE6\x9D\x8E");
    EXPECT_TRUE(replies[1]->IsMarkedStateAnnot());
    for (auto* p : replies)
        delete p;
    // The title must also come through saving, not just be right in memory.
    const std::string json = saveAndJson(*open.doc, folder, "out.pdf");
    EXPECT_NE(json.find("\"/T\": \"u:R\xC3\xA9viewer \xE6\x9D\x8E\""), std::string::npos);
}

TEST(Replies, RemovingAMainAnnotationTakesItsPopupAndEveryReply)
{
    FixtureFolder folder;
    auto open = openPage(annotPdf(folder, "p.pdf",
                                  {"<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /Popup 6 0 R >>",
                                   "<< /Type /Annot /Subtype /Popup /Parent 5 0 R >>",
                                   "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] >>"},
                                  "5 0 R 6 0 R 7 0 R"));
    std::unique_ptr<VTQPDFAnnotation> note(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 0));
    std::unique_ptr<VTQPDFAnnotation> reply(note->CreateReplyAnnotation(open.page.get(), VTQ_ANNOTATION_TEXT));
    std::unique_ptr<VTQPDFAnnotation> deeper(reply->CreateReplyAnnotation(open.page.get(), VTQ_ANNOTATION_TEXT));
    // Three annotations from the fixture, the reply and the reply to the reply.
    ASSERT_EQ(annotNumbers(*open.page).size(), 5u);
    ASSERT_EQ(note->RemoveFromPageIncludeReplyAnnot(open.page.get()), 1);
    // Popup 6 and both levels of replies went with note 5; the unrelated note 7 is untouched.
    EXPECT_EQ(annotNumbers(*open.page), std::vector<int>{7});
    EXPECT_EQ(note->RemoveFromPageIncludeReplyAnnot(nullptr), 0);

    // Object 7 is the one annotation left, so it now has index 0.
    std::unique_ptr<VTQPDFAnnotation> plain(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 0));
    VTQPDFAnnotation* popup = plain->CreatePopup();
    ASSERT_TRUE(popup);
    // A second call hands back the same pointer, so the popup is held raw here and is not deleted
    // by the test.
    EXPECT_EQ(plain->CreatePopup(), popup) << "made once";
    EXPECT_EQ(annotNumbers(*open.page).size(), 2u);
    EXPECT_EQ(pdf_to_num(vtq::ctx(), pdf_dict_get(vtq::ctx(), popup->GetDict(), PDF_NAME(Parent))), 7);
    EXPECT_EQ(popup->GetPopupOpen(), 0);
    // Built from the document alone, this annotation is on no page that could take a popup.
    VTQPDFAnnotation loose(open.doc.get(), VTQ_ANNOTATION_TEXT);
    EXPECT_EQ(loose.CreatePopup(), nullptr) << "no page";
    saveAndJson(*open.doc, folder, "out.pdf");
}

namespace {

// The object numbers of the annotation's replies, in the order they are answered.
std::vector<int> replyNumbers(const VTQPDFAnnotation& annot, VTQPDFPage* page)
{
    std::vector<int> numbers;
    for (VTQPDFAnnotation* reply : annot.GetReplies(page)) {
        numbers.push_back(number(*reply));
        delete reply;
    }
    return numbers;
}

}  // namespace

TEST(Replies, AnEditAfterALookupShowsInTheNext)
{
    // A square (5) with replies 6 and 9, a note (7) with reply 8.
    const std::vector<std::string> annots = {
        "<< /Type /Annot /Subtype /Square /Rect [10 20 110 70] >>",
        "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /IRT 5 0 R >>",
        "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] >>",
        "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /IRT 7 0 R >>",
        "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /IRT 5 0 R >>",
    };
    struct Case {
        const char* name;
        // The edit, given the document and the page looked up already.
        std::function<void(OpenPage&)> edit;
        // Object numbers expected after the edit. The order counts, since replies are listed in
        // page order.
        std::vector<int> squareReplies, noteReplies;
    };
    // Edits work on freshly loaded objects, separate from the two that the loop below asks before
    // and after.
    auto loaded = [](OpenPage& open, int index) {
        return std::unique_ptr<VTQPDFAnnotation>(VTQPDFAnnotation::LoadAnnotation(open.page.get(), index));
    };
    // Index i is object 5 + i, and a new annotation becomes 10. Linking 8 to the square gives 6,
    // 8, 9, its place on the page and not the order of linking. Moving 6 to the top or 9 to index
    // 0 both turn 6, 9 into 9, 6.
    const std::vector<Case> cases = {
        {"a reply made",
         [&](OpenPage& open) {
             std::unique_ptr<VTQPDFAnnotation> reply(loaded(open, 0)->CreateReplyAnnotation(open.page.get(), VTQ_ANNOTATION_TEXT));
             // A failed ASSERT leaves the lambda and not the test, so the comparisons in the loop
             // still run.
             ASSERT_TRUE(reply);
         },
         {6, 9, 10}, {8}},
        {"a state reply made",
         [&](OpenPage& open) { EXPECT_EQ(loaded(open, 2)->SetReviewAnnotState(open.page.get(), VTQ_STATE_ACCEPTED, "r"), 1); },
         {6, 9}, {8, 10}},
        {"a reply removed", [&](OpenPage& open) { EXPECT_EQ(loaded(open, 1)->RemoveFromPage(), 1); }, {9}, {8}},
        {"a main annotation removed with its replies",
         [&](OpenPage& open) { EXPECT_EQ(loaded(open, 2)->RemoveFromPageIncludeReplyAnnot(open.page.get()), 1); },
         {6, 9}, {}},
        {"a reply linked to another annotation",
         [&](OpenPage& open) { EXPECT_TRUE(loaded(open, 3)->SetReplyAnnotation(*loaded(open, 0))); }, {6, 8, 9}, {}},
        {"a reply moved to the top", [&](OpenPage& open) { EXPECT_EQ(open.page->SetAnnotTop(loaded(open, 1).get()), 1); },
         {9, 6}, {8}},
        {"a reply moved to the bottom",
         [&](OpenPage& open) { EXPECT_EQ(open.page->MoveAnnotIndex(loaded(open, 4).get(), 0), 1); }, {9, 6}, {8}},
        {"a reply made through another handle on the page",
         [&](OpenPage& open) {
             // A second page object for the same page makes the edit, so the first one has to
             // notice a change it took no part in.
             VTQPDFPage other(open.doc.get(), 0);
             std::unique_ptr<VTQPDFAnnotation> note(VTQPDFAnnotation::LoadAnnotation(&other, 2));
             std::unique_ptr<VTQPDFAnnotation> reply(note->CreateReplyAnnotation(&other, VTQ_ANNOTATION_TEXT));
             ASSERT_TRUE(reply);
         },
         {6, 9}, {8, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new document, so edits do not add up and 10 is again the next
        // number.
        FixtureFolder folder;
        auto open = openPage(annotPdf(folder, "r.pdf", annots, "5 0 R 6 0 R 7 0 R 8 0 R 9 0 R"));
        auto square = loaded(open, 0);
        auto note = loaded(open, 2);
        // These lookups must come before the edit: an answer remembered from here and not renewed
        // would show up as a wrong list below.
        ASSERT_EQ(replyNumbers(*square, open.page.get()), (std::vector<int>{6, 9}));
        ASSERT_EQ(replyNumbers(*note, open.page.get()), std::vector<int>{8});
        c.edit(open);
        EXPECT_EQ(replyNumbers(*square, open.page.get()), c.squareReplies);
        EXPECT_EQ(replyNumbers(*note, open.page.get()), c.noteReplies);
    }
}
