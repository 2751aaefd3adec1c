/*
 * Runs one OCR job at a time: pages are drawn and saved as JPEG files, a recogniser reads them,
 * and the runs become plain text, a text file, a searchable PDF or new pages in the open document.
 * Work passes from recognizePages() or recognizeImages() to startRecognition(), then through the
 * delegate calls into ocrDictionary, and finishRecognition() chooses the output. Reported ends go
 * through endJob() on the main thread. Each job has its own cancel flag, which background work
 * carries along, so late results are dropped. Pages are exchanged one for one, and a failed
 * exchange is undone.
 */
#include "ocr/jobs/ZQOCRManager.h"

#include "ocr/engine/ZQOCRLanguages.h"

#include "annotations/widgets/SignatureWidgetTools.h"

#include "shell/AppLocalizedString.h"
#include "shell/ZQDataManager.h"
#include "tools/ZQPageRangeTools.h"
#include "tools/ZQTools.h"

#include "conversionkit/LibraryManager.h"
#include "conversionkit/TPDFConversion.h"
#include "kit/document/TPDFDocument.h"
#include "kit/page/TPDFPage.h"
#include "kit/signature/TPDFSignature.h"
#include "platform/MainQueue.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <cmath>

namespace {

// Into the app's log.
void say(const QString& line)
{
    // The line is passed as an argument and not as the format, so a percent sign in a path does no
    // harm.
    qInfo("ZQOCRManager: %s", qUtf8Printable(line));
}

// A folder of the app's private temporary folder, made with mode 0700 when missing.
QString privateFolder(const QString& name)
{
    const QString root = ZQDataManager::tempFolderURL(true).toLocalFile();
    // Only joins the path; the subfolder itself is made by makePrivateFolder().
    return QDir(root).filePath(name);
}

// The permissions are set even when the folder already existed, since mkpath() also succeeds then.
// They keep other users of the machine away from the page images.
bool makePrivateFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Drops only the last suffix: "/a/report.v2.pdf" becomes "/a/report.v2".
QString fileStem(const QString& path)
{
    const QFileInfo info(path);
    return info.path() + QLatin1Char('/') + info.completeBaseName();
}

// The code of the language the job names: its own code, else that of its English name.
QString languageCode(const ZQOCRModel& model)
{
    if (!model.language.isEmpty())
        return model.language;
    // Searches the merged list, so "English" gives the on-device code "en-US", while "Japanese"
    // gives the document-AI code "japan".
    for (const QVariantMap& entry : ZQOCRLanguages::ocrSupportLanguages())
        if (entry.value(ZQGOCRLanguageStringKey).toString() == model.languageStringKey)
            return entry.value(ZQGOCRLanguageCodeKey).toString();
    // An empty code makes startRecognition() pass no language at all.
    return QString();
}

// The page images of a job, drawn off the GUI thread: page index → image (a null image for a
// page that could not be drawn).
QList<std::pair<int64_t, QImage>> renderPages(const std::shared_ptr<TPDFDocument>& document, const QList<int64_t>& pages,
                                              const std::function<QSizeF(const QSizeF&)>& pixelSize,
                                              const std::atomic<bool>& cancelled)
{
    QList<std::pair<int64_t, QImage>> images;
    for (const int64_t p : pages) {
        // Checked before each page, so a cancel takes effect after the page being drawn. The
        // images made so far are still returned, and the caller must look at the flag again.
        if (cancelled)
            break;
        // The sign is tested before the cast, because -1 would become a huge unsigned index. A
        // page that does not exist gets no entry, whereas one that fails to draw gets a null
        // image.
        auto page = p >= 0 ? document->pageAtIndex(uint64_t(p)) : nullptr;
        if (!page)
            continue;
        const QSizeF points = page->boundsForBox(kTPDFDisplayBoxMediaBox).size();
        const QSizeF pixels = pixelSize(points);
        QImage rendered;
        // The callback writes to a local by reference, so it must have run by the time
        // thumbnailOfSize() returns.
        page->thumbnailOfSize(pixels, true, QColor(Qt::white), [&rendered](const QImage& image) { rendered = image; });
        if (!rendered.isNull() && points.width() > 0) {
            // Records the resolution so the image keeps the physical size of its page. A page 595
            // points wide drawn 1190 pixels wide has 144 dots per inch, stored as 5669 dots per
            // metre.
            const double dpi = 72.0 * rendered.width() / points.width();
            rendered.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
            rendered.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
        }
        images.append({p, rendered});
    }
    return images;
}

}  // namespace

std::shared_ptr<ZQOCRManager> ZQOCRManager::shared()
{
    static const std::shared_ptr<ZQOCRManager> manager = create();
    return manager;
}

// The manager must be owned by a shared pointer, because it passes weak and shared pointers to
// itself to queued work and to the recogniser.
std::shared_ptr<ZQOCRManager> ZQOCRManager::create()
{
    return std::shared_ptr<ZQOCRManager>(new ZQOCRManager());
}

// Background drawing may outlive the manager; it shares ownership of the flag, so it can still
// read it here and stop.
ZQOCRManager::~ZQOCRManager()
{
    m_cancelled->store(true);
}

// The same failure serves a caller turned away while a job runs and a job that fails; it says
// nothing of the cause.
ZQOCRFailure ZQOCRManager::failure()
{
    return ZQOCRFailure{QStringLiteral("dav.example.MyApp"), 404, QStringLiteral("转换失败")};
}

// Answers zero-based indexes for the model's kind of range.
QList<int64_t> ZQOCRManager::pageIndexes(const TPDFDocument& document, const ZQOCRModel& model)
{
    const int64_t n = int64_t(document.pageCount());
    QList<int64_t> indexes;
    switch (model.pageRangeType) {
    case ZQPageRange::allPages:
        for (int64_t i = 0; i < n; ++i)
            indexes << i;
        break;
    case ZQPageRange::oddPages:
        // Odd refers to the page numbers people see: pages 1, 3, 5 are indexes 0, 2, 4.
        for (int64_t i = 0; i < n; i += 2)
            indexes << i;
        break;
    case ZQPageRange::evenPages:
        for (int64_t i = 1; i < n; i += 2)
            indexes << i;
        break;
    case ZQPageRange::currentPage:
        // Taken from the model as it stands, without a check against the page count.
        return model.pageRange;
    default:
        if (n == 0)
            break;
        // The range tool's numbers are lowered by one to make indexes, so 3 becomes 2, and a 0
        // stays at 0 instead of turning negative.
        for (const int64_t number : ZQPageRangeTools::pageIndexes(model.pageRangeString, n))
            indexes << std::max<int64_t>(number - 1, 0);
        break;
    }
    return indexes;
}

// The on-device table is asked first, so a language both recognisers know goes to type 1: "French"
// gives 1, "Japanese" gives 2. An empty name gives 2, and a name in neither table gives 0.
uint64_t ZQOCRManager::engineType(const QString& languageStringKey)
{
    for (const QVariantMap& entry : ZQOCRLanguages::appleLanguages())
        if (entry.value(ZQGOCRLanguageStringKey).toString() == languageStringKey)
            return languageStringKey.isEmpty() ? 2 : 1;
    for (const QVariantMap& entry : ZQOCRLanguages::convertNimLanguages())
        if (entry.value(ZQGOCRLanguageStringKey).toString() == languageStringKey)
            return 2;
    return languageStringKey.isEmpty() ? 2 : 0;
}

// The map is walked in ascending page order, whatever order the recognitions came in. The first
// run of a page is its whole text, so the line runs after it are not added again.
QString ZQOCRManager::pageText(const QMap<int64_t, ZQGOCRResultList>& table, bool withPageHeaders)
{
    QString text;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const QString pageText = it.value().isEmpty() ? QString() : it.value().first().text;
        // Tests the text gathered so far, so blank pages at the start leave no empty lines when
        // there are no headers.
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        // The placeholder is replaced by hand because it is part of the localised text; key 0 is
        // shown as page 1.
        if (withPageHeaders)
            text += appLocalizedString(QStringLiteral("Page %ld")).replace(QLatin1String("%ld"), QString::number(it.key() + 1)) +
                    QLatin1Char('\n');
        text += pageText;
    }
    return text;
}

// Gives titles such as "French - Français", with the first part translated for the user. An entry
// lacking either name as a string is left out.
QStringList ZQOCRManager::languageTitles(const QList<QVariantMap>& entries)
{
    QStringList titles;
    for (const QVariantMap& entry : entries) {
        const QVariant english = entry.value(ZQGOCRLanguageStringKey), native = entry.value(ZQGOCRLanguageLocalStringKey);
        if (english.typeId() == QMetaType::QString && native.typeId() == QMetaType::QString)
            titles << appLocalizedString(english.toString()) + QStringLiteral(" - ") + native.toString();
    }
    return titles;
}

// These names stay untranslated, the form in which engineType() and languageCode() compare them.
QStringList ZQOCRManager::languageNames(const QList<QVariantMap>& entries)
{
    QStringList names;
    for (const QVariantMap& entry : entries)
        if (entry.value(ZQGOCRLanguageStringKey).typeId() == QMetaType::QString)
            names << entry.value(ZQGOCRLanguageStringKey).toString();
    return names;
}

// --- temporary files ---

QString ZQOCRManager::ocrImageFolder()
{
    return privateFolder(QStringLiteral("OCRImage"));
}

// Returns the path of the JPEG, or an empty string when there is no image or it could not be
// written. It uses no member state, which lets recognizePages() call it off the main thread.
QString ZQOCRManager::saveImageToDiskWithImage(const QImage& image, int64_t index, float compressionFactor)
{
    const QString folder = ocrImageFolder();
    if (!QFileInfo::exists(folder) && !makePrivateFolder(folder))
        say(QStringLiteral("Failed to create directory: ") + folder);
    if (image.isNull())
        return QString();
    // The UUID keeps images with the same index from overwriting each other.
    const QString path = QDir(folder).filePath(QStringLiteral("image_%1_%2.jpg")
                                                   .arg(index)
                                                   .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
    // Turns the factor into JPEG quality: 0.8 becomes 80, and values outside 0 to 1 are held at
    // the ends.
    const int quality = std::clamp(int(std::lround(compressionFactor * 100.0f)), 0, 100);
    // QSaveFile puts the file in place only at commit, so the path never holds a half-written
    // image.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "JPEG", quality) || !file.commit()) {
        say(QStringLiteral("Error saving image: ") + file.errorString());
        return QString();
    }
    return path;
}

void ZQOCRManager::removeOCRImageFolder()
{
    QDir folder(ocrImageFolder());
    // A missing folder is an ordinary case, as with a job that ends before any image was saved.
    if (!folder.exists()) {
        say(QStringLiteral("OCR image folder does not exist."));
        return;
    }
    if (folder.removeRecursively())
        say(QStringLiteral("OCR image folder and contents removed successfully."));
    else
        say(QStringLiteral("Error removing OCR images: ") + folder.path());
}

// Empties the folder as well as making it, so a PDF left by an earlier job cannot be mistaken for
// the new one. Paths into it are good only until the next call.
QString ZQOCRManager::makeSearchableFolder()
{
    const QString path = privateFolder(QStringLiteral("Searchable"));
    if (QFileInfo::exists(path) && !QDir(path).removeRecursively())
        say(QStringLiteral("Failed to remove file: ") + path);
    if (!makePrivateFolder(path))
        say(QStringLiteral("Failed to create directory: ") + path);
    return path;
}

// --- the job's frame ---

bool ZQOCRManager::beginJob(const Complete& complete)
{
    // The refused caller hears of it through the queue, after this call has returned, and the
    // running job's state is left alone.
    if (m_busy) {
        if (complete)
            orlo::MainQueue::async([complete] { complete(nullptr, QString(), failure()); });
        return false;
    }
    m_busy = true;
    // A new flag is made instead of lowering the old one: work left from a cancelled job holds the
    // old flag and must keep seeing it raised.
    m_cancelled = std::make_shared<std::atomic<bool>>(false);
    m_replaced.reset();
    ocrDictionary.clear();
    m_imagePages.clear();
    m_imagePaths.clear();
    return true;
}

bool ZQOCRManager::takeJob(const std::shared_ptr<ZQOCRModel>& jobModel, Progress progressCallback, Complete complete)
{
    // The job is taken before anything is stored, so a refused caller cannot overwrite the
    // callbacks or model of the running job.
    if (!beginJob(complete))
        return false;
    OCRComplete = std::move(complete);
    progress = std::move(progressCallback);
    // A missing model is replaced by a default one, since the later steps use it without a test.
    model = jobModel ? jobModel : std::make_shared<ZQOCRModel>();
    return true;
}

void ZQOCRManager::finish(const std::shared_ptr<TPDFDocument>& finished)
{
    endJob(finished, QString(), std::nullopt, true);
}

void ZQOCRManager::reportFailure()
{
    endJob(nullptr, QString(), failure(), true);
}

void ZQOCRManager::endJob(const std::shared_ptr<TPDFDocument>& result, const QString& text,
                          const std::optional<ZQOCRFailure>& error, bool removeImages)
{
    // The callbacks and the busy flag are handled on the main thread only. The queued call holds
    // the manager weakly, so one that is gone by then reports nothing.
    if (!orlo::MainQueue::isMainThread()) {
        std::weak_ptr<ZQOCRManager> self = weak_from_this();
        orlo::MainQueue::async([self, result, text, error, removeImages] {
            if (auto manager = self.lock())
                manager->endJob(result, text, error, removeImages);
        });
        return;
    }
    if (removeImages)
        removeOCRImageFolder();
    // The busy flag is lowered and the callbacks are moved to locals before any of them is called.
    // A callback may then start the next job here without this end wiping what it sets.
    m_busy = false;
    Complete complete = std::move(OCRComplete);
    PagesReplaced replaced = std::move(pagesReplaced);
    const std::optional<ZQPageExchange> made = std::exchange(m_replaced, std::nullopt);
    OCRComplete = nullptr;
    pagesReplaced = nullptr;
    askBeforeReplacing = nullptr;
    progress = nullptr;
    // Told before the completion, and only when pages were really exchanged and the job has no
    // error.
    if (replaced && made && !error)
        replaced(*made);
    if (complete)
        complete(result, text, error);
}

// Stops the job wherever it stands. With a recogniser at work its cancel leads to one reported
// failure; without one, as during page drawing or the question before replacing, the job ends with
// no callback.
void ZQOCRManager::cancel()
{
    // Raised first, so work already queued for the main thread finds the job cancelled.
    m_cancelled->store(true);
    ZQGOCRManager::defaultManager()->delegate.reset();
    // The local keeps the recogniser alive while the member is cleared. With the member empty,
    // finish calls from this recogniser no longer match and are ignored.
    if (auto recogniser = OCRManger) {
        OCRManger.reset();
        recogniser->cancelRecognition();  // reports the one failure while the callbacks are set
    }
    TPDFConversion::cancel();
    if (QDir(ocrImageFolder()).exists())
        removeOCRImageFolder();
    OCRComplete = nullptr;
    pagesReplaced = nullptr;
    askBeforeReplacing = nullptr;
    progress = nullptr;
    m_replaced.reset();
    m_busy = false;
}

// None means the user backed out. For "report.pdf" the suggestion is "report_OCR"; a chooser set
// by the caller receives that name and the type separately, while the file dialog gets them
// joined.
std::optional<QString> ZQOCRManager::askSavePath(const std::shared_ptr<TPDFDocument>& doc, const QString& fileType)
{
    const QString file = doc ? doc->documentURL().value_or(QString()) : QString();
    const QString base = file.isEmpty() ? appLocalizedString(QStringLiteral("Untitled")) : QFileInfo(file).completeBaseName();
    const QString suggested = base + QStringLiteral("_OCR");
    if (chooseSavePath)
        return chooseSavePath(suggested, fileType);
    const QString folder = file.isEmpty() ? QDir::homePath() : QFileInfo(file).absolutePath();
    const QString chosen = QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(),
                                                        QDir(folder).filePath(suggested + QLatin1Char('.') + fileType),
                                                        QStringLiteral("*.") + fileType);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

void ZQOCRManager::reveal(const QString& path)
{
    if (revealFile)
        revealFile(path);
    else
        ZQTools::viewFileAt(path);
}

// --- page OCR ---

void ZQOCRManager::startPageOCR(const std::shared_ptr<TPDFDocument>& doc, const std::shared_ptr<ZQOCRModel>& jobModel,
                                const std::function<void()>& begin)
{
    if (!beginJob(OCRComplete))
        return;
    model = jobModel ? jobModel : std::make_shared<ZQOCRModel>();
    QString savePath;
    if (model->saveAsPDF) {
        const auto chosen = askSavePath(doc, model->saveType == ZQOCRSaveType::txt ? QStringLiteral("txt") : QStringLiteral("pdf"));
        if (!chosen) {
            m_busy = false;  // cancelled in the panel: the job ends without a word
            pagesReplaced = nullptr;
            askBeforeReplacing = nullptr;
            return;
        }
        savePath = *chosen;
    }
    saveAsPDFFilePath = savePath;
    // Called only once the save path is settled, so backing out of the panel never announces a
    // start.
    if (begin)
        begin();
    document = doc;
    // The pages come from the list in the model; the range type is not looked at here.
    pageIndexs = model->pageRange;
    // With the flag lowered, recognizePages() begins the job itself and so gets a fresh cancel
    // flag and empty tables.
    m_busy = false;  // recognizePages takes the job from here
    recognizePages(doc, savePath, model->language);
}

void ZQOCRManager::recognizePages(const std::shared_ptr<TPDFDocument>& doc, const QString& savePath, const QString& language)
{
    if (!m_busy && !beginJob(OCRComplete))
        return;
    document = doc;
    if (!doc) {
        reportFailure();
        return;
    }
    const QList<int64_t> pages = pageIndexs;
    // Type 0 gets smaller JPEG files at quality 80; the other types get quality 100.
    const float factor = engineType(model->languageStringKey) == 0 ? 0.8f : 1.0f;
    auto cancelled = m_cancelled;
    std::weak_ptr<ZQOCRManager> self = weak_from_this();
    // The closure owns copies of all it needs and holds the manager only weakly. The document is
    // held strongly, so it stays open while its pages are drawn.
    orlo::GlobalQueue::async([self, doc, pages, factor, cancelled, savePath, language] {
        const auto images = renderPages(doc, pages, [](const QSizeF& size) { return size * kRenderScale; }, *cancelled);
        QList<int64_t> imagePages;
        QStringList paths;
        for (const auto& [page, image] : images) {
            const QString path = ZQOCRManager::saveImageToDiskWithImage(image, page, factor);
            // A page without an image is left as it is.
            if (path.isEmpty())
                continue;
            // Both lists grow together, so a position means the same page in each, even after
            // pages were skipped.
            imagePages << page;
            paths << path;
        }
        orlo::MainQueue::async([self, cancelled, imagePages, paths, savePath, language] {
            auto manager = self.lock();
            // Looks at the flag captured with this job, not the member, which by now may belong to
            // a newer job.
            if (!manager || *cancelled)
                return;
            manager->startRecognition(imagePages, paths, savePath, language);
        });
    });
}

// Sets up a recogniser for the model's language: its type, the cloud settings and, for type 2, the
// model family.
std::shared_ptr<ZQGOCRManager> ZQOCRManager::makeRecogniser()
{
    auto recogniser = ZQGOCRManager::create();
    recogniser->OCRType = engineType(model->languageStringKey);
    recogniser->cloudSettings = cloudSettings;
    if (recogniser->OCRType == 2) {
        // The document-AI recogniser reads with the networks the library is given at set-up.
        prepareConversionLibrary();
        // The automatic family stays when the name is empty or not listed. "Japanese" is found
        // with the code "japan" and gives family 5.
        recogniser->nimOCRLanguage = ZQOCRLanguages::kAutomaticFamily;
        for (const QVariantMap& entry : ZQOCRLanguages::convertNimLanguages())
            if (entry.value(ZQGOCRLanguageStringKey).toString() == model->languageStringKey) {
                recogniser->nimOCRLanguage = ZQOCRLanguages::ocrModelFamily(entry.value(ZQGOCRLanguageCodeKey).toString());
                break;
            }
    }
    return recogniser;
}

// Expects the page list and the path list to match position by position. The recogniser reports by
// position, and m_imagePages turns that back into a page: with pages 4 and 7, position 1 is stored
// under 7.
void ZQOCRManager::startRecognition(const QList<int64_t>& pages, const QStringList& imagePaths, const QString& savePath,
                                    const QString& language)
{
    // Reached when no page could be drawn or saved; the job must still be ended or the manager
    // would stay busy.
    if (imagePaths.isEmpty()) {
        reportFailure();
        return;
    }
    ocrDictionary.clear();
    m_imagePages = pages;
    m_imagePaths = imagePaths;
    OCRManger = makeRecogniser();
    OCRManger->delegate = std::static_pointer_cast<ZQGOCRManagerDelegate>(shared_from_this());
    OCRManger->saveFilePath = savePath;
    // A copy takes the language, so the job's own model is not changed.
    ZQOCRModel named = *model;
    named.language = language;
    const QString code = languageCode(named);
    OCRManger->recognitionImageFilePaths(imagePaths, code.isEmpty() ? QStringList() : QStringList{code});
}

// Starts from images already at hand, with no document pages to draw and no save path. They are
// written to disk before this call returns.
void ZQOCRManager::recognizeImages(const QList<QImage>& images, const std::shared_ptr<ZQOCRModel>& jobModel,
                                   Progress progressCallback, Complete complete)
{
    if (!takeJob(jobModel, std::move(progressCallback), std::move(complete)))
        return;
    pageIndexs = model->pageRange;
    const float factor = engineType(model->languageStringKey) == 0 ? 0.8f : 1.0f;
    QList<int64_t> pages;
    QStringList paths;
    for (qsizetype i = 0; i < images.size(); ++i) {
        const QString path = saveImageToDiskWithImage(images.at(i), i, factor);
        if (path.isEmpty())
            continue;
        // An image beyond the end of the page list goes under its own position: with the single
        // page 5 and two images, the keys are 5 and 1. The position is that in the input, so
        // skipped images do not shift the rest.
        pages << (i < pageIndexs.size() ? pageIndexs.at(i) : int64_t(i));
        paths << path;
    }
    startRecognition(pages, paths, QString(), model->language);
}

void ZQOCRManager::GOCRManagerDidFinishOCRImageAtIndex(ZQGOCRManager* manager, int index, const ZQGOCRResultList& results)
{
    // Ignores a recogniser that has been let go, and positions outside the table, before
    // m_imagePages is read.
    if (manager != OCRManger.get() || index < 0 || index >= m_imagePages.size())
        return;
    ocrDictionary.insert(m_imagePages.at(index), results);
    say(QStringLiteral("OCR image %1 recognised: %2").arg(index).arg(double(index + 1) / m_imagePages.size()));
    // Progress follows the position: the second of four images gives 0.5.
    if (progress)
        progress(float(index + 1) / float(m_imagePages.size()));
}

void ZQOCRManager::GOCRManagerDidCancelOCRImageAtIndex(ZQGOCRManager*, int index)
{
    // Only the first image's cancel counts, so a cancel told for several images gives one failure.
    if (index == 0)
        reportFailure();
}

void ZQOCRManager::GOCRManagerDidFinishOCR(ZQGOCRManager* manager)
{
    if (manager != OCRManger.get())
        return;
    finishRecognition(manager);
}

// Chooses the output in turn: plain text for an area, then a text file or PDF on disk, and
// otherwise new pages in the document.
void ZQOCRManager::finishRecognition(ZQGOCRManager* manager)
{
    // Both values are copied now because the recogniser may be destroyed when OCRManger is reset
    // below; its pointer must not be used after that.
    const uint64_t type = manager->OCRType;
    const QString savePath = manager->saveFilePath;
    if (model->showType == ZQOCRShowType::area) {
        const QString text = pageText(ocrDictionary, false);
        OCRManger.reset();
        endJob(nullptr, text, std::nullopt, true);
        return;
    }
    // Each image meets its own page's runs; a page whose recognition failed has none.
    QList<ZQSearchablePage> pages;
    QList<int64_t> recognised;
    for (qsizetype i = 0; i < m_imagePages.size(); ++i) {
        const int64_t page = m_imagePages.at(i);
        // No results means the recognition failed, which differs from an empty list, where the
        // page was read but held no text. The replacement step below depends on this.
        ZQSearchablePage entry{m_imagePaths.at(i), std::nullopt};
        if (ocrDictionary.contains(page))
            entry.results = ocrDictionary.value(page);
        pages << entry;
    }
    OCRManger.reset();
    if (model->saveAsPDF) {
        if (model->saveType == ZQOCRSaveType::txt) {
            writeTextFile(true);
            return;
        }
        // The saved PDF receives every page that has an image, including those whose recognition
        // failed.
        if (!ZQGOCRManager::defaultManager()->createPDFFile(savePath, pages, 1.0, type)) {
            reportFailure();
            return;
        }
        // The extra text file does not decide the job: a failure to write it is passed over and
        // the PDF is still delivered.
        if (model->needTxT)
            writeTextFile(false);
        reveal(savePath);
        // The file is opened again so that success is reported only for a PDF that opens and has
        // pages. This new document is what the completion receives.
        auto saved = TPDFDocument::createWithURL(savePath);
        if (saved && saved->pageCount() > 0)
            finish(saved);
        else
            reportFailure();
        return;
    }
    // Back into the document: only the pages that were recognised are replaced; the others stay.
    QList<ZQSearchablePage> replaced;
    for (qsizetype i = 0; i < pages.size(); ++i)
        if (pages.at(i).results) {
            // The two lists stay in step, because page i of the temporary PDF later replaces the
            // document page at entry i.
            replaced << pages.at(i);
            recognised << m_imagePages.at(i);
        }
    if (!document || replaced.isEmpty()) {
        reportFailure();
        return;
    }
    // Moved out so that it is asked once. The job stays busy while the question is open.
    const ReplaceAsked ask = std::move(askBeforeReplacing);
    askBeforeReplacing = nullptr;
    if (!ask) {
        replaceRecognised(replaced, recognised, type);
        return;
    }
    // Only now is it known which pages go: the question names what they carry.
    std::weak_ptr<ZQOCRManager> self = weak_from_this();
    auto cancelled = m_cancelled;
    // The answer may come much later, after a cancel or the manager's end, and is then ignored. A
    // refusal goes to cancel(), which finds no recogniser any more and so ends the job without a
    // failure.
    ask(recognised, [self, cancelled, replaced, recognised, type](bool agreed) {
        auto manager = self.lock();
        if (!manager || *cancelled)
            return;
        if (agreed)
            manager->replaceRecognised(replaced, recognised, type);
        else
            manager->cancel();
    });
}

void ZQOCRManager::replaceRecognised(const QList<ZQSearchablePage>& pages, const QList<int64_t>& indexes, uint64_t type)
{
    const QString file = makeSearchableFolder() + QStringLiteral("/temp_OCR.pdf");
    // The order matters: signatures are taken off only if the PDF was made, as the second half is
    // not evaluated otherwise. Until then the document is untouched.
    if (!ZQGOCRManager::defaultManager()->createPDFFile(file, pages, 1.0, type) ||
        !replaceJobPages(indexes, file, removeSignatures(document, indexes, *model))) {
        reportFailure();
        return;
    }
    finish(document);
}

// Writes the recognised text with page headers beside the chosen path, so "/d/a.pdf" gives
// "/d/a.txt". The argument tells whether this file is the job's whole result and must therefore
// end it.
void ZQOCRManager::writeTextFile(bool complete)
{
    const QString text = pageText(ocrDictionary, true);
    const QString path = fileStem(saveAsPDFFilePath) + QStringLiteral(".txt");
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
    // Emptied only after the text was taken from it, and on failure too.
    ocrDictionary.clear();
    if (!written) {
        if (complete)
            reportFailure();
        return;
    }
    reveal(path);
    // A text job has no PDF of its own, so the completion gets the source document, or a new one
    // when there is none.
    if (complete)
        finish(document ? document : TPDFDocument::create());
}

std::optional<ZQOCRManager::Pages> ZQOCRManager::replacePages(const std::shared_ptr<TPDFDocument>& target,
                                                              const QList<int64_t>& indexes, const QString& file)
{
    return replacePages(target, indexes, TPDFDocument::createWithURL(file));
}

std::optional<ZQOCRManager::Pages> ZQOCRManager::replacePages(const std::shared_ptr<TPDFDocument>& target,
                                                              const QList<int64_t>& indexes,
                                                              const std::shared_ptr<TPDFDocument>& source)
{
    // Page i of the source stands for entry i of the indexes, so the source needs at least that
    // many pages; further ones are ignored.
    if (!target || !source || source->pageCount() < uint64_t(indexes.size()))
        return std::nullopt;
    Pages pages;
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        auto page = source->pageAtIndex(uint64_t(i));
        if (!page)
            return std::nullopt;
        // All source pages are gathered before the target is touched, so a missing one leaves the
        // target unchanged.
        pages.push_back(std::move(page));
    }
    return exchangePages(target, indexes, pages);
}

namespace {

// Puts the page in place of the document's page at the index and answers the page taken out.
// The new page goes in first, so the original leaves only once it has its replacement, and what
// led to the original (outline items, names, links) leads to it.
std::shared_ptr<TPDFPage> exchangePage(TPDFDocument& target, int64_t index, const std::shared_ptr<TPDFPage>& page)
{
    // Inserting at the index pushes the original one place on. For index 3 the new page sits at 3
    // and the original at 4 until page 4 is removed, after which the page count is as before.
    if (index < 0 || uint64_t(index) >= target.pageCount() || !page || !target.insertPageObject(page, uint64_t(index)))
        return nullptr;
    // Taken once the new page is in: a page imported from another document makes every page
    // object anew.
    std::shared_ptr<TPDFPage> old = target.pageAtIndex(uint64_t(index) + 1);
    if (old && target.redirectDestinations(uint64_t(index) + 1, uint64_t(index)) &&
        target.removePageAtIndex(uint64_t(index) + 1))
        return old;
    // The original stays: the page put in goes again, and what was led to it leads back.
    target.redirectDestinations(uint64_t(index), uint64_t(index) + 1);
    target.removePageAtIndex(uint64_t(index));
    return nullptr;
}

}  // namespace

// Each step leaves the page count unchanged, so the later indexes stay right. The pages taken out
// come back in the order of the indexes, so passing them in again with the same indexes undoes the
// exchange.
std::optional<ZQOCRManager::Pages> ZQOCRManager::exchangePages(const std::shared_ptr<TPDFDocument>& target,
                                                               const QList<int64_t>& indexes, const Pages& pages)
{
    if (!target || pages.size() < size_t(indexes.size()))
        return std::nullopt;
    Pages taken;
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        std::shared_ptr<TPDFPage> old = exchangePage(*target, indexes.at(i), pages[size_t(i)]);
        // The failed index has already been put right by exchangePage(), so only the earlier ones
        // are undone, last first: a failure at position 2 restores 1 and then 0.
        if (!old) {
            // Nothing is left half replaced: the pages exchanged so far take their places again.
            for (qsizetype k = i; k-- > 0;)
                exchangePage(*target, indexes.at(k), taken[size_t(k)]);
            return std::nullopt;
        }
        taken.push_back(std::move(old));
    }
    return taken;
}

// Exchanges pages together with their signatures, looking at all signatures the document has, and
// answers the record needed to undo it. On failure both pages and signatures are back in place.
std::optional<ZQPageExchange> ZQOCRManager::exchangeSignedPages(const std::shared_ptr<TPDFDocument>& target,
                                                               const QList<int64_t>& indexes, const Pages& pages)
{
    if (!target)
        return std::nullopt;
    // Taken off while the pages are still the document's: a signature is found by its page.
    RemovedSignatures signatures =
        removeSignatures(target, indexes, target->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{}));
    std::optional<Pages> taken = exchangePages(target, indexes, pages);
    if (!taken) {
        restoreSignatures(target, signatures);
        return std::nullopt;
    }
    return ZQPageExchange{indexes, std::move(*taken), std::move(signatures)};
}

// The caller has already taken the signatures off, so a failed replacement must put them back
// here. On success the pages and signatures taken out are kept in m_replaced for endJob() to hand
// on.
bool ZQOCRManager::replaceJobPages(const QList<int64_t>& indexes, const QString& file, RemovedSignatures signatures)
{
    std::optional<Pages> taken = replacePages(document, indexes, file);
    if (!taken) {
        restoreSignatures(document, signatures);
        return false;
    }
    m_replaced = ZQPageExchange{indexes, std::move(*taken), std::move(signatures)};
    return true;
}

ZQOCRManager::RemovedSignatures ZQOCRManager::removeSignatures(
    const std::shared_ptr<TPDFDocument>& target, const QList<int64_t>& indexes,
    const std::vector<std::shared_ptr<TPDFSignature>>& signatures)
{
    return SignatureWidgetTools::removeSignaturesOnPages(target, std::vector<int64_t>(indexes.begin(), indexes.end()),
                                                         signatures);
}

ZQOCRManager::RemovedSignatures ZQOCRManager::removeSignatures(const std::shared_ptr<TPDFDocument>& target,
                                                               const QList<int64_t>& indexes, const ZQOCRModel& jobModel)
{
    // Only the signatures listed in the model are considered; a model without a list removes none.
    return jobModel.signatures ? removeSignatures(target, indexes, *jobModel.signatures) : RemovedSignatures{};
}

// Called after a failed exchange, when the original pages are back in the document to receive
// their signatures.
void ZQOCRManager::restoreSignatures(const std::shared_ptr<TPDFDocument>& target, const RemovedSignatures& removed)
{
    SignatureWidgetTools::restoreRemovedSignatures(target, removed);
}
