#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

typedef struct fz_context fz_context;
typedef struct pdf_document pdf_document;

namespace orlo::test {

// A PDF written byte by byte, so that each fixture holds exactly the dictionaries its case needs.
class MiniPdf {
public:
    // Reserves the catalog (1) and the page tree (2).
    MiniPdf();
    int add(const std::string& body);
    int addStream(const std::string& dictEntries, const std::string& data);
    static std::string streamBody(const std::string& dictEntries, const std::string& data);
    // A page of the given size drawing `content`, with `resources` (a dictionary's text).
    // `extra` are more entries of the page dictionary (for example "/Annots [9 0 R]").
    int addPage(const std::string& content, const std::string& resources, double width = 612, double height = 792,
                const std::string& extra = {});
    void set(int num, const std::string& body) { m_objects[num] = body; }
    // Lists a page dictionary written with set() as the next page of the tree.
    void addPageObject(int num) { m_pages.push_back(num); }
    int reserve() { m_objects.emplace_back(); return static_cast<int>(m_objects.size()) - 1; }
    std::string bytes(const std::string& extraTrailer = {}) const;
    std::filesystem::path write(const std::filesystem::path& path, const std::string& extraTrailer = {}) const;

private:
    std::vector<std::string> m_objects;  // index = object number; 0 unused
    std::vector<int> m_pages;
};

// `data` compressed with Flate on the engine context.
std::string deflated(const std::string& data);

// Deterministic samples: a smooth picture with a little noise (8 bits, `components` per pixel),
// and a 1-bit drawing of stripes and blocks (1 is white).
std::string photoSamples(int width, int height, int components);
std::string monoSamples(int width, int height);

struct Raster {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<uint8_t> data;
};
// Page `page` (1-based) rendered by poppler's pdftoppm at `dpi`; empty on failure.
Raster renderPage(const std::filesystem::path& pdf, int page, int dpi, const std::string& password = {});
// The same page rendered by MuPDF's mutool draw, annotations included.
Raster renderPageWithMutool(const std::filesystem::path& pdf, int page, int dpi);
// Mean absolute difference of two renders of the same size (255 when the sizes differ).
double meanDifference(const Raster& a, const Raster& b);

// One line of `pdfimages -list`.
struct ListedImage {
    int page = 0;
    std::string type, color, enc;
    int width = 0, height = 0, comp = 0, bpc = 0, object = 0;
};
std::vector<ListedImage> listImages(const std::filesystem::path& pdf);

// Opens a file as a MuPDF document on the engine context; null on failure.
pdf_document* openDocument(const std::filesystem::path& pdf);
void closeDocument(pdf_document* doc);
// Writes a document with MuPDF's own writer (no garbage collection, no compression).
bool saveWithMuPDF(pdf_document* doc, const std::filesystem::path& path);

}  // namespace orlo::test
