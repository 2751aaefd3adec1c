// The appearances of digital signatures: the default one made for an empty list, entries kept
// and replaced by tag, pictures in PNG files beside the list, the record of the one used last,
// and the customisation's checks, with a designed appearance signed into a field.

#include "signatures/digitalid/DSignatureApperanceManager.h"
#include "signatures/digitalid/DSignatureConfigWindowController.h"
#include "signatures/digitalid/DSignatureConstants.h"
#include "signatures/document/CDSignatureDrawViewController.h"
#include "stamps/CDSDrawView.h"

#include "shell/PropertyList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>
#include <QToolButton>
#include <QPushButton>

#include <gtest/gtest.h>

namespace digitalidappearancetest {

// A pressed drag across the pad, released at its end.
void scribble(QWidget& pad)
{
    // Follows Qt's convention for mouse events: a move names no changed button but has the left
    // one held, while a release names the left button and has none held. The events are sent
    // straight to the pad, so the real pointer plays no part.
    auto send = [&pad](QEvent::Type type, QPointF at) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, pad.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&pad, &event);
    };
    send(QEvent::MouseButtonPress, {20, 20});
    // The moves run from x = 35 to x = 200 while y cycles between 20 and 35. The zigzag gives the
    // stroke a height as well as a width, so the cropped picture cannot be flat.
    for (int i = 1; i <= 12; ++i)
        send(QEvent::MouseMove, QPointF(20 + 15 * i, 20 + 5 * (i % 4)));
    send(QEvent::MouseButtonRelease, {200, 35});
}

// Starts each test from an empty store. The manager is one shared object, so both its list in
// memory and the folder on disk would otherwise carry entries over from the test before.
class DigitalIdAppearanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Deletes the whole folder the constant names, pictures included, so that path must be one
        // a test run may lose.
        QDir(DSignatureConstants::kDSignatureFolderPath()).removeRecursively();
        DSignatureApperanceManager::manager().signatures.clear();
    }
};

TEST_F(DigitalIdAppearanceTest, AnEmptyListGetsTheStandardAppearanceAndEntriesRoundTrip)
{
    using namespace DSignatureConstants;
    auto& store = DSignatureApperanceManager::manager();
    const auto first = store.loadAllAppearances();
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0]->appearanceName, QStringLiteral("Standard Text"));
    EXPECT_EQ(first[0]->drawType, CDSignatureCustomType::text);
    // The standard appearance has two lines, the name and then the date.
    ASSERT_EQ(first[0]->signatureConfig.contents.size(), 2);
    EXPECT_EQ(first[0]->signatureConfig.contents[0].key, NAME_KEY());
    EXPECT_EQ(first[0]->signatureConfig.contents[1].key, DATE_KEY());

    auto mine = std::make_shared<DSignatureAppearanceData>();
    // The tag identifies an entry in the store; the name may change, as it does further down.
    mine->tag = DSignatureApperanceManager::tagString();
    mine->appearanceName = "Mine";
    mine->drawType = CDSignatureCustomType::image;
    mine->signatureConfig.isDrawKey = true;
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    mine->signatureConfig.image = picture;
    // Stored in any order, read back in the fixed one.
    mine->signatureConfig.contents = {{LOCATION_KEY(), "Berlin"}, {REASON_KEY(), "Approved"}, {NAME_KEY(), "A"}};
    ASSERT_TRUE(store.addAppearance(mine));
    // The picture goes into a file of its own and not into the list. The standard appearance has
    // no picture, so there is exactly one file.
    EXPECT_EQ(QDir(kDSignatureFolderPath()).entryList({"*.png"}, QDir::Files).size(), 1);

    const auto again = store.loadAllAppearances();
    ASSERT_EQ(again.size(), 2);
    // The test does not rely on the order in which the two entries come back; the tag tells them
    // apart.
    const auto read = again[0]->tag == mine->tag ? again[0] : again[1];
    EXPECT_EQ(read->appearanceName, QStringLiteral("Mine"));
    EXPECT_EQ(read->drawType, CDSignatureCustomType::image);
    EXPECT_TRUE(read->signatureConfig.isDrawKey);
    EXPECT_EQ(read->signatureConfig.image.size(), QSize(40, 20));
    QStringList keys;
    for (const auto& item : read->signatureConfig.contents)
        keys.append(item.key);
    // Stored as location, reason, name, and read back as name, reason, location.
    EXPECT_EQ(keys, (QStringList{NAME_KEY(), REASON_KEY(), LOCATION_KEY()}));

    // The same tag replaces the entry.
    mine->appearanceName = "Renamed";
    ASSERT_TRUE(store.addAppearance(mine));
    EXPECT_EQ(store.loadAllAppearances().size(), 2);
    // Reads the list file directly instead of asking the manager, which shows that the new name
    // reached the disk. If the file cannot be parsed, value_or leaves an empty map and the
    // comparison fails without a crash.
    QFile list(kDSignaturePlistPath());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QVariantMap root = readPropertyList(list.readAll()).value_or(QVariant()).toMap();
    EXPECT_EQ(root.value(mine->tag).toMap().value("DSignatureOfAppearanceKey"), QVariant("Renamed"));

    ASSERT_TRUE(store.removeAppearance(mine));
    EXPECT_EQ(store.loadAllAppearances().size(), 1);

    // The record of the one used last.
    store.saveLastAppearance(mine);
    // The entry was removed from the list just above, but the record still gives its tag and name.
    // The last appearance therefore does not depend on the list still holding it.
    EXPECT_EQ(store.lastAppearance()->tag, mine->tag);
    EXPECT_EQ(store.lastAppearance()->appearanceName, QStringLiteral("Renamed"));
}

// Walks through the steps as a user would: from the sign step to the customisation, two refused
// names, a save that leads back to the sign step, and then editing, cancelling and deleting.
TEST_F(DigitalIdAppearanceTest, CustomisationRefusesAnEmptyOrTakenNameAndSavesIntoTheSignStep)
{
    DSignatureConfigWindowController wizard;
    wizard.window();
    // Loaded before the sign step is made, so that its pop-up already finds the standard
    // appearance.
    DSignatureApperanceManager::manager().loadAllAppearances();
    wizard.setViewType(DSignatureViewType::certifyDetail);
    auto* sign = wizard.certifyDetailVC.data();
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->appearancePopup->count(), 1);
    EXPECT_FALSE(sign->editAppearanceButton->isEnabled()) << "the standard appearance stays as it is";
    EXPECT_FALSE(sign->deleteAppearanceButton->isEnabled());
    sign->addAppearanceButton->click();
    ASSERT_EQ(wizard.viewType(), DSignatureViewType::certificateCustom);
    // This step is one object used again on each visit, so the pointer stays good for the whole
    // test, unlike that of the sign step.
    auto* custom = wizard.certificateCustomVC;
    EXPECT_EQ(wizard.window()->height(), 772);

    // A refused save returns false, shows its message and stays on the customisation step.
    const struct {
        const char* name;
        const char* message;
    } refused[] = {{"", "Please enter a name"}, {"Standard Text", "The name already exists"}};
    for (const auto& r : refused) {
        custom->nameTextField->setText(r.name);
        EXPECT_FALSE(custom->saveAction()) << r.name;
        EXPECT_EQ(custom->errorLabel->text(), QString::fromLatin1(r.message));
        EXPECT_EQ(wizard.viewType(), DSignatureViewType::certificateCustom);
    }
    custom->nameTextField->setText("Plain lines");
    // With this type there are only text lines and no signature picture, which is why
    // isDrawOnlyContent is expected after saving.
    custom->setCustomType(CDSignatureCustomType::none);
    // The check boxes are found by their text, which equals the line's key. Ticking two and
    // clearing the rest gives exactly two lines.
    for (auto* check : custom->lineChecks)
        check->setChecked(check->text() == DSignatureConstants::DATE_KEY() || check->text() == DSignatureConstants::REASON_KEY());
    custom->reasonPopup->setCurrentIndex(custom->reasonPopup->findText("I have reviewed this document"));
    EXPECT_FALSE(custom->drawImageView->pixmap().isNull());
    // A successful save changes the step itself; the test does not set the view type again.
    ASSERT_TRUE(custom->saveAction());

    // Back on a fresh sign step, with the new appearance chosen and recorded as the last one.
    ASSERT_EQ(wizard.viewType(), DSignatureViewType::certifyDetail);
    // The wizard has made a new sign step, so the earlier pointer must not be used any more.
    sign = wizard.certifyDetailVC.data();
    EXPECT_EQ(sign->appearancePopup->count(), 2);
    EXPECT_EQ(sign->appearancePopup->currentText(), QStringLiteral("Plain lines"));
    EXPECT_TRUE(sign->editAppearanceButton->isEnabled());
    EXPECT_TRUE(sign->config.isDrawOnlyContent);
    ASSERT_EQ(sign->config.contents.size(), 2);
    // The reason is at index 1 because the date line comes before it.
    EXPECT_EQ(sign->config.contents[1].value, QStringLiteral("I have reviewed this document"));
    EXPECT_EQ(DSignatureApperanceManager::manager().lastAppearance()->appearanceName, QStringLiteral("Plain lines"));

    // Editing keeps the tag; deleting goes back to the standard one.
    sign->editAppearanceButton->click();
    ASSERT_EQ(wizard.viewType(), DSignatureViewType::certificateCustom);
    // Editing fills the same customisation step with the stored values.
    EXPECT_EQ(custom->nameTextField->text(), QStringLiteral("Plain lines"));
    // Cancelling also leads back to the sign step, which is why the delete button is reached
    // through the wizard and not through the pointer from before.
    custom->cancelButton->click();
    ASSERT_EQ(wizard.viewType(), DSignatureViewType::certifyDetail);
    wizard.certifyDetailVC->deleteAppearanceButton->click();
    EXPECT_EQ(wizard.certifyDetailVC->appearancePopup->count(), 1);
}
}  // namespace digitalidappearancetest

namespace digitalidappearancetest {

// Shows the sheet several times in a row. Each save reports exactly once, with an empty picture
// when there is nothing to save, and the number of reports has to stay at 3 after the cancelled
// showings.
TEST(DigitalIdDrawSheet, SaveReportsTheDrawingOrAnEmptyPictureAndCancelReportsNothing)
{
    CDSignatureDrawViewController sheet;
    QList<QImage> reports;
    sheet.actionBlock = [&reports](CDSignatureDrawViewController*, const QImage& image) { reports.append(image); };
    // A picture left on the sheet beforehand must not count as a drawing once it is shown.
    sheet.drawImage = QImage(10, 10, QImage::Format_ARGB32);
    sheet.show();
    EXPECT_FALSE(sheet.drawView->drawImage()) << "every showing starts with an empty pad";
    sheet.applyButton->click();
    ASSERT_EQ(reports.size(), 1);
    // An empty picture is how the sheet says that nothing was drawn, so whoever takes the report
    // has to check for it.
    EXPECT_EQ(reports[0].size(), QSize(0, 0));
    EXPECT_FALSE(sheet.isVisible());

    sheet.show();
    scribble(*sheet.drawView);
    sheet.clearButton->click();
    sheet.applyButton->click();
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[1].size(), QSize(0, 0)) << "cleared before saving";

    sheet.show();
    scribble(*sheet.drawView);
    sheet.applyButton->click();
    ASSERT_EQ(reports.size(), 3);
    // The scribble is 180 points wide, from x = 20 to x = 200, so a limit of 100 leaves room for
    // cropping.
    EXPECT_GT(reports[2].width(), 100);
    EXPECT_GT(reports[2].height(), 0);

    sheet.show();
    EXPECT_TRUE(sheet.drawView->bezierPath().isEmpty()) << "the last drawing is not shown again";
    scribble(*sheet.drawView);
    sheet.cancelButton->click();
    sheet.show();
    // QDialog also ends in reject when Escape is pressed, so that way out must be as silent as the
    // cancel button.
    sheet.reject();
    EXPECT_EQ(reports.size(), 3);
}

// Goes through the tabs, draws, switches away and back, and then saves and edits again. The
// drawing lives in the customisation step, and the chosen tab decides whether it goes into the
// appearance.
TEST_F(DigitalIdAppearanceTest, TabsChooseWhatIsDrawnAndADrawingIsKeptAcrossTabs)
{
    DSignatureConfigWindowController wizard;
    wizard.window();
    DSignatureApperanceManager::manager().loadAllAppearances();
    wizard.setViewType(DSignatureViewType::certifyDetail);
    wizard.certifyDetailVC->addAppearanceButton->click();
    ASSERT_EQ(wizard.viewType(), DSignatureViewType::certificateCustom);
    auto* custom = wizard.certificateCustomVC;
    EXPECT_EQ(custom->nameLabel->text(), QStringLiteral("Preset Name:"));
    ASSERT_EQ(custom->selectTabsView->count(), 4);
    EXPECT_EQ(custom->customType(), CDSignatureCustomType::text);

    // Each tab shows only its own controls.
    const struct {
        // For each tab, whether the typed signature, the draw button and the image button show.
        // The clear button goes with the image button, so it has no column of its own.
        CDSignatureCustomType type;
        bool typed, draw, browse;
    } tabs[] = {{CDSignatureCustomType::text, true, false, false},
                {CDSignatureCustomType::image, false, false, true},
                {CDSignatureCustomType::none, false, false, false},
                {CDSignatureCustomType::draw, false, true, false}};
    // The draw row has to stay last: the check after the loop relies on that tab still being
    // chosen.
    for (const auto& t : tabs) {
        SCOPED_TRACE(int(t.type));
        custom->setCustomType(t.type);
        EXPECT_EQ(custom->currentAppearance()->drawType, t.type);
        // isVisibleTo asks whether the control would show if its step did, so the result does not
        // depend on the window being on screen.
        EXPECT_EQ(custom->signTextField->isVisibleTo(custom), t.typed);
        EXPECT_EQ(custom->showDrawButton->isVisibleTo(custom), t.draw);
        EXPECT_EQ(custom->imageButton->isVisibleTo(custom), t.browse);
        EXPECT_EQ(custom->clearButton->isVisibleTo(custom), t.browse);
    }
    EXPECT_TRUE(custom->currentAppearance()->signatureConfig.isDrawOnlyContent) << "nothing drawn yet";

    // The Draw tab opens the sheet; its drawing becomes the appearance's picture.
    emit custom->selectTabsView->tabBarClicked(int(CDSignatureCustomType::draw));
    // The signal above passes the type's enum value as the tab index, so the tabs have to keep the
    // order of the enum.
    auto* sheet = custom->drawViewController;
    ASSERT_TRUE(sheet->isVisible());
    scribble(*sheet->drawView);
    sheet->applyButton->click();
    ASSERT_FALSE(custom->drawImage.isNull());
    // Kept to compare with after the later saves and changes of tab.
    const QImage drawn = custom->drawImage;
    EXPECT_EQ(custom->currentAppearance()->signatureConfig.image, drawn);
    // The flag was true before anything was drawn and turns false as soon as there is a picture.
    EXPECT_FALSE(custom->currentAppearance()->signatureConfig.isDrawOnlyContent);

    // An empty drawing leaves the earlier one; other tabs do not draw it, going back does.
    custom->showDrawButton->click();
    sheet->applyButton->click();
    // The sheet reported an empty picture, which the step ignores instead of clearing its drawing.
    EXPECT_EQ(custom->drawImage, drawn);
    custom->setCustomType(CDSignatureCustomType::none);
    // Only the resulting appearance lacks the picture; the step still holds it for the way back.
    EXPECT_TRUE(custom->currentAppearance()->signatureConfig.image.isNull());
    custom->setCustomType(CDSignatureCustomType::draw);
    EXPECT_EQ(custom->currentAppearance()->signatureConfig.image, drawn);

    // The reasons are a fixed list; "none" shows the line's placeholder.
    EXPECT_EQ(custom->reasonPopup->count(), 7);
    EXPECT_FALSE(custom->reasonPopup->isEditable());
    // With the reason as the only ticked line, it is the first entry of the contents.
    for (auto* check : custom->lineChecks)
        check->setChecked(check->text() == DSignatureConstants::REASON_KEY());
    // Builds the appearance anew on each call, so it sees the current choice. On an empty list,
    // value(0) gives a default item where an index would be out of range.
    auto reasonValue = [custom] { return custom->currentAppearance()->signatureConfig.contents.value(0).value; };
    EXPECT_EQ(reasonValue(), QStringLiteral("<your signing reason here>"));
    // Entry 0 stands for no reason, so the actual reasons begin at 1.
    custom->reasonPopup->setCurrentIndex(1);
    EXPECT_EQ(reasonValue(), QStringLiteral("I am the author of this document"));

    // Stored and edited again, the drawing and the reason come back with the Draw tab.
    custom->nameTextField->setText("Drawn");
    ASSERT_TRUE(custom->saveAction());
    // Emptying the list in memory makes the following load read from disk, so the checks below
    // cover what was really stored.
    DSignatureApperanceManager::manager().signatures.clear();
    DSignatureApperanceManager::manager().loadAllAppearances();
    ASSERT_EQ(wizard.viewType(), DSignatureViewType::certifyDetail);
    wizard.certifyDetailVC->editAppearanceButton->click();
    ASSERT_EQ(wizard.viewType(), DSignatureViewType::certificateCustom);
    EXPECT_EQ(custom->customType(), CDSignatureCustomType::draw);
    // Only the size is compared with the original drawing, not its pixels.
    EXPECT_EQ(custom->drawImage.size(), drawn.size());
    EXPECT_EQ(custom->reasonPopup->currentIndex(), 1);
    EXPECT_FALSE(custom->drawImageView->pixmap().isNull());
}

// While designing, the lines show placeholders for what only the sign step knows; the sign step
// puts the ID's values in and never signs a placeholder. The alignment segment sets which side
// the text block takes and comes back with the stored appearance.
TEST_F(DigitalIdAppearanceTest, LinesShowPlaceholdersTheSignStepReplacesAndTheAlignmentIsKept)
{
    using namespace DSignatureConstants;
    DSignatureConfigWindowController wizard;
    wizard.window();
    DSignatureApperanceManager::manager().loadAllAppearances();
    auto cert = std::make_shared<ZQDSignatureModel>();
    cert->name = QStringLiteral("Ada Signer");
    cert->DN = QStringLiteral("cn=Ada Signer,c=DE");
    cert->isFormKeyChain = true;
    // The ID is handed over before the sign step is made, and its name and DN are the values that
    // step draws.
    wizard.cert = cert;
    wizard.setViewType(DSignatureViewType::certifyDetail);
    wizard.certifyDetailVC->addAppearanceButton->click();
    auto* custom = wizard.certificateCustomVC;
    EXPECT_TRUE(custom->leftDirectionButton->isChecked()) << "a new appearance is left-aligned";
    // The flag runs opposite to the buttons: the left one gives false and the right one, further
    // down, gives true. It must not be read as the name of the pressed button.
    EXPECT_FALSE(custom->currentAppearance()->signatureConfig.isContentAlginLeft);

    const struct {
        // The name and the DN are known from the ID. A reason or location that was not given has
        // no value at signing, so the expected text there is empty and not the placeholder.
        QString key;
        const char* designed;  // the value while designing
        const char* signedValue;  // the value the sign step draws
    } lines[] = {{NAME_KEY(), "<your common name here>", "Ada Signer"},
                 {DN_KEY(), "<your distinguished name here>", "cn=Ada Signer,c=DE"},
                 {REASON_KEY(), "<your signing reason here>", ""},
                 {LOCATION_KEY(), "<your signing location here>", ""}};
    // One line at a time is ticked, so the contents hold a single entry and index 0 is the line
    // under test.
    for (const auto& line : lines) {
        SCOPED_TRACE(line.key.toStdString());
        for (auto* check : custom->lineChecks)
            check->setChecked(check->text() == line.key);
        const auto designed = custom->currentAppearance();
        ASSERT_EQ(designed->signatureConfig.contents.size(), 1);
        EXPECT_EQ(designed->signatureConfig.contents[0].value, QString::fromUtf8(line.designed));
        auto* sign = wizard.certifyDetailVC.data();
        // The design goes straight to the sign step without being saved, and buildConfig then
        // replaces the placeholders.
        sign->appearanceData = designed;
        sign->buildConfig();
        ASSERT_EQ(sign->config.contents.size(), 1);
        EXPECT_EQ(sign->config.contents[0].value, QString::fromUtf8(line.signedValue));
    }
    // A chosen reason and a typed location replace their placeholders.
    custom->locationTextField->setText("Berlin");
    EXPECT_EQ(custom->currentAppearance()->signatureConfig.contents.value(0).value, QStringLiteral("Berlin"));
    // Clearing the text has to bring the placeholder back, not an empty line.
    custom->locationTextField->clear();
    EXPECT_EQ(custom->currentAppearance()->signatureConfig.contents.value(0).value,
              QStringLiteral("<your signing location here>"));

    custom->rightDirectionButton->click();
    // The two direction buttons exclude each other.
    EXPECT_FALSE(custom->leftDirectionButton->isChecked());
    EXPECT_TRUE(custom->currentAppearance()->signatureConfig.isContentAlginLeft);
    custom->nameTextField->setText("Right side");
    ASSERT_TRUE(custom->saveAction());
    // Forces the stored appearances to be read from disk again before editing, so the alignment
    // must have been saved with them.
    DSignatureApperanceManager::manager().signatures.clear();
    DSignatureApperanceManager::manager().loadAllAppearances();
    EXPECT_TRUE(wizard.certifyDetailVC->config.isContentAlginLeft);
    wizard.certifyDetailVC->editAppearanceButton->click();
    EXPECT_TRUE(custom->rightDirectionButton->isChecked()) << "the stored alignment comes back";
    // Starting without an appearance begins a new one and must reset the alignment, or the right
    // side from the edit before would remain.
    custom->startWith(nullptr, true);
    EXPECT_TRUE(custom->leftDirectionButton->isChecked());
}

}  // namespace digitalidappearancetest
