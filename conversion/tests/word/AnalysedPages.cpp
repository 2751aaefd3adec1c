/*
 * Installs a page-parsing callback in the converter for as long as the guard object lives. For
 * each page the callback sets the size and matrix, runs the preprocessor for lines and tables,
 * then has the layout stage rebuild them into objects. Those objects are moved into the page's
 * columns before paragraph spacing is measured, because the measuring walks the columns. A
 * non-zero result from preprocessing or rebuilding ends the page with kPageFailed.
 */
#include "AnalysedPages.h"

#include <cmath>

#include "conversion/converter.h"
#include "conversion/input/pdf_manager.h"
#include "conversion/reconstruction/pdf_layout.h"
#include "conversion/reconstruction/pdf_preprocessor.h"
#include "conversion/reconstruction/pdf_text_parser.h"

namespace word_fixtures {

using namespace nimbra::base;
using nimbra::reconstruction::PageMatrix;
using nimbra::reconstruction::PDFLayout;
using nimbra::reconstruction::PDFPreprocessor;
using nimbra::reconstruction::PreprocessSettings;

namespace {

// Edges count as inside, so a point on a border shared by two columns is held by both.
bool holds(const Rect& r, float x, float y) { return r.x0 <= x && x <= r.x1 && r.y0 <= y && y <= r.y1; }

// Each object goes to the column that holds its centre, else to the nearest column by height.
void distribute(std::vector<PageObject>& objects, Page& page)
{
    for (PageObject& object : objects) {
        const float x = (object.position.x0 + object.position.x1) / 2, y = (object.position.y0 + object.position.y1) / 2;
        // Stays null on a page without columns, and the object is then dropped when the list is
        // cleared.
        Column* target = nullptr;
        float best = 1e30f;
        for (Section& section : page.sections)
            for (Column& column : section.columns) {
                if (holds(column.rect, x, y)) {
                    target = &column;
                    // A negative best shuts out the distance test from here on; a later column
                    // that also holds the centre still replaces this one.
                    best = -1;
                }
                // Sums the distances to the nearest horizontal and nearest vertical edge. For a
                // column from 0,0 to 100,100 and a centre at 110,50 that is 50 + 10 = 60.
                const float d = std::min(std::fabs(column.rect.y0 - y), std::fabs(column.rect.y1 - y)) +
                    std::min(std::fabs(column.rect.x0 - x), std::fabs(column.rect.x1 - x));
                if (best >= 0 && d < best) {
                    best = d;
                    target = &column;
                }
            }
        if (target)
            target->objects.push_back(std::move(object));
    }
    objects.clear();
}

}  // namespace

AnalysedPages::AnalysedPages(Regions regions) : regions_(std::move(regions))
{
    // The callback reads regions_ through this, so the guard has to outlive the conversions that
    // use it.
    nimbra::common::Converter::set_page_parser([this](ConvertType type, VTQPDFPage* handle, const ConvertOptions&,
                                                      const Matrix&, Page* page) -> ErrorCode {
        // The page picture that figures are cut from.
        PDFManager::get_image_path("", page->page_number - 1);
        page->width = PDFManager::get_page_width();
        page->height = PDFManager::get_page_height();
        PageMatrix m;
        PDFManager::get_page_matrix(m.data());
        PreprocessSettings settings;
        settings.convert_type = type;
        settings.fixed_layout = false;
        PDFPreprocessor preprocessor(handle, m, settings);
        preprocessor.set_contain_image(true);
        std::vector<Object> layout;
        // Page numbers start at one, the region keys at zero. The regions are copied, so later
        // steps work on layout and leave regions_ as given.
        if (auto found = regions_.find(page->page_number - 1); found != regions_.end())
            layout = found->second;
        std::vector<TableObject> tables;
        std::vector<TextLine> lines, columns;
        if (preprocessor.page_preprocess(layout, &tables, page, lines, columns) != 0)
            return kPageFailed;
        // An entry with an empty list is treated like a missing one.
        if (layout.empty())
            PDFLayout::compose_paragraph_without_ai(layout, lines);
        nimbra::utils::ConvertSettings convert;
        convert.convert_type = type;
        std::vector<PageObject> objects;
        if (PDFLayout::page_rebuild(layout, convert, &tables, &objects, page, lines, false, true, false) != 0)
            return kPageFailed;
        distribute(objects, *page);
        // Paragraph formatting as the page parser measures it, column by column.
        const nimbra::reconstruction::PDFTextParser text_parser(convert);
        for (Section& section : page->sections)
            for (Column& column : section.columns) {
                // Both restart with each column, so a column's first object has no predecessor.
                float y = column.rect.y0;
                PageObject* previous = nullptr;
                for (PageObject& object : column.objects) {
                    if (TextObject* text = object.get_text())
                        text_parser.parse_spacing(column.rect, &object, y, text, previous, false);
                    // Stops at the shorter of the two lists, since each cell's texts need the
                    // rectangle of the same index.
                    if (TableObject* table = object.get_table())
                        for (size_t k = 0; k < table->cell_texts.size() && k < table->table_cells.size(); ++k) {
                            float cell_y = table->table_cells[k].second.y0;
                            for (TextObject& cell : table->cell_texts[k])
                                text_parser.parse_spacing(table->table_cells[k].second, &object, cell_y, &cell, nullptr, true);
                        }
                    // Tables count too: a text after a table is measured with that table as its
                    // predecessor.
                    previous = &object;
                }
            }
        return kSuccess;
    });
}

AnalysedPages::~AnalysedPages() { nimbra::common::Converter::set_page_parser(nullptr); }

}  // namespace word_fixtures
