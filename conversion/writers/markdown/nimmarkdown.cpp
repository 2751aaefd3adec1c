/*
 * Builds a Markdown document from a list of blocks and packs it with its pictures into a ZIP file.
 * Each block keeps its content until Render calls its GetString, so callers can go on filling a
 * block through the pointer they got when appending it. Plain paragraphs, titles and lists print
 * their text as given and expect it escaped, while HTML paragraphs and table cells take raw text
 * and escape it themselves. Blocks with pictures share one ImageInfo, which numbers the files and
 * maps each source to its name in the package. Save renders first, then adds the text and the
 * registered files to a staged archive that takes its final place only when complete.
 */
#include "conversion/writers/markdown/nimmarkdown.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>

#include "conversion/common/nimzip.h"
#include "conversion/utils/nim_directory.h"
#include "conversion/utils/nim_logger.h"
#include "conversion/writers/common/output_file.h"

namespace nimmarkdown {

namespace fs = std::filesystem;
using nimbra::utils::NimDirectory;
using nimbra::NIMLogger;

namespace {

// Two spaces before a newline are a hard line break in Markdown, so blocks that follow each other
// directly keep separate lines.
constexpr const char* kLineEnd = "  \n";

// The closing marks mirror the opening ones, as Markdown needs them properly nested: bold and
// strikethrough give "~~**x**~~". The text itself is not escaped.
std::string wrapped(const std::string& text, bool bold, bool italic, bool strikethrough)
{
    std::string open, close;
    if (strikethrough)
        open += "~~";
    if (bold)
        open += "**";
    if (italic)
        open += "*";
    if (italic)
        close += "*";
    if (bold)
        close += "**";
    if (strikethrough)
        close += "~~";
    return open + text + close;
}

// Stands for the '&' of a character reference in the text of an HTML block until the tree is
// printed, where the XML writer would escape an '&' itself.
constexpr char kReferenceMark = '\x01';

std::string print_tree(const pugi::xml_node& node)
{
    std::ostringstream out;
    // Unindented: Markdown readers take a block's lines indented by a tab for a code block, and
    // would show the tags as text.
    node.print(out, "", pugi::format_indent);
    // The XML writer writes the mark as a reference of its own.
    std::string printed = out.str();
    // An escaped '*' is held as the mark followed by "#42;". The XML writer prints that as
    // "&#01;#42;", and the replacement leaves "&#42;". The search goes on behind the inserted '&',
    // so nothing is replaced twice.
    static const std::string written = "&#01;";
    for (size_t at = printed.find(written); at != std::string::npos; at = printed.find(written, at + 1))
        printed.replace(at, written.size(), "&");
    return printed;
}

// The extension includes its dot, ".png" for "a/b.png", and is empty when the name has none.
std::string extension_of(const std::string& path)
{
    return NimDirectory::path_to_u8str(NimDirectory::u8str_to_path(path).extension());
}

// Loads the whole file into memory. An empty file counts as success with empty bytes; false means
// it could not be opened or reading broke off.
bool read_file(const std::string& path, std::string& bytes)
{
    std::ifstream in(NimDirectory::u8str_to_path(path), std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Reuses an attribute that is already there, because append_attribute would add a second one of
// the same name.
void set_attribute(pugi::xml_node node, const char* name, const std::string& value)
{
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        attribute = node.append_attribute(name);
    attribute.set_value(value.c_str());
}

// The shared counter keeps names apart even when sources are called the same: "a/pic.png" and
// "b/pic.png" become "image0.png" and "image1.png". The returned name has no folder; callers put
// "images/" before it, as FlushImageData does for the archive entry, and the two must agree.
std::string register_file(ImageInfo& registry, const std::string& source)
{
    const std::string local = "image" + std::to_string(registry.image_count++) + extension_of(source);
    registry.image_files[source] = local;
    registry.local_names[local] = true;
    return local;
}

}  // namespace

// --- escaping ---

namespace {

// Looks at the escaped output so far, not at the input, so a character counts as first only if
// nothing was written before it on its line.
bool is_line_start(const std::string& out)
{
    return out.empty() || out.back() == '\n';
}

// Plain ranges instead of std::isalnum, which depends on the locale and must not be given the
// negative values that bytes of UTF-8 text can have in a char.
bool is_ascii_alnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

namespace {

// The escapes of text in Markdown; inside an HTML block the XML writer escapes '<', '>' and '&'.
std::string escape_markdown(const std::string& text, bool in_html)
{
    std::string out;
    // A mark already in the text would be printed as a bare '&' by print_tree, so marks are
    // removed first. The cleaned text has none left, which ends the recursion after one step.
    if (in_html && text.find(kReferenceMark) != std::string::npos) {
        std::string clean = text;
        std::erase(clean, kReferenceMark);  // a control character, never text
        return escape_markdown(clean, true);
    }
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The NUL stands for the end of the text, so a '&' in last place is not escaped.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        bool escape = false;
        switch (c) {
        case '\\': case '`': case '*': case '_': case '[': case ']':
        case '$': case '|': case '~': case '^':
            escape = true;
            break;
        case '<': case '>':
            escape = !in_html;
            break;
        // "AT&T" is escaped because a letter follows, "R & D" is not.
        case '&':  // only where it could start an entity
            escape = !in_html && (is_ascii_alnum(next) || next == '#');
            break;
        // An address such as "a@b" stays as it is, while "see @b" is escaped.
        case '@':  // only where it could start a citation
            escape = out.empty() || out.back() == ' ' || out.back() == '\n' || out.back() == '-';
            break;
        // At the start of a line these can open a heading or a list item or underline a heading;
        // further on, as in "a - b", they are plain text.
        case '#': case '-': case '+': case '=':
            escape = is_line_start(out);
            break;
        case '.': case ')': {
            // "12." or "3)" opening a line would start an ordered list.
            size_t start = out.size();
            // Steps back over the digits just written. For "12." it reaches the start of the line,
            // so the dot is escaped; for "v12." it stops at the "v", and for a dot without digits
            // it does not move, so neither is.
            while (start > 0 && out[start - 1] >= '0' && out[start - 1] <= '9')
                --start;
            escape = start < out.size() && (start == 0 || out[start - 1] == '\n');
            break;
        }
        default:
            break;
        }
        if (escape && in_html) {
            // A character reference: read as the character by Markdown readers that read the
            // block's text as Markdown and by those that pass it on as HTML alike, where a
            // backslash would show in the second.
            out += kReferenceMark;
            // The byte value serves as the code point, which holds because the characters chosen
            // above are all ASCII. The mark becomes the '&' in print_tree.
            out += "#" + std::to_string(int((unsigned char)c)) + ";";
            continue;
        }
        if (escape)
            out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

// For text that goes into plain Markdown blocks. Apply it once only, as a second pass would escape
// the backslashes of the first.
std::string EscapeText(const std::string& text)
{
    return escape_markdown(text, false);
}

// The result may contain marks, so it must be placed in an XML tree and printed with print_tree,
// not written out directly.
std::string EscapeHtmlText(const std::string& text)
{
    return escape_markdown(text, true);
}

// The fence is one backtick longer than the longest run inside, and at least three long, so no
// line of the text can close it: a text containing "```" gets a fence of four. Newlines at the end
// are dropped to avoid blank lines before the closing fence. The result has no newline of its own,
// since the paragraph that holds it adds one.
std::string CodeBlock(const std::string& text)
{
    size_t longest = 0, run = 0;
    for (char c : text) {
        run = c == '`' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    const std::string fence(std::max<size_t>(3, longest + 1), '`');
    std::string body = text;
    while (!body.empty() && body.back() == '\n')
        body.pop_back();
    return fence + "\n" + body + "\n" + fence;
}

// --- paragraphs and titles ---

Paragraph::Paragraph(const std::string& text, bool bold, bool italic, bool strikethrough)
{
    SetText(text, bold, italic, strikethrough);
}

// Replaces what was there. Emphasis marks are added around the text as it stands, so special
// characters in it must already be escaped.
void Paragraph::SetText(const std::string& text, bool bold, bool italic, bool strikethrough)
{
    text_ = wrapped(text, bold, italic, strikethrough);
}

void Paragraph::AppendText(const std::string& text, bool bold, bool italic, bool strikethrough)
{
    text_ += wrapped(text, bold, italic, strikethrough);
}

void Paragraph::PrependText(const std::string& text, bool bold, bool italic, bool strikethrough)
{
    text_ = wrapped(text, bold, italic, strikethrough) + text_;
}

// Backslashes do not escape inside a code span, so the text goes in as given and must not contain
// a backtick.
void Paragraph::AppendCodeText(const std::string& text)
{
    text_ += "`" + text + "`";
}

// An empty paragraph gives a line of two spaces, which Markdown reads as blank; AppendLineBreak
// builds on this.
std::string Paragraph::GetString()
{
    return text_ + kLineEnd;
}

Title::Title() : Title(1) {}

// Markdown knows heading levels 1 to 6; any other value becomes 1 here, whereas SetTitleLevel
// ignores it and keeps the level it had.
Title::Title(int level) : paragraph_(std::make_shared<Paragraph>()), level_(level >= 1 && level <= 6 ? level : 1) {}

Title::Title(int level, const std::string& text, bool bold, bool italic, bool strikethrough)
    : paragraph_(std::make_shared<Paragraph>(text, bold, italic, strikethrough)),
      level_(level >= 1 && level <= 6 ? level : 1)
{
}

void Title::SetTitleLevel(int level)
{
    if (level >= 1 && level <= 6)
        level_ = level;
}

// The paragraph supplies the line end, so level 2 with "Intro" gives "## Intro" and the hard
// break.
std::string Title::GetString()
{
    return std::string(level_, '#') + " " + paragraph_->GetString();
}

// --- lists ---

std::shared_ptr<Paragraph> Orderlist::AppendPart(const std::string& text, bool bold, bool italic)
{
    parts_.push_back(std::make_shared<Paragraph>(text, bold, italic, false));
    return parts_.back();
}

std::shared_ptr<Paragraph> Orderlist::AppendPart()
{
    parts_.push_back(std::make_shared<Paragraph>());
    return parts_.back();
}

bool Orderlist::RemovePart(int index)
{
    if (index < 0 || index >= (int)parts_.size())
        return false;
    parts_.erase(parts_.begin() + index);
    return true;
}

// Compares pointers, not text, so only the very paragraph that AppendPart returned is removed. A
// null part changes nothing and counts as success.
bool Orderlist::RemovePart(const std::shared_ptr<Paragraph>& part)
{
    if (!part)
        return true;
    for (auto it = parts_.begin(); it != parts_.end(); ++it) {
        if (*it == part) {
            parts_.erase(it);
            return true;
        }
    }
    return false;
}

// Numbers are given while printing, so they stay consecutive after parts have been removed.
std::string Orderlist::GetString()
{
    std::string result;
    int count = 1;
    for (const auto& part : parts_)
        result += std::to_string(count++) + ". " + part->GetString();
    return result;
}

// Both constructors put in a first node, because the methods that append lower, brother and upper
// nodes read nodes_.back() for the level and need one to exist.
Unorderlist::Unorderlist()
{
    add(std::make_shared<Paragraph>(), 0);
}

Unorderlist::Unorderlist(const std::string& text, bool bold, bool italic, bool strikethrough, int level)
{
    add(std::make_shared<Paragraph>(text, bold, italic, strikethrough), level);
}

std::shared_ptr<Paragraph> Unorderlist::add(std::shared_ptr<Paragraph> paragraph, int level)
{
    nodes_.push_back({paragraph, level});
    return paragraph;
}

// The level is taken from the node added last, wherever it came from: after a node at level 1 this
// one gets level 2.
std::shared_ptr<Paragraph> Unorderlist::AppendLowerNode(const std::string& text, bool bold, bool italic,
                                                        bool strikethrough)
{
    return add(std::make_shared<Paragraph>(text, bold, italic, strikethrough), nodes_.back().level + 1);
}

std::shared_ptr<Paragraph> Unorderlist::AppendLowerNode()
{
    return add(std::make_shared<Paragraph>(), nodes_.back().level + 1);
}

std::shared_ptr<Paragraph> Unorderlist::AppendBrotherNode(const std::string& text, bool bold, bool italic,
                                                          bool strikethrough)
{
    return add(std::make_shared<Paragraph>(text, bold, italic, strikethrough), nodes_.back().level);
}

std::shared_ptr<Paragraph> Unorderlist::AppendBrotherNode()
{
    return add(std::make_shared<Paragraph>(), nodes_.back().level);
}

// Climbs from the level of the last node. From level 1 with two steps the result would be -1; then
// nothing is added and the caller gets null, so the result needs a check.
std::shared_ptr<Paragraph> Unorderlist::AppendUpperNode(const std::string& text, bool bold, bool italic,
                                                        bool strikethrough, int steps)
{
    const int level = nodes_.back().level - steps;
    if (level < 0)
        return nullptr;
    return add(std::make_shared<Paragraph>(text, bold, italic, strikethrough), level);
}

std::shared_ptr<Paragraph> Unorderlist::AppendUpperNode(int steps)
{
    const int level = nodes_.back().level - steps;
    if (level < 0)
        return nullptr;
    return add(std::make_shared<Paragraph>(), level);
}

std::string Unorderlist::GetString()
{
    std::string result;
    for (const auto& node : nodes_) {
        // One tab per level makes the nesting. The constructor accepts any level, and a negative
        // one would be converted to a huge string length without the lower bound.
        if (node.paragraph)
            result += std::string(std::max(node.level, 0), '\t') + "- " + node.paragraph->GetString();
    }
    return result;
}

// --- HTML paragraphs ---

Paragraph_html::Paragraph_html()
{
    // The div is the root that GetString prints; each text node becomes a "p" inside it.
    paragraph_node_ = tree_.append_child("div");
}

Paragraph_html::Paragraph_html(const std::string& text, const std::string& style) : Paragraph_html()
{
    AppendTextNode(text, style);
}

// The new node becomes the current one, which the two SetCurrentNode methods then change. The text
// is taken raw and escaped here.
void Paragraph_html::AppendTextNode(const std::string& text, const std::string& style)
{
    if (!paragraph_node_)
        return;
    current_node_ = paragraph_node_.append_child("p");
    current_node_.text().set(EscapeHtmlText(text).c_str());
    SetCurrentNodeTextStyle(style);
}

void Paragraph_html::SetCurrentNodeText(const std::string& text)
{
    if (current_node_)
        current_node_.text().set(EscapeHtmlText(text).c_str());
}

void Paragraph_html::SetCurrentNodeTextStyle(const std::string& style)
{
    if (!current_node_)
        return;
    std::string value = style;
    // Without the semicolon the caller's last property would run into the fixed part: "color:red"
    // must become "color:red;margin-right: -4px;display: inline;". The inline display keeps the
    // pieces of one paragraph on one line.
    if (!value.empty() && value.back() != ';')
        value += ";";
    set_attribute(current_node_, "style", value + "margin-right: -4px;display: inline;");
}

// Replaces the whole style of the div and leaves the styles of its text nodes alone.
void Paragraph_html::SetParagraphStyle(const std::string& style)
{
    if (paragraph_node_)
        set_attribute(paragraph_node_, "style", style);
}

// The printed tree already ends in a newline, so the line end adds a blank line. That closes the
// HTML block for Markdown readers, which then take what follows as Markdown again.
std::string Paragraph_html::GetString()
{
    return print_tree(paragraph_node_) + kLineEnd;
}

// --- images ---

Image::Image(std::shared_ptr<ImageInfo> registry) : registry_(std::move(registry))
{
    // Only the div exists so far. Until SetImagePath creates the picture node, the size and alt
    // setters do nothing and GetString gives an empty string.
    tree_.append_child("div");
}

Image::Image(std::shared_ptr<ImageInfo> registry, const std::string& path, const std::string& alt, int height,
             int width, const std::string& alignment)
    : registry_(std::move(registry))
{
    pugi::xml_node div = tree_.append_child("div");
    div.append_attribute("style").set_value(("text-align: " + alignment + "; display: block;").c_str());
    image_node_ = div.append_child("img");
    image_node_.append_attribute("src").set_value(GetImageLocalName(path, true).c_str());
    // A zero means the size is not known; leaving the attribute out lets the reader show the
    // picture in its natural size.
    if (height != 0)
        image_node_.append_attribute("height").set_value(height);
    if (width != 0)
        image_node_.append_attribute("width").set_value(width);
    image_node_.append_attribute("alt").set_value(alt.c_str());
}

Image::Image(std::shared_ptr<ImageInfo> registry, const std::string& suffix, const std::vector<unsigned char>& bytes,
             int height, int width, const std::string& alignment, const std::string& alt)
    : registry_(std::move(registry))
{
    const std::string local = GetImageLocalName(suffix, false);
    registry_->image_data[local] = bytes;
    pugi::xml_node div = tree_.append_child("div");
    div.append_attribute("style").set_value(("text-align: " + alignment).c_str());
    image_node_ = div.append_child("img");
    SetImagePath(local);
    SetImageSize(height, width);
    SetImageAlt(alt);
}

// Decides what the "src" of a picture says. With from_file false, text is a suffix and a new
// numbered name is made for it. Otherwise a web address or a path that does not exist is returned
// unchanged, and an existing file is registered: the first one, "figs/a.png", gives
// "images/image0.png".
std::string Image::GetImageLocalName(const std::string& text, bool from_file)
{
    if (!from_file) {
        const std::string local = "image" + std::to_string(registry_->image_count++) + text;
        registry_->local_names[local] = false;
        return "images/" + local;
    }
    if (text.empty())
        return {};
    static const std::regex web("^(http|https)://");
    if (std::regex_search(text, web))
        return text;
    std::error_code error;
    // With the error code, a check that fails does not throw but counts as a missing file.
    if (!fs::exists(NimDirectory::u8str_to_path(text), error))
        return text;
    return "images/" + register_file(*registry_, text);
}

// Creates the picture node on first use. An existing file is registered under a new name, so the
// counter moves on even if the picture had a source before.
void Image::SetImagePath(const std::string& path)
{
    if (!image_node_)
        image_node_ = tree_.first_child().append_child("img");
    set_attribute(image_node_, "src", GetImageLocalName(path, true));
}

// Writes both values as they are, zeros included, unlike the constructor that takes a path.
void Image::SetImageSize(int height, int width)
{
    if (!image_node_)
        return;
    set_attribute(image_node_, "height", std::to_string(height));
    set_attribute(image_node_, "width", std::to_string(width));
}

void Image::SetImageAlt(const std::string& alt)
{
    if (image_node_)
        set_attribute(image_node_, "alt", alt);
}

void Image::SetImageAlign(const std::string& alignment)
{
    set_attribute(tree_.first_child(), "style", "text-align: " + alignment);
}

std::string Image::GetString()
{
    if (!image_node_)
        return {};
    return print_tree(tree_.first_child()) + kLineEnd;
}

// The source is read completely before the target is opened, so an unreadable source does not
// truncate an existing file. The folder must exist already, as opening a stream does not create
// it.
bool Image::CopyImageToImages(const std::string& source, const std::string& name, const std::string& folder)
{
    if (source.empty() || name.empty())
        return false;
    std::string bytes;
    if (!read_file(source, bytes))
        return false;
    std::ofstream out(NimDirectory::u8str_to_path(folder) / NimDirectory::u8str_to_path(name),
                      std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(bytes.data(), (std::streamsize)bytes.size());
    // Closed before the test, because buffered bytes may reach the disk only now and a full disk
    // would show only here.
    out.close();
    return !out.fail();
}

// --- tables ---

void Tablecell::AppendImage(const std::shared_ptr<ImageInfo>& registry, const std::string& source,
                            const std::string& alt, int height, int width)
{
    // A negative size drops the picture before it is registered; zero is accepted and leaves the
    // attribute out when printed. The source is registered without a look at the disk, so it must
    // be the path of a file.
    if (height < 0 || width < 0)
        return;
    images_.push_back({"images/" + register_file(*registry, source), alt, height, width});
}

// Starts over with a cell of its own in each place, one row by one column in size. Earlier cells
// and the printed tree are discarded.
void Table::Create(int rows, int columns)
{
    grid_.clear();
    tree_.reset();
    for (int r = 0; r < rows; ++r) {
        grid_.emplace_back();
        for (int c = 0; c < columns; ++c)
            grid_.back().push_back(std::make_shared<Tablecell>(Cell{r, c, 1, 1}));
    }
}

// Points each place of the area at the same cell object, clipped to the grid. One cell can thus
// stand in several places, which GetString has to allow for.
void Table::place(const Cell& area, const std::shared_ptr<Tablecell>& cell)
{
    for (int r = area.row; r < area.row + area.rowspan && r < (int)grid_.size(); ++r)
        for (int c = area.col; c < area.col + area.colspan && c < (int)grid_[r].size(); ++c)
            grid_[r][c] = cell;
}

// Joins two cells that share a full edge, in either order of arguments, and returns the left or
// upper one, which grows. Anything else gives null and leaves the grid unchanged, so cells that do
// not form a rectangle together are never merged.
std::shared_ptr<Tablecell> Table::MergeCell(const std::shared_ptr<Tablecell>& first,
                                            const std::shared_ptr<Tablecell>& second)
{
    if (!first || !second || first->empty() || second->empty())
        return nullptr;
    if (first == second)
        return first;
    const Cell a = *first->GetCellInfo(), b = *second->GetCellInfo();
    if (a.row == b.row) {
        if (a.col == b.col || a.rowspan != b.rowspan)
            return nullptr;
        const auto& left = a.col < b.col ? first : second;
        const auto& right = a.col < b.col ? second : first;
        Cell& l = *left->GetCellInfo();
        // A copy is needed: place() may drop the last pointer to the right cell while it is still
        // reading this area.
        const Cell r = *right->GetCellInfo();
        // The right cell must begin where the left one ends: a left cell at column 1 spanning 2
        // needs a neighbour at column 3.
        if (r.col - l.col != l.colspan)
            return nullptr;
        place(r, left);
        l.colspan += r.colspan;
        return left;
    }
    if (a.col == b.col && a.colspan == b.colspan) {
        const auto& upper = a.row < b.row ? first : second;
        const auto& lower = a.row < b.row ? second : first;
        Cell& u = *upper->GetCellInfo();
        const Cell l = *lower->GetCellInfo();
        if (l.row - u.row != u.rowspan)
            return nullptr;
        u.rowspan += l.rowspan;
        place(l, upper);
        return upper;
    }
    return nullptr;
}

// A table whose cells each take one grid place and hold no picture, as a pipe table: the form
// Markdown readers (pandoc, GitHub) read as a table; the first row is its header row. Empty
// when the table needs the HTML form.
std::string Table::PipeTable() const
{
    if (grid_.empty() || grid_[0].empty())
        return {};
    std::string out;
    for (size_t r = 0; r < grid_.size(); ++r) {
        out += "|";
        for (const auto& cell : grid_[r]) {
            // One unsuitable cell is enough to give up the whole pipe form, whatever has been
            // collected so far.
            if (!cell || cell->empty())
                return {};
            const Cell& info = *cell->GetCellInfo();
            if (info.colspan != 1 || info.rowspan != 1 || !cell->images().empty())
                return {};
            std::string text;
            for (const auto& part : cell->texts()) {
                std::string escaped = EscapeText(part);
                // A pipe table row must stay on one line, so line ends inside a cell become
                // spaces. A '|' in the text has been escaped just before and does not split the
                // cell.
                std::replace(escaped.begin(), escaped.end(), '\n', ' ');
                // Several texts in a cell are separated by one space; an empty one adds none.
                text += (text.empty() || escaped.empty() ? "" : " ") + escaped;
            }
            out += " " + text + " |";
        }
        out += "\n";
        // The line of dashes must follow the first row directly, with as many columns as it has;
        // without it readers do not recognise a table.
        if (r == 0) {
            out += "|";
            for (size_t c = 0; c < grid_[0].size(); ++c)
                out += " --- |";
            out += "\n";
        }
    }
    return out;
}

std::string Table::GetString()
{
    // The newline in front separates the table from a text line above, and the line end behind it
    // makes a blank line that closes the table.
    if (const std::string pipe = PipeTable(); !pipe.empty())
        return "\n" + pipe + kLineEnd;
    pugi::xml_node table = tree_.child("table");
    if (!table)
        table = tree_.append_child("table");
    // Rows of an earlier call are removed, so printing again after a change does not repeat them.
    while (table.first_child())
        table.remove_child(table.first_child());
    std::set<const Tablecell*> visited;
    for (const auto& row : grid_) {
        pugi::xml_node tr = table.append_child("tr");
        for (const auto& cell : row) {
            // A merged cell stands in several places but is printed only at the first, its top
            // left corner; the set remembers the cells already met.
            if (!cell || !visited.insert(cell.get()).second || cell->empty())
                continue;
            const Cell& info = *cell->GetCellInfo();
            // Places covered by a neighbour are marked with zero spans and must not produce a
            // "td", which would push the rest of the row to the right.
            if (info.colspan <= 0 || info.rowspan <= 0)
                continue;
            pugi::xml_node td = tr.append_child("td");
            td.append_attribute("colspan").set_value(info.colspan);
            td.append_attribute("rowspan").set_value(info.rowspan);
            td.append_attribute("style").set_value(cell->GetTableCellStyle().c_str());
            for (const auto& image : cell->images()) {
                pugi::xml_node node = td.append_child("img");
                node.append_attribute("src").set_value(image.src.c_str());
                if (!image.alt.empty())
                    node.append_attribute("alt").set_value(image.alt.c_str());
                if (image.height > 0)
                    node.append_attribute("height").set_value(image.height);
                if (image.width > 0)
                    node.append_attribute("width").set_value(image.width);
            }
            for (const auto& text : cell->texts()) {
                pugi::xml_node p = td.append_child("p");
                p.append_attribute("style").set_value(cell->text_style().c_str());
                // The text is escaped only now, because the pipe form needs backslashes and this
                // form needs character references.
                p.text().set(EscapeHtmlText(text).c_str());
            }
        }
    }
    return print_tree(table) + kLineEnd;
}

// --- the container and its package ---

Markdown::Markdown() : image_info_(std::make_shared<ImageInfo>()) {}

// The block is already part of the document when it is returned; what the caller adds to it later
// still appears in the output.
std::shared_ptr<Title> Markdown::AppendTitle(int level)
{
    return add(std::make_shared<Title>(level));
}

std::shared_ptr<Title> Markdown::AppendTitle(const std::string& text, bool bold, bool italic, bool strikethrough,
                                             int level)
{
    return add(std::make_shared<Title>(level, text, bold, italic, strikethrough));
}

std::shared_ptr<Paragraph> Markdown::AppendParagraph(const std::string& text)
{
    return add(std::make_shared<Paragraph>(text, false, false, false));
}

std::shared_ptr<Paragraph> Markdown::AppendParagraph()
{
    return add(std::make_shared<Paragraph>());
}

std::shared_ptr<Orderlist> Markdown::AppendOrderList()
{
    return add(std::make_shared<Orderlist>());
}

std::shared_ptr<Unorderlist> Markdown::AppendUnorderList()
{
    return add(std::make_shared<Unorderlist>());
}

std::shared_ptr<Unorderlist> Markdown::AppendUnorderList(const std::string& text, bool bold, bool italic,
                                                         bool strikethrough, int level)
{
    return add(std::make_shared<Unorderlist>(text, bold, italic, strikethrough, level));
}

void Markdown::AppendLineBreak()
{
    add(std::make_shared<Paragraph>());
}

// The newline in front leaves an empty line above the rule, so it is not joined to a paragraph
// before it.
void Markdown::AppendSplitLine()
{
    add(std::make_shared<Paragraph>("\n___", false, false, false));
}

// Behaves as AppendParagraph with a text does; neither escapes, so Markdown syntax in the text
// takes effect.
void Markdown::AppendRawString(const std::string& text)
{
    add(std::make_shared<Paragraph>(text, false, false, false));
}

std::shared_ptr<Paragraph_html> Markdown::AppendParagraph_html()
{
    return add(std::make_shared<Paragraph_html>());
}

std::shared_ptr<Paragraph_html> Markdown::AppendParagraph_html(const std::string& text, const std::string& style)
{
    return add(std::make_shared<Paragraph_html>(text, style));
}

std::shared_ptr<Image> Markdown::AppendImage(const std::string& path)
{
    return AppendImage(path, "", 0, 0, "center");
}

// Passing the document's own registry keeps picture names unique across its blocks. The file must
// exist now to be registered and must still be there at Save, when its bytes are read.
std::shared_ptr<Image> Markdown::AppendImage(const std::string& path, const std::string& alt, int height, int width,
                                             const std::string& alignment)
{
    return add(std::make_shared<Image>(image_info_, path, alt, height, width, alignment));
}

std::shared_ptr<Table> Markdown::AppendTable(int rows, int columns)
{
    return add(std::make_shared<Table>(rows, columns));
}

std::string Markdown::Render()
{
    std::string text;
    for (const auto& block : blocks_)
        text += block->GetString();
    return text;
}

bool Markdown::AddFileToZip(nimbra::nimzip::Writer& archive, const std::string& file, const std::string& entry)
{
    std::string bytes;
    if (!read_file(file, bytes))
        return false;
    // Stored without compression, since picture formats such as JPEG and PNG are compressed
    // already.
    return archive.add(entry, bytes, nimbra::nimzip::Writer::Method::Store);
}

// A source that can no longer be read is logged and skipped, and the package still counts as
// complete. Only a failed write to the archive clears the flag, which may be null if the caller
// does not need it.
void Markdown::FlushImageData(nimbra::nimzip::Writer& archive, bool* complete)
{
    // std::map keeps the source paths in byte order.
    for (const auto& [source, local] : image_info_->image_files) {
        std::string bytes;
        if (!read_file(source, bytes)) {
            NIMLogger::warning() << "Save\t" << "image left out of the package: " << source;
            continue;
        }
        if (!archive.add("images/" + local, bytes, nimbra::nimzip::Writer::Method::Store) && complete)
            *complete = false;
    }
    image_info_->image_files.clear();
}

// Goes through subfolders too, but names each entry by the prefix and the bare file name, so the
// folder structure is flattened.
bool Markdown::AddDirectoryToZip(nimbra::nimzip::Writer& archive, const std::string& folder, const std::string& prefix)
{
    std::error_code error;
    fs::recursive_directory_iterator it(NimDirectory::u8str_to_path(folder), error), end;
    if (error)
        return false;
    bool complete = true;
    for (; it != end; it.increment(error)) {
        if (error)
            return false;
        if (it->is_regular_file(error))
            complete = AddFileToZip(archive, NimDirectory::path_to_u8str(it->path()),
                                    prefix + "/" + NimDirectory::path_to_u8str(it->path().filename())) && complete;
    }
    // When increment fails, the iterator becomes the end and the loop stops, so the error has to
    // be tested once more here.
    return complete && !error;
}

// For "out/report.md" the package is "out/report.zip" and holds the text as "report.md" with the
// pictures under "images/". A path without a folder means the current one.
bool Markdown::Save(const std::string& path)
{
    const std::string text = Render();
    const fs::path file = NimDirectory::u8str_to_path(path);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string package =
        NimDirectory::path_to_u8str(folder / NimDirectory::u8str_to_path(
                                                 NimDirectory::path_to_u8str(file.stem()) + ".zip"));
    // The archive is built under a temporary name, so a failure on the way leaves no half-written
    // package in the final place.
    const std::string staged = nimbra::writers::staging_path(package);
    nimbra::nimzip::Writer archive;
    if (!archive.open(staged, 6)) {
        NIMLogger::error() << "Save\t" << "Failed to open file: " << package;
        image_info_->image_files.clear();
        return false;
    }
    bool complete = archive.add(NimDirectory::path_to_u8str(file.filename()), text);
    FlushImageData(archive, &complete);
    // close() comes first in the expression because the archive must be closed even after a failed
    // add, before the staged file is discarded or moved.
    complete = archive.close() && complete;
    if (!complete) {
        nimbra::writers::discard_staged(staged);
        NIMLogger::error() << "Save\t" << "Failed to write file: " << package;
        return false;
    }
    return nimbra::writers::commit_staged(staged, package);
}

}  // namespace nimmarkdown
