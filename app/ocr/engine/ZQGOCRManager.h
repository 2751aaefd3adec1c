#pragma once

// Recognises the text of a series of page images, one after the other, with the recogniser its
// OCRType names: 0 the cloud service (ZQGOCROperation), 1 the on-device recogniser (Tesseract),
// 2 the document-AI recogniser of the conversion library. Each image's runs, failure, a cancel
// and the end of the run reach the delegate on the GUI thread. A manager serves one run; make a
// new one for the next, so that late work of a cancelled run reaches nobody.

#include "ocr/engine/ZQGOCROperation.h"
#include "ocr/engine/ZQGOCRResult.h"

#include "conversionkit/PagemindResults.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

class ZQGOCRManager;

class ZQGOCRManagerDelegate {
public:
    virtual ~ZQGOCRManagerDelegate() = default;
    virtual void GOCRManagerDidStartOCR(ZQGOCRManager*) {}
    virtual void GOCRManagerDidStartOCRImageAtIndex(ZQGOCRManager*, int) {}
    virtual void GOCRManagerDidFinishOCRImageAtIndex(ZQGOCRManager*, int, const ZQGOCRResultList&) {}
    virtual void GOCRManagerDidFailureOCRImageAtIndex(ZQGOCRManager*, int, const std::optional<ZQGOCRError>&) {}
    virtual void GOCRManagerDidCancelOCRImageAtIndex(ZQGOCRManager*, int) {}
    virtual void GOCRManagerDidFinishOCR(ZQGOCRManager*) {}
};

// One page of a searchable PDF: the image file, and the runs to lay over it (none: the image
// alone).
struct ZQSearchablePage {
    QString imagePath;
    std::optional<ZQGOCRResultList> results;
};

class ZQGOCRManager : public ZQGOCROperationDelegate, public std::enable_shared_from_this<ZQGOCRManager> {
public:
    static std::shared_ptr<ZQGOCRManager> create();
    // The shared manager (OCRType 0), the receiver of createPDFFile.
    static std::shared_ptr<ZQGOCRManager> defaultManager();
    ~ZQGOCRManager() override;

    std::weak_ptr<ZQGOCRManagerDelegate> delegate;
    uint64_t OCRType = 0;
    int64_t nimOCRLanguage = 0;
    QString saveFilePath;  // kept for the caller

    const QStringList& imageFilePaths() const { return m_imageFilePaths; }
    const QStringList& languages() const { return m_languages; }
    uint64_t finishIndex() const { return m_finishIndex; }
    // The cloud requests' endpoint and key; loaded from the settings when a cloud run starts
    // unless set before.
    std::optional<ZQGOCRCloudSettings> cloudSettings;

    // GUI thread. Starts a run over the image files; the results arrive through the delegate.
    void recognitionImageFilePaths(const QStringList& paths, const QStringList& languages);
    // Stops the run: one cancel callback (index 0), then nothing more of this run.
    void cancelRecognition();

    // The on-device recogniser's language order: "zh-Hans" first, "zh-Hant" next, the others
    // as given; both Chinese scripts when none is given.
    static QStringList requestLanguages(const QStringList& languages);
    // The Tesseract language string of those codes ("chi_sim+eng"); none when one is unknown.
    static std::optional<QString> tesseractLanguageString(const QStringList& codes);
    // The runs of the document-AI lines: lines with eight box numbers, a score of at least 0.8
    // and some text, after a summary run when any is kept.
    static ZQGOCRResultList runsFromPagemindLines(const QList<COCRResult>& lines);
    // Recognises one image with Tesseract: the text lines with their boxes in points of the
    // image (pixels × 72 / its resolution), after a summary run; empty when no text was found;
    // an error when the image or a language cannot be loaded. `cancelled`, when given, stops
    // the recognition as soon as it turns true.
    struct TesseractOutcome {
        ZQGOCRResultList runs;
        std::optional<ZQGOCRError> error;
    };
    static TesseractOutcome recognizeWithTesseract(const QImage& image, const QStringList& languages,
                                                   const std::atomic<bool>* cancelled = nullptr);
    // The size of an image in points: pixels × 72 / its resolution (72 when it has none).
    static QSizeF imageSizeInPoints(const QImage& image);

    // Writes a PDF of one page per entry: the image over the whole page and its runs laid over
    // it as invisible text, so that the page looks like the image and its text can be found.
    // `type` is the recogniser of the runs (boxes in points for 1, in pixels otherwise). False
    // when there is no page or the file could not be written; an unreadable image is a failure
    // too, since its page would be blank.
    bool createPDFFile(const QString& path, const QList<ZQSearchablePage>& pages, double scale, uint64_t type) const;
    // The largest whole size from 1 to 127 at which the text fits the box in the font family.
    static int fittingFontSize(const QString& text, const QSizeF& box, const QString& family);
    // The font family the invisible text is set in.
    static QString searchableFontFamily(const QString& text);

    // Cloud operation callbacks.
    void GOCROperationStartOCRImageAtIndex(ZQGOCROperation*, int index) override;
    void GOCROperationFinishOCRImageAtIndex(ZQGOCROperation*, int index, const ZQGOCRResultList& results) override;
    void GOCROperationFailureOCRImageAtIndex(ZQGOCROperation*, int index, const std::optional<ZQGOCRError>& error) override;
    void GOCROperationCancelOCRImageAtIndex(ZQGOCROperation*, int index) override;

private:
    ZQGOCRManager() = default;
    struct Run;

    // The end of the run past the last image, else the start of image `index`; false when
    // there is nothing (more) to do.
    bool beginStep(uint64_t index);
    void onDeviceStep(uint64_t index);
    void documentAIStep(uint64_t index);
    void cloudRun(const QStringList& paths, const QStringList& languages);
    void deliver(uint64_t index, const std::shared_ptr<Run>& run, const ZQGOCRResultList& runs,
                 const std::optional<ZQGOCRError>& error, bool failed);
    void cloudImageDone();
    std::shared_ptr<ZQGOCRManagerDelegate> currentDelegate() const { return delegate.lock(); }

    QStringList m_imageFilePaths;
    QStringList m_languages;
    uint64_t m_finishIndex = 0;
    std::shared_ptr<Run> m_run;
    std::vector<std::weak_ptr<ZQGOCROperation>> m_operations;
};
