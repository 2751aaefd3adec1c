// The PowerPoint package: fixed parts, slide numbering, picture and hyperlink relationships,
// the slide size and the document properties, checked in the ZIP that Save writes with unzip,
// xmllint and LibreOffice Impress.

#include <regex>

#include "ppt/PptFixtures.h"

namespace ppt_fixtures {
namespace {

using nimppt::PptDocument;
using orlo::test::docx::WellFormedPackage;

// GoogleTest builds a new fixture object for each test, so the tests share no state through it.
class PptxPackageTest : public ::testing::Test {
protected:
    // Composes the path only. The tests call it before and after Save, and it names the same file
    // each time.
    std::filesystem::path output() const { return folder.file("deck.pptx"); }
    orlo::test::FixtureFolder folder;
};

TEST_F(PptxPackageTest, EmptyPackageIsWrittenWithItsFixedParts)
{
    PptDocument package(output().string());
    // An assertion that stops the test, as all later checks read the file that Save writes.
    ASSERT_TRUE(package.Save());
    ASSERT_TRUE(WellFormedPackage(output()));
    // The names are in byte order, with "[" before "_" before lower-case letters, and "presProps"
    // before "presentation" for its capital P. This is not the stored order, which EntryNames
    // returns below.
    const std::vector<std::string> expected = {"[Content_Types].xml", "_rels/.rels", "docProps/app.xml",
                                               "docProps/core.xml", "ppt/_rels/presentation.xml.rels",
                                               "ppt/presProps.xml", "ppt/presentation.xml",
                                               "ppt/slideLayouts/_rels/slideLayout1.xml.rels",
                                               "ppt/slideLayouts/slideLayout1.xml",
                                               "ppt/slideMasters/_rels/slideMaster1.xml.rels",
                                               "ppt/slideMasters/slideMaster1.xml", "ppt/tableStyles.xml",
                                               "ppt/theme/theme1.xml", "ppt/viewProps.xml"};
    EXPECT_EQ(orlo::test::zipEntries(output()), expected);
    // The package relationships come first, then the content types.
    const auto order = orlo::test::docx::EntryNames(output());
    // Stops the test before the two index accesses if the archive is nearly empty.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "_rels/.rels");
    EXPECT_EQ(order[1], "[Content_Types].xml");

    const auto presentation = part(output(), "ppt/presentation.xml");
    EXPECT_EQ(Count(presentation, "/p:presentation/p:sldIdLst/p:sldId"), 0u);
    // These five relationships exist without any slide, which is why the first slide gets rId6 in
    // the next test.
    EXPECT_EQ(Count(part(output(), "ppt/_rels/presentation.xml.rels"), "/Relationships/Relationship"), 5u);
    EXPECT_EQ(Count(part(output(), "[Content_Types].xml"), "/Types/Override[contains(@PartName,'/slides/')]"), 0u);
    EXPECT_EQ(Value(part(output(), "docProps/app.xml"), "/Properties/Slides"), "0");
    // The theme keeps its own declaration.
    EXPECT_EQ(orlo::test::zipEntry(output(), "ppt/theme/theme1.xml").rfind(
                  R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)", 0),
              0u);
    EXPECT_EQ(Count(part(output(), "ppt/theme/theme1.xml"), "//a:majorFont/a:font"), 43u);
}

TEST_F(PptxPackageTest, SlidesAreNumberedInAppendOrder)
{
    PptDocument package(output().string());
    // Each writer lives for one pass only, while the slide it was given stays with the package and
    // is saved below.
    for (int k = 0; k < 3; ++k)
        nimppt::SlideWriter writer(package.AppendSlide());
    package.SetPageSize(612, 792);
    ASSERT_TRUE(package.Save());
    ASSERT_TRUE(WellFormedPackage(output()));

    // The three shared parts are read once, before the loop; the parts that belong to one slide
    // are read inside it.
    const auto presentation = part(output(), "ppt/presentation.xml");
    const auto rels = part(output(), "ppt/_rels/presentation.xml.rels");
    const auto types = part(output(), "[Content_Types].xml");
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const std::string entry = "/p:presentation/p:sldIdLst/p:sldId[" + std::to_string(k) + "]";
        // PresentationML allows slide ids from 256 upwards, so slide 1 has 256 and slide 3 has
        // 258.
        EXPECT_EQ(Value(presentation, entry + "/@id"), std::to_string(255 + k));
        // The ids follow the five fixed relationships: slide 1 is rId6, slide 3 is rId8. The same
        // id has to appear in the slide list and in the relationships, or the list entry would
        // lead to no slide file.
        const std::string id = "rId" + std::to_string(k + 5);
        EXPECT_EQ(Value(presentation, entry + "/@r:id"), id);
        EXPECT_EQ(Value(rels, "/Relationships/Relationship[@Id='" + id + "']/@Target"),
                  "slides/slide" + std::to_string(k) + ".xml");
        // Part names in the content types start with a slash, unlike the entry names in the ZIP. A
        // count of exactly one also rules out duplicates.
        EXPECT_EQ(Count(types, "/Types/Override[@PartName='/ppt/slides/slide" + std::to_string(k) + ".xml']"), 1u);
        const std::string slide = "ppt/slides/slide" + std::to_string(k) + ".xml";
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // that the text begins with the declaration.
        EXPECT_EQ(orlo::test::zipEntry(output(), slide).rfind(
                      R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)", 0),
                  0u);
        // The layout holds rId1 in each slide's own relationships, so pictures and links start at
        // rId2.
        EXPECT_EQ(Value(part(output(), "ppt/slides/_rels/slide" + std::to_string(k) + ".xml.rels"),
                        "/Relationships/Relationship[@Id='rId1']/@Target"),
                  "../slideLayouts/slideLayout1.xml");
    }
    // The page size is given in points and written in EMU, 12700 to the point: 612 becomes
    // 7772400. It was set after the slides were appended and still takes effect.
    EXPECT_EQ(Value(presentation, "/p:presentation/p:sldSz/@cx"), std::to_string(612 * 12700));
    EXPECT_EQ(Value(presentation, "/p:presentation/p:sldSz/@cy"), std::to_string(792 * 12700));
    // The notes size stays at 540 by 720 points and does not follow the page size.
    EXPECT_EQ(Value(presentation, "/p:presentation/p:notesSz/@cx"), "6858000");
    EXPECT_EQ(Value(presentation, "/p:presentation/p:notesSz/@cy"), "9144000");
    EXPECT_EQ(Value(part(output(), "docProps/app.xml"), "/Properties/Slides"), "3");
}

TEST_F(PptxPackageTest, PicturesAndLinksShareTheSlideCounter)
{
    // The contents are not real images. Pictures are copied into the package byte for byte and
    // never decoded, which the last two checks rely on.
    folder.writeFile("a.png", "first picture bytes");
    folder.writeFile("b.jpg", "second picture bytes");
    PptDocument package(output().string());
    auto slide = package.AppendSlide();
    nimppt::SlideWriter writer(slide);
    EXPECT_EQ(slide->AppendImageToSlide(folder.file("a.png").string()), "rId2");
    // For a link the caller takes the number and has to advance the counter itself;
    // AppendImageToSlide does both on its own. Without the increment the next picture would also
    // be given rId3.
    const std::string link = "rId" + std::to_string(slide->next_rel_id++);
    // The ampersand has to be escaped in the relationships XML. Parsing the part undoes the
    // escape, so the check below expects the plain address.
    slide->UpdateSlideRelationsToHyperlink(link, "https://example.org/a?b=1&c=2");
    EXPECT_EQ(link, "rId3");
    EXPECT_EQ(slide->AppendImageToSlide(folder.file("b.jpg").string()), "rId4");
    ASSERT_TRUE(package.Save());
    ASSERT_TRUE(WellFormedPackage(output()));

    const auto rels = part(output(), "ppt/slides/_rels/slide1.xml.rels");
    EXPECT_EQ(Value(rels, "//Relationship[@Id='rId2']/@Target"), "../media/a.png");
    EXPECT_EQ(Value(rels, "//Relationship[@Id='rId2']/@Type"),
              "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image");
    EXPECT_EQ(Value(rels, "//Relationship[@Id='rId3']/@Target"), "https://example.org/a?b=1&c=2");
    // Without External a reader would take the target for a part inside the package.
    EXPECT_EQ(Value(rels, "//Relationship[@Id='rId3']/@TargetMode"), "External");
    EXPECT_EQ(Value(rels, "//Relationship[@Id='rId4']/@Target"), "../media/b.jpg");
    EXPECT_EQ(orlo::test::zipEntry(output(), "ppt/media/a.png"), "first picture bytes");
    EXPECT_EQ(orlo::test::zipEntry(output(), "ppt/media/b.jpg"), "second picture bytes");
}

TEST_F(PptxPackageTest, PictureGoneBeforeSaveLeavesItsRelationshipOnly)
{
    folder.writeFile("gone.png", "x");
    PptDocument package(output().string());
    auto slide = package.AppendSlide();
    slide->AppendImageToSlide(folder.file("gone.png").string());
    // Removing the file between the append and Save shows that the picture is read at Save. The
    // relationship was recorded at the append and stays, and Save still succeeds.
    std::filesystem::remove(folder.file("gone.png"));
    ASSERT_TRUE(package.Save());
    const auto entries = orlo::test::zipEntries(output());
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "ppt/media/gone.png"), 0);
    EXPECT_EQ(Count(part(output(), "ppt/slides/_rels/slide1.xml.rels"), "//Relationship[@Target='../media/gone.png']"),
              1u);
}

TEST_F(PptxPackageTest, CorePropertiesCarryOneLocalTimeStamp)
{
    PptDocument package(output().string());
    ASSERT_TRUE(package.Save());
    const auto core = part(output(), "docProps/core.xml");
    const std::string created = Value(core, "/cp:coreProperties/dcterms:created");
    // Both properties are equal to the millisecond, as they come from a single stamp.
    EXPECT_EQ(created, Value(core, "/cp:coreProperties/dcterms:modified"));
    // regex_match has to cover the whole string, so a trailing Z or a zone offset would fail. The
    // milliseconds always take three digits.
    EXPECT_TRUE(std::regex_match(created, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3})"))) << created;
    // Creator, title and company are the fixed text "1".
    EXPECT_EQ(Value(core, "/cp:coreProperties/dc:creator"), "1");
    EXPECT_EQ(Value(core, "/cp:coreProperties/dc:title"), "1");
    EXPECT_EQ(Value(part(output(), "docProps/app.xml"), "/Properties/Company"), "1");
}

TEST_F(PptxPackageTest, UnwritableOutputFailsAndLeavesNothing)
{
    // A folder that does not exist, and a folder that is a file.
    folder.writeFile("plain-file", "x");
    // Neither parent can take a new file: the first does not exist and the second is not a folder.
    for (const auto& path : {folder.file("missing") / "deck.pptx", folder.file("plain-file") / "deck.pptx"}) {
        SCOPED_TRACE(path.string());
        PptDocument package(path.string());
        package.AppendSlide();
        // The constructor and AppendSlide accept such a path; the failure shows only in the result
        // of Save.
        EXPECT_FALSE(package.Save());
        // exists returns false, and does not throw, even when the parent of the path is a plain
        // file.
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // A file already at the output stays as it was when writing fails, and no staging file is left.
    std::filesystem::create_directories(folder.file("locked"));
    folder.writeFile("locked/deck.pptx", "old");
    // This call replaces all the permissions of the folder. Its owner can still list it and read
    // the old file, but no entry can be created, renamed or removed in it.
    std::filesystem::permissions(folder.file("locked"), std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
    PptDocument package(folder.file("locked/deck.pptx").string());
    // When the folder is still writable, Save is not called at all, and the count below finds just
    // the old file.
    if (::access(folder.file("locked").c_str(), W_OK) != 0) {  // root may write anyway
        EXPECT_FALSE(package.Save());
        EXPECT_EQ(folder.readFile("locked/deck.pptx"), "old");
    }
    // Write permission is restored so that entries of the folder can be removed again.
    std::filesystem::permissions(folder.file("locked"), std::filesystem::perms::owner_all);
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.file("locked")))
        files += e.is_regular_file() ? 1 : 0;
    // The one file is the old deck; a staging file left behind would make it two.
    EXPECT_EQ(files, 1u);
}

TEST_F(PptxPackageTest, ImpressReadsTheWordsOfASlide)
{
    PptDocument package(output().string());
    package.SetPageSize(400, 300);
    auto slide = package.AppendSlide();
    nimppt::SlideWriter writer(slide);
    // The space at the start of the second span is what keeps the two words apart once the runs
    // are joined.
    TextObject text = paragraph({{span("Quokka"), span(" lagoon")}}, {20, 20, 200, 40});
    writer.add_text(&text);
    ASSERT_TRUE(package.Save());
    // The whole result is compared, so an extra word or a changed order fails too.
    EXPECT_EQ(impress_words(folder, output()), (std::vector<std::string>{"Quokka", "lagoon"}));
}

}  // namespace
}  // namespace ppt_fixtures
