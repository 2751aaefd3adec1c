#include "preferences/SettingsManager.h"

#include "config/TPDFKitConfig.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"
#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQTools.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <limits>

namespace {

orlo::SettingsStore& store()
{
    return orlo::SettingsStore::standard();
}

std::atomic<bool> g_askInLine{false};

// A stored whole number within [first, last]; none otherwise (absent, text that is no number,
// a fraction, out of range).
std::optional<int> storedIntegerIn(const QString& key, int first, int last)
{
    const std::optional<int64_t> value = userDefaultsInt(key);
    if (!value || *value < first || *value > last)
        return std::nullopt;
    return int(*value);
}

// A present key read as a Boolean; the fallback when absent. A value that is no Boolean reads
// as the store's typed read would (numbers other than 0 are true).
bool presentBool(const QString& key, bool fallback)
{
    if (!store().contains(key) && !store().registeredDefaults().contains(key))
        return fallback;
    if (const std::optional<bool> value = userDefaultsBool(key))
        return *value;
    return store().boolForKey(key);
}

double storedNumber(const QString& key)
{
    return userDefaultsCGFloat(key).value_or(0.0);
}

}  // namespace

SettingsManager& SettingsManager::sharedInstance()
{
    // A function-local static is made once even when several threads ask at the same time.
    // Never destroyed: screens may read it while the app quits.
    static SettingsManager* shared = new SettingsManager;
    return *shared;
}

SettingsManager::SettingsManager()
{
    initSettings();
}

void SettingsManager::setAsksDefaultViewerInLine(bool inLine)
{
    g_askInLine = inLine;
}

void SettingsManager::setAuthor(const QString& author)
{
    m_author = author;
    store().setValue(kAuthorKey, author);
}

void SettingsManager::setAutoSaveMinutes(const QString& minutes)
{
    m_autoSaveMinutes = minutes;
    store().setValue(kAutoSaveMinutesKey, minutes);
}

void SettingsManager::initSettings()
{
    loadSettings();
    const QVariant mark = store().value(kLinkFieldHighlightMarkKey);
    if (mark.typeId() != QMetaType::QString || mark.toString().isEmpty()) {
        store().setValue(kHighlightLinkKey, false);
        TPDFKitConfig::sharedInstance().setEnableLinkFieldHighlight(false);
        store().setValue(kLinkFieldHighlightMarkKey, QStringLiteral("true"));
        store().synchronize();
    }
}

void SettingsManager::askDefaultViewerIfWanted()
{
    if (defaultPDFViewer)
        askDefaultViewer();
}

void SettingsManager::askDefaultViewer()
{
    if (g_askInLine || !QCoreApplication::instance()) {
        if (ZQTools::setDefaultPDFReader(true)) {
            store().setValue(kDefaultPDFViewerKey, true);
            store().synchronize();
        }
        return;
    }
    // The desktop tool is waited for (with its own time limit) away from the GUI thread; the key
    // is written back on the main thread.
    QThreadPool::globalInstance()->start([] {
        const bool accepted = ZQTools::setDefaultPDFReader(true);
        if (!accepted || !QCoreApplication::instance())
            return;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] {
            store().setValue(kDefaultPDFViewerKey, true);
            store().synchronize();
        }, Qt::QueuedConnection);
    });
}

void SettingsManager::applyAppearance(int mode)
{
    ComponentAppearance::setApplicationAppearance(mode == Light  ? std::optional<bool>(false)
                                                  : mode == Dark ? std::optional<bool>(true)
                                                                 : std::nullopt);
    ComponentLibrary::shared()->isDarkMode = ComponentAppearance::isDark();
}

void SettingsManager::setDefaultViewer(bool on)
{
    if (on) {
        askDefaultViewer();
        return;
    }
    if (g_askInLine || !QCoreApplication::instance()) {
        ZQTools::setDefaultPDFReader(false);
        return;
    }
    QThreadPool::globalInstance()->start([] { ZQTools::setDefaultPDFReader(false); });
}

void SettingsManager::loadSettings()
{
    appearance = storedIntegerIn(kAppearanceKey, 0, 1).value_or(FollowSystem);

    if (const std::optional<QString> text = userDefaultsString(kAuthorKey))
        setAuthor(*text);
    else
        setAuthor(ZQTools::fullUserName());

    defaultPDFViewer = presentBool(kDefaultPDFViewerKey, true);

    reopenFileWhenAppStart = presentBool(kReopenFileKey, false);
    store().setValue(kReopenFileKey, reopenFileWhenAppStart);

    autoSaveFile = presentBool(kAutoSaveFileKey, true);
    store().setValue(kAutoSaveFileKey, autoSaveFile);

    setAutoSaveMinutes(userDefaultsString(kAutoSaveMinutesKey).value_or(QStringLiteral("5")));

    // Any whole number is kept; text that is no number, or a fraction, reads as 10.
    fileListCount = storedIntegerIn(kFileListCountKey, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()).value_or(10);
    store().setValue(kFileListCountKey, fileListCount);

    language = storedIntegerIn(kLanguageKey, 0, 14).value_or(0);
    store().setValue(kLanguageKey, language);

    const int keychain = int(userDefaultsInt(kKeychainTypeKey).value_or(0));
    keychainType = keychain == AlwaysSave || keychain == NeverSave ? keychain : AskAfterUnlock;

    embedFonts = presentBool(kEmbedFontsKey, true);
    store().setValue(kEmbedFontsKey, embedFonts);
    store().synchronize();

    layoutType = storedIntegerIn(kLayoutTypeKey, 0, 5).value_or(1);
    zoomType = storedIntegerIn(kZoomTypeKey, 0, 11).value_or(1);
    leftPanelType = storedIntegerIn(kLeftPanelKey, 0, 3).value_or(0);
    defaultOpen = storedIntegerIn(kDefaultOpenKey, 0, 3).value_or(0);
    autoExpandPropertyPanel = presentBool(kPanelOpenKey, false);
    showQuickActionBar = presentBool(kQuickActionBarKey, true);

    autoScrollTimeInterval = std::max(storedNumber(kAutoScrollIntervalKey), 5.0);
    const double jump = storedNumber(kAutoScrollJumpKey);
    autoScrollJumpSpace = jump > 10.0 ? jump : 20.0;

    const auto loadWritten = [](const QString& key, bool fallback) {
        const bool value = presentBool(key, fallback);
        store().setValue(key, value);
        store().synchronize();
        return value;
    };
    settingsScannedDocument = loadWritten(kScannedDocumentKey, true);
    loadOATLCertificates = loadWritten(kOATLKey, false);
    loadEUTLCertificates = loadWritten(kEUTLKey, false);
}

void SettingsManager::saveAll()
{
    orlo::SettingsStore& s = store();
    s.setValue(kAppearanceKey, appearance);
    s.setValue(kAuthorKey, m_author);
    s.setValue(kDefaultPDFViewerKey, defaultPDFViewer);
    s.setValue(kReopenFileKey, reopenFileWhenAppStart);
    s.setValue(kAutoSaveFileKey, autoSaveFile);
    s.setValue(kAutoSaveMinutesKey, m_autoSaveMinutes);
    s.setValue(kFileListCountKey, fileListCount);
    s.setValue(kLanguageKey, language);
    s.setValue(kKeychainTypeKey, keychainType);
    s.setValue(kLayoutTypeKey, layoutType);
    s.setValue(kZoomTypeKey, zoomType);
    s.setValue(kLeftPanelKey, leftPanelType);
    s.setValue(kPanelOpenKey, autoExpandPropertyPanel);
    s.setValue(kDefaultOpenKey, defaultOpen);
    s.setValue(kQuickActionBarKey, showQuickActionBar);
    s.setValue(kAutoScrollIntervalKey, autoScrollTimeInterval);
    s.setValue(kAutoScrollJumpKey, autoScrollJumpSpace);
}

void SettingsManager::resetGeneral()
{
    appearance = FollowSystem;
    setAuthor(ZQTools::fullUserName());
    defaultPDFViewer = true;
    askDefaultViewer();
    reopenFileWhenAppStart = false;
    store().setValue(kReopenFileKey, false);
    autoSaveFile = true;
    store().setValue(kAutoSaveFileKey, true);
    setAutoSaveMinutes(QStringLiteral("5"));
    fileListCount = 10;
    store().setValue(kFileListCountKey, 10);
    keychainType = AskAfterUnlock;
    embedFonts = true;
    store().setValue(kEmbedFontsKey, true);
    store().synchronize();
}

void SettingsManager::resetPageDisplay()
{
    layoutType = 1;
    zoomType = 1;
    leftPanelType = 0;
    defaultOpen = 0;
    autoExpandPropertyPanel = false;
    showQuickActionBar = true;
    autoScrollTimeInterval = 5.0;
    autoScrollJumpSpace = 20.0;
}

const QStringList& SettingsManager::warningKeys()
{
    static const QStringList keys{
        QStringLiteral("HomeFilesDeleteConfirmKey"), QStringLiteral("HomeFoldersDeleteConfirmKey"),
        QStringLiteral("kApplyRedactAlert"),         QStringLiteral("kExitRedactAlert"),
        QStringLiteral("kRedact"),                   QStringLiteral("kDigitalSignature"),
        QStringLiteral("kZQBatchProcessingView"),
    };
    return keys;
}

bool SettingsManager::hasStoredWarningKeys() const
{
    for (const QString& key : warningKeys())
        if (store().value(key).isValid())
            return true;
    return false;
}

void SettingsManager::clearWarningKeys()
{
    for (const QString& key : warningKeys())
        store().remove(key);
    store().synchronize();
}
