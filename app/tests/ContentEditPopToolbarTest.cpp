// The floating edit toolbar over a real content-editing selection: its layout per kind, the
// values it reads, its commands and its placement.
#include "ContentEditTestSupport.h"

#include "contentedit/ZQAnalyticsManager.h"
#include "contentedit/ZQContentEditImages.h"
#include "contentedit/ZQNContentEditPopToolbarWindow.h"
#include "contentedit/ZQNPopContentEditViewController.h"
#include "shell/ZQAppStringsAndEvents.h"

#include "cards/ComponentCSelector.h"
#include "controls/ComponentButton.h"
#include "selects/ComponentSelectProperties.h"

#include <QLayout>

using namespace contentedittest;

namespace {

// Drives the shared toolbar controller against the fixture's own view. A test selects areas
// through show(), presses a command on bar, then reads the result back from the view or from the
// controller's fields.
class ContentEditPopToolbarTest : public ContentEditFixture {
public:
    void SetUp() override
    {
        ContentEditFixture::SetUp();
        bar = ZQNPopContentEditViewController::shared();
        // The controller is shared, so it is pointed at this fixture's view and callback before a
        // test uses it; the callback captures this and counts the refreshes that commands ask for.
        bar->listView = &view;
        bar->updatePDFViewCallback = [this] { ++refreshes; };
    }
    void TearDown() override
    {
        // The toolbar window goes before the base fixture is torn down, because the toolbar was
        // set up over that fixture's view.
        ZQNContentEditPopToolbarWindow::releaseShared();
        ContentEditFixture::TearDown();
    }
    // Selects the areas and refreshes the toolbar as its owner does.
    void show(const TPDFEditAreaList& areas)
    {
        // The order matters: the mode is built from what the view reports as selected, not from
        // the argument, and reloadData() then lays out the toolbar from that mode. Calling
        // select() alone changes the selection but leaves the toolbar's values as they were.
        select(areas);
        bar->editContentPopMode = ZQNEditContentPopMode(view.editingAreas());
        bar->reloadData();
    }
    // Uses isHidden() rather than isVisible(), since a child of a window that is not on screen is
    // never visible yet counts as hidden only when hidden explicitly. The parent check rules out a
    // panel that was taken out of the operation box.
    bool shown(QWidget* panel) const { return panel && !panel->isHidden() && panel->parentWidget() == bar->operationBox; }
    // Falls back to 0 when the view reports no sizes, so a missing answer fails the comparison
    // instead of throwing.
    double sizeOf(size_t n) { return view.fontSizes({paragraph(n)}).value_or(std::vector<double>{0}).front(); }

    ZQNPopContentEditViewController* bar = nullptr;
    // Number of times a command has called updatePDFViewCallback since SetUp.
    int refreshes = 0;
};

// The cases run on one toolbar without a reset between them, so a panel left over from the
// previous kind would be caught as well.
TEST_F(ContentEditPopToolbarTest, EachKindShowsItsPanel)
{
    // One selection and the panel it must bring up. Both are functions because the areas and
    // panels are only reachable through the running fixture and its controller.
    struct Case {
        const char* name;
        std::function<TPDFEditAreaList(ContentEditPopToolbarTest&)> areas;
        std::function<QWidget*(ZQNPopContentEditViewController&)> panel;
        qreal width;  // 0: the panel's own
        bool pane;
    };
    const std::vector<Case> cases{
        {"text", [](auto& t) { return TPDFEditAreaList{t.paragraph(0)}; }, [](auto& b) { return b.textPopView.data(); }, 0, true},
        {"several texts", [](auto& t) { return TPDFEditAreaList{t.paragraph(0), t.paragraph(1)}; },
         [](auto& b) { return b.textPopView.data(); }, 0, true},
        {"picture", [](auto& t) { return TPDFEditAreaList{t.picture(0)}; }, [](auto& b) { return b.imagePopView.data(); }, 248, true},
        {"pictures", [](auto& t) { return TPDFEditAreaList{t.picture(0), t.picture(1)}; },
         [](auto& b) { return b.imagePopView.data(); }, 212, true},
        {"mixed", [](auto& t) { return TPDFEditAreaList{t.paragraph(0), t.picture(0)}; },
         [](auto& b) { return b.alightView.data(); }, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.areas(*this));
        QWidget* panel = c.panel(*bar);
        EXPECT_TRUE(shown(panel));
        for (QWidget* other : {bar->textPopView.data(), bar->imagePopView.data(), bar->alightView.data(), bar->cropPopView.data()})
            if (other != panel) {
                EXPECT_TRUE(other->isHidden());
            }
        // The picture panel has fixed widths: 248 for one picture and 212 for several. The 36
        // between them equals the rightConstraint that drops to 0 below when the export button
        // goes.
        EXPECT_EQ(bar->operationWidthConstraint, c.width ? c.width : panel->sizeHint().width());
        EXPECT_EQ(bar->paneBox->isHidden(), !c.pane);
        EXPECT_EQ(bar->rightOffsetConstraint, 49);
    }
    // Several pictures: the second button exports, the third aligns, the export button goes.
    show({picture(0)});
    EXPECT_FALSE(bar->extractButton->isHidden());
    EXPECT_EQ(bar->rightConstraint, 36);
    show({picture(0), picture(1)});
    EXPECT_TRUE(bar->extractButton->isHidden());
    EXPECT_EQ(bar->rightConstraint, 0);
    EXPECT_EQ(bar->replaceButton->toolTip(), appLocalizedString("Alignment"));

    // Cropping hides the pane button; a path keeps no panel at all.
    show({picture(0)});
    // Crop mode is entered on the selected area itself, so selecting the same areas again through
    // show() is enough for the toolbar to find the new kind.
    bar->cropImageButtonClicked();
    show(view.editingAreas());
    EXPECT_EQ(bar->editType, EditContentPopType::imageCrop);
    EXPECT_TRUE(shown(bar->cropPopView));
    EXPECT_TRUE(bar->paneBox->isHidden());
    EXPECT_EQ(bar->rightOffsetConstraint, 0);
    // Reset leaves crop mode: the picture's own commands are back.
    bar->cropRestClicked();
    show(view.editingAreas());
    EXPECT_EQ(bar->editType, EditContentPopType::image);
    EXPECT_FALSE(shown(bar->cropPopView));
    show({rectangle()});
    EXPECT_EQ(bar->editType, EditContentPopType::path);
    // The layout is counted here, not the child widgets: a path must leave no item in the
    // operation box's row.
    EXPECT_EQ(bar->operationBox->layout()->count(), 0);
}

// Every control of every panel can be seen: it has a size in its row, and every picture the
// toolbar names is there.
TEST_F(ContentEditPopToolbarTest, EveryControlShowsWithItsPicture)
{
    struct Case {
        const char* name;
        std::function<TPDFEditAreaList(ContentEditPopToolbarTest&)> areas;
    };
    const std::vector<Case> cases{
        {"text", [](auto& t) { return TPDFEditAreaList{t.paragraph(0)}; }},
        {"picture", [](auto& t) { return TPDFEditAreaList{t.picture(0)}; }},
        {"mixed", [](auto& t) { return TPDFEditAreaList{t.paragraph(0), t.picture(0)}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.areas(*this));
        // Finds the panel from what is on display instead of naming it per case; the assertion
        // stops the test before a null panel is used.
        QWidget* panel = nullptr;
        for (QWidget* shownPanel : {bar->textPopView.data(), bar->imagePopView.data(), bar->alightView.data()})
            if (shown(shownPanel))
                panel = shownPanel;
        ASSERT_TRUE(panel);
        panel->adjustSize();
        // Direct children only, so the inner parts of a composite control are not measured as if
        // they were controls in the row.
        for (QWidget* control : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (control->isHidden())
                continue;
            // expandedTo() takes the larger of hint and minimum in each dimension, so a control
            // with a hint of 12 and a minimum width of 24 counts as 24 and passes.
            EXPECT_GE(control->sizeHint().expandedTo(control->minimumSize()).width(), 20) << control->metaObject()->className();
        }
    }
    // A picture that cannot be found by name comes back null, which would leave a button blank
    // without any other error.
    for (const char* name : {"ZQNImageNameContentBold", "ZQNImageNameContentItalic", "ZQNImageNameListViewPopFontSizeZoomOut",
                             "ZQNImageNameListViewPopFontSizeZoomIn", "ZQNImageNameListViewPopAlightLeft",
                             "ZQNImageNameListViewPopPane", "ZQNImageNameContentRotateLeft", "ZQNImageNameContentRotateRight",
                             "ZQNImageNameContentHorMirr", "ZQNImageNameContentVerMirr", "ZQNImageNameContentCrop",
                             "ZQNImageNameContentReplace", "ZQNImageNameContentExtract", "ZQNImageNameObjectPopAlightLeft",
                             "ZQNImageNameContentCropRest", "ZQNImageNameContentCropSure"})
        EXPECT_FALSE(ZQContentEditImages::image(QString::fromLatin1(name)).isNull()) << name;
}

TEST_F(ContentEditPopToolbarTest, TextPanelReadsTheSelection)
{
    // The starting state has no bold paragraph, which the steps below rely on as they make first
    // one and then both bold.
    show({paragraph(0), paragraph(1)});
    EXPECT_FALSE(bar->isBold);
    EXPECT_EQ(bar->fontBoldSelectorItem->properties()->state, ComponentState::normal);
    // One of two bold: the switch stays off; both bold: on.
    select({paragraph(0)});
    // setSelectionBold() acts on the view's current selection, hence the narrow select() before
    // it. The toolbar learns of the change only at the next show().
    view.setSelectionBold(true);
    show({paragraph(0), paragraph(1)});
    EXPECT_EQ(bar->fontBoldSelectorItem->properties()->state, ComponentState::normal);
    select({paragraph(1)});
    view.setSelectionBold(true);
    show({paragraph(0), paragraph(1)});
    EXPECT_TRUE(bar->isBold);
    EXPECT_EQ(bar->fontBoldSelectorItem->properties()->state, ComponentState::pressed);

    // Different colours show none; one colour shows it.
    select({paragraph(0)});
    // Only the first paragraph turns red, so the pair has two colours and fontColor must be empty,
    // not the colour of the first area.
    view.setSelectionFontColor(QColor(255, 0, 0));
    show({paragraph(0), paragraph(1)});
    EXPECT_FALSE(bar->fontColor);
    show({paragraph(0)});
    ASSERT_TRUE(bar->fontColor);
    EXPECT_EQ(bar->fontColor->red(), 255);
    EXPECT_EQ(bar->fontColorItem->properties()->color, bar->fontColor);

    // One area: the text alignment; several: the area alignment.
    EXPECT_EQ(bar->fontAlightButton->toolTip(), appLocalizedString("Text Alignment"));
    // The same button serves both alignments, and its keepPressState has to switch along with its
    // tooltip when the selection grows from one text to two.
    EXPECT_FALSE(bar->fontAlightButton->properties()->keepPressState);
    show({paragraph(0), paragraph(1)});
    EXPECT_EQ(bar->fontAlightButton->toolTip(), appLocalizedString("Alignment"));
    EXPECT_TRUE(bar->fontAlightButton->properties()->keepPressState);

    // Selecting a picture keeps the text state; the text is read again on return.
    show({picture(0)});
    // The last text selection was bold in both paragraphs, so isBold is still true here; a picture
    // does not reset it.
    EXPECT_TRUE(bar->isBold);
    show({paragraph(0)});
    EXPECT_EQ(bar->fontNameSelect->properties()->text, ZQNPopContentEditViewController::fontSelectText(bar->nimbraFont));
    ASSERT_TRUE(bar->nimbraFont);
    EXPECT_TRUE(bar->nimbraFont->familyName().value_or("").contains("Helvetica"));
}

// An absent style and an empty one differ: the absent style still leaves the hyphen
// ("Helvetica-"), while the empty one gives the family name alone. With no font at all the text is
// a single "-".
TEST_F(ContentEditPopToolbarTest, FontSelectText)
{
    const std::vector<std::pair<std::optional<TPDFFont>, QString>> cases{
        {std::nullopt, "-"},
        {TPDFFont(QString("Helvetica"), QString("")), "Helvetica"},
        {TPDFFont(QString("Helvetica"), QString("Regular")), "Helvetica-Regular"},
        {TPDFFont(QString("Helvetica"), std::nullopt), "Helvetica-"},
    };
    for (const auto& [font, text] : cases)
        EXPECT_EQ(ZQNPopContentEditViewController::fontSelectText(font), text);
}

TEST_F(ContentEditPopToolbarTest, TextCommandsReachTheDocument)
{
    // The analytics flag and the event list are shared between tests. The flag is lowered so that
    // the first text command reports again, and the list is emptied so that it holds only this
    // test's events.
    ZQAnalyticsManager::manager().isEdit_EditText = false;
    ZQEventManager::shared().clearEvents();
    show({paragraph(0), paragraph(1)});
    // Bold with one bold area sets it on the other and leaves the bold one.
    select({paragraph(0)});
    view.setSelectionBold(true);
    show({paragraph(0), paragraph(1)});
    bar->fontBoldButtonClicked();
    EXPECT_TRUE(view.isBoldCurrentSelectionByRangeEditArea(paragraph(0)));
    EXPECT_TRUE(view.isBoldCurrentSelectionByRangeEditArea(paragraph(1)));
    // Shown bold: the next press reverses every area.
    show({paragraph(0), paragraph(1)});
    bar->fontBoldButtonClicked();
    EXPECT_FALSE(view.isBoldCurrentSelectionByRangeEditArea(paragraph(0)));
    EXPECT_FALSE(view.isBoldCurrentSelectionByRangeEditArea(paragraph(1)));

    show({paragraph(1)});
    bar->fontSizeZoomInButtonClicked();
    // Sizes start at 12 and a press moves them by one: 12 + 1 = 13, then two presses down give 11.
    // The toolbar is not refreshed in between, so it has to keep up with its own changes.
    EXPECT_NEAR(sizeOf(1), 13, 0.01);
    bar->fontSizeZoomOutButtonClicked();
    bar->fontSizeZoomOutButtonClicked();
    EXPECT_NEAR(sizeOf(1), 11, 0.01);
    bar->chooseTextAlignment(2);
    EXPECT_EQ(view.currentSelectionAlignmentByRangeEditArea(paragraph(1)), 2);
    EXPECT_EQ(bar->fontAlight, 2);
    bar->fontColorChange(QColor(0, 128, 0));
    // If the view reports no colour, the default QColor has green 0 and the check fails cleanly.
    EXPECT_EQ(view.editingSelectionFontColorWithTextArea(paragraph(1)).value_or(QColor()).green(), 128);
    bar->fontItalicButtonClicked();
    EXPECT_TRUE(view.isItalicCurrentSelectionByRangeEditArea(paragraph(1)));
    // A lower bound, not an exact count: eight toolbar commands have run by now, and the test does
    // not fix how many refreshes they cause.
    EXPECT_GE(refreshes, 6);
    // However many commands, the text event once.
    EXPECT_EQ(ZQEventManager::shared().events(), (QList<ZQEventManager::Event>{{"Subtbr", "Edit", "Edit_EditText", 2}}));
}

TEST_F(ContentEditPopToolbarTest, ImageCommandsReachTheDocument)
{
    ZQAnalyticsManager::manager().isEdit_EditImage = false;
    ZQEventManager::shared().clearEvents();
    show({picture(0)});
    bar->rotateLeftButtonClicked();
    // Only the size of the turn is checked, since the sign depends on the direction convention.
    // Turning right must then bring the angle back to 0.
    EXPECT_NEAR(std::abs(view.getRotateWithEditImageArea(picture(0))), 90, 0.01);
    bar->rotateRightButtonClicked();
    EXPECT_NEAR(view.getRotateWithEditImageArea(picture(0)), 0, 0.01);
    bar->cropImageButtonClicked();
    // The kind is worked out afresh from the view's areas, so this checks the document state and
    // not what the toolbar last displayed.
    EXPECT_EQ(ZQNEditContentPopMode(view.editingAreas()).popType, EditContentPopType::imageCrop);
    bar->cropSureClicked();
    EXPECT_EQ(ZQNEditContentPopMode(view.editingAreas()).popType, EditContentPopType::image);
    EXPECT_EQ(ZQEventManager::shared().events(), (QList<ZQEventManager::Event>{{"Subtbr", "Edit", "Edit_EditImage", 2}}));

    // The export list opens and closes on the button, and shows it pressed while open.
    bar->extractImageButtonClicked();
    ASSERT_TRUE(bar->extractGroupView);
    EXPECT_TRUE(bar->extractGroupView->isVisible());
    EXPECT_EQ(bar->extractButton->properties()->state, ComponentState::pressed);
    bar->extractImageButtonClicked();
    EXPECT_FALSE(bar->extractGroupView->isVisible());
    EXPECT_EQ(bar->extractButton->properties()->state, ComponentState::normal);
}

// Covers the translation from the toolbar's choice to the view's number, which does not follow a
// simple pattern: horizontal is 1 but vertical is 4. The choice none has no number, so it gives an
// empty optional.
TEST_F(ContentEditPopToolbarTest, AreaAlignmentTranslatesItsChoice)
{
    const std::vector<std::pair<ObjectAlignType, std::optional<int64_t>>> cases{
        {ObjectAlignType::left, 0},     {ObjectAlignType::right, 2},          {ObjectAlignType::top, 3},
        {ObjectAlignType::vertical, 4}, {ObjectAlignType::horizontal, 1},     {ObjectAlignType::bottom, 5},
        {ObjectAlignType::averageVertical, 7}, {ObjectAlignType::averageHorizontal, 6}, {ObjectAlignType::none, std::nullopt},
    };
    for (const auto& [align, code] : cases)
        EXPECT_EQ(ZQNPopContentEditViewController::alignmentCode(align), code);

    show({picture(0), picture(1)});
    bar->chooseObjectAlignment(ObjectAlignType::top);
    // Top alignment is checked through bottom() because QRectF's bottom is its larger y, and in
    // PDF page space, where y grows upwards, that is the upper edge.
    EXPECT_NEAR(picture(0)->bounds().bottom(), picture(1)->bounds().bottom(), 0.6);
    EXPECT_EQ(bar->objectAlign, ObjectAlignType::top);
    // Two areas: no distribution in the list; three: with it.
    bar->alightButtonClicked();
    ASSERT_TRUE(bar->ObjectPopover);
    // Six entries are the plain alignments; the two average choices bring the list to eight once a
    // third area gives something to distribute.
    EXPECT_EQ(bar->ObjectPopover->menuItemArr.size(), 6);
    bar->alightButtonClicked();
    show({picture(0), picture(1), picture(2)});
    bar->alightButtonClicked();
    EXPECT_EQ(bar->ObjectPopover->menuItemArr.size(), 8);
    bar->closePopovers();
    EXPECT_FALSE(bar->ObjectPopover->isVisible());
}

// The callback takes over the command: it stores the continuation and returns true, and the size
// stays at 12 until the continuation is run.
TEST_F(ContentEditPopToolbarTest, GuardedCommandsWaitForPermission)
{
    std::function<void()> pending;
    bar->hasPermissionCallback = [&](std::function<void()> continuation) {
        pending = std::move(continuation);
        return true;
    };
    show({paragraph(1)});
    bar->fontSizeZoomInButtonClicked();
    EXPECT_NEAR(sizeOf(1), 12, 0.01);
    // Calling an empty std::function throws, so the test stops here if no continuation was handed
    // over.
    ASSERT_TRUE(pending);
    // Cleared before the continuation runs, so that it cannot be held back a second time by the
    // same callback.
    bar->hasPermissionCallback = nullptr;
    pending();
    EXPECT_NEAR(sizeOf(1), 13, 0.01);
    // The pane button is not guarded and reports the new state.
    std::optional<bool> pane;
    bar->paneCallback = [&](bool open) { pane = open; };
    bar->isOpenPane = false;
    bar->paneButtonClicked();
    EXPECT_EQ(pane, true);
}

// Needs no fixture, as placement() works from rectangles and sizes alone. The toolbar is centred
// on the selection, put above it if there is room, otherwise below, and then pushed back inside
// the view.
TEST(ContentEditPopToolbarPlacement, KeepsInsideTheView)
{
    const QRectF viewRect(0, 0, 800, 600);
    const QSizeF size(200, 44);
    struct Case {
        const char* name;
        QRectF selection;
        QPointF expected;
    };
    // Above: 200 - 8 - 1 - 44 = 147. With the selection at 20 that would be -33, so the toolbar
    // goes below at 78. With a selection ending at 600, below would be 608, so it is raised to 600
    // - 44 = 556. Sideways, centring gives -100 at the left edge, held to 0, and 700 at the right
    // edge, held to 800 - 200 = 600.
    const std::vector<Case> cases{
        {"above, centred", QRectF(300, 200, 200, 50), QPointF(300, 200 - 8 - 1 - 44)},
        {"near the top: below without the margin", QRectF(300, 20, 200, 50), QPointF(300, 20 + 50 + 8)},
        {"below the bottom: raised to it", QRectF(300, 10, 200, 590), QPointF(300, 600 - 44)},
        {"left edge", QRectF(-50, 200, 100, 50), QPointF(0, 147)},
        {"right edge", QRectF(750, 200, 100, 50), QPointF(600, 147)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZQNContentEditPopToolbarWindow::placement(c.selection, viewRect, size, 1), c.expected);
    }
    // Wider than the view: the right edge wins.
    EXPECT_EQ(ZQNContentEditPopToolbarWindow::placement(QRectF(100, 200, 50, 50), QRectF(0, 0, 150, 600), size, 1).x(), -50);
}

TEST_F(ContentEditPopToolbarTest, WindowSitsOverTheSelection)
{
    view.setupEditingConfig();
    QWidget host;
    host.resize(900, 900);
    view.setParent(&host);
    // The offset inside the host is deliberate: the toolbar is placed in host coordinates, so a
    // position left in view coordinates would be off by 50 and 40.
    view.move(50, 40);
    host.show();
    drain();
    show({paragraph(1)});
    ZQNContentEditPopToolbarWindow* window = ZQNContentEditPopToolbarWindow::shared();
    window->attachTo(&host);
    window->updatePosition(&view);
    // Rebuilds the expected rectangle independently: the selection's page bounds are converted to
    // the view, then shifted by the view's position in the host.
    const QRectF selection =
        view.convertRectFromPage(TPDFListView::selectionMultipleBoundsWithEditArea(view.editingAreas()), paragraph(1)->page())
            .translated(50, 40);
    // QRect::bottom() is one less than top plus height, hence the + 1. The gap of 9 is the 8 and 1
    // of the placement cases, and the tolerance absorbs rounding to whole pixels.
    EXPECT_NEAR(window->geometry().bottom() + 1, selection.top() - 9, 1);
    EXPECT_NEAR(window->x() + window->width() / 2.0, selection.center().x(), 1);
    EXPECT_TRUE(ZQNContentEditPopToolbarWindow::isShownOn(&host));
    // Without a selection the toolbar keeps its place.
    const QPoint before = window->pos();
    select({});
    window->updatePosition(&view);
    EXPECT_EQ(window->pos(), before);
    window->detach();
    EXPECT_FALSE(ZQNContentEditPopToolbarWindow::isShownOn(&host));
    // The view belongs to the fixture, while host is a local whose destructor deletes its
    // children, so the view has to leave it before the test ends.
    view.setParent(nullptr);
}

}  // namespace
