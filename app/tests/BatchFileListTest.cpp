// The batch window's file list rows: what each tool takes, duplicates, damaged, locked and
// encrypted files (each with its row), drops onto a row, ready rows, a folder's worth of files
// checked off the GUI thread; the tool column.

#include "batch/ZQBatchCollectionView.h"
#include "batch/ZQBatchProcessingTableViewPresenter.h"

#include "platform/DocumentController.h"

#include "support/FixtureFolder.h"
#include "support/QuietPrompts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using Type = ZQBatchCollectionViewType;

namespace batchfiles {

QString pathOf(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Keeps the latest rows and the number of reports. The count shows that a report was sent even
// when the list did not change.
class RecordingTable : public ZQBatchProcessingTableViewPresenterDelegate {
public:
    int reports = 0;
    QList<ZQBatchRow> last;
    void showData(const QList<ZQBatchRow>& rows) override
    {
        ++reports;
        last = rows;
    }
};

// Answers every alert at once with 0, so no test waits for a person, and keeps the texts so that a
// test can require that none came.
class AlertCounter : public orlo::test::QuietPrompts {
public:
    QStringList messages;
    void runAlert(const orlo::Document*, const orlo::AlertRequest& alert, std::function<void(int)> answer) override
    {
        messages << alert.message;
        answer(0);
    }
};

// Files are checked in the background, so a test calls start(), adds files, calls settle() and
// then reads the presenter's modelData. The table receives the same rows through its delegate
// method, and the alert counter stands in for the dialogues.
class BatchFileListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        alerts = std::make_shared<AlertCounter>();
        orlo::DocumentController::shared().setPrompts(alerts);
    }
    // The controller is shared by the whole process. Without this, the next test would still ask
    // through this test's counter.
    void TearDown() override { orlo::DocumentController::shared().setPrompts(nullptr); }

    QUrl pdf(const std::string& name, int pages = 1) const { return QUrl::fromLocalFile(pathOf(folder.makePdf(name, pages))); }
    QUrl image(const std::string& name) const
    {
        const QString path = pathOf(folder.file(name));
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The format is named only for a JPG suffix in either case; for other names Qt picks the
        // writer from the suffix.
        picture.save(path, QFileInfo(path).suffix().toUpper() == "JPG" ? "JPG" : nullptr);
        // Saving fails where Qt has no writer for the format, which can happen with webp. An empty
        // file then takes the place, so the name still exists on disk.
        if (!QFileInfo::exists(path))
            QFile(path).open(QIODevice::WriteOnly);
        return QUrl::fromLocalFile(path);
    }
    QUrl written(const std::string& name, const std::string& bytes) const
    {
        folder.writeFile(name, bytes);
        return QUrl::fromLocalFile(pathOf(folder.file(name)));
    }
    // Also used in the middle of a test: initializing again begins with an empty list for the next
    // tool.
    void start(Type type) { presenter.initialize(&table, type, {}); }
    void settle()
    {
        // qWaitFor runs the event loop, through which the results arrive. The short wait after it
        // gives posted calls one more turn.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !presenter.isChecking(); }, 20000));
        QTest::qWait(1);
    }
    QStringList names() const
    {
        QStringList list;
        // The name is taken from the path, so the lists compare what is on disk and not a title
        // held by the row.
        for (const auto& row : presenter.modelData)
            list << QFileInfo(row->filePath).fileName();
        return list;
    }

    FixtureFolder folder;
    std::shared_ptr<AlertCounter> alerts;
    RecordingTable table;
    // Declared last and so destroyed first, while the table it was given a pointer to still
    // exists.
    ZQBatchProcessingTableViewPresenter presenter;
};

}  // namespace batchfiles

using namespace batchfiles;

TEST_F(BatchFileListTest, EachToolTakesItsOwnFiles)
{
    const QUrl twoPages = pdf("two.pdf", 2);
    // The extension is in capitals, which addFiles accepts; drops treat it differently, as a later
    // test shows.
    const QUrl capitals = pdf("CAPS.PDF");
    const QUrl png = image("scan.png");
    // No picture data is needed, since none of the tools below lists a heic file.
    const QUrl heic = written("photo.heic", "not really");
    const QUrl webp = image("pic.webp");
    const QUrl text = written("notes.txt", "text");
    const QList<QUrl> everything{twoPages, capitals, png, heic, webp, text};
    struct Case {
        Type type;
        QStringList taken;
    };
    // Every tool is handed the same six files. The txt and the heic file appear in no result, webp
    // goes to imageToPDF but not to OCR, and the accepted files keep the order they were handed
    // in.
    const std::vector<Case> cases{
        {Type::convertPDF, {"two.pdf", "CAPS.PDF"}},
        {Type::watermark, {"two.pdf", "CAPS.PDF"}},
        {Type::OCR, {"two.pdf", "CAPS.PDF", "scan.png"}},
        {Type::imageToPDF, {"scan.png", "pic.webp"}},
    };
    for (const Case& c : cases) {
        start(c.type);
        presenter.addFiles(everything);
        settle();
        EXPECT_EQ(names(), c.taken) << zqBatchTypeRawValue(c.type).toStdString();
        for (const auto& row : presenter.modelData)
            EXPECT_EQ(row->pageCount, QFileInfo(row->filePath).fileName() == "two.pdf" ? 2 : 1) << row->filePath.toStdString();
        EXPECT_EQ(table.last.size(), c.taken.size());
    }
}

TEST_F(BatchFileListTest, EveryFileAddedGetsARowThatSaysWhyItCannotBeProcessed)
{
    start(Type::watermark);
    const QUrl a = pdf("a.pdf");
    // A second folder allows the same file name under another path. Both rows must be listed,
    // because duplicates are told by path and not by name.
    std::filesystem::create_directory(folder.file("other"));
    const QUrl sameName = pdf("other/a.pdf");
    // The header looks like a PDF, so the file passes by its extension and fails when it is
    // opened.
    const QUrl damaged = written("damaged.pdf", "%PDF-1.4\nthis is no pdf at all\n");
    const auto plain = folder.makePdf("plain.pdf", 2);
    // The user password is empty, so the file opens without asking, but the owner password forbids
    // changes. secret.pdf below has a user password and cannot be opened without it.
    const QUrl locked = QUrl::fromLocalFile(pathOf(folder.encrypt(plain, "nochange.pdf", "", "owner", 256, {"--modify=none"})));
    const QUrl secret = QUrl::fromLocalFile(pathOf(folder.encrypt(plain, "secret.pdf", "user", "owner", 256)));
    // a is given twice in this call and once more in a later one. Both repeats are dropped, so six
    // entries plus one make five rows.
    presenter.addFiles({a, a, sameName, damaged, locked, secret});
    settle();
    presenter.addFiles({a});
    settle();
    EXPECT_EQ(names(), QStringList({"a.pdf", "a.pdf", "damaged.pdf", "nochange.pdf", "secret.pdf"}));
    EXPECT_TRUE(alerts->messages.isEmpty()) << "each row says it, no alert";
    // The loop below indexes five rows, so a wrong count has to stop the test here.
    ASSERT_EQ(presenter.modelData.size(), 5);
    struct Row {
        bool lock;
        bool openPassword;
        bool warning;
        QString says;
        int64_t pages;
    };
    // In the order of the names above. The locked file could be opened, so its 2 pages are counted
    // although isLock is set; the one that needs a password to open keeps a count of 0.
    const Row expected[] = {{false, false, false, "", 1},
                            {false, false, false, "", 1},
                            {false, false, true, "The file is damaged", 0},
                            {true, false, false, "", 2},
                            {true, true, false, "", 0}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(presenter.modelData[i]->name.toStdString());
        const ZQBatchProcessingTableViewModel& row = *presenter.modelData[i];
        EXPECT_EQ(row.isLock, expected[i].lock);
        EXPECT_EQ(row.needsOpenPassword, expected[i].openPassword);
        EXPECT_EQ(row.state == ZQBatchProcessingTableFileState::warning, expected[i].warning);
        EXPECT_EQ(row.errorString, expected[i].says);
        EXPECT_EQ(row.pageCount, expected[i].pages);
    }
}

TEST_F(BatchFileListTest, DropsLandAtTheirRowAndADamagedFileTakesItsRowToo)
{
    start(Type::convertPDF);
    presenter.addFiles({pdf("1.pdf"), pdf("2.pdf"), pdf("3.pdf")});
    settle();
    // The result is as if each file were put at row 2 in turn, pushing the earlier ones down: 1 2
    // A 3, then 1 2 B A 3, then 1 2 C B A 3. Dropped files therefore end up in reverse order.
    presenter.insertFiles({pdf("A.pdf"), pdf("B.pdf"), pdf("C.pdf")}, 2);
    settle();
    EXPECT_EQ(names(), QStringList({"1.pdf", "2.pdf", "C.pdf", "B.pdf", "A.pdf", "3.pdf"}));

    // Drops compare the extension as written: capitals pass only as "PDF".
    start(Type::OCR);
    // X.PDF is refused here, while addFiles takes CAPS.PDF for the same tool: the two ways in
    // apply different extension rules.
    presenter.insertFiles({pdf("X.PDF"), image("Y.JPG"), image("z.png")}, 0);
    settle();
    EXPECT_EQ(names(), QStringList({"z.png"}));

    start(Type::convertPDF);
    // The damaged file takes part in the reversed order like the others, so it ends between e.pdf
    // and d.pdf with its error on its row.
    presenter.insertFiles({pdf("d.pdf"), written("bad.pdf", "%PDF-1.4\nbroken\n"), pdf("e.pdf")}, 0);
    settle();
    EXPECT_EQ(names(), QStringList({"e.pdf", "bad.pdf", "d.pdf"}));
    EXPECT_EQ(presenter.modelData[1]->errorString, "The file is damaged");
    EXPECT_TRUE(alerts->messages.isEmpty());
}

TEST_F(BatchFileListTest, ReadyRowsRemovingAndClearing)
{
    start(Type::convertPDF);
    auto ready = std::make_shared<ZQBatchProcessingTableViewModel>();
    ready->setupWithFileURL(pdf("open.pdf", 3));
    // Page count and password are filled in beforehand, as for a document that is already open;
    // adding the row must not lose the password.
    ready->pageCount = 3;
    ready->password = "pw";
    auto missing = std::make_shared<ZQBatchProcessingTableViewModel>();
    // Only the path is set and no such file was made, which is what a file deleted in the meantime
    // looks like.
    missing->filePath = pathOf(folder.file("gone.pdf"));
    auto after = std::make_shared<ZQBatchProcessingTableViewModel>();
    after->setupWithFileURL(pdf("after.pdf"));
    // No settle() follows: rows that are already made are listed during the call itself. The
    // second mention of ready is dropped.
    presenter.addModels({ready, ready, missing, after});
    EXPECT_EQ(names(), QStringList({"open.pdf", "gone.pdf", "after.pdf"}));
    EXPECT_EQ(presenter.modelData[0]->password, "pw");
    EXPECT_EQ(presenter.modelData[1]->errorString, "File Not Exist") << "a file gone says so in its row";
    EXPECT_TRUE(alerts->messages.isEmpty());

    const int reports = table.reports;
    auto stranger = std::make_shared<ZQBatchProcessingTableViewModel>();
    presenter.deleteFiles({stranger});
    EXPECT_EQ(table.reports, reports + 1) << "a row not listed changes nothing but is still reported";
    EXPECT_EQ(presenter.modelData.size(), 3);
    presenter.deleteFiles({ready, missing, after});
    EXPECT_TRUE(presenter.modelData.isEmpty());
    presenter.addFiles({pdf("late.pdf")});
    // The list is cleared directly after the hand-in, when the check of late.pdf may still be
    // running. Waiting afterwards gives a late result the chance to appear, and it must not.
    presenter.clearData();
    settle();
    EXPECT_TRUE(presenter.modelData.isEmpty()) << "checks under way when the list was cleared are dropped";
}

// Five hundred files: the GUI thread keeps turning while they are checked, and every one is listed.
TEST_F(BatchFileListTest, FiveHundredFilesKeepTheWindowAnswering)
{
    const auto source = folder.makePdf("source.pdf", 2);
    QList<QUrl> files;
    for (int i = 0; i < 500; ++i) {
        // The number is padded to three digits, so 7 becomes f007.pdf and the first and last names
        // below are fixed.
        const QString path = pathOf(folder.path()) + QString("/f%1.pdf").arg(i, 3, 10, QChar('0'));
        QFile::copy(pathOf(source), path);
        files << QUrl::fromLocalFile(path);
    }
    start(Type::convertPDF);
    QElapsedTimer clock;
    qint64 longest = 0;
    qint64 lastTick = 0;
    QTimer ticker;
    ticker.setInterval(10);
    // The longest gap between two ticks measures how long the GUI thread was held: a stall of 250
    // ms shows up as a gap of about that length, against the 10 ms interval.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    });
    // The clock starts before the hand-in, and the ticker cannot fire while addFiles runs, so time
    // spent there counts towards the first gap as well.
    clock.start();
    ticker.start();
    presenter.addFiles(files);
    const qint64 handIn = clock.elapsed();
    // Waiting turns the event loop, which drives both the ticker and the arriving rows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return presenter.modelData.size() == 500; }, 60000));
    ticker.stop();
    EXPECT_LT(handIn, 100) << "handing the files in returns at once";
    EXPECT_LT(longest, 100) << "no stall of the GUI thread over 100 ms";
    // First and last row follow the order of the hand-in, even though the files are checked off
    // this thread.
    EXPECT_EQ(QFileInfo(presenter.modelData.first()->filePath).fileName(), "f000.pdf");
    EXPECT_EQ(QFileInfo(presenter.modelData.last()->filePath).fileName(), "f499.pdf");
    EXPECT_EQ(presenter.modelData[250]->pageCount, 2);
}

// --- the tool column ---

namespace batchfiles {

class RecordingPicks : public ZQBatchCollectionViewDelegate {
public:
    QList<ZQBatchCollectionViewType> picked;
    void didSelectWithIndex(int, const std::shared_ptr<ZQBatchCollectionViewModel>& data) override { picked << data->type; }
};

// Returns all marked entries and not just the first, so two marks at once would show up. The marks
// are read from the model, not from the widgets.
QList<int> selectedEntries(const ZQBatchCollectionView& view)
{
    QList<int> selected;
    for (int i = 0; i < view.data.size(); ++i)
        if (view.data[i]->isSelect)
            selected << i;
    return selected;
}

}  // namespace batchfiles

TEST(BatchToolColumn, MarksTheShownToolAndTellsOfPicks)
{
    ZQBatchCollectionView view;
    RecordingPicks picks;
    view.delegate = &picks;
    view.resize(240, 600);
    view.show();
    ASSERT_EQ(view.items().size(), 9);
    EXPECT_TRUE(selectedEntries(view).isEmpty());

    // The marked entry follows the tool that is set: OCR is entry 1. The column has no entry for
    // imageToPDF, so setting that tool has to remove the old mark.
    view.setInputType(Type::OCR);
    EXPECT_EQ(selectedEntries(view), QList<int>{1});
    view.setInputType(Type::imageToPDF);
    EXPECT_TRUE(selectedEntries(view).isEmpty());

    view.setIsDisable(true);
    // The click goes to a disabled item, so neither the delegate nor the mark may react. The same
    // click after enabling does both, which shows the entry was the right one.
    QTest::mouseClick(view.items()[4], Qt::LeftButton);
    EXPECT_TRUE(picks.picked.isEmpty()) << "a run holds the column";
    EXPECT_TRUE(selectedEntries(view).isEmpty());
    EXPECT_FALSE(view.items()[4]->isEnabled());

    view.setIsDisable(false);
    QTest::mouseClick(view.items()[4], Qt::LeftButton);
    EXPECT_EQ(picks.picked, QList<ZQBatchCollectionViewType>{Type::watermark});
    EXPECT_EQ(selectedEntries(view), QList<int>{4});

    const QRect first = view.items()[0]->geometry();
    const QRect second = view.items()[1]->geometry();
    EXPECT_EQ(first.height(), 32);
    EXPECT_EQ(first.width(), view.width());
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1. With the first item
    // at 0 it covers rows 0 to 31, and the second starts at 48: 48 - 31 - 1 = 16 free pixels.
    EXPECT_EQ(second.top() - first.bottom() - 1, 16);
}
