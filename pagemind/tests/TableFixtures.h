#pragma once

// Table pictures for the recogniser tests: a grid of cells drawn by `mutool create`, rendered
// by `mutool draw`, cut tightly around the table, with the words `pdftotext -bbox` finds in it
// as text boxes in pixels of the cut.

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/FixtureFolder.h"
#include "support/PopplerWords.h"

namespace pagemind_test {

// One cell of the construction: grid span counted from 1, inclusive.
struct GridCell {
    int startRow, endRow, startCol, endCol;
};

struct RuledTable {
    std::vector<double> columns;  // x of every column rule, in points, left to right
    std::vector<double> rows;     // y of every row rule, in points from the top, top to bottom
    std::vector<GridCell> cells;  // every cell, merged ones once
    double rule = 0.5;            // rule width in points
    bool ruled = true;            // false: no rules at all (the cell frame is not drawn)
    std::array<double, 3> headerFill{-1, -1, -1};  // fill of row 1 (0..1 each), none when negative
    std::vector<double> extraRules;  // y of full-width rules drawn even when `ruled` is false
    std::vector<int> textLines;      // lines of text in the cells of each column; 1 when not given
    int headerLines = 1;             // lines of text in the cells of row 1
};

struct TablePicture {
    cv::Mat image;                       // BGR
    std::vector<std::array<int, 8>> boxes;
    cv::Point origin;                    // where the cut starts in the page picture
    double scale = 1;                    // pixels per point
};

inline std::vector<GridCell> PlainCells(int rows, int cols)
{
    std::vector<GridCell> cells;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c)
            cells.push_back({r, r, c, c});
    }
    return cells;
}

inline std::string TablePage(const RuledTable& t, double pageWidth, double pageHeight)
{
    std::ostringstream page;
    page.setf(std::ios::fixed);
    page.precision(2);
    page << "%%MediaBox 0 0 " << pageWidth << " " << pageHeight << "\n%%Font Helv Helvetica\n";
    auto y = [&](double top) { return pageHeight - top; };
    if (t.headerFill[0] >= 0) {
        page << t.headerFill[0] << " " << t.headerFill[1] << " " << t.headerFill[2] << " rg "
             << t.columns.front() << " " << y(t.rows[1]) << " " << t.columns.back() - t.columns.front() << " "
             << t.rows[1] - t.rows[0] << " re f\n";
    }
    page << "0 0 0 rg 0 0 0 RG " << t.rule << " w\n";
    for (const auto& c : t.cells) {
        const double x0 = t.columns[c.startCol - 1], x1 = t.columns[c.endCol];
        const double top = t.rows[c.startRow - 1], bottom = t.rows[c.endRow];
        if (t.ruled)
            page << x0 << " " << y(bottom) << " " << x1 - x0 << " " << bottom - top << " re S\n";
        const int lines = c.startRow == 1 ? t.headerLines
                          : c.startCol <= static_cast<int>(t.textLines.size()) ? t.textLines[c.startCol - 1] : 1;
        for (int l = 0; l < lines; ++l) {
            page << "BT /Helv 10 Tf " << x0 + 6 << " " << y(top) - 6 - 9 - 12 * l << " Td (R" << c.startRow << "C"
                 << c.startCol << (l ? "L" + std::to_string(l + 1) : std::string()) << ") Tj ET\n";
        }
    }
    for (const double rule : t.extraRules)
        page << t.columns.front() << " " << y(rule) << " m " << t.columns.back() << " " << y(rule) << " l S\n";
    return page.str();
}

// Renders the table at `dpi` in "rgb" or "gray" and cuts it out.
inline TablePicture RenderTable(const orlo::test::FixtureFolder& folder, const RuledTable& t, int dpi,
                                const std::string& colour, double margin = 0)
{
    TablePicture picture;
    const double pageWidth = t.columns.back() + 40, pageHeight = t.rows.back() + 40;
    folder.writeFile("table.txt", TablePage(t, pageWidth, pageHeight));
    const auto pdf = folder.file("table.pdf").string(), png = folder.file("table.png").string();
    auto made = orlo::test::runTool({"mutool", "create", "-o", pdf, folder.file("table.txt").string()});
    EXPECT_EQ(made.exitCode, 0) << made.output;
    made = orlo::test::runTool({"mutool", "draw", "-q", "-r", std::to_string(dpi), "-c", colour, "-o", png, pdf});
    EXPECT_EQ(made.exitCode, 0) << made.output;
    cv::Mat page = cv::imread(png, cv::IMREAD_COLOR);
    EXPECT_FALSE(page.empty());
    if (page.empty())
        return picture;
    picture.scale = dpi / 72.0;
    // A ruled table is cut through the middle of its outer rules, as a detector's box around
    // the grid would; an unruled one with `margin` points around the grid.
    const auto at = [&](double v) { return static_cast<int>(std::lround(v * picture.scale)); };
    const double pad = t.ruled ? 0 : margin;
    cv::Rect cut(cv::Point(at(t.columns.front() - pad), at(t.rows.front() - pad)),
                 cv::Point(at(t.columns.back() + pad) + 1, at(t.rows.back() + pad) + 1));
    cut &= cv::Rect(0, 0, page.cols, page.rows);
    picture.origin = cut.tl();
    picture.image = page(cut).clone();
    for (const auto& word : orlo::test::popplerWords(pdf)) {
        const int x0 = static_cast<int>(word.xMin * picture.scale) - cut.x, y0 = static_cast<int>(word.yMin * picture.scale) - cut.y;
        const int x1 = static_cast<int>(word.xMax * picture.scale) - cut.x, y1 = static_cast<int>(word.yMax * picture.scale) - cut.y;
        picture.boxes.push_back({x0, y0, x1, y0, x1, y1, x0, y1});
    }
    return picture;
}

// A rule at `points` from the grid's origin, in pixels of the cut.
inline int RulePixel(const TablePicture& picture, double points, int originPixel)
{
    return static_cast<int>(std::lround(points * picture.scale)) - originPixel;
}

}  // namespace pagemind_test
