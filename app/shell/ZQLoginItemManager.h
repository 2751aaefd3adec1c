#pragma once

#include <QString>

#include <memory>

// Switches the start of the login launcher "OrloPDFHelper" at login on or off, through an XDG
// autostart entry in the user's config folder. Switching on is refused, with one diagnostic
// line, while the launcher is not installed beside the application. Callable from any thread.
class ZQLoginItemManager {
public:
    static std::shared_ptr<ZQLoginItemManager> shared();
    // The user's autostart folder ($XDG_CONFIG_HOME/autostart) and the launcher beside the
    // application's own program.
    ZQLoginItemManager();
    // The given folder and launcher (tests: private ones).
    ZQLoginItemManager(const QString& autostartFolder, const QString& helperPath);
    virtual ~ZQLoginItemManager() = default;

    static inline const QString kHelperName = QStringLiteral("OrloPDFHelper");
    // The launcher's identifier: the autostart entry is named after it.
    static inline const QString kHelperIdentifier = QStringLiteral("org.orlopdf.OrloPDFHelper");

    // On when the entry is there, starts the installed launcher and is not switched off in it.
    virtual bool isEnabled() const;
    // True when the change was accepted.
    virtual bool setEnabled(bool enabled);
    bool enable() { return setEnabled(true); }
    bool disable() { return setEnabled(false); }

    QString entryPath() const;
    const QString& helperPath() const { return m_helperPath; }

private:
    QString m_autostartFolder;
    QString m_helperPath;
};
