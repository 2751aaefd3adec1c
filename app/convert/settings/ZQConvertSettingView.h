#pragma once

#include "convert/settings/ZQConvertOCRSettingItemView.h"
#include "convert/settings/ZQConvertPageRangeSettingItemView.h"
#include "convert/settings/ZQOCRSettingItemController.h"
#include "tools/ZQAlertTool.h"
#include "widgets/base/ZQAppearanceHooks.h"

#include "selects/ComponentSelect.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class ComponentRadio;
class QFrame;
class QLabel;
class QVBoxLayout;
class ZQBatchConvertPDFViewModel;


// The right-hand settings panel of a conversion dialog: the format's options, the OCR block and
// the page-range row. The format panels build their options in setupUI(); the panel is made by
// its factory (create<T>()), which runs the start-up once the panel is whole.
class ZQConvertSettingView : public QWidget, public ComponentSelectDelegate {
    Q_OBJECT
public:
    ~ZQConvertSettingView() override;

    template <class Panel>
    static Panel* create(QWidget* parent = nullptr)
    {
        auto* panel = new Panel(parent);
        panel->awake();
        return panel;
    }

    // The OCR language handed in by the owner; setting it restores the saved language index.
    void setCurrentLanguage(const std::optional<QString>& language);
    std::optional<QString> currentLanguage() const { return m_currentLanguage; }
    // The setting that keeps the chosen language's index, as decimal text.
    static const QString& languageIndexKey();
    // The index of the chosen OCR language in the conversion OCR language list; at first the
    // index of English, -1 without it.
    int ocrLanuguageIndex = -1;
    bool isBatch = false;
    bool isDisable = false;
    void setPageCount(int64_t count) { m_pageCount = count; }
    int64_t pageCount() const { return m_pageCount; }
    int pageRangeSelectedIndex = 0;

    std::function<void(ZQPageRange)> pageRangeDidChange;
    // The custom range text at each change the user makes, before its editing ends.
    std::function<void(const QString&)> pageRangeTextDidChange;
    std::function<void(const QString&)> pageRangeDidInputFinishCallback;
    std::function<void(bool)> ocrSwitchCallback;
    std::function<void(bool)> autoSwitchCallback;
    std::function<void(const QStringList&)> languagesDidChange;
    // Told the index of a language chosen in the OCR setting row; the panel saves it first.
    std::function<void(int)> lanugageDidSelected;

    ZQOCRSettingItemController* ocrItemController() const { return m_ocrItemController; }
    ZQConvertPageRangeSettingItemView* pageRangeItemView() const { return m_pageRangeItemView; }
    void setPageRangeItemView(ZQConvertPageRangeSettingItemView* row);
    ZQConvertOCRSettingItemView* ocrItemView() const { return m_ocrItemView; }
    // Keeps an OCR setting row: it shows the restored index, its choices are saved and reported.
    void setOCRItemView(ZQConvertOCRSettingItemView* row);
    // The page-range type an item of the row stands for.
    static ZQPageRange pageRangeForItem(int index);
    // The box that holds the OCR block; none for a panel without one.
    QFrame* ocrBox() const { return m_ocrBox; }

    virtual void updateOCRAreaHeight(bool isOn, bool animated);
    // The OCR choices into a batch record; nothing before the OCR block exists.
    virtual void fillBatchModel(ZQBatchConvertPDFViewModel& model) const;
    virtual void updateDisableState();
    virtual void updateTitleColors();
    virtual void updateUILanguage();

protected:
    explicit ZQConvertSettingView(QWidget* parent = nullptr);
    void awake();
    // The format's own options, placed above the OCR block.
    virtual void setupUI() {}
    virtual void initDefaultValue() {}
    virtual bool hasOCRBlock() const { return true; }
    QLabel* makeTitle();
    static void colorTitle(QLabel* label);
    QVBoxLayout* optionsLayout() const { return m_options; }
    ZQOCRSettingItemController* makeOCRItemController();

private:
    QVBoxLayout* m_options = nullptr;
    QFrame* m_ocrBox = nullptr;
    QFrame* m_pageRangeBox = nullptr;
    ZQOCRSettingItemController* m_ocrItemController = nullptr;
    QPointer<ZQConvertPageRangeSettingItemView> m_pageRangeItemView;
    QPointer<ZQConvertOCRSettingItemView> m_ocrItemView;
    std::optional<QString> m_currentLanguage;
    int64_t m_pageCount = 0;
    ZQAppearanceHooks m_hooks;
};

// Two radio buttons for one choice, told to the panel by index.
struct ZQConvertRadioPair {
    ComponentRadio* first = nullptr;
    ComponentRadio* second = nullptr;
    void select(int index);
    void setDisabled(bool disabled);
};

// "To Word": flowing text (0) or page layout (1).
class ZQConvertWordSettingView : public ZQConvertSettingView {
    Q_OBJECT
public:
    QLabel* pageSettingTitleLabel = nullptr;
    ZQConvertRadioPair radios;
    std::function<void(int)> layoutSettingAction;
    int pageSettingSelectedIndex = 0;
    void chooseLayout(int index);
    void updateDisableState() override;
    void updateTitleColors() override;
    void updateUILanguage() override;

protected:
    using ZQConvertSettingView::ZQConvertSettingView;
    friend class ZQConvertSettingView;
    void setupUI() override;
    bool m_loaded = false;
};

// "To Excel": all content (0) with a sheet layout, or only tables (1) with a table layout.
class ZQConvertExcelSettingView : public ZQConvertSettingView {
    Q_OBJECT
public:
    QLabel* excelSettingTitleLabel = nullptr;
    ComponentRadio* allContentRadio = nullptr;
    ComponentRadio* onlyTableRadio = nullptr;
    ComponentRadio* onlyTextRadio = nullptr;  // kept hidden
    ComponentSelect* sheetSelect = nullptr;
    ComponentSelect* tableFormatSelect = nullptr;
    int selectedSettingIndex = 0;
    int selectedTableFormatIndex = 0;
    int selectedSheetIndex = 0;
    std::function<void(ZQConvertExcelSettingView*, int)> typeAction;
    std::function<void(ZQConvertExcelSettingView*, int)> allContentTypeAction;
    std::function<void(ZQConvertExcelSettingView*, int)> onlyTablesTypeAction;
    void chooseRadio(ComponentRadio* radio);
    void chooseSheet(int index);
    void chooseTableFormat(int index);
    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void updateTitleColors() override;
    void updateUILanguage() override;

protected:
    using ZQConvertSettingView::ZQConvertSettingView;
    friend class ZQConvertSettingView;
    void setupUI() override;
};

// "To CSV": the sheet layout, shown as one drop-down whose entry is always the chosen index.
class ZQConvertCSVSettingView : public ZQConvertSettingView {
    Q_OBJECT
public:
    QLabel* titleLabel = nullptr;
    ComponentSelect* tableFormatSelect = nullptr;
    int selectedSheetIndex = 0;  // 0 each table, 1 each page, 2 one sheet for the file
    std::function<void(ZQConvertCSVSettingView*, int)> selectedSheetIndexAction;
    void chooseSheet(int index);
    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void fillBatchModel(ZQBatchConvertPDFViewModel& model) const override;
    void updateTitleColors() override;
    void updateUILanguage() override;

protected:
    using ZQConvertSettingView::ZQConvertSettingView;
    friend class ZQConvertSettingView;
    void setupUI() override;
};

// PowerPoint, RTF, text and Markdown: the OCR block and the page range only.
class ZQConvertPPTsSettingView : public ZQConvertSettingView {
    Q_OBJECT

protected:
    using ZQConvertSettingView::ZQConvertSettingView;
    friend class ZQConvertSettingView;
};

// "To Json": text only (0), or tables and images as well (1).
class ZQConvertJsonSettingView : public ZQConvertSettingView {
    Q_OBJECT
public:
    QLabel* titleLabel = nullptr;
    ZQConvertRadioPair radios;
    int extractIndex = 0;
    std::function<void(int)> jsonSettingAction;
    void chooseExtract(int index);
    void updateDisableState() override;
    void updateTitleColors() override;
    void updateUILanguage() override;

protected:
    using ZQConvertSettingView::ZQConvertSettingView;
    friend class ZQConvertSettingView;
    void setupUI() override;
};

// The image formats: format and resolution; no OCR block.
class ZQConvertImageSettingView : public ZQConvertSettingView {
    Q_OBJECT
public:
    static const QStringList& formatNames();
    static const QStringList& resolutionNames();
    QLabel* fileTypeTitleLabel = nullptr;
    QLabel* dpiTitleLabel = nullptr;
    ComponentSelect* formatSelect = nullptr;
    ComponentSelect* dpiSelect = nullptr;
    int selectedFormatIndex = 0;
    int selectedResolutionIndex = 3;
    std::function<void(int)> imageTypeAction;
    std::function<void(int)> resolutionAction;
    void chooseFormat(int index);
    void chooseResolution(int index);
    // Shows the format of an image conversion type (7 to 14); other types keep the format.
    void selectFormat(int64_t convertType);
    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void updateDisableState() override;
    void updateTitleColors() override;
    void updateUILanguage() override;

protected:
    using ZQConvertSettingView::ZQConvertSettingView;
    friend class ZQConvertSettingView;
    void setupUI() override;
    bool hasOCRBlock() const override { return false; }
};

// "To HTML": one of four page layouts.
class ZQConvertHtmlSettingView : public ZQConvertSettingView {
    Q_OBJECT
public:
    QLabel* titleLabel = nullptr;
    ComponentSelect* pageSelect = nullptr;
    int pageIndex = 0;
    void choosePage(int index);
    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;
    // The OCR choices and the page layout.
    void fillBatchModel(ZQBatchConvertPDFViewModel& model) const override;
    void updateTitleColors() override;
    void updateUILanguage() override;

protected:
    using ZQConvertSettingView::ZQConvertSettingView;
    friend class ZQConvertSettingView;
    void setupUI() override;
};
