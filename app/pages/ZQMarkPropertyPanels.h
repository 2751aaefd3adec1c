#pragma once

#include "cards/ComponentCColorGroup.h"
#include "cards/ComponentCPosition.h"
#include "controls/ComponentCheckBox.h"
#include "inputs/ComponentInput.h"
#include "inputs/ComponentInputNumber.h"
#include "inputs/ComponentTextarea.h"
#include "navigation/ComponentTabs.h"
#include "selects/ComponentSelect.h"
#include "pages/ZQEditToolbarView.h"
#include "tools/marks/ZQBackgroundManager.h"
#include "tools/marks/ZQWatermarkManager.h"
#include "widgets/base/ZQAppearanceHooks.h"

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
class QTextEdit;
class QSpinBox;
class QToolButton;
class QVBoxLayout;
class ComponentInputAddon;
class ZQMarkPropertyPanel;

// Asks through the document layer's prompts, as a sheet of no document; the answer is the index
// of the button chosen.
void zqMarkAlert(bool critical, const QString& message, const QString& informative, const QStringList& buttons,
                 std::function<void(int)> answer = {});

// The numbers, position and chrome that the watermark and background panels share, drawn with
// the component library's controls. The panel edits its model in place and reports every
// change; it never writes the document. Lengths are shown in millimetres and kept in points.
class ZQMarkPropertyPanel : public QWidget,
                            public ComponentCPositionDelegate,
                            public ComponentTabsDelegate,
                            public ComponentSelectDelegate,
                            public ComponentInputNumberDelegate,
                            public ComponentInputDelegate,
                            public ComponentCColorDelegate,
                            public ComponentCColorGroupDelegate {
    Q_OBJECT
public:
    ZQPDFEditSubModeType editSubType = ZQPDFEditSubModeType::add;
    std::optional<QVariantMap> originalDataDict;
    // Shown by batch processing, whose panel saves templates: no save area of its own.
    bool isInBatchMode = false;

    QLabel* titleLabel() const { return m_titleLabel; }
    ComponentButton* leftTopButton() const { return m_leftTopButton; }
    ComponentButton* templateButton() const { return m_templateButton; }
    ComponentButton* saveButton() const { return m_saveButton; }
    ComponentTabs* typeTabs() const { return m_tabs; }
    std::shared_ptr<ComponentTabsProperty> firstTabProperty() const { return m_firstTabProperty; }
    std::shared_ptr<ComponentTabsProperty> fileTabProperty() const { return m_fileTabProperty; }
    ComponentInput* fileInputView() const { return m_fileInput; }
    ComponentInputAddon* fileInputAddonView() const { return m_fileAddon; }
    ComponentSelect* rotateSelect() const { return m_rotate; }
    ComponentSelect* opacitySelect() const { return m_opacity; }
    ComponentCheckBox* scaleCheckbox() const { return m_scaleCheck; }
    ComponentSelect* scaleSelect() const { return m_scale; }
    ComponentCPosition* positionItemView() const { return m_position; }
    ComponentInputNumber* positionXInput() const { return m_x; }
    ComponentInputNumber* positionYInput() const { return m_y; }
    // The scroller of the settings and the size its content is given.
    QScrollArea* infoScrollView() const { return m_scroll; }
    QSize contentViewSize() const { return m_contentSize; }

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
    void componentTabsDidSelected(ComponentTabs*, std::shared_ptr<ComponentTabsProperty> tab) override;
    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentSelectTextDidEndEditingRemoveUnit(ComponentSelect* select, const QString& text) override;
    void componentInputNumberDidValueChanged(ComponentInputNumber* input) override;
    void componentInputDidCoverButtonClicked(ComponentInput*) override { chooseURLAction(); }
    void componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color) override;
    void componentCColorGroupColorsUpdates(ComponentCColorGroup* group, const QList<QColor>& colors) override;

    // What the controls show of a length kept in points.
    static int millimetreText(double points);

    // The look's colours, or the texts of the in-app language, again; both reload the model.
    void updateUIThemeColor();
    void updateUILanguage();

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
    // A choice or a typed number in a select of the subclass's own; false for none of its own.
    virtual bool ownSelectChosen(ComponentSelect*, const QString&, bool /*typed*/) { return false; }
    // A number input of the subclass's own changed to that many millimetres.
    virtual void ownNumberChanged(ComponentInputNumber*, double) {}
    // The colour chosen in the panel's colour row.
    virtual void colourChosen(const QColor&) {}
    // The palette key of the colour row.
    virtual QString paletteKey() const { return QString(); }
    // The texts of the subclass's own controls, in the in-app language.
    virtual void languageChanged() {}
    // A tooltip of the key, looked up again when the language changes.
    static void setToolTipKey(QWidget* widget, const QString& key);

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
    // Gives the settings' content that size and shows its top.
    void fitContentSize(const QSize& size);
    // Writes a typed or chosen number with its unit stripped.
    static double numberIn(const QString& text, const QString& unit);
    QWidget* blockTitle(const QString& key, bool millimetres = false);
    // The component controls the mark panels share.
    ComponentSelect* componentSelect(QWidget* parent, bool creatable, const QString& text,
                                     const std::optional<QString>& unit, const std::optional<QString>& characters,
                                     const QStringList& items);
    ComponentInputNumber* componentNumberInput(QWidget* parent, int minimum, int maximum);
    ComponentCheckBox* checkBox(QWidget* parent, const QString& key);
    ComponentRadio* radio(QWidget* parent, const QString& key);
    // A colour row with the palette of the panel's key: four swatches and the custom one.
    ComponentCColorGroup* colourGroup(QWidget* parent);
    static void showSelectText(ComponentSelect* select, const QString& text);
    static void showNumber(ComponentInputNumber* input, int value, bool enabled = true);
    static void showChecked(ComponentMarkView* mark, bool checked);
    // The font-size select of the text panels: the listed sizes, a typed size in points.
    ComponentSelect* makeFontSizeSelect(QWidget* parent);
    static const QStringList& fontSizes();
    static QWidget* row(QWidget* parent, std::initializer_list<QWidget*> parts);
    static void showTemplateSaveFailure();
    static constexpr double kLargestTypedFontSize = 288;
    bool m_loading = false;

private:
    void positionToFields(int row, int column);
    void applyTheme();

    ZQAppearanceHooks m_hooks;
    QLabel* m_titleLabel = nullptr;
    ComponentButton* m_leftTopButton = nullptr;
    ComponentButton* m_templateButton = nullptr;
    ComponentButton* m_saveButton = nullptr;
    QWidget* m_tabsRow = nullptr;
    bool m_hasTabs = true;
    ComponentTabs* m_tabs = nullptr;
    std::shared_ptr<ComponentTabsProperty> m_firstTabProperty;
    std::shared_ptr<ComponentTabsProperty> m_fileTabProperty;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QSize m_contentSize;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_saveBar = nullptr;
    QWidget* m_fileBlock = nullptr;
    ComponentInput* m_fileInput = nullptr;
    ComponentInputAddon* m_fileAddon = nullptr;
    ComponentSelect* m_rotate = nullptr;
    ComponentSelect* m_opacity = nullptr;
    ComponentCheckBox* m_scaleCheck = nullptr;
    ComponentSelect* m_scale = nullptr;
    ComponentCPosition* m_position = nullptr;
    ComponentInputNumber* m_x = nullptr;
    ComponentInputNumber* m_y = nullptr;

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
class ZQNWatermarkPropertyController : public ZQMarkPropertyPanel, public ComponentTextareaDelegate {
    Q_OBJECT
public:
    explicit ZQNWatermarkPropertyController(QWidget* parent = nullptr);

    ZQWatermarkManager::Model watermarkData;
    ZQNWatermarkPropertyControllerDelegate* delegate = nullptr;

    ComponentTextarea* textareaView() const { return m_text; }
    // The text area's editor, which takes the keyboard.
    QTextEdit* textAreaView() const;
    ComponentSelect* fontNameSelect() const { return m_fontName; }
    ComponentSelect* fontStyleSelect() const { return m_fontStyle; }
    ComponentSelect* fontSizeSelect() const { return m_fontSize; }
    ComponentCColorGroup* fontColorGroup() const { return m_color; }
    ComponentRadio* frontRadio() const { return m_front; }
    ComponentRadio* behindRadio() const { return m_behind; }
    ComponentCheckBox* tileCheckbox() const { return m_tile; }
    ComponentInputNumber* tileHorizontalInput() const { return m_tileH; }
    ComponentInputNumber* tileVerticalInput() const { return m_tileV; }

    void reloadData() override;
    bool templateChanged() const override;
    bool saveTemplateAction() override;
    void discardTemplateChanges() override;
    void showSaveAsTemplateWindow() override;
    // Adds the model as a template of that name; false when the store could not write it.
    bool addTemplate(const QString& name);

    void componentTextareaTextDidChange(ComponentTextarea* area) override;

protected:
    Fields fields() override;
    void didUpdate() override;
    std::optional<QVariantMap> fetchPageRangeInfo() override;
    void typeChosen(bool file) override;
    void scaleTurnedOn() override;
    void backClicked() override;
    void templateClicked() override;
    bool ownSelectChosen(ComponentSelect* select, const QString& text, bool typed) override;
    void ownNumberChanged(ComponentInputNumber* input, double millimetres) override;
    void colourChosen(const QColor& colour) override;
    QString paletteKey() const override { return QStringLiteral("ZQ_Watermark_default_ColorsKey"); }
    void languageChanged() override;

private:
    void writeFontSize(const QString& text);
    QWidget* m_textBlock = nullptr;
    ComponentTextarea* m_text = nullptr;
    ComponentSelect* m_fontName = nullptr;
    ComponentSelect* m_fontStyle = nullptr;
    ComponentSelect* m_fontSize = nullptr;
    ComponentCColorGroup* m_color = nullptr;
    ComponentRadio* m_front = nullptr;
    ComponentRadio* m_behind = nullptr;
    ComponentCheckBox* m_tile = nullptr;
    ComponentInputNumber* m_tileH = nullptr;
    ComponentInputNumber* m_tileV = nullptr;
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

    ComponentCColorGroup* colorGroup() const { return m_color; }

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
    void colourChosen(const QColor& colour) override;
    QString paletteKey() const override { return QStringLiteral("ZQ_Background_default_ColorsKey"); }

private:
    QWidget* m_colorBlock = nullptr;
    ComponentCColorGroup* m_color = nullptr;
};
