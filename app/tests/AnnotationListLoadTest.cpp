/*
 * Opens a generated 150-page document with one note a page and loads its annotations in the
 * background. Each test attaches a Watch before the load begins, then runs the event loop through
 * qWaitFor until the load notification is counted. The first test lets the load finish and
 * compares the installed notes and the rebuilt list with the page numbers; the second removes a
 * page while the load is under way and checks that the notes still fit their shifted pages.
 */
#include "AnnotationListTestSupport.h"

#include "annotations/list/ZQAnnotationManager.h"
#include "annotations/list/ZQNoteOutlineFilterChoices.h"

#include "annotations/TPDFAnnotation.h"
#include "page/TPDFPage.h"
#include "platform/NotificationCenter.h"

#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using namespace annotlisttest;

namespace {

constexpr int kPages = 150;

// One note a page, saying which page it is on.
std::string notePerPage()
{
    std::vector<std::vector<std::string>> pages;
    for (int p = 0; p < kPages; ++p)
        pages.push_back({"<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (page " + std::to_string(p) +
                         ") /P @P >>"});
    return pdfWithAnnotations(pages);
}

// Looks at loaded pages and does not make one, so a page that was not installed gives an empty
// text and fails the comparison.
QString noteOf(TPDFDocument& document, uint64_t index)
{
    const auto page = document.loadedPageAtIndex(index);
    if (!page || !page->annotations() || page->annotations()->empty())
        return {};
    return page->annotations()->front()->contents();
}

// The callbacks capture this, so a Watch must stay where it was built and not be copied or moved.
struct Watch {
    int loads = 0;
    int annotations = 0;
    bool offMain = false;
    orlo::ObserverToken done, each;
    explicit Watch(TPDFDocument& document)
    {
        auto& center = orlo::NotificationCenter::defaultCenter();
        done = center.addObserver(QString::fromLatin1(TPDFDocumentDidLoadPageAnnotationsNotification), &document,
                                  [this](const orlo::Notification&) { ++loads; });
        // The sender is null because the notes arrive from 150 different pages, not from the
        // document.
        each = center.addObserver(QString::fromLatin1(TPDFPageDidLoadAnnotationNotification), nullptr,
                                  [this](const orlo::Notification&) {
                                      ++annotations;
                                      offMain = offMain || QThread::currentThread() != qApp->thread();
                                  });
    }
};

}  // namespace

TEST(AnnotationListBackgroundLoad, InstallsEveryPageAndTellsOnce)
{
    orlo::test::FixtureFolder folder;
    auto document = openFile(folder, "long.pdf", notePerPage());
    // Empty choices are stored for this path so that no filter cuts down the 150 rows expected at
    // the end.
    ZQNoteOutlineFilterChoices{}.write(document->documentURL());
    Watch watch(*document);
    ASSERT_TRUE(document->madePages().empty());
    document->loadPageAnnotationsInBackground();
    // The second call comes while the first load runs; it must not lead to a second notification.
    document->loadPageAnnotationsInBackground();
    EXPECT_TRUE(document->isLoadingPageAnnotations());
    // While the load runs the list reads only what is installed, and makes no page itself.
    ZQAnnotationManager manager;
    manager.reloadData(document);
    EXPECT_TRUE(manager.allInfoModels.empty());
    EXPECT_TRUE(document->madePages().empty());

    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.loads > 0; }, 30000));
    // Gives a surplus notification time to arrive before the count is checked.
    QTest::qWait(20);
    EXPECT_EQ(watch.loads, 1);
    EXPECT_FALSE(document->isLoadingPageAnnotations());
    EXPECT_EQ(watch.annotations, kPages);
    EXPECT_FALSE(watch.offMain);
    for (uint64_t p = 0; p < kPages; ++p)
        EXPECT_EQ(noteOf(*document, p), QStringLiteral("page %1").arg(p)) << p;
    manager.reloadData(document);
    EXPECT_EQ(manager.allInfoModels.size(), size_t(kPages));
}

TEST(AnnotationListBackgroundLoad, AChangedPageListStopsIt)
{
    orlo::test::FixtureFolder folder;
    auto document = openFile(folder, "changed.pdf", notePerPage());
    Watch watch(*document);
    document->loadPageAnnotationsInBackground();
    // Pages read for the old list would land one place off.
    ASSERT_TRUE(document->removePageAtIndex(0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.loads > 0; }, 30000));
    EXPECT_FALSE(document->isLoadingPageAnnotations());
    // After the removal 149 pages are left, so p runs from 0 to 148 and page 0 carries the note
    // "page 1".
    for (uint64_t p = 0; p + 1 < kPages; ++p) {
        // Makes the page first, since noteOf reads loaded pages only.
        document->pageAtIndex(p);
        EXPECT_EQ(noteOf(*document, p), QStringLiteral("page %1").arg(p + 1)) << p;
    }
    // A new load after the change reads the new list.
    document->loadPageAnnotationsInBackground();
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.loads > 1; }, 30000));
}
