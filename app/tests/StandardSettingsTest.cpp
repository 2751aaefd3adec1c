// The standard-PDF accessory of the save panel and its settings sheet: the labels and selections
// they show for a mode, what Confirm writes into the mode and configuration, and the profile path
// it hands on.

#include "convert/ZQConversionAccessoryViewController.h"
#include "convert/ZQConversionSettingWindowController.h"
#include "tabs/HBUtil.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns a new mode on each call, so cases share nothing, and the shared pointer lets a test read
// what a controller wrote into it.
std::shared_ptr<TPDFStandardMode> standardModeOf(int64_t format, int64_t typenum, int64_t partType)
{
    auto mode = std::make_shared<TPDFStandardMode>();
    mode->setFormat(format);
    mode->setTypenum(typenum);
    mode->setPartType(partType);
    return mode;
}

// Gives the titles in list order, so one comparison checks their text, order and number.
QStringList popUpTitles(const QComboBox* box)
{
    QStringList titles;
    for (int i = 0; i < box->count(); ++i)
        titles << box->itemText(i);
    return titles;
}

TEST(StandardSettings, TheAccessoryShowsTheModeAndWritesTheChosenFormat)
{
    struct Case {
        int64_t format, typenum, partType;
        const char* label;
        int selected;
    };
    // The label follows typenum and partType even when another format is selected: {4, 2, 3} shows
    // "PDF/A-2u" with item 3 chosen. Pairs without a level of their own, such as (1, 3) or (3, 1),
    // fall back to "PDF/A". The selected item is the format minus one, so format 0 gives -1, no
    // selection.
    const Case cases[] = {
        {0, 1, 0, "PDF/A", -1},   {1, 1, 1, "PDF/A-1a", 0}, {1, 1, 2, "PDF/A-1b", 0}, {1, 1, 3, "PDF/A", 0},
        {1, 2, 1, "PDF/A-2a", 0}, {1, 2, 2, "PDF/A-2b", 0}, {1, 2, 3, "PDF/A-2u", 0}, {1, 3, 1, "PDF/A", 0},
        {2, 1, 0, "PDF/A", 1},    {4, 2, 3, "PDF/A-2u", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ZQConversionAccessoryViewController accessory;
        EXPECT_EQ(accessory.formatLabel->text(), QStringLiteral("File Format"));
        EXPECT_EQ(accessory.settingButton->toolTip(), QStringLiteral("Settings"));
        accessory.setStandardMode(standardModeOf(c.format, c.typenum, c.partType));
        EXPECT_EQ(popUpTitles(accessory.formatPopButton),
                  (QStringList{QString::fromLatin1(c.label), "PDF/X-4", "PDF/E-1", "PDF/UA-1"}));
        EXPECT_EQ(accessory.formatPopButton->currentIndex(), c.selected);
    }
    // Choosing writes the format; setting the mode again keeps four items with the new label.
    ZQConversionAccessoryViewController accessory;
    const auto mode = standardModeOf(1, 1, 2);
    accessory.setStandardMode(mode);
    int told = 0;
    accessory.formatCallback = [&] { ++told; };
    // The mode starts at format 1, item 0, so each index in this order differs from the one before
    // it. The formats written are 4, 2, 3 and 1.
    for (int index : {3, 1, 2, 0}) {
        accessory.formatPopButton->setCurrentIndex(index);
        accessory.buttonItemClick_Format();
        EXPECT_EQ(mode->format(), index + 1);
    }
    // One call for each run of the handler: setting the index alone tells no one, or the count
    // would be higher.
    EXPECT_EQ(told, 4);
    // Two settings in a row pass through "PDF/A-2a" to "PDF/A-2u". The list must be replaced each
    // time; appending would leave more than four items.
    for (const int64_t part : {1, 3}) {
        mode->setTypenum(2);
        mode->setPartType(part);
        accessory.setStandardMode(mode);
    }
    EXPECT_EQ(popUpTitles(accessory.formatPopButton), (QStringList{"PDF/A-2u", "PDF/X-4", "PDF/E-1", "PDF/UA-1"}));
    bool settings = false;
    accessory.settingCallback = [&] { settings = true; };
    // A click goes through the button's signal, so this also checks the wiring and not just the
    // callback.
    accessory.settingButton->click();
    EXPECT_TRUE(settings);
}

TEST(StandardSettings, TheSheetShowsTheSettingsOfTheFormat)
{
    struct Case {
        int64_t format, typenum, partType;
        QStringList levels;
        // Item expected to be selected among the levels; -1 when the mode matches none of them.
        int level;
        // Which boxes show: the profile path, the list of profiles, the PDF/UA details. Each case
        // shows either the path or the profiles, not both.
        bool path, profiles, ua;
        // Expected bottomConst: 180 where the PDF/UA box shows, 60 otherwise.
        int bottom;
    };
    const QStringList pdfa{"PDF/A-1a", "PDF/A-1b", "PDF/A-2a", "PDF/A-2b", "PDF/A-2u"};
    // The PDF/A level comes from typenum and partType together: (1, 2) is item 1 and (2, 3) is
    // item 4. Part 0 with typenum 1 falls to item 0, while typenum 5 selects nothing. The other
    // formats list a single item.
    const Case cases[] = {
        {1, 1, 2, pdfa, 1, true, false, false, 60}, {1, 1, 0, pdfa, 0, true, false, false, 60},
        {1, 2, 1, pdfa, 2, true, false, false, 60}, {1, 2, 2, pdfa, 3, true, false, false, 60},
        {1, 2, 3, pdfa, 4, true, false, false, 60}, {1, 5, 1, pdfa, -1, true, false, false, 60},
        {2, 1, 0, {"PDF/X-4"}, 0, false, true, false, 60}, {3, 1, 0, {"PDF/E-1"}, 0, true, false, false, 60},
        {4, 1, 0, {"PDF/UA-1"}, 0, true, false, true, 180},
    };
    for (const Case& c : cases) {
        // Packs the three numbers into one for the failure message: format 1, typenum 2, part 3
        // prints as 123.
        SCOPED_TRACE(c.format * 100 + c.typenum * 10 + c.partType);
        ZQConversionSettingWindowController sheet;
        sheet.standardMode = standardModeOf(c.format, c.typenum, c.partType);
        sheet.config = std::make_shared<TPDFUAConfig>();
        // The mode and the configuration are set before window(), and the controls are read only
        // after it.
        sheet.window();
        EXPECT_EQ(popUpTitles(sheet.formatPopUpButton), c.levels);
        EXPECT_EQ(sheet.formatPopUpButton->currentIndex(), c.level);
        // isHidden() tells what was set on the box itself; isVisible() would be false for any box
        // whose parents are not on screen.
        EXPECT_EQ(!sheet.iccTextFieldBox->isHidden(), c.path);
        EXPECT_EQ(!sheet.iccButtonBox->isHidden(), c.profiles);
        EXPECT_EQ(!sheet.uaConfigeBox->isHidden(), c.ua);
        EXPECT_EQ(sheet.bottomConst, c.bottom);
        // Checked for every format, so the languages must be filled in even where the PDF/UA box
        // is hidden.
        EXPECT_EQ(sheet.languagePopUpButton->count(), 26);
        EXPECT_EQ(sheet.iccPathTextField->text(), QStringLiteral("Default File"));
        EXPECT_TRUE(sheet.iccPathTextField->isReadOnly());
        if (c.profiles) {
            EXPECT_EQ(sheet.iccPopUpButton->count(), 14);
            EXPECT_EQ(sheet.iccPopUpButton->currentIndex(), 0);
        }
    }
    // A new mode changes none of the boxes and lists no level.
    ZQConversionSettingWindowController sheet;
    sheet.standardMode = std::make_shared<TPDFStandardMode>();
    sheet.window();
    EXPECT_EQ(sheet.formatPopUpButton->count(), 0);
    // Only PDF/UA makes Confirm wait for a title, so a mode without a format leaves the button
    // enabled.
    EXPECT_TRUE(sheet.sureButton->isEnabled());
}

TEST(StandardSettings, ConfirmWritesTheLevelTheProfileAndThePDFUADetails)
{
    // PDF/A: the level chosen, and the profile becomes the one browsed for, else none.
    for (const bool browse : {false, true}) {
        ZQConversionSettingWindowController sheet;
        const auto mode = standardModeOf(1, 1, 2);
        sheet.standardMode = mode;
        sheet.iccPath = QStringLiteral("/old/profile.icc");
        // Starts as a value that neither round expects, so a callback that never runs fails the
        // test.
        std::optional<QString> handed = QStringLiteral("untold");
        sheet.sureCallback = [&](auto, auto, std::optional<QString> path) { handed = path; };
        sheet.window();
        EXPECT_EQ(sheet.iccPathTextField->text(), QStringLiteral("/old/profile.icc"));
        // Item 4 is "PDF/A-2u", which Confirm must turn back into typenum 2 and part 3.
        sheet.formatPopUpButton->setCurrentIndex(4);
        if (browse)
            sheet.iccFileChosen(QStringLiteral("/chosen/mine.icc"));
        sheet.sureButton->click();
        EXPECT_EQ(mode->typenum(), 2);
        EXPECT_EQ(mode->partType(), 3);
        // The old path is only shown: without browsing, no value is handed on rather than
        // /old/profile.icc.
        EXPECT_EQ(handed, browse ? std::optional<QString>("/chosen/mine.icc") : std::nullopt);
    }

    // PDF/X: the resource of the chosen profile, or the empty path when the app lacks it.
    QTemporaryDir resources;
    // The file stays empty, since the sheet hands on its path and the test needs only its name and
    // presence.
    QFile profile(QDir(resources.path()).filePath("CoatedGRACoL2006.icc"));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.close();
    // The resource folders are shared by the whole process, so they are kept here and put back
    // after the loop. The loop uses only EXPECT, because a failing ASSERT would return before
    // that.
    const QStringList folders = HBUtil::resourceFolders();
    HBUtil::setResourceFolders(resources.path(), resources.path());
    // Item 2 is the profile just created. Item 5 has no file in the folder and gives an empty
    // string, which is not the same as no value.
    for (const auto& [index, expected] : {std::pair{2, profile.fileName()}, std::pair{5, QString()}}) {
        ZQConversionSettingWindowController sheet;
        sheet.standardMode = standardModeOf(2, 1, 0);
        std::optional<QString> handed;
        sheet.sureCallback = [&](auto, auto, std::optional<QString> path) { handed = path; };
        sheet.window();
        sheet.iccPopUpButton->setCurrentIndex(index);
        sheet.buttonItemClick_Sure();
        EXPECT_EQ(handed, std::optional<QString>(expected));
    }
    HBUtil::setResourceFolders(folders.value(0), folders.value(1));

    // PDF/UA: Confirm waits for a title; it writes the language and title; a new sheet shows
    // "United States" again with the stored title.
    const auto mode = standardModeOf(4, 1, 0);
    // Both sheets below share this configuration, so what the second one shows of the title can
    // only have come through it.
    const auto config = std::make_shared<TPDFUAConfig>();
    {
        ZQConversionSettingWindowController sheet;
        sheet.standardMode = mode;
        sheet.config = config;
        sheet.window();
        EXPECT_FALSE(sheet.sureButton->isEnabled());
        sheet.titleTextField->setText(QStringLiteral("T"));
        EXPECT_TRUE(sheet.sureButton->isEnabled());
        sheet.titleTextField->clear();
        EXPECT_FALSE(sheet.sureButton->isEnabled());
        sheet.titleTextField->setText(QStringLiteral("Annual Report"));
        // 10 differs from the item a new sheet selects, 4, so reading 10 back proves that the
        // choice was written.
        sheet.languagePopUpButton->setCurrentIndex(10);
        sheet.sureButton->click();
        EXPECT_EQ(config->lauguage(), 10);
        EXPECT_EQ(config->title(), QStringLiteral("Annual Report"));
    }
    ZQConversionSettingWindowController again;
    again.standardMode = mode;
    again.config = config;
    again.window();
    EXPECT_EQ(again.languagePopUpButton->currentIndex(), 4);
    EXPECT_EQ(again.languagePopUpButton->currentText(), QStringLiteral("United States"));
    EXPECT_EQ(again.titleTextField->text(), QStringLiteral("Annual Report"));
    // Cancel writes nothing and tells no one.
    bool told = false;
    again.sureCallback = [&](auto, auto, auto) { told = true; };
    // The title is changed first, so that a Cancel which wrote the fields would show in the
    // configuration.
    again.titleTextField->setText(QStringLiteral("Other"));
    again.cancelButton->click();
    EXPECT_FALSE(told);
    EXPECT_EQ(config->title(), QStringLiteral("Annual Report"));
}

}  // namespace
