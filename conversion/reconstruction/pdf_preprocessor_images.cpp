// Pictures of a PDF page: crops of one rendering of the page (image objects one by one, vector
// objects in groups of neighbours or per table cell), annotation appearances drawn on their own,
// and the clean-up of the page's picture list.

#include "conversion/reconstruction/pdf_preprocessor.h"
#include "conversion/reconstruction/pdf_preprocessor_impl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <unordered_set>

#include "conversion/utils/merge_sort.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_cv_utils.h"
#include "conversion/utils/nim_logger.h"
#include "conversion/utils/pdf_utils.h"
#include "core/page/VTQPDFPage.h"
#include "core/render/VTQSubsetRender.h"

namespace nimbra::reconstruction {

using base::ImageSpan;
using base::Rect;
using utils::NIMAlgorithm;

namespace {

// Turns the drawable parts of a PDF page into pictures, mostly by rendering the page and cropping
// the result. render_page supplies the pixels, render_images and render_images2 decide which
// entries of image_likes belong together, and cut_picture crops the union of their boxes.
// Rendering and cropping must use the same picture_scale, or the crops land beside their objects.
// Annotations bypass that pixmap and get a bitmap each. A bitmap that cannot be made travels on as
// an empty matrix, and the loops that build the pictures drop what comes of it.
constexpr float kNearGap = 3.0f;          // vector objects closer than this share a picture
constexpr float kAnnotScale = 2.5f;       // annotation pictures: pixels per page unit
constexpr float kDuplicateEdge = 3.0f;    // pictures whose edges all lie this close are one
constexpr float kOcclusionMargin = 3.0f;  // a picture this far outside another is still inside it
// The engine refuses bitmaps of more bytes than this; a larger size takes the "no bitmap" path.
constexpr int64_t kMaxBitmapBytes = int64_t(1) << 31;

// A pixel count from a length in page units, in 64 bits: a rectangle from the file may be
// arbitrarily large. Negative and non-finite lengths give 0.
int64_t pixels_of(double length)
{
    // Written as a negated comparison so that NaN, which is never greater than 0, ends here too.
    if (!(length > 0))
        return 0;
    // Converting a double beyond the int64 range is undefined, so lengths from 9.0e18 up, positive
    // infinity included, saturate instead.
    return length >= 9.0e18 ? std::numeric_limits<int64_t>::max() : int64_t(length);
}

// Tests width * height * 4 bytes against the limit by dividing, since the product itself could
// overflow. At a height of 20000 the widest bitmap is 536870912 / 20000 = 26843 pixels. Passing
// also bounds both sizes by 536870912, which the callers rely on when they cast them to int.
bool bitmap_fits(int64_t width, int64_t height)
{
    return width >= 1 && height >= 1 && width <= kMaxBitmapBytes / 4 / height;
}

}  // namespace

float picture_scale(float page_width, float page_height)
{
    const float scale = NIMAlgorithm::get_docx_scale(page_height, page_width);
    return NIMAlgorithm::object_need_scale() ? scale * 2 : scale;
}

// Rounds outward so that partly covered edge units stay in the crop. At scale 2, x from 10.4 to
// 20.2 starts at floor(20.8) = 20 and is ceil((21 - 10) * 2) = 22 pixels wide, ending at 42, past
// the exact edge of 40.4.
cv::Rect pixel_rect(const Rect& r, float scale, const cv::Size& pixmap)
{
    const double s = scale;
    const double left = std::floor(double(r.x0)), top = std::floor(double(r.y0));
    const int64_t x = std::clamp<int64_t>(pixels_of(std::floor(s * r.x0)), 0, pixmap.width);
    const int64_t y = std::clamp<int64_t>(pixels_of(std::floor(s * r.y0)), 0, pixmap.height);
    int64_t w = pixels_of(std::ceil((std::ceil(double(r.x1)) - left) * s));
    int64_t h = pixels_of(std::ceil((std::ceil(double(r.y1)) - top) * s));
    w = std::min<int64_t>(w, pixmap.width - x);
    h = std::min<int64_t>(h, pixmap.height - y);
    return cv::Rect(int(x), int(y), int(w), int(h));
}

cv::Mat make_roi_pixmap(const cv::Mat& pixmap, const cv::Rect& rect)
{
    const cv::Rect inside = rect & cv::Rect(0, 0, pixmap.cols, pixmap.rows);
    if (pixmap.empty() || inside.empty())
        return cv::Mat();
    cv::Mat crop;
    // Float pixmaps hold 0 to 1 and are multiplied back by 255, with rounding and saturation. An
    // 8-bit one is cloned, because a plain sub-matrix would still point into the pixmap's memory.
    if (pixmap.depth() == CV_8U)
        crop = pixmap(inside).clone();
    else
        pixmap(inside).convertTo(crop, CV_8U, 255.0);
    return crop;
}

ImageSpan make_image_span_from_cv_mat(const cv::Mat& image)
{
    ImageSpan span;
    span.width = image.cols;
    span.height = image.rows;
    span.channels = image.channels();
    if (image.empty())
        return span;
    // A matrix with padding between its rows cannot be read as one run of bytes; clone packs it.
    const cv::Mat data = image.isContinuous() ? image : image.clone();
    span.pixels.assign(data.data, data.data + data.total() * data.elemSize());
    return span;
}

// Nearness is transitive here: if A is near B and B is near C, the three share a group however far
// A lies from C. The result holds indices into the input, and the cost grows with the square of
// its size.
std::vector<std::vector<size_t>> group_by_nearness(const std::vector<Rect>& rects)
{
    const size_t n = rects.size();
    NIMAlgorithm::DisjointSet sets(n);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            const Rect& a = rects[i];
            const Rect& b = rects[j];
            // A gap of 3 units or more on either axis is enough to part two boxes. With a.x1 = 10,
            // a box starting at x 13 is apart; one starting at 12.9 is joined unless y parts them.
            const bool apart = b.x0 - kNearGap >= a.x1 || a.x0 >= b.x1 + kNearGap || b.y0 - kNearGap >= a.y1
                            || a.y0 >= b.y1 + kNearGap;
            if (!apart)
                sets.join(i, j);
        }
    std::vector<std::vector<size_t>> groups;
    std::map<uint64_t, size_t> group_of_root;
    for (size_t i = 0; i < n; ++i) {
        // Groups are numbered by their first member, so the groups and the indices in them follow
        // the input order rather than the order of the set roots.
        auto [at, added] = group_of_root.emplace(sets.find(i), groups.size());
        if (added)
            groups.emplace_back();
        groups[at->second].push_back(i);
    }
    return groups;
}

// Whatever else the page shows within the union of the members' boxes is in the picture too. The
// span keeps that union in page units, even where the crop was cut short at the pixmap's edge.
ImageSpan cut_picture(const cv::Mat& pixmap, float scale, const std::vector<const ImageLike*>& members,
                      bool is_drawing)
{
    const Rect r = base::box_union(members, [](const ImageLike* m) -> const Rect& { return m->rect; });
    ImageSpan span = make_image_span_from_cv_mat(make_roi_pixmap(pixmap, pixel_rect(r, scale, pixmap.size())));
    span.rect = r;
    span.is_drawing = is_drawing;
    return span;
}

namespace {

// One picture per group of neighbouring entries; none from an empty pixmap.
void cut_groups(const cv::Mat& pixmap, float scale, const std::vector<const ImageLike*>& entries,
                std::vector<ImageSpan>& out)
{
    std::vector<Rect> rects;
    for (const ImageLike* e : entries)
        rects.push_back(e->rect);
    for (const std::vector<size_t>& group : group_by_nearness(rects)) {
        std::vector<const ImageLike*> members;
        for (size_t k : group)
            members.push_back(entries[k]);
        ImageSpan span = cut_picture(pixmap, scale, members, true);
        if (!span.pixels.empty())
            out.push_back(std::move(span));
    }
}

constexpr float kCellMargin = 3.0f;  // how far inside its cell an object lies, or off a cell's side

bool in_cell(const Rect& r, const Rect& c)
{
    const float m = kCellMargin;
    return c.x0 + m <= r.x0 && c.y0 + m <= r.y0 && r.x1 <= c.x1 - m && r.y1 <= c.y1 - m;
}

// A thin object along a side of one of the cells: the table's own rule, which its borders show.
bool is_cell_rule(const Rect& r, const std::vector<Rect>& cells)
{
    constexpr float kThin = 2.0f;
    const bool flat = r.y1 - r.y0 <= kThin, upright = r.x1 - r.x0 <= kThin;
    const float m = kCellMargin;
    return std::any_of(cells.begin(), cells.end(), [&](const Rect& c) {
        // The object's middle line is measured. For a cell with its top at y 50, a line from 49.5
        // to 50.5 lies on the side and counts as a rule; one with its middle at 60 in a cell
        // reaching down to 80 does not.
        const float y = (r.y0 + r.y1) / 2, x = (r.x0 + r.x1) / 2;
        if (flat && r.x1 > c.x0 && r.x0 < c.x1 && (std::fabs(y - c.y0) <= m || std::fabs(y - c.y1) <= m))
            return true;
        return upright && r.y1 > c.y0 && r.y0 < c.y1 && (std::fabs(x - c.x0) <= m || std::fabs(x - c.x1) <= m);
    });
}

}  // namespace

// Goes over the entries twice. The first pass claims groups that contain picture glyphs and marks
// them in `taken`; the second hands the rest to a cell or to the groups outside the tables. What
// lies in a table but was given to neither a cell nor a glyph group gets no picture.
std::vector<ImageSpan> render_path(const cv::Mat& pixmap, float scale, const std::vector<ImageLike>& entries,
                                   const std::vector<base::TableObject>& tables, std::vector<ImageSpan>& over_tables)
{
    using CellKey = std::tuple<int32_t, int32_t, int32_t, int32_t>;
    std::vector<std::pair<CellKey, Rect>> cells;
    std::vector<Rect> cell_rects;
    for (const base::TableObject& table : tables)
        for (const auto& [position, rect] : table.table_cells) {
            cells.emplace_back(CellKey{position.start_row, position.end_row, position.start_col, position.end_col},
                               rect);
            cell_rects.push_back(rect);
        }
    // Tables are grown by the margin while in_cell shrinks the cells, so an object on the outer
    // border counts as in the table but in no cell.
    const auto in_a_table = [&tables](const Rect& r) {
        return std::any_of(tables.begin(), tables.end(), [&r](const base::TableObject& table) {
            const Rect& t = table.position;
            return std::max(t.x0 - kCellMargin, 0.0f) <= r.x0 && std::max(t.y0 - kCellMargin, 0.0f) <= r.y0
                && r.x1 <= t.x1 + kCellMargin && r.y1 <= t.y1 + kCellMargin;
        });
    };

    // A drawing of picture-font glyphs in a table, with the pieces it is drawn with besides the
    // table's rules (the lines of its arrows), is a picture over the table where the page shows
    // it: one across a cell's side belongs to no cell, and the writers draw a cell's pictures
    // only beside its text, if at all. Its white lets the cells show through.
    std::vector<bool> taken(entries.size(), false);
    std::vector<size_t> pieces;
    // A rule running along a row would link, by nearness, the separate drawings it passes close
    // to, and one picture would spread over the table. That is why rules are left out before
    // grouping.
    for (size_t k = 0; k < entries.size(); ++k)
        if (in_a_table(entries[k].rect) && !entries[k].is_image && !is_cell_rule(entries[k].rect, cell_rects))
            pieces.push_back(k);
    if (std::any_of(pieces.begin(), pieces.end(), [&entries](size_t k) { return entries[k].is_glyphs; })) {
        std::vector<Rect> rects;
        for (size_t k : pieces)
            rects.push_back(entries[k].rect);
        for (const std::vector<size_t>& group : group_by_nearness(rects)) {
            std::vector<const ImageLike*> members;
            bool glyphs = false;
            for (size_t g : group) {
                members.push_back(&entries[pieces[g]]);
                glyphs = glyphs || entries[pieces[g]].is_glyphs;
            }
            // Such a group is not marked as taken, so the second pass can still assign its members
            // to cells.
            if (!glyphs)
                continue;
            for (size_t g : group)
                taken[pieces[g]] = true;
            ImageSpan span = cut_picture(pixmap, scale, members, true);
            span.over_table = true;
            // Alpha is cleared where the three colour channels are all at least 250, so 250, 251,
            // 252 turns transparent while a single 249 keeps the pixel's alpha. An empty crop does
            // not have four channels and skips this.
            if (span.channels == 4)
                for (size_t p = 0; p + 3 < span.pixels.size(); p += 4)
                    if (span.pixels[p] >= 250 && span.pixels[p + 1] >= 250 && span.pixels[p + 2] >= 250)
                        span.pixels[p + 3] = 0;
            if (!span.pixels.empty())
                over_tables.push_back(std::move(span));
        }
    }

    std::vector<CellKey> order;
    std::map<CellKey, std::vector<const ImageLike*>> per_cell;
    std::vector<const ImageLike*> outside;
    for (size_t k = 0; k < entries.size(); ++k) {
        if (taken[k])
            continue;
        const ImageLike& e = entries[k];
        const Rect& r = e.rect;
        const auto holder = std::find_if(cells.begin(), cells.end(),
                                         [&r](const auto& cell) { return in_cell(r, cell.second); });
        // The first cell that holds the object gets it. An object at most 1 unit high starts no
        // cell picture; it falls to the next test and is dropped if it lies in a table.
        if (holder != cells.end() && r.y1 - r.y0 > 1) {
            auto& members = per_cell[holder->first];
            if (members.empty())
                order.push_back(holder->first);
            members.push_back(&e);
        } else if (!in_a_table(r)) {
            outside.push_back(&e);
        }
    }

    std::vector<ImageSpan> pictures;
    for (const CellKey& key : order) {
        ImageSpan span = cut_picture(pixmap, scale, per_cell[key], true);
        if (!span.pixels.empty())
            pictures.push_back(std::move(span));
    }
    cut_groups(pixmap, scale, outside, pictures);
    return pictures;
}

// impl: renders and passes

cv::Mat PDFPreprocessor::impl::render_page(int flags) const
{
    const float s = picture_scale(page_width, page_height);
    const int64_t w = pixels_of(std::ceil(double(s) * page_width));
    const int64_t h = pixels_of(std::ceil(double(s) * page_height));
    if (text_removed)
        flags |= VTQ_RENDER_NO_TEXT;
    FPDF_BITMAP bitmap = bitmap_fits(w, h) ? VTQPDFBitmap_Create(int(w), int(h), VTQPDFBitmap_Argb) : nullptr;
    if (!bitmap || !bitmap->buffer || !page) {
        VTQPDFBitmap_Destroy(bitmap);
        return cv::Mat();
    }
    VTQPDFBitmap_FillRect(bitmap, 0, 0, int(w), int(h), 0xFFFFFFFF);
    // Form fields are drawn with the annotations, and only then.
    page->RenderBitmap(bitmap, 0, 0, int(w), int(h), 0, flags, (flags & FPDF_ANNOT) ? 1 : 0, -1);
    // The no-text flag also suppressed the glyphs that are pieces of drawings, so they are put
    // back now. Being drawn last, they lie above the rest of the page.
    if (text_removed)
        draw_picture_glyphs(bitmap, int(w), int(h));
    // The inner matrix only borrows the engine's buffer, with its stride because rows may be
    // padded. The clone has to be made before the bitmap is destroyed, or the result would point
    // to freed memory.
    cv::Mat image = cv::Mat(int(h), int(w), CV_8UC4, bitmap->buffer, size_t(bitmap->stride)).clone();
    VTQPDFBitmap_Destroy(bitmap);
    return image;
}

// Reads the glyph objects from image_likes on each call, so an entry removed from that list is
// missing from later renders.
void PDFPreprocessor::impl::draw_picture_glyphs(VTQBitmap* bitmap, int width, int height) const
{
    std::unordered_set<const VTQPageObject*> glyphs;
    for (const ImageLike& e : image_likes)
        if (e.is_glyphs)
            glyphs.insert(e.object);
    if (glyphs.empty())
        return;
    // Everything else of the page is left out of this second pass, which draws over the first.
    std::vector<VTQPageObject*> others;
    for (const auto& object : page->GetObjects())
        if (!glyphs.count(object.get()))
            others.push_back(object.get());
    FPDF_RenderPage_GetBitmap(bitmap, page, 0, 0, width, height, 0, 0, std::move(others), true);
}

// Passes no annotation flag, since render_annots makes those pictures separately. The byte values
// are divided by 255, which make_roi_pixmap reverses when cutting.
cv::Mat PDFPreprocessor::impl::make_page_pixmap() const
{
    cv::Mat bytes = render_page(0);
    if (bytes.empty()) {
        NIMLogger::error() << "make_page_pixmap" << '\t' << "bitmap buffer is null.";
        return cv::Mat();
    }
    cv::Mat values;
    bytes.convertTo(values, CV_32FC4, 1.0 / 255);
    return values;
}

cv::Mat PDFPreprocessor::impl::make_page_pixmap_8UC4() const
{
    cv::Mat bytes = render_page(FPDF_ANNOT);
    if (bytes.empty())
        NIMLogger::error() << "make_page_pixmap_8UC4" << '\t' << "bitmap buffer is null.";
    return bytes;
}

// Cuts image objects singly, then groups the vector ones if the output format takes them. It
// changes image_likes: the image entries are gone afterwards, so a second call yields no pictures
// of them.
std::vector<ImageSpan> PDFPreprocessor::impl::render_images(bool images_only)
{
    const float s = picture_scale(page_width, page_height);
    const cv::Mat pixmap = make_page_pixmap();
    const base::ConvertType type = settings.convert_type;
    const bool grouping = !images_only && type != base::kConvertMarkdown
                       && (type != base::kConvertHtml || settings.fixed_layout);
    std::vector<ImageSpan> pictures;
    for (const ImageLike& e : image_likes) {
        if (!e.is_image)
            continue;
        ImageSpan span = cut_picture(pixmap, s, {&e}, false);
        if (!span.pixels.empty())
            pictures.push_back(std::move(span));
    }
    std::erase_if(image_likes, [](const ImageLike& e) { return e.is_image; });
    if (grouping && !image_likes.empty()) {
        // The pointers are taken after the erase above, which shifts the remaining elements and
        // would leave earlier pointers on the wrong entries.
        std::vector<const ImageLike*> entries;
        for (const ImageLike& e : image_likes)
            entries.push_back(&e);
        cut_groups(pixmap, s, entries, pictures);
    }
    return pictures;
}

// The parameter `over_tables` hides the member of the same name, so the pictures go where the
// caller says. A null `tables` means a page without tables, whose entries are grouped by nearness
// alone. image_likes stays unchanged.
std::vector<ImageSpan> PDFPreprocessor::impl::render_images2(const std::vector<base::TableObject>* tables,
                                                             std::vector<ImageSpan>& over_tables) const
{
    const cv::Mat pixmap = make_page_pixmap();
    return render_path(pixmap, picture_scale(page_width, page_height), image_likes,
                       tables ? *tables : std::vector<base::TableObject>{}, over_tables);
}

cv::Mat PDFPreprocessor::impl::make_annot_pixmap(int annot, int64_t width, int64_t height) const
{
    // A large annotation (across a poster) is drawn at fewer pixels a unit, within the budget.
    const double scale = utils::NimCVUtils::picture_budget_scale(double(width), double(height), kAnnotScale);
    const int64_t w = pixels_of(double(width) * scale);
    const int64_t h = pixels_of(double(height) * scale);
    FPDF_BITMAP bitmap = bitmap_fits(w, h) ? VTQPDFBitmap_Create(int(w), int(h), VTQPDFBitmap_Rgb32) : nullptr;
    if (!bitmap || !bitmap->buffer) {
        VTQPDFBitmap_Destroy(bitmap);
        NIMLogger::warning() << "make_annot_pixmap" << '\t' << "bitmap buffer is null.";
        return cv::Mat();
    }
    VTQPDFBitmap_FillRect(bitmap, 0, 0, int(w), int(h), 0xFFFFFFFF);
    // The appearance must be drawn at the scale that sized the bitmap; a larger one would run over
    // its edges, a smaller one would leave part of it white.
    utils::PDFUtils::GetAppearance(bitmap, page, annot, utils::kAppearanceNormal, float(scale), FPDF_ANNOT);
    cv::Mat image = cv::Mat(int(h), int(w), CV_8UC4, bitmap->buffer, size_t(bitmap->stride)).clone();
    VTQPDFBitmap_Destroy(bitmap);
    return image;
}

void PDFPreprocessor::remove_occluded_images(std::vector<ImageSpan>& images)
{
    if (images.empty())
        return;
    // Pictures that overlap in height are ordered left to right, others top to bottom. Overlap is
    // not transitive, so this is no strict weak order and std::sort must not be given it.
    utils::merge_sort(images, [](const ImageSpan& a, const ImageSpan& b) {
        const Rect &p = a.rect, &q = b.rect;
        if (q.y0 >= p.y1 || p.y0 >= q.y1)
            return p.y0 < q.y0;
        return p.x0 < q.x0 || (p.x0 == q.x0 && p.y0 < q.y0);
    });

    std::vector<ImageSpan> kept;
    kept.reserve(images.size());
    for (ImageSpan& image : images) {
        if (!kept.empty()) {
            const ImageSpan& last = kept.back();
            const Rect &a = last.rect, &b = image.rect;
            // Compares with the last picture kept, not the last one seen. Of three otherwise equal
            // pictures with left edges at 0, 2 and 4, the second is skipped and the third stays,
            // being 4 from the first. An image and a drawing in the same place both pass.
            const bool same = std::fabs(a.x0 - b.x0) <= kDuplicateEdge && std::fabs(a.y0 - b.y0) <= kDuplicateEdge
                           && std::fabs(a.x1 - b.x1) <= kDuplicateEdge && std::fabs(a.y1 - b.y1) <= kDuplicateEdge
                           && last.is_drawing == image.is_drawing;
            if (same)
                continue;
        }
        kept.push_back(std::move(image));
    }

    const auto inside = [](const Rect& a, const Rect& b) {
        const float m = kOcclusionMargin;
        const float left = std::max(b.x0 - m, 0.0f), top = std::max(b.y0 - m, 0.0f);
        const float right = b.x1 + m, bottom = b.y1 + m;
        return left <= a.x0 && a.x0 <= right && left <= a.x1 && a.x1 <= right && top <= a.y0 && a.y0 <= bottom
            && top <= a.y1 && a.y1 <= bottom;
    };
    const size_t n = kept.size();
    // The marks are applied after the comparisons, so a picture already marked still counts as a
    // container for others.
    std::vector<bool> dropped(n, false);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            if (j == i || !inside(kept[i].rect, kept[j].rect))
                continue;
            // Two pictures that lie inside each other would both vanish without the index test. If
            // 0 and 1 are such a pair, 0 meets 1 and stays, then 1 meets 0 and is dropped. The
            // first container found settles the matter, whether it is an image or a drawing.
            dropped[i] = !(inside(kept[j].rect, kept[i].rect) && i < j);
            break;
        }
    images.clear();
    for (size_t i = 0; i < n; ++i)
        if (!dropped[i])
            images.push_back(std::move(kept[i]));
}

// Links and annotations without a bitmap are passed over, so positions in the result do not
// correspond to positions in `annots`.
std::vector<ImageSpan> PDFPreprocessor::impl::render_annots(const std::vector<int>& annots) const
{
    std::vector<ImageSpan> pictures;
    for (int index : annots) {
        Rect box;  // PDF order: left, lower, right, upper
        if (!annot_rect(index, box))
            continue;
        // Sides are truncated to whole units: 100.7 becomes 100, and a side below 1 becomes 0, for
        // which no bitmap is made.
        const cv::Mat image = make_annot_pixmap(index, pixels_of(double(box.x1) - box.x0),
                                                pixels_of(double(box.y1) - box.y0));
        if (image.empty())
            continue;
        ImageSpan span = make_image_span_from_cv_mat(image);
        // PDF's y axis points up and the page coordinates used here point down, so the upper edge
        // becomes the top. On a page 800 high, a box from 100 to 150 turns into 650 to 700.
        span.rect = Rect{box.x0, page_height - box.y1, box.x1, page_height - box.y0};
        pictures.push_back(std::move(span));
    }
    return pictures;
}

}  // namespace nimbra::reconstruction
