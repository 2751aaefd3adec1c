// The annotations pane inside a tab: the page view's active annotations reach the list, and a
// row keeps its state when the tab makes the list again after a change.
#include "AnnotationListTestSupport.h"
#include "SavingTestSupport.h"

#include "annotations/list/ZQAnnotationInfoModel.h"
#include "annotations/list/ZQAnnotationReplyModel.h"
#include "sidebar/annotationlist/ZQAnnotationListItem.h"
#include "sidebar/annotationlist/ZQAnnotationListCollectionView.h"
#include "sidebar/annotationlist/ZQAnnotationListController.h"
#include "document/ZQMainViewController.h"
#include "pdfview/TPDFListView.h"
#include "sidebar/ZQNLeftSideViewController.h"

#include "annotations/TPDFAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

namespace {

class AnnotationPaneTabTest : public savingtest::SavingTest {};

TEST_F(AnnotationPaneTabTest, ActiveAnnotationsOfThePageViewAreSelectedInTheList)
{
    fixtures.writeFile("notes.pdf", annotlisttest::pdfWithAnnotations({
        {"<< /Type /Annot /Subtype /Square /Rect [50 50 150 150] /C [0 1 0] /T (Gus) /Contents (a box) /P @P >>",
         "<< /Type /Annot /Subtype /Square /Rect [200 50 300 150] /C [1 0 0] /T (Hal) /Contents (another) /P @P >>"},
    }));
    const std::shared_ptr<ZQMainViewController> tab = openShown(path("notes.pdf"));
    ASSERT_TRUE(tab);
    TPDFListView* view = tab->listView();
    ASSERT_TRUE(view);
    tab->toggleOpenLeftSideWithPdfSideBarType(5);
    ASSERT_TRUE(waitUntil([&] { return tab->botaViewController() != nullptr; }, 5000));
    savingtest::waitFor(50);
    ZQAnnotationListController* list = tab->botaViewController()->annotationListC();
    ASSERT_TRUE(list && list->collectionView);
    const auto annotations = tab->document()->pageAtIndex(0)->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{});
    ASSERT_EQ(annotations.size(), 2u);
    const auto selected = [&] {
        std::vector<std::shared_ptr<TPDFAnnotation>> found;
        for (const ZQIndexPath& path : list->collectionView->selectionIndexPaths())
            if (const auto model = list->infoModelAt(path))
                found.push_back(model->annotation);
        return found;
    };

    // A burst of changes: the list follows the last.
    view->updateActiveAnnotations({annotations[0]});
    view->updateActiveAnnotations({annotations[1]});
    EXPECT_TRUE(waitUntil([&] { return selected() == std::vector{annotations[1]}; }, 3000));
    view->updateActiveAnnotations({});
    EXPECT_TRUE(waitUntil([&] { return selected().empty(); }, 3000));
}

// A reply deleted from an open row leaves the row open and laid out as it was, with the other
// reply, once the tab has made the list again after the change: a selected row keeps its reply
// field below the reply; a row the user opened without selecting it stays open too.
TEST_F(AnnotationPaneTabTest, ARowOpenWhenOneOfItsRepliesIsDeletedStaysOpen)
{
    const std::string replies = annotlisttest::pdfWithAnnotations({
        {"<< /Type /Annot /Subtype /Text /Rect [10 700 30 720] /T (Alice) /Contents (First note) /P @P >>",
         "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /IRT @0 /T (Bob) /Contents (Reply one) /P @P >>",
         "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /IRT @0 /T (Carol) /Contents (Reply two) /P @P >>",
         "<< /Type /Annot /Subtype /Square /Rect [200 50 300 150] /T (Hal) /Contents (a box) /P @P >>"},
    });
    const auto replyTexts = [](const ZQAnnotationInfoModel& model) {
        QStringList texts;
        for (const auto& reply : model.replyAnnotationModels)
            texts << (reply->annotation ? reply->annotation->contents() : QString());
        return texts;
    };
    for (const bool selected : {true, false}) {
        SCOPED_TRACE(selected ? "the row selected" : "the row opened with its arrow");
        const std::string name = selected ? "selected.pdf" : "opened.pdf";
        fixtures.writeFile(name, replies);
        const std::shared_ptr<ZQMainViewController> tab = openShown(path(name));
        ASSERT_TRUE(tab);
        TPDFListView* view = tab->listView();
        ASSERT_TRUE(view);
        tab->toggleOpenLeftSideWithPdfSideBarType(5);
        ASSERT_TRUE(waitUntil([&] { return tab->botaViewController() != nullptr; }, 5000));
        savingtest::waitFor(50);
        ZQAnnotationListController* list = tab->botaViewController()->annotationListC();
        ASSERT_TRUE(list && list->collectionView);
        const auto annotations =
            tab->document()->pageAtIndex(0)->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{});
        const auto note =
            std::find_if(annotations.begin(), annotations.end(), [](const auto& a) { return a->userName() == "Alice"; });
        ASSERT_NE(note, annotations.end());
        // The note's row as the list has it now.
        const auto noteRow = [&]() -> std::pair<std::optional<ZQIndexPath>, std::shared_ptr<ZQAnnotationInfoModel>> {
            for (int s = 0; s < list->numberOfSections(); ++s)
                for (int i = 0; i < list->numberOfItemsInSection(s); ++i)
                    if (const auto model = list->infoModelAt(zqIndexPath(s, i)); model && model->annotation == *note)
                        return {zqIndexPath(s, i), model};
            return {std::nullopt, nullptr};
        };

        const auto [at, before] = noteRow();
        ASSERT_TRUE(at && before);
        if (selected) {
            view->updateActiveAnnotations({*note});
            ASSERT_TRUE(waitUntil([&] { return list->collectionView->selectionIndexPaths().count(*at) == 1; }, 3000));
        } else {
            list->toggleExpand({*at});
        }
        ASSERT_TRUE(before->isExpand);
        ASSERT_EQ(replyTexts(*before), (QStringList{"Reply one", "Reply two"}));
        ZQAnnotationListItem* row = list->collectionView->itemAtIndexPath(*at);
        ASSERT_TRUE(row);
        const auto items = ZQAnnotationListItem::replyMenuItems(before->replyAnnotationModels[0]);
        ASSERT_EQ(items.last()->identifier, "BOTAMenuIdentifier_Annotation_DeleteSignRep");
        list->listItemViewDidSelectMenuItemProperty(row, items.last());

        // The tab makes the list again after the change: new rows for the same annotations.
        ASSERT_TRUE(waitUntil([&] { return noteRow().second && noteRow().second != before; }, 5000));
        savingtest::waitFor(50);
        const auto [shownAt, after] = noteRow();
        EXPECT_TRUE(after->isExpand) << "the row stays open";
        EXPECT_EQ(replyTexts(*after), QStringList{"Reply two"});
        ZQAnnotationListItem* shown = list->collectionView->itemAtIndexPath(*shownAt);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->replyViews().size(), 1);
        // Laid out as before, less the reply: the reply inside the row and, on the selected row,
        // the reply field below it.
        ASSERT_TRUE(shown->replyContendView->isVisible());
        EXPECT_TRUE(shown->rect().contains(shown->replyContendView->geometry()));
        EXPECT_EQ(shown->addReplyContendView->isVisible(), selected);
        if (selected) {
            EXPECT_GT(shown->addReplyContendView->height(), 0);
            EXPECT_GE(shown->addReplyContendView->geometry().top(), shown->replyContendView->geometry().bottom());
            EXPECT_TRUE(shown->rect().contains(shown->addReplyContendView->geometry()));
        }
    }
}

}  // namespace
