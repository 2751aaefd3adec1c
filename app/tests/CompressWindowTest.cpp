/*
 * Drives PDF compression from two sides: directly through the settings model and the manager, and
 * through a real compress window with its buttons. The window tests share one path: a PDF is built
 * with mutool, the window is opened on it, a trial copy is made for the chosen level, and the
 * compress button then delivers that copy. Trials finish only while the event loop runs, so a test
 * has to wait for a level before it reads the result. Dialogs, messages and closing are replaced
 * by callbacks that must be set before the click that reaches them. Settings live in one shared
 * store, which the fixture clears of compression keys before each test.
 */
#include "compress/ZQCompressContentView.h"
#include "compress/ZQCompressManager.h"
#include "compress/ZQCompressSettingModel.h"
#include "compress/ZQCompressView.h"
#include "compress/ZQCompressSettingViewController.h"
#include "compress/ZQCompressWindowController.h"
#include "security/ZQSecurityWindowController.h"

#include "document/TPDFOptimizeImageOption.h"
#include "platform/SettingsStore.h"
#include "batch/ZQBatchConvertPDFView.h"
#include "batch/ZQBatchImageToPDFView.h"
#include "batch/ZQBatchSettingView.h"
#include "shell/ZQOCLanguage.h"
#include "support/FixtureFolder.h"
#include "support/PdfFromObjects.h"
#include "support/WidgetText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

using orlo::test::FixtureFolder;
using orlo::test::runTool;

namespace {

using Level = ZQCompressModelsType;
// The three presets and the custom level, for tests that must hold at every level. A level added
// to the enum has to be added here too.
constexpr Level kAllLevels[] = {Level::hight, Level::medium, Level::low, Level::custom};

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The page labels of the file as qpdf reads them.
QJsonArray pageLabels(const QString& path)
{
    // Output that is not the expected JSON falls through to an empty array instead of an error, so
    // a caller has to check the size before it compares two results.
    const auto json = runTool({"qpdf", "--json", "--json-key=pagelabels", path.toStdString()});
    return QJsonDocument::fromJson(QByteArray::fromStdString(json.output)).object().value("pagelabels").toArray();
}


}  // namespace

// Gives each test cleared compression settings, a folder of its own and a way to make documents
// that compress well. The folder is a member, so files made in it are there for the whole test
// body.
class CompressWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without this, custom settings or a last level stored by an earlier test would be
        // restored here, and tests that count on medium as the first level would try another one.
        orlo::SettingsStore::standard().remove(ZQCompressSettingModel::kCustomSettingsKey);
        orlo::SettingsStore::standard().remove(ZQCompressSettingModel::kLastModelsTypeKey);
    }
    // A scan-like document: `pages` pages, each one large photographic picture.
    QString imagePdf(const std::string& folderName, int pages)
    {
        // A folder for each document lets one test hold several files that are all named scan.pdf.
        const std::filesystem::path dir = folder.path() / folderName;
        std::filesystem::create_directories(dir);
        QImage picture(1200, 1600, QImage::Format_RGB32);
        // The fixed seed repeats the same random sequence from run to run, so file sizes do not
        // vary by chance.
        QRandomGenerator random(7);
        QPainter painter(&picture);
        // Sides run from 40 to 239 pixels, since bounded(200) gives 0 to 199. The many overlapping
        // colour patches keep the picture file large.
        for (int i = 0; i < 400; ++i)
            painter.fillRect(random.bounded(1200), random.bounded(1600), 40 + random.bounded(200), 40 + random.bounded(200),
                             QColor::fromRgb(random.generate()));
        // The painter has to let go of the picture before it is saved.
        painter.end();
        const QString png = QString::fromStdString((dir / "scan.png").string());
        picture.save(png);
        // One page description a file: mutool makes one page of each.
        std::vector<std::string> command = {"mutool", "create", "-o", (dir / "scan.pdf").string()};
        for (int page = 0; page < pages; ++page) {
            const std::string pageFile = (dir / ("page" + std::to_string(page) + ".txt")).string();
            QFile text(QString::fromStdString(pageFile));
            text.open(QIODevice::WriteOnly);
            // The picture fills the page but for a margin of 18 points: 18 + 576 = 594 = 612 - 18
            // across, and 18 + 756 = 774 = 792 - 18 upwards. 1200 pixels over 576 points, which is
            // 8 inches, make 150 pixels an inch. The file is closed when the loop body ends, so
            // its text is on disk before mutool starts.
            text.write(("%%MediaBox 0 0 612 792\n%%Image Im0 " + png.toStdString() + "\nq 576 0 0 756 18 18 cm /Im0 Do Q\n").c_str());
            command.push_back(pageFile);
        }
        EXPECT_EQ(runTool(command).exitCode, 0);
        // Index 3 is the output path given after "-o"; the page files were appended behind it.
        return QString::fromStdString(command[3]);
    }
    // Runs the event loop while it waits, which lets the trial's result reach the window. Gives
    // false after two minutes, so callers assert on it before they dereference trialPath().
    static bool waitForTrial(ZQCompressWindowController& window, Level level)
    {
        return QTest::qWaitFor([&] { return window.isTrialFinished(level); }, 120000);
    }

    FixtureFolder folder;
};

// Pins each level's numbers and the flag word made from them. The custom row holds only while no
// custom settings are stored; it then pairs the resolutions of the first row with the image
// quality of medium and the option words of low, which is why its flags equal those of low.
TEST_F(CompressWindowTest, PresetsAndTheirFlagWords)
{
    struct Case {
        Level level;
        int64_t ppi, maxPpi, objects, userData, other;
        ZQCompressImageQualityType quality;
        int32_t imageQuality;
        int64_t flags;
    };
    // 0x43 is in each row because it remains even with no option chosen, as the last check below
    // shows. From the first row to the second, objects grows from 4 to 12 and userData from 0 to
    // 16, which adds 0x60000 and 0x10000000. The row for low comes to 0x17007873 in all.
    const std::vector<Case> cases = {
        {Level::hight, 220, 150, 4, 0, 3, ZQCompressImageQualityType::hight, 75, 0x43 | 0x30 | 0x4000000},
        {Level::medium, 180, 150, 12, 16, 3, ZQCompressImageQualityType::medium, 45,
         0x43 | 0x10 | 0x20 | 0x60000 | 0x4000000 | 0x10000000},
        {Level::low, 120, 96, 15, 14, 3, ZQCompressImageQualityType::low, 30,
         0x43 | 0x10 | 0x20 | 0x1800 | 0x2000 | 0x4000 | 0x1000000 | 0x2000000 | 0x4000000 | 0x10000000},
        {Level::custom, 220, 150, 15, 14, 3, ZQCompressImageQualityType::medium, 45,
         0x43 | 0x10 | 0x20 | 0x1800 | 0x2000 | 0x4000 | 0x1000000 | 0x2000000 | 0x4000000 | 0x10000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.level));
        const ZQCompressSettingModel model(c.level);
        EXPECT_EQ(model.ppi, c.ppi);
        EXPECT_EQ(model.maxPpi, c.maxPpi);
        EXPECT_EQ(model.objectOptions, c.objects);
        EXPECT_EQ(model.userDataOptions, c.userData);
        EXPECT_EQ(model.otherDataOptions, c.other);
        EXPECT_EQ(model.imageQualityType, c.quality);
        EXPECT_FALSE(model.fontUnembed);
        EXPECT_EQ(ZQCompressManager::optimizeFlags(model), c.flags);
        const QVariantMap options = ZQCompressManager::optimizeOptions(model);
        const auto image = options.value(TPDFOptimizeCOLImageOptionKey).value<_TPDFOptimizeImageOption>();
        // The names cross here: the model's ppi is passed on as uperPpi and its maxPpi as
        // targetPpi. For medium that means 180 and 150.
        EXPECT_EQ(image.uperPpi, c.ppi);
        EXPECT_EQ(image.targetPpi, c.maxPpi);
        EXPECT_EQ(image.compAlg, 1);
        // The quality choice becomes a number here: 75, 45 or 30.
        EXPECT_EQ(image.quality, c.imageQuality);
        EXPECT_EQ(image.blockSize, 256);
    }
    ZQCompressSettingModel everything(Level::medium);
    everything.fontUnembed = true;
    // 31 sets the five lowest bits of both words and 15 the four lowest of the third, so this
    // covers option bits that no preset switches on.
    everything.objectOptions = everything.userDataOptions = 31;
    everything.otherDataOptions = 15;
    EXPECT_EQ(ZQCompressManager::optimizeFlags(everything), 0x17667FFB);
    everything.objectOptions = everything.userDataOptions = everything.otherDataOptions = 0;
    everything.fontUnembed = false;
    EXPECT_EQ(ZQCompressManager::optimizeFlags(everything), 0x43);
}

// Covers the round trip of custom settings through the store, then what reading does with entries
// that are missing or out of range. A new model is built for each check because the stored values
// are read when a custom model is made.
TEST_F(CompressWindowTest, CustomSettingsAndTheLastLevelAreStored)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    // With no level stored the answer is medium, which is also the level a new window starts with
    // in the tests below.
    EXPECT_EQ(ZQCompressSettingModel::savedModelsType(), Level::medium);
    ZQCompressSettingModel custom(Level::custom);
    custom.ppi = 300;
    custom.maxPpi = 72;
    custom.fontUnembed = true;
    custom.imageQualityType = ZQCompressImageQualityType::hight;
    custom.objectOptions = 5;
    custom.userDataOptions = 9;
    custom.otherDataOptions = 2;
    custom.saveCustomSettings();
    const ZQCompressSettingModel again(Level::custom);
    EXPECT_EQ(again.modelsType, Level::custom);
    EXPECT_EQ(again.ppi, 300);
    EXPECT_EQ(again.maxPpi, 72);
    EXPECT_TRUE(again.fontUnembed);
    EXPECT_EQ(again.imageQualityType, ZQCompressImageQualityType::hight);
    EXPECT_EQ(again.objectOptions, 5);
    EXPECT_EQ(again.userDataOptions, 9);
    EXPECT_EQ(again.otherDataOptions, 2);

    // Missing entries take their defaults; out-of-range levels and qualities are mended.
    store.setValue(ZQCompressSettingModel::kCustomSettingsKey, QVariantMap{{"ppi", 300}, {"modelsNewType", 9}});
    const ZQCompressSettingModel partial(Level::custom);
    EXPECT_EQ(partial.modelsType, Level::custom);
    EXPECT_EQ(partial.maxPpi, 220);
    EXPECT_TRUE(partial.fontUnembed);
    EXPECT_EQ(partial.imageQualityType, ZQCompressImageQualityType::low);
    EXPECT_EQ(partial.objectOptions, 0);
    // A quality that is present but out of range becomes medium, while a missing one became low
    // above.
    store.setValue(ZQCompressSettingModel::kCustomSettingsKey, QVariantMap{{"imageQualityType", 7}});
    EXPECT_EQ(ZQCompressSettingModel(Level::custom).imageQualityType, ZQCompressImageQualityType::medium);

    ZQCompressSettingModel::saveModelsType(Level::low);
    EXPECT_EQ(ZQCompressSettingModel::savedModelsType(), Level::low);
    // The level is also read from values of other kinds: the unknown number 17 falls back to
    // medium, and the text "high" is understood as the level hight.
    store.setValue(ZQCompressSettingModel::kLastModelsTypeKey, 17);
    EXPECT_EQ(ZQCompressSettingModel::savedModelsType(), Level::medium);
    store.setValue(ZQCompressSettingModel::kLastModelsTypeKey, QStringLiteral("high"));
    EXPECT_EQ(ZQCompressSettingModel::savedModelsType(), Level::hight);
}

TEST_F(CompressWindowTest, SizesAreShownInTheUsersUnits)
{
    struct Case {
        double bytes;
        const char* text;
    };
    // Shown to people, so with the decimal mark of their locale.
    const QString mark = QLocale().decimalPoint();
    // Units step by 1024 and K is the smallest: 500 / 1024 = 0.488 shows as 0.5 K, and 1572864 =
    // 1.5 * 1024 * 1024 as 1.5 M. Zero is shown as 0.0 K.
    for (const Case& c : {Case{0, "0.0 K"}, Case{500, "0.5 K"}, Case{1048576, "1.0 M"}, Case{1572864, "1.5 M"},
                          Case{1073741824, "1.0 G"}})
        EXPECT_EQ(ZQCompressView::fileSizeString(c.bytes), QString(c.text).replace(QLatin1Char('.'), mark));
}

// Follows a window from its first trial to the delivered file. The steps build on each other: each
// level is tried and checked first, then low is chosen again and its existing copy is compared
// with what arrives at the destination.
TEST_F(CompressWindowTest, EachLevelGivesACheckedTrialCopyAndCompressDeliversExactlyIt)
{
    const QString source = imagePdf("one", 12);
    auto window = std::make_unique<ZQCompressWindowController>();
    window->documentURL = source;
    QString delivered;
    // The lambda holds delivered by reference, so the path assigned just before the click on
    // compress is the one returned.
    window->chooseDestination = [&](QWidget*, const QString& proposed) -> std::optional<QString> {
        EXPECT_EQ(QFileInfo(proposed).fileName(), "scan_Compressed.pdf");
        return delivered;
    };
    int closed = 0;
    window->itemClick = [&] { ++closed; };
    // Building the window creates the trial folder and starts the trial of the restored level, so
    // documentURL and the callbacks are set before it.
    window->window();
    ZQCompressView& view = *window->compressView();
    // Kept as a copy, because the folder is looked for again after the window is gone.
    const QString trialFolder = window->trialFolder();
    ASSERT_TRUE(QFileInfo(trialFolder).isDir());
    // The copies hold the content of the user's document, so neither the group nor others may read
    // the folder.
    EXPECT_EQ(QFileInfo(trialFolder).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    // The level restored is being tried from the start, and says so.
    EXPECT_FALSE(view.sizeLabel(Level::medium)->isHidden());
    EXPECT_TRUE(view.sizeLabel(Level::medium)->text().contains("Calculating..."));

    for (const Level level : kAllLevels) {
        SCOPED_TRACE(int(level));
        view.levelButton(level)->click();
        ASSERT_TRUE(waitForTrial(*window, level));
        const QString trial = *window->trialPath(level);
        EXPECT_TRUE(trial.startsWith(trialFolder));
        // qpdf exits with 0 only if it found neither errors nor warnings.
        EXPECT_EQ(runTool({"qpdf", "--check", trial.toStdString()}).exitCode, 0);
        // The document's size, an arrow and the size of exactly this copy.
        EXPECT_TRUE(view.sizeLabel(level)->text().contains(
            QStringLiteral("%1 \u2192 ").arg(ZQCompressView::fileSizeString(double(QFileInfo(source).size())))));
        // The closing tag right behind the number shows that the size is the last thing in its
        // span, not merely somewhere in the label.
        EXPECT_TRUE(view.sizeLabel(level)->text().contains(
            ZQCompressView::fileSizeString(double(QFileInfo(trial).size())) + QLatin1String("</span>")));
        // More than a check of quality: a copy that is not smaller would not be delivered, and the
        // compress step below depends on that.
        EXPECT_LT(QFileInfo(trial).size(), QFileInfo(source).size());
    }

    // Compress with the low level: exactly its trial copy, byte for byte.
    view.levelButton(Level::low)->click();
    delivered = QString::fromStdString((folder.path() / "delivered.pdf").string());
    view.compressButton()->click();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(bytesOf(delivered), bytesOf(*window->trialPath(Level::low)));
    EXPECT_EQ(ZQCompressSettingModel::savedModelsType(), Level::low);

    // The window going removes its trial folder.
    window.reset();
    EXPECT_FALSE(QFileInfo::exists(trialFolder));
}

// A failed delivery is reported once and the window stays open, so the user can choose another
// place.
TEST_F(CompressWindowTest, ADestinationThatCannotBeWrittenKeepsTheWindowWithAnError)
{
    const QString source = imagePdf("one", 12);
    ZQCompressWindowController window;
    window.documentURL = source;
    QStringList errors;
    int closed = 0;
    window.showError = [&](const QString& message) { errors << message; };
    window.itemClick = [&] { ++closed; };
    // The parent folder does not exist, so the copy cannot be written there.
    window.chooseDestination = [](QWidget*, const QString&) -> std::optional<QString> {
        return QStringLiteral("/nonexistent/folder/out.pdf");
    };
    window.window();
    // The finished trial is smaller than this picture document, so the click gets as far as asking
    // for a destination.
    ASSERT_TRUE(waitForTrial(window, Level::medium));
    window.compressView()->compressButton()->click();
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(QFileInfo::exists("/nonexistent/folder/out.pdf"));
}

// Both documents are named scan.pdf, so runs told apart by file name alone would get mixed up
// here. The page counts, 12 and 3, tell the results apart.
TEST_F(CompressWindowTest, TwoWindowsOnSameNamedFilesKeepTheirOwnRunsAndCancels)
{
    const QString first = imagePdf("a", 12);
    const QString second = imagePdf("b", 3);
    ASSERT_EQ(QFileInfo(first).fileName(), QFileInfo(second).fileName());
    auto one = std::make_unique<ZQCompressWindowController>();
    ZQCompressWindowController two;
    one->documentURL = first;
    two.documentURL = second;
    one->window();
    two.window();
    ASSERT_NE(one->trialFolder(), two.trialFolder());
    // Cancelling the first window's run leaves the second running to its result.
    ASSERT_TRUE(QTest::qWaitFor([&] { return one->trialPath(Level::medium).has_value(); }));
    one->cancelTrialRuns();
    ASSERT_TRUE(waitForTrial(two, Level::medium));
    EXPECT_EQ(runTool({"qpdf", "--check", two.trialPath(Level::medium)->toStdString()}).exitCode, 0);
    const auto pages = runTool({"qpdf", "--show-npages", two.trialPath(Level::medium)->toStdString()});
    // Three pages prove that the result comes from the second document and not from the twelve
    // pages of the first.
    EXPECT_EQ(pages.output, "3\n");
    // The first window's run was stopped: its copy never appears.
    QTest::qWait(200);
    EXPECT_FALSE(one->isTrialFinished(Level::medium));
    // Read before the window is destroyed, since the folder is asked for through it.
    const QString gone = one->trialFolder();
    one.reset();
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_TRUE(QFileInfo::exists(*two.trialPath(Level::medium)));
}

// With documentIsTemporary set the window owns its document and removes it together with the
// folder around it. That folder also holds the picture and the page text here, so such a copy must
// lie in a folder of its own.
TEST_F(CompressWindowTest, TheCopyOfAnEditedDocumentGoesWithTheWindow)
{
    const QString copy = imagePdf("edited", 1);
    {
        ZQCompressWindowController window;
        window.documentURL = copy;
        window.documentIsTemporary = true;
        window.window();
        ASSERT_TRUE(waitForTrial(window, Level::medium));
    }
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(copy).path()));
}

// Saving new custom settings makes the old custom copy out of date: it is deleted, and a run with
// a new path begins at once.
TEST_F(CompressWindowTest, SavedCustomSettingsMakeANewTrialCopyOfTheCustomLevel)
{
    const QString source = imagePdf("one", 2);
    ZQCompressWindowController window;
    window.documentURL = source;
    window.window();
    ZQCompressContentView& chooser = *window.compressView()->contentView();
    // No custom settings yet: Custom opens the settings sheet by itself.
    chooser.radio(Level::custom)->click();
    ASSERT_TRUE(chooser.compressSettingViewController());
    ASSERT_TRUE(waitForTrial(window, Level::custom));
    const QString before = *window.trialPath(Level::custom);

    // The sheet edits the chooser's model, so the values are set there directly; the click on done
    // is what saves them and starts the new run.
    chooser.model()->ppi = 150;
    chooser.model()->maxPpi = 100;
    chooser.compressSettingViewController()->doneButton()->click();
    // Checked without a wait in between, to see the state right after the click: a new path is
    // set, the old file is gone and the label is back to calculating.
    ASSERT_TRUE(window.trialPath(Level::custom));
    EXPECT_NE(*window.trialPath(Level::custom), before);
    EXPECT_FALSE(QFileInfo::exists(before));
    EXPECT_TRUE(window.compressView()->sizeLabel(Level::custom)->text().contains("Calculating..."));
    ASSERT_TRUE(waitForTrial(window, Level::custom));
    EXPECT_EQ(runTool({"qpdf", "--check", window.trialPath(Level::custom)->toStdString()}).exitCode, 0);
    EXPECT_FALSE(window.compressView()->sizeLabel(Level::custom)->text().contains("Calculating..."));
}

// Page labels are the user's page numbers ("i, ii, 1"), not structure: no level drops them, also
// those that discard the document's tags.
TEST_F(CompressWindowTest, EveryLevelKeepsThePageLabels)
{
    // A picture stored without a filter, so that every level has something to gain and writes anew.
    std::string pixels;
    // 300 * 300 * 3 = 270000 bytes of raw colour. The cast to char keeps the low eight bits, so
    // the pattern starts again after 256 pixels.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            pixels += {char(x), char(y), char(x ^ y)};
    // Object numbers are the index plus one. The first two places stay empty until the page
    // numbers are known: 3 is the tag tree, 4 the picture, 5 the page content, and 6 to 8 become
    // the pages. The tag tree already refers to page 6, so this order must be kept.
    std::vector<std::string> objects = {"", "", "<< /Type /StructTreeRoot /K << /S /P /Pg 6 0 R >> >>",
                                        "<< /Type /XObject /Subtype /Image /Width 300 /Height 300"
                                        " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length " +
                                            std::to_string(pixels.size()) + " >>\nstream\n" + pixels + "\nendstream",
                                        "<< /Length 29 >>\nstream\nq 200 0 0 200 0 0 cm /Im Do Q\nendstream"};
    std::string kids;
    for (int page = 0; page < 3; ++page) {
        // Taken before the push, so that size plus one is the number the page is about to get: 6,
        // then 7, then 8.
        kids += std::to_string(objects.size() + 1) + " 0 R ";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 5 0 R"
                          " /Resources << /XObject << /Im 4 0 R >> >> >>");
    }
    // The first range numbers pages from index 0 in small roman, the second starts at index 2 with
    // decimals behind a prefix, so the pages read i, ii and A-1.
    objects[0] = "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 3 0 R /MarkInfo << /Marked true >>"
                 " /PageLabels << /Nums [0 << /S /r >> 2 << /S /D /P (A-) >>] >> >>";
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count 3 >>";
    const std::filesystem::path source = folder.file("labels.pdf");
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // qpdf reads it.
    std::ofstream(source, std::ios::binary) << orlo::test::pdfFromObjects(objects);
    const QString sourcePath = QString::fromStdString(source.string());
    const QJsonArray labels = pageLabels(sourcePath);
    // Both ranges must have been read, or the comparison below could pass with two empty lists.
    ASSERT_EQ(labels.size(), 2);

    for (const Level level : kAllLevels) {
        SCOPED_TRACE(int(level));
        const QString out =
            QString::fromStdString(folder.file("labels-" + std::to_string(int(level)) + ".pdf").string());
        ASSERT_TRUE(ZQCompressManager::compress(sourcePath, QString(), out, ZQCompressSettingModel(level),
                                                ZQCompressManager::makeCancelFlag(), {}));
        // A smaller file shows that the level really wrote the document anew, so its labels were
        // carried over and not just left alone.
        ASSERT_LT(QFileInfo(out).size(), QFileInfo(sourcePath).size());
        EXPECT_EQ(pageLabels(out), labels);
    }
}

// A document that no level makes smaller is not written again: the window says so, asks for no
// destination and stays for another choice.
TEST_F(CompressWindowTest, NothingToGainWritesNothingAndSaysSo)
{
    const std::filesystem::path dir = folder.path() / "lean";
    std::filesystem::create_directories(dir);
    const std::string page = (dir / "page.txt").string();
    QFile text(QString::fromStdString(page));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("%%MediaBox 0 0 200 200\n%%Font F1 Helvetica\nBT /F1 12 Tf 20 100 Td (Lean) Tj ET\n");
    // Closed by hand because the QFile lives until the test ends, while mutool needs the whole
    // text now.
    text.close();
    const std::string made = (dir / "lean.pdf").string();
    ASSERT_EQ(runTool({"mutool", "create", "-o", made, page}).exitCode, 0);
    const QString source = QString::fromStdString(made);
    const QByteArray before = bytesOf(source);
    ZQCompressWindowController window;
    window.documentURL = source;
    QStringList notices, errors;
    int asked = 0, closed = 0;
    window.showNotice = [&](const QString& message) { notices << message; };
    window.showError = [&](const QString& message) { errors << message; };
    window.itemClick = [&] { ++closed; };
    window.chooseDestination = [&](QWidget*, const QString&) -> std::optional<QString> {
        ++asked;
        return QString::fromStdString((dir / "out.pdf").string());
    };
    window.window();
    ASSERT_TRUE(waitForTrial(window, Level::medium));
    // Makes sure that the case under test is present: the trial is finished and its copy is no
    // smaller than the source.
    ASSERT_GE(QFileInfo(*window.trialPath(Level::medium)).size(), QFileInfo(source).size());
    window.compressView()->compressButton()->click();
    // Asserted, not just expected, because the next line reads the first entry.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("would not make it smaller"));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString((dir / "out.pdf").string())));
    EXPECT_EQ(bytesOf(source), before);
}

// Every option text shows whole, in English and in German: the compress window and its custom
// settings sheet, the password window, and the batch tool's panels in their column.
TEST_F(CompressWindowTest, OptionTextsShowWhole)
{
    const QString source = QString::fromStdString(folder.makePdf("short.pdf", 1).string());
    for (const int language : {1, 7}) {
        SCOPED_TRACE(language);
        // Stored before the widgets are made, and all of them are built anew in each round, so
        // their texts are laid out in this language.
        orlo::SettingsStore::standard().setValue(ZQOCLanguage::kLanguageKey, language);
        ZQCompressWindowController window;
        window.documentURL = source;
        window.window()->show();
        ZQBatchCompressView panel;
        // The panels get the fixed width of their column, so a text that needs more room has to
        // wrap or it is reported as cut.
        panel.setFixedWidth(280);
        panel.resize(280, 640);
        panel.show();
        ZQCompressSettingViewController sheet;
        sheet.show();
        ZQSecurityWindowController passwords;
        passwords.window()->show();
        // The batch tool's other panels share the column.
        ZQBatchSecurityView security;
        ZQBatchRemoveView removal;
        ZQBatchImageToPDFView images;
        ZQBatchConvertPDFView conversion;
        for (QWidget* other : std::initializer_list<QWidget*>{&security, &removal, &images, &conversion}) {
            other->setFixedWidth(280);
            other->resize(280, 640);
            other->show();
        }
        for (QWidget* shown : std::initializer_list<QWidget*>{window.window(), &panel, &sheet, passwords.window(), &security, &removal, &images, &conversion}) {
            // Pending show and layout events have to be handled first, or the texts would be
            // measured against sizes that are not final.
            QCoreApplication::processEvents();
            // Comparing the joined list with an empty text makes a failure print the cut texts
            // themselves, and the class name tells which widget holds them.
            EXPECT_EQ(orlo::test::cutTexts(*shown).join(QStringLiteral("; ")).toStdString(), "")
                << shown->metaObject()->className();
        }
        window.window()->hide();
        passwords.window()->hide();
    }
    // The store is shared, and other tests look for English texts such as "Calculating...", so the
    // language must not stay behind.
    orlo::SettingsStore::standard().remove(ZQOCLanguage::kLanguageKey);
}
