#pragma once

#include "tools/ZQNFileAttribute.h"
#include "tools/ZQPageRangeTools.h"
#include "tools/ZQTools.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TPDFDocument;

// The split sheet over the page organiser: the document becomes new files in a new folder, every
// N pages, into M files, or the chosen pages and the rest. The document is only read.
class ZQNSplitPDFWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    enum class Mode { everyPages, intoFiles, pageRange };

    struct Result {
        bool success = false;
        QString revealPath;  // the file to show selected
    };

    explicit ZQNSplitPDFWindowController(QObject* parent = nullptr);
    ~ZQNSplitPDFWindowController() override;

    std::shared_ptr<TPDFDocument> orgDocument;
    std::set<ZQIndexPath> selectionIndexPaths;
    // Shows a written file, as the result alert's OK promises: the desktop's file manager by
    // default, which says so when there is none.
    std::function<void(const QString&)> revealFile = [](const QString& path) {
        ZQTools::viewFileAt(path, ZQTools::WhenNoProgram::Tell);
    };
    // After the result alert of a run.
    std::function<void(const Result&)> splitFinished;

    // "%@%@.pdf" of (name, separator + label) with the name first, else (label + separator, name).
    static QString previewName(const QString& documentName, bool precede, const QString& label,
                               const QString& separator);
    // {location}/{base}, or the first free {location}/{base}_n.
    static QString outputFolder(const QString& location, const QString& base);
    // Writes the parts into `folder`; `count` is N or M. In page-choice mode both files must be
    // written for the run to succeed.
    static Result runSplit(Mode mode, const std::shared_ptr<TPDFDocument>& document, int64_t count,
                           ZQNFileAttribute choice, const QString& folder, const QString& base);

    // The controls' current state.
    Mode mode() const;
    QString previewText() const;
    // The page choice of the select, as a run reads it.
    ZQNFileAttribute pageChoice() const;
    // Item index of the typed-range entry of the page-choice menu.
    int customItem() const;
    // Split with the chosen folder, as the folder chooser's OK does. Shows the result alert.
    void splitIntoFolder(const QString& location);
    // False and the error mark when the page choice names no page.
    bool validatePageChoice();
    QString rangeError() const;

    void initContentView() override;
    void updateUILanguage() override;
    void windowDidLoad() override;

private:
    void splitButtonClicked();
    void splitMethodClicked();
    void updatePreview();
    void rangeSelected(int item);

    QRadioButton* m_averagePerRadio = nullptr;
    QSpinBox* m_averagePernInputNumber = nullptr;
    QLabel* m_averagePernLabel = nullptr;
    QRadioButton* m_averageSplitRadio = nullptr;
    QSpinBox* m_averageSplitInputNumber = nullptr;
    QLabel* m_averageSplitLabel = nullptr;
    QRadioButton* m_splitRangeRadio = nullptr;
    QComboBox* m_splitRangeSelect = nullptr;
    QLabel* m_rangeErrorLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_methodLabel = nullptr;
    QLabel* m_fileTitleLabel = nullptr;
    QLabel* m_fileNameLabel = nullptr;
    QCheckBox* m_precedeCheckBox = nullptr;
    QCheckBox* m_tagCheckBox = nullptr;
    QLineEdit* m_tagInput = nullptr;
    QCheckBox* m_separatorCheckBox = nullptr;
    QLineEdit* m_separatorInput = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_splitButton = nullptr;
};
