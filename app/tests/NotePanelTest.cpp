/*
 * Checks the note pane's colour row and icon buttons against the selected annotations, the stored
 * settings and the document's permissions. Most tests put annotations in the view's active list,
 * reload the pane and read it, or call one of its handlers and read the annotations back. The
 * settings store is shared by the whole process, so the fixture clears the note keys around each
 * test. A derived fixture opens a restricted document, where a change has to pass a password
 * prompt.
 */
#include "PanelTestSupport.h"

#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/extensions/TPDFMarkupAnnotationExtension.h"
#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"
#include "cards/ComponentCSelector.h"
#include "cards/ComponentCSelectorProperty.h"
#include "panels/ZQNoteController.h"
#include "platform/SettingsStore.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQOCLanguage.h"
#include "preferences/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

using paneltest::menuItem;

// Cleared before and after each fixture test, so that no stored colour, icon or palette leaks from
// one into the next.
const QStringList kNoteKeys = {"SKAnchoredNoteColor", "SKAnchoredNoteIconType", "ZQNoteColorsKey"};

class NotePanel : public ::testing::Test, public paneltest::PanelFixture {
protected:
    void SetUp() override
    {
        annotest::clearKeys(kNoteKeys);
        open(restricted());
        panel.pdfView = &view;
        script(panel.ownerPasswordGate());
    }
    void TearDown() override { annotest::clearKeys(kNoteKeys); }
    // Called from SetUp, when the whole object exists, so the override in a derived fixture takes
    // effect. Called from a constructor it would not.
    virtual bool restricted() const { return false; }

    std::shared_ptr<TPDFTextAnnotation> note(const QColor& color, int64_t icon)
    {
        auto n = annotest::make<TPDFTextAnnotation>(document, {100, 600, 24, 24});
        n->setColor(color);
        n->setIconType(icon);
        return n;
    }
    // A new selection reaches the pane through reloadData(), so the list has to be updated first.
    void select(const ZQAnnotationList& list)
    {
        view.updateActiveAnnotations(list);
        panel.reloadData();
    }
    // Returns every pressed index, so a test can tell no button from one and would notice two
    // pressed at once.
    std::vector<size_t> pressed() const
    {
        std::vector<size_t> buttons;
        for (size_t i = 0; i < panel.typeItems.size(); ++i)
            if (panel.typeItems[i]->properties()->state == ComponentState::pressed)
                buttons.push_back(i);
        return buttons;
    }

    // Being a member of the derived class, the pane is destroyed before the base that holds the
    // view it points to.
    ZQNoteController panel;
};

TEST_F(NotePanel, DefaultsAndSelectionsChooseColourAndIcon)
{
    select({});
    EXPECT_EQ(panel.colorGroup->currentColor, QColor(255, 126, 126));
    EXPECT_EQ(pressed(), std::vector<size_t>{0}) << "Comment when unset";
    // No button has the value 9, and the pane then presses none instead of falling back to the
    // first.
    orlo::SettingsStore::standard().setValue(ZQNoteController::kIconKey, 9);
    select({});
    EXPECT_TRUE(pressed().empty());

    auto a = note(Qt::blue, 1), b = note(Qt::blue, 1), c = note(Qt::blue, 3);
    auto highlight = TPDFMarkupAnnotationExtension::initWithPDFListViewNote(document, 0);
    // The highlight is part of the selection but is not counted among the pane's notes.
    select({a, highlight});
    EXPECT_EQ(panel.notes.size(), 1u);
    EXPECT_EQ(pressed(), std::vector<size_t>{2}) << "Key is the third button";
    // The three notes agree on blue, so the row shows it; their icons are 1, 1 and 3, so no button
    // is pressed.
    select({a, b, c});
    EXPECT_EQ(panel.colorGroup->currentColor, QColor(Qt::blue));
    EXPECT_TRUE(pressed().empty());
    // An icon's value is not its place in the row: the button at index 4 stores 5, while value 1
    // belongs to index 2.
    panel.selectItemClick(panel.typeItems[4]);
    for (const auto& n : {a, b, c})
        EXPECT_EQ(n->iconType(), 5);
    // Reopening the store shows that the choice was really written, not just held in memory.
    annotest::reopenStore(kNoteKeys);
    EXPECT_EQ(userDefaultsInt(ZQNoteController::kIconKey), 5);
    EXPECT_EQ(pressed(), std::vector<size_t>{4});
    const QList<QJsonObject> saved = paneltest::savedAnnotations(*document, folder);
    int paragraphs = 0;
    for (const QJsonObject& dict : saved)
        paragraphs += dict["/Name"].toString() == "/Paragraph";
    EXPECT_EQ(paragraphs, 3);
}

// In German the pane's captions, its title in the right pane and the colour guide are German.
TEST(NotePanelInGerman, CaptionsTitleAndColourGuideAreTranslated)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    // This test has no fixture to clean up after it, so it removes the language key itself at the
    // end. A failed EXPECT does not return, so that line is still reached.
    store.setValue(ZQOCLanguage::kLanguageKey, 7);
    {
        ZQNoteController panel;
        EXPECT_EQ(panel.colorLabel->text(), "Farbe");
        EXPECT_EQ(panel.typeLabel->text(), "Symbol");
    }
    for (const auto& [key, german] : {std::pair{"Note", "Notiz"}, {"Customize Color", "Farbe anpassen"}})
        EXPECT_EQ(appLocalizedString(QString::fromUtf8(key)), QString::fromUtf8(german)) << key;
    EXPECT_TRUE(appLocalizedString(QStringLiteral("Right-click on the default color and choose \"Change Color\" to pick "
                                                  "another color as preferred."))
                    .startsWith(QStringLiteral("Klicken")))
        << "a text with quotes in it is read whole";
    store.remove(ZQOCLanguage::kLanguageKey);
}

TEST_F(NotePanel, PalettesOfFewerThanFiveLeaveTheRowAndRestoringGivesTheBuiltInColour)
{
    auto& colors = ZQAnnotationPropertiesColorManager::manager();
    // Six colours are stored, but the row keeps its five items and the white one finds no place.
    colors.updateDefaultColors({Qt::black, Qt::black, Qt::black, Qt::black, Qt::black, Qt::white}, "ZQNoteColorsKey");
    auto n = note(Qt::red, 0);
    select({n});
    EXPECT_EQ(panel.colorGroup->items()[3]->properties()->color, QColor(Qt::black));
    EXPECT_EQ(panel.colorGroup->getAllItemColors().size(), 5);
    // Four colours cannot fill five items, so the reload has to leave the black row as it was, not
    // turn part of it green.
    colors.updateDefaultColors({Qt::green, Qt::green, Qt::green, Qt::green}, "ZQNoteColorsKey");
    panel.reloadData();
    EXPECT_EQ(panel.colorGroup->items()[3]->properties()->color, QColor(Qt::black));

    ComponentCColorItem* fourth = panel.colorGroup->items()[3];
    // Restoring one item also recolours the selected note, which was red until now.
    panel.colorGroup->componentCColorDidRightMenuItemClicked(fourth, menuItem("Restore Default Colors"));
    EXPECT_EQ(fourth->properties()->color, QColor(109, 211, 255));
    EXPECT_EQ(n->color(), QColor(109, 211, 255));
}

TEST_F(NotePanel, TheSeventhIconWrapsAtWidth272)
{
    // One pixel decides: at 273 the button at index 6 still fits at x 240 in the first row, at 272
    // it moves to x 0 and y 40.
    for (const auto& [width, top, left] : {std::tuple{272, 40, 0}, std::tuple{273, 0, 240}}) {
        panel.typeBGView->resize(width, 80);
        panel.viewWillLayout();
        EXPECT_EQ(panel.typeItemGTopConst, top) << width;
        EXPECT_EQ(panel.typeItemGLeftConst, left) << width;
        EXPECT_EQ(panel.typeItems[6]->pos(), QPoint(left, top));
    }
}

class RestrictedNotePanel : public NotePanel {
protected:
    bool restricted() const override { return true; }
};

TEST_F(RestrictedNotePanel, CancelKeepsTheColourAndAnEmptySuccessEndsTheIconClick)
{
    auto n = note(Qt::red, 0);
    select({n});
    answers = {{1, QString()}};
    // After the cancelled prompt the row must go back to the note's red and not keep the blue that
    // was clicked.
    panel.componentCColorDidChooseColor(panel.colorGroup, QColor(Qt::blue));
    settle();
    EXPECT_EQ(n->color(), QColor(Qt::red));
    EXPECT_EQ(panel.colorGroup->currentColor, QColor(Qt::red));

    // Puts the plain file in place of the restricted one, so the icon click needs no password. The
    // count stays at the one prompt from the colour choice, yet the click that met this change is
    // not carried out and the icon remains 0.
    std::filesystem::copy_file(folder.file("plain.pdf"), path, std::filesystem::copy_options::overwrite_existing);
    panel.selectItemClick(panel.typeItems[3]);
    settle();
    EXPECT_EQ(n->iconType(), 0);
    EXPECT_EQ(promptsShown, 1);
}

}  // namespace
