#pragma once

#include "esign/ZQSignTask.h"
#include "esign/ZQSignTaskServerManager.h"

#include <QColor>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// One field a signer is to fill, with its defaults.
class ZQSignForm {
public:
    QColor color = Qt::transparent;
    std::shared_ptr<ZQSigner> signer;
    QString placeholder;
    int64_t characterLimit = 500;
    double textSize = 14.0;
    bool allowTextSizeChanged = false;
    Qt::Alignment textAlignment = Qt::AlignLeft;
    bool allowTextAlignmentChanged = false;
    QString dateType;
    int64_t dateRange = 1;
};

// One document of a request.
class ZQSignTaskFile {
public:
    static constexpr int kMaxFileCount = 10;
    static inline const QString kFileLockError = QStringLiteral("ZQSignTaskFile_FileLock_ErrorString");
    static inline const QString kMaxCountError = QStringLiteral("ZQSignTaskFile_MaxCount_ErrorString");
    static inline const QString kSameFileError = QStringLiteral("ZQSignTaskFile_SameFile_ErrorString");

    std::optional<QString> path;
    std::optional<QString> fileName;
    int64_t pageCount = 0;

    std::shared_ptr<ZQSignTaskFile> copy() const { return std::make_shared<ZQSignTaskFile>(*this); }

    // Adds the document at the path to the task's files, unless it is locked or encrypted, the
    // task is full or holds that path already: then the completion hears false and the text key
    // of the refusal. It is not called when the document is added.
    static void makeFiles(const QString& path, const std::shared_ptr<ZQSignTask>& task,
                          const std::function<void(bool success, const QString& errorKey)>& completion);
    // The file name and page count of an openable, unencrypted PDF; a page count of 0 otherwise.
    void loadFileInfo();
};

// What the app keeps of the member's signing requests between calls: the list the list window
// shows, filled from the task-list replies, and a request's records from its detail reply.
// GUI thread only.
class ZQSignTaskManager {
public:
    static ZQSignTaskManager& shared();

    int64_t list_Page = 1;
    QList<std::shared_ptr<ZQSignTask>> signTaskList;

    // A failed or malformed reply leaves the list as it was; the completion runs in every case.
    void applyTaskList(bool success, const ZQSignTaskServerReply& reply, const std::function<void()>& completion);
    // Each of the download link, the audit trail counts and the detail is stored when it decodes;
    // one that does not leaves the task's earlier record. The completion runs in every case.
    static void applyTaskDetail(const std::shared_ptr<ZQSignTask>& task, bool success, const ZQSignTaskServerReply& reply,
                                const std::function<void()>& completion);

private:
    ZQSignTaskManager() = default;
};

class ZQSignConfig {};
class ZQSignTaskFileQueue {};
