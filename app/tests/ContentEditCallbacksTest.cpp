// The tab's answers to the page view's content-editing reports, over a real page view: new text
// and picture areas, the floating toolbar following the selection and drags, the edited flag,
// and leaving the mode or saving without losing an edit.
#include "ContentEditTestSupport.h"

#include "toolbar/ZQRightSideController.h"

#include "contentedit/ZQAnalyticsManager.h"
#include "contentedit/ZQContentEditCallbacks.h"
#include "contentedit/ZQEditPDFTextManager.h"
#include "contentedit/ZQEditTextDefaults.h"
#include "contentedit/ZQImageOptimization.h"
#include "document/TPDFTemporaryFolder.h"
#include "contentedit/ZQNContentEditPopToolbarWindow.h"
#include "menus/ComponentGroup.h"
#include "pdfview/ZQNThumbnail.h"
#include "platform/SettingsStore.h"
#include "tools/extensions/ZQViewExtensions.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStackedWidget>
#include <QImageReader>

using namespace contentedittest;

namespace {

class ContentEditCallbacksTest : public ContentEditFixture {
public:
    void SetUp() override
    {
        ContentEditFixture::SetUp();
        ZQContentEditHost host;
        host.recordIsPDFDocumentEdited = [this] { ++edited; };
        host.updateUndoRedoState = [this] { ++undoUpdates; };
        host.isRightSideShown = [this] { return rightShown; };
        host.setRightSideShown = [this](bool shown) { rightShown = shown; };
        host.reloadEditPanel = [this] { ++panelReloads; };
        host.editingReloaded = [this] { reloaded = true; };
        callbacks = std::make_shared<ZQContentEditCallbacks>(&view, host);
        view.setupEditingConfig();
        for (const QString& key : {ZQEditTextDefaults::kFontSizeKey, ZQEditTextDefaults::kBoldKey,
                                   QStringLiteral("settingsShowQuickActionBarKey")})
            orlo::SettingsStore::standard().remove(key);
    }
    void TearDown() override
    {
        callbacks.reset();
        ZQNContentEditPopToolbarWindow::releaseShared();
        ContentEditFixture::TearDown();
    }
    // Selects the areas as a click does and tells the tab.
    void choose(const TPDFEditAreaList& areas)
    {
        select(areas);
        callbacks->PDFViewEditingAreaDidChanged(&view);
    }
    bool toolbarShown() const { return ZQNContentEditPopToolbarWindow::isShownOn(view.window()); }
    std::shared_ptr<TPDFEditArea> newestText()
    {
        const TPDFEditAreaList& areas = view.editingAreas();
        return areas.empty() ? nullptr : areas.back();
    }

    std::shared_ptr<ZQContentEditCallbacks> callbacks;
    int edited = 0, undoUpdates = 0, panelReloads = 0;
    bool rightShown = false, reloaded = false;
};

TEST(ContentEditNewAreas, TextFrameForClicksAndTurnedPages)
{
    struct Case {
        QRectF rect;
        int64_t rotation;
        QRectF frame;
    };
    const std::vector<Case> cases{
        {QRectF(100, 200, 0, 0), 0, QRectF(100, 188, 20, 12)},
        {QRectF(100, 200, 0, 0), 90, QRectF(100, 188, 20, 12)},
        {QRectF(100, 200, 50, 30), 0, QRectF(100, 200, 50, 30)},
        {QRectF(100, 200, 50, 30), 90, QRectF(100, 212, 30, 12)},
        {QRectF(100, 200, 50, 30), 270, QRectF(138, 200, 30, 12)},
        {QRectF(100, 200, 50, 30), 180, QRectF(100, 212, 50, 12)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZQContentEditCallbacks::newTextAreaFrame(c.rect, c.rotation), c.frame) << c.rotation;
}

TEST(ContentEditNewAreas, PictureTargetAndPlace)
{
    EXPECT_EQ(ZQContentEditCallbacks::newImageAreaTarget(QRectF(100, 200, 5, 40)), QRectF(100, 190, 10, 10));
    EXPECT_EQ(ZQContentEditCallbacks::newImageAreaTarget(QRectF(100, 200, 50, 40)), QRectF(100, 200, 50, 40));
    const QSizeF page(400, 360);
    struct Case {
        const char* name;
        QSizeF image;
        QRectF target;
        QRectF placed;
    };
    const std::vector<Case> cases{
        {"fits: shrunk into the target", QSizeF(200, 100), QRectF(100, 100, 100, 100), QRectF(100, 125, 100, 50)},
        {"small: grown to 72 points", QSizeF(20, 10), QRectF(100, 100, 200, 200), QRectF(164, 182, 72, 36)},
        {"large: kept at its size", QSizeF(80, 40), QRectF(100, 100, 200, 200), QRectF(160, 180, 80, 40)},
        {"over the page's edge: moved inside", QSizeF(80, 40), QRectF(350, 300, 100, 100), QRectF(315, 315, 80, 40)},
        {"off the left: 5 in", QSizeF(80, 40), QRectF(-100, 100, 100, 100), QRectF(5, 130, 80, 40)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZQContentEditCallbacks::placedImageRect(c.image, c.target, page), c.placed) << c.name;
}

TEST(ContentEditNewAreas, LargePicturesShrinkIntoTheBox)
{
    const QSize box(1920, 1920);
    struct Case {
        QSize image;
        QSize copy;
    };
    for (const Case& c : std::vector<Case>{{QSize(6000, 4000), QSize(1920, 1280)},
                                           {QSize(4000, 3000), QSize(1920, 1440)},
                                           {QSize(1000, 3000), QSize(640, 1920)},
                                           {QSize(800, 600), QSize(800, 600)}}) {
        QImage image(c.image, QImage::Format_ARGB32);
        image.fill(QColor(0, 128, 255, 0));
        const std::optional<QByteArray> data = ZQImageOptimization::compressedImageData(image, box, 5242880);
        ASSERT_TRUE(data) << c.image.width();
        EXPECT_LE(data->size(), 5242880);
        QImage read;
        ASSERT_TRUE(read.loadFromData(*data, "JPEG"));
        EXPECT_EQ(read.size(), c.copy);
        // Clear pixels come out white, as they show on a page.
        EXPECT_GT(qGray(read.pixel(0, 0)), 240);
    }
    // A limit no full-size copy meets: made smaller until it fits.
    QImage noise(1200, 900, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) % 256));
    const std::optional<QByteArray> small = ZQImageOptimization::compressedImageData(noise, box, 20000);
    ASSERT_TRUE(small);
    EXPECT_LE(small->size(), 20000);
    // A limit no JPEG can meet: the rounds still end, with the smallest copy made.
    const std::optional<QByteArray> smallest = ZQImageOptimization::compressedImageData(noise, box, 1);
    ASSERT_TRUE(smallest);
    QImage read;
    ASSERT_TRUE(read.loadFromData(*smallest, "JPEG"));
    EXPECT_LE(std::min(read.width(), read.height()), 16);
    EXPECT_FALSE(ZQImageOptimization::compressedImageData(QImage(), box, 20000));
}

TEST(ContentEditNewAreas, EachReductionHasAFileOfItsOwn)
{
    orlo::test::FixtureFolder folder;
    QImage large(3000, 2000, QImage::Format_RGB32);
    large.fill(Qt::darkGreen);
    const QString chosen = QString::fromStdString(folder.file("large.png").string());
    ASSERT_TRUE(large.save(chosen));
    const QSize box(1920, 1920);
    const QString first = ZQImageOptimization::optimizedImagePath(chosen, box, 5242880);
    const QString second = ZQImageOptimization::optimizedImagePath(chosen, box, 5242880);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    for (const QString& path : {first, second}) {
        EXPECT_EQ(QImageReader(path).size(), QSize(1920, 1280));
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(TPDFTemporaryFolder::path()).absoluteFilePath());
        EXPECT_TRUE(QFile::remove(path));
    }
    EXPECT_TRUE(ZQImageOptimization::optimizedImagePath(chosen + QStringLiteral(".missing"), box, 5242880).isEmpty());
}

TEST_F(ContentEditCallbacksTest, ClickCreatesTextWithTheDefaults)
{
    ZQEditTextDefaults::write(ZQEditTextDefaults::kFontSizeKey, 20);
    ZQEditTextDefaults::write(ZQEditTextDefaults::kBoldKey, true);
    const size_t before = count(&TPDFEditAreaRecord::text);
    callbacks->PDFViewEditingAddTextArea(&view, page(), QRectF(100, 100, 0, 0));
    drain();
    EXPECT_EQ(count(&TPDFEditAreaRecord::text), before + 1);
    const std::shared_ptr<TPDFEditArea> created = newestText();
    ASSERT_TRUE(created && created->IsTextArea());
    // Its top edge at the click (page space grows upwards).
    EXPECT_NEAR(created->bounds().bottom(), 100, 6);
    EXPECT_NEAR(created->bounds().left(), 100, 1);
    EXPECT_EQ(view.fontSizes({created}).value_or(std::vector<double>{0}).front(), 20);
    EXPECT_TRUE(view.isBoldCurrentSelectionByRangeEditArea(created));

    // A click while a paragraph with text is edited only ends that edit; the next makes an area.
    select({paragraph(0)});
    callbacks->PDFViewEditingAddTextArea(&view, page(), QRectF(200, 300, 0, 0));
    EXPECT_TRUE(view.editingAreas().empty());
    callbacks->PDFViewEditingAddTextArea(&view, page(), QRectF(200, 300, 0, 0));
    drain();
    // The first new area went as its edit ended empty.
    EXPECT_EQ(count(&TPDFEditAreaRecord::text), before + 1);
    EXPECT_NEAR(newestText()->bounds().left(), 200, 1);
    // A click while the newest area is still empty replaces it.
    callbacks->PDFViewEditingAddTextArea(&view, page(), QRectF(250, 60, 0, 0));
    drain();
    EXPECT_EQ(count(&TPDFEditAreaRecord::text), before + 1);
    EXPECT_NEAR(newestText()->bounds().left(), 250, 1);
}

TEST_F(ContentEditCallbacksTest, DrawnRectangleAsksForAPicture)
{
    const QString picture = QString::fromStdString(folder.file("halves.png").string());
    prompts->filePanels.push_back(picture);
    const size_t before = count(&TPDFEditAreaRecord::image);
    view.goToPage(page());
    callbacks->PDFViewEditingAddImageArea(&view, page(), QRectF(100, 300, 5, 40));
    drain();
    ASSERT_EQ(prompts->fileRequests.size(), 1);
    EXPECT_EQ(prompts->fileRequests[0].allowedExtensions, (QStringList{"png", "jpg"}));
    EXPECT_EQ(count(&TPDFEditAreaRecord::image), before + 1);

    // With areas selected the drag only lets them go.
    choose({paragraph(0)});
    callbacks->PDFViewEditingAddImageArea(&view, page(), QRectF(100, 300, 50, 40));
    EXPECT_TRUE(view.editingAreas().empty());
    EXPECT_EQ(prompts->fileRequests.size(), 1);
}

TEST_F(ContentEditCallbacksTest, EditsMarkTheTabEdited)
{
    choose({picture(0)});
    view.setEditAreaBoundUpdating(true);
    callbacks->PDFViewEditingOperationDidChanged(&view);
    EXPECT_EQ(edited, 1);
    EXPECT_EQ(undoUpdates, 1);
    EXPECT_FALSE(view.editAreaBoundUpdating());
    EXPECT_GE(panelReloads, 1);

    // The picture event once in a run, however many drags.
    ZQAnalyticsManager::manager().isEdit_EditImage = false;
    ZQEventManager::shared().clearEvents();
    for (int i = 0; i < 2; ++i)
        callbacks->PDFViewMobileEditingEnd(QPointF(), &view, {picture(0), picture(1)});
    EXPECT_EQ(ZQEventManager::shared().events(), (QList<ZQEventManager::Event>{{"Subtbr", "Edit", "Edit_EditImage", 2}}));
}

TEST_F(ContentEditCallbacksTest, ToolbarFollowsTheSelection)
{
    choose({paragraph(0)});
    EXPECT_TRUE(toolbarShown());
    EXPECT_TRUE(rightShown);
    EXPECT_EQ(ZQNContentEditPopToolbarWindow::shared()->editContentPopMode.popType, EditContentPopType::text);

    // Hidden while dragged, back at the release.
    callbacks->PDFViewMobileEditingBegan(QPointF(), &view, view.editingAreas());
    EXPECT_FALSE(toolbarShown());
    callbacks->PDFViewMobileEditingMove(QPointF(), &view, view.editingAreas());
    EXPECT_FALSE(toolbarShown());
    callbacks->PDFViewMobileEditingEnd(QPointF(), &view, view.editingAreas());
    EXPECT_TRUE(toolbarShown());

    // A path or nothing: no toolbar, and nothing selected closes the panel.
    choose({rectangle()});
    EXPECT_FALSE(toolbarShown());
    choose({});
    EXPECT_FALSE(toolbarShown());
    EXPECT_FALSE(rightShown);

    // The quick-bar setting off: shown only when a text change asks for it.
    orlo::SettingsStore::standard().setValue(QStringLiteral("settingsShowQuickActionBarKey"), false);
    choose({paragraph(1)});
    EXPECT_FALSE(toolbarShown());
    callbacks->isShowQuickBar = true;
    callbacks->reloadPopUIWindow();
    EXPECT_TRUE(toolbarShown());
    EXPECT_FALSE(callbacks->isShowQuickBar);
    callbacks->PDFViewPDFSelectionAttributeDidChanged(&view);
    EXPECT_TRUE(toolbarShown());

    // Scrolled out of the view: hidden at the next refresh.
    view.resize(800, 40);
    view.scrollToRect(QRectF(0, 0, 10, 10), page(), false);
    drain();
    callbacks->PDFViewCurrentPageDidChanged(&view);
    EXPECT_FALSE(toolbarShown());
}

// The floating toolbar is one for the whole app: a closed tab takes its own with it, and the
// closing of another tab leaves it.
TEST_F(ContentEditCallbacksTest, TheToolbarLeavesWithItsTab)
{
    choose({paragraph(0)});
    ASSERT_TRUE(toolbarShown());
    auto otherTab = std::make_shared<ZQContentEditCallbacks>(nullptr, ZQContentEditHost{});
    otherTab.reset();
    EXPECT_TRUE(toolbarShown());
    callbacks.reset();
    EXPECT_FALSE(toolbarShown());
}

// Tabs share one window: the toolbar goes when its tab is hidden behind another and comes back,
// over the same selection, when the tab is shown again; a tab hidden without one brings none.
TEST_F(ContentEditCallbacksTest, TheToolbarHidesWithItsTabAndComesBackWithIt)
{
    QWidget window;
    window.resize(900, 900);
    auto* tabs = new QStackedWidget(&window);
    tabs->resize(900, 900);
    auto* tabA = new QWidget;
    auto* tabB = new QWidget;
    tabs->addWidget(tabA);
    tabs->addWidget(tabB);
    view.setParent(tabA);
    view.show();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    drain();
    choose({paragraph(0)});
    ASSERT_TRUE(toolbarShown());
    const auto* toolbar = ZQNContentEditPopToolbarWindow::shared();
    const QPoint placed = toolbar->pos();

    tabs->setCurrentWidget(tabB);
    EXPECT_FALSE(toolbarShown());
    tabs->setCurrentWidget(tabA);
    drain();
    EXPECT_TRUE(toolbarShown());
    EXPECT_EQ(toolbar->pos(), placed);
    EXPECT_EQ(ZQNContentEditPopToolbarWindow::shared()->editContentPopMode.popType, EditContentPopType::text);

    choose({});
    ASSERT_FALSE(toolbarShown());
    tabs->setCurrentWidget(tabB);
    tabs->setCurrentWidget(tabA);
    drain();
    EXPECT_FALSE(toolbarShown());
    view.setParent(nullptr);
}

// A click into a paragraph shows the toolbar and fills the panel; their selects are set up
// again each time, and the keys typed next still go to the paragraph, as the window delivers
// them: to the focus widget.
TEST_F(ContentEditCallbacksTest, KeysReachTheParagraphWhileTheToolbarShows)
{
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    const QRectF frame = paragraph(0)->bounds();
    // Two single clicks, as the user makes them: the first selects the paragraph, the second
    // puts the caret after "Hello". The window hands each to the widget under the pointer.
    const auto click = [&](const QPointF& onPage) {
        clickOnPage(view, page(), onPage);
        // What the view reports to the tab after a click.
        callbacks->PDFViewEditingAreaDidChanged(&view);
        callbacks->PDFViewEditingSelectCharDidChanged(&view);
        drain();
    };
    const QPointF afterHello(frame.left() + frame.width() * 5 / 11, frame.center().y());
    click(afterHello);
    click(afterHello);
    ASSERT_TRUE(toolbarShown());
    ASSERT_TRUE(QApplication::focusWidget()) << "the clicks left no widget with the keyboard focus";
    EXPECT_TRUE(view.isAncestorOf(QApplication::focusWidget()));

    const auto press = [&](int key, const QString& typed) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused) << "no widget takes the key " << typed.toStdString();
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, typed);
        QApplication::sendEvent(focused, &event);
        // Every typed character changes the selection: the tab reloads its toolbar and panel.
        callbacks->PDFViewEditingSelectCharDidChanged(&view);
        callbacks->PDFViewPDFSelectionAttributeDidChanged(&view);
        drain();
    };
    press(Qt::Key_X, QStringLiteral("x"));
    press(Qt::Key_Y, QStringLiteral("y"));
    press(Qt::Key_Backspace, QString());
    press(Qt::Key_7, QStringLiteral("7"));
    const auto edited = std::dynamic_pointer_cast<TPDFEditTextArea>(paragraph(0));
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->editTextAreaString(), QStringLiteral("Hellox7 world"));
}

TEST_F(ContentEditCallbacksTest, LeavingTheModeAndSavingKeepEveryEdit)
{
    const QRectF before = picture(0)->bounds();
    view.moveEditArea(picture(0), QPointF(50, 0));
    select({paragraph(0)});
    view.setSelectionBold(true);
    drain();
    callbacks->endContentEditing();
    EXPECT_FALSE(view.isEditing());
    for (int i = 0; i < 100 && !reloaded; ++i)
        QTest::qWait(20);
    EXPECT_TRUE(reloaded);
    const std::string saved = folder.file("saved.pdf").string();
    ASSERT_TRUE(document->writeToURL(QString::fromStdString(saved)));

    file = saved;
    document = TPDFDocument::createWithURL(qs(file));
    ASSERT_TRUE(document);
    view.setDocument(document);
    drain();
    view.beginEditingLoadType(7);
    drain();
    const auto moved = pictureAt(before.center() + QPointF(50, 0));
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->bounds().left(), before.left() + 50, 0.6);
    EXPECT_TRUE(view.isBoldCurrentSelectionByRangeEditArea(paragraph(0)));
}

TEST_F(ContentEditCallbacksTest, LeavingTheModeCoversTheViewAndDropsTheThumbnails)
{
    ZQNThumbnail thumbnail(document, 0);
    bool drawn = false;
    thumbnail.generateImage(false, [&](const QImage& image, const std::shared_ptr<TPDFPage>&) { drawn = drawn || !image.isNull(); });
    for (int i = 0; i < 200 && !(drawn && QFileInfo::exists(thumbnail.imagePath())); ++i)
        QTest::qWait(10);
    ZQNThumbnailManager::waitForIdle();
    ASSERT_TRUE(QFileInfo::exists(thumbnail.imagePath()));

    callbacks->endContentEditing();
    ASSERT_TRUE(ZQViewExtensions::loadingMask(&view));
    // Black at half opacity.
    EXPECT_TRUE(ZQViewExtensions::loadingMask(&view)->styleSheet().contains("#80000000"));
    for (int i = 0; i < 100 && !reloaded; ++i)
        QTest::qWait(20);
    ASSERT_TRUE(reloaded);
    EXPECT_FALSE(ZQViewExtensions::loadingMask(&view));
    EXPECT_FALSE(QFileInfo::exists(thumbnail.imagePath()));
    EXPECT_TRUE(thumbnail.decodedImage().isNull());
}

TEST_F(ContentEditCallbacksTest, AddingEndedResetsTheSubTool)
{
    int64_t subTool = 0;
    int resets = 0;
    callbacks->host.subToolMode = [&] { return subTool; };
    callbacks->host.resetSubToolMode = [&] { ++resets; subTool = 0; };
    struct Case {
        int64_t adding, subTool;
        bool reset;
    };
    // Still adding text or a picture, or no sub-tool chosen: nothing to reset.
    for (const Case& c : std::vector<Case>{{1, 16, false}, {2, 17, false}, {0, 0, false}, {0, 16, true}, {4, 17, true}}) {
        resets = 0;
        subTool = c.subTool;
        view.setShouAddEditAreaType(c.adding);
        callbacks->PDFListViewAddEditAreaTypeChanged(&view);
        EXPECT_EQ(resets, c.reset ? 1 : 0) << c.adding << " " << c.subTool;
    }
}

TEST_F(ContentEditCallbacksTest, ChangedSelectionClosesTheRightClickMenu)
{
    QWidget* anchor = &view;
    auto* menu = new ComponentGroup;
    menu->setGeometry(0, 0, 140, 40);
    menu->updateGroupInfo({}, false);
    menu->showWithPoint(QPointF(10, 10), anchor, ComponentGroupPositionType::below);
    ASSERT_TRUE(menu->isShown());
    callbacks->groupListMenuGroup = menu;
    choose({paragraph(0)});
    EXPECT_FALSE(menu->isShown());
    delete menu;
    // A menu that went already is no matter.
    choose({picture(0)});
}

TEST_F(ContentEditCallbacksTest, LargePictureGoesInAsASmallerCopy)
{
    // A size of its own, so that reduced copies of other tests in the shared folder are not
    // taken for this one's.
    QImage large(3000, 2500, QImage::Format_RGB32);
    large.fill(Qt::darkGreen);
    const QString chosen = qs(folder.file("large.png"));
    ASSERT_TRUE(large.save(chosen));
    const QDir temporary(TPDFTemporaryFolder::path());
    const auto reducedCopies = [&] {
        QStringList copies;
        for (const QString& name : temporary.entryList({QStringLiteral("*.jpg")}, QDir::Files))
            if (QImageReader(temporary.filePath(name)).size() == QSize(1920, 1600))
                copies << name;
        return copies;
    };
    const QStringList before = reducedCopies();
    view.goToPage(page());
    for (const QRectF& area : {QRectF(100, 200, 200, 100), QRectF(100, 50, 200, 100)}) {
        const size_t placedBefore = count(&TPDFEditAreaRecord::image);
        // The picture placed last is selected; a click elsewhere would only deselect it.
        view.updateEditingAreas({});
        prompts->filePanels.push_back(chosen);
        callbacks->PDFViewEditingAddImageArea(&view, page(), area);
        drain();
        EXPECT_EQ(count(&TPDFEditAreaRecord::image), placedBefore + 1);
    }
    // The chosen file stays as it was; the reduced copies are gone once placed.
    EXPECT_EQ(QImageReader(chosen).size(), QSize(3000, 2500));
    EXPECT_EQ(reducedCopies(), before);
    // Each placed picture keeps the chosen picture's shape, fitted into its rectangle.
    for (const auto& [point, bounds] : {std::pair{QPointF(200, 250), QRectF(140, 200, 120, 100)},
                                        std::pair{QPointF(200, 100), QRectF(140, 50, 120, 100)}}) {
        const auto placed = pictureAt(point);
        ASSERT_TRUE(placed);
        EXPECT_TRUE(near(placed->bounds(), bounds, 1));
    }
}

TEST_F(ContentEditCallbacksTest, CommitBeforeSavingKeepsTheModeAndTheEdits)
{
    const QRectF before = picture(0)->bounds();
    view.moveEditArea(picture(0), QPointF(50, 0));
    drain();
    callbacks->commitContentEditing();
    EXPECT_TRUE(view.isEditing());
    const std::string saved = folder.file("committed.pdf").string();
    ASSERT_TRUE(document->writeToURL(QString::fromStdString(saved)));
    TPDFListView other;
    other.resize(800, 800);
    other.show();
    other.setDocument(TPDFDocument::createWithURL(QString::fromStdString(saved)));
    drain();
    other.beginEditingLoadType(7);
    drain();
    bool moved = false;
    for (const TPDFEditAreaRecord& record : editAreaRecords(other.document()->pageAtIndex(0)))
        moved = moved || (record.image && std::abs(record.clip.left() - (before.left() + 50)) < 0.6 &&
                          std::abs(record.clip.bottom() - before.bottom()) < 0.6);
    EXPECT_TRUE(moved);
}

}  // namespace

namespace {

// The tab itself: the Edit mode enters content editing, an edit marks the tab, and saving and
// leaving the mode keep it.
class ContentEditTabTest : public savingtest::SavingTest {
public:
    static std::optional<QRectF> firstPicture(const std::shared_ptr<TPDFPage>& page)
    {
        for (const TPDFEditAreaRecord& record : editAreaRecords(page))
            if (record.image)
                return record.clip;
        return std::nullopt;
    }
};

TEST_F(ContentEditTabTest, AddSubToolsDrawAreasUntilAddingEnds)
{
    orlo::test::FixtureFolder folder;
    const std::shared_ptr<ZQMainViewController> tab = openShown(qs(contentFixture(folder, "add.pdf")));
    ASSERT_TRUE(tab);
    TPDFListView* view = tab->listView();
    ASSERT_TRUE(view);
    struct Case {
        ZQPDFSubToolMode subTool;
        int64_t adding;
    };
    for (const Case& c : std::vector<Case>{{ZQPDFSubToolMode::editText, 1}, {ZQPDFSubToolMode::editImage, 2},
                                           {ZQPDFSubToolMode::none, 0}}) {
        tab->viewManager()->setToolMode(ZQPDFToolsMode::edit);
        tab->viewManager()->setSubToolMode(c.subTool);
        tab->toolbarToolModeChanged();
        savingtest::waitFor(20);
        ASSERT_TRUE(view->isEditing());
        EXPECT_EQ(view->shouAddEditAreaType(), c.adding) << int(c.subTool);
    }
    // Adding ended: the sub-tool goes.
    tab->viewManager()->setSubToolMode(ZQPDFSubToolMode::editText);
    tab->toolbarToolModeChanged();
    view->setShouAddEditAreaType(0);
    tab->contentEditing()->PDFListViewAddEditAreaTypeChanged(view);
    EXPECT_EQ(tab->viewManager()->subToolMode(), ZQPDFSubToolMode::none);
    EXPECT_EQ(tab->viewManager()->toolMode(), ZQPDFToolsMode::edit);
}

TEST_F(ContentEditTabTest, SavingAndLeavingTheModeKeepTheEdit)
{
    orlo::test::FixtureFolder folder;
    const auto file = contentFixture(folder, "tab.pdf");
    const std::shared_ptr<ZQMainViewController> tab = openShown(qs(file));
    ASSERT_TRUE(tab);
    TPDFListView* view = tab->listView();
    ASSERT_TRUE(view);
    tab->viewManager()->setToolMode(ZQPDFToolsMode::edit);
    tab->toolbarToolModeChanged();
    savingtest::waitFor(50);
    ASSERT_TRUE(view->isEditing());
    ASSERT_TRUE(tab->contentEditing());

    const std::shared_ptr<TPDFPage> page = tab->document()->pageAtIndex(0);
    const std::optional<QRectF> before = firstPicture(page);
    ASSERT_TRUE(before);
    TPDFEditAreaList areas;
    for (const TPDFEditAreaRecord& record : editAreaRecords(page))
        if (record.image && record.clip == *before)
            areas.push_back(wrapEditAreaRecord(page, record, record.clip));
    view->updateEditingAreas(areas);
    // The right panel follows the selected areas: a picture gets the picture panel.
    tab->contentEditing()->PDFViewEditingAreaDidChanged(view);
    ZQRightSideController* right = tab->rightSideController();
    ASSERT_TRUE(right && right->contentViewController());
    EXPECT_EQ(right->contentViewController()->kind(), ZQRightPanelKind::editImage);
    view->moveEditArea(areas.front(), QPointF(50, 0));
    tab->contentEditing()->PDFViewEditingOperationDidChanged(view);
    EXPECT_TRUE(tab->needSaveDocument());

    // Saved while still editing.
    tab->myDocument()->saveDocument();
    EXPECT_TRUE(waitUntil([&] { return !tab->myDocument()->isDocumentEdited(); }));
    EXPECT_TRUE(pictureAtLeft(qs(file), before->left() + 50));
    EXPECT_TRUE(view->isEditing());

    // Leaving the mode keeps the edit in the document.
    tab->viewManager()->setToolMode(ZQPDFToolsMode::none);
    tab->toolbarToolModeChanged();
    savingtest::waitFor(50);
    EXPECT_FALSE(view->isEditing());
    const QString copy = qs(folder.file("copy.pdf"));
    ASSERT_TRUE(tab->document()->writeToURL(copy));
    EXPECT_TRUE(pictureAtLeft(copy, before->left() + 50));
}

TEST_F(ContentEditTabTest, FontMenuCommandsApplyToTheSelectedText)
{
    orlo::test::FixtureFolder folder;
    const std::shared_ptr<ZQMainViewController> tab = openShown(qs(contentFixture(folder, "font.pdf")));
    ASSERT_TRUE(tab);
    TPDFListView* view = tab->listView();
    ASSERT_TRUE(view);
    EXPECT_FALSE(tab->canApplyMenuFontToEditText()) << "outside content editing";
    tab->viewManager()->setToolMode(ZQPDFToolsMode::edit);
    tab->toolbarToolModeChanged();
    ASSERT_TRUE(waitUntil([&] { return view->isEditing(); }));
    EXPECT_FALSE(tab->canApplyMenuFontToEditText()) << "no text selected";
    EXPECT_FALSE(tab->canApplyMenuFontAlignment());

    const std::shared_ptr<TPDFPage> page = tab->document()->pageAtIndex(0);
    TPDFEditAreaList areas;
    for (const TPDFEditAreaRecord& record : editAreaRecords(page))
        if (record.text && areas.empty())
            areas.push_back(wrapEditAreaRecord(page, record, record.frame));
    ASSERT_EQ(areas.size(), 1u);
    view->updateEditingAreas(areas);
    ASSERT_TRUE(tab->canApplyMenuFontToEditText());
    EXPECT_TRUE(tab->canApplyMenuFontAlignment());
    const std::shared_ptr<TPDFEditArea>& area = areas.front();

    const bool bold = view->isBoldCurrentSelectionByRangeEditArea(area);
    tab->menuItemAction_FontAction(0);
    EXPECT_NE(view->isBoldCurrentSelectionByRangeEditArea(area), bold);
    // The menu's centre is the text's 2, its right 1.
    for (const auto& [tag, alignment] : {std::pair{1, 2}, {2, 1}, {0, 0}}) {
        tab->menuItemAction_FontAlign(tag);
        EXPECT_EQ(view->currentSelectionAlignmentByRangeEditArea(area), alignment) << tag;
    }
    // A preset gives its size; a tag past the six presets changes nothing.
    const double h1 = ZQEditPDFTextManager::manager().fontObject(ZQEditPDFTextFontType::h1Headline)->fontSize;
    tab->menuItemAction_CustomFont(0);
    EXPECT_NEAR(view->editingSelectionFontSizeByRangeEditArea(area), h1, 0.01);
    tab->menuItemAction_CustomFont(6);
    EXPECT_NEAR(view->editingSelectionFontSizeByRangeEditArea(area), h1, 0.01);

    // The image tool's selection does not take the text commands.
    tab->viewManager()->setSubToolMode(ZQPDFSubToolMode::editImage);
    EXPECT_FALSE(tab->canApplyMenuFontToEditText());
}

}  // namespace
