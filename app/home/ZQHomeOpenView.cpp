/*
 * Stacks two buttons and carries out what they offer. The first opens a file panel and passes the
 * chosen paths to the delegate one by one as local file URLs. The second drops down a list built
 * from one static table, whose row positions tie an entry's title, its tracked event and its
 * action together. A selection is therefore turned back into a position and looked up there. The
 * list widget is made on first opening and reused after that, and the create button looks pressed
 * from its opening until its dismissal.
 */
#include "home/ZQHomeOpenView.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "home/ZQHomeBrowserActions.h"
#include "home/ZQHomeImages.h"
#include "menus/ComponentMenuitemProperty.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QHBoxLayout>
#include <QPointer>

namespace {

// The title is the localisation key, the event is the name that gets tracked, and the action is a
// member function called on the window's ZQHomeBrowserActions. A null event marks a row that
// cannot be chosen, so a row with an event needs an action too.
struct CreateRow {
    const char* title;
    const char* event;
    void (ZQHomeBrowserActions::*action)();
};

// A single space is the divider.
const CreateRow kCreateRows[] = {
    {"From File", "Home_NewfromFile", &ZQHomeBrowserActions::newFromFile},
    {"Blank PDF", "Home_NewBlankPage", &ZQHomeBrowserActions::newBlankPage},
    {"From Web Page", "Home_NewfromWeb", &ZQHomeBrowserActions::newFromWebPage},
    {"From Clipboard", "Home_NewfromClipboard", &ZQHomeBrowserActions::newFromClipboard},
    {" ", nullptr, nullptr},
    {"From Scanner", "Home_NewfromScanner", &ZQHomeBrowserActions::importFromScanner},
};

void track(const QString& action)
{
    ZQEventManager::shared().trackEventWithEventName(QStringLiteral("Home"), QStringLiteral("Tools"), action, 2);
}

}  // namespace

// The order at the end matters: setUpButtonProperty gives both buttons their property records, and
// updateUILanguage dereferences those records. The hooks come last because their callbacks need
// the records as well.
ZQHomeOpenView::ZQHomeOpenView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQHomeOpenView"));
    contendView = new QWidget(this);
    openFileButton = new ComponentButton(contendView);
    openFileButton->setObjectName(QStringLiteral("homeOpenFileButton"));
    createFileButton = new ComponentButton(contendView);
    createFileButton->setObjectName(QStringLiteral("homeCreateFileButton"));
    auto* row = new QVBoxLayout(contendView);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(openFileButton);
    row->addWidget(createFileButton);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(contendView);
    setUpButtonProperty();
    updateUILanguage();
    m_hooks.observe(this, [this] { updateUIThemeColor(); }, [this] { updateUILanguage(); });
}

ZQHomeOpenView::~ZQHomeOpenView()
{
    // showGroupView creates the list without a parent, so it is deleted here. The pointer is still
    // null when the list was never opened, and deleting null does nothing.
    delete groupView;
}

void ZQHomeOpenView::setUpButtonProperty()
{
    openFileButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::primary, ComponentSize::m, ComponentState::normal, false, false, false, false,
        appLocalizedString(QStringLiteral("Open PDF")), std::nullopt, false, QString()));
    openFileButton->setTarget(this, [this](ComponentButton*) { openFileAction(); });
    auto create = std::make_shared<ComponentButtonProperty>(componentButtonType::default_, ComponentSize::m,
                                                            ComponentState::normal, false, false, false, true,
                                                            appLocalizedString(QStringLiteral("Create PDF")),
                                                            std::nullopt, true, QString());
    createFileButton->setProperties(create);
    // The arrow pictures go into the record's propertyInfo, which may be null, after the record
    // has been handed to the button. The reloadData below makes the button draw with them.
    if (auto info = create->propertyInfo) {
        info->rightIcon_nor = homeImage(QStringLiteral("arrowDown_black"), QSizeF(16, 16));
        info->rightIcon_press = homeImage(QStringLiteral("arrowDown_press"), QSizeF(16, 16));
    }
    createFileButton->reloadData();
    createFileButton->setTarget(this, [this](ComponentButton*) { createFileAction(); });
    for (ComponentButton* button : {openFileButton, createFileButton})
        button->setFixedHeight(40);
}

void ZQHomeOpenView::updateUILanguage()
{
    // The text is changed inside the existing record and the same record is set again, so its
    // other values, such as the arrow pictures and the current state, are carried over.
    for (auto [button, key] : {std::pair{openFileButton, "Open PDF"}, std::pair{createFileButton, "Create PDF"}}) {
        button->properties()->buttonText = appLocalizedString(QString::fromLatin1(key));
        button->setProperties(button->properties());
    }
}

// Nothing in the records changes here. Setting them again makes the buttons work out their look
// anew under the current theme.
void ZQHomeOpenView::updateUIThemeColor()
{
    for (ComponentButton* button : {openFileButton, createFileButton})
        button->setProperties(button->properties());
}

void ZQHomeOpenView::openFileAction()
{
    track(QStringLiteral("Home_OpenFiles"));
    // The panel answers through a callback, and this view may be gone by then, so the callback
    // holds a guarded pointer instead of relying on `this`.
    QPointer<ZQHomeOpenView> alive = this;
    runHomeOpenPanel(window(), {{QStringLiteral("pdf"), QStringLiteral("PDF")}, true, QString(), QString()},
                     [alive](std::optional<QStringList> paths) {
                         // No list means that nothing was chosen. Otherwise the view and its
                         // delegate are tested again for every path, because handling one file may
                         // destroy the view before the next is handed over.
                         if (!paths)
                             return;
                         for (const QString& path : *paths)
                             if (alive && alive->delegate)
                                 alive->delegate->homeOpenViewDidChooseFileURL(alive, QUrl::fromLocalFile(path));
                     });
}

void ZQHomeOpenView::createFileAction()
{
    track(QStringLiteral("Home_CreatePDFs"));
    showGroupView();
}

// Makes one entry per table row in table order, the divider included, so an entry's index in this
// list is also its index in kCreateRows. "From Scanner" is 5, not 4. chooseCreateItem depends on
// this.
QList<std::shared_ptr<ComponentMenuitemProperty>> ZQHomeOpenView::createItems()
{
    QList<std::shared_ptr<ComponentMenuitemProperty>> items;
    for (const CreateRow& row : kCreateRows) {
        if (QLatin1String(row.title) == QLatin1String(" "))
            items.append(ComponentMenuitemProperty::divider());
        else
            items.append(std::make_shared<ComponentMenuitemProperty>(
                MenuItemType::item, false, false, false, ComponentState::normal, std::nullopt, std::nullopt,
                std::nullopt, appLocalizedString(QString::fromLatin1(row.title)), QString(), QVariant()));
    }
    return items;
}

void ZQHomeOpenView::showGroupView()
{
    const QList<std::shared_ptr<ComponentMenuitemProperty>> items = createItems();
    // Sums 8 for the list's margins, 36 for an entry and 8 for a divider. The present table has
    // five entries and one divider: 8 + 5 * 36 + 8 = 196.
    int height = 8;
    for (const auto& item : items)
        height += item->type == MenuItemType::divider ? 8 : 36;
    if (!groupView)
        groupView = new ComponentGroup;
    groupView->groupDelegate = this;
    groupView->setGeometry(0, 0, std::max(width(), 200), height);
    groupView->updateGroupInfo(items, true);
    QWidget* over = window();
    // The list is placed in the window's coordinates, while the button knows its own, so the point
    // goes through global coordinates. It lies 4 pixels under the button's lower edge.
    const QPoint global = createFileButton->mapToGlobal(QPoint(0, createFileButton->height() + 4));
    groupView->showWithPoint(over->mapFromGlobal(global), nullptr, ComponentGroupPositionType::below, over);
    createFileButton->properties()->state = ComponentState::pressed;
    createFileButton->reloadData();
}

// Also works before the list was ever opened: then it just puts the create button back to normal,
// undoing the pressed state set by showGroupView.
void ZQHomeOpenView::removeGroupView()
{
    if (groupView)
        groupView->hide();
    createFileButton->properties()->state = ComponentState::normal;
    createFileButton->reloadData();
}

void ZQHomeOpenView::chooseCreateItem(int position)
{
    // Rejects positions outside the table and the divider, whose event is null. Position 4 stops
    // here, before its null action could be called.
    if (position < 0 || position >= int(std::size(kCreateRows)) || !kCreateRows[position].event)
        return;
    const CreateRow& row = kCreateRows[position];
    track(QString::fromLatin1(row.event));
    if (ZQHomeBrowserActions* actions = ZQHomeBrowserActions::ofView(this))
        (actions->*row.action)();
}

void ZQHomeOpenView::componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (!group || !item)
        return;
    const auto& entries = group->menuItemArr;
    // Entries are matched by pointer identity, not by title, so the item must be the very object
    // held in the group's array. An unknown item is ignored.
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i) == item) {
            chooseCreateItem(i);
            return;
        }
}

void ZQHomeOpenView::componentGroupDidDismiss(ComponentGroup*)
{
    removeGroupView();
}
