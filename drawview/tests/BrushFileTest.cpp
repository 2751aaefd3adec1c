/*
 * Saves brushes in a temporary folder, reads them back, and compares exact bytes, decoded values
 * and refusals. Parameter maps go in through ZQBrushManager::saveParams and come out of
 * brushesWithQBRPath; some tests instead build BrushRecord values for encodeBrushFile or write raw
 * bytes. The numbers in these bytes are little-endian, so 200 is stored as c8000000. A refused
 * file gives an empty optional, which is not the same as an accepted file with an empty list of
 * brushes.
 */
#include "brush/BrushFile.h"
#include "brush/HexString.h"
#include "brush/ZQBrushManager.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace zqdraw;
using orlo::test::fileBytes;

namespace {

// The folder is deleted with this object, so the object must outlive the use of its paths. path()
// only builds a name and creates no file.
struct BrushFolder {
    QTemporaryDir dir;
    QString path(const char* name = "brush") const { return dir.filePath(name); }
};


// The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value. After a failure the caller goes on with an empty map instead of reading from an empty
// list.
QVariantMap onlyBrush(const QString& path)
{
    const std::optional<QVariantList> brushes = ZQBrushManager::brushesWithQBRPath(path);
    EXPECT_TRUE(brushes && brushes->size() == 1);
    return brushes && !brushes->isEmpty() ? brushes->last().toMap() : QVariantMap();
}

QVariantMap param(uint64_t id, const char* method, const QVariant& value, uint64_t type)
{
    return ZQBrushManager::paramWithID(id, method, value, type);
}

}  // namespace

TEST(BrushFileTest, AOneParameterBrushHasTheDocumentedBytes)
{
    BrushFolder folder;
    ASSERT_TRUE(ZQBrushManager::saveParams({param(0x1005, "setColorFul:", true, kBrushTypeBoolean)}, 200, "A",
                                           folder.path()));
    // The 12-byte header holds the version 200, the number 0x1001 and the brush count 1; the name
    // length 1 and "A" (0x41) follow. The second literal opens the record with its ID 0x1005 and
    // the method name's length, 0x0c = 12.
    QByteArray expected = QByteArray::fromHex("c800000001100000010000000100000041"
                                              "051000000c000000");
    expected += "setColorFul:";
    // The type 0x1001 and a 16-byte value slot close the record; true sets only the slot's first
    // byte. The 28 zeros end the brush and have the size of a nameless record: 4 + 4 + 4 + 16.
    // Together that is 12 + 5 + 40 + 28 = 85 bytes.
    expected += QByteArray::fromHex("0110000001") + QByteArray(15, '\0') + QByteArray(28, '\0');
    EXPECT_EQ(fileBytes(folder.path()).toHex(), expected.toHex());
    EXPECT_EQ(expected.size(), 85);
}

TEST(BrushFileTest, EveryValueTypeComesBackAsSaved)
{
    // The two values differ where the format loses something: a colour channel of 0.5 becomes 127
    // of 255, a character value keeps the first letter of "xyz", and the unused type drops its 5
    // and reads as 0.
    struct Case {
        uint64_t type;
        QVariant saved;
        QVariant read;
    };
    const QByteArray png("\x89PNG\r\n\x1a\n-not-really", 19);
    const Case cases[] = {
        {kBrushTypeBoolean, true, true},
        {kBrushTypeBoolean, false, false},
        {kBrushTypeInt32, -123456, -123456},
        {kBrushTypeFloat, 0.25f, 0.25f},
        {kBrushTypeDouble, 1.0 / 3.0, 1.0 / 3.0},
        {kBrushTypeColor, QColor::fromRgbF(1.0f, 0.5f, 0.0f, 1.0f), QColor::fromRgbF(1.0f, 127 / 255.0f, 0.0f, 1.0f)},
        {kBrushTypeChar, QString("xyz"), QString("x")},
        {kBrushTypeText, QString("ab"), QString("ab")},
        {kBrushTypeText, QString(), QString()},
        {kBrushTypeRaster, png, png},
        {kBrushTypeUnused1, 5, 0},
    };
    BrushFolder folder;
    QVariantList params;
    for (const Case& c : cases)
        params.append(param(0x3000 + params.size(), "setSomething:", c.saved, c.type));
    ASSERT_TRUE(ZQBrushManager::saveParams(params, 200, "all types", "me", "today", folder.path()));

    const QVariantMap brush = onlyBrush(folder.path());
    EXPECT_EQ(brush.value(kBrushNameKey).toString(), "all types");
    EXPECT_EQ(brush.value(kBrushVersionKey).toInt(), 200);
    EXPECT_EQ(brush.value(kBrushCreatorNameKey).toString(), "me");
    EXPECT_EQ(brush.value(kBrushCreatTimeKey).toString(), "today");
    const QVariantList read = brush.value(kBrushParamsKey).toList();
    ASSERT_EQ(read.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QVariantMap got = read[int(i)].toMap();
        EXPECT_EQ(got.value(kBrushParamIDValueKey).toULongLong(), 0x3000 + i);
        EXPECT_EQ(got.value(kBrushParamPropertyTypeKey).toULongLong(), cases[i].type);
        EXPECT_EQ(got.value(kBrushParamMethodValueKey).toString(), "setSomething:");
        const QVariant value = got.value(kBrushParamPropertyValueKey);
        // Colours are compared by their 8-bit channels and by green, the channel that gets
        // rounded, because QColor's own equality also covers its 16-bit channels.
        if (cases[i].type == kBrushTypeColor) {
            const QColor a = value.value<QColor>();
            const QColor b = cases[i].read.value<QColor>();
            EXPECT_FLOAT_EQ(a.greenF(), b.greenF());
            EXPECT_EQ(a.rgba(), b.rgba());
        } else if (cases[i].read.typeId() == QMetaType::QString) {
            EXPECT_EQ(value.toString(), cases[i].read.toString()) << i;
        } else {
            EXPECT_EQ(value, cases[i].read) << i;
        }
    }
}

TEST(BrushFileTest, EmptyBrushesLongNamesAndHexText)
{
    BrushFolder folder;
    ASSERT_TRUE(ZQBrushManager::saveParams({}, 200, "", folder.path()));
    QVariantMap brush = onlyBrush(folder.path());
    EXPECT_TRUE(brush.value(kBrushParamsKey).toList().isEmpty());
    EXPECT_FALSE(brush.contains(kBrushCreatorNameKey));
    EXPECT_FALSE(brush.contains(kBrushCreatTimeKey));

    const QString longName(45, 'm');
    ASSERT_TRUE(ZQBrushManager::saveParams({param(1, longName.toLatin1(), 1, kBrushTypeInt32),
                                            param(2, "setText:", QString("ab"), kBrushTypeText)},
                                           200, "n", folder.path()));
    const QByteArray bytes = fileBytes(folder.path());
    // Names are cut to 39 characters: 45 go in, and the file holds the length 0x27 = 39 and 39
    // letters, with no padding before the type 0x1004.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("27000000") + QByteArray(39, 'm') + QByteArray::fromHex("04100000")));
    // Text is stored as hex digits and its length counts digits, not characters: "ab" becomes
    // "6162" with length 4.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("04000000") + "6162"));
    brush = onlyBrush(folder.path());
    EXPECT_EQ(brush.value(kBrushParamsKey).toList()[0].toMap().value(kBrushParamMethodValueKey).toString(),
              QString(39, 'm'));
}

TEST(BrushFileTest, HexTextHelpers)
{
    EXPECT_EQ(hex::hexString("ab"), "6162");
    EXPECT_EQ(hex::hexString(""), "");
    EXPECT_EQ(hex::hexString(QString(QChar(0x0A))), "0A");
    EXPECT_EQ(hex::hexStringWithValue(0), "0");
    EXPECT_EQ(hex::hexStringWithValue(-5), "0");
    EXPECT_EQ(hex::hexStringWithValue(255), "FF");
    EXPECT_EQ(hex::hexStringWithValue(4096), "1000");
    // The argument is limited to 0..15, so 20 gives "F" and -3 gives "0". In the other direction,
    // a string that is not a single hex digit gives 0, not an error.
    EXPECT_EQ(hex::hexCharWithValue(20), "F");
    EXPECT_EQ(hex::hexCharWithValue(-3), "0");
    EXPECT_EQ(hex::valueWithHexChar("a"), 10);
    EXPECT_EQ(hex::valueWithHexChar("g"), 0);
    EXPECT_EQ(hex::valueWithHexChar("12"), 0);
    EXPECT_EQ(hex::valueWithHexString("1f"), 31);
    EXPECT_EQ(hex::baseString("4"), "");
    EXPECT_EQ(hex::baseString("41"), "A");
    EXPECT_EQ(hex::baseString("415"), "A");
}

TEST(BrushFileTest, SeveralBrushesAndShortHeaders)
{
    // The first brush has both trailing fields, its empty time included; the second has neither
    // and ends at its terminator. Only the last brush can do without them, because bytes after a
    // terminator are read as a creator name.
    BrushFileBrush first{"one", {}, QByteArray("x"), QByteArray()};
    BrushRecord radius;
    radius.id = 0x3001;
    radius.name = "setRadius:";
    radius.type = kBrushTypeFloat;
    BrushFileBrush second{"two", {radius}, std::nullopt, std::nullopt};
    BrushFolder folder;
    orlo::test::writeFileBytes(folder.path(), encodeBrushFile(100, {first, second}));
    int32_t version = 0;
    std::optional<QVariantList> brushes = ZQBrushManager::brushesWithQBRPath(folder.path(), &version);
    ASSERT_TRUE(brushes);
    ASSERT_EQ(brushes->size(), 2);
    EXPECT_EQ(version, 100);
    EXPECT_EQ(brushes->at(0).toMap().value(kBrushNameKey).toString(), "one");
    EXPECT_EQ(brushes->at(0).toMap().value(kBrushCreatorNameKey).toString(), "x");
    EXPECT_EQ(brushes->at(1).toMap().value(kBrushVersionKey).toInt(), 100);
    EXPECT_EQ(brushes->at(1).toMap().value(kBrushParamsKey).toList().size(), 1);

    // A header that promises three brushes and holds none.
    orlo::test::writeFileBytes(folder.path(), QByteArray::fromHex("c8000000011000000300000000"));
    // The version is cleared first to show that the header's 200 is handed out even though the
    // file is then refused.
    version = 0;
    brushes = ZQBrushManager::brushesWithQBRPath(folder.path(), &version);
    EXPECT_EQ(version, 200);
    EXPECT_FALSE(brushes);  // a byte after the header is not a whole name length
    orlo::test::writeFileBytes(folder.path(), QByteArray::fromHex("c80000000110000003000000"));
    brushes = ZQBrushManager::brushesWithQBRPath(folder.path(), &version);
    ASSERT_TRUE(brushes);
    // The header's count is not enforced: a file that ends where a brush would start is accepted
    // with the brushes found so far.
    EXPECT_TRUE(brushes->isEmpty());
    EXPECT_FALSE(ZQBrushManager::brushesWithQBRPath(folder.path("missing")));
}

TEST(BrushFileTest, CutAndLyingFilesAreRefusedWithoutReadingPastTheEnd)
{
    BrushRecord text;
    text.id = 0x9001;
    text.name = "setShader:";
    text.type = kBrushTypeText;
    text.payload = "6162";
    BrushRecord raster;
    raster.id = 0x2001;
    raster.name = "setTextureImages:";
    raster.type = kBrushTypeRaster;
    raster.payload = QByteArray(6, 'p');
    // The three numbers in the value slot multiply to the size of the payload: 3 * 2 * 1 = 6
    // bytes.
    qToLittleEndian<int32_t>(3, raster.value.data());
    qToLittleEndian<int32_t>(2, raster.value.data() + 4);
    qToLittleEndian<int32_t>(1, raster.value.data() + 8);
    const QByteArray whole = encodeBrushFile(200, {{"brush", {text, raster}, QByteArray("c"), QByteArray("t")}});
    ASSERT_TRUE(decodeBrushFile(whole));

    // Every cut that ends inside a brush is refused; a copy keeps the reader within its bytes.
    for (qsizetype length = 0; length < whole.size(); ++length) {
        const QByteArray cut(whole.constData(), length);
        const auto content = decodeBrushFile(cut);
        // After the header, and after a brush's terminator or creator name, the file may end.
        const bool cleanEnd = length == 12 || length == whole.size() - 10 || length == whole.size() - 5;
        // A length of 12 leaves the header alone. Creator and time take 4 + 1 bytes each, so the
        // file ends after the terminator at size - 10 and after the creator name at size - 5.
        EXPECT_EQ(content.has_value(), cleanEnd) << length;
    }

    // Lengths replaced by lies: negative, one past the end, huge, and a name over 39 bytes.
    std::srand(169);
    const qsizetype lengthFields[] = {16, 29, 33, 59, 87, 92, 96};
    for (qsizetype at : lengthFields) {
        for (int32_t lie : {-1, int32_t(whole.size()), 0x7fffffff, 40, std::rand()}) {
            QByteArray bytes = whole;
            qToLittleEndian<int32_t>(lie, bytes.data() + at);
            const auto content = decodeBrushFile(bytes);
            // A changed number can still leave a readable file, so a refusal is not demanded. What
            // must hold is that no more records come out than the two that were written.
            if (content && !content->brushes.empty()) {
                EXPECT_LE(content->brushes[0].records.size(), 2u) << at << " " << lie;
            }
        }
    }
}

TEST(BrushFileTest, AFailedSaveLeavesTheOldFile)
{
    BrushFolder folder;
    const QString path = folder.path();
    ASSERT_TRUE(ZQBrushManager::saveParams({}, 200, "old", path));
    const QByteArray before = fileBytes(path);
    QVariantList params;
    // Eight records of 38 bytes bring the new file to 12 + 7 + 304 + 28 = 351 bytes, far above the
    // limit of 40.
    for (int i = 0; i < 8; ++i)
        params.append(param(0x3001 + i, "setRadius:", 4.0f, kBrushTypeFloat));
    {
        orlo::test::FileSizeLimit limit(40);  // the disk fills up in the middle of the save
        EXPECT_FALSE(ZQBrushManager::saveParams(params, 200, "new", path));
    }
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(QDir(folder.dir.path()).entryList(QDir::Files), QStringList{"brush"});
    EXPECT_FALSE(ZQBrushManager::saveParams({}, 200, "x", folder.path("no/such/folder/brush")));
}
