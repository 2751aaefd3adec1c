/*
 * Checks how the saved signature list is read from and written to real files under a temporary
 * home. A test usually puts a list on disk, through one ZQSignatureManager or as hand-made bytes,
 * then builds another manager or decodes the file to see what survived. Records are told apart by
 * the solid colour of their picture, so one pixel identifies a record. The fixture names two
 * files, the current list and the older one, and several tests turn on which of them is read,
 * rewritten or left alone.
 */
#include "StampsTestSupport.h"

#include "stamps/ZQSignatureManager.h"
#include "support/FileSizeLimit.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Format_ARGB32 keeps colour and alpha unmultiplied, so a half-transparent ink reads back from a
// pixel exactly as it was filled in.
QImage solidPicture(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The strokes are the same on each call whatever the ink, so a test can build a second record just
// to compare its path. The path has a line and a curve, which covers both kinds of element.
std::shared_ptr<ZQSignature> drawnRecord(QColor ink)
{
    auto record = std::make_shared<ZQSignature>();
    record->setSignatureType(ZQSignature::Drawn);
    record->setSignatureColor(ink);
    record->setPathsImage(solidPicture(30, 10, ink));
    QPainterPath path;
    path.moveTo(1, 2);
    path.lineTo(3, 4);
    path.cubicTo(5, 6, 7, 8, 9, 10);
    record->setPaths({{path, 2.5}});
    return record;
}

// Sets nothing but the picture; kind, colour and strokes stay as a new ZQSignature has them.
std::shared_ptr<ZQSignature> typedRecord(QColor ink)
{
    auto record = std::make_shared<ZQSignature>();
    record->setPathsImage(solidPicture(20, 8, ink));
    return record;
}

// A file that is missing or can't be opened gives the same empty array as an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders first, because tests call this before a manager has created them. A
// failed ASSERT here leaves just this helper, and the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A list file of records given as raw keyed values, under a class name.
QByteArray rawList(const QList<QVariantMap>& records, const QString& className)
{
    // Encoding an empty list yields the real header, so the result differs from a genuine file in
    // nothing but its records.
    QByteArray bytes = ZQSignatureManager::encodeList({}, className);
    bytes.chop(8);  // the record count, rewritten below
    QDataStream out(&bytes, QIODevice::Append);
    // The bytes of a QVariantMap depend on the stream version, so it is pinned rather than left to
    // the Qt in use.
    out.setVersion(QDataStream::Qt_6_0);
    // A qint64 puts back exactly the eight bytes chopped off above; a narrower count would shift
    // each record after it.
    out << qint64(records.size());
    for (const QVariantMap& values : records)
        out << className << values;
    return bytes;
}

}  // namespace

// GoogleTest builds a new fixture for each test, so no list file carries over from one test to the
// next.
class SignatureStoreTest : public ::testing::Test {
protected:
    QString documents() const { return home.documents(); }
    QString current() const { return documents() + "/OrloPDF/NewSignatureList"; }
    QString older() const { return documents() + "/OrlqPDFEditorSignatureList"; }
    stamptest::TemporaryHome home;
};

TEST_F(SignatureStoreTest, NeitherFileGivesAnEmptyListAndMakesTheFolder)
{
    ZQSignatureManager store(documents());
    EXPECT_TRUE(store.signatureList().isEmpty());
    EXPECT_TRUE(QFileInfo(documents() + "/OrloPDF").isDir());
    EXPECT_FALSE(QFile::exists(current()));
}

// Without a folder the list still works in memory: the record is added, and saving reports false.
TEST_F(SignatureStoreTest, NoDocumentsFolderReadsAndWritesNothing)
{
    ZQSignatureManager store(std::nullopt);
    store.addSignature(typedRecord(Qt::red));
    EXPECT_EQ(store.signatureList().size(), 1);
    EXPECT_FALSE(store.saveSingaturesToFile());
}

// A picture made finer than a pixel a point (a drawn or typed one at 300 dpi) reads back at the
// size in points it was made at; one of a pixel a point stays so.
TEST_F(SignatureStoreTest, APrintResolutionPictureKeepsItsSizeInPoints)
{
    auto fine = typedRecord(Qt::blue);
    QImage picture = solidPicture(125, 50, Qt::blue);
    // 300 pixels an inch over 72 points an inch is about 4.17 pixels a point, so 125 pixels make
    // 125 * 72 / 300 = 30 points.
    picture.setDevicePixelRatio(300.0 / 72);
    fine->setPathsImage(picture);
    {
        ZQSignatureManager store(documents());
        store.addSignature(typedRecord(Qt::red));
        store.addSignature(fine);
    }
    ZQSignatureManager again(documents());
    ASSERT_EQ(again.signatureList().size(), 2);
    const QImage& read = again.signatureList()[0]->pathsImage();
    EXPECT_EQ(read.size(), QSize(125, 50));
    // The width is divided by a fractional ratio, hence the tolerance.
    EXPECT_NEAR(read.deviceIndependentSize().width(), 30, 1e-9);
    EXPECT_EQ(again.signatureList()[1]->pathsImage().devicePixelRatio(), 1);
}

TEST_F(SignatureStoreTest, RecordsReadBackWithStrokesColourImageAndKind)
{
    {
        ZQSignatureManager store(documents());
        // An alpha below 255 shows that transparency is stored along with the colour.
        store.addSignature(drawnRecord(QColor(10, 20, 30, 200)));
    }
    ZQSignatureManager again(documents());
    ASSERT_EQ(again.signatureList().size(), 1);
    const ZQSignature& read = *again.signatureList().front();
    EXPECT_EQ(read.signatureType(), ZQSignature::Drawn);
    EXPECT_EQ(read.signatureColor(), QColor(10, 20, 30, 200));
    EXPECT_EQ(read.pathsImage().size(), QSize(30, 10));
    EXPECT_EQ(read.pathsImage().pixelColor(3, 3), QColor(10, 20, 30, 200));
    ASSERT_EQ(read.paths().size(), 1);
    EXPECT_EQ(read.paths().front().lineWidth, 2.5);
    EXPECT_EQ(read.paths().front().path, drawnRecord(Qt::black)->paths().front().path);
}

TEST_F(SignatureStoreTest, OnlyTheOlderListIsMigratedOnTheNextChange)
{
    const auto a = typedRecord(Qt::red), b = typedRecord(Qt::blue);
    const QByteArray olderBytes = ZQSignatureManager::encodeList({a, b}, ZQSignatureManager::kOlderRecordClassName);
    writeFile(older(), olderBytes);
    {
        ZQSignatureManager store(documents());
        ASSERT_EQ(store.signatureList().size(), 2);
        EXPECT_EQ(store.signatureList()[0]->pathsImage().pixelColor(0, 0), QColor(Qt::red));
        EXPECT_EQ(store.signatureList()[1]->pathsImage().pixelColor(0, 0), QColor(Qt::blue));
        EXPECT_FALSE(QFile::exists(current())) << "not rewritten until a change";
    }
    ZQSignatureManager store(documents());
    ASSERT_EQ(store.signatureList().size(), 2) << "migrated again on every start until then";
    // The first change writes the whole list, the two migrated records included: green, red, blue.
    store.addSignature(typedRecord(Qt::green));
    const auto written = ZQSignatureManager::decodeList(fileBytes(current()));
    ASSERT_TRUE(written);
    ASSERT_EQ(written->size(), 3);
    EXPECT_EQ((*written)[0]->pathsImage().pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ((*written)[2]->pathsImage().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(fileBytes(older()), olderBytes) << "the older list is never changed";
}

TEST_F(SignatureStoreTest, WithBothListsOnlyTheCurrentOneIsRead)
{
    // Two older records against one current one: a size of 1 rules out both the older list and a
    // merge of the two, which would give 3.
    writeFile(older(), ZQSignatureManager::encodeList({typedRecord(Qt::red), typedRecord(Qt::red)},
                                                      ZQSignatureManager::kOlderRecordClassName));
    writeFile(current(), ZQSignatureManager::encodeList({typedRecord(Qt::blue)}));
    ZQSignatureManager store(documents());
    ASSERT_EQ(store.signatureList().size(), 1);
    EXPECT_EQ(store.signatureList()[0]->pathsImage().pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(SignatureStoreTest, PlainAndModuleQualifiedClassNamesReadAlikeAndTheQualifiedOneIsWritten)
{
    for (const char* name : {ZQSignatureManager::kPlainRecordClassName, ZQSignatureManager::kRecordClassName}) {
        SCOPED_TRACE(name);
        writeFile(current(), ZQSignatureManager::encodeList({drawnRecord(Qt::red)}, name));
        ZQSignatureManager store(documents());
        ASSERT_EQ(store.signatureList().size(), 1);
        EXPECT_EQ(store.signatureList()[0]->signatureType(), ZQSignature::Drawn);
        // Nothing was changed, so this call alone rewrites the file, and the comparison below
        // shows which class name it used.
        store.saveSingaturesToFile();
        EXPECT_EQ(fileBytes(current()), ZQSignatureManager::encodeList(store.signatureList()))
            << "written under the module-qualified name";
    }
}

TEST_F(SignatureStoreTest, KindsOutsideTheThreeReadAsTyped)
{
    const QVariantMap base = drawnRecord(Qt::red)->encodeWithCoder();
    struct Case {
        // Numbers with no kind of their own, above or below the range, fall back to Typed: 5, -1
        // and -7 all do.
        qint64 stored;
        int64_t read;
    } cases[] = {{0, ZQSignature::Drawn}, {1, ZQSignature::Typed}, {2, ZQSignature::Image},
                 {5, ZQSignature::Typed}, {-1, ZQSignature::Typed}, {-7, ZQSignature::Typed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        QVariantMap values = base;
        values.insert("Type", QVariant::fromValue<qint64>(c.stored));
        const auto record = ZQSignature::initWithCoder(values);
        EXPECT_EQ(record->signatureType(), c.read);
        EXPECT_FALSE(record->pathsImage().isNull()) << "the other values are kept";
    }
}

// One bad value costs a record its good ones too, yet the record stays in the list as a blank.
// Four keys, each once missing and once mistyped, plus one unreadable path make nine records.
TEST_F(SignatureStoreTest, AMissingOrMistypedKeyGivesAllTheDefaults)
{
    const QVariantMap base = drawnRecord(Qt::red)->encodeWithCoder();
    QList<QVariantMap> broken;
    for (const char* key : {"Paths", "Color", "Image", "Type"}) {
        QVariantMap missing = base;
        missing.remove(key);
        broken.push_back(missing);
        QVariantMap mistyped = base;
        mistyped.insert(key, QStringLiteral("text"));
        broken.push_back(mistyped);
    }
    QVariantMap badPath = base;
    // The value is a list as expected, but its element is no encoded path, so the check has to
    // reach inside the list.
    badPath.insert("Paths", QVariantList{QByteArray("no path")});
    broken.push_back(badPath);
    writeFile(current(), rawList(broken, ZQSignatureManager::kRecordClassName));
    ZQSignatureManager store(documents());
    ASSERT_EQ(store.signatureList().size(), broken.size());
    for (const auto& record : store.signatureList()) {
        EXPECT_EQ(record->signatureType(), ZQSignature::Typed);
        EXPECT_EQ(record->signatureColor(), QColor(Qt::black));
        EXPECT_TRUE(record->paths().isEmpty());
        EXPECT_TRUE(record->pathsImage().isNull());
    }
}

TEST_F(SignatureStoreTest, FilesThatAreNoListOfRecordsAddNothing)
{
    const QByteArray good = ZQSignatureManager::encodeList({typedRecord(Qt::red)});
    QByteArray newer = good;
    newer[11] = 9;  // a version this build does not know
    // In order: an empty file, foreign bytes, a list cut three bytes short, an unknown version,
    // and a well-formed record under a class name that isn't a signature's.
    const QByteArray cases[] = {QByteArray(), QByteArray("bplist00garbage"), good.left(good.size() - 3), newer,
                                rawList({typedRecord(Qt::red)->encodeWithCoder()}, "OrloPDF.ZQStamp")};
    for (const QByteArray& bytes : cases) {
        writeFile(current(), bytes);
        ZQSignatureManager store(documents());
        EXPECT_TRUE(store.signatureList().isEmpty());
    }
}

TEST_F(SignatureStoreTest, AddingPutsTheNewestFirstAndRemovingGoesByIdentity)
{
    ZQSignatureManager store(documents());
    // Both pictures are alike, so position and removal can be told by the pointer alone.
    const auto a = typedRecord(Qt::red), b = typedRecord(Qt::red);
    store.addSignature(a);
    store.addSignature(b);
    ASSERT_EQ(store.signatureList(), ZQSignatureManager::SignatureList({b, a}));
    EXPECT_EQ(ZQSignatureManager::decodeList(fileBytes(current()))->size(), 2);

    store.removeObject(typedRecord(Qt::red));  // the same picture, another record
    EXPECT_EQ(store.signatureList(), ZQSignatureManager::SignatureList({b, a}));
    // With the file gone, its return can come from nothing but the next removal's write.
    QFile::remove(current());
    store.removeObject(typedRecord(Qt::red));
    EXPECT_TRUE(QFile::exists(current())) << "an absent record still rewrites the list";

    store.removeObject(b);
    EXPECT_EQ(store.signatureList(), ZQSignatureManager::SignatureList({a}));
    EXPECT_EQ(ZQSignatureManager::decodeList(fileBytes(current()))->size(), 1);
}

// A write that fails must leave the file on disk as it was, while the list in memory keeps the new
// record.
TEST_F(SignatureStoreTest, AFailedWriteKeepsTheOldList)
{
    ZQSignatureManager store(documents());
    store.addSignature(typedRecord(Qt::red));
    const QByteArray before = fileBytes(current());
    const QString folder = documents() + "/OrloPDF";
    // Without write permission on the folder no file can be created or renamed in it.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        // Root writes into a read-only folder all the same; the size limit stops it too.
        const orlo::test::FileSizeLimit full(16);
        store.addSignature(typedRecord(Qt::blue));
        EXPECT_FALSE(store.saveSingaturesToFile());
    }
    // Permission is given back once the size limit has ended, since files in a read-only folder
    // can't be deleted either.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(fileBytes(current()), before);
    EXPECT_EQ(store.signatureList().size(), 2) << "the list in memory is kept";
    // Hidden files are counted as well, so a leftover temporary file would make this 2.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no half-written file is left";
}
