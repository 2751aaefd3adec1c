#pragma once

// The settings records the batch tools' panels hand to a run, each a ZQBatchSettingItemViewModel,
// and the option set of Batch Remove.

#include "tools/ZQBatchConvertPDFViewModel.h"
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
    // The file's passwords and restrictions.
    static constexpr int64_t security = 2;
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

// The format's title in the format list, e.g. "Word (.docx)".
QString zqBatchConvertPDFTypeRawValue(ZQBatchConvertPDFType type);
// The format of a title; Word for a text that is no format's title.
ZQBatchConvertPDFType zqBatchConvertPDFTypeFromTitle(const QString& title);
