/*
 * Catalogues the fonts used by a page's text and gives each a face of the metrics database.
 * load_page_font turns every character with a text object into a record, which add_char merges
 * into pdf_fonts_ by normalised name and style variant. Then update_pdf_fonts derives the script
 * class and has FontReplace pick a face, and pdf_fonts_postprocess evens out the faces within a
 * family; this order matters, as the last step compares family names set by the one before. The
 * lookups read the same map. update_ocr_fontsize stands apart: it fits a font size to recognised
 * text using the database alone.
 */
#include "conversion/fonts/pdf_font.h"

#include "conversion/fonts/font_data_base.h"
#include "conversion/fonts/font_parser.h"
#include "conversion/fonts/font_replace.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/numeric.h"
#include "conversion/utils/pdf_utils.h"
#include "conversion/utils/string_utils.h"

#include "core/fonts/VTQTextFontFacts.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFTextPage.h"
#include "core/pageobjects/VTQPageObject.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

namespace nimbra::base::font {

namespace {

// Standard PDF font names and common metric-compatible look-alikes, and the system font each
// stands for; slots past the last name stay empty.
constexpr int kNameSlots = 68;
// Read in parallel with kSystemFontNames by index, so an entry added to one table needs its
// counterpart at the same position in the other.
const char* const kPdfFontNames[kNameSlots] = {
    "Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic",
    "Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique",
    "Symbol", "ZapfDingbats",
    "NimbusRomNo9L-Regu", "NimbusRomNo9L-Medi", "NimbusRomNo9L-Ital", "NimbusRomNo9L-MediItal",
    "NimbusSanL-Regu", "NimbusSanL-Bold", "NimbusSanL-ReguItal", "NimbusSanL-BoldItal",
    "NimbusMonL-Regu", "NimbusMonL-Bold", "NimbusMonL-ReguObli", "NimbusMonL-BoldObli",
    "StandardSymL",
    "LiberationSerif-Regular", "LiberationSerif-Bold", "LiberationSerif-Italic", "LiberationSerif-BoldItalic",
    "LiberationSans-Regular", "LiberationSans-Bold", "LiberationSans-Italic", "LiberationSans-BoldItalic",
    "LiberationMono-Regular", "LiberationMono-Bold", "LiberationMono-Italic", "LiberationMono-BoldItalic",
    "TeXGyreTermes-Regular", "TeXGyreTermes-Bold", "TeXGyreTermes-Italic", "TeXGyreTermes-BoldItalic",
    "TeXGyreHeros-Regular", "TeXGyreHeros-Bold", "TeXGyreHeros-Italic", "TeXGyreHeros-BoldItalic",
    "TeXGyreCursor-Regular", "TeXGyreCursor-Bold", "TeXGyreCursor-Italic", "TeXGyreCursor-BoldItalic",
    "OpenSans-Regular", "OpenSans-Bold", "OpenSans-Italic", "OpenSans-BoldItalic",
};

// Each macro fills four slots in the order regular, bold, italic, bold italic, the order each
// four-name group of kPdfFontNames follows.
#define ORLO_TIMES "Times New Roman", "Times New Roman Bold", "Times New Roman Italic", "Times New Roman Bold Italic"
#define ORLO_ARIAL "Arial", "Arial Bold", "Arial Italic", "Arial Bold Italic"
#define ORLO_COURIER "Courier New", "Courier New Bold", "Courier New Italic", "Courier New Bold Italic"
// Index 5, for example, pairs "Helvetica-Bold" with "Arial Bold".
const char* const kSystemFontNames[kNameSlots] = {
    ORLO_TIMES, ORLO_ARIAL, ORLO_COURIER, "Symbol", "Zapf Dingbats",
    ORLO_TIMES, ORLO_ARIAL, ORLO_COURIER, "Symbol",
    ORLO_TIMES, ORLO_ARIAL, ORLO_COURIER,
    ORLO_TIMES, ORLO_ARIAL, ORLO_COURIER,
    ORLO_ARIAL,
};
#undef ORLO_TIMES
#undef ORLO_ARIAL
#undef ORLO_COURIER

// Turns the null pointers of unfilled slots into empty strings, since strcmp and std::string must
// not be given null.
const char* slot(const char* const* table, int i)
{
    return table[i] ? table[i] : "";
}

const char* const kStandardFonts[] = {"Courier",     "Courier-Bold",      "Courier-BoldOblique",   "Courier-Oblique",
                                      "Helvetica",   "Helvetica-Bold",    "Helvetica-BoldOblique", "Helvetica-Oblique",
                                      "Times-Roman", "Times-Bold",        "Times-BoldItalic",      "Times-Italic",
                                      "Symbol",      "ZapfDingbats"};

// family_key takes the first word that fits, so "demibold" and "semibold" have to stand before
// "bold" to be removed whole.
const char* const kStyleSuffixes[] = {"thin",     "light", "regular",   "normal", "medium", "demibold",
                                      "semibold", "bold",  "extrabold", "heavy",  "italic"};

// One source serves every font manager in the process. Being a local static, it is constructed on
// first use, whatever the order in which other static objects are initialised.
std::function<int32_t()>& ocr_language_source()
{
    static std::function<int32_t()> source;
    return source;
}

int32_t ocr_language()
{
    const auto& source = ocr_language_source();
    // Without a source the answer is 3, which update_ocr_fontsize maps to "arial".
    return source ? source() : 3;
}

// The size is compared exactly, so 11.9 and 12 make two variants, and a probe finds its record
// only with the very size that was stored.
bool same_variant(const FontInfo& a, const FontInfo& b)
{
    return a.bold == b.bold && a.italic == b.italic && a.font_size == b.font_size;
}

bool contains_italic(const std::string& name)
{
    return name.find("Italic") != std::string::npos || name.find("italic") != std::string::npos;
}

// What one font of the page gives every character drawn in it: its facts and the parsed program.
struct PageFont {
    VTQTextFontFacts facts;
    // Null when no program could be obtained for the font; the record then rests on the facts, the
    // names and the character's matrix.
    std::shared_ptr<const FontParser> parser;
    // Both the key into pdf_fonts_ and the name that FontReplace compares with the faces.
    std::string key;
    bool named_italic = false;  // the base name says italic
    bool named_bold = false;    // the key says bold
};

// Compares the horizontal with the vertical scale of the text matrix combined with the display
// matrix. The minus sign makes the result positive for upright text when the display matrix flips
// the y axis. The size over its rounded value corrects for rounding: at 10.4 with equal scales the
// result is 104.
int32_t horizontal_scale(const fz_matrix& t, const fz_matrix& d, float font_size)
{
    double ma = (double)t.a * d.a + (double)t.b * d.c;
    double md = (double)t.c * d.b + (double)t.d * d.d;
    double n = std::round((double)font_size);
    double scale = std::round(100.0 * ((double)font_size / n) * (-ma / md));
    // A size that rounds to 0 or a vertical scale of 0 gives infinity or NaN, and 100 is returned
    // instead; the bound also keeps the cast within int32_t.
    return std::isfinite(scale) && std::fabs(scale) < 1e6 ? (int32_t)scale : 100;
}

}  // namespace

std::string PDFFontManager::get_base14_font_name(const std::string& name)
{
    std::string copy = name;
    // Drops a subset prefix before the comparison: "ABCDEF+Helvetica-Bold" is looked up as
    // "Helvetica-Bold" and gives "Arial Bold".
    size_t plus = copy.find('+');
    if (!copy.empty() && plus != std::string::npos)
        copy = copy.substr(plus + 1);
    const char* compared = copy.c_str();  // up to the first NUL, as a terminated string
    for (int i = 0; i < kNameSlots; ++i)
        if (std::strcmp(compared, slot(kPdfFontNames, i)) == 0)
            return slot(kSystemFontNames, i);
    // An unknown name comes back whole, prefix included. "ABCDEF+Verdana" therefore gets the key
    // "abcdefverdana", in which fontname_match can still find "verdana", but two subsets with
    // different prefixes have separate entries.
    return name;
}

// Keeps ASCII letters only, so "Courier New Bold" becomes "couriernewbold". The test against 0x80
// comes first because isalpha may accept higher bytes in some locales. A name without such letters
// yields an empty key, which all such fonts share.
std::string PDFFontManager::normalized_font_name(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (char c : name)
        if ((unsigned char)c < 0x80 && std::isalpha((unsigned char)c))
            out.push_back((char)std::tolower((unsigned char)c));
    return out;
}

// Compares exactly: neither a subset prefix nor a look-alike name from kPdfFontNames is accepted.
bool PDFFontManager::is_base14_font(std::string_view name)
{
    for (const char* standard : kStandardFonts)
        if (name == standard)
            return true;
    return false;
}

FontInfo PDFFontManager::replace_font(const FontInfo&)
{
    return FontInfo();
}

// Has to happen before load_page_font, because font_replace leaves the records without a face
// while the database is empty.
void PDFFontManager::load_font_info()
{
    FontDataBase::get_instance().load_font_info();
}

void PDFFontManager::set_ocr_language_source(std::function<int32_t()> source)
{
    ocr_language_source() = std::move(source);
}

// Only the first character of a variant brings its whole record; later ones add just their width
// and code point. The returned reference points into the entry's vector, so a later call that adds
// a variant under the same key may invalidate it.
FontInfo& PDFFontManager::add_char(FontInfo record, uint32_t unicode, float width)
{
    std::vector<FontInfo>& entry = pdf_fonts_[record.pdf_font_name];
    FontInfo* target = nullptr;
    for (FontInfo& existing : entry)
        if (same_variant(existing, record)) {
            target = &existing;
            break;
        }
    if (!target) {
        entry.push_back(std::move(record));
        target = &entry.back();
    }
    // A code point seen again overwrites its width, so the last one drawn counts.
    target->char_widths[unicode] = width;
    // A start of 0 is taken as not set yet.
    target->unicode_start = target->unicode_start == 0 ? unicode : std::min(target->unicode_start, unicode);
    target->unicode_end = std::max(target->unicode_end, unicode);
    return *target;
}

// Parses each distinct program once and shares the result across pages. The hash only narrows the
// search; the stored bytes are compared as well, so two programs with the same hash are not mixed
// up. A program that fails to parse is cached too and is not tried again while it stays there.
std::shared_ptr<const FontParser> PDFFontManager::parsed_program(const uint8_t* data, size_t length)
{
    constexpr size_t kParsedBytes = size_t(64) << 20;
    const std::string_view bytes(reinterpret_cast<const char*>(data), length);
    const size_t hash = std::hash<std::string_view>{}(bytes);
    const auto [from, to] = parsed_.equal_range(hash);
    for (auto it = from; it != to; ++it)
        if (it->second.bytes == bytes)
            return it->second.parser;
    auto parser = std::make_shared<const FontParser>(data, (uint32_t)length);
    // The whole cache is emptied once the new program would take the stored bytes past 64 MiB.
    // Parsers still in use survive through their shared pointers. A program larger than the limit
    // is stored all the same, after the clearing.
    if (parsed_bytes_ + length > kParsedBytes) {
        parsed_.clear();
        parsed_bytes_ = 0;
    }
    parsed_.emplace(hash, Parsed{std::string(bytes), parser});
    parsed_bytes_ += length;
    return parser;
}

void PDFFontManager::load_page_font(VTQPDFPage* page, const VTQPDFTextPage* text_page)
{
    if (!page)
        return;
    // Without a text page no characters are added, but the two passes at the end still run over
    // the records already held.
    if (text_page) {
        _VTQ_SIZE size = page->GetSize();
        fz_matrix d = page->GetDisplayMatrix({0, 0},
                                             {(float)nimbra::utils::truncate_to_int32(size.width),
                                              (float)nimbra::utils::truncate_to_int32(size.height)},
                                             0);
        // Each font is read once per page; its program is parsed once and asked for every
        // character drawn in it.
        std::map<std::pair<const void*, const void*>, PageFont> page_fonts;
        int count = text_page->GetCountChars();
        for (int i = 0; i < count; ++i) {
            const VTQTextPageChar* ch = text_page->GetCharInfo(i);
            if (!ch || !ch->textObject)
                continue;
            const VTQTextObject& object = *ch->textObject;
            // The pointers serve as identity during this call only; the map is gone before they
            // could be reused for another font.
            auto key_of_font = std::make_pair((const void*)object.font, (const void*)object.textState.fontObj.get());
            auto [it, inserted] = page_fonts.try_emplace(key_of_font);
            PageFont& font = it->second;
            if (inserted) {
                font.facts = VTQGetTextFontFacts(object, false);
                const uint8_t* data = nullptr;
                size_t length = 0;
                // FontParser takes a 32-bit size, so a longer program is skipped rather than cut
                // by the cast in parsed_program.
                if (VTQGetLoadedFontProgram(object, &data, &length) && length <= UINT32_MAX)
                    font.parser = parsed_program(data, length);
                font.key = nimbra::utils::StringUtils::str_to_u8str(
                    normalized_font_name(get_base14_font_name(font.facts.baseName)));
                font.named_italic = contains_italic(font.facts.baseName);
                font.named_bold = nimbra::utils::NIMAlgorithm::isBoldFont(font.key);
            }

            FontInfo record;
            record.pdf_font_name = font.key;
            // A pure rotation has c equal to -b and cancels out, while a slant leaves a remainder:
            // b 0 and c 0.2 count as italic. This is only a first value, which a parsed program's
            // own flag replaces below.
            record.italic = std::fabs(ch->matrix.b + ch->matrix.c) > 0.001f;
            record.font_size = nimbra::utils::PDFUtils::get_font_size(*ch);
            record.horz_scale = horizontal_scale(ch->matrix, d, record.font_size);
            if (font.parser && font.parser->initialize())
                font.parser->apply_to_fontinfo(record);
            // Must follow apply_to_fontinfo, which assigns both flags; from here on they can only
            // be switched on.
            if (font.facts.italic || font.named_italic)
                record.italic = true;
            // In PDF, text render mode 2 fills and strokes the glyphs, which thickens them, so it
            // is treated as bold.
            if (font.facts.bold || font.named_bold || object.textState.render == 2)
                record.bold = true;
            record.unicode_start = record.unicode_end = ch->unicode;
            record.true_type = font.facts.trueType;
            add_char(std::move(record), ch->unicode, ch->charBox.x1 - ch->charBox.x0);
        }
    }
    update_pdf_fonts();
    pdf_fonts_postprocess();
}

// Falls back from the exact variant to the entry's first record, and to the default record for an
// unknown key. The reference points into the catalogue, so it should not be kept across further
// loading.
const FontInfo& PDFFontManager::get_font_info(const FontInfo& probe, const std::string& key) const
{
    auto found = pdf_fonts_.find(key);
    if (found == pdf_fonts_.end() || found->second.empty())
        return default_font_info_;
    for (const FontInfo& record : found->second)
        if (same_variant(record, probe))
            return record;
    return found->second.front();
}

bool PDFFontManager::exist_font(const FontInfo& probe, const std::string& key) const
{
    auto found = pdf_fonts_.find(key);
    if (found == pdf_fonts_.end())
        return false;
    for (const FontInfo& record : found->second)
        if (same_variant(record, probe))
            return true;
    return false;
}

// Returns 0 both for the first record and for no match; exist_font tells the two apart.
int32_t PDFFontManager::get_font_index(const FontInfo& probe, const std::string& key) const
{
    auto found = pdf_fonts_.find(key);
    if (found == pdf_fonts_.end())
        return 0;
    for (size_t i = 0; i < found->second.size(); ++i)
        if (same_variant(found->second[i], probe))
            return (int32_t)i;
    return 0;
}

FontLanguage PDFFontManager::get_language() const
{
    if (pdf_fonts_.empty())
        return kFontWestern;
    std::map<FontLanguage, uint32_t> sums;
    bool western = false;
    for (const auto& [key, records] : pdf_fonts_)
        for (const FontInfo& record : records) {
            // Each record weighs as many votes as it has distinct code points, however often they
            // were drawn; a code point present in two records counts twice.
            sums[record.language] += (uint32_t)record.char_widths.size();
            western = western || record.language == kFontWestern;
        }
    FontLanguage best = kFontUnclassified;
    uint32_t most = 0;
    bool first = true;
    for (const auto& [language, sum] : sums)
        if (first || sum > most) {
            best = language;
            most = sum;
            first = false;
        }
    // Fonts with nothing but ASCII letters stay unclassified, so a single Western record is enough
    // to call such a majority Western.
    if (best == kFontUnclassified && western)
        return kFontWestern;
    return best;
}

namespace {

// The script class of a code point; -1 for none of the five.
int script_class(uint32_t u)
{
    // ASCII belongs to no class because it occurs alongside every script. In "café" only the last
    // letter, U+00E9, votes, and makes the font Western.
    if (u >= 0x80 && u <= 0xFF)
        return kFontWestern;
    if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF))
        return kFontChinese;
    if (u >= 0x3040 && u <= 0x30FF)
        return kFontJapanese;
    if (u >= 0xAC00 && u <= 0xD7AF)
        return kFontKorean;
    if (u >= 0x0E00 && u <= 0x0E7F)
        return kFontThai;
    return -1;
}

}  // namespace

// Variants of one key vote together and so end up with the same language.
void PDFFontManager::update_pdf_fonts()
{
    for (auto& [key, records] : pdf_fonts_) {
        std::map<int, uint32_t> counts;
        for (const FontInfo& record : records)
            for (const auto& [u, width] : record.char_widths)
                if (int c = script_class(u); c >= 0)
                    ++counts[c];
        FontLanguage language = kFontUnclassified;
        uint32_t most = 0;
        for (const auto& [c, count] : counts)
            if (count > most) {
                most = count;
                language = (FontLanguage)c;
            }
        // Japanese text shares its ideographs with Chinese and they are counted as Chinese, so any
        // kana decides: 40 ideographs and 3 kana give Japanese.
        if (language == kFontChinese && counts.count(kFontJapanese))
            language = kFontJapanese;
        for (FontInfo& record : records)
            if (record.language != language || record.family_name.empty()) {
                record.language = language;
                FontReplace::font_replace(record);
            }
    }
}

// Removes one suffix at most: "timesnewromanbold" gives "timesnewroman", but
// "timesnewromanbolditalic" gives "timesnewromanbold" and so belongs to another family.
std::string family_key(const std::string& key)
{
    for (const char* word : kStyleSuffixes) {
        size_t n = std::strlen(word);
        if (key.size() >= n && key.compare(key.size() - n, n, word) == 0)
            return key.substr(0, key.size() - n);
    }
    return key;
}

// Within each family the key with the most recorded widths wins, represented by its record with
// the most widths. Records whose family name differs take over that record's face, including its
// bold and italic flags. If "arial" has 60 widths and "arialbold" 20, the latter follows the
// former.
void PDFFontManager::pdf_fonts_postprocess()
{
    struct Row {
        // Points at a key inside pdf_fonts_, which stays valid because nothing is inserted or
        // erased in this method.
        const std::string* key;
        size_t best;
        uint32_t total;
    };
    std::unordered_map<std::string, Row> families;
    for (const auto& [key, records] : pdf_fonts_) {
        uint32_t total = 0;
        size_t best = 0, most = 0;
        for (size_t i = 0; i < records.size(); ++i) {
            size_t n = records[i].char_widths.size();
            total += (uint32_t)n;
            if (n > most) {
                most = n;
                best = i;
            }
        }
        std::string family = family_key(key);
        auto found = families.find(family);
        if (found == families.end())
            families.emplace(std::move(family), Row{&key, best, total});
        else if (found->second.total < total)
            found->second = Row{&key, best, total};
    }
    for (auto& [key, records] : pdf_fonts_) {
        const Row& row = families.at(family_key(key));
        const std::vector<FontInfo>& winner_entry = pdf_fonts_.at(*row.key);
        // Holds only for an entry without records, where best is still 0.
        if (row.best >= winner_entry.size())
            continue;
        // The winner may be a record of this very entry; it is never written here (its family
        // name is its own), so the reference stays good.
        const FontInfo& winner = winner_entry[row.best];
        for (FontInfo& record : records)
            if (record.family_name != winner.family_name)
                record.attribute_copy(winner);
    }
}

void PDFFontManager::update_ocr_fontsize(TextSpan& span)
{
    int32_t language = ocr_language();
    const char* face_name = "arial";
    if (language == 1 || language == 2)
        face_name = "simsun";
    else if (language == 4)
        face_name = "malgungothic";
    else if (language == 5)
        face_name = "meiryo";
    // The space goes into the text only, not into span.chars, so it does not affect the fit below.
    if (std::strcmp(face_name, "arial") == 0 && !span.text.empty() && span.text.back() != ' ')
        span.text.push_back(' ');
    // Name and trailing space are set even when the database lacks the face; only the size is then
    // left alone.
    span.style.font_name = face_name;
    const FontInfo* face = nullptr;
    for (const FontInfo& candidate : FontDataBase::get_instance().get_font_info())
        if (candidate.normalize_name == face_name) {
            face = &candidate;
            break;
        }
    if (!face)
        return;
    float w = 0;
    for (const Char& c : span.chars) {
        const CharMetrics* found = face->metrics.find(c.unicode);
        // A character without an advance counts as 72, a full em at the size of 72 that the fit
        // assumes.
        w += found ? found->horz : 72.0f;
    }
    // Rounds down to half a point. A box 100 wide over advances of 580 gives 12.41, hence 12; with
    // a height of 10 the cap is 15, so the final size is 12 - 0.5 = 11.5.
    float fit = std::floor(((span.rect.x1 - span.rect.x0) / w) * 72.0f * 2.0f) * 0.5f;
    float cap = (span.rect.y1 - span.rect.y0) * 1.5f;
    // Without characters, or with no width, the fit says nothing: the size stays.
    if (!std::isfinite(fit))
        return;
    span.style.font_size = (cap < fit ? cap : fit) - 0.5f;
}

}  // namespace nimbra::base::font
