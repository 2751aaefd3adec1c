#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The targets of a conversion, with the raw values the conversion dialogs and batch runs store.
enum class ZQPDFConvertType : int64_t {
    word = 0,
    excel = 1,
    ppt = 2,
    rtf = 3,
    csv = 4,
    html = 5,
    text = 6,
    jpeg = 7,
    jpg = 8,
    png = 9,
    gif = 10,
    tiff = 11,
    tga = 12,
    bmp = 13,
    jp2 = 14,
    json = 15,
    markdown = 16,
    searchablePDF = 17,
};

// The target of a raw value; none outside 0 to 17.
std::optional<ZQPDFConvertType> zqPDFConvertType(int64_t raw);
// The image targets (7 to 14) write one file a page into a folder.
bool zqIsImageConvertType(ZQPDFConvertType type);
