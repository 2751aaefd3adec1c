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

// A PDF of `pages` pages of `width` x `height` points, each filled with a picture of its own:
// `side` x `side` pixels of raw RGB (no filter), so that each takes side * side * 3 bytes in
// a reader's memory once loaded, whatever the reader decodes.
inline std::string pdfWithPicturePages(int pages, int side, int width = 200, int height = 200)
{
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
    std::string kids;
    const std::string box = std::to_string(width) + " 0 0 " + std::to_string(height);
    for (int p = 0; p < pages; ++p) {
        const int page = int(objects.size()) + 1;
        kids += std::to_string(page) + " 0 R ";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " +
                          std::to_string(height) + "] /Resources << /XObject << /Im " + std::to_string(page + 2) +
                          " 0 R >> >> /Contents " + std::to_string(page + 1) + " 0 R >>");
        const std::string content = "q " + box + " 0 0 cm /Im Do Q";
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
        std::string pixels(size_t(side) * size_t(side) * 3, '\0');
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = char((i * 7 + size_t(p) * 40) & 0xFF);
        objects.push_back("<< /Type /XObject /Subtype /Image /Width " + std::to_string(side) + " /Height " +
                          std::to_string(side) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length " +
                          std::to_string(pixels.size()) + " >>\nstream\n" + pixels + "\nendstream");
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
    return pdfFromObjects(objects);
}

}  // namespace orlo::test
