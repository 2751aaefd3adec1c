#pragma once

#include "shell/ZQMainMenuTable.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;
namespace orlo {
class Responder;
}

// The menu bar of the app's windows, built from one table. Each item's action travels the
// responder chain (the focus widget and its parents, the active tab's document, then the
// application), whose target validates it before its menu shows and again before its shortcut
// fires. Titles are localised from the source titles kept on the items, so a language change
// can be applied any number of times. GUI thread.
namespace ZQMainMenu {

// The application's link at the end of every chain (the app delegate); none in tests that
// build a bar alone.
void setApplicationResponder(orlo::Responder* responder);
orlo::Responder* applicationResponder();

// Builds the bar into the window (above its contents) and answers it.
QMenuBar* install(QWidget& window, bool browserWindow);
QMenuBar* build(const std::vector<ZQMainMenuItem>& rows, QWidget* parent);
// The bar of a window, when it has one.
QMenuBar* menuBarOf(const QWidget& window);
QList<QMenuBar*> allMenuBars();

// The chain of the window's current focus, with the links made for it (they live as long as it).
struct Chain {
    QList<orlo::Responder*> links;
    std::vector<std::unique_ptr<orlo::Responder>> owned;
};
Chain chainFor(QWidget* window);
// Validates every item of the menu (and the items of its submenus) against the chain.
void validateMenu(QMenu& menu, const QList<orlo::Responder*>& chain);
// What a click or shortcut does: validate once more, then perform.
bool dispatch(QAction& action, QWidget* window);

// Titles from the stored source titles in the language chosen now; the application menu's
// first item reads "About OrloPDF".
void localize(QMenuBar& bar);
void localizeAll();
QString sourceTitle(const QAction& action);

// The items of the bar with the action (all levels).
QList<QAction*> actionsNamed(const QMenuBar& bar, const QString& action);

}  // namespace ZQMainMenu
