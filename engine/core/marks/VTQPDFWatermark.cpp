/*
 * Stamps text or image watermarks on a range of pages, finds them again later, and reads their
 * settings back from the marks. The setters fill in one object; Create hands it to a maker, which
 * builds one form, places it on each page in the range and records the settings as XML inside that
 * form. Loading goes the other way: the distinct settings keys on the pages give a watermark its
 * index, and the XML stored with that mark refills the fields. Placement is worked out from the
 * page bounds and the form's box, either once per page or as a grid of tiles. The maker writes
 * back into the watermark as it draws (form, settings key, tile spacing), so the object describes
 * its latest stamp.
 */
#include "core/marks/VTQPDFWatermark.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/document/VTQStringUtils.h"
#include "core/marks/VTQPDFDocumentMarks.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace vtq::marks;

namespace {

// The same name is used to write marks and to search for them, so marks saved under another name
// would no longer be counted, loaded or cleared.
constexpr const char* kKind = "Watermark";

// The settings keys of the document's watermark pieces, pages in order, each key once.
std::vector<uint64_t> watermarkKeys(pdf_document* doc)
{
    // A key that repeats across pages counts once: pages carrying keys 7, 7 and 9 give {7, 9},
    // which is two watermarks with indexes 0 and 1.
    std::vector<uint64_t> keys;
    const int count = PageCount(doc);
    for (int i = 0; i < count; ++i)
        for (const MarkPiece& mark : FindMarks(PageObject(doc, i), kKind))
            if (std::find(keys.begin(), keys.end(), mark.key) == keys.end())
                keys.push_back(mark.key);
    return keys;
}

// PageRange start and end: the smallest leading number, the largest range end or single number.
void pageRangeEnds(const char* pages, int& start, int& end)
{
    start = -1;
    end = -1;
    if (!pages)
        return;
    // Splitting writes into the string, so it works on a copy and leaves the caller's text whole.
    std::string copy = pages;
    char* cursor = copy.data();
    while (char* piece = vtq_strsep(&cursor, ",")) {
        const int first = std::atoi(piece);
        // -1 stands for "nothing found yet", so the first number is taken as it is and later ones
        // are compared with it. For "2-5,9" the start goes 2, then min(2, 9) = 2, and the end goes
        // 5, then max(5, 9) = 9.
        start = start < 0 ? first : std::min(start, first);
        const char* dash = std::strchr(piece, '-');
        int candidate = -1;
        bool has = false;
        if (!dash) {
            candidate = first;
            has = true;
        } else if (dash[1]) {
            // An open range such as "3-" has nothing after the dash, so it sets a start but offers
            // no end.
            candidate = std::atoi(dash + 1);
            has = true;
        }
        if (has)
            end = end < 0 ? candidate : std::max(end, candidate);
    }
}

// The smaller of the two ratios, the second when the first is not a number.
float fitRatio(float first, float second) { return std::isnan(first) ? second : std::min(first, second); }

}  // namespace

VTQPDFWatermark::VTQPDFWatermark(VTQPDFDocument* doc, vtq_watermark_type kind)
    : document(doc ? doc->GetDocument() : nullptr), ownerDocument(doc), type(kind)
{
}

// The type starts as -1, which is neither text nor image. If no watermark has this index it stays
// so, and the setters that check the type return 0.
VTQPDFWatermark::VTQPDFWatermark(VTQPDFDocument* doc, int index)
    : document(doc ? doc->GetDocument() : nullptr), ownerDocument(doc), type(static_cast<vtq_watermark_type>(-1))
{
    LoadWatermark(index);
}

// The strings are released with free, so whatever is stored in these fields must come from malloc
// or a relative of it, not from new.
VTQPDFWatermark::~VTQPDFWatermark()
{
    setXObject(nullptr);
    std::free(pages);
    std::free(createTime);
    std::free(extensionInfo);
}

void VTQPDFWatermark::setXObject(pdf_obj* piece) { KeepPiece(xobject, piece); }

// These settings apply to text and images alike, so the setters check no type, accept the value
// without a range check and return 1. Pages change only when Create or Update runs.
int VTQPDFWatermark::SetRotation(float value) { rotation = value; return 1; }
int VTQPDFWatermark::SetOpacity(float value) { gstate.opacity = value; return 1; }
int VTQPDFWatermark::SetScale(float value) { scale = value; return 1; }
int VTQPDFWatermark::SetVertalign(vtq_watermark_vertalign value) { vertalign = value; return 1; }
int VTQPDFWatermark::SetHorizalign(vtq_watermark_horizalign value) { horizalign = value; return 1; }
int VTQPDFWatermark::SetVertOffset(float value) { vertOffset = value; return 1; }
int VTQPDFWatermark::SetHorizOffset(float value) { horizOffset = value; return 1; }
int VTQPDFWatermark::SetPages(const char* value) { ReplaceOwnedString(pages, value); return 1; }
int VTQPDFWatermark::SetIsFront(int value) { isFront = value; return 1; }
int VTQPDFWatermark::SetIsFullScreen(int value) { isFullScreen = value; return 1; }
int VTQPDFWatermark::SetHorizontalSpacing(float value) { horizontalSpacing = value; return 1; }
int VTQPDFWatermark::SetVerticalSpacing(float value) { verticalSpacing = value; return 1; }
int VTQPDFWatermark::SetExtensionInfo(const char* value) { ReplaceOwnedString(extensionInfo, value); return 1; }

// Setters for one kind return 0 and change nothing when the watermark is of the other kind, so a
// caller can tell that the value was not taken.
int VTQPDFWatermark::SetText(const char* text)
{
    if (type != vtq_watermark_type_text)
        return 0;
    textData.SetText(text);
    return 1;
}

int VTQPDFWatermark::SetFontName(const char* name)
{
    // A null name is refused and the current font stays, whereas SetText passes a null on to the
    // text data.
    if (type != vtq_watermark_type_text || !name)
        return 0;
    textData.SetFontName(name);
    return 1;
}

int VTQPDFWatermark::SetFontSize(float size)
{
    if (type != vtq_watermark_type_text)
        return 0;
    // A fixed size and a size relative to the page exclude each other: the last of SetFontSize and
    // SetFontSizeWithPercentage to be called decides.
    autoSize = 0;
    textData.SetFontSize(size);
    return 1;
}

int VTQPDFWatermark::SetAutoSize(int value)
{
    if (type != vtq_watermark_type_text)
        return 0;
    // Automatic sizing scales a form that is first built at the font size, and divides by that
    // form's width. A size of zero would leave nothing to scale, so 10 is put in as the starting
    // size.
    if (textData.FontSize() > -0.0001f && textData.FontSize() < 0.0001f)
        textData.SetFontSize(10);
    autoSize = value;
    return 1;
}

int VTQPDFWatermark::SetFontSizeWithPercentage(float percentage)
{
    if (type != vtq_watermark_type_text)
        return 0;
    // The percentage is a fraction of the page width as viewed: 0.5 makes the text half as wide as
    // the page, before the scale setting is applied on top.
    autoSize = 1;
    fontSizePercentage = percentage;
    return 1;
}

int VTQPDFWatermark::SetTextRGBColor(float r, float g, float b)
{
    if (type != vtq_watermark_type_text)
        return 0;
    textData.SetTextRGBColor(r, g, b);
    return 1;
}

// Replaces text, font, size and colour together but leaves the automatic sizing flag as it was, so
// with that flag on the size in the data is just the starting size.
int VTQPDFWatermark::SetTextData(VTQPDFCTTextData& data)
{
    if (type != vtq_watermark_type_text)
        return 0;
    textData = data;
    return 1;
}

int VTQPDFWatermark::SetImageSizeWithPercentage(float percentage)
{
    if (type != vtq_watermark_type_image)
        return 0;
    imageSizePercentage = percentage;
    return 1;
}

int VTQPDFWatermark::SetImage(const char* imagePath, const char* maskPath, int width, int height)
{
    if (type != vtq_watermark_type_image)
        return 0;
    imageData.SetImagePath(imagePath);
    imageData.SetSmaskPath(maskPath);
    imageData.SetWidth(width);
    imageData.SetHeight(height);
    return 1;
}

int VTQPDFWatermark::SetBitmap(FPDF_BITMAP image, FPDF_BITMAP mask, int width, int height)
{
    if (type != vtq_watermark_type_image)
        return 0;
    imageData.SetImage(image);
    imageData.SetSmask(mask);
    imageData.SetWidth(width);
    imageData.SetHeight(height);
    return 1;
}

// Returns 0 without a page range. A return of 1 means that drawing was attempted, not that a page
// in the document fell within the range.
int VTQPDFWatermark::Create()
{
    if (!pages)
        return 0;
    std::free(createTime);
    // The time is renewed before the maker runs, because both the piece info and the LastModified
    // entry of the form read it.
    createTime = VTQGetCurrentTime();
    VTQPDFWatermarkMaker maker(document, this);
    if (type != vtq_watermark_type_text)
        maker.AddImageObjectToPages(imageData, gstate, pages);
    else
        maker.AddTextObjectToPages(textData, gstate, pages);
    return 1;
}

int VTQPDFWatermark::Update()
{
    // Clearing has to come first, since it removes marks by kind and would take the new stamp away
    // along with the old one.
    Clear(false);
    return Create();
}

// Removes each watermark found on the visited pages, whatever its settings key, so other
// watermarks on those pages go too. With allPages false the visited pages are those of the current
// range, which need not be the range the marks were drawn with.
void VTQPDFWatermark::Clear(bool allPages)
{
    const int count = PageCount(document);
    MarkRemoval removal(ownerDocument);
    for (int i = 0; i < count; ++i) {
        if (!allPages && !VTQPDFContentEngineFX::NumberInString(i, count, pages))
            continue;
        pdf_obj* page = PageObject(document, i);
        for (const MarkPiece& mark : FindMarks(page, kKind))
            removal.Remove(page, mark);
    }
}

// Valid indexes for loading run from 0 to this count minus one; a null document is passed on as a
// null pdf_document.
int VTQPDFWatermark::GetWatermarkCount(VTQPDFDocument* doc)
{
    return int(watermarkKeys(doc ? doc->GetDocument() : nullptr).size());
}

void VTQPDFWatermark::LoadWatermark(int index)
{
    // The keys are those of this document, read afresh, so no other document's count can
    // stand between a count and its loads.
    const std::vector<uint64_t> keys = watermarkKeys(document);
    // An index outside the list leaves the object as it was constructed, with no form and no
    // settings key.
    if (index < 0 || size_t(index) >= keys.size())
        return;
    const int count = PageCount(document);
    for (int i = 0; i < count; ++i)
        for (const MarkPiece& mark : FindMarks(PageObject(document, i), kKind))
            if (mark.key == keys[size_t(index)]) {
                // The first page that carries the key supplies the form. Other pages with the same
                // key share its settings, so the search stops here.
                settingsKey = mark.key;
                LoadWatermarkAttr(mark.piece);
                setXObject(mark.piece);
                return;
            }
}

void VTQPDFWatermark::LoadWatermarkAttr(pdf_obj* piece)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !piece)
        return;
    // The reference itself: a resolved stream no longer answers as a stream.
    pdf_obj* settings = pdf_dict_gets(ctx, pdf_dict_getp(ctx, piece, "PieceInfo/ADBE_CompoundType"), "DocSettings");
    // Without a settings stream the fields keep their earlier values and the type is left alone.
    if (!pdf_is_stream(ctx, settings))
        return;
    TiXmlDocument xml;
    if (!ReadSettingsDocument(settings, xml)) {
        // Settings that cannot be parsed reset the type, so that the setters which depend on it
        // refuse instead of working on half-known data.
        type = static_cast<vtq_watermark_type>(-1);
        return;
    }
    const TiXmlElement* root = xml.FirstChildElement();
    // A missing or unreadable attribute leaves the field unchanged, so the defaults survive for
    // settings that the XML does not mention.
    auto number = [](const TiXmlElement* e, const char* name, float& field) {
        double value = 0;
        if (e && QuerySettingsNumber(e, name, &value) == TIXML_SUCCESS)
            field = SettingsFloat(value);
    };

    // The kind is not stored by name: a Font element means text, and its absence means an image.
    if (const TiXmlElement* font = root->FirstChildElement("Font")) {
        type = vtq_watermark_type_text;
        if (const char* name = font->Attribute("name"))
            textData.SetFontName(name);
        double size = 0;
        if (QuerySettingsNumber(font, "size", &size) == TIXML_SUCCESS)
            textData.SetFontSize(SettingsFloat(size));
        autoSize = 0;
        // The watermark's text is not inside the Font element but is the node right after it, as
        // GenerateDocSetting writes it. If another element follows instead, the text stays as it
        // was.
        const TiXmlNode* next = font->NextSibling();
        if (!next)
            textData.SetText(nullptr);
        else if (const TiXmlText* text = next->ToText())
            textData.SetText(text->Value());
    } else {
        type = vtq_watermark_type_image;
        // The picture's size in points is its form's box, which a restamp draws it at again.
        const fz_rect box = pdf_dict_get_rect(ctx, piece, PDF_NAME(BBox));
        const float w = box.x1 - box.x0, h = box.y1 - box.y0;
        // The limits keep out empty and huge boxes, and also NaN, which fails each comparison, so
        // the rounded values fit an int. A box 612.4 wide gives a width of 612.
        if (w >= 1 && h >= 1 && w < 1e6f && h < 1e6f) {
            imageData.SetWidth(int(std::lround(w)));
            imageData.SetHeight(int(std::lround(h)));
        }
    }
    number(root->FirstChildElement("Scale"), "value", scale);
    number(root->FirstChildElement("Rotation"), "value", rotation);
    number(root->FirstChildElement("Opacity"), "value", gstate.opacity);
    if (const TiXmlElement* tiles = root->FirstChildElement("Tiles")) {
        const char* value = tiles->Attribute("value");
        // Tiling is off just for the exact value "0"; a Tiles element without a value counts as
        // tiled.
        isFullScreen = !(value && std::strcmp(value, "0") == 0);
        number(tiles, "x_step", horizontalSpacing);
        number(tiles, "y_step", verticalSpacing);
    }
    if (const TiXmlElement* location = root->FirstChildElement("Location")) {
        double ontop = 0;
        QuerySettingsNumber(location, "ontop", &ontop);
        isFront = ontop != 0;
    }
    if (const TiXmlElement* color = root->FirstChildElement("Color")) {
        // The current colour is read first so that a component missing from the XML keeps its
        // value instead of turning to zero.
        float r = 0, g = 0, b = 0;
        textData.TextRGBColor(&r, &g, &b);
        number(color, "r", r);
        number(color, "g", g);
        number(color, "b", b);
        textData.SetTextRGBColor(r, g, b);
    }
    if (const TiXmlElement* alignment = root->FirstChildElement("Alignment")) {
        double v = vertalign, h = horizalign;
        QuerySettingsNumber(alignment, "vertalign", &v);
        QuerySettingsNumber(alignment, "horizalign", &h);
        // Converting a NaN, an infinity or a number beyond the int range to int is undefined in
        // C++, so such values are dropped before the cast.
        if (std::isfinite(v) && std::fabs(v) < 1e9)
            vertalign = static_cast<vtq_watermark_vertalign>(int(v));
        if (std::isfinite(h) && std::fabs(h) < 1e9)
            horizalign = static_cast<vtq_watermark_horizalign>(int(h));
        number(alignment, "vertvalue", vertOffset);
        number(alignment, "horizvalue", horizOffset);
    }
    if (const TiXmlElement* range = root->FirstChildElement("PageRange")) {
        // The full range text is the node after the element, in the same way as the text after
        // Font. The start and end attributes serve as a fallback and lose any gaps: "2-5,9" would
        // come back as "2-9".
        const TiXmlNode* next = range->NextSibling();
        if (next && next->ToText())
            ReplaceOwnedString(pages, next->ToText()->Value());
        if (!pages) {
            const char* start = range->Attribute("start");
            const char* end = range->Attribute("end");
            if (start && end)
                ReplaceOwnedString(pages, (std::string(start) + "-" + end).c_str());
        }
    }
    if (const TiXmlElement* extension = root->FirstChildElement("Extension"))
        ReplaceOwnedString(extensionInfo, extension->Attribute("value"));
}

fz_matrix VTQPDFWatermark::GenerateObjectTransform(fz_rect bounds, fz_rect rect)
{
    const float pW = bounds.x1 - bounds.x0;
    const float pH = bounds.y1 - bounds.y0;
    const float oW = rect.x1 - rect.x0;
    const float oH = rect.y1 - rect.y0;
    float k = scale;
    // -1 marks the percentage as unset. A positive one replaces the scale and fits the box inside
    // that share of the page: for a 600 by 800 page, a 200 by 100 box and 0.5, the ratios are 1.5
    // and 4, and 1.5 is used.
    if (imageSizePercentage != -1.0f && imageSizePercentage > 0)
        k = fitRatio(pW * imageSizePercentage / oW, imageSizePercentage * pH / oH);
    // The stored angle turns clockwise; Rot turns counter-clockwise in page space.
    const fz_matrix m0 = fz_concat(Rot(-rotation), fz_scale(k, k));
    // Alignment uses the upright box around the turned and scaled form, so a rotated watermark
    // still touches the page edge with its outermost corner.
    const fz_rect r = fz_transform_rect(rect, m0);
    double tx, ty;
    // 0 lines up the x0 edges, 2 the x1 edges, and other values the middles. Centring a box from 0
    // to 200 on a page from 0 to 600 gives a shift of 300 - 100 = 200.
    if (horizalign == 2)
        tx = bounds.x1 - r.x1;
    else if (horizalign == 0)
        tx = bounds.x0 - r.x0;
    else
        tx = (bounds.x0 + double(pW) / 2) - (r.x0 + (double(r.x1) - r.x0) / 2);
    // Vertically the numbers run the other way: 0 lines up the y1 edges, which are the upper ones
    // in PDF page space, and 2 the y0 edges.
    if (vertalign == 0)
        ty = bounds.y1 - r.y1;
    else if (vertalign == 1)
        ty = (bounds.y0 + double(pH) / 2) - (r.y0 + (double(r.y1) - r.y0) / 2);
    else if (vertalign == 2)
        ty = bounds.y0 - r.y0;
    else
        ty = double(pH) / 2 - (double(r.y1) - r.y0) / 2;
    // fz_concat applies its left matrix first, so the form is turned and scaled about the origin
    // before it is moved. The offsets are therefore page distances that neither scale nor rotation
    // alters.
    return fz_concat(m0, fz_translate(float(tx + horizOffset), float(ty + vertOffset)));
}

void VTQPDFWatermark::GenerateFullScreenObjectTransform(fz_rect bounds, fz_rect rect, std::vector<fz_matrix>& tiles)
{
    const float pW = bounds.x1 - bounds.x0;
    const float pH = bounds.y1 - bounds.y0;
    float s0 = scale;
    // For an image the tile size comes from the percentage fitted to the page, or stays at 1 when
    // no percentage is set; the scale setting enters later, through the matrix for the whole grid.
    if (type != vtq_watermark_type_text) {
        s0 = 1;
        if (imageSizePercentage != -1.0f && imageSizePercentage > 0)
            s0 = fitRatio(pW / (rect.x1 - rect.x0), pH / (rect.y1 - rect.y0)) * imageSizePercentage;
    }
    const float W = rect.x1 * s0 - rect.x0;
    const float H = rect.y1 * s0 - rect.y0;
    // Half the page diagonal is the radius of a circle around the page's middle. A grid that fills
    // this circle covers the page at any rotation. A 600 by 800 page gives 500.
    const float D = std::sqrt(pW * pW + pH * pH) / 2;
    // Spacing may not pull tiles over each other: with a tile width of 100, a spacing of -5 fails
    // the test and becomes 0, so the step is 100. The corrected value is stored in the watermark,
    // so later pages and the saved settings use it too.
    if (!(std::fabs(W) < W + horizontalSpacing))
        horizontalSpacing = std::fabs(W) - W;
    if (!(std::fabs(H) < H + verticalSpacing))
        verticalSpacing = std::fabs(H) - H;
    const float dx = horizontalSpacing + W;
    const float dy = verticalSpacing + H;
    const fz_matrix B = fz_concat(fz_scale(s0, s0), fz_translate(-W / 2, -H / 2));
    // The grid step is applied before this matrix, so the rotation turns the whole grid around its
    // centre rather than each tile in its own place.
    const fz_matrix after = fz_concat(fz_concat(fz_concat(Rot(-rotation), fz_scale(scale, scale)),
                                                fz_translate(pW / 2, pH / 2)),
                                      fz_translate(horizOffset, vertOffset));
    // The bound is checked for each tile, so a group of two or four may be cut short but the list
    // does not grow past kMaxTiles.
    auto add = [&](float x, float y) {
        if (tiles.size() < kMaxTiles)
            tiles.push_back(fz_concat(fz_concat(B, fz_translate(x, y)), after));
    };
    // The loops stop at the tile bound too: a tile or step of no size, or a page of no size,
    // would never leave the circle.
    for (int i = 0;; ++i) {
        // The grid grows outward from the centre tile: one tile at the origin, two for each step
        // along an axis, and four mirrored ones elsewhere.
        for (int j = 0;; ++j) {
            if (i == 0 && j == 0) {
                add(0, 0);
            } else if (j == 0) {
                add(i * dx, 0);
                add(-i * dx, 0);
            } else if (i == 0) {
                add(0, j * dy);
                add(0, -j * dy);
            } else {
                add(i * dx, j * dy);
                add(i * dx, -j * dy);
                add(-i * dx, j * dy);
                add(-i * dx, -j * dy);
            }
            // Tiles are added before the test, so the last row crosses the circle's edge. With a
            // radius of 500, a tile height and step of 100, scale 1 and no offset, row 4 reaches
            // 450 and the loop goes on; row 5 reaches 550 and ends it. An offset shifts the grid,
            // so it widens the reach: 80 on a page 800 high adds 2 * 80 * 500 / 800 = 100.
            if (tiles.size() >= kMaxTiles ||
                !(D + 2 * std::fabs(vertOffset) * D / pH > H * scale / 2 + dy * j * scale))
                break;
        }
        if (tiles.size() >= kMaxTiles || !(D + 2 * std::fabs(horizOffset) * D / pW > W * scale / 2 + dx * i * scale))
            break;
    }
}

// --- the maker ---

void VTQPDFWatermark::VTQPDFWatermarkMaker::GenerateOCGs(pdf_obj* piece)
{
    vtq::marks::GenerateOCGs(m_document, piece, kKind, true, true);
}

void VTQPDFWatermark::VTQPDFWatermarkMaker::GeneratePieceInfo(pdf_obj* piece)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* settings = GenerateDocSetting();
    vtq::marks::GeneratePieceInfo(m_document, piece, kKind, m_watermark->createTime, settings);
    // The key is read while the settings object is still held, and storing it ties this watermark
    // to the mark it has just made. The local reference is dropped after that.
    m_watermark->settingsKey = SettingsKey(settings);
    pdf_drop_obj(ctx, settings);
}

void VTQPDFWatermark::VTQPDFWatermarkMaker::SetObjectAttr(pdf_obj* piece)
{
    fz_context* ctx = vtq::ctx();
    GenerateOCGs(piece);
    GeneratePieceInfo(piece);
    // Creating the string and storing it in the dictionary can both throw in MuPDF, so they run
    // inside the guard. pdf_dict_puts_drop takes over the new string's reference.
    vtq::guarded(ctx, [&] {
        pdf_dict_puts_drop(ctx, piece, "LastModified",
                           pdf_new_text_string(ctx, m_watermark->createTime ? m_watermark->createTime : ""));
    });
}

// Writes what LoadWatermarkAttr reads, so element names, attribute names and the place of the two
// text nodes have to change in both together.
pdf_obj* VTQPDFWatermark::VTQPDFWatermarkMaker::GenerateDocSetting()
{
    const VTQPDFWatermark& w = *m_watermark;
    TiXmlDocument xml;
    BeginSettingsDocument(xml);
    auto* root = new TiXmlElement("WatermarkSettings");
    root->SetAttribute("version", "8.0");
    xml.LinkEndChild(root);
    auto child = [&](const char* name) {
        // LinkEndChild hands the element to the XML tree, which deletes it, so nothing here is
        // freed by hand.
        auto* e = new TiXmlElement(name);
        root->LinkEndChild(e);
        return e;
    };
    if (w.type == vtq_watermark_type_text) {
        TiXmlElement* font = child("Font");
        font->SetAttribute("type", "Type0");
        font->SetAttribute("size", int(w.textData.FontSize()));
        font->SetAttribute("name", w.textData.FontName() ? w.textData.FontName() : "");
        // This node must directly follow Font, because the loader takes the font's next sibling as
        // the text.
        root->LinkEndChild(new TiXmlText(w.textData.Text() ? w.textData.Text() : ""));
    }
    if (w.type == vtq_watermark_type_image) {
        TiXmlElement* source = child("SourceFile");
        source->SetAttribute("type", "");
        source->SetAttribute("name", "CurrentImage");
    }
    // Left out when no extension is set, so loading does not turn a missing value into an empty
    // one.
    if (w.extensionInfo)
        child("Extension")->SetAttribute("value", w.extensionInfo);
    SetSettingsNumber(child("Scale"), "value", w.scale);
    SetSettingsNumber(child("Rotation"), "value", w.rotation);
    SetSettingsNumber(child("Opacity"), "value", w.gstate.opacity);
    SetSettingsNumber(child("Location"), "ontop", w.isFront ? 1 : 0);
    float r = 0, g = 0, b = 0;
    w.textData.TextRGBColor(&r, &g, &b);
    TiXmlElement* color = child("Color");
    SetSettingsNumber(color, "r", r);
    SetSettingsNumber(color, "g", g);
    SetSettingsNumber(color, "b", b);
    TiXmlElement* alignment = child("Alignment");
    SetSettingsNumber(alignment, "vertalign", int(w.vertalign));
    SetSettingsNumber(alignment, "horizalign", int(w.horizalign));
    SetSettingsNumber(alignment, "vertvalue", w.vertOffset);
    SetSettingsNumber(alignment, "horizvalue", w.horizOffset);
    SetSettingsNumber(alignment, "unit", 3);
    TiXmlElement* appearance = child("Appearance");
    appearance->SetAttribute("onscreen", "1.0");
    appearance->SetAttribute("onprint", "1.0");
    appearance->SetAttribute("fixedprint", "0.0");
    int start = -1, end = -1;
    pageRangeEnds(w.pages, start, end);
    TiXmlElement* range = child("PageRange");
    range->SetAttribute("start", start);
    range->SetAttribute("end", end);
    range->SetAttribute("even", 1);
    range->SetAttribute("odd", 1);
    // Directly follows PageRange for the same reason and holds the range as it was given, while
    // start and end keep just its outer numbers.
    root->LinkEndChild(new TiXmlText(w.pages ? w.pages : ""));
    TiXmlElement* tiles = child("Tiles");
    tiles->SetAttribute("value", w.isFullScreen ? "1" : "0");
    tiles->SetAttribute("x_step", int(w.horizontalSpacing));
    tiles->SetAttribute("y_step", int(w.verticalSpacing));
    return NewSettingsStream(m_document, PrintSettingsDocument(xml));
}

fz_matrix VTQPDFWatermark::VTQPDFWatermarkMaker::GetPreContentsInverseTransform(pdf_obj* page)
{
    return vtq::marks::GetPreContentsInverseTransform(page);
}

fz_matrix VTQPDFWatermark::VTQPDFWatermarkMaker::GenerateObjectTransform(fz_rect bounds, fz_rect rect)
{
    return m_watermark->GenerateObjectTransform(bounds, rect);
}

void VTQPDFWatermark::VTQPDFWatermarkMaker::GenerateFullScreenObjectTransform(fz_rect bounds, fz_rect rect,
                                                                             std::vector<fz_matrix>& tiles)
{
    m_watermark->GenerateFullScreenObjectTransform(bounds, rect, tiles);
}

void VTQPDFWatermark::VTQPDFWatermarkMaker::AddTextObjectToPages(VTQPDFCTTextData&, VTQPDFCTGstate&, const char* p)
{
    addToPages(false, p);
}

void VTQPDFWatermark::VTQPDFWatermarkMaker::AddImageObjectToPages(VTQPDFCTImageData&, VTQPDFCTGstate&, const char* p)
{
    addToPages(true, p);
}

// The form and the graphics state are built at the first page in range, so a range that matches no
// page adds nothing to the document.
void VTQPDFWatermark::VTQPDFWatermarkMaker::addToPages(bool image, const char* pages)
{
    fz_context* ctx = vtq::ctx();
    VTQPDFWatermark& w = *m_watermark;
    const int count = PageCount(m_document);
    // One form, settings and graphics state for every page: only where it stands differs.
    pdf_obj* piece = nullptr;
    pdf_obj* state = nullptr;
    bool attributed = false;
    for (int i = 0; i < count; ++i) {
        if (!NumberInString(i, count, pages))
            continue;
        pdf_obj* page = PageObject(m_document, i);
        if (page && !piece) {
            piece = image ? CreateImageXobject(w.imageData) : CreateTextXobject(w.textData);
            // At this point nothing has been drawn and no graphics state exists, so there is
            // nothing to release.
            if (!piece)
                return;
            w.setXObject(piece);
            state = CreateExtGState(w.gstate);
        }
        if (page) {
            const fz_rect bbox = pdf_dict_get_rect(ctx, piece, PDF_NAME(BBox));
            const fz_rect bounds = GetPageBounds(page);
            // A watermark in front gets a correcting matrix for each page, since pages differ in
            // the transforms their own content sets up. One drawn behind uses the identity.
            const fz_matrix P = w.isFront ? GetPreContentsInverseTransform(page) : fz_identity;
            const fz_matrix R = GetPageRotationMatrix(page, w.vertalign, w.horizalign, bounds, w.isFullScreen != 0,
                                                      RotationVariant::Watermark);
            if (w.isFullScreen) {
                std::vector<fz_matrix> tiles;
                GenerateFullScreenObjectTransform(bounds, bbox, tiles);
                if (w.isFront)
                    for (fz_matrix& t : tiles)
                        t = fz_concat(fz_concat(t, R), P);
                GenerateNewContentForFullScreen(piece, tiles, state, page, !w.isFront);
            } else {
                fz_matrix M;
                if (!image && w.autoSize) {
                    const int r = PageRotation(page);
                    // On a page turned by 90 or 270 degrees the width that a reader sees is the
                    // unrotated height. With a 600 by 800 page, a form 200 wide and 0.5, the
                    // factor is 600 * 0.5 / 200 = 1.5 upright and 800 * 0.5 / 200 = 2 when turned.
                    const float L = (r == 90 || r == 270) ? bounds.y1 - bounds.y0 : bounds.x1 - bounds.x0;
                    const float s = L * w.fontSizePercentage / (bbox.x1 - bbox.x0);
                    // Alignment needs the box at its final automatic size, so the scaled box is
                    // passed on, and the same scale is put in front of the resulting matrix.
                    const fz_rect rect = fz_transform_rect(bbox, fz_scale(s, s));
                    M = fz_concat(fz_concat(fz_scale(s, s), GenerateObjectTransform(bounds, rect)), R);
                } else {
                    M = fz_concat(GenerateObjectTransform(bounds, bbox), R);
                }
                // The correction comes last, after placement and page rotation, because it
                // converts the finished page position into the space in which the content is
                // drawn.
                if (w.isFront)
                    M = fz_concat(M, P);
                GenerateNewContent(piece, M, state, page, !w.isFront);
            }
            // The settings are written once the first page has settled the tile spacing.
            if (!attributed) {
                SetObjectAttr(piece);
                attributed = true;
            }
        }
    }
    // Releases the references held by this method. Both are null when no page matched, which
    // pdf_drop_obj accepts.
    pdf_drop_obj(ctx, state);
    pdf_drop_obj(ctx, piece);
}

// The caller owns the returned bitmap and has to destroy it; the mask is destroyed here because
// this form has no way to return it.
FPDF_BITMAP VTQPDFWatermark::RenderImage()
{
    FPDF_BITMAP image = nullptr;
    FPDF_BITMAP mask = nullptr;
    if (!RenderImage(image, mask))
        return nullptr;
    VTQPDFBitmap_Destroy(mask);
    return image;
}

bool VTQPDFWatermark::RenderImage(FPDF_BITMAP& image, FPDF_BITMAP& mask)
{
    // Both results are cleared first, so they are null rather than stale when the method returns
    // early.
    image = nullptr;
    mask = nullptr;
    fz_context* ctx = vtq::ctx();
    // The picture is taken from the form, not from the image data, so there is something to render
    // after a load or a Create but not right after SetImage or SetBitmap.
    if (!ctx || type != vtq_watermark_type_image || !xobject)
        return false;
    image = PieceImage(document, xobject, &mask);
    return image != nullptr;
}

// Writes the picture without its mask; the overload with two paths writes both.
bool VTQPDFWatermark::SaveImage(const char* path)
{
    FPDF_BITMAP image = RenderImage();
    const bool ok = WriteBitmapPng(image, path);
    VTQPDFBitmap_Destroy(image);
    return ok;
}

bool VTQPDFWatermark::SaveImage(const char* imagePath, const char* maskPath)
{
    FPDF_BITMAP image = nullptr;
    FPDF_BITMAP mask = nullptr;
    if (!RenderImage(image, mask))
        return false;
    const bool ok = WriteBitmapPng(image, imagePath);
    // The result of writing the mask is not reported: the returned value speaks for the image file
    // alone.
    WriteBitmapPng(mask, maskPath);
    VTQPDFBitmap_Destroy(image);
    VTQPDFBitmap_Destroy(mask);
    return ok;
}
