// The annotations pane inside a tab: the page view's active annotations reach the list.
#include "AnnotationListTestSupport.h"
#include "SavingTestSupport.h"

#include "annotations/list/ZQAnnotationInfoModel.h"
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

}  // namespace
