#pragma once

// One file of the batch list, shared by reference (std::shared_ptr) by the file table, the batch
// manager and the runners, which read and write its fields directly. Two rows are the same row
// only when they are the same object.

#include "batch/ZQBatchCollectionViewType.h"
#include "tools/ZQAlertTool.h"  // ZQPageRange
#include "tools/ZQTextEnumerations.h"  // ZQBatchProcessingTableFileState

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

QString zqBatchFileStateRawValue(ZQBatchProcessingTableFileState state);
std::optional<ZQBatchProcessingTableFileState> zqBatchFileStateFromRawValue(const QString& rawValue);
// The key of the state's tooltip ("Waiting...", "File Not Exist", ...).
QString zqBatchFileStateTooltipKey(ZQBatchProcessingTableFileState state);
const QList<ZQBatchProcessingTableFileState>& zqBatchFileStateAllCases();
// Why a file that cannot be read as a PDF cannot (untranslated): gone, not a PDF, or damaged.
QString zqBatchUnreadableReasonKey(const QString& path);

// The columns of the batch file table; a member's raw value in decimal is its column identifier.
namespace ZQBatchProcessingTableViewOptions {
constexpr int64_t number = 1;
constexpr int64_t fileName = 2;
constexpr int64_t size = 4;
constexpr int64_t dimensions = 8;
constexpr int64_t pageRange = 16;
constexpr int64_t state = 32;
// The delete button of the hovered row, which the file table adds after every tool's columns.
constexpr int64_t deleteButton = 64;
// The columns of a tool: image to PDF shows the dimensions, every other tool the page range.
int64_t columnsForTool(ZQBatchCollectionViewType type);
}  // namespace ZQBatchProcessingTableViewOptions

class ZQBatchProcessingTableViewModel {
public:
    std::optional<QUrl> fileUrl;
    QString filePath;
    bool select = false;
    bool hover = false;
    QString name;
    ZQPageRange pageRange = ZQPageRange::allPages;
    QString pageRangeString;
    bool pageRangeError = false;
    QString fileSize;
    QSizeF size;
    QImage image;
    ZQBatchProcessingTableFileState state = ZQBatchProcessingTableFileState::clock;
    QString errorString;
    float progressValue = 0;
    bool isLock = false;
    // The lock is an open password: the file shows nothing until it is given.
    bool needsOpenPassword = false;
    // The owner's restrictions, as read when the row was listed.
    bool restrictsChanges = false;
    bool allowsCopying = true;
    QString password;
    int64_t row = 1;
    ZQBatchCollectionViewType type = ZQBatchCollectionViewType::convertPDF;
    int64_t refCount = 1;
    QString exn;
    int64_t pageCount = 0;

    // Fills the row from the file: path, lower-case extension, name, picture (any file whose
    // text from the last dot is not exactly ".pdf"), its size and the size text. An absent URL
    // changes nothing; a file whose attributes cannot be read keeps only its path and extension.
    void setupWithFileURL(const std::optional<QUrl>& url);

    // Back to waiting before a run or another tool; a file found missing or unreadable keeps
    // saying so, since picking a tool does not bring it back.
    void resetForRun();
    // Whether the tool needs the owner password: Convert only reads the pages out, which a file
    // that allows copying its content permits; the other tools change the document.
    void lockForTool(ZQBatchCollectionViewType tool);
    // A cancel is no failure: the row was not done, and waits again saying it was cancelled.
    void markCancelled();

    // "%0.1f" of the size in kilobytes, megabytes or gigabytes followed by K, M or G.
    static QString fileSizeText(qint64 bytes);
};
