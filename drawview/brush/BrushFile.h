#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zqdraw {

// The value type codes of brush parameters, as brush files store them.
enum BrushValueType : int32_t {
    kBrushTypeBoolean = 4097,
    kBrushTypeUnused1 = 4098,
    kBrushTypeUnused2 = 4099,
    kBrushTypeInt32 = 4100,
    kBrushTypeFloat = 4101,
    kBrushTypeDouble = 4102,
    kBrushTypeColor = 4103,
    kBrushTypeChar = 4104,
    kBrushTypeText = 4105,
    kBrushTypeRaster = 4106,
};

inline constexpr int32_t kBrushFileFormat = 4097;
inline constexpr int kBrushRecordNameMax = 39;

// One parameter record of a brush file. `value` is the record's 16 value bytes; `payload` the
// hex text (type 4105) or the raster bytes (type 4106). For a raster the width, height and
// depth sit in the value bytes.
struct BrushRecord {
    int32_t id = 0;
    QByteArray name;
    int32_t type = 0;
    std::array<char, 16> value{};
    QByteArray payload;
};

struct BrushFileBrush {
    QByteArray name;
    std::vector<BrushRecord> records;
    std::optional<QByteArray> creatorName;
    std::optional<QByteArray> creatTime;
};

struct BrushFileContent {
    int32_t version = 0;
    std::vector<BrushFileBrush> brushes;
};

// Little-endian layout: a 12-byte header (version, format, count), then each brush's name,
// records, a 28-byte terminator record and, optionally, creator name and creation time.
QByteArray encodeBrushFile(int32_t version, const std::vector<BrushFileBrush>& brushes);

// Reads every length against the bytes left and the format's limits. A file cut short or with
// a lying length gives no content; a header that promises more brushes than the file holds
// gives those that are there. `version` is set from any readable header.
std::optional<BrushFileContent> decodeBrushFile(const QByteArray& bytes, int32_t* version = nullptr);

// Replaces the file at `path` only when every byte was written; a failed save leaves the old
// file as it was.
bool writeBrushFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace zqdraw
