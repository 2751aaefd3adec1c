/*
 * Fills one constant table with the addresses of the conversion, library and page-analysis
 * functions and hands it out through a single C function. The table is built at compile time, so
 * it is complete before any code of the library runs. The initialisers must keep the order in
 * which the struct declares its members, and a member left out here would be a null pointer. Where
 * one name serves two members, such as LayoutAnalysis, the path or the bytes signature selects the
 * overload.
 */
#include "conversion/entry_table.h"

#include "conversion/library_manager.h"
#include "conversion/nimbra_conversion.h"
#include "conversion/tpdf_pagemind.h"

namespace {

using Conversion = nimbra::conversion::TPDFConversion;
using Manager = nimbra::common::LibraryManager;
using Pagemind = nimbra::pagemind::TPDFPagemind;

// Each member's type picks the UTF-8 form of an overloaded entry point.
constexpr nimbra::EntryTable kTable{
    .startWord = Conversion::StartPDFToWord,
    .startExcel = Conversion::StartPDFToExcel,
    .startPpt = Conversion::StartPDFToPpt,
    .startHtml = Conversion::StartPDFToHtml,
    .startMarkdown = Conversion::StartPDFToMarkdown,
    .startImage = Conversion::StartPDFToImage,
    .startRtf = Conversion::StartPDFToRtf,
    .startTxt = Conversion::StartPDFToTxt,
    .startJson = Conversion::StartPDFToJson,
    .startSearchablePdf = Conversion::StartPDFToSearchablePdf,
    .cancel = Conversion::Cancel,
    .skippedPages = Conversion::GetSkippedPages,
    .initialize = Manager::Initialize,
    .getVersion = Manager::GetVersion,
    .setProgress = Manager::SetProgress,
    .getPageCount = Manager::GetPageCount,
    .setOCRLanguage = Manager::SetOCRLanguage,
    .setPagemindModel = Manager::SetPagemindModel,
    .releasePagemindModel = Manager::ReleasePagemindModel,
    .release = Manager::Release,
    .layoutAnalysis = Pagemind::LayoutAnalysis,
    .stampDetection = Pagemind::StampDetection,
    .layoutAnalysisBytes = Pagemind::LayoutAnalysis,
    .stampDetectionBytes = Pagemind::StampDetection,
    .ocr = Pagemind::Ocr,
    .ocrBytes = Pagemind::Ocr,
    .tableRec = Pagemind::TableRec,
    .tableRecBytes = Pagemind::TableRec,
    .hasMagicColor = Pagemind::HasMagicColor,
    .magicColor = Pagemind::MagicColor,
    .magicColorBytes = Pagemind::MagicColor,
    .dewarp = Pagemind::Dewarp,
    .dewarpBytes = Pagemind::Dewarp,
    .ocrRelease = Pagemind::OcrRelease,
    .layoutAnalysisRelease = Pagemind::LayoutAnalysisRelease,
    .stampDetectionRelease = Pagemind::StampDetectionRelease,
    .tableRecRelease = Pagemind::TableRecRelease,
    .magicColorRelease = Pagemind::MagicColorRelease,
    .dewarpRelease = Pagemind::DewarpRelease,
};

}  // namespace

// Needs no earlier call and does no work, so a loader can ask for the table before it calls
// initialize through it.
extern "C" const nimbra::EntryTable* nimbra_entry_table()
{
    // The table has static storage: each call gives the same address, the caller must not free it,
    // and it stays valid only while the library is loaded.
    return &kTable;
}
