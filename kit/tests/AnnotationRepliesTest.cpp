/*
 * Checks what hangs off an annotation: its pop-up, its replies and review states, and its cached
 * appearance image. The pop-up and reply tests act on a single highlight read from a small PDF,
 * then save and compare the raw dictionaries with what the objects report. Replies depend on the
 * annotation being on a page, as they are found and created through it. The three ways to read
 * replies must agree in order and content, whether they build all reply objects, none, or those of
 * one kind.
 */
#include "AnnotationTestSupport.h"
#include "annotations/TPDFAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include <gtest/gtest.h>

using namespace kittest;
using orlo::test::FixtureFolder;

namespace {

// One highlight on a page, optionally with a pop-up of its own.
std::filesystem::path highlightFile(const FixtureFolder& folder, bool withPopup)
{
    // The highlight comes first in /Annots in both variants, so the tests can take it at index 0.
    if (!withPopup)
        return pagesFile(folder, "in.pdf", {"/MediaBox[0 0 612 792]/Annots[100 0 R]"},
                         {"<</Type/Annot/Subtype/Highlight/Rect[100 200 300 220]/QuadPoints[100 220 300 220 100 200 300 200]>>"});
    return pagesFile(folder, "in.pdf", {"/MediaBox[0 0 612 792]/Annots[100 0 R 101 0 R]"},
                     {"<</Type/Annot/Subtype/Highlight/Rect[100 200 300 220]/QuadPoints[100 220 300 220 100 200 300 200]"
                      "/Popup 101 0 R>>",
                      "<</Type/Annot/Subtype/Popup/Parent 100 0 R/Open true/Rect[320 200 420 260]>>"});
}

}  // namespace

// Runs the same steps from both starting points: creating a pop-up must work whether or not there
// is one already, and removing it must leave neither the link nor the pop-up object behind.
TEST(AnnotationReplies, PopupsAreReadMadeAndRemoved)
{
    const QImage icon(QStringLiteral(":/kit/popup_note.png"));
    ASSERT_FALSE(icon.isNull());
    const double iconHeight = 40.0 * icon.height() / icon.width();

    for (const bool withPopup : {false, true}) {
        SCOPED_TRACE(withPopup ? "with a pop-up" : "without one");
        FixtureFolder folder;
        auto document = TPDFDocument::createWithURL(qpath(highlightFile(folder, withPopup)));
        auto page = document->pageAtIndex(0);
        auto highlight = page->annotations()->at(0);
        EXPECT_EQ(highlight->popup(), withPopup);
        EXPECT_EQ(highlight->isPopupOpen(), withPopup);
        highlight->createPopup();
        ASSERT_TRUE(highlight->popup());
        // The icon starts 10 below the highlight's bottom edge: 200 - 10 = 190. The /Rect of the
        // pop-up in the file plays no part.
        expectRect(highlight->popupRect(), QRectF(10, 190, 40, iconHeight), "pop-up icon");

        // The copy has a pop-up of its own, never its source's.
        auto copy = highlight->copy();
        page->addAnnotation(copy);
        auto out = folder.file("made.pdf");
        ASSERT_TRUE(document->writeToURL(qpath(out)));
        EXPECT_TRUE(orlo::test::qpdfCheck(out));
        auto annots = annotationsInFile(out);
        // The saved page lists pop-ups too, so the highlights are picked out by subtype. The
        // source comes first and the copy, added later, second.
        std::vector<FileAnnotation> highlights;
        for (const auto& a : annots)
            if (a.dict.value("/Subtype").toString() == "/Highlight")
                highlights.push_back(a);
        ASSERT_EQ(highlights.size(), 2u);
        const QJsonValue popupRef = highlights[0].dict.value("/Popup");
        const QJsonObject popup = referredDict(out, popupRef);
        EXPECT_EQ(popup.value("/Subtype").toString(), "/Popup");
        // The link must run both ways. Object ids carry an "obj:" prefix that references inside a
        // dictionary lack, so it is added before comparing.
        EXPECT_EQ("obj:" + popup.value("/Parent").toString().toStdString(), highlights[0].id);
        // The copy may have no pop-up at all; what it must not do is point to its source's.
        if (highlights[1].dict.contains("/Popup")) {
            EXPECT_NE(highlights[1].dict.value("/Popup"), popupRef);
        }

        highlight->removePopup();
        EXPECT_FALSE(highlight->popup());
        EXPECT_TRUE(highlight->popupRect().isNull());
        out = folder.file("removed.pdf");
        ASSERT_TRUE(document->writeToURL(qpath(out)));
        EXPECT_TRUE(orlo::test::qpdfCheck(out));
        annots = annotationsInFile(out);
        // The highlight is found again by its object id, which has to stay the same from one save
        // to the next.
        for (const auto& a : annots)
            if (a.id == highlights[0].id) {
                EXPECT_FALSE(a.dict.contains("/Popup"));
            }
        // The copy's pop-up may remain, so the check bars just those whose parent is the original
        // highlight.
        for (const auto& a : annots)
            EXPECT_TRUE(a.dict.value("/Subtype").toString() != "/Popup" ||
                        "obj:" + a.dict.value("/Parent").toString().toStdString() != highlights[0].id);
    }
}

TEST(AnnotationReplies, ARemovedPopupThatNeverWasLeavesNone)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(highlightFile(folder, false)));
    auto page = document->pageAtIndex(0);
    auto highlight = page->annotations()->at(0);
    // Removing what is not there must be harmless and must not leave an empty /Popup entry.
    highlight->removePopup();
    EXPECT_FALSE(highlight->popup());
    const auto out = folder.file("out.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(out)));
    EXPECT_TRUE(orlo::test::qpdfCheck(out));
    const auto annots = annotationsInFile(out);
    ASSERT_EQ(annots.size(), 1u);
    EXPECT_FALSE(annots[0].dict.contains("/Popup"));
}

TEST(AnnotationReplies, RepliesAndStatesAsSaved)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(highlightFile(folder, false)));
    auto page = document->pageAtIndex(0);
    auto highlight = page->annotations()->at(0);
    // Clears the flag so that the check below shows the change made by creating the reply.
    document->setIsNewModified(false);

    auto reply = highlight->createReplyAnnotation();
    ASSERT_TRUE(reply);
    EXPECT_TRUE(document->isNewModified());
    EXPECT_EQ(reply->replyAnnotationType(), 1);
    EXPECT_EQ(reply->page(), page);
    struct Case {
        int64_t state;
        const char* name;
        const char* model;
        int64_t type;
    };
    // Type 1 is a plain reply, 2 a mark and 3 a review state. States outside 0 to 7, here 9 and
    // -1, fall back to 6, which is saved as "None".
    const Case cases[] = {
        {0, "Marked", "Marked", 2}, {3, "Rejected", "Review", 3}, {9, "None", "Review", 3}, {-1, "None", "Review", 3},
    };
    std::vector<std::shared_ptr<TPDFAnnotation>> stateReplies;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        auto stateReply = highlight->createReplyStateAnnotation(c.state);
        ASSERT_TRUE(stateReply);
        EXPECT_EQ(stateReply->replyAnnotationType(), c.type);
        EXPECT_EQ(stateReply->getAnnotState(), c.state >= 0 && c.state < 8 ? c.state : 6);
        stateReplies.push_back(stateReply);
    }
    // Changes the saved rejection from 3 to 2, which is why the file is expected to hold
    // "Accepted" at that place.
    EXPECT_TRUE(stateReplies[1]->setAnnotState(2));
    EXPECT_EQ(stateReplies[1]->getAnnotState(), 2);

    const auto replies = highlight->replyAnnotations();
    ASSERT_TRUE(replies);
    // One plain reply and four states make five.
    EXPECT_EQ(replies->size(), 1u + std::size(cases));
    // The kinds and states alone, in the same order, without reply objects.
    const auto kinds = highlight->replyKinds();
    ASSERT_TRUE(kinds);
    ASSERT_EQ(kinds->size(), replies->size());
    for (size_t i = 0; i < kinds->size(); ++i) {
        EXPECT_EQ((*kinds)[i].type, (*replies)[i]->replyAnnotationType()) << i;
        EXPECT_EQ((*kinds)[i].state, (*replies)[i]->getAnnotState()) << i;
    }
    // The same kinds with objects for one kind's replies only, each the reply's own.
    for (const int64_t kind : {int64_t(1), int64_t(2), int64_t(3)}) {
        SCOPED_TRACE(kind);
        const auto read = highlight->repliesOfKind(kind);
        ASSERT_TRUE(read);
        // The kinds still cover all replies even though objects are built for one kind alone.
        ASSERT_EQ(read->kinds.size(), kinds->size());
        for (size_t i = 0; i < kinds->size(); ++i) {
            EXPECT_EQ(read->kinds[i].type, (*kinds)[i].type) << i;
            EXPECT_EQ(read->kinds[i].state, (*kinds)[i].state) << i;
        }
        // Contents and state are joined into one string per reply, so comparing the lists checks
        // their number, order and values together.
        std::vector<QString> wanted, got;
        for (const auto& r : *replies)
            if (r->replyAnnotationType() == kind)
                wanted.push_back(r->contents() + QString::number(r->getAnnotState()));
        for (const auto& r : read->replies) {
            EXPECT_EQ(r->replyAnnotationType(), kind);
            EXPECT_EQ(r->page(), page);
            got.push_back(r->contents() + QString::number(r->getAnnotState()));
        }
        EXPECT_EQ(got, wanted);
    }

    const auto out = folder.file("out.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(out)));
    EXPECT_TRUE(orlo::test::qpdfCheck(out));
    const auto annots = annotationsInFile(out);
    // The highlight, the plain reply and four states make six entries, so the states start at
    // index 2.
    ASSERT_EQ(annots.size(), 2u + std::size(cases));
    const std::string parent = annots[0].id;
    const char* states[] = {"Marked", "Accepted", "None", "None"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const QJsonObject& d = annots[2 + i].dict;
        EXPECT_EQ("obj:" + d.value("/IRT").toString().toStdString(), parent);
        // Text strings, after qpdf's "u:".
        EXPECT_EQ(d.value("/State").toString().mid(2).toStdString(), states[i]);
        EXPECT_EQ(d.value("/StateModel").toString().mid(2).toStdString(), cases[i].model);
    }

    // Reply notes stay out of the page's list.
    auto reopened = TPDFDocument::createWithURL(qpath(out));
    const auto listed = reopened->pageAtIndex(0)->annotations();
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1u);
    // The replies are missing from the page's list but are still reached through the highlight.
    EXPECT_EQ(listed->at(0)->replyAnnotations()->size(), 1u + std::size(cases));
}

TEST(AnnotationReplies, NothingWithoutAPage)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(highlightFile(folder, false)));
    // A copy belongs to no page until it is added, so each reply call on it below gives an empty
    // result instead of an empty list or a detached reply.
    auto copy = document->pageAtIndex(0)->annotations()->at(0)->copy();
    EXPECT_FALSE(copy->replyAnnotations());
    EXPECT_FALSE(copy->replyKinds());
    EXPECT_FALSE(copy->repliesOfKind(1));
    EXPECT_FALSE(copy->createReplyAnnotation());
    EXPECT_FALSE(copy->createReplyStateAnnotation(2));
    TPDFAnnotation unbound;
    // With nothing behind it, an annotation reports 6, the same state that values out of range
    // get.
    EXPECT_EQ(unbound.getAnnotState(), 6);
    EXPECT_FALSE(unbound.setAnnotState(2));
}

TEST(AnnotationReplies, TheAppearanceImageIsCachedUntilAChange)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(pagesFile(
        folder, "in.pdf", {"/MediaBox[0 0 612 792]/Annots[100 0 R]"},
        {"<</Type/Annot/Subtype/Square/Rect[0 0 20 20]/C[1 0 0]/IC[1 0 0]/BS<</W 1>>/AP<</N 101 0 R>>>>",
         "<</Type/XObject/Subtype/Form/BBox[0 0 20 20]/Length 25>>stream\n1 0 0 rg 0 0 20 20 re f\nendstream"})));
    auto square = document->pageAtIndex(0)->annotations()->at(0);
    const QImage image = square->anntationImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2).red(), 255);
    // Equal cache keys mean that both images share the same data, so the second call did not
    // render again.
    EXPECT_EQ(square->apImage().cacheKey(), image.cacheKey());
    square->setColor(QColor(0, 0, 255));
    // apImage just reports the cache, so a null image here shows that the colour change emptied
    // it.
    EXPECT_TRUE(square->apImage().isNull());
    // Regenerated for a rotation: the next image is the new appearance, stroked blue.
    ASSERT_FALSE(square->anntationImage().isNull());
    // The image was rendered again just before, so the null result that follows is due to this
    // call and not to the colour change.
    square->updateAppearanceStream(135);
    EXPECT_TRUE(square->apImage().isNull());
    const QImage again = square->anntationImage();
    ASSERT_FALSE(again.isNull());
    EXPECT_NE(again, image);
    // The old fill is pure red with no blue in it, so blue in the leftmost column points to the
    // new outline.
    EXPECT_GT(again.pixelColor(0, again.height() / 2).blue(), 0);
    EXPECT_TRUE(TPDFAnnotation().anntationImage().isNull());
}
