#pragma once

#include "widgets/base/ZQNBaseWindowController.h"

#include <QPointer>

#include <functional>
#include <memory>

class ComponentButton;
class ComponentDivider;
class ComponentNavBarItem;
class ComponentNavbarItemProperty;
class QFrame;
class SettingsCertificateView;
class SettingsDisplayView;
class SettingsGeneralView;
class SettingsIdentityView;
class SettingsScannedView;
class ZQScrollView;

// The settings window: five tabs on the left, the chosen pane on the right, and a bar with Reset
// (the pane shown) and Reset All. One controller for the whole run; the window loads when first
// shown and always opens on General.
class SettingsWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    static SettingsWindowController& shared();
    SettingsWindowController();
    ~SettingsWindowController() override;

    void showWindow();
    void settingTypeChoosed(ComponentNavBarItem* sender);
    void resetButtonClicked(ComponentButton* sender);
    void setUpTypeView();
    void setUpResetButton();
    void refreshResetButtonInfo();
    void updateUIThemeColor() override;
    void updateUILanguage() override;
    void windowDidLoad() override;
    // Takes the author and saves the settings kept in memory.
    void windowWillClose();

    QFrame* typeContendBox = nullptr;
    ComponentNavBarItem* generalView = nullptr;
    ComponentNavBarItem* displayView = nullptr;
    ComponentNavBarItem* scanView = nullptr;
    ComponentNavBarItem* trustItemView = nullptr;
    ComponentNavBarItem* identityView = nullptr;
    ComponentDivider* typeDivider = nullptr;
    QFrame* infoContendBox = nullptr;
    ZQScrollView* scrollView = nullptr;
    QFrame* resetContendBox = nullptr;
    ComponentButton* resetButton = nullptr;
    ComponentButton* resetAllButton = nullptr;

    QPointer<SettingsGeneralView> generalContendView;
    QPointer<SettingsDisplayView> displayContendView;
    QPointer<SettingsIdentityView> identityContendView;
    QPointer<SettingsScannedView> scannedContendView;
    QPointer<SettingsCertificateView> certificateContendView;

    std::shared_ptr<ComponentNavbarItemProperty> generalProperty, displayProperty, identityProperty, scanProperty,
        trustProperty;

protected:
    void initContentView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tab;
    QList<Tab> tabs() const;
    void startLoginItem();
    QWidget* shownPane() const;
};
