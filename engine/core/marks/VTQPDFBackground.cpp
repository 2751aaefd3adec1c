/*
 * Keeps a page background, either a flat colour or an image, as plain fields and turns those
 * fields into page content and back. The setters only change fields. Create hands them to a maker,
 * which builds the form XObjects, ties a settings stream to them and places them on each page that
 * the page string names. Load goes the other way: it takes the first marked piece whose settings
 * parse and fills the fields from it. Update is Clear followed by Create, and both work from the
 * page string held at that moment.
 */
#include "core/marks/VTQPDFBackground.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/marks/VTQPDFDocumentMarks.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>

using namespace vtq::marks;

namespace {

// Written into each piece as its Private entry and compared again by FindMarks, so a changed word
// would leave backgrounds already stored in documents unfound.
constexpr const char* kKind = "Background";

// Page strings are digits, commas and dashes; anything else is escaped so that it cannot end
// the element it is written into.
std::string escaped(const char* text)
{
    std::string out;
    // The loop tests the pointer first, so a null page string gives empty text. Quotes need no
    // escape because the result is only written as element content: "1<3" becomes "1&lt;3".
    for (const char* p = text; p && *p; ++p) {
        switch (*p) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += *p;
        }
    }
    return out;
}

}  // namespace

// A null document leaves both pointers null, and PageCount then gives 0 pages. The wrapper is kept
// beside the raw document because MarkRemoval needs it to ask for a full save. The destructor
// releases neither.
VTQPDFBackground::VTQPDFBackground(VTQPDFDocument* doc) : document(doc ? doc->GetDocument() : nullptr), ownerDocument(doc) {}

VTQPDFBackground::~VTQPDFBackground()
{
    // Passing null drops the reference this object holds on its piece. The page string comes from
    // strdup, hence free and not delete.
    setXObject(nullptr);
    std::free(pages);
}

void VTQPDFBackground::setXObject(pdf_obj* piece) { KeepPiece(xobject, piece); }

int VTQPDFBackground::SetPages(const char* value)
{
    // Stores a copy, so the caller keeps its own buffer. A null value empties the field, and
    // Create then refuses to run.
    ReplaceOwnedString(pages, value);
    return 1;
}

int VTQPDFBackground::SetImage(const char* imagePath, const char* maskPath, VTQScaleType scaleType)
{
    // The type has to be 1 before the image is set. Nothing is read from the paths here; they are
    // only recorded for the next Create.
    if (type != 1)
        return 0;
    imageData.SetImagePath(imagePath);
    imageData.SetSmaskPath(maskPath);
    imageData.SetScaleType(scaleType);
    return 1;
}

int VTQPDFBackground::SetBitmap(FPDF_BITMAP image, FPDF_BITMAP mask, VTQScaleType scaleType)
{
    if (type != 1)
        return 0;
    imageData.SetImage(image);
    imageData.SetSmask(mask);
    // The size follows the bitmap. With a null image the width and height set earlier stay as they
    // were.
    if (image) {
        imageData.SetWidth(image->width);
        imageData.SetHeight(image->height);
    }
    imageData.SetScaleType(scaleType);
    return 1;
}

int VTQPDFBackground::SetColor(float r, float g, float b)
{
    color[0] = r;
    color[1] = g;
    color[2] = b;
    return 1;
}

int VTQPDFBackground::GetColor(float* r, float* g, float* b) const
{
    // Each pointer may be null, so a caller can ask for a single component.
    if (r)
        *r = color[0];
    if (g)
        *g = color[1];
    if (b)
        *b = color[2];
    return 1;
}

int VTQPDFBackground::LoadAttr(const char* text)
{
    TiXmlDocument xml;
    // Parsing comes before any field is touched, so a text that fails leaves the object unchanged.
    // After that, whatever the text omits keeps its present value: a text with only an Opacity
    // element changes only the opacity.
    if (!text || !ParseSettingsText(text, xml))
        return 0;
    const TiXmlElement* root = xml.FirstChildElement();
    // Accepts a null element, which lets the calls below pass the result of FirstChildElement
    // unchecked. SettingsFloat turns NaN into 0 and limits the rest to the range of a float.
    auto number = [](const TiXmlElement* e, const char* name, float& field) {
        double value = 0;
        if (e && QuerySettingsNumber(e, name, &value) == TIXML_SUCCESS)
            field = SettingsFloat(value);
    };
    auto integer = [](const TiXmlElement* e, const char* name, int& field) {
        int value = 0;
        if (e && e->QueryIntAttribute(name, &value) == TIXML_SUCCESS)
            field = value;
    };
    // An empty PageRange element has no text child, so it leaves the present page string in place.
    if (const TiXmlElement* range = root->FirstChildElement("PageRange"))
        if (const TiXmlNode* first = range->FirstChild(); first && first->ToText())
            ReplaceOwnedString(pages, first->ToText()->Value());
    if (const TiXmlElement* c = root->FirstChildElement("Color")) {
        number(c, "r", color[0]);
        number(c, "g", color[1]);
        number(c, "b", color[2]);
    }
    number(root->FirstChildElement("Opacity"), "value", opacity);
    number(root->FirstChildElement("Scale"), "value", scale);
    number(root->FirstChildElement("Rotation"), "value", rotation);
    if (const TiXmlElement* a = root->FirstChildElement("Alignment")) {
        integer(a, "unit", unit);
        integer(a, "horizalign", horizalign);
        integer(a, "vertalign", vertalign);
        number(a, "horizvalue", horizvalue);
        number(a, "vertvalue", vertvalue);
    }
    if (const TiXmlElement* a = root->FirstChildElement("Appearance")) {
        integer(a, "onscreen", onscreen);
        integer(a, "onprint", onprint);
    }
    return 1;
}

int VTQPDFBackground::Load()
{
    int read = 0;
    const int count = PageCount(document);
    for (int i = 0; i < count; ++i) {
        for (const MarkPiece& mark : FindMarks(PageObject(document, i), kKind)) {
            if (!mark.settings)
                continue;
            // Set before parsing, so the result says that a settings stream was found, not that it
            // was understood. The search goes on after a text that fails to parse, and `exists`
            // tells the two cases apart on a fresh object.
            read = 1;
            const std::string text = StreamData(mark.settings);
            if (LoadAttr(text.c_str())) {
                exists = true;
                // The settings carry no type, so it is worked out from the piece: one with an
                // image stream in its resources is an image background, otherwise a colour.
                type = PieceHasImage(mark.piece) ? 1 : 0;
                // The piece in the mark is borrowed from the page's resources. Taking a reference
                // keeps it usable by RenderImage after the page lets go of it.
                setXObject(mark.piece);
                return read;
            }
        }
    }
    return read;
}

int VTQPDFBackground::Create()
{
    // Only a null page string is refused here. Which pages a string names is decided later, page
    // by page, by NumberInString.
    if (!pages || (type != 0 && type != 1))
        return 0;
    fz_context* ctx = vtq::ctx();
    VTQPDFBackgroundMaker maker(document, this);
    VTQPDFCTGstate state;
    state.opacity = opacity;
    if (type == 1) {
        // The maker returns a reference of its own and setXObject takes another, so the local one
        // is dropped straight after.
        pdf_obj* piece = maker.AddImageObjectToPages(imageData, state, pages);
        setXObject(piece);
        pdf_drop_obj(ctx, piece);
    } else {
        // The 3 is the number of colour components in `color`.
        maker.AddPathObjectToPages(color, 3, state, pages);
    }
    exists = true;
    return 1;
}

int VTQPDFBackground::Update()
{
    // Clear(false) goes by the present page string. If the string was changed since the background
    // was drawn, pages that are no longer in it keep their old background.
    if (exists)
        Clear(false);
    return Create();
}

int VTQPDFBackground::Clear(bool allPages)
{
    const int count = PageCount(document);
    // One removal serves the whole run, because several pages can share one piece. Each Remove
    // call only collects what it took out of a page.
    MarkRemoval removal(ownerDocument);
    for (int i = 0; i < count; ++i) {
        if (!allPages && !VTQPDFContentEngineFX::NumberInString(i, count, pages))
            continue;
        pdf_obj* page = PageObject(document, i);
        // FindMarks returns its own list, so Remove can delete entries from the page's resource
        // dictionary while this loop runs.
        for (const MarkPiece& mark : FindMarks(page, kKind))
            removal.Remove(page, mark);
    }
    return removal.Removed() ? 1 : 0;
}

FPDF_BITMAP VTQPDFBackground::RenderImage()
{
    if (!exists || type != 1)
        return nullptr;
    // Reads the piece kept by Load or Create. The null third argument means that a soft mask is
    // not rendered.
    return PieceImage(document, xobject, nullptr);
}

void VTQPDFBackground::SaveImage(const char* path)
{
    if (!path)
        return;
    // For a colour background the image is null, and WriteBitmapPng then returns without writing a
    // file.
    FPDF_BITMAP image = RenderImage();
    WriteBitmapPng(image, path);
    VTQPDFBitmap_Destroy(image);
}

// --- the maker ---

void VTQPDFBackgroundMaker::ScaleTypeSize(int scaleType, float pW, float pH, int iW, int iH, fz_point& size,
                                          fz_point& offset)
{
    const float w = float(iW), h = float(iH);
    // Compares the proportions of page and image. `fit` is the larger factor that keeps the whole
    // image inside the page, `cover` the smaller one that leaves no gap. For a 600 by 800 page and
    // a 300 by 200 image, 0.75 is below 1.5, so fit is 600/300 = 2 and cover is 800/200 = 4.
    const bool wider = pW / pH < w / h;
    const float fit = wider ? pW / w : pH / h;
    const float cover = wider ? pH / h : pW / w;
    const fz_point natural = fz_make_point(w, h);
    const fz_point page = fz_make_point(pW, pH);
    auto centred = [&](fz_point s) { return fz_make_point((pW - s.x) / 2, (pH - s.y) / 2); };
    offset = fz_make_point(0, 0);
    switch (scaleType) {
    case 0: size = page; break;
    // With the same numbers the size is 600 by 400 and the offset (0, 200), an equal gap above and
    // below.
    case 1: size = fz_make_point(fit * w, fit * h); offset = centred(size); break;
    // Offsets count from the lower-left corner, so this puts the image at the top right; case 3
    // keeps it at the lower left.
    case 2: size = fz_make_point(fit * w, fit * h); offset = fz_make_point(pW - size.x, pH - size.y); break;
    case 3: size = fz_make_point(fit * w, fit * h); break;
    case 4: size = natural; offset = centred(size); break;
    // The covering size is 1200 by 800 in the example, so the centred offset is (-300, 0): a
    // negative offset means that the image runs past the page.
    case 5: size = fz_make_point(cover * w, cover * h); offset = centred(size); break;
    case 6:
        // Shrinks an image that is larger than the page in either direction but never enlarges
        // one. The 300 by 200 example keeps its size.
        size = (pW < w || pH < h) ? fz_make_point(fit * w, fit * h) : natural;
        offset = centred(size);
        break;
    case 7: size = natural; offset = fz_make_point(0, pH - h); break;
    default: size = fz_make_point(1, 1); break;
    }
}

// Turns and scales first, then measures the resulting box and moves that box into place. A turned
// image is therefore aligned by its outer box. A shift already present in `start` cancels out,
// because the move is measured from where the box ended up. The rotation is in radians, as Rot
// passes it directly to cos and sin.
fz_matrix VTQPDFBackgroundMaker::GenerateObjectTransform(const fz_matrix& start, fz_rect bounds, fz_rect rect)
{
    const VTQPDFBackground& b = *m_background;
    const float pW = bounds.x1 - bounds.x0;
    const float pH = bounds.y1 - bounds.y0;
    // The stored angle turns clockwise; Rot turns counter-clockwise in page space.
    const fz_matrix m0 = fz_concat(fz_concat(start, Rot(-b.rotation)), fz_scale(b.scale, b.scale));
    const fz_rect r = fz_transform_rect(rect, m0);
    double tx, ty;
    // 2 aligns right, 0 left and any other value centres. A box from 100 to 300 on a page from 0
    // to 600 is centred by 300 - 200 = 100.
    if (b.horizalign == 2)
        tx = bounds.x1 - r.x1;
    else if (b.horizalign == 0)
        tx = bounds.x0 - r.x0;
    else
        tx = (bounds.x0 + double(pW) / 2) - (r.x0 + (double(r.x1) - r.x0) / 2);
    // Page y grows upward, so 0 means the top edge, y1, and 2 the bottom edge, y0.
    if (b.vertalign == 2)
        ty = bounds.y0 - r.y0;
    else if (b.vertalign == 0)
        ty = bounds.y1 - r.y1;
    else
        ty = (bounds.y0 + double(pH) / 2) - (r.y0 + (double(r.y1) - r.y0) / 2);
    // The extra distances are added after alignment and mean right and up for each alignment. They
    // are used as page units; `unit` plays no part here.
    return fz_concat(m0, fz_translate(float(tx + b.horizvalue), float(ty + b.vertvalue)));
}

pdf_obj* VTQPDFBackgroundMaker::GenerateDocSetting()
{
    const VTQPDFBackground& b = *m_background;
    std::ostringstream out;
    // The classic locale keeps the decimal point a point and adds no digit grouping, whatever
    // global locale the host program has set.
    out.imbue(std::locale::classic());
    const bool image = b.type == 1;
    // These names must match what LoadAttr looks up. The colour is written as zeros for an image
    // background. The space after the opacity does no harm on reading, since QuerySettingsNumber
    // does not ask that the whole text be a number.
    out << "<?xml version = \"1.0\" encoding = \"UTF-8\" ?>"
        << "<BackgroundSettings version=\"1.0\">"
        << "<PageRange>" << escaped(b.pages) << "</PageRange>"
        << "<Opacity value=\"" << b.opacity << " \"/>"
        << "<Scale value=\"" << b.scale << "\"/>"
        << "<Rotation value=\"" << b.rotation << "\"/>"
        << "<Alignment unit=\"" << b.unit << "\" horizvalue=\"" << b.horizvalue << "\" vertvalue=\"" << b.vertvalue
        << "\" horizalign=\"" << b.horizalign << "\" vertalign=\"" << b.vertalign << "\"/>"
        << "<Appearance fixedprint=\"0\" onscreen=\"" << b.onscreen << "\" onprint=\"" << b.onprint << "\"/>"
        << "<Color r=\"" << (image ? 0.0f : b.color[0]) << "\" g=\"" << (image ? 0.0f : b.color[1]) << "\" b=\""
        << (image ? 0.0f : b.color[2]) << "\"/>"
        << "</BackgroundSettings>";
    return NewSettingsStream(m_document, out.str());
}

void VTQPDFBackgroundMaker::GeneratePieceInfo(pdf_obj* piece, pdf_obj* settings)
{
    char* now = VTQGetCurrentTime();
    // The qualified name is needed: inside this class the plain name means this method.
    vtq::marks::GeneratePieceInfo(m_document, piece, kKind, now, settings);
    std::free(now);
}

void VTQPDFBackgroundMaker::GenerateOCGs(pdf_obj* piece)
{
    // The shared function takes print before view. Both are bools, so a swap would compile
    // unnoticed.
    vtq::marks::GenerateOCGs(m_document, piece, kKind, m_background->onprint != 0, m_background->onscreen != 0);
}

void VTQPDFBackgroundMaker::SetObjectAttr(pdf_obj* piece, pdf_obj* settings)
{
    GeneratePieceInfo(piece, settings);
    GenerateOCGs(piece);
}

pdf_obj* VTQPDFBackgroundMaker::AddImageObjectToPages(VTQPDFCTImageData& image, VTQPDFCTGstate& state,
                                                      const char* pages)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* piece = CreateImageXobject(image);
    pdf_obj* gs = CreateExtGState(state);
    pdf_obj* settings = GenerateDocSetting();
    // Without the image form or its settings nothing is placed. A null graphics state is not
    // treated as a failure, and dropping a null object is allowed.
    if (!piece || !settings) {
        pdf_drop_obj(ctx, piece);
        pdf_drop_obj(ctx, gs);
        pdf_drop_obj(ctx, settings);
        return nullptr;
    }
    SetObjectAttr(piece, settings);
    const fz_rect bbox = pdf_dict_get_rect(ctx, piece, PDF_NAME(BBox));
    const int iW = int(bbox.x1 - bbox.x0);
    const int iH = int(bbox.y1 - bbox.y0);
    const int count = PageCount(m_document);
    for (int i = 0; i < count; ++i) {
        pdf_obj* page = NumberInString(i, count, pages) ? PageObject(m_document, i) : nullptr;
        if (!page)
            continue;
        const fz_rect bounds = GetPageBounds(page);
        fz_point size, offset;
        // Worked out per page because page sizes may differ, while the one piece is shared by all
        // of them.
        ScaleTypeSize(image.GetScaleType(), bounds.x1 - bounds.x0, bounds.y1 - bounds.y0, iW, iH, size, offset);
        // An image of no whole pixel keeps its unit size rather than dividing by zero.
        const fz_matrix S = fz_make_matrix(iW > 0 ? size.x / iW : 1, 0, 0, iH > 0 ? size.y / iH : 1,
                                           bounds.x0 + offset.x, bounds.y0 + offset.y);
        const fz_matrix R = GetPageRotationMatrix(page, m_background->vertalign, m_background->horizalign, bounds, false,
                                                  RotationVariant::Background);
        // The image is first aligned as if the page were upright; the rotation matrix then
        // follows, so that it lands correctly on a page with a Rotate entry.
        GenerateNewContent(piece, fz_concat(GenerateObjectTransform(S, bounds, bbox), R), gs, page, true);
    }
    pdf_drop_obj(ctx, gs);
    // The piece holds its own reference to the settings through its PieceInfo, so this one can go.
    pdf_drop_obj(ctx, settings);
    return piece;
}

void VTQPDFBackgroundMaker::AddPathObjectToPages(const float* rgb, int count, VTQPDFCTGstate& state,
                                                 const char* pages)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* settings = GenerateDocSetting();
    // Load skips a mark that has no settings, so the colour is not drawn at all without them.
    if (!settings)
        return;
    pdf_obj* gs = CreateExtGState(state);
    // One filled form for each page size, shared by the pages of that size.
    std::vector<std::pair<fz_rect, pdf_obj*>> forms;
    const int pageCount = PageCount(m_document);
    for (int i = 0; i < pageCount; ++i) {
        pdf_obj* page = NumberInString(i, pageCount, pages) ? PageObject(m_document, i) : nullptr;
        if (!page)
            continue;
        const fz_rect bounds = GetPageBounds(page);
        pdf_obj* piece = nullptr;
        // Exact comparison is enough here: pages whose boxes differ in the least simply get
        // separate forms.
        for (const auto& [box, form] : forms)
            if (box.x0 == bounds.x0 && box.y0 == bounds.y0 && box.x1 == bounds.x1 && box.y1 == bounds.y1)
                piece = form;
        if (!piece) {
            piece = CreateRectXobject(bounds, rgb, count);
            if (!piece)
                continue;
            // Done once for each form. All forms point at the same settings stream, which marks
            // them as one background.
            SetObjectAttr(piece, settings);
            forms.emplace_back(bounds, piece);
        }
        const fz_rect bbox = pdf_dict_get_rect(ctx, piece, PDF_NAME(BBox));
        const fz_matrix R = GetPageRotationMatrix(page, m_background->vertalign, m_background->horizalign, bounds, false,
                                                  RotationVariant::Background);
        // The form is made from the page bounds themselves, so it starts from the identity where
        // an image starts from a scale.
        GenerateNewContent(piece, fz_concat(GenerateObjectTransform(fz_identity, bounds, bbox), R), gs, page, true);
    }
    for (const auto& [box, form] : forms)
        pdf_drop_obj(ctx, form);
    pdf_drop_obj(ctx, gs);
    pdf_drop_obj(ctx, settings);
}
