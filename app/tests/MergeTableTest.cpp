/*
 * Drives one ZQMergeView per test, fed with PDFs written to a FixtureFolder, and reads the results
 * back from the view's file list, its table model and grabbed pixels. Files enter through
 * addFilePathsWithUrls; selection, drops and header clicks then go through the Qt table, while the
 * view keeps its own marks on the file objects. Alerts go to scripted prompts that SetUp installs
 * in the shared ZQDocumentController and TearDown takes out again. The component library must be
 * loaded before any colour is compared.
 */
#include "tools/ZQNFileAttribute.h"
#include "pages/ZQMergeView.h"
#include "pages/ZQNMergeTableCells.h"

#include "AppearanceTestSupport.h"
#include "DocumentTestSupport.h"
#include "widgets/ZQPasswordInputWindow.h"
#include "widgets/ZQSecureTextFiled.h"
#include "platform/SettingsStore.h"
#include "support/FixtureFolder.h"
#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTableView>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using orlo::test::FixtureFolder;

// Expected colours are looked up by key in the same library the widgets draw from, so the tests
// compare against the appearance now in force instead of fixed values.
QColor token(const char* key)
{
    return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(key));
}

class MergeTableTest : public ::testing::Test {
protected:
    // Google Test runs this once before it constructs the first fixture object, so the library is
    // loaded before any ZQMergeView member is built.
    static void SetUpTestSuite() { ComponentLibrary::shared()->parserExcel(QString()); }
    void SetUp() override
    {
        // A new script for each test starts with no recorded alerts, which is what lets tests
        // check exact alert counts.
        prompts = std::make_shared<doctest::ScriptedPrompts>();
        ZQDocumentController::shared()->setPrompts(prompts);
        // The setting is stored outside the fixture. A "YES" left there by the test that ticks the
        // box would silence the question in a later test or a later run.
        orlo::SettingsStore::standard().remove(ZQMergeView::kClearPromptKey);
        view.revealFile = [this](const QString& path) { revealed << path; };
        view.resize(800, 600);
    }
    // The shared controller outlives the test, so without this it would keep pointing later tests
    // at this one's script.
    void TearDown() override { ZQDocumentController::shared()->setPrompts(nullptr); }

    QString pdf(const std::string& name, int pages = 1)
    {
        return QString::fromStdString(fixtures.makePdf(name, pages).string());
    }
    // Files named by the letters, in that order.
    void addFiles(const QStringList& names)
    {
        QStringList paths;
        for (const QString& name : names)
            paths << pdf(name.toStdString());
        view.addFilePathsWithUrls(paths);
    }
    // Only the last suffix is cut, so "a.png" and "a.pdf" both read "a" here. The order is that of
    // the list itself, not of the selection.
    QStringList names() const
    {
        QStringList shown;
        for (const auto& file : view.files)
            shown << QFileInfo(file->fileName).completeBaseName();
        return shown;
    }
    // Reads the view's own list of selected files, which it has to keep in step with the table's
    // selection model. Checking it after selectRows tests that link.
    QStringList selectedNames() const
    {
        QStringList shown;
        for (const auto& file : view.selectModels)
            shown << QFileInfo(file->fileName).completeBaseName();
        return shown;
    }
    // The rows go in with a single select call: the Rows flag widens each column 0 index to its
    // full row, and ClearAndSelect drops whatever was selected before.
    void selectRows(std::initializer_list<int> rows)
    {
        QItemSelection selection;
        for (int row : rows)
            selection.select(view.model()->index(row, 0), view.model()->index(row, 0));
        view.tableView()->selectionModel()->select(selection,
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    FixtureFolder fixtures;
    std::shared_ptr<doctest::ScriptedPrompts> prompts;
    ZQMergeView view;
    QStringList revealed;
};

// The thresholds are one file for the table and Clear, and two for Merge, since a single file has
// nothing to be merged with.
TEST_F(MergeTableTest, ButtonsAndEmptyAreaFollowTheFileCount)
{
    struct Case {
        int files;
        bool table, clear, merge;
    };
    const Case cases[] = {{0, false, false, false}, {1, true, true, false}, {2, true, true, true}};
    // A child widget reports isVisible() as false until its window is shown, so the visibility
    // checks need this first.
    view.show();
    for (const Case& c : cases) {
        // Emptying the list directly does not go through the view. The addFilePathsWithUrls call
        // below is what brings the buttons and the empty area up to date, even in the first round,
        // where it gets no paths.
        view.files.clear();
        QStringList paths;
        for (int i = 0; i < c.files; ++i)
            paths << pdf("f" + std::to_string(i) + ".pdf");
        view.addFilePathsWithUrls(paths);
        SCOPED_TRACE(c.files);
        EXPECT_EQ(view.tableView()->isVisible(), c.table);
        EXPECT_EQ(view.blankView()->isVisible(), !c.table);
        EXPECT_EQ(view.clearButton()->isEnabled(), c.clear);
        EXPECT_EQ(view.mergeButton()->isEnabled(), c.merge);
    }
}

TEST_F(MergeTableTest, EmptyAreaFollowsTheTheme)
{
    // Each call renders the widget again, so it picks up the current theme. The pixel at 2,2 lies
    // in the corner, away from what is drawn in the middle.
    const auto background = [&] { return view.blankView()->grab().toImage().pixelColor(2, 2); };
    view.show();
    const QColor light = token("colorBg/layout-low");
    EXPECT_EQ(background(), light);
    appearancetest::showAppearance(true);
    // If both appearances had the same colour, the next check would pass without any repaint, so
    // the difference is checked first.
    EXPECT_NE(token("colorBg/layout-low"), light);
    EXPECT_EQ(background(), token("colorBg/layout-low"));
    // The appearance applies to the whole application and has to be put back for the tests that
    // follow. The last check also shows that the way back repaints.
    appearancetest::showAppearance(false);
    ComponentAppearance::setApplicationAppearance(std::nullopt);
    EXPECT_EQ(background(), light);
}

// Hover and selection share one colour, so a row that has both looks the same as a row that has
// either.
TEST_F(MergeTableTest, RowBackgroundShowsSelectionOrHover)
{
    struct Case {
        bool select, hover;
        const char* color;
    };
    const Case cases[] = {{false, false, "colorFill/hight"},
                          {true, false, "colorPrimary/bg-active"},
                          {false, true, "colorPrimary/bg-active"},
                          {true, true, "colorPrimary/bg-active"}};
    for (const Case& c : cases) {
        ZQNFileAttribute file;
        file.select = c.select;
        file.hover = c.hover;
        // A failure prints the two flags side by side: "10" is a row that is selected but not
        // hovered.
        EXPECT_EQ(ZQNMergeTableRowView::backgroundColor(file), token(c.color)) << c.select << c.hover;
    }
    // And on screen: the table's own selection highlight is not drawn, the mark is.
    ASSERT_NE(token("colorFill/hight"), token("colorPrimary/bg-active"));
    addFiles({"a.pdf", "b.pdf"});
    view.show();
    selectRows({1});
    // Lets the pending layout and paint events run, so that the row positions and the grabbed
    // picture agree.
    QCoreApplication::processEvents();
    const QImage shot = view.tableView()->viewport()->grab().toImage();
    const QRect second = view.tableView()->visualRect(view.model()->index(1, ZQMergeFileTableModel::sizeColumn));
    const QRect first = view.tableView()->visualRect(view.model()->index(0, ZQMergeFileTableModel::sizeColumn));
    // visualRect answers in points, but the picture is in device pixels. With a ratio of 2, a cell
    // starting at 400,40 is sampled at 402,42 times 2, which is pixel 804,84.
    const qreal scale = shot.devicePixelRatio();
    EXPECT_EQ(shot.pixelColor((second.topLeft() + QPoint(2, 2)) * scale), token("colorPrimary/bg-active"));
    EXPECT_EQ(shot.pixelColor((first.topLeft() + QPoint(2, 2)) * scale), token("colorFill/hight"));
}

TEST_F(MergeTableTest, HeaderSectionsAreFilledWithADividerAtTheirLeftEdge)
{
    addFiles({"a.pdf"});
    view.show();
    QCoreApplication::processEvents();
    QHeaderView* header = view.tableView()->horizontalHeader();
    EXPECT_EQ(header->model()->headerData(ZQMergeFileTableModel::nameColumn, Qt::Horizontal).toString(), "File Name");
    const QImage shot = header->grab().toImage();
    const int left = header->sectionViewportPosition(ZQMergeFileTableModel::sizeColumn);
    const int middle = header->height() / 2;
    // Three points before the right end and two below the top is clear of both the title and the
    // divider, so only the fill is read.
    EXPECT_EQ(shot.pixelColor(left + header->sectionSize(ZQMergeFileTableModel::sizeColumn) - 3, 2),
              token("colorFill/4"));
    // The divider is half a point: it blends into the fill at the section's left edge, mid-height
    // only; the 4 points at either end stay filled.
    EXPECT_NE(shot.pixelColor(left, middle), token("colorFill/4"));
    EXPECT_EQ(shot.pixelColor(left, 1), token("colorFill/4"));
    // The line stands at the rect's left edge, x 10, and runs from 0 + 4 to 30 - 4, so from y 4 to
    // y 26.
    EXPECT_EQ(ZQNMergeTableHeaderCell::dividerLine(QRectF(10, 0, 100, 30)), QLineF(10, 4, 10, 26));
}

TEST_F(MergeTableTest, EmptyAreaTakesDragsByTheirFirstFileThatIsNotAPDF)
{
    struct Case {
        QStringList paths;
        bool accepted;
    };
    const Case cases[] = {
        {{"/x/scan.PDF"}, true},
        {{"/x/photo.HEIC"}, true},
        {{"/x/notes.txt"}, false},
        {{"/x/a.pdf", "/x/b.docx"}, false},
        {{"/x/a.png", "/x/b.docx"}, true},
        {{"/x/a.pdf", "/x/b.pdf"}, true},
        {{"/x/a.pdf", "/x/b.jpg", "/x/c.txt"}, true},
        {{}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZQMergeBlankDragView::acceptsPaths(c.paths), c.accepted) << c.paths.join(' ').toStdString();

    // A link to a PDF counts as the PDF.
    const QString target = pdf("real.pdf");
    // The link's own suffix is not a PDF's, so it can only be accepted by following it to
    // real.pdf.
    const QString link = QString::fromStdString(fixtures.file("link.bin").string());
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_TRUE(ZQMergeBlankDragView::acceptsPaths({link}));
    QMimeData none;
    // Text that merely reads like a path carries no URLs, and a drag without file URLs is refused.
    none.setText("/x/a.pdf");
    EXPECT_FALSE(ZQMergeBlankDragView::acceptsDrag(none));
}

TEST_F(MergeTableTest, EmptyAreaHandsOnDropsAndClicks)
{
    int adds = 0;
    view.addFilesAction = [&](ZQMergeView* sender) {
        EXPECT_EQ(sender, &view);
        ++adds;
    };
    view.show();
    ZQMergeBlankDragView* target = view.blankView()->dragView();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    EXPECT_EQ(adds, 1);

    // Every file of a drag that is taken reaches the list, also one that is neither PDF nor image.
    const QString a = QString::fromStdString(fixtures.file("a.png").string());
    // A real picture is written, so the dropped path can be opened as an image.
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(a));
    fixtures.writeFile("notes.txt", "plain");
    const QString text = QString::fromStdString(fixtures.file("notes.txt").string());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(text)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    // QWidget declares event() protected, while QObject has it public. Calling through the base
    // type compiles, and the virtual call still ends in the widget's own handlers.
    static_cast<QObject*>(target)->event(&enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    static_cast<QObject*>(target)->event(&drop);
    EXPECT_EQ(names(), (QStringList{"a", "notes"}));
}

// The payload lists row numbers separated by commas, and the gap is counted in the order before
// the move. For "0,3" into gap 2, A and D leave and go in between B and C, giving B, A, D, C. The
// dragged rows keep their order among themselves.
TEST_F(MergeTableTest, RowsMoveTogetherToTheGapTheyAreDroppedIn)
{
    const struct {
        QByteArray rows;
        int gap;
        QStringList order;
    } drags[] = {
        {"0,1", 3, {"C", "A", "B", "D"}},
        {"0,3", 2, {"B", "A", "D", "C"}},
        {"2", 0, {"C", "A", "B", "D"}},
        {"1", 4, {"A", "C", "D", "B"}},
    };
    for (const auto& drag : drags) {
        view.files.clear();
        addFiles({"A.pdf", "B.pdf", "C.pdf", "D.pdf"});
        // Gives the view a mark to lose. It also shows that the rows to move come from the payload
        // and not from the selection, as "2" moves C while A is selected.
        selectRows({0});
        QMimeData data;
        data.setData(ZQMergeFileTableModel::kDraggedType, drag.rows);
        EXPECT_TRUE(view.model()->dropMimeData(&data, Qt::MoveAction, drag.gap, 0, {})) << drag.rows.constData();
        EXPECT_EQ(names(), drag.order) << drag.rows.constData();
        // The number shown is the position in the list, not something that travels with the file,
        // so the last row reads 4 after every move.
        EXPECT_EQ(view.model()->index(3, ZQMergeFileTableModel::numberColumn).data().toString(), "4");
        // No mark is left standing on a row that moved.
        EXPECT_TRUE(view.selectModels.empty());
        EXPECT_FALSE(std::any_of(view.files.begin(), view.files.end(), [](const auto& file) { return file->select; }));
    }
    // Onto a row rather than between rows, or with rows that are not there: nothing moves.
    QMimeData onto;
    onto.setData(ZQMergeFileTableModel::kDraggedType, "0");
    const QStringList before = names();
    // Qt reports a drop on an item as row -1 with that item as the parent; a drop between rows has
    // a row number and no parent.
    EXPECT_FALSE(view.model()->dropMimeData(&onto, Qt::MoveAction, -1, -1, view.model()->index(2, 0)));
    onto.setData(ZQMergeFileTableModel::kDraggedType, "0,9");
    // One row out of range refuses the whole drop: row 0 exists, but it does not move on its own.
    EXPECT_FALSE(view.model()->dropMimeData(&onto, Qt::MoveAction, 1, 0, {}));
    EXPECT_EQ(names(), before);
}

// Names are compared with their numbers taken as numbers, so file2 comes before file10, which a
// plain text comparison would turn round. A second click on the same header reverses the order.
// The sizes follow the page counts 1, 3 and 6.
TEST_F(MergeTableTest, NameAndSizeHeadersSortTheListTheOthersDoNot)
{
    const QString big = pdf("file10.pdf", 6);
    const QString small = pdf("file2.pdf", 1);
    const QString middle = pdf("Alpha.pdf", 3);
    view.addFilePathsWithUrls({big, small, middle});
    QHeaderView* header = view.tableView()->horizontalHeader();

    // Emitting the signal runs the view's handler directly, without having to find a section's
    // place on screen. These two columns must leave the order of adding as it was.
    emit header->sectionClicked(ZQMergeFileTableModel::rangeColumn);
    emit header->sectionClicked(ZQMergeFileTableModel::numberColumn);
    EXPECT_EQ(names(), (QStringList{"file10", "file2", "Alpha"}));
    emit header->sectionClicked(ZQMergeFileTableModel::nameColumn);
    EXPECT_EQ(names(), (QStringList{"Alpha", "file2", "file10"}));
    emit header->sectionClicked(ZQMergeFileTableModel::nameColumn);
    EXPECT_EQ(names(), (QStringList{"file10", "file2", "Alpha"}));
    emit header->sectionClicked(ZQMergeFileTableModel::sizeColumn);
    EXPECT_EQ(names(), (QStringList{"file2", "Alpha", "file10"}));
    EXPECT_EQ(view.model()->index(0, ZQMergeFileTableModel::numberColumn).data().toString(), "1");
}

// The selection sets the scope and the wording: with rows selected only those go, with none the
// whole list does.
TEST_F(MergeTableTest, ClearAsksUnlessToldNotTo)
{
    addFiles({"a.pdf", "b.pdf", "c.pdf", "d.pdf"});
    selectRows({1, 3});
    EXPECT_EQ(selectedNames(), (QStringList{"b", "d"}));

    // Delete with two selected: only those go.
    view.clearButtonAction();
    // No answer was scripted here, and the alert then counts as answered with its first button,
    // Remove.
    ASSERT_EQ(prompts->alerts.size(), 1);
    EXPECT_EQ(prompts->alerts[0].message, "Remove the selected files from the list?");
    EXPECT_EQ(prompts->alerts[0].buttons, (QStringList{"Remove", "Cancel"}));
    EXPECT_EQ(prompts->alerts[0].suppressionTitle, "Do not show this message again");
    EXPECT_EQ(names(), (QStringList{"a", "c"}));
    EXPECT_TRUE(view.selectModels.empty());

    // Cancel with the box ticked: nothing now, the next Clear empties the list without asking.
    prompts->tickSuppression = true;
    // Answers are button indexes, so 1 is Cancel in Remove, Cancel. The ticked box is stored even
    // though the removal itself is called off.
    prompts->alertAnswers = {1};
    view.clearButtonAction();
    ASSERT_EQ(prompts->alerts.size(), 2);
    EXPECT_EQ(prompts->alerts[1].message, "Remove all files from the list?");
    EXPECT_EQ(names(), (QStringList{"a", "c"}));
    EXPECT_EQ(orlo::SettingsStore::standard().value(ZQMergeView::kClearPromptKey).toString(), "YES");
    view.clearButtonAction();
    // The alert count stays at two, so nothing was asked. The stored setting stands for Remove,
    // although the last answer given was Cancel.
    EXPECT_EQ(prompts->alerts.size(), 2);
    EXPECT_TRUE(view.files.empty());
}

TEST_F(MergeTableTest, ContextMenuActsOnTheSelection)
{
    addFiles({"a.pdf", "b.pdf", "c.pdf"});
    QMenu* menu = view.rightMenu();
    QStringList titles;
    for (QAction* action : menu->actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{"Show in Finder", "Select All", "Remove"}));

    // One selected: the pressed row becomes the selection; two selected: they stay.
    selectRows({0});
    view.rightMouseDownAtRow(2, {});
    EXPECT_EQ(selectedNames(), QStringList{"c"});
    selectRows({0, 1});
    // Row 2 lies outside the selection, yet with several rows selected the press neither adds it
    // nor replaces them.
    view.rightMouseDownAtRow(2, {});
    EXPECT_EQ(selectedNames(), (QStringList{"a", "b"}));

    // A selected file gone from the disk is not revealed.
    QFile::remove(view.files[1]->filePath);
    view.showInFinder();
    // b is still selected and still in the list; only its file is missing, so a's path alone is
    // passed on. removeItem then takes both out of the list.
    EXPECT_EQ(revealed, QStringList{view.files[0]->filePath});

    view.removeItem();
    EXPECT_EQ(names(), QStringList{"c"});
    addFiles({"d.pdf"});
    view.selectAllFiles();
    EXPECT_EQ(selectedNames(), (QStringList{"c", "d"}));
    // Select All has to set the mark on each file as well as fill selectModels, because the row
    // background is chosen from the mark.
    EXPECT_TRUE(view.files[0]->select && view.files[1]->select);
}

TEST_F(MergeTableTest, PageRangeCellFollowsEachKeystroke)
{
    addFiles({"a.pdf"});
    view.show();
    const QModelIndex range = view.model()->index(0, ZQMergeFileTableModel::rangeColumn);
    view.tableView()->edit(range);
    // The open cell editor is a child of the table's viewport, which is how it can be found here.
    auto* box = view.tableView()->viewport()->findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->lineEdit()->placeholderText(), "e.g. 1,3-5,10");
    ZQNFileAttribute& file = *view.files[0];
    // The text is stored at each step without being checked, so the unfinished range "1-" is kept
    // just as typed.
    for (const QString typed : {"1", "1-", "1-3"}) {
        box->setEditText(typed);
        EXPECT_EQ(file.pagesType, ZQNFileAttribute::custom);
        EXPECT_EQ(file.pagesString, typed);
    }
    // A listed choice keeps the typed range as it was.
    box->setCurrentIndex(1);
    EXPECT_EQ(file.pagesType, ZQNFileAttribute::oddPage);
    EXPECT_EQ(file.pagesString, "1-3");
}

TEST_F(MergeTableTest, OnlyTheLastHoveredRowIsMarked)
{
    addFiles({"a.pdf", "b.pdf", "c.pdf"});
    view.hoverRow(0, true);
    // Row 0 never gets a hoverRow call with false; marking row 1 has to clear it. Otherwise a
    // missed leave event would keep two rows marked.
    view.hoverRow(1, true);
    EXPECT_EQ(view.files[0]->hover, false);
    EXPECT_EQ(view.files[1]->hover, true);
    view.hoverRow(1, false);
    EXPECT_FALSE(view.files[0]->hover || view.files[1]->hover || view.files[2]->hover);
}

TEST_F(MergeTableTest, SelectingALockedFileAsksForItsPassword)
{
    const QString plain = pdf("a.pdf");
    const QString locked = QString::fromStdString(
        fixtures.encrypt(fixtures.file("a.pdf"), "locked.pdf", "user", "owner", 128).string());
    view.addFilePathsWithUrls({plain, locked});
    view.show();
    ASSERT_TRUE(view.files[1]->isLocked);
    EXPECT_EQ(view.model()->index(1, ZQMergeFileTableModel::pagesColumn).data().toString(), "Locked");
    EXPECT_EQ(view.model()->index(1, ZQMergeFileTableModel::nameColumn).data(Qt::ToolTipRole).toString(),
              "Encrypted file, click the file and enter password to continue.");

    // An open file brings up no prompt, so the one found after the next selection belongs to the
    // locked row.
    selectRows({0});
    EXPECT_EQ(view.findChild<ZQPasswordInputWindow*>(), nullptr);
    selectRows({1});
    // QPointer turns null when the window is deleted, so the later check can accept a prompt that
    // was either destroyed or only hidden.
    QPointer<ZQPasswordInputWindow> prompt = view.findChild<ZQPasswordInputWindow*>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(selectedNames(), QStringList{"locked"});
    const auto press = [&](const QString& password) {
        QTest::keyClicks(prompt->secureTextFiled()->activeField(), password);
        prompt->confirmButton()->click();
        QCoreApplication::processEvents();
    };

    // A wrong password keeps the prompt up and the file locked.
    press("wrong");
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_TRUE(view.files[1]->isLocked);
    // The password is typed without clearing the field first, so the rejected text must not remain
    // in front of it.
    press("user");
    EXPECT_TRUE(!prompt || !prompt->isVisible());
    EXPECT_FALSE(view.files[1]->isLocked);
    // Unlocking keeps the password on the file object, and the pages column changes from "Locked"
    // to the real count.
    EXPECT_EQ(view.files[1]->password, "user");
    EXPECT_EQ(view.model()->index(1, ZQMergeFileTableModel::pagesColumn).data().toInt(), 1);
}

TEST_F(MergeTableTest, AddDropDownOffersFilesAndFolder)
{
    QStringList calls;
    view.addFilesAction = [&](ZQMergeView*) { calls << "files"; };
    view.addOpenFolderAction = [&](ZQMergeView*) { calls << "folder"; };
    QStringList titles;
    for (QAction* action : view.groupView()->actions())
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{"Add Files", "Add Folder"}));
    // The actions are triggered in reverse, so the recorded order shows that each one is tied to
    // its own callback. An unknown title calls neither.
    view.groupView()->actions()[1]->trigger();
    view.groupView()->actions()[0]->trigger();
    view.componentGroupDidSelect("Something else");
    EXPECT_EQ(calls, (QStringList{"folder", "files"}));
}

}  // namespace
