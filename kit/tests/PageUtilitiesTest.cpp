/*
 * Checks page-level operations (restacking annotations, reporting a page's place and kind,
 * applying its transform, joining two pages) against small PDFs built afresh in a temporary
 * folder. The tests act through the page and document objects, then compare the result held in
 * memory with what qpdf or mutool reads from a file on disk. The helpers at the top supply both
 * sides of that comparison: some parse qpdf's JSON, others walk the page's own annotation list.
 * Where a change should mark the document, the tests read the modified flag before saving.
 */
#include "KitTestHelpers.h"
#include "annotations/TPDFAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "core/page/VTQPDFPage.h"
#include "support/FixtureFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using orlo::test::FixtureFolder;
using orlo::test::qpdfCheck;
using orlo::test::runTool;
using kittest::annotatedFile;
using kittest::qpath;
using kittest::rect;
using kittest::square;

namespace {

// The objects of a file as qpdf reads them, by "obj:N 0 R".
QJsonObject qpdfObjects(const std::filesystem::path& file)
{
    // The "qpdf" key of version 2 JSON is an array of two, a header and then the object table,
    // hence the second element. Output that doesn't parse gives an empty array and so an empty
    // result, which surfaces as a failed comparison in the caller.
    const auto json = runTool({"qpdf", "--json=2", "--json-key=qpdf", file.string()});
    const QJsonArray parts = QJsonDocument::fromJson(QByteArray::fromStdString(json.output)).object()["qpdf"].toArray();
    return parts.size() > 1 ? parts[1].toObject() : QJsonObject();
}

// Follows one reference, so "7 0 R" looks up the key "obj:7 0 R". An unknown reference, or a
// stream object, which has no "value", gives an empty object.
QJsonObject valueOf(const QJsonObject& objects, const QString& reference)
{
    return objects[QStringLiteral("obj:") + reference].toObject()["value"].toObject();
}

// The page objects of a file as qpdf lists them ("N 0 R").
QJsonArray qpdfPages(const std::filesystem::path& file)
{
    const auto json = runTool({"qpdf", "--json", "--json-key=pages", file.string()});
    return QJsonDocument::fromJson(QByteArray::fromStdString(json.output)).object()["pages"].toArray();
}

// The /Contents of the annotations in the page's /Annots, in order, as qpdf reads them.
std::vector<std::string> annotsOrder(const std::filesystem::path& file, int pageIndex)
{
    const QJsonObject objects = qpdfObjects(file);
    std::vector<std::string> names;
    // Pages count from 0 here, and the "object" entry gives the reference under which the page's
    // dictionary is looked up in the other JSON.
    const QString page = qpdfPages(file)[pageIndex].toObject()["object"].toString();
    const QJsonArray annots = valueOf(objects, page)["/Annots"].toArray();
    // Each entry has to be an indirect reference; an annotation written inline would come out as
    // an empty name. Version 2 JSON puts "u:" before text strings, so "u:a" loses two characters
    // to become "a".
    for (const auto& entry : annots)
        names.push_back(valueOf(objects, entry.toString())["/Contents"].toString().mid(2).toStdString());
    return names;
}

// The in-memory counterpart of annotsOrder: both give names in stacking order, bottom first, so
// one expected vector serves for both.
std::vector<std::string> listOrder(const TPDFPage& page)
{
    std::vector<std::string> names;
    for (const auto& annotation : *page.annotations())
        names.push_back(annotation->contents().toStdString());
    return names;
}

// Returns the first match, or null when no annotation has that text, so a caller that goes on to
// use the result should assert it first.
std::shared_ptr<TPDFAnnotation> named(const TPDFPage& page, const char* name)
{
    for (const auto& annotation : *page.annotations())
        if (annotation->contents() == QLatin1String(name))
            return annotation;
    return nullptr;
}

}  // namespace

// Restacking moves the /Annots entry to the place asked for (past the end: the top), marks the
// document changed, and is saved in that order; a negative place changes nothing.
TEST(PageUtilities, RestackingMovesTheAnnotsEntry)
{
    // The index is the place wanted in the finished list, and moved is the expected return value,
    // which is true even when the annotation already stands there.
    struct Case {
        const char* name;
        const char* annotation;
        int64_t index;
        bool moved;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        {"to the bottom", "c", 0, true, {"c", "a", "b"}},
        {"one up", "a", 1, true, {"b", "a", "c"}},
        {"past the end is the top", "a", 9, true, {"b", "c", "a"}},
        {"where it is already", "b", 1, true, {"a", "b", "c"}},
        {"a negative place", "b", -1, false, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder and file for every case, so each starts from the order a, b, c.
        FixtureFolder folder;
        // Page 3 holds the squares; a second page is asked, not the annotations' own.
        const auto file = annotatedFile(folder, {{0, 1, 2}, {}},
                                        {square(10, 10, "a"), square(20, 20, "b"), square(30, 30, "c")});
        auto document = TPDFDocument::createWithURL(qpath(file));
        auto page = document->pageAtIndex(0);
        auto other = document->pageAtIndex(1);
        auto annotation = named(*page, c.annotation);
        ASSERT_TRUE(annotation);
        EXPECT_EQ(other->moveHierarchyWithAnnotation(annotation, c.index), c.moved);
        EXPECT_EQ(listOrder(*page), c.order);
        // Success alone doesn't mark the document: moving "b" to place 1 returns true, yet the
        // order stays a, b, c and the flag must stay clear.
        EXPECT_EQ(document->isNewModified(), c.moved && c.order != std::vector<std::string>({"a", "b", "c"}));
        const auto out = folder.file("out.pdf");
        ASSERT_TRUE(document->writeToURL(qpath(out)));
        EXPECT_TRUE(qpdfCheck(out));
        EXPECT_EQ(annotsOrder(out, 0), c.order);
        // The place reported is the one reached, not the one requested: "a" sent to 9 ends in b,
        // c, a and reports 2.
        EXPECT_EQ(page->getHierarchyIndexWithAnnotation(annotation),
                  int64_t(std::find(c.order.begin(), c.order.end(), c.annotation) - c.order.begin()));
    }
}

TEST(PageUtilities, RestackingARemovedAnnotationDoesNothing)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(
        qpath(annotatedFile(folder, {{0, 1}}, {square(10, 10, "a"), square(20, 20, "b")})));
    auto page = document->pageAtIndex(0);
    auto removed = named(*page, "a");
    page->removeAnnotation(removed);
    // Cleared after the removal, so the check below sees only what the refused moves do.
    document->setIsNewModified(false);
    EXPECT_EQ(page->getHierarchyIndexWithAnnotation(removed), -1);
    EXPECT_FALSE(page->moveHierarchyWithAnnotation(removed, 0));
    EXPECT_FALSE(page->moveHierarchyWithAnnotation(nullptr, 0));
    EXPECT_FALSE(document->isNewModified());
    EXPECT_EQ(listOrder(*page), std::vector<std::string>{"b"});
}

// The page's place, its object number as qpdf finds it, and the scanned-page test.
TEST(PageUtilities, PlaceObjectNumberAndScannedPages)
{
    FixtureFolder folder;
    {
        // The inner block closes the stream, so the image is fully written before the PDF is built
        // from it.
        std::ofstream ppm(folder.file("scan.ppm"), std::ios::binary);
        ppm << "P6\n32 32\n255\n";
        // One pixel per pass, three bytes each: 32 x 32 x 3 = 3072 bytes, as the header announces.
        for (int i = 0; i < 32 * 32; ++i)
            ppm.put(char(200)).put(char(200)).put(char(190));
    }
    // The first page has only text; the second has only the image, scaled to cover all 200 x 200
    // points, which is why index 1 alone counts as scanned.
    const auto file = folder.makePdfFromPages(
        "pages.pdf", {"%%MediaBox 0 0 200 200\n%%Font F1 Helvetica\nBT /F1 12 Tf 20 100 Td (typed text) Tj ET\n",
                      "%%MediaBox 0 0 200 200\n%%Image S " + folder.file("scan.ppm").string() +
                          "\nq 200 0 0 200 0 0 cm /S Do Q\n"});
    auto document = TPDFDocument::createWithURL(qpath(file));
    const QJsonArray pages = qpdfPages(file);
    ASSERT_EQ(pages.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto page = document->pageAtIndex(uint64_t(i));
        EXPECT_EQ(page->pageIndex(), uint64_t(i));
        const QString object = pages[i].toObject()["object"].toString();
        EXPECT_EQ(QStringLiteral("%1 0 R").arg(page->getPageObjNum()), object);
        EXPECT_EQ(page->isImagePage(), i == 1);
        // The answer is kept; the objects read to find it are given back, and those a reader
        // built before stay.
        EXPECT_FALSE(page->page()->HasBuiltObjects());
        EXPECT_EQ(page->isImagePage(), i == 1);
        // Plays the reader that builds the page's objects; the next query must leave them in
        // place.
        page->withPageObjects([](VTQPDFPage& engine) { EXPECT_FALSE(engine.GetObjects().empty()); });
        EXPECT_EQ(page->isImagePage(), i == 1);
        EXPECT_TRUE(page->page()->HasBuiltObjects());
    }
    EXPECT_FALSE(document->isNewModified());
    // A page that belongs to no document answers with -1 or false, and refuses to be joined.
    TPDFPage loose;
    EXPECT_EQ(loose.getPageObjNum(), -1);
    EXPECT_FALSE(loose.isImagePage());
    EXPECT_FALSE(loose.CombinePageWithPage(document->pageAtIndex(0)));
}

// The painter's transform for a box is the page's own transform for it, before what it had.
TEST(PageUtilities, TransformContextAppliesThePageTransform)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(
        qpath(folder.makePdfFromPages("turned.pdf", {"%%MediaBox 0 0 200 100\n%%Rotate 90\n"})));
    auto page = document->pageAtIndex(0);
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // A starting transform other than the identity makes the order of multiplication visible. In
    // Qt the left factor applies first, so a point goes through the page's transform and is then
    // shifted by (5, 7).
    painter.translate(5, 7);
    const QTransform before = painter.transform();
    page->transformContext(&painter, kTPDFDisplayBoxMediaBox);
    EXPECT_EQ(painter.transform(), page->transformForBox(kTPDFDisplayBoxMediaBox) * before);
    // A null painter must simply be tolerated; there is no result to compare.
    page->transformContext(nullptr, kTPDFDisplayBoxMediaBox);
}

// Joining puts the other page's content and copies of its annotations on the right of this
// page, grows all five boxes and marks the document changed; the other page stays.
TEST(PageUtilities, CombinePagesSideBySide)
{
    FixtureFolder folder;
    // The length counts the data alone, not the line feed before endstream.
    const auto stream = [](const std::string& data) {
        return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
    };
    // Objects are numbered by position from 1, so the references depend on this order: pages are 3
    // and 5, their contents 4 and 6, their annotations 7 and 8.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Count 2 /Kids [3 0 R 5 0 R] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 200] /Contents 4 0 R /Annots [7 0 R] >>",
        stream("1 0 0 rg 0 0 100 200 re f"),
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 50 100] /Contents 6 0 R /Annots [8 0 R] >>",
        stream("0 0 1 rg 0 0 50 100 re f"),
        "<< /Type /Annot /P 3 0 R /Subtype /Square " + rect(10, 10, 30, 30) + " /Contents (left) >>",
        "<< /Type /Annot /P 5 0 R /Subtype /Square " + rect(5, 5, 25, 25) + " /Contents (right) >>",
    };
    folder.writeFile("two.pdf", orlo::test::pdfFromObjects(objects));
    auto document = TPDFDocument::createWithURL(qpath(folder.file("two.pdf")));
    auto left = document->pageAtIndex(0);
    auto right = document->pageAtIndex(1);
    // A page can't be joined to itself. Tried before the real join, so any change it made would
    // upset the sizes and lists checked below.
    ASSERT_FALSE(left->CombinePageWithPage(left));
    ASSERT_TRUE(left->CombinePageWithPage(right));
    EXPECT_TRUE(document->isNewModified());
    EXPECT_EQ(document->pageCount(), 2u);
    // Widths add and the larger height wins: 100 + 50 = 150 and max(200, 100) = 200.
    for (TPDFDisplayBox box : {kTPDFDisplayBoxMediaBox, kTPDFDisplayBoxCropBox, kTPDFDisplayBoxBleedBox,
                               kTPDFDisplayBoxTrimBox, kTPDFDisplayBoxArtBox})
        EXPECT_EQ(left->boundsForBox(box), QRectF(0, 0, 150, 200)) << box;
    EXPECT_EQ(listOrder(*left), (std::vector<std::string>{"left", "right"}));
    // The copy moves right by the left page's width, 5 + 100 = 105, and keeps its height above the
    // bottom edge.
    EXPECT_EQ(named(*left, "right")->bounds(), QRectF(105, 5, 20, 20));
    EXPECT_EQ(listOrder(*right), std::vector<std::string>{"right"});

    const auto out = folder.file("joined.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(out)));
    EXPECT_TRUE(qpdfCheck(out));
    EXPECT_EQ(runTool({"qpdf", "--show-npages", out.string()}).output, "2\n");
    // At 72 dpi one pixel is one point, so the picture measures 150 x 200 and points can be read
    // off directly.
    const auto drawn = runTool({"mutool", "draw", "-r", "72", "-o", folder.file("p1.png").string(), out.string(), "1"});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
    const QImage picture(qpath(folder.file("p1.png")));
    ASSERT_EQ(picture.size(), QSize(150, 200));
    EXPECT_EQ(picture.pixelColor(50, 100).rgb(), QColor(255, 0, 0).rgb());
    // Pixel rows count from the top, so row 150 is 50 points above the bottom, inside the joined
    // page's 100 points of blue; column 125 is 25 points into it.
    EXPECT_EQ(picture.pixelColor(125, 150).rgb(), QColor(0, 0, 255).rgb());
}
