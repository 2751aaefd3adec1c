#include "PageFixtures.h"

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
    return "<< " + dictEntries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream";
}

std::filesystem::path makeRawPdf(const FixtureFolder& folder, const std::string& name,
                                 const std::vector<std::string>& objects)
{
    std::string pdf = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t off : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    folder.writeFile(name, pdf);
    return folder.file(name);
}

}  // namespace orlo::test
