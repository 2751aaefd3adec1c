// Writes a form of 500 fields on 10 pages (text fields, some formatted as numbers, check boxes,
// radio groups, combo and list boxes, push buttons), loads every widget as its typed widget
// object through VTQPDFAnnotation::LoadAnnotation and regenerates its normal appearance; prints
// the time of each round (target 500 ms).
//   engine_forms_bench [rounds=5] [work folder]
#include "bench/common/PdfObjects.h"
#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/forms/VTQPDFWidget.h"
#include "core/page/VTQPDFPage.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kPages = 10;
constexpr int kFieldsPerPage = 50;

double cpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

fs::path makeForm(const fs::path& folder)
{
    std::vector<std::string> objects;
    auto add = [&](const std::string& body) {
        objects.push_back(body);
        return static_cast<int>(objects.size());
    };
    add("");  // catalog, filled in below
    add("");  // pages
    const int font = add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const int on = add("<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] /Length 0 >>\nstream\n\nendstream");
    std::string fields, pageRefs;
    for (int p = 0; p < kPages; ++p) {
        const int page = add("");
        pageRefs += std::to_string(page) + " 0 R ";
        std::string annots;
        int group = 0;
        std::string groupKids;
        for (int i = 0; i < kFieldsPerPage; ++i) {
            const int x = 20 + (i % 5) * 110, y = 740 - (i / 5) * 70;
            const std::string rect = "/Rect [" + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 100) +
                                     " " + std::to_string(y + 24) + "]";
            const std::string name = "/T (f" + std::to_string(p) + "_" + std::to_string(i) + ")";
            const std::string w = "/Type /Annot /Subtype /Widget /P " + std::to_string(page) + " 0 R " + rect +
                                  " /MK << /BG [0.9 0.9 1] /BC [0 0 0.5] >> /BS << /W 1 /S /" + "SDBIU"[i % 5] + " >> ";
            std::string body;
            switch (i % 10) {
            case 0:
            case 1: body = "<< " + w + name + " /FT /Tx /V (Some text " + std::to_string(i) + ") /DA (0 g /Helv 10 Tf) >>"; break;
            case 2:
                body = "<< " + w + name + " /FT /Tx /V (-1234.5) /DA (0 0 1 rg /Helv 0 Tf) /AA << /F << /S /JavaScript /JS "
                       "(AFNumber_Format\\(2,0,1,0,\"$\",true\\);) >> >> >>";
                break;
            case 3: body = "<< " + w + name + " /FT /Tx /Ff 4096 /V (A longer text that wraps over lines) /DA (0 g /Helv 8 Tf) >>"; break;
            case 4:
                body = "<< " + w + name + " /FT /Btn /V /Yes /AS /Yes /MK << /CA (4) >> /AP << /N << /Yes " + std::to_string(on) +
                       " 0 R /Off " + std::to_string(on) + " 0 R >> >> /DA (0 g /ZaDb 0 Tf) >>";
                break;
            case 5:
            case 6: {
                // Two radio buttons of one group per ten fields.
                const std::string state = i % 10 == 5 ? "A" : "B";
                body = "<< " + w + "/Parent %GROUP% /AS /" + (state == "A" ? "A" : "Off") + " /MK << /CA (l) >> /AP << /N << /" +
                       state + " " + std::to_string(on) + " 0 R /Off " + std::to_string(on) + " 0 R >> >> >>";
                break;
            }
            case 7:
                body = "<< " + w + name + " /FT /Ch /Ff 131072 /Opt [[(1) (One)] [(2) (Two)] [(3) (Three)]] /V (2) /DA (0 g /Helv 10 Tf) >>";
                break;
            case 8:
                body = "<< " + w + name + " /FT /Ch /Opt [(Apple) (Banana) (Cherry) (Damson)] /V (Banana) /I [1] /DA (0 g /Helv 8 Tf) >>";
                break;
            default: body = "<< " + w + name + " /FT /Btn /Ff 65536 /MK << /BG [0.8 0.8 0.8] /CA (Press) >> /DA (0 g /Helv 10 Tf) >>";
            }
            const bool radio = i % 10 == 5 || i % 10 == 6;
            if (radio && i % 10 == 5)
                group = add("");
            if (radio) {
                const size_t at = body.find("%GROUP%");
                body.replace(at, 7, std::to_string(group) + " 0 R");
            }
            const int number = add(body);
            annots += std::to_string(number) + " 0 R ";
            if (radio) {
                groupKids += std::to_string(number) + " 0 R ";
                if (i % 10 == 6) {
                    objects[group - 1] = "<< /FT /Btn /Ff 49152 /T (g" + std::to_string(p) + "_" + std::to_string(i) + ") /V /A /Kids [" +
                                         groupKids + "] /DA (0 g /ZaDb 0 Tf) >>";
                    fields += std::to_string(group) + " 0 R ";
                    groupKids.clear();
                }
            } else {
                fields += std::to_string(number) + " 0 R ";
            }
        }
        objects[page - 1] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + annots + "] >>";
    }
    objects[0] = "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + fields + "] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv " +
                 std::to_string(font) + " 0 R >> >> >> >>";
    objects[1] = "<< /Type /Pages /Kids [" + pageRefs + "] /Count " + std::to_string(kPages) + " >>";

    const std::string pdf = orlo::bench::pdfFromObjects(objects);
    const fs::path path = folder / "form.pdf";
    std::ofstream(path, std::ios::binary) << pdf;
    return path;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    const fs::path folder = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / ("orlo-forms-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path file = makeForm(folder);
    VTQLibrary::VTQInitialize();
    VTQPDFDocument doc;
    if (doc.LoadDocument(file.c_str(), nullptr) != 0) {
        std::fprintf(stderr, "cannot open %s\n", file.c_str());
        return 1;
    }
    std::printf("%d pages x %d widgets, %d rounds\n", kPages, kFieldsPerPage, rounds);
    for (int round = 0; round < rounds; ++round) {
        const auto start = Clock::now();
        const double cpuStart = cpuMs();
        int widgets = 0, written = 0;
        for (int p = 0; p < kPages; ++p) {
            VTQPDFPage page(&doc, p);
            for (int i = 0, n = page.GetAnnotCount(); i < n; ++i) {
                std::unique_ptr<VTQPDFAnnotation> annot(VTQPDFAnnotation::LoadAnnotation(&page, i));
                auto* widget = dynamic_cast<VTQPDFWidget*>(annot.get());
                if (!widget)
                    continue;
                ++widgets;
                written += widget->UpdateFormCustomAp(1, 0, nullptr, nullptr);
            }
        }
        std::printf("round %d: %d typed widgets loaded, %d appearances regenerated in %.1f ms (processor %.1f ms; target 500 ms)\n",
                    round + 1, widgets, written, std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
                    cpuMs() - cpuStart);
    }
    const fs::path out = folder / "regenerated.pdf";
    doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 0);
    std::printf("written: %s\n", out.c_str());
    return 0;
}
