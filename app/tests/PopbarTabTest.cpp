// The tab's side of the floating annotation toolbar: when it shows, what hides it, the shared
// toolbar following the tab that showed it last, and the owner-password gate of its changes.
#include "ContentEditTestSupport.h"
#include "SavingTestSupport.h"

#include "document/ZQMainViewController.h"
#include "document/ZQNAlertTipViewController.h"
#include "signatures/document/ZQNSignatureListViewController.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "controls/ComponentButton.h"
#include "menus/ComponentGroup.h"
#include "contentedit/ZQContentEditCallbacks.h"
#include "contentedit/ZQNContentEditPopToolbarWindow.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/ZQNOperationPopToolbarWindow.h"
#include "pdfview/ZQNPopOperationViewController.h"
#include "preferences/ZQPDFViewManager.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "popbar/ZQAnnotationPopCallbacks.h"
#include "popbar/ZQNAnnotationPopToolbarWindow.h"
#include "popbar/ZQNPopAnnotationViewController.h"

#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "document/TPDFDocument.h"
#include "panels/link/ZQLinkTargets.h"
#include "platform/NotificationCenter.h"

#include "AnnotationTestSupport.h"
#include "view/TPDFScrollView.h"

#include <QApplication>
#include <QScrollBar>

#include <deque>

using savingtest::waitFor;

namespace {

// Works on tabs with real PDF files. The toolbars and their controllers are shared across tabs and
// tests, so each test has to leave them released and the quick-bar setting removed.
class PopbarTabTest : public savingtest::SavingTest {
public:
    void TearDown() override
    {
        // One test turns the quick bar off. Removing the key brings the default back, so that
        // later tests see their toolbars.
        store().remove("settingsShowQuickActionBarKey");
        // The shared toolbars are released before the base class cleans up, so they do not stay
        // behind for the next test with a pointer to a view of this one.
        ZQNAnnotationPopToolbarWindow::releaseShared();
        ZQNContentEditPopToolbarWindow::releaseShared();
        ZQNOperationPopToolbarWindow::releaseShared();
        ZQNPopOperationViewController::releaseShared();
        savingtest::SavingTest::TearDown();
    }
    // Puts a new square on the first page of the tab's document. Its border width of 2 is the
    // starting point of the width checks: one step up gives 3, and an edit that was refused leaves
    // 2.
    static std::shared_ptr<TPDFSquareAnnotation> squareOn(ZQMainViewController& tab)
    {
        const auto document = tab.listView()->document();
        auto square = std::make_shared<TPDFSquareAnnotation>();
        square->initWithDocument(document);
        square->setBounds({100, 500, 80, 60});
        square->setBorderWidth(2);
        document->pageAtIndex(0)->addAnnotation(square);
        return square;
    }
    static bool shownOn(ZQMainViewController& tab)
    {
        // The toolbar is one shared object, so the question is whether it is shown on this tab's
        // window and not merely whether it is shown.
        return ZQNAnnotationPopToolbarWindow::isShownOn(tab.listView()->window());
    }
    static bool areaToolbarShownOn(ZQMainViewController& tab)
    {
        // Looks for the toolbar among the children of the tab's window, so one that is missing or
        // attached elsewhere counts as not shown.
        const auto* toolbar = tab.listView()->window()->findChild<ZQNOperationPopToolbarWindow*>();
        return toolbar && !toolbar->isHidden();
    }
    // Opens a generated PDF in a visible tab. The restricted one has an empty open password and
    // the owner password "owner", so it opens without asking but refuses comments and changes.
    std::shared_ptr<ZQMainViewController> openFixture(const char* name, bool restricted)
    {
        const auto plain = folder.makePdf(std::string(name) + "-plain.pdf");
        const auto file = restricted ? folder.encrypt(plain, std::string(name) + ".pdf", "", "owner", 256,
                                                      {"--annotate=n", "--modify=none"})
                                     : plain;
        return openShown(QString::fromStdString(file.string()));
    }

    orlo::test::FixtureFolder folder;
};

TEST_F(PopbarTabTest, SelectionShowsTheToolbarUnlessSomethingHidesIt)
{
    const auto tab = openFixture("show", false);
    ASSERT_TRUE(tab && tab->annotationPop());
    TPDFListView* view = tab->listView();
    const auto square = squareOn(*tab);

    // The change of selection is enough to show the toolbar; no reload is needed here.
    view->updateActiveAnnotations({square});
    EXPECT_TRUE(shownOn(*tab));
    EXPECT_FALSE(tab->annotationPop()->PDFListViewShowTipView() == false);

    // A polygon being drawn hides it.
    auto polygon = std::make_shared<TPDFPolygonAnnotation>();
    // The polygon is not added to the page: being set as the one under construction is what hides
    // the toolbar. It has to be taken back below, or the later steps would stay hidden for this
    // reason.
    view->setClickPolygonAnnotation(polygon, 2);
    // The conditions in this test are looked at when the toolbar reloads, so a change of one is
    // followed by a reload before the check.
    tab->annotationPop()->reloadPopUIWindow();
    EXPECT_FALSE(shownOn(*tab));
    view->setClickPolygonAnnotation(nullptr, 0);

    // An open menu of the page hides it after every reload.
    tab->annotationPop()->host.isMenuShown = [] { return true; };
    tab->annotationPop()->reloadPopUIWindow();
    EXPECT_FALSE(shownOn(*tab));
    // An empty hook counts as no open menu.
    tab->annotationPop()->host.isMenuShown = nullptr;

    // Dragging hides it; the drop brings it back.
    tab->annotationPop()->reloadPopUIWindow();
    EXPECT_TRUE(shownOn(*tab));
    // The drag is reported directly to the tab's side of the toolbar, without mouse events, so the
    // test covers the reaction to a drag and not how it is recognised.
    tab->annotationPop()->PDFListViewMobileAnnotationBegan({}, view, {square});
    EXPECT_FALSE(shownOn(*tab));
    tab->annotationPop()->PDFListViewMobileAnnotationEnd({}, view, {square});
    EXPECT_TRUE(shownOn(*tab));

    // With the quick-bar setting off it stays hidden until a quick action asked for a refresh.
    store().setValue("settingsShowQuickActionBarKey", false);
    tab->annotationPop()->reloadPopUIWindow();
    EXPECT_FALSE(shownOn(*tab));
    // The request is good for one reload: the next one shows the toolbar in spite of the setting,
    // and the one after that hides it again.
    ZQNPopAnnotationViewController::shared()->updatePDFViewCallback();
    tab->annotationPop()->reloadPopUIWindow();
    EXPECT_TRUE(shownOn(*tab));
    tab->annotationPop()->reloadPopUIWindow();
    EXPECT_FALSE(shownOn(*tab));

    view->updateActiveAnnotations({});
    EXPECT_FALSE(shownOn(*tab));
}

TEST_F(PopbarTabTest, ToolbarFollowsAResizedOrScrolledView)
{
    QWidget window;
    window.resize(900, 700);
    TPDFListView view(&window);
    view.setGeometry(0, 0, 900, 700);
    // The page is 2400 high in a view of 700, so there is room to scroll.
    view.setDocument(annotest::documentWithPage(612, 2400));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Uses a bare view with the callbacks attached to it, so the toolbar has to follow without
    // help from a tab. The host is empty, which leaves its hooks unset.
    auto callbacks = std::make_shared<ZQAnnotationPopCallbacks>(&view, ZQAnnotationPopHost{});
    view.setPdfListViewDelegate(callbacks);
    auto square = std::make_shared<TPDFSquareAnnotation>();
    square->initWithDocument(view.document());
    // Page coordinates run upward, so y 2100 of 2400 is near the top of the page. The square lies
    // at the right of the page, where a narrower view shifts it.
    square->setBounds({480, 2100, 80, 60});
    view.document()->pageAtIndex(0)->addAnnotation(square);
    view.updateActiveAnnotations({square});
    waitFor(20);
    ZQNAnnotationPopToolbarWindow* bar = ZQNAnnotationPopToolbarWindow::shared();
    ASSERT_TRUE(ZQNAnnotationPopToolbarWindow::isShownOn(&window));
    // Works out the place anew at each call: the selection is converted from page to view
    // coordinates, so the current width and scroll position count. The result is optional, since
    // placement may find no place, and is tested before use.
    const auto expected = [&] {
        const QRectF selection =
            view.convertRectFromPage(TPDFListView::selectionMultipleBoundsWithAnnotations({square}), square->page());
        return ZQNAnnotationPopToolbarWindow::placement(selection, QRectF(view.rect()), QSizeF(bar->size()));
    };
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    // The steps build on each other: the scrolling happens in the view that the first step
    // narrowed.
    const std::vector<Step> steps{
        {"narrower, a pane opened beside it", [&] { view.resize(520, 700); }},
        {"scrolled", [&] { view.documentView()->verticalScrollBar()->setValue(view.documentView()->verticalScrollBar()->value() + 60); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The old position is kept to prove that the step moved the toolbar; without it, a step
        // with no effect would match the expected place as well.
        const QPoint before = bar->pos();
        step.change();
        // The toolbar may follow in a later pass of the event loop, so the position is read after
        // a short wait.
        waitFor(50);
        ASSERT_TRUE(expected());
        EXPECT_EQ(bar->pos(), expected()->toPoint());
        EXPECT_NE(bar->pos(), before);
    }
}

TEST_F(PopbarTabTest, ToolbarFollowsTheTabThatShowedItLast)
{
    const auto first = openFixture("first", false);
    const auto second = openFixture("second", false);
    ASSERT_TRUE(first && second);
    first->listView()->updateActiveAnnotations({squareOn(*first)});
    ZQNPopAnnotationViewController* bar = ZQNPopAnnotationViewController::shared();
    EXPECT_EQ(bar->listView, first->listView());
    const auto square = squareOn(*second);
    // The first tab keeps its own selection. Selecting in the second tab moves both the shared
    // controller and the toolbar's positioning view over to it.
    second->listView()->updateActiveAnnotations({square});
    EXPECT_EQ(bar->listView, second->listView());
    EXPECT_EQ(ZQNAnnotationPopToolbarWindow::shared()->positioningView, second->listView());
    // A change made now acts on the second tab's selection.
    bar->widthZoomInButtonClicked();
    // The square starts at 2 and one step adds 1. If the controller still worked on the first tab,
    // the width here would stay 2.
    EXPECT_DOUBLE_EQ(square->borderWidth(), 3);
}

TEST_F(PopbarTabTest, RestrictedDocumentAsksOnceAndThenChanges)
{
    const auto tab = openFixture("restricted", true);
    ASSERT_TRUE(tab);
    // True means that the restriction stands and a password is needed, not that commenting is
    // allowed; after the owner password it turns false.
    EXPECT_TRUE(tab->hasPermissionsForCommenting());
    EXPECT_TRUE(tab->hasPermissionsForReadOnly());
    // The scripted answers to the prompt: the first number is 0 for OK and 1 for Cancel, followed
    // by the password typed. The queue is filled again before the second attempt, and the prompt
    // count runs on through the test.
    std::deque<std::pair<int, QString>> answers;
    int prompts = 0;
    scriptOwnerPrompt(*tab, answers, prompts);
    TPDFListView* view = tab->listView();
    const auto square = squareOn(*tab);
    ZQNPopAnnotationViewController* bar = ZQNPopAnnotationViewController::shared();
    // The tab's own answers ask for the owner password before anything on a document that
    // refuses comments is selected; here the toolbar's gate is the one under test, so the view
    // reports straight to the toolbar's side of the tab.
    ASSERT_TRUE(tab->annotationPop());
    view->setPdfListViewDelegate(tab->annotationPop()->shared_from_this());

    // Cancel changes nothing.
    view->updateActiveAnnotations({square});
    // The answer has to be in place before the click, because the prompt takes it from the queue
    // as soon as it comes up.
    answers = {{1, QString()}};
    bar->widthZoomInButtonClicked();
    waitFor(20);
    EXPECT_EQ(prompts, 1);
    EXPECT_DOUBLE_EQ(square->borderWidth(), 2);
    EXPECT_TRUE(tab->hasPermissionsForCommenting());

    // A wrong password asks again; the owner password runs the change once and clears the selection.
    view->updateActiveAnnotations({square});
    // One prompt takes both answers: the count goes from 1 to 2 and not to 3, because a refused
    // password leaves the same prompt asking.
    answers = {{0, "wrong"}, {0, "owner"}};
    bar->widthZoomInButtonClicked();
    // The prompt comes in a later pass, and the selection goes in the pass after it.
    waitFor(20);
    waitFor(20);
    EXPECT_EQ(prompts, 2);
    // The width goes from 2 to 3, one step: neither the cancelled click nor the refused password
    // adds another.
    EXPECT_DOUBLE_EQ(square->borderWidth(), 3);
    EXPECT_FALSE(tab->hasPermissionsForCommenting());
    EXPECT_FALSE(tab->model().isSaveKeyChain);
    EXPECT_TRUE(view->activeAnnotations().empty());
    // Now nothing stands in the way.
    EXPECT_FALSE(tab->checkPermissionThen(ZQMainViewController::PermissionKind::commenting, nullptr));
    int beeps = 0;
    tab->beep = [&] { ++beeps; };
    // With no restriction left to lift, the command answers with a beep; the hook counts it in
    // place of the sound.
    tab->removeOwnerPassword();
    EXPECT_EQ(beeps, 1);
}

TEST_F(PopbarTabTest, FullRightsNeedNoPrompt)
{
    const auto tab = openFixture("plain", false);
    ASSERT_TRUE(tab);
    // These answer whether a restriction stands, so a document with full rights gives false for
    // each of them.
    EXPECT_FALSE(tab->hasPermissionsForCommenting());
    EXPECT_FALSE(tab->hasPermissionsForReadOnly());
    EXPECT_FALSE(tab->hasPermissionsForPageEdit());
    EXPECT_FALSE(tab->checkPermissionThen(ZQMainViewController::PermissionKind::documentChanges, nullptr));
    int beeps = 0;
    tab->beep = [&] { ++beeps; };
    tab->removeOwnerPassword();
    EXPECT_EQ(beeps, 1);
}

TEST_F(PopbarTabTest, UnlockLiftsTheRestrictionsWithTheOwnerPassword)
{
    const auto tab = openFixture("unlock", true);
    ASSERT_TRUE(tab);
    int prompts = 0;
    // The prompt is replaced by a function that answers at once. The answer callback returns
    // whether the password was accepted, which is not needed here because the right one is given
    // first.
    tab->setOwnerPasswordPrompt([&](const QString&, std::function<bool(int, const QString&)> answer) {
        ++prompts;
        answer(0, "owner");
    });
    tab->unlockPDFDocument();
    // The prompt comes in a later pass of the event loop, so nothing can be checked straight after
    // the call.
    waitFor(20);
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(tab->hasPermissionsForCommenting());
}

TEST_F(PopbarTabTest, ClickedLinkGetsTheLinkBarInTheLinkToolOnly)
{
    const auto tab = openFixture("link", false);
    ASSERT_TRUE(tab);
    TPDFListView* view = tab->listView();
    const auto page = view->document()->pageAtIndex(0);
    auto link = std::make_shared<TPDFLinkAnnotation>();
    link->initWithDocument(view->document());
    link->setBounds({100, 500, 120, 40});
    link->setURL(QStringLiteral("https://example.org/a"));
    page->addAnnotation(link);
    // The middle of the link: 100 + 120 / 2 = 160 and 500 + 40 / 2 = 520. It is converted to view
    // coordinates once, before the tools change, which holds as long as the view is not scrolled
    // or zoomed in between.
    const QPoint onLink = view->convertPointFromPage(QPointF(160, 520), page).toPoint();
    ZQNPopAnnotationViewController* bar = ZQNPopAnnotationViewController::shared();

    // The select tool follows links; the link tool picks them for editing.
    const struct {
        const char* name;
        int64_t toolMode, annotationType;
        bool selected;
    } cases[] = {{"select tool", 4, 0, false}, {"link tool", 8, 2, true}};
    // The link tool has to stay the last case: the link it selects, and the bar that comes with
    // it, are what the checks after the loop look at.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the selection, so that a link picked in one case cannot count for the next.
        view->updateActiveAnnotations({});
        view->setToolMode(c.toolMode);
        view->setAnnotationType(c.annotationType);
        QTest::mouseClick(view, Qt::LeftButton, {}, onLink);
        EXPECT_EQ(view->activeAnnotations().size() == 1 && view->activeAnnotations().front() == link, c.selected);
        EXPECT_EQ(shownOn(*tab), c.selected);
    }
    EXPECT_EQ(bar->popType, ListViewPopType::link);
    EXPECT_EQ(bar->linkType, linkDetailType::url);
    EXPECT_EQ(bar->urlInput->properties()->text, QStringLiteral("https://example.org/a"));
    EXPECT_EQ(bar->urlInput->properties()->placeholder, QStringLiteral("https://www.example.com"));

    // The link panel changed the target: the bar shows it and leaves the keyboard where it is.
    view->setFocus();
    link->setURL(QStringLiteral("mailto:someone@example.org"));
    orlo::NotificationCenter::defaultCenter().post(ZQLinkTargets::kLinkAnnotationUpdateNotification);
    // The bar is still in its web view, which has nothing to show for a mail target. The address
    // appears once the e-mail view is opened, without its mailto prefix.
    EXPECT_EQ(bar->urlInput->properties()->text, QString());
    bar->emailLinkButtonClicked();
    EXPECT_EQ(bar->urlInput->properties()->text, QStringLiteral("someone@example.org"));
    EXPECT_EQ(bar->urlInput->properties()->placeholder, QStringLiteral("name@example.com"));
    // A change of language sets the placeholder again and has to pick the one of the view that is
    // open, here the e-mail one and not the web one.
    bar->updateUILanguage();
    EXPECT_EQ(bar->urlInput->properties()->placeholder, QStringLiteral("name@example.com"));
    view->setFocus();
    link->setURL(QStringLiteral("mailto:other@example.org"));
    orlo::NotificationCenter::defaultCenter().post(ZQLinkTargets::kLinkAnnotationUpdateNotification);
    EXPECT_EQ(bar->urlInput->properties()->text, QStringLiteral("other@example.org"));
    // The focus widget may be null, which passes as well: the rule is that new text in the input
    // does not pull the keyboard into the bar.
    QWidget* focus = QApplication::focusWidget();
    EXPECT_FALSE(focus && bar->view()->isAncestorOf(focus));

    // A bar over another selection keeps its controls.
    const auto square = squareOn(*tab);
    view->setToolMode(4);
    view->setAnnotationType(0);
    view->updateActiveAnnotations({square});
    ASSERT_EQ(bar->popType, ListViewPopType::shape);
    // The link's notification is posted while a square is selected. The bar must go by its current
    // kind, or the link controls would replace those of the shape.
    orlo::NotificationCenter::defaultCenter().post(ZQLinkTargets::kLinkAnnotationUpdateNotification);
    EXPECT_FALSE(bar->shapeView->isHidden());
    EXPECT_TRUE(bar->linkUrlDetailView->isHidden());
}

TEST_F(PopbarTabTest, AreaToolsShowTheAreaToolbarAndItsActionsReachTheTab)
{
    const auto tab = openFixture("area", false);
    ASSERT_TRUE(tab);
    TPDFListView* view = tab->listView();
    std::vector<std::pair<int64_t, QRectF>> crops;
    int recognitions = 0, cancels = 0;
    // The hooks take the place of the tab's own actions, so the test records what the toolbar asks
    // for and neither crops a page nor runs a recognition.
    tab->popOperationHooks().cropPageToRect = [&](const std::shared_ptr<TPDFPage>& page, const QRectF& rect) {
        crops.emplace_back(int64_t(page->pageIndex()), rect);
    };
    tab->popOperationHooks().cancelAreaRecognition = [&] { ++cancels; };
    tab->keyHooks().startSelectionRectOCRWithRect = [&](const QRectF&) { ++recognitions; };
    ZQNPopOperationViewController* bar = ZQNPopOperationViewController::shared();
    using Type = ZQNPopOperationViewController::OperationType;
    const QRectF area(100, 400, 200, 100);

    // An annotation's toolbar gives way to the area toolbar.
    view->updateActiveAnnotations({squareOn(*tab)});
    ASSERT_TRUE(shownOn(*tab));
    // Mode 3 is the crop tool and 12 the recognition tool. The area is set after the tool, since
    // leaving a tool drops it, and the reload then picks the type of toolbar from the tool.
    view->setToolMode(3);
    view->setAreaSelection(area, 0);
    tab->reloadPopUIWindow();
    EXPECT_FALSE(shownOn(*tab));
    EXPECT_TRUE(areaToolbarShownOn(*tab));
    EXPECT_EQ(bar->popType, Type::crop);
    // The action hands over the page index and the area in page coordinates exactly as they were
    // selected, and it closes the toolbar by itself.
    bar->cropCurrentCallback();
    ASSERT_EQ(crops.size(), 1u);
    EXPECT_EQ(crops.front(), std::make_pair(int64_t(0), area));
    EXPECT_FALSE(areaToolbarShownOn(*tab));

    // Recognition: clicks in a quick row start one run; Cancel and the close reach the tab.
    view->setToolMode(12);
    view->setAreaSelection(area, 0);
    tab->reloadPopUIWindow();
    EXPECT_TRUE(areaToolbarShownOn(*tab));
    EXPECT_EQ(bar->popType, Type::ocr);
    // Two clicks in a row, before the delayed run has started, have to end in a single run.
    bar->OCRAction();
    bar->OCRAction();
    EXPECT_TRUE(waitUntil([&] { return recognitions > 0; }));
    // Waits for longer than the delay after the first run, so that a second one would have had
    // time to show up in the count.
    waitFor(ZQMainViewController::kAreaRecognitionDelayMs + 100);
    EXPECT_EQ(recognitions, 1);
    // Cancel reports to the tab's hook; the toolbar is checked to be gone after the close below.
    bar->cancelAction();
    EXPECT_EQ(cancels, 1);
    bar->updatePDFViewCallback();
    EXPECT_FALSE(areaToolbarShownOn(*tab));

    // No area, or one of no size: nothing shows.
    for (const QRectF& none : {QRectF(), QRectF(100, 400, 0, 0)}) {
        view->setAreaSelection(none, 0);
        tab->reloadPopUIWindow();
        EXPECT_FALSE(areaToolbarShownOn(*tab));
    }
    // Brings the toolbar up once more, so that the close which follows has something to hide.
    view->setAreaSelection(area, 0);
    tab->reloadPopUIWindow();
    ASSERT_TRUE(areaToolbarShownOn(*tab));
    tab->toggleClosePopUIWindow();
    EXPECT_FALSE(areaToolbarShownOn(*tab));
}

TEST_F(PopbarTabTest, ContentEditingShowsItsOwnToolbar)
{
    const auto file = contentedittest::contentFixture(folder, "content.pdf");
    const auto tab = openShown(contentedittest::qs(file));
    ASSERT_TRUE(tab);
    TPDFListView* view = tab->listView();
    // The mode is set on the view manager first and then announced, as the tab reads it from there
    // when the tool changes.
    tab->viewManager()->setToolMode(ZQPDFToolsMode::edit);
    tab->toolbarToolModeChanged();
    // Editing starts and the page's areas are found in later passes, so both are awaited; taking
    // the first record from an empty list would be undefined.
    ASSERT_TRUE(waitUntil([&] { return view->isEditing() && !editAreaRecords(view->document()->pageAtIndex(0)).empty(); }));
    const auto page = view->document()->pageAtIndex(0);
    const TPDFEditAreaRecord record = editAreaRecords(page).front();
    // A text area is selected by its frame, an area of another kind by its clip.
    view->updateEditingAreas({wrapEditAreaRecord(page, record, record.text ? record.frame : record.clip)});
    ASSERT_FALSE(view->editingAreas().empty());
    // Closes a toolbar that the selection may have brought up already, so that the reload below is
    // what shows it.
    tab->contentEditing()->toggleClosePopUIWindow();

    tab->reloadPopUIWindow();
    EXPECT_TRUE(ZQNContentEditPopToolbarWindow::isShownOn(view->window()));
    tab->toggleClosePopUIWindow();
    EXPECT_FALSE(ZQNContentEditPopToolbarWindow::isShownOn(view->window()));
}

TEST_F(PopbarTabTest, OpenPageMenuHidesTheToolbar)
{
    const auto tab = openFixture("menu", false);
    ASSERT_TRUE(tab);
    TPDFListView* view = tab->listView();
    const auto square = squareOn(*tab);
    view->updateActiveAnnotations({square});
    ASSERT_TRUE(shownOn(*tab));
    // The point (300, 300) lies outside the square, which covers x 100 to 180 and y 500 to 560, so
    // the click is on the page and the selection stays.
    const QPointF at = view->convertPointFromPage(QPointF(300, 300), view->document()->pageAtIndex(0));
    QMouseEvent click(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    tab->PDFListViewMenuForEvent(view, &click, false);
    // The menu opens in a later pass. Reloading before it is up would find no menu and leave the
    // toolbar shown.
    ASSERT_TRUE(waitUntil([&] { return tab->groupListMenuGroup()->isShown(); }));
    tab->reloadPopUIWindow();
    EXPECT_FALSE(shownOn(*tab));
    tab->groupListMenuGroup()->removeGroupView();
    tab->reloadPopUIWindow();
    EXPECT_TRUE(shownOn(*tab));
}

TEST_F(PopbarTabTest, DraggedAreaBringsTheAreaToolbar)
{
    const auto tab = openFixture("drag", false);
    ASSERT_TRUE(tab);
    TPDFListView* view = tab->listView();
    const auto page = view->document()->pageAtIndex(0);
    view->setToolMode(12);
    // Drags from the upper left to the lower right: page y runs upward, so going from 500 to 400
    // is a move down the view.
    const QPoint from = view->convertPointFromPage(QPointF(100, 500), page).toPoint();
    const QPoint to = view->convertPointFromPage(QPointF(300, 400), page).toPoint();
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    // The move event names no button as its cause but has the left one held down, which makes it
    // part of a drag and not a hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), view->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    ASSERT_FALSE(view->selectionRect().isEmpty());
    // No reload is called here: the end of the drag has to bring the toolbar up by itself.
    EXPECT_TRUE(waitUntil([&] { return areaToolbarShownOn(*tab); }));
    ZQNPopOperationViewController* bar = ZQNPopOperationViewController::shared();
    EXPECT_EQ(bar->popType, ZQNPopOperationViewController::OperationType::ocr);
    // Its Cancel and Extract show side by side, each as wide as its text.
    EXPECT_TRUE(waitUntil([&] { return bar->cancelButton->isVisible() && bar->ocrButton->isVisible(); }));
    for (ComponentButton* button : {bar->cancelButton.data(), bar->ocrButton.data()}) {
        // A button without a text counts as an empty string, which has a width of 0.
        EXPECT_GE(button->width(), QFontMetrics(button->font()).horizontalAdvance(button->properties()->buttonText.value_or(QString())));
        EXPECT_GT(button->width(), 28);
    }
    // right() of an integer rectangle is its last pixel column, so the buttons may touch but not
    // overlap.
    EXPECT_LE(bar->cancelButton->geometry().right(), bar->ocrButton->geometry().left());
    EXPECT_GE(bar->operationBox->width(), bar->cancelButton->width() + bar->ocrButton->width());
    // Leaving the tool takes the area and its toolbar away.
    view->setToolMode(4);
    EXPECT_FALSE(areaToolbarShownOn(*tab));
}

TEST_F(PopbarTabTest, TabPlacesTheToolbarsAgainAfterASplitResizeAndAPageChange)
{
    const auto tab = openFixture("follow", false);
    ASSERT_TRUE(tab);
    TPDFListView* view = tab->listView();
    view->updateActiveAnnotations({squareOn(*tab)});
    ASSERT_TRUE(shownOn(*tab));
    ZQNAnnotationPopToolbarWindow* bar = ZQNAnnotationPopToolbarWindow::shared();
    const QPoint placed = bar->pos();

    // A resize of the three panes puts the selection's toolbar back over it.
    bar->move(placed + QPoint(40, 40));
    tab->splitViewDidResizeSubviews(tab->infoContendSplitView());
    EXPECT_EQ(bar->pos(), placed);

    // A page change reloads the floating windows: a toolbar gone meanwhile comes back.
    bar->detach();
    ASSERT_FALSE(shownOn(*tab));
    tab->PDFViewCurrentPageDidChanged();
    EXPECT_TRUE(shownOn(*tab));

    // The area toolbar is placed again once the panes settle.
    view->setToolMode(3);
    view->setAreaSelection(QRectF(100, 400, 200, 100), 0);
    tab->reloadPopUIWindow();
    ASSERT_TRUE(areaToolbarShownOn(*tab));
    // Looked up after the reload, because the area toolbar becomes a child of the window when it
    // is attached.
    auto* area = view->window()->findChild<ZQNOperationPopToolbarWindow*>();
    const QPoint areaPlaced = area->pos();
    // The same check for the area toolbar: it is moved by 30 both ways, and the finished resize
    // has to undo that.
    area->move(areaPlaced + QPoint(30, 30));
    tab->splitViewResizeFinish();
    EXPECT_EQ(area->pos(), areaPlaced);
}

}  // namespace

// The banners' buttons act in their tab: Enter Password on the restriction banner asks for the
// owner password and lifts the restrictions; View All Signatures opens the signatures pane.
TEST_F(PopbarTabTest, TheBannerButtonsActInTheirTab)
{
    const auto tab = openFixture("banners", true);
    ASSERT_TRUE(tab);
    // As the page view's load report leaves the tab: banners, left pane.
    tab->PDFViewDocumentDidLoaded();
    ASSERT_TRUE(waitUntil([&] { return tab->alertTipViewController() && tab->botaViewController(); }));
    ZQNAlertTipViewController* banners = tab->alertTipViewController();
    // The banner appears in a later pass, so its button is not touched before the banner is among
    // those shown.
    ASSERT_TRUE(waitUntil([&] { return banners->shownAlerts().contains(banners->secureComponentAlert); }));
    ASSERT_TRUE(banners->secureComponentAlert->detailButton);
    EXPECT_TRUE(banners->secureComponentAlert->detailButton->isEnabled());

    int prompts = 0;
    // Replaces the password dialog: it gives the owner password at once and counts how often it
    // was asked.
    tab->setOwnerPasswordPrompt([&](const QString&, std::function<bool(int, const QString&)> answer) {
        ++prompts;
        answer(0, "owner");
    });
    banners->componentAlertDidButtonClick(banners->secureComponentAlert, 1);
    // The password is asked for and applied in later passes, so the lifted restriction is awaited
    // before the prompts are counted.
    EXPECT_TRUE(waitUntil([&] { return !tab->hasPermissionsForCommenting(); }));
    EXPECT_EQ(prompts, 1);

    // From the display pane too: it gives the left side back.
    tab->viewManager()->setShowDisplayView(true);
    tab->updatePDFDisplaySettingView();
    banners->componentAlertDidButtonClick(banners->digitalComponentAlert, 1);
    EXPECT_FALSE(tab->viewManager()->showDisplayView());
    EXPECT_EQ(tab->viewManager()->pdfSideBarType(), ZQPDFSidebarType::signature);
    ZQNLeftSideViewController* left = tab->botaViewController();
    ASSERT_TRUE(left);
    EXPECT_FALSE(tab->isLeftPaneCollapsed());
    // The signatures view is made and shown after the pane has been chosen, so a null pointer at
    // first is part of the wait.
    EXPECT_TRUE(waitUntil([&] { return left->signatureViewC() && left->signatureViewC()->isVisible(); }));
}

// A tab opened with its open password is asked for the permission password on a copy that needs
// the open password too: the open password is refused, the owner password lifts the restrictions
// and the banner, from the banner's Enter Password, from a copy the document refuses and from
// Remove Passwords alike; the last goes on to the removal sheet.
TEST_F(PopbarTabTest, TheOwnerPasswordLiftsTheRestrictionsOfATabOpenedWithItsOpenPassword)
{
    // The three ways that lead to the password prompt. Each gets a file and a tab of its own,
    // because a document that has been unlocked could not show the restrictions to the next case.
    enum class From { banner, refusedCopy, removePasswords };
    const struct {
        const char* name;
        From from;
    } cases[] = {{"banner", From::banner}, {"refused-copy", From::refusedCopy}, {"remove-passwords", From::removePasswords}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        const auto plain = folder.makePdf(name + "-plain.pdf");
        // Both passwords are set here: "user" opens the file without the right to print or change
        // it, "owner" gives full rights.
        const auto file = folder.encrypt(plain, name + ".pdf", "user", "owner", 256, {"--print=none", "--modify=none"});
        const auto opened = open(QString::fromStdString(file.string()));
        ASSERT_TRUE(opened);
        // The open password is given before the tab is shown, so the tab starts with the document
        // readable but still restricted.
        ASSERT_TRUE(opened->mainViewControllerObject()->document()->unlockWithPassword(QStringLiteral("user")));
        const auto tab = show(opened);
        ASSERT_TRUE(tab);
        tab->PDFViewDocumentDidLoaded();
        ASSERT_TRUE(waitUntil([&] { return tab->alertTipViewController() != nullptr; }));
        ZQNAlertTipViewController* banners = tab->alertTipViewController();
        const auto bannerShown = [&] { return banners->shownAlerts().contains(banners->secureComponentAlert); };
        ASSERT_TRUE(waitUntil(bannerShown));
        const auto shown = tab->listView()->document();
        // Makes sure that the open password did not lift the restriction, or the checks below
        // would pass without the owner password.
        ASSERT_FALSE(shown->allowsPrinting());

        // The open password comes first on purpose: it is valid for the file, yet it must not be
        // taken for the permission password.
        std::deque<std::pair<int, QString>> answers = {{0, QStringLiteral("user")}, {0, QStringLiteral("owner")}};
        int prompts = 0;
        scriptOwnerPrompt(*tab, answers, prompts);
        switch (c.from) {
        case From::banner:
            banners->componentAlertDidButtonClick(banners->secureComponentAlert, 1);
            break;
        case From::refusedCopy:
            tab->unlockPDFDocument();
            break;
        case From::removePasswords:
            // This way in goes through the toolbar, so the toolbar has to exist and be in its
            // protect mode before the item is clicked.
            tab->initToolbar();
            ASSERT_TRUE(tab->pdfToolbarController());
            tab->viewManager()->setToolMode(ZQPDFToolsMode::protect);
            tab->pdfToolbarController()->reloadToolbarStates();
            // The click answers false because the password has to be asked for first; the removal
            // goes on once the owner password is accepted.
            EXPECT_FALSE(tab->zqPDFToolbarControllerDidToolbarItemClickedEnable(
                QStringLiteral("ZQPDFToolbar_protect_removeSecurity_Identifier")));
            break;
        }
        // The status of the document is awaited first, since the rights checked below change
        // together with it.
        EXPECT_TRUE(waitUntil([&] { return shown->permissionsStatus() == 2; }));
        // One prompt for two answers: the refused password is followed by another try in the same
        // prompt.
        EXPECT_EQ(prompts, 1);
        EXPECT_TRUE(answers.empty()) << "the open password was refused, the owner password taken";
        EXPECT_TRUE(shown->allowsPrinting());
        EXPECT_TRUE(shown->allowsDocumentChanges());
        EXPECT_FALSE(tab->hasPermissionsForReadOnly());
        // The banner goes away in a later pass than the restrictions, so it has a wait of its own.
        EXPECT_TRUE(waitUntil([&] { return !bannerShown(); }));
        // The other two ways end with the lifted restrictions; this one has to carry on by itself
        // to the sheet it was started for.
        if (c.from == From::removePasswords) {
            EXPECT_TRUE(waitUntil([&] { return tab->removePasswordWindowController() != nullptr; }));
        }
    }
}
