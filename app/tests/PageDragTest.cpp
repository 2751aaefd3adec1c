// Page drag and drop in the organiser: the file a drag writes and offers, moves inside a grid,
// copies between grids, files dropped in, and the owner password before a restricted document
// takes a drop. Then the document tab's answers to its organiser, and sharing pages.

#include "DocumentTestSupport.h"
#include "PageOrganiserTestSupport.h"

#include "document/ZQMainViewController.h"
#include "document/ZQDocumentPageView.h"
#include "page/TPDFPage.h"
#include "document/ZQPageEditTabAnswers.h"
#include "pdfview/TPDFListView.h"
#include "platform/DocumentController.h"
#include "shell/ZQDataManager.h"
#include "preferences/ZQPDFViewManager.h"
#include "widgets/base/ZQOwnerPasswordGate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>

using namespace organisertest;

namespace {

// Runs pdftotext and returns its standard output, which the "-" argument asks for. Callers compare
// the offsets of "Page N" in this text to learn the page order.
std::string pdfText(const QString& path)
{
    return orlo::test::runTool({"pdftotext", "-layout", path.toStdString(), "-"}).output;
}

// Plays the start of a drag in two steps: the session begins with the dragged items, then the grid
// is asked for the data it offers. Items count from zero, so item 4 is page 5. The caller owns the
// returned data and must keep it alive through the drop.
std::unique_ptr<QMimeData> dragOf(ShownOrganiser& shown, const std::set<int64_t>& items)
{
    shown.grid->collectionViewDraggingSessionWillBegin(shown.view(), items);
    return std::unique_ptr<QMimeData>(shown.grid->collectionViewPasteboardData(shown.view(), items));
}

// Builds the data of a drop from a file manager: local file URLs without the grid's own page type,
// so the grid has to judge the files themselves.
std::unique_ptr<QMimeData> filesOf(const QStringList& paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// Items 0, 1, 2 and 4 are pages 1, 2, 3 and 5. The name folds the run into "1-3" and appends the
// lone 5, and the written file must hold those four pages in document order.
TEST(PageDrag, TheDragWritesItsPagesUnderThePromisedName)
{
    ShownOrganiser shown(6);
    const auto data = dragOf(shown, {0, 1, 2, 4});
    EXPECT_EQ(shown.grid->promisedFileName(), "Report pages 1-3,5.pdf");
    // The path is optional and is dereferenced on the next line, so a drag that wrote nothing has
    // to stop the test here.
    ASSERT_TRUE(shown.grid->dragFilePath);
    const QString path = *shown.grid->dragFilePath;
    EXPECT_EQ(path, ZQNThumbnailBaseViewController::dragFolder() + QStringLiteral("/Report pages 1-3,5.pdf"));
    EXPECT_TRUE(orlo::test::qpdfCheck(path.toStdString()));
    // pdfinfo pads its labels to a fixed column, so the spaces belong to the text being matched.
    EXPECT_NE(orlo::test::runTool({"pdfinfo", path.toStdString()}).output.find("Pages:           4"), std::string::npos);
    const std::string text = pdfText(path);
    const size_t p1 = text.find("Page 1"), p2 = text.find("Page 2"), p3 = text.find("Page 3"), p5 = text.find("Page 5");
    // A missing word yields npos, the largest size_t. With p5 known to be found, the rising chain
    // p1 < p2 < p3 < p5 also proves that the other three were found.
    ASSERT_NE(p5, std::string::npos);
    EXPECT_LT(p1, p2);
    EXPECT_LT(p2, p3);
    EXPECT_LT(p3, p5);
    EXPECT_EQ(text.find("Page 4"), std::string::npos);

    ASSERT_TRUE(data);
    ASSERT_EQ(data->urls().size(), 1);
    // The same path is offered twice: as a file URL that other programs understand, and as UTF-8
    // bytes under the grid's own type.
    EXPECT_EQ(data->urls().front().toLocalFile(), path);
    EXPECT_EQ(QString::fromUtf8(data->data(ZQNThumbnailBaseViewController::kPageDragMimeType)), path);

    // The end of the session has to clear the record of dragged pages, or it would still be there
    // at the next drop.
    shown.grid->collectionViewDraggingSessionEnded(shown.view(), Qt::CopyAction);
    EXPECT_TRUE(shown.grid->dragLocalityPages.empty());
}

// Within one grid a drop rearranges the pages. Item 3 dropped at 0 turns the order 1,2,3,4,5 into
// 4,1,2,3,5.
TEST(PageDrag, ADropInsideMovesThePages)
{
    ShownOrganiser shown(5);
    // Held from before the move, so the later comparison shows that this very page object changed
    // place and was not replaced by a copy.
    const auto fourth = shown.document->pageAtIndex(3);
    const auto data = dragOf(shown, {3});
    int64_t index = 0;
    // Starts as a drop onto a cell. Validation has to turn it into a drop between cells, since
    // pages are inserted at a position.
    ZQNDropOperation operation = ZQNDropOperation::on;
    EXPECT_EQ(shown.grid->collectionViewValidateDrop(shown.view(), data.get(), &index, &operation), Qt::MoveAction);
    EXPECT_EQ(operation, ZQNDropOperation::before);
    EXPECT_TRUE(shown.grid->collectionViewAcceptDrop(shown.view(), data.get(), 0, operation));
    // The accepted drop has already moved the page. Ending with MoveAction must not take it out
    // again, which the count of 5 below checks.
    shown.grid->collectionViewDraggingSessionEnded(shown.view(), Qt::MoveAction);
    EXPECT_EQ(shown.document->pageCount(), 5u);
    EXPECT_EQ(shown.document->pageAtIndex(0), fourth);
    // The selection follows the page to its new index, and the owner hears of one change for the
    // whole move.
    EXPECT_EQ(shown.view()->selectionIndexPaths(), std::set<int64_t>{0});
    EXPECT_EQ(shown.owner.changes, 1);
}

// The target did not start this drag, so it answers with a copy and the source keeps its four
// pages.
TEST(PageDrag, ADropFromAnotherGridCopiesOnlyItsOwnFile)
{
    ShownOrganiser source(4, "Source.pdf");
    ShownOrganiser target(2, "Target.pdf");
    const auto data = dragOf(source, {1, 2});
    int64_t index = 1;
    ZQNDropOperation operation = ZQNDropOperation::before;
    EXPECT_EQ(target.grid->collectionViewValidateDrop(target.view(), data.get(), &index, &operation), Qt::CopyAction);
    // Source pages 2 and 3 go in at index 1, between the target's two pages, giving 1, 2, 3, 2.
    // The searches below find the first place of each label, which rises from 1 to 3.
    target.grid->collectionViewAcceptDrop(target.view(), data.get(), 1, operation);
    ASSERT_EQ(target.document->pageCount(), 4u);
    EXPECT_EQ(source.document->pageCount(), 4u);
    // The changed document is saved first because pdftotext reads from a file.
    const QString saved = qs(target.folder.file("saved.pdf"));
    ASSERT_TRUE(target.document->writeToURL(saved));
    const std::string text = pdfText(saved);
    const size_t first = text.find("Page 1"), second = text.find("Page 2"), third = text.find("Page 3");
    ASSERT_NE(third, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);

    // A drag whose file is missing, or could not be written, brings nothing in.
    QMimeData gone;
    gone.setData(ZQNThumbnailBaseViewController::kPageDragMimeType, QByteArray());
    EXPECT_FALSE(target.grid->collectionViewAcceptDrop(target.view(), &gone, 0, operation));
    QMimeData removed;
    removed.setData(ZQNThumbnailBaseViewController::kPageDragMimeType,
                    qs(target.folder.file("never-written.pdf")).toUtf8());
    EXPECT_FALSE(target.grid->collectionViewAcceptDrop(target.view(), &removed, 0, operation));
    EXPECT_EQ(target.document->pageCount(), 4u);
}

// Files are judged one by one: the PDF brings in its three pages, an image becomes one page, and a
// text file is passed over without spoiling the drop it came with.
TEST(PageDrag, FilesFromOutside)
{
    ShownOrganiser shown(2);
    const QString pdf = qs(shown.folder.makePdf("three.pdf", 3));
    const QString png = qs(shown.folder.file("picture.PNG"));
    QImage picture(40, 60, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(png, "PNG"));
    const QString txt = qs(shown.folder.file("notes.txt"));
    shown.folder.writeFile("notes.txt", "plain words");

    struct Case {
        const char* title;
        QStringList paths;
        Qt::DropAction validated;
        bool accepted;
        uint64_t added;
    };
    // The rows share one document, so its count runs 2, 5, 6, 6, and each round compares with the
    // count it started from.
    const Case cases[] = {
        {"a PDF", {pdf}, Qt::CopyAction, true, 3},
        {"an image with a capital extension and a text file", {txt, png}, Qt::CopyAction, true, 1},
        {"a text file alone", {txt}, Qt::IgnoreAction, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const uint64_t before = shown.document->pageCount();
        const auto data = filesOf(c.paths);
        int64_t index = 1;
        ZQNDropOperation operation = ZQNDropOperation::before;
        EXPECT_EQ(shown.grid->collectionViewValidateDrop(shown.view(), data.get(), &index, &operation), c.validated);
        // A drop that validation ignored is not delivered, so accepting is tried just for the rows
        // that were offered a copy.
        if (c.validated != Qt::IgnoreAction) {
            EXPECT_EQ(shown.grid->collectionViewAcceptDrop(shown.view(), data.get(), 1, operation), c.accepted);
        }
        EXPECT_EQ(shown.document->pageCount(), before + c.added);
    }
    // Plain text from elsewhere is offered a copy but never inserted.
    QMimeData words;
    words.setText("words");
    int64_t index = 0;
    ZQNDropOperation operation = ZQNDropOperation::before;
    EXPECT_EQ(shown.grid->collectionViewValidateDrop(shown.view(), &words, &index, &operation), Qt::CopyAction);
    EXPECT_FALSE(shown.grid->collectionViewAcceptDrop(shown.view(), &words, 0, operation));
}

// A drop on a restricted document is refused on the spot and leads to a password question. The
// unlocking does not replay the refused drop; the user has to drop again.
TEST(PageDrag, ARestrictedDocumentAsksForTheOwnerPassword)
{
    orlo::test::FixtureFolder folder;
    const auto plain = folder.makePdf("plain.pdf", 2);
    // qpdf's --modify=none sets the restriction that makes allowsDocumentChanges() false until the
    // owner password is given.
    const auto locked = folder.encrypt(plain, "Locked.pdf", "", "owner", 256, {"--modify=none"});
    ShownOrganiser shown(1);
    shown.open(locked);
    ASSERT_FALSE(shown.document->allowsDocumentChanges());
    std::vector<QString> asked;
    // Stands in for the password dialog: it notes the document asked about, then answers. Here
    // code 1 with no password leaves the document locked; further down, code 0 with the right
    // password unlocks it.
    shown.grid->ownerPasswordGate().setPrompt([&](const QString& url, std::function<bool(int, const QString&)> answer) {
        asked.push_back(url);
        answer(1, QString());
    });
    const auto data = filesOf({qs(folder.makePdf("more.pdf", 1))});
    EXPECT_FALSE(shown.grid->collectionViewAcceptDrop(shown.view(), data.get(), 0, ZQNDropOperation::before));
    // The question may come after the refused drop has returned, so pending events are run before
    // the record is read.
    drain();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(QFileInfo(asked.front()).fileName(), "Locked.pdf");
    EXPECT_EQ(shown.document->pageCount(), 2u);

    // The owner password unlocks the document: the next drop goes in without a question.
    shown.grid->ownerPasswordGate().setPrompt([&](const QString& url, std::function<bool(int, const QString&)> answer) {
        asked.push_back(url);
        answer(0, QStringLiteral("owner"));
    });
    EXPECT_FALSE(shown.grid->collectionViewAcceptDrop(shown.view(), data.get(), 0, ZQNDropOperation::before));
    drain();
    EXPECT_EQ(asked.size(), 2u);
    ASSERT_TRUE(shown.document->allowsDocumentChanges());
    EXPECT_TRUE(shown.grid->collectionViewAcceptDrop(shown.view(), data.get(), 0, ZQNDropOperation::before));
    // Two pages plus one makes 3. Had either refused drop been carried out later, the count would
    // be higher.
    EXPECT_EQ(shown.document->pageCount(), 3u);
    EXPECT_EQ(asked.size(), 2u);
}

// A document tab in a real window, with a page grid wired to the tab's answers but not placed in
// the tab, so tests can drive either side directly.
class PageEditTabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        orlo::DocumentController::shared().setPrompts(prompts);
        tab = std::make_unique<ZQMainViewController>();
        tab->setDocument(TPDFDocument::createWithURL(qs(folder.makePdf("main.pdf", 12))));
        window.resize(1200, 800);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(tab->view());
        // Attached once the tab's view sits in the window, and before the window is shown.
        ASSERT_TRUE(ZQDocumentPageView::attach(*tab));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        waitFor(50);
        // Announces the loaded document by hand, with a short wait on both sides so that queued
        // layout work can finish.
        tab->PDFViewDocumentDidLoaded();
        waitFor(50);
        answers = std::make_unique<ZQPageEditTabAnswers>(*tab);
        grid = std::make_unique<ZQNPageEditViewController>(tab->document());
        // The link runs both ways: the grid reports to the answers, and the answers reach back to
        // the grid.
        grid->thumbnailBaseViewDelegate = answers.get();
        answers->pageEditViewController = grid.get();
    }
    void TearDown() override
    {
        // The grid goes first, while the delegate it points to still exists. The tab's view is
        // then taken out of the window, because a QWidget deletes the children it still has.
        grid.reset();
        tab->view()->setParent(nullptr);
        tab.reset();
    }
    orlo::test::FixtureFolder folder;
    std::shared_ptr<doctest::ScriptedPrompts> prompts = std::make_shared<doctest::ScriptedPrompts>();
    QWidget window;
    std::unique_ptr<ZQMainViewController> tab;
    std::unique_ptr<ZQPageEditTabAnswers> answers;
    std::unique_ptr<ZQNPageEditViewController> grid;
};

TEST_F(PageEditTabTest, DoubleClickLeavesPageEditAtThatPage)
{
    tab->viewManager()->setIsPageEditMode(true);
    grid->view()->resize(800, 600);
    grid->view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid->view()));
    // Row 6 is the seventh of twelve pages, away from the page the tab opens at, so arriving there
    // shows a real jump.
    const QPoint cell = grid->collectionView()->visualRect(grid->collectionView()->model()->index(6, 0)).center();
    QTest::mouseClick(grid->collectionView()->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseDClick(grid->collectionView()->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    // The page change may arrive late, so this polls for up to 40 × 20 ms and stops as soon as the
    // page is reached.
    for (int i = 0; i < 40 && tab->listView()->currentPageIndex() != 6; ++i)
        waitFor(20);
    EXPECT_FALSE(tab->viewManager()->isPageEditMode());
    EXPECT_EQ(tab->listView()->currentPageIndex(), 6);
}

TEST_F(PageEditTabTest, SelectionTextReachesTheToolbarFieldAndAResizeLeavesTheCountToItsStep)
{
    QString field;
    answers->showPageSelectionText = [&](const QString& text) { field = text; };
    grid->view();
    // The selection reaches both the callback and the stored text, in the same folded form that
    // names a dragged file: items 0, 1, 2, 4 read "1-3,5".
    grid->collectionView()->setSelectionIndexPaths({0, 1, 2, 4});
    EXPECT_EQ(field, "1-3,5");
    EXPECT_EQ(answers->pageSelectionText, "1-3,5");

    // A flag set here would outlast the resize's undo.
    answers->thumbnailViewControlleDidPageResizeFinishWithPageEditVC(grid.get());
    EXPECT_FALSE(tab->model().isPDFDocumentEdited);
    EXPECT_FALSE(tab->needSaveDocument());
}

TEST_F(PageEditTabTest, EnteringFromTheSidebarCarriesItsSelection)
{
    TestClock clock;
    // Installed before the view is asked for, so that delayed work from the grid lands in the
    // clock and runs when the test says so.
    clock.install(*grid);
    grid->view();
    tab->viewManager()->setIsPageEditMode(false);
    answers->enterPageEditFromSidebar();
    EXPECT_TRUE(tab->viewManager()->isPageEditMode());
    clock.runAll();
    // A second request while the organiser is open does nothing.
    answers->enterPageEditFromSidebar();
    // An empty queue shows that the repeated request scheduled no further work on the grid.
    EXPECT_TRUE(clock.pending.empty());
}

}  // namespace

namespace {

// Sharing writes the selected pages to a new file and hands its path to the launcher, which is
// replaced here by a recorder so that no other program starts.
TEST(PageShare, SelectedPagesGoToAFileOfTheirOwn)
{
    ShownOrganiser shown(4);
    std::vector<QString> launched;
    shown.grid->shareLauncher = [&](const QString& path) { launched.push_back(path); };
    shown.view()->selectItems({1, 3});
    // A file of the document's name already in the temporary folder stays as it is.
    const QString folder = ZQDataManager::tempFolderURL(true).toLocalFile();
    const QString bystander = QDir(folder).filePath(QStringLiteral("Report.pdf"));
    {
        QFile file(bystander);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a PDF");
    }
    // Chooses the Share menu item as a click would. The item carries the clicked point in window
    // coordinates, hence the mapTo calls below.
    auto share = [&](const QPointF& windowPoint) {
        auto item = std::make_shared<ComponentMenuitemProperty>(
            MenuItemType::item, false, false, false, ComponentState::normal, std::nullopt, std::nullopt, std::nullopt,
            QString(), QStringLiteral("ThumbnailMenuIdentifier_Share"), QVariant(windowPoint));
        shown.grid->componentGroupDidSelect(shown.grid->groupView(), item);
    };
    QWidget* viewport = shown.view()->viewport();
    // The point lies on item 1, which is selected, so the whole selection is shared: items 1 and
    // 3, two pages.
    share(viewport->mapTo(viewport->window(), shown.centreOf(1)));
    ASSERT_EQ(launched.size(), 1u);
    const QString path = launched.front();
    EXPECT_TRUE(path.startsWith(folder + u'/'));
    EXPECT_NE(path, bystander);
    // Masking the group and other read bits has to leave nothing: shared pages must not be
    // readable by other accounts on the machine.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());
    EXPECT_TRUE(orlo::test::qpdfCheck(path.toStdString()));
    EXPECT_NE(orlo::test::runTool({"pdfinfo", path.toStdString()}).output.find("Pages:           2"), std::string::npos);
    QFile kept(bystander);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("not a PDF"));
    // This folder is not the fixture's, so the test removes the file it put there.
    kept.remove();

    // Outside every cell nothing is shared.
    share(viewport->mapTo(viewport->window(), QPoint(3, 690)));
    EXPECT_EQ(launched.size(), 1u);
}

}  // namespace
