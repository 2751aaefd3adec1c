#pragma once

#include "cards/ComponentCPosition.h"
#include "pages/ZQEditToolbarView.h"
#include "tools/marks/ZQBackgroundManager.h"
#include "tools/marks/ZQWatermarkManager.h"

#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ComponentButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QToolButton;
class QVBoxLayout;
class ZQMarkPropertyPanel;

// Asks through the document layer's prompts, as a sheet of no document; the answer is the index
// of the button chosen.
void zqMarkAlert(bool critical, const QString& message, const QString& informative, const QStringList& buttons,
                 std::function<void(int)> answer = {});

// The numbers, position and chrome that the watermark and background panels share. The panel
// edits its model in place and reports every change; it never writes the document. Lengths
// are shown in millimetres and kept in points.
class ZQMarkPropertyPanel : public QWidget, public ComponentCPositionDelegate {
    Q_OBJECT
public:
    ZQPDFEditSubModeType editSubType = ZQPDFEditSubModeType::add;
    std::optional<QVariantMap> originalDataDict;

    QLabel* titleLabel() const { return m_titleLabel; }
    ComponentButton* leftTopButton() const { return m_leftTopButton; }
    ComponentButton* templateButton() const { return m_templateButton; }
    ComponentButton* saveButton() const { return m_saveButton; }
    QPushButton* firstTab() const { return m_firstTab; }
    QPushButton* fileTab() const { return m_fileTab; }
    QLineEdit* fileInputView() const { return m_fileInput; }
    QComboBox* rotateSelect() const { return m_rotate; }
    QComboBox* opacitySelect() const { return m_opacity; }
    QCheckBox* scaleCheckbox() const { return m_scaleCheck; }
    QComboBox* scaleSelect() const { return m_scale; }
    ComponentCPosition* positionItemView() const { return m_position; }
    QSpinBox* positionXInput() const { return m_x; }
    QSpinBox* positionYInput() const { return m_y; }

    virtual void reloadData() = 0;
    // "Save template changes?": 1000 Save, 1001 Cancel; nothing when the panel is in no window.
    void showSaveTemplateAlert(std::function<void(int)> completion);
    // In edit mode: whether the model differs from the template as it was stored.
    virtual bool templateChanged() const = 0;
    // Writes an edited template back; false (with the failure shown) keeps the edit open.
    virtual bool saveTemplateAction() = 0;
    virtual void discardTemplateChanges() = 0;
    virtual void showSaveAsTemplateWindow() = 0;
    // Takes the top bar's page range into the model when a template is edited.
    void updatePageRangeInfo();
    // Copies an image, or the first page of a PDF as PNG, into the template's folder and points
    // the model to it.
    void importChosenFile(const QString& path);
    void chooseURLAction();

    void componentCPositionDidChoose(ComponentCPosition*, int row, int column) override;

    // What the controls show of a length kept in points.
    static int millimetreText(double points);

protected:
    explicit ZQMarkPropertyPanel(QWidget* parent);

    // The model's fields the shared rows edit.
    struct Fields {
        double* rotation = nullptr;
        double* opacity = nullptr;
        bool* isScale = nullptr;
        double* scale = nullptr;
        int64_t* vertical = nullptr;
        int64_t* horizontal = nullptr;
        double* x = nullptr;
        double* y = nullptr;
        std::optional<QString>* imagePath = nullptr;
        QString folderTag;
        QString imageFolder;
        int64_t* pageRangeType = nullptr;
        std::optional<QString>* pageRangeString = nullptr;
    };
    virtual Fields fields() = 0;
    virtual void didUpdate() = 0;
    virtual std::optional<QVariantMap> fetchPageRangeInfo() = 0;
    // The first tab (text or colour) or the file tab was chosen.
    virtual void typeChosen(bool file) = 0;
    virtual void scaleTurnedOn() {}
    virtual void backClicked() = 0;
    virtual void templateClicked() = 0;

    void buildChrome(const QString& firstTabTitle);
    QVBoxLayout* body() const { return m_body; }
    void addFileBlock();
    void addAppearanceBlock(QWidget* extraRow);
    void addPositionBlock(QWidget* extraRow);
    // Fills the shared controls from the model.
    void reloadShared(bool fileType, bool positionDisabled);
    void reloadHeader(const QString& addTitle);
    void setSaveEnabled(bool enabled);
    void fetchPageRangeIntoModel();
    virtual void handleBack();
    void reportChange();
    // Writes a typed or chosen number with its unit stripped.
    static double numberIn(const QString& text, const QString& unit);
    static void setComboText(QComboBox* box, const QString& text);
    QWidget* blockTitle(const QString& key, bool millimetres = false);
    // The controls the text panels build the same way.
    static QComboBox* makeFontSizeSelect(QWidget* parent);
    static QComboBox* colourSelect(QWidget* parent);
    static void showColour(QComboBox* box, const QColor& colour);
    static std::optional<QColor> chosenColour(QComboBox* box, int index, const QColor& current);
    static QWidget* row(QWidget* parent, std::initializer_list<QWidget*> parts);
    static void showTemplateSaveFailure();
    static constexpr double kLargestTypedFontSize = 288;
    bool m_loading = false;

private:
    void positionToFields(int row, int column);

    QLabel* m_titleLabel = nullptr;
    ComponentButton* m_leftTopButton = nullptr;
    ComponentButton* m_templateButton = nullptr;
    ComponentButton* m_saveButton = nullptr;
    QWidget* m_tabsRow = nullptr;
    bool m_hasTabs = true;
    QPushButton* m_firstTab = nullptr;
    QPushButton* m_fileTab = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_saveBar = nullptr;
    QWidget* m_fileBlock = nullptr;
    QLineEdit* m_fileInput = nullptr;
    QComboBox* m_rotate = nullptr;
    QComboBox* m_opacity = nullptr;
    QCheckBox* m_scaleCheck = nullptr;
    QComboBox* m_scale = nullptr;
    ComponentCPosition* m_position = nullptr;
    QSpinBox* m_x = nullptr;
    QSpinBox* m_y = nullptr;

protected:
    QWidget* fileBlock() const { return m_fileBlock; }
    QWidget* saveBar() const { return m_saveBar; }
    QWidget* tabsRow() const { return m_tabsRow; }
};

class ZQNWatermarkPropertyController;

class ZQNWatermarkPropertyControllerDelegate {
public:
    virtual ~ZQNWatermarkPropertyControllerDelegate() = default;
    virtual void watermarkPropertyControllerDidUpdate(ZQNWatermarkPropertyController*) {}
    virtual void watermarkPropertyControllerCancelTemplateEdit(ZQNWatermarkPropertyController*) {}
    virtual void watermarkPropertyControllerDidChangetoTemplate(ZQNWatermarkPropertyController*) {}
    virtual void watermarkPropertyControllerDidRemoveWatermark(ZQNWatermarkPropertyController*, int64_t) {}
    virtual void watermarkPropertyControllerSaveTemplateSuccess(ZQNWatermarkPropertyController*,
                                                                const ZQWatermarkManager::Model&) {}
    virtual std::optional<QVariantMap> fetchCurrentWatermarkPageRangeInfo(ZQNWatermarkPropertyController*)
    {
        return std::nullopt;
    }
};

// The watermark's property panel: a text (font, size, colour) or a picture, its look, its place
// and tiling; in edit mode it saves the template it edits.
class ZQNWatermarkPropertyController : public ZQMarkPropertyPanel {
    Q_OBJECT
public:
    explicit ZQNWatermarkPropertyController(QWidget* parent = nullptr);

    ZQWatermarkManager::Model watermarkData;
    ZQNWatermarkPropertyControllerDelegate* delegate = nullptr;

    QPlainTextEdit* textAreaView() const { return m_text; }
    QComboBox* fontNameSelect() const { return m_fontName; }
    QComboBox* fontStyleSelect() const { return m_fontStyle; }
    QComboBox* fontSizeSelect() const { return m_fontSize; }
    QComboBox* colorSelect() const { return m_color; }
    QRadioButton* frontRadio() const { return m_front; }
    QRadioButton* behindRadio() const { return m_behind; }
    QCheckBox* tileCheckbox() const { return m_tile; }
    QSpinBox* tileHorizontalInput() const { return m_tileH; }
    QSpinBox* tileVerticalInput() const { return m_tileV; }

    void reloadData() override;
    bool templateChanged() const override;
    bool saveTemplateAction() override;
    void discardTemplateChanges() override;
    void showSaveAsTemplateWindow() override;
    // Adds the model as a template of that name; false when the store could not write it.
    bool addTemplate(const QString& name);

protected:
    Fields fields() override;
    void didUpdate() override;
    std::optional<QVariantMap> fetchPageRangeInfo() override;
    void typeChosen(bool file) override;
    void scaleTurnedOn() override;
    void backClicked() override;
    void templateClicked() override;

private:
    void writeFontSize(const QString& text);
    QWidget* m_textBlock = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QComboBox* m_fontName = nullptr;
    QComboBox* m_fontStyle = nullptr;
    QComboBox* m_fontSize = nullptr;
    QComboBox* m_color = nullptr;
    QRadioButton* m_front = nullptr;
    QRadioButton* m_behind = nullptr;
    QCheckBox* m_tile = nullptr;
    QSpinBox* m_tileH = nullptr;
    QSpinBox* m_tileV = nullptr;
};

class ZQBackgroundPropertyController;

class ZQBackgroundPropertyControllerDelegate {
public:
    virtual ~ZQBackgroundPropertyControllerDelegate() = default;
    virtual void backgroundPropertyControllerDidUpdate(ZQBackgroundPropertyController*) {}
    virtual void backgroundPropertyControllerDidChangetoTemplate(ZQBackgroundPropertyController*) {}
    virtual void backgroundPropertyControllerSaveTemplateSuccess(ZQBackgroundPropertyController*,
                                                                 const ZQBackgroundManager::Model&) {}
    virtual void backgroundPropertyControllerFinishTemplateEdit(ZQBackgroundPropertyController*) {}
    virtual void backgroundPropertyControllerCancelTemplateEdit(ZQBackgroundPropertyController*) {}
    virtual std::optional<QVariantMap> fetchCurrentBackgroundPageRangeInfo(ZQBackgroundPropertyController*)
    {
        return std::nullopt;
    }
};

// The background's property panel: a colour or a picture, its look and its place.
class ZQBackgroundPropertyController : public ZQMarkPropertyPanel {
    Q_OBJECT
public:
    explicit ZQBackgroundPropertyController(QWidget* parent = nullptr);

    ZQBackgroundManager::Model backgroundData;
    ZQBackgroundPropertyControllerDelegate* delegate = nullptr;

    QComboBox* colorSelect() const { return m_color; }

    void reloadData() override;
    bool templateChanged() const override;
    bool saveTemplateAction() override;
    void discardTemplateChanges() override;
    void showSaveAsTemplateWindow() override;
    bool addTemplate(const QString& name);

protected:
    Fields fields() override;
    void didUpdate() override;
    std::optional<QVariantMap> fetchPageRangeInfo() override;
    void typeChosen(bool file) override;
    void backClicked() override;
    void templateClicked() override;

private:
    QWidget* m_colorBlock = nullptr;
    QComboBox* m_color = nullptr;
};
