#include "conversion/ZQConversionLibrary.h"

#include "conversion/ZQPDFConvertManager.h"
#include "conversionkit/LibraryManager.h"
#include "platform/FreedHeap.h"
#include "platform/MainQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <condition_variable>

int64_t conversionLibraryHoldCount = 0;

namespace {

// The initialisation as a latch: not scheduled, scheduled (running or about to), done.
enum class LibraryState { idle, scheduled, done };

struct Latch {
    std::mutex mutex;
    std::condition_variable changed;
    LibraryState state = LibraryState::idle;
};

Latch& latch()
{
    static Latch shared;
    return shared;
}

bool conversionLibraryInitialized = false;

void runInitialization()
{
    LibraryManager::initialize(conversionLibraryResourceFolder());
    // The start reads the library's font tables through a parse it frees again: what it freed
    // goes back to the system rather than staying in this thread's heap.
    orlo::handBackFreedHeap();
    Latch& l = latch();
    {
        const std::lock_guard guard(l.mutex);
        l.state = LibraryState::done;
    }
    l.changed.notify_all();
}

// Marks the initialisation scheduled; false when someone already did.
bool claimInitialization()
{
    Latch& l = latch();
    const std::lock_guard guard(l.mutex);
    if (l.state != LibraryState::idle)
        return false;
    l.state = LibraryState::scheduled;
    return true;
}

std::function<int64_t()>& scannedPageQueueCount()
{
    static std::function<int64_t()> count;
    return count;
}

}  // namespace

QString conversionLibraryResourceFolder()
{
    // The app's shared files lie in ../share/orlopdf beside its program.
    const QString folder =
        QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/orlopdf")));
    return QFileInfo::exists(folder + QStringLiteral("/fonts/NotoSans-Regular.ttf")) ? folder : QString();
}

void initializeConversionLibraryOnce()
{
    if (conversionLibraryInitialized)
        return;
    conversionLibraryInitialized = true;
    if (claimInitialization())
        orlo::GlobalQueue::async(runInitialization);
}

void waitForConversionLibrary()
{
    if (claimInitialization()) {
        runInitialization();
        return;
    }
    Latch& l = latch();
    std::unique_lock lock(l.mutex);
    l.changed.wait(lock, [&] { return l.state == LibraryState::done; });
}

std::mutex& conversionLibraryHoldLock()
{
    static std::mutex lock;
    return lock;
}

void holdConversionLibrary()
{
    const std::lock_guard guard(conversionLibraryHoldLock());
    ++conversionLibraryHoldCount;
}

void unholdConversionLibrary()
{
    int64_t left = 0;
    {
        const std::lock_guard guard(conversionLibraryHoldLock());
        left = --conversionLibraryHoldCount;
    }
    if (left < 1)
        releaseConversionLibraryIfIdle();
}

ZQLibraryReleaseDecision conversionLibraryReleaseDecision()
{
    if (ZQPDFConvertManager::shared().operationCount() >= 1)
        return ZQLibraryReleaseDecision::converting;
    const std::function<int64_t()>& scanned = scannedPageQueueCount();
    if (scanned && scanned() >= 1)
        return ZQLibraryReleaseDecision::correcting;
    if (conversionLibraryHoldCount >= 1)
        return ZQLibraryReleaseDecision::held;
    return ZQLibraryReleaseDecision::release;
}

void releaseConversionLibraryIfIdle()
{
    // A run, a recognition or a hold still needs the library; it is let go only when none does.
    if (conversionLibraryReleaseDecision() == ZQLibraryReleaseDecision::release)
        LibraryManager::releasePagemindModel();
}

void setScannedPageQueueCount(std::function<int64_t()> count)
{
    scannedPageQueueCount() = std::move(count);
}
