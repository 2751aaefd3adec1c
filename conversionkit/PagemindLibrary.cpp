/*
 * Forwards the document-AI calls to the conversion library's entry table through two templates,
 * one for analyses and one for freeing results. Callers reach it through pagemindLibrary(), which
 * returns the shared forwarding object unless setPagemindLibrary has put another in its place. An
 * analysis may load the library, whereas a release uses only one already loaded.
 */
#include "conversionkit/PagemindLibrary.h"

#include "conversionkit/ConversionLibrary.h"

#include "conversion/base/error_code.h"

namespace conversionkit {

namespace {

// What an analysis answers when the conversion library cannot be loaded.
constexpr int kNoLibrary = nimbra::base::kUnknownError;

// The library's analysis of an image given by path or by its encoded bytes; kNoLibrary when the
// library cannot be loaded.
template <class FromPath, class FromBytes, class... Out>
int analyse(FromPath fromPath, FromBytes fromBytes, const PagemindImage& image, Out... out)
{
    const nimbra::EntryTable* library = conversionLibrary();
    if (!library)
        return kNoLibrary;
    // A path wins when both are given, and the bytes are then ignored. The member pointers pick
    // the entry, and the output pointers follow the image arguments in the same order for either
    // form.
    return image.path ? (library->*fromPath)(image.path, out...) : (library->*fromBytes)(image.bytes, image.length, out...);
}

// Frees a result: a result exists only from a loaded library.
template <class Release, class... Args>
void release(Release entry, Args... args)
{
    if (const nimbra::EntryTable* library = loadedConversionLibrary())
        (library->*entry)(args...);
}

using Table = nimbra::EntryTable;

// Holds no data of its own, so one instance serves every caller; each method only names its pair
// of entries or its release entry.
class ConversionLibrary final : public PagemindLibrary {
public:
    int layoutAnalysis(const PagemindImage& image, pm_detection** results, int* count) override
    {
        return analyse(&Table::layoutAnalysis, &Table::layoutAnalysisBytes, image, results, count);
    }
    int stampDetection(const PagemindImage& image, pm_detection** results, int* count) override
    {
        return analyse(&Table::stampDetection, &Table::stampDetectionBytes, image, results, count);
    }
    int ocr(const PagemindImage& image, pm_ocr_det** quads, pm_ocr_rec** texts, int* count) override
    {
        return analyse(&Table::ocr, &Table::ocrBytes, image, quads, texts, count);
    }
    int tableRec(const PagemindImage& image, pm_table** tables, int* count) override
    {
        return analyse(&Table::tableRec, &Table::tableRecBytes, image, tables, count);
    }
    bool hasMagicColor(const char* packagePath) override
    {
        const nimbra::EntryTable* library = conversionLibrary();
        // False also when the library cannot be loaded, so it does not tell a missing library from
        // a package without the feature.
        return library && library->hasMagicColor(packagePath);
    }
    int magicColor(const PagemindImage& image, pm_image* result) override
    {
        return analyse(&Table::magicColor, &Table::magicColorBytes, image, result);
    }
    int dewarp(const PagemindImage& image, pm_dewarp* dewarp) override
    {
        // The typed null travels in the same argument pack as the output pointer and fills the
        // entry's save path.
        return analyse(&Table::dewarp, &Table::dewarpBytes, image, dewarp, static_cast<const char*>(nullptr));
    }

    void layoutAnalysisRelease(pm_detection* results) override { release(&Table::layoutAnalysisRelease, results); }
    void stampDetectionRelease(pm_detection* results) override { release(&Table::stampDetectionRelease, results); }
    void ocrRelease(pm_ocr_det* quads, pm_ocr_rec* texts) override { release(&Table::ocrRelease, quads, texts); }
    // The count goes back with the tables, so callers must keep the one that tableRec gave them.
    void tableRecRelease(pm_table** tables, int count) override { release(&Table::tableRecRelease, tables, count); }
    void magicColorRelease(pm_image* image) override { release(&Table::magicColorRelease, image); }
    void dewarpRelease(pm_dewarp* dewarp) override { release(&Table::dewarpRelease, dewarp); }
};

PagemindLibrary*& replacement()
{
    // Read and written without a lock, so a replacement belongs in place before other threads
    // start making calls.
    static PagemindLibrary* library = nullptr;
    return library;
}

}  // namespace

PagemindLibrary& pagemindLibrary()
{
    static ConversionLibrary library;
    // Decided at each call: a reference kept from before a replacement still leads to the earlier
    // object.
    return replacement() ? *replacement() : library;
}

void setPagemindLibrary(PagemindLibrary* library)
{
    // Results should be released before the swap, since a release made afterwards goes to the new
    // object and not to the one that produced them.
    replacement() = library;
}

}  // namespace conversionkit
