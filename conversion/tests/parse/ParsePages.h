#pragma once

// Whole pages through the page parser: fixtures made with pdflatex, mutool and img2pdf, the
// page-analysis JSON built from their own geometry (pdftotext -bbox), and the parsed page's
// objects found by their text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/base/convert_options.h"
#include "conversion/base/convert_type.h"
#include "conversion/base/result_type.h"
#include "input/InputFixtures.h"

namespace parse_pages {

// A word or line of a page as pdftotext -bbox gives it, in page points.
struct Box {
    std::string text;
    nimbra::base::Rect rect;
};

// The page-analysis JSON of one page: layout regions and recognised lines, in page-image
// pixels of the current page (points times its image ratio).
class AnalysisJson {
public:
    void region(const std::string& kind, const nimbra::base::Rect& rect);
    void line(const std::string& text, const nimbra::base::Rect& rect, float font_size = 10);
    // A recognised table of `rows` x `cols` equal cells over `rect`, with its "standard_table" region.
    void table(const nimbra::base::Rect& rect, int rows, int cols);
    std::string str() const;

private:
    std::string regions_;
    std::string lines_;
    std::string tables_;
};

class ParsedPageTest : public orlo::test::InputTest {
protected:
    void TearDown() override;

    // Opens `pdf` and loads its page `index` (zero-based) as PDFManager's current page.
    void load(const std::filesystem::path& pdf, int index = 0) const;
    // pdflatex on a document of `body` in `preamble`'s class set-up; the PDF's path.
    std::filesystem::path latex(const std::string& name, const std::string& body,
                                const std::string& preamble = "\\documentclass{article}") const;
    // Words (or, with `lines`, lines) of page `page` (one-based) as pdftotext -bbox-layout gives them.
    std::vector<Box> boxes(const std::filesystem::path& pdf, int page, bool lines) const;
    // Loads page `index` (zero-based) of `pdf` and parses it with `json` as its page analysis.
    int parse(const std::filesystem::path& pdf, int index, nimbra::base::Page& page,
              const nimbra::base::ConvertOptions& options = plain_options(), const std::string& json = "",
              nimbra::base::ConvertType type = nimbra::base::kConvertWord) const;

    static nimbra::base::ConvertOptions plain_options();
};

// Every page object of every column, in order, then those of the text boxes.
std::vector<const nimbra::base::PageObject*> column_objects(const nimbra::base::Page& page);
// The paragraph of a column object whose text holds `words` (null when none does).
const nimbra::base::TextObject* paragraph_with(const nimbra::base::Page& page, const std::string& words);
// The text of a paragraph, its lines joined by blanks.
std::string text_of(const nimbra::base::TextObject& text);
// The union of the boxes whose text is one of the words of `from` up to `to` in reading order.
nimbra::base::Rect span_of_boxes(const std::vector<Box>& boxes, const std::string& from, const std::string& to);

}  // namespace parse_pages
