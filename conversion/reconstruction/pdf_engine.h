#pragma once

// The page engines: one page carried through preprocessing, processing and postprocessing. The
// processing step distributes the rebuilt page objects into the columns of the page's sections,
// orders them, and has the text, table, list, contents and reference parsers measure each one
// against the running vertical position of its column. The OCR engine is the PDF engine with its
// own preprocessing from the recognised text lines.
//
// Built per page on the conversion's thread; the engine page and PDFManager's current page must
// be the same page while it runs.

#include <memory>
#include <optional>
#include <vector>

#include "conversion/base/convert_options.h"
#include "conversion/base/matrix.h"
#include "conversion/base/result_type.h"
#include "conversion/reconstruction/pdf_list_parser.h"
#include "conversion/reconstruction/pdf_object_parsers.h"
#include "conversion/reconstruction/pdf_preprocessor.h"
#include "conversion/reconstruction/pdf_text_parser.h"
#include "conversion/utils/convert_settings.h"

class VTQPDFPage;

namespace nimbra::reconstruction {

class Engine {
public:
    Engine(VTQPDFPage* page, const base::ConvertOptions& options, const base::Matrix& matrix,
           utils::ConvertSettings settings)
        : page_(page), options_(options), settings_(settings), matrix_(matrix)
    {
    }
    virtual ~Engine() = default;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // `objects` are the layout objects handed to preprocessing, `lines` the recognised lines of
    // the page analysis; answers the stage's code.
    virtual int preprocess(std::vector<base::Object>& objects, std::vector<base::TextLine>& lines,
                           std::vector<base::TableObject>* tables, base::Page* page) = 0;
    // `was_horizontal` is false for a vertically written page processed turned.
    virtual int process(std::vector<base::PageObject>* objects, base::Page* page, bool was_horizontal) = 0;
    virtual int postprocess(base::Page* page) = 0;

    // Reading order: within one line (column when `horizontal` is false) by left edge (top),
    // otherwise top to bottom (right to left).
    static void sort_pageobject(std::vector<base::PageObject>& objects, bool horizontal);
    // Joins each list item's bullet that stands as an object of its own to the start of the
    // line it stands beside in the paragraph before it (objects sorted top to bottom).
    static void join_item_markers(std::vector<base::PageObject>& objects);

    std::vector<base::TextLine>& text_lines() { return text_lines_; }
    std::vector<base::TextLine>& column_text_lines() { return column_text_lines_; }
    const utils::ConvertSettings& settings() const { return settings_; }

protected:
    VTQPDFPage* page_;
    base::ConvertOptions options_;
    utils::ConvertSettings settings_;
    base::Matrix matrix_;
    std::vector<base::TextLine> text_lines_;
    std::vector<base::TextLine> column_text_lines_;
};

class PDFEngine : public Engine {
public:
    PDFEngine(VTQPDFPage* page, const base::ConvertOptions& options, const base::Matrix& matrix,
              utils::ConvertSettings settings);
    // An engine without a page: processing and measuring only.
    explicit PDFEngine(utils::ConvertSettings settings) : PDFEngine(nullptr, {}, {}, settings) {}

    int preprocess(std::vector<base::Object>& objects, std::vector<base::TextLine>& lines,
                   std::vector<base::TableObject>* tables, base::Page* page) override;
    int process(std::vector<base::PageObject>* objects, base::Page* page, bool was_horizontal) override;
    int postprocess(base::Page* page) override;

    // Measures one object against `rect` from the running position `y` (a copy: the caller's
    // position moves only by its own rules) with the parser of its kind.
    void parse_page_object(base::Page* page, base::PageObject& object, const base::Rect& rect, float y,
                           base::PageObject* previous);

    // Settles the page's running headers and footers against the page objects `objects` not yet
    // in columns, and measures them.
    void process_page_headerfooter(std::vector<base::PageObject>* objects, base::Page& page) const;

    const PDFTextParser& text_parser() const { return text_parser_; }

    // Whether preprocess also builds tables drawn without rules from the page's text, adding
    // their boxes to its objects (kUnstandardTable).
    void set_find_unruled_tables(bool value) { preprocessor_.set_find_unruled_tables(value); }

private:
    // Walks one column's objects from `y`; answers where the walk left y.
    float walk_column(base::Page* page, base::Column& column, const base::Rect& rect, float y);
    void process_fat_objects(base::Page* page);

    base::PageObject* last_column_object_ = nullptr;
    PDFPreprocessor preprocessor_;
    PDFTextParser text_parser_;
    PDFTableParser table_parser_;
    PDFListParser list_parser_;
    PDFCatalogueParser catalogue_parser_;
    PDFReferenceParser reference_parser_;
};

// What the page preprocessor reads of the page settings.
PreprocessSettings preprocess_settings(const utils::ConvertSettings& settings);
PageMatrix page_matrix(const base::Matrix& matrix);

}  // namespace nimbra::reconstruction
