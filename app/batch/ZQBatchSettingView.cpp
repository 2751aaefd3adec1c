#include "batch/ZQBatchSettingView.h"

#include "batch/ZQBatchManager.h"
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


// --- the panel base ---

ZQBatchSettingItemView::ZQBatchSettingItemView(QWidget* parent) : QWidget(parent) {}

void ZQBatchSettingItemView::setFilesData(const QList<ZQBatchRow>& rows)
{
    m_files = rows;
    reloadData();
}

void ZQBatchSettingItemView::setIsDisable(bool disable)
{
    m_disable = disable;
    bacthProcessingNotification();
}

// --- Batch Remove ---

ZQBatchRemoveView::ZQBatchRemoveView(QWidget* parent) : ZQBatchSettingItemView(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    m_title = new QLabel(this);
    QFont font = m_title->font();
    font.setWeight(QFont::Medium);
    m_title->setFont(font);
    layout->addWidget(m_title);
    for (const int64_t option : {ZQBatchRemoveOptions::watermark, ZQBatchRemoveOptions::background,
                                 ZQBatchRemoveOptions::headerAndFooter, ZQBatchRemoveOptions::batesNumber}) {
        auto* box = new ComponentCheckBox(this);
        box->setProperties(std::make_shared<ComponentCheckBoxProperty>(ComponentSize::s, ComponentState::normal, false,
                                                                       false, QString(), componentCheckboxType::unselected));
        box->setFixedHeight(22);
        box->setTarget(this, [this, option](ComponentCheckBox*) { toggle(option); });
        layout->addWidget(box);
        m_boxes << std::pair{option, box};
    }
    layout->addStretch();
    m_remove = new ComponentButton(this);
    m_remove->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::primary, ComponentSize::m, ComponentState::normal, true, false, false, false,
        QStringLiteral("Apply"), std::nullopt, false, QString()));
    m_remove->setFixedHeight(32);
    m_remove->setTarget(this, [this](ComponentButton*) { removeButtonAction(); });
    layout->addWidget(m_remove);
    updateUILanguage();
}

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
    const qlonglong value = subType.typeId() == QMetaType::Int || subType.typeId() == QMetaType::LongLong
                                ? subType.toLongLong(&whole)
                                : 0;
    data->options = ZQBatchRemoveOptions(whole ? value : 0);
    reloadData();
}

bool ZQBatchRemoveView::anyMarkChosen() const
{
    return (data->options.rawValue() & (2 | ZQBatchRemoveOptions::watermark | ZQBatchRemoveOptions::background |
                                        ZQBatchRemoveOptions::headerAndFooter | ZQBatchRemoveOptions::batesNumber)) != 0;
}

void ZQBatchRemoveView::reloadData()
{
    m_remove->properties()->isDisabled = !isDisable() && (filesData().isEmpty() || !anyMarkChosen());
    m_remove->reloadData();
    for (const auto& [bit, box] : m_boxes) {
        box->properties()->checkboxType =
            data->options.contains(bit) ? componentCheckboxType::selected : componentCheckboxType::unselected;
        box->reloadData();
    }
}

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
    const std::array<std::pair<int64_t, const char*>, 4> titles{{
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
    bacthProcessingNotification();
    reloadData();
}

void ZQBatchRemoveView::toggle(int64_t option)
{
    if (isDisable())
        return;
    data->options.toggle(option);
    reloadData();
}

void ZQBatchRemoveView::removeButtonAction()
{
    if (m_remove->properties()->isDisabled)
        return;
    if (isDisable()) {
        if (cancelAction)
            cancelAction(this);
    } else if (batchExport) {
        batchExport(this, data);
    }
}

// --- the host ---

ZQBatchSettingView::ZQBatchSettingView(QWidget* parent) : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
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
    for (ZQBatchSettingItemView* item : std::as_const(m_items))
        if (zqBatchTypeRawValue(item->type) == zqBatchTypeRawValue(m_type))
            item->setIsDisable(disable);
}

void ZQBatchSettingView::reloadData()
{
    if (zqBatchTypeRawValue(m_current->type) != zqBatchTypeRawValue(m_type)) {
        ZQBatchSettingItemView* next = fetchCurrentView(m_type, m_subType);
        m_layout->removeWidget(m_current);
        m_current->hide();
        m_layout->addWidget(next);
        next->show();
        m_current = next;
        return;
    }
    if (m_subType != m_current->subType())
        m_current->setSubType(m_subType);
}

ZQBatchSettingItemView* ZQBatchSettingView::fetchCurrentView(ZQBatchCollectionViewType type, const QVariant& subType)
{
    const QString wanted = zqBatchTypeRawValue(type);
    for (ZQBatchSettingItemView* item : std::as_const(m_items)) {
        if (zqBatchTypeRawValue(item->type) != wanted)
            continue;
        if (item->filesData().isEmpty() && !m_files.isEmpty())
            item->setFilesData(m_files);
        item->setSubType(subType);
        return item;
    }
    ZQBatchSettingItemView* panel = nullptr;
    if (type == ZQBatchCollectionViewType::batchRemove)
        panel = new ZQBatchRemoveView(this);
    else
        panel = new ZQBatchSettingItemView(this);  // a tool whose panel this build does not have: no Apply
    if (type == ZQBatchCollectionViewType::batchRemove) {
        QPointer<ZQBatchSettingView> host = this;
        panel->batchExport = [host, type](ZQBatchSettingItemView*, const std::shared_ptr<ZQBatchSettingItemViewModel>& data) {
            if (host && host->delegate)
                host->delegate->batchSettingViewDidExport(type, data);
        };
        panel->cancelAction = [host, type](ZQBatchSettingItemView*) {
            if (!host || !host->delegate)
                return;
            host->cancelRun ? host->cancelRun(type) : ZQBatchManager::shared().cancel(type);
        };
    }
    panel->type = type;
    panel->setFilesData(m_files);
    panel->setIsDisable(m_disable);
    panel->reloadData();
    m_items << panel;
    panel->setSubType(subType);
    panel->hide();
    return panel;
}
