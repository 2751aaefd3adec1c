#pragma once

#include "PdfFromObjects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orlo::test {

struct ToolResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// Runs a program with the given arguments (no shell) and collects what it prints.
ToolResult runTool(const std::vector<std::string>& argv);

// A private temporary folder (mode 0700) for one test's fixtures, removed with the object.
// Fixtures are made by independent tools (mutool, qpdf) so that our reading is checked against theirs.
class FixtureFolder {
public:
    FixtureFolder();
    ~FixtureFolder();
    FixtureFolder(const FixtureFolder&) = delete;
    FixtureFolder& operator=(const FixtureFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path file(const std::string& name) const { return m_path / name; }

    void writeFile(const std::string& name, const std::string& bytes) const;
    std::string readFile(const std::string& name) const;

    // A PDF of `pages` pages, each showing "Page N" in Helvetica, made by `mutool create`.
    std::filesystem::path makePdf(const std::string& name, int pages = 1,
                                  double width = 612, double height = 792) const;
    // A PDF made by `mutool create` from one page description per page, each as `mutool create`
    // reads it ("%%MediaBox 0 0 300 400", "%%Rotate 90", then content operators).
    std::filesystem::path makePdfFromPages(const std::string& name, const std::vector<std::string>& pages) const;
    // `qpdf --encrypt` of `source`; bits is 40, 128 or 256; extra are more qpdf options
    // (for example "--use-aes=y" or "--cleartext-metadata").
    std::filesystem::path encrypt(const std::filesystem::path& source, const std::string& name,
                                  const std::string& userPassword, const std::string& ownerPassword,
                                  int bits, const std::vector<std::string>& extra = {}) const;
    // The same file rewritten with object streams and a cross-reference stream.
    std::filesystem::path withObjectStreams(const std::filesystem::path& source,
                                            const std::string& name) const;
    // A PDF of `pages` pages laid out as TeX writes its files: the page contents first, then
    // one object stream with the catalogue, the page tree and the pages, then a cross-reference
    // stream. Cut short anywhere before its end, it keeps no page.
    std::filesystem::path makeStructureLastPdf(const std::string& name, int pages) const;
    // The first `percent` per cent of `source`'s bytes.
    std::filesystem::path truncated(const std::filesystem::path& source, const std::string& name, int percent) const;
    // A copy whose cross-reference table is overwritten, so a reader has to repair it.
    std::filesystem::path damageXref(const std::filesystem::path& source, const std::string& name) const;

private:
    std::filesystem::path m_path;
};

// The value `pdfinfo` gives for `key` ("Pages", "Page size", "Creator"); empty when it names none.
std::string pdfinfoValue(const std::filesystem::path& file, const std::string& key);

// `qpdf --check` of a written file; the message is qpdf's output when it fails.
::testing::AssertionResult qpdfCheck(const std::filesystem::path& file);
// The same for an encrypted file, opened with `password`.
::testing::AssertionResult qpdfCheck(const std::filesystem::path& file, const std::string& password);

// The references in a written file ("26 0 R") that name no object of its cross-reference table,
// as qpdf reads it, sorted: other readers take each for null, MuPDF may still find the object.
std::vector<std::string> unresolvedReferences(const std::filesystem::path& file);

// The page objects a written file holds, reachable or not (qpdf's uncompressed form, without
// object streams): a page that left the document and still stands in the file counts.
size_t pageObjectsInFile(const std::filesystem::path& file);

// The folder of the test's own fixtures (the test's source folder).
std::filesystem::path sourceDir();

}  // namespace orlo::test
