/*
 * Puts pages of open documents into PDF files: appended to a document, one file for each page, or
 * cut into consecutive parts. The two extract functions differ in the naming function they give to
 * extractEach, which skips pages that fail. The two split functions only work out part sizes and
 * leave the writing to writeParts, which gives up at the first failure. Appending changes the
 * document it is given, in memory first and then on disk.
 */
#include "pages/ZQPageExtraction.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "platform/MainQueue.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <set>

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
    // A missing folder becomes an empty path, so the name is taken relative to the working
    // directory.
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
    // QSaveFile puts its content in place only at commit, so a short write here does not leave a
    // partial file at the path.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*data) != data->size())
        return false;
    return file.commit();
}

// makePath gets the page's number in the document, counted from 1, and not its place in `pages`:
// the third page followed by the first gives 3, then 1. A failed write leaves its path out and the
// loop goes on, so the result can be shorter than the input.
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

// The pages appended to `target` in their order. The pages of one document that follow each
// other go in as one import, so that what they share (fonts, forms, pictures) is copied once and
// links between them lead to the copies; the import takes them in the file's order, and they are
// put in the order asked for afterwards. A page asked for again starts a new import.
bool appendAll(TPDFDocument& target, const std::vector<std::shared_ptr<TPDFPage>>& pages)
{
    for (size_t at = 0; at < pages.size();) {
        const std::shared_ptr<TPDFDocument> owner = pages[at] ? pages[at]->document() : nullptr;
        // A page without an owning document, or one that the target itself owns, has no other
        // document to import from and goes in singly.
        if (!owner || owner.get() == &target) {
            if (!target.insertPageObject(pages[at], target.pageCount()))
                return false;
            ++at;
            continue;
        }
        // `run` keeps the indexes sorted for the import, `order` keeps them as asked for. The loop
        // ends at another owner, at a repeated page or at an index past the page count; the
        // UINT64_MAX of a page not found falls under the last.
        std::set<uint64_t> run;
        std::vector<uint64_t> order;
        for (; at < pages.size() && pages[at] && pages[at]->document() == owner; ++at) {
            const uint64_t index = owner->indexForPage(pages[at]);
            if (index >= owner->pageCount() || !run.insert(index).second)
                break;
            order.push_back(index);
        }
        // Empty only if the very first page failed the test. `at` has not moved then, so without
        // this return the outer loop would never end.
        if (run.empty())
            return false;  // a page its document no longer holds
        const uint64_t base = target.pageCount();
        if (!target.importPages(run, owner, base))
            return false;
        // `placed` mirrors how the imported pages lie in the target. For the order 4, 1, 3 the
        // import lays down 1, 3, 4; step 0 finds 4 at place 2 and moves it to the front, giving 4,
        // 1, 3, and the other steps find their pages in place. The search starts at i because the
        // places before it are settled.
        std::vector<uint64_t> placed(run.begin(), run.end());
        for (size_t i = 0; i < order.size(); ++i) {
            const size_t from = size_t(std::find(placed.begin() + long(i), placed.end(), order[i]) - placed.begin());
            if (from == i)
                continue;
            if (!target.movePageAtIndex(base + from, base + i))
                return false;
            // Repeats on the mirror the move just made in the target; otherwise later searches
            // would yield outdated places.
            std::rotate(placed.begin() + long(i), placed.begin() + long(from), placed.begin() + long(from) + 1);
        }
    }
    return true;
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
        // `next` runs on from part to part: sizes 3, 3 and 2 take the indexes 0 to 2, 3 to 5 and 6
        // to 7. The sizes must not add up to more than the page count, which the callers see to.
        std::set<uint64_t> indexes;
        for (uint64_t i = 0; i < size; ++i)
            indexes.insert(next++);
        // shared_from_this needs a document that a shared_ptr owns. A failure here or in the write
        // drops the list, while the files of earlier parts stay in the folder.
        if (!partDocument->importPages(indexes, document.shared_from_this(), 0))
            return std::nullopt;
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
    // The pages enter the caller's document before the write, so after a failed write it still
    // holds them in memory.
    return appendAll(document, pages) && document.writeToFile(*path);
}

QStringList zq_extractEachPage(TPDFDocument& document, const std::vector<std::shared_ptr<TPDFPage>>& pages,
                               const std::optional<QString>& folder)
{
    // "Report.v2.pdf" gives "Report", so its third page becomes "Report page 3.pdf". Empty pieces
    // are skipped, so a leading dot does not yield an empty name.
    const QStringList pieces = documentFileName(document).split(QLatin1Char('.'), Qt::SkipEmptyParts);
    const QString base = pieces.isEmpty() ? QStringLiteral("Untitled") : pieces.first();
    return extractEach(document, pages, [&](qint64 number) {
        return inFolder(folder, base) + QStringLiteral(" page %1.pdf").arg(number);
    });
}

QStringList zq_extractPages(TPDFDocument& document, const std::vector<std::shared_ptr<TPDFPage>>& pages,
                            const std::optional<QString>& folder, const std::optional<QString>& suffix)
{
    // Here "Report.v2.pdf" keeps "Report.v2"; with the suffix "p" its third page becomes
    // "Report.v2_p3.pdf". A file called just ".pdf" has an empty base and falls back to Untitled.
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
    // Ten pages at 4 per file give the sizes 4, 4 and 2; min cuts the last part to what is left.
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
    // Ten pages in 3 files give perPart 3 and the sizes 3, 3 and 4. With one file the vector
    // starts empty and the last part takes everything.
    std::vector<uint64_t> sizes(parts - 1, perPart);
    sizes.push_back(count - perPart * (parts - 1));
    return writeParts(document, sizes, folder, name);
}

// Together with runOnMain this lets the header's runInBackground template reach the queues without
// including their header.
void runOnWorker(std::function<void()> work)
{
    orlo::GlobalQueue::async(std::move(work));
}

void runOnMain(std::function<void()> task)
{
    orlo::MainQueue::async(std::move(task));
}

}  // namespace ZQPageExtraction
