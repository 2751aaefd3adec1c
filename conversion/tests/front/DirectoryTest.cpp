// The folders of a conversion: output names per format against files already there, the CSV and
// image folders, the private temporary folder, and the file-system helpers; ZIP archives are
// listed with unzip.

#include "FrontFixtures.h"

#include <sys/stat.h>

#include "conversion/input/pdf_manager.h"
#include "conversion/utils/nim_directory.h"

using nimbra::base::ConvertOptions;
using nimbra::base::ConvertType;
using nimbra::base::PDFManager;
using nimbra::utils::NimDirectory;

namespace orlo::test {
namespace {

// Checks where a conversion puts its results. A NimDirectory is built from the input's path, whose
// stem names the output, and set_output_directory then picks a free path from the format, the
// options and the path given, making folders where the format needs them. That call also prepares
// the private temporary folder, which lives as long as the object. Tests put files or folders in
// the way first and compare the returned path with the one expected under a fresh output folder.
// The remaining tests call the static file-system and ZIP helpers directly.
class DirectoryTest : public FrontTest {
protected:
    void SetUp() override
    {
        // The folder must exist beforehand, because an existing folder and a new name are treated
        // differently when given as the output path.
        out = folder.file("out").string();
        std::filesystem::create_directories(out);
    }

    // The output path for /in/report.pdf converted to `type` with output path `given`.
    std::string outputFor(ConvertType type, const std::string& given, const ConvertOptions& options = {})
    {
        // The object ends with this call and takes its temporary folder along, but folders it made
        // in the output stay. Tests that call this twice rely on that to see the next free name.
        NimDirectory directory(folder.file("in/report.pdf").string());
        return directory.set_output_directory(options, type, given);
    }

    // Writes under the test folder's "out", the same place the member `out` points to, so the file
    // stands in the way of an output name.
    void touch(const std::string& name) const { folder.writeFile("out/" + name, "x"); }
    std::string inOut(const std::string& name) const { return out + "/" + name; }

    std::string out;
};

TEST_F(DirectoryTest, OutputNamesFollowTheFormatAndNeverNameAnExistingFile)
{
    struct Case {
        ConvertType type;
        bool contain_image;
        std::vector<std::string> existing;
        std::string given;  // relative to the output folder; empty: the folder itself
        std::string expected;
    };
    // A taken name gets the first free number: with report.docx and report(1).docx there, the
    // result is report(2).docx. A given file name that is taken is not numbered; the name falls
    // back to the input's stem, so result.docx becomes report.docx. A given name without the
    // extension, such as "result", also ends as report.docx in the folder above it.
    const std::vector<Case> cases = {
        {nimbra::base::kConvertWord, true, {}, "", "report.docx"},
        {nimbra::base::kConvertWord, true, {"report.docx"}, "", "report(1).docx"},
        {nimbra::base::kConvertWord, true, {"report.docx", "report(1).docx"}, "", "report(2).docx"},
        {nimbra::base::kConvertWord, true, {}, "result.docx", "result.docx"},
        {nimbra::base::kConvertWord, true, {"result.docx"}, "result.docx", "report.docx"},
        {nimbra::base::kConvertWord, true, {}, "result", "report.docx"},
        {nimbra::base::kConvertPpt, true, {}, "", "report.pptx"},
        {nimbra::base::kConvertHtml, true, {}, "", "report.html"},
        // HTML counts a name taken by the folder of its pictures too: another output's folder of
        // that stem (a CSV conversion's) is never filled with them.
        {nimbra::base::kConvertHtml, true, {"report"}, "", "report(1).html"},
        {nimbra::base::kConvertHtml, true, {"report.html", "report(1)"}, "", "report(2).html"},
        {nimbra::base::kConvertRtf, true, {}, "", "report.rtf"},
        {nimbra::base::kConvertTxt, true, {"report.txt"}, "", "report(1).txt"},
        {nimbra::base::kConvertJson, true, {}, "", "report.zip"},
        {nimbra::base::kConvertJson, false, {}, "", "report.json"},
        {nimbra::base::kConvertSearchablePdf, true, {}, "", "report.pdf"},
        {nimbra::base::kConvertExcel, true, {}, "", "report.xlsx"},
        // Markdown counts a name taken by the ZIP archive its writer packs, not by a lone .md.
        {nimbra::base::kConvertMarkdown, true, {}, "", "report.md"},
        {nimbra::base::kConvertMarkdown, true, {"report.md"}, "", "report.md"},
        {nimbra::base::kConvertMarkdown, true, {"report.zip"}, "", "report(1).md"},
        {nimbra::base::kConvertMarkdown, true, {}, "notes.md", "notes.md"},
    };
    for (const Case& c : cases) {
        // Files from the previous case would take names and shift the numbers, so the folder
        // starts empty for each.
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        for (const std::string& name : c.existing)
            touch(name);
        ConvertOptions options;
        // Among these cases the option matters for JSON: with images the result is an archive,
        // report.zip, and without them a plain report.json.
        options.contain_image = c.contain_image;
        const std::string given = c.given.empty() ? out : inOut(c.given);
        EXPECT_EQ(outputFor(c.type, given, options), inOut(c.expected))
            << "type " << c.type << " given " << c.given << " with " << c.existing.size() << " files";
    }
}

TEST_F(DirectoryTest, ShortPathsAndUnknownFormatsAreTakenAsGiven)
{
    // No longer than the extension and naming no file: used unchanged (relative to the work folder).
    EXPECT_EQ(outputFor(nimbra::base::kConvertWord, "a.b"), "a.b");
    // A format without an extension leaves nothing to build a name from, so the path comes back as
    // it was, though nothing exists there.
    EXPECT_EQ(outputFor(nimbra::base::kConvertNone, inOut("whatever")), inOut("whatever"));
}

// A relative output path is a name in the working folder: when that file exists, the free name
// is found there too, for Excel as for Word, instead of an empty path nothing could be written to.
TEST_F(DirectoryTest, ARelativeNameOfAnExistingFileGetsAFreeNameInTheWorkingFolder)
{
    // These take both the names given below and the Excel name derived from the input, while
    // report.docx stays free.
    for (const char* name : {"result.docx", "result.xlsx", "report.xlsx"})
        touch(name);
    // The working folder belongs to the whole process, so it is saved and put back. The checks in
    // between use EXPECT, which does not leave the test early and skip the restore.
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(out);
    // Word finds result.docx taken and report.docx free. Excel finds result.xlsx and then
    // report.xlsx taken, so it gets number 1. The free new.xlsx comes back exactly as given,
    // without "./".
    struct Case {
        ConvertType type;
        const char* given;
        const char* expected;
    } cases[] = {
        {nimbra::base::kConvertWord, "result.docx", "./report.docx"},
        {nimbra::base::kConvertExcel, "result.xlsx", "./report(1).xlsx"},
        {nimbra::base::kConvertExcel, "new.xlsx", "new.xlsx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outputFor(c.type, c.given), c.expected) << c.given;
    std::filesystem::current_path(before);
}

TEST_F(DirectoryTest, CsvSheetsGoIntoAFolderOfTheirOwn)
{
    ConvertOptions options;
    options.excel_csv_format = true;
    // With this choice the sheets become separate files, so the result needs a folder. The
    // returned path still ends in .xlsx; the folder part is what counts for where the sheets go.
    options.excel_worksheet_option = 1;
    EXPECT_EQ(outputFor(nimbra::base::kConvertExcel, out, options), inOut("report/report.xlsx"));
    EXPECT_TRUE(NimDirectory::is_directory(inOut("report")));
    // The first call left its folder "report" behind, so the same request now has to take
    // report(1). The file name inside is not numbered, since the folder is new.
    EXPECT_EQ(outputFor(nimbra::base::kConvertExcel, out, options), inOut("report(1)/report.xlsx"));
    // A new entry inside an existing folder is the sheets' folder itself.
    EXPECT_EQ(outputFor(nimbra::base::kConvertExcel, inOut("sheets"), options), inOut("sheets/report.xlsx"));
    // A path named for one CSV file gives its folder the name without ".csv".
    EXPECT_EQ(outputFor(nimbra::base::kConvertExcel, inOut("tables.csv"), options), inOut("tables/report.xlsx"));
    // The ending must be dropped before the folder is made; otherwise a folder called tables.csv
    // would stand where a file is expected.
    EXPECT_FALSE(NimDirectory::is_directory(inOut("tables.csv")));
    EXPECT_EQ(outputFor(nimbra::base::kConvertExcel, inOut("tables.csv"), options), inOut("tables(1)/report.xlsx"));

    // Without a folder of its own the path lies directly in the output folder. The existing folder
    // "report" does not matter, as report.xlsx is a different name.
    options.auto_create_folder = false;
    EXPECT_EQ(outputFor(nimbra::base::kConvertExcel, out, options), inOut("report.xlsx"));

    // One file needs no folder, so the result takes the .csv ending itself.
    options.excel_worksheet_option = 2;  // one CSV file
    EXPECT_EQ(outputFor(nimbra::base::kConvertExcel, out, options), inOut("report.csv"));
}

TEST_F(DirectoryTest, ImageOutputIsAFileForOnePageAndAFolderForSeveral)
{
    // The choice between file and folder depends on how many pages will be converted, so a
    // document with three pages has to be loaded first.
    ASSERT_EQ(PDFManager::load_document(folder.makePdf("three.pdf", 3).string(), ""), nimbra::base::kSuccess);
    ConvertOptions one;
    // One selected page of three makes the output a single file; the default options used further
    // down select several and make a folder.
    one.page_ranges = "2";
    EXPECT_EQ(outputFor(nimbra::base::kConvertImage, out, one), inOut("report.jpg"));
    one.image_type = nimbra::base::kImagePng;
    EXPECT_EQ(outputFor(nimbra::base::kConvertImage, inOut("page.png"), one), inOut("page.png"));
    // The same request is repeated with the name now taken: it falls back to the input's stem with
    // the ending of the chosen image type, report.png.
    touch("page.png");
    EXPECT_EQ(outputFor(nimbra::base::kConvertImage, inOut("page.png"), one), inOut("report.png"));

    // Kept as an object instead of going through outputFor, because the getters are asked after
    // the call.
    NimDirectory directory(folder.file("in/report.pdf").string());
    EXPECT_EQ(directory.set_output_directory({}, nimbra::base::kConvertImage, inOut("pics/deep")), inOut("pics/deep"));
    EXPECT_TRUE(NimDirectory::is_directory(inOut("pics/deep")));
    // When the output is a folder, the parent directory is that folder itself, not the one above
    // it, so it is where the pictures go.
    EXPECT_EQ(directory.get_parent_directory(), inOut("pics/deep"));
    // What was made here, outermost first: a failed conversion removes only that.
    EXPECT_EQ(directory.get_created_output_directory(), inOut("pics"));
    // The folders exist by now, so this object made none and reports an empty path. A failed
    // second conversion therefore has nothing to remove and leaves the first one's pictures in
    // place.
    NimDirectory again(folder.file("in/report.pdf").string());
    again.set_output_directory({}, nimbra::base::kConvertImage, inOut("pics/deep"));
    EXPECT_EQ(again.get_created_output_directory(), "");
}

TEST_F(DirectoryTest, TheTemporaryFolderIsPrivateUniqueAndGoesWithTheObject)
{
    const auto tmp = folder.file("tmp");
    ScopedEnv env("TMPDIR", tmp.string());
    std::string first_temp;
    {
        // Two objects for the same input are alive at once, as in parallel conversions; their
        // temporary folders must differ or they would overwrite each other's page pictures.
        NimDirectory first(folder.file("in/report.pdf").string());
        NimDirectory second(folder.file("in/report.pdf").string());
        first.set_output_directory({}, nimbra::base::kConvertWord, out);
        second.set_output_directory({}, nimbra::base::kConvertWord, out);
        first_temp = first.get_temp_directory();
        EXPECT_EQ(std::filesystem::path(first_temp).parent_path(), tmp);
        // A reverse search from position 0 can match only at the start, so this tests for the
        // prefix.
        EXPECT_EQ(std::filesystem::path(first_temp).filename().string().rfind("nim_", 0), 0u);
        EXPECT_NE(first_temp, second.get_temp_directory());
        EXPECT_EQ(first.get_image_directory(), first_temp + "/image");
        for (const std::string& path : {first_temp, first.get_image_directory()}) {
            struct stat st {};
            ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
            // The mask keeps the permission bits and drops the file type. 0700 gives access to the
            // owner alone, for the folder and for the image folder inside it.
            EXPECT_EQ(st.st_mode & 0777, 0700u) << path;
        }
        // Leaves a picture inside so that the destructor has to remove a filled tree. The path is
        // rebuilt from the folder's last part because writeFile takes names relative to the test
        // folder.
        folder.writeFile("tmp/" + std::filesystem::path(first_temp).filename().string() + "/image/1.png", "x");
    }
    EXPECT_FALSE(std::filesystem::exists(first_temp));

    // Without TMPDIR the temporary folder lies in the output folder.
    ScopedEnv none("TMPDIR", "");
    NimDirectory directory(folder.file("in/report.pdf").string());
    directory.set_output_directory({}, nimbra::base::kConvertWord, out);
    EXPECT_EQ(std::filesystem::path(directory.get_temp_directory()).parent_path(), out);
    directory.set_input_file(folder.file("in/other.pdf").string());  // a new input removes it
    EXPECT_FALSE(std::filesystem::exists(directory.get_temp_directory()));
}

TEST_F(DirectoryTest, UniqueNamesAndFolders)
{
    // The name goes in as a stem and comes back as the one chosen. It stays image_1 while free and
    // becomes image_1(2) once the plain name and number 1 are taken.
    std::string name = "image_1";
    EXPECT_EQ(NimDirectory::get_unique_filename(out, name, ".png"), inOut("image_1.png"));
    touch("image_1.png");
    touch("image_1(1).png");
    EXPECT_EQ(NimDirectory::get_unique_filename(out, name, ".png"), inOut("image_1(2).png"));
    EXPECT_EQ(name, "image_1(2)");
    std::string untouched = "x";
    // When the folder does not exist there is nothing to search: its own path is returned and the
    // name is left as it was.
    EXPECT_EQ(NimDirectory::get_unique_filename(inOut("missing"), untouched, ".png"), inOut("missing"));
    EXPECT_EQ(untouched, "x");

    NimDirectory directory(folder.file("in/report.pdf").string());
    touch("report");  // a file does not take a folder's name
    EXPECT_EQ(directory.get_unique_directoryname(inOut("new")), inOut("new"));
    std::filesystem::create_directories(inOut("sub/report"));
    // An existing path is replaced by a folder beside it, named after the input. For "sub" that is
    // "report" in the output folder, where only a file has the name. For "sub/report" the sibling
    // would be itself, so it gets number 1.
    EXPECT_EQ(directory.get_unique_directoryname(inOut("sub")), inOut("report"));
    EXPECT_EQ(directory.get_unique_directoryname(inOut("sub/report")), inOut("sub/report(1)"));
}

TEST_F(DirectoryTest, FileSystemHelpers)
{
    // The test looks only at the ending, ignoring case, and needs no file on disk: "pdf" fails for
    // want of the dot, and "dir.pdf/x" because the ending belongs to a folder.
    for (const auto& [path, pdf] : std::vector<std::pair<std::string, bool>>{
             {"A.PDF", true}, {"b.pdf", true}, {"a.pdfx", false}, {"pdf", false}, {"dir.pdf/x", false}})
        EXPECT_EQ(NimDirectory::is_pdf_file(path), pdf) << path;

    touch("a.pdf");
    std::filesystem::create_directories(inOut("sub"));
    folder.writeFile("out/sub/B.Pdf", "x");
    touch("c.txt");
    std::vector<std::string> found = NimDirectory::get_pdf_files(out);
    // Directory iteration promises no order, so the list is sorted before comparing. The search
    // goes into subfolders, as sub/B.Pdf shows.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{inOut("a.pdf"), inOut("sub/B.Pdf")}));
    // A single path ending in .pdf is returned without looking whether it exists, so the caller
    // meets a missing file only on loading.
    EXPECT_EQ(NimDirectory::get_pdf_files("/no/such.pdf"), std::vector<std::string>{"/no/such.pdf"});
    EXPECT_TRUE(NimDirectory::get_pdf_files(inOut("c.txt")).empty());

    bool created = false;
    EXPECT_EQ(NimDirectory::create_html_source_dir(inOut("page.html"), created), inOut("page"));
    EXPECT_TRUE(created);
    EXPECT_TRUE(NimDirectory::is_directory(inOut("page")));
    // Found, not made: the writer leaves it alone.
    NimDirectory::create_html_source_dir(inOut("page.html"), created);
    EXPECT_FALSE(created);
    folder.writeFile("out/page/kept.png", "x");
    // Removal refuses a folder with something in it, so a kept picture protects it. Once the file
    // is gone the same call succeeds.
    EXPECT_FALSE(NimDirectory::remove_empty_directory(inOut("page")));
    EXPECT_TRUE(NimDirectory::is_file(inOut("page/kept.png")));
    EXPECT_TRUE(NimDirectory::remove_file(inOut("page/kept.png")));
    EXPECT_TRUE(NimDirectory::remove_empty_directory(inOut("page")));
    EXPECT_FALSE(NimDirectory::is_exists(inOut("page")));
    EXPECT_FALSE(NimDirectory::creat_directory(""));
    // Unlike remove_empty_directory, this takes the contents too: sub still holds B.Pdf. The
    // repeat returns false because nothing is left to remove.
    EXPECT_TRUE(NimDirectory::remove_directory(inOut("sub")));
    EXPECT_FALSE(NimDirectory::remove_directory(inOut("sub")));
    EXPECT_TRUE(NimDirectory::is_file(inOut("c.txt")));
    EXPECT_FALSE(NimDirectory::is_file(out));
    EXPECT_TRUE(NimDirectory::remove_file(inOut("c.txt")));
}

TEST_F(DirectoryTest, ZipArchivesListAsUnzipReadsThem)
{
    std::filesystem::create_directories(folder.file("src/img"));
    folder.writeFile("src/doc.md", "# Title\n");
    folder.writeFile("src/img/a.png", std::string(5000, 'p'));
    // Folders get no entry of their own in the archive, so an empty one leaves no trace in the
    // listing.
    std::filesystem::create_directories(folder.file("src/empty"));
    const std::string archive = inOut("packed.zip");
    ASSERT_TRUE(NimDirectory::zip_path(folder.file("src").string(), archive));
    ToolResult listed = runTool({"unzip", "-l", archive});
    ASSERT_EQ(listed.exitCode, 0) << listed.output;
    EXPECT_NE(listed.output.find("doc.md"), std::string::npos);
    EXPECT_NE(listed.output.find("img/a.png"), std::string::npos);
    EXPECT_EQ(listed.output.find("empty"), std::string::npos);
    // The name must match the entry exactly, so this also shows that entries are stored relative
    // to the zipped folder. Comparing the whole 5000 bytes checks the packed data, not just the
    // listing.
    ToolResult content = runTool({"unzip", "-p", archive, "img/a.png"});
    EXPECT_EQ(content.output, std::string(5000, 'p'));

    ASSERT_TRUE(NimDirectory::zip_path(folder.file("src/doc.md").string(), inOut("one.zip")));
    EXPECT_NE(runTool({"unzip", "-l", inOut("one.zip")}).output.find("doc.md"), std::string::npos);
    // An empty folder still counts as success, although no file goes into the archive.
    ASSERT_TRUE(NimDirectory::zip_path(folder.file("src/empty").string(), inOut("none.zip")));
    EXPECT_EQ(runTool({"unzip", "-l", inOut("none.zip")}).output.find("doc.md"), std::string::npos);
    // The archive's folder is not created on demand; a target that cannot be opened gives false.
    EXPECT_FALSE(NimDirectory::zip_path(folder.file("src").string(), "/no/such/folder/x.zip"));
}

}  // namespace
}  // namespace orlo::test
