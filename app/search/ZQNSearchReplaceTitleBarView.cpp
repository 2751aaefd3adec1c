/*
 * Shows a title bar with Search and Replace tabs beside a switch and a close button. The
 * constructor only creates the widgets; setup() gives them images and actions and makes the bar
 * the tabs' delegate. The current mode lives in type: choosing a tab changes it, redraws the tab
 * states and reports a code through itemClick. The two tab properties are shared with the tabs
 * widget, so a change to them needs refreshItems() to show.
 */
#include "search/ZQNSearchReplaceTitleBarView.h"

#include "widgets/ZQSearchImages.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQMainMenuTable.h"

#include "platform/MainQueue.h"

#include <QKeySequence>

namespace {

QString localized(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

std::shared_ptr<ComponentTabsProperty> makeTab(const char* title)
{
    // The title is translated once here; updateUILanguage() replaces it when the language changes.
    return std::make_shared<ComponentTabsProperty>(ComponentTabsType::fullUnderline, ComponentState::normal, true,
                                                   localized(title), QString());
}

}  // namespace

QString ZQSearchShortcutText(const char* action, int tag)
{
    // Action and tag must both match, and a row without keys is passed over. With no match the
    // result is an empty string, so a tool tip can append it unconditionally.
    for (const ZQMainMenuItem& row : ZQMainMenu::table()) {
        if (qstrcmp(row.action, action) != 0 || row.tag != tag || !*row.keys)
            continue;
        // Keys are a list split by semicolons, and only the first is shown: "Ctrl+F;F3" would give
        // "(Ctrl+F)" on Windows.
        const QString first = QString::fromLatin1(row.keys).section(QLatin1Char(';'), 0, 0);
        return QStringLiteral("(") + QKeySequence(first).toString(QKeySequence::NativeText) + QStringLiteral(")");
    }
    return QString();
}

ZQNSearchReplaceTitleBarView::ZQNSearchReplaceTitleBarView(QWidget* parent)
    : BaseXibView(parent), searchTabProperty(makeTab("Search")), replaceTabProperty(makeTab("Replace"))
{
    closeButton = new ComponentButton(this);
    switchButton = new ComponentButton(this);
    typeTabs = new ComponentTabs(this);
    resize(360, kHeight);
}

void ZQNSearchReplaceTitleBarView::setup() { configure(); }

void ZQNSearchReplaceTitleBarView::configure()
{
    auto iconButton = [this](ComponentButton* button, const char* image, void (ZQNSearchReplaceTitleBarView::*action)()) {
        auto properties = std::make_shared<ComponentButtonProperty>(
            componentButtonType::primary, ComponentSize::s, ComponentState::normal, false, true, false, false,
            std::nullopt, ZQSearchImages::named(QString::fromLatin1(image)), false, QString());
        // Type and size replace the constructor's values before the button receives the
        // properties, so it never gets the primary style.
        properties->type = componentButtonType::textGray;
        properties->size = ComponentSize::xxs;
        button->setProperties(properties);
        button->setTarget(this, [this, action](ComponentButton*) { (this->*action)(); });
    };
    iconButton(closeButton, "ZQImageNameSearchReplaceClose", &ZQNSearchReplaceTitleBarView::closeAction);
    iconButton(switchButton, "ZQImageNameSearchReplaceSwitch", &ZQNSearchReplaceTitleBarView::switchAction);
    switchButton->setToolTip(localized("Full Search Panel") + ZQSearchShortcutText("menuItemAction_searchPDF:", 0));
    // The images go into the shared properties before the tabs are handed them below.
    searchTabProperty->propertyInfo->image_nor = ZQSearchImages::named(QStringLiteral("ZQImageNameSearch"));
    searchTabProperty->propertyInfo->image_active = ZQSearchImages::named(QStringLiteral("ZQImageNameSearchHov"));
    replaceTabProperty->propertyInfo->image_nor = ZQSearchImages::named(QStringLiteral("ZQImageNameReplace"));
    replaceTabProperty->propertyInfo->image_active = ZQSearchImages::named(QStringLiteral("ZQImageNameReplaceHov"));
    typeTabs->updateItemProperty({searchTabProperty, replaceTabProperty});
    typeTabs->delegate = this;
    typeTabs->refreshItems();
    reloadData();
}

void ZQNSearchReplaceTitleBarView::reloadData()
{
    // With type none, both tabs are drawn unselected.
    searchTabProperty->state = type == ZQNBotaSearchType::search ? ComponentState::pressed : ComponentState::normal;
    replaceTabProperty->state = type == ZQNBotaSearchType::replace ? ComponentState::pressed : ComponentState::normal;
    typeTabs->refreshItems();
}

void ZQNSearchReplaceTitleBarView::updateUILanguage()
{
    // May be called from any thread: off the main thread the change is queued, and the QPointer
    // covers a bar destroyed before it runs.
    const auto apply = [alive = QPointer<ZQNSearchReplaceTitleBarView>(this)] {
        if (!alive)
            return;
        alive->searchTabProperty->title = localized("Search");
        alive->replaceTabProperty->title = localized("Replace");
        alive->typeTabs->refreshItems();
    };
    if (orlo::MainQueue::isMainThread())
        apply();
    else
        orlo::MainQueue::async(apply);
}

void ZQNSearchReplaceTitleBarView::componentTabsDidSelected(ComponentTabs*, std::shared_ptr<ComponentTabsProperty> chosen)
{
    int code = 0;
    // Tabs are recognised by pointer. An unknown one leaves type as it is, has the states redrawn
    // and sends nothing.
    if (chosen == searchTabProperty) {
        type = ZQNBotaSearchType::search;
        code = 3;
    } else if (chosen == replaceTabProperty) {
        type = ZQNBotaSearchType::replace;
        code = 4;
    }
    reloadData();
    if (code == 0)
        return;
    send(code);
    // Drawn again because the click handler ran in between and may have changed type.
    reloadData();
}

void ZQNSearchReplaceTitleBarView::send(int code)
{
    if (itemClick)
        itemClick(code, {});
}

void ZQNSearchReplaceTitleBarView::resizeEvent(QResizeEvent* event)
{
    BaseXibView::resizeEvent(event);
    const int w = width(), h = height();
    // Placed from the right edge inwards: at a width of 360 the close button starts at 328, the
    // switch button at 304, and the tabs run from 16 to 296, leaving a gap of 8.
    closeButton->setGeometry(w - 12 - 20, (h - 20) / 2, 20, 20);
    switchButton->setGeometry(closeButton->x() - 4 - 20, (h - 20) / 2, 20, 20);
    // Widths of 80 or less give the tabs no room, and max() keeps the result from going negative.
    const QRect tabs(16, 0, std::max(0, switchButton->x() - 16 - 8), h);
    // Skipped when the geometry is unchanged, to spare a needless rebuild. The new geometry must
    // be set before reloadData(), which lays the tabs out by it.
    if (typeTabs->geometry() != tabs) {
        // The tabs share the bar's width: laid out again at the new one.
        typeTabs->setGeometry(tabs);
        typeTabs->reloadData();
    }
}
