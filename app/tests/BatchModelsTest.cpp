// The batch tools' vocabulary: tool types and the tool list, the file rows and their states, the
// Batch Remove options, the output names and the two text helpers.

#include "batch/ZQBatchCollectionViewType.h"
#include "batch/ZQBatchManager.h"
#include "batch/ZQBatchProcessingTableViewModel.h"
#include "batch/ZQBatchRecords.h"
#include "tools/ZQStringExtensions.h"

#include "support/FixtureFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using Type = ZQBatchCollectionViewType;
using State = ZQBatchProcessingTableFileState;

namespace {

// Checks the lookups and small rules the batch tools rely on, without starting a run. Several
// tests keep their cases in a table of input and expected result that one loop walks, so a new
// case is one more table entry. The tests share no state: those that need files make their own
// folder, turn its paths into Qt strings with this helper, and hand them on as URLs or plain
// paths. The output name test puts files into its folder first, because the names depend on what
// is already there.
QString rowFilePath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

// The position in the table is also the expected ordinal, so a type inserted or moved in the enum
// needs the same change here, or the checks fail from that position on.
TEST(BatchToolTypes, RawValuesOrdinalsAndTitles)
{
    const std::vector<std::pair<Type, const char*>> cases{
        {Type::unknow, "unknow"},         {Type::convertPDF, "Convert"},   {Type::OCR, "OCR"},
        {Type::compress, "Compress"},     {Type::security, "Security"},    {Type::watermark, "Watermark"},
        {Type::background, "Background"}, {Type::headerAndFooter, "Header & Footer"},
        {Type::batesNumber, "Bates Numbers"}, {Type::batchRemove, "Batch Remove"}, {Type::imageToPDF, "imageToPDF"},
    };
    // The sizes have to agree before the loop starts, since it reads both lists with the same
    // index; ASSERT stops the test here instead of letting it read past the end.
    ASSERT_EQ(zqBatchTypeAllCases().size(), qsizetype(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& [type, raw] = cases[i];
        SCOPED_TRACE(raw);
        EXPECT_EQ(zqBatchTypeAllCases()[qsizetype(i)], type) << "declaration order";
        EXPECT_EQ(zqBatchTypeRawValue(type), QString::fromUtf8(raw));
        EXPECT_EQ(zqBatchTypeFromRawValue(QString::fromUtf8(raw)), type);
        EXPECT_EQ(zqBatchTypeFromOrdinal(int(i)), type);
    }
    // Eleven types take the ordinals 0 to 10, so 11 is the first one past the end. It and -1 fall
    // back to unknow instead of giving an empty result.
    EXPECT_EQ(zqBatchTypeFromOrdinal(11), Type::unknow);
    EXPECT_EQ(zqBatchTypeFromOrdinal(-1), Type::unknow);
    // This lookup has no fallback: a text that is no raw value comes back empty, and the caller
    // has to handle that.
    EXPECT_FALSE(zqBatchTypeFromRawValue("Batch Security"));
    EXPECT_FALSE(zqBatchTypeFromRawValue("convert")) << "exact text only";
    // The title lookup falls back to convertPDF. Even "unknow", which the raw value lookup
    // accepts, ends there, so one lookup cannot replace the other.
    EXPECT_EQ(zqBatchTypeFromTitle("Batch Security"), Type::convertPDF);
    EXPECT_EQ(zqBatchTypeFromTitle("unknow"), Type::convertPDF);
    EXPECT_EQ(zqBatchTypeFromTitle("Bates Numbers"), Type::batesNumber);
}

namespace {
// Counts the deliveries and keeps the latest list, so the test can tell one delivery from several
// and still read the models after the presenter's call has returned.
struct ToolListView : ZQBatchCollectionViewPrensenterDelegate {
    int shown = 0;
    QList<std::shared_ptr<ZQBatchCollectionViewModel>> data;
    void showDataWithPresenter(ZQBatchCollectionViewPrensenter*, const QList<std::shared_ptr<ZQBatchCollectionViewModel>>& list) override
    {
        ++shown;
        data = list;
    }
};
}  // namespace

TEST(BatchToolTypes, TheToolListHasNineToolsWithoutImagesToPDF)
{
    ToolListView view;
    ZQBatchCollectionViewPrensenter presenter;
    presenter.initPresenter(&view);
    // Checked with no turn of the event loop in between: the presenter has to deliver the list
    // inside initPresenter.
    ASSERT_EQ(view.shown, 1);
    ASSERT_EQ(view.data.size(), 9);
    // Declaration order without unknow and imageToPDF: 11 types less 2 leaves 9.
    const QList<Type> order{Type::convertPDF, Type::OCR, Type::compress, Type::security, Type::watermark,
                            Type::background, Type::headerAndFooter, Type::batesNumber, Type::batchRemove};
    for (qsizetype i = 0; i < order.size(); ++i) {
        EXPECT_EQ(view.data[i]->type, order[i]);
        EXPECT_FALSE(view.data[i]->isSelect);
        EXPECT_EQ(view.data[i]->imageString, view.data[i]->selectImageString);
    }
    EXPECT_EQ(view.data[3]->title, "Batch Security");
    // The two names follow different patterns, one with "_false" at its end and one without, so an
    // image name cannot be built from the type by a single rule.
    EXPECT_EQ(view.data[0]->imageString, "icon_batchtool_convertPDF_false");
    EXPECT_EQ(view.data[1]->imageString, "icon_batchtool_OCR");
}

TEST(BatchRemoveOptions, NameIsTheFirstMemberContained)
{
    using O = ZQBatchRemoveOptions;
    // A set with several members still gives one text: security with watermark gives "Security".
    // Value 1 is no named member and gives an empty text. The Bates text is singular here, while
    // the tool's raw value is plural, so the two cannot be compared with each other.
    const std::vector<std::pair<int64_t, const char*>> cases{
        {0, ""}, {1, ""}, {O::security, "Security"}, {O::security | O::watermark, "Security"}, {O::watermark | O::background, "Watermark"}, {O::background, "Background"},
        {O::headerAndFooter | O::batesNumber, "Header & Footer"}, {O::batesNumber, "Bates Number"},
    };
    for (const auto& [raw, name] : cases)
        EXPECT_EQ(O(raw).name(), QString::fromUtf8(name)) << raw;
    ZQBatchRemoveViewModel record;
    EXPECT_EQ(record.options.rawValue(), 0);
    // toggle puts a missing member in and takes a present one out. Two toggles in, two out, and
    // the set equals a new one again.
    record.options.toggle(O::watermark);
    record.options.toggle(O::background);
    EXPECT_EQ(record.options.name(), "Watermark");
    record.options.toggle(O::watermark);
    EXPECT_EQ(record.options.name(), "Background");
    record.options.toggle(O::background);
    EXPECT_EQ(record.options, O());
    // Traced: {watermark} united with {batesNumber}, less {watermark}, leaves {batesNumber}.
    EXPECT_EQ(O(O::watermark).united(O(O::batesNumber)).subtracted(O(O::watermark)), O(O::batesNumber));
    EXPECT_EQ(O(O::watermark | O::background).intersected(O(O::background)), O(O::background));
}

TEST(BatchFileRows, SizeTexts)
{
    // The unit is chosen from the byte count before rounding: 1048575 / 1024 is 1023.999, shown as
    // 1024.0K, and one byte more gives 1.0M. There is no unit below K, so 512 bytes are 0.5K.
    // 5000000 / 1048576 is 4.77, shown as 4.8M.
    const std::vector<std::pair<qint64, const char*>> cases{
        {0, "0.0K"},          {512, "0.5K"},         {1048575, "1024.0K"}, {1048576, "1.0M"},
        {5000000, "4.8M"},    {123456789, "117.7M"}, {1073741824, "1.0G"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(ZQBatchProcessingTableViewModel::fileSizeText(bytes), QString::fromUtf8(text)) << bytes;
}

TEST(BatchFileRows, StatesAndColumns)
{
    EXPECT_EQ(zqBatchFileStateAllCases().size(), 8);
    for (const State state : zqBatchFileStateAllCases())
        EXPECT_EQ(zqBatchFileStateFromRawValue(zqBatchFileStateRawValue(state)), state);
    // A state's raw text cannot be guessed from its name, as loading70 shows, and an unknown text
    // gives an empty result.
    EXPECT_EQ(zqBatchFileStateFromRawValue("progress-circle-mini"), State::loading70);
    EXPECT_FALSE(zqBatchFileStateFromRawValue("icon_tip_clock"));
    EXPECT_EQ(zqBatchFileStateTooltipKey(State::warning), "File Not Exist");
    EXPECT_EQ(zqBatchFileStateTooltipKey(State::info), zqBatchFileStateTooltipKey(State::clock));
    // Read as bits, 47 is 32+8+4+2+1 and 55 is 32+16+4+2+1, so the two tools differ in 8 and 16
    // and share the rest.
    EXPECT_EQ(ZQBatchProcessingTableViewOptions::columnsForTool(Type::imageToPDF), 47);
    EXPECT_EQ(ZQBatchProcessingTableViewOptions::columnsForTool(Type::OCR), 55);
}

TEST(BatchFileRows, SetupFromAFile)
{
    FixtureFolder folder;
    const auto pdf = folder.makePdf("scan.pdf");
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(rowFilePath(folder.file("photo.png"))));
    // The same bytes under an upper-case ending, so a difference between the two rows can come
    // only from the name.
    QFile::copy(rowFilePath(pdf), rowFilePath(folder.file("Report.PDF")));

    ZQBatchProcessingTableViewModel row;
    row.setupWithFileURL(QUrl::fromLocalFile(rowFilePath(pdf)));
    EXPECT_EQ(row.name, "scan.pdf");
    EXPECT_EQ(row.exn, "pdf");
    EXPECT_TRUE(row.image.isNull());
    EXPECT_EQ(row.state, State::clock);
    EXPECT_TRUE(row.fileSize.endsWith('K'));

    ZQBatchProcessingTableViewModel image;
    image.setupWithFileURL(QUrl::fromLocalFile(rowFilePath(folder.file("photo.png"))));
    // For a picture the row's size is its size in pixels, here the 40 x 30 saved above.
    EXPECT_EQ(image.size, QSizeF(40, 30));
    EXPECT_EQ(image.exn, "png");

    ZQBatchProcessingTableViewModel upper;
    upper.setupWithFileURL(QUrl::fromLocalFile(rowFilePath(folder.file("Report.PDF"))));
    // The ending is kept in lower case, so code that compares exn with "pdf" also finds
    // Report.PDF.
    EXPECT_EQ(upper.exn, "pdf");
    EXPECT_TRUE(upper.image.isNull()) << "read as a picture, which it is not";

    ZQBatchProcessingTableViewModel none;
    none.setupWithFileURL(std::nullopt);
    EXPECT_TRUE(none.filePath.isEmpty() && none.name.isEmpty() && !none.fileUrl);

    // The path is kept although nothing is there, while name and size stay empty. A filled
    // filePath is therefore no proof that the file exists.
    ZQBatchProcessingTableViewModel gone;
    gone.setupWithFileURL(QUrl::fromLocalFile(rowFilePath(folder.file("gone.pdf"))));
    EXPECT_FALSE(gone.filePath.isEmpty());
    EXPECT_TRUE(gone.name.isEmpty() && gone.fileSize.isEmpty());
}

TEST(BatchTextHelpers, RemovingCharacters)
{
    // The second text is a set of characters, not an ending: with " pt" the space, the p and the t
    // go one by one. Letter case counts, so "12 PT" loses just its space. An empty set changes
    // nothing.
    const std::vector<std::tuple<QString, QString, QString>> cases{
        {"12 pt", " pt", "12"},
        {"12 PT", " pt", "12PT"},
        {"45%", "%", "45"},
        {QString::fromUtf8("90°"), QString::fromUtf8("°"), "90"},
        {"abc", "%", "abc"},
        {"", "%", ""},
        {"abc", "", "abc"},
        // A precomposed é matches the decomposed one in the set.
        {QString::fromUtf8("caf\u00e9!"), QString::fromUtf8("e\u0301"), "caf!"},
    };
    for (const auto& [text, set, expected] : cases)
        EXPECT_EQ(ZQStringExtensions::removingCharacters(text, set), expected) << text.toStdString();
}

TEST(BatchTextHelpers, PathInTheAppsDataFolder)
{
    const QString path = ZQStringExtensions::pathInApplicationSupportFolder("convertToPDF.pdf");
    // standardLocations lists several folders by priority, and the helper has to use the first.
    const QString data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation).first();
    EXPECT_EQ(path, data + "/" + QCoreApplication::applicationName() + "/convertToPDF.pdf");
    EXPECT_FALSE(QFile::exists(path)) << "nothing is made";
    // A folder inside the name is kept. As nothing is made on disk, the caller has to create the
    // folders before writing.
    EXPECT_TRUE(ZQStringExtensions::pathInApplicationSupportFolder("a/b.pdf").endsWith("/a/b.pdf"));
}

TEST(BatchOutputNames, SuffixesCountersFilesAndFolders)
{
    FixtureFolder folder;
    const QString out = rowFilePath(folder.path());
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. That is enough, since the name check depends on existence, not content.
    QFile(out + "/report_OCR.pdf").open(QIODevice::WriteOnly);
    QDir().mkdir(out + "/memo_OCR.pdf");
    QFile(out + "/a.pdf").open(QIODevice::WriteOnly);
    QFile(out + "/b_watermark.pdf").open(QIODevice::WriteOnly);
    QFile(out + "/b_watermark(1).pdf").open(QIODevice::WriteOnly);
    struct Case {
        Type type;
        const char* input;
        const char* expected;
    };
    // The name is the input's base name, the tool's suffix and ".pdf", with a counter when that is
    // taken: b_watermark.pdf and b_watermark(1).pdf exist, so b gets (2). Just the last ending is
    // dropped, so c.tar.gz becomes c.tar.pdf.
    const std::vector<Case> cases{
        {Type::OCR, "/in/report.pdf", "report_OCR(1).pdf"},
        {Type::OCR, "/in/memo.pdf", "memo_OCR(1).pdf"},  // a folder holds the name
        {Type::convertPDF, "/in/a.pdf", "a(1).pdf"},
        {Type::watermark, "/in/b.pdf", "b_watermark(2).pdf"},
        {Type::compress, "/in/c.pdf", "c_compress.pdf"},
        {Type::security, "/in/c.pdf", "c_SetPassword.pdf"},
        {Type::background, "/in/c.pdf", "c_background.pdf"},
        {Type::headerAndFooter, "/in/c.pdf", "c_header_footer.pdf"},
        {Type::batesNumber, "/in/c.pdf", "c_bates.pdf"},
        {Type::batchRemove, "/in/c.png", "c_remove.pdf"},
        {Type::unknow, "/in/c.tar.gz", "c.tar.pdf"},
    };
    // The test makes no files under /in: the result comes from the input's text and from what the
    // output folder holds.
    for (const Case& c : cases)
        EXPECT_EQ(ZQBatchManager::batchOutputPath(c.type, c.input, out), out + "/" + c.expected) << c.expected;
}
