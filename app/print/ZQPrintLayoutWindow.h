#pragma once

#include "document/Error.h"
#include "document/TPDFSheetWriter.h"
#include "widgets/base/ZQAppearanceHooks.h"

#include <QDialog>
#include <QImage>
#include <QSizeF>

#include <functional>

#include <memory>
#include <optional>
#include <vector>

class ComponentInput;
class ComponentInputNumber;
class ComponentMarkView;
class ComponentSelect;
class QLabel;
class QPrinter;
class QTemporaryDir;
class QTimer;
class TPDFDocument;
class ZQBookletMaskView;
class ZQPrintEditPanel;
class ComponentButton;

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
    // The item the preview shows and the pagination turns: a sheet, or for a window that
    // previews its pages (previewCount), a page.
    int currentSheet() const { return m_currentSheet; }
    void setCurrentSheet(int index);
    // The current item as the preview draws it (null when there is none).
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
    // The subclass's settings panel, given before its lengths and papers are added.
    void usePanel(ZQPrintEditPanel* panel);
    // Puts the panel into the window and builds the preview; `canSave` adds "Save…".
    void finishSetup(bool canSave = false);
    // "Save…": the layout written to a file the user chooses, then opened or shown in its folder.
    void save();

    // The subclass's part of the panel's reports; every one is followed by a new preview.
    virtual void selectChosen(ComponentSelect*) {}
    virtual void inputEnded(ComponentInput*) {}
    virtual void numberEnded(ComponentInputNumber*) {}
    virtual void markChanged(ComponentMarkView*) {}
    // The unit changed; the lengths and paper fields show in it already.
    virtual void unitChosen() {}
    // The preview shows the sheets as they now stand.
    virtual void previewRebuilt() {}
    // How many items the preview pages through: the sheets, unless the window previews
    // something else of them.
    virtual int previewCount(const std::vector<TPDFSheet>& sheets) const { return int(sheets.size()); }
    // Draws item `index` of the preview itself (with setPreviewImage); false leaves the preview
    // to show the sheet.
    virtual bool showPreview(int index)
    {
        (void)index;
        return false;
    }
    void setPreviewImage(const QImage& image);

    // A number input showing a length kept in points, in the chosen unit, from 0 to `limit`.
    void addLength(ComponentInputNumber* input, double points, double limit);
    double points(const ComponentInputNumber* input) const;
    void setPoints(ComponentInputNumber* input, double points);
    // A paper select whose list is `offset` entries, the papers, then "Custom", with the two
    // fields that show (and for "Custom" take) the sheet's width and height in the unit.
    void addPaper(ComponentSelect* select, ComponentInput* width, ComponentInput* height, int offset = 0);
    // The paper chosen in a paper select, upright, in points (A4 when none; empty for one of the
    // entries before the papers).
    QSizeF paperSize(const ComponentSelect* select) const;
    // 0 "cm", 1 "mm", 2 "inch".
    int unitIndex() const;
    QString unitName() const;
    // Points per unit of the unit select, across and (by the A4 sheet's height) up.
    double pointsPerUnit() const;
    double heightPointsPerUnit() const;
    // A number as the fields show it, and a typed one (none for no number).
    static QString numberText(double value);
    static std::optional<double> typedNumber(const QString& text);
    static int chosenIndex(const ComponentSelect* select);
    static void showText(ComponentInput* input, const QString& text, std::optional<bool> editable = std::nullopt);
    static void showText(ComponentInputNumber* input, const QString& text);

    std::shared_ptr<TPDFDocument> m_document;
    QString m_workingCopy;
    std::vector<QSizeF> m_shownSizes;
    QString m_documentName;

public:
    // Shows a saved file in its folder; tests replace it.
    std::function<void(const QString&)> revealFile;
    ComponentButton* saveButton() const { return m_saveButton; }
    ZQPrintEditPanel* panel() const { return m_panel; }

private:
    void rebuildPreview();
    void reportFailure(const QString& reason);
    std::unique_ptr<QTemporaryDir> m_workingFolder;
    void rangeEdited();
    void print();

    void rangeChosen();
    void unitChanged();
    void showPaper(const ComponentSelect* select);
    void paperChosen(ComponentSelect* select);
    void paperTyped(ComponentInput* input);
    void lengthTyped(ComponentInputNumber* input);

    struct Length {
        ComponentInputNumber* input;
        double points;
        double limit;
    };
    struct Paper {
        ComponentSelect* select;
        ComponentInput* width;
        ComponentInput* height;
        int offset;
        QSizeF custom;  // points, upright
    };
    QString m_printedName;
    ZQPrintEditPanel* m_panel = nullptr;
    ZQAppearanceHooks m_hooks;
    std::vector<Length> m_lengths;
    std::vector<Paper> m_papers;
    int m_lastRangePreset = 0;
    QLabel* m_previewLabel = nullptr;
    ComponentButton* m_saveButton = nullptr;
    QTimer* m_previewTimer = nullptr;
    ZQBookletMaskView* m_mask = nullptr;
    QImage m_previewImage;
    int m_sheetCount = 0;
    int m_previewCount = 0;
    int m_currentSheet = 0;
};
