#pragma once

#include "pages/ZQNExtractWriters.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TPDFDocument;
class WaitingView;
class ZQNPreView;
class ZQOwnerPasswordGate;

// The extract sheet of the home screen's Extract tool: a preview of one PDF file, the mode (PDF,
// PNG images or a PDF of page images), the page choice and "Each page in a separate file". A
// document that forbids changes is shown only once its owner password was given. The sheet
// never changes the source file.
class ZQExtractWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    using ExtractModeType = ZQNExtractWriters::ExtractModeType;
    // The page choice items, in their order.
    enum PageRangeItem : int64_t { currentPage = 0, allPages = 1, oddPages = 2, evenPages = 3, typedPages = 4 };

    explicit ZQExtractWindowController(QObject* parent = nullptr);
    ~ZQExtractWindowController() override;

    ExtractModeType extractMode = ExtractModeType::asPDF;
    std::optional<QString> fileURL;
    std::shared_ptr<TPDFDocument> pdfDocument;
    int64_t typeIndex = allPages;
    std::vector<int64_t> resultIndexs;

    // The target panel: a folder for one file per page, else a file of the type with the
    // proposed name. The answer is the chosen path, none when cancelled. A file dialog sheet by
    // default; replaceable for tests.
    struct TargetPanel {
        bool folder = false;
        QString fileType;
        QString proposedName;
        // The panel opens in this document's folder.
        QString documentPath;
    };
    std::function<void(const TargetPanel&, std::function<void(const std::optional<QString>&)>)> runTargetPanel;
    // Shows the written files; the desktop's file manager by default.
    std::function<void(const QStringList&)> revealFiles;
    // After each run, with what it wrote (empty: the sheet stays open).
    std::function<void(const QStringList&)> extractFinished;

    void initData() override;
    void initContentView() override;
    void updateUIThemeColor() override;
    void updateUILanguage() override;
    void updateTextsAndColors();
    void updateModeRadios();
    void loadDocument();
    // The mode radio clicked.
    void checkBoxClicked(QRadioButton* sender);
    void cancelButtonClicked();
    // Extract: the page choice, then the target panel, then the run.
    void openButtonClicked();
    // Covers the sheet, then runs the writer of the mode 0.15 s later, once the cover is painted.
    void runWithWaitingView(const QString& path, bool eachPage);
    void selectPageRangeItem(int64_t index);
    void setTypedRange(const QString& text);
    void setEachPage(bool eachPage);
    bool eachPage() const;
    // The preview's page, 0-based.
    int64_t currentPageIndex() const;
    void goToPageIndex(int64_t index);
    ZQNPreView* preview() const { return m_preview; }
    // The background behind the preview: #E2E3E5, or #101828 in the dark appearance.
    static QColor previewBackground(bool dark);

private:
    void showDocument(const std::shared_ptr<TPDFDocument>& document);
    void closeSheet();
    void runWriter(const QString& path, bool eachPage);
    void removeWaitingView();

    QLabel* m_titleLabel = nullptr;
    QWidget* m_previewBGView = nullptr;
    ZQNPreView* m_preview = nullptr;
    QLabel* m_extractModeLabel = nullptr;
    QRadioButton* m_extractAsPDFRadio = nullptr;
    QRadioButton* m_extractAsImageRadio = nullptr;
    QRadioButton* m_extractAdImagePDFRadio = nullptr;
    QLabel* m_settingLabel = nullptr;
    QCheckBox* m_eachPageCheckbox = nullptr;
    QLabel* m_pageRangeLabel = nullptr;
    QComboBox* m_pageRangeSelect = nullptr;
    QLineEdit* m_rangeField = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_confirmButton = nullptr;
    QPointer<WaitingView> m_waitingView;
    std::unique_ptr<ZQOwnerPasswordGate> m_gate;
};
