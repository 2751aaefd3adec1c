/*
 * Flattens pages into lines of text by walking sections, columns and objects in stored order. Each
 * kind of object is reduced to text objects that make_text appends, except tables, which the
 * document lays out itself. Everything gathers in maker_'s document until write_output saves it
 * after the last page. That function expects to run once per object, since text kept by a failed
 * save would be followed by the same pages again.
 */
#include "conversion/writers/txt/txt.h"

#include "conversion/reconstruction/pdf_postprocessor.h"

namespace nimbra::conversion {

using namespace nimbra::base;

void TxtMaker::make_page(const Page& page)
{
    for (const Section& section : page.sections)
        make_columns(section.columns);
    // Text before it has normally ended its own line, so this lone newline shows as an empty one.
    // A page without text still adds it.
    document_.AppendLineBreak("");
}

void TxtMaker::make_columns(const std::vector<Column>& columns)
{
    for (const Column& column : columns)
        make_page_objects(column.objects);
}

void TxtMaker::make_page_objects(const std::vector<PageObject>& objects)
{
    for (const PageObject& object : objects) {
        switch (object.type) {
        case kParagraph: case kTitle: case kFormula: case kPageNumber: case kFigureTitle:
        case kFigureCaption: case kTableTitle: case kTableCaption: case kCode: case kAlgorithm:
            make_text(nimbra::reconstruction::paragraph_of(object));
            break;
        case kStandardTable: case kUnstandardTable:
            make_table(object.get_table());
            break;
        case kOrderedList: case kUnorderedList:
            make_list(object.get_list());
            break;
        case kCatalogue:
            make_catalogue(object.get_catalogue());
            break;
        case kReference:
            make_reference(object.get_reference());
            break;
        // Other kinds, figures among them, leave no trace in the text, not even a blank line.
        default:
            break;
        }
    }
}

void TxtMaker::make_text(const TextObject* text)
{
    // A null text adds nothing, while one that is present but empty still takes a line.
    if (text)
        document_.AppendParagraph(text->get_text(false), true);
}

void TxtMaker::make_table(const TableObject* table)
{
    // Null needs no check here because AppendTable returns early on it.
    document_.AppendTable(table, table_format_);
}

void TxtMaker::make_list(const ListObject* list)
{
    if (list)
        for (const TextObject& item : list->items)
            make_text(&item);
}

void TxtMaker::make_reference(const ReferenceObject* reference)
{
    if (reference)
        for (const TextObject& entry : reference->entries)
            make_text(&entry);
}

void TxtMaker::make_catalogue(const CatalogueObject* catalogue)
{
    if (catalogue)
        for (const CatalogueBody& entry : catalogue->entries)
            make_text(&entry.paragraph);
}

Txt::Txt(const std::string& input_path, const std::string& password, const std::string& output_path,
         const ConvertOptions& options)
    : OutputWriter(input_path, password, output_path, kConvertTxt, options), maker_(options.txt_table_format)
{
}

Txt::~Txt()
{
    finish_on_destruction();
}

bool Txt::write_output()
{
    for (const Page& page : pages_)
        maker_.make_page(page);
    return maker_.save(output_path_);
}

}  // namespace nimbra::conversion
