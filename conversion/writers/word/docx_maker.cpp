// Page assembly of the Word writer: the sections of each page, the hook for its header and
// footer, the body objects of its columns, its page breaks, and the paragraph formatting that a
// text object gives.

#include "conversion/writers/word/docx_maker.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>

#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_logger.h"
#include "conversion/writers/common/text_lines.h"

namespace nimbra::conversion::docx {

using namespace nimbra::base;

DocxMaker::DocxMaker() = default;

void DocxMaker::set_pages(std::vector<Page>& pages)
{
    pages_.clear();
    pages_.swap(pages);
}

void DocxMaker::add_page(Page&& page)
{
    pages_.push_back(std::move(page));
}

std::string DocxMaker::language_tag(int script_class)
{
    switch (script_class) {
    case 0:
    case 1:
        return "zh-CN";
    case 3:
        return "ko-KR";
    case 4:
        return "ja-JP";
    case 5:
        return "es-ES";
    case 6:
        return "is-IS";
    default:
        return "en-US";
    }
}

std::string DocxMaker::bookmark_name(int32_t page_index, float x, float y)
{
    std::ostringstream name;
    name << "_bookmark_" << page_index << "_" << x << "_" << y;
    return name.str();
}

bool DocxMaker::save(const std::string& output_path)
{
    if (pages_.empty())
        return false;
    if (!language_.empty())
        document_.SetDefaultLanguage(language_);
    foot_margins_.clear();
    for (const Page& page : pages_)
        foot_margins_.push_back(nimbra::writers::foot_margin(page, nimbra::writers::foot_lines(page, pages_)));
    for (size_t i = 0; i < pages_.size(); ++i) {
        page_index_ = int32_t(i);
        make_page(pages_[i]);
    }
    current_paragraph_ = document_.AppendParagraph();
    reset_paragraph_format(current_paragraph_);
    current_section_ = current_paragraph_.GetSection();
    set_page_size_margin(pages_.back(), current_section_, nimdocx::Section::LrTb);
    return document_.Save(output_path);
}

void DocxMaker::reset_paragraph_format(nimdocx::Paragraph& paragraph)
{
    paragraph.SetFontSize(0);
    paragraph.SetLineSpacingExactly(1);
    paragraph.SetBeforeSpacing(0);
    paragraph.SetAfterSpacing(0);
}

nimdocx::Paragraph DocxMaker::append_structural_paragraph()
{
    nimdocx::Paragraph paragraph = document_.AppendParagraph();
    reset_paragraph_format(paragraph);
    return paragraph;
}

void DocxMaker::make_page(const Page& page)
{
    NIMLogger::info() << "make_page" << "\t" << "making page " << int(page.page_number) << "......";
    page_number_ = page.page_number;

    if (page_index_ > 0 && !nimbra::utils::NIMAlgorithm::is_same_page_attribute(page, pages_[size_t(page_index_ - 1)])) {
        nimdocx::Paragraph last = document_.LastParagraph();
        current_section_ = last.InsertSectionBreak(document_, nimdocx::Section::Continuous, false);
        set_page_size_margin(pages_[size_t(page_index_ - 1)], current_section_, nimdocx::Section::LrTb);
    }

    nimdocx::Paragraph carrier = append_structural_paragraph();
    current_section_ = carrier.InsertSectionBreak(document_, nimdocx::Section::Continuous, true);
    set_page_size_margin(page, current_section_, nimdocx::Section::LrTb);
    make_headerfooter(document_.GetFooterFromSection(current_section_), document_.GetHeaderFromSection(current_section_),
                      page);

    anchor_paragraph_ = append_structural_paragraph();
    // The lines at the page's foot (its number, a running foot) stand at their places in frames:
    // as paragraphs they take the room a reader setting the text a little taller needs, and then
    // spill alone onto a page of their own before the page break.
    foot_ = nimbra::writers::foot_lines(page, pages_);
    for (const PageObject* line : foot_)
        make_placed_text(*line);
    current_paragraph_ = append_structural_paragraph();

    const nimdocx::Paragraph page_anchor = anchor_paragraph_;
    pending_fats_.clear();
    for (const FatObject& fat : page.fat_objects)
        pending_fats_.push_back(&fat);
    std::stable_sort(pending_fats_.begin(), pending_fats_.end(),
                     [](const FatObject* a, const FatObject* b) { return a->rect.y0 < b->rect.y0; });
    if (page.sections.size() == 1 && page.sections[0].column_count == 1) {
        if (!page.sections[0].columns.empty())
            make_page_objects(page.sections[0].columns[0].objects);
    } else {
        for (const Section& band : page.sections) {
            make_fats_above(band.rect.y0);
            // A band of nothing but the foot's lines, all in their frames, takes no section: its
            // room above would stand under the page's text and spill onto a page of its own.
            if (!nimbra::writers::only_foot(band, foot_))
                make_multi_column(band.columns);
        }
    }
    make_fats_above(std::numeric_limits<float>::infinity());
    anchor_paragraph_ = page_anchor;
    for (const ImageSpan& image : page.images)
        make_image(image);

    if (size_t(page_index_) + 1 < pages_.size()) {
        nimdocx::Paragraph page_break = append_structural_paragraph();
        nimdocx::Run run = page_break.AppendPageBreak();
        run.AppendlastRenderedPageBreak();
    }
    previous_column_object_ = nullptr;
    previous_fat_object_ = nullptr;
    foot_.clear();
}

void DocxMaker::set_page_size_margin(const Page& page, nimdocx::Section& section, nimdocx::Section::PageTextDirection)
{
    section.SetPageSize(int(std::ceil(page.width)), int(std::ceil(page.height)));
    // The flow stays clear of the page's foot, which stands in frames under it.
    const bool ours = !pages_.empty() && !std::less<const Page*>()(&page, pages_.data()) &&
                      std::less<const Page*>()(&page, pages_.data() + pages_.size());
    const size_t index = ours ? size_t(&page - pages_.data()) : pages_.size();
    const float foot = index < foot_margins_.size() ? foot_margins_[index] : page.margins[3];
    const float left = std::floor(page.margins[0]), top = std::floor(page.margins[1]);
    const float right = std::floor(page.margins[2]), bottom = std::floor(page.margins[3]);
    section.SetPageMargin(int(top), int(std::floor(foot)), int(left), int(right));
    const double gap = nimdocx::Cm2Pt(0.4);
    section.SetPageMargin(int(std::floor(std::max(top - gap, 0.0))), int(std::floor(std::max(bottom - gap, 0.0))));
    section.SetTextDirection(page.horizontal ? nimdocx::Section::LrTb : nimdocx::Section::TbRl);
}

void DocxMaker::make_fats_above(float y)
{
    size_t written = 0;
    for (; written < pending_fats_.size() && pending_fats_[written]->rect.y0 < y; ++written) {
        anchor_paragraph_ = append_structural_paragraph();
        make_fat(*pending_fats_[written]);
    }
    pending_fats_.erase(pending_fats_.begin(), pending_fats_.begin() + long(written));
}

void DocxMaker::make_page_objects(const std::vector<PageObject>& objects)
{
    for (size_t k = 0; k < objects.size(); ++k) {
        const PageObject& object = objects[k];
        if (nimbra::writers::is_foot_line(foot_, &object))
            continue;
        make_fats_above(object.position.y0);
        if ((k > 0 && nimbra::writers::line_over_table_bottom(objects[k - 1], object)) ||
            nimbra::writers::light_last_line(objects, k, foot_)) {
            make_placed_text(object);
            continue;
        }
        // Labels set as one text of a line each beside the texts after it (the numbers of a
        // list of references): flowing on their own, they took as many lines above the texts.
        if (const size_t labels = labels_beside(objects, k)) {
            for (size_t i = 0; i < labels; ++i)
                make_line(line_of(*object.get_text(), i), *objects[k + 1 + i].get_text());
            previous_column_object_ = &objects[k + labels];
            k += labels;
            continue;
        }
        if (const size_t row = texts_in_row(objects, k)) {
            std::vector<const TextObject*> texts;
            for (size_t i = 0; i < row; ++i)
                texts.push_back(objects[k + i].get_text());
            make_line(std::move(texts));
            previous_column_object_ = &objects[k + row - 1];
            k += row - 1;
            continue;
        }
        if (is_paragraph_kind(object.type)) {
            make_text(object.get_text(), false);
        } else {
            switch (object.type) {
            case kFigure:
                make_image(object.get_image());
                break;
            case kStandardTable:
            case kUnstandardTable:
                make_table(object.get_table());
                break;
            case kOrderedList:
            case kTitle:  // a title holds its text as a list
            case kUnorderedList:
                make_list(object.get_list());
                break;
            case kCatalogue:
                make_catalogue(object.get_catalogue());
                break;
            case kReference:
                make_reference(object.get_reference());
                break;
            default:
                break;
            }
        }
        if (object.type != kFigure)
            previous_column_object_ = &object;
    }
}

void DocxMaker::append_bookmark(nimdocx::Paragraph& paragraph, const Point& point)
{
    const std::string name = bookmark_name(page_number_ - 1, point.x, point.y);
    paragraph.AppendBookmarkStart(name, next_bookmark_id_);
    paragraph.AppendBookmarkEnd(next_bookmark_id_);
    ++next_bookmark_id_;
}

namespace {

constexpr float kPi = 3.1415925f;
constexpr float kMaxAngle = 6.2657313f;  // 359 degrees

// The first span of the first line, when there is one.
const TextSpan* first_span(const TextObject& text)
{
    if (text.lines.empty() || text.lines.front().spans.empty())
        return nullptr;
    return &text.lines.front().spans.front();
}

}  // namespace

bool DocxMaker::one_line_beside(const PageObject& a, const PageObject& b)
{
    return nimbra::writers::one_line_beside(a, b);
}

TextObject DocxMaker::line_of(const TextObject& text, size_t i)
{
    const float origin = text.position.x0 - text.left_indent;  // the column's edge
    TextObject line = text;
    line.lines.assign(1, text.lines[i]);
    TextLine& only = line.lines.front();
    only.line_break = false;
    line.position = only.rect;
    line.left_indent = std::max(0.0f, only.rect.x0 - origin);
    line.first_line_indent = line.hanging_indent = 0;
    line.right_indent = 0;
    line.alignment = kAlignLeft;
    line.space_before = i == 0 ? text.space_before : 0;
    line.space_after = i + 1 == text.lines.size() ? text.space_after : 0;
    return line;
}

size_t DocxMaker::texts_in_row(const std::vector<PageObject>& objects, size_t k) const
{
    return nimbra::writers::texts_in_row(objects, k, foot_);
}

size_t DocxMaker::labels_beside(const std::vector<PageObject>& objects, size_t k) const
{
    const PageObject& labels = objects[k];
    const TextObject* text = is_paragraph_kind(labels.type) ? labels.get_text() : nullptr;
    if (!text || text->lines.size() < 2 || k + text->lines.size() >= objects.size())
        return 0;
    // The last text may run on under its first line (a reference wrapped).
    for (size_t i = 0; i < text->lines.size(); ++i) {
        const PageObject& other = objects[k + 1 + i];
        const TextObject* beside = is_paragraph_kind(other.type) ? other.get_text() : nullptr;
        if (nimbra::writers::is_foot_line(foot_, &other) || !beside || beside->lines.empty() ||
            (beside->lines.size() > 1 && i + 1 < text->lines.size()))
            return 0;
        const TextObject label = line_of(*text, i), first = line_of(*beside, 0);
        if (label.position.x1 > first.position.x0 || !nimbra::writers::texts_beside(&label, label.position, &first, first.position))
            return 0;
    }
    return text->lines.size();
}

void DocxMaker::make_line(const TextObject& first, const TextObject& second)
{
    make_line(std::vector<const TextObject*>{&first, &second});
}

void DocxMaker::make_line(std::vector<const TextObject*> texts)
{
    // The paragraph keeps the spacing of the text that comes first and the tallest line; each
    // text after the leftmost starts at a tab stop at its own indent.
    const TextObject& first = *texts.front();
    current_paragraph_ = document_.AppendParagraph();
    for (const TextObject* text : texts)
        if (text->is_bookmark_target)
            append_bookmark(current_paragraph_, text->bookmark_point);
    std::stable_sort(texts.begin(), texts.end(),
                     [](const TextObject* a, const TextObject* b) { return a->position.x0 < b->position.x0; });
    const TextObject& left = *texts.front();
    const TextObject& right = *texts.back();
    TextObject style = first;
    style.left_indent = left.left_indent;
    style.first_line_indent = left.first_line_indent;
    style.hanging_indent = left.hanging_indent;
    style.right_indent = 0;
    style.alignment = kAlignLeft;
    style.line_spacing = 0;
    for (const TextObject* text : texts)
        style.line_spacing = std::max(style.line_spacing, text->line_spacing);
    style.line_spacing_multiple = false;
    style.tab_stops = left.tab_stops;
    for (size_t i = 1; i < texts.size(); ++i)
        style.tab_stops.insert(texts[i]->left_indent);
    if (right.lines.size() > 1) {
        // The right text runs on under itself at its indent, line by line as it does, the
        // first line as far below the line before as the taller one.
        style.first_line_indent = 0;
        style.hanging_indent = std::max(0.0f, right.left_indent - left.left_indent);
        style.space_before += std::max(0.0f, style.line_spacing - right.line_spacing);
        style.line_spacing = right.line_spacing;
        style.line_spacing_multiple = right.line_spacing_multiple;
    }
    set_paragraph_style(current_paragraph_, style, false);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            current_paragraph_.AppendRun().AppendTabs(1);
        set_paragraph_text(current_paragraph_, *texts[i], i > 0 && texts[i]->lines.size() > 1);
    }
}

namespace {

// Whether `text` is a listing of columns aligned by tabs: lines of their own with a tab inside.
bool tab_aligned_listing(const TextObject& text)
{
    if (text.lines.size() < 2 || text.tab_stops.empty() || text.rotation != 0 || nimbra::writers::dot_leader_stop(text))
        return false;
    size_t tabbed = 0, broken = 0;
    for (const TextLine& line : text.lines) {
        if (std::any_of(line.spans.begin() + std::min<size_t>(1, line.spans.size()), line.spans.end(),
                        [](const TextSpan& span) { return span.tab_index > 0; }))
            ++tabbed;
        broken += line.line_break ? 1 : 0;
    }
    if (tabbed < 2)
        return false;
    // Most lines ended by hand and tabbed inside are a listing even where the analysis let a long
    // line run on (a line of code that reaches the column's edge) or took a line of prose between
    // them into the block: run together, a tab would count the stops of every line and jump far
    // right, and the long line would take the next one up.
    const size_t most = (text.lines.size() + 1) / 2;
    const bool code = text.type == kCode || text.type == kAlgorithm || (tabbed >= most && broken >= most);
    for (size_t i = 0; i + 1 < text.lines.size(); ++i)
        if (!code && !text.lines[i].line_break)
            return false;  // flowing text
    return true;
}

}  // namespace

void DocxMaker::make_listing_lines(const TextObject& text)
{
    // Each line is a paragraph of its own whose stops are its own columns' places, and each gap
    // one tab to its stop. In one paragraph the stops of every line would stand between a word
    // and its column, and a word set a little wider than in the source would pass the stop
    // before its own: its tab then jumps a whole column further and the line wraps.
    const float origin = text.position.x0 - text.left_indent;
    for (size_t i = 0; i < text.lines.size(); ++i) {
        TextObject line = line_of(text, i);
        TextLine& only = line.lines.front();
        line.tab_stops.clear();
        for (size_t s = 0; s < only.spans.size(); ++s) {
            TextSpan& span = only.spans[s];
            span.tab_index = s > 0 && span.tab_index > 0 ? 1 : 0;
            if (span.tab_index > 0)
                line.tab_stops.insert(span.rect.x0 - origin);
        }
        current_paragraph_ = document_.AppendParagraph();
        if (i == 0 && text.is_bookmark_target)
            append_bookmark(current_paragraph_, text.bookmark_point);
        set_paragraph_style(current_paragraph_, line, false);
        set_paragraph_text(current_paragraph_, line, true);
    }
}

void DocxMaker::make_text(TextObject* text, bool)
{
    if (!text || text->lines.empty())
        return;
    if (tab_aligned_listing(*text) || nimbra::writers::lines_at_own_indents(*text)) {
        make_listing_lines(*text);
        return;
    }
    if (text->rotation == 0) {
        // Paragraphs the source sets without a gap between them, each ended short and the next
        // set in, are paragraphs: a break ending a justified line would spread its words wide.
        if (std::vector<TextObject> pieces = nimbra::writers::paragraphs_of(*text); pieces.size() > 1) {
            for (TextObject& piece : pieces)
                make_text(&piece, false);
            return;
        }
        // A justified text ends a paragraph where the source ended a line short (a heading run
        // into the text, the paragraphs of a block set without indents): a reader spreads a line
        // ended by a line break over the whole measure. A line that reaches the measure runs on,
        // and so does one whose last word goes on in the next. Contents lines are set flush left.
        TextObject flowing;
        if (text->alignment == kAlignJustify && text->type != kCode && text->type != kAlgorithm &&
            !nimbra::writers::dot_leader_stop(*text)) {
            flowing = *text;
            for (size_t i = 0; i + 1 < flowing.lines.size(); ++i)
                if (nimbra::writers::reaches_measure(*text, i) ||
                    nimbra::writers::broken_word_end(text->lines[i], text->lines[i + 1]))
                    flowing.lines[i].line_break = false;
            std::vector<TextObject> pieces =
                nimbra::writers::ended_short(flowing, [&flowing](size_t i) { return flowing.lines[i].line_break; });
            if (pieces.size() > 1) {
                for (TextObject& piece : pieces)
                    make_text(&piece, false);
                return;
            }
            text = &flowing;
        }
        current_paragraph_ = document_.AppendParagraph();
        if (text->is_bookmark_target)
            append_bookmark(current_paragraph_, text->bookmark_point);
        set_paragraph_style(current_paragraph_, *text, false);
        set_paragraph_text(current_paragraph_, *text, true);
        return;
    }
    // Rotated text takes its size from its first span; without one it is written unrotated.
    const TextSpan* first = first_span(*text);
    if (!first) {
        text->rotation = 0;
        make_text(text, false);
        return;
    }
    text->alignment = kAlignLeft;
    float degrees = 0;
    const Rect r = rotated_frame(*text, true, degrees);
    const float left = r.x0, top = r.y0, right = r.x1, bottom = r.y1;
    const nimdocx::Rect box{nimdocx::Pt2Emu(left), nimdocx::Pt2Emu(top), nimdocx::Pt2Emu(right), nimdocx::Pt2Emu(bottom)};
    nimdocx::TextFrame frame = anchor_paragraph_.AppendTextFrame(box, false, "", "", false);
    text->rotation = std::clamp(text->rotation, 0.0f, kMaxAngle);
    frame.Set3DRot(int32_t((360 - degrees) * 60000));
    nimdocx::Paragraph paragraph = frame.AppendParagraph();
    set_paragraph_style(paragraph, *text, true);
    set_paragraph_text(paragraph, *text, true);
}

Rect DocxMaker::rotated_frame(TextObject& text, bool quarter_turns, float& degrees)
{
    const TextSpan& first = text.lines.front().spans.front();
    float size = first.style.font_size;
    if (size < 7) {
        for (TextLine& line : text.lines)
            for (TextSpan& span : line.spans)
                span.style.font_size = 7;
        size = 7;
    }
    const Rect& r = text.position;
    const float centre = (r.y0 + r.y1) / 2;
    Rect box{r.x0, centre - size / 2, r.x1, centre + size / 2};
    degrees = std::clamp(text.rotation > 0 ? (2 - text.rotation / kPi) * 180 : 0.0f, 0.0f, 359.0f);
    float cosine = std::cos(kPi * degrees / 180);
    if (std::fabs(cosine) < 0.001f)
        cosine = 1;
    box.x1 = r.x0 + (r.x1 - r.x0) / cosine + 3;
    if (quarter_turns && (std::fabs(degrees - 90) <= 0.001f || std::fabs(degrees - 270) <= 0.001f)) {
        box.y0 = r.y0;
        box.y1 = r.y1;
        box.x1 = r.y1 - r.y0 + r.x1;
    }
    text.line_spacing = size;
    return box;
}

void DocxMaker::set_line_spacing(nimdocx::Paragraph& paragraph, float value, bool in_lines)
{
    // A spacing the analysis never measured (0 or less) would write lines of no height, which
    // readers draw on top of each other or not at all: such a paragraph keeps single spacing.
    if (value <= 0)
        paragraph.SetLineSpacingSingle();
    else if (in_lines)
        paragraph.SetLineSpacingLines(value);
    else
        paragraph.SetLineSpacingExactly(nimdocx::Pt2Twip(value));
}

void DocxMaker::set_paragraph_style(nimdocx::Paragraph& paragraph, const TextObject& text, bool without_spacing)
{
    reset_paragraph_format(paragraph);
    set_line_spacing(paragraph, text.line_spacing, text.line_spacing_multiple && text.lines.size() > 1);
    if (!without_spacing) {
        paragraph.SetBeforeSpacing(nimdocx::Pt2Twip(std::max(0.0f, std::round(text.space_before))));
        paragraph.SetAfterSpacing(nimdocx::Pt2Twip(std::max(0.0f, std::round(text.space_after))));
        float left = text.left_indent;
        if (text.first_line_indent < 0)
            left -= text.first_line_indent;
        else if (text.hanging_indent > 0)
            left += text.hanging_indent;
        if (text.lines.size() == 1) {
            if (text.alignment == kAlignCenter) {
            } else if (text.alignment == kAlignRight) {
                paragraph.SetRightIndent(nimdocx::Pt2Twip(text.right_indent));
            } else {
                paragraph.SetLeftIndent(nimdocx::Pt2Twip(left));
            }
        } else {
            paragraph.SetLeftIndent(nimdocx::Pt2Twip(left));
            // Lines that each end by a break (a title over the line under it) wrap nowhere: a
            // right indent only wrapped one the reader's face sets a hair wider, onto a line of
            // its own. A centred or right-aligned paragraph keeps it to stand where it does.
            const std::optional<nimbra::writers::LeaderStop> stop = leader_stop(text);
            bool broken = text.alignment != kAlignCenter && text.alignment != kAlignRight;
            for (size_t i = 0; broken && i + 1 < text.lines.size(); ++i)
                broken = ends_by_break(text, i, true, stop);
            if (!broken)
                paragraph.SetRightIndent(nimdocx::Pt2Twip(text.right_indent));
        }
    }
    if (text.first_line_indent > 0)
        paragraph.SetFirstLine(nimdocx::Pt2Twip(text.first_line_indent));
    if (text.hanging_indent > 0)
        paragraph.SetHanging(nimdocx::Pt2Twip(text.hanging_indent));
    // Contents lines lead by dots to a stop flush with their references; a left stop past the
    // leader's start would catch the tab before it.
    const std::optional<nimbra::writers::LeaderStop> leader =
        text.type == kCode || text.type == kAlgorithm ? std::nullopt : nimbra::writers::dot_leader_stop(text);
    const float origin = text.position.x0 - text.left_indent;  // where stops are measured from
    for (float stop : text.tab_stops)
        if (!leader || origin + stop < leader->leader_left)
            paragraph.AppendTabStop(nimdocx::Pt2Twip(std::floor(stop)), nimdocx::TabLeader::None, "left");
    if (leader)
        paragraph.AppendTabStop(nimdocx::Pt2Twip(std::max(0.0f, leader->right - origin)), nimdocx::TabLeader::Dot,
                                "right");
    int alignment = int(text.alignment);
    if (leader && (text.alignment == kAlignJustify || text.alignment == kAlignNone))
        alignment = kAlignLeft;  // lines broken by hand are not spread out
    paragraph.SetAlignment(alignment >= 0 && alignment <= 2 ? nimdocx::Paragraph::Alignment(alignment)
                                                            : nimdocx::Paragraph::Justified);
}

void DocxMaker::make_table(TableObject* table)
{
    if (!table || table->rows <= 0 || table->cols <= 0)
        return;
    if (!previous_column_object_)
        current_paragraph_ = append_structural_paragraph();
    current_paragraph_.SetAfterSpacing(nimdocx::Pt2Twip(table->space_before));
    nimdocx::Table word_table = document_.AppendSimpleTable(table->rows, table->cols);
    make_table_by_simple_table_object(word_table, table);
    current_paragraph_ = append_structural_paragraph();
}

ListNumberingStyle DocxMaker::numbering_style_of(const ListObject& list) const
{
    ListNumberingStyle style = list.numbering;
    if (!list.items_info.empty()) {
        const std::vector<int32_t>& path = list.items_info.front().numbers;
        for (size_t j = 0; j < path.size() && j < style.levels.size(); ++j)
            style.levels[j].start = path[j];
    }
    place_level_texts(style);
    return style;
}

void DocxMaker::make_list(ListObject* list)
{
    if (!list)
        return;
    if (list->type == kOrderedList || list->type == kUnorderedList) {
        ListNumberingStyle style = numbering_style_of(*list);
        nimdocx::List binding = document_.AppendCustomNumbering(style, nullptr);
        if (style.num_id > 0) {
            list->numbering.num_id = style.num_id;
            make_list_by_list_object(binding, list, nullptr);
            return;
        }
    }
    const auto write = [this, list](TextObject& item) {
        if (list->is_bookmark_target) {
            item.is_bookmark_target = true;
            item.bookmark_point = list->bookmark_point;
        }
        make_text(&item, false);
    };
    // A list the parser gave no items (a title, say) still writes the text it holds.
    if (list->items.empty())
        write(list->text);
    for (TextObject& item : list->items)
        write(item);
}

}  // namespace nimbra::conversion::docx
