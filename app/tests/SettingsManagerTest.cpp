/*
 * Checks how settings pass between the persistent store and memory, how the stored language
 * selects a text, and how reading positions are kept per document. A SettingsManager loads,
 * validates and partly writes back its values while it is constructed, so the tests put keys into
 * the store first and build a manager afterwards, often for that effect alone. The store is one
 * shared object for the whole program, which makes cleaning up part of each test's duty. The
 * localisation tests need no manager, because appLocalizedString() follows the language key in the
 * store on each call. The preference tests use a shared manager and remove the keys they wrote
 * themselves.
 */
#include "config/TPDFKitConfig.h"
#include "document/ZQReadingPosition.h"
#include "platform/SettingsStore.h"
#include "preferences/SettingsManager.h"
#include "preferences/ZQPreferenceManager.h"
#include "shell/AppLocalizedString.h"
#include "tools/ZQTools.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The same store that the managers read and write, so a value set here is seen by the next manager
// built, and their writes can be checked here directly.
orlo::SettingsStore& store()
{
    return orlo::SettingsStore::standard();
}

// The keys that the fixture removes before and after each test. A key that SettingsManager writes
// but that is absent from this list and from warningKeys() would leak from one test into the next.
const QStringList kManagedKeys = {
    SettingsManager::kAppearanceKey,       SettingsManager::kAuthorKey,         SettingsManager::kDefaultPDFViewerKey,
    SettingsManager::kReopenFileKey,       SettingsManager::kAutoSaveFileKey,   SettingsManager::kAutoSaveMinutesKey,
    SettingsManager::kFileListCountKey,    SettingsManager::kLanguageKey,       SettingsManager::kKeychainTypeKey,
    SettingsManager::kEmbedFontsKey,       SettingsManager::kLayoutTypeKey,     SettingsManager::kZoomTypeKey,
    SettingsManager::kLeftPanelKey,        SettingsManager::kDefaultOpenKey,    SettingsManager::kPanelOpenKey,
    SettingsManager::kQuickActionBarKey,   SettingsManager::kAutoScrollIntervalKey, SettingsManager::kAutoScrollJumpKey,
    SettingsManager::kScannedDocumentKey,  SettingsManager::kOATLKey,           SettingsManager::kEUTLKey,
    SettingsManager::kLinkFieldHighlightMarkKey, SettingsManager::kHighlightLinkKey,
};

// Every case starts on an empty store, and the desktop's answer to "be the PDF viewer" is the
// fixture's (the tool calls are recorded).
class SettingsManagerTest : public ::testing::Test {
protected:
    // The store is emptied here as well as in TearDown(), so keys left by other tests in the same
    // program cannot pass for stored settings.
    void SetUp() override
    {
        clear();
        SettingsManager::setAsksDefaultViewerInLine(true);
        // The lambda captures this fixture, so it must be uninstalled before the fixture is
        // destroyed. Each call is recorded as the program and its arguments joined by spaces,
        // which lets a test search for text such as "xdg-mime default".
        ZQTools::setToolRunner([this](const QString& program, const QStringList& arguments) {
            calls.append(program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
            // desktopAccepts is read at the time of the call, so a test may change it after
            // SetUp() has run. Agreement is exit code 0, refusal 1.
            return ZQTools::ToolRun{desktopAccepts ? 0 : 1, QString()};
        });
    }
    void TearDown() override
    {
        // Drops the lambda that points into this fixture; a later tool call through it would touch
        // a destroyed object.
        ZQTools::setToolRunner(nullptr);
        SettingsManager::setAsksDefaultViewerInLine(false);
        clear();
    }
    static void clear()
    {
        for (const QString& key : kManagedKeys)
            store().remove(key);
        for (const QString& key : SettingsManager::warningKeys())
            store().remove(key);
    }
    // The desktop agrees unless a test says otherwise.
    bool desktopAccepts = true;
    QStringList calls;
};

}  // namespace

TEST_F(SettingsManagerTest, AFreshManagerReadsEachStoredValueByItsRule)
{
    using Read = std::function<double(const SettingsManager&)>;
    // Accepts the whole numbers 0 to 2 and falls back to 2. A fraction is refused, not cut down:
    // 0.5 gives 2 and not 0.
    const Read appearance = [](const SettingsManager& m) { return m.appearance; };
    // Numbers stored as text count, so "20" gives 20, while "many" and 2.5 both fall back to 10.
    const Read count = [](const SettingsManager& m) { return m.fileListCount; };
    // The highest language is 14; 15 and -1 fall back to 0, which follows the system.
    const Read language = [](const SettingsManager& m) { return m.language; };
    const Read keychain = [](const SettingsManager& m) { return m.keychainType; };
    // The upper bound is 5, and the fallback is 1 rather than 0. Zoom works the same way with an
    // upper bound of 11.
    const Read layout = [](const SettingsManager& m) { return m.layoutType; };
    const Read zoom = [](const SettingsManager& m) { return m.zoomType; };
    const Read left = [](const SettingsManager& m) { return m.leftPanelType; };
    const Read open = [](const SettingsManager& m) { return m.defaultOpen; };
    // Fractions are allowed here, unlike in the whole-number settings. A value that is too small
    // is replaced by the default and not raised to the nearest limit.
    const Read interval = [](const SettingsManager& m) { return m.autoScrollTimeInterval; };
    // The lower bound itself is excluded: 10 is replaced by 20, but 10.5 is kept.
    const Read jump = [](const SettingsManager& m) { return m.autoScrollJumpSpace; };
    // Absent Booleans do not share one default: the property panel starts off, while the quick
    // action bar and the scanned-document setting start on.
    const Read panel = [](const SettingsManager& m) { return m.autoExpandPropertyPanel; };
    const Read quick = [](const SettingsManager& m) { return m.showQuickActionBar; };
    const Read embed = [](const SettingsManager& m) { return m.embedFonts; };
    const Read scanned = [](const SettingsManager& m) { return m.settingsScannedDocument; };
    const Read oatl = [](const SettingsManager& m) { return m.loadOATLCertificates; };
    // One row is one stored value and what a fresh manager makes of it. Reading through double
    // lets enums, integers, Booleans and fractions share the table, with false as 0 and true as 1.
    struct Case {
        QString key;
        QVariant stored;  // none: absent
        Read read;
        double expected;
    };
    // Text values are what the store's file gives back to a new run for numbers and Booleans.
    const Case cases[] = {
        {SettingsManager::kAppearanceKey, QVariant(), appearance, 2},
        {SettingsManager::kAppearanceKey, 1, appearance, 1},
        {SettingsManager::kAppearanceKey, QStringLiteral("0"), appearance, 0},
        {SettingsManager::kAppearanceKey, 5, appearance, 2},
        {SettingsManager::kAppearanceKey, -1, appearance, 2},
        {SettingsManager::kAppearanceKey, 0.5, appearance, 2},
        {SettingsManager::kFileListCountKey, QVariant(), count, 10},
        {SettingsManager::kFileListCountKey, QStringLiteral("20"), count, 20},
        {SettingsManager::kFileListCountKey, QStringLiteral("many"), count, 10},
        {SettingsManager::kFileListCountKey, 2.5, count, 10},
        {SettingsManager::kLanguageKey, 14, language, 14},
        {SettingsManager::kLanguageKey, QStringLiteral("15"), language, 0},
        {SettingsManager::kLanguageKey, -1, language, 0},
        {SettingsManager::kKeychainTypeKey, QStringLiteral("2"), keychain, 2},
        {SettingsManager::kKeychainTypeKey, 3, keychain, 0},
        {SettingsManager::kLayoutTypeKey, QStringLiteral("5"), layout, 5},
        {SettingsManager::kLayoutTypeKey, 6, layout, 1},
        {SettingsManager::kZoomTypeKey, 11, zoom, 11},
        {SettingsManager::kZoomTypeKey, 12, zoom, 1},
        {SettingsManager::kLeftPanelKey, 3, left, 3},
        {SettingsManager::kLeftPanelKey, 4, left, 0},
        {SettingsManager::kDefaultOpenKey, QStringLiteral("junk"), open, 0},
        {SettingsManager::kAutoScrollIntervalKey, QVariant(), interval, 5},
        {SettingsManager::kAutoScrollIntervalKey, 2, interval, 5},
        {SettingsManager::kAutoScrollIntervalKey, 5, interval, 5},
        {SettingsManager::kAutoScrollIntervalKey, QStringLiteral("7.5"), interval, 7.5},
        {SettingsManager::kAutoScrollJumpKey, QVariant(), jump, 20},
        {SettingsManager::kAutoScrollJumpKey, 10, jump, 20},
        {SettingsManager::kAutoScrollJumpKey, QStringLiteral("10.5"), jump, 10.5},
        {SettingsManager::kPanelOpenKey, QVariant(), panel, 0},
        {SettingsManager::kPanelOpenKey, QStringLiteral("true"), panel, 1},
        {SettingsManager::kQuickActionBarKey, QVariant(), quick, 1},
        {SettingsManager::kQuickActionBarKey, QStringLiteral("false"), quick, 0},
        {SettingsManager::kEmbedFontsKey, false, embed, 0},
        {SettingsManager::kScannedDocumentKey, QVariant(), scanned, 1},
        {SettingsManager::kScannedDocumentKey, QStringLiteral("false"), scanned, 0},
        {SettingsManager::kOATLKey, QStringLiteral("true"), oatl, 1},
    };
    for (const Case& c : cases) {
        // Needed in each round because building a manager writes keys back; without it a row could
        // read what the previous row left behind.
        clear();
        // An invalid variant marks the absent case, so nothing is stored and the manager really
        // meets a missing key.
        if (c.stored.isValid())
            store().setValue(c.key, c.stored);
        // Built inside the loop because the constructor is what reads the store.
        const SettingsManager manager;
        EXPECT_DOUBLE_EQ(c.read(manager), c.expected) << c.key.toStdString() << " " << c.stored.toString().toStdString();
    }
}

TEST_F(SettingsManagerTest, AFirstRunWritesTheLoadedValuesBackAndLeavesTheDisplayKeysAbsent)
{
    SettingsManager manager;
    // Asking the desktop is a step apart from loading. The default viewer key checked below is
    // written here, after the recorded tool call has succeeded.
    manager.askDefaultViewerIfWanted();
    EXPECT_EQ(store().value(SettingsManager::kAuthorKey).toString(), ZQTools::fullUserName());
    EXPECT_EQ(store().value(SettingsManager::kDefaultPDFViewerKey).toBool(), true);
    EXPECT_EQ(store().value(SettingsManager::kReopenFileKey).toBool(), false);
    EXPECT_EQ(store().value(SettingsManager::kAutoSaveFileKey).toBool(), true);
    // The minutes are kept as text, unlike the file count that follows.
    EXPECT_EQ(store().value(SettingsManager::kAutoSaveMinutesKey).toString(), QStringLiteral("5"));
    EXPECT_EQ(store().value(SettingsManager::kFileListCountKey).toInt(), 10);
    EXPECT_EQ(store().value(SettingsManager::kLanguageKey).toInt(), 0);
    EXPECT_EQ(store().value(SettingsManager::kEmbedFontsKey).toBool(), true);
    EXPECT_EQ(store().value(SettingsManager::kScannedDocumentKey).toBool(), true);
    EXPECT_EQ(store().value(SettingsManager::kOATLKey).toBool(), false);
    EXPECT_EQ(store().value(SettingsManager::kEUTLKey).toBool(), false);
    // The marker that the link highlight default was applied is the text "true" and not a Boolean,
    // because only text counts as a marker on the next load.
    EXPECT_EQ(store().value(SettingsManager::kLinkFieldHighlightMarkKey).toString(), QStringLiteral("true"));
    EXPECT_EQ(store().value(SettingsManager::kHighlightLinkKey).toBool(), false);
    // Loading also passes the highlight setting on to the kit's shared configuration, so the two
    // must agree.
    EXPECT_FALSE(TPDFKitConfig::sharedInstance().enableLinkFieldHighlight());
    // Loading gives these settings their defaults in memory only. Their absence from the store
    // shows that nothing has been saved yet.
    for (const QString& key : {SettingsManager::kAppearanceKey, SettingsManager::kKeychainTypeKey,
                               SettingsManager::kLayoutTypeKey, SettingsManager::kZoomTypeKey,
                               SettingsManager::kAutoScrollIntervalKey})
        EXPECT_FALSE(store().contains(key)) << key.toStdString();
    // A text that is no number is replaced by the number itself.
    store().setValue(SettingsManager::kFileListCountKey, QStringLiteral("many"));
    store().setValue(SettingsManager::kLanguageKey, 15);
    // Needed only for its constructor, which replaces the unusable values in the store: "many"
    // becomes 10, and 15, one past the last language, becomes 0.
    const SettingsManager again;
    EXPECT_EQ(store().value(SettingsManager::kFileListCountKey), QVariant(10));
    EXPECT_EQ(store().value(SettingsManager::kLanguageKey), QVariant(0));
}

TEST_F(SettingsManagerTest, TheDefaultViewerKeyIsWrittenOnlyWhenTheDesktopAgreed)
{
    // Set before the manager asks, so that the recorded tool calls report failure.
    desktopAccepts = false;
    {
        SettingsManager manager;
        EXPECT_TRUE(calls.isEmpty()) << "loading asks nothing of the desktop";
        manager.askDefaultViewerIfWanted();
        // The refusal does not change the wish in memory, and the key stays absent. A later run
        // therefore loads the default of true again and can ask once more.
        EXPECT_TRUE(manager.defaultPDFViewer);
        EXPECT_FALSE(store().contains(SettingsManager::kDefaultPDFViewerKey));
        EXPECT_FALSE(calls.filter(QStringLiteral("xdg-mime default")).isEmpty());
    }
    // Forgets the calls of the first half, so that the last check sees only what the second
    // manager did.
    calls.clear();
    // Stored as text to match what comes back from the store's file; it must read as false and not
    // as a non-empty, hence true, value.
    store().setValue(SettingsManager::kDefaultPDFViewerKey, QStringLiteral("false"));
    SettingsManager off;
    off.askDefaultViewerIfWanted();
    EXPECT_FALSE(off.defaultPDFViewer);
    EXPECT_TRUE(calls.isEmpty()) << "nothing is asked when the user said no";
}

TEST_F(SettingsManagerTest, TheLinkHighlightDefaultIsAppliedOnceAndAnyTextMarkerStopsIt)
{
    // The wording of the marker is irrelevant: being text is enough to keep the user's own
    // highlight choice of true.
    store().setValue(SettingsManager::kLinkFieldHighlightMarkKey, QStringLiteral("anything"));
    store().setValue(SettingsManager::kHighlightLinkKey, true);
    const SettingsManager manager;
    EXPECT_EQ(store().value(SettingsManager::kHighlightLinkKey), QVariant(true));
    store().setValue(SettingsManager::kLinkFieldHighlightMarkKey, true);
    // Built for its constructor. The marker is now a Boolean and counts as missing, so the default
    // is applied again and overwrites the stored true with false.
    const SettingsManager boolean;
    EXPECT_EQ(store().value(SettingsManager::kHighlightLinkKey), QVariant(false)) << "a Boolean is no marker";
}

TEST_F(SettingsManagerTest, SavingWritesTheMemoryValuesButNeverTheFourImmediateOnes)
{
    SettingsManager manager;
    // Set only to be undone: resetPageDisplay() takes the layout from 4 back to 1 and the jump
    // from 33.5 back to 20, and those are the numbers saved later.
    manager.layoutType = 4;
    manager.autoScrollJumpSpace = 33.5;
    // Appearance and keychain type lie outside the page display reset, so the values given here
    // must reach the store.
    manager.appearance = SettingsManager::Dark;
    manager.keychainType = SettingsManager::NeverSave;
    // This and the next field are changed in memory only. The store keeps the true that the
    // constructor wrote, because saveAll() leaves both keys alone.
    manager.embedFonts = false;
    manager.settingsScannedDocument = false;
    manager.resetPageDisplay();
    EXPECT_FALSE(store().contains(SettingsManager::kLayoutTypeKey)) << "a reset stays in memory";
    // The layout key first appears in the store here; neither loading nor the reset wrote it.
    manager.saveAll();
    EXPECT_EQ(store().value(SettingsManager::kLayoutTypeKey).toInt(), 1);
    EXPECT_DOUBLE_EQ(store().value(SettingsManager::kAutoScrollJumpKey).toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(store().value(SettingsManager::kAutoScrollIntervalKey).toDouble(), 5.0);
    EXPECT_EQ(store().value(SettingsManager::kAppearanceKey).toInt(), 1);
    EXPECT_EQ(store().value(SettingsManager::kKeychainTypeKey).toInt(), 2);
    EXPECT_EQ(store().value(SettingsManager::kEmbedFontsKey).toBool(), true);
    // Still the value from loading, although the field in memory is false.
    EXPECT_EQ(store().value(SettingsManager::kScannedDocumentKey).toBool(), true);
    // What was saved is what a new run reads.
    const SettingsManager next;
    EXPECT_EQ(next.appearance, SettingsManager::Dark);
    EXPECT_EQ(next.keychainType, SettingsManager::NeverSave);
    EXPECT_EQ(next.layoutType, 1);
}

TEST_F(SettingsManagerTest, ResettingGeneralWritesItsDefaultsAndKeepsLanguageAndTheLists)
{
    // Each field is moved off its default first, so that a value the reset restores can be told
    // from one it never touched.
    SettingsManager manager;
    manager.appearance = SettingsManager::Light;
    manager.setAuthor(QStringLiteral("Someone"));
    manager.reopenFileWhenAppStart = true;
    manager.autoSaveFile = false;
    manager.setAutoSaveMinutes(QStringLiteral("30"));
    manager.fileListCount = 40;
    manager.keychainType = SettingsManager::AlwaysSave;
    manager.embedFonts = false;
    manager.language = 7;
    manager.loadOATLCertificates = true;
    manager.settingsScannedDocument = false;
    // Restores the general defaults in memory and has them in the store without a saveAll(), as
    // the store checks at the end rely on.
    manager.resetGeneral();
    EXPECT_EQ(manager.appearance, SettingsManager::FollowSystem);
    EXPECT_EQ(manager.author(), ZQTools::fullUserName());
    EXPECT_FALSE(manager.reopenFileWhenAppStart);
    EXPECT_TRUE(manager.autoSaveFile);
    EXPECT_EQ(manager.autoSaveMinutes(), QStringLiteral("5"));
    EXPECT_EQ(manager.fileListCount, 10);
    EXPECT_EQ(manager.keychainType, SettingsManager::AskAfterUnlock);
    EXPECT_TRUE(manager.embedFonts);
    // Language, the certificate list choice and the scanned-document setting are outside this
    // reset and keep the values given above.
    EXPECT_EQ(manager.language, 7);
    EXPECT_TRUE(manager.loadOATLCertificates);
    EXPECT_FALSE(manager.settingsScannedDocument);
    EXPECT_EQ(store().value(SettingsManager::kAutoSaveMinutesKey).toString(), QStringLiteral("5"));
    EXPECT_EQ(store().value(SettingsManager::kFileListCountKey).toInt(), 10);
    EXPECT_EQ(store().value(SettingsManager::kEmbedFontsKey).toBool(), true);
}

TEST_F(SettingsManagerTest, WarningKeysAreFoundAndClearedTogether)
{
    SettingsManager manager;
    // Loading a manager creates no warning keys, so the answer is false on an emptied store.
    EXPECT_FALSE(manager.hasStoredWarningKeys());
    // One stored key out of the list is enough for the answer to be true.
    store().setValue(QStringLiteral("kRedact"), true);
    EXPECT_TRUE(manager.hasStoredWarningKeys());
    for (const QString& key : SettingsManager::warningKeys())
        store().setValue(key, true);
    // Works on the store at once; the checks that follow need no save in between.
    manager.clearWarningKeys();
    EXPECT_FALSE(manager.hasStoredWarningKeys());
    for (const QString& key : SettingsManager::warningKeys())
        EXPECT_FALSE(store().contains(key)) << key.toStdString();
}

TEST_F(SettingsManagerTest, TextsComeFromTheChosenLanguageAndFallBackToTheKey)
{
    struct Case {
        // A variant rather than an int, so that a row can also hold no language at all. That row
        // and the out-of-range 99 both behave like 0 and follow the system.
        QVariant language;
        QString key;
        QString expected;
    };
    // The test program runs with LANGUAGE=en, so following the system reads the English table.
    const Case cases[] = {
        {7, QStringLiteral("Find"), QStringLiteral("Suchen")},
        {7, QStringLiteral("No such text"), QStringLiteral("No such text")},
        {10, QStringLiteral("No such text"), QStringLiteral("No such text")},
        {0, QStringLiteral("Toolbar Page"), QStringLiteral("Page")},
        {QVariant(), QStringLiteral("Toolbar Page"), QStringLiteral("Page")},
        {99, QStringLiteral("Toolbar Page"), QStringLiteral("Page")},
        {1, QStringLiteral("Find"), QStringLiteral("Find")},
    };
    for (const Case& c : cases) {
        // No manager is built here. The text lookup takes the language from the store, so changing
        // the key is enough to switch between rows.
        store().setValue(SettingsManager::kLanguageKey, c.language);
        // "Toolbar Page" is a useful key because its English text is "Page": a successful lookup
        // cannot be mistaken for the fallback to the key. A missing text, as with language 7,
        // returns the key unchanged.
        EXPECT_EQ(appLocalizedString(c.key), c.expected) << c.language.toString().toStdString();
        // The comment argument must have no influence on the text returned.
        EXPECT_EQ(appLocalizedString(c.key, QStringLiteral("any comment")), c.expected);
    }
}

TEST_F(SettingsManagerTest, ANamedTableIsLookedUpInTheChosenLanguagesFolderAlone)
{
    struct Case {
        int language;
        // No table and a null table name both select the default table; only a real name changes
        // where the lookup goes.
        std::optional<QString> table;
        QString key;
        QString expected;
    };
    store().setValue(SettingsManager::kLanguageKey, 5);
    // Taken from the default table at run time, so the rows below compare the two ways of naming
    // that table without repeating the translation.
    const QString frenchFind = appLocalizedString(QStringLiteral("Find"));
    // If the French text were equal to the key, the rows below could not tell a found text from
    // the fallback, so the test stops here.
    ASSERT_NE(frenchFind, QStringLiteral("Find"));
    const Case cases[] = {
        {5, QStringLiteral("MemberCenterLocalizable"), QStringLiteral("Sign In"), QStringLiteral("Se connecter (comptes)")},
        // The named table lacks the key: the key, not the default table's text.
        {5, QStringLiteral("MemberCenterLocalizable"), QStringLiteral("Find"), QStringLiteral("Find")},
        {5, QString(), QStringLiteral("Find"), frenchFind},
        {5, std::nullopt, QStringLiteral("Find"), frenchFind},
        // Following the system (English here), which has no such table.
        {0, QStringLiteral("MemberCenterLocalizable"), QStringLiteral("Sign In"), QStringLiteral("Sign In")},
        {0, QString(), QStringLiteral("Toolbar Page"), QStringLiteral("Page")},
    };
    for (const Case& c : cases) {
        store().setValue(SettingsManager::kLanguageKey, c.language);
        // A named table that lacks the key, or does not exist for the language, yields the key.
        // "Find" in the named table therefore stays "Find" and does not borrow the French text of
        // the default table.
        EXPECT_EQ(appLocalizedString(c.key, c.table, QString()), c.expected)
            << c.language << " " << c.table.value_or(QStringLiteral("(none)")).toStdString();
        EXPECT_EQ(appLocalizedString(c.key, c.table, QStringLiteral("any comment")), c.expected);
    }
    store().remove(SettingsManager::kLanguageKey);
}

// Has no SetUp() or TearDown(), unlike the fixture above, so each test has to remove its own keys
// from the shared store.
class PreferenceManagerTest : public ::testing::Test {};

TEST_F(PreferenceManagerTest, PerDocumentKeysKeepAnyPathThroughTheStoresFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Characters that a settings file or an escaping scheme could alter: spaces, "=", "+", "%",
    // backslashes and letters outside ASCII. The last two paths already look escaped, so decoding
    // or encoding once too often would change them.
    const QString paths[] = {
        QStringLiteral("/home/user/a b/report.pdf"),
        QStringLiteral("/tmp/x=y%41/z+1.pdf"),
        QStringLiteral("/tmp/Übersicht/文件.pdf"),
        QStringLiteral("C:\\docs\\back.pdf"),
        QStringLiteral("/tmp/%2F.pdf"),
        QStringLiteral("/tmp/x/%252F.pdf"),
    };
    ZQPreferenceManager& manager = ZQPreferenceManager::shared();
    // Goes up by one per path, giving pages 3 to 8. If two paths ended up under the same key, the
    // later page would replace the earlier one and the second loop would notice.
    int page = 3;
    for (const QString& path : paths) {
        manager.setPageNumber(page, path);
        // 1.5 has an exact binary form, so it can be compared for equality as a float and later as
        // the text "1.5".
        manager.setPageScale(1.5f, path);
        EXPECT_EQ(manager.pageNumber(path), std::optional<int64_t>(page)) << path.toStdString();
        EXPECT_EQ(manager.pageScale(path), std::optional<float>(1.5f));
        ++page;
    }
    // A new run's store over the same file finds each key as it was written.
    store().synchronize();
    {
        // A second store reads the file itself instead of the first store's memory, which is why
        // the pending writes are synchronised beforehand.
        orlo::SettingsStore reopened(store().fileName());
        // Starts over so that each path meets the page it was given in the first loop.
        page = 3;
        for (const QString& path : paths) {
            // Compared as text, because numbers may come back from the file as text.
            EXPECT_EQ(reopened.value(ZQPreferenceManager::pageNumberKey(path)).toString(), QString::number(page))
                << path.toStdString();
            EXPECT_EQ(reopened.value(ZQPreferenceManager::pageScaleKey(path)).toString(), QStringLiteral("1.5"));
            ++page;
        }
    }
    // Serves as cleanup and as a check that removal finds the same keys that setting used.
    for (const QString& path : paths) {
        manager.removePageNumber(path);
        manager.removePageScale(path);
        EXPECT_FALSE(manager.pageNumber(path).has_value());
        EXPECT_FALSE(manager.pageScale(path).has_value());
    }
    // A page stored as text that is no number reads as none.
    store().setValue(ZQPreferenceManager::pageNumberKey(paths[0]), QStringLiteral("three"));
    // Unreadable text gives an empty optional and not page 0, which a caller could take for a real
    // page.
    EXPECT_FALSE(manager.pageNumber(paths[0]).has_value());
    manager.removePageNumber(paths[0]);
}

TEST_F(PreferenceManagerTest, OpenInTabsAndTheFilesToReopen)
{
    ZQPreferenceManager& manager = ZQPreferenceManager::shared();
    // Only true, 1 and the text "1" switch tabs on. Other non-zero numbers and words such as "yes"
    // read as off, and so does an empty value.
    const std::pair<QVariant, bool> cases[] = {
        {QVariant(), false}, {true, true}, {1, true}, {QStringLiteral("1"), true},
        {2, false}, {QStringLiteral("yes"), false},
    };
    for (const auto& [stored, expected] : cases) {
        store().setValue(ZQPreferenceManager::kOpenDocumentInTabKey, stored);
        EXPECT_EQ(manager.openDocumentInTab(), expected) << stored.toString().toStdString();
    }
    store().remove(ZQPreferenceManager::kOpenDocumentInTabKey);

    manager.setLastOpenFilepaths(QStringList{QStringLiteral("/a.pdf"), QStringLiteral("/b c.pdf")});
    EXPECT_EQ(manager.lastOpenFilepaths(), std::optional<QStringList>({"/a.pdf", "/b c.pdf"}));
    // Setting nothing removes the key instead of storing an empty list, so reading afterwards
    // gives no value at all.
    manager.setLastOpenFilepaths(std::nullopt);
    EXPECT_FALSE(store().contains(ZQPreferenceManager::kLastOpenFilepathsKey));
    EXPECT_FALSE(manager.lastOpenFilepaths().has_value());
}

TEST_F(PreferenceManagerTest, TheOldPositionMapIsMovedToThePerFileKeysOnce)
{
    const QString moved = QStringLiteral("/old/moved.pdf");
    const QString newer = QStringLiteral("/old/newer.pdf");
    // This file gets its per-file page before the old map is written, so the move meets a conflict
    // between 7 and the map's 1.
    ZQPreferenceManager::shared().setPageNumber(7, newer);
    // The old layout keeps all files under one key: a map from path to a nested map with page and
    // scale.
    store().setValue(ZQReadingPosition::kSettingsKey,
                     QVariantMap{{moved, QVariantMap{{"pageIndex", 2}, {"scale", 1.25}}},
                                 {newer, QVariantMap{{"pageIndex", 1}, {"scale", 2.0}}}});
    // Loading one path moves the entries of the whole map and then drops it, so the next check
    // finds the old key gone although only one file was asked for.
    const std::optional<ZQReadingPosition> position = ZQReadingPosition::load(moved);
    ASSERT_TRUE(position);
    EXPECT_EQ(position->pageIndex, 2);
    EXPECT_DOUBLE_EQ(position->scale, 1.25);
    EXPECT_FALSE(store().contains(ZQReadingPosition::kSettingsKey));
    // The page set earlier wins over the map's 1; the move fills gaps and does not overwrite.
    EXPECT_EQ(ZQReadingPosition::load(newer)->pageIndex, 7) << "a newer per-file value stays";
    // Both keys are removed for both files, since the move may have added a scale even where a
    // page already existed.
    for (const QString& path : {moved, newer}) {
        ZQPreferenceManager::shared().removePageNumber(path);
        ZQPreferenceManager::shared().removePageScale(path);
    }
}
