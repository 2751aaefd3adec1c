#pragma once

#include "pages/ZQNExtractWriters.h"
#include "tools/ZQPageRangeTools.h"
#include "tools/ZQTools.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TPDFDocument;
class TPDFView;

// The organiser's extract sheet: the chosen pages as a PDF, PNG images or a PDF of page images,
// in one file or one per page, optionally deleted from the document afterwards.
class ZQNExtractPDFWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    using ExtractModeType = ZQNExtractWriters::ExtractModeType;

    explicit ZQNExtractPDFWindowController(QObject* parent = nullptr);
    ~ZQNExtractPDFWindowController() override;

    QPointer<TPDFView> oriPDFView;
    std::shared_ptr<TPDFDocument> orgDocument;
    std::set<ZQIndexPath> selectionIndexPaths;
    ExtractModeType extractMode = ExtractModeType::asPDF;
    // 0 all pages, 1 odd, 2 even, 3 a typed range.
    int64_t pageRangeMode = 3;
    std::vector<int64_t> resultIndexs;
    // Removes the given zero-based pages from the document (the organiser's removal, with undo).
    std::function<void(const std::vector<int64_t>&)> deleteHandle;
    // Shows the written files; the desktop's file manager by default.
    std::function<void(const QStringList&)> revealFiles = [](const QStringList& files) {
        if (!files.isEmpty())
            ZQTools::viewFileAt(files.first());
    };
    // After a writer ended, with what it wrote (empty: the sheet stays open).
    std::function<void(const QStringList&)> extractFinished;

    // The background of per-page images for a page view's reading colour mode.
    static QColor displayModeBackground(int64_t displayMode, const QColor& custom);

    void initData() override;
    void refreshState();
    void updateResultIndexs();
    // Checks the page choice (an alert when it names no page), asks whether signatures on pages
    // to be deleted after it may go, and asks for the target.
    void extractButtonClicked();
    // The target chosen: the busy cover, then the writer of the mode.
    void extractTo(const QString& target);
    bool eachPage() const;
    bool deleteAfter() const;

    void initContentView() override;
    void updateUILanguage() override;

private:
    void chooseTarget();
    void radioClicked(QRadioButton* radio);
    void runWriter(const QString& target);
    void removeWaitingView();

    QLabel* m_titleLabel = nullptr;
    QLabel* m_extractModeLabel = nullptr;
    QRadioButton* m_extractAsPDFRadio = nullptr;
    QRadioButton* m_extractAsImageRadio = nullptr;
    QRadioButton* m_extractAsImagePDFRadio = nullptr;
    QLabel* m_settingsLabel = nullptr;
    QCheckBox* m_eachButton = nullptr;
    QCheckBox* m_deleteButton = nullptr;
    QLabel* m_pageRangeLabel = nullptr;
    QRadioButton* m_allPagesRadio = nullptr;
    QRadioButton* m_oddPagesRadio = nullptr;
    QRadioButton* m_evenPagesRadio = nullptr;
    QRadioButton* m_customRangeRadio = nullptr;
    QLineEdit* m_customRangeInput = nullptr;
    QLabel* m_pageCountLabel = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_extractButton = nullptr;
    QPointer<QWidget> m_waitingView;
};
