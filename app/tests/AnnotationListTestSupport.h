#pragma once

#include "annotations/list/ZQNoteOutlineFilterChoices.h"
#include "support/FixtureFolder.h"

#include "document/TPDFDocument.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace annotlisttest {

// A PDF whose pages hold the given annotation dictionaries. In a dictionary "@N" stands for the
// object of the N-th annotation of the whole file (counted from 0) and "@P" for its page.
inline std::string pdfWithAnnotations(const std::vector<std::vector<std::string>>& pages)
{
    const size_t pageCount = pages.size();
    size_t total = 0;
    for (const auto& page : pages)
        total += page.size();
    auto annotObject = [&](size_t n) { return std::to_string(3 + pageCount + n); };
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
    std::string kids;
    for (size_t p = 0; p < pageCount; ++p)
        kids += std::to_string(3 + p) + " 0 R ";
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageCount) + " >>";
    size_t n = 0;
    std::vector<std::string> annots;
    for (size_t p = 0; p < pageCount; ++p) {
        std::string refs;
        for (size_t i = 0; i < pages[p].size(); ++i) {
            refs += annotObject(n) + " 0 R ";
            std::string dict = pages[p][i];
            for (size_t at = dict.find('@'); at != std::string::npos; at = dict.find('@', at + 1)) {
                if (dict[at + 1] == 'P') {
                    dict.replace(at, 2, std::to_string(3 + p) + " 0 R");
                    continue;
                }
                size_t end = at + 1;
                while (end < dict.size() && isdigit(static_cast<unsigned char>(dict[end])))
                    ++end;
                const size_t target = std::stoul(dict.substr(at + 1, end - at - 1));
                dict.replace(at, end - at, annotObject(target) + " 0 R");
            }
            annots.push_back(dict);
            ++n;
        }
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + refs + "] >>");
    }
    (void)total;
    objects.insert(objects.end(), annots.begin(), annots.end());
    return orlo::test::pdfFromObjects(objects);
}

// Opens the bytes as a file of the folder, so that the document has a path of its own.
inline std::shared_ptr<TPDFDocument> openFile(const orlo::test::FixtureFolder& folder, const std::string& name,
                                              const std::string& bytes)
{
    folder.writeFile(name, bytes);
    return TPDFDocument::createWithURL(QString::fromStdString(folder.file(name).string()));
}

}  // namespace annotlisttest
