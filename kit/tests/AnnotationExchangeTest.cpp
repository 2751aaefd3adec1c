/*
 * Checks that annotations survive being written to XFDF or FDF and read back into a document. The
 * lighter tests compare page, kind, bounds and text through the kit's own objects. The full round
 * trip saves PDF files and compares the entries qpdf reads from them, and the pages pdftoppm
 * draws, so it does not rely on the kit to judge itself. Others cover links, failures that must
 * leave target and document untouched, and imports that must add nothing because the annotations
 * are there already. Most run once for each format, with file names that keep the two apart.
 */
#include "AnnotationTestSupport.h"
#include "KitTestHelpers.h"
#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include <QFile>
#include <QImage>
#include <QLocale>

#include <cmath>
#include <map>
#include <tuple>

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using kittest::annotatedFile;
using kittest::qpath;
using kittest::readBytes;
using Format = TPDFDocument::AnnotationExchangeFormat;

namespace {

// What the exchange is to carry of an annotation: its kind, place and text.
struct ExchangedAnnotation {
    // Counted from 0. The comparison takes in the page too, so an annotation that lands on the
    // wrong page is a difference.
    uint64_t page;
    QString type;
    QRectF bounds;
    QString contents;
    bool operator==(const ExchangedAnnotation&) const = default;
};

std::vector<ExchangedAnnotation> exchangedAnnotations(TPDFDocument& document)
{
    std::vector<ExchangedAnnotation> found;
    for (uint64_t p = 0; p < document.pageCount(); ++p)
        for (const auto& a : document.pageAtIndex(p)->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{}))
            found.push_back({p, a->type(), a->bounds(), a->contents()});
    return found;
}

// Lets a failed comparison print the annotations in readable form instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const ExchangedAnnotation& a)
{
    return out << a.page << ' ' << a.type.toStdString() << ' ' << a.bounds.x() << ',' << a.bounds.y() << ' '
               << a.bounds.width() << 'x' << a.bounds.height() << " '" << a.contents.toStdString() << "'";
}

std::filesystem::path notedFile(const FixtureFolder& folder)
{
    // The index lists give each page its annotations: the box and the note go on the first page,
    // the highlight on the second. With two pages, an import that put everything on one page would
    // be noticed.
    return annotatedFile(folder, {{0, 1}, {2}},
                         {kittest::square(50, 60, "a box"),
                          "/Subtype /Text /Rect [10 700 30 720] /Contents (First note) /T (Alice)",
                          "/Subtype /Highlight /Rect [100 680 200 700] /QuadPoints [100 700 200 700 100 680 200 680] "
                          "/C [1 1 0] /Contents (marked)"},
                         {}, "noted.pdf");
}

std::filesystem::path blankFile(const FixtureFolder& folder)
{
    // Two empty pages, to match notedFile: an imported annotation needs a page at its own index.
    return annotatedFile(folder, {{}, {}}, {}, {}, "blank.pdf");
}

}  // namespace

TEST(AnnotationExchange, ExportThenImportCarriesKindPlaceAndText)
{
    for (const auto& [format, name] : {std::pair{Format::XFDF, "notes.xfdf"}, std::pair{Format::FDF, "notes.fdf"}}) {
        SCOPED_TRACE(name);
        FixtureFolder folder;
        auto source = TPDFDocument::createWithURL(qpath(notedFile(folder)));
        const auto expected = exchangedAnnotations(*source);
        // Without this count, two empty lists would compare equal and the test would pass with
        // nothing exchanged.
        ASSERT_EQ(expected.size(), 3u);
        const QString out = qpath(folder.file(name));
        ASSERT_EQ(source->exportAnnotations(out, format), std::nullopt);
        // Exporting only reads the document, so it must not appear to have unsaved changes; the
        // import below must do the opposite.
        EXPECT_FALSE(source->isNewModified());

        // The first page is loaded before the import: its list is read again.
        auto target = TPDFDocument::createWithURL(qpath(blankFile(folder)));
        ASSERT_TRUE(target->pageAtIndex(0)->annotations().has_value());
        EXPECT_TRUE(target->pageAtIndex(0)->annotations()->empty());
        ASSERT_EQ(target->importAnnotations(out, format), std::nullopt);
        EXPECT_TRUE(target->isNewModified());
        EXPECT_EQ(exchangedAnnotations(*target), expected);

        // And they are in the saved file.
        const QString saved = qpath(folder.file("saved.pdf"));
        ASSERT_TRUE(target->writeToURL(saved));
        EXPECT_TRUE(orlo::test::qpdfCheck(folder.file("saved.pdf")));
        // The saved file is opened as a new document, so the comparison cannot be met from what
        // the target still holds in memory.
        auto reopened = TPDFDocument::createWithURL(saved);
        EXPECT_EQ(exchangedAnnotations(*reopened), expected);
    }
}

TEST(AnnotationExchange, TheFormatFollowsTheExtension)
{
    // The extension counts in either case. The last path ends in the letters "fdf" without a dot
    // before them: it has no .fdf extension and gets XFDF.
    EXPECT_EQ(TPDFDocument::annotationExchangeFormatForPath("/a/b.fdf"), Format::FDF);
    EXPECT_EQ(TPDFDocument::annotationExchangeFormatForPath("/a/b.FDF"), Format::FDF);
    EXPECT_EQ(TPDFDocument::annotationExchangeFormatForPath("/a/b.xfdf"), Format::XFDF);
    EXPECT_EQ(TPDFDocument::annotationExchangeFormatForPath("/a/b_xfdf"), Format::XFDF);
}

TEST(AnnotationExchange, AFailedExportSaysWhyAndLeavesTheTargetAsItWas)
{
    FixtureFolder folder;
    auto source = TPDFDocument::createWithURL(qpath(notedFile(folder)));
    // The folder in this path does not exist. The error has to name the file, so that the message
    // makes sense to the person who chose it.
    const auto missing = source->exportAnnotations(qpath(folder.path() / "missing" / "notes.xfdf"), Format::XFDF);
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->domain, TPDFAnnotationExchangeErrorDomain);
    EXPECT_EQ(missing->code, TPDFAnnotationExchangeErrorFile);
    EXPECT_TRUE(missing->message.contains("notes.xfdf")) << missing->message.toStdString();

    // A folder already has the target's name. The export must fail and leave it there, not replace
    // it.
    std::filesystem::create_directory(folder.file("taken.xfdf"));
    const auto folderInTheWay = source->exportAnnotations(qpath(folder.file("taken.xfdf")), Format::XFDF);
    ASSERT_TRUE(folderInTheWay.has_value());
    EXPECT_EQ(folderInTheWay->code, TPDFAnnotationExchangeErrorFile);
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("taken.xfdf")));

    // A good export replaces an older file whole and leaves nothing beside it.
    folder.writeFile("old.xfdf", std::string(100000, 'x'));
    ASSERT_EQ(source->exportAnnotations(qpath(folder.file("old.xfdf")), Format::XFDF), std::nullopt);
    const std::string text = readBytes(folder.file("old.xfdf"));
    // Looks for 51 x's in a row, which no export contains. The old file was 100000 bytes long, so
    // writing over its start without cutting the rest would leave such a run at the end.
    EXPECT_EQ(text.find('x' + std::string(50, 'x')), std::string::npos);
    EXPECT_NE(text.find("<annots"), std::string::npos);
    // Counts everything in the folder, so a temporary file left behind would show. Three entries
    // also mean that the failed export did not create the "missing" folder.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++entries;
    EXPECT_EQ(entries, 3);  // noted.pdf, taken.xfdf, old.xfdf
}

TEST(AnnotationExchange, AFailedImportSaysWhyAndChangesNothing)
{
    FixtureFolder folder;
    folder.writeFile("junk.xfdf", "not xml at all");
    // Well-formed XML with the right root but no annots element: a format error, not an import of
    // nothing. The junk FDF likewise has a valid header line and no objects.
    folder.writeFile("empty.xfdf", "<?xml version=\"1.0\"?><xfdf xmlns=\"http://ns.adobe.com/xfdf/\"></xfdf>");
    folder.writeFile("junk.fdf", "%FDF-1.2\nnothing here\n");
    struct Case {
        const char* name;
        Format format;
        int64_t code;
    } cases[] = {
        {"absent.xfdf", Format::XFDF, TPDFAnnotationExchangeErrorFile},
        {"junk.xfdf", Format::XFDF, TPDFAnnotationExchangeErrorFormat},
        {"empty.xfdf", Format::XFDF, TPDFAnnotationExchangeErrorFormat},
        {"junk.fdf", Format::FDF, TPDFAnnotationExchangeErrorFormat},
    };
    // One document serves all the cases, so a change made by any failed import would still show in
    // the comparisons after it.
    auto target = TPDFDocument::createWithURL(qpath(notedFile(folder)));
    const auto before = exchangedAnnotations(*target);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto error = target->importAnnotations(qpath(folder.file(c.name)), c.format);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code, c.code);
        EXPECT_TRUE(error->message.contains(c.name)) << error->message.toStdString();
        EXPECT_EQ(exchangedAnnotations(*target), before);
        EXPECT_FALSE(target->isNewModified());
    }
}

namespace {

// One annotation of a saved file as the exchange is to carry it: kind, place, text, icon,
// border and flags, as qpdf reads them.
struct CarriedEntries {
    // The defaulted comparison goes field by field in the order declared. It gives both the
    // sorting in carriedEntries and the equality the tests use, so a new field takes part in both.
    std::string subtype;
    // Whole hundredths, so that 49.9999 and 50.0001 both become 5000: a number written with other
    // decimals is not a difference.
    std::vector<long> rect;  // hundredths of a point
    std::string contents;
    std::string icon;
    std::string border;
    int flags;
    auto operator<=>(const CarriedEntries&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CarriedEntries& a)
{
    out << a.subtype << " [";
    for (long v : a.rect)
        out << v << ' ';
    return out << "] '" << a.contents << "' " << a.icon << " border " << a.border << " flags " << a.flags;
}

QJsonObject resolved(const QJsonObject& objects, const QJsonValue& value)
{
    // In qpdf's JSON a dictionary is either written in place or given as a reference such as "7 0
    // R", which is found under "obj:7 0 R" with its content in "value". An entry that is absent
    // comes out as an empty object.
    return value.isObject() ? value.toObject()
                            : objects.value("obj:" + value.toString()).toObject().value("value").toObject();
}

// The width and dashes a reader draws the border with: the border style's, else the border array's.
std::string borderText(const QJsonObject& objects, const QJsonObject& dict)
{
    const auto text = [](double width, const QJsonArray& dashes) {
        return (QString::number(width) + " " + QJsonDocument(dashes).toJson(QJsonDocument::Compact)).toStdString();
    };
    // Two files may say the same border in different ways, so it is reduced to what is drawn. A
    // style with W 6 gives "6 []", a Border of [0 0 0] gives "0 []", and no entry at all gives the
    // PDF default, "1 []". The style wins when both are there.
    const QJsonObject bs = resolved(objects, dict.value("/BS"));
    if (!bs.isEmpty())
        return text(bs.contains("/W") ? bs.value("/W").toDouble() : 1.0, bs.value("/D").toArray());
    const QJsonArray border = dict.value("/Border").toArray();
    // The first two numbers of the array are corner radii. The width is the third, and a dash
    // array may follow as the fourth.
    if (border.size() >= 3)
        return text(border.at(2).toDouble(), border.size() > 3 ? border.at(3).toArray() : QJsonArray());
    return text(1, {});
}

std::vector<CarriedEntries> carriedEntries(const std::filesystem::path& file)
{
    const QJsonObject objects = kittest::objectsInFile(file);
    std::vector<CarriedEntries> found;
    for (const auto& [id, dict] : kittest::annotationsInFile(file)) {
        // Popups are left out: they are windows that belong to other annotations, not comments of
        // their own.
        const std::string subtype = dict.value("/Subtype").toString().toStdString();
        if (subtype == "/Popup")
            continue;
        std::vector<long> rect;
        for (double v : kittest::numbersOf(dict.value("/Rect")))
            rect.push_back(std::lround(v * 100));
        found.push_back({subtype, rect, dict.value("/Contents").toString().toStdString(),
                         dict.value("/Name").toString().toStdString(), borderText(objects, dict), dict.value("/F").toInt()});
    }
    // Sorted, so the order in the file plays no part. Duplicates stay as separate entries, which
    // is how a second import that adds copies would be found.
    std::sort(found.begin(), found.end());
    return found;
}

std::map<std::string, int> countsBySubtype(const std::vector<CarriedEntries>& entries)
{
    // Lets a missing or doubled kind be read off directly, where the full lists would be long to
    // compare.
    std::map<std::string, int> counts;
    for (const auto& e : entries)
        ++counts[e.subtype];
    return counts;
}

QImage rendered(const std::filesystem::path& pdf, const orlo::test::FixtureFolder& folder, const std::string& name)
{
    // With -singlefile the tool draws one page and adds just ".png" to the name, with no page
    // number. Every result is turned into the same pixel format, so that two images can be
    // compared with ==.
    const auto result = orlo::test::runTool(
        {"pdftoppm", "-r", "100", "-png", "-singlefile", pdf.string(), folder.file(name).string()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // If the tool fails, the failure is recorded and a null image comes back; the function itself
    // does not stop the test.
    return QImage(kittest::qpath(folder.file(name + ".png"))).convertToFormat(QImage::Format_RGB32);
}

// A page with the document's own links, saved as the clean copy, then every kind of markup the
// app places, a picture stamp and a hand signature among them, saved as the commented file.
struct CommentedManual {
    // Both links are in the document before anything is saved, so the clean and the commented file
    // hold the same two.
    kittest::BlankDocument file{{"/Subtype/Link/Rect[50 40 200 60]/Border[0 0 0]/A<</S/URI/URI(https://example.org/a)>>",
                                 "/Subtype/Link/Rect[250 40 400 60]/Border[0 0 0]/A<</S/URI/URI(https://example.org/b)>>"}};
    std::filesystem::path clean, commented;

    CommentedManual()
    {
        // Has to be saved before the first markup is added, or the clean copy would already hold
        // what the import is to bring. The checks in this constructor are EXPECT because ASSERT
        // returns from the function, which a constructor does not allow.
        clean = file.folder.file("clean.pdf");
        EXPECT_TRUE(file.document->writeToURL(kittest::qpath(clean)));
        const auto& page = file.page;
        const auto& doc = file.document;
        auto note = std::make_shared<TPDFTextAnnotation>();
        note->initWithDocument(doc);
        note->setBounds(QRectF(50, 720, 20, 20));
        page->addAnnotation(note);
        note->setIconType(TPDFTextAnnotationIconKey);
        note->setContents(QStringLiteral("Check this"));
        for (int kind : {TPDFMarkupTypeHighlight, TPDFMarkupTypeStrikeOut, TPDFMarkupTypeUnderline, TPDFMarkupTypeSquiggly}) {
            auto markup = std::make_shared<TPDFMarkupAnnotation>();
            markup->initWithDocument(doc, kind);
            page->addAnnotation(markup);
            // Each kind gets a row of its own: rows are 20 high and at least 30 apart, so they do
            // not overlap. The corners go top left, top right, bottom left, bottom right.
            const double y = 680 - 30 * kind;
            markup->setQuadrilateralPoints({{100, y + 20}, {300, y + 20}, {100, y}, {300, y}});
            markup->setContents(QStringLiteral("markup %1").arg(kind));
        }
        auto box = std::make_shared<TPDFFreeTextAnnotation>();
        box->initWithDocument(doc);
        page->addAnnotation(box);
        box->setBounds(QRectF(350, 600, 200, 60));
        box->setContents(QStringLiteral("A text box"));
        auto ink = std::make_shared<TPDFInkAnnotation>();
        ink->initWithDocument(doc);
        page->addAnnotation(ink);
        ink->setPaths({{{50, 450}, {90, 480}, {130, 450}}});
        auto square = std::make_shared<TPDFSquareAnnotation>();
        square->initWithDocument(doc);
        square->setBounds(QRectF(200, 430, 80, 60));
        page->addAnnotation(square);
        auto circle = std::make_shared<TPDFCircleAnnotation>();
        circle->initWithDocument(doc);
        circle->setBounds(QRectF(320, 430, 80, 60));
        page->addAnnotation(circle);
        auto line = std::make_shared<TPDFLineAnnotation>();
        line->initWithDocument(doc);
        page->addAnnotation(line);
        line->setStartPoint({450, 440});
        line->setEndPoint({560, 490});
        line->setEndLineStyle(2);
        auto polygon = std::make_shared<TPDFPolygonAnnotation>();
        polygon->initWithDocument(doc);
        page->addAnnotation(polygon);
        polygon->setSavePoints(QList<QPointF>{{50, 300}, {150, 300}, {100, 380}});
        // The bounds are exactly the box around the three points: x from 50 to 150, y from 300 to
        // 380. The polyline below is set up in the same way.
        polygon->setBounds(QRectF(50, 300, 100, 80));
        auto polyline = std::make_shared<TPDFPolylineAnnotation>();
        polyline->initWithDocument(doc);
        page->addAnnotation(polyline);
        polyline->setSavePoints(QList<QPointF>{{200, 300}, {260, 380}, {320, 300}});
        polyline->setBounds(QRectF(200, 300, 120, 80));
        auto redaction = std::make_shared<TPDFRedactAnnotation>();
        redaction->initWithDocument(doc);
        page->addAnnotation(redaction);
        redaction->setQuadrilateralPoints({{420, 720}, {560, 720}, {420, 700}, {560, 700}});
        auto stamp = std::make_shared<TPDFStampAnnotation>();
        // The explicit integer type picks the overload for a standard stamp; the picture stamp
        // further down passes an image to the same method name.
        stamp->initWithDocument(doc, int64_t(1));
        page->addAnnotation(stamp);
        stamp->setBounds(QRectF(380, 300, 150, 50));
        QImage picture(120, 60, QImage::Format_ARGB32);
        // Partly see-through on purpose: if the exchange lost the picture's alpha, the drawn page
        // would come out different.
        picture.fill(QColor(0, 128, 0, 160));
        auto pictureStamp = std::make_shared<TPDFStampAnnotation>();
        pictureStamp->initWithDocument(doc, picture);
        page->addAnnotation(pictureStamp);
        pictureStamp->setBounds(QRectF(50, 150, 120, 60));
        QImage hand(300, 100, QImage::Format_ARGB32);
        hand.fill(Qt::transparent);
        // Draws a sine wave seven pixels thick on a transparent ground, in place of a handwritten
        // signature. It swings 30 around row 50, so with its thickness it stays between rows 17
        // and 83 of the 100.
        for (int x = 10; x < 290; ++x)
            for (int dy = -3; dy <= 3; ++dy)
                hand.setPixel(x, 50 + int(30 * std::sin(x / 20.0)) + dy, qRgba(0, 0, 160, 255));
        auto signature = std::make_shared<TPDFSignatureAnnotation>();
        signature->initWithDocument(doc);
        signature->setImage(hand);
        page->addAnnotation(signature);
        signature->setBounds(QRectF(250, 150, 240, 80));
        // Called last, when the image, the page and the bounds are all set. The saved file then
        // counts it as the third Stamp.
        signature->signature();
        commented = file.folder.file("commented.pdf");
        EXPECT_TRUE(doc->writeToURL(kittest::qpath(commented)));
    }
};

}  // namespace

TEST(AnnotationExchange, ACommentedFileRoundTripsIntoACleanCopyAsItWas)
{
    CommentedManual manual;
    const auto& folder = manual.file.folder;
    const auto expected = carriedEntries(manual.commented);
    const auto counts = countsBySubtype(expected);
    EXPECT_EQ(counts.at("/Link"), 2);
    EXPECT_EQ(counts.at("/Stamp"), 3) << "a standard stamp, a picture and the hand signature";
    // Sixteen markups of fourteen kinds, since three of them are stamps. If one failed to save,
    // this count or the one above would show it before any exchange is judged.
    EXPECT_EQ(counts.size(), 15u) << "links and the fourteen markup kinds";
    // Drawn once, outside the loop: both formats are measured against the same picture.
    const QImage before = rendered(manual.commented, folder, "commented");

    for (const auto& [format, name] : {std::pair{Format::XFDF, "notes.xfdf"}, std::pair{Format::FDF, "notes.fdf"}}) {
        SCOPED_TRACE(name);
        auto source = TPDFDocument::createWithURL(qpath(manual.commented));
        const QString exchanged = qpath(folder.file(name));
        // A plain export leaves links out. The copy must still end with exactly two, which are the
        // ones the clean file had from the start.
        ASSERT_EQ(source->exportAnnotations(exchanged, format), std::nullopt);

        auto copy = TPDFDocument::createWithURL(qpath(manual.clean));
        ASSERT_EQ(copy->importAnnotations(exchanged, format), std::nullopt);
        const auto once = folder.file(std::string("once-") + name + ".pdf");
        ASSERT_TRUE(copy->writeToURL(qpath(once)));
        EXPECT_TRUE(orlo::test::qpdfCheck(once));
        const auto after = carriedEntries(once);
        EXPECT_EQ(countsBySubtype(after), counts);
        // Compares every entry with its place, text, icon, border and flags, where the counts
        // above would miss an annotation that changed but kept its kind.
        EXPECT_EQ(after, expected);
        const QImage drawn = rendered(once, folder, std::string("once-") + name);
        // Checked apart from the pixels, so a page of another size is reported as that and not
        // just as a different picture.
        EXPECT_EQ(drawn.size(), before.size());
        EXPECT_TRUE(drawn == before) << "the page is drawn as it was";

        // The same file again adds nothing: not the markups, not the document's links.
        ASSERT_EQ(copy->importAnnotations(exchanged, format), std::nullopt);
        const auto twice = folder.file(std::string("twice-") + name + ".pdf");
        ASSERT_TRUE(copy->writeToURL(qpath(twice)));
        // Saved under a new name and compared with the same list as the first import: with no
        // matching against what is there, each markup would now appear twice.
        EXPECT_EQ(carriedEntries(twice), expected);
        // And into the commented file itself, nothing either.
        ASSERT_EQ(source->importAnnotations(exchanged, format), std::nullopt);
        const auto back = folder.file(std::string("back-") + name + ".pdf");
        ASSERT_TRUE(source->writeToURL(qpath(back)));
        EXPECT_EQ(carriedEntries(back), expected);
    }
}

// A file exported from a document and imported back into it finds everything there already: the
// document is not touched, neither by the export (no names written onto annotations that have
// none) nor by the import, and does not read as modified. (The note comes with its look: one
// made when the page loads would be a change of the engine's.)
TEST(AnnotationExchange, ImportingWhatTheDocumentHoldsChangesNothing)
{
    for (const auto& [format, name] : {std::pair{Format::XFDF, "own.xfdf"}, std::pair{Format::FDF, "own.fdf"}}) {
        SCOPED_TRACE(name);
        FixtureFolder folder;
        // The square has a name (NM) while the link and the note have none, so annotations must be
        // recognised with and without one. The note's 7 0 R has to be the number that the form in
        // the last list receives.
        auto document = TPDFDocument::createWithURL(qpath(annotatedFile(
            folder, {{0, 1, 2}},
            {"/Subtype /Link /Rect [10 10 50 30] /Border [0 0 0] /A << /S /URI /URI (https://example.org/) >>",
             "/Subtype /Text /Rect [10 700 30 720] /Contents (First note) /AP << /N 7 0 R >>",
             "/Subtype /Square /Rect [100 100 150 150] /NM (named-square) /C [1 0 0]"},
            {"<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] /Length 14 >>\nstream\n0 0 20 20 re f\nendstream"})));
        const auto before = exchangedAnnotations(*document);
        const QString out = qpath(folder.file(name));
        // The last argument asks for links too, so the import meets the document's own link as
        // well as its markups.
        ASSERT_EQ(document->exportAnnotations(out, format, true), std::nullopt);
        ASSERT_EQ(document->importAnnotations(out, format), std::nullopt);
        // Both flags are checked because either one would make the document read as changed.
        EXPECT_FALSE(document->isNewModified());
        EXPECT_FALSE(document->isOldModified());
        EXPECT_EQ(exchangedAnnotations(*document), before);
    }
}

TEST(AnnotationExchange, LinksLeaveOnlyWhenAllAnnotationsAreAskedFor)
{
    FixtureFolder folder;
    // Both links have a border width of 0, which the last check needs, and differ in place and
    // target, so neither can pass for the other.
    auto links = TPDFDocument::createWithURL(qpath(annotatedFile(
        folder, {{0, 1}}, {"/Subtype /Link /Rect [10 10 50 30] /Border [0 0 0] /A << /S /URI /URI (https://example.org/) >>",
                           "/Subtype /Link /Rect [60 10 90 30] /Border [0 0 0] /A << /S /URI /URI (https://example.org/b) >>"})));
    for (const auto& [format, name, marker] : {std::tuple{Format::XFDF, "links.xfdf", "<link"},
                                              std::tuple{Format::FDF, "links.fdf", "/Link"}}) {
        SCOPED_TRACE(name);
        const QString out = qpath(folder.file(name));
        // Nothing qualifies for this export, yet it is a success that writes a file without links,
        // not an error.
        ASSERT_EQ(links->exportAnnotations(out, format), std::nullopt);
        EXPECT_EQ(readBytes(folder.file(name)).find(marker), std::string::npos) << "an empty list";
        ASSERT_EQ(links->exportAnnotations(out, format, true), std::nullopt);
        const std::string all = readBytes(folder.file(name));
        const auto first = all.find(marker);
        ASSERT_NE(first, std::string::npos);
        // The search goes on just past the first hit, so one link found twice cannot pass for two.
        EXPECT_NE(all.find(marker, first + 1), std::string::npos) << "both links";
    }
    // The loop has left the export with links in this file. Matching only the start of the number
    // accepts 0 however its decimals are written; a lost width would be read as the default of 1.
    const std::string xfdf = readBytes(folder.file("links.xfdf"));
    EXPECT_NE(xfdf.find("width=\"0"), std::string::npos) << "the links keep their border";
}

TEST(AnnotationExchange, AFileTooLargeIsRefusedUnread)
{
    FixtureFolder folder;
    auto target = TPDFDocument::createWithURL(qpath(notedFile(folder)));
    const auto before = exchangedAnnotations(*target);
    // A sparse file: past the limit without taking the space.
    const auto big = folder.file("big.xfdf");
    { std::ofstream(big) << "<?xml version=\"1.0\"?>"; }
    // One byte over the limit, the smallest size that must be refused.
    std::filesystem::resize_file(big, std::uintmax_t(TPDFDocument::maxAnnotationFileSize()) + 1);
    // The file is no FDF and no complete XFDF either, yet both rounds must report the size and not
    // the format. That is only possible if the size is looked at first.
    for (Format format : {Format::XFDF, Format::FDF}) {
        const auto error = target->importAnnotations(qpath(big), format);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code, TPDFAnnotationExchangeErrorTooLarge);
        EXPECT_TRUE(error->message.contains("big.xfdf")) << error->message.toStdString();
        // The limit is written out with the default locale, as the message has to do, so the test
        // holds in any language.
        EXPECT_TRUE(error->message.contains(QLocale().formattedDataSize(TPDFDocument::maxAnnotationFileSize())))
            << error->message.toStdString();
        EXPECT_EQ(exchangedAnnotations(*target), before);
        EXPECT_FALSE(target->isNewModified());
    }
}
