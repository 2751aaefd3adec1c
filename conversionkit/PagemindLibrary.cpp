#include "conversionkit/PagemindLibrary.h"

#include "conversion/tpdf_pagemind.h"

namespace conversionkit {

namespace {

using Library = nimbra::pagemind::TPDFPagemind;

class ConversionLibrary final : public PagemindLibrary {
public:
    int layoutAnalysis(const PagemindImage& image, pm_detection** results, int* count) override
    {
        return image.path ? Library::LayoutAnalysis(image.path, results, count)
                          : Library::LayoutAnalysis(image.bytes, image.length, results, count);
    }
    int stampDetection(const PagemindImage& image, pm_detection** results, int* count) override
    {
        return image.path ? Library::StampDetection(image.path, results, count)
                          : Library::StampDetection(image.bytes, image.length, results, count);
    }
    int ocr(const PagemindImage& image, pm_ocr_det** quads, pm_ocr_rec** texts, int* count) override
    {
        return image.path ? Library::Ocr(image.path, quads, texts, count)
                          : Library::Ocr(image.bytes, image.length, quads, texts, count);
    }
    int tableRec(const PagemindImage& image, pm_table** tables, int* count) override
    {
        return image.path ? Library::TableRec(image.path, tables, count)
                          : Library::TableRec(image.bytes, image.length, tables, count);
    }
    bool hasMagicColor(const char* packagePath) override { return Library::HasMagicColor(packagePath); }
    int magicColor(const PagemindImage& image, pm_image* result) override
    {
        return image.path ? Library::MagicColor(image.path, result)
                          : Library::MagicColor(image.bytes, image.length, result);
    }
    int dewarp(const PagemindImage& image, pm_dewarp* dewarp) override
    {
        return image.path ? Library::Dewarp(image.path, dewarp, nullptr)
                          : Library::Dewarp(image.bytes, image.length, dewarp, nullptr);
    }

    void layoutAnalysisRelease(pm_detection* results) override { Library::LayoutAnalysisRelease(results); }
    void stampDetectionRelease(pm_detection* results) override { Library::StampDetectionRelease(results); }
    void ocrRelease(pm_ocr_det* quads, pm_ocr_rec* texts) override { Library::OcrRelease(quads, texts); }
    void tableRecRelease(pm_table** tables, int count) override { Library::TableRecRelease(tables, count); }
    void magicColorRelease(pm_image* image) override { Library::MagicColorRelease(image); }
    void dewarpRelease(pm_dewarp* dewarp) override { Library::DewarpRelease(dewarp); }
};

PagemindLibrary*& replacement()
{
    static PagemindLibrary* library = nullptr;
    return library;
}

}  // namespace

PagemindLibrary& pagemindLibrary()
{
    static ConversionLibrary library;
    return replacement() ? *replacement() : library;
}

void setPagemindLibrary(PagemindLibrary* library)
{
    replacement() = library;
}

}  // namespace conversionkit
