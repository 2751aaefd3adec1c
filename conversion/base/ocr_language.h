#pragma once

#include <cstdint>

namespace nimbra::base {

// Text-recognition languages, numbered as the document-AI library numbers them: the values
// cross into it unchanged.
enum OCRLanguage : int32_t {
    kOcrSimplifiedChinese = 1,
    kOcrTraditionalChinese = 2,
    kOcrEnglish = 3,
    kOcrKorean = 4,
    kOcrJapanese = 5,
    kOcrLatin = 6,
    kOcrDevanagari = 7,
    kOcrCyrillic = 8,
    kOcrArabic = 9,
    kOcrTamil = 10,
    kOcrTelugu = 11,
    kOcrKannada = 12,
    kOcrThai = 13,
    kOcrGreek = 14,
    kOcrEastSlavic = 15,
    kOcrAutomatic = 16,
};

}  // namespace nimbra::base
