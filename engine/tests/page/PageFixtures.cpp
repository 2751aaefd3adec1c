/*
 * Makes the PDFs for the page tests in one of two ways: from a content stream through mutool, or
 * from object bodies written out directly. The annotation page is built on the second way, with
 * four fixed objects ahead of the caller's. The last function looks into an open document instead
 * and counts its parsed objects.
 */
#include "PageFixtures.h"

#include "core/document/VTQEngineContext.h"

#include <mupdf/pdf.h>

#include <sstream>

namespace orlo::test {

std::filesystem::path makeContentPdf(const FixtureFolder& folder, const std::string& name,
                                     const std::string& head, const std::string& content)
{
    folder.writeFile(name + ".txt", head + "\n" + content + "\n");
    auto out = folder.file(name);
    ToolResult r = runTool({"mutool", "create", "-o", out.string(), folder.file(name + ".txt").string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return out;
}

std::string streamObject(const std::string& dictEntries, const std::string& data)
{
    // /Length counts the data alone. The newline before endstream is not part of it.
    return "<< " + dictEntries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream";
}

std::filesystem::path makeRawPdf(const FixtureFolder& folder, const std::string& name,
                                 const std::vector<std::string>& objects)
{
    const std::string pdf = pdfFromObjects(objects);
    folder.writeFile(name, pdf);
    return folder.file(name);
}

std::filesystem::path pageWithAnnots(const FixtureFolder& folder, const std::vector<std::string>& annots,
                                     const std::string& listed)
{
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Annots [" + listed + "] >>",
        streamObject("", ""),
    };
    objects.insert(objects.end(), annots.begin(), annots.end());
    // The file name is fixed, so two calls with the same folder give the same path.
    return makeRawPdf(folder, "annots.pdf", objects);
}

int parsedObjects(pdf_document* pdf)
{
    int parsed = 0;
    // Object 0 is the head of the free list and holds no object. Looking at the table entry
    // doesn't parse the object, so counting leaves the count unchanged.
    for (int i = 1; i < pdf_xref_len(vtq::ctx(), pdf); ++i)
        if (pdf_get_xref_entry_no_null(vtq::ctx(), pdf, i)->obj)
            ++parsed;
    return parsed;
}

}  // namespace orlo::test
