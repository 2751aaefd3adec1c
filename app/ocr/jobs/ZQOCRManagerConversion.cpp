// The jobs of the OCR manager that go through the conversion and document-AI libraries: the
// searchable PDF (or text) of the chosen pages, and the colour enhancement of page images.

#include "ocr/jobs/ZQOCRManager.h"

#include "ocr/engine/ZQOCRLanguages.h"

#include "shell/ZQDataManager.h"
#include "tools/ZQSmallUtilities.h"

#include "conversionkit/LibraryManager.h"
#include "conversionkit/TPDFConversion.h"
#include "conversionkit/TPDFPagemind.h"
#include "kit/document/TPDFDocument.h"
#include "kit/page/TPDFPage.h"
#include "platform/MainQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <mutex>

namespace {

// The page numbers of the conversion, from 1, joined by commas.
QString pageNumbers(const QList<int64_t>& indexes)
{
    QStringList numbers;
    for (const int64_t index : indexes)
        numbers << QString::number(index + 1);
    // Page indexes count from 0 and the conversion's page numbers from 1: {0, 2, 5} gives "1,3,6".
    return numbers.join(QLatin1Char(','));
}

}  // namespace

// The conversion library is set up once, with its resource folder in the app's data folder.
void ZQOCRManager::prepareConversionLibrary()
{
    static std::once_flag once;
    // Both callers' threads may race to this point; call_once lets one run the setup and holds the
    // others until it has returned.
    std::call_once(once, [] {
        const QString folder = QDir(ZQDataManager::appSupportFolderURL(true).toLocalFile()).filePath(QStringLiteral("Conversion"));
        QDir().mkpath(folder + QStringLiteral("/fonts"));
        LibraryManager::initialize(folder);
        // The document-AI networks ship with the app, beside its other shared files (the
        // sample document's folder); without them the recognition fails and says so.
        const QString models = QDir(QCoreApplication::applicationDirPath())
                                   .filePath(QStringLiteral("../share/orlopdf/pagemind-models.pkg"));
        // The model package is registered for the English family only, and only if the file
        // exists, so a build without it still gets the rest of the setup.
        if (QFileInfo::exists(models))
            LibraryManager::setPagemindModel(QDir::cleanPath(models), {ZQOCRLanguages::kEnglishFamily});
    });
}

// Takes the job, settles which pages it covers and where the result goes, then leaves the work to
// convertPages. Which ending conversionDidFinish picks depends on the save path and save type
// settled here.
void ZQOCRManager::makeSearchablePDF(const std::shared_ptr<TPDFDocument>& doc, const std::shared_ptr<ZQOCRModel>& jobModel,
                                     Progress progressCallback, Complete complete)
{
    if (!takeJob(jobModel, std::move(progressCallback), std::move(complete)))
        return;
    // The job is already taken at this point, so a missing document must end through
    // reportFailure; a bare return would leave the manager busy.
    if (!doc) {
        reportFailure();
        return;
    }
    // The conversion writes the chosen pages in page order: the job takes them so, each once.
    QList<int64_t> pages = pageIndexes(*doc, *model);
    // {4, 1, 4} becomes {1, 4}. conversionDidFinish matches the pages of the made file to this
    // list by position and compares the counts, so a wrong order or a duplicate would break the
    // replacement.
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    model->pageRange = pages;
    // A path left from an earlier job would send this one down the save branches of convertPages
    // and conversionDidFinish.
    saveAsPDFFilePath.clear();
    if (model->saveAsPDF) {
        const auto chosen = askSavePath(doc, model->saveType == ZQOCRSaveType::txt ? QStringLiteral("txt") : QStringLiteral("pdf"));
        // Closing the save dialog is not a failure: the job is given up by hand, with the
        // callbacks dropped uncalled and the manager free for the next job.
        if (!chosen) {
            m_busy = false;
            OCRComplete = nullptr;
            pagesReplaced = nullptr;
            progress = nullptr;
            return;
        }
        saveAsPDFFilePath = *chosen;
    }
    // Progress starts only after the dialog, so a dismissed one shows none.
    if (progress)
        progress(0);
    convertPages(doc, pages);
}

void ZQOCRManager::convertPages(const std::shared_ptr<TPDFDocument>& doc, const QList<int64_t>& indexes)
{
    document = doc;
    pageIndexs = indexes;
    if (indexes.isEmpty()) {
        reportFailure();
        return;
    }
    // Text straight to a file only when one was chosen; otherwise the pages go back in.
    const bool text = model->saveType == ZQOCRSaveType::txt && !saveAsPDFFilePath.isEmpty();
    // makeSearchableFolder empties the folder, so no result of an earlier run can be taken for
    // this one's.
    outputPath = text ? saveAsPDFFilePath : makeSearchableFolder() + QStringLiteral("/temp_Searchable.pdf");
    // The document as it is now: an edited document, or one without a file, goes as a written
    // copy, so that its edited pages are not swapped for those of the file.
    QString input;
    QString password;
    QString copyFolder;  // removed when the conversion is over
    const QString file = model->fileUrl ? model->fileUrl->toLocalFile() : doc->documentURL().value_or(QString());
    if (doc->isModified() || file.isEmpty() || !QFileInfo::exists(file)) {
        // A complete copy in a private folder of its own (mode 0700), without a password.
        copyFolder = ZQSmallUtilities::uniqueFolderURL();
        input = QDir(copyFolder).filePath(QStringLiteral("document.pdf"));
        // The folder test has to come first: a QDir of an empty path means the current directory,
        // and the copy would be written there.
        if (copyFolder.isEmpty() || !doc->writeToFile(input)) {
            if (!copyFolder.isEmpty())
                QDir(copyFolder).removeRecursively();
            reportFailure();
            return;
        }
    } else {
        input = file;
        password = doc->password().value_or(QString());
    }
    // With isOpenAuto set the list stays empty; otherwise the chosen languages are passed, or the
    // automatic family when none were chosen.
    QList<int64_t> languages;
    if (!model->isOpenAuto)
        languages = model->languages.isEmpty() ? QList<int64_t>{ZQOCRLanguages::kAutomaticFamily} : model->languages;
    const int64_t ocrOption = model->onlyScanedPage ? OCROptionScannedPages : OCROptionAllPages;
    const QString pages = pageNumbers(indexes);
    // The worker gets copies of everything it needs and touches no member of the manager, whose
    // fields belong to the GUI thread.
    const QString output = outputPath;
    auto cancelled = m_cancelled;
    std::weak_ptr<ZQOCRManager> self = weak_from_this();
    prepareConversionLibrary();
    orlo::GlobalQueue::async([self, cancelled, input, password, output, languages, ocrOption, pages, text, copyFolder] {
        // The language is a setting of the library as a whole, not of the options below, so it is
        // set right before the conversion that relies on it.
        LibraryManager::setOCRLanguage(languages);
        int64_t code = 0;
        if (text) {
            TxtOptions options;
            options.setEnableOCR(true);
            options.setOcrOption(ocrOption);
            options.setPageRanges(pages);
            code = TPDFConversion::startPDFToTxt(input, password, output, options);
        } else {
            SearchablePdfOptions options;
            options.setEnableOCR(true);
            options.setOcrOption(ocrOption);
            options.setPageRanges(pages);
            code = TPDFConversion::startPDFToSearchablePDF(input, password, output, options);
        }
        // The copy goes before the result is looked at, so it is removed after a failed or
        // cancelled conversion too.
        if (!copyFolder.isEmpty())
            QDir(copyFolder).removeRecursively();
        // The result returns to the GUI thread, and is dropped there if the manager is gone or the
        // run was cancelled meanwhile.
        orlo::MainQueue::async([self, cancelled, code] {
            auto manager = self.lock();
            if (!manager || *cancelled)
                return;
            manager->conversionDidFinish(code == 0);
        });
    });
}

// Ends a conversion in one of three ways: a text file is revealed, a PDF is saved to the chosen
// path and opened as the result, or, with no path, the made pages replace the document's own.
void ZQOCRManager::conversionDidFinish(bool success)
{
    if (!success) {
        reportFailure();
        return;
    }
    if (progress)
        progress(1);
    if (!saveAsPDFFilePath.isEmpty() && model->saveType == ZQOCRSaveType::txt) {
        reveal(saveAsPDFFilePath);
        saveAsPDFFilePath.clear();
        finish(document);
        return;
    }
    if (!saveAsPDFFilePath.isEmpty()) {
        auto made = TPDFDocument::createWithURL(outputPath);
        if (!made || !made->writeToFile(saveAsPDFFilePath)) {
            reportFailure();
            return;
        }
        // The saved file is opened again and must have a page before success is reported; the
        // source document is left alone on this path.
        auto saved = TPDFDocument::createWithURL(saveAsPDFFilePath);
        if (!saved || saved->pageCount() == 0) {
            reportFailure();
            return;
        }
        saveAsPDFFilePath.clear();
        finish(saved);
        return;
    }
    if (!document) {
        reportFailure();
        return;
    }
    auto made = TPDFDocument::createWithURL(outputPath);
    // Replacement goes by position, so pages {1, 4} need a file of exactly two pages. Checking
    // this first means no signature is taken off for a file that cannot be used.
    if (!made || made->pageCount() != uint64_t(pageIndexs.size())) {
        reportFailure();
        return;
    }
    // The argument is evaluated before the call, so the signatures are off by the time the pages
    // change; replaceJobPages puts them back if it fails.
    if (!replaceJobPages(pageIndexs, outputPath, removeSignatures(document, pageIndexs, *model))) {
        reportFailure();
        return;
    }
    finish(document);
}

// --- colour enhancement ---

void ZQOCRManager::startImageEnhancement(const std::shared_ptr<TPDFDocument>& doc, const QList<int64_t>& indexes,
                                         const std::shared_ptr<ZQOCRModel>& jobModel, const std::function<void()>& begin)
{
    // There is no completion parameter here: the caller sets OCRComplete, and progress if wanted,
    // before calling.
    if (!beginJob(OCRComplete))
        return;
    model = jobModel ? jobModel : std::make_shared<ZQOCRModel>();
    if (begin)
        begin();
    document = doc;
    pageIndexs = indexes;
    if (!doc) {
        reportFailure();
        return;
    }
    auto cancelled = m_cancelled;
    std::weak_ptr<ZQOCRManager> self = weak_from_this();
    orlo::GlobalQueue::async([self, doc, indexes, cancelled] {
        // These two lists grow together, so entry i of one belongs to entry i of the other.
        QList<int64_t> pages;
        QList<QImage> enhanced;
        bool failed = false;
        for (const int64_t p : indexes) {
            // Cancelling takes effect between pages. The document has not been touched yet, so
            // leaving here needs no undoing.
            if (*cancelled)
                return;
            // A negative index would turn into a huge one in the unsigned cast, so it counts as a
            // missing page.
            auto page = p >= 0 ? doc->pageAtIndex(uint64_t(p)) : nullptr;
            if (!page) {
                failed = true;
                break;
            }
            // A 595 x 842 page is drawn at 1190 x 1684; 3000 x 1000 is doubled too, as one side is
            // under the limit, while 2400 x 3000 keeps its size.
            const QSizeF size = page->boundsForBox(kTPDFDisplayBoxMediaBox).size();
            // Pages under 2000 points on either side are drawn at twice their size.
            const QSizeF pixels = (size.width() < 2000 || size.height() < 2000) ? size * 2 : size;
            QImage rendered;
            // The image is used on the next line, so this relies on the callback having run before
            // thumbnailOfSize returns.
            page->thumbnailOfSize(pixels, true, QColor(Qt::white), [&rendered](const QImage& image) { rendered = image; });
            const QString path = ZQOCRManager::saveImageToDiskWithImage(rendered, p, 1.0f);
            if (path.isEmpty()) {
                failed = true;
                break;
            }
            CMAGICCOLORResult result;
            // One page that cannot be enhanced fails the whole job, so the document never ends up
            // with only some of its pages enhanced.
            if (TPDFPagemind::MagicColor(PagemindInput(path), result) != 0 || result.image().isNull()) {
                failed = true;
                break;
            }
            pages << p;
            enhanced << result.image();
            // The count is captured by value now, not when the closure runs: after the second of
            // five pages it reports 0.4.
            orlo::MainQueue::async([self, cancelled, done = enhanced.size(), total = indexes.size()] {
                auto manager = self.lock();
                if (manager && !*cancelled && manager->progress)
                    manager->progress(float(done) / float(total));
            });
        }
        orlo::MainQueue::async([self, cancelled, pages, enhanced, failed] {
            auto manager = self.lock();
            if (!manager || *cancelled)
                return;
            // An empty index list skips the loop without setting failed, and is caught here.
            if (failed || pages.isEmpty()) {
                manager->reportFailure();
                return;
            }
            // The enhanced pages, each of the size of the page it was drawn from.
            auto collected = TPDFDocument::create();
            for (qsizetype i = 0; i < pages.size(); ++i) {
                auto page = manager->document->pageAtIndex(uint64_t(pages.at(i)));
                // The image has up to twice the page's points in pixels, so its own size serves
                // only when the page can no longer be found.
                const QSizeF size = page ? page->boundsForBox(kTPDFDisplayBoxMediaBox).size() : QSizeF(enhanced.at(i).size());
                // Inserting at pageCount appends, which keeps the file's pages in the order of the
                // list they will replace.
                if (!collected->insertPage(size, enhanced.at(i).convertToFormat(QImage::Format_ARGB32), collected->pageCount())) {
                    manager->reportFailure();
                    return;
                }
            }
            const QString file = makeSearchableFolder() + QStringLiteral("/temp_Enhanced.pdf");
            if (!collected->writeToFile(file)) {
                manager->reportFailure();
                return;
            }
            if (!manager->replaceJobPages(pages, file, removeSignatures(manager->document, pages, *manager->model))) {
                manager->reportFailure();
                return;
            }
            manager->finish(manager->document);
        });
    });
}
