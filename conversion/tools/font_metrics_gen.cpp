// Writes the font-metrics database of the conversion library: one JSON document of 73 faces
// with their classification and the advance of every character they cover at 72 points.
//
// The faces office documents name are mostly not free, so each is measured on the free face
// closest to it that Debian ships: metric-compatible clones where they exist (Liberation for
// Arial, Times New Roman and Courier New, Carlito for Calibri, Caladea for Cambria), WenQuanYi Zen
// Hei and Droid Sans Fallback for the Chinese, Japanese and Korean faces (full-width ideographs,
// kana and Hangul, as in the originals), URW's Standard Symbols and Dingbats for the symbol faces,
// and the nearest look-alike for the rest. Names, styles and order are those the converter's font
// replacement expects; the numbers are the source face's.
//
// Usage: font_metrics_gen OUTPUT.json HEADER.h
// The header names the JSON file and a digest of its bytes, for the file that embeds it.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// One row of the table: the name a document uses and the font file measured in its place. The
// strings are literals, so a copied row holds pointers that stay valid for the whole run. The four
// flags go into the JSON as stated here and are not read from the font, so a bold row may point to
// a file without a bold cut. The symbol flag also decides which codes characters() lists.
struct FaceSource {
    const char* family;
    const char* normalized;
    bool bold;
    bool italic;
    bool fixedWidth;
    bool symbol;
    const char* file;
    // Compared byte for byte with the font's own family name in openFace, so a difference in case
    // or spacing means the face is not found and the run fails.
    const char* collectionFamily;  // the face of a collection to take; null for a single face
};

// The folder constants end in a slash because writeFace joins folder and file name with nothing
// between them.
constexpr const char* kLib = "/usr/share/fonts/truetype/liberation2/";
constexpr const char* kCros = "/usr/share/fonts/truetype/crosextra/";
constexpr const char* kWqy = "/usr/share/fonts/truetype/wqy/";
constexpr const char* kDroid = "/usr/share/fonts/truetype/droid/";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kComic = "/usr/share/fonts/opentype/comic-neue/";
constexpr const char* kOpenSans = "/usr/share/fonts/truetype/open-sans/";
constexpr const char* kUrw = "/usr/share/fonts/type1/urw-base35/";
constexpr const char* kInconsolata = "/usr/share/fonts/truetype/inconsolata/";

struct Entry {
    FaceSource face;
    // A std::string, so that adding the file name in writeFace joins text; two plain pointers
    // cannot be added.
    std::string folder;
};

// Row order is the order of the faces in the JSON, since main writes them as they come. Several
// rows may share one font file; they then get the same advances and differ in name and flags.
std::vector<Entry> faceTable()
{
    // Shorthands for the four flag columns, in the order bold, italic, fixed width, symbol: `B, R,
    // B, R` is a bold, upright, fixed-width face that is not a symbol face.
    const bool R = false, B = true;
    return {
        {{"Arial", "arial", R, R, R, R, "LiberationSans-Regular.ttf", nullptr}, kLib},
        {{"Arial", "arial", B, R, R, R, "LiberationSans-Bold.ttf", nullptr}, kLib},
        {{"Arial", "arial", B, B, R, R, "LiberationSans-BoldItalic.ttf", nullptr}, kLib},
        {{"Arial", "arial", R, B, R, R, "LiberationSans-Italic.ttf", nullptr}, kLib},
        {{"Arial Unicode MS", "arialunicodems", R, R, R, R, "DejaVuSans.ttf", nullptr}, kDejaVu},
        {{"Batang", "batang", R, R, R, R, "DroidSansFallbackFull.ttf", nullptr}, kDroid},
        {{"Bodoni MT Condensed", "bodonimtcondensed", B, R, R, R, "DejaVuSerifCondensed-Bold.ttf", nullptr}, kDejaVu},
        {{"Bodoni MT Condensed", "bodonimtcondensed", B, B, R, R, "DejaVuSerifCondensed-BoldItalic.ttf", nullptr}, kDejaVu},
        {{"Bodoni MT Condensed", "bodonimtcondensed", R, B, R, R, "DejaVuSerifCondensed-Italic.ttf", nullptr}, kDejaVu},
        {{"Bodoni MT Condensed", "bodonimtcondensed", R, R, R, R, "DejaVuSerifCondensed.ttf", nullptr}, kDejaVu},
        {{"Calibri", "calibri", R, R, R, R, "Carlito-Regular.ttf", nullptr}, kCros},
        {{"Calibri", "calibri", B, R, R, R, "Carlito-Bold.ttf", nullptr}, kCros},
        {{"Calibri", "calibri", R, B, R, R, "Carlito-Italic.ttf", nullptr}, kCros},
        {{"Calibri", "calibri", B, B, R, R, "Carlito-BoldItalic.ttf", nullptr}, kCros},
        {{"Cambria", "cambria", R, R, R, R, "Caladea-Regular.ttf", nullptr}, kCros},
        {{"Cambria", "cambria", B, R, R, R, "Caladea-Bold.ttf", nullptr}, kCros},
        {{"Cambria", "cambria", R, B, R, R, "Caladea-Italic.ttf", nullptr}, kCros},
        {{"Cambria Math", "cambriamath", R, R, R, R, "Caladea-Regular.ttf", nullptr}, kCros},
        {{"Cambria", "cambria", B, B, R, R, "Caladea-BoldItalic.ttf", nullptr}, kCros},
        {{"Comic Sans MS", "comicsansms", R, R, R, R, "ComicNeue-Regular.otf", nullptr}, kComic},
        {{"Comic Sans MS", "comicsansms", B, R, R, R, "ComicNeue-Bold.otf", nullptr}, kComic},
        {{"Comic Sans MS", "comicsansms", R, B, R, R, "ComicNeue-Italic.otf", nullptr}, kComic},
        {{"Comic Sans MS", "comicsansms", B, B, R, R, "ComicNeue-BoldItalic.otf", nullptr}, kComic},
        {{"Consolas", "consolas", R, R, B, R, "Inconsolata.otf", nullptr}, kInconsolata},
        {{"Consolas", "consolas", B, R, B, R, "DejaVuSansMono-Bold.ttf", nullptr}, kDejaVu},
        {{"Consolas", "consolas", R, B, B, R, "DejaVuSansMono-Oblique.ttf", nullptr}, kDejaVu},
        {{"Consolas", "consolas", B, B, B, R, "DejaVuSansMono-BoldOblique.ttf", nullptr}, kDejaVu},
        {{"Courier New", "couriernew", R, R, B, R, "LiberationMono-Regular.ttf", nullptr}, kLib},
        {{"Courier New", "couriernew", B, R, B, R, "LiberationMono-Bold.ttf", nullptr}, kLib},
        {{"Courier New", "couriernew", B, B, B, R, "LiberationMono-BoldItalic.ttf", nullptr}, kLib},
        {{"Courier New", "couriernew", R, B, B, R, "LiberationMono-Italic.ttf", nullptr}, kLib},
        {{"DengXian", "dengxian", R, R, R, R, "wqy-zenhei.ttc", "WenQuanYi Zen Hei"}, kWqy},
        {{"DengXian", "dengxian", B, R, R, R, "wqy-zenhei.ttc", "WenQuanYi Zen Hei Sharp"}, kWqy},
        {{"Gill Sans MT Condensed", "gillsansmtcondensed", R, R, R, R, "DejaVuSansCondensed.ttf", nullptr}, kDejaVu},
        {{"Gulim", "gulim", R, R, R, R, "wqy-zenhei.ttc", "WenQuanYi Zen Hei"}, kWqy},
        {{"Lucida Sans Typewriter", "lucidasanstypewriter", R, R, B, R, "DejaVuSansMono.ttf", nullptr}, kDejaVu},
        {{"Lucida Sans Typewriter", "lucidasanstypewriter", B, R, B, R, "DejaVuSansMono-Bold.ttf", nullptr}, kDejaVu},
        {{"Lucida Sans Typewriter", "lucidasanstypewriter", B, B, B, R, "DejaVuSansMono-BoldOblique.ttf", nullptr}, kDejaVu},
        {{"Lucida Sans Typewriter", "lucidasanstypewriter", R, B, B, R, "DejaVuSansMono-Oblique.ttf", nullptr}, kDejaVu},
        {{"Lucida Console", "lucidaconsole", R, R, B, R, "DejaVuSansMono.ttf", nullptr}, kDejaVu},
        {{"Malgun Gothic", "malgungothic", R, R, R, R, "wqy-zenhei.ttc", "WenQuanYi Zen Hei"}, kWqy},
        {{"Malgun Gothic", "malgungothic", B, R, R, R, "wqy-zenhei.ttc", "WenQuanYi Zen Hei Sharp"}, kWqy},
        {{"Meiryo", "meiryo", R, R, R, R, "DroidSansFallbackFull.ttf", nullptr}, kDroid},
        {{"Meiryo", "meiryo", B, R, R, R, "DroidSansFallbackFull.ttf", nullptr}, kDroid},
        {{"Meiryo", "meiryo", B, B, R, R, "DroidSansFallbackFull.ttf", nullptr}, kDroid},
        {{"Meiryo", "meiryo", R, B, R, R, "DroidSansFallbackFull.ttf", nullptr}, kDroid},
        {{"MingLiU", "mingliu", R, R, B, R, "wqy-zenhei.ttc", "WenQuanYi Zen Hei Mono"}, kWqy},
        {{"MS Gothic", "msgothic", R, R, B, R, "wqy-zenhei.ttc", "WenQuanYi Zen Hei Mono"}, kWqy},
        {{"Microsoft JhengHei", "microsoftjhenghei", R, R, R, R, "wqy-zenhei.ttc", "WenQuanYi Zen Hei"}, kWqy},
        {{"Microsoft JhengHei", "microsoftjhenghei", B, R, R, R, "wqy-zenhei.ttc", "WenQuanYi Zen Hei Sharp"}, kWqy},
        {{"MS Mincho", "msmincho", R, R, R, R, "DroidSansFallbackFull.ttf", nullptr}, kDroid},
        {{"Microsoft YaHei", "microsoftyahei", R, R, R, R, "wqy-zenhei.ttc", "WenQuanYi Zen Hei"}, kWqy},
        {{"Microsoft YaHei", "microsoftyahei", B, R, R, R, "wqy-zenhei.ttc", "WenQuanYi Zen Hei Sharp"}, kWqy},
        {{"Perpetua Titling MT", "perpetuatitlingmt", R, R, R, R, "DejaVuSerif.ttf", nullptr}, kDejaVu},
        {{"Segoe UI Light", "segoeuilight", R, R, R, R, "OpenSans-Light.ttf", nullptr}, kOpenSans},
        {{"Segoe UI Light", "segoeuilight", R, B, R, R, "OpenSans-LightItalic.ttf", nullptr}, kOpenSans},
        {{"Segoe UI Symbol", "segoeuisymbol", R, R, R, R, "DejaVuSans.ttf", nullptr}, kDejaVu},
        {{"FangSong", "fangsong", R, R, R, R, "DroidSansFallbackFull.ttf", nullptr}, kDroid},
        {{"SimHei", "simhei", R, R, R, R, "wqy-zenhei.ttc", "WenQuanYi Zen Hei"}, kWqy},
        {{"KaiTi", "kaiti", R, R, R, R, "DroidSansFallbackFull.ttf", nullptr}, kDroid},
        {{"SimSun", "simsun", R, R, R, R, "DroidSansFallbackFull.ttf", nullptr}, kDroid},
        {{"STHupo", "sthupo", R, R, R, R, "wqy-zenhei.ttc", "WenQuanYi Zen Hei Sharp"}, kWqy},
        {{"STKaiti", "stkaiti", R, R, R, R, "DroidSansFallbackFull.ttf", nullptr}, kDroid},
        {{"STSong", "stsong", R, R, R, R, "DroidSansFallbackFull.ttf", nullptr}, kDroid},
        {{"Symbol", "symbol", R, R, R, B, "StandardSymbolsPS.t1", nullptr}, kUrw},
        {{"Times New Roman", "timesnewroman", R, R, R, R, "LiberationSerif-Regular.ttf", nullptr}, kLib},
        {{"Times New Roman", "timesnewroman", B, R, R, R, "LiberationSerif-Bold.ttf", nullptr}, kLib},
        {{"Times New Roman", "timesnewroman", B, B, R, R, "LiberationSerif-BoldItalic.ttf", nullptr}, kLib},
        {{"Times New Roman", "timesnewroman", R, B, R, R, "LiberationSerif-Italic.ttf", nullptr}, kLib},
        {{"Webdings", "webdings", R, R, R, B, "D050000L.t1", nullptr}, kUrw},
        {{"Wingdings", "wingdings", R, R, R, B, "D050000L.t1", nullptr}, kUrw},
        {{"Wingdings 2", "wingdings2", R, R, R, B, "D050000L.t1", nullptr}, kUrw},
        {{"Wingdings 3", "wingdings3", R, R, R, B, "D050000L.t1", nullptr}, kUrw},
    };
}

// Size of one character in points at a font size of 72. Within a face `vert` is constant and
// `fullwidth` follows from `horz`, so in practice the advance alone decides whether two characters
// share a metric.
struct Metric {
    double horz;
    double vert;
    bool fullwidth;
    // Exact comparison of doubles works here because both sides went through twoDecimals: advances
    // that round to the same hundredth become the same double and can share a range.
    bool operator==(const Metric& o) const { return horz == o.horz && vert == o.vert && fullwidth == o.fullwidth; }
};

// Rounds to hundredths, halves away from zero: 40.043 becomes 4004.3, then 4004, then 40.04. It
// runs before metrics are compared and before the full-width test, so both decisions rest on the
// values the JSON shows.
double twoDecimals(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// Uses to_chars because it ignores the locale: the decimal mark is a point, as JSON requires.
std::string number(double v)
{
    // Room for the largest finite double in fixed notation: 309 digits, a sign, the point and two
    // decimals.
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2);
    std::string s(buffer, written.ptr);
    // Drops trailing zeros but keeps one digit after the point: 72.00 becomes 72.0, 40.50 becomes
    // 40.5, and 40.04 stays as it is.
    while (s.size() > 3 && s.back() == '0' && s[s.size() - 2] != '.')
        s.pop_back();
    return s;
}

// Returns an open face that the caller must release with FT_Done_Face, or null when the file
// cannot be read or no face in it has the wanted family name.
FT_Face openFace(FT_Library library, const std::string& path, const char* collectionFamily)
{
    FT_Face face = nullptr;
    // Index -1 asks FreeType only how many faces the file holds. The face it returns serves for
    // that count and is released before the real search.
    if (FT_New_Face(library, path.c_str(), -1, &face) != 0)
        return nullptr;
    long count = face->num_faces;
    FT_Done_Face(face);
    for (long i = 0; i < count; ++i) {
        // A face that does not open is passed over, so the others in a collection can still match.
        if (FT_New_Face(library, path.c_str(), i, &face) != 0)
            continue;
        // Without a family name the first face that opens is taken. The null test comes before
        // strcmp because FreeType may leave family_name null.
        if (!collectionFamily || (face->family_name && std::strcmp(face->family_name, collectionFamily) == 0))
            return face;
        FT_Done_Face(face);
    }
    return nullptr;
}

// The characters of the face: Unicode code points, or for a symbol face the codes of its own
// encoding in the private-use block from U+F000, as symbol faces of office documents list them.
std::map<uint32_t, FT_UInt> characters(FT_Face face, bool symbol)
{
    // An ordered map, because writeFace relies on ascending codes for the first and last code and
    // for finding runs.
    std::map<uint32_t, FT_UInt> out;
    // True when the codes of the chosen charmap are to be read as one-byte codes and moved up to
    // U+F000; false when a symbol charmap may already carry private-use codes.
    bool own = false;
    if (symbol) {
        for (int i = 0; i < face->num_charmaps; ++i) {
            FT_Encoding e = face->charmaps[i]->encoding;
            // The first symbol or custom charmap in the font's own order wins. For example, code
            // 0x41 of a custom encoding is listed as 0xF041, while 0xF041 from a Microsoft symbol
            // charmap is kept unchanged.
            if (e == FT_ENCODING_MS_SYMBOL || e == FT_ENCODING_ADOBE_CUSTOM) {
                FT_Set_Charmap(face, face->charmaps[i]);
                own = e != FT_ENCODING_MS_SYMBOL;
                break;
            }
        }
        // Reached with a Unicode charmap only if the loop above selected none, since FreeType
        // picks a Unicode charmap by default when it opens a face.
        if (!own && face->charmap && face->charmap->encoding == FT_ENCODING_UNICODE)
            own = true;  // no symbol encoding: take the Unicode characters as codes below 256
    } else {
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    }
    FT_UInt glyph = 0;
    // FreeType marks the end of the charmap with glyph 0, so the loop tests the glyph and not the
    // code. A face without a usable charmap ends at once and gives an empty map.
    for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0; code = FT_Get_Next_Char(face, code, &glyph)) {
        if (code < 0x20 || code > 0x10FFFF)  // control characters have no advance to speak of
            continue;
        if (symbol && own) {
            // Codes from 0x100 up are dropped here: added to 0xF000 they would land outside the
            // block U+F000 to U+F0FF.
            if (code >= 0x20 && code < 0x100)
                out[0xF000 + (uint32_t)code] = glyph;
        } else if (symbol && code < 0x100) {
            // Some symbol charmaps list plain one-byte codes; these are shifted so that they end
            // up in the same block as those that already start at U+F000.
            out[0xF000 + (uint32_t)code] = glyph;
        } else {
            out[(uint32_t)code] = glyph;
        }
    }
    return out;
}

// Measures one face and appends its JSON object. It opens the font before printing, so a face that
// cannot be opened adds nothing to the output; `first` leaves out the comma before the first
// object.
bool writeFace(FILE* out, FT_Library library, const Entry& entry, bool first)
{
    const FaceSource& source = entry.face;
    std::string path = entry.folder + source.file;
    FT_Face face = openFace(library, path, source.collectionFamily);
    if (!face) {
        std::fprintf(stderr, "font_metrics_gen: cannot open %s%s%s\n", path.c_str(),
                     source.collectionFamily ? " face " : "", source.collectionFamily ? source.collectionFamily : "");
        return false;
    }
    // Font units per em, the divisor for the lengths below. The fallback of 1000 keeps a face that
    // reports 0 from causing a division by zero.
    const double em = face->units_per_EM ? face->units_per_EM : 1000;
    // The table belongs to the face and must not be used after FT_Done_Face. It is null for fonts
    // without sfnt tables, such as Type 1 files.
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType sets version 0xFFFF when the OS/2 table is absent; the face's general ascender and
    // descender then serve. Descenders are normally negative, so subtracting adds the part below
    // the baseline: 800 and -200 at 1000 units per em give 72.0.
    double vert = os2 && os2->version != 0xFFFF ? (os2->sTypoAscender - os2->sTypoDescender) / em * 72.0
                                                : (face->ascender - face->descender) / em * 72.0;
    vert = twoDecimals(vert);

    std::map<uint32_t, FT_UInt> chars = characters(face, source.symbol);
    std::vector<std::pair<uint32_t, Metric>> metrics;
    metrics.reserve(chars.size());
    for (const auto& [code, glyph] : chars) {
        FT_Fixed advance = 0;
        // A glyph whose advance cannot be read is left out, not listed with width 0; the gap also
        // ends any run of codes around it.
        if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0)
            continue;
        // FT_LOAD_NO_SCALE yields the advance in font units, so dividing by the em and multiplying
        // by 72 gives points: 1139 units of 2048 are 40.04.
        double horz = twoDecimals(advance / em * 72.0);
        // A character counts as full width when its rounded advance reaches one em, 72 points.
        // This goes by width alone, so a wide symbol or Latin glyph qualifies as an ideograph
        // does.
        metrics.push_back({code, {horz, vert, horz >= 72.0}});
    }

    std::fprintf(out, "%s{\"family_name\":\"%s\",\"normalize_name\":\"%s\"", first ? "" : ",", source.family,
                 source.normalized);
    // First and last listed code, both included, unlike `end_unicode` in the ranges below. A face
    // with no characters gets 0 and 0.
    uint32_t start = metrics.empty() ? 0 : metrics.front().first;
    uint32_t end = metrics.empty() ? 0 : metrics.back().first;
    std::fprintf(out, ",\"unicode_range\":{\"start\":%u,\"end\":%u},\"font_size\":72.0", start, end);
    std::fprintf(out, ",\"panose\":[");
    // The list has ten numbers even without an OS/2 table, in which case they are zeros.
    for (int i = 0; i < 10; ++i)
        std::fprintf(out, "%s%u", i ? "," : "", os2 ? (unsigned)os2->panose[i] : 0u);
    std::fprintf(out, "]");
    unsigned long ur[4] = {0, 0, 0, 0}, cp[2] = {0, 0};
    int familyClass = 0;
    if (os2) {
        // FreeType holds these 32-bit fields in unsigned long, which has 64 bits on common 64-bit
        // Unix platforms; the mask keeps the 32 bits of the font field.
        ur[0] = os2->ulUnicodeRange1 & 0xFFFFFFFFul;
        ur[1] = os2->ulUnicodeRange2 & 0xFFFFFFFFul;
        ur[2] = os2->ulUnicodeRange3 & 0xFFFFFFFFul;
        ur[3] = os2->ulUnicodeRange4 & 0xFFFFFFFFul;
        // The code page fields came with version 1 of the table, so for version 0 the zeros set
        // above remain.
        if (os2->version >= 1) {
            cp[0] = os2->ulCodePageRange1 & 0xFFFFFFFFul;
            cp[1] = os2->ulCodePageRange2 & 0xFFFFFFFFul;
        }
        familyClass = os2->sFamilyClass;
    }
    std::fprintf(out,
                 ",\"signature\":{\"not_true_type\":false,\"symbol\":%s,\"fixed_width\":%s,\"family_class\":%d,"
                 "\"charset\":%d,\"pitch\":%d,\"unicode_range\":[%lu,%lu,%lu,%lu],\"code_page_range\":[%lu,%lu]}",
                 source.symbol ? "true" : "false", source.fixedWidth ? "true" : "false", familyClass,
                 source.symbol ? 2 : 0, source.fixedWidth ? 1 : 2, ur[0], ur[1], ur[2], ur[3], cp[0], cp[1]);
    std::fprintf(out, ",\"style\":{\"bold\":%s,\"italic\":%s}", source.bold ? "true" : "false",
                 source.italic ? "true" : "false");

    // Runs of consecutive code points with one metric become ranges (end not included); the rest
    // are single entries.
    std::string singles, ranges;
    // Each pass takes the longest run starting at `i`. If codes 65 and 66 share a metric and 67
    // differs, 65 and 66 become a range with end 67, and 67 starts the next pass.
    for (size_t i = 0; i < metrics.size();) {
        size_t j = i + 1;
        // Both conditions matter: the code must follow its neighbour directly, or the range would
        // claim characters the face lacks, and its metric must equal that of the run's first
        // character.
        while (j < metrics.size() && metrics[j].first == metrics[j - 1].first + 1 && metrics[j].second == metrics[i].second)
            ++j;
        const Metric& m = metrics[i].second;
        std::string values = "\"horz\":" + number(m.horz) + ",\"vert\":" + number(m.vert) +
                             ",\"fullwidth\":" + (m.fullwidth ? "true" : "false") + "}";
        // A run of one goes to the singles, so a character appears in exactly one of the two
        // lists.
        if (j - i >= 2) {
            ranges += (ranges.empty() ? "{" : ",{") + std::string("\"start_unicode\":") +
                      std::to_string(metrics[i].first) + ",\"end_unicode\":" + std::to_string(metrics[j - 1].first + 1) +
                      "," + values;
        } else {
            singles += (singles.empty() ? "{" : ",{") + std::string("\"unicode\":") + std::to_string(metrics[i].first) +
                       "," + values;
        }
        i = j;
    }
    std::fprintf(out, ",\"metrics_data\":[%s],\"range_metrics_data\":[%s]}", singles.c_str(), ranges.c_str());
    FT_Done_Face(face);
    return true;
}

// Digests the finished JSON and writes the two macros. The path is put in as given on the command
// line, so a relative path stays relative.
bool writeHeader(const char* json, const char* header)
{
    FILE* in = std::fopen(json, "rb");
    if (!in)
        return false;
    uint64_t hash = 1469598103934665603ull;
    // `c` is an int so that the byte 0xFF stays distinct from EOF. Each byte is mixed in by
    // exclusive-or and a multiplication that wraps at 64 bits, which makes the digest depend on
    // byte order as well as on content.
    for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in))
        hash = (hash ^ (uint8_t)c) * 1099511628211ull;
    std::fclose(in);
    FILE* out = std::fopen(header, "wb");
    if (!out)
        return false;
    // The digest is padded to 16 hexadecimal digits, so its length does not vary with leading
    // zeros.
    std::fprintf(out, "#pragma once\n#define ORLO_FONT_DATA_BASE_JSON \"%s\"\n#define ORLO_FONT_DATA_BASE_DIGEST \"%016llx\"\n", json,
                 (unsigned long long)hash);
    // fclose writes out what is still buffered, so its result shows whether the last bytes reached
    // the file.
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: font_metrics_gen OUTPUT.json HEADER.h\n");
        return 2;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "font_metrics_gen: FreeType does not start\n");
        return 1;
    }
    // The JSON is built beside its target, and an earlier result stays untouched until every face
    // has succeeded.
    std::string temporary = std::string(argv[1]) + ".part";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "font_metrics_gen: cannot write %s\n", temporary.c_str());
        return 1;
    }
    std::fprintf(out, "{\"font_info\":[");
    bool ok = true, first = true;
    for (const Entry& entry : faceTable()) {
        // writeFace stands before `&& ok` so that it still runs after a failure; one run then
        // reports all the fonts that cannot be opened.
        ok = writeFace(out, library, entry, first) && ok;
        first = false;
    }
    std::fprintf(out, "]}");
    // Closing comes first in the expression, so the file is closed even when a face has failed,
    // and a failed final write counts as an error.
    ok = std::fclose(out) == 0 && ok;
    FT_Done_FreeType(library);
    // The rename is tried only after full success. The temporary name lies in the same folder, so
    // the move stays within one file system; on failure the partial file is removed.
    if (!ok || std::rename(temporary.c_str(), argv[1]) != 0) {
        std::remove(temporary.c_str());
        return 1;
    }
    // Must follow the rename, because the digest is read back from the file under its final name.
    return writeHeader(argv[1], argv[2]) ? 0 : 1;
}
