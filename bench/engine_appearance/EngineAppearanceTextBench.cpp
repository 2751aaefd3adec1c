// Times regenerating text and image appearances and prints the figure against its target.
//   engine_appearance_text_bench [rounds=20]
#include "BenchPage.h"

#include "core/appearance/VTQPDFAPEngineFX.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// The fractional millisecond type keeps parts of a millisecond that a whole-number duration would
// cut off.
double millis(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// The names become PDF name objects as they stand, so they can't contain spaces. The array length
// must match the 6 in the index that annotationBody computes.
const char* const kStandard[] = {"Approved", "NotApproved", "Confidential", "SignHere", "Accepted", "revised"};

// In turn: a standard stamp, a rich-text free text, a text stamp, a callout, a date seal and an
// image stamp, spread over a 600 by 800 page.
std::string annotationBody(int i)
{
    // Five to a row: i = 42 gives x = 20 + 2 * 115 = 250 and y = 20 + 8 * 38 = 324. The last of
    // 100 boxes ends at 580 by 776.
    const int x = 20 + (i % 5) * 115, y = 20 + (i / 5) * 38;
    const std::string box = std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 100) + " " +
                            std::to_string(y + 34);
    // Leaves the dictionary open; each case below adds its own entries and the closing brackets.
    const std::string head = "<< /Type /Annot /Rect [" + box + "] ";
    // main repeats this i % 6 to choose the update call and the picture, so a change in the order
    // of the cases must be made there too.
    switch (i % 6) {
    // i / 6 counts the groups of six already passed, so successive standard stamps take successive
    // names: i = 0 takes the first, i = 6 the second, and i = 36 the first again.
    case 0:
        return head + "/Subtype /Stamp /Name /" + kStandard[(i / 6) % 6] +
               " /VTQKEY_VTQSTAMP << /VTQKEY_STAMPTYPE /VTQVAL_STAMPTYPE_STANDARD >> >>";
    // The same sentence appears as plain Contents and as rich text in RC, where the style gives
    // its size and colour.
    case 1:
        return head + "/Subtype /FreeText /DA (/Helvetica 9 Tf 0 0 1 rg) /C [1 1 0.8] /Contents (A note of a few words "
                      "that wraps inside its box) /RC (<body><p><span style=\"font-size:9pt;color:#0000ff\">A note "
                      "of a few words that wraps inside its box</span></p></body>) >>";
    case 2:
        return head + "/Subtype /Stamp /Name /REVIEWED /C [0.25 0.42 0.13] /VTQKEY_VTQSTAMP << /VTQKEY_STAMPTYPE "
                      "/VTQVAL_STAMPTYPE_TEXT /VTQKEY_STAMPSHAPE 0 /VTQKEY_STAMPCREATEDATE (2026-12-19 11:30) >> >>";
    // The callout line runs from near the lower left corner to x + 30. RD insets the text box by
    // 35 on the left, so the text starts to the right of the line's end.
    case 3:
        return head + "/Subtype /FreeText /IT /FreeTextCallout /LE /OpenArrow /CL [" + std::to_string(x + 5) + " " +
               std::to_string(y + 5) + " " + std::to_string(x + 30) + " " + std::to_string(y + 17) +
               "] /RD [35 0 0 0] /DA (/Helvetica 8 Tf 1 0 0 rg) /Contents (Callout) >>";
    case 4:
        return head + "/Subtype /Stamp /C [1 0 0] /VTQKEY_VTQSTAMP << /VTQKEY_STAMPTYPE /VTQVAL_STAMPTYPE_DIGITAL "
                      "/VTQVAL_STAMP_DIGITAL_FIRST (ACME) /VTQVAL_STAMP_DIGITAL_SECOND (PAID) "
                      "/VTQVAL_STAMP_DIGITAL_THIRD (2026-12-19) >> >>";
    // The dictionary names no picture; main passes the path of the PNG file with the update call.
    default:
        return head + "/Subtype /Stamp /VTQKEY_VTQSTAMP << /VTQKEY_STAMPTYPE /VTQVAL_STAMPTYPE_IMAGE >> >>";
    }
}

// A 120 by 80 picture with a transparent border, written as PNG into a private folder.
std::string writePicture(const std::string& folder)
{
    fz_context* ctx = vtq::ctx();
    const std::string path = folder + "/logo.png";
    // The final 1 asks for an alpha channel, which makes four bytes per pixel: red, green, blue,
    // alpha.
    fz_pixmap* pix = fz_new_pixmap(ctx, fz_device_rgb(ctx), 120, 80, nullptr, 1);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) {
            // Rows are found through the stride, which need not equal the width times four.
            unsigned char* p = pix->samples + y * pix->stride + x * 4;
            // Opaque for x from 9 to 111 and y from 9 to 71; the pixels around that are
            // transparent.
            const bool inside = x > 8 && x < 112 && y > 8 && y < 72;
            // The largest values are 111 * 2 = 222 and, for green, 71 * 3 = 213, so both fit a
            // byte. Outside, the colours are 0 along with the alpha, as MuPDF's premultiplied
            // pixmaps require.
            p[0] = inside ? (unsigned char)(x * 2) : 0;
            p[1] = inside ? (unsigned char)(y * 3) : 0;
            p[2] = inside ? 128 : 0;
            p[3] = inside ? 255 : 0;
        }
    fz_save_pixmap_as_png(ctx, pix, path.c_str());
    fz_drop_pixmap(ctx, pix);
    return path;
}


}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    // A writable array and not a pointer to a literal, because mkdtemp replaces the X characters
    // in place.
    char folder[] = "/tmp/orlo-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        std::fprintf(stderr, "cannot make a private folder\n");
        return 1;
    }
    VTQLibrary::VTQInitialize();
    {
        VTQPDFDocument doc;
        if (!bench::makeAnnotatedPage(doc, 100, annotationBody)) {
            std::fprintf(stderr, "cannot make the document\n");
            return 1;
        }
        const std::vector<pdf_obj*> dicts = bench::firstPageAnnotations(doc.GetDocument());
        // Written once before the rounds, so making the PNG is not timed; reading it back for the
        // image stamps is part of the update calls.
        const std::string picture = writePicture(folder);
        std::vector<double> times;
        int written = 0;
        for (int r = 0; r < rounds; ++r) {
            written = 0;
            const auto start = Clock::now();
            // Goes by index because the position tells the kind. The engine is created anew for
            // each annotation, inside the timed span.
            for (size_t i = 0; i < dicts.size(); ++i) {
                VTQPDFAPEngineFX engine(doc.GetDocument(), dicts[i]);
                // Remainders 1 and 3 are the two free-text kinds, 34 of the 100; the other 66 are
                // stamps. Only remainder 5, the image stamp, is given the picture path, and the
                // other stamps pass null.
                if (i % 6 == 1 || i % 6 == 3)
                    written += engine.UpdateFreetextAPWithRichText(0);
                else
                    written += engine.UpdateStampAP(i % 6 == 5 ? picture.c_str() : nullptr, VTQScaleType(1), 0, 0);
            }
            times.push_back(millis(start));
        }
        std::printf("100 mixed stamps, free texts and image stamps, one page: median %.2f ms, worst %.2f ms over %d "
                    "rounds (%d written; target <= 200 ms)\n",
                    bench::median(times), *std::max_element(times.begin(), times.end()), rounds, written);
    }
    VTQLibrary::VTQTerminate();
    // Comes after the document is closed and the library terminated, and takes the picture with
    // the folder.
    std::filesystem::remove_all(folder);
    return 0;
}
