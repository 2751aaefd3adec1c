// The tab following its page view on real documents: the selection opening, choosing and closing
// the right panel with the floating toolbar, a drag that hides the toolbar and redraws the page's
// thumbnail once it lands, stamps turned from the panel with undo, push-button Print and Reset,
// and the page menu's clipboard, order and alignment rows on a restricted file.
#include "AnnotationPaneTestSupport.h"
#include "SavingTestSupport.h"
#include "SearchTestSupport.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainDocument.h"
#include "document/ZQMainPageViewAnswers.h"
#include "document/ZQMainViewController.h"
#include "menus/ComponentGroup.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/ZQNThumbnail.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "popbar/ZQNAnnotationPopToolbarWindow.h"
#include "popbar/ZQNPopAnnotationViewController.h"
#include "formfields/FormsDigitalSignController.h"
#include "formfields/ZQFormFieldPanel.h"
#include "inputs/ComponentInput.h"
#include "annotations/list/ZQAnnotationInfoModel.h"
#include "annotations/list/ZQAnnotationPageModel.h"
#include "sidebar/annotationlist/ZQAnnotationListController.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "pages/ZQSplitPDFViewController.h"
#include "toolbar/ZQRightSideController.h"
#include "search/ZQNSearchHanddler.h"
#include "support/FormTree.h"
#include "support/WarningCapture.h"
#include "panels/ZQRightSidePanel.h"
#include "widgets/CustomAlertView.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

using savingtest::waitFor;

namespace {

using List = std::vector<std::shared_ptr<TPDFAnnotation>>;

const std::string kHighlight = "<< /Type /Annot /Subtype /Highlight /Rect [72 590 300 640] /QuadPoints [72 640 300 640 72 590 300 590] /C [1 1 0] >>";
const std::string kHighlight2 = "<< /Type /Annot /Subtype /Highlight /Rect [72 500 300 550] /QuadPoints [72 550 300 550 72 500 300 500] /C [0 1 0] >>";
const std::string kSquare = "<< /Type /Annot /Subtype /Square /Rect [320 560 420 620] /C [1 0 0] >>";
const std::string kSquare2 = "<< /Type /Annot /Subtype /Square /Rect [360 480 440 540] /C [0 0 1] >>";
const std::string kRedact = "<< /Type /Annot /Subtype /Redact /Rect [100 300 200 350] >>";
const std::string kRedact2 = "<< /Type /Annot /Subtype /Redact /Rect [100 360 200 400] >>";
const std::string kStamp = "<< /Type /Annot /Subtype /Stamp /Name /Approved /Rect [350 400 500 450] >>";
const std::string kFreeText = "<< /Type /Annot /Subtype /FreeText /Rect [300 660 450 700] /DA (/Helv 12 Tf 0 g) /Contents (words) >>";
const std::string kLink = "<< /Type /Annot /Subtype /Link /Rect [72 690 300 720] /Border [0 0 0] /A << /S /URI /URI (https://example.org/) >> >>";
const std::string kField = "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (typed) /DV (default) /Rect [100 420 250 450] >>";

// A two-page PDF whose first page holds the annotation dictionaries (form fields listed too).
std::filesystem::path pdfWith(const orlo::test::FixtureFolder& folder, const std::string& name, const std::vector<std::string>& annots)
{
    std::string refs, fields;
    for (size_t i = 0; i < annots.size(); ++i) {
        const std::string ref = std::to_string(8 + i) + " 0 R ";
        refs += ref;
        if (annots[i].find("/Widget") != std::string::npos)
            fields += ref;
    }
    const std::string text = "BT /F1 24 Tf 72 700 Td (A page to follow) Tj ET";
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + fields + "] >> >>",
        "<< /Type /Pages /Kids [4 0 R 5 0 R] /Count 2 >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> /Contents 6 0 R /Annots [" + refs + "] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 7 0 R >>",
        "<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "\nendstream",
        "<< /Length 0 >>\nstream\n\nendstream",
    };
    objects.insert(objects.end(), annots.begin(), annots.end());
    folder.writeFile(name, orlo::test::pdfFromObjects(objects));
    return folder.file(name);
}

class FollowTest : public savingtest::SavingTest {
protected:
    orlo::test::FixtureFolder folder;
    std::shared_ptr<ZQMainViewController> tab;
    std::deque<std::pair<int, QString>> answers;
    int prompts = 0;

    void TearDown() override
    {
        store().remove("settingsPanelOpenTypeKey");
        store().remove("settingsShowQuickActionBarKey");
        tab.reset();
        ZQNAnnotationPopToolbarWindow::releaseShared();
        savingtest::SavingTest::TearDown();
    }
    // The fixture opened in a shown tab; `restrictions` are qpdf's, with "owner" as the owner
    // password and no user password.
    void openWith(const std::string& name, const std::vector<std::string>& annots, const std::vector<std::string>& restrictions = {})
    {
        auto file = pdfWith(folder, name + "-plain.pdf", annots);
        if (!restrictions.empty())
            file = folder.encrypt(file, name + ".pdf", "", "owner", 256, restrictions);
        tab = openShown(QString::fromStdString(file.string()));
        ASSERT_TRUE(tab && tab->listView() && tab->listView()->document());
        scriptOwnerPrompt(*tab, answers, prompts);
    }
    // A copy of `bytes` written as `copy` and opened in a shown tab: a file of its own each time,
    // since one open already is not opened again.
    void openCopy(const std::string& copy, const std::string& bytes)
    {
        folder.writeFile(copy, bytes);
        tab = openShown(QString::fromStdString(folder.file(copy).string()));
        ASSERT_TRUE(tab && tab->listView());
    }
    // Form mode with the fields' properties panel shown beside the pages.
    void showFormPanel()
    {
        store().setValue("settingsPanelOpenTypeKey", true);
        tab->viewManager()->setToolMode(ZQPDFToolsMode::form);
        tab->viewManager()->setShowRightSide(true);
        tab->refreshToolbarRightViewInfo();
    }
    TPDFListView& view() { return *tab->listView(); }
    std::shared_ptr<TPDFPage> page(uint64_t index = 0) { return view().document()->pageAtIndex(index); }
    List annotations() { return page() && page()->annotations() ? *page()->annotations() : List{}; }
    List pick(std::initializer_list<size_t> indexes)
    {
        const List all = annotations();
        List chosen;
        for (size_t i : indexes)
            chosen.push_back(all.at(i));
        return chosen;
    }
    bool barShown() { return ZQNAnnotationPopToolbarWindow::isShownOn(view().window()); }
    ZQRightPanelKind panelKind()
    {
        ZQRightSideController* right = tab->rightSideController();
        return right && right->contentViewController() ? right->contentViewController()->kind() : ZQRightPanelKind(-1);
    }
    void postChange(const std::shared_ptr<TPDFAnnotation>& annotation, const QString& keyPath, bool didEnd)
    {
        QVariantMap info{{"keyPath", keyPath}, {"object", QVariant::fromValue(annotation)}};
        if (didEnd)
            info.insert("didEnd", true);
        orlo::NotificationCenter::defaultCenter().post(TPDFListView::kAnnotationsAttributeHasChangeNotification, &view(), info);
    }
    // A right click on the page point, then the row of the list it shows.
    void chooseRow(const QString& key, const QPointF& onPage = {300, 740})
    {
        const QPointF at = view().convertPointFromPage(onPage, page());
        QMouseEvent event(QEvent::MouseButtonPress, at, view().mapToGlobal(at), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        tab->PDFListViewMenuForEvent(&view(), &event, true);
        ComponentGroup* group = tab->groupListMenuGroup();
        ASSERT_TRUE(group);
        // The list is shown from the main queue.
        ASSERT_TRUE(waitUntil([group] { return group->isShown(); }));
        std::function<std::shared_ptr<ComponentMenuitemProperty>(const QList<std::shared_ptr<ComponentMenuitemProperty>>&)> find =
            [&](const QList<std::shared_ptr<ComponentMenuitemProperty>>& items) -> std::shared_ptr<ComponentMenuitemProperty> {
            for (const auto& item : items) {
                if (!item)
                    continue;
                if (item->identifier == ZQMainViewController::kMenuPrefix + key)
                    return item;
                if (auto inner = find(item->subPropertys))
                    return inner;
            }
            return nullptr;
        };
        const auto item = find(group->menuItemArr);
        ASSERT_TRUE(item) << key.toStdString();
        group->removeGroupView();
        tab->componentGroupDidSelectWithGroup(group, item);
        waitFor(30);
    }
};

// --- the selection ----------------------------------------------------------------------------------

TEST_F(FollowTest, TheSelectionOpensChoosesOrClosesTheRightPanel)
{
    // 0, 1 highlights, 2 a rectangle, 3, 4 redaction marks.
    openWith("select", {kHighlight, kHighlight2, kSquare, kRedact, kRedact2});
    ZQPDFViewManager& state = *tab->viewManager();
    struct Case {
        const char* name;
        std::vector<size_t> selected;
        bool autoExpand;
        bool readMode;
        ZQPDFToolsMode mode;
        ZQPDFSubToolMode tool;
        bool shownBefore;
        bool shownAfter;
    };
    const auto markup = ZQPDFToolsMode::markup;
    const auto none = ZQPDFSubToolMode::none;
    const Case cases[] = {
        {"one kind opens", {0, 1}, true, false, markup, none, false, true},
        {"two kinds close", {0, 2}, true, false, markup, none, true, false},
        {"only redactions leave it closed", {3, 4}, true, false, markup, none, false, false},
        {"only redactions leave it open", {3, 4}, true, false, markup, none, true, true},
        {"one kind, auto-expand off", {0, 1}, false, false, markup, none, false, false},
        {"two kinds, auto-expand off", {0, 2}, false, false, markup, none, true, true},
        {"read mode closes", {0}, true, true, markup, none, true, false},
        {"none without a sub-tool closes", {}, true, false, markup, none, true, false},
        {"none with a sub-tool stays", {}, true, false, markup, ZQPDFSubToolMode::highlight, true, true},
        {"none in form mode closes", {}, true, false, ZQPDFToolsMode::form, ZQPDFSubToolMode::highlight, true, false},
        {"none, auto-expand off, stays", {}, false, false, markup, none, true, true},
        {"none with a sub-tool in read mode closes", {}, false, true, markup, ZQPDFSubToolMode::highlight, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start from another selection, so that the view reports the change.
        view().updateActiveAnnotations(c.selected.empty() ? pick({2}) : List{});
        tab->runDeferredNow();
        store().setValue("settingsPanelOpenTypeKey", c.autoExpand);
        state.setToolMode(c.mode);
        state.setSubToolMode(c.tool);
        state.setIsPDFReadMode(c.readMode);
        state.setShowRightSide(c.shownBefore);
        tab->refreshToolbarRightViewInfo();
        List chosen;
        for (size_t i : c.selected)
            chosen.push_back(annotations().at(i));
        view().updateActiveAnnotations(chosen);
        tab->runDeferredNow();
        EXPECT_EQ(state.showRightSide(), c.shownAfter);
        EXPECT_EQ(tab->rightSideController() != nullptr, c.shownAfter);
    }
    state.setIsPDFReadMode(false);
    state.setToolMode(markup);
    state.setSubToolMode(none);

    // Two highlights: the markup panel, with the bar over them.
    store().setValue("settingsPanelOpenTypeKey", true);
    view().updateActiveAnnotations({});
    view().updateActiveAnnotations(pick({0, 1}));
    tab->runDeferredNow();
    EXPECT_EQ(panelKind(), ZQRightPanelKind::markup);
    EXPECT_TRUE(barShown());

    // A burst of changes refreshes the panel once, when it is over.
    ZQRightSidePanel* panel = tab->rightSideController()->contentViewController();
    const int before = panel->reloadCount;
    for (const List& next : {pick({0}), pick({1}), pick({0, 1}), pick({0})})
        view().updateActiveAnnotations(next);
    EXPECT_EQ(panel->reloadCount, before);
    tab->runDeferredNow();
    EXPECT_EQ(panel->reloadCount, before + 1);

    // Nothing selected: the bar goes.
    view().updateActiveAnnotations({});
    EXPECT_FALSE(barShown());
}

TEST_F(FollowTest, APressThatDropsTheSelectionKeepsThePageStillUntilItsDragEnds)
{
    openWith("press", {kHighlight});
    store().setValue("settingsPanelOpenTypeKey", true);
    view().updateActiveAnnotations(pick({0}));
    tab->runDeferredNow();
    ASSERT_TRUE(tab->rightSideController());
    // Through the window, as the pointer gives it, so that the application knows the button is down.
    QWindow* window = view().window()->windowHandle();
    ASSERT_TRUE(window);
    const auto onWindow = [&](QPointF onPage) {
        return view().mapTo(view().window(), view().convertPointFromPage(onPage, page()).toPoint());
    };
    // Over the page's line "A page to follow", away from the highlight.
    const QPointF from(73, 708), to(260, 708);
    const QPoint start = onWindow(from);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    EXPECT_TRUE(view().activeAnnotations().empty());
    waitFor(300);
    EXPECT_TRUE(tab->rightSideController()) << "the pane waits for the release";
    EXPECT_EQ(onWindow(from).x(), start.x()) << "the page stays under the pointer";
    QTest::mouseMove(window, onWindow({160, 708}));
    QTest::mouseMove(window, onWindow(to));
    QTest::mouseRelease(window, Qt::LeftButton, {}, onWindow(to));
    EXPECT_TRUE(waitUntil([&] { return !tab->rightSideController(); }, 2000));
    ASSERT_TRUE(view().currentSelection());
    EXPECT_EQ(view().currentSelection()->string().value_or(QString()).trimmed(), "A page to follow");

    // A mark chosen while the button is down (as a press on it does): the pane comes with the release.
    const QPoint below = onWindow({300, 400});
    QTest::mousePress(window, Qt::LeftButton, {}, below);
    view().updateActiveAnnotations(pick({0}));
    tab->runDeferredNow();
    waitFor(200);
    EXPECT_FALSE(tab->rightSideController());
    QTest::mouseRelease(window, Qt::LeftButton, {}, below);
    EXPECT_TRUE(waitUntil([&] { return tab->rightSideController() != nullptr; }, 2000));
}

TEST_F(FollowTest, ClipboardQuestionsAskARestrictedDocumentsOwnerFirst)
{
    openWith("clipboard", {kSquare, kField}, {"--annotate=n", "--extract=n", "--form=n"});
    TPDFListViewDelegate& answers = *view().pdfListViewDelegate();
    // Cut and paste need commenting, copy needs copying: each asks once and answers no.
    for (const char* type : {"cut", "paste", "copy"}) {
        SCOPED_TRACE(type);
        prompts = 0;
        this->answers = {{1, QString()}};
        EXPECT_FALSE(answers.PDFListViewHaveDocumentAttribute({{"type", QString::fromLatin1(type)}}));
        waitFor(20);
        EXPECT_EQ(prompts, 1);
    }
    // With owner rights everything may go on, a form field too.
    this->answers = {{0, "owner"}};
    EXPECT_FALSE(answers.PDFListViewHaveDocumentAttribute({{"type", "copy"}}));
    waitFor(20);
    ASSERT_NE(view().document()->permissionsStatus(), 1);
    view().updateActiveAnnotations(pick({1}));
    prompts = 0;
    EXPECT_TRUE(answers.PDFListViewHaveDocumentAttribute({{"type", "copy"}}));
    EXPECT_TRUE(answers.PDFListViewHaveDocumentAttribute({{"type", "cut"}}));
    EXPECT_EQ(prompts, 0);
}

// --- changes to annotations ------------------------------------------------------------------------

// A page's thumbnail shows the annotations on it; adding one, removing it, and undoing and redoing
// either draw that page's thumbnail again, and leave the other page's picture as it was.
TEST_F(FollowTest, AThumbnailShowsItsPagesAnnotationsAndAChangeRedrawsThatPageOnly)
{
    openWith("thumbnails", {});
    const std::shared_ptr<TPDFDocument> document = view().document();
    const auto picture = [&](int64_t index) {
        std::optional<QImage> image;
        ZQNThumbnail(document, index).generateImage(false, [&](const QImage& drawn, const std::shared_ptr<TPDFPage>&) {
            if (!image)
                image = drawn;
        });
        EXPECT_TRUE(waitUntil([&] { return image.has_value(); }, 20000));
        ZQNThumbnailManager::waitForIdle();
        return image.value_or(QImage()).convertToFormat(QImage::Format_RGB32);
    };
    const QImage plain = picture(0);
    ASSERT_FALSE(plain.isNull());
    ASSERT_FALSE(picture(1).isNull());
    // The stamp's place on the picture (the letter page drawn 300 pixels wide): two pixels in, and
    // two pixels out for its smoothed edges.
    const QRectF stampBox(350, 400, 150, 50);
    const double scale = plain.width() / 612.0;
    const QRect place = QRectF(stampBox.x() * scale, (792 - stampBox.bottom()) * scale, stampBox.width() * scale,
                               stampBox.height() * scale)
                            .toRect();
    const QRect inside = place.adjusted(2, 2, -2, -2), around = place.adjusted(-2, -2, 2, 2);
    // Pixels that differ from the page without the stamp, inside its place and away from it.
    const auto changed = [&](const QImage& image) {
        std::pair<int, int> counts{0, 0};
        if (image.size() != plain.size())
            return std::pair<int, int>{-1, -1};
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y), q = plain.pixel(x, y);
                if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) <= 40)
                    continue;
                if (inside.contains(x, y))
                    ++counts.first;
                else if (!around.contains(x, y))
                    ++counts.second;
            }
        return counts;
    };
    const QString otherFile = ZQNThumbnail(document, 1).imagePath();
    const QDateTime old = QDateTime::currentDateTime().addDays(-1);
    {
        QFile other(otherFile);
        ASSERT_TRUE(other.open(QIODevice::ReadWrite) && other.setFileTime(old, QFileDevice::FileModificationTime));
    }

    auto stamp = std::make_shared<TPDFStampAnnotation>();
    ASSERT_TRUE(stamp->initWithDocument(document, int64_t(1)));
    orlo::UndoManager& undo = view().undoManager();
    struct Step {
        const char* name;
        std::function<void()> change;
        bool shown;
    };
    const std::vector<Step> steps = {
        {"added",
         [&] {
             view().addAnnotation(stamp, page(0));
             stamp->setBounds(stampBox);
         },
         true},
        {"removed", [&] { view().removeAnnotation(stamp); }, false},
        {"removal undone", [&] { undo.undo(); }, true},
        {"removal redone", [&] { undo.redo(); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        undo.closeEventGroupNow();
        tab->runDeferredNow();
        ZQNThumbnailManager::waitForIdle();
        const auto [within, elsewhere] = changed(picture(0));
        if (step.shown)
            EXPECT_GT(within, inside.width() * inside.height() / 10) << "the stamp shows";
        else
            EXPECT_EQ(within, 0) << "the stamp is gone";
        EXPECT_EQ(elsewhere, 0);
        EXPECT_EQ(QFileInfo(otherFile).lastModified(), old) << "the other page is not drawn again";
    }
}

TEST_F(FollowTest, ADragHidesTheBarUntilItLandsAndRedrawsTheThumbnailOnce)
{
    openWith("drag", {kSquare, kStamp});
    const List all = annotations();
    const auto square = all[0];
    TPDFListViewDelegate& answers = *view().pdfListViewDelegate();
    view().updateActiveAnnotations({square});
    ASSERT_TRUE(barShown());

    answers.PDFListViewMobileAnnotationBegan({}, &view(), {square});
    EXPECT_FALSE(barShown());
    for (int step = 0; step < 5; ++step) {
        answers.PDFListViewMobileAnnotationMove({}, &view(), {square});
        postChange(square, "bounds", false);
    }
    EXPECT_FALSE(barShown());
    tab->runDeferredNow();
    EXPECT_EQ(tab->thumbnailRedrawCount(0), 0);

    answers.PDFListViewMobileAnnotationEnd({}, &view(), {square});
    EXPECT_TRUE(barShown());
    postChange(square, "bounds", true);
    postChange(square, "bounds", true);
    EXPECT_EQ(tab->thumbnailRedrawCount(0), 0);
    tab->runDeferredNow();
    EXPECT_EQ(tab->thumbnailRedrawCount(0), 1);

    // A colour is final at once; a page past the end has no thumbnail.
    postChange(square, "color", false);
    tab->runDeferredNow();
    EXPECT_EQ(tab->thumbnailRedrawCount(0), 2);
    tab->reloadIfThumDataWithPageIndex(2);
    EXPECT_EQ(tab->thumbnailRedrawCount(2), 0);

    // Another document's annotation is not this tab's.
    const auto other = TPDFDocument::createWithURL(QString::fromStdString(pdfWith(folder, "other.pdf", {kSquare}).string()));
    ASSERT_TRUE(other && other->pageAtIndex(0)->annotations());
    postChange(other->pageAtIndex(0)->annotations()->front(), "color", true);
    tab->runDeferredNow();
    EXPECT_EQ(tab->thumbnailRedrawCount(0), 2);

    // A stamp's change reloads the panel, even in the middle of a drag.
    tab->viewManager()->setShowRightSide(true);
    view().updateActiveAnnotations({all[1]});
    tab->runDeferredNow();
    ZQRightSidePanel* panel = tab->rightSideController() ? tab->rightSideController()->contentViewController() : nullptr;
    ASSERT_TRUE(panel);
    const int before = panel->reloadCount;
    postChange(all[1], "bounds", false);
    postChange(all[1], "bounds", false);
    tab->runDeferredNow();
    EXPECT_EQ(panel->reloadCount, before + 1);
}

TEST_F(FollowTest, StampsTurnAQuarterFromThePanelAndUndoTurnsThemBack)
{
    struct Turn {
        int64_t from;
        bool left;
        int64_t to;
    };
    const Turn turns[] = {{-180, true, 90}, {179, false, -91}, {90, false, -180}, {0, true, -90}, {-91, true, 179}};
    for (const Turn& t : turns)
        EXPECT_EQ(ZQMainViewController::turnedRotation(t.from, t.left ? -90 : 90), t.to) << t.from;

    openWith("turn", {kStamp, kFreeText});
    const List all = annotations();
    const auto stamp = all[0];
    const auto words = all[1];
    stamp->updateAnnotationRotation(-180);
    // The panel's request reaches the tab through the host's delegate.
    tab->viewManager()->setShowRightSide(true);
    view().updateActiveAnnotations({stamp});
    tab->runDeferredNow();
    ASSERT_TRUE(tab->rightSideController());
    auto* delegate = dynamic_cast<ZQRightSideControllerDelegate*>(tab->rightSideController()->delegate.data());
    ASSERT_TRUE(delegate);
    delegate->zqRightSideControllerRotateLeft({stamp, words}, &view());
    EXPECT_EQ(stamp->annotationRotation(), 90);
    EXPECT_EQ(words->annotationRotation(), 0);

    orlo::UndoManager& undo = view().undoManager();
    undo.closeEventGroupNow();
    ASSERT_TRUE(undo.canUndo());
    undo.undo();
    EXPECT_EQ(stamp->annotationRotation(), -180);
    undo.redo();
    EXPECT_EQ(stamp->annotationRotation(), 90);
    for (int i = 0; i < 4; ++i)
        delegate->zqRightSideControllerRotateRight({stamp}, &view());
    EXPECT_EQ(stamp->annotationRotation(), 90);
}

TEST_F(FollowTest, ARestrictedDocumentAsksBeforeAStampTurns)
{
    openWith("turn-restricted", {kStamp}, {"--modify=none"});
    const auto stamp = annotations()[0];
    answers = {{1, QString()}};
    tab->zqRightSideControllerRotateRight({stamp}, &view());
    waitFor(20);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(stamp->annotationRotation(), 0);
    EXPECT_FALSE(view().undoManager().canUndo());

    answers = {{0, "owner"}};
    tab->zqRightSideControllerRotateRight({stamp}, &view());
    waitFor(20);
    waitFor(20);
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(stamp->annotationRotation(), 90);
}

// --- push-button actions ------------------------------------------------------------------------------

TEST_F(FollowTest, KitViewAnswersPrintResetAndTheBookmarkRibbon)
{
    openWith("buttons", {kField});
    const std::shared_ptr<TPDFViewDelegate> kitAnswers = view().delegate();
    ASSERT_TRUE(kitAnswers);

    kitAnswers->PDFViewPerformPrint(&view());
    QPrintDialog* panel = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QPrintDialog*>(top); dialog && dialog->isVisible())
                panel = dialog;
        return panel != nullptr;
    }));
    panel->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const auto field = std::dynamic_pointer_cast<TPDFTextWidgetAnnotation>(annotations().at(0));
    ASSERT_TRUE(field);
    ASSERT_EQ(field->stringValue(), "typed");
    kitAnswers->PDFViewPerformReset(&view());
    EXPECT_EQ(field->stringValue(), "default");
    const QList<QJsonObject> saved = annotpanetest::savedAnnotations(*view().document(), folder.file("buttons-saved.pdf"));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(annotpanetest::text(saved.front(), "/V"), "default");

    // A bookmarked page in the book layout wears the app's ribbon, not the kit's own.
    const std::optional<QImage> ribbon = kitAnswers->PDFViewAsBookBookmark();
    ASSERT_TRUE(ribbon && !ribbon->isNull());
    EXPECT_EQ(ribbon->size(), QSize(14, 22));
    EXPECT_EQ(ribbon->pixelColor(7, 2), QColor(250, 30, 93));
    EXPECT_EQ(ribbon->pixelColor(7, 21).alpha(), 0);
}

// --- the page menu's rows on the selection -------------------------------------------------------------

TEST_F(FollowTest, PageMenuRowsActOnTheSelectionAfterTheOwnerPassword)
{
    openWith("rows", {kSquare, kSquare2, kField}, {"--extract=n"});
    const List all = annotations();

    // Copy asks first; the owner password copies the selection once.
    QGuiApplication::clipboard()->clear();
    view().updateActiveAnnotations({all[0]});
    answers = {{0, "owner"}};
    chooseRow("Normal_Copy", {370, 590});
    waitFor(20);
    EXPECT_EQ(prompts, 1);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_FALSE(copied->formats().isEmpty());

    // Now the document grants it: paste at the click adds one, with no prompt.
    prompts = 0;
    view().updateActiveAnnotations({});
    chooseRow("Normal_Past", {200, 700});
    EXPECT_EQ(prompts, 0);
    EXPECT_EQ(annotations().size(), 4u);

    // Bring to Front puts the first rectangle last in the page's order.
    view().updateActiveAnnotations({all[0]});
    chooseRow("Normal_SortFirstAnnotation", {370, 590});
    ASSERT_FALSE(annotations().empty());
    EXPECT_EQ(annotations().back(), all[0]);
    // The saved file lists it last in the page's /Annots.
    const QList<QJsonObject> saved = annotpanetest::savedAnnotations(*view().document(), folder.file("rows-saved.pdf"));
    ASSERT_EQ(saved.size(), 4);
    const QJsonArray rect = saved.back().value("/Rect").toArray();
    ASSERT_EQ(rect.size(), 4);
    EXPECT_NEAR(rect.at(0).toDouble(), 320, 0.01);
    EXPECT_NEAR(rect.at(1).toDouble(), 560, 0.01);

    // Align Left lines the field and a rectangle up on the leftmost edge.
    view().updateActiveAnnotations({all[2], all[1]});
    chooseRow("Normal_LeftAlight", {170, 435});
    EXPECT_NEAR(all[2]->bounds().left(), 100, 0.01);
    EXPECT_NEAR(all[1]->bounds().left(), 100, 0.01);
}

TEST_F(FollowTest, ShowTheBarAsksForItOnceWithTheQuickBarOff)
{
    openWith("showbar", {kSquare});
    store().setValue("settingsShowQuickActionBarKey", false);
    // The right panel stays as it is: opening it would place the bar again.
    store().setValue("settingsPanelOpenTypeKey", false);
    view().updateActiveAnnotations(pick({0}));
    tab->runDeferredNow();
    EXPECT_FALSE(barShown());
    chooseRow("Normal_ShowPopUI", {370, 590});
    EXPECT_TRUE(barShown());
    tab->reloadPopUIWindow();
    EXPECT_FALSE(barShown());
}

// --- the left pane ----------------------------------------------------------------------------------------

TEST_F(FollowTest, TheLeftPaneTurnsThePageAndReportsEdits)
{
    openWith("left", {kSquare});
    tab->toggleOpenLeftSideWithPdfSideBarType(int64_t(ZQPDFSidebarType::thumbnail));
    ASSERT_TRUE(waitUntil([&] { return tab->botaViewController() && tab->botaViewController()->leftSideViewDelegate; }));
    ZQNLeftSideViewControllerDelegate& answers = *tab->botaViewController()->leftSideViewDelegate;

    answers.changeSelectePageLeftSideViewControllerWithLeftSideViewController(nullptr, 1);
    EXPECT_TRUE(waitUntil([&] { return view().currentPageIndex() == 1; }));

    // Pages may be turned from the thumbnails except while page content is edited.
    EXPECT_EQ(answers.thumnailViewControllerIsNoSupportRotatePageWithThumnailViewController(nullptr), false);
    view().setIsEditing(true);
    EXPECT_EQ(answers.thumnailViewControllerIsNoSupportRotatePageWithThumnailViewController(nullptr), true);
    view().setIsEditing(false);

    ASSERT_FALSE(tab->model().isPDFDocumentEdited);
    answers.leftSideViewControllerWithAnnotationListControllerDidInfoUpdated(nullptr);
    EXPECT_TRUE(tab->model().isPDFDocumentEdited);
}

TEST_F(FollowTest, AChangedAnnotationOpensItsGroupInTheAnnotationList)
{
    openWith("list", {kSquare, kHighlight});
    tab->toggleOpenLeftSideWithPdfSideBarType(int64_t(ZQPDFSidebarType::annotation));
    ZQAnnotationListController* list = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        list = tab->botaViewController() ? tab->botaViewController()->findChild<ZQAnnotationListController*>() : nullptr;
        return list && !list->annotManager.allPageModes.empty();
    }));
    const auto group = list->annotManager.allPageModes.front();
    group->isExpand = false;
    // A change in the middle of a drag opens it too: the list shows what is being moved.
    postChange(annotations().at(0), "bounds", false);
    EXPECT_TRUE(group->isExpand);
    EXPECT_EQ(tab->thumbnailRedrawCount(0), 0);
}

// The search runs off the main thread; the annotations of the pages it reads reach the tab's
// annotation list on the main thread only, where its timers live.
TEST_F(FollowTest, ASearchBesideTheAnnotationListLeavesItsTimersToTheMainThread)
{
    openWith("search", {kLink, kLink, kLink, kSquare});
    tab->toggleOpenLeftSideWithPdfSideBarType(int64_t(ZQPDFSidebarType::annotation));
    ASSERT_TRUE(waitUntil([&] {
        auto* list = tab->botaViewController() ? tab->botaViewController()->findChild<ZQAnnotationListController*>() : nullptr;
        return list && !list->annotManager.allPageModes.empty();
    }));
    const orlo::test::WarningCapture warnings;
    const auto clock = std::make_shared<searchtest::ManualClock>();
    const auto engine = ZQNSearchHanddler::create(clock);
    engine->pdfView = &view();
    bool done = false;
    engine->search(QStringLiteral("follow"), false, false, nullptr, [&](const ZQSearchSections&) { done = true; });
    clock->advance(std::chrono::milliseconds(500));
    ASSERT_TRUE(waitUntil([&] { return done; }));
    waitFor(30);
    EXPECT_EQ(engine->resultCount, 1);
    // Qt's complaints: a timer started or stopped from another thread, a child made for a parent
    // of a different thread, a timer on a thread without an event loop.
    const QStringList offThread = warnings.lines().filter(QStringLiteral("thread"), Qt::CaseInsensitive);
    EXPECT_TRUE(offThread.isEmpty()) << offThread.size() << " warnings, the first: " << offThread.value(0).toStdString();
}

// --- the kit view's reports ------------------------------------------------------------------------------

TEST_F(FollowTest, InStepSplitViewsTheSecondFollowsTheMainZoomFromItsSecondStep)
{
    openWith("split", {});
    tab->viewManager()->setSplitPDFFileURL(QString::fromStdString(folder.makePdf("second.pdf", 3).string()));
    view().setViewSplitMode(2);
    tab->displayViewControllerDidSplitModeChanged();
    ASSERT_TRUE(tab->splitPDFController() && tab->splitPDFController()->pdfView());
    TPDFListView& second = *tab->splitPDFController()->pdfView();
    waitFor(ZQMainViewController::kSplitScaleDelayMs + 100);
    for (const bool sync : {true, false}) {
        SCOPED_TRACE(sync ? "in step" : "apart");
        tab->viewManager()->setSplitSyncScroll(sync);
        second.setScaleFactor(1.0);
        tab->pdfUpdatedFinish();
        // The first step only makes the main view the leader; the second is copied.
        view().setScaleFactor(1.5);
        EXPECT_NEAR(second.scaleFactor(), 1.0, 1e-6);
        view().setScaleFactor(2.0);
        EXPECT_NEAR(second.scaleFactor(), sync ? 2.0 : 1.0, 1e-6);
        // Once the burst is over, the next zoom starts over.
        tab->runDeferredNow();
        view().setScaleFactor(1.25);
        EXPECT_NEAR(second.scaleFactor(), sync ? 2.0 : 1.0, 1e-6);
        tab->runDeferredNow();
    }
}

}  // namespace

// --- form fields ----------------------------------------------------------------------------------

// A field renamed in the properties panel shows its new name on the floating toolbar at once, as
// the panel does, whatever kind of field it is.
TEST_F(FollowTest, AFieldRenamedInThePanelShowsItsNewNameOnTheToolbar)
{
    const auto widget = [](const std::string& entries, int y) {
        return "<< /Type /Annot /Subtype /Widget " + entries + " /Rect [100 " + std::to_string(y) + " 250 " +
               std::to_string(y + 24) + "] >>";
    };
    openWith("rename", {widget("/FT /Tx /T (name) /V (typed)", 600), widget("/FT /Btn /T (agree) /V /Off /AS /Off", 560),
                        widget("/FT /Btn /Ff 32768 /T (color) /V /Off /AS /Off", 520),
                        widget("/FT /Btn /Ff 65536 /T (go)", 480), widget("/FT /Ch /T (fruit) /Opt [(Apple) (Pear)]", 440),
                        widget("/FT /Sig /T (sig)", 400)});
    ZQPDFViewManager& state = *tab->viewManager();
    store().setValue("settingsPanelOpenTypeKey", true);
    state.setToolMode(ZQPDFToolsMode::form);
    state.setShowRightSide(true);
    tab->refreshToolbarRightViewInfo();
    const struct {
        const char* name;
        ZQRightPanelKind panel;
    } cases[] = {
        {"name", ZQRightPanelKind::formText},   {"agree", ZQRightPanelKind::formCheckBox},
        {"color", ZQRightPanelKind::formRadio}, {"go", ZQRightPanelKind::formButton},
        {"fruit", ZQRightPanelKind::formList},  {"sig", ZQRightPanelKind::formDigitalSign},
    };
    ZQNPopAnnotationViewController* bar = ZQNPopAnnotationViewController::shared();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        view().updateActiveAnnotations({});
        view().updateActiveAnnotations(pick({i}));
        tab->runDeferredNow();
        ASSERT_EQ(panelKind(), cases[i].panel);
        ASSERT_TRUE(barShown());
        ASSERT_EQ(bar->fildNameInput->properties()->text.toStdString(), cases[i].name);

        ZQRightSidePanel* panel = tab->rightSideController()->contentViewController();
        const QString renamed = QString::fromLatin1(cases[i].name) + QStringLiteral(" renamed");
        if (auto* field = qobject_cast<ZQFormFieldPanel*>(panel)) {
            field->nameInput->properties()->text = renamed;
            field->componentInputDidEndEditing(field->nameInput);
        } else {
            auto* signature = qobject_cast<FormsDigitalSignController*>(panel);
            ASSERT_TRUE(signature);
            signature->nameInput->properties()->text = renamed;
            signature->componentInputDidEndEditing(signature->nameInput);
        }
        const auto field = std::dynamic_pointer_cast<TPDFWidgetAnnotation>(pick({i}).front());
        ASSERT_TRUE(field);
        EXPECT_EQ(field->fieldName().toStdString(), renamed.toStdString());
        EXPECT_TRUE(barShown());
        EXPECT_EQ(bar->fildNameInput->properties()->text.toStdString(), renamed.toStdString());
    }
}

namespace {

// The name box of the field panel the tab shows; null for any other panel.
ComponentInput* panelNameInput(ZQMainViewController& tab)
{
    ZQRightSidePanel* panel = tab.rightSideController() ? tab.rightSideController()->contentViewController() : nullptr;
    if (auto* field = qobject_cast<ZQFormFieldPanel*>(panel))
        return field->nameInput;
    if (auto* signature = qobject_cast<FormsDigitalSignController*>(panel))
        return signature->nameInput;
    return nullptr;
}

// Types the name into the box as a user does: the box takes the focus, its text is selected,
// each key changes it, Return ends the editing.
void typeName(ComponentInput& input, const QString& name)
{
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(input.inputField, &in);
    input.inputField->selectAll();
    QTest::keyClicks(input.inputField, name);
    QTest::keyClick(input.inputField, Qt::Key_Return);
}

}  // namespace

// A field renamed in its properties panel or on the floating toolbar over it, of whatever kind,
// is one undo step, taken when the typing ends, and it marks the tab edited; Undo gives the file
// the old name back and leaves the tab as saved, Redo the new one.
TEST_F(FollowTest, AFieldRenamedInThePanelOrOnTheToolbarIsOneUndoStepThatMarksTheTab)
{
    const auto widget = [](const std::string& entries, int y) {
        return "<< /Type /Annot /Subtype /Widget " + entries + " /Rect [100 " + std::to_string(y) + " 250 " +
               std::to_string(y + 24) + "] >>";
    };
    openWith("undo-rename", {widget("/FT /Tx /T (name) /V (typed)", 600), widget("/FT /Btn /T (agree) /V /Off /AS /Off", 560),
                             widget("/FT /Btn /Ff 32768 /T (color) /V /Off /AS /Off", 520),
                             widget("/FT /Btn /Ff 65536 /T (go)", 480), widget("/FT /Ch /T (fruit) /Opt [(Apple) (Pear)]", 440),
                             widget("/FT /Sig /T (sig)", 400)});
    showFormPanel();
    const std::shared_ptr<ZQMainDocument> document = tab->myDocument();
    ASSERT_TRUE(document);
    orlo::UndoManager& undo = view().undoManager();
    // Each field's /T, and what the form tree shows of it after its name.
    const struct {
        const char* name;
        const char* rest;
    } fields[] = {{"name", "@100"}, {"agree", "@100"}, {"color", "@100"}, {"go", "@100"}, {"fruit", "@100{Apple,Pear}"}, {"sig", "@100"}};
    int round = 0;
    // The form's fields by their /T, in the order of /Fields, in the saved file.
    const auto savedFields = [&] {
        const auto saved = folder.file("rename" + std::to_string(round++) + ".pdf");
        EXPECT_TRUE(view().document()->writeToFile(QString::fromStdString(saved.string())));
        EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", saved.string()}).exitCode, 0);
        return orlo::test::formTree(saved).at(0);
    };
    const auto fieldsNamed = [&](size_t renamed, const std::string& name) {
        std::string line = "Fields:";
        for (size_t k = 0; k < std::size(fields); ++k)
            line += " " + (k == renamed ? name : std::string(fields[k].name)) + fields[k].rest;
        return line;
    };
    const std::string original = savedFields();
    ASSERT_EQ(original, fieldsNamed(std::size(fields), {}));
    for (size_t i = 0; i < std::size(fields) * 2; ++i) {
        const bool onToolbar = i >= std::size(fields);
        const size_t f = i % std::size(fields);
        SCOPED_TRACE(std::string(fields[f].name) + (onToolbar ? " on the toolbar" : " in the panel"));
        view().updateActiveAnnotations({});
        view().updateActiveAnnotations(pick({f}));
        tab->runDeferredNow();
        ASSERT_TRUE(barShown());
        ComponentInput* input = onToolbar ? ZQNPopAnnotationViewController::shared()->fildNameInput.data() : panelNameInput(*tab);
        ASSERT_TRUE(input);
        ASSERT_FALSE(undo.canUndo());
        ASSERT_FALSE(document->isDocumentEdited());

        const QString renamed = QStringLiteral("new ") + QString::fromLatin1(fields[f].name);
        typeName(*input, renamed);
        const auto field = std::dynamic_pointer_cast<TPDFWidgetAnnotation>(pick({f}).front());
        ASSERT_TRUE(field);
        EXPECT_EQ(field->fieldName().toStdString(), renamed.toStdString());
        EXPECT_TRUE(undo.canUndo());
        EXPECT_TRUE(document->isDocumentEdited());
        const std::string after = fieldsNamed(f, renamed.toStdString());
        EXPECT_EQ(savedFields(), after);

        ASSERT_TRUE(undo.undo());
        EXPECT_EQ(field->fieldName().toStdString(), fields[f].name);
        EXPECT_EQ(savedFields(), original);
        EXPECT_FALSE(undo.canUndo()) << "the keys typed are one step";
        EXPECT_FALSE(document->isDocumentEdited());
        ASSERT_TRUE(undo.redo());
        EXPECT_EQ(field->fieldName().toStdString(), renamed.toStdString());
        EXPECT_EQ(savedFields(), after);
        EXPECT_TRUE(document->isDocumentEdited());
        ASSERT_TRUE(undo.undo());
    }
}

// A widget of a field shown more than once, renamed in the panel, renames its field: every widget
// of it takes the name, no widget becomes a field of its own inside it, and another reader sees
// one field of the new name. The name is unique against the other fields only; Undo puts the
// old name back.
TEST_F(FollowTest, AWidgetOfAFieldOfSeveralRenamedInThePanelRenamesTheField)
{
    const auto fixture = orlo::test::twoWidgetFieldsPdf();
    const std::vector<std::string>& original = orlo::test::kTwoWidgetFieldsTree;
    using Places = std::vector<std::pair<uint64_t, size_t>>;  // page and place in its annotations
    const Places name = {{0, 0}, {1, 0}}, agree = {{0, 1}, {0, 2}};
    const struct {
        const char* name;
        Places selected;
        const char* typed;
        Places field;                    // the widgets of the field renamed
        const char* named;               // the name they show
        std::vector<std::string> after;  // the form tree
        const char* fields;              // as pdftk reads them
    } cases[] = {
        {"the text field's widget on the second page", {{1, 0}}, "Full name", name, "Full name",
         {"Fields: Full name[@300,@400] Agree[@100,@140]", "CO: ", "Annots: 300,100,140"}, "Agree Yes | Full name Ann"},
        {"one of the check box's widgets", {{0, 2}}, "Consent", agree, "Consent",
         {"Fields: Name[@300,@400] Consent[@100,@140]", "CO: ", "Annots: 300,100,140"}, "Consent Yes | Name Ann"},
        {"both of the check box's widgets", agree, "Consent", agree, "Consent",
         {"Fields: Name[@300,@400] Consent[@100,@140]", "CO: ", "Annots: 300,100,140"}, "Consent Yes | Name Ann"},
        {"a widget given the name of another field", {{0, 0}}, "Agree", name, "Agree#1",
         {"Fields: Agree#1[@300,@400] Agree[@100,@140]", "CO: ", "Annots: 300,100,140"}, "Agree Yes | Agree#1 Ann"},
        {"a widget given the name its field has", {{1, 0}}, "Name", name, "Name", original, "Agree Yes | Name Ann"},
    };
    int opened = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openCopy("shown twice " + std::to_string(opened++) + ".pdf", fixture));
        showFormPanel();
        orlo::UndoManager& undo = view().undoManager();
        int round = 0;
        const auto saved = [&] {
            const auto file = folder.file(std::to_string(opened) + " state" + std::to_string(round++) + ".pdf");
            EXPECT_TRUE(view().document()->writeToFile(QString::fromStdString(file.string())));
            EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", file.string()}).exitCode, 0);
            return file;
        };
        ASSERT_EQ(orlo::test::formTree(saved()), original);
        List selected;
        for (const auto& [index, place] : c.selected) {
            ASSERT_TRUE(page(index)->annotations());
            selected.push_back(page(index)->annotations()->at(place));
        }
        view().updateActiveAnnotations(selected);
        tab->runDeferredNow();
        ComponentInput* input = panelNameInput(*tab);
        ASSERT_TRUE(input);
        typeName(*input, QString::fromUtf8(c.typed));

        const auto file = saved();
        EXPECT_EQ(orlo::test::formTree(file), c.after);
        EXPECT_EQ(orlo::test::pdftkFields(file), c.fields);
        // Every widget of the field shows the name, on either page.
        for (const auto& [index, place] : c.field)
            EXPECT_EQ(std::dynamic_pointer_cast<TPDFWidgetAnnotation>(page(index)->annotations()->at(place))->fieldName().toStdString(),
                      c.named);
        if (c.after == original) {
            EXPECT_FALSE(undo.canUndo()) << "nothing changed";
            continue;
        }
        ASSERT_TRUE(undo.undo());
        EXPECT_FALSE(undo.canUndo()) << "one step";
        EXPECT_EQ(orlo::test::formTree(saved()), original) << "undone";
        ASSERT_TRUE(undo.redo());
        EXPECT_EQ(orlo::test::formTree(saved()), c.after) << "redone";
    }
}

// A name typed with dots is the field's full name: where the part before the last dot is the
// field's parent, the field keeps its parent and takes the last part, in the panel of its kind
// and in the signature field's panel that renames while the keys are typed. Any other name with
// dots would give a name nobody typed: it is refused with a message, and the file, the undo
// steps and the tab stay as they were.
TEST_F(FollowTest, ANameTypedWithDotsIsTheFullNameOrIsRefused)
{
    const std::string face = "<< /Type /XObject /Subtype /Form /BBox [0 0 18 18] /Length 3 >>\nstream\n0 g\nendstream";
    const auto widget = [](const std::string& entries, int left) {
        return "<< /Type /Annot /Subtype /Widget /P 3 0 R " + entries + " /Rect [" + std::to_string(left) + " 600 " +
               std::to_string(left + 40) + " 620] >>";
    };
    const auto fixture = orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 8 0 R 9 0 R] /DA (/Helv 12 Tf 0 g) >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [6 0 R 7 0 R 8 0 R 10 0 R 11 0 R] >>",
        face,
        "<< /T (a) /Kids [6 0 R 7 0 R 10 0 R] >>",
        widget("/Parent 5 0 R /FT /Tx /T (b) /V (bee)", 300),
        widget("/Parent 5 0 R /FT /Sig /T (sign)", 200),
        widget("/FT /Tx /T (c) /V (sea)", 100),
        "<< /FT /Btn /Ff 49152 /T (size) /V /S /Kids [11 0 R] >>",
        widget("/Parent 5 0 R /FT /Btn /T (agree) /AS /Off /AP << /N << /Yes 4 0 R /Off 4 0 R >> >>", 150),
        widget("/Parent 9 0 R /AS /S /AP << /N << /S 4 0 R /Off 4 0 R >> >>", 50),
    });
    const std::string original = "Fields: a[b@300,sign@200,agree@150] c@100 size[@50]";
    const struct {
        const char* name;
        size_t selected;  // the widget by its place in the page's annotations
        const char* typed;
        const char* named;  // the full name it has after, the name before when refused
        const char* after;  // the form's fields; empty when refused
    } cases[] = {
        {"its parent's name before the dot", 0, "a.c", "a.c", "Fields: a[c@300,sign@200,agree@150] c@100 size[@50]"},
        {"a name without dots, under its parent", 0, "d", "a.d", "Fields: a[d@300,sign@200,agree@150] c@100 size[@50]"},
        {"the full name of another field, made unique", 0, "a.agree", "a.agree#1",
         "Fields: a[agree#1@300,sign@200,agree@150] c@100 size[@50]"},
        {"a check box under the parent", 3, "a.consent", "a.consent", "Fields: a[b@300,sign@200,consent@150] c@100 size[@50]"},
        {"a signature field, renamed while typing", 1, "a.signed", "a.signed",
         "Fields: a[b@300,signed@200,agree@150] c@100 size[@50]"},
        {"another parent", 0, "x.c", "a.b", ""},
        {"a parent for a field at the top", 2, "a.c", "c", ""},
        {"an empty last part", 0, "a.", "a.b", ""},
        {"a signature field given another parent while typing", 1, "x.sign", "a.sign", ""},
        {"a radio button's group", 4, "a.size", "size", ""},
    };
    int opened = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openCopy("dotted " + std::to_string(opened++) + ".pdf", fixture));
        showFormPanel();
        const std::shared_ptr<ZQMainDocument> document = tab->myDocument();
        ASSERT_TRUE(document);
        orlo::UndoManager& undo = view().undoManager();
        int round = 0;
        const auto savedFields = [&] {
            const auto file = folder.file(std::to_string(opened) + " state" + std::to_string(round++) + ".pdf");
            EXPECT_TRUE(view().document()->writeToFile(QString::fromStdString(file.string())));
            EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", file.string()}).exitCode, 0);
            return orlo::test::formTree(file).at(0);
        };
        ASSERT_EQ(savedFields(), original);
        const auto field = std::dynamic_pointer_cast<TPDFWidgetAnnotation>(page(0)->annotations()->at(c.selected));
        ASSERT_TRUE(field);
        view().updateActiveAnnotations({field});
        tab->runDeferredNow();
        ComponentInput* input = panelNameInput(*tab);
        ASSERT_TRUE(input);
        const auto toasts = [&] { return view().findChildren<CustomAlertView*>().size(); };
        const auto before = toasts();
        typeName(*input, QString::fromUtf8(c.typed));

        EXPECT_EQ(field->fieldName().toStdString(), c.named);
        const bool refused = std::string(c.after).empty();
        EXPECT_EQ(savedFields(), refused ? original : c.after);
        EXPECT_EQ(toasts() > before, refused) << "a refused name is told";
        EXPECT_EQ(undo.canUndo(), !refused);
        EXPECT_EQ(document->isDocumentEdited(), !refused);
        if (refused)
            continue;
        ASSERT_TRUE(undo.undo());
        EXPECT_FALSE(undo.canUndo()) << "one step";
        EXPECT_EQ(savedFields(), original) << "undone";
    }
}
