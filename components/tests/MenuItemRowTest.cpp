/*
 * Exercises a menu row widget by handing it entries and reading back what its child widgets show.
 * The fixture loads the theme, puts one row in a small window and hooks two callbacks that count
 * messages and list mouse states; each test assigns entries through show(), acts on the row, then
 * checks the parts, the rendered pixels and the entry itself. The entry is shared with the row, so
 * clicks and hovering write their results into it. Later checks in a test build on the totals left
 * by earlier ones, so steps cannot be reordered freely.
 */
#include "MenuTestSupport.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "inputs/ComponentInput.h"
#include "menus/ComponentMenuItem.h"
#include "navigation/ComponentDivider.h"

namespace {

class MenuItemRow : public ::testing::Test {
protected:
    // The row is built as a member, before this runs and loads the theme, so a test sees themed
    // values only from the entries it assigns afterwards.
    void SetUp() override
    {
        files.load(menuTheme());
        window.resize(300, 60);
        row->setGeometry(0, 0, 300, 36);
        window.show();
        row->setTarget(&window, [this](ComponentMenuItem*) { ++messages; });
        // States are kept as plain integers in order of arrival, so a test can compare the whole
        // sequence as well as its length.
        row->mouseHandle = [this](ComponentMenuItem*, ComponentMouseState s) { mouse << int(s); };
    }
    // Every change of entry in these tests goes through here; events are drained after the
    // assignment so that checks do not run ahead of work still in the queue.
    void show(const std::shared_ptr<ComponentMenuitemProperty>& e)
    {
        row->setProperties(e);
        drainEvents();
    }
    // Building a QColor from a pixel value drops its alpha, so this suits colour comparisons only.
    // Checks for an unpainted background read qAlpha from the rendered pixel instead.
    QColor fillAt(QPoint p) { return QColor(rendered(row).pixel(p)); }

    ThemeFixture files;
    QWidget window;
    // The window is the row's parent and deletes it, so nothing here may delete the row.
    ComponentMenuItem* row = new ComponentMenuItem(&window);
    int messages = 0;
    QList<int> mouse;
};

// The text is passed twice, as the caption and as the identifier, which lets the footer test
// recognise a clicked button by its text.
std::shared_ptr<ComponentButtonProperty> button(const QString& text)
{
    return std::make_shared<ComponentButtonProperty>(componentButtonType::primary, ComponentSize::m,
                                                     ComponentState::normal, false, false, false, false, text,
                                                     std::nullopt, false, text);
}

TEST_F(MenuItemRow, ShowsThePartOfEachKind)
{
    // Each entry is paired with the one box that may be visible for it. All five are shown on the
    // same row in turn, so a box left over from the previous kind would fail the next case.
    const std::pair<std::shared_ptr<ComponentMenuitemProperty>, QWidget*> cases[] = {
        {entry("Open"), row->contendBox},
        {ComponentMenuitemProperty::divider(), row->separatorBox},
        {ComponentMenuitemProperty::header("Recent"), row->headerBox},
        {ComponentMenuitemProperty::footer({button("OK")}), row->footerBox},
        {entry("", "find", MenuItemType::search), row->searchBox},
    };
    for (const auto& [e, part] : cases) {
        show(e);
        // isVisibleTo asks whether the box would show if the row did, which keeps the result
        // independent of the state of the window.
        for (QWidget* box : std::initializer_list<QWidget*>{row->contendBox, row->separatorBox, row->headerBox,
                                                            row->footerBox, row->searchBox})
            EXPECT_EQ(box->isVisibleTo(row), box == part) << int(e->type);
    }
    show(ComponentMenuitemProperty::header("Recent"));
    EXPECT_EQ(row->headerLabel->stringValue(), "Recent");
    EXPECT_EQ(row->headerLabel->textColor(), keyColor("colorText/3"));
    show(ComponentMenuitemProperty::divider());
    EXPECT_EQ(row->separatorDivider->properties()->type, dividerType::horizontal);
    EXPECT_EQ(row->separatorDivider->properties()->propertyInfo->borderColor_nor, keyColor("colorBorder/divider"));
}

TEST_F(MenuItemRow, LaysOutIconsKeyEquivalentAndCheckBox)
{
    // Offsets are distances from the row's edges. A left icon moves the title from 16 to 40 and a
    // right icon moves the key text from 8 to 32, 24 pixels each. A key equivalent that is set but
    // empty counts as none: its label stays hidden and the offset stays 8.
    struct Case {
        const char* name;
        std::function<void(ComponentMenuitemProperty&)> change;
        qreal titleLeft;
        qreal keyRight;
        bool key, left, right, check;
    } cases[] = {
        {"plain", [](ComponentMenuitemProperty&) {}, 16, 8, false, false, false, false},
        {"left icon", [](ComponentMenuitemProperty& e) { e.lefticon = squareIcon(); }, 40, 8, false, true, false, false},
        {"key equivalent", [](ComponentMenuitemProperty& e) { e.keyEquivalent = QString("Ctrl+O"); }, 16, 8, true,
         false, false, false},
        {"key and right icon",
         [](ComponentMenuitemProperty& e) {
             e.keyEquivalent = QString("Ctrl+O");
             e.righticon = squareIcon();
         },
         16, 32, true, false, true, false},
        {"empty key equivalent", [](ComponentMenuitemProperty& e) { e.keyEquivalent = QString(); }, 16, 8, false,
         false, false, false},
        {"multiple choice with icons and key",
         [](ComponentMenuitemProperty& e) {
             // The check box takes over from the left icon, and both icon images are hidden
             // although the entry has them. The offsets still come out at 40 and 32, as if both
             // icons were there.
             e.multipleSelect = true;
             e.lefticon = e.righticon = squareIcon();
             e.keyEquivalent = QString("K");
         },
         40, 32, true, false, false, true},
    };
    for (const Case& c : cases) {
        // The entry is new for each case but the row is reused, so offsets and visibility must
        // also fall back: after the case with a right icon, the key offset has to return from 32
        // to 8.
        auto e = entry("Open");
        c.change(*e);
        show(e);
        EXPECT_EQ(row->titleLabelLeftConst, c.titleLeft) << c.name;
        EXPECT_EQ(row->keyEquivalentRightConst, c.keyRight) << c.name;
        EXPECT_EQ(row->keyEquivalentLabel->isVisibleTo(row), c.key) << c.name;
        EXPECT_EQ(row->leftIconImage->isVisibleTo(row), c.left) << c.name;
        EXPECT_EQ(row->righticonImage->isVisibleTo(row), c.right) << c.name;
        EXPECT_EQ(row->checkBox->isVisibleTo(row), c.check) << c.name;
        EXPECT_EQ(row->titleLabel->stringValue(), "Open");
    }
    // Sub-entries always show the arrow, in place of any right icon.
    auto parent = entry("More");
    parent->righticon = squareIcon(Qt::red);
    parent->subPropertys = {entry("a")};
    show(parent);
    // The arrow is written into the entry's own righticon, so the caller's red image is gone from
    // it. The assertion stops the test before an empty value is dereferenced.
    ASSERT_TRUE(parent->righticon);
    EXPECT_EQ(parent->righticon->pixelColor(8, 8) == QColor(Qt::red), false);
    EXPECT_TRUE(row->righticonImage->isVisibleTo(row));
}

TEST_F(MenuItemRow, PaintsHoverSelectionAndDisabledStates)
{
    auto e = entry("Open");
    e->lefticon = squareIcon(Qt::black);
    show(e);
    // Height 18 is the middle of the 36 pixel row, and 200 pixels across is well past the short
    // title, so the pixel holds background only.
    const QPoint inside(row->contendBox->x() + 200, 18);
    EXPECT_EQ(qAlpha(rendered(row).pixel(inside)), 0);
    hover(row);
    EXPECT_EQ(e->state, ComponentState::hover);
    // menuTheme gives the hover fill 43, 211, 77 and the selected fill 66, 192, 94, so the two
    // cannot be mistaken for each other.
    EXPECT_EQ(fillAt(inside).rgb(), keyColor("colorFill/hov").rgb());
    unhover(row);
    EXPECT_EQ(e->state, ComponentState::normal);
    // Entering reports 0 and leaving reports 2.
    EXPECT_EQ(mouse, (QList<int>{0, 2}));

    e->itemSelected = true;
    show(e);
    hover(row);
    // A selected entry does not take the hover state, and the selected fill stays under the
    // pointer.
    EXPECT_EQ(e->state, ComponentState::normal);
    EXPECT_EQ(fillAt(inside).rgb(), keyColor("colorPrimary/bg-active").rgb());

    // The entry is still selected here, so this also shows that disabled wins: no fill is painted.
    e->isDisabled = true;
    show(e);
    hover(row);
    unhover(row);
    EXPECT_EQ(e->state, ComponentState::normal);
    EXPECT_EQ(qAlpha(rendered(row).pixel(inside)), 0);
    EXPECT_EQ(row->titleLabel->textColor(), keyColor("colorText/4"));
    // The icon went in black, so finding the disabled text colour at its centre proves that it was
    // tinted.
    const QImage icon = row->leftIconImage->pixmap().toImage();
    EXPECT_EQ(QColor(icon.pixel(8, 8)).rgb(), keyColor("colorText/4").rgb());
    // Mouse states are reported for selected and disabled entries too: two from the first pass,
    // one from hovering the selected entry and two from the disabled one.
    EXPECT_EQ(mouse.size(), 5);
}

TEST_F(MenuItemRow, ClicksToggleTheEntryAndSendOneMessage)
{
    auto e = entry("Open");
    show(e);
    click(row->contendButton);
    EXPECT_TRUE(e->itemSelected);
    EXPECT_EQ(messages, 1);
    // Assigning the same entry again makes the second click start from a row that shows it as
    // selected, so the click has to clear the flag.
    show(e);
    click(row->contendButton);
    EXPECT_FALSE(e->itemSelected);
    EXPECT_EQ(messages, 2);

    auto multi = entry("Bold");
    multi->multipleSelect = true;
    show(multi);
    click(row->checkBox);
    EXPECT_TRUE(multi->itemSelected);
    EXPECT_EQ(row->checkBox->properties()->checkboxType, componentCheckboxType::selected);
    EXPECT_EQ(messages, 3);

    multi->isDisabled = true;
    show(multi);
    click(row->checkBox);
    // Calling the handler directly goes past the button, so the refusal must come from the handler
    // and not just from a child that ignores clicks.
    row->contendBoxClicked();
    EXPECT_TRUE(multi->itemSelected);
    EXPECT_EQ(messages, 3);

    for (auto other : {ComponentMenuitemProperty::header("H"), ComponentMenuitemProperty::divider()}) {
        show(other);
        row->contendBoxClicked();
        EXPECT_FALSE(other->itemSelected);
    }
    // The total is still one each for select, deselect and the check box; disabled entries,
    // headers and dividers add nothing.
    EXPECT_EQ(messages, 3);
}

TEST_F(MenuItemRow, FooterShowsOneOrTwoButtonsAndReportsThem)
{
    QList<QString> used;
    row->buttonHandle = [&](ComponentMenuItem*, std::shared_ptr<ComponentButtonProperty> b) {
        used << b->identifier;
    };
    row->resize(300, 48);
    auto one = button("Apply");
    show(ComponentMenuitemProperty::footer({one}));
    EXPECT_TRUE(row->footerFirstButton->isVisibleTo(row));
    EXPECT_FALSE(row->footerSecButton->isVisibleTo(row));
    // Shared pointers compare by address, so the button must hold the caller's own record and not
    // an equal copy.
    EXPECT_EQ(row->footerFirstButton->properties(), one);
    EXPECT_EQ(row->footerFirstBtnWidthConst, one->propertyInfo->viewWidth);

    auto a = button("Reset");
    auto b = button("Done");
    show(ComponentMenuitemProperty::footer({a, b}));
    EXPECT_TRUE(row->footerSecButton->isVisibleTo(row));
    EXPECT_EQ(row->footerSecButton->properties(), b);
    // The second button is clicked first, so the expected order shows that each button reports its
    // own record.
    click(row->footerSecButton->contendButton);
    click(row->footerFirstButton->contendButton);
    EXPECT_EQ(used, (QList<QString>{"Done", "Reset"}));

    show(ComponentMenuitemProperty::footer({button("1"), button("2"), button("3")}));
    // A footer with three buttons is not applied: the row keeps the two records from the footer
    // before it.
    EXPECT_EQ(row->footerFirstButton->properties(), a);
    EXPECT_TRUE(row->footerSecButton->isVisibleTo(row));
}

TEST_F(MenuItemRow, SearchEntryMakesItsFieldRecordOnce)
{
    auto search = entry("", "find", MenuItemType::search);
    show(search);
    ASSERT_TRUE(search->searchProperty);
    // The row creates this record inside the entry on first showing. The pointer is kept so that
    // the second showing can be checked to reuse it, which preserves whatever the field record
    // holds by then.
    const auto made = search->searchProperty;
    EXPECT_EQ(made->size, ComponentSize::s);
    EXPECT_EQ(made->placeholder, QString("Search"));
    EXPECT_TRUE(made->showPrefix && made->showClear && !made->showSuffix);
    EXPECT_TRUE(made->leftIcon);
    EXPECT_EQ(row->searchInput->properties(), made);
    show(search);
    EXPECT_EQ(search->searchProperty, made);
}

TEST_F(MenuItemRow, RebuildsOnlyForItsOwnIdentifier)
{
    auto e = entry("Open", "open");
    show(e);
    // The row shares this entry, but changing its text does not alter the label until a matching
    // update is posted.
    e->text = "Open…";
    postMenuItemUpdated("close");
    // Updates without a usable identifier must be ignored: here the object is a number, and the
    // next post carries no data.
    orlo::NotificationCenter::defaultCenter().post(ComponentMenuItemUpdatedKey, nullptr, {{"object", 3}});
    orlo::NotificationCenter::defaultCenter().post(ComponentMenuItemUpdatedKey);
    EXPECT_EQ(row->titleLabel->stringValue(), "Open");
    postMenuItemUpdated("open");
    EXPECT_EQ(row->titleLabel->stringValue(), "Open…");
    // The appearance reaches the row only when its entry is assigned again.
    row->setUp();
    // setUp has now run a second time, and an update for the same identifier must still reach the
    // label.
    e->text = "Again";
    postMenuItemUpdated("open");
    EXPECT_EQ(row->titleLabel->stringValue(), "Again");
}

}  // namespace
