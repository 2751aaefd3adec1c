#pragma once

// Page analysis over the document-AI library: layout regions, recognised tables and text lines of
// one page image, and the page-analysis JSON they travel in. Coordinates are pixels of the page
// image, y downward. Nothing here creates or releases a handle: the callers pass the bridge's
// slots (pagemind_model_c.h).

#include <functional>
#include <string>
#include <vector>

#include "conversion/base/result_type.h"
#include "pagemind/Client/include/pagemind_sdk.h"

namespace cv {
class Mat;
}

namespace nimbra::model {

class PagemindModel {
public:
    using Object = nimbra::base::Object;
    using TextObject = nimbra::base::TextObject;
    using TableObject = nimbra::base::TableObject;
    // Recognises the table of one layout region into the given table object; 0 on success.
    using TableRecogniser = std::function<int(const Object& region, TableObject& table)>;

    // Regions scoring at least 0.45 are appended; 0 or the document-AI code.
    static int ProcessLayoutAnalysisTask(void** handle, const pm_image& image, std::vector<Object>& objects);
    // One text object per recognised line; 0 or the document-AI code.
    static int ProcessOCRTask(void** handle, const pm_image& image, std::vector<TextObject>& lines);
    // The first table recognised in the region; the output is replaced only on success with a
    // table. 0 on success (also when nothing was found), else the failing code.
    static int ProcessTableRecTask(void** handle, const pm_image& image, const Object& region, TableObject& table);
    // The table object made of one recogniser result for `region`, cell colours measured on the
    // page's high-resolution image.
    static TableObject TableFromRecognition(const pm_table& result, const Object& region);
    // Whether a recognised table is a plausible grid: row heights and column widths one per
    // row and column, each above 10, and cells reaching the last row and the last column.
    static bool IsAcceptedTable(const TableObject& table);
    // Walks the layout list once: each table region is recognised; an accepted table is
    // appended to `tables`, a region whose table is not accepted leaves the list.
    static void AcceptTables(std::vector<Object>& objects, std::vector<TableObject>& tables,
                             const TableRecogniser& recognise);

    // The page-analysis JSON of the three lists; empty when all three are.
    static std::string AllObjectToJson(const std::vector<Object>& objects, const std::vector<TextObject>& lines,
                                       const std::vector<TableObject>& tables);

    // Page analysis of a rendered page (8-bit, 1 to 4 channels): 1 when the JSON was stored as
    // the page's OCR result, 0 otherwise.
    static int ProcessAllTask(const cv::Mat& image, bool ocr);
};

}  // namespace nimbra::model
