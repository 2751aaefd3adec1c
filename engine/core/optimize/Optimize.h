#pragma once

#include "core/optimize/OPT_OPTIMIZE.h"
#include "core/optimize/VTQImageCodecs.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;

// A font with an embedded program, by the object number of its dictionary.
struct font_info {
    std::string name;   // its /BaseFont
    bool keep = false;  // keeps its program when embedded programs are removed
};

// The working state of one optimisation run over a MuPDF document (not owned).
class Optimize {
public:
    explicit Optimize(pdf_document* document);
    ~Optimize() = default;
    Optimize(const Optimize&) = delete;
    Optimize& operator=(const Optimize&) = delete;

    void SetOption(int flag);
    bool SetImageQuality(float q);
    void SetColImageOpt(const IMAGE_OPT& opt) { col_image_opt = opt; }
    void SetGraImageOpt(const IMAGE_OPT& opt) { gra_image_opt = opt; }
    void SetMonImageOpt(const IMAGE_OPT& opt) { mon_image_opt = opt; }
    void AddSpecialAttr(const std::string& type, const std::string& key);
    bool Switch(int bit) const { return bit >= 0 && bit <= 30 && switches[bit]; }

    // ---- image recompression ----

    // The largest size, in inches, at which an image XObject is drawn, per axis.
    struct ImageUse {
        float widthInches = 0;
        float heightInches = 0;
    };
    // Every image XObject drawn by the pages' content (forms included), with its largest use
    // across the page content and the annotations' appearances; keyed by object number.
    std::map<int, ImageUse> CollectImageUses() const;
    // Recompresses each image that page content draws, once, sized for its largest use.
    // Returns the number of images replaced.
    int RecompressImages();
    // Recompresses one image XObject drawn at most `use` large. True when its stream was replaced.
    bool OptimizImage(pdf_obj* image, const ImageUse& use);
    // Rewrites the dictionary and data of an image stream for new data of `type` (1 to 5)
    // describing `bitmap`; `colorSpace` is the colour space the samples are in (borrowed).
    static bool Setimg(pdf_document* document, const std::string& data, const VTQBitmap& bitmap,
                       pdf_obj* stream, int type, pdf_obj* colorSpace);

    int (*progress)(int) = nullptr;
    const std::atomic<bool>* canceled = nullptr;
    pdf_document* doc = nullptr;
    std::map<uint32_t, bool> object_marks;
    bool switches[31] = {};
    std::map<std::string, std::set<std::string>> special_attrs;
    std::map<int, font_info> embed_fonts;
    // All three as a fresh working state has them; a run copies the caller's over them.
    IMAGE_OPT col_image_opt{225, 150, 1, 40, 256};
    IMAGE_OPT gra_image_opt{225, 150, 1, 40, 256};
    IMAGE_OPT mon_image_opt{225, 150, 1, 40, 256};
    std::vector<int> hide_ocgs;
    pdf_obj* default_config = nullptr;
    std::vector<int> visible_ocgs;
};
