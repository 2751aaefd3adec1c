#pragma once

// The rows of the batch window's file list: which files the current tool takes, one row per
// taken file with its page count and lock state, no file twice, and the whole list handed to the
// delegate after every change. Files are checked on a worker, each opened once; their rows
// appear on the GUI thread as the checks finish, in the order given. GUI thread.

#include "batch/ZQBatchCollectionViewType.h"
#include "batch/ZQBatchProcessingTableViewModel.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <optional>

namespace orlo {
class DispatchQueue;
}

using ZQBatchRow = std::shared_ptr<ZQBatchProcessingTableViewModel>;

class ZQBatchProcessingTableViewPresenterDelegate {
public:
    virtual ~ZQBatchProcessingTableViewPresenterDelegate() = default;
    virtual void showData(const QList<ZQBatchRow>& rows) = 0;
};

class ZQBatchProcessingTableViewPresenter : public QObject {
public:
    explicit ZQBatchProcessingTableViewPresenter(QObject* parent = nullptr);
    ~ZQBatchProcessingTableViewPresenter() override;

    QList<ZQBatchRow> modelData;
    ZQBatchProcessingTableViewPresenterDelegate* delegate = nullptr;
    // The table's tool; none while no table is attached (then only PDFs are taken).
    std::optional<ZQBatchCollectionViewType> inputType;

    void initialize(ZQBatchProcessingTableViewPresenterDelegate* view, ZQBatchCollectionViewType type,
                    const QList<QUrl>& files);
    // Appends rows for the files the tool takes; a file that cannot be opened is skipped.
    void addFiles(const QList<QUrl>& files);
    // Inserts rows at `index` (0 to the row count), each taken file before the ones taken earlier
    // in the call; a file that cannot be opened shows the damaged-file alert and ends the call.
    void insertFiles(const QList<QUrl>& files, int index);
    // Appends ready rows (open documents with their passwords) as their makers set them up.
    void addModels(const QList<ZQBatchRow>& rows);
    void deleteFiles(const QList<ZQBatchRow>& rows);
    void clearData();
    QStringList supportedFileTypes() const;
    // True while files handed in are still being checked.
    bool isChecking() const { return m_pending > 0; }

    // The image extensions that count as one-page images for the OCR tool.
    static const QStringList& ocrImageExtensions();

private:
    struct Take;
    void take(const QList<QUrl>& files, std::optional<int> index);
    void arrive(const std::shared_ptr<Take>& job, const ZQBatchRow& row);
    bool accepts(const QString& path, bool exactCase) const;
    bool isListed(const QString& path) const;
    bool isOnePageImage(const QString& extension) const;
    void report();

    std::unique_ptr<orlo::DispatchQueue> m_checks;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_pending = 0;
    uint64_t m_generation = 0;  // raised by clearData: checks under way then are dropped
};
