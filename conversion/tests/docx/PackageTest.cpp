// Saving the Word model as a DOCX package and reading it back, checked with unzip, xmllint and
// python-docx.

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <filesystem>
#include <fstream>
#include <set>

#include "DocxChecks.h"
#include "conversion/common/nimzip.h"
#include "conversion/writers/docx/nimdocx/nimdocx.h"
#include "support/FixtureFolder.h"

namespace {

using namespace orlo::test;
using namespace orlo::test::docx;
namespace fs = std::filesystem;

// Builds documents with the Word model, saves them as packages and examines the result with
// programs that share no code with the writer. The usual path is a temporary folder, small
// generated pictures, a model filled through append calls, Save, and then single parts pulled out
// with unzip and queried by XPath. Pictures are referred to by path and read when saving, so their
// files have to exist until then, except where a test removes them on purpose. Other tests cover
// failed and repeated saves, reopening, the zip layer alone, and a layout by LibreOffice.
std::string Picture(const FixtureFolder& folder, const std::string& name)
{
    // 8 rows by 12 columns, with the channels in OpenCV's order of blue, green, red.
    cv::Mat pixels(8, 12, CV_8UC3, cv::Scalar(20, 120, 220));
    const fs::path path = folder.file(name);
    // imwrite picks the encoder by the file extension, so the name must end in one OpenCV knows.
    cv::imwrite(path.string(), pixels, {});
    return path.string();
}

// 60pt wide and 40pt high, from the corners 10, 20 and 70, 60.
nimdocx::Rect Box() { return {nimdocx::Pt2Emu(10), nimdocx::Pt2Emu(20), nimdocx::Pt2Emu(70), nimdocx::Pt2Emu(60)}; }

pugi::xml_document Parse(const std::string& text)
{
    pugi::xml_document tree;
    // A failed parse is recorded without stopping the test: the caller goes on with an empty tree,
    // and the start of the text is shown to tell what was read.
    EXPECT_TRUE(tree.load_string(text.c_str())) << text.substr(0, 200);
    return tree;
}

// Relationship ids and targets of a relationships part, in order.
std::vector<std::pair<std::string, std::string>> Relationships(const std::string& text)
{
    pugi::xml_document tree = Parse(text);
    std::vector<std::pair<std::string, std::string>> out;
    for (pugi::xml_node r : tree.child("Relationships").children("Relationship"))
        out.emplace_back(r.attribute("Id").value(), r.attribute("Target").value());
    return out;
}

// Puts nearly every kind of content into one document, in the body and in the header, because a
// part may be fine alone and still clash with another over ids, namespaces or relationships.
TEST(DocxPackage, AFilledDocumentIsReadByIndependentReaders)
{
    FixtureFolder folder;
    nimdocx::Document doc;
    doc.AppendParagraph("First paragraph & <more>");
    nimdocx::Paragraph second = doc.AppendParagraph("Second");
    // Names taken from a PDF may hold characters XML cannot: the parts stay well-formed.
    nimdocx::Run odd = second.AppendRun(" with a tab\there");
    // The literal is split because "\x01F" would be read as one longer escape. The explicit length
    // counts 3 + 1 + 4 + 1 = 9 characters, control characters included.
    odd.SetFont(std::string("Bad\x01" "Font\x1f", 9), "");
    doc.AddBookmark(std::string("mark\x02", 5), odd, odd);
    second.InsertSectionBreak(doc, nimdocx::Section::NextPage, true);
    nimdocx::Table table = doc.AppendTable(2, 2);
    table.SetTableColumnWidths({100, 100});
    table.GetCell(0, 0).FirstParagraph().AppendRun("a1");
    table.GetCell(0, 1).FirstParagraph().AppendRun("b1");
    table.GetCell(1, 0).FirstParagraph().AppendRun("a2");
    doc.AppendParagraph().AppendImage(Picture(folder, "body.png"), Box(), &doc, "embedded", true, nullptr, nullptr);
    nimdocx::Paragraph linked = doc.AppendParagraph("Link: ");
    // The ampersand and the quotes in the address need escaping once it is written into an XML
    // attribute.
    linked.AppendHyperlink("site", "https://example.org/?a=1&b=\"2\"", &doc, true);
    nimdocx::Paragraph headerLine = doc.GetHeader()->AppendParagraph();
    headerLine.AppendImage(Picture(folder, "head.png"), Box(), nullptr, "null", true, nullptr, doc.GetHeader());
    doc.LastSection().AppendFooterPageNumberParagraph(doc);
    // Frames, shapes, lists and a table of contents, in the body and in the header.
    nimdocx::TextFrame frame = doc.AppendParagraph().AppendTextFrame(Box(), false, "#FFFF00", "000000", false);
    frame.AppendParagraph("in the frame");
    frame.AppendTable(1, 2);
    frame.AppendSingleLevelNumbering(nimdocx::BulletDot, doc).AppendParagraph().AppendRun("framed item");
    doc.GetHeader()->AppendParagraph().AppendTextFrame(Box(), true, "", "", true).AppendParagraph("header frame");
    // The shape joins the paragraph that holds the frame, the last one in the body so far, and so
    // adds no paragraph to the list expected below.
    doc.LastParagraph().AppendShape("ellipse", Box(), "FF0000", "00FF00", nimdocx::ShapeStyle());
    doc.AppendSymbolNumbering("\xE2\x97\x86", "Arial", "", "000000").AppendParagraph().AppendRun("item");
    doc.AppendTableOfContentSDT().AppendMenuParagraph("_bookmark_0_0_0").AppendTitlePartRun().AppendText("Entry");

    const fs::path out = folder.file("filled.docx");
    ASSERT_TRUE(doc.Save(out.string()));
    EXPECT_TRUE(WellFormedPackage(out));
    const WordView view = ReadWithPythonDocx(out);
    ASSERT_TRUE(view.error.empty()) << view.error;
    // The two empty texts are the paragraphs of the picture and of the frame. Text in the header,
    // the frames, the table cells and the table of contents is not among the body paragraphs, nor
    // is the text of the hyperlink.
    EXPECT_EQ(view.paragraphs,
              (std::vector<std::string>{"First paragraph & <more>", "Second with a tab\there", "", "Link: ", "", "item"}));
    // The last cell was left empty, hence the tab with nothing after it.
    EXPECT_EQ(view.tableRows, (std::vector<std::string>{"a1\tb1", "a2\t"}));
    EXPECT_EQ(view.sections, 2);
    // No temporary file is left beside the package.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 3);
    pugi::xml_document main = Parse(Entry(out, "word/document.xml"));
    // One for the frame and one for the ellipse; the header's frame is in the header part.
    EXPECT_EQ(Count(main, "//mc:AlternateContent"), 2u);
    EXPECT_EQ(Count(main, "//w:sdt/w:sdtContent/w:p"), 1u);
}

// Fixes the entry order and the ids exactly, so a change in when something is registered shows up
// here.
TEST(DocxPackage, EntriesAndRelationshipIdsFollowTheBuildingOrder)
{
    FixtureFolder folder;
    nimdocx::Document doc;
    nimdocx::Paragraph p = doc.AppendParagraph("one");
    // A new document already has rId1 to rId3 for footer1, settings and header1, so the first
    // picture gets rId4.
    EXPECT_EQ(doc.AddImage(Picture(folder, "a.png")), "rId4");
    p.InsertSectionBreak(doc, nimdocx::Section::Continuous, true);
    doc.AppendParagraph("two");
    const fs::path out = folder.file("order.docx");
    ASSERT_TRUE(doc.Save(out.string()));

    EXPECT_EQ(EntryNames(out),
              (std::vector<std::string>{"_rels/.rels", "word/settings.xml", "word/footer1.xml", "word/header1.xml",
                                        "word/_rels/header1.xml.rels", "word/_rels/footer1.xml.rels",
                                        "word/footer2.xml", "word/header2.xml", "word/_rels/header2.xml.rels",
                                        "word/_rels/footer2.xml.rels", "word/_rels/document.xml.rels",
                                        "word/document.xml", "word/numbering.xml", "word/styles.xml",
                                        "word/theme/theme1.xml", "[Content_Types].xml", "word/media/rId4.png"}));
    using R = std::pair<std::string, std::string>;
    // After the picture come the footer and header of the section break, then numbering and
    // styles. Entries and references elsewhere in the package rely on these ids.
    EXPECT_EQ(Relationships(Entry(out, "word/_rels/document.xml.rels")),
              (std::vector<R>{{"rId1", "footer1.xml"}, {"rId2", "settings.xml"}, {"rId3", "header1.xml"},
                              {"rId4", "media/rId4.png"}, {"rId5", "footer2.xml"}, {"rId6", "header2.xml"},
                              {"rId7", "numbering.xml"}, {"rId8", "styles.xml"}}));
    pugi::xml_document main = Parse(Entry(out, "word/document.xml"));
    // The break's section refers to footer2/header2, the last section to footer1/header1.
    EXPECT_EQ(Value(main, "//w:p/w:pPr/w:sectPr/w:footerReference/@r:id"), "rId5");
    EXPECT_EQ(Value(main, "//w:p/w:pPr/w:sectPr/w:headerReference/@r:id"), "rId6");
    pugi::xml_node last = main.select_node("/w:document/w:body/w:sectPr").node();
    EXPECT_EQ(ChildNames(last), (std::vector<std::string>{"w:pgSz", "w:pgMar", "w:cols", "w:type",
                                                          "w:footerReference", "w:headerReference"}));
    EXPECT_EQ(Value(last, "w:footerReference/@r:id"), "rId1");
    EXPECT_EQ(AttributeNames(last.child("w:headerReference")), (std::vector<std::string>{"r:id", "w:type"}));
    pugi::xml_document types = Parse(Entry(out, "[Content_Types].xml"));
    EXPECT_EQ(Count(types, "/Types/Override[@PartName='/word/footer2.xml']"), 1u);
    EXPECT_EQ(Count(types, "/Types/Override[@PartName='/word/header2.xml']"), 1u);
    EXPECT_EQ(Count(types, "/Types/Default[@Extension='png']"), 1u);
    // rfind with position 0 tests for a prefix: the root element must follow the declaration with
    // nothing between them.
    EXPECT_EQ(Entry(out, "word/numbering.xml").rfind("<?xml version=\"1.0\"?><w:numbering ", 0), 0u);
    EXPECT_EQ(Entry(out, "word/styles.xml").rfind(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:styles )", 0), 0u);
    EXPECT_TRUE(WellFormedPackage(out));
}

TEST(DocxPackage, AFreshDocumentHasOneHeaderAndFooterAndTheTemplateSettings)
{
    FixtureFolder folder;
    nimdocx::Document doc;
    // The last section refers to no header until a save registers the document's own one; after
    // Save the same lookup finds it.
    EXPECT_EQ(doc.GetHeaderFromSection(doc.LastSection()), nullptr);
    const fs::path out = folder.file("fresh.docx");
    ASSERT_TRUE(doc.Save(out.string()));
    EXPECT_EQ(doc.GetHeaderFromSection(doc.LastSection()), doc.GetHeader());
    const std::vector<std::string> names = EntryNames(out);
    EXPECT_EQ(std::count(names.begin(), names.end(), "word/header1.xml"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "word/header2.xml"), 0);
    pugi::xml_document settings = Parse(Entry(out, "word/settings.xml"));
    EXPECT_EQ(ChildNames(settings.child("w:settings")), (std::vector<std::string>{"w:defaultTabStop", "w:compat"}));
    pugi::xml_document types = Parse(Entry(out, "[Content_Types].xml"));
    // The count is fixed because the content types come from a template; each further header or
    // footer pair adds its overrides to it.
    EXPECT_EQ(Count(types, "/Types/Override"), 11u);
    // Parts the package does not hold are still named, as Word's own files do.
    EXPECT_EQ(Count(types, "/Types/Override[@PartName='/docProps/app.xml']"), 1u);
    pugi::xml_document theme = Parse(Entry(out, "word/theme/theme1.xml"));
    EXPECT_EQ(Value(theme, "/a:theme/a:themeElements/a:fontScheme/a:minorFont/a:latin/@typeface"), "Calibri");
    EXPECT_EQ(Count(theme, "/a:theme/a:themeElements/a:fontScheme/a:majorFont/a:font"), 29u);
    const WordView view = ReadWithPythonDocx(out);
    EXPECT_TRUE(view.error.empty()) << view.error;
    EXPECT_EQ(view.sections, 1);
    EXPECT_TRUE(WellFormedPackage(out));
}

// A media file's name has to match in three places: the zip entry, the relationship target and the
// content type for its extension. Extensions are lowercased on the way, so photo.JPG becomes
// rId4.jpg.
TEST(DocxPackage, MediaPartsAreNamedAsTheirRelationshipsNameThem)
{
    FixtureFolder folder;
    nimdocx::Document doc;
    doc.AppendParagraph().AppendImage(Picture(folder, "photo.JPG"), Box(), &doc, "", false, nullptr, nullptr);
    nimdocx::Paragraph p = doc.AppendParagraph("text");
    p.InsertSectionBreak(doc, nimdocx::Section::NextPage, true);
    // Unlike the last section, the section of a break has its header at once, before any save.
    nimdocx::Header* header = doc.GetHeaderFromSection(p.GetSection());
    ASSERT_NE(header, nullptr);
    header->AppendParagraph().AppendImage(Picture(folder, "logo.PNG"), Box(), nullptr, "embedded", true, nullptr, header);
    // An extension with characters of XML markup does not break the package texts.
    folder.writeFile("odd.p&\"g", "bytes");
    doc.AppendParagraph().AppendImage(folder.file("odd.p&\"g").string(), Box(), &doc, "embedded", true, nullptr, nullptr);
    const fs::path out = folder.file("media.docx");
    ASSERT_TRUE(doc.Save(out.string()));
    const std::vector<std::string> names = EntryNames(out);
    EXPECT_NE(std::find(names.begin(), names.end(), "word/media/rId4.jpg"), names.end());
    // Each header numbers its pictures from rId1, so its media go into a folder named after the
    // part; otherwise two headers could claim the same entry name.
    EXPECT_NE(std::find(names.begin(), names.end(), "word/media/header2/rId1.png"), names.end());
    using R = std::pair<std::string, std::string>;
    EXPECT_EQ(Relationships(Entry(out, "word/_rels/header2.xml.rels")), (std::vector<R>{{"rId1", "media/header2/rId1.png"}}));
    pugi::xml_document types = Parse(Entry(out, "[Content_Types].xml"));
    EXPECT_EQ(Value(types, "/Types/Default[@Extension='jpg']/@ContentType"), "image/jpg");
    EXPECT_EQ(Count(types, "/Types/Default[@Extension='p&\"g']"), 1u);
    const auto rels = Relationships(Entry(out, "word/_rels/document.xml.rels"));
    // The odd picture gets rId5 although the section break was inserted before it: the break's
    // footer and header take their ids only when saving.
    EXPECT_NE(std::find(rels.begin(), rels.end(), R{"rId5", "media/rId5.p&\"g"}), rels.end());
    EXPECT_TRUE(WellFormedPackage(out));
    EXPECT_TRUE(ReadWithPythonDocx(out).error.empty());
}

// A missing picture must not make the save fail. Its drawing and its relationship both have to
// disappear, since a drawing with an id that leads nowhere would leave a broken reference.
TEST(DocxPackage, APictureWhoseFileIsGoneLeavesNoRelationshipOrDrawing)
{
    FixtureFolder folder;
    nimdocx::Document doc;
    const std::string kept = Picture(folder, "kept.png");
    const std::string gone = Picture(folder, "gone.png");
    doc.AppendParagraph().AppendImage(kept, Box(), &doc, "embedded", true, nullptr, nullptr);
    doc.AppendParagraph().AppendImage(gone, Box(), &doc, "embedded", true, nullptr, nullptr);
    doc.GetFooter()->AppendParagraph().AppendImage(gone, Box(), nullptr, "embedded", true, doc.GetFooter(), nullptr);
    // Has to happen after the append calls and before Save, so that the loss is met only when the
    // file is read.
    fs::remove(gone);
    const fs::path out = folder.file("gone.docx");
    ASSERT_TRUE(doc.Save(out.string()));
    pugi::xml_document main = Parse(Entry(out, "word/document.xml"));
    EXPECT_EQ(Count(main, "//w:drawing"), 1u);
    // The remaining picture keeps its id; the gap left by rId5 is not closed.
    EXPECT_EQ(Value(main, "//a:blip/@r:embed"), "rId4");
    const auto rels = Relationships(Entry(out, "word/_rels/document.xml.rels"));
    EXPECT_EQ(std::count_if(rels.begin(), rels.end(), [](const auto& r) { return r.first == "rId5"; }), 0);
    EXPECT_TRUE(Relationships(Entry(out, "word/_rels/footer1.xml.rels")).empty());
    EXPECT_EQ(Count(Parse(Entry(out, "word/footer1.xml")), "//w:drawing"), 0u);
    EXPECT_TRUE(WellFormedPackage(out));
    const WordView view = ReadWithPythonDocx(out);
    EXPECT_TRUE(view.error.empty()) << view.error;
}

// Two ways to fail, one before writing can begin and one in the middle of it. In both cases the
// target must be untouched, and after the first the model must carry no trace of the attempt.
TEST(DocxPackage, AFailedSaveLeavesTheTargetAndTheDocumentAsTheyWere)
{
    FixtureFolder folder;
    nimdocx::Document doc;
    doc.AppendParagraph("kept");
    EXPECT_FALSE(doc.Save(folder.file("missing/folder/out.docx").string()));
    EXPECT_FALSE(fs::exists(folder.file("missing")));
    EXPECT_EQ(doc.GetHeaderFromSection(doc.LastSection()), nullptr);  // nothing registered

    // A picture that can be opened but not read: the package is incomplete, so the earlier file stays.
    folder.writeFile("out.docx", "earlier");
    // On Linux this link opens like a file, but reading from its start fails because nothing is
    // mapped at address 0. That makes it a read error, not the missing file that Save tolerates.
    fs::create_symlink("/proc/self/mem", folder.file("unreadable.png"));
    doc.AppendParagraph().AppendImage(folder.file("unreadable.png").string(), Box(), &doc, "embedded", true, nullptr, nullptr);
    EXPECT_FALSE(doc.Save(folder.file("out.docx").string()));
    EXPECT_EQ(folder.readFile("out.docx"), "earlier");
    // The earlier package and the link: the unfinished output has been removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

// Save registers headers, numbering and styles in the model itself. A second call must find them
// there and not add them again, or ids and entries would differ between the two files.
TEST(DocxPackage, SavingAgainWritesTheSameParts)
{
    FixtureFolder folder;
    nimdocx::Document doc;
    nimdocx::Paragraph p = doc.AppendParagraph("one");
    p.AppendHyperlink("link", "https://example.org", &doc, true);
    p.InsertSectionBreak(doc, nimdocx::Section::NextPage, true);
    doc.AppendParagraph().AppendImage(Picture(folder, "a.png"), Box(), &doc, "null", true, nullptr, nullptr);
    doc.GetHeader()->AppendParagraph().AppendImage(Picture(folder, "h.png"), Box(), nullptr, "embedded", true, nullptr,
                                                   doc.GetHeader());
    doc.AppendSingleLevelNumbering(nimdocx::DecimalDot).AppendParagraph().AppendRun("item");
    const fs::path first = folder.file("first.docx");
    const fs::path second = folder.file("second.docx");
    ASSERT_TRUE(doc.Save(first.string()));
    ASSERT_TRUE(doc.Save(second.string()));
    EXPECT_TRUE(SameEntries(first, second));
}

// Drawing ids count per document, over all its parts: a document built after another, the first
// still there, is saved with the same bytes, and no two drawings of a package share an id.
TEST(DocxPackage, DrawingIdsStartAfreshInEveryDocumentAndStayUniqueInIt)
{
    FixtureFolder folder;
    const std::string picture = Picture(folder, "a.png");
    // Called once for each document, so that any difference between the packages can only come
    // from state kept outside the document.
    auto build = [&](nimdocx::Document& doc) {
        doc.AppendParagraph().AppendImage(picture, Box(), &doc, "embedded", true, nullptr, nullptr);
        doc.AppendParagraph().AppendImage_In_Box(picture, Box(), &doc, nullptr, nullptr);
        doc.AppendParagraph().AppendTextFrame(Box(), false, "", "", false).AppendParagraph("body frame");
        doc.LastParagraph().AppendShape("ellipse", Box(), "FF0000", "00FF00", nimdocx::ShapeStyle());
        nimdocx::Header* header = doc.GetHeader();
        for (int k = 0; k < 4; ++k)  // header pictures take the header's own relationship ids
            header->AppendParagraph().AppendImage_In_Box(picture, Box(), nullptr, nullptr, header);
        header->AppendParagraph().AppendTextFrame(Box(), true, "", "", false).AppendParagraph("header frame");
    };
    nimdocx::Document first;
    build(first);
    nimdocx::Document second;
    build(second);
    const fs::path one = folder.file("one.docx");
    const fs::path two = folder.file("two.docx");
    ASSERT_TRUE(first.Save(one.string()));
    ASSERT_TRUE(second.Save(two.string()));
    EXPECT_TRUE(SameEntries(one, two));

    std::vector<std::string> drawings, shapes;
    for (const char* part : {"word/document.xml", "word/header1.xml", "word/footer1.xml"}) {
        // Kept in a named variable because the selected nodes point into it; a temporary tree
        // would be gone before the loops read them.
        const pugi::xml_document tree = Parse(Entry(one, part));
        for (const pugi::xpath_node& id : tree.select_nodes("//wp:docPr/@id"))
            drawings.push_back(id.attribute().value());
        for (const pugi::xpath_node& id : tree.select_nodes("//v:shape/@id"))
            shapes.push_back(id.attribute().value());
    }
    // Four in the body (two pictures, a frame, an ellipse) and five in the header (four pictures,
    // a frame). The footer is searched too but holds none.
    EXPECT_EQ(drawings.size(), 9u);
    EXPECT_EQ(std::set<std::string>(drawings.begin(), drawings.end()).size(), drawings.size());
    // Only the two frames have a VML fallback; the ellipse has none. Since both packages hold the
    // same bytes, the second document's shapes carry these numbers as well.
    EXPECT_EQ(shapes, (std::vector<std::string>{"_x0000_s1026", "_x0000_s1027"}));
}

// A round trip: what was saved is opened in another document, compared as printed text, then
// extended and saved once more.
TEST(DocxPackage, OpenReadsBackTheMainDocumentAndItsBookmarks)
{
    FixtureFolder folder;
    nimdocx::Document doc;
    nimdocx::Paragraph p = doc.AppendParagraph();
    nimdocx::Run a = p.AppendRun("Ünïcode & text");
    nimdocx::Run b = p.AppendRun(" more");
    doc.AddBookmark("_bookmark_0_10_20", a, b);
    doc.AddBookmark("second", b, b);
    doc.AppendParagraph("after").InsertSectionBreak(doc, nimdocx::Section::NextPage, true);
    doc.SetReadOnly(true);
    const fs::path out = folder.file("open.docx");
    ASSERT_TRUE(doc.Save(out.string()));

    nimdocx::Document read;
    ASSERT_TRUE(read.Open(out.string()));
    std::ostringstream printed;
    printed << read;
    std::ostringstream original;
    original << doc;
    // Comparing the printed trees catches a loss anywhere in the main document, not just in the
    // places queried below.
    EXPECT_EQ(printed.str(), original.str());
    const std::vector<nimdocx::Bookmark> bookmarks = read.GetBookmarks();
    ASSERT_EQ(bookmarks.size(), 2u);
    EXPECT_EQ(bookmarks[0].GetName(), "_bookmark_0_10_20");
    // Bookmark ids count from 0, so the second one has 1 and the next to be added gets 2.
    EXPECT_EQ(bookmarks[1].GetId(), 1);
    EXPECT_EQ(read.FirstParagraph().GetText(), "Ünïcode & text more");
    // The next bookmark continues after the ones read; the read settings came along.
    nimdocx::Run c = read.LastParagraph().FirstRun();
    EXPECT_EQ(read.AddBookmark("third", c, c).GetId(), 2);
    const fs::path again = folder.file("again.docx");
    ASSERT_TRUE(read.Save(again.string()));
    // The protection was set by SetReadOnly on the first document only, so finding it here shows
    // that Open took over the settings part.
    EXPECT_EQ(Count(Parse(Entry(again, "word/settings.xml")), "/w:settings/w:documentProtection"), 1u);
    EXPECT_TRUE(WellFormedPackage(again));
    const WordView view = ReadWithPythonDocx(again);
    EXPECT_TRUE(view.error.empty()) << view.error;
    EXPECT_EQ(view.sections, 2);
}

// Opening must fail for a file that is no zip, for a zip without word/document.xml and for a
// missing file; the same document must still be able to open a minimal package afterwards.
TEST(DocxPackage, OpenRefusesWhatIsNoWordPackage)
{
    FixtureFolder folder;
    folder.writeFile("document.xml", R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:r><w:t>zipped by hand</w:t></w:r></w:p></w:body></w:document>)");
    folder.writeFile("other.xml", "<a/>");
    fs::create_directories(folder.file("pkg/word"));
    fs::copy_file(folder.file("document.xml"), folder.file("pkg/word/document.xml"));
    // Zipping from inside pkg makes the entry name start with "word/", where the main document is
    // looked up.
    ASSERT_EQ(runTool({"sh", "-c", "cd '" + folder.file("pkg").string() + "' && zip -q -r ../plain.docx word"}).exitCode, 0);
    // The -j option drops the folders, leaving other.xml as the only entry.
    ASSERT_EQ(runTool({"zip", "-q", "-j", folder.file("nodoc.docx").string(), folder.file("other.xml").string()}).exitCode, 0);
    folder.writeFile("text.docx", "not a zip");

    nimdocx::Document doc;
    // Taken before any Open, to show that neither the failed attempts nor a package without
    // settings changes the constructed ones.
    const std::string settingsBefore = [&] {
        std::ostringstream s;
        doc.impl()->settingsXml.save(s);
        return s.str();
    }();
    EXPECT_FALSE(doc.Open(folder.file("text.docx").string()));
    EXPECT_FALSE(doc.Open(folder.file("nodoc.docx").string()));
    EXPECT_FALSE(doc.Open(folder.file("absent.docx").string()));
    ASSERT_TRUE(doc.Open(folder.file("plain.docx").string()));  // no settings part: the constructed ones stay
    EXPECT_EQ(doc.FirstParagraph().GetText(), "zipped by hand");
    std::ostringstream settingsAfter;
    doc.impl()->settingsXml.save(settingsAfter);
    EXPECT_EQ(settingsAfter.str(), settingsBefore);
}

// Tests the zip layer without the Word model: a nested name, an empty entry, a large one, and
// reading after damage.
TEST(DocxZip, EntriesRoundTripAndDamageIsNoticed)
{
    FixtureFolder folder;
    const std::string big(300000, 'x');
    {
        nimbra::nimzip::Writer writer;
        ASSERT_TRUE(writer.open(folder.file("a.zip").string(), 6));
        EXPECT_TRUE(writer.add("dir/one.txt", "first"));
        EXPECT_TRUE(writer.add("empty", ""));
        EXPECT_TRUE(writer.add("big.bin", big));
        EXPECT_TRUE(writer.close());
        // A closed writer refuses further entries instead of damaging the finished archive.
        EXPECT_FALSE(writer.add("late", "x"));
    }
    EXPECT_EQ(runTool({"unzip", "-t", folder.file("a.zip").string()}).exitCode, 0);
    nimbra::nimzip::Reader reader;
    ASSERT_TRUE(reader.open(folder.file("a.zip").string()));
    EXPECT_EQ(reader.read("dir/one.txt"), "first");
    // An empty entry gives an empty string, which differs from the nullopt for a missing name.
    // Names are matched with their case, so the upper-case form is missing.
    EXPECT_EQ(reader.read("empty"), "");
    EXPECT_EQ(reader.read("big.bin"), big);
    EXPECT_EQ(reader.read("DIR/ONE.TXT"), std::nullopt);
    EXPECT_EQ(reader.read("missing"), std::nullopt);
    reader.close();

    // Flip a byte inside the stored data of "big.bin": the reader must not hand out wrong bytes.
    std::string bytes = folder.readFile("a.zip");
    const size_t at = bytes.find("big.bin");
    // Needed before the arithmetic below: npos + 47 would wrap round to 46 and flip some unrelated
    // byte.
    ASSERT_NE(at, std::string::npos);
    // The first match is in the entry's local header, whose name takes 7 bytes and is followed by
    // the data. DEFLATE shrinks by about 1032 to 1 at best, so 300000 bytes still need some 290,
    // and 40 bytes further on lies within them.
    bytes[at + 7 + 40] = static_cast<char>(bytes[at + 7 + 40] ^ 0x55);
    folder.writeFile("damaged.zip", bytes);
    nimbra::nimzip::Reader damaged;
    // Opening succeeds because the directory at the end of the archive is intact; the damage shows
    // only when the entry is read.
    ASSERT_TRUE(damaged.open(folder.file("damaged.zip").string()));
    EXPECT_EQ(damaged.read("big.bin"), std::nullopt);
}

}  // namespace

// Lets a full word processor lay the document out: text that reaches the PDF was not only
// well-formed but also understood. Only the presence of the words is checked, not their position.
TEST(DocxPackage, LibreOfficeLaysOutWhatIsWritten)
{
    FixtureFolder folder;
    nimdocx::Document doc;
    doc.AppendParagraph("Opening paragraph of the report");
    nimdocx::Paragraph second = doc.AppendParagraph("Second section follows");
    second.InsertSectionBreak(doc, nimdocx::Section::NextPage, true);
    nimdocx::Table table = doc.AppendTable(2, 2);
    table.SetTableColumnWidths({100, 100});
    table.GetCell(0, 0).FirstParagraph().AppendRun("cellA1");
    table.GetCell(1, 1).FirstParagraph().AppendRun("cellB2");
    doc.AppendParagraph().AppendImage(Picture(folder, "body.png"), Box(), &doc, "embedded", true, nullptr, nullptr);
    doc.AppendSymbolNumbering("\xE2\x97\x86", "Arial", "", "000000").AppendParagraph().AppendRun("listed item");
    const fs::path out = folder.file("laid.docx");
    ASSERT_TRUE(doc.Save(out.string()));

    // A private profile, so that the test neither needs nor touches the user's.
    const std::string profile = "-env:UserInstallation=file://" + folder.file("profile").string();
    ToolResult converted = runTool({"soffice", profile, "--headless", "--convert-to", "pdf", "--outdir",
                                    folder.path().string(), out.string()});
    const fs::path pdf = folder.file("laid.pdf");
    // The existence of the PDF is what counts as success here, and the converter's output is shown
    // when there is none.
    ASSERT_TRUE(fs::exists(pdf)) << converted.output;
    const std::string text = runTool({"pdftotext", "-layout", pdf.string(), "-"}).output;
    for (const char* words : {"Opening paragraph of the report", "Second section follows", "cellA1", "cellB2",
                              "listed item"})
        EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
}
