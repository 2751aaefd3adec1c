/*
 * Answers questions about a parsed page and makes some whole-page edits: whether it is in effect a
 * scan, what elements and images it holds, how to export an image, and how to scale it or strip
 * its form objects. The functions parse the page on demand and then work on its object list, where
 * a form object holds a list of its own. The edits change that list first, mark what changed, and
 * let the content generator write the page's content from it. Pointers to page objects are
 * borrowed from the page.
 */
#include "core/analysis/VTQPageAnalysis.h"

#include "core/appearance/VTQPDFAPTextFX.h"
#include "core/appearance/VTQRS_FontMap.h"
#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

namespace {

// The page's own list is depth 0, so lists down to depth 32 are read and a form found there is not
// entered. This bounds the recursion for deeply nested forms.
constexpr int kMaxFormDepth = 32;

float width(const fz_rect& r)
{
    return r.x1 - r.x0;
}

float height(const fz_rect& r)
{
    return r.y1 - r.y0;
}

// The larger side of a box (the height when the width is not a number).
float largerSide(const fz_rect& r)
{
    const float w = width(r), h = height(r);
    return std::isnan(w) ? h : std::max(w, h);
}

// Shared edges count as inside, so an image exactly as large as the text box covers it. A
// coordinate that is not a number makes the test false.
bool contains(const fz_rect& outer, const fz_rect& inner)
{
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

// A text object counts when one of its words begins with something other than a space or a
// line end.
bool hasRealWord(const VTQTextObject& text)
{
    // A line end at the start of a word uses up that start: a line feed followed by "A" does not
    // count, but a line feed, a space and "A" does, because the space opens a new word.
    bool wordStart = true;
    for (const VTQTextGlyph& c : text.chars) {
        // A glyph without a Unicode value becomes -1, which is neither a space nor a line end, so
        // at the start of a word it counts as real text.
        const int u = c.unicode.empty() ? -1 : c.unicode[0];
        if (u == 32) {
            wordStart = true;
            continue;
        }
        if (wordStart && u != 10 && u != 13)
            return true;
        wordStart = false;
    }
    return false;
}

// The text measure of the object at `index`: 0 when an image at that index or later covers it.
float textMeasure(const VTQPageObjectList& objects, size_t index)
{
    const fz_rect box = objects[index]->bounds;
    // Later objects are painted over earlier ones, so only they can hide the text. Scanned pages
    // with a recognised text layer below the picture therefore measure as having no text. Only
    // images in the same list are looked at, and one image has to cover the whole box by itself.
    for (size_t j = index; j < objects.size(); ++j)
        if (objects[j]->type() == VTQPageObjectImage && contains(objects[j]->bounds, box))
            return 0;
    return largerSide(box);
}

// Render mode 3 paints nothing, mode 1 only strokes and mode 0 only fills, so each is judged by
// the one alpha it uses. Other modes are treated as visible.
bool invisibleInForm(const VTQTextObject& text)
{
    const int mode = text.textState.render;
    return mode == 3 || (mode == 1 && text.graphState.strokeAlpha < 0.1f) ||
           (mode == 0 && text.graphState.fillAlpha < 0.1f);
}

// Adds to `area` and `text` without resetting them, so one pair of totals can run over several
// forms. Areas are simply summed, and overlapping objects count more than once.
void formMeasures(const VTQPageObjectList& objects, float& area, float& text, int depth)
{
    for (size_t i = 0; i < objects.size(); ++i) {
        const VTQPageObject& object = *objects[i];
        if (object.type() == VTQPageObjectForm) {
            if (depth < kMaxFormDepth)
                formMeasures(static_cast<const VTQFormObject&>(object).objects, area, text, depth + 1);
        } else if (object.type() == VTQPageObjectText) {
            const auto& t = static_cast<const VTQTextObject&>(object);
            // Text that is skipped here adds neither to the text measure nor to the area.
            if (invisibleInForm(t) || !hasRealWord(t))
                continue;
            text += textMeasure(objects, i);
        }
        if (object.hasBounds())
            area += width(object.bounds) * height(object.bounds);
    }
}

// Flattens nested forms: a form is replaced by its contents, in painting order, and never appears
// as an element itself.
void elements(const VTQPageObjectList& objects, std::vector<VTQPDFPageElement>& out, int depth)
{
    for (const auto& object : objects) {
        if (object->type() == VTQPageObjectForm) {
            if (depth < kMaxFormDepth)
                elements(static_cast<const VTQFormObject&>(*object).objects, out, depth + 1);
            continue;
        }
        const fz_rect& b = object->bounds;
        out.push_back({b.x0, b.y0, b.x1, b.y1, static_cast<int32_t>(object->type())});
    }
}

// Sums the encoded size of the images, not their size in pixels. An image drawn twice is counted
// twice.
uint32_t imageSize(const VTQPageObjectList& objects, int depth)
{
    fz_context* ctx = vtq::ctx();
    uint64_t total = 0;
    for (const auto& object : objects) {
        if (object->type() == VTQPageObjectForm && depth < kMaxFormDepth) {
            total += imageSize(static_cast<const VTQFormObject&>(*object).objects, depth + 1);
        } else if (object->type() == VTQPageObjectImage) {
            const auto& image = static_cast<const VTQImageObject&>(*object);
            fz_try(ctx) {
                // An image XObject states its encoded size in Length, and a negative value counts
                // as 0. Without an XObject the size comes from the compressed data MuPDF holds, if
                // it holds any.
                if (image.xobject) {
                    total += static_cast<uint64_t>(std::max<int64_t>(0, pdf_dict_get_int(ctx, image.xobject, PDF_NAME(Length))));
                } else if (fz_compressed_buffer* buffer = fz_compressed_image_buffer(ctx, image.image)) {
                    total += buffer->buffer ? buffer->buffer->len : 0;
                }
            }
            fz_catch(ctx) {
            }
        }
    }
    // The sum runs in 64 bits and is capped, so a very large total gives the highest 32-bit value
    // and does not wrap round to a small one.
    return static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
}

void parse(VTQPDFPage& page)
{
    if (!page.IsParsed())
        page.ParseContent();
}

// Parses first, since the index refers to the parsed object list. Returns null when there is no
// object at the index or when it is not an image.
const VTQImageObject* imageAt(VTQPDFPage& page, int index)
{
    parse(page);
    VTQPageObject* object = page.GetObject(index);
    return object && object->type() == VTQPageObjectImage ? static_cast<VTQImageObject*>(object) : nullptr;
}

}  // namespace

// The result is always true; the answer lies in the two totals, which the caller has to set to a
// start value.
bool IsFormImage(const VTQPageObjectList& objects, float& area, float& text)
{
    formMeasures(objects, area, text, 0);
    return true;
}

// Weighs how far the page's text reaches against how much of it is covered by objects. The verdict
// is kept in m_nImagePageState, where -1 means not decided yet, so later calls skip the measuring.
int VTQIsImagePage(VTQPDFPage& page)
{
    if (!page.IsValid())
        return 0;
    parse(page);
    if (page.m_nImagePageState != -1)
        return page.m_nImagePageState ? 1 : 0;
    const VTQPageObjectList& objects = page.GetObjects();
    if (objects.empty())
        return page.m_nImagePageState = 0;
    const _VTQ_RECT box = page.GetBounds();
    const float pageWidth = box.right - box.left, pageHeight = box.top - box.bottom;
    const float pageArea = pageWidth * pageHeight;
    // The text limit is taken from the longer side: on a page of 600 by 800 it is a quarter of
    // 800, so text measures adding up to more than 200 can rule out an image page.
    const float pageSide = std::isnan(pageWidth) ? pageHeight : std::max(pageWidth, pageHeight);
    float area = 0, text = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        const VTQPageObject& object = *objects[i];
        if (object.type() == VTQPageObjectForm) {
            IsFormImage(static_cast<const VTQFormObject&>(object).objects, area, text);
            continue;
        }
        if (object.type() == VTQPageObjectText) {
            if (!hasRealWord(static_cast<const VTQTextObject&>(object)))
                continue;
            text += textMeasure(objects, i);
        }
        if (object.hasBounds())
            area += width(object.bounds) * height(object.bounds);
        if (text > 0.25f * pageSide)
            return page.m_nImagePageState = 0;
    }
    // Without measurable text the page counts as an image page whatever its area. With some text
    // it needs objects covering a third of it: on 600 by 800 that is 160000, which a picture of
    // 500 by 700 passes with 350000.
    page.m_nImagePageState = (text <= 0.0001f || area >= pageArea / 3) ? 1 : 0;
    return page.m_nImagePageState;
}

std::vector<VTQPDFPageElement> VTQGetPageElement(VTQPDFPage& page)
{
    std::vector<VTQPDFPageElement> out;
    if (!page.IsValid())
        return out;
    parse(page);
    elements(page.GetObjects(), out, 0);
    return out;
}

uint32_t GetHolderImageSize(const VTQPageObjectList& objects)
{
    return imageSize(objects, 0);
}

uint32_t VTQGetImageSize(VTQPDFPage& page)
{
    if (!page.IsValid())
        return 0;
    parse(page);
    return GetHolderImageSize(page.GetObjects());
}

// A page dictionary that is not an indirect object has number 0, which is reported as -1 like a
// missing one.
int VTQGetPageObjNum(const VTQPDFPage& page)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !page.GetPageDict())
        return -1;
    const int num = pdf_to_num(ctx, page.GetPageDict());
    return num > 0 ? num : -1;
}

// Compares object numbers page by page from the front, so the cost grows with the position in the
// document. The index starts at 0; -1 covers a page without a number, one not found and a failed
// look-up.
int VTQGetPageIndex(const VTQPDFPage& page)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = page.GetPDFDocument();
    const int own = VTQGetPageObjNum(page);
    if (!ctx || !doc || own < 0)
        return -1;
    volatile int found = -1;
    fz_try(ctx) {
        const int count = pdf_count_pages(ctx, doc);
        for (int i = 0; i < count && found < 0; ++i)
            if (pdf_to_num(ctx, pdf_lookup_page_obj(ctx, doc, i)) == own)
                found = i;
    }
    fz_catch(ctx) {
    }
    return found;
}

// Decodes the image into a new bitmap that the caller must destroy. Grey without alpha stays at 8
// bits per pixel, and anything else ends as 32-bit colour.
FPDF_BITMAP VTQGetImage(VTQPDFPage& page, int index)
{
    fz_context* ctx = vtq::ctx();
    const VTQImageObject* image = imageAt(page, index);
    if (!ctx || !image || !image->image)
        return nullptr;
    fz_pixmap* volatile pix = nullptr;
    FPDF_BITMAP volatile bitmap = nullptr;
    fz_try(ctx) {
        pix = fz_get_pixmap_from_image(ctx, image->image, nullptr, nullptr, nullptr, nullptr);
        const bool grey = pix->n == 1 && !pix->alpha;
        if (!grey && !(pix->colorspace && fz_colorspace_is_rgb(ctx, pix->colorspace) && !pix->alpha)) {
            fz_pixmap* rgb = fz_convert_pixmap(ctx, pix, fz_device_rgb(ctx), nullptr, nullptr, fz_default_color_params, 0);
            // The old pixmap is dropped only after the conversion has succeeded. If the conversion
            // throws, `pix` still holds the old one and the always block drops it, so neither is
            // leaked or dropped twice.
            fz_drop_pixmap(ctx, pix);
            pix = rgb;
        }
        bitmap = VTQPDFBitmap_Create(pix->w, pix->h, grey ? VTQPDFBitmap_8bpp : VTQPDFBitmap_Argb);
        if (bitmap) {
            for (int y = 0; y < pix->h; ++y) {
                // Each side uses its own stride, as rows may be padded differently in the two
                // buffers.
                const unsigned char* in = pix->samples + static_cast<ptrdiff_t>(y) * pix->stride;
                uint8_t* out = bitmap->buffer + static_cast<ptrdiff_t>(y) * bitmap->stride;
                for (int x = 0; x < pix->w; ++x) {
                    if (grey) {
                        out[x] = in[x];
                    } else {
                        const unsigned char* p = in + x * pix->n;
                        // MuPDF stores red, green, blue and the bitmap takes blue, green, red,
                        // alpha: a pure red pixel 255, 0, 0 is written as 0, 0, 255, 255.
                        out[4 * x] = p[2];
                        out[4 * x + 1] = p[1];
                        out[4 * x + 2] = p[0];
                        out[4 * x + 3] = pix->alpha ? p[pix->n - 1] : 255;
                    }
                }
            }
        }
    }
    fz_always(ctx) {
        fz_drop_pixmap(ctx, pix);
    }
    fz_catch(ctx) {
        VTQPDFBitmap_Destroy(bitmap);
        bitmap = nullptr;
    }
    return bitmap;
}

// Writes the decoded pixels as PNG, whatever the stored format was. Returns 1 only when the whole
// file was saved.
int VTQExtractImage(VTQPDFPage& page, const char* path, int index)
{
    fz_context* ctx = vtq::ctx();
    const VTQImageObject* image = imageAt(page, index);
    if (!ctx || !image || !image->image || !path)
        return 0;
    fz_pixmap* volatile pix = nullptr;
    volatile int ok = 0;
    fz_try(ctx) {
        pix = fz_get_pixmap_from_image(ctx, image->image, nullptr, nullptr, nullptr, nullptr);
        // PNG takes grey or RGB; other spaces are converted first.
        if (pix->colorspace && !fz_colorspace_is_gray(ctx, pix->colorspace) && !fz_colorspace_is_rgb(ctx, pix->colorspace)) {
            fz_pixmap* rgb = fz_convert_pixmap(ctx, pix, fz_device_rgb(ctx), nullptr, nullptr, fz_default_color_params, 1);
            fz_drop_pixmap(ctx, pix);
            pix = rgb;
        }
        fz_save_pixmap_as_png(ctx, pix, path);
        ok = 1;
    }
    fz_always(ctx) {
        fz_drop_pixmap(ctx, pix);
    }
    fz_catch(ctx) {
        ok = 0;
    }
    return ok;
}

// Copies the stored JPEG bytes to the file without decoding, so no quality is lost. Images stored
// in another format give 0, and for them no file is touched.
int VTQExtractStoredJPEG(VTQPDFPage& page, const char* path, int index)
{
    fz_context* ctx = vtq::ctx();
    const VTQImageObject* image = imageAt(page, index);
    if (!ctx || !image || !image->image || !path)
        return 0;
    volatile int ok = 0;
    volatile bool started = false;
    fz_try(ctx) {
        // An edited image has pixels of its own and no stored data: it is not the file's JPEG.
        const fz_compressed_buffer* stored = fz_compressed_image_buffer(ctx, image->image);
        if (stored && stored->buffer && stored->params.type == FZ_IMAGE_JPEG) {
            // Set before the save starts, so that a failure halfway is told apart from an image
            // that was no JPEG. Only the former removes the file at `path`; in the latter case a
            // file already there stays.
            started = true;
            fz_save_buffer(ctx, stored->buffer, path);
            ok = 1;
        }
    }
    fz_catch(ctx) {
        ok = 0;
    }
    // A file cut short is no picture: it goes.
    if (started && !ok)
        std::remove(path);
    return ok;
}

// Makes a new 8-bit bitmap that the caller owns and leaves the source as it is. Formats other than
// 32-bit colour give null.
FPDF_BITMAP RGBAToGrayscale(FPDF_BITMAP bitmap)
{
    if (!bitmap || bitmap->format != VTQPDFBitmap_Argb || !bitmap->buffer)
        return nullptr;
    FPDF_BITMAP grey = VTQPDFBitmap_Create(bitmap->width, bitmap->height, VTQPDFBitmap_8bpp);
    if (!grey)
        return nullptr;
    for (int y = 0; y < bitmap->height; ++y) {
        const uint8_t* in = bitmap->buffer + static_cast<ptrdiff_t>(y) * bitmap->stride;
        uint8_t* out = grey->buffer + static_cast<ptrdiff_t>(y) * grey->stride;
        for (int x = 0; x < bitmap->width; ++x) {
            const double b = in[4 * x], g = in[4 * x + 1], r = in[4 * x + 2];
            // Weighted luma with the fraction cut off: pure red gives 255 * 0.299 = 76.245, stored
            // as 76. The alpha byte is not used, so a transparent pixel is converted like an
            // opaque one.
            out[x] = static_cast<uint8_t>(b * 0.114 + (g * 0.587 + r * 0.299));
        }
    }
    return grey;
}

// Tests a private key in the font dictionary. The value has to be a PDF name; a string with the
// same letters does not match.
bool ContainExternFont(pdf_obj* font)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !font)
        return false;
    volatile bool yes = false;
    fz_try(ctx) {
        pdf_obj* ex = pdf_dict_gets(ctx, font, "EX");
        yes = pdf_is_name(ctx, ex) && std::strcmp(pdf_to_name(ctx, ex), "Nim") == 0;
    }
    fz_catch(ctx) {
        yes = false;
    }
    return yes;
}

// Takes out every form object in the page's own list, whatever it draws. Returns true for any
// usable page, also when it held no form; the content is written again only after a removal.
bool VTQRemoveUntaggedWatermark(VTQPDFPage& page)
{
    if (!page.IsValid() || !page.GetPDFDocument())
        return false;
    parse(page);
    // The page's own list is edited, as the content generator edits it: the page's objects and
    // its content stay in step.
    auto& objects = const_cast<VTQPageObjectList&>(page.GetObjects());
    VTQPDFPageContentGenerator generator(&page);
    bool removed = false;
    // Runs from the back so that an erase shifts only entries already visited. The test comes
    // before the decrement, which lets the unsigned index end cleanly at 0 and handles an empty
    // list.
    for (size_t i = objects.size(); i-- > 0;) {
        if (objects[i]->type() != VTQPageObjectForm)
            continue;
        // The stream has to be noted before the erase, because afterwards the object is no longer
        // at this index.
        generator.AddDirtyStream(objects[i]->contentStream);
        objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
    }
    if (removed)
        generator.GenerateContent();
    return true;
}

// Marks all objects as changed, so that the content is generated anew even when nothing was
// edited.
int VTQUpdatePageContents(VTQPDFPage& page)
{
    if (!page.IsValid() || !page.GetPDFDocument())
        return 0;
    parse(page);
    VTQPDFPageContentGenerator generator(&page);
    generator.DirtyAllObject();
    return generator.GenerateContent() ? 1 : 0;
}

// Moves objects, clips and annotation rectangles by one matrix, then sets the page boxes and
// writes the content. The old bounds must be read before the boxes are set, since the matrix is
// derived from them.
void VTQScalePageWithElement(VTQPDFPage& page, _VTQ_RECT rect)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = page.GetPDFDocument();
    if (!ctx || !doc || !page.IsValid())
        return;
    parse(page);
    const _VTQ_RECT box = page.GetBounds();
    const float bw = box.right - box.left, bh = box.top - box.bottom;
    const float rw = rect.right - rect.left, rh = rect.top - rect.bottom;
    // Written as negated comparisons so that sizes that are not a number are refused along with
    // zero and negative ones. Nothing has been moved at this point.
    if (!(bw > 0) || !(bh > 0) || !(rw > 0) || !(rh > 0))
        return;
    // The old box onto the new one: its lower-left corner onto the rectangle's, its sides scaled.
    const fz_matrix t = fz_concat(fz_translate(-box.left, -box.bottom),
                                  fz_concat(fz_scale(rw / bw, rh / bh), fz_translate(rect.left, rect.bottom)));
    // Clip nodes are shared between objects and form chains through their parents. The map
    // remembers the copy made for each node, so a shared node is moved once and the objects still
    // share it afterwards.
    std::map<const VTQClipNode*, std::shared_ptr<const VTQClipNode>> moved;
    std::function<std::shared_ptr<const VTQClipNode>(const std::shared_ptr<const VTQClipNode>&)> move =
        [&](const std::shared_ptr<const VTQClipNode>& node) -> std::shared_ptr<const VTQClipNode> {
        if (!node)
            return nullptr;
        auto found = moved.find(node.get());
        if (found != moved.end())
            return found->second;
        auto copy = std::make_shared<VTQClipNode>(*node);
        copy->ctm = fz_concat(node->ctm, t);
        // An infinite box means no limit and has to stay so; only finite boxes are transformed.
        if (!fz_is_infinite_rect(node->box))
            copy->box = fz_transform_rect(node->box, t);
        copy->parent = move(node->parent);
        moved[node.get()] = copy;
        return copy;
    };
    auto& objects = const_cast<VTQPageObjectList&>(page.GetObjects());
    for (auto& object : objects) {
        // fz_concat applies its left side first: the object's own placement, then the page
        // scaling. With a 600 by 800 box at the origin and a target from 100, 100 to 400, 500, the
        // scale is 0.5 and the corner 600, 800 lands on 400, 500.
        object->matrix = fz_concat(object->matrix, t);
        if (object->hasBounds())
            object->bounds = fz_transform_rect(object->bounds, t);
        object->clip = move(object->clip);
    }
    fz_try(ctx) {
        pdf_obj* annots = pdf_dict_get(ctx, page.GetPageDict(), PDF_NAME(Annots));
        for (int i = 0; i < pdf_array_len(ctx, annots); ++i) {
            pdf_obj* annot = pdf_array_get(ctx, annots, i);
            // Annotations without a Rect array are left alone, as writing a transformed default
            // would give them a rectangle they never had.
            if (!pdf_is_array(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Rect))))
                continue;
            const fz_rect r = fz_transform_rect(pdf_dict_get_rect(ctx, annot, PDF_NAME(Rect)), t);
            pdf_dict_put_rect(ctx, annot, PDF_NAME(Rect), r);
        }
    }
    fz_catch(ctx) {
    }
    page.SetBoundsForBox(VTQPDFDisplayBoxCrop, rect);
    page.SetBoundsForBox(VTQPDFDisplayBoxMedia, rect);
    VTQPDFPageContentGenerator generator(&page);
    generator.DirtyAllObject();
    generator.GenerateContent();
}

// Lays the text out without drawing it and returns the box it takes up. It may still change the
// document: a page with no resources at all is given an empty dictionary. A missing context, an
// invalid page or a failed look-up gives an all-zero box.
_VTQ_RECT VTQGetTextContentRect(VTQPDFPage& page, float fontSize, const std::string& fontName, const std::wstring& text)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = page.GetPDFDocument();
    _VTQ_RECT box{};
    if (!ctx || !doc || !page.IsValid())
        return box;
    pdf_obj* volatile resources = nullptr;
    fz_try(ctx) {
        pdf_obj* dict = page.GetPageDict();
        // Resources the page inherits are its own too: an empty dictionary on the page would
        // hide them from its content.
        resources = pdf_dict_get_inheritable(ctx, dict, PDF_NAME(Resources));
        if (!pdf_is_dict(ctx, resources))
            resources = pdf_dict_put_dict(ctx, dict, PDF_NAME(Resources), 2);
        // The dictionary is borrowed until here; the extra reference holds it while the layout
        // uses it and is given back below.
        pdf_keep_obj(ctx, resources);
    }
    fz_catch(ctx) {
        return box;
    }
    fz_rect content = fz_empty_rect;
    {
        // The block ends the lives of the layout and the font map before the resources they were
        // built on are dropped.
        VTQRS_FontMap map(doc, resources);
        map.SetDefaultFont(fontName);
        VTQPDFAPTextFX layout(doc);
        layout.SetFontMap(&map);
        layout.SetFontSize(fontSize);
        layout.Initialize();
        layout.SetText(std::u32string(text.begin(), text.end()));
        content = layout.GetContentRect();
    }
    pdf_drop_obj(ctx, resources);
    // Puts the corners in order, so left is never above right and bottom never above top,
    // whichever way the layout's y axis runs.
    box.left = std::min(content.x0, content.x1);
    box.bottom = std::min(content.y0, content.y1);
    box.right = std::max(content.x0, content.x1);
    box.top = std::max(content.y0, content.y1);
    return box;
}

// Returns 0 when the record carries no usable page, and 1 once the page has been parsed.
int VTQUpdateFontFromCallback(const _VTQ_PAGE_CALLBACK* record)
{
    if (!record || !record->page || !record->page->IsValid())
        return 0;
    // Pages keep no image cache of their own here: parsing is all a font look-up needs.
    parse(*record->page);
    return 1;
}
