#pragma once

// The OCR jobs on an open document: page OCR through the recognisers (the recognised pages take
// the place of the chosen ones, or go to a PDF or text file, or their text is handed back), OCR
// of given images (an area of a page), the searchable PDF made by the conversion library and the
// colour enhancement of page images. One job at a time: a job asked for while another runs is
// refused with the failure. GUI thread, apart from the work it sends to worker threads.

#include "ocr/engine/ZQGOCRManager.h"
#include "ocr/jobs/ZQOCRModel.h"
#include "ocr/jobs/ZQPageRestoreUndo.h"

#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TPDFDocument;
class TPDFPage;
class TPDFSignature;

// The failure every job reports: domain "dav.example.MyApp", code 404, "转换失败".
struct ZQOCRFailure {
    QString domain;
    int code = 0;
    QString localizedDescription;
};

class ZQOCRManager : public ZQGOCRManagerDelegate, public std::enable_shared_from_this<ZQOCRManager> {
public:
    static std::shared_ptr<ZQOCRManager> shared();
    static std::shared_ptr<ZQOCRManager> create();
    ~ZQOCRManager() override;

    using Complete = std::function<void(std::shared_ptr<TPDFDocument> document, QString text,
                                        std::optional<ZQOCRFailure> error)>;
    using Progress = std::function<void(float fraction)>;
    using Pages = std::vector<std::shared_ptr<TPDFPage>>;
    // Signatures taken off their fields, each with what went, for restoreSignatures.
    using RemovedSignatures = std::vector<std::shared_ptr<void>>;
    // The document's pages were replaced: where, the pages they were and the signatures taken
    // off them, for an undo to put back.
    using PagesReplaced = std::function<void(const ZQPageExchange& replaced)>;
    // Asked with the pages a page OCR in place recognised, which it is about to replace (a page
    // it could not recognise stays as it is); the run goes on for true, and ends for false with
    // the document as it was, without OCRComplete, as cancel() ends it.
    using ReplaceAsked = std::function<void(const QList<int64_t>& pages, std::function<void(bool)> answer)>;
    // Asks where to save (suggested name, "pdf" or "txt"); none when the user cancels. The
    // default shows a save dialog over the active window.
    using SavePathChooser = std::function<std::optional<QString>(const QString& suggestedName, const QString& fileType)>;

    QString outputPath;
    std::shared_ptr<ZQOCRModel> model = std::make_shared<ZQOCRModel>();
    QList<int64_t> pageIndexs;
    std::shared_ptr<TPDFDocument> document;
    QString saveAsPDFFilePath;
    std::shared_ptr<ZQGOCRManager> OCRManger;
    // The results of the current run by page index; emptied when a run starts.
    QMap<int64_t, ZQGOCRResultList> ocrDictionary;
    Complete OCRComplete;
    Progress progress;
    // Told just before OCRComplete of a job that put new pages in place of the document's own
    // (recognised or enhanced pages), on the GUI thread; reset with OCRComplete.
    PagesReplaced pagesReplaced;
    // When set, asked before a page OCR in place replaces pages, on the GUI thread; reset with
    // OCRComplete.
    ReplaceAsked askBeforeReplacing;
    SavePathChooser chooseSavePath;
    // Shown the written file of a saved result (the default opens its folder).
    std::function<void(const QString& path)> revealFile;
    // For the tests: the cloud endpoint and key of the recognisers this manager makes.
    std::optional<ZQGOCRCloudSettings> cloudSettings;

    bool isBusy() const { return m_busy; }

    static QList<int64_t> pageIndexes(const TPDFDocument& document, const ZQOCRModel& model);
    // 1 for the on-device languages, 2 for the document-AI ones and the empty name, 0 otherwise.
    static uint64_t engineType(const QString& languageStringKey);
    // Sets up the conversion library once (its resource folder, the document-AI networks that
    // ship with the app); the conversion and the document-AI recogniser need it.
    static void prepareConversionLibrary();

    // Page OCR of model.pageRange through the recognisers; `begin` is called once the job starts.
    void startPageOCR(const std::shared_ptr<TPDFDocument>& document, const std::shared_ptr<ZQOCRModel>& model,
                      const std::function<void()>& begin);
    // Renders and recognises the pages of pageIndexs (callers set the fields first).
    void recognizePages(const std::shared_ptr<TPDFDocument>& document, const QString& savePath, const QString& language);
    // OCR of the given images (an area of a page); the text comes back through `complete`.
    void recognizeImages(const QList<QImage>& images, const std::shared_ptr<ZQOCRModel>& model, Progress progress,
                         Complete complete);
    // The searchable PDF or text of the chosen pages made by the conversion library.
    void makeSearchablePDF(const std::shared_ptr<TPDFDocument>& document, const std::shared_ptr<ZQOCRModel>& model,
                           Progress progress, Complete complete);
    // The colour enhancement of the chosen pages' images by the document-AI library.
    void startImageEnhancement(const std::shared_ptr<TPDFDocument>& document, const QList<int64_t>& pageIndexes,
                               const std::shared_ptr<ZQOCRModel>& model, const std::function<void()>& begin);
    // Stops the job: the document stays as it was, and nothing more is reported after the one
    // failure of the cancelled run.
    void cancel();

    static QString pageText(const QMap<int64_t, ZQGOCRResultList>& table, bool withPageHeaders);
    static QStringList languageTitles(const QList<QVariantMap>& entries);
    static QStringList languageNames(const QList<QVariantMap>& entries);

    // --- temporary files, in the app's private temporary folder (mode 0700) ---
    // A JPEG of the image in the OCR image folder ("image_<index>_<UUID>.jpg"); empty when
    // nothing was written. The image's resolution goes with it.
    static QString saveImageToDiskWithImage(const QImage& image, int64_t index, float compressionFactor);
    static QString ocrImageFolder();
    static void removeOCRImageFolder();
    // The searchable folder, made to exist and be empty.
    static QString makeSearchableFolder();

    // Pages whose image is rendered for recognition at this many pixels a point (with the
    // resolution to match, so the image's size in points is the page's).
    static constexpr double kRenderScale = 2.0;

    // Delegate of the recognisers.
    void GOCRManagerDidFinishOCRImageAtIndex(ZQGOCRManager* manager, int index, const ZQGOCRResultList& results) override;
    void GOCRManagerDidCancelOCRImageAtIndex(ZQGOCRManager* manager, int index) override;
    void GOCRManagerDidFinishOCR(ZQGOCRManager* manager) override;

    // The shared steps of the jobs. Replacement takes the pages of `file`, in order, for the
    // pages `indexes` of the document; each original is removed only once its replacement is
    // in. Answers the pages taken out; none, with the document as it was, when the file cannot
    // be opened or has fewer pages, or a page could not be put in.
    static std::optional<Pages> replacePages(const std::shared_ptr<TPDFDocument>& document, const QList<int64_t>& indexes,
                                             const QString& file);
    // The same from the pages of `source`.
    static std::optional<Pages> replacePages(const std::shared_ptr<TPDFDocument>& document, const QList<int64_t>& indexes,
                                             const std::shared_ptr<TPDFDocument>& source);
    // The same from pages of any document, this one's own taken out before among them: what an
    // undo of a replacement puts back, and its redo puts in again. What led to a page taken out
    // (outline items, names, links) leads to the page put in at its place.
    static std::optional<Pages> exchangePages(const std::shared_ptr<TPDFDocument>& document, const QList<int64_t>& indexes,
                                              const Pages& pages);
    // exchangePages, with the signatures on those pages taken off first, as the user agreed to
    // when asking for a command that replaces them: the places, the pages taken out and the
    // signatures that went, for the command's undo step (registerPageExchange). None, with the
    // document and its signatures as they were, when the pages cannot be exchanged.
    static std::optional<ZQPageExchange> exchangeSignedPages(const std::shared_ptr<TPDFDocument>& document,
                                                             const QList<int64_t>& indexes, const Pages& pages);
    // Removes those of the signatures that lie on the pages (or on no page), each with its value,
    // appearance and form entry, and answers what went, in the order it went.
    static RemovedSignatures removeSignatures(const std::shared_ptr<TPDFDocument>& document, const QList<int64_t>& indexes,
                                              const std::vector<std::shared_ptr<TPDFSignature>>& signatures);
    // The same for the signatures of the job's model.
    static RemovedSignatures removeSignatures(const std::shared_ptr<TPDFDocument>& document, const QList<int64_t>& indexes,
                                              const ZQOCRModel& model);
    // Puts back what removeSignatures took, last first, on the fields it was taken from.
    static void restoreSignatures(const std::shared_ptr<TPDFDocument>& document, const RemovedSignatures& removed);
    void finish(const std::shared_ptr<TPDFDocument>& document);
    void reportFailure();
    static ZQOCRFailure failure();

private:
    ZQOCRManager() = default;
    // False (after reporting the failure to `complete`) while another job runs.
    bool beginJob(const Complete& complete);
    // beginJob, then the job's callbacks and model.
    bool takeJob(const std::shared_ptr<ZQOCRModel>& jobModel, Progress progressCallback, Complete complete);
    // The one completion of a job, on the GUI thread.
    void endJob(const std::shared_ptr<TPDFDocument>& result, const QString& text, const std::optional<ZQOCRFailure>& error,
                bool removeImages);
    void startRecognition(const QList<int64_t>& pages, const QStringList& imagePaths, const QString& savePath,
                          const QString& language);
    std::shared_ptr<ZQGOCRManager> makeRecogniser();
    void finishRecognition(ZQGOCRManager* manager);
    // The recognised pages written as one file and put in place of the document's at `indexes`,
    // then the job's end.
    void replaceRecognised(const QList<ZQSearchablePage>& pages, const QList<int64_t>& indexes, uint64_t type);
    void writeTextFile(bool complete);
    void convertPages(const std::shared_ptr<TPDFDocument>& document, const QList<int64_t>& indexes);
    void conversionDidFinish(bool success);
    std::optional<QString> askSavePath(const std::shared_ptr<TPDFDocument>& document, const QString& fileType);
    void reveal(const QString& path);

    bool m_busy = false;
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
    // The job's pages that have an image, in job order, with their image files.
    QList<int64_t> m_imagePages;
    QStringList m_imagePaths;
    // What the job replaced of the document, for pagesReplaced.
    std::optional<ZQPageExchange> m_replaced;
    // replacePages of the job's document, kept for pagesReplaced with the signatures taken off
    // the pages before when made; when not, those signatures are put back.
    bool replaceJobPages(const QList<int64_t>& indexes, const QString& file, RemovedSignatures signatures = {});
};
