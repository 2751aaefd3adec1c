#ifndef PAGEMIND_SDK_H
#define PAGEMIND_SDK_H

/* The flat interface of libPagemind, the document-AI library: plain records, untyped handles and
 * 32-bit result codes (0 for success, negative for failures). The records' layout is an interface
 * format: little-endian, natural alignment. */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PM_EXPORT __attribute__((visibility("default")))

typedef struct pm_image {
    uint8_t* data; /* rows back to back: grey, B G R or B G R A */
    int32_t channels;
    int32_t width;
    int32_t height;
} pm_image;

typedef struct pm_rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} pm_rect;

typedef struct pm_point {
    int32_t x;
    int32_t y;
} pm_point;

typedef struct pm_ocr_det {
    int32_t x1, y1, x2, y2, x3, y3, x4, y4; /* top-left, top-right, bottom-right, bottom-left */
} pm_ocr_det;

typedef struct pm_ocr_rec {
    char text[512];
    float score;
    float size;
    int32_t reserved;
} pm_ocr_rec;

typedef struct pm_detection {
    char label[128];
    pm_rect box;
    float score;
} pm_detection;

typedef struct pm_dewarp {
    int32_t points[8];
    pm_image image;
} pm_dewarp;

/* Tables. A table's cells and lines are in pixels of the table image; box is the table in the
 * page image (all zero when the whole image was taken as the table). */
typedef int32_t pm_table_type; /* 1 ruled, 2 unruled */

typedef struct pm_table_line {
    int32_t x1, y1, x2, y2;
} pm_table_line;

typedef struct pm_table_text_line {
    float score;
    int32_t text_len;
    char* text;
    pm_rect box;
} pm_table_text_line;

typedef struct pm_table_cell {
    int32_t start_row, end_row, start_col, end_col; /* counted from 1, inclusive */
    int32_t text_len;
    int32_t text_line_count;
    int32_t bg_r, bg_g, bg_b;
    char* text;
    pm_table_text_line* lines;
    pm_rect box;
} pm_table_cell;

typedef struct pm_table {
    int32_t num;
    int32_t rows;
    int32_t cols;
    int32_t cell_count;
    int32_t row_line_count;
    int32_t col_line_count;
    float angle;
    float score;
    char type[32]; /* "std" or "rimless" */
    char* json;
    char* html;
    int32_t* row_heights; /* rows entries */
    int32_t* col_widths;  /* cols entries */
    pm_table_line* row_lines;
    pm_table_line* col_lines;
    pm_table_cell* cells;
    pm_rect box;
} pm_table;

typedef int32_t pm_ocr_language;

enum {
    PM_OK = 0,
    PM_FAILED = -1,
    PM_INVALID_ARGUMENT = -2,
    PM_INVALID_HANDLE = -3,
    PM_IMAGE_UNREADABLE = -4,
    PM_NO_TABLE = -5, /* table recognition with detection found no table it could read as a grid */
    PM_PACKAGE_CHECKSUM = -20,
    PM_PACKAGE_MALFORMED = -21,
    PM_NO_MODEL = -22,
    PM_MODEL_FORMAT = -23,
    PM_PACKAGE_VERSION = -24,
    PM_PACKAGE_MISSING = -25, /* no model package file at the path */
    PM_IMAGE_PROCESSING = -40,
    PM_IMAGE_SIZE = -41,
    PM_IMAGE_CHANNELS = -42,
    PM_IMAGE_MISSING = -43
};

/* The version text "4.0.0" and the build tag "4c7e601e", each with its terminating zero. */
PM_EXPORT int32_t sdk_version(char* buffer);
PM_EXPORT int32_t sdk_build_tag(char* buffer);

/* Images. A filled result record owns its pixels until sdk_image_release. */
PM_EXPORT int32_t sdk_image_create(const char* path, pm_image* out);
PM_EXPORT int32_t sdk_image_decode(const uint8_t* bytes, int32_t length, pm_image* out);
PM_EXPORT int32_t sdk_image_create_by_buffer(int32_t width, int32_t height, const uint8_t* pixels, int32_t channels,
                                             pm_image* out);
PM_EXPORT int32_t sdk_image_crop(const pm_image* in, pm_rect rect, pm_image* out);
PM_EXPORT int32_t sdk_image_resize(const pm_image* in, pm_image* out, int32_t width, int32_t height);
PM_EXPORT int32_t sdk_image_grayscale(const pm_image* in, pm_image* out);
PM_EXPORT int32_t sdk_image_save(const pm_image* in, const char* path);
PM_EXPORT int32_t sdk_image_release(pm_image* image);

/* Text recognition. Lines come back in reading order as two parallel arrays, freed with the
 * release functions below. */
PM_EXPORT int32_t sdk_ocr_ocr_create(const char* path, void** handle, const pm_ocr_language* languages, int32_t count);
PM_EXPORT int32_t sdk_ocr_ocr_create_with_gpu(const char* path, void** handle, pm_ocr_language language,
                                              int32_t device);
PM_EXPORT int32_t sdk_ocr_ocr_create_by_handle(void** source, void** handle);
PM_EXPORT int32_t sdk_ocr_ocr_infer(void** handle, const pm_image* image, pm_ocr_det** quads, pm_ocr_rec** texts,
                                    int32_t* count);
PM_EXPORT int32_t sdk_ocr_ocr_with_background_infer(void** handle, const pm_image* image, pm_ocr_det** quads,
                                                    pm_ocr_rec** texts, int32_t* count, pm_image* background);
PM_EXPORT int32_t sdk_ocr_det_infer(void** handle, const pm_image* image, pm_ocr_det** quads, int32_t* count);
PM_EXPORT int32_t sdk_ocr_rec_infer(void** handle, const pm_image* image, pm_ocr_rec* text);
PM_EXPORT int32_t sdk_ocr_det_release_result(pm_ocr_det* quads);
PM_EXPORT int32_t sdk_ocr_rec_release_result(pm_ocr_rec* texts);

/* Layout analysis and seal detection: one pm_detection per region, freed with either release
 * function. The count address is required. */
PM_EXPORT int32_t sdk_detection_layout_analysis_create(const char* path, void** handle);
PM_EXPORT int32_t sdk_detection_layout_analysis_create_with_gpu(const char* path, void** handle, int32_t device);
PM_EXPORT int32_t sdk_detection_layout_analysis_infer(void** handle, const pm_image* image, pm_detection** results,
                                                      int32_t* count);
PM_EXPORT int32_t sdk_detection_seal_create(const char* path, void** handle);
PM_EXPORT int32_t sdk_detection_seal_create_with_gpu(const char* path, void** handle, int32_t device);
PM_EXPORT int32_t sdk_detection_seal_infer(void** handle, const pm_image* image, pm_detection** results,
                                           int32_t* count);
PM_EXPORT int32_t sdk_detection_layout_analysis_v2_create(const char* path, void** handle);
PM_EXPORT int32_t sdk_detection_layout_analysis_v2_create_with_gpu(const char* path, void** handle, int32_t device);
PM_EXPORT int32_t sdk_detection_layout_analysis_v2_infer(void** handle, const pm_image* image,
                                                         pm_detection** results, int32_t* count);
PM_EXPORT int32_t sdk_detection_layout_analysis_v3_create(const char* path, void** handle);
PM_EXPORT int32_t sdk_detection_layout_analysis_v3_infer(void** handle, const pm_image* image,
                                                         pm_detection** results, int32_t* count);
PM_EXPORT int32_t sdk_detection_release_result(pm_detection* results);
PM_EXPORT int32_t sdk_detection_layout_analysis_v2_release_result(pm_detection* results);

/* Page correction. Output images are freed with sdk_image_release. A pm_dewarp of zeros (or
 * with x3 == x4 or y1 == y3) asks for the page's corners; four corners ask for the page
 * straightened into its image. */
PM_EXPORT int32_t sdk_image_magic_color_create(const char* path, void** handle);
PM_EXPORT int32_t sdk_image_magic_color_create_with_gpu(const char* path, void** handle, int32_t device);
PM_EXPORT int32_t sdk_image_magic_color_infer(void** handle, const pm_image* image, pm_image* out);
/* 1 when the package holds the magic-colour network, 0 when it does not, else the code why the
 * package cannot be read. Reads the package's index only. */
PM_EXPORT int32_t sdk_image_magic_color_available(const char* path);
PM_EXPORT int32_t sdk_image_background_generate_create(const char* path, void** handle);
PM_EXPORT int32_t sdk_image_background_generate_infer(void** handle, const pm_image* image, pm_image* out);
PM_EXPORT int32_t sdk_image_dewarp_create(const char* path, void** handle);
PM_EXPORT int32_t sdk_image_dewarp_infer(void** handle, const pm_image* image, pm_dewarp* dewarp);

/* Table recognition. The table array and everything it points to are freed with
 * sdk_table_rec_release_result. */
PM_EXPORT int32_t sdk_table_rec_create(const char* path, void** handle, int32_t layout, int32_t text,
                                       pm_ocr_language language);
PM_EXPORT int32_t sdk_table_rec_create_with_gpu(const char* path, void** handle, int32_t layout, int32_t text,
                                                pm_ocr_language language, int32_t device);
PM_EXPORT int32_t sdk_table_rec_create_by_handle(void** handle, void** ocr, void** layout);
PM_EXPORT int32_t sdk_table_rec_infer(void** handle, const pm_image* image, pm_table** tables, int32_t* count,
                                      int32_t detect, int32_t flag, pm_table_type type);
PM_EXPORT int32_t sdk_table_rec_release_result(pm_table* tables, int32_t count);

/* Handles. Every function takes the address of the caller's handle variable. */
PM_EXPORT int32_t sdk_handle_release(void** handle);
PM_EXPORT int32_t sdk_release(void);
/* The package's description as JSON text with its terminating zero; -2, with the buffer untouched,
 * when it does not fit in `size` bytes. */
PM_EXPORT int32_t sdk_model_info(const char* path, char* buffer, size_t size);

#ifdef __cplusplus
}

static_assert(sizeof(pm_image) == 24, "pm_image is 24 bytes");
static_assert(sizeof(pm_rect) == 16, "pm_rect is 16 bytes");
static_assert(sizeof(pm_point) == 8, "pm_point is 8 bytes");
static_assert(sizeof(pm_ocr_det) == 32, "pm_ocr_det is 32 bytes");
static_assert(sizeof(pm_ocr_rec) == 524, "pm_ocr_rec is 524 bytes");
static_assert(sizeof(pm_detection) == 148, "pm_detection is 148 bytes");
static_assert(sizeof(pm_dewarp) == 56, "pm_dewarp is 56 bytes");
#endif

#endif
