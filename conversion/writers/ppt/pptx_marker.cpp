/*
 * Walks a page model and hands its objects to a slide writer made for that one page. Stacking
 * follows call order, so the columns are traversed twice: their figures go down first, and one
 * dispatcher then writes their text-bearing content and that of the composite objects. The image
 * option decides about figures, while the background and the page's image spans are passed on
 * regardless of it.
 */
#include "conversion/writers/ppt/pptx_marker.h"

#include "conversion/base/object_kinds.h"
#include "conversion/reconstruction/pdf_postprocessor.h"
#include "conversion/writers/ppt/slide_writer.h"

namespace nimbra::conversion::ppt {

using namespace nimbra::base;

namespace {

// The second pass over the column objects, also used for the members of composite objects:
// text, tables, lists, and each entry of a table of contents or a reference list as a text box.
// A title keeps its paragraph in its list record.
void write_content(nimppt::SlideWriter& writer, const PageObject& object)
{
    // Figures have no case here because AppendPage places those of the columns in an earlier pass.
    // A kind that matches no case and is not text writes nothing.
    switch (object.type) {
    case kStandardTable:
    case kUnstandardTable: writer.add_table(object.get_table()); return;
    case kOrderedList:
    case kUnorderedList: writer.add_list(object.get_list()); return;
    case kCatalogue:
        if (CatalogueObject* catalogue = object.get_catalogue())
            for (CatalogueBody& entry : catalogue->entries)
                writer.add_text(&entry.paragraph);
        return;
    case kReference:
        if (ReferenceObject* reference = object.get_reference())
            for (TextObject& entry : reference->entries)
                writer.add_text(&entry);
        return;
    default:
        if (is_text_kind(object.type))
            writer.add_text(nimbra::reconstruction::paragraph_of(object));
        return;
    }
}

}  // namespace

pptx_marker::pptx_marker(const std::string& output_path, const ConvertOptions& options)
    : PptDocument(output_path), options_(options)
{
}

void pptx_marker::AppendPage(Page* page)
{
    if (!page)
        return;
    const std::shared_ptr<Slide> slide = AppendSlide();
    slide->page_number = page->page_number;
    // Constructing a writer appends a new shape tree to the slide, so one is made per page and
    // used for all the passes below.
    nimppt::SlideWriter writer(slide);
    writer.set_image_temp_path(image_temp_path_);

    for (const auto* list : {&page->footers, &page->headers})
        for (const PageObject& object : *list) {
            // Headers and footers yield only text and figures; an object of another kind there
            // leaves no shape.
            if (is_text_kind(object.type))
                writer.add_text(nimbra::reconstruction::paragraph_of(object));
            else if (object.type == kFigure && options_.contain_image)
                writer.add_image(object.get_image());
        }
    writer.add_image(&page->background);
    for (ImageSpan& image : page->images)
        writer.add_image(&image);
    if (options_.contain_image)
        for (const Section& section : page->sections)
            for (const Column& column : section.columns)
                for (const PageObject& object : column.objects)
                    if (object.type == kFigure)
                        writer.add_image(object.get_image());
    for (const Section& section : page->sections)
        for (const Column& column : section.columns)
            for (const PageObject& object : column.objects)
                write_content(writer, object);
    for (const FatObject& fat : page->fat_objects)
        for (const PageObject& object : fat.objects)
            write_content(writer, object);
}

}  // namespace nimbra::conversion::ppt
