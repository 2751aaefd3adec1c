/*
 * Defines the names under which tab changes are posted, the keys of the values sent along, and the
 * bit flags for adding and closing tabs. The strip model is the object of the notifications it
 * posts, while HBTabContentsDidCloseNotification has the closing contents as its object. Observers
 * should read the keys per notification, since some change meaning between them.
 */
#pragma once

#include <QString>

// Names and user-info keys of the tab model's notifications; each value is its own name.
namespace HBTabNotifications {

inline const QString HBTabInsertedNotification = QStringLiteral("HBTabInsertedNotification");
inline const QString HBTabSelectedNotification = QStringLiteral("HBTabSelectedNotification");
inline const QString HBTabMovedNotification = QStringLiteral("HBTabMovedNotification");
inline const QString HBTabReplacedNotification = QStringLiteral("HBTabReplacedNotification");
// Posted while the tab is still in the strip; HBTabDetachedNotification follows once it is out.
inline const QString HBTabClosingNotification = QStringLiteral("HBTabClosingNotification");
inline const QString HBTabDetachedNotification = QStringLiteral("HBTabDetachedNotification");
inline const QString HBTabStripEmptyNotification = QStringLiteral("HBTabStripEmptyNotification");
inline const QString HBTabChangedNotification = QStringLiteral("HBTabChangedNotification");
inline const QString HBTabMiniStateChangedNotification = QStringLiteral("HBTabMiniStateChangedNotification");
inline const QString HBTabPinnedStateChangedNotification = QStringLiteral("HBTabPinnedStateChangedNotification");
inline const QString HBTabBlockedStateChangedNotification = QStringLiteral("HBTabBlockedStateChangedNotification");
inline const QString HBTabStripModelDeletedNotification = QStringLiteral("HBTabStripModelDeletedNotification");
inline const QString HBTabContentsDidCloseNotification = QStringLiteral("HBTabContentsDidCloseNotification");

// On a selection or replacement this is the outgoing contents, left out when nothing was selected
// before. A move sends its contents under HBTabNewContentsUserInfoKey instead.
inline const QString HBTabContentsUserInfoKey = QStringLiteral("HBTabContentsUserInfoKey");
inline const QString HBTabNewContentsUserInfoKey = QStringLiteral("HBTabNewContentsUserInfoKey");
inline const QString HBTabIndexUserInfoKey = QStringLiteral("HBTabIndexUserInfoKey");
inline const QString HBTabToIndexUserInfoKey = QStringLiteral("HBTabToIndexUserInfoKey");
inline const QString HBTabForegroundUserInfoKey = QStringLiteral("HBTabForegroundUserInfoKey");
inline const QString HBTaUserGestureUserInfoKey = QStringLiteral("HBTaUserGestureUserInfoKey");
// An int change type for HBTabChangedNotification, but a bool for the pinned and blocked
// notifications.
inline const QString HBTaOptionsInfoKey = QStringLiteral("HBTaOptionsInfoKey");
inline const QString HBTabContentsFilePathKey = QStringLiteral("HBTabContentsFilePathKey");

}  // namespace HBTabNotifications

// Flag sets passed between the tab model, the browser and the strip.
namespace HBTabAddTypes {
// Separate bits, so they combine: Foreground | InheritOpener is 9.
enum : int { Foreground = 1, Pinned = 2, ForceIndex = 4, InheritOpener = 8 };
}
namespace HBTabCloseTypes {
enum : uint32_t { UserGesture = 1, CreateHistoricalTab = 2 };
}
