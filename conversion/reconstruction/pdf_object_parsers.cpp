/*
 * Lays out the texts of table, contents and reference regions by passing each one to the shared
 * PDFTextParser. A running y carries the bottom of one text into the measuring of the next, so
 * texts must be visited in order; it starts from the cell top in tables and from a local copy of
 * previous_bottom elsewhere. Contents and reference lines are moved out of the heading into one
 * paragraph each, and their final clean-up waits until the whole region is measured. Contents
 * lines are also split into title, leader, page number and link target.
 */
#include "conversion/reconstruction/pdf_object_parsers.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>

#include "conversion/input/pdf_manager.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/string_utils.h"

namespace nimbra::reconstruction {

namespace {

bool is_blank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

bool is_leader(wchar_t c)
{
    // A leader made only of question marks is accepted here but has no kind of its own in
    // split_catalogue_line, which records it as 0.
    return c == L'-' || c == L'.' || c == L'_' || c == L'\u00B7' || c == L'?';
}

bool is_digit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Runs the measured items' lines through the same clean-up and layout update.
void finish_lines(std::vector<base::TextLine>& lines, bool keep_repeated_chars)
{
    // Clean-up may change the lines, so the layout update has to follow it.
    utils::NIMAlgorithm::clean_up_textline(lines, keep_repeated_chars, true);
    base::PDFManager::update_textline_layout(lines, base::Rect{});
}

// A paragraph made of one line moved out of a region's text.
base::TextObject paragraph_of(base::TextLine& line)
{
    base::TextObject text(base::kParagraph, line.rect, 1, -1);
    text.alignment = base::kAlignNone;
    text.lines.push_back(std::move(line));
    // The moved-from slot gets a fresh line rather than being erased, so callers can go on looping
    // over the same vector.
    line = base::TextLine{};
    return text;
}

}  // namespace

void PDFTableParser::parse(const base::Page&, const base::Rect& region, PDFTextParser& text_parser,
                           float& previous_bottom, base::TableObject* table) const
{
    if (table == nullptr) return;
    const base::Rect& r = table->position;
    // The part of the table that reaches below the region is taken off the gap, which never goes
    // negative. With top 110, previous bottom 90, table bottom 305 and region bottom 300, the
    // result is 110 - 90 - 5 = 15.
    table->space_before = std::max(0.0f, r.y0 - previous_bottom - std::max(0.0f, r.y1 - region.y1));
    table->left_indent = r.x0 - region.x0;
    // The gap and indent are set before this return, so a table without cells or texts still has
    // them.
    if (table->cell_texts.empty() || table->table_cells.empty()) return;

    // Cells, texts and borders are matched by index; the loop stops at the shorter of the first
    // two, and a cell without a border entry counts as having width 0.
    for (size_t d = 0; d < table->table_cells.size() && d < table->cell_texts.size(); ++d) {
        const base::Rect& cell = table->table_cells[d].second;
        float y = cell.y0;
        auto& texts = table->cell_texts[d];
        std::erase_if(texts, [](const base::TextObject& t) { return t.lines.empty(); });
        const float border = d < table->cell_borders.size() ? table->cell_borders[d].left.width : 0.0f;
        for (auto& text : texts) {
            text_parser.parse_spacing(cell, nullptr, y, &text, nullptr, true);
            y = text.position.y1;
            // Twice the left border width comes off the measured indent, stopping at 0: an indent
            // of 5 becomes 3 with a border of 1, and 0 with a border of 3.
            text.left_indent = std::max(0.0f, text.left_indent - 2 * border);
        }
    }
}

// Scans from the right end: blanks, page digits, blanks, leader, blanks, and what is left is the
// title. "Intro ..... 12" gives "Intro", "....." and "12"; "Chapter 3" gives nullopt because no
// leader precedes the number. The title may be empty.
std::optional<CatalogueLineParts> PDFCatalogueParser::match_catalogue_text(const std::wstring& text)
{
    size_t end = text.size();
    while (end > 0 && is_blank(text[end - 1])) --end;
    size_t digits_begin = end;
    while (digits_begin > 0 && is_digit(text[digits_begin - 1])) --digits_begin;
    if (digits_begin == end) return std::nullopt;
    size_t leader_end = digits_begin;
    while (leader_end > 0 && is_blank(text[leader_end - 1])) --leader_end;
    size_t leader_begin = leader_end;
    while (leader_begin > 0 && is_leader(text[leader_begin - 1])) --leader_begin;
    if (leader_begin == leader_end) return std::nullopt;
    size_t title_end = leader_begin;
    while (title_end > 0 && is_blank(text[title_end - 1])) --title_end;
    // The title matches any character but a line end.
    if (std::any_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(title_end), [](wchar_t c) {
            return c == L'\n' || c == L'\r' || c == L'\u2028' || c == L'\u2029';
        })) {
        return std::nullopt;
    }
    return CatalogueLineParts{text.substr(0, title_end), text.substr(leader_begin, leader_end - leader_begin),
                              text.substr(digits_begin, end - digits_begin)};
}

void PDFCatalogueParser::split_catalogue_line(const base::TextLine& line, base::CatalogueBody& entry)
{
    try {
        if (const auto parts = match_catalogue_text(line.get_wtext())) {
            entry.title = parts->title;
            const auto& spans = line.spans;
            if (spans.size() > 2) {
                const float a = spans[0].style.font_size, b = spans[1].style.font_size;
                const std::wstring first = utils::StringUtils::get_span_wstring(spans[0]);
                // The cut is made by length, so it relies on the title beginning with the first
                // span's text. Requiring that span to be shorter leaves a non-empty second part:
                // "1 Scope" with first span "1 " becomes "1 " and "Scope".
                if ((a != b || std::isnan(a) || std::isnan(b)) && first.size() < entry.title.size()) {
                    entry.title_parts.push_back(first);
                    entry.title_parts.push_back(entry.title.substr(first.size()));
                }
            }
            const std::wstring& leader = parts->leader;
            auto has = [&](wchar_t c) { return leader.find(c) != std::wstring::npos; };
            // In a mixed leader the first hit in this order wins, so "-." is recorded as 1.
            entry.leader = has(L'-') ? 1 : has(L'.') ? 2 : has(L'_') ? 3 : has(L'\u00B7') ? 4 : 0;
            // stoi throws when the digits exceed the int range. Title and leader are set by then,
            // but the catch below skips the link search for that line.
            entry.page = std::stoi(parts->digits);
        }
        // A contents line links to a place in the document: the input marks such links as
        // internal ones, named as the writers name their bookmarks.
        for (const auto& span : line.spans) {
            // Runs even when the text did not match, and the first span with a usable target wins;
            // within a span the internal link goes before the ordinary one.
            if (span.style.is_internal_link && !span.style.link_target.empty()) {
                entry.anchor = span.style.link_target;
                break;
            }
            if (span.style.is_link && !span.style.link.empty()) {
                entry.anchor = span.style.link;
                break;
            }
        }
    } catch (const std::exception& e) {
        std::cout << "Error: " << e.what() << std::endl;
    }
}

void PDFCatalogueParser::parse(const base::Page& page, const base::Rect& region, PDFTextParser& text_parser,
                               float& previous_bottom, base::CatalogueObject* catalogue, bool enable_ocr) const
{
    if (catalogue == nullptr || catalogue->heading.lines.empty()) return;
    // Must precede the loop, which moves the lines out and leaves only blank ones in the heading.
    catalogue->heading.cleanup(settings_.fixed_layout || settings_.convert_type == base::kConvertPpt);
    catalogue->left_indent = catalogue->position.x0 - page.content_rect.x0;

    float y = previous_bottom;
    for (auto& line : catalogue->heading.lines) {
        base::CatalogueBody entry;
        // Lines that do not split into title, leader and page keep this kind, the same one a
        // middle dot gives.
        entry.leader = 4;
        entry.paragraph = paragraph_of(line);
        text_parser.parse_spacing(region, nullptr, y, &entry.paragraph, nullptr, false);
        if (!entry.paragraph.lines.empty()) split_catalogue_line(entry.paragraph.lines.front(), entry);
        y = entry.paragraph.position.y1;
        catalogue->entries.push_back(std::move(entry));
    }
    // `enable_ocr` is what decides here whether repeated characters are kept.
    for (auto& entry : catalogue->entries) finish_lines(entry.paragraph.lines, enable_ocr);
}

void PDFReferenceParser::parse(const base::Page& page, const base::Rect& region, PDFTextParser& text_parser,
                               float& previous_bottom, base::ReferenceObject* reference) const
{
    if (reference == nullptr || reference->heading.lines.empty()) return;
    reference->left_indent = reference->position.x0 - page.content_rect.x0;
    reference->heading.cleanup(false);
    auto& lines = reference->heading.lines;
    // Entry i takes line i, so both vectors need the same size before the loop.
    reference->entries.resize(lines.size());

    float y = previous_bottom;
    for (size_t i = 0; i < lines.size(); ++i) {
        base::TextObject& item = reference->entries[i];
        // Read the rectangle before the line is moved away on the next statement.
        item.position = lines[i].rect;
        item.lines.push_back(std::move(lines[i]));
        lines[i] = base::TextLine{};
        text_parser.parse_spacing(region, nullptr, y, &item, nullptr, false);
        // No entry stays centred: it becomes left-aligned, with the whole block's offset from the
        // region as its indent. A block at x 72.4 in a region starting at 60 gives 12.
        if (item.alignment == base::kAlignCenter) {
            item.alignment = base::kAlignLeft;
            item.left_indent = std::max(0.0f, std::round(reference->position.x0 - region.x0));
        }
        y = item.position.y1;
    }
    for (auto& item : reference->entries) finish_lines(item.lines, false);
}

}  // namespace nimbra::reconstruction
