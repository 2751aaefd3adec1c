// Toasts and their geometry, the banner stack over a tab's document (fields and redactions found
// by the engine, signature counts from a scripted list, closing, the stack's height), and the
// image tool tip's states on a scripted clock.

#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"
#include "preferences/ZQPDFViewManager.h"
#include "widgets/CustomAlertView.h"
#include "widgets/ZQAnimatedBorderlessWindow.h"
#include "document/ZQNAlertTipViewController.h"
#include "widgets/ZQWindowExtensions.h"
#include "widgets/base/ZQBaseWindow.h"

#include "feedback/ComponentMessage.h"
#include "platform/SettingsStore.h"
#include "support/FixtureFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMap>

#include <gtest/gtest.h>

#include <map>

namespace {

using orlo::test::FixtureFolder;

// Lets real time pass, for checks on what is still there or already gone after a delay. Events are
// handled at least once, even for 0 ms.
void runEventsFor(int ms)
{
    QElapsedTimer waited;
    waited.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    while (waited.elapsed() < ms);
}

// Returns as soon as the condition holds. It is asked once more at the end, so a change made by
// the last round of events still counts.
template <class Predicate>
bool waitUntil(Predicate done, int ms = 3000)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// --- toasts -------------------------------------------------------------------------------------

TEST(ToastTest, TheBoxWrapsAtTheHostsWidthAndIsCutAtItsHeight)
{
    const QString shortText = "Saved";
    const QString longText = QString("word ").repeated(400);
    // The font the toast text is measured in here; the width limits below are compared with it.
    const QFontMetrics metrics(ComponentPropertyInfo::systemFont(16));
    struct Case {
        const char* name;
        QString text;
        QSize host;
        int maxBoxWidth;
        int maxBoxHeight;
    };
    // The limits follow from the host. At 400 x 600 the text wraps at 400 - 80 = 320, so the box
    // is at most 380 wide and 600 - 40 + 30 = 590 high. At 1200 x 300 the wrap width stops at 500
    // instead of 1120, giving at most 560 x 290.
    const Case cases[] = {
        {"short, wide host", shortText, QSize(1000, 600), 500 + 60, 600},
        {"long, narrow host wraps at width - 80", longText, QSize(400, 600), 400 - 80 + 60, 600 - 40 + 30},
        {"long, wide host wraps at 500", longText, QSize(1200, 300), 500 + 60, 300 - 40 + 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSize box = CustomAlertView::boxSizeFor(c.text, c.host);
        EXPECT_LE(box.width(), c.maxBoxWidth);
        EXPECT_LE(box.height(), c.maxBoxHeight);
        // The box must at least hold the short text with its 60 pixels of margin; the 1 forgives
        // rounding.
        EXPECT_GE(box.width(), 60 + metrics.horizontalAdvance("Saved") - 1);
    }
    // Lines break between words, so the widest line may fall short of the wrap width, but by no
    // more than one word.
    EXPECT_GE(CustomAlertView::boxSizeFor(longText, QSize(400, 600)).width(), 400 - 80 + 60 - metrics.horizontalAdvance("word "))
        << "fills the wrap width";
    EXPECT_EQ(CustomAlertView::boxSizeFor(longText, QSize(1200, 300)).height(), 300 - 40 + 30) << "cut";
}

TEST(ToastTest, ShowsCentredOverlapsAndGoesAfterItsTimeline)
{
    QWidget host;
    host.resize(800, 600);
    host.show();
    // A QPointer turns null when the toast deletes itself, which is how the test sees it go.
    QPointer<CustomAlertView> first = CustomAlertView::showToast("Saved", &host);
    ASSERT_TRUE(first);
    const QRect frame = first->geometry();
    EXPECT_NEAR(frame.center().x(), 400, 1);
    EXPECT_NEAR(frame.center().y(), 300, 1);
    EXPECT_EQ(first->label()->geometry(), QRect(15, 15, frame.width() - 30, frame.height() - 30));
    EXPECT_EQ(first->label()->text(), "Saved");
    // The second toast comes at 1.0 s and does not replace the first. Both are up at 2.2 s, the
    // first is gone by 2.8 s, and the second, due to go at about 3.6 s, is checked at 3.9 s.
    runEventsFor(1000);
    QPointer<CustomAlertView> second = CustomAlertView::showToast("Copied", &host);
    runEventsFor(1200);
    EXPECT_TRUE(first && second) << "both up at 2.2 s";
    runEventsFor(600);
    EXPECT_FALSE(first) << "the first goes 2.6 s after it came";
    EXPECT_TRUE(second);
    runEventsFor(1100);
    EXPECT_FALSE(second);
}

TEST(ToastTest, ComponentToastsCentreOnThePointAndTipViewsStayWithoutADuration)
{
    QWidget host;
    host.resize(800, 600);
    host.show();
    ComponentMessage* message =
        ZQNCustomAlertView::showComponentToast(ComponentMessageType::success, "Done", &host, QPointF(300, 200));
    ASSERT_TRUE(message);
    EXPECT_NEAR(message->geometry().center().x(), 300, 1);
    EXPECT_NEAR(message->geometry().center().y(), 200, 1);
    EXPECT_EQ(message->parentWidget(), &host);

    // A duration of 0 means no end, and other durations are in seconds. The label stays a child of
    // the host, which deletes it.
    auto* kept = new QLabel("tip");
    ZQViewFeedback::showToast(kept, &host, 0);
    QPointer<QLabel> going = new QLabel("tip");
    ZQViewFeedback::showToast(going, &host, 0.1);
    EXPECT_EQ(kept->parentWidget(), &host);
    EXPECT_TRUE(waitUntil([&] { return going.isNull(); }, 1500));
    EXPECT_EQ(kept->parentWidget(), &host);
}

TEST(WaitingViewTest, ClicksStopAtTheVeilAndTheWindowLosesOnlyItsFirstVeil)
{
    ZQBaseWindow window;
    window.resize(300, 200);
    window.show();
    QWidget* content = window.contentView();
    // Two veils on the same content view, with an unrelated widget beside them, so that removing
    // too much would show.
    auto* first = new WaitingView(content);
    QPointer<WaitingView> second = new WaitingView(content);
    auto* other = new QWidget(content);
    EXPECT_EQ(first->geometry(), content->rect());
    window.show();
    // A child added to a window that is already up stays hidden until it is shown itself, and the
    // indicator cannot be visible before its veil.
    first->show();
    first->startAnimation();
    EXPECT_TRUE(first->indicator()->isVisible());
    EXPECT_NEAR(first->indicator()->geometry().center().x(), 150, 1);
    first->stopAnimation();
    EXPECT_FALSE(first->indicator()->isVisible());

    QPointer<WaitingView> firstWatch = first;
    ZQWindowExtensions::removeWaitingView(&window);
    // Gives a deferred deletion the chance to happen before the pointers are checked.
    runEventsFor(5);
    EXPECT_FALSE(firstWatch);
    EXPECT_TRUE(second);
    EXPECT_EQ(other->parentWidget(), content);
    EXPECT_FALSE(ZQWindowExtensions::zq_isFullScreen(&window));
}

// --- banners ------------------------------------------------------------------------------------

// A document of `pages` pages with the annotations given by page index.
std::string annotatedPdf(int pages, const std::multimap<int, std::string>& annotations)
{
    // Objects are numbered by their place in the list: 1 is the catalog, 2 the page tree, then the
    // pages and after them the annotations. The page tree is left blank here because its list of
    // kids is only known after the loop.
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
    std::string kids;
    std::vector<std::string> annotObjects;
    // With 3 pages, the pages are objects 3 to 5 and the first annotation is object 6.
    const int firstAnnot = 3 + pages;
    for (int i = 0; i < pages; ++i) {
        kids += std::to_string(3 + i) + " 0 R ";
        std::string annots;
        // One page may have several annotations. The object number is taken before the annotation
        // is added, so the list's size is still the index of the new one.
        for (auto [it, end] = annotations.equal_range(i); it != end; ++it) {
            annots += std::to_string(firstAnnot + int(annotObjects.size())) + " 0 R ";
            annotObjects.push_back("<< /Type /Annot /Subtype /" + it->second + " /Rect [10 10 50 50] >>");
        }
        // A page without annotations gets no /Annots entry at all.
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200]" +
                          (annots.empty() ? std::string() : " /Annots [" + annots + "]") + " >>");
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
    objects.insert(objects.end(), annotObjects.begin(), annotObjects.end());
    return orlo::test::pdfFromObjects(objects);
}

// Wires the banner controller to a host widget and a list view, and records the heights it
// reports. The tests load a document, reload the banners and compare which are shown. The
// controller keeps pointers to the host and list view declared above it, so it is destroyed before
// them.
class BannerTest : public ::testing::Test {
protected:
    FixtureFolder fixtures;
    QWidget host;
    // Declared after the host so that it is destroyed first: one test makes it a child of the
    // host, which would otherwise delete it as its own.
    TPDFListView listView;
    ZQNAlertTipViewController banners;
    // The reported heights in order. An empty list means that nothing was reported, which differs
    // from a report of 0.
    QList<double> heights;

    void SetUp() override
    {
        host.resize(700, 500);
        host.show();
        banners.subView = &host;
        banners.listView = &listView;
        banners.viewManager = std::make_shared<ZQPDFViewManager>();
        banners.heightCallback = [this](double height) { heights << height; };
        // The page test answers at once: no page here is a scan.
        banners.isImagePageAsync = [](const std::shared_ptr<TPDFPage>&, std::function<void(bool)> answer) {
            answer(false);
        };
        banners.view();
    }
    // Writes the bytes to a file first, since documents are opened by path, and then replaces the
    // one in the list view.
    void open(const std::string& name, const std::string& bytes)
    {
        fixtures.writeFile(name, bytes);
        listView.setDocument(TPDFDocument::createWithURL(QString::fromStdString(fixtures.file(name).string())));
    }
    // The search for fields and redactions ends later than the call, so the banners are compared
    // only once it is no longer pending. A failed ASSERT leaves this helper, not the test that
    // called it.
    void reloadAll()
    {
        banners.reloadAllAlerts();
        ASSERT_TRUE(waitUntil([&] { return !banners.isCensusPending(); }));
    }
    // Names in the order of the stack, from the top down.
    QStringList shownNames() const
    {
        QStringList names;
        for (ComponentAlert* alert : banners.shownAlerts())
            names << alert->objectName();
        return names;
    }
};

TEST_F(BannerTest, FieldsAndRedactionsAnywhereInTheFileShowTheirBanners)
{
    struct Case {
        const char* name;
        int pages;
        std::multimap<int, std::string> annotations;
        QStringList shown;
    };
    // The 40-page row has its one field on the last page, so a search that stopped early would
    // miss it. Square and Link annotations must not bring up a banner, and two annotations on one
    // page must both be read.
    const Case cases[] = {
        {"nothing", 3, {{1, "Square"}}, {}},
        {"a field on the last page", 40, {{39, "Widget"}}, {"formComponentAlert"}},
        {"a redaction on the first page", 2, {{0, "Redact"}}, {"redactComponentAlert"}},
        {"both", 5, {{2, "Redact"}, {4, "Widget"}, {4, "Link"}}, {"formComponentAlert", "redactComponentAlert"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heights.clear();
        open(std::string(c.name) + ".pdf", annotatedPdf(c.pages, c.annotations));
        reloadAll();
        EXPECT_EQ(shownNames(), c.shown);
        // A shown banner must have reported a height, which also makes sure that last() below has
        // a value.
        EXPECT_FALSE(heights.isEmpty() && !c.shown.isEmpty());
        if (!c.shown.isEmpty()) {
            // Each banner is 40 high, so the row with both reports 80.
            EXPECT_EQ(heights.last(), 40.0 * c.shown.size());
            EXPECT_EQ(banners.view()->parentWidget(), &host);
            EXPECT_EQ(banners.view()->geometry(), QRect(0, 0, 700, 40 * int(c.shown.size())));
        }
        // The engine answered from the page dictionaries: no page object was made for it.
        EXPECT_FALSE(listView.document()->loadedPageAtIndex(c.pages - 1));
    }
}

TEST_F(BannerTest, AHiddenTabAsksItsDocumentOnceItShows)
{
    // The page view in the window, in a tab that is not shown.
    listView.setParent(&host);
    // The host is already up, so hiding the list view alone makes this the hidden tab.
    listView.hide();
    open("field.pdf", annotatedPdf(3, {{2, "Widget"}}));
    banners.reloadAllAlerts();
    QElapsedTimer waited;
    waited.start();
    // Waits the full time on purpose: the point is that no answer comes while the view is hidden.
    while (waited.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The request is kept rather than dropped, so showing the view is enough to get it answered,
    // without a second reload.
    EXPECT_TRUE(banners.isCensusPending());
    EXPECT_TRUE(shownNames().isEmpty());
    listView.show();
    ASSERT_TRUE(waitUntil([&] { return !banners.isCensusPending(); }));
    EXPECT_EQ(shownNames(), QStringList{"formComponentAlert"});
}

TEST_F(BannerTest, ANestedOrLoopingPageTreeIsWalkedOnce)
{
    struct Case {
        const char* name;
        std::vector<std::string> objects;
        QStringList shown;
    };
    // In the first file the root holds a page and a second tree node, and the field sits on that
    // node's last page, so the walk has to go down a level. In the second, node 2 lists itself
    // among its kids; a walk that did not remember the nodes it had visited would never end.
    const Case cases[] = {
        {"nested, the field on the third page",
         {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 3 >>",
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
          "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R] /Count 2 >>",
          "<< /Type /Page /Parent 4 0 R /MediaBox [0 0 200 200] >>",
          "<< /Type /Page /Parent 4 0 R /MediaBox [0 0 200 200] /Annots [7 0 R] >>",
          "<< /Type /Annot /Subtype /Widget /Rect [10 10 50 50] >>"},
         {"formComponentAlert"}},
        {"a node that holds itself",
         {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 2 0 R] /Count 1 >>",
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R] >>",
          "<< /Type /Annot /Subtype /Redact /Rect [10 10 50 50] >>"},
         {"redactComponentAlert"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(std::string(c.name) + ".pdf", orlo::test::pdfFromObjects(c.objects));
        reloadAll();
        EXPECT_EQ(shownNames(), c.shown);
    }
}

TEST_F(BannerTest, SignatureCountsPickTheWorstStateAndItsCount)
{
    using S = ZQNSignatureSummary;
    // What the flags do can be read from the rows below: without the first a signature is not
    // counted, without the second it is invalid, and without the third it is unknown.
    const S valid{true, true, true};
    const S unknown{true, true, false};
    const S invalid{true, false, false};
    const S unsigned_{false, false, false};
    struct Case {
        const char* name;
        QList<S> signatures;
        bool shown;
        int type;
        QString message;
        ComponentMessageType kind;
    };
    // Invalid (type 0) goes before unknown (1), and unknown before valid (2). The message counts
    // only the signatures in the state that won: two invalid among five give "2 signatures are
    // invalid."
    const Case cases[] = {
        {"one valid, one unknown", {valid, unknown}, true, 1, "1 signature is unknown.", ComponentMessageType::warning},
        {"two invalid, three valid", {invalid, valid, invalid, valid, valid}, true, 0, "2 signatures are invalid.",
         ComponentMessageType::error},
        {"valid only", {valid, valid}, true, 2, "2 signatures are valid.", ComponentMessageType::success},
        {"no signers", {unsigned_, unsigned_}, false, 0, "", ComponentMessageType::info},
        {"none", {}, false, 0, "", ComponentMessageType::info},
    };
    open("plain.pdf", annotatedPdf(1, {}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same controller serves all rows, so the type left by the row before is cleared.
        banners.type = 0;
        banners.signatures = c.signatures;
        banners.reloadDigitalSignatureAlert();
        // The reload settles the banner's content, and the layout then brings the stack up to
        // date.
        banners.layoutAlerts();
        EXPECT_EQ(shownNames().contains("digitalComponentAlert"), c.shown);
        // Without a banner there is no type or message to compare.
        if (!c.shown)
            continue;
        EXPECT_EQ(banners.type, c.type);
        const auto record = banners.digitalComponentAlert->properties();
        EXPECT_EQ(record->subTitle.value_or(""), c.message);
        EXPECT_EQ(record->messageType, c.kind);
        EXPECT_TRUE(banners.digitalComponentAlert->detailButton->isEnabled()) << "View All Signatures opens the pane";
    }
}

TEST_F(BannerTest, ThreeBannersStack120HighAClosedOneStaysAwayAndNoneLeavesTheHost)
{
    // This is only the path; the next line writes the file, which has to happen before it is
    // encrypted.
    const auto unrestricted = fixtures.file("source.pdf");
    fixtures.writeFile("source.pdf", annotatedPdf(2, {{0, "Widget"}, {1, "Redact"}}));
    // Barring changes brings up the secure banner, the fourth beside signature, form and
    // redaction.
    const auto restricted = fixtures.encrypt(unrestricted, "restricted.pdf", "", "owner", 256, {"--modify=none"});
    listView.setDocument(TPDFDocument::createWithURL(QString::fromStdString(restricted.string())));
    // The signature is set by hand, as the file itself has none.
    banners.signatures = {{true, true, true}};
    reloadAll();
    EXPECT_EQ(shownNames(),
              QStringList({"digitalComponentAlert", "formComponentAlert", "secureComponentAlert", "redactComponentAlert"}));
    // Four banners of 40.
    EXPECT_EQ(heights.last(), 160);

    // Closing the form banner keeps it away through reloads; its cancel index does nothing.
    int highlights = 0;
    banners.formFieldHighlightCallback = [&] { ++highlights; };
    banners.componentAlertDidButtonClick(banners.formComponentAlert, 0);
    EXPECT_EQ(highlights, 0);
    banners.componentAlertDidButtonClick(banners.formComponentAlert, 1);
    EXPECT_EQ(highlights, 1);
    banners.componentAlertDidCloseButtonClick(banners.formComponentAlert);
    // The file still has its form field, so this reload would bring the banner back if the closing
    // were not remembered.
    reloadAll();
    EXPECT_EQ(shownNames(), QStringList({"digitalComponentAlert", "secureComponentAlert", "redactComponentAlert"}));
    EXPECT_EQ(heights.last(), 120);
    QList<int> ys;
    for (ComponentAlert* alert : banners.shownAlerts())
        ys << alert->y();
    // The banners below the closed one have moved up, so no gap is left.
    EXPECT_EQ(ys, QList<int>({0, 40, 80}));
    EXPECT_EQ(banners.shownAlerts().first()->width(), 700);

    // The redaction tool takes the stack away.
    listView.setToolMode(9);
    heights.clear();
    banners.layoutAlerts();
    EXPECT_EQ(heights, QList<double>{0});
    EXPECT_FALSE(banners.view()->parentWidget());
    // A second layout with the stack already out of the host must stay silent, so the record is
    // emptied first.
    heights.clear();
    banners.layoutAlerts();
    EXPECT_TRUE(heights.isEmpty()) << "told 0 once, when it was in the host";
    listView.setToolMode(0);

    // Closing them one after another must end as the tool did: height 0 and no parent.
    for (ComponentAlert* alert : banners.shownAlerts())
        banners.componentAlertDidCloseButtonClick(alert);
    EXPECT_TRUE(banners.shownAlerts().isEmpty());
    EXPECT_EQ(heights.last(), 0);
    EXPECT_FALSE(banners.view()->parentWidget());
}

TEST_F(BannerTest, TheScannedPageBannerFollowsThePageTestAndTheToolMode)
{
    open("scan.pdf", annotatedPdf(1, {}));
    bool imagePage = true;
    // Captures the flag by reference, so the test can change the answer between reloads.
    banners.isImagePageAsync = [&](const std::shared_ptr<TPDFPage>&, std::function<void(bool)> answer) { answer(imagePage); };
    banners.reloadOCRAlert();
    EXPECT_TRUE(shownNames().isEmpty()) << "not asked for";
    // The page test alone is not enough: the banner also needs this request.
    banners.isShowOCRAlert = true;
    banners.reloadOCRAlert();
    EXPECT_EQ(shownNames(), QStringList{"OCRComponentAlert"});
    EXPECT_GT(heights.last(), 0);
    imagePage = false;
    banners.reloadOCRAlert();
    EXPECT_TRUE(shownNames().isEmpty());

    imagePage = true;
    // Closing the banner in markup mode withdraws the markup request and leaves the one for edit
    // mode standing.
    banners.viewManager->setToolMode(ZQPDFToolsMode::markup);
    banners.reloadOCRAlert();
    banners.componentAlertDidCloseButtonClick(banners.OCRComponentAlert);
    EXPECT_FALSE(banners.isShowOCRAlert);
    EXPECT_FALSE(banners.isInitiativeShowMarkupOCRAlert);
    EXPECT_TRUE(banners.isInitiativeShowEditOCRAlert);
}

// --- the image tool tip -------------------------------------------------------------------------

// Runs scheduled tasks when told how much time passed.
class ScriptedClock : public ZQPanelClock {
public:
    // Stores the due time on the clock's own scale, not the delay. Ids go up from 1 and are not
    // reused, so a late cancel cannot hit a newer task.
    int schedule(int ms, std::function<void()> task) override
    {
        const int id = ++m_next;
        m_tasks.insert(id, {m_now + ms, std::move(task)});
        return id;
    }
    // Cancelling a task that has already run does nothing, as its id is no longer in the map.
    void cancel(int id) override { m_tasks.remove(id); }
    // Runs what falls due within the span, in order of due time. The search starts afresh after
    // each task, because a task may schedule or cancel others. With advance(200), a task at 150
    // that schedules another 50 later sees that one run in the same call.
    void advance(int ms)
    {
        const int until = m_now + ms;
        for (;;) {
            int due = -1;
            // The map is walked by id and the comparison is strict, so of two tasks due at the
            // same time the one scheduled first runs first.
            for (auto it = m_tasks.cbegin(); it != m_tasks.cend(); ++it)
                if (it->first <= until && (due < 0 || it->first < m_tasks[due].first))
                    due = it.key();
            if (due < 0)
                break;
            // Taken out before it runs, so the task can change the map freely and is not counted
            // as pending.
            auto [at, task] = m_tasks.take(due);
            // Time stands at the due moment while the task runs, so delays it asks for count from
            // there and not from the end of the span.
            m_now = at;
            task();
        }
        // The rest of the span passes even if nothing was due.
        m_now = until;
    }
    int pending() const { return int(m_tasks.size()); }

private:
    int m_now = 0;
    int m_next = 0;
    QMap<int, std::pair<int, std::function<void()>>> m_tasks;
};

// A context with a plain blue picture of a given size. An empty size, such as a default QSize,
// stands for a context that has no picture to show.
class Picture : public ZQImageToolTipContext {
public:
    explicit Picture(QSize size) : m_size(size) {}
    std::optional<QImage> toolTipImage() const override
    {
        if (m_size.isEmpty())
            return std::nullopt;
        QImage image(m_size, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        return image;
    }

private:
    QSize m_size;
};

// Sets up the tip with a scripted clock, a 1000 x 800 screen and a pointer at (100, 100), so
// neither real time nor the real display plays a part. Animations are turned off in the shared
// settings, which makes the opacity jump to its end value, and are turned on again afterwards.
class ToolTipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        orlo::SettingsStore::standard().setValue("SKDisableAnimations", true);
        tip.screenFrameAt = [](const QPointF&) { return QRect(0, 0, 1000, 800); };
        tip.cursorPosition = [] { return QPointF(100, 100); };
    }
    void TearDown() override { orlo::SettingsStore::standard().setValue("SKDisableAnimations", false); }
    // Declared before the tip, which takes it when it is constructed.
    std::shared_ptr<ScriptedClock> clock = std::make_shared<ScriptedClock>();
    ZQImageToolTipWindow tip{clock};
};

TEST_F(ToolTipTest, PendingShownAndHiddenOnTheClock)
{
    const auto page = std::make_shared<Picture>(QSize(120, 80));
    tip.showForImageContext(page, QPointF(200, 300));
    EXPECT_TRUE(tip.isShowPending());
    // One millisecond short of the delay, then the last one: the first tip comes after exactly 1.5
    // s.
    clock->advance(1499);
    EXPECT_FALSE(tip.isVisible());
    clock->advance(1);
    EXPECT_TRUE(tip.isVisible());
    EXPECT_DOUBLE_EQ(tip.alphaValue(), 0.95) << "no fade with animations off";
    // The tip starts 18 below the given point, 300 + 18 = 318, and has the size of the picture.
    EXPECT_EQ(tip.geometry(), QRect(200, 318, 120, 80));

    // A new picture while one shows comes after 0.2 s; the same one changes nothing.
    const auto other = std::make_shared<Picture>(QSize(50, 50));
    tip.showForImageContext(page, QPointF(10, 10));
    EXPECT_FALSE(tip.isShowPending());
    // The point (0, 0) is not used: a tip that replaces a shown one goes to the pointer, 18 below
    // (100, 100).
    tip.showForImageContext(other, QPointF(0, 0));
    clock->advance(200);
    EXPECT_EQ(tip.geometry(), QRect(100, 118, 50, 50)) << "at the pointer";

    // It hides itself 10 s after showing.
    clock->advance(9999);
    EXPECT_TRUE(tip.isVisible());
    clock->advance(1);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_FALSE(tip.context);
}

TEST_F(ToolTipTest, EdgesRepeatedRequestsAndPicturelessContexts)
{
    const QRect screen(0, 0, 1000, 800);
    struct Case {
        const char* name;
        QPointF at;
        QRect frame;
    };
    // For a tip of 200 x 100: at x 950 it would end at 1150, so it is moved left to 1000 - 200 =
    // 800. At y 750 it would end at 868, so it goes above the point, to 750 - 18 - 100 = 632.
    const Case cases[] = {
        {"room below and right", {100, 100}, {100, 118, 200, 100}},
        {"near the right edge", {950, 100}, {800, 118, 200, 100}},
        {"near the bottom edge", {100, 750}, {100, 632, 200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZQImageToolTipWindow::frameFor(QSize(200, 100), c.at, screen), c.frame);
    }

    const auto page = std::make_shared<Picture>(QSize(40, 40));
    tip.showForImageContext(page, QPointF(300, 300));
    // Both calls come while the tip is still pending, so no picture is up yet.
    tip.showForImageContext(page, QPointF(500, 500));
    EXPECT_EQ(tip.point, QPointF(300, 300)) << "the first point stays";
    tip.newShowForImageContext(page, QPointF(500, 500));
    EXPECT_EQ(tip.point, QPointF(500, 500)) << "the second point wins";
    clock->advance(1500);
    EXPECT_EQ(tip.geometry().topLeft(), QPoint(500, 518));

    // A context without a picture asked for while a tip is up: after the short delay the old tip
    // goes and nothing takes its place.
    tip.showForImageContext(std::make_shared<Picture>(QSize()), QPointF(1, 1));
    clock->advance(200);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_FALSE(tip.context);
    // A task left over here could later hide or show a tip that it does not belong to.
    EXPECT_EQ(clock->pending(), 0);
}

TEST(BorderlessPanelTest, AutoHideRestartsOnEachShowingAndZeroStays)
{
    orlo::SettingsStore::standard().setValue("SKDisableAnimations", true);
    auto clock = std::make_shared<ScriptedClock>();
    ZQAnimatedBorderlessWindow panel(QRect(0, 0, 50, 50), clock);
    EXPECT_FALSE(panel.canBecomeKeyWindow());
    // The panel has its initial auto-hide interval here, and a whole minute passes without hiding
    // it.
    panel.fadeIn();
    clock->advance(60000);
    EXPECT_TRUE(panel.isVisible()) << "no auto-hide at 0";

    // In seconds. Shown at 0 s and again at 6 s, the panel is due to go at 16 s: still up at 12 s,
    // past the first showing's 10 s, and gone at 16 s.
    panel.autoHideTimeInterval = 10;
    panel.orderFront();
    clock->advance(6000);
    panel.orderFront();
    clock->advance(6000);
    EXPECT_TRUE(panel.isVisible()) << "the second showing restarted the 10 s";
    clock->advance(4000);
    EXPECT_FALSE(panel.isVisible());

    // With animations the fade-out removes it after 1 s.
    orlo::SettingsStore::standard().setValue("SKDisableAnimations", false);
    // Turns auto-hide off so that only the fade can take the panel away.
    panel.autoHideTimeInterval = 0;
    panel.orderFront();
    panel.fadeOut();
    // The panel stays up while it fades and is removed at the end.
    EXPECT_TRUE(panel.isVisible());
    clock->advance(1000);
    EXPECT_FALSE(panel.isVisible());
    // The fade lowers the opacity, so it has to be restored once the panel is hidden; otherwise
    // the next showing would start out transparent.
    EXPECT_DOUBLE_EQ(panel.alphaValue(), panel.defaultAlphaValue) << "ready for the next showing";

    QImage picture(30, 20, QImage::Format_ARGB32);
    panel.setBackgroundImage(picture);
    EXPECT_EQ(panel.backgroundImage()->size(), QSize(30, 20));
}

}  // namespace
