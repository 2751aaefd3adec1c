// The text and image panels of content editing over a page view in content editing.
#include "ContentEditTestSupport.h"

#include "contentedit/ZQAnalyticsManager.h"
#include "contentedit/ZQEditImageController.h"
#include "contentedit/ZQEditPDFTextPropertyViewController.h"
#include "contentedit/ZQEditTextDefaults.h"
#include "controls/ComponentButton.h"
#include "menus/ComponentMenuitemProperty.h"
#include "navigation/ComponentEmpty.h"
#include "panels/ZQNAlignmentController.h"
#include "platform/SettingsStore.h"
#include "toolbar/ZQRightSideController.h"
#include "widgets/base/ZQOwnerPasswordGate.h"
#include "support/DefaultLocale.h"

using namespace contentedittest;

namespace {

// Works the panels' controls through the handlers their widgets report to, then compares the
// edited areas, the fields on show and the stored text defaults. A panel does not follow the
// selection by itself here: a test selects areas, calls reloadData and only then uses a control.
// The later tests add a document that needs its owner password, the right-side host that creates
// the panels, and the arithmetic of resizing. Settings, presets and usage events live in shared
// objects, so tests reset the ones they rely on.
std::shared_ptr<ComponentMenuitemProperty> item(const QString& text, const QString& identifier = QString())
{
    return std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false, ComponentState::normal,
                                                       std::nullopt, std::nullopt, std::nullopt, text, identifier,
                                                       QVariant());
}

// A select without a text reads as an empty string, so a missing value and an empty one look the
// same here.
QString textOf(ComponentSelect* select) { return select->properties()->text.value_or(QString()); }

bool pressed(const std::shared_ptr<ComponentCSelectorProperty>& item) { return item->state == ComponentState::pressed; }

// True only when both axes are enabled. A false result means that at least one button is disabled,
// not necessarily both.
bool distributionEnabled(const ZQContentEditPanel& panel)
{
    return !panel.alignmentController->aligHorizontalXButton->properties()->isDisabled &&
           !panel.alignmentController->aligVerticalYButton->properties()->isDisabled;
}

class ContentEditPanelsTest : public ContentEditFixture {
protected:
    // The numbers the fields show are read in a known locale, whatever the machine's.
    const orlo::test::DefaultLocale m_english{"en_US"};
    void SetUp() override
    {
        ContentEditFixture::SetUp();
        orlo::SettingsStore& store = orlo::SettingsStore::standard();
        // Removes what an earlier test may have stored, so each test starts from the built-in
        // defaults, such as size 14 and left alignment.
        for (const QString& key : {ZQEditTextDefaults::kFontNameKey, ZQEditTextDefaults::kFontStyleKey,
                                   ZQEditTextDefaults::kFontSizeKey, ZQEditTextDefaults::kBoldKey,
                                   ZQEditTextDefaults::kItalicKey, ZQEditTextDefaults::kAlignmentKey,
                                   ZQEditTextDefaults::kColorKey, ZQEditTextDefaults::kOpacityKey})
            store.remove(key);
        // Attaching the view is not enough to fill the fields; the tests call reloadData for that.
        text.pdfView = &view;
        image.pdfView = &view;
    }
    double sizeOf(size_t n) { return view.editingSelectionFontSizeByRangeEditArea(paragraph(n)); }
    // Reads the store anew on each call, so it shows what a control has really saved and not what
    // the panel displays.
    static double storedSize() { return ZQEditTextDefaults::read().size; }

    // As members of the derived fixture, the panels are destroyed before the base fixture's page
    // view, to which they point.
    ZQEditPDFTextPropertyViewController text;
    ZQEditImageController image;
};

TEST_F(ContentEditPanelsTest, TextPanelShowsTheDefaultsWithNothingSelected)
{
    text.reloadData();
    EXPECT_EQ(textOf(text.fontNameSelect), "Helvetica");
    EXPECT_EQ(textOf(text.fontStyleSelect), "Regular");
    EXPECT_EQ(textOf(text.fontSizeSelect), "14");
    EXPECT_EQ(textOf(text.colorOpacitySelect), "100");
    EXPECT_EQ(text.colorSlider->properties()->percent, 1);
    EXPECT_FALSE(pressed(text.fontStyle_boldItem));
    EXPECT_TRUE(pressed(text.fontAlign_leftItem));
    EXPECT_EQ(text.colorGroup->currentColor, QColor(Qt::black));
    EXPECT_TRUE(text.alignmentBGView->isHidden());

    ZQEditTextDefaults::write(ZQEditTextDefaults::kFontSizeKey, 18.0);
    ZQEditTextDefaults::write(ZQEditTextDefaults::kBoldKey, true);
    // The codes do not follow the order of the buttons: 2 is centre, while right, the third
    // button, is 1.
    ZQEditTextDefaults::write(ZQEditTextDefaults::kAlignmentKey, 2);
    // The text holds red, green, blue and alpha as hex pairs, so the final 80 is an alpha of 128.
    // Opacity also has a key of its own, written next.
    ZQEditTextDefaults::write(ZQEditTextDefaults::kColorKey, "#FF000080");
    ZQEditTextDefaults::write(ZQEditTextDefaults::kOpacityKey, 0.5);
    text.reloadData();
    EXPECT_EQ(textOf(text.fontSizeSelect), "18");
    EXPECT_TRUE(pressed(text.fontStyle_boldItem));
    EXPECT_TRUE(pressed(text.fontAlign_centerItem));
    EXPECT_EQ(text.colorGroup->currentColor, QColor(255, 0, 0, 128));
    EXPECT_EQ(textOf(text.colorOpacitySelect), "50");
}

TEST_F(ContentEditPanelsTest, TextPanelFollowsOneAndTwoAreas)
{
    select({paragraph(0)});
    text.reloadData();
    EXPECT_EQ(textOf(text.fontSizeSelect), "16");
    EXPECT_TRUE(text.alignmentBGView->isHidden());
    EXPECT_EQ(text.selCustomFontType, ZQEditPDFTextFontType::customize);

    select({paragraph(0), paragraph(1)});
    text.reloadData();
    // The paragraphs have sizes 16 and 12. A value that differs within the selection is shown as
    // "-", while the font name must not turn into "-".
    EXPECT_EQ(textOf(text.fontSizeSelect), "-");
    EXPECT_FALSE(text.alignmentBGView->isHidden());
    // Distribution needs three areas.
    EXPECT_FALSE(distributionEnabled(text));
    EXPECT_NE(textOf(text.fontNameSelect), "-");
}

TEST_F(ContentEditPanelsTest, TextControlsReachEveryAreaAndTheDefaults)
{
    // The flag marks that the usage event was already sent. Clearing it, together with the event
    // list, makes the single event expected at the end independent of earlier tests.
    ZQAnalyticsManager::manager().isEdit_EditText = false;
    ZQEventManager::shared().clearEvents();
    select({paragraph(0), paragraph(1), picture(0)});
    text.reloadData();
    // The item carries the label "20 pt" and the identifier "20". The field ends up showing the
    // bare number.
    text.componentSelectDidSelectWithView(text.fontSizeSelect, item("20 pt", "20"));
    EXPECT_NEAR(sizeOf(0), 20, 0.01);
    EXPECT_NEAR(sizeOf(1), 20, 0.01);
    EXPECT_EQ(storedSize(), 20);
    EXPECT_EQ(textOf(text.fontSizeSelect), "20");

    // Typing is played in two steps: the text is put into the field, then the end of editing is
    // reported. 500 is cut to 288, the largest size on offer, and the stored default takes the cut
    // value too.
    text.fontSizeSelect->properties()->text = "500";
    text.componentSelectTextDidEndEditing(text.fontSizeSelect);
    EXPECT_NEAR(sizeOf(0), 288, 0.01);
    EXPECT_EQ(storedSize(), 288);

    // The style and alignment rows: bold is their first item, right the third.
    ASSERT_EQ(text.fontStyleGroup->items().size(), 2);
    ASSERT_EQ(text.fontAlignmentGroup->items().size(), 4);
    // Clicks go through the row and not straight to the panel, so the link between the two is
    // tested as well.
    text.fontStyleGroup->cSelectorItemClicked(text.fontStyleGroup->items()[0]);
    EXPECT_TRUE(view.isBoldCurrentSelectionByRangeEditArea(paragraph(1)));
    EXPECT_TRUE(pressed(text.fontStyle_boldItem));
    EXPECT_TRUE(ZQEditTextDefaults::read().bold);
    text.fontAlignmentGroup->cSelectorItemClicked(text.fontAlignmentGroup->items()[2]);
    // Right alignment has the code 1 although its button is the third in the row.
    EXPECT_EQ(view.currentSelectionAlignmentByRangeEditArea(paragraph(0)), 1);
    EXPECT_EQ(ZQEditTextDefaults::read().alignment, 1);

    // Opacity reaches the picture in the selection too.
    text.componentSelectDidSelectWithView(text.colorOpacitySelect, item("25%"));
    EXPECT_NEAR(view.opacityOfEditArea(picture(0)), 0.25, 0.01);
    EXPECT_EQ(ZQEditTextDefaults::read().opacity, 0.25);

    // A swatch of the colour row reports through the row.
    ASSERT_FALSE(text.colorGroup->items().isEmpty());
    text.colorGroup->componentCColorDidChooseColor(text.colorGroup->items().front(), QColor(0, 128, 0));
    EXPECT_EQ(view.editingSelectionFontColorWithTextArea(paragraph(1)).value_or(QColor()).green(), 128);
    // The swatch's colour is opaque, so the stored alpha is FF even though the opacity was set to
    // 25% just before.
    EXPECT_EQ(orlo::SettingsStore::standard().value(ZQEditTextDefaults::kColorKey).toString(), "#008000FF");
    // Size, style, alignment, opacity and colour were all changed, yet only one event is logged.
    EXPECT_EQ(ZQEventManager::shared().events(),
              (QList<ZQEventManager::Event>{{"Subtbr", "Edit", "Edit_EditText", 2}}));
}

// A typo in a size or opacity field is refused: nothing shrinks to 0, the field shows the value.
TEST_F(ContentEditPanelsTest, TypedTextThatIsNoNumberIsRefused)
{
    select({paragraph(0), picture(0)});
    text.reloadData();
    for (const char* typed : {"abc", "", "0", "-"}) {
        SCOPED_TRACE(typed);
        // Put in anew on each round, because the refused entry of the round before was replaced by
        // the area's real size.
        text.fontSizeSelect->properties()->text = QString::fromLatin1(typed);
        text.componentSelectTextDidEndEditing(text.fontSizeSelect);
        EXPECT_NEAR(sizeOf(0), 16, 0.01);
        EXPECT_EQ(textOf(text.fontSizeSelect), "16");
        // The default stays at 14, not 16: a refused entry neither stores itself nor copies the
        // area's size into the defaults.
        EXPECT_EQ(storedSize(), 14);
        // Zero is tried only as a size. In that round the opacity field gets "x" instead.
        text.colorOpacitySelect->properties()->text = QString::fromLatin1(typed[0] == '0' ? "x" : typed);
        text.componentSelectTextDidEndEditing(text.colorOpacitySelect);
        EXPECT_NEAR(view.opacityOfEditArea(paragraph(0)), 1, 0.01);
    }
    select({picture(0)});
    image.reloadData();
    for (ComponentSelect* field : {image.rotateSelect, image.opacitySelect}) {
        field->properties()->text = "twelve";
        image.componentSelectTextDidEndEditing(field);
    }
    image.sizeWidthInput->properties()->text = "wide";
    // The size fields report through a different handler from the selects above, so refusal has to
    // be checked there separately.
    image.componentInputNumberDidFinishEditing(image.sizeWidthInput);
    EXPECT_EQ(textOf(image.rotateSelect), "0");
    EXPECT_EQ(textOf(image.opacitySelect), "100");
    // This is the picture's original frame, so the refused width changed neither its size nor its
    // place.
    EXPECT_TRUE(near(picture(0)->bounds(), QRectF(50, 150, 100, 50)));
}

TEST_F(ContentEditPanelsTest, PresetsApplyRedefineAndReset)
{
    select({paragraph(1)});
    text.reloadData();
    text.fontTitleSelect->selectItemAtIndex(1, false);
    // The handler is called directly with the preset's identifier, which is what names the preset;
    // the label plays no part in the checks.
    text.componentSelectDidSelectWithView(text.fontTitleSelect, item("font H1 Headline", "TPDFFreeTextDefaultFontObjects_H1"));
    EXPECT_EQ(text.selCustomFontType, ZQEditPDFTextFontType::h1Headline);
    EXPECT_FALSE(text.fontTitleButton->properties()->isDisabled);
    // The preset raises the paragraph from 12 to 28 and makes it bold, and its size becomes the
    // stored default as well.
    EXPECT_NEAR(sizeOf(1), 28, 0.01);
    EXPECT_TRUE(view.isBoldCurrentSelectionByRangeEditArea(paragraph(1)));
    EXPECT_EQ(storedSize(), 28);
    EXPECT_FALSE(textOf(text.fontTitleSelect).startsWith("* "));

    // A size that no longer matches marks the preset; redefining takes the panel's values.
    text.componentSelectDidSelectWithView(text.fontSizeSelect, item("24 pt", "24"));
    // The prefix "* " means that the panel's values, now size 24, differ from the chosen preset's
    // 28.
    EXPECT_TRUE(textOf(text.fontTitleSelect).startsWith("* "));
    // Through the preset menu under its button, made on the first click.
    text.show();
    // The menu does not exist before this click, so the panel is shown first and fontTitleGroup is
    // checked before it is used.
    text.fontTitleButtonClicked();
    ASSERT_TRUE(text.fontTitleGroup);
    EXPECT_EQ(text.fontTitleGroup->groupDelegate, &text);
    text.componentGroupDidSelect(text.fontTitleGroup, item("Redefine", "Redefine"));
    text.fontTitleGroup->removeGroupView();
    // Redefining changes the shared preset itself. The area already has size 24, so the mark
    // disappears because the two agree again.
    EXPECT_EQ(ZQEditPDFTextManager::manager().fontObject(ZQEditPDFTextFontType::h1Headline)->fontSize, 24);
    EXPECT_FALSE(textOf(text.fontTitleSelect).startsWith("* "));

    // Reset restores the preset to 28 and applies it to the selected area at once. It also keeps
    // the redefined value from reaching tests that use the shared manager later.
    text.presetMenuChoice("Reset");
    EXPECT_EQ(ZQEditPDFTextManager::manager().fontObject(ZQEditPDFTextFontType::h1Headline)->fontSize, 28);
    EXPECT_NEAR(sizeOf(1), 28, 0.01);

    // Another area: back to Customize, the menu button off.
    select({paragraph(0)});
    text.reloadData();
    EXPECT_EQ(text.selCustomFontType, ZQEditPDFTextFontType::customize);
    EXPECT_TRUE(text.fontTitleButton->properties()->isDisabled);
}

TEST_F(ContentEditPanelsTest, ImagePanelShowsTheSelection)
{
    image.reloadData();
    EXPECT_FALSE(image.emptyView->isHidden());
    EXPECT_TRUE(image.contendView->isHidden());

    select({picture(0)});
    // Set on the view behind the panel's back, so the 50 shown below can only come from the
    // reload.
    view.setOpacityEditArea(picture(0), 0.5);
    image.reloadData();
    EXPECT_TRUE(image.emptyView->isHidden());
    // The size is shown with one decimal, and the decimal point depends on the locale fixed by the
    // fixture.
    EXPECT_EQ(image.sizeWidthInput->properties()->text, "100.0");
    EXPECT_EQ(image.sizeHeightInput->properties()->text, "50.0");
    EXPECT_EQ(textOf(image.rotateSelect), "0");
    EXPECT_EQ(textOf(image.opacitySelect), "50");
    EXPECT_FALSE(image.cropButton->isHidden());
    EXPECT_TRUE(image.alignmentBGView->isHidden());

    select({picture(0), picture(1)});
    image.reloadData();
    // Two pictures have no common size to show, so the field holds "-" and is marked as having
    // several values. Cropping works on one picture, which is why its button is hidden.
    EXPECT_EQ(image.sizeWidthInput->properties()->text, "-");
    EXPECT_TRUE(image.sizeWidthInput->properties()->multiState);
    EXPECT_TRUE(image.cropButton->isHidden());
    EXPECT_FALSE(image.alignmentBGView->isHidden());
    EXPECT_FALSE(distributionEnabled(image));
    select({picture(0), picture(1), picture(2)});
    image.reloadData();
    EXPECT_TRUE(distributionEnabled(image));
}

TEST_F(ContentEditPanelsTest, ImageControlsReachThePictures)
{
    // Cleared so that the first edit below sends the usage event, which the count at the end
    // expects exactly once.
    ZQAnalyticsManager::manager().isEdit_EditImage = false;
    ZQEventManager::shared().clearEvents();
    select({picture(0)});
    image.reloadData();
    image.rotateSelect->properties()->text = "-45°";
    image.componentSelectDidSelectWithView(image.rotateSelect, item("-45°"));
    // The field and the view use opposite signs: -45 in the panel is 45 in the view.
    EXPECT_NEAR(view.getRotateWithEditImageArea(picture(0)), 45, 0.01);
    EXPECT_EQ(textOf(image.rotateSelect), "-45");
    // A turn to the left and one to the right cancel out, so the angle must be 45 again.
    image.buttonClicked(image.rotateLeftButton);
    image.buttonClicked(image.rotateRightButton);
    EXPECT_NEAR(view.getRotateWithEditImageArea(picture(0)), 45, 0.01);
    // Returns to 0, so that the size checks below work on an upright frame.
    image.componentSelectDidSelectWithView(image.rotateSelect, item("0°"));

    image.opacitySelect->properties()->text = "40";
    image.componentSelectTextDidEndEditing(image.opacitySelect);
    EXPECT_NEAR(view.opacityOfEditArea(picture(0)), 0.4, 0.01);

    // Width 50 with the lock on: the height follows and the centre stays.
    image.sizeWidthInput->properties()->text = "50";
    image.componentInputNumberDidFinishEditing(image.sizeWidthInput);
    // The typed width shrinks around its centre: 50 + 100 / 2 = 100, and 100 - 50 / 2 = 75. The
    // height that follows by ratio becomes 25 but keeps its y of 150.
    EXPECT_TRUE(near(picture(0)->bounds(), QRectF(75, 150, 50, 25)));
    image.sizeSyncButtonClicked();
    EXPECT_FALSE(image.syncChangeBounds);
    image.componentInputNumberDidIncrease(image.sizeHeightInput);
    // One step adds 1 to the height. With the lock off the width stays at 50, and y moves up by
    // half the step, from 150 to 149.5.
    EXPECT_TRUE(near(picture(0)->bounds(), QRectF(75, 149.5, 50, 26)));

    // Crop mode disables everything but the crop button, which cancels it.
    image.buttonClicked(image.cropButton);
    EXPECT_TRUE(view.isEditImage());
    EXPECT_EQ(image.cropButton->properties()->buttonText, "Cancel Crop");
    EXPECT_FALSE(image.opacitySelect->isEnabled());
    // The same button starts and cancels cropping, so its label is the sign of which of the two a
    // click will do.
    image.buttonClicked(image.cropButton);
    EXPECT_FALSE(view.isEditImage());
    EXPECT_EQ(image.cropButton->properties()->buttonText, "Crop");
    EXPECT_TRUE(image.opacitySelect->isEnabled());

    // The extract menu's format reaches the page view.
    prompts->filePanels.push_back(qs(folder.file("menu.png")));
    image.extractFormatChosen("export_png_Key");
    EXPECT_EQ(identifiedFormat(qs(folder.file("menu.png"))), "PNG");
    // This identifier opens no panel: the number of requests stays at the 1 left by the png
    // choice.
    image.extractFormatChosen("export_gif_Key");
    EXPECT_EQ(prompts->fileRequests.size(), 1);

    // Align two pictures from the panel; the host hears of it.
    int updates = 0;
    image.updatePDFViewCallback = [&] { ++updates; };
    select({picture(1), picture(2)});
    // Code 0 aligns to the left edge of the selection. That is x = 200, where the first of the two
    // pictures starts, so the other one moves there.
    image.alignmentControllerDidClick(image.alignmentController, 0);
    EXPECT_EQ(updates, 1);
    EXPECT_NEAR(picture(2)->bounds().x(), 200, 0.6);

    // One usage event for the run, however many changes.
    int edits = 0;
    // Counts by action name, so other events in the shared list do not affect the result.
    for (const ZQEventManager::Event& event : ZQEventManager::shared().events())
        edits += event.action == "Edit_EditImage";
    EXPECT_EQ(edits, 1);
}

// The extract button opens the format menu and stays pressed until it closes; a pick saves the
// selected picture in that format.
TEST_F(ContentEditPanelsTest, ExtractMenuSavesInThePickedFormat)
{
    image.show();
    select({picture(0)});
    image.reloadData();
    image.extractButton->properties()->state = ComponentState::pressed;  // as the click leaves it
    image.buttonClicked(image.extractButton);
    ASSERT_TRUE(image.groupView);
    EXPECT_TRUE(image.groupView->isVisible());
    EXPECT_EQ(image.groupView->groupDelegate, &image);
    EXPECT_EQ(image.extractButton->properties()->state, ComponentState::pressed);

    const QString target = qs(folder.file("picked.png"));
    // A single answer is queued for the two choices below. The png choice uses it up.
    prompts->filePanels.push_back(target);
    image.componentGroupDidSelect(image.groupView, item("png", "export_png_Key"));
    EXPECT_EQ(identifiedFormat(target), "PNG");
    // The gif choice must ask for nothing, so there is still one request afterwards.
    image.componentGroupDidSelect(image.groupView, item("gif", "export_gif_Key"));
    EXPECT_TRUE(prompts->filePanels.empty());
    EXPECT_EQ(prompts->fileRequests.size(), 1);

    // Only the closing of the menu releases the button; choosing a format does not do it in this
    // test.
    image.componentGroupDidDismiss(image.groupView);
    EXPECT_EQ(image.extractButton->properties()->state, ComponentState::normal);
    // The menu is made once.
    ComponentGroup* menu = image.groupView;
    image.buttonClicked(image.extractButton);
    // The same pointer after a second click proves that the menu was reused and not built again.
    EXPECT_EQ(image.groupView, menu);
    image.groupView->removeGroupView();
}

// A document that forbids changes asks for the owner password once, then does what was clicked.
class ContentEditPermissionTest : public ContentEditPanelsTest {
protected:
    void SetUp() override
    {
        ContentEditPanelsTest::SetUp();
        const QString plain = qs(contentFixture(folder, "plain.pdf"));
        locked = qs(folder.file("locked.pdf"));
        QProcess qpdf;
        // --modify=none makes allowsDocumentChanges() false, which these tests require. The
        // password given before the key length is the one that unlocks the document later.
        qpdf.start("qpdf", {"--encrypt", "", "owner", "256", "--modify=none", "--", plain, locked});
        ASSERT_TRUE(qpdf.waitForFinished(30000));
        ASSERT_EQ(qpdf.exitCode(), 0);
        document = TPDFDocument::createWithURL(locked);
        ASSERT_TRUE(document);
        ASSERT_FALSE(document->allowsDocumentChanges());
        // The base fixture's view was editing another document, so the locked one is set and
        // editing is started again before areas can be selected.
        view.setDocument(document);
        drain();
        view.beginEditingLoadType(7);
        drain();
        // Without a scripted answer the prompt replies with code 1, which is Cancel; otherwise it
        // replies with 0 and the first answer. The answer is not removed, so a repeated question
        // would get it again. Each question is recorded, so the tests can count them.
        ZQOwnerPasswordGate::setDefaultPrompt([this](const QString& url, std::function<bool(int, const QString&)> answer) {
            asked.append(url);
            answer(answers.empty() ? 1 : 0, answers.empty() ? QString() : answers.front());
        });
    }
    void TearDown() override
    {
        // The prompt captures this fixture and is installed globally, so it has to be removed
        // before the fixture is destroyed.
        ZQOwnerPasswordGate::setDefaultPrompt({});
        ContentEditPanelsTest::TearDown();
    }
    QString locked;
    QStringList asked;
    QStringList answers;
};

TEST_F(ContentEditPermissionTest, CancelChangesNothingAndTheOwnerPasswordUnlocksOnce)
{
    ASSERT_TRUE(paragraph(0));
    select({paragraph(0)});
    text.reloadData();
    text.componentSelectDidSelectWithView(text.fontSizeSelect, item("20 pt", "20"));
    drain();
    // The size is chosen once and the question comes once, with the path of the locked document.
    EXPECT_EQ(asked, QStringList{locked});
    EXPECT_NEAR(sizeOf(0), 16, 0.01);
    // After Cancel the field goes back to the area's real size and does not keep the 20 that was
    // chosen.
    EXPECT_EQ(textOf(text.fontSizeSelect), "16");

    answers = {"owner"};
    select({paragraph(0)});
    text.componentSelectDidSelectWithView(text.fontSizeSelect, item("20 pt", "20"));
    drain();
    // The count includes the cancelled question: one from the first attempt and one that unlocked
    // the document.
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(document->allowsDocumentChanges());
    EXPECT_NEAR(sizeOf(0), 20, 0.01);
    // Unlocked: the next change asks nothing.
    select({paragraph(0)});
    // A different command from the one that unlocked the document, which shows that the permission
    // belongs to the document and not to a single control.
    text.toggleStyle("fontStyle_bold");
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(view.isBoldCurrentSelectionByRangeEditArea(paragraph(0)));
}

// The right-side host shows the two panels for the editing selection, each made once, with the
// page view and its refresh callback.
TEST_F(ContentEditPanelsTest, TheHostShowsBothPanels)
{
    QWidget window;
    auto* host = new ZQRightSideController(&window);
    auto state = std::make_shared<ZQPDFViewManager>();
    host->viewManager = state;
    host->pdfView = &view;
    int updates = 0;
    host->updatePDFViewCallback = [&] { ++updates; };
    struct Case {
        // The counts start with text areas and pictures. The host chooses its panel from them, so
        // they have to agree with the areas selected in the view.
        ZQEditAreaSelection counts;
        TPDFEditAreaList areas;
        ZQRightPanelKind kind;
    };
    for (const Case& c : {Case{{1, 0, 0, 0}, {paragraph(0)}, ZQRightPanelKind::editText},
                          Case{{0, 1, 0, 0}, {picture(0)}, ZQRightPanelKind::editImage}}) {
        select(c.areas);
        // The counts are copied into the closure because the host keeps it after the loop's cases
        // are gone.
        host->editAreaSelection = [counts = c.counts] { return counts; };
        state->setToolMode(ZQPDFToolsMode::edit);
        host->updateContentViewController();
        host->reloadData();
        ASSERT_TRUE(host->contentViewController());
        EXPECT_EQ(host->contentViewController()->kind(), c.kind);
        EXPECT_EQ(host->contentViewController()->pdfView, &view);
    }
    auto* shownImage = qobject_cast<ZQEditImageController*>(host->panel(ZQRightPanelKind::editImage));
    ASSERT_TRUE(shownImage);
    EXPECT_EQ(shownImage->sizeWidthInput->properties()->text, "100.0");
    ASSERT_TRUE(qobject_cast<ZQEditPDFTextPropertyViewController*>(host->panel(ZQRightPanelKind::editText)));
    // Calling the panel's own callback must raise the host's counter, which shows that the host
    // passed its callback on.
    shownImage->updatePDFViewCallback();
    EXPECT_EQ(updates, 1);

    // Areas of two kinds show the alignment panel, whose buttons align them.
    select({paragraph(0), picture(0)});
    host->editAreaSelection = [] { return ZQEditAreaSelection{1, 1, 0, 0}; };
    host->updateContentViewController();
    auto* alignment = qobject_cast<ZQNAlignmentController*>(host->contentViewController());
    ASSERT_TRUE(alignment);
    EXPECT_EQ(alignment->kind(), ZQRightPanelKind::alignment);
    // Taken before the click, since aligning moves the areas and the old left edge could not be
    // read afterwards.
    const double left = std::min(paragraph(0)->bounds().x(), picture(0)->bounds().x());
    alignment->buttonClicked(alignment->aligLeftButton);
    drain();
    EXPECT_NEAR(picture(0)->bounds().x(), left, 0.6);
    EXPECT_NEAR(paragraph(0)->bounds().x(), left, 0.6);
    // The alignment click reports through the host too, which adds one to the update counted
    // above.
    EXPECT_EQ(updates, 2);
}

// The host and the page view may go in either order: a panel never reaches a view that is gone,
// and a view never reaches a panel that is gone.
TEST_F(ContentEditPanelsTest, HostAndPageViewGoInEitherOrder)
{
    for (const bool viewFirst : {true, false}) {
        SCOPED_TRACE(viewFirst ? "view first" : "host first");
        // A view of its own on the heap can be destroyed before or after the host, which the
        // fixture's member view cannot.
        auto other = std::make_unique<TPDFListView>();
        other->resize(600, 600);
        other->setDocument(document);
        drain();
        other->beginEditingLoadType(7);
        drain();
        auto window = std::make_unique<QWidget>();
        auto* host = new ZQRightSideController(window.get());
        auto state = std::make_shared<ZQPDFViewManager>();
        state->setToolMode(ZQPDFToolsMode::edit);
        host->viewManager = state;
        host->pdfView = other.get();
        TPDFListView* shown = other.get();
        host->editAreaSelection = [shown, host] {
            // The host's pointer is tested first because shown is a plain pointer that dangles
            // once the view is destroyed. The host calls this closure again after that, and then
            // gets zero counts.
            if (!host->pdfView)
                return ZQEditAreaSelection{};
            return ZQEditAreaSelection{int(shown->selectedEditTextAreas().size()),
                                       int(shown->selectedEditImageAreas().size()), 0, 0};
        };
        // Text alone, a picture alone and both together make the host create its text, image and
        // alignment panels, so each of them holds the view when one side goes.
        for (const TPDFEditAreaList& areas : {TPDFEditAreaList{paragraph(0)}, TPDFEditAreaList{picture(0)},
                                              TPDFEditAreaList{paragraph(0), picture(0)}}) {
            other->updateEditingAreas(areas);
            drain();
            host->updateContentViewController();
            host->reloadData();
            ASSERT_TRUE(host->contentViewController());
        }
        if (viewFirst) {
            other.reset();
            drain();
            for (ZQRightPanelKind kind : {ZQRightPanelKind::editText, ZQRightPanelKind::editImage})
                if (ZQRightSidePanel* panel = host->panel(kind)) {
                    // The panel must have lost its pointer to the destroyed view, and the reload
                    // after it must cope with having none.
                    EXPECT_FALSE(panel->pdfView);
                    panel->reloadData();
                }
            host->updateContentViewController();
            window.reset();
        } else {
            // The window owns the host and the host its panels, so they go first, and events left
            // over from that are handled while the view still exists.
            window.reset();
            drain();
            other.reset();
        }
        drain();
    }
}

TEST(ImageResizeTest, SizeChangesKeepTheCentreAndThePage)
{
    // The flag width tells which side value is meant for: the width when true, the height when
    // false.
    struct Case {
        QRectF bounds;
        bool width;
        double value;
        bool keepRatio;
        QRectF expected;
    };
    const QSizeF page(400, 300);
    // The side that is typed keeps its centre, and the side that follows by ratio keeps its
    // origin. A width of 900 is cut to the page's 400, which doubles the height to 200. A width of
    // 140 around the centre 340 would reach 410, so the frame moves left to x = 260 and ends at
    // 400. A frame of zero width has no ratio, and its height is expected to become 0.
    const Case cases[] = {
        {{100, 100, 200, 100}, true, 100, true, {150, 100, 100, 50}},
        {{100, 100, 200, 100}, true, 100, false, {150, 100, 100, 100}},
        {{100, 100, 200, 100}, true, 900, true, {0, 100, 400, 200}},
        {{290, 10, 100, 50}, true, 140, false, {260, 10, 140, 50}},
        {{10, 100, 40, 100}, false, 50, true, {10, 125, 20, 50}},
        {{10, 0, 0, 100}, true, 20, true, {0, 0, 20, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZQEditImageController::resizedBounds(c.bounds, page, c.width, c.value, c.keepRatio), c.expected)
            << c.bounds.x() << " " << c.value;
}

}  // namespace
