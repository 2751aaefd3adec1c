#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <memory>
#include <string>
#include <vector>

// The engine's model of a page's content: one object per painting operator, each with the
// complete state it was painted with, so that the page can be measured, read, edited and written
// back without loss. Built by VTQPageObjectBuilder; every caller sees the same numbering.
//
// MuPDF values (fonts, images, shadings, colour spaces) are kept with a reference; PDF objects
// (resources, marked-content properties, soft masks) are kept with a reference too (VTQObjRef), so
// that an edit that takes one out of the document's dictionaries leaves the model valid.

enum VTQPageObjectType : int {
    VTQPageObjectUnknown = 0,
    VTQPageObjectText = 1,
    VTQPageObjectPath = 2,
    VTQPageObjectImage = 3,
    VTQPageObjectShading = 4,
    VTQPageObjectForm = 5,
};

// A reference the model keeps on a PDF object, so that the object stays valid when an edit takes
// it out of the document's dictionaries while the model still describes it.
class VTQObjRef {
public:
    VTQObjRef() = default;
    VTQObjRef(pdf_obj* object);
    VTQObjRef(const VTQObjRef& other) : VTQObjRef(other.m_obj) {}
    VTQObjRef& operator=(const VTQObjRef& other);
    VTQObjRef& operator=(pdf_obj* object) { return *this = VTQObjRef(object); }
    ~VTQObjRef();
    operator pdf_obj*() const { return m_obj; }
    pdf_obj* get() const { return m_obj; }

private:
    pdf_obj* m_obj = nullptr;
};

struct VTQColor {
    fz_colorspace* colorSpace = nullptr;  // kept; null for a pattern without base space
    std::string colorSpaceName;           // resource name or device name as written
    int n = 0;
    float value[FZ_MAX_COLORS] = {};
    std::string patternName;              // set for a pattern colour
    VTQObjRef pattern;
    VTQObjRef colorSpaceObj;              // the resource a named colour space came from

    VTQColor() = default;
    VTQColor(const VTQColor& other);
    VTQColor& operator=(const VTQColor& other);
    ~VTQColor();
    // 0xRRGGBB in the device RGB space; 0 when there is no colour space.
    unsigned int rgb() const;
};

// Parts of the graphics state, for telling what a form set itself from what it inherited.
enum VTQStateBits : unsigned {
    VTQStateFillColor = 1u << 0,
    VTQStateStrokeColor = 1u << 1,
    VTQStateLineWidth = 1u << 2,
    VTQStateLineCap = 1u << 3,
    VTQStateLineJoin = 1u << 4,
    VTQStateMiterLimit = 1u << 5,
    VTQStateDash = 1u << 6,
    VTQStateIntent = 1u << 7,
    VTQStateFlatness = 1u << 8,
    VTQStateText = 1u << 9,  // character and word spacing, scaling, rise, render mode
};

struct VTQGraphState {
    VTQColor fill;
    VTQColor stroke;
    float lineWidth = 1;
    int lineCap = 0;
    int lineJoin = 0;
    float miterLimit = 10;
    std::vector<float> dash;
    float dashPhase = 0;
    std::string renderingIntent;
    float flatness = 1;
    std::string blendMode = "Normal";
    float fillAlpha = 1;
    float strokeAlpha = 1;
    VTQObjRef softMask;  // null for none
    int softMaskLuminosity = 0;
    std::vector<float> softMaskBackdrop;
    int overprintStroke = 0;
    int overprintFill = 0;
    int overprintMode = 0;
    std::vector<std::string> extGStates;  // names of the ExtGState resources applied, in order
    std::vector<VTQObjRef> extGStateObjs;  // the dictionaries behind those names
    // Inside a form: the VTQStateBits of the state the form's own content set (what is not set
    // was inherited from where the form is drawn). 0 outside forms.
    unsigned setInForm = 0;
};

enum VTQPathOp : unsigned char { VTQPathMoveTo, VTQPathLineTo, VTQPathCurveTo, VTQPathClose, VTQPathRect };

struct VTQPathSegment {
    VTQPathOp op;
    // MoveTo/LineTo: p[0]; CurveTo: p[0..2]; Rect: p[0] origin, p[1] = (w, h).
    fz_point p[3];
};

struct VTQPath {
    std::vector<VTQPathSegment> segments;
    // Every coordinate in segment order (curve control points included, a rectangle as its four
    // corners and the return to the first), in the path's own space.
    std::vector<fz_point> points() const;
    fz_rect bounds(fz_matrix ctm) const;
};

class VTQTextObject;

// One clipping step; the clip of an object is the chain from its node to the root.
struct VTQClipNode {
    enum Kind { PathClip, TextClip, BoxClip } kind = PathClip;
    VTQPath path;
    bool evenOdd = false;
    fz_matrix ctm = fz_identity;
    fz_rect box = fz_infinite_rect;  // page space: the area this step leaves visible
    // Mutable so that a long chain can be released without recursion.
    mutable std::shared_ptr<const VTQClipNode> parent;
    // TextClip: the clipping texts of the text object that made this step, so it can be written again.
    std::vector<std::shared_ptr<const VTQTextObject>> texts;

    VTQClipNode() = default;
    VTQClipNode(const VTQClipNode&) = default;
    VTQClipNode& operator=(const VTQClipNode&) = default;
    ~VTQClipNode();
};

struct VTQContentMark {
    std::string tag;
    std::string propertyName;     // resource name when the properties were given by name
    VTQObjRef properties;  // the resolved dictionary, may be null
    bool isOptionalContent() const { return tag == "OC"; }
};

// A marked-content point (MP, or DP with its property list) and the marked content it stands in;
// kept beside the object it was read before (or, at the end of a content, after) so that it is
// written back in its place.
struct VTQMarkPoint {
    VTQContentMark mark;
    bool withProperties = false;  // DP
    std::vector<VTQContentMark> enclosing;
};

// The Unicode of one character code: usually one code point, a few for a ligature. Kept inline
// because a page holds thousands of characters.
class VTQUnicode {
public:
    static constexpr int kMax = 8;
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    int operator[](size_t i) const { return m_cp[i]; }
    const int* begin() const { return m_cp; }
    const int* end() const { return m_cp + m_size; }
    void assign(const int* first, const int* last)
    {
        m_size = 0;
        for (; first != last && m_size < kMax; ++first)
            m_cp[m_size++] = *first;
    }

private:
    int m_cp[kMax] = {};
    unsigned char m_size = 0;
};

// One glyph of a text object, as its shown string gives it.
struct VTQTextGlyph {
    unsigned int code = 0;         // the code as read from the string
    int cid = 0;
    int gid = 0;
    VTQUnicode unicode;            // may be empty
    int codeBytes = 1;
    float kerningBefore = 0;       // a TJ adjustment written before this character, thousandths
    fz_point origin = {0, 0};      // page space
    fz_matrix trm = fz_identity;   // full text rendering matrix, page space
    float width = 0;               // advance in text space, font size applied, before scaling
    fz_rect box = fz_empty_rect;   // page space
};

struct VTQTextState {
    float charSpace = 0;
    float wordSpace = 0;
    float scale = 1;  // Tz / 100
    float leading = 0;
    pdf_font_desc* font = nullptr;  // borrowed from the graphics state; the object keeps its own
    std::string fontName;
    VTQObjRef fontObj;  // the font dictionary behind fontName
    float size = 0;
    int render = 0;
    float rise = 0;
};

class VTQPageObject {
public:
    virtual ~VTQPageObject();
    VTQPageObjectType type() const { return m_type; }

    fz_matrix matrix = fz_identity;  // the CTM the object was painted with
    VTQGraphState graphState;
    std::shared_ptr<const VTQClipNode> clip;
    std::vector<VTQContentMark> marks;
    // Marked-content points read between the previous object and this one, and, for the last
    // object of a content, those read after it.
    std::vector<VTQMarkPoint> pointsBefore;
    std::vector<VTQMarkPoint> pointsAfter;
    int contentStream = 0;  // index in the page's (or form's) content array; -1 for a new object
    VTQObjRef resources;  // the resources the object's names were read against
    // Set by edits: a dirty object is written again (the writer clears the mark); a changed one
    // stays marked after writing.
    bool dirty = false;
    bool changed = false;
    fz_rect bounds = fz_empty_rect;  // page space, clip not applied

    bool hasBounds() const { return !fz_is_empty_rect(bounds); }
    // The optional-content group the object belongs to, from its innermost /OC mark; borrowed.
    pdf_obj* optionalContent() const;

protected:
    explicit VTQPageObject(VTQPageObjectType type) : m_type(type) {}

private:
    VTQPageObjectType m_type;
};

class VTQPathObject : public VTQPageObject {
public:
    VTQPathObject() : VTQPageObject(VTQPageObjectPath) {}
    VTQPath path;
    int fillMode = 0;  // 0 none, 1 non-zero winding, 2 even-odd
    bool stroke = false;
};

class VTQTextObject : public VTQPageObject {
public:
    VTQTextObject() : VTQPageObject(VTQPageObjectText) {}
    ~VTQTextObject() override;
    pdf_font_desc* font = nullptr;  // kept
    VTQTextState textState;
    fz_matrix textMatrix = fz_identity;      // Tm when the object starts
    fz_matrix textLineMatrix = fz_identity;  // Tlm when the object starts
    std::vector<VTQTextGlyph> chars;
    // The ordinal of the BT ... ET the object was shown in, in the page content stream it was
    // read from; -1 for text made by edits and text inside forms.
    int textBlock = -1;
    bool vertical() const { return font && font->wmode == 1; }
    // A copy that keeps its own reference to the font.
    std::shared_ptr<VTQTextObject> clone() const;
    // The position of the object in page space: the origin of its first character.
    fz_point position() const;
};

class VTQImageObject : public VTQPageObject {
public:
    VTQImageObject() : VTQPageObject(VTQPageObjectImage) {}
    ~VTQImageObject() override;
    fz_image* image = nullptr;  // kept
    std::string name;           // resource name; empty for an inline image
    VTQObjRef xobject;  // null for an inline image
    bool isInline = false;
    // An inline image as written: the parameters between BI and ID and the encoded data
    // between ID and EI, so that it is written back unchanged. Empty when they could not be
    // read; an edit that replaces `image` clears them.
    std::string inlineParameters;
    std::string inlineData;
    bool hasInlineSource() const { return isInline && !inlineParameters.empty(); }
};

class VTQShadingObject : public VTQPageObject {
public:
    VTQShadingObject() : VTQPageObject(VTQPageObjectShading) {}
    ~VTQShadingObject() override;
    fz_shade* shade = nullptr;  // kept
    std::string name;
    VTQObjRef shading;  // the shading dictionary or stream
};

class VTQFormObject : public VTQPageObject {
public:
    VTQFormObject() : VTQPageObject(VTQPageObjectForm) {}
    std::string name;
    VTQObjRef xobject;
    fz_matrix formMatrix = fz_identity;  // the form's /Matrix; children carry it in their CTM
    std::vector<std::unique_ptr<VTQPageObject>> objects;
};

// A page's or a form's objects in paint order.
using VTQPageObjectList = std::vector<std::unique_ptr<VTQPageObject>>;

// What a build keeps. Reading a page's text needs the text objects' characters with their codes,
// Unicode and places only: no glyph boxes (empty), object bounds, paths, images or shadings.
enum class VTQBuildScope { Everything, TextOnly };

// Interprets the content of a page dictionary into `out`. Returns false (out holds what was read
// up to the failure) when MuPDF reports an error it cannot recover from.
bool VTQBuildPageObjects(fz_context* ctx, pdf_document* doc, pdf_obj* page, VTQPageObjectList& out,
                         VTQBuildScope scope = VTQBuildScope::Everything);

// The decoded texts of a page's content streams, in order; a damaged stream reads as empty, as a
// viewer shows it. MuPDF's errors are caught inside: callable outside a guard.
std::vector<std::string> VTQPageContentTexts(fz_context* ctx, pdf_obj* page);
// Whether a page whose content streams hold these texts is read and rewritten as one stream:
// when a boundary between two of them falls inside an operation (an operator's operands may
// end the stream before it), a text object or an inline image, no stream can be rewritten apart
// from its neighbours. The page's objects then all carry content stream index 0.
bool VTQPageContentReadAsOne(const std::vector<std::string>& texts);

// Calls fn for every object, depth first through forms, with its nesting depth.
template <typename Fn>
void VTQForEachPageObject(const VTQPageObjectList& list, Fn&& fn, int depth = 0)
{
    for (const auto& object : list) {
        fn(*object, depth);
        if (object->type() == VTQPageObjectForm)
            VTQForEachPageObject(static_cast<const VTQFormObject&>(*object).objects, fn, depth + 1);
    }
}
