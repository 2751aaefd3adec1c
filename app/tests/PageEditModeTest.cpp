// The tab's page-edit mode on a shown tab: the organiser takes the page view's place at the
// current page and gives it back at the page chosen, content edits are written before the
// thumbnails show, the page-edit toolbar's items, the typed page range and the Edit menu reach
// the organiser, and the sidebar's thumbnail rows run the organiser's commands.

#include "ContentEditTestSupport.h"
#include "SavingTestSupport.h"
#include "SignatureTestSupport.h"

#include "document/TPDFDocument.h"
#include "document/ZQMainViewController.h"
#include "page/TPDFPage.h"
#include "pages/ZQNPageEditViewController.h"
#include "pdfview/ZQNThumbnail.h"
#include "pages/ZQNThumbnailCollectionView.h"
#include "pages/ZQNThumbnailCollectionViewItem.h"
#include "document/ZQNAlertTipViewController.h"
#include "document/ZQPageEditTabAnswers.h"
#include "pdfview/TPDFListView.h"
#include "platform/MenuValidation.h"
#include "platform/NotificationCenter.h"
#include "browser/ZQMainMenu.h"
#include "controls/ComponentButton.h"
#include "selects/ComponentSelect.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "sidebar/ZQNThumnailViewController.h"
#include "sidebar/ZQPDFSideBarController.h"
#include "signatures/document/ZQNSignatureListView.h"
#include "signatures/document/ZQNSignatureListViewController.h"
#include "tools/extensions/ZQViewExtensions.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQPDFToolbarManager.h"
#include "toolbar/ZQRightSideController.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QListWidget>
#include <QMimeData>
#include <QDropEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using contentedittest::qs;
using savingtest::waitFor;

QString id(const char* middle)
{
    return ZQPDFToolbarManager::identifier(QString::fromLatin1(middle));
}

class PageEditModeTest : public savingtest::SavingTest {
protected:
    std::shared_ptr<ZQMainViewController> tab;

    void openTab(const QString& file)
    {
        tab = openShown(file);
        ASSERT_TRUE(tab);
        if (!tab->pdfToolbarController())
            tab->initToolbar();
        if (!tab->model().isDocumentFirstLoadComplete)
            tab->PDFViewDocumentDidLoaded();
        ASSERT_TRUE(waitUntil([&] { return tab->botaViewController() != nullptr; }, 5000));
        ASSERT_TRUE(tab->pdfToolbarController());
    }
    void openPages(int count) { openTab(makePdf("pages.pdf", count)); }

    TPDFListView& pages() { return *tab->listView(); }
    TPDFDocument& document() { return *pages().document(); }
    ZQNPageEditViewController* grid() { return tab->pageEditViewController(); }
    ZQPDFToolbarController& toolbar() { return *tab->pdfToolbarController(); }
    ZQPDFToolbarManager& items() { return *tab->toolbarManager(); }
    std::set<int64_t> gridSelection() { return grid()->collectionView()->selectionIndexPaths(); }
    // The page-edit tab button, as the user clicks it. The organiser's selection is restored at
    // once rather than 0.3 s later, so that a selection the case makes is not replaced.
    void clickPageEditButton()
    {
        if (ZQNPageEditViewController* made = tab->makePageEditViewController())
            made->scheduleAfter = [](int, const std::function<void()>& work) { work(); };
        pressPageEditButton();
    }
    // The same from content editing, where the organiser is made by the click itself.
    void pressPageEditButton()
    {
        toolbar().buttonClicked(toolbar().pageButton);
        waitFor(20);
    }
    void click(const QString& identifier)
    {
        tab->zqPDFToolbarControllerDidToolbarItemClicked(identifier);
        // Undo steps close with the event-loop pass that made them.
        waitFor(20);
    }
    ZQNThumnailViewController* thumbnailPane()
    {
        tab->toggleOpenLeftSideWithPdfSideBarType(int64_t(ZQPDFSidebarType::thumbnail));
        waitUntil([&] { return tab->botaViewController()->thumnailViewController() != nullptr; }, 5000);
        return tab->botaViewController()->thumnailViewController();
    }
    // The Edit menu's item as the menu bar sends it, with the focus off the page view.
    bool menu(const char* action)
    {
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        QAction probe;
        orlo::MenuValidation::setItem(probe, QString::fromLatin1(action));
        const bool done = ZQMainMenu::dispatch(probe, windows.front()->window());
        waitFor(20);
        return done;
    }
};

TEST_F(PageEditModeTest, TheButtonShowsTheOrganiserAtTheCurrentPageAndTakesItAwayAgain)
{
    openPages(6);
    pages().goToPageIndex(2, false);
    ASSERT_EQ(pages().currentPageIndex(), 2);

    clickPageEditButton();
    ASSERT_TRUE(grid());
    EXPECT_TRUE(tab->viewManager()->isPageEditMode());
    EXPECT_TRUE(tab->isPageEditShown());
    EXPECT_TRUE(grid()->view()->isVisible());
    EXPECT_EQ(grid()->view()->parentWidget(), tab->bottomContendBox());
    EXPECT_EQ(grid()->view()->geometry(), tab->bottomContendBox()->rect());
    EXPECT_FALSE(pages().isVisible());
    EXPECT_TRUE(waitUntil([&] { return gridSelection() == std::set<int64_t>{2}; }, 5000));
    EXPECT_EQ(items().page_pageInfo_Property->text.value_or(QString()), "3");
    EXPECT_EQ(grid()->tpdfView, &pages());
    EXPECT_EQ(grid()->currentUndoManager, &pages().undoManager());
    // Two rows: the page-edit commands are in the second.
    EXPECT_EQ(tab->toolbarBoxHeight(), 80);

    // The organiser follows the box as the window is resized.
    tab->view()->window()->resize(900, 700);
    waitFor(50);
    EXPECT_EQ(grid()->view()->geometry(), tab->bottomContendBox()->rect());

    ZQNPageEditViewController* made = grid();
    clickPageEditButton();
    EXPECT_FALSE(tab->viewManager()->isPageEditMode());
    EXPECT_FALSE(tab->isPageEditShown());
    EXPECT_TRUE(pages().isVisible());
    EXPECT_EQ(pages().currentPageIndex(), 2);
    // Kept for the next time.
    clickPageEditButton();
    EXPECT_EQ(grid(), made);
    EXPECT_TRUE(tab->isPageEditShown());
}

TEST_F(PageEditModeTest, LeavingNeverEnteredChangesNothingAndAnotherModeTabLeaves)
{
    openPages(3);
    tab->exitPageEditMode();
    EXPECT_FALSE(grid());
    EXPECT_TRUE(pages().isVisible());

    clickPageEditButton();
    ASSERT_TRUE(tab->isPageEditShown());
    toolbar().componentTabsDidSelected(toolbar().tabsView, items().markupMode_Property);
    waitFor(20);
    EXPECT_FALSE(tab->viewManager()->isPageEditMode());
    EXPECT_FALSE(tab->isPageEditShown());
    EXPECT_TRUE(pages().isVisible());
}

TEST_F(PageEditModeTest, ChoosingAThumbnailLeavesAtThatPage)
{
    openPages(8);
    clickPageEditButton();
    ASSERT_TRUE(tab->isPageEditShown());
    tab->viewManager()->setSubToolMode(ZQPDFSubToolMode::toolsOCR);
    tab->pageEditAnswers()->clickThumbnailViewControlleWithPageEditVC(grid(), 5);
    EXPECT_FALSE(tab->isPageEditShown());
    EXPECT_FALSE(tab->viewManager()->isPageEditMode());
    EXPECT_EQ(tab->viewManager()->subToolMode(), ZQPDFSubToolMode::none);
    EXPECT_EQ(items().pageProperty->state, ComponentState::normal);
    EXPECT_TRUE(pages().isVisible());
    EXPECT_EQ(pages().currentPageIndex(), 5);
}

TEST_F(PageEditModeTest, TheSidebarFollowsADeleteAtOnceAndLeavingLaysOut)
{
    openPages(5);
    ZQNThumnailViewController* pane = thumbnailPane();
    ASSERT_TRUE(pane);
    clickPageEditButton();
    grid()->collectionView()->setSelectionIndexPaths({1, 2});
    click(id("PageEdit_Delete"));
    ASSERT_EQ(document().pageCount(), 3u);
    // The sidebar's thumbnails follow while the organiser still shows.
    EXPECT_TRUE(waitUntil([&] { return pane->collectionView()->count() == 3; }, 5000))
        << pane->collectionView()->count() << " thumbnails";
    tab->pageEditAnswers()->clickThumbnailViewControlleWithPageEditVC(grid(), 2);
    EXPECT_EQ(pages().currentPageIndex(), 2);
    // The pane reloads 0.3 s later and selects the page shown.
    EXPECT_TRUE(waitUntil([&] { return pane->selectionIndexPaths() == std::set<int64_t>{2}; }, 5000));
}

TEST_F(PageEditModeTest, EnteringWithARecognitionToolClosesTheRightPanel)
{
    openPages(2);
    tab->viewManager()->setToolMode(ZQPDFToolsMode::tools);
    tab->viewManager()->setSubToolMode(ZQPDFSubToolMode::toolsExtractText);
    tab->viewManager()->setShowRightSide(true);
    tab->refreshToolbarRightViewInfo();
    ASSERT_TRUE(tab->rightSideController());
    tab->enterPageEditMode();
    EXPECT_FALSE(tab->viewManager()->showRightSide());
    EXPECT_FALSE(tab->rightSideController());
    EXPECT_EQ(pages().toolMode(), 0);
}

// Content edits go into the document before the thumbnails are drawn from it.
TEST_F(PageEditModeTest, ContentEditsAreWrittenBeforeTheOrganiserShowsThePages)
{
    orlo::test::FixtureFolder folder;
    openTab(qs(contentedittest::contentFixture(folder, "edit.pdf", 2)));
    // A thumbnail cached before the edit, drawn before content editing begins.
    ZQNThumbnail thumbnail(pages().document(), 0);
    bool drawn = false;
    thumbnail.generateImage(false, [&](const QImage& image, const std::shared_ptr<TPDFPage>&) { drawn = !image.isNull(); });
    ASSERT_TRUE(waitUntil([&] { return drawn && QFileInfo::exists(thumbnail.imagePath()); }, 5000));
    ZQNThumbnailManager::waitForIdle();
    const QDateTime cached = QFileInfo(thumbnail.imagePath()).fileTime(QFileDevice::FileModificationTime);

    tab->viewManager()->setToolMode(ZQPDFToolsMode::edit);
    tab->toolbarToolModeChanged();
    ASSERT_TRUE(waitUntil([&] { return pages().isEditing(); }, 10000));
    const std::shared_ptr<TPDFPage> page = document().pageAtIndex(0);
    // The page's editing areas are read after editing begins.
    std::optional<TPDFEditAreaRecord> picture;
    ASSERT_TRUE(waitUntil([&] {
        for (const TPDFEditAreaRecord& record : editAreaRecords(page))
            if (record.image && !picture)
                picture = record;
        return picture.has_value();
    }, 10000));
    const auto area = wrapEditAreaRecord(page, *picture, picture->clip);
    pages().updateEditingAreas({area});
    pages().moveEditArea(area, QPointF(50, 0));
    ASSERT_TRUE(pages().isEdited());

    pressPageEditButton();
    EXPECT_FALSE(pages().isEditing());
    EXPECT_EQ(pages().toolMode(), 0);
    EXPECT_TRUE(tab->isPageEditShown());
    EXPECT_TRUE(ZQViewExtensions::loadingMask(&pages()));
    ASSERT_TRUE(waitUntil([&] { return !ZQViewExtensions::loadingMask(&pages()); }, 10000));
    // Dropped after the write; the organiser may have drawn it again since, from the new content.
    const QFileInfo after(thumbnail.imagePath());
    EXPECT_TRUE(!after.exists() || after.fileTime(QFileDevice::FileModificationTime) > cached)
        << "a thumbnail from before the write is dropped";

    const QString copy = qs(folder.file("copy.pdf"));
    ASSERT_TRUE(document().writeToURL(copy));
    EXPECT_TRUE(contentedittest::pictureAtLeft(copy, picture->clip.left() + 50));
}

TEST_F(PageEditModeTest, EnteringFromContentEditingWithoutEditsShowsNoCover)
{
    orlo::test::FixtureFolder folder;
    openTab(qs(contentedittest::contentFixture(folder, "plain.pdf")));
    tab->viewManager()->setToolMode(ZQPDFToolsMode::edit);
    tab->toolbarToolModeChanged();
    ASSERT_TRUE(waitUntil([&] { return pages().isEditing(); }, 10000));
    pressPageEditButton();
    EXPECT_FALSE(pages().isEditing());
    EXPECT_FALSE(ZQViewExtensions::loadingMask(&pages()));
    EXPECT_TRUE(tab->isPageEditShown());
}

// The page-edit toolbar's items act on the organiser's selection, each undone by the toolbar's Undo.
TEST_F(PageEditModeTest, ToolbarItemsReachTheOrganiserAndUndoPutsThePagesBack)
{
    // Pages told apart by their widths: 300, 400, 500 and 600 points.
    std::vector<std::string> widths;
    for (int width = 300; width <= 600; width += 100)
        widths.push_back("%%MediaBox 0 0 " + std::to_string(width) + " 400\n");
    openTab(qs(fixtures.makePdfFromPages("widths.pdf", widths)));
    clickPageEditButton();
    const auto widthOf = [&](uint64_t index) {
        return int(document().pageAtIndex(index)->boundsForBox(kTPDFDisplayBoxMediaBox).width());
    };
    const auto turnOf = [&](uint64_t index) { return document().pageAtIndex(index)->rotation() % 360; };
    struct Case {
        const char* middle;
        std::set<int64_t> selection;
        std::function<bool()> changed;
    };
    const Case cases[] = {
        {"PageEdit_Delete", {1}, [&] { return document().pageCount() == 3; }},
        {"PageEdit_RightRotate", {0}, [&] { return turnOf(0) == 90; }},
        {"PageEdit_LeftRotate", {0}, [&] { return turnOf(0) == 270; }},
        {"PageEdit_Reverse", {0, 1}, [&] { return widthOf(0) == 400 && widthOf(1) == 300; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.middle);
        grid()->collectionView()->setSelectionIndexPaths(c.selection);
        click(id(c.middle));
        EXPECT_TRUE(c.changed());
        click(id("undo"));
        EXPECT_FALSE(c.changed());
        EXPECT_EQ(document().pageCount(), 4u);
        EXPECT_EQ(widthOf(0), 300);
        EXPECT_EQ(turnOf(0), 0);
        // The grid shows the document's pages again after the undo.
        EXPECT_EQ(grid()->collectionView()->model()->rowCount(), 4);
    }
}

// A click on the row's own button rebuilds the row (the page field follows the new selection):
// the button clicked must outlive its click.
TEST_F(PageEditModeTest, ClickingTheRowsDeleteButtonDeletesThroughTheRow)
{
    openPages(3);
    clickPageEditButton();
    grid()->collectionView()->setSelectionIndexPaths({0});
    ComponentButton* button = toolbar().secondToolBar.buttonView(id("PageEdit_Delete"));
    ASSERT_TRUE(button);
    QTest::mouseClick(button->contendButton, Qt::LeftButton);
    waitFor(20);
    EXPECT_EQ(document().pageCount(), 2u);
    ASSERT_TRUE(toolbar().secondToolBar.buttonView(id("PageEdit_Delete")));
}

TEST_F(PageEditModeTest, ZoomItemsFollowTheOrganisersCellSize)
{
    openPages(2);
    clickPageEditButton();
    click(id("PageEdit_Increase"));
    EXPECT_GT(grid()->pageThumbnailSize.width(), ZQNThumbnailBaseViewController::defaultItemSize.width());
    EXPECT_EQ(items().page_Increase_Property->isDisabled, !grid()->canZoomIn());
    EXPECT_TRUE(items().page_Increase_Property->isDisabled);
    EXPECT_FALSE(items().page_Reduce_Property->isDisabled);
    click(id("PageEdit_Reduce"));
    click(id("PageEdit_Reduce"));
    EXPECT_LT(grid()->pageThumbnailSize.width(), ZQNThumbnailBaseViewController::defaultItemSize.width());
    EXPECT_TRUE(items().page_Reduce_Property->isDisabled);
    EXPECT_FALSE(items().page_Increase_Property->isDisabled);
}

TEST_F(PageEditModeTest, PageSubsetsSelectTheirPagesAndTheCustomOneTakesATypedRange)
{
    openPages(6);
    clickPageEditButton();
    click(id("PageEdit_page_EvenPage"));
    EXPECT_TRUE(waitUntil([&] { return gridSelection() == std::set<int64_t>{1, 3, 5}; }, 5000));
    EXPECT_FALSE(items().page_pageInfo_Property->creatable);

    click(id("PageEdit_page_CustomPage"));
    EXPECT_TRUE(items().page_pageInfo_Property->creatable);
    auto* field = new ComponentSelect(tab->view());
    field->setProperties(items().page_pageInfo_Property);
    struct Case {
        const char* typed;
        std::set<int64_t> cells;
        bool alert;
    };
    const Case cases[] = {
        {"2,4-5", {1, 3, 4}, false},
        {"", {}, false},
        {"1", {0}, false},
        // Past the last page: the alert names the file, the field empties, the selection stays.
        {"9", {0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        panels->alerts.clear();
        items().page_pageInfo_Property->text = QString::fromLatin1(c.typed);
        tab->pageRangeEditingEnded(field);
        EXPECT_TRUE(waitUntil([&] { return gridSelection() == c.cells; }, 5000));
        ASSERT_EQ(panels->alerts.size(), c.alert ? 1 : 0);
        if (c.alert) {
            EXPECT_TRUE(panels->alerts.front().message.startsWith("pages.pdf "));
            EXPECT_EQ(items().page_pageInfo_Property->text.value_or(QString()), QString());
        }
    }
    // The organiser's own selection is shown in the field as a range.
    grid()->collectionView()->setSelectionIndexPaths({0, 1, 2, 5});
    EXPECT_EQ(items().page_pageInfo_Property->text.value_or(QString()), "1-3,6");
}

// A range typed after the user clicked pages in the organiser selects the range: the clicks do
// not hold the next typed ranges back.
TEST_F(PageEditModeTest, ARangeTypedAfterClickingPagesSelectsIt)
{
    openPages(6);
    clickPageEditButton();
    click(id("PageEdit_page_CustomPage"));
    auto* field = new ComponentSelect(tab->view());
    field->setProperties(items().page_pageInfo_Property);
    ZQNThumbnailCollectionView* view = grid()->collectionView();
    ASSERT_TRUE(waitUntil([&] { return view->isVisible() && view->model()->rowCount() == 6; }, 5000));
    const auto clickPage = [&](int item, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                          view->visualRect(view->model()->index(item, 0)).center());
    };
    struct Case {
        const char* typed;
        std::set<int64_t> cells;
    };
    const Case cases[] = {{"1-6", {0, 1, 2, 3, 4, 5}}, {"1-3,5", {0, 1, 2, 4}}, {"6", {5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        clickPage(3);
        clickPage(1, Qt::ControlModifier);
        ASSERT_EQ(gridSelection(), (std::set<int64_t>{1, 3}));
        items().page_pageInfo_Property->text = QString::fromLatin1(c.typed);
        tab->pageRangeEditingEnded(field);
        EXPECT_TRUE(waitUntil([&] { return gridSelection() == c.cells; }, 5000));
    }
}

TEST_F(PageEditModeTest, TheEditMenuReachesTheOrganiserOnlyInPageEditMode)
{
    openPages(4);
    EXPECT_FALSE(menu("delete:"));
    EXPECT_FALSE(tab->pageEditCopy());
    EXPECT_EQ(document().pageCount(), 4u);

    clickPageEditButton();
    grid()->collectionView()->setSelectionIndexPaths({0});
    EXPECT_TRUE(menu("copy:"));
    grid()->collectionView()->setSelectionIndexPaths({3});
    EXPECT_TRUE(menu("paste:"));
    EXPECT_EQ(document().pageCount(), 5u);
    grid()->collectionView()->setSelectionIndexPaths({4});
    EXPECT_TRUE(menu("cut:"));
    EXPECT_EQ(document().pageCount(), 4u);
    grid()->collectionView()->setSelectionIndexPaths({0, 1});
    EXPECT_TRUE(menu("delete:"));
    EXPECT_EQ(document().pageCount(), 2u);
}

// Edit > Undo and Redo (Ctrl+Z, Ctrl+Shift+Z) step the organiser's edits as the toolbar's items
// do, and the grid shows the pages as they then are.
TEST_F(PageEditModeTest, TheEditMenusUndoAndRedoStepTheOrganisersEdits)
{
    openPages(4);
    clickPageEditButton();
    const auto rows = [&] { return grid()->collectionView()->model()->rowCount(); };
    grid()->collectionView()->setSelectionIndexPaths({0, 1});
    click(id("PageEdit_Delete"));
    ASSERT_EQ(document().pageCount(), 2u);
    ASSERT_EQ(rows(), 2);
    EXPECT_TRUE(menu("undo:"));
    EXPECT_EQ(document().pageCount(), 4u);
    EXPECT_EQ(rows(), 4);
    EXPECT_TRUE(menu("redo:"));
    EXPECT_EQ(document().pageCount(), 2u);
    EXPECT_EQ(rows(), 2);
}

// The Signatures pane and banner follow a signed page taken out, by a replace or by any of the
// ways to delete it (each delete still asks first): the signature goes with the page, Undo brings
// both back and a save then appends the page turned before after the signed bytes, keeping the
// signature valid; Redo takes them again.
TEST_F(PageEditModeTest, TheSignaturesPaneFollowsASignedPageTakenOut)
{
    struct Case {
        const char* title;
        std::function<void()> takeOut;  // with the signed page chosen in the organiser, when it shows
        bool deletes;                   // and asks first; a replace asks nothing
        bool inOrganiser;
    };
    const Case cases[] = {
        {"replaced", [this] {
             grid()->replacePages({0}, {TPDFDocument::createWithURL(makePdf("other.pdf", 1))});
         }, false, true},
        {"the toolbar's Delete", [this] { click(id("PageEdit_Delete")); }, true, true},
        {"the Edit menu's Delete", [this] { EXPECT_TRUE(menu("delete:")); }, true, true},
        {"the organiser's Delete key", [this] { QTest::keyClick(grid()->collectionView(), Qt::Key_Delete); }, true, true},
        {"the sidebar's Delete row", [this] {
             ZQNThumnailViewController* thumbnails = thumbnailPane();
             ASSERT_TRUE(thumbnails);
             thumbnails->setSelectionIndexPaths({0});
             thumbnails->restoreSelection();
             thumbnails->runMenuIdentifier(QStringLiteral("ThumbnailMenuIdentifier_Delete"));
         }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        orlo::test::FixtureFolder files;
        const auto source = sigapp::signedPdf(files, "signed.pdf", 0, 3);
        const std::string signedBytes = sigapp::readBytes(source);
        openTab(sigapp::qpath(source));
        const std::shared_ptr<ZQMainDocument> file = tab->myDocument();
        [&] {
            const auto showPane = [&] {
                tab->toggleOpenLeftSideWithPdfSideBarType(int64_t(ZQPDFSidebarType::signature));
                return tab->botaViewController()->signatureViewC()->signatureListView();
            };
            ZQNSignatureListView* pane = showPane();
            const auto listed = [&](size_t rows) {
                return waitUntil([&] {
                    return pane->dataSource().size() == rows && tab->alertTipViewController() &&
                           size_t(tab->alertTipViewController()->signatures.size()) == rows;
                }, 5000);
            };
            ASSERT_TRUE(listed(1));
            // A change before, which the Undo leaves for the save to write.
            tab->makePageEditViewController()->rotatePages({1}, 90);
            waitFor(20);
            if (c.inOrganiser) {
                clickPageEditButton();
                grid()->collectionView()->setSelectionIndexPaths({0});
            }
            const uint64_t after = c.deletes ? 2 : 3;
            const qsizetype alerts = prompts->alerts.size() + (c.deletes ? 1 : 0);
            c.takeOut();
            waitFor(20);
            EXPECT_EQ(prompts->alerts.size(), alerts);
            ASSERT_EQ(document().pageCount(), after);
            pane = showPane();
            EXPECT_TRUE(listed(0)) << "the pane or banner still lists the signature taken out";
            // The page view has drawn the change meanwhile, and made its page objects anew.
            pages().updateRender(true);
            EXPECT_TRUE(menu("undo:"));
            EXPECT_EQ(document().pageCount(), 3u);
            EXPECT_TRUE(listed(1));

            file->saveDocument();
            EXPECT_TRUE(prompts->errors.isEmpty());
            EXPECT_EQ(prompts->alerts.size(), alerts) << "the save asked to rewrite the signed file";
            EXPECT_TRUE(orlo::test::qpdfCheck(source.string()));
            const std::string saved = sigapp::readBytes(source);
            EXPECT_TRUE(saved.starts_with(signedBytes) && saved.size() > signedBytes.size())
                << "not an update after the signed bytes";
            const auto reread = TPDFDocument::createWithURL(sigapp::qpath(source));
            ASSERT_TRUE(reread);
            EXPECT_EQ(reread->pageCount(), 3u);
            EXPECT_EQ(reread->pageAtIndex(1)->rotation(), 90);
            const auto verdicts = sigapp::pdfsigVerdicts(source);
            EXPECT_EQ(verdicts.size(), 2u) << "the signed field and the empty one";
            EXPECT_EQ(std::count_if(verdicts.begin(), verdicts.end(), [](const auto& verdict) { return verdict.valid; }), 1);

            EXPECT_TRUE(menu("redo:"));
            EXPECT_EQ(document().pageCount(), after);
            EXPECT_TRUE(listed(0));
        }();
        file->close();
    }
}

// A page dragged to a new place in the organiser is one step of the history: Undo puts the pages
// back in their order, Redo moves it again.
TEST_F(PageEditModeTest, APageDraggedToANewPlaceIsOneUndoStep)
{
    std::vector<std::string> widths;
    for (int width = 300; width <= 600; width += 100)
        widths.push_back("%%MediaBox 0 0 " + std::to_string(width) + " 400\n");
    openTab(qs(fixtures.makePdfFromPages("widths.pdf", widths)));
    clickPageEditButton();
    const auto order = [&] {
        std::string widthsNow;
        for (uint64_t i = 0; i < document().pageCount(); ++i)
            widthsNow += std::to_string(int(document().pageAtIndex(i)->boundsForBox(kTPDFDisplayBoxMediaBox).width())) + " ";
        return widthsNow;
    };
    ZQNThumbnailCollectionView& view = *grid()->collectionView();
    view.setSelectionIndexPaths({3});
    // The drag as the grid's own drag starts it, and the drop on the first cell's left edge.
    grid()->collectionViewDraggingSessionWillBegin(&view, {3});
    const std::unique_ptr<QMimeData> data(grid()->collectionViewPasteboardData(&view, {3}));
    ASSERT_TRUE(data);
    const QRect first = view.visualRect(view.model()->index(0, 0));
    const QPoint at(first.left() + 2, first.center().y());
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &drop);
    ASSERT_TRUE(drop.isAccepted());
    grid()->collectionViewDraggingSessionEnded(&view, drop.dropAction());
    waitFor(20);
    ASSERT_EQ(order(), "600 300 400 500 ");
    EXPECT_TRUE(tab->myDocument()->isDocumentEdited());

    EXPECT_TRUE(menu("undo:"));
    EXPECT_EQ(order(), "300 400 500 600 ");
    EXPECT_EQ(view.model()->rowCount(), 4);
    EXPECT_TRUE(menu("redo:"));
    EXPECT_EQ(order(), "600 300 400 500 ");
}

// The Delete and Backspace keys on the selected thumbnails delete their pages as the Delete
// command does, after the same question.
TEST_F(PageEditModeTest, TheDeleteKeyDeletesTheSelectedPagesAfterTheQuestion)
{
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        const char* name = key == Qt::Key_Delete ? "Delete" : "Backspace";
        SCOPED_TRACE(name);
        openTab(makePdf(std::string(name) + ".pdf", 3));
        clickPageEditButton();
        ZQNThumbnailCollectionView& view = *grid()->collectionView();
        view.setSelectionIndexPaths({1});
        view.setFocus();
        const qsizetype before = prompts->alerts.size();
        prompts->alertAnswers = {1};
        QTest::keyClick(&view, key);
        waitFor(20);
        ASSERT_EQ(prompts->alerts.size(), before + 1);
        EXPECT_EQ(prompts->alerts.back().message, "Delete the selected page?");
        EXPECT_EQ(document().pageCount(), 3u) << "Cancel deleted the page";
        QTest::keyClick(&view, key);
        waitFor(20);
        EXPECT_EQ(document().pageCount(), 2u);
        EXPECT_TRUE(menu("undo:"));
        EXPECT_EQ(document().pageCount(), 3u);
    }
}

// Deleting pages asks first: Cancel, or the question closed unanswered (Escape, the app
// quitting), keeps them; Delete takes them.
TEST_F(PageEditModeTest, DeletingPagesAsksFirst)
{
    openPages(3);
    clickPageEditButton();
    grid()->collectionView()->setSelectionIndexPaths({1});
    const qsizetype before = prompts->alerts.size();
    prompts->alertAnswers = {1, doctest::ScriptedPrompts::kDismiss};
    click(id("PageEdit_Delete"));
    ASSERT_EQ(prompts->alerts.size(), before + 1);
    EXPECT_EQ(prompts->alerts.back().message, "Delete the selected page?");
    EXPECT_EQ(document().pageCount(), 3u) << "Cancel deleted the page";
    click(id("PageEdit_Delete"));
    ASSERT_EQ(prompts->alerts.size(), before + 2);
    EXPECT_EQ(document().pageCount(), 3u) << "the question closed unanswered deleted the page";
    click(id("PageEdit_Delete"));
    EXPECT_EQ(document().pageCount(), 2u);
}

// A page resize reported by the page view reloads the organiser's grid (the resize's undo step,
// not the report, counts it as a change).
TEST_F(PageEditModeTest, APageResizeReloadsTheOrganiser)
{
    openPages(3);
    clickPageEditButton();
    ASSERT_EQ(grid()->collectionView()->model()->rowCount(), 3);
    // Changed behind the organiser's back, as the resize window does.
    ASSERT_TRUE(document().removePageAtIndex(2));
    orlo::NotificationCenter::defaultCenter().post(TPDFListView::kPageResizeFinishedNotification, &pages());
    EXPECT_TRUE(waitUntil([&] { return grid()->collectionView()->model()->rowCount() == 2; }, 5000));
}

// The sidebar's thumbnail rows: "Page Edit" enters the mode with the pane's selection, and the
// organiser's rows change the document from the pane.
TEST_F(PageEditModeTest, ThumbnailRowsEnterTheModeAndRunTheOrganisersCommands)
{
    openPages(5);
    ZQNThumnailViewController* pane = thumbnailPane();
    ASSERT_TRUE(pane);

    const auto field = [&] { return items().page_pageInfo_Property->text.value_or(QString()); };
    const QString fieldBefore = field();
    pane->setSelectionIndexPaths({1});
    pane->runMenuIdentifier(QStringLiteral("ThumbnailMenuIdentifier_Cut"));
    EXPECT_EQ(document().pageCount(), 4u);
    EXPECT_EQ(ZQNThumbnailManager::manager().copyPages.size(), 1u);
    EXPECT_FALSE(tab->isPageEditShown()) << "the organiser stays hidden";
    pane->setSelectionIndexPaths({3});
    pane->runMenuIdentifier(QStringLiteral("ThumbnailMenuIdentifier_Paste"));
    EXPECT_EQ(document().pageCount(), 5u);
    // The pane follows the organiser's changes; the page-edit field is not the pane's.
    EXPECT_TRUE(waitUntil([&] { return pane->collectionView()->count() == 5; }, 5000));
    EXPECT_EQ(field(), fieldBefore);

    pane->setSelectionIndexPaths({0});
    pane->runMenuIdentifier(QStringLiteral("ThumbnailMenuIdentifier_InsertBlank"));
    ASSERT_TRUE(grid()->lastSheet) << "the blank page window opens";
    grid()->lastSheet->endOwnSheet();

    pane->setSelectionIndexPaths({1, 3});
    pane->runMenuIdentifier(ZQNThumnailViewController::ThumbnailMenuIdentifier_PageEdit);
    EXPECT_TRUE(tab->viewManager()->isPageEditMode());
    EXPECT_TRUE(tab->isPageEditShown());
    EXPECT_EQ(items().pageProperty->state, ComponentState::pressed);
    EXPECT_TRUE(waitUntil([&] { return gridSelection() == std::set<int64_t>{1, 3}; }, 5000));
}

// The pages as "1 2r90 3": the number each has in the file made below (its width less 300) and
// its turn, when it has one.
std::string pagesOf(TPDFDocument& document)
{
    std::string pages;
    for (uint64_t i = 0; i < document.pageCount(); ++i) {
        const auto page = document.pageAtIndex(i);
        pages += (pages.empty() ? "" : " ") +
                 std::to_string(int(page->boundsForBox(kTPDFDisplayBoxMediaBox).width()) - 300);
        if (page->rotation() % 360)
            pages += "r" + std::to_string(page->rotation() % 360);
    }
    return pages;
}

std::string savedPagesOf(const QString& file)
{
    EXPECT_TRUE(orlo::test::qpdfCheck(file.toStdString()));
    const auto reread = TPDFDocument::createWithURL(file);
    return reread ? pagesOf(*reread) : std::string();
}

// Whether each cell the pane has made stands for the page now at its row.
bool paneShowsPages(ZQNThumnailViewController& pane, TPDFDocument& document)
{
    QListWidget* list = pane.collectionView();
    if (list->count() != int(document.pageCount()))
        return false;
    for (int row = 0; row < list->count(); ++row) {
        const auto* cell = static_cast<ZQNThumbnailCollectionViewItem*>(list->itemWidget(list->item(row)));
        const auto& facts = cell ? cell->thumbnailMode->facts : std::nullopt;
        if (cell && (!facts || facts->objectNumber != document.pageAtIndex(uint64_t(row))->getPageObjNum()))
            return false;
    }
    return true;
}

// Every page change the sidebar's thumbnails make is one step of the document's history, as the
// organiser's are: the tab is marked changed, the strip's page count and the pane follow, a save
// writes the change, Undo takes it back (and a save then writes the pages as they were), Redo
// makes it again.
TEST_F(PageEditModeTest, ThumbnailPaneChangesAreUndoStepsThatASaveWrites)
{
    struct Case {
        const char* title;
        std::set<int64_t> selected;
        std::function<void(ZQNThumnailViewController&)> change;
        const char* after;
        bool asks;  // the organiser's question before a delete
    };
    const auto row = [](const char* identifier) {
        return [identifier](ZQNThumnailViewController& pane) {
            pane.runMenuIdentifier(QString::fromLatin1(identifier));
        };
    };
    const Case cases[] = {
        {"Delete", {1, 3}, row("ThumbnailMenuIdentifier_Delete"), "1 3 5", true},
        {"the Delete row's shortcut", {1}, [](ZQNThumnailViewController& pane) {
             QTest::keyClick(pane.collectionView(), Qt::Key_Backspace, Qt::ControlModifier);
         }, "1 3 4 5", true},
        {"Rotate Right", {1}, row("ThumbnailMenuIdentifier_RotateRight"), "1 2r90 3 4 5", false},
        {"the Rotate Left row's shortcut", {1}, [](ZQNThumnailViewController& pane) {
             // The View menu's item of the same keys, which turns the view, waits in the window.
             QAction viewItem;
             viewItem.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
             int viewTurns = 0;
             QObject::connect(&viewItem, &QAction::triggered, [&viewTurns] { ++viewTurns; });
             pane.window()->addAction(&viewItem);
             QTest::keyClick(pane.collectionView(), Qt::Key_L, Qt::ControlModifier);
             pane.window()->removeAction(&viewItem);
             EXPECT_EQ(viewTurns, 0);
         }, "1 2r270 3 4 5", false},
        {"Rotate Left", {0, 4}, row("ThumbnailMenuIdentifier_RotateLeft"), "1r270 2 3 4 5r270", false},
        {"a turn asked while the pane has the keyboard", {2}, [this](ZQNThumnailViewController& pane) {
             pane.collectionView()->setFocus();
             tab->rotateRightWithPageIndex(0, &pages());
         }, "1 2 3r90 4 5", false},
        {"Cut", {0}, row("ThumbnailMenuIdentifier_Cut"), "2 3 4 5", false},
        {"Paste", {2}, [this](ZQNThumnailViewController& pane) {
             pane.setSelectionIndexPaths({0});
             pane.runMenuIdentifier(QStringLiteral("ThumbnailMenuIdentifier_Copy"));
             pages().updateRender(true);
             pane.setSelectionIndexPaths({2});
             pane.runMenuIdentifier(QStringLiteral("ThumbnailMenuIdentifier_Paste"));
         }, "1 2 3 1 4 5", false},
        {"a drag", {0, 1}, [](ZQNThumnailViewController& pane) {
             EXPECT_TRUE(pane.movePages({0, 1}, 4));
         }, "3 4 1 2 5", false},
        {"a file dropped", {}, [this](ZQNThumnailViewController& pane) {
             const std::vector<std::string> two{"%%MediaBox 0 0 401 400\n", "%%MediaBox 0 0 402 400\n"};
             EXPECT_TRUE(pane.dropFiles({qs(fixtures.makePdfFromPages("dropped.pdf", two))}, 1));
         }, "1 101 102 2 3 4 5", false},
    };
    std::vector<std::string> widths;
    for (int width = 301; width <= 305; ++width)
        widths.push_back("%%MediaBox 0 0 " + std::to_string(width) + " 400\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        openTab(qs(fixtures.makePdfFromPages("pane-" + std::to_string(&c - cases) + ".pdf", widths)));
        const std::shared_ptr<ZQMainDocument> file = tab->myDocument();
        // One case's steps: a failed assertion ends the case, not the table.
        [&] {
            ZQNThumnailViewController* pane = thumbnailPane();
            ASSERT_TRUE(pane);
            ASSERT_EQ(pagesOf(document()), "1 2 3 4 5");
            pane->setSelectionIndexPaths(c.selected);
            pane->restoreSelection();
            const qsizetype alerts = prompts->alerts.size();
            c.change(*pane);
            waitFor(20);
            ASSERT_EQ(pagesOf(document()), c.after);
            EXPECT_EQ(prompts->alerts.size(), alerts + (c.asks ? 1 : 0));
            EXPECT_TRUE(file->undoManager().canUndo());
            EXPECT_TRUE(file->isDocumentEdited());
            EXPECT_TRUE(file->title().startsWith("*")) << file->title().toStdString();
            const uint64_t count = document().pageCount();
            EXPECT_EQ(tab->sideBarController()->pageTurnerView->properties()->totalCount, qint64(count));
            EXPECT_TRUE(waitUntil([&] { return paneShowsPages(*pane, document()); }, 5000));
            file->saveDocument();
            EXPECT_TRUE(prompts->errors.isEmpty());
            EXPECT_EQ(savedPagesOf(file->fileURL()), c.after);

            // The page view has drawn the change meanwhile, and made its page objects anew.
            pages().updateRender(true);
            EXPECT_TRUE(menu("undo:"));
            EXPECT_EQ(pagesOf(document()), "1 2 3 4 5");
            EXPECT_EQ(tab->sideBarController()->pageTurnerView->properties()->totalCount, 5);
            EXPECT_TRUE(waitUntil([&] { return paneShowsPages(*pane, document()); }, 5000));
            file->saveDocument();
            EXPECT_EQ(savedPagesOf(file->fileURL()), "1 2 3 4 5");
            pages().updateRender(true);
            EXPECT_TRUE(menu("redo:"));
            EXPECT_EQ(pagesOf(document()), c.after);
            EXPECT_TRUE(waitUntil([&] { return paneShowsPages(*pane, document()); }, 5000));
        }();
        file->close();
    }
}

}  // namespace

// The page menu's turn goes to the pages chosen where the user works: the thumbnails' selection
// while they have the keyboard, the organiser's selection in page-edit mode, else the page asked.
TEST_F(PageEditModeTest, RotationTurnsThePagesSelectedWhereTheFocusIs)
{
    openPages(4);
    const auto turns = [&] {
        std::vector<int> turned;
        for (uint64_t index = 0; index < 4; ++index)
            turned.push_back(int(document().pageAtIndex(index)->rotation() % 360));
        return turned;
    };
    ZQNThumnailViewController* pane = thumbnailPane();
    ASSERT_TRUE(pane);
    pane->setSelectionIndexPaths({1, 3});
    pane->collectionView()->setFocus();
    ASSERT_EQ(pages().window()->focusWidget(), pane->collectionView());
    tab->rotateRightWithPageIndex(0, &pages());
    waitFor(20);
    EXPECT_EQ(turns(), (std::vector<int>{0, 90, 0, 90}));

    pages().setFocus();
    tab->rotateLeftWithPageIndex(0, &pages());
    waitFor(20);
    EXPECT_EQ(turns(), (std::vector<int>{270, 90, 0, 90}));

    clickPageEditButton();
    ASSERT_TRUE(grid());
    grid()->collectionView()->setSelectionIndexPaths({2});
    tab->rotateRightWithPageIndex(0, &pages());
    waitFor(20);
    EXPECT_EQ(turns(), (std::vector<int>{270, 90, 90, 90}));
}
