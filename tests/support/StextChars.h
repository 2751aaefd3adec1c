#pragma once

// The characters of a page as `mutool draw -F stext` reads them, for tests that check where text
// stands in a written file with an independent reader.

#include "support/FixtureFolder.h"

#include <mupdf/fitz.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace orlo::test {

// One character as `mutool draw -F stext` reports it: the box around its quad and its origin
// (top-down page coordinates), and its text.
struct StextChar {
    std::string c;
    fz_rect box;
    fz_point origin;
};

// The numbers of attribute `name` in an XML element's text.
inline std::vector<float> attributeNumbers(const std::string& element, const std::string& name)
{
    std::vector<float> numbers;
    const size_t at = element.find(" " + name + "=\"");
    if (at == std::string::npos)
        return numbers;
    std::istringstream in(element.substr(at + name.size() + 3, element.find('"', at + name.size() + 3) - at - name.size() - 3));
    for (float v; in >> v;)
        numbers.push_back(v);
    return numbers;
}

// The elements named `tag` in the XML text, each as its own text.
inline std::vector<std::string> elements(const std::string& xml, const std::string& tag)
{
    std::vector<std::string> found;
    for (size_t at = xml.find("<" + tag + " "); at != std::string::npos; at = xml.find("<" + tag + " ", at + 1))
        found.push_back(xml.substr(at, xml.find('>', at) - at));
    return found;
}

// The page's characters in the order the reader gives them.
inline std::vector<StextChar> stextChars(const std::filesystem::path& pdf, int page = 1)
{
    std::vector<StextChar> chars;
    const std::string xml =
        runTool({"mutool", "draw", "-F", "stext", "-o", "-", pdf.string(), std::to_string(page)}).output;
    for (const std::string& e : elements(xml, "char")) {
        const std::vector<float> q = attributeNumbers(e, "quad");
        if (q.size() != 8)
            continue;
        fz_rect box{q[0], q[1], q[0], q[1]};
        for (int k = 2; k < 8; k += 2)
            box = fz_include_point_in_rect(box, {q[k], q[k + 1]});
        const size_t c = e.find(" c=\"");
        const std::vector<float> x = attributeNumbers(e, "x"), y = attributeNumbers(e, "y");
        const fz_point origin = x.size() == 1 && y.size() == 1 ? fz_point{x[0], y[0]} : fz_point{box.x0, box.y1};
        chars.push_back({c == std::string::npos ? "" : e.substr(c + 4, e.find('"', c + 4) - c - 4), box, origin});
    }
    return chars;
}

}  // namespace orlo::test
