#pragma once

#include "EditFixtures.h"
#include "PageFixtures.h"

#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "edit/VTQPDFEditTextBlock.h"
#include "edit/VTQPDFEditTextData.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orlo::test {

// A page opened, parsed and analysed for content editing, with its editing data.
struct AnalysedPage {
    std::unique_ptr<VTQPDFDocument> doc;
    std::unique_ptr<VTQPDFPage> page;
    std::unique_ptr<VTQPDFEditTextData> data;

    ~AnalysedPage();
    VTQPDFEditTextBlock* block(int index) const { return data->GetTextBlock((size_t)index); }
    int blockCount() const { return data->CountBlocks(); }
    // Each text block as "r<rotation>:<lines of section 1>,<lines of section 2>...", joined by spaces.
    std::string layout() const;
    // The text of a block, sections joined by "|".
    std::string text(int block) const;
    // Every object written again, saved as a full copy.
    bool save(const std::filesystem::path& path);
};

// Opens page 1 of the file and analyses it (without analysis when `analyse` is false).
std::unique_ptr<AnalysedPage> analysePage(const std::filesystem::path& path, bool analyse = true);

// A letter-size page with Helvetica as F1, Helvetica-Bold as F2 and Courier as F3.
std::filesystem::path makeTextPdf(const FixtureFolder& folder, const std::string& name, const std::string& content);

// The analysis fixtures, each a small page of one kind of text.
struct AnalysisFixture {
    std::string name;
    std::string layout;      // what the analysis gives (AnalysedPage::layout)
    std::string editedWord;  // a word of a paragraph the edit tests replace
    std::string newWord;
};
const std::vector<AnalysisFixture>& analysisFixtures();
std::filesystem::path makeAnalysisFixture(const FixtureFolder& folder, const std::string& name);

// A word as pdftotext -bbox places it.
struct PlacedWord {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
std::vector<PlacedWord> wordBoxes(const FixtureFolder& folder, const std::filesystem::path& pdf);
// pdftotext -layout with every run of white space made one space.
std::string layoutText(const std::filesystem::path& pdf);

}  // namespace orlo::test
