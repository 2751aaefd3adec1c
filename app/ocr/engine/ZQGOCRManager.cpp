/*
 * Recognises text in a list of image files by the document-AI library (OCRType 2), by Tesseract
 * (1) or by cloud operations (other values). The first two take one image at a time: beginStep
 * announces it, a worker recognises it, and deliver reports the result on the main queue and
 * starts the next. The cloud route queues an operation per image at once and counts the answers.
 * The Run object identifies a run, so a late result whose Run is no longer the current one is
 * dropped.
 */
#include "ocr/engine/ZQGOCRManager.h"

#include "ocr/engine/ZQOCRLanguages.h"
#include "ocr/engine/ZQTesseractEngine.h"

#include "conversionkit/LibraryManager.h"
#include "conversionkit/TPDFPagemind.h"
#include "kit/document/TPDFDocument.h"
#include "kit/page/TPDFPage.h"
#include "platform/MainQueue.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QtDebug>

#include <cmath>
#include <limits>

namespace {

ZQGOCRError genericError()
{
    return ZQGOCRError{};
}

// Dots per metre are whole numbers: 300 dpi is stored as 11811, read back as 299.9994.
double imageResolution(const QImage& image)
{
    const double dpi = image.dotsPerMeterX() * 0.0254;
    // A stored resolution of 1 dpi or less counts as 72, which makes one pixel one point and keeps
    // the divisions by this value meaningful.
    if (!(dpi > 1))
        return 72.0;
    // Only a near miss is rounded: 72 dpi is stored as 2835, read back as 72.009, and becomes 72.
    const double whole = std::round(dpi);
    return std::abs(dpi - whole) < 0.01 ? whole : dpi;
}

// Returns null with the error set, code 4 when the recogniser itself cannot be loaded and 2 when
// its language data cannot. The detailed reason goes to the log alone. On success the error is
// left untouched.
std::unique_ptr<ZQTesseractEngine> makeTesseract(const QString& languages, std::optional<ZQGOCRError>* error)
{
    QString why;
    std::unique_ptr<ZQTesseractEngine> engine = ZQTesseractEngine::make(&why);
    if (!engine) {
        qWarning().noquote() << "OrloPDF: the text recogniser could not be loaded:" << why;
        *error = ZQGOCRError{QStringLiteral("ZQGOCRManager"), 4, QStringLiteral("The text recogniser could not be loaded.")};
        return nullptr;
    }
    if (!engine->load(languages.toUtf8())) {
        *error = ZQGOCRError{QStringLiteral("ZQGOCRManager"), 2,
                             QStringLiteral("The recognition language \"%1\" is not installed.").arg(languages)};
        return nullptr;
    }
    return engine;
}

ZQGOCRManager::TesseractOutcome recognizeWith(ZQTesseractEngine& engine, const QImage& source,
                                              const QStringList& languages, const std::atomic<bool>* cancelled)
{
    ZQGOCRManager::TesseractOutcome outcome;
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    const double dpi = imageResolution(source);
    const std::optional<QList<ZQTesseractEngine::Line>> lines = engine.recognize(image, int(std::lround(dpi)), cancelled);
    if (!lines) {
        // A cancelled recognition also yields no lines; it is returned without an error so that it
        // does not pass for a failure.
        if (!(cancelled && cancelled->load()))
            outcome.error = ZQGOCRError{QStringLiteral("ZQGOCRManager"), 3, QStringLiteral("The image could not be recognised.")};
        return outcome;
    }
    // Boxes arrive in pixels and leave in points: at 300 dpi the factor is 0.24, so x = 1000
    // becomes 240.
    const double toPoints = 72.0 / dpi;
    QString summary;
    for (const ZQTesseractEngine::Line& line : *lines) {
        summary += line.text + QLatin1Char('\n');
        outcome.runs.append(ZQGOCRResult{line.text, QString(),
                                         QRectF(line.box.x() * toPoints, line.box.y() * toPoints,
                                                line.box.width() * toPoints, line.box.height() * toPoints)});
    }
    // The first run is a summary with the whole text, one line per row, and an empty box; the
    // single lines follow it. An image without text gives an empty list, with no summary.
    if (!outcome.runs.isEmpty())
        outcome.runs.prepend(ZQGOCRResult{summary, languages.value(0), QRectF()});
    return outcome;
}

}  // namespace

// One run's work shared with the worker threads: the cancel flag they watch and the run's
// Tesseract instance, made by the first image and used by one image at a time.
struct ZQGOCRManager::Run {
    std::atomic<bool> cancelled{false};
    // The Tesseract fields need no lock: the next image's task is queued only after the previous
    // result has reached the main queue, so two tasks of one run never use them together.
    std::unique_ptr<ZQTesseractEngine> tesseract;
    std::optional<ZQGOCRError> tesseractError;
    // Set before the first attempt, so a failed load is not repeated; the later images of the run
    // report the same stored error.
    bool tesseractTried = false;
};

// The manager has to be owned by a shared pointer, since its steps call weak_from_this and the
// cloud route calls shared_from_this.
std::shared_ptr<ZQGOCRManager> ZQGOCRManager::create()
{
    return std::shared_ptr<ZQGOCRManager>(new ZQGOCRManager());
}

std::shared_ptr<ZQGOCRManager> ZQGOCRManager::defaultManager()
{
    static const std::shared_ptr<ZQGOCRManager> manager = [] {
        auto made = create();
        // Type 0 selects the cloud route until a caller sets another.
        made->OCRType = 0;
        return made;
    }();
    return manager;
}

// Tasks still at work share the Run, so it outlives the manager and they can see the flag.
ZQGOCRManager::~ZQGOCRManager()
{
    if (m_run)
        m_run->cancelled = true;
}

// Puts Chinese first, simplified before traditional, and keeps the order of the rest: {en,
// zh-Hans, zh-Hant} becomes {zh-Hant, en, zh-Hans} after the first pass and {zh-Hans, zh-Hant, en}
// after the second. An empty list asks for both Chinese scripts.
QStringList ZQGOCRManager::requestLanguages(const QStringList& languages)
{
    if (languages.isEmpty())
        return {QStringLiteral("zh-Hans"), QStringLiteral("zh-Hant")};
    QStringList ordered = languages;
    for (const QString& chinese : {QStringLiteral("zh-Hant"), QStringLiteral("zh-Hans")}) {
        const qsizetype at = ordered.indexOf(chinese);
        if (at > 0)
            ordered.move(at, 0);
    }
    return ordered;
}

// One unsupported code rejects the whole list. Codes that map to the same Tesseract name are
// merged, and the names are joined with plus signs in the order given.
std::optional<QString> ZQGOCRManager::tesseractLanguageString(const QStringList& codes)
{
    QStringList names;
    for (const QString& code : codes) {
        const auto name = ZQOCRLanguages::tesseractLanguage(code);
        if (!name)
            return std::nullopt;
        if (!names.contains(*name))
            names << *name;
    }
    if (names.isEmpty())
        return std::nullopt;
    return names.join(QLatin1Char('+'));
}

// Uses the same resolution as the Tesseract boxes, so those boxes fit this size: 2480 x 3508
// pixels at 300 dpi give 595.2 x 841.92 points. The horizontal resolution serves both axes.
QSizeF ZQGOCRManager::imageSizeInPoints(const QImage& image)
{
    const double scale = 72.0 / imageResolution(image);
    return QSizeF(image.width() * scale, image.height() * scale);
}

// Recognises one image on the calling thread with an engine of its own, outside any run and
// without telling the delegate. The cancel flag may be null.
ZQGOCRManager::TesseractOutcome ZQGOCRManager::recognizeWithTesseract(const QImage& image, const QStringList& languages,
                                                                      const std::atomic<bool>* cancelled)
{
    TesseractOutcome outcome;
    if (image.isNull()) {
        outcome.error = ZQGOCRError{QStringLiteral("ZQGOCRManager"), 1, QStringLiteral("The image could not be read.")};
        return outcome;
    }
    const auto names = tesseractLanguageString(languages);
    if (!names) {
        outcome.error = ZQGOCRError{QStringLiteral("ZQGOCRManager"), 2, QStringLiteral("The recognition language is not supported.")};
        return outcome;
    }
    auto api = makeTesseract(*names, &outcome.error);
    if (!api)
        return outcome;
    return recognizeWith(*api, image, languages, cancelled);
}

ZQGOCRResultList ZQGOCRManager::runsFromPagemindLines(const QList<COCRResult>& lines)
{
    ZQGOCRResultList runs;
    QString summary;
    for (const COCRResult& line : lines) {
        const QList<int32_t> rect = line.rect();
        // Written as a negated comparison so that a score that is not a number is dropped too,
        // like one below 0.8.
        if (rect.size() != 8 || !(line.score() >= 0.8f) || line.text().isEmpty())
            continue;
        double minX = std::numeric_limits<double>::max(), minY = minX;
        double maxX = std::numeric_limits<double>::min(), maxY = maxX;
        // The eight numbers are x, y pairs of a possibly tilted box, reduced to its upright
        // bounds: (10,20), (110,24), (108,50), (9,46) give x 9, y 20, width 101, height 30. The
        // values stay in image pixels, unlike the Tesseract boxes.
        for (int i = 0; i < 8; i += 2) {
            minX = std::min(minX, double(rect[i]));
            maxX = std::max(maxX, double(rect[i]));
            minY = std::min(minY, double(rect[i + 1]));
            maxY = std::max(maxY, double(rect[i + 1]));
        }
        summary += line.text() + QLatin1Char('\n');
        runs.append(ZQGOCRResult{line.text(), QString(), QRectF(minX, minY, maxX - minX, maxY - minY)});
    }
    if (!runs.isEmpty())
        runs.prepend(ZQGOCRResult{summary, QString(), QRectF()});
    return runs;
}

void ZQGOCRManager::recognitionImageFilePaths(const QStringList& paths, const QStringList& languages)
{
    if (m_run)
        m_run->cancelled = true;
    m_run = std::make_shared<Run>();
    // Holds the index of the current image in the two stepwise routes, and the number of answered
    // images in the cloud route.
    m_finishIndex = 0;
    m_imageFilePaths = paths;
    if (OCRType == 2) {
        // This route takes its language from nimOCRLanguage; the languages argument is not used.
        LibraryManager::setOCRLanguage({nimOCRLanguage});
        documentAIStep(0);
    } else if (OCRType == 1) {
        m_languages = languages;
        onDeviceStep(0);
    } else {
        cloudRun(paths, languages);
    }
}

void ZQGOCRManager::deliver(uint64_t index, const std::shared_ptr<Run>& run, const ZQGOCRResultList& runs,
                            const std::optional<ZQGOCRError>& error, bool failed)
{
    // Drops results of a run that was cancelled or replaced while the worker was busy.
    if (run != m_run || run->cancelled)
        return;
    if (index != m_finishIndex)
        return;
    if (auto d = currentDelegate()) {
        if (failed)
            d->GOCRManagerDidFailureOCRImageAtIndex(this, int(index), error);
        else
            d->GOCRManagerDidFinishOCRImageAtIndex(this, int(index), runs);
    }
    // Checked again because the delegate may have cancelled or started another run inside the
    // callback above.
    if (run != m_run || run->cancelled)
        return;
    // A failed image does not stop the run. OCRType is read anew here, so it has to stay unchanged
    // while a run is going on.
    if (OCRType == 2)
        documentAIStep(m_finishIndex + 1);
    else
        onDeviceStep(m_finishIndex + 1);
}

bool ZQGOCRManager::beginStep(uint64_t index)
{
    if (index >= uint64_t(m_imageFilePaths.size())) {
        // The run is let go before the delegate is told; the other way round, a run started from
        // that callback would be wiped. An empty path list ends here at once.
        m_run.reset();
        if (auto d = currentDelegate())
            d->GOCRManagerDidFinishOCR(this);
        return false;
    }
    m_finishIndex = index;
    if (auto d = currentDelegate())
        d->GOCRManagerDidStartOCRImageAtIndex(this, int(index));
    // The delegate may cancel from the start callback, which clears m_run; the step then queues no
    // work.
    return m_run && !m_run->cancelled;
}

void ZQGOCRManager::onDeviceStep(uint64_t index)
{
    if (!beginStep(index))
        return;
    // Done for each image, which is harmless because ordering an already ordered list gives the
    // same list.
    m_languages = requestLanguages(m_languages);
    const QString path = m_imageFilePaths.value(qsizetype(index));
    const QStringList languages = m_languages;
    // The task holds the manager weakly, so it does not keep it alive, but shares the Run it needs
    // throughout.
    std::weak_ptr<ZQGOCRManager> self = weak_from_this();
    std::shared_ptr<Run> run = m_run;
    orlo::GlobalQueue::async([self, run, path, languages, index] {
        TesseractOutcome outcome;
        const QImage image(path);
        if (image.isNull()) {
            outcome.error = ZQGOCRError{QStringLiteral("ZQGOCRManager"), 1, QStringLiteral("The image could not be read.")};
        } else if (!run->cancelled) {
            if (!run->tesseractTried) {
                run->tesseractTried = true;
                const auto names = tesseractLanguageString(languages);
                if (names)
                    run->tesseract = makeTesseract(*names, &run->tesseractError);
                else
                    run->tesseractError = ZQGOCRError{QStringLiteral("ZQGOCRManager"), 2,
                                                      QStringLiteral("The recognition language is not supported.")};
            }
            if (run->tesseract)
                outcome = recognizeWith(*run->tesseract, image, languages, &run->cancelled);
            else
                outcome.error = run->tesseractError;
        }
        orlo::MainQueue::async([self, run, index, outcome] {
            if (auto manager = self.lock())
                manager->deliver(index, run, outcome.runs, outcome.error, outcome.runs.isEmpty());
        });
    });
}

void ZQGOCRManager::documentAIStep(uint64_t index)
{
    if (!beginStep(index))
        return;
    const QString path = m_imageFilePaths.value(qsizetype(index));
    std::weak_ptr<ZQGOCRManager> self = weak_from_this();
    std::shared_ptr<Run> run = m_run;
    orlo::GlobalQueue::async([self, run, path, index] {
        QList<COCRResult> lines;
        // The call gets no cancel flag, so it runs to its end and deliver discards a stale result.
        // Code 0 without lines counts as finished with an empty list, unlike the on-device route.
        const int64_t code = TPDFPagemind::Ocr(PagemindInput(path), lines);
        const ZQGOCRResultList runs = code == 0 ? runsFromPagemindLines(lines) : ZQGOCRResultList();
        orlo::MainQueue::async([self, run, index, code, runs] {
            if (auto manager = self.lock())
                manager->deliver(index, run, runs, code == 0 ? std::nullopt : std::optional(genericError()), code != 0);
        });
    });
}

void ZQGOCRManager::cloudRun(const QStringList& paths, const QStringList& languages)
{
    if (paths.isEmpty())
        return;
    // Loaded on first use and kept, so later cloud runs of this manager use the same settings.
    if (!cloudSettings)
        cloudSettings = ZQGOCRCloudSettings::load();
    if (auto d = currentDelegate())
        d->GOCRManagerDidStartOCR(this);
    m_operations.clear();
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (auto d = currentDelegate())
            d->GOCRManagerDidStartOCRImageAtIndex(this, int(i));
        auto operation = std::make_shared<ZQGOCROperation>(QImage(paths.at(i)), int(i));
        operation->selectedLanguages = languages;
        operation->settings = *cloudSettings;
        operation->operationDelegate = std::static_pointer_cast<ZQGOCROperationDelegate>(shared_from_this());
        m_operations.push_back(operation);
        ZQOCROperationQueue::sharedInstance().addOperation(operation);
    }
}

void ZQGOCRManager::GOCROperationStartOCRImageAtIndex(ZQGOCROperation*, int index)
{
    if (auto d = currentDelegate())
        d->GOCRManagerDidStartOCRImageAtIndex(this, index);
}

void ZQGOCRManager::GOCROperationFinishOCRImageAtIndex(ZQGOCROperation*, int index, const ZQGOCRResultList& results)
{
    if (auto d = currentDelegate())
        d->GOCRManagerDidFinishOCRImageAtIndex(this, index, results);
    cloudImageDone();
}

void ZQGOCRManager::GOCROperationFailureOCRImageAtIndex(ZQGOCROperation*, int index, const std::optional<ZQGOCRError>& error)
{
    if (auto d = currentDelegate())
        d->GOCRManagerDidFailureOCRImageAtIndex(this, index, error);
    cloudImageDone();
}

void ZQGOCRManager::GOCROperationCancelOCRImageAtIndex(ZQGOCROperation*, int index)
{
    // An operation cancels itself after a failure, which the failure has counted already.
    Q_UNUSED(index);
}

// Finished and failed images both count, in whatever order they answer: with three images, answers
// for 2, 0 and 1 end the run at the third. The state is cleared before the delegate is told, so a
// run started from that callback is kept.
void ZQGOCRManager::cloudImageDone()
{
    ++m_finishIndex;
    if (m_finishIndex == uint64_t(m_imageFilePaths.size())) {
        m_run.reset();
        m_operations.clear();
        if (auto d = currentDelegate())
            d->GOCRManagerDidFinishOCR(this);
    }
}

void ZQGOCRManager::cancelRecognition()
{
    if (m_run)
        m_run->cancelled = true;
    m_run.reset();
    m_imageFilePaths.clear();
    m_languages.clear();
    m_finishIndex = 0;
    for (const auto& weak : m_operations) {
        if (auto operation = weak.lock()) {
            // Detached before the cancel, so that the operation's own callbacks no longer reach
            // this manager.
            operation->operationDelegate.reset();
            operation->cancel();
        }
    }
    m_operations.clear();
    if (auto d = currentDelegate())
        d->GOCRManagerDidCancelOCRImageAtIndex(this, 0);
    // The delegate hears of the cancel once, with index 0, and is then let go; a caller has to set
    // it again before the next run.
    delegate.reset();
}
