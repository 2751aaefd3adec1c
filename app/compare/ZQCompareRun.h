#pragma once

#include "compare/ZQCompareFilesConfig.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TPDFCompareContent;
class TPDFCompareResults;
class TPDFDocument;

// What one comparison works on: both files with their passwords and chosen pages, and the
// settings read when it starts.
struct ZQCompareRequest {
    ZQCompareFilesType type = ZQCompareFilesType::content;
    QString oldPath, newPath;
    QString oldPassword, newPassword;
    // 1-based page numbers, paired by position.
    std::vector<int64_t> oldPages, newPages;
    // The page ranges of the overlay; none compares every page.
    std::optional<QString> oldPageRange, newPageRange;

    unsigned contentType = 2;
    QColor deleteColor, replaceColor, insertColor;
    double deleteOpacity = 0.4, replaceOpacity = 0.4, insertOpacity = 0.4;

    QColor oldStrokeColor, newStrokeColor;
    double oldStrokeOpacity = 0.4, newStrokeOpacity = 0.4, oldFillOpacity = 0.4, newFillOpacity = 1;
    bool noFill = false;
    int blendMode = 4;

    // The entries of the shared configuration with the stored settings.
    static ZQCompareRequest fromSettings(ZQCompareFilesType type, ZQNFileAttribute& oldEntry, ZQNFileAttribute& newEntry);
};

struct ZQCompareOutcome {
    enum Status { finished, cancelled, oldLocked, newLocked, openFailed, failure };
    Status status = failure;
    // Content compare.
    std::shared_ptr<TPDFCompareContent> content;
    std::vector<std::shared_ptr<TPDFCompareResults>> results;
    std::shared_ptr<TPDFDocument> oldDocument, newDocument;
    // Overlay compare.
    std::shared_ptr<TPDFDocument> comparisonDocument;
};

// Page pairs by position in the two selections; past the end of the shorter one the index is
// the document's page count plus the position, which names no page.
std::vector<std::pair<int, int>> ZQComparePagePairs(const std::vector<int64_t>& oldPages, int oldPageCount,
                                                    const std::vector<int64_t>& newPages, int newPageCount);

// One comparison as one work item of the global thread pool, over documents opened afresh for
// it. Progress (0 to 100) and the outcome arrive on the GUI thread while `context` lives; cancel()
// stops between page pairs.
class ZQCompareRun : public std::enable_shared_from_this<ZQCompareRun> {
public:
    using Progress = std::function<void(double percent)>;
    using Finished = std::function<void(const ZQCompareOutcome& outcome)>;

    static std::shared_ptr<ZQCompareRun> start(const ZQCompareRequest& request, QObject* context, Progress progress,
                                               Finished finished);
    void cancel() { m_cancel = true; }

    // The work itself, on the calling thread; `progress` is called there too.
    static ZQCompareOutcome run(const ZQCompareRequest& request, const std::atomic<bool>& cancel,
                                const std::function<void(double)>& progress);

private:
    std::atomic<bool> m_cancel{false};
};
