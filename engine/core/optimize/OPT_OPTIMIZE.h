#pragma once

#include <atomic>
#include <cstdint>

// The settings for one class of images (colour, grey or monochrome).
struct IMAGE_OPT {
    uint32_t above_ppi = 225;    // an axis above this resolution on the page is down-sampled
    uint32_t target_ppi = 150;   // ... to this resolution
    uint8_t compress_type = 1;   // 1 JPEG 2000, 2 JPEG, 3 JBIG2, 4 CCITT G4, 5 CCITT G3; else unchanged
    uint32_t quality = 40;       // JPEG 2000 quality
    uint32_t tile_size = 256;    // handed to the JPEG 2000 encoder

    IMAGE_OPT() = default;
    // A threshold below the target would up-sample: it is moved 100 above the target.
    IMAGE_OPT(unsigned above, unsigned target, unsigned char type, unsigned quality, unsigned tile);
    IMAGE_OPT(const IMAGE_OPT&) = default;
    IMAGE_OPT& operator=(const IMAGE_OPT&) = default;
};

// Keys stripped from every dictionary whose /Type is `type` (names without the slash).
struct OPT_SPECIAL_ATTR {
    const char* type = nullptr;
    const char** keys = nullptr;
    uint32_t key_count = 0;
};

// Option bits of OPT_OPTIMIZE::flag.
enum : uint32_t {
    OPT_RM_EMPTY_OBJECTS = 1u << 1,
    OPT_RM_SPECIAL_ATTR = 1u << 2,
    OPT_RM_EMBED_FONT = 1u << 3,
    OPT_RM_INVALID_LINK = 1u << 4,
    OPT_RM_INVALID_BOOKMARK = 1u << 5,
    OPT_COMPRESS_IMAGE = 1u << 6,
    OPT_RM_BOOKMARKS = 1u << 7,
    OPT_RM_COMMENTS = 1u << 8,
    OPT_RM_FORM_FIELDS = 1u << 9,
    OPT_RM_MULTIMEDIA = 1u << 10,
    OPT_RM_DOC_INFO = 1u << 11,
    OPT_RM_METADATA = 1u << 12,
    OPT_CLEAR_PAGE_OBJECTS = 1u << 13,
    OPT_RM_ATTACHMENTS = 1u << 14,
    OPT_RM_HIDDEN_LAYERS = 1u << 17,
    OPT_MERGE_VISIBLE_LAYERS = 1u << 18,
    OPT_FLATE_UNCOMPRESSED = 1u << 19,
    OPT_LZW_TO_FLATE = 1u << 20,
    OPT_RM_FORM_ACTIONS = 1u << 24,
    OPT_RM_JAVASCRIPT = 1u << 25,
    OPT_RM_THUMBNAILS = 1u << 26,
    OPT_RM_ALT_TEXT = 1u << 27,
    OPT_RM_LABELS_AND_TAGS = 1u << 28,  // the whole structure tree; page labels are kept (they number the pages)
    OPT_RM_PRINT_SETTINGS = 1u << 29,
    OPT_RM_NAMED_DESTS = 1u << 30,
};

// The caller's options of one optimisation. A plain record: copies take every field.
// `canceled` is set by another thread while a run goes on, so it is atomic.
struct OPT_OPTIMIZE {
    int (*progress)(int pageIndex) = nullptr;
    std::atomic<bool> canceled{false};
    const OPT_SPECIAL_ATTR* special_attrs = nullptr;  // not owned
    uint32_t special_attr_count = 0;
    float quality = 40.0f;
    IMAGE_OPT col_image_opt{225, 150, 1, 40, 256};
    IMAGE_OPT gra_image_opt{225, 150, 1, 40, 256};
    IMAGE_OPT mon_image_opt{450, 300, 3, 40, 256};
    uint32_t flag = 0x0A7A00FF;

    OPT_OPTIMIZE() = default;
    OPT_OPTIMIZE(const OPT_OPTIMIZE& other);
    OPT_OPTIMIZE& operator=(const OPT_OPTIMIZE& other);

    uint32_t Getflag() const { return flag; }
    bool Setflag(int value);
    float GetQuality() const { return quality; }
    // Stores `q` and its integer part (toward zero) as the quality of the three image settings.
    void SetQuality(float q);
    IMAGE_OPT GetColImageOpt() const { return col_image_opt; }
    IMAGE_OPT GetGraImageOpt() const { return gra_image_opt; }
    IMAGE_OPT GetMonImageOpt() const { return mon_image_opt; }
    bool SetColImageOpt(IMAGE_OPT opt);
    bool SetGraImageOpt(IMAGE_OPT opt);
    bool SetMonImageOpt(IMAGE_OPT opt);
};
