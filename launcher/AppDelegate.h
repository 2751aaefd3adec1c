#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The login launcher: started by the desktop at login, it starts OrloPDF in the background
// unless a copy already runs, and quits. It has no window.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    // The main app's identifier (its single-instance key and D-Bus name) and its program name
    // are build settings.
    AppDelegate();
    AppDelegate(QString mainAppIdentifier, QString mainAppProgram);

    const QString MAIN_APP_IDENTIFIER;
    const QString mainAppProgram;

    // What the launch step did, for the caller: the app ran already or was started (quit now),
    // its start failed (quit too, after the failure line), or no app is installed (stay).
    enum class Outcome { AlreadyRunning, Started, StartFailed, NotInstalled };

    // The launch step: quits the event loop unless no app is installed.
    Outcome applicationDidFinishLaunching();
    // Turns "ZQHelperLoginItemKey" of the launcher's own settings over and writes it out.
    void sendMessageWithSender(QObject* sender = nullptr);
    bool applicationSupportsSecureRestorableState() const { return true; }

    // Whether a copy of the main app answers: its D-Bus name is taken, or its single-instance
    // socket accepts a connection.
    bool mainAppIsRunning() const;
    // The socket names the main app may listen on for this session: one for each platform
    // plugin it may have started on.
    QStringList singleInstanceNames() const;

    static inline const QString kLoginItemKey = QStringLiteral("ZQHelperLoginItemKey");
    // The launcher's settings file (in the XDG config folder).
    static QString settingsFile();
};
