#pragma once

// The workbook of the Excel writer over libxlsxwriter: one workbook and its current worksheet.
// It turns single page-model objects (a paragraph, a figure, a picture, a table) into cells,
// cell formats, merged ranges and pictures at the zero-based rows and columns its owner picks;
// sizes come in points (a worksheet pixel is 1.5 points' worth: points x 1.5, truncated) and
// picture offsets in pixels. Writes before the first worksheet, or at a negative row or
// column, are ignored. The file is written when the workbook is closed (at the latest when the
// object goes); only Close tells whether that worked.

#include <array>
#include <string>
#include <vector>

#include "conversion/base/result_type.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace nimxlsx {

class NIMXlsx {
public:
    explicit NIMXlsx(const std::string& path);
    ~NIMXlsx();
    NIMXlsx(const NIMXlsx&) = delete;
    NIMXlsx& operator=(const NIMXlsx&) = delete;

    // The folder libxlsxwriter keeps its temporary files in while it closes the workbook.
    void SetTempDirectory(const std::string& folder);
    // A new worksheet, named (an empty name takes the library's default); it becomes current.
    // A name the library refuses leaves no current worksheet until the next one is accepted.
    void AppendSheet(const std::string& name);
    // The paragraph into one cell: a number when it is one span of digits, else a string or rich
    // text. A null format makes a new one aligned as the paragraph is.
    void AppendParagraph(int row, int column, const nimbra::base::TextObject& paragraph, lxw_format* format);
    // The pixels as a PNG picture anchored at the cell, scaled 0.7, offset by whole pixels.
    void AppendImage(int row, int column, const nimbra::base::ImageObject& figure, int x_offset, int y_offset);
    void AppendImage(int row, int column, const nimbra::base::ImageSpan& image, int x_offset, int y_offset);
    // The whole table with its first cell at (row, column): formats, borders, merged cells and
    // the pictures lying in its cells. A table whose grid is inconsistent is left out.
    void AppendTable(int row, int column, const nimbra::base::TableObject& table);
    void MergeRange(int first_row, int last_row, int first_column, int last_column);
    void SetRowHeight(int row, float height);
    void SetColWidth(int column, float width);

    // Writes the file and frees the workbook; true when the library wrote it. Later calls, and
    // every other operation after it, do nothing (Close answers false).
    bool Close();

    bool has_worksheet() const { return worksheet_ != nullptr; }

private:
    void insert_png(int row, int column, int width, int height, int channels, const uint8_t* pixels,
                    size_t size, int x_offset, int y_offset);

    // Claims the range on the current worksheet; false when it overlaps one merged before (a
    // workbook with overlapping merged ranges needs repair in spreadsheet programs).
    bool claim_range(int first_row, int last_row, int first_column, int last_column);

    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* worksheet_ = nullptr;
    std::string temp_directory_;
    std::vector<std::array<int, 4>> merged_;  // first row, last row, first column, last column
};

}  // namespace nimxlsx
