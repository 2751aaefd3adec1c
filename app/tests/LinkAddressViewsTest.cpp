/*
 * Drives the link panel's email and web address views against links of several kinds. Setting an
 * annotation fills a view's text area; typed text travels through the area's callback to the
 * link's URL and to the delegate, and the end of editing rewrites the web address as it was
 * stored. Some tests call those callbacks directly through type() and endEditing(), others send
 * real key presses and clicks. The fixture makes both views anew for each test and deletes them
 * itself.
 */
#include "LinkPanelTestSupport.h"

#include "panels/link/ZQLinkAddressViews.h"
#include "panels/link/ZQLinkTargets.h"
#include "platform/NotificationCenter.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using linktest::LinkFixture;

// Serves as delegate for both views, so their reports land in the same two lists in the order they
// were made.
struct AddressLog : QObject, ZQLinkEmailViewDelegate, ZQLinkWebViewDelegate {
    QStringList changes, goes;
    void zqLinkEmailViewDidTextChanged(ZQLinkEmailView*, const QString& text) override { changes.append(text); }
    void zqLinkEmailViewDidGo(ZQLinkEmailView*, const QString& text) override { goes.append(text); }
    void zqLinkWebViewDidTextChanged(ZQLinkWebView*, const QString& text) override { changes.append(text); }
    void zqLinkWebViewDidGo(ZQLinkWebView*, const QString& text) override { goes.append(text); }
};

class LinkAddressViews : public ::testing::Test, public LinkFixture {
protected:
    void SetUp() override
    {
        openLinks();
        email = BaseXibView::create<ZQLinkEmailView>();
        web = BaseXibView::create<ZQLinkWebView>();
        email->delegate = &log;
        web->delegate = &log;
    }
    void TearDown() override
    {
        // The views are made without a parent, so the fixture has to delete them. A test that
        // lends one to a window must take it back first.
        delete email;
        delete web;
        clearSettings();
    }
    // Replaces the area's text as typing does: the record first, then the report.
    static void type(ZQLinkAddressView* view, const QString& text)
    {
        view->inputTextarea->properties()->text = text;
        view->componentTextareaTextDidChange(view->inputTextarea);
    }
    static void endEditing(ZQLinkAddressView* view) { view->componentTextareaTextDidEndEditing(view->inputTextarea); }

    // Lives until the fixture is destroyed, which is after TearDown() has deleted both views, so
    // their delegate pointers stay valid throughout.
    AddressLog log;
    ZQLinkEmailView* email = nullptr;
    ZQLinkWebView* web = nullptr;
};

TEST_F(LinkAddressViews, EachViewShowsOnlyItsKindOfAddress)
{
    struct Case {
        linktest::Link link;
        const char* email;
        const char* web;
    };
    // The same two views are reused for each link, so moving from the mail link to the web link
    // also proves that the email view drops the earlier address.
    for (const Case& c : {Case{linktest::mailLink, "someone@example.org", ""},
                          Case{linktest::webLink, "", "https://example.org/a"}, Case{linktest::pageLink, "", ""}}) {
        SCOPED_TRACE(int(c.link));
        email->setAnnotation(link(c.link));
        web->setAnnotation(link(c.link));
        EXPECT_EQ(email->text(), c.email);
        EXPECT_EQ(web->text(), c.web);
    }
    // An address that is just the scheme is shown as it stands, not as an empty area.
    link(linktest::emptyLink)->setURL(QStringLiteral("mailto:"));
    email->setAnnotation(link(linktest::emptyLink));
    EXPECT_EQ(email->text(), "mailto:");
}

TEST_F(LinkAddressViews, TypedEmailAddressesAreStoredAsMailtoAddresses)
{
    const auto target = link(linktest::emptyLink);
    email->setAnnotation(target);
    struct Case {
        const char* typed;
        std::optional<QString> stored;
    };
    // The prefix is added where it is missing and not doubled where it is present. An empty text
    // or the bare prefix clears the URL. The order matters: the link still holds bo's address when
    // the empty text comes, so the clearing is a real change.
    for (const Case& c : {Case{"ann@example.org", "mailto:ann@example.org"},
                          Case{"mailto:bo@example.org", "mailto:bo@example.org"}, Case{"", std::nullopt},
                          Case{"mailto:", std::nullopt}}) {
        SCOPED_TRACE(c.typed);
        type(email, QString::fromLatin1(c.typed));
        EXPECT_EQ(target->URL(), c.stored);
    }
    // The delegate hears the text as typed, without the prefix added for storage, and is told
    // about the entries that clear the link too.
    EXPECT_EQ(log.changes, (QStringList{"ann@example.org", "mailto:bo@example.org", "", "mailto:"}));
}

TEST_F(LinkAddressViews, TypedWebAddressesAreStoredNormalisedAndShownSoWhenEditingEnds)
{
    const auto target = link(linktest::emptyLink);
    web->setAnnotation(target);
    int updates = 0;
    const orlo::ObserverToken token = orlo::NotificationCenter::defaultCenter().addObserver(
        ZQLinkTargets::kLinkAnnotationUpdateNotification, nullptr, [&](const orlo::Notification&) { ++updates; });

    type(web, "example.org/a b");
    // The link gets the scheme and the encoded space at once, while the area keeps what was typed
    // until editing ends.
    EXPECT_EQ(target->URL(), "https://example.org/a%20b");
    EXPECT_EQ(web->text(), "example.org/a b");
    endEditing(web);
    EXPECT_EQ(web->text(), "https://example.org/a%20b");
    EXPECT_EQ(updates, 1);

    // Only spaces give no address: the area is empty again once editing ends.
    type(web, "   ");
    EXPECT_EQ(target->URL(), std::nullopt);
    endEditing(web);
    EXPECT_EQ(web->text(), "");
    EXPECT_EQ(updates, 2);
}

TEST_F(LinkAddressViews, RealKeystrokesReachTheLink)
{
    const auto target = link(linktest::emptyLink);
    email->setAnnotation(target);
    email->resize(260, 100);
    email->show();
    // Sent to the inner text view, so the text record and the callback come from the control
    // itself and not from type().
    QTest::keyClicks(email->inputTextarea->textView, "x@y.org");
    EXPECT_EQ(email->text(), "x@y.org");
    EXPECT_EQ(target->URL(), "mailto:x@y.org");
}

TEST_F(LinkAddressViews, AClickBesideTheTextAreaEndsEditing)
{
    const auto target = link(linktest::emptyLink);
    QWidget window;
    window.resize(300, 200);
    web->setParent(&window);
    web->setGeometry(0, 0, 300, 200);
    web->setAnnotation(target);
    window.show();
    window.activateWindow();
    // Keyboard focus needs an active window. Without this wait the text view might not have focus
    // at all, and the check that it lost it would pass for nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    int updates = 0;
    const orlo::ObserverToken token = orlo::NotificationCenter::defaultCenter().addObserver(
        ZQLinkTargets::kLinkAnnotationUpdateNotification, nullptr, [&](const orlo::Notification&) { ++updates; });
    web->inputTextarea->textView->setFocus();
    QTest::keyClicks(web->inputTextarea->textView, "example.org");
    // Lands 10 pixels above the bottom edge of the view, on the view itself and not on its text
    // area.
    QTest::mouseClick(web, Qt::LeftButton, {}, QPoint(150, 190));
    EXPECT_FALSE(web->inputTextarea->textView->hasFocus());
    // Eleven keystrokes and one end of editing give one update, so the notification is not sent
    // for each key.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(web->text(), "https://example.org");
    // The window is a local and would delete its child at the end of the test; TearDown() would
    // then delete the same view again.
    web->setParent(nullptr);
}

TEST_F(LinkAddressViews, GoAndClearingWithoutALinkChangeNothingInTheDocument)
{
    // No annotation has been set, so the text has no link to go to, yet the area keeps it and the
    // delegate is still told.
    type(web, "example.org");
    web->buttonClicked();
    email->buttonClicked();
    // The buttons report in the order pressed, and the email view reports its empty text as well.
    EXPECT_EQ(log.goes, (QStringList{"example.org", ""}));
    // Without a link a reload leaves the typed text alone; clearData() is what empties the area.
    web->reloadData();
    EXPECT_EQ(web->text(), "example.org");
    web->clearData();
    EXPECT_EQ(web->text(), "");
    EXPECT_EQ(link(linktest::emptyLink)->URL(), std::nullopt);
}

}  // namespace
