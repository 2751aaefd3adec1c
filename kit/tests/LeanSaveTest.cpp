#include "AnnotationTestSupport.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"

#include <QBuffer>
#include <QJsonArray>
#include <QPainterPath>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>

using namespace kittest;
using orlo::test::FixtureFolder;
using orlo::test::runTool;

namespace {

// A photograph as cameras give one: smooth light with grain, stored as JPEG.
QImage photograph(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator grain(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int noise = int(grain.bounded(24)) - 12;
            const int r = std::clamp(int(128 + 100 * std::sin(x / 40.0)) + noise, 0, 255);
            const int g = std::clamp(int(90 + 80 * std::cos(y / 55.0)) + noise, 0, 255);
            const int b = std::clamp(int(60 + (x + y) / 8) % 256 + noise, 0, 255);
            image.setPixel(x, y, qRgb(r, g, b));
        }
    return image;
}

// Ink on a transparent ground, as a drawn, typed or imported hand signature is handed over.
QImage handSignature(int variant)
{
    QImage image(420, 120, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(10, 20, 120), 3 + variant));
    QPainterPath path(QPointF(10, 90));
    for (int i = 0; i < 12; ++i)
        path.cubicTo(QPointF(30 + i * 32, 10 + variant * 7), QPointF(40 + i * 32, 110), QPointF(60 + i * 32, 60 + i % 3 * 9));
    painter.drawPath(path);
    return image;
}

// Twelve pages of a manual: text on every page, vector drawings, and a photograph on the first.
std::filesystem::path manual(const FixtureFolder& folder)
{
    const auto jpeg = folder.file("photo.jpg");
    EXPECT_TRUE(photograph(900, 600).save(QString::fromStdString(jpeg.string()), "JPEG", 85));
    std::vector<std::string> args = {"mutool", "create", "-o", folder.file("plain.pdf").string()};
    for (int p = 1; p <= 12; ++p) {
        std::string page = "%%MediaBox 0 0 612 792\n%%Font Helv Helvetica\n";
        if (p == 1)
            page += "%%Image Im1 " + jpeg.string() + "\nq 360 0 0 240 126 480 cm /Im1 Do Q\n";
        for (int line = 0; line < 40; ++line)
            page += "BT /Helv 10 Tf 72 " + std::to_string(740 - line * 16) + " Td (Section " + std::to_string(p) +
                    "." + std::to_string(line) + ": the quick brown fox jumps over the lazy dog near the river) Tj ET\n";
        for (int shape = 0; shape < 30; ++shape)
            page += "q 0." + std::to_string(shape % 10) + " 0.3 0.6 RG " + std::to_string(1 + shape % 3) + " w " +
                    std::to_string(80 + shape * 15) + " 60 m " + std::to_string(120 + shape * 11) + " 160 " +
                    std::to_string(200 + shape * 7) + " 20 " + std::to_string(300 + shape * 9) + " 120 c S Q\n";
        const std::string name = "page" + std::to_string(p) + ".txt";
        folder.writeFile(name, page);
        args.push_back(folder.file(name).string());
    }
    EXPECT_EQ(runTool(args).exitCode, 0);
    const auto source = folder.file("manual.pdf");
    EXPECT_EQ(runTool({"qpdf", "--compress-streams=y", "--object-streams=generate", folder.file("plain.pdf").string(),
                       source.string()})
                  .exitCode,
              0);
    return source;
}

std::uintmax_t sizeOf(const std::filesystem::path& file) { return std::filesystem::file_size(file); }

// The size qpdf gives the file when it compresses every stream and packs objects.
std::uintmax_t packedSize(const FixtureFolder& folder, const std::filesystem::path& file)
{
    const auto packed = folder.file(file.stem().string() + "-packed.pdf");
    runTool({"qpdf", "--compress-streams=y", "--object-streams=generate", file.string(), packed.string()});
    return sizeOf(packed);
}

void addEveryKindAndSave(const FixtureFolder& folder, const std::filesystem::path& source,
                         const std::filesystem::path& edited, const std::filesystem::path& out);

// One of each annotation the app offers, added to a real-shaped document and saved: the file
// grows by little more than what was added takes compressed, no large stream goes out raw, and
// no picture is stored twice.
TEST(LeanSave, EveryKindOfStampAndSignatureAddsOnlyItsCompressedSize)
{
    FixtureFolder folder;
    const auto source = manual(folder);
    // Saved as a new file (rewritten whole) and in place (an update appended to the file).
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "saved in place" : "saved as a new file");
        const auto edited = folder.file(inPlace ? "edited.pdf" : "opened.pdf");
        std::filesystem::copy_file(source, edited, std::filesystem::copy_options::overwrite_existing);
        addEveryKindAndSave(folder, source, edited, inPlace ? edited : folder.file("out.pdf"));
    }
}

void addEveryKindAndSave(const FixtureFolder& folder, const std::filesystem::path& source,
                         const std::filesystem::path& edited, const std::filesystem::path& out)
{
    auto document = TPDFDocument::createWithURL(qpath(edited));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->pageCount(), 12);
    auto page = document->pageAtIndex(0);
    auto later = document->pageAtIndex(6);

    auto add = [&](const std::shared_ptr<TPDFAnnotation>& annotation, const std::shared_ptr<TPDFPage>& on,
                   QPointF at) {
        annotation->setBounds(QRectF(at, annotation->bounds().size()));
        on->addAnnotation(annotation);
    };
    auto standard = std::make_shared<TPDFStampAnnotation>();
    ASSERT_TRUE(standard->initWithDocument(document, 1));
    add(standard, page, {40, 700});
    auto text = std::make_shared<TPDFStampAnnotation>();
    ASSERT_TRUE(text->initWithDocument(document, QStringLiteral("PAID"), QStringLiteral("19 Dec 2026"),
                                       TPDFStampStyleGreen, TPDFStampShapeArrowRight));
    add(text, page, {40, 600});
    auto dynamic = std::make_shared<TPDFStampAnnotation>();
    ASSERT_TRUE(dynamic->initWithDocument(document, QStringLiteral("REVIEWED"), QStringLiteral("by Łukasz, 31 Dec 2026, 10:42\u202FAM"),
                                          TPDFStampStyleBlue, TPDFStampShapeRoundedRect));
    add(dynamic, page, {40, 500});
    auto digital = std::make_shared<TPDFStampAnnotation>();
    ASSERT_TRUE(digital->initWithDocument(document, QStringLiteral("Ann Lee"), QStringLiteral("Checked"),
                                          QStringLiteral("2026-12-19"), QColor(200, 0, 0)));
    digital->setRect(QRectF(300, 300, 80, 80));
    page->addAnnotation(digital);
    QImage picture = photograph(300, 200).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < 20; ++x)
            picture.setPixelColor(x, y, QColor(0, 0, 0, 0));  // a cut-out edge: the picture has alpha
    auto image = std::make_shared<TPDFStampAnnotation>();
    ASSERT_TRUE(image->initWithDocument(document, picture));
    add(image, later, {100, 400});
    for (int i = 0; i < 3; ++i) {
        auto signature = std::make_shared<TPDFSignatureAnnotation>();
        ASSERT_TRUE(signature->initWithDocument(document));
        signature->setImage(handSignature(i));
        add(signature, i == 2 ? later : page, {300, 100.0 + i * 90});
        // Made again, as a change of opacity or turn does: the first picture is left behind.
        if (i == 0)
            signature->updateAppearanceStreamWithImage(handSignature(i));
    }
    // A typed signature comes at 300 dpi, read back from the signature list's file: its box is
    // its size in points, its picture sharp at four pixels a point.
    QImage typed = handSignature(1).scaled(875, 250);
    typed.setDotsPerMeterX(11811);
    typed.setDotsPerMeterY(11811);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && typed.save(&buffer, "PNG"));
    auto typedSignature = std::make_shared<TPDFSignatureAnnotation>();
    ASSERT_TRUE(typedSignature->initWithDocument(document));
    typedSignature->setImage(QImage::fromData(png));
    expectRect(typedSignature->bounds(), QRectF(0, 0, 210, 60), "typed signature box");
    add(typedSignature, later, {300, 600});

    ASSERT_TRUE(document->writeToURL(qpath(out)));
    ASSERT_TRUE(orlo::test::qpdfCheck(out));

    const auto grew = static_cast<double>(sizeOf(out)) - static_cast<double>(sizeOf(source));
    const auto added = static_cast<double>(packedSize(folder, out)) - static_cast<double>(packedSize(folder, source));
    std::printf("%s: manual %ju -> saved %ju bytes (grew %.0f; the same added, packed by qpdf: %.0f)\n",
                out == edited ? "in place" : "new file", sizeOf(source), sizeOf(out), grew, added);
    EXPECT_LE(grew, 1.2 * added);

    const QJsonObject objects = objectsInFile(out);
    std::set<std::string> imageBytes;
    int images = 0;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const QJsonObject stream = it.value().toObject().value("stream").toObject();
        if (stream.isEmpty())
            continue;
        const QJsonObject dict = stream.value("dict").toObject();
        const int num = it.key().mid(4).split(' ').first().toInt();
        EXPECT_TRUE(dict.contains("/Filter") || dict.value("/Length").toInt() <= 1024)
            << it.key().toStdString() << " " << dict.value("/Length").toInt() << " bytes unfiltered";
        if (dict.value("/Subtype").toString() != "/Image")
            continue;
        ++images;
        const auto raw = runTool({"qpdf", "--show-object=" + std::to_string(num), "--raw-stream-data", out.string()});
        EXPECT_TRUE(imageBytes.insert(raw.output).second) << it.key().toStdString() << " stored twice";
    }
    EXPECT_GE(images, 5);  // the photograph, the picture stamp and its mask, the signatures
    const auto list = runTool({"pdfimages", "-list", "-f", "7", "-l", "7", out.string()});
    EXPECT_NE(list.output.find(" 875   250 "), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("   300   300 "), std::string::npos) << list.output;

    // A face embedded for an appearance holds only the glyphs it shows, and says so in its name.
    const auto fonts = runTool({"pdffonts", out.string()});
    std::istringstream lines(fonts.output);
    std::string line;
    int embedded = 0;
    while (std::getline(lines, line)) {
        if (line.find(" yes ") == std::string::npos || line.find("CID TrueType") == std::string::npos)
            continue;
        ++embedded;
        EXPECT_EQ(line.find('+'), 6u) << line;
    }
    EXPECT_EQ(embedded, 1) << fonts.output;  // Ł needs a face beyond Helvetica; the time's narrow space does not
}

// Redacting part of the manual's photograph and a line of another page: the picture stays a
// JPEG of its quality, so the saved file is about the size it was.
TEST(LeanSave, RedactingPartOfThePhotographKeepsItAJpeg)
{
    FixtureFolder folder;
    const auto source = manual(folder);
    auto document = TPDFDocument::createWithURL(qpath(source));
    ASSERT_TRUE(document);
    auto mark = [&](int page, QRectF area) {
        auto redaction = std::make_shared<TPDFRedactAnnotation>();
        ASSERT_TRUE(redaction->initWithDocument(document));
        document->pageAtIndex(page)->addAnnotation(redaction);
        redaction->setQuadrilateralPoints({area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()});
    };
    mark(0, QRectF(300, 480, 186, 120));  // the lower right of the photograph
    mark(6, QRectF(70, 737, 470, 15));    // the first line
    ASSERT_EQ(document->applyRedactions().size(), 2u);
    const auto out = folder.file("redacted.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(out)));
    ASSERT_TRUE(orlo::test::qpdfCheck(out));
    std::printf("manual %ju -> redacted %ju bytes\n", sizeOf(source), sizeOf(out));
    EXPECT_LE(static_cast<double>(sizeOf(out)), 1.02 * static_cast<double>(sizeOf(source)));

    const auto list = runTool({"pdfimages", "-list", out.string()});
    std::istringstream lines(list.output);
    std::string line;
    int photographs = 0;
    while (std::getline(lines, line)) {
        if (line.find(" 900   600 ") == std::string::npos)
            continue;
        ++photographs;
        EXPECT_NE(line.find(" jpeg "), std::string::npos) << line;
    }
    EXPECT_EQ(photographs, 1) << list.output;
}

}  // namespace
