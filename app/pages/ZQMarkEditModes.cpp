/*
 * Drives the watermark and background edit modes: a document preview beside an area that shows
 * either the template list or the property panel. editSubType decides which of the two is visible
 * and which one supplies the current model. Panel and list report to the controller, which
 * switches the view, updates the preview and then tells its own delegate. The watermark preview
 * stamps a mark on the page in view and rebuilds it after a short delay while properties change,
 * whereas the background preview reconfigures one background object per document at once.
 */
#include "pages/ZQMarkEditModes.h"

#include "document/TPDFDocument.h"
#include "marks/TPDFBackground.h"
#include "marks/TPDFDocumentMarks.h"
#include "marks/TPDFWatermark.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QStringList>

namespace {
constexpr int kToastMs = 2000;
constexpr int kToastTop = 8;
}  // namespace

// --- shared ---

ZQMarkEditMode::ZQMarkEditMode(QWidget* parent) : QWidget(parent)
{
    // The preview takes the spare width, while the panel area gets a fixed one in placeChildren.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_preview = new ZQEditDocumentController(this);
    m_preview->delegate = this;
    m_panelArea = new QWidget(this);
    m_panelArea->setObjectName(QStringLiteral("propertyInfoView"));
    row->addWidget(m_preview, 1);
    row->addWidget(m_panelArea);
    // The toast is in no layout, so it floats over the preview and panel; showToast and
    // resizeEvent place it by hand.
    m_toast = new QLabel(appLocalizedString(QStringLiteral("Template Save Successfully.")), this);
    m_toast->setObjectName(QStringLiteral("saveTemplateMessage"));
    m_toast->setAttribute(Qt::WA_StyledBackground);
    ComponentLibrary* theme = ComponentLibrary::shared();
    m_toast->setStyleSheet(QStringLiteral("#saveTemplateMessage { background: %1; color: %2; border-radius: 6px; padding: 6px 12px; }")
                               .arg(theme->getComponentColorFromKey(QStringLiteral("colorBg/popup")).name(QColor::HexArgb),
                                    theme->getComponentColorFromKey(QStringLiteral("colorText/1")).name(QColor::HexArgb)));
    m_toast->hide();
    m_toastTimer.setSingleShot(true);
    m_toastTimer.setInterval(kToastMs);
    connect(&m_toastTimer, &QTimer::timeout, m_toast, &QWidget::hide);
}

// To be called once by each subclass, after it has created its panel and list. The area takes the
// panel's width at that moment, so the panel needs its final width by then. Both stay hidden until
// showSubType picks one.
void ZQMarkEditMode::placeChildren(QWidget* panel, QWidget* list)
{
    // One of the two shows at a time and takes the whole area.
    auto* stack = new QVBoxLayout(m_panelArea);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(panel);
    stack->addWidget(list);
    m_panelArea->setFixedWidth(panel->width());
    panel->hide();
    list->hide();
}

// The size is adjusted before centering because the position depends on it: a 200 wide toast in a
// 1000 wide mode starts at x = 400. Starting the timer again while the toast is up gives it the
// full two seconds anew.
void ZQMarkEditMode::showToast()
{
    m_toast->adjustSize();
    m_toast->move((width() - m_toast->width()) / 2, kToastTop);
    m_toast->raise();
    m_toast->show();
    m_toastTimer.start();
}

void ZQMarkEditMode::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_toast->isVisible())
        m_toast->move((width() - m_toast->width()) / 2, kToastTop);
}

namespace {

// Both are hidden first, so the two never share the area and the sub type none leaves it empty.
// The panel learns its sub type before it appears.
template <class List, class Panel>
void showSubType(ZQPDFEditSubModeType type, List* list, Panel* panel)
{
    panel->hide();
    list->hide();
    if (type == ZQPDFEditSubModeType::templates) {
        list->show();
        list->raise();
    } else if (type == ZQPDFEditSubModeType::add || type == ZQPDFEditSubModeType::edit) {
        panel->editSubType = type;
        panel->show();
        panel->raise();
    }
}

}  // namespace

// --- watermark ---

ZQWatermarkController::ZQWatermarkController(QWidget* parent) : ZQMarkEditMode(parent)
{
    setObjectName(QStringLiteral("ZQWatermarkController"));
    m_property = new ZQNWatermarkPropertyController(panelArea());
    m_templates = new ZQNWatermarkTemplateController(panelArea());
    m_property->delegate = this;
    m_templates->delegate = this;
    placeChildren(m_property, m_templates);
    // The timer is single-shot and each start() begins the delay again, so a burst of changes,
    // such as typing, ends in one loadData.
    m_rebuild.setSingleShot(true);
    m_rebuild.setInterval(kRebuildDelayMs);
    connect(&m_rebuild, &QTimer::timeout, this, &ZQWatermarkController::loadData);
}

// The panel and list are child widgets and are destroyed by the base class, after this part of the
// object is gone. Clearing their delegates keeps a late callback from reaching it.
ZQWatermarkController::~ZQWatermarkController()
{
    m_property->delegate = nullptr;
    m_templates->delegate = nullptr;
}

// The template list supplies the model while it is shown, and the property panel while adding or
// editing. The result may be null, for instance with no template selected.
ZQWatermarkManager::Model ZQWatermarkController::currentWatermark() const
{
    switch (editSubType) {
    case ZQPDFEditSubModeType::templates: return m_templates->selectedWatermark;
    case ZQPDFEditSubModeType::add:
    case ZQPDFEditSubModeType::edit: return m_property->watermarkData;
    case ZQPDFEditSubModeType::none: break;
    }
    return nullptr;
}

void ZQWatermarkController::showEditSubTypeView()
{
    showSubType(editSubType, m_templates, m_property);
}

// Hands the document to the preview and fills the panel or list for the current sub type. It does
// not stamp the mark; callers follow it with loadData.
void ZQWatermarkController::reloadEditMode()
{
    ZQEditDocumentController* preview = documentPreview();
    preview->pdfDocument = pdfDocument;
    preview->pdfViewCurrentIndex = pdfViewCurrentIndex;
    preview->refreshPreview();
    switch (editSubType) {
    case ZQPDFEditSubModeType::add:
        m_property->editSubType = editSubType;
        // Adding starts from the manager's default model and then continues as an edit. For a real
        // edit the caller has to set watermarkData beforehand.
        m_property->watermarkData = ZQWatermarkManager::manager().defaultWatermarkData;
        [[fallthrough]];
    case ZQPDFEditSubModeType::edit:
        m_property->editSubType = editSubType;
        m_property->reloadData();
        // Type 0 is the text watermark, so the user can type right away. The panel has to be
        // visible for this, which is why showEditSubTypeView is called before this method.
        if (m_property->watermarkData && m_property->watermarkData->watermarkType == 0 && m_property->isVisible())
            m_property->textAreaView()->setFocus();
        break;
    case ZQPDFEditSubModeType::templates:
        m_templates->reloadData();
        m_property->editSubType = editSubType;
        break;
    case ZQPDFEditSubModeType::none: break;
    }
}

// Takes the preview's own mark out of the document. Without this step each rebuild would add a
// further mark on top of the last.
void ZQWatermarkController::removePreviewWatermark()
{
    if (!m_current)
        return;
    if (const auto document = documentPreview()->pdfDocument)
        TPDFDocumentMarks::removeWatermark(document, m_current);
    m_current.reset();
}

// Replaces the preview's mark by one made from the current model. With no model, document or page
// range the old mark is just removed.
void ZQWatermarkController::loadData()
{
    // A rebuild still waiting would only repeat this one.
    m_rebuild.stop();
    ++m_rebuilds;
    removePreviewWatermark();
    const ZQWatermarkManager::Model model = currentWatermark();
    if (model && pdfDocument && validPageString) {
        // Only the page in view is stamped, so that typing never waits for the whole document;
        // a page outside the chosen range shows no mark.
        TPDFListView* view = documentPreview()->pdfView();
        // The view's page index counts only if the view already shows this document; otherwise the
        // index handed in from outside is used.
        const int64_t shown = view->document() == pdfDocument ? view->currentPageIndex() : pdfViewCurrentIndex;
        const QString page = QString::number(shown);
        // The text is split so that whole numbers are compared: in "1,12" a search for 2 finds
        // nothing, while a plain text search would match inside 12.
        if (validPageString->split(QLatin1Char(',')).contains(page)) {
            auto watermark = ZQWatermarkModel::returnWaterMarkWith(*model, pdfDocument);
            if (watermark && watermark->document()) {
                watermark->setPageString(page);
                // The mark is remembered only if it was really added, so that
                // removePreviewWatermark has something to take out.
                if (TPDFDocumentMarks::addWatermark(pdfDocument, watermark))
                    m_current = watermark;
            }
        }
    }
    // Redrawn even when nothing was stamped, so that a removed mark disappears from view.
    documentPreview()->redrawPreview();
}

void ZQWatermarkController::scheduleLoadData()
{
    m_rebuild.start();
}

// Type 1 needs an image path and type 0 a text that is not empty; other types need no further
// data. The path merely has to be set, the file is not looked at here.
bool ZQWatermarkController::canApply() const
{
    const ZQWatermarkManager::Model model = currentWatermark();
    if (!model)
        return false;
    if (model->watermarkType == 1)
        return model->imagePath.has_value();
    if (model->watermarkType == 0)
        return model->text && !model->text->isEmpty();
    return true;
}

// Rebuilds at once, since the page in view may have entered or left the range, and then updates
// the range shown in the panel.
void ZQWatermarkController::pageRangeChanged()
{
    loadData();
    m_property->updatePageRangeInfo();
}

void ZQWatermarkController::tellUpdated()
{
    if (delegate)
        delegate->zqWatermarkControllerDidWatermarkUpdated(this);
}

void ZQWatermarkController::tellMode()
{
    if (delegate)
        delegate->zqWatermarkControllerDidUpdateMode(this);
}

// The delegate hears of the change at once, while the preview follows after the delay.
void ZQWatermarkController::watermarkPropertyControllerDidUpdate(ZQNWatermarkPropertyController*)
{
    scheduleLoadData();
    tellUpdated();
}

// The list is shown with the selection it already has, and loadData then stamps that template,
// because the sub type has changed.
void ZQWatermarkController::watermarkPropertyControllerDidChangetoTemplate(ZQNWatermarkPropertyController*)
{
    editSubType = ZQPDFEditSubModeType::templates;
    showEditSubTypeView();
    tellMode();
    loadData();
    tellUpdated();
}

// Shared way back from the panel to the list. The selection is set before reloadEditMode, which
// reloads the list, and before loadData, which reads the selection to build the mark.
void ZQWatermarkController::backToList(const ZQWatermarkManager::Model& selected)
{
    editSubType = ZQPDFEditSubModeType::templates;
    showEditSubTypeView();
    tellMode();
    m_templates->selectedWatermark = selected;
    reloadEditMode();
    loadData();
    tellUpdated();
}

void ZQWatermarkController::watermarkPropertyControllerSaveTemplateSuccess(ZQNWatermarkPropertyController*,
                                                                           const ZQWatermarkManager::Model& model)
{
    showToast();
    backToList(model);
    if (delegate)
        delegate->zqWatermarkControllerDidSelectedChanged(this);
}

// The model the panel was working on becomes the selected one in the list.
void ZQWatermarkController::watermarkPropertyControllerCancelTemplateEdit(ZQNWatermarkPropertyController* panel)
{
    backToList(panel->watermarkData);
}

std::optional<QVariantMap> ZQWatermarkController::fetchCurrentWatermarkPageRangeInfo(ZQNWatermarkPropertyController*)
{
    return delegate ? delegate->fetchCurrentWatermarkPageRangeInfo(this) : std::nullopt;
}

// A selection is a single step and not a burst, so the preview is rebuilt without the delay.
void ZQWatermarkController::templateControllerDidSelectedChanged(ZQNWatermarkTemplateController*)
{
    loadData();
    if (delegate)
        delegate->zqWatermarkControllerDidSelectedChanged(this);
    tellUpdated();
}

void ZQWatermarkController::templateControllerDidAddWatermarkData(ZQNWatermarkTemplateController*)
{
    editSubType = ZQPDFEditSubModeType::add;
    showEditSubTypeView();
    tellMode();
    // A new watermark has no stored template to compare with or go back to, so the dictionary of
    // an earlier edit is dropped.
    m_property->originalDataDict.reset();
    reloadEditMode();
    loadData();
    tellUpdated();
}

// The model must not be null, as it is dereferenced for the dictionary. It is given to the panel
// before reloadEditMode, which loads the panel from it.
void ZQWatermarkController::templateControllerDidEditWatermarkData(ZQNWatermarkTemplateController*,
                                                                   const ZQWatermarkManager::Model& model)
{
    editSubType = ZQPDFEditSubModeType::edit;
    showEditSubTypeView();
    tellMode();
    m_property->watermarkData = model;
    m_property->originalDataDict = ZQWatermarkManager::templateDictionary(*model);
    reloadEditMode();
    // Clearing the list's selection does not affect the preview, since in edit mode the mark comes
    // from the panel.
    m_templates->selectedWatermark = nullptr;
    loadData();
    tellUpdated();
}

void ZQWatermarkController::editControllerDidExitClicked(ZQEditDocumentController*)
{
    if (delegate)
        delegate->zqWatermarkControllerDidChooseExit(this);
}

void ZQWatermarkController::editControllerDidApplyClicked(ZQEditDocumentController*)
{
    if (delegate)
        delegate->zqWatermarkControllerDidChooseApply(this);
}

// --- background ---

ZQBackgroundController::ZQBackgroundController(QWidget* parent) : ZQMarkEditMode(parent)
{
    setObjectName(QStringLiteral("ZQBackgroundController"));
    m_property = new ZQBackgroundPropertyController(panelArea());
    m_templates = new ZQBGTemplateController(panelArea());
    m_property->delegate = this;
    m_templates->delegate = this;
    placeChildren(m_property, m_templates);
}

// As with the watermark, the child widgets outlive this part of the object during destruction, so
// their delegates are cleared first.
ZQBackgroundController::~ZQBackgroundController()
{
    m_property->delegate = nullptr;
    m_templates->delegate = nullptr;
}

void ZQBackgroundController::showEditSubTypeView()
{
    showSubType(editSubType, m_templates, m_property);
}

// Takes backgroundModel from the panel or the list, then updates the preview and tells the
// delegate. Callers therefore need no update of their own afterwards, unlike in the watermark
// mode.
void ZQBackgroundController::reloadEditMode()
{
    switch (editSubType) {
    case ZQPDFEditSubModeType::add:
        // Adding takes the manager's default model and then runs through the edit case; an edit
        // uses the backgroundData its caller has set.
        m_property->backgroundData = ZQBackgroundManager::manager().defaultModel;
        [[fallthrough]];
    case ZQPDFEditSubModeType::edit:
        m_property->editSubType = editSubType;
        m_property->reloadData();
        backgroundModel = m_property->backgroundData;
        break;
    case ZQPDFEditSubModeType::templates:
        m_templates->reloadData();
        m_property->editSubType = editSubType;
        backgroundModel = m_templates->selectedBackground;
        break;
    case ZQPDFEditSubModeType::none: break;
    }
    ZQEditDocumentController* preview = documentPreview();
    preview->pdfDocument = pdfDocument;
    preview->pdfViewCurrentIndex = pdfViewCurrentIndex;
    preview->refreshPreview();
    updatePreviewBackground();
    tellUpdated();
}

// Brings the document's background in line with backgroundModel and validPageString. Unlike the
// watermark preview it covers the whole chosen range, not just the page in view.
void ZQBackgroundController::updatePreviewBackground()
{
    if (!pdfDocument)
        return;
    // The background object belongs to one document, so it is fetched again only when the document
    // changes and reused for later updates.
    if (m_backgroundDocument != pdfDocument) {
        m_backgroundDocument = pdfDocument;
        m_background = TPDFDocumentMarks::background(pdfDocument);
    }
    if (!m_background)
        return;
    // No model or no page range means that no background is to be seen, so an existing one is
    // cleared and the pages are redrawn.
    if (!backgroundModel || !validPageString) {
        if (m_background->hasBackground())
            m_background->clear();
        documentPreview()->redrawPreview();
        return;
    }
    // The settings and the pages are all in place before update() is called, and the redraw comes
    // last to show the result.
    ZQBackgroundManager::configBackground(*m_background, *backgroundModel);
    m_background->setIsAllowsView(true);
    m_background->setPageString(validPageString);
    m_background->update();
    documentPreview()->redrawPreview();
}

// Type 1 needs an image path; for other types having a model is enough.
bool ZQBackgroundController::canApply() const
{
    if (!backgroundModel)
        return false;
    if (backgroundModel->type == 1)
        return backgroundModel->imagePath.has_value();
    return true;
}

void ZQBackgroundController::tellMode()
{
    if (delegate)
        delegate->zqBackgroundControllerDidUpdateMode(this);
}

void ZQBackgroundController::tellUpdated()
{
    if (delegate)
        delegate->zqBackgroundControllerDidBGDataUpdated(this);
}

// The panel's model is taken over first, because both the preview and the delegate's view of the
// mode rest on backgroundModel.
void ZQBackgroundController::backgroundPropertyControllerDidUpdate(ZQBackgroundPropertyController* panel)
{
    backgroundModel = panel->backgroundData;
    updatePreviewBackground();
    tellUpdated();
}

void ZQBackgroundController::backgroundPropertyControllerDidChangetoTemplate(ZQBackgroundPropertyController*)
{
    editSubType = ZQPDFEditSubModeType::templates;
    showEditSubTypeView();
    tellMode();
    backgroundModel = m_templates->selectedBackground;
    reloadEditMode();
}

// The selection has to be set before reloadEditMode, which copies it into backgroundModel and
// draws it.
void ZQBackgroundController::backToList(const ZQBackgroundManager::Model& selected)
{
    editSubType = ZQPDFEditSubModeType::templates;
    showEditSubTypeView();
    tellMode();
    m_templates->selectedBackground = selected;
    reloadEditMode();
}

void ZQBackgroundController::backgroundPropertyControllerSaveTemplateSuccess(ZQBackgroundPropertyController*,
                                                                             const ZQBackgroundManager::Model& model)
{
    showToast();
    backToList(model);
    // While adding, the panel works on the default model object itself. A fresh one is put in its
    // place, so the next background does not start from the object used for this template.
    ZQBackgroundManager::manager().defaultModel = std::make_shared<ZQBackgroundModel>();
    if (delegate)
        delegate->zqBackgroundControllerDidSelectedChanged(this);
}

// Finishing and cancelling take the same way back, with the panel's model selected in the list.
void ZQBackgroundController::backgroundPropertyControllerFinishTemplateEdit(ZQBackgroundPropertyController* panel)
{
    backToList(panel->backgroundData);
}

void ZQBackgroundController::backgroundPropertyControllerCancelTemplateEdit(ZQBackgroundPropertyController* panel)
{
    backToList(panel->backgroundData);
}

std::optional<QVariantMap> ZQBackgroundController::fetchCurrentBackgroundPageRangeInfo(ZQBackgroundPropertyController*)
{
    return delegate ? delegate->fetchCurrentBackgroundPageRangeInfo(this) : std::nullopt;
}

// The new selection is drawn before the delegate is told, so it finds the preview up to date.
void ZQBackgroundController::templateControllerDidSelectedChanged(ZQBGTemplateController*)
{
    backgroundModel = m_templates->selectedBackground;
    updatePreviewBackground();
    if (delegate)
        delegate->zqBackgroundControllerDidSelectedChanged(this);
    tellUpdated();
}

void ZQBackgroundController::templateControllerDidAddData(ZQBGTemplateController*)
{
    editSubType = ZQPDFEditSubModeType::add;
    showEditSubTypeView();
    tellMode();
    m_property->originalDataDict.reset();
    m_property->backgroundData = ZQBackgroundManager::manager().defaultModel;
    // The list is reloaded here because reloadEditMode does so only for the templates sub type;
    // otherwise it would keep showing the old selection.
    m_templates->selectedBackground = nullptr;
    m_templates->reloadData();
    reloadEditMode();
}

// The model must not be null. Dictionary and model are set before reloadEditMode loads the panel,
// and the list's selection is cleared because the panel now supplies the background.
void ZQBackgroundController::templateControllerDidEditData(ZQBGTemplateController*, const ZQBackgroundManager::Model& model)
{
    editSubType = ZQPDFEditSubModeType::edit;
    showEditSubTypeView();
    tellMode();
    m_property->originalDataDict = ZQBackgroundManager::templateDictionary(*model);
    m_property->backgroundData = model;
    m_templates->selectedBackground = nullptr;
    m_templates->reloadData();
    reloadEditMode();
}

void ZQBackgroundController::editControllerDidExitClicked(ZQEditDocumentController*)
{
    if (delegate)
        delegate->zqBackgroundControllerDidChooseExit(this);
}

void ZQBackgroundController::editControllerDidApplyClicked(ZQEditDocumentController*)
{
    if (delegate)
        delegate->zqBackgroundControllerDidChooseApply(this);
}
