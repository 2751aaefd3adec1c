#pragma once

#include <cstdint>

namespace nimbra::base {

// The output format of a conversion, passed by value to the steps whose result depends on it.
enum ConvertType : int32_t {
    kConvertWord = 0,
    kConvertExcel = 1,
    kConvertPpt = 2,
    kConvertHtml = 3,
    kConvertMarkdown = 4,
    kConvertImage = 5,
    kConvertRtf = 6,
    kConvertTxt = 7,
    kConvertJson = 8,
    kConvertSearchablePdf = 9,
    kConvertNone = 10,
};

}  // namespace nimbra::base
