// libFuzzer target: any bytes as an exchange file a user imports, through the engine's file
// entry points in both formats: annotations, then form-field values, then the custom widgets
// with their signatures made annotations; then the document's annotations exported again, which
// reads back what the imports made. The document is a page with a form (a text field, a radio
// group, a check box, a list box, a nested field and a signature) and two annotations, opened
// afresh for each input. Built with the CMake option ORLO_FUZZ (fuzz/build.sh), never by the
// default build. Seeds: fuzz/exchange-seeds.

#include "FuzzInput.h"

#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/exchange/VTQXFDFExchange.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const std::string& documentPath()
{
    static const std::string path = fuzzInputPath("orlo-exchange-document-");
    return path;
}

const std::string& inputPath()
{
    static const std::string path = fuzzInputPath("orlo-exchange-fuzz-", ".xfdf");
    return path;
}

std::string formDocument()
{
    const std::string content = "0 0 1 rg 20 20 100 100 re f";
    return orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 6 0 R 9 0 R 10 0 R 11 0 R 13 0 R] "
        "/DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R "
        "/Annots [5 0 R 7 0 R 8 0 R 9 0 R 10 0 R 12 0 R 13 0 R 14 0 R 15 0 R] >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Alice) /Rect [10 250 150 270] /P 3 0 R "
        "/DA (/Helv 12 Tf 0 g) /MK << /BC [1 0 0] >> >>",
        "<< /FT /Btn /Ff 49152 /T (choice) /V /1 /Opt [(Red) (Blue)] /Kids [7 0 R 8 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /Parent 6 0 R /Rect [10 220 24 234] /AS /Off /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Widget /Parent 6 0 R /Rect [30 220 44 234] /AS /1 /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /V /Off /AS /Off /Rect [10 190 24 204] /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Widget /FT /Ch /T (pick) /Opt [(A) [(B) (Bee)]] /Rect [10 100 150 180] /P 3 0 R >>",
        "<< /T (a) /Kids [12 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (b) /Parent 11 0 R /V (x) /Rect [10 60 150 80] /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (sig) /Rect [160 10 290 60] /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Square /NM (square-1) /Rect [160 200 290 290] /C [1 0 0] /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Text /NM (note-1) /Rect [160 150 180 170] /Contents (A note) /P 3 0 R >>",
    });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    VTQLibrary::VTQInitialize();
    const std::string pdf = formDocument();
    if (!writeFuzzInput(documentPath(), reinterpret_cast<const uint8_t*>(pdf.data()), pdf.size()))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!writeFuzzInput(inputPath(), data, size))
        return 0;
    const char* input = inputPath().c_str();
    for (int format : {VTQ_FDFFORMAT_XFDF, VTQ_FDFFORMAT_FDF}) {
        VTQPDFDocument doc;
        if (doc.LoadDocument(documentPath().c_str(), "") != 0)
            std::abort();  // the document is ours: it always opens
        VTQImportAnnotaitons(&doc, input, "", format);
        VTQImportWidgets(&doc, input, "", format);
        VTQImportCustomWidgets(&doc, input, "", "", "", format);
        VTQImportCustomWidgets_SignToAnnotaiton(&doc, input, "", "", "", format);
        int length = 0;
        (void)VTQExprotAnnotaitons(&doc, &length, format);
    }
    return 0;
}
