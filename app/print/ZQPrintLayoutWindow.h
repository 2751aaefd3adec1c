#pragma once

#include "document/Error.h"
#include "document/TPDFSheetWriter.h"

#include <QDialog>
#include <QImage>
#include <QSizeF>

#include <functional>

#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QSpinBox;
class QTemporaryDir;
class QTimer;
class TPDFDocument;
class ZQBookletMaskView;

// What the booklet, several-pages-per-sheet and poster windows share: a live preview of the
// sheets with its pagination, a settings column each window fills, the waiting mask, and Print,
// which writes the layout file and prints it. The windows only read the open document.
class ZQPrintLayoutWindow : public QDialog {
    Q_OBJECT
public:
    ~ZQPrintLayoutWindow() override;

    // The sheets as the settings stand; the preview shows them and Print writes them.
    virtual std::vector<TPDFSheet> layoutSheets() const = 0;
    // 0 no annotations, 1 all, 2 stamps only.
    uint64_t commentForms() const;

    int sheetCount() const { return m_sheetCount; }
    int currentSheet() const { return m_currentSheet; }
    void setCurrentSheet(int index);
    // The current sheet as the preview draws it (null when there is none).
    QImage previewImage() const { return m_previewImage; }
    // Builds the preview now instead of after the pause that follows typing.
    void refreshPreview();
    bool isWaiting() const;

    // Writes the whole layout to `path`: one engine task while this window waits under its mask.
    std::optional<Error> writeLayout(const QString& path);
    // Writes the layout into the app's data folder and prints that file on `printer` at its own
    // size; false with a reason when either fails.
    bool printLayout(QPrinter& printer, QString* reason);
    // Where the printed layout is kept (until the next print replaces it).
    QString printedFilePath() const;

    // The shown document's pages chosen in the range row (0-based); empty for a refused range.
    std::vector<int> chosenPages() const;

    // The window's own copy of the document, which it lays out and removes when it goes; empty
    // when the copy could not be made (the window then has no sheets).
    QString workingCopyPath() const;
    bool hasWorkingCopy() const { return m_document != nullptr; }

protected:
    ZQPrintLayoutWindow(const std::shared_ptr<TPDFDocument>& document, const QString& documentName,
                        const QString& workingName, const QString& printedName, QWidget* parent);
    virtual QString creator() const { return QStringLiteral("Paxilo"); }
    // Called when the chosen pages change.
    virtual void pageChoiceChanged() {}
    // Tells the window that a setting changed: the preview follows after a short pause.
    void layoutChanged();
    // Builds the window once the subclass has filled `settings()`; `canSave` adds "Save…".
    void finishSetup(const QString& title, bool canSave = false);
    // "Save…": the layout written to a file the user chooses, then opened or shown in its folder.
    void save();

    QFormLayout* settings() const { return m_settings; }
    // Rows every window has.
    void addPageRangeRow();
    void addCommentsRow();
    QComboBox* addPaperRow(const QString& label);
    // A length shown in the chosen unit, up to `maximum` points.
    QDoubleSpinBox* addLengthRow(const QString& label, double maximum);
    QSpinBox* addCountRow(const QString& label, int minimum, int maximum);
    QCheckBox* addCheckRow(const QString& text);
    QComboBox* addChoiceRow(const QString& label, const QStringList& keys, int index);
    // Points per unit of the unit select ("cm", "mm", "inch").
    double pointsPerUnit() const;
    // A length row's value in points; length rows follow the unit select.
    double points(const QDoubleSpinBox* input) const;
    void setPoints(QDoubleSpinBox* input, double points);
    // The paper chosen in a paper select, upright, in points (A4 when none).
    static QSizeF paperSize(const QComboBox* select);

    std::shared_ptr<TPDFDocument> m_document;
    QString m_workingCopy;
    std::vector<QSizeF> m_shownSizes;
    QString m_documentName;
    QComboBox* m_unitSelect = nullptr;

public:
    // Shows a saved file in its folder; tests replace it.
    std::function<void(const QString&)> revealFile;
    QPushButton* saveButton() const { return m_saveButton; }

private:
    void rebuildPreview();
    void reportFailure(const QString& reason);
    std::unique_ptr<QTemporaryDir> m_workingFolder;
    void rangeEdited();
    void print();

    QString m_printedName;
    QFormLayout* m_settings = nullptr;
    QComboBox* m_rangeSelect = nullptr;
    QLineEdit* m_rangeInput = nullptr;
    int m_lastRangePreset = 0;
    int m_unitIndex = 1;
    std::vector<QDoubleSpinBox*> m_lengthInputs;
    QComboBox* m_commentsSelect = nullptr;
    QLabel* m_previewLabel = nullptr;
    QLabel* m_sizeLabel = nullptr;
    QLabel* m_pageLabel = nullptr;
    QPushButton* m_previousButton = nullptr;
    QPushButton* m_nextButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_printButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QTimer* m_previewTimer = nullptr;
    ZQBookletMaskView* m_mask = nullptr;
    QImage m_previewImage;
    int m_sheetCount = 0;
    int m_currentSheet = 0;
};
