/*
 * Runs the Convert tool's settings panel: a format menu, the settings of the chosen format and an
 * Apply or Cancel button. A menu choice goes to the presenter, which writes the format into its
 * model and calls back, and reloadData then swaps in the item view for that format. Item views are
 * made on first need and kept, and their callbacks write choices into the shared model. Apply
 * starts a short timer; when it fires, the settings are collected, the needed components are
 * checked and the model goes to batchExport. While isDisable() holds, the controls are locked and
 * Cancel takes the place of Apply.
 */
#include "batch/ZQBatchConvertPDFView.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "convert/settings/ZQConvertSettingView.h"
#include "ocr/panels/ZQOCRComponents.h"
#include "shell/AppLocalizedString.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQAlertTool.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The button gets no text here; updateUILanguage fills it in, so that has to run before the panel
// is shown.
ComponentButton* makeButton(QWidget* parent, std::function<void()> action)
{
    auto* button = new ComponentButton(parent);
    button->setProperties(std::make_shared<ComponentButtonProperty>(componentButtonType::primary, ComponentSize::m,
                                                                    ComponentState::normal, false, false, false, false,
                                                                    QString(), std::nullopt, false, QString()));
    button->setFixedHeight(32);
    button->setTarget(parent, [action = std::move(action)](ComponentButton*) { action(); });
    return button;
}

}  // namespace

// --- the presenter ---

const std::shared_ptr<ZQBatchConvertPDFViewModel>& ZQBatchConvertPDFViewPresenter::modelData()
{
    // Made on first use and then kept, so repeated format choices change one model and the
    // settings already in it survive.
    if (!m_modelData)
        m_modelData = std::make_shared<ZQBatchConvertPDFViewModel>();
    return m_modelData;
}

void ZQBatchConvertPDFViewPresenter::chooseFormatTitle(const QString& title)
{
    // The type is stored before the delegate is called, because the panel picks its item view from
    // this field.
    modelData()->convertPDFType = zqBatchConvertPDFTypeFromTitle(title);
    if (delegate)
        delegate->showDataWithPresenter(this, modelData());
}

// --- the settings views of the formats ---

ZQBatchConvertPDFItemView::ZQBatchConvertPDFItemView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

// Puts a format's setting view into this item view and wires its callbacks. With reportOCR false,
// as for CSV and image, the OCR switch still resizes its area but nothing is passed on to the
// panel. The forwarding lambdas look up this object's callbacks when they fire, so the panel may
// set them after construction.
void ZQBatchConvertPDFItemView::embed(ZQConvertSettingView* view, bool reportOCR)
{
    m_settingView = view;
    view->isBatch = true;
    // Each file keeps its own range in the list: the setting view's range row is not shown.
    if (view->pageRangeItemView())
        view->pageRangeItemView()->parentWidget()->hide();
    layout()->addWidget(view);
    view->setCurrentLanguage(QString());
    // The lambdas are stored in the setting view, so they hold a QPointer and do nothing once this
    // item view is gone.
    QPointer<ZQBatchConvertPDFItemView> weak = this;
    view->ocrSwitchCallback = [weak, reportOCR](bool on) {
        if (!weak)
            return;
        weak->m_settingView->updateOCRAreaHeight(on, true);
        if (reportOCR && weak->ocrSwitchCallback)
            weak->ocrSwitchCallback(on);
    };
    // Without reporting, the auto-detection and language callbacks are left as they were.
    if (!reportOCR)
        return;
    view->autoSwitchCallback = [weak](bool on) {
        if (weak && weak->autoSwitchCallback)
            weak->autoSwitchCallback(on);
    };
    view->languagesDidChange = [weak](const QStringList& codes) {
        if (weak && weak->languagesDidChange)
            weak->languagesDidChange(codes);
    };
}

void ZQBatchConvertPDFItemView::setIsDisable(bool disable)
{
    m_disable = disable;
    reloadData();
}

void ZQBatchConvertPDFItemView::reloadData()
{
    // A format without its own view class gets a plain item view with no setting view, which is
    // why the methods here test for null.
    if (!m_settingView)
        return;
    m_settingView->isDisable = m_disable;
    m_settingView->updateDisableState();
}

// Called at the start of a run to bring the setting view's values into the model, including those
// that no callback has written.
void ZQBatchConvertPDFItemView::updateData()
{
    if (m_settingView)
        m_settingView->fillBatchModel(*data);
}

// Tells the panel to keep Apply disabled: OCR is on, automatic detection is off and no language is
// chosen. Turning detection on, picking one language or turning OCR off lifts the block. A view
// without OCR controls never blocks.
bool ZQBatchConvertPDFItemView::blocksRun() const
{
    if (!m_settingView || !m_settingView->ocrItemController())
        return false;
    const ZQOCRLanguageModel& ocr = *m_settingView->ocrItemController()->model();
    return ocr.allowOCR && !ocr.autoDetect && ocr.languageCodes.isEmpty();
}

ZQBatchConverPDFWordView::ZQBatchConverPDFWordView(QWidget* parent) : ZQBatchConvertPDFItemView(parent)
{
    auto* view = ZQConvertSettingView::create<ZQConvertWordSettingView>(this);
    embed(view);
    QPointer<ZQBatchConverPDFWordView> weak = this;
    view->layoutSettingAction = [weak](int index) {
        if (!weak)
            return;
        // Index 0 is flowing text and 1 is page layout; any other index leaves the earlier choice
        // alone.
        if (index == 0)
            weak->data->layoutSettingType = ZQBatchLayoutSettingType::flowingText;
        else if (index == 1)
            weak->data->layoutSettingType = ZQBatchLayoutSettingType::pageLayout;
    };
}

ZQBatchConverPDFExcelView::ZQBatchConverPDFExcelView(QWidget* parent) : ZQBatchConvertPDFItemView(parent)
{
    auto* view = ZQConvertSettingView::create<ZQConvertExcelSettingView>(this);
    embed(view);
    QPointer<ZQBatchConverPDFExcelView> weak = this;
    view->typeAction = [weak](ZQConvertExcelSettingView*, int index) {
        // The first choice means all content; every other index clears the flag.
        if (weak)
            weak->data->excelContent = index == 0;
    };
    view->allContentTypeAction = [weak](ZQConvertExcelSettingView*, int index) {
        // The second choice, index 1, puts everything on one sheet. Other indexes than 0 and 1 are
        // ignored.
        if (weak && (index == 0 || index == 1))
            weak->data->isAllInOneSheet = index == 1;
    };
    view->onlyTablesTypeAction = [weak](ZQConvertExcelSettingView*, int index) {
        // The index is stored as it is, so the order of the three choices in the setting view is
        // part of the model's meaning.
        if (weak && index >= 0 && index <= 2)
            weak->data->excelWorksheet = index;
    };
}

ZQBatchConverPDFCSVView::ZQBatchConverPDFCSVView(QWidget* parent) : ZQBatchConvertPDFItemView(parent)
{
    auto* view = ZQConvertSettingView::create<ZQConvertCSVSettingView>(this);
    embed(view, false);
    QPointer<ZQBatchConverPDFCSVView> weak = this;
    // Unlike the Excel view, this takes any index other than 0 as one sheet.
    view->selectedSheetIndexAction = [weak](ZQConvertCSVSettingView*, int index) {
        if (weak)
            weak->data->isAllInOneSheet = index != 0;
    };
}

ZQBatchConverPDFPPTView::ZQBatchConverPDFPPTView(QWidget* parent) : ZQBatchConvertPDFItemView(parent)
{
    // No format callback is needed here. The panel uses this class for PPT, RTF, text and Markdown
    // alike, with a separate instance for each.
    embed(ZQConvertSettingView::create<ZQConvertPPTsSettingView>(this));
}

ZQBatchConverPDFImageView::ZQBatchConverPDFImageView(QWidget* parent) : ZQBatchConvertPDFItemView(parent)
{
    auto* view = ZQConvertSettingView::create<ZQConvertImageSettingView>(this);
    embed(view, false);
    QPointer<ZQBatchConverPDFImageView> weak = this;
    view->imageTypeAction = [weak](int index) {
        // Image types are numbered from 7 to 14, so the third format, index 2, is stored as 9. An
        // index outside 0 to 7 falls back to 7.
        if (weak)
            weak->data->imageType = index >= 0 && index <= 7 ? 7 + index : 7;
    };
    view->resolutionAction = [weak](int index) {
        // Stores the position in the resolution list, not a DPI number.
        if (weak)
            weak->data->imageDpiIndex = index;
    };
}

void ZQBatchConverPDFImageView::reloadData()
{
    ZQBatchConvertPDFItemView::reloadData();
    // The cast holds because the constructor embeds a ZQConvertImageSettingView and nothing else
    // in this class replaces it.
    auto* view = static_cast<ZQConvertImageSettingView*>(settingView());
    // Counts the type's distance from jpeg: jpeg itself gives 0 and selects 7, the type three
    // places on gives 3 and selects 10. A type outside that run of eight selects 7.
    const int single = int(type) - int(ZQBatchConvertPDFType::jpeg);
    view->selectedFormatIndex = 0;
    view->selectFormat(single >= 0 && single <= 7 ? 7 + single : 7);
}

ZQBatchHtmlView::ZQBatchHtmlView(QWidget* parent) : ZQBatchConvertPDFItemView(parent)
{
    embed(ZQConvertSettingView::create<ZQConvertHtmlSettingView>(this));
}

ZQBatchJsonView::ZQBatchJsonView(QWidget* parent) : ZQBatchConvertPDFItemView(parent)
{
    auto* view = ZQConvertSettingView::create<ZQConvertJsonSettingView>(this);
    embed(view);
    QPointer<ZQBatchJsonView> weak = this;
    // Index 1 extracts tables; every other index means text.
    view->jsonSettingAction = [weak](int index) {
        if (weak)
            weak->data->jsonType = index == 1 ? ZQBatchJsonSettingType::extractTables : ZQBatchJsonSettingType::extractText;
    };
}

// --- the panel ---

const QList<ZQBatchConvertPDFType>& ZQBatchConvertPDFView::formats()
{
    using F = ZQBatchConvertPDFType;
    // The order of the menu. reloadData uses a format's position here as its menu index, so the
    // menu has to be filled from this same list.
    static const QList<F> list{F::word, F::excel, F::ppt,  F::image, F::rtf,
                               F::csv,  F::html,  F::text, F::markdown, F::json};
    return list;
}

ZQBatchConvertPDFView::ZQBatchConvertPDFView(QWidget* parent) : ZQBatchSettingItemView(parent)
{
    // Set before anything can choose a format; without it a choice would change the model but not
    // the panel.
    presenter.delegate = this;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* head = new QWidget(this);
    auto* headLayout = new QVBoxLayout(head);
    headLayout->setContentsMargins(16, 16, 16, 8);
    headLayout->setSpacing(8);
    m_title = ZQOCRComponents::label(head, QStringLiteral("mac/body-m-bold"));
    headLayout->addWidget(m_title);
    m_formatLabel = ZQOCRComponents::label(head, QStringLiteral("mac/body-s-medium"));
    headLayout->addWidget(m_formatLabel);
    m_formats = ZQOCRComponents::select(head, this, false, false);
    QStringList titles;
    // The titles stay untranslated raw values, because the picked item's text is what
    // chooseFormatTitle turns back into a format.
    for (const ZQBatchConvertPDFType format : formats())
        titles << zqBatchConvertPDFTypeRawValue(format);
    MenuItems items = ZQOCRComponents::textItems(titles);
    for (const auto& item : items)
        item->identifier = QStringLiteral("1");
    m_formats->updateMenuItemsArr(items);
    m_formats->selectItemAtIndex(0, false);
    m_formats->reloadData();
    headLayout->addWidget(m_formats);
    layout->addWidget(head);

    m_itemContent = new QWidget(this);
    m_itemContent->setObjectName(QStringLiteral("itemContentView"));
    auto* itemLayout = new QVBoxLayout(m_itemContent);
    itemLayout->setContentsMargins(0, 0, 0, 0);
    // The settings area takes all spare height, which holds the button bar at the bottom.
    layout->addWidget(m_itemContent, 1);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("convertBackgroundView"));
    auto* barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(16, 12, 16, 12);
    m_convert = makeButton(bar, [this] { convertAction(); });
    m_cancel = makeButton(bar, [this] { cancelButtonAction(); });
    m_cancel->hide();
    barLayout->addWidget(m_convert);
    barLayout->addWidget(m_cancel);
    layout->addWidget(bar);

    // Starting a running QTimer restarts it, so several clicks within the delay lead to a single
    // run.
    m_convertDelay.setSingleShot(true);
    m_convertDelay.setInterval(kConvertDelayMs);
    QObject::connect(&m_convertDelay, &QTimer::timeout, this, [this] { performConvertAction(); });
    // These two come last: they use the labels, buttons, menu and content layout made above, and
    // reloadData creates the first item view.
    updateUILanguage();
    reloadData();
}

void ZQBatchConvertPDFView::setSubType(const QVariant& subType)
{
    ZQBatchSettingItemView::setSubType(subType);
    using F = ZQBatchConvertPDFType;
    F format = F::word;
    // Only int and long long values are read as a format number; a number held as text, or no
    // value, gives Word.
    if (subType.typeId() == QMetaType::Int || subType.typeId() == QMetaType::LongLong) {
        const qlonglong n = subType.toLongLong();
        if (n == 1)
            format = F::excel;
        else if (n == 2)
            format = F::ppt;
        else if (n == 3)
            format = F::rtf;
        else if (n == 4)
            format = F::csv;
        else if (n == 5)
            format = F::html;
        else if (n == 6)
            format = F::text;
        else if (n >= 7 && n <= 14)
            format = F::image;
        else if (n == 15)
            format = F::json;
        else if (n == 16)
            format = F::markdown;
    }
    // Numbers 7 to 14 all end up as the one image format, so 9 opens the image settings. 0,
    // negative numbers and anything above 16 open Word.
    data->convertPDFType = format;
    reloadData();
}

// Finds the kept view of a format or builds it. Each format has its own instance, even where the
// class is shared, so settings made for RTF are still there after a visit to Markdown. The views
// are children of m_itemContent, which deletes them.
ZQBatchConvertPDFItemView* ZQBatchConvertPDFView::itemView(ZQBatchConvertPDFType format)
{
    using F = ZQBatchConvertPDFType;
    ZQBatchConvertPDFItemView* view = nullptr;
    for (ZQBatchConvertPDFItemView* kept : std::as_const(m_items))
        if (kept->type == format)
            view = kept;
    if (!view) {
        switch (format) {
        case F::wordAdvanced:
        case F::word: view = new ZQBatchConverPDFWordView(m_itemContent); break;
        case F::excel: view = new ZQBatchConverPDFExcelView(m_itemContent); break;
        case F::csv: view = new ZQBatchConverPDFCSVView(m_itemContent); break;
        case F::ppt:
        case F::rtf:
        case F::text:
        case F::markdown: view = new ZQBatchConverPDFPPTView(m_itemContent); break;
        case F::html: view = new ZQBatchHtmlView(m_itemContent); break;
        case F::image: view = new ZQBatchConverPDFImageView(m_itemContent); break;
        case F::json: view = new ZQBatchJsonView(m_itemContent); break;
        default: view = new ZQBatchConvertPDFItemView(m_itemContent); break;
        }
        // Presenter and model are set before the view is shown, since its callbacks write through
        // `data` without a null check.
        view->presenter = &presenter;
        view->data = data;
        m_items << view;
        QPointer<ZQBatchConvertPDFView> weak = this;
        // One handler serves all three OCR callbacks, as each of those changes can turn blocksRun
        // on or off.
        auto update = [weak] {
            if (weak)
                weak->updateConvertButtonState();
        };
        view->ocrSwitchCallback = [update](bool) { update(); };
        view->autoSwitchCallback = [update](bool) { update(); };
        view->languagesDidChange = [update](const QStringList&) { update(); };
        view->hide();
    }
    // The search above goes by this field, so it has to be set for the view to be found again. The
    // disabled state is passed on at each lookup because a hidden view misses changes made while
    // another one is shown.
    view->type = format;
    view->setIsDisable(isDisable());
    return view;
}

void ZQBatchConvertPDFView::reloadData()
{
    if (!m_current || m_current->type != data->convertPDFType || m_items.isEmpty()) {
        ZQBatchConvertPDFItemView* next = itemView(data->convertPDFType);
        // Hide the old view before showing the next one, or both would share the content area.
        if (m_current && m_current != next)
            m_current->hide();
        // A kept view may already be in the layout; Qt removes it from its old place when it is
        // added again, so it is not laid out twice.
        if (m_current != next)
            m_itemContent->layout()->addWidget(next);
        next->show();
        m_current = next;
    }
    updateConvertButtonState();
    // A format missing from the menu, such as wordAdvanced, gives -1 and the menu keeps its
    // present choice.
    const int shown = int(formats().indexOf(data->convertPDFType));
    if (shown >= 0)
        m_formats->selectItemAtIndex(shown, false);
    // A kept view may still hold an earlier model. Pointing it at the current one makes its
    // callbacks and updateData write to the object that batchExport receives.
    m_current->data = data;
    m_current->reloadData();
    m_formats->properties()->isDisabled = isDisable();
    m_formats->reloadData();
}

// Has to be called when the OCR settings or the file list change; Apply needs at least one file
// and a settings view that does not block.
void ZQBatchConvertPDFView::updateConvertButtonState()
{
    ZQOCRComponents::setDisabled(m_convert, (m_current && m_current->blocksRun()) || filesData().isEmpty());
}

// Passes the present isDisable() value to the menu, the shown settings and the buttons. Hidden
// item views are left alone and catch up in itemView when they are next chosen.
void ZQBatchConvertPDFView::bacthProcessingNotification()
{
    m_formats->properties()->isDisabled = isDisable();
    m_formats->reloadData();
    if (m_current)
        m_current->setIsDisable(isDisable());
    ZQOCRComponents::setDisabled(m_convert, isDisable());
    updateCancelButtonState();
}

void ZQBatchConvertPDFView::updateCancelButtonState()
{
    // Both lines read the same flag, so exactly one of the two buttons is unhidden.
    m_convert->setHidden(isDisable());
    m_cancel->setHidden(!isDisable());
}

// Also sets the label colours and the button texts. The menu is not touched, since its titles are
// raw values that have to match in any language.
void ZQBatchConvertPDFView::updateUILanguage()
{
    m_title->setText(appLocalizedString(QStringLiteral("Convert")));
    m_formatLabel->setText(appLocalizedString(QStringLiteral("Formats:")));
    ZQOCRComponents::colourLabel(m_title, QStringLiteral("colorText/2"));
    ZQOCRComponents::colourLabel(m_formatLabel, QStringLiteral("colorText/2"));
    m_convert->properties()->buttonText = appLocalizedString(QStringLiteral("Apply"));
    m_convert->configProperty(true);
    m_cancel->properties()->buttonText = appLocalizedString(QStringLiteral("Cancel"));
    m_cancel->configProperty(true);
}

void ZQBatchConvertPDFView::componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item)
{
    // Selects inside the settings views are not handled here; only the format menu leads to the
    // presenter.
    if (select != m_formats || !item)
        return;
    presenter.chooseFormatTitle(item->text);
}

void ZQBatchConvertPDFView::showDataWithPresenter(ZQBatchConvertPDFViewPresenter*,
                                                  const std::shared_ptr<ZQBatchConvertPDFViewModel>& chosen)
{
    // From the first menu choice on, the panel edits the presenter's own model object.
    data = chosen;
    reloadData();
    m_current->reloadData();
}

// Only starts the delay; the work is in performConvertAction, which runs on the timer's timeout.
void ZQBatchConvertPDFView::convertAction()
{
    m_convertDelay.start();
}

void ZQBatchConvertPDFView::performConvertAction()
{
    if (!m_current)
        return;
    // The settings are read first, so the model is complete whichever way the component check goes
    // on.
    m_current->updateData();
    // The layout component is asked for on each run, the OCR one only when the shown settings
    // allow OCR.
    Types types{ZQResourceDownloadType::layout};
    ZQConvertSettingView* settings = m_current->settingView();
    if (settings && settings->ocrItemController() && settings->ocrItemController()->model()->allowOCR)
        types << ZQResourceDownloadType::ocr;
    // The callbacks may run after the panel is gone, hence the weak pointer. The first goes back
    // through convertAction, so the delay, the reading of the settings and the check are all
    // repeated. The second passes on the model the panel holds at that moment.
    QPointer<ZQBatchConvertPDFView> weak = this;
    checkComponentsThen(
        types,
        [weak] {
            if (weak)
                weak->convertAction();
        },
        [weak] {
            if (weak && weak->batchExport)
                weak->batchExport(weak, weak->data);
        });
}

void ZQBatchConvertPDFView::cancelButtonAction()
{
    if (cancelAction)
        cancelAction(this);
    // Runs after cancelAction so that the buttons follow the state it leaves: if isDisable() is
    // still true, Cancel stays visible.
    updateCancelButtonState();
}
