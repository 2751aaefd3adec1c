/*
 * Feeds literal property lists to the reader, then registers initial defaults from lists written
 * to a fixture folder and from the app's own list. What value() and contains() answer tells
 * explicit settings, registered defaults and built-in colours apart. The registration steps build
 * on one another: the settings store, the list view configuration and the appearance are shared by
 * the process, so what one step registers is still there in the next.
 */
#include "config/TPDFKitConfig.h"
#include "preferences/TPDFListViewConfig.h"
#include "platform/SettingsStore.h"
#include "annotations/defaults/NimbraUIConfig.h"
#include "shell/PropertyList.h"
#include "support/FixtureFolder.h"
#include "theme/Appearance.h"

#include <QDateTime>
#include <QVariantMap>

#include <gtest/gtest.h>

// Registration is process-wide, so these cases run in an order of their own: missing list
// first, then one that registers a markup colour, then the app's own list.

namespace {

orlo::SettingsStore& store()
{
    return orlo::SettingsStore::standard();
}

const QStringList kMarkupKeys = {"SKHighlightNoteColor", "SKStrikeOutNoteColor", "SKUnderlineNoteColor",
                                 "SKSquigglyNoteColor"};

// Wraps the body in the XML declaration and the plist element, so a caller writes just the inner
// value, and returns the path in the form registerInitialDefaults() takes.
QString writeList(const orlo::test::FixtureFolder& folder, const std::string& name, const std::string& body)
{
    folder.writeFile(name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n");
    return QString::fromStdString(folder.file(name).string());
}

}  // namespace

TEST(PropertyListTest, ReadsEveryKindAndRefusesBrokenLists)
{
    const auto value = readPropertyList(
        "<plist version=\"1.0\"><dict><key>a</key><array><string>x &amp; y</string><integer>-3</integer>"
        "<real>2.5</real><true/><false/><data>AAE=</data><date>2024-01-02T03:04:05Z</date></array>"
        "<key>b</key><dict/></dict></plist>");
    ASSERT_TRUE(value);
    const QVariantList a = value->toMap().value("a").toList();
    ASSERT_EQ(a.size(), 7);
    EXPECT_EQ(a[0], QString("x & y"));
    EXPECT_EQ(a[1].toLongLong(), -3);
    EXPECT_EQ(a[2].toDouble(), 2.5);
    EXPECT_EQ(a[3], true);
    EXPECT_EQ(a[4], false);
    // AAE= stands for the bytes 00 01. The length is passed because a QByteArray made from a plain
    // C string would stop at the leading zero and be empty.
    EXPECT_EQ(a[5].toByteArray(), QByteArray("\x00\x01", 2));
    EXPECT_EQ(a[6].toDateTime(), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC));
    EXPECT_EQ(value->toMap().value("b").toMap(), QVariantMap());

    // In turn: no input, no plist element, a key without a value, an integer that is not a number,
    // and a string without a key in a plist that never closes.
    for (const char* broken : {"", "<dict/>", "<plist><dict><key>a</key></dict></plist>",
                               "<plist><integer>x</integer></plist>", "<plist><dict><string>a</string></dict>"})
        EXPECT_FALSE(readPropertyList(broken)) << broken;
    // Two hundred arrays open and none closes; the reader has to come back from that nesting with
    // a refusal.
    std::string deep = "<plist>";
    for (int i = 0; i < 200; ++i)
        deep += "<array>";
    EXPECT_FALSE(readPropertyList(QByteArray::fromStdString(deep)));
}

TEST(InitialDefaultsTest, RegistrationAtLaunch)
{
    // An explicit value wins over a registered or built-in one, so a leftover from an earlier run
    // would hide the colours checked below.
    for (const QString& key : kMarkupKeys)
        store().remove(key);
    TPDFListViewConfig& config = TPDFListViewConfig::defaultManager();
    // Assigns fresh values into the shared object, so the reference stays valid and the checks
    // below start from isSaveDefault false and a border offset of 5.
    config = TPDFListViewConfig();
    orlo::test::FixtureFolder folder;

    // No list, or one without the dictionary: nothing at all happens.
    EXPECT_FALSE(NimbraUIConfig::registerInitialDefaults(":/preferences/missing.plist"));
    EXPECT_FALSE(NimbraUIConfig::registerInitialDefaults(writeList(folder, "empty.plist", "<dict/>")));
    // Here the key exists but holds an array, which is refused just like a missing key.
    EXPECT_FALSE(NimbraUIConfig::registerInitialDefaults(
        writeList(folder, "array.plist", "<dict><key>RegisteredDefaults</key><array/></dict>")));
    EXPECT_FALSE(config.isSaveDefault);
    EXPECT_EQ(config.annotationBorderOffset, 5);
    for (const QString& key : kMarkupKeys)
        EXPECT_FALSE(store().value(key).isValid()) << key.toStdString();

    // A registered markup colour is left as registered; the user's own colour stays; the rest
    // get their built-in colours.
    store().setValue("SKStrikeOutNoteColor", "#123456FF");
    // Has to come before the registration, which picks the border colour by appearance: (40, 84,
    // 213) with true, (0, 51, 204) with false.
    ComponentAppearance::setApplicationAppearance(true);
    EXPECT_TRUE(NimbraUIConfig::registerInitialDefaults(writeList(
        folder, "one.plist",
        "<dict><key>RegisteredDefaults</key><dict><key>SKUnderlineNoteColor</key><string>#00FF00FF</string></dict></dict>")));
    // contains() reports explicit values, while value() falls back to the registered one. The pair
    // shows that the underline colour was not written into the store.
    EXPECT_FALSE(store().contains("SKUnderlineNoteColor"));
    EXPECT_EQ(store().value("SKUnderlineNoteColor").toString(), "#00FF00FF");
    EXPECT_EQ(store().value("SKStrikeOutNoteColor").toString(), "#123456FF");
    EXPECT_EQ(store().value("SKHighlightNoteColor").toString(), "#FFE500FF");
    EXPECT_EQ(store().value("SKSquigglyNoteColor").toString(), "#FF9000FF");
    EXPECT_TRUE(config.isSaveDefault);
    EXPECT_EQ(config.annotationBorderOffset, 2);
    EXPECT_EQ(config.annotationBorderColor, QColor(40, 84, 213));
    EXPECT_FALSE(TPDFKitConfig::sharedInstance().isShowFormRequiredFlagColor());

    // The app's own list: what it registers reads back, and the light look's frame colour.
    for (const QString& key : kMarkupKeys)
        store().remove(key);
    ComponentAppearance::setApplicationAppearance(false);
    EXPECT_TRUE(NimbraUIConfig::registerInitialDefaults());
    // The configuration was not reset since the last registration, so the new colour shows that
    // registering again overwrites the old one.
    EXPECT_EQ(config.annotationBorderColor, QColor(0, 51, 204));
    EXPECT_EQ(store().value("SKDisableModificationDate").toBool(), false);
    EXPECT_TRUE(store().registeredDefaults().contains("SKDisableUpdateContentsFromEnclosedText"));
    EXPECT_EQ(store().value("SKStrikeOutNoteColor").toString(), "#FC1F1FFF");
    // The remove() calls above take away explicit values; the colour registered from one.plist
    // outlives them and the second registration.
    EXPECT_EQ(store().value("SKUnderlineNoteColor").toString(), "#00FF00FF");  // still registered
    // One-click form fields are never smaller than the smallest a field of their kind may be.
    const std::pair<const char*, QSizeF> forms[] = {
        {"RadioButton", {20, 20}}, {"CheckBox", {20, 20}}, {"TextField", {25, 15}}, {"ComboBox", {50, 25}},
        {"ListMenu", {50, 30}},    {"ActionButton", {50, 25}}, {"Signature", {1, 1}},
    };
    for (const auto& [name, smallest] : forms) {
        // For RadioButton the key is CDefaultRadioButtonNoteWidth. A key without a value reads as
        // 0 and fails the comparison.
        const double w = store().value(QString("CDefault%1NoteWidth").arg(name)).toDouble();
        const double h = store().value(QString("CDefault%1NoteHeight").arg(name)).toDouble();
        EXPECT_GE(w, smallest.width()) << name;
        EXPECT_GE(h, smallest.height()) << name;
    }
    // Drops the forced appearance, which later tests in this process would otherwise inherit. The
    // checks above are EXPECTs, so a failed one still lets the test get here.
    ComponentAppearance::setApplicationAppearance(std::nullopt);
}
