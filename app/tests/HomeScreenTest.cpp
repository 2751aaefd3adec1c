/*
 * Tests the home screen and its parts, from the quick tools and their chooser to dropping,
 * printing, merging, saving, the default-viewer card, the carousel and the promotion cards. The
 * fixture swaps program-wide hooks for recorders before each test, so a click can be followed
 * through the home screen to what the browser, the file panel, the alerts or the URL opener were
 * asked. Those hooks point into the fixture and must be cleared afterwards. Settings and managers
 * are shared between tests, so changes to them have to be reset or restored. Steps that may finish
 * later are awaited with waitFor.
 */
#include "compare/ZQCompareWindowController.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentTag.h"
#include "cards/ComponentCSelector.h"
#include "cards/ComponentCSelectorProperty.h"
#include "navigation/ComponentNavBarItem.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainDocument.h"
#include "document/ZQMenuTargets.h"
#include "home/HomeOrloGuide.h"
#include "home/ZQHomeBrowserActions.h"
#include "home/ZQHomeDragView.h"
#include "home/ZQHomeFileTypeView.h"
#include "home/ZQHomeOpenView.h"
#include "home/ZQHomeQuickToolsView.h"
#include "home/ZQHomeRecommondView.h"
#include "home/ZQNHomeQuickToolManager.h"
#include "esign/SignTaskListController.h"
#include "home/ZQNHomeViewController.h"
#include "home/ZQNQuickToolWindowController.h"
#include "pages/ZQExtractWindowController.h"
#include "promotions/ZQAdsInfoManager.h"
#include "promotions/ZQAdvertisementImage.h"
#include "promotions/ZQAdvertisementManager.h"
#include "print/ZQPrintAccessoryController.h"
#include "print/ZQPrintWindowController.h"
#include "pages/ZQMergeWindowController.h"
#include "pages/ZQPDFInsertWindowController.h"
#include "platform/DocumentController.h"
#include "platform/SettingsStore.h"
#include "account/ZQMemberInfo.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQDataManager.h"
#include "tabs/HBBrowserWindowControllerProtocol.h"
#include "tools/ZQTools.h"
#include "widgets/ZQPasswordInputWindow.h"
#include "widgets/ZQSecureTextFiled.h"

#include "HomeTestSupport.h"
#include "support/FixtureFolder.h"
#include "support/QuietPrompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

namespace homescreentest {

using hometest::qpath;
using hometest::waitFor;
using orlo::test::FixtureFolder;
using orlo::test::runTool;

// The program-wide settings, the same ones the code under test reads. A test that needs a file of
// its own builds a separate SettingsStore on a path in the fixture folder.
orlo::SettingsStore& store()
{
    return orlo::SettingsStore::standard();
}

// The browser window the home screen lies in, recording what it is asked.
class RecordingBrowser : public HBBrowserWindowControllerProtocol, public ZQHomeBrowserActions {
public:
    QStringList calls;
    // One request for the batch window. The files are kept by name without their folder, so
    // expectations need not know where the fixture folder lies.
    struct Batch {
        int type = 0;
        int subType = 0;
        QStringList files;
    };
    QList<Batch> batches;

    // No real window stands behind the recorder: the window is null, showing and closing do
    // nothing, and no further browser windows are made.
    QWidget* window() const override { return nullptr; }
    void showWindow() override {}
    void close() override {}
    const std::shared_ptr<HBBrowser>& browser() const override { return m_browser; }
    std::shared_ptr<HBBrowserWindowControllerProtocol> makeForBrowser(const std::shared_ptr<HBBrowser>&) const override
    {
        return nullptr;
    }
    void openFileWithFilePath(const QString& path) override { calls << QStringLiteral("open ") + QFileInfo(path).fileName(); }
    void newFromFile() override { calls << QStringLiteral("newFromFile"); }
    void newBlankPage() override { calls << QStringLiteral("newBlankPage"); }
    void newFromWebPage() override { calls << QStringLiteral("newFromWebPage"); }
    void newFromClipboard() override { calls << QStringLiteral("newFromClipboard"); }
    void importFromScanner() override { calls << QStringLiteral("importFromScanner"); }
    void showBatchWindow(int type, int subType, const QStringList& files) override
    {
        QStringList names;
        for (const QString& file : files)
            names << QFileInfo(file).fileName();
        batches.append({type, subType, names});
    }

private:
    // Stays empty. It exists because browser() returns a reference and so needs an object that
    // lives as long as the recorder.
    std::shared_ptr<HBBrowser> m_browser;
};

// Alerts asked, each answered with its first button.
class RecordingAlerts : public orlo::test::QuietPrompts {
public:
    QStringList messages;
    // Answers within the call, so no dialog waits for a user and the messages can be read as soon
    // as the alert has been asked for.
    void runAlert(const orlo::Document*, const orlo::AlertRequest& alert, std::function<void(int)> answer) override
    {
        messages << alert.message;
        answer(0);
    }
};

// Flattens the recorded events to name/item/action, for example Home/Tools/Home_OCR, so one
// expectation compares the whole sequence and with it the number of events.
QStringList events()
{
    QStringList actions;
    for (const ZQEventManager::Event& event : ZQEventManager::shared().events())
        actions << event.name + QLatin1Char('/') + event.item + QLatin1Char('/') + event.action;
    return actions;
}

// Holds what the hooks installed in SetUp were asked: browser calls, alert messages, panel
// requests and opened addresses. A test steers the file panel through panelAnswer and reads the
// other members after the action.
class HomeScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tool lists must be gone from the store before the manager loads, or a list left by
        // an earlier test would be read back in place of the defaults.
        for (const QString& key : {ZQNHomeQuickToolManager::kShownKey, ZQNHomeQuickToolManager::kFullKey,
                                   ZQNHomeQuickToolManager::kCollapseKey})
            store().remove(key);
        // Marks the thank-you page as already shown, so that home screens made by the other tests
        // do not open it and add an address to the opened list.
        store().setValue(ZQNHomeViewController::kFirstInstallKey, QStringLiteral("show"));
        ZQNHomeQuickToolManager::shared().load();
        ZQEventManager::shared().clearEvents();
        orlo::DocumentController::shared().setPrompts(alerts);
        HBBrowserWindowControllerProtocol::supply({{}, [this] { return static_cast<HBBrowserWindowControllerProtocol*>(&browser); }, {}});
        // The panel answers at once with panelAnswer as it stands at the time of the click, so a
        // test can change the answer between two clicks. An absent value plays the cancelled
        // panel.
        setHomeOpenPanel([this](QWidget*, const ZQHomeOpenPanelRequest& request, std::function<void(std::optional<QStringList>)> answer) {
            requests.append(request);
            answer(panelAnswer);
        });
        ZQTools::setURLOpener([this](const QUrl& url) { opened.append(url); });
        // Until a test puts another runner in, a desktop tool call fails with exit code 1 and no
        // output, so the machine's own choice of PDF viewer is neither asked for nor changed.
        ZQTools::setToolRunner([](const QString&, const QStringList&) { return ZQTools::ToolRun{1, QString()}; });
    }
    // The hooks capture this fixture and would outlive it, so they are emptied here; a later call
    // would otherwise reach destroyed members. The prompts are replaced by quiet ones, not by
    // none.
    void TearDown() override
    {
        setHomeOpenPanel({});
        HBBrowserWindowControllerProtocol::supply({});
        ZQTools::setURLOpener({});
        ZQTools::setToolRunner({});
        orlo::DocumentController::shared().setPrompts(std::make_shared<orlo::test::QuietPrompts>());
    }

    // Writes a PDF with a single page of 200 by 200 and no cross-reference table. A reader has to
    // rebuild that table, which is why qpdf warns about these files and its exit code 3 is
    // accepted below.
    QString pdf(const std::string& name)
    {
        folder.writeFile(name, "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                               "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n");
        return qpath(folder.file(name));
    }

    FixtureFolder folder;
    RecordingBrowser browser;
    std::shared_ptr<RecordingAlerts> alerts = std::make_shared<RecordingAlerts>();
    QList<ZQHomeOpenPanelRequest> requests;
    // Absent at first, so a test that sets no answer gets a cancelled panel.
    std::optional<QStringList> panelAnswer;
    QList<QUrl> opened;
};

// --- the store ---

TEST_F(HomeScreenTest, TheQuickToolListsAreWrittenOnFirstUseAndReadBackByAFreshManager)
{
    const QString file = qpath(folder.file("tools.conf"));
    {
        orlo::SettingsStore fresh(file);
        ZQNHomeQuickToolManager manager(fresh);
        EXPECT_EQ(fresh.value(ZQNHomeQuickToolManager::kCollapseKey).toString(), QStringLiteral("0"));
        EXPECT_EQ(manager.quickToolsItemMutableArray(), ZQNHomeQuickToolManager::defaultShownList());
        // Number 14 is missing from the full list, so a tool's number must not be taken for its
        // place in the list: 15 stands at index 14.
        EXPECT_EQ(manager.fullToolsItemMutableArray(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15}));
    }
    const QList<QList<int>> lists{{}, {9}, {8, 0, 1, 2, 3, 4, 5, 6}};
    // The writer is gone before the reader opens the file, so the values come from the file and
    // not from the writer's memory. The collapse flag flips once per round, from 0 to 1, 0 and 1
    // again, which is the value checked after the loop.
    for (const QList<int>& list : lists) {
        {
            orlo::SettingsStore written(file);
            ZQNHomeQuickToolManager manager(written);
            manager.setQuickToolsItemMutableArray(list);
            manager.setCollapseTools(!manager.collapseTools());
        }
        orlo::SettingsStore read(file);
        ZQNHomeQuickToolManager again(read);
        // An empty shown list stays empty: it is not taken for an absent one.
        EXPECT_EQ(again.quickToolsItemMutableArray(), list);
    }
    orlo::SettingsStore read(file);
    EXPECT_EQ(read.value(ZQNHomeQuickToolManager::kCollapseKey).toString(), QStringLiteral("1"));
    // Names in place of numbers give an empty list. They are not translated, and the defaults do
    // not come in for them.
    read.setValue(ZQNHomeQuickToolManager::kShownKey, QStringLiteral("batch,merge"));
    EXPECT_TRUE(ZQNHomeQuickToolManager(read).quickToolsItemMutableArray().isEmpty());
}

// --- the panel ---

TEST_F(HomeScreenTest, ThePanelFitsItsColumnsAndHidesWhatIsNoTool)
{
    // 99 is no known tool. Its card is hidden but keeps its place, so tool 4 still sits on the
    // fifth card.
    ZQNHomeQuickToolManager::shared().setQuickToolsItemMutableArray({0, 1, 2, 99, 4});
    ZQHomeQuickToolsView panel;
    struct Case {
        int width;
        qreal cardWidth;
        QList<bool> visible;
    };
    // The cards stand in two rows of four, and a row shows as many as fit. At 351 one column fits
    // and a card takes 351 - 8 = 343. One pixel more makes two columns of 352 / 2 - 8 = 168, so
    // the second card appears. Cards 6 to 8 stay hidden in all three cases because the list has
    // five entries.
    const Case cases[] = {
        {351, 343, {true, false, false, false, true, false, false, false}},
        {352, 168, {true, true, false, false, true, false, false, false}},
        {1000, 236, {true, true, true, false, true, false, false, false}},
    };
    for (const Case& c : cases) {
        panel.resize(c.width, panel.preferredHeight());
        panel.reloadData();
        EXPECT_DOUBLE_EQ(panel.itemWidthConst, c.cardWidth) << c.width;
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(panel.cards.at(i)->isVisibleTo(&panel), c.visible.at(i)) << c.width << " card " << i + 1;
    }
    // Batch and Convert carry the "NEW" tag.
    EXPECT_TRUE(panel.newTags.at(0)->isVisibleTo(&panel));
    EXPECT_TRUE(panel.newTags.at(4)->isVisibleTo(&panel));
    EXPECT_FALSE(panel.newTags.at(1)->isVisibleTo(&panel));

    struct Recorder : ZQHomeQuickToolsViewDelegate {
        QList<int> clicked;
        int changed = 0;
        void homeQuickToolsViewDidItemClicked(ZQHomeQuickToolsView*, int type) override { clicked << type; }
        void homeQuickToolsViewDidCollapseStateChanged(ZQHomeQuickToolsView*) override { ++changed; }
    } recorder;
    panel.delegate = &recorder;
    panel.componentCardPDFToolDidClicked(panel.cards.at(4));
    // A click on the card of the unknown tool is swallowed, so the delegate hears of tool 4 alone.
    panel.componentCardPDFToolDidClicked(panel.cards.at(3));
    EXPECT_EQ(recorder.clicked, QList<int>{4});
    panel.collapseButtonClicked();
    EXPECT_EQ(panel.itemHeightConst, 60);
    EXPECT_EQ(panel.menuItems().first()->text, QStringLiteral("Expand All"));
    // Choosing the menu entry undoes the collapse. Cards are 60 high when collapsed and 88 when
    // expanded, the store holds 0 again, and the delegate has been told of both changes.
    panel.componentGroupDidSelect(nullptr, panel.menuItems().first());
    EXPECT_EQ(panel.itemHeightConst, 88);
    EXPECT_EQ(store().value(ZQNHomeQuickToolManager::kCollapseKey).toString(), QStringLiteral("0"));
    EXPECT_EQ(recorder.changed, 2);
}

// A click is passed on as an index, 1 for the agreement item and 0 for the recent files, even when
// the same item is clicked twice. Which item looks pressed follows the owner's showRecentFiles
// once reloadData() runs. The first click comes before a handler is set and must pass without
// effect.
TEST_F(HomeScreenTest, TheFileTypeSwitchShowsTheOwnersChoiceAndReportsClicks)
{
    ZQHomeFileTypeView view;
    QList<int> clicked;
    view.itemClick(view.agreementItem);
    view.editHandle = [&clicked](int index) { clicked << index; };
    view.itemClick(view.agreementItem);
    view.itemClick(view.recentFilesItem);
    view.itemClick(view.recentFilesItem);
    EXPECT_EQ(clicked, (QList<int>{1, 0, 0}));
    for (bool recent : {false, true}) {
        view.showRecentFiles = recent;
        view.reloadData();
        EXPECT_EQ(view.recentFilesItem->properties()->state, recent ? ComponentState::pressed : ComponentState::normal);
        EXPECT_EQ(view.agreementItem->properties()->state, recent ? ComponentState::normal : ComponentState::pressed);
    }
    // On the home screen it is the way to the signing requests and back.
    ZQNHomeViewController home;
    EXPECT_TRUE(home.homeFileTypeView->isVisibleTo(&home));
    // The owner's side of the same path: the home screen answers the click by swapping the recent
    // files' view for the signing list and marking the item. After each click one of the two views
    // is visible and the other hidden.
    home.homeFileTypeView->itemClick(home.homeFileTypeView->agreementItem);
    EXPECT_TRUE(home.signTaskListVC->view()->isVisibleTo(&home));
    EXPECT_FALSE(home.rightInfoView->isVisibleTo(&home));
    EXPECT_EQ(home.homeFileTypeView->agreementItem->properties()->state, ComponentState::pressed);
    home.homeFileTypeView->itemClick(home.homeFileTypeView->recentFilesItem);
    EXPECT_FALSE(home.signTaskListVC->view()->isVisibleTo(&home));
    EXPECT_TRUE(home.rightInfoView->isVisibleTo(&home));
}

// --- the chooser ---

QList<int> typesOf(const QList<ZQNHomeQuickToolMode>& records)
{
    QList<int> types;
    for (const ZQNHomeQuickToolMode& record : records)
        types << int(record.quickToolType);
    return types;
}

// Each case stores a shown list, makes a fresh chooser, records a drag source and drops it on a
// destination. Section 0 holds the shown tools, section 1 the others, and an index path is
// section, then item. A refused drop must leave both sections as they were.
TEST_F(HomeScreenTest, TheChooserFollowsItsDropRules)
{
    using Op = ZQNQuickToolWindowController::DropOperation;
    struct Case {
        const char* name;
        QList<int> shown;
        std::optional<ZQNQuickToolIndexPath> source;
        ZQNQuickToolIndexPath destination;
        Op operation;
        bool accepted;
        QList<int> section0;
        QList<int> section1;
        bool message = false;
    };
    const QList<int> defaults = ZQNHomeQuickToolManager::defaultShownList();
    const QList<int> others{8, 9, 10, 11, 12, 13, 15};
    // The shown section holds at most eight: 8 dropped before 0 makes nine, so 7 falls out to the
    // head of the others. In a move within a section the source is taken out first, so tool 0
    // dropped before item 3 lands at index 2, giving 1, 2, 0, 3. Item 7 of section 1 is a valid
    // destination, one past its seven tools, but out of range as a source; destination 8 is out of
    // range too.
    const Case cases[] = {
        {"a ninth shown tool pushes the last out", defaults, ZQNQuickToolIndexPath{1, 0}, {0, 0}, Op::before, true,
         {8, 0, 1, 2, 3, 4, 5, 6}, {7, 9, 10, 11, 12, 13, 15}},
        {"a drop onto a card exchanges the two", defaults, ZQNQuickToolIndexPath{1, 1}, {0, 3}, Op::on, true,
         {0, 1, 2, 9, 4, 5, 6, 7}, {8, 3, 10, 11, 12, 13, 15}},
        {"a move forward lands one before", defaults, ZQNQuickToolIndexPath{0, 0}, {0, 3}, Op::before, true,
         {1, 2, 0, 3, 4, 5, 6, 7}, others},
        {"a shown tool leaves for the others' end", defaults, ZQNQuickToolIndexPath{0, 7}, {1, 7}, Op::before, true,
         {0, 1, 2, 3, 4, 5, 6}, {8, 9, 10, 11, 12, 13, 15, 7}},
        {"the last shown tool stays", {5}, ZQNQuickToolIndexPath{0, 0}, {1, 2}, Op::on, false, {5}, {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 15}, true},
        {"the same place changes nothing", defaults, ZQNQuickToolIndexPath{0, 2}, {0, 2}, Op::on, true, defaults, others},
        {"no recorded drag", defaults, std::nullopt, {0, 0}, Op::on, false, defaults, others},
        {"a source past its section", defaults, ZQNQuickToolIndexPath{1, 7}, {0, 0}, Op::on, false, defaults, others},
        {"a destination past the end", defaults, ZQNQuickToolIndexPath{0, 0}, {1, 8}, Op::before, false, defaults, others},
        {"a negative item", defaults, ZQNQuickToolIndexPath{0, -1}, {1, 0}, Op::before, false, defaults, others},
    };
    for (const Case& c : cases) {
        ZQNHomeQuickToolManager::shared().setQuickToolsItemMutableArray(c.shown);
        ZQNQuickToolWindowController chooser;
        chooser.window();
        // initData() fills the two sections from the manager's lists, so the shown list is stored
        // before the chooser is made.
        chooser.initData();
        chooser.draggedItemIndexPath = c.source;
        EXPECT_EQ(chooser.acceptDrop(c.destination, c.operation), c.accepted) << c.name;
        EXPECT_EQ(typesOf(chooser.selectedDatas), c.section0) << c.name;
        EXPECT_EQ(typesOf(chooser.normalDatas), c.section1) << c.name;
        EXPECT_EQ(!chooser.lastMessage.isEmpty(), c.message) << c.name;
        // The view must hold one item for each tool of both sections, also after a refused drop,
        // or its index paths would no longer match the lists.
        EXPECT_EQ(chooser.collectionView->items().size(), c.section0.size() + c.section1.size()) << c.name;
    }
}

// The chooser works on its own lists, and a drop changes nothing in the manager until Apply. The
// same drop is made twice, once followed by Cancel and once by Apply, so that the last step alone
// tells the outcomes apart.
TEST_F(HomeScreenTest, ApplyStoresBothListsAndCancelKeepsThem)
{
    {
        ZQNQuickToolWindowController chooser;
        chooser.window();
        chooser.initData();
        chooser.draggedItemIndexPath = ZQNQuickToolIndexPath{1, 0};
        ASSERT_TRUE(chooser.acceptDrop({0, 0}, ZQNQuickToolWindowController::DropOperation::before));
        chooser.cancelButtonClicked();
    }
    EXPECT_EQ(ZQNHomeQuickToolManager::shared().quickToolsItemMutableArray(), ZQNHomeQuickToolManager::defaultShownList());
    struct Applied : ZQNQuickToolWindowDelegate {
        int count = 0;
        void quickToolWindowDidApply(ZQNQuickToolWindowController*) override { ++count; }
    } applied;
    ZQNQuickToolWindowController chooser;
    chooser.delegate = &applied;
    chooser.window();
    chooser.initData();
    chooser.draggedItemIndexPath = ZQNQuickToolIndexPath{1, 0};
    ASSERT_TRUE(chooser.acceptDrop({0, 0}, ZQNQuickToolWindowController::DropOperation::before));
    chooser.applyButtonClicked();
    EXPECT_EQ(applied.count, 1);
    // A second store on the same file shows that Apply has reached the disk. The full list is
    // saved as the shown tools followed by the others, so the pushed-out 7 comes right after 6.
    orlo::SettingsStore fresh(store().fileName());
    ZQNHomeQuickToolManager again(fresh);
    EXPECT_EQ(again.quickToolsItemMutableArray(), (QList<int>{8, 0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(again.fullToolsItemMutableArray(), (QList<int>{8, 0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 15}));

    // A home screen that showed no tool keeps Apply disabled.
    ZQNHomeQuickToolManager::shared().setQuickToolsItemMutableArray({});
    ZQNQuickToolWindowController empty;
    empty.window();
    empty.initData();
    // An empty list is a stored choice and does not bring the defaults back, so the chooser starts
    // with nothing in section 0.
    EXPECT_TRUE(empty.isApplyDisabled());
    EXPECT_TRUE(empty.selectedDatas.isEmpty());
    EXPECT_FALSE(chooser.isApplyDisabled());
}

// --- the drop area ---

QMimeData* uriDrag(const QStringList& entries)
{
    // The caller owns the returned object. The entries go in as raw text/uri-list bytes, separated
    // by CR LF as that format asks, so a test can also build a list without any entry.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/uri-list"), entries.join(QStringLiteral("\r\n")).toUtf8());
    return data;
}

// The named files do not exist, so the name alone decides. One unsuitable file refuses the whole
// drag, and B.PDF shows that the case of the ending does not matter. Files of a wrong kind are
// reported to the delegate, a web link is refused silently, and an empty list passes.
TEST_F(HomeScreenTest, TheDropAreaTakesLocalPdfPictureAndOfficeFilesOnly)
{
    struct Recorder : ZQHomeDragViewDelegate {
        QStringList files;
        int refused = 0;
        void homeDragViewFilePath(ZQHomeDragView*, const QUrl& url) override { files << QFileInfo(url.toLocalFile()).fileName(); }
        // Adds the flag itself, so a call with false does not count as a refusal.
        void homeDragViewNotSupport(ZQHomeDragView*, bool flag) override { refused += flag; }
    };
    const QString dir = qpath(folder.path());
    const QString file = QUrl::fromLocalFile(dir + QStringLiteral("/a.pdf")).toString();
    auto local = [&](const char* name) { return QUrl::fromLocalFile(dir + QLatin1Char('/') + QLatin1String(name)).toString(); };
    struct Case {
        const char* name;
        QStringList entries;
        bool onlyPDF;
        bool accepted;
        int refused;
    };
    const Case cases[] = {
        {"two PDF files", {local("a.pdf"), local("B.PDF")}, false, true, 0},
        {"a picture", {local("photo.heic")}, false, true, 0},
        {"an Office file", {local("sheet.xlsx")}, false, true, 0},
        {"a folder", {local("folder")}, false, false, 1},
        {"a PDF and a text file", {local("a.pdf"), local("notes.txt")}, false, false, 1},
        {"a web link", {QStringLiteral("https://example.com/a.pdf")}, false, false, 0},
        {"a picture where only PDF goes", {local("photo.png")}, true, false, 1},
        {"an empty list", {}, false, true, 0},
    };
    for (const Case& c : cases) {
        ZQHomeDragView view;
        Recorder recorder;
        view.delegate = &recorder;
        view.onlySupportPDF = c.onlyPDF;
        std::unique_ptr<QMimeData> data(uriDrag(c.entries));
        EXPECT_EQ(view.acceptsDrag(data.get()), c.accepted) << c.name;
        EXPECT_EQ(recorder.refused, c.refused) << c.name;
    }
    // A text drag carries no file list: refused without a word.
    ZQHomeDragView view;
    Recorder recorder;
    view.delegate = &recorder;
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    EXPECT_FALSE(view.acceptsDrag(&text));
    EXPECT_EQ(recorder.refused, 0);
    std::unique_ptr<QMimeData> two(uriDrag({file, local("b.pdf")}));
    // Plays the highlight that a drag over the view would leave. The drop has to clear it, which
    // the last expectation checks.
    view.setHighlighted(true);
    view.deliverDrop(two.get());
    EXPECT_EQ(recorder.files, (QStringList{"a.pdf", "b.pdf"}));
    EXPECT_FALSE(view.isDraggingEntered);
}

// Follows three ways in to the browser: a drop, the open panel and the create menu. The drop opens
// its file without a panel, so the first recorded request comes from openFileAction().
TEST_F(HomeScreenTest, TheHomeScreenOpensDroppedAndChosenFilesAndTellsOfOtherKinds)
{
    ZQNHomeViewController home;
    std::unique_ptr<QMimeData> drop(uriDrag({QUrl::fromLocalFile(pdf("one.pdf")).toString()}));
    home.homeDragView->deliverDrop(drop.get());
    std::unique_ptr<QMimeData> other(uriDrag({QUrl::fromLocalFile(qpath(folder.file("song.mp3"))).toString()}));
    EXPECT_FALSE(home.homeDragView->acceptsDrag(other.get()));
    EXPECT_EQ(alerts->messages,
              QStringList{"This file format is not supported. Please enter a PDF, picture, or Office file."});

    panelAnswer = QStringList{pdf("a.pdf"), pdf("b.pdf"), pdf("c.pdf")};
    home.homeOpenView->openFileAction();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().fileTypes, (QStringList{"pdf", "PDF"}));
    EXPECT_TRUE(requests.first().multiple);
    // The second panel is cancelled, so the list of calls still ends with c.pdf.
    panelAnswer.reset();
    home.homeOpenView->openFileAction();
    EXPECT_EQ(browser.calls, (QStringList{"open one.pdf", "open a.pdf", "open b.pdf", "open c.pdf"}));

    browser.calls.clear();
    ZQEventManager::shared().clearEvents();
    // Six positions give five calls and five events, so one entry of the create menu does nothing
    // when chosen.
    for (int position = 0; position < 6; ++position)
        home.homeOpenView->chooseCreateItem(position);
    EXPECT_EQ(browser.calls, (QStringList{"newFromFile", "newBlankPage", "newFromWebPage", "newFromClipboard", "importFromScanner"}));
    EXPECT_EQ(events(), (QStringList{"Home/Tools/Home_NewfromFile", "Home/Tools/Home_NewBlankPage", "Home/Tools/Home_NewfromWeb",
                                     "Home/Tools/Home_NewfromClipboard", "Home/Tools/Home_NewfromScanner"}));
    EXPECT_EQ(ZQHomeOpenView::createItems().size(), 6);
}

// SetUp has marked the page as seen, so the key is removed first. Two home screens are then shown
// twice each. One showing opens the page and the key is written, which keeps the remaining
// showings quiet.
TEST_F(HomeScreenTest, TheThankYouPageOpensOnceAfterInstallation)
{
    store().remove(ZQNHomeViewController::kFirstInstallKey);
    for (int i = 0; i < 2; ++i) {
        ZQNHomeViewController home;
        home.show();
        home.hide();
        home.show();
    }
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().toString().endsWith(QStringLiteral("/thank-you-for-installation")));
    EXPECT_EQ(store().value(ZQNHomeViewController::kFirstInstallKey).toString(), QStringLiteral("show"));
}

// --- the quick tools' flows ---

TEST_F(HomeScreenTest, EachQuickToolAsksForItsFilesAndOpensItsWindow)
{
    ZQNHomeViewController home;
    const QString chosen = pdf("in.pdf");
    // What one tool must do: event is the last part of the recorded name, multiple says whether
    // the panel lets several files be chosen, and batchType with subType is what the browser's
    // batch window must be opened with.
    struct Case {
        HomeQuickToolType tool;
        const char* event;
        bool multiple;
        int batchType;
        int subType;
    };
    // Several tools share a batch type and differ in the subtype: Word, Excel and PowerPoint are
    // type 1 with 0, 1 and 2, and plain Convert asks for the same pair as Word. Image to PDF and
    // Security are the two that take several files.
    const Case cases[] = {
        {HomeQuickToolType::imageToPDF, "Home_ImagetoPDF", true, 10, 0},
        {HomeQuickToolType::ocr, "Home_OCR", false, 2, 0},
        {HomeQuickToolType::convert, "Home_Convert", false, 1, 0},
        {HomeQuickToolType::pdfToWord, "Home_PDFtoWord", false, 1, 0},
        {HomeQuickToolType::pdfToExcel, "Home_PDFtoExcel", false, 1, 1},
        {HomeQuickToolType::compress, "Home_Compress", false, 3, 0},
        {HomeQuickToolType::pdfToPPT, "Home_PDFtoPPT", false, 1, 2},
        {HomeQuickToolType::security, "Home_Security", true, 4, 0},
        {HomeQuickToolType::watermark, "Home_Watermark", false, 5, 0},
    };
    for (const Case& c : cases) {
        requests.clear();
        browser.batches.clear();
        ZQEventManager::shared().clearEvents();
        // Cancelled: the event only.
        panelAnswer.reset();
        home.quickToolAction(int(c.tool));
        ASSERT_EQ(requests.size(), 1) << c.event;
        EXPECT_EQ(requests.first().multiple, c.multiple) << c.event;
        EXPECT_TRUE(browser.batches.isEmpty()) << c.event;
        panelAnswer = QStringList{chosen};
        home.quickToolAction(int(c.tool));
        // The request may arrive after the action has returned, so the test waits for it before it
        // reads the first batch.
        ASSERT_TRUE(waitFor([&] { return !browser.batches.isEmpty(); })) << c.event;
        EXPECT_EQ(browser.batches.first().type, c.batchType) << c.event;
        EXPECT_EQ(browser.batches.first().subType, c.subType) << c.event;
        EXPECT_EQ(browser.batches.first().files, QStringList{"in.pdf"}) << c.event;
        // Two equal entries, one from the cancelled run and one from the answered run: the event
        // is recorded whether or not a file is chosen.
        EXPECT_EQ(events(), QStringList(2, QStringLiteral("Home/Tools/") + QLatin1String(c.event))) << c.event;
    }
    // The batch tool opens on Convert with no files; the signing tools do nothing.
    browser.batches.clear();
    ZQEventManager::shared().clearEvents();
    home.quickToolAction(int(HomeQuickToolType::batch));
    home.quickToolAction(int(HomeQuickToolType::sign));
    // A number that belongs to no tool is ignored. Like the signing tool, it leaves neither an
    // event nor a batch request, so the list below holds the batch tool alone.
    home.quickToolAction(99);
    ASSERT_EQ(browser.batches.size(), 1);
    EXPECT_EQ(browser.batches.first().type, 1);
    EXPECT_TRUE(browser.batches.first().files.isEmpty());
    EXPECT_EQ(events(), QStringList{"Home/Tools/Home_Batch"});

    // Insert, extract and compare reach their windows with the chosen file.
    panelAnswer = QStringList{chosen};
    home.quickToolAction(int(HomeQuickToolType::insertPage));
    ASSERT_TRUE(home.insertWindowController);
    EXPECT_EQ(requests.last().prompt, QStringLiteral("Insert"));
    // Each window is taken down in its own way before the next tool runs, so that it does not stay
    // up during the steps that follow.
    home.insertWindowController->deleteLater();
    home.quickToolAction(int(HomeQuickToolType::extract));
    ASSERT_TRUE(waitFor([&] { return bool(home.extrackWindowController); }));
    EXPECT_EQ(home.extrackWindowController->fileURL, chosen);
    home.extrackWindowController->endOwnSheet();
    home.quickToolAction(int(HomeQuickToolType::compare));
    ASSERT_TRUE(waitFor([&] { return bool(home.currentController); }));
    EXPECT_TRUE(qobject_cast<ZQCompareWindowController*>(home.currentController.data()));
    home.currentController->close();

    // A damaged file is told of and compares nothing.
    folder.writeFile("broken.pdf", "not a pdf");
    alerts->messages.clear();
    // Called directly, past the tool's panel, so the alert can come from nothing but the check of
    // the file itself.
    home.compareFile(qpath(folder.file("broken.pdf")));
    EXPECT_EQ(alerts->messages,
              QStringList{"An error occurred while opening this document. The file is damaged and could not be repaired."});
}

// The print panels on screen, each closed as it is counted.
int closePrintPanels()
{
    // Returns how many panels were visible, so a result of 0 also shows that none came up.
    int panels = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* panel = qobject_cast<QPrintDialog*>(widget); panel && panel->isVisible()) {
            ++panels;
            panel->reject();
        }
    // Deferred deletions normally run from the event loop. Sending them here makes sure that a
    // rejected panel already marked for deletion is gone before the next search through the
    // top-level widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return panels;
}

// Runs the tool through the screen with a printable file and with one that forbids printing, then
// calls printDocument() directly to see what reaches the printer. currentController holds the
// window the tool has put up: the print panel, or the password prompt that comes before it.
TEST_F(HomeScreenTest, ThePrintToolPrintsTheChosenFileAfterTheOwnerPasswordWhereItForbidsPrinting)
{
    ZQNHomeViewController home;
    const QString plain = pdf("print.pdf");
    const std::string noPrint = folder.file("noprint.pdf").string();
    // The empty user password lets the file open unasked, while print=none leaves printing to the
    // owner password. Exit code 3 is qpdf's success with warnings, here about the hand-made input.
    const int made = runTool({"qpdf", "--encrypt", "", "owner1", "256", "--print=none", "--", plain.toStdString(), noPrint}).exitCode;
    ASSERT_TRUE(made == 0 || made == 3) << made;

    panelAnswer = QStringList{plain};
    home.quickToolAction(int(HomeQuickToolType::print));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<QPrintDialog*>(home.currentController.data()); }));
    auto* panel = qobject_cast<QPrintDialog*>(home.currentController.data());
    EXPECT_TRUE(panel->findChild<ZQPrintAccessoryController*>()) << "the panel has its options page";
    EXPECT_EQ(closePrintPanels(), 1);

    // Forbidden printing asks for the owner password first; a wrong one prints nothing.
    panelAnswer = QStringList{QString::fromStdString(noPrint)};
    home.quickToolAction(int(HomeQuickToolType::print));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<ZQPasswordInputWindow*>(home.currentController.data()); }));
    auto* prompt = qobject_cast<ZQPasswordInputWindow*>(home.currentController.data());
    EXPECT_EQ(closePrintPanels(), 0) << "no print panel before the password";
    prompt->secureTextFiled()->activeField()->setText(QStringLiteral("owner1"));
    prompt->confirmButton()->click();
    // The earlier print panel was closed above, so a visible one found here must have come from
    // the confirmed password.
    ASSERT_TRUE(waitFor([] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<QPrintDialog*>(widget) && widget->isVisible())
                return true;
        return false;
    }));
    EXPECT_EQ(closePrintPanels(), 1);

    // What the panel prints: the whole document, and a forbidding one only with its owner password.
    const std::shared_ptr<TPDFDocument> forbidding = TPDFDocument::createWithURL(QString::fromStdString(noPrint));
    // The document opens without a password and still reports that printing needs the owner's.
    // Without this the cases below would prove nothing.
    ASSERT_TRUE(forbidding && ZQPrintWindowController::needsOwnerPassword(*forbidding));
    struct Case {
        const char* name;
        std::optional<QString> owner;
        bool prints;
        QString failure;
    };
    const Case cases[] = {
        {"no password", std::nullopt, false, "This document does not allow printing."},
        {"a wrong one", QStringLiteral("guess"), false, "The owner password is not correct."},
        {"the owner's", QStringLiteral("owner1"), true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = qpath(folder.file(std::string("out-") + c.name + ".pdf"));
        // Printing to a PDF file needs no printer on the machine and leaves a trace to check: the
        // output must exist when printing was allowed, and a refused run must not leave even an
        // empty file.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        QString failure;
        ZQPrintOptions options;
        options.ownerPassword = c.owner;
        EXPECT_EQ(ZQPrintWindowController::printDocument(forbidding, QStringLiteral("noprint.pdf"), printer, options, &failure),
                  c.prints);
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(QFileInfo::exists(out), c.prints);
    }
}

TEST_F(HomeScreenTest, TheMergeToolAndTheMenusMergeOpenTheOneMergeWindow)
{
    // Neither call may be listed as missing, or performing openMergeWindow further down could not
    // reach the home screen.
    EXPECT_FALSE(ZQMenuTargets::missingCalls().contains(QStringLiteral("openMergeWindow")));
    EXPECT_FALSE(ZQMenuTargets::missingCalls().contains(QStringLiteral("showMergeWindow")));
    ZQNHomeViewController home;
    home.quickToolAction(int(HomeQuickToolType::merge));
    ASSERT_TRUE(home.mergeWindowController);
    ZQMergeWindowController* first = home.mergeWindowController;
    EXPECT_EQ(first->type, ZQMergeWindowController::ZQMergeViewType::merge);
    EXPECT_TRUE(first->window()->isVisible());
    // Hidden, not destroyed, so the menu call has to show the existing window again; comparing the
    // pointers rules out a second one. The event list keeps one entry because the menu's way in
    // records no tool event.
    first->window()->hide();
    ZQMenuTargets::shared().perform(QStringLiteral("openMergeWindow"), nullptr, QVariant());
    EXPECT_EQ(home.mergeWindowController.data(), first);
    EXPECT_TRUE(first->window()->isVisible());
    EXPECT_EQ(events(), QStringList{"Home/Tools/Home_Merge"});
    first->window()->hide();
}

// --- saving after inserting pages ---

TEST_F(HomeScreenTest, SavingInsertedPagesKeepsTheFilesEncryption)
{
    // Encrypts a file, inserts a page with the user password alone, saves, and compares qpdf's
    // report on the security settings before and after. The save thus has to keep an owner
    // password it was never given, along with the bans on printing and modifying.
    const std::string plain = qpath(folder.file("plain.pdf")).toStdString();
    pdf("plain.pdf");
    const std::string locked = folder.file("locked.pdf").string();
    // qpdf answers 3 for a file it wrote with warnings about the hand-made input.
    const int made = runTool({"qpdf", "--encrypt", "user1", "owner1", "256", "--print=none", "--modify=none", "--", plain, locked}).exitCode;
    ASSERT_TRUE(made == 0 || made == 3) << made;
    // The security settings qpdf reads, without its notes on how it read the file.
    auto encryption = [&] {
        // Notes and warnings depend on how cleanly the file could be read, and saving may change
        // that. What is left are the settings, which must match line for line.
        QStringList settings;
        for (const QString& line : QString::fromStdString(runTool({"qpdf", "--password=owner1", "--show-encryption", locked}).output).split('\n'))
            if (!line.startsWith(QLatin1String("WARNING")) && !line.startsWith(QLatin1String("qpdf:")))
                settings << line;
        return settings.join('\n');
    };
    const QString before = encryption();
    // R = 6 is the security revision that goes with 256-bit encryption. If it is absent, the
    // report could not be read, and comparing two useless reports would pass for success.
    ASSERT_TRUE(before.contains(QLatin1String("R = 6"))) << before.toStdString();

    ZQNHomeViewController home;
    std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(QString::fromStdString(locked));
    ASSERT_TRUE(document && document->unlockWithPassword(QStringLiteral("user1")));
    // Index 1 is the place after the only page, so the saved file must have two pages.
    ASSERT_TRUE(document->insertPage(QSizeF(200, 200), 1));
    EXPECT_TRUE(home.saveAfterInsert(document));
    EXPECT_TRUE(alerts->messages.isEmpty());
    EXPECT_EQ(encryption(), before);
    EXPECT_EQ(runTool({"qpdf", "--password=user1", "--check", locked}).exitCode, 0)
        << runTool({"qpdf", "--password=user1", "--check", locked}).output;
    EXPECT_NE(runTool({"qpdf", "--password=user1", "--show-npages", locked}).output.find('2'), std::string::npos);
    // The owner's password still opens it with full rights; the user's gives no printing.
    EXPECT_NE(runTool({"qpdf", "--password=user1", "--show-encryption", locked}).output.find("print low resolution: not allowed"),
              std::string::npos);

    // A folder that takes no file: the user hears of it and the file stays.
    ZQNHomeViewController::setFileRevealer([](const QString&) {});
    std::shared_ptr<TPDFDocument> again = TPDFDocument::createWithURL(QString::fromStdString(locked));
    ASSERT_TRUE(again && again->unlockWithPassword(QStringLiteral("user1")));
    again->insertPage(QSizeF(200, 200), 0);
    const QString dir = qpath(folder.path());
    // Without the write right on the folder no new file can be created in it, although the rights
    // of the locked file itself are unchanged. The save is expected to fail as a whole and leave
    // that file alone.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner);
    const bool saved = home.saveAfterInsert(again);
    // Given back before any expectation runs, so the fixture folder can be removed even when a
    // check fails.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Root is not bound by these permission bits, so the save may succeed there and its outcome is
    // not checked.
    if (::geteuid() != 0) {
        EXPECT_FALSE(saved);
        EXPECT_EQ(alerts->messages, QStringList{"Failed to insert page(s)!"});
        EXPECT_EQ(encryption(), before);
    }
}

// --- the default-viewer card and the carousel ---

TEST_F(HomeScreenTest, TheDefaultViewerCardFollowsXdgMimeInAPrivateFolder)
{
    // The tests' own XDG folders: the app's desktop entry, and no handler for PDF yet.
    const QString applications = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
    // Stops the test before it writes anything unless XDG_DATA_HOME lies under the temporary
    // folder. Otherwise the desktop entries would land in the user's own account.
    ASSERT_TRUE(applications.startsWith(QDir::tempPath()));
    QDir().mkpath(applications);
    // The app's desktop entry, and another viewer that holds the PDF role.
    for (const auto& [name, mime] : {std::pair{ZQDataManager::appIdentifier() + QStringLiteral(".desktop"), ""},
                                      std::pair{QStringLiteral("otherviewer.desktop"), "MimeType=application/pdf;\n"}}) {
        QFile entry(applications + QLatin1Char('/') + name);
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(QByteArray("[Desktop Entry]\nType=Application\nName=Viewer\nExec=true %f\n") + mime);
    }
    // Puts the real tool back, since SetUp's runner fails each call, and gives the PDF role to the
    // other viewer. It runs before each case because the app may hold the role from before, and
    // then there would be no card to test.
    auto otherHoldsTheRole = [] {
        ZQTools::setToolRunner({});
        ZQTools::runDesktopTool(QStringLiteral("xdg-mime"), {QStringLiteral("default"), QStringLiteral("otherviewer.desktop"),
                                                              QStringLiteral("application/pdf")});
    };

    struct Case {
        const char* name;
        bool setFails;
        bool cardAfter;
        QVariant stored;
    };
    // A refused change must leave the card up and the key absent; an accepted one hides the card
    // and writes the key. Of the stored value just its validity is compared, not what it holds.
    const Case cases[] = {{"refused", true, true, QVariant()}, {"accepted", false, false, QVariant(true)}};
    for (const Case& c : cases) {
        store().remove(ZQHomeRecommondView::kDefaultViewerKey);
        otherHoldsTheRole();
        ASSERT_FALSE(ZQTools::isDefaultPDFReader()) << c.name;
        if (c.setFails)
            ZQTools::setToolRunner([](const QString& program, const QStringList& arguments) {
                // The desktop refuses the change; questions go to the real tool.
                if (arguments.value(0) == QLatin1String("default"))
                    return ZQTools::ToolRun{1, QString()};
                // Passing the question to the real tool lets the view see the true state after the
                // refusal: the other viewer still holds the role.
                QProcess process;
                process.start(program, arguments);
                process.waitForFinished(10000);
                return ZQTools::ToolRun{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
            });
        else
            ZQTools::setToolRunner({});
        ZQHomeRecommondView view;
        view.resize(220, 400);
        view.reloadData();
        // The view may learn the current default after reloadData() has returned, so the card's
        // visibility means nothing until this is settled. The same wait follows
        // setDefaultAppAction().
        ASSERT_TRUE(waitFor([&] { return view.isDefaultInfoSettled(); })) << c.name;
        EXPECT_TRUE(view.defaultInfoView->isVisibleTo(&view)) << c.name;
        view.setDefaultAppAction();
        ASSERT_TRUE(waitFor([&] { return view.isDefaultInfoSettled(); })) << c.name;
        EXPECT_EQ(view.defaultInfoView->isVisibleTo(&view), c.cardAfter) << c.name;
        EXPECT_EQ(store().value(ZQHomeRecommondView::kDefaultViewerKey).isValid(), c.stored.isValid()) << c.name;
    }
    ZQTools::setToolRunner({});
    // The accepted case ran last, so the role must now be the app's.
    EXPECT_TRUE(ZQTools::isDefaultPDFReader());
}

// The desktop entry as the build writes it: once the desktop names the app for PDF files,
// xdg-mime answers the app and the home screen no longer offers to make it the default.
TEST_F(HomeScreenTest, TheDefaultViewerCardIsNotOfferedWhileTheAppIsTheDefault)
{
    // Both macros come from the build: ORLO_DESKTOP_ENTRY is the path of the written entry,
    // ORLO_APP_EXECUTABLE the program path expected inside it. The assertion below catches an
    // entry that names another program, in which case the replacement would change nothing.
    QFile built(QStringLiteral(ORLO_DESKTOP_ENTRY));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    // This test's program stands in for the app's, written into the entry the way the build
    // writes the app's path.
    QByteArray entry = built.readAll();
    ASSERT_TRUE(entry.contains(ORLO_APP_EXECUTABLE));
    entry.replace(ORLO_APP_EXECUTABLE, QCoreApplication::applicationFilePath().toUtf8());
    const QString applications = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
    ASSERT_TRUE(applications.startsWith(QDir::tempPath()));
    QDir().mkpath(applications);
    const QString name = ZQDataManager::appIdentifier() + QStringLiteral(".desktop");
    QFile installed(applications + QLatin1Char('/') + name);
    ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
    installed.write(entry);
    // Closed before xdg-mime runs, since buffered bytes might otherwise not yet be in the file it
    // reads.
    installed.close();
    // Another viewer that reads PDF files, found first by a desktop that looks past the choice.
    QFile other(applications + QStringLiteral("/document-viewer.desktop"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("[Desktop Entry]\nType=Application\nName=Viewer\nExec=true %f\nMimeType=application/pdf;\n");
    other.close();

    // SetUp's runner fails each call, so the real one has to be back before xdg-mime can record
    // the choice.
    ZQTools::setToolRunner({});
    ZQTools::runDesktopTool(QStringLiteral("xdg-mime"), {QStringLiteral("default"), name, QStringLiteral("application/pdf")});
    EXPECT_TRUE(ZQTools::isDefaultPDFReader());
    ZQHomeRecommondView view;
    view.resize(220, 400);
    view.reloadData();
    ASSERT_TRUE(waitFor([&] { return view.isDefaultInfoSettled(); }));
    EXPECT_FALSE(view.defaultInfoView->isVisibleTo(&view));
}

// At a width of 600 the six cards fill three pages, counted from 1. The test sets the pointer flag
// and calls animate() and the buttons directly, so it does not wait ten seconds for the timer.
TEST_F(HomeScreenTest, TheCarouselPagesWrapsAndRestsUnderThePointer)
{
    HomeOrloGuide guide;
    guide.resize(600, 260);
    guide.show();
    ASSERT_EQ(guide.items().size(), 6);
    EXPECT_EQ(guide.pageCount(), 3);
    EXPECT_EQ(guide.currentPage(), 1);
    ASSERT_TRUE(guide.manager.timer);
    EXPECT_EQ(guide.manager.timer->interval(), 10000);
    // While the pointer is on a card, animate() must not page on, so the target offset stays 0.
    guide.isItemMouseEnter = true;
    guide.animate();
    EXPECT_EQ(guide.targetOffset(), 0);
    guide.isItemMouseEnter = false;
    // Going back from the first page wraps round to a later one, which shows as an offset above 0.
    guide.buttonAction(guide.previousButton);
    EXPECT_GT(guide.targetOffset(), 0);
    // With autoStartTimer off, a button press leaves no timer running. With it on, paging by hand
    // would not end the automatic paging for good.
    guide.manager.autoStartTimer = false;
    guide.buttonAction(guide.nextButton);
    EXPECT_FALSE(guide.manager.timer);
    // An area without width still counts as one page, never zero. A single page has nothing to
    // turn to, so no timer starts although starting is allowed again.
    guide.resize(0, 260);
    guide.manager.autoStartTimer = true;
    guide.setUpTimer();
    EXPECT_EQ(guide.pageCount(), 1);
    EXPECT_FALSE(guide.manager.timer);

    // A service card opens its page, the admin console asks for a token and shows no token in a
    // plain address.
    ZQEventManager::shared().clearEvents();
    guide.items().at(2)->clickAction();
    // Answers within the call with a made-up token, so neither an account nor a network is needed.
    // The hook outlives the test and is therefore cleared again below.
    HomeOrloGuideItem::setTokenRequest([](auto reply) {
        ZQMemberTokenModel token;
        token.accessToken = QStringLiteral("t0k");
        reply(true, token);
    });
    guide.items().at(0)->clickAction();
    ASSERT_TRUE(waitFor([&] { return opened.size() == 2; }));
    HomeOrloGuideItem::setTokenRequest({});
    EXPECT_TRUE(opened.at(0).toString().endsWith(QStringLiteral("#sso")));
    EXPECT_EQ(opened.at(1).scheme(), QStringLiteral("https"));
    // The service card records an event and the admin console card does not, so two opened
    // addresses go with one entry.
    EXPECT_EQ(events(), QStringList{"Home/Ads/Home_SSO"});
}

// Builds promotion content by hand, puts it into the shared manager and lets handlePromotionData()
// bring it to the cards. The cards are filled even without a reply, from what the manager holds,
// while the loaded notification goes out for a reply alone.
TEST_F(HomeScreenTest, ThePromotionContentFillsTheCardsAndOnlyAReplyIsAnnounced)
{
    // A product picture already in the promotions' picture cache is shown at once.
    const QUrl picture(QStringLiteral("https://pictures.example/products/p1.png"));
    QDir().mkpath(ZQAdvertisementImageCache::folderPath());
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // The cache looks a picture up by a file name made from its address. Saving the red image
    // under that name makes it look already fetched, so the card can show it without a network.
    ASSERT_TRUE(red.save(QDir(ZQAdvertisementImageCache::folderPath()).filePath(ZQAdvertisementImageCache::fileName(picture)), "PNG"));
    // Makes one entry whose tooltip and link derive from its name, which lets the checks below
    // tell entries apart. The picture variants set here share one address, so the theme does not
    // decide the result.
    const auto entry = [&](const char* name, const char* version, bool withPicture) {
        auto made = std::make_shared<ZQAdvertisementItemInfo>();
        made->name = Language{QString::fromLatin1(name), std::nullopt, std::nullopt};
        made->tooltip = Language{QStringLiteral("About ") + QString::fromLatin1(name), std::nullopt, std::nullopt};
        made->linkURL = Language{QStringLiteral("https://www.example/") + QString::fromLatin1(name), std::nullopt, std::nullopt};
        made->version = QString::fromLatin1(version);
        if (withPicture) {
            ZQAdvertisementItemInfo::Image image;
            image.normal_Light = image.normal_Dark = image.en = picture.toString();
            made->image = image;
        }
        return made;
    };
    ZQAdvertisementManager& manager = ZQAdvertisementManager::manager();
    // The manager is shared with the other tests, so its content is kept here and put back at the
    // end.
    const std::shared_ptr<ZQAdvertisementInfo> before = manager.info;
    auto info = std::make_shared<ZQAdvertisementInfo>();
    // The first item feeds the list of others and the second the products. Viewer carries a
    // special version text that makes it the default-viewer offer, so of the two product entries
    // just Scanner may appear.
    info->recommondContent = ZQAdvertisementContent{
        ZQAdvertisementItem{std::nullopt, Language{QStringLiteral("More"), std::nullopt, std::nullopt},
                            QList<std::shared_ptr<ZQAdvertisementItemInfo>>{entry("Forms", "1", false)}},
        ZQAdvertisementItem{std::nullopt, Language{QStringLiteral("Products"), std::nullopt, std::nullopt},
                            QList<std::shared_ptr<ZQAdvertisementItemInfo>>{
                                entry("Scanner", "1", true), entry("Viewer", "recommondPDF-Qorvantel", true)}}};
    manager.info = info;

    int announced = 0;
    auto observer = orlo::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("ZQAdvertisementDidLoadedNotification"), nullptr, [&](const orlo::Notification&) { ++announced; });
    {
        ZQNHomeViewController home;
        home.resize(1280, 800);
        ZQNHomeViewController::handlePromotionData(&home, std::nullopt);
        // Runs whatever the call has queued, so a notification posted late would be counted too.
        QCoreApplication::processEvents();
        EXPECT_EQ(announced, 0) << "a fetch without a reply announces nothing";
        ZQHomeRecommondView& cards = *home.homeRecommondView;
        EXPECT_FALSE(cards.productsBGView->isHidden());
        EXPECT_EQ(cards.productsLabel->text(), QStringLiteral("Products"));
        const auto products = cards.productsBGView->findChildren<ComponentCSelector*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(products.size(), 1) << "the default-viewer offer is not listed among the products";
        EXPECT_EQ(products.first()->toolTip(), QStringLiteral("About Scanner"));
        ASSERT_TRUE(products.first()->properties()->iconImage);
        // The centre pixel of the 16 by 16 red image shows that the cached picture itself arrived
        // and not some other icon.
        EXPECT_EQ(products.first()->properties()->iconImage->pixelColor(8, 8), QColor(Qt::red));
        EXPECT_EQ(cards.othersLabel->text(), QStringLiteral("More"));
        const auto others = cards.othersBGView->findChildren<ComponentNavBarItem*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(others.size(), 1);
        EXPECT_EQ(others.first()->properties()->text, QStringLiteral("Forms"));
        // An empty object is still a reply and is announced, unlike the absent one above.
        ZQNHomeViewController::handlePromotionData(&home, QJsonValue(QJsonObject{}));
        EXPECT_EQ(announced, 1);
    }
    // A home tab gone before its fetch ends is left alone.
    ZQNHomeViewController::handlePromotionData(nullptr, std::nullopt);
    QCoreApplication::processEvents();
    manager.info = before;
}

// The house advertisements follow a reply's "adsInfo" list, in its order; a reply without a
// well-formed list, and a fetch without a reply, keep the list held.
TEST_F(HomeScreenTest, AReplysHouseAdvertisementsReplaceTheListOnlyWhenWellFormed)
{
    // Parses the text as a JSON object and wraps it in the optional that a fetch hands over, where
    // no value means no reply.
    const auto reply = [](const char* json) {
        return std::optional<QJsonValue>(QJsonDocument::fromJson(QByteArray(json)).object());
    };
    struct Case {
        const char* name;
        std::optional<QJsonValue> reply;
        QStringList titles;  // the list afterwards
        int announced;
    };
    // A list is well-formed when content is an array made up of objects. One bare string rejects
    // the whole list, so "one" is not taken over either. An empty array is well-formed and clears
    // the list. Announcing is a separate matter: a reply is announced even when it leaves the list
    // alone.
    const Case cases[] = {
        {"a list", reply(R"({"list": [], "adsInfo": {"content": [{"title": "one"}, {"title": "two"}]}})"),
         {"one", "two"}, 1},
        {"an empty list", reply(R"({"adsInfo": {"content": []}})"), {}, 1},
        {"no adsInfo", reply(R"({"list": []})"), {"held"}, 1},
        {"content no list", reply(R"({"adsInfo": {"content": {"title": "one"}}})"), {"held"}, 1},
        {"adsInfo no dictionary", reply(R"({"adsInfo": [{"title": "one"}]})"), {"held"}, 1},
        {"an entry no dictionary", reply(R"({"adsInfo": {"content": [{"title": "one"}, "two"]}})"), {"held"}, 1},
        {"no reply", std::nullopt, {"held"}, 0},
    };
    ZQAdvertisementManager& manager = ZQAdvertisementManager::manager();
    ZQAdsInfoManager& ads = ZQAdsInfoManager::shared();
    // The flag is kept because the replies handled below may change it on the shared manager.
    const bool fetched = manager.didFetchDataFinish;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from one known entry, so an untouched list can be told from a replaced
        // or emptied one.
        auto held = std::make_shared<ZQAdsInfo>();
        held->infoDict.insert(QStringLiteral("title"), QStringLiteral("held"));
        ads.adsInfoArrM = {held};
        // Emptied first, so nothing from the previous case can supply a list. The manager then
        // takes in the reply before handlePromotionData() runs, and without a reply it is not
        // called at all.
        manager.infoDict.clear();
        if (c.reply)
            manager.handleReply(c.reply, std::nullopt, {});
        int announced = 0;
        auto observer = orlo::NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("ZQAdvertisementDidLoadedNotification"), nullptr, [&](const orlo::Notification&) { ++announced; });
        // Runs without a home screen: neither the advertisement list nor the notification depends
        // on a tab that is still open.
        ZQNHomeViewController::handlePromotionData(nullptr, c.reply);
        QStringList titles;
        for (const std::shared_ptr<ZQAdsInfo>& info : ads.adsInfoArrM)
            titles << info->infoDict.value(QStringLiteral("title")).toString();
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(announced, c.announced);
    }
    // Both managers are shared, so the lists are emptied and the flag is put back before other
    // tests use them.
    ads.adsInfoArrM.clear();
    manager.infoDict.clear();
    manager.didFetchDataFinish = fetched;
    QCoreApplication::processEvents();
}

}  // namespace homescreentest
