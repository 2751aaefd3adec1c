#pragma once

#include <QHash>
#include <QIcon>
#include <QVariant>
#include <QList>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QStyle>

#include <functional>
#include <memory>

class QAction;
class QObject;
class QToolBar;
class QWidget;

// What the two bookmarks windows build alike: their toolbar items, their menu commands, the
// open panel for adding files, and the descendant search of their node trees.
namespace ZQBookmarkWindowParts {

struct ToolbarItem {
    QString identifier;
    const char* label;
    const char* toolTip;
    QStyle::StandardPixmap image;
    std::function<void()> action;
};
// The items, by identifier; labels and tool tips localised with the comments.
QHash<QString, QAction*> addToolbarItems(QToolBar& toolbar, QObject* context, const QList<ToolbarItem>& items,
                                         const QString& labelComment = QString(), const QString& toolTipComment = QString());
// A localised item that runs `action` while `context` lives.
QAction* addCommand(QMenu& menu, const char* title, QObject* context, std::function<void()> action,
                    const QString& comment = QString());

using Answer = std::function<void(const QStringList& paths)>;
using OpenPanel = std::function<void(QWidget* window, Answer answer)>;
// Asks for PDF files in a window-modal file dialog on `window`, or through `override` when set.
void runOpenPanel(QWidget* window, const OpenPanel& override, QObject* context, Answer answer);

// --- menus of bookmarks ---
// The main menu's own submenu (its menu action sits in a menu bar).
bool isMainMenu(const QMenu& menu);
bool hasSupermenu(const QMenu& menu);
enum class MenuEntry { separator, session, folder, item };
struct MenuItemMaker {
    QObject* context;
    // Fills a node's submenu each time it is about to show.
    std::function<void(QMenu& submenu)> fillSubmenu;
    // Opens the node an item stands for.
    std::function<void(QAction* item)> open;
};
// An item for a node (its represented object): a submenu, or an item that opens it; an
// alternate shows in place of the item before it while Alt is held.
QAction* addBookmarkItem(QMenu& menu, const QVariant& node, const void* identity, const QString& label, const QIcon& icon,
                         bool submenu, bool alternate, const MenuItemMaker& maker);
// Takes out the separators and the items of nodes; the menu's fixed items stay.
void clearBookmarkItems(QMenu& menu);
// Shows the items or their alternates by the Alt key, now and while the menu is open.
void finishBookmarkMenu(QMenu& menu);

// Fills the menu with the source's children, after the previous session when one is given.
template <class Node>
void fillBookmarkMenu(QMenu& menu, const std::shared_ptr<Node>& source, const std::shared_ptr<Node>& previousSession,
                      const std::function<MenuEntry(const Node&)>& entryOf, const std::function<QString(const Node&)>& labelOf,
                      const MenuItemMaker& maker)
{
    clearBookmarkItems(menu);
    const auto add = [&](const std::shared_ptr<Node>& node, bool submenu, bool alternate) {
        addBookmarkItem(menu, QVariant::fromValue(node), node.get(), labelOf(*node), alternate ? node->alternateIcon() : node->icon(),
                        submenu, alternate, maker);
    };
    const auto separator = [&menu] { menu.addSeparator()->setProperty("orloOwnValidation", true); };
    if (previousSession) {
        separator();
        add(previousSession, false, false);
        add(previousSession, true, true);
    }
    if (!menu.actions().isEmpty() && !source->children().isEmpty())
        separator();
    for (const std::shared_ptr<Node>& child : source->children()) {
        switch (entryOf(*child)) {
        case MenuEntry::separator:
            separator();
            break;
        case MenuEntry::session:
            add(child, false, false);
            add(child, true, true);
            break;
        case MenuEntry::folder:
            add(child, true, false);
            add(child, false, true);
            break;
        case MenuEntry::item:
            add(child, false, false);
            break;
        }
    }
    finishBookmarkMenu(menu);
}

// True when `node` is `of` or lies below it.
template <class Node>
bool isDescendant(const Node* node, const std::shared_ptr<Node>& of)
{
    if (!of)
        return false;
    if (of.get() == node)
        return true;
    for (const std::shared_ptr<Node>& child : of->children())
        if (isDescendant(node, child))
            return true;
    return false;
}

// The nodes, in order, without those that lie inside the last one kept before them.
template <class Node>
QList<std::shared_ptr<Node>> minimumCover(const QList<std::shared_ptr<Node>>& nodes)
{
    QList<std::shared_ptr<Node>> kept;
    for (const std::shared_ptr<Node>& node : nodes)
        if (kept.isEmpty() || !isDescendant(node.get(), kept.last()))
            kept.append(node);
    return kept;
}

}  // namespace ZQBookmarkWindowParts
