/*
 * Exercises the kit's shared entry object and the free helpers beside it: version texts, the
 * conversion call, UTF-8 bytes, image names and raw pixels. The tests do not depend on each
 * other's order. The pixel test runs one small picture through a table of formats and compares the
 * returned buffer with the source or with known colours.
 */
#include "document/TPDFKit.h"
#include "document/TPDFKitUtilities.h"

#include <QPainter>

#include <gtest/gtest.h>

TEST(KitEntry, VersionLine)
{
    const TPDFKit& kit = TPDFKit::sharedInstance();
    EXPECT_EQ(&kit, &TPDFKit::sharedInstance());
    EXPECT_EQ(kit.versionNumber(), QStringLiteral("2.4.5"));
    EXPECT_EQ(kit.buildNumber(), 2405u);
    // Repeats the version and build number checked above, so a version change has to update all
    // three expectations.
    EXPECT_EQ(kit.versionString(), QStringLiteral("NimbraKit 2.4.5 for Linux (2405)"));
}

TEST(KitEntry, ConvertFilePathAlwaysAnswersFalse)
{
    int calls = 0;
    // Starts true so that the false seen later must have come from the callback.
    bool answer = true;
    TPDFKit::sharedInstance().convertFilePath(QStringLiteral("/nonexistent.pdf"), QStringLiteral("/tmp/x"),
                                              [&](bool ok) {
                                                  ++calls;
                                                  answer = ok;
                                              });
    // Checked straight after the call, so the callback has to run exactly once before
    // convertFilePath returns.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(answer);
    // A null callback must be tolerated; the step passes by not crashing.
    TPDFKit::sharedInstance().convertFilePath({}, {}, nullptr);
}

TEST(KitEntry, UTF8AndImageNames)
{
    // Covers characters of one, two, three and four UTF-8 bytes; the last is a surrogate pair in
    // the QString.
    const QString text = QStringLiteral("Größe \u4E2D\U0001F600");
    const QByteArray bytes = nimbraKit_UTF8String(text);
    EXPECT_EQ(QString::fromUtf8(bytes), text);
    EXPECT_EQ(bytes.constData()[bytes.size()], '\0');

    const QString first = randomImageName();
    // The shape of a UUID without braces: 32 digits and four hyphens.
    EXPECT_EQ(first.size(), 36);
    EXPECT_EQ(first.count(u'-'), 4);
    EXPECT_NE(first, randomImageName());
}

TEST(KitEntry, PixelBytesServeAlphaFirstImagesAsTheyAreAndRedrawTheRest)
{
    struct Case {
        const char* name;
        QImage::Format format;
        bool served;
        bool redrawn;
    };
    const Case cases[] = {
        {"premultiplied alpha first", QImage::Format_ARGB32_Premultiplied, true, false},
        {"alpha first", QImage::Format_ARGB32, true, false},
        {"alpha last", QImage::Format_RGBA8888, true, true},
        {"16 bits a component", QImage::Format_RGBA64, true, true},
        {"no alpha (a photograph)", QImage::Format_RGB32, false, false},
        {"no alpha, 24 bits", QImage::Format_RGB888, false, false},
        {"alpha alone", QImage::Format_Alpha8, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Left half opaque red, right half fully transparent; 7 wide so rows may be padded.
        QImage image(7, 3, c.format);
        image.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the image's bytes are read.
            QPainter painter(&image);
            painter.fillRect(0, 0, 3, 3, Qt::red);
        }
        const auto pixels = pixelARGBBytes(image);
        ASSERT_EQ(pixels.has_value(), c.served);
        if (!pixels)
            continue;
        EXPECT_EQ(pixels->width, 7);
        EXPECT_EQ(pixels->height, 3);
        EXPECT_EQ(pixels->redrawn, c.redrawn);
        if (c.redrawn) {
            // Redrawn rows are packed at 28 bytes, even for the 16-bit format, whose own pixels
            // take 8 bytes each.
            EXPECT_EQ(pixels->bytesPerRow, 7 * 4);
        } else {
            EXPECT_EQ(pixels->bytesPerRow, image.bytesPerLine());
            EXPECT_EQ(pixels->bytes, QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        }
        // Reads the second row, so a wrong bytesPerRow would land on the wrong pixels.
        const auto* row = reinterpret_cast<const uint8_t*>(pixels->bytes.constData()) + pixels->bytesPerRow;
        // In memory blue, green, red, alpha.
        EXPECT_EQ(row[2], 255);
        EXPECT_EQ(row[3], 255);
        // Columns 3 to 6 were never painted; the OR is zero just when all four bytes are.
        for (int x = 3; x < 7; ++x)
            EXPECT_EQ(row[x * 4 + 0] | row[x * 4 + 1] | row[x * 4 + 2] | row[x * 4 + 3], 0) << "transparent stays zero";
    }
    EXPECT_FALSE(pixelARGBBytes(QImage()).has_value());
}
