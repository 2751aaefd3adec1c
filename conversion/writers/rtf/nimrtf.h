#pragma once

// The RTF document of a conversion: every page starts a section of the page's size and margins
// on a new page, and its text flows in reading order: paragraphs as paragraphs, tables as
// tables, pictures in the text. A part of the page laid out in columns becomes a continuous
// section of that many columns; margin notes in narrow columns beside the text stand in frames
// beside the paragraphs they belong to. Only a picture that has other text beside it is placed
// as a frame at its rectangle, anchored on its own page, so the text wraps around it; a drawing
// with words on it stands at its place behind the text, its words in frames. All of it is
// written through librtf, whose one state this object owns: only one RTF document exists at a
// time.

#include <map>
#include <string>
#include <vector>

#include "conversion/base/convert_options.h"
#include "conversion/base/result_type.h"
#include "conversion/writers/common/text_lines.h"
#include "conversion/writers/rtf/librtf.h"

namespace nimrtf {

class RTF {
public:
    // The font table holds the faces the runs of `pages` are in, Times New Roman first, and the
    // colour table their colours, black first: a run takes its span's face and colour, as the
    // Word writer gives them.
    // `pages` outlives the document: a page's running foot is told by the others' feet.
    RTF(const std::string& output_path, const nimbra::base::ConvertOptions& options,
        const std::vector<nimbra::base::Page>& pages);
    ~RTF();  // closes the document if close was not called
    RTF(const RTF&) = delete;
    RTF& operator=(const RTF&) = delete;

    void AppendPage(const nimbra::base::Page& page);
    static std::vector<uint8_t> BuildImage(const nimbra::base::ImageObject& image);
    static std::vector<uint8_t> BuildImage(const nimbra::base::ImageSpan& image);
    // Braces and backslashes escaped, then RTF characters; invalid UTF-8 becomes U+FFFD.
    static std::string to_rtf_unicode(const std::string& text);

    // Ends the document and puts the file in place; true only when all of it was written.
    bool close();

private:
    // Where the text flows: the left edge paragraphs are indented from, and the bottom of the
    // object written last in it (for the space before the next one).
    struct Flow {
        float left = 0;
        float width = 0;
        float last_bottom = -1;
        float top = 0;  // the page's top margin, where a column's first object starts
        float anchors = 0;  // the height of the one-point paragraphs written since that object
        // In a column as wide as in the source a line of a text set at its own indents (the
        // names of a tree of folders), or a text of a column of icons beside its texts, stands as
        // far in as it does there, short of its own width from the column's right edge; a text
        // elsewhere half the width at most.
        bool own_width = false;
        bool own_indents = false;
        // The first object of a column among columns side by side keeps the room above it from
        // the top when icons beside the column's texts stand at their places on the page: the
        // text must come down to them.
        bool keep_top = false;

        float last_top = -1;  // the top of the object written last
        float bottom = 0;     // the lowest the flow goes on the page: its height less the bottom margin

        // An object inside the box of the one written before it (a framed line of code that a
        // paragraph runs on round) leaves the flow at that one's bottom: measured from its own,
        // the next text's room above counted the paragraph's lines below it again.
        void placed(float top, float bottom)
        {
            if (last_bottom < 0 || top < last_top || bottom > last_bottom) {
                last_top = top;
                last_bottom = bottom;
            }
            anchors = 0;
        }
    };

    // The bands `going_on` go on in the columns of `section`, each column's objects after its own.
    // A section laid again from the page's bands stands `in_place_of` the first of them.
    void AppendSection(const nimbra::base::Page& page, const nimbra::base::Section& section, bool first_on_page,
                       const std::vector<const nimbra::base::Section*>& going_on,
                       const nimbra::base::Section* in_place_of = nullptr);
    // A section of one column of text with notes in narrow columns beside it.
    void AppendTextAndNotes(const nimbra::base::Page& page, const nimbra::base::Section& section);
    // A section of narrow columns of texts side by side, as a row of cells; false when it is not.
    bool AppendBandAsRow(const nimbra::base::Page& page, const nimbra::base::Section& section);
    void AppendObject(const nimbra::base::PageObject& object, const nimbra::base::Column& column);
    // The objects of `column`, texts side by side on one line as one paragraph.
    void AppendObjects(const nimbra::base::Column& column);
    // The `count` one-line texts from `objects[k]` on, which stand side by side on one line, as
    // one paragraph from left to right, each after the first at a tab stop at its own place.
    void AppendRow(const std::vector<nimbra::base::PageObject>& objects, size_t k, size_t count);
    void AppendParagraph(const nimbra::base::TextObject* text);
    // What sets a run apart in the file, as the Word writer gives it: the font table's number of
    // its face (the first for a face not in the table), its size (half-points; 0 for a span
    // without one, which keeps the size before it), how much closer its letters stand (twips),
    // which keeps a line of a wider face than the source's as long as the source's, the colour
    // table's number of its colour (0 black), and whether it is bold, italic or struck out.
    struct RunFace {
        int32_t font = 0;
        int32_t size = 0;
        int32_t spacing = 0;
        int32_t color = 0;
        bool bold = false;
        bool italic = false;
        bool strike = false;
        bool operator==(const RunFace&) const = default;
    };
    RunFace FaceOf(const nimbra::base::Style& style) const;
    // The face of a text's first run, which its paragraph starts in (the first table entries and
    // 12 points for a text without runs or sizes).
    RunFace FirstFace(const nimbra::base::TextObject& text) const;
    // A run's text, after a switch to its face when it is not `face`, which it then becomes.
    std::string RunText(const nimbra::base::TextSpan& span, RunFace& face) const;
    // The paragraph format set in `face`.
    void UseFace(RTF_PARAGRAPH_FORMAT* format, const RunFace& face) const;
    // A text's lines one under the other, each run in its face, the first starting in `face`, which becomes the last run's.
    std::string LinesText(const nimbra::base::TextObject& text, RunFace& face) const;
    // The paragraph's text as RTF, its first run's face `face`: its lines' words, each run in its
    // face, with the tabs and line breaks that keep contents lines, listings, items and the lines
    // the source ended short on lines of their own.
    std::string ParagraphText(const nimbra::base::TextObject& text, RunFace face) const;
    // Whether the source ended line `i` of `text` short: a line before another that does not
    // end in a word going on in the next, with no text beside it that it goes on in (kept apart
    // in the flow, the pieces of one line of the source, such as the entries of an index in
    // columns or a line the layout cut apart, would take a line of the page each).
    bool EndsShort(const nimbra::base::TextObject& text, size_t i) const;
    void AppendTable(const nimbra::base::TableObject* table);
    std::vector<std::vector<RTF_TABLE_CELL>> TableRows(const nimbra::base::TableObject& table) const;
    void AppendFootLine(const nimbra::base::PageObject& line);
    // A text at its place on the page, in a frame out of the flow; one `beside` the object
    // written next stands as far down from that object's top as it does in the source.
    void AppendFramed(const nimbra::base::TextObject& text, const nimbra::base::PageObject* beside = nullptr);
    // A text at its place in a text box of the paragraph written last, out of the flow and
    // taking no line of it (the white label in the corner of a slide's box at a column's end).
    void AppendBoxed(const nimbra::base::TextObject& text);
    // The paragraph of one point's height that ends a run of frames at the page's start.
    void EndFrames();
    // A paragraph of one point's height to anchor pictures set at their page places in.
    void StartAnchorParagraph(bool column_break);
    // A drawing with the words on it (a group the layout keeps together), at its place.
    void AppendDrawing(const nimbra::base::FatObject& drawing);
    void AppendImage(const std::vector<uint8_t>& png, int pixels_wide, int pixels_high, const nimbra::base::Rect& rect,
                     bool beside_others);
    void AppendPictureBehind(const std::vector<uint8_t>& png, int pixels_wide, int pixels_high,
                             const nimbra::base::Rect& rect);
    // Whether nothing of the page but the lines of its foot begins lower than `rect`'s top.
    bool LowestOnPage(const nimbra::base::Rect& rect) const;
    // Ends a paragraph still open; a column break waiting goes on an empty paragraph.
    void EndParagraph();
    // The room kept above an object at `rect`: the source's gap to the text before, less the
    // `taller` points the reader's first line reaches above the source's box; under a drawing
    // the whole gap, so that nothing is set over it.
    float SpaceBefore(const nimbra::base::Rect& rect, float taller = 0) const;

    librtf::Document state_;
    std::map<std::string, int32_t> fonts_;  // the font table's faces by name
    std::map<uint32_t, int32_t> colors_;    // the colour table's colours (0xRRGGBB) by number
    Flow flow_;
    float page_width_ = 0;  // the width of the page being written, which a text box stays within
    // The boxes of the page's drawings, which stand out of the flow: the gap the flow keeps for
    // them.
    std::vector<nimbra::base::Rect> drawings_;
    const std::vector<nimbra::base::Page>& pages_;  // the document's pages, whose feet a running foot repeats
    nimbra::writers::FootLines foot_;  // the lines of the page's foot, set in frames
    // The boxes of the texts beside each object of the section being written (in its column, or
    // in any column of a section flowing as one), and those beside the object being written.
    std::map<const nimbra::base::PageObject*, std::vector<nimbra::base::Rect>> beside_;
    std::vector<nimbra::base::Rect> texts_beside_;
    // The tab stops (points from the flow's left edge) of the row of texts being written as one
    // paragraph, whose spans with a tab index start after a tab; empty for any other paragraph.
    std::vector<float> row_tabs_;
    // The page's sections, and the one being written: a picture stands beside the texts of the others too.
    const std::vector<nimbra::base::Section>* sections_ = nullptr;
    const nimbra::base::Section* section_ = nullptr;
    bool paragraph_open_ = false;
    bool column_break_ = false;
    bool break_alone_ = false;  // the open paragraph holds nothing but a column break
    bool opened_ = false;
    bool closed_ = false;
};

}  // namespace nimrtf
