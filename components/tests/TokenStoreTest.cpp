/*
 * Checks how ComponentLibrary, one store shared by the whole process, turns its token lists into
 * raw values, colours, sizes, fonts and shadows. The theme holds duplicates and malformed entries
 * on purpose, so the tests can tell look-ups that take the first match from those that take the
 * last. The first kind searches finalDict and then brandDict; the second ignores the brand
 * palette. Tests that need a normal theme get it from the fixture, while the loading tests make
 * their own and feed it missing or broken files.
 */
#include "ComponentTestSupport.h"

#include "base/ComponentShadowInfo.h"

using namespace theme;

namespace {

// Repeated names carry different values, so an answer shows which entry was chosen: comp/twice is
// red then blue in light and green in dark. Among the malformed entries, comp/badAlpha has no
// alpha, comp/stringRed holds red as a string and font/noWeight has no weight.
QJsonObject storeTheme()
{
    return app({
        lightDark("3. Components",
                  {color("comp/twice", rgba(255, 0, 0, 1)), color("comp/twice", rgba(0, 0, 255, 1)),
                   value("comp/radius", 3), value("comp/radius", 5), value("comp/text", "words", "string"),
                   color("comp/badAlpha", QJsonObject{{"r", 255}, {"g", 0}, {"b", 0}}),
                   color("comp/stringRed", QJsonObject{{"r", "255"}, {"g", 0}, {"b", 0}, {"a", 1}}),
                   color("comp/half", rgba(255, 0, 0, 0.5)), value("", 9)},
                  {color("comp/twice", rgba(0, 255, 0, 1))}),
        single("Typography",
               {value("font/medium", font(14, "Inter", "Medium"), "typography"),
                value("font/noWeight", QJsonObject{{"fontSize", 14}, {"fontFamily", "Inter"}}, "typography"),
                value("font/noSuchFamily", font(14, "No Such Family", "Regular"), "typography"),
                value("font/twice", font(11, "Inter", "Regular"), "typography"),
                value("font/twice", font(20, "Inter", "Bold"), "typography")}),
        lightDark("1. Global Colors", {color("colorBg/popup", rgba(16, 32, 48, 1))}, {}),
        single("2. Global Size", {value("radius/xs", 6)}),
    });
}

// The second entry is typed as a colour but holds a number, to show that the palette look-up
// passes over values that are not objects.
QJsonObject storeBrand()
{
    return brand({color("brand/only", rgba(0, 128, 0, 1)), value("brand/notObject", 3, "color")});
}

// The store outlives each test, so the theme is loaded again before every one; otherwise the lists
// changed by one test would reach the next.
class TokenStore : public ::testing::Test {
protected:
    void SetUp() override { files.load(storeTheme(), storeBrand()); }
    ComponentLibrary* store = ComponentLibrary::shared();
    ThemeFixture files;
};

TEST_F(TokenStore, RawValuesTakeTheFirstMatchAndTheBrandPaletteLast)
{
    // The theme has 3 and then 5 under this name.
    EXPECT_EQ(store->getComponentValueFromKey("comp/radius"), QJsonValue(3));
    EXPECT_EQ(store->getComponentValueFromKey("brand/only"), QJsonValue(rgba(0, 128, 0, 1)));
    EXPECT_FALSE(store->getComponentValueFromKey("brand/notObject"));
    EXPECT_FALSE(store->getComponentValueFromKey("nothing"));
    // An empty key finds nothing, even though a token has an empty name.
    EXPECT_FALSE(store->getComponentValueFromKey(""));
}

TEST_F(TokenStore, LookUpsFollowTheTokenListsWhenTheyChange)
{
    // This first look-up matters: an answer remembered from before a change would show up as stale
    // in the checks below.
    ASSERT_EQ(store->getComponentValueFromKey("comp/radius"), QJsonValue(3));
    // Changed in place, replaced, extended and emptied after a look-up: each answer is the
    // lists' own at the time.
    store->finalDict.prepend(QJsonObject{{"comp/radius", 8}});
    EXPECT_EQ(store->getComponentValueFromKey("comp/radius"), QJsonValue(8));
    // Brand entries keep separate name and value members, unlike finalDict, where the token's name
    // is itself the key.
    store->brandDict.append(QJsonObject{{"name", "brand/late"}, {"value", rgba(1, 2, 3, 1)}});
    EXPECT_EQ(store->getComponentValueFromKey("brand/late"), QJsonValue(rgba(1, 2, 3, 1)));
    store->finalDict = {QJsonObject{{"comp/other", 1}}};
    EXPECT_FALSE(store->getComponentValueFromKey("comp/radius"));
    EXPECT_EQ(store->getComponentValueFromKey("comp/other"), QJsonValue(1));
    store->finalDict.clear();
    store->brandDict.clear();
    EXPECT_FALSE(store->getComponentValueFromKey("comp/other"));
    EXPECT_FALSE(store->getComponentValueFromKey("brand/late"));
}

TEST_F(TokenStore, FirstMatchAndLastMatchLookups)
{
    // The same key gives red through the first match and blue through the last. Sizes and fonts
    // split the same way: cornerRadius gives 5 where the raw value is 3, and font gives 20 pixels
    // where getFontFromKey gives 11.
    EXPECT_EQ(rgbaText(store->getComponentColorFromKey("comp/twice")), "1.000,0.000,0.000,1.000");
    EXPECT_EQ(rgbaText(store->fontColor("comp/twice")), "0.000,0.000,1.000,1.000");
    EXPECT_EQ(rgbaText(store->backgroundColor("comp/twice")), rgbaText(store->borderColor("comp/twice")));
    EXPECT_EQ(store->cornerRadius("comp/radius"), 5.0f);
    EXPECT_EQ(store->borderWidth("comp/radius"), 5.0f);
    EXPECT_EQ(store->getFontFromKey("font/twice").pixelSize(), 11);
    EXPECT_EQ(store->font("font/twice").pixelSize(), 20);
    // A value of the wrong form is passed over as if the key were missing.
    EXPECT_EQ(store->cornerRadius("comp/text"), 0.0f);
    EXPECT_EQ(rgbaText(store->fontColor("comp/text")), "0.000,0.000,0.000,0.000");
}

TEST_F(TokenStore, TheBrandPaletteAnswersOnlyTheFirstMatchLookups)
{
    EXPECT_EQ(rgbaText(store->getComponentColorFromKey("brand/only")), rgbaText(QColor(0, 128, 0)));
    // A last-match look-up does not reach the palette and answers transparent black, as for a
    // missing key.
    EXPECT_EQ(rgbaText(store->fontColor("brand/only")), "0.000,0.000,0.000,0.000");
}

TEST_F(TokenStore, ColourObjects)
{
    // Red, green and blue run to 255 while alpha is already a fraction, so 255 and 0.5 become
    // 1.000 and 0.500. A missing alpha voids the whole colour, but a channel of the wrong type
    // just counts as 0: comp/stringRed ends as opaque black.
    struct Case {
        const char* key;
        const char* expected;
    } cases[] = {
        {"comp/half", "1.000,0.000,0.000,0.500"},
        {"comp/badAlpha", "0.000,0.000,0.000,0.000"},
        {"comp/stringRed", "0.000,0.000,0.000,1.000"},
        {"nothing", "0.000,0.000,0.000,0.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rgbaText(store->getComponentColorFromKey(c.key)), c.expected) << c.key;
}

TEST_F(TokenStore, FontsNeedEveryMemberAndAnInstalledFace)
{
    const QFont medium = store->getFontFromKey("font/medium");
    EXPECT_EQ(medium.family(), "Inter");
    EXPECT_EQ(medium.pixelSize(), 14);
    // An empty style name is accepted; one that is present has to be Medium.
    EXPECT_EQ(medium.styleName().isEmpty() ? QString("Medium") : medium.styleName(), "Medium");
    for (const char* key : {"font/noWeight", "font/noSuchFamily", "nothing"}) {
        // getValidFontFromKey reports a failure with an empty result, and getFontFromKey hides it
        // behind the 12-point-size argument of the system font. Code that must notice a missing
        // font needs the former.
        EXPECT_FALSE(store->getValidFontFromKey(key)) << key;
        EXPECT_EQ(store->getFontFromKey(key), ComponentPropertyInfo::systemFont(12)) << key;
    }
}

TEST_F(TokenStore, KeyBuilders)
{
    // Types count from 0, the largest size, to 6, the smallest. Anything outside gives an empty
    // key instead of the nearest size.
    EXPECT_EQ(ComponentLibrary::getCompFieldHeightKeyWithType(0), "comp-field/sizeXL");
    EXPECT_EQ(ComponentLibrary::getCompFieldHeightKeyWithType(5), "comp-field/size2XS");
    EXPECT_EQ(ComponentLibrary::getCompButtonHeightKeyWithType(6), "comp-button/size3XS");
    EXPECT_EQ(ComponentLibrary::getCompFieldHeightKeyWithType(7), "");
    EXPECT_EQ(ComponentLibrary::getCompButtonHeightKeyWithType(-1), "");
    // With state 0, disabled is judged before error, and error before the state itself. An unknown
    // state such as 3 gives empty keys.
    struct Case {
        int state;
        bool disabled, error;
        const char* fill;
        const char* border;
    } cases[] = {
        {0, true, true, "comp-field/colorFill-dis", "comp-field/colorBorder-dis"},
        {0, false, true, "comp-field/colorFill-error-hov", "comp-field/colorBorder-error"},
        {0, false, false, "comp-field/colorFill-nor", "comp-field/colorBorder-nor"},
        {1, false, false, "comp-field/colorFill-hov", "comp-field/colorBorder-hov"},
        {2, false, false, "comp-field/colorFill-active", "comp-field/colorBorder-active"},
        {3, false, false, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComponentLibrary::getCompFieldFillColorWithState(c.state, c.disabled, c.error), c.fill);
        EXPECT_EQ(ComponentLibrary::getCompFieldBorderColorWithState(c.state, c.disabled, c.error), c.border);
    }
}

TEST_F(TokenStore, PopupShadowIsTheSameForEveryKey)
{
    for (const char* key : {"", "anything"}) {
        auto shadow = store->configShadowInfoWithKey(key);
        EXPECT_EQ(rgbaText(*shadow->shadowColor), rgbaText(QColor::fromRgbF(16 / 255.f, 24 / 255.f, 40 / 255.f, 0.2f)));
        // The stored offset has its vertical axis pointing up, so -4 means downwards;
        // screenOffset() flips the sign for Qt, where y grows downwards.
        EXPECT_EQ(*shadow->shadowOffset, QSizeF(0, -4));
        EXPECT_EQ(shadow->screenOffset(), QPointF(0, 4));  // below the surface on screen
        EXPECT_EQ(*shadow->shadowBlurRadius, 12);
        // The radius and the fill match radius/xs and colorBg/popup of the loaded theme.
        EXPECT_EQ(*shadow->cornerRadius, 6);
        EXPECT_EQ(rgbaText(*shadow->color), rgbaText(QColor(16, 32, 48)));
    }
    // A new shadow has no member set, and screenOffset() has to cope with that by giving zero.
    ComponentShadowInfo empty;
    EXPECT_FALSE(empty.shadowColor || empty.shadowOffset || empty.shadowBlurRadius || empty.cornerRadius || empty.color);
    EXPECT_EQ(empty.screenOffset(), QPointF(0, 0));
}

TEST_F(TokenStore, TextMeasuringWrapsAtTheWidthAndHonoursLineHeights)
{
    const QFont font = store->getFontFromKey("font/medium");
    const QString text = "one two three four five six seven eight nine ten";
    // 1000 is wide enough for one line and serves as the measure for the wrapped text: above 2.5
    // times its height means at least three lines.
    const QSizeF oneLine = ComponentLibrary::sizeOfString(text, font, 1000, 0, 0);
    const QSizeF wrapped = ComponentLibrary::sizeOfString(text, font, 80, 0, 0);
    EXPECT_GT(wrapped.height(), 2.5 * oneLine.height());
    EXPECT_LE(wrapped.width(), 80);
    // The fourth argument raises a line to at least 40 and the fifth caps it at 5. The text stays
    // on one line, so the total height equals the line height.
    EXPECT_DOUBLE_EQ(ComponentLibrary::sizeOfString(text, font, 1000, 40, 0).height(), 40);
    EXPECT_DOUBLE_EQ(ComponentLibrary::sizeOfString(text, font, 1000, 0, 5).height(), 5);
    EXPECT_EQ(ComponentLibrary::sizeOfString("", font, 500, 0, 0).width(), 0);
}

TEST_F(TokenStore, AppearanceChangeReloadsInDarkAndAnnouncesOnce)
{
    int finished = 0;
    auto token = orlo::NotificationCenter::defaultCenter().addObserver(
        ComponentLibraryParserFinishNoti, nullptr, [&](const orlo::Notification&) { ++finished; });
    // Has to come before the post, because the reload it sets off reads the appearance. The checks
    // follow directly, so the reload and its announcement must be finished when post() returns.
    ComponentAppearance::setApplicationAppearance(true);
    orlo::NotificationCenter::defaultCenter().post(APPAppearanceChangedNotificationName);
    EXPECT_EQ(finished, 1);
    // Green exists only in the dark mode, which proves the file was parsed again.
    EXPECT_EQ(rgbaText(store->getComponentColorFromKey("comp/twice")), "0.000,1.000,0.000,1.000");
}

TEST(TokenStoreLoading, BrandModeWithoutTheLeadingSpaceIsNotThePalette)
{
    ThemeFixture files;
    // The mode name is compared exactly: without its leading space, this mode leaves the palette
    // empty.
    QJsonObject brandFile{{"collections", QJsonArray{collection(
        "Base Color Palettes", {mode("Base Color Palettes.Light Theme Value", {color("brand/x", rgba(1, 1, 1, 1))})})}}};
    files.load(app({}), brandFile);
    EXPECT_TRUE(ComponentLibrary::shared()->brandDict.isEmpty());
    EXPECT_FALSE(ComponentLibrary::shared()->getComponentValueFromKey("brand/x"));
}

TEST(TokenStoreLoading, ATokenListThatIsEmptyAnswersAsMissing)
{
    // No theme is loaded here, so each kind of look-up has to give its answer for a missing key.
    ThemeFixture files;
    ComponentLibrary* store = ComponentLibrary::shared();
    EXPECT_FALSE(store->getComponentValueFromKey("comp/twice"));
    EXPECT_EQ(rgbaText(store->getComponentColorFromKey("colorText/1")), "0.000,0.000,0.000,0.000");
    EXPECT_EQ(store->getFontFromKey("mac/body-s-regular"), ComponentPropertyInfo::systemFont(12));
}

TEST(TokenStoreLoading, AnUnreadableOrMalformedFileGivesWayToTheLibrarysOwn)
{
    struct Case {
        const char* name;
        QByteArray app;
    } cases[] = {{"not JSON", "{\"collections\": ["}, {"not an object", "[1, 2]"}, {"empty", ""}};
    // The brand file stays valid, so the fallback concerns the application file alone. The
    // expected 32 comes from the library's own theme.
    for (const Case& c : cases) {
        ThemeFixture files;
        files.loadBytes(c.app, QJsonDocument(brand({})).toJson());
        EXPECT_EQ(ComponentLibrary::shared()->getComponentValueFromKey("comp-field/sizeM"), QJsonValue(32)) << c.name;
    }
    ThemeFixture files;
    ComponentLibrary* store = ComponentLibrary::shared();
    // Here both paths lead nowhere, so both lists have to be filled from the library's own files.
    store->appJsonURL = "/nonexistent/app-variables.json";
    store->brandJsonURL = "/nonexistent/brand-variables.json";
    store->parserExcel(QString());
    EXPECT_TRUE(store->getComponentValueFromKey("colorText/1"));
    EXPECT_FALSE(store->brandDict.isEmpty());
}

TEST(TokenStoreLoading, AnApplicationFileWithoutCollectionsParsesThePreviousOnesAgain)
{
    ThemeFixture files;
    files.load(app({lightDark("3. Components", {value("comp/a", 1)}, {value("comp/a", 2)})}));
    // Switched between the loads so the two outcomes differ: the old collections parsed again in
    // dark give 2, while a result merely left over from the first load would still be 1.
    ComponentAppearance::setApplicationAppearance(true);
    files.load(QJsonObject{{"other", 1}});
    EXPECT_EQ(ComponentLibrary::shared()->getComponentValueFromKey("comp/a"), QJsonValue(2));
}

}  // namespace
