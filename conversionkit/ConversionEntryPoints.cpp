#include "conversionkit/ConversionEntryPoints.h"

#include "conversion/nimbra_conversion.h"

#include <array>

namespace conversionkit {

using nimbra::base::ConvertOptions;
using nimbra::base::ConvertType;
using nimbra::base::ErrorCode;

namespace {

using Start = ErrorCode (*)(const char*, const char*, const char*, const ConvertOptions&);
using Library = nimbra::conversion::TPDFConversion;

// The library's entry point of each format, without a recognition callback.
#define LIBRARY_ENTRY(name)                                                                                           \
    [](const char* input, const char* password, const char* output, const ConvertOptions& options) {                 \
        return Library::name(input, password, output, options, nullptr);                                              \
    }

// Indexed by ConvertType.
constexpr std::array<Start, nimbra::base::kConvertNone> kEntries = [] {
    std::array<Start, nimbra::base::kConvertNone> entries{};
    entries[nimbra::base::kConvertWord] = LIBRARY_ENTRY(StartPDFToWord);
    entries[nimbra::base::kConvertExcel] = LIBRARY_ENTRY(StartPDFToExcel);
    entries[nimbra::base::kConvertPpt] = LIBRARY_ENTRY(StartPDFToPpt);
    entries[nimbra::base::kConvertHtml] = LIBRARY_ENTRY(StartPDFToHtml);
    entries[nimbra::base::kConvertMarkdown] = LIBRARY_ENTRY(StartPDFToMarkdown);
    entries[nimbra::base::kConvertImage] = LIBRARY_ENTRY(StartPDFToImage);
    entries[nimbra::base::kConvertRtf] = LIBRARY_ENTRY(StartPDFToRtf);
    entries[nimbra::base::kConvertTxt] = LIBRARY_ENTRY(StartPDFToTxt);
    entries[nimbra::base::kConvertJson] = LIBRARY_ENTRY(StartPDFToJson);
    entries[nimbra::base::kConvertSearchablePdf] = LIBRARY_ENTRY(StartPDFToSearchablePdf);
    return entries;
}();

#undef LIBRARY_ENTRY

StartEntry& replacement()
{
    static StartEntry entry;
    return entry;
}

bool known(ConvertType type)
{
    return type >= 0 && type < nimbra::base::kConvertNone;
}

}  // namespace

ErrorCode startConversion(ConvertType type, const char* input_path, const char* password, const char* output_path,
                          const ConvertOptions& options)
{
    if (const StartEntry& entry = replacement())
        return entry(type, input_path, password, output_path, options);
    if (!known(type) || !kEntries[type])
        return kNoConverter;
    return kEntries[type](input_path, password, output_path, options);
}

void setStartEntry(StartEntry entry)
{
    replacement() = std::move(entry);
}

}  // namespace conversionkit
