/*
 * Runs a PDF conversion for each output format through one shared template. Every start method
 * adds its format constant and passes its arguments on; the template turns the options into the
 * library's record and the texts into UTF-8, then returns the result code of startConversion.
 * Cancelling and listing skipped pages go straight to the library's entry table, and only if it is
 * already loaded. The class keeps no state, so what links these calls lives in the library.
 */
#include "conversionkit/TPDFConversion.h"

#include "conversionkit/ConversionEntryPoints.h"
#include "conversionkit/OptionRecord.h"

#include "conversionkit/ConversionLibrary.h"

namespace {

using nimbra::base::ConvertType;

// Works for any option class whose convertOptions() yields something a ConvertOptions can be made
// from; the format itself comes from `type`, not from the option class.
template <class Options>
int64_t start(ConvertType type, const QString& path, const QString& password, const QString& outputPath,
              const Options& options)
{
    // The options are copied and turned into a record before the conversion begins, so the
    // conversion works from the record and not from the caller's object.
    const ConvertOptions general = options.convertOptions();
    const nimbra::base::ConvertOptions record = ConvertFromFrameworkOptions(&general);
    // The temporary byte arrays live until the end of this full expression, which keeps the
    // pointers valid for the whole call. Storing constData() in variables first would leave them
    // dangling.
    return conversionkit::startConversion(type, path.toUtf8().constData(), password.toUtf8().constData(),
                                          outputPath.toUtf8().constData(), record);
}

}  // namespace

int64_t TPDFConversion::startPDFToWord(const QString& path, const QString& password, const QString& outputPath,
                                       const WordOptions& options)
{
    // Nothing in the template checks the constant against the option type, so the right pairing
    // depends on this line, as it does in the methods below.
    return start(nimbra::base::kConvertWord, path, password, outputPath, options);
}

int64_t TPDFConversion::startPDFToExcel(const QString& path, const QString& password, const QString& outputPath,
                                        const ExcelOptions& options)
{
    return start(nimbra::base::kConvertExcel, path, password, outputPath, options);
}

int64_t TPDFConversion::startPDFToPpt(const QString& path, const QString& password, const QString& outputPath,
                                      const PptOptions& options)
{
    return start(nimbra::base::kConvertPpt, path, password, outputPath, options);
}

int64_t TPDFConversion::startPDFToHtml(const QString& path, const QString& password, const QString& outputPath,
                                       const HtmlOptions& options)
{
    return start(nimbra::base::kConvertHtml, path, password, outputPath, options);
}

int64_t TPDFConversion::startPDFToRtf(const QString& path, const QString& password, const QString& outputPath,
                                      const RtfOptions& options)
{
    return start(nimbra::base::kConvertRtf, path, password, outputPath, options);
}

int64_t TPDFConversion::startPDFToImage(const QString& path, const QString& password, const QString& outputPath,
                                        const ImageOptions& options)
{
    return start(nimbra::base::kConvertImage, path, password, outputPath, options);
}

int64_t TPDFConversion::startPDFToTxt(const QString& path, const QString& password, const QString& outputPath,
                                      const TxtOptions& options)
{
    return start(nimbra::base::kConvertTxt, path, password, outputPath, options);
}

int64_t TPDFConversion::startPDFToJson(const QString& path, const QString& password, const QString& outputPath,
                                       const JsonOptions& options)
{
    return start(nimbra::base::kConvertJson, path, password, outputPath, options);
}

int64_t TPDFConversion::startPDFToSearchablePDF(const QString& path, const QString& password,
                                                const QString& outputPath, const SearchablePdfOptions& options)
{
    return start(nimbra::base::kConvertSearchablePdf, path, password, outputPath, options);
}

int64_t TPDFConversion::startPDFToMarkdown(const QString& path, const QString& password, const QString& outputPath,
                                           const MarkdownOptions& options)
{
    // A further format needs the same three things: a ConvertType constant, an option class with
    // convertOptions(), and a method that pairs them.
    return start(nimbra::base::kConvertMarkdown, path, password, outputPath, options);
}

void TPDFConversion::cancel()
{
    // A library not loaded yet has run no conversion.
    if (const nimbra::EntryTable* library = conversionkit::loadedConversionLibrary())
        library->cancel();
}

QList<int64_t> TPDFConversion::skippedPages()
{
    QList<int64_t> pages;
    const nimbra::EntryTable* library = conversionkit::loadedConversionLibrary();
    // An empty list therefore also stands for a library that was never loaded, not only for a
    // conversion that skipped nothing.
    if (!library)
        return pages;
    // Each int is widened to 64 bits, and the library's order is kept.
    for (int page : library->skippedPages())
        pages.append(page);
    return pages;
}
