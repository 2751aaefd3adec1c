/*
 * Reads, changes and draws one PDF page through MuPDF. ParseContent opens the page for use;
 * objects() then builds the object list on first need, and render draws through a guard device,
 * replaying a recorded display list for views and running the content afresh for print. Recordings
 * are keyed by the page's content and kept for a limited number of pages per document in one
 * shared cache. The page borrows its document, so a life token is tested before the document
 * pointer is followed. Edits to boxes or rotation refresh the stored bounds, and flattening closes
 * the page until it is parsed again.
 */
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFPageDrawings.h"

#include "core/render/VTQRenderSupport.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/content/VTQNumberText.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Counts the page itself as the first level, so a value that sits 64 or more parents above the
// page is not found.
constexpr int kMaxTreeDepth = 64;

// An inheritable page entry: the page, then its ancestors, with a visited set and a depth limit
// because a hostile page tree may loop.
pdf_obj* inherited(fz_context* ctx, pdf_obj* page, pdf_obj* key)
{
    // Holds resolved objects rather than references, so a loop is noticed however it is reached:
    // with a page under A, A under B and B under A again, the walk stops at the second visit to A.
    std::unordered_set<pdf_obj*> seen;
    pdf_obj* node = page;
    for (int depth = 0; node && depth < kMaxTreeDepth; ++depth) {
        pdf_obj* resolved = pdf_resolve_indirect(ctx, node);
        if (!resolved || !seen.insert(resolved).second)
            break;
        // The nearest value wins. It is borrowed from the dictionary it was found in, so a caller
        // that needs it for longer has to keep it.
        if (pdf_obj* value = pdf_dict_get(ctx, resolved, key))
            return value;
        node = pdf_dict_get(ctx, resolved, PDF_NAME(Parent));
    }
    return nullptr;
}

pdf_obj* boxKey(int box)
{
    switch (box) {
    case VTQPDFDisplayBoxMedia: return PDF_NAME(MediaBox);
    case VTQPDFDisplayBoxCrop: return PDF_NAME(CropBox);
    case VTQPDFDisplayBoxBleed: return PDF_NAME(BleedBox);
    case VTQPDFDisplayBoxTrim: return PDF_NAME(TrimBox);
    case VTQPDFDisplayBoxArt: return PDF_NAME(ArtBox);
    // A null key makes the box getter return an empty rectangle and the setter do nothing.
    default: return nullptr;
    }
}

bool readBoxArray(fz_context* ctx, pdf_obj* array, float out[4])
{
    // On failure the output is left as it was, which GetBoundsForBox relies on for its zero
    // default. Entries past the fourth are ignored, and the corners are passed on in the order
    // they are stored, not sorted.
    if (!pdf_is_array(ctx, array) || pdf_array_len(ctx, array) < 4)
        return false;
    for (int i = 0; i < 4; ++i)
        out[i] = pdf_array_get_real(ctx, array, i);
    return true;
}

_VTQ_RECT toVtq(fz_rect r)
{
    return {r.x0, r.y0, r.x1, r.y1};
}

// Sits between the interpreter and the draw device: drops painted text for the engine's
// no-text flag, and drops Type 3 glyphs whose box is out of all proportion to the page drawn.
// MuPDF renders a Type 3 glyph into a pixmap of its whole box first, so a hostile font matrix
// would otherwise ask for gigabytes.
struct GuardDevice {
    // Has to stay the first member: MuPDF hands the callbacks a pointer to this field, and G()
    // casts it back to the whole struct.
    fz_device super;
    // Borrowed. This device neither closes nor drops its target, so whoever made the target does
    // both, after this device is done with it.
    fz_device* target;
    bool dropText;
    // In square device pixels, as glyph boxes are measured after the page's matrix is applied.
    double maxGlyphArea;
};

GuardDevice* G(fz_device* dev) { return reinterpret_cast<GuardDevice*>(dev); }
fz_device* T(fz_device* dev) { return G(dev)->target; }

// Null when every glyph may be drawn as it is; else a copy without the oversized ones.
fz_text* withoutOversizedGlyphs(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm)
{
    // Asks about fonts before glyphs, so text without a Type 3 font, the common case, costs one
    // test per span and is drawn without a copy.
    bool needed = false;
    for (const fz_text_span* span = text->head; span && !needed; span = span->next)
        needed = fz_font_t3_procs(ctx, span->font) != nullptr;
    if (!needed)
        return nullptr;
    auto oversized = [&](const fz_text_span* span, const fz_text_item& item) {
        if (item.gid < 0 || !fz_font_t3_procs(ctx, span->font))
            return false;
        // A span shares one matrix between its glyphs; the position is stored per item. Both are
        // joined here to measure the glyph where it will be drawn, and again below when it is
        // copied.
        fz_matrix trm = span->trm;
        trm.e = item.x;
        trm.f = item.y;
        fz_rect box = fz_transform_rect(fz_bound_glyph(ctx, span->font, item.gid, trm), ctm);
        // An infinite box has no usable area to compare, so it is treated as too large.
        if (fz_is_infinite_rect(box))
            return true;
        double area = ((double)box.x1 - box.x0) * ((double)box.y1 - box.y0);
        return area > G(dev)->maxGlyphArea;
    };
    // A second pass that stops at the first oversized glyph. Text whose Type 3 glyphs are of
    // normal size is therefore still drawn from the original.
    bool any = false;
    for (const fz_text_span* span = text->head; span && !any; span = span->next)
        for (int i = 0; i < span->len && !any; ++i)
            any = oversized(span, span->items[i]);
    if (!any)
        return nullptr;
    fz_text* copy = fz_new_text(ctx);
    fz_try(ctx) {
        for (const fz_text_span* span = text->head; span; span = span->next)
            for (int i = 0; i < span->len; ++i) {
                const fz_text_item& item = span->items[i];
                // The same test as above decides again here, so the copy leaves out the glyphs
                // that made it necessary and keeps the order of the rest.
                if (oversized(span, item))
                    continue;
                fz_matrix trm = span->trm;
                trm.e = item.x;
                trm.f = item.y;
                fz_show_glyph(ctx, copy, span->font, trm, item.gid, item.ucs, span->wmode, span->bidi_level,
                              (fz_bidi_direction)span->markup_dir, (fz_text_language)span->language);
            }
    }
    fz_catch(ctx) {
        // The half-built copy belongs to this function until it is returned, so it is dropped
        // before the error goes on.
        fz_drop_text(ctx, copy);
        fz_rethrow(ctx);
    }
    return copy;
}

// Runs `paint` with the text to draw: the original, or its guarded copy.
template <typename Paint>
void guardedText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, Paint&& paint)
{
    // Null in the usual case, which fz_drop_text accepts, so the cleanup below needs no test. The
    // copy lives for the length of the paint call, whether that returns or throws.
    fz_text* copy = withoutOversizedGlyphs(ctx, dev, text, ctm);
    fz_try(ctx) {
        paint(copy ? copy : text);
    }
    fz_always(ctx) {
        fz_drop_text(ctx, copy);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

fz_device* newGuardDevice(fz_context* ctx, fz_device* target, bool dropText, fz_irect area)
{
    // The new device starts with empty callbacks, and MuPDF skips a call whose callback is empty.
    // Each kind of drawing that should reach the target therefore needs a forward below; one left
    // out would vanish from the page without an error.
    auto* dev = fz_new_derived_device(ctx, GuardDevice);
    dev->target = target;
    dev->dropText = dropText;
    double pixels = ((double)area.x1 - area.x0) * ((double)area.y1 - area.y0);
    // The limit is sixteen times the drawn area but at least 4194304 pixels. An area of 1000 by
    // 1000 allows 16 million; a 100 by 100 tile would allow just 160000, so there the floor
    // applies and ordinary large glyphs are still drawn.
    dev->maxGlyphArea = std::max(16.0 * pixels, 4.0 * 1024 * 1024);
    dev->super.fill_path = [](fz_context* c, fz_device* d, const fz_path* p, int eo, fz_matrix m, fz_colorspace* cs, const float* col, float a, fz_color_params cp) { fz_fill_path(c, T(d), p, eo, m, cs, col, a, cp); };
    dev->super.stroke_path = [](fz_context* c, fz_device* d, const fz_path* p, const fz_stroke_state* s, fz_matrix m, fz_colorspace* cs, const float* col, float a, fz_color_params cp) { fz_stroke_path(c, T(d), p, s, m, cs, col, a, cp); };
    dev->super.clip_path = [](fz_context* c, fz_device* d, const fz_path* p, int eo, fz_matrix m, fz_rect sc) { fz_clip_path(c, T(d), p, eo, m, sc); };
    dev->super.clip_stroke_path = [](fz_context* c, fz_device* d, const fz_path* p, const fz_stroke_state* s, fz_matrix m, fz_rect sc) { fz_clip_stroke_path(c, T(d), p, s, m, sc); };
    dev->super.fill_text = [](fz_context* c, fz_device* d, const fz_text* t, fz_matrix m, fz_colorspace* cs, const float* col, float a, fz_color_params cp) {
        // Text is dropped before the glyph check, so a render without text does not pay for
        // measuring it.
        if (!G(d)->dropText)
            guardedText(c, d, t, m, [&](const fz_text* g) { fz_fill_text(c, T(d), g, m, cs, col, a, cp); });
    };
    dev->super.stroke_text = [](fz_context* c, fz_device* d, const fz_text* t, const fz_stroke_state* s, fz_matrix m, fz_colorspace* cs, const float* col, float a, fz_color_params cp) {
        if (!G(d)->dropText)
            guardedText(c, d, t, m, [&](const fz_text* g) { fz_stroke_text(c, T(d), g, s, m, cs, col, a, cp); });
    };
    // Text used as a clip still clips what follows; only painted text goes.
    dev->super.clip_text = [](fz_context* c, fz_device* d, const fz_text* t, fz_matrix m, fz_rect sc) {
        guardedText(c, d, t, m, [&](const fz_text* g) { fz_clip_text(c, T(d), g, m, sc); });
    };
    dev->super.clip_stroke_text = [](fz_context* c, fz_device* d, const fz_text* t, const fz_stroke_state* s, fz_matrix m, fz_rect sc) {
        guardedText(c, d, t, m, [&](const fz_text* g) { fz_clip_stroke_text(c, T(d), g, s, m, sc); });
    };
    // Ignored text paints nothing, so it is passed on without the glyph check.
    dev->super.ignore_text = [](fz_context* c, fz_device* d, const fz_text* t, fz_matrix m) { fz_ignore_text(c, T(d), t, m); };
    dev->super.fill_shade = [](fz_context* c, fz_device* d, fz_shade* s, fz_matrix m, float a, fz_color_params cp) { fz_fill_shade(c, T(d), s, m, a, cp); };
    dev->super.fill_image = [](fz_context* c, fz_device* d, fz_image* i, fz_matrix m, float a, fz_color_params cp) { fz_fill_image(c, T(d), i, m, a, cp); };
    dev->super.fill_image_mask = [](fz_context* c, fz_device* d, fz_image* i, fz_matrix m, fz_colorspace* cs, const float* col, float a, fz_color_params cp) { fz_fill_image_mask(c, T(d), i, m, cs, col, a, cp); };
    dev->super.clip_image_mask = [](fz_context* c, fz_device* d, fz_image* i, fz_matrix m, fz_rect sc) { fz_clip_image_mask(c, T(d), i, m, sc); };
    dev->super.pop_clip = [](fz_context* c, fz_device* d) { fz_pop_clip(c, T(d)); };
    dev->super.begin_mask = [](fz_context* c, fz_device* d, fz_rect r, int l, fz_colorspace* cs, const float* bc, fz_color_params cp) { fz_begin_mask(c, T(d), r, l, cs, bc, cp); };
    dev->super.end_mask = [](fz_context* c, fz_device* d) { fz_end_mask(c, T(d)); };
    dev->super.begin_group = [](fz_context* c, fz_device* d, fz_rect r, fz_colorspace* cs, int i, int k, int b, float a) { fz_begin_group(c, T(d), r, cs, i, k, b, a); };
    dev->super.end_group = [](fz_context* c, fz_device* d) { fz_end_group(c, T(d)); };
    // The result has to be handed back: a nonzero value tells the caller that the target already
    // has this tile cached and its content need not be run again.
    dev->super.begin_tile = [](fz_context* c, fz_device* d, fz_rect a, fz_rect v, float xs, float ys, fz_matrix m, int id) { return fz_begin_tile_id(c, T(d), a, v, xs, ys, m, id); };
    dev->super.end_tile = [](fz_context* c, fz_device* d) { fz_end_tile(c, T(d)); };
    dev->super.render_flags = [](fz_context* c, fz_device* d, int s, int cl) { fz_render_flags(c, T(d), s, cl); };
    dev->super.set_default_colorspaces = [](fz_context* c, fz_device* d, fz_default_colorspaces* dcs) { fz_set_default_colorspaces(c, T(d), dcs); };
    dev->super.begin_layer = [](fz_context* c, fz_device* d, const char* n) { fz_begin_layer(c, T(d), n); };
    dev->super.end_layer = [](fz_context* c, fz_device* d) { fz_end_layer(c, T(d)); };
    return &dev->super;
}

using vtq::render::appearanceMatrix;
using vtq::render::normalAppearance;

// `asShown`: as the page view shows the page, without pop-ups and reply notes (they show in their
// annotation's note and reply list) and with highlights multiplying what lies under them.
void runAnnotations(fz_context* ctx, pdf_document* doc, pdf_obj* page, fz_device* dev, fz_matrix ctm,
                    bool printing, bool widgets, bool others, bool asShown = false)
{
    // The same word picks the optional-content state for the annotation's own group below and for
    // the content inside its appearance.
    const char* usage = printing ? "Print" : "View";
    pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
    int n = pdf_array_len(ctx, annots);
    for (int i = 0; i < n; ++i) {
        pdf_obj* annot = pdf_array_get(ctx, annots, i);
        if (!pdf_is_dict(ctx, annot))
            continue;
        pdf_obj* subtype = pdf_dict_get(ctx, annot, PDF_NAME(Subtype));
        bool isWidget = pdf_name_eq(ctx, subtype, PDF_NAME(Widget));
        if (isWidget ? !widgets : !others)
            continue;
        if (asShown && (pdf_name_eq(ctx, subtype, PDF_NAME(Popup)) ||
                        (pdf_name_eq(ctx, subtype, PDF_NAME(Text)) && pdf_dict_get(ctx, annot, PDF_NAME(IRT)))))
            continue;
        int flags = pdf_dict_get_int(ctx, annot, PDF_NAME(F));
        if (flags & 2)  // hidden
            continue;
        // Bit 4 means print and bit 32 means do not view. Flags of 0 are viewed but not printed, 4
        // is both viewed and printed, and 36 is printed but not viewed.
        if (printing ? !(flags & 4) : (flags & 32) != 0)
            continue;
        pdf_obj* oc = pdf_dict_get(ctx, annot, PDF_NAME(OC));
        if (oc && pdf_is_ocg_hidden(ctx, doc, nullptr, usage, oc))
            continue;
        pdf_obj* ap = normalAppearance(ctx, annot);
        if (!ap)
            continue;
        const volatile bool multiply = asShown && pdf_name_eq(ctx, subtype, PDF_NAME(Highlight));
        // Set once the group is open, so the cleanup closes a group exactly when one was begun. A
        // failure in fz_begin_group itself leaves it false, and the device's group nesting stays
        // balanced for the next annotation.
        volatile bool grouped = false;
        fz_try(ctx) {
            // The appearance's placement is applied first, then the page's matrix, which takes the
            // result to device space.
            fz_matrix m = fz_concat(appearanceMatrix(ctx, annot, ap), ctm);
            if (multiply) {
                // Isolated, so that an appearance multiplying by itself is not multiplied twice.
                fz_begin_group(ctx, dev, fz_transform_rect(pdf_xobject_bbox(ctx, ap), m), nullptr, 1, 0,
                               FZ_BLEND_MULTIPLY, 1);
                grouped = true;
            }
            vtq::render::runStream(ctx, doc, dev, m, usage, pdf_xobject_resources(ctx, ap), ap);
        }
        fz_always(ctx) {
            if (grouped)
                fz_end_group(ctx, dev);
        }
        fz_catch(ctx) {
            // One broken appearance does not stop the others.
        }
    }
}

// What the recorded drawing was made from: the page's content and resource entries, and the
// stream data behind its content streams and its own XObjects. Anything an edit writes there
// changes one of them, so a recording is replayed only while they are all the same. Kept
// references make sure an address cannot come back for another object.
struct ContentKey {
    struct Stream {
        int num = 0;
        int64_t offset = 0;
        fz_buffer* data = nullptr;  // kept; the stream as changed in memory, else null
        bool operator==(const Stream& o) const { return num == o.num && offset == o.offset && data == o.data; }
    };
    pdf_obj* contents = nullptr;   // kept
    pdf_obj* resources = nullptr;  // kept
    std::vector<int> items;        // the objects of a content array, in order
    std::vector<Stream> streams;
    bool valid = false;

    // An invalid key equals nothing, not even another invalid one, so a page that could not be
    // read is recorded again rather than replayed.
    bool operator==(const ContentKey& o) const
    {
        return valid && o.valid && contents == o.contents && resources == o.resources && items == o.items &&
               streams == o.streams;
    }
    // The references are dropped by hand, since the struct has no destructor and copying it copies
    // bare pointers. One copy alone may be released, and an invalid key has to be released too,
    // because it may already hold references.
    void release(fz_context* ctx)
    {
        if (!ctx)
            return;
        pdf_drop_obj(ctx, contents);
        pdf_drop_obj(ctx, resources);
        for (Stream& stream : streams)
            fz_drop_buffer(ctx, stream.data);
        contents = resources = nullptr;
        streams.clear();
        valid = false;
    }
};

// The key of the page as it is now; not valid when it cannot be read, and then nothing is
// replayed.
constexpr int kMaxKeyedStreams = 256;

pdf_xref_entry* xrefEntry(fz_context* ctx, pdf_document* doc, int num)
{
    // Volatile because MuPDF's try is built on setjmp and longjmp: a plain local changed inside
    // the block may have lost its value when it is read after a throw.
    pdf_xref_entry* volatile entry = nullptr;
    fz_try(ctx) {
        // Object 0 and numbers past the table have no usable entry. The entry returned is borrowed
        // from the document's table.
        if (num > 0 && num < pdf_xref_len(ctx, doc))
            entry = pdf_get_xref_entry(ctx, doc, num);
    }
    fz_catch(ctx) {
        entry = nullptr;
    }
    return entry;
}

// Works in two steps. The first collects object numbers and references inside the MuPDF block into
// fixed arrays; the second looks up each number's stream offset and buffer and fills the vectors.
// The caller owns the references in the result and releases them, valid or not.
ContentKey contentKey(fz_context* ctx, pdf_document* doc, pdf_obj* page)
{
    ContentKey key;
    // Read into plain values first: nothing that allocates in C++ runs inside the MuPDF scope.
    int nums[kMaxKeyedStreams];
    volatile int count = 0;
    volatile bool ok = true;
    int arrayItems[kMaxKeyedStreams];
    volatile int itemCount = 0;
    pdf_obj* volatile contents = nullptr;
    pdf_obj* volatile resources = nullptr;
    fz_try(ctx) {
        pdf_obj* c = pdf_dict_get(ctx, page, PDF_NAME(Contents));
        pdf_obj* r = inherited(ctx, page, PDF_NAME(Resources));
        auto add = [&](pdf_obj* stream) {
            // A direct object has no number and no table entry to compare, so it is covered by the
            // reference kept on its container alone.
            if (!pdf_is_indirect(ctx, stream))
                return;
            // With more streams than the arrays hold, the key is made invalid instead of being cut
            // short: a change in a stream left out would otherwise go unnoticed and an old drawing
            // be replayed.
            if (count >= kMaxKeyedStreams) {
                ok = false;
                return;
            }
            nums[count] = pdf_to_num(ctx, stream);
            count = count + 1;
        };
        if (pdf_is_array(ctx, c)) {
            int n = pdf_array_len(ctx, c);
            if (n > kMaxKeyedStreams)
                ok = false;
            for (int i = 0; i < n && ok; ++i) {
                pdf_obj* item = pdf_array_get(ctx, c, i);
                // The order is recorded next to the streams, because an edit may change the array
                // in place: its address stays the same while its items move or are replaced.
                arrayItems[itemCount] = pdf_to_num(ctx, item);
                itemCount = itemCount + 1;
                add(item);
            }
        } else {
            add(c);
        }
        pdf_obj* xobjects = pdf_dict_get(ctx, r, PDF_NAME(XObject));
        int n = pdf_dict_len(ctx, xobjects);
        for (int i = 0; i < n && ok; ++i)
            add(pdf_dict_get_val(ctx, xobjects, i));
        // Taken last in the block, so an earlier throw leaves both pointers null and no reference
        // is lost.
        contents = pdf_keep_obj(ctx, c);
        resources = pdf_keep_obj(ctx, r);
    }
    fz_catch(ctx) {
        ok = false;
    }
    key.contents = contents;
    key.resources = resources;
    key.items.assign(arrayItems, arrayItems + itemCount);
    if (!ok)
        return key;
    key.streams.reserve((size_t)count);
    for (int i = 0; i < count; ++i) {
        ContentKey::Stream stream;
        stream.num = nums[i];
        // A number without an entry still goes into the key, with offset 0 and no buffer, so it
        // compares like the rest.
        if (pdf_xref_entry* entry = xrefEntry(ctx, doc, stream.num)) {
            stream.offset = entry->stm_ofs;
            // Keeping the buffer holds its address. A stream rewritten in memory gets another
            // buffer, and the new one cannot be handed the address of the one recorded here.
            stream.data = fz_keep_buffer(ctx, entry->stm_buf);
        }
        key.streams.push_back(stream);
    }
    key.valid = true;
    return key;
}

}  // namespace

struct VTQPDFPage::Drawing {
    fz_display_list* list = nullptr;  // kept
    ContentKey key;
    // Releases the list and the key's references together. It does not touch the cache, so it may
    // run while the cache's lock is held.
    ~Drawing()
    {
        fz_context* ctx = vtq::ctx();
        if (!ctx)
            return;
        fz_drop_display_list(ctx, list);
        key.release(ctx);
    }
};

// Defined here because Drawing is a complete type in this file, which deleting it requires.
void VTQPDFPage::DrawingDeleter::operator()(Drawing* drawing) const
{
    delete drawing;
}

// The pages of each document that keep a recorded drawing, most recently drawn first. A
// document's pages are used by one thread at a time, but different documents are not.
struct DrawingCache {
    static constexpr size_t kPagesPerDocument = 16;
    std::mutex mutex;
    std::unordered_map<const VTQPDFDocument*, std::list<VTQPDFPage*>> pages;

    // One cache for the process, created at first use; the language makes that creation safe
    // between threads.
    static DrawingCache& instance()
    {
        static DrawingCache cache;
        return cache;
    }
    // Moves the page to the front; returns the page that must give up its drawing, if any.
    VTQPDFPage* touch(VTQPDFPage* page)
    {
        // Removing before inserting keeps a page in the list once. When a seventeenth page is
        // drawn, the one drawn longest ago leaves the list; its drawing is not freed here, so the
        // caller has to reset it or the page would hold a drawing the cache no longer knows.
        std::lock_guard<std::mutex> lock(mutex);
        auto& list = pages[page->m_pDocument];
        list.remove(page);
        list.push_front(page);
        if (list.size() <= kPagesPerDocument)
            return nullptr;
        VTQPDFPage* victim = list.back();
        list.pop_back();
        return victim;
    }
    void dropAll()
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Each listed page gives up its drawing before the lists are cleared, which keeps the two
        // in step: a page holds a drawing as long as it is listed.
        for (auto& [document, kept] : pages)
            for (VTQPDFPage* page : kept)
                page->m_drawing.reset();
        pages.clear();
    }
    void dropDocument(const VTQPDFDocument* document)
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = pages.find(document);
        if (it == pages.end())
            return;
        for (VTQPDFPage* page : it->second)
            page->m_drawing.reset();
        pages.erase(it);
    }
    size_t count(const VTQPDFDocument* document)
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = pages.find(document);
        return it == pages.end() ? 0 : it->second.size();
    }
    void forget(VTQPDFPage* page)
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = pages.find(page->m_pDocument);
        if (it == pages.end())
            return;
        it->second.remove(page);
        // An entry without pages is removed, so the map does not keep the address of a document
        // that has no drawings left.
        if (it->second.empty())
            pages.erase(it);
    }
};

void VTQDropRecordedDrawings()
{
    DrawingCache::instance().dropAll();
}

void VTQReleaseDocumentDrawings(const VTQPDFDocument* document)
{
    if (!document)
        return;
    // The recordings go first. They hold references to fonts and images, and those would stay in
    // memory if only the store were emptied.
    DrawingCache::instance().dropDocument(document);
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document->GetDocument())
        return;
    fz_try(ctx) {
        pdf_empty_store(ctx, document->GetDocument());
    }
    fz_catch(ctx) {
        // Nothing is lost: what stays in the store goes when the store needs room.
    }
}

size_t VTQRecordedDrawingCount(const VTQPDFDocument* document)
{
    return DrawingCache::instance().count(document);
}

void VTQPDFPage::keepDrawing(fz_display_list* list)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = GetPDFDocument();
    // Takes over the caller's reference to the list on each path: it ends up in m_drawing or is
    // dropped. The page's former drawing goes first, so the cache lists the page afresh.
    dropDrawing();
    if (!ctx || !doc || !list) {
        if (ctx)
            fz_drop_display_list(ctx, list);
        return;
    }
    std::unique_ptr<Drawing, DrawingDeleter> drawing(new Drawing);
    drawing->list = list;
    drawing->key = contentKey(ctx, doc, m_pPage);
    // Leaving here destroys the local drawing, and with it the list and whatever references the
    // key holds.
    if (!drawing->key.valid)
        return;
    m_drawing = std::move(drawing);
    // The page just moved to the front of a list longer than the limit, so the one given up at the
    // back is another page.
    if (VTQPDFPage* victim = DrawingCache::instance().touch(this))
        victim->m_drawing.reset();
}

void VTQPDFPage::dropDrawing()
{
    if (!m_drawing)
        return;
    DrawingCache::instance().forget(this);
    m_drawing.reset();
}

fz_display_list* VTQPDFPage::drawing(pdf_document* doc)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc)
        return nullptr;
    if (m_drawing) {
        // Reading the key again on each view costs some lookups but catches edits made anywhere in
        // the program, without those having to report them.
        ContentKey now = contentKey(ctx, doc, m_pPage);
        bool same = now == m_drawing->key;
        // The fresh key was needed for the comparison alone; the stored one keeps its own
        // references.
        now.release(ctx);
        if (same) {
            // The page is already listed, so moving it to the front does not lengthen the list and
            // no other page has to give up its drawing.
            DrawingCache::instance().touch(this);
            return m_drawing->list;
        }
        dropDrawing();
    }
    // Recorded now, so that the next renders of the page (tiles, zoom steps) replay it.
    fz_display_list* volatile list = nullptr;
    fz_device* volatile recorder = nullptr;
    volatile bool ok = true;
    fz_try(ctx) {
        // Recorded without bounds and, below, under the identity matrix, so one list serves any
        // zoom, rotation or tile. The \"View\" setting is fixed in it, which is why print renders
        // do not use it.
        list = fz_new_display_list(ctx, fz_infinite_rect);
        recorder = fz_new_list_device(ctx, list);
        vtq::render::runPage(ctx, doc, m_pPage, recorder, fz_identity, "View",
                             inherited(ctx, m_pPage, PDF_NAME(Resources)), pdf_dict_get(ctx, m_pPage, PDF_NAME(Contents)));
        // Closing completes the recording and may itself throw, so it is inside the block, while
        // dropping the device is left to the cleanup that runs either way.
        fz_close_device(ctx, recorder);
    }
    fz_always(ctx) {
        fz_drop_device(ctx, recorder);
    }
    fz_catch(ctx) {
        ok = false;
    }
    // A list cut off by an error is not kept, or later renders would replay the incomplete page as
    // if it were whole.
    if (!ok) {
        // Damaged content: the renderer draws what it can straight from the page.
        fz_drop_display_list(ctx, list);
        return nullptr;
    }
    // The list may be gone after this call if no valid key could be made, hence the test below. A
    // null result sends render to the page's content. A list that is returned stays owned by the
    // page.
    keepDrawing(list);
    return m_drawing ? m_drawing->list : nullptr;
}

namespace {

// Whether every alpha byte of `width` 32-bit pixels is 0xff. Sixteen pixels at a time in four
// independent registers, so that the test keeps up with the memory it reads: a page at 150 dpi
// is eight megabytes, read before every render into it.
bool opaqueRow(const uint8_t* row, int width)
{
    int x = 0;
#if defined(__SSE2__)
    // Starts from all ones and ANDs pixels in, so a zero bit in one alpha byte stays zero to the
    // end. The verdict is then read once per row instead of once per pixel.
    __m128i a0 = _mm_set1_epi32(-1), a1 = a0, a2 = a0, a3 = a0;
    for (; x + 16 <= width; x += 16) {
        const auto* at = reinterpret_cast<const __m128i*>(row + (int64_t)x * 4);
        a0 = _mm_and_si128(a0, _mm_loadu_si128(at));
        a1 = _mm_and_si128(a1, _mm_loadu_si128(at + 1));
        a2 = _mm_and_si128(a2, _mm_loadu_si128(at + 2));
        a3 = _mm_and_si128(a3, _mm_loadu_si128(at + 3));
    }
    const __m128i alpha = _mm_set1_epi32((int)0xff000000u);
    __m128i both = _mm_and_si128(_mm_and_si128(a0, a1), _mm_and_si128(a2, a3));
    // The mask keeps the fourth byte of each pixel. The comparison fills a lane with ones when its
    // alpha is still 0xff, and 0xffff means that all four lanes passed.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(both, alpha), alpha)) != 0xffff)
        return false;
#else
    uint64_t all = ~uint64_t(0);
    // The same idea with two pixels per step: in a little-endian load, bytes 3 and 7 are the
    // alphas that the mask below selects.
    for (; x + 2 <= width; x += 2) {
        uint64_t two;
        std::memcpy(&two, row + (int64_t)x * 4, 8);
        all &= two;
    }
    if ((all & 0xff000000ff000000ull) != 0xff000000ff000000ull)
        return false;
#endif
    // Handles what the wide loop left over. With 35 pixels, the sixteen-pixel loop runs twice and
    // three pixels remain for this one.
    for (; x < width; ++x)
        if (row[(int64_t)x * 4 + 3] != 0xff)
            return false;
    return true;
}

void setOpaque(uint8_t* row, int width)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32((int)0xff000000u);
    // ORs in the top byte of each pixel, so the colour bytes keep their values; the loop after it
    // sets the last pixels one by one.
    for (; x + 4 <= width; x += 4) {
        auto* at = reinterpret_cast<__m128i*>(row + (int64_t)x * 4);
        _mm_storeu_si128(at, _mm_or_si128(_mm_loadu_si128(at), alpha));
    }
#endif
    for (; x < width; ++x)
        row[(int64_t)x * 4 + 3] = 0xff;
}

// Whether MuPDF may draw into the bitmap itself: a plain render of a 24- or 32-bit bitmap whose
// pixels are opaque in the area. A 32-bit bitmap without alpha gets its fourth byte set first.
bool directTarget(FPDF_BITMAP bitmap, fz_irect area, int flags)
{
    // Grey and dark output change the finished colours, so such a render needs a pixmap of its own
    // and is composed afterwards.
    if (flags & (FPDF_GRAYSCALE | VTQ_RENDER_DARK))
        return false;
    if (bitmap->format == VTQPDFBitmap_Rgb)
        return true;
    if (bitmap->format != VTQPDFBitmap_Argb && bitmap->format != VTQPDFBitmap_Rgb32)
        return false;
    const bool setAlpha = bitmap->format == VTQPDFBitmap_Rgb32;
    const int width = area.x1 - area.x0;
    for (int y = area.y0; y < area.y1; ++y) {
        uint8_t* p = bitmap->buffer + (int64_t)y * bitmap->stride + (int64_t)area.x0 * 4 + 3;
        // The fourth byte of this format carries no meaning for its users, but MuPDF will read it
        // as alpha, so it is made 0xff instead of being tested.
        if (setAlpha) {
            setOpaque(p - 3, width);
            continue;
        }
        // One translucent pixel is enough to refuse: straight alpha in the bitmap and
        // premultiplied alpha in MuPDF agree only where alpha is 0xff.
        if (!opaqueRow(p - 3, width))
            return false;
    }
    return true;
}

std::string formatNumber(float v)
{
    std::string s = vtq::fixedText(v, 4);
    // Trims zeros only after a decimal point, so \"100\" is not cut to \"1\". \"1.5000\" becomes
    // \"1.5\", \"2.0000\" becomes \"2\", and \"-0.0000\" first becomes \"-0\" and then \"0\"
    // below.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    if (s == "-0")
        s = "0";
    return s;
}

}  // namespace

VTQPDFPage::VTQPDFPage(VTQPDFDocument* document, int index) : m_pDocument(document)
{
    fz_context* ctx = vtq::ctx();
    // Each early return leaves the page without a dictionary; the other methods test for that and
    // return empty results.
    if (!ctx || !document || !document->GetDocument() || index < 0)
        return;
    m_documentAlive = document->GetPageLifeToken();
    pdf_document* doc = document->GetDocument();
    pdf_obj* volatile page = nullptr;
    fz_try(ctx) {
        if (index < pdf_count_pages(ctx, doc))
            page = pdf_lookup_page_obj(ctx, doc, index);
    }
    fz_catch(ctx) {
        page = nullptr;
    }
    if (!pdf_is_dict(ctx, page))
        return;
    // The document keeps the dictionary for the page, and the destructor hands it back through
    // ReleasePageDict. The bounds are read from it, so they come second.
    m_pPage = document->KeepPageDict(page);
    recomputeBounds();
}

VTQPDFPage::~VTQPDFPage()
{
    // The order of the tests matters: the life token is asked before the document pointer is
    // followed, since the document may already be destroyed.
    const bool documentGone = !m_pDocument || m_documentAlive.expired() || !m_pDocument->GetDocument();
    if (documentGone) {
        std::puts("Releasing the document object before releasing the page can lead to a crash.");
        // The objects borrow from the document; what they keep on their own is still released.
    }
    // Works with the document gone as well: the cache uses the document's address as a key and
    // does not follow it.
    dropDrawing();
    ReleaseObjects();
    // A document that went first took its dictionary back.
    if (!documentGone)
        m_pDocument->ReleasePageDict(m_pPage);
    m_pPage = nullptr;
}

pdf_document* VTQPDFPage::GetPDFDocument() const
{
    // The other methods get the MuPDF document through here, so a page that outlived its document
    // sees null instead of a dangling pointer.
    if (!m_pDocument || m_documentAlive.expired())
        return nullptr;
    return m_pDocument->GetDocument();
}

void VTQPDFPage::recomputeBounds()
{
    fz_context* ctx = vtq::ctx();
    m_bounds = fz_empty_rect;
    m_rotation = 0;
    if (!ctx || !m_pPage)
        return;
    fz_try(ctx) {
        float v[4];
        // US Letter in points stands in when there is no MediaBox or it has no area. Corners may
        // be stored in either order, so they are sorted before use.
        fz_rect media = fz_make_rect(0, 0, 612, 792);
        if (readBoxArray(ctx, inherited(ctx, m_pPage, PDF_NAME(MediaBox)), v)) {
            fz_rect r = fz_make_rect(std::min(v[0], v[2]), std::min(v[1], v[3]),
                                     std::max(v[0], v[2]), std::max(v[1], v[3]));
            if (!fz_is_empty_rect(r) && r.x1 > r.x0 && r.y1 > r.y0)
                media = r;
        }
        m_bounds = media;
        if (readBoxArray(ctx, inherited(ctx, m_pPage, PDF_NAME(CropBox)), v)) {
            fz_rect crop = fz_make_rect(std::min(v[0], v[2]), std::min(v[1], v[3]),
                                        std::max(v[0], v[2]), std::max(v[1], v[3]));
            // The crop box counts only where it overlaps the media box: [-10 0 300 900] on a 612
            // by 792 page gives [0 0 300 792]. Without an overlap the media box stays.
            fz_rect clipped = fz_intersect_rect(crop, media);
            if (clipped.x1 > clipped.x0 && clipped.y1 > clipped.y0)
                m_bounds = clipped;
        }
        int rotate = pdf_to_int(ctx, inherited(ctx, m_pPage, PDF_NAME(Rotate)));
        // Quarter turns from 0 to 3, negative angles included: 270 gives 3, -90 gives -1 & 3 = 3,
        // and 450 gives 5 & 3 = 1. An angle under 90, such as 45, counts as none.
        m_rotation = (rotate / 90) & 3;
    }
    fz_catch(ctx) {
    }
}

int VTQPDFPage::ParseContent()
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = GetPDFDocument();
    // Returns 1 for the call that opens the page and 0 when it is already open or cannot be
    // opened. No content is read here: the flag lets objects() build its list and render draw.
    if (!ctx || !m_pPage || !doc || m_parsed)
        return 0;
    m_parsed = true;
    ReleaseObjects();
    return 1;
}

void VTQPDFPage::ReleaseObjects()
{
    // Swapping with a temporary destroys the old objects at the end of the statement. The exchange
    // clears m_built in the same step, so the document's count goes down once for each time it
    // went up, however often this is called.
    VTQPageObjectList().swap(m_objects);
    if (std::exchange(m_built, false) && m_pDocument && !m_documentAlive.expired())
        m_pDocument->CountPageWithObjects(-1);
}

void VTQPDFPage::ReleaseObjectsAndResources()
{
    ReleaseObjects();
    // The store belongs to the whole document, so it is emptied only when no page has its objects
    // built. The page stays parsed, and the next call to objects() builds the list again.
    if (!m_pDocument || m_documentAlive.expired() || m_pDocument->PagesWithObjects() > 0)
        return;
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = GetPDFDocument();
    if (!ctx || !doc)
        return;
    fz_try(ctx) {
        pdf_empty_store(ctx, doc);
    }
    fz_catch(ctx) {
    }
}

VTQPageObjectList& VTQPDFPage::objects() const
{
    if (m_parsed && !m_built) {
        // Marked as built before building, so a page that yields nothing is not tried again on
        // each call. The count raised here is the one ReleaseObjects takes back.
        m_built = true;
        if (m_pDocument && !m_documentAlive.expired())
            m_pDocument->CountPageWithObjects(1);
        fz_context* ctx = vtq::ctx();
        pdf_document* doc = GetPDFDocument();
        if (ctx && doc && m_pPage)
            VTQBuildPageObjects(ctx, doc, m_pPage, m_objects);
    }
    return m_objects;
}

VTQPageObject* VTQPDFPage::GetObject(int index) const
{
    const VTQPageObjectList& list = objects();
    if (index < 0 || index >= (int)list.size())
        return nullptr;
    // Owned by the list: the pointer is good until the objects are released, which ParseContent
    // and Flatten also do.
    return list[index].get();
}

_VTQ_RECT VTQPDFPage::GetBounds() const
{
    if (!m_pPage)
        return {};
    return toVtq(m_bounds);
}

_VTQ_RECT VTQPDFPage::GetBoundsForBox(VTQPDFDisplayBox box) const
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* key = boxKey(box);
    if (!ctx || !m_pPage || !key)
        return {};
    // Stays zero when neither dictionary has the box, so the result is then an empty rectangle.
    // Unlike GetBounds, the value is not clipped to the media box and has no default size.
    float v[4] = {0, 0, 0, 0};
    fz_try(ctx) {
        // The page, then its immediate parent: boxes are looked up no further up the tree.
        if (!readBoxArray(ctx, pdf_dict_get(ctx, m_pPage, key), v))
            readBoxArray(ctx, pdf_dict_get(ctx, pdf_dict_get(ctx, m_pPage, PDF_NAME(Parent)), key), v);
    }
    fz_catch(ctx) {
        return {};
    }
    return {std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]), std::max(v[1], v[3])};
}

void VTQPDFPage::SetBoundsForBox(VTQPDFDisplayBox box, _VTQ_RECT rect)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = GetPDFDocument();
    pdf_obj* key = boxKey(box);
    if (!ctx || !doc || !m_pPage || !key)
        return;
    fz_try(ctx) {
        // Written into the page's own dictionary, so a box inherited from the page tree stays as
        // it is for the other pages. PDF order is left, bottom, right, top.
        pdf_obj* array = pdf_dict_put_array(ctx, m_pPage, key, 4);
        pdf_array_push_real(ctx, array, rect.left);
        pdf_array_push_real(ctx, array, rect.bottom);
        pdf_array_push_real(ctx, array, rect.right);
        pdf_array_push_real(ctx, array, rect.top);
    }
    fz_catch(ctx) {
    }
    // Done after a failure too, so the stored bounds follow what the dictionary really holds.
    recomputeBounds();
}

_VTQ_SIZE VTQPDFPage::GetSize() const
{
    if (!m_pPage)
        return {};
    float w = m_bounds.x1 - m_bounds.x0, h = m_bounds.y1 - m_bounds.y0;
    // Odd quarter turns show the page on its side: a 612 by 792 page with rotation 1 reports 792
    // by 612.
    if (m_rotation % 2)
        std::swap(w, h);
    return {w, h};
}

int VTQPDFPage::GetRotation() const
{
    return m_pPage ? m_rotation : -1;
}

void VTQPDFPage::SetRotation(int quarterTurns)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_pPage || !GetPDFDocument())
        return;
    fz_try(ctx) {
        // Five turns are written as 90 and -1 as -90; recomputeBounds below reads the latter back
        // as rotation 3.
        pdf_dict_put_int(ctx, m_pPage, PDF_NAME(Rotate), (quarterTurns % 4) * 90);
    }
    fz_catch(ctx) {
    }
    recomputeBounds();
}

int VTQPDFPage::GetAnnotCount() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_pPage || !GetPDFDocument())
        return 0;
    volatile int n = 0;
    fz_try(ctx) {
        n = pdf_array_len(ctx, pdf_dict_get(ctx, m_pPage, PDF_NAME(Annots)));
    }
    fz_catch(ctx) {
        n = 0;
    }
    return n;
}

bool WhitePath(const VTQPathObject* path)
{
    if (!path)
        return true;
    // Decides whether GetCropBounds may leave the path out. A white fill without a visible stroke
    // counts as white, and so does a null path. A path with fillMode 0 does not, even when its
    // stroke is white.
    const VTQGraphState& gs = path->graphState;
    bool visibleStroke = (gs.strokeAlpha != 0 || gs.lineWidth > 0) && gs.stroke.rgb() != 0xFFFFFF && path->stroke;
    bool visibleFill = gs.fillAlpha != 0 && gs.fill.rgb() != 0xFFFFFF;
    bool noFill = path->fillMode == 0;
    return !(visibleStroke || visibleFill || noFill);
}

_VTQ_RECT VTQPDFPage::GetCropBounds() const
{
    bool any = false;
    // Has no value until the first rectangle is united, so it is read only when any is set.
    _VTQ_RECT box;
    auto unite = [&](_VTQ_RECT r) {
        if (!any) {
            box = r;
            any = true;
            return;
        }
        box.left = std::min(box.left, r.left);
        box.bottom = std::min(box.bottom, r.bottom);
        box.right = std::max(box.right, r.right);
        box.top = std::max(box.top, r.top);
    };
    for (const auto& object : objects()) {
        if (object->type() == VTQPageObjectUnknown)
            continue;
        // A white background rectangle would stretch the result to the whole page and hide the
        // extent of the visible content.
        if (object->type() == VTQPageObjectPath && WhitePath(static_cast<const VTQPathObject*>(object.get())))
            continue;
        if (!object->hasBounds())
            continue;
        // The objects come from objects(), so on a page that has not been parsed the annotations
        // alone decide the result.
        unite(toVtq(object->bounds));
    }
    int count = GetAnnotCount();
    for (int i = 0; i < count; ++i) {
        VTQPDFAnnotation annot(const_cast<VTQPDFPage*>(this), i);
        _VTQ_RECT r;
        if (annot.GetRect(&r))
            unite(r);
    }
    // A page without visible content or annotations is reported at its full bounds rather than as
    // an empty box.
    return any ? box : GetBounds();
}

fz_matrix VTQPDFPage::GetDisplayMatrix(_VTQ_POINT origin, _VTQ_SIZE size, int rotation) const
{
    if (!m_pPage)
        return fz_identity;
    return GetDisplayMatrix(GetBounds(), origin, size, rotation);
}

fz_matrix VTQPDFPage::GetDisplayMatrix(_VTQ_RECT pageRect, _VTQ_POINT origin, _VTQ_SIZE size, int rotation) const
{
    float W = pageRect.right - pageRect.left, H = pageRect.top - pageRect.bottom;
    if (!m_pPage || W == 0 || H == 0)
        return fz_identity;
    // P moves the page's box to the origin and applies the page's own rotation; Wp and Hp are its
    // size after that. With rotation 1 on a 612 by 792 page, the corner (0, 0) goes to (0, 612),
    // inside a box 792 wide and 612 high.
    fz_matrix P;
    float Wp = W, Hp = H;
    switch (m_rotation) {
    case 1: P = fz_make_matrix(0, -1, 1, 0, -pageRect.bottom, pageRect.right); Wp = H; Hp = W; break;
    case 2: P = fz_make_matrix(-1, 0, 0, -1, pageRect.right, pageRect.top); break;
    case 3: P = fz_make_matrix(0, 1, -1, 0, pageRect.top, -pageRect.left); Wp = H; Hp = W; break;
    default: P = fz_make_matrix(1, 0, 0, 1, -pageRect.left, -pageRect.bottom); break;
    }
    // The edges are cut to whole pixels before scaling, so the page fills the pixel rectangle
    // exactly.
    float L = (int)origin.x, T = (int)origin.y, R = (int)(origin.x + size.width), Bt = (int)(origin.y + size.height);
    // Device positions of three corners of the turned page: p0 is its bottom left, p1 its top left
    // and p2 its bottom right. The extra rotation asked for by the caller only changes which
    // device corner each one gets.
    fz_point p0 {0, 0}, p1 {0, 0}, p2 {0, 0};
    switch (rotation % 4) {
    case 0: p0 = {L, Bt}; p1 = {L, T}; p2 = {R, Bt}; break;
    case 1: p0 = {L, T}; p1 = {R, T}; p2 = {L, Bt}; break;
    case 2: p0 = {R, T}; p1 = {R, Bt}; p2 = {L, T}; break;
    case 3: p0 = {R, Bt}; p1 = {L, Bt}; p2 = {R, T}; break;
    default: break;
    }
    // Maps (0, 0) to p0, (Wp, 0) to p2 and (0, Hp) to p1. For a 612 by 792 page shown at its own
    // size from the origin this is [1 0 0 -1 0 792], so the page's top edge lands on y = 0.
    fz_matrix M = fz_make_matrix((p2.x - p0.x) / Wp, (p2.y - p0.y) / Wp, (p1.x - p0.x) / Hp,
                                 (p1.y - p0.y) / Hp, p0.x, p0.y);
    return fz_concat(P, M);
}

_VTQ_POINT VTQPDFPage::ConvertPointToPage(_VTQ_POINT origin, _VTQ_SIZE size, int rotation, _VTQ_POINT device) const
{
    if (!m_pPage)
        return {};
    // Uses the matrix that drawing uses, inverted, so a point under the cursor maps back to the
    // page position drawn there for the same origin, size and rotation.
    fz_matrix m = GetDisplayMatrix(origin, size, rotation);
    fz_point p = fz_transform_point_xy(device.x, device.y, fz_invert_matrix(m));
    return {p.x, p.y};
}

_VTQ_POINT VTQPDFPage::ConvertPointFromPage(_VTQ_POINT origin, _VTQ_SIZE size, int rotation, _VTQ_POINT page) const
{
    if (!m_pPage)
        return {};
    fz_point p = fz_transform_point_xy(page.x, page.y, GetDisplayMatrix(origin, size, rotation));
    return {p.x, p.y};
}

void VTQPDFPage::render(FPDF_BITMAP bitmap, fz_matrix ctm, fz_irect clip, int flags, bool drawForms)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = GetPDFDocument();
    // Without ParseContent nothing is drawn. Flatten clears that flag, so the page has to be
    // parsed again before the next render.
    if (!ctx || !doc || !m_pPage || !m_parsed || !bitmap || !bitmap->buffer)
        return;
    // Limits the work to pixels the bitmap has; the pixmap and the guard's glyph limit are both
    // sized from this area.
    fz_irect area = fz_intersect_irect(clip, fz_make_irect(0, 0, bitmap->width, bitmap->height));
    if (fz_is_empty_irect(area))
        return;
    const bool printing = flags & FPDF_PRINTING;
    const char* usage = printing ? "Print" : "View";
    const bool direct = directTarget(bitmap, area, flags);
    fz_pixmap* volatile pix = nullptr;
    fz_device* volatile draw = nullptr;
    fz_device* volatile dev = nullptr;
    fz_try(ctx) {
        if (direct) {
            // An opaque bitmap is its own premultiplied backdrop: MuPDF draws straight into it.
            int bpp = (bitmap->format & 0xff) / 8;
            fz_colorspace* cs = (flags & FPDF_REVERSE_BYTE_ORDER) ? fz_device_rgb(ctx) : fz_device_bgr(ctx);
            unsigned char* origin = bitmap->buffer + (int64_t)area.y0 * bitmap->stride + (int64_t)area.x0 * bpp;
            // The pixmap wraps the bitmap's memory without owning it, so dropping it later leaves
            // the buffer to the caller. It has an alpha channel for 4-byte pixels and none for
            // 3-byte ones.
            pix = fz_new_pixmap_with_data(ctx, cs, area.x1 - area.x0, area.y1 - area.y0, nullptr, bpp == 4,
                                          bitmap->stride, origin);
            // The pixmap starts at the area's corner, so its position is set to match; otherwise
            // drawing would shift by that corner, because the matrix counts from the bitmap's
            // origin.
            pix->x = area.x0;
            pix->y = area.y0;
        } else {
            // Starts fully transparent, so the page can be laid over the bitmap's present content
            // once it is complete.
            pix = fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), area, nullptr, 1);
            fz_clear_pixmap(ctx, pix);
        }
        draw = fz_new_draw_device(ctx, fz_identity, pix);
        // From here on drawing goes to the guard device, which passes it to the draw device.
        dev = newGuardDevice(ctx, draw, (flags & VTQ_RENDER_NO_TEXT) != 0, area);
        pdf_obj* resources = inherited(ctx, m_pPage, PDF_NAME(Resources));
        pdf_obj* contents = pdf_dict_get(ctx, m_pPage, PDF_NAME(Contents));
        // A block of its own, so an error in the page content does not skip the annotations, the
        // closing of the devices or the final composition.
        fz_try(ctx) {
            // Viewing replays the recorded drawing; printing may show other optional content.
            fz_display_list* list = printing ? nullptr : drawing(doc);
            if (list)
                fz_run_display_list(ctx, list, dev, ctm, fz_rect_from_irect(area), nullptr);
            else
                vtq::render::runPage(ctx, doc, m_pPage, dev, ctm, usage, resources, contents);
        }
        fz_catch(ctx) {
            // What was drawn stays; the annotations still go over it.
            fz_warn(ctx, "page drawing stopped early: %s", fz_caught_message(ctx));
        }
        // Form widgets follow drawForms and other annotations follow FPDF_ANNOT, each without
        // regard to the other.
        runAnnotations(ctx, doc, m_pPage, dev, ctm, printing, drawForms, (flags & FPDF_ANNOT) != 0);
        if (dev != draw)
            fz_close_device(ctx, dev);
        // The target closes after the device that feeds it. Both are closed before composing,
        // because closing finishes the drawing into the pixmap.
        fz_close_device(ctx, draw);
        if (!direct)
            vtq::render::composeOver(pix, bitmap, vtq::render::composeOptions(flags));
    }
    fz_always(ctx) {
        if (dev != draw)
            fz_drop_device(ctx, dev);
        // Dropped in the reverse order of creation, and on failure as well; what was not created
        // yet is still null.
        fz_drop_device(ctx, draw);
        fz_drop_pixmap(ctx, pix);
    }
    fz_catch(ctx) {
    }
}

void VTQPDFPage::RenderShownAnnotations(FPDF_BITMAP bitmap, const fz_matrix* matrix, int flags)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = GetPDFDocument();
    if (!ctx || !doc || !m_pPage || !bitmap || !bitmap->buffer || !matrix || bitmap->width <= 0 ||
        bitmap->height <= 0)
        return;
    int count = 0;
    // Counted in a guarded call that leaves 0 if MuPDF throws, and 0 ends the method before
    // directTarget can write alpha bytes for nothing.
    vtq::guarded(ctx, [&] { count = pdf_array_len(ctx, pdf_dict_get(ctx, m_pPage, PDF_NAME(Annots))); });
    const fz_irect area = fz_make_irect(0, 0, bitmap->width, bitmap->height);
    // The picture under the annotations is their backdrop: it has to be opaque.
    if (count == 0 || !directTarget(bitmap, area, flags))
        return;
    const int bpp = (bitmap->format & 0xff) / 8;
    fz_colorspace* cs = (flags & FPDF_REVERSE_BYTE_ORDER) ? fz_device_rgb(ctx) : fz_device_bgr(ctx);
    fz_pixmap* volatile pix = nullptr;
    fz_device* volatile draw = nullptr;
    fz_try(ctx) {
        pix = fz_new_pixmap_with_data(ctx, cs, bitmap->width, bitmap->height, nullptr, bpp == 4, bitmap->stride,
                                      bitmap->buffer);
        draw = fz_new_draw_device(ctx, fz_identity, pix);
        // Widgets and other annotations are both drawn, in the mode that multiplies highlights.
        // The caller's matrix is used as it is, from page space to the bitmap, unlike in
        // RenderBitmapWithMatrix.
        runAnnotations(ctx, doc, m_pPage, draw, *matrix, false, true, true, true);
        fz_close_device(ctx, draw);
    }
    fz_always(ctx) {
        fz_drop_device(ctx, draw);
        fz_drop_pixmap(ctx, pix);
    }
    fz_catch(ctx) {
    }
}

void VTQPDFPage::RenderBitmap(FPDF_BITMAP bitmap, int startX, int startY, int sizeX, int sizeY,
                              int rotation, int flags, int drawForms, int deviceValue)
{
    (void)deviceValue;  // the device default; every caller passes -1
    if (!m_pPage || !m_parsed || !bitmap)
        return;
    // The rectangle is where the whole page goes, and it may reach outside the bitmap. With startX
    // -256 and sizeX 1024, a bitmap 256 wide receives columns 256 to 511 of the page, which is how
    // a tile is drawn.
    fz_matrix ctm = GetDisplayMatrix({(float)startX, (float)startY}, {(float)sizeX, (float)sizeY}, rotation);
    fz_irect clip = fz_make_irect(startX, startY, startX + sizeX, startY + sizeY);
    render(bitmap, ctm, clip, flags, drawForms != 0);
}

void VTQPDFPage::RenderBitmapWithMatrix(FPDF_BITMAP bitmap, const fz_matrix* matrix, const FS_RECTF* clip,
                                        int flags, int drawForms)
{
    if (!m_pPage || !m_parsed || !bitmap || !matrix)
        return;
    // The caller's matrix applies to the page as shown: its box at the origin, y down.
    fz_matrix base = GetDisplayMatrix({0, 0}, GetSize(), 0);
    fz_matrix ctm = fz_concat(base, *matrix);
    fz_irect area = fz_make_irect(0, 0, bitmap->width, bitmap->height);
    // Rounded outwards, so partly covered pixels are drawn too: 10.4 to 20.2 becomes 10 to 21.
    if (clip)
        area = fz_intersect_irect(area, fz_make_irect((int)std::floor(clip->left), (int)std::floor(clip->top),
                                                      (int)std::ceil(clip->right), (int)std::ceil(clip->bottom)));
    render(bitmap, ctm, area, flags, drawForms != 0);
}

int VTQPDFPage::ExtractImage(const char* directory)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_pPage || !directory)
        return 0;
    // Counts names tried, not images written. If img-0001 and img-0002 exist, the first image
    // becomes img-0003. The method returns 1 once it has gone through the objects, even if there
    // was no image.
    int counter = 0;
    for (const auto& object : objects()) {
        if (object->type() != VTQPageObjectImage)
            continue;
        auto* image = static_cast<VTQImageObject*>(object.get());
        // Names are taken in order and never reused, so the images of a second page (or of a
        // second run) are not written over those already in the folder.
        std::string path;
        std::error_code ec;
        do {
            char name[32];
            std::snprintf(name, sizeof name, "img-%04d", ++counter);
            path = std::string(directory) + "/" + name + ".png";
        } while (std::filesystem::exists(path, ec) && counter < 1000000);
        fz_pixmap* volatile pix = nullptr;
        fz_try(ctx) {
            pix = fz_get_pixmap_from_image(ctx, image->image, nullptr, nullptr, nullptr, nullptr);
            fz_pixmap* rgb = pix;
            // PNG takes grey or RGB; other spaces are converted first.
            if (pix->colorspace && !fz_colorspace_is_gray(ctx, pix->colorspace) &&
                !fz_colorspace_is_rgb(ctx, pix->colorspace)) {
                // If the conversion throws, pix still holds the decoded image and the cleanup
                // drops it. After a success the old one is dropped and pix takes the new one, so
                // exactly one is left to drop.
                rgb = fz_convert_pixmap(ctx, pix, fz_device_rgb(ctx), nullptr, nullptr, fz_default_color_params, 1);
                fz_drop_pixmap(ctx, pix);
                pix = rgb;
            }
            fz_save_pixmap_as_png(ctx, pix, path.c_str());
        }
        fz_always(ctx) {
            fz_drop_pixmap(ctx, pix);
        }
        fz_catch(ctx) {
            // An image that cannot be decoded is skipped; the others are still written.
        }
    }
    return 1;
}

namespace {

// An appearance drawn into the page is named there as a form XObject, so it must say it is one
// and give its box: a stream some tools write with neither is made one, boxed by the widget's
// rectangle as readers take it.
void makeFormXObject(fz_context* ctx, pdf_obj* annot, pdf_obj* ap)
{
    if (!pdf_name_eq(ctx, pdf_dict_get(ctx, ap, PDF_NAME(Type)), PDF_NAME(XObject)))
        pdf_dict_put(ctx, ap, PDF_NAME(Type), PDF_NAME(XObject));
    if (!pdf_name_eq(ctx, pdf_dict_get(ctx, ap, PDF_NAME(Subtype)), PDF_NAME(Form)))
        pdf_dict_put(ctx, ap, PDF_NAME(Subtype), PDF_NAME(Form));
    pdf_obj* box = pdf_dict_get(ctx, ap, PDF_NAME(BBox));
    // A usable box is kept. Otherwise the box gets the rectangle's size at the origin: a widget at
    // [100 200 250 220] gives [0 0 150 20].
    if (pdf_array_len(ctx, box) == 4 && !fz_is_empty_rect(pdf_to_rect(ctx, box)))
        return;
    const fz_rect rect = pdf_dict_get_rect(ctx, annot, PDF_NAME(Rect));
    pdf_dict_put_rect(ctx, ap, PDF_NAME(BBox), fz_make_rect(0, 0, rect.x1 - rect.x0, rect.y1 - rect.y0));
}

// Takes the drawn widget `widget` out of the form: out of its parent's kids, or out of the
// form's fields when it has no parent; a parent left without kids goes the same way, and the
// form itself once no field is left.
void dropFromForm(fz_context* ctx, pdf_document* doc, pdf_obj* widget)
{
    pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
    pdf_obj* form = pdf_dict_get(ctx, root, PDF_NAME(AcroForm));
    // Entries are matched by object number, which a direct object does not have, so such a widget
    // cannot be looked up in the lists.
    if (!pdf_is_dict(ctx, form) || !pdf_is_indirect(ctx, widget))
        return;
    pdf_obj* node = widget;
    // Climbs from the widget towards the form's fields; the limit ends the climb if the parents
    // form a loop.
    for (int depth = 0; node && depth < 64; ++depth) {
        pdf_obj* parent = pdf_dict_get(ctx, node, PDF_NAME(Parent));
        pdf_obj* list = pdf_is_dict(ctx, parent) ? pdf_dict_get(ctx, parent, PDF_NAME(Kids))
                                                 : pdf_dict_get(ctx, form, PDF_NAME(Fields));
        const int num = pdf_to_num(ctx, node);
        // Runs backwards, so deleting an entry does not shift those still to be looked at, and an
        // entry listed twice goes completely.
        for (int i = pdf_array_len(ctx, list) - 1; i >= 0; --i)
            if (pdf_to_num(ctx, pdf_array_get(ctx, list, i)) == num)
                pdf_array_delete(ctx, list, i);
        // Climbs on only when the parent has just lost its last kid. Of a field with two widgets,
        // the first to go leaves the field in place, and the second takes the field out of the
        // form's list as well.
        if (!pdf_is_dict(ctx, parent) || pdf_array_len(ctx, list) > 0 || !pdf_is_indirect(ctx, parent))
            break;
        node = parent;
    }
    if (pdf_array_len(ctx, pdf_dict_get(ctx, form, PDF_NAME(Fields))) == 0)
        pdf_dict_del(ctx, root, PDF_NAME(AcroForm));
}

}  // namespace

int VTQPDFPage::Flatten(int flag)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = GetPDFDocument();
    if (!ctx || !doc || !m_pPage)
        return 0;
    const bool printing = flag == 1;
    // The result starts as 2, nothing to flatten; it becomes 1 once annotations were drawn into
    // the page and 0 when MuPDF threw.
    volatile int result = 2;
    // Built up inside the MuPDF block below, so they live outside it.
    std::string content = "Q\n";
    std::vector<int> flattened;
    std::string name;
    fz_try(ctx) {
        pdf_obj* annots = pdf_dict_get(ctx, m_pPage, PDF_NAME(Annots));
        int n = pdf_array_len(ctx, annots);
        // The appearance an annotation leaves on the page, or null when it leaves none.
        auto drawnAppearance = [&](pdf_obj* annot) -> pdf_obj* {
            if (!pdf_is_dict(ctx, annot))
                return nullptr;
            const int flags = pdf_dict_get_int(ctx, annot, PDF_NAME(F));
            // The same flag test as in runAnnotations: hidden ones are left out, and the print or
            // no-view bit decides according to the mode.
            if ((flags & 2) || (printing ? !(flags & 4) : (flags & 32) != 0))
                return nullptr;
            return normalAppearance(ctx, annot);
        };
        // A page with nothing to flatten keeps its content and resources as they are.
        bool any = false;
        for (int i = 0; i < n && !any; ++i)
            any = drawnAppearance(pdf_array_get(ctx, annots, i)) != nullptr;
        // With no annotation to draw, the loop below does not run, no object is written and the
        // result stays 2.
        if (!any)
            n = 0;
        // The appearances are named in copies of the page's resources and of their XObject
        // dictionary, made for the page alone: pages may share both (or inherit them from the
        // tree), and the other pages keep theirs as they are. The copies name the same objects.
        pdf_obj* xobjects = nullptr;
        if (any) {
            pdf_obj* resources = inherited(ctx, m_pPage, PDF_NAME(Resources));
            // The copy is made before the entry is replaced, so it also works when the page's own
            // dictionary is the one copied. The entry is then read back, because the put took over
            // the new reference.
            pdf_dict_put_drop(ctx, m_pPage, PDF_NAME(Resources),
                              pdf_is_dict(ctx, resources) ? pdf_copy_dict(ctx, resources) : pdf_new_dict(ctx, doc, 4));
            pdf_obj* ownResources = pdf_dict_get(ctx, m_pPage, PDF_NAME(Resources));
            pdf_obj* named = pdf_dict_get(ctx, ownResources, PDF_NAME(XObject));
            pdf_dict_put_drop(ctx, ownResources, PDF_NAME(XObject),
                              pdf_is_dict(ctx, named) ? pdf_copy_dict(ctx, named) : pdf_new_dict(ctx, doc, 4));
            xobjects = pdf_dict_get(ctx, ownResources, PDF_NAME(XObject));
        }
        int serial = 0;
        for (int i = 0; i < n; ++i) {
            pdf_obj* annot = pdf_array_get(ctx, annots, i);
            pdf_obj* ap = drawnAppearance(annot);
            if (!ap)
                continue;
            // Skips names the page already uses, including those of an earlier flattening: with
            // FLT1 present, the next one is FLT2.
            do {
                name = "FLT" + std::to_string(++serial);
            } while (pdf_dict_gets(ctx, xobjects, name.c_str()));
            // The box and type are settled before the matrix is computed and the stream is named
            // in the page.
            makeFormXObject(ctx, annot, ap);
            pdf_dict_puts(ctx, xobjects, name.c_str(), ap);
            fz_matrix m = appearanceMatrix(ctx, annot, ap);
            // The form's own /Matrix is applied by Do; only the placement is written here.
            fz_matrix placement = fz_concat(fz_invert_matrix(pdf_xobject_matrix(ctx, ap)), m);
            content += "q ";
            for (float v : {placement.a, placement.b, placement.c, placement.d, placement.e, placement.f})
                content += formatNumber(v) + " ";
            content += "cm /" + name + " Do Q\n";
            // Indexes are gathered in rising order and the array is left alone for now, so the
            // loop's positions stay right.
            flattened.push_back(i);
        }
        if (!flattened.empty()) {
            pdf_obj* contents = pdf_dict_get(ctx, m_pPage, PDF_NAME(Contents));
            // The old content goes into a new array between the two added streams, whether it was
            // one stream, an array or missing. An existing array is read and not changed, so
            // another page that uses it is unaffected.
            pdf_obj* array = pdf_new_array(ctx, doc, 4);
            fz_buffer* open = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)"q\n", 2);
            fz_buffer* close = fz_new_buffer_from_copied_data(ctx, (const unsigned char*)content.data(), content.size());
            fz_try(ctx) {
                pdf_array_push_drop(ctx, array, pdf_add_stream(ctx, doc, open, nullptr, 0));
                if (pdf_is_array(ctx, contents)) {
                    for (int i = 0; i < pdf_array_len(ctx, contents); ++i)
                        pdf_array_push(ctx, array, pdf_array_get(ctx, contents, i));
                } else if (contents) {
                    pdf_array_push(ctx, array, contents);
                }
                pdf_array_push_drop(ctx, array, pdf_add_stream(ctx, doc, close, nullptr, 0));
                pdf_dict_put(ctx, m_pPage, PDF_NAME(Contents), array);
            }
            fz_always(ctx) {
                // The document's streams and the page's dictionary hold their own references by
                // now, so the local ones are dropped on success and on failure.
                fz_drop_buffer(ctx, open);
                fz_drop_buffer(ctx, close);
                pdf_drop_obj(ctx, array);
            }
            fz_catch(ctx) {
                fz_rethrow(ctx);
            }
            // A widget drawn in is no field any more: it leaves the form with the page.
            for (auto it = flattened.rbegin(); it != flattened.rend(); ++it) {
                // Kept before the deletion, because the array's reference may be the last one and
                // the annotation is still needed below. Deleting from the highest index down keeps
                // the others valid: for 1 and 3, removing 3 first leaves 1 in place.
                pdf_obj* annot = pdf_keep_obj(ctx, pdf_array_get(ctx, annots, *it));
                pdf_array_delete(ctx, annots, *it);
                fz_try(ctx) {
                    if (pdf_name_eq(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Widget)))
                        dropFromForm(ctx, doc, annot);
                }
                fz_always(ctx) {
                    pdf_drop_obj(ctx, annot);
                }
                fz_catch(ctx) {
                    fz_rethrow(ctx);
                }
            }
            // Set after the last step that can throw, so 1 means that content, annotations and
            // form were all updated.
            result = 1;
        }
    }
    fz_catch(ctx) {
        result = 0;
    }
    // The recording and the object list describe the page before the change, so both are dropped.
    // With the parsed flag cleared, the caller has to call ParseContent again before objects are
    // listed or the page is rendered.
    if (result == 1) {
        dropDrawing();
        ReleaseObjects();
        m_parsed = false;
    }
    return result;
}
