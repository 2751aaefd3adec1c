// The optimised saves of a document: its optimiser settings, the runs with progress, cancel and
// completion handlers, and the plain run with the engine's defaults.
#include "document/TPDFDocument.h"

#include "document/TPDFOptimizeOption.h"
#include "queues/CTaskQueueManager.h"

#include "core/document/VTQPDFDocument.h"


namespace {

// Saves optimised copies of the document. The two overloads that take handlers store them, adjust
// the settings kept in m_compressOpt, and pass through runOptimizedSave to finishOptimize, which
// reports the result and clears the handlers. During a run, progress comes back as a notification
// to updateProgress, where the cancel handler is asked as well. setUpOptimize has to come first,
// since the runs use m_compressOpt without checking it. The overload without handlers uses neither
// those settings nor the run state.
void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

}  // namespace

void TPDFDocument::setUpOptimize()
{
    // weak_from_this().lock() gives null, where shared_from_this() would throw, if no shared_ptr
    // owns the document yet.
    m_compressOpt = std::make_shared<TPDFOptimizeOption>(weak_from_this().lock());
    // The lambda holds a bare this, so the observer must not outlive the document.
    m_optimizeProgressObserver = orlo::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(TPDFDocumentOptimizeProgressDidUpdateNotification), nullptr,
        [this](const orlo::Notification& notification) { updateProgress(notification); });
}

void TPDFDocument::updateProgress(const orlo::Notification& notification)
{
    // Every document hears every run; only the one that runs answers.
    if (!m_isOptimizing.load())
        return;
    const int index = notification.userInfo.value(QString::fromLatin1(TPDFOptimizeProgressPageIndexKey)).toInt();
    // The cancel handler is asked before progress is reported, so a cancelled step reports none.
    if (m_cancelHandler && m_cancelHandler()) {
        cancelOptimize();
        return;
    }
    if (m_progressHandler)
        m_progressHandler(static_cast<float>(index), static_cast<float>(pageCount()));
}

void TPDFDocument::cleanupOptimizeHandlers()
{
    m_progressHandler = nullptr;
    m_cancelHandler = nullptr;
    m_completionHandler = nullptr;
}

void TPDFDocument::cancelOptimize()
{
    // The flag alone is enough to make runOptimizedSave return false. The engine is told as well
    // only while a run is on and its source is a different engine document from m_document.
    m_compressOpt->setIsCanceled(true);
    if (m_optimizing && m_optimizing != m_document)
        onEngine([&] { m_optimizing->CancelOptimize(); });
}

bool TPDFDocument::runOptimizedSave(const QString& path, std::optional<float> quality)
{
    const auto stopRequested = [this] {
        if (!m_cancelHandler || !m_cancelHandler())
            return false;
        cancelOptimize();
        return true;
    };
    // The cancel handler comes last, so it is not asked when the path, the document or
    // mayRewrite() already rules the save out.
    if (path.isEmpty() || !m_document || !mayRewrite() || stopRequested())
        return false;
    // The optimised file goes to a temporary file beside the target, which replaces it only once
    // the run has ended without a cancel: a cancel at any point leaves the target as it was.
    return writeCopyFrom(path, [&](VTQPDFDocument& source, FPDF_FILEWRITE* sink) {
        if (stopRequested())
            return false;
        // Clears a cancel left over from an earlier run; m_compressOpt outlives the runs, and a
        // stale flag would make the check at the end reject a good file.
        m_compressOpt->setIsCanceled(false);
        if (quality)
            m_compressOpt->setImageQuality(*quality);
        m_compressOpt->startProgressMonitor();
        // Set before m_isOptimizing and cleared after it, so a progress notification that passes
        // the check in updateProgress finds the source to cancel.
        m_optimizing = &source;
        m_isOptimizing = true;
        const bool written = TPDFOptimizeOption::writeOptimizedCopy(source, m_compressOpt->compressOpt(), sink);
        m_isOptimizing = false;
        m_optimizing = nullptr;
        // A complete file still counts as failed if a cancel came during the run or the handler
        // asks for one now; false here keeps the target from being replaced.
        return written && !m_compressOpt->isCanceled() && !stopRequested();
    });
}

// Runs for refused saves too: an empty path reaches the completion handler as false.
void TPDFDocument::finishOptimize(bool written)
{
    if (m_completionHandler)
        m_completionHandler(written);
    cleanupOptimizeHandlers();
}

void TPDFDocument::writeOptimizeToURLWithOptimizeOptions(const QString& path, const QVariantMap& optimizeOptions,
                                                         OptimizeProgressHandler progressHandler,
                                                         OptimizeCancelHandler cancelHandler,
                                                         OptimizeCompletionHandler completionHandler)
{
    setProgressHandler(std::move(progressHandler));
    setCancelHandler(std::move(cancelHandler));
    setCompletionHandler(std::move(completionHandler));
    const auto image = optimizeOptions.find(QString::fromLatin1(TPDFOptimizeCOLImageOptionKey));
    // A missing key or a value of another type leaves the image settings of the previous call in
    // force, because m_compressOpt is shared between calls.
    if (image != optimizeOptions.end() && image->canConvert<_TPDFOptimizeImageOption>())
        m_compressOpt->setCol_imageOption(image->value<_TPDFOptimizeImageOption>());
    const auto flag = optimizeOptions.find(QString::fromLatin1(TPDFOptimizeFlagKey));
    if (flag != optimizeOptions.end())
        m_compressOpt->setOptimizeflag(flag->toInt());
    finishOptimize(runOptimizedSave(path, std::nullopt));
}

void TPDFDocument::writeOptimizeToURL(const QString& path, const QVariantMap& options,
                                      OptimizeProgressHandler progressHandler, OptimizeCancelHandler cancelHandler,
                                      OptimizeCompletionHandler completionHandler)
{
    setProgressHandler(std::move(progressHandler));
    setCancelHandler(std::move(cancelHandler));
    setCompletionHandler(std::move(completionHandler));
    const auto quality = options.find(QString::fromLatin1(TPDFDocumentImageQualityOption));
    // Without the option the quality is 30; a value that does not convert to a number becomes 0.
    // Either is stored in m_compressOpt and stays for later runs that pass no quality.
    finishOptimize(runOptimizedSave(path, quality != options.end() ? quality->toFloat() : 30.0f));
}

bool TPDFDocument::writeOptimizeToURL(const QString& path, const QVariantMap&)
{
    if (path.isEmpty() || !m_document || !mayRewrite())
        return false;
    return writeCopyFrom(path, [](VTQPDFDocument& source, FPDF_FILEWRITE* sink) {
        return TPDFOptimizeOption::writeOptimizedCopy(source, OPT_OPTIMIZE(), sink);
    });
}
