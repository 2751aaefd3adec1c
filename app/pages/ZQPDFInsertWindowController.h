#pragma once

#include "pages/ZQNOrganiserServices.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TPDFDocument;
class TPDFPage;
class ZQNFileAttribute;
class ZQNInsertPositionRow;

// The home screen's insert sheet: a blank page or pages of another PDF file go into a PDF file
// that is not open in a tab. The document changes in memory only; the caller takes it on.
class ZQPDFInsertWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    static constexpr double kBlankWidth = 588;
    static constexpr double kBlankHeight = 832;
    using Pages = std::vector<std::shared_ptr<TPDFPage>>;
    // 1, the changed document, its owner password, the pages inserted so far, the last index.
    using Callback = std::function<void(int result, const std::shared_ptr<TPDFDocument>& document,
                                        const std::optional<QString>& password, const Pages& pages, int64_t index)>;

    explicit ZQPDFInsertWindowController(const QString& documentURL, QObject* parent = nullptr);
    ~ZQPDFInsertWindowController() override;

    Callback callback;
    // Asks for a file's owner password; the app's password window unless replaced.
    ZQNFilePasswordPrompt filePasswordPrompt;
    // The source file "Choose..." picks; the desktop's open panel unless replaced.
    std::function<std::optional<QString>(QWidget* parent)> chooseFile;

    std::shared_ptr<TPDFDocument> pdfDocument() const { return m_pdfDocument; }
    std::optional<QString> password() const { return m_password; }
    const Pages& insertPages() const { return m_insertPages; }
    int64_t insertPageIndex() const { return m_insertPageIndex; }
    std::optional<QString> fromFilePath() const { return m_fromFilePath; }

    QLabel* insertLabel = nullptr;
    QRadioButton* blankButton = nullptr;
    QRadioButton* outputFolderButton = nullptr;  // "From PDF"
    QLineEdit* outputFolderText = nullptr;
    QPushButton* selectedPathButton = nullptr;
    QLabel* pageRangeLabel = nullptr;
    QComboBox* pageRangeBox = nullptr;
    ZQNInsertPositionRow* position = nullptr;
    QPushButton* insertButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void initContentView() override;
    void updateUILanguage() override;
    void windowDidLoad() override;

    void chooseSourceFile();
    // What the open panel's OK does with the source file.
    void sourceChosen(const QString& path);
    // False when nothing was inserted (no source, or a range that names no page).
    bool buttonItemClicked_Insert();
    void buttonItemClicked_Cancel();

private:
    void insertTypeChanged();
    void askTargetPermission();
    void takeSource(const QString& path, const std::optional<QString>& password);
    void alert(const QString& message);

    std::shared_ptr<TPDFDocument> m_pdfDocument;
    std::optional<QString> m_password;
    std::optional<QString> m_fromFilePath;
    std::optional<QString> m_fromFilePassword;
    std::unique_ptr<ZQNFileAttribute> m_fileAttri;
    Pages m_insertPages;
    int64_t m_insertPageIndex = 0;
};
