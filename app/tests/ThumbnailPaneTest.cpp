/*
 * Exercises the sidebar's page thumbnails and the host that switches between the sidebar's panes.
 * The first tests call static functions for cell sizes, menu rows and accepted files, with no
 * window. The pane tests open a generated document in a real window; since cells and pictures
 * arrive from other queues, they let events run until the result is there, or hold a queue to show
 * that the GUI thread does not wait for it. Page changes go from the pane through an organiser
 * into the page view's undo history, so undo is checked there. The host tests use a recording
 * delegate to see what is reported outwards.
 */
#include "SidebarTestSupport.h"

#include "sidebar/ZQNLeftSideViewController.h"
#include "ai/AINewConfigController.h"
#include "sidebar/ZQNThumnailViewController.h"

#include "page/TPDFPage.h"
#include "pages/ZQNThumbnailBaseViewController.h"
#include "platform/UndoManager.h"
#include "queues/CTaskQueueManager.h"
#include "support/QueueHold.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QStackedWidget>

#include <sys/stat.h>

#include <chrono>

using namespace sidebartest;

namespace {

TEST(ThumbnailCells, SizesAndMillimetreLabels)
{
    struct SizeCase {
        const char* title;
        QSizeF page;
        bool showSize;
        QSizeF expected;
    };
    // In a pane 300 wide the picture is 188 wide, so A4 comes to about 266 high, and 56 more for
    // the rest of the cell gives about 322. Showing page sizes adds another 16.
    const double a4 = 842.0 / 595.0 * 188;
    // Extreme shapes are held within limits. By ratio alone the tall page would be 1880 high but
    // stops at about 327, and the wide one would be under 2 but gets about 15. A page without a
    // size gets height 0 and keeps the width.
    const SizeCase sizes[] = {
        {"A4 portrait", {595, 842}, false, {220, a4 + 56}},
        {"A4 with sizes", {595, 842}, true, {220, a4 + 72}},
        {"very tall", {100, 1000}, false, {220, 264.0 * 188 / 152 + 56}},
        {"very wide", {1000, 10}, false, {220, 12.0 * 188 / 152 + 56}},
        {"unreadable", {0, 0}, false, {220, 0}},
    };
    for (const SizeCase& c : sizes) {
        SCOPED_TRACE(c.title);
        const QSizeF size = ZQNThumnailViewController::itemSize(c.page, 300, c.showSize);
        EXPECT_NEAR(size.width(), c.expected.width(), 0.01);
        EXPECT_NEAR(size.height(), c.expected.height(), 0.01);
    }
    EXPECT_NEAR(ZQNThumnailViewController::itemSize({595, 842}, 300, false).height(), 321.9, 0.2);

    // Points become whole millimetres at 25.4 / 72 each: 595 gives 209.9, shown as 210, and 792
    // gives 279.4, shown as 279.
    const std::pair<QSizeF, const char*> labels[] = {
        {{595, 842}, "210 x 297 mm"}, {{612, 792}, "216 x 279 mm"}, {{0, 0}, "0 x 0 mm"}};
    for (const auto& [crop, text] : labels)
        EXPECT_EQ(ZQNThumbnailCollectionViewItem::pageSizeText(crop), text);

    CardFilePropertyInfo info;
    info.infoLabelHeight = 16;
    // A cell too small for its margins and label gives an empty size, not a negative one.
    EXPECT_EQ(ZQNThumbnailCollectionViewItem::imageSize({595, 842}, {20, 10}, info), QSizeF(0, 0));
    // 32 of the 232 units of width go to margins, leaving 200. The landscape page is limited by
    // that width, and its height of about 141 fits easily.
    const QSizeF fitted = ZQNThumbnailCollectionViewItem::imageSize({842, 595}, {232, 300}, info);
    EXPECT_NEAR(fitted.width(), 200, 0.01);
    EXPECT_NEAR(fitted.height(), 200 * 595.0 / 842, 0.01);
}

TEST(ThumbnailMenu, RowsBySelectionClipboardAndRotation)
{
    // The rotation value has three states: true leaves the rotate rows enabled, false disables
    // them, and no value goes with an empty selection, where those rows are missing altogether.
    struct Case {
        const char* title;
        int selected;
        bool clipboard;
        std::optional<bool> rotation;
        QStringList identifiers;  // "-" for a divider
        qreal height;
        bool rotateDisabled;
    };
    const QString p = QStringLiteral("ThumbnailMenuIdentifier_");
    // Adds the common prefix to each name but leaves dividers bare, so the expected lists can be
    // compared directly with the ones collected below.
    auto ids = [&](std::initializer_list<const char*> names) {
        QStringList out;
        for (const char* name : names)
            out.append(QString::fromLatin1(name) == QLatin1String("-") ? QStringLiteral("-") : p + name);
        return out;
    };
    // Height is 8 plus 36 for each row and 8 for each divider. Three pages give 9 rows and 4
    // dividers: 8 + 324 + 32 = 364. Paste comes with copied pages; without them, the disabled
    // PastNull row takes its place only when nothing is selected.
    const Case cases[] = {
        {"three pages, empty clipboard", 3, false, true,
         ids({"Copy", "Cut", "Delete", "-", "RotateLeft", "RotateRight", "-", "Export", "Share", "-", "FileShowSize",
              "-", "PageEdit"}),
         364, false},
        {"one page, pages copied", 1, true, true,
         ids({"Copy", "Cut", "Paste", "Delete", "-", "RotateLeft", "RotateRight", "-", "InsertFile", "InsertBlank",
              "Replace", "Export", "Share", "-", "FileShowSize", "-", "PageEdit"}),
         8 + 13 * 36 + 4 * 8, false},
        {"content editing", 2, false, false,
         ids({"Copy", "Cut", "Delete", "-", "RotateLeft", "RotateRight", "-", "Export", "Share", "-", "FileShowSize",
              "-", "PageEdit"}),
         364, true},
        {"nothing selected", 0, false, std::nullopt, ids({"PastNull", "-", "FileShowSize", "-", "PageEdit"}),
         8 + 3 * 36 + 2 * 8, false},
        {"nothing selected, pages copied", 0, true, std::nullopt, ids({"Paste", "-", "FileShowSize", "-", "PageEdit"}),
         8 + 3 * 36 + 2 * 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        qreal height = 0;
        const MenuItems rows = ZQNThumnailViewController::contextMenuItems(c.selected, c.clipboard, c.rotation, false, &height);
        QStringList got;
        for (const auto& row : rows) {
            // Dividers go into the same list as the rows, so one comparison checks the rows, their
            // order and their grouping.
            got.append(row->type == MenuItemType::divider ? QStringLiteral("-") : row->identifier);
            if (row->identifier.contains(QLatin1String("Rotate"))) {
                EXPECT_EQ(row->isDisabled, c.rotateDisabled);
            }
            if (row->identifier == p + "PastNull") {
                EXPECT_TRUE(row->isDisabled);
            }
        }
        EXPECT_EQ(got, c.identifiers);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(rows.last()->text, "Page Edit");
    }
    // With the last flag set, the row for page sizes carries an icon on its right that marks the
    // option as on.
    const MenuItems shown = ZQNThumnailViewController::contextMenuItems(1, false, true, true);
    for (const auto& row : shown)
        if (row->identifier == p + "FileShowSize") {
            EXPECT_TRUE(row->righticon.has_value());
        }
}

TEST(ThumbnailDrops, AcceptedByExtension)
{
    // Only the ending after the last dot counts, in either case: a file named just pdf has none,
    // and g.pdf.zip is judged as zip. None of these files is created here, so the answer rests on
    // the path alone.
    const std::pair<const char*, bool> cases[] = {{"/tmp/a.PNG", true},  {"/tmp/b.pdf", true},  {"/tmp/c.Tiff", true},
                                                  {"/tmp/d.txt", false}, {"/tmp/pdf", false},   {"/tmp/e.docx", false},
                                                  {"/tmp/f.psd", true},  {"/tmp/g.pdf.zip", false}};
    for (const auto& [path, accepted] : cases)
        EXPECT_EQ(ZQNThumnailViewController::isAcceptedDropFile(path), accepted) << path;
}

// Whether the row has its cell within a few seconds: cells come once their pages' facts are read
// on the engine queue.
bool cellComes(ZQNThumnailViewController& pane, int row)
{
    QListWidget* list = pane.collectionView();
    QElapsedTimer waited;
    waited.start();
    // Events are run in short slices because cells are put in place on this thread, which must not
    // block while it waits. After 10 seconds the loop gives up and the return value reports the
    // miss.
    while (!list->itemWidget(list->item(row)) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    drain();
    return list->itemWidget(list->item(row)) != nullptr;
}

// The organiser a tab hands its sidebar for the page changes, which keeps them in the page
// view's history.
struct TabOrganiser : ZQNThumbnailBaseViewController {
    explicit TabOrganiser(ViewedFile& file)
        : ZQNThumbnailBaseViewController(file.document)
    {
        // The organiser only points at the view's undo manager, so the file has to outlive it.
        currentUndoManager = &file.view.undoManager();
    }
};

// A pane in its own window, wired up as in a tab. The order of the members matters: the organiser
// and the pane are built from the file's document, so the file comes first and is destroyed last.
struct Shown : ZQNThumnailViewControllerDelegate {
    ViewedFile file;
    TabOrganiser organiser;
    ZQNThumnailViewController pane;
    explicit Shown(int pages)
        : file(pages)
        , organiser(file)
        , pane(file.document)
    {
        pane.thumnailViewDelegate = this;
        pane.tpdfView = &file.view;
        pane.resize(300, 700);
        pane.show();
        // Cells are made only for a pane that is on screen, so the constructor waits for the
        // window and then for the first cell. Tests can therefore use row 0 straight away.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&pane));
        EXPECT_TRUE(cellComes(pane, 0));
    }
    // The pane asks for its organiser here when it changes pages; handing over the one tied to the
    // view is what makes undo() below find the step.
    ZQNThumbnailBaseViewController* organiserThumnailViewController(ZQNThumnailViewController*) override
    {
        return &organiser;
    }
    // Undoes the last step once the event-loop pass that made it has closed it.
    void undo()
    {
        // Without this the step may still be open and undo would not see it as finished. The
        // assertion after it leaves only this helper, not the test that called it.
        drain();
        ASSERT_TRUE(file.view.undoManager().canUndo());
        file.view.undoManager().undo();
    }
};

TEST(ThumbnailPane, DropLineSitsOnTheTopEdgeOfItsItem)
{
    Shown s(4);
    s.pane.showDropLine(1);
    const QRect item = s.pane.collectionView()->visualItemRect(s.pane.collectionView()->item(1));
    EXPECT_TRUE(s.pane.dropLine()->isVisible());
    // The line covers the full width of the item and is 4 high, starting exactly at the item's
    // top.
    EXPECT_EQ(s.pane.dropLine()->geometry(), QRect(item.x(), item.y(), item.width(), 4));
    s.pane.clearDropLine();
    EXPECT_FALSE(s.pane.dropLine()->isVisible());
}

TEST(ThumbnailPane, DroppedFilesGoInAtTheLine)
{
    Shown s(2);
    const auto other = s.file.folder.makePdf("other.pdf", 3);
    const auto text = s.file.folder.file("notes.txt");
    s.file.folder.writeFile("notes.txt", "hello");
    // A drop with nothing usable in it is refused as a whole, whereas the mixed drop below
    // succeeds and just leaves the text file out: 2 + 3 pages make 5.
    EXPECT_FALSE(s.pane.dropFiles({qs(text)}, 1));
    ASSERT_TRUE(s.pane.dropFiles({qs(text), qs(other)}, 1));
    EXPECT_EQ(s.file.document->pageCount(), 5u);
    const auto saved = s.file.folder.file("dropped.pdf");
    ASSERT_TRUE(s.file.document->writeToURL(qs(saved)));
    EXPECT_TRUE(orlo::test::qpdfCheck(saved));
    const auto words = orlo::test::runTool({"pdftotext", saved.string(), "-"}).output;
    // Going in at row 1, the three pages land between the two old ones. Only the dropped file has
    // a third page, so its text must follow the first page's.
    EXPECT_LT(words.find("Page 1"), words.find("Page 3"));
    // The three pages go as one step.
    s.undo();
    EXPECT_EQ(s.file.document->pageCount(), 2u);
}

TEST(ThumbnailPane, DraggedPagesLandTogetherAtTheLine)
{
    // Pages and row count from 0 and the row is a gap in the order before the move, while the
    // expected order uses the printed numbers from 1. For "down", pages 1 and 3 leave, the gap
    // before page 5 stays the target, and the result is 2, 4, 1, 3, 5.
    struct Case {
        const char* title;
        std::set<int64_t> pages;
        int row;
        std::vector<int> order;  // the "Page N" texts in the saved file
    };
    const Case cases[] = {
        {"down", {0, 2}, 4, {2, 4, 1, 3, 5}},
        {"up", {3, 4}, 1, {1, 4, 5, 2, 3}},
        {"to the end", {1}, 5, {1, 3, 4, 5, 2}},
        {"onto itself", {2}, 2, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Shown s(5);
        // Reads the order from a saved copy rather than from the pane, so the document itself is
        // checked. The tool puts a form feed between pages; turned into a line break, it lets each
        // page's text start a line of its own.
        const auto savedOrder = [&] {
            const auto saved = s.file.folder.file("moved.pdf");
            EXPECT_TRUE(s.file.document->writeToURL(qs(saved)));
            EXPECT_TRUE(orlo::test::qpdfCheck(saved));
            std::vector<int> order;
            QString text = QString::fromStdString(orlo::test::runTool({"pdftotext", saved.string(), "-"}).output);
            text.replace(QLatin1Char('\f'), QLatin1Char('\n'));
            for (const QString& line : text.split(QLatin1Char('\n')))
                if (line.startsWith(QLatin1String("Page ")))
                    order.push_back(line.mid(5).toInt());
            return order;
        };
        const bool moves = c.order != std::vector<int>{1, 2, 3, 4, 5};
        EXPECT_EQ(s.pane.movePages(c.pages, c.row), moves);
        EXPECT_EQ(savedOrder(), c.order);
        EXPECT_EQ(s.pane.collectionView()->count(), 5);
        // Closes the undo step of the move, so that canUndo below gives a settled answer.
        drain();
        // A drop that leaves the pages where they were is no step to undo.
        EXPECT_EQ(s.file.view.undoManager().canUndo(), moves);
        if (!moves)
            continue;
        // One undo must bring back the whole order, even where two pages were moved.
        s.undo();
        EXPECT_EQ(savedOrder(), (std::vector<int>{1, 2, 3, 4, 5}));
    }
}

TEST(ThumbnailPane, OnlyRowsNearTheViewHaveCells)
{
    Shown s(300);
    QListWidget* list = s.pane.collectionView();
    // Lists the rows that have a cell in rising order, so front and back are the first and last
    // such rows.
    auto madeRows = [&] {
        std::vector<int> rows;
        for (int i = 0; i < list->count(); ++i)
            if (list->itemWidget(list->item(i)))
                rows.push_back(i);
        return rows;
    };
    const std::vector<int> atTop = madeRows();
    ASSERT_FALSE(atTop.empty());
    EXPECT_EQ(atTop.front(), 0);
    // A pane 700 points high shows two or three pages.
    EXPECT_LT(atTop.size(), 16u);

    // A page selected out of view shows as selected when scrolled to.
    list->item(299)->setSelected(true);
    list->scrollToItem(list->item(299));
    ASSERT_TRUE(cellComes(s.pane, 299));
    const std::vector<int> atEnd = madeRows();
    ASSERT_FALSE(atEnd.empty());
    EXPECT_EQ(atEnd.back(), 299);
    // Cells passed on the way stay for a while; those at the top were let go.
    EXPECT_GT(atEnd.front(), 299 - 60);
    ASSERT_TRUE(s.pane.cellAt(299));
    EXPECT_TRUE(s.pane.cellAt(299)->isSelected());
    // Checks that the cell stands for the page of its row, not for one that it was scrolled past.
    EXPECT_EQ(s.pane.cellAt(299)->thumbnailMode->pageIndex, 299);
}

// A pane of a tab behind the one shown reads and draws nothing: ten manuals opened in tabs
// filled the shared picture cache with pages nobody looked at. Shown, it makes its cells.
TEST(ThumbnailPane, APaneNotShownMakesItsCellsOnceShown)
{
    ViewedFile file(40);
    QStackedWidget tabs;
    QWidget front;
    // The stacked widget takes ownership of the pane when it is added. The front widget lives on
    // the stack and is destroyed before its parent, which then no longer tries to delete it.
    auto* pane = new ZQNThumnailViewController(file.document);
    pane->tpdfView = &file.view;
    tabs.addWidget(&front);
    tabs.addWidget(pane);
    tabs.resize(300, 700);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    // Asks for the rows explicitly, so the pane has every occasion to make cells and still must
    // not while it is behind the other tab.
    pane->reloadData();
    QElapsedTimer waited;
    waited.start();
    // That nothing comes can only be shown by giving it time, so events run for half a second
    // before the rows are checked.
    while (waited.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    drain();
    QCoreApplication::processEvents();
    QListWidget* list = pane->collectionView();
    // Without rows the loop below would pass without having checked anything.
    ASSERT_GT(list->count(), 0);
    for (int i = 0; i < list->count(); ++i)
        EXPECT_EQ(list->itemWidget(list->item(i)), nullptr) << "row " << i;

    tabs.setCurrentWidget(pane);
    EXPECT_TRUE(cellComes(*pane, 0));
}

TEST(ThumbnailPane, CellsScrolledToComeWithoutTheGuiWaitingForTheEngine)
{
    Shown s(300);
    QListWidget* list = s.pane.collectionView();
    {
        // The engine queue is busy (drawing, as the view beside the pane is) while the pane is
        // scrolled: a GUI thread that waited for it would only go on once the watch released it.
        orlo::test::QueueHold hold([](std::function<void()> task) { CTaskQueueManager::sharedManager()->submitAsyncTask(task); });
        // Runs the scrolling while the queue is held. The result is true if the watch had to let
        // the queue go before the scrolling was done, which means that this thread was stuck on
        // it.
        const bool waited = hold.releasedToEnd(
            [&] {
                list->scrollToItem(list->item(150));
                drain();
            },
            std::chrono::seconds(10));
        EXPECT_FALSE(waited) << "the GUI thread waited for the engine queue";
    }
    // The cell is expected only now: the hold has ended with its scope, and the page's facts can
    // be read on the queue again.
    ASSERT_TRUE(cellComes(s.pane, 150));
    const auto* cell = s.pane.cellAt(150);
    ASSERT_TRUE(cell && cell->thumbnailMode);
    EXPECT_EQ(cell->thumbnailMode->pageIndex, 150);
    ASSERT_TRUE(cell->thumbnailMode->facts);
    // The size is read directly from the page to compare with the facts that the cell got through
    // the queue.
    const QSizeF crop = s.file.document->pageAtIndex(150)->boundsForBox(kTPDFDisplayBoxCropBox).size();
    EXPECT_EQ(cell->thumbnailMode->facts->cropBoxSize, crop);
    // Labels count from 1, so the cell at index 150 shows 151.
    EXPECT_EQ(cell->cardFileView->properties()->text, "151");
    EXPECT_GT(cell->cardFileView->height(), 0) << "laid out at its page's size";
}

// A long document opened in the background is laid out from the size of the page shown first
// while the sizes of all are read beside it: the pane neither waits for that read nor keeps
// that size for a page of another once it is read.
TEST(ThumbnailPane, RowsLaidOutBeforeThePageSizesAreReadTakeThemOnceRead)
{
    orlo::test::FixtureFolder folder;
    // All pages are letter size but the one at index 5, so a row that kept the borrowed size can
    // be recognised there.
    std::vector<std::string> pages(80, "%%MediaBox 0 0 612 792\n0 0 m 100 100 l S");
    pages[5] = "%%MediaBox 0 0 300 400\n0 0 m 100 100 l S";
    const std::shared_ptr<TPDFDocument> document =
        TPDFDocument::createWithURL(qs(folder.makePdfFromPages("long.pdf", pages)));
    // Declared outside the block so that the pane made during the hold is still there when the
    // sizes are read.
    std::unique_ptr<ZQNThumnailViewController> pane;
    {
        // The queue has to be held before the sizes are asked for; otherwise the read could finish
        // first and there would be no provisional layout to see.
        orlo::test::QueueHold hold([](std::function<void()> task) { CTaskQueueManager::pageSizesQueue()->async(task); });
        document->preparePageBoundsSizes();
        const bool waited = hold.releasedToEnd(
            [&] {
                pane = std::make_unique<ZQNThumnailViewController>(document);
                pane->resize(300, 700);
                pane->show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
                drain();
                QListWidget* list = pane->collectionView();
                ASSERT_EQ(list->count(), 80);
                // Both rows still have the first page's size, although page 5 is really smaller.
                EXPECT_EQ(list->item(5)->sizeHint(), list->item(0)->sizeHint());
            },
            std::chrono::seconds(10));
        EXPECT_FALSE(waited) << "the GUI thread waited for the page sizes";
    }
    QListWidget* list = pane->collectionView();
    const QSize letter = list->item(0)->sizeHint();
    QElapsedTimer waited;
    waited.start();
    // The new size arrives by itself once the hold is over, so the row is polled for up to 10
    // seconds until it differs from letter.
    while (list->item(5)->sizeHint() == letter && waited.elapsed() < 10000)
        waitFor(20);
    // 300 x 400 stands taller for its width than letter.
    EXPECT_GT(list->item(5)->sizeHint().height(), letter.height());
    // The neighbour really is letter size and must not have changed with the row beside it.
    EXPECT_EQ(list->item(6)->sizeHint(), letter);
}

TEST(ThumbnailPane, CellsFollowTheWidthOfAResizedPane)
{
    Shown s(6);
    ZQNThumbnailCollectionViewItem* cell = s.pane.cellAt(0);
    ASSERT_TRUE(cell);
    const int narrowCard = cell->cardFileView->width();
    // Resized several times in one turn, as a pane being laid out is: the last size counts.
    s.pane.resize(200, 700);
    s.pane.resize(420, 500);
    s.pane.resize(420, 700);
    drain();
    // The cell is looked up afresh, since a pointer from before the resize need not be the cell
    // now in the row.
    cell = s.pane.cellAt(0);
    ASSERT_TRUE(cell);
    const int rowWidth = s.pane.collectionView()->viewport()->width();
    EXPECT_EQ(cell->width(), rowWidth);
    EXPECT_GT(cell->cardFileView->width(), narrowCard);
    // The card stays centred in its row.
    const QRect card = cell->cardFileView->geometry();
    // QRect::right() is the last pixel inside the rectangle, hence the extra 1 for the free space
    // on the right. An odd remainder cannot be split evenly, so the sides may differ by one.
    EXPECT_LE(std::abs(card.left() - (rowWidth - card.right() - 1)), 1);
}

TEST(ThumbnailPane, ALateImageForAnotherPageIsDropped)
{
    Shown s(3);
    ZQNThumbnailCollectionViewItem* cell = s.pane.cellAt(0);
    ASSERT_TRUE(cell);
    const auto first = s.file.document->pageAtIndex(0);
    const auto second = s.file.document->pageAtIndex(1);
    EXPECT_TRUE(cell->acceptsImageForPage(first));
    EXPECT_FALSE(cell->acceptsImageForPage(second));

    QImage red(20, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    // Reused for the second page before the first page's image arrives.
    cell->thumbnailMode = std::make_shared<ZQNThumbnail>(ZQNThumbnail{s.file.document, 1});
    // The card may or may not have a picture by now, so both possibilities are compared: the same
    // presence and, if there is one, the same cache key, which changes with the image's contents.
    const auto before = cell->cardFileView->properties()->icon;
    cell->takeImage(first, red, {20, 20});
    EXPECT_EQ(cell->cardFileView->properties()->icon.has_value(), before.has_value());
    if (before) {
        EXPECT_EQ(cell->cardFileView->properties()->icon->cacheKey(), before->cacheKey());
    }
    // The same image is taken when it comes for the page that the cell now shows, so it was the
    // page that decided above.
    cell->takeImage(second, red, {20, 20});
    ASSERT_TRUE(cell->cardFileView->properties()->icon);
    EXPECT_EQ(cell->cardFileView->properties()->icon->pixelColor(5, 5), QColor(Qt::red));
}

TEST(ThumbnailPane, ACellKeepsItsPictureAtTheSizeItShows)
{
    // The drawing comes at the organiser's size; the pane keeps some ninety cells around the view,
    // each of which held a copy of it several times its own card.
    Shown s(2);
    ZQNThumbnailCollectionViewItem* cell = s.pane.cellAt(0);
    ASSERT_TRUE(cell);
    // Areas are in logical units and pictures in pixels. At a ratio of 1.25 an area 85 high needs
    // 106.25 pixels, which is why the limits below are rounded up to 107.
    const double dpr = cell->cardFileView->devicePixelRatioF();
    QImage drawn(300, 424, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::blue);
    const QSizeF area(60, 85);
    cell->takeImage(s.file.document->pageAtIndex(0), drawn, area);
    const auto kept = cell->cardFileView->properties()->icon;
    ASSERT_TRUE(kept);
    EXPECT_LE(kept->width(), std::ceil(area.width() * dpr));
    EXPECT_LE(kept->height(), std::ceil(area.height() * dpr));
    // A picture of the right size could still be blank, so the centre must have kept the colour of
    // the drawing.
    EXPECT_EQ(kept->pixelColor(kept->width() / 2, kept->height() / 2), QColor(Qt::blue));
}

// The pane keeps each page as its card shows it, one picture shared by the card and the cache,
// not the drawing made for the organiser's largest cells beside it. A wider pane reads the
// pictures again from their files at its larger size.
TEST(ThumbnailPane, TheCacheKeepsThePicturesAtTheSizeTheCardsShow)
{
    Shown s(3);
    QListWidget* list = s.pane.collectionView();
    // Collects the cells that exist at the moment; rows out of view have none and are skipped.
    const auto cards = [&] {
        std::vector<ZQNThumbnailCollectionViewItem*> made;
        for (int row = 0; row < list->count(); ++row)
            if (auto* cell = static_cast<ZQNThumbnailCollectionViewItem*>(list->itemWidget(list->item(row))))
                made.push_back(cell);
        return made;
    };
    // True once every existing cell has a picture wider than the given width. A missing picture
    // has width 0 and so fails even for width 0, and a pane without cells does not count as done.
    const auto keptWiderThan = [&](int width) {
        for (auto* cell : cards())
            if (cell->thumbnailMode->keptPicture().width() <= width)
                return false;
        return !cards().empty();
    };
    // Carries the widest picture of the first round into the second. The wait at 420 then ends
    // only when each card has a picture larger than any from the pane at 300, not on one left
    // over.
    int width = 0;
    for (const int paneWidth : {300, 420}) {
        SCOPED_TRACE(paneWidth);
        s.pane.resize(paneWidth, 700);
        QElapsedTimer waited;
        waited.start();
        while (!keptWiderThan(width) && waited.elapsed() < 10000) {
            // Waiting for the workers is not enough by itself: what they finish is handed over
            // through the event loop, and that can start new work, so both are repeated.
            ZQNThumbnailManager::waitForIdle();
            drain();
        }
        ASSERT_TRUE(keptWiderThan(width));
        // Lets the remaining work finish after the condition is met, so that the checks below do
        // not see a cell halfway through an update.
        ZQNThumbnailManager::waitForIdle();
        drain();
        for (auto* cell : cards()) {
            EXPECT_TRUE(cell->thumbnailMode->decodedImage().isNull()) << "no whole drawing stays in memory";
            const QImage kept = cell->thumbnailMode->keptPicture();
            const auto& info = *cell->cardFileView->properties()->propertyInfo;
            const double dpr = cell->cardFileView->devicePixelRatioF();
            EXPECT_LE(kept.width(), std::ceil(info.iconImageWidth * dpr));
            EXPECT_LE(kept.height(), std::ceil(info.iconImageHeight * dpr));
            ASSERT_TRUE(cell->cardFileView->properties()->icon);
            // Equal cache keys mean that card and cache share the same image data, so the picture
            // is in memory once.
            EXPECT_EQ(cell->cardFileView->properties()->icon->cacheKey(), kept.cacheKey()) << "the card's own picture";
            width = std::max(width, kept.width());
        }
    }
}

TEST(ThumbnailPane, ShareWritesAFileOfItsOwnInThePrivateFolder)
{
    Shown s(4);
    QStringList launched;
    // Takes the place of the program start, so that sharing only records the path it would have
    // handed on.
    s.pane.shareLauncher = [&](const QString& path) { launched.append(path); };
    // Rows 1 and 3 are the pages printed as 2 and 4, the two texts looked for below.
    s.pane.setSelectionIndexPaths({1, 3});
    s.pane.runMenuIdentifier("ThumbnailMenuIdentifier_Share");
    // Sharing the same selection again must not reuse the first file, which a program may still be
    // reading.
    s.pane.runMenuIdentifier("ThumbnailMenuIdentifier_Share");
    ASSERT_EQ(launched.size(), 2);
    EXPECT_NE(launched[0], launched[1]);
    for (const QString& path : launched) {
        struct stat folder {};
        ASSERT_EQ(stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder), 0);
        // The mask leaves the permission bits only: full access for the owner and none for group
        // or others.
        EXPECT_EQ(folder.st_mode & 0777, 0700u);
        EXPECT_TRUE(orlo::test::qpdfCheck(path.toStdString()));
        const auto words = orlo::test::runTool({"pdftotext", path.toStdString(), "-"}).output;
        EXPECT_NE(words.find("Page 2"), std::string::npos);
        EXPECT_NE(words.find("Page 4"), std::string::npos);
        EXPECT_EQ(words.find("Page 1"), std::string::npos);
        QFile::remove(path);
    }
}

TEST(ThumbnailPane, ShowsAnnotationsAsMutoolDrawsThem)
{
    orlo::test::FixtureFolder folder;
    const std::string content = "0 0 1 rg 0 0 200 200 re f";
    const std::string ap = "1 0 0 RG 8 w 4 4 92 92 re S";
    folder.writeFile("square.pdf",
                     orlo::test::pdfFromObjects(
                         {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Annots [5 0 R] >>",
                          "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
                          "<< /Type /Annot /Subtype /Square /Rect [50 50 150 150] /C [1 0 0] /F 4 /AP << /N 6 0 R >> >>",
                          "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Length " + std::to_string(ap.size()) +
                              " >>\nstream\n" + ap + "\nendstream"}));
    auto document = TPDFDocument::createWithURL(qs(folder.file("square.pdf")));
    ASSERT_EQ(document->pageCount(), 1u);
    const QImage ours = document->pageAtIndex(0)->thumbnailOfSize(QSizeF(100, 100)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(ours.isNull());
    const auto png = folder.file("square.png");
    ASSERT_EQ(orlo::test::runTool({"mutool", "draw", "-q", "-w", std::to_string(ours.width()), "-h",
                                   std::to_string(ours.height()), "-o", png.string(), folder.file("square.pdf").string()})
                  .exitCode,
              0);
    QImage theirs(qs(png));
    ASSERT_FALSE(theirs.isNull());
    // Both images need the same size and format before they can be compared pixel by pixel.
    theirs = theirs.scaled(ours.size()).convertToFormat(QImage::Format_RGB32);
    // On the square's outline, and inside it where only the page shows.
    const double sx = ours.width() / 200.0, sy = ours.height() / 200.0;
    const QPoint edge(int(54 * sx), int(100 * sy)), inside(int(100 * sx), int(100 * sy));
    // The cast gives both list entries the same pointer type; without it the type of the list
    // could not be deduced.
    for (const QImage* image : {&ours, static_cast<const QImage*>(&theirs)}) {
        EXPECT_GT(qRed(image->pixel(edge)), 200);
        EXPECT_LT(qBlue(image->pixel(edge)), 80);
        EXPECT_GT(qBlue(image->pixel(inside)), 200);
    }
    // Red is the channel that tells the frame from the blue page. Two renderers smooth edges
    // differently, so small differences are ignored, and up to a twentieth of the pixels may
    // differ by more than 80.
    int differing = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x)
            if (std::abs(qRed(ours.pixel(x, y)) - qRed(theirs.pixel(x, y))) > 80)
                ++differing;
    EXPECT_LT(differing, ours.width() * ours.height() / 20);
}

// Records the pages that the host asks for and answers its questions with values set by the test.
// The organiser is null until Host fills it in.
struct HostReports : ZQNLeftSideViewControllerDelegate {
    std::vector<int64_t> pages;
    std::optional<bool> noRotate;
    ZQNThumbnailBaseViewController* organiser = nullptr;
    ZQNThumbnailBaseViewController* organiserLeftSideViewController(ZQNLeftSideViewController*) override
    {
        return organiser;
    }
    void changeSelectePageLeftSideViewControllerWithLeftSideViewController(ZQNLeftSideViewController*,
                                                                           int64_t pageIndex) override
    {
        pages.push_back(pageIndex);
    }
    std::optional<bool> thumnailViewControllerIsNoSupportRotatePageWithThumnailViewController(
        ZQNLeftSideViewController*) override
    {
        return noRotate;
    }
};

// The whole sidebar over a document, with its delegate and organiser connected before it is shown.
// As in Shown, the file comes first because the organiser and the host are built from it.
struct Host {
    ViewedFile file;
    TabOrganiser organiser;
    ZQNLeftSideViewController host;
    HostReports reports;
    explicit Host(int pages)
        : file(pages)
        , organiser(file)
        , host(file.document, &file.view.undoManager())
    {
        host.pdfView = &file.view;
        reports.organiser = &organiser;
        host.leftSideViewDelegate = &reports;
        host.resize(280, 700);
        host.show();
        drain();
    }
    void show(ZQPDFSidebarType type)
    {
        // The show call takes no argument, so the type has to be set before it.
        host.leftsideType = type;
        host.showPaneForLeftsideType();
    }
};

TEST(SidebarHost, PaneTable)
{
    // What one switch to a pane should leave behind: the header height, whether a delayed reload
    // is waiting, and which widget the box shows.
    struct Case {
        ZQPDFSidebarType type;
        int header;
        bool pending;
        const char* pane;  // the bottom box's pane afterwards
        bool hosted;
    };
    const Case cases[] = {
        {ZQPDFSidebarType::none, 0, false, "none", false},
        {ZQPDFSidebarType::search, 0, false, "search", true},
        // Made now, the thumbnails are filled as they are made; shown again, they reload.
        {ZQPDFSidebarType::thumbnail, 40, false, "thumbnails", true},
        {ZQPDFSidebarType::outline, 0, true, "outline", true},
        {ZQPDFSidebarType::bookmark, 0, true, "bookmarks", true},
        {ZQPDFSidebarType::annotation, 0, false, "annotations", true},
        {ZQPDFSidebarType::signature, 0, false, "signatures", true},
        {ZQPDFSidebarType::aiTools, 0, false, "ai", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        // A new host for each case, since whether a reload is pending depends on the pane being
        // made now or shown again.
        Host h(3);
        h.show(c.type);
        EXPECT_EQ(h.host.headerHeight(), c.header);
        EXPECT_EQ(h.host.isReloadPending(), c.pending);
        QWidget* current = h.host.bottomBox()->currentWidget();
        // Identifies the current widget by comparing it with the host's own panes, so a wrong pane
        // is named in the failure. No current widget at all counts as none.
        const std::string shown = !current                                   ? "none"
                                  : current == h.host.thumnailViewController() ? "thumbnails"
                                  : current == h.host.bookmarkViewC()          ? "bookmarks"
                                  : current == h.host.outlineViewC()           ? "outline"
                                  : current == h.host.searchViewC()            ? "search"
                                  : current == h.host.annotationListC()->view() ? "annotations"
                                  : current == h.host.signatureViewC()         ? "signatures"
                                  : current == h.host.aiViewC()                ? "ai"
                                                                              : "other";
        EXPECT_EQ(shown, c.pane);
        EXPECT_EQ(ZQNLeftSideViewController::hostsPane(c.type), c.hosted);
    }
}

TEST(SidebarHost, QuickSwitchesReloadOnce)
{
    Host h(3);
    h.show(ZQPDFSidebarType::thumbnail);
    h.show(ZQPDFSidebarType::bookmark);
    h.show(ZQPDFSidebarType::thumbnail);
    // Waits past the delay so that every reload started by the three switches has had its turn;
    // the later ones must have been merged into one.
    waitFor(ZQNLeftSideViewController::kReloadDelayMs + 200);
    EXPECT_EQ(h.host.reloadCount(), 1);
    EXPECT_FALSE(h.host.isReloadPending());
}

TEST(SidebarHost, EditMenuGoesOnlyToTheThumbnails)
{
    Host h(4);
    // With no pane shown the edit commands report that they did nothing, and so they do for the
    // bookmarks below.
    EXPECT_FALSE(h.host.copy());
    h.show(ZQPDFSidebarType::bookmark);
    EXPECT_FALSE(h.host.copy());
    EXPECT_FALSE(h.host.deleteSelection());
    h.show(ZQPDFSidebarType::thumbnail);
    // The indexes are set first and then applied to the list, so that copy finds page 2 selected.
    h.host.thumnailViewController()->setSelectionIndexPaths({2});
    h.host.thumnailViewController()->restoreSelection();
    EXPECT_TRUE(h.host.copy());
    // The copied pages are held by a shared manager, not by this pane, and paste takes them from
    // there: 4 + 1 = 5.
    ASSERT_EQ(ZQNThumbnailManager::manager().copyPages.size(), 1u);
    EXPECT_TRUE(h.host.paste());
    EXPECT_EQ(h.file.document->pageCount(), 5u);
    // Delete asks first; without an answer the page stays.
    EXPECT_TRUE(h.host.deleteSelection());
    EXPECT_EQ(h.file.document->pageCount(), 5u);
    drain();
    h.file.view.undoManager().undo();
    EXPECT_EQ(h.file.document->pageCount(), 4u) << "the paste is a step of the page view's history";
    // The manager outlives this test, so pages left in it would appear as a filled clipboard to
    // the tests that follow.
    ZQNThumbnailManager::manager().copyPages.clear();
}

TEST(SidebarHost, ThumbnailsFollowTheCurrentPageAndReportAChoice)
{
    Host h(6);
    h.show(ZQPDFSidebarType::thumbnail);
    h.file.goTo(3);
    h.host.updateCurrentPageSelection(&h.file.view);
    // The selection is kept in three places, the stored indexes, the list's item and the cell, and
    // they have to agree.
    EXPECT_EQ(h.host.thumnailViewController()->selectionIndexPaths(), (std::set<int64_t>{3}));
    EXPECT_TRUE(h.host.thumnailViewController()->collectionView()->item(3)->isSelected());
    EXPECT_TRUE(h.host.thumnailViewController()->cellAt(3)->isSelected());
    // Following the view must not be reported as a choice, or the host would ask the view for the
    // page it has just come from.
    EXPECT_TRUE(h.reports.pages.empty());

    // A click on one thumbnail asks for its page.
    h.host.thumnailViewController()->collectionView()->setCurrentRow(5, QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(h.reports.pages, (std::vector<int64_t>{5}));

    // The host turns the delegate's answer round: "no rotation" true becomes allowed false. No
    // answer counts as not allowed, so the result always holds a value.
    struct RotationCase {
        std::optional<bool> noRotate;
        bool allowed;
    };
    for (const RotationCase& c : {RotationCase{true, false}, RotationCase{false, true}, RotationCase{std::nullopt, false}}) {
        h.reports.noRotate = c.noRotate;
        EXPECT_EQ(h.host.thumnailViewControllerIsNoSupportRotatePageWithThumnailViewController(nullptr),
                  std::optional<bool>(c.allowed));
    }
}

}  // namespace
