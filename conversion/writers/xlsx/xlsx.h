#pragma once

// The Excel writer (conversion type 1). When it finishes, a valid conversion lays the collected
// pages out on a worksheet grid: each object takes one or more rows, page columns become
// neighbouring worksheet columns, rows and columns get heights and widths from the objects'
// sizes. Tables only, or all content with the page's header and footer; one worksheet per
// table, per page or for the whole document. In CSV form each table cell is one quoted field,
// saved per table, per page or for the whole document.
//
// Every file goes through a temporary name and is renamed into place when complete; the
// outcome is the conversion's result (see OutputWriter). A CSV file that cannot be saved
// loses its text, so none of it ends up in the next file.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "conversion/writers/common/output_writer.h"
#include "conversion/writers/txt/nimtxt.h"
#include "conversion/writers/xlsx/nimxlsx.h"

namespace nimbra::conversion::xlsx {

class Xlsx : public nimbra::writers::OutputWriter {
public:
    Xlsx(const std::string& input_path, const std::string& password, const std::string& output_path,
         const nimbra::base::ConvertOptions& options);
    ~Xlsx() override;

    bool write_output() override;

private:
    void filter_page_content(nimbra::base::Page& page);
    void process_page_image(nimbra::base::Page& page);
    void process_page_header_footer(nimbra::base::Page& page);
    void make_multi_column(std::vector<nimbra::base::Column>& columns);
    void make_page_objects(std::vector<nimbra::base::PageObject>& objects, const nimbra::base::Rect& column_rect);
    std::vector<float> get_object_height(const nimbra::base::PageObject& object);
    float text_height(const nimbra::base::TextObject& text);
    void make_page_image(nimbra::base::Page& page, const nimbra::base::Rect& rect);
    void make_table(const nimbra::base::TableObject& table);
    void make_rows(const std::vector<const nimbra::base::TextObject*>& paragraphs);
    void update_table_col_width();
    void process_layout();
    // Saves the CSV text; a failed save drops the text and marks the output failed.
    void save_csv(const std::string& path);
    void append_sheet(int number);

    int row_ = 0;
    int column_ = 0;
    int column_offset_ = 0;
    int sheet_number_ = 1;
    int table_number_ = 1;
    float line_gap_ = 6.0f;
    std::string sheet_prefix_;
    std::vector<float> content_column_widths_;
    std::vector<float> table_column_widths_;
    std::vector<float> row_heights_;
    std::optional<nimtxt::NIMTxt> csv_text_;
    std::unique_ptr<nimxlsx::NIMXlsx> writer_;
    bool csv_failed_ = false;
    bool wrote_ = false;
};

}  // namespace nimbra::conversion::xlsx
