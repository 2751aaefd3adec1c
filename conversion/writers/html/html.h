#pragma once

// The HTML writer (conversion type 3). When it finishes, a valid conversion writes its pages in
// flowing layout (paragraphs, tables and pictures in reading order) or fixed layout (each page
// a box of its size with every line, picture and table placed in points), into one file, with
// a navigation frame built from the document outline, or split into one part file per page
// joined by previous / first / next links. Pictures and side pages go into the folder beside
// the output file named after its stem. Every page is UTF-8 and says so in its head.
//
// Each HTML file is written through a temporary name and renamed into place; the conversion's
// result is 90 when any of them could not be written (see OutputWriter).

#include <memory>
#include <string>
#include <vector>

#include "conversion/writers/common/output_writer.h"
#include "conversion/writers/html/nimhtml.h"

namespace nimbra::conversion::html {

class Html : public nimbra::writers::OutputWriter {
public:
    Html(const std::string& input_path, const std::string& password, const std::string& output_path,
         const nimbra::base::ConvertOptions& options);
    ~Html() override;

    void set_outlines(std::vector<nimbra::base::Outline>&& outlines) override;
    bool write_output() override;

    // CSS text of a placed rectangle, of a span's style, and the number forms it uses.
    static std::string object_location_to_css(const nimbra::base::Rect& rect, bool with_height);
    static std::string text_style_to_css(const nimbra::base::Style& style);
    static std::string short_decimal(double value);
    static std::string six_decimal(double value);
    static std::string rgba(const nimbra::base::Color& color);

private:
    void set_complex_mode_path();
    void process_page_layout_mode(const nimbra::base::Page& page, bool split);
    void process_free_layout_mode(const nimbra::base::Page& page, bool split);
    // The document a page goes into, and what follows once the page is in it.
    nimhtml::HtmlDocument* page_target(bool split, std::unique_ptr<nimhtml::HtmlDocument>& part);
    void finish_page(const nimbra::base::Page& page, bool split, nimhtml::HtmlDocument* part, const char* function);
    void process_navigation_page();
    void process_main_page();
    void make_navigation(nimhtml::HtmlElement parent, const std::vector<nimbra::base::Outline>& entries, int level);
    void set_controll_panel(nimhtml::HtmlElement body, int previous, int first, int next, bool navigation);
    // Saves a document, logging `function` and `message` when it fails.
    void save(const nimhtml::HtmlDocument& document, const std::string& path, const char* function,
              const char* message);
    std::unique_ptr<nimhtml::HtmlDocument> new_document(bool frameset) const;

    // Page content.
    nimhtml::HtmlElement append_page_areas(const nimbra::base::Page& page, const nimhtml::HtmlDocument& document);
    void append_text(nimhtml::HtmlElement parent, const nimbra::base::PageObject& object);
    void append_text(nimhtml::HtmlElement parent, const nimbra::base::TextObject& text,
                     const nimbra::base::Rect& origin, bool placed);
    void append_list(nimhtml::HtmlElement parent, const nimbra::base::PageObject& object);
    void append_catalogue(nimhtml::HtmlElement parent, const nimbra::base::PageObject& object);
    void append_reference(nimhtml::HtmlElement parent, const nimbra::base::PageObject& object);
    void append_entry_lines(nimhtml::HtmlElement parent, const nimbra::base::TextObject& text, bool placed);
    void append_table(nimhtml::HtmlElement parent, const nimbra::base::PageObject& object, int& number,
                      bool unplaced);
    void append_image(nimhtml::HtmlElement parent, const nimbra::base::ImageSpan& image, int number);
    void append_image(nimhtml::HtmlElement parent, const nimbra::base::PageObject& object, int number);
    void append_flow_image(nimhtml::HtmlElement parent, const nimbra::base::PageObject& object, int number);
    // The picture's file name for this page, and its img element pointing at it.
    std::string image_file_name(int number) const;
    nimhtml::HtmlElement append_img(nimhtml::HtmlElement parent, const std::string& name);
    // Writes one object of a section in either layout; figures take and raise `number`.
    void append_object(nimhtml::HtmlElement parent, const nimbra::base::PageObject& object, int& number);
    // Every object of the page's sections, page column by page column.
    void append_sections(nimhtml::HtmlElement parent, const nimbra::base::Page& page, int& number);

    bool has_navigation_ = false;
    bool split_pages_ = false;
    bool is_first_page_ = true;
    int flow_layout_ = 0;
    int first_page_number_ = -1;
    int previous_page_number_ = -1;
    int next_page_number_ = -1;
    int page_counter_ = 1;
    bool saves_failed_ = false;
    std::unique_ptr<nimhtml::HtmlDocument> content_document_;
    std::unique_ptr<nimhtml::HtmlDocument> main_page_document_;
    std::unique_ptr<nimhtml::HtmlDocument> navigation_document_;
    std::string source_dir_;
    std::string source_dir_name_;
    std::string output_file_name_;
    std::string navigation_path_;
    std::string navigation_href_;
    std::string content_path_;
    std::string content_href_;
    std::vector<nimbra::base::Outline> outlines_;
};

}  // namespace nimbra::conversion::html
