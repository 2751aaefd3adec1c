// The toolbar's model without a display: the view state and its tables, the item catalogue, the
// lists of each mode, the user's right-side choice through a real settings file, and the icons.

#include "AnnotationTestSupport.h"

#include "annotations/defaults/TPDFAnnotationDefaults.h"
#include "config/TPDFKitConfig.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"
#include "theme/ComponentLibrary.h"
#include "toolbar/ZQPDFToolbarManager.h"
#include "preferences/ZQPDFViewManager.h"
#include "widgets/ZQShortcutText.h"
#include "widgets/ZQToolbarImages.h"
#include "toolbar/ZQToolbarItem.h"
#include "support/DefaultLocale.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using annotest::store;

// Latin-1 is enough because the middle parts are plain ASCII. The expectation is built by the
// manager's own rule, so this helper cannot show a wrong prefix or suffix; the catalogue test
// checks those against literal text.
QString id(const char* middle)
{
    return ZQPDFToolbarManager::identifier(QString::fromLatin1(middle));
}

QString identifierOf(const ZQToolbarItem& item)
{
    return toolbarItemIdentifier(item);
}

// Keeps the order of the items and one entry for each, empty identifiers included, so comparing
// two such lists also catches a swapped, doubled or missing item.
QStringList identifiersOf(const ZQToolbarItems& items)
{
    QStringList list;
    for (const ZQToolbarItem& item : items)
        list.append(identifierOf(item));
    return list;
}

// Reopens the store before reading, so the answer is what reached the settings file and not a
// value still held in memory. The order of the stored list is kept, since the tests compare it.
QStringList storedRightChoice()
{
    annotest::reopenStore({ZQPDFToolbarManager::kValidRightPropertysKey});
    QStringList list;
    for (const QVariant& element : userDefaultsArray(ZQPDFToolbarManager::kValidRightPropertysKey))
        list.append(element.toString());
    return list;
}

// Both images are brought to one pixel format first, because icons that were painted and icons
// that were loaded may differ in format while showing the same pixels.
bool sameImage(const std::optional<QImage>& a, const std::optional<QImage>& b)
{
    // Two absent images count as equal, and one absent image never equals a present one. Past this
    // point both optionals hold an image and may be dereferenced.
    if (!a || !b)
        return !a && !b;
    return a->convertToFormat(QImage::Format_ARGB32) == b->convertToFormat(QImage::Format_ARGB32);
}

// A point where the colour layer is fully opaque and the outline layer is clear: what shows
// there is the tint alone.
std::optional<QPoint> tintOnlyPoint(const QString& colourLayer, const QString& outline)
{
    // Both names must belong to the image set, as the optionals are dereferenced at once. The
    // straight-alpha format lets the loop below read alpha directly.
    const QImage colour = ZQToolbarImages::named(colourLayer)->convertToFormat(QImage::Format_ARGB32);
    const QImage lines = ZQToolbarImages::named(outline)->convertToFormat(QImage::Format_ARGB32);
    // Goes row by row and returns the first match. The bounds are those of the colour layer, so
    // the outline must be at least as large; the images of the set are all expected to be 40 by
    // 40.
    for (int y = 0; y < colour.height(); ++y)
        for (int x = 0; x < colour.width(); ++x)
            if (qAlpha(colour.pixel(x, y)) == 255 && qAlpha(lines.pixel(x, y)) == 0)
                return QPoint(x, y);
    // Without such a point there is nothing to measure. The caller asserts on the result before it
    // reads a pixel.
    return std::nullopt;
}

// A point the outline layer covers fully.
std::optional<QPoint> outlinePoint(const QString& outline)
{
    // The name must exist here too. Full cover matters because a half-transparent outline pixel
    // would let the tint below show through and mix the two colours.
    const QImage lines = ZQToolbarImages::named(outline)->convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < lines.height(); ++y)
        for (int x = 0; x < lines.width(); ++x)
            if (qAlpha(lines.pixel(x, y)) == 255)
                return QPoint(x, y);
    return std::nullopt;
}

// The image must be present and the point inside it. Converting to straight ARGB gives the colour
// as it was set, not multiplied by its alpha.
QColor pixelAt(const std::optional<QImage>& image, QPoint point)
{
    return image->convertToFormat(QImage::Format_ARGB32).pixelColor(point);
}

// Shared ground for the tests that touch the settings or the appearance. Both outlive a single
// test, so each test starts from cleared keys and gives back the light appearance at its end.
class ToolbarSettingsTest : public ::testing::Test {
protected:
    // The numbers the fields show are read in a known locale, whatever the machine's.
    const orlo::test::DefaultLocale m_english{"en_US"};
    // Clearing before the test as well as after it covers keys left behind by a run that ended
    // before its TearDown.
    void SetUp() override { clear(); }
    void TearDown() override
    {
        clear();
        // The component library is one shared object. The markup icon test ends in the dark
        // appearance, and a later test would draw its icons with the dark outlines if this were
        // not set back.
        ComponentLibrary::shared()->isDarkMode = false;
    }
    // A test that writes a further key has to add it here or clear it itself, as the markup icon
    // test does for the remaining tool colours.
    static void clear()
    {
        for (const QString& key : {ZQPDFToolbarManager::kValidRightPropertysKey, ZQPDFViewManager::kMarkupIsContinueKey,
                                   ZQPDFViewManager::kSidebarTypeKey, ZQPDFToolbarManager::kAnchoredNoteColorKey,
                                   QStringLiteral("SKInkNoteColor"), QStringLiteral("SKHighlightNoteColor")})
            store().remove(key);
        // Sends the removals on to the file at once, since the tests reopen the store and would
        // otherwise meet the old values there.
        store().synchronize();
    }
};

}  // namespace

// --- the view state ---

TEST(ViewStateTest, SubToolsMapToTheirItemsAndAnnotationTypes)
{
    // One row ties a raw value to its identifier and its annotation type. The raw number is
    // written out, so renumbering the enumeration makes a row fail even if the names still match.
    struct Case {
        int64_t value;
        const char* identifier;  // empty: none
        int64_t annotationType;
    };
    // Values 1 to 40 have an identifier, and only 1 to 12 have an annotation type other than 0.
    // The rows 41, 42 and -1 lie outside the range and must give the empty text and 0.
    const std::vector<Case> cases = {
        {0, "", 0},
        {1, "ZQPDFToolbar_highlight_Identifier", 8},
        {2, "ZQPDFToolbar_underline_Identifier", 9},
        {3, "ZQPDFToolbar_waveline_Identifier", 10},
        {4, "ZQPDFToolbar_strikethrough_Identifier", 11},
        {5, "ZQPDFToolbar_text_Identifier", 3},
        {6, "ZQPDFToolbar_note_Identifier", 1},
        {7, "ZQPDFToolbar_pen_Identifier", 14},
        {8, "ZQPDFToolbar_eraser_Identifier", 16},
        {9, "ZQPDFToolbar_rectangle_Identifier", 6},
        {10, "ZQPDFToolbar_circle_Identifier", 7},
        {11, "ZQPDFToolbar_arrow_Identifier", 5},
        {12, "ZQPDFToolbar_line_Identifier", 4},
        {13, "ZQPDFToolbar_measure_Identifier", 0},
        {14, "ZQPDFToolbar_stamp_Identifier", 0},
        {15, "ZQPDFToolbar_sign_Identifier", 0},
        {16, "ZQPDFToolbar_edit_text_Identifier", 0},
        {17, "ZQPDFToolbar_edit_image_Identifier", 0},
        {18, "ZQPDFToolbar_edit_link_Identifier", 0},
        {19, "ZQPDFToolbar_edit_crop_Identifier", 0},
        {20, "ZQPDFToolbar_form_text_Identifier", 0},
        {21, "ZQPDFToolbar_form_checkbox_Identifier", 0},
        {22, "ZQPDFToolbar_form_radio_Identifier", 0},
        {23, "ZQPDFToolbar_form_list_Identifier", 0},
        {24, "ZQPDFToolbar_form_dropdown_Identifier", 0},
        {25, "ZQPDFToolbar_form_OK_Identifier", 0},
        {26, "ZQPDFToolbar_form_digitalSign_Identifier", 0},
        {27, "ZQPDFToolbar_fill_tick_Identifier", 0},
        {28, "ZQPDFToolbar_fill_fork_Identifier", 0},
        {29, "ZQPDFToolbar_fill_rectangle_Identifier", 0},
        {30, "ZQPDFToolbar_fill_line_Identifier", 0},
        {31, "ZQPDFToolbar_fill_dot_Identifier", 0},
        {32, "ZQPDFToolbar_fill_date_Identifier", 0},
        {33, "ZQPDFToolbar_fill_sign_Identifier", 0},
        {34, "ZQPDFToolbar_protect_redact_Identifier", 0},
        {35, "ZQPDFToolbar_protect_digitalSign_Identifier", 0},
        {36, "ZQPDFToolbar_tools_OCR_Identifier", 0},
        {37, "ZQPDFToolbar_tools_ExtractText_Identifier", 0},
        {38, "ZQPDFToolbar_scan_extractText_Identifier", 0},
        {39, "ZQPDFToolbar_scan_imageCorrection_Identifier", 0},
        {40, "ZQPDFToolbar_scan_OCR_Identifier", 0},
        {41, "", 0},
        {42, "", 0},
        {-1, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The cast lets numbers without a sub-tool through, so the lookups themselves have to cope
        // with a value such as 42 or -1.
        const auto mode = ZQPDFSubToolMode(c.value);
        EXPECT_EQ(ZQPDFSubTool::identifier(mode), QString::fromLatin1(c.identifier));
        EXPECT_EQ(ZQPDFSubTool::annotationType(mode), c.annotationType);
        // Only rows with an identifier are checked backwards. The empty text leads to none, so a
        // row such as 41 could not find its way back to its own value.
        if (*c.identifier) {
            EXPECT_EQ(ZQPDFSubTool::fromIdentifier(QString::fromLatin1(c.identifier)), mode);
        }
    }
    // No sub-tool at all is a separate input from the sub-tool none, and it gives 0 as well.
    EXPECT_EQ(ZQPDFSubTool::annotationType(std::nullopt), 0);

    // Texts that are no sub-tool's: the continuous-adding item, a tab, the empty text, a case
    // or a part away from one.
    for (const char* text : {"ZQPDFToolbar_continue_Identifier", "ZQPDFToolbar_Markup_Identifier", "",
                             "ZQPDFToolbar_Highlight_Identifier", "ZQPDFToolbar_highlight", "highlight"})
        EXPECT_EQ(ZQPDFSubTool::fromIdentifier(QString::fromLatin1(text)), ZQPDFSubToolMode::none) << text;
}

TEST_F(ToolbarSettingsTest, ContinuousAddingComesBackAsStoredThroughTheFile)
{
    // Absence is a state of its own here, so the stored value is optional: a row without one
    // leaves the key out and does not write an empty value.
    struct Case {
        const char* name;
        std::optional<QVariant> stored;  // none: nothing stored
        bool expected;
    };
    // Only a stored Boolean counts, and everything else falls back to true. The INI file holds
    // text, so false comes back as "false" and turns the setting off, while the number 0 comes
    // back as "0", is not taken for a Boolean, and gives true.
    const std::vector<Case> cases = {
        {"nothing stored", std::nullopt, true},
        {"false", QVariant(false), false},
        {"true", QVariant(true), true},
        {"not a Boolean", QVariant(QStringLiteral("sometimes")), true},
        {"a number", QVariant(0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before has left the key in the file. Without the removal, the row with nothing
        // stored would read that older value.
        store().remove(ZQPDFViewManager::kMarkupIsContinueKey);
        if (c.stored)
            store().setValue(ZQPDFViewManager::kMarkupIsContinueKey, *c.stored);
        // Sends the value through the file before the state reads it, so the state meets text as
        // it would after a restart and not the typed value just set.
        annotest::reopenStore({ZQPDFViewManager::kMarkupIsContinueKey});
        const ZQPDFViewManager state;
        EXPECT_EQ(state.markup_isContinue(), c.expected);
        // The first write leaves the key in the file, as text a new process reads back.
        QSettings fresh(store().fileName(), QSettings::IniFormat);
        // The value is read without a default, so a missing key would give an empty text and fail.
        // This therefore proves both that the key was written and that it holds the right word.
        EXPECT_EQ(fresh.value(ZQPDFViewManager::kMarkupIsContinueKey).toString(),
                  c.expected ? QStringLiteral("true") : QStringLiteral("false"));
        // A second round through the file shows that the written value is stable: "sometimes" was
        // replaced by true, and true is what the next state reads.
        annotest::reopenStore({ZQPDFViewManager::kMarkupIsContinueKey});
        EXPECT_EQ(ZQPDFViewManager().markup_isContinue(), c.expected);
    }
}

// Covers the starting values of the view state first, because the later part changes it, and then
// the one field that is written to the settings on each change.
TEST_F(ToolbarSettingsTest, TheLeftPaneIsStoredWithEveryChange)
{
    ZQPDFViewManager state;
    EXPECT_EQ(state.viewToolsType(), ZQPDFViewToolsType::select);
    EXPECT_EQ(state.toolMode(), ZQPDFToolsMode::none);
    EXPECT_EQ(state.subToolMode(), ZQPDFSubToolMode::none);
    EXPECT_EQ(state.editType(), ZQPDFEditModeType::none);
    EXPECT_TRUE(state.splitSyncScroll());
    EXPECT_TRUE(state.splitShowBottomBar());
    EXPECT_FALSE(state.markup_ContinueEnable() || state.showDisplayView() || state.showRightSide() ||
                 state.isPageEditMode() || state.isPDFReadMode() || state.eventThemeRecord());
    EXPECT_FALSE(state.splitPDFFileURL() || state.splitPDFFilePassword());
    // Creating the state must not write the pane's key. This differs from the continuous-adding
    // flag, which is in the file as soon as a state has been made and asked.
    EXPECT_FALSE(store().contains(ZQPDFViewManager::kSidebarTypeKey));

    // The order of the three matters: none comes after aiTools, so its 0 has to replace the stored
    // 7. A setter that skipped none would leave the 7 behind and fail.
    for (const auto& [type, raw] : {std::pair{ZQPDFSidebarType::aiTools, 7}, std::pair{ZQPDFSidebarType::none, 0},
                                   std::pair{ZQPDFSidebarType::outline, 3}}) {
        state.setPdfSideBarType(type);
        // Only the store is reopened, not the state. The first check below therefore reads the
        // file, and the second reads the value the state itself holds.
        annotest::reopenStore({ZQPDFViewManager::kSidebarTypeKey});
        EXPECT_EQ(userDefaultsInt(ZQPDFViewManager::kSidebarTypeKey), raw);
        EXPECT_EQ(state.pdfSideBarType(), type);
    }
}

// --- shortcuts ---

TEST(ShortcutTextTest, SignsReadAsThisDesktopsKeys)
{
    struct Case {
        const char16_t* signs;
        QKeyCombination keys;
    };
    // The command sign becomes Ctrl, the option sign Alt, the control sign Meta and the shift sign
    // Shift. The last part is a sign, a word such as ESC, or one character. Case does not add
    // Shift: a small "a" gives Ctrl+A, and the closing brace stands as its own key.
    const std::vector<Case> cases = {
        {u"⌘1", Qt::CTRL | Qt::Key_1},
        {u"⌥1", Qt::ALT | Qt::Key_1},
        {u"⌃⌘H", Qt::META | Qt::CTRL | Qt::Key_H},
        {u"⇧⌘V", Qt::SHIFT | Qt::CTRL | Qt::Key_V},
        {u"⌥⌘G", Qt::ALT | Qt::CTRL | Qt::Key_G},
        {u"⌫", QKeyCombination(Qt::Key_Backspace)},
        {u"ESC", QKeyCombination(Qt::Key_Escape)},
        {u"▶", QKeyCombination(Qt::Key_Right)},
        {u"◀", QKeyCombination(Qt::Key_Left)},
        {u"⌘▲", Qt::CTRL | Qt::Key_Up},
        {u"⌘▼", Qt::CTRL | Qt::Key_Down},
        {u"⌘+", Qt::CTRL | Qt::Key_Plus},
        {u"⌥⌘-", Qt::ALT | Qt::CTRL | Qt::Key_Minus},
        {u"⌘[", Qt::CTRL | Qt::Key_BracketLeft},
        {u"⌘}", Qt::CTRL | Qt::Key_BraceRight},
        {u"⌘|", Qt::CTRL | Qt::Key_Bar},
        {u"⌘a", Qt::CTRL | Qt::Key_A},
    };
    for (const Case& c : cases) {
        const QString signs = QString::fromUtf16(c.signs);
        SCOPED_TRACE(signs.toStdString());
        // Comparing key sequences, not texts, checks the meaning of the signs apart from the way
        // Qt spells them.
        EXPECT_EQ(ZQShortcutText::keySequence(signs), QKeySequence(c.keys));
        EXPECT_EQ(ZQShortcutText::nativeText(signs), QKeySequence(c.keys).toString(QKeySequence::NativeText));
    }
    // The loop lets Qt produce the expected text, so it would accept any spelling Qt chose. These
    // two literals pin down what the user actually reads.
    EXPECT_EQ(ZQShortcutText::nativeText(QString::fromUtf16(u"⌘1")), QStringLiteral("Ctrl+1"));
    EXPECT_EQ(ZQShortcutText::nativeText(QString::fromUtf16(u"⌫")), QStringLiteral("Backspace"));
    // Texts that name no key stay as they are.
    for (const char16_t* text : {u"", u"⌘", u"⌘AB", u"⌘é"})
        EXPECT_EQ(ZQShortcutText::nativeText(QString::fromUtf16(text)), QString::fromUtf16(text));
}

// --- the catalogue ---

TEST_F(ToolbarSettingsTest, TheCatalogueHoldsEveryRecordOnce)
{
    // Covers the size of the catalogue, the kinds of its records, their identifiers, and the fixed
    // values of a few records of each kind.
    ZQPDFToolbarManager manager;
    const ZQToolbarItems all = manager.allPropertys();
    // Stops here on a wrong count, as the sums below would only repeat the failure: 77 buttons, 12
    // drop-downs, 55 menu items, 9 tabs and 3 others make 156.
    ASSERT_EQ(all.size(), 156);
    // Records are told apart by address and not by identifier, because some have no identifier and
    // two of them share one.
    QSet<const ComponentProperty*> distinct;
    QMap<QString, int> kinds;
    for (const ZQToolbarItem& item : all) {
        ASSERT_TRUE(item);
        distinct.insert(item.get());
        // The list holds pointers to the common base, so the kind is found by trying the casts in
        // turn. A record of a new kind lands in "other" and upsets that count.
        if (std::dynamic_pointer_cast<ComponentButtonProperty>(item))
            ++kinds["button"];
        else if (std::dynamic_pointer_cast<ComponentDropdownToolProperty>(item))
            ++kinds["dropdown"];
        else if (std::dynamic_pointer_cast<ComponentMenuitemProperty>(item))
            ++kinds["menu item"];
        else if (std::dynamic_pointer_cast<ComponentTabsProperty>(item))
            ++kinds["tab"];
        else
            ++kinds["other"];
    }
    EXPECT_EQ(distinct.size(), 156);
    EXPECT_EQ(kinds["button"], 77);
    EXPECT_EQ(kinds["dropdown"], 12);
    EXPECT_EQ(kinds["menu item"], 55);
    EXPECT_EQ(kinds["tab"], 9);
    EXPECT_EQ(kinds["other"], 3);  // the divider, the page select and the zoom select

    // Identifiers: the family, or none for the four drop-downs named by field.
    for (const ZQToolbarItem& item : all) {
        // Records without an identifier are passed over here, and the four drop-downs that must
        // have none are checked by field below. One display identifier is allowed by its full
        // name, as it lacks the underscores of the family.
        const QString identifier = identifierOf(item);
        if (identifier.isEmpty())
            continue;
        EXPECT_TRUE((identifier.startsWith("ZQPDFToolbar_") && identifier.endsWith("_Identifier")) ||
                    identifier == "ZQPDFToolbarViewDisplayIdentifier")
            << identifier.toStdString();
    }
    for (const auto& tool : {manager.toolsProperty, manager.form_alignment_Property, manager.convert_others_Property,
                             manager.tools_compress_Property})
        EXPECT_TRUE(tool->identifier.isEmpty());
    // Two records answer to one identifier, so a lookup by identifier cannot tell them apart. Code
    // that needs a certain one of them has to hold the record itself.
    EXPECT_EQ(manager.pageProperty->identifier, manager.pageMode_Property->identifier);
    EXPECT_EQ(manager.pageMode_Property->title, QStringLiteral("Toolbar Page"));
    // The field is spelled Flatted and the identifier Flattened. The identifier is what counts
    // outside the class, so bringing the spellings into line on that side would change it.
    EXPECT_EQ(manager.share_Flatted_Property->identifier, id("share_Flattened"));

    // Names that cross: the text follows the image, the identifier names the other direction.
    EXPECT_TRUE(sameImage(manager.page_LeftRotate_Property->icon, ZQToolbarImages::named("pageEdit_rotateRight")));
    EXPECT_TRUE(sameImage(manager.page_RightRotate_Property->icon, ZQToolbarImages::named("pageEdit_rotateLeft")));
    // Holds identifier, text and image of one entry together. For example, form_Align_Hori goes
    // with "Align Vertically" and alignXCenter, so changing one of the three to suit another makes
    // its row fail.
    struct Crossing {
        std::shared_ptr<ComponentMenuitemProperty> entry;
        const char* middle;
        const char* text;
        const char* image;
    };
    for (const Crossing& c : std::vector<Crossing>{
             {manager.form_alignment_Hori_Property, "form_Align_Hori", "Align Vertically", "alignXCenter"},
             {manager.form_alignment_Vert_Property, "form_Align_Vert", "Align Horizontally", "alignYCenter"},
             {manager.form_alignment_Distribute_Vert_Property, "form_Distribute_Vert", "Distribute Horizontally", "alignHorizonal"},
             {manager.form_alignment_Distribute_Hori_Property, "form_Distribute_Hori", "Distribute Vertically", "alignAverageVertical"},
         }) {
        EXPECT_EQ(c.entry->identifier, id(c.middle));
        EXPECT_EQ(c.entry->text, QString::fromLatin1(c.text));
        EXPECT_TRUE(sameImage(c.entry->lefticon, ZQToolbarImages::named(c.image))) << c.middle;
    }

    // Kinds' fixed values.
    EXPECT_TRUE(manager.highlightProperty->onlyIcon && !manager.highlightProperty->showLeftIcon &&
                manager.highlightProperty->keepPressState && !manager.highlightProperty->buttonText);
    // The counterpart of the icon-only button above: a button that shows its text has onlyIcon
    // off, the left icon on and a text set, while an icon-only one has no text at all.
    EXPECT_TRUE(!manager.edit_text_Property->onlyIcon && manager.edit_text_Property->showLeftIcon &&
                manager.edit_text_Property->buttonText == QStringLiteral("Add Text"));
    EXPECT_FALSE(manager.continueProperty->keepPressState);
    EXPECT_EQ(manager.highlightProperty->type, componentButtonType::textGrayOpacity);
    EXPECT_EQ(manager.highlightProperty->size, ComponentSize::xs);
    // Drop-down arrow and arrow icon are separate settings. Share has neither, the view tool shows
    // a drop-down without an icon for it, and Bates carries the icon.
    EXPECT_FALSE(manager.shareProperty->showDropdown);
    EXPECT_FALSE(manager.shareProperty->arrowIcon);
    EXPECT_TRUE(manager.toolsProperty->showDropdown);
    EXPECT_FALSE(manager.toolsProperty->arrowIcon);
    EXPECT_TRUE(manager.edit_bates_Property->arrowIcon);
    EXPECT_EQ(manager.markupMode_Property->tabsType, ComponentTabsType(1));
    EXPECT_EQ(manager.dividerProperty->type, dividerType::vertical);
    EXPECT_TRUE(manager.page_pageInfo_Property->creatable);
    EXPECT_EQ(manager.page_pageInfo_Property->placeholder, QStringLiteral("e.g. 1,3-5,10"));
    EXPECT_EQ(manager.selectZoomProperty->text, QStringLiteral("100%"));
    EXPECT_EQ(manager.selectZoomProperty->regexString, QStringLiteral("0123456789.%"));
    EXPECT_EQ(manager.selectZoomProperty->textUnit, QStringLiteral("%"));
    EXPECT_EQ(manager.form_Highlight_Fields_Property->text, QStringLiteral("Highlight Form Fields"));
}

// Walks everything the manager can hand out and checks that images were really found, since a
// misspelt image name would otherwise only show as an empty place in the bar.
TEST_F(ToolbarSettingsTest, EveryRecordListAndMenuShowsItsImages)
{
    ZQPDFToolbarManager manager;
    // Menu entries that carry an icon of their own; the others show text only.
    const QSet<QString> entriesWithIcons = {
        id("View_Select"), id("View_Scroll"), id("View_ContentSelection"), id("View_Magnify"), id("View_AreaZoom"),
        id("form_Align_Left"), id("form_Align_Hori"), id("form_Align_Right"), id("form_Align_Top"),
        id("form_Align_Vert"), id("form_Align_Bottom"), id("form_Distribute_Vert"), id("form_Distribute_Hori"),
        id("convert_RTF"), id("convert_CSV"), id("convert_HTML"), id("convert_Text"), id("convert_Json"),
        id("convert_Markdown")};

    // All lists are collected before any check. Asking for a mode also sets up the menus of its
    // drop-downs, and the lists share the catalogue's records, so the walk finds those menus in
    // place. Items that appear more than once are simply checked again.
    ZQToolbarItems walked = manager.allPropertys();
    for (const bool pageEdit : {false, true})
        for (int mode = 0; mode <= 9; ++mode)
            walked += manager.secondaryItemProperties(ZQPDFToolsMode(mode), pageEdit);
    walked += manager.totalRightPropertys();
    walked += manager.validRightPropertys();

    // Dividers have no icon and are skipped. For an entry outside the set nothing is checked, so a
    // new entry with an icon has to be added to the set to be covered.
    const auto checkMenu = [&](const MenuItems& items) {
        for (const auto& entry : items) {
            if (entry->type == MenuItemType::divider)
                continue;
            if (entriesWithIcons.contains(entry->identifier)) {
                EXPECT_TRUE(entry->lefticon && !entry->lefticon->isNull()) << entry->identifier.toStdString();
            }
        }
    };
    // Each kind keeps its images in different fields, so the cast decides which are looked at.
    // Tabs, dividers and the page select match no branch and pass unchecked.
    for (const ZQToolbarItem& item : walked) {
        if (const auto button = std::dynamic_pointer_cast<ComponentButtonProperty>(item)) {
            EXPECT_TRUE(button->icon && !button->icon->isNull()) << button->identifier.toStdString();
        } else if (const auto tool = std::dynamic_pointer_cast<ComponentDropdownToolProperty>(item)) {
            EXPECT_TRUE(tool->leftIcon && !tool->leftIcon->isNull()) << tool->identifier.toStdString();
            // These two are the drop-downs that the catalogue test expects to have no arrow icon,
            // so they are left out here.
            if (tool != manager.toolsProperty && tool != manager.shareProperty) {
                EXPECT_TRUE(tool->arrowIcon && !tool->arrowIcon->isNull());
            }
            // The menu is optional. A drop-down whose menu is not set is no failure in this test;
            // the lengths of the menus are checked with the secondary items.
            if (tool->menuItemArr)
                checkMenu(*tool->menuItemArr);
        } else if (const auto entry = std::dynamic_pointer_cast<ComponentMenuitemProperty>(item)) {
            // A menu item met outside a menu is wrapped as a menu of one, so it falls under the
            // same rule about icons.
            checkMenu({entry});
        } else if (const auto zoom = std::dynamic_pointer_cast<ComponentSelectZoomProperty>(item)) {
            EXPECT_TRUE(zoom->leftIcon_nor && zoom->leftIcon_dis && zoom->rightIcon_nor && zoom->rightIcon_dis &&
                        zoom->dropdownIcon);
        }
    }
    for (const auto& button : {manager.undoProperty, manager.redoProperty, manager.printProperty,
                               manager.fileInfo_Property, manager.rightViewProperty})
        EXPECT_TRUE(button->propertyInfo->leftIcon_nor) << button->identifier.toStdString();
    for (const auto& button : {manager.tools_ExtractText_Property, manager.scan_extractText_Property,
                               manager.tools_OCR_Property, manager.scan_OCR_Property,
                               manager.scan_imageCorrection_Property, manager.scan_imageEnhancement_Property})
        EXPECT_TRUE(button->propertyInfo->leftIcon_hov) << button->identifier.toStdString();
    EXPECT_TRUE(manager.eyeProperty->propertyInfo->leftIcon_press);
    EXPECT_TRUE(manager.continueProperty->propertyInfo->leftIcon_dis && manager.continueProperty->propertyInfo->leftIcon_press);
    EXPECT_TRUE(manager.tools_AITools_Property->propertyInfo->leftIcon_hov && manager.tools_AITools_Property->propertyInfo->leftIcon_press);

    // Every image of both resolutions is there, the larger at twice the size.
    for (const QString& name : ZQToolbarImages::names()) {
        // An image of 40 by 40 pixels with a ratio of 2 takes up 20 by 20 logical units. If the
        // ratio were lost, the same image would be drawn at twice the width and height.
        const std::optional<QImage> image = ZQToolbarImages::named(name);
        ASSERT_TRUE(image) << name.toStdString();
        EXPECT_EQ(image->devicePixelRatio(), 2.0);
        EXPECT_EQ(image->size(), QSize(40, 40));
    }
    // The loop above passes if the list of names is empty or lacks an image. These names are
    // written out so that such a gap is noticed.
    for (const char* name : {"ZQNImageNameMenuSelect", "tick_Green", "markup_hide", "annotation_continue_sel",
                             "annotation_continue_dis", "toolbar_View", "toolbar_Page", "markup_pen_base_Dark"})
        EXPECT_TRUE(ZQToolbarImages::named(name)) << name;
    EXPECT_FALSE(ZQToolbarImages::named("no such image"));
    // A name is not a path: stepping out of the image folder must give no image, just like an
    // unknown name.
    EXPECT_FALSE(ZQToolbarImages::named("../toolbar.qrc"));
}

TEST(ZoomPresetsTest, ThirteenNewEntriesWithTheirShortcuts)
{
    // The list is three entries with shortcuts, a divider at index 3, and nine percentages from
    // index 4 to 12, which makes 13.
    const MenuItems presets = ZQPDFToolbarConfig::zoomMenuItemProperties();
    ASSERT_EQ(presets.size(), 13);
    EXPECT_EQ(presets[3]->type, MenuItemType::divider);
    EXPECT_EQ(presets[4]->text, QStringLiteral("10%"));
    EXPECT_EQ(presets[12]->identifier, QStringLiteral("ZQPDFToolbar_Zoom_800_Identifier"));
    // The shortcut is already in this desktop's spelling when it reaches the entry, so the menu
    // can show it as it stands.
    EXPECT_EQ(presets[0]->keyEquivalent, QStringLiteral("Ctrl+1"));
    EXPECT_EQ(presets[1]->keyEquivalent, QStringLiteral("Ctrl+2"));
    EXPECT_EQ(presets[2]->keyEquivalent, QStringLiteral("Ctrl+0"));
    // The percentages have no shortcut, and the optional must be unset, not an empty text. Index 3
    // is left out because it is the divider.
    for (int i = 4; i < 13; ++i)
        EXPECT_FALSE(presets[i]->keyEquivalent);
    // Each call builds its own entries. A change made to an entry in one zoom menu therefore does
    // not appear in another.
    EXPECT_NE(ZQPDFToolbarConfig::zoomMenuItemProperties()[0].get(), presets[0].get());

    ZQPDFToolbarManager manager;
    ASSERT_TRUE(manager.toolsProperty->menuItemArr);
    const MenuItems& tools = *manager.toolsProperty->menuItemArr;
    ASSERT_EQ(tools.size(), 5);
    // The shortcut follows the position: index 0 gives Alt+1 and index 4 gives Alt+5. Moving an
    // entry within the menu means moving its shortcut too.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tools[i]->keyEquivalent, QStringLiteral("Alt+%1").arg(i + 1));
    EXPECT_EQ(manager.selectZoomProperty->menuItemArr.size(), 13);
    ASSERT_TRUE(manager.shareProperty->menuItemArr);
    // The menu items are shared pointers, so this compares identity and order: the menu must hold
    // the manager's own records and not copies with equal text.
    EXPECT_EQ(*manager.shareProperty->menuItemArr,
              (MenuItems{manager.share_PDF_Property, manager.share_Flatted_Property, manager.share_Original_Property}));
}

// --- the lists ---

TEST_F(ToolbarSettingsTest, TheRightSideChoiceLoadsInItsFixedOrderThroughTheFile)
{
    // Each row stores a choice, sends it through the file, lets a new manager load it, and then
    // looks at the loaded items and at what the file holds afterwards.
    struct Case {
        const char* name;
        std::optional<QVariant> stored;  // a list goes through the list codec; none: absent
        QStringList loaded;              // middle parts
    };
    // Turns middle parts into a list of full identifiers in the given order, so that the rows can
    // store them in an order other than the one expected after loading.
    const auto list = [](std::initializer_list<const char*> middles) {
        QVariantList out;
        for (const char* middle : middles)
            out.append(id(middle));
        return QVariant(out);
    };
    const QStringList fallback = {"undo", "redo", "print", "share"};
    // Loading sorts by a fixed order: share, fileInfo, undo comes back as undo, fileInfo, share.
    // An empty list is a real choice and stays empty. Unknown or misspelt identifiers are dropped
    // one by one, but a value that is no list, or a list with an element that is not text, is
    // rejected whole and gives the fallback.
    const std::vector<Case> cases = {
        {"nothing stored", std::nullopt, fallback},
        {"stored out of order", list({"share", "fileInfo", "undo"}), {"undo", "fileInfo", "share"}},
        {"empty", QVariant(QVariantList()), {}},
        {"one element", list({"save"}), {"save"}},
        {"only items that are not chosen here", list({"aiTools", "rightView"}), {}},
        {"all nine reversed", list({"share", "print", "ppt", "tts", "batch", "fileInfo", "save", "redo", "undo"}),
         {"undo", "redo", "save", "batch", "tts", "ppt", "print", "fileInfo", "share"}},
        {"a text where a list belongs", QVariant(id("undo")), fallback},
        {"a list with a number", QVariant(QVariantList{1, id("save")}), fallback},
        {"a case away", list({"Undo", "redo"}), {"redo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().remove(ZQPDFToolbarManager::kValidRightPropertysKey);
        if (c.stored) {
            // Lists go through the same codec the toolbar uses. Any other value is written
            // plainly, which is how a row gets a value of the wrong type into the key.
            if (c.stored->typeId() == QMetaType::QVariantList)
                setUserDefaultsArray(c.stored->toList(), ZQPDFToolbarManager::kValidRightPropertysKey);
            else
                store().setValue(ZQPDFToolbarManager::kValidRightPropertysKey, *c.stored);
        }
        annotest::reopenStore({ZQPDFToolbarManager::kValidRightPropertysKey});
        const ZQPDFToolbarManager manager;
        QStringList expected;
        for (const QString& middle : c.loaded)
            expected.append(ZQPDFToolbarManager::identifier(middle));
        EXPECT_EQ(identifiersOf(manager.validRightPropertys()), expected);
        // The file must agree with the loaded choice, so loading also writes back the sorted and
        // filtered list. After the row with aiTools and rightView, the file holds an empty list.
        EXPECT_EQ(storedRightChoice(), expected);
        // Membership goes by pointer: the chosen items must be the same records as the ones on
        // offer, so that a change to a record shows in both lists.
        for (const ZQToolbarItem& item : manager.validRightPropertys())
            EXPECT_TRUE(manager.totalRightPropertys().contains(item));
    }
}

TEST_F(ToolbarSettingsTest, StoringTheChoiceKeepsOnlyNamedButtonsAndTools)
{
    ZQPDFToolbarManager manager;
    // The order on offer is not the loading order: fileInfo stands fourth here, but comes after
    // print when a stored choice is loaded. The two orders have to be kept apart.
    EXPECT_EQ(identifiersOf(manager.totalRightPropertys()),
              (QStringList{id("undo"), id("redo"), id("save"), id("fileInfo"), id("batch"), id("tts"), id("ppt"),
                           id("print"), id("share")}));
    manager.setValidRightPropertys({manager.printProperty, manager.dividerProperty, manager.toolsProperty,
                                    manager.markupMode_Property, manager.shareProperty});
    // Of the five items given, the divider and the tab are neither button nor drop-down, and the
    // view tool is a drop-down without an identifier. Print and share remain, in the order given.
    EXPECT_EQ(storedRightChoice(), (QStringList{id("print"), id("share")}));
    // Appending stores the choice at once and puts the new item at the end, without sorting it
    // into the loading order.
    manager.appendValidRightProperty(manager.fileInfo_Property);
    EXPECT_EQ(storedRightChoice(), (QStringList{id("print"), id("share"), id("fileInfo")}));
    // A new tab loads it in the loading order.
    EXPECT_EQ(identifiersOf(ZQPDFToolbarManager().validRightPropertys()),
              (QStringList{id("print"), id("fileInfo"), id("share")}));
}

TEST_F(ToolbarSettingsTest, TheIdentifiersOfEachTab)
{
    ZQPDFToolbarManager manager;
    struct Case {
        const char* tab;
        int count;
        QString first;
        QString last;
    };
    // The tab texts must match exactly. The right side answers to the form ending in
    // "Identifiers", so the singular form gives nothing, and neither does markup with a small m. A
    // list may end with the identifier of the tab itself, as Markup and Edit do.
    const std::vector<Case> cases = {
        {"ZQPDFToolbar_View_Identifier", 5, id("View_Select"), id("View_AreaZoom")},
        {"ZQPDFToolbar_PageEdit_Identifier", 20, id("PageEdit_page_oddPage"), id("PageEdit_Reduce")},
        {"ZQPDFToolbar_Markup_Identifier", 18, id("highlight"), id("Markup")},
        {"ZQPDFToolbar_Edit_Identifier", 29, id("edit_Watermark"), id("Edit")},
        {"ZQPDFToolbar_Form_Identifier", 21, id("form_Align_Left"), id("Form")},
        {"ZQPDFToolbar_Fill_Identifier", 8, id("fill_tick"), id("Fill")},
        {"ZQPDFToolbar_Convert_Identifier", 12, id("convert_RTF"), id("Convert")},
        {"ZQPDFToolbar_Protect_Identifier", 11, id("protect_redact_Property"), id("Protect")},
        {"ZQPDFToolbar_Tools_Identifier", 13, id("tools_ExtractText"), id("Tools")},
        {"ZQPDFToolbar_Right_Identifiers", 12, id("undo"), id("share_Original")},
        {"ZQPDFToolbar_Scan_Identifier", 4, id("scan_extractText"), id("scan_imageEnhancement")},
        {"ZQPDFToolbar_Right_Identifier", 0, {}, {}},
        {"ZQPDFToolbar_markup_Identifier", 0, {}, {}},
        {"", 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        const QStringList ids = manager.itemProperties(QString::fromLatin1(c.tab));
        // Must stop the test on a wrong count, because the first and last elements are read next
        // and an empty list has neither.
        ASSERT_EQ(ids.size(), c.count);
        if (c.count) {
            EXPECT_EQ(ids.first(), c.first);
            EXPECT_EQ(ids.last(), c.last);
        }
    }
    // An empty identifier stays in the list; the form's alignment drop-down is a record without
    // one. Code that goes through these lists cannot expect each entry to be a usable identifier.
    EXPECT_TRUE(manager.itemProperties("ZQPDFToolbar_Form_Identifier").contains(QString()));
    const QStringList right = manager.itemProperties("ZQPDFToolbar_Right_Identifiers");
    // The right list names the entries of the share menu, and share_Original is its last, but not
    // the share button itself.
    EXPECT_FALSE(right.contains(id("share")) || right.contains(id("rightView")));
    EXPECT_TRUE(manager.itemProperties("ZQPDFToolbar_Tools_Identifier").contains(id("tools_AITools")));
    EXPECT_FALSE(manager.itemProperties("ZQPDFToolbar_Right_Identifiers").contains(id("tools_AITools")));
    // Entries are read from the records at call time.
    manager.undoProperty->identifier = QStringLiteral("changed");
    // The right side is the exception: it still gives the old identifier after the record was
    // changed, so this entry does not come from the record. The Markup list below does follow its
    // record.
    EXPECT_TRUE(manager.itemProperties("ZQPDFToolbar_Right_Identifiers").contains(id("undo")));
    manager.highlightProperty->identifier = QStringLiteral("changed");
    EXPECT_EQ(manager.itemProperties("ZQPDFToolbar_Markup_Identifier").first(), QStringLiteral("changed"));
}

TEST_F(ToolbarSettingsTest, TheSecondaryItemsOfEachMode)
{
    ZQPDFToolbarManager manager;
    struct Case {
        int mode;
        bool pageEdit;
        int count;
        int dividers;
    };
    // Page editing overrides the mode: 0, 1, 2 and 9 all give the same 12 items with 2 dividers.
    // Without it, the modes 0 and 2 have no items, and numbers outside the range, such as 10 and
    // -1, give an empty list too.
    const std::vector<Case> cases = {
        {0, false, 0, 0}, {1, false, 22, 5}, {2, false, 0, 0}, {3, false, 9, 1}, {4, false, 10, 1},
        {5, false, 7, 0}, {6, false, 7, 1}, {7, false, 5, 0}, {8, false, 9, 0}, {9, false, 4, 0},
        {10, false, 0, 0}, {-1, false, 0, 0}, {0, true, 12, 2}, {1, true, 12, 2}, {2, true, 12, 2}, {9, true, 12, 2},
    };
    const ZQToolbarItems catalogue = manager.allPropertys();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << (c.pageEdit ? " page edit" : ""));
        const ZQToolbarItems items = manager.secondaryItemProperties(ZQPDFToolsMode(c.mode), c.pageEdit);
        EXPECT_EQ(items.size(), c.count);
        // One divider record is used again at each gap, so the same pointer occurs up to five
        // times in a list. Code that looks an item up by pointer will find only the first of them.
        EXPECT_EQ(items.count(ZQToolbarItem(manager.dividerProperty)), c.dividers);
        for (const ZQToolbarItem& item : items)
            EXPECT_TRUE(catalogue.contains(item));
    }

    const ZQToolbarItems markup = manager.secondaryItemProperties(ZQPDFToolsMode::markup, false);
    EXPECT_EQ(markup.first(), ZQToolbarItem(manager.highlightProperty));
    EXPECT_EQ(markup.last(), ZQToolbarItem(manager.eyeProperty));
    // The markup list has 22 items, so index 20 is the last but one, directly before the eye
    // button at index 21.
    EXPECT_EQ(markup[20], ZQToolbarItem(manager.continueProperty));
    EXPECT_TRUE(sameImage(manager.eyeProperty->propertyInfo->leftIcon_press, ZQToolbarImages::named("markup_hide")));
    EXPECT_EQ(manager.secondaryItemProperties(ZQPDFToolsMode::tools, false).last(), ZQToolbarItem(manager.tools_AITools_Property));
    const ZQToolbarItems pages = manager.secondaryItemProperties(ZQPDFToolsMode::none, true);
    EXPECT_EQ(pages.last(), ZQToolbarItem(manager.page_Delete_Property));
    // Both records exist, and the identifier list of the page-edit tab even ends with
    // PageEdit_Reduce, but the row of secondary items leaves them out.
    EXPECT_FALSE(pages.contains(manager.page_Reduce_Property) || pages.contains(manager.page_Increase_Property));

    // Menus: the catalogue's entries with fresh dividers where the list shows them.
    struct MenuCase {
        const char* name;
        // A function and not a value, so that the menu is read when its row is checked and not
        // when the table is built.
        std::function<std::optional<MenuItems>()> menu;
        int count;
        QList<int> dividers;
        std::shared_ptr<ComponentMenuitemProperty> first;
    };
    // These calls are made for their side effect, and their results are dropped: asking for a mode
    // fills the menus of its drop-downs. The page-edit menus were filled by the call with page
    // editing above.
    manager.secondaryItemProperties(ZQPDFToolsMode::edit, false);
    manager.secondaryItemProperties(ZQPDFToolsMode::form, false);
    manager.secondaryItemProperties(ZQPDFToolsMode::convert, false);
    manager.secondaryItemProperties(ZQPDFToolsMode::tools, false);
    // The divider positions count within the whole menu. Alignment has 10 entries with dividers at
    // 3 and 7, which leaves groups of three, three and two; the page range has 7 with one at 5, so
    // a single entry follows it.
    const std::vector<MenuCase> menus = {
        {"page range", [&] { return manager.page_pageInfo_Property->menuItemArr; }, 7, {5}, manager.page_page_oddPage_Property},
        {"insert", [&] { return manager.page_Insert_Property->menuItemArr; }, 5, {2}, manager.page_Insert_File_Property},
        {"watermark", [&] { return manager.edit_watermark_Property->menuItemArr; }, 5, {2}, manager.edit_watermark_add_Property},
        {"Bates", [&] { return manager.edit_bates_Property->menuItemArr; }, 5, {2}, manager.edit_bates_add_Property},
        {"alignment", [&] { return manager.form_alignment_Property->menuItemArr; }, 10, {3, 7}, manager.form_alignment_left_Property},
        {"form more", [&] { return manager.form_more_Property->menuItemArr; }, 3, {}, manager.form_Highlight_Fields_Property},
        {"to other", [&] { return manager.convert_others_Property->menuItemArr; }, 6, {}, manager.convert_RTF_property},
        {"compress", [&] { return manager.tools_compress_Property->menuItemArr; }, 2, {}, manager.tools_compress_compress_Property},
        {"compare", [&] { return manager.tools_compare_Property->menuItemArr; }, 2, {}, manager.tools_compare_Side_Property},
    };
    for (const MenuCase& c : menus) {
        SCOPED_TRACE(c.name);
        const std::optional<MenuItems> items = c.menu();
        // An unset menu must stop the test here, as it is dereferenced on the next line.
        ASSERT_TRUE(items);
        ASSERT_EQ(items->size(), c.count);
        EXPECT_EQ(items->first(), c.first);
        QList<int> dividers;
        for (int i = 0; i < items->size(); ++i)
            if ((*items)[i]->type == MenuItemType::divider)
                dividers.append(i);
        EXPECT_EQ(dividers, c.dividers);
    }
    // Each call makes its own menu dividers.
    const MenuItems before = *manager.edit_watermark_Property->menuItemArr;
    manager.secondaryItemProperties(ZQPDFToolsMode::edit, false);
    // The copy taken before still owns the old divider, so its address cannot be given to the new
    // one, and different pointers really mean a new object. Index 0 below is a catalogue record
    // and stays the same object.
    EXPECT_NE(before[2].get(), (*manager.edit_watermark_Property->menuItemArr)[2].get());
    EXPECT_EQ(before[0].get(), (*manager.edit_watermark_Property->menuItemArr)[0].get());
}

// The tick is a right icon that is set or removed whenever the form list is asked for. It does not
// follow the configuration by itself.
TEST_F(ToolbarSettingsTest, TheFormListTicksFieldHighlighting)
{
    ZQPDFToolbarManager manager;
    TPDFKitConfig& config = TPDFKitConfig::sharedInstance();
    // The configuration is one object for the whole process, so its value is remembered here and
    // put back at the end for the tests that follow.
    const bool before = config.enableFormFieldHighlight();
    // Going on, off and on again shows that the tick is also taken away. With a single change, a
    // tick left over from an earlier call would go unnoticed.
    for (const bool on : {true, false, true}) {
        config.setEnableFormFieldHighlight(on);
        manager.secondaryItemProperties(ZQPDFToolsMode::form, false);
        EXPECT_EQ(manager.form_Highlight_Fields_Property->righticon.has_value(), on);
        if (on) {
            EXPECT_TRUE(sameImage(manager.form_Highlight_Fields_Property->righticon, ZQToolbarImages::named("tick_Green")));
        }
    }
    config.setEnableFormFieldHighlight(before);
}

TEST_F(ToolbarSettingsTest, TheViewToolIconFollowsTheViewState)
{
    ZQPDFToolbarManager manager;
    // No view state has been set yet, and the icon must already be there: the select tool stands
    // in when there is no state to ask.
    EXPECT_TRUE(sameImage(manager.toolsProperty->leftIcon, ZQToolbarImages::named("toolbar_Tools_select")));
    const auto state = std::make_shared<ZQPDFViewManager>();
    manager.setPdfViewManager(state);
    // The value 9 matches none of the five tools and falls back to the select icon.
    const std::vector<std::pair<int64_t, const char*>> cases = {
        {0, "toolbar_Tools_select"}, {1, "toolbar_Tools_scroll"}, {2, "toolbar_Tools_content"},
        {3, "toolbar_Tools_magnify"}, {4, "toolbar_Tools_zoom"}, {9, "toolbar_Tools_select"}};
    for (const auto& [type, name] : cases) {
        state->setViewToolsType(ZQPDFViewToolsType(type));
        // Changing the state does not redraw anything. Whoever changes the view tool has to ask
        // the manager to reload, and the reload reads the type at that moment.
        manager.reloadToolsPropertyImage();
        EXPECT_TRUE(sameImage(manager.toolsProperty->leftIcon, ZQToolbarImages::named(name))) << name;
    }
    // The manager does not keep the view state alive.
    state->setViewToolsType(ZQPDFViewToolsType::areaZoom);
    // The state still says area zoom when it is taken away. The select icon after the reload
    // therefore shows that the manager no longer reads it.
    manager.setPdfViewManager(nullptr);
    manager.reloadToolsPropertyImage();
    EXPECT_TRUE(sameImage(manager.toolsProperty->leftIcon, ZQToolbarImages::named("toolbar_Tools_select")));
}

// Each icon is two layers, a shape in the tool's colour and an outline over it. One pixel that
// shows only the tint and one that shows only the outline are followed through a colour change and
// an appearance change.
TEST_F(ToolbarSettingsTest, MarkupIconsShowTheToolColourUnderTheAppearancesOutline)
{
    struct Case {
        const char* name;
        // Takes the manager as an argument because each row makes a new one, after the colours
        // have been cleared.
        std::function<std::shared_ptr<ComponentButtonProperty>(const ZQPDFToolbarManager&)> button;
        const char* colourLayer;
        const char* light;
        const char* dark;
        QColor builtIn;
        // Writes a new default colour for the tool.
        std::function<void(const QColor&)> setColour;
    };
    // Captures the kind by value, since the returned function is kept in the table and runs after
    // this one has returned. The note is not covered by it: its colour has a settings key of its
    // own.
    const auto kindColour = [](CAnnotationType kind) {
        return [kind](const QColor& color) { TPDFAnnotationDefaults::write(kind, QStringLiteral("color"), color); };
    };
    // Which layer takes the colour differs by tool. For highlight and note it is the one named
    // base, with the Cover on top; for underline, squiggly, strike-out and pen it is the Cover,
    // with the base on top.
    const std::vector<Case> cases = {
        {"highlight", [](const auto& m) { return m.highlightProperty; }, "markup_highlight_base",
         "markup_highlight_Cover", "markup_highlight_Cover_Dark", QColor(255, 229, 0), kindColour(8)},
        {"underline", [](const auto& m) { return m.UnderlineProperty; }, "markup_underline_Cover",
         "markup_underline_base", "markup_underline_base_Dark", QColor(0, 225, 146), kindColour(9)},
        {"squiggly", [](const auto& m) { return m.wavelineProperty; }, "markup_wavyline_Cover",
         "markup_wavyline_base", "markup_wavyline_base_Dark", QColor(255, 144, 0), kindColour(10)},
        {"strike-out", [](const auto& m) { return m.strikethroughProperty; }, "markup_strikethrough_Cover",
         "markup_strikethrough_base", "markup_strikethrough_base_Dark", QColor(252, 31, 31), kindColour(11)},
        {"note", [](const auto& m) { return m.noteProperty; }, "markup_note_base", "markup_note_Cover",
         "markup_note_Cover_Dark", QColor(255, 126, 126),
         [](const QColor& color) { setUserDefaultsColor(color, ZQPDFToolbarManager::kAnchoredNoteColorKey); }},
        {"pen", [](const auto& m) { return m.penProperty; }, "markup_pen_Cover", "markup_pen_base",
         "markup_pen_base_Dark", QColor(252, 31, 31), kindColour(14)},
    };
    const QStringList colourKeys = {"SKHighlightNoteColor", "SKUnderlineNoteColor", "SKSquigglyNoteColor",
                                    "SKStrikeOutNoteColor", "SKInkNoteColor", "SKAnchoredNoteColor"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Colours and appearance have to be set back before the manager is made, because it draws
        // the icons while it is built. A colour left by another test would be painted in instead
        // of the built-in one.
        annotest::clearKeys(colourKeys);
        ComponentLibrary::shared()->isDarkMode = false;
        ZQPDFToolbarManager manager;
        const auto button = c.button(manager);
        // The tint point is looked up against the light outline, which is the one in use for the
        // checks that read it.
        const std::optional<QPoint> tint = tintOnlyPoint(c.colourLayer, c.light);
        const std::optional<QPoint> outline = outlinePoint(c.light);
        ASSERT_TRUE(tint && outline);

        // The comparison uses rgb(), which treats the colour as opaque, so only red, green and
        // blue are compared.
        EXPECT_EQ(pixelAt(button->icon, *tint).rgb(), c.builtIn.rgb());
        // The hover and pressed images must be the same picture as the normal one, so a redraw has
        // to replace all three.
        EXPECT_TRUE(sameImage(button->propertyInfo->leftIcon_hov, button->icon));
        EXPECT_TRUE(sameImage(button->propertyInfo->leftIcon_press, button->icon));
        const QColor lightOutline = pixelAt(ZQToolbarImages::named(c.light), *outline);
        EXPECT_EQ(pixelAt(button->icon, *outline).rgb(), lightOutline.rgb());

        // A new tool colour shows once the icons are drawn again.
        c.setColour(QColor(20, 40, 200));
        // The icon still shows the built-in colour although the new one is stored. Drawing happens
        // only in the reload below.
        EXPECT_EQ(pixelAt(button->icon, *tint).rgb(), c.builtIn.rgb());
        manager.reloadMarkupPropertyImages();
        EXPECT_EQ(pixelAt(button->icon, *tint).rgb(), QColor(20, 40, 200).rgb());

        // The dark appearance puts the other outline on top.
        ComponentLibrary::shared()->isDarkMode = true;
        manager.reloadMarkupPropertyImages();
        // A point of its own is needed, because the dark outline need not cover the point that was
        // found in the light one.
        const std::optional<QPoint> darkOutline = outlinePoint(c.dark);
        ASSERT_TRUE(darkOutline);
        EXPECT_EQ(pixelAt(button->icon, *darkOutline).rgb(),
                  pixelAt(ZQToolbarImages::named(c.dark), *darkOutline).rgb());
        // Guards the check before it: if both outlines had the same colour at their points, an
        // icon still drawn with the light outline could pass.
        EXPECT_NE(pixelAt(ZQToolbarImages::named(c.dark), *darkOutline).rgb(), lightOutline.rgb());
    }
    // The fixture clears only some of these keys, so the colours written for the other tools are
    // removed here.
    annotest::clearKeys(colourKeys);
}

TEST(ToolbarImagesTest, TintAndOverlayKeepSizeAndOrder)
{
    // A small mark with three kinds of pixel: clear, half covered and fully covered. Tinting must
    // replace the white and leave each pixel's cover as it was.
    QImage mark(4, 4, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    mark.setPixelColor(1, 1, QColor(255, 255, 255, 255));
    mark.setPixelColor(2, 2, QColor(255, 255, 255, 128));
    // This corner is used again in the overlay below. Stretched from 4 by 4 to 8 by 8, the pixel
    // at 3, 3 covers 6 to 7 in both directions, so the tint shows up at 7, 7.
    mark.setPixelColor(3, 3, QColor(255, 255, 255, 255));
    const std::optional<QImage> tinted = ZQToolbarImages::tinted(mark, QColor(10, 200, 30));
    ASSERT_TRUE(tinted);
    EXPECT_EQ(tinted->size(), mark.size());
    EXPECT_EQ(tinted->pixelColor(1, 1), QColor(10, 200, 30));
    // A tolerance of 1 allows for rounding when a half-transparent pixel is multiplied by its
    // alpha and divided again.
    EXPECT_NEAR(tinted->pixelColor(2, 2).alpha(), 128, 1);
    EXPECT_EQ(tinted->pixelColor(0, 0).alpha(), 0);
    // An image without pixels gives no result instead of an empty picture, so callers can test the
    // optional alone.
    EXPECT_FALSE(ZQToolbarImages::tinted(QImage(), Qt::red));

    QImage top(8, 8, QImage::Format_ARGB32);
    top.fill(Qt::transparent);
    top.setPixelColor(0, 0, Qt::blue);
    // An absent layer between two present ones is skipped and does not void the result. Layers are
    // given from bottom to top, and the result takes the size of the larger image, 8 by 8.
    const std::optional<QImage> both = ZQToolbarImages::overlaying({tinted, std::nullopt, top});
    ASSERT_TRUE(both);
    EXPECT_EQ(both->size(), QSize(8, 8));
    EXPECT_EQ(both->convertToFormat(QImage::Format_ARGB32).pixelColor(0, 0), QColor(Qt::blue));
    // The smaller image is drawn over the whole rectangle.
    EXPECT_EQ(both->convertToFormat(QImage::Format_ARGB32).pixelColor(7, 7), QColor(10, 200, 30));
    // With nothing but absent layers there is no size to draw at, so the result is absent too.
    EXPECT_FALSE(ZQToolbarImages::overlaying({std::nullopt}));
}
