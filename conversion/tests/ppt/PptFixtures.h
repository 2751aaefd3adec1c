#pragma once

// What the PowerPoint tests share: a slide writer on a fresh slide of a package, the parts of a
// saved presentation as unzip gives them, and the words LibreOffice Impress prints of it.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "conversion/base/result_type.h"
#include "conversion/writers/ppt/ppt_document.h"
#include "conversion/writers/ppt/slide_writer.h"
#include "docx/DocxChecks.h"
#include "support/FixtureFolder.h"
#include "writers/WriterFixtures.h"

namespace ppt_fixtures {

using namespace nimbra::base;
using orlo::test::docx::Count;
using orlo::test::docx::Value;

// One slide of a package in a private folder, with its writer; pictures go to folder/img.
class SlideUnderTest {
public:
    explicit SlideUnderTest(int page_number = 1);

    nimppt::SlideWriter& writer() { return *writer_; }
    nimppt::PptDocument& package() { return package_; }
    nimppt::PptDocument::Slide& slide() { return *slide_; }
    pugi::xml_node tree() const;
    // The shapes of the tree, in order (group properties left out).
    std::vector<pugi::xml_node> shapes() const;
    std::filesystem::path picture_prefix() const { return folder_.file("img"); }
    const orlo::test::FixtureFolder& folder() const { return folder_; }

private:
    orlo::test::FixtureFolder folder_;
    nimppt::PptDocument package_;
    std::shared_ptr<nimppt::PptDocument::Slide> slide_;
    std::unique_ptr<nimppt::SlideWriter> writer_;
};

// A span of `text` with the given style.
TextSpan span(const std::string& text, Style style = {});
Style link_style(const std::string& target);
// A paragraph of one line per entry, each line the spans given.
TextObject paragraph(const std::vector<std::vector<TextSpan>>& lines, Rect rect = {72, 100, 272, 120});
// An image span of w x h pixels with `channels` channels at `rect`.
ImageSpan picture(Rect rect, int w = 4, int h = 4, int channels = 3);

// One part of a saved package, parsed from the bytes unzip gives.
pugi::xml_document part(const std::filesystem::path& pptx, const std::string& name);
// The words of the presentation as LibreOffice Impress exports it to PDF and pdftotext reads it.
std::vector<std::string> impress_words(const orlo::test::FixtureFolder& folder, const std::filesystem::path& pptx);

}  // namespace ppt_fixtures
