// Builds the page-object model by running MuPDF's content interpreter with a processor of our
// own that records every painting operator as an object, with the state it was painted with.

#include "core/pageobjects/VTQPageObject.h"

#include "core/content/VTQContentTokenizer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_set>
#include <utility>

namespace {

// Written between the streams of a content array so that the processor can count them; the
// streams of an array may only be split between tokens, so the marker never splits one.
constexpr const char* kStreamBoundaryTag = "OrloContentStreamBoundary.7f3a";
// Counts the forms open at once. runForm records a form met at this depth without reading its
// content.
constexpr int kMaxFormDepth = 32;
// Bounds on what hostile content can make every object carry. Past them the operators still
// balance, but nest no deeper.
constexpr size_t kMaxSaveDepth = 4096;
// Shared by BMC and BDC; marks past it are only counted, in marksOverflow.
constexpr size_t kMaxMarkDepth = 256;
// Past this the oldest name gives way to the newest, together with its dictionary.
constexpr size_t kMaxExtGStateNames = 16;
// Counted over the whole build, forms included, because pointCount is not reset between contents.
constexpr size_t kMaxMarkPoints = 4096;
// Applies to each scanned content by itself.
constexpr size_t kMaxInlineImages = 65536;

// An inline image as its content writes it, found by reading the content's text.
struct InlineSource {
    // The text between BI and ID, trimmed of white space at both ends.
    std::string parameters;
    std::string data;
    // Stays -1 until the parameters give a number, so an image whose size could not be read does
    // not match the one the interpreter reports.
    int width = -1;
    int height = -1;
    // Set when a filter key is present. The length of encoded data says nothing about the image's
    // size, so nextInline then leaves out its length test.
    bool filtered = false;
};

// The inline images of one content (the page's, or a form's), matched in order with the ones
// the interpreter reports. The text is read only when the content has an inline image.
struct InlineCursor {
    // Set at the first attempt whether or not it succeeds, so a content that cannot be loaded is
    // not loaded again for each of its images.
    bool scanned = false;
    pdf_obj* stream = nullptr;  // borrowed
    fz_buffer* bytes = nullptr;  // borrowed: the joined streams of a content array
    std::vector<InlineSource> images;
    // The entry the next reported image is compared with. It moves on even when the comparison
    // fails, which keeps the later images in step.
    size_t next = 0;
};

// Reads the key and value pairs with one remembered key: a name met while no key is pending
// becomes the key, and the token after it is its value. "/W 10 /CS /RGB" sets the width to 10; RGB
// arrives while CS is pending, so it counts as a value and not as another key.
void readInlineParameters(InlineSource& source)
{
    VTQContentTokenizer lexer(source.parameters);
    std::string key;
    for (auto t = lexer.next(); t.kind != VTQContentTokenizer::End; t = lexer.next()) {
        if (t.kind == VTQContentTokenizer::Name && key.empty()) {
            key.assign(t.text);
            if (key == "F" || key == "Filter")
                source.filtered = true;
            continue;
        }
        if (t.kind == VTQContentTokenizer::Number && (key == "W" || key == "Width"))
            source.width = std::atoi(std::string(t.text).c_str());
        else if (t.kind == VTQContentTokenizer::Number && (key == "H" || key == "Height"))
            source.height = std::atoi(std::string(t.text).c_str());
        // An opening bracket keeps the key pending so that the first element is still taken as a
        // value. In "/F [/A85 /Fl]" A85 clears the key, Fl is briefly taken for a key, and the
        // closing bracket clears it again before the next pair starts.
        if (t.kind != VTQContentTokenizer::ArrayOpen && t.kind != VTQContentTokenizer::DictOpen)
            key.clear();
    }
}

// Collects the inline images of a content in the order they stand there, by following BI, ID and
// EI. An ID without a BI before it, or an EI without accepted parameters, adds nothing.
void scanInlineImages(std::string_view text, std::vector<InlineSource>& out)
{
    constexpr size_t none = std::string_view::npos;
    size_t parametersBegin = none;
    std::string parameters;
    bool haveParameters = false;
    auto trim = [](std::string_view v) {
        // strchr also finds the terminating zero of its list, so a NUL byte would count as white
        // space without the second test.
        while (!v.empty() && std::strchr(" \t\r\n\f", v.front()) && v.front() != 0)
            v.remove_prefix(1);
        while (!v.empty() && std::strchr(" \t\r\n\f", v.back()) && v.back() != 0)
            v.remove_suffix(1);
        return v;
    };
    VTQContentTokenizer::forEachOperation(text, [&](const VTQContentTokenizer::Operation& op) {
        if (op.op == "BI") {
            parametersBegin = op.end;
            haveParameters = false;
        } else if (op.op == "ID" && parametersBegin != none && op.end >= parametersBegin + 2) {
            // op.end lies just past the operator, so the two letters of ID are taken off. The test
            // in the branch condition keeps this length from wrapping below zero.
            parameters.assign(trim(text.substr(parametersBegin, op.end - 2 - parametersBegin)));
            haveParameters = true;
            parametersBegin = none;
        } else if (op.op == "EI" && haveParameters && op.end >= op.begin + 2) {
            InlineSource source;
            source.parameters = std::move(parameters);
            // The data is not trimmed: a byte that looks like white space may belong to the image.
            source.data.assign(text.substr(op.begin, op.end - 2 - op.begin));
            readInlineParameters(source);
            out.push_back(std::move(source));
            // Cleared so that a second EI cannot record the same parameters, whose string has been
            // moved away.
            haveParameters = false;
        }
        return out.size() < kMaxInlineImages;
    });
}

// What q saves and Q brings back. The clip is a shared pointer to the newest node, so saving it
// costs one reference however long the chain is.
struct GState {
    fz_matrix ctm = fz_identity;
    VTQGraphState gs;
    VTQTextState text;
    std::shared_ptr<const VTQClipNode> clip;
};

struct Builder;

// The processor handed to MuPDF, with the way back to the builder. `super` must stay the first
// member, because B() casts the pdf_processor pointer to this type. MuPDF allocates and frees the
// memory, so no constructor or destructor runs here: members must be plain values.
struct Proc {
    pdf_processor super;
    Builder* self;
};

// The measurements of one character as plain values, so that a MuPDF error jumping out of the
// measuring loop skips no destructor. appendString turns them into VTQTextGlyph afterwards.
struct CharMetrics {
    unsigned int code;
    int codeBytes;
    int cid;
    fz_point origin;
    int gid;
    fz_matrix trm;
    fz_rect box;
    float width;
    int ucs[32];
    int ucsLen;
};

// Collects what the interpreter reports for one build. Operators change `cur`, `path` and `tos`; a
// painting operator copies them into a new object and appends it to `target`. While a form is
// read, runForm points `target` at the form's own list and sets the surrounding state aside. Once
// `failed` is set, guarded() ignores every further operator, and what was recorded so far stays in
// the list.
struct Builder {
    fz_context* ctx = nullptr;
    pdf_document* doc = nullptr;
    GState cur;
    std::vector<GState> stack;
    std::vector<VTQContentMark> marks;
    // BMC and BDC refused at the depth limit. EMC counts these down first, so it does not close a
    // mark that is still open.
    size_t marksOverflow = 0;
    // The same for q refused at its limit and the Q that belongs to it.
    size_t saveOverflow = 0;
    // Borrowed, innermost last. Names are looked up in the last entry only, so a form's content
    // does not fall through to the resources outside it.
    std::vector<pdf_obj*> resources;
    // The resolved forms being read, outermost first. It detects forms that paint themselves,
    // gives the depth, and when empty tells that page content is being read.
    std::vector<pdf_obj*> forms;
    VTQPageObjectList* target = nullptr;
    int streamIndex = 0;
    // The BT ... ET objects of the page's current content stream so far, and the one open.
    int textBlocks = 0;
    int textBlock = -1;

    VTQPath path;
    // W and W* only leave their rule here; the next painting operator makes the clip in paintPath,
    // after the object was recorded.
    int pendingClip = 0;  // 0 none, 1 non-zero, 2 even-odd

    pdf_text_object_state tos {};
    bool inText = false;
    // Gathers the bounds of the clipping strings between BT and ET, which become one clip step at
    // ET.
    fz_rect textClipBox = fz_empty_rect;
    bool textClipPending = false;
    std::vector<std::shared_ptr<const VTQTextObject>> textClipTexts;
    // The sum of the TJ numbers seen since the last character; the next character takes it as its
    // kerningBefore.
    float pendingKerning = 0;

    // Points read since the last object. push() gives them to the next object, flushPoints() to
    // the last one when the content ends first.
    std::vector<VTQMarkPoint> pendingPoints;
    size_t pointCount = 0;
    InlineCursor inlines;

    bool failed = false;
    // Reading text only: characters keep their codes, Unicode and places but no glyph boxes, and
    // paths, images and shadings are not kept.
    bool textOnly = false;
    // Kept so that runForm can run a form's content through the same processor and so through this
    // builder.
    pdf_processor* proc = nullptr;
    // Reused from string to string to spare an allocation for each.
    std::vector<CharMetrics> scratch;

    pdf_obj* res() const { return resources.empty() ? nullptr : resources.back(); }

    // Copies the state an object is painted with. It must run before the operator itself changes
    // that state, as paintPath does with a pending clip and runForm with the CTM.
    void fillCommon(VTQPageObject& o) const
    {
        o.matrix = cur.ctm;
        o.graphState = cur.gs;
        o.clip = cur.clip;
        o.marks = marks;
        o.contentStream = streamIndex;
        o.resources = res();
    }

    pdf_obj* resource(pdf_obj* category, const char* name) const
    {
        if (!name || !*name || !res())
            return nullptr;
        // Volatile because it is assigned inside the guard and read after a possible jump. An
        // error while resolving the name counts as a missing resource.
        pdf_obj* volatile found = nullptr;
        fz_try(ctx) {
            found = pdf_dict_gets(ctx, pdf_dict_get(ctx, res(), category), name);
        }
        fz_catch(ctx) {
            found = nullptr;
        }
        return found;
    }

    // Takes ownership and hands the object the points read before it. The list is cleared
    // explicitly because a moved-from vector has no promised content.
    void push(std::unique_ptr<VTQPageObject> object)
    {
        object->pointsBefore = std::move(pendingPoints);
        pendingPoints.clear();
        target->push_back(std::move(object));
    }

    // Points left at the end of a content go after its last object; a content without objects
    // has nothing to keep them.
    void flushPoints(VTQPageObjectList& list)
    {
        if (!pendingPoints.empty() && !list.empty())
            for (auto& point : pendingPoints)
                list.back()->pointsAfter.push_back(std::move(point));
        pendingPoints.clear();
    }

    // Records an MP or DP with a copy of the marks open around it. MP passes no property objects,
    // so its mark holds the tag alone.
    void addPoint(fz_context* c, const char* tag, pdf_obj* raw, pdf_obj* cooked, bool withProperties)
    {
        if (pointCount >= kMaxMarkPoints)
            return;
        ++pointCount;
        VTQMarkPoint point;
        point.mark.tag = tag ? tag : "";
        point.withProperties = withProperties;
        if (withProperties) {
            if (pdf_is_name(c, raw))
                point.mark.propertyName = pdf_to_name(c, raw);
            // The resolved dictionary is preferred. A dictionary written directly in the content
            // stands in for it, while a name that could not be resolved leaves null.
            point.mark.properties = cooked ? cooked : (pdf_is_dict(c, raw) ? raw : nullptr);
        }
        point.enclosing = marks;
        pendingPoints.push_back(std::move(point));
    }

    // The next inline image of the current content as written, when it is the one the
    // interpreter read: same size, and for unfiltered data at least the bytes the image needs.
    InlineSource* nextInline(fz_image* image)
    {
        InlineCursor& c = inlines;
        if (!c.scanned) {
            c.scanned = true;
            fz_buffer* volatile loaded = nullptr;
            fz_buffer* bytes = c.bytes;
            // An array's streams are already joined in `bytes`; a single stream or a form is
            // loaded here, at its first inline image.
            if (!bytes && c.stream) {
                fz_try(ctx) {
                    loaded = pdf_load_stream(ctx, c.stream);
                }
                fz_catch(ctx) {
                    loaded = nullptr;
                }
                bytes = loaded;
            }
            if (bytes) {
                unsigned char* data = nullptr;
                size_t length = fz_buffer_storage(ctx, bytes, &data);
                // A C++ exception is stopped here so that the loaded buffer below is still
                // released. Without images no source text is kept, but the image objects
                // themselves are still recorded.
                try {
                    scanInlineImages(std::string_view((const char*)data, length), c.images);
                } catch (...) {
                    c.images.clear();
                }
            }
            fz_drop_buffer(ctx, loaded);
        }
        if (!image || c.next >= c.images.size())
            return nullptr;
        // The entry is used up before it is compared, so a mismatch costs one image its source and
        // leaves the pairing of the others as it was.
        InlineSource& source = c.images[c.next++];
        if (source.width != image->w || source.height != image->h)
            return nullptr;
        if (!source.filtered) {
            // Bytes of one row, rounded up: 10 pixels of 3 components at 8 bits need 30 bytes, 10
            // pixels of 1 component at 1 bit need (10 + 7) / 8 = 2. The product is taken in 64
            // bits so that a large width does not overflow.
            int64_t row = ((int64_t)image->w * std::max<int>(image->n, 1) * std::max<int>(image->bpc, 1) + 7) / 8;
            if ((int64_t)source.data.size() < row * image->h)
                return nullptr;
        }
        return &source;
    }

    // Puts a step in front of the current chain. Its box is cut by the parent's, which was cut the
    // same way, so the newest node's box bounds the whole chain and no reader has to walk it.
    // Earlier objects keep their own older node.
    void addClip(std::shared_ptr<VTQClipNode> node)
    {
        fz_rect parentBox = cur.clip ? cur.clip->box : fz_infinite_rect;
        node->box = fz_intersect_rect(node->box, parentBox);
        node->parent = cur.clip;
        cur.clip = std::move(node);
    }

    // Ends the current path for every path-painting operator, n included: records an object if
    // something is painted, then applies a pending W or W*, then empties the path. The object is
    // recorded first because the clip of W takes effect only after the operator that paints the
    // path.
    void paintPath(int fillMode, bool stroke, bool close)
    {
        if (textOnly) {
            // The path and the clip request are still cleared, or they would run on into the next
            // path.
            path.segments.clear();
            pendingClip = 0;
            return;
        }
        // The closing forms s, b and b* are recorded as an explicit close followed by the plain
        // operator.
        if (close)
            path.segments.push_back({VTQPathClose, {}});
        if (fillMode || stroke) {
            auto object = std::make_unique<VTQPathObject>();
            fillCommon(*object);
            object->path = path;
            object->fillMode = fillMode;
            object->stroke = stroke;
            fz_rect b = path.bounds(cur.ctm);
            if (stroke && !fz_is_empty_rect(b)) {
                // Half the line width lies on each side of the path. A width of 2 under a CTM that
                // scales by 3 reaches 2 * 3 / 2 = 3 units beyond it.
                float half = cur.gs.lineWidth * fz_matrix_expansion(cur.ctm) / 2;
                b = fz_expand_rect(b, half);
            }
            object->bounds = b;
            push(std::move(object));
        }
        // With n neither fill nor stroke is set, so this is all that remains of a "W n": a clip
        // step without an object.
        if (pendingClip) {
            auto node = std::make_shared<VTQClipNode>();
            node->kind = VTQClipNode::PathClip;
            node->path = path;
            node->evenOdd = pendingClip == 2;
            node->ctm = cur.ctm;
            node->box = path.bounds(cur.ctm);
            addClip(std::move(node));
            pendingClip = 0;
        }
        path.segments.clear();
    }

    // Tells fill from stroke by address, so it must be given the member of cur.gs itself; a copy
    // would be marked as a stroke colour.
    void markColor(const VTQColor& c)
    {
        cur.gs.setInForm |= (&c == &cur.gs.fill) ? VTQStateFillColor : VTQStateStrokeColor;
    }

    // The new colour is built aside and assigned whole, which also clears a pattern or a named
    // colour space left by an earlier operator. `next` owns one reference and the assignment takes
    // another, so the destructor of `next` leaves the count right.
    void setDeviceColor(VTQColor& c, fz_colorspace* cs, const char* name, std::initializer_list<float> v)
    {
        markColor(c);
        VTQColor next;
        next.colorSpace = fz_keep_colorspace(ctx, cs);
        next.colorSpaceName = name;
        next.n = (int)v.size();
        std::copy(v.begin(), v.end(), next.value);
        c = next;
    }

    // Selects a space and resets the components to their starting values. A null space, as for a
    // pattern without a base, leaves n at 0. The resource object stays null when the name is not
    // found among the ColorSpace resources.
    void setColorSpace(VTQColor& c, const char* name, fz_colorspace* cs)
    {
        markColor(c);
        VTQColor next;
        next.colorSpace = cs ? fz_keep_colorspace(ctx, cs) : nullptr;
        next.colorSpaceName = name ? name : "";
        next.colorSpaceObj = resource(PDF_NAME(ColorSpace), name);
        next.n = cs ? fz_colorspace_n(ctx, cs) : 0;
        // The starting colour of a CMYK space is black, 0 0 0 1; for other spaces the zeros of the
        // new colour stand.
        if (cs && fz_colorspace_is_cmyk(ctx, cs))
            next.value[3] = 1;
        c = next;
    }

    // Keeps the colour space chosen before and replaces the pattern. The components, if there are
    // any, are the underlying colour for an uncoloured pattern.
    void setPattern(VTQColor& c, const char* name, int n, const float* color)
    {
        markColor(c);
        c.patternName = name ? name : "";
        c.pattern = nullptr;
        if (name && res())
            c.pattern = pdf_dict_gets(ctx, pdf_dict_get(ctx, res(), PDF_NAME(Pattern)), name);
        // Clamped before the copy, since the count is used as the length written into the fixed
        // array.
        c.n = std::clamp(n, 0, (int)FZ_MAX_COLORS);
        if (color)
            std::copy(color, color + c.n, c.value);
    }

    // Decodes and measures a whole string. MuPDF calls that may throw run here, with nothing but
    // plain values in the frame; the C++ objects are made afterwards. Returns the number of
    // characters measured, or -1 when MuPDF failed.
    static int measureString(fz_context* ctx, pdf_text_object_state* tos, pdf_text_state* ts, pdf_font_desc* font,
                             fz_matrix ctm, const unsigned char* s, size_t len, CharMetrics* out, bool boxes)
    {
        // Volatile so that the compiler keeps it sound across the jump that fz_try can make. The
        // count is dropped on an error: the caller gets -1 and uses no partial result.
        volatile int count = 0;
        fz_try(ctx) {
            count = measureLoop(ctx, tos, ts, font, ctm, s, len, out, boxes);
        }
        fz_catch(ctx) {
            return -1;
        }
        return count;
    }

    // What pdf_tos_make_trm does but for the glyph box it also works out for painting, most of
    // its time: the glyph's matrix, its glyph number and its advance, set on the state as it sets
    // them, so that pdf_tos_move_after_char moves on alike. `width` is the advance without
    // character spacing or scaling, in text space units, as the full reading gives it.
    static int makeTrmWithoutBox(fz_context* ctx, pdf_text_object_state* tos, pdf_text_state* text,
                                 pdf_font_desc* font, int cid, fz_matrix* trm, float* width)
    {
        // Size, horizontal scaling and rise as one matrix in text space, to be set before the text
        // matrix.
        fz_matrix tsm = fz_make_matrix(text->size * text->scale, 0, 0, text->size, 0, text->rise);
        if (font->wmode == 0) {
            // Widths are in thousandths of the em. A width of 500 at size 12 with character
            // spacing 1 and no scaling moves on by 0.5 * 12 + 1 = 7, while *width reports 6.
            float w0 = pdf_lookup_hmtx(ctx, font, cid).w * 0.001f;
            tos->char_tx = (w0 * text->size + text->char_space) * text->scale;
            tos->char_ty = 0;
            *width = w0 * text->size;
        } else {
            pdf_vmtx v = pdf_lookup_vmtx(ctx, font, cid);
            float w1 = v.w * 0.001f;
            // In vertical writing the glyph hangs from another origin, so its offset from the
            // horizontal one is taken off before the text matrix applies. The advance runs along y
            // and is normally negative; *width turns its sign.
            tsm.e -= v.x * std::fabs(text->size) * 0.001f;
            tsm.f -= v.y * text->size * 0.001f;
            tos->char_tx = 0;
            tos->char_ty = w1 * text->size + text->char_space;
            *width = -w1 * text->size;
        }
        *trm = fz_concat(tsm, tos->tm);
        // pdf_tos_move_after_char reads the advance from this state, so it must be filled for
        // every character before that call.
        tos->cid = cid;
        tos->gid = pdf_font_cid_to_gid(ctx, font, cid);
        tos->fontdesc = font;
        tos->char_bbox = fz_empty_rect;
        return tos->gid;
    }

    // Decodes one character after another, measures it at the current text matrix and then moves
    // the matrix on. The position is left in `tos`, so the next string of the same TJ, or the next
    // Tj, goes on from there. `out` needs room for `len` entries: every character uses up at least
    // one byte.
    static int measureLoop(fz_context* ctx, pdf_text_object_state* tos, pdf_text_state* ts, pdf_font_desc* font,
                           fz_matrix ctm, const unsigned char* s, size_t len, CharMetrics* out, bool boxes)
    {
        int count = 0;
        {
            const unsigned char* end = s + len;
            while (s < end) {
                unsigned int cpt = 0;
                int n = pdf_decode_cmap(font->encoding, const_cast<unsigned char*>(s), const_cast<unsigned char*>(end), &cpt);
                // Without progress the loop would not end; the rest of the string is dropped and
                // the characters measured so far remain.
                if (n <= 0)
                    break;
                s += n;
                CharMetrics* m = &out[count];
                m->code = cpt;
                m->codeBytes = n;
                m->cid = pdf_lookup_cmap(font->encoding, cpt);
                // A code the encoding does not map is shown as CID 0, so it still has a glyph and
                // an advance.
                if (m->cid < 0)
                    m->cid = 0;
                // Taken before the advance. The text rise is not part of it; the rise enters
                // through the rendering matrix only.
                m->origin = fz_transform_point_xy(tos->tm.e, tos->tm.f, ctm);
                fz_matrix trm;
                if (boxes) {
                    m->gid = pdf_tos_make_trm(ctx, tos, ts, font, m->cid, &trm);
                    m->width = font->wmode ? -pdf_lookup_vmtx(ctx, font, m->cid).w * 0.001f * ts->size
                                           : pdf_lookup_hmtx(ctx, font, m->cid).w * 0.001f * ts->size;
                } else {
                    m->gid = makeTrmWithoutBox(ctx, tos, ts, font, m->cid, &trm, &m->width);
                }
                // The matrix so far ends in user space; the CTM takes it on to page space, where
                // the glyph box is measured.
                m->trm = fz_concat(trm, ctm);
                m->box = boxes ? fz_bound_glyph(ctx, font->font, m->gid, m->trm) : fz_empty_rect;
                m->ucsLen = 0;
                if (font->to_unicode)
                    m->ucsLen = pdf_lookup_cmap_full(font->to_unicode, m->cid, m->ucs);
                // The font's own table is asked only when ToUnicode gave nothing. Zero and U+FFFD,
                // the replacement character, stand for an unknown character there, so the Unicode
                // is then left empty.
                if (m->ucsLen <= 0 && (size_t)m->cid < font->cid_to_ucs_len &&
                    font->cid_to_ucs[m->cid] != 0 && font->cid_to_ucs[m->cid] != 0xFFFD) {
                    m->ucs[0] = font->cid_to_ucs[m->cid];
                    m->ucsLen = 1;
                }
                // Cuts a long mapping to what VTQUnicode holds and turns a negative result into
                // none.
                m->ucsLen = std::clamp(m->ucsLen, 0, VTQUnicode::kMax);
                pdf_tos_move_after_char(ctx, tos);
                // Word spacing belongs to the single-byte code 32 only; a two-byte code of value
                // 32 gets none. It is applied apart from the advance, along y in vertical writing
                // and scaled by Tz in horizontal: a spacing of 2 at scale 0.5 moves by 1.
                if (cpt == 32 && n == 1) {
                    if (font->wmode)
                        tos->tm = fz_pre_translate(tos->tm, 0, ts->word_space);
                    else
                        tos->tm = fz_pre_translate(tos->tm, ts->word_space * ts->scale, 0);
                }
                ++count;
            }
        }
        return count;
    }

    // One text object per showing operator: a TJ array is one object.
    std::unique_ptr<VTQTextObject> beginText()
    {
        // Without a font or its encoding the codes cannot be decoded. The null result passes
        // through appendString and endText, which both accept it, so the operator shows nothing.
        pdf_font_desc* font = cur.text.font;
        if (!font || !font->encoding)
            return nullptr;
        auto object = std::make_unique<VTQTextObject>();
        fillCommon(*object);
        // The object takes its own reference, which its destructor drops. The font pointer in
        // textState stays borrowed.
        object->font = pdf_keep_font(ctx, font);
        object->textState = cur.text;
        // The matrices as they stand before the first character moves them.
        object->textMatrix = tos.tm;
        object->textLineMatrix = tos.tlm;
        object->textBlock = forms.empty() ? textBlock : -1;
        // An adjustment shown before (a TJ without strings) has already moved the text matrix
        // the object starts from.
        pendingKerning = 0;
        return object;
    }

    // Finishes the object of one showing operator: works out its bounds, notes its part in a text
    // clip, and records it unless it has no characters.
    void endText(std::unique_ptr<VTQTextObject> object)
    {
        if (!object)
            return;
        // Boxes are not measured in this mode, so there are no bounds and no text clip to gather.
        if (textOnly) {
            if (!object->chars.empty())
                push(std::move(object));
            return;
        }
        fz_rect bounds = fz_empty_rect;
        for (const auto& ch : object->chars)
            bounds = fz_union_rect(bounds, ch.box);
        object->bounds = bounds;
        // Render modes 4 to 7 add the glyphs to the clip, whatever else they paint.
        if (cur.text.render >= 4) {
            textClipBox = fz_union_rect(textClipBox, bounds), textClipPending = true;
            // The clip needs its own copy because the object moves into the list next. Copied
            // before push(), it does not carry the mark points too, which would otherwise be held
            // twice.
            if (!object->chars.empty())
                textClipTexts.push_back(object->clone());
        }
        if (!object->chars.empty())
            push(std::move(object));
    }

    void showString(const unsigned char* s, size_t len)
    {
        auto object = beginText();
        appendString(object.get(), s, len);
        endText(std::move(object));
    }

    // Adds the characters of one string to an object. TJ calls it once for each string of its
    // array, with kern() in between, so characters are appended and never replaced.
    void appendString(VTQTextObject* object, const unsigned char* s, size_t len)
    {
        pdf_font_desc* font = cur.text.font;
        if (!object || !font)
            return;
        // The current text state in MuPDF's own form, which its measuring functions expect.
        pdf_text_state ts {};
        ts.char_space = cur.text.charSpace;
        ts.word_space = cur.text.wordSpace;
        ts.scale = cur.text.scale;
        ts.leading = cur.text.leading;
        ts.font = font;
        ts.size = cur.text.size;
        ts.render = cur.text.render;
        ts.rise = cur.text.rise;

        // One entry for each byte is enough, as each character takes at least one.
        scratch.resize(len);
        int count = measureString(ctx, &tos, &ts, font, cur.ctm, s, len, scratch.data(), !textOnly);
        // After a MuPDF error the text position is unknown, so the build is marked as failed and
        // later operators are ignored.
        if (count < 0) {
            failed = true;
            return;
        }
        object->chars.reserve(object->chars.size() + (size_t)count);
        for (int i = 0; i < count; ++i) {
            const CharMetrics& m = scratch[i];
            VTQTextGlyph ch;
            ch.code = m.code;
            ch.cid = m.cid;
            ch.gid = m.gid;
            ch.codeBytes = m.codeBytes;
            ch.unicode.assign(m.ucs, m.ucs + m.ucsLen);
            // Only the first character of the string follows the adjustment. In [(AB) 120 (CD)] C
            // gets 120; A, B and D get 0.
            ch.kerningBefore = i == 0 ? pendingKerning : 0;
            ch.origin = m.origin;
            ch.trm = m.trm;
            ch.width = m.width;
            if (textOnly) {
                object->chars.push_back(std::move(ch));
                continue;
            }
            fz_rect box = m.box;
            // The height of the em in page space, kept above zero. A box thinner than a
            // ten-thousandth of it counts as having no ink: for an em of 12 that is 0.0012.
            float emSize = std::max(std::hypot(m.trm.c, m.trm.d), 1e-6f);
            if (fz_is_empty_rect(box) || (box.x1 - box.x0) < emSize * 1e-4f || (box.y1 - box.y0) < emSize * 1e-4f) {
                // A glyph without ink (a space): the advance by the font's ascent and descent.
                float asc = font->ascent != 0 ? font->ascent / 1000.0f : 0.8f;
                // Metrics come in thousandths of the em; a font that gives none is taken to reach
                // from -0.2 to 0.8.
                float desc = font->descent != 0 ? font->descent / 1000.0f : -0.2f;
                // The advance in ems, as the matrix already carries the font size: a width of 3 at
                // size 12 gives 0.25. At size 0 it is 0 instead of a division by zero.
                float adv = cur.text.size != 0 ? m.width / cur.text.size : 0;
                fz_rect unit = font->wmode ? fz_make_rect(-0.5f, -adv, 0.5f, 0) : fz_make_rect(0, desc, adv, asc);
                box = fz_transform_rect(unit, m.trm);
            }
            ch.box = box;
            object->chars.push_back(ch);
        }
        // An empty string leaves the adjustment waiting for the next one.
        if (count > 0)
            pendingKerning = 0;
    }

    // Moves the text matrix by a TJ number, in thousandths of the em and against the writing
    // direction: 120 at size 10 and scale 1 moves back by 1.2. Numbers in a row add up, so [(A) 50
    // 70 (B)] gives B a kerningBefore of 120.
    void kern(float n)
    {
        pdf_font_desc* font = cur.text.font;
        if (font && font->wmode)
            tos.tm = fz_pre_translate(tos.tm, 0, -n * 0.001f * cur.text.size);
        else
            tos.tm = fz_pre_translate(tos.tm, -n * 0.001f * cur.text.size * cur.text.scale, 0);
        pendingKerning += n;
    }

    void runForm(const char* name, pdf_obj* form, pdf_obj* pageResources);
};

// Valid only for a processor allocated as a Proc; the cast rests on `super` being its first
// member.
Builder* B(pdf_processor* p) { return reinterpret_cast<Proc*>(p)->self; }

// Runs the body of an operator with the builder. A C++ exception must not travel through MuPDF's C
// frames, so it ends here and becomes `failed`, which silences all later operators and makes the
// build answer false.
template <typename Fn>
void guarded(pdf_processor* p, Fn&& fn)
{
    Builder* b = B(p);
    if (b->failed)
        return;
    try {
        fn(*b);
    } catch (...) {
        b->failed = true;
    }
}

// Reads a form as a nested content: records the form, sets the outer state aside, runs the form's
// stream through the same processor into the form's own list, and puts everything back. The form
// object takes its place in the outer list at the end, where paint order has it, since nothing
// outside can be read in between.
void Builder::runForm(const char* name, pdf_obj* form, pdf_obj* pageResources)
{
    // A form that (directly or not) paints itself is read once, not followed again.
    pdf_obj* resolved = pdf_resolve_indirect(ctx, form);
    // Compared after resolving, because two references to one form are different objects. Only the
    // open forms are searched, so the same form painted twice side by side is read both times.
    if (!resolved || std::find(forms.begin(), forms.end(), resolved) != forms.end())
        return;
    auto object = std::make_unique<VTQFormObject>();
    fillCommon(*object);
    object->name = name ? name : "";
    object->xobject = form;
    // Taken before the content is read, as the points inside the form gather in the same list.
    object->pointsBefore = std::move(pendingPoints);
    pendingPoints.clear();
    if ((int)forms.size() >= kMaxFormDepth) {
        // Too deep to enter, but recorded without objects, so that the drawing is written back.
        fz_try(ctx) {
            object->formMatrix = pdf_xobject_matrix(ctx, form);
        }
        fz_catch(ctx) {
        }
        target->push_back(std::move(object));
        return;
    }
    pdf_obj* formResources = nullptr;
    fz_rect bbox = fz_empty_rect;
    bool ok = true;
    fz_try(ctx) {
        object->formMatrix = pdf_xobject_matrix(ctx, form);
        bbox = pdf_xobject_bbox(ctx, form);
        formResources = pdf_xobject_resources(ctx, form);
    }
    fz_catch(ctx) {
        ok = false;
    }
    if (!ok)
        return;

    // With the save stack and the marks emptied, a surplus Q or EMC inside the form finds nothing
    // to take and cannot undo the state of the content around it.
    GState saved = cur;
    std::vector<GState> savedStack = std::move(stack);
    stack.clear();
    std::vector<VTQContentMark> savedMarks = std::move(marks);
    marks.clear();
    size_t savedSaveOverflow = std::exchange(saveOverflow, 0);
    size_t savedMarksOverflow = std::exchange(marksOverflow, 0);
    VTQPageObjectList* savedTarget = target;
    int savedStream = streamIndex;
    VTQPath savedPath = std::move(path);
    path = {};
    InlineCursor savedInlines = std::move(inlines);
    inlines = InlineCursor();
    // Inline images of the form are looked for in its own stream, not in the page's.
    inlines.stream = form;

    // The form's matrix applies first, then the CTM in force. With a form matrix that doubles and
    // a CTM that shifts by 100, x = 5 inside the form lands at 110.
    cur.ctm = fz_concat(object->formMatrix, cur.ctm);
    auto box = std::make_shared<VTQClipNode>();
    box->kind = VTQClipNode::BoxClip;
    // The form's bounding box limits everything it paints, so it becomes a clip step of its own.
    // It uses the CTM just changed, because the box is given in the form's space.
    box->box = fz_transform_rect(bbox, cur.ctm);
    box->ctm = cur.ctm;
    addClip(std::move(box));
    // A form starts with the default values of the few entries that a group resets.
    cur.gs.softMask = nullptr;
    // From here on the bits tell only what this form's content sets; restoring `cur` later brings
    // back the outer bits.
    cur.gs.setInForm = 0;
    target = &object->objects;
    // A form has one stream, so its objects all carry index 0.
    streamIndex = 0;
    forms.push_back(resolved);
    // A form without resources of its own reads its names against those passed in from outside.
    resources.push_back(formResources ? formResources : pageResources);

    fz_try(ctx) {
        pdf_process_contents(ctx, proc, doc, resources.back(), form, nullptr);
    }
    fz_catch(ctx) {
        // What was read before the error stays; the page reads on.
    }

    // Reached after an error as well, so the lists stay paired with the pushes above.
    resources.pop_back();
    forms.pop_back();
    // Must come before the return to the outer content, or points left at the form's end would go
    // to the next object outside it.
    flushPoints(object->objects);
    inlines = std::move(savedInlines);
    fz_rect bounds = fz_empty_rect;
    // Objects without bounds are passed over, so an unmeasured child does not distort the union.
    for (const auto& child : object->objects)
        if (child->hasBounds())
            bounds = fz_union_rect(bounds, child->bounds);
    object->bounds = bounds;

    // Put back whole, so nothing the form set reaches the content after it.
    cur = std::move(saved);
    stack = std::move(savedStack);
    marks = std::move(savedMarks);
    saveOverflow = savedSaveOverflow;
    marksOverflow = savedMarksOverflow;
    target = savedTarget;
    streamIndex = savedStream;
    path = std::move(savedPath);
    // Appended directly and not through push(), which would replace the points taken at the start.
    target->push_back(std::move(object));
}


// Connects each operator to the builder. The lambdas capture nothing, as they must become plain C
// function pointers, and find their builder through the processor. The setters below store the
// value and raise the bit that says the content set it itself.
void installOps(pdf_processor* p)
{
    p->op_w = [](fz_context*, pdf_processor* p, float v) { guarded(p, [&](Builder& b) { b.cur.gs.lineWidth = v; b.cur.gs.setInForm |= VTQStateLineWidth; }); };
    p->op_j = [](fz_context*, pdf_processor* p, int v) { guarded(p, [&](Builder& b) { b.cur.gs.lineJoin = v; b.cur.gs.setInForm |= VTQStateLineJoin; }); };
    p->op_J = [](fz_context*, pdf_processor* p, int v) { guarded(p, [&](Builder& b) { b.cur.gs.lineCap = v; b.cur.gs.setInForm |= VTQStateLineCap; }); };
    p->op_M = [](fz_context*, pdf_processor* p, float v) { guarded(p, [&](Builder& b) { b.cur.gs.miterLimit = v; b.cur.gs.setInForm |= VTQStateMiterLimit; }); };
    p->op_d = [](fz_context* ctx, pdf_processor* p, pdf_obj* array, float phase) {
        guarded(p, [&](Builder& b) {
            b.cur.gs.dash.clear();
            // At most 64 entries are read, so an oversized array does not weigh on every object
            // that copies the state.
            int n = std::min(pdf_array_len(ctx, array), 64);
            for (int i = 0; i < n; ++i)
                b.cur.gs.dash.push_back(pdf_array_get_real(ctx, array, i));
            b.cur.gs.dashPhase = phase;
            b.cur.gs.setInForm |= VTQStateDash;
        });
    };
    p->op_ri = [](fz_context*, pdf_processor* p, const char* v) { guarded(p, [&](Builder& b) { b.cur.gs.renderingIntent = v ? v : ""; b.cur.gs.setInForm |= VTQStateIntent; }); };
    p->op_i = [](fz_context*, pdf_processor* p, float v) { guarded(p, [&](Builder& b) { b.cur.gs.flatness = v; b.cur.gs.setInForm |= VTQStateFlatness; }); };
    p->op_gs_begin = [](fz_context*, pdf_processor* p, const char* name, pdf_obj* dict) {
        guarded(p, [&](Builder& b) {
            auto& names = b.cur.gs.extGStates;
            auto& objects = b.cur.gs.extGStateObjs;
            // Names and dictionaries are removed and added in pairs, so an index means the same
            // resource in both lists.
            if (names.size() >= kMaxExtGStateNames) {
                names.erase(names.begin());
                if (!objects.empty())
                    objects.erase(objects.begin());
            }
            names.push_back(name ? name : "");
            objects.push_back(dict);
        });
    };
    p->op_gs_BM = [](fz_context*, pdf_processor* p, const char* v) { guarded(p, [&](Builder& b) { b.cur.gs.blendMode = v ? v : "Normal"; }); };
    p->op_gs_ca = [](fz_context*, pdf_processor* p, float v) { guarded(p, [&](Builder& b) { b.cur.gs.fillAlpha = v; }); };
    p->op_gs_CA = [](fz_context*, pdf_processor* p, float v) { guarded(p, [&](Builder& b) { b.cur.gs.strokeAlpha = v; }); };
    p->op_gs_SMask = [](fz_context*, pdf_processor* p, pdf_obj* smask, pdf_obj*, float*, int luminosity) {
        guarded(p, [&](Builder& b) {
            b.cur.gs.softMask = smask;
            b.cur.gs.softMaskLuminosity = luminosity;
        });
    };
    p->op_gs_OP = [](fz_context*, pdf_processor* p, int v) { guarded(p, [&](Builder& b) { b.cur.gs.overprintStroke = v; }); };
    p->op_gs_op = [](fz_context*, pdf_processor* p, int v) { guarded(p, [&](Builder& b) { b.cur.gs.overprintFill = v; }); };
    p->op_gs_OPM = [](fz_context*, pdf_processor* p, int v) { guarded(p, [&](Builder& b) { b.cur.gs.overprintMode = v; }); };

    p->op_q = [](fz_context*, pdf_processor* p) {
        guarded(p, [&](Builder& b) {
            // Past the limit the state is not saved, so changes made at such a level remain in
            // force after its Q.
            if (b.stack.size() >= kMaxSaveDepth)
                ++b.saveOverflow;
            else
                b.stack.push_back(b.cur);
        });
    };
    p->op_Q = [](fz_context*, pdf_processor* p) {
        guarded(p, [&](Builder& b) {
            // The innermost q are the ones that were refused, so their Q are counted off before
            // the stack is touched.
            if (b.saveOverflow > 0) {
                --b.saveOverflow;
                return;
            }
            if (b.stack.empty())
                return;
            b.cur = std::move(b.stack.back());
            b.stack.pop_back();
        });
    };
    p->op_cm = [](fz_context*, pdf_processor* p, float a, float bb, float c, float d, float e, float f) {
        // The new matrix goes in front: its coordinates are mapped first and the CTM so far
        // applies to the result.
        guarded(p, [&](Builder& b) { b.cur.ctm = fz_concat(fz_make_matrix(a, bb, c, d, e, f), b.cur.ctm); });
    };

    p->op_m = [](fz_context*, pdf_processor* p, float x, float y) { guarded(p, [&](Builder& b) { b.path.segments.push_back({VTQPathMoveTo, {{x, y}}}); }); };
    p->op_l = [](fz_context*, pdf_processor* p, float x, float y) { guarded(p, [&](Builder& b) { b.path.segments.push_back({VTQPathLineTo, {{x, y}}}); }); };
    p->op_c = [](fz_context*, pdf_processor* p, float x1, float y1, float x2, float y2, float x3, float y3) {
        guarded(p, [&](Builder& b) { b.path.segments.push_back({VTQPathCurveTo, {{x1, y1}, {x2, y2}, {x3, y3}}}); });
    };
    p->op_v = [](fz_context*, pdf_processor* p, float x2, float y2, float x3, float y3) {
        guarded(p, [&](Builder& b) {
            // v leaves out its first control point, which is the current point. It is found from
            // the segments backwards: the point of a move or line, the end point of a curve, the
            // origin of a rectangle.
            fz_point cp = {0, 0};
            for (auto it = b.path.segments.rbegin(); it != b.path.segments.rend(); ++it) {
                if (it->op == VTQPathMoveTo || it->op == VTQPathLineTo) { cp = it->p[0]; break; }
                if (it->op == VTQPathCurveTo) { cp = it->p[2]; break; }
                if (it->op == VTQPathRect) { cp = it->p[0]; break; }
            }
            b.path.segments.push_back({VTQPathCurveTo, {cp, {x2, y2}, {x3, y3}}});
        });
    };
    p->op_y = [](fz_context*, pdf_processor* p, float x1, float y1, float x3, float y3) {
        // y gives no second control point: it falls together with the end point, which is
        // therefore written twice.
        guarded(p, [&](Builder& b) { b.path.segments.push_back({VTQPathCurveTo, {{x1, y1}, {x3, y3}, {x3, y3}}}); });
    };
    p->op_h = [](fz_context*, pdf_processor* p) { guarded(p, [&](Builder& b) { b.path.segments.push_back({VTQPathClose, {}}); }); };
    p->op_re = [](fz_context*, pdf_processor* p, float x, float y, float w, float h) {
        // Kept as a rectangle and not split into lines, so that it can be written back as one; the
        // second point holds width and height, not a corner.
        guarded(p, [&](Builder& b) { b.path.segments.push_back({VTQPathRect, {{x, y}, {w, h}}}); });
    };

    p->op_S = [](fz_context*, pdf_processor* p) { guarded(p, [&](Builder& b) { b.paintPath(0, true, false); }); };
    p->op_s = [](fz_context*, pdf_processor* p) { guarded(p, [&](Builder& b) { b.paintPath(0, true, true); }); };
    p->op_F = [](fz_context*, pdf_processor* p) { guarded(p, [&](Builder& b) { b.paintPath(1, false, false); }); };
    // F is the older spelling of f and does the same.
    p->op_f = p->op_F;
    p->op_fstar = [](fz_context*, pdf_processor* p) { guarded(p, [&](Builder& b) { b.paintPath(2, false, false); }); };
    p->op_B = [](fz_context*, pdf_processor* p) { guarded(p, [&](Builder& b) { b.paintPath(1, true, false); }); };
    p->op_Bstar = [](fz_context*, pdf_processor* p) { guarded(p, [&](Builder& b) { b.paintPath(2, true, false); }); };
    p->op_b = [](fz_context*, pdf_processor* p) { guarded(p, [&](Builder& b) { b.paintPath(1, true, true); }); };
    p->op_bstar = [](fz_context*, pdf_processor* p) { guarded(p, [&](Builder& b) { b.paintPath(2, true, true); }); };
    p->op_n = [](fz_context*, pdf_processor* p) { guarded(p, [&](Builder& b) { b.paintPath(0, false, false); }); };
    // Only noted here: the path may still be filled or stroked under the old clip.
    p->op_W = [](fz_context*, pdf_processor* p) { guarded(p, [&](Builder& b) { b.pendingClip = 1; }); };
    p->op_Wstar = [](fz_context*, pdf_processor* p) { guarded(p, [&](Builder& b) { b.pendingClip = 2; }); };

    p->op_BT = [](fz_context*, pdf_processor* p) {
        guarded(p, [&](Builder& b) {
            b.inText = true;
            // Blocks are numbered for page content only. Text in a form gets -1 from beginText,
            // and the page's count does not move.
            if (b.forms.empty())
                b.textBlock = b.textBlocks++;
            // Every text object starts from fresh matrices, while font, spacing and the other text
            // settings run on from the state before.
            b.tos.tm = fz_identity;
            b.tos.tlm = fz_identity;
            b.textClipBox = fz_empty_rect;
            b.textClipPending = false;
            b.textClipTexts.clear();
            b.pendingKerning = 0;
        });
    };
    p->op_ET = [](fz_context*, pdf_processor* p) {
        guarded(p, [&](Builder& b) {
            b.inText = false;
            if (b.forms.empty())
                b.textBlock = -1;
            // Text clips act together at ET: the strings of one block form a union, which then
            // cuts the clip in force. Made earlier, the step would already clip the later strings
            // of the same block.
            if (b.textClipPending) {
                auto node = std::make_shared<VTQClipNode>();
                node->kind = VTQClipNode::TextClip;
                node->box = b.textClipBox;
                node->ctm = b.cur.ctm;
                node->texts = std::move(b.textClipTexts);
                b.textClipTexts.clear();
                b.addClip(std::move(node));
                b.textClipPending = false;
            }
        });
    };
    p->op_Tc = [](fz_context*, pdf_processor* p, float v) { guarded(p, [&](Builder& b) { b.cur.text.charSpace = v; b.cur.gs.setInForm |= VTQStateText; }); };
    p->op_Tw = [](fz_context*, pdf_processor* p, float v) { guarded(p, [&](Builder& b) { b.cur.text.wordSpace = v; b.cur.gs.setInForm |= VTQStateText; }); };
    // Stored as a factor: 80 becomes 0.8, the form the advance calculations expect.
    p->op_Tz = [](fz_context*, pdf_processor* p, float v) { guarded(p, [&](Builder& b) { b.cur.text.scale = v / 100.0f; b.cur.gs.setInForm |= VTQStateText; }); };
    p->op_TL = [](fz_context*, pdf_processor* p, float v) { guarded(p, [&](Builder& b) { b.cur.text.leading = v; }); };
    p->op_Tf = [](fz_context*, pdf_processor* p, const char* name, pdf_font_desc* font, float size) {
        guarded(p, [&](Builder& b) {
            b.cur.text.font = font;
            b.cur.text.fontName = name ? name : "";
            // The dictionary is looked up by name here, since the interpreter hands over only its
            // loaded font. It is null when the resources do not hold the name.
            b.cur.text.fontObj = b.resource(PDF_NAME(Font), name);
            b.cur.text.size = size;
        });
    };
    p->op_Tr = [](fz_context*, pdf_processor* p, int v) { guarded(p, [&](Builder& b) { b.cur.text.render = v; b.cur.gs.setInForm |= VTQStateText; }); };
    p->op_Ts = [](fz_context*, pdf_processor* p, float v) { guarded(p, [&](Builder& b) { b.cur.text.rise = v; b.cur.gs.setInForm |= VTQStateText; }); };
    p->op_Td = [](fz_context*, pdf_processor* p, float tx, float ty) { guarded(p, [&](Builder& b) { pdf_tos_translate(&b.tos, tx, ty); }); };
    p->op_TD = [](fz_context*, pdf_processor* p, float tx, float ty) {
        guarded(p, [&](Builder& b) {
            // TD is Td that also sets the leading: "0 -14 TD" makes it 14, which a later T* uses.
            b.cur.text.leading = -ty;
            pdf_tos_translate(&b.tos, tx, ty);
        });
    };
    p->op_Tm = [](fz_context*, pdf_processor* p, float a, float bb, float c, float d, float e, float f) {
        guarded(p, [&](Builder& b) { pdf_tos_set_matrix(&b.tos, a, bb, c, d, e, f); });
    };
    p->op_Tstar = [](fz_context*, pdf_processor* p) { guarded(p, [&](Builder& b) { pdf_tos_newline(&b.tos, b.cur.text.leading); }); };
    p->op_Tj = [](fz_context*, pdf_processor* p, char* str, size_t len) {
        guarded(p, [&](Builder& b) { b.showString((const unsigned char*)str, len); });
    };
    p->op_squote = [](fz_context*, pdf_processor* p, char* str, size_t len) {
        guarded(p, [&](Builder& b) {
            // The quote operator is T* followed by Tj, so the line moves before the string is
            // shown.
            pdf_tos_newline(&b.tos, b.cur.text.leading);
            b.showString((const unsigned char*)str, len);
        });
    };
    p->op_dquote = [](fz_context*, pdf_processor* p, float aw, float ac, char* str, size_t len) {
        guarded(p, [&](Builder& b) {
            // Both spacings are set before the string is measured, and they stay in force after
            // it.
            b.cur.text.wordSpace = aw;
            b.cur.text.charSpace = ac;
            pdf_tos_newline(&b.tos, b.cur.text.leading);
            b.showString((const unsigned char*)str, len);
        });
    };
    // Reads the whole array into one object, in order, because each string starts where the
    // strings and numbers before it left the matrix. Items that are neither string nor number are
    // passed over.
    p->op_TJ = [](fz_context* ctx, pdf_processor* p, pdf_obj* array) {
        guarded(p, [&](Builder& b) {
            auto object = b.beginText();
            int n = pdf_array_len(ctx, array);
            for (int i = 0; i < n; ++i) {
                pdf_obj* item = pdf_array_get(ctx, array, i);
                if (pdf_is_string(ctx, item))
                    b.appendString(object.get(), (const unsigned char*)pdf_to_str_buf(ctx, item), pdf_to_str_len(ctx, item));
                else if (pdf_is_number(ctx, item))
                    b.kern(pdf_to_real(ctx, item));
            }
            b.endText(std::move(object));
        });
    };

    p->op_CS = [](fz_context*, pdf_processor* p, const char* name, fz_colorspace* cs) { guarded(p, [&](Builder& b) { b.setColorSpace(b.cur.gs.stroke, name, cs); }); };
    p->op_cs = [](fz_context*, pdf_processor* p, const char* name, fz_colorspace* cs) { guarded(p, [&](Builder& b) { b.setColorSpace(b.cur.gs.fill, name, cs); }); };
    p->op_SC_pattern = [](fz_context*, pdf_processor* p, const char* name, pdf_pattern*, int n, float* color) {
        guarded(p, [&](Builder& b) { b.setPattern(b.cur.gs.stroke, name, n, color); });
    };
    p->op_sc_pattern = [](fz_context*, pdf_processor* p, const char* name, pdf_pattern*, int n, float* color) {
        guarded(p, [&](Builder& b) { b.setPattern(b.cur.gs.fill, name, n, color); });
    };
    // A shading pattern has no underlying colour, so no components are passed and n becomes 0.
    p->op_SC_shade = [](fz_context*, pdf_processor* p, const char* name, fz_shade*) { guarded(p, [&](Builder& b) { b.setPattern(b.cur.gs.stroke, name, 0, nullptr); }); };
    p->op_sc_shade = [](fz_context*, pdf_processor* p, const char* name, fz_shade*) { guarded(p, [&](Builder& b) { b.setPattern(b.cur.gs.fill, name, 0, nullptr); }); };
    p->op_SC_color = [](fz_context*, pdf_processor* p, int n, float* color) {
        guarded(p, [&](Builder& b) {
            b.cur.gs.setInForm |= VTQStateStrokeColor;
            // Clamped for the same reason as in setPattern: the count bounds the copy into a fixed
            // array.
            b.cur.gs.stroke.n = std::clamp(n, 0, (int)FZ_MAX_COLORS);
            std::copy(color, color + b.cur.gs.stroke.n, b.cur.gs.stroke.value);
        });
    };
    p->op_sc_color = [](fz_context*, pdf_processor* p, int n, float* color) {
        guarded(p, [&](Builder& b) {
            b.cur.gs.setInForm |= VTQStateFillColor;
            b.cur.gs.fill.n = std::clamp(n, 0, (int)FZ_MAX_COLORS);
            std::copy(color, color + b.cur.gs.fill.n, b.cur.gs.fill.value);
        });
    };
    p->op_G = [](fz_context* ctx, pdf_processor* p, float g) { guarded(p, [&](Builder& b) { b.setDeviceColor(b.cur.gs.stroke, fz_device_gray(ctx), "DeviceGray", {g}); }); };
    p->op_g = [](fz_context* ctx, pdf_processor* p, float g) { guarded(p, [&](Builder& b) { b.setDeviceColor(b.cur.gs.fill, fz_device_gray(ctx), "DeviceGray", {g}); }); };
    p->op_RG = [](fz_context* ctx, pdf_processor* p, float r, float g, float bl) { guarded(p, [&](Builder& b) { b.setDeviceColor(b.cur.gs.stroke, fz_device_rgb(ctx), "DeviceRGB", {r, g, bl}); }); };
    p->op_rg = [](fz_context* ctx, pdf_processor* p, float r, float g, float bl) { guarded(p, [&](Builder& b) { b.setDeviceColor(b.cur.gs.fill, fz_device_rgb(ctx), "DeviceRGB", {r, g, bl}); }); };
    p->op_K = [](fz_context* ctx, pdf_processor* p, float c, float m, float y, float k) { guarded(p, [&](Builder& b) { b.setDeviceColor(b.cur.gs.stroke, fz_device_cmyk(ctx), "DeviceCMYK", {c, m, y, k}); }); };
    p->op_k = [](fz_context* ctx, pdf_processor* p, float c, float m, float y, float k) { guarded(p, [&](Builder& b) { b.setDeviceColor(b.cur.gs.fill, fz_device_cmyk(ctx), "DeviceCMYK", {c, m, y, k}); }); };

    p->op_BI = [](fz_context* ctx, pdf_processor* p, fz_image* image, const char*) {
        guarded(p, [&](Builder& b) {
            // Returning before nextInline also spares the content's text from being loaded and
            // scanned in this mode.
            if (b.textOnly)
                return;
            auto object = std::make_unique<VTQImageObject>();
            b.fillCommon(*object);
            object->image = fz_keep_image(ctx, image);
            object->isInline = true;
            // The strings can be moved out because each source is handed out once. Without a match
            // they stay empty and hasInlineSource() answers false.
            if (InlineSource* source = b.nextInline(image)) {
                object->inlineParameters = std::move(source->parameters);
                object->inlineData = std::move(source->data);
            }
            // An image fills the unit square of user space, so its place on the page is that
            // square under the CTM.
            object->bounds = fz_transform_rect(fz_unit_rect, b.cur.ctm);
            b.push(std::move(object));
        });
    };
    p->op_Do_image = [](fz_context* ctx, pdf_processor* p, const char* name, fz_image* image) {
        guarded(p, [&](Builder& b) {
            if (b.textOnly)
                return;
            auto object = std::make_unique<VTQImageObject>();
            b.fillCommon(*object);
            object->image = fz_keep_image(ctx, image);
            object->name = name ? name : "";
            if (name && b.res())
                object->xobject = pdf_dict_gets(ctx, pdf_dict_get(ctx, b.res(), PDF_NAME(XObject)), name);
            object->bounds = fz_transform_rect(fz_unit_rect, b.cur.ctm);
            b.push(std::move(object));
        });
    };
    p->op_sh = [](fz_context* ctx, pdf_processor* p, const char* name, fz_shade* shade) {
        guarded(p, [&](Builder& b) {
            if (b.textOnly)
                return;
            auto object = std::make_unique<VTQShadingObject>();
            b.fillCommon(*object);
            object->shade = fz_keep_shade(ctx, shade);
            object->name = name ? name : "";
            object->shading = b.resource(PDF_NAME(Shading), name);
            // A shading may have no limits of its own; this is also the answer when MuPDF cannot
            // measure it.
            fz_rect bounds = fz_infinite_rect;
            fz_try(ctx) {
                bounds = fz_bound_shade(ctx, shade, b.cur.ctm);
            }
            fz_catch(ctx) {
                bounds = fz_infinite_rect;
            }
            // sh paints the whole clip area, so the clip is what bounds an unlimited shading.
            fz_rect clipBox = b.cur.clip ? b.cur.clip->box : fz_infinite_rect;
            object->bounds = fz_intersect_rect(bounds, clipBox);
            // With neither the shading nor a clip to limit it there is no useful box, and the
            // object counts as having no bounds.
            if (fz_is_infinite_rect(object->bounds))
                object->bounds = fz_empty_rect;
            b.push(std::move(object));
        });
    };
    p->op_Do_form = [](fz_context*, pdf_processor* p, const char* name, pdf_obj* form, pdf_obj* pageResources) {
        guarded(p, [&](Builder& b) { b.runForm(name, form, pageResources); });
    };

    p->op_BMC = [](fz_context*, pdf_processor* p, const char* tag) {
        guarded(p, [&](Builder& b) {
            // Counted and not kept, so that the EMC belonging to it is recognised later.
            if (b.marks.size() >= kMaxMarkDepth) {
                ++b.marksOverflow;
                return;
            }
            VTQContentMark m;
            m.tag = tag ? tag : "";
            b.marks.push_back(std::move(m));
        });
    };
    p->op_BDC = [](fz_context* ctx, pdf_processor* p, const char* tag, pdf_obj* raw, pdf_obj* cooked) {
        guarded(p, [&](Builder& b) {
            if (b.marks.size() >= kMaxMarkDepth) {
                ++b.marksOverflow;
                return;
            }
            VTQContentMark m;
            m.tag = tag ? tag : "";
            // A name is stored so that the mark can be written back by name; properties written in
            // place leave it empty.
            if (pdf_is_name(ctx, raw))
                m.propertyName = pdf_to_name(ctx, raw);
            m.properties = cooked ? cooked : (pdf_is_dict(ctx, raw) ? raw : nullptr);
            b.marks.push_back(std::move(m));
        });
    };
    p->op_EMC = [](fz_context*, pdf_processor* p) {
        guarded(p, [&](Builder& b) {
            // Surplus EMC operators find an empty list and are ignored.
            if (b.marksOverflow > 0)
                --b.marksOverflow;
            else if (!b.marks.empty())
                b.marks.pop_back();
        });
    };
    p->op_MP = [](fz_context* ctx, pdf_processor* p, const char* tag) {
        guarded(p, [&](Builder& b) {
            // The tag that VTQBuildPageObjects writes between the streams of an array. It is taken
            // as a boundary only in page content and is not recorded as a point.
            if (tag && std::strcmp(tag, kStreamBoundaryTag) == 0 && b.forms.empty()) {
                // Points at the end of a stream stay in that stream.
                b.flushPoints(*b.target);
                // Objects read from now on belong to the next stream, and its text blocks are
                // numbered from 0 again.
                ++b.streamIndex;
                b.textBlocks = 0;
                b.textBlock = -1;
                return;
            }
            b.addPoint(ctx, tag, nullptr, nullptr, false);
        });
    };
    p->op_DP = [](fz_context* ctx, pdf_processor* p, const char* tag, pdf_obj* raw, pdf_obj* cooked) {
        guarded(p, [&](Builder& b) { b.addPoint(ctx, tag, raw, cooked, true); });
    };
}

// The decoded bytes of one stream, or an empty string when the object is no stream or cannot be
// decoded. The text is filled outside the guard, so no error can jump past the string while it is
// being built.
std::string streamBytes(fz_context* ctx, pdf_obj* stm)
{
    std::string text;
    fz_buffer* volatile part = nullptr;
    fz_try(ctx) {
        if (pdf_is_stream(ctx, stm))
            part = pdf_load_stream(ctx, stm);
    }
    fz_catch(ctx) {
        part = nullptr;
    }
    if (part) {
        unsigned char* data = nullptr;
        const size_t length = fz_buffer_storage(ctx, part, &data);
        text.assign(reinterpret_cast<const char*>(data), length);
        fz_drop_buffer(ctx, part);
    }
    return text;
}

}  // namespace

std::vector<std::string> VTQPageContentTexts(fz_context* ctx, pdf_obj* page)
{
    // MuPDF's errors are caught where they are raised: a jump out of here would skip the
    // destructors of the texts read so far.
    pdf_obj* volatile contents = nullptr;
    volatile int count = 0;
    volatile bool isArray = false;
    fz_try(ctx) {
        contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
        isArray = pdf_is_array(ctx, contents);
        // A single stream counts as an array of one, and a page without contents gives no texts.
        count = isArray ? pdf_array_len(ctx, contents) : pdf_is_stream(ctx, contents) ? 1 : 0;
    }
    fz_catch(ctx) {
        return {};
    }
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(streamBytes(ctx, isArray ? pdf_array_get(ctx, contents, i) : contents));
    return texts;
}

// Asks for each text but the last whether it ends between whole operations; the end of the last
// one is no boundary. With no text or just one the answer is false.
bool VTQPageContentReadAsOne(const std::vector<std::string>& texts)
{
    for (size_t i = 0; i + 1 < texts.size(); ++i)
        if (!VTQContentTokenizer::endsBetweenOperations(texts[i]))
            return true;
    return false;
}

// Sets up a builder with the starting graphics state, joins the streams of a content array, runs
// the interpreter over them and gives leftover points to the last object. Objects are appended to
// `out`, which is not cleared first.
bool VTQBuildPageObjects(fz_context* ctx, pdf_document* doc, pdf_obj* page, VTQPageObjectList& out,
                         VTQBuildScope scope)
{
    if (!ctx || !doc || !page)
        return false;
    Builder builder;
    builder.textOnly = scope == VTQBuildScope::TextOnly;
    builder.ctx = ctx;
    builder.doc = doc;
    builder.target = &out;
    // Content starts with black in DeviceGray: one component, left at 0. The stroke colour is a
    // copy with its own reference.
    builder.cur.gs.fill.colorSpace = fz_keep_colorspace(ctx, fz_device_gray(ctx));
    builder.cur.gs.fill.colorSpaceName = "DeviceGray";
    builder.cur.gs.fill.n = 1;
    builder.cur.gs.stroke = builder.cur.gs.fill;

    // Read before the guarded block: a MuPDF error inside it jumps past C++ destructors. The
    // streams are one sequence; where each ends between whole operations a mark between them
    // tells the objects of one from those of the next.
    volatile bool split = false;
    fz_try(ctx) {
        split = pdf_is_array(ctx, pdf_dict_get(ctx, page, PDF_NAME(Contents)));
    }
    fz_catch(ctx) {
        split = false;
    }
    // Only an array is read in advance. For a single stream the list stays empty and the
    // interpreter loads the stream itself.
    const std::vector<std::string> texts = split ? VTQPageContentTexts(ctx, page) : std::vector<std::string>();
    const bool asOne = VTQPageContentReadAsOne(texts);
    pdf_processor* volatile proc = nullptr;
    fz_buffer* volatile joined = nullptr;
    volatile bool ok = true;
    char marker[96];
    // The line breaks on both sides keep the marker from growing together with the last token of
    // one stream or the first of the next.
    std::snprintf(marker, sizeof marker, "\n/%s MP\n", kStreamBoundaryTag);
    // Both are set inside the guard and released in fz_always, so their values must survive a
    // jump.
    fz_var(proc);
    fz_var(joined);
    fz_try(ctx) {
        pdf_obj* resources = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources));
        pdf_obj* contents = pdf_dict_get(ctx, page, PDF_NAME(Contents));
        builder.resources.push_back(resources);
        // Allocated at the size of Proc so that the builder pointer fits behind MuPDF's own part.
        Proc* p = static_cast<Proc*>(pdf_new_processor(ctx, sizeof(Proc)));
        p->self = &builder;
        proc = &p->super;
        installOps(proc);
        builder.proc = proc;
        // For nextInline: a single stream is named here, the joined buffer of an array further
        // down.
        builder.inlines.stream = pdf_is_stream(ctx, contents) ? contents : nullptr;
        if (pdf_is_array(ctx, contents)) {
            joined = fz_new_buffer(ctx, 4096);
            builder.inlines.bytes = joined;
            for (size_t i = 0; i < texts.size(); ++i) {
                // Streams that must be read as one get only a line break. Without the marker
                // streamIndex does not move, so all their objects carry index 0.
                if (i > 0)
                    fz_append_string(ctx, joined, asOne ? "\n" : marker);
                fz_append_data(ctx, joined, texts[i].data(), texts[i].size());
            }
            // This call takes its content from a buffer, which suits the joined streams; the other
            // branch reads from the stream object.
            pdf_process_glyph(ctx, proc, doc, resources, joined);
        } else if (pdf_is_stream(ctx, contents)) {
            pdf_process_contents(ctx, proc, doc, resources, contents, nullptr);
        }
        pdf_close_processor(ctx, proc);
    }
    // Runs after success and failure alike. Either pointer may still be null when the error came
    // early.
    fz_always(ctx) {
        pdf_drop_processor(ctx, proc);
        fz_drop_buffer(ctx, joined);
    }
    fz_catch(ctx) {
        ok = false;
    }
    // The buffer it borrowed has just been dropped.
    builder.inlines.bytes = nullptr;
    try {
        // Done after the guard so that points read before an error are kept as well, provided
        // there is an object to hold them.
        builder.flushPoints(out);
    } catch (...) {
        ok = false;
    }
    // False for a MuPDF error that ended the run as well as for a failure inside an operator,
    // which guarded() or appendString noted without stopping the interpreter.
    return ok && !builder.failed;
}
