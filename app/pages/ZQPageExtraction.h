#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TPDFDocument;
class TPDFPage;

// Copying pages into new PDF files. Each new file is built from a fresh, empty document into
// which the page objects are inserted. These run on the caller's thread; run them on a worker
// with ZQPageExtraction::runInBackground.
namespace ZQPageExtraction {

// Inserts the pages at the end of `document` in the order given and writes it to `path`.
bool zq_appendPages(TPDFDocument& document, const std::vector<std::shared_ptr<TPDFPage>>& pages,
                    const std::optional<QString>& path);
// One file per page named "<name up to its first dot> page <n>.pdf"; the paths written.
QStringList zq_extractEachPage(TPDFDocument& document, const std::vector<std::shared_ptr<TPDFPage>>& pages,
                               const std::optional<QString>& folder);
// One file per page named "<name without its last extension>_<suffix><n>.pdf"; the paths written.
QStringList zq_extractPages(TPDFDocument& document, const std::vector<std::shared_ptr<TPDFPage>>& pages,
                            const std::optional<QString>& folder, const std::optional<QString>& suffix = std::nullopt);
// Parts of `pagesPerFile` consecutive pages (the last may hold fewer), "<name> <part>.pdf" in the
// folder. None without pages, on the first failed write, or with fewer than one page per part.
std::optional<QStringList> zq_splitPages(TPDFDocument& document, int64_t pagesPerFile, const QString& folder,
                                         const QString& name);
// `fileCount` parts of page count / fileCount pages, the last taking the rest; every page in
// part 1 when there are more parts than pages.
std::optional<QStringList> zq_splitPagesIntoFiles(TPDFDocument& document, int64_t fileCount, const QString& folder,
                                                  const QString& name);

// Runs `work` on the global queue and hands its result to `done` on the GUI thread.
template <class Result>
void runInBackground(std::function<Result()> work, std::function<void(Result)> done);

void runOnWorker(std::function<void()> work);
void runOnMain(std::function<void()> task);

template <class Result>
void runInBackground(std::function<Result()> work, std::function<void(Result)> done)
{
    runOnWorker([work = std::move(work), done = std::move(done)]() {
        auto result = std::make_shared<Result>(work());
        runOnMain([done, result]() {
            if (done)
                done(std::move(*result));
        });
    });
}

}  // namespace ZQPageExtraction
