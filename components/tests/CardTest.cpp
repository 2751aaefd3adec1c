/*
 * Drives the stamp, header and file cards with synthetic pointer events and checks their widgets
 * and property records. The fixture loads a generated theme before a test builds a card, because
 * expected colours are looked up in the same shared library that the cards are configured from.
 * Stamp and header share one table of pointer sequences; the file card has its own tests, since
 * its owner does the selecting. Several tests then load a theme with chosen keys missing, to pin
 * down which values survive and which turn clear. A record changed directly has no checked effect
 * until the card is told to reload.
 */
#include "CardTestSupport.h"

#include "cards/ComponentCardFile.h"
#include "cards/ComponentCardHeader.h"
#include "cards/ComponentCardStamp.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "inputs/InputParts.h"

namespace {

// The fixture member empties the shared store when it is built, and SetUp then fills it, so a test
// starts from the full card theme and may load a reduced one later.
class Cards : public ::testing::Test {
protected:
    void SetUp() override { files.load(cardTheme()); }
    ThemeFixture files;
};

enum class Step { enter, leave, click };

// Expected result of one step: the record's state and whether the check box, the edit button and
// the delete button are visible.
struct Look {
    ComponentState state;
    bool check, edit, remove;
};

// What a card shows after each step of a pointer sequence, and how many reports it sent.
struct Sequence {
    const char* name;
    // Runs in parallel with looks: looks[i] is what must hold after steps[i]. Both lists need the
    // same length, because checkSequences indexes looks by the step number without a check.
    QList<Step> steps;
    QList<Look> looks;
};

const QList<Sequence>& selectableSequences()
{
    using S = ComponentState;
    // The first sequence shows that a second click returns the card to hover, not to normal, as
    // the pointer is still inside. The second shows that a pressed card keeps its look through
    // leave and enter, and that a click needs no enter before it.
    static const QList<Sequence> sequences{
        {"enter, click, click, leave",
         {Step::enter, Step::click, Step::click, Step::leave},
         {{S::hover, false, true, true},
          {S::pressed, true, true, true},
          {S::hover, false, true, true},
          {S::normal, false, false, false}}},
        {"click, leave, enter",
         {Step::click, Step::leave, Step::enter},
         {{S::pressed, true, true, true}, {S::pressed, true, true, true}, {S::pressed, true, true, true}}},
    };
    return sequences;
}

void run(QWidget* card, Step step)
{
    switch (step) {
    case Step::enter: hover(card); break;
    case Step::leave: unhover(card); break;
    // The click lands in the middle, 4 pixels above the bottom edge. For the 200 by 120 cards of
    // checkSequences that is the point (100, 116).
    case Step::click: click(card, QPoint(card->width() / 2, card->height() - 4)); break;
    }
}

struct StateLook {
    qreal width;
    // Token keys rather than colours. An empty key means that the clear colour is expected, which
    // expectFrame substitutes.
    QString border, fill;
};

// The frame of each state from the theme: none, 1-point divider, 2-point primary.
StateLook expectedFrame(ComponentState state)
{
    switch (state) {
    case ComponentState::normal: return {0, "", ""};
    case ComponentState::hover: return {1, "colorBorder/divider", "colorFill/hov-opacity"};
    case ComponentState::pressed: return {2, "colorPrimary/border1", "colorPrimary/bg-opacity-light"};
    }
    // Reached only by a value outside the three cases. It yields width 0 and empty keys, the same
    // expectation as the normal state.
    return {};
}

// The tokens are resolved at the moment of the call, so after a theme or appearance change the box
// is compared with the new colours and a box that kept its old ones fails.
void expectFrame(const InputBox* box, ComponentState state)
{
    const StateLook look = expectedFrame(state);
    EXPECT_EQ(box->borderWidth, look.width);
    EXPECT_EQ(box->borderColor, look.border.isEmpty() ? ComponentPropertyInfo::clearColor() : tokenColor(look.border));
    EXPECT_EQ(box->fillColor, look.fill.isEmpty() ? ComponentPropertyInfo::clearColor() : tokenColor(look.fill));
}

// Runs the whole sequence table on one card type. The type must offer setTarget, properties,
// checkBoxView, editButton, deleteButton and contendBox under these names; give supplies the
// record, whose type differs between cards.
template <typename Card>
void checkSequences(const std::function<void(Card&)>& give)
{
    for (const Sequence& sequence : selectableSequences()) {
        SCOPED_TRACE(sequence.name);
        // A new card for each sequence, so no selection carries over from the one before.
        Card card;
        card.resize(200, 120);
        // The card has to be shown, because isVisible below is false for a child of a hidden
        // parent, whatever the card itself has set.
        card.show();
        give(card);
        QObject receiver;
        QList<Card*> reports;
        card.setTarget(&receiver, [&](Card* sender) { reports.append(sender); });
        int clicks = 0;
        for (int i = 0; i < sequence.steps.size(); ++i) {
            SCOPED_TRACE(i);
            run(&card, sequence.steps[i]);
            // A report is due for each click, including the one that clears the selection, while
            // enter and leave must add none. In the first sequence the count after the four steps
            // runs 0, 1, 2, 2.
            clicks += sequence.steps[i] == Step::click ? 1 : 0;
            const Look& look = sequence.looks[i];
            EXPECT_EQ(card.properties()->state, look.state);
            EXPECT_EQ(card.checkBoxView->isVisible(), look.check);
            EXPECT_EQ(card.editButton->isVisible(), look.edit);
            EXPECT_EQ(card.deleteButton->isVisible(), look.remove);
            expectFrame(card.contendBox, look.state);
            EXPECT_EQ(reports.size(), clicks);
        }
        // The callback must be handed the very card that was clicked.
        for (Card* sender : reports)
            EXPECT_EQ(sender, &card);
    }
}

TEST_F(Cards, StampFollowsThePointerAndToggles)
{
    checkSequences<ComponentCardStamp>([](ComponentCardStamp& card) {
        // The empty image makes this a stamp without a picture; the pointer behaviour has to be
        // the same.
        card.setProperties(std::make_shared<ComponentCardStampProperty>(ComponentState::normal, QImage()));
    });
}

TEST_F(Cards, HeaderFollowsThePointerAndToggles)
{
    checkSequences<ComponentCardHeader>([](ComponentCardHeader& card) {
        // The last two arguments are the grid's selected row and column, as HeaderClickOnAMiniGrid
        // reads them back.
        auto item = std::make_shared<CardHeaderItemInfo>(
            std::make_shared<ComponentCPositionProperty>(2, 3, true, true, 1, 1), QString("Header"));
        card.setProperties(std::make_shared<ComponentCardHeaderProperty>(ComponentState::normal, "Preset",
                                                                         QList{item}));
    });
}

TEST_F(Cards, StampShowsAClientsPressedRecordAndKeepsARadiusWithoutToken)
{
    ComponentCardStamp card;
    card.resize(120, 120);
    // The record arrives already pressed, so the selected look must come from setProperties alone,
    // with no pointer event.
    auto record = std::make_shared<ComponentCardStampProperty>(ComponentState::pressed, QImage(10, 10, QImage::Format_ARGB32));
    card.setProperties(record);
    expectFrame(card.contendBox, ComponentState::pressed);
    // The card is never shown here, so isVisible would be false in any case. isHidden tells
    // whether the check box itself was hidden.
    EXPECT_FALSE(card.checkBoxView->isHidden());
    EXPECT_EQ(card.contendBox->cornerRadius, 6);
    EXPECT_FALSE(card.iconImage->pixmap().isNull());

    // The second theme lacks the radius and the divider colour. The two kinds of token behave
    // differently when missing: the radius keeps the 6 read earlier, while the hover border
    // becomes the clear colour.
    files.load(cardTheme({"radius/s", "colorBorder/divider"}));
    card.uiThemeChanged();
    EXPECT_EQ(card.contendBox->cornerRadius, 6);
    EXPECT_EQ(record->propertyInfo->borderColor_hov, ComponentPropertyInfo::clearColor());
    // The edit and delete buttons are icon-only 2XS buttons of the default look.
    EXPECT_TRUE(card.editButton->properties()->onlyIcon);
    EXPECT_EQ(card.editButton->properties()->size, ComponentSize::xxs);
    // Compares the two property objects by identity. If the buttons shared one, a change made for
    // one would also show on the other.
    EXPECT_NE(card.editButton->properties(), card.deleteButton->properties());
}

TEST_F(Cards, HeaderHeightAndRows)
{
    // Rows are 24 high with 8 between them, over a base of 56. Three rows give 56 + 3 * 24 + 2 * 8
    // = 144, one row gives 80, and no rows leave the plain 56.
    for (int n : {0, 1, 2, 3}) {
        SCOPED_TRACE(n);
        QList<std::shared_ptr<CardHeaderItemInfo>> items;
        for (int i = 0; i < n; ++i)
            items.append(std::make_shared<CardHeaderItemInfo>(
                std::make_shared<ComponentCPositionProperty>(2, 3, true, true, 0, i), std::nullopt));
        auto record = std::make_shared<ComponentCardHeaderProperty>(ComponentState::normal, std::nullopt, items);
        ComponentCardHeader card;
        card.resize(240, 160);
        card.setProperties(record);
        // The height is not passed in; setProperties has to work it out and write it into the
        // record.
        EXPECT_EQ(record->propertyInfo->viewHeight, (QList<qreal>{56, 80, 112, 144})[n]);
        EXPECT_EQ(card.infoLabel->text(), "");
        const QList<ComponentCardHeaderItem*> rows = card.itemViews();
        // An assertion that stops the test, because the loop below indexes rows up to n.
        ASSERT_EQ(rows.size(), n);
        for (int i = 0; i < n; ++i) {
            // The step of 32 is the row height of 24 plus the gap of 8, so the rows start at 0, 32
            // and 64.
            EXPECT_EQ(rows[i]->y(), 32 * i);  // below the container's top edge
            EXPECT_EQ(rows[i]->height(), 24);
            EXPECT_EQ(rows[i]->width(), card.infoContendView->width());
            EXPECT_EQ(rows[i]->titleLabel->text(), "");
            // The row's grid must use the item's own record, so that both sides see the same
            // selection.
            EXPECT_EQ(rows[i]->positionView->properties(), items[i]->property);
        }
        // A second assignment replaces the rows.
        card.setProperties(record);
        EXPECT_EQ(card.itemViews().size(), n);
    }
}

TEST_F(Cards, HeaderTitleStyleAndMissingTokens)
{
    ComponentCardHeader card;
    card.resize(240, 80);
    auto record = std::make_shared<ComponentCardHeaderProperty>(ComponentState::normal, "Title",
                                                                QList<std::shared_ptr<CardHeaderItemInfo>>{});
    card.setProperties(record);
    EXPECT_EQ(card.infoLabel->text(), "Title");
    EXPECT_EQ(card.infoLabel->palette().color(QPalette::WindowText), tokenColor("colorText/2"));
    EXPECT_EQ(card.infoLabel->font().pixelSize(), 12);
    // Saved before the reload, because the hover colour is expected to keep its value while the
    // normal text colour is cleared.
    const QColor hover = record->propertyInfo->textColor_hov;

    files.load(cardTheme({"colorText/2", "mac/body-s-medium", "colorPrimary/border1"}));
    // Loading a theme does not by itself refresh this card in the test; this call makes it read
    // the tokens again.
    card.uiThemeChanged();
    EXPECT_EQ(record->propertyInfo->textColor, ComponentPropertyInfo::clearColor());
    EXPECT_EQ(record->propertyInfo->textColor_hov, hover);
    // The font token is gone from the new theme, so the size of 12 can only be one the label
    // already had.
    EXPECT_EQ(card.infoLabel->font().pixelSize(), 12);
    EXPECT_EQ(record->propertyInfo->borderColor_active, ComponentPropertyInfo::clearColor());
}

// A click on a disabled mini grid leaves the grid alone and still toggles the card.
TEST_F(Cards, HeaderClickOnAMiniGrid)
{
    auto grid = std::make_shared<ComponentCPositionProperty>(2, 3, true, true, 1, 2);
    auto record = std::make_shared<ComponentCardHeaderProperty>(
        ComponentState::normal, "Preset", QList{std::make_shared<CardHeaderItemInfo>(grid, QString("Top"))});
    ComponentCardHeader card;
    card.resize(240, 80);
    card.show();
    card.setProperties(record);
    int reports = 0;
    QObject receiver;
    card.setTarget(&receiver, [&](ComponentCardHeader*) { ++reports; });
    ComponentCPosition* mini = card.itemViews().first()->positionView;
    ComponentCPositionItem* cell = mini->items().first();
    // The events go to the cell and not to the card, so the single report below shows that the
    // click reaches the card exactly once.
    click(cell);
    EXPECT_EQ(record->state, ComponentState::pressed);
    EXPECT_EQ(reports, 1);
    // The selection stays at the row 1 and column 2 given above, although the first cell was
    // clicked.
    EXPECT_EQ(grid->selRow, 1);
    EXPECT_EQ(grid->selColumn, 2);
    EXPECT_EQ(cell->state, ComponentState::normal);
}

TEST_F(Cards, CardsFollowTheAppearance)
{
    ComponentCardStamp stamp;
    stamp.resize(100, 100);
    stamp.setProperties(std::make_shared<ComponentCardStampProperty>(ComponentState::pressed, std::nullopt));
    ComponentCardHeader header;
    header.resize(240, 80);
    header.setProperties(std::make_shared<ComponentCardHeaderProperty>(ComponentState::hover, "T",
                                                                       QList<std::shared_ptr<CardHeaderItemInfo>>{}));
    const QColor light = tokenColor("colorPrimary/border1");
    ComponentAppearance::setApplicationAppearance(true);
    // Only the notification tells the cards about the change. The test calls neither
    // uiThemeChanged nor reloadData, so the frames below are right only if the cards listen for
    // it.
    orlo::NotificationCenter::defaultCenter().post(APPAppearanceChangedNotificationName);
    // Guards the checks below: with equal colours in both appearances, a card that never updated
    // would pass too. This token is (110, 150, 100) in light and (180, 50, 170) in dark.
    ASSERT_NE(tokenColor("colorPrimary/border1"), light);
    expectFrame(stamp.contendBox, ComponentState::pressed);
    expectFrame(header.contendBox, ComponentState::hover);
}

// A record with an icon and the subtitle "2 MB". The subtitle text alone does not show the label;
// isShowSubText has to be set as well.
std::shared_ptr<ComponentCardFileProperty> fileRecord(bool folder, ComponentState state = ComponentState::normal,
                                                     std::optional<QString> text = std::nullopt)
{
    return std::make_shared<ComponentCardFileProperty>(folder, state, QImage(20, 20, QImage::Format_ARGB32), text,
                                                       QString("2 MB"), std::nullopt);
}

TEST_F(Cards, FileAndFolderIconFrames)
{
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder);
        ComponentCardFile card;
        card.resize(150, 240);
        card.setProperties(fileRecord(folder));
        // Only a file gets a frame around its icon: a 1-point divider line with the radius 5 of
        // comp-field/radius. A folder has neither line nor radius, though iconCornerRadius is 5
        // for both.
        EXPECT_EQ(card.iconImageBGView->borderWidth, folder ? 0 : 1);
        EXPECT_EQ(card.iconImageBGView->cornerRadius, folder ? 0 : 5);
        EXPECT_EQ(card.iconImageBGView->borderColor,
                  folder ? ComponentPropertyInfo::clearColor() : tokenColor("colorBorder/divider"));
        EXPECT_EQ(card.iconCornerRadius, 5);
        // The icon area is 24 narrower than the 150 wide card and has the proportion 3 to 4: 126 *
        // 4 / 3 = 168.
        EXPECT_EQ(card.iconImageBGView->size(), QSize(126, 168));
    }
    files.load(cardTheme({"comp-field/radius"}));
    ComponentCardFile card;
    card.setProperties(fileRecord(false));
    // A new record has no earlier radius to keep, so without the token the frame shows 4 instead
    // of the theme's 5.
    EXPECT_EQ(card.iconImageBGView->cornerRadius, 4);
}

TEST_F(Cards, FileSubtitleHeightIsWrittenBack)
{
    ComponentCardFile card;
    card.resize(150, 240);
    auto record = fileRecord(false, ComponentState::normal, QString("Report.pdf"));
    card.setProperties(record);
    // The record carries a subtitle text, yet the label stays hidden and takes no height until
    // isShowSubText is set.
    EXPECT_TRUE(card.subTitleLabel->isHidden());
    EXPECT_EQ(record->propertyInfo->subLabelHeight, 0);
    // The card and its record must agree on the layout offsets after setProperties, as the sizes
    // are exchanged through the record.
    EXPECT_EQ(record->propertyInfo->topIconOffset, card.iconImageTopConstraint);
    EXPECT_EQ(record->propertyInfo->bottomOffset, card.bottomConstraint);
    record->isShowSubText = true;
    // The flag was changed directly in the record, so the card has to be told to read it again.
    card.reloadData();
    EXPECT_FALSE(card.subTitleLabel->isHidden());
    EXPECT_EQ(record->propertyInfo->subLabelHeight, 16);
    EXPECT_EQ(card.subTitleLabel->height(), 16);
    EXPECT_EQ(card.subTitleLabel->text(), "2 MB");
    EXPECT_EQ(card.subTitleLabel->palette().color(QPalette::WindowText), tokenColor("colorText/3"));

    // A record without texts empties the labels.
    card.setProperties(std::make_shared<ComponentCardFileProperty>(false, ComponentState::normal, std::nullopt,
                                                                   std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(card.infoLabel->text(), "");
    EXPECT_EQ(card.subTitleLabel->text(), "");
}

TEST_F(Cards, FilePointerAndSelectedLook)
{
    ComponentCardFile card;
    card.resize(150, 240);
    card.show();
    auto record = fileRecord(false);
    card.setProperties(record);
    hover(&card);
    EXPECT_EQ(record->state, ComponentState::hover);
    expectFrame(card.backgroundBox, ComponentState::hover);
    EXPECT_EQ(card.infoLabel->palette().color(QPalette::WindowText), tokenColor("colorText/2"));
    click(&card);  // the owner recognises clicks; the card does not select itself
    EXPECT_EQ(record->state, ComponentState::hover);
    unhover(&card);
    EXPECT_EQ(record->state, ComponentState::normal);
    expectFrame(card.backgroundBox, ComponentState::normal);

    // Plays the owner's part: it selects by writing the state into the record and then reloading
    // the card.
    record->state = ComponentState::pressed;
    card.reloadData();
    expectFrame(card.backgroundBox, ComponentState::pressed);
    EXPECT_EQ(card.infoLabel->palette().color(QPalette::WindowText), tokenColor("colorPrimary/text"));
    EXPECT_EQ(card.infoLabel->font().family(), "Inter");
    // Entering and leaving must not disturb a selection, or the card would lose it as soon as the
    // pointer passed over.
    hover(&card);
    unhover(&card);
    EXPECT_EQ(record->state, ComponentState::pressed);

    // Without the medium font the selected title keeps the font it had.
    files.load(cardTheme({"mac/body-s-medium"}));
    ComponentCardFile other;
    other.resize(150, 240);
    auto selected = fileRecord(false);
    other.setProperties(selected);
    // Taken while the card is still in the normal state, so the comparison shows that selecting it
    // did not swap the font.
    const QFont before = other.infoLabel->font();
    selected->state = ComponentState::pressed;
    other.reloadData();
    EXPECT_EQ(other.infoLabel->font(), before);
}

}  // namespace
