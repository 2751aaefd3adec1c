#pragma once

#include "document/TPDFSheetWriter.h"
#include "print/ZQBookletManager.h"
#include "print/ZQPDFMultipleManager.h"
#include "print/ZQPosterManager.h"

#include <QDateTime>
#include <QSizeF>
#include <QString>

#include <vector>

// The sheets of each print layout, as the sheet writer takes them. `shownSizes` are the shown
// sizes of the document's pages (TPDFSheetWriter::shownPageSizes); pages are 0-based indexes.
// The same sheets serve the preview and the printed file.
namespace ZQPrintLayoutSheets {

// The annotation choice of a layout record: 0 none, 1 all (and any other value), 2 stamps.
TPDFSheetAnnotations annotationsFor(uint64_t commentForms);

// One sheet side per entry of the booklet's final list, each of the model's sheet size.
std::vector<TPDFSheet> bookletSheets(const ZQBookletParameterModel& model, const std::vector<QSizeF>& shownSizes);
// The pages in rows and columns, the sheets last first when the model says so.
std::vector<TPDFSheet> multipleSheets(const ZQPDFMultipleModel& model, const std::vector<int>& pages,
                                      const std::vector<QSizeF>& shownSizes);
// Every page cut into pieces, one sheet each, row by row from the top. The label names
// `fileName` and `now` when the model gives no text. None when a page cannot be cut (an
// overlap that leaves no step from one piece to the next).
std::vector<TPDFSheet> posterSheets(const ZQPosterModel& model, const std::vector<int>& pages,
                                    const std::vector<QSizeF>& shownSizes, const QString& fileName,
                                    const QDateTime& now);
// The pieces a page of `shown` size is cut into: left to right, then top to bottom, in the
// page's shown space. Their columns and rows counts come back in `columns` and `rows`.
std::vector<QRectF> posterPieces(const ZQPosterModel& model, const QSizeF& shown, int* columns, int* rows);

// The booklet's file path with its extension made ".pdf" (report.PDF -> report.pdf, report.txt
// -> report.txt.pdf, Booklet -> Booklet.pdf).
QString bookletSavePath(const QString& path);

}  // namespace ZQPrintLayoutSheets
