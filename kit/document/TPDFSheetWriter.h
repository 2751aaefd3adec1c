#pragma once

#include "document/Error.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TPDFDocument;

inline constexpr char TPDFSheetWriterErrorDomain[] = "TPDFSheetWriterErrorDomain";
enum TPDFSheetWriterError : int64_t {
    TPDFSheetWriterErrorNoDocument = 1,  // no open document, or no sheets
    TPDFSheetWriterErrorLayout = 2,      // the sheets could not be made
    TPDFSheetWriterErrorFile = 3,        // the file could not be written
};

// One page of the source on a sheet, in vector form. The transform takes the page as shown (its
// crop box turned by its rotation, then by `quarterTurns` quarter turns anticlockwise, origin at
// its lower-left corner, in points, y up) to sheet coordinates (origin at the lower-left corner).
struct TPDFSheetPlacement {
    uint64_t pageIndex = 0;
    int quarterTurns = 0;
    QTransform transform;
    std::optional<QRectF> clip;  // in sheet coordinates
};

struct TPDFSheetLine {
    QLineF line;
    double width = 0.5;
};

// Text in Helvetica from its baseline's start; characters outside Latin-1 show as '?'.
struct TPDFSheetLabel {
    QString text;
    QPointF origin;
    double size = 10;
};

struct TPDFSheet {
    QSizeF size;
    std::vector<TPDFSheetPlacement> placements;
    std::vector<TPDFSheetLine> lines;
    std::vector<TPDFSheetLabel> labels;
};

// Which annotations of the placed pages are drawn: none, all, or stamps only.
enum class TPDFSheetAnnotations { None, All, Stamps };

namespace TPDFSheetWriter {
// The shown size of every page (crop box turned by the page's rotation), in page order.
std::vector<QSizeF> shownPageSizes(const std::shared_ptr<TPDFDocument>& document);
// Writes the sheets as a new PDF at `path` (through a temporary file: a failure leaves what was
// there). `creator`, when not empty, is the file's Creator. Runs as one engine-queue task.
std::optional<Error> write(const std::shared_ptr<TPDFDocument>& source, const std::vector<TPDFSheet>& sheets,
                           TPDFSheetAnnotations annotations, const QString& creator, const QString& path);
}  // namespace TPDFSheetWriter
