/*
 * Tests where a link leads, both for links described by a raw PDF dictionary and for newly created
 * ones. The first two tests feed hand-written /Dest and /A entries through a stand-alone
 * annotation and check the destination or address that the extension reads from them. The third
 * creates links from stored defaults and checks target, border, colour and tooltip. The fixture
 * supplies a 600 by 800 page, and the expected corner points depend on that size.
 */
#include "AnnotationTestSupport.h"

#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "annotations/extensions/TPDFLinkAnnotationExtension.h"
#include "navigation/TPDFAction.h"
#include "navigation/TPDFDestination.h"
#include "page/TPDFPage.h"
#include "support/FixtureFolder.h"

#include <QVariantMap>

#include <gtest/gtest.h>

using Ext = TPDFAnnotationExtension;

namespace {

// An annotation that reads its dictionary from a table, and calls itself a link or not.
class DictionaryAnnotation : public TPDFSquareAnnotation, public TPDFAnnotationDictionaryReader {
public:
    // Switching m_isLink changes the reported type while the entries stay the same, which lets a
    // test show that the type alone decides whether they are read.
    QString type() const override { return m_isLink ? QStringLiteral("Link") : QStringLiteral("Square"); }
    // A key that isn't in the table gives an invalid QVariant, which stands for an absent entry.
    QVariant valueForAnnotationKey(const QString& key) const override { return m_entries.value(key); }
    bool m_isLink = true;
    QVariantMap m_entries;
};

// A destination array starts with its page, and here that is the page object itself rather than a
// reference or an index.
QVariant pageValue(const std::shared_ptr<TPDFPage>& page)
{
    return QVariant::fromValue(page);
}

QVariantMap action(const char* kind, const QVariantMap& more = {})
{
    QVariantMap map = more;
    // Inserted last, so kind wins over a /S that more might contain.
    map.insert("/S", QString::fromLatin1(kind));
    return map;
}

class LinkTargetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        annotest::clearKeys(annotest::defaultKeys());
        document = annotest::documentWithPage(600, 800);
        page = document->pageAtIndex(0);
        annotation = std::make_shared<DictionaryAnnotation>();
        // The annotation knows its page but isn't added to it.
        annotation->setPage(page);
    }
    void TearDown() override { annotest::clearKeys(annotest::defaultKeys()); }
    std::shared_ptr<TPDFDestination> destination() const { return Ext::extensionFor(*annotation).linkDestination(*annotation); }
    std::optional<QUrl> url() const { return Ext::extensionFor(*annotation).linkURL(*annotation); }

    std::shared_ptr<TPDFDocument> document;
    std::shared_ptr<TPDFPage> page;
    std::shared_ptr<DictionaryAnnotation> annotation;
};

}  // namespace

TEST_F(LinkTargetsTest, DestinationsFromTheDictionary)
{
    struct Case {
        const char* name;
        int64_t rotation;
        QVariantMap entries;
        // No value means that no destination may be found.
        std::optional<QPointF> at;
    };
    // Page, kind, left, top and zoom. Several rows share it as an entry known to give the point
    // (100, 700).
    const QVariant xyz = QVariantList{pageValue(page), "/XYZ", 100, 700, 0};
    // Without a usable position the point is the corner shown at the top left once the page is
    // turned: (0, 800) unturned, (0, 0) at 90, (600, 0) at 180 and (600, 800) at 270. An /XYZ
    // array that is cut short ignores even the 100 it has, while a null left falls back alone and
    // keeps the given top of 300. An /A entry takes precedence: if it has no /S, the valid /Dest
    // beside it isn't used.
    const Case cases[] = {
        {"/XYZ with a position", 0, {{"/Dest", xyz}}, QPointF(100, 700)},
        {"/XYZ cut short: the corner", 0, {{"/Dest", QVariantList{pageValue(page), "/XYZ", 100}}}, QPointF(0, 800)},
        {"/Fit, turned 90: min x, min y", 90, {{"/Dest", QVariantList{pageValue(page), "/Fit"}}}, QPointF(0, 0)},
        {"turned 180", 180, {{"/Dest", QVariantList{pageValue(page), "/Fit"}}}, QPointF(600, 0)},
        {"turned 270", 270, {{"/Dest", QVariantList{pageValue(page), "/Fit"}}}, QPointF(600, 800)},
        {"a go-to action's /D", 0, {{"/A", action("/GoTo", {{"/D", xyz}})}}, QPointF(100, 700)},
        {"a go-to action without /S", 0, {{"/A", QVariantMap{{"/D", xyz}}}, {"/Dest", xyz}}, std::nullopt},
        {"/XYZ with a null left keeps the corner's", 0, {{"/Dest", QVariantList{pageValue(page), "/XYZ", QVariant(), 300}}},
         QPointF(0, 300)},
        {"no page first", 0, {{"/Dest", QVariantList{"/XYZ", 1, 2, 3}}}, std::nullopt},
        {"one entry", 0, {{"/Dest", QVariantList{pageValue(page)}}}, std::nullopt},
        {"nothing", 0, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->setRotation(c.rotation);
        annotation->m_entries = c.entries;
        const auto found = destination();
        // Both must be present or both absent, so *c.at below has a value whenever found does.
        ASSERT_EQ(bool(found), bool(c.at));
        if (found) {
            EXPECT_EQ(found->point(), *c.at);
            EXPECT_EQ(found->page(), page);
        }
    }
    // The last row that set a rotation would otherwise still count here. With an entry that worked
    // above, the type is the one thing left that can make the lookup fail.
    page->setRotation(0);
    annotation->m_entries = {{"/Dest", xyz}};
    annotation->m_isLink = false;
    EXPECT_FALSE(destination()) << "only an annotation that calls itself a link";
}

TEST_F(LinkTargetsTest, AddressesFromTheDictionary)
{
    // A document read from a file: relative remote files lie beside it.
    orlo::test::FixtureFolder folder;
    const QString path = QString::fromStdString(folder.file("this.pdf").string());
    ASSERT_TRUE(document->writeToFile(path));
    // The document has to be opened from its path, because the one built in SetUp() has no file
    // that a relative name could be resolved against. The annotation then moves to a page of the
    // new document.
    document = TPDFDocument::createWithURL(path);
    annotation->setPage(document->pageAtIndex(0));
    // Has no slash at the end, so the rows add one: beside + "/u.pdf".
    const QString beside = QUrl::fromLocalFile(QString::fromStdString(folder.path().string())).toString();
    struct Case {
        const char* name;
        QVariant a;
        std::optional<QString> url;
    };
    // A name with a scheme is used as it is, an absolute path becomes a file URL, and a bare name
    // is joined to the document's folder. The action object is converted to a pointer to its base
    // class first, since a QVariant records the exact type it was given.
    const Case cases[] = {
        {"/URI text", action("/URI", {{"/URI", "https://example.org/x"}}), "https://example.org/x"},
        {"/URI as a URL", action("/URI", {{"/URI", QUrl("mailto:a@b.c")}}), "mailto:a@b.c"},
        {"/URI that is neither", action("/URI", {{"/URI", 42}}), std::nullopt},
        {"remote file beside the document", action("/GoToR", {{"/F", "other.pdf"}}), beside + "/other.pdf"},
        {"remote file by absolute path", action("/GoToR", {{"/F", "/tmp/x.pdf"}}), "file:///tmp/x.pdf"},
        {"remote file as an address", action("/GoToR", {{"/F", "https://h/y.pdf"}}), "https://h/y.pdf"},
        {"a file dictionary prefers /Unix",
         action("/GoToR", {{"/F", QVariantMap{{"/Unix", "u.pdf"}, {"/F", "f.pdf"}}}}), beside + "/u.pdf"},
        {"a file dictionary's /F", action("/GoToR", {{"/F", QVariantMap{{"/F", "f.pdf"}}}}), beside + "/f.pdf"},
        {"another action", action("/Launch"), std::nullopt},
        {"a kit address action", QVariant::fromValue(std::shared_ptr<TPDFAction>(std::make_shared<TPDFURLAction>(QStringLiteral("https://k/")))),
         "https://k/"},
        {"no action", QVariant(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An invalid value leaves /A out of the table altogether instead of storing an empty
        // entry.
        annotation->m_entries = c.a.isValid() ? QVariantMap{{"/A", c.a}} : QVariantMap{};
        const auto found = url();
        ASSERT_EQ(bool(found), bool(c.url));
        if (found) {
            EXPECT_EQ(found->toString(), *c.url);
        }
    }
    annotation->m_entries = {{"/A", action("/URI", {{"/URI", "https://example.org/x"}})}};
    annotation->m_isLink = false;
    EXPECT_FALSE(url());
}

TEST_F(LinkTargetsTest, NewLinksTakeTheLinkDefaults)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, QVariant>> stored;
        bool toPage;
        // Holds style, width and dash pattern, in that order.
        TPDFBorder border;
        QColor color;
    };
    // The open setting decides the width: missing or false gives 0, and true gives the stored
    // width, or 2 if none is stored. Style and dash are kept even at width 0, as the row with
    // style 1 and dash 3 shows. An empty dash list reads as 5. Link type 1 makes a web link, and
    // the unknown 7 counts as a page link.
    const Case cases[] = {
        // Borderless until the user turns the border on.
        {"nothing stored", {}, true, {0, 0, std::vector<double>{5}}, QColor(0, 0, 0)},
        {"border turned on", {{"CLinkNoteOpenKey", true}}, true, {0, 2, std::vector<double>{5}}, QColor(0, 0, 0)},
        {"an unknown kind is a page link", {{"CLinkNoteTypeKey", 7}}, true, {0, 0, std::vector<double>{5}}, QColor(0, 0, 0)},
        {"a web link", {{"CLinkNoteTypeKey", 1}, {"CLinkNoteColorKey", "#FF0000FF"}}, false, {0, 0, std::vector<double>{5}},
         QColor(255, 0, 0)},
        {"hidden rectangle keeps style and dash",
         {{"CLinkNoteOpenKey", false}, {"CLinkNoteLineStyleKey", 1}, {"CLinkNoteDashPatternKey", QVariantList{3.0}}}, true,
         {1, 0, std::vector<double>{3}}, QColor(0, 0, 0)},
        {"a dash of text reads as 5",
         {{"CLinkNoteOpenKey", true}, {"CLinkNoteLineWidthKey", 4.0}, {"CLinkNoteDashPatternKey", QVariantList{}}}, true,
         {0, 4, std::vector<double>{5}}, QColor(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        annotest::clearKeys(annotest::defaultKeys());
        for (const auto& [key, value] : c.stored)
            annotest::store().setValue(key, value);
        auto link = TPDFLinkAnnotationExtension::initWithPDFListViewNoteWith(document, page);
        ASSERT_TRUE(link);
        link->setBounds({10, 10, 100, 20});
        // The links pile up on the fixture's page from row to row, so a check that counts
        // annotations here would have to allow for that.
        page->addAnnotation(link);
        const auto target = link->destination();
        EXPECT_EQ(bool(target), c.toPage);
        // The upper left corner of the unturned page, the same fallback as for dictionary links
        // without a position.
        if (target)
            EXPECT_EQ(target->point(), QPointF(0, 800));
        else
            EXPECT_FALSE(Ext::extensionFor(*link).linkURL(*link)) << "an empty address is no URL";
        EXPECT_EQ(TPDFLinkAnnotationExtension::toolTipsString(*link), "");
        EXPECT_EQ(link->border().style, c.border.style);
        EXPECT_EQ(link->border().lineWidth, c.border.lineWidth);
        // A missing pattern is compared as an empty list, so it shows up as a failed check. The
        // expected side is dereferenced directly, so a new row has to give a dash pattern.
        EXPECT_EQ(link->border().dashPattern.value_or(std::vector<double>()), *c.border.dashPattern);
        EXPECT_EQ(link->color(), c.color);
        // This is "0" even in the rows where CLinkNoteOpenKey is true, so it doesn't follow that
        // setting.
        EXPECT_EQ(TPDFLinkAnnotationExtension::originalOpen(*link), "0");
    }
    // The last row's settings are still stored at this point, so this link has a border of width
    // 4. The checks below don't depend on it.
    auto link = TPDFLinkAnnotationExtension::initWithPDFListViewNoteWith(document, page);
    TPDFLinkAnnotationExtension::setOriginalOpen(*link, "1");
    EXPECT_EQ(TPDFLinkAnnotationExtension::originalOpen(*link), "1");
    // Gives the link an address after creation, and the tooltip, empty in all the rows above, then
    // shows it.
    link->setURL(QStringLiteral("https://example.org/"));
    EXPECT_EQ(TPDFLinkAnnotationExtension::toolTipsString(*link), "https://example.org/");
    EXPECT_TRUE(Ext::extensionFor(*link).keysForValuesToObserveForUndo(*link).contains("URL"));
}
