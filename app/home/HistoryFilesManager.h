#pragma once

#include <QString>
#include <QStringList>

// What the recent section of the home screen shows: thumbnail cards or list rows.
enum class HistoryFileShowMode : int { Thumbnail = 0, List = 1 };
// Whose entries it shows: the recent files or the recent folders.
enum class HistorySourceType : int { file = 0, folder = 1 };

// The home screen's recent files: the document layer's recent documents that still exist,
// capped by the recent-files count setting, and the two display choices, kept in the settings
// store. GUI thread.
class HistoryFilesManager {
public:
    static inline const QString kShowModeKey = QStringLiteral("HistoryFileShowModeKey");
    static inline const QString kShowModeSetKey = QStringLiteral("SetHistoryFileShowModeKey");
    static inline const QString kSourceTypeKey = QStringLiteral("HistorySourceTypeKey");

    static HistoryFilesManager& manager();

    HistoryFileShowMode showMode = HistoryFileShowMode::Thumbnail;
    HistorySourceType homeSourceType = HistorySourceType::file;
    // Newest first.
    QStringList files;
    // The files chosen on the home screen; the home view keeps it.
    QStringList selectFiles;

    // Reads the two choices from the store, then the list.
    void load();
    // The recent documents that exist, at most the count setting.
    void reloadFiles();
    // The files leave the recent documents (the others keep their order) and forget their page
    // and zoom; the choice is emptied.
    void removeFiles(const QStringList& urls);
    // Stores a choice at once (the header's switches).
    void storeShowMode(HistoryFileShowMode mode);
    void storeSourceType(HistorySourceType type);

private:
    HistoryFilesManager() { load(); }
};
