/*
 * Checks a select's resolved style, list heights, text and unit handling, pointer and focus
 * behaviour, list choices and chips. The plain tests work on records and helper functions, while
 * the fixture tests drive a live select inside a host window. A record goes in through
 * setProperties and entries through updateMenuItemsArr; results are read back from the select's
 * fields, from the record it shares with the test, and from the ordered names in the recorder.
 * Several tests run many cases on one select, so what one case leaves behind carries into the next
 * unless the loop resets it.
 */
#include "SelectTestSupport.h"

#include <QTest>

namespace {

class Select : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.load(selectTheme());
        host.window.resize(420, 200);
        select = new ComponentSelect(&host.window);
        select->setGeometry(20, 20, 240, 32);
        select->show();
        select->delegate = &recorder;
    }
    void TearDown() override
    {
        // Closes a list that a test left open while the select still exists; the select itself
        // belongs to the host window.
        select->hideGroupView();
        drainEvents();
    }
    // A field that holds the keyboard elsewhere in the window.
    QLineEdit* otherField()
    {
        auto* other = new QLineEdit(&host.window);
        other->setGeometry(20, 120, 120, 24);
        other->show();
        return other;
    }
    ThemeFixture files;
    ActiveWindow host;
    ComponentSelect* select = nullptr;
    SelectRecorder recorder;
};

// Five rows of which three can be chosen: A, B and the footer. Choosable indices 0, 1 and 2
// therefore stand for rows 0, 3 and 4.
MenuItems mixedEntries()
{
    return {entry("A", "a"), ComponentMenuitemProperty::divider(), ComponentMenuitemProperty::header("Group"),
            entry("B", "b"), ComponentMenuitemProperty::footer({})};
}

TEST(SelectStyle, HeightFontAndIconWidthFollowSizeAndError)
{
    ThemeFixture files;
    files.load(selectTheme());
    struct Case {
        ComponentSize size;
        bool error;
        qreal height;
        // Compared with the font's pixel size below, so these numbers are pixels.
        int pointSize;
        qreal iconWidth;
    };
    // An error adds 18 to the height of the size: m goes from 32 to 50, and s from 28 to 46.
    const Case cases[] = {{ComponentSize::xl, false, 48, 12, 20}, {ComponentSize::l, false, 40, 12, 20},
                          {ComponentSize::m, false, 32, 14, 20},  {ComponentSize::m, true, 50, 14, 20},
                          {ComponentSize::s, true, 46, 12, 20},   {ComponentSize::xs, false, 24, 12, 16},
                          {ComponentSize::xxs, false, 20, 12, 16}, {ComponentSize::xxxs, false, 16, 12, 16}};
    for (const Case& c : cases) {
        ComponentSelectProperties record(ComponentSelectType::single, c.size, ComponentState::normal, false, c.error,
                                         false, std::nullopt, std::nullopt, false, std::nullopt, std::nullopt,
                                         std::nullopt);
        ComponentLibrary::shared()->configSelectComponent(record);
        // Resolving twice adds the error room to the token height once.
        ComponentLibrary::shared()->configSelectComponent(record);
        const SelectPropertyInfo& info = *record.propertyInfo;
        SCOPED_TRACE(int(c.size));
        EXPECT_EQ(info.viewHeight, c.height);
        EXPECT_EQ(info.textFont.pixelSize(), c.pointSize);
        EXPECT_EQ(info.leftIconWidth, c.iconWidth);
        EXPECT_EQ(info.borderColor_error, keyColor("comp-field/colorBorder-error"));
        EXPECT_EQ(info.textColor, keyColor("comp-field/colorText-filled-active"));
        EXPECT_EQ(info.textColor_dis, keyColor("comp-field/colorText-filled-dis"));
        EXPECT_EQ(info.cornerRadius, 4);
        ASSERT_TRUE(info.errorTipTextFont);
        EXPECT_EQ(info.errorTipTextColor, keyColor("comp-field/colorText-error"));
    }
}

TEST(SelectStyle, MissingTokensGiveClearColoursAndKeepTheRest)
{
    ThemeFixture files;
    // A theme without collections resolves no token at all, which exposes the fallback of each
    // field.
    files.load(theme::app({}));
    auto record = selectRecord();
    // Preset to values that no default would give, so that a field which was kept can be told from
    // one which was reset.
    record->propertyInfo->textColor = Qt::red;
    record->propertyInfo->cornerRadius = 7;
    record->propertyInfo->viewHeight = 33;
    ComponentLibrary::shared()->configSelectComponent(*record);
    const SelectPropertyInfo& info = *record->propertyInfo;
    // Fill and border colours are overwritten with a transparent colour when their token is
    // missing, unlike the text colour, radius and height checked next, which hold on to what the
    // record had.
    for (const QColor& c : {info.color_nor, info.color_hov, info.color_active, info.color_dis, info.color_error_hov,
                            info.borderColor_nor, info.borderColor_hov, info.borderColor_active, info.borderColor_dis,
                            info.borderColor_error})
        EXPECT_EQ(c.alpha(), 0);
    EXPECT_EQ(info.textColor, QColor(Qt::red));
    EXPECT_EQ(info.cornerRadius, 7);
    EXPECT_EQ(info.viewHeight, 33);
    EXPECT_EQ(info.textFont.pixelSize(), 12);
    EXPECT_EQ(info.borderWidth, 1);
    EXPECT_EQ(info.errorTipTextColor.alpha(), 0);
    EXPECT_FALSE(info.errorTipTextFont);
}

TEST(SelectStyle, ConstructorKeepsPlaceholderTwiceAndStartsWithoutEntries)
{
    ComponentSelectProperties record(ComponentSelectType::multiple, ComponentSize::s, ComponentState::hover, true,
                                     true, true, QString("Pick"), QString("Bad"), true, QString("x"), QString("%"),
                                     QString("0123456789"));
    EXPECT_TRUE(record.showLeftIcon);
    EXPECT_EQ(record.placeholder, QString("Pick"));
    // The single placeholder argument fills both placeholder fields.
    EXPECT_EQ(record.englishPlaceholder, QString("Pick"));
    EXPECT_FALSE(record.menuItemArr);
    EXPECT_FALSE(record.autoShowPopupView);
}

TEST(SelectText, DeletingCharactersRemovesEveryOccurrence)
{
    // The second string is a set of characters, not a substring: " pt" takes out the space, the p
    // and the t wherever they stand. Matching goes by whole visible characters, so removing "a"
    // leaves an a that carries a combining accent untouched.
    const struct {
        const char* text;
        const char* chars;
        const char* result;
    } cases[] = {{"100%", "%", "100"}, {"12 pt", " pt", "12"}, {"p1p", "p", "1"},
                 {"50", "", "50"},     {"", "%", ""},          {"a\u0301b", "a", "a\u0301b"}};
    for (const auto& c : cases)
        EXPECT_EQ(ComponentSelect::stringByDeleteCharString(QString::fromUtf8(c.text), QString::fromUtf8(c.chars)),
                  QString::fromUtf8(c.result))
            << c.text;
}

TEST(SelectList, HeightsCountEveryRowKind)
{
    MenuItems twelve = numberedEntries(12);
    // The first case adds 8 of padding, 36 for A, 8 for the divider, 36 for the header, 36 for B
    // and 48 for the footer, 172 in all. With the top flag, 48 takes the place of the 8, which
    // gives 212. Twelve entries would need 8 + 12 * 36 = 440 and are capped at 360. A list without
    // entries takes the height passed as the last argument, whatever the flag says.
    const struct {
        MenuItems items;
        bool top;
        qreal height;
    } cases[] = {{mixedEntries(), false, 8 + 36 + 8 + 36 + 36 + 48},
                 {mixedEntries(), true, 48 + 36 + 8 + 36 + 36 + 48},
                 {{entry("search", "s", MenuItemType::search)}, false, 8 + 36},
                 {twelve, false, 360},
                 {{}, false, 112},
                 {{}, true, 112}};
    for (const auto& c : cases)
        EXPECT_EQ(selectListHeight(c.items, c.top, 112), c.height);
}

TEST_F(Select, SelectableIndicesSkipDividersAndHeaders)
{
    select->setProperties(selectRecord());
    const MenuItems items = mixedEntries();
    select->updateMenuItemsArr(items);
    // The cases run in order on one select. The indices 3 and -1 lie outside the three choosable
    // rows and end with the footer chosen, as the case before them did.
    const struct {
        int index;
        std::shared_ptr<ComponentMenuitemProperty> chosen;
        int readBack;
    } cases[] = {{0, items[0], 0}, {1, items[3], 1}, {2, items[4], 2}, {3, items[4], 2}, {-1, items[4], 2}};
    for (const auto& c : cases) {
        select->selectItemAtIndex(c.index, false);
        EXPECT_EQ(select->selItemProperty(), c.chosen) << c.index;
        EXPECT_EQ(select->indexOfSelect(), c.readBack) << c.index;
    }
    // The second argument decides about the report: with false the choice changes silently, with
    // true the delegate hears of it.
    EXPECT_TRUE(recorder.calls.isEmpty());
    select->selectItemAtIndex(1, true);
    EXPECT_EQ(recorder.calls, QStringList{"select:b"});
    EXPECT_EQ(select->inputField->text(), "B");
    EXPECT_EQ(select->properties()->text, QString("B"));

    // lastSelectedIndex is a stored copy that this call refreshes from the current choice; it does
    // not follow the choice by itself.
    select->updateLastSelectedIndex();
    EXPECT_EQ(select->lastSelectedIndex, 1);
    // The chosen B is not among the new entries, so its index reads as -1.
    select->updateMenuItemsArr({entry("C", "c")});
    EXPECT_EQ(select->indexOfSelect(), -1);
    select->updateLastSelectedIndex();
    EXPECT_EQ(select->lastSelectedIndex, -1);
}

TEST_F(Select, ShowsTheUnitAfterTheValue)
{
    // A number gets the unit once: "50" is shown as "50%", and "50%" is not given a second sign. A
    // lone "-" stays bare. The record keeps the text it was given; the unit is added in the field
    // alone.
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {{"50", "50%"}, {"50%", "50%"}, {"-", "-"}};
    for (const auto& c : cases) {
        select->setProperties(selectRecord(true, QString(c.text), QString("%")));
        EXPECT_EQ(select->inputField->text(), c.shown);
        EXPECT_EQ(select->properties()->text, QString(c.text));
    }
}

TEST_F(Select, EditingTakesTheUnitOffAndPutsItBack)
{
    select->setProperties(selectRecord(true, QString("50"), QString("%")));
    QLineEdit* other = otherField();
    select->beginEditing();
    EXPECT_TRUE(select->inputField->hasFocus());
    // Starting to edit takes the unit off, so the user changes "50" and not "50%".
    EXPECT_EQ(select->inputField->text(), "50");
    EXPECT_EQ(select->properties()->state, ComponentState::pressed);
    // Moving the focus to another field is what ends the editing here.
    other->setFocus();
    EXPECT_EQ(select->inputField->text(), "50%");
    // Ending the editing writes the text with its unit into the record, which held plain "50"
    // until now.
    EXPECT_EQ(select->properties()->text, QString("50%"));
    EXPECT_EQ(select->properties()->state, ComponentState::normal);
    // Nothing was typed, so there is no "begin": that report comes with the first change of the
    // text, as the second half of this test shows, and not with the focus.
    EXPECT_EQ(recorder.calls, (QStringList{"end", "endRemoveUnit"}));
    EXPECT_EQ(recorder.withoutUnit, QStringList{"50"});

    // An emptied field shows the unit alone.
    recorder.calls.clear();
    // The field goes from "50%" back to "50" with the cursor at the end, so two backspaces empty
    // it one character at a time and give two change reports. Return then ends the editing.
    select->beginEditing();
    QTest::keyClick(select->inputField, Qt::Key_Backspace);
    QTest::keyClick(select->inputField, Qt::Key_Backspace);
    QTest::keyClick(select->inputField, Qt::Key_Return);
    EXPECT_EQ(select->inputField->text(), "%");
    EXPECT_EQ(select->properties()->text, QString("%"));
    EXPECT_EQ(recorder.calls, (QStringList{"begin", "change", "change", "end", "endRemoveUnit"}));
    EXPECT_EQ(recorder.withoutUnit.last(), "");
}

TEST_F(Select, EditingThatEndsWhileTheListIsOpenIsIgnored)
{
    select->setProperties(selectRecord(true, QString("50"), QString("%")));
    select->updateMenuItemsArr({entry("25%"), entry("50%")});
    QLineEdit* other = otherField();
    select->beginEditing();
    // Typed after the 5 and the 0, which makes the text "507".
    QTest::keyClicks(select->inputField, "7");
    click(select, arrowPoint(*select));
    ASSERT_TRUE(select->isGroupViewShow());
    recorder.calls.clear();
    // With the list open, losing the focus does not count as the end of editing: no report comes
    // and the unit is not put back, so both field and record stay at "507".
    other->setFocus();
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_EQ(select->inputField->text(), "507");
    EXPECT_EQ(select->properties()->text, QString("507"));

    // Closing without a report leaves the state as it was.
    const ComponentState before = select->properties()->state;
    select->hideGroupView();
    EXPECT_FALSE(select->isGroupViewShow());
    EXPECT_EQ(select->properties()->state, before);
    EXPECT_TRUE(recorder.calls.isEmpty());

    // A free value typed after that ends with the unit put back.
    select->beginEditing();
    // Selects the old "507" so that the typed 33 replaces it instead of being added to it.
    select->inputField->selectAll();
    QTest::keyClicks(select->inputField, "33");
    other->setFocus();
    EXPECT_EQ(select->properties()->text, QString("33%"));
    EXPECT_EQ(recorder.withoutUnit, QStringList{"33"});
    // "33%" matches neither of the two entries, so no entry is chosen.
    EXPECT_EQ(select->indexOfSelect(), -1);
}

TEST_F(Select, TypedTextKeepsOnlyTheAllowedCharacters)
{
    // A set of allowed characters filters the keystrokes and the record receives the filtered
    // text: "12a" becomes "12" when only digits are allowed. Without a set, nothing is filtered.
    const struct {
        std::optional<QString> allowed;
        const char* typed;
        const char* kept;
    } cases[] = {{QString("0123456789"), "12a", "12"}, {QString(""), "12a", ""}, {std::nullopt, "12a", "12a"}};
    for (const auto& c : cases) {
        select->setProperties(selectRecord(true, QString(""), std::nullopt, c.allowed));
        select->beginEditing();
        QTest::keyClicks(select->inputField, c.typed);
        EXPECT_EQ(select->inputField->text(), c.kept) << c.typed;
        EXPECT_EQ(select->properties()->text, QString(c.kept));
        // Ends this round's editing, so that the next record is applied to a field without the
        // focus.
        select->inputField->clearFocus();
    }
}

TEST_F(Select, LooksFollowStateDisabledAndError)
{
    // Disabled outranks the pointer state for the fill, and an error outranks disabled for the
    // border: the last case has the disabled fill with the error border. An error under the
    // pointer has a hover fill of its own.
    const struct {
        ComponentState state;
        bool disabled;
        bool error;
        const char* fill;
        const char* border;
    } cases[] = {
        {ComponentState::normal, false, false, "comp-field/colorFill-nor", "comp-field/colorBorder-nor"},
        {ComponentState::hover, false, false, "comp-field/colorFill-hov", "comp-field/colorBorder-hov"},
        {ComponentState::pressed, false, false, "comp-field/colorFill-active", "comp-field/colorBorder-active"},
        {ComponentState::hover, false, true, "comp-field/colorFill-error-hov", "comp-field/colorBorder-error"},
        {ComponentState::pressed, true, false, "comp-field/colorFill-dis", "comp-field/colorBorder-dis"},
        {ComponentState::normal, true, true, "comp-field/colorFill-dis", "comp-field/colorBorder-error"},
    };
    for (const auto& c : cases) {
        auto record = selectRecord();
        record->state = c.state;
        record->isDisabled = c.disabled;
        record->isError = c.error;
        record->errorText = QString("Wrong");
        select->setProperties(record);
        SCOPED_TRACE(c.fill);
        EXPECT_EQ(select->boxFill(), keyColor(c.fill));
        EXPECT_EQ(select->boxBorder(), keyColor(c.border));
        // The box gives up 18 at the bottom to the error line, the same 18 that the resolved
        // height gains on an error.
        EXPECT_EQ(select->contendBoxBottomConst, c.error ? 18 : 0);
        EXPECT_EQ(select->errorTipLabel->isVisibleTo(select), c.error);
        // The label gets its text even while it is hidden, so this holds in the cases without an
        // error too.
        EXPECT_EQ(select->errorTipLabel->stringValue(), "Wrong");
        const QImage arrow = *ComponentLibrary::shared()->image(c.disabled ? "suffix_dis" : "suffix");
        EXPECT_EQ(select->shownArrow(), arrow);
    }
}

TEST_F(Select, LeftIconSetsTheFieldInset)
{
    // A visible icon puts the field at 8 + icon width + 4, so a width of 16 gives 28 and one of 20
    // gives 32. A hidden icon leaves just the 8. Without a width, or with the icon hidden, the
    // icon's earlier width of 16 stays.
    const struct {
        bool show;
        std::optional<qreal> width;
        qreal iconConst;
        qreal fieldConst;
    } cases[] = {{true, std::nullopt, 16, 28}, {true, 20, 20, 32}, {false, 20, 16, 8}};
    for (const auto& c : cases) {
        auto record = selectRecord();
        record->showLeftIcon = c.show;
        select->setProperties(record);
        // Set after setProperties, because resolving the style writes this width from the theme
        // and would replace the test's value. reloadData then applies the record as it stands.
        record->propertyInfo->leftIconWidth = c.width;
        // Put back in each round, since the previous case may have left 20 here and the checks
        // need a known earlier width.
        select->leftIconWidthConst = 16;
        select->reloadData();
        EXPECT_EQ(select->leftIconWidthConst, c.iconConst);
        EXPECT_EQ(select->fieldLeftConst, c.fieldConst);
        EXPECT_EQ(select->leftIconImage->isVisibleTo(select), c.show);
    }
}

TEST_F(Select, DisabledSelectReportsThePointerAndOpensNothing)
{
    auto record = selectRecord();
    record->isDisabled = true;
    select->setProperties(record);
    select->updateMenuItemsArr(numberedEntries(3));
    hover(select);
    // The pointer over a disabled select leaves the state of the record alone.
    EXPECT_EQ(record->state, ComponentState::normal);
    click(select);
    EXPECT_FALSE(select->isGroupViewShow());
    // The list is not even created, rather than created and kept hidden.
    EXPECT_FALSE(select->groupView());
    // Press and release still reach the delegate, so an owner can react to a click on a disabled
    // select.
    EXPECT_EQ(recorder.calls, (QStringList{"down", "up"}));
    EXPECT_TRUE(select->inputField->isReadOnly());
}

TEST_F(Select, ReadOnlyClickOpensThenClosesWithoutReports)
{
    select->setProperties(selectRecord());
    select->updateMenuItemsArr(numberedEntries(3));
    QLineEdit* other = otherField();
    other->setFocus();
    click(select);
    ASSERT_TRUE(select->groupView());
    EXPECT_TRUE(select->groupView()->isShown());
    EXPECT_TRUE(select->isGroupViewShow());
    // A click on a read-only select takes the focus from the field that had it.
    EXPECT_FALSE(other->hasFocus());
    EXPECT_EQ(select->properties()->state, ComponentState::pressed);
    // The list is as wide as the select, and its height is 8 of padding plus three rows of 36,
    // that is 116.
    EXPECT_EQ(select->groupView()->size(), QSize(240, 8 + 3 * 36));
    // The list opens while the release is being handled, so "show" falls between "down" and "up".
    EXPECT_EQ(recorder.calls, (QStringList{"down", "show", "up"}));

    // A mouse-up alone, as when the list did not see the press, closes it without a report.
    recorder.calls.clear();
    release(select);
    EXPECT_FALSE(select->groupView()->isShown());
    EXPECT_FALSE(select->isGroupViewShow());
    EXPECT_EQ(select->properties()->state, ComponentState::normal);
    EXPECT_EQ(recorder.calls, QStringList{"up"});
}

TEST_F(Select, EditableOpensFromTheArrowOnly)
{
    select->setProperties(selectRecord(true, QString("x")));
    select->updateMenuItemsArr(numberedEntries(2));
    click(select, QPoint(4, 16));
    EXPECT_FALSE(select->isGroupViewShow());
    click(select, arrowPoint(*select));
    EXPECT_TRUE(select->isGroupViewShow());
    // A second click on the arrow closes the list that the first one opened.
    click(select, arrowPoint(*select));
    EXPECT_FALSE(select->isGroupViewShow());
}

TEST_F(Select, AutoShowOpensWhenTheFieldTakesTheFocus)
{
    auto record = selectRecord(true, QString("x"));
    record->autoShowPopupView = true;
    select->setProperties(record);
    select->updateMenuItemsArr(numberedEntries(2));
    // Taking the focus is enough to open the list here; no pointer event is involved, which is why
    // "show" is the only report.
    select->beginEditing();
    EXPECT_TRUE(select->isGroupViewShow());
    EXPECT_EQ(recorder.calls, QStringList{"show"});
}

TEST_F(Select, OpeningMarksTheEntriesThatMatchTheShownText)
{
    auto page = entry("Page", "page");
    // The text "Page-2" stands for sub-entry "2" of "Page". The parent becomes the chosen entry,
    // and the index is the parent's row.
    page->subPropertys = {entry("1"), entry("2")};
    auto twinA = entry("Same", "same-a"), twinB = entry("Same", "same-b");
    // "50" finds the entry "50%" because it is compared with its unit added. Of two entries with
    // the same title the later one is chosen, and its index 2 counts the divider. A null chosen
    // entry means the one at choosedIndex is expected.
    const struct {
        const char* text;
        std::optional<QString> unit;
        MenuItems items;
        std::shared_ptr<ComponentMenuitemProperty> chosen;
        int choosedIndex;
    } cases[] = {
        {"50", QString("%"), {entry("25%"), entry("50%"), entry("100%")}, nullptr, 1},
        {"Page-2", std::nullopt, {entry("Cover"), page}, page, 1},
        {"Same", std::nullopt, {twinA, ComponentMenuitemProperty::divider(), twinB}, twinB, 2},
    };
    for (const auto& c : cases) {
        // The list from the previous case is still open and has to go before the next one is
        // shown.
        select->hideGroupView();
        select->setProperties(selectRecord(false, QString(c.text), c.unit));
        select->updateMenuItemsArr(c.items);
        select->showGroupView();
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(select->selItemProperty());
        EXPECT_EQ(select->selItemProperty(), c.chosen ? c.chosen : c.items[c.choosedIndex]);
        EXPECT_TRUE(select->selItemProperty()->itemSelected);
        EXPECT_EQ(select->groupView()->choosedIndex, c.choosedIndex);
    }
    // The first twin is not the chosen entry, yet its title matches as well, so it is marked too.
    EXPECT_TRUE(twinA->itemSelected);
}

TEST_F(Select, KeepStateLeavesEarlierMarks)
{
    auto a = entry("A"), b = entry("B");
    b->itemSelected = true;
    for (bool keep : {false, true}) {
        // Set again in each round, because the round without keeping the state clears this mark.
        b->itemSelected = true;
        select->hideGroupView();
        select->isGroupItemKeepState = keep;
        select->setProperties(selectRecord(false, QString("A")));
        select->updateMenuItemsArr({a, b});
        select->showGroupView();
        // Opening clears marks that do not match the shown text unless isGroupItemKeepState is
        // set; the matching entry A is marked either way.
        EXPECT_EQ(b->itemSelected, keep);
        EXPECT_TRUE(a->itemSelected);
    }
}

TEST_F(Select, ListChoicesUpdateTheFieldAndTheLastIndex)
{
    select->setProperties(selectRecord());
    const MenuItems items = {entry("A", "a"), entry("B", "b"), entry("C", "c")};
    // The icon makes showLeftIcon true once this entry is chosen, and it serves below to show that
    // a later choice without an icon does not remove it.
    items[0]->lefticon = squareIcon(Qt::red);
    auto multi = entry("M", "m");
    multi->multipleSelect = true;
    select->updateMenuItemsArr(items + MenuItems{multi});
    select->selectItemAtIndex(0, false);
    EXPECT_TRUE(select->properties()->showLeftIcon);

    // Calls the list's report directly, without a list, to test the handling of a choice alone.
    select->componentGroupDidSelect(nullptr, items[2]);
    // The last index is taken before the choice changes, so it names A at 0 and not the new C at
    // 2.
    EXPECT_EQ(select->lastSelectedIndex, 0);
    EXPECT_EQ(select->inputField->text(), "C");
    // The icon of the earlier choice stays.
    EXPECT_EQ(select->properties()->propertyInfo->leftIconImage_nor, items[0]->lefticon);

    // The chosen entry again: reported, nothing else changes but the last index.
    select->resetText("typed");
    select->componentGroupDidSelect(nullptr, items[2]);
    EXPECT_EQ(select->inputField->text(), "typed");
    EXPECT_EQ(select->lastSelectedIndex, 2);

    // An entry with multipleSelect is reported but does not become the choice, so C and its text
    // remain.
    select->componentGroupDidSelect(nullptr, multi);
    EXPECT_EQ(select->selItemProperty(), items[2]);
    EXPECT_EQ(select->properties()->text, QString("C"));

    // A null entry clears the choice and the text, and is still reported.
    select->componentGroupDidSelect(nullptr, nullptr);
    EXPECT_FALSE(select->selItemProperty());
    EXPECT_EQ(select->properties()->text, QString(""));
    EXPECT_EQ(recorder.calls, (QStringList{"select:c", "select:c", "select:m", "select:none"}));
}

TEST_F(Select, RefreshingAnOpenListResizesItAndKeepsTheChoice)
{
    select->setProperties(selectRecord(false, QString("Entry 1")));
    select->updateMenuItemsArr(numberedEntries(4));
    select->showGroupView();
    const auto chosen = select->selItemProperty();
    const int width = select->groupView()->width();
    // Only the height follows the new entries: 8 + 2 * 36 = 80. The choice stays the same object
    // as before the refresh.
    select->refreshMenuItemsArrInVisible(numberedEntries(2));
    EXPECT_EQ(select->groupView()->size(), QSize(width, 8 + 2 * 36));
    EXPECT_EQ(select->selItemProperty(), chosen);
    select->refreshMenuItemsArrInVisible({});
    // An empty list keeps a height of 112 instead of shrinking to its padding.
    EXPECT_EQ(select->groupView()->height(), 112);
}

TEST_F(Select, DismissalClosesAfterTheDelayUnlessAMouseUpComesFirst)
{
    select->setProperties(selectRecord());
    select->updateMenuItemsArr(numberedEntries(2));
    select->showGroupView();
    // Runs the list's own reaction to a press directly. The dismissal is reported at once, but the
    // select counts its list as open until the delayed step has run.
    select->groupView()->leftMouseDownAction();
    EXPECT_EQ(recorder.calls, (QStringList{"show", "dismiss"}));
    EXPECT_TRUE(select->isGroupViewShow());
    EXPECT_TRUE(select->hasPendingClosingStep());
    // Without a release to finish the closing early, the delayed step has to do it within this
    // time.
    QTest::qWait(250);
    EXPECT_FALSE(select->isGroupViewShow());
}

TEST_F(Select, ChipsFitOrGiveWayToTheCount)
{
    auto record = selectRecord();
    record->type = ComponentSelectType::multiple;
    select->setProperties(record);
    select->updateMenuItemsArr(numberedEntries(4));
    auto chip = [](const QString& id, const QString& text = "Tag") {
        return std::make_shared<ComponentSelectionItemProperty>(ComponentSize::s, ComponentState::normal, false, true,
                                                                text, id);
    };
    // Looks the chips up afresh on every call, since each update may replace them.
    const auto chips = [&] { return select->itemContendView->findChildren<ComponentSelectionItem*>(); };

    select->updateSelectionItemsArr({}, "0");
    EXPECT_TRUE(chips().isEmpty());
    EXPECT_TRUE(select->inputField->isVisibleTo(select));
    // Three chips are too wide for the 240 of the select, so none is shown. The field stays
    // visible until reloadData hides it.
    select->updateSelectionItemsArr({chip("1"), chip("2"), chip("3")}, "3");
    EXPECT_TRUE(chips().isEmpty());
    EXPECT_TRUE(select->inputField->isVisibleTo(select));
    select->reloadData();
    EXPECT_FALSE(select->inputField->isVisibleTo(select));

    select->updateSelectionItemsArr({chip("1"), chip("2")}, "2");
    ASSERT_EQ(chips().size(), 2);
    // The row starts 4 from the left, and neighbouring chips are 4 apart.
    EXPECT_EQ(chips()[0]->x(), 4);
    EXPECT_EQ(chips()[1]->x(), 4 + chips()[0]->width() + 4);
    EXPECT_FALSE(select->itemInfoLabel->isVisibleTo(select));

    // A chip whose right end plus 4 reaches the area width minus 46 does not fit.
    ComponentSelectionItemProperty probe = *chip("p");
    ComponentLibrary::shared()->configSelectionItemComponent(probe);
    // The largest width at which the chip does not fit. With a chip 60 wide it is 4 + 60 + 4 + 46
    // = 114: the end plus 4 is 68, which just reaches 114 - 46. At 115 the limit is 69 and the
    // chip fits.
    const int exact = int(4 + probe.propertyInfo->viewWidth + 4 + 46);
    select->resize(exact, 32);
    select->updateSelectionItemsArr({chip("p")}, "1 chosen");
    EXPECT_TRUE(chips().isEmpty());
    EXPECT_TRUE(select->itemInfoLabel->isVisibleTo(select));
    EXPECT_EQ(select->itemInfoLabel->stringValue(), "1 chosen");
    select->resize(exact + 1, 32);
    select->updateSelectionItemsArr({chip("p")}, "1 chosen");
    ASSERT_EQ(chips().size(), 1);

    // The close button only reports; the chip stays until the owner passes a new set of chips.
    chips()[0]->closeButton->click();
    EXPECT_EQ(recorder.calls, QStringList{"close:p"});
    EXPECT_EQ(chips().size(), 1);
}

TEST_F(Select, ReadOnlyIgnoresBeginEditingAndResetTextShowsOnly)
{
    select->setProperties(selectRecord(false, QString("A")));
    select->updateMenuItemsArr({entry("A", "a")});
    select->selectItemAtIndex(0, false);
    select->beginEditing();
    EXPECT_FALSE(select->inputField->hasFocus());
    select->resetText("Other");
    EXPECT_EQ(select->inputField->text(), "Other");
    // resetText touches the field alone: the record's text and the chosen entry keep their values.
    EXPECT_EQ(select->properties()->text, QString("A"));
    EXPECT_EQ(select->indexOfSelect(), 0);
}

}  // namespace
