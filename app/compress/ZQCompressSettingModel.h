#pragma once

#include "tools/ZQBatchSettingItemViewModel.h"

#include <cstdint>

// The compression presets and image qualities; raw values are what the settings store holds.
enum class ZQCompressModelsType : int { hight = 0, medium = 1, low = 2, custom = 3 };
enum class ZQCompressImageQualityType : int { low = 0, medium = 1, hight = 2 };

// Bit i of each option set is line i of its discard panel.
namespace ZQCompressObjectOptions {
enum : int64_t { formActions = 1, javaScript = 2, thumbnails = 4, tags = 8, bookmarks = 16 };
}
namespace ZQCompressUserDataOptions {
enum : int64_t { comments = 1, information = 2, objectData = 4, attachments = 8, layers = 16 };
}
namespace ZQCompressOtherDataOptions {
enum : int64_t { invalidBookmarks = 1, invalidLinks = 2 };
}

// One set of compression settings: a preset, the image resampling and quality, font unembedding
// and three sets of things to discard. Shared and edited in place by the compression window.
class ZQCompressSettingModel : public ZQBatchSettingItemViewModel {
public:
    explicit ZQCompressSettingModel(ZQCompressModelsType type);

    static constexpr char kCustomSettingsKey[] = "ZQCompressCustomSettings";
    static constexpr char kLastModelsTypeKey[] = "kCompressNewSettingType";

    ZQCompressModelsType modelsType = ZQCompressModelsType::medium;
    int64_t ppi = 220;
    int64_t maxPpi = 150;
    bool fontUnembed = true;
    ZQCompressImageQualityType imageQualityType = ZQCompressImageQualityType::medium;
    int64_t objectOptions = 1;
    int64_t userDataOptions = 1;
    int64_t otherDataOptions = 1;
    bool isCustom = false;

    // Sets the preset's fields; the custom preset reads the stored custom settings when there are.
    void applyModelsType(ZQCompressModelsType type);
    void saveCustomSettings() const;
    // Nothing when none are stored.
    void loadCustomSettings();
    // The preset last used, from the settings store; medium when none is stored.
    static ZQCompressModelsType savedModelsType();
    static void saveModelsType(ZQCompressModelsType type);
};
