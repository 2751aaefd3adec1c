#pragma once

// The page preprocessor's private state and its engine-side passes: page objects collected for
// picture cutting, page and annotation pixmaps, and the pictures cut from them.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include <opencv2/core.hpp>

#include "conversion/reconstruction/pdf_preprocessor.h"

class VTQPageObject;
class VTQPDFPage;
struct VTQBitmap;

namespace nimbra::reconstruction {

// A page object that becomes (part of) a picture, with its box on the page.
struct ImageLike {
    const VTQPageObject* object = nullptr;  // lives in the page or one of its forms
    PageMatrix matrix{1, 0, 0, 1, 0, 0};    // the combined matrix of the forms holding it
    base::Rect rect;                        // page coordinates, clipped to the page, never empty
    uint64_t index = 0;                     // collection order
    bool is_image = false;
    bool is_glyphs = false;  // text of a picture font or plot dots, drawn as a piece of a drawing
};

class PDFPreprocessor::impl {
public:
    impl(VTQPDFPage* page, const PageMatrix& matrix, const PreprocessSettings& settings);

    float page_width = 0;
    float page_height = 0;
    VTQPDFPage* page = nullptr;
    PageMatrix matrix;
    PreprocessSettings settings;
    std::vector<base::TextSpan> spans;
    std::vector<base::Object> unruled_tables;
    std::vector<ImageLike> image_likes;
    // Pictures of glyph drawings in tables, kept apart from the tables' own pictures.
    std::vector<base::ImageSpan> over_tables;
    // The drawings' lines stroked along one axis: their stroke gives them the area their path
    // lacks.
    std::unordered_set<const VTQPageObject*> frame_sides;
    // Set once the picture passes begin: renders leave the page's text out from then on.
    bool text_removed = false;
    // The page's own text objects of plot dots, when it holds enough of them to draw with.
    std::unordered_set<const VTQPageObject*> plot_dots;
    bool plot_dots_found = false;

    // Collection of picture objects: `remove_text` marks the page's text as removed for every later
    // render; `get_page_objects` walks the page's objects in paint order.
    void remove_text();
    void get_page_objects(bool images_excluded);
    const std::unordered_set<const VTQPageObject*>& page_plot_dots();

    // The page at the cut scale: without annotations as float (0..1) B, G, R, A, and with them as
    // 8-bit; empty when no bitmap could be made.
    cv::Mat make_page_pixmap() const;
    cv::Mat make_page_pixmap_8UC4() const;

    std::vector<base::ImageSpan> render_images(bool images_only);
    // The pictures of a page with tables; the drawings over its tables go to `over_tables`.
    std::vector<base::ImageSpan> render_images2(const std::vector<base::TableObject>* tables,
                                                std::vector<base::ImageSpan>& over_tables) const;

    // Annotation marks and links, and the indices (in /Annots order) of the annotations whose
    // appearance becomes a picture.
    void get_shapes_from_annots(std::vector<base::Stroke>& strokes, std::vector<base::Fill>& fills,
                                std::vector<base::Hyperlink>& links, std::vector<int>& annots) const;
    std::vector<base::ImageSpan> render_annots(const std::vector<int>& annots) const;
    cv::Mat make_annot_pixmap(int annot, int64_t width, int64_t height) const;
    // The /Rect (PDF order) of an annotation that is drawn as a picture; false for a link.
    bool annot_rect(int index, base::Rect& box) const;

private:
    cv::Mat render_page(int flags) const;
    // Draws the page's picture-font text collected as drawing pieces over a render without text.
    void draw_picture_glyphs(VTQBitmap* bitmap, int width, int height) const;
    void collect(const std::vector<std::unique_ptr<VTQPageObject>>& objects, uint64_t& counter,
                 const PageMatrix& form_matrix, bool images_excluded, bool top_level);
};

// Cutting of one picture of a group of entries out of a page pixmap.
base::ImageSpan cut_picture(const cv::Mat& pixmap, float scale, const std::vector<const ImageLike*>& members,
                            bool is_drawing);
// The pictures of a page with tables: vector objects per table cell, none elsewhere in a table,
// the rest by nearness. A drawing of picture-font glyphs in a table goes to `over_tables`
// instead, with the pieces besides the table's rules that touch it, its white transparent.
std::vector<base::ImageSpan> render_path(const cv::Mat& pixmap, float scale, const std::vector<ImageLike>& entries,
                                         const std::vector<base::TableObject>& tables,
                                         std::vector<base::ImageSpan>& over_tables);

}  // namespace nimbra::reconstruction
