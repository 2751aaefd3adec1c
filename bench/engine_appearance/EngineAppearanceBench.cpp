// Times appearance regeneration and prints every figure against its target.
//   engine_appearance_bench [rounds=20]
#include "core/annots/VTQPDFAnnotation.h"
#include "core/appearance/VTQPDFAPEngineFX.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"

#include <mupdf/pdf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double millis(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// One of each kind in turn, spread over a 600 by 800 page.
std::string annotationBody(int i)
{
    const int x = 20 + (i % 10) * 55, y = 20 + (i / 10) * 38;
    const std::string box = std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 45) + " " +
                            std::to_string(y + 30);
    const std::string x1 = std::to_string(x), y1 = std::to_string(y), x2 = std::to_string(x + 45),
                      y2 = std::to_string(y + 30), xm = std::to_string(x + 22);
    switch (i % 8) {
    case 0: return "<< /Type /Annot /Subtype /Square /Rect [" + box + "] /C [1 0 0] /IC [0 0 1] /BE << /S /C /I 1 >> >>";
    case 1: return "<< /Type /Annot /Subtype /Circle /Rect [" + box + "] /C [0 0.5 0] /IC [1 1 0] >>";
    case 2:
        return "<< /Type /Annot /Subtype /Line /Rect [" + box + "] /L [" + x1 + " " + y1 + " " + x2 + " " + y2 +
               "] /C [0 0 1] /LE [/OpenArrow /ClosedArrow] /Cap true /CP /Inline /Contents (12 cm) >>";
    case 3:
        return "<< /Type /Annot /Subtype /Polygon /Rect [" + box + "] /Vertices [" + x1 + " " + y1 + " " + x2 + " " +
               y1 + " " + xm + " " + y2 + "] /C [0 0 1] /IC [0 1 0] >>";
    case 4:
        return "<< /Type /Annot /Subtype /PolyLine /Rect [" + box + "] /Vertices [" + x1 + " " + y1 + " " + xm + " " +
               y2 + " " + x2 + " " + y1 + "] /C [0 0 0] /MeasurementTypes 18 /Measure << >> /Contents (45) >>";
    case 5: return "<< /Type /Annot /Subtype /Text /Rect [" + box + "] /Name /Comment >>";
    case 6: return "<< /Type /Annot /Subtype /Link /Rect [" + box + "] /C [0 0 1] /Border [0 0 1] >>";
    default:
        return "<< /Type /Annot /Subtype /Ink /Rect [" + box + "] /C [1 0 0] /InkList [[" + x1 + " " + y1 + " " + xm +
               " " + y2 + " " + x2 + " " + y1 + "]] >>";
    }
}

fs::path writeFixture(const fs::path& folder, int count)
{
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"};
    std::string refs;
    for (int i = 0; i < count; ++i)
        refs += std::to_string(4 + i) + " 0 R ";
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Annots [" + refs + "] >>");
    for (int i = 0; i < count; ++i)
        objects.push_back(annotationBody(i));
    std::string pdf = "%PDF-1.7\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t off : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    const fs::path file = folder / "annotations.pdf";
    std::ofstream(file, std::ios::binary) << pdf;
    return file;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    char pattern[] = "/tmp/orlo-apbench-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path folder = made;
    VTQLibrary::VTQInitialize();
    {
        VTQPDFDocument doc;
        const fs::path file = writeFixture(folder, 200);
        if (doc.LoadDocument(file.string().c_str(), "") != 0) {
            std::fprintf(stderr, "cannot open %s\n", file.c_str());
            return 1;
        }
        VTQPDFPage page(&doc, 0);
        std::vector<std::unique_ptr<VTQPDFAnnotation>> annotations;
        for (int i = 0; i < 200; ++i)
            annotations.push_back(std::make_unique<VTQPDFAnnotation>(&page, i));
        std::vector<double> pageTimes;
        int written = 0;
        for (int r = 0; r < rounds; ++r) {
            written = 0;
            const auto start = Clock::now();
            for (auto& a : annotations)
                written += a->UpdateAp(0);
            pageTimes.push_back(millis(start));
        }
        std::printf("200 mixed annotations, one page: median %.2f ms, worst %.2f ms over %d rounds (%d written; "
                    "target <= 100 ms)\n",
                    median(pageTimes), *std::max_element(pageTimes.begin(), pageTimes.end()), rounds, written);

        std::vector<_VTQ_POINT> stroke;
        stroke.reserve(10000);
        for (int i = 0; i < 10000; ++i)
            stroke.push_back({float(20 + i * 0.05), float(400 + 100 * std::sin(i * 0.01))});
        VTQPDFAPEngineFX engine(doc.GetDocument(), annotations[7]->GetDict());
        float red[3] = {1, 0, 0};
        std::vector<double> inkTimes;
        for (int r = 0; r < rounds; ++r) {
            const auto start = Clock::now();
            engine.UpdateInkAP({stroke}, 2, red, 0.8f);
            inkTimes.push_back(millis(start));
        }
        std::printf("one ink stroke of 10,000 points: median %.2f ms, worst %.2f ms over %d rounds (target <= 16 ms)\n",
                    median(inkTimes), *std::max_element(inkTimes.begin(), inkTimes.end()), rounds);
    }
    VTQLibrary::VTQTerminate();
    fs::remove_all(folder);
    return 0;
}
