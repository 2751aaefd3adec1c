/*
 * Turns one PDF page into a laid-out Page in a single pass: preprocessing yields text lines and
 * tables, the lines are grouped into paragraphs if no layout came back, and the rebuild fills the
 * page's sections.
 */
#include "writers/PlainParser.h"

#include "conversion/input/pdf_manager.h"
#include "conversion/reconstruction/pdf_layout.h"
#include "conversion/reconstruction/pdf_preprocessor.h"

namespace orlo::test {

using namespace nimbra::base;
using nimbra::reconstruction::PageMatrix;
using nimbra::reconstruction::PDFLayout;
using nimbra::reconstruction::PDFPreprocessor;
using nimbra::reconstruction::PreprocessSettings;

// The options and matrix are left unnamed because the signature needs them but nothing here reads
// them.
ErrorCode plainPageParse(ConvertType type, VTQPDFPage* handle, const ConvertOptions&, const Matrix&, Page* page)
{
    // Size and matrix come from PDFManager's own state, not from handle, so both must refer to the
    // same page.
    page->width = PDFManager::get_page_width();
    page->height = PDFManager::get_page_height();
    PageMatrix m;
    PDFManager::get_page_matrix(m.data());
    PreprocessSettings settings;
    settings.convert_type = type;
    settings.fixed_layout = false;
    PDFPreprocessor preprocessor(handle, m, settings);
    std::vector<Object> layout;
    std::vector<TableObject> tables;
    std::vector<TextLine> lines, columns;
    if (preprocessor.page_preprocess(layout, &tables, page, lines, columns) != 0)
        return kUnknownError;
    if (layout.empty())
        PDFLayout::compose_paragraph_without_ai(layout, lines);
    nimbra::utils::ConvertSettings convert;
    convert.convert_type = type;
    std::vector<PageObject> objects;
    const int code = PDFLayout::page_rebuild(layout, convert, &tables, &objects, page, lines, false, true, false);
    // Where the rebuild laid out no columns, the objects make one column of the whole page.
    size_t placed = 0;
    // Counts objects, not columns: two sections with one empty column each still give 0.
    for (const Section& section : page->sections)
        for (const Column& column : section.columns)
            placed += column.objects.size();
    // Both emptiness tests must precede the front() calls, which are undefined on an empty vector.
    if (code == 0 && placed == 0 && !page->sections.empty() && !page->sections.front().columns.empty())
        for (PageObject& object : objects)
            page->sections.front().columns.front().objects.push_back(std::move(object));
    return code == 0 ? kSuccess : kUnknownError;
}

}  // namespace orlo::test
