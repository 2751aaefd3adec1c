/*
 * Lays out pages of an open document on new sheets and saves them as a PDF. write() first converts
 * the Qt description of the sheets into engine structures, then has the engine build the whole
 * file in memory in one queue task, and last puts the bytes on disk. shownPageSizes() gives
 * callers the page sizes that their placement transforms depend on. Calls that touch the engine's
 * document stay inside tasks of the shared queue, while the conversion helpers just fill plain
 * values. An empty optional from write() means success.
 */
#include "document/TPDFSheetWriter.h"

#include "document/TPDFDocument.h"
#include "queues/CTaskQueueManager.h"

#include "core/appearance/VTQSheetWriter.h"
#include "core/document/VTQPDFDocument.h"

#include <QFileInfo>
#include <QSaveFile>

#include <climits>

namespace {

Error sheetError(TPDFSheetWriterError code, const QString& message)
{
    return Error{QString::fromLatin1(TPDFSheetWriterErrorDomain), code, message};
}

fz_matrix engineMatrix(const QTransform& t)
{
    return fz_make_matrix(float(t.m11()), float(t.m12()), float(t.m21()), float(t.m22()), float(t.dx()), float(t.dy()));
}

VTQSheet engineSheet(const TPDFSheet& sheet)
{
    VTQSheet out;
    out.width = float(sheet.size.width());
    out.height = float(sheet.size.height());
    for (const TPDFSheetPlacement& placement : sheet.placements) {
        VTQSheetPlacement& p = out.placements.emplace_back();
        // An index above INT_MAX becomes -1, because a bare cast could turn it into a real page:
        // 4294967296 would come out as 0, the first page.
        p.page = placement.pageIndex > uint64_t(INT_MAX) ? -1 : int(placement.pageIndex);
        p.quarterTurns = placement.quarterTurns;
        p.matrix = engineMatrix(placement.transform);
        if (placement.clip) {
            // A clip may have a negative width or height. Normalizing orders its edges, so x 100
            // with width -40 gives left 60 and right 100, and the engine gets the smaller corner
            // first.
            const QRectF clip = placement.clip->normalized();
            p.clipped = true;
            p.clip = fz_make_rect(float(clip.left()), float(clip.top()), float(clip.right()), float(clip.bottom()));
        }
    }
    for (const TPDFSheetLine& line : sheet.lines)
        out.lines.push_back({fz_make_point(float(line.line.x1()), float(line.line.y1())),
                             fz_make_point(float(line.line.x2()), float(line.line.y2())), float(line.width)});
    for (const TPDFSheetLabel& label : sheet.labels)
        out.labels.push_back({label.text.toLatin1().toStdString(),
                              fz_make_point(float(label.origin.x()), float(label.origin.y())), float(label.size)});
    return out;
}

VTQSheetAnnotations engineAnnotations(TPDFSheetAnnotations annotations)
{
    switch (annotations) {
    case TPDFSheetAnnotations::None: return VTQSheetAnnotations::None;
    case TPDFSheetAnnotations::Stamps: return VTQSheetAnnotations::Stamps;
    case TPDFSheetAnnotations::All: break;
    }
    return VTQSheetAnnotations::All;
}

}  // namespace

namespace TPDFSheetWriter {

std::vector<QSizeF> shownPageSizes(const std::shared_ptr<TPDFDocument>& document)
{
    std::vector<QSizeF> sizes;
    if (!document || !document->document())
        return sizes;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        pdf_document* engine = document->document()->GetDocument();
        // No page count is asked for: the walk ends at the first index without a size, so a
        // three-page document yields entries 0 to 2, and the position in the list is the page
        // index.
        for (int page = 0;; ++page) {
            float width = 0, height = 0;
            if (!VTQShownPageSize(engine, page, &width, &height))
                break;
            sizes.emplace_back(width, height);
        }
    });
    return sizes;
}

std::optional<Error> write(const std::shared_ptr<TPDFDocument>& source, const std::vector<TPDFSheet>& sheets,
                           TPDFSheetAnnotations annotations, const QString& creator, const QString& path)
{
    if (!source || !source->document() || sheets.empty())
        return sheetError(TPDFSheetWriterErrorNoDocument, QStringLiteral("There is nothing to lay out."));
    std::vector<VTQSheet> engineSheets;
    engineSheets.reserve(sheets.size());
    for (const TPDFSheet& sheet : sheets)
        engineSheets.push_back(engineSheet(sheet));
    // The file is built in memory, so a failed layout returns before `path` is touched.
    std::string bytes;
    bool made = false;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        made = VTQWriteSheets(source->document()->GetDocument(), engineSheets, engineAnnotations(annotations),
                              creator.toStdString(), bytes);
    });
    if (!made)
        return sheetError(TPDFSheetWriterErrorLayout, QStringLiteral("The sheets could not be laid out."));
    QSaveFile file(path);
    // A short write counts as a failure too. QSaveFile replaces the target only in commit(), so
    // leaving early keeps the old file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) ||
        !file.commit())
        return sheetError(TPDFSheetWriterErrorFile,
                          QStringLiteral("%1 could not be written: %2").arg(QFileInfo(path).fileName(), file.errorString()));
    return std::nullopt;
}

}  // namespace TPDFSheetWriter
