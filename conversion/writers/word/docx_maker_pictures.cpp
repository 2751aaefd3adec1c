// Pictures, reference lists and tables of contents of the Word writer. Every picture is saved
// into the conversion's image folder first and placed by path; the package takes the file's
// bytes when the document is saved.

#include <cmath>

#include "conversion/utils/nim_cv_utils.h"
#include "conversion/utils/string_utils.h"
#include "conversion/writers/word/docx_maker.h"

namespace nimbra::conversion::docx {

using namespace nimbra::base;

uint32_t& image_index_of_current_page()
{
    thread_local uint32_t counter = 0;
    return counter;
}

std::string DocxMaker::next_picture_path(int32_t channels) const
{
    uint32_t& counter = image_index_of_current_page();
    const std::string name =
        "image_" + std::to_string(page_index_) + "_" + std::to_string(counter) + (channels < 4 ? ".jpg" : ".png");
    ++counter;
    // Pictures go inside the image folder, never beside it; without one they are not written,
    // so nothing lands in the working folder.
    if (image_folder_.empty())
        return "";
    return image_folder_ + "/" + name;
}

namespace {

bool save_span(const ImageSpan& span, const std::string& path)
{
    return !path.empty() && nimbra::utils::NimCVUtils::save_image_by_span(span, path);
}

nimdocx::Rect emu_box(const Rect& r)
{
    return {nimdocx::Pt2Emu(r.x0), nimdocx::Pt2Emu(r.y0), nimdocx::Pt2Emu(r.x1), nimdocx::Pt2Emu(r.y1)};
}

// The run, wrap text and front flag of a placement kind.
struct Placement {
    bool in_current = false;
    const char* wrap = "null";
    bool in_front = false;
};

Placement placement_of(int32_t kind)
{
    switch (kind) {
    case 1:
        return {false, "null", true};
    case 2:
        return {true, "embedded", false};
    case 3:
        return {true, "", false};
    default:
        return {false, "null", false};
    }
}

// A floating drawing over a table lies in front of the table and over what holds it (a text
// frame of its own): the table's cells are filled, and hide what lies behind them.
Placement placement_of(int32_t kind, bool over_table)
{
    Placement how = placement_of(kind);
    how.in_front = how.in_front || (over_table && !how.in_current);
    return how;
}

void raise_over_all(const nimdocx::Run& run)
{
    pugi::xml_node anchor = run.impl()->drawing.child("wp:anchor");
    if (anchor)
        anchor.attribute("relativeHeight").set_value(nimdocx::TakeTopRelativeHeight());
}

}  // namespace

void DocxMaker::make_image(const ImageSpan& span)
{
    const Placement how = placement_of(span.placement, span.over_table);
    nimdocx::Run run = (how.in_current ? current_paragraph_ : anchor_paragraph_).AppendRun();
    const std::string path = next_picture_path(span.channels);
    if (!save_span(span, path))
        return;
    run.AppendImage(path, emu_box(span.rect), &document_, how.wrap, how.in_front, nullptr, nullptr);
    if (span.over_table)
        raise_over_all(run);
}

void DocxMaker::make_image(ImageObject* image)
{
    if (!image)
        return;
    const Placement how = placement_of(image->placement, image->over_table);
    nimdocx::Rect box = emu_box(image->position);
    nimdocx::Run run;
    if (image->placement == 3) {
        current_paragraph_ = document_.AppendParagraph();
        reset_paragraph_format(current_paragraph_);
        const float before = std::max(0.0f, std::round(image->space_before - 3));
        current_paragraph_.SetBeforeSpacing(nimdocx::Pt2Twip(before));
        run = current_paragraph_.AppendRun();
        if (image->space_before < 15) {
            box.top += nimdocx::Pt2Emu(0.5);
            box.bottom += nimdocx::Pt2Emu(0.5);
        }
    } else {
        run = (how.in_current ? current_paragraph_ : anchor_paragraph_).AppendRun();
    }
    const std::string path = next_picture_path(image->channels);
    if (path.empty() || !nimbra::utils::NimCVUtils::save_image_by_object(*image, path))
        return;
    run.AppendImage(path, box, &document_, how.wrap, how.in_front, nullptr, nullptr);
    if (image->over_table)
        raise_over_all(run);
}

void DocxMaker::make_image_in_table(const ImageSpan& span, const Rect& rect)
{
    const std::string path = next_picture_path(span.channels);
    if (!save_span(span, path))
        return;
    current_paragraph_.AppendImage(path, emu_box(rect), &document_, "null", true, nullptr, nullptr);
}

void DocxMaker::make_reference(ReferenceObject* reference)
{
    if (!reference)
        return;
    if (reference->entries.empty())
        make_text(&reference->heading, false);  // not cut into entries: its text as it stands
    for (TextObject& entry : reference->entries)
        make_text(&entry, false);
}

void DocxMaker::make_catalogue(CatalogueObject* catalogue)
{
    if (!catalogue)
        return;
    if (catalogue->entries.empty())
        make_text(&catalogue->heading, false);  // not cut into entries: its text as it stands
    for (CatalogueBody& entry : catalogue->entries) {
        TextObject& text = entry.paragraph;
        if (entry.page < 0) {
            make_text(&text, false);
            continue;
        }
        nimdocx::MenuParagraph menu = document_.AppendMenuParagraph(entry.anchor);
        reset_paragraph_format(menu);
        // Runs are styled from the spans of the first line; where it holds none they stay
        // unstyled, and a part beyond the last span takes the last span's style.
        const std::vector<TextSpan>* spans = text.lines.empty() ? nullptr : &text.lines.front().spans;
        const auto style_run = [spans](nimdocx::Run& run, size_t k) {
            if (spans && !spans->empty())
                set_text_style(run, (*spans)[std::min(k, spans->size() - 1)].style, 0);
        };
        if (entry.title_parts.empty() || !spans || spans->size() <= 1) {
            nimdocx::Run run = menu.AppendTitlePartRun();
            run.AppendText(nimbra::utils::StringUtils::wide_to_utf8(entry.title));
            style_run(run, 0);
        } else {
            for (size_t k = entry.title_parts.size(); k-- > 0;) {
                nimdocx::Run run = menu.AppendTitlePartRun();
                run.AppendText(nimbra::utils::StringUtils::wide_to_utf8(entry.title_parts[k]));
                style_run(run, k);
            }
        }
        menu.SetTabLeader(nimdocx::TabLeader(entry.leader));
        menu.SetTabPosition(nimdocx::Pt2Twip(text.position.x1 - text.position.x0 + text.left_indent));
        nimdocx::Run page_run = menu.AppendRun(std::to_string(entry.page));
        if (spans && !spans->empty())
            set_text_style(page_run, spans->back().style, 0);
        menu.SetAlignment(nimdocx::Paragraph::Left);
        menu.SetBeforeSpacing(nimdocx::Pt2Twip(text.space_before));
        menu.SetLeftIndent(nimdocx::Pt2Twip(text.left_indent));
        const float spacing = std::round(text.line_spacing);
        set_line_spacing(menu, spacing, text.line_spacing_multiple != 0);
    }
}

}  // namespace nimbra::conversion::docx
