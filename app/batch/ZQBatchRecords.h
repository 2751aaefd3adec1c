#pragma once

// The settings records the batch tools' panels hand to a run, each a ZQBatchSettingItemViewModel,
// and the option set of Batch Remove.

#include "tools/ZQBatchSettingItemViewModel.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

struct ZQBackgroundModel;
struct ZQHeaderFooterModel;
struct ZQBatesModel;
struct ZQWatermarkModel;

// The kinds of mark Batch Remove takes out; the raw values 1 and 2 belong to no member.
class ZQBatchRemoveOptions {
public:
    static constexpr int64_t watermark = 4;
    static constexpr int64_t background = 8;
    static constexpr int64_t headerAndFooter = 16;
    static constexpr int64_t batesNumber = 32;

    constexpr ZQBatchRemoveOptions() = default;
    constexpr explicit ZQBatchRemoveOptions(int64_t raw) : m_raw(raw) {}

    constexpr int64_t rawValue() const { return m_raw; }
    constexpr bool contains(int64_t member) const { return member != 0 && (m_raw & member) == member; }
    void insert(int64_t member) { m_raw |= member; }
    void remove(int64_t member) { m_raw &= ~member; }
    // Inserts the member when it is not contained, removes it otherwise.
    void toggle(int64_t member) { contains(member) ? remove(member) : insert(member); }
    constexpr ZQBatchRemoveOptions united(ZQBatchRemoveOptions other) const { return ZQBatchRemoveOptions(m_raw | other.m_raw); }
    constexpr ZQBatchRemoveOptions intersected(ZQBatchRemoveOptions other) const
    {
        return ZQBatchRemoveOptions(m_raw & other.m_raw);
    }
    constexpr ZQBatchRemoveOptions subtracted(ZQBatchRemoveOptions other) const
    {
        return ZQBatchRemoveOptions(m_raw & ~other.m_raw);
    }
    constexpr bool operator==(const ZQBatchRemoveOptions&) const = default;

    // The name of the first member contained, in the order watermark, background, header and
    // footer, Bates numbers; empty when none is.
    QString name() const;

private:
    int64_t m_raw = 0;
};

class ZQBatchRemoveViewModel : public ZQBatchSettingItemViewModel {
public:
    ZQBatchRemoveOptions options;
};

class ZQBatchBackgroundModel : public ZQBatchSettingItemViewModel {
public:
    std::shared_ptr<ZQBackgroundModel> backgroundModel;
};

class ZQBatchHeaderAndFooterModel : public ZQBatchSettingItemViewModel {
public:
    std::shared_ptr<ZQHeaderFooterModel> headerFooterModel;
};

class ZQBatchBatesModel : public ZQBatchSettingItemViewModel {
public:
    std::shared_ptr<ZQBatesModel> batesModel;
};

class ZQBatchWatermarkModel : public ZQBatchSettingItemViewModel {
public:
    std::shared_ptr<ZQWatermarkModel> watermarkModel;
};

// Bits of ZQBatchSecurityViewModel::restrictOptions: a set bit forbids the action.
namespace ZQBatchSecurityRestrictOptions {
constexpr int64_t printing = 2;
constexpr int64_t copying = 4;
constexpr int64_t documentChanges = 16;
constexpr int64_t documentAssembly = 32;
constexpr int64_t commenting = 64;
constexpr int64_t formFieldEntry = 128;
}  // namespace ZQBatchSecurityRestrictOptions

// The fields of the Security tool's record that its run reads.
class ZQBatchSecurityViewModel : public ZQBatchSettingItemViewModel {
public:
    bool isOpenPassword = false;
    QString openPasswordString;
    bool isPermission = false;
    QString permissionString;
    int64_t restrictOptions = 0;
};

// The Convert tool's targets and options (the fields its run reads).
enum class ZQBatchConvertPDFType : int {
    wordAdvanced, word, excel, csv, ppt, rtf, html, text, image, jpeg, jpg, png, gif, tiff, tga, bmp, jpeg2000, json,
    markdown,
};
enum class ZQBatchLayoutSettingType : int { flowingText, pageLayout };
enum class ZQBatchJsonSettingType : int { extractText, extractTables };

class ZQBatchConvertPDFViewModel : public ZQBatchSettingItemViewModel {
public:
    int64_t languageType = 3;
    ZQBatchConvertPDFType convertPDFType = ZQBatchConvertPDFType::word;
    bool needRecognizeText = false;
    ZQBatchLayoutSettingType layoutSettingType = ZQBatchLayoutSettingType::flowingText;
    bool excelContent = true;
    int64_t excelWorksheet = 1;
    bool isAllInOneSheet = false;
    int64_t imageType = 7;  // the conversion type: 7 jpeg
    int64_t imageDpiIndex = -1;
    ZQBatchJsonSettingType jsonType = ZQBatchJsonSettingType::extractText;
    int64_t pageIndex = 0;
    bool allowOCR = false;
    bool autoLanguage = true;
    QList<int64_t> languages;
    bool onlyScanPage = true;
};
