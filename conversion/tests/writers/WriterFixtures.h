#pragma once

// What the writer tests share: page models built in the test, a writer fed with them instead of
// parsed pages, and small readers of what the writers wrote.

#include "input/InputFixtures.h"

#include <filesystem>
#include <string>
#include <vector>

#include "conversion/base/convert_options.h"
#include "conversion/base/result_type.h"

namespace orlo::test {

using nimbra::base::ObjectType;
using nimbra::base::Page;
using nimbra::base::PageObject;
using nimbra::base::Rect;
using nimbra::base::TextObject;

// A paragraph of one line per text, one span per line, at `rect`.
TextObject textObject(const std::vector<std::string>& lines, Rect rect = {72, 72, 300, 90}, float size = 12);
// A page object of a text kind holding `text` (a title keeps it in its list record); other
// kinds, such as a header in a column, hold no text.
PageObject textItem(ObjectType kind, const std::string& text, Rect rect = {72, 72, 300, 90});
// A figure of w x h pixels with `channels` channels filled with one value.
PageObject figureItem(Rect rect, int w, int h, int channels, uint8_t value = 128);
// A table of single cells, row by row; texts[r][c] holds the cell's paragraphs (split at '|').
PageObject tableItem(const std::vector<std::vector<std::string>>& texts, Rect rect = {72, 200, 372, 260});
PageObject listItem(ObjectType kind, const std::vector<std::string>& items, const std::string& bullet_font = "");
// The same table with a border record per cell, so that its grid holds together for the table
// writers' check.
PageObject gridTable(const std::vector<std::vector<std::string>>& texts, Rect rect = {72, 200, 372, 260});
// A 4 x 4 RGB picture at `rect`.
nimbra::base::ImageSpan pictureSpan(Rect rect);
// The objects as a list, in order (page objects only move).
template <class... Objects>
std::vector<PageObject> objectList(Objects&&... items)
{
    std::vector<PageObject> list;
    (list.push_back(std::move(items)), ...);
    return list;
}
// A page of the given number and size with one section of one column.
Page pageOf(int number, std::vector<PageObject>&& objects, float width = 612, float height = 792);

// A writer of class W with the pages handed in by the test. The input is a real PDF (the base
// needs one to choose its output), whose own pages are never parsed.
template <class W>
class Fed : public W {
public:
    Fed(const std::filesystem::path& input, const std::filesystem::path& output,
        const nimbra::base::ConvertOptions& options = {})
        : W(input.string(), "", output.string(), options)
    {
    }
    void add(Page&& page) { this->pages_.push_back(std::move(page)); }
    std::string chosen_output() const { return this->output_path_; }
};

// The content of a `mutool create` page (612 x 792, font F1 Helvetica): a line of text at the top
// and below it a ruled table whose cells hold texts[r][c], 100 points wide and 24 high from
// (72, 200); the table's region on the page comes with it.
std::string ruledTablePage(const std::vector<std::vector<std::string>>& texts, Rect* region = nullptr);

// The entries of a ZIP file, as `unzip -Z1` lists them.
std::vector<std::string> zipEntries(const std::filesystem::path& zip);
// One entry's bytes, by `unzip -p`.
std::string zipEntry(const std::filesystem::path& zip, const std::string& name);
// The words of a text, split at white space.
std::vector<std::string> wordsOf(const std::string& text);

class WriterTest : public InputTest {
protected:
    void SetUp() override;
    std::filesystem::path input;  // a two-page PDF
};

}  // namespace orlo::test
