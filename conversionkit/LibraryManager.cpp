#include "conversionkit/LibraryManager.h"

#include "conversion/library_manager.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <memory>
#include <mutex>
#include <vector>

namespace {

using Block = LibraryManager::ProgressBlock;
using Library = nimbra::common::LibraryManager;

// The converting thread reads the block while the application may replace it: the slot is
// swapped under a lock, and a reader keeps its copy alive for as long as it calls it.
std::mutex& blockMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const Block>& blockSlot()
{
    static std::shared_ptr<const Block> block;
    return block;
}

std::shared_ptr<const Block> storedBlock()
{
    std::lock_guard<std::mutex> lock(blockMutex());
    return blockSlot();
}

void storeBlock(std::shared_ptr<const Block> block)
{
    std::lock_guard<std::mutex> lock(blockMutex());
    blockSlot().swap(block);
}  // the block replaced goes after the lock is released

void relayDirectly(int current, int total)
{
    if (const std::shared_ptr<const Block> block = storedBlock())
        (*block)(current, total);
}

void relayToMainThread(int current, int total)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || !storedBlock())
        return;
    QMetaObject::invokeMethod(
        application,
        [current, total] {
            if (const std::shared_ptr<const Block> block = storedBlock())
                (*block)(current, total);
        },
        Qt::QueuedConnection);
}

std::vector<nimbra::base::OCRLanguage> languageList(const QList<int64_t>& languages)
{
    std::vector<nimbra::base::OCRLanguage> list;
    list.reserve(languages.size());
    for (int64_t language : languages)
        list.push_back(static_cast<nimbra::base::OCRLanguage>(static_cast<int32_t>(static_cast<uint32_t>(language))));
    return list;
}

}  // namespace

void LibraryManager::initialize(const QString& resourceFolder)
{
    Library::Initialize(resourceFolder.toUtf8().constData());
}

void LibraryManager::setProgress(const ProgressBlock& block, bool isMT)
{
    std::shared_ptr<const Block> stored = block ? std::make_shared<const Block>(block) : nullptr;
    if (isMT) {
        storeBlock(nullptr);
        if (!stored) {
            Library::SetProgress(nullptr);
            return;
        }
        storeBlock(std::move(stored));
        Library::SetProgress(relayToMainThread);
        return;
    }
    storeBlock(std::move(stored));
    Library::SetProgress(relayDirectly);
}

int LibraryManager::setPagemindModel(const QString& path, const QList<int64_t>& languages)
{
    return Library::SetPagemindModel(path.toUtf8().constData(), languageList(languages));
}

void LibraryManager::setOCRLanguage(const QList<int64_t>& languages)
{
    Library::SetOCRLanguage(languageList(languages));
}

int LibraryManager::getPageCount(const QString& path, const QString& password)
{
    return Library::GetPageCount(path.toUtf8().constData(), password.toUtf8().constData());
}

QString LibraryManager::getVersion()
{
    char buffer[256] = {};
    Library::GetVersion(buffer);
    buffer[sizeof buffer - 1] = '\0';
    return QString::fromUtf8(buffer);
}

void LibraryManager::release()
{
    storeBlock(nullptr);
    Library::Release();
}

void LibraryManager::releasePagemindModel()
{
    Library::ReleasePagemindModel();
}
