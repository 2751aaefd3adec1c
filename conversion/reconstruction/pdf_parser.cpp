/*
 * Runs one page through its stages inside a private Impl that lives for a single page_parse call.
 * Page-analysis text becomes objects and tables, which layout, engine and rebuild then share by
 * reference, so each stage works on what the earlier ones left. A page that is not horizontal is
 * rebuilt twice, the second time turned, and is turned back once the engine has processed it.
 * Preprocessing, rebuild, processing and postprocessing each return a code, and the first that is
 * not 0 ends the run.
 */
#include "conversion/reconstruction/pdf_parser.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "conversion/converter.h"
#include "conversion/input/pdf_manager.h"
#include "conversion/reconstruction/ocr_engine.h"
#include "conversion/reconstruction/pdf_engine.h"
#include "conversion/reconstruction/pdf_layout.h"
#include "conversion/utils/convert_settings.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_logger.h"

namespace nimbra::reconstruction {

using base::Object;
using base::PageObject;
using base::TableObject;
using base::TextLine;
using utils::NIMAlgorithm;

// The working state of one page: page_parse builds it, runs process once and destroys it.
class PDFParser::Impl {
public:
    Impl(VTQPDFPage* page, const base::ConvertOptions& options, const base::Matrix& matrix, base::ConvertType type)
        : options(options), settings(options, type)
    {
        engine_is_ocr = PDFParser::uses_ocr_engine(options);
        if (engine_is_ocr) {
            engine = std::make_unique<OCREngine>(page, options, matrix, settings);
        } else {
            engine = std::make_unique<PDFEngine>(page, options, matrix, settings);
        }
    }

    int process(base::Page* page);

    bool engine_is_ocr = false;
    base::ConvertOptions options;
    utils::ConvertSettings settings;
    // Declared last, so it is destroyed first, while the options and settings it was built from
    // still exist.
    std::unique_ptr<Engine> engine;
};

int PDFParser::Impl::process(base::Page* page)
{
    // A null page gives the same code as a missing engine, before anything is touched.
    if (!engine || page == nullptr) return kNoEngine;

    std::vector<TableObject> tables;
    std::vector<TextLine> ocr_lines;
    std::vector<Object> objects;
    {
        const std::string json = common::Converter::get_ocr_json_str();
        objects = NIMAlgorithm::parse_ocr_json_str(json, &tables, ocr_lines);
    }
    // Has to come before the emptiness test below: if clean-up leaves no object, the page is
    // handled as one without analysis.
    PDFLayout::cleanup_object(objects, {}, false);
    // Without page analysis the page's own rulings find its tables: that finder is no network,
    // so its tables are built whether or not the AI layout was asked for (or could be loaded).
    const bool ruled_tables_only = objects.empty();
    std::vector<base::Rect> frames;
    // The flag was taken before this call can fill the list, so further down it still tells that
    // analysis gave nothing, even when objects is no longer empty.
    if (ruled_tables_only) {
        PDFLayout::compose_table_without_ai(objects, &frames);
        NIMAlgorithm::object_unique(objects);
    }
    // The engine sees only a selection. With analysis results and AI layout off that is the
    // figures alone; with AI layout on, standard tables too; without analysis, both table kinds as
    // well.
    std::vector<Object> engine_objects;
    for (const Object& object : objects) {
        if (object.type == base::kFigure ||
            ((options.enable_ai_layout || ruled_tables_only) && object.type == base::kStandardTable) ||
            (ruled_tables_only && object.type == base::kUnstandardTable))
            engine_objects.push_back(object);
    }

    // Tables drawn without rules are looked for in the text on the same footing.
    auto* pdf_engine = dynamic_cast<PDFEngine*>(engine.get());
    if (pdf_engine)
        pdf_engine->set_find_unruled_tables(ruled_tables_only);
    // The PDF engine may append tables it finds to engine_objects, and this count marks where they
    // start: with 3 asked and 5 afterwards, entries 3 and 4 are copied to objects. Preprocessing
    // must therefore only append, never remove or reorder.
    const size_t asked = engine_objects.size();
    NIMLogger::info() << "process\t" << "start PreProcess.";
    if (const int code = engine->preprocess(engine_objects, ocr_lines, &tables, page); code != 0) {
        NIMLogger::info() << "process\t" << "PreProcess failed, err code is: " << code;
        return code;
    }
    if (pdf_engine)
        objects.insert(objects.end(), engine_objects.begin() + long(asked), engine_objects.end());
    // The lines in a frame are one listing, row by row.
    for (const base::Rect& frame : frames)
        objects.emplace_back(base::kCode, frame, 1.0f, -1);
    // Paragraphs from the white space between the lines outside the ruled tables and frames: a
    // page with a table keeps its blocks and columns as one without.
    if (ruled_tables_only) {
        // A line belongs to a table or frame when its centre lies inside or on the edge: a line
        // from x 100 to 200 and y 50 to 60 is tested at (150, 55). The tables found by the engine
        // and the code frames must already be in objects here, or their lines would also be
        // composed into paragraphs.
        const auto in_table = [&objects](const TextLine& line) {
            const float cx = (line.rect.x0 + line.rect.x1) / 2, cy = (line.rect.y0 + line.rect.y1) / 2;
            return std::any_of(objects.begin(), objects.end(), [cx, cy](const Object& o) {
                const bool table = o.type == base::kStandardTable || o.type == base::kUnstandardTable ||
                                   o.type == base::kCode;
                return table && cx >= o.position.x0 && cx <= o.position.x1 && cy >= o.position.y0 &&
                       cy <= o.position.y1;
            });
        };
        std::vector<TextLine> outside;
        for (const TextLine& line : engine->text_lines())
            if (!in_table(line)) outside.push_back(line);
        PDFLayout::compose_paragraph_without_ai(objects, outside);
    }
    NIMLogger::info() << "process\t" << "PreProcess finish.";

    const bool ocr_page = dynamic_cast<OCREngine*>(engine.get()) != nullptr;
    // Has to precede the first rebuild, which is handed these settings.
    if (base::PDFManager::get_page_word_break()) settings.apply_word_break();

    std::vector<PageObject> page_objects;
    // Both passes write to the same page_objects and tables; only the lines and the first_pass
    // flag differ.
    auto rebuild = [&](std::vector<TextLine>& lines, bool first_pass) {
        const int code = PDFLayout::page_rebuild(objects, settings, &tables, &page_objects, page, lines, ocr_page,
                                                 first_pass, options.formula_to_image);
        if (code != 0) NIMLogger::error() << "process\t" << "Page rebuild failed, err code is: " << code;
        return code;
    };
    if (const int code = rebuild(engine->text_lines(), true); code != 0) return code;

    // Kept in a local because page->horizontal is set to true for the second rebuild and the
    // processing; the turn back and the engine need the original value.
    const bool horizontal = page->horizontal;
    if (!horizontal) {
        for (float& margin : page->margins) margin = 0;
        NIMAlgorithm::h2v(objects, page_objects, *page, engine->column_text_lines(), true);
        page->horizontal = true;
        if (const int code = rebuild(engine->column_text_lines(), false); code != 0) return code;
    }

    NIMLogger::info() << "process\t" << "start Process.";
    if (const int code = engine->process(&page_objects, page, horizontal); code != 0) {
        NIMLogger::info() << "process\t" << "Process failed, err code is: " << code;
        return code;
    }
    NIMLogger::info() << "process\t" << "Process finish.";
    // Tests the saved value, as page->horizontal is true by now. It is reset first, so h2v gets
    // the page with the flag false both times.
    if (!horizontal) {
        page->horizontal = false;
        NIMAlgorithm::h2v(objects, page_objects, *page, engine->column_text_lines(), false);
    }

    NIMLogger::info() << "process\t" << "start PostProcess.";
    // Comes after the turn back, so that postprocessing gets the page in its own orientation.
    if (const int code = engine->postprocess(page); code != 0) {
        NIMLogger::info() << "process\t" << "PostProcess failed, err code is: " << code;
        return code;
    }
    NIMLogger::info() << "process\t" << "PostProcess finish.";
    return 0;
}

PDFParser::PDFParser(base::ConvertType type) : convert_type_(type) {}

// Defined here, where Impl is complete: the unique_ptr could not delete it from the header, which
// only declares it.
PDFParser::~PDFParser() = default;

bool PDFParser::uses_ocr_engine(const base::ConvertOptions& options)
{
    if (!options.enable_ocr || options.ocr_option == 0) return false;
    if (options.ocr_option == 1 || options.ocr_option == 2) return base::PDFManager::is_image_page();
    return true;
}

int PDFParser::page_parse(VTQPDFPage* page, const base::ConvertOptions& options, const base::Matrix& matrix,
                          base::Page* result)
{
    impl_ = std::make_unique<Impl>(page, options, matrix, convert_type_);
    const int code = impl_->process(result);
    // Drops the engine, so the parser keeps nothing that was built from the caller's page; only
    // the convert type stays for the next call.
    impl_.reset();
    return code;
}

}  // namespace nimbra::reconstruction
