// Times appearance regeneration and prints every figure against its target.
//   engine_appearance_bench [rounds=20]
#include "BenchPage.h"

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
#include <memory>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// Takes a start point and reads the clock itself, so it must be called straight after the work
// being timed.
double millis(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// One of each kind in turn, spread over a 600 by 800 page.
std::string annotationBody(int i)
{
    // Ten to a row: i = 13 gives x = 20 + 3 * 55 = 185 and y = 20 + 1 * 38 = 58. With 200
    // annotations the last box ends at 560 by 772, inside the page.
    const int x = 20 + (i % 10) * 55, y = 20 + (i / 10) * 38;
    const std::string box = std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 45) + " " +
                            std::to_string(y + 30);
    // The corners as separate strings, for the entries that list points. xm is the middle of the
    // 45-unit width, cut to a whole number.
    const std::string x1 = std::to_string(x), y1 = std::to_string(y), x2 = std::to_string(x + 45),
                      y2 = std::to_string(y + 30), xm = std::to_string(x + 22);
    // With 200 annotations each of the eight kinds occurs 25 times. The order matters to main,
    // which takes index 7 as its ink annotation.
    switch (i % 8) {
    case 0: return "<< /Type /Annot /Subtype /Square /Rect [" + box + "] /C [1 0 0] /IC [0 0 1] /BE << /S /C /I 1 >> >>";
    case 1: return "<< /Type /Annot /Subtype /Circle /Rect [" + box + "] /C [0 0.5 0] /IC [1 1 0] >>";
    // A line with an arrow at both ends and its Contents shown as an inline caption, so this kind
    // also exercises text.
    case 2:
        return "<< /Type /Annot /Subtype /Line /Rect [" + box + "] /L [" + x1 + " " + y1 + " " + x2 + " " + y2 +
               "] /C [0 0 1] /LE [/OpenArrow /ClosedArrow] /Cap true /CP /Inline /Contents (12 cm) >>";
    // A triangle: two corners on the lower edge and one in the middle of the upper edge.
    case 3:
        return "<< /Type /Annot /Subtype /Polygon /Rect [" + box + "] /Vertices [" + x1 + " " + y1 + " " + x2 + " " +
               y1 + " " + xm + " " + y2 + "] /C [0 0 1] /IC [0 1 0] >>";
    // An open path that rises to the middle of the upper edge and comes down again. The empty
    // Measure dictionary and the Contents value mark it as a measurement.
    case 4:
        return "<< /Type /Annot /Subtype /PolyLine /Rect [" + box + "] /Vertices [" + x1 + " " + y1 + " " + xm + " " +
               y2 + " " + x2 + " " + y1 + "] /C [0 0 0] /MeasurementTypes 18 /Measure << >> /Contents (45) >>";
    case 5: return "<< /Type /Annot /Subtype /Text /Rect [" + box + "] /Name /Comment >>";
    case 6: return "<< /Type /Annot /Subtype /Link /Rect [" + box + "] /C [0 0 1] /Border [0 0 1] >>";
    // Remainder 7. InkList is an array of strokes, hence the double brackets around this single
    // stroke of three points.
    default:
        return "<< /Type /Annot /Subtype /Ink /Rect [" + box + "] /C [1 0 0] /InkList [[" + x1 + " " + y1 + " " + xm +
               " " + y2 + " " + x2 + " " + y1 + "]] >>";
    }
}


}  // namespace

// Runs two measurements on one document: first the mixed page through the annotation objects, then
// one long ink stroke handed directly to the appearance engine.
int main(int argc, char** argv)
{
    // Keeps at least one round, which the median and the maximum need: both read an element of the
    // list without checking that it has one.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    VTQLibrary::VTQInitialize();
    {
        VTQPDFDocument doc;
        if (!bench::makeAnnotatedPage(doc, 200, annotationBody)) {
            std::fprintf(stderr, "cannot make the document\n");
            return 1;
        }
        // Declared after the document and before the annotations, so destruction runs the other
        // way round: annotations, page, document, and only then the library.
        VTQPDFPage page(&doc, 0);
        // Built once, outside the timing, so the rounds measure regeneration and not the creation
        // of these objects.
        std::vector<std::unique_ptr<VTQPDFAnnotation>> annotations;
        for (int i = 0; i < 200; ++i)
            annotations.push_back(std::make_unique<VTQPDFAnnotation>(&page, i));
        std::vector<double> pageTimes;
        int written = 0;
        for (int r = 0; r < rounds; ++r) {
            // Starts again in each round, so the printed count describes one pass over the page.
            written = 0;
            const auto start = Clock::now();
            for (auto& a : annotations)
                written += a->UpdateAp(0);
            pageTimes.push_back(millis(start));
        }
        std::printf("200 mixed annotations, one page: median %.2f ms, worst %.2f ms over %d rounds (%d written; "
                    "target <= 100 ms)\n",
                    bench::median(pageTimes), *std::max_element(pageTimes.begin(), pageTimes.end()), rounds, written);

        // A sine wave across the page: x runs from 20 to just under 520 in steps of 0.05, and y
        // swings between 300 and 500. Angles up to about 100 radians give nearly 16 full waves.
        std::vector<_VTQ_POINT> stroke;
        stroke.reserve(10000);
        for (int i = 0; i < 10000; ++i)
            stroke.push_back({float(20 + i * 0.05), float(400 + 100 * std::sin(i * 0.01))});
        // Index 7 falls in the default case of annotationBody, so this dictionary is an Ink
        // annotation. The engine is made once and used again in each round, unlike the page
        // measurement, which goes through the annotations.
        VTQPDFAPEngineFX engine(doc.GetDocument(), annotations[7]->GetDict());
        float red[3] = {1, 0, 0};
        std::vector<double> inkTimes;
        for (int r = 0; r < rounds; ++r) {
            const auto start = Clock::now();
            // The outer braces make a list of strokes that holds just this one.
            engine.UpdateInkAP({stroke}, 2, red, 0.8f);
            inkTimes.push_back(millis(start));
        }
        std::printf("one ink stroke of 10,000 points: median %.2f ms, worst %.2f ms over %d rounds (target <= 16 ms)\n",
                    bench::median(inkTimes), *std::max_element(inkTimes.begin(), inkTimes.end()), rounds);
    }
    VTQLibrary::VTQTerminate();
    return 0;
}
