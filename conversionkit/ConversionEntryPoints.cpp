#include "conversionkit/ConversionEntryPoints.h"

#include "conversion/nimbra_conversion.h"

#include <array>

namespace conversionkit {

using nimbra::base::ConvertOptions;
using nimbra::base::ConvertType;
using nimbra::base::ErrorCode;

namespace {

using Start = ErrorCode (*)(const char*, const char*, const char*, const ConvertOptions&);

struct Entry {
    Start start;
    bool present;
};

// The entry point `name` of the library class L, when L declares it.
#define LIBRARY_ENTRY(name)                                                                                           \
    template <class L>                                                                                                \
    constexpr Entry name()                                                                                            \
    {                                                                                                                 \
        constexpr bool present = requires(const char* text, const ConvertOptions& options) {                        \
            L::name(text, text, text, options, nullptr);                                                              \
        };                                                                                                            \
        if constexpr (present)                                                                                        \
            return {[](const char* input, const char* password, const char* output, const ConvertOptions& options) { \
                        return L::name(input, password, output, options, nullptr);                                    \
                    },                                                                                                \
                    true};                                                                                            \
        else                                                                                                          \
            return {[](const char*, const char*, const char*, const ConvertOptions&) { return kNoConverter; },       \
                    false};                                                                                           \
    }

LIBRARY_ENTRY(StartPDFToWord)
LIBRARY_ENTRY(StartPDFToExcel)
LIBRARY_ENTRY(StartPDFToPpt)
LIBRARY_ENTRY(StartPDFToHtml)
LIBRARY_ENTRY(StartPDFToMarkdown)
LIBRARY_ENTRY(StartPDFToImage)
LIBRARY_ENTRY(StartPDFToRtf)
LIBRARY_ENTRY(StartPDFToTxt)
LIBRARY_ENTRY(StartPDFToJson)
LIBRARY_ENTRY(StartPDFToSearchablePdf)

#undef LIBRARY_ENTRY

using Library = nimbra::conversion::TPDFConversion;

// Indexed by ConvertType.
constexpr std::array<Entry, nimbra::base::kConvertNone> kEntries = [] {
    std::array<Entry, nimbra::base::kConvertNone> entries{};
    entries[nimbra::base::kConvertWord] = StartPDFToWord<Library>();
    entries[nimbra::base::kConvertExcel] = StartPDFToExcel<Library>();
    entries[nimbra::base::kConvertPpt] = StartPDFToPpt<Library>();
    entries[nimbra::base::kConvertHtml] = StartPDFToHtml<Library>();
    entries[nimbra::base::kConvertMarkdown] = StartPDFToMarkdown<Library>();
    entries[nimbra::base::kConvertImage] = StartPDFToImage<Library>();
    entries[nimbra::base::kConvertRtf] = StartPDFToRtf<Library>();
    entries[nimbra::base::kConvertTxt] = StartPDFToTxt<Library>();
    entries[nimbra::base::kConvertJson] = StartPDFToJson<Library>();
    entries[nimbra::base::kConvertSearchablePdf] = StartPDFToSearchablePdf<Library>();
    return entries;
}();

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
    if (!known(type))
        return kNoConverter;
    return kEntries[type].start(input_path, password, output_path, options);
}

bool libraryConverts(ConvertType type)
{
    return known(type) && kEntries[type].present;
}

void setStartEntry(StartEntry entry)
{
    replacement() = std::move(entry);
}

}  // namespace conversionkit
