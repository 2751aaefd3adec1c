/*
 * Builds page models by hand for the writer tests and reads back what the writers wrote. The text,
 * list and table builders all rest on textObject, which lays out lines and spans; their objects
 * are moved into pageOf, which wraps them in one section with one column. Positions are in points
 * with y growing downwards, except in ruledTablePage, which writes PDF operators and turns y over.
 * The ZIP readers run the unzip program. WriterTest makes its input PDF before each test.
 */
#include "writers/WriterFixtures.h"
#include "support/NumberText.h"

#include <sstream>

namespace orlo::test {

using namespace nimbra::base;

TextObject textObject(const std::vector<std::string>& lines, Rect rect, float size)
{
    TextObject text(kParagraph, rect, 0.9f, 0);
    float top = rect.y0;
    for (const std::string& value : lines) {
        TextLine line;
        // Each line takes the full width of `rect` whatever its text, and tops step by 1.2 times
        // the size. With the default rect and size the first line spans 72 to 84 and the second
        // 86.4 to 98.4, past the bottom at 90: the rect is not grown to fit.
        line.rect = {rect.x0, top, rect.x1, top + size};
        TextSpan span;
        span.rect = line.rect;
        span.text = value;
        span.style.font_size = size;
        line.spans.push_back(span);
        text.lines.push_back(line);
        top += size * 1.2f;
    }
    return text;
}

PageObject textItem(ObjectType kind, const std::string& text, Rect rect)
{
    PageObject object(kind, rect, 0.9f, 0);
    TextObject value = textObject({text}, rect);
    // textObject marks its result as a paragraph, so the kind asked for has to be set again on the
    // text itself.
    value.type = kind;
    if (kind == kTitle)
        object.get_list()->text = value;
    else if (object.get_text())
        *object.get_text() = value;
    return object;
}

PageObject figureItem(Rect rect, int w, int h, int channels, uint8_t value)
{
    PageObject object(kFigure, rect, 1, 0);
    ImageObject* image = object.get_image();
    image->width = w;
    image->height = h;
    image->channels = channels;
    // The cast comes first so that the whole product is computed in size_t; a 4 x 4 figure of 3
    // channels gets 48 bytes.
    image->pixels.assign(size_t(w) * h * channels, value);
    return object;
}

PageObject tableItem(const std::vector<std::vector<std::string>>& texts, Rect rect)
{
    PageObject object(kStandardTable, rect, 1, 0);
    TableObject* table = object.get_table();
    table->rows = (int)texts.size();
    // The first row sets the column count for the whole table, so each further row must hold at
    // least as many texts: texts[r][c] below is not checked against the row's length.
    table->cols = texts.empty() ? 0 : (int)texts.front().size();
    // The lower bound of 1 keeps a table without rows or columns from dividing by zero.
    const float w = (rect.x1 - rect.x0) / std::max(table->cols, 1), h = (rect.y1 - rect.y0) / std::max(table->rows, 1);
    for (int c = 0; c < table->cols; ++c)
        table->width_of_cols.push_back((int)w);
    for (int r = 0; r < table->rows; ++r) {
        table->height_of_rows.push_back((int)h);
        for (int c = 0; c < table->cols; ++c) {
            // In the default rect of 300 x 60 points a 2 x 2 table has cells of 150 x 30, and its
            // last cell spans x 222 to 372 and y 230 to 260.
            const Rect cell{rect.x0 + c * w, rect.y0 + r * h, rect.x0 + (c + 1) * w, rect.y0 + (r + 1) * h};
            // Positions count from 1, and start equals end in both directions, so no cell spans
            // others. Cells, rects, colours and texts are parallel lists, each filled once per
            // cell in row order.
            table->table_cells.push_back({CellPosition{r + 1, r + 1, c + 1, c + 1}, cell});
            table->cell_rects.push_back(cell);
            table->cell_colors.push_back(Color{255, 255, 255, 255});
            std::vector<TextObject> paragraphs;
            std::stringstream parts(texts[r][c]);
            std::string part;
            // An empty text yields no part, so its cell gets an empty paragraph list, which is
            // still stored below to keep the lists in step. The paragraphs of one cell share the
            // same rect at its top.
            while (std::getline(parts, part, '|'))
                paragraphs.push_back(textObject({part}, {cell.x0 + 2, cell.y0 + 2, cell.x1 - 2, cell.y0 + 14}));
            table->cell_texts.push_back(std::move(paragraphs));
        }
    }
    return object;
}

PageObject gridTable(const std::vector<std::vector<std::string>>& texts, Rect rect)
{
    PageObject object = tableItem(texts, rect);
    // tableItem leaves the borders empty, so its cell and border counts differ; here they are made
    // equal, with default borders.
    object.get_table()->cell_borders.resize(object.get_table()->table_cells.size());
    return object;
}

ImageSpan pictureSpan(Rect rect)
{
    ImageSpan image;
    image.rect = rect;
    image.width = image.height = 4;
    image.channels = 3;
    // 48 bytes are 4 x 4 pixels of 3 channels.
    image.pixels.assign(48, 90);
    return image;
}

PageObject listItem(ObjectType kind, const std::vector<std::string>& items, const std::string& bullet_font)
{
    PageObject object(kind, {72, 300, 400, 360}, 0.8f, 0);
    ListObject* list = object.get_list();
    list->bullet_font = bullet_font;
    float top = 300;
    for (const std::string& item : items) {
        // Items are 12 high and start 16 apart, so the fourth ends at 360, the bottom of the
        // list's rect; further ones would run below it.
        list->items.push_back(textObject({item}, {90, top, 400, top + 12}));
        top += 16;
    }
    return object;
}

Page pageOf(int number, std::vector<PageObject>&& objects, float width, float height)
{
    Page page;
    page.page_number = number;
    page.width = width;
    page.height = height;
    page.margins[0] = page.margins[1] = page.margins[2] = page.margins[3] = 36;
    Section section;
    section.rect = {0, 0, width, height};
    Column column;
    column.rect = section.rect;
    column.objects = std::move(objects);
    section.columns.push_back(std::move(column));
    page.sections.push_back(std::move(section));
    return page;
}

std::string ruledTablePage(const std::vector<std::vector<std::string>>& texts, Rect* region)
{
    // PDF measures y from the bottom of the page, so each y is taken from the height of 792. The
    // value goes between parentheses as it is, so it must hold no backslash or unpaired
    // parenthesis.
    auto text = [](float x, float y, const std::string& value) {
        return "BT /F1 10 Tf " + orlo::test::decimalText(x) + " " + orlo::test::decimalText(792 - y) + " Td (" + value + ") Tj ET\n";
    };
    const int rows = (int)texts.size(), cols = texts.empty() ? 0 : (int)texts.front().size();
    const float left = 72, top = 200, right = left + 100 * cols, bottom = top + 24 * rows;
    std::string out = "%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n" + text(72, 100, "Heading above the table");
    out += "0.8 w\n";
    // The loops for rules run up to and including the count, since n rows need n + 1 lines to
    // close the grid.
    for (int r = 0; r <= rows; ++r)
        out += orlo::test::decimalText(left) + " " + orlo::test::decimalText(792 - top - 24 * r) + " m " + orlo::test::decimalText(right) + " " +
            orlo::test::decimalText(792 - top - 24 * r) + " l S\n";
    for (int c = 0; c <= cols; ++c)
        out += orlo::test::decimalText(left + 100 * c) + " " + orlo::test::decimalText(792 - top) + " m " +
            orlo::test::decimalText(left + 100 * c) + " " + orlo::test::decimalText(792 - bottom) + " l S\n";
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            out += text(left + 100 * c + 6, top + 24 * r + 16, texts[r][c]);
    // The region is 2 points larger than the rules on each side, so that they lie inside it: a 2 x
    // 2 table gives 70, 198, 274, 250.
    if (region)
        *region = {left - 2, top - 2, right + 2, bottom + 2};
    return out;
}

std::vector<std::string> zipEntries(const std::filesystem::path& zip)
{
    ToolResult r = runTool({"unzip", "-Z1", zip.string()});
    std::vector<std::string> names;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            names.push_back(line);
    // Sorted, so that a test can compare the names without depending on their order in the
    // archive.
    std::sort(names.begin(), names.end());
    return names;
}

std::string zipEntry(const std::filesystem::path& zip, const std::string& name)
{
    return runTool({"unzip", "-p", zip.string(), name}).output;
}

std::vector<std::string> wordsOf(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

void WriterTest::SetUp()
{
    // The stem of this name shows in results: the Excel converter names its CSV files after it, as
    // in input_4.csv, so a new name here breaks those tests.
    input = folder.makePdf("input.pdf", 2);
}

}  // namespace orlo::test
