#pragma once

#include <QMetaType>

#include <cstdint>

// What callers outside the kit hand an optimised save: the keys of its options map and the
// image record, without the engine's types.

// Keys of the options maps of the optimised saves.
inline constexpr char TPDFOptimizeCOLImageOptionKey[] = "TPDFOptimizeCOLImageOptionKey";
inline constexpr char TPDFOptimizeGRAImageOptionKey[] = "TPDFOptimizeGRAImageOptionKey";
inline constexpr char TPDFOptimizeMONImageOptionKey[] = "TPDFOptimizeMONImageOptionKey";
inline constexpr char TPDFOptimizeFlagKey[] = "TPDFOptimizeFlagKey";
inline constexpr char TPDFDocumentImageQualityOption[] = "ImageQuality";

// How one class of images is resampled: an axis drawn at more than `uperPpi` pixels per inch
// gets `targetPpi`, encoded with `compAlg` (1 JPEG 2000, 2 JPEG, 3 JBIG2, 4 and 5 CCITT fax).
struct _TPDFOptimizeImageOption {
    int32_t uperPpi = 0;
    int32_t targetPpi = 0;
    uint8_t compAlg = 0;
    int32_t quality = 0;
    int32_t blockSize = 0;
    bool operator==(const _TPDFOptimizeImageOption&) const = default;
};
Q_DECLARE_METATYPE(_TPDFOptimizeImageOption)
