#pragma once

#include "platform/NotificationCenter.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>


#include <QMessageBox>
class QTimer;
class QWidget;

// Watches the file of one open document for changes other programs make on disk, waits until
// the writer has finished (the format's end marker is there) and offers to reload the
// document. Local file systems are watched through the kernel's file events, network and FUSE
// ones by a two-second poll of the modification date. The document's own writes pause the
// checker (`pauseForOwnWrite`) and end with `didUpdateFromURL` on the file written, so a save
// is never taken for an outside change. Main thread only.
class SKFileUpdateChecker : public QObject {
    Q_OBJECT
public:
    // What the checker needs of its document.
    class Document {
    public:
        virtual ~Document() = default;
        virtual QString fileURL() const = 0;
        virtual QString fileType() const = 0;
        virtual bool isDocumentEdited() const = 0;
        // The window sheets go on; none shows the alert as a window of its own.
        virtual QWidget* windowForSheet() const = 0;
        // Reads the document anew from its file; false with a message when it could not.
        virtual bool revertToContentsOfURL(const QString& path, const QString& type, QString* error) = 0;
    };

    static inline const QString kAutoCheckFileUpdateKey = QStringLiteral("SKAutoCheckFileUpdate");
    static inline const QString kAutoReloadFileUpdateKey = QStringLiteral("SKAutoReloadFileUpdate");
    static constexpr int kPollInterval = 2000;
    static constexpr int kFirstPoll = 100;
    static constexpr qint64 kTailLength = 1024;
    enum Answer { Yes = 1000, No = 1001, Auto = 1002 };

    // Keeps the document until `terminate`; watches nothing until enabled.
    explicit SKFileUpdateChecker(Document* document, QObject* parent = nullptr);
    ~SKFileUpdateChecker() override;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool fileChangedOnDisk() const { return m_fileChangedOnDisk; }
    bool isUpdatingFile() const { return m_isUpdatingFile; }
    bool autoReload() const { return m_autoReload; }
    bool isWatchingByEvents() const { return m_watcher != nullptr; }
    bool isPolling() const { return m_pollMode != Poll::None; }

    // The document has just read or written this file.
    void didUpdateFromURL(const QString& path);
    // The document is about to write its own file: nothing is watched until `didUpdateFromURL`
    // on the file it wrote, or `resumeAfterOwnWrite` when the write failed.
    void pauseForOwnWrite();
    void resumeAfterOwnWrite();
    bool isPausedForOwnWrite() const { return m_paused; }

    void reset();
    void stop();
    void terminate();

    void noteFileUpdated();
    void noteFileMoved();
    void noteFileRemoved();
    void fileUpdated();
    void fileUpdateAlertDidEnd(int returnCode);
    // The alert on screen, while it waits for its answer.
    QMessageBox* alert() const { return m_alert; }

    // Whether the bytes at the end of the file show a complete file of this path's kind.
    static bool isCompleteFile(const QString& path);
    // Whether the file lies on a file system whose kernel file events can be trusted.
    static bool isOnLocalFileSystem(const QString& path);
    // For tests: watch by polling even on a local file system.
    void setForcePolling(bool force) { m_forcePolling = force; }

private:
    enum class Poll { None, Modification, Replacement };
    QString resolvedPath() const;
    bool checkingWanted() const;
    void startTimer(Poll mode);
    void checkForFileModification();
    void checkForFileReplacement();
    void watcherReported();
    void showAlert();
    void waitForSheetToEnd(QWidget* window);
    void settingsChanged();

    Document* m_document;
    QPointer<QFileSystemWatcher> m_watcher;
    QTimer* m_timer;
    Poll m_pollMode = Poll::None;
    std::optional<QDateTime> m_lastModifiedDate;
    QPointer<QMessageBox> m_alert;
    QPointer<QWidget> m_blockingSheet;
    orlo::ObserverToken m_settingsToken;
    bool m_autoCheckSetting = false;
    bool m_enabled = false;
    bool m_autoReload = false;
    bool m_isUpdatingFile = false;
    bool m_fileWasUpdated = false;
    bool m_fileWasMoved = false;
    bool m_fileChangedOnDisk = false;
    bool m_paused = false;
    bool m_forcePolling = false;
};
