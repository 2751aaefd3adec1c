#pragma once

// The page model: one Page per converted PDF page. The page readers fill it, the analysis and
// layout steps rearrange it, and every writer walks it. Page space is points with the origin at
// the top-left corner, x to the right and y downward; a PDF y becomes the page height minus y.
// All records are plain values: a copy copies everything it holds.

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace nimbra::base {

struct Point {
    float x = 0;
    float y = 0;
};

struct Rect {
    float x0 = 0;  // left
    float y0 = 0;  // top
    float x1 = 0;  // right
    float y1 = 0;  // bottom

    // Grows this rectangle to cover `other`; see is_valid_rect for what a rectangle must be to
    // take part. With `force` both validity tests are skipped.
    void union_rect(const Rect& other, bool force);
    bool is_zero() const { return x0 == 0 && y0 == 0 && x1 == 0 && y1 == 0; }
};

// The validity test every operation of the model means by "valid rectangle". A NaN in x0 or x1
// passes the first comparison and fails the others.
bool is_valid_rect(const Rect& r);

// A running union that starts all zero: an invalid running rectangle takes the next one as it
// is; a valid one grows by each valid element and passes over the others.
template <typename Items, typename RectOf>
Rect box_union(const Items& items, RectOf rect_of)
{
    Rect result;
    for (const auto& item : items) {
        const Rect& r = rect_of(item);
        if (!is_valid_rect(result)) {
            result = r;
        } else if (is_valid_rect(r)) {
            result.x0 = std::min(result.x0, r.x0);
            result.y0 = std::min(result.y0, r.y0);
            result.x1 = std::max(result.x1, r.x1);
            result.y1 = std::max(result.y1, r.y1);
        }
    }
    return result;
}

struct Color {
    uint32_t r = 0;
    uint32_t g = 0;
    uint32_t b = 0;
    uint32_t a = 255;
    bool operator==(const Color&) const = default;
};

struct Line {
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;
};

enum Orientation : int32_t { kHorizontal = 1, kVertical = 2 };

// Marks found on a page; 7 to 16 are the path-command and path kinds (path_object.h).
enum ShapeType : int32_t {
    kHighlight = 0,
    kUnderline = 1,
    kStrikeout = 2,
    kLink = 3,
    kLineOrSquare = 4,
    kSquiggly = 6,
    kMoveTo = 7,
    kLineTo = 8,
    kCurveTo = 9,
    kClosePath = 10,
    kDot = 11,
    kSegment = 13,
    kRectangle = 14,
    kDottedSegment = 15,
    kOtherPath = 16,
};

enum AlignmentType : int32_t { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2, kAlignJustify = 3, kAlignNone = 4 };

struct Char {
    uint32_t code = 0;  // 0xFFFFFFFF for a character the page text generated
    float ascent = 0;
    float descent = 0;
    uint32_t unicode = 0;
    bool is_assigned = false;
    bool is_hyphen = false;
    Point origin;
    Rect box;
    int32_t index = -1;
};

struct Style {
    bool no_merge = false;
    bool underline = false;
    bool strikeout = false;
    bool squiggly = false;
    bool highlight = false;
    bool bold = false;
    bool italic = false;
    bool is_link = false;
    bool is_internal_link = false;
    bool superscript = false;
    bool soft_hyphen = false;
    bool size_exempt = false;  // the run's size does not stand for its line (a drop cap, say)
    int32_t char_scale = 100;
    float font_size = 12.0f;
    float char_spacing = 0.0f;
    float line_spacing = 1.0f;
    Color font_color;
    Color highlight_color;
    Color underline_color;
    Color strikeout_color;
    Color squiggly_color;
    std::string link;
    std::string link_target;
    std::string font_name;
    std::string alt_font_name;
    std::string source_font_name;

    // Compares what makes two runs look alike to a writer; the hyphen flag, scale, spacings and
    // the second and source font names take no part.
    bool operator==(const Style& other) const;
};

struct TextSpan {
    Rect rect;
    float angle = 0;
    Style style;
    std::string text;
    std::vector<Char> chars;
    int32_t source_index = -1;
    int32_t char_count = 0;
    Orientation orientation = kHorizontal;
    bool has_unmapped_chars = false;
    // Read by the later text steps.
    int32_t tab_index = 0;
    float metric = -1;

    void cleanup();
    // Adds `c` to a cleaned span as cleanup() would leave it, without going over the other
    // characters again where that cannot change them (no rule drawn as underscores, every
    // place known).
    void add_cleaned(const Char& c);
    std::vector<TextSpan> split(const Rect& r) const;
    void merge(TextSpan& other);
    bool is_all_for_char(uint32_t unicode) const;
};

struct TextLine {
    float angle = 0;
    bool horizontal = true;
    Rect rect;
    std::vector<TextSpan> spans;
    std::vector<float> tab_stops;
    bool line_break = false;

    std::string get_text() const;
    std::wstring get_wtext() const;
    void cleanup();
    bool split_x(float left, float right, std::vector<TextLine>& out);
    bool empty() const;
};

// Whether `span` runs over one of `spans` that it shares no line with: over half the narrower
// one's width, each of three characters or more. The two are lines of their own, however far a
// tall glyph's box beside them (a brace over both) takes both into one line's height: joined,
// their characters interleave.
bool runs_over_other_line(const TextSpan& span, const std::vector<TextSpan>& spans);

enum ObjectType : int32_t {
    kParagraph = 0,
    kFigure = 1,
    kStandardTable = 2,
    kUnstandardTable = 3,
    kCatalogue = 4,
    kOrderedList = 5,
    kTitle = 6,
    kUnorderedList = 7,
    kFormula = 8,
    kHeader = 9,
    kFooter = 10,
    kPageNumber = 11,
    kFigureTitle = 12,
    kFigureCaption = 13,
    kTableTitle = 14,
    kTableCaption = 15,
    kReference = 16,
    kCode = 17,
    kAlgorithm = 18,
    kFat = 19,
    kUnknown = 20,
};

// The nine kinds whose page object holds a TextObject (title holds a list).
bool is_paragraph_kind(ObjectType type);

class Object {
public:
    Object(ObjectType type, const Rect& position, float score, int32_t index)
        : index(index), score(score), type(type), position(position) {}
    Object(const Object&) = default;
    Object(Object&&) = default;
    Object& operator=(const Object&) = default;
    Object& operator=(Object&&) = default;
    virtual ~Object() = default;

    int32_t index;
    float score;
    ObjectType type;
    Rect position;
    AlignmentType alignment = kAlignNone;
    float left_indent = 0;
    float right_indent = 0;
    float space_before = 0;
    float space_after = 0;
    bool is_bookmark_target = false;
    Point bookmark_point{-1, -1};
};

struct ImageSpan {
    Rect rect;
    int32_t width = 0;
    int32_t height = 0;
    int32_t channels = 0;
    int32_t placement = 0;
    std::vector<uint8_t> pixels;
    bool is_drawing = false;  // a group of vector objects rather than one image object
    bool over_table = false;  // a drawing in a table, laid over it in front of its cells
};

class TextObject : public Object {
public:
    TextObject() : Object(kParagraph, Rect{}, 1, -1) {}
    TextObject(ObjectType type, const Rect& position, float score, int32_t index)
        : Object(type, position, score, index) {}

    int32_t line_spacing_multiple = 0;
    float first_line_indent = 0;
    float hanging_indent = 0;
    float line_spacing = 0;
    float rotation = 0;
    std::string text;
    std::set<float> tab_stops;
    std::vector<TextLine> lines;
    std::vector<ImageSpan> images;

    void remove_chars_in_rect(const Rect& r);
    bool is_no_chars() const;
    std::string get_text(bool line_breaks) const;
    std::wstring get_wtext(bool line_breaks) const;
    void merge(TextObject& other, bool by_line);
    void cleanup(bool limit_gap);
};

struct Fill {
    Rect rect;
    ShapeType kind = kHighlight;
    Color color;
};

struct Stroke {
    Rect rect;
    ShapeType kind = kUnderline;
    Color color;
    float width = 0;
    Point start;
    Point end;
};

struct Hyperlink {
    Rect rect;
    ShapeType kind = kLink;
    Color color;
    float dest_x = 0;
    float dest_y = 0;
    int32_t dest_page = -1;
    std::string uri;
};

class ImageObject : public Object {
public:
    ImageObject(ObjectType type, const Rect& position, float score, int32_t index)
        : Object(type, position, score, index) {}

    int32_t width = 0;
    int32_t height = 0;
    int32_t channels = 0;
    int32_t placement = 0;
    int32_t pixel_format = 2;
    std::vector<uint8_t> pixels;
    bool over_table = false;  // a drawing in a table, laid over it in front of its cells
};

// The pixel-format code of an image object made from `channels` channels.
int32_t pixel_format_for_channels(int32_t channels);

struct CellPosition {
    int32_t start_row = 0;
    int32_t end_row = 0;
    int32_t start_col = 0;
    int32_t end_col = 0;
};

enum CellBorderStyle : int32_t { kBorderSolid = 0, kBorderDotted = 1, kBorderDashed = 3, kBorderNone = 6 };

struct BorderInfo {
    float width = 0;
    Color color;
    CellBorderStyle style = kBorderNone;
    float distance = FLT_MAX;
    float coverage = 0;
};

struct CellBorderInfo {
    BorderInfo left;
    BorderInfo right;
    BorderInfo top;
    BorderInfo bottom;
    BorderInfo diagonal_down;  // top-left to bottom-right
    BorderInfo diagonal_up;    // top-right to bottom-left
};

class TableObject : public Object {
public:
    TableObject(ObjectType type, const Rect& position, float score, int32_t index)
        : Object(type, position, score, index) {}

    int32_t rows = 0;
    int32_t cols = 0;
    float angle = 0;
    std::string kind_text;
    std::string json;
    std::string html;
    TextObject text;
    std::vector<int32_t> height_of_rows;
    std::vector<int32_t> width_of_cols;
    std::vector<Color> cell_colors;
    std::vector<Rect> cell_rects;
    std::vector<Fill> fills;
    std::vector<Stroke> strokes;
    std::vector<Hyperlink> hyperlinks;
    std::vector<ImageSpan> images;
    std::vector<std::vector<TextObject>> cell_texts;
    std::vector<std::pair<CellPosition, Rect>> table_cells;
    std::vector<CellBorderInfo> cell_borders;
};

// The numbering format of a list level. The enumerator names are the WordprocessingML format
// names the Word writer writes; the values are those the page model and every writer store.
enum class LevelNumFmt : uint8_t {
    decimal = 0,
    upperRoman = 1,
    lowerRoman = 2,
    upperLetter = 3,
    lowerLetter = 4,
    ordinal = 5,
    cardinalText = 6,
    ordinalText = 7,
    hex = 8,
    chicago = 9,
    ideographDigital = 10,
    japaneseCounting = 11,
    aiueo = 12,
    iroha = 13,
    decimalFullWidth = 14,
    decimalHalfWidth = 15,
    japaneseLegal = 16,
    japaneseDigitalTenThousand = 17,
    decimalEnclosedCircle = 18,
    decimalFullWidth2 = 19,
    aiueoFullWidth = 20,
    irohaFullWidth = 21,
    decimalZero = 22,
    bullet = 23,
    ganada = 24,
    chosung = 25,
    decimalEnclosedFullstop = 26,
    decimalEnclosedParen = 27,
    decimalEnclosedCircleChinese = 28,
    ideographEnclosedCircle = 29,
    ideographTraditional = 30,
    ideographZodiac = 31,
    ideographZodiacTraditional = 32,
    taiwaneseCounting = 33,
    ideographLegalTraditional = 34,
    taiwaneseCountingThousand = 35,
    taiwaneseDigital = 36,
    chineseCounting = 37,
    chineseCountingThousand = 38,
    koreanDigital = 39,
    koreanCounting = 40,
    koreanLegal = 41,
    koreanDigital2 = 42,
    vietnameseCounting = 43,
    russianLower = 44,
    russianUpper = 45,
    none = 46,
    numberInDash = 47,
    hebrew1 = 48,
    hebrew2 = 49,
    arabicAlpha = 50,
    arabicAbjad = 51,
    hindiVowels = 52,
    hindiConsonants = 53,
    hindiNumbers = 54,
    hindiCounting = 55,
    thaiLetters = 56,
    thaiNumbers = 57,
    thaiCounting = 58,
};
inline constexpr LevelNumFmt kNumFmtDecimal = LevelNumFmt::decimal;
inline constexpr LevelNumFmt kNumFmtBullet = LevelNumFmt::bullet;

struct ListLevelStyle {
    int32_t start = 1;
    LevelNumFmt num_fmt = kNumFmtDecimal;
    std::string level_text;
    int32_t align_left = 0;
    int32_t left_indent = 0;
    int32_t hanging = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    bool shaded = false;
    Color shading_color;
    int32_t char_spacing = 0;
    int32_t char_scale = 100;
    float font_size = 0;
    std::string hint_font;
    std::string ascii_font;
    std::string east_asian_font;
    std::string high_ansi_font;
    std::string complex_font;
    std::string color;
};

struct ListNumberingStyle {
    int32_t num_id = -1;
    int32_t kind = 0;
    std::string name;
    std::vector<ListLevelStyle> levels;
};

struct ListItemInfo {
    int32_t level = -1;
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    char separator = '.';
    std::vector<int32_t> numbers;
};

class ListObject : public Object {
public:
    ListObject(ObjectType type, const Rect& position, float score, int32_t index)
        : Object(type, position, score, index) {}

    // Marker styles of one-marker-at-a-time classification.
    enum NumberingType : int32_t {
        kDecimalDot = 7,         // 12.
        kDecimalParen = 8,       // 3)
        kChineseComma = 9,       // 三、
        kUpperLetterDot = 10,    // B.
        kChineseInParens = 11,   // (二)
        kLowerLetterParen = 12,  // c)
        kLowerRomanDot = 13,     // iv.
        kNoStyle = 14,
        kLowerLetterDot = 16,    // b.
        kDecimalInParens = 17,   // (4)
    };

    bool is_heading = false;
    ListNumberingStyle numbering;
    std::vector<ListItemInfo> items_info;
    uint32_t bullet_char = 0;
    Color bullet_color;
    std::string bullet_font;
    TextObject text;
    std::vector<TextObject> items;
    std::vector<float> marker_gaps;  // one per item: its text's left edge minus the marker's right edge
};

class ReferenceObject : public Object {
public:
    ReferenceObject(ObjectType type, const Rect& position, float score, int32_t index)
        : Object(type, position, score, index) {}

    TextObject heading;
    std::vector<TextObject> entries;
};

struct CatalogueBody {
    int32_t page = -1;
    std::string anchor;
    int32_t leader = 0;
    std::wstring title;
    std::vector<std::wstring> title_parts;
    TextObject paragraph;
};

class CatalogueObject : public Object {
public:
    CatalogueObject(ObjectType type, const Rect& position, float score, int32_t index)
        : Object(type, position, score, index) {}

    TextObject heading;
    std::vector<CatalogueBody> entries;
};

// One object of a page: its own base fields and an owning pointer to the content of its kind.
class PageObject : public Object {
public:
    PageObject(ObjectType type, const Rect& position, float score, int32_t index);
    PageObject(PageObject&& other) noexcept;
    PageObject& operator=(PageObject&& other) noexcept;
    PageObject(const PageObject&) = delete;
    PageObject& operator=(const PageObject&) = delete;
    ~PageObject() override = default;

    TextObject* get_text() const;
    ImageObject* get_image() const;
    TableObject* get_table() const;
    ListObject* get_list() const;
    ReferenceObject* get_reference() const;
    CatalogueObject* get_catalogue() const;
    Object* get_content() const { return content.get(); }

    void scale(float factor);

    std::unique_ptr<Object> content;
};

struct FatObject {
    bool single_column = true;
    Rect rect;
    std::vector<PageObject> objects;

    void scale(float factor);
};

struct Column {
    Rect rect;
    std::vector<PageObject> objects;
};

struct Section {
    int32_t column_count = 1;
    float spacing = 0;
    float top_offset = 0;
    bool single_column = true;
    Rect rect;
    std::vector<Column> columns;
    bool first_pass = true;
    // The labelled boxes of a chart side by side: read row by row, each row left to right.
    bool chart = false;
};

struct Outline {
    int32_t page = 0;
    std::string title;
    std::vector<Outline> children;
};

struct Page {
    int32_t page_number = 0;
    float width = 0;
    float height = 0;
    bool horizontal = true;
    float margins[4] = {0, 0, 0, 0};  // left, top, right, bottom
    Rect content_rect;
    ImageSpan background;
    std::vector<Point> bookmark_points;
    std::vector<PageObject> headers;
    std::vector<PageObject> footers;
    std::vector<FatObject> fat_objects;
    std::vector<ImageSpan> images;
    std::vector<Section> sections;
};

}  // namespace nimbra::base
