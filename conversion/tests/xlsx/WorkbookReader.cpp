/*
 * Reads spreadsheets back by running Python or LibreOffice as a child process and parsing the
 * tab-separated lines the scripts print. readWorkbook files each tagged line under the sheet
 * opened last, so a sheet's S line has to come before its cells, merges and sizes. readCsv splits
 * its lines with the same helper, and calcCsv exports a workbook first and then hands the result
 * to readCsv. A tool that exits with an error shows up in the returned value, as error text or as
 * a single marker record.
 */
#include "xlsx/WorkbookReader.h"

#include <sstream>

#include "support/FixtureFolder.h"
#include "support/NumberText.h"

namespace orlo::test {

namespace {

// esc doubles backslashes first, then writes line feeds and tabs as two characters, so a value
// cannot break the line layout; the C++ side does not undo this. A cell with neither value nor
// style is not printed. A solid fill keeps the last six digits of its ARGB colour: FF010101
// becomes 010101.
const char* kWorkbookScript = R"PY(
import sys, openpyxl
def esc(v):
    return str(v).replace('\\', '\\\\').replace('\n', '\\n').replace('\t', '\\t')
wb = openpyxl.load_workbook(sys.argv[1])
for ws in wb.worksheets:
    print('S\t%s\t%d' % (esc(ws.title), len(ws._images)))
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and not c.has_style:
                continue
            t = 'n' if isinstance(c.value, (int, float)) else 's'
            v = '' if c.value is None else c.value
            fill = c.fill.fgColor.rgb[-6:] if c.fill is not None and c.fill.fill_type == 'solid' and isinstance(c.fill.fgColor.rgb, str) else ''
            b = c.border
            borders = ','.join(str(s.style) for s in (b.left, b.top, b.right, b.bottom))
            print('C\t%s\t%s\t%s\t%s\t%d\t%d\t%s\t%s\t%d\t%s' % (c.coordinate, t, esc(v), c.number_format,
                  1 if c.font.b else 0, 1 if c.alignment.wrap_text else 0, fill, borders,
                  int(c.alignment.indent or 0), c.alignment.horizontal))
    for r in sorted(str(m) for m in ws.merged_cells.ranges):
        print('M\t' + r)
    for k, d in ws.row_dimensions.items():
        if d.height is not None:
            print('R\t%d\t%r' % (k, d.height))
    for k, d in ws.column_dimensions.items():
        if d.customWidth:
            print('W\t%s\t%r' % (k, d.width))
)PY";

const char* kCsvScript = R"PY(
import sys, csv
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    for record in csv.reader(f):
        print('\t'.join(v.replace('\\', '\\\\').replace('\n', '\\n') for v in record))
)PY";

std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    // getline yields no empty field after a final tab: "a\t" gives only "a", so the second, empty
    // field is added here. Without it a CSV record ending in a blank column would come out one
    // short.
    if (!line.empty() && line.back() == '\t')
        fields.push_back("");
    return fields;
}

}  // namespace

// The result points into sheets, so it is valid only while this workbook lives and the vector is
// unchanged; null means no sheet has that name.
const ReadSheet* ReadWorkbook::sheet(const std::string& name) const
{
    for (const ReadSheet& s : sheets)
        if (s.name == name)
            return &s;
    return nullptr;
}

ReadWorkbook readWorkbook(const std::filesystem::path& xlsx)
{
    ReadWorkbook book;
    // Debian's interpreter, which python3-openpyxl installs into.
    const ToolResult r = runTool({"/usr/bin/python3", "-c", kWorkbookScript, xlsx.string()});
    if (r.exitCode != 0) {
        book.error = r.output;
        return book;
    }
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> f = fieldsOf(line);
        if (f.empty())
            continue;
        if (f[0] == "S" && f.size() >= 3) {
            book.sheets.push_back({f[1], std::stoi(f[2]), {}, {}, {}, {}});
        } else if (book.sheets.empty()) {
            // Without a sheet there is nothing to attach the line to, and back() on an empty
            // vector is undefined.
            continue;
        } else if (f[0] == "C" && f.size() >= 11) {
            // The indexes follow the order of the script's C line: f[1] is the coordinate, used as
            // the key, and f[10] the horizontal alignment. A field added there must be added here
            // and in the size check.
            ReadCell cell{f[2][0], f[3], f[4], f[5] == "1", f[6] == "1", f[7], f[8], std::stoi(f[9]), f[10]};
            book.sheets.back().cells[f[1]] = cell;
        } else if (f[0] == "M" && f.size() >= 2) {
            book.sheets.back().merged.push_back(f[1]);
        } else if (f[0] == "R" && f.size() >= 3) {
            book.sheets.back().row_heights[std::stoi(f[1])] = orlo::test::readDecimal(f[2].c_str());
        } else if (f[0] == "W" && f.size() >= 3) {
            book.sheets.back().column_widths[f[1]] = orlo::test::readDecimal(f[2].c_str());
        }
    }
    book.ok = true;
    return book;
}

std::vector<std::vector<std::string>> readCsv(const std::filesystem::path& csv)
{
    std::vector<std::vector<std::string>> records;
    const ToolResult r = runTool({"/usr/bin/python3", "-c", kCsvScript, csv.string()});
    if (r.exitCode != 0)
        return {{"<unreadable>", r.output}};
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);)
        records.push_back(fieldsOf(line));
    return records;
}

std::vector<std::vector<std::string>> calcCsv(const std::filesystem::path& folder, const std::filesystem::path& xlsx)
{
    const std::filesystem::path out = folder / "calc";
    // Calc writes the numbers of the text in the locale it runs under: the C locale's point.
    const ToolResult r = runTool({"env", "LC_ALL=C.UTF-8", "LANG=C.UTF-8", "soffice", "--headless",
                                  "-env:UserInstallation=file://" + (folder / "profile").string(),
                                  "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", out.string(),
                                  xlsx.string()});
    // If soffice exits with 0 but leaves no file, readCsv fails to open it and returns its own
    // marker instead.
    if (r.exitCode != 0)
        return {{"<soffice failed>", r.output}};
    return readCsv(out / (xlsx.stem().string() + ".csv"));
}

}  // namespace orlo::test
