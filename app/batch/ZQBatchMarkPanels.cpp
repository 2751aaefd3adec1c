/*
 * Builds the settings panels of the batch tools that put marks on pages: watermark, background,
 * header and footer, and Bates numbers. A shared frame stacks a template list and a property
 * editor over a bottom bar, and the edit mode decides which of the two shows and which bar buttons
 * go with it. Each tool listens as delegate to its list and its editor, switches the mode, works
 * out the current mark and has the frame enable or disable Save and Apply. Pressing Apply writes
 * the current mark into the shared settings data and hands it to the batchExport callback.
 */
#include "batch/ZQBatchMarkPanels.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "feedback/ComponentMessage.h"
#include "pages/ZQBatesManager.h"
#include "shell/AppLocalizedString.h"
#include "tools/marks/ZQHeaderFooterManager.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The 8 px margins above and below leave 56 - 8 - 8 = 40 px, just the height of the square Save
// and Add buttons, so these values have to change together.
constexpr int kBarHeight = 56;
constexpr int kNoticeTop = 8;
constexpr double kNoticeSeconds = 2;

// The icon decides the form: a non-null image gives an icon-only button and the text is dropped, a
// null image gives a text button.
ComponentButton* makeBarButton(QWidget* parent, componentButtonType kind, const QString& text, const QImage& icon)
{
    auto* button = new ComponentButton(parent);
    const bool onlyIcon = !icon.isNull();
    button->setProperties(std::make_shared<ComponentButtonProperty>(
        kind, ComponentSize::m, ComponentState::normal, false, onlyIcon, false, false,
        onlyIcon ? std::nullopt : std::optional<QString>(text), onlyIcon ? std::optional<QImage>(icon) : std::nullopt, false,
        QString()));
    return button;
}

}  // namespace

// --- the shared frame ---

ZQBatchMarkPanel::ZQBatchMarkPanel(QWidget* list, ZQMarkPropertyPanel* property, const QString& addTipKey, QWidget* parent)
    : ZQBatchSettingItemView(parent), m_list(list), m_property(property), m_addTipKey(addTipKey)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("itemContentView"));
    auto* stack = new QVBoxLayout(m_content);
    stack->setContentsMargins(0, 0, 0, 0);
    m_property->isInBatchMode = true;
    // Reparenting gives m_content ownership of both widgets, which the subclasses create without a
    // parent. Both start hidden and resetUI shows at most one of them. The cast gives the braced
    // list a single element type, without which the loop would not compile.
    for (QWidget* child : {m_list, static_cast<QWidget*>(m_property)}) {
        child->setParent(m_content);
        child->hide();
        stack->addWidget(child);
    }
    column->addWidget(m_content, 1);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("bottomLine"));
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    column->addWidget(line);

    auto* bar = new QWidget(this);
    bar->setFixedHeight(kBarHeight);
    m_bar = new QHBoxLayout(bar);
    m_bar->setContentsMargins(16, 8, 16, 8);
    m_bar->setSpacing(12);
    m_save = makeBarButton(bar, componentButtonType::default_, QString(),
                           style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(16, 16).toImage());
    m_add = makeBarButton(bar, componentButtonType::default_, QStringLiteral("+"), QImage());
    // Both icons have the same fixed width, which applyButtonLeft relies on, and they stay hidden
    // until a mode is set.
    for (ComponentButton* icon : {m_save, m_add}) {
        icon->setFixedSize(40, 40);
        icon->hide();
        m_bar->addWidget(icon);
    }
    m_save->setTarget(this, [this](ComponentButton*) { saveTemplateButtonAction(); });
    m_add->setTarget(this, [this](ComponentButton*) { addButtonAction(); });
    m_apply = makeBarButton(bar, componentButtonType::primary, appLocalizedString(QStringLiteral("Apply")), QImage());
    m_apply->setFixedHeight(32);
    m_apply->setTarget(this, [this](ComponentButton*) { applyButtonAction(); });
    // The stretch lets Apply fill whatever the icon buttons leave, so it widens to the whole bar
    // when both are hidden, as in edit mode.
    m_bar->addWidget(m_apply, 1);
    column->addWidget(bar);

    m_message = new ComponentMessage(this);
    m_message->setProperties(std::make_shared<ComponentMessageProperty>(
        ComponentMessageType::success, appLocalizedString(QStringLiteral("Template Save Successfully.")), 0));
    m_message->hide();
    // Has to come last: it writes to both icon buttons, Apply and the notice, which must all exist
    // by then.
    updateUILanguage();
}

// Changes the mode and the visible widgets, nothing more. It neither loads a model into the editor
// nor re-evaluates the buttons, so callers follow it with the reloads they need.
void ZQBatchMarkPanel::setEditSubType(ZQPDFEditSubModeType type)
{
    m_editSubType = type;
    resetUI();
}

// Hides both views first so that the switch has to show just the one it wants. Saving as a
// template is offered for a new mark, adding for the list, and neither while an existing template
// is edited. In mode none both views stay hidden and the icon buttons keep their earlier
// visibility.
void ZQBatchMarkPanel::resetUI()
{
    m_list->hide();
    m_property->hide();
    switch (m_editSubType) {
    case ZQPDFEditSubModeType::templates:
        m_list->show();
        m_save->hide();
        m_add->show();
        break;
    case ZQPDFEditSubModeType::add:
        m_property->editSubType = ZQPDFEditSubModeType::add;
        m_property->show();
        m_save->show();
        m_add->hide();
        break;
    case ZQPDFEditSubModeType::edit:
        m_property->editSubType = ZQPDFEditSubModeType::edit;
        m_property->show();
        m_save->hide();
        m_add->hide();
        break;
    case ZQPDFEditSubModeType::none:
        break;
    }
}

int ZQBatchMarkPanel::applyButtonLeft() const
{
    // isHidden looks at the button's own flag, so the answer is right even while the panel itself
    // is not on screen, when isVisible would be false for both.
    const bool beside = !m_save->isHidden() || !m_add->isHidden();
    // With an icon beside it Apply starts at 16 + 40 + 12 = 68, otherwise at the margin, 16. The
    // width of Save stands for Add too, since both are fixed at 40.
    return m_bar->contentsMargins().left() + (beside ? m_save->width() + m_bar->spacing() : 0);
}

// Brings the buttons in line with the current mark, which the subclass judges in currentIsValid.
// Saving needs a valid mark; applying also needs at least one file. Call it after each change of
// the mark, the mode or the file list, or the buttons show an old state.
void ZQBatchMarkPanel::reloadData()
{
    const bool valid = currentIsValid();
    m_save->properties()->isDisabled = !valid;
    m_save->reloadData();
    m_apply->properties()->isDisabled = !valid || filesData().isEmpty();
    m_apply->reloadData();
}

void ZQBatchMarkPanel::updateUILanguage()
{
    m_save->setToolTip(appLocalizedString(QStringLiteral("Save as Template")));
    m_add->setToolTip(appLocalizedString(m_addTipKey));
    m_apply->properties()->buttonText = appLocalizedString(QStringLiteral("Apply"));
    m_apply->configProperty(true);
    m_message->properties()->title = appLocalizedString(QStringLiteral("Template Save Successfully."));
}

void ZQBatchMarkPanel::addButtonAction()
{
    beginAdd();
}

void ZQBatchMarkPanel::saveTemplateButtonAction()
{
    m_property->showSaveAsTemplateWindow();
}

void ZQBatchMarkPanel::applyButtonAction()
{
    exportCurrent();
}

// The reload comes first because updateUILanguage only stores a new title in the properties, and
// the size must be settled before the width is used for centring. In a panel 320 wide, a notice
// 200 wide lands at x = 60.
void ZQBatchMarkPanel::showSavedNotice()
{
    m_message->reloadData();
    m_message->adjustSize();
    m_message->move((width() - m_message->width()) / 2, kNoticeTop);
    m_message->showSelf(this, kNoticeSeconds);
    m_message->raise();
}

// Only switches the mode. The list is not reloaded and the buttons are not refreshed, so callers
// do both where needed.
void ZQBatchMarkPanel::backToList()
{
    setEditSubType(ZQPDFEditSubModeType::templates);
}

// --- watermark ---

ZQBatchWatermarkView::ZQBatchWatermarkView(QWidget* parent)
    : ZQBatchMarkPanel(new ZQNWatermarkTemplateController, new ZQNWatermarkPropertyController, QStringLiteral("Add Watermark"),
                       parent)
{
    // The frame knows the two views by their base types. These casts hold because the constructor
    // has just passed objects of exactly these classes.
    templatesController = static_cast<ZQNWatermarkTemplateController*>(templatesView());
    propertyController = static_cast<ZQNWatermarkPropertyController*>(propertyView());
    templatesController->delegate = this;
    templatesController->createBGView()->hide();
    propertyController->delegate = this;
}

// Type 1 needs an image path, type 0 a non-empty text, and other types count as complete. For the
// image only the presence of a path is tested, not the file behind it.
bool ZQBatchWatermarkView::currentIsValid() const
{
    if (!currentWatermarkData)
        return false;
    if (currentWatermarkData->watermarkType == 1)
        return currentWatermarkData->imagePath.has_value();
    if (currentWatermarkData->watermarkType == 0)
        return currentWatermarkData->text && !currentWatermarkData->text->isEmpty();
    return true;
}

void ZQBatchWatermarkView::reloadInfoView()
{
    switch (editSubType()) {
    case ZQPDFEditSubModeType::templates:
        templatesController->reloadData();
        break;
    case ZQPDFEditSubModeType::add:
        propertyController->editSubType = ZQPDFEditSubModeType::add;
        // A new watermark starts from the manager's default model, and the current mark is taken
        // from the editor after its reload. Edit mode leaves both models alone, since
        // templateControllerDidEditWatermarkData sets them itself.
        propertyController->watermarkData = ZQWatermarkManager::manager().defaultWatermarkData;
        propertyController->reloadData();
        currentWatermarkData = propertyController->watermarkData;
        break;
    case ZQPDFEditSubModeType::edit:
        propertyController->editSubType = ZQPDFEditSubModeType::edit;
        propertyController->reloadData();
        break;
    case ZQPDFEditSubModeType::none:
        break;
    }
}

void ZQBatchWatermarkView::templateControllerDidSelectedChanged(ZQNWatermarkTemplateController*)
{
    // A null selection is fine here: the mark then counts as invalid and Apply is disabled.
    currentWatermarkData = templatesController->selectedWatermark;
    reloadData();
}

void ZQBatchWatermarkView::templateControllerDidAddWatermarkData(ZQNWatermarkTemplateController*)
{
    // The mode goes first because reloadInfoView branches on it. The original dictionary is
    // dropped before the editor reloads, so nothing of a template edited earlier is left when a
    // new one begins.
    setEditSubType(ZQPDFEditSubModeType::add);
    propertyController->originalDataDict.reset();
    reloadInfoView();
    reloadData();
}

void ZQBatchWatermarkView::templateControllerDidEditWatermarkData(ZQNWatermarkTemplateController*,
                                                                  const ZQWatermarkManager::Model& model)
{
    setEditSubType(ZQPDFEditSubModeType::edit);
    propertyController->watermarkData = model;
    // Records the template's contents as they are before the editor reloads and the user can
    // change them.
    propertyController->originalDataDict = ZQWatermarkManager::templateDictionary(*model);
    propertyController->reloadData();
    currentWatermarkData = propertyController->watermarkData;
    reloadData();
    // Cleared after the last use of model, which arrives by reference: should the caller pass the
    // list's own selectedWatermark, clearing it earlier would turn model null under the lines
    // above.
    templatesController->selectedWatermark = nullptr;
}

void ZQBatchWatermarkView::watermarkPropertyControllerDidUpdate(ZQNWatermarkPropertyController*)
{
    // Read again from the editor on each update, so that a model object it has replaced is picked
    // up too.
    currentWatermarkData = propertyController->watermarkData;
    reloadData();
}

void ZQBatchWatermarkView::watermarkPropertyControllerDidChangetoTemplate(ZQNWatermarkPropertyController*)
{
    // Without a mark Apply is disabled until one is chosen again. Refreshing the buttons before
    // the mode changes works here because validity depends on currentWatermarkData, not on the
    // mode.
    currentWatermarkData = nullptr;
    reloadData();
    backToList();
}

void ZQBatchWatermarkView::watermarkPropertyControllerSaveTemplateSuccess(ZQNWatermarkPropertyController*,
                                                                         const ZQWatermarkManager::Model& model)
{
    showSavedNotice();
    backToList();
    // The selection is set before the list reloads, so that the reload can show it, and the
    // current mark is then read back from the list. Apply can thus use the saved template at once.
    templatesController->selectedWatermark = model;
    templatesController->reloadData();
    currentWatermarkData = templatesController->selectedWatermark;
    reloadData();
}

void ZQBatchWatermarkView::watermarkPropertyControllerCancelTemplateEdit(ZQNWatermarkPropertyController*)
{
    currentWatermarkData = nullptr;
    reloadData();
    backToList();
    templatesController->reloadData();
}

void ZQBatchWatermarkView::exportCurrent()
{
    // The mark is stored in data even when no callback is set.
    data->watermarkModel = currentWatermarkData;
    if (batchExport)
        batchExport(this, data);
}

// --- background ---

ZQBatchBackgroundView::ZQBatchBackgroundView(QWidget* parent)
    : ZQBatchMarkPanel(new ZQBGTemplateController, new ZQBackgroundPropertyController, QStringLiteral("Add Background"), parent)
{
    templatesController = static_cast<ZQBGTemplateController*>(templatesView());
    propertyController = static_cast<ZQBackgroundPropertyController*>(propertyView());
    templatesController->delegate = this;
    templatesController->createBGView()->hide();
    propertyController->delegate = this;
}

// Derives the mark from the mode: the list's selection, or the editor's model while adding or
// editing. Callers must therefore switch the mode and set the selection or model first. It
// refreshes the buttons too.
void ZQBatchBackgroundView::updateCurrent()
{
    switch (editSubType()) {
    case ZQPDFEditSubModeType::templates: backgroundModel = templatesController->selectedBackground; break;
    case ZQPDFEditSubModeType::add:
    case ZQPDFEditSubModeType::edit: backgroundModel = propertyController->backgroundData; break;
    case ZQPDFEditSubModeType::none: backgroundModel = nullptr; break;
    }
    reloadData();
}

// Type 1 needs an image path; a background of another type is complete as it is.
bool ZQBatchBackgroundView::currentIsValid() const
{
    return backgroundModel && (backgroundModel->type != 1 || backgroundModel->imagePath.has_value());
}

void ZQBatchBackgroundView::reloadInfoView()
{
    switch (editSubType()) {
    case ZQPDFEditSubModeType::templates:
        templatesController->reloadData();
        break;
    case ZQPDFEditSubModeType::add:
        // Add differs from edit in this step alone: it loads the default model, then shares the
        // editor reload below.
        propertyController->backgroundData = ZQBackgroundManager::manager().defaultModel;
        [[fallthrough]];
    case ZQPDFEditSubModeType::edit:
        propertyController->reloadData();
        break;
    case ZQPDFEditSubModeType::none:
        break;
    }
    updateCurrent();
}

void ZQBatchBackgroundView::templateControllerDidSelectedChanged(ZQBGTemplateController*)
{
    updateCurrent();
}

void ZQBatchBackgroundView::templateControllerDidAddData(ZQBGTemplateController*)
{
    setEditSubType(ZQPDFEditSubModeType::add);
    propertyController->originalDataDict.reset();
    // Add and edit both drop the list's selection, so that the earlier template is not still
    // chosen when the list comes back.
    templatesController->selectedBackground = nullptr;
    templatesController->reloadData();
    reloadInfoView();
}

void ZQBatchBackgroundView::templateControllerDidEditData(ZQBGTemplateController*, const ZQBackgroundManager::Model& model)
{
    setEditSubType(ZQPDFEditSubModeType::edit);
    // Taken before the editor gets the model, so it holds the template as it was before this edit.
    propertyController->originalDataDict = ZQBackgroundManager::templateDictionary(*model);
    propertyController->backgroundData = model;
    templatesController->selectedBackground = nullptr;
    templatesController->reloadData();
    reloadInfoView();
}

void ZQBatchBackgroundView::backgroundPropertyControllerDidUpdate(ZQBackgroundPropertyController*)
{
    updateCurrent();
}

void ZQBatchBackgroundView::backgroundPropertyControllerDidChangetoTemplate(ZQBackgroundPropertyController*)
{
    // Must precede updateCurrent, which would otherwise still take the editor's model instead of
    // the list's selection.
    backToList();
    templatesController->reloadData();
    updateCurrent();
}

void ZQBatchBackgroundView::backgroundPropertyControllerSaveTemplateSuccess(ZQBackgroundPropertyController*,
                                                                           const ZQBackgroundManager::Model& model)
{
    showSavedNotice();
    backToList();
    templatesController->selectedBackground = model;
    templatesController->reloadData();
    updateCurrent();
    // Adding hands the editor the manager's default model itself, so after a save a fresh one
    // takes its place and the next new background does not start from the one just saved.
    ZQBackgroundManager::manager().defaultModel = std::make_shared<ZQBackgroundModel>();
}

void ZQBatchBackgroundView::backgroundPropertyControllerFinishTemplateEdit(ZQBackgroundPropertyController*)
{
    backToList();
    // Selects the model the editor holds, so Apply goes on with it straight from the list.
    templatesController->selectedBackground = propertyController->backgroundData;
    templatesController->reloadData();
    updateCurrent();
}

void ZQBatchBackgroundView::backgroundPropertyControllerCancelTemplateEdit(ZQBackgroundPropertyController* panel)
{
    backgroundPropertyControllerFinishTemplateEdit(panel);
}

void ZQBatchBackgroundView::exportCurrent()
{
    data->backgroundModel = backgroundModel;
    if (batchExport)
        batchExport(this, data);
}

// --- header and footer, Bates numbers ---

ZQBatchPageTextsView::ZQBatchPageTextsView(ZQPageTextsPropertyPanel* panel, ZQPageTextsTemplateList* list, bool bates,
                                           const QString& addTipKey, QWidget* parent)
    : ZQBatchMarkPanel(list->listView(), panel, addTipKey, parent), m_panel(panel), m_templates(list), m_bates(bates)
{
    // The list object is reached through an interface; its widget is listView(), which the frame
    // has already taken into its layout and owns.
    m_templates->delegate = this;
    m_templates->listView()->createBGView()->hide();
    m_panel->delegate = this;
}

// Looked up by mode on each call and not kept, so the answer changes as soon as the mode does. It
// is null when the list has no selection or no mode is set.
std::shared_ptr<ZQPageTextsModel> ZQBatchPageTextsView::currentModel() const
{
    switch (editSubType()) {
    case ZQPDFEditSubModeType::templates: return m_templates->selectedPageTexts();
    case ZQPDFEditSubModeType::add:
    case ZQPDFEditSubModeType::edit: return m_panel->pageTextsModel();
    case ZQPDFEditSubModeType::none: break;
    }
    return nullptr;
}

// One filled position is enough; a model whose texts are all empty would print nothing and counts
// as invalid.
bool ZQBatchPageTextsView::currentIsValid() const
{
    const auto model = currentModel();
    if (!model)
        return false;
    const auto texts = model->positionTexts();
    return std::any_of(texts.begin(), texts.end(), [](const QString& text) { return !text.isEmpty(); });
}

// Loads the views but leaves the buttons alone, unlike its background counterpart, so a caller
// that changes the model also needs reloadData.
void ZQBatchPageTextsView::reloadInfoView()
{
    switch (editSubType()) {
    case ZQPDFEditSubModeType::templates:
        m_templates->listView()->reloadData();
        break;
    case ZQPDFEditSubModeType::add:
        setPanelModel(defaultModel());
        [[fallthrough]];
    case ZQPDFEditSubModeType::edit:
        m_panel->reloadData();
        break;
    case ZQPDFEditSubModeType::none:
        break;
    }
}

void ZQBatchPageTextsView::templateControllerDidAddData(ZQPageTextsTemplateList*)
{
    setEditSubType(ZQPDFEditSubModeType::add);
    // Row 1, column 0 is position 0 in the numbering used for editing below, the first of the top
    // row.
    m_panel->positionSelRow = 1;
    m_panel->positionSelColumn = 0;
    m_panel->originalDataDict.reset();
    setPanelModel(defaultModel());
    m_panel->reloadData();
    m_templates->selectPageTexts(nullptr);
    m_templates->listView()->reloadData();
    reloadData();
}

void ZQBatchPageTextsView::templateControllerDidEditData(ZQPageTextsTemplateList*, const std::shared_ptr<ZQPageTextsModel>& model)
{
    setEditSubType(ZQPDFEditSubModeType::edit);
    if (m_bates) {
        // The first position holding text, bottom row first, is where the numbering is edited.
        const auto texts = model->positionTexts();
        // Position 4 becomes row 0, column 4 % 3 = 1, and position 2 becomes row 1, column 2. With
        // texts at 1 and 4, position 4 wins as it is tried first. When all six are empty, the
        // editor keeps the position it had. positionTexts must supply at least six entries.
        for (const int index : {3, 4, 5, 0, 1, 2}) {
            if (texts[size_t(index)].isEmpty())
                continue;
            m_panel->positionSelRow = index < 3 ? 1 : 0;
            m_panel->positionSelColumn = index % 3;
            break;
        }
    }
    // Recorded before the editor receives the model, so later changes can be told from the stored
    // template.
    m_panel->originalDataDict = templateDictionary(*model);
    setPanelModel(model);
    m_panel->reloadData();
    m_templates->selectPageTexts(nullptr);
    m_templates->listView()->reloadData();
    reloadData();
}

void ZQBatchPageTextsView::pageTextsPanelDidChangetoTemplate(ZQPageTextsPropertyPanel*)
{
    // The mode has to change before reloadData, because currentModel follows it; otherwise the
    // buttons would be judged by the editor's model instead of the list's selection.
    backToList();
    m_templates->listView()->reloadData();
    reloadData();
}

void ZQBatchPageTextsView::pageTextsPanelSaveTemplateSuccess(ZQPageTextsPropertyPanel*, const std::shared_ptr<ZQPageTextsModel>& model)
{
    showSavedNotice();
    backToList();
    m_templates->selectPageTexts(model);
    m_templates->listView()->reloadData();
    reloadData();
    // Left to the end, once the saved model is selected in the list. As with backgrounds, the
    // default model was handed to the editor for adding and is not kept for the next new template.
    resetDefaultModel();
}

// Goes back to the list with the editor's model selected, so that Apply uses what was just edited.
// The model can still be read after the switch, since changing the mode only shows and hides
// widgets.
void ZQBatchPageTextsView::listWithPanelModel()
{
    backToList();
    m_templates->selectPageTexts(m_panel->pageTextsModel());
    m_templates->listView()->reloadData();
    reloadData();
}

ZQBatchHeaderAndFooterView::ZQBatchHeaderAndFooterView(QWidget* parent)
    : ZQBatchPageTextsViewOf(QStringLiteral("Add Header & Footer"), parent)
{
}

void ZQBatchHeaderAndFooterView::exportCurrent()
{
    // Asked for at the moment of the press, so the export follows the mode the panel is in then.
    data->headerFooterModel = typedCurrent();
    if (batchExport)
        batchExport(this, data);
}

ZQBatchBatesNumberView::ZQBatchBatesNumberView(QWidget* parent) : ZQBatchPageTextsViewOf(QStringLiteral("Add Bates Numbers"), parent)
{
}

void ZQBatchBatesNumberView::exportCurrent()
{
    // Fills the Bates field alone; the fields of the other tools in data stay as they were.
    data->batesModel = typedCurrent();
    if (batchExport)
        batchExport(this, data);
}
