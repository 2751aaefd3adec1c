#pragma once

// The batch panels of the document marks: watermark, background, header and footer, Bates
// numbers. Each hosts the template list and the property panel of its kind's edit mode, one at a
// time, and a bar with Save as Template, Add and Apply. Apply hands the mark that is current (the
// chosen template, or the one being added or edited) to the run in the panel's record, the same
// record at every Apply. GUI thread.

#include "batch/ZQBatchSettingView.h"
#include "pages/ZQEditToolbarView.h"
#include "pages/ZQMarkPropertyPanels.h"
#include "pages/ZQMarkTemplateLists.h"
#include "pages/ZQPageTextEditModes.h"

class ComponentMessage;
class QHBoxLayout;

class ZQBatchMarkPanel : public ZQBatchSettingItemView {
public:
    // 1 the template list, 2 a new mark, 3 a template edited; setting it lays the panel out.
    ZQPDFEditSubModeType editSubType() const { return m_editSubType; }
    void setEditSubType(ZQPDFEditSubModeType type);
    void resetUI();
    virtual void reloadInfoView() = 0;
    // Save as Template needs a valid mark, Apply a valid mark and listed files.
    void reloadData() override;
    void updateUILanguage() override;
    void addButtonAction();
    void saveTemplateButtonAction();
    void applyButtonAction();
    // Whether the current mark can be stamped.
    virtual bool currentIsValid() const = 0;

    ComponentButton* saveTemplateButton() const { return m_save; }
    ComponentButton* addButton() const { return m_add; }
    ComponentButton* applyButton() const { return m_apply; }
    ComponentMessage* saveTemplateMessage() const { return m_message; }
    // The leading offset of Apply in the bar: 68 beside an icon button, 16 alone.
    int applyButtonLeft() const;
    QWidget* templatesView() const { return m_list; }
    QWidget* propertyView() const { return m_property; }

protected:
    ZQBatchMarkPanel(QWidget* list, ZQMarkPropertyPanel* property, const QString& addTipKey, QWidget* parent);
    virtual void beginAdd() = 0;
    virtual void exportCurrent() = 0;
    // The centred "saved" notice 8 points below the top, for two seconds.
    void showSavedNotice();
    void backToList();

private:
    QWidget* m_list;
    ZQMarkPropertyPanel* m_property;
    QString m_addTipKey;
    ZQPDFEditSubModeType m_editSubType = ZQPDFEditSubModeType::none;
    QWidget* m_content = nullptr;
    QHBoxLayout* m_bar = nullptr;
    QWidget* m_gap = nullptr;
    ComponentButton* m_save = nullptr;
    ComponentButton* m_add = nullptr;
    ComponentButton* m_apply = nullptr;
    ComponentMessage* m_message = nullptr;
};

class ZQBatchWatermarkView : public ZQBatchMarkPanel,
                             public ZQNWatermarkTemplateControllerDelegate,
                             public ZQNWatermarkPropertyControllerDelegate {
public:
    explicit ZQBatchWatermarkView(QWidget* parent = nullptr);

    ZQNWatermarkPropertyController* propertyController = nullptr;
    ZQNWatermarkTemplateController* templatesController = nullptr;
    ZQWatermarkManager::Model currentWatermarkData;
    std::shared_ptr<ZQBatchWatermarkModel> data = std::make_shared<ZQBatchWatermarkModel>();

    void reloadInfoView() override;
    bool currentIsValid() const override;

    void templateControllerDidSelectedChanged(ZQNWatermarkTemplateController*) override;
    void templateControllerDidAddWatermarkData(ZQNWatermarkTemplateController*) override;
    void templateControllerDidEditWatermarkData(ZQNWatermarkTemplateController*, const ZQWatermarkManager::Model& model) override;
    void watermarkPropertyControllerDidUpdate(ZQNWatermarkPropertyController*) override;
    void watermarkPropertyControllerDidChangetoTemplate(ZQNWatermarkPropertyController*) override;
    void watermarkPropertyControllerSaveTemplateSuccess(ZQNWatermarkPropertyController*,
                                                        const ZQWatermarkManager::Model& model) override;
    void watermarkPropertyControllerCancelTemplateEdit(ZQNWatermarkPropertyController*) override;

protected:
    void beginAdd() override { templateControllerDidAddWatermarkData(templatesController); }
    void exportCurrent() override;
};

class ZQBatchBackgroundView : public ZQBatchMarkPanel,
                              public ZQBGTemplateControllerDelegate,
                              public ZQBackgroundPropertyControllerDelegate {
public:
    explicit ZQBatchBackgroundView(QWidget* parent = nullptr);

    ZQBackgroundPropertyController* propertyController = nullptr;
    ZQBGTemplateController* templatesController = nullptr;
    ZQBackgroundManager::Model backgroundModel;
    std::shared_ptr<ZQBatchBackgroundModel> data = std::make_shared<ZQBatchBackgroundModel>();

    void reloadInfoView() override;
    bool currentIsValid() const override;

    void templateControllerDidSelectedChanged(ZQBGTemplateController*) override;
    void templateControllerDidAddData(ZQBGTemplateController*) override;
    void templateControllerDidEditData(ZQBGTemplateController*, const ZQBackgroundManager::Model& model) override;
    void backgroundPropertyControllerDidUpdate(ZQBackgroundPropertyController*) override;
    void backgroundPropertyControllerDidChangetoTemplate(ZQBackgroundPropertyController*) override;
    void backgroundPropertyControllerSaveTemplateSuccess(ZQBackgroundPropertyController*,
                                                         const ZQBackgroundManager::Model& model) override;
    void backgroundPropertyControllerFinishTemplateEdit(ZQBackgroundPropertyController*) override;
    void backgroundPropertyControllerCancelTemplateEdit(ZQBackgroundPropertyController*) override;

protected:
    void beginAdd() override { templateControllerDidAddData(templatesController); }
    void exportCurrent() override;

private:
    // The chosen template in the list, the panel's model while adding or editing.
    void updateCurrent();
};

// The header-footer and Bates panels: six page texts over one kind's list and panel.
class ZQBatchPageTextsView : public ZQBatchMarkPanel, public ZQPageTextsTemplateListDelegate, public ZQPageTextsPropertyDelegate {
public:
    // The chosen template in the list, the panel's model while adding or editing; else none.
    std::shared_ptr<ZQPageTextsModel> currentModel() const;
    void reloadInfoView() override;
    bool currentIsValid() const override;
    ZQPageTextsPropertyPanel* pageTextsPanel() const { return m_panel; }
    ZQPageTextsTemplateList* pageTextsList() const { return m_templates; }

    void templateControllerDidSelectedChanged(ZQPageTextsTemplateList*) override { reloadData(); }
    void templateControllerDidAddData(ZQPageTextsTemplateList*) override;
    void templateControllerDidEditData(ZQPageTextsTemplateList*, const std::shared_ptr<ZQPageTextsModel>& model) override;
    void pageTextsPanelDidUpdate(ZQPageTextsPropertyPanel*) override { reloadData(); }
    void pageTextsPanelDidChangetoTemplate(ZQPageTextsPropertyPanel*) override;
    void pageTextsPanelSaveTemplateSuccess(ZQPageTextsPropertyPanel*, const std::shared_ptr<ZQPageTextsModel>& model) override;
    void pageTextsPanelFinishTemplateEdit(ZQPageTextsPropertyPanel*) override { listWithPanelModel(); }
    void pageTextsPanelCancelTemplateEdit(ZQPageTextsPropertyPanel*) override { listWithPanelModel(); }

protected:
    ZQBatchPageTextsView(ZQPageTextsPropertyPanel* panel, ZQPageTextsTemplateList* list, bool bates, const QString& addTipKey,
                         QWidget* parent);
    void beginAdd() override { templateControllerDidAddData(m_templates); }
    virtual std::shared_ptr<ZQPageTextsModel> defaultModel() const = 0;
    virtual void resetDefaultModel() = 0;
    virtual void setPanelModel(const std::shared_ptr<ZQPageTextsModel>& model) = 0;
    virtual QVariantMap templateDictionary(const ZQPageTextsModel& model) const = 0;

private:
    void listWithPanelModel();
    ZQPageTextsPropertyPanel* m_panel;
    ZQPageTextsTemplateList* m_templates;
    bool m_bates;
};

template <class Traits, class Record>
class ZQBatchPageTextsViewOf : public ZQBatchPageTextsView {
public:
    using Panel = typename Traits::Panel;
    using List = typename Traits::List;
    using Model = typename Traits::Model;
    Panel* propertyController() const { return static_cast<Panel*>(pageTextsPanel()); }
    List* templatesController() const { return static_cast<List*>(pageTextsList()); }
    std::shared_ptr<Record> data = std::make_shared<Record>();

protected:
    ZQBatchPageTextsViewOf(const QString& addTipKey, QWidget* parent)
        : ZQBatchPageTextsView(new Panel, new List, Traits::kBates, addTipKey, parent)
    {
    }
    std::shared_ptr<ZQPageTextsModel> defaultModel() const override { return Traits::defaultModel(); }
    void resetDefaultModel() override { Traits::defaultModel() = Traits::newModel(); }
    void setPanelModel(const std::shared_ptr<ZQPageTextsModel>& model) override
    {
        Traits::panelModel(*propertyController()) = std::static_pointer_cast<Model>(model);
    }
    QVariantMap templateDictionary(const ZQPageTextsModel& model) const override
    {
        return Traits::Store::templateDictionary(static_cast<const Model&>(model));
    }
    std::shared_ptr<Model> typedCurrent() const { return std::static_pointer_cast<Model>(currentModel()); }
};

class ZQBatchHeaderAndFooterView : public ZQBatchPageTextsViewOf<ZQHeaderFooterModeTraits, ZQBatchHeaderAndFooterModel> {
public:
    explicit ZQBatchHeaderAndFooterView(QWidget* parent = nullptr);

protected:
    void exportCurrent() override;
};

class ZQBatchBatesNumberView : public ZQBatchPageTextsViewOf<ZQBatesModeTraits, ZQBatchBatesModel> {
public:
    explicit ZQBatchBatesNumberView(QWidget* parent = nullptr);

protected:
    void exportCurrent() override;
};
