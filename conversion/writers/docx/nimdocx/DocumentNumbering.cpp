/*
 * Builds list definitions in the numbering tree and hands them out as lists. A definition is a
 * w:abstractNum copied from the preset library, followed by a w:num instance that points at it;
 * paragraphs refer to the instance number. Both ids come from numberingCounter: the definition
 * takes the current value and the instance that value plus one, so the counter may rise only after
 * the copy is made. Failures travel as negative numbers inside the returned list.
 */
#include <cmath>
#include <cstdio>

#include "conversion/base/result_type.h"
#include "conversion/writers/docx/nimdocx/Document.h"
#include "conversion/writers/docx/nimdocx/Numbering.h"
#include "conversion/writers/docx/nimdocx/XmlUtil.h"

namespace nimdocx {

using detail::Set;

namespace {

// Indexed by the numeric value of a level's num_fmt, so the order is fixed: 0 gives decimal, 23
// bullet, 58 thaiCounting. An entry put in the middle would shift the formats after it.
const char* const kFormatNames[] = {
    "decimal", "upperRoman", "lowerRoman", "upperLetter", "lowerLetter", "ordinal", "cardinalText", "ordinalText",
    "hex", "chicago", "ideographDigital", "japaneseCounting", "aiueo", "iroha", "decimalFullWidth",
    "decimalHalfWidth", "japaneseLegal", "japaneseDigitalTenThousand", "decimalEnclosedCircle", "decimalFullWidth2",
    "aiueoFullWidth", "irohaFullWidth", "decimalZero", "bullet", "ganada", "chosung", "decimalEnclosedFullstop",
    "decimalEnclosedParen", "decimalEnclosedCircleChinese", "ideographEnclosedCircle", "ideographTraditional",
    "ideographZodiac", "ideographZodiacTraditional", "taiwaneseCounting", "ideographLegalTraditional",
    "taiwaneseCountingThousand", "taiwaneseDigital", "chineseCounting", "chineseCountingThousand", "koreanDigital",
    "koreanCounting", "koreanLegal", "koreanDigital2", "vietnameseCounting", "russianLower", "russianUpper", "none",
    "numberInDash", "hebrew1", "hebrew2", "arabicAlpha", "arabicAbjad", "hindiVowels", "hindiConsonants",
    "hindiNumbers", "hindiCounting", "thaiLetters", "thaiNumbers", "thaiCounting"};

// Position of "bullet" in kFormatNames; the two must move together.
constexpr int kBulletFormat = 23;

// Compares trailing bytes, so the multi-byte dashes are matched as whole UTF-8 sequences: en dash,
// em dash and non-breaking hyphen. Empty text yields false.
bool EndsWithSeparator(const std::string& text)
{
    for (const char* tail : {" ", "\t", "-", "\xE2\x80\x93", "\xE2\x80\x94", "\xE2\x80\x91"}) {
        const std::string t(tail);
        if (text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0)
            return true;
    }
    return false;
}

}  // namespace

// Without a model this gives a null node, on which pugixml calls do nothing, so callers can test
// the result instead of impl_.
pugi::xml_node Document::NumberingRoot() const
{
    return impl_ ? impl_->numberingXml.child("w:numbering") : pugi::xml_node();
}

// Copies a library preset into this document and renumbers the copy with the current counter. The
// library itself stays unchanged, so one preset can serve many lists. The counter is left alone:
// the caller must raise it, or the next copy would get the same id. An unknown id gives a null
// node.
pugi::xml_node Document::CopyPreset(int abstractId)
{
    pugi::xml_node source = presetLibrary.child("w:numbering")
                                .find_child_by_attribute("w:abstractNum", "w:abstractNumId", std::to_string(abstractId).c_str());
    if (!source)
        return {};
    pugi::xml_node root = NumberingRoot();
    // WordprocessingML wants every w:abstractNum ahead of the first w:num. Once instances exist, a
    // plain append would land behind them, so the copy goes after the last definition, or to the
    // front when there is none.
    pugi::xml_node last = GetLastChild(root, "w:abstractNum");
    pugi::xml_node copy = last ? root.insert_copy_after(source, last) : root.prepend_copy(source);
    copy.attribute("w:abstractNumId").set_value(numberingCounter);
    return copy;
}

void Document::AppendInstance(int numId, int abstractId)
{
    pugi::xml_node num = NumberingRoot().append_child("w:num");
    num.append_attribute("w:numId").set_value(numId);
    num.append_child("w:abstractNumId").append_attribute("w:val").set_value(abstractId);
}

// Returns the new instance number, or -1 without a model, -2 for a row out of range and -3 when
// the library lacks the preset. Each call makes its own definition, so two lists of the same type
// count separately.
int Document::InsertNumbering(int presetRow)
{
    if (!impl_)
        return -1;
    // Rows count from 1, hence the minus one in the lookup below; the upper bound is 18 or the
    // size of presetRows, whichever is smaller.
    if (presetRow < 1 || presetRow > static_cast<int>(presetRows.size()) || presetRow > 18)
        return -2;
    if (!CopyPreset(presetRows[static_cast<size_t>(presetRow - 1)]))
        return -3;
    // With the counter at 4, the copy above has id 4, this adds instance 5 pointing to 4, and the
    // counter then becomes 5.
    AppendInstance(numberingCounter + 1, numberingCounter);
    return ++numberingCounter;
}

int Document::InsertCustomSymbolNumbering(const std::string& symbol, const std::string& font,
                                          const std::string& eastAsiaFont, const std::string& color)
{
    if (!impl_)
        return -1;
    // A symbol asked for again gets the number of its first definition, and nothing is added to
    // the tree.
    if (auto it = symbolCache.find(symbol); it != symbolCache.end())
        return it->second;
    // Preset 0 serves as the template; only its first level is rewritten.
    pugi::xml_node abstract = CopyPreset(0);
    if (!abstract)
        return -1;
    pugi::xml_node level = abstract.child("w:lvl");
    if (pugi::xml_attribute format = level.child("w:numFmt").attribute("w:val"))
        format.set_value("bullet");
    if (pugi::xml_attribute text = level.child("w:lvlText").attribute("w:val"))
        text.set_value(detail::XmlSafe(symbol).c_str());
    pugi::xml_node fonts = level.child("w:rPr").child("w:rFonts");
    // Clears the template's fonts so that none of them stays in force for the symbol.
    fonts.remove_attributes();
    if (!font.empty()) {
        Set(fonts, "w:ascii", font);
        Set(fonts, "w:hAnsi", font);
        Set(fonts, "w:hint", "default");
        if (!eastAsiaFont.empty())
            Set(fonts, "w:eastAsia", eastAsiaFont);
        detail::Append(level.child("w:rPr").append_child("w:color"), "w:val", color);
    }
    AppendInstance(numberingCounter + 1, numberingCounter);
    const int number = ++numberingCounter;
    symbolCache[symbol] = number;
    return number;
}

// A negative result of InsertNumbering is passed on as the list's number, here and in the wrappers
// below.
List Document::AppendSingleLevelNumbering(NumberingType type) { return List(this, InsertNumbering(type), 0); }

List Document::AppendMultiLevelNumbering(MultiLevelNumberingType type, int level)
{
    return List(this, InsertNumbering(type), level);
}

List Document::AppendSymbolNumbering(const std::string& symbol, const std::string& font, const std::string& eastAsiaFont,
                                     const std::string& color)
{
    return List(this, InsertCustomSymbolNumbering(symbol, font, eastAsiaFont, color), 0);
}

List Document::AppendSingleLevelNumberingInTextFrame(NumberingType type, const TextFrame& frame)
{
    return List(frame, InsertNumbering(type), 0);
}

List Document::AppendMultiLevelNumberingInTextFrame(MultiLevelNumberingType type, const TextFrame& frame, int level)
{
    return List(frame, InsertNumbering(type), level);
}

List Document::AppendSymbolNumberingInTextFrame(const std::string& symbol, const TextFrame& frame, const std::string& font,
                                                const std::string& eastAsiaFont, const std::string& color)
{
    return List(frame, InsertCustomSymbolNumbering(symbol, font, eastAsiaFont, color), 0);
}

// Builds a definition level by level from the style. A null frame means the list belongs to the
// document body. On success the style receives its number and kind; on failure it is left
// untouched and the list carries -1.
List Document::AppendCustomNumbering(nimbra::base::ListNumberingStyle& style, const TextFrame* frame)
{
    auto failed = [&] { return frame ? List(*frame, -1, 0) : List(this, -1, 0); };
    // Checked before anything is changed, so a refused call neither uses up an id nor leaves a
    // partial definition.
    if (!impl_ || style.levels.empty() || !NumberingRoot() ||
        !presetLibrary.child("w:numbering").child("w:abstractNum"))
        return failed();
    const int abstractId = numberingCounter;
    const int number = numberingCounter + 1;
    pugi::xml_node abstract = CopyPreset(0);
    ++numberingCounter;
    // Only the shell of preset 0 is wanted; its levels go, since the style supplies its own with
    // w:ilvl from 0.
    while (pugi::xml_node level = abstract.child("w:lvl"))
        abstract.remove_child(level);
    for (size_t i = 0; i < style.levels.size(); ++i) {
        const nimbra::base::ListLevelStyle& level = style.levels[i];
        pugi::xml_node lvl = abstract.append_child("w:lvl");
        lvl.append_attribute("w:ilvl").set_value(static_cast<int>(i));
        // Starts below 2, including zero and negative ones, become 1.
        lvl.append_child("w:start").append_attribute("w:val").set_value(level.start >= 2 ? level.start : 1);
        const int format = static_cast<int>(level.num_fmt);
        lvl.append_child("w:numFmt").append_attribute("w:val").set_value(format <= 58 ? kFormatNames[format] : "none");
        // Empty text is replaced by a bullet character for bullet levels and by "%1." otherwise,
        // which Word shows as "1.", "2." on a first level.
        std::string text = detail::XmlSafe(level.level_text);
        if (text.empty())
            text = format == kBulletFormat ? "\xE2\x80\xA2" : "%1.";
        lvl.append_child("w:lvlText").append_attribute("w:val").set_value(text.c_str());
        // Text that already ends in a space, tab or dash brings its own gap, so no tab follows it:
        // "%1) " gets "nothing", "%1." gets "tab".
        lvl.append_child("w:suff").append_attribute("w:val").set_value(EndsWithSeparator(text) ? "nothing" : "tab");
        pugi::xml_node pPr = lvl.append_child("w:pPr");
        if (level.left_indent > 0 || level.hanging > 0) {
            pugi::xml_node ind = pPr.append_child("w:ind");
            if (level.left_indent > 0)
                ind.append_attribute("w:left").set_value(Pt2Twip(level.left_indent));
            if (level.hanging > 0)
                ind.append_attribute("w:hanging").set_value(Pt2Twip(level.hanging));
        }
        if (level.align_left != 0)
            pPr.append_child("w:jc").append_attribute("w:val").set_value("left");
        pugi::xml_node rPr = lvl.append_child("w:rPr");
        pugi::xml_node fonts = rPr.append_child("w:rFonts");
        if (!level.ascii_font.empty()) {
            detail::Append(fonts, "w:ascii", level.ascii_font);
            detail::Append(fonts, "w:hAnsi", level.high_ansi_font.empty() ? level.ascii_font : level.high_ansi_font);
            detail::Append(fonts, "w:hint", level.hint_font);
        }
        if (!level.east_asian_font.empty())
            detail::Append(fonts, "w:eastAsia", level.east_asian_font);
        if (!level.complex_font.empty())
            detail::Append(fonts, "w:cs", level.complex_font);
        if (!level.color.empty())
            detail::Append(rPr.append_child("w:color"), "w:val", level.color);
        if (level.font_size > 0) {
            // w:sz counts half-points, so a value of 24 shows as 12 pt; w:szCs is the same size
            // for complex scripts.
            const int size = static_cast<int>(level.font_size);
            rPr.append_child("w:sz").append_attribute("w:val").set_value(size);
            rPr.append_child("w:szCs").append_attribute("w:val").set_value(size);
        }
        if (level.bold)
            rPr.append_child("w:b").append_attribute("w:val").set_value("1");
        if (level.italic)
            rPr.append_child("w:i").append_attribute("w:val").set_value("1");
        if (level.underline)
            rPr.append_child("w:u").append_attribute("w:val").set_value("single");
        if (level.strikeout)
            rPr.append_child("w:strike").append_attribute("w:val").set_value("true");
        if (level.shaded) {
            const nimbra::base::Color& c = level.shading_color;
            const float alpha = static_cast<float>(std::min<uint32_t>(c.a, 255));
            // The fill has no alpha channel, so the colour is mixed with white beforehand.
            // Component 100 at alpha 128 gives 100 * 128 / 255 + 127 = 177, written as b1; alpha 0
            // gives 255. Clamping the inputs keeps each component to two hex digits.
            auto blend = [&](uint32_t component) {
                const float value = static_cast<float>(std::min<uint32_t>(component, 255)) * alpha / 255.0f + (255.0f - alpha);
                return static_cast<unsigned>(value);
            };
            char fill[16];
            std::snprintf(fill, sizeof fill, "#%02x%02x%02x", blend(c.r), blend(c.g), blend(c.b));
            pugi::xml_node shd = rPr.append_child("w:shd");
            shd.append_attribute("w:val").set_value("clear");
            shd.append_attribute("w:color").set_value("auto");
            shd.append_attribute("w:fill").set_value(fill);
        }
        if (level.char_spacing != 0)
            rPr.append_child("w:spacing").append_attribute("w:val").set_value(level.char_spacing);
        if (level.char_scale != 0)
            rPr.append_child("w:w").append_attribute("w:val").set_value(level.char_scale);
    }
    // Written out here rather than through AppendInstance because the node is needed for the
    // overrides below.
    pugi::xml_node num = NumberingRoot().append_child("w:num");
    num.append_attribute("w:numId").set_value(number);
    num.append_child("w:abstractNumId").append_attribute("w:val").set_value(abstractId);
    for (size_t i = 0; i < style.levels.size(); ++i) {
        // Same threshold as w:start above; the override makes this instance begin at the level's
        // own start value.
        if (style.levels[i].start >= 2) {
            pugi::xml_node override_ = num.append_child("w:lvlOverride");
            override_.append_attribute("w:ilvl").set_value(static_cast<int>(i));
            override_.append_child("w:startOverride").append_attribute("w:val").set_value(style.levels[i].start);
        }
    }
    style.num_id = number;
    // Only a single bullet level counts as a bullet list; a single numbered level is still marked
    // multilevel.
    style.kind = style.levels.size() == 1 && static_cast<int>(style.levels[0].num_fmt) == kBulletFormat ? kListKindBullet
                                                                                                     : kListKindMultilevel;
    return frame ? List(*frame, number, 0) : List(this, number, 0);
}

Paragraph List::AppendParagraph() { return AppendParagraph(level); }

// Adds the paragraph to the frame or the document the list was made for, then attaches the list's
// number. The given level applies to this paragraph only; the list's own level does not change.
Paragraph List::AppendParagraph(int32_t paragraphLevel)
{
    Paragraph paragraph;
    if (inTextFrame)
        paragraph = frame.AppendParagraph();
    else if (document)
        paragraph = document->AppendParagraph();
    paragraph.SetNumbering(number, paragraphLevel);
    return paragraph;
}

}  // namespace nimdocx
