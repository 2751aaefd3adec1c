/*
 * Builds the batch window's settings panels and the host that swaps them. State flows down: the
 * host keeps the chosen tool, rows, sub-choice and run flag, and fetches a panel that is created
 * on first use and reused afterwards. The base class stores rows and run flag, then calls a
 * virtual hook, reloadData or bacthProcessingNotification, in which a panel redraws itself.
 * Results flow up through batchExport and cancelAction, which the host installs only after a panel
 * is constructed, so the panels here test them at the moment of the click.
 */
#include "batch/ZQBatchSettingView.h"

#include "batch/ZQBatchConvertPDFView.h"
#include "batch/ZQBatchImageToPDFView.h"
#include "batch/ZQBatchManager.h"
#include "batch/ZQBatchMarkPanels.h"
#include "compress/ZQCompressContentView.h"
#include "compress/ZQCompressSettingModel.h"
#include "ocr/jobs/ZQOCRModel.h"
#include "ocr/panels/ZQBatchOCRView.h"
#include "security/ZQSecurityContentView.h"
#include "tools/ZQAlertTool.h"
#include "tools/extensions/ZQViewExtensions.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentCheckBox.h"
#include "controls/ComponentCheckBoxProperty.h"
#include "shell/AppLocalizedString.h"
#include "theme/ComponentLibrary.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <array>


namespace {

// The bold title line of a panel.
QLabel* makeTitle(QWidget* panel, QVBoxLayout* layout)
{
    auto* title = new QLabel(panel);
    QFont font = title->font();
    font.setWeight(QFont::Medium);
    title->setFont(font);
    layout->addWidget(title);
    return title;
}

// A primary button of size M at the foot of a panel, titled by its key.
ComponentButton* makeFootButton(QWidget* panel, QVBoxLayout* layout, const QString& key, std::function<void()> action)
{
    auto* button = new ComponentButton(panel);
    // The key goes in as plain text here; the panels' constructors end with updateUILanguage,
    // which puts the localised caption in its place.
    button->setProperties(std::make_shared<ComponentButtonProperty>(componentButtonType::primary, ComponentSize::m,
                                                                    ComponentState::normal, true, false, false, false,
                                                                    key, std::nullopt, false, QString()));
    button->setFixedHeight(32);
    button->setTarget(panel, [action = std::move(action)](ComponentButton*) { action(); });
    layout->addWidget(button);
    return button;
}

// Changes to the shared properties object are followed by reloadData on the button. An empty key
// keeps the present caption.
void setButton(ComponentButton* button, bool disabled, const QString& key = QString())
{
    button->properties()->isDisabled = disabled;
    if (!key.isEmpty())
        button->properties()->buttonText = appLocalizedString(key);
    button->reloadData();
}

QVBoxLayout* panelLayout(QWidget* panel)
{
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    return layout;
}

}  // namespace

// --- the panel base ---

ZQBatchSettingItemView::ZQBatchSettingItemView(QWidget* parent) : QWidget(parent)
{
    // Held as replaceable functions, so checkComponentsThen can run without the real download
    // manager or a modal alert.
    checkResources = [](const Types& types, ZQResourceDownloadManager::TypesCompletion completion) {
        ZQResourceDownloadManager::checkResources(types, std::move(completion));
    };
    downloadResources = [](const Types& types, QWidget* window, std::function<void()> done) {
        ZQResourceDownloadManager::downloadAfterDelay(types, window, std::move(done));
    };
    showWarning = [](const QString& message) {
        ZQAlertTool::runModel(ZQAlertTool::Warning, message, QString(), {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
    };
}

// Exactly one of four things follows the check: nothing if the panel is gone, a warning on an
// error, a download offer if components are missing, or proceed. The error is tested first, so the
// missing list is not looked at after a failed check.
void ZQBatchSettingItemView::checkComponentsThen(const Types& types, std::function<void()> again, std::function<void()> proceed)
{
    QWidget* cover = window();
    // The half-transparent cover follows the theme: a window colour of lightness 40 gets black,
    // one of 240 gets white, both at alpha 128.
    ZQViewExtensions::beginLoadingWithBackgroundColor(
        cover, palette().color(QPalette::Window).lightness() < 128 ? QColor(0, 0, 0, 128) : QColor(255, 255, 255, 128));
    // The completion may run after the panel or its window has been destroyed, so both are held
    // weakly and tested separately.
    QPointer<ZQBatchSettingItemView> weak = this;
    QPointer<QWidget> coverWeak = cover;
    checkResources(types, [weak, coverWeak, again = std::move(again), proceed = std::move(proceed)](
                              const Types& missing, const std::optional<ZQResourceError>& error) {
        // The cover comes off before the panel is tested, because the window can outlive the panel
        // and would otherwise stay covered.
        if (coverWeak)
            ZQViewExtensions::endLoading(coverWeak);
        if (!weak)
            return;
        if (error) {
            weak->showWarning(appLocalizedString(QStringLiteral("Please check your network connection and try again.")));
            return;
        }
        if (!missing.isEmpty()) {
            // After the download the caller's `again` runs rather than `proceed`, so the caller
            // decides whether to start over with a new check.
            weak->downloadResources(missing, weak->window(), again);
            return;
        }
        proceed();
    });
}

void ZQBatchSettingItemView::setFilesData(const QList<ZQBatchRow>& rows)
{
    // The rows are stored before the hook runs, since overrides read them through filesData().
    m_files = rows;
    reloadData();
}

void ZQBatchSettingItemView::setIsDisable(bool disable)
{
    // The flag is stored first because the overrides ask isDisable() for the new state. The hook
    // runs even when the value is unchanged.
    m_disable = disable;
    bacthProcessingNotification();
}

// --- Batch Remove ---

ZQBatchRemoveView::ZQBatchRemoveView(QWidget* parent) : ZQBatchSettingItemView(parent)
{
    auto* layout = panelLayout(this);
    m_title = makeTitle(this, layout);
    // The order of this list is the order of the boxes on the panel. Their text stays empty until
    // updateUILanguage looks each one up by its option bit.
    for (const int64_t option : {ZQBatchRemoveOptions::security, ZQBatchRemoveOptions::watermark, ZQBatchRemoveOptions::background,
                                 ZQBatchRemoveOptions::headerAndFooter, ZQBatchRemoveOptions::batesNumber}) {
        auto* box = new ComponentCheckBox(this);
        box->setProperties(std::make_shared<ComponentCheckBoxProperty>(ComponentSize::s, ComponentState::normal, false,
                                                                       false, QString(), componentCheckboxType::unselected));
        box->setFixedHeight(22);
        // The click changes data->options, and reloadData then draws the box from it; the record,
        // not the box, holds the choice.
        box->setTarget(this, [this, option](ComponentCheckBox*) { toggle(option); });
        layout->addWidget(box);
        m_boxes << std::pair{option, box};
    }
    layout->addStretch();
    m_remove = makeFootButton(this, layout, QStringLiteral("Apply"), [this] { removeButtonAction(); });
    updateUILanguage();
}

// Gives null for a bit that has no box, so callers test the result.
ComponentCheckBox* ZQBatchRemoveView::checkBox(int64_t option) const
{
    for (const auto& [bit, box] : m_boxes)
        if (bit == option)
            return box;
    return nullptr;
}

void ZQBatchRemoveView::setSubType(const QVariant& subType)
{
    ZQBatchSettingItemView::setSubType(subType);
    // An opener presets the marks; anything but a whole number chooses none.
    bool whole = false;
    // The type is tested before converting because QVariant would also turn the string "3" into 3.
    // Only Int and LongLong values pass; an empty variant gives 0 and so clears earlier ticks.
    const qlonglong value = subType.typeId() == QMetaType::Int || subType.typeId() == QMetaType::LongLong
                                ? subType.toLongLong(&whole)
                                : 0;
    data->options = ZQBatchRemoveOptions(whole ? value : 0);
    reloadData();
}

bool ZQBatchRemoveView::anyMarkChosen() const
{
    // A preset is stored as it comes and may carry other bits. The mask makes only the five marks
    // shown here count as a choice.
    return (data->options.rawValue() & (ZQBatchRemoveOptions::security | ZQBatchRemoveOptions::watermark | ZQBatchRemoveOptions::background |
                                        ZQBatchRemoveOptions::headerAndFooter | ZQBatchRemoveOptions::batesNumber)) != 0;
}

void ZQBatchRemoveView::reloadData()
{
    // When idle, the button needs at least one row and one mark: three rows with no mark leave it
    // disabled. During a run the first test is false, so it stays enabled and can serve as Cancel.
    m_remove->properties()->isDisabled = !isDisable() && (filesData().isEmpty() || !anyMarkChosen());
    m_remove->reloadData();
    for (const auto& [bit, box] : m_boxes) {
        box->properties()->checkboxType =
            data->options.contains(bit) ? componentCheckboxType::selected : componentCheckboxType::unselected;
        box->reloadData();
    }
}

// The boxes lock during a run while the button stays usable. Its enabled rule must match the one
// in reloadData, as either method may be the last to run.
void ZQBatchRemoveView::bacthProcessingNotification()
{
    for (const auto& [bit, box] : m_boxes) {
        box->properties()->isDisabled = isDisable();
        box->reloadData();
    }
    // While a run is under way the button cancels it.
    m_remove->properties()->buttonText = appLocalizedString(isDisable() ? QStringLiteral("Cancel") : QStringLiteral("Apply"));
    m_remove->properties()->isDisabled = !isDisable() && (filesData().isEmpty() || !anyMarkChosen());
    m_remove->reloadData();
}

void ZQBatchRemoveView::updateUILanguage()
{
    m_title->setText(appLocalizedString(QStringLiteral("Batch Remove")));
    const std::array<std::pair<int64_t, const char*>, 5> titles{{
        {ZQBatchRemoveOptions::security, "Security"},
        {ZQBatchRemoveOptions::watermark, "Watermark"},
        {ZQBatchRemoveOptions::background, "Background"},
        {ZQBatchRemoveOptions::headerAndFooter, "Header & Footer"},
        {ZQBatchRemoveOptions::batesNumber, "Bates Number"},
    }};
    for (const auto& [bit, key] : titles)
        if (ComponentCheckBox* box = checkBox(bit)) {
            box->properties()->text = appLocalizedString(QString::fromLatin1(key));
            box->configProperty(true);
        }
    // The button's caption depends on the run state, so it is localised there and not with the
    // titles above.
    bacthProcessingNotification();
    reloadData();
}

void ZQBatchRemoveView::toggle(int64_t option)
{
    // The marks are frozen during a run, even if this is called directly and not through a locked
    // box.
    if (isDisable())
        return;
    data->options.toggle(option);
    reloadData();
}

void ZQBatchRemoveView::removeButtonAction()
{
    // The method is public and can be called without a click, so the button's state is checked
    // again here.
    if (m_remove->properties()->isDisabled)
        return;
    if (isDisable()) {
        if (cancelAction)
            cancelAction(this);
    } else if (batchExport) {
        // Hands over the panel's own shared record, not a copy.
        batchExport(this, data);
    }
}

// --- Security ---

ZQBatchSecurityView::ZQBatchSecurityView(QWidget* parent) : ZQBatchSettingItemView(parent)
{
    auto* layout = panelLayout(this);
    m_title = makeTitle(this, layout);
    m_content = new ZQSecurityContentView(this);
    // Each text change reported by the content view re-evaluates the Apply button.
    m_content->textDidChangedAction = [this](ZQSecurityContentView*) { updateEncryptButtonEnabledState(); };
    layout->addWidget(m_content);
    layout->addStretch();
    m_encrypt = makeFootButton(this, layout, QStringLiteral("Apply"), [this] { encryptButtonAction(); });
    updateUILanguage();
}

void ZQBatchSecurityView::updateUILanguage()
{
    m_title->setText(appLocalizedString(QStringLiteral("Encrypt")));
    m_content->updateUILanguage();
    m_encrypt->properties()->buttonText = appLocalizedString(QStringLiteral("Apply"));
    m_encrypt->reloadData();
}

void ZQBatchSecurityView::reloadData()
{
    if (filesData().isEmpty()) {
        setButton(m_encrypt, true);
        return;
    }
    updateEncryptButtonEnabledState();
}

void ZQBatchSecurityView::bacthProcessingNotification()
{
    m_content->setIsDisable(isDisable());
    m_content->reloadData();
    setButton(m_encrypt, isDisable());
}

// Decides from the password switches and texts whether Apply can be used; rows must be present and
// no run under way.
void ZQBatchSecurityView::updateEncryptButtonEnabledState()
{
    // The content view updates its password state before the model is read; encryptButtonAction
    // keeps the same order.
    m_content->updatePasswordState();
    const ZQSecureEncryptModel& model = *m_content->model();
    // An owner password that is switched off counts as ready; one that is switched on must have
    // text.
    const bool ownerReady = !model.ownerPasswordOn || !model.ownerPassword.isEmpty();
    // With open on as "abc" and owner off, this is ready. With open on as "abc" and owner on but
    // empty, it is not. With open off, the owner password alone must be on and filled, so both
    // switches off is never ready.
    const bool ready = model.openPasswordOn ? !model.openPassword.isEmpty() && ownerReady
                                            : model.ownerPasswordOn && !model.ownerPassword.isEmpty();
    setButton(m_encrypt, !ready || filesData().isEmpty() || isDisable());
}

void ZQBatchSecurityView::encryptButtonAction()
{
    if (m_encrypt->properties()->isDisabled)
        return;
    // Refreshed once more so that the record below is filled from the present password state.
    m_content->updatePasswordState();
    const ZQSecureEncryptModel& model = *m_content->model();
    data->openPasswordString = model.openPassword;
    data->isOpenPassword = model.openPasswordOn;
    data->permissionString = model.ownerPassword;
    data->isPermission = model.ownerPasswordOn;
    namespace Bits = ZQBatchSecurityRestrictOptions;
    // The model says what is allowed while the record holds what is refused, so the pairs below
    // are applied inverted.
    const std::array<std::pair<bool, int64_t>, 6> permissions{{
        {model.printAllowed, Bits::printing},
        {model.editAllowed, Bits::copying},
        {model.allowsDocumentChanges, Bits::documentChanges},
        {model.allowsDocumentAssembly, Bits::documentAssembly},
        {model.allowsFormFieldEntry, Bits::formFieldEntry},
        {model.allowsCommenting, Bits::commenting},
    }};
    // The record is reused between clicks, so each bit must be cleared as well as set. For a bit
    // of 4, allowing turns 5 into 1 and refusing turns 1 into 5; bits outside the table keep their
    // value.
    for (const auto& [allowed, bit] : permissions)
        data->restrictOptions = allowed ? data->restrictOptions & ~bit : data->restrictOptions | bit;
    // Equal texts stop the export, though the record has already been filled. With "abc" as one
    // password and the other empty, the check passes.
    if (data->openPasswordString == data->permissionString) {
        ZQAlertTool::runModel(ZQAlertTool::Critical,
                              appLocalizedString(QStringLiteral("The Open and Owner passwords cannot be the same. Please "
                                                                "change either the Open or the Owner Password.")),
                              QString(), {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
        return;
    }
    if (batchExport)
        batchExport(this, data);
}

// --- Compress ---

ZQBatchCompressView::ZQBatchCompressView(QWidget* parent)
    : ZQBatchSettingItemView(parent), data(std::make_shared<ZQCompressSettingModel>(ZQCompressModelsType::medium))
{
    auto* layout = panelLayout(this);
    m_title = makeTitle(this, layout);
    m_subtitle = new QLabel(this);
    layout->addWidget(m_subtitle);
    m_content = new ZQCompressContentView(this);
    m_content->setIsShowCompressSize(false);
    QPointer<ZQBatchCompressView> self = this;
    // Keeps the public record pointing at the model the content view last reported. The weak
    // pointer covers a call that arrives after the panel is gone.
    m_content->selectTypeAction = [self](const std::shared_ptr<ZQCompressSettingModel>& model, bool) {
        if (self)
            self->data = model;
    };
    layout->addWidget(m_content);
    layout->addStretch();
    m_apply = makeFootButton(this, layout, QStringLiteral("Compress"), [this] { compressButtonAction(); });
    // Unlike Batch Remove, this panel has two foot buttons and shows one at a time. Cancel starts
    // hidden because no run is under way yet.
    m_cancel = makeFootButton(this, layout, QStringLiteral("Cancel"), [this] { cancelButtonAction(); });
    setButton(m_cancel, false);
    m_cancel->hide();
    updateUILanguage();
}

void ZQBatchCompressView::updateUILanguage()
{
    m_title->setText(appLocalizedString(QStringLiteral("Compress")));
    m_subtitle->setText(appLocalizedString(QStringLiteral("Compression Options")));
    m_content->updateUILanguage();
    m_apply->properties()->buttonText = appLocalizedString(QStringLiteral("Compress"));
    m_apply->reloadData();
    m_cancel->properties()->buttonText = appLocalizedString(QStringLiteral("Cancel"));
    m_cancel->reloadData();
}

void ZQBatchCompressView::reloadData()
{
    // The level of the last batch compression, read the same way at every open.
    m_content->setModel(std::make_shared<ZQCompressSettingModel>(ZQCompressSettingModel::savedModelsType()));
    m_content->reloadData();
    // Brings the lock, the Apply state and the button swap in line with the newly set model;
    // setFilesData in the base also arrives here.
    bacthProcessingNotification();
}

void ZQBatchCompressView::bacthProcessingNotification()
{
    m_content->setIsDisable(isDisable());
    m_content->reloadData();
    setButton(m_apply, isDisable() || filesData().isEmpty());
    updateCancelButtonState();
}

// Exactly one of the two buttons is visible, chosen by the run flag alone.
void ZQBatchCompressView::updateCancelButtonState()
{
    m_apply->setVisible(!isDisable());
    m_cancel->setVisible(isDisable());
}

void ZQBatchCompressView::compressButtonAction()
{
    if (m_apply->properties()->isDisabled)
        return;
    // Read from the content view at the click, so the record is current even if no selection was
    // ever reported.
    data = m_content->model();
    // The level is saved before the export, so it is remembered even if the run is cancelled
    // later. The next reloadData starts from it.
    ZQCompressSettingModel::saveModelsType(data->modelsType);
    if (batchExport)
        batchExport(this, data);
}

void ZQBatchCompressView::cancelButtonAction()
{
    if (cancelAction)
        cancelAction(this);
    // The buttons follow isDisable(), not the click: Cancel stays visible until the host clears
    // the run flag.
    updateCancelButtonState();
}

// --- OCR ---

ZQBatchOCRPanel::ZQBatchOCRPanel(QWidget* parent) : ZQBatchSettingItemView(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new ZQBatchOCRView(this);
    // The inner view's callbacks are passed on with this panel as sender. The panel's own callback
    // is looked up on each call, because the host sets it after this constructor has finished.
    m_view->batchExport = [this](ZQBatchOCRView*, const std::shared_ptr<ZQOCRModel>& model) {
        if (batchExport)
            batchExport(this, model);
    };
    m_view->cancelAction = [this](ZQBatchOCRView*) {
        if (cancelAction)
            cancelAction(this);
    };
    layout->addWidget(m_view);
}

void ZQBatchOCRPanel::reloadData()
{
    QStringList paths;
    // Each row is dereferenced without a test, so the list must not contain null rows.
    for (const ZQBatchRow& row : filesData())
        paths << row->filePath;
    m_view->setFilesData(paths);
}

void ZQBatchOCRPanel::bacthProcessingNotification() { m_view->setIsDisable(isDisable()); }

void ZQBatchOCRPanel::updateUILanguage() { m_view->updateUILanguage(); }

// --- the host ---

ZQBatchSettingView::ZQBatchSettingView(QWidget* parent) : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // A stand-by panel so that m_current is never null. Its type is `unknow`, which differs from
    // the host's starting type, so the reloadData below replaces it at once. It is not added to
    // m_items.
    m_current = new ZQBatchSettingItemView(this);
    m_layout->addWidget(m_current);
    reloadData();
}

void ZQBatchSettingView::setType(ZQBatchCollectionViewType type)
{
    m_type = type;
    reloadData();
}

void ZQBatchSettingView::setFilesData(const QList<ZQBatchRow>& rows)
{
    m_files = rows;
    m_hasFiles = true;
    // The shown panel gets the rows directly, since reloadData passes on only a changed type or
    // sub-choice.
    m_current->setFilesData(rows);
    reloadData();
}

void ZQBatchSettingView::setSubType(const QVariant& subType)
{
    m_subType = subType;
    reloadData();
}

void ZQBatchSettingView::setIsDisable(bool disable)
{
    m_disable = disable;
    // m_items holds at most one panel per type, so this reaches the panel of the chosen tool and
    // leaves the others as they are.
    for (ZQBatchSettingItemView* item : std::as_const(m_items))
        if (zqBatchTypeRawValue(item->type) == zqBatchTypeRawValue(m_type))
            item->setIsDisable(disable);
}

// Brings the shown panel in line with m_type and m_subType. Setting the same type again does not
// rebuild or swap anything.
void ZQBatchSettingView::reloadData()
{
    if (zqBatchTypeRawValue(m_current->type) != zqBatchTypeRawValue(m_type)) {
        ZQBatchSettingItemView* next = fetchCurrentView(m_type, m_subType);
        m_layout->removeWidget(m_current);
        // The old panel is only hidden: it remains a child of the host, and its settings are there
        // when its tool is chosen again.
        m_current->hide();
        m_layout->addWidget(next);
        next->show();
        m_current = next;
        // fetchCurrentView has already given the panel its sub-choice, so the comparison below is
        // not needed after a swap.
        return;
    }
    if (m_subType != m_current->subType())
        m_current->setSubType(m_subType);
}

// Returns the kept panel for the type or builds, fills and keeps a new one. The caller puts it in
// the layout and shows it.
ZQBatchSettingItemView* ZQBatchSettingView::fetchCurrentView(ZQBatchCollectionViewType type, const QVariant& subType)
{
    const QString wanted = zqBatchTypeRawValue(type);
    for (ZQBatchSettingItemView* item : std::as_const(m_items)) {
        if (zqBatchTypeRawValue(item->type) != wanted)
            continue;
        // A panel made before the files arrived has no rows yet and gets the host's here.
        if (item->filesData().isEmpty() && !m_files.isEmpty())
            item->setFilesData(m_files);
        // Passed on even when unchanged, so returning to Batch Remove sets its ticks back to the
        // opener's preset.
        item->setSubType(subType);
        return item;
    }
    using Type = ZQBatchCollectionViewType;
    ZQBatchSettingItemView* panel = nullptr;
    switch (type) {
    case Type::batchRemove:
        panel = new ZQBatchRemoveView(this);
        break;
    case Type::security:
        panel = new ZQBatchSecurityView(this);
        break;
    case Type::compress:
        panel = new ZQBatchCompressView(this);
        break;
    case Type::OCR:
        panel = new ZQBatchOCRPanel(this);
        break;
    case Type::convertPDF:
        panel = new ZQBatchConvertPDFView(this);
        break;
    case Type::imageToPDF:
        panel = new ZQBatchImageToPDFView(this);
        break;
    case Type::watermark:
        panel = new ZQBatchWatermarkView(this);
        break;
    case Type::background:
        panel = new ZQBatchBackgroundView(this);
        break;
    case Type::headerAndFooter:
        panel = new ZQBatchHeaderAndFooterView(this);
        break;
    case Type::batesNumber:
        panel = new ZQBatchBatesNumberView(this);
        break;
    default:
        break;
    }
    // A mark panel opens on its template list.
    if (auto* marks = dynamic_cast<ZQBatchMarkPanel*>(panel)) {
        marks->setEditSubType(ZQPDFEditSubModeType::templates);
        marks->reloadInfoView();
    }
    // A tool whose panel this build does not have shows the plain panel, without Apply.
    if (!panel) {
        panel = new ZQBatchSettingItemView(this);
    } else {
        QPointer<ZQBatchSettingView> host = this;
        // The type is captured by value, so an export carries the tool the panel was made for even
        // if the host has since moved to another. The delegate is looked up at each call and may
        // be set after the panel is made.
        panel->batchExport = [host, type](ZQBatchSettingItemView*, const std::shared_ptr<ZQBatchSettingItemViewModel>& data) {
            if (host && host->delegate)
                host->delegate->batchSettingViewDidExport(type, data);
        };
        panel->cancelAction = [host, type](ZQBatchSettingItemView*) {
            if (!host || !host->delegate)
                return;
            // Without a delegate Cancel does nothing, even if cancelRun is set. With one,
            // cancelRun takes the place of the batch manager.
            host->cancelRun ? host->cancelRun(type) : ZQBatchManager::shared().cancel(type);
        };
    }
    // The plain panel needs its type as well: the lookup above and the comparison in reloadData
    // both rely on it, and without it each reload would build another panel.
    panel->type = type;
    panel->setFilesData(m_files);
    // A panel first opened during a run must start out locked, so the host's current flag is
    // passed on.
    panel->setIsDisable(m_disable);
    panel->reloadData();
    m_items << panel;
    // Comes after the rows and run flag, because an override such as Batch Remove's redraws its
    // button from both.
    panel->setSubType(subType);
    panel->hide();
    return panel;
}
