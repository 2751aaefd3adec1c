// The floating annotation toolbar over a real selection: its placement, its control sets, the
// swatches and width steppers, the font controls, the link editor, the field inputs, the
// alignment pop-ups and the permission protocol every change goes through.
#include "PanelTestSupport.h"

#include "cards/ComponentCColorGroup.h"
#include "panels/link/ZQLinkTargets.h"
#include "popbar/ZQNAnnotationPopToolbarWindow.h"
#include "popbar/ZQNPopAnnotationViewController.h"
#include "popbar/ZQNPopDetailsViewController.h"
#include "platform/SettingsStore.h"

#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "annotations/selfsign/CSelfSignAnnotation.h"
#include "navigation/TPDFDestination.h"

#include "cards/ComponentCSelector.h"
#include "controls/ComponentButton.h"
#include "menus/ComponentMenuitemProperty.h"

#include <gtest/gtest.h>

using namespace paneltest;
using annotest::make;

namespace {

// Calls the static placement() directly, so no toolbar, document or window is needed. The result
// is the top left corner of the bar, or nullopt when the bar has no place to go.
TEST(PopbarPlacementTest, ToolbarSitsAboveBelowOrWithinTheView)
{
    const QRectF view(0, 0, 600, 800);
    const QSizeF bar(200, 44);
    struct Case {
        const char* name;
        QRectF selection;
        std::optional<QPointF> expected;
    };
    // With a 200 by 44 bar, a selection at x 200 and width 100 has its centre at 250, so the bar
    // starts at 250 - 100 = 150. Above, it ends 8 short of the selection: 300 - 8 - 44 = 248. At
    // top 20 that would give -32, outside the view, so the bar goes 8 below the bottom edge at 70.
    // At the sides, the centred x of -80 becomes 0, and 480 becomes 600 - 200 = 400. A selection
    // wholly outside the view gives nullopt.
    const std::vector<Case> cases{
        {"centred above", {200, 300, 100, 50}, QPointF(150, 300 - 8 - 44)},
        {"below near the top", {200, 20, 100, 50}, QPointF(150, 70 + 8)},
        {"clamped left", {0, 300, 40, 40}, QPointF(0, 248)},
        {"clamped right", {560, 300, 40, 40}, QPointF(400, 248)},
        {"below even past the bottom", {200, 10, 100, 790}, QPointF(150, 808)},
        {"off the view", {700, 300, 40, 40}, std::nullopt},
        {"scrolled away above", {200, -200, 100, 50}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZQNAnnotationPopToolbarWindow::placement(c.selection, view, bar), c.expected);
    }
    // Wider than the view: the left edge wins over the right.
    EXPECT_EQ(ZQNAnnotationPopToolbarWindow::placement({100, 300, 50, 50}, {0, 0, 150, 800}, bar), QPointF(-50, 248));
}

// Each test drives the shared toolbar controller directly, by calling its click and delegate
// methods, and checks the annotations, the stored defaults and the refresh count. The bar pointer
// is borrowed from shared() and is not deleted here.
class PopbarToolbarTest : public ::testing::Test, public PanelFixture {
public:
    // The document is opened first, and view() is called before any test touches the controls. The
    // callback captures this fixture, so it must not be called once the fixture is gone.
    void SetUp() override
    {
        open();
        bar = ZQNPopAnnotationViewController::shared();
        bar->view();
        bar->listView = &view;
        bar->updatePDFViewCallback = [this] { ++refreshes; };
    }
    // Runs after a failed assertion too, so the shared window is not carried over into the next
    // test.
    void TearDown() override { ZQNAnnotationPopToolbarWindow::releaseShared(); }

    // Gives the view and the toolbar the same list before reloadData(), so the controls are
    // rebuilt for the selection that later changes act on. Call it again after switching to other
    // annotations.
    void show(const ZQNAnnotationPopMode::List& annotations)
    {
        view.updateActiveAnnotations(annotations);
        bar->annotationPopMode = ZQNAnnotationPopMode(annotations);
        bar->reloadData();
    }
    // Uses isHidden() and not isVisible(), because a child counts as invisible while its window
    // has not been shown, whatever its own flag says. The parent check also rejects a panel that
    // has been taken out of operationBox.
    bool shown(QWidget* panel) const { return panel && !panel->isHidden() && panel->parentWidget() == bar->operationBox; }
    // Pass a different box when a test needs two rectangles that don't lie on top of each other.
    std::shared_ptr<TPDFSquareAnnotation> square(double width, const QRectF& box = {100, 100, 80, 40})
    {
        auto s = make<TPDFSquareAnnotation>(document, box);
        s->setBorderWidth(width);
        return s;
    }
    std::shared_ptr<TPDFFreeTextAnnotation> textBox(double size)
    {
        auto t = make<TPDFFreeTextAnnotation>(document, {100, 400, 120, 40});
        t->setFontSize(size);
        return t;
    }
    // Here the initialiser takes a second argument, so the widget is built by hand, and it must be
    // added to page 0 explicitly.
    std::shared_ptr<TPDFButtonWidgetAnnotation> radio()
    {
        auto b = std::make_shared<TPDFButtonWidgetAnnotation>();
        b->initWithDocument(document, 1);
        b->setBounds({100, 600, 20, 20});
        document->pageAtIndex(0)->addAnnotation(b);
        return b;
    }
    std::shared_ptr<TPDFLinkAnnotation> link() { return make<TPDFLinkAnnotation>(document, {300, 300, 80, 20}); }

    ZQNPopAnnotationViewController* bar = nullptr;
    // Counts the calls of updatePDFViewCallback. Tests compare it to prove that a change to
    // several annotations refreshes once, and that a click without effect doesn't refresh at all.
    int refreshes = 0;
};

TEST_F(PopbarToolbarTest, EachPopTypeShowsItsControlSet)
{
    auto dot = CSelfSignAnnotation::initPDFListViewNoteWithDocument(document, 205);
    struct Case {
        const char* name;
        ZQNAnnotationPopMode::List annotations;
        QWidget* panel;
        // The value 0 is replaced by the panel's sizeHint() width in the check below, so those
        // rows don't depend on font or style metrics.
        qreal width;  // 0: the panel's own
        bool steppers;
    };
    // All annotations are created while this table is built, so they are in the document together;
    // only show() decides which are selected. The order matters: the links come last because the
    // check after the loop expects their panel to be still in place.
    const std::vector<Case> cases{
        {"rectangle", {square(2)}, bar->shapeView, 272, true},
        {"rectangle and dot mark", {square(2), dot}, bar->shapeView, 200, false},
        {"text box", {textBox(12)}, bar->fontPopView, 0, false},
        {"text field", {make<TPDFTextWidgetAnnotation>(document, {50, 50, 100, 20})}, bar->formView, 106, false},
        {"radio button", {radio()}, bar->formView, 216, false},
        {"two links", {link(), link()}, bar->alightView, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.annotations);
        EXPECT_TRUE(shown(c.panel));
        EXPECT_EQ(bar->operationWidthConstraint, c.width ? c.width : c.panel->sizeHint().width());
        EXPECT_EQ(bar->rightOffsetConstraint, 49);
        EXPECT_FALSE(bar->paneBox->isHidden());
        if (c.panel == bar->shapeView) {
            // Adding the dot mark to the rectangle hides the steppers and narrows the panel from
            // 272 to 200.
            EXPECT_EQ(!bar->widthZoomInButton->isHidden(), c.steppers);
        }
        if (c.panel == bar->formView) {
            // The text field and the radio button share formView, so the width tells the rows
            // apart: at 106 the group input is hidden, at 216 it is shown.
            EXPECT_EQ(bar->gropNameInput->isHidden(), c.width == 106);
        }
    }
    // A mixed selection keeps the previous control set.
    show({square(2), textBox(12)});
    // The type is none, yet alightView stays up from the two links shown last in the loop.
    EXPECT_EQ(bar->popType, ListViewPopType::none);
    EXPECT_TRUE(shown(bar->alightView));
}

TEST_F(PopbarToolbarTest, WidthSteppersFollowTheWidths)
{
    struct Case {
        std::vector<double> widths;
        bool thinner, thicker;
    };
    // A stepper is enabled as soon as one annotation can still move that way. With {1, 18} the 18
    // can get thinner and the 1 thicker, so both are on. Two at 1 leave only thicker, two at 18
    // only thinner, and an empty list disables both.
    const std::vector<Case> cases{{{1, 1}, false, true}, {{18, 18}, true, false}, {{1, 18}, true, true}, {{}, false, false}};
    for (const Case& c : cases) {
        ZQNAnnotationPopMode::List annotations;
        for (double w : c.widths)
            annotations.push_back(square(w));
        EXPECT_EQ(ZQNPopAnnotationViewController::widthSteppersEnabled(annotations), std::make_pair(c.thinner, c.thicker));
    }
    auto thin = square(1), thick = square(5);
    show({thin, thick});
    EXPECT_FALSE(bar->widthZoomOutButton->properties()->isDisabled);
    // One click lowers each width by 1 but not below 1: the 5 becomes 4 while the 1 stays. The
    // whole selection counts as one refresh, and 4 is stored as the default for new rectangles.
    bar->widthZoomOutButtonClicked();
    EXPECT_DOUBLE_EQ(thin->borderWidth(), 1);
    EXPECT_DOUBLE_EQ(thick->borderWidth(), 4);
    EXPECT_EQ(refreshes, 1);
    EXPECT_DOUBLE_EQ(annotest::store().value("SKSquareNoteLineWidth").toDouble(), 4);
}

TEST_F(PopbarToolbarTest, SwatchRecoloursTheSelectionAndTheSavedFile)
{
    auto a = square(2), b = square(2, {300, 100, 60, 60});
    show({a, b});
    // The sender decides whether the colour is used: shapeColorGroup is accepted, while the plain
    // parent widget passed further down is not.
    bar->componentCColorDidChooseColor(bar->shapeColorGroup, QColor(0, 0, 255));
    EXPECT_EQ(refreshes, 1);
    // A colour from anything else is ignored.
    bar->componentCColorDidChooseColor(bar->generaColorGroup->parentWidget(), QColor(Qt::red));
    EXPECT_EQ(refreshes, 1);
    // Checks the colour in the saved annotations and not only in memory. PDF colour components run
    // from 0 to 1, so blue at 255 is written as [0 0 1]; had the ignored red got through, it would
    // be [1 0 0].
    const QList<QJsonObject> saved = savedAnnotations(*document, folder);
    ASSERT_EQ(saved.size(), 2);
    for (const QJsonObject& annotation : saved)
        EXPECT_EQ(annotation["/C"].toArray(), QJsonArray({0, 0, 1}));
}

TEST_F(PopbarToolbarTest, PaneToggleReportsOpenThenClosed)
{
    std::vector<bool> reports;
    bar->paneCallback = [&](bool open) { reports.push_back(open); };
    show({square(2)});
    // The pane starts closed, so the first click reports true and the second false.
    bar->paneButtonClicked();
    bar->paneButtonClicked();
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
}

TEST_F(PopbarToolbarTest, ChangeWaitsForPermissionAndRunsOnce)
{
    auto a = square(2);
    std::vector<std::function<void()>> pending;
    // Returning true tells the toolbar that the change is on hold. The test keeps the continuation
    // and decides itself when to run it, so the state before and after permission can be checked
    // apart.
    bar->hasPermissionCallback = [&](std::function<void()> continuation) {
        pending.push_back(std::move(continuation));
        return true;
    };
    show({a});
    bar->widthZoomInButtonClicked();
    EXPECT_DOUBLE_EQ(a->borderWidth(), 2);
    EXPECT_EQ(refreshes, 0);
    // An assertion that stops the test, because front() on an empty vector would be undefined
    // behaviour.
    ASSERT_EQ(pending.size(), 1u);
    // Granted: the change runs once, then the selection is cleared.
    bar->hasPermissionCallback = nullptr;
    // The callback is unset before this call, so nothing can be added to pending while its first
    // element is running. A push_back at that moment could move the vector's storage under the
    // running function.
    pending.front()();
    EXPECT_DOUBLE_EQ(a->borderWidth(), 3);
    EXPECT_EQ(refreshes, 1);
    // The selection may not be cleared yet when the continuation returns, so it is checked only
    // after settle().
    settle();
    EXPECT_TRUE(view.activeAnnotations().empty());
}

TEST_F(PopbarToolbarTest, FontSizeStepsAndDefaults)
{
    auto small = textBox(1), big = textBox(12);
    show({small, big});
    // Size 1 is the lower limit: the small box stays at 1 while the big one goes from 12 to 11,
    // which is also stored as the default.
    bar->fontSizeZoomOutButtonClicked();
    EXPECT_DOUBLE_EQ(small->fontSize(), 1);
    EXPECT_DOUBLE_EQ(big->fontSize(), 11);
    EXPECT_DOUBLE_EQ(annotest::store().value("SKFreeTextNoteFontSize").toDouble(), 11);
    EXPECT_EQ(refreshes, 1);

    auto one = textBox(1), other = textBox(1);
    show({one, other});
    bar->fontSizeZoomOutButtonClicked();
    // With both boxes at 1 the click changes nothing, so the count stays at 1 from the earlier
    // step.
    EXPECT_EQ(refreshes, 1);
    bar->fontSizeZoomInButtonClicked();
    EXPECT_DOUBLE_EQ(one->fontSize(), 2);
    EXPECT_EQ(refreshes, 2);
    // The button must not stay pressed after its click has been handled.
    EXPECT_EQ(bar->fontSizeZoomInButton->properties()->state, ComponentState::normal);
}

TEST_F(PopbarToolbarTest, ChosenFontIsStoredAsFamilyAndStyle)
{
    auto a = textBox(12), b = textBox(12);
    a->setCFont(TPDFFont(QStringLiteral("Helvetica"), QStringLiteral("Bold")));
    b->setCFont(TPDFFont(QStringLiteral("Courier"), QStringLiteral("Regular")));
    show({a, b});
    // The boxes have different fonts, so the selector shows a dash and no name.
    EXPECT_EQ(bar->fontNameSelect->properties()->text, QStringLiteral("-"));

    auto style = menuItem(QStringLiteral("Oblique"));
    // The identifier tells the handler how to read the item's text: "2" marks a style, "1" a
    // family.
    style->identifier = QStringLiteral("2");
    bar->componentSelectDidSelectWithView(bar->fontNameSelect, style);
    // A style alone doesn't name a font, so the family comes from the first box. The second box
    // therefore changes from Courier to Helvetica as well as taking the new style.
    for (const auto& box : {a, b}) {
        EXPECT_EQ(box->cFont()->familyName(), QStringLiteral("Helvetica"));
        EXPECT_EQ(box->cFont()->styleName(), QStringLiteral("Oblique"));
    }
    // The next text box reads a family and a style, never a face name.
    EXPECT_EQ(annotest::store().value("SKFreeTextNoteFontName").toString(), QStringLiteral("Helvetica"));
    EXPECT_EQ(annotest::store().value("CFreeTextNoteFontStyleKey").toString(), QStringLiteral("Oblique"));
    EXPECT_EQ(bar->fontNameSelect->properties()->text, QStringLiteral("Helvetica-Oblique"));

    // A family item takes that family's first style.
    const QStringList families = TPDFFont::familyNames();
    // Stops the test if no family is installed, since front() needs a non-empty list.
    ASSERT_FALSE(families.isEmpty());
    auto family = menuItem(families.front());
    family->identifier = QStringLiteral("1");
    bar->componentSelectDidSelectWithView(bar->fontNameSelect, family);
    const QStringList styles = TPDFFont::fontNamesForFamilyName(families.front());
    // A family without styles is allowed for: both sides then become an empty string.
    EXPECT_EQ(a->cFont()->styleName().value_or(QString()), styles.isEmpty() ? QString() : styles.front());
    // Two menu choices, one refresh each, although each changed two boxes.
    EXPECT_EQ(refreshes, 2);
}

TEST_F(PopbarToolbarTest, LinkEditorFollowsTheTarget)
{
    struct Case {
        const char* name;
        std::optional<int64_t> page;
        std::optional<QString> url;
        linkDetailType expected;
    };
    const std::vector<Case> cases{
        {"nothing", std::nullopt, std::nullopt, linkDetailType::none},
        {"page", 0, std::nullopt, linkDetailType::page},
        {"web", std::nullopt, QStringLiteral("https://example.org"), linkDetailType::url},
        {"e-mail", std::nullopt, QStringLiteral("mailto:a@b.org"), linkDetailType::email},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = link();
        if (c.url)
            l->setURL(c.url);
        if (c.page)
            l->setDestination(std::make_shared<TPDFDestination>(document, *c.page));
        // The type is derived from the link itself: a destination gives page, a mailto: URL gives
        // email, another URL gives url, and neither gives none.
        EXPECT_EQ(ZQNPopAnnotationViewController::linkTypeOf(*l), c.expected);
    }

    auto l = link();
    l->setURL(QStringLiteral("mailto:someone@example.org"));
    show({l});
    EXPECT_EQ(bar->linkType, linkDetailType::email);
    // The input shows the address without its mailto: prefix, which is put back when the link is
    // written.
    EXPECT_EQ(bar->urlInput->properties()->text, QStringLiteral("someone@example.org"));
    bar->urlLinkButtonClicked();
    // Changing the kind of link empties the input, and the go button is disabled with it.
    EXPECT_TRUE(bar->urlInput->properties()->text.isEmpty());
    EXPECT_TRUE(bar->goUrlLinkButton->properties()->isDisabled);

    // E-mail: only a whole address reaches the link.
    bar->emailLinkButtonClicked();
    bar->urlInput->properties()->text = QStringLiteral("nobody");
    // Setting the text property by hand stands for typing, so the change notification has to be
    // sent by hand too.
    bar->componentInputDidChanged(bar->urlInput);
    EXPECT_EQ(l->URL(), QStringLiteral("mailto:someone@example.org"));
    // The go button is enabled although "nobody" is not an address and the link still holds the
    // old one. An enabled button therefore doesn't prove that the input was written to the link.
    EXPECT_FALSE(bar->goUrlLinkButton->properties()->isDisabled);
    bar->urlInput->properties()->text = QStringLiteral("new.one@example.com");
    bar->componentInputDidChanged(bar->urlInput);
    EXPECT_EQ(l->URL(), QStringLiteral("mailto:new.one@example.com"));
    EXPECT_TRUE(ZQNPopAnnotationViewController::isEmailAddress("a.b@c.de"));
    // The ending after the last dot is limited in length: "de" passes, the five letters of "defgh"
    // don't. An address without a dot after the @ is refused as well.
    EXPECT_FALSE(ZQNPopAnnotationViewController::isEmailAddress("a.b@c.defgh"));
    EXPECT_FALSE(ZQNPopAnnotationViewController::isEmailAddress("a@b"));
}

TEST_F(PopbarToolbarTest, PagingWritesADestinationAndGoHidesTheBar)
{
    // The inserted pages make page index 2 exist, which the paging step below needs.
    document->insertPage(QSizeF(612, 792), 1);
    document->insertPage(QSizeF(612, 792), 2);
    auto l = link();
    l->setURL(QStringLiteral("https://example.org"));
    show({l});
    bar->reloadPagination();
    bar->pageLinkButtonClicked();
    // Switching to the page editor doesn't write anything yet; the link changes only when a page
    // is chosen.
    EXPECT_FALSE(l->destination());
    // The pagination counts from 1 and the destination from 0, so 3 becomes page index 2.
    bar->paginationView->properties()->currentIndex = 3;
    bar->componentPaginationDidValueChangedWithPagination(bar->paginationView);
    ASSERT_TRUE(l->destination());
    EXPECT_EQ(l->destination()->pageIndex(), 2);
    // A link has one target, so writing the destination removes the URL.
    EXPECT_FALSE(l->URL());
    EXPECT_EQ(refreshes, 1);
    // A page that does not exist changes nothing.
    bar->paginationView->properties()->currentIndex = 9;
    bar->componentPaginationDidValueChangedWithPagination(bar->paginationView);
    EXPECT_EQ(l->destination()->pageIndex(), 2);

    int closed = 0;
    bar->closeWindowCallback = [&] { ++closed; };
    // Go does two things: it asks for the bar to be closed, exactly once, and marks the view as
    // following a link.
    bar->linkGoButtonClicked();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(ZQLinkTargets::isLinkAnnotGo(&view));

    // The width is fixed at 88 and the height keeps the page's ratio: 88 * 800 / 600 = 117.33,
    // which toSize() rounds to 117. The landscape page gives exactly 66.
    EXPECT_EQ(ZQNPopAnnotationViewController::thumbnailDisplaySize({600, 800}).toSize(), QSize(88, 117));
    EXPECT_EQ(ZQNPopAnnotationViewController::thumbnailDisplaySize({800, 600}), QSizeF(88, 66));
}

TEST_F(PopbarToolbarTest, FieldNameOnEndAndRadioChoiceWhileTyping)
{
    auto field = make<TPDFTextWidgetAnnotation>(document, {50, 50, 100, 20});
    field->setFieldName(QStringLiteral("First"));
    show({field});
    EXPECT_EQ(bar->fildNameInput->properties()->text, QStringLiteral("First"));
    bar->fildNameInput->properties()->text = QStringLiteral("Renamed");
    bar->componentInputDidChanged(bar->fildNameInput);
    // Typing alone leaves the field name as it was; it is written when editing ends.
    EXPECT_EQ(field->fieldName(), QStringLiteral("First"));
    bar->componentInputDidEndEditing(bar->fildNameInput);
    EXPECT_EQ(field->fieldName(), QStringLiteral("Renamed"));
    EXPECT_EQ(bar->fildNameInput->properties()->text, QStringLiteral("Renamed"));

    auto button = radio();
    show({button});
    bar->gropNameInput->properties()->text = QStringLiteral("Ye");
    bar->componentInputDidChanged(bar->gropNameInput);
    // Unlike the field name, the radio choice is written on each change, so even the unfinished
    // "Ye" reaches the widget.
    EXPECT_EQ(button->buttonWidgetStateString(), QStringLiteral("Ye"));
    bar->gropNameInput->properties()->text = QStringLiteral("Yes");
    bar->componentInputDidEndEditing(bar->gropNameInput);
    EXPECT_EQ(button->buttonWidgetStateString(), QStringLiteral("Yes"));
    EXPECT_EQ(bar->gropNameInput->properties()->text, QStringLiteral("Yes"));
}

TEST_F(PopbarToolbarTest, AlignmentPopUpsOfferAndApply)
{
    struct Case {
        size_t count;
        size_t choices;
    };
    // Two fields get 6 alignment choices; a third field brings the number to 8.
    for (const Case& c : {Case{2, 6}, Case{3, 8}}) {
        SCOPED_TRACE(c.count);
        ZQNAnnotationPopMode::List fields;
        // Left edges are 50, 90 and 130, each on its own row, so aligning left must bring them all
        // to 50, the edge of the leftmost field.
        for (size_t i = 0; i < c.count; ++i)
            fields.push_back(make<TPDFTextWidgetAnnotation>(document, {50.0 + 40 * i, 100.0 * (i + 1), 60, 20}));
        show(fields);
        bar->alightButtonClicked();
        ASSERT_TRUE(bar->ObjectPopover);
        auto* details = bar->ObjectPopover->findChild<ZQNPopDetailsViewController*>();
        ASSERT_TRUE(details);
        size_t visible = 0;
        for (ComponentButton* b : details->objectChoices())
            visible += b->isHidden() ? 0 : 1;
        EXPECT_EQ(visible, c.choices);
        // Puts the button in the state a real click would leave, since the choice is made by
        // calling the method directly.
        details->objectChoices()[0]->properties()->state = ComponentState::pressed;
        details->chooseObjectAlignment(ObjectAlignType::left);
        // The pop-up may close only once pending events have run, so its pointer is checked after
        // settle().
        settle();
        EXPECT_FALSE(bar->ObjectPopover);
        for (const auto& f : fields)
            EXPECT_DOUBLE_EQ(f->bounds().left(), 50);
        EXPECT_EQ(bar->alightButton->properties()->state, ComponentState::normal);
    }
    // A second click closes the open pop-up.
    bar->alightButtonClicked();
    ASSERT_TRUE(bar->ObjectPopover);
    bar->alightButtonClicked();
    settle();
    EXPECT_FALSE(bar->ObjectPopover);
}

TEST_F(PopbarToolbarTest, TextAlignmentPopUpShowsAndStoresTheChoice)
{
    auto a = textBox(12), b = textBox(12);
    a->setAlignment(0);
    b->setAlignment(2);
    show({a, b});
    bar->fontAlightButtonClicked();
    ASSERT_TRUE(bar->fontPopover);
    auto* details = bar->fontPopover->findChild<ZQNPopDetailsViewController*>();
    ASSERT_TRUE(details);
    EXPECT_TRUE(details->alightJustifiedButton->isHidden());
    // The boxes differ, 0 and 2, so no choice may look selected.
    for (ComponentCSelector* s : details->textChoices())
        EXPECT_EQ(s->properties()->state, ComponentState::normal);
    // Value 1 belongs to the right button and 2 to the centre one, as the pressed states here and
    // in the layout test show. The choice goes to both boxes and to the stored default.
    details->chooseTextAlignment(1);
    EXPECT_EQ(a->alignment(), 1);
    EXPECT_EQ(b->alignment(), 1);
    EXPECT_EQ(annotest::store().value("SKFreeTextNoteAlignment").toLongLong(), 1);
    EXPECT_EQ(details->alightRightButton->properties()->state, ComponentState::pressed);
    // Choosing a text alignment leaves the pop-up open, so it is closed explicitly.
    bar->closePopovers();
    settle();
    EXPECT_FALSE(bar->fontPopover);
}

TEST_F(PopbarToolbarTest, DetailsLayoutPerType)
{
    // The controller is used alone, without a toolbar or pop-up. detailPopType has to be set
    // before updateLayout(), which shows or hides the justified button by it.
    ZQNPopDetailsViewController details;
    details.detailPopType = DetailPopType::fontAlignJustified;
    details.updateLayout();
    EXPECT_FALSE(details.alightJustifiedButton->isHidden());
    EXPECT_EQ(details.alightRightConstraint, 44);
    int reported = -1;
    details.fontChangeAlighCallback = [&](int64_t a) { reported = int(a); };
    details.chooseTextAlignment(2);
    // Choosing the same alignment twice must keep it pressed and not switch it off.
    details.chooseTextAlignment(2);
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(details.alightCenteButton->properties()->state, ComponentState::pressed);
    // A value that matches none of the buttons leaves them all in the normal state.
    details.fontAlight = 4;
    details.reloadTextAlignment();
    for (ComponentCSelector* s : details.textChoices())
        EXPECT_EQ(s->properties()->state, ComponentState::normal);
}

TEST_F(PopbarToolbarTest, WindowTakesTheKeyboardOnlyForTextFields)
{
    ZQNAnnotationPopToolbarWindow* window = ZQNAnnotationPopToolbarWindow::shared();
    window->annotationPopMode = ZQNAnnotationPopMode({link()});
    // A link needs the keyboard for its address input, while a rectangle has only buttons and
    // swatches.
    EXPECT_TRUE(window->canBecomeKeyWindow());
    window->annotationPopMode = ZQNAnnotationPopMode({square(2)});
    EXPECT_FALSE(window->canBecomeKeyWindow());
    // The close report of the toolbar hides the window and its pop-ups.
    QWidget host;
    host.resize(800, 900);
    view.setParent(&host);
    view.setGeometry(0, 0, 600, 800);
    window->setPositioningView(&view);
    window->attachTo(&host);
    show({square(2)});
    bar->alightButtonClicked();
    // The test doesn't replace this callback, so the one already installed runs and has to hide
    // the window.
    bar->closeWindowCallback();
    settle();
    EXPECT_TRUE(window->isHidden());
    EXPECT_FALSE(bar->ObjectPopover);
    // The view belongs to the fixture, but a QWidget deletes its children. Without this line, host
    // would delete the view at the end of the test and the fixture would destroy it again.
    view.setParent(nullptr);
}

}  // namespace
