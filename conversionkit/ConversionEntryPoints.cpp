#include "conversionkit/ConversionEntryPoints.h"

#include "conversionkit/ConversionLibrary.h"

#include <array>

namespace conversionkit {

using nimbra::base::ConvertOptions;
using nimbra::base::ConvertType;
using nimbra::base::ErrorCode;

namespace {

using Start = nimbra::EntryTable::Start nimbra::EntryTable::*;

// The library's entry point of each format, indexed by ConvertType.
constexpr std::array<Start, nimbra::base::kConvertNone> kEntries = [] {
    std::array<Start, nimbra::base::kConvertNone> entries{};
    entries[nimbra::base::kConvertWord] = &nimbra::EntryTable::startWord;
    entries[nimbra::base::kConvertExcel] = &nimbra::EntryTable::startExcel;
    entries[nimbra::base::kConvertPpt] = &nimbra::EntryTable::startPpt;
    entries[nimbra::base::kConvertHtml] = &nimbra::EntryTable::startHtml;
    entries[nimbra::base::kConvertMarkdown] = &nimbra::EntryTable::startMarkdown;
    entries[nimbra::base::kConvertImage] = &nimbra::EntryTable::startImage;
    entries[nimbra::base::kConvertRtf] = &nimbra::EntryTable::startRtf;
    entries[nimbra::base::kConvertTxt] = &nimbra::EntryTable::startTxt;
    entries[nimbra::base::kConvertJson] = &nimbra::EntryTable::startJson;
    entries[nimbra::base::kConvertSearchablePdf] = &nimbra::EntryTable::startSearchablePdf;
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
    if (!known(type) || !kEntries[type])
        return kNoConverter;
    const nimbra::EntryTable* library = conversionLibrary();
    if (!library)
        return kNoConverter;
    // No recognition callback.
    return (library->*kEntries[type])(input_path, password, output_path, options, nullptr);
}

void setStartEntry(StartEntry entry)
{
    replacement() = std::move(entry);
}

}  // namespace conversionkit
