/*
 * Builds the header row above the recent entries and keeps it in step with HistoryFilesManager,
 * which holds the chosen source and show mode. A click stores the new choice there, the controls
 * are refreshed from the stored values, and the delegate is told last, so it can already read the
 * new choice. The tab and segment records are shared with the controls: code here changes a record
 * and then calls reloadData on the control to show it.
 */
#include "home/ZQHomeFilesHeaderView.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "home/HistoryFilesManager.h"
#include "home/ZQHomeImages.h"
#include "navigation/ComponentDivider.h"
#include "inputs/ComponentDividerProperty.h"
#include "navigation/ComponentSegmentedItem.h"
#include "base/ComponentSegmentedProperty.h"
#include "navigation/ComponentTabs.h"
#include "shell/AppLocalizedString.h"
#include "shell/HistoryFolderManager.h"
#include "theme/ComponentLibrary.h"

#include <QHBoxLayout>

namespace {

constexpr QSizeF kIconSize(16, 16);

std::shared_ptr<ComponentTabsProperty> tabRecord(const char* title)
{
    return std::make_shared<ComponentTabsProperty>(ComponentTabsType::divided, ComponentState::normal, false,
                                                   appLocalizedString(QString::fromLatin1(title)), QString());
}

// The active picture is found by name: "file_thumb" is paired with "file_thumb_active". homeImage
// must know both names, as it returns a null picture for an unknown one.
std::shared_ptr<ComponentSegmentedProperty> segmentRecord(const char* image)
{
    const QString name = QString::fromLatin1(image);
    return std::make_shared<ComponentSegmentedProperty>(ComponentSize::s, false, homeImage(name, kIconSize),
                                                        homeImage(name + QLatin1String("_active"), kIconSize),
                                                        std::nullopt, std::nullopt);
}

// Looks at the list that belongs to the stored source, so the same call can give another answer
// after a switch between files and folders.
bool currentListIsEmpty()
{
    if (HistoryFilesManager::manager().homeSourceType == HistorySourceType::folder)
        return HistoryFolderManager::manager().folders.isEmpty();
    return HistoryFilesManager::manager().files.isEmpty();
}

}  // namespace

ZQHomeFilesHeaderView::ZQHomeFilesHeaderView(QWidget* parent)
    : QWidget(parent),
      fileItem(tabRecord("Recent Files")),
      folderItem(tabRecord("Recent Folders")),
      thumbProperty(segmentRecord("file_thumb")),
      listProperty(segmentRecord("file_list"))
{
    setObjectName(QStringLiteral("ZQHomeFilesHeaderView"));
    setFixedHeight(36);
    titleLabel = new QLabel(this);
    recentFileItem = new ComponentTabsItem(this);
    recentFolderItem = new ComponentTabsItem(this);
    folderDivider = new ComponentDivider(this);
    folderDivider->setFixedSize(1, 16);
    folderBrowserButton = new ComponentButton(this);
    // setUpProperty edits this button's record through properties(), so a record has to be in
    // place before its first call.
    folderBrowserButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::default_, ComponentSize::xxs, ComponentState::normal, false, false, false, false,
        appLocalizedString(QStringLiteral("Browse")), std::nullopt, false, QString()));
    typeSegmented = new ComponentSegmented(this);
    typeSegmented->setFixedSize(72, 28);
    deleteButton = new ComponentButton(this);
    deleteButton->setFixedSize(28, 28);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(titleLabel);
    row->addWidget(recentFileItem);
    row->addWidget(recentFolderItem);
    row->addWidget(folderDivider);
    row->addWidget(folderBrowserButton);
    row->addStretch(1);
    row->addWidget(typeSegmented);
    row->addWidget(deleteButton);

    // The order matters: setUpProperty gives the delete button its record, and
    // updateDeleteButtonState dereferences that record.
    setUpProperty();
    updateShowModeState();
    updateDeleteButtonState();
    // Both callbacks run the full setup again, so setUpProperty has to be repeatable: it may
    // replace records and handlers but must add no widgets.
    m_hooks.observe(this, [this] { setUpProperty(); }, [this] { setUpProperty(); });
}

void ZQHomeFilesHeaderView::setUpProperty()
{
    ComponentLibrary* library = ComponentLibrary::shared();
    titleLabel->setText(appLocalizedString(QStringLiteral("Recent")));
    QPalette palette = titleLabel->palette();
    palette.setColor(QPalette::WindowText, library->getComponentColorFromKey(QStringLiteral("colorText/1")));
    titleLabel->setPalette(palette);
    titleLabel->setFont(library->getFontFromKey(QStringLiteral("mac/body-m-bold")));
    // The layout skips hidden widgets, so the row starts with the two tabs.
    titleLabel->hide();

    folderDivider->setProperties(std::make_shared<ComponentDividerProperty>(dividerType::vertical, false, 1));

    fileItem->title = appLocalizedString(QStringLiteral("Recent Files"));
    folderItem->title = appLocalizedString(QStringLiteral("Recent Folders"));
    for (auto [item, record] : {std::pair{recentFileItem, fileItem}, std::pair{recentFolderItem, folderItem}}) {
        item->setProperties(record);
        // The tab is as wide as its title asks.
        item->setFixedSize(int(std::ceil(record->propertyInfo->viewWidth)), 36);
        item->setTarget(this, [this](ComponentTabsItem* sender) { sourceTypeClicked(sender); });
    }

    const std::shared_ptr<ComponentButtonProperty> browse = folderBrowserButton->properties();
    browse->type = componentButtonType::default_;
    browse->size = ComponentSize::xxs;
    browse->onlyIcon = false;
    browse->buttonText = appLocalizedString(QStringLiteral("Browse"));
    browse->keepPressState = false;
    folderBrowserButton->configProperty(true);
    folderBrowserButton->reloadData();
    // The button is at least 64 wide: a constraint of 70.3 gives 71, while 50 or no constraint
    // gives 64.
    const int browseWidth = folderBrowserButton->widthConstraint ? int(std::ceil(*folderBrowserButton->widthConstraint)) : 0;
    folderBrowserButton->setFixedSize(std::max(browseWidth, 64), 24);
    folderBrowserButton->setTarget(this, [this](ComponentButton*) {
        if (delegate)
            delegate->homeFilesHeaderViewBrowseButtonClicked(this);
    });

    thumbProperty->toolTips = appLocalizedString(QStringLiteral("Thumbnail View"));
    listProperty->toolTips = appLocalizedString(QStringLiteral("List View"));
    // Thumbnails come first, the list second. Selections return through
    // componentSegmentedDidSelected, which tells the two apart by these same record pointers.
    typeSegmented->updateItemProperty({thumbProperty, listProperty});
    typeSegmented->delegate = this;

    // The enabled state is the owner's to refresh; a new look keeps it.
    const bool disabled = deleteButton->properties() && deleteButton->properties()->isDisabled;
    // A fresh record replaces the old one, so the disabled flag has to be carried over or a
    // rebuild would make a cleared list look deletable again.
    auto remove = std::make_shared<ComponentButtonProperty>(componentButtonType::default_, ComponentSize::xxs,
                                                            ComponentState::normal, disabled, true, false, false,
                                                            std::nullopt, std::nullopt, false, QString());
    remove->propertyInfo->leftIcon_nor = homeImage(QStringLiteral("file_delete"), kIconSize);
    remove->propertyInfo->leftIcon_dis = homeImage(QStringLiteral("file_delete_dis"), kIconSize);
    deleteButton->setProperties(remove);
    deleteButton->reloadData();
    deleteButton->setTarget(this, [this](ComponentButton*) {
        if (delegate)
            delegate->homeFilesHeaderViewDeleteButtonClicked(this);
    });
    updateDeleteButtonToolTip();
}

void ZQHomeFilesHeaderView::updateDeleteButtonToolTip()
{
    const bool folders = HistoryFilesManager::manager().homeSourceType == HistorySourceType::folder;
    deleteButton->setToolTip(appLocalizedString(folders ? QStringLiteral("Clear Recent Folders")
                                                        : QStringLiteral("Clear Recent Files")));
}

// Refreshes everything that depends on the stored choices except the delete button's enabled
// state. It ends in updateSourceTypeState, so callers need not call that as well.
void ZQHomeFilesHeaderView::updateShowModeState()
{
    updateDeleteButtonToolTip();
    const HistoryFileShowMode mode = HistoryFilesManager::manager().showMode;
    thumbProperty->active = mode == HistoryFileShowMode::Thumbnail;
    listProperty->active = mode == HistoryFileShowMode::List;
    typeSegmented->reloadData();
    updateSourceTypeState();
}

void ZQHomeFilesHeaderView::updateSourceTypeState()
{
    const bool folders = HistoryFilesManager::manager().homeSourceType == HistorySourceType::folder;
    // Exactly one tab is pressed. Any source other than folder counts as files, which also hides
    // "Browse" and its divider.
    fileItem->state = folders ? ComponentState::normal : ComponentState::pressed;
    folderItem->state = folders ? ComponentState::pressed : ComponentState::normal;
    folderBrowserButton->setVisible(folders);
    folderDivider->setVisible(folders);
    recentFileItem->reloadData();
    recentFolderItem->reloadData();
}

// Inside this class only the constructor calls this, so the owner has to call it after the lists
// or the source change. The flag in the record sets the look, and setEnabled stops the clicks;
// both must agree.
void ZQHomeFilesHeaderView::updateDeleteButtonState()
{
    deleteButton->properties()->isDisabled = currentListIsEmpty();
    deleteButton->reloadData();
    deleteButton->setEnabled(!deleteButton->properties()->isDisabled);
}

// A click on the tab that is already chosen stores the same value and still notifies the delegate.
void ZQHomeFilesHeaderView::sourceTypeClicked(ComponentTabsItem* sender)
{
    if (sender == recentFileItem)
        HistoryFilesManager::manager().storeSourceType(HistorySourceType::file);
    else if (sender == recentFolderItem)
        HistoryFilesManager::manager().storeSourceType(HistorySourceType::folder);
    updateShowModeState();
    if (delegate)
        delegate->homeFilesHeaderViewHomeSourceTypeChanged(this);
}

void ZQHomeFilesHeaderView::componentSegmentedDidSelected(ComponentSegmented*, ComponentSegmentedItem* item)
{
    // Records are compared by pointer, not by content. A null item gives a null record, which
    // matches neither segment, so nothing is stored, though the refresh and the notice to the
    // delegate still follow.
    const std::shared_ptr<ComponentSegmentedProperty> record = item ? item->properties() : nullptr;
    if (record == thumbProperty)
        HistoryFilesManager::manager().storeShowMode(HistoryFileShowMode::Thumbnail);
    else if (record == listProperty)
        HistoryFilesManager::manager().storeShowMode(HistoryFileShowMode::List);
    updateShowModeState();
    if (delegate)
        delegate->homeFilesShowModeDidUpdate(this);
}
