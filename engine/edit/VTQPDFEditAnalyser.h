#pragma once

#include "core/pageobjects/VTQPageObject.h"
#include "edit/VTQAnalyserTextPage.h"
#include "edit/VTQPDFEditTextLine.h"
#include "edit/VTQPDFEditTextRun.h"
#include "edit/VTQPDFEditTypeset.h"
#include "edit/VTQTextChar.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class VTQPDFPage;
class VTQPDFEditTextBlock;
class VTQPDFEditTextData;
class VTQPDFEditTextSection;

// Turns the text of a page into editable text blocks when content editing begins: one run per
// text object (forms included), runs joined into lines, lines put in reading order and grouped
// into paragraphs and blocks, rotated text on a road of its own, and every block filled with
// characters and styles. Lives for one analysis.
//
// The analysis changes the page it reads, keeping its look: a negative font size becomes
// positive under a negated matrix, rotated text carries its scale in its font size, and the gaps
// between the objects of an upright line get one-space text objects.
class VTQPDFEditAnalyser {
public:
    // One paragraph among a list of lines.
    struct SLineRange {
        int32_t firstLine = 0;
        int32_t lastLine = 0;
        int16_t rotation = 0;
        VTQEditMatrix matrix;
        float lineSpacing = 0;
        _VTQ_RECT rect;
    };

    // One block under construction.
    struct BlockCache {
        int32_t charCount = 0;
        _VTQ_RECT rect;
        std::vector<SLineRange> ranges;
        std::vector<VTQPDFEditTextLine> lines;
        int16_t rotation = 0;
        VTQEditMatrix matrix;
        void AddLine(const VTQPDFEditTextLine& line);
    };

    using Buckets = std::vector<std::vector<VTQPDFEditTextRun>>;

    VTQPDFEditAnalyser(VTQPDFPage* page, VTQPDFEditTextData* textData) : m_page(page), m_textData(textData) {}

    bool rightToLeft = false;  // the document reads right to left; the steps do not consult it

    // Takes sole ownership; a text page held before is destroyed.
    void SetTextPage(std::unique_ptr<VTQAnalyserTextPage> textPage)
    {
        m_textPage = std::move(textPage);
        m_objectStretches.reset();
    }
    void AnalayzePage();

    // A run set below this share of the size beside it may be a raised or lowered script (a
    // footnote mark, an index) of that line.
    static constexpr float kScriptSize = 0.85f;

    // The steps, in the order of the analysis.
    void GatherRuns(Buckets& buckets);
    void GatherHolderRuns(VTQPageObjectList& holder, Buckets& buckets, bool repair);
    void CalRun(VTQPDFEditTextRun& run);
    void GatherRotateText(Buckets& buckets);
    void GatherLines(const std::vector<VTQPDFEditTextRun>& runs, std::vector<VTQPDFEditTextLine>& lines);
    bool ShouldBeNewLine(const VTQPDFEditTextRun& cur, const VTQPDFEditTextRun& prev, float lastRight,
                         const _VTQ_RECT& lineRect);
    static void ReadingOrder(std::vector<VTQPDFEditTextLine>& lines);
    // The faces the page sets code in: faces whose glyphs all advance alike (typewriter faces),
    // when the page's text is mostly in another face. A line drawn in them, but for a comment
    // set off by a tab's gap, is a line of code, which GatherSection keeps a paragraph of its own.
    void FindCodeFaces(const std::vector<VTQPDFEditTextLine>& lines);
    std::vector<SLineRange> GatherSection(const std::vector<VTQPDFEditTextLine>& lines, const _VTQ_RECT& blockRect,
                                          bool inBlock);
    static void GatherBlock(std::vector<BlockCache>& blocks, const std::vector<SLineRange>& ranges,
                            std::vector<uint32_t>& starts, const std::vector<VTQPDFEditTextLine>& lines);
    static bool IsSheetData(const BlockCache& block);
    static std::vector<BlockCache> MergeBlocks(std::vector<BlockCache> blocks);
    void CreateAndAddNewSection(VTQPDFEditTextBlock& textBlock, const BlockCache& block, const SLineRange& range);
    void FillTextBlocks(VTQPDFEditTextBlock& block);

    // The rotated road.
    void GatherRotateLines(std::vector<VTQPDFEditTextRun>& runs, std::vector<VTQPDFEditTextLine>& lines);
    bool CanMergeRuns(const VTQPDFEditTextRun& later, const VTQPDFEditTextRun& earlier, double gap) const;
    static bool CanMergeLines(const VTQPDFEditTextLine& a, const VTQPDFEditTextLine& b, double& distance);
    void GatherRotateSection(const std::vector<VTQPDFEditTextLine>& lines);
    void CalRotateSectionFrame();
    void FillRotateTextBlocks(VTQPDFEditTextBlock& block);

private:
    // A space character and its run between two objects of a line; false when no font for it.
    bool makeSpace(VTQPDFEditTextSection& section, const VTQPDFEditTextRun& later, float gap, VTQTextChar& ch,
                   VTQPDFEditTextRun& spaceRun);
    // The gap a space put between two lines of a paragraph leaves between their words.
    float joiningSpaceWidth(int32_t styleIndex) const;
    void joinBrokenWords(VTQPDFEditTextSection& section);
    // Numbers the sections and lines of a block and fills each line with `fillLine` (section,
    // its index, line, its index); then sets each section's first style and joins the words
    // broken at its line ends. Upright paragraphs keep a line leading of at least 1.
    void fillLines(VTQPDFEditTextBlock& block, bool upright,
                   const std::function<void(VTQPDFEditTextSection&, int32_t, VTQPDFEditTextLine&, int32_t)>& fillLine);
    // Drops lines of one character that the text page generated.
    void dropGeneratedLines(std::vector<VTQPDFEditTextLine>& lines) const;

    VTQPDFPage* m_page;                     // not owned
    VTQPDFEditTextData* m_textData;         // not owned
    std::unique_ptr<VTQAnalyserTextPage> m_textPage;
    // Where each object's characters stand on the text page, found when a first word is measured.
    std::optional<VTQPDFEditTypeset::ObjectStretches> m_objectStretches;
    int32_t m_firstBlock = 0;  // the first block this analysis made; those before are the caller's
    int32_t m_drawnRuns = 0;   // the text objects read so far, in the order the page draws them
    // The list that holds each object of the page, made when the first space object is.
    std::unordered_map<const VTQPageObject*, VTQPageObjectList*> m_holders;
    std::unordered_set<const pdf_font_desc*> m_codeFaces;  // by FindCodeFaces
};

// Text objects of the analysis: the page-space reading of a text object.
namespace VTQAnalyserText {

struct Item {
    bool kerning = false;
    const VTQTextGlyph* glyph = nullptr;  // null for a kerning item
};
// The object's items: its characters with a kerning item before every adjusted one but the first.
std::vector<Item> Items(const VTQTextObject& object);
// The advance of a character in page units.
float Advance(const VTQTextObject& object, const VTQTextGlyph& glyph);
// The rectangle of the object: its characters' advances by their boxes, page space.
fz_rect ObjectRect(const VTQTextObject& object);
// The font's ascent and descent in thousandths of the font size.
float FontAscent(const pdf_font_desc* font);
float FontDescent(const pdf_font_desc* font);
// The Unicode of a code of the object's font; 0 when it has none.
uint32_t UnicodeOf(const VTQTextGlyph& glyph);
// Every character is a space (an object without characters or font too).
bool AllSpace(const VTQTextObject& object);
// Gives the object a new page-space text matrix, keeping its CTM.
void SetPageTextMatrix(VTQTextObject& object, const fz_matrix& pageMatrix);

}  // namespace VTQAnalyserText

// The style of a run's text object, registered in the text data's sheet with its font; -1 when
// the run has no text object.
int32_t LoadTextStyle(const VTQPDFEditTextRun& run, VTQPDFEditTextData* textData);
int32_t LoadRotateTextStyle(const VTQPDFEditTextRun& run, VTQPDFEditTextData* textData);
