/*
 * Builds a small four-page PDF in a temporary folder, shows it in a real view and drives that view
 * with synthetic mouse and key events, then checks selection, scrolling, links, buttons, the
 * clipboard and drawn pixels. The fixture loads the document, binds it to the view and installs a
 * recording delegate and URL opener, so a test can read afterwards what the view asked for and
 * tried to open. Page points are turned into view positions at the moment of sending, so a target
 * has to be scrolled into view before it is clicked. Much of the view's work finishes later, which
 * is why tests drain the main queue or spin until a condition holds before they check a result.
 */
#include "KitTestHelpers.h"

#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "document/TPDFDocument.h"
#include "navigation/TPDFAction.h"
#include "navigation/TPDFDestination.h"
#include "page/TPDFPage.h"
#include "text/TPDFSelection.h"
#include "view/TPDFView.h"
#include "view/TPDFViewHighlightedSelectionView.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

using orlo::test::FixtureFolder;

// Length counts the content alone: the newline after the stream keyword and the one before
// endstream lie outside it. Content of 5 bytes therefore gives Length 5.
std::string stream(const std::string& content)
{
    return "<</Length " + std::to_string(content.size()) + ">> stream\n" + content + "\nendstream";
}

// Four pages of two text lines; the first also has two overlapping images (the second painted
// later) and a row of links, the second push buttons and a hidden link, the third a check box.
// Objects: pages 10-13, font 100, contents 101-104, images 105-106, links 107-113, buttons and
// hidden link 114-119, check box 120 with its appearance 121.
std::filesystem::path linkDocument(const FixtureFolder& folder, const std::string& name = "links.pdf")
{
    // Td moves are relative, so the second line has its baseline at 700 - 40 = 660. Each cm matrix
    // scales the unit image to 100 by 100 points, giving squares from 300 to 400 and from 350 to
    // 450 in both directions. They share the square from 350 to 400, which the image test relies
    // on. The q and Q pairs keep the first matrix from affecting the second image.
    const std::string first = "BT /F1 24 Tf 72 700 Td (Hello world) Tj 0 -40 Td (Second line here) Tj ET\n"
                              "q 100 0 0 100 300 300 cm /Im1 Do Q q 100 0 0 100 350 350 cm /Im2 Do Q";
    // The baselines are the same as on the first page, so the point (80, 708) hits the first word
    // on every page.
    auto text = [](int n) {
        return "BT /F1 24 Tf 72 700 Td (Page " + std::to_string(n) + " top) Tj 0 -40 Td (more words) Tj ET";
    };
    const std::string common = "/MediaBox[0 0 612 792]/Resources<</Font<</F1 100 0 R>>/XObject<</Im1 105 0 R/Im2 106 0 R>>>>";
    // The rectangle is lower left x and y, then upper right x and y, in page points. The target is
    // raw dictionary text, so a caller can pass an action, a direct destination or extra keys such
    // as flags.
    auto link = [](const std::string& rect, const std::string& target) {
        return "<</Type/Annot/Subtype/Link/Border[0 0 0]/Rect[" + rect + "]" + target + ">>";
    };
    // The flag value 65536 is what makes a button field a push button; the check box below leaves
    // it out. The field name takes the first three characters of the rectangle, so "200 400 300
    // 430" gives b200.
    auto button = [](const std::string& rect, const std::string& action) {
        return "<</Type/Annot/Subtype/Widget/FT/Btn/Ff 65536/T(b" + rect.substr(0, 3) + ")/Rect[" + rect + "]" + action + ">>";
    };
    // One RGB pixel at 8 bits per component takes exactly the 3 bytes that Length states. Its red
    // and blue are equal, so the image alone never counts as tinted in the pixel tests.
    const std::string image = "<</Type/XObject/Subtype/Image/Width 1/Height 1/ColorSpace/DeviceRGB/BitsPerComponent 8"
                              "/Length 3>> stream\n\xF0\xF0\xF0\nendstream";
    // References such as 107 0 R depend on positions in the second list, whose first entry becomes
    // object 100. Inserting an entry anywhere but at the end shifts the later objects and breaks
    // the references to them.
    return kittest::pagesFile(
        folder, name,
        {common + "/Contents 101 0 R/Annots[107 0 R 108 0 R 109 0 R 110 0 R 111 0 R 112 0 R 113 0 R]",
         common + "/Contents 102 0 R/Annots[114 0 R 115 0 R 116 0 R 117 0 R 118 0 R 119 0 R]",
         common + "/Contents 103 0 R/Annots[120 0 R]", common + "/Contents 104 0 R"},
        {"<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>", stream(first), stream(text(2)), stream(text(3)),
         stream(text(4)), image, image,
         link("72 100 172 130", "/A<</S/URI/URI(http://example.com/a)>>"),
         link("200 100 300 130", "/A<</S/URI/URI(file:///etc/hosts)>>"),
         link("320 100 420 130", "/A<</S/URI/URI(orlo-test:thing)>>"),
         link("440 100 540 130", "/Dest[12 0 R/XYZ 0 700 0]"),
         link("72 150 172 180", "/A<</S/GoTo/D[13 0 R/XYZ 0 792 0]>>"),
         link("200 150 300 180", "/A<</S/URI/URI(mailto:someone@example.com)>>"),
         link("320 150 420 180", "/A<</S/URI/URI(https://example.com/b)>>"),
         button("72 400 172 430", "/A<</S/Named/N/NextPage>>"), button("200 400 300 430", "/A<</S/Named/N/PrevPage>>"),
         button("320 400 420 430", "/A<</S/ResetForm>>"), button("440 400 540 430", "/A<</S/Named/N/Print>>"),
         button("72 450 172 480", "/A<</S/URI/URI(http://button.example)>>"),
         link("200 450 300 480", "/F 2/A<</S/URI/URI(https://hidden.example)>>"),
         "<</Type/Annot/Subtype/Widget/FT/Btn/T(check)/Rect[72 300 92 320]/V/Off/AS/Off"
         "/AP<</N<</Yes 121 0 R/Off 121 0 R>>>>>>",
         stream("")});
}

// Records what the view passes to it and replies from fields a test can change between clicks. The
// lists and counters are not reset here, so a test that needs a fresh count has to clear them
// itself.
class Delegate : public TPDFViewDelegate {
public:
    std::optional<bool> answer;        // what the delegate says to a question; none lets the view ask
    bool takesLinks = false;           // the delegate handles link clicks itself
    std::vector<QUrl> asked;
    std::vector<QString> clickedLinks;
    int prints = 0, resets = 0;
    // The address is recorded before the reply, so a test can tell an address that was asked about
    // and refused from one that was never asked about.
    std::optional<bool> PDFViewShouldOpenURL(TPDFView*, const QUrl& url) override
    {
        asked.push_back(url);
        return answer;
    }
    // With takesLinks false the click is recorded and the view goes on to handle the link; with
    // true the view leaves it alone.
    bool PDFViewDidClickOnLink(TPDFView*, const QString& url) override
    {
        clickedLinks.push_back(url);
        return takesLinks;
    }
    // Addresses that arrive from push buttons, kept apart from clickedLinks so that a test can
    // tell the two routes apart.
    std::vector<QString> performedURLs;
    bool PDFViewPerformURL(TPDFView*, const QString& url) override
    {
        performedURLs.push_back(url);
        return true;
    }
    void PDFViewPerformPrint(TPDFView*) override { ++prints; }
    void PDFViewPerformReset(TPDFView*) override { ++resets; }
};

// Gives each test its own file, document, view and delegate, so selections, scroll positions and
// recorded calls do not carry over from one test to the next.
class ViewInputTest : public ::testing::Test {
protected:
    // The document has to exist before it is bound, and a failed assertion here keeps the test
    // body from running. The opener collects addresses in place of the desktop, so no browser or
    // mail program starts during a test.
    void SetUp() override
    {
        document = TPDFDocument::createWithURL(kittest::qpath(linkDocument(folder)));
        ASSERT_TRUE(document);
        bind(view, document);
        delegate = std::make_shared<Delegate>();
        view.setDelegate(delegate);
        view.setURLOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }
    // Sizes and shows the view before giving it the document, then drains the queue so that a test
    // does not start in the middle of work that loading has queued.
    void bind(TPDFView& v, const std::shared_ptr<TPDFDocument>& d)
    {
        v.resize(700, 900);
        v.show();
        v.setDocument(d);
        kittest::drainMainQueue();
    }
    // The index counts from zero and must not be negative: the conversion to unsigned would turn
    // -1 into a huge page number.
    std::shared_ptr<TPDFPage> page(int index) { return document->pageAtIndex(uint64_t(index)); }

    // A pointer event at a page point, sent to the widget under it as the window system would.
    void send(QEvent::Type type, int pageIndex, const QPointF& onPage, ulong timestamp,
              Qt::MouseButtons buttons = Qt::LeftButton)
    {
        const QPointF at = view.convertPointFromPage(onPage, page(pageIndex));
        // The target is looked up afresh for each event, so the release of a drag can reach
        // another widget than its press did. childAt gives null where no child lies under the
        // point, and then the view itself gets the event.
        QWidget* target = view.childAt(at.toPoint());
        if (!target)
            target = &view;
        const QPointF local = target->mapFrom(&view, at);
        QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
        // Clicks are told apart by these made-up timestamps, so the tests can produce double
        // clicks and long pauses without waiting.
        event.setTimestamp(timestamp);
        QApplication::sendEvent(target, &event);
    }
    // `count` presses in quick succession; the platform sends each press after the first of a
    // double click as a double-click event.
    void click(int pageIndex, const QPointF& onPage, int count = 1)
    {
        // The jump of ten seconds separates this series from the one before, even at the same
        // spot. From the initial 1000, a triple click has presses at 11000, 11100 and 11200, each
        // released 20 later.
        m_time += 10000;
        for (int i = 0; i < count; ++i) {
            // Only the second press is a double-click event. The third is an ordinary press again,
            // so a triple click has to be recognised from its time and place.
            send(i == 1 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, pageIndex, onPage, m_time);
            send(QEvent::MouseButtonRelease, pageIndex, onPage, m_time + 20, Qt::NoButton);
            m_time += 100;
        }
    }
    // A single move jumps straight to the end point, with no positions in between. Both points
    // must be on screen, which for a drag across pages means a small zoom.
    void drag(int fromPage, const QPointF& from, int toPage, const QPointF& to)
    {
        m_time += 10000;
        send(QEvent::MouseButtonPress, fromPage, from, m_time);
        send(QEvent::MouseMove, toPage, to, m_time + 50);
        send(QEvent::MouseButtonRelease, toPage, to, m_time + 100, Qt::NoButton);
    }
    // Gives an empty string both for no selection and for one without text. Tests that care about
    // the difference check currentSelection itself.
    QString selected()
    {
        const auto selection = view.currentSelection();
        return selection ? selection->string().value_or(QString()) : QString();
    }

    // Declared first and therefore destroyed last, after the document and the view that use the
    // file in it.
    FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
    TPDFView view;
    std::shared_ptr<Delegate> delegate;
    std::vector<QUrl> opened;
    // Simulated clock for the pointer events. It only moves forward, so a later event never
    // appears older than an earlier one.
    ulong m_time = 1000;
};

TEST_F(ViewInputTest, ClicksSelectWordsLinesAndClear)
{
    // The text starts at x 72 on baseline 700, so this point falls inside the H of Hello.
    click(0, QPointF(80, 708), 2);
    EXPECT_EQ(selected(), QStringLiteral("Hello"));
    // The selected line can carry the page's line end, which trimmed removes before the
    // comparison.
    click(0, QPointF(80, 708), 3);
    EXPECT_EQ(selected().trimmed(), QStringLiteral("Hello world"));
    // Presses far apart in time count as single clicks.
    click(0, QPointF(80, 708));
    EXPECT_FALSE(view.currentSelection());
    // Selects the word again so that the click on bare page that follows has something to clear.
    click(0, QPointF(80, 708), 2);
    click(0, QPointF(500, 600));
    EXPECT_FALSE(view.currentSelection());
}

TEST_F(ViewInputTest, DraggingSelectsWithinAndAcrossPages)
{
    // Small enough for the first three pages to be on screen together.
    view.setScaleFactor(0.3);
    view.goToPageIndex(0, false);
    kittest::drainMainQueue();
    // The drag starts just left of the text at x 72 and ends beyond its last letter, at about x
    // 191, so the whole line is covered.
    drag(0, QPointF(70, 710), 0, QPointF(200, 705));
    EXPECT_EQ(selected().trimmed(), QStringLiteral("Hello world"));
    // A selection within one page lists no parts by page; the list is filled when several pages
    // are involved.
    EXPECT_TRUE(view.currentSelection()->selectionsByPage().empty());

    // From the first page to the third: the rest of the first, all of the second, the top of the third.
    drag(0, QPointF(150, 668), 2, QPointF(120, 708));
    auto selection = view.currentSelection();
    ASSERT_TRUE(selection);
    ASSERT_EQ(selection->selectionsByPage().size(), 3u);
    EXPECT_EQ(selection->selectionsByPage()[0]->page(), page(0));
    // simplified turns the line break between the two text lines into a single space.
    EXPECT_EQ(selection->selectionsByPage()[1]->string().value_or(QString()).simplified(),
              QStringLiteral("Page 2 top more words"));
    const QString last = selection->selectionsByPage()[2]->string().value_or(QString());
    // The drag ends at x 120, inside the e of Page, which spans about 115 to 128. Whether that
    // letter is included is left open; the three before it must be and the word after it must not.
    EXPECT_TRUE(last.startsWith(QStringLiteral("Pag"))) << last.toStdString();
    EXPECT_FALSE(last.contains(QStringLiteral("top")));
    EXPECT_TRUE(selected().contains(QStringLiteral("line here")));
    EXPECT_FALSE(selected().contains(QStringLiteral("Hello")));

    // A drag back onto an earlier page selects nothing: the press cleared the selection.
    drag(2, QPointF(150, 708), 1, QPointF(80, 708));
    EXPECT_FALSE(view.currentSelection());
}

TEST_F(ViewInputTest, ClicksWhileAPageRendersAreHandled)
{
    // Waits for a finished display first, so that an unfinished one seen later comes from the new
    // zoom and not from loading.
    ASSERT_TRUE(kittest::spinUntil([&] { return view.isFinshedDisplay(); }));
    // At a new zoom the cell shows its first tiles while the others are still being drawn; a
    // large window has many of them.
    // The tiles are drawn on the render pool and can all be done within one pass of events;
    // each try zooms further in, to more tiles, until the view is caught drawing.
    view.resize(1200, 1600);
    kittest::drainMainQueue();
    bool caughtDrawing = false;
    for (const double scale : {3.0, 4.0, 5.0, 6.0, 8.0}) {
        view.setScaleFactor(scale);
        view.goToPageIndex(0, false);
        // The assignment inside the condition is intended: it keeps the result for the assertion
        // after the loop and ends the loop at the first zoom that is caught drawing.
        if ((caughtDrawing = kittest::spinUntil([&] { return !view.isFinshedDisplay(); }, 2000)))
            break;
    }
    ASSERT_TRUE(caughtDrawing);
    click(0, QPointF(80, 708), 2);
    EXPECT_EQ(selected(), QStringLiteral("Hello"));
}

TEST_F(ViewInputTest, LinkClicksOpenOnlyWebAndMailAddressesWithoutAsking)
{
    struct Case {
        QPointF at;
        std::optional<bool> answer;
        const char* expectOpened;  // null: nothing opens
        bool expectAsked;
    };
    // Each point lies inside one link rectangle of the first page: (100, 115), for example, is in
    // the link from 72 to 172 across and 100 to 130 up. The answer matters only for the file and
    // custom schemes, which are the ones that ask.
    const Case cases[] = {
        {{100, 115}, std::nullopt, "http://example.com/a", false},
        {{350, 165}, std::nullopt, "https://example.com/b", false},
        {{100, 165}, std::nullopt, nullptr, false},  // a go-to link opens nothing outside
        {{250, 165}, std::nullopt, "mailto:someone@example.com", false},
        {{250, 115}, false, nullptr, true},
        {{250, 115}, true, "file:///etc/hosts", true},
        {{350, 115}, false, nullptr, true},
        {{350, 115}, true, "orlo-test:thing", true},
    };
    for (const Case& c : cases) {
        // Packs the point into one number for the failure message: (250, 115) shows as 250115.
        // Cases at the same point with different answers share that number.
        SCOPED_TRACE(c.at.x() * 1000 + c.at.y());
        opened.clear();
        delegate->asked.clear();
        delegate->answer = c.answer;
        // The go-to case moves the view to another page, so every case first returns to the page
        // its link is on.
        view.goToPageIndex(0, false);
        kittest::drainMainQueue();
        click(0, c.at);
        if (c.expectOpened) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].toString(), QString::fromLatin1(c.expectOpened));
        } else {
            EXPECT_TRUE(opened.empty());
        }
        EXPECT_EQ(!delegate->asked.empty(), c.expectAsked);
    }
    // A delegate that takes link clicks gets the address and the view opens nothing.
    opened.clear();
    delegate->takesLinks = true;
    click(0, QPointF(100, 115));
    EXPECT_TRUE(opened.empty());
    ASSERT_FALSE(delegate->clickedLinks.empty());
    // The earlier clicks were recorded too, so the latest entry is the one to check.
    EXPECT_EQ(delegate->clickedLinks.back(), QStringLiteral("http://example.com/a"));
}

TEST_F(ViewInputTest, LinksToPlacesInTheDocumentGoThere)
{
    click(0, QPointF(480, 115));  // /Dest to the third page
    // The move need not be complete when the click returns, so the test waits for the page to
    // become current.
    EXPECT_TRUE(kittest::spinUntil([&] { return view.currentPageIndex() == 2; }));
    // The link's point comes to the top of the visible area.
    TPDFScrollView* scroll = view.pdfScrollView();
    const QRectF cell = scroll->rectForCellAtIndex(2);
    // Converts the destination into the scroll view's document coordinates by way of the page's
    // cell, so that it can be compared with the visible area. Height 700 on a page 792 high lies
    // 92 points below its top edge.
    const QPointF target = page(2)->convertPointFromPage(QPointF(0, 700), cell, view.displayBox());
    EXPECT_TRUE(kittest::spinUntil([&] { return std::abs(scroll->documentVisibleRect().top() - target.y()) < 2; }));

    view.goToPageIndex(0, false);
    kittest::drainMainQueue();
    click(0, QPointF(100, 165));  // go-to action to the fourth page
    EXPECT_TRUE(kittest::spinUntil([&] { return view.currentPageIndex() == 3; }));
    EXPECT_TRUE(opened.empty());
}

TEST_F(ViewInputTest, PushButtonsActOnTheirOwnPage)
{
    struct Case {
        QPointF at;
        int64_t page;  // where the view ends up
    };
    // Both cases start on the second page, which has a neighbour on either side, so next and
    // previous each cause a visible move.
    const Case cases[] = {{{100, 415}, 2}, {{250, 415}, 0}};
    for (const Case& c : cases) {
        view.goToPageIndex(1, false);
        ASSERT_TRUE(kittest::spinUntil([&] { return view.currentPageIndex() == 1; }));
        click(1, c.at);
        EXPECT_TRUE(kittest::spinUntil([&] { return view.currentPageIndex() == c.page; }, 2000)) << c.at.x();
    }
    view.goToPageIndex(1, false);
    ASSERT_TRUE(kittest::spinUntil([&] { return view.currentPageIndex() == 1; }));
    // Reset, print and address buttons in turn. They report to the delegate and leave the page
    // where it is, so no waiting is needed between them.
    click(1, QPointF(350, 415));
    click(1, QPointF(480, 415));
    click(1, QPointF(100, 465));
    EXPECT_EQ(delegate->resets, 1);
    EXPECT_EQ(delegate->prints, 1);
    ASSERT_EQ(delegate->performedURLs.size(), 1u);
    EXPECT_EQ(delegate->performedURLs[0], QStringLiteral("http://button.example"));
    EXPECT_TRUE(opened.empty());  // a button's address goes to the delegate only

    // A hidden link is not followed: the click is a plain click on the page.
    view.setCurrentSelection(page(1)->selectionForWordAtPoint(QPointF(80, 708)));
    click(1, QPointF(250, 465));
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(view.currentSelection());
}

TEST_F(ViewInputTest, ClicksTurnACheckBoxOnAndOff)
{
    view.goToPageIndex(2, false);
    ASSERT_TRUE(kittest::spinUntil([&] { return view.currentPageIndex() == 2; }));
    const auto annotations = page(2)->annotations();
    ASSERT_TRUE(annotations);
    std::shared_ptr<TPDFButtonWidgetAnnotation> box;
    // The cast gives null for annotations of other classes, which picks out the button. The page
    // has one check box, so it does not matter that a later match would replace an earlier one.
    for (const auto& annotation : *annotations)
        if (auto button = std::dynamic_pointer_cast<TPDFButtonWidgetAnnotation>(annotation))
            box = button;
    ASSERT_TRUE(box);
    ASSERT_EQ(box->controlType(), 2);
    EXPECT_EQ(box->state(), 0);
    // The middle of the box, which spans 72 to 92 across and 300 to 320 up. The file stores it as
    // off, so the first click turns it on; the second belongs to a new click series and turns it
    // off again.
    click(2, QPointF(82, 310));
    EXPECT_EQ(box->state(), 1);
    EXPECT_TRUE(document->isModified());
    click(2, QPointF(82, 310));
    EXPECT_EQ(box->state(), 0);
}

TEST_F(ViewInputTest, AnnotationActionsComeInTheClassOfTheirKind)
{
    for (int i : {0, 1})
        page(i)->reloadAnnotations();
    auto at = [&](int index, const QPointF& p) { return page(index)->annotationAtPoint(p); };
    // The cast doubles as the class check: an annotation of another kind gives null and the
    // assertion stops the test before it is used.
    auto link = std::dynamic_pointer_cast<TPDFLinkAnnotation>(at(0, QPointF(100, 115)));
    ASSERT_TRUE(link);
    EXPECT_TRUE(std::dynamic_pointer_cast<TPDFURLAction>(link->action()));
    EXPECT_EQ(link->URL(), QStringLiteral("http://example.com/a"));
    EXPECT_FALSE(link->destination());

    auto direct = std::dynamic_pointer_cast<TPDFLinkAnnotation>(at(0, QPointF(480, 115)));
    ASSERT_TRUE(direct);
    EXPECT_FALSE(direct->action());  // /Dest, no action
    EXPECT_FALSE(direct->URL());
    ASSERT_TRUE(direct->destination());
    EXPECT_EQ(direct->destination()->pageIndex(), 2);
    EXPECT_EQ(direct->destination()->point(), QPointF(0, 700));

    auto goTo = std::dynamic_pointer_cast<TPDFLinkAnnotation>(at(0, QPointF(100, 165)));
    ASSERT_TRUE(goTo);
    auto goToAction = std::dynamic_pointer_cast<TPDFGoToAction>(goTo->action());
    ASSERT_TRUE(goToAction);
    EXPECT_EQ(goToAction->document(), document);
    // The link offers the destination of its go-to action as its own, so a caller can read
    // destination for both forms of internal link.
    ASSERT_TRUE(goTo->destination());
    EXPECT_EQ(goTo->destination()->pageIndex(), 3);

    EXPECT_TRUE(std::dynamic_pointer_cast<TPDFNamedAction>(at(1, QPointF(100, 415))->action()));
    EXPECT_TRUE(std::dynamic_pointer_cast<TPDFResetFormAction>(at(1, QPointF(350, 415))->action()));
    // Looking up by point still finds a hidden annotation, so code that acts on clicks has to test
    // isHidden itself.
    EXPECT_TRUE(at(1, QPointF(250, 465))->isHidden());
}

TEST_F(ViewInputTest, PointerMovesSetTheCursorForWhatLiesBeneath)
{
    // Text comes first, so the arrow expected over the image also proves that the text cursor is
    // taken back.
    const struct {
        QPointF at;
        Qt::CursorShape shape;
    } cases[] = {{{80, 708}, Qt::IBeamCursor}, {{320, 320}, Qt::ArrowCursor}, {{550, 600}, Qt::ArrowCursor}};
    for (const auto& c : cases) {
        // No button is held, which makes this a hover and not part of a drag. The clock advances
        // inside the call, so each move is later than the one before.
        send(QEvent::MouseMove, 0, c.at, m_time += 100, Qt::NoButton);
        EXPECT_EQ(view.cursor().shape(), c.shape) << c.at.x();
    }
}

TEST_F(ViewInputTest, AreaOfInterestAndImageSelections)
{
    auto area = [&](const QPointF& onPage) { return view.areaOfInterestForPoint(view.convertPointFromPage(onPage, page(0))); };
    EXPECT_EQ(area(QPointF(80, 708)), 3);    // a word
    EXPECT_EQ(area(QPointF(320, 320)), 257);  // an image without text
    EXPECT_EQ(area(QPointF(297, 320)), 257);  // 3 points outside the image still counts
    EXPECT_EQ(area(QPointF(550, 600)), 1);    // bare page
    // A point outside the view belongs to no page and gives zero, unlike bare page.
    EXPECT_EQ(view.areaOfInterestForPoint(QPointF(-1, 10)), 0);

    auto image = [&](const QPointF& onPage) {
        return view.creatImageCurrentSelectionForPoint(view.convertPointFromPage(onPage, page(0)));
    };
    // Where the images overlap, the one painted later wins.
    auto top = image(QPointF(375, 375));
    ASSERT_TRUE(top);
    EXPECT_EQ(top->selectionType(), 1);
    EXPECT_EQ(top->page(), page(0));
    EXPECT_NEAR(top->bounds().x(), 350, 0.01);
    EXPECT_NEAR(top->bounds().width(), 100, 0.01);
    // Three points left of the first image and far from the second, so it picks the lower one
    // through the same margin as above.
    auto lower = image(QPointF(297, 320));
    ASSERT_TRUE(lower);
    EXPECT_NEAR(lower->bounds().x(), 300, 0.01);
    // The index follows painting order, so the image underneath has the smaller one.
    EXPECT_LT(lower->selectionAtPageIndex(), top->selectionAtPageIndex());
    EXPECT_FALSE(image(QPointF(200, 250)));
    EXPECT_FALSE(view.currentSelection());  // the view does not keep what it made

    // A plain click on an image selects it on release.
    click(0, QPointF(320, 320));
    ASSERT_TRUE(view.currentSelection());
    EXPECT_EQ(view.currentSelection()->selectionType(), 1);
}

TEST_F(ViewInputTest, CopyAndSelectAll)
{
    // A known text on the clipboard shows whether a copy happened: if it is still there
    // afterwards, nothing was written.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);  // nothing selected
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_FALSE(view.validateMenuItem({QStringLiteral("copy:"), 0}));
    EXPECT_TRUE(view.validateMenuItem({QStringLiteral("selectAll:"), 0}));

    click(0, QPointF(80, 708), 2);
    EXPECT_TRUE(view.validateMenuItem({QStringLiteral("copy:"), 0}));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Hello"));
    // A line comes without the line end the page text gives it.
    click(0, QPointF(80, 668), 3);
    view.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Second line here"));

    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    // Selecting everything continues after the key press returns, and the result is complete only
    // when isSelectingAll turns false.
    ASSERT_TRUE(kittest::spinUntil([&] { return !view.isSelectingAll(); }));
    ASSERT_TRUE(view.currentSelection());
    EXPECT_EQ(view.currentSelection()->selectionsByPage().size(), 4u);
    view.copy();
    const QString all = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(all.contains(QStringLiteral("Hello world")));
    EXPECT_TRUE(all.contains(QStringLiteral("Page 4 top")));
    // Lines and pages are joined by a single newline, with no blank line between the first page
    // and the second. The check below makes sure no carriage return from the page text is left
    // over.
    EXPECT_TRUE(all.startsWith(QStringLiteral("Hello world\nSecond line here\nPage 2 top\n")));
    EXPECT_FALSE(all.contains(u'\r'));
}

TEST_F(ViewInputTest, NavigationKeysScrollThePages)
{
    view.setScaleFactor(1.0);
    // Starting on the second page leaves room to scroll both ways, so an upward key is not stopped
    // by the top of the document.
    view.goToPageIndex(1, false);
    kittest::drainMainQueue();
    QScrollBar* bar = view.pdfScrollView()->verticalScrollBar();
    struct Case {
        Qt::Key key;
        int moved;  // the sign of the move
    };
    const Case cases[] = {{Qt::Key_Down, 1}, {Qt::Key_Up, -1}, {Qt::Key_PageDown, 1}, {Qt::Key_PageUp, -1},
                          {Qt::Key_X, 0}};
    for (const Case& c : cases) {
        const int before = bar->value();
        QTest::keyClick(&view, c.key);
        const int moved = bar->value() - before;
        // Reduces the distance to its sign: 37 gives 1 - 0 = 1, -37 gives 0 - 1 = -1, and no move
        // gives 0. The test thus does not depend on the exact step of a key.
        EXPECT_EQ((moved > 0) - (moved < 0), c.moved) << QKeySequence(c.key).toString().toStdString();
    }
    const int before = bar->value();
    QTest::keyClick(&view, Qt::Key_PageDown);
    EXPECT_GE(bar->value() - before, view.pdfScrollView()->viewport()->height() / 2);  // a screenful, not a line
    // Scrolled far enough, the current page follows.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&view, Qt::Key_PageDown);
    kittest::drainMainQueue();
    EXPECT_GT(view.currentPageIndex(), 1);
}

// Uses a view of its own because the fixture's document allows copying.
TEST(ViewCopyPermissionTest, ADocumentThatForbidsCopyingPutsNothingOnTheClipboard)
{
    FixtureFolder folder;
    const auto locked = folder.encrypt(linkDocument(folder), "nocopy.pdf", "", "owner", 256, {"--extract=n"});
    auto document = TPDFDocument::createWithURL(kittest::qpath(locked));
    ASSERT_TRUE(document);
    // Confirms that the restriction is in force; with copying allowed, the checks that follow
    // would say nothing about permissions.
    ASSERT_FALSE(document->allowsCopying());
    TPDFView view;
    view.resize(700, 900);
    view.show();
    view.setDocument(document);
    kittest::drainMainQueue();
    view.selectAll();
    ASSERT_TRUE(kittest::spinUntil([&] { return !view.isSelectingAll(); }));
    // Selecting still works in such a document, so the copy below is refused for the missing
    // permission and not for lack of a selection.
    ASSERT_TRUE(view.currentSelection());
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Tries both routes, the direct call and the keyboard shortcut, against the same clipboard
    // text.
    view.copy();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_FALSE(view.validateMenuItem({QStringLiteral("copy:"), 0}));
}

TEST_F(ViewInputTest, NamedActionsAndActionsOfOtherKinds)
{
    struct Case {
        int64_t from;
        TPDFNamedActionName name;
        int64_t to;
    };
    // Next on the last page and previous on the first stay where they are; the other cases move.
    // Page numbers count from zero, so 3 is the last of the four.
    const Case cases[] = {
        {2, TPDFNamedActionNextPage, 3}, {3, TPDFNamedActionNextPage, 3}, {1, TPDFNamedActionPreviousPage, 0},
        {0, TPDFNamedActionPreviousPage, 0}, {2, TPDFNamedActionFirstPage, 0}, {0, TPDFNamedActionLastPage, 3},
    };
    const auto historyBefore = view.historyPageIndexs().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.from * 10 + c.name));
        view.goToPageIndex(c.from, false);
        ASSERT_TRUE(kittest::spinUntil([&] { return view.currentPageIndex() == c.from; }));
        view.performAction(std::make_shared<TPDFNamedAction>(c.name));
        // The result is ignored on purpose. Where no move is expected the condition holds at once,
        // so the queue is drained afterwards to let an unwanted move show before the check.
        kittest::spinUntil([&] { return view.currentPageIndex() == c.to; }, 1000);
        kittest::drainMainQueue();
        EXPECT_EQ(view.currentPageIndex(), c.to);
    }
    // These moves are not history.
    EXPECT_EQ(view.historyPageIndexs().size(), historyBefore);
    EXPECT_FALSE(view.canGoBack());

    view.performAction(std::make_shared<TPDFNamedAction>(TPDFNamedActionPrint));
    view.performAction(std::make_shared<TPDFResetFormAction>());
    EXPECT_EQ(delegate->prints, 1);
    EXPECT_EQ(delegate->resets, 1);

    // Address actions: mail opens a message to the one recipient, also an empty one; an empty
    // address or one without a scheme opens nothing; other schemes ask first.
    delegate->answer = false;
    for (const char* address : {"mailto:a@example.com", "mailto:", "", "no scheme here", "https://example.com/c",
                                "file:///tmp/x"})
        view.performAction(std::make_shared<TPDFURLAction>(QString::fromLatin1(address)));
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(opened[0].path(), QStringLiteral("a@example.com"));
    EXPECT_EQ(opened[1].scheme(), QStringLiteral("mailto"));
    EXPECT_TRUE(opened[1].path().isEmpty());
    EXPECT_EQ(opened[2].toString(), QStringLiteral("https://example.com/c"));
    EXPECT_EQ(delegate->asked.size(), 1u);

    // A go-to action goes to its destination.
    view.goToPageIndex(0, false);
    view.performAction(std::make_shared<TPDFGoToAction>(std::make_shared<TPDFDestination>(document, 2, QPointF(0, 700), 0)));
    EXPECT_TRUE(kittest::spinUntil([&] { return view.currentPageIndex() == 2; }));
}

TEST_F(ViewInputTest, GoingToRectanglesDestinationsAndSelections)
{
    TPDFScrollView* scroll = view.pdfScrollView();
    // At this zoom a page is 1224 wide against a view of 700, so there is room to scroll sideways
    // as well as down.
    view.setScaleFactor(2);
    kittest::drainMainQueue();

    // Near the top left of the first page: no scrolling before the document's start.
    view.goToRect(QRectF(10, 780, 5, 5), page(0), false);
    EXPECT_EQ(scroll->documentVisibleRect().topLeft(), QPointF(0, 0));

    // scrollToRect puts the rectangle's origin at the top left; goToRect centres it.
    const QRectF onPage(100, 300, 20, 20);
    const QRectF cell = scroll->rectForCellAtIndex(1);
    const QRectF target = page(1)->convertRectFromPage(onPage, cell, view.displayBox());
    view.scrollToRect(onPage, page(1), false);
    EXPECT_NEAR(scroll->documentVisibleRect().top(), target.top(), 1);
    EXPECT_NEAR(scroll->documentVisibleRect().left(), target.left(), 1);
    view.goToRect(onPage, page(1), false);
    // The top edge of the rectangle, not its middle, is what reaches the centre of the visible
    // area.
    EXPECT_NEAR(scroll->documentVisibleRect().center().y(), target.top(), 1);
    EXPECT_EQ(view.currentPageIndex(), 1);

    // Destinations: inside the document they go there, the point to the middle; outside, nowhere.
    const QRectF before = scroll->documentVisibleRect();
    // Valid pages are 0 to 3, so -1 and 4 are the nearest values outside on either side. Neither
    // may scroll at all.
    view.goToDestination(std::make_shared<TPDFDestination>(document, -1, QPointF(0, 400), 0));
    view.goToDestination(std::make_shared<TPDFDestination>(document, 4, QPointF(0, 400), 0));
    EXPECT_EQ(scroll->documentVisibleRect(), before);
    view.goToDestination(std::make_shared<TPDFDestination>(document, 3, QPointF(200, 400), 0));
    // The expected place is the top edge of a 10 by 10 rectangle at the destination's point,
    // measured in the cell of the fourth page.
    const QRectF third = page(3)->convertRectFromPage(QRectF(200, 400, 10, 10), scroll->rectForCellAtIndex(3),
                                                      view.displayBox());
    EXPECT_NEAR(scroll->documentVisibleRect().center().y(), third.top(), 1);
    kittest::drainMainQueue();
    EXPECT_EQ(view.currentPageIndex(), 3);

    // The current destination names the page shown and the zoom.
    auto here = view.currentDestination();
    ASSERT_TRUE(here);
    EXPECT_EQ(here->pageIndex(), 3);
    EXPECT_DOUBLE_EQ(here->zoom(), view.scaleFactor());
    // Leaves the page first, so that returning through the saved destination is a real move.
    view.goToPageIndex(0, false);
    view.goToDestination(here);
    kittest::drainMainQueue();
    EXPECT_EQ(view.currentPageIndex(), 3);

    // A selection: its bounds come into the middle of the visible area.
    auto word = page(1)->selectionForWordAtPoint(QPointF(80, 708));
    ASSERT_TRUE(word);
    view.goToSelection(word, false);
    kittest::drainMainQueue();
    EXPECT_EQ(view.currentPageIndex(), 1);
    view.goToSelection(std::make_shared<TPDFSelection>(), false);  // no page: nothing
    EXPECT_EQ(view.currentPageIndex(), 1);
}

TEST_F(ViewInputTest, SelectionStateAndItsNotification)
{
    auto word = page(0)->selectionForWordAtPoint(QPointF(80, 708));
    ASSERT_TRUE(word);
    // Counts from here on and for this view alone. The queue is drained before each reading so
    // that notifications still waiting are included.
    kittest::NotificationCounter changes(TPDFViewSelectionChangedNotification, &view);
    view.setCurrentSelection(word);
    view.setCurrentSelection(word);  // the same object: nothing
    kittest::drainMainQueue();
    EXPECT_EQ(changes.count(), 1);
    view.setCurrentSelection(word->copy());  // equal, but another object
    kittest::drainMainQueue();
    EXPECT_EQ(changes.count(), 2);
    EXPECT_FALSE(view.textSelectionMode());
    view.setTextSelectionMode(false);  // unchanged: the selection stays
    EXPECT_TRUE(view.currentSelection());
    view.setTextSelectionMode(true);
    view.setTextSelectionMode(false);
    // Leaving text selection mode clears the selection. The count rises by just one over both
    // switches.
    EXPECT_FALSE(view.currentSelection());
    kittest::drainMainQueue();
    EXPECT_EQ(changes.count(), 3);
}

// Pixels inside a page rectangle of a grabbed cell that show the selection's blue tint.
int tintedPixels(TPDFView& view, const std::shared_ptr<TPDFPage>& page, const QRectF& onPage)
{
    TPDFPageView* cell = view.pageViewForPage(page);
    // Cells are reused for other pages, so the cell's own page is compared as well.
    if (!cell || cell->page() != page)
        return -1;
    const QImage image = cell->grab().toImage();
    const QRect area = cell->convertRectFromPage(onPage).toAlignedRect().intersected(image.rect());
    const double ratio = image.devicePixelRatio();
    int count = 0;
    // If the rectangle lies outside the grabbed image, the intersection is empty, the loops do not
    // run and the count is 0.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            // The area is in widget units and the image in device pixels: at a ratio of 2,
            // position 10 reads column 20.
            const QColor c = image.pixelColor(int(x * ratio), int(y * ratio));
            // White paper, black text and grey images have equal red and blue, so they stay below
            // the margin of 30 and only a bluish tint counts.
            if (c.blue() > c.red() + 30)
                ++count;
        }
    return count;
}

TEST_F(ViewInputTest, SelectionsAreDrawnInTheirPageCells)
{
    auto word = page(0)->selectionForWordAtPoint(QPointF(80, 708));
    ASSERT_TRUE(word);
    const QRectF bounds = word->bounds();
    // Nothing is tinted at the start, so the pixels counted later come from the selection.
    EXPECT_EQ(tintedPixels(view, page(0), bounds), 0);

    view.setHighlightedSelections({word});
    // Asks for a filled area, not a few stray pixels: bounds of 60 by 24 would need more than 360
    // tinted pixels.
    EXPECT_GT(tintedPixels(view, page(0), bounds), bounds.width() * bounds.height() / 4);
    view.setHighlightedSelections({});
    EXPECT_EQ(tintedPixels(view, page(0), bounds), 0);

    // The current selection over several pages draws each page's own part.
    view.selectAll();
    ASSERT_TRUE(kittest::spinUntil([&] { return !view.isSelectingAll(); }));
    EXPECT_GT(tintedPixels(view, page(0), bounds), 0);
    auto second = page(1)->selectionForWordAtPoint(QPointF(80, 708));
    ASSERT_TRUE(second);
    EXPECT_GT(tintedPixels(view, page(1), second->bounds()), 0);
    view.clearSelection();
    EXPECT_EQ(tintedPixels(view, page(0), bounds), 0);

    // An image selection is filled while the view draws image selections.
    auto image = view.creatImageCurrentSelectionForPoint(view.convertPointFromPage(QPointF(320, 320), page(0)));
    ASSERT_TRUE(image);
    view.setCurrentSelection(image);
    // The square from 305 to 335 lies in the first image only, clear of the second one, which
    // starts at 350.
    EXPECT_GT(tintedPixels(view, page(0), QRectF(305, 305, 30, 30)), 0);
    view.setIsDrawHighlightedWhenImageSelection(false);
    view.pageViewForPage(page(0))->update();
    EXPECT_EQ(tintedPixels(view, page(0), QRectF(305, 305, 30, 30)), 0);
}

TEST_F(ViewInputTest, TheHighlightBoxMarksOneSelection)
{
    auto word = page(0)->selectionForWordAtPoint(QPointF(80, 708));
    ASSERT_TRUE(word);
    // A QPointer turns null when its widget is destroyed, which lets the test see whether the cell
    // and the box still exist.
    QPointer<TPDFPageView> cell = view.pageViewForPage(page(0));
    ASSERT_TRUE(cell);
    const QRectF b = word->bounds();
    // The resting box leaves 2 page units around the word and the starting box 8, which is where
    // the 6 units of shrinking come from.
    const QRect end = cell->convertRectFromPage(b.adjusted(-2, -2, 2, 2)).toAlignedRect();
    const QRect start = cell->convertRectFromPage(b.adjusted(-8, -8, 8, 8)).toAlignedRect();

    view.setHighlightedSelection(word, false);
    QPointer<TPDFViewHighlightedSelectionView> box = view.highlightedSelectionView();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->parentWidget(), cell);
    EXPECT_EQ(box->geometry(), end);
    EXPECT_EQ(box->fillColor(), QColor::fromRgbF(1, 1, 0, 0.3));
    EXPECT_NE(box->highlightedSelection(), word);  // a copy
    EXPECT_EQ(box->highlightedSelection()->bounds(), b);

    // Animated: starts 6 units wider on each side and shrinks onto the selection.
    view.setHighlightedSelection(word, true);
    // No events run between the call and this check, so the old box has to be deleted at once and
    // not later.
    EXPECT_FALSE(box);  // the previous box is gone
    box = view.highlightedSelectionView();
    ASSERT_TRUE(box);
    // Read before any events are processed, so the animation has not yet moved the box from its
    // starting size.
    EXPECT_EQ(box->geometry(), start);
    EXPECT_TRUE(kittest::spinUntil([&] { return box->geometry() == end; }, 2000));

    // Caller's colours, with red for a missing border colour.
    view.setHighlightSelection(word, std::nullopt, QColor(0, 255, 0, 80), false);
    ASSERT_TRUE(view.highlightedSelectionView());
    EXPECT_EQ(view.highlightedSelectionView()->fillColor(), QColor(0, 255, 0, 80));
    EXPECT_EQ(view.highlightedSelectionView()->borderColor(), QColor(Qt::red));

    view.setHighlightedSelection(nullptr, false);
    EXPECT_FALSE(view.highlightedSelectionView());

    // The box goes with its cell when the cell is reused for another page.
    view.setHighlightedSelection(word, false);
    box = view.highlightedSelectionView();
    view.goToPageIndex(3, false);
    kittest::drainMainQueue();
    // The cell may have been deleted or given to another page. If it still exists it must show a
    // different page, and in either case the box has to be gone.
    if (cell) {
        ASSERT_NE(cell->page(), page(0));
    }
    EXPECT_FALSE(box);
}

TEST_F(ViewInputTest, PagesAndConversionsUnderPoints)
{
    TPDFScrollView* scroll = view.pdfScrollView();
    const QPointF onPage(123, 456);
    const QPointF inView = view.convertPointFromPage(onPage, page(0));
    EXPECT_EQ(view.pageForPoint(inView, false), page(0));
    const QPointF back = view.convertPointToPage(inView, page(0));
    EXPECT_NEAR(back.x(), onPage.x(), 1e-6);
    EXPECT_NEAR(back.y(), onPage.y(), 1e-6);
    const QRectF rect(100, 200, 50, 20);
    const QRectF round = view.convertRectToPage(view.convertRectFromPage(rect, page(1)), page(1));
    EXPECT_NEAR(round.x(), rect.x(), 1e-6);
    EXPECT_NEAR(round.height(), rect.height(), 1e-6);
    // Without a page there is nothing to convert to, and the result is the null point.
    EXPECT_EQ(view.convertPointToPage(inView, nullptr), QPointF());

    // In the gap beside the first page: no page, unless the nearest is asked for.
    const QRectF first = scroll->rectForCellAtIndex(0);
    // Starts at the page's left edge and goes back by half the gap beside it. The gap is in
    // document units, so the magnification turns it into view pixels: a gap of 40 at magnification
    // 1 moves the point 20 to the left.
    const QPointF margin =
        view.convertPointFromPage(QPointF(0, 400), page(0)) - QPointF(first.left() * scroll->magnification() / 2, 0);
    EXPECT_FALSE(view.pageForPoint(margin, false));
    EXPECT_EQ(view.pageForPoint(margin, true), page(0));

    EXPECT_DOUBLE_EQ(CPointToRectDistance(QPointF(5, 5), QRectF(0, 0, 10, 10)), 0);
    // The point is 3 to the right of and 4 below the corner (10, 10), and the root of 9 + 16 is 5.
    // A point inside the rectangle has distance 0.
    EXPECT_DOUBLE_EQ(CPointToRectDistance(QPointF(13, 14), QRectF(0, 0, 10, 10)), 5);
}

}  // namespace
