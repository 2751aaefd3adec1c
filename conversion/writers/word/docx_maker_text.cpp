// The runs of a paragraph: styled runs per span, one hyperlink per group of spans with the same
// link, tabs, Wingdings symbols, inline pictures and line breaks; and the run properties of a
// span's style.

#include <algorithm>
#include <cstdio>
#include <optional>

#include "conversion/utils/nim_algorithm.h"
#include "conversion/writers/common/text_lines.h"
#include "conversion/writers/word/docx_maker.h"

namespace nimbra::conversion::docx {

using namespace nimbra::base;

namespace {

// The link spans of one line since the group began, and their key.
struct LinkGroup {
    std::vector<TextSpan> spans;
    std::string key;

    template <typename Owner>
    void flush(nimdocx::Paragraph& paragraph, Owner* owner)
    {
        if (spans.empty())
            return;
        // The model escapes the target where it writes it; escaping it here as well would turn
        // every "&" of an address into "&amp;" in the file.
        nimdocx::Hyperlink link = paragraph.AppendHyperlink("", key, owner, spans.front().style.is_link);
        DocxMaker::flush_hyperlink_span(spans, link);
        spans.clear();
    }
    // Adds a link span; a different key first closes the group.
    template <typename Owner>
    void add(nimdocx::Paragraph& paragraph, Owner* owner, const TextSpan& span, const std::string& span_key)
    {
        if (!key.empty() && key != span_key)
            flush(paragraph, owner);
        if (key != span_key)
            key = span_key;
        spans.push_back(span);
    }
};

bool breaks_every_line(const TextObject& text)
{
    return text.type == kCode || text.type == kAlgorithm;
}

// The face of a soft hyphen: the word's it breaks, with none of the word's letter spacing, which
// a reader lays after the hyphen also where the word goes on unbroken, a gap in the word.
Style hyphen_face(const Style& word)
{
    Style face = word;
    face.char_spacing = 0;
    return face;
}

// What the header and footer paragraphs share: external links only, one tab piece, plain text,
// and a line-feed run after a flagged line.
template <typename Owner>
void set_part_paragraph_text(nimdocx::Paragraph& paragraph, const TextObject& text, bool line_breaks, Owner* owner)
{
    for (const TextLine& line : text.lines) {
        LinkGroup group;
        for (const TextSpan& span : line.spans) {
            if (span.style.is_link) {
                group.add(paragraph, owner, span, span.style.link);
                continue;
            }
            group.flush(paragraph, owner);
            group.key.clear();
            nimdocx::Run run = paragraph.AppendRun();
            if (span.tab_index > 0)
                run.AppendText("\t");
            run.AppendText(span.text);
            DocxMaker::set_text_style(run, span.style, 0);
        }
        group.flush(paragraph, owner);
        if (line_breaks && line.line_break)
            paragraph.AppendRun().AppendText("\n");
    }
}

}  // namespace

std::optional<nimbra::writers::LeaderStop> DocxMaker::leader_stop(const TextObject& text)
{
    return breaks_every_line(text) ? std::nullopt : nimbra::writers::dot_leader_stop(text);
}

bool DocxMaker::ends_by_break(const TextObject& text, size_t i, bool line_breaks,
                              const std::optional<nimbra::writers::LeaderStop>& stop)
{
    // A contents line (dotted, or flush with the dotted ones' references) and the line before an
    // item's bullet end where the source ends them.
    if (i + 1 >= text.lines.size())
        return false;
    const TextLine& line = text.lines[i];
    if ((line_breaks && line.line_break) || breaks_every_line(text) ||
        nimbra::writers::starts_with_bullet(text.lines[i + 1]))
        return true;
    return nimbra::writers::split_dot_leader(line) || (stop && nimbra::writers::ends_at_leader_stop(line, *stop));
}

void DocxMaker::set_paragraph_text(nimdocx::Paragraph& paragraph, const TextObject& text, bool line_breaks)
{
    const std::optional<nimbra::writers::LeaderStop> stop = leader_stop(text);
    for (size_t i = 0; i < text.lines.size(); ++i) {
        // A contents line is its entry, a tab to the dot leader's stop and its references.
        std::optional<nimbra::writers::LeaderLine> leader =
            breaks_every_line(text) ? std::nullopt : nimbra::writers::split_dot_leader(text.lines[i]);
        if (leader)
            leader->line.spans[leader->references].tab_index = 0;
        const TextLine& line = leader ? leader->line : text.lines[i];
        const bool last = i + 1 == text.lines.size();
        const bool breaks = ends_by_break(text, i, line_breaks, stop);
        // The space that parts a line's last word from the next line's first goes where the line
        // ends by a break: a reader lays a line that fills the measure and its space out wider
        // than the measure, and wraps the space alone onto a line of its own before the break.
        // Joined to the next line, a word the source broke at the line's end is one again, with
        // a soft hyphen where the source broke it.
        std::optional<TextSpan> trimmed;
        const std::optional<size_t> joined =
            last || breaks ? std::nullopt : nimbra::writers::broken_word_end(line, text.lines[i + 1]);
        if (joined) {
            trimmed = line.spans.back();
            trimmed->text.resize(*joined);
        } else if (breaks && !line.spans.empty()) {
            const std::string& end = line.spans.back().text;
            const size_t kept = end.find_last_not_of(' ') + 1;
            if (kept < end.size()) {
                trimmed = line.spans.back();
                trimmed->text.resize(kept);
            }
        }
        LinkGroup group;
        for (size_t s = 0; s < line.spans.size(); ++s) {
            const TextSpan& span = trimmed && s + 1 == line.spans.size() ? *trimmed : line.spans[s];
            if (span.text.empty() && !line.spans[s].text.empty())
                continue;  // nothing but the space
            if (leader && s == leader->references) {
                group.flush(paragraph, &document_);
                group.key.clear();
                paragraph.AppendRun().AppendTabs(1);
            }
            if (span.style.is_link) {
                group.add(paragraph, &document_, span, span.style.link);
            } else if (span.style.is_internal_link) {
                group.add(paragraph, &document_, span, span.style.link_target);
            } else {
                group.flush(paragraph, &document_);
                group.key.clear();
                if (span.source_index >= 0 && span.text.empty() && size_t(span.source_index) < text.images.size()) {
                    make_image(text.images[size_t(span.source_index)]);
                } else {
                    nimdocx::Run run = paragraph.AppendRun();
                    for (int32_t t = 0; t < span.tab_index; ++t)
                        run.AppendText("\t");
                    if (span.style.font_name == "Wingdings")
                        run.AppendWingdingsChar(span.text);
                    else
                        run.AppendText(span.text);
                    set_text_style(run, span.style, 0);
                }
            }
            // A soft hyphen is set in the face of the word it breaks: in the document's default
            // face, LibreOffice set a hyphen of another size at the line's end, and a reader of
            // its PDF took the word's two pieces for two words.
            if (span.style.soft_hyphen) {
                nimdocx::Run hyphen = paragraph.AppendSoftHyphen();
                set_text_style(hyphen, hyphen_face(span.style), 0);
            }
        }
        group.flush(paragraph, &document_);
        if (joined) {
            nimdocx::Run hyphen = paragraph.AppendSoftHyphen();
            set_text_style(hyphen, hyphen_face(trimmed->style), 0);
        }
        if (breaks)
            paragraph.AppendRun().AppendLineBreak();
    }
}

void DocxMaker::set_paragraph_text(nimdocx::Paragraph& paragraph, const TextObject& text, bool line_breaks,
                                   nimdocx::Header* header)
{
    set_part_paragraph_text(paragraph, text, line_breaks, header);
}

void DocxMaker::set_paragraph_text(nimdocx::Paragraph& paragraph, const TextObject& text, bool line_breaks,
                                   nimdocx::Footer* footer)
{
    set_part_paragraph_text(paragraph, text, line_breaks, footer);
}

void DocxMaker::flush_hyperlink_span(const std::vector<TextSpan>& spans, nimdocx::Hyperlink& link)
{
    for (const TextSpan& span : spans) {
        nimdocx::Run run = link.AppendRun();
        if (span.tab_index > 0)
            run.AppendText("\t");
        run.AppendText(span.text);
        set_text_style(run, span.style, 0);
    }
}

namespace {

// WordprocessingML colours are six hexadecimal digits without a number sign: readers refuse
// (python-docx) or drop (LibreOffice) a colour written as "#rrggbb".
std::string run_color(const Color& color)
{
    return nimbra::utils::NIMAlgorithm::color_to_hex_string(color, true);
}

}  // namespace

void DocxMaker::set_text_style(nimdocx::Run& run, const Style& style, int)
{
    run.SetFont(style.font_name, style.font_name);
    run.SetFontColor(run_color(style.font_color));
    run.SetFontSize(style.font_size);
    if (style.char_scale != 100 && !style.superscript)
        run.SetCharScaling(style.char_scale);
    if (!style.superscript)
        run.SetCharSpacing(int(style.char_spacing * 20));
    unsigned bits = 0;
    if (style.bold)
        bits |= nimdocx::FontStyle::Bold;
    if (style.italic)
        bits |= nimdocx::FontStyle::Italic;
    if (style.strikeout)
        bits |= nimdocx::FontStyle::Strike;
    if (style.highlight) {
        const Color& c = style.highlight_color;
        const uint32_t alpha = std::min<uint32_t>(c.a, 255);
        const float a = float(alpha) / 255.0f;
        const auto blend = [&](uint32_t v) { return unsigned(float(std::min<uint32_t>(v, 255)) * a + float(255 - alpha)); };
        char shading[8];
        std::snprintf(shading, sizeof shading, "%02x%02x%02x", blend(c.r) & 0xff, blend(c.g) & 0xff, blend(c.b) & 0xff);
        run.SetShadingColor(shading);
    }
    if (style.underline) {
        run.SetUnderlineType(nimdocx::Run::UnderlineType::Single);
        run.SetUnderlineColor(run_color(style.underline_color));
        bits |= nimdocx::FontStyle::Underline;
    }
    if (style.squiggly) {
        run.SetUnderlineType(nimdocx::Run::UnderlineType::Wave);
        run.SetUnderlineColor(run_color(style.squiggly_color));
        bits |= nimdocx::FontStyle::Underline;
    }
    if (style.superscript)
        run.SetSuperscript();
    run.SetFontStyle(bits);
}

}  // namespace nimbra::conversion::docx
