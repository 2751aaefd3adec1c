/*
 * Turns the collected pages into blocks of a nimmarkdown::Markdown document and saves it.
 * write_output walks the pages, and WritePage hands each object by its kind to a writer that
 * appends to document_, so the blocks stand in the order of the objects. Neighbouring reference
 * objects are held back and written together. A figure is saved to disk before its block is
 * appended, because the document looks for the file at that moment. Text for paragraphs, titles
 * and lists is escaped here, while text for HTML paragraphs and tables is passed raw, as those
 * escape it themselves.
 */
#include "conversion/writers/markdown/markdown.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "conversion/reconstruction/pdf_postprocessor.h"
#include "conversion/utils/nim_cv_utils.h"
#include "conversion/utils/nim_directory.h"

namespace nimbra::conversion::markdown {

using namespace nimbra::base;
using nimbra::utils::NimDirectory;

namespace {

// Text set wholly in a typewriter face (TeX's cmtt, Courier, a "Mono" face) is code.
bool in_typewriter_face(const TextObject& text)
{
    // A name matches when it contains one of these parts in any letter case, so "CourierNew-Bold"
    // matches through "courier". Each span with visible text must match by one of its two names; a
    // single word in another face makes the whole text ordinary.
    static const char* const kNames[] = {"mono", "courier", "cmtt", "typewriter", "consol"};
    bool any = false;
    for (const TextLine& line : text.lines) {
        for (const TextSpan& span : line.spans) {
            if (span.text.find_first_not_of(' ') == std::string::npos)
                continue;
            // The PDF's own font name, or the installed face that stands in for it.
            bool typewriter = false;
            for (const std::string* name : {&span.style.source_font_name, &span.style.font_name}) {
                std::string lowered = *name;
                for (char& c : lowered)
                    c = char(std::tolower((unsigned char)c));
                typewriter = typewriter || std::any_of(std::begin(kNames), std::end(kNames), [&](const char* k) {
                                 return lowered.find(k) != std::string::npos;
                             });
            }
            if (!typewriter)
                return false;
            any = true;
        }
    }
    // Still false when there were no spans or only blank ones, so an empty text is not taken for
    // code.
    return any;
}

// The lines of a listing, each indented by as many character widths as it starts right of the
// listing's leftmost line.
std::string listing_text(const TextObject& text)
{
    // The face's advance: the smallest step from one character to the next.
    float left = 0, pitch = 0;
    bool first = true;
    for (const TextLine& line : text.lines) {
        if (line.spans.empty())
            continue;
        // Lines without spans are left out of the minimum, so an empty line cannot shift the
        // indent of the others.
        left = first ? line.rect.x0 : std::min(left, line.rect.x0);
        first = false;
        for (const TextSpan& span : line.spans)
            for (size_t k = 1; k < span.chars.size(); ++k) {
                // Steps of half a unit or less, as between characters drawn over each other, are
                // ignored: a pitch near zero would give far too many spaces.
                const float step = span.chars[k].origin.x - span.chars[k - 1].origin.x;
                if (step > 0.5f && (pitch == 0 || step < pitch))
                    pitch = step;
            }
    }
    std::string out;
    for (const TextLine& line : text.lines) {
        // With left at 72, pitch 6 and a line starting at 96, steps is 4 and the line gets four
        // spaces. Without a pitch no line is indented. A line without spans may start left of the
        // minimum, which the clamp turns into 0, and the upper bound keeps a very small pitch from
        // producing endless indents.
        const float steps = pitch > 0 ? (line.rect.x0 - left) / pitch : 0;
        out += std::string(size_t(std::clamp(std::lround(steps), 0L, 200L)), ' ') + line.get_text() + "\n";
    }
    return out;
}

}  // namespace

Markdown::Markdown(const std::string& input_path, const std::string& password, const std::string& output_path,
                   const ConvertOptions& options)
    : OutputWriter(input_path, password, output_path, kConvertMarkdown, options)
{
}

// Finishing has to start here and not in the base destructor: in this body virtual calls still
// reach this class's write_output, and document_ still exists.
Markdown::~Markdown()
{
    finish_on_destruction();
}

// Every page must be in the model before Save, which renders all blocks at once. Blocks are only
// ever added here, so a second call would write the pages twice.
bool Markdown::write_output()
{
    for (const Page& page : pages_)
        WritePage(page);
    return document_.Save(output_path_);
}

// References gather in run across columns and sections until an object of another kind comes. The
// pointers in run refer into the page, so they hold only as long as it does.
void Markdown::WritePage(const Page& page)
{
    std::vector<const ReferenceObject*> run;
    auto end_run = [&] {
        if (!run.empty())
            WriteReferenceGroupToMd(run);
        run.clear();
    };
    for (const Section& section : page.sections) {
        for (const Column& column : section.columns) {
            for (const PageObject& object : column.objects) {
                if (object.type == kReference) {
                    if (const ReferenceObject* reference = object.get_reference())
                        run.push_back(reference);
                    continue;
                }
                // Written before the object itself, so that the references keep their place ahead
                // of it.
                end_run();
                switch (object.type) {
                case kParagraph: case kTitle: case kFormula: case kPageNumber: case kFigureTitle:
                case kFigureCaption: case kTableTitle: case kTableCaption: case kCode: case kAlgorithm:
                    if (const TextObject* text = nimbra::reconstruction::paragraph_of(object))
                        WriteTextObjectToMd(*text, object.type);
                    break;
                case kStandardTable: case kUnstandardTable:
                    if (const TableObject* table = object.get_table())
                        WriteTableObjectToMd(*table);
                    break;
                case kOrderedList: case kUnorderedList:
                    if (const ListObject* list = object.get_list())
                        WriteListObjectToMd(*list);
                    break;
                case kFigure:
                    if (const ImageObject* image = object.get_image())
                        WriteImageObjectToMd(*image, page);
                    break;
                case kCatalogue:
                    if (const CatalogueObject* catalogue = object.get_catalogue())
                        WriteCatalogueObjectToTxt(*catalogue);
                    break;
                // Kinds without a case, headers and footers among them, write nothing, yet they
                // have already ended the run of references.
                default:
                    break;
                }
            }
        }
    }
    // References at the foot of the page are still waiting here; they must go out before the page
    // mark.
    end_run();
    WritePageEnd(page.page_number);
}

// The line break appended after paragraphs and code puts a blank line below them; without it the
// next paragraph would be read as part of the same one. A title needs none, because a heading ends
// with its line.
void Markdown::WriteTextObjectToMd(const TextObject& text, ObjectType kind)
{
    if (output_path_.empty() || text.lines.empty())
        return;
    switch (kind) {
    case kParagraph: case kFormula: case kPageNumber:
        // Only paragraphs are tested for the typeface; a formula or page number in a typewriter
        // face stays ordinary text.
        if (kind == kParagraph && in_typewriter_face(text)) {
            document_.AppendRawString(nimmarkdown::CodeBlock(listing_text(text)));
            document_.AppendLineBreak();
            break;
        }
        document_.AppendParagraph(nimmarkdown::EscapeText(text.get_text(false)));
        document_.AppendLineBreak();
        break;
    case kCode: case kAlgorithm:
        document_.AppendRawString(nimmarkdown::CodeBlock(text.get_text(true)));
        document_.AppendLineBreak();
        break;
    case kTitle:
        document_.AppendTitle(1)->GetTitleParagraph()->AppendText(nimmarkdown::EscapeText(text.get_text(false)),
                                                                  false, false, false);
        break;
    case kFigureTitle: case kFigureCaption: case kTableTitle: case kTableCaption: {
        auto paragraph = document_.AppendParagraph_html();
        paragraph->SetParagraphStyle("text-align:left;");
        // Passed without EscapeText, since AppendTextNode escapes for HTML and a second pass would
        // show up in the text.
        paragraph->AppendTextNode(text.get_text(false), "");
        break;
    }
    case kHeader: case kFooter: {
        auto paragraph = document_.AppendParagraph_html();
        paragraph->SetParagraphStyle("text-align:left;");
        std::string value = text.get_text(false);
        if (value.empty())
            value = UnicodeToUTF8(text.get_wtext(false));
        if (!value.empty())
            paragraph->AppendTextNode(value, "");
        break;
    }
    default:
        break;
    }
}

// Encodes one code point in one to four bytes: U+00E9 takes the second branch and gives C3 A9. The
// surrogate test must stand before the three-byte branch, which would otherwise accept those
// values. Surrogates and values above U+10FFFF give an empty string.
std::string Markdown::ConvertWideCharToUTF8(wchar_t character)
{
    const uint32_t c = (uint32_t)character;
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c >= 0xD800 && c <= 0xDFFF) {
        return {};
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else if (c <= 0x10FFFF) {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

std::string Markdown::UnicodeToUTF8(const std::wstring& text)
{
    std::string out;
    for (wchar_t character : text) {
        // The cast makes a negative wchar_t a large number, so it lands here as well. The value
        // 0x110041 becomes the single byte 0x41, "A".
        if ((uint32_t)character > 0x10FFFF)
            out += char((uint32_t)character & 0xFF);
        else
            out += ConvertWideCharToUTF8(character);
    }
    return out;
}

void Markdown::WriteImageObjectToMd(const ImageObject& image, const Page& page)
{
    if (output_path_.empty())
        return;
    const float width = image.position.x1 - image.position.x0;
    const float height = image.position.y1 - image.position.y0;
    // The counter runs through the whole document, not per page, and moves on before the pixel
    // test, so a figure without pixels leaves a gap in the numbers. Four channels go to PNG
    // because JPEG cannot hold an alpha channel.
    const std::string name = "image_" + std::to_string(page.page_number) + "_" + std::to_string(image_counter_++) +
                             (image.channels < 4 ? ".jpg" : ".png");
    if (image.pixels.empty())
        return;
    const std::string path =
        NimDirectory::path_to_u8str(NimDirectory::u8str_to_path(directory_.get_image_directory()) / name);
    // Must come before AppendImage, which registers the picture for the package only if the file
    // already exists and otherwise keeps the path as the image source.
    nimbra::utils::NimCVUtils::save_image_by_object(image, path);
    document_.AppendImage(path, "", (int)height, (int)width, "left");
}

// Each component must lie in 0 to 255 to give exactly two digits: {255, 128, 0} becomes "#ff8000".
std::string Markdown::RGBToHex(const int (&rgb)[3])
{
    std::string out = "#";
    char buffer[16];
    for (int component : rgb) {
        std::snprintf(buffer, sizeof buffer, "%02x", (unsigned)component);
        out += buffer;
    }
    return out;
}

// Lays the cells out on a grid first, then walks it row by row to fill the model. Places no cell
// claims stay as AppendTable made them, empty and one by one in size.
void Markdown::WriteTableObjectToMd(const TableObject& table)
{
    if (output_path_.empty() || table.rows <= 0 || table.cols <= 0)
        return;
    enum GridState { kFree = 0, kAnchor = 1, kCovered = 2 };
    std::vector<std::vector<int>> state(table.rows, std::vector<int>(table.cols, kFree));
    std::vector<std::vector<const CellPosition*>> anchors(table.rows,
                                                          std::vector<const CellPosition*>(table.cols, nullptr));
    // Positions outside the grid are clipped to it; the page model is not expected to make any.
    for (const auto& [position, rect] : table.table_cells) {
        // Positions count from 1 with the end included. A cell over rows 1 to 2 gives r0 = 0, and
        // the loop bound end_row = 2 covers grid rows 0 and 1.
        const int r0 = position.start_row - 1, c0 = position.start_col - 1;
        if (r0 < 0 || c0 < 0 || r0 >= table.rows || c0 >= table.cols)
            continue;
        for (int r = r0; r < std::min(position.end_row, table.rows); ++r)
            for (int c = c0; c < std::min(position.end_col, table.cols); ++c)
                state[r][c] = kCovered;
        // Set after the loop, which has marked the cell's own first place as covered too.
        state[r0][c0] = kAnchor;
        anchors[r0][c0] = &position;
    }
    auto model = document_.AppendTable(table.rows, table.cols);
    size_t k = 0;
    for (int r = 0; r < table.rows; ++r) {
        for (int c = 0; c < table.cols; ++c) {
            // Colours and texts are matched to cells by k, which counts anchors from left to right
            // and top to bottom. Both vectors must follow that order, whatever the order of
            // table_cells; either may be shorter, and the remaining cells then go without.
            if (state[r][c] == kAnchor) {
                auto cell = model->GetCell(r, c);
                const CellPosition& position = *anchors[r][c];
                *cell->GetCellInfo() = {r, c, position.end_row - position.start_row + 1,
                                        position.end_col - position.start_col + 1};
                if (k < table.cell_colors.size()) {
                    const Color& color = table.cell_colors[k];
                    cell->SetTableCellStyle("background-color: " +
                                            RGBToHex({(int)color.r, (int)color.g, (int)color.b}) + ";");
                }
                if (k < table.cell_texts.size())
                    for (const TextObject& text : table.cell_texts[k])
                        cell->AppendText(text.get_text(false));
                ++k;
            } else if (state[r][c] == kCovered) {
                *model->GetCell(r, c)->GetCellInfo() = {r, c, 0, 0};
            }
        }
    }
}

// The bullet font decides the form, not the kind of the page object. Ordered items are numbered
// from 1 by the model when it is rendered.
void Markdown::WriteListObjectToMd(const ListObject& list)
{
    if (output_path_.empty())
        return;
    if (!list.bullet_font.empty()) {
        auto block = document_.AppendUnorderList();
        for (size_t i = 0; i < list.items.size(); ++i) {
            // A new unordered list already holds one empty node; the first item fills it, as
            // appending would leave an empty bullet on top.
            auto paragraph = i == 0 ? block->GetFirstNode() : block->AppendBrotherNode();
            paragraph->AppendText(nimmarkdown::EscapeText(list.items[i].get_text(false)), false, false, false);
        }
    } else {
        auto block = document_.AppendOrderList();
        for (const TextObject& item : list.items)
            block->AppendPart()->AppendText(nimmarkdown::EscapeText(item.get_text(false)), false, false, false);
    }
}

std::string Markdown::LinkDestination(const std::string& target)
{
    std::string out;
    bool spaced = false;
    for (char c : target) {
        if (c == '\\' || c == '<' || c == '>' || c == '(' || c == ')')
            out += '\\';
        else if (c == '\n' || c == '\r')
            c = ' ';
        // Tested after line ends have turned into spaces, so a target broken over two lines gets
        // angle brackets as well: "a(b c" becomes "<a\(b c>".
        spaced = spaced || c == ' ';
        out += c;
    }
    // A destination with spaces is a link only between angle brackets.
    return spaced ? "<" + out + ">" : out;
}

// Each entry becomes a link on a line of its own, pointing to "#" followed by the entry's title.
// The brackets and parentheses of the link are added after escaping, so they keep their meaning
// while those in the text do not.
void Markdown::WriteCatalogueObjectToTxt(const CatalogueObject& catalogue)
{
    for (const CatalogueBody& entry : catalogue.entries)
        document_.AppendRawString("[" + nimmarkdown::EscapeText(entry.paragraph.get_text(false)) + "](" +
                                  LinkDestination("#" + UnicodeToUTF8(entry.title)) + ")");
}

// All entries of the run become one paragraph, joined with nothing put between them. A run without
// text adds no block, not even the line break.
void Markdown::WriteReferenceGroupToMd(const std::vector<const ReferenceObject*>& run)
{
    if (output_path_.empty())
        return;
    std::string text;
    for (const ReferenceObject* reference : run)
        for (const TextObject& entry : reference->entries)
            text += entry.get_text(false);
    if (text.empty())
        return;
    document_.AppendParagraph(nimmarkdown::EscapeText(text));
    document_.AppendLineBreak();
}

// Ends each page, even an empty one, with a centred mark such as "[page3]" and a rule. The
// brackets are escaped by the HTML paragraph and cannot form a link.
void Markdown::WritePageEnd(int page_number)
{
    auto paragraph = document_.AppendParagraph_html();
    paragraph->SetParagraphStyle("text-align:center;");
    paragraph->AppendTextNode("[page" + std::to_string(page_number) + "]", "");
    document_.AppendSplitLine();
}

}  // namespace nimbra::conversion::markdown
