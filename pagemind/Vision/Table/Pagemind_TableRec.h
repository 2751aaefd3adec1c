#pragma once

// The table recognition processor: takes the whole image as one table of a given kind, or finds
// the tables with the layout detector, finds the text lines of each, recognises its grid with
// the ruled or unruled recogniser and hands out the tables as records.

#include <opencv2/core.hpp>

#include <memory>
#include <string>

#include "Client/include/pagemind_sdk.h"
#include "Common/SDKInterfaces/PagemindInternal.h"
#include "Vision/OCR/Pagemind_OCR.h"
#include "Vision/RT-DERT-R18/Pagemind_RTDERTR18.h"
#include "Vision/StructureV2/Pagemind_StructureV2.h"
#include "Vision/Table/PagemindTableRec_RimlessTable.h"
#include "Vision/Table/PagemindTableRec_STDTable.h"
#include "Vision/Table/TableRecResult.h"

namespace Pagemind::Vision::TableRec {

class Pagemind_TableRec : public Common::SDKInterfaces::TableRec::TableRecInterface {
public:
    // Layout classes of the tables the detector finds.
    static constexpr int32_t kRuledTableClass = 22;
    static constexpr int32_t kUnruledTableClass = 28;

    Pagemind_TableRec();
    ~Pagemind_TableRec() override;

    bool setModel(Common::SDKInterfaces::PagemindModel* model) override;
    // Takes a fresh layout processor like the given one; the caller keeps its own.
    void SetStructure(StructureV2::Pagemind_StructureV2* structure);
    void SetOCR(OCR::Pagemind_OCR* ocr);

    // 0 with the tables (new[], the caller's), or none of a whole image taken as the table; -5
    // when detection found no table it could read as a grid; -22 when detection was asked for
    // and cannot run; -2 for a table kind other than 1 or 2 when the whole image is the table.
    int32_t infer(int64_t image, pm_table** tables, int32_t* count, bool detect, bool flag, int32_t table_type,
                  const std::string& tag);
    // Recognises one table image with the recogniser the result's type names.
    bool singlePredict(const cv::Mat& image, TableRecResult* result);

    // The table JSON; also fills the result's row heights and column widths. False, with
    // nothing touched, for a table without cells, rows or columns.
    static bool Table2Json(TableRecResult* result, std::string& out);
    // The table as an HTML table element; false as for the JSON.
    static bool Table2Html(TableRecResult* result, std::string& out);

private:
    std::unique_ptr<OCR::Pagemind_OCR> text_detector;
    std::shared_ptr<StructureV2::Pagemind_StructureV2> structure;
    std::unique_ptr<RtDert::Pagemind_RTDERTR18> table_detector;
    PagemindTableRec_STDTable ruled_recogniser;
    PagemindTableRec_RimlessTable unruled_recogniser;
    int32_t backend = 1;
    bool table_detector_bound = false;
};

// Frees a table array that infer made, with everything its records point to.
void ReleaseTables(pm_table* tables, int32_t count);

}  // namespace Pagemind::Vision::TableRec
