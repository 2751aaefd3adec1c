#pragma once

// The parsers of tables, tables of contents and reference lists: each sets its object's spacing
// and indent and measures the paragraphs the writers read (cell paragraphs, one entry per
// contents line, one paragraph per reference line) with the page's text parser.

#include <optional>
#include <string>

#include "conversion/base/result_type.h"
#include "conversion/reconstruction/pdf_text_parser.h"
#include "conversion/utils/convert_settings.h"

namespace nimbra::reconstruction {

class PDFTableParser {
public:
    void parse(const base::Page& page, const base::Rect& region, PDFTextParser& text_parser, float& previous_bottom,
               base::TableObject* table) const;
};

// The parts of one contents line: title, leader run and page number.
struct CatalogueLineParts {
    std::wstring title;
    std::wstring leader;
    std::wstring digits;
};

class PDFCatalogueParser {
public:
    explicit PDFCatalogueParser(const utils::ConvertSettings& settings) : settings_(settings) {}

    void parse(const base::Page& page, const base::Rect& region, PDFTextParser& text_parser, float& previous_bottom,
               base::CatalogueObject* catalogue, bool enable_ocr) const;
    static void split_catalogue_line(const base::TextLine& line, base::CatalogueBody& entry);
    // The whole text as title, leader characters (- . _ · ?) and page digits, blanks between and
    // after them; none when the text is not of that shape. Scanned by hand: a contents line may
    // be any length.
    static std::optional<CatalogueLineParts> match_catalogue_text(const std::wstring& text);

private:
    utils::ConvertSettings settings_;
};

class PDFReferenceParser {
public:
    void parse(const base::Page& page, const base::Rect& region, PDFTextParser& text_parser, float& previous_bottom,
               base::ReferenceObject* reference) const;
};

}  // namespace nimbra::reconstruction
