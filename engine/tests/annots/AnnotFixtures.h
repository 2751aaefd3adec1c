#pragma once

#include "PageFixtures.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/annots/VTQPDFDictEngineFX.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orlo::test {

// One open document with its first page.
struct OpenPage {
    std::unique_ptr<VTQPDFDocument> doc;
    std::unique_ptr<VTQPDFPage> page;
};

OpenPage openPage(const std::filesystem::path& path);

// Objects 1 to 4 are the catalog, page tree, a 300 x 300 page and its contents; `annots` are
// objects 5 on, the page lists `listed` of them ("5 0 R 6 0 R"). `catalogExtra` goes into the
// catalog dictionary.
std::filesystem::path annotPdf(const FixtureFolder& folder, const std::string& name,
                               const std::vector<std::string>& annots, const std::string& listed,
                               const std::string& catalogExtra = "");

// An empty page (no annotations) made by `mutool create`.
std::filesystem::path blankPage(const FixtureFolder& folder, const std::string& name);

// Saves the document in full, checks it with `qpdf --check` and answers qpdf's JSON of the file
// (`--json-key=qpdf`), where text strings show as "u:..." and binary strings as "b:...".
std::string saveAndJson(VTQPDFDocument& doc, const FixtureFolder& folder, const std::string& name);

// The JSON of one object of a written file.
std::string objectJson(const std::filesystem::path& file, int number);

// UTF-16LE units of UTF-8 text.
std::vector<unsigned short> utf16(const std::string& utf8);
// The text an engine UTF16LE getter delivers, as UTF-8; `bytes` is the getter's result.
std::string fromUtf16(const std::vector<unsigned short>& units);

// The engine's dictionary engine over an annotation's dictionary, for the operations the
// annotation object does not forward.
std::shared_ptr<VTQPDFDictEngine> engineOf(const VTQPDFAnnotation& annot);

// The object numbers listed in the page's /Annots, in order; an annotation's object number.
std::vector<int> annotNumbers(VTQPDFPage& page);
int number(const VTQPDFAnnotation& annot);
// The bytes of a string entry.
std::string stringEntry(pdf_obj* dict, const char* key);

// Non-ASCII text for every text setter: PDFDocEncoding, CJK and beyond U+FFFF. (qpdf shows a
// PDFDocEncoding string whose bytes are mostly above 127 as binary, so the first is a phrase.)
extern const std::vector<std::string> kTexts;

}  // namespace orlo::test
