#include "fonttables/CFFStandardTables.h"

#include <cstdlib>

namespace {

constexpr const char* kStandardStrings[] = {
    ".notdef", "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quoteright",
    "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash", "zero", "one", "two",
    "three", "four", "five", "six", "seven", "eight", "nine", "colon", "semicolon", "less", "equal", "greater",
    "question", "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z", "bracketleft", "backslash", "bracketright", "asciicircum",
    "underscore", "quoteleft", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p",
    "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "braceleft", "bar", "braceright", "asciitilde",
    "exclamdown", "cent", "sterling", "fraction", "yen", "florin", "section", "currency", "quotesingle",
    "quotedblleft", "guillemotleft", "guilsinglleft", "guilsinglright", "fi", "fl", "endash", "dagger",
    "daggerdbl", "periodcentered", "paragraph", "bullet", "quotesinglbase", "quotedblbase", "quotedblright",
    "guillemotright", "ellipsis", "perthousand", "questiondown", "grave", "acute", "circumflex", "tilde",
    "macron", "breve", "dotaccent", "dieresis", "ring", "cedilla", "hungarumlaut", "ogonek", "caron", "emdash",
    "AE", "ordfeminine", "Lslash", "Oslash", "OE", "ordmasculine", "ae", "dotlessi", "lslash", "oslash", "oe",
    "germandbls", "onesuperior", "logicalnot", "mu", "trademark", "Eth", "onehalf", "plusminus", "Thorn",
    "onequarter", "divide", "brokenbar", "degree", "thorn", "threequarters", "twosuperior", "registered",
    "minus", "eth", "multiply", "threesuperior", "copyright", "Aacute", "Acircumflex", "Adieresis", "Agrave",
    "Aring", "Atilde", "Ccedilla", "Eacute", "Ecircumflex", "Edieresis", "Egrave", "Iacute", "Icircumflex",
    "Idieresis", "Igrave", "Ntilde", "Oacute", "Ocircumflex", "Odieresis", "Ograve", "Otilde", "Scaron",
    "Uacute", "Ucircumflex", "Udieresis", "Ugrave", "Yacute", "Ydieresis", "Zcaron", "aacute", "acircumflex",
    "adieresis", "agrave", "aring", "atilde", "ccedilla", "eacute", "ecircumflex", "edieresis", "egrave",
    "iacute", "icircumflex", "idieresis", "igrave", "ntilde", "oacute", "ocircumflex", "odieresis", "ograve",
    "otilde", "scaron", "uacute", "ucircumflex", "udieresis", "ugrave", "yacute", "ydieresis", "zcaron",
    "exclamsmall", "Hungarumlautsmall", "dollaroldstyle", "dollarsuperior", "ampersandsmall", "Acutesmall",
    "parenleftsuperior", "parenrightsuperior", "twodotenleader", "onedotenleader", "zerooldstyle",
    "oneoldstyle", "twooldstyle", "threeoldstyle", "fouroldstyle", "fiveoldstyle", "sixoldstyle",
    "sevenoldstyle", "eightoldstyle", "nineoldstyle", "commasuperior", "threequartersemdash", "periodsuperior",
    "questionsmall", "asuperior", "bsuperior", "centsuperior", "dsuperior", "esuperior", "isuperior",
    "lsuperior", "msuperior", "nsuperior", "osuperior", "rsuperior", "ssuperior", "tsuperior", "ff", "ffi",
    "ffl", "parenleftinferior", "parenrightinferior", "Circumflexsmall", "hyphensuperior", "Gravesmall",
    "Asmall", "Bsmall", "Csmall", "Dsmall", "Esmall", "Fsmall", "Gsmall", "Hsmall", "Ismall", "Jsmall", "Ksmall",
    "Lsmall", "Msmall", "Nsmall", "Osmall", "Psmall", "Qsmall", "Rsmall", "Ssmall", "Tsmall", "Usmall", "Vsmall",
    "Wsmall", "Xsmall", "Ysmall", "Zsmall", "colonmonetary", "onefitted", "rupiah", "Tildesmall",
    "exclamdownsmall", "centoldstyle", "Lslashsmall", "Scaronsmall", "Zcaronsmall", "Dieresissmall",
    "Brevesmall", "Caronsmall", "Dotaccentsmall", "Macronsmall", "figuredash", "hypheninferior", "Ogoneksmall",
    "Ringsmall", "Cedillasmall", "questiondownsmall", "oneeighth", "threeeighths", "fiveeighths",
    "seveneighths", "onethird", "twothirds", "zerosuperior", "foursuperior", "fivesuperior", "sixsuperior",
    "sevensuperior", "eightsuperior", "ninesuperior", "zeroinferior", "oneinferior", "twoinferior",
    "threeinferior", "fourinferior", "fiveinferior", "sixinferior", "seveninferior", "eightinferior",
    "nineinferior", "centinferior", "dollarinferior", "periodinferior", "commainferior", "Agravesmall",
    "Aacutesmall", "Acircumflexsmall", "Atildesmall", "Adieresissmall", "Aringsmall", "AEsmall",
    "Ccedillasmall", "Egravesmall", "Eacutesmall", "Ecircumflexsmall", "Edieresissmall", "Igravesmall",
    "Iacutesmall", "Icircumflexsmall", "Idieresissmall", "Ethsmall", "Ntildesmall", "Ogravesmall",
    "Oacutesmall", "Ocircumflexsmall", "Otildesmall", "Odieresissmall", "OEsmall", "Oslashsmall",
    "Ugravesmall", "Uacutesmall", "Ucircumflexsmall", "Udieresissmall", "Yacutesmall", "Thornsmall",
    "Ydieresissmall", "001.000", "001.001", "001.002", "001.003", "Black", "Bold", "Book", "Light", "Medium",
    "Regular", "Roman", "Semibold"};
static_assert(sizeof kStandardStrings / sizeof kStandardStrings[0] == 391);

constexpr uint16_t kExpertCharset[] = {
    0,   1,   229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 13,  14,  15,  99,  239, 240, 241, 242, 243, 244,
    245, 246, 247, 248, 27,  28,  249, 250, 251, 252, 253, 254, 255, 256, 257, 258, 259, 260, 261, 262, 263, 264,
    265, 266, 109, 110, 267, 268, 269, 270, 271, 272, 273, 274, 275, 276, 277, 278, 279, 280, 281, 282, 283, 284,
    285, 286, 287, 288, 289, 290, 291, 292, 293, 294, 295, 296, 297, 298, 299, 300, 301, 302, 303, 304, 305, 306,
    307, 308, 309, 310, 311, 312, 313, 314, 315, 316, 317, 318, 158, 155, 163, 319, 320, 321, 322, 323, 324, 325,
    326, 150, 164, 169, 327, 328, 329, 330, 331, 332, 333, 334, 335, 336, 337, 338, 339, 340, 341, 342, 343, 344,
    345, 346, 347, 348, 349, 350, 351, 352, 353, 354, 355, 356, 357, 358, 359, 360, 361, 362, 363, 364, 365, 366,
    367, 368, 369, 370, 371, 372, 373, 374, 375, 376, 377, 378};
static_assert(sizeof kExpertCharset / sizeof kExpertCharset[0] == 166);

constexpr uint16_t kExpertSubsetCharset[] = {
    0,   1,   231, 232, 235, 236, 237, 238, 13,  14,  15,  99,  239, 240, 241, 242, 243, 244, 245, 246, 247, 248,
    27,  28,  249, 250, 251, 253, 254, 255, 256, 257, 258, 259, 260, 261, 262, 263, 264, 265, 266, 109, 110, 267,
    268, 269, 270, 272, 300, 301, 302, 305, 314, 315, 158, 155, 163, 320, 321, 322, 323, 324, 325, 326, 150, 164,
    169, 327, 328, 329, 330, 331, 332, 333, 334, 335, 336, 337, 338, 339, 340, 341, 342, 343, 344, 345, 346};
static_assert(sizeof kExpertSubsetCharset / sizeof kExpertSubsetCharset[0] == 87);

// SIDs by code, 0 for a code without a glyph.
constexpr uint16_t kStandardEncoding[256] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
    17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32,
    33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48,
    49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64,
    65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80,
    81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110,
    0, 111, 112, 113, 114, 0, 115, 116, 117, 118, 119, 120, 121, 122, 0, 123,
    0, 124, 125, 126, 127, 128, 129, 130, 131, 0, 132, 133, 0, 134, 135, 136,
    137, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 138, 0, 139, 0, 0, 0, 0, 140, 141, 142, 143, 0, 0, 0, 0,
    0, 144, 0, 0, 0, 145, 0, 0, 146, 147, 148, 149, 0, 0, 0, 0,};

constexpr uint16_t kExpertEncoding[256] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 229, 230, 0, 231, 232, 233, 234, 235, 236, 237, 238, 13, 14, 15, 99,
    239, 240, 241, 242, 243, 244, 245, 246, 247, 248, 27, 28, 249, 250, 251, 252,
    0, 253, 254, 255, 256, 257, 0, 0, 0, 258, 0, 0, 259, 260, 261, 262,
    0, 0, 263, 264, 265, 0, 266, 109, 110, 267, 268, 269, 0, 270, 271, 272,
    273, 274, 275, 276, 277, 278, 279, 280, 281, 282, 283, 284, 285, 286, 287, 288,
    289, 290, 291, 292, 293, 294, 295, 296, 297, 298, 299, 300, 301, 302, 303, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 304, 305, 306, 0, 0, 307, 308, 309, 310, 311, 0, 312, 0, 0, 313,
    0, 0, 314, 315, 0, 0, 316, 317, 318, 0, 0, 0, 158, 155, 163, 319,
    320, 321, 322, 323, 324, 325, 0, 0, 326, 150, 164, 169, 327, 328, 329, 330,
    331, 332, 333, 334, 335, 336, 337, 338, 339, 340, 341, 342, 343, 344, 345, 346,
    347, 348, 349, 350, 351, 352, 353, 354, 355, 356, 357, 358, 359, 360, 361, 362,
    363, 364, 365, 366, 367, 368, 369, 370, 371, 372, 373, 374, 375, 376, 377, 378,};

template <size_t N>
std::vector<std::string> namesOf(const uint16_t (&sids)[N]) {
    std::vector<std::string> names;
    names.reserve(N);
    for (uint16_t sid : sids) names.emplace_back(kStandardStrings[sid]);
    return names;
}

}  // namespace

const std::vector<std::string>& cffStandardStrings() {
    static const std::vector<std::string> strings(std::begin(kStandardStrings), std::end(kStandardStrings));
    return strings;
}

const std::vector<std::string>& cffISOAdobeStrings() {
    static const std::vector<std::string> names(kStandardStrings, kStandardStrings + 229);
    return names;
}

const std::vector<std::string>& cffIExpertStrings() {
    static const std::vector<std::string> names = namesOf(kExpertCharset);
    return names;
}

const std::vector<std::string>& cffExpertSubsetStrings() {
    static const std::vector<std::string> names = namesOf(kExpertSubsetCharset);
    return names;
}

const std::vector<std::string>& StandardEncoding() {
    static const std::vector<std::string> names = namesOf(kStandardEncoding);
    return names;
}

const std::vector<std::string>& ExpertEncoding() {
    static const std::vector<std::string> names = namesOf(kExpertEncoding);
    return names;
}

const uint16_t* cffStandardEncodingSIDs() { return kStandardEncoding; }

const CFFOperatorTable& TopDictOperator() {
    static const CFFOperatorTable rows = {
        {"25", "maxstack", "number", ""},
        {"12", "30", "ROS", "SID", "SID", "number", ""},
        {"12", "20", "SyntheticBase", "number", ""},
        {"0", "version", "SID", ""},
        {"1", "Notice", "SID", ""},
        {"12", "0", "Copyright", "SID", ""},
        {"2", "FullName", "SID", ""},
        {"12", "38", "FontName", "SID", ""},
        {"3", "FamilyName", "SID", ""},
        {"4", "Weight", "SID", ""},
        {"12", "1", "isFixedPitch", "number", "0"},
        {"12", "2", "ItalicAngle", "number", "0"},
        {"12", "3", "UnderlinePosition", "number", "-100"},
        {"12", "4", "UnderlineThickness", "number", "50"},
        {"12", "5", "PaintType", "number", "0"},
        {"12", "6", "CharstringType", "number", "2"},
        {"12", "7", "FontMatrix", "array", "0.001, 0, 0, 0.001, 0, 0"},
        {"13", "UniqueID", "number", ""},
        {"5", "FontBBox", "array", "0, 0, 0, 0"},
        {"12", "8", "StrokeWidth", "number", "0"},
        {"14", "XUID", "array", ""},
        {"12", "21", "PostScript", "SID", ""},
        {"12", "22", "BaseFontName", "SID", ""},
        {"12", "23", "BaseFontBlend", "delta", ""},
        {"12", "31", "CIDFontVersion", "number", "0"},
        {"12", "32", "CIDFontRevision", "number", "0"},
        {"12", "33", "CIDFontType", "number", "0"},
        {"12", "34", "CIDCount", "number", "8720"},
        {"15", "charset", "number", ""},
        {"12", "35", "UIDBase", "number", ""},
        {"16", "Encoding", "number", "0"},
        {"18", "Private", "number", "number", ""},
        {"12", "37", "FDSelect", "number", ""},
        {"12", "36", "FDArray", "number", ""},
        {"17", "CharStrings", "number", ""},
        {"24", "VarStore", "number", ""},
    };
    return rows;
}

const CFFOperatorTable& PrivateDictOperator() {
    static const CFFOperatorTable rows = {
        {"22", "vsindex", "number", ""},
        {"23", "blend", "blendList", ""},
        {"6", "BlueValues", "delta", ""},
        {"7", "OtherBlues", "delta", ""},
        {"8", "FamilyBlues", "delta", ""},
        {"9", "FamilyOtherBlues", "delta", ""},
        {"12", "9", "BlueScale", "number", "0.039625"},
        {"12", "10", "BlueShift", "number", "7"},
        {"12", "11", "BlueFuzz", "number", "1"},
        {"10", "StdHW", "number", ""},
        {"11", "StdVW", "number", ""},
        {"12", "12", "StemSnapH", "delta", ""},
        {"12", "13", "StemSnapV", "delta", ""},
        {"12", "14", "ForceBold", "number", "0"},
        {"12", "15", "ForceBoldThreshold", "number", ""},
        {"12", "16", "lenIV", "number", ""},
        {"12", "17", "LanguageGroup", "number", "0"},
        {"12", "18", "ExpansionFactor", "number", "0.06"},
        {"12", "19", "initialRandomSeed", "number", "0"},
        {"20", "defaultWidthX", "number", "0"},
        {"21", "nominalWidthX", "number", "0"},
        {"19", "Subrs", "number", ""},
    };
    return rows;
}

const CFFOperatorTable& t2Operators() {
    static const CFFOperatorTable rows = [] {
        CFFOperatorTable r = {
            {"1", "hstem"},      {"3", "vstem"},      {"4", "vmoveto"},    {"5", "rlineto"},    {"6", "hlineto"},
            {"7", "vlineto"},    {"8", "rrcurveto"},  {"10", "callsubr"},  {"11", "return"},    {"14", "endchar"},
            {"15", "vsindex"},   {"16", "blend"},     {"18", "hstemhm"},   {"19", "hintmask"},  {"20", "cntrmask"},
            {"21", "rmoveto"},   {"22", "hmoveto"},   {"23", "vstemhm"},   {"24", "rcurveline"},
            {"25", "rlinecurve"}, {"26", "vvcurveto"}, {"27", "hhcurveto"}, {"29", "callgsubr"},
            {"30", "vhcurveto"}, {"31", "hvcurveto"},
        };
        const std::pair<int, const char*> escaped[] = {
            {0, "ignore"}, {3, "and"},    {4, "or"},     {5, "not"},      {8, "store"},   {9, "abs"},
            {10, "add"},   {11, "sub"},   {12, "div"},   {13, "load"},    {14, "neg"},    {15, "eq"},
            {18, "drop"},  {20, "put"},   {21, "get"},   {22, "ifelse"},  {23, "random"}, {24, "mul"},
            {26, "sqrt"},  {27, "dup"},   {28, "exch"},  {29, "index"},   {30, "roll"},   {34, "hflex"},
            {35, "flex"},  {36, "hflex1"}, {37, "flex1"}};
        for (const auto& [second, name] : escaped) r.push_back({"12", std::to_string(second), name});
        return r;
    }();
    return rows;
}

CFFOperatorDict buildOperatorDict(const CFFOperatorTable& table) {
    CFFOperatorDict dict;
    for (const CFFOperatorRow& row : table) {
        if (row.size() < 2) continue;
        const bool escapedRow = row[0] == "12" && row.size() >= 3;
        CFFOperatorKey key = escapedRow ? CFFOperatorKey(12, std::atoi(row[1].c_str()))
                                        : CFFOperatorKey(std::atoi(row[0].c_str()), -1);
        dict[key] = std::vector<std::string>(row.begin() + (escapedRow ? 2 : 1), row.end());
    }
    return dict;
}

const CFFOperatorDict& topDictOperatorDict() {
    static const CFFOperatorDict dict = buildOperatorDict(TopDictOperator());
    return dict;
}

const CFFOperatorDict& privateDictOperatorDict() {
    static const CFFOperatorDict dict = buildOperatorDict(PrivateDictOperator());
    return dict;
}

const CFFOperatorDict& t2OperatorDict() {
    static const CFFOperatorDict dict = buildOperatorDict(t2Operators());
    return dict;
}
