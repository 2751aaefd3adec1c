#include "pages/ZQPageExtraction.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "platform/MainQueue.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace ZQPageExtraction {
namespace {

QString documentFileName(const TPDFDocument& document)
{
    const auto url = document.documentURL();
    const QString name = url ? QFileInfo(*url).fileName() : QString();
    return name.isEmpty() ? QStringLiteral("Untitled.pdf") : name;
}

QString inFolder(const std::optional<QString>& folder, const QString& name)
{
    return QDir(folder.value_or(QString())).filePath(name);
}

// The page alone in a new file; when the document cannot be written there, its bytes are saved
// in one piece instead.
bool writeSinglePage(const std::shared_ptr<TPDFPage>& page, const QString& path)
{
    auto single = TPDFDocument::create();
    if (!single->insertPageObject(page, 0))
        return false;
    if (single->writeToURL(path))
        return true;
    const auto data = single->dataRepresentation();
    if (!data || data->isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*data) != data->size())
        return false;
    return file.commit();
}

template <class MakePath>
QStringList extractEach(TPDFDocument& document, const std::vector<std::shared_ptr<TPDFPage>>& pages, MakePath makePath)
{
    QStringList written;
    for (const auto& page : pages) {
        const uint64_t index = document.indexForPage(page);
        // Only pages of this document are named after it.
        if (index == UINT64_MAX)
            continue;
        const QString path = makePath(static_cast<qint64>(index) + 1);
        if (writeSinglePage(page, path))
            written.append(path);
    }
    return written;
}

// Writes consecutive parts of the given sizes; none on the first failed write.
std::optional<QStringList> writeParts(TPDFDocument& document, const std::vector<uint64_t>& sizes,
                                      const QString& folder, const QString& name)
{
    QStringList written;
    uint64_t next = 0;
    int part = 0;
    for (const uint64_t size : sizes) {
        ++part;
        auto partDocument = TPDFDocument::create();
        for (uint64_t i = 0; i < size; ++i, ++next) {
            if (!partDocument->insertPageObject(document.pageAtIndex(next), i))
                return std::nullopt;
        }
        const QString path = folder + QLatin1Char('/') + name + QLatin1Char(' ') + QString::number(part) +
                             QStringLiteral(".pdf");
        if (!partDocument->writeToFile(path))
            return std::nullopt;
        written.append(path);
    }
    if (written.isEmpty())
        return std::nullopt;
    return written;
}

}  // namespace

bool zq_appendPages(TPDFDocument& document, const std::vector<std::shared_ptr<TPDFPage>>& pages,
                    const std::optional<QString>& path)
{
    if (pages.empty() || !path || path->isEmpty())
        return false;
    for (const auto& page : pages) {
        if (!document.insertPageObject(page, document.pageCount()))
            return false;
    }
    return document.writeToFile(*path);
}

QStringList zq_extractEachPage(TPDFDocument& document, const std::vector<std::shared_ptr<TPDFPage>>& pages,
                               const std::optional<QString>& folder)
{
    const QStringList pieces = documentFileName(document).split(QLatin1Char('.'), Qt::SkipEmptyParts);
    const QString base = pieces.isEmpty() ? QStringLiteral("Untitled") : pieces.first();
    return extractEach(document, pages, [&](qint64 number) {
        return inFolder(folder, base) + QStringLiteral(" page %1.pdf").arg(number);
    });
}

QStringList zq_extractPages(TPDFDocument& document, const std::vector<std::shared_ptr<TPDFPage>>& pages,
                            const std::optional<QString>& folder, const std::optional<QString>& suffix)
{
    QString base = QFileInfo(documentFileName(document)).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("Untitled");
    return extractEach(document, pages, [&](qint64 number) {
        return inFolder(folder, base) + QLatin1Char('_') + suffix.value_or(QString()) + QString::number(number) +
               QStringLiteral(".pdf");
    });
}

std::optional<QStringList> zq_splitPages(TPDFDocument& document, int64_t pagesPerFile, const QString& folder,
                                         const QString& name)
{
    const uint64_t count = document.pageCount();
    if (count == 0 || pagesPerFile < 1)
        return std::nullopt;
    std::vector<uint64_t> sizes;
    for (uint64_t start = 0; start < count; start += static_cast<uint64_t>(pagesPerFile))
        sizes.push_back(std::min<uint64_t>(static_cast<uint64_t>(pagesPerFile), count - start));
    return writeParts(document, sizes, folder, name);
}

std::optional<QStringList> zq_splitPagesIntoFiles(TPDFDocument& document, int64_t fileCount, const QString& folder,
                                                  const QString& name)
{
    const uint64_t count = document.pageCount();
    if (count == 0 || fileCount < 1)
        return std::nullopt;
    const uint64_t parts = static_cast<uint64_t>(fileCount);
    const uint64_t perPart = count / parts;
    if (perPart == 0)
        return writeParts(document, {count}, folder, name);
    std::vector<uint64_t> sizes(parts - 1, perPart);
    sizes.push_back(count - perPart * (parts - 1));
    return writeParts(document, sizes, folder, name);
}

void runOnWorker(std::function<void()> work)
{
    orlo::GlobalQueue::async(std::move(work));
}

void runOnMain(std::function<void()> task)
{
    orlo::MainQueue::async(std::move(task));
}

}  // namespace ZQPageExtraction
