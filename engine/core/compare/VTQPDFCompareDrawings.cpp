/*
 * Overlays pages of two PDF documents in one generated document, with each side's paths and text
 * tinted in its own colour and opacity. VTQCompareContent turns the two page ranges into lists,
 * inserts one output page per position and sends the old page, then the new one, through
 * processPageCompare. That step parses both sides, lets copyObjects recolour and move the source's
 * objects across, and has the content generator write the result. Colours, opacities, ranges and
 * blend settings are members read during the run, so they must be set beforehand.
 */
#include "core/compare/VTQPDFCompareDrawings.h"

#include "core/appearance/VTQAPObjects.h"
#include "core/appearance/VTQPDFContentEngineFX.h"
#include "core/content/VTQPDFPageContentGenerator_DiffFiles.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "core/pageobjects/VTQPageObject.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Indexed by blendMode, so the order matters; the strings are PDF blend mode names and go into the
// graphics state unchanged.
constexpr const char* kBlendModes[16] = {"Normal",    "Multiply",   "Screen",     "Overlay",   "Darken",    "Lighten",
                                         "ColorDodge", "ColorBurn", "HardLight",  "SoftLight", "Difference",
                                         "Exclusion", "Hue",        "Saturation", "Color",     "Luminosity"};

int pageCount(VTQPDFDocument* doc)
{
    // Gives 0 for a null or unopened document and when counting fails, which makes GetPageNumbers
    // return an empty list.
    fz_context* ctx = vtq::ctx();
    volatile int count = 0;
    if (ctx && doc && doc->GetDocument())
        vtq::guarded(ctx, [&] { count = pdf_count_pages(ctx, doc->GetDocument()); });
    return count;
}

// A decimal that fits a signed 32-bit integer; false otherwise or for no digits.
bool readNumber(const std::string& text, long long& value)
{
    // Ten digits at most keeps the value well inside long long, so the range test below is
    // reliable: "2147483648" is converted and then rejected. The caller has already ruled out
    // anything but digits.
    if (text.empty() || text.size() > 10)
        return false;
    value = std::atoll(text.c_str());
    return value <= 2147483647LL;
}

// PDF text rendering modes: 3 (invisible) and 7 (clip only) are in neither set, so such text keeps
// its own opacities.
bool textFills(int render) { return render == 0 || render == 2 || render == 4 || render == 6; }
bool textStrokes(int render) { return render == 1 || render == 2 || render == 5 || render == 6; }

// Settings for one source page, shared by the whole recursion into its forms. The graft map is
// borrowed; processPageCompare creates and drops it.
struct Recolour {
    VTQColor color;
    float fillOpacity;
    float strokeOpacity;
    bool noFill;
    bool recolorFill;
    std::string blend;
    pdf_document* target;
    pdf_graft_map* graft;
};

// Recolours the objects and keeps those the overlay can show (shadings are left out); forms are
// copied into the overlay document and their contents recoloured the same way.
void copyObjects(VTQPageObjectList& from, VTQPageObjectList& into, const Recolour& r, int depth)
{
    fz_context* ctx = vtq::ctx();
    for (auto& object : from) {
        if (!object)
            continue;
        VTQGraphState& gs = object->graphState;
        const VTQPageObjectType type = object->type();
        if (type == VTQPageObjectPath || type == VTQPageObjectText) {
            const bool isPath = type == VTQPageObjectPath;
            auto* path = isPath ? static_cast<VTQPathObject*>(object.get()) : nullptr;
            const int render = isPath ? 0 : static_cast<VTQTextObject*>(object.get())->textState.render;
            if (isPath ? path->stroke : textStrokes(render)) {
                gs.stroke = r.color;
                gs.strokeAlpha = r.strokeOpacity;
            }
            if (isPath ? path->fillMode != 0 : textFills(render)) {
                if (isPath) {
                    // White fills usually act as background. With noFill they are removed, though
                    // a stroke on the same path stays; otherwise they remain white, since tinting
                    // them would cover the page with the compare colour.
                    const bool white = gs.fill.colorSpace && gs.fill.rgb() == 0xFFFFFFu;
                    if (white && r.noFill)
                        path->fillMode = 0;
                    else if (!white && r.recolorFill)
                        gs.fill = r.color;
                }
                gs.fillAlpha = r.fillOpacity;
                gs.strokeAlpha = r.strokeOpacity;
            }
            if (!isPath)
                gs.fill = r.color;
            gs.blendMode = r.blend;
        } else if (type == VTQPageObjectImage) {
            // Image pixels can't be recoloured through the graphics state, so only the opacity
            // changes and the image's blend mode is left alone.
            gs.fillAlpha = r.fillOpacity;
            gs.strokeAlpha = r.strokeOpacity;
        } else if (type == VTQPageObjectForm) {
            auto* form = static_cast<VTQFormObject*>(object.get());
            pdf_obj* volatile copy = nullptr;
            // Forms nested 32 levels deep or failing to graft are skipped, and from.clear() then
            // discards them along with the shadings.
            if (depth >= 32 || !vtq::guarded(ctx, [&] { copy = pdf_graft_mapped_object(ctx, r.graft, form->xobject); }) ||
                !copy)
                continue;
            form->xobject = copy;
            // Grafting returned a new reference, which is released here once the form has been
            // pointed at the copy.
            pdf_drop_obj(ctx, copy);
            VTQPageObjectList children;
            // Emptying form->objects first lets the recursive call refill it with only the objects
            // that are kept, in their original order.
            children.swap(form->objects);
            copyObjects(children, form->objects, r, depth + 1);
        } else {
            continue;
        }
        // The old stream index referred to the source page, so it is reset before the object joins
        // another list.
        object->contentStream = -1;
        object->dirty = true;
        into.push_back(std::move(object));
    }
    from.clear();
}

// A page's visible box before its rotation.
fz_rect unrotatedBox(VTQPDFPage& page) { return VTQPDFContentEngineFX::GetPageBounds(page.GetPageDict()); }

}  // namespace

// The two input documents are held as plain pointers and must outlive this object; only the output
// document is created here.
VTQPDFCompareDrawings::VTQPDFCompareDrawings(VTQPDFDocument* compare, VTQPDFDocument* compared)
    : docCompare(compare), docCompared(compared), docGenerate(std::make_unique<VTQPDFDocument>())
{
    docGenerate->CreateNewDocument();
}

VTQPDFCompareDrawings::VTQPDFCompareDrawings(VTQPDFDocument* compare, VTQPDFDocument* compared, const char* pagesOld,
                                             const char* pagesNew)
    : VTQPDFCompareDrawings(compare, compared)
{
    // Ranges are taken as a pair: if either is null, both members keep their defaults.
    if (pagesOld && pagesNew) {
        pagesCompare = pagesOld;
        pagesCompared = pagesNew;
    }
}

// Defaulted here, where VTQPDFDocument is a complete type, as destroying docGenerate requires.
VTQPDFCompareDrawings::~VTQPDFCompareDrawings() = default;

bool VTQPDFCompareDrawings::setColorCompare(const _VTQ_COLOR* color)
{
    // Null is refused and the previous colour stays in force.
    if (!color)
        return false;
    colorCompare = *color;
    return true;
}

bool VTQPDFCompareDrawings::setColorCompared(const _VTQ_COLOR* color)
{
    if (!color)
        return false;
    colorCompared = *color;
    return true;
}

// Expands a range text into 1-based page numbers, keeping order and duplicates: "3, 1-2,3" gives
// 3, 1, 2, 3 in a document of three or more pages. Null or empty text selects every page, but one
// bad item, such as "5-3", "1-2-3", a trailing comma or a page past the end, makes the whole
// result empty.
std::vector<int> VTQPDFCompareDrawings::GetPageNumbers(VTQPDFDocument* document, const char* pages)
{
    const int count = pageCount(document);
    std::vector<int> list;
    std::string text = pages ? pages : "";
    if (text.empty()) {
        for (int i = 1; i <= count; ++i)
            list.push_back(i);
        return list;
    }
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    // Text made only of spaces ends up here and counts as invalid, not as "all pages".
    if (text.empty() || text.find_first_not_of("0123456789-,") != std::string::npos)
        return {};
    size_t pos = 0;
    for (;;) {
        const size_t comma = text.find(',', pos);
        const std::string item = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        const size_t dash = item.find('-');
        long long a = 0, b = 0;
        if (dash == std::string::npos) {
            if (!readNumber(item, a) || a < 1 || a > count)
                return {};
            list.push_back(int(a));
        } else {
            const std::string second = item.substr(dash + 1);
            if (!readNumber(item.substr(0, dash), a) || second.find('-') != std::string::npos ||
                !readNumber(second, b) || a < 1 || a > b || b > count)
                return {};
            for (long long n = a; n <= b; ++n)
                list.push_back(int(n));
        }
        if (comma == std::string::npos)
            break;
        pos = comma + 1;
    }
    return list;
}

void VTQPDFCompareDrawings::processPageCompare(VTQPDFPage* overlay, VTQPDFPage* source, VTQPDFDocument* overlayDocument,
                                               VTQPDFDocument* sourceDocument, const _VTQ_COLOR& color,
                                               float fillOpacity, float strokeOpacity)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !overlay || !source || !overlayDocument || !sourceDocument)
        return;
    // Flattening precedes parsing so that the object lists are read from the flattened pages.
    overlay->Flatten(0);
    source->Flatten(0);
    overlay->ParseContent();
    source->ParseContent();
    auto& target = const_cast<VTQPageObjectList&>(overlay->GetObjects());
    auto& objects = const_cast<VTQPageObjectList&>(source->GetObjects());
    // Rotate may be inherited from the page tree, and a missing one is written as 0. Each call
    // overwrites it, so for a pair the new page's rotation stands.
    vtq::guarded(ctx, [&] {
        pdf_obj* rotate = pdf_dict_get_inheritable(ctx, source->GetPageDict(), PDF_NAME(Rotate));
        pdf_dict_put_int(ctx, overlay->GetPageDict(), PDF_NAME(Rotate), pdf_to_int(ctx, rotate));
    });
    pdf_graft_map* volatile graft = nullptr;
    if (!vtq::guarded(ctx, [&] { graft = pdf_new_graft_map(ctx, overlayDocument->GetDocument()); }))
        return;
    // Colour bytes are scaled to 0..1, so 51 becomes 0.2. A blendMode above 15 falls back to entry
    // 4, Darken.
    Recolour r{vtq::ap::rgbColor(color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f),
               fillOpacity,
               strokeOpacity,
               noFill != 0,
               recolorFill != 0,
               kBlendModes[blendMode > 15 ? 4 : blendMode],
               overlayDocument->GetDocument(),
               graft};
    // Objects are appended after those already in the overlay and leave the source page's list
    // empty.
    copyObjects(objects, target, r, 0);
    pdf_drop_graft_map(ctx, graft);
    if (pdf_name_eq(ctx, pdf_dict_get(ctx, overlay->GetPageDict(), PDF_NAME(Type)), PDF_NAME(Page))) {
        VTQPDFPageContentGenerator_DiffFiles generator(overlay);
        generator.GenerateContent();
    }
}

bool VTQPDFCompareDrawings::VTQCompareContent()
{
    if (!docCompare) {
        std::printf("docCompare is null!\n");
        return false;
    }
    if (!docCompared) {
        std::printf("docCompared is null!\n");
        return false;
    }
    if (!docGenerate) {
        std::printf("docGenerate is null!\n");
        return false;
    }
    fz_context* ctx = vtq::ctx();
    pdf_document* out = docGenerate->GetDocument();
    if (!ctx || !out || !docCompare->GetDocument() || !docCompared->GetDocument())
        return false;
    const int c1 = pageCount(docCompare), c2 = pageCount(docCompared);
    std::vector<int> list1 = GetPageNumbers(docCompare, pagesCompare.c_str());
    std::vector<int> list2 = GetPageNumbers(docCompared, pagesCompared.c_str());
    // An empty list on either side discards both ranges and pairs pages by number. With 3 old and
    // 5 new pages, 1 to 3 are paired and new pages 4 and 5 stand alone.
    if (list1.empty() || list2.empty()) {
        list1.clear();
        list2.clear();
        for (int i = 1; i <= std::min(c1, c2); ++i) {
            list1.push_back(i);
            list2.push_back(i);
        }
        for (int i = std::min(c1, c2) + 1; i <= std::max(c1, c2); ++i)
            (c1 < c2 ? list2 : list1).push_back(i);
    }
    const size_t n = std::min(list1.size(), list2.size());
    const size_t m = std::max(list1.size(), list2.size());
    for (size_t i = 0; i < m; ++i) {
        // Positions beyond the shorter list have one side only, taken from the longer list.
        const bool pair = i < n;
        const bool newAlone = !pair && list1.size() < list2.size();
        std::unique_ptr<VTQPDFPage> oldPage, newPage;
        if (pair || !newAlone)
            oldPage = std::make_unique<VTQPDFPage>(docCompare, list1[i] - 1);
        if (pair || newAlone)
            newPage = std::make_unique<VTQPDFPage>(docCompared, list2[i] - 1);
        // Width and height are maximised separately so both pages fit: 600x800 and 500x900 give
        // 600x900.
        fz_rect size = fz_empty_rect;
        for (VTQPDFPage* p : {oldPage.get(), newPage.get()})
            if (p) {
                const fz_rect box = unrotatedBox(*p);
                size.x1 = std::max(size.x1, box.x1 - box.x0);
                size.y1 = std::max(size.y1, box.y1 - box.y0);
            }
        size.x0 = size.y0 = 0;
        if (!docGenerate->InsertPage(int(i), _VTQ_SIZE{size.x1, size.y1}))
            continue;
        VTQPDFPage overlay(docGenerate.get(), int(i));
        if (oldPage)
            processPageCompare(&overlay, oldPage.get(), docGenerate.get(), docCompare, colorCompare, fillOpacityCompare,
                               strokeOpacityCompare);
        if (newPage)
            processPageCompare(&overlay, newPage.get(), docGenerate.get(), docCompared, colorCompared,
                               fillOpacityCompared, strokeOpacityCompared);
    }
    return true;
}
