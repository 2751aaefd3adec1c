/*
 * Checks that a full save keeps the way its source stores objects: packed in object streams, or
 * plain with a classic cross-reference table. A generated PDF of 3000 links is turned into packed
 * and encrypted variants, and each is loaded, saved into memory and written out again. qpdf then
 * judges the result independently of the engine, counting links and packed objects, while the raw
 * bytes show the header, the table and the size. One case goes through VTQPDFCreator directly, to
 * ask for an older file version.
 */
#include "DocumentTestSupport.h"

#include "core/document/VTQPDFCreator.h"
#include "core/document/VTQPDFDocument.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace orlo::test;

namespace {

// One page with `links` link annotations, each a small dictionary of its own: the kind of
// file whose size is mostly plain objects, as a long manual's.
std::map<int, std::string> linkObjects(int links)
{
    // Numbers are fixed: 1 the catalog, 2 the page tree, 3 the page, 4 its empty content, and the
    // links from 5 on, so 3000 links take 5 to 3004. The page is written after the loop because it
    // needs the finished annotation list.
    std::map<int, std::string> objects;
    objects[1] = "<</Type/Catalog/Pages 2 0 R>>";
    objects[2] = "<</Type/Pages/Kids[3 0 R]/Count 1>>";
    std::string annots;
    for (int i = 0; i < links; ++i) {
        const int num = 5 + i;
        annots += std::to_string(num) + " 0 R ";
        // Keeps each rectangle on the 792-point page: y runs from 20 to 719 and starts over, so
        // link 700 sits at 20 again.
        const int y = 20 + (i % 700);
        objects[num] = "<</Type/Annot/Subtype/Link/Rect[72 " + std::to_string(y) + " 200 " + std::to_string(y + 10) +
                       "]/Border[0 0 0]/A<</S/URI/URI(https://example.org/chapter/" + std::to_string(i) + ")>>>>";
    }
    objects[3] = "<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Contents 4 0 R/Annots[" + annots + "]>>";
    objects[4] = "<</Length 0>>stream\n\nendstream";
    return objects;
}

// The links qpdf finds once it has unpacked every object.
int qpdfLinkCount(const FixtureFolder& folder, const std::filesystem::path& file, const std::string& password)
{
    const auto unpacked = folder.file(file.stem().string() + "-qdf.pdf");
    // The search below needs readable text: decrypting, unpacking the object streams and qpdf's
    // uniform spacing make each link show up as "/Subtype /Link", however the engine wrote it.
    runTool({"qpdf", "--password=" + password, "--decrypt", "--qdf", "--object-streams=disable", file.string(),
             unpacked.string()});
    const std::string bytes = readBytes(unpacked);
    int links = 0;
    for (size_t at = bytes.find("/Subtype /Link"); at != std::string::npos; at = bytes.find("/Subtype /Link", at + 1))
        ++links;
    return links;
}

// qpdf's count of objects held in object streams, and whether the file has a classic table.
struct Shape {
    int packed = 0;
    bool table = false;
};
Shape qpdfShape(const std::filesystem::path& file, const std::string& password = "")
{
    std::vector<std::string> argv = {"qpdf"};
    if (!password.empty())
        argv.push_back("--password=" + password);
    argv.insert(argv.end(), {"--show-xref", file.string()});
    Shape shape;
    std::istringstream lines(runTool(argv).output);
    // Each matching line adds one, as the comparison yields 0 or 1; qpdf lists one object a line.
    for (std::string line; std::getline(lines, line);)
        shape.packed += line.find(": compressed;") != std::string::npos;
    const std::string bytes = readBytes(file);
    // The line end required before the keyword keeps "startxref" from counting as a table.
    shape.table = bytes.find("\nxref\r\n") != std::string::npos || bytes.find("\rxref\r\n") != std::string::npos;
    return shape;
}

TEST(SaveShape, AFullSaveKeepsTheObjectStreamsOfItsSource)
{
    FixtureFolder folder;
    const auto plain = folder.file("links.pdf");
    writeBytes(plain, handMadePdf(linkObjects(3000)));
    const auto packed = folder.withObjectStreams(plain, "links-objstm.pdf");
    // Encrypted from the packed file, not the plain one, so this source has both encryption and
    // object streams.
    const auto encrypted = folder.encrypt(packed, "links-aes.pdf", "u", "o", 256);
    struct Case {
        const char* name;
        std::filesystem::path source;
        const char* password;
        int version;  // asked of the writer; 0: the document's full save
        bool packedOut;
    };
    const Case cases[] = {
        {"object streams", packed, "", 0, true},
        {"encrypted object streams", encrypted, "u", 0, true},
        {"object streams, for PDF 1.4 readers", packed, "", 14, false},
        {"no object streams", plain, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(c.source.c_str(), *c.password ? c.password : nullptr), 0);
        CollectingSink sink;
        // A version can only be asked of the creator, so that case bypasses SaveAsCopy; the others
        // take the document's own path.
        if (c.version) {
            VTQPDFCreator creator(doc.GetDocument(), sink.sink());
            ASSERT_TRUE(creator.SetFileVersion(c.version));
            ASSERT_TRUE(creator.Create(0));
        } else {
            ASSERT_TRUE(doc.SaveAsCopy(sink.sink(), VTQPDFDocumentSaveFull, 0));
        }
        const auto out = folder.file(std::string(c.name) + ".pdf");
        writeBytes(out, sink.bytes);

        EXPECT_TRUE(qpdfCheck(out, c.password));
        EXPECT_EQ(qpdfLinkCount(folder, out, c.password), 3000);
        const Shape shape = qpdfShape(out, c.password);
        if (c.packedOut) {
            // At least 3000, not exactly: the links must all be packed, and other objects such as
            // the catalog may be too.
            EXPECT_GE(shape.packed, 3000);
            EXPECT_FALSE(shape.table);
            // Object streams came with PDF 1.5. The comparison is by characters, so "%PDF-1.7"
            // passes and "%PDF-1.4" fails.
            EXPECT_GE(sink.bytes.compare(0, 8, "%PDF-1.5"), 0);
            const auto source = std::filesystem::file_size(c.source);
            // Allows a tenth of growth over the source of the same case; links written as plain
            // objects would take far more.
            EXPECT_LE(static_cast<double>(sink.bytes.size()), 1.1 * static_cast<double>(source))
                << sink.bytes.size() << " against " << source;
        } else {
            EXPECT_EQ(shape.packed, 0);
            EXPECT_TRUE(shape.table);
        }
        if (c.version) {
            EXPECT_EQ(sink.bytes.compare(0, 8, "%PDF-1.4"), 0);
        }
    }
}

}  // namespace
