/*
 * Builds the menus, toolbar items and file dialog that the bookmark windows share. Menu items made
 * for nodes are marked with dynamic properties, and the later steps go by these marks: clearing
 * takes out marked items, and the Alt handling pairs an item with its alternate. A menu is filled
 * by clearing it, adding items and then calling finishBookmarkMenu(), which has to come last
 * because it sets the visibility of the items present. Callbacks are connected with a context
 * object, so they stop when that object is destroyed.
 */
#include "bookmarks/ZQBookmarkWindowParts.h"

#include "shell/ZQAppStringsAndEvents.h"

#include "tools/extensions/ZQMenuExtensions.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace {

// Items of nodes carry the node's identity; they validate themselves.
constexpr char kNode[] = "orloNode";
constexpr char kAlternate[] = "orloAlternate";
// fillBookmarkMenu() in the header sets this property on separators by its literal name, so the
// two must change together.
constexpr char kOwnValidation[] = "orloOwnValidation";

// Goes by the presence of the property and not its value, so an item made with a null identity
// counts too.
bool isNodeItem(const QAction* action) { return action && action->property(kNode).isValid(); }

// Shows one item of each pair. For a folder added as a submenu and then as an alternate that opens
// it, the submenu shows while Alt is up and the alternate while it is down. An item with no
// alternate stays visible in both cases.
void showAlternates(QMenu& menu, bool alternates)
{
    const QList<QAction*> actions = menu.actions();
    for (qsizetype at = 0; at < actions.size(); ++at) {
        QAction* action = actions.at(at);
        if (!isNodeItem(action))
            continue;
        const bool isAlternate = action->property(kAlternate).toBool();
        // An alternate must directly follow its item and carry the same identity, so neighbours
        // that stand for different nodes are not paired.
        const bool hasAlternate = at + 1 < actions.size() && actions.at(at + 1)->property(kAlternate).toBool()
            && actions.at(at + 1)->property(kNode) == action->property(kNode);
        action->setVisible(isAlternate ? alternates : !(hasAlternate && alternates));
    }
}

class AlternateKeyWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt)
                if (auto* menu = qobject_cast<QMenu*>(watched))
                    showAlternates(*menu, event->type() == QEvent::KeyPress);
        // The event is not consumed, so the menu still handles the key itself.
        return false;
    }
};

}  // namespace

bool ZQBookmarkWindowParts::isMainMenu(const QMenu& menu)
{
    for (QObject* holder : menu.menuAction()->associatedObjects())
        if (qobject_cast<QMenuBar*>(holder))
            return true;
    return false;
}

// Wider than isMainMenu(): a menu placed inside another menu counts as well as one in a menu bar.
bool ZQBookmarkWindowParts::hasSupermenu(const QMenu& menu)
{
    for (QObject* holder : menu.menuAction()->associatedObjects())
        if (qobject_cast<QMenuBar*>(holder) || qobject_cast<QMenu*>(holder))
            return true;
    return false;
}

QAction* ZQBookmarkWindowParts::addBookmarkItem(QMenu& menu, const QVariant& node, const void* identity, const QString& label,
                                                const QIcon& icon, bool submenu, bool alternate, const MenuItemMaker& maker)
{
    QAction* item = nullptr;
    if (submenu) {
        auto* inner = new QMenu(label, &menu);
        // This action belongs to the inner menu, which is why clearBookmarkItems() deletes the
        // menu and not the action.
        item = inner->menuAction();
        menu.addAction(item);
        // Copied, because the menu opens long after the call, when `maker` may be gone. Filling on
        // aboutToShow also means that a deep tree is built one level at a time, as the user opens
        // it.
        const auto fill = maker.fillSubmenu;
        QObject::connect(inner, &QMenu::aboutToShow, maker.context, [fill, inner] { fill(*inner); });
    } else {
        item = menu.addAction(label);
        const auto open = maker.open;
        QObject::connect(item, &QAction::triggered, maker.context, [open, item] { open(item); });
    }
    item->setData(node);
    // Kept as a number for comparing; it is not turned back into a pointer here.
    item->setProperty(kNode, QVariant::fromValue(quintptr(identity)));
    item->setProperty(kOwnValidation, true);
    item->setProperty(kAlternate, alternate);
    ZQMenuExtensions::setImageAndSize(*item, icon);
    return item;
}

void ZQBookmarkWindowParts::clearBookmarkItems(QMenu& menu)
{
    const QList<QAction*> actions = menu.actions();
    for (qsizetype i = actions.size() - 1; i >= 0; --i) {
        QAction* action = actions.at(i);
        if (!action->isSeparator() && !isNodeItem(action))
            continue;
        // Leaves the menu at once, while deleteLater() below keeps the object until control is
        // back in the event loop, so a signal it is just sending can finish. Items the menu does
        // not own are taken out but not deleted.
        menu.removeAction(action);
        if (QMenu* inner = action->menu(); inner && inner->parent() == &menu)
            inner->deleteLater();
        else if (action->parent() == &menu)
            action->deleteLater();
    }
}

void ZQBookmarkWindowParts::finishBookmarkMenu(QMenu& menu)
{
    // Asks for the keyboard's present state, since Alt may have gone down before the menu could
    // see a key event.
    showAlternates(menu, QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier);
    // A menu can be filled many times; the property keeps it to one watcher, which is the menu's
    // child and goes with it.
    if (menu.property("orloWatchesAlt").toBool())
        return;
    menu.setProperty("orloWatchesAlt", true);
    menu.installEventFilter(new AlternateKeyWatcher(&menu));
}

QHash<QString, QAction*> ZQBookmarkWindowParts::addToolbarItems(QToolBar& toolbar, QObject* context, const QList<ToolbarItem>& items,
                                                                const QString& labelComment, const QString& toolTipComment)
{
    QHash<QString, QAction*> added;
    for (const ToolbarItem& item : items) {
        QAction* action = toolbar.addAction(toolbar.style()->standardIcon(item.image),
                                            appLocalizedString(QString::fromUtf8(item.label), labelComment));
        action->setObjectName(item.identifier);
        action->setToolTip(appLocalizedString(QString::fromUtf8(item.toolTip), toolTipComment));
        QObject::connect(action, &QAction::triggered, context, item.action);
        // The toolbar owns the actions. If two items share an identifier, both appear on it but
        // the hash keeps the later one.
        added.insert(item.identifier, action);
    }
    return added;
}

QAction* ZQBookmarkWindowParts::addCommand(QMenu& menu, const char* title, QObject* context, std::function<void()> action,
                                           const QString& comment)
{
    QAction* item = menu.addAction(appLocalizedString(QString::fromUtf8(title), comment));
    QObject::connect(item, &QAction::triggered, context, std::move(action));
    return item;
}

void ZQBookmarkWindowParts::runOpenPanel(QWidget* window, const OpenPanel& override, QObject* context, Answer answer)
{
    if (override) {
        // The override takes over the answer entirely, and no dialog is made.
        override(window, std::move(answer));
        return;
    }
    auto* dialog = new QFileDialog(window);
    // open() returns at once and nothing here keeps the pointer, so the dialog has to delete
    // itself when it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    // The pattern is added after localisation, so a translation covers the words alone.
    dialog->setNameFilter(appLocalizedString(QStringLiteral("PDF Documents")) + QStringLiteral(" (*.pdf *.PDF)"));
    dialog->setWindowModality(Qt::WindowModal);
    // Sent when files are accepted; cancelling the dialog leaves `answer` uncalled.
    QObject::connect(dialog, &QFileDialog::filesSelected, context, std::move(answer));
    dialog->open();
}
