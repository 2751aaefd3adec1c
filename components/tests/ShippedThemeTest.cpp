/*
 * Checks the theme data and control pictures that come with the library, where other tests use
 * small made-up themes. The token names are read straight from the JSON resource and then looked
 * up through the shared ComponentLibrary, so a new token is covered without touching the tests.
 * The store is shared and its colours depend on the appearance at loading, so the tests set the
 * appearance, call loadShipped and only then read values.
 */
#include "ComponentTestSupport.h"

#include <QJsonDocument>

namespace {

// Walks collections, modes and variables. A name that occurs in several modes is kept once, at its
// first place. A missing or broken resource gives an empty list instead of an error.
QStringList declaredKeys()
{
    const QByteArray bytes = ComponentLibrary::shared()->readResourceFile("app-variables", "json");
    QStringList keys;
    for (const QJsonValue& c : QJsonDocument::fromJson(bytes).object().value("collections").toArray())
        for (const QJsonValue& m : c.toObject().value("modes").toArray())
            for (const QJsonValue& v : m.toObject().value("variables").toArray())
                if (!keys.contains(v.toObject().value("name").toString()))
                    keys << v.toObject().value("name").toString();
    return keys;
}

// Every token the library's own theme declares resolves, in both appearances, and every font
// token names an installed face.
TEST(ShippedTheme, EveryDeclaredTokenResolvesInLightAndDark)
{
    ThemeFixture fixture;
    const QStringList keys = declaredKeys();
    // Guards the loops below, which would pass without checking anything if the list were empty.
    ASSERT_GT(keys.size(), 250);
    for (bool dark : {false, true}) {
        // Has to come before loadShipped, which loads the theme for the appearance set at that
        // moment.
        ComponentAppearance::setApplicationAppearance(dark);
        fixture.loadShipped();
        ComponentLibrary* store = ComponentLibrary::shared();
        for (const QString& key : keys) {
            const std::optional<QJsonValue> value = store->getComponentValueFromKey(key);
            ASSERT_TRUE(value) << key.toStdString() << (dark ? " dark" : " light");
            if (key.startsWith("mac/"))
                EXPECT_TRUE(store->getValidFontFromKey(key)) << key.toStdString();
            else if (value->isObject()) {
                // Values that are objects are colours here and must carry an alpha; plain values
                // such as numbers need only exist.
                EXPECT_TRUE(value->toObject().contains("a")) << key.toStdString();
            }
        }
    }
}

// Takes the light colours first, reloads in dark and expects all four to differ.
TEST(ShippedTheme, DarkAppearanceChangesTheTextAndSurfaceColours)
{
    ThemeFixture fixture;
    QMap<QString, QString> light;
    const QStringList keys{"colorText/1", "colorBg/popup", "comp-button/default-colorFill-nor",
                           "comp-field/colorBorder-nor"};
    fixture.loadShipped();
    for (const QString& key : keys)
        light[key] = rgbaText(ComponentLibrary::shared()->getComponentColorFromKey(key));
    ComponentAppearance::setApplicationAppearance(true);
    fixture.loadShipped();
    for (const QString& key : keys)
        EXPECT_NE(light[key], rgbaText(ComponentLibrary::shared()->getComponentColorFromKey(key))) << key.toStdString();
}

TEST(ShippedTheme, ControlArtworkIsThereInBothSets)
{
    ComponentLibrary* store = ComponentLibrary::shared();
    // Two suffixes, five kinds and three states make 30 pictures.
    for (const QString& suffix : {QString(), QString("_orlo")}) {
        for (const char* kind : {"checkbox_default", "checkbox_Indet", "checkbox_sel", "radio_default", "radio_sel"})
            for (const char* state : {"nor", "hov", "dis"}) {
                // For example checkbox_Indet_hov_orlo.
                const QString name = QString("%1_%2%3").arg(kind, state, suffix);
                auto image = store->image(name);
                ASSERT_TRUE(image) << name.toStdString();
                // The size in points, so a picture with a higher pixel density passes too.
                EXPECT_EQ(image->deviceIndependentSize(), QSizeF(16, 16));
            }
    }
    EXPECT_TRUE(store->image("DavTooltipsHelp_nor"));
    EXPECT_FALSE(store->image("no_such_image"));
    // A name that climbs out to another resource must give no picture, even though app-variables
    // exists as JSON.
    EXPECT_FALSE(store->image("../app-variables"));
}

}  // namespace
