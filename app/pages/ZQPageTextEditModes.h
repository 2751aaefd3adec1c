#pragma once

#include "pages/ZQBatesManager.h"
#include "menus/ComponentGroup.h"
#include "pages/ZQMarkEditModes.h"
#include "tools/marks/ZQHeaderFooterManager.h"

#include <QFrame>

#include <array>
#include <memory>
#include <optional>

class ComponentCColorCustom;
class QToolButton;
class ZQPageTextsPropertyPanel;

// What a header-footer or Bates panel tells its owner. The model is edited in place.
class ZQPageTextsPropertyDelegate {
public:
    virtual ~ZQPageTextsPropertyDelegate() = default;
    virtual void pageTextsPanelDidUpdate(ZQPageTextsPropertyPanel*) {}
    virtual void pageTextsPanelDidChangetoTemplate(ZQPageTextsPropertyPanel*) {}
    virtual void pageTextsPanelSaveTemplateSuccess(ZQPageTextsPropertyPanel*, const std::shared_ptr<ZQPageTextsModel>&) {}
    virtual void pageTextsPanelFinishTemplateEdit(ZQPageTextsPropertyPanel*) {}
    virtual void pageTextsPanelCancelTemplateEdit(ZQPageTextsPropertyPanel*) {}
    virtual std::optional<QVariantMap> fetchCurrentPageRangeInfo(ZQPageTextsPropertyPanel*) { return std::nullopt; }
};

// The panel of six page texts: font, size and colour, margins (shown in millimetres, kept in
// points), the start number, the position picker with the text of the chosen position, and the
// kind's own display rows and token.
class ZQPageTextsPropertyPanel : public ZQMarkPropertyPanel, public ComponentTextareaDelegate, public ComponentGroupDelegate {
    Q_OBJECT
public:
    // The chosen cell: row 1 the top, row 0 the bottom; column 0 left, 1 centre, 2 right.
    int positionSelRow = 1;
    int positionSelColumn = 0;
    int64_t totalPDFCount = 1;
    ZQPageTextsPropertyDelegate* delegate = nullptr;

    virtual std::shared_ptr<ZQPageTextsModel> pageTextsModel() const = 0;

    ComponentSelect* fontNameSelect() const { return m_fontName; }
    ComponentSelect* fontSizeSelect() const { return m_fontSize; }
    ComponentCColorCustom* fontColorView() const { return m_colour; }
    // Left, top, right, bottom.
    ComponentInputNumber* marginInput(int side) const { return m_margins[size_t(side)]; }
    ComponentInputNumber* startPageInput() const { return m_start; }
    ComponentCPosition* layoutPosition() const { return m_layoutPosition; }
    ComponentTextarea* layoutTextarea() const { return m_text; }
    ComponentButton* layoutInsertButton() const { return m_insert; }
    // The insert menu, made when it is first opened.
    ComponentGroup* groupView() const { return m_groupView; }

    // The model's text of a picker cell; none outside the two rows and three columns.
    QString* positionText(int row, int column) const;
    bool hasAnyText() const;

    void reloadData() override;
    bool templateChanged() const override;
    // Writes the edited template back; a failed write is shown and keeps the edit.
    bool saveTemplateAction() override;
    // Puts the template back as it was stored and leaves the edit.
    void discardTemplateChanges() override;
    void showSaveAsTemplateWindow() override;
    // Stores the model as a new template of that name; a failed write is shown.
    bool addTemplate(const QString& name);
    void componentCPositionDidChoose(ComponentCPosition*, int row, int column) override;
    void componentInputNumberDidFinishEditing(ComponentInputNumber* input) override;
    void componentTextareaTextDidChange(ComponentTextarea*) override;
    void componentTextareaTextDidEndEditing(ComponentTextarea*) override { reloadData(); }
    void componentGroupDidSelect(ComponentGroup*, std::shared_ptr<ComponentMenuitemProperty> item) override;
    // The kind's token appended to the chosen position's text.
    void appendToken(const QString& token);

protected:
    ZQPageTextsPropertyPanel(const QString& addTitle, QWidget* parent);
    // Built by the kind after the shared blocks: its display rows and its insert button's work.
    void buildBlocks(QWidget* displayRows);
    virtual void reloadOwn() = 0;
    virtual void insertClicked() = 0;
    // The insert menu's entry of that identifier was chosen.
    virtual void insertItem(const QString&) {}
    // Opens the insert menu under the "+" button with these entries (text, identifier).
    void showInsertMenu(const QList<std::pair<QString, QString>>& entries);
    // The kind keeps the colour chosen for its next mark too.
    virtual void rememberColour(const QColor&) {}

    // The kind's store.
    virtual bool storeAdd() = 0;
    virtual bool storeUpdate() = 0;
    virtual void storeRestore(const QVariantMap& entry) = 0;
    virtual QVariantMap storeDictionary() const = 0;
    virtual bool storeDiffers(const QVariantMap& entry) const = 0;
    virtual QString storeNextName() const = 0;

    Fields fields() override;
    void didUpdate() override;
    std::optional<QVariantMap> fetchPageRangeInfo() override;
    void typeChosen(bool) override {}
    bool ownSelectChosen(ComponentSelect* select, const QString& text, bool typed) override;
    void ownNumberChanged(ComponentInputNumber* input, double value) override;
    void colourChosen(const QColor& colour) override;
    void backClicked() override;
    void templateClicked() override;
    void handleBack() override;

private:
    void refreshPositionTexts();
    void refreshButtons();

    QString m_addTitle;
    ComponentSelect* m_fontName = nullptr;
    ComponentSelect* m_fontSize = nullptr;
    ComponentCColorCustom* m_colour = nullptr;
    std::array<ComponentInputNumber*, 4> m_margins{};
    ComponentInputNumber* m_start = nullptr;
    ComponentCPosition* m_layoutPosition = nullptr;
    ComponentTextarea* m_text = nullptr;
    ComponentButton* m_insert = nullptr;
    ComponentGroup* m_groupView = nullptr;
};

// A panel over one kind's model and store.
template <class Model, class Store>
class ZQPageTextsPanelOf : public ZQPageTextsPropertyPanel {
public:
    std::shared_ptr<ZQPageTextsModel> pageTextsModel() const override { return typedModel(); }

protected:
    using ZQPageTextsPropertyPanel::ZQPageTextsPropertyPanel;
    virtual std::shared_ptr<Model> typedModel() const = 0;
    bool storeAdd() override { return Store::manager().addTemplate(typedModel()); }
    bool storeUpdate() override { return Store::manager().updateTemplate(typedModel()); }
    void storeRestore(const QVariantMap& entry) override { Store::manager().restore(*typedModel(), entry); }
    QVariantMap storeDictionary() const override { return Store::templateDictionary(*typedModel()); }
    bool storeDiffers(const QVariantMap& entry) const override { return Store::differsFromTemplate(*typedModel(), entry); }
    QString storeNextName() const override { return Store::manager().nextTemplateName(); }
};

// The header-footer panel: page-number and date formats, inserted as "<<format>>".
class ZQHeaderPropertyController : public ZQPageTextsPanelOf<ZQHeaderFooterModel, ZQHeaderFooterManager> {
    Q_OBJECT
public:
    explicit ZQHeaderPropertyController(QWidget* parent = nullptr);

    ZQHeaderFooterManager::Model headerFooterModel;

    ComponentSelect* dateSelect() const { return m_date; }
    ComponentSelect* pageSelect() const { return m_page; }
    // "InsertPageNumberKey" or "InsertDateKey"; any other does nothing.
    void insertItem(const QString& identifier) override;

protected:
    std::shared_ptr<ZQHeaderFooterModel> typedModel() const override { return headerFooterModel; }
    void reloadOwn() override;
    void insertClicked() override;
    bool ownSelectChosen(ComponentSelect* select, const QString& text, bool typed) override;

private:
    ComponentSelect* m_date = nullptr;
    ComponentSelect* m_page = nullptr;
};

// The Bates panel: prefix, suffix, digits and start number make the token that Insert appends.
class ZQBatesPropertyController : public ZQPageTextsPanelOf<ZQBatesModel, ZQBatesManager> {
    Q_OBJECT
public:
    static inline const QString kDefaultColorKey = QStringLiteral("ZQBatesDefaultColorKey");
    static constexpr int kMaxDigits = 99;

    explicit ZQBatesPropertyController(QWidget* parent = nullptr);

    ZQBatesManager::Model batesModel;

    ComponentInput* prefixInput() const { return m_prefix; }
    ComponentInput* suffixInput() const { return m_suffix; }
    ComponentInputNumber* digitsInputNumber() const { return m_digits; }
    // "<<#digits#start[#prefix][#suffix]>>" from the fields as they stand.
    QString batesToken() const;

    void componentInputDidChanged(ComponentInput* input) override;

protected:
    std::shared_ptr<ZQBatesModel> typedModel() const override { return batesModel; }
    void reloadOwn() override;
    void insertClicked() override;
    void ownNumberChanged(ComponentInputNumber* input, double value) override;
    void rememberColour(const QColor& colour) override;

private:
    ComponentInput* m_prefix = nullptr;
    ComponentInput* m_suffix = nullptr;
    ComponentInputNumber* m_digits = nullptr;
};

// A template's card: its name, then one row per position that holds text, each a small
// picture of the position and the text as stored. Edit and Delete act on the template.
class ZQPageTextsTemplateItem : public QFrame {
    Q_OBJECT
public:
    ZQPageTextsTemplateItem(const ZQPageTextsModel& model, QWidget* parent = nullptr);
    // 232 wide, 48 high and 32 more per position with text; 56 high without a template.
    static QSize itemSize(const ZQPageTextsModel* model);
    QToolButton* editButton() const { return m_edit; }
    QToolButton* deleteButton() const { return m_delete; }
    // The cell the picture of each row marks, row 1 the top, in the order of the rows.
    QList<QPoint> rowCells() const { return m_cells; }
    QStringList rowTexts() const { return m_texts; }

private:
    QToolButton* m_edit = nullptr;
    QToolButton* m_delete = nullptr;
    QList<QPoint> m_cells;
    QStringList m_texts;
};

class ZQPageTextsTemplateList;
class ZQPageTextsTemplateListDelegate {
public:
    virtual ~ZQPageTextsTemplateListDelegate() = default;
    virtual void templateControllerDidSelectedChanged(ZQPageTextsTemplateList*) {}
    virtual void templateControllerDidAddData(ZQPageTextsTemplateList*) {}
    virtual void templateControllerDidEditData(ZQPageTextsTemplateList*, const std::shared_ptr<ZQPageTextsModel>&) {}
};

// The list's side that the edit mode sees, whatever the kind.
class ZQPageTextsTemplateList {
public:
    virtual ~ZQPageTextsTemplateList() = default;
    ZQPageTextsTemplateListDelegate* delegate = nullptr;
    virtual std::shared_ptr<ZQPageTextsModel> selectedPageTexts() const = 0;
    // A template of the store's list, or none.
    virtual void selectPageTexts(const std::shared_ptr<ZQPageTextsModel>& model) = 0;
    virtual ZQMarkTemplateList* listView() = 0;
};

template <class Model>
struct ZQPageTextsListTraits {
    static QString& name(ZQPageTextsModel& m) { return m.name; }
    static QString tag(const ZQPageTextsModel& m) { return m.tag; }
    static QImage preview(const ZQPageTextsModel&) { return {}; }
};

struct ZQHeaderFooterListTraits : ZQPageTextsListTraits<ZQHeaderFooterModel> {
    using Model = ZQHeaderFooterManager::Model;
    struct Store {
        const std::vector<Model>& items() const { return ZQHeaderFooterManager::manager().headFooterObjects(); }
        bool updateTemplate(const Model& m) const { return ZQHeaderFooterManager::manager().updateTemplate(m); }
        bool deleteTemplate(const Model& m) const { return ZQHeaderFooterManager::manager().deleteTemplate(m); }
        bool deleteAllTemplates() const { return ZQHeaderFooterManager::manager().deleteAllTemplates(); }
    };
    static Store store() { return {}; }
};

struct ZQBatesListTraits : ZQPageTextsListTraits<ZQBatesModel> {
    using Model = ZQBatesManager::Model;
    struct Store {
        const std::vector<Model>& items() const { return ZQBatesManager::manager().datas(); }
        bool updateTemplate(const Model& m) const { return ZQBatesManager::manager().updateTemplate(m); }
        bool deleteTemplate(const Model& m) const { return ZQBatesManager::manager().deleteTemplate(m); }
        bool deleteAllTemplates() const { return ZQBatesManager::manager().deleteAllTemplates(); }
    };
    static Store store() { return {}; }
};

// The header-footer or Bates templates as cards of text rows; the owner hears of a selection
// after the event that made it.
template <class Traits>
class ZQPageTextsTemplateListOf : public ZQMarkTemplateListOf<Traits>, public ZQPageTextsTemplateList {
public:
    using Model = typename Traits::Model;
    ZQPageTextsTemplateListOf(const ZQMarkTemplateList::Kind& kind, QWidget* parent)
        : ZQMarkTemplateListOf<Traits>(kind, parent)
    {
        this->useTextCards();
        this->reloadData();
    }
    std::shared_ptr<ZQPageTextsModel> selectedPageTexts() const override { return this->selected; }
    void selectPageTexts(const std::shared_ptr<ZQPageTextsModel>& model) override
    {
        this->selected = nullptr;
        for (const Model& item : this->items())
            if (item == model)
                this->selected = item;
    }
    ZQMarkTemplateList* listView() override { return this; }

protected:
    QSize cardSize(int row) const override { return ZQPageTextsTemplateItem::itemSize(this->at(row).get()); }
    QWidget* makeCard(int row) override;
    void tellSelectionChanged() override;
    void tellAdd() override;
    void tellEdit(int row) override
    {
        if (const Model model = this->at(row); model && delegate)
            delegate->templateControllerDidEditData(this, model);
    }
};

class ZQHFTemplateController : public ZQPageTextsTemplateListOf<ZQHeaderFooterListTraits> {
    Q_OBJECT
public:
    explicit ZQHFTemplateController(QWidget* parent = nullptr);
    ZQHeaderFooterManager::Model& selectedModel = selected;
};

class ZQBatesTemplateController : public ZQPageTextsTemplateListOf<ZQBatesListTraits> {
    Q_OBJECT
public:
    explicit ZQBatesTemplateController(QWidget* parent = nullptr);
    ZQBatesManager::Model& selectedDataModel = selected;
};

class ZQPageTextsEditMode;
class ZQPageTextsEditModeDelegate {
public:
    virtual ~ZQPageTextsEditModeDelegate() = default;
    virtual void pageTextsModeDidUpdateMode(ZQPageTextsEditMode*) {}
    virtual void pageTextsModeDidModelDataUpdated(ZQPageTextsEditMode*) {}
    virtual void pageTextsModeDidSelectedChanged(ZQPageTextsEditMode*) {}
    virtual void pageTextsModeDidChooseApply(ZQPageTextsEditMode*) {}
    virtual void pageTextsModeDidChooseExit(ZQPageTextsEditMode*) {}
    virtual std::optional<QVariantMap> fetchCurrentPageRangeInfo(ZQPageTextsEditMode*) { return std::nullopt; }
};

// The header-footer and Bates editors: the marks are drawn on the preview's page in view when
// it is among the chosen pages, numbered as Apply numbers them, rebuilt 0.15 s after the last
// of a burst of changes. A page outside the chosen range shows no mark.
class ZQPageTextsEditMode : public ZQMarkEditMode, public ZQPageTextsPropertyDelegate, public ZQPageTextsTemplateListDelegate {
    Q_OBJECT
public:
    static constexpr int kRebuildDelayMs = 150;
    ~ZQPageTextsEditMode() override;

    ZQPageTextsEditModeDelegate* delegate = nullptr;
    int64_t totalPDFCount = 0;

    ZQPageTextsPropertyPanel* pageTextsPanel() const { return m_panel; }
    ZQPageTextsTemplateList* pageTextsList() const { return m_list; }
    ZQMarkPropertyPanel* propertyPanel() const override { return m_panel; }
    int rebuildCount() const { return m_rebuilds; }

    // The chosen template in the list, the panel's model in the panel; none otherwise.
    std::shared_ptr<ZQPageTextsModel> currentModel() const;
    void showEditSubTypeView() override;
    void reloadEditMode() override;
    bool canApply() const override;
    void pageRangeChanged() override;
    void scheduleUpdate();
    // Draws the current model on the preview's page in view.
    void updatePreview();
    // The model written into the kind's kit object of a document, on `pages`, numbered from the
    // start number on the first of them; false when there are no pages.
    bool writeMarks(const std::shared_ptr<TPDFDocument>& document, const QString& pages) const;
    // Bates numbers, else a header and footer.
    virtual bool isBates() const = 0;
    // The store's default model, made anew.
    virtual void resetDefaultModel() = 0;

    void pageTextsPanelDidUpdate(ZQPageTextsPropertyPanel*) override;
    void pageTextsPanelDidChangetoTemplate(ZQPageTextsPropertyPanel*) override;
    void pageTextsPanelSaveTemplateSuccess(ZQPageTextsPropertyPanel*, const std::shared_ptr<ZQPageTextsModel>& model) override;
    void pageTextsPanelFinishTemplateEdit(ZQPageTextsPropertyPanel*) override;
    void pageTextsPanelCancelTemplateEdit(ZQPageTextsPropertyPanel*) override;
    std::optional<QVariantMap> fetchCurrentPageRangeInfo(ZQPageTextsPropertyPanel*) override;
    void templateControllerDidSelectedChanged(ZQPageTextsTemplateList*) override;
    void templateControllerDidAddData(ZQPageTextsTemplateList*) override;
    void templateControllerDidEditData(ZQPageTextsTemplateList*, const std::shared_ptr<ZQPageTextsModel>& model) override;
    void editControllerDidExitClicked(ZQEditDocumentController*) override;
    void editControllerDidApplyClicked(ZQEditDocumentController*) override;
    void editControllerDidCurrentPageChanged(ZQEditDocumentController*) override { scheduleUpdate(); }

protected:
    ZQPageTextsEditMode(ZQPageTextsPropertyPanel* panel, ZQPageTextsTemplateList* list, QWidget* parent);
    virtual void setPanelModel(const std::shared_ptr<ZQPageTextsModel>& model) = 0;
    virtual std::shared_ptr<ZQPageTextsModel> defaultModel() const = 0;
    virtual QVariantMap templateDictionary(const ZQPageTextsModel& model) const = 0;

private:
    void backToList(const std::shared_ptr<ZQPageTextsModel>& selected);
    void tellUpdated();
    void tellMode();

    ZQPageTextsPropertyPanel* m_panel = nullptr;
    ZQPageTextsTemplateList* m_list = nullptr;
    QTimer m_rebuild;
    int m_rebuilds = 0;
};

// One kind's panel, list, model and store over the shared mode.
template <class Traits>
class ZQPageTextsEditModeOf : public ZQPageTextsEditMode {
public:
    using Panel = typename Traits::Panel;
    using List = typename Traits::List;
    using Model = typename Traits::Model;
    Panel* propertyController() const { return m_property; }
    List* templatesController() const { return m_templates; }
    bool isBates() const override { return Traits::kBates; }
    void resetDefaultModel() override { Traits::defaultModel() = Traits::newModel(); }

protected:
    explicit ZQPageTextsEditModeOf(QWidget* parent)
        : ZQPageTextsEditMode(new Panel, new List, parent), m_property(static_cast<Panel*>(pageTextsPanel())),
          m_templates(static_cast<List*>(pageTextsList()))
    {
    }
    void setPanelModel(const std::shared_ptr<ZQPageTextsModel>& model) override
    {
        Traits::panelModel(*m_property) = std::static_pointer_cast<Model>(model);
    }
    std::shared_ptr<ZQPageTextsModel> defaultModel() const override { return Traits::defaultModel(); }
    QVariantMap templateDictionary(const ZQPageTextsModel& model) const override
    {
        return Traits::Store::templateDictionary(static_cast<const Model&>(model));
    }

private:
    Panel* m_property;
    List* m_templates;
};

struct ZQHeaderFooterModeTraits {
    using Panel = ZQHeaderPropertyController;
    using List = ZQHFTemplateController;
    using Model = ZQHeaderFooterModel;
    using Store = ZQHeaderFooterManager;
    static constexpr bool kBates = false;
    static std::shared_ptr<Model>& panelModel(Panel& panel) { return panel.headerFooterModel; }
    static std::shared_ptr<Model>& defaultModel() { return Store::manager().defaultHeaderFooter; }
    static std::shared_ptr<Model> newModel() { return std::make_shared<Model>(); }
};

struct ZQBatesModeTraits {
    using Panel = ZQBatesPropertyController;
    using List = ZQBatesTemplateController;
    using Model = ZQBatesModel;
    using Store = ZQBatesManager;
    static constexpr bool kBates = true;
    static std::shared_ptr<Model>& panelModel(Panel& panel) { return panel.batesModel; }
    static std::shared_ptr<Model>& defaultModel() { return Store::manager().defaultModel; }
    // A new numbering starts in the colour last chosen.
    static std::shared_ptr<Model> newModel();
};

class ZQHeaderFooterController : public ZQPageTextsEditModeOf<ZQHeaderFooterModeTraits> {
    Q_OBJECT
public:
    explicit ZQHeaderFooterController(QWidget* parent = nullptr);
};

class ZQBatesController : public ZQPageTextsEditModeOf<ZQBatesModeTraits> {
    Q_OBJECT
public:
    explicit ZQBatesController(QWidget* parent = nullptr);
};
