/*
 * Builds the kit's optimise options from a settings model and runs the optimiser on one PDF. The
 * blocking compress opens the file, unlocks it if needed, and then writes with an image option and
 * a flag word, both computed fresh from the model. startCompress runs the same function on the
 * global thread pool and posts its callbacks back to the GUI thread. Nothing is kept between
 * calls, so runs share no state here; a run is stopped through the cancel flag its caller passed
 * in.
 */
#include "compress/ZQCompressManager.h"

#include "document/TPDFDocument.h"
#include "document/TPDFOptimizeImageOption.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

namespace {
// The switch has no default, so a compiler can warn when a quality is added; a value outside the
// enum ends at 0.
int32_t quality(ZQCompressImageQualityType type)
{
    switch (type) {
    case ZQCompressImageQualityType::low: return 30;
    case ZQCompressImageQualityType::medium: return 45;
    case ZQCompressImageQualityType::hight: return 75;
    }
    return 0;
}
}  // namespace

_TPDFOptimizeImageOption ZQCompressManager::imageOption(const ZQCompressSettingModel& model)
{
    _TPDFOptimizeImageOption option;
    // The model's names mislead: ppi is the threshold and maxPpi the target. The medium preset
    // resamples images above 180 ppi down to 150.
    option.uperPpi = int32_t(model.ppi);
    option.targetPpi = int32_t(model.maxPpi);
    option.compAlg = 1;
    option.quality = quality(model.imageQualityType);
    option.blockSize = 256;
    return option;
}

int64_t ZQCompressManager::optimizeFlags(const ZQCompressSettingModel& model)
{
    // Bit of an option set, and the optimiser steps it switches on; one entry a line.
    struct Step {
        // Points into the caller's model, so the table is built anew on each call and must not
        // outlive it.
        const int64_t* set;
        int64_t bit;
        int64_t flags;
    };
    const Step steps[] = {
        {&model.otherDataOptions, 2, 0x10},       {&model.otherDataOptions, 1, 0x20},
        {&model.objectOptions, 16, 0x80},         {&model.userDataOptions, 1, 0x700},
        {&model.userDataOptions, 2, 0x1800},      {&model.userDataOptions, 4, 0x2000},
        {&model.userDataOptions, 8, 0x4000},      {&model.userDataOptions, 16, 0x60000},
        {&model.otherDataOptions, 4, 0x200000},   {&model.otherDataOptions, 8, 0x400000},
        {&model.objectOptions, 1, 0x1000000},     {&model.objectOptions, 2, 0x2000000},
        {&model.objectOptions, 4, 0x4000000},     {&model.objectOptions, 8, 0x10000000},
    };
    // These bits are set whatever the model holds. The medium preset (object 12, user data 16,
    // other data 3, fonts kept) adds 0x4000000, 0x10000000, 0x60000, 0x10 and 0x20, giving
    // 0x14060073.
    int64_t flags = 0x43;
    if (model.fontUnembed)
        flags |= 0x8;
    for (const Step& step : steps)
        if (*step.set & step.bit)
            flags |= step.flags;
    return flags;
}

QVariantMap ZQCompressManager::optimizeOptions(const ZQCompressSettingModel& model)
{
    return {{TPDFOptimizeCOLImageOptionKey, QVariant::fromValue(imageOption(model))},
            {TPDFOptimizeFlagKey, qlonglong(optimizeFlags(model))}};
}

bool ZQCompressManager::compress(const QString& documentURL, const QString& password, const QString& outputPath,
                                 const ZQCompressSettingModel& model, const CancelFlag& cancel,
                                 const Progress& progress)
{
    if (!QFileInfo(documentURL).isFile())
        return false;
    const std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(documentURL);
    if (!document)
        return false;
    // The unlock result is not read here; the isLocked test below catches a wrong password and a
    // missing one alike.
    if (document->isLocked() && !password.isEmpty())
        document->unlockWithPassword(password);
    if (document->isLocked() || document->pageCount() == 0)
        return false;
    // A compressed file is always written anew. The tab asks before its compression window
    // opens on a signed document; a batch run writes new files beside the ones it reads.
    document->setMayInvalidateSignatures(true);
    // The completion lambda writes to this local by reference, so the write call has to finish
    // with its callbacks before compress returns. It stays false if no success is reported.
    bool written = false;
    document->writeOptimizeToURLWithOptimizeOptions(
        outputPath, optimizeOptions(model),
        [progress](float current, float total) {
            if (progress)
                progress(current, total);
        },
        [cancel] { return cancel && cancel->load(); }, [&written](bool ok) { written = ok; });
    return written && QFileInfo(outputPath).isFile();
}

void ZQCompressManager::startCompress(QObject* context, const QString& documentURL, const QString& password,
                                      const QString& outputPath, const ZQCompressSettingModel& model,
                                      CancelFlag cancel, Progress progress, Completion completion)
{
    QPointer<QObject> guard = context;
    // Queued to the GUI thread through the application object, and heard only while the
    // context lives.
    const auto toMain = [guard](std::function<void()> work) {
        // The guard is tested inside the queued call, on the GUI thread, rather than when posting:
        // the context may be destroyed while the call waits in the queue.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, work = std::move(work)] {
                if (guard)
                    work();
            },
            Qt::QueuedConnection);
    };
    // Captures by value, so the caller may edit its model while the job runs. The cancel flag is a
    // shared pointer, so a later store by the caller is still seen.
    QThreadPool::globalInstance()->start([=] {
        const bool written = compress(documentURL, password, outputPath, model, cancel,
                                      [toMain, progress](float current, float total) {
                                          if (progress)
                                              toMain([progress, current, total] { progress(current, total); });
                                      });
        // Posted after compress has returned, so it arrives behind progress calls already queued;
        // Qt delivers events of equal priority in posting order.
        if (completion)
            toMain([completion, written] { completion(written); });
    });
}
