#pragma once

// A PDF built by hand from its objects, shared by the tests and the fuzz targets' seeds (which
// link no test framework).

#include <cstdio>
#include <string>
#include <vector>

namespace orlo::test {

// The bytes of a PDF made of the objects, numbered from 1 (the first is the catalogue), with a
// correct cross-reference table: the document opens without a repair. `trailer` is put into the
// trailer's dictionary (an /Info reference, say).
inline std::string pdfFromObjects(const std::vector<std::string>& objects, const std::string& trailer = {})
{
    std::string pdf = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R" + trailer + " >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// A one-page PDF (200 x 200) whose /Contents is an array of these streams, with Helvetica as
// /F1: a page's content may be divided anywhere between tokens, also between an operator and
// its operands.
inline std::string pdfWithContentStreams(const std::vector<std::string>& streams)
{
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                        "", "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    std::string contents;
    for (const std::string& data : streams) {
        contents += std::to_string(objects.size() + 1) + " 0 R ";
        objects.push_back("<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
    }
    objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 4 0 R >> >> "
                 "/Contents [" + contents + "] >>";
    return pdfFromObjects(objects);
}

}  // namespace orlo::test
