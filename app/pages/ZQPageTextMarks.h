#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class TPDFDocument;
struct ZQPageTextsModel;

// The header-footer (a ZQHeaderFooterModel) or the Bates numbering (a ZQBatesModel) of a
// document, through the kit. Kept apart so that the page views' headers never meet the marks'.
namespace ZQPageTextMarks {

// Writes the model on the pages (zero-based indexes joined by ","), the page of index
// `firstPage` carrying the start number; the old marks of the kind come off every page first.
bool write(const std::shared_ptr<TPDFDocument>& document, bool bates, const ZQPageTextsModel& model,
           int64_t pageCount, const QString& pages, int64_t firstPage);
// Whether the document carries marks of the kind that OrloPDF wrote (and can take off).
bool has(const std::shared_ptr<TPDFDocument>& document, bool bates);
// Takes the kind's marks off every page; false when there were none.
bool clear(const std::shared_ptr<TPDFDocument>& document, bool bates);

}  // namespace ZQPageTextMarks
