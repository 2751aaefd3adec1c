#include "conversion/writers/rtf/nimrtf.h"

#include <opencv2/imgcodecs.hpp>

#include "conversion/reconstruction/pdf_postprocessor.h"
#include "conversion/writers/docx/nimdocx/Units.h"

namespace nimrtf {

using namespace nimbra::base;

namespace {

std::vector<uint8_t> encode_png(const Rect& rect, const std::vector<uint8_t>& pixels, int width, int height,
                                int channels)
{
    if (!(rect.y0 < rect.y1) || !(rect.x0 < rect.x1) || std::min(rect.x0, rect.x1) < -1 || rect.y0 < -1)
        return {};
    if (pixels.empty() || width < 0 || height < 0 || channels <= 0)
        return {};
    const int used = channels == 1 ? 1 : channels == 3 ? 3 : 4;
    if (pixels.size() < size_t(width) * height * used || width == 0 || height == 0)
        return {};
    const cv::Mat picture(height, width, CV_8UC(used), const_cast<uint8_t*>(pixels.data()));
    std::vector<uint8_t> png;
    if (!cv::imencode(".png", picture, png))
        return {};
    return png;
}

}  // namespace

RTF::RTF(const std::string& output_path, const ConvertOptions&)
{
    RTF_DOCUMENT_FORMAT format;
    format.margin_left = format.margin_right = 180;
    format.margin_top = format.margin_bottom = 144;
    opened_ = librtf::open(output_path.c_str(), "Times New Roman;Arial;", "0;0;0;255;0;0;192;192;192;255;255;255",
                           &format) == RTF_STATUS_OK;
}

RTF::~RTF()
{
    close();
}

bool RTF::close()
{
    if (closed_)
        return false;
    closed_ = true;
    return librtf::close() == RTF_STATUS_OK && opened_;
}

void RTF::AppendPage(const Page& page)
{
    if (!opened_ || closed_)
        return;
    RTF_SECTION_FORMAT* section = librtf::get_sectionformat();
    section->break_type = 2;
    section->new_section = page.page_number >= 2;
    section->default_section = true;
    section->page_width = nimdocx::Pt2Twip(page.width);
    section->page_height = nimdocx::Pt2Twip(page.height);
    section->margin_left = nimdocx::Pt2Twip(page.margins[0]);
    section->margin_top = nimdocx::Pt2Twip(page.margins[1]);
    section->margin_right = nimdocx::Pt2Twip(page.margins[2]);
    section->margin_bottom = nimdocx::Pt2Twip(page.margins[3]);
    librtf::write_sectionformat();
    librtf::set_defaultformat();
    AppendSecitons(page, page.sections);
    for (const ImageSpan& image : page.images)
        AppendImage(&image);
}

void RTF::AppendSecitons(const Page&, const std::vector<Section>& sections)
{
    for (const Section& section : sections) {
        for (const Column& column : section.columns) {
            for (const PageObject& object : column.objects) {
                switch (object.type) {
                case kParagraph: case kTitle: case kFormula: case kPageNumber: case kFigureTitle:
                case kFigureCaption: case kTableTitle: case kTableCaption: case kCode: case kAlgorithm:
                    AppendParagraph(nimbra::reconstruction::paragraph_of(object), false);
                    break;
                case kFigure:
                    AppendImage(object.get_image());
                    break;
                case kStandardTable: case kUnstandardTable:
                    ApppendTable(object.get_table());
                    break;
                case kOrderedList: case kUnorderedList:
                    if (const ListObject* list = object.get_list())
                        for (const TextObject& item : list->items)
                            AppendParagraph(&item, false);
                    break;
                case kCatalogue:
                    if (const CatalogueObject* catalogue = object.get_catalogue())
                        for (const CatalogueBody& entry : catalogue->entries)
                            AppendParagraph(&entry.paragraph, false);
                    break;
                case kReference:
                    if (const ReferenceObject* reference = object.get_reference())
                        for (const TextObject& entry : reference->entries)
                            AppendParagraph(&entry, false);
                    break;
                default:
                    break;
                }
            }
        }
    }
}

void RTF::AppendParagraph(const TextObject* text, bool)
{
    if (!text)
        return;
    RTF_PARAGRAPH_FORMAT* format = librtf::get_paragraphformat();
    format->alignment = text->alignment;
    format->line_spacing = nimdocx::Pt2Twip(text->line_spacing);
    Style style;
    style.char_scale = 100;
    style.font_size = 12;
    for (const TextLine& line : text->lines)
        if (!line.spans.empty())
            style = line.spans.front().style;
    format->bold = style.bold;
    format->italic = style.italic;
    format->strike = style.strikeout;
    format->font_size = (int)(style.font_size * 1.6);
    format->scale_x = style.char_scale;
    const std::string value = to_rtf_unicode(text->get_text(false));
    librtf::start_paragraph(value.c_str(), true, true, text->position);
    librtf::set_defaultformat();
}

void RTF::ApppendTable(const TableObject* table)
{
    if (!table || table->rows <= 0 || table->cols <= 0 || table->width_of_cols.empty() || table->height_of_rows.empty())
        return;
    RTF_TABLECELL_FORMAT* cell = librtf::get_tablecellformat();
    for (RTF_BORDER* border : {&cell->border_left, &cell->border_right, &cell->border_top, &cell->border_bottom}) {
        border->enabled = true;
        border->style = 0;
        border->width = 5;
    }
    cell->shading.enabled = true;
    cell->shading.pattern = 0;
    cell->shading.background = 3;
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < table->rows; ++r) {
        rows.emplace_back();
        for (int c = 0; c < table->cols; ++c) {
            const size_t index = size_t(r) * table->cols + c;
            std::string text;
            if (index < table->cell_texts.size())
                for (const TextObject& paragraph : table->cell_texts[index])
                    text += paragraph.get_text(false);
            rows.back().push_back(text);
        }
    }
    librtf::write_rtf_table_box(table->width_of_cols, table->height_of_rows, rows, table->position);
    librtf::set_defaultformat();
}

std::vector<uint8_t> RTF::BuildImage(const ImageObject& image)
{
    return encode_png(image.position, image.pixels, image.width, image.height, image.channels);
}

std::vector<uint8_t> RTF::BuildImage(const ImageSpan& image)
{
    return encode_png(image.rect, image.pixels, image.width, image.height, image.channels);
}

void RTF::AppendImage(const ImageObject* image)
{
    if (!image)
        return;
    const Rect& r = image->position;
    librtf::load_image(BuildImage(*image), image->width, image->height, r.x0, r.y0, r.x1, r.y1);
}

void RTF::AppendImage(const ImageSpan* image)
{
    if (!image)
        return;
    const Rect& r = image->rect;
    librtf::load_image(BuildImage(*image), image->width, image->height, r.x0, r.y0, r.x1, r.y1);
}

void RTF::AppendPageBreak()
{
    librtf::get_paragraphformat()->break_type = 1;
    librtf::start_paragraph("", true, false, Rect{});
    librtf::set_defaultformat();
}

std::string RTF::to_rtf_unicode(const std::string& text)
{
    return ::to_rtf_unicode(librtf::escape_rtf(text));
}

}  // namespace nimrtf
