/*
 * Runs the stamp store against a temporary home and checks both sides of it: the entries it offers
 * in memory and the records and image files it leaves on disk. Adding a stamp picks a key from the
 * clock's time, writes a record under it to the property list and puts the new entry at the front;
 * a second store over the same folder must then load the same stamps. Other cases start from a
 * damaged list, used-up keys or a folder that can't be made, and check that existing files are
 * left alone. The clock is replaced for each test, since keys and their order depend on it.
 */
#include "StampsTestSupport.h"

#include "shell/PropertyList.h"
#include "annotations/stamps/ZQStampManager.h"
#include "document/TPDFKitUtilities.h"
#include "support/FileBytes.h"
#include "support/FixtureFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using stamptest::qs;

namespace {

// Gives keys that begin with 260305140209: two digits each for year, month, day, hour, minute and
// second.
const QDateTime kStart(QDate(2026, 3, 5), QTime(14, 2, 9));
const QStringList kSettingKeys = {"zq_pdfview_dynamic_stamp_need_author", "zq_pdfview_dynamic_stamp_date_style",
                                  "CKUserName", "SKUserName", "settingsAuthorKey"};

using orlo::test::fileBytes;
using orlo::test::writeFileBytes;

QImage solid(int w, int h, QColor color = Qt::darkCyan)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Each test gets a home of its own, a clock that moves on by itself, and settings cleared both
// before and after. The home is a member, so it is in place before SetUp() runs and stays until
// after TearDown(). No store is made here, which lets a test prepare the folder first.
class StampStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const QString& key : kSettingKeys)
            stamptest::store().remove(key);
        // Each stamp is made a second after the one before.
        ZQStampManager::setClock([this] { return kStart.addSecs(m_ticks++); });
    }
    void TearDown() override
    {
        // The clock function uses this fixture's counter, so it must be cleared before the fixture
        // is destroyed.
        ZQStampManager::setClock({});
        for (const QString& key : kSettingKeys)
            stamptest::store().remove(key);
    }
    QString folder() const { return ZQStampManager::defaultStampFolder(); }
    QString listFile() const { return folder() + "/Stamp.plist"; }
    // Reads the list from disk each time, not from a store, so it shows what was really written. A
    // list that can't be read gives an empty map, the same as one without records.
    QVariantMap records() const
    {
        const auto list = readPropertyList(fileBytes(listFile()));
        return list ? list->toMap() : QVariantMap();
    }
    void writeRecords(const QVariantMap& records) const
    {
        // The store normally makes the folder, but here the list has to exist before the store
        // does.
        QDir().mkpath(folder());
        writeFileBytes(listFile(), writePropertyList(records));
    }
    // Valid only for a store that has just loaded its list: there the stored stamps follow the 28
    // standard and 5 dynamic ones. A stamp added later goes to the front, which shifts the
    // built-in ones and makes this offset wrong.
    static ZQStampManager::StampList custom(const ZQStampManager& store)
    {
        return ZQStampManager::StampList(store.stamps().begin() + 33, store.stamps().end());
    }

    stamptest::TemporaryHome home;
    int m_ticks = 0;
};

}  // namespace

TEST(StampStoreTables, ColourIndexRoundTrips)
{
    // Style and shape are stored as a single index, and not every pair has one. The first seven
    // pairs come back unchanged. Pairs 0/1 and 2/3 fall back to index 0, which reads as 1/0, and
    // style 4 falls back to 14, which reads as 0/3.
    struct Case {
        int64_t style, shape, index, readStyle, readShape;
    } cases[] = {
        {0, 3, 14, 0, 3}, {0, 0, 3, 0, 0}, {2, 1, 9, 2, 1}, {1, 0, 0, 1, 0}, {3, 2, 13, 3, 2},
        {1, 2, 11, 1, 2}, {3, 0, 2, 3, 0}, {0, 1, 0, 1, 0}, {2, 3, 0, 1, 0}, {4, 0, 14, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << "/" << c.shape);
        EXPECT_EQ(ZQStampManager::colorIndexForStyle(c.style, c.shape), c.index);
        EXPECT_EQ(ZQStampManager::styleForColorIndex(c.index), c.readStyle);
        EXPECT_EQ(ZQStampManager::shapeForColorIndex(c.index), c.readShape);
    }
    // Indexes written by older versions read by the table too.
    EXPECT_EQ(ZQStampManager::styleForColorIndex(4), 1);
    EXPECT_EQ(ZQStampManager::styleForColorIndex(6), 0);
    // An index beyond the table reads as shape 3, the same as index 14.
    EXPECT_EQ(ZQStampManager::shapeForColorIndex(99), 3);
}

TEST_F(StampStoreTest, FirstRunOffersTheStandardAndDynamicStamps)
{
    EXPECT_EQ(folder(), home.documents() + "/OrloPDFEditorStamp");
    // Asking for the folder's path must not create it; the constructor does that.
    EXPECT_FALSE(QFileInfo::exists(folder()));
    ZQStampManager store(folder());
    EXPECT_TRUE(QFileInfo(folder()).isDir());
    EXPECT_FALSE(QFileInfo::exists(listFile())) << "no list file until the first add";
    ASSERT_EQ(store.stamps().size(), 33u);
    // The order in which the standard stamps are offered, which is not numeric. Each type from 1
    // to 28 appears once.
    const int64_t order[] = {2, 1, 5, 4, 3, 6, 8, 7, 9, 10, 11, 12, 16, 22, 23, 24, 25, 26, 27, 28, 13, 14, 15, 21, 17, 18, 19, 20};
    for (size_t i = 0; i < 28; ++i) {
        EXPECT_EQ(store.stamps()[i]->stampCategoryType(), kStampCategoryStandard);
        EXPECT_EQ(store.stamps()[i]->stampType(), order[i]);
    }
    const struct {
        const char* text;
        int64_t style;
        bool exchange;
    } dynamic[] = {{"REVISED", 1, false}, {"REVIEWED", 2, false}, {"RECEIVED", 2, false}, {"APPROVED", 2, false},
                   {"CONFIDENTIAL", 1, true}};
    // The dynamic stamps come right after the 28 standard ones, at positions 28 to 32. Only
    // CONFIDENTIAL has the font size flag set.
    for (size_t i = 0; i < 5; ++i) {
        const auto& entry = store.stamps()[28 + i];
        EXPECT_EQ(entry->stampCategoryType(), kStampCategoryDynamic);
        EXPECT_EQ(entry->text(), dynamic[i].text);
        EXPECT_EQ(entry->style(), dynamic[i].style);
        EXPECT_EQ(entry->needExchangeFontSize(), dynamic[i].exchange);
        EXPECT_EQ(entry->shape(), 0);
        EXPECT_TRUE(entry->detailText().startsWith("By ")) << entry->detailText().toStdString();
    }
}

TEST_F(StampStoreTest, CustomStampsSurviveANewStoreInOrder)
{
    FixtureFolder fixtures;
    const QString picture = qs(fixtures.file("picture.jpg"));
    ASSERT_TRUE(solid(300, 100).save(picture));
    {
        // This store ends with its block, so the one made further down can know these stamps only
        // from the files.
        ZQStampManager store(folder());
        // The first text stamp creates the list file.
        ASSERT_TRUE(store.addStampWithString(QString("PAID"), 1, std::nullopt, QString("By Ann"), true, 2, 1,
                                             QString("2026-03-05"), QString("14:02")));
        ASSERT_EQ(store.stamps().size(), 34u);
        EXPECT_EQ(store.stamps()[0]->text(), "PAID");
        ASSERT_EQ(records().size(), 1);
        const QVariantMap text = records().value(store.stamps()[0]->stampKey()).toMap();
        EXPECT_EQ(text.value("StampStringKey"), "PAID");
        EXPECT_EQ(text.value("StampSubStringKey"), "By Ann");
        // Style 2 and shape 1 are stored together as colour index 9, and reading the list below
        // turns 9 back into 2 and 1.
        EXPECT_EQ(text.value("StampColorKey").toLongLong(), 9);
        EXPECT_EQ(text.value("kStampOfCategoryKey").toLongLong(), 1);
        EXPECT_EQ(text.value("kStampNeedExchangKey"), "1");
        EXPECT_EQ(text.value("kStampDateKey"), "2026-03-05");
        EXPECT_EQ(text.value("kStampTimeKey"), "14:02");
        // No name was given, so the key is left out and not stored as an empty text.
        EXPECT_FALSE(text.contains("kStampOfNameKey"));
        EXPECT_EQ(text.value("kStampOfDateKey").typeId(), QMetaType::QDateTime);
        EXPECT_TRUE(store.stamps()[0]->stampKey().startsWith("2603051402")) << "made from the clock's date and time";

        // An image from anywhere is copied in under its record's key: a JPEG byte for byte, so
        // that its photograph is not encoded again.
        ASSERT_TRUE(store.addCustomStampWithImagePath(picture, 2, QString()));
        // Held in a variable of its own, because position 0 passes to the next stamp added.
        const auto copied = store.stamps()[0];
        EXPECT_EQ(QFileInfo(copied->imagePath()).fileName(), copied->stampKey() + ".jpg");
        EXPECT_EQ(fileBytes(copied->imagePath()), fileBytes(picture));
        EXPECT_EQ(records().value(copied->stampKey()).toMap().value("StampImagePathKey"), copied->stampKey() + ".jpg");

        // An image the caller wrote into the folder keeps its name; its name is recorded.
        const QString inFolder = folder() + "/260305140300.png";
        // The picture is saved into the store's folder first, as addStampWithImagePath records a
        // file that is already there and makes no copy.
        ASSERT_TRUE(solid(100, 100, Qt::red).save(inFolder));
        ASSERT_TRUE(store.addStampWithImagePath(inFolder, 2, "Mine"));
        EXPECT_EQ(store.stamps()[0]->nameString(), "Mine");
        EXPECT_EQ(records().value(store.stamps()[0]->stampKey()).toMap().value("kStampOfNameKey"), "Mine");

        // A text record of another category is written, and no entry made.
        EXPECT_FALSE(store.addStampWithString(QString("DRAFT"), 2, QString(""), std::nullopt, false, 0, 3, std::nullopt,
                                              std::nullopt));
        // The failed call leaves 33 + 3 = 36 entries but 4 records: the DRAFT record is on disk
        // and turns up as an entry when the list is next loaded.
        EXPECT_EQ(store.stamps().size(), 36u);
        EXPECT_EQ(records().size(), 4);
    }
    // Has an outside parser confirm that the list is well-formed XML, so the check does not rest
    // on the reader that belongs to the writer.
    EXPECT_EQ(orlo::test::runTool({"xmllint", "--noout", listFile().toStdString()}).exitCode, 0);

    ZQStampManager again(folder());
    const auto entries = custom(again);
    // Four and not three, since the DRAFT record now becomes an entry too.
    ASSERT_EQ(entries.size(), 4u);
    // Newest first.
    EXPECT_EQ(entries[0]->text(), "DRAFT");
    // Style 0 and shape 3 went through colour index 14 and came back.
    EXPECT_EQ(entries[0]->shape(), 3);
    EXPECT_EQ(QFileInfo(entries[1]->imagePath()).fileName(), "260305140300.png");
    EXPECT_EQ(entries[1]->stampCategoryType(), kStampCategoryImage);
    EXPECT_EQ(QFileInfo(entries[2]->imagePath()).fileName(), entries[2]->stampKey() + ".jpg");
    EXPECT_EQ(entries[3]->text(), "PAID");
    EXPECT_EQ(entries[3]->detailText(), "By Ann");
    EXPECT_EQ(entries[3]->style(), 2);
    EXPECT_EQ(entries[3]->shape(), 1);
    EXPECT_EQ(entries[3]->dateString(), "2026-03-05");
    EXPECT_EQ(entries[3]->timeString(), "14:02");
    for (const auto& entry : entries)
        EXPECT_TRUE(records().contains(entry->stampKey()));
}

// Only a JPEG shown as read is copied as it is; any other picture, and a JPEG whose file records
// a turn, become PNG.
TEST_F(StampStoreTest, ACustomPictureIsCopiedAsItsFileWhereAPageCanTakeIt)
{
    FixtureFolder fixtures;
    const QString jpeg = qs(fixtures.file("plain.jpg")), png = qs(fixtures.file("plain.png")),
                  turned = qs(fixtures.file("turned.jpg"));
    ASSERT_TRUE(solid(30, 10).save(jpeg));
    ASSERT_TRUE(solid(30, 10).save(png));
    // The same JPEG with an Exif block saying "turn a quarter clockwise" (orientation 6).
    const QByteArray exif("\xFF\xE1\x00\x22" "Exif\0\0" "II*\0\x08\0\0\0" "\x01\0"
                          "\x12\x01\x03\0\x01\0\0\0\x06\0\0\0" "\0\0\0\0", 36);
    // The block goes in after the two bytes that open every JPEG file. It is 36 bytes long, and
    // its length field says 34 (0x22) because the two marker bytes are not counted. The explicit
    // size is needed for the zero bytes inside it.
    writeFileBytes(turned, fileBytes(jpeg).insert(2, exif));
    // Makes sure that Qt really sees the turn; otherwise the third case would only repeat the
    // first one.
    ASSERT_EQ(QImageReader(turned).transformation(), QImageIOHandler::TransformationRotate90);
    const struct {
        QString source;
        const char* suffix;
        bool sameBytes;
    } cases[] = {{jpeg, ".jpg", true}, {png, ".png", false}, {turned, ".png", false}};
    ZQStampManager store(folder());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        // The helper returns the file's bytes only where they can be used as they are, so an empty
        // result goes with a copy encoded as PNG.
        EXPECT_EQ(nimbraKit_ownJPEGBytes(c.source).isEmpty(), !c.sameBytes);
        ASSERT_TRUE(store.addCustomStampWithImagePath(c.source, 2, QString()));
        const QString copy = store.stamps()[0]->imagePath();
        EXPECT_TRUE(copy.endsWith(c.suffix));
        if (c.sameBytes) {
            EXPECT_EQ(fileBytes(copy), fileBytes(c.source));
        }
        // Whether copied or encoded again, the stored file must still open as a picture.
        EXPECT_FALSE(QImage(copy).isNull());
    }
}

TEST_F(StampStoreTest, LoadingDropsRecordsOfMissingImagesAndKeepsDynamicOnes)
{
    // Four records, each handled differently on loading: an image whose file does not exist, a
    // dynamic stamp, a text without a category and with a colour that is no number, and a value
    // that is no record at all.
    QVariantMap gone{{"StampImagePathKey", "nothing.png"}, {"kStampOfCategoryKey", 2}};
    QVariantMap dynamic{{"StampStringKey", "LATER"}, {"kStampOfCategoryKey", 4}};
    QVariantMap text{{"StampStringKey", "KEPT"}, {"StampColorKey", "not a number"}};
    writeRecords({{"1", gone}, {"2", dynamic}, {"3", text}, {"4", "not a record"}});
    ZQStampManager store(folder());
    const auto entries = custom(store);
    // Only the text becomes an entry. The missing category does not stop it, and the unusable
    // colour counts as index 0, which reads as style 1 and shape 0.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->text(), "KEPT");
    EXPECT_EQ(entries[0]->style(), 1) << "colour index 0";
    EXPECT_EQ(entries[0]->shape(), 0);
    const QVariantMap left = records();
    // Only the record of the missing image is taken out of the file. The dynamic record and the
    // odd value make no entry but stay in the list, so loading does not discard what it can't
    // show.
    EXPECT_FALSE(left.contains("1"));
    EXPECT_TRUE(left.contains("2"));
    EXPECT_TRUE(left.contains("3"));
    EXPECT_TRUE(left.contains("4"));
}

TEST_F(StampStoreTest, RemovingStampsAndTheirImages)
{
    FixtureFolder fixtures;
    const QString picture = qs(fixtures.file("picture.png"));
    ASSERT_TRUE(solid(80, 40).save(picture));
    ZQStampManager store(folder());

    // Not in the list: false, the file untouched; and nothing to remove without a list file.
    auto stranger = CStampObject::initWithText("X", "", 0, 0);
    EXPECT_FALSE(store.removeStamp(stranger));
    // A built-in stamp is in the list of entries but has no record, and at this point there is no
    // list file either.
    EXPECT_FALSE(store.removeStamp(store.stamps()[0]));

    ASSERT_TRUE(store.addStampWithString(QString("ONE"), 1, std::nullopt, std::nullopt, false, 1, 0, std::nullopt,
                                         std::nullopt));
    ASSERT_TRUE(store.addCustomStampWithImagePath(picture, 2, QString()));
    // The newest stamp is in front, so the image is at 0 and the text added before it at 1.
    const auto image = store.stamps()[0];
    const auto text = store.stamps()[1];
    // Comparing bytes shows that a refused removal leaves the file exactly as it was.
    const QByteArray before = fileBytes(listFile());
    EXPECT_FALSE(store.removeStamp(stranger));
    EXPECT_EQ(fileBytes(listFile()), before);

    // An entry stored again names the same image file: the file stays until the last goes.
    store.addStamp(image);
    // Adding an existing entry makes a new one with a key of its own, while both go on sharing one
    // image file.
    const auto again = store.stamps()[0];
    ASSERT_NE(again, image);
    EXPECT_EQ(again->imagePath(), image->imagePath());
    EXPECT_NE(again->stampKey(), image->stampKey());
    // The first removal takes away only this entry's record, since the other still names the file.
    // The second one removes the last user, and the image file goes with it.
    EXPECT_TRUE(store.removeStamp(image));
    EXPECT_TRUE(QFile::exists(again->imagePath()));
    EXPECT_FALSE(records().contains(image->stampKey()));
    EXPECT_TRUE(store.removeStamp(again));
    EXPECT_FALSE(QFile::exists(again->imagePath()));

    store.removeStampsWithArray({text});
    EXPECT_TRUE(records().isEmpty());
    // The list is back to the 33 built-in stamps, which no removal has touched.
    EXPECT_EQ(store.stamps().size(), 33u);
    EXPECT_EQ(std::find(store.stamps().begin(), store.stamps().end(), text), store.stamps().end());
}

TEST_F(StampStoreTest, AnUnreadableListFileIsNeverReplaced)
{
    FixtureFolder fixtures;
    const QString picture = qs(fixtures.file("picture.png"));
    ASSERT_TRUE(solid(80, 40).save(picture));
    QDir().mkpath(folder());
    // The text breaks off inside a key, so it can't be read as a property list. Treating it as an
    // empty list would overwrite stamps that might still be recovered by hand.
    const QByteArray damaged = "<?xml version=\"1.0\"?><plist><dict><key>cut short";
    writeFileBytes(listFile(), damaged);
    ZQStampManager store(folder());
    // The built-in stamps are still offered when the list can't be read.
    EXPECT_EQ(store.stamps().size(), 33u);
    EXPECT_FALSE(store.addStampWithString(QString("NEW"), 1, std::nullopt, std::nullopt, false, 1, 0, std::nullopt,
                                          std::nullopt));
    EXPECT_FALSE(store.addCustomStampWithImagePath(picture, 2, QString()));
    // All three ways of adding and the removal must refuse, because each of them would have to
    // write the list anew.
    EXPECT_FALSE(store.addStampWithImagePath(picture, 2, QString()));
    EXPECT_FALSE(store.removeStamp(store.stamps()[0]));
    EXPECT_EQ(fileBytes(listFile()), damaged);
    EXPECT_EQ(store.stamps().size(), 33u);
    // No copied image was left behind either.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"Stamp.plist"});
}

TEST_F(StampStoreTest, NewKeysAvoidTakenKeysAndFiles)
{
    // Every key of the second but two is taken by a record; one of the two by a file.
    ZQStampManager::setClock([] { return kStart; });
    QVariantMap taken;
    // Records of category 4 take up a key without becoming entries, so the store still shows only
    // its built-in stamps.
    const QVariantMap dynamic{{"kStampOfCategoryKey", 4}};
    // The suffix is a plain number from 0 to 9999 without leading zeros. Leaving out 77 and 1234
    // makes 9998 records.
    for (int n = 0; n < 10000; ++n)
        if (n != 77 && n != 1234)
            taken.insert("260305140209" + QString::number(n), dynamic);
    writeRecords(taken);
    // The image file blocks suffix 1234 even though a text stamp is being added, which leaves 77
    // as the only free key.
    writeFileBytes(folder() + "/2603051402091234.png", "taken");
    ZQStampManager store(folder());
    ASSERT_TRUE(store.addStampWithString(QString("LAST"), 1, std::nullopt, std::nullopt, false, 1, 0, std::nullopt,
                                         std::nullopt));
    EXPECT_EQ(store.stamps()[0]->stampKey(), "26030514020977");
    // The 9998 prepared records and the new one.
    EXPECT_EQ(records().size(), 9999);

    // With the last key of the second taken as well, nothing is added and nothing overwritten.
    const QByteArray full = fileBytes(listFile());
    EXPECT_FALSE(store.addStampWithString(QString("MORE"), 1, std::nullopt, std::nullopt, false, 1, 0, std::nullopt,
                                          std::nullopt));
    // Images written without a record draw on the same keys, so they fail here as well and return
    // an empty path.
    EXPECT_TRUE(store.addStampToFolderWithImage(solid(10, 10)).isEmpty());
    EXPECT_EQ(fileBytes(listFile()), full);
}

TEST_F(StampStoreTest, ImagesCopiedForThePageViewAndPreviews)
{
    ZQStampManager store(folder());
    // This call only writes the picture into the folder. It makes neither a record nor an entry,
    // and the caller gets the path.
    const QString path = store.addStampToFolderWithImage(solid(60, 30));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.endsWith(".png"));
    EXPECT_EQ(QFileInfo(path).path(), folder());
    EXPECT_EQ(QImageReader(path).format(), "jpeg") << "JPEG bytes under the .png name";
    EXPECT_FALSE(QImageReader(path).read().isNull());
    EXPECT_TRUE(records().isEmpty()) << "no record";
    // A null image is refused with an empty path.
    EXPECT_TRUE(store.addStampToFolderWithImage(QImage()).isEmpty());

    // Draws a text stamp without storing it. Only category 1 gives a picture; the same text with
    // category 2 gives a null image.
    EXPECT_FALSE(store.fetchStampImageWithString(QString("PAID"), 1, std::nullopt, 2, 0, std::nullopt, std::nullopt)
                     .isNull());
    EXPECT_TRUE(store.fetchStampImageWithString(QString("PAID"), 2, std::nullopt, 2, 0, std::nullopt, std::nullopt)
                    .isNull());
    // Neither the image file nor the drawn preview has become an entry.
    EXPECT_EQ(store.stamps().size(), 33u);
}

TEST_F(StampStoreTest, NoFolderMeansNoAdds)
{
    // A file where the folder should be: nothing can be written.
    QDir().mkpath(home.documents());
    // A plain file now has the folder's name, so the folder can't be made. Its parent had to exist
    // first for the file to be written.
    writeFileBytes(folder(), "a file");
    ZQStampManager store(folder());
    // Without a folder the store still offers its built-in stamps; only adding fails.
    EXPECT_EQ(store.stamps().size(), 33u);
    EXPECT_FALSE(store.addStampWithString(QString("A"), 1, std::nullopt, std::nullopt, false, 0, 0, std::nullopt,
                                          std::nullopt));
    EXPECT_TRUE(store.addStampToFolderWithImage(solid(10, 10)).isEmpty());
    // The file in the way must be neither replaced nor changed.
    EXPECT_EQ(fileBytes(folder()), "a file");
}
