/*
 * Checks stamp entries one at a time: what each initialiser sets, how large an entry is by its
 * category, and which preview image it gives. Standard previews go through image files on disk, so
 * those tests first delete the file and then count renderings through a renderer that passes the
 * work on. The renderer and the manager's clock are set through static calls and outlive the test
 * that sets them, so whoever replaces one must clear it again.
 */
#include "StampsTestSupport.h"

#include "annotations/stamps/CStampSignatureObject.h"
#include "annotations/stamps/ZQAnnotationStamp.h"
#include "annotations/stamps/ZQStampManager.h"
#include "support/FixtureFolder.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cfloat>

using orlo::test::FixtureFolder;
using stamptest::qs;

namespace {

// A QImage made from a size starts with undefined pixels. The fill makes every picture of the same
// size and colour equal, which the comparisons of whole images below rely on.
QImage solid(int w, int h, QColor color = Qt::darkGreen)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Counts the standard stamps rendered while it lives.
struct CountingRenderer {
    int count = 0;
    CountingRenderer()
    {
        // The callback holds a pointer to this object, so the object must outlive its use as the
        // renderer. It passes the work on to renderStandardStamp, so counting leaves the picture
        // as it would be.
        CStampSignatureObject::setStandardRenderer([this](const CStampSignatureObject& object) {
            ++count;
            return CStampSignatureObject::renderStandardStamp(object);
        });
    }
    // An empty function takes the callback out again. Left in place, it would write to a count
    // that no longer exists at the next standard stamp rendered.
    ~CountingRenderer() { CStampSignatureObject::setStandardRenderer({}); }
};

}  // namespace

TEST(StampObjects, StandardEntries)
{
    // Types 3 and 21 have neither text nor a style of their own. Types 22 to 28 carry their word,
    // with style 1 for EMERGENCY and EXPIRED and style 2 for the other five.
    struct Case {
        int64_t type;
        const char* text;
        int64_t style;
    } cases[] = {
        {3, "", 0}, {21, "", 0}, {22, "EMERGENCY", 1}, {23, "EXPIRED", 1}, {24, "RECEIVED", 2},
        {25, "REVIEWED", 2}, {26, "VERIFIED", 2}, {27, "ACCEPTED", 2}, {28, "REJECTED", 2},
    };
    for (const Case& c : cases) {
        auto entry = CStampObject::initWithStandardStampType(c.type);
        EXPECT_EQ(entry->stampCategoryType(), kStampCategoryStandard);
        EXPECT_EQ(entry->stampType(), c.type);
        EXPECT_EQ(entry->text(), c.text);
        EXPECT_EQ(entry->style(), c.style);
        EXPECT_EQ(entry->shape(), 0);
        // An entry made directly has no key; the store gives one when it records a stamp.
        EXPECT_TRUE(entry->stampKey().isEmpty());
    }
    // The last three arguments are the style, the flag for exchanging the font size, and the
    // shape.
    auto dynamic = CStampObject::initWithDynamicText("APPROVED", "line", 2, true, 1);
    EXPECT_EQ(dynamic->stampCategoryType(), kStampCategoryDynamic);
    EXPECT_TRUE(dynamic->needExchangeFontSize());
    EXPECT_EQ(dynamic->shape(), 1);
    auto signature = CStampSignatureObject::initWithSignatureImage(solid(10, 10));
    EXPECT_EQ(signature->stampCategoryType(), kStampCategorySignature);
    EXPECT_TRUE(signature->isSignatureAnnotation());
}

TEST(StampObjects, NaturalBoundsByCategory)
{
    // Deletes nothing until the test ends: the paths in the table are used by stampBounds() in the
    // loop, long after the files were saved.
    FixtureFolder folder;
    const auto save = [&](const char* name, int w, int h) {
        const QString path = qs(folder.file(name));
        EXPECT_TRUE(solid(w, h).save(path));
        return path;
    };
    // Pictures are fitted into 360 by 90 with their proportions kept. The 1000 by 100 one is
    // scaled by min(360/1000, 90/100) = 0.36 to 360 by 36, the 100 by 100 one by min(3.6, 0.9) =
    // 0.9 to 90 by 90. A picture that can't be read gets the whole box. A signature of 30 by 10
    // still gets 160 by 40, so its own size doesn't count.
    struct Case {
        const char* what;
        std::shared_ptr<CStampSignatureObject> entry;
        QSizeF size;
    } cases[] = {
        {"standard 17", CStampSignatureObject::initWithStandardStampType(17), {40, 40}},
        {"standard 20", CStampSignatureObject::initWithStandardStampType(20), {40, 40}},
        {"standard 16", CStampSignatureObject::initWithStandardStampType(16), {160, 40}},
        {"standard 22", CStampSignatureObject::initWithStandardStampType(22), {160, 40}},
        {"wide image", CStampSignatureObject::initWithImageStampFilePath(save("wide.png", 1000, 100)), {360, 36}},
        {"square image", CStampSignatureObject::initWithImageStampFilePath(save("square.png", 100, 100)), {90, 90}},
        {"missing image", CStampSignatureObject::initWithImageStampFilePath(qs(folder.file("none.png"))), {360, 90}},
        {"dynamic", CStampSignatureObject::initWithDynamicText("REVISED", "By Ann", 1, false, 0), {160, 40}},
        {"signature", CStampSignatureObject::initWithSignatureImage(solid(30, 10)), {160, 40}},
    };
    for (const Case& c : cases) {
        const QRectF b = c.entry->stampBounds();
        EXPECT_EQ(b.topLeft(), QPointF(0, 0)) << c.what;
        EXPECT_NEAR(b.width(), c.size.width(), 0.01) << c.what;
        EXPECT_NEAR(b.height(), c.size.height(), 0.01) << c.what;
    }
    // The category is changed after the entry is made, so this also shows that the bounds follow
    // the current category and not the initialiser that was used.
    auto digital = CStampSignatureObject::initWithText("A", "", 0, 0);
    digital->setStampCategoryType(kStampCategoryDigital);
    EXPECT_EQ(digital->stampBounds(), QRectF(0, 0, 80, 80));

    // A text entry: the wider line at 32 points with its side allowance, both heights and 10.
    const QSizeF t = ZQAnnotationStamp::sizeOfStringWithString("APPROVED", 32);
    const QSizeF d = ZQAnnotationStamp::sizeOfStringWithString("By Ann", 32);
    const QRectF text = CStampSignatureObject::initWithText("APPROVED", "By Ann", 2, 0)->stampBounds();
    EXPECT_NEAR(text.width(), 1.2 * std::max(t.width(), d.width()) + 5, 0.01);
    EXPECT_NEAR(text.height(), t.height() + d.height() + 10, 0.01);
    // With two empty lines both measured sizes are zero, which leaves only the fixed parts: 1.2 *
    // 0 + 5 = 5 wide and 0 + 0 + 10 = 10 high.
    EXPECT_EQ(CStampSignatureObject::initWithText("", "", 0, 0)->stampBounds(), QRectF(0, 0, 5, 10));
}

TEST(StampObjects, StandardPreviewsAreCachedOnce)
{
    const QString path = CStampSignatureObject::standardPreviewPath(2);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.endsWith("/StampPreView/Standard/CStandardStampType/2.png")) << path.toStdString();
    // A file left by an earlier entry of this type would be used as it is, and the first count
    // below would then be 0.
    QFile::remove(path);
    CountingRenderer renderer;

    // Making the entry is enough to render and write the file; no preview has been asked for yet.
    auto entry = CStampObject::initWithStandardStampType(2);
    EXPECT_EQ(renderer.count, 1);
    ASSERT_TRUE(QFile::exists(path));
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "png") << "PNG bytes under the .png name";
    const QImage cached = reader.read();
    ASSERT_FALSE(cached.isNull());

    // The preview reads the file: nothing is rendered again, not by a second entry either.
    EXPECT_EQ(entry->stampPreImageWithSelfText(), cached);
    CStampObject::initWithStandardStampType(2);
    EXPECT_EQ(renderer.count, 1);

    // A missing file is rendered and written again by the preview.
    QFile::remove(path);
    EXPECT_FALSE(entry->stampPreImageWithSelfText().isNull());
    EXPECT_EQ(renderer.count, 2);
    EXPECT_TRUE(QFile::exists(path));
}

TEST(StampObjects, AnUnwritablePreviewIsStillShownAndRenderedEachTime)
{
    const QString path = CStampSignatureObject::standardPreviewPath(5);
    QFile::remove(path);
    // A folder where the file should go: the write fails.
    ASSERT_TRUE(QDir().mkpath(path));
    // Installed before the entry is made, so that the rendering done by the initialiser is counted
    // too.
    CountingRenderer renderer;
    auto entry = CStampObject::initWithStandardStampType(5);
    // A failed write is a warning, on the error stream.
    testing::internal::CaptureStderr();
    // The picture comes straight from the renderer here, since there is no file to read back.
    const QImage first = entry->stampPreImageWithSelfText();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(first.isNull());
    EXPECT_NE(printed.find("Error writing image to file: "), std::string::npos) << printed;
    entry->stampPreImageWithSelfText();
    // One rendering in the initialiser and one for each of the two previews: 1 + 2 = 3. With a
    // working file the count would have stayed at 1.
    EXPECT_EQ(renderer.count, 3) << "made, and shown twice";
    // The folder has to go, because it would block the preview file of type 5 for whatever runs
    // later with the same path.
    QDir(path).removeRecursively();
}

TEST(StampObjects, PreviewsOfTextDynamicImageDigitalAndSignatureEntries)
{
    // The arguments replace the stored lines.
    auto approved = CStampObject::initWithText("APPROVED", "", 2, 0);
    auto custom = CStampObject::initWithText("Custom", "", 2, 0);
    const QImage shown = approved->stampPreImageWithSelfText(QString("Custom"));
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown, custom->stampPreImageWithSelfText());
    EXPECT_NE(shown, approved->stampPreImageWithSelfText());
    // The replacement text is used for that one picture only; the entry keeps its own.
    EXPECT_EQ(approved->text(), "APPROVED");

    // A dynamic entry takes the store's line of the moment.
    ZQStampManager::setClock([] { return QDateTime(QDate(2026, 3, 5), QTime(14, 2, 9)); });
    auto dynamic = CStampObject::initWithDynamicText("REVIEWED", "old line", 2, false, 0);
    // The preview call is what replaces the detail text, so it must come before the two checks on
    // detailText(). The fixed clock makes the line built during the preview and the one built for
    // the comparison agree.
    EXPECT_FALSE(dynamic->stampPreImageWithSelfText().isNull());
    EXPECT_EQ(dynamic->detailText(), ZQStampManager::defaultManager().getNameAndDateString());
    EXPECT_NE(dynamic->detailText(), "old line");
    ZQStampManager::setClock({});

    FixtureFolder folder;
    const QString picture = qs(folder.file("picture.png"));
    ASSERT_TRUE(solid(200, 100).save(picture));
    EXPECT_FALSE(CStampObject::initWithImageStampFilePath(picture)->stampPreImageWithSelfText().isNull());
    // A missing picture gives a null preview, although its bounds are still 360 by 90.
    EXPECT_TRUE(CStampObject::initWithImageStampFilePath(qs(folder.file("gone.png")))->stampPreImageWithSelfText().isNull());

    auto digital = CStampObject::initWithText("SIGNED", "Ann", 0, 0);
    digital->setStampCategoryType(kStampCategoryDigital);
    digital->setDateText("2026-03-05");
    EXPECT_FALSE(digital->stampPreImageWithSelfText().isNull());

    const QImage hand = solid(40, 20, Qt::blue);
    // A signature's preview is the image it was given, with the same size and pixels.
    EXPECT_EQ(CStampObject::initWithSignatureImage(hand)->stampPreImageWithSelfText(), hand);
    auto other = CStampObject::initWithText("A", "", 0, 0);
    // No preview is drawn for category 9, and the result is a null image, not a fallback to the
    // text.
    other->setStampCategoryType(9);
    EXPECT_TRUE(other->stampPreImageWithSelfText().isNull());
}
