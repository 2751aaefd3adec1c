// The batch window offscreen: its openers and sizes, the page-range check before a run, the
// Batch Remove panel, a run through the window with its busy state, and the file list's own
// commands (delete and its confirmation, context menu, reordering, folders), and the row cells
// (the picture of an image row, the hovered row's delete button, the warning tip).

#include "batch/ZQBatchConvertPDFView.h"
#include "batch/ZQBatchWindowController.h"
#include "batch/ZQBatchProcessingPasswordAlertViewController.h"
#include "widgets/base/ZQSheet.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "base/ComponentToolTip.h"

#include "document/TPDFDocument.h"
#include "compress/ZQCompressContentView.h"
#include "compress/ZQCompressSettingModel.h"
#include "platform/DocumentController.h"
#include "security/ZQSecurityContentView.h"
#include "selects/ComponentSelect.h"
#include "widgets/ZQPageRangeSelectView.h"
#include "platform/SettingsStore.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQTools.h"
#include "widgets/ZQPasswordInputWindow.h"
#include "widgets/ZQSecureTextFiled.h"

#include "support/FixtureFolder.h"
#include "support/QuietPrompts.h"

#include "BatchTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

using orlo::test::FixtureFolder;
using Type = ZQBatchCollectionViewType;
using State = ZQBatchProcessingTableFileState;

namespace batchwindow {

// The fixture hands out std::filesystem paths, while the batch classes take QString and QUrl. The
// text passes through a narrow string that Qt reads as UTF-8.
QString windowPath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Answers each prompt before the call returns, from the fields below. A test can therefore check
// the result on the line after the action, with no event loop turn between them. Set the fields
// before the action that asks, since they are read at that moment.
class WindowPrompts : public orlo::test::QuietPrompts {
public:
    // Left empty, the open panel replies as if it had been cancelled; with a path, it replies with
    // a list of that one entry.
    std::optional<QString> folder;
    // Grows by one entry per alert, in the order shown, so its size also tells whether a question
    // was asked at all.
    QStringList messages;
    // The index of the button that is pressed. In the list's delete question 0 confirms and 1 is
    // Cancel.
    int answer = 0;
    bool tick = false;
    void runOpenPanel(const orlo::FilePanelRequest&, std::function<void(std::optional<QStringList>)> reply) override
    {
        reply(folder ? std::optional<QStringList>(QStringList{*folder}) : std::nullopt);
    }
    // The order matters: the message is noted and the tick handed over before the reply, because
    // the reply runs the caller's next step at once, and that step may read the stored tick. The
    // tick's callback is checked first, as an alert need not have one.
    void runAlert(const orlo::Document*, const orlo::AlertRequest& alert, std::function<void(int)> reply) override
    {
        messages << alert.message;
        if (alert.suppressionAnswer)
            alert.suppressionAnswer(tick);
        reply(answer);
    }
};

// The batch code reaches prompts, settings, the URL opener and the batch manager through
// process-wide objects, so one test could change the outcome of the next. This fixture installs
// its own versions before each test and takes them out afterwards.
class BatchWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompts = std::make_shared<WindowPrompts>();
        orlo::DocumentController::shared().setPrompts(prompts);
        // A tick stored by an earlier run would silence the delete question, and the tests that
        // count its messages would then fail. The key is removed both here and in TearDown.
        orlo::SettingsStore::standard().remove(QString::fromLatin1(ZQBatchProcessingView::kConfirmKey));
        // The opener captures this fixture, so TearDown has to replace it before the fixture is
        // destroyed. Until then a reveal is noted in the list and no file manager opens.
        ZQTools::setURLOpener([this](const QUrl& url) { revealed << url; });
    }
    void TearDown() override
    {
        // The manager outlives the window controllers, which are locals of the test bodies and
        // already destroyed when this runs. No delegate set during a test may stay behind for the
        // next one.
        ZQBatchManager::shared().delegate = nullptr;
        ZQTools::setURLOpener(nullptr);
        orlo::DocumentController::shared().setPrompts(nullptr);
        orlo::SettingsStore::standard().remove(QString::fromLatin1(ZQBatchProcessingView::kConfirmKey));
    }
    // Writes the file when called and returns its local URL. A name with a folder in it, such as
    // sub/c.pdf, needs that folder to exist beforehand.
    QUrl pdf(const std::string& name, int pages = 1) const { return QUrl::fromLocalFile(windowPath(folder.makePdf(name, pages))); }
    // Files given to a window are checked asynchronously, so the list must not be read straight
    // after open(). This waits for the check to end, up to 20 seconds, then runs the event loop
    // once more for what is still queued. A timeout marks the test as failed but lets it go on.
    void settle(ZQBatchWindowController& window)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.batchPrecessingView()->presenter.isChecking(); }, 20000));
        QTest::qWait(1);
    }
    // Builds a row by itself, without a list or a presenter, for the tests that hand rows directly
    // to a panel or to the page-range check. No background check runs on it, so it can be used at
    // once.
    ZQBatchRow row(const QString& path, ZQPageRange range, const QString& text = QString()) const
    {
        auto made = std::make_shared<ZQBatchProcessingTableViewModel>();
        made->setupWithFileURL(QUrl::fromLocalFile(path));
        made->pageRange = range;
        made->pageRangeString = text;
        return made;
    }

    FixtureFolder folder;
    std::shared_ptr<WindowPrompts> prompts;
    QList<QUrl> revealed;
};

}  // namespace batchwindow

using namespace batchwindow;

// Opens one window three times in a row. The two document tools share a list and the wide layout
// with the tool column, while images to PDF drops the list and the column and is 200 points
// narrower: 1080 against 880.
TEST_F(BatchWindowTest, OpenersSizeTheWindowAndKeepOrEmptyTheList)
{
    ZQBatchWindowController window;
    window.open(Type::convertPDF, {}, {pdf("a.pdf"), pdf("b.pdf", 2)});
    settle(window);
    EXPECT_EQ(window.window()->width(), 1080);
    EXPECT_EQ(window.window()->height(), 600);
    EXPECT_TRUE(window.batchCollectionView()->isVisible());
    EXPECT_EQ(window.batchCollectionView()->width(), 240);
    ASSERT_TRUE(window.batchData);
    EXPECT_EQ(window.batchData->size(), 2);
    // The shared manager keeps a file list too, and it has to agree with the window's after the
    // check.
    EXPECT_EQ(ZQBatchManager::shared().filesData.size(), 2);

    // Opening with no URLs adds nothing, so the two rows seen below can only be those of the first
    // call.
    window.open(Type::OCR, {}, {});
    settle(window);
    EXPECT_EQ(window.batchData->size(), 2) << "a document tool after another keeps the files";
    EXPECT_EQ(window.window()->width(), 1080);

    window.open(Type::imageToPDF, {}, {});
    settle(window);
    EXPECT_TRUE(window.batchData->isEmpty()) << "images to PDF start from an empty list";
    EXPECT_EQ(window.window()->width(), 880);
    EXPECT_FALSE(window.batchCollectionView()->isVisible());
    EXPECT_TRUE(window.batchPrecessingView()->selectedFilesView()->isVisible());
}

// Makes one row dirty in each field a tool change should reset, and adds a second row whose file
// is missing. The click must clean the first and leave the second alone.
TEST_F(BatchWindowTest, PickingAToolResetsTheRowsAndShowsItsPanel)
{
    ZQBatchWindowController window;
    window.open(Type::convertPDF, {}, {pdf("a.pdf", 2)});
    settle(window);
    const ZQBatchRow listed = window.batchData->first();
    listed->pageRange = ZQPageRange::custom;
    listed->pageRangeString = "2";
    listed->pageRangeError = true;
    listed->state = State::success;
    // This row has no file behind it and goes straight into the window's list, past the
    // presenter's check, so its warning is exactly what is set here.
    auto gone = std::make_shared<ZQBatchProcessingTableViewModel>();
    gone->state = State::warning;
    gone->errorString = "File Not Exist";
    window.batchData->append(gone);
    // Opening the window may have logged events of its own; emptying the log lets the count of one
    // below stand for the click alone.
    ZQEventManager::shared().clearEvents();
    // The position is that of Batch Remove in the tool column, as the panel type and the event
    // name below confirm. A change in the order of the tools means changing this index too.
    QTest::mouseClick(window.batchCollectionView()->items()[8], Qt::LeftButton);
    EXPECT_EQ(gone->state, State::warning) << "picking a tool brings no missing file back";
    EXPECT_EQ(gone->errorString, "File Not Exist");
    EXPECT_EQ(listed->pageRange, ZQPageRange::allPages);
    EXPECT_TRUE(listed->pageRangeString.isEmpty());
    EXPECT_FALSE(listed->pageRangeError);
    EXPECT_EQ(listed->state, State::clock);
    EXPECT_TRUE(dynamic_cast<ZQBatchRemoveView*>(window.settingView()->currentView()));
    ASSERT_EQ(ZQEventManager::shared().events().size(), 1);
    EXPECT_EQ(ZQEventManager::shared().events()[0].action, "Tools_BatchRemove");
}

// The check before a run, by row: what passes, what is marked.
TEST_F(BatchWindowTest, PageRangesAreCheckedBeforeARun)
{
    // An image counts as a single page. Odd pages therefore pass and even pages do not, and a
    // typed range has to name page 1.
    const QString png = windowPath(folder.file("scan.png"));
    QImage(8, 8, QImage::Format_RGB32).save(png);
    const QString one = windowPath(folder.makePdf("one.pdf"));
    const QString two = windowPath(folder.makePdf("two.pdf", 2));
    // It has a PDF header but no objects, so no page count can be relied on. The check leaves such
    // a file unmarked, as its entry in the table expects.
    folder.writeFile("damaged.pdf", "%PDF-1.4\nbroken\n");
    const QString damaged = windowPath(folder.file("damaged.pdf"));
    // The last field serves twice: it is the expected return value of the check and the expected
    // mark on the row, which agree because each case is checked as a list of one.
    struct Case {
        QString path;
        ZQPageRange range;
        QString text;
        bool wrong;
    };
    // For the image the text must read as the number 1: "+1" and "01" pass, while "1-1" is refused
    // although it names the same page, and so is " 1" with its space. The PDFs are measured
    // against their page count: with two pages "1-2" passes and "3" does not. Empty custom text is
    // wrong for both kinds.
    const std::vector<Case> cases{
        {png, ZQPageRange::custom, "1", false},   {png, ZQPageRange::custom, "+1", false},
        {png, ZQPageRange::custom, "01", false},  {png, ZQPageRange::custom, "2", true},
        {png, ZQPageRange::custom, "0", true},    {png, ZQPageRange::custom, "1-1", true},
        {png, ZQPageRange::custom, " 1", true},   {png, ZQPageRange::custom, "", true},
        {png, ZQPageRange::evenPages, "", true},  {png, ZQPageRange::oddPages, "", false},
        {one, ZQPageRange::evenPages, "", true},  {two, ZQPageRange::evenPages, "", false},
        {two, ZQPageRange::custom, "1-2", false}, {two, ZQPageRange::custom, "3", true},
        {two, ZQPageRange::custom, "", true},     {damaged, ZQPageRange::evenPages, "", false},
        {one, ZQPageRange::allPages, "", false},
    };
    for (const Case& c : cases) {
        const ZQBatchRow checked = row(c.path, c.range, c.text);
        checked->pageRangeError = true;  // a mark left from an earlier check
        EXPECT_EQ(ZQBatchWindowController::markInvalidPageRanges({checked}), c.wrong)
            << QFileInfo(c.path).fileName().toStdString() << " " << int(c.range) << " '" << c.text.toStdString() << "'";
        EXPECT_EQ(checked->pageRangeError, c.wrong) << "every row the check passes loses its mark";
    }
    // A bad row does not stop the check of the rows after it.
    const QList<ZQBatchRow> rows{row(one, ZQPageRange::evenPages), row(two, ZQPageRange::evenPages),
                                 row(one, ZQPageRange::custom, "5")};
    // The one-page file has no even page and is marked, the two-page file has page 2 and passes,
    // and page 5 of one page is marked again. The single return value is true as soon as one row
    // is wrong; the marks say which.
    EXPECT_TRUE(ZQBatchWindowController::markInvalidPageRanges(rows));
    EXPECT_EQ(QList<bool>({rows[0]->pageRangeError, rows[1]->pageRangeError, rows[2]->pageRangeError}),
              QList<bool>({true, false, true}));
}

// The page-range cell edits through the app's page-range chooser: an entry clicked or a range
// typed goes to the row at once, and a typed range shows again in a new editor.
TEST_F(BatchWindowTest, ThePageRangeCellWritesTheChooserToTheRow)
{
    ZQBatchProcessingView view;
    view.resize(800, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setInputData({pdf("four.pdf", 4), pdf("other.pdf", 4)});
    // Both conditions are needed: the rows arrive asynchronously, and their fields are set by hand
    // just below, which the check still running might disturb.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.presenter.modelData.size() == 2 && !view.presenter.isChecking(); }, 20000));
    QTest::qWait(1);
    view.presenter.modelData[0]->pageRange = ZQPageRange::custom;
    view.presenter.modelData[0]->pageRangeString = "1-2";
    view.presenter.modelData[1]->pageRange = ZQPageRange::evenPages;
    // The column is looked up by its title, so the test holds when columns are added or moved. If
    // the title is gone the index stays -1 and the assertion stops the test.
    ZQBatchProcessingTableModel* model = view.tableModel();
    int column = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == "Page Range")
            column = c;
    ASSERT_GE(column, 0);
    // Opens the cell's editor through the view, as a user would, then fetches it: indexWidget also
    // returns an open editor. The cast gives null if the delegate made some other widget, so
    // callers assert on it.
    const auto editor = [&](int row) -> ZQPageRangeSelectView* {
        view.tableView()->edit(model->index(row, column));
        return qobject_cast<ZQPageRangeSelectView*>(view.tableView()->indexWidget(model->index(row, column)));
    };
    const ZQBatchRow first = view.presenter.modelData[0];

    ZQPageRangeSelectView* chooser = editor(0);
    ASSERT_TRUE(chooser);
    ComponentSelect* select = chooser->pageSelectView();
    QStringList titles;
    for (const auto& item : select->menuitemPropertys)
        titles << item->text;
    // The first three entries are fixed ranges and the fourth stands for a typed one. With "1-2"
    // in the row the editor therefore opens on index 3 and shows the row's text in place of the
    // example.
    EXPECT_EQ(titles, QStringList({"All Pages", "Odd Pages Only", "Even Pages Only", "e.g. 1,3-5,10"}));
    EXPECT_EQ(select->indexOfSelect(), 3);
    EXPECT_EQ(select->properties()->text.value_or(QString()), "1-2");

    // The mark is set by hand to show that a new choice clears it without waiting for the next
    // check.
    first->pageRangeError = true;
    select->selectItemAtIndex(1, true);
    EXPECT_EQ(first->pageRange, ZQPageRange::oddPages);
    EXPECT_FALSE(first->pageRangeError);

    // The custom entry, then typing: the row takes the text as it changes.
    select->selectItemAtIndex(3, true);
    // The text field is looked up only after the custom entry is chosen, then given the focus so
    // that the simulated keys reach it.
    auto* field = select->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    field->setFocus();
    QTest::keyClicks(field, "2,4x");
    EXPECT_EQ(first->pageRange, ZQPageRange::custom);
    EXPECT_EQ(first->pageRangeString, "2,4") << "only digits, commas and dashes are typed";

    // The second row's editor shows its fixed range; a new editor of the first shows the typed one.
    QAbstractItemDelegate* cell = view.tableView()->itemDelegateForColumn(column);
    ASSERT_TRUE(cell);
    // Closing goes through the delegate's own signal, which the view is connected to. The view
    // releases an editor with a deferred delete, so those events are delivered here; otherwise the
    // old chooser could still be around when the next one is opened. The pointer passed in must
    // not be used afterwards.
    const auto close = [&](QWidget* open) {
        emit cell->closeEditor(open);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    close(chooser);
    chooser = editor(1);
    ASSERT_TRUE(chooser);
    // The menu lists the fixed ranges in the order of the enum's values, so a fixed range converts
    // directly to its index.
    EXPECT_EQ(chooser->pageSelectView()->indexOfSelect(), int(ZQPageRange::evenPages));
    close(chooser);
    chooser = editor(0);
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->pageSelectView()->indexOfSelect(), 3);
    EXPECT_EQ(chooser->pageSelectView()->properties()->text.value_or(QString()), "2,4");
}

// Follows the panel's set of marks as a bit mask, together with the Apply button that depends on
// it. The button needs two things, files in the list and a mark chosen, and each is missing once.
TEST_F(BatchWindowTest, TheRemovePanelAppliesOnlyWithFilesAndAMark)
{
    ZQBatchRemoveView panel;
    std::shared_ptr<ZQBatchSettingItemViewModel> exported;
    int cancels = 0;
    panel.batchExport = [&](ZQBatchSettingItemView*, const std::shared_ptr<ZQBatchSettingItemViewModel>& data) { exported = data; };
    panel.cancelAction = [&](ZQBatchSettingItemView*) { ++cancels; };
    // An empty sub-choice is how the window opens the tool with nothing picked, and it gives a
    // mask of 0.
    panel.setSubType({});
    EXPECT_EQ(panel.data->options.rawValue(), 0);
    EXPECT_TRUE(panel.removeButton()->properties()->isDisabled);
    panel.setFilesData(QList<ZQBatchRow>{row(windowPath(folder.makePdf("a.pdf")), ZQPageRange::allPages)});
    EXPECT_TRUE(panel.removeButton()->properties()->isDisabled) << "no mark chosen";
    panel.setSubType(4);
    EXPECT_EQ(panel.checkBox(ZQBatchRemoveOptions::watermark)->properties()->checkboxType, componentCheckboxType::selected);
    EXPECT_FALSE(panel.removeButton()->properties()->isDisabled);
    // The text "4" could be converted to the number, yet the mask goes back to 0: the type of the
    // sub-choice counts, and the earlier watermark choice is dropped as well.
    panel.setSubType(QStringLiteral("4"));
    EXPECT_EQ(panel.data->options.rawValue(), 0) << "a sub-choice that is no number chooses nothing";

    panel.setSubType(1);
    panel.toggle(ZQBatchRemoveOptions::background);
    panel.toggle(ZQBatchRemoveOptions::batesNumber);
    // The sub-choice 1 stays in the mask while the two toggles add 8 and 32 between them: 1 + 8 +
    // 32 = 41.
    EXPECT_EQ(panel.data->options.rawValue(), 41);
    panel.removeButtonAction();
    // The panel hands over its own data object, not a copy, so later toggles also show in what the
    // receiver holds.
    EXPECT_EQ(exported, panel.data);
    panel.toggle(ZQBatchRemoveOptions::background);
    panel.toggle(ZQBatchRemoveOptions::batesNumber);
    // Toggling the same two again takes 40 away and leaves 1. That value alone does not enable
    // Apply, so a mask other than 0 is not enough.
    EXPECT_EQ(panel.data->options.rawValue(), 1);
    EXPECT_TRUE(panel.removeButton()->properties()->isDisabled);

    // While a run is under way the boxes are held and the button cancels.
    panel.setSubType(8);
    panel.setIsDisable(true);
    EXPECT_TRUE(panel.checkBox(ZQBatchRemoveOptions::watermark)->properties()->isDisabled);
    // A direct call to toggle is refused too, not just a click on the disabled box, so the mask of
    // a run under way stays at 8.
    panel.toggle(ZQBatchRemoveOptions::watermark);
    EXPECT_EQ(panel.data->options.rawValue(), 8);
    EXPECT_EQ(panel.removeButton()->properties()->buttonText.value_or(QString()), "Cancel");
    panel.removeButtonAction();
    EXPECT_EQ(cancels, 1);
    panel.setIsDisable(false);
    EXPECT_EQ(panel.removeButton()->properties()->buttonText.value_or(QString()), "Apply");
}

// A Batch Remove run started from the window's panel: the controls are held while it runs.
TEST_F(BatchWindowTest, ARunFromThePanelHoldsTheControlsUntilItEnds)
{
    // The results get a folder of their own inside the fixture's, so counting its files counts
    // finished outputs and not the sources.
    const QString out = windowPath(folder.path()) + "/out";
    QDir().mkdir(out);
    prompts->folder = out;
    ZQBatchWindowController window;
    // The sub-choice 4 ticks the watermark box at opening, so Apply is enabled once the files are
    // listed and the test can start the run without touching a box.
    window.open(Type::batchRemove, 4, {pdf("a.pdf", 2), pdf("b.pdf")});
    settle(window);
    auto* panel = dynamic_cast<ZQBatchRemoveView*>(window.settingView()->currentView());
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->removeButton()->properties()->isDisabled);
    // The hold exists only while the run lasts and could be over before a later check looks. It is
    // sampled whenever a row changes, and one moment with both the tool column and the window held
    // is enough.
    bool heldDuringRun = false;
    QObject::connect(window.batchPrecessingView()->tableModel(), &QAbstractItemModel::dataChanged, [&] {
        heldDuringRun = heldDuringRun || (window.batchCollectionView()->isDisable() && window.isDisable());
    });
    panel->removeButtonAction();
    // Both conditions are awaited because the second file may be on disk before the run has
    // finished and released the controls.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QDir(out).entryList(QDir::Files).size() == 2 && !window.isDisable(); }, 60000));
    EXPECT_TRUE(heldDuringRun);
    EXPECT_FALSE(window.batchCollectionView()->isDisable());
    EXPECT_EQ(window.batchData->at(0)->state, State::success);
    EXPECT_EQ(window.batchData->at(1)->state, State::success);
    EXPECT_EQ(panel->removeButton()->properties()->buttonText.value_or(QString()), "Apply");
}

// A file of one page has no even pages, so the run must end at the check: one alert, a mark on the
// row and no held controls. No output folder is set in the prompts, and none is needed to get this
// far.
TEST_F(BatchWindowTest, AnInvalidRangeStopsTheRunWithItsAlert)
{
    ZQBatchWindowController window;
    window.open(Type::batchRemove, 4, {pdf("one.pdf")});
    settle(window);
    window.batchData->first()->pageRange = ZQPageRange::evenPages;
    auto* panel = dynamic_cast<ZQBatchRemoveView*>(window.settingView()->currentView());
    ASSERT_TRUE(panel);
    panel->removeButtonAction();
    EXPECT_EQ(prompts->messages, QStringList{"Invalid page range"});
    EXPECT_TRUE(window.batchData->first()->pageRangeError);
    EXPECT_FALSE(window.isDisable());
}

// Goes through the delete question three ways: cancelled with the tick, skipped because of that
// tick, and asked again once the stored key is gone.
TEST_F(BatchWindowTest, DeletingAsksUnlessTurnedOff)
{
    ZQBatchProcessingView view;
    view.setInputData({pdf("a.pdf"), pdf("b.pdf"), pdf("c.pdf"), pdf("d.pdf"), pdf("e.pdf")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.presenter.modelData.size() == 5; }, 20000));
    // Selects b.pdf and d.pdf. The second call adds to the selection, as selectRow would replace
    // the first row, and the Rows flag extends it to the whole row.
    view.tableView()->selectRow(1);
    view.tableView()->selectionModel()->select(view.tableModel()->index(3, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    prompts->answer = 1;  // Cancel, with "Do not show this message again" ticked
    prompts->tick = true;
    view.fileDeleteAction();
    EXPECT_EQ(prompts->messages, QStringList{"Remove the selected files from the list?"});
    EXPECT_EQ(view.presenter.modelData.size(), 5) << "Cancel keeps every row";
    // The tick was stored although the answer was Cancel, and from now on the action removes
    // without asking. Rows 1 and 3 go, leaving a, c and e, so index 1 is now c.pdf.
    view.fileDeleteAction();
    EXPECT_EQ(prompts->messages.size(), 1) << "turned off: no second question";
    EXPECT_EQ(view.presenter.modelData.size(), 3);
    EXPECT_EQ(QFileInfo(view.presenter.modelData[1]->filePath).fileName(), "c.pdf");

    // Without the stored key the question is back, so this last round tests the wording for the
    // whole list and the confirming answer.
    orlo::SettingsStore::standard().remove(QString::fromLatin1(ZQBatchProcessingView::kConfirmKey));
    prompts->answer = 0;
    prompts->tick = false;
    view.fileDeleteAction();
    EXPECT_EQ(prompts->messages.last(), "Remove all files from the list?");
    EXPECT_TRUE(view.presenter.modelData.isEmpty());
    // As the question says: the list is empty, the files are where they were.
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf", "d.pdf", "e.pdf"})
        EXPECT_TRUE(std::filesystem::is_regular_file(folder.file(name))) << name;
    // The view was never shown, so isVisible would be false for all its children. isVisibleTo asks
    // whether the child would appear along with the view.
    EXPECT_TRUE(view.selectedFilesView()->isVisibleTo(&view));
    EXPECT_FALSE(view.deleteButton()->isEnabled());
}

// Runs the list's commands on one list in sequence, so each expected order builds on the step
// before.
TEST_F(BatchWindowTest, ContextMenuReorderingAndFolders)
{
    ZQBatchProcessingView view;
    view.resize(700, 400);
    std::filesystem::create_directory(folder.file("sub"));
    view.setInputData({pdf("a.pdf"), pdf("b.pdf"), pdf("sub/c.pdf")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.presenter.modelData.size() == 3; }, 20000));
    auto names = [&] {
        QStringList list;
        for (const auto& each : view.presenter.modelData)
            list << QFileInfo(each->filePath).fileName();
        return list;
    };
    // Dragging the first row below the last, inside the table.
    ZQBatchProcessingTableModel* model = view.tableModel();
    // The drag data is made by the model and handed back to it, as Qt does for a move within a
    // table. Target row 3 means the gap after the last of three rows. Taking a.pdf out shifts the
    // others up, so it ends at index 2 and not 3.
    std::unique_ptr<QMimeData> dragged(model->mimeData({model->index(0, 1)}));
    EXPECT_TRUE(dragged->hasFormat("private.table-row"));
    EXPECT_TRUE(model->dropMimeData(dragged.get(), Qt::MoveAction, 3, 0, {}));
    EXPECT_EQ(names(), QStringList({"b.pdf", "c.pdf", "a.pdf"}));

    view.show();
    // The row's rectangle is meaningful only once the table is laid out, hence the show() above.
    // Index 1 is c.pdf after the drag, the one file in the subfolder.
    const QRect second = view.tableView()->visualRect(model->index(1, 1));
    // The caller owns the menu. It is built for the row at the given point and never opened; its
    // actions are triggered directly.
    std::unique_ptr<QMenu> menu(view.makeContextMenu(second.center()));
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    // Reveal is triggered before remove, because remove takes away the very row that reveal refers
    // to.
    actions[2]->trigger();  // reveal
    ASSERT_EQ(revealed.size(), 1);
    EXPECT_EQ(QFileInfo(revealed[0].toLocalFile()).fileName(), "sub") << "the folder of the row under the pointer";
    actions[1]->trigger();  // remove
    EXPECT_EQ(names(), QStringList({"b.pdf", "a.pdf"}));
    actions[0]->trigger();  // select all
    EXPECT_EQ(view.selectModels().size(), 2);

    // A folder: PDFs two levels down are found, images are not, a link back into the tree ends.
    std::filesystem::create_directories(folder.file("tree/one/two"));
    folder.makePdf("tree/top.pdf");
    folder.makePdf("tree/one/two/deep.pdf");
    QImage(8, 8, QImage::Format_RGB32).save(windowPath(folder.file("tree/one/pic.png")));
    // The link points at a folder above itself. A walk that kept following it would not end, or
    // would list the same PDFs again; the expected list has each name once.
    std::filesystem::create_directory_symlink(folder.file("tree"), folder.file("tree/one/loop"));
    view.addFolderAt(windowPath(folder.file("tree")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view.presenter.isChecking(); }, 20000));
    QTest::qWait(1);
    // The names are sorted before comparing, since a folder walk promises no particular order. The
    // two files already listed stay: adding a folder extends the list.
    QStringList listed = names();
    listed.sort();
    EXPECT_EQ(listed, QStringList({"a.pdf", "b.pdf", "deep.pdf", "top.pdf"}));
}

// A folder of more files than the list takes at once: the first 5,000 are added, with a message.
TEST_F(BatchWindowTest, AFolderOverTheCapAddsTheFirstFilesAndSaysSo)
{
    ZQBatchProcessingView view;
    const auto one = folder.makePdf("one.pdf");
    std::filesystem::create_directory(folder.file("many"));
    // One file more than the limit is the smallest folder that goes over it. Copying a single
    // ready PDF avoids generating thousands.
    const int over = ZQBatchProcessingView::kFolderFileLimit + 1;
    for (int i = 0; i < over; ++i)
        std::filesystem::copy_file(one, folder.file("many/" + std::to_string(i) + ".pdf"));
    view.addFolderAt(windowPath(folder.file("many")));
    // The message is there as soon as the call returns, before the files have been checked, so
    // there is no wait ahead of this line.
    ASSERT_EQ(prompts->messages.size(), 1);
    // The number is formatted with the current locale, as its grouping sign differs between
    // systems.
    EXPECT_TRUE(prompts->messages[0].contains(QLocale().toString(ZQBatchProcessingView::kFolderFileLimit)))
        << prompts->messages[0].toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view.presenter.isChecking(); }, 120000));
    QTest::qWait(1);
    EXPECT_EQ(view.presenter.modelData.size(), ZQBatchProcessingView::kFolderFileLimit);

    // One file fewer than the cap is no message.
    std::filesystem::remove(folder.file("many/0.pdf"));
    // Two files are removed because the folder held one over the limit: 5,001 less 2 is 4,999.
    std::filesystem::remove(folder.file("many/1.pdf"));
    prompts->messages.clear();
    // The list still holds the rows of the first round, so it is emptied to let the final count
    // cover this folder alone.
    view.clearData();
    view.addFolderAt(windowPath(folder.file("many")));
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view.presenter.isChecking(); }, 120000));
    QTest::qWait(1);
    EXPECT_EQ(view.presenter.modelData.size(), ZQBatchProcessingView::kFolderFileLimit - 1);
}

// The question before a run over locked files is a sheet of the window: Cancel ends it, Continue
// ends it and goes on.
TEST_F(BatchWindowTest, ThePasswordQuestionIsASheetWithCancelAndContinue)
{
    QWidget window;
    window.resize(600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const bool proceed : {false, true}) {
        SCOPED_TRACE(proceed ? "Continue" : "Cancel");
        int went = 0;
        // Guarded, because the sheet is deleted after its answer: the pointer then turns null by
        // itself, and the end of the loop waits for just that.
        QPointer<ZQBatchProcessingPasswordAlertViewController> question =
            ZQBatchProcessingPasswordAlertViewController::askToSkipLockedFiles(&window, [&] { ++went; });
        ASSERT_TRUE(question);
        QWidget* sheet = question->view()->window();
        EXPECT_EQ(ZQSheet::sheetParent(sheet), &window);
        EXPECT_EQ(question->titleLabel->text(),
                  "At least one file in the list requires a password before you can proceed. Continuing the current "
                  "operation will skip these undecrypted files. Do you want to continue?");
        EXPECT_EQ(question->cancelButton->properties()->type, componentButtonType::textGray);
        EXPECT_EQ(question->cancelButton->properties()->buttonText, "Cancel");
        EXPECT_EQ(question->continueButton->properties()->type, componentButtonType::primary);
        EXPECT_EQ(question->continueButton->properties()->buttonText, "Continue");
        // A button without its action leaves the sheet up.
        std::function<void()> kept = std::exchange(question->cancelAction, {});
        question->cancelButton->contendButtonClick(nullptr);
        EXPECT_EQ(batchtest::passwordQuestion(), question.data());
        question->cancelAction = kept;

        ASSERT_TRUE(batchtest::answerPasswordQuestion(proceed));
        EXPECT_EQ(went, proceed ? 1 : 0);
        EXPECT_FALSE(ZQSheet::attachedSheet(&window));
        EXPECT_FALSE(batchtest::passwordQuestion());
        EXPECT_TRUE(QTest::qWaitFor([&] {
            // A deferred delete is not certain to run in a nested wait, so it is delivered
            // explicitly on each poll.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return question.isNull();
        }, 2000)) << "the sheet goes with its answer";
    }
}

// The Encrypt button checks only that each password switched on is filled in. Whether the two
// differ is checked when it is pressed, so equal passwords leave it enabled and end in an alert.
TEST_F(BatchWindowTest, TheSecurityPanelChecksItsPasswords)
{
    ZQBatchSecurityView panel;
    std::shared_ptr<ZQBatchSettingItemViewModel> exported;
    panel.batchExport = [&](ZQBatchSettingItemView*, const std::shared_ptr<ZQBatchSettingItemViewModel>& data) { exported = data; };
    panel.setFilesData(QList<ZQBatchRow>{row(windowPath(folder.makePdf("a.pdf")), ZQPageRange::allPages)});
    ZQSecurityContentView* content = panel.securityContentView();
    auto disabled = [&] { return panel.encryptButton()->properties()->isDisabled; };
    EXPECT_TRUE(disabled()) << "no password switched on";
    content->openPwdCheckBox()->click();
    EXPECT_TRUE(disabled()) << "open password on and empty";
    content->openPasswordView()->setText("open");
    // The text is set from code and not typed, so the button's state is refreshed by hand before
    // it is read.
    panel.updateEncryptButtonEnabledState();
    EXPECT_FALSE(disabled());
    content->ownerPwdCheckBox()->click();
    panel.updateEncryptButtonEnabledState();
    EXPECT_TRUE(disabled()) << "permissions password on and empty";
    content->ownerPasswordView()->setText("open");
    panel.updateEncryptButtonEnabledState();
    EXPECT_FALSE(disabled());
    panel.encryptButtonAction();
    EXPECT_FALSE(exported) << "equal passwords are refused";
    EXPECT_EQ(prompts->messages,
              QStringList{"The Open and Owner passwords cannot be the same. Please change either the Open or the Owner Password."});
    content->ownerPasswordView()->setText("owner");
    // The model says what is allowed, while the exported options say what is restricted, so the
    // sense is reversed: printing allowed leaves its bit at 0, and editing not allowed sets the
    // copying bit.
    content->model()->printAllowed = true;
    content->model()->editAllowed = false;
    panel.encryptButtonAction();
    ASSERT_EQ(exported, panel.data);
    EXPECT_TRUE(panel.data->isOpenPassword);
    EXPECT_TRUE(panel.data->isPermission);
    EXPECT_EQ(panel.data->permissionString, "owner");
    EXPECT_EQ(panel.data->restrictOptions & ZQBatchSecurityRestrictOptions::printing, 0);
    EXPECT_NE(panel.data->restrictOptions & ZQBatchSecurityRestrictOptions::copying, 0);
    panel.setIsDisable(true);
    EXPECT_TRUE(disabled());
    EXPECT_TRUE(content->isDisable());
}

// The chosen level travels through the settings store: the first panel writes it and a second,
// separate panel reads it when it loads. During a run this panel has a Cancel button of its own,
// where the removal panel changes the text of its single one.
TEST_F(BatchWindowTest, TheCompressionPanelRemembersItsLevelAndSwapsForCancel)
{
    const QString key = QStringLiteral("kCompressNewSettingType");
    // With no stored value the panel falls back to medium. A level left by an earlier run would
    // hide that default.
    orlo::SettingsStore::standard().remove(key);
    ZQBatchCompressView first;
    first.reloadData();
    EXPECT_EQ(first.compressView()->model()->modelsType, ZQCompressModelsType::medium);
    EXPECT_TRUE(first.applyButton()->properties()->isDisabled) << "no files";
    first.setFilesData(QList<ZQBatchRow>{row(windowPath(folder.makePdf("a.pdf")), ZQPageRange::allPages)});
    EXPECT_FALSE(first.applyButton()->properties()->isDisabled);
    first.compressView()->chooseType(ZQCompressModelsType::low);
    std::shared_ptr<ZQBatchSettingItemViewModel> exported;
    first.batchExport = [&](ZQBatchSettingItemView*, const std::shared_ptr<ZQBatchSettingItemViewModel>& data) { exported = data; };
    first.compressButtonAction();
    ASSERT_TRUE(exported);
    // The panel exports its settings as the common base type, and the static cast does no check at
    // run time; it relies on this panel exporting a compression model.
    EXPECT_EQ(std::static_pointer_cast<ZQCompressSettingModel>(exported)->modelsType, ZQCompressModelsType::low);
    EXPECT_EQ(orlo::SettingsStore::standard().value(key).toInt(), 2);
    ZQBatchCompressView next;
    next.reloadData();
    EXPECT_EQ(next.compressView()->model()->modelsType, ZQCompressModelsType::low) << "a new window opens on the stored level";

    int cancels = 0;
    first.cancelAction = [&](ZQBatchSettingItemView*) { ++cancels; };
    // isVisible is true only for a widget whose parents are shown as well, so the panel has to be
    // on screen before its two buttons are compared.
    first.show();
    first.setIsDisable(true);
    EXPECT_FALSE(first.applyButton()->isVisible());
    EXPECT_TRUE(first.cancelButton()->isVisible());
    first.cancelButtonAction();
    EXPECT_EQ(cancels, 1);
    first.setIsDisable(false);
    EXPECT_TRUE(first.applyButton()->isVisible());
    // TearDown does not know this key, so the test removes it itself.
    orlo::SettingsStore::standard().remove(key);
}

// Changing the tool swaps the panel shown but keeps the earlier one alive, so the plain pointer
// taken here stays valid, and coming back must give the same object with its settings. Holding for
// a run reaches the current panel only.
TEST_F(BatchWindowTest, TheHostKeepsOnePanelPerTool)
{
    ZQBatchSettingView host;
    host.setFilesData(QList<ZQBatchRow>{row(windowPath(folder.makePdf("a.pdf")), ZQPageRange::allPages)});
    host.setType(Type::compress);
    ZQBatchSettingItemView* compress = host.currentView();
    EXPECT_TRUE(dynamic_cast<ZQBatchCompressView*>(compress));
    host.setType(Type::security);
    EXPECT_TRUE(dynamic_cast<ZQBatchSecurityView*>(host.currentView()));
    host.setIsDisable(true);
    EXPECT_TRUE(host.currentView()->isDisable());
    EXPECT_FALSE(compress->isDisable()) << "only the shown tool's panel is held";
    host.setType(Type::compress);
    EXPECT_EQ(host.currentView(), compress);
    host.setType(Type::OCR);
    EXPECT_TRUE(dynamic_cast<ZQBatchOCRPanel*>(host.currentView()));
    host.setType(Type::convertPDF);
    EXPECT_TRUE(dynamic_cast<ZQBatchConvertPDFView*>(host.currentView()));
}

// A locked row's lock asks for the permissions password: a wrong one keeps the prompt with its
// error, the right one unlocks the row, Cancel leaves it locked.
TEST_F(BatchWindowTest, TheLockOfARowAsksForItsPassword)
{
    ZQBatchWindowController window;
    const auto plain = folder.makePdf("plain.pdf", 2);
    // The open password is empty and the owner password is not, so the file can be read and listed
    // without a question, but changing it is forbidden. That is enough to lock the row for the
    // watermark tool.
    const QUrl locked = QUrl::fromLocalFile(windowPath(folder.encrypt(plain, "nochange.pdf", "", "owner", 256, {"--modify=none"})));
    window.open(Type::watermark, {}, {locked});
    settle(window);
    ASSERT_EQ(window.batchData->size(), 1);
    // From here on this name hides the fixture's helper of the same name. The row is shared with
    // the list, so the unlocking shows in it directly.
    const ZQBatchRow row = window.batchData->first();
    ASSERT_TRUE(row->isLock);
    QTableView* table = window.batchPrecessingView()->tableView();
    const int nameColumn = [&] {
        for (int c = 0; c < table->model()->columnCount(); ++c)
            if (table->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == QStringLiteral("File Name"))
                return c;
        return -1;
    }();
    ASSERT_GE(nameColumn, 0);
    window.window()->show();
    const QRect cell = table->visualRect(table->model()->index(0, nameColumn));
    // The prompt is a top-level window that the test gets no pointer to, so it is searched for
    // among the visible ones. A closed prompt may still exist for a while, and the visibility test
    // leaves it out.
    auto prompt = [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<ZQPasswordInputWindow*>(widget); found && found->isVisible())
                return found;
        return static_cast<ZQPasswordInputWindow*>(nullptr);
    };
    // Cancel comes first because it leaves the row locked. After the right password there would be
    // no lock left to click.
    for (const bool cancel : {true, false}) {
        // The click lands on the rectangle that the name cell itself computes for its lock, so the
        // test follows a change in the cell's layout.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, ZQBatchProcessingNameTableCell::lockRect(cell).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return prompt() != nullptr; }, 3000));
        ZQPasswordInputWindow* shown = prompt();
        if (cancel) {
            shown->cancelButtonAction();
            QTest::qWait(1);
            EXPECT_TRUE(row->isLock);
            continue;
        }
        // The wrong and the right password go into the same prompt, which shows that a failed
        // attempt can be followed by another without opening it again.
        shown->secureTextFiled()->activeField()->setText(QStringLiteral("wrong"));
        shown->confirmButton()->click();
        QTest::qWait(1);
        EXPECT_TRUE(shown->isVisible()) << "a wrong password keeps the prompt";
        EXPECT_FALSE(shown->passwordErrorLabel()->text().isEmpty());
        EXPECT_TRUE(row->isLock);
        shown->secureTextFiled()->activeField()->setText(QStringLiteral("owner"));
        shown->confirmButton()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !row->isLock; }, 3000));
        // The row keeps the password that unlocked it, beside the cleared lock.
        EXPECT_EQ(row->password, QStringLiteral("owner"));
    }
}

TEST_F(BatchWindowTest, RowCellsShowThePictureTheHoveredDeleteButtonAndTheWarningTip)
{
    namespace Options = ZQBatchProcessingTableViewOptions;
    using Model = ZQBatchProcessingTableModel;
    ZQBatchProcessingView view;
    view.resize(900, 500);
    view.show();
    QList<QUrl> images;
    // One picture much wider than tall and one much taller than wide, so that fitting only one of
    // the two sides would be noticed.
    for (const auto& [name, size] : {std::pair{"wide.png", QSize(400, 100)}, std::pair{"tall.png", QSize(50, 300)}}) {
        const QString path = windowPath(folder.file(name));
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(picture.save(path));
        images << QUrl::fromLocalFile(path);
    }
    view.setInputType(Type::imageToPDF);
    view.setInputData(images);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.presenter.modelData.size() == 2; }, 20000));
    QTest::qWait(1);
    Model* model = view.tableModel();
    const int name = model->columnOf(Options::fileName);
    for (int row = 0; row < 2; ++row) {
        const QPixmap picture = qvariant_cast<QPixmap>(model->index(row, name).data(Model::ThumbnailRole));
        ASSERT_FALSE(picture.isNull());
        // Both rectangles start at the origin, so contains compares width and height at once. The
        // picture may be up to twice the nominal size in each direction.
        EXPECT_TRUE(QRect(QPoint(), Model::kThumbnailSize * 2).contains(QRect(QPoint(), picture.size())));
    }
    EXPECT_EQ(view.tableView()->rowHeight(0), 80) << "high enough for the picture";

    SCOPED_TRACE("the warning tip");
    const ZQBatchRow tall = view.presenter.modelData[1];
    tall->state = State::warning;
    // Changing the row's fields redraws nothing by itself; this call makes the view look at the
    // row again and decide about the tip.
    view.refreshUIWithModel(tall);
    EXPECT_FALSE(view.toolTipView()) << "a warning without a text shows no tip";
    tall->errorString = QStringLiteral("File Not Exist");
    view.refreshUIWithModel(tall);
    ComponentToolTip* tip = view.toolTipView();
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->properties()->title, "File Not Exist");
    const QRect status = view.tableView()->visualRect(model->index(1, model->columnOf(Options::state)));
    // QRect's bottom() is the last row of pixels inside, one less than top plus height: a window
    // at 100 with height 30 has bottom 129. Adding 1 gives 130, which must be the global top edge
    // of the status cell.
    EXPECT_EQ(tip->window()->geometry().bottom() + 1, view.tableView()->viewport()->mapToGlobal(status.topLeft()).y())
        << "the bubble stands on the status cell";
    // The mouse over another row, then out of the table: the bubble goes with it.
    QMouseEvent overOther(QEvent::MouseMove, QPointF(status.center().x(), 4), QPointF(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.tableView()->viewport(), &overOther);
    EXPECT_FALSE(tip->isInViewHierarchy()) << "a row's bubble leaves when the mouse is over another row";
    view.refreshUIWithModel(tall);
    ASSERT_TRUE(tip->isInViewHierarchy());
    QEvent left(QEvent::Leave);
    QCoreApplication::sendEvent(view.tableView()->viewport(), &left);
    EXPECT_FALSE(tip->isInViewHierarchy()) << "the bubble leaves with the mouse";

    SCOPED_TRACE("the delete button of the hovered row");
    const int deleteColumn = model->columnOf(Options::deleteButton);
    ASSERT_GE(deleteColumn, 0);
    const ZQBatchRow wide = view.presenter.modelData[0];
    // Row 1 is hovered first so that moving to row 0 has a mark to clear.
    view.setHoverRow(1);
    view.setHoverRow(0);
    EXPECT_TRUE(wide->hover);
    EXPECT_FALSE(tall->hover) << "one row hovered at a time";
    // Clicks where the delete button is drawn, whether or not it is there now, so the same helper
    // serves the cases in which nothing may happen.
    auto clickDelete = [&](int row) {
        const QRect cell = view.tableView()->visualRect(model->index(row, deleteColumn));
        QTest::mouseClick(view.tableView()->viewport(), Qt::LeftButton, {},
                          ZQBatchProcessingDeleteTableCell::buttonRect(cell).center());
    };
    view.setIsDisable(true);
    clickDelete(0);
    EXPECT_EQ(view.presenter.modelData.size(), 2) << "no delete during a run";
    view.setIsDisable(false);
    // The hover is set again because the delete button works only on a hovered row, and this click
    // is meant to succeed.
    view.setHoverRow(0);
    clickDelete(0);
    ASSERT_EQ(view.presenter.modelData.size(), 1);
    EXPECT_EQ(view.presenter.modelData.first(), tall);
    EXPECT_TRUE(prompts->messages.isEmpty()) << "the row's own button asks nothing";
    // -1 stands for no row. The click that follows hits the same spot as the one that deleted, now
    // without effect.
    view.setHoverRow(-1);
    EXPECT_FALSE(tall->hover);
    clickDelete(0);
    EXPECT_EQ(view.presenter.modelData.size(), 1) << "a row not hovered shows no button";

    view.setInputType(Type::convertPDF);
    view.setInputData({pdf("a.pdf")});
    // Two rows are expected: the remaining image and the new PDF. Changing the type on the view
    // alone keeps the list; it is the window's open() that emptied it for images to PDF.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.presenter.modelData.size() == 2; }, 20000));
    // Row 0 is still an image file and has no picture either, so the tool decides and not the kind
    // of file.
    for (int row = 0; row < 2; ++row)
        EXPECT_TRUE(model->index(row, model->columnOf(Options::fileName)).data(Model::ThumbnailRole).isNull())
            << "pictures only for images to PDF";
}
