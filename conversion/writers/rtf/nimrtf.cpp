#include "conversion/writers/rtf/nimrtf.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "conversion/reconstruction/pdf_postprocessor.h"
#include "conversion/writers/common/text_lines.h"
#include "conversion/writers/docx/nimdocx/Units.h"
#include "pagemind/Common/ImageCodec/ImageCodec.h"


namespace nimrtf {

using namespace nimbra::base;
using nimbra::writers::FootLines;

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
    if (!Pagemind::ImageCodec::encode(picture, Pagemind::ImageCodec::Format::Png, png))
        return {};
    return png;
}

}  // namespace

namespace {

// Calls `visit` with each text of `object`: a paragraph, a list's items, a table's cells, a
// contents' entries, a reference list's entries.
template <typename Visit>
void for_each_text(const PageObject& object, Visit visit)
{
    if (const TextObject* text = nimbra::reconstruction::paragraph_of(object))
        visit(*text);
    if (const ListObject* list = object.get_list())
        for (const TextObject& item : list->items)
            visit(item);
    if (const TableObject* table = object.get_table())
        for (const std::vector<TextObject>& cell : table->cell_texts)
            for (const TextObject& paragraph : cell)
                visit(paragraph);
    if (const CatalogueObject* catalogue = object.get_catalogue())
        for (const CatalogueBody& entry : catalogue->entries)
            visit(entry.paragraph);
    if (const ReferenceObject* reference = object.get_reference())
        for (const TextObject& entry : reference->entries)
            visit(entry);
}

uint32_t rgb_of(const Color& color)
{
    return (std::min<uint32_t>(color.r, 255) << 16) | (std::min<uint32_t>(color.g, 255) << 8) |
           std::min<uint32_t>(color.b, 255);
}

}  // namespace

RTF::RTF(const std::string& output_path, const ConvertOptions&, const std::vector<Page>& pages) : pages_(pages)
{
    std::vector<std::string> faces{"Times New Roman", "Arial"};
    // The colour table starts with the entries whose numbers the cells and borders take (black,
    // every run's default, then red, grey and white); a run's colour is the entry of its value,
    // each value entered once.
    std::vector<uint32_t> colors{0x000000, 0xFF0000, 0xC0C0C0, 0xFFFFFF};
    const auto add = [&faces, &colors](const TextObject& text) {
        for (const TextLine& line : text.lines)
            for (const TextSpan& span : line.spans) {
                if (!span.style.font_name.empty() &&
                    std::find(faces.begin(), faces.end(), span.style.font_name) == faces.end())
                    faces.push_back(span.style.font_name);
                if (std::find(colors.begin(), colors.end(), rgb_of(span.style.font_color)) == colors.end())
                    colors.push_back(rgb_of(span.style.font_color));
            }
    };
    for (const Page& page : pages) {
        for (const Section& section : page.sections)
            for (const Column& column : section.columns)
                for (const PageObject& object : column.objects)
                    for_each_text(object, add);
        for (const FatObject& drawing : page.fat_objects)
            for (const PageObject& object : drawing.objects)
                for_each_text(object, add);
    }
    // The table lists names between semicolons, and a brace or backslash in one would end its group.
    std::string table;
    for (const std::string& face : faces) {
        std::string name;
        std::copy_if(face.begin(), face.end(), std::back_inserter(name),
                     [](char c) { return c != ';' && c != '{' && c != '}' && c != '\\'; });
        if (!name.empty() && fonts_.emplace(face, int32_t(fonts_.size())).second)
            table += name + ";";
    }
    std::string color_table;
    for (const uint32_t rgb : colors) {
        colors_.emplace(rgb, int32_t(colors_.size()));
        for (const uint32_t part : {rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF})
            color_table += std::to_string(part) + ";";
    }
    RTF_DOCUMENT_FORMAT format;
    format.margin_left = format.margin_right = 180;
    format.margin_top = format.margin_bottom = 144;
    opened_ = librtf::open(output_path.c_str(), table.c_str(), color_table.c_str(), &format) == RTF_STATUS_OK;
}

RTF::RunFace RTF::FaceOf(const Style& style) const
{
    const auto found = fonts_.find(style.font_name);
    // Only letters closer together than the face sets them are kept so: a run spread wider (to
    // fill a justified line of the source) takes room the reader's own justifying gives anyway,
    // and wraps sooner.
    const int32_t spacing = style.superscript ? 0 : std::min(0, int32_t(style.char_spacing * 20));
    const auto color = colors_.find(rgb_of(style.font_color));
    const int32_t size = style.font_size > 0 ? std::max(2, int32_t(std::lround(style.font_size * 2))) : 0;
    return {found == fonts_.end() ? 0 : found->second, size, spacing, color == colors_.end() ? 0 : color->second,
            style.bold, style.italic, style.strikeout};
}

RTF::RunFace RTF::FirstFace(const TextObject& text) const
{
    RunFace face;
    for (const TextLine& line : text.lines)
        if (!line.spans.empty()) {
            face = FaceOf(line.spans.front().style);
            break;
        }
    if (face.size == 0)
        face.size = 24;
    return face;
}

std::string RTF::RunText(const TextSpan& span, RunFace& face) const
{
    std::string value;
    RunFace own = FaceOf(span.style);
    if (own.size == 0)
        own.size = face.size;
    if (own.font != face.font)
        value += "\\f" + std::to_string(own.font);
    if (own.size != face.size)
        value += "\\fs" + std::to_string(own.size);
    if (own.spacing != face.spacing)
        value += "\\expndtw" + std::to_string(own.spacing);
    if (own.color != face.color)
        value += "\\cf" + std::to_string(own.color);
    if (own.bold != face.bold)
        value += own.bold ? "\\b" : "\\b0";
    if (own.italic != face.italic)
        value += own.italic ? "\\i" : "\\i0";
    if (own.strike != face.strike)
        value += own.strike ? "\\strike" : "\\strike0";
    if (!value.empty())
        value += ' ';
    face = own;
    return value + to_rtf_unicode(span.text);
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

namespace {

bool overlaps_vertically(const Rect& a, const Rect& b)
{
    return std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > 0.25f * std::min(a.y1 - a.y0, b.y1 - b.y0);
}

bool apart_horizontally(const Rect& a, const Rect& b)
{
    return a.x1 <= b.x0 || b.x1 <= a.x0;
}

// Whether `text` stands on `picture`: at least half of it lies over the picture.
bool stands_on(const Rect& text, const Rect& picture)
{
    const float w = std::min(text.x1, picture.x1) - std::max(text.x0, picture.x0);
    const float h = std::min(text.y1, picture.y1) - std::max(text.y0, picture.y0);
    return w > 0 && h > 0 && 2 * w * h >= (text.x1 - text.x0) * (text.y1 - text.y0);
}

// Whether `inner` lies within `outer`, to a point.
bool inside(const Rect& inner, const Rect& outer)
{
    return inner.x0 >= outer.x0 - 1 && inner.x1 <= outer.x1 + 1 && inner.y0 >= outer.y0 - 1 && inner.y1 <= outer.y1 + 1;
}

// Whether `column` holds icons at their places beside its texts: two pictures or more, each on a
// line of a text beside it (the icon before each entry of a list of pictures).
bool icons_beside_texts(const Column& column)
{
    size_t icons = 0;
    for (const PageObject& picture : column.objects)
        if (picture.type == kFigure &&
            std::any_of(column.objects.begin(), column.objects.end(), [&picture](const PageObject& text) {
                return text.type != kFigure && overlaps_vertically(text.position, picture.position) &&
                       apart_horizontally(text.position, picture.position);
            }) &&
            ++icons >= 2)
            return true;
    return false;
}

// Whether `column` holds nothing but lines of the page's foot (its number, a running foot), which
// stand in frames of their own.
bool holds_only(const Column& column, const FootLines& foot)
{
    return nimbra::writers::holds_only_foot(column, foot);
}

// The columns of text a section is laid out in: each of its columns, when all hold something
// and each is at least a fifth of the text's width; a column of the page's number alone (at the
// foot beside the second column) does not count. Anything else (a heading's number beside its
// title, a band with one column empty) flows in one column.
std::vector<const Column*> text_columns(const Section& section, const Page& page, const FootLines& foot)
{
    const float width = page.width - page.margins[0] - page.margins[2];
    std::vector<const Column*> columns;
    for (const Column& column : section.columns) {
        if (holds_only(column, foot))
            continue;
        if (column.objects.empty() || column.rect.x1 - column.rect.x0 < width / 5)
            return {};
        columns.push_back(&column);
    }
    return columns.size() < 2 ? std::vector<const Column*>{} : columns;
}

// Whether a column holds notes beside the text (margin notes, the numbers of headings): it is
// narrow and stands at an edge of the page's text, not among columns of text (a column of a
// two-column page cut into narrow pieces beside a table, say).
bool note_column(const Column& column, const Page& page)
{
    const float width = page.width - page.margins[0] - page.margins[2];
    const Rect& r = column.rect;
    const float left = page.margins[0] + width / 5, right = page.width - page.margins[2] - width / 5;
    return r.x1 - r.x0 < width / 5 && (r.x1 <= left || r.x0 >= right);
}

// Whether a section is one column of text with columns of notes beside it. The text runs over
// most of the measure: beside a column of short lines (what each folder of a tree holds) a
// narrow column is a column of the list, whose lines and indents stay as they are.
bool text_beside_notes(const Section& section, const Page& page)
{
    const float width = page.width - page.margins[0] - page.margins[2];
    size_t texts = 0, notes = 0;
    float textWidth = 0;
    for (const Column& column : section.columns) {
        if (column.objects.empty())
            continue;
        if (note_column(column, page)) {
            ++notes;
            continue;
        }
        ++texts;
        float left = column.objects.front().position.x0, right = column.objects.front().position.x1;
        for (const PageObject& object : column.objects) {
            left = std::min(left, object.position.x0);
            right = std::max(right, object.position.x1);
        }
        textWidth = right - left;
    }
    return texts == 1 && notes > 0 && textWidth >= width / 2;
}

// A band of narrow columns of short texts side by side (the sides of an equation, a small
// listing in columns): its columns, each with the box of its texts, which stand side by side in a
// row without rules, each line of a column on a line of its cell. Flowing one after the other,
// each text took lines of its own, a letter a line. A column is as wide as its texts: its own box
// may run on to the margin. Such a band has a column of signs alone ("=", "+"); a list in columns
// (a folder tree and what each folder holds) has none and stays text. No columns for any other
// section.
struct RowBand {
    std::vector<const Column*> columns;
    std::vector<Rect> boxes;
};

RowBand row_band(const Section& section, const Page& page, const FootLines& foot)
{
    const float width = page.width - page.margins[0] - page.margins[2];
    const auto signsOnly = [](const PageObject& object) {
        for (const TextLine& line : nimbra::reconstruction::paragraph_of(object)->lines) {
            size_t letters = 0;
            for (const TextSpan& span : line.spans)
                for (const char byte : span.text)
                    letters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 && byte != ' ';
            if (letters > 2)
                return false;
        }
        return true;
    };
    RowBand band;
    bool signColumn = false;
    for (const Column& column : section.columns) {
        if (column.objects.empty())
            continue;
        Rect box = column.objects.front().position;
        bool signs = true;
        for (const PageObject& object : column.objects) {
            if (nimbra::writers::is_foot_line(foot, &object) || !nimbra::reconstruction::paragraph_of(object))
                return {};
            box.union_rect(object.position, false);
            signs = signs && signsOnly(object);
        }
        if (box.x1 - box.x0 >= width / 5)
            return {};
        signColumn = signColumn || (signs && !band.columns.empty());
        band.columns.push_back(&column);
        band.boxes.push_back(box);
    }
    if (band.columns.size() < 2 || !signColumn)
        return {};
    return band;
}

// How a section's columns are laid out: as text_columns gives them, in columns of one width where
// they are about equal; or, where their widths differ, where some are narrower than a fifth of
// the measure or empty (the narrow columns of an index, a heading's number beside its title), each
// as wide as it is in the source, as the Word writer sets them: flowing one after the other they
// ran down the page and over its end. A section of text with notes beside it, a band written as a
// row, and one with less than two columns holding anything flow in one column.
struct SectionColumns {
    std::vector<const Column*> columns;
    bool own_widths = false;
};

SectionColumns section_columns(const Section& section, const Page& page, const FootLines& foot)
{
    if (std::vector<const Column*> columns = text_columns(section, page, foot); !columns.empty()) {
        // Columns of one width take the measure alike; a wider one among them keeps its width,
        // where an equal share of the measure wrapped its lines and ran it over the page's end.
        const auto width = [](const Column* c) { return c->rect.x1 - c->rect.x0; };
        const auto [narrowest, widest] = std::minmax_element(
            columns.begin(), columns.end(), [&width](const Column* a, const Column* b) { return width(a) < width(b); });
        const bool equal = width(*narrowest) >= 0.9f * width(*widest);
        return {std::move(columns), !equal};
    }
    std::vector<const Column*> columns;
    size_t filled = 0;
    for (const Column& column : section.columns) {
        if (holds_only(column, foot))
            continue;
        // A text reaching down past the band is one of the page's columns of text, which the
        // band cuts across (the pieces of a column beside a table): it flows.
        for (const PageObject& object : column.objects)
            if (object.position.y1 > section.rect.y1 + 2 || object.position.y0 < section.rect.y0 - 2)
                return {};
        columns.push_back(&column);
        filled += !column.objects.empty();
    }
    if (filled < 2 || text_beside_notes(section, page) || !row_band(section, page, foot).columns.empty())
        return {};
    // Columns each closer to the next than an em of their text are one text cut at word spaces
    // that line up down its lines: it flows, where side by side its pieces wrapped a word a line.
    bool cut = true;
    const Column* before = nullptr;
    for (const Column* column : columns) {
        if (column->objects.empty())
            continue;
        const TextObject* text = nimbra::reconstruction::paragraph_of(column->objects.front());
        const float em = text && !text->lines.empty() && !text->lines.front().spans.empty()
                             ? text->lines.front().spans.front().style.font_size
                             : 10.0f;
        if (before && column->rect.x0 - before->rect.x1 >= 0.9f * em)
            cut = false;
        before = column;
    }
    if (cut)
        return {};
    return {std::move(columns), true};
}

// The bands from `k` on that go on in the columns of band `k`, laid out as `laid` (the index
// past the last): a text of one of its columns reaching down past it (a paragraph the layout
// kept whole beside a listing it cut into bands) runs on beside the bands it reaches into, and
// their columns, each under one of band `k`'s of its own, go on in those columns. Each band a
// section of its own, the texts beside that paragraph started under its end, and the column
// beside it ran over the page's end.
size_t bands_going_on(const std::vector<Section>& sections, size_t k, const SectionColumns& laid, const FootLines& foot)
{
    if (laid.columns.empty())
        return k + 1;
    float reach = sections[k].rect.y1 + 2;
    for (const Column* column : laid.columns)
        for (const PageObject& object : column->objects)
            reach = std::max(reach, object.position.y1);
    size_t end = k + 1;
    for (; end < sections.size() && reach > sections[end].rect.y0 + 2; ++end) {
        // Each column under one, and no two under the same one (the cells of a table the layout
        // took for columns, which would run down one column one after the other).
        std::vector<size_t> held(laid.columns.size(), 0);
        for (const Column& column : sections[end].columns) {
            if (column.objects.empty() || holds_only(column, foot))
                continue;
            size_t under = 0, own = 0;
            for (size_t h = 0; h < laid.columns.size(); ++h)
                if (column.rect.x0 < laid.columns[h]->rect.x1 && laid.columns[h]->rect.x0 < column.rect.x1) {
                    ++under;
                    own = h;
                }
            if (under != 1 || ++held[own] > 1)
                return end;
        }
    }
    return end;
}

// Whether a line of `a` and one of `b` share most of the narrower's height.
bool same_line(const Rect& a, const Rect& b)
{
    return std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > 0.5f * std::min(a.y1 - a.y0, b.y1 - b.y0);
}

// Whether a line of `a` and one of `b` stand side by side on one line.
bool share_a_line(const TextObject& a, const TextObject& b)
{
    for (const TextLine& one : a.lines)
        for (const TextLine& other : b.lines)
            if (same_line(one.rect, other.rect) && apart_horizontally(one.rect, other.rect))
                return true;
    return false;
}

// Takes the lines of `piece` into `text`, each onto a line of it the two share (the pieces of
// one line side by side, left to right) or as a line of its own in its place down the text.
void join_beside(TextObject& text, TextObject piece)
{
    for (TextLine& line : piece.lines) {
        if (line.spans.empty())
            continue;
        auto same = std::find_if(text.lines.begin(), text.lines.end(), [&line](const TextLine& other) {
            return !other.spans.empty() && same_line(line.rect, other.rect) && apart_horizontally(line.rect, other.rect);
        });
        if (same == text.lines.end()) {
            text.lines.push_back(std::move(line));
            continue;
        }
        const bool after = line.rect.x0 >= same->rect.x1;
        // A line ends in the space that parts it from the next where it runs on: the joined
        // line keeps that end.
        const std::string& was = same->spans.back().text;
        const bool spaced = !was.empty() && was.back() == ' ';
        TextLine& left = after ? *same : line;
        const TextLine& right = after ? line : *same;
        // The pieces stood apart: a word space parts them.
        std::string& end = left.spans.back().text;
        const std::string& start = right.spans.front().text;
        if (!end.empty() && end.back() != ' ' && !start.empty() && start.front() != ' ')
            end += ' ';
        same->spans.insert(after ? same->spans.end() : same->spans.begin(), line.spans.begin(), line.spans.end());
        if (after)
            same->line_break = line.line_break;
        if (std::string& last = same->spans.back().text; spaced && !last.empty() && last.back() != ' ')
            last += ' ';
        same->rect.union_rect(line.rect, false);
    }
    std::stable_sort(text.lines.begin(), text.lines.end(),
                     [](const TextLine& a, const TextLine& b) { return a.rect.y0 < b.rect.y0; });
    text.position.union_rect(piece.position, false);
}

// The bands from `k` on that a text of band `k` reaches down into (a column of an index the
// layout cut into bands where the column beside it breaks off, its page numbers cut into narrow
// columns of their own), laid again in the columns their words leave clear all the way down:
// each a column of the section, with its pieces of the bands' texts in order, and the pieces
// side by side in it joined line by line. Flowing as one column, for the text reaching past it,
// the band set the page's columns one after the other and ran over the page's end. Nothing but
// text of one turn, at least two such columns each a fifth of the measure or wider, or no
// section (`end` is `k`).
struct ColumnRun {
    size_t end = 0;
    Section section;
};

ColumnRun page_columns_run(const std::vector<Section>& sections, size_t k, const Page& page, const FootLines& foot)
{
    ColumnRun run{k, {}};
    float reach = sections[k].rect.y1 + 2;
    for (const Column& column : sections[k].columns)
        for (const PageObject& object : column.objects)
            if (!nimbra::writers::is_foot_line(foot, &object))
                reach = std::max(reach, object.position.y1);
    if (reach <= sections[k].rect.y1 + 2)
        return run;
    size_t end = k + 1;
    for (; end < sections.size() && reach > sections[end].rect.y0 + 2; ++end)
        for (const Column& column : sections[end].columns)
            for (const PageObject& object : column.objects)
                if (!nimbra::writers::is_foot_line(foot, &object))
                    reach = std::max(reach, object.position.y1);
    // The words' extents across the bands, and the size most of them are set in.
    std::vector<std::pair<float, float>> words;
    std::map<int, size_t> sizes;
    for (size_t b = k; b < end; ++b)
        for (const Column& column : sections[b].columns)
            for (const PageObject& object : column.objects) {
                if (nimbra::writers::is_foot_line(foot, &object))
                    continue;
                const TextObject* text = nimbra::reconstruction::paragraph_of(object);
                if (!text || text->rotation != 0)
                    return run;
                for (const TextLine& line : text->lines)
                    for (const TextSpan& span : line.spans)
                        if (span.rect.x0 < span.rect.x1) {
                            words.push_back({span.rect.x0, span.rect.x1});
                            ++sizes[int(std::lround(span.style.font_size))];
                        }
            }
    if (words.empty())
        return run;
    // Texts set over one another (a slide's words drawn on top of each other) are no columns
    // the bands cut.
    std::vector<Rect> boxes;
    for (size_t b = k; b < end; ++b)
        for (const Column& column : sections[b].columns)
            for (const PageObject& object : column.objects)
                if (!nimbra::writers::is_foot_line(foot, &object))
                    boxes.push_back(object.position);
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            if (std::min(boxes[i].x1, boxes[j].x1) - std::max(boxes[i].x0, boxes[j].x0) > 1 &&
                std::min(boxes[i].y1, boxes[j].y1) - std::max(boxes[i].y0, boxes[j].y0) > 1)
                return run;
    const auto common = std::max_element(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
    });
    const int size = common->first;
    // Nearly all of one size, as an index's words are: a slide's texts of many sizes, set over
    // pictures of slides, are bands of their own.
    if (10 * common->second < 9 * words.size())
        return run;
    // A gutter is wider than the gaps between a line's words: most of an em.
    const float gutter = 0.7f * float(std::max(size, 4));
    std::sort(words.begin(), words.end());
    std::vector<std::pair<float, float>> areas{words.front()};
    for (const auto& word : words) {
        if (word.first - areas.back().second < gutter)
            areas.back().second = std::max(areas.back().second, word.second);
        else
            areas.push_back(word);
    }
    const float width = page.width - page.margins[0] - page.margins[2];
    if (areas.size() < 2)
        return run;
    for (const auto& area : areas)
        if (area.second - area.first < width / 5)
            return run;
    Section& section = run.section;
    section.rect = sections[k].rect;
    for (size_t b = k + 1; b < end; ++b)
        section.rect.union_rect(sections[b].rect, false);
    section.column_count = int32_t(areas.size());
    section.single_column = false;
    std::vector<std::vector<TextObject>> pieces(areas.size());
    const auto column_of = [&areas](const TextSpan& span) {
        const float middle = (span.rect.x0 + span.rect.x1) / 2;
        size_t c = 0;
        while (c + 1 < areas.size() && middle > areas[c].second)
            ++c;
        return c;
    };
    for (size_t b = k; b < end; ++b)
        for (const Column& column : sections[b].columns)
            for (const PageObject& object : column.objects) {
                if (nimbra::writers::is_foot_line(foot, &object))
                    continue;
                const TextObject& text = *nimbra::reconstruction::paragraph_of(object);
                // The text's lines, each cut where a gutter runs through it.
                std::vector<std::optional<TextObject>> cut(areas.size());
                for (const TextLine& line : text.lines) {
                    std::vector<std::optional<TextLine>> parts(areas.size());
                    size_t last = 0;
                    for (const TextSpan& span : line.spans) {
                        const size_t c = column_of(span);
                        if (!parts[c]) {
                            parts[c] = line;
                            parts[c]->spans.clear();
                            parts[c]->line_break = true;  // the source's column ends it
                        }
                        if (parts[c]->spans.empty())
                            parts[c]->rect = span.rect;
                        else
                            parts[c]->rect.union_rect(span.rect, false);
                        parts[c]->spans.push_back(span);
                        last = std::max(last, c);
                    }
                    for (size_t c = 0; c < areas.size(); ++c) {
                        if (!parts[c])
                            continue;
                        if (c == last)
                            parts[c]->line_break = line.line_break;
                        if (!cut[c]) {
                            cut[c] = text;
                            cut[c]->lines.clear();
                            cut[c]->position = parts[c]->rect;
                        }
                        cut[c]->position.union_rect(parts[c]->rect, false);
                        cut[c]->lines.push_back(std::move(*parts[c]));
                    }
                }
                for (size_t c = 0; c < areas.size(); ++c) {
                    if (!cut[c])
                        continue;
                    if (cut[c]->lines.size() != text.lines.size() || cut[c]->position.x0 > text.position.x0 + 1)
                        cut[c]->first_line_indent = cut[c]->hanging_indent = 0;
                    // A piece beside one already in the column is part of its lines.
                    std::vector<TextObject>& held = pieces[c];
                    std::optional<TextObject> piece = std::move(cut[c]);
                    for (bool joined = true; joined;) {
                        joined = false;
                        for (auto other = held.begin(); other != held.end(); ++other)
                            if (share_a_line(*other, *piece)) {
                                TextObject into = std::move(*other);
                                held.erase(other);
                                join_beside(into, std::move(*piece));
                                piece = std::move(into);
                                joined = true;
                                break;
                            }
                    }
                    held.push_back(std::move(*piece));
                }
            }
    for (size_t c = 0; c < areas.size(); ++c) {
        std::stable_sort(pieces[c].begin(), pieces[c].end(),
                         [](const TextObject& a, const TextObject& b) { return a.position.y0 < b.position.y0; });
        Column column;
        // The first column starts at the band's left, as the layout's do, so that its texts keep
        // their indent from the margin; the last ends at its right.
        column.rect = {c == 0 ? std::min(areas[c].first, section.rect.x0) : areas[c].first, section.rect.y0,
                       c + 1 == areas.size() ? std::max(areas[c].second, section.rect.x1) : areas[c].second,
                       section.rect.y1};
        for (TextObject& piece : pieces[c]) {
            PageObject object(kParagraph, piece.position, piece.score, piece.index);
            *object.get_text() = std::move(piece);
            column.objects.push_back(std::move(object));
        }
        section.columns.push_back(std::move(column));
    }
    run.end = end;
    return run;
}

}  // namespace

void RTF::AppendPage(const Page& page)
{
    page_width_ = page.width;
    if (!opened_ || closed_)
        return;
    flow_ = {page.margins[0], page.width - page.margins[0] - page.margins[2], -1, page.margins[1]};
    drawings_.clear();
    for (const FatObject& drawing : page.fat_objects)
        drawings_.push_back(drawing.rect);
    foot_ = nimbra::writers::foot_lines(page, pages_);
    flow_.bottom = page.height - nimbra::writers::foot_margin(page, foot_);
    static const std::vector<Section> one(1);
    const std::vector<Section>& sections = page.sections.empty() ? one : page.sections;
    for (size_t k = 0; k < sections.size(); ++k) {
        // A band of nothing but the foot's lines, all in their frames, takes no section: its
        // paragraph would stand under the page's text and could spill onto a page of its own.
        if (k > 0 && nimbra::writers::only_foot(sections[k], foot_))
            continue;
        RTF_SECTION_FORMAT* section = librtf::get_sectionformat();
        // The page's first section starts a page; a later one on the same page goes on under the last.
        section->break_type = k == 0 ? 2 : 0;
        section->new_section = k > 0 || page.page_number >= 2;
        section->default_section = true;
        section->page_width = nimdocx::Pt2Twip(page.width);
        section->page_height = nimdocx::Pt2Twip(page.height);
        section->margin_left = nimdocx::Pt2Twip(page.margins[0]);
        section->margin_top = nimdocx::Pt2Twip(page.margins[1]);
        section->margin_right = nimdocx::Pt2Twip(page.margins[2]);
        section->margin_bottom = nimdocx::Pt2Twip(nimbra::writers::foot_margin(page, foot_));
        SectionColumns laid = section_columns(sections[k], page, foot_);
        ColumnRun run;
        if (laid.columns.empty()) {
            run = page_columns_run(sections, k, page, foot_);
            if (run.end > k)
                laid = section_columns(run.section, page, foot_);
        }
        const Section& band = run.end > k ? run.section : sections[k];
        const std::vector<const Column*>& columns = laid.columns;
        if (!columns.empty()) {
            section->columns = true;
            section->column_count = int32_t(columns.size());
            const Rect& a = columns[0]->rect;
            const Rect& b = columns[1]->rect;
            section->column_spacing = nimdocx::Pt2Twip(std::max(b.x0 - a.x1, 6.0f));
        }
        if (laid.own_widths) {
            // A column is as wide as its widest line in the source's face, and before a wide gap
            // (24 points or more) takes a quarter of it, 12 points at most, as the Word writer
            // gives it. The columns shrink alike to the measure where they run past it; short of
            // it, the last takes the rest, which readers would share out and move the columns by.
            std::vector<float> widths, gaps;
            for (size_t h = 0; h < columns.size(); ++h) {
                widths.push_back(std::max(20.0f, columns[h]->rect.x1 - columns[h]->rect.x0));
                if (h == 0)
                    continue;
                const float gap = std::max(0.0f, columns[h]->rect.x0 - columns[h - 1]->rect.x1);
                const float slack = gap >= 24 ? std::min(gap / 4, 12.0f) : 0.0f;
                widths[h - 1] += slack;
                gaps.push_back(gap - slack);
            }
            float total = 0;
            for (float w : widths)
                total += w;
            for (float g : gaps)
                total += g;
            const float measure = page.width - page.margins[0] - page.margins[2];
            const float scale = total > measure && total > 0 ? measure / total : 1.0f;
            if (total < measure)
                widths.back() += measure - total;
            for (float w : widths)
                section->column_widths.push_back(nimdocx::Pt2Twip(w * scale));
            for (float g : gaps)
                section->column_gaps.push_back(nimdocx::Pt2Twip(g * scale));
        }
        if (section->new_section && !paragraph_open_) {
            // A section ends with a paragraph: after a table (or at the start) an empty one.
            librtf::start_paragraph("", false, false, Rect{});
            paragraph_open_ = true;
        }
        librtf::write_sectionformat();
        librtf::set_defaultformat();
        paragraph_open_ = false;
        break_alone_ = false;
        column_break_ = false;
        // The lines of the page's foot go first, so that their frames are anchored on its own page.
        if (k == 0)
            for (const PageObject* line : foot_)
                AppendFootLine(*line);
        if (k == 0)
            for (const FatObject& drawing : page.fat_objects)
                AppendDrawing(drawing);
        if (run.end > k) {
            AppendSection(page, band, k == 0, {}, &sections[k]);
            k = run.end - 1;
            continue;
        }
        const size_t end = bands_going_on(sections, k, laid, foot_);
        std::vector<const Section*> going_on;
        for (size_t m = k + 1; m < end; ++m)
            going_on.push_back(&sections[m]);
        AppendSection(page, sections[k], k == 0, going_on);
        k = end - 1;
    }
    foot_.clear();
    for (const ImageSpan& image : page.images)
        AppendImage(BuildImage(image), image.width, image.height, image.rect, false);
}

void RTF::AppendSection(const Page& page, const Section& section, bool first_on_page,
                        const std::vector<const Section*>& going_on, const Section* in_place_of)
{
    const Section* own = in_place_of ? in_place_of : &section;
    const SectionColumns laid = section_columns(section, page, foot_);
    const bool columns = !laid.columns.empty();
    sections_ = &page.sections;
    section_ = own;
    flow_.own_width = laid.own_widths;
    flow_.top = first_on_page ? page.margins[1] : section.rect.y0;
    beside_.clear();
    if (!columns && text_beside_notes(section, page)) {
        AppendTextAndNotes(page, section);
        return;
    }
    if (!columns && AppendBandAsRow(page, section))
        return;
    // The texts beside each object: a line of the object beside one of them goes on in it, on
    // the same line of the source. Texts in columns written as columns stand side by side in the
    // reader too, and count only within their column.
    for (const Column& column : section.columns)
        for (const PageObject& object : column.objects)
            for (const Column& other : section.columns) {
                if (columns && &other != &column)
                    continue;
                for (const PageObject& o : other.objects)
                    if (&o != &object && o.type != kFigure && overlaps_vertically(o.position, object.position) &&
                        apart_horizontally(o.position, object.position))
                        beside_[&object].push_back(o.position);
            }
    size_t c = 0;  // the columns written
    for (const Column& column : section.columns) {
        if (columns && holds_only(column, foot_))
            continue;  // no column of its own: a break to it would start a page
        // Indents are measured from the column's own edge, also when its text flows full width.
        flow_.left = section.columns.size() > 1 ? column.rect.x0 : page.margins[0];
        flow_.width = columns ? column.rect.x1 - column.rect.x0 : page.width - page.margins[0] - page.margins[2];
        // A column left empty takes a break of its own, so that the next one starts in its place.
        if (columns && column_break_)
            StartAnchorParagraph(true);
        column_break_ = columns && c > 0;
        // A column that flows on under the one before starts under its text, not at the top of
        // the page: the room above a drawing there was already taken by the column before.
        // The first keeps the room the page's anchors took before it.
        if (columns || c == 0) {
            flow_.last_bottom = -1;
            flow_.last_top = -1;
            if (c > 0)
                flow_.anchors = 0;
            // A text of a band above reaching down over the column's first object (a paragraph
            // the layout kept whole beside the pieces of a listing cut into bands) is the text
            // the column goes on under: the room above its objects is measured from that text's
            // bottom, not taken again between objects the source sets inside the text's box.
            const Rect& over = column.rect;
            const float first = column.objects.empty() ? 0.0f : column.objects.front().position.y0;
            for (size_t k = 0; sections_ && k < sections_->size() && &(*sections_)[k] != own; ++k)
                for (const Column& above : (*sections_)[k].columns)
                    for (const PageObject& object : above.objects)
                        if (object.position.y1 > std::max(first, section.rect.y0 + 2) &&
                            object.position.x0 < over.x1 && over.x0 < object.position.x1 &&
                            object.position.y1 > flow_.last_bottom && !nimbra::writers::is_foot_line(foot_, &object)) {
                            flow_.last_top = object.position.y0;
                            flow_.last_bottom = object.position.y1;
                        }
        }
        flow_.keep_top = columns && icons_beside_texts(column);
        if (flow_.keep_top && c == 0 && flow_.last_bottom < 0 && !column.objects.empty()) {
            // The first column's room above its text stands in a line of its own: as its first
            // paragraph's space before, LibreOffice started the columns after it that much lower.
            const float room = std::round(column.objects.front().position.y0 - flow_.top);
            if (room >= 1) {
                EndParagraph();
                RTF_PARAGRAPH_FORMAT* format = librtf::get_paragraphformat();
                format->font_size = 2;
                format->line_spacing = -nimdocx::Pt2Twip(room);
                librtf::start_paragraph("", false, false, Rect{});
                librtf::set_defaultformat();
                paragraph_open_ = true;
                flow_.placed(flow_.top, flow_.top + room);
            }
        }
        AppendObjects(column);
        flow_.keep_top = false;
        for (const Section* band : going_on)
            for (const Column& under : band->columns)
                if (!holds_only(under, foot_) && under.rect.x0 < column.rect.x1 && column.rect.x0 < under.rect.x1)
                    AppendObjects(under);
        ++c;
    }
}

void RTF::AppendTextAndNotes(const Page& page, const Section& section)
{
    // The text and its notes go down the page together, each object where it stands: a column
    // of margin notes written whole before the text would set the notes at the page's top, and
    // the text after them lower by as much. A narrow column's texts (notes, a heading's number)
    // stand in frames beside the text that reaches down to them, which they move with, and take
    // none of its lines.
    struct Placed {
        const PageObject* object;
        const Column* column;
        bool note;
    };
    std::vector<Placed> order;
    for (const Column& column : section.columns)
        for (const PageObject& object : column.objects)
            order.push_back({&object, &column, note_column(column, page)});
    std::stable_sort(order.begin(), order.end(),
                     [](const Placed& a, const Placed& b) { return a.object->position.y0 < b.object->position.y0; });
    std::vector<const PageObject*> beside(order.size(), nullptr);
    for (size_t k = 0; k < order.size(); ++k) {
        if (!order[k].note || nimbra::writers::is_foot_line(foot_, order[k].object) ||
            !nimbra::reconstruction::paragraph_of(*order[k].object))
            continue;  // a line of the foot stands in its own frame already
        const float top = order[k].object->position.y0;
        for (const Placed& other : order)
            if (!other.note && !nimbra::writers::is_foot_line(foot_, other.object) && other.object->position.y1 > top) {
                // A frame right before a table is taken into it by readers: the note flows.
                if (!other.object->get_table())
                    beside[k] = other.object;
                break;
            }
    }
    // Indents are measured from the page's margin, so that the text keeps clear of its notes.
    flow_.left = page.margins[0];
    flow_.width = page.width - page.margins[0] - page.margins[2];
    flow_.last_bottom = -1;
    column_break_ = false;
    for (size_t k = 0; k < order.size(); ++k) {
        if (beside[k])
            continue;
        for (size_t n = 0; n < order.size(); ++n)
            if (beside[n] == order[k].object)
                AppendFramed(*nimbra::reconstruction::paragraph_of(*order[n].object), order[k].object);
        AppendObject(*order[k].object, *order[k].column);
    }
}

bool RTF::AppendBandAsRow(const Page& page, const Section& section)
{
    const float width = page.width - page.margins[0] - page.margins[2];
    const RowBand band = row_band(section, page, foot_);
    if (band.columns.empty())
        return false;
    const std::vector<const Column*>& used = band.columns;
    const std::vector<Rect>& boxes = band.boxes;
    std::vector<int32_t> widths;
    std::vector<RTF_TABLE_CELL> cells;
    float bottom = 0;
    for (size_t c = 0; c < used.size(); ++c) {
        // The column's lines, each with the pieces beside it (a prime after its letter).
        std::vector<std::pair<Rect, std::string>> lines;
        RTF_TABLE_CELL cell;
        for (const PageObject& object : used[c]->objects) {
            for (const TextLine& line : nimbra::reconstruction::paragraph_of(object)->lines) {
                if (line.spans.empty())
                    continue;
                if (cell.font_size == 0) {
                    const RunFace face = FaceOf(line.spans.front().style);
                    cell.font = face.font;
                    cell.spacing = face.spacing;
                }
                cell.font_size = std::max(cell.font_size, (int)std::lround(line.spans.front().style.font_size * 2));
                auto same = std::find_if(lines.begin(), lines.end(), [&](const auto& other) {
                    return std::min(line.rect.y1, other.first.y1) > std::max(line.rect.y0, other.first.y0);
                });
                std::string text;
                for (const TextSpan& span : line.spans)
                    text += span.text;
                if (same == lines.end()) {
                    lines.push_back({line.rect, text});
                } else {
                    same->second = line.rect.x0 < same->first.x0 ? text + same->second : same->second + text;
                    same->first.union_rect(line.rect, false);
                }
                bottom = std::max(bottom, line.rect.y1);
            }
        }
        std::stable_sort(lines.begin(), lines.end(),
                         [](const auto& a, const auto& b) { return a.first.y0 < b.first.y0; });
        for (const auto& line : lines)
            cell.text += (cell.text.empty() ? "" : "\n") + line.second;
        cell.vertical_alignment = 0;
        cells.push_back(std::move(cell));
        // Room for the text in a wider face than the source's, up to the next column.
        const float right = c + 1 < used.size() ? boxes[c + 1].x0 : boxes[c].x1 + 24;
        widths.push_back((int32_t)std::lround(right - boxes[c].x0));
    }
    EndParagraph();
    librtf::get_tablerowformat()->left =
        nimdocx::Pt2Twip(std::clamp(boxes.front().x0 - page.margins[0], 0.0f, width / 2));
    librtf::write_rtf_table(widths, {0}, {cells});
    librtf::set_defaultformat();
    float top = boxes.front().y0;
    for (const Rect& box : boxes)
        top = std::min(top, box.y0);
    flow_.placed(top, bottom);
    return true;
}

namespace {

// Whether the `count` texts from `objects[k]` on, side by side on one line, are the pieces of one
// line of the source: each closer to the next than an em of the larger one's letters, as the
// words of a line a program drew one by one stand. Labels of a drawing that share a line stand
// apart, and set at tabs in the reader's wider face they ran into one word.
bool pieces_of_a_line(const std::vector<PageObject>& objects, size_t k, size_t count)
{
    std::vector<const PageObject*> row;
    for (size_t i = 0; i < count; ++i)
        row.push_back(&objects[k + i]);
    std::stable_sort(row.begin(), row.end(),
                     [](const PageObject* a, const PageObject* b) { return a->position.x0 < b->position.x0; });
    const auto em = [](const PageObject& object) {
        float size = 0;
        for (const TextSpan& span : object.get_text()->lines.front().spans)
            size = std::max(size, span.style.font_size);
        return size;
    };
    for (size_t i = 1; i < row.size(); ++i)
        if (row[i]->position.x0 - row[i - 1]->position.x1 >= std::max(em(*row[i]), em(*row[i - 1])))
            return false;
    return true;
}

}  // namespace

void RTF::AppendObjects(const Column& column)
{
    for (size_t k = 0; k < column.objects.size(); ++k) {
        if (k > 0 && !nimbra::writers::is_foot_line(foot_, &column.objects[k]) &&
            nimbra::writers::line_over_table_bottom(column.objects[k - 1], column.objects[k])) {
            TextObject placed = *column.objects[k].get_text();
            placed.position = column.objects[k].position;
            AppendFramed(placed);
            EndFrames();
            continue;
        }
        if (nimbra::writers::light_last_line(column.objects, k, foot_)) {
            TextObject placed = *column.objects[k].get_text();
            placed.position = column.objects[k].position;
            AppendBoxed(placed);
            continue;
        }
        if (const size_t row = nimbra::writers::texts_in_row(column.objects, k, foot_);
            row && pieces_of_a_line(column.objects, k, row)) {
            AppendRow(column.objects, k, row);
            k += row - 1;
            continue;
        }
        AppendObject(column.objects[k], column);
    }
}

void RTF::AppendRow(const std::vector<PageObject>& objects, size_t k, size_t count)
{
    std::vector<const TextObject*> texts;
    for (size_t i = 0; i < count; ++i)
        texts.push_back(objects[k + i].get_text());
    std::stable_sort(texts.begin(), texts.end(),
                     [](const TextObject* a, const TextObject* b) { return a->position.x0 < b->position.x0; });
    TextObject row = *texts.front();
    TextLine& line = row.lines.front();
    line.line_break = false;
    for (TextSpan& span : line.spans)
        span.tab_index = 0;
    row.alignment = kAlignLeft;
    row.first_line_indent = row.hanging_indent = 0;
    for (size_t i = 1; i < texts.size(); ++i) {
        const TextLine& next = texts[i]->lines.front();
        if (next.spans.empty())
            continue;
        row_tabs_.push_back(texts[i]->position.x0 - flow_.left);
        const size_t first = line.spans.size();
        line.spans.insert(line.spans.end(), next.spans.begin(), next.spans.end());
        for (size_t s = first; s < line.spans.size(); ++s)
            line.spans[s].tab_index = s == first ? 1 : 0;
        line.rect.union_rect(next.rect, false);
        row.position.union_rect(texts[i]->position, false);
    }
    AppendParagraph(&row);
    row_tabs_.clear();
}

void RTF::AppendObject(const PageObject& object, const Column& column)
{
    if (nimbra::writers::is_foot_line(foot_, &object))
        return;  // set in its frame at the page's start
    const auto beside = beside_.find(&object);
    texts_beside_ = beside == beside_.end() ? std::vector<Rect>{} : beside->second;
    switch (object.type) {
    case kParagraph: case kTitle: case kFormula: case kPageNumber: case kFigureTitle:
    case kFigureCaption: case kTableTitle: case kTableCaption: case kCode: case kAlgorithm:
        AppendParagraph(nimbra::reconstruction::paragraph_of(object));
        break;
    case kFigure:
        if (const ImageObject* image = object.get_image()) {
            bool beside = false, under_text = false, beside_pictures = false;
            for (const PageObject& other : column.objects) {
                if (&other == &object)
                    continue;
                if (overlaps_vertically(other.position, image->position) &&
                    apart_horizontally(other.position, image->position))
                    (other.type == kFigure ? beside_pictures : beside) = true;
                if (other.type != kFigure && stands_on(other.position, image->position))
                    under_text = true;
                // A picture inside the box of a text (the lines of a tree between its labels
                // and the code beside them) is part of the room that text takes: in the flow
                // after it, it took that room again.
                if (other.type != kFigure && inside(image->position, other.position))
                    beside = true;
            }
            // A picture reaching down past its band beside the text of the next (a slide's
            // picture in its corner) stands there too: in the flow it pushed that text down by
            // its height and onto the next page.
            // A picture the texts of other bands stand on (a slide's background, which the
            // layout put in a narrow column of the title's band) lies behind them too: in the flow
            // it took a page of its own.
            for (size_t k = 0; sections_ && k < sections_->size(); ++k)
                if (&(*sections_)[k] != section_)
                    for (const Column& next : (*sections_)[k].columns)
                        for (const PageObject& text : next.objects) {
                            if (text.type != kFigure && overlaps_vertically(text.position, image->position) &&
                                apart_horizontally(text.position, image->position))
                                beside = true;
                            if (text.type != kFigure && stands_on(text.position, image->position))
                                under_text = true;
                        }
            // A picture reaching down past the flow's bottom under everything else of the page (a
            // page's number drawn as a picture in its foot) stands there too: in the flow it
            // went over the page's end onto a page of its own.
            if (image->position.y1 > flow_.bottom && LowestOnPage(image->position))
                beside = true;
            // Pictures side by side with no text beside them (the marks over a line of music)
            // lie behind the text at their places: the text would wrap round each, and the
            // picture under them, standing in the flow, was pushed down below them.
            if (under_text || (beside_pictures && !beside))
                AppendPictureBehind(BuildImage(*image), image->width, image->height, image->position);
            else
                AppendImage(BuildImage(*image), image->width, image->height, image->position, beside);
        }
        break;
    case kStandardTable: case kUnstandardTable:
        AppendTable(object.get_table());
        break;
    case kOrderedList: case kUnorderedList:
        if (const ListObject* list = object.get_list())
            for (const TextObject& item : list->items)
                AppendParagraph(&item);
        break;
    case kCatalogue:
        if (const CatalogueObject* catalogue = object.get_catalogue())
            for (const CatalogueBody& entry : catalogue->entries)
                AppendParagraph(&entry.paragraph);
        break;
    case kReference:
        if (const ReferenceObject* reference = object.get_reference())
            for (const TextObject& entry : reference->entries)
                AppendParagraph(&entry);
        break;
    default:
        break;
    }
}

float RTF::SpaceBefore(const Rect& rect, float taller) const
{
    // A drawing set above the object, out of the flow, keeps the whole gap it stands in: the
    // object would be written over it otherwise.
    const float above = flow_.last_bottom < 0 ? flow_.top : flow_.last_bottom;
    for (const Rect& d : drawings_)
        if (d.y0 < rect.y0 && d.y1 > above && d.y1 <= rect.y0 + 1 && d.x0 < rect.x1 && rect.x0 < d.x1)
            return std::max(rect.y0 - above - flow_.anchors, 0.0f);
    if (flow_.last_bottom < 0)
        return flow_.keep_top ? std::max(rect.y0 - flow_.top - std::max(0.0f, taller) - flow_.anchors, 0.0f) : 0.0f;
    return std::clamp(rect.y0 - flow_.last_bottom - std::max(0.0f, taller) - flow_.anchors, 0.0f, 24.0f);
}

void RTF::EndParagraph()
{
    if (paragraph_open_)
        librtf::end_paragraph();
    paragraph_open_ = false;
    break_alone_ = false;
}

bool RTF::EndsShort(const TextObject& text, size_t i) const
{
    const TextLine& line = text.lines[i];
    return line.line_break && i + 1 < text.lines.size() &&
           !nimbra::writers::broken_word_end(line, text.lines[i + 1]) &&
           std::none_of(texts_beside_.begin(), texts_beside_.end(),
                        [&line](const Rect& beside) { return overlaps_vertically(line.rect, beside); });
}

std::string RTF::ParagraphText(const TextObject& text, RunFace face) const
{
    const bool code = text.type == kCode || text.type == kAlgorithm;
    const std::optional<nimbra::writers::LeaderStop> stop = code ? std::nullopt : nimbra::writers::dot_leader_stop(text);
    std::string value;
    for (size_t i = 0; i < text.lines.size(); ++i) {
        const TextLine& source = text.lines[i];
        const std::optional<nimbra::writers::LeaderLine> leader =
            code ? std::nullopt : nimbra::writers::split_dot_leader(source);
        const TextLine& line = leader ? leader->line : source;
        // A line ends where the source ends it: a line the source ended short, a line of a
        // listing, a contents line, and the line before an item's bullet. Joined to the next, a
        // word the source broke at its end is one again, with a soft hyphen where the source
        // broke it.
        const bool last = i + 1 == text.lines.size();
        const bool breaks = !last && (code || leader || EndsShort(text, i) ||
                                      (stop && nimbra::writers::ends_at_leader_stop(source, *stop)) ||
                                      nimbra::writers::starts_with_bullet(text.lines[i + 1]));
        const std::optional<size_t> joined =
            last || breaks ? std::nullopt : nimbra::writers::broken_word_end(line, text.lines[i + 1]);
        for (size_t s = 0; s < line.spans.size(); ++s) {
            if (leader && s == leader->references)
                value += "\\tab ";
            // A text of a row starts after a space and a tab: where the reader's wider face ends
            // the text before at the stop, the tab alone ran the two words together.
            if (!row_tabs_.empty() && line.spans[s].tab_index > 0)
                value += s > 0 && !line.spans[s - 1].text.empty() && line.spans[s - 1].text.back() == ' ' ? "\\tab " : " \\tab ";
            if (s + 1 < line.spans.size() || !(joined || breaks)) {
                value += RunText(line.spans[s], face);
                continue;
            }
            // The space after a line's last word stays off a line that ends by a break: a reader
            // lays a line that fills the measure and its space out wider than the measure, and
            // wraps the space alone onto a line of its own before the break.
            TextSpan kept = line.spans[s];
            kept.text.resize(joined ? *joined : kept.text.find_last_not_of(' ') + 1);
            value += RunText(kept, face) + (joined ? "\\-" : "");
        }
        if (breaks)
            value += "\\line ";
    }
    return value;
}

namespace {

// How far apart a paragraph's lines stand (points), set exactly: the line a reader gives a line
// by its faces stands taller where faces mix (a typewriter face's deep descent under a serif
// face's tall ascent), and a page of such lines runs on to a page of its own. A line stands as
// tall as its letters with a little lead, as a reader sets a serif face alone; lines
// set wide apart (double spaced) stand as far apart as in the source. 0 for a turned text,
// left to the reader.
float line_pitch(const TextObject& text)
{
    if (text.rotation != 0 || text.lines.empty())
        return 0;
    // The size most lines are set in: a heading run into the first line would space every
    // line as far apart as itself.
    std::vector<float> sizes;
    for (const TextLine& line : text.lines) {
        float largest = 0;
        for (const TextSpan& span : line.spans)
            if (!span.style.superscript)
                largest = std::max(largest, span.style.font_size);
        sizes.push_back(largest);
    }
    const auto most = sizes.begin() + long(sizes.size() / 2);
    std::nth_element(sizes.begin(), most, sizes.end());
    const float size = *most;
    if (size <= 0)
        return 0;
    const float solid = 1.15f * size;
    if (text.lines.size() < 2)
        return solid;
    // The middle one (the lower of two) of the distances between lines that follow each other:
    // a text of several paragraphs parts them by gaps wider than its lines'.
    std::vector<float> pitches;
    for (size_t i = 1; i < text.lines.size(); ++i)
        pitches.push_back(text.lines[i].rect.y1 - text.lines[i - 1].rect.y1);
    const auto middle = pitches.begin() + long((pitches.size() - 1) / 2);
    std::nth_element(pitches.begin(), middle, pitches.end());
    const float pitch = *middle;
    return pitch > 1.4f * size ? pitch : solid;
}

}  // namespace

void RTF::AppendParagraph(const TextObject* text)
{
    if (!text)
        return;
    if (text->rotation != 0 && text->lines.size() == 1) {
        // A short turned label (the years under a chart's bars) stands level at its place, in
        // a frame as wide as the label is long: in the flow each took a line of its own, and the
        // labels of one axis ran down the page as a stair of lines.
        const Rect& r = text->position;
        const float length = std::max(r.x1 - r.x0, r.y1 - r.y0);
        if (length <= flow_.width / 5) {
            TextObject level = *text;
            level.rotation = 0;
            level.alignment = kAlignLeft;
            level.position.x1 = r.x0 + length;
            AppendFramed(level);
            EndFrames();
            return;
        }
    }
    if (nimbra::writers::lines_at_own_indents(*text)) {
        // A paragraph a line, each at its own indent: in one they would share the first's.
        flow_.own_indents = true;
        for (const TextLine& line : text->lines) {
            TextObject one = *text;
            one.lines.assign(1, line);
            one.lines.front().line_break = false;
            one.position = line.rect;
            AppendParagraph(&one);
        }
        flow_.own_indents = false;
        flow_.placed(text->position.y0, text->position.y1);
        return;
    }
    // The pieces of a text leave the flow at the text's bottom: a line the source set higher up
    // (a word of a line over a framed listing, which the layout puts last) ended it there, and
    // the next object took all the room from there down as its gap.
    // Paragraphs the source sets without a gap between them, each ended short and the next set
    // in, stay paragraphs: in one they would run on as one.
    if (std::vector<TextObject> pieces = nimbra::writers::paragraphs_of(*text); pieces.size() > 1) {
        for (const TextObject& piece : pieces)
            AppendParagraph(&piece);
        flow_.placed(text->position.y0, text->position.y1);
        return;
    }
    // A justified text ends a paragraph where the source ended a line short (a heading run into
    // the text, the paragraphs of a block set without indents): a reader spreads a line ended
    // by a line break over the whole measure. A line that reaches the measure runs on.
    TextObject flowing;
    if (text->alignment == kAlignJustify && text->type != kCode && text->type != kAlgorithm) {
        flowing = *text;
        for (size_t i = 0; i + 1 < flowing.lines.size(); ++i)
            if (nimbra::writers::reaches_measure(*text, i))
                flowing.lines[i].line_break = false;
        if (std::vector<TextObject> pieces =
                nimbra::writers::ended_short(flowing, [this, &flowing](size_t i) { return EndsShort(flowing, i); });
            pieces.size() > 1) {
            for (const TextObject& piece : pieces)
                AppendParagraph(&piece);
            flow_.placed(text->position.y0, text->position.y1);
            return;
        }
        text = &flowing;
    }
    EndParagraph();
    RTF_PARAGRAPH_FORMAT* format = librtf::get_paragraphformat();
    format->alignment = text->alignment;
    // The paragraph starts in its first run's face and size, and each run keeps its own; the
    // letters' width is the body's, the last line's.
    int32_t scale = 100;
    for (const TextLine& line : text->lines)
        if (!line.spans.empty())
            scale = line.spans.front().style.char_scale;
    format->scale_x = scale;
    const RunFace face = FirstFace(*text);
    UseFace(format, face);
    if (text->alignment != kAlignCenter) {
        // The edge the body lines start at, and the first line's step in from it (a first-line
        // indent) or out of it (a hanging one), as the source sets them.
        const float room = flow_.own_width && (flow_.own_indents || flow_.keep_top)
                               ? std::max(flow_.width / 2, flow_.width - (text->position.x1 - text->position.x0))
                               : flow_.width / 2;
        const float edge = std::clamp(text->position.x0 - flow_.left, 0.0f, room);
        float first = 0;
        if (text->first_line_indent > 0)
            first = std::min(text->first_line_indent, flow_.width / 2);
        else if (text->hanging_indent > 0)
            first = -std::min(text->hanging_indent, flow_.width / 2);
        format->left_indent = nimdocx::Pt2Twip(edge - std::min(0.0f, first));
        format->first_line_indent = nimdocx::Pt2Twip(first);
    }
    // The gap above is the source's between the boxes of the letters: the room the first line
    // takes past its letters' box comes out of it.
    const float pitch = line_pitch(*text);
    const float first = text->lines.empty() ? 0 : text->lines.front().rect.y1 - text->lines.front().rect.y0;
    format->line_spacing = -nimdocx::Pt2Twip(pitch);
    format->space_before = nimdocx::Pt2Twip(SpaceBefore(text->position, pitch - first));
    if (text->type != kCode && text->type != kAlgorithm) {
        if (const std::optional<nimbra::writers::LeaderStop> stop = nimbra::writers::dot_leader_stop(*text)) {
            // The references stand flush right at the leader lines' right edge, the dots
            // filling the room before them; lines broken by hand are not spread out.
            format->tabs = true;
            format->tab_kind = 2;
            format->tab_leader = 1;
            format->tab_position = nimdocx::Pt2Twip(std::clamp(stop->right - flow_.left, 0.0f, flow_.width));
            if (format->alignment == kAlignJustify || format->alignment == kAlignNone)
                format->alignment = kAlignLeft;
        }
    }
    for (const float stop : row_tabs_)
        format->left_tabs.push_back(nimdocx::Pt2Twip(std::clamp(stop, 0.0f, flow_.width)));
    if (column_break_)
        format->break_type = 2;
    column_break_ = false;
    librtf::start_paragraph(ParagraphText(*text, face).c_str(), false, false, Rect{});
    librtf::set_defaultformat();
    paragraph_open_ = true;
    flow_.placed(text->position.y0, text->position.y1);
}

void RTF::AppendFramed(const TextObject& text, const PageObject* beside)
{
    if (text.lines.empty())
        return;
    EndParagraph();
    RTF_PARAGRAPH_FORMAT* format = librtf::get_paragraphformat();
    const Rect& r = text.position;
    format->framed = true;
    format->beside_next = beside != nullptr;
    format->frame_left = nimdocx::Pt2Twip(std::max(0.0f, r.x0));
    format->frame_top = nimdocx::Pt2Twip(std::max(0.0f, beside ? r.y0 - beside->position.y0 : r.y0));
    Style style;
    style.char_scale = 100;
    style.font_size = 12;
    if (!text.lines.front().spans.empty())
        style = text.lines.front().spans.front().style;
    RunFace face = FirstFace(text);
    UseFace(format, face);
    if (text.alignment == kAlignCenter || text.alignment == kAlignRight)
        format->alignment = text.alignment;
    // Room for the text in a wider face than the source's: a frame as tight as the source's
    // words wraps them one under the other. A text set flush right gets it on its left, so that
    // it ends where it does in the source; a frame beside a text keeps clear of it, as the text
    // would wrap around the part over it.
    float room = 2 * style.font_size;
    if (beside && text.alignment != kAlignRight && beside->position.x0 >= r.x1)
        room = std::min(room, beside->position.x0 - r.x1);
    // The room ends at the page's right edge: a frame reaching past it was moved in by readers,
    // off its place and onto the text beside it (a turned word at a slide's right edge set level).
    if (text.alignment != kAlignRight && page_width_ > r.x1)
        room = std::min(room, page_width_ - r.x1);
    format->frame_width = nimdocx::Pt2Twip(std::max(0.0f, r.x1 - r.x0) + room);
    if (text.alignment == kAlignRight)
        format->frame_left = nimdocx::Pt2Twip(std::max(0.0f, r.x0 - room));
    const std::string value = LinesText(text, face);
    librtf::start_paragraph(value.c_str(), false, false, Rect{});
    librtf::set_defaultformat();
    librtf::end_paragraph();
}

void RTF::UseFace(RTF_PARAGRAPH_FORMAT* format, const RunFace& face) const
{
    format->font = face.font;
    format->font_size = face.size;
    format->strike = face.strike;
    format->expand = face.spacing;
    format->color = face.color;
    format->bold = face.bold;
    format->italic = face.italic;
}

std::string RTF::LinesText(const TextObject& text, RunFace& face) const
{
    std::string value;
    for (size_t i = 0; i < text.lines.size(); ++i) {
        if (i > 0)
            value += "\\line ";
        for (const TextSpan& span : text.lines[i].spans)
            value += RunText(span, face);
    }
    return value;
}

void RTF::AppendBoxed(const TextObject& text)
{
    if (text.lines.empty())
        return;
    // The box goes in the paragraph before it, or in one of a point's height where none is open.
    // A column break takes a paragraph of its own: in a paragraph that starts a column with
    // nothing before it, the box took the rest of the document in LibreOffice.
    if (!paragraph_open_ || break_alone_) {
        if (column_break_)
            StartAnchorParagraph(true);
        column_break_ = false;
        StartAnchorParagraph(false);
    }
    RTF_PARAGRAPH_FORMAT* format = librtf::get_paragraphformat();
    RunFace face = FirstFace(text);
    UseFace(format, face);
    const std::string value = LinesText(text, face);
    // Room for the words in a wider face than the source's, as a frame has.
    Rect box = text.position;
    box.x1 = std::min(box.x1 + float(face.size), page_width_);
    librtf::start_paragraph(value.c_str(), false, true, box);
    librtf::set_defaultformat();
}

void RTF::EndFrames()
{
    // A frame right before a table is taken into it by readers: a paragraph of one point's
    // height stands between them.
    StartAnchorParagraph(false);
}

void RTF::StartAnchorParagraph(bool column_break)
{
    // One point high: the pictures anchored in it stand at their page places, and a line of the
    // body's size for each would push the text after them down and over the page's end.
    EndParagraph();
    RTF_PARAGRAPH_FORMAT* format = librtf::get_paragraphformat();
    format->font_size = 2;
    format->line_spacing = -20;  // exactly one point
    if (column_break)
        format->break_type = 2;
    librtf::start_paragraph("", false, false, Rect{});
    librtf::set_defaultformat();
    paragraph_open_ = true;
    break_alone_ = column_break;
    flow_.anchors += 1;
}

void RTF::AppendFootLine(const PageObject& line)
{
    // A line of the page's foot stands at its place in a frame: in the flow it takes the room a
    // reader setting the text a little taller needs, and then spills alone onto a page of its own.
    if (const TextObject* text = line.get_text(); text && !text->lines.empty()) {
        TextObject placed = *text;
        placed.position = line.position;
        AppendFramed(placed);
        EndFrames();
    }
}

void RTF::AppendDrawing(const FatObject& drawing)
{
    // A drawing and the words on it keep their places: the picture behind the text, each label
    // in a frame of its own, none of it in the text's flow.
    bool any = false;
    for (const PageObject& object : drawing.objects) {
        if (const ImageObject* image = object.type == kFigure ? object.get_image() : nullptr) {
            const std::vector<uint8_t> png = BuildImage(*image);
            if (png.empty())
                continue;
            StartAnchorParagraph(false);
            librtf::write_anchored_image(png, image->width, image->height, image->position, true);
            any = true;
        } else if (const TextObject* text = nimbra::reconstruction::paragraph_of(object)) {
            AppendFramed(*text);
            any = true;
        } else if (const ListObject* list = object.get_list()) {
            for (const TextObject& item : list->items)
                AppendFramed(item);
            any = true;
        }
    }
    if (any)
        EndFrames();
}

void RTF::AppendTable(const TableObject* table)
{
    if (!table || table->rows <= 0 || table->cols <= 0 || table->width_of_cols.empty() || table->height_of_rows.empty())
        return;
    if (column_break_) {
        librtf::get_paragraphformat()->break_type = 2;
        librtf::start_paragraph("", false, false, Rect{});
        librtf::set_defaultformat();
        paragraph_open_ = true;
        column_break_ = false;
    }
    EndParagraph();
    librtf::get_tablerowformat()->left =
        nimdocx::Pt2Twip(std::clamp(table->position.x0 - flow_.left, 0.0f, flow_.width / 2));
    // A table found without rules is written without them, as its source shows it.
    const bool ruled = std::any_of(table->cell_borders.begin(), table->cell_borders.end(), [](const CellBorderInfo& b) {
        return b.left.style != kBorderNone || b.right.style != kBorderNone || b.top.style != kBorderNone ||
               b.bottom.style != kBorderNone;
    });
    RTF_TABLECELL_FORMAT* cell = librtf::get_tablecellformat();
    for (RTF_BORDER* border : {&cell->border_left, &cell->border_right, &cell->border_top, &cell->border_bottom}) {
        border->enabled = ruled;
        border->style = 0;
        border->width = 5;
    }
    cell->shading.enabled = true;
    cell->shading.pattern = 0;
    cell->shading.background = 3;
    librtf::write_rtf_table(table->width_of_cols, table->height_of_rows, TableRows(*table));
    librtf::set_defaultformat();
    flow_.placed(table->position.y0, table->position.y1);
}

namespace {

// Whether the texts of `held` stand in the middle of `cell`, as far from its top as from its
// bottom with room at both: a text at the top of a tall cell (a name beside the rows it covers)
// stays at the top.
bool CentredInCell(const Rect& cell, const std::vector<std::vector<TextObject>>& texts, const std::vector<size_t>& held)
{
    Rect text;
    float size = 0;
    for (size_t source : held)
        for (const TextObject& paragraph : texts[source]) {
            text.union_rect(paragraph.position, false);
            for (const TextLine& line : paragraph.lines)
                for (const TextSpan& span : line.spans)
                    size = std::max(size, span.style.font_size);
        }
    if (!(text.y1 > text.y0))
        return false;
    // The text counts a line high at least, so that a short mark (a colon) in the middle of its
    // line is not taken for a centred cell.
    const float middle = (text.y0 + text.y1) / 2;
    const float above = std::min(text.y0, middle - size / 2) - cell.y0;
    const float below = cell.y1 - std::max(text.y1, middle + size / 2);
    const float room = std::max({3.0f, (text.y1 - text.y0) / 2, size / 2});
    return above >= room && below >= room && std::fabs(above - below) <= (above + below) / 4;
}

}  // namespace

std::vector<std::vector<RTF_TABLE_CELL>> RTF::TableRows(const TableObject& table) const
{
    // Each cell goes to the grid places it covers (counted from 1): one cell as wide as its
    // columns, and a cell over several rows merged down into the rows below, as its source lays
    // it out. A table without places has its texts row by row.
    const int32_t row_count = table.rows, col_count = table.cols;
    const auto at = [col_count](int32_t r, int32_t c) { return size_t(r - 1) * size_t(col_count) + size_t(c - 1); };
    std::vector<int> owner(size_t(row_count) * size_t(col_count), -1);
    std::vector<CellPosition> places(table.cell_texts.size());
    std::vector<std::vector<size_t>> held(places.size());  // the cell texts each written cell holds
    const bool placed = table.table_cells.size() == table.cell_texts.size();
    for (size_t k = 0; k < places.size(); ++k) {
        CellPosition& p = places[k];
        if (placed) {
            p = table.table_cells[k].first;
        } else {
            p.start_row = p.end_row = int32_t(k / size_t(col_count)) + 1;
            p.start_col = p.end_col = int32_t(k % size_t(col_count)) + 1;
        }
        if (p.start_row < 1 || p.start_col < 1 || p.start_row > row_count || p.start_col > col_count)
            continue;
        // A second cell at a taken place keeps its words, after the first's.
        int& first = owner[at(p.start_row, p.start_col)];
        if (first < 0)
            first = int(k);
        held[size_t(first)].push_back(k);
    }
    for (size_t k = 0; k < places.size(); ++k) {
        CellPosition& p = places[k];
        if (held[k].empty() || held[k].front() != k)
            continue;
        // A span runs over free places only, and never off the grid.
        const auto free_row = [&](int32_t r, int32_t last_col) {
            for (int32_t c = p.start_col; c <= last_col; ++c)
                if (owner[at(r, c)] >= 0 && owner[at(r, c)] != int(k))
                    return false;
            return true;
        };
        int32_t end_col = p.start_col;
        while (end_col < std::min(p.end_col, col_count) && owner[at(p.start_row, end_col + 1)] < 0)
            ++end_col;
        int32_t end_row = p.start_row;
        while (end_row < std::min(p.end_row, row_count) && free_row(end_row + 1, end_col))
            ++end_row;
        p.end_col = end_col;
        p.end_row = end_row;
        for (int32_t r = p.start_row; r <= end_row; ++r)
            for (int32_t c = p.start_col; c <= end_col; ++c)
                owner[at(r, c)] = int(k);
    }
    std::vector<std::vector<RTF_TABLE_CELL>> rows(static_cast<size_t>(row_count));
    for (int32_t r = 1; r <= row_count; ++r)
        for (int32_t c = 1; c <= col_count;) {
            const int k = owner[at(r, c)];
            if (k < 0) {
                rows[size_t(r - 1)].push_back({});
                ++c;
                continue;
            }
            const CellPosition& p = places[size_t(k)];
            RTF_TABLE_CELL cell;
            cell.columns = p.end_col - p.start_col + 1;
            if (p.end_row > p.start_row)
                cell.merge = r == p.start_row ? RTF_TABLE_CELL::kFirst : RTF_TABLE_CELL::kBelow;
            cell.vertical_alignment = placed && CentredInCell(table.table_cells[size_t(k)].second, table.cell_texts,
                                                              held[size_t(k)])
                                          ? 1
                                          : 0;
            for (size_t source : r == p.start_row ? held[size_t(k)] : std::vector<size_t>{})
                for (const TextObject& paragraph : table.cell_texts[source]) {
                    if (!cell.text.empty())
                        cell.text += '\n';
                    cell.text += paragraph.get_text(false);
                    for (const TextLine& line : paragraph.lines)
                        if (!line.spans.empty() && line.spans.front().style.font_size > 0 && cell.font_size == 0) {
                            const Style& style = line.spans.front().style;
                            cell.font_size = std::max(2, (int)std::lround(style.font_size * 2));
                            const RunFace face = FaceOf(style);
                            cell.font = face.font;
                            cell.spacing = face.spacing;
                            cell.color = face.color;
                            cell.bold = face.bold;
                            cell.italic = face.italic;
                        }
                }
            // The cell's runs, each in its face from the cell's, which its first run gives.
            if (cell.font_size > 0) {
                RunFace face{cell.font, cell.font_size, cell.spacing, cell.color, cell.bold, cell.italic, false};
                for (size_t source : r == p.start_row ? held[size_t(k)] : std::vector<size_t>{})
                    for (const TextObject& paragraph : table.cell_texts[source]) {
                        if (!cell.runs.empty())
                            cell.runs += "\\par ";
                        for (const TextLine& line : paragraph.lines)
                            for (const TextSpan& span : line.spans)
                                cell.runs += RunText(span, face);
                    }
            }
            rows[size_t(r - 1)].push_back(std::move(cell));
            c += p.end_col - p.start_col + 1;
        }
    return rows;
}

void RTF::AppendImage(const std::vector<uint8_t>& png, int pixels_wide, int pixels_high, const Rect& rect,
                      bool beside_others)
{
    if (png.empty())
        return;
    if (beside_others) {
        StartAnchorParagraph(column_break_);
        column_break_ = false;
        // An icon before a list's entry stands as close to it as in the source: the reader's own
        // distance round it pushed the entry set a few points after it onto the lines below.
        librtf::write_anchored_image(png, pixels_wide, pixels_high, rect, false, flow_.keep_top);
        return;
    }
    EndParagraph();
    // The picture's own paragraph in the text.
    RTF_PARAGRAPH_FORMAT* format = librtf::get_paragraphformat();
    if (column_break_)
        format->break_type = 2;
    column_break_ = false;
    format->left_indent = nimdocx::Pt2Twip(std::clamp(rect.x0 - flow_.left, 0.0f, flow_.width / 2));
    format->space_before = nimdocx::Pt2Twip(SpaceBefore(rect));
    librtf::start_paragraph("", false, false, Rect{});
    librtf::set_defaultformat();
    paragraph_open_ = true;
    // A picture wider than the text is shrunk to it, keeping its shape.
    const float width = rect.x1 - rect.x0, height = rect.y1 - rect.y0;
    const float scale = width > flow_.width && flow_.width > 0 ? flow_.width / width : 1.0f;
    librtf::write_inline_image(png, pixels_wide, pixels_high, width * scale, height * scale);
    flow_.placed(rect.y0, rect.y1);
}

void RTF::AppendPictureBehind(const std::vector<uint8_t>& png, int pixels_wide, int pixels_high, const Rect& rect)
{
    // A picture the text stands on (a slide's background, a box its words are set in) lies
    // behind that text at its place, and the text below it starts under it: in the flow, as tall
    // as the page, it pushed the words set on it onto a page of their own.
    if (png.empty())
        return;
    StartAnchorParagraph(column_break_);
    column_break_ = false;
    librtf::write_anchored_image(png, pixels_wide, pixels_high, rect, true);
    drawings_.push_back(rect);
}

bool RTF::LowestOnPage(const Rect& rect) const
{
    for (size_t k = 0; sections_ && k < sections_->size(); ++k)
        for (const Column& column : (*sections_)[k].columns)
            for (const PageObject& other : column.objects)
                if (other.position.y0 > rect.y0 && !nimbra::writers::is_foot_line(foot_, &other))
                    return false;
    return std::none_of(drawings_.begin(), drawings_.end(), [&rect](const Rect& d) { return d.y0 > rect.y0; });
}

std::vector<uint8_t> RTF::BuildImage(const ImageObject& image)
{
    return encode_png(image.position, image.pixels, image.width, image.height, image.channels);
}

std::vector<uint8_t> RTF::BuildImage(const ImageSpan& image)
{
    return encode_png(image.rect, image.pixels, image.width, image.height, image.channels);
}

std::string RTF::to_rtf_unicode(const std::string& text)
{
    return ::to_rtf_unicode(librtf::escape_rtf(text));
}

}  // namespace nimrtf
