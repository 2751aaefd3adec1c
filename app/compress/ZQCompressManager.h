#pragma once

#include "compress/ZQCompressSettingModel.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>

struct _TPDFOptimizeImageOption;

// Writes compressed (optimised) copies of PDF files through the kit. Each run has a cancel flag
// of its own, so stopping one compression leaves every other as it runs.
class ZQCompressManager {
public:
    using CancelFlag = std::shared_ptr<std::atomic<bool>>;
    using Progress = std::function<void(float current, float total)>;
    using Completion = std::function<void(bool written)>;

    static CancelFlag makeCancelFlag() { return std::make_shared<std::atomic<bool>>(false); }

    // The kit's optimise options for the settings: the colour-image option and the flag word.
    static QVariantMap optimizeOptions(const ZQCompressSettingModel& model);
    static int64_t optimizeFlags(const ZQCompressSettingModel& model);
    static _TPDFOptimizeImageOption imageOption(const ZQCompressSettingModel& model);

    // Blocking: writes the compressed copy of the file at `documentURL` to `outputPath`; the kit
    // replaces the output only with a finished file, so a file at `outputPath` is a complete one.
    // Progress comes on the kit's thread. False when nothing was written (unreadable or locked
    // file, wrong password, cancel).
    static bool compress(const QString& documentURL, const QString& password, const QString& outputPath,
                         const ZQCompressSettingModel& model, const CancelFlag& cancel, const Progress& progress);
    // The same on the global thread pool; progress and completion reach the GUI thread queued,
    // and only while `context` lives.
    static void startCompress(QObject* context, const QString& documentURL, const QString& password,
                              const QString& outputPath, const ZQCompressSettingModel& model, CancelFlag cancel,
                              Progress progress, Completion completion);
};
