/*
 * Writes a synthetic manual as a PDF: contents pages, then body pages, then two-column index
 * pages, with text in embedded DejaVu fonts and a large number of link annotations. writeManual
 * reserves the page objects first, then builds each page's text and links together and fills in
 * the reserved object. Text comes from a fixed pseudo-random sequence, so a given shape yields the
 * same words on every run. manualLinkCount works out the number of links from the same constants,
 * without writing anything.
 */
#include "ManualFixture.h"

#include "OptimizeFixtures.h"
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orlo::test {

namespace {

// The line counts drive both the page loops and manualLinkCount, and they are bounded by the page
// height. The last contents line sits at 728 - 12 * 49 = 140.
constexpr int kContentsLines = 50;
constexpr int kIndexLines = 50;  // per column
// With 13-point leading from 740 the last body line lands at 740 - 13 * 48 = 116, clear of the
// page number at 30.
constexpr int kBodyLines = 48;

// Returns false for a file that cannot be opened and also for an empty one, so a true result means
// there are bytes to embed.
bool readFile(const char* path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.good() || in.eof() ? !bytes.empty() : false;
}

// Words drawn from a small vocabulary by a fixed sequence, so that text compresses as prose does.
struct Prose {
    // Carries over from one call to the next, so successive lines differ while a fresh Prose
    // repeats the same sequence.
    uint32_t seed = 12345;
    std::string words(int count)
    {
        static const char* vocabulary[] = {
            "the", "page", "option", "returns", "value", "when", "called", "with", "a", "file", "of",
            "settings", "command", "line", "each", "document", "window", "is", "shown", "in", "menu",
            "select", "and", "to", "for", "printer", "network", "configure", "example", "error",
            "described", "section", "chapter", "default", "user", "system", "keyboard", "table"};
        std::string out;
        for (int i = 0; i < count; ++i) {
            // Unsigned arithmetic wraps at 32 bits by definition, which keeps the sequence equal
            // on every platform. The low bits of such a generator repeat quickly, so the word is
            // picked from the upper 16. The first step from 12345 gives 3554416254, whose upper
            // half is 54236, and 54236 % 38 = 10 selects "of".
            seed = seed * 1103515245u + 12345u;
            if (i)
                out += ' ';
            out += vocabulary[(seed >> 16) % (sizeof vocabulary / sizeof *vocabulary)];
        }
        return out;
    }
};

// Adds font file, descriptor and font in that order, as each names the one before by number, and
// returns a reference such as "7 0 R". Length1 has to be the size before deflating. Widths needs
// one entry per code from 32 to 126, which makes 95.
std::string fontObjects(MiniPdf& pdf, const std::string& program, const char* name)
{
    const int file = pdf.addStream("/Filter /FlateDecode /Length1 " + std::to_string(program.size()),
                                   deflated(program));
    const int descriptor = pdf.add(std::string("<< /Type /FontDescriptor /FontName /") + name +
                                   " /Flags 32 /FontBBox [-1021 -463 1793 1232] /ItalicAngle 0 /Ascent 928 "
                                   "/Descent -236 /CapHeight 700 /StemV 80 /FontFile2 " +
                                   std::to_string(file) + " 0 R >>");
    std::string widths;
    for (int c = 32; c <= 126; ++c)
        widths += "600 ";
    return std::to_string(pdf.add(std::string("<< /Type /Font /Subtype /TrueType /BaseFont /") + name +
                                  " /FirstChar 32 /LastChar 126 /Widths [" + widths +
                                  "] /Encoding /WinAnsiEncoding /FontDescriptor " + std::to_string(descriptor) +
                                  " 0 R >>")) +
           " 0 R";
}

// Both arguments are pasted in as PDF source. The target brings its own key, either Dest or A, so
// one helper serves all three kinds of link.
std::string linkDict(const std::string& rect, const std::string& target)
{
    return "<< /Type /Annot /Subtype /Link /Rect [" + rect + "] /Border [0 0 0] " + target + " >>";
}

}  // namespace

// Has to change together with the loops in writeManual. Two contents pages, ten body pages with
// three links each and one index page give 100 + 30 + 100 = 230.
int manualLinkCount(const ManualShape& s)
{
    return s.contentsPages * kContentsLines + s.indexPages * 2 * kIndexLines + s.bodyPages * s.linksPerBodyPage;
}

bool writeManual(const std::filesystem::path& path, const ManualShape& shape)
{
    std::string sans, serif;
    // Both fonts are read before anything is built, so a missing one returns false with no file
    // written.
    if (!readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", sans) ||
        !readFile("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", serif))
        return false;
    MiniPdf pdf;
    const std::string resources =
        std::to_string(pdf.add("<< /Font << /F1 " + fontObjects(pdf, sans, "DejaVuSans") + " /F2 " +
                               fontObjects(pdf, serif, "DejaVuSerif") + " >> >>")) +
        " 0 R";
    const int total = shape.contentsPages + shape.bodyPages + shape.indexPages;
    // Page dictionaries are numbered first, so that links can name the pages they lead to.
    std::vector<int> pages;
    for (int p = 0; p < total; ++p)
        pages.push_back(pdf.reserve());
    // The modulo matters when there are no body pages: firstBody may then equal total, and the
    // link wraps round to page 0.
    auto pageRef = [&](int index) { return std::to_string(pages[index % total]) + " 0 R"; };
    const int firstBody = shape.contentsPages;
    Prose prose;
    for (int p = 0; p < total; ++p) {
        std::string content = "BT\n";
        std::vector<int> links;
        if (p < shape.contentsPages) {
            // The quote operator moves down one line before it shows text, so the first baseline
            // is 740 - 12 = 728, where the link rectangles start too.
            content += "/F1 10 Tf 12 TL 56 740 Td\n";
            for (int line = 0; line < kContentsLines; ++line) {
                const int entry = p * kContentsLines + line;
                // Entries cycle through the body pages, and max avoids a division by zero when
                // there are none. With 2 contents and 20 body pages, entry 57 is labelled 6.8 and
                // leads to index 2 + 17 = 19, printed as page 20.
                const int target = firstBody + entry % std::max(1, shape.bodyPages);
                content += "(" + std::to_string(entry / 10 + 1) + "." + std::to_string(entry % 10 + 1) + " " +
                           prose.words(4) + " .......... " + std::to_string(target + 1) + ") '\n";
                const int y = 728 - 12 * line;
                links.push_back(pdf.add(linkDict("56 " + std::to_string(y - 2) + " 556 " + std::to_string(y + 9),
                                                 "/Dest [" + pageRef(target) + " /XYZ 56 760 0]")));
            }
        } else if (p < firstBody + shape.bodyPages) {
            content += "/F2 10 Tf 13 TL 56 740 Td\n";
            for (int line = 0; line < kBodyLines; ++line)
                content += "(" + prose.words(11) + ") '\n";
            // A new text object resets the position, so 290 30 is measured from the page origin
            // and not from the last line.
            content += "ET BT /F1 9 Tf 290 30 Td (" + std::to_string(p + 1) + ") Tj\n";
            for (int l = 0; l < shape.linksPerBodyPage; ++l) {
                const int y = 700 - 100 * l;
                links.push_back(pdf.add(linkDict("56 " + std::to_string(y) + " 300 " + std::to_string(y + 10),
                                                 "/A << /S /URI /URI (https://example.org/manual/" +
                                                     std::to_string(p) + "/" + std::to_string(l) + ") >>")));
            }
        } else {
            content += "/F1 8 Tf 10 TL\n";
            for (int column = 0; column < 2; ++column) {
                // Links are 230 wide, so the columns cover 56 to 286 and 316 to 546 without
                // overlapping.
                const int x = column ? 316 : 56;
                content += "ET BT /F1 8 Tf 10 TL " + std::to_string(x) + " 750 Td\n";
                for (int line = 0; line < kIndexLines; ++line) {
                    const int target = firstBody + (p * 97 + column * 31 + line * 7) % std::max(1, shape.bodyPages);
                    content += "(" + prose.words(2) + ", " + std::to_string(target + 1) + ") '\n";
                    const int y = 738 - 10 * line;
                    links.push_back(pdf.add(linkDict(std::to_string(x) + " " + std::to_string(y - 2) + " " +
                                                         std::to_string(x + 230) + " " + std::to_string(y + 7),
                                                     "/A << /S /GoTo /D [" + pageRef(target) + " /Fit] >>")));
                }
            }
        }
        // Each branch leaves exactly one text object open, which this closes.
        content += "ET\n";
        const int contents = pdf.addStream("/Filter /FlateDecode", deflated(content));
        std::string annots;
        for (int l : links)
            annots += std::to_string(l) + " 0 R ";
        pdf.set(pages[p], "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources " + resources +
                              " /Contents " + std::to_string(contents) + " 0 R /Annots [" + annots + "] >>");
        // Called in loop order, after the reserved object has received its dictionary.
        pdf.addPageObject(pages[p]);
    }
    pdf.write(path);
    return true;
}

}  // namespace orlo::test
