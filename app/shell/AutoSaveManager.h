#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

// The keeper of the autosave folder: the copies of edited documents that the tabs write at the
// autosave interval, the index naming each copy's source file, and the flags that hold autosave
// back while the recovery sheet waits for its answer. A crash leaves the copies there; the next
// start finds them (`autoSavePaths`) and the first tab set up offers them. The folder is private
// to the user (0700) and so are the copies and the index (0600). Main thread, apart from the
// flags.
class AutoSaveManager {
public:
    // The shared manager over the user's cache folder, made on first use.
    static AutoSaveManager& manager();
    // Puts `replacement` in place of the shared manager (tests: a manager over a private folder).
    static void setManager(std::unique_ptr<AutoSaveManager> replacement);

    // A manager over CACHES/BUNDLEID/autoSaveFolder, or CACHES/autoSaveFolder when CACHES/BUNDLEID
    // does not exist. A cache folder that is empty or not absolute gives no folder at all: the
    // manager then keeps and deletes nothing.
    AutoSaveManager(const QString& cachesFolder, const QString& bundleIdentifier);

    static inline const QString kTimeValueChangedNotificationName = QStringLiteral("KAutoSaveTimeValueChangedNoti");
    static inline const QString kTimeIntervalKey = QStringLiteral("AutoSaveTimeIntervalKey");
    static inline const QString kIndexFileName = QStringLiteral("autoSaveInfo.plist");
    // The interval in minutes from the setting; 15 when it is missing, unreadable or not positive.
    static double timeInterval();

    std::atomic<bool> autoSaveAlertShow{false};
    std::atomic<bool> autoSaveDidEndAction{false};
    std::atomic<bool> isSaving{false};
    std::atomic<bool> isSaveNoti{false};

    const QString& autoSaveFolder() const { return m_folder; }
    const QStringList& autoSavePaths() const { return m_autoSavePaths; }
    QStringList& opendPaths() { return m_opendPaths; }
    QString indexPath() const;

    // The copy's path for the source document, recorded in the index; writes no copy.
    QString autoSaveWithPath(const QString& sourcePath);
    // Deletes the source document's copy and its index entry.
    void removeAutoSavePath(const QString& sourcePath);
    // Empties the autosave folder. Copies named in `keep` stay, with their index entries, so that
    // the next start offers them again.
    void clearCache(const QStringList& keep = {});

    // The copy name for a source path when no other source holds it: FOLDER/BASE_recovered.EXT.
    QString defaultCopyPath(const QString& sourcePath) const;

private:
    void startUp();
    bool isOwnFolder() const;

    QString m_cachesFolder;
    QString m_folder;
    QStringList m_autoSavePaths;
    QStringList m_opendPaths;
};
