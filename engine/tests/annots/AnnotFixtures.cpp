/*
 * Writes small PDFs and opens, saves and inspects them for the annotation tests. A test typically
 * builds a file in its own folder, opens it with its first page, changes annotations through the
 * engine, then looks at the result either in memory through MuPDF or in the saved file through
 * qpdf. The in-memory readers share the engine's one MuPDF context.
 */
#include "AnnotFixtures.h"

#include "core/document/VTQEngineContext.h"
#include "core/navigation/VTQNavigationHelpers.h"

#include <mupdf/pdf.h>

namespace orlo::test {

const std::vector<std::string> kTexts = {"Caf\xC3\xA9 au lait", "\xE4\xB8\xAD\xE6\x96\x87\xE6\xB3\xA8\xE9\x87\x8A",
                                         "a\xF0\x9F\x98\x80z", "plain"};

OpenPage openPage(const std::filesystem::path& path)
{
    OpenPage open;
    open.doc = std::make_unique<VTQPDFDocument>();
    // EXPECT rather than ASSERT, because gtest's fatal macros return from a void function only and
    // this one has a value to give back.
    EXPECT_EQ(open.doc->LoadDocument(path.c_str(), nullptr), 0) << path;
    open.page = std::make_unique<VTQPDFPage>(open.doc.get(), 0);
    return open;
}

std::filesystem::path annotPdf(const FixtureFolder& folder, const std::string& name,
                               const std::vector<std::string>& annots, const std::string& listed,
                               const std::string& catalogExtra)
{
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R " + catalogExtra + " >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Annots [" + listed + "] >>",
        streamObject("", ""),
    };
    // The position in the vector decides the object number, so an entry need not be an annotation:
    // tests also pass streams and parent fields here and refer to them by number.
    objects.insert(objects.end(), annots.begin(), annots.end());
    return makeRawPdf(folder, name, objects);
}

std::filesystem::path blankPage(const FixtureFolder& folder, const std::string& name)
{
    return folder.makePdfFromPages(name, {"%%MediaBox 0 0 300 300\n"});
}

std::string saveAndJson(VTQPDFDocument& doc, const FixtureFolder& folder, const std::string& name)
{
    const auto out = folder.file(name);
    EXPECT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0));
    EXPECT_TRUE(qpdfCheck(out));
    return runTool({"qpdf", "--json", "--json-key=qpdf", out.string()}).output;
}

std::string objectJson(const std::filesystem::path& file, int number)
{
    return runTool({"qpdf", "--json", "--json-key=qpdf", "--json-object=" + std::to_string(number), file.string()}).output;
}

std::vector<unsigned short> utf16(const std::string& utf8)
{
    const std::u16string u = vtq::nav::utf16FromUTF8(utf8);
    return std::vector<unsigned short>(u.begin(), u.end());
}

std::string fromUtf16(const std::vector<unsigned short>& units)
{
    size_t n = 0;
    // Stops at the terminator or at the end of the vector, so a getter that writes no terminator
    // shows up as extra units in the result.
    while (n < units.size() && units[n])
        ++n;
    return vtq::nav::utf8FromUTF16(units.data(), n);
}

std::shared_ptr<VTQPDFDictEngine> engineOf(const VTQPDFAnnotation& annot) { return annot.GetDictEngine(); }

std::vector<int> annotNumbers(VTQPDFPage& page)
{
    std::vector<int> numbers;
    pdf_obj* annots = pdf_dict_get(vtq::ctx(), page.GetPageDict(), PDF_NAME(Annots));
    // A page without /Annots gives a null array of length 0, hence an empty list. The elements are
    // read as references, unresolved; a direct dictionary would give 0.
    for (int i = 0; i < pdf_array_len(vtq::ctx(), annots); ++i)
        numbers.push_back(pdf_to_num(vtq::ctx(), pdf_array_get(vtq::ctx(), annots, i)));
    return numbers;
}

int number(const VTQPDFAnnotation& annot) { return pdf_to_num(vtq::ctx(), annot.GetDict()); }

std::string stringEntry(pdf_obj* dict, const char* key)
{
    pdf_obj* s = pdf_dict_gets(vtq::ctx(), dict, key);
    // Takes the length from the string object, since UTF-16 text holds zero bytes: FE FF 00 E9
    // read as a C string would end after two bytes.
    return std::string(pdf_to_str_buf(vtq::ctx(), s), pdf_to_str_len(vtq::ctx(), s));
}

}  // namespace orlo::test
