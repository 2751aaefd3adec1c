/*
 * Holds the one open document, its current page and the pictures and tables made from them, as
 * static state shared by all callers. init comes first; load_document then closes what was open
 * and takes either an image or a PDF. For a PDF, load_page parses a page, finds its covered
 * objects, builds the text page without losing track of them, and feeds the fonts; get_image_path
 * draws the current page at two resolutions. Pages belong to open_pages_ and must be deleted
 * before the document, and the text page before its page.
 */
#include "conversion/input/pdf_manager.h"

#include "conversion/fonts/font_data_base.h"
#include "conversion/input/covered_chars.h"
#include "conversion/paths/pdf_path.h"
#include "conversion/utils/nim_cv_utils.h"
#include "conversion/utils/nim_logger.h"
#include "conversion/utils/numeric.h"
#include "conversion/utils/pdf_utils.h"

#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/navigation/VTQStoredStructure.h"
#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFTextPage.h"
#include "core/render/VTQSubsetRender.h"

#include <opencv2/imgproc.hpp>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace nimbra::base {

font::PDFFontManager PDFManager::font_manager_;
// Counts from 1 once something is loaded, unlike the index given to load_page; an image input is
// page 1.
int32_t PDFManager::current_page_index_ = -1;
// Pixels per page point in page_hd_image_, set by get_image_path.
float PDFManager::current_image_ratio_ = 1.0f;
cv::Mat PDFManager::page_image_;
// Pixels per page point in page_image_: 1 unless the page is past the picture budget.
float PDFManager::page_image_scale_ = 1.0f;
cv::Mat PDFManager::page_hd_image_;
VTQPDFDocument* PDFManager::doc_ = nullptr;
// The current page, borrowed from open_pages_, which owns it.
VTQPDFPage* PDFManager::page_ = nullptr;
VTQPDFTextPage* PDFManager::text_page_ = nullptr;
PDFManager::Progress PDFManager::progress_;
bool PDFManager::page_word_break_ = false;
int32_t PDFManager::total_page_count_ = 0;
float PDFManager::page_height_ = 0;
float PDFManager::page_width_ = 0;
Rect PDFManager::page_rect_;
bool PDFManager::last_load_succeeded_ = false;
// Every page handed out by load_page and not yet closed. close_page frees a handle only if it is
// found here.
std::unordered_set<VTQPDFPage*> PDFManager::open_pages_;
std::unordered_map<uint32_t, CharMap> PDFManager::no_unicode_map;
std::vector<CharMap> PDFManager::no_unicode_group;
// Object number of a page to its zero-based place in the page tree walk.
std::unordered_map<uint32_t, uint32_t> PDFManager::obj_page_map;
std::map<int, std::vector<Point>> PDFManager::page_bookmark_map;

namespace {

// Null before init, after release and when FreeType could not start.
FT_Library g_ft_library = nullptr;

// Outline items per level, and how deep the outline is followed.
constexpr int kOutlineItemsPerLevel = 500;
constexpr int kOutlineDepth = 64;
constexpr int kImageLongSide = 2048;
constexpr int kRecognitionLongSide = 4200;
// Page coordinates are floats, which hold every whole point only up to 2^24; MuPDF's device
// space ends there too. A box reaching past it is damaged (a number that overflowed, say): no
// text or picture of the page can be placed on it to the point.
constexpr float kLargestPageCoordinate = 16777216.0f;

// Written as a negated "not greater" so that NaN, for which every comparison is false, is refused
// along with values that are too large.
bool box_in_range(const _VTQ_RECT& box)
{
    for (float v : {box.left, box.bottom, box.right, box.top})
        if (!(std::fabs(v) <= kLargestPageCoordinate))
            return false;
    return true;
}

using nimbra::NIMLogger;

// The size before insertion is the next index, so a repeated number keeps its first index and uses
// none up: 12, 15, 12, 20 gives 12 to 0, 15 to 1 and 20 to 2.
void get_obj_page_map_from_kids(const std::vector<uint32_t>& walk, std::unordered_map<uint32_t, uint32_t>& map)
{
    for (uint32_t number : walk)
        map.emplace(number, (uint32_t)map.size());
}

// Zero-based page of an outline item, or -1 for none. An action takes precedence over a
// destination.
int outline_page(const VTQStoredOutlineItem& item, const std::vector<uint32_t>& pages)
{
    if (item.hasAction)
        return item.actionPage;
    switch (item.destKind) {
    case VTQStoredOutlineItem::NamedDest:
        return item.destValue < 0 ? -1 : item.destValue;
    // The destination is an object number, looked up in the page list; 0 matches nothing, and if a
    // number occurs twice the later page wins.
    case VTQStoredOutlineItem::PageDest: {
        int found = -1;
        for (size_t i = 0; i < pages.size(); ++i)
            if (item.destValue != 0 && pages[i] == (uint32_t)item.destValue)
                found = (int)i;
        return found;
    }
    case VTQStoredOutlineItem::NumberDest:
        return item.destValue;
    default:
        return -1;
    }
}

// Copies one level and, through recursion, the levels below it. An item with neither mark of an
// outline entry ends its level, keeping the items already copied; so does reaching the limit per
// level.
void get_outline(const std::vector<VTQStoredOutlineItem>& level, const std::vector<uint32_t>& pages,
                 std::vector<Outline>& out)
{
    int k = 0;
    for (const VTQStoredOutlineItem& item : level) {
        if (!item.typeIsOutlinesString && !item.hasParent)
            return;
        Outline outline;
        outline.title = item.title;
        outline.page = outline_page(item, pages);
        get_outline(item.children, pages, outline.children);
        out.push_back(std::move(outline));
        if (++k == kOutlineItemsPerLevel)
            return;
    }
}

}  // namespace

void PDFManager::init()
{
    VTQLibrary::VTQInitialize();
    // A second call keeps the library it already has. On failure the pointer is set back to null,
    // which get_ft_library then returns.
    if (!g_ft_library && FT_Init_FreeType(&g_ft_library) != 0)
        g_ft_library = nullptr;
    font::PDFFontManager::load_font_info();
}

void PDFManager::release()
{
    VTQLibrary::VTQTerminate();
    if (g_ft_library)
        FT_Done_FreeType(g_ft_library);
    // Cleared so that a later init creates a new library instead of keeping the freed one.
    g_ft_library = nullptr;
    font::FontDataBase::get_instance().clear();
}

FT_Library PDFManager::get_ft_library()
{
    return g_ft_library;
}

// Image input: one pixel counts as one page unit, and the box starts at 0,0. doc_ and page_ stay
// null, so load_page refuses and get_transform_page_rect answers from the width and height.
ErrorCode PDFManager::load_document(const std::string& image_path)
{
    close_document();
    NIMLogger::info() << "load_document\t" << "load image " << image_path << ".";
    page_image_ = nimbra::utils::NimCVUtils::load_image(image_path);
    // A real copy: assigning a cv::Mat shares its pixels, and drawing on one picture would change
    // the other.
    page_hd_image_ = page_image_.clone();
    page_image_scale_ = 1.0f;
    if (page_image_.empty()) {
        NIMLogger::error() << "load_document\t" << "load image " << image_path << " failed.";
        return kLoadFailed;
    }
    current_page_index_ = 1;
    page_rect_ = {0, 0, (float)page_image_.cols, (float)page_image_.rows};
    page_height_ = (float)page_image_.rows;
    page_width_ = (float)page_image_.cols;
    return kSuccess;
}

// The document already open is closed first, even if the new one then fails to open. doc_ is set
// after a successful open, so a failure leaves no document behind.
ErrorCode PDFManager::load_document(const std::string& pdf_path, const std::string& password)
{
    close_document();
    if (pdf_path.empty()) {
        NIMLogger::warning() << "load_document\t" << "input path is empty, please input valid path.";
        return kLoadFailed;
    }
    auto* document = new VTQPDFDocument();
    if (const int opened = document->LoadDocument(pdf_path.c_str(), password.c_str()); opened != 0) {
        delete document;
        // The engine's open codes: 2 no such file, 4 password required or wrong.
        const ErrorCode result = opened == 2 ? kFileNotFound : opened == 4 ? kPasswordRequired : kLoadFailed;
        NIMLogger::error() << "load_document\t" << "open file " << pdf_path << " failed: " << error_message(result);
        return result;
    }
    doc_ = document;
    total_page_count_ = doc_->GetPageCount();
    get_obj_page_map_from_kids(VTQPageTreeObjectNumbers(doc_), obj_page_map);
    NIMLogger::info() << "load_document\t" << "open file " << pdf_path << " success, page count is: "
                      << total_page_count_;
    return kSuccess;
}

void PDFManager::close_document()
{
    // A page must not outlive its document.
    delete text_page_;
    text_page_ = nullptr;
    for (VTQPDFPage* page : open_pages_)
        delete page;
    open_pages_.clear();
    if (doc_) {
        delete doc_;
        doc_ = nullptr;
        total_page_count_ = 0;
    }
    obj_page_map.clear();
    page_bookmark_map.clear();
    font_manager_.clear();
    // The page was deleted with open_pages_ above, so only the pointer is left to clear.
    page_ = nullptr;
    text_page_ = nullptr;
    last_load_succeeded_ = false;
}

// Takes a zero-based index; the log counts from 1. The page returned stays owned by the manager
// and is given back through close_page or close_document. An index out of range leaves the current
// page as it was, while a page that cannot be used clears it.
VTQPDFPage* PDFManager::load_page(int32_t index)
{
    if (index < 0 || !doc_ || index >= total_page_count_) {
        NIMLogger::warning() << "load_page\t" << "load page index is: " << index + 1
                             << ", but page count is: " << total_page_count_;
        return nullptr;
    }
    NIMLogger::info() << "load_page\t" << "load page " << index + 1 << ".";
    auto* page = new VTQPDFPage(doc_, index);
    const bool valid = page->IsValid();
    if (!valid || !box_in_range(page->GetBounds())) {
        delete page;
        page_ = nullptr;
        last_load_succeeded_ = false;
        NIMLogger::error() << "load_page\t" << "load page " << index + 1
                           << (valid ? " failed: its page box is out of range." : " failed.");
        return nullptr;
    }
    // Parsing must come before get_covered_objs below, which reads the page's objects.
    page->ParseContent();
    open_pages_.insert(page);
    page_ = page;
    last_load_succeeded_ = true;
    _VTQ_SIZE size = page->GetSize();
    page_height_ = size.height;
    page_width_ = size.width;
    // A page loaded over one still open replaces it as the current page.
    delete text_page_;
    nimbra::utils::PDFUtils::forget_font_metrics();
    // The covered set is made first because the text page takes it at construction, and the font
    // manager in turn reads the finished text page.
    text_page_ = new VTQPDFTextPage(page, get_covered_objs(page));
    font_manager_.load_page_font(page, text_page_);
    current_page_index_ = index + 1;
    // The box the engine sizes and draws the page by: the crop box inside the media box, the
    // media box where the crop box is missing or lies outside it, a letter page where neither holds.
    const _VTQ_RECT box = page->GetBounds();
    page_rect_ = {box.left, box.bottom, box.right, box.top};
    return page_;
}

// The handle is looked up by address before it is used, so null, an unknown pointer or a page
// closed earlier does nothing.
void PDFManager::close_page(void* page)
{
    auto open = open_pages_.find(static_cast<VTQPDFPage*>(page));
    if (!page || open == open_pages_.end())
        return;
    open_pages_.erase(open);
    // The text page belongs to the current page and has to go before it. Closing another open page
    // leaves both in place.
    if (page == page_) {
        delete text_page_;
        text_page_ = nullptr;
        page_ = nullptr;
    }
    delete static_cast<VTQPDFPage*>(page);
    page_width_ = page_height_ = 0;
    current_image_ratio_ = 1.0f;
    page_image_scale_ = 1.0f;
    page_rect_ = {0, 0, 0, 0};
    NIMLogger::info() << "close_page\t" << "close page: " << current_page_index_;
}

void PDFManager::get_page_matrix(float m[6])
{
    get_page_matrix_of(page_, m);
}

// Gives the matrix that turns the page box upright and moves its lower left corner to 0,0, with y
// still up. Rotation is in clockwise quarter turns.
void get_page_matrix_of(VTQPDFPage* page, float m[6])
{
    const float identity[6] = {1, 0, 0, 1, 0, 0};
    // Filled in first, so the caller has a usable matrix even for a null page.
    std::copy(identity, identity + 6, m);
    if (!page)
        return;
    _VTQ_RECT r = page->GetBounds();
    switch (page->GetRotation()) {
    // x' = y - bottom and y' = right - x. On a 612 by 792 box at the origin, (0,0) goes to (0,612)
    // and (612,792) to (792,0): the page is now 792 wide and 612 high.
    case 1: {
        const float v[6] = {0, -1, 1, 0, -r.bottom, r.right};
        std::copy(v, v + 6, m);
        break;
    }
    case 2: {
        const float v[6] = {-1, 0, 0, -1, r.right, r.top};
        std::copy(v, v + 6, m);
        break;
    }
    // x' = top - y and y' = x - left, so on the same 612 by 792 box (0,0) goes to (792,0).
    case 3: {
        const float v[6] = {0, 1, -1, 0, r.top, -r.left};
        std::copy(v, v + 6, m);
        break;
    }
    default: {
        const float v[6] = {1, 0, 0, 1, -r.left, -r.bottom};
        std::copy(v, v + 6, m);
        break;
    }
    }
}

// The page box as seen after rotation, so a quarter turn swaps its width and height. With no page,
// as for an image input, the stored size is used.
Rect PDFManager::get_transform_page_rect()
{
    if (!page_)
        return {0, 0, page_width_, page_height_};
    float m[6];
    get_page_matrix(m);
    Rect mapped = nimbra::utils::PDFUtils::transform_rect(m, {page_rect_.x0, page_rect_.y0, page_rect_.x1, page_rect_.y1});
    return mapped;
}

// Draws the current page and keeps it in page_hd_image_ and, reduced, in page_image_. The PNG is
// written only when a folder is given, yet the path is returned either way; an empty string means
// that nothing was drawn. The folder is joined as it stands, so it must end with its separator.
std::string PDFManager::get_image_path(const std::string& folder, int32_t number, bool for_recognition)
{
    if (!page_)
        return "";
    _VTQ_SIZE size = page_->GetSize();
    int wi = nimbra::utils::truncate_to_int32(size.width), hi = nimbra::utils::truncate_to_int32(size.height);
    int longer = std::max(wi, hi);
    // A page under one point has no size to scale from: it counts as a failed render.
    if (longer <= 0) {
        NIMLogger::warning() << "get_image_path\t" << "bitmap buffer is null.";
        return "";
    }
    int long_side = kImageLongSide;
    // For recognition the longer side aims at 300 dots an inch, held between the two limits: 792
    // points give 3300 pixels, 400 points would give 1667 and are raised to 2048, 1200 points
    // would give 5000 and are cut to 4200.
    if (for_recognition)
        long_side = int(std::clamp(std::round(double(longer) * 300.0 / 72.0), double(kImageLongSide),
                                   double(kRecognitionLongSide)));
    float ratio = (float)long_side / (float)longer;
    current_image_ratio_ = ratio;
    int W = (int)(wi * ratio), H = (int)(hi * ratio);
    // A very narrow page can have a long side in range and still come to zero pixels across.
    if (W <= 0 || H <= 0) {
        NIMLogger::warning() << "get_image_path\t" << "bitmap buffer is null.";
        return "";
    }
    // The page is drawn straight into the kept high-resolution image: white, then the page.
    cv::Mat hd;
    try {
        hd.create(H, W, CV_8UC4);
    } catch (const cv::Exception&) {
        NIMLogger::warning() << "get_image_path\t" << "bitmap buffer is null.";
        return "";
    }
    hd.setTo(cv::Scalar(255, 255, 255, 255));
    VTQBitmap bitmap;
    bitmap.width = W;
    bitmap.height = H;
    // Taken from the matrix, which decides its own row length. The bitmap only borrows the pixels
    // of hd, so hd has to outlive its use.
    bitmap.stride = (int)hd.step[0];
    bitmap.format = VTQPDFBitmap_Argb;
    bitmap.buffer = hd.data;
    page_->RenderBitmap(&bitmap, 0, 0, W, H, 0, FPDF_ANNOT, 1, -1);
    std::string path = folder + std::to_string(number) + ".png";
    if (!folder.empty()) {
        nimbra::utils::PDFUtils::save_image_to_png(&bitmap, path.c_str());
        NIMLogger::info() << "get_image_path\t" << "image save to: " << path;
    }
    // Shares the pixels with hd rather than copying them, which is why the equal-scale case below
    // clones.
    page_hd_image_ = hd;
    // A side of a pixel or two at the high resolution still keeps one pixel at the normal one.
    // A page past the picture budget at one pixel a point (a poster) has its normal image smaller.
    const float scale = (float)nimbra::utils::NimCVUtils::picture_budget_scale(wi, hi, 1.0);
    page_image_scale_ = scale;
    // The normal size is worked back from the whole pixels drawn, so it can fall a pixel short: at
    // scale 1, a 612 by 792 page drawn 1582 pixels wide comes back as 611.
    if (ratio != scale)
        cv::resize(hd, page_image_,
                   cv::Size(std::max(1, (int)(W / ratio * scale)), std::max(1, (int)(H / ratio * scale))), 0, 0,
                   cv::INTER_LINEAR);
    else
        page_image_ = hd.clone();
    return path;
}

cv::Mat PDFManager::render_path_image()
{
    return nimbra::utils::NimCVUtils::render_table_path();
}

// Empty until a page of the document has been loaded with success, since opening a document alone
// does not set last_load_succeeded_.
std::vector<Outline> PDFManager::get_outlines()
{
    std::vector<Outline> out;
    if (!doc_ || !last_load_succeeded_)
        return out;
    std::vector<VTQStoredOutlineItem> stored = VTQReadStoredOutline(doc_, kOutlineItemsPerLevel, kOutlineDepth);
    if (stored.empty())
        return out;
    get_outline(stored, VTQPageObjectNumbers(doc_), out);
    return out;
}

// Zero-based, or -1 for a number that is not in the page tree walk.
int32_t PDFManager::get_page_number_from_obj_idx(uint32_t object_number)
{
    auto found = obj_page_map.find(object_number);
    return found == obj_page_map.end() ? -1 : (int32_t)found->second;
}

// Points are kept in the order added, repeats included, until close_document, which loading
// another document also runs.
void PDFManager::add_bookmark(int32_t page, int32_t x, int32_t y)
{
    page_bookmark_map[page].push_back({(float)x, (float)y});
}

std::vector<Point> PDFManager::get_bookmarks_of_page(int32_t page)
{
    // Looked up with find, as indexing the map would add an empty entry for each page asked about.
    auto found = page_bookmark_map.find(page);
    return found == page_bookmark_map.end() ? std::vector<Point>() : found->second;
}

std::vector<PathGroup> PDFManager::get_path_groups_from_page()
{
    return PDFPath::get_path_groups_from_page(page_);
}

}  // namespace nimbra::base
