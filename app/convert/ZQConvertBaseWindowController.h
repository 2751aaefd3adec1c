#pragma once

#include "conversion/ZQPDFConvert.h"
#include "conversion/ZQResourceDownloadManager.h"
#include "convert/settings/ZQConvertSettingView.h"
#include "tools/ZQDocumentModel.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class ComponentProgressWindowController;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class TPDFPage;
class ZQNPreView;

// The convert dialog: a preview of exactly the pages that will be converted, the format's panel,
// Batch, Cancel and Convert. Convert checks the range, writes a decrypted working copy of the
// previewed pages, makes sure the components are installed, asks for the output folder and runs
// one conversion with a progress sheet; the result is revealed, or the failure explained.
//
// The working copy lives in the app's data folder, in "Convert" (mode 0700), under a name of
// this dialog's own; it is deleted when the conversion ends, when the folder choice is dismissed
// and when the dialog closes without converting.
class ZQConvertBaseWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    using Types = QList<ZQResourceDownloadType>;
    using CheckCompletion = std::function<void(const Types& missing, const std::optional<ZQResourceError>& error)>;

    explicit ZQConvertBaseWindowController(QObject* parent = nullptr);
    ~ZQConvertBaseWindowController() override;

    // Set by the opener before the window loads.
    std::shared_ptr<ZQDocumentModel> documentModel;
    // The folder of the document the tab shows, where the output folder panel opens; none: the
    // folder of the model's file unless that is a temporary copy.
    QString documentFolder;
    int64_t convertType = 0;
    int64_t subType = 0;
    std::function<void()> batchAction;

    ZQPageRange pageRange = ZQPageRange::allPages;
    QString pageRangeString;
    ZQConvertSettingView* settingView() const { return m_settingView; }
    ZQNPreView* pdfPreView() const { return m_pdfPreView; }
    std::shared_ptr<ZQPDFConvert> convert;
    QLabel* titleLabel() const { return m_titleLabel; }
    QPushButton* convertButton() const { return m_convertButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* batchButton() const { return m_batchButton; }
    QFrame* rightBox() const { return m_rightBox; }

    // The component check: the types that still need a download, or an error (the download
    // manager's check; tests put their own here).
    std::function<void(const Types&, CheckCompletion)> checkResources;
    // Offers the missing components for download over the window (the download manager's prompt
    // and sheet); `done` runs once they are installed.
    std::function<void(const Types&, QWidget* window, std::function<void()> done)> downloadResources;
    // The output folder from a panel over the window opening in `start`, or none when the user
    // dismisses the panel.
    std::function<void(QWidget* window, const QString& start, std::function<void(const std::optional<QString>&)>)>
        chooseOutputFolder;
    std::function<void(const QString& message)> showWarning;
    std::function<void(const std::optional<ZQConvertError>& error)> showFailure;
    // After a conversion, before its output is shown: where the output went, and the pages of a
    // damaged file that did not load and were left out.
    std::function<void(const QString& output, const QList<int64_t>& skippedPages)> showCompleted;
    std::function<void(const QString& path)> revealFile;
    // Told when a conversion ended, after the dialog acted on it.
    std::function<void(bool success)> conversionFinished;

    // Strict: digits, "," and "-"; no page twice, rising ranges, 1 to `maxPage`; order kept.
    static QList<int64_t> pageNumbers(const QString& text, int64_t maxPage);
    QList<int64_t> pageNumbers(const QString& text) const;

    void convertButtonAction();
    void performConvertButtonAction();
    void cancelButtonAction();
    void batchButtonAction();
    bool isConvertPending() const;
    // The progress sheet's Cancel: the running conversion stops before its next page, and one
    // not started yet stops at its first.
    void cancelConversion();

    void windowDidLoad() override;
    void initContentView() override;
    void updateUILanguage() override;
    virtual ZQConvertSettingView* makeSettingView() { return nullptr; }
    virtual std::shared_ptr<ZQPDFConvert> makeConvert() { return ZQPDFConvertPlain::create(); }
    virtual void updateViewColors();
    virtual void switchToBatch();
    virtual void beginConversion();
    virtual void configure(ZQPDFConvert& operation);
    QString temporaryCopyPath();
    bool updatePreview(ZQPageRange range, const QString& rangeString);
    std::optional<QList<std::shared_ptr<TPDFPage>>> selectedPages(ZQPageRange range, const QString& rangeString);
    void prepareConversion();
    void updateConvertButtonState();
    void removeTemporaryFiles();
    // The folder of the working copies.
    static QString workingFolder();

protected:
    QWidget* loadWindow() override;
    void setRightBoxHeight(int height);

private:
    void pageRangeInputFinished(const QString& text);
    QList<int64_t> writeWorkingCopy();
    void removeWorkingCopy();
    QString outputFolderStart() const;
    void convertIntoFolder(const QString& folder, const QList<int64_t>& pages);
    void finishConversion(bool success, std::optional<ZQConvertError> error);
    void beginLoading();
    void endLoading();
    void endDialog();

    QLabel* m_titleLabel = nullptr;
    QFrame* m_leftBox = nullptr;
    QFrame* m_rightBox = nullptr;
    QScrollArea* m_rightScrollView = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_convertButton = nullptr;
    QPushButton* m_batchButton = nullptr;
    ZQConvertSettingView* m_settingView = nullptr;
    ZQNPreView* m_pdfPreView = nullptr;
    QTimer* m_convertTimer = nullptr;
    QPointer<QWidget> m_loading;
    QString m_copyName;
    bool m_holding = false;
    std::unique_ptr<ComponentProgressWindowController> m_progressWindow;
    bool m_cancelRequested = false;  // the progress sheet's Cancel, for the run it shows
};

// The windows per format.
class ZQConvertWordWindowController : public ZQConvertBaseWindowController {
    Q_OBJECT
public:
    using ZQConvertBaseWindowController::ZQConvertBaseWindowController;
    void initContentView() override;
    void updateUILanguage() override;
    ZQConvertSettingView* makeSettingView() override;
    std::shared_ptr<ZQPDFConvert> makeConvert() override { return ZQPDFConvertWord::create(); }
    void configure(ZQPDFConvert& operation) override;
};

class ZQConvertExcelWindowController : public ZQConvertBaseWindowController {
    Q_OBJECT
public:
    using ZQConvertBaseWindowController::ZQConvertBaseWindowController;
    void initContentView() override;
    void updateUILanguage() override;
    ZQConvertSettingView* makeSettingView() override;
    std::shared_ptr<ZQPDFConvert> makeConvert() override { return ZQPDFConvertExcel::create(); }
    void configure(ZQPDFConvert& operation) override;
};

class ZQConvertCSVWindowController : public ZQConvertBaseWindowController {
    Q_OBJECT
public:
    using ZQConvertBaseWindowController::ZQConvertBaseWindowController;
    void updateUILanguage() override;
    ZQConvertSettingView* makeSettingView() override;
    std::shared_ptr<ZQPDFConvert> makeConvert() override { return ZQPDFConvertCSV::create(); }
    void configure(ZQPDFConvert& operation) override;
};

// PowerPoint (subType 1), RTF (2), HTML (3), text (4), CSV (5) and Markdown (6).
class ZQConvertPPTsWindowController : public ZQConvertBaseWindowController {
    Q_OBJECT
public:
    using ZQConvertBaseWindowController::ZQConvertBaseWindowController;
    void updateUILanguage() override;
    ZQConvertSettingView* makeSettingView() override;
    std::shared_ptr<ZQPDFConvert> makeConvert() override;
    void configure(ZQPDFConvert& operation) override;
};

class ZQConvertJsonWindowController : public ZQConvertBaseWindowController {
    Q_OBJECT
public:
    using ZQConvertBaseWindowController::ZQConvertBaseWindowController;
    void updateUILanguage() override;
    ZQConvertSettingView* makeSettingView() override;
    std::shared_ptr<ZQPDFConvert> makeConvert() override { return ZQPDFConvertJson::create(); }
    void configure(ZQPDFConvert& operation) override;
};

class ZQConvertHtmlWindowController : public ZQConvertBaseWindowController {
    Q_OBJECT
public:
    using ZQConvertBaseWindowController::ZQConvertBaseWindowController;
    void updateUILanguage() override;
    ZQConvertSettingView* makeSettingView() override;
    std::shared_ptr<ZQPDFConvert> makeConvert() override { return ZQPDFConvertHTML::create(); }
    void configure(ZQPDFConvert& operation) override;
};

// The image formats; no OCR.
class ZQConvertImageWindowController : public ZQConvertBaseWindowController {
    Q_OBJECT
public:
    using ZQConvertBaseWindowController::ZQConvertBaseWindowController;
    void updateUILanguage() override;
    ZQConvertSettingView* makeSettingView() override;
    std::shared_ptr<ZQPDFConvert> makeConvert() override { return ZQPDFConvertImage::create(); }
    void configure(ZQPDFConvert& operation) override;
    // The image type code of a format index (ImageOptions' Type) and the dots per inch of a
    // resolution index.
    static int64_t imageTypeCode(int formatIndex);
    static int64_t resolutionDpi(int resolutionIndex);
};

// The window of a conversion type (0 to 16), with its subType set; none for another type.
ZQConvertBaseWindowController* makeConvertWindowController(int64_t convertType, QObject* parent = nullptr);
