// The gallery screens: the record each screen's switches hand to its component, checked field
// by field, and the place of each component sized from its resolved record.

#include "GalleryTestSupport.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentCheckBox.h"
#include "controls/ComponentRadio.h"
#include "controls/ComponentTag.h"
#include "feedback/ComponentAlert.h"
#include "feedback/ComponentMessage.h"
#include "feedback/ComponentModal.h"
#include "base/ComponentToolTip.h"
#include "feedback/ComponentNotification.h"
#include "feedback/ComponentProgressCircle.h"
#include "feedback/ComponentProgressLine.h"
#include "feedback/ComponentProgressWindowController.h"
#include "gallery/ButtonInputScreens.h"
#include "gallery/FeedbackScreens.h"
#include "gallery/LibraryScreens.h"
#include "gallery/SelectionScreens.h"
#include "inputs/ComponentDividerProperty.h"
#include "inputs/ComponentProgressProperty.h"
#include "navigation/ComponentDivider.h"
#include "navigation/ComponentPagination.h"
#include "navigation/ComponentPaginationItem.h"
#include "navigation/ComponentSegmented.h"
#include "navigation/ComponentTabs.h"
#include "base/ComponentSegmentedProperty.h"
#include "cards/ComponentCColorCustom.h"
#include "cards/ComponentCPositionProperty.h"
#include "cards/ComponentCSelector.h"
#include "cards/ComponentCardFile.h"
#include "cards/ComponentCardHeader.h"
#include "cards/ComponentCardPDFTool.h"
#include "inputs/ComponentInput.h"
#include "inputs/ComponentInputAddon.h"
#include "inputs/ComponentInputProperty.h"
#include "inputs/ComponentPasswordView.h"
#include "inputs/ComponentTextarea.h"
#include "inputs/InputParts.h"
#include "menus/ComponentMenuItem.h"
#include "menus/ComponentMenuitemProperty.h"
#include "navigation/ComponentListBasicItem.h"
#include "navigation/ComponentSideBarItem.h"
#include "navigation/ComponentSidebarPageTurner.h"
#include "selects/ComponentDropdownTool.h"

namespace {

// Loads the shipped theme files before each test body runs, so they are in place by the time a
// screen is built and its records are resolved.
class GalleryScreens : public ::testing::Test {
protected:
    void SetUp() override { files.loadShipped(); }
    ThemeFixture files;
};

// Builds a screen with no parent and has it load its view without showing it; the returned pointer
// owns it. Tests that need real clicks put the screen in a shown window themselves.
template <typename Screen>
std::unique_ptr<Screen> loaded()
{
    auto screen = std::make_unique<Screen>();
    screen->loadViewIfNeeded();
    return screen;
}

// Compares the view's size with the rounded size in its resolved record. The record and its
// propertyInfo must already exist, since both are dereferenced. The width check stops an empty
// result from passing, because a 0 by 0 view would match a 0 by 0 record.
template <typename View>
void expectSizedFromRecord(View* view)
{
    const auto& info = *view->properties()->propertyInfo;
    EXPECT_EQ(view->size(), QSize(qRound(info.viewWidth), qRound(info.viewHeight)));
    EXPECT_GT(view->width(), 0);
}

TEST_F(GalleryScreens, ButtonSwitchesReachTheKeptRecord)
{
    auto screen = loaded<ButtonDemoVC>();
    // Copies the handle, not the record. Comparing it after each rebuild shows that the screen
    // edits one record in place and that the component still holds that same one.
    const auto kept = screen->properties_Buttons;
    EXPECT_EQ(screen->componentView->properties(), kept);
    EXPECT_EQ(kept->size, ComponentSize::xl);
    EXPECT_EQ(kept->buttonText, QString("VEXO Works"));
    struct ButtonCase {
        const char* what;
        int type, size;
        bool onlyIcon, left, right, disabled;
        componentButtonType wantType;
        ComponentSize wantSize;
    };
    // The rows depend on their order, because an index that chooses nothing leaves the value from
    // the row before. The second row sets danger, so the third, with type 17, still expects
    // danger; the third sets size xxxs, so the fourth, with size -1, still expects xxxs. Moving a
    // row changes what the next one should expect.
    const std::vector<ButtonCase> cases = {
        {"no type chosen keeps primary", -1, 0, false, false, false, false, componentButtonType::primary, ComponentSize::xl},
        {"danger, small, both icons", 8, 3, false, true, true, false, componentButtonType::danger, ComponentSize::s},
        {"an index naming no type keeps the type", 17, 6, false, false, false, true, componentButtonType::danger,
         ComponentSize::xxxs},
        {"no size chosen keeps the size", 1, -1, true, true, false, false, componentButtonType::secondary,
         ComponentSize::xxxs},
        {"icon only with icons", 0, 2, true, true, true, false, componentButtonType::primary, ComponentSize::m},
    };
    for (const ButtonCase& c : cases) {
        // Adds the row's description to a failure message, since the checks below are shared by
        // all rows.
        SCOPED_TRACE(c.what);
        screen->typeComboBox->setCurrentIndex(c.type);
        screen->sizeComboBox->setCurrentIndex(c.size);
        screen->onlyIconButton->setChecked(c.onlyIcon);
        screen->showLeftIconButton->setChecked(c.left);
        screen->showRightIconButton->setChecked(c.right);
        screen->disabledButton->setChecked(c.disabled);
        screen->reloadComponent();
        EXPECT_EQ(screen->componentView->properties(), kept);
        EXPECT_EQ(kept->type, c.wantType);
        EXPECT_EQ(kept->size, c.wantSize);
        EXPECT_EQ(kept->onlyIcon, c.onlyIcon);
        EXPECT_EQ(kept->showLeftIcon, c.left);
        EXPECT_EQ(kept->showRightIcon, c.right);
        EXPECT_EQ(kept->isDisabled, c.disabled);
        // Icon only disables the icon switches; their states still reach the record.
        EXPECT_EQ(screen->showLeftIconButton->isEnabled(), !c.onlyIcon);
        EXPECT_EQ(screen->showRightIconButton->isEnabled(), !c.onlyIcon);
        expectSizedFromRecord(screen->componentView);
    }
    // Sizes differ by variant, so the place follows the record.
    screen->onlyIconButton->setChecked(false);
    // Index 0 is xl and index 3 is s, so the second height must come out smaller. The icon-only
    // switch is cleared first because the last row left it on.
    screen->sizeComboBox->setCurrentIndex(0);
    screen->reloadComponent();
    const int xlHeight = screen->componentView->height();
    screen->sizeComboBox->setCurrentIndex(3);
    screen->reloadComponent();
    EXPECT_LT(screen->componentView->height(), xlHeight);
}

TEST_F(GalleryScreens, CheckBoxAndRadioGetEqualRecords)
{
    auto screen = loaded<CheckBoxVC>();
    struct MarkCase {
        int type;
        bool checkShown, radioShown, indeterminateEnabled;
    };
    // These choices are made once and stay put while the loop changes the type, so every row
    // expects the same values in both records.
    screen->sizeBox->setCurrentIndex(2);
    screen->disableButton->setChecked(true);
    screen->inputField->setText("Agree");
    screen->indeteBtn->setChecked(true);
    // Type 0 shows the check box, 1 the radio and -1 neither. The indeterminate switch is locked
    // for type 0 alone, yet its checked state still reaches the records in that row.
    for (const MarkCase& c : {MarkCase{0, true, false, false}, MarkCase{1, false, true, true}, MarkCase{-1, false, false, true}}) {
        SCOPED_TRACE(c.type);
        screen->typeBox->setCurrentIndex(c.type);
        screen->reloadComponent();
        // The screen is not on display, so isVisible() would be false for both marks.
        // isVisibleTo() asks whether the mark would appear if the screen were shown.
        EXPECT_EQ(screen->checkBox->isVisibleTo(screen.get()), c.checkShown);
        EXPECT_EQ(screen->radio->isVisibleTo(screen.get()), c.radioShown);
        EXPECT_EQ(screen->indeteBtn->isEnabled(), c.indeterminateEnabled);
        // Both pointers are cast to their common base because a braced list needs a single element
        // type. The hidden mark is checked too: it receives the same values as the visible one.
        for (ComponentMarkView* view : {static_cast<ComponentMarkView*>(screen->checkBox), static_cast<ComponentMarkView*>(screen->radio)}) {
            const auto& p = *view->properties();
            EXPECT_EQ(p.size, ComponentSize::xs);
            EXPECT_TRUE(p.isDisabled);
            EXPECT_FALSE(p.showhelp);
            EXPECT_EQ(p.text, QString("Agree"));
            EXPECT_EQ(p.checkboxType, componentCheckboxType::indeterminate);
            expectSizedFromRecord(view);
        }
        // Equal values, but two separate records: a change made through one mark must not show up
        // in the other.
        EXPECT_NE(screen->checkBox->properties(), screen->radio->properties());
    }
}

TEST_F(GalleryScreens, InputNumberCorrectsLimitsThatMakeNoSense)
{
    auto screen = loaded<InputNumberVC>();
    EXPECT_EQ(screen->minSizeField->text(), "0");
    EXPECT_EQ(screen->maxSizeField->text(), "10");
    struct LimitCase {
        const char* min;
        const char* max;
        int wantMin, wantMax;
    };
    // A negative maximum becomes 50, and a minimum above the maximum becomes 0. The maximum is
    // settled first: for 60 and -1 it turns into 50, then 60 exceeds 50 and the minimum drops to
    // 0. Text that is not a number reads as 0, and the range 0 to 0 is accepted.
    for (const LimitCase& c : {LimitCase{"2", "8", 2, 8}, LimitCase{"3", "-5", 3, 50}, LimitCase{"20", "10", 0, 10},
                               LimitCase{"60", "-1", 0, 50}, LimitCase{"x", "", 0, 0}}) {
        SCOPED_TRACE(std::string(c.min) + ".." + c.max);
        screen->minSizeField->setText(c.min);
        screen->maxSizeField->setText(c.max);
        screen->reloadComponent();
        EXPECT_EQ(screen->properties->minSize, c.wantMin);
        EXPECT_EQ(screen->properties->maxSize, c.wantMax);
        // The corrected limits are also written back to the fields, so what the user sees agrees
        // with the record.
        EXPECT_EQ(screen->minSizeField->text(), QString::number(c.wantMin));
        EXPECT_EQ(screen->maxSizeField->text(), QString::number(c.wantMax));
    }
    screen->sizeBox->setCurrentIndex(1);
    screen->isCenterBtn->setChecked(true);
    screen->prefixBtn->setChecked(true);
    screen->reloadComponent();
    // Size index 1 stands for s here. The box order differs between screens: the same index gives
    // m on the segmented screen.
    EXPECT_EQ(screen->properties->size, ComponentSize::s);
    EXPECT_EQ(screen->properties->alignment, ComponentTextAlignment::center);
    EXPECT_TRUE(screen->properties->showPrefix);
    EXPECT_EQ(screen->inputNumberView->height(), qRound(screen->properties->propertyInfo->viewHeight));
}

TEST_F(GalleryScreens, SegmentedCountsSizesAndTheFirstActive)
{
    auto screen = loaded<SegmentedVC>();
    struct SegmentCase {
        int size, count;
        ComponentSize wantSize;
        int height, segments;
    };
    // The count index plus 2 gives the number of segments, so 0, 1 and 2 give 2, 3 and 4. With
    // nothing chosen there are 2 segments, but the size falls back to m and not to l, the first
    // entry.
    for (const SegmentCase& c : {SegmentCase{0, 0, ComponentSize::l, 44, 2}, SegmentCase{1, 1, ComponentSize::m, 32, 3},
                                 SegmentCase{2, 2, ComponentSize::s, 24, 4}, SegmentCase{-1, -1, ComponentSize::m, 32, 2}}) {
        // The label is the expected segment count. The first and last rows both print 2, so the
        // size in the message has to tell them apart.
        SCOPED_TRACE(c.segments);
        screen->sizeBox->setCurrentIndex(c.size);
        screen->countBox->setCurrentIndex(c.count);
        screen->reloadComponent();
        EXPECT_EQ(screen->segmented->height(), c.height);
        const auto& items = screen->segmented->propertyArr;
        ASSERT_EQ(items.size(), c.segments);
        for (int i = 0; i < items.size(); ++i) {
            // The first segment alone starts active, whatever the count is.
            EXPECT_EQ(items[i]->active, i == 0);
            EXPECT_EQ(items[i]->size, c.wantSize);
            EXPECT_EQ(items[i]->title, QString("XX"));
        }
    }
}

TEST_F(GalleryScreens, TabsTypesAndTheFirstTabPressed)
{
    auto screen = loaded<TabsVC>();
    // Only the first element names std::pair; the bare braces after it take that type. Index -1 is
    // a case of its own and gives plain, not the type of index 0.
    for (const auto& [index, type] : {std::pair{0, ComponentTabsType::shortUnderline}, {1, ComponentTabsType::fullUnderline},
                                      {2, ComponentTabsType::divided}, {-1, ComponentTabsType::plain}}) {
        SCOPED_TRACE(index);
        screen->typeBox->setCurrentIndex(index);
        // The icon is switched on for index 1 only, so the third row also checks that a rebuild
        // takes it away again.
        screen->showIconBtn->setChecked(index == 1);
        screen->reloadComponent();
        const auto& single = *screen->tabsItem->properties();
        EXPECT_EQ(single.tabsType, type);
        EXPECT_EQ(single.showIcon, index == 1);
        EXPECT_EQ(screen->tabsItem->width(), qRound(single.propertyInfo->viewWidth));
        // The bar has its own records beside the single tab: three of them, which share the chosen
        // type and differ in state, with the first one pressed.
        const auto& bar = screen->tabsView->propertyArr;
        ASSERT_EQ(bar.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(bar[i]->tabsType, type);
            EXPECT_EQ(bar[i]->state, i == 0 ? ComponentState::pressed : ComponentState::normal);
        }
    }
}

TEST_F(GalleryScreens, PaginationItemsAndBar)
{
    auto screen = loaded<PaginationVC>();
    // One switch governs all five items, which is why the loop expects each of them to be
    // disabled.
    screen->itemDisableBtn->setChecked(true);
    screen->paginationDoubleArrow->setChecked(true);
    screen->reloadComponent();
    ASSERT_EQ(screen->paginationItems.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const auto& p = *screen->paginationItems[i]->properties();
        // The items stand in the order of the type's numeric values, so item 3 has type 3.
        // Inserting a value into that enumeration would shift the expectation.
        EXPECT_EQ(int(p.type), i);
        EXPECT_TRUE(p.isDisabled);
        expectSizedFromRecord(screen->paginationItems[i]);
    }
    const auto& bar = *screen->pagenationView->properties();
    EXPECT_TRUE(bar.doubleArrow_show);
    // The bar opens on page 1, so its index counts from 1 and not from 0.
    EXPECT_EQ(bar.currentIndex, 1);
    EXPECT_EQ(bar.totalCount, 100);
}

TEST_F(GalleryScreens, DividerCountsAPartlyCheckedDashAsDashed)
{
    auto screen = loaded<DividerDemoVC>();
    EXPECT_EQ(screen->dividerView->size(), QSize(100, 1));
    struct DividerCase {
        int type;
        Qt::CheckState dash;
        dividerType wantType;
        QSize place;
        bool dashed;
    };
    // The second row relies on the first: with no type chosen, the divider stays vertical. Turning
    // it swaps the sides, 100 long and 1 thick. The dash has three check states, and both states
    // other than unchecked count as dashed.
    for (const DividerCase& c : {DividerCase{1, Qt::PartiallyChecked, dividerType::vertical, QSize(1, 100), true},
                                 DividerCase{-1, Qt::Unchecked, dividerType::vertical, QSize(1, 100), false},
                                 DividerCase{0, Qt::Checked, dividerType::horizontal, QSize(100, 1), true}}) {
        SCOPED_TRACE(c.type);
        screen->typeComboBox->setCurrentIndex(c.type);
        screen->dashButton->setCheckState(c.dash);
        screen->reloadComponent();
        // The view must go on holding the screen's own record after a rebuild, not a copy of it.
        EXPECT_EQ(screen->dividerView->properties(), screen->properties_Divider);
        EXPECT_EQ(screen->properties_Divider->type, c.wantType);
        EXPECT_EQ(screen->properties_Divider->dash, c.dashed);
        EXPECT_EQ(screen->dividerView->size(), c.place);
    }
}

TEST_F(GalleryScreens, ProgressRunsOneTimerOnlyForAnimatedKinds)
{
    auto screen = loaded<ProgressVC>();
    // Counts the timers that belong directly to the screen, leaving out those deeper in its child
    // widgets. A rebuild that started a new timer without dropping the old one would show up as 2.
    const auto timers = [&screen] { return screen->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly).size(); };
    // Opening shows circle kind 1 and line kind 7: one timer, which leaves the circle alone.
    ASSERT_TRUE(screen->progressTimer);
    EXPECT_EQ(screen->progressTimer->interval(), 100);
    EXPECT_TRUE(screen->progressTimer->isActive());
    EXPECT_EQ(timers(), 1);
    EXPECT_EQ(int(screen->progressCircle->properties()->progressSubType), 1);
    // The step is called directly, so the test need not wait out the 100 ms interval. One step
    // adds 0.01 to the line, the big circle and the popup, while the circle of kind 1 stays at 0.
    screen->progressTimerAction();
    EXPECT_EQ(screen->progressCircle->properties()->progress, 0);
    EXPECT_NEAR(screen->progressLine->properties()->progress, 0.01, 1e-9);
    EXPECT_NEAR(screen->progressBigCircle->properties()->progress, 0.01, 1e-9);
    EXPECT_NEAR(screen->progressPopupWC->properties()->progress, 0.01, 1e-9);
    expectSizedFromRecord(screen->progressCircle);

    struct KindCase {
        int circle, line;
        bool timer;
        int circleKind, lineKind;
        double lineProgress;
    };
    for (const KindCase& c : {KindCase{1, 0, true, 2, 7, 0}, KindCase{2, 1, true, 3, 8, 1}, KindCase{0, 1, false, 1, 8, 1},
                              KindCase{4, 2, false, 5, 9, 1}, KindCase{-1, -1, true, 1, 7, 0}}) {
        SCOPED_TRACE(c.circle);
        screen->circleTypeBox->setCurrentIndex(c.circle);
        screen->lineTypeBox->setCurrentIndex(c.line);
        screen->reloadComponent();
        // Objects released with deleteLater() stay among the children until deferred deletes are
        // handled. Flushing them here keeps a timer that is on its way out from being counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(bool(screen->progressTimer), c.timer);
        EXPECT_EQ(timers(), c.timer ? 1 : 0);
        EXPECT_EQ(int(screen->progressCircle->properties()->progressSubType), c.circleKind);
        EXPECT_EQ(int(screen->progressLine->properties()->progressSubType), c.lineKind);
        EXPECT_EQ(screen->progressLine->properties()->progress, c.lineProgress);
    }

    // An animated circle wraps to 0 on the hundredth step.
    screen->circleTypeBox->setCurrentIndex(1);
    // The rebuild starts the progress at 0 again, so 99 steps reach 0.99 whatever the earlier rows
    // did.
    screen->reloadComponent();
    for (int step = 1; step < 100; ++step)
        screen->progressTimerAction();
    // Adding 0.01 many times gathers rounding error, so this value needs a tolerance. The wrapped
    // value below is set to 0 and can be compared exactly.
    EXPECT_NEAR(screen->progressCircle->properties()->progress, 0.99, 1e-6);
    screen->progressTimerAction();
    EXPECT_EQ(screen->progressCircle->properties()->progress, 0);
    EXPECT_EQ(screen->progressBigCircle->properties()->progress, 0);

    // The error switch gives the big circle its error kind; off gives 0, not the big-circle kind.
    for (const auto& [on, kind] : {std::pair{true, 12}, {false, 0}}) {
        screen->bigCircleErrorBtn->setChecked(on);
        screen->reloadComponent();
        EXPECT_EQ(int(screen->progressBigCircle->properties()->progressSubType), kind);
    }
    EXPECT_EQ(screen->progressPopupWC->properties()->cancelString, QString("Cancel"));
}

TEST_F(GalleryScreens, ModalAndNotificationKindsCarryTheSampleImage)
{
    // A free-standing check box is enough, because galleryMessageKind() takes the switch as an
    // argument: it reads the state and enables or disables the box.
    QCheckBox showImage;
    struct KindCase {
        int index;
        bool imageOn;
        int kind;
        bool imageKept, switchEnabled;
    };
    // The sample image may be unavailable. The rows then expect no image at all, so the kinds and
    // the switch are still checked without it.
    const bool sample = gallerySampleImage().has_value();
    // Kind 4 is the one row kind whose image obeys the switch: off gives none, on gives the
    // sample. Kinds 0 and 3 carry the image with the switch off and lock it. Indexes 7 and -1 both
    // fall back to kind 0, and row 7 starts from an enabled switch that must become locked again.
    for (const KindCase& c : {KindCase{0, false, 0, true, false}, KindCase{3, false, 3, true, false},
                              KindCase{4, false, 4, false, true}, KindCase{4, true, 4, true, true},
                              KindCase{7, true, 0, true, false}, KindCase{-1, false, 0, true, false}}) {
        SCOPED_TRACE(c.index);
        showImage.setChecked(c.imageOn);
        const GalleryMessageKind kind = galleryMessageKind(c.index, &showImage);
        EXPECT_EQ(kind.kind, c.kind);
        EXPECT_EQ(kind.image.has_value(), c.imageKept && sample);
        EXPECT_EQ(showImage.isEnabled(), c.switchEnabled);
    }
    auto screen = loaded<NotiVC>();
    // The two buttons have separate records inside the notification's record, so text, type and
    // size can be set for each on its own.
    const auto& record = *screen->notificationView->properties();
    EXPECT_EQ(record.firstButtonProperty->buttonText, QString("Later"));
    EXPECT_EQ(record.firstButtonProperty->type, componentButtonType::textPrimary);
    EXPECT_EQ(record.secondButtonProperty->buttonText, QString("View"));
    EXPECT_EQ(record.secondButtonProperty->size, ComponentSize::s);
    EXPECT_EQ(screen->notificationView->height(), qRound(record.propertyInfo->viewHeight));
}

TEST_F(GalleryScreens, AlertTextsAreEmptyNotMissingWhenSwitchedOff)
{
    auto screen = loaded<AlertControllerVC>();
    // Runs with the switches off first and then on, so the second pass also shows that emptied
    // texts come back. Index 3 gives error, while 9 falls back to info.
    for (bool on : {false, true}) {
        screen->showTitleBtn->setChecked(on);
        screen->showCancelBtn->setChecked(on);
        screen->typeBox->setCurrentIndex(on ? 3 : 9);
        screen->reloadComponent();
        const auto& alert = *screen->alertItem->properties();
        EXPECT_EQ(alert.title, on ? QString("Alert title") : QString());
        EXPECT_EQ(alert.cancelButtonString, on ? QString("Cancel") : QString());
        EXPECT_EQ(alert.messageType, on ? ComponentMessageType::error : ComponentMessageType::info);
        // Lets queued work finish before looking for the alert: it must still sit inside the left
        // box after the rebuild has settled.
        drainEvents();
        EXPECT_TRUE(screen->leftBox->isAncestorOf(screen->alertItem));
    }
    // The tag shares this screen but has boxes of its own; type index 7 means success and size
    // index 1 means s.
    screen->tagTypeBox->setCurrentIndex(7);
    screen->tagSizeBox->setCurrentIndex(1);
    screen->reloadComponent();
    EXPECT_EQ(screen->tagItem->properties()->tagType, ComponentTagType::success);
    EXPECT_EQ(screen->tagItem->properties()->size, ComponentSize::s);
    expectSizedFromRecord(screen->tagItem);

    auto messages = loaded<MessageVC>();
    // With no type chosen the message falls back to info, the same fallback as the alert above.
    messages->typeBox->setCurrentIndex(-1);
    messages->reloadComponent();
    EXPECT_EQ(messages->message->properties()->messageType, ComponentMessageType::info);
    EXPECT_EQ(messages->message->width(), qRound(messages->message->properties()->propertyInfo->viewWidth));
}

TEST_F(GalleryScreens, InputKeepsTypedTextsAndEmptiesThePassword)
{
    auto screen = loaded<InputDemoVC>();
    // Writes the texts straight into the records in place of typing. The rebuild must carry over
    // the first two and drop the password, so the three are checked side by side.
    screen->componentInput->properties()->text = "typed";
    screen->componentTextarea->properties()->text = "notes";
    screen->passwordView->properties()->text = "secret";
    screen->inputSizeBox->setCurrentIndex(3);
    screen->inputDisableBtn->setChecked(true);
    screen->reloadComponent();
    EXPECT_EQ(screen->componentInput->properties()->text, "typed");
    EXPECT_EQ(screen->componentInput->properties()->size, ComponentSize::xxs);
    EXPECT_TRUE(screen->componentInput->properties()->isDisabled);
    EXPECT_EQ(screen->componentTextarea->properties()->text, "notes");
    EXPECT_EQ(screen->passwordView->properties()->text, QString());
    EXPECT_EQ(screen->componentInput->height(), qRound(screen->componentInput->properties()->propertyInfo->viewHeight));

    // Add-on type 0 forces read only on and locks the switch; the others leave it to the user.
    struct AddonCase {
        int type;
        InputAddonType want;
        bool readOnly, switchEnabled;
    };
    // The lock follows the chosen index and not the resulting type: 0 and -1 both give a label,
    // but only 0 forces read only and disables the switch.
    for (const AddonCase& c : {AddonCase{0, InputAddonType::label, true, false}, AddonCase{2, InputAddonType::icon, false, true},
                               AddonCase{-1, InputAddonType::label, false, true}}) {
        SCOPED_TRACE(c.type);
        // Cleared for each row, so a read-only state left by the type 0 row cannot leak into the
        // next. For type 0 it also proves that read only is forced and not taken from the switch.
        screen->addonOnlyReadBtn->setChecked(false);
        screen->addonTypeBox->setCurrentIndex(c.type);
        screen->reloadComponent();
        const auto& addon = *screen->addOnItem->properties();
        EXPECT_EQ(addon.addonType, c.want);
        EXPECT_EQ(addon.onlyRead, c.readOnly);
        EXPECT_EQ(screen->addonOnlyReadBtn->isEnabled(), c.switchEnabled);
        expectSizedFromRecord(screen->addOnItem);
    }
}

TEST_F(GalleryScreens, DropdownKeepsItsRecordsAndOpensASixRowGroup)
{
    auto screen = loaded<DropdownDemoVC>();
    screen->typeComboBox->setCurrentIndex(1);
    screen->sizeComboBox->setCurrentIndex(4);
    screen->reloadComponent();
    EXPECT_EQ(screen->dropdownView->properties(), screen->properties_Dropdown);
    EXPECT_EQ(screen->properties_Dropdown->type, DropdownType::gray);
    EXPECT_EQ(screen->properties_Dropdown->size, ComponentSize::xxxs);
    expectSizedFromRecord(screen->dropdownView);
    // Index -1 leaves the size as it was, so xxxs from index 4 must survive this second rebuild.
    screen->sizeComboBox->setCurrentIndex(-1);
    screen->reloadComponent();
    EXPECT_EQ(screen->properties_Dropdown->size, ComponentSize::xxxs);
    EXPECT_EQ(screen->seprateMenuItem->properties()->type, MenuItemType::divider);

    screen->itemMultiSelBtn->setChecked(true);
    screen->itemTexttipField->setText("K");
    // The menu row is rebuilt by a call of its own, apart from reloadComponent(). With multiple
    // selection on, the left icon switch must be disabled.
    screen->reloadMenuItem();
    EXPECT_TRUE(screen->properties_Menuitem->multipleSelect);
    EXPECT_EQ(screen->properties_Menuitem->keyEquivalent, QString("K"));
    EXPECT_FALSE(screen->itemlefticonBtn->isEnabled());

    screen->showMenuGroup();
    ASSERT_TRUE(screen->groupView);
    // The group opens at x 310 and takes its width from the dropdown, so only its height is a
    // fixed number. The six records counted below include the divider at index 2.
    EXPECT_EQ(screen->groupView->geometry(), QRect(310, 0, screen->dropdownView->width(), 188));
    EXPECT_EQ(screen->groupView->menuItemArr.size(), 6);
    EXPECT_EQ(screen->groupView->menuItemArr[2]->type, MenuItemType::divider);
    ComponentGroup* first = screen->groupView;
    // Pressed is set by hand because the selection callback is called directly; choosing a row
    // must bring the dropdown back to normal.
    screen->properties_Dropdown->state = ComponentState::pressed;
    screen->componentGroupDidSelect(first, first->menuItemArr[0]);
    EXPECT_EQ(screen->properties_Dropdown->state, ComponentState::normal);
    screen->showMenuGroup();
    // The second opening must reuse the existing group object instead of making another.
    EXPECT_EQ(screen->groupView, first);
}

TEST_F(GalleryScreens, ListRowChangesInPlace)
{
    auto screen = loaded<ListVC>();
    // Keeps the handle of the row's record; the check after the rebuild shows that the record was
    // changed and not replaced.
    const auto kept = screen->basicProperty;
    screen->showSortBtn->setChecked(true);
    screen->disableBtn->setChecked(true);
    screen->showLefticon->setChecked(true);
    screen->reloadComponent();
    EXPECT_EQ(screen->listBasicItem->properties(), kept);
    EXPECT_TRUE(kept->showSort);
    EXPECT_TRUE(kept->isDisable);
    EXPECT_EQ(kept->text, "XXXX XXXX");
    // Compares with what the library can supply, so the check holds whether or not that image can
    // be loaded. The right icon was not asked for and must stay unset.
    EXPECT_EQ(kept->leftIcon.has_value(), ComponentLibrary::shared()->image("segmented_active").has_value());
    EXPECT_FALSE(kept->rightIcon);
}

TEST_F(GalleryScreens, CardsFollowTheirSwitches)
{
    auto screen = loaded<CardVC>();
    // The header card opens with one item, cell (0, 0).
    auto items = screen->cardHeaderFooter->properties()->items;
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->property->selRow, 0);
    EXPECT_EQ(items[0]->property->selColumn, 0);
    EXPECT_EQ(items[0]->property->rowCount, 2);
    EXPECT_EQ(items[0]->property->columnCount, 3);
    EXPECT_EQ(screen->cardPDFTool->height(), 88);
    EXPECT_EQ(screen->cardFile->height(), 224);

    screen->positionBtns[0]->setChecked(false);
    screen->positionBtns[4]->setChecked(true);
    screen->positionBtns[5]->setChecked(true);
    screen->pdftoolCollaspseBtn->setChecked(true);
    screen->fileFolderBtn->setChecked(true);
    screen->reloadComponent();
    items = screen->cardHeaderFooter->properties()->items;
    ASSERT_EQ(items.size(), 2);
    // The position boxes run down the columns of a grid with 2 rows and 3 columns: the row is the
    // index modulo 2 and the column is the index divided by 2. Box 4 is therefore (0, 2) and box 5
    // is (1, 2). Counting along the rows would have made box 4 (1, 1).
    EXPECT_EQ(std::pair(items[0]->property->selRow, items[0]->property->selColumn), std::pair(0, 2));
    EXPECT_EQ(std::pair(items[1]->property->selRow, items[1]->property->selColumn), std::pair(1, 2));
    // Collapsing takes the tool card from 88 to 60, and the folder switch takes the file card from
    // 224 to 182.
    EXPECT_EQ(screen->cardPDFTool->height(), 60);
    EXPECT_EQ(screen->cardFile->height(), 182);
    EXPECT_EQ(screen->cardHeaderFooter->height(), qRound(screen->cardHeaderFooter->properties()->propertyInfo->viewHeight));

    for (QCheckBox* box : screen->positionBtns)
        box->setChecked(false);
    screen->reloadComponent();
    // With no position checked the list is empty; the single item from the opening is not put back
    // as a default.
    EXPECT_TRUE(screen->cardHeaderFooter->properties()->items.isEmpty());
}

TEST_F(GalleryScreens, ControllerShowsWhatWasChosen)
{
    auto screen = loaded<ControllerVC>();
    struct KindCase {
        int index;
        ComponentColorType kind;
    };
    // An index of -1 gives the same kind as 0. The swatch keeps red for every kind, none and panel
    // included, so the kind and the colour are independent fields.
    for (const KindCase& c : {KindCase{0, ComponentColorType::color}, KindCase{1, ComponentColorType::none},
                              KindCase{2, ComponentColorType::panel}, KindCase{-1, ComponentColorType::color}}) {
        screen->colorItemBox->setCurrentIndex(c.index);
        screen->reloadComponent();
        EXPECT_EQ(screen->cColorItem->properties()->colorType, c.kind);
        EXPECT_EQ(screen->cColorItem->properties()->color, QColor(Qt::red));
        EXPECT_TRUE(screen->cCustomColorItem->properties()->isCustom);
        EXPECT_EQ(screen->cCustomColorItem->properties()->color, QColor(Qt::yellow));
        expectSizedFromRecord(screen->cColorItem);
    }
    screen->showLabelBtn->setChecked(true);
    screen->sizeBox->setCurrentIndex(1);
    screen->reloadComponent();
    EXPECT_EQ(screen->cSelectorItem->properties()->text, QString("Label"));
    EXPECT_EQ(screen->cSelectorItem->properties()->size, ComponentSize::s);
    // The group takes four records like the single selector and is as wide as four of them.
    ASSERT_EQ(screen->cSelectorGroup->csPropertyArr.size(), 4u);
    for (const auto& record : screen->cSelectorGroup->csPropertyArr) {
        EXPECT_EQ(record->text, QString("Label"));
        EXPECT_EQ(record->size, ComponentSize::s);
    }
    // Four square selectors stand side by side, with 2 pixels added in each direction: a side of s
    // gives 4s + 2 by s + 2. With no records just those 2 pixels remain, which is the 2 by 2
    // checked below.
    const int side = qRound(screen->cSelectorGroup->csPropertyArr.front()->propertyInfo->viewWidth);
    EXPECT_EQ(screen->cSelectorGroup->size(), QSize(side * 4 + 2, side + 2));
    EXPECT_EQ(screen->cSelectorGroup->items().size(), 4);
    EXPECT_EQ(gallerySelectorGroupPlace({}), QSize(2, 2));

    // The colour group has four swatches and the custom one, coloured anew by each rebuild; a
    // colour chosen there fills the box as the single swatch does.
    const QList<QColor> before = screen->cColorGroup->getAllItemColors();
    EXPECT_EQ(before.size(), 5);
    screen->reloadComponent();
    EXPECT_NE(screen->cColorGroup->getAllItemColors(), before);
    // value() returns a null pointer when the list is too short, where plain indexing would be out
    // of range; the assertion then ends the test before the pointer is used.
    ComponentCColorItem* second = screen->cColorGroup->items().value(1);
    ASSERT_NE(second, nullptr);
    second->mouseUpAction();
    EXPECT_EQ(screen->choosedColorBox->fillColor, second->properties()->color);

    // A click on the swatch fills the box; a report without a colour clears it.
    screen->colorItemBox->setCurrentIndex(0);
    screen->reloadComponent();
    // Calls the release handler directly, so the swatch needs no shown window. The screen is the
    // swatch's listener and copies the reported colour into the box.
    screen->cColorItem->mouseUpAction();
    EXPECT_EQ(screen->choosedColorBox->fillColor, QColor(Qt::red));
    screen->componentCColorDidChooseColor(screen->cColorItem, std::nullopt);
    EXPECT_EQ(screen->choosedColorBox->fillColor, ComponentPropertyInfo::clearColor());

    screen->positionRowField->setText("2");
    screen->positionColumnField->setText("4");
    screen->positionDashBtn->setChecked(true);
    screen->reloadComponent();
    const auto& grid = *screen->cPositionItem->properties();
    EXPECT_EQ(std::pair(grid.rowCount, grid.columnCount), std::pair(2, 4));
    EXPECT_TRUE(grid.dash);
    // The pair -1, -1 means that no point has been chosen yet; 0, 0 would already name the first
    // one.
    EXPECT_EQ(std::pair(grid.selRow, grid.selColumn), std::pair(-1, -1));
    // The place is 31 per column or row plus 1: 4 * 31 + 1 = 125 wide and 2 * 31 + 1 = 63 high.
    EXPECT_EQ(screen->cPositionItem->size(), QSize(125, 63));
    screen->componentCPositionDidChoose(screen->cPositionItem, 1, 2);
    // The label repeats the reported row 1 and column 2 as they are, without adding 1.
    EXPECT_EQ(screen->positionResultLabel->text(), QString::fromUtf8("当前选中了1行2列"));

    // Counts that are not numbers give one point; counts whose 31-fold overflows are held.
    EXPECT_EQ(galleryPositionPlace(0, 0), QSize(1, 1));
    const QSize huge = galleryPositionPlace(INT_MAX, INT_MAX);
    EXPECT_GT(huge.width(), 0);
    // Counts are capped at INT_MAX / 31, which is 69273666. Times 31 that is 2147483646, and the
    // extra 1 makes exactly INT_MAX, so the largest allowed count still fits in an int.
    EXPECT_EQ(huge, galleryPositionPlace(INT_MAX / 31, INT_MAX / 31));
}

TEST_F(GalleryScreens, SidebarPressesTheClickedItemOnly)
{
    QWidget window;
    // The window owns the screen and deletes it at the end of the test. The screen sits in a shown
    // window because the clicks below go to its items.
    auto* screen = new SidebarDemoVC(&window);
    screen->loadViewIfNeeded();
    window.resize(900, 700);
    window.show();
    // Returns the places of all pressed records, counted from 1 to match sideBarType. Comparing
    // the whole list also catches a second item that stayed pressed.
    const auto pressed = [screen] {
        std::vector<int> result;
        for (int i = 0; i < screen->records.size(); ++i)
            if (screen->records[i]->state == ComponentState::pressed)
                result.push_back(i + 1);
        return result;
    };
    EXPECT_EQ(pressed(), std::vector<int>{1});
    // Index 3 is the fourth item, hence type 4. The press moves there from item 1.
    click(screen->items[3]);
    EXPECT_EQ(screen->sideBarType, 4);
    EXPECT_EQ(pressed(), std::vector<int>{4});
    // A second click on the same item must not release it; this is a choice, not a toggle.
    click(screen->items[3]);
    EXPECT_EQ(pressed(), std::vector<int>{4});
    // A click report without an item leaves the current choice alone.
    screen->sidebarItemClicked(nullptr);
    EXPECT_EQ(pressed(), std::vector<int>{4});

    const auto& turner = *screen->pageTurnerView->properties();
    EXPECT_EQ(turner.currentIndex, 1);
    EXPECT_EQ(turner.totalCount, 200);
    // All four page buttons are off at the opening. Turning one on must not bring along its
    // neighbour, which the last check covers.
    EXPECT_FALSE(turner.firstPage_show || turner.lastPage_show || turner.previous_show || turner.next_show);
    screen->previousBtn->setChecked(true);
    screen->reloadComponent();
    EXPECT_TRUE(screen->pageTurnerView->properties()->previous_show);
    EXPECT_FALSE(screen->pageTurnerView->properties()->next_show);
}

TEST_F(GalleryScreens, TreeRowLevelIsTheIndexPlusOne)
{
    auto screen = loaded<TreeVC>();
    // The level is the index plus 1, so 0 gives 1 and 2 gives 3. With nothing chosen, -1 gives
    // level 0 by the same sum and needs no special case.
    for (const auto& [index, level] : {std::pair{0, 1}, {2, 3}, {-1, 0}}) {
        screen->levelIndexBox->setCurrentIndex(index);
        screen->reloadComponent();
        EXPECT_EQ(screen->treeItem->properties()->levelIndex, level);
    }
    screen->editableBtn->setChecked(true);
    screen->collapseBtn->setChecked(true);
    screen->reloadComponent();
    const auto& row = *screen->treeItem->properties();
    EXPECT_TRUE(row.editable);
    EXPECT_TRUE(row.collapse);
    EXPECT_EQ(row.text, "Text");
    // Clicking the row's own arrow: the switch follows, without a rebuild.
    screen->showCollapseBtn->setChecked(true);
    screen->reloadComponent();
    QWidget window;
    // The row must be in a shown window to be clicked. The window is declared after the screen and
    // so is destroyed first, and it would delete the screen as its child although the unique_ptr
    // owns it.
    screen->setParent(&window);
    window.resize(900, 600);
    window.show();
    const auto record = screen->treeItem->properties();
    ASSERT_TRUE(record->collapse);
    // The arrow's centre is translated into the row's coordinates because the click is sent to the
    // row, which has to find out by itself that the arrow was hit.
    click(screen->treeItem, screen->treeItem->collapseImageView->mapTo(screen->treeItem,
                                                                      screen->treeItem->collapseImageView->rect().center()));
    EXPECT_FALSE(record->collapse);
    EXPECT_FALSE(screen->collapseBtn->isChecked());
    // The same record before and after shows that the click changed it in place and that moving
    // the switch did not set off a rebuild.
    EXPECT_EQ(screen->treeItem->properties(), record);
    // Takes the screen back from the window, leaving the unique_ptr as its sole owner before both
    // are destroyed.
    screen->setParent(nullptr);
}

TEST_F(GalleryScreens, TreeSettingsButtonShowsTheInstalledSettingsWindow)
{
    // Stands in for the settings window and counts the requests to show it, so nothing has to open
    // on the screen.
    struct Window : GallerySettingsWindow {
        int shown = 0;
        void showWindow() override { ++shown; }
    } window;
    {
        auto without = loaded<TreeVC>();
        EXPECT_FALSE(without->settingsBtn->isEnabled());
        // Calls the action past the disabled button: with no window installed it must return
        // quietly. The block ends here so that this screen is gone before a window is installed.
        without->settingsButtonAction();
    }
    GallerySettingsWindow::setShared(&window);
    auto screen = loaded<TreeVC>();
    // Withdrawn as soon as the screen is built, so the shared pointer does not outlive the local
    // window and later tests start without one.
    GallerySettingsWindow::setShared(nullptr);
    // The screen keeps the window it was made with.
    EXPECT_TRUE(screen->settingsBtn->isEnabled());
    screen->settingsBtn->click();
    EXPECT_EQ(window.shown, 1);
    // The button does not rebuild the row.
    const auto record = screen->treeItem->properties();
    screen->settingsBtn->click();
    EXPECT_EQ(window.shown, 2);
    EXPECT_EQ(screen->treeItem->properties(), record);
}

TEST_F(GalleryScreens, TooltipFollowsTypingAndTheModalWaitsForItsButton)
{
    auto tooltip = loaded<TooltipVC>();
    // There is no reloadComponent() call here: typing alone must update the tooltip. The character
    // is added after the sample title already in the field.
    QTest::keyClicks(tooltip->titleField, "!");
    EXPECT_EQ(tooltip->tooltipItem->properties()->title, "Tooltip title!");
    const QSize small = tooltip->tooltipItem->size();
    QTest::keyClicks(tooltip->subTitleField, " that runs on for a good while");
    EXPECT_EQ(tooltip->tooltipItem->properties()->infoString, QString("Tooltip text that runs on for a good while"));
    // The longer text may leave the width as it was, but must not make the tooltip narrower.
    EXPECT_GE(tooltip->tooltipItem->width(), small.width());
    tooltip->typeBox->setCurrentIndex(-1);
    tooltip->reloadComponent();
    // With no type chosen the arrow falls back to the top left position.
    EXPECT_EQ(tooltip->tooltipItem->properties()->arrowPosition, ComponentPositionType::leftTop);
    EXPECT_EQ(tooltip->tooltipItem->properties()->textMaxWidth, 304);

    QWidget window;
    auto* modal = new ModalVC(&window);
    modal->loadViewIfNeeded();
    window.resize(900, 600);
    window.show();
    // Typing must leave this record in place, since the modal is rebuilt by its button and not by
    // the field. After showModalAction() the record must be a different one that carries the typed
    // text.
    const auto before = modal->modalView->properties();
    QTest::keyClicks(modal->titleField, "?");
    EXPECT_EQ(modal->modalView->properties(), before);
    modal->typeBox->setCurrentIndex(2);
    modal->showModalAction();
    ASSERT_NE(modal->modalView->properties(), before);
    EXPECT_EQ(modal->modalView->properties()->text, "Modal title?");
    EXPECT_EQ(int(modal->modalView->properties()->messageType), 2);
    // Type 2 locks the image switch, as kinds 0 and 3 do in the galleryMessageKind() table.
    EXPECT_FALSE(modal->showImageAction->isEnabled());
}

}  // namespace
