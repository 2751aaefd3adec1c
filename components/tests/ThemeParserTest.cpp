/*
 * Feeds JSONParser hand-built collections and checks the flat token list it leaves in finalDict:
 * which mode is read, in what order collections come out, how aliases are followed and which
 * entries are dropped. Most tests go through Parsed, which sets the appearance, parses in its
 * constructor and keeps a copy of the result. Tests that parse twice, attach a delegate or check
 * alias cycles drive a parser directly.
 */
#include "ComponentTestSupport.h"

#include "theme/JSONParser.h"

using namespace theme;

namespace {

// The parser with its application and brand lists set, in the given appearance.
struct Parsed {
    JSONParser parser;
    QList<QJsonObject> tokens;

    // The appearance is application-wide, so it is set before parse() reads it and put back to
    // light afterwards, or a dark case would leak into the next test. Look-ups made later through
    // parser therefore run in light.
    Parsed(const QJsonArray& collections, const QJsonArray& palette = {}, bool dark = false)
    {
        ComponentAppearance::setApplicationAppearance(dark);
        parser.appVariables_ParseFilePaths = list(collections);
        parser.brandVariables_ParseFilePaths = list(palette);
        parser.parse();
        tokens = parser.finalDict;
        ComponentAppearance::setApplicationAppearance(false);
    }

    // Names in the order they were emitted, with duplicates kept, so both order and repetition can
    // be compared.
    QStringList keys() const
    {
        QStringList result;
        for (const QJsonObject& token : tokens)
            result << token.keys().first();
        return result;
    }

    // An empty result means the token was not emitted; more than one entry means it was emitted
    // repeatedly.
    QList<QJsonValue> values(const QString& key) const
    {
        QList<QJsonValue> result;
        for (const QJsonObject& token : tokens)
            if (token.contains(key))
                result << token.value(key);
        return result;
    }
};

TEST(ThemeParser, ComponentsFollowTheAppearanceAndOtherModeNamesUseTheLastMode)
{
    // "Summer" and "Winter" match neither appearance, so the last mode, with 20, is used.
    const QJsonArray collections{
        lightDark("3. Components", {value("comp/a", 1)}, {value("comp/a", 2)}),
        collection("1. Global Colors", {mode("Summer", {value("g/x", 10)}), mode("Winter", {value("g/x", 20)})}),
    };
    EXPECT_EQ(Parsed(collections, {}, false).values("comp/a"), QList<QJsonValue>{1});
    EXPECT_EQ(Parsed(collections, {}, true).values("comp/a"), QList<QJsonValue>{2});
    EXPECT_EQ(Parsed(collections, {}, false).values("g/x"), QList<QJsonValue>{20});
}

TEST(ThemeParser, AnUnnamedModeBeforeTheWantedOneEndsTheWalk)
{
    // This mode has no name at all. Standing first, it is taken although a matching "Light Mode"
    // follows, so the value is 0 and not 1.
    QJsonObject unnamed{{"variables", QJsonArray{value("comp/a", 0)}}};
    const QJsonArray collections{
        collection("3. Components", {unnamed, mode("Light Mode", {value("comp/a", 1)})}),
    };
    EXPECT_EQ(Parsed(collections).values("comp/a"), QList<QJsonValue>{0});
}

TEST(ThemeParser, EmitsComponentsTypographyGlobalColoursThenSizes)
{
    // The input order differs from the expected one on purpose: the output order is fixed by the
    // parser, not by the file.
    const QJsonArray collections{
        single("2. Global Size", {value("size/a", 4)}),
        lightDark("1. Global Colors", {color("color/a", rgba(1, 2, 3, 1))}, {}),
        single("Typography", {value("font/a", font(12, "Inter", "Regular"), "typography")}),
        lightDark("3. Components", {value("comp/a", 1)}, {}),
    };
    EXPECT_EQ(Parsed(collections).keys(), (QStringList{"comp/a", "font/a", "color/a", "size/a"}));
}

TEST(ThemeParser, OnlyTheFirstCollectionOfANameIsParsedButLookupsSearchAll)
{
    Parsed parsed({
        lightDark("3. Components", {value("comp/first", 1)}, {}),
        lightDark("3. Components", {value("comp/second", 2)}, {}),
    });
    EXPECT_EQ(parsed.keys(), QStringList{"comp/first"});
    // The result is a pair of a found flag and the value. The second collection emits no tokens of
    // its own, yet its variables can still be reached this way, and so by aliases.
    auto [found, value] = parsed.parser.parseGlobal("3. Components", "comp/second");
    EXPECT_TRUE(found);
    EXPECT_EQ(value, QJsonValue(2));
}

TEST(ThemeParser, AliasesResolveAcrossCollectionsInTheCurrentAppearance)
{
    // Two steps are followed: comp/fill to colorFill/1, then to gray/2 in light or gray/9 in dark.
    // The component entry is the same in both modes, so the difference can come only from choosing
    // the mode again in the middle collection.
    const QJsonArray collections{
        lightDark("3. Components", {alias("comp/fill", "1. Global Colors", "colorFill/1")},
                  {alias("comp/fill", "1. Global Colors", "colorFill/1")}),
        lightDark("1. Global Colors", {alias("colorFill/1", "Primitives", "gray/2")},
                  {alias("colorFill/1", "Primitives", "gray/9")}),
        single("Primitives", {color("gray/2", rgba(242, 243, 245, 1)), color("gray/9", rgba(58, 65, 77, 1))}),
    };
    EXPECT_EQ(Parsed(collections, {}, false).values("comp/fill"), QList<QJsonValue>{rgba(242, 243, 245, 1)});
    EXPECT_EQ(Parsed(collections, {}, true).values("comp/fill"), QList<QJsonValue>{rgba(58, 65, 77, 1)});
}

TEST(ThemeParser, BrandAliasesAndAliasesWithoutCollection)
{
    // The name is there twice so that the two paths differ. comp/brand points straight at the
    // palette and yields two tokens, while comp/viaGlobal gets there through a look-up and yields
    // the first colour alone. The alias typed float emits nothing for the same target.
    const QJsonArray palette{color("blue/6", rgba(47, 111, 245, 1)), color("blue/6", rgba(0, 0, 255, 1))};
    Parsed parsed({
        lightDark("3. Components",
                  {alias("comp/brand", "", "blue/6"), alias("comp/size", "", "blue/6", "float"),
                   alias("comp/viaGlobal", "1. Global Colors", "colorPrimary/base")},
                  {}),
        lightDark("1. Global Colors", {alias("colorPrimary/base", "", "blue/6")}, {}),
    }, palette);
    // Every palette entry of the name emits at the top; a lookup takes the first.
    EXPECT_EQ(parsed.values("comp/brand"), (QList<QJsonValue>{rgba(47, 111, 245, 1), rgba(0, 0, 255, 1)}));
    EXPECT_TRUE(parsed.values("comp/size").isEmpty());
    EXPECT_EQ(parsed.values("comp/viaGlobal"), QList<QJsonValue>{rgba(47, 111, 245, 1)});
}

TEST(ThemeParser, VariablesWithoutAliasFlagAndTypographyAliases)
{
    // Neither variable has an isAlias member. A component without it is dropped, whereas
    // typography is emitted regardless.
    QJsonObject noFlag{{"name", "comp/noFlag"}, {"value", 1}};
    QJsonObject typoNoFlag{{"name", "font/noFlag"}, {"value", 2}};
    Parsed parsed({
        lightDark("3. Components", {noFlag}, {}),
        single("Typography", {typoNoFlag, alias("font/alias", "2. Global Size", "size/a")}),
        single("2. Global Size", {value("size/a", 4)}),
    });
    EXPECT_TRUE(parsed.values("comp/noFlag").isEmpty());
    EXPECT_EQ(parsed.values("font/noFlag"), QList<QJsonValue>{2});
    // Typography is emitted as it stands: the alias object is the value.
    ASSERT_EQ(parsed.values("font/alias").size(), 1);
    EXPECT_EQ(parsed.values("font/alias").first().toObject().value("name"), QJsonValue("size/a"));
}

TEST(ThemeParser, WrongTypesAreSkipped)
{
    // Each object breaks one expectation: a numeric name, an alias whose value is a number, an
    // alias whose target name is a number, and modes that are not an array. They stand before
    // comp/ok to show that a bad entry is skipped without ending the parse.
    QJsonObject badName{{"name", 5}, {"isAlias", false}, {"value", 1}};
    QJsonObject aliasToNumber{{"name", "comp/aliasNumber"}, {"isAlias", true}, {"value", 3}};
    QJsonObject aliasBadTarget{{"name", "comp/badTarget"}, {"isAlias", true}, {"type", "color"},
                               {"value", QJsonObject{{"collection", "1. Global Colors"}, {"name", 7}}}};
    QJsonObject modesNotArray{{"name", "1. Global Colors"}, {"modes", "none"}};
    Parsed parsed({
        lightDark("3. Components", {badName, aliasToNumber, aliasBadTarget, value("comp/ok", 1)}, {}),
        modesNotArray,
    });
    EXPECT_EQ(parsed.keys(), QStringList{"comp/ok"});
}

TEST(ThemeParser, AliasCyclesEndAndCountAsNotFound)
{
    // Covers a loop across two collections, a to b and back to a, and variables that point at
    // themselves. An endless walk would hang the test. comp/loop leads into the loop and is
    // dropped, and comp/ok behind it is still emitted.
    JSONParser parser;
    parser.appVariables_ParseFilePaths = list({
        lightDark("3. Components", {alias("comp/loop", "1. Global Colors", "a"), value("comp/ok", 1)}, {}),
        lightDark("1. Global Colors", {alias("a", "2. Global Size", "b"), alias("self", "1. Global Colors", "self")},
                  {}),
        single("2. Global Size", {alias("b", "1. Global Colors", "a", "float")}),
        collection("", {mode("Value", {alias("x", "", "x", "float")})}),
    });
    parser.parse();
    // Asserted, because first() on an empty list is not allowed.
    ASSERT_EQ(parser.finalDict.size(), 1);
    EXPECT_TRUE(parser.finalDict.first().contains("comp/ok"));
    for (const auto& [collection, name] : {std::pair{"1. Global Colors", "a"}, {"1. Global Colors", "self"}, {"", "x"}})
        EXPECT_FALSE(parser.parseGlobal(collection, name).first) << collection << " " << name;
}

TEST(ThemeParser, AMissingCollectionKeepsTheListOfThePreviousParse)
{
    JSONParser parser;
    parser.appVariables_ParseFilePaths = list({lightDark("3. Components", {value("comp/a", 1)}, {})});
    parser.parse();
    // The second input has no components, so comp/a from the first parse stays in the result next
    // to the new size/a. Reusing one parser carries such tokens over.
    parser.appVariables_ParseFilePaths = list({single("2. Global Size", {value("size/a", 4)})});
    parser.parse();
    QStringList keys;
    for (const QJsonObject& token : parser.finalDict)
        keys << token.keys().first();
    EXPECT_EQ(keys, (QStringList{"comp/a", "size/a"}));
}

TEST(ThemeParser, TellsItsDelegateBeforeParseReturns)
{
    struct Delegate : JSONParserDelegate {
        int calls = 0;
        // Starts at -1 so that a call with an empty list can be told from no call.
        qsizetype size = -1;
        void parser(JSONParser*, const QList<QJsonObject>& success) override
        {
            ++calls;
            size = success.size();
        }
    } delegate;
    JSONParser parser;
    parser.appVariables_ParseFilePaths = list({lightDark("3. Components", {value("comp/a", 1)}, {})});
    // Has to be set before parse(), since the call is made within it. The delegate is declared
    // ahead of the parser and so outlives it.
    parser.delete_ = &delegate;
    parser.parse();
    EXPECT_EQ(delegate.calls, 1);
    EXPECT_EQ(delegate.size, 1);
}

}  // namespace
