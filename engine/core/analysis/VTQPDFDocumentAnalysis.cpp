// The engine document's whole-document analysis: image extraction, the image-only test, image
// data size, page ranges, the declared standard, the language and the attachment count.
#include "core/analysis/VTQAnnotSubtypeCensus.h"
#include "core/analysis/VTQGPUCallback.h"
#include "core/analysis/VTQPDFDescern.h"
#include "core/analysis/VTQPageAnalysis.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/fonts/CropFont.h"
#include "core/fonts/VTQFontMapper.h"
#include "core/optimize/VTQOptimizeState.h"
#include "core/page/VTQPDFPage.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <set>
#include <cstdio>
#include <limits>
#include <memory>

namespace {

// True when the list holds nothing but images and forms that themselves pass this test, so an
// empty list or an empty form passes too. Nesting beyond depth 32 counts as not being an image.
bool isImageForm(const VTQPageObjectList& objects, int depth)
{
    if (depth > 32)
        return false;
    for (const auto& object : objects) {
        if (object->type() == VTQPageObjectImage)
            continue;
        if (object->type() == VTQPageObjectForm &&
            isImageForm(static_cast<const VTQFormObject&>(*object).objects, depth + 1))
            continue;
        return false;
    }
    return true;
}

}  // namespace

bool IsImageForm(const VTQPageObjectList& objects)
{
    return isImageForm(objects, 0);
}

int VTQPDFDocument::ExtractImage(const char* folder, ImageNameCallback name)
{
    std::vector<int> pages(static_cast<size_t>(std::max(0, GetPageCount())));
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i] = static_cast<int>(i);
    if (!m_document || !folder)
        return 0;
    // The overload below returns before its own reset when the list is empty, so the cancel flag
    // is cleared here.
    if (pages.empty()) {
        m_optimizeState->cancelRequested = 0;
        return 0;
    }
    return ExtractImage(folder, pages, name);
}

int VTQPDFDocument::ExtractImage(const char* folder, const std::vector<int>& pages, ImageNameCallback name)
{
    if (!m_document || !folder || pages.empty())
        return 0;
    // A cancel requested before this call is forgotten; only one that arrives while it runs has an
    // effect.
    m_optimizeState->cancelRequested = 0;
    const int count = GetPageCount();
    int written = 0;
    for (int index : pages) {
        // The flag is looked at between pages and between objects, so an image being written is
        // finished first, and files already written stay in the folder.
        if (m_optimizeState->cancelRequested)
            break;
        // Indices outside the document are skipped. A page listed twice is extracted twice.
        if (index < 0 || index >= count)
            continue;
        VTQPDFPage page(this, index);
        if (!page.IsValid())
            continue;
        page.ParseContent();
        int onPage = 0;
        for (int i = 0; i < page.CountObjects(); ++i) {
            if (m_optimizeState->cancelRequested)
                break;
            // Only the page's own objects are looked at; an image inside a form is not extracted.
            if (page.GetObject(i)->type() != VTQPageObjectImage)
                continue;
            std::string file;
            // The callback gets the page index and the numbers of images written so far on this
            // page and in all, each counted from 0. Both counts rise only after a successful
            // write, so the image after a failed one is offered the same numbers. The name comes
            // without an extension, which is added below.
            if (name) {
                file = name(index, onPage, written);
            } else {
                char text[32];
                // Numbered over the whole call and from 1, so the first file is img-0001 whichever
                // page it comes from.
                std::snprintf(text, sizeof text, "img-%04d", written + 1);
                file = text;
            }
            // A JPEG goes out as the file holds it; every other image as a lossless PNG, so
            // that no picture loses more than it had.
            const std::string base = std::string(folder) + "/" + file;
            if (VTQExtractStoredJPEG(page, (base + ".jpg").c_str(), i) ||
                VTQExtractImage(page, (base + ".png").c_str(), i)) {
                ++written;
                ++onPage;
            }
        }
        if (m_optimizeState->cancelRequested)
            break;
    }
    return written;
}

// Sets the flag and returns at once; the running ExtractImage stops at its next check and returns
// the count it has reached.
void VTQPDFDocument::CancelExtractImage()
{
    m_optimizeState->cancelRequested = 1;
}

// One page that fails settles the answer. Pages that cannot be opened are skipped, so a document
// without a readable page passes.
bool VTQPDFDocument::IsImageDoc()
{
    if (!m_document)
        return false;
    const int count = GetPageCount();
    for (int index = 0; index < count; ++index) {
        VTQPDFPage page(this, index);
        if (!page.IsValid())
            continue;
        page.ParseContent();
        if (page.CountObjects() == 0)
            return false;
        const _VTQ_RECT box = page.GetBounds();
        const float pageWidth = box.right - box.left, pageHeight = box.top - box.bottom;
        fz_rect united = {0, 0, 0, 0};
        for (const auto& object : page.GetObjects()) {
            // The first object's bounds replace the empty starting box, so that the page origin is
            // not counted as covered area.
            if (united.x1 - united.x0 < 1 || united.y1 - united.y0 < 1)
                united = object->bounds;
            else
                united = fz_union_rect(united, object->bounds);
            // Tested after each object and not once at the end, so the first object must already
            // span half the page both ways. On a page of 600 by 800, a first picture of 300 by 400
            // passes, while one of 200 by 800 fails even if later ones fill the rest.
            const bool wide = united.x1 - united.x0 >= pageWidth / 2 && united.y1 - united.y0 >= pageHeight / 2;
            const bool picture =
                object->type() == VTQPageObjectImage ||
                (object->type() == VTQPageObjectForm && IsImageForm(static_cast<const VTQFormObject&>(*object).objects));
            if (!wide || !picture)
                return false;
        }
    }
    return true;
}

uint32_t VTQPDFDocument::GetImageSize()
{
    uint64_t total = 0;
    const int count = GetPageCount();
    for (int index = 0; index < count; ++index) {
        VTQPDFPage page(this, index);
        if (page.IsValid())
            total += VTQGetImageSize(page);
    }
    // Summed in 64 bits and then capped, so a total of 5,000,000,000 is returned as 4,294,967,295
    // and does not wrap round to a small number.
    return static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
}

std::vector<uint32_t> VTQPDFDocument::GetPageNumbers(const std::string& range)
{
    std::vector<uint32_t> out;
    const int count = GetPageCount();
    if (range.empty()) {
        for (int i = 1; i <= count; ++i)
            out.push_back(static_cast<uint32_t>(i));
        return out;
    }
    std::string text;
    for (char c : range) {
        // Blanks are removed before parsing, so "1 2" is read as 12. Any other character besides
        // digits, dash and comma rejects the whole range.
        if (c == ' ')
            continue;
        if (!(c >= '0' && c <= '9') && c != '-' && c != ',')
            return {};
        text += c;
    }
    // Takes digits only and at most nine of them, which keeps the value far from overflow. An
    // empty string fails, and that is what turns away "-3", "3-" and ",,".
    auto number = [](const std::string& s, int64_t& value) {
        if (s.empty() || s.size() > 9)
            return false;
        value = 0;
        for (char c : s) {
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + (c - '0');
        }
        return true;
    };
    size_t start = 0;
    // The comparison includes the end of the text, so a trailing comma produces one last empty
    // part, and "1," is rejected.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Splits at the first dash. For "2-3-4" the second half is "3-4", which number() refuses
        // because of its dash.
        const size_t dash = part.find('-');
        int64_t a = 0, b = 0;
        if (dash == std::string::npos) {
            if (!number(part, a) || a < 1 || a > count)
                return {};
            b = a;
        } else if (!number(part.substr(0, dash), a) || !number(part.substr(dash + 1), b) || a < 1 || a > b ||
                   b > count) {
            return {};
        }
        // Parts are added in the order written and repeats are kept: "3,1-3" lists page 3 twice.
        for (int64_t n = a; n <= b; ++n)
            out.push_back(static_cast<uint32_t>(n - 1));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out;
}

PDFStandardType VTQPDFDocument::GetDocStandardType() const
{
    // A new reader for each call, because its part and level would otherwise carry over from the
    // one before.
    VTQPDFDescern descern(m_document);
    return descern.GetType();
}

int VTQPDFDocument::SetLanguage(const char* utf8)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document || !utf8)
        return 0;
    volatile int ok = 0;
    fz_try(ctx) {
        pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, m_document), PDF_NAME(Root));
        // A file whose catalog is missing or is not a dictionary is left as it is, and 0 is
        // returned.
        if (pdf_is_dict(ctx, root)) {
            pdf_dict_del(ctx, root, PDF_NAME(Lang));
            // Stored as a text string: PDFDocEncoding where it fits, else UTF-16BE.
            pdf_dict_put_text_string(ctx, root, PDF_NAME(Lang), utf8);
            ok = 1;
        }
    }
    fz_catch(ctx) {
        ok = 0;
    }
    return ok;
}

// No entry, an entry that is not a string and a MuPDF error all give an empty string, so the
// caller cannot tell them apart.
std::string VTQPDFDocument::GetLanguage() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return {};
    std::string out;
    fz_try(ctx) {
        pdf_obj* lang = pdf_dict_get(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, m_document), PDF_NAME(Root)), PDF_NAME(Lang));
        if (pdf_is_string(ctx, lang))
            out = pdf_to_text_string(ctx, lang);
    }
    fz_catch(ctx) {
        out.clear();
    }
    return out;
}

int VTQPDFDocument::GetAttachmentCount() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return 0;
    volatile int count = 0;
    fz_try(ctx) {
        // Fetched only to see whether a tree is there; pdf_load_name_tree finds it again from the
        // document by itself.
        pdf_obj* tree = pdf_dict_get(ctx, pdf_dict_get(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, m_document), PDF_NAME(Root)),
                                                       PDF_NAME(Names)),
                                     PDF_NAME(EmbeddedFiles));
        if (tree) {
            // Flattens the tree's nested nodes into one new dictionary, whose length is the number
            // of names. The dictionary belongs to this method and has to be dropped. Files
            // attached through annotations are not in this tree and are not counted.
            pdf_obj* flat = pdf_load_name_tree(ctx, m_document, PDF_NAME(EmbeddedFiles));
            count = pdf_dict_len(ctx, flat);
            pdf_drop_obj(ctx, flat);
        }
    }
    fz_catch(ctx) {
        count = 0;
    }
    return count;
}

// Makes one new page that holds the content of all the listed ones. It is a copy of the lowest
// listed page, put in at that page's index, with the others combined onto it in page order. The
// listed pages are not removed here. The list is taken by value because it gets sorted and
// filtered.
void VTQPDFDocument::MergePage(std::vector<int> pages)
{
    std::sort(pages.begin(), pages.end());
    const int count = GetPageCount();
    pages.erase(std::remove_if(pages.begin(), pages.end(), [&](int i) { return i < 0 || i >= count; }), pages.end());
    if (pages.empty())
        return;
    // Handles on the listed pages hold their dictionaries, which the insertion does not move.
    std::vector<std::unique_ptr<VTQPDFPage>> listed;
    for (int index : pages) {
        listed.push_back(std::make_unique<VTQPDFPage>(this, index));
        listed.back()->ParseContent();
    }
    // The handles above have to be opened before this insertion, which moves the pages from that
    // index on by one: with pages 2 and 5, what was page 5 becomes page 6.
    std::unique_ptr<VTQPDFPage> copy(CopyPage(pages.front()));
    if (!copy || !AddPage(pages.front(), copy.get()))
        return;
    VTQPDFPage merged(this, pages.front());
    merged.ParseContent();
    // Starts at 1 because the copy already holds the first page's content.
    for (size_t i = 1; i < listed.size(); ++i)
        merged.CombinePage(listed[i].get());
}

namespace {

// One page of a merged picture: its handle and its size there in whole pixels.
struct MergedPage {
    std::unique_ptr<VTQPDFPage> page;
    int width = 0;
    int height = 0;
};

// The listed pages that exist, in order, with the size of the picture that stacks them: as wide
// as the widest, as high as all of them. False when nothing is left or the size is out of range.
bool mergeLayout(VTQPDFDocument& document, const std::vector<int>& pages, int scale, std::vector<MergedPage>& kept,
                 int& width, int& height)
{
    const int count = document.GetPageCount();
    float widest = 0;
    int64_t totalHeight = 0;
    for (int index : pages) {
        if (index < 0 || index >= count)
            continue;
        auto page = std::make_unique<VTQPDFPage>(&document, index);
        if (!page->IsValid())
            continue;
        page->ParseContent();
        const _VTQ_RECT b = page->GetBounds();
        float w = b.right - b.left, h = b.top - b.bottom;
        // The rotation counts quarter turns, and an odd number of them lays the page on its side.
        if (page->GetRotation() % 2 == 1)
            std::swap(w, h);
        widest = std::max(widest, w * static_cast<float>(scale));
        // Cut to whole pixels after each page, as the heights stored below are, so that the rows
        // add up: two pages of 100.6 at scale 1 give 200, not 201.
        totalHeight = static_cast<int64_t>(static_cast<double>(totalHeight) + h * static_cast<double>(scale));
        // The parsed handle moves into the list along with the size, so that DrawMergeImage
        // renders from it without opening the page again.
        kept.push_back({std::move(page), static_cast<int>(w * static_cast<float>(scale)),
                        static_cast<int>(h * static_cast<float>(scale))});
    }
    const int64_t wide = static_cast<int64_t>(widest);
    // Checked on the 64-bit values, before the casts to int below could cut them off. The list may
    // already be filled when this returns false.
    if (kept.empty() || wide <= 0 || totalHeight <= 0 || wide > INT32_MAX || totalHeight > INT32_MAX)
        return false;
    width = static_cast<int>(wide);
    height = static_cast<int>(totalHeight);
    return true;
}

}  // namespace

// Works out the layout without drawing. Either pointer may be null, and on failure neither is
// written.
bool VTQPDFDocument::GetMergeImageSize(const std::vector<int>& pages, int scale, int* width, int* height)
{
    std::vector<MergedPage> kept;
    int w = 0, h = 0;
    if (!m_document || scale <= 0 || !mergeLayout(*this, pages, scale, kept, w, h))
        return false;
    if (width)
        *width = w;
    if (height)
        *height = h;
    return true;
}

bool VTQPDFDocument::DrawMergeImage(const std::vector<int>& pages, int scale, int flags, VTQBitmap* target)
{
    std::vector<MergedPage> kept;
    int width = 0, height = 0;
    if (!m_document || !target || !target->buffer || scale <= 0 || !mergeLayout(*this, pages, scale, kept, width, height))
        return false;
    // The low byte of the format is its number of bits per pixel, so 32 gives 4 bytes.
    const int bpp = (target->format & 0xff) / 8;
    // The bitmap must have exactly the size that GetMergeImageSize gives for the same pages and
    // scale. Its stride is the caller's choice, but formats below 24 bits are refused.
    if (target->width != width || target->height != height || bpp < 3)
        return false;
    int64_t top = 0;
    for (const MergedPage& k : kept) {
        // Narrower pages are centred: one 600 wide in a picture 800 wide starts at column 100.
        const int left = (width - k.width) / 2;
        // The height test keeps a page from being drawn past the last row of the buffer. The part
        // keeps the target's stride, so that each of its rows steps over the full width of the
        // picture.
        if (k.width > 0 && k.height > 0 && top + k.height <= height) {
            // Each page draws straight into its own part of the picture, over what is there.
            VTQBitmap part{k.width, k.height, target->stride, target->format,
                           target->buffer + top * target->stride + static_cast<int64_t>(left) * bpp};
            // Rotation 0: the page's own rotation is part of how it is shown.
            k.page->RenderBitmap(&part, 0, 0, k.width, k.height, 0, flags, 1, -1);
        }
        top += k.height;
    }
    return true;
}

// Returns a new bitmap that nothing here frees, so it passes to the caller. A size that cannot be
// worked out, a limit that is too low and a failed allocation all give null.
VTQBitmap* VTQPDFDocument::GetMergeImage(const std::vector<int>& pages, uint32_t byteLimit, int scale, int flags)
{
    int width = 0, height = 0;
    if (!GetMergeImageSize(pages, scale, &width, &height))
        return nullptr;
    // Tested before allocating, at four bytes for each pixel and in 64 bits so that the product
    // cannot wrap: 10000 by 10000 needs a limit of at least 400,000,000.
    if (static_cast<uint64_t>(byteLimit) < static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4)
        return nullptr;
    VTQBitmap* image = VTQPDFBitmap_Create(width, height, VTQPDFBitmap_Argb);
    if (!image)
        return nullptr;
    // White with alpha 0, so the margins beside narrower pages stay transparent.
    VTQPDFBitmap_FillRect(image, 0, 0, image->width, image->height, 0x00FFFFFF);
    DrawMergeImage(pages, scale, flags, image);
    return image;
}

GPUCallback& GPUCallback::GetInstance()
{
    // Created on the first call and kept until the process ends. The language makes the creation
    // thread-safe, but not later access to the two fields.
    static GPUCallback instance;
    return instance;
}

// Replaces the callback for the whole process, not just for this document. Only the pointers are
// kept, so what they point to must live as long as they are in use.
void VTQPDFDocument::SetGPUCallback(_GPUCallbackObject object)
{
    GPUCallback& holder = GPUCallback::GetInstance();
    holder.callback = object.callback;
    holder.context = object.context;
}

void VTQPDFDocument::CropDoc(const unsigned char* data, unsigned int size, const char* name)
{
    if (m_document)
        CropFont::CropDocument(m_document, data, size, name);
}

// A record handed in before the engine has started is dropped, not kept for later, so this has to
// be called after initialisation.
void VTQPDFDocument::SetCallBackFont(_VTQDOCFONT_CALLBACK* record)
{
    // The font mapper exists only while the engine runs.
    if (VTQLibrary::IsInitialized())
        VTQFontMapper::SetCallBack(record);
}

std::vector<int> VTQPDFDocument::FirstPagesWithAnnotSubtypes(const std::vector<std::string>& subtypes) const
{
    // The upper bound is cut down to the page count by the function called.
    return VTQFirstPagesWithAnnotSubtypes(*this, subtypes, 0, std::numeric_limits<int>::max());
}

VTQTransientObjects::VTQTransientObjects(const VTQPDFDocument& document) : m_document(document)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* pdf = document.GetDocument();
    if (ctx && pdf)
        vtq::guarded(ctx, [&] {
            // With unsaved changes, or if a call in here fails, m_marked stays false and the
            // destructor lets nothing go.
            if (pdf_has_unsaved_changes(ctx, pdf))
                return;
            pdf_mark_xref(ctx, pdf);
            m_marked = true;
        });
}

// Drops objects read since the mark, so a pointer merely borrowed from the document in that time
// must not be used afterwards. The document is held by reference and has to outlive this object.
VTQTransientObjects::~VTQTransientObjects()
{
    fz_context* ctx = vtq::ctx();
    pdf_document* pdf = m_document.GetDocument();
    // Changed meanwhile (by what ran inside): what was read stays.
    if (m_marked && ctx && pdf && !pdf_has_unsaved_changes(ctx, pdf))
        vtq::guarded(ctx, [&] { pdf_clear_xref_to_mark(ctx, pdf); });
}

std::vector<int> VTQFirstPagesWithAnnotSubtypes(const VTQPDFDocument& document, const std::vector<std::string>& subtypes,
                                                int fromPage, int toPage)
{
    // The slots match subtypes one for one: asked for Widget and Link where only page 1 has a
    // link, the result is -1 and 1. It is returned as it stands, all -1, if the pages cannot be
    // counted.
    std::vector<int> first(subtypes.size(), -1);
    fz_context* ctx = vtq::ctx();
    pdf_document* pdf = document.GetDocument();
    if (!ctx || !pdf || subtypes.empty())
        return first;
    int count = 0;
    if (!vtq::guarded(ctx, [&] { count = pdf_count_pages(ctx, pdf); }))
        return first;
    // The number of slots still at -1; both loops end as soon as it reaches 0.
    size_t missing = subtypes.size();
    // MuPDF's page lookup guards against loops in the page tree; a page it cannot reach is
    // passed over.
    for (int pageIndex = std::max(0, fromPage); pageIndex < std::min(count, toPage) && missing > 0; ++pageIndex) {
        // Guarded page by page, so an error gives up the rest of that page and the search goes on
        // with the next.
        vtq::guarded(ctx, [&] {
            pdf_obj* annots = pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, pdf, pageIndex), PDF_NAME(Annots));
            const int length = pdf_array_len(ctx, annots);
            for (int i = 0; i < length && missing > 0; ++i) {
                const char* subtype = pdf_to_name(ctx, pdf_dict_get(ctx, pdf_array_get(ctx, annots, i), PDF_NAME(Subtype)));
                // Does not stop at the first match, so a subtype listed twice gets both slots
                // filled; otherwise missing could not reach 0.
                for (size_t k = 0; k < subtypes.size(); ++k)
                    if (first[k] < 0 && subtypes[k] == subtype) {
                        first[k] = pageIndex;
                        --missing;
                    }
            }
        });
    }
    return first;
}
