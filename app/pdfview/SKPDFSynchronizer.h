#pragma once

#include "platform/DispatchQueue.h"

#include <QDateTime>
#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <memory>
#include <optional>
#include <vector>

class SKPDFSynchronizer;

// Told on the main queue when a search succeeds.
class SKPDFSynchronizerDelegate {
public:
    virtual ~SKPDFSynchronizerDelegate() = default;
    virtual void synchronizerFoundLine(SKPDFSynchronizer* synchronizer, int64_t line, const QString& file) = 0;
    // Options bit 2 is set when the location comes from SyncTeX (y measured down from the top).
    virtual void synchronizerFoundLocation(SKPDFSynchronizer* synchronizer, const QPointF& location, uint64_t pageIndex,
                                           int64_t options) = 0;
};

// One record of a pdfsync file.
class SKPDFSyncRecord {
public:
    static constexpr uint64_t kNotFound = uint64_t(std::numeric_limits<int64_t>::max());
    explicit SKPDFSyncRecord(int64_t index) : m_recordIndex(index) {}
    int64_t recordIndex() const { return m_recordIndex; }
    uint64_t pageIndex = kNotFound;
    QPointF point;
    QString file;
    int64_t line = -1;
    double x() const { return point.x(); }
    double y() const { return point.y(); }

private:
    int64_t m_recordIndex;
};

struct synctex_scanner_t;

// Maps between a PDF made by TeX and its sources, both ways, from a pdfsync file (read here) or
// SyncTeX data (read by the SyncTeX parser). Loads and searches run one at a time on a queue of
// its own; results reach the delegate on the main queue.
class SKPDFSynchronizer {
public:
    static constexpr uint64_t kNotFound = SKPDFSyncRecord::kNotFound;
    static const QStringList& texExtensions();

    SKPDFSynchronizer();
    ~SKPDFSynchronizer();
    SKPDFSynchronizer(const SKPDFSynchronizer&) = delete;
    SKPDFSynchronizer& operator=(const SKPDFSynchronizer&) = delete;

    QString fileName() const;
    void setFileName(const QString& path);
    void setDelegate(const std::shared_ptr<SKPDFSynchronizerDelegate>& delegate);
    // The PDF's page count bounds the pages a pdfsync file may make; read from the PDF when unset.
    void setPageCount(uint64_t count) { m_pageCount = count; }

    // Queue a search and return at once.
    void findFileAndLineForLocation(const QPointF& point, const QRectF& rect, const QRectF& pageBounds, uint64_t pageIndex);
    void findPageAndLocationForLine(int64_t line, const std::optional<QString>& file, int64_t options);
    // Waits until the searches queued so far have run (their results may still be on the way).
    void drain();
    void terminate();
    bool shouldKeepRunning() const { return m_shared->running.load() == 1; }

    QString defaultSourceFile() const;
    QString sourceFileForFileName(const QString& name, bool isTeX, bool removeQuotes) const;
    QString syncFileName() const;
    QDateTime lastModDate() const;
    bool isPdfsync() const { return m_isPdfsync; }

    // --- the steps, run on the work queue (public for their tests) ---
    bool loadSyncFileIfNeeded();
    bool loadPdfsyncFile(const QString& path);
    bool loadSynctexFileForFile(const QString& pdfPath);
    bool pdfsyncFindFileLine(int64_t& line, QString& file, const QPointF& point, const QRectF& rect, uint64_t pageIndex) const;
    bool pdfsyncFindPage(uint64_t& pageIndex, QPointF& point, int64_t line, const QString& file) const;
    bool synctexFindFileLine(int64_t& line, QString& file, const QPointF& point, const QRectF& pageBounds,
                             uint64_t pageIndex) const;
    bool synctexFindPage(uint64_t& pageIndex, QPointF& point, int64_t line, const QString& file) const;
    const std::vector<std::vector<std::shared_ptr<SKPDFSyncRecord>>>& pages() const { return m_pages; }
    // The records of a source file, in line order; null when the file has none.
    const std::vector<std::shared_ptr<SKPDFSyncRecord>>* linesForFile(const QString& file) const;

private:
    void setSyncFileName(const QString& path);
    uint64_t pageBound();
    orlo::DispatchQueue& queue();

    std::unique_ptr<orlo::DispatchQueue> m_queue;
    orlo::DispatchQueue m_lockQueue;
    // What the results on their way to the main queue read: they may outlive the synchroniser.
    struct Shared {
        std::atomic<int32_t> running{1};
        std::mutex lock;
        std::weak_ptr<SKPDFSynchronizerDelegate> delegate;
    };
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    QString m_fileName;
    QString m_syncFileName;
    QDateTime m_lastModDate;
    bool m_isPdfsync = true;
    uint64_t m_pageCount = 0;
    std::vector<std::vector<std::shared_ptr<SKPDFSyncRecord>>> m_pages;
    // Keyed by the lower-cased path: source paths compare without regard to case.
    QHash<QString, std::vector<std::shared_ptr<SKPDFSyncRecord>>> m_lines;
    QHash<QString, std::string> m_filenames;
    synctex_scanner_t* m_scanner = nullptr;
    mutable std::mutex m_stateLock;
};

// The synchroniser's state alone, with its two queues made at creation.
class ZQPDFSynchronizerDelegate {
public:
    virtual ~ZQPDFSynchronizerDelegate() = default;
};

class ZQPDFSynchronizer {
public:
    ZQPDFSynchronizer();
    std::weak_ptr<ZQPDFSynchronizerDelegate> delegate;
    QString fileName;
    std::unique_ptr<orlo::DispatchQueue> queue;
    std::unique_ptr<orlo::DispatchQueue> lockQueue;
    QString syncFileName;
    std::optional<QDateTime> lastModDate;
    bool isPdfsync = true;
    std::vector<std::vector<std::shared_ptr<SKPDFSyncRecord>>> pages;
    std::optional<QHash<QString, std::vector<std::shared_ptr<SKPDFSyncRecord>>>> lines;
    std::optional<QHash<QString, std::string>> filenames;
    synctex_scanner_t* scanner = nullptr;
    int32_t shouldKeepRunningFlag = 1;
};

// A record with every field given: there is no empty one.
struct ZQPDFSyncRecord {
    int64_t recordIndex;
    int64_t pageIndex;
    QPointF point;
    QString file;
    int64_t line;
};
