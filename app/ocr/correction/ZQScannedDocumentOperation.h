#pragma once

#include "conversion/ZQCountedSerialQueue.h"

#include <QImage>
#include <QList>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

class CDEWARPResult;
class CMAGICCOLORResult;
class TPDFDocument;

enum class ZQScannedDocumentType : uint8_t {
    imageCorrection = 0,   // straightening
    imageEnhancement = 1,  // colour enhancement
};

// How a page is straightened.
enum class ZQScannedDocumentTaskType : uint8_t {
    autoDetect = 0,  // find the corners, then straighten
    manually = 1,    // straighten with the given corners
    getPoints = 2,   // find the corners only
};

// The error of a failed run: the document-AI library's code, in the empty domain.
struct ZQScannedDocumentError {
    QString domain;
    int64_t code = 0;
};

// The document-AI image functions an operation calls, on its worker thread; the library's by
// default. `hasMagicColor` tells whether the model package at a path holds the network magicColor
// runs (any thread but the GUI thread: the library answers only between conversions).
struct ZQScannedPagemind {
    std::function<int64_t(const QImage&, CDEWARPResult&)> dewarp;
    std::function<int64_t(const QImage&, CMAGICCOLORResult&)> magicColor;
    std::function<bool(const QString& packagePath)> hasMagicColor;
    static ZQScannedPagemind library();
};

// Straightens or colour-enhances pages of a document: each page is drawn on white at its size
// times maxImageScale (twice that when a side is below 2000), handed to the document-AI
// library, and the results become the pages of a new document. Corners travel as eight
// numbers x1, y1, x2, y2, x3, y3, x4, y4 (top left, top right, bottom left, bottom right) in
// page units times maxImageScale, with the origin at the top left; the doubling of the drawn
// image is applied and taken off inside the operation. A cancelled operation tells nothing.
class ZQScannedDocumentOperation {
public:
    using Completion = std::function<void(const std::shared_ptr<TPDFDocument>& document, bool success,
                                          const std::optional<ZQScannedDocumentError>& error)>;
    // The page's position in the page set and the corners found or used (none in colour mode).
    using Progress = std::function<void(int64_t position, const std::optional<QList<double>>& points)>;

    ZQScannedDocumentType type = ZQScannedDocumentType::imageEnhancement;
    ZQScannedDocumentTaskType taskType = ZQScannedDocumentTaskType::autoDetect;
    std::weak_ptr<TPDFDocument> pdfDocument;
    bool needReset = true;
    double maxImageScale = 1.0;
    // Empty: every page.
    std::set<uint64_t> indexs;
    // Manual mode: entry k holds the corners of the page at position k of the page set.
    QList<QList<double>> pagePoints;
    ZQScannedPagemind pagemind = ZQScannedPagemind::library();

    // Told on the main queue once the run ends (not when cancelled).
    Completion completion;
    // Told on the worker thread after each page.
    Progress progress;

    // Runs the whole operation on the calling thread (the manager's worker).
    void start();
    // Seen at the next check between steps; any thread.
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }
    bool isFinished() const { return m_finished; }
    bool isSuccessful() const { return m_successful; }
    std::optional<ZQScannedDocumentError> errorInfo() const { return m_error; }

    // The size a page of that size is drawn at, and the factor the corners are scaled by
    // (0 when the image is not doubled).
    struct RenderSize {
        QSizeF pixels;
        double scale = 0;
    };
    static RenderSize renderSize(const QSizeF& pageSize, double maxImageScale);

private:
    enum class Step { next, stop };
    Step colourStep(int64_t position, const QImage& image);
    Step dewarpStep(int64_t position, const QImage& image, const QSizeF& sourceSize, double scale);
    Step cornersStep(int64_t position, const QImage& image, double scale);
    bool cancelledNow();
    // The corners the library finds on the image; a step's end when it finds none.
    std::optional<Step> findCorners(const QImage& image, CDEWARPResult& result);
    Step fail(std::optional<ZQScannedDocumentError> error = std::nullopt);
    Step succeed(const std::shared_ptr<TPDFDocument>& document);
    bool isLast(int64_t position) const { return position + 1 == int64_t(m_pages.size()); }
    bool appendPage(const QImage& image, const QSizeF& size);

    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_finished{false};
    bool m_successful = false;
    std::optional<ZQScannedDocumentError> m_error;
    std::set<uint64_t> m_pages;
    std::shared_ptr<TPDFDocument> m_result;
};

// Runs the scanned-page operations one at a time on one serial queue. Its operation count is
// what the conversion library's idle release reads.
class ZQScannedDocumentManager {
public:
    ZQScannedDocumentManager();
    static ZQScannedDocumentManager& shared();

    void add(const std::shared_ptr<ZQScannedDocumentOperation>& operation, ZQScannedDocumentOperation::Progress progress,
             ZQScannedDocumentOperation::Completion completion);
    // Every operation queued and not finished is cancelled.
    void cancelAllOperations();
    int64_t operationCount() const { return m_queue.operationCount(); }
    void drain() { m_queue.drain(); }

private:
    std::mutex m_lock;
    std::vector<std::weak_ptr<ZQScannedDocumentOperation>> m_operations;
    ZQCountedSerialQueue m_queue;
};
