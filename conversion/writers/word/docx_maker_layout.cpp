// Headers and footers as frames in the section's own parts, bands of columns as continuous
// sections with their column widths, and composite objects as frames at their page place.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>
#include <type_traits>

#include "conversion/utils/nim_cv_utils.h"
#include "conversion/writers/word/docx_maker.h"

namespace nimbra::conversion::docx {

using namespace nimbra::base;

namespace {

constexpr float kPi = 3.1415925f;
constexpr float kMaxAngle = 6.2657313f;  // 359 degrees

nimdocx::Rect emu_box(float left, float top, float right, float bottom)
{
    return {nimdocx::Pt2Emu(left), nimdocx::Pt2Emu(top), nimdocx::Pt2Emu(right), nimdocx::Pt2Emu(bottom)};
}

// The frame of a header or footer text: its extent over every character, at least as deep as
// each span's line height, plus 10 points to the right and 5 below.
Rect part_frame(const PageObject& object, const TextObject& text)
{
    Rect box = text.position;
    box.union_rect(object.position, true);
    for (const TextLine& line : text.lines)
        for (const TextSpan& span : line.spans) {
            for (const Char& c : span.chars) {
                box.x0 = std::min(box.x0, c.box.x0);
                box.y0 = std::min(box.y0, c.box.y0);
                box.x1 = std::max(box.x1, c.box.x1);
                box.y1 = std::max(box.y1, c.box.y1);
            }
            box.y1 = std::max(box.y1, span.style.line_spacing);
        }
    box.x1 += 10;
    box.y1 += 5;
    return box;
}

// A picture set at its place on the page, out of the text's flow, whichever column holds it.
bool placed_picture(const PageObject& object)
{
    return object.type == kFigure && object.get_image() && object.get_image()->placement != 3;
}

// Whether `column` of a band holds margin notes: text only, beside pictures set at their places
// (which the page's left-over pictures go to the first column as), in a column at most a third
// as wide as the band's widest (the names set in the margin beside two columns of a TeX
// manual). Flowing as a column of its own, its notes would stand by their spacing alone, and
// readers balancing the band's columns push the wide column's text down and over the page's end.
bool margin_column(const Column& column, const std::vector<Column>& columns)
{
    float widest = 0;
    for (const Column& other : columns)
        widest = std::max(widest, other.rect.x1 - other.rect.x0);
    if (column.objects.empty() || 3 * (column.rect.x1 - column.rect.x0) > widest)
        return false;
    bool notes = false;
    for (const PageObject& object : column.objects) {
        if (placed_picture(object))
            continue;
        if (!is_paragraph_kind(object.type) || !object.get_text() || object.get_text()->lines.empty())
            return false;
        notes = true;
    }
    return notes;
}

}  // namespace

void DocxMaker::make_headerfooter(nimdocx::Footer* footer, nimdocx::Header* header, const Page& page)
{
    const auto write = [this](auto* part, nimdocx::Paragraph& anchor, const std::vector<PageObject>& objects) {
        anchor = part->AppendParagraph();
        reset_paragraph_format(anchor);
        for (const PageObject& object : objects) {
            if (is_paragraph_kind(object.type)) {
                TextObject* text = object.get_text();
                if (!text)
                    continue;
                const Rect box = part_frame(object, *text);
                nimdocx::TextFrame frame =
                    anchor.AppendTextFrame(emu_box(box.x0, box.y0, box.x1, box.y1), false, "", "", false);
                nimdocx::Paragraph paragraph = frame.AppendParagraph();
                if (text->lines.size() == 1 && !text->lines.front().spans.empty()) {
                    const float size = text->lines.front().spans.front().style.font_size;
                    text->line_spacing = std::max(std::floor(2 * size) / 2, text->line_spacing) + 0.5f;
                }
                set_paragraph_style(paragraph, *text, true);
                set_paragraph_text(paragraph, *text, true, part);
            } else if (object.type == kFigure) {
                if constexpr (std::is_same_v<decltype(part), nimdocx::Header*>)
                    make_headerfooter_image(anchor, object.get_image(), part, nullptr);
                else
                    make_headerfooter_image(anchor, object.get_image(), nullptr, part);
            }
        }
    };
    if (header && !page.headers.empty())
        write(header, header_paragraph_, page.headers);
    if (footer && !page.footers.empty())
        write(footer, footer_paragraph_, page.footers);
}

void DocxMaker::make_placed_text(const PageObject& object)
{
    TextObject* text = object.get_text();
    if (!text)
        return;
    if (text->is_bookmark_target)
        append_bookmark(anchor_paragraph_, text->bookmark_point);
    const Rect box = part_frame(object, *text);
    nimdocx::TextFrame frame = anchor_paragraph_.AppendTextFrame(emu_box(box.x0, box.y0, box.x1, box.y1), false, "", "", false);
    nimdocx::Paragraph paragraph = frame.AppendParagraph();
    set_paragraph_style(paragraph, *text, true);
    set_paragraph_text(paragraph, *text, true);
}

void DocxMaker::make_headerfooter_image(nimdocx::Paragraph& paragraph, const ImageObject* image, nimdocx::Header* header,
                                        nimdocx::Footer* footer) const
{
    nimdocx::Run run = paragraph.AppendRun();
    if (!image)
        return;
    const Rect& r = image->position;
    const std::string path = next_picture_path(image->channels);
    if (path.empty() || !nimbra::utils::NimCVUtils::save_image_by_object(*image, path))
        return;
    const nimdocx::Rect box = emu_box(r.x0, r.y0, r.x1, r.y1);
    if (header)
        run.AppendImage(path, box, nullptr, "null", false, nullptr, header);
    else if (footer)
        run.AppendImage(path, box, nullptr, "null", true, footer, nullptr);
}

void DocxMaker::make_single_column(const Column& column)
{
    make_page_objects(column.objects);
}

void DocxMaker::make_multi_column(const std::vector<Column>& columns)
{
    const Page& page = pages_[size_t(page_index_)];
    // The room above the band that every column leaves stands before the band, and each column's
    // first text keeps only what it leaves beyond that. LibreOffice starts the columns after the
    // first one lower by the first column's space before its text, so spacing kept in the
    // columns pushes their text down and over the page's end.
    std::vector<TextObject*> firsts;
    TextObject* leading = nullptr;  // the first text of the band's first column
    for (const Column& column : columns) {
        if (column.objects.empty() || margin_column(column, columns) || nimbra::writers::holds_only_foot(column, foot_))
            continue;
        // A turned text stands in a frame at its place and takes no room in the flow: the room
        // above the column is the one above its first object that flows. Kept as the band's
        // room, a turned quotation's beside a listing pushed the listing down by its own room again
        // and ran a slide's last line over the page's end. Pictures set at their places take no
        // room either: among columns side by side the column's first text is what starts it (the
        // one after the icon beside it, at the top of a list's column).
        const auto flows = [&columns](const PageObject& object) {
            const TextObject* text = is_paragraph_kind(object.type) ? object.get_text() : nullptr;
            if (text)
                return text->rotation == 0 || text->lines.empty() || text->lines.front().spans.empty();
            return columns.size() < 2 || !placed_picture(object);
        };
        const auto at = std::find_if(column.objects.begin(), column.objects.end(), flows);
        if (at == column.objects.end())
            continue;
        const PageObject& first = *at;
        TextObject* text = is_paragraph_kind(first.type) ? first.get_text() : nullptr;
        if (!text) {
            firsts.clear();
            break;
        }
        firsts.push_back(text);
        if (&column == &columns.front())
            leading = text;
    }
    float shared = firsts.empty() ? 0.0f : firsts.front()->space_before;
    for (const TextObject* text : firsts)
        shared = std::min(shared, text->space_before);
    if (std::round(shared) > 0) {
        nimdocx::Paragraph room = append_structural_paragraph();
        set_line_spacing(room, std::round(shared), false);
        for (TextObject* text : firsts)
            text->space_before -= std::round(shared);
    }
    // What the first column's text keeps above it beyond that stands in a line of its own at the
    // column's top: as the text's space before, LibreOffice starts the other columns that much
    // lower as well, whatever they start with, and a slide whose first column starts far down (a
    // manual's margin note beside a listing) ran over the page's end.
    float lead = 0;
    if (leading && std::round(leading->space_before) > 0) {
        lead = std::round(leading->space_before);
        leading->space_before = 0;
    }
    nimdocx::Paragraph before = append_structural_paragraph();
    current_section_ = before.InsertSectionBreak(document_, nimdocx::Section::Continuous, false);
    set_page_size_margin(page, current_section_, nimdocx::Section::LrTb);

    // A column of text beside one at its right that holds nothing but the foot's lines, all in
    // their frames (a slide's number), takes the band's whole measure: it would end short of the
    // page's text edge, and its line that fills it in the source's face would wrap in the
    // reader's. Of more columns, the reader spreads those left over the measure, off their places.
    size_t count = columns.size();
    if (count == 2 && nimbra::writers::holds_only_foot(columns[1], foot_))
        count = 1;
    std::vector<float> widths;
    std::vector<double> gaps;
    for (size_t h = 0; h < count; ++h) {
        previous_column_object_ = nullptr;
        const nimdocx::Paragraph end_of_previous = document_.LastParagraph();
        if (margin_column(columns[h], columns)) {
            // The column stays, empty, to keep the other columns at their places.
            for (const PageObject& note : columns[h].objects)
                if (placed_picture(note))
                    make_image(note.get_image());
                else if (!nimbra::writers::is_foot_line(foot_, &note))
                    make_placed_text(note);
        } else {
            if (h == 0 && lead > 0) {
                nimdocx::Paragraph spacer = append_structural_paragraph();
                set_line_spacing(spacer, lead, false);
            }
            make_page_objects(columns[h].objects);
        }
        if (h > 0)
            start_column(end_of_previous);
        widths.push_back(std::max(20.0f, columns[h].rect.x1 - columns[h].rect.x0));
        if (h > 0) {
            // A column is as wide as its widest line in the source's face: a line set a hair
            // wider in the reader's wraps, and its word takes a line of its own. Before a wide
            // gap (24 points or more, not a gutter between columns of text) a column takes a
            // quarter of it, 12 points at most.
            const double gap = double(columns[h].rect.x0) - double(columns[h - 1].rect.x1);
            const float slack = gap >= 24 ? float(std::min(gap / 4, 12.0)) : 0.0f;
            widths[h - 1] += slack;
            gaps.push_back(gap - slack);
        }
    }

    append_structural_paragraph();
    nimdocx::Paragraph last = document_.LastParagraph();
    current_section_ = last.InsertSectionBreak(document_, nimdocx::Section::Continuous, false);
    current_section_.SetPageColumns(widths, gaps);
    set_page_size_margin(page, current_section_, nimdocx::Section::LrTb);
    previous_column_object_ = nullptr;
}

void DocxMaker::start_column(const nimdocx::Paragraph& end_of_previous)
{
    // The break goes before the column's first paragraph. A paragraph of its own would leave its
    // end on a line at the top of the next column, which LibreOffice makes a line of the text's
    // height whatever its spacing, so the column's text would start that much lower than the
    // ones beside it and run over the page's end.
    if (nimdocx::Paragraph first = document_.ParagraphAfter(end_of_previous)) {
        first.PrependColumnBreak();
        return;
    }
    nimdocx::Paragraph paragraph = document_.InsertParagraphAfter(end_of_previous);
    reset_paragraph_format(paragraph);
    paragraph.AppendColumnBreak();
}

void DocxMaker::make_fat(const FatObject& fat)
{
    const Rect& r = fat.rect;
    if (!(r.x1 > r.x0) || !(r.y1 > r.y0) || r.x0 < -1 || r.y0 < -1 || fat.objects.empty())
        return;
    for (const PageObject& object : fat.objects) {
        TextObject* text = is_paragraph_kind(object.type) ? object.get_text() : nullptr;
        if (text && text->lines.size() == 1) {
            text->line_spacing += 1;
            break;
        }
    }
    if (fat.single_column)
        make_single_column_fat(fat);
    for (const PageObject& object : fat.objects) {
        if (is_paragraph_kind(object.type)) {
            make_text(fat, object.get_text(), false);
        } else {
            switch (object.type) {
            case kFigure:
                make_image(fat, object.get_image());
                break;
            case kStandardTable:
            case kUnstandardTable:
                make_table(fat, object.get_table());
                break;
            case kOrderedList:
            case kTitle:  // a title holds its text as a list
            case kUnorderedList:
                make_list(fat, object.get_list());
                break;
            case kCatalogue:
                make_catalogue(fat, object.get_catalogue());
                break;
            case kReference:
                make_reference(fat, object.get_reference());
                break;
            default:
                break;
            }
        }
        if (object.type != kFigure)
            previous_fat_object_ = &object;
    }
}

void DocxMaker::make_single_column_fat(const FatObject& fat)
{
    Rect box = fat.rect;
    size_t texts_and_lists = 0;
    const PageObject* only = nullptr;
    for (const PageObject& object : fat.objects)
        if (is_paragraph_kind(object.type) || object.get_list()) {
            ++texts_and_lists;
            only = &object;
        }
    if (texts_and_lists == 1) {
        const Rect& r = only->position;
        box.x1 = r.x1 + 3;
        box.y1 = r.y1 + 3;
    }
    current_text_frame_ = anchor_paragraph_.AppendTextFrame(emu_box(box.x0, box.y0, box.x1, box.y1), false, "", "", false);
}

void DocxMaker::make_text(const FatObject& fat, TextObject* text, bool)
{
    if (!text || text->lines.empty())
        return;
    nimdocx::Paragraph paragraph;
    if (fat.single_column) {
        paragraph = current_text_frame_.AppendParagraph();
    } else {
        float line_height = 0;
        for (const TextLine& line : text->lines)
            for (const TextSpan& span : line.spans)
                line_height = std::max(line_height, span.style.line_spacing);
        if (std::fabs(text->rotation) < 0.001f)
            text->rotation = text->lines.front().angle;
        const Rect& r = text->position;
        float left = r.x0, top = r.y0, right = r.x1, bottom = r.y1;
        const TextSpan* first = text->lines.front().spans.empty() ? nullptr : &text->lines.front().spans.front();
        // A rotated text without a first span to size it by is written unrotated.
        if (!first)
            text->rotation = 0;
        if (std::fabs(text->rotation) < 0.001f) {
            if (text->lines.size() == 1) {
                bottom = std::max(top + 1.03f * line_height, r.y1);
                right = r.x1 + 3;
            }
        } else {
            float degrees = 0;
            const Rect box = rotated_frame(*text, false, degrees);
            top = box.y0;
            bottom = box.y1;
            right = box.x1;
        }
        nimdocx::TextFrame frame = anchor_paragraph_.AppendTextFrame(emu_box(left, top, right, bottom), false, "", "", false);
        if (text->rotation != 0) {
            text->rotation = std::clamp(text->rotation, 0.0f, kMaxAngle);
            const float w = text->rotation > 0 ? (text->rotation / -kPi + 2) * 180 : 0;
            frame.Set3DRot(int32_t((360 - std::min(359.0f, w)) * 60000));
        }
        paragraph = frame.AppendParagraph();
    }
    set_paragraph_style(paragraph, *text, !fat.single_column);
    set_paragraph_text(paragraph, *text, true);
}

void DocxMaker::make_image(const FatObject&, ImageObject* image)
{
    if (!image)
        return;
    current_paragraph_ = anchor_paragraph_;
    image->placement = 0;
    make_image(image);
}

void DocxMaker::make_table(const FatObject& fat, TableObject* table)
{
    if (!table || table->rows <= 0 || table->cols <= 0)
        return;
    nimdocx::Table word_table;
    if (fat.single_column) {
        nimdocx::Paragraph paragraph = current_paragraph_;
        if (!previous_fat_object_) {
            paragraph = current_text_frame_.AppendParagraph();
            reset_paragraph_format(paragraph);
        }
        paragraph.SetAfterSpacing(nimdocx::Pt2Twip(table->space_before));
        word_table = current_text_frame_.AppendSimpleTable(table->rows, table->cols);
    } else {
        const Rect& r = table->position;
        nimdocx::TextFrame frame = anchor_paragraph_.AppendTextFrame(
            emu_box(r.x0, r.y0, r.x1, r.y0 + (r.y1 - r.y0) * 1.1f), false, "", "", false);
        word_table = frame.AppendSimpleTable(table->rows, table->cols);
    }
    make_table_by_simple_table_object(word_table, table);
}

void DocxMaker::make_list(const FatObject& fat, ListObject* list)
{
    if (!list)
        return;
    if (!fat.single_column) {
        const Rect& r = list->position;
        current_text_frame_ = anchor_paragraph_.AppendTextFrame(emu_box(r.x0, r.y0, r.x1, r.y1), false, "", "", false);
    }
    if ((list->type == kOrderedList || list->type == kUnorderedList) && !list->numbering.levels.empty()) {
        ListNumberingStyle style = numbering_style_of(*list);
        nimdocx::List binding = document_.AppendCustomNumbering(style, &current_text_frame_);
        if (style.num_id > 0) {
            list->numbering.num_id = style.num_id;
            make_list_by_list_object(binding, list, &current_text_frame_);
            return;
        }
    }
    if (list->items.empty())
        make_text(fat, &list->text, false);  // a title, or a list the parser gave no items
    for (TextObject& item : list->items)
        make_text(fat, &item, false);
}

void DocxMaker::make_reference(const FatObject& fat, ReferenceObject* reference)
{
    if (!reference)
        return;
    if (reference->entries.empty())
        make_text(fat, &reference->heading, false);
    for (TextObject& entry : reference->entries)
        make_text(fat, &entry, false);
}

void DocxMaker::make_catalogue(const FatObject& fat, CatalogueObject* catalogue)
{
    if (!catalogue)
        return;
    if (catalogue->entries.empty())
        make_text(fat, &catalogue->heading, false);
    for (CatalogueBody& entry : catalogue->entries) {
        if (catalogue->type == kCatalogue && fat.single_column)
            entry.paragraph.alignment = kAlignLeft;
        make_text(fat, &entry.paragraph, false);
    }
}

}  // namespace nimbra::conversion::docx
