#pragma once

#include <QString>

// The commands of a tab's menu, posted as notifications whose object is the tab's controller;
// the document the tab shows observes them.
inline const QString ZQTabControllerRename = QStringLiteral("ZQTabControllerRename");
inline const QString ZQTabControllerShowInFinder = QStringLiteral("ZQTabControllerShowInFinder");
inline const QString ZQTabControllerCloseTabs = QStringLiteral("ZQTabControllerCloseTabs");
inline const QString ZQTabControllerCloseAllTabs = QStringLiteral("ZQTabControllerCloseAllTabs");
inline const QString ZQTabControllerOpenNewWindow = QStringLiteral("ZQTabControllerOpenNewWindow");

// The tab a command came from, as its observers read and change its title: the tab strip's
// controller of one tab button is one.
class HBTabCommandSource {
public:
    virtual ~HBTabCommandSource() = default;
    virtual QString title() const = 0;
    virtual void setTitle(const QString& title) = 0;
};
