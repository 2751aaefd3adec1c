/*
 * Checks how a transition record passes through the pasteboard: the one type it is offered under,
 * the keys of its property list, and what reading makes of foreign or malformed input. A record is
 * turned into a map, written as an XML property list into QMimeData, and read back by the same
 * steps in reverse. Style numbers are looked up by name through SKTransitionController instead of
 * being written down here.
 */
#include "presentation/ZQTransitionInfo.h"

#include "shell/PropertyList.h"

#include <QMimeData>

#include <gtest/gtest.h>

namespace {

const QString kType = ZQTransitionInfo::kPasteboardType;

TEST(TransitionRecordTest, TypeIsPrivateAndReverseDomain)
{
    EXPECT_TRUE(kType.endsWith(QLatin1String(".pasteboard.transition")));
    EXPECT_EQ(ZQTransitionInfo().writableTypes(), QStringList{kType});
    EXPECT_EQ(ZQTransitionInfo::readableTypes(), QStringList{kType});
    EXPECT_EQ(ZQTransitionInfo::readingOptionsForType(kType), ZQTransitionInfo::ReadingOption::asPropertyList);
    EXPECT_EQ(ZQTransitionInfo::readingOptionsForType("text/plain"), ZQTransitionInfo::ReadingOption::asData);
}

TEST(TransitionRecordTest, ANewRecordWritesTheInitialValues)
{
    const ZQTransitionInfo info;
    const std::optional<QVariantMap> list = info.pasteboardPropertyListForType(kType);
    ASSERT_TRUE(list);
    // The initial style 0 has no name and is written as an empty text.
    EXPECT_EQ(list->value("styleName"), QString());
    EXPECT_EQ(list->value("duration").toDouble(), 1.0);
    EXPECT_EQ(list->value("shouldRestrict"), false);
    EXPECT_FALSE(info.pasteboardPropertyListForType("text/plain"));
}

TEST(TransitionRecordTest, ReadingChangesOnlyThePresentKeysOfTheRightKind)
{
    const SKAnimationTransitionStyle dissolve = SKTransitionController::styleForName(QString("CIDissolveTransition"));
    // An unknown name gives style 0, as a case below shows. If this lookup failed too, the "all
    // three" case could not tell a style that was read from the initial one, so the test stops
    // here.
    ASSERT_GE(dissolve, 10u);
    struct Case {
        const char* what;
        QVariantMap list;
        SKAnimationTransitionStyle style;
        float duration;
        bool restrict;
    };
    // Columns for absent keys hold the initial values 0, 1.0 and false. The text "long" would
    // convert to the number 0, so the expected 1.0 shows that the kind of the value is checked
    // before it is used.
    const Case cases[] = {
        {"duration alone", {{"duration", 2.5}}, 0, 2.5f, false},
        {"all three", {{"styleName", "CIDissolveTransition"}, {"duration", 0.5}, {"shouldRestrict", true}}, dissolve, 0.5f, true},
        {"unknown name", {{"styleName", "NoSuchTransition"}}, 0, 1.0f, false},
        {"name that is not a text", {{"styleName", 12}}, 0, 1.0f, false},
        {"values of the wrong kind", {{"duration", "long"}, {"shouldRestrict", QVariantList{}}}, 0, 1.0f, false},
    };
    for (const Case& c : cases) {
        const ZQTransitionInfo info = ZQTransitionInfo::fromPasteboardPropertyList(c.list, kType);
        EXPECT_EQ(info.transitionStyle, c.style) << c.what;
        EXPECT_FLOAT_EQ(info.duration, c.duration) << c.what;
        EXPECT_EQ(info.shouldRestrict, c.restrict) << c.what;
    }
}

TEST(TransitionRecordTest, OtherTypesAndNonDictionariesYieldTheInitialRecord)
{
    const QVariantMap full{{"styleName", "CIDissolveTransition"}, {"duration", 3.0}, {"shouldRestrict", true}};
    // One input has the right content under a foreign type, the other two have the right type but
    // an array or a plain text at the top.
    for (const auto& [list, type] : {std::pair<QVariant, QString>{full, "text/plain"},
                                     std::pair<QVariant, QString>{QVariantList{full}, kType},
                                     std::pair<QVariant, QString>{QString("x"), kType}}) {
        const ZQTransitionInfo info = ZQTransitionInfo::fromPasteboardPropertyList(list, type);
        EXPECT_EQ(info.transitionStyle, 0u);
        EXPECT_FLOAT_EQ(info.duration, 1.0f);
        EXPECT_FALSE(info.shouldRestrict);
    }
}

TEST(TransitionRecordTest, RoundTripThroughMimeDataKeepsTheSettingsButNotThePage)
{
    ZQTransitionInfo info;
    info.transitionStyle = SKTransitionController::styleForName(QString("CISwipeTransition"));
    info.duration = 2.0f;
    info.shouldRestrict = true;
    // The page index and label are set only so that their absence after reading proves they do not
    // travel.
    info.thumbnailPageIndex = 4;
    info.label = "5";
    QMimeData data;
    info.writeTo(data);
    // The value is an XML property list that another reader can take.
    const std::optional<QVariant> plist = readPropertyList(data.data(kType));
    ASSERT_TRUE(plist);
    EXPECT_EQ(plist->toMap().value("styleName"), "CISwipeTransition");
    // The parsed map does not reveal the encoding; the tag in the raw bytes does.
    EXPECT_TRUE(data.data(kType).contains("<plist"));

    const std::optional<ZQTransitionInfo> back = ZQTransitionInfo::readFrom(data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->transitionStyle, info.transitionStyle);
    EXPECT_FLOAT_EQ(back->duration, 2.0f);
    EXPECT_TRUE(back->shouldRestrict);
    EXPECT_FALSE(back->thumbnailPageIndex);
    EXPECT_TRUE(back->label.isEmpty());

    // Reading from mime data gives no record at all when the type is absent or its XML is cut
    // short, whereas fromPasteboardPropertyList falls back to an initial record.
    QMimeData other;
    other.setText("not a record");
    EXPECT_FALSE(ZQTransitionInfo::readFrom(other));
    QMimeData broken;
    broken.setData(kType, "<plist><dict>");
    EXPECT_FALSE(ZQTransitionInfo::readFrom(broken));
}

TEST(TransitionRecordTest, DescriptionNamesTheClassAndTheProperties)
{
    ZQTransitionInfo info;
    info.duration = 2.5f;
    const QString text = info.description();
    // An address follows this prefix and differs from run to run, so only fixed parts of the text
    // are compared.
    EXPECT_TRUE(text.startsWith("<ZQTransitionInfo 0x")) << text.toStdString();
    EXPECT_TRUE(text.contains("duration = 2.5")) << text.toStdString();
}

}  // namespace
