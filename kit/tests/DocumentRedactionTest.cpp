// Applying the redaction marks of a document rewrites the pages that hold marks and no other:
// every other page keeps its content streams and resources byte for byte and draws as it did.
#include "KitTestHelpers.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "support/FixtureFolder.h"
#include "support/LigatureFixture.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "text/TPDFSelection.h"

#include <gtest/gtest.h>

using kittest::qpath;
using orlo::test::FixtureFolder;
using orlo::test::qpdfCheck;
using orlo::test::runTool;

namespace {

constexpr int kPages = 12;

// A 32 x 32 picture of smooth colours, as a photograph has.
std::string pictureSamples()
{
    // Three bytes a pixel make 3072 bytes. The largest values are 31 * 8 = 248 and 128 + 62 * 2 =
    // 252, so no channel wraps and the colours stay smooth.
    std::string samples;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            samples += {char(x * 8), char(y * 8), char(128 + (x + y) * 2)};
    return samples;
}

// Twelve pages with a line of text, a curve and the same picture; a redaction mark over the
// word "Secret" of page 1 and one over the left half of page 7's picture.
std::filesystem::path twelvePages(const FixtureFolder& folder)
{
    // kittest::pagesFile numbers the extra objects from 100 in the order they are added, as the
    // remarks at the line ends note. Four come before the contents, so page i draws object 104 +
    // i; an object put in earlier shifts that sum.
    std::vector<std::string> pages, extra;
    extra.push_back("<</Type/Font/Subtype/Type1/BaseFont/Helvetica/Encoding/WinAnsiEncoding>>");  // 100
    const std::string samples = pictureSamples();
    extra.push_back("<</Type/XObject/Subtype/Image/Width 32/Height 32/ColorSpace/DeviceRGB/BitsPerComponent 8/Length " +
                    std::to_string(samples.size()) + ">>stream\n" + samples + "\nendstream");  // 101
    // In Helvetica at 14 points, "Page 1" and its spaces take about 48 units, so "Secret" runs
    // from about 88 to 129 and the mark stays just inside it, clear of the neighbouring words.
    extra.push_back("<</Type/Annot/Subtype/Redact/Rect[89 345 128 365]/IC[0 0 0]>>");  // 102
    // The picture fills 100 to 200 both ways; the mark ends at x 150, halfway across.
    extra.push_back("<</Type/Annot/Subtype/Redact/Rect[95 95 150 205]/IC[0 0 0]>>");   // 103
    for (int i = 0; i < kPages; ++i) {
        const std::string content = "BT /F1 14 Tf 40 350 Td (Page " + std::to_string(i + 1) +
                                    " Secret words) Tj ET\n0 0.5 0 RG 3 w 30 60 m 120 20 200 300 280 240 c S\n"
                                    "q 100 0 0 100 100 100 cm /Im Do Q\n";
        extra.push_back("<</Length " + std::to_string(content.size()) + ">>stream\n" + content + "\nendstream");
        const std::string annots = i == 0 ? "/Annots[102 0 R]" : i == 6 ? "/Annots[103 0 R]" : "";
        pages.push_back("/MediaBox[0 0 300 400]/Resources<</Font<</F1 100 0 R>>/XObject<</Im 101 0 R>>>>/Contents " +
                        std::to_string(104 + i) + " 0 R" + annots);
    }
    return kittest::pagesFile(folder, "twelve.pdf", pages, extra);
}

std::string show(const std::filesystem::path& file, int page, const char* what, bool raw)
{
    // The path counts from 1 and expects the pages directly under the root of the page tree. With
    // raw set, -b writes the stream alone and -e leaves it as stored, so filters and compression
    // count in a comparison.
    const std::string path = "trailer/Root/Pages/Kids/" + std::to_string(page + 1) + "/" + what;
    return raw ? runTool({"mutool", "show", "-b", "-e", file.string(), path}).output
               : runTool({"mutool", "show", file.string(), path}).output;
}

std::string rendered(const FixtureFolder& folder, const std::filesystem::path& file, int page, const std::string& name)
{
    const std::string number = std::to_string(page + 1);
    // At 72 dpi a point is a pixel; -singlefile keeps the page number out of the name, so the
    // picture is name.ppm.
    runTool({"pdftoppm", "-r", "72", "-f", number, "-l", number, "-singlefile", file.string(),
             folder.file(name).string()});
    return folder.readFile(name + ".ppm");
}

}  // namespace

TEST(DocumentRedaction, OnlyThePagesWithMarksAreRewritten)
{
    FixtureFolder folder;
    const auto in = twelvePages(folder);
    auto document = TPDFDocument::createWithURL(qpath(in));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->pageCount(), uint64_t(kPages));
    const TPDFDocument::PageStates states = document->applyRedactions();
    EXPECT_EQ(states.size(), 2u) << "the pages with marks, no other";
    const auto out = folder.file("out.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(out)));
    ASSERT_TRUE(qpdfCheck(out));

    for (int i = 0; i < kPages; ++i) {
        const std::string before = show(in, i, "Contents", true), after = show(out, i, "Contents", true);
        // Two failed reads would both be empty and compare equal.
        ASSERT_FALSE(before.empty());
        if (i == 0 || i == 6) {
            EXPECT_NE(after, before) << "page " << i + 1;
            continue;
        }
        EXPECT_EQ(after, before) << "page " << i + 1;
        // The printed resources contain object numbers such as 101 0 R, so equal text also means
        // that the shared font and picture kept their numbers.
        EXPECT_EQ(show(out, i, "Resources", false), show(in, i, "Resources", false)) << "page " << i + 1;
        EXPECT_EQ(rendered(folder, out, i, "after"), rendered(folder, in, i, "before")) << "page " << i + 1;
    }
    const std::string text = runTool({"pdftotext", "-f", "1", "-l", "1", out.string(), "-"}).output;
    EXPECT_EQ(text.find("Secret"), std::string::npos) << text;
    // The text left of the mark survives, so the page was not just emptied.
    EXPECT_NE(text.find("Page 1"), std::string::npos) << text;

    // The covered picture of page 7 is stored compressed.
    std::istringstream names(show(out, 6, "Resources/XObject", false));
    int images = 0;
    // Each entry is read as a first word and the rest of its line: /Im 101 0 R gives /Im, while <<
    // and >> fail the test for a slash.
    for (std::string name, rest; names >> name && std::getline(names, rest);) {
        if (name.size() < 2 || name[0] != '/')
            continue;
        const std::string object = show(out, 6, ("Resources/XObject/" + name.substr(1)).c_str(), false);
        if (object.find("/Subtype /Image") == std::string::npos)
            continue;
        ++images;
        EXPECT_NE(object.find("/FlateDecode"), std::string::npos) << object;
        EXPECT_NE(object.find("/Predictor 15"), std::string::npos) << object;
    }
    // Without the count, a page that lost its picture would pass the loop unchecked.
    EXPECT_EQ(images, 1);
}

// Redaction by search: the marks made over the matches of words drawn with ligature glyphs take
// the words out of the file, ligatures included, and leave the other words.
TEST(DocumentRedaction, MatchesOfWordsDrawnWithLigaturesAreRedacted)
{
    FixtureFolder folder;
    folder.writeFile("ligatures.pdf", orlo::test::ligaturePdf());
    auto document = TPDFDocument::createWithURL(qpath(folder.file("ligatures.pdf")));
    ASSERT_TRUE(document);
    const auto page = document->pageAtIndex(0);
    for (const char* word : {"Kotthoff", "configuration", "office"}) {
        const auto found = document->findString(QString::fromLatin1(word), 0);
        if (std::string(word) == "configuration") {
            EXPECT_FALSE(found) << "not on the page";
            continue;
        }
        ASSERT_TRUE(found) << word;
        for (const auto& match : found->front()) {
            const QRectF r = match->boundsForPage(page);
            auto mark = std::make_shared<TPDFRedactAnnotation>();
            ASSERT_TRUE(mark->initWithDocument(document));
            // QRectF::bottom() is y plus height. Page coordinates grow upwards, so that is the
            // upper edge: y 700 and height 12 give 712. The corners thus go upper left, upper
            // right, lower left, lower right.
            mark->setQuadrilateralPoints({{r.left(), r.bottom()}, {r.right(), r.bottom()}, {r.left(), r.top()}, {r.right(), r.top()}});
            page->addAnnotation(mark);
        }
    }
    EXPECT_EQ(document->applyRedactions().size(), 1u);
    const auto out = folder.file("out.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(out)));
    ASSERT_TRUE(qpdfCheck(out));
    const std::string text = runTool({"pdftotext", out.string(), "-"}).output;
    // The ffi literal is split because a hex escape swallows every hex digit that follows, and c
    // and e are such digits. The last piece, "ce of", catches a word whose glyphs were taken out
    // in part.
    for (const char* gone : {"Kottho", "\xEF\xAC\x80", "o\xEF\xAC\x83" "ce", "ce of"})  // ff and ffi in UTF-8
        EXPECT_EQ(text.find(gone), std::string::npos) << gone << " in " << text;
    for (const char* kept : {"The \xEF\xAC\x81les are here", "an in\xEF\xAC\x82" "exible rule", "the", "of"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " not in " << text;
}
