// Times building and saving a Word document the size of a long conversion: per page 30
// paragraphs of formatted text, one 5 x 5 table and two 200 kB pictures, one section per page.
//   conversion_docx_bench [pages=200] [folder=a private temporary folder]
// Prints the time to build the model, the time to save it and the size of the file.

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "conversion/writers/docx/nimdocx/nimdocx.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Writes one noise picture into an existing folder and returns its path. The raw pixels take 256 x
// 256 x 3 = 196,608 bytes, and the PNG stays near that.
std::string Picture(const std::filesystem::path& folder, const std::string& name, int seed)
{
    cv::Mat pixels(256, 256, CV_8UC3);
    // Seeding before the fill gives the same pixels on every run, so file sizes can be compared
    // between runs; the two callers pass different seeds to get different pictures.
    cv::setRNGSeed(seed);
    cv::randu(pixels, cv::Scalar::all(0), cv::Scalar::all(255));  // noise: PNG cannot shrink it
    const std::string path = (folder / name).string();
    cv::imwrite(path, pixels);
    return path;
}

}  // namespace

int main(int argc, char** argv)
{
    // The arguments are positional, so naming a folder means giving the page count too. Text that
    // is not a number becomes 0, which leaves the document without pages.
    const int pages = argc > 1 ? std::atoi(argv[1]) : 200;
    std::filesystem::path folder;
    if (argc > 2) {
        folder = argv[2];
    } else {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/conversion_docx_bench.XXXXXX";
        if (!mkdtemp(pattern))
            return 1;
        folder = pattern;
    }
    const std::string first = Picture(folder, "first.png", 1);
    const std::string second = Picture(folder, "second.png", 2);
    std::printf("pictures: %ju and %ju bytes\n", static_cast<uintmax_t>(std::filesystem::file_size(first)),
                static_cast<uintmax_t>(std::filesystem::file_size(second)));

    // The clock starts after the pictures are made, which keeps their generation and PNG encoding
    // out of the build time.
    const auto start = std::chrono::steady_clock::now();
    nimdocx::Document doc;
    const std::string text = "The conversion keeps the words of every line in runs with their fonts, sizes and colours.";
    for (int page = 0; page < pages; ++page) {
        nimdocx::Paragraph last;
        for (int i = 0; i < 30; ++i) {
            // Each paragraph gets two runs with different fonts, so 200 pages come to 6,000
            // paragraphs and 12,000 runs.
            nimdocx::Paragraph p = doc.AppendParagraph();
            p.SetAlignment(nimdocx::Paragraph::Justified);
            p.SetLineSpacingLines(1.15);
            p.SetBeforeSpacing(60);
            p.SetLeftIndent(nimdocx::Pt2Twip(12.5));
            nimdocx::Run run = p.AppendRun(text, 10.5, "Times New Roman", "SimSun");
            run.SetFontColor("1f2937");
            nimdocx::Run bold = p.AppendRun(" Page " + std::to_string(page + 1) + ".", 10.5, "Arial", "");
            bold.SetFontStyle(nimdocx::FontStyle::Bold);
            last = p;
        }
        nimdocx::Table table = doc.AppendTable(5, 5);
        table.SetTableColumnWidths({90, 90, 90, 90, 90});
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                table.GetCell(r, c).FirstParagraph().AppendRun("cell " + std::to_string(r) + "," + std::to_string(c), 9);
        nimdocx::Paragraph pictures = doc.AppendParagraph();
        // The corners lie 200 points apart both ways. At 12,700 EMU to the point, 72 points become
        // 914,400.
        const nimdocx::Rect box{nimdocx::Pt2Emu(72), nimdocx::Pt2Emu(500), nimdocx::Pt2Emu(272), nimdocx::Pt2Emu(700)};
        // Every page places the same two files, so 200 pages make 400 placements from two sources.
        pictures.AppendImage(first, box, &doc, "embedded", true, nullptr, nullptr);
        pictures.AppendImage(second, box, &doc, "null", true, nullptr, nullptr);
        // In a Word document a section's settings sit with its last paragraph, so the break goes
        // on the pictures' paragraph, after all the page's other content.
        nimdocx::Section section = pictures.InsertSectionBreak(doc, nimdocx::Section::NextPage, true);
        // A4 in points.
        section.SetPageSize(595, 842);
        section.SetPageMargin(72, 72, 90, 90);
        section.AppendFooterPageNumberParagraph(doc);
    }
    const double built = Seconds(start);
    // A second clock keeps the saving apart from the building; the total printed below is the sum
    // of the two.
    const auto saving = std::chrono::steady_clock::now();
    const std::filesystem::path out = folder / "bench.docx";
    const bool saved = doc.Save(out.string());
    const double save = Seconds(saving);
    // The size is asked for only after a successful save, as file_size throws for a missing file;
    // a failed save prints 0.0 MB.
    std::printf("%d pages: built in %.3f s, saved in %.3f s (%s), together %.3f s; file %.1f MB\n", pages, built, save,
                saved ? "ok" : "FAILED", built + save,
                saved ? static_cast<double>(std::filesystem::file_size(out)) / 1e6 : 0.0);
    // Only the folder made here is deleted, and only once the size has been read. A folder given
    // by the caller keeps both pictures and bench.docx.
    if (argc <= 2)
        std::filesystem::remove_all(folder);
    return saved ? 0 : 1;
}
