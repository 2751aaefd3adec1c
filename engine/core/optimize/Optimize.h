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
struct FPDF_FILEWRITE;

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

    // ---- the run ----

    // The steps in their fixed order, each under its option bit.
    void Optimizing();
    // True when the caller asked the run to stop; the run then goes on with its later steps,
    // but its result must not be saved.
    bool Canceled() const { return canceled && canceled->load(); }

    // ---- structure clean-up ----

    // Removes the outline items whose destination leads to no page and that hold no children.
    void RmInvalidBookmarks();
    // Unlinks the outline items from `item` on: its descendants, and with `walk_siblings` the
    // item itself and the siblings after it with theirs. Items already in `visited` are not
    // entered again, so an outline that loops ends the walk.
    void RmBookmark(pdf_obj* item, bool walk_siblings, std::set<int>& visited);
    // Unlinks one outline item from its siblings and parent; true when it was unlinked.
    static bool RemoveBookMark(pdf_document* document, pdf_obj* item);
    // Frees page dictionaries the page tree no longer holds, with the objects only they reach.
    void RemoveUselessObject();
    // Frees page-tree nodes without kids below the root, and takes them out of their parent.
    void RemoveUselessBlankPage(pdf_obj* node);
    // Removes empty entries and frees objects the trailer does not reach (bit 2: special
    // attributes on the way).
    void RemoveEmptyAndUnreachable();
    void RemoveSpecialAttr(pdf_obj* dict);
    // The catalog, trailer and name-tree entries of the bits given.
    void RemoveDocumentEntries(int bit);
    // Takes the structure tree and the marked flag out of the catalog, the keys that point into
    // the tree out of every object the document reaches, and frees what only the tree used.
    void RemoveStructureTree();
    // Takes the PDF/UA claim out of the document's XMP packet, which without tags it is not.
    void RemovePdfUAClaim();

    // ---- streams ----

    // Flate for streams without a filter (bit 19) and for LZW streams (bit 20), reached from pages.
    void ConvertEncodings();
    // Which objects from `first` to `last` go into object streams: at most 200 objects or a
    // little over 1 MiB of bodies per stream, in ascending object number. Page, annotation,
    // outline, optional-content and form dictionaries stay at the top level unless the source
    // itself kept them in an object stream.
    void CreateObjStream(uint32_t first, uint32_t last);
    std::vector<std::vector<uint32_t>> obj_streams;
    // The objects that the document as opened held in object streams, by number; taken when
    // the working state is made, before any step changes an object.
    std::vector<bool> source_packed;

    // ---- page pass, fonts, pictures, layers ----

    void OptimizObjects();
    // True for a link annotation whose destination, its own or that of its go-to action, leads
    // to no page.
    bool IsInvalidlink(pdf_obj* annot) const;
    static void RmEmbedFont(pdf_obj* font);
    void GetEmbedFileFromRes(pdf_obj* resources);
    // Takes the images that no drawn content marked out of an /XObject dictionary; forms in it
    // are not entered.
    void RmExtraPictures(pdf_obj* xobjects);
    bool SetRmFont(int objnum, bool keep);
    void MergeVisibleLayers();
    void RemoveHiddenLayers();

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
    static bool Setimg(pdf_document* document, const std::string& data, const VTQRasterImage& bitmap,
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

private:
    void rmBookmark(pdf_obj* item, bool walkSiblings, std::set<int>& visited, int depth);
    void handleAnnotations(pdf_obj* page, int index);
    void markPage(int index);
    void pruneResources();
    void rmAltText();
    void reportProgress(int index) const;
    void collectEmbeddedFonts();

    // Resource dictionaries met by the page pass; pruned after the last page, so that entries a
    // later page draws from a shared dictionary survive.
    std::vector<pdf_obj*> m_resources;
};

// One optimisation of a MuPDF document in memory; `options` may be null (the defaults).
void OptimizePdf(pdf_document* document, OPT_OPTIMIZE* options);

extern "C" {
// A null document does nothing.
void VTQPDFOptimize(pdf_document* document, OPT_OPTIMIZE* options);
// Writes the document with the object-stream writer: flags 3 without encryption; 1 (an update)
// is not offered and fails; anything else writes the whole file. False for a null document.
bool VTQPDFOptimize_SaveAsCopy(pdf_document* document, FPDF_FILEWRITE* writer, unsigned long flags);
}
