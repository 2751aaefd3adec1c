#pragma once

// An XLSX file as openpyxl reads it back: worksheets in order with their cells, merged ranges,
// row heights, column widths and pictures.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace orlo::test {

struct ReadCell {
    char type = 0;          // 'n' number, 's' string (rich text reads as its plain text)
    std::string value;      // line feeds as "\n"; numbers as Python prints them
    std::string number_format;
    bool bold = false;
    bool wrap = false;
    std::string fill;       // RRGGBB of a solid fill, empty for none
    std::string borders;    // left,top,right,bottom styles ("thin", "None" ...)
    int indent = 0;
    std::string align;      // horizontal alignment or "None"
};

struct ReadSheet {
    std::string name;
    int images = 0;
    std::map<std::string, ReadCell> cells;  // by coordinate, such as "B3"; blank cells too
    std::vector<std::string> merged;        // such as "A1:B2", sorted
    std::map<int, double> row_heights;      // one-based row, points
    std::map<std::string, double> column_widths;  // by letter, character units
};

struct ReadWorkbook {
    bool ok = false;
    std::string error;
    std::vector<ReadSheet> sheets;

    const ReadSheet* sheet(const std::string& name) const;
};

ReadWorkbook readWorkbook(const std::filesystem::path& xlsx);
// The records of a CSV file as Python's csv module parses it (after the byte-order mark).
std::vector<std::vector<std::string>> readCsv(const std::filesystem::path& csv);
// The first worksheet as LibreOffice Calc exports it to CSV (UTF-8), parsed as above; the export
// goes into `folder`.
std::vector<std::vector<std::string>> calcCsv(const std::filesystem::path& folder, const std::filesystem::path& xlsx);

}  // namespace orlo::test
