/*
 * Writes chosen pages of a document to disk in six ways, with run() picking the writer from the
 * mode and the one-file-per-page flag. Indexes count from 0, and those without a page are skipped.
 * The per-page PNG and image PDF writers share eachPageFile and differ only in the function they
 * pass to it; both image PDF writers build their pages with insertImagePage. Failure is told
 * through the Outcome: an empty reveal list means that there is nothing to show.
 */
#include "pages/ZQNExtractWriters.h"
#include "shell/ZQUniquePath.h"

#include "document/TPDFDocument.h"
#include "document/TPDFTemporaryFolder.h"
#include "page/TPDFPage.h"
#include "pages/ZQPageExtraction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

namespace ZQNExtractWriters {

namespace {

// A negative index is caught before the cast, which would turn it into a huge unsigned number.
std::shared_ptr<TPDFPage> pageAt(TPDFDocument& document, int64_t index)
{
    return index < 0 ? nullptr : document.pageAtIndex(uint64_t(index));
}

std::vector<std::shared_ptr<TPDFPage>> pagesAt(TPDFDocument& document, const std::vector<int64_t>& indexes)
{
    std::vector<std::shared_ptr<TPDFPage>> pages;
    for (int64_t index : indexes) {
        if (std::shared_ptr<TPDFPage> page = pageAt(document, index))
            pages.push_back(page);
    }
    return pages;
}

// QSaveFile writes to a temporary file and replaces `path` only on commit, so a failed save leaves
// an existing file as it was. A null image is refused before anything is opened.
bool writePNG(const QImage& image, const QString& path)
{
    QSaveFile file(path);
    return !image.isNull() && file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

// The page rendered with its annotations, waiting for the kit's answer.
QImage renderPage(TPDFPage& page, const QSizeF& size, const std::optional<QColor>& background)
{
    // Empty until the callback has run. A null image as the answer also ends the wait, and
    // writePNG then rejects it.
    std::optional<QImage> image;
    page.thumbnailOfSize(size, true, kTPDFDisplayBoxMediaBox, background,
                         [&image](const QImage& drawn) { image = drawn; });
    // The callback writes to a local variable, so the function must not return before it has run.
    // Waiting handles other GUI events too, so other code of the application can run in the middle
    // of an extraction.
    while (!image)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return *image;
}

// A one-image page at the front of `target`, through a private temporary PNG removed at once.
bool insertImagePage(TPDFDocument& target, const QImage& image)
{
    const QString temporary = TPDFTemporaryFolder::createUniqueFile(QStringLiteral(".png"));
    if (temporary.isEmpty())
        return false;
    // The page size takes its numbers from the pixels: an image of 595 by 842 pixels makes a page
    // of size 595 by 842.
    const bool inserted = writePNG(image, temporary) && target.insertPage(QSizeF(image.size()), temporary, 0);
    QFile::remove(temporary);
    return inserted;
}

// Index 4 with base "report" and extension "png" gives "<folder>/report_5.png".
QString perPageName(const QString& folder, const QString& base, int64_t index, const char* extension)
{
    return QStringLiteral("%1/%2_%3.%4").arg(folder, base).arg(index + 1).arg(QLatin1String(extension));
}

}  // namespace

// One file per page, "<base>_<page number>.<extension>" in a new output folder; the files written.
template <class Write>
Outcome eachPageFile(TPDFDocument& document, const std::vector<int64_t>& indexes, const QString& folder,
                     const char* extension, Write write)
{
    const QString base = baseName(document);
    const QString output = outputFolder(folder, base);
    Outcome outcome;
    for (int64_t index : indexes) {
        const std::shared_ptr<TPDFPage> page = pageAt(document, index);
        const QString name = perPageName(output, base, index, extension);
        // A missing page or a failed write only leaves its name out of the list; the loop goes on
        // with the next page.
        if (page && write(*page, name))
            outcome.reveal << name;
    }
    return outcome;
}

// Only the last suffix is dropped, so "report.v2.pdf" gives "report.v2". A document without a URL
// gives an empty name.
QString baseName(const TPDFDocument& document)
{
    return QFileInfo(document.documentURL().value_or(QString())).completeBaseName();
}

QString freePath(const QString& first, const QString& joiner)
{
    return zqUniquePath(first, {joiner, QString(), false, QString()});
}

QString outputFolder(const QString& folder, const QString& base)
{
    const QString candidate = freePath(folder + "/" + base + "_extract");
    // mkdir creates a single level, so `folder` itself has to exist.
    QDir().mkdir(candidate);
    return candidate;
}

Outcome extractPDF(TPDFDocument& document, const std::vector<int64_t>& indexes, const QString& path)
{
    std::shared_ptr<TPDFDocument> target = TPDFDocument::create();
    if (!ZQPageExtraction::zq_appendPages(*target, pagesAt(document, indexes), path))
        return {};
    return {{path}};
}

// Shows the new folder rather than the files in it, unlike the other per-page writers.
Outcome extractPDFPages(TPDFDocument& document, const std::vector<int64_t>& indexes, const QString& folder)
{
    const QString output = outputFolder(folder, baseName(document));
    const QStringList written = ZQPageExtraction::zq_extractPages(document, pagesAt(document, indexes), output,
                                                                  QString());
    if (written.isEmpty())
        return {};
    return {{output}};
}

Outcome extractImage(TPDFDocument& document, const std::vector<int64_t>& indexes, const QString& path)
{
    TPDFPageDrawRectOptions options;
    options.backgroundColor = QColor(Qt::white);
    options.isDrawAnnot = true;
    options.isDrawDrakMode = false;
    options.scale = 2.0;
    // The set sorts the pages and drops duplicates, so the indexes 4, 0, 4 are exported as 0, 4
    // whatever their order in the list.
    std::set<uint64_t> pages;
    for (int64_t index : indexes) {
        if (index >= 0)
            pages.insert(uint64_t(index));
    }
    const QImage image = document.exportImageWithPages(pages, kMaxStackedImageBytes, options);
    // A null image is reported as too large, which makes the window show its alert. At four bytes
    // a pixel the cap comes to 7,864,320 pixels.
    if (image.isNull())
        return {{}, true};
    if (!writePNG(image, path))
        return {};
    return {{path}};
}

Outcome extractImages(TPDFDocument& document, const std::vector<int64_t>& indexes, const QString& folder,
                      const QColor& background)
{
    return eachPageFile(document, indexes, folder, "png", [&](TPDFPage& page, const QString& name) {
        // The box is scaled first and its sides swapped for quarter turns: 595 by 842 becomes 2380
        // by 3368, or 3368 by 2380 on a page rotated by 90 or 270 degrees.
        QSizeF size = page.boundsForBox(kTPDFDisplayBoxMediaBox).size() * 4;
        if (page.rotation() == 90 || page.rotation() == 270)
            size.transpose();
        return writePNG(renderPage(page, size, background), name);
    });
}

Outcome extractImagePDF(TPDFDocument& document, const std::vector<int64_t>& indexes, const QString& path,
                        bool embedFonts)
{
    std::shared_ptr<TPDFDocument> target = TPDFDocument::create();
    // insertImagePage puts each page at the front, so the list is walked backwards: for 0, 2, 5
    // the insertions run 5, 2, 0 and the file reads 0, 2, 5.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
        if (const std::shared_ptr<TPDFPage> page = pageAt(document, *it))
            insertImagePage(*target, page->thumbnailOfSize(page->size()));
    }
    // With no page inserted, no file is written.
    if (target->pageCount() == 0 || !target->writeToURL(path, embedFonts))
        return {};
    return {{path}};
}

Outcome extractImagePDFPages(TPDFDocument& document, const std::vector<int64_t>& indexes, const QString& folder,
                             bool embedFonts)
{
    // Each page gets its own new document, which is written only if the image page went in.
    return eachPageFile(document, indexes, folder, "pdf", [&](TPDFPage& page, const QString& name) {
        std::shared_ptr<TPDFDocument> target = TPDFDocument::create();
        return insertImagePage(*target, page.thumbnailOfSize(page.size())) && target->writeToURL(name, embedFonts);
    });
}

// `target` is a folder when eachPage is set and a file path otherwise. `background` reaches only
// extractImages; the stacked image sets white itself.
Outcome run(ExtractModeType mode, bool eachPage, TPDFDocument& document, const std::vector<int64_t>& indexes,
            const QString& target, const QColor& background)
{
    switch (mode) {
    case ExtractModeType::asPDF:
        return eachPage ? extractPDFPages(document, indexes, target) : extractPDF(document, indexes, target);
    case ExtractModeType::asImage:
        return eachPage ? extractImages(document, indexes, target, background)
                        : extractImage(document, indexes, target);
    case ExtractModeType::asImagePDF:
        return eachPage ? extractImagePDFPages(document, indexes, target) : extractImagePDF(document, indexes, target);
    }
    return {};
}

}  // namespace ZQNExtractWriters
