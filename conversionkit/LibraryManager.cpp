/*
 * Passes the application's set-up, model, language and page-count calls on to the conversion
 * library's entry table and carries the library's progress reports back to the application. The
 * progress block sits in one process-wide slot behind a mutex: setProgress and release write it,
 * and the two relay functions handed to the library read it on each report. The entries are
 * fetched anew for every call, and the two release methods ask only for a library already loaded,
 * so tidying up does not load one.
 */
#include "conversionkit/LibraryManager.h"

#include "conversionkit/ConversionLibrary.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <memory>
#include <mutex>
#include <vector>

namespace {

using Block = LibraryManager::ProgressBlock;

// The conversion library's entries; each call below does nothing (or answers the library's own
// failure) when it cannot be loaded.
const nimbra::EntryTable* library()
{
    return conversionkit::conversionLibrary();
}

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
    // The returned pointer is copied before the guard is destroyed, so the copy is made under the
    // lock too.
    return blockSlot();
}

void storeBlock(std::shared_ptr<const Block> block)
{
    std::lock_guard<std::mutex> lock(blockMutex());
    // After the swap the old block belongs to the parameter. Its captured objects may run
    // destructors of their own, and one that reached the slot again would deadlock on this
    // non-recursive mutex if the lock were still held.
    blockSlot().swap(block);
}  // the block replaced goes after the lock is released

void relayDirectly(int current, int total)
{
    // The lock is free again while the block runs, so a slow block does not hold up a thread that
    // is replacing it.
    if (const std::shared_ptr<const Block> block = storedBlock())
        (*block)(current, total);
}

void relayToMainThread(int current, int total)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || !storedBlock())
        return;
    // Only the two numbers are captured, not the block: a report (3, 10) still queued when release
    // empties the slot does nothing on arrival.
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
    // Keeps the low 32 bits, so 4294967298 becomes 2 and -1 stays -1; values are not checked
    // against the enumeration.
    for (int64_t language : languages)
        list.push_back(static_cast<nimbra::base::OCRLanguage>(static_cast<int32_t>(static_cast<uint32_t>(language))));
    return list;
}

}  // namespace

void LibraryManager::initialize(const QString& resourceFolder)
{
    if (const nimbra::EntryTable* entries = library())
        entries->initialize(resourceFolder.toUtf8().constData());
}

void LibraryManager::setProgress(const ProgressBlock& block, bool isMT)
{
    // An empty function becomes a null pointer, so the relays need just one test and never call an
    // empty std::function, which would throw.
    std::shared_ptr<const Block> stored = block ? std::make_shared<const Block>(block) : nullptr;
    const nimbra::EntryTable* entries = library();
    if (!entries) {
        // The block is kept, but no relay is registered, so reports start only after a later
        // setProgress call that finds the library.
        storeBlock(std::move(stored));
        return;
    }
    if (isMT) {
        // Emptied before the library is told to stop, so reports already queued find no block.
        storeBlock(nullptr);
        if (!stored) {
            entries->setProgress(nullptr);
            return;
        }
        storeBlock(std::move(stored));
        entries->setProgress(relayToMainThread);
        return;
    }
    // Stored before the relay is registered, so the first report finds its block.
    storeBlock(std::move(stored));
    entries->setProgress(relayDirectly);
}

int LibraryManager::setPagemindModel(const QString& path, const QList<int64_t>& languages)
{
    const nimbra::EntryTable* entries = library();
    if (!entries)
        return nimbra::base::kSetModelFailed;
    return entries->setPagemindModel(path.toUtf8().constData(), languageList(languages));
}

void LibraryManager::setOCRLanguage(const QList<int64_t>& languages)
{
    if (const nimbra::EntryTable* entries = library())
        entries->setOCRLanguage(languageList(languages));
}

int LibraryManager::getPageCount(const QString& path, const QString& password)
{
    const nimbra::EntryTable* entries = library();
    return entries ? entries->getPageCount(path.toUtf8().constData(), password.toUtf8().constData()) : 0;
}

QString LibraryManager::getVersion()
{
    char buffer[256] = {};
    const nimbra::EntryTable* entries = library();
    if (!entries)
        return {};
    entries->getVersion(buffer);
    buffer[sizeof buffer - 1] = '\0';
    return QString::fromUtf8(buffer);
}

void LibraryManager::release()
{
    storeBlock(nullptr);
    // Nothing to release in a library never loaded.
    if (const nimbra::EntryTable* entries = conversionkit::loadedConversionLibrary())
        entries->release();
}

void LibraryManager::releasePagemindModel()
{
    if (const nimbra::EntryTable* entries = conversionkit::loadedConversionLibrary())
        entries->releasePagemindModel();
}
