/*
 * Turns the object list of a page or form back into content stream text and stores that text in
 * the document. GenerateContent runs two steps: GenerateModifiedStreams picks the streams to write
 * and builds their text, then UpdateContentStreams puts it in place and drops unused resource
 * names. A page stream is first tried as a splice that keeps its bytes; otherwise its objects are
 * written anew by ProcessPageObject inside one q ... Q. Resources get their names through
 * RealizeResource, which remembers them in m_names. A failing step sets m_failed, which stays set
 * and keeps the page's streams from being replaced.
 */
#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQGuarded.h"

#include "core/appearance/VTQPDFCopyDictOrganizer.h"
#include "core/content/FormGenerator.h"
#include "core/content/VTQContentNumbers.h"
#include "core/content/VTQContentTokenizer.h"
#include "core/document/VTQEngineContext.h"
#include "core/page/VTQPDFPage.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// Deepest nesting at which ProcessForm still writes changes inside a form to its stream. Past it
// the form is still drawn by name, with its stream as it stands.
constexpr int kMaxFormDepth = 32;
// 256 << 20 is 268435456 bytes. The size is tested after an object has been appended, so a text
// can pass the limit by one object before it is given up.
constexpr size_t kMaxStreamBytes = size_t(256) << 20;

using vtq::guarded;

// True when a row of the linear part is exactly zero, which flattens whatever is drawn to a line
// or a point. Callers use it to leave such drawing out and to keep the matrix away from
// fz_invert_matrix. There is no tolerance: a scale of 1e-6 still counts as usable.
bool degenerate(const fz_matrix& m)
{
    return (m.a == 0 && m.b == 0) || (m.c == 0 && m.d == 0);
}

// Neighbouring objects stay under one open mark only when tag, property name and property list all
// agree; any difference makes changeMarks close the mark and open another.
bool sameMark(const VTQContentMark& a, const VTQContentMark& b)
{
    return a.tag == b.tag && a.propertyName == b.propertyName && a.properties == b.properties;
}

bool isName(const std::string& value, const char* a, const char* b)
{
    return value == a || value == b;
}

// The graphics-state values that an ExtGState resource can set and the model tracks.
struct TransparencyState {
    // The defaults are the values a page starts with, so a default-built state stands for what
    // holds before the first gs operator.
    float fillAlpha = 1;
    float strokeAlpha = 1;
    std::string blendMode = "Normal";
    // The mask's group, the G entry, and not the mask dictionary; null means no mask. The pointer
    // is borrowed and no reference is taken.
    pdf_obj* softMask = nullptr;
    int overprintStroke = 0;
    int overprintFill = 0;
    int overprintMode = 0;

    static TransparencyState of(const VTQGraphState& s)
    {
        TransparencyState t;
        t.fillAlpha = s.fillAlpha;
        t.strokeAlpha = s.strokeAlpha;
        t.blendMode = s.blendMode;
        t.softMask = s.softMask;
        t.overprintStroke = s.overprintStroke;
        t.overprintFill = s.overprintFill;
        t.overprintMode = s.overprintMode;
        return t;
    }

    // Replays one gs operator on the tracked values. A key that is missing or has the wrong type
    // leaves its value alone, so calling this for several dictionaries in turn gives the state
    // they add up to.
    void apply(fz_context* ctx, pdf_obj* dict)
    {
        if (pdf_obj* v = pdf_dict_get(ctx, dict, PDF_NAME(ca)); pdf_is_number(ctx, v))
            fillAlpha = pdf_to_real(ctx, v);
        if (pdf_obj* v = pdf_dict_get(ctx, dict, PDF_NAME(CA)); pdf_is_number(ctx, v))
            strokeAlpha = pdf_to_real(ctx, v);
        // BM may be an array of names in order of preference; the first entry is taken.
        pdf_obj* bm = pdf_dict_get(ctx, dict, PDF_NAME(BM));
        if (pdf_is_array(ctx, bm))
            bm = pdf_array_get(ctx, bm, 0);
        if (pdf_is_name(ctx, bm))
            blendMode = pdf_to_name(ctx, bm);
        pdf_obj* smask = pdf_dict_get(ctx, dict, PDF_NAME(SMask));
        // A dictionary sets the mask and a name, such as None, removes it. With neither, the mask
        // of an earlier gs stays in force.
        if (pdf_is_dict(ctx, smask))
            softMask = pdf_dict_get(ctx, smask, PDF_NAME(G));
        else if (pdf_is_name(ctx, smask))
            softMask = nullptr;
        pdf_obj* op = pdf_dict_get(ctx, dict, PDF_NAME(op));
        // OP alone sets both kinds of overprint, while a present op speaks for filling. OP true
        // without op gives stroke 1 and fill 1; OP true with op false gives 1 and 0.
        if (pdf_obj* v = pdf_dict_get(ctx, dict, PDF_NAME(OP)); pdf_is_bool(ctx, v)) {
            overprintStroke = pdf_to_bool(ctx, v);
            if (!op)
                overprintFill = overprintStroke;
        }
        if (pdf_is_bool(ctx, op))
            overprintFill = pdf_to_bool(ctx, op);
        if (pdf_obj* v = pdf_dict_get(ctx, dict, PDF_NAME(OPM)); pdf_is_number(ctx, v))
            overprintMode = pdf_to_int(ctx, v);
    }

    // Decides whether another gs is needed. The alphas may differ by less than 1e-5, which absorbs
    // float rounding, and the masks are compared after resolving references, so two references to
    // one group are equal.
    bool sameAs(fz_context* ctx, const TransparencyState& o) const
    {
        return std::fabs(fillAlpha - o.fillAlpha) < 1e-5f && std::fabs(strokeAlpha - o.strokeAlpha) < 1e-5f &&
               blendMode == o.blendMode && pdf_objcmp_resolve(ctx, softMask, o.softMask) == 0 &&
               overprintStroke == o.overprintStroke && overprintFill == o.overprintFill &&
               overprintMode == o.overprintMode;
    }
};

// One BT ... ET of a content stream as the stream has it.
struct SourceTextBlock {
    // Offsets into the stream's text; `end` is exclusive, so `end - begin` bytes from `begin` are
    // the object with its BT and ET.
    size_t begin = 0;
    size_t end = 0;
    fz_matrix ctm = fz_identity;  // in force at BT, read from the stream's own q, Q and cm
    // Only text state, positioning and showing inside: writing it anew inside q ... Q and then
    // setting the text state it leaves behind gives what follows the same state.
    bool plain = true;
    bool shows = false;
    // The text state operators it runs (Tf, Tc, Tw, Tz, TL, Ts, Tr): the last setting of each,
    // as a text that sets it outside a text object.
    std::map<std::string, std::string> leaves;
};

// Reads a number token, or gives nothing when the token is of another kind or does not start with
// a number. std::from_chars takes no leading plus, so it is cut off first: "+12.5" gives 12.5.
std::optional<double> numberOf(const VTQContentTokenizer::Token& token)
{
    if (token.kind != VTQContentTokenizer::Number)
        return std::nullopt;
    std::string_view text = token.text;
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc())
        return std::nullopt;
    return value;
}

// The stream's BT ... ET objects in order; false when the stream's text objects and matrices
// cannot be told apart by reading it alone (nesting, a q, Q or cm inside a text object, a text
// object left open, a cm that is not six numbers).
bool readTextBlocks(std::string_view text, std::vector<SourceTextBlock>& blocks)
{
    static const std::set<std::string, std::less<>> kPositioning = {"Td", "Tm", "T*"};
    static const std::set<std::string, std::less<>> kState = {"Tf", "Tc", "Tw", "Tz", "TL", "Ts", "Tr"};
    static const std::set<std::string, std::less<>> kShowing = {"Tj", "TJ", "'", "\""};
    // Mirrors the q stack, but holds only the matrix, the one part of the graphics state that is
    // needed here.
    std::vector<fz_matrix> saved;
    fz_matrix ctm = fz_identity;
    bool inside = false;
    // The branches below assign `ok` anew and do not add to it, so the result counts on the walk
    // ending at the first false the callback returns.
    bool ok = true;
    SourceTextBlock block;
    VTQContentTokenizer::forEachOperation(text, [&](const VTQContentTokenizer::Operation& op) {
        if (op.op == "BT") {
            ok = !inside;
            inside = true;
            // The block was moved from at the last ET, so it is reset before its fields are used
            // again.
            block = {};
            block.begin = op.begin;
            block.ctm = ctm;
        } else if (op.op == "ET") {
            ok = inside;
            inside = false;
            block.end = op.end;
            blocks.push_back(std::move(block));
        } else if (op.op == "q") {
            ok = !inside;
            saved.push_back(ctm);
        } else if (op.op == "Q") {
            ok = !inside;
            // A Q without a q leaves the matrix alone and is not taken as an error.
            if (!saved.empty()) {
                ctm = saved.back();
                saved.pop_back();
            }
        } else if (op.op == "cm") {
            // The new matrix applies before the one in force, as cm demands. Under a scale of 2, a
            // cm that moves by 10 gives a matrix with e = 20.
            double v[6] = {};
            ok = !inside && op.operands.size() == 6;
            for (size_t i = 0; ok && i < 6; ++i) {
                const std::optional<double> n = numberOf(op.operands[i]);
                ok = n.has_value();
                v[i] = n.value_or(0);
            }
            if (ok)
                ctm = fz_concat(fz_make_matrix((float)v[0], (float)v[1], (float)v[2], (float)v[3], (float)v[4], (float)v[5]),
                                ctm);
        } else if (!inside) {
        } else if (kShowing.count(op.op)) {
            block.shows = true;
            // The double-quote operator also sets word and character spacing, and both outlast it:
            // `2 0.5 (Hi) "` leaves "2 Tw" and "0.5 Tc".
            if (op.op == "\"" && op.operands.size() == 3) {
                block.leaves["Tw"] = std::string(op.operands[0].text) + " Tw";
                block.leaves["Tc"] = std::string(op.operands[1].text) + " Tc";
            }
        } else if (kState.count(op.op)) {
            // Keyed by operator, so a later setting replaces an earlier one: after `/F1 10 Tf` and
            // `/F2 12 Tf` only the second is left.
            block.leaves[op.op] = std::string(text.substr(op.begin, op.end - op.begin));
            // A mode that cannot be read is taken as 4, the lowest clipping mode, so that doubt
            // makes the block not plain.
            if (op.op == "Tr" && (op.operands.size() != 1 || numberOf(op.operands[0]).value_or(4) >= 4))
                block.plain = false;  // a clipping mode clips what follows the object
        } else if (op.op == "TD") {
            // TD sets the leading to minus its vertical move as well as moving the line: `0 -14
            // TD` leaves "14 TL". Without a readable operand the leading is unknown and the block
            // cannot be written anew.
            const std::optional<double> ty = op.operands.size() == 2 ? numberOf(op.operands[1]) : std::nullopt;
            if (ty) {
                std::string leading;
                vtq::appendNumber(leading, -*ty);
                block.leaves["TL"] = leading + " TL";
            } else {
                block.plain = false;
            }
        } else if (!kPositioning.count(op.op)) {
            // Other operators, such as a colour or a mark set inside the text object, change state
            // that `leaves` does not record.
            block.plain = false;
        }
        return ok;
    });
    return ok && !inside;
}

// The linear entries may differ by 1e-4. For the translation the tolerance grows with the offsets
// of `a`, since float precision drops with size: at e = 500 it is 0.05.
bool sameMatrix(const fz_matrix& a, const fz_matrix& b)
{
    const float scale = std::max({1.f, std::fabs(a.e), std::fabs(a.f)});
    return std::fabs(a.a - b.a) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f && std::fabs(a.c - b.c) < 1e-4f &&
           std::fabs(a.d - b.d) < 1e-4f && std::fabs(a.e - b.e) < 1e-4f * scale && std::fabs(a.f - b.f) < 1e-4f * scale;
}

// Whether text in `render` mode paints alike in the states `f` and `g`: the same colours where it
// fills or strokes, and the same line width where it strokes.
bool paintsAlike(const VTQGraphState& f, const VTQGraphState& g, int render)
{
    // Mode 3 neither fills nor strokes, so invisible text is alike in any two states. Clipping
    // modes are turned away by spliceStream before it compares.
    const bool fills = render == 0 || render == 2;
    const bool strokes = render == 1 || render == 2;
    return (!fills || (f.fill.rgb() == g.fill.rgb() && f.fill.patternName == g.fill.patternName &&
                       f.fillAlpha == g.fillAlpha)) &&
           (!strokes || (f.stroke.rgb() == g.stroke.rgb() && f.stroke.patternName == g.stroke.patternName &&
                         f.strokeAlpha == g.strokeAlpha && f.lineWidth == g.lineWidth));
}

// Whether two text objects draw the same glyphs of the same font at the same places in the same
// colours (the state they are written with may differ).
bool drawsAlike(const VTQTextObject& a, const VTQTextObject& b)
{
    // Text without a font object never matches, as there is nothing to tell its glyphs by. Fonts
    // are compared as resolved objects, so two resource names for one font are still the same
    // font.
    const VTQTextState& s = a.textState;
    const VTQTextState& t = b.textState;
    if (a.chars.size() != b.chars.size() || s.render != t.render || !s.fontObj ||
        pdf_resolve_indirect(vtq::ctx(), s.fontObj) != pdf_resolve_indirect(vtq::ctx(), t.fontObj))
        return false;
    // Origins may differ by 0.01 and matrix entries by 0.001, so rounding does not make untouched
    // text look changed. The character codes must be equal.
    for (size_t i = 0; i < a.chars.size(); ++i) {
        const VTQTextGlyph& g = a.chars[i];
        const VTQTextGlyph& h = b.chars[i];
        const fz_matrix& m = g.trm;
        const fz_matrix& n = h.trm;
        if (g.code != h.code || std::fabs(g.origin.x - h.origin.x) > 0.01f || std::fabs(g.origin.y - h.origin.y) > 0.01f ||
            std::fabs(m.a - n.a) > 1e-3f || std::fabs(m.b - n.b) > 1e-3f || std::fabs(m.c - n.c) > 1e-3f ||
            std::fabs(m.d - n.d) > 1e-3f)
            return false;
    }
    return paintsAlike(a.graphState, b.graphState, s.render);
}

// Whether text in `render` mode painted in the state `text` holds looks as it does in the state
// `kept` holds, and is clipped and marked alike: text written between the showings of one text
// object is painted in the state they are painted in.
bool paintedInSameState(const VTQTextObject& text, const VTQTextObject& kept)
{
    // Stricter than drawsAlike in the state it compares: inside a BT ... ET the changed text gets
    // no graphics state of its own, so all that affects its look has to be in force already. Clips
    // are compared as nodes and not by shape.
    const VTQGraphState& f = text.graphState;
    const VTQGraphState& g = kept.graphState;
    if (text.clip != kept.clip || text.marks.size() != kept.marks.size())
        return false;
    for (size_t i = 0; i < text.marks.size(); ++i)
        if (!sameMark(text.marks[i], kept.marks[i]))
            return false;
    // Cap, join, miter limit and dash show only on strokes, so filled text may differ in them.
    const bool strokes = text.textState.render == 1 || text.textState.render == 2;
    return paintsAlike(f, g, text.textState.render) && f.blendMode == g.blendMode && f.softMask.get() == g.softMask.get() &&
           f.extGStates == g.extGStates &&
           (!strokes || (f.lineCap == g.lineCap && f.lineJoin == g.lineJoin && f.miterLimit == g.miterLimit &&
                         f.dash == g.dash && f.dashPhase == g.dashPhase));
}

// Whether a showing operator's strings hold any character code: one that shows none draws no
// text object.
bool showsCharacters(std::string_view operation)
{
    VTQContentTokenizer lexer(operation);
    for (auto t = lexer.next(); t.kind != VTQContentTokenizer::End; t = lexer.next()) {
        // The token text includes the two parentheses, so `()` has length 2 and shows nothing. An
        // operation like `[-250] TJ`, with no string at all, ends in false too.
        if (t.kind == VTQContentTokenizer::String && t.text.size() > 2)
            return true;
        if (t.kind == VTQContentTokenizer::HexString &&
            std::any_of(t.text.begin(), t.text.end(), [](char c) { return std::isxdigit((unsigned char)c); }))
            return true;
    }
    return false;
}

// Writes a code with its highest byte first, in as many bytes as the font reads for it. Leading
// zeros matter: code 0x41 in two bytes becomes 00 41, and a single 41 would shift every code after
// it. The byte count is held between 1 and 4.
void appendCode(std::string& bytes, const VTQTextGlyph& ch)
{
    int n = std::clamp(ch.codeBytes, 1, 4);
    for (int i = n - 1; i >= 0; --i)
        bytes.push_back((char)((ch.code >> (8 * i)) & 0xFF));
}

// Whether inline image parameters name a colour space of the resources, which only the
// resources it was read against can resolve.
bool namesColorSpaceResource(const std::string& parameters)
{
    static const std::set<std::string_view> kDirect = {"G", "RGB", "CMYK", "I", "DeviceGray", "DeviceRGB",
                                                       "DeviceCMYK", "Indexed"};
    VTQContentTokenizer lexer(parameters);
    bool afterKey = false;
    for (auto t = lexer.next(); t.kind != VTQContentTokenizer::End; t = lexer.next()) {
        // Only a name right after the CS or ColorSpace key is judged: `/CS /RGB` gives false, `/CS
        // /Cs1` gives true.
        if (afterKey && t.kind == VTQContentTokenizer::Name)
            return !kDirect.count(t.text);
        afterKey = t.kind == VTQContentTokenizer::Name && (t.text == "CS" || t.text == "ColorSpace");
    }
    return false;
}

}  // namespace

VTQPDFPageContentGenerator::VTQPDFPageContentGenerator(VTQPDFPage* page)
    : m_ctx(vtq::ctx())
{
    // For a page that is not usable the document, holder and object list stay unset, which the
    // public steps test before they do anything.
    if (page && page->IsValid() && page->GetPDFDocument()) {
        // The objects stand for the whole content: without them every stream would look empty.
        page->ParseContent();
        m_pDocument = page->GetPDFDocument();
        m_pHolder = page->GetPageDict();
        // The list is borrowed and changed: writing clears dirty flags, follows resources to their
        // new entries and renumbers the objects' streams.
        m_pObjects = const_cast<VTQPageObjectList*>(&page->GetObjects());
    }
}

// Nothing is parsed here, so `objects` must already stand for the page's whole content; a stream
// that none of them belongs to is emptied. The list is used in place and must outlive the
// generator.
VTQPDFPageContentGenerator::VTQPDFPageContentGenerator(pdf_document* document, pdf_obj* pageDict,
                                                       VTQPageObjectList* objects)
    : m_ctx(vtq::ctx()), m_pDocument(document), m_pHolder(pageDict), m_pObjects(objects)
{
}

VTQPDFPageContentGenerator::VTQPDFPageContentGenerator(pdf_document* document, VTQFormObject* form, int depth)
    : m_ctx(vtq::ctx()), m_pDocument(document), m_isPage(false), m_depth(depth)
{
    if (!form || !m_ctx)
        return;
    m_pHolder = form->xobject;  // the reference: streams are read and written through it
    m_pObjects = &form->objects;
    // The form's objects hold their matrices in the space the form is drawn in, while its stream
    // is written in the form's own space. The inverse leads back: with a form moved by 100, a clip
    // box starting at x = 110 is written at 10.
    fz_matrix base = fz_concat(form->formMatrix, form->matrix);
    m_baseInverse = degenerate(base) ? fz_identity : fz_invert_matrix(base);
    // These three tell what is in force before the form's first operator. ProcessClipPath and
    // writeExtGStates leave that part out, since the form inherits it where it is drawn.
    m_outerClip = form->clip;
    m_inherited = &form->graphState;
    m_inheritedGStates = form->graphState.extGStates.size();
}

// m_foreign holds one reference to each copy that importForeign made; the other pointers handed
// around here are borrowed.
VTQPDFPageContentGenerator::~VTQPDFPageContentGenerator()
{
    if (m_ctx)
        for (auto& entry : m_foreign)
            pdf_drop_obj(m_ctx, entry.second);
}

// Marks the objects inside forms too, so that ProcessForm writes the forms' streams again.
// m_writeWhole rules out splicing, so no old bytes are kept.
void VTQPDFPageContentGenerator::DirtyAllObject()
{
    if (!m_pObjects)
        return;
    m_writeWhole = true;
    VTQForEachPageObject(*m_pObjects, [](const VTQPageObject& object, int) {
        const_cast<VTQPageObject&>(object).dirty = true;
    });
}

// Marks only the list itself. A form in it is drawn anew by name, but its stream is written only
// when something inside it changed.
void VTQPDFPageContentGenerator::DirtyOwnObjects()
{
    if (!m_pObjects)
        return;
    m_writeWhole = true;
    for (auto& object : *m_pObjects)
        object->dirty = true;
}

void VTQPDFPageContentGenerator::adopt(const VTQObjRef& field, const char* categoryName, const std::string& name)
{
    // The model follows the object to the entry it is now registered under, so that a later run
    // finds the same name instead of registering a copy again.
    if (name.empty())
        return;
    // The lookup goes through category(), which may first give the holder a resource dictionary of
    // its own.
    pdf_obj* entry = pdf_dict_gets(m_ctx, category(categoryName), name.c_str());
    // The cast is needed because the writers receive graphics and text states as const, while the
    // reference inside them has to move to the registered entry.
    if (entry && entry != field.get())
        const_cast<VTQObjRef&>(field) = entry;
}

// For a form the objects inside count as well, since a change there means the form has to be
// written. `changed` is not reset by clearDirty, so an object that has it set goes on counting
// after it was written.
bool VTQPDFPageContentGenerator::subtreeChanged(const VTQPageObject& object) const
{
    bool changed = false;
    auto visit = [&](const VTQPageObject& o, int) { changed = changed || o.dirty || o.changed; };
    visit(object, 0);
    if (!changed && object.type() == VTQPageObjectForm)
        VTQForEachPageObject(static_cast<const VTQFormObject&>(object).objects, visit);
    return changed;
}

void VTQPDFPageContentGenerator::clearDirty(VTQPageObject& object)
{
    object.dirty = false;
}

// A form is its own single stream. For a page the positions follow the Contents array, entries
// that are not streams included, because an object's contentStream is such a position. The
// pointers are borrowed from the document.
std::vector<pdf_obj*> VTQPDFPageContentGenerator::contentStreams()
{
    std::vector<pdf_obj*> streams;
    if (!m_ctx || !m_pHolder)
        return streams;
    if (!m_isPage) {
        streams.push_back(m_pHolder);
        return streams;
    }
    pdf_obj* contents = pdf_dict_get(m_ctx, m_pHolder, PDF_NAME(Contents));
    if (pdf_is_array(m_ctx, contents)) {
        int n = pdf_array_len(m_ctx, contents);
        for (int i = 0; i < n; ++i)
            streams.push_back(pdf_array_get(m_ctx, contents, i));
    } else if (contents) {
        streams.push_back(contents);
    }
    return streams;
}

bool VTQPDFPageContentGenerator::readAsOne()
{
    if (!m_isPage || !m_ctx || !m_pHolder)
        return false;
    // Below zero means not yet known. The answer is kept because it takes loading all the streams,
    // and UpdateContentStreams resets it when it replaces Contents.
    if (m_readAsOne < 0) {
        m_readAsOne = VTQPageContentReadAsOne(VTQPageContentTexts(m_ctx, m_pHolder)) ? 1 : 0;
    }
    return m_readAsOne == 1;
}

// Parts that are read as one count as one stream: with three of them the result is 1 and index 0
// is the only one to use.
int VTQPDFPageContentGenerator::streamCount()
{
    const int count = (int)contentStreams().size();
    return count > 1 && readAsOne() ? 1 : count;
}

std::string VTQPDFPageContentGenerator::streamText(int index)
{
    if (index == 0 && readAsOne()) {
        // Joined as the page's objects were read.
        std::string text;
        const std::vector<std::string> texts = VTQPageContentTexts(m_ctx, m_pHolder);
        // The newline keeps the last token of one part from running into the first token of the
        // next.
        for (size_t i = 0; i < texts.size(); ++i)
            text += (i ? "\n" : "") + texts[i];
        return text;
    }
    std::vector<pdf_obj*> streams = contentStreams();
    if (index < 0 || index >= (int)streams.size() || !pdf_is_stream(m_ctx, streams[index]))
        return {};
    // volatile, because fz_try is built on setjmp: a plain local changed inside it has no defined
    // value after an error.
    fz_buffer* volatile buffer = nullptr;
    std::string text;
    fz_try(m_ctx) {
        buffer = pdf_load_stream(m_ctx, streams[index]);
    }
    // A stream that cannot be loaded reads as empty text, which spliceStream refuses.
    fz_catch(m_ctx) {
        buffer = nullptr;
    }
    if (buffer) {
        unsigned char* data = nullptr;
        size_t length = fz_buffer_storage(m_ctx, buffer, &data);
        text.assign((const char*)data, length);
        fz_drop_buffer(m_ctx, buffer);
    }
    return text;
}

// Builds the new text of one page stream from its old bytes, writing only the text objects that
// changed. `read` is the page as the document has it now; the edited list is compared with it.
// False means the stream must be written whole, and `out` is then of no use.
bool VTQPDFPageContentGenerator::spliceStream(int index, const VTQPageObjectList& read, std::string& out)
{
    const std::string source = streamText(index);
    std::vector<SourceTextBlock> blocks;
    if (source.empty() || !readTextBlocks(source, blocks) || blocks.empty())
        return false;
    const int count = (int)blocks.size();
    // Only text is spliced: the bytes between the BT ... ET are kept as they are, so a stream
    // that lost an object of another kind (a deleted picture) or gained one is written whole.
    const auto others = [index](const VTQPageObjectList& list) {
        return std::count_if(list.begin(), list.end(), [index](const auto& object) {
            return object->contentStream == index && object->type() != VTQPageObjectText;
        });
    };
    // A picture that was changed and not removed leaves the counts equal; it is caught below,
    // where a changed object that is not text ends the splice.
    if (others(read) != others(*m_pObjects))
        return false;

    // The text the stream draws now, with the BT ... ET each object was shown in.
    std::vector<const VTQTextObject*> shown;
    // How many texts with glyphs each BT ... ET shows now, to be compared with how many of them
    // are still there.
    std::vector<int> expected(count, 0);
    for (const auto& object : read) {
        if (object->contentStream != index || object->type() != VTQPageObjectText)
            continue;
        const auto& text = static_cast<const VTQTextObject&>(*object);
        // The scan and the parsed page must agree on the block and its matrix. If they do not, the
        // offsets found by the scan cannot be matched to the objects.
        if (text.textBlock < 0 || text.textBlock >= count || !sameMatrix(text.matrix, blocks[text.textBlock].ctm))
            return false;
        if (text.chars.empty())
            continue;
        ++expected[text.textBlock];
        shown.push_back(&text);
    }

    // Each object to write stands for the next drawn one it draws alike, in order; the others
    // (what the edit changed) go with a BT ... ET that lost text between those around them (the
    // one whose text they replace), else with the one before them, else the one after.
    std::vector<std::vector<VTQTextObject*>> members(count);
    // `present` counts the texts found again in each block, and `anew` marks the blocks that gain
    // changed text.
    std::vector<int> present(count, 0);
    std::vector<bool> anew(count, false);
    std::vector<std::pair<VTQTextObject*, int>> order;  // with its BT ... ET, -1 for changed text
    std::map<const VTQTextObject*, const VTQTextObject*> drawnAs;  // kept object -> what the stream shows
    // Matches only move forward, so kept texts stay in drawing order and none is matched twice.
    // With A, B, C shown and A, X, C to write, A matches the first, X matches none and leaves the
    // cursor alone, and C skips B to match the third. B then counts as lost.
    size_t cursor = 0;
    for (auto& object : *m_pObjects) {
        if (object->contentStream != index)
            continue;
        if (object->type() != VTQPageObjectText) {
            // Only text is written anew here; anything else that changed needs the whole stream.
            if (subtreeChanged(*object))
                return false;
            continue;
        }
        auto& text = static_cast<VTQTextObject&>(*object);
        // Text that clips shapes everything after it up to the next Q, so it cannot be confined to
        // its own block.
        if (text.textState.render >= 4)
            return false;
        if (text.chars.empty())
            continue;
        int block = -1;
        for (size_t i = cursor; i < shown.size() && block < 0; ++i)
            if (drawsAlike(text, *shown[i])) {
                block = shown[i]->textBlock;
                drawnAs[&text] = shown[i];
                cursor = i + 1;
            }
        if (block >= 0)
            ++present[block];
        order.emplace_back(&text, block);
    }
    // A block with fewer texts than before has to be written again even if no changed text goes
    // into it.
    auto lost = [&](int k) { return present[k] < expected[k]; };
    std::vector<VTQTextObject*> made;
    int previous = -1;
    // Gives the changed texts waiting in `made` to one block between the last kept text and the
    // next. For A, X, C in blocks 0, 1 and 2, X waits until C is met; the search runs from 0 to 2,
    // finds that block 1 lost B, and puts X there.
    auto place = [&](int next) {
        if (made.empty())
            return true;
        int chosen = -1;
        for (int k = std::max(previous, 0); k <= (next < 0 ? count - 1 : next) && chosen < 0; ++k)
            if (lost(k))
                chosen = k;
        if (chosen < 0)
            chosen = previous >= 0 ? previous : next;
        // Reached when the stream shows no text at all, so that no block is lost and none was
        // matched.
        if (chosen < 0)
            return false;
        members[chosen].insert(members[chosen].end(), made.begin(), made.end());
        anew[chosen] = true;
        made.clear();
        return true;
    };
    for (const auto& [text, k] : order) {
        if (k < 0) {
            made.push_back(text);
            continue;
        }
        if (!place(k))
            return false;
        members[k].push_back(text);
        previous = k;
    }
    // Changed texts at the end have no kept text after them; -1 lets the search run to the last
    // block.
    if (!place(-1))
        return false;

    out.clear();
    size_t at = 0;
    for (int k = 0; k < count; ++k) {
        const SourceTextBlock& block = blocks[k];
        out.append(source, at, block.begin - at);
        at = block.end;
        // A block that neither lost nor gained text is copied byte for byte; the bytes between
        // blocks were copied just above.
        if (!anew[k] && !lost(k)) {
            out.append(source, block.begin, block.end - block.begin);
            continue;
        }
        // Putting this block inside q ... Q would lose state it sets for what follows, or a clip.
        if (!block.plain)
            return false;
        // Within the object, the showings nobody changed keep their bytes where that draws the same.
        std::vector<const VTQTextObject*> readHere;
        for (const VTQTextObject* text : shown)
            if (text->textBlock == k)
                readHere.push_back(text);
        // Pairs each text to write with the shown one it repeats; null marks a changed text.
        std::vector<std::pair<VTQTextObject*, const VTQTextObject*>> writeHere;
        for (VTQTextObject* text : members[k]) {
            auto it = drawnAs.find(text);
            writeHere.emplace_back(text, it == drawnAs.end() ? nullptr : it->second);
        }
        // Built aside, since spliceTextObject may give up halfway and `out` must then not hold
        // part of its text.
        std::string inside;
        if (spliceTextObject(std::string_view(source).substr(block.begin, block.end - block.begin), block.ctm, readHere,
                             writeHere, inside)) {
            out += inside;
            continue;
        }
        out += "q\n";
        // The objects are written as if from the stream's starting space, so the matrix in force
        // at this point is undone first. Under `2 0 0 2 0 0 cm` the block starts with a scale of
        // 0.5.
        const fz_matrix ctm = localMatrix(block.ctm);
        if (!sameMatrix(ctm, fz_identity)) {
            if (degenerate(ctm))
                return false;
            vtq::appendMatrix(out, fz_invert_matrix(ctm));
            out += " cm\n";
        }
        // While this is set, ProcessClipText writes every text state entry: here the state in
        // force comes from the stream and need not be the initial one.
        m_splicing = true;
        for (VTQTextObject* text : members[k])
            ProcessPageObject(out, *text);
        m_splicing = false;
        out += "Q\n";
        // Only text after it can use the state it leaves.
        if (k + 1 == count && index + 1 == streamCount())
            continue;
        // Q has thrown away the text state the old block left, yet a later text object may show
        // text without setting a font of its own. The last setting of each operator is therefore
        // repeated outside.
        for (const char* op : {"Tf", "Tc", "Tw", "Tz", "TL", "Ts", "Tr"}) {
            auto it = block.leaves.find(op);
            if (it != block.leaves.end())
                out += it->second + "\n";
        }
    }
    out.append(source, at, std::string::npos);
    if (out.size() > kMaxStreamBytes)
        return false;
    // Every object of the stream is written (the kept ones as they stand).
    for (auto& object : *m_pObjects)
        if (object->contentStream == index)
            clearDirty(*object);
    return true;
}

// Works inside one BT ... ET: walks its operators, copies them, leaves out showings that are gone
// and writes changed text between the others. `read` holds the texts the object shows, in order.
// It needs at least one kept showing, and returns false where the old state cannot be restored by
// text operators.
bool VTQPDFPageContentGenerator::spliceTextObject(std::string_view text, const fz_matrix& ctm,
                                                  const std::vector<const VTQTextObject*>& read,
                                                  const std::vector<std::pair<VTQTextObject*, const VTQTextObject*>>& objects,
                                                  std::string& out)
{
    static const std::set<std::string, std::less<>> kShowing = {"Tj", "TJ", "'", "\""};
    static const std::set<std::string, std::less<>> kMoving = {"Td", "TD", "Tm", "T*", "'", "\""};
    struct Step {
        std::string op;
        size_t begin = 0;
        size_t end = 0;
        int shown = -1;  // the showing's place in `read`
    };
    std::vector<Step> steps;
    int showings = 0;
    VTQContentTokenizer::forEachOperation(text, [&](const VTQContentTokenizer::Operation& op) {
        Step step{op.op, op.begin, op.end};
        // A showing without characters has no text in `read`. It keeps -1 and is copied like any
        // other operator, which keeps the numbering in step.
        if (kShowing.count(op.op) && showsCharacters(text.substr(op.begin, op.end - op.begin)))
            step.shown = showings++;
        steps.push_back(std::move(step));
        return true;
    });
    // With differing counts a showing cannot be paired with its text. The matrix is inverted
    // further down.
    if (showings != (int)read.size() || degenerate(ctm))
        return false;

    // The showings kept, in order, and a kept object whose state the changed text must share.
    std::vector<bool> kept(read.size(), false);
    const VTQTextObject* like = nullptr;
    int last = -1;
    for (const auto& [object, drawn] : objects) {
        if (!drawn)
            continue;
        const int at = int(std::find(read.begin(), read.end(), drawn) - read.begin());
        // Kept showings must come in the order of the stream. A text drawn by another block is not
        // found in `read`, which makes `at` equal to its size and ends the attempt.
        if (at <= last || at >= (int)read.size())
            return false;
        last = at;
        kept[at] = true;
        if (!like)
            like = object;
    }
    if (!like)
        return false;
    // No colour or clip is written inside the text object, so changed text must look right in the
    // state already there. Only plain blocks come here, with no such operator inside, so one kept
    // text can stand for all. Strokes also scale with the matrix at BT, hence the second test.
    for (const auto& [object, drawn] : objects) {
        const int render = object->textState.render;
        if (!drawn && (!paintedInSameState(*object, *like) ||
                       ((render == 1 || render == 2) && !sameMatrix(object->matrix, ctm))))
            return false;
    }

    const fz_matrix inverse = fz_invert_matrix(ctm);
    out.clear();
    // Copied bytes may end right after an operator; without a separator `Tj` and a following `1`
    // would become one token.
    auto separate = [&] {
        if (!out.empty() && !std::isspace((unsigned char)out.back()))
            out += '\n';
    };
    size_t next = 0;  // the first of `objects` not written
    // The changed objects before the next kept one; true when there were any.
    auto writeChanged = [&] {
        // Advances `next` up to the next kept text. The text goes without BT and ET, as the object
        // is already open, and its matrix is brought into the space in force at BT.
        bool wrote = false;
        for (; next < objects.size() && !objects[next].second; ++next) {
            separate();
            VTQTextObject& object = *objects[next].first;
            m_splicing = true;
            ProcessClipText(out, object, fz_concat(fz_concat(object.textMatrix, object.matrix), inverse),
                            object.textState.render);
            m_splicing = false;
            wrote = true;
        }
        return wrote;
    };
    // Sets the line matrix `line` and, when `state`, the text state `shownAs` was shown with; with
    // `textMatrix` the text matrix too, moved from the line matrix along the line by a TJ
    // adjustment (Tm alone sets both).
    auto restore = [&](const VTQTextObject& shownAs, const fz_matrix& line, const fz_matrix* textMatrix, bool state) {
        const VTQTextState& ts = shownAs.textState;
        separate();
        if (state) {
            // Without a resource name the old font cannot be selected again.
            if (ts.fontName.empty())
                return false;
            vtq::appendName(out, ts.fontName);
            out += ' ';
            vtq::appendNumber(out, ts.size);
            out += " Tf\n";
            // Tz takes percent while the model holds a factor, so a scale of 1 is written as 100.
            for (const auto& [value, op] : {std::pair{ts.charSpace, " Tc\n"}, std::pair{ts.wordSpace, " Tw\n"},
                                            std::pair{ts.scale * 100, " Tz\n"}, std::pair{ts.leading, " TL\n"},
                                            std::pair{ts.rise, " Ts\n"}}) {
                vtq::appendNumber(out, value);
                out += op;
            }
            out += std::to_string(ts.render) + " Tr\n";
        }
        vtq::appendMatrix(out, line);
        out += " Tm\n";
        if (!textMatrix)
            return true;
        if (degenerate(line))
            return false;
        // What is left is how far the text had advanced from the start of its line.
        const fz_matrix d = fz_concat(*textMatrix, fz_invert_matrix(line));
        const bool vertical = shownAs.vertical();
        const float along = vertical ? d.f : d.e;
        const float across = vertical ? d.e : d.f;
        // The size in text space of one TJ unit, a thousandth of the font size; horizontal scaling
        // applies only to horizontal text. With size 10 and scale 1 it is 0.01, so an advance of
        // 25 is written as [-2500]TJ. The sign is turned because TJ subtracts its numbers.
        const float unit = ts.size * 0.001f * (vertical ? 1 : ts.scale);
        // TJ can only move along the line. A turn, a scale or a shift across it cannot be
        // expressed this way.
        if (!sameMatrix(fz_make_matrix(d.a, d.b, d.c, d.d, 0, 0), fz_identity) || std::fabs(across) > 1e-3f)
            return false;
        if (std::fabs(along) <= 1e-4f)
            return true;
        // With a font size or scale of zero no TJ number moves the text, and the division would
        // fail.
        if (std::fabs(unit) < 1e-6f)
            return false;
        out += '[';
        vtq::appendNumber(out, -along / unit);
        out += "]TJ\n";
        return true;
    };

    // Everything before `at` has been copied or left out on purpose. Each step copies from there,
    // so spaces and comments between operators survive.
    size_t at = 0;
    bool moved = false;  // the text matrix lacks the advance of a showing left out
    for (const Step& step : steps) {
        const bool newline = step.op == "'" || step.op == "\"";
        if (step.shown < 0) {
            out.append(text, at, step.end - at);
            at = step.end;
            // These operators place the text from the line matrix and not from where the last
            // showing ended, so a missing advance no longer matters.
            moved = moved && !kMoving.count(step.op);
            continue;
        }
        const VTQTextObject& shownAs = *read[step.shown];
        if (!kept[step.shown]) {
            // Left out; what it set for the text after it is set again.
            out.append(text, at, step.begin - at);
            at = step.end;
            const bool wrote = writeChanged();
            // The quote operators also move to the next line, so the line matrix has to be set
            // even when nothing was written. The double quote sets spacings too, which calls for
            // the whole text state.
            if ((wrote || newline) && !restore(shownAs, shownAs.textLineMatrix, nullptr, wrote || step.op == "\""))
                return false;
            moved = true;
            continue;
        }
        // Changed text written here has replaced the state and position this showing counts on. If
        // there was none but an earlier showing was left out, only the position is restored.
        if (writeChanged()) {
            // The state the showing starts from; a newline showing moves down from its line first.
            const fz_matrix line = newline ? fz_pre_translate(shownAs.textLineMatrix, 0, shownAs.textState.leading)
                                           : shownAs.textLineMatrix;
            if (!restore(shownAs, line, newline ? nullptr : &shownAs.textMatrix, true))
                return false;
        } else if (moved && !newline && !restore(shownAs, shownAs.textLineMatrix, &shownAs.textMatrix, false)) {
            return false;
        }
        // The next text to write must be the one this showing draws; otherwise the two orders have
        // come apart.
        if (next >= objects.size() || objects[next].second != &shownAs)
            return false;
        ++next;
        out.append(text, at, step.end - at);
        at = step.end;
        moved = false;
        // Changed text after the last showing follows it.
        if (step.shown + 1 == showings && writeChanged()) {
            if (!restore(shownAs, shownAs.textLineMatrix, nullptr, true))
                return false;
            moved = true;
        }
    }
    out.append(text, at, std::string_view::npos);
    return next == objects.size();
}

// Maps each stream to write to its new text. A missing index means the stream stays as it is, an
// empty text that it draws nothing and is to go, and index -1 is a new stream for objects that
// have none yet. An empty map means there is nothing to do or, with m_failed set, that writing
// failed.
std::map<int, std::string> VTQPDFPageContentGenerator::GenerateModifiedStreams()
{
    std::map<int, std::string> result;
    if (!m_ctx || !m_pDocument || !m_pHolder || !m_pObjects)
        return result;

    const int count = streamCount();
    // Must be complete before any splicing, because writing an object clears the dirty flag this
    // choice rests on.
    std::set<int> changed;
    std::set<int> used;
    for (const auto& object : *m_pObjects) {
        int index = m_isPage ? object->contentStream : 0;
        used.insert(index);
        if (index == -1 || subtreeChanged(*object))
            changed.insert(index);
    }
    // These streams are written even when no object left in them changed, and they are not tried
    // as a splice.
    for (int index : m_lostStreams)
        if (index >= 0 && index < count)
            changed.insert(m_isPage ? index : 0);
    // Content read as one stream is written as one whenever anything of the page is written: a
    // stream kept beside a rewritten one would lose the operands or operators it shares with it.
    if (!changed.empty() && count == 1 && readAsOne())
        changed.insert(0);
    // A stream whose changes are text can keep the bytes of every BT ... ET nobody touched and
    // of everything between them; it leaves what follows the state it left before.
    std::map<int, std::string> spliced;
    if (m_isPage) {
        // A stream whose objects are all gone has none left to flag it, so it is added here.
        for (int i = 0; i < count; ++i)
            if (!used.count(i))
                changed.insert(i);
        // The page as stored, parsed once and only when a stream can be spliced. If parsing fails,
        // the changed streams are written whole.
        VTQPageObjectList read;
        bool haveRead = false;
        for (int index : changed) {
            if (index < 0 || m_lostStreams.count(index) || m_writeWhole)
                continue;
            if (!haveRead) {
                haveRead = true;
                if (!VTQBuildPageObjects(m_ctx, m_pDocument, m_pHolder, read))
                    break;
            }
            std::string text;
            if (spliceStream(index, read, text))
                spliced[index] = std::move(text);
        }
        for (const auto& entry : spliced)
            changed.erase(entry.first);
        // A stream that leaves state behind for the streams after it (a bare cm, unbalanced q,
        // a colour set outside q) cannot be rewritten on its own, and a rewritten stream must
        // start from the initial state: from the first such stream on, every stream is rewritten.
        int firstRewritten = count;
        // The set is ordered and may begin with -1, which is not a position on the page. With only
        // -1 in it `firstRewritten` stays at `count`, so every stream is examined.
        for (int index : changed)
            if (index >= 0) {
                firstRewritten = index;
                break;
            }
        int from = -1;
        // Two kinds of stream matter: those before the first rewritten one, whose state would leak
        // into it, and the rewritten ones, whose state later streams may use. With four streams
        // and only stream 2 changed, a bare cm in stream 0 makes all four rewritten, while one in
        // stream 3 changes nothing.
        for (int i = 0; i < count && from < 0; ++i) {
            bool relevant = i < firstRewritten || changed.count(i);
            if (relevant && !VTQContentTokenizer::isStateNeutral(streamText(i)))
                from = i;
        }
        // Splices count on the state they start from, so those inside the rewritten range are
        // dropped and their streams written whole. If everything was spliced, `changed` is empty
        // and nothing is widened.
        if (from >= 0 && !changed.empty())
            for (int i = from; i < count; ++i) {
                changed.insert(i);
                spliced.erase(i);
            }
        for (auto& [index, text] : spliced)
            result[index] = std::move(text);
        if (changed.empty())
            return result;
    } else if (changed.empty()) {
        return result;
    }

    std::map<int, std::vector<VTQContentMark>> marks;
    std::set<int> written;
    for (int index : changed) {
        // The enclosing q and Q make the stream end in the state it began in, which lets it be
        // replaced without touching the ones after it.
        result[index] = "q\n";
        marks[index] = {};
    }
    for (auto& object : *m_pObjects) {
        int index = m_isPage ? object->contentStream : 0;
        auto it = result.find(index);
        if (it == result.end())
            continue;
        written.insert(index);
        // Order matters: the points before the object, then its marks, the object, and the points
        // after it. Each call takes the marks open so far and returns those open now, so runs of
        // objects under one mark share it.
        marks[index] = ProcessMarkPoints(it->second, object->pointsBefore, marks[index]);
        marks[index] = ProcessContentMarks(it->second, *object, marks[index]);
        ProcessPageObject(it->second, *object);
        marks[index] = ProcessMarkPoints(it->second, object->pointsAfter, marks[index]);
        // Hostile content (thousands of clips under thousands of objects) must not make the
        // text grow without bound: past the limit nothing is written.
        if (it->second.size() > kMaxStreamBytes) {
            m_failed = true;
            result.clear();
            return result;
        }
    }
    for (auto& [index, text] : result) {
        // Nothing was written into this stream, so its lone q goes and the text becomes the empty
        // one that UpdateContentStreams leaves out.
        if (!written.count(index)) {
            text.clear();
            continue;
        }
        FinishMarks(text, marks[index]);
        text += "Q\n";
    }
    return result;
}

// Returns a reference to the object's own marks, so the caller must copy it before the object
// changes or goes.
const std::vector<VTQContentMark>& VTQPDFPageContentGenerator::ProcessContentMarks(
    std::string& buffer, const VTQPageObject& object, const std::vector<VTQContentMark>& previous)
{
    changeMarks(buffer, previous, object.marks);
    return object.marks;
}

// Marks nest, so everything from the first difference on has to be closed before anything new is
// opened. From A B C to A D this writes EMC twice and then opens D.
void VTQPDFPageContentGenerator::changeMarks(std::string& buffer, const std::vector<VTQContentMark>& previous,
                                             const std::vector<VTQContentMark>& next)
{
    size_t first = 0;
    while (first < previous.size() && first < next.size() && sameMark(previous[first], next[first]))
        ++first;
    for (size_t i = first; i < previous.size(); ++i)
        buffer += "EMC\n";
    for (size_t i = first; i < next.size(); ++i)
        writeMark(buffer, next[i]);
}

std::vector<VTQContentMark> VTQPDFPageContentGenerator::ProcessMarkPoints(
    std::string& buffer, const std::vector<VTQMarkPoint>& points, const std::vector<VTQContentMark>& previous)
{
    std::vector<VTQContentMark> open = previous;
    for (const VTQMarkPoint& point : points) {
        // A point belongs inside the marks that enclosed it, so these are opened first. They stay
        // open and are returned as the new state.
        changeMarks(buffer, open, point.enclosing);
        open = point.enclosing;
        if (point.withProperties) {
            // A point whose property list cannot be written stays a point without one.
            writeMark(buffer, point.mark, "DP", "MP");
        } else {
            vtq::appendName(buffer, point.mark.tag);
            buffer += " MP\n";
        }
    }
    return open;
}

void VTQPDFPageContentGenerator::writeMark(std::string& buffer, const VTQContentMark& mark, const char* withProperties,
                                           const char* without)
{
    vtq::appendName(buffer, mark.tag);
    buffer += ' ';
    // A property list that is an object of its own (an optional-content group) is named in these
    // resources, under the name it already has when it is there: objects copied from elsewhere
    // bring names that mean nothing here, and written inline it would no longer be that object.
    if (mark.properties && pdf_is_indirect(m_ctx, mark.properties)) {
        // When this gives no name, the stored property name or an inline dictionary is tried, and
        // last the operator without properties, so the mark is still opened and the EMC count
        // stays right.
        std::string name = RealizeResource(mark.properties, "Properties");
        if (!name.empty()) {
            vtq::appendName(buffer, name);
            buffer.append(1, ' ').append(withProperties).append(1, '\n');
            return;
        }
    }
    if (!mark.propertyName.empty()) {
        vtq::appendName(buffer, mark.propertyName);
        buffer.append(1, ' ').append(withProperties).append(1, '\n');
        return;
    }
    if (mark.properties && pdf_is_dict(m_ctx, mark.properties)) {
        fz_buffer* volatile text = nullptr;
        fz_output* volatile out = nullptr;
        std::string dict;
        fz_try(m_ctx) {
            text = fz_new_buffer(m_ctx, 64);
            out = fz_new_output_with_buffer(m_ctx, text);
            // The two flags ask for compact, ASCII-only output, which fits in the middle of a
            // content stream.
            pdf_print_obj(m_ctx, out, mark.properties, 1, 1);
            fz_close_output(m_ctx, out);
        }
        fz_always(m_ctx) {
            fz_drop_output(m_ctx, out);
        }
        // On an error the partly printed dictionary is thrown away, and the mark is written
        // without properties below.
        fz_catch(m_ctx) {
            fz_drop_buffer(m_ctx, text);
            text = nullptr;
        }
        if (text) {
            unsigned char* data = nullptr;
            size_t length = fz_buffer_storage(m_ctx, text, &data);
            dict.assign((const char*)data, length);
            fz_drop_buffer(m_ctx, text);
            buffer += dict;
            buffer.append(1, ' ').append(withProperties).append(1, '\n');
            return;
        }
    }
    buffer.append(without).append(1, '\n');
}

void VTQPDFPageContentGenerator::FinishMarks(std::string& buffer, const std::vector<VTQContentMark>& marks)
{
    for (size_t i = 0; i < marks.size(); ++i)
        buffer += "EMC\n";
}

// Writes the objects into one buffer without splitting them by stream or putting q ... Q around
// the whole. On a page unchanged objects are skipped; in a form all are written, since its stream
// is replaced as a whole. The result tells whether any object was handled.
bool VTQPDFPageContentGenerator::ProcessPageObjects(std::string& buffer)
{
    if (!m_pObjects)
        return false;
    std::vector<VTQContentMark> marks;
    bool wrote = false;
    for (auto& object : *m_pObjects) {
        if (m_isPage && !subtreeChanged(*object))
            continue;
        marks = ProcessMarkPoints(buffer, object->pointsBefore, marks);
        marks = ProcessContentMarks(buffer, *object, marks);
        ProcessPageObject(buffer, *object);
        marks = ProcessMarkPoints(buffer, object->pointsAfter, marks);
        wrote = true;
    }
    FinishMarks(buffer, marks);
    return wrote;
}

void VTQPDFPageContentGenerator::ProcessPageObject(std::string& buffer, VTQPageObject& object)
{
    switch (object.type()) {
    case VTQPageObjectImage: ProcessImage(buffer, static_cast<VTQImageObject&>(object)); break;
    case VTQPageObjectPath: ProcessPath(buffer, static_cast<VTQPathObject&>(object)); break;
    case VTQPageObjectText: ProcessText(buffer, static_cast<VTQTextObject&>(object)); break;
    case VTQPageObjectForm: ProcessForm(buffer, static_cast<VTQFormObject&>(object)); break;
    case VTQPageObjectShading: ProcessShading(buffer, static_cast<VTQShadingObject&>(object)); break;
    default: break;
    }
    // Cleared also when the writer left the object out, for instance because its matrix is flat.
    clearDirty(object);
}

void VTQPDFPageContentGenerator::ProcessPath(std::string& buffer, VTQPathObject& object)
{
    fz_matrix m = localMatrix(object.matrix);
    if (degenerate(m))
        return;
    buffer += "q\n";
    // Has to come before cm: the clips it writes are in the stream's own space and would be
    // transformed a second time after it.
    ProcessGraphics(buffer, object);
    vtq::appendMatrix(buffer, m);
    buffer += " cm\n";
    ProcessPathPoints(buffer, object.path, nullptr);
    // Mode 1 fills by the nonzero rule and mode 2 by even-odd, the starred operators. Without fill
    // or stroke the path is ended by n and paints nothing.
    if (object.fillMode == 1)
        buffer += object.stroke ? "B\n" : "f\n";
    else if (object.fillMode == 2)
        buffer += object.stroke ? "B*\n" : "f*\n";
    else
        buffer += object.stroke ? "S\n" : "n\n";
    buffer += "Q\n";
}

void VTQPDFPageContentGenerator::ProcessPathPoints(std::string& buffer, const VTQPath& path, const fz_matrix* transform)
{
    auto point = [&](fz_point p) {
        vtq::appendPoint(buffer, transform ? fz_transform_point(p, *transform) : p);
    };
    for (const VTQPathSegment& s : path.segments) {
        switch (s.op) {
        case VTQPathMoveTo: point(s.p[0]); buffer += " m\n"; break;
        case VTQPathLineTo: point(s.p[0]); buffer += " l\n"; break;
        case VTQPathCurveTo:
            point(s.p[0]); buffer += ' ';
            point(s.p[1]); buffer += ' ';
            point(s.p[2]); buffer += " c\n";
            break;
        case VTQPathClose: buffer += "h\n"; break;
        case VTQPathRect: {
            // The second point is the rectangle's size and not its far corner.
            fz_point o = s.p[0];
            fz_point size = s.p[1];
            // `re` can only describe an upright rectangle, and a transform may turn it, so then
            // the corners are written one by one. Origin 10 20 with size 30 40 gives 10 20, 40 20,
            // 40 60 and 10 60 before the transform.
            if (!transform) {
                point(o);
                buffer += ' ';
                vtq::appendPoint(buffer, size);
                buffer += " re\n";
            } else {
                point(o); buffer += " m\n";
                point({o.x + size.x, o.y}); buffer += " l\n";
                point({o.x + size.x, o.y + size.y}); buffer += " l\n";
                point({o.x, o.y + size.y}); buffer += " l\nh\n";
            }
            break;
        }
        }
    }
}

void VTQPDFPageContentGenerator::ProcessText(std::string& buffer, VTQTextObject& object)
{
    // Text that only clips paints nothing: its clip is written with every object it clips.
    if (object.chars.empty() || object.textState.render == 7)
        return;
    buffer += "q\n";
    ProcessGraphics(buffer, object);
    fz_matrix m = localMatrix(object.matrix);
    fz_matrix tm;
    int render = object.textState.render;
    if (render == 7 || degenerate(m)) {
        tm = fz_concat(object.textMatrix, m);
    } else {
        // The matrix the text was shown under goes into cm, placed at the text's position, so
        // that stroke widths scale as before; Tm keeps what is left.
        fz_point at = fz_transform_point_xy(object.textMatrix.e, object.textMatrix.f, m);
        // For a text matrix that moves by 100 200 and an outer matrix that scales by 2, the
        // position is 200 400, cm becomes 2 0 0 2 200 400 and Tm is left as the identity.
        fz_matrix c = fz_make_matrix(m.a, m.b, m.c, m.d, at.x, at.y);
        vtq::appendMatrix(buffer, c);
        buffer += " cm\n";
        tm = fz_concat(fz_concat(object.textMatrix, m), fz_invert_matrix(c));
    }
    buffer += "BT\n";
    ProcessClipText(buffer, object, tm, render);
    buffer += "ET\nQ\n";
}

// Writes the operators between BT and ET for one text; the caller supplies those two. ProcessText,
// writeTextClip and spliceTextObject share it, and `tm` must already be relative to the matrix in
// force there.
void VTQPDFPageContentGenerator::ProcessClipText(std::string& buffer, const VTQTextObject& text,
                                                 const fz_matrix& tm, int renderMode)
{
    // On a page, what differs from the initial state; in a form, what the form set itself.
    // Written between the stream's own text objects, whose text state it must not rely on, it
    // sets every entry.
    const bool force = m_splicing || (!m_isPage && (text.graphState.setInForm & VTQStateText));
    // The caller asks for another mode than the text's own, as writeTextClip does with 7, so the
    // mode has to be written even where the text's state would be left out.
    const bool clipText = renderMode != text.textState.render;
    if ((m_isPage && !m_splicing ? renderMode != 0 : force) || clipText) {
        buffer += std::to_string(renderMode);
        buffer += " Tr\n";
    }
    if (degenerate(tm))
        return;
    std::string name = fontResourceName(text);
    if (name.empty())
        return;
    const VTQTextState& ts = text.textState;
    vtq::appendName(buffer, name);
    buffer += ' ';
    vtq::appendNumber(buffer, ts.size);
    buffer += " Tf\n";
    // Example: a scale of 0.8 on a page differs from 1 and is written as 80 Tz, while a character
    // spacing of 0 is left out. In a form or a splice `force` alone decides.
    auto line = [&](float value, float standard, const char* op, float factor = 1) {
        if (m_isPage && !m_splicing ? value != standard : force) {
            vtq::appendNumber(buffer, value * factor);
            buffer += op;
        }
    };
    line(ts.charSpace, 0, " Tc\n");
    line(ts.wordSpace, 0, " Tw\n");
    line(ts.scale, 1, " Tz\n", 100);
    line(ts.rise, 0, " Ts\n");
    vtq::appendMatrix(buffer, tm);
    buffer += " Tm\n";

    bool kerned = std::any_of(text.chars.begin(), text.chars.end(),
                              [](const VTQTextGlyph& ch) { return ch.kerningBefore != 0; });
    std::string segment;
    // Without adjustments the whole text fits in one string for Tj.
    if (!kerned) {
        for (const VTQTextGlyph& ch : text.chars)
            appendCode(segment, ch);
        vtq::appendHexString(buffer, segment);
        buffer += " Tj\n";
        return;
    }
    buffer += '[';
    for (const VTQTextGlyph& ch : text.chars) {
        // A number in a TJ array sits between strings, so the codes gathered so far are closed
        // first. A followed by V with an adjustment of 80 gives the string of A, then 80, then the
        // string of V.
        if (ch.kerningBefore != 0) {
            if (!segment.empty()) {
                vtq::appendHexString(buffer, segment);
                segment.clear();
            }
            vtq::appendNumber(buffer, ch.kerningBefore);
            buffer += ' ';
        }
        appendCode(segment, ch);
    }
    vtq::appendHexString(buffer, segment);
    buffer += kernedRunEnd();
}

std::string VTQPDFPageContentGenerator::fontResourceName(const VTQTextObject& text)
{
    pdf_obj* font = text.textState.fontObj;
    if (!font) {
        // A font the resources did not name was shown with a stand-in; Helvetica stands in here.
        auto key = std::make_pair(std::string("Font"), (pdf_obj*)nullptr);
        auto it = m_names.find(key);
        if (it != m_names.end())
            return it->second;
        pdf_obj* volatile dict = nullptr;
        std::string name;
        if (guarded(m_ctx, [&] {
                dict = pdf_new_dict(m_ctx, m_pDocument, 4);
                pdf_dict_put(m_ctx, dict, PDF_NAME(Type), PDF_NAME(Font));
                pdf_dict_put(m_ctx, dict, PDF_NAME(Subtype), PDF_NAME(Type1));
                pdf_dict_put_name(m_ctx, dict, PDF_NAME(BaseFont), "Helvetica");
                pdf_dict_put(m_ctx, dict, PDF_NAME(Encoding), PDF_NAME(WinAnsiEncoding));
            }))
            name = RealizeResource(dict, "Font");
        else
            m_failed = true;
        // Drops the creator's reference; RealizeResource registers a copy and does not hold on to
        // this dictionary.
        pdf_drop_obj(m_ctx, dict);
        m_names[key] = name;
        return name;
    }
    std::string name = RealizeResource(font, "Font");
    adopt(text.textState.fontObj, "Font", name);
    return name;
}

void VTQPDFPageContentGenerator::ProcessImage(std::string& buffer, VTQImageObject& object)
{
    fz_matrix m = localMatrix(object.matrix);
    if (degenerate(m))
        return;
    std::string name;
    // Inline data can be repeated as it was read only if its colour space still means the same, so
    // a named one requires that these are the very resources it was read with.
    if (object.hasInlineSource() && (!namesColorSpaceResource(object.inlineParameters) ||
                                     pdf_resolve_indirect(m_ctx, object.resources) == pdf_resolve_indirect(m_ctx, resources()))) {
        // Written back as it was read: its parameters and its encoded data, unchanged.
        buffer += "q\n";
        ProcessGraphics(buffer, object);
        vtq::appendMatrix(buffer, m);
        buffer += " cm\nBI ";
        buffer += object.inlineParameters;
        buffer += " ID ";
        buffer += object.inlineData;
        // EI must be set off from the data by white space. std::strchr also finds the terminating
        // zero of its list, so data ending in a zero byte would pass as white space; the last test
        // rules that out.
        if (object.inlineData.empty() || !std::strchr(" \t\r\n\f", object.inlineData.back()) || object.inlineData.back() == 0)
            buffer += '\n';
        buffer += "EI\nQ\n";
        return;
    }
    if (object.isInline || !object.xobject) {
        if (!object.image)
            return;
        // The image exists only as decoded or loaded data, so it is added to the document as an
        // object first. Without even that, nothing is drawn.
        pdf_obj* volatile ref = nullptr;
        if (!guarded(m_ctx, [&] { ref = pdf_add_image(m_ctx, m_pDocument, object.image); })) {
            m_failed = true;
            return;
        }
        name = RealizeResource(ref, "XObject");
        // The object is an image XObject from now on, so a later run writes it by name.
        pdf_obj* entry = pdf_dict_gets(m_ctx, category("XObject"), name.c_str());
        pdf_drop_obj(m_ctx, ref);
        if (entry) {
            object.xobject = entry;
            object.isInline = false;
            object.name = name;
            object.resources = resources();
        }
    } else {
        name = RealizeResource(object.xobject, "XObject");
    }
    if (name.empty())
        return;
    buffer += "q\n";
    ProcessGraphics(buffer, object);
    vtq::appendMatrix(buffer, m);
    buffer += " cm\n";
    vtq::appendName(buffer, name);
    buffer += " Do\nQ\n";
}

void VTQPDFPageContentGenerator::ProcessShading(std::string& buffer, VTQShadingObject& object)
{
    fz_matrix m = localMatrix(object.matrix);
    if (degenerate(m) || !object.shading)
        return;
    std::string name = RealizeResource(object.shading, "Shading");
    if (name.empty())
        return;
    adopt(object.shading, "Shading", name);
    buffer += "q\n";
    // sh paints the whole current clip, so the clip written here is what bounds the shading.
    ProcessGraphics(buffer, object);
    vtq::appendMatrix(buffer, m);
    buffer += " cm\n";
    vtq::appendName(buffer, name);
    buffer += " sh\nQ\n";
}

void VTQPDFPageContentGenerator::ProcessForm(std::string& buffer, VTQFormObject& object)
{
    fz_matrix m = localMatrix(object.matrix);
    if (degenerate(m) || !object.xobject || !pdf_is_stream(m_ctx, object.xobject))
        return;
    if (m_depth < kMaxFormDepth) {
        bool inner = false;
        // Looks for changes inside the form apart from the form object itself: moving the form
        // changes only its placement, and its stream can stay.
        VTQForEachPageObject(object.objects, [&](const VTQPageObject& o, int) { inner = inner || o.dirty || o.changed; });
        int formNum = pdf_to_num(m_ctx, object.xobject);
        if (inner && m_regeneratedForms->count(formNum)) {
            // The same form drawn again: its stream is already written.
            VTQForEachPageObject(object.objects, [](const VTQPageObject& o, int) { const_cast<VTQPageObject&>(o).dirty = false; });
        } else if (inner) {
            m_regeneratedForms->insert(formNum);
            // A nested generator writes the form's stream. It shares the set of finished forms,
            // which must be handed over before generating, so that a form drawn in several places
            // or levels is written once in a run. Its failure becomes this generator's failure.
            FormGenerator form(m_pDocument, &object, m_depth + 1);
            form.m_regeneratedForms = m_regeneratedForms;
            form.SetCmykTransform(m_cmykTransform);
            form.GenerateStream(true);
            m_failed = m_failed || form.failed();
        }
    }
    std::string name = RealizeResource(object.xobject, "XObject");
    if (name.empty())
        return;
    buffer += "q\n";
    ProcessGraphics(buffer, object);
    vtq::appendMatrix(buffer, m);
    buffer += " cm\n";
    vtq::appendName(buffer, name);
    buffer += " Do\nQ\n";
}

void VTQPDFPageContentGenerator::ProcessGraphics(std::string& buffer, const VTQPageObject& object)
{
    const VTQGraphState& gs = object.graphState;
    // Comes first, because a graphics-state resource can also set line width, caps or dash, and
    // the operators written after it then have the last word.
    writeExtGStates(buffer, gs);
    ProcessColor(buffer, gs);
    // On a page, what differs from the initial state; in a form, what the form set itself (the
    // rest it inherits from where it is drawn, and must go on inheriting).
    auto wanted = [&](unsigned bit, bool differs) { return m_isPage ? differs : (gs.setInForm & bit) != 0; };
    if (wanted(VTQStateLineWidth, gs.lineWidth != 1)) {
        vtq::appendNumber(buffer, gs.lineWidth);
        buffer += " w\n";
    }
    if (wanted(VTQStateLineCap, gs.lineCap != 0))
        buffer += std::to_string(gs.lineCap) + " J\n";
    if (wanted(VTQStateLineJoin, gs.lineJoin != 0))
        buffer += std::to_string(gs.lineJoin) + " j\n";
    if (wanted(VTQStateMiterLimit, gs.miterLimit != 10)) {
        vtq::appendNumber(buffer, gs.miterLimit);
        buffer += " M\n";
    }
    if (wanted(VTQStateDash, !gs.dash.empty())) {
        // In a form that set an empty dash this gives `[] 0 d`, which switches an inherited dash
        // off.
        buffer += '[';
        for (size_t i = 0; i < gs.dash.size(); ++i) {
            if (i)
                buffer += ' ';
            vtq::appendNumber(buffer, gs.dash[i]);
        }
        buffer += "] ";
        vtq::appendNumber(buffer, gs.dashPhase);
        buffer += " d\n";
    }
    // The second test is for forms: the bit may be set while the name is empty, and an empty name
    // cannot be written.
    if (wanted(VTQStateIntent, !gs.renderingIntent.empty()) && !gs.renderingIntent.empty()) {
        vtq::appendName(buffer, gs.renderingIntent);
        buffer += " ri\n";
    }
    if (wanted(VTQStateFlatness, gs.flatness != 1)) {
        vtq::appendNumber(buffer, gs.flatness);
        buffer += " i\n";
    }
    // Last of the state and still before the caller's cm, since the clip coordinates belong to the
    // space outside the object.
    ProcessClipPath(buffer, object);
}

void VTQPDFPageContentGenerator::writeExtGStates(std::string& buffer, const VTQGraphState& gs)
{
    // The object's own graphics-state resources first: they carry what the model does not
    // (transfer functions, halftones, smoothness), then a state of our own for any value that an
    // edit changed since.
    TransparencyState reached = m_inherited ? TransparencyState::of(*m_inherited) : TransparencyState();
    // The names and the dictionaries are parallel lists; the shorter length keeps the index valid
    // for both. In a form the loop starts after the entries already in force where the form is
    // drawn.
    size_t n = std::min(gs.extGStates.size(), gs.extGStateObjs.size());
    for (size_t i = m_inheritedGStates; i < n; ++i) {
        pdf_obj* dict = gs.extGStateObjs[i];
        if (!dict || !pdf_is_dict(m_ctx, dict))
            continue;
        std::string name = RealizeResource(dict, "ExtGState");
        if (name.empty())
            continue;
        adopt(gs.extGStateObjs[i], "ExtGState", name);
        vtq::appendName(buffer, name);
        buffer += " gs\n";
        // Keeps track of what the operators written so far have set, so that only a remaining
        // difference costs another resource.
        reached.apply(m_ctx, dict);
    }
    TransparencyState wanted = TransparencyState::of(gs);
    if (wanted.sameAs(m_ctx, reached))
        return;

    // Spells out all the values, so objects with the same ones share one resource. The mask goes
    // in by number and by address, since direct objects all have number 0.
    std::string key;
    vtq::appendNumber(key, wanted.fillAlpha);
    key += ' ';
    vtq::appendNumber(key, wanted.strokeAlpha);
    key += ' ' + wanted.blendMode + ' ' + std::to_string(pdf_to_num(m_ctx, wanted.softMask)) + ' ' +
           std::to_string((intptr_t)wanted.softMask) + ' ' + std::to_string(wanted.overprintStroke) +
           std::to_string(wanted.overprintFill) + std::to_string(wanted.overprintMode) + ' ' +
           std::to_string(gs.softMaskLuminosity);
    std::string name;
    auto cached = m_gstateNames.find(key);
    if (cached != m_gstateNames.end()) {
        name = cached->second;
    } else {
        pdf_obj* volatile ref = nullptr;
        bool ok = guarded(m_ctx, [&] {
            pdf_obj* dict = pdf_new_dict(m_ctx, m_pDocument, 8);
            // pdf_add_object_drop takes over the dictionary; it is then filled through the
            // reference.
            ref = pdf_add_object_drop(m_ctx, m_pDocument, dict);
            dict = pdf_resolve_indirect(m_ctx, ref);
            pdf_dict_put(m_ctx, dict, PDF_NAME(Type), PDF_NAME(ExtGState));
            if (wanted.softMask) {
                pdf_obj* mask = pdf_dict_put_dict(m_ctx, dict, PDF_NAME(SMask), 3);
                pdf_dict_put(m_ctx, mask, PDF_NAME(Type), PDF_NAME(Mask));
                pdf_dict_put(m_ctx, mask, PDF_NAME(S), gs.softMaskLuminosity ? PDF_NAME(Luminosity) : PDF_NAME(Alpha));
                pdf_dict_put(m_ctx, mask, PDF_NAME(G), wanted.softMask);
            } else {
                // None is written out because an earlier gs may have set a mask. For the same
                // reason every tracked value is put in, defaults included.
                pdf_dict_put(m_ctx, dict, PDF_NAME(SMask), PDF_NAME(None));
            }
            pdf_dict_put_bool(m_ctx, dict, PDF_NAME(OP), wanted.overprintStroke);
            pdf_dict_put_bool(m_ctx, dict, PDF_NAME(op), wanted.overprintFill);
            pdf_dict_put_int(m_ctx, dict, PDF_NAME(OPM), wanted.overprintMode);
            pdf_dict_put_real(m_ctx, dict, PDF_NAME(ca), wanted.fillAlpha);
            pdf_dict_put_real(m_ctx, dict, PDF_NAME(CA), wanted.strokeAlpha);
            pdf_dict_put_name(m_ctx, dict, PDF_NAME(BM), wanted.blendMode.c_str());
        });
        if (ok)
            name = RealizeResource(ref, "ExtGState");
        else
            m_failed = true;
        pdf_drop_obj(m_ctx, ref);
        // Stored also when it is empty, so a state that failed is not built again for each object.
        m_gstateNames[key] = name;
    }
    if (name.empty())
        return;
    vtq::appendName(buffer, name);
    buffer += " gs\n";
}

// On a page each object starts from the initial colours, so writeColor may leave black out. In a
// form it is forced, because the inherited colour may be something else.
void VTQPDFPageContentGenerator::ProcessColor(std::string& buffer, const VTQGraphState& state)
{
    // In a form, a colour the form did not set is inherited and stays unwritten.
    if (m_isPage || (state.setInForm & VTQStateFillColor))
        writeColor(buffer, state.fill, true, !m_isPage);
    if (m_isPage || (state.setInForm & VTQStateStrokeColor))
        writeColor(buffer, state.stroke, false, !m_isPage);
}

void VTQPDFPageContentGenerator::writeColor(std::string& buffer, const VTQColor& c, bool fill, bool force)
{
    const std::string& cs = c.colorSpaceName;
    const bool pattern = !c.patternName.empty() || c.pattern;
    // Keeps the loops over `value` within the number of components MuPDF allows.
    const int n = std::clamp(c.n, 0, (int)FZ_MAX_COLORS);
    auto values = [&] {
        for (int i = 0; i < n; ++i) {
            vtq::appendNumber(buffer, c.value[i]);
            buffer += ' ';
        }
    };
    if (!force && !pattern && isName(cs, "DeviceGray", "G") && n == 1 && c.value[0] == 0)
        return;
    if (pattern) {
        // A pattern known only by name has no object to register, so no colour is written.
        if (!c.pattern)
            return;
        std::string patternName = RealizeResource(c.pattern, "Pattern");
        if (patternName.empty())
            return;
        adopt(c.pattern, "Pattern", patternName);
        // A pattern without colours of its own is painted through a Pattern space that has a base
        // space; its components then come before the pattern's name. Other patterns use the plain
        // Pattern space.
        std::string space = c.colorSpaceObj ? RealizeResource(c.colorSpaceObj, "ColorSpace") : std::string("Pattern");
        if (c.colorSpaceObj)
            adopt(c.colorSpaceObj, "ColorSpace", space);
        vtq::appendName(buffer, space);
        buffer += fill ? " cs\n" : " CS\n";
        if (c.colorSpaceObj)
            values();
        vtq::appendName(buffer, patternName);
        buffer += fill ? " scn\n" : " SCN\n";
        return;
    }
    bool gray = isName(cs, "DeviceGray", "G") && n == 1;
    bool rgb = isName(cs, "DeviceRGB", "RGB") && n == 3;
    bool cmyk = isName(cs, "DeviceCMYK", "CMYK") && n == 4;
    // Gray is handed over as three equal values: 0.5 becomes 0.5 0.5 0.5. If the transform returns
    // false, the colour is written in its own space below.
    if ((gray || rgb) && m_cmykTransform) {
        float in[3] = {c.value[0], gray ? c.value[0] : c.value[1], gray ? c.value[0] : c.value[2]};
        float out[4] = {0, 0, 0, 0};
        if (m_cmykTransform(in, out)) {
            for (float v : out) {
                vtq::appendNumber(buffer, v);
                buffer += ' ';
            }
            buffer += fill ? "k\n" : "K\n";
            return;
        }
    }
    if (gray || rgb || cmyk) {
        values();
        buffer += gray ? (fill ? "g\n" : "G\n") : rgb ? (fill ? "rg\n" : "RG\n") : (fill ? "k\n" : "K\n");
        return;
    }
    if (c.colorSpaceObj) {
        std::string space = RealizeResource(c.colorSpaceObj, "ColorSpace");
        if (!space.empty()) {
            adopt(c.colorSpaceObj, "ColorSpace", space);
            vtq::appendName(buffer, space);
            buffer += fill ? " cs\n" : " CS\n";
            // cs resets the colour to the space's initial value, so the components have to follow
            // it.
            values();
            buffer += fill ? "scn\n" : "SCN\n";
            return;
        }
    }
    // A colour space the resources do not name (an inline or default one): its RGB value.
    if (c.colorSpace && n > 0) {
        // If the conversion fails, no colour operator is written and m_failed stays as it was.
        float out[3] = {0, 0, 0};
        if (guarded(m_ctx, [&] {
                fz_convert_color(m_ctx, c.colorSpace, c.value, fz_device_rgb(m_ctx), out, nullptr,
                                 fz_default_color_params);
            })) {
            for (float v : out) {
                vtq::appendNumber(buffer, v);
                buffer += ' ';
            }
            buffer += fill ? "rg\n" : "RG\n";
        }
    }
}

void VTQPDFPageContentGenerator::ProcessClipPath(std::string& buffer, const VTQPageObject& object)
{
    std::vector<const VTQClipNode*> chain;
    // Walks from the innermost clip outward; the limit of 4096 bounds the chain written for one
    // object.
    for (const VTQClipNode* node = object.clip.get(); node && chain.size() < 4096; node = node->parent.get()) {
        // A box placed straight on the outer clip ends the walk. It is not written and neither is
        // anything above it, as those clips already hold where the content is drawn.
        if (node->kind == VTQClipNode::BoxClip && node->parent == m_outerClip)
            break;
        chain.push_back(node);
    }
    // Turned round, so the clips are written from the outermost in, as they were set.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const VTQClipNode& node = **it;
        if (node.kind == VTQClipNode::PathClip) {
            fz_matrix t = localMatrix(node.ctm);
            ProcessPathPoints(buffer, node.path, &t);
            // W takes effect with the next painting operator; n is one that paints nothing.
            buffer += node.evenOdd ? "W* n\n" : "W n\n";
        } else if (node.kind == VTQClipNode::TextClip) {
            writeTextClip(buffer, node);
        } else if (!fz_is_infinite_rect(node.box)) {
            // fz_transform_rect gives the upright bounding box. `re` wants a size, so x0 = 10 and
            // x1 = 110 give a width of 100. An infinite box clips nothing and is left out.
            fz_rect box = fz_transform_rect(node.box, m_baseInverse);
            vtq::appendPoint(buffer, {box.x0, box.y0});
            buffer += ' ';
            vtq::appendPoint(buffer, {box.x1 - box.x0, box.y1 - box.y0});
            buffer += " re W n\n";
        }
    }
}

void VTQPDFPageContentGenerator::writeTextClip(std::string& buffer, const VTQClipNode& node)
{
    if (node.texts.empty())
        return;
    buffer += "BT\n";
    // All texts go into one BT ... ET, because glyphs shown in mode 7 are united and become the
    // clip at ET. In separate text objects each clip would cut the one before.
    for (const auto& text : node.texts)
        if (text)
            ProcessClipText(buffer, *text, fz_concat(text->textMatrix, localMatrix(text->matrix)), 7);
    buffer += "ET\n";
}

// Returns a dictionary that belongs to this holder alone and may be written to, or null on
// failure. The pointer is borrowed, and a pointer to the resources fetched before the first call
// may then refer to the shared ones.
pdf_obj* VTQPDFPageContentGenerator::resources()
{
    if (!m_ctx || !m_pHolder)
        return nullptr;
    pdf_obj* own = pdf_dict_get(m_ctx, m_pHolder, PDF_NAME(Resources));
    if (pdf_is_dict(m_ctx, own) && !pdf_is_indirect(m_ctx, own))
        return own;
    // Resources shared with other pages or forms (inherited or indirect) are not changed: the
    // holder gets a copy of its own, whose entries refer to the same objects.
    pdf_obj* source = own;
    if (!source && m_isPage)
        source = pdf_dict_get_inheritable(m_ctx, m_pHolder, PDF_NAME(Resources));
    pdf_obj* volatile copy = nullptr;
    if (!guarded(m_ctx, [&] {
            pdf_obj* resolved = pdf_resolve_indirect(m_ctx, source);
            copy = pdf_is_dict(m_ctx, resolved) ? pdf_deep_copy_obj(m_ctx, resolved) : pdf_new_dict(m_ctx, m_pDocument, 4);
            // The page or form takes its own reference here, so the one from the copy is dropped
            // in both outcomes.
            pdf_dict_put(m_ctx, m_pHolder, PDF_NAME(Resources), copy);
        })) {
        pdf_drop_obj(m_ctx, copy);
        m_failed = true;
        return nullptr;
    }
    pdf_drop_obj(m_ctx, copy);
    return pdf_dict_get(m_ctx, m_pHolder, PDF_NAME(Resources));
}

// Does for one category, such as Font, what resources() does for the whole dictionary. A missing
// category is created empty, so even a lookup through here can add it.
pdf_obj* VTQPDFPageContentGenerator::category(const char* name)
{
    pdf_obj* res = resources();
    if (!res)
        return nullptr;
    pdf_obj* current = pdf_dict_gets(m_ctx, res, name);
    if (pdf_is_dict(m_ctx, current) && !pdf_is_indirect(m_ctx, current))
        return current;
    pdf_obj* volatile copy = nullptr;
    if (!guarded(m_ctx, [&] {
            pdf_obj* resolved = pdf_resolve_indirect(m_ctx, current);
            copy = pdf_is_dict(m_ctx, resolved) ? pdf_deep_copy_obj(m_ctx, resolved) : pdf_new_dict(m_ctx, m_pDocument, 4);
            pdf_dict_puts(m_ctx, res, name, copy);
        })) {
        pdf_drop_obj(m_ctx, copy);
        m_failed = true;
        return nullptr;
    }
    pdf_drop_obj(m_ctx, copy);
    return pdf_dict_gets(m_ctx, res, name);
}

// Gives the object to use in this document for one that may belong to another. The result is
// borrowed: either the argument or a copy that m_foreign owns.
pdf_obj* VTQPDFPageContentGenerator::importForeign(pdf_obj* object)
{
    pdf_document* owner = pdf_get_bound_document(m_ctx, object);
    // Objects bound to no document, such as plain names, need no copy.
    if (!owner || owner == m_pDocument)
        return object;
    auto cached = m_foreign.find(object);
    if (cached != m_foreign.end())
        return cached->second;
    // One organizer is kept for each source document, for as long as the generator lives.
    auto& organizer = m_organizers[owner];
    if (!organizer)
        organizer = std::make_unique<VTQPDFCopyDictOrganizer>(m_pDocument, owner);
    pdf_obj* copy = nullptr;
    if (pdf_is_indirect(m_ctx, object)) {
        int num = organizer->GetNewObjId(object);
        if (num > 0)
            guarded(m_ctx, [&] { copy = pdf_new_indirect(m_ctx, m_pDocument, num, 0); });
    } else {
        copy = organizer->CopyObject(object);
    }
    // A failure is not remembered in m_foreign, but it marks the whole run as failed.
    if (!copy) {
        m_failed = true;
        return nullptr;
    }
    m_foreign[object] = copy;
    return copy;
}

// Returns the name that stands for the object in the given resource category, registering it if
// needed. An empty name means it cannot be used, and callers then leave out what depends on it.
// The holder may get its own resource dictionaries on the way.
std::string VTQPDFPageContentGenerator::RealizeResource(pdf_obj* object, const char* categoryName)
{
    if (!m_ctx || !object || !categoryName || !*categoryName)
        return {};
    object = importForeign(object);
    if (!object)
        return {};
    // Keyed by the resolved object, so different references to one object share a name. The
    // category is part of the key because each one has its own names.
    pdf_obj* resolved = pdf_resolve_indirect(m_ctx, object);
    auto key = std::make_pair(std::string(categoryName), resolved);
    auto cached = m_names.find(key);
    if (cached != m_names.end())
        return cached->second;
    pdf_obj* dict = category(categoryName);
    if (!dict)
        return {};
    AddProcSetToResource(resources(), categoryName);

    std::string name;
    const bool indirect = pdf_is_indirect(m_ctx, object);
    {
        // A name that already stands for the object is kept, so that rewriting a page again
        // gives the same text.
        int n = pdf_dict_len(m_ctx, dict);
        for (int i = 0; i < n && name.empty(); ++i) {
            pdf_obj* value = pdf_dict_get_val(m_ctx, dict, i);
            // References match by object number. A direct object matches by identity, and an array
            // also by content: registering stores a copy of it, which a later run could not
            // recognise by its address.
            bool same = indirect ? pdf_is_indirect(m_ctx, value) && pdf_to_num(m_ctx, value) == pdf_to_num(m_ctx, object)
                                 : value == object || (pdf_is_array(m_ctx, object) && !pdf_is_indirect(m_ctx, value) &&
                                                       pdf_objcmp(m_ctx, value, object) == 0);
            if (same)
                name = pdf_to_name(m_ctx, pdf_dict_get_key(m_ctx, dict, i));
        }
    }
    if (name.empty()) {
        for (int n = 1; n < 1000000; ++n) {
            // The first font gets FXF1. Pattern and Properties both begin with P, but they are
            // kept in different dictionaries, so FXP1 can exist in each.
            std::string candidate = std::string("FX") + categoryName[0] + std::to_string(n);
            if (!pdf_dict_gets(m_ctx, dict, candidate.c_str())) {
                name = candidate;
                break;
            }
        }
        bool ok = guarded(m_ctx, [&] {
            if (indirect) {
                pdf_dict_puts(m_ctx, dict, name.c_str(), object);
            } else if (pdf_is_dict(m_ctx, object)) {
                // A direct dictionary (a font, a colour space's dictionary) becomes an object of
                // its own, with every entry kept.
                pdf_obj* ref = pdf_add_object_drop(m_ctx, m_pDocument, pdf_deep_copy_obj(m_ctx, object));
                // Hands over the new reference, so there is nothing to drop afterwards.
                pdf_dict_puts_drop(m_ctx, dict, name.c_str(), ref);
            } else if (pdf_is_array(m_ctx, object)) {
                pdf_dict_puts_drop(m_ctx, dict, name.c_str(), pdf_deep_copy_obj(m_ctx, object));
            } else if (pdf_is_name(m_ctx, object)) {
                pdf_dict_puts(m_ctx, dict, name.c_str(), object);
            }
        });
        if (!ok) {
            m_failed = true;
            return {};
        }
    }
    m_names[key] = name;
    return name;
}

// Lists the procedure set that goes with a category: Font adds Text, XObject adds ImageC and the
// others add PDF. It is added once, and a ProcSet that is not an array is replaced by one. The
// outcome is ignored, so a failure here does not fail the run.
void AddProcSetToResource(pdf_obj* resources, const char* categoryName)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !pdf_is_dict(ctx, resources) || !categoryName)
        return;
    const char* set = !std::strcmp(categoryName, "Font") ? "Text" : !std::strcmp(categoryName, "XObject") ? "ImageC" : "PDF";
    guarded(ctx, [&] {
        pdf_obj* procSet = pdf_dict_get(ctx, resources, PDF_NAME(ProcSet));
        if (!pdf_is_array(ctx, procSet))
            procSet = pdf_dict_put_array(ctx, resources, PDF_NAME(ProcSet), 2);
        for (int i = 0; i < pdf_array_len(ctx, procSet); ++i)
            if (!std::strcmp(pdf_to_name(ctx, pdf_array_get(ctx, procSet, i)), set))
                return;
        pdf_array_push_name(ctx, procSet, set);
    });
}

// Puts generated texts in the document by stream index. For a page it builds a new Contents, then
// renumbers the objects to match it, so a later run finds each object in its new stream.
bool VTQPDFPageContentGenerator::UpdateContentStreams(const std::map<int, std::string>& streams)
{
    if (streams.empty() || !m_ctx || !m_pHolder)
        return !m_failed;
    if (!m_isPage) {
        auto it = streams.find(0);
        if (it == streams.end())
            return !m_failed;
        const std::string& text = it->second;
        fz_buffer* volatile buffer = nullptr;
        bool ok = guarded(m_ctx, [&] {
            buffer = fz_new_buffer_from_copied_data(m_ctx, (const unsigned char*)text.data(), text.size());
            // The new data is plain text; with the old filter entries left in place a reader would
            // try to decode it.
            pdf_dict_del(m_ctx, m_pHolder, PDF_NAME(Filter));
            pdf_dict_del(m_ctx, m_pHolder, PDF_NAME(DecodeParms));
            pdf_update_stream(m_ctx, m_pDocument, m_pHolder, buffer, 0);
        });
        fz_drop_buffer(m_ctx, buffer);
        m_failed = m_failed || !ok;
        // Must follow the update, because the names in use are read from the streams as they now
        // stand.
        if (ok)
            removeUnusedResources();
        return ok && !m_failed;
    }

    std::vector<pdf_obj*> old = contentStreams();
    // Content read as one is kept whole or replaced by one stream.
    const bool asOne = old.size() > 1 && readAsOne();
    const int count = asOne ? 1 : (int)old.size();
    m_readAsOne = -1;
    // The new Contents, built aside and put in place in one step: a failure leaves the page as it was.
    pdf_obj* volatile array = nullptr;
    // Old position to new, with -1 for a stream that is left out. If stream 0 is kept, 1 is empty
    // and 2 is rewritten, this becomes 0, -1, 1.
    std::vector<int> newIndex(count, -1);
    volatile int appendedIndex = -1;
    bool ok = guarded(m_ctx, [&] {
        array = pdf_new_array(m_ctx, m_pDocument, count + 1);
    });
    for (int i = 0; ok && i < count; ++i) {
        auto it = streams.find(i);
        if (it == streams.end()) {
            ok = guarded(m_ctx, [&] {
                // A kept stream goes in as it is. Content read as one keeps all its parts, and its
                // objects stay at index 0.
                for (size_t k = asOne ? 0 : i; k < (asOne ? old.size() : size_t(i) + 1); ++k)
                    pdf_array_push(m_ctx, array, old[k]);
            });
            newIndex[i] = asOne ? 0 : pdf_array_len(m_ctx, array) - 1;
            continue;
        }
        if (it->second.empty())
            continue;
        const std::string& text = it->second;
        fz_buffer* volatile buffer = nullptr;
        ok = guarded(m_ctx, [&] {
            buffer = fz_new_buffer_from_copied_data(m_ctx, (const unsigned char*)text.data(), text.size());
            // An existing stream is reused, keeping its object number, unless another page draws
            // it too; then this page gets a new stream and the old one keeps its data.
            if (pdf_is_stream(m_ctx, old[i]) && !sharedStream(old[i])) {
                pdf_obj* stream = old[i];
                pdf_dict_del(m_ctx, stream, PDF_NAME(Filter));
                pdf_dict_del(m_ctx, stream, PDF_NAME(DecodeParms));
                pdf_update_stream(m_ctx, m_pDocument, stream, buffer, 0);
                pdf_array_push(m_ctx, array, stream);
            } else {
                pdf_obj* stream = pdf_add_stream(m_ctx, m_pDocument, buffer, nullptr, 0);
                pdf_array_push_drop(m_ctx, array, stream);
            }
        });
        fz_drop_buffer(m_ctx, buffer);
        newIndex[i] = pdf_array_len(m_ctx, array) - 1;
    }
    // New objects come last, so they are painted over the existing content.
    auto added = streams.find(-1);
    if (ok && added != streams.end() && !added->second.empty()) {
        const std::string& text = added->second;
        fz_buffer* volatile buffer = nullptr;
        ok = guarded(m_ctx, [&] {
            buffer = fz_new_buffer_from_copied_data(m_ctx, (const unsigned char*)text.data(), text.size());
            pdf_obj* stream = pdf_add_stream(m_ctx, m_pDocument, buffer, nullptr, 0);
            pdf_array_push_drop(m_ctx, array, stream);
            appendedIndex = pdf_array_len(m_ctx, array) - 1;
        });
        fz_drop_buffer(m_ctx, buffer);
    }
    if (ok) {
        pdf_obj* contents = pdf_dict_get(m_ctx, m_pHolder, PDF_NAME(Contents));
        bool wasArray = pdf_is_array(m_ctx, contents);
        ok = guarded(m_ctx, [&] {
            // An empty page loses its Contents entry. A single stream is entered directly unless
            // Contents was an array before, in which case it stays one.
            int n = pdf_array_len(m_ctx, array);
            if (n == 0)
                pdf_dict_del(m_ctx, m_pHolder, PDF_NAME(Contents));
            else if (n == 1 && !wasArray)
                pdf_dict_put(m_ctx, m_pHolder, PDF_NAME(Contents), pdf_array_get(m_ctx, array, 0));
            else
                pdf_dict_put(m_ctx, m_pHolder, PDF_NAME(Contents), array);
        });
    }
    pdf_drop_obj(m_ctx, array);
    if (!ok) {
        m_failed = true;
        return false;
    }
    // Objects that were new move from -1 to the stream just appended.
    for (auto& object : *m_pObjects) {
        int index = object->contentStream;
        if (index == -1)
            object->contentStream = appendedIndex;
        else if (index >= 0 && index < count && newIndex[index] >= 0)
            object->contentStream = newIndex[index];
    }
    m_lostStreams.clear();
    removeUnusedResources();
    return !m_failed;
}

bool VTQPDFPageContentGenerator::sharedStream(pdf_obj* stream)
{
    // A content stream that another page draws too is not changed in place: that page would
    // change with this one.
    const int num = pdf_to_num(m_ctx, stream);
    // A stream without an object number cannot be referred to from elsewhere.
    if (num <= 0)
        return false;
    const int self = VTQPDFCopyDictOrganizer::ObjectNumber(m_ctx, m_pHolder);
    volatile bool shared = false;
    guarded(m_ctx, [&] {
        // One walk of the page tree: looking every page up by its number walks the tree again
        // for each, which a save that regenerates every page of a long document pays squared.
        std::vector<std::pair<pdf_obj*, int>> nodes{
            {pdf_dict_getp(m_ctx, pdf_trailer(m_ctx, m_pDocument), "Root/Pages"), 0}};
        std::set<pdf_obj*> visited;
        while (!nodes.empty() && !shared) {
            const auto [ref, depth] = nodes.back();
            nodes.pop_back();
            pdf_obj* page = pdf_resolve_indirect(m_ctx, ref);
            // The visited set stops a tree that refers back to itself, and the depth limit bounds
            // very deep ones.
            if (!pdf_is_dict(m_ctx, page) || depth > 64 || !visited.insert(page).second)
                continue;
            pdf_obj* kids = pdf_dict_get(m_ctx, page, PDF_NAME(Kids));
            if (pdf_is_array(m_ctx, kids)) {
                // Pushed from last to first, so the stack hands the pages out in document order.
                for (int k = pdf_array_len(m_ctx, kids) - 1; k >= 0; --k)
                    nodes.emplace_back(pdf_array_get(m_ctx, kids, k), depth + 1);
                continue;
            }
            // This page's own use of the stream does not make it shared.
            if (VTQPDFCopyDictOrganizer::ObjectNumber(m_ctx, page) == self)
                continue;
            pdf_obj* contents = pdf_dict_get(m_ctx, page, PDF_NAME(Contents));
            int n = pdf_is_array(m_ctx, contents) ? pdf_array_len(m_ctx, contents) : 1;
            for (int i = 0; i < n && !shared; ++i) {
                // Contents may be an array or one reference; both are compared by object number.
                pdf_obj* item = pdf_is_array(m_ctx, contents) ? pdf_array_get(m_ctx, contents, i) : contents;
                shared = pdf_to_num(m_ctx, item) == num;
            }
        }
    });
    return shared;
}

// Compares the resource names with those the streams mention and removes the rest. It reads the
// stored streams, so it may run only after they were updated.
void VTQPDFPageContentGenerator::removeUnusedResources()
{
    // The resources the content runs with, also when they are inherited or an indirect object
    // that nothing was written to: a name that only a removed object used goes from them too.
    pdf_obj* res = pdf_dict_get(m_ctx, m_pHolder, PDF_NAME(Resources));
    if (!res && m_isPage)
        res = pdf_dict_get_inheritable(m_ctx, m_pHolder, PDF_NAME(Resources));
    if (!pdf_is_dict(m_ctx, res))
        return;
    std::vector<std::string> names;
    const int count = streamCount();
    for (int i = 0; i < count; ++i)
        VTQContentTokenizer::collectNames(streamText(i), names);
    // One set serves all categories: a name used for a font also keeps an image of the same name,
    // which errs toward keeping.
    std::set<std::string> used(names.begin(), names.end());

    // Content that runs with these resources without naming them itself (forms, patterns and
    // Type 3 glyphs without resources of their own) may use any name: then nothing is removed.
    static const char* const kWithContent[] = {"XObject", "Pattern", "Font"};
    for (const char* kind : kWithContent) {
        pdf_obj* dict = pdf_dict_gets(m_ctx, res, kind);
        int n = pdf_dict_len(m_ctx, dict);
        for (int i = 0; i < n; ++i) {
            if (!used.count(pdf_to_name(m_ctx, pdf_dict_get_key(m_ctx, dict, i))))
                continue;
            pdf_obj* value = pdf_dict_get_val(m_ctx, dict, i);
            // Finds the three kinds that run content: form XObjects, Type 3 fonts and tiling
            // patterns, whose PatternType is 1.
            bool runsContent = pdf_name_eq(m_ctx, pdf_dict_get(m_ctx, value, PDF_NAME(Subtype)), PDF_NAME(Form)) ||
                               pdf_name_eq(m_ctx, pdf_dict_get(m_ctx, value, PDF_NAME(Subtype)), PDF_NAME(Type3)) ||
                               pdf_to_int(m_ctx, pdf_dict_get(m_ctx, value, PDF_NAME(PatternType))) == 1;
            if (runsContent && !pdf_dict_get(m_ctx, value, PDF_NAME(Resources)))
                return;
        }
    }
    static const char* const kCategories[] = {"ExtGState", "ColorSpace", "Pattern", "Shading", "XObject", "Font", "Properties"};
    for (const char* kind : kCategories) {
        pdf_obj* shown = pdf_dict_gets(m_ctx, res, kind);
        std::vector<std::string> unused;
        int n = pdf_dict_len(m_ctx, shown);
        for (int i = 0; i < n; ++i) {
            const char* key = pdf_to_name(m_ctx, pdf_dict_get_key(m_ctx, shown, i));
            if (!used.count(key))
                unused.emplace_back(key);
        }
        // Leaves before category() is called, so shared resources are not copied when there is
        // nothing to remove.
        if (unused.empty())
            continue;
        // Shared dictionaries (inherited, indirect) stay as they are for the others that use
        // them: the holder takes a copy of its own and drops the names from that.
        pdf_obj* dict = category(kind);
        if (!dict)
            return;
        // category() may have replaced the resources with a copy, and the old pointer would then
        // lead to the shared dictionary.
        res = pdf_dict_get(m_ctx, m_pHolder, PDF_NAME(Resources));
        for (const std::string& key : unused) {
            guarded(m_ctx, [&] { pdf_dict_dels(m_ctx, dict, key.c_str()); });
            // The remembered name has to go too; otherwise RealizeResource would hand out a name
            // that no longer exists in the dictionary.
            for (auto it = m_names.begin(); it != m_names.end();)
                it = (it->first.first == kind && it->second == key) ? m_names.erase(it) : std::next(it);
        }
        if (pdf_dict_len(m_ctx, dict) == 0)
            guarded(m_ctx, [&] { pdf_dict_dels(m_ctx, res, kind); });
    }
}

// True also when nothing had to be written. The first step already clears dirty flags and may add
// resources, while the page's Contents is touched only by the second, which is not reached after a
// failure.
bool VTQPDFPageContentGenerator::GenerateContent()
{
    if (!m_ctx || !m_pDocument || !m_pHolder || !m_pObjects)
        return false;
    std::map<int, std::string> streams = GenerateModifiedStreams();
    if (streams.empty())
        return !m_failed;
    if (m_failed)
        return false;
    return UpdateContentStreams(streams);
}
