#pragma once

#include "navigation/ComponentSegmented.h"
#include "widgets/base/ZQAppearanceHooks.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <memory>

class ComponentButton;
class ComponentButtonProperty;
class ComponentDivider;
class ComponentSegmentedProperty;
class ComponentTabsItem;
class ComponentTabsProperty;
class ZQHomeFilesHeaderView;

// The owner of the header; every answer is optional.
class ZQHomeFilesHeaderViewDelegate {
public:
    virtual ~ZQHomeFilesHeaderViewDelegate() = default;
    virtual void homeFilesShowModeDidUpdate(ZQHomeFilesHeaderView*) {}
    virtual void homeFilesHeaderViewHomeSourceTypeChanged(ZQHomeFilesHeaderView*) {}
    virtual void homeFilesHeaderViewDeleteButtonClicked(ZQHomeFilesHeaderView*) {}
    virtual void homeFilesHeaderViewBrowseButtonClicked(ZQHomeFilesHeaderView*) {}
};

// The header of the recent entries: the "Recent Files" / "Recent Folders" switch, "Browse" (for
// folders), thumbnails or list, and the clear button. It stores both choices itself, then tells
// its owner.
class ZQHomeFilesHeaderView : public QWidget, public ComponentSegmentedDelegate {
    Q_OBJECT
public:
    explicit ZQHomeFilesHeaderView(QWidget* parent = nullptr);

    QLabel* titleLabel = nullptr;
    ComponentTabsItem* recentFileItem = nullptr;
    ComponentTabsItem* recentFolderItem = nullptr;
    ComponentDivider* folderDivider = nullptr;
    ComponentButton* folderBrowserButton = nullptr;
    ComponentSegmented* typeSegmented = nullptr;
    ComponentButton* deleteButton = nullptr;

    const std::shared_ptr<ComponentTabsProperty> fileItem;
    const std::shared_ptr<ComponentTabsProperty> folderItem;
    const std::shared_ptr<ComponentSegmentedProperty> thumbProperty;
    const std::shared_ptr<ComponentSegmentedProperty> listProperty;

    ZQHomeFilesHeaderViewDelegate* delegate = nullptr;

    void setUpProperty();
    void updateDeleteButtonToolTip();
    void updateShowModeState();
    void updateSourceTypeState();
    // Disabled while the list of the current source is empty.
    void updateDeleteButtonState();
    void sourceTypeClicked(ComponentTabsItem* sender);
    void componentSegmentedDidSelected(ComponentSegmented* segmented, ComponentSegmentedItem* item) override;

private:
    ZQAppearanceHooks m_hooks;
};
