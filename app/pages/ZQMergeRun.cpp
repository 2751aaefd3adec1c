/*
 * Builds the merged document in steps that must follow one another: `run` gathers pages and
 * outline roots from the entries, `finish` joins the outlines and may replace the pages with
 * resized ones, and `save` writes the result. The steps share the result document and the inputs
 * opened by `run`, which stay held until the next run. An empty optional means success, a text
 * means the step stopped. The two static helpers prepare entries and touch none of this state.
 */
#include "pages/ZQMergeRun.h"

#include "tools/ZQNFileAttribute.h"
#include "pages/ZQMergePDFPage.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFOutline.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQTools.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

ZQMergeRun::ZQMergeRun() : m_document(orlo::PDFDocument::create()) {}
ZQMergeRun::~ZQMergeRun() = default;

std::optional<QString> ZQMergeRun::run(const std::vector<std::shared_ptr<ZQNFileAttribute>>& files)
{
    m_document = orlo::PDFDocument::create();
    m_outlineRoots.clear();
    m_sources.clear();
    m_fileName.clear();
    if (files.size() < 2)
        return appLocalizedString("To start merging, please select at least 2 files.");

    for (const std::shared_ptr<ZQNFileAttribute>& file : files) {
        const QString name = QFileInfo(file->filePath).fileName();
        const QList<int64_t> pages = file->fetchSelectPages();
        // Stopping here leaves the pages of earlier entries in the result and the file name empty,
        // so the result is complete only when `run` returns no text.
        if (pages.empty())
            return name + " + "
                + appLocalizedString("Invalid page range or the page number is out of range. Please try again.");
        std::shared_ptr<orlo::PDFDocument> source = orlo::PDFDocument::open(file->filePath);
        if (!source)
            return name + " " + appLocalizedString("File Not Exist");
        source->unlockWithPassword(file->password.value_or(QString()));
        // Gives a source without an outline an empty root, so `finish` can walk one root for each
        // input without a special case.
        if (!source->outlineRoot())
            source->setOutlineRoot(orlo::PDFOutline::create());
        m_outlineRoots.push_back(source->outlineRoot());
        // Chosen page numbers count from 1, the document's indexes from 0: page 3 is read at index
        // 2.
        for (int64_t number : pages) {
            // The kit and the platform may count a damaged file differently: pages the platform
            // does not have are passed over.
            if (std::shared_ptr<orlo::PDFPage> page = source->pageAtIndex(number - 1))
                m_document->insertPage(page, m_document->pageCount());
        }
        m_sources.push_back(std::move(source));
    }
    const std::shared_ptr<ZQNFileAttribute>& first = files.front();
    // Only the last extension is cut: "Report.v2.pdf" becomes "Report.v2_Merged".
    m_fileName = QFileInfo(first->oriFilePath.value_or(first->filePath)).completeBaseName() + "_Merged";
    return std::nullopt;
}

std::optional<QString> ZQMergeRun::finish(const std::optional<QSizeF>& pageSizeMm)
{
    // The width decides first: -1 x 0 passes as "keep the pages", while 0 x 297 and 210 x 0 are
    // refused before anything is changed.
    if (pageSizeMm && pageSizeMm->width() >= 0 && (pageSizeMm->width() <= 0 || pageSizeMm->height() <= 0))
        return appLocalizedString("Please enter the correct size.");
    if (!m_document->outlineRoot())
        m_document->setOutlineRoot(orlo::PDFOutline::create());
    const std::shared_ptr<orlo::PDFOutline> root = m_document->outlineRoot();
    // Counts the items already placed, so inputs keep their list order: roots with 2 and 3 items
    // fill positions 0 to 1 and 2 to 4.
    int64_t offset = 0;
    for (const std::shared_ptr<orlo::PDFOutline>& source : m_outlineRoots) {
        // Taken out first: inserting an item moves it out of its source.
        std::vector<std::shared_ptr<orlo::PDFOutline>> items;
        for (int64_t i = 0; i < source->numberOfChildren(); ++i)
            items.push_back(source->childAtIndex(i));
        for (size_t i = 0; i < items.size(); ++i)
            root->insertChild(items[i], offset + int64_t(i));
        offset += int64_t(items.size());
    }
    if (pageSizeMm && pageSizeMm->width() >= 0)
        applyPageSize(*pageSizeMm);
    return std::nullopt;
}

bool ZQMergeRun::applyPageSize(const QSizeF& pageSizeMm)
{
    const QSizeF size(pageSizeMm.width() * kWidthFactor, pageSizeMm.height() * kHeightFactor);
    std::vector<std::shared_ptr<orlo::PDFPage>> kept;
    // Takes every page out before inserting, so the new pages go in at the indexes of the old
    // ones.
    while (m_document->pageCount() > 0) {
        kept.push_back(m_document->pageAtIndex(0));
        m_document->removePageAtIndex(0);
    }
    for (size_t i = 0; i < kept.size(); ++i) {
        std::shared_ptr<orlo::PDFPage> page = ZQMergePDFPage::create(kept[i], size);
        // A page that cannot be shown on the new size goes back unchanged, which keeps the page
        // count and order.
        m_document->insertPage(page ? page : kept[i], int64_t(i));
    }
    const std::shared_ptr<orlo::PDFOutline> root = m_document->outlineRoot();
    // A resized result ends without outline items: those `finish` has just joined are taken out
    // again.
    while (root && root->numberOfChildren() > 0)
        root->childAtIndex(0)->removeFromParent();
    return true;
}

std::optional<QString> ZQMergeRun::save(const QString& path, const QString& firstFilePath) const
{
    bool written = m_document->writeToFile(path);
    if (!written) {
        // Second attempt: the document is built in memory and written through QFile. No data or a
        // short write counts as failure.
        const QByteArray data = m_document->dataRepresentation();
        QFile file(path);
        written = !data.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
    }
    if (written)
        return std::nullopt;
    return QFileInfo(firstFilePath).fileName() + " + " + appLocalizedString("Failed to merge!");
}

std::vector<std::shared_ptr<ZQNFileAttribute>> ZQMergeRun::unlockedFiles(
    const std::vector<std::shared_ptr<ZQNFileAttribute>>& files)
{
    std::vector<std::shared_ptr<ZQNFileAttribute>> open;
    for (const std::shared_ptr<ZQNFileAttribute>& file : files) {
        if (!file->isLocked)
            open.push_back(file);
    }
    return open;
}

std::shared_ptr<ZQNFileAttribute> ZQMergeRun::entryForImage(const QString& imagePath, const QString& folder,
                                                           bool* unreadable)
{
    QImageReader reader(imagePath);
    // Must be set before the read, so that the orientation stored with a photo is applied to its
    // pixels.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // Reports only the read. When a later step fails, the answer is null with `unreadable` false.
    if (unreadable)
        *unreadable = image.isNull();
    if (image.isNull())
        return nullptr;
    std::shared_ptr<orlo::PDFPage> page = orlo::PDFPage::fromImage(image);
    if (!page)
        return nullptr;
    std::shared_ptr<orlo::PDFDocument> document = orlo::PDFDocument::create();
    document->insertPage(page, 0);
    const QString target =
        ZQTools::getUniqueFilePathWithFilePath(folder + "/" + QFileInfo(imagePath).completeBaseName() + ".pdf");
    if (!document->writeToFile(target))
        return nullptr;
    auto entry = std::make_shared<ZQNFileAttribute>();
    // The image's own name is shown, so it is known before the entry loads.
    entry->oriFilePath = imagePath;
    entry->setFilePath(target);
    return entry;
}
