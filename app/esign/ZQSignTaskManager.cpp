/*
 * Keeps the signing requests received from the server and gathers the documents of a request being
 * made. applyTaskList and applyTaskDetail take an unwrapped reply, check its shape, store what
 * fits and then run the completion. list_Page must be set before applyTaskList, because it decides
 * whether the list is replaced or extended.
 */
#include "esign/ZQSignTaskManager.h"

#include "document/TPDFDocument.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// Whether the file opens as a PDF that asks for a password or carries encryption.
bool isLockedOrEncrypted(const std::shared_ptr<TPDFDocument>& document)
{
    // Only the password error counts as locked. Any other error answers false here and shows later
    // as a page count of 0 from loadFileInfo.
    if (document->error())
        return document->error()->code == TPDFDocumentErrorPassword;
    return document->isLocked() || document->isEncrypted();
}

// Expects the part as an object with its record under "data". A decoded record replaces the
// pointer and does not change the old object, so whoever still holds that one keeps the earlier
// values.
template <class Record>
void storeDecoded(const QJsonObject& payload, const QString& key, std::shared_ptr<Record>& member)
{
    const QJsonValue part = payload.value(key);
    if (!part.isObject())
        return;
    const QJsonValue data = part.toObject().value(QStringLiteral("data"));
    if (!data.isObject())
        return;
    if (std::optional<Record> decoded = Record::decode(data))
        member = std::make_shared<Record>(std::move(*decoded));
}

}  // namespace

ZQSignTaskManager& ZQSignTaskManager::shared()
{
    // Made on first use and never deleted, so it stays valid for code that runs while the program
    // exits.
    static ZQSignTaskManager* manager = new ZQSignTaskManager;
    return *manager;
}

void ZQSignTaskManager::applyTaskList(bool success, const ZQSignTaskServerReply& reply,
                                      const std::function<void()>& completion)
{
    const QJsonValue tasks = reply.payload.value(QStringLiteral("tasks"));
    bool listOfObjects = success && tasks.isArray();
    // The whole array is checked before the list is touched: a single entry that is not an object
    // rejects the reply.
    if (listOfObjects)
        for (const QJsonValue& entry : tasks.toArray())
            listOfObjects = listOfObjects && entry.isObject();
    if (listOfObjects) {
        // Page 1 starts the list afresh; any other page is appended to what is there.
        if (list_Page == 1)
            signTaskList.clear();
        for (const QJsonValue& entry : tasks.toArray()) {
            const QJsonObject object = entry.toObject();
            auto task = std::make_shared<ZQSignTask>();
            task->detail = std::make_shared<ZQSignTask_Detail>();
            // A missing or non-text value stays unset, which keeps it apart from an empty text.
            const auto textOf = [&object](const char* key) -> std::optional<QString> {
                const QJsonValue value = object.value(QLatin1String(key));
                return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
            };
            task->detail->file_name = textOf("file_name");
            task->detail->created_at = signTaskInteger(object.value(QStringLiteral("created_at")));
            task->detail->last_modified_at = signTaskInteger(object.value(QStringLiteral("last_modified_at")));
            task->detail->status = textOf("status");
            task->detail->task_id = signTaskInteger(object.value(QStringLiteral("task_id")));
            signTaskList.append(task);
        }
    }
    if (completion)
        completion();
}

void ZQSignTaskManager::applyTaskDetail(const std::shared_ptr<ZQSignTask>& task, bool success,
                                        const ZQSignTaskServerReply& reply, const std::function<void()>& completion)
{
    // The three parts are stored independently, so one that fails to decode does not hold back the
    // others.
    if (success && task) {
        storeDecoded(reply.payload, QStringLiteral("downloadLink"), task->downloadLink);
        storeDecoded(reply.payload, QStringLiteral("auditTrails"), task->auditTrails);
        storeDecoded(reply.payload, QStringLiteral("detail"), task->detail);
    }
    if (completion)
        completion();
}

void ZQSignTaskFile::makeFiles(const QString& path, const std::shared_ptr<ZQSignTask>& task,
                               const std::function<void(bool success, const QString& errorKey)>& completion)
{
    // Without a task nothing is checked and the completion is not called.
    if (!task)
        return;
    const auto refuse = [&completion](const QString& key) {
        if (completion)
            completion(false, key);
    };
    if (isLockedOrEncrypted(TPDFDocument::createWithURL(path))) {
        refuse(kFileLockError);
        return;
    }
    // With 10 documents held, the eleventh is refused.
    if (task->files.size() >= kMaxFileCount) {
        refuse(kMaxCountError);
        return;
    }
    // One name may come spelled composed or decomposed (a file manager's drop against a picked
    // path): both are one document of the request.
    const QString canonical = path.normalized(QString::NormalizationForm_C);
    for (const std::shared_ptr<ZQSignTaskFile>& file : task->files)
        if (file && file->path && file->path->normalized(QString::NormalizationForm_C) == canonical) {
            refuse(kSameFileError);
            return;
        }
    auto file = std::make_shared<ZQSignTaskFile>();
    // Only the comparison uses the composed spelling; the path is kept as given, because a file
    // system may tell the two apart.
    file->path = path;
    file->loadFileInfo();
    task->files.append(file);
}

void ZQSignTaskFile::loadFileInfo()
{
    if (path) {
        const std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(*path);
        if (!document->error() && !document->isLocked() && !document->isEncrypted()) {
            fileName = QFileInfo(*path).fileName();
            pageCount = int64_t(document->pageCount());
            return;
        }
    }
    // Only the count is reset; a file name set earlier stays.
    pageCount = 0;
}
