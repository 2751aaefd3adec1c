#pragma once

#include "pages/ZQNOrganiserServices.h"
#include "tools/ZQNFileAttribute.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TPDFDocument;
class ZQNInsertPositionRow;

// The "Insert From File" sheet of the page organiser: the file, which of its pages (a PDF's all,
// odd, even or typed pages) and where they go. Insert hands the choice back, a page choice of a
// PDF to pdfCallback and any other file's path to fileCallback; no document is touched here.
class ZQNPDFInsertPDFWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    static inline const QString kInvalidRange =
        QStringLiteral("Invalid page range or the page number is out of range. Please try again.");

    explicit ZQNPDFInsertPDFWindowController(QObject* parent = nullptr);
    ~ZQNPDFInsertPDFWindowController() override;

    std::shared_ptr<TPDFDocument> orgDocument;
    std::optional<QString> insertFilePath;
    std::optional<QString> insertPDFPassword;
    std::shared_ptr<TPDFDocument> insertDocument;
    std::set<int64_t> selectionIndexPaths;
    std::function<void(ZQNFileAttribute file, int64_t index)> pdfCallback;
    std::function<void(const QString& path, int64_t index)> fileCallback;
    // Asks for a locked file's owner password; the app's password window unless replaced.
    ZQNFilePasswordPrompt filePasswordPrompt;
    // The file "Browse" picks; the desktop's open panel unless replaced.
    std::function<std::optional<QString>(QWidget* parent)> chooseFile;

    QLabel* titleLabel = nullptr;
    QLabel* fileLabel = nullptr;
    QLineEdit* fileNameInput = nullptr;
    QPushButton* selectFileInput = nullptr;
    QLabel* pageRangeLabel = nullptr;
    QComboBox* pageRangeSelect = nullptr;
    ZQNInsertPositionRow* position = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* insertButton = nullptr;

    // The item of the typed range: 3, or 2 when the file has no even pages to offer.
    int typedRangeIndex() const;

    void initContentView() override;
    void updateUILanguage() override;
    void windowDidLoad() override;

    void chooseURLAction();
    // What the open panel's OK does with its file (none: no file).
    void fileChosen(const std::optional<QString>& path);
    // False when the sheet stays open (a range that names no page).
    bool insertButtonClicked();
    void cancelButtonClicked();

private:
    void reloadPageRangeItems();
    void refreshFileState();
    void rangeSelected(int index);
    void askPassword(const QString& path);
};
