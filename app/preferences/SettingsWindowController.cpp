/*
 * Runs the settings window: a list of sections on the left, the chosen pane in a scroll view on
 * the right and a bar with two reset buttons below it. The panes and list records are made in the
 * constructor, the widgets around them in initContentView, and windowDidLoad then joins the two.
 * tabs() ties each list item to its record, pane, height and reset text, and the record whose
 * state is pressed marks the current section. Choosing a section swaps the pane and renames or
 * hides the Reset button. Settings are saved when the window closes.
 */
#include "preferences/SettingsWindowController.h"

#include "platform/DocumentPrompts.h"
#include "platform/SettingsStore.h"
#include "preferences/SettingsManager.h"
#include "preferences/SettingsPaneParts.h"
#include "preferences/SettingsPanes.h"
#include "shell/AppLocalizedString.h"
#include "theme/ComponentLibrary.h"
#include "widgets/ZQContainerViews.h"
#include "widgets/base/ZQBaseWindow.h"

#include "controls/ComponentButton.h"
#include "navigation/ComponentDivider.h"
#include "navigation/ComponentNavBarItem.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollBar>
#include <QThreadPool>
#include <QVBoxLayout>

// One row of the table that drives the list. It holds plain pointers and owns only a share of the
// record, so a Tab is a short-lived view: changes made through `record` last, while changes to its
// other fields are lost with the copy.
struct SettingsWindowController::Tab {
    ComponentNavBarItem* item;
    std::shared_ptr<ComponentNavbarItemProperty> record;
    const char* title;
    QWidget* pane;
    int height;
    const char* resetText;  // none: the Reset button is hidden
};

// Builds the table anew on each call from the current members, so the items are usable only after
// initContentView has made them. A new section needs a row here, a record and a pane in the
// constructor, an item in initContentView and, if it can be reset, a branch in resetButtonClicked.
QList<SettingsWindowController::Tab> SettingsWindowController::tabs() const
{
    return {
        {generalView, generalProperty, "General", generalContendView, 798, "Reset General"},
        {displayView, displayProperty, "Page Display", displayContendView, 682, "Reset Page Display"},
        {identityView, identityProperty, "Identity", identityContendView, 526, "Reset Identity"},
        {scanView, scanProperty, "Scanned document", scannedContendView, 520, "Reset Scan"},
        {trustItemView, trustProperty, "Trusted Certificate Management", certificateContendView, 520, nullptr},
    };
}

SettingsWindowController& SettingsWindowController::shared()
{
    // Lives until the app quits.
    static SettingsWindowController* controller = new SettingsWindowController;
    return *controller;
}

SettingsWindowController::SettingsWindowController()
{
    // The titles passed here must match those in tabs(), because updateUILanguage looks the texts
    // up again from that table.
    const auto record = [](const char* title) {
        return std::make_shared<ComponentNavbarItemProperty>(ComponentState::normal,
                                                             appLocalizedString(QString::fromLatin1(title)), std::nullopt,
                                                             std::nullopt, std::nullopt, true, false);
    };
    generalProperty = record("General");
    displayProperty = record("Page Display");
    identityProperty = record("Identity");
    scanProperty = record("Scanned document");
    trustProperty = record("Trusted Certificate Management");
    // The panes start without a parent; settingTypeChoosed hands them to the scroll view one at a
    // time.
    generalContendView = ZQWindowContentBaseView::create<SettingsGeneralView>();
    displayContendView = ZQWindowContentBaseView::create<SettingsDisplayView>();
    identityContendView = ZQWindowContentBaseView::create<SettingsIdentityView>();
    scannedContendView = ZQWindowContentBaseView::create<SettingsScannedView>();
    certificateContendView = ZQWindowContentBaseView::create<SettingsCertificateView>();
    generalContendView->resize(640, 526);
    for (QWidget* pane : {static_cast<QWidget*>(displayContendView.data()), static_cast<QWidget*>(identityContendView.data()),
                          static_cast<QWidget*>(scannedContendView.data()), static_cast<QWidget*>(certificateContendView.data())})
        pane->resize(640, 624);
}

// The pane in the scroll view has a parent that deletes it, so the parent check keeps it from
// being deleted twice.
SettingsWindowController::~SettingsWindowController()
{
    // The panes not shown belong to no widget.
    for (QWidget* pane : {static_cast<QWidget*>(generalContendView.data()), static_cast<QWidget*>(displayContendView.data()),
                          static_cast<QWidget*>(identityContendView.data()), static_cast<QWidget*>(scannedContendView.data()),
                          static_cast<QWidget*>(certificateContendView.data())})
        if (pane && !pane->parent())
            delete pane;
}

// Only builds and places the widgets. The list items, the divider and the buttons get their
// records later, from windowDidLoad.
void SettingsWindowController::initContentView()
{
    auto* window = static_cast<ZQBaseWindow*>(this->window());
    window->setObjectName(QStringLiteral("SettingsWindow"));
    window->resize(880, 660);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    typeContendBox = new QFrame(content);
    typeContendBox->setAutoFillBackground(true);
    typeContendBox->setFixedWidth(240);
    auto* column = new QVBoxLayout(typeContendBox);
    column->setContentsMargins(8, 16, 8, 16);
    column->setSpacing(4);
    // Loops over the addresses of the members, so that each new item is stored in its own member;
    // the order here is the order on screen.
    for (ComponentNavBarItem** item : {&generalView, &displayView, &identityView, &scanView, &trustItemView}) {
        *item = new ComponentNavBarItem(typeContendBox);
        (*item)->setMinimumHeight(32);
        column->addWidget(*item);
    }
    // Leaves room for this long title to wrap, which setUpTypeView allows for this item alone.
    trustItemView->setMinimumHeight(56);
    column->addStretch();
    row->addWidget(typeContendBox);
    typeDivider = new ComponentDivider(content);
    typeDivider->setFixedWidth(1);
    row->addWidget(typeDivider);
    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    infoContendBox = new QFrame(content);
    infoContendBox->setAutoFillBackground(true);
    auto* info = new QVBoxLayout(infoContendBox);
    info->setContentsMargins(0, 0, 0, 0);
    scrollView = new ZQScrollView(infoContendBox);
    scrollView->setFrameShape(QFrame::NoFrame);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    info->addWidget(scrollView);
    // The stretch gives the pane area all spare height, and the reset bar keeps the height it
    // needs.
    right->addWidget(infoContendBox, 1);
    resetContendBox = new QFrame(content);
    resetContendBox->setAutoFillBackground(true);
    auto* bar = new QHBoxLayout(resetContendBox);
    bar->setContentsMargins(24, 10, 24, 10);
    bar->addStretch();
    resetButton = new ComponentButton(resetContendBox);
    resetAllButton = new ComponentButton(resetContendBox);
    bar->addWidget(resetButton);
    bar->addWidget(resetAllButton);
    right->addWidget(resetContendBox);
    row->addLayout(right, 1);
    window->setContentView(content);
}

// The order matters. The items need their records before one is chosen, and a section must be
// pressed before the Reset button can take its text. The refresh inside settingTypeChoosed returns
// early here because the button has no record yet; setUpResetButton supplies it and refreshes
// again.
void SettingsWindowController::windowDidLoad()
{
    ZQNBaseWindowController::windowDidLoad();
    setUpTypeView();
    settingTypeChoosed(generalView);
    setUpResetButton();
}

// Runs at load and again on each theme change, handing the items the same records, so the pressed
// section stays pressed.
void SettingsWindowController::setUpTypeView()
{
    for (const Tab& tab : tabs()) {
        if (tab.item == trustItemView)
            tab.item->labelLineBreakMode = LineBreakMode::byWordWrapping;
        tab.item->setProperties(tab.record);
        tab.item->setTarget(this, [this](ComponentNavBarItem* sender) { settingTypeChoosed(sender); });
    }
    typeDivider->setProperties(std::make_shared<ComponentDividerProperty>(dividerType::vertical, false, 1));
}

// "Reset" is only a starting text: the refresh at the end replaces it with the current section's
// own, such as "Reset General".
void SettingsWindowController::setUpResetButton()
{
    SettingsPaneParts::applyButton(resetButton, SettingsPaneParts::buttonRecord(componentButtonType::gray, ComponentSize::xxs,
                                                               appLocalizedString(QStringLiteral("Reset"))));
    SettingsPaneParts::applyButton(resetAllButton, SettingsPaneParts::buttonRecord(componentButtonType::default_, ComponentSize::xxs,
                                                                  appLocalizedString(QStringLiteral("Reset All"))));
    for (ComponentButton* button : {resetButton, resetAllButton})
        button->setTarget(this, [this](ComponentButton* sender) { resetButtonClicked(sender); });
    refreshResetButtonInfo();
}

// Null until initContentView has made the scroll view, and also while no pane is in it.
QWidget* SettingsWindowController::shownPane() const
{
    return scrollView ? scrollView->widget() : nullptr;
}

// Handles clicks in the list and is also called directly to open General. A sender that is not in
// the table leaves no section pressed and keeps the pane that is shown.
void SettingsWindowController::settingTypeChoosed(ComponentNavBarItem* sender)
{
    const QList<Tab> all = tabs();
    // Clears every state first, so that at most one record is pressed afterwards;
    // refreshResetButtonInfo stops at the first pressed one.
    for (const Tab& tab : all)
        tab.record->state = ComponentState::normal;
    for (const Tab& tab : all) {
        if (tab.item != sender)
            continue;
        tab.record->state = ComponentState::pressed;
        // The size has to be set before layoutDocumentView runs below. General, for example, gets
        // 640 by 798 and scrolls when the window is lower than that.
        scrollView->contentViewSize = QSize(640, tab.height);
        // Choosing the current section again skips the swap, so its pane is not detached and put
        // back.
        if (shownPane() != tab.pane) {
            // The scroll view gives up the pane shown before without deleting it.
            if (QWidget* old = scrollView->takeWidget())
                old->setParent(nullptr);
            scrollView->setWidget(tab.pane);
            // Taking the parent away from a widget hides it, so a pane that comes back must be
            // shown explicitly.
            tab.pane->show();
        }
        scrollView->layoutDocumentView();
        // These two panes read their state again each time they are chosen; the other three keep
        // what they show.
        if (tab.pane == scannedContendView)
            scannedContendView->reloadData();
        if (tab.pane == certificateContendView)
            certificateContendView->reloadData();
        break;
    }
    // Redraws all items only now, when the states are final, so the item chosen before loses its
    // mark too.
    for (const Tab& tab : all)
        tab.item->reloadData();
    scrollView->verticalScrollBar()->setValue(0);
    refreshResetButtonInfo();
}

void SettingsWindowController::refreshResetButtonInfo()
{
    // Without a record there is no text to set. This is the case during the first
    // settingTypeChoosed, called from windowDidLoad.
    if (!resetButton || !resetButton->properties())
        return;
    // Shown first, because the section chosen before may have hidden it; a section without a reset
    // text hides it again below.
    resetButton->show();
    for (const Tab& tab : tabs()) {
        if (tab.record->state != ComponentState::pressed)
            continue;
        if (tab.resetText)
            resetButton->properties()->buttonText = appLocalizedString(QString::fromLatin1(tab.resetText));
        else
            resetButton->hide();
        break;
    }
    // Applies the changed record again so that the button's size fits the new text.
    SettingsPaneParts::applyButton(resetButton, resetButton->properties());
}

void SettingsWindowController::updateUILanguage()
{
    // The items exist only once initContentView has run; before that there is nothing to
    // translate.
    if (!generalView)
        return;
    for (const Tab& tab : tabs()) {
        // Changes the text inside the shared record, so the pressed state survives a change of
        // language.
        tab.record->text = appLocalizedString(QString::fromLatin1(tab.title));
        tab.item->reloadData();
    }
    refreshResetButtonInfo();
    resetAllButton->properties()->buttonText = appLocalizedString(QStringLiteral("Reset All"));
    SettingsPaneParts::applyButton(resetAllButton, resetAllButton->properties());
    // SettingsGeneralView declares no updateUILanguage of its own, so its texts are renewed from
    // here.
    generalContendView->setUp();
    identityContendView->updateLanguage();
}

void SettingsWindowController::updateUIThemeColor()
{
    // A theme change can come before the content is built.
    if (!typeContendBox)
        return;
    ComponentLibrary* library = ComponentLibrary::shared();
    const auto fill = [library](QFrame* box, const char* token) {
        const std::optional<QJsonValue> value = library->getComponentValueFromKey(QString::fromLatin1(token));
        // A token that is missing or is not an object leaves the box with its present colour.
        if (!value || !value->isObject())
            return;
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, ComponentLibrary::getColor(value->toObject()));
        box->setPalette(palette);
    };
    fill(typeContendBox, "colorBg/layout-middle");
    fill(infoContendBox, "colorBg/layout-low");
    fill(resetContendBox, "colorBg/layout-low");
    // Hands the items and the divider their records again, and the loop below does so for the
    // buttons, so that they take up the new theme.
    setUpTypeView();
    for (ComponentButton* button : {resetButton, resetAllButton})
        if (button->properties())
            button->setProperties(button->properties());
}

void SettingsWindowController::startLoginItem()
{
    // Its result is not shown: the General pane reads the switch again when it is built.
    const SettingsGeneralView::LoginItem item = SettingsGeneralView::loginItem();
    // Copies the two functions into the task, which runs on a pool thread and does not use the
    // controller, so it may outlive it. Both are tested first because calling an empty
    // std::function throws, and the switch is written only when it reads as off.
    QThreadPool::globalInstance()->start([item] {
        if (item.isEnabled && item.setEnabled && !item.isEnabled())
            item.setEnabled(true);
    });
}

// Serves both buttons. Nothing is reset until the alert is answered, so the work is in the answer
// function.
void SettingsWindowController::resetButtonClicked(ComponentButton* sender)
{
    const bool all = sender == resetAllButton;
    const QString message = appLocalizedString(all ? QStringLiteral("Reset All Warnings") : QStringLiteral("Reset"));
    // The answer may arrive after the controller is gone; the guarded pointer then reads as null
    // and the function returns.
    QPointer<SettingsWindowController> self(this);
    settingsAlert(int(orlo::AlertRequest::Style::Critical), message,
                  {appLocalizedString(QStringLiteral("Reset")), appLocalizedString(QStringLiteral("Cancel"))},
                  [self, all, sender](int answer) {
                      // Answers are button indexes: 0 is Reset and 1 is Cancel.
                      if (answer != 0 || !self)
                          return;
                      SettingsManager& settings = SettingsManager::sharedInstance();
                      orlo::SettingsStore& store = orlo::SettingsStore::standard();
                      const auto resetScan = [&] {
                          settings.settingsScannedDocument = true;
                          store.setValue(SettingsManager::kScannedDocumentKey, true);
                          store.synchronize();
                      };
                      // The settings are reset before the panes reload, since the panes read their
                      // values from them. The certificate pane takes no part in this.
                      if (all) {
                          settings.resetGeneral();
                          settings.resetPageDisplay();
                          resetScan();
                          settings.saveAll();
                          self->startLoginItem();
                          self->generalContendView->reloadData();
                          self->displayContendView->reloadData();
                          self->identityContendView->resetIdentity();
                          self->scannedContendView->reloadData();
                          return;
                      }
                      if (sender != self->resetButton)
                          return;
                      // Takes the pane shown when the answer arrives. The certificate pane matches
                      // no branch, and its Reset button is hidden. The branches below do not call
                      // saveAll; windowWillClose does.
                      QWidget* pane = self->shownPane();
                      if (pane == self->generalContendView) {
                          settings.resetGeneral();
                          self->startLoginItem();
                          self->generalContendView->reloadData();
                      } else if (pane == self->displayContendView) {
                          settings.resetPageDisplay();
                          self->displayContendView->reloadData();
                      } else if (pane == self->identityContendView) {
                          self->identityContendView->resetIdentity();
                      } else if (pane == self->scannedContendView) {
                          resetScan();
                          self->scannedContendView->reloadData();
                      }
                  });
}

void SettingsWindowController::showWindow()
{
    QWidget* shown = window();
    shown->show();
    shown->raise();
    shown->activateWindow();
    observeLanguageAndTheme();
    // Opens on General each time, whichever section was shown before.
    settingTypeChoosed(generalView);
    if (QScreen* screen = shown->screen() ? shown->screen() : QGuiApplication::primaryScreen()) {
        // Measured after show, because the frame with its title bar is known only then. On a free
        // area of 1920 by 1040 at the origin, a frame of 880 by 690 moves to 520, 175.
        QRect frame = shown->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        shown->move(frame.topLeft());
    }
}

// The pane's own close comes first because it takes the text still in the author field as the
// author; saving before it would miss that last edit.
void SettingsWindowController::windowWillClose()
{
    if (generalContendView)
        generalContendView->close();
    SettingsManager::sharedInstance().saveAll();
}

// Acts before the window itself handles the close event, while the panes still hold their input,
// then passes the event on to the base class so that closing goes ahead as usual.
bool SettingsWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window() && event->type() == QEvent::Close)
        windowWillClose();
    return ZQNBaseWindowController::eventFilter(watched, event);
}
