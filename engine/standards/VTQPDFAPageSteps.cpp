/*
 * Changes the parsed objects of a page, and the dictionaries behind them, into what an archival
 * file may hold: colours, images, forms, transparency, overprint and glyphs. Steps on parsed
 * objects mark them dirty and mostly changed, while steps on dictionaries write to the document at
 * once. FollowOutputIntent picks the colour steps for an output intent. TransparencyPageXobject
 * and UpdateShadingColorSpace both rest on FlattenObjects, which swaps objects for pictures cut
 * from a drawing of the page. In the steps that return a bool, one failed object makes the result
 * false but does not stop the work on the others.
 */
#include "standards/VTQPDFAPageSteps.h"

#include "core/content/FormGenerator.h"
#include "core/content/VTQContentTokenizer.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "standards/VTQColorConversion.h"
#include "standards/VTQPDFAObjectWalk.h"
#include "standards/VTQPDFICC.h"

#include <mupdf/pdf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Calls fn on a form before its children, and leaves the children out at the depth limit. The
// iterators stay live during the call, so fn must not add or erase objects; ImageWalk, which
// erases, loops by index instead.
template <typename Fn>
void forEachReverse(VTQPageObjectList& objects, Fn&& fn, int depth = 0)
{
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        VTQPageObject& object = **it;
        fn(object);
        if (object.type() == VTQPageObjectForm && depth < kMaxFormDepth)
            forEachReverse(static_cast<VTQFormObject&>(object).objects, fn, depth + 1);
    }
}

template <typename Fn>
void forEachReverse(const VTQPageObjectList& objects, Fn&& fn, int depth = 0)
{
    // The cast only serves to reach the loop above, which the non-const argument selects; fn still
    // gets const objects.
    forEachReverse(const_cast<VTQPageObjectList&>(objects), [&](const VTQPageObject& o) { fn(o); }, depth);
}

// Gray, RGB and Lab answer false and stay as they are. A pattern has no components of its own to
// convert, so it is left out too.
bool needsRGB(fz_context* ctx, const VTQColor& color)
{
    if (!color.colorSpace || !color.patternName.empty())
        return false;
    const enum fz_colorspace_type type = fz_colorspace_type(ctx, color.colorSpace);
    return type == FZ_COLORSPACE_CMYK || type == FZ_COLORSPACE_SEPARATION;
}

// No mirror of needsRGB: gray is converted here though it may stay beside RGB, and a separation
// colour is left alone.
bool needsCMYK(fz_context* ctx, const VTQColor& color)
{
    if (!color.colorSpace || !color.patternName.empty())
        return false;
    const enum fz_colorspace_type type = fz_colorspace_type(ctx, color.colorSpace);
    return type == FZ_COLORSPACE_RGB || type == FZ_COLORSPACE_GRAY || type == FZ_COLORSPACE_BGR;
}

// Whether the colour was changed.
bool convertColor(fz_context* ctx, VTQColor& color, bool toCMYK)
{
    float rgb[3];
    if (toCMYK) {
        // Both directions go through RGB, so gray 0.5 is first read as an RGB triple and then
        // turned into CMYK. A colour GetColor cannot read stays unchanged and gives false, the
        // same answer as a colour that needs nothing.
        if (!needsCMYK(ctx, color) || !GetColor(color, rgb[0], rgb[1], rgb[2]))
            return false;
        float cmyk[4];
        VTQRGBToCMYK(rgb[0], rgb[1], rgb[2], cmyk);
        VTQSetDeviceColor(color, fz_device_cmyk(ctx), "DeviceCMYK", cmyk, 4);
        return true;
    }
    if (!needsRGB(ctx, color) || !GetColor(color, rgb[0], rgb[1], rgb[2]))
        return false;
    VTQSetDeviceColor(color, fz_device_rgb(ctx), "DeviceRGB", rgb, 3);
    return true;
}

// The entry may be one name or an array of names: [/ASCII85Decode /JPXDecode] matches JPXDecode. A
// missing filter has array length 0 and gives false.
bool filterIs(fz_context* ctx, pdf_obj* stream, pdf_obj* name)
{
    pdf_obj* filter = pdf_dict_get(ctx, stream, PDF_NAME(Filter));
    if (pdf_name_eq(ctx, filter, name))
        return true;
    for (int i = 0, n = pdf_array_len(ctx, filter); i < n; ++i) {
        if (pdf_name_eq(ctx, pdf_array_get(ctx, filter, i), name))
            return true;
    }
    return false;
}

bool imageNeedsNewSamples(fz_context* ctx, const VTQImageObject& image, bool jpeg2000Allowed)
{
    pdf_obj* x = image.xobject.get();
    // These two count whatever the colour space is. An inline image comes with a null dictionary,
    // in which nothing is found, so only its colour space decides.
    if (pdf_dict_gets(ctx, x, "Alternates") || pdf_dict_gets(ctx, x, "OPI"))
        return true;
    if (!jpeg2000Allowed && filterIs(ctx, x, PDF_NAME(JPXDecode)))
        return true;
    fz_colorspace* cs = image.image ? image.image->colorspace : nullptr;
    // Stencil masks have no colour space and take the current fill colour, so they have nothing to
    // convert.
    if (!cs)
        return false;
    const enum fz_colorspace_type type = fz_colorspace_type(ctx, cs);
    if (type == FZ_COLORSPACE_INDEXED) {
        // The samples of an indexed image are palette positions; the space of the palette's
        // colours is what matters.
        const enum fz_colorspace_type base = fz_colorspace_type(ctx, cs->u.indexed.base);
        return base == FZ_COLORSPACE_CMYK || base == FZ_COLORSPACE_SEPARATION;
    }
    return type == FZ_COLORSPACE_CMYK || type == FZ_COLORSPACE_SEPARATION;
}

// Whether the image's samples can be read whole: MuPDF draws a broken picture as far as it
// goes, so a failed or short read is what tells.
bool samplesReadable(fz_context* ctx, const VTQImageObject& image)
{
    pdf_obj* x = image.xobject.get();
    if (!image.image)
        return false;
    if (filterIs(ctx, x, PDF_NAME(JPXDecode)))
        return true;  // decoded by the image loader only
    // Rows are padded to whole bytes: 10 pixels of one 1-bit component give (10 + 7) / 8 = 2
    // bytes, and 10 pixels of three 8-bit components give 30.
    const size_t rowBytes = (size_t(image.image->w) * size_t(image.image->n) * size_t(image.image->bpc) + 7) / 8;
    fz_buffer* volatile data = nullptr;
    volatile size_t length = 0;
    const bool ok = vtq::guarded(ctx, [&] {
        data = pdf_load_stream(ctx, x);
        length = data->len;
    });
    fz_drop_buffer(ctx, data);
    // Longer data pass, since extra bytes after the last row do no harm; one byte less than the
    // full height fails.
    return ok && length >= rowBytes * size_t(image.image->h);
}

// Whether the inline image's data go through an LZW filter.
bool inlineUsesLZW(fz_context* ctx, const VTQImageObject& image)
{
    // The buffer's type names only the filter the data still carry. In a chain such as [/LZW /DCT]
    // that is the JPEG one, so the written parameters are searched as well.
    fz_compressed_buffer* compressed = image.image ? fz_compressed_image_buffer(ctx, image.image) : nullptr;
    if (compressed && compressed->params.type == FZ_IMAGE_LZW)
        return true;
    VTQContentTokenizer lexer(image.inlineParameters);
    for (auto t = lexer.next(); t.kind != VTQContentTokenizer::End; t = lexer.next()) {
        if (t.kind == VTQContentTokenizer::Name && (t.text == "LZW" || t.text == "LZWDecode"))
            return true;
    }
    return false;
}

bool inlineNeedsNewSamples(fz_context* ctx, const VTQImageObject& image, bool toRGB)
{
    if (!image.isInline || !image.image || image.image->imagemask)
        return false;
    // Interpolation and LZW are reasons whatever the target colours; the colour space is judged
    // only when toRGB is set.
    if (image.image->interpolate || inlineUsesLZW(ctx, image))
        return true;
    return toRGB && imageNeedsNewSamples(ctx, image, true);
}

// An empty blend mode counts as Normal. Fill alpha 0.5 alone is enough for true; full alpha with
// Compatible and no soft mask gives false.
bool stateHasTransparency(const VTQGraphState& state)
{
    return state.fillAlpha < 1.0f || state.strokeAlpha < 1.0f || state.softMask.get() ||
           (state.blendMode != "Normal" && state.blendMode != "Compatible" && !state.blendMode.empty());
}

bool imageHasSoftMask(fz_context* ctx, const VTQImageObject& image)
{
    pdf_obj* x = image.xobject.get();
    if (x) {
        pdf_obj* smask = pdf_dict_get(ctx, x, PDF_NAME(SMask));
        if (smask && !pdf_name_eq(ctx, smask, PDF_NAME(None)))
            return true;
        // A JPEG 2000 image can carry its soft mask inside its own data, which this entry tells.
        if (pdf_dict_get_int(ctx, x, PDF_NAME(SMaskInData)) != 0)
            return true;
    }
    // An inline or decoded image with a soft mask of its own.
    return image.image && image.image->mask && !image.image->imagemask && !x;
}

// Only a transparency group goes: a group of another kind carries no transparency.
void dropTransparencyGroup(fz_context* ctx, pdf_obj* holder)
{
    if (pdf_name_eq(ctx, pdf_dict_get(ctx, pdf_dict_get(ctx, holder, PDF_NAME(Group)), PDF_NAME(S)), PDF_NAME(Transparency)))
        pdf_dict_del(ctx, holder, PDF_NAME(Group));
}

// Takes the transparency group from forms at every level the walk reaches, whatever their state.
// That fits only after flattening; removeFormGroups is the careful counterpart that looks at each
// form first.
void removeGroups(fz_context* ctx, VTQPageObjectList& objects)
{
    forEachReverse(objects, [&](VTQPageObject& object) {
        if (object.type() == VTQPageObjectForm)
            dropTransparencyGroup(ctx, static_cast<VTQFormObject&>(object).xobject.get());
    });
}

// Judged from the graphics state alone, so a pattern set for stroking counts even when the object
// only fills.
bool paintedWithPattern(const VTQPageObject& object)
{
    const auto isPattern = [](const VTQColor& color) { return !color.patternName.empty() || color.pattern.get(); };
    return isPattern(object.graphState.fill) || isPattern(object.graphState.stroke);
}

// The part of `pix` inside `box` (device pixels), as a new pixmap; null when empty.
fz_pixmap* cutOut(fz_context* ctx, fz_pixmap* pix, fz_irect box)
{
    // Clipping to the pixmap first keeps the row copies below inside its samples.
    box = fz_intersect_irect(box, fz_pixmap_bbox(ctx, pix));
    if (fz_is_empty_irect(box))
        return nullptr;
    fz_pixmap* part = fz_new_pixmap_with_bbox(ctx, pix->colorspace, box, nullptr, 0);
    const size_t rowBytes = size_t(box.x1 - box.x0) * size_t(pix->n);
    for (int y = box.y0; y < box.y1; ++y) {
        // The pixmap need not start at 0, so its origin is taken off: with x = -10, three
        // components and a box from 5, the row starts 15 * 3 = 45 bytes in. The stride may be
        // longer than the pixels of a row.
        const unsigned char* from = pix->samples + size_t(y - pix->y) * size_t(pix->stride) + size_t(box.x0 - pix->x) * size_t(pix->n);
        std::memcpy(part->samples + size_t(y - box.y0) * size_t(part->stride), from, rowBytes);
    }
    return part;
}

}  // namespace

// Sets dirty alone; the steps that alter an object's look or colours set changed with it.
void SetHolderDirty(VTQPageObjectList& objects)
{
    forEachReverse(objects, [](VTQPageObject& object) { object.dirty = true; });
}

void UpdateColorSpace(VTQPageObjectList& objects, bool toCMYK)
{
    fz_context* ctx = vtq::ctx();
    forEachReverse(objects, [&](VTQPageObject& object) {
        // Two separate statements, because joining the calls with || would skip the stroke once
        // the fill was converted.
        const bool fill = convertColor(ctx, object.graphState.fill, toCMYK);
        const bool stroke = convertColor(ctx, object.graphState.stroke, toCMYK);
        if (fill || stroke)
            object.dirty = object.changed = true;
    });
}

// Several page objects can draw the same image, so its object number is noted once it is converted
// and later uses are passed over. An image that failed is not noted and is tried again at its next
// use.
bool UpdateImageColorSpace(pdf_document* document, VTQPageObjectList& objects, bool jpeg2000Allowed)
{
    fz_context* ctx = vtq::ctx();
    bool all = true;
    std::vector<int> done;
    forEachReverse(objects, [&](VTQPageObject& object) {
        if (object.type() != VTQPageObjectImage)
            return;
        auto& image = static_cast<VTQImageObject&>(object);
        if (!image.xobject.get())
            return;
        const int num = pdf_to_num(ctx, image.xobject.get());
        if (num > 0 && std::find(done.begin(), done.end(), num) != done.end())
            return;
        volatile bool needed = false;
        vtq::guarded(ctx, [&] { needed = imageNeedsNewSamples(ctx, image, jpeg2000Allowed); });
        if (!needed)
            return;
        // The readability test comes first, so that a broken picture is reported instead of being
        // replaced by its half-drawn samples.
        if (!samplesReadable(ctx, image) || !UpdateImage(&image, document)) {
            all = false;
            return;
        }
        // These entries belong to the old samples. Left in place, they would also make
        // imageNeedsNewSamples ask for another conversion on the next call.
        vtq::guarded(ctx, [&] {
            pdf_dict_dels(ctx, image.xobject.get(), "Alternates");
            pdf_dict_dels(ctx, image.xobject.get(), "OPI");
        });
        done.push_back(num);
        image.dirty = true;
    });
    return all;
}

// No list of finished images is needed here: inline data belong to one page object. Images with a
// dictionary of their own are turned away by inlineNeedsNewSamples.
bool UpdateInlineImages(VTQPageObjectList& objects, bool toRGB)
{
    fz_context* ctx = vtq::ctx();
    bool all = true;
    forEachReverse(objects, [&](VTQPageObject& object) {
        if (object.type() != VTQPageObjectImage)
            return;
        auto& image = static_cast<VTQImageObject&>(object);
        volatile bool needed = false;
        vtq::guarded(ctx, [&] { needed = inlineNeedsNewSamples(ctx, image, toRGB); });
        if (needed && !UpdateInlineImage(&image))
            all = false;
    });
    return all;
}

void UpdateImageDict(pdf_obj* image)
{
    fz_context* ctx = vtq::ctx();
    vtq::guarded(ctx, [&] {
        // The soft mask's own soft mask is not looked at: a soft mask has none.
        for (int depth = 0; pdf_is_dict(ctx, image) && depth < 2; ++depth) {
            pdf_dict_dels(ctx, image, "Alternates");
            pdf_dict_dels(ctx, image, "OPI");
            // Written as false only where it stands, since a missing entry already means false.
            // The short name /I gets the same treatment.
            if (pdf_dict_get(ctx, image, PDF_NAME(Interpolate)))
                pdf_dict_put_bool(ctx, image, PDF_NAME(Interpolate), 0);
            if (pdf_dict_get(ctx, image, PDF_NAME(I)))
                pdf_dict_put_bool(ctx, image, PDF_NAME(I), 0);
            image = pdf_dict_get(ctx, image, PDF_NAME(SMask));
        }
    });
}

namespace {

// The image step over a holder, its forms and the tiling patterns its objects paint with. Each
// pattern is looked at once; the images of its cell also go through `cellImages`.
struct ImageWalk {
    fz_context* ctx;
    pdf_document* document;
    // Held by reference, so the function given to SetImage must outlive the walk. It may be empty.
    const std::function<bool(VTQPageObjectList&)>& cellImages;
    // Object numbers of the patterns already entered, shared by all levels of the walk.
    std::vector<int> patterns;
    bool ok = true;

    void pattern(const VTQColor& color, int depth)
    {
        pdf_obj* tiling = color.pattern.get();
        // Type 1 is a tiling pattern; a shading pattern has no cell to search. Forms and pattern
        // cells count against the same depth limit.
        if (!tiling || depth >= kMaxFormDepth || pdf_dict_get_int(ctx, tiling, PDF_NAME(PatternType)) != 1)
            return;
        const int num = pdf_to_num(ctx, tiling);
        if (num <= 0 || std::find(patterns.begin(), patterns.end(), num) != patterns.end())
            return;
        // Noted before the cell is parsed, so a cell that paints with its own pattern ends here
        // instead of recursing.
        patterns.push_back(num);
        // The cell is read only to reach its images, which are objects of the document.
        std::unique_ptr<VTQFormObject> cell = FormGenerator::ParseForm(document, tiling);
        if (!cell)
            return;
        // The call comes before the old result so that it runs even after an earlier cell failed.
        if (cellImages)
            ok = cellImages(cell->objects) && ok;
        walk(cell->objects, depth + 1);
    }

    void walk(VTQPageObjectList& objects, int depth)
    {
        // Counting down by index keeps the loop valid when an image is erased: with number 2 gone,
        // the next step is 1, which has not moved.
        for (size_t i = objects.size(); i-- > 0;) {
            VTQPageObject& object = *objects[i];
            if (object.type() == VTQPageObjectForm && depth < kMaxFormDepth)
                walk(static_cast<VTQFormObject&>(object).objects, depth + 1);
            if (object.type() == VTQPageObjectImage) {
                auto& image = static_cast<VTQImageObject&>(object);
                if (!image.image || image.image->w <= 0 || image.image->h <= 0) {
                    // An image that did not decode or has no area paints nothing. The reference to
                    // it is dead after the erase, so the step must go on to the next index without
                    // touching it.
                    objects.erase(objects.begin() + std::ptrdiff_t(i));
                    continue;
                }
                if (pdf_obj* x = image.xobject.get()) {
                    vtq::guarded(ctx, [&] {
                        // Only a metadata stream is removed; an entry of another kind stays.
                        if (pdf_is_stream(ctx, pdf_dict_get(ctx, x, PDF_NAME(Metadata))))
                            pdf_dict_del(ctx, x, PDF_NAME(Metadata));
                    });
                    UpdateImageDict(x);
                }
            }
            // Runs for every object that remains, forms included, because either colour can paint
            // with a tiling pattern.
            vtq::guarded(ctx, [&] {
                pattern(object.graphState.fill, depth);
                pattern(object.graphState.stroke, depth);
            });
        }
    }
};

void removeFormGroups(fz_context* ctx, VTQPageObjectList& objects, int depth)
{
    for (const auto& entry : objects) {
        if (entry->type() != VTQPageObjectForm)
            continue;
        auto& form = static_cast<VTQFormObject&>(*entry);
        pdf_obj* x = form.xobject.get();
        pdf_obj* group = pdf_dict_get(ctx, x, PDF_NAME(Group));
        // A form drawn at alpha 0.5 keeps its group: the alpha applies to the group as a whole,
        // and without it overlapping parts inside would show through each other. A knockout group
        // stays as well, since it changes how its parts cover one another.
        if (group && !stateHasTransparency(form.graphState) && !pdf_dict_get_bool(ctx, group, PDF_NAME(K)))
            pdf_dict_del(ctx, x, PDF_NAME(Group));
        if (depth < kMaxFormDepth)
            removeFormGroups(ctx, form.objects, depth + 1);
    }
}

}  // namespace

// The result speaks for cellImages only: without that function it is true whenever there is a
// context and a document. Removed images and cleaned dictionaries do not affect it.
bool SetImage(pdf_document* document, VTQPageObjectList& objects, const std::function<bool(VTQPageObjectList&)>& cellImages)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document)
        return false;
    // The values follow the order of the struct's fields, so a new field has to be added in both
    // places.
    ImageWalk walk {ctx, document, cellImages, {}, true};
    walk.walk(objects, 0);
    return walk.ok;
}

void SetForm(pdf_obj* page, bool dropPageGroup)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx)
        return;
    vtq::guarded(ctx, [&] {
        if (dropPageGroup)
            pdf_dict_del(ctx, page, PDF_NAME(Group));
        // Before the page is read: a reader that knows the PostScript form draws nothing of it.
        VTQPDFAObjectWalk walk(ctx, [&](pdf_obj* object) {
            // Fonts, patterns and other objects are walked through, since forms can sit in their
            // resources.
            if (!pdf_is_stream(ctx, object) || !pdf_name_eq(ctx, pdf_dict_get(ctx, object, PDF_NAME(Subtype)), PDF_NAME(Form)))
                return true;
            pdf_dict_dels(ctx, object, "Ref");
            pdf_dict_dels(ctx, object, "OPI");
            pdf_dict_dels(ctx, object, "PS");
            // The entry goes only when it names PostScript; another value is kept.
            if (pdf_name_eq(ctx, pdf_dict_gets(ctx, object, "Subtype2"), PDF_NAME(PS)))
                pdf_dict_dels(ctx, object, "Subtype2");
            return true;
        });
        // Resources may be inherited from a node above the page. Pages that share them share these
        // changes too.
        walk.Walk(pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources)));
    });
}

// An error ends the step quietly, and groups removed up to then stay removed.
void RemoveFormGroups(VTQPageObjectList& objects)
{
    fz_context* ctx = vtq::ctx();
    vtq::guarded(ctx, [&] { removeFormGroups(ctx, objects, 0); });
}

// Adds to the list it is given, so calls for several pages gather one record per font. Codes are
// kept once each: a text A, B, A adds two.
void GetFont(const VTQPageObjectList& objects, std::vector<ToPDFA1::FontRange>& fonts)
{
    fz_context* ctx = vtq::ctx();
    forEachReverse(objects, [&](const VTQPageObject& object) {
        if (object.type() != VTQPageObjectText)
            return;
        const auto& text = static_cast<const VTQTextObject&>(object);
        pdf_obj* font = text.textState.fontObj.get();
        if (!pdf_is_dict(ctx, font))
            return;
        const int num = pdf_to_num(ctx, font);
        auto record = std::find_if(fonts.begin(), fonts.end(), [&](const ToPDFA1::FontRange& r) {
            // Direct fonts all have number 0, so these are told apart by their pointer.
            return r.objNum == num && (num != 0 || r.font.get() == font);
        });
        if (record == fonts.end()) {
            ToPDFA1::FontRange added;
            added.font = font;
            added.objNum = num;
            fonts.push_back(added);
            // The push may have moved the records, so the iterator is taken anew.
            record = fonts.end() - 1;
        }
        for (const VTQTextGlyph& glyph : text.chars) {
            record->maxCID = std::max(record->maxCID, int32_t(glyph.cid & 0xFFFF));
            if (std::find(record->charCodes.begin(), record->charCodes.end(), int32_t(glyph.code)) == record->charCodes.end())
                record->charCodes.push_back(int32_t(glyph.code));
        }
    });
}

// Removes characters drawn with glyph 0, the missing-glyph shape, and keeps the rest of the text
// in place. Only embedded fonts with a loaded face are handled, and the size must not be 0 because
// it is a divisor.
int RemoveMissingGlyphs(VTQPageObjectList& objects)
{
    int removed = 0;
    forEachReverse(objects, [&](VTQPageObject& object) {
        if (object.type() != VTQPageObjectText)
            return;
        auto& text = static_cast<VTQTextObject&>(object);
        const VTQTextState& ts = text.textState;
        if (!text.font || !text.font->font || !text.font->font->ft_face || ts.size == 0 ||
            !VTQFontIsEmbedded(ts.fontObj.get()))
            return;
        auto& chars = text.chars;
        for (size_t i = chars.size(); i-- > 0;) {
            if (chars[i].gid != 0)
                continue;
            // The advance the character took, as a showing adjustment in thousandths of the size.
            float advance = chars[i].width + ts.charSpace;
            // Word spacing applies only to the one-byte code 32, as PDF defines it; a two-byte
            // code of the same value gets none.
            if (chars[i].codeBytes == 1 && chars[i].code == 32)
                advance += ts.wordSpace;
            // A negative adjustment moves the next character forward: at size 10 a lost width of 5
            // gives -500. Going backwards lets gaps add up, so two such characters in a row leave
            // -1000 on the one after them.
            const float adjustment = chars[i].kerningBefore - advance * 1000.0f / ts.size;
            // The last character has no follower, so its advance is simply lost.
            if (i + 1 < chars.size())
                chars[i + 1].kerningBefore += adjustment;
            chars.erase(chars.begin() + std::ptrdiff_t(i));
            ++removed;
            text.dirty = text.changed = true;
        }
    });
    return removed;
}

// Looks at the object's state first, then at an image's soft mask or a form's children. A form's
// group dictionary does not count by itself: an opaque form with a group gives false, and
// TransparencyPageXobject then only drops the group.
bool HasTransparency(const VTQPageObject& object, int depth)
{
    fz_context* ctx = vtq::ctx();
    if (stateHasTransparency(object.graphState))
        return true;
    if (object.type() == VTQPageObjectImage)
        return imageHasSoftMask(ctx, static_cast<const VTQImageObject&>(object));
    if (object.type() == VTQPageObjectForm) {
        // Too deep to tell: taken as transparent, so that it is flattened rather than kept unseen.
        if (depth >= kMaxFormDepth)
            return true;
        for (const auto& child : static_cast<const VTQFormObject&>(object).objects) {
            if (HasTransparency(*child, depth + 1))
                return true;
        }
    }
    return false;
}

bool TransparencyPageXobject(pdf_document* document, int pageIndex, VTQPageObjectList& objects)
{
    fz_context* ctx = vtq::ctx();
    // PDF/A-1 has no patterns a reader must paint the same way: what a pattern paints on the
    // page becomes the picture of it.
    const bool ok = FlattenObjects(document, pageIndex, objects,
                                   [](const VTQPageObject& o) { return HasTransparency(o) || paintedWithPattern(o); });
    // The groups go only after the page was drawn, since the drawing needs them to blend
    // correctly. If flattening failed they stay.
    if (ok) {
        vtq::guarded(ctx, [&] {
            removeGroups(ctx, objects);
            dropTransparencyGroup(ctx, pdf_lookup_page_obj(ctx, document, pageIndex));
        });
    }
    return ok;
}

bool UpdateShadingColorSpace(pdf_document* document, int pageIndex, VTQPageObjectList& objects, bool toCMYK)
{
    fz_context* ctx = vtq::ctx();
    return FlattenObjects(document, pageIndex, objects, [&](const VTQPageObject& object) {
        if (object.type() != VTQPageObjectShading)
            return false;
        const fz_shade* shade = static_cast<const VTQShadingObject&>(object).shade;
        if (!shade || !shade->colorspace)
            return false;
        const int n = fz_colorspace_n(ctx, shade->colorspace);
        // By component count, gray and RGB shadings are replaced for CMYK, and those with four or
        // more for RGB. The separation test catches spot colours with fewer than four.
        return toCMYK ? n < 4 : n >= 4 || fz_colorspace_type(ctx, shade->colorspace) == FZ_COLORSPACE_SEPARATION;
    });
}

// Draws the whole page once and replaces each chosen object by the piece of that drawing under it,
// so a piece also shows what lies below and above. The drawing comes from the page as the document
// holds it; changes in the list that are not written yet do not appear. The function flatten is
// asked about top-level objects only and must look into forms itself, as HasTransparency does.
bool FlattenObjects(pdf_document* document, int pageIndex, VTQPageObjectList& objects,
                    const std::function<bool(const VTQPageObject&)>& flatten)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document)
        return false;
    std::vector<size_t> transparent;
    // Collected from the back, so the replacing loop can put none, one or two objects in a place
    // without moving the lower indexes it still needs. For indexes 2 and 0, growth at 2 leaves 0
    // alone.
    for (size_t i = objects.size(); i-- > 0;) {
        if (flatten(*objects[i]))
            transparent.push_back(i);
    }
    pdf_page* volatile page = nullptr;
    fz_pixmap* volatile pix = nullptr;
    fz_device* volatile dev = nullptr;
    volatile bool ok = true;
    fz_matrix ctm = fz_identity;
    // With nothing to replace the page is not drawn at all and the result is true.
    if (!transparent.empty()) {
        ok = vtq::guarded(ctx, [&] {
            page = pdf_load_page(ctx, document, pageIndex);
            // 144 dpi: two device pixels to a point. `ctm` takes the objects' space (the PDF's
            // own) to the pixels.
            fz_matrix pageCtm;
            fz_rect box;
            pdf_page_transform(ctx, page, &box, &pageCtm);
            ctm = fz_concat(pageCtm, fz_scale(2, 2));
            const fz_irect area = fz_round_rect(fz_transform_rect(box, ctm));
            pix = fz_new_pixmap_with_bbox(ctx, fz_device_rgb(ctx), area, nullptr, 0);
            // The pixmap has no alpha, so areas the page leaves unpainted become white paper in
            // the pictures.
            fz_clear_pixmap_with_value(ctx, pix, 0xFF);
            dev = fz_new_draw_device(ctx, fz_identity, pix);
            // The page's own transformation is applied by the run: only the scale is given.
            pdf_run_page_contents(ctx, page, dev, fz_scale(2, 2), nullptr);
            // Closing finishes the drawing; the pixmap is not read before that.
            fz_close_device(ctx, dev);
        });
    }
    if (ok) {
        ok = vtq::guarded(ctx, [&] {
            const fz_matrix toPage = fz_invert_matrix(ctm);
            for (size_t i : transparent) {
                VTQPageObject& old = *objects[i];
                fz_rect visible = old.bounds;
                // The clip limits what was seen of the object. If nothing is left, no picture is
                // made, and anything but text simply disappears.
                if (old.clip)
                    visible = fz_intersect_rect(visible, old.clip->box);
                fz_pixmap* part = fz_is_empty_rect(visible) ? nullptr
                                                            : cutOut(ctx, pix, fz_round_rect(fz_transform_rect(visible, ctm)));
                std::unique_ptr<VTQPageObject> keptText;
                if (old.type() == VTQPageObjectText) {
                    // The text stays, invisible, so that it can still be found and copied.
                    keptText = std::move(objects[i]);
                    auto& text = static_cast<VTQTextObject&>(*keptText);
                    // Only the two colours are carried over to a fresh state, which leaves the old
                    // alpha, blend mode and soft mask behind. The reference called old stays
                    // usable, because keptText now owns the same object.
                    VTQGraphState opaque;
                    opaque.fill = text.graphState.fill;
                    opaque.stroke = text.graphState.stroke;
                    text.graphState = opaque;
                    // Mode 3 neither fills nor strokes.
                    text.textState.render = 3;
                    text.dirty = text.changed = true;
                }
                std::vector<std::unique_ptr<VTQPageObject>> replacement;
                if (part) {
                    auto image = std::make_unique<VTQImageObject>();
                    image->image = fz_new_image_from_pixmap(ctx, part, nullptr);
                    const float w = float(part->w), h = float(part->h);
                    // Maps the unit square an image is drawn in to its pixels, upside down because
                    // device y grows downwards. A 20 by 10 part at (100, 40) gives {20, 0, 0, -10,
                    // 100, 50}: the corner (0, 0) lands at (100, 50) and (1, 1) at (120, 40).
                    const fz_matrix unitToDevice = {w, 0, 0, -h, float(part->x), float(part->y) + h};
                    image->matrix = fz_concat(unitToDevice, toPage);
                    image->marks = old.marks;
                    image->contentStream = old.contentStream;
                    image->bounds = fz_transform_rect(fz_unit_rect, image->matrix);
                    image->dirty = image->changed = true;
                    // The image holds its own reference to the pixmap, so this one can be given
                    // up.
                    fz_drop_pixmap(ctx, part);
                    replacement.push_back(std::move(image));
                }
                if (keptText)
                    replacement.push_back(std::move(keptText));
                objects.erase(objects.begin() + std::ptrdiff_t(i));
                objects.insert(objects.begin() + std::ptrdiff_t(i), std::make_move_iterator(replacement.begin()),
                               std::make_move_iterator(replacement.end()));
            }
        });
    }
    // Reached after success and failure alike; pointers that were never set are null, which these
    // calls accept.
    fz_drop_device(ctx, dev);
    fz_drop_pixmap(ctx, pix);
    fz_drop_page(ctx, reinterpret_cast<fz_page*>(page));
    return ok;
}

// Does nothing and answers true for a kind other than these two. For CMYK it converts colours and
// shadings; images are the work of UpdateImageCMYK, which is not called from here.
bool FollowOutputIntent(pdf_document* document, int pageIndex, VTQPageObjectList& objects, uint8_t colorKind)
{
    if (colorKind == VTQPDFICC::kRGB) {
        UpdateColorSpace(objects);
        // Stored first, so that the shadings are still handled when an image failed.
        const bool images = UpdateImageColorSpace(document, objects, true);
        return UpdateShadingColorSpace(document, pageIndex, objects, false) && images;
    }
    if (colorKind == VTQPDFICC::kCMYK) {
        UpdateColorSpace(objects, true);
        return UpdateShadingColorSpace(document, pageIndex, objects, true);
    }
    return true;
}

void ClearOverprint(VTQPageObjectList& objects)
{
    forEachReverse(objects, [](VTQPageObject& object) {
        VTQGraphState& state = object.graphState;
        // An object without overprint is left unmarked and need not be written again.
        if (!state.overprintStroke && !state.overprintFill && !state.overprintMode)
            return;
        state.overprintStroke = state.overprintFill = state.overprintMode = 0;
        object.dirty = object.changed = true;
    });
}

bool UpdateImageCMYK(pdf_document* document, VTQPageObjectList& objects)
{
    fz_context* ctx = vtq::ctx();
    bool all = true;
    std::vector<int> done;
    forEachReverse(objects, [&](VTQPageObject& object) {
        if (!IsRGBImage(&object))
            return;
        auto& image = static_cast<VTQImageObject&>(object);
        const int num = pdf_to_num(ctx, image.xobject.get());
        if (num > 0 && std::find(done.begin(), done.end(), num) != done.end())
            return;
        // The same order as in UpdateImageColorSpace: unreadable samples are reported before
        // anything is converted.
        if (!samplesReadable(ctx, image) || !UpdateCMYK(&image, document)) {
            all = false;
            return;
        }
        done.push_back(num);
        image.dirty = true;
    });
    return all;
}

// Deletes the transfer functions from the graphics states in the page's own or inherited
// resources. The deletions happen inside each state, so the number of states and the index stay
// valid.
void RemoveExtended(pdf_obj* page)
{
    fz_context* ctx = vtq::ctx();
    vtq::guarded(ctx, [&] {
        pdf_obj* states = pdf_dict_get(ctx, pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources)), PDF_NAME(ExtGState));
        for (int i = 0, n = pdf_dict_len(ctx, states); i < n; ++i) {
            pdf_obj* state = pdf_dict_get_val(ctx, states, i);
            pdf_dict_del(ctx, state, PDF_NAME(TR));
            pdf_dict_del(ctx, state, PDF_NAME(TR2));
        }
    });
}

// An error while reading leaves the answer at false, and so does a font without a descriptor, such
// as a standard font given by name only. RemoveMissingGlyphs relies on this to leave such text
// alone.
bool VTQFontIsEmbedded(pdf_obj* font)
{
    fz_context* ctx = vtq::ctx();
    volatile bool embedded = false;
    vtq::guarded(ctx, [&] {
        // The glyphs of a Type 3 font are drawing streams in the file itself, so there is no font
        // file to look for.
        if (pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Subtype)), PDF_NAME(Type3))) {
            embedded = true;
            return;
        }
        pdf_obj* holder = font;
        // A composite font has no descriptor of its own; it sits on the one descendant font.
        if (pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Subtype)), PDF_NAME(Type0)))
            holder = pdf_array_get(ctx, pdf_dict_get(ctx, font, PDF_NAME(DescendantFonts)), 0);
        pdf_obj* descriptor = pdf_dict_get(ctx, holder, PDF_NAME(FontDescriptor));
        embedded = pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile)) || pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile2)) ||
                   pdf_dict_get(ctx, descriptor, PDF_NAME(FontFile3));
    });
    return embedded;
}
