#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// The settings window's preferences, held in memory and kept in the standard settings store.
// One shared instance is the authority that the app reads; it loads every preference when it is
// made. A few changes are written at once by the panes that make them; the rest reach the store
// with saveAll(), which the settings window runs when it closes and after Reset All.
class SettingsManager {
public:
    enum AppearanceMode : int { Light = 0, Dark = 1, FollowSystem = 2 };
    enum KeychainType : int { AskAfterUnlock = 0, AlwaysSave = 1, NeverSave = 2 };

    // Created once, on first use, safely from any thread.
    static SettingsManager& sharedInstance();

    // A manager loaded from the standard store; the shared one is one of these.
    SettingsManager();

    // Reads the preferences, then applies the link highlight's one-time default.
    void initSettings();
    void loadSettings();
    // Writes the seventeen preferences that the panes keep in memory; does not synchronize.
    void saveAll();
    void resetGeneral();
    void resetPageDisplay();

    // The keys under which prompts remember "Do not show this message again", in order.
    static const QStringList& warningKeys();
    bool hasStoredWarningKeys() const;
    // Removes every warning key and synchronizes the store.
    void clearWarningKeys();

    int appearance = FollowSystem;
    const QString& author() const { return m_author; }
    void setAuthor(const QString& author);  // writes "settingsAuthorKey"
    bool defaultPDFViewer = true;
    bool reopenFileWhenAppStart = false;
    bool autoSaveFile = true;
    const QString& autoSaveMinutes() const { return m_autoSaveMinutes; }
    void setAutoSaveMinutes(const QString& minutes);  // writes "AutoSaveTimeIntervalKey"
    int fileListCount = 10;
    int language = 0;
    int keychainType = AskAfterUnlock;
    bool embedFonts = true;
    int layoutType = 1;
    int zoomType = 1;
    int leftPanelType = 0;
    int defaultOpen = 0;
    bool autoExpandPropertyPanel = false;
    bool showQuickActionBar = true;
    double autoScrollTimeInterval = 5.0;
    double autoScrollJumpSpace = 20.0;
    bool settingsScannedDocument = true;
    bool loadOATLCertificates = false;
    bool loadEUTLCertificates = false;

    // When the default viewer is wanted, asks the desktop to make the app the PDF handler and
    // writes "settingsDefaultPDFViewerKey" only once it agreed. The app asks once at launch, not
    // wherever the settings happen to load first. The desktop tool is waited for on a worker
    // thread and the key written on the main thread; tests ask in line.
    void askDefaultViewerIfWanted();
    static void setAsksDefaultViewerInLine(bool inLine);

    // Posted with no object once a new language was written; every screen fetches its texts again.
    static inline const QString kLanguageChangedNotification = QStringLiteral("APPLanguageChangedNotificationName");

    // Applies an appearance to the app and the component library (follow the system: the
    // desktop portal's colour scheme). Posts nothing.
    static void applyAppearance(int mode);
    // Switching the default viewer on asks the desktop (off the GUI thread) and writes the key
    // once it agreed; switching off gives the PDF role back to the earlier handler.
    void setDefaultViewer(bool on);

    static inline const QString kAppearanceKey = QStringLiteral("settingsAppearanceKey");
    static inline const QString kAuthorKey = QStringLiteral("settingsAuthorKey");
    static inline const QString kDefaultPDFViewerKey = QStringLiteral("settingsDefaultPDFViewerKey");
    static inline const QString kReopenFileKey = QStringLiteral("settingsReopenFileKey");
    static inline const QString kAutoSaveFileKey = QStringLiteral("settingsAutoSaveFileKey");
    static inline const QString kAutoSaveMinutesKey = QStringLiteral("AutoSaveTimeIntervalKey");
    static inline const QString kFileListCountKey = QStringLiteral("settingsFileListCountKey");
    static inline const QString kLanguageKey = QStringLiteral("settingsLanguageTypeKey");
    static inline const QString kKeychainTypeKey = QStringLiteral("settingsKeychainTypeKey");
    static inline const QString kEmbedFontsKey = QStringLiteral("settingsEmbedFontsKey");
    static inline const QString kLayoutTypeKey = QStringLiteral("settingsPageLayoutTypeKey");
    static inline const QString kZoomTypeKey = QStringLiteral("settingsZoomTypeKey");
    static inline const QString kLeftPanelKey = QStringLiteral("settingsLeftSidePanelKey");
    static inline const QString kDefaultOpenKey = QStringLiteral("settingsDefaultOpenTypeKey");
    static inline const QString kPanelOpenKey = QStringLiteral("settingsPanelOpenTypeKey");
    static inline const QString kQuickActionBarKey = QStringLiteral("settingsShowQuickActionBarKey");
    static inline const QString kAutoScrollIntervalKey = QStringLiteral("autoScrollTimeIntervalKey");
    static inline const QString kAutoScrollJumpKey = QStringLiteral("autoScrollJumpSpaceKey");
    static inline const QString kScannedDocumentKey = QStringLiteral("settingsScannedDocumentKey");
    static inline const QString kOATLKey = QStringLiteral("loadOATLCertificatesKey");
    static inline const QString kEUTLKey = QStringLiteral("loadEUTLCertificatesKey");
    static inline const QString kLinkFieldHighlightMarkKey = QStringLiteral("LinkFieldHighlightKey");
    static inline const QString kHighlightLinkKey = QStringLiteral("kPDFViewHighlightLinkKey");

private:
    void askDefaultViewer();

    QString m_author;
    QString m_autoSaveMinutes = QStringLiteral("5");
};
