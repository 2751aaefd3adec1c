#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStyle>

#include <functional>
#include <memory>

class QAction;
class QMenu;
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

}  // namespace ZQBookmarkWindowParts
