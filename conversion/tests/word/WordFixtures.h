#pragma once

// Page models built in the test for the Word writer, and the written package read back: the
// document is saved into a private folder and its parts parsed from the file, so every check
// looks at what a reader of the DOCX sees.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "conversion/base/result_type.h"
#include "conversion/writers/word/docx_maker.h"
#include "docx/DocxChecks.h"
#include "support/FixtureFolder.h"

namespace word_fixtures {

using namespace nimbra::base;
using nimbra::conversion::docx::DocxMaker;
using orlo::test::docx::Count;
using orlo::test::docx::Value;

// One span of `text` in 10-point Helvetica, black, its characters spread over `r`.
TextSpan span(const std::string& text, const Rect& r = {72, 100, 200, 112}, float size = 10);
// A text object of one span per line, lines stacked over `r`.
TextObject text(const std::vector<std::string>& lines, const Rect& r = {72, 100, 300, 112}, float size = 10);
// A page object of `kind` holding `content`.
PageObject text_object(const TextObject& content, ObjectType kind = kParagraph);
PageObject figure(const Rect& r, int32_t placement, int32_t channels = 3, bool pixels = true);
ImageSpan picture(const Rect& r, int32_t placement, int32_t channels = 3);
// A 612 x 792 page with 72-point margins and one band of one column holding `objects`.
Page page(std::vector<PageObject> objects = {}, int32_t number = 1);
// One band of columns: one column per rectangle, the objects given to each.
Section band(const std::vector<Rect>& columns, std::vector<std::vector<PageObject>> objects);

// A document written by the maker from pages, and its parts as a reader finds them.
class Written {
public:
    explicit Written(std::vector<Page> pages);

    const std::filesystem::path& file() const { return file_; }
    const pugi::xml_node body() const { return document_.child("w:document").child("w:body"); }
    const pugi::xml_document& document() const { return document_; }
    // Any part of the package, parsed.
    pugi::xml_document part(const std::string& name) const;
    std::string entry(const std::string& name) const;
    std::vector<std::string> entries() const;
    bool saved() const { return saved_; }
    std::filesystem::path image_folder() const { return folder_.path() / "image"; }

private:
    orlo::test::FixtureFolder folder_;
    std::filesystem::path file_;
    pugi::xml_document document_;
    bool saved_ = false;
};

// The document of one page of `objects`, with `images` at their places.
Written one_page(std::vector<PageObject> objects, std::vector<ImageSpan> images = {});

// A part of a saved package, parsed.
pugi::xml_document part_of(const std::filesystem::path& docx, const std::string& name);

// The numbering instance and level of each numbered paragraph directly under `body`.
struct NumberedItems {
    std::vector<std::string> ids;
    std::vector<std::string> levels;
};
NumberedItems numbered_items(const pugi::xml_node& body);

// The text of all w:t under `node`, in order.
std::string texts(const pugi::xml_node& node);

// Content operators of text at (x, y from the top) in Helvetica on a 612 x 792 page.
std::string text_at(float x, float y, const std::string& value, int size = 10);
std::vector<std::string> words_of(const std::string& text);
// LibreOffice's conversion of `docx` into `folder`/office with `filter`; the output's path.
std::string office_convert(const orlo::test::FixtureFolder& folder, const std::filesystem::path& docx,
                           const std::string& filter, const std::string& extension);
// The words of the document as LibreOffice's text export reads it.
std::vector<std::string> office_words(const orlo::test::FixtureFolder& folder, const std::filesystem::path& docx);

}  // namespace word_fixtures
