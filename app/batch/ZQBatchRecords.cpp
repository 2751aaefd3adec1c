/*
 * Turns batch option bits and PDF conversion types into display texts through fixed tables, and
 * finds the type for a title by trying each type's text in turn.
 */
#include "batch/ZQBatchRecords.h"

#include <array>
#include <utility>

QString ZQBatchRemoveOptions::name() const
{
    // Table order decides the answer when several bits are set: raw value 12 holds watermark (4)
    // and background (8) and gives "Watermark".
    static constexpr std::array<std::pair<int64_t, const char*>, 5> names{{
        {security, "Security"},
        {watermark, "Watermark"},
        {background, "Background"},
        {headerAndFooter, "Header & Footer"},
        {batesNumber, "Bates Number"},
    }};
    for (const auto& [member, text] : names)
        if (contains(member))
            return QString::fromUtf8(text);
    return QString();
}

QString zqBatchConvertPDFTypeRawValue(ZQBatchConvertPDFType type)
{
    // Indexed by the type's raw value, so the titles must stay in the order of the enum.
    static const std::array<const char*, 19> titles{
        "Word (.docx)-Advanced", "Word (.docx)", "Excel (.xlsx)", "CSV (.csv)",  "PowerPoint (.pptx)",
        "RTF (.rtf)",            "Html (.html)", "Text (.txt)",   "Image",       "JPEG (.jpeg)",
        "JPG (.jpg)",            "PNG (.png)",   "GIF (.gif)",    "TIFF (.tiff)", "TGA (.tga)",
        "BMP (.bmp)",            "JPEG-2000 (.jp2)", "Json(.json)", "Markdown(.md)"};
    const auto index = size_t(type);
    return index < titles.size() ? QString::fromLatin1(titles[index]) : QString();
}

ZQBatchConvertPDFType zqBatchConvertPDFTypeFromTitle(const QString& title)
{
    for (int i = 0; i <= int(ZQBatchConvertPDFType::markdown); ++i)
        if (zqBatchConvertPDFTypeRawValue(ZQBatchConvertPDFType(i)) == title)
            return ZQBatchConvertPDFType(i);
    return ZQBatchConvertPDFType::word;
}
