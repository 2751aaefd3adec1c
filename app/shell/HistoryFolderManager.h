#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One recent folder of the home screen.
class HistoryFolder {
public:
    explicit HistoryFolder(std::optional<QString> url) : fileUrl(std::move(url)) {}
    std::optional<QString> fileUrl;
    // The same folder: both without a path, or both with the same path.
    bool operator==(const HistoryFolder& other) const = default;
};

// "HistoryFoldersUpdateNotificationName": posted, without object or user information, after
// every change of the recent folders.
inline const QString HistoryFoldersUpdateNotificationName = QStringLiteral("HistoryFoldersUpdateNotificationName");

// The folders that held the documents the user opened, newest first, at most ten, kept as a list
// of paths under "HistoryFolderSavedDefaultKey" of the settings store. GUI thread.
class HistoryFolderManager {
public:
    static constexpr int maxCount = 10;
    static inline const QString kSavedKey = QStringLiteral("HistoryFolderSavedDefaultKey");
    // Where earlier builds kept the list; read once when the list above is not stored yet.
    static inline const QString kEarlierKey = QStringLiteral("ZQHistoryRecentFolders");

    // Made on first use; the stored list is read then.
    static HistoryFolderManager& manager();

    QList<HistoryFolder> folders;
    // The folders chosen on the home screen; the home view keeps it.
    QStringList selectFolderURLs;

    // Reads the stored list again: its first ten paths (texts only).
    void loadFolders();
    // The folder goes first (once); the eleventh drops out. None for no folder.
    std::optional<HistoryFolder> addFolder(const std::optional<QString>& url);
    // Nothing at all for no list; else each folder named leaves the list, which is stored.
    void removeFolders(const std::optional<QStringList>& urls);
    void removeAllFolders();

private:
    HistoryFolderManager() { loadFolders(); }
    void changed();
};
