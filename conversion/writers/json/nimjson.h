#pragma once

// The JSON output document of a conversion: every page with its content items, a table of
// contents, the rendered page sizes and a detail list of every paragraph, figure, table,
// catalogue entry and list item; tables, when kept, as HTML text and cells. With images kept
// the document travels in a ZIP archive beside the page images and figure images it names.
// Keys stand in a fixed order, written by the small writer below (no DOM).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "conversion/base/convert_options.h"
#include "conversion/base/result_type.h"

namespace nimbra::nimzip {
class Writer;
}

namespace nimjson {

// Compact JSON text built in key order. Numbers other than integers print as RapidJSON prints
// doubles (shortest round trip, 612 as 612.0); strings end at a NUL and invalid UTF-8 in them
// becomes U+FFFD, so the text always parses.
class JsonText {
public:
    JsonText& begin_object();
    JsonText& end_object();
    JsonText& begin_array();
    JsonText& end_array();
    JsonText& key(const char* name);
    JsonText& value(int number);
    JsonText& value(double number);
    JsonText& value(const std::string& text);
    JsonText& value(const char* text) { return value(std::string(text)); }
    JsonText& corners(const std::vector<float>& corners);
    const std::string& str() const { return out_; }

    static std::string format_double(double number);

private:
    void separate();
    std::string out_;
    std::vector<bool> first_;  // per open container: nothing written in it yet
    bool after_key_ = false;
};

struct json_rect {
    int first_col, first_row, last_col, last_row;
};

// The HTML text of a table: cells in their order, spans as colspan and rowspan, empty cells
// where a spanning cell leaves a row short. Cell text is escaped as HTML.
std::string table_html(const nimbra::base::TableObject& table);

class NIMJson {
public:
    explicit NIMJson(const nimbra::base::ConvertOptions& options);
    ~NIMJson();
    NIMJson(const NIMJson&) = delete;
    NIMJson& operator=(const NIMJson&) = delete;

    void SetOutputPath(const std::string& path);
    void AppendPage(const nimbra::base::Page& page);
    // Writes the document (into the archive, which it then completes); true only when the whole
    // output reached its place.
    bool Save();

    const std::string& output_path() const { return output_path_; }

    struct TableCell {
        int first_row, first_col, row_span, col_span;
        std::string text;
        std::vector<nimbra::base::ImageSpan> images;
        int page;
        std::vector<float> corners;
    };
    struct MetricItem {
        int page;
        std::string image_name;
        int width, height, angle;
    };
    struct TocItem {
        int paragraph_id, page;
        std::vector<float> corners;
        std::string text, kind;
    };
    struct DetailItem {
        int paragraph_id, page;
        std::vector<float> corners;
        std::string text, kind, image_url;
        bool is_image = false, is_table = false;
        std::vector<TableCell> cells;
    };

private:
    void AppendSections(const nimbra::base::Page& page);
    void makeTextItem(const nimbra::base::TextObject& text, const std::string& kind);
    void makeImageItem(const nimbra::base::ImageObject& image);
    void AddTableToDetail(const nimbra::base::TableObject& table);
    void AppendCatalogueObjectToPageContent(const nimbra::base::CatalogueObject& catalogue);
    void AppendListObjectToPageContent(const nimbra::base::ListObject& list, const std::string& kind);
    void makeImageSpanItem(const nimbra::base::ImageSpan& image);
    bool SaveImageToZip(const std::vector<uint8_t>& png, const std::string& name);
    std::string next_figure_name();
    void content_item(const std::vector<float>& corners, float score, const std::string& text, const std::string& kind);

    bool contain_image_;
    bool contain_table_;
    std::string output_path_;
    std::string staged_;
    std::unique_ptr<nimbra::nimzip::Writer> archive_;
    bool archive_failed_ = false;
    std::vector<std::string> page_objects_;  // each a complete page object
    JsonText content_;                       // the current page's content array
    int paragraph_counter_ = 1;
    int content_counter_ = 0;
    int current_page_ = 0;
    std::map<int, int> figure_counters_;
    std::vector<MetricItem> metrics_;
    std::vector<TocItem> toc_;
    std::vector<DetailItem> detail_;
};

}  // namespace nimjson
