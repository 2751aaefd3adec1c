#pragma once

#include <QString>

#include <optional>

// Generic password items of the user's keyring (the Secret Service, through QtKeychain): the open
// passwords of PDF documents, and the items of other services that replace and delete their own.
// Every call waits for the keyring a short time at most; with no Secret Service on the session
// bus it answers at once.
class SKKeychain {
public:
    enum Status : int { Found = 0, NotFound = 1, Failed = 2 };

    // The password, when `password` is given and the item is found. Status 2 for a refused or
    // failed look-up; a missing keyring or one that does not answer in time counts as not found.
    static int getPassword(QString* password, void* item, const QString& service, const QString& account);
    // Without an item: adds a new item when a password is given; an item that exists already
    // is left as it was. Failures are logged, never the password itself.
    static void setPassword(const std::optional<QString>& password, void* item, const QString& service,
                            const QString& account, const std::optional<QString>& label,
                            const std::optional<QString>& comment);

    // Writes the item, replacing one that is there. False when the keyring did not take it.
    // Failures are logged, never the password itself.
    static bool replacePassword(const QString& password, const QString& service, const QString& account);
    // Removes the item. True when it is gone, also when there was none.
    static bool deletePassword(const QString& service, const QString& account);

    // How long one call waits for the keyring.
    static int timeoutMilliseconds();
    static void setTimeoutMilliseconds(int milliseconds);
    // Whether a Secret Service is on the session bus (running or ready to start).
    static bool isAvailable();
    // How many look-ups this process has sent to the keyring: each one may wait out the time-out.
    static int lookUpCount();
};
