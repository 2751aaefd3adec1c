/*
 * Holds the settings of an optimised save in an engine record and runs the save with it. A save to
 * a path opens the file and wraps its descriptor in a sink; the engine queue then hands the record
 * to the document, which writes its blocks through that sink. Progress comes back through a plain
 * callback and goes out as a notification. A cancel is set in the record and also passed to the
 * document, which is held weakly and may be gone.
 */
#include "document/TPDFOptimizeOption.h"

#include "document/TPDFDocument.h"
#include "document/TPDFKitUtilities.h"
#include "queues/CTaskQueueManager.h"

#include "core/document/VTQFileAccess.h"
#include "core/document/VTQPDFDocument.h"

#include "platform/NotificationCenter.h"


#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Callers rely on the task being finished on return: they capture locals by reference and read the
// result right after.
void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// Fields must not be negative: the casts would turn -1 into 4294967295.
IMAGE_OPT engineImageOption(const _TPDFOptimizeImageOption& option)
{
    return IMAGE_OPT(static_cast<unsigned>(option.uperPpi), static_cast<unsigned>(option.targetPpi), option.compAlg,
                     static_cast<unsigned>(option.quality), static_cast<unsigned>(option.blockSize));
}

// The callback gets nothing but the page index, so the notification cannot tell which document is
// being saved.
int getOptimizeOptionPageIndex(int index)
{
    TPDFOptimizeOption::updateProgressWithPageIndex(index);
    return index;
}

// A sink over a file descriptor: a block counts only when all of it was written.
struct DescriptorSink {
    // Must stay the first member: the write callback casts the pointer to it back to the whole
    // sink.
    FPDF_FILEWRITE base;
    int fd = -1;
};

int writeOptimizeOptionBlock(FPDF_FILEWRITE* self, const void* data, unsigned long size)
{
    const int fd = reinterpret_cast<DescriptorSink*>(self)->fd;
    const char* bytes = static_cast<const char*>(data);
    // One write may take only part of a block: if 4096 of 10000 bytes go out, the next turn offers
    // the other 5904. An interrupted call is retried; a result of zero ends in failure, not in an
    // endless loop.
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 0;
        bytes += n;
        size -= static_cast<unsigned long>(n);
    }
    return 1;
}

}  // namespace

TPDFOptimizeOption::TPDFOptimizeOption() { resetRecord(); }

TPDFOptimizeOption::TPDFOptimizeOption(const std::shared_ptr<TPDFDocument>& document)
    : m_document(document)
{
    resetRecord();
}

TPDFOptimizeOption::~TPDFOptimizeOption() = default;

void TPDFOptimizeOption::resetRecord()
{
    m_record = OPT_OPTIMIZE();
    // Colour images above 225 pixels per inch go down to 150, at quality 40 with blocks of 256.
    // The option getter does not show these defaults.
    m_record.col_image_opt = IMAGE_OPT(225, 150, 1, 40, 256);
    m_record.flag = 0x0A7A00FF;
}

void TPDFOptimizeOption::setCol_imageOption(const _TPDFOptimizeImageOption& option)
{
    m_colImageOption = option;
    m_record.col_image_opt = engineImageOption(option);
}

void TPDFOptimizeOption::setGra_imageOption(const _TPDFOptimizeImageOption& option)
{
    m_graImageOption = option;
    m_record.gra_image_opt = engineImageOption(option);
}

void TPDFOptimizeOption::setMon_imageOption(const _TPDFOptimizeImageOption& option)
{
    m_monImageOption = option;
    m_record.mon_image_opt = engineImageOption(option);
}

void TPDFOptimizeOption::setIsCanceled(bool canceled)
{
    m_record.canceled.store(canceled);
    if (!canceled)
        return;
    // The engine runs with its own copy of the record: it is told too. From the progress
    // notification this runs inline, inside the run.
    auto owner = document();
    if (owner && owner->document())
        onEngine([&] { owner->document()->CancelOptimize(); });
}

// Replacing the record with setCompressOpt afterwards also replaces this callback.
void TPDFOptimizeOption::startProgressMonitor() { m_record.progress = getOptimizeOptionPageIndex; }

bool TPDFOptimizeOption::saveAsCopyWithPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray name = nimbraKit_UTF8String(path);
    // An existing file is emptied here, before the save is known to succeed.
    const int fd = open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    DescriptorSink sink{};
    sink.base.version = 1;
    sink.base.WriteBlock = writeOptimizeOptionBlock;
    sink.fd = fd;
    bool ok = saveAsCopy(&sink.base);
    // close comes first in the condition so that it runs even after a failed save. Its own failure
    // counts too, as some file systems report a write error only then.
    ok = close(fd) == 0 && ok;
    return ok;
}

bool TPDFOptimizeOption::saveAsCopy(FPDF_FILEWRITE* sink)
{
    auto owner = document();
    if (!owner || !owner->document() || !sink)
        return false;
    bool written = false;
    onEngine([&] { written = writeOptimizedCopy(*owner->document(), m_record, sink); });
    return written;
}

bool TPDFOptimizeOption::writeOptimizedCopy(VTQPDFDocument& document, const OPT_OPTIMIZE& record, FPDF_FILEWRITE* sink)
{
    // The engine's record is replaced whole for every run, so a cancel left over from an
    // earlier run does not reach this one.
    return document.SetOptimizeOptions(record) && document.OptimizeSaveAsCopy(sink, 0);
}

void TPDFOptimizeOption::updateProgressWithPageIndex(int index)
{
    orlo::NotificationCenter::defaultCenter().post(
        QString::fromLatin1(TPDFDocumentOptimizeProgressDidUpdateNotification), nullptr,
        QVariantMap{{QString::fromLatin1(TPDFOptimizeProgressPageIndexKey), index}});
}
