/*
 * Writes outlines, bookmarks, actions and form fields into PDF files and checks that they survive
 * the save. Each file is read back by qpdf, as a reader independent of the engine, and in the
 * first two tests its content is compared through the engine as well. parseJson turns qpdf's
 * output into objects, QpdfObjects resolves references within it, and checkOutline follows the
 * linked outline items through those references. The writing document lives in an inner scope, so
 * it is destroyed before the saved file is examined.
 */
#include "NavigationFixture.h"

#include "core/navigation/VTQPDFBookmark.h"
#include "core/navigation/VTQPDFOutline.h"
#include "support/FixtureFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A parse error fails the test but does not end it: the start of the text is shown and an empty
// object is returned, so lookups in it give undefined values.
QJsonObject parseJson(const std::string& text)
{
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.substr(0, 400);
    return json.object();
}

// Every object of a file as qpdf reads it: "N 0 R" -> its value.
class QpdfObjects {
public:
    explicit QpdfObjects(const std::filesystem::path& file)
    {
        const QJsonArray parts = parseJson(qpdfJson(file, {"qpdf"}))["qpdf"].toArray();
        m_objects = parts.at(1).toObject();
    }
    QJsonValue trailer() const { return m_objects["trailer"].toObject()["value"]; }
    QJsonObject dict(const QJsonValue& ref) const
    {
        // A reference such as "7 0 R" is looked up under the key "obj:7 0 R"; anything else is
        // taken as a direct value. Only one step is resolved, so entries of the returned
        // dictionary may be references again.
        const QJsonValue v = ref.isString() && ref.toString().endsWith(" R")
                                 ? m_objects["obj:" + ref.toString()].toObject()["value"]
                                 : ref;
        return v.toObject();
    }

private:
    QJsonObject m_objects;
};

// Checks /Parent, /Prev, /Last and the signed /Count of an outline as qpdf reads the file;
// returns the number of items that show below `item` when it is open.
int checkOutline(const QpdfObjects& objects, const QJsonValue& itemRef, bool isRoot)
{
    const QJsonObject item = objects.dict(itemRef);
    QJsonValue previous;
    int shown = 0;
    // An absent /Next gives an undefined value, which is no string, and so ends the walk. An item
    // without /First skips the loop and shows nothing.
    for (QJsonValue c = item["/First"]; c.isString(); c = objects.dict(c)["/Next"]) {
        const QJsonObject child = objects.dict(c);
        EXPECT_EQ(child["/Parent"].toString(), itemRef.toString()) << c.toString().toStdString();
        // For the first child, previous is still the null value, whose text is empty, so the check
        // demands that it has no /Prev.
        EXPECT_EQ(child["/Prev"].toString(), previous.toString()) << c.toString().toStdString();
        const int below = checkOutline(objects, c, false);
        // A child counts for itself, and for what lies below it only when its own /Count is
        // positive, which marks it open. An open child with 3 rows below, followed by a closed
        // one, gives 1 + 3 + 1 = 5.
        shown += 1 + (child["/Count"].toInt() > 0 ? below : 0);
        previous = c;
    }
    EXPECT_EQ(item["/Last"].toString(), previous.toString()) << itemRef.toString().toStdString();
    const int count = item["/Count"].toInt();
    // The root, and an item with nothing below it, must match with the sign included. Another item
    // may be closed, which makes its /Count negative, so only the size is compared: -2 is right
    // for a closed item with two leaves.
    EXPECT_EQ(isRoot || shown == 0 ? count : std::abs(count), shown) << itemRef.toString().toStdString();
    return shown;
}

// The item is taken by value, yet the titles set here are found in the saved file: the handle
// refers to the document's entry rather than holding it.
void setTitle(VTQPDFOutline item, const std::u16string& text)
{
    auto units = utf16(text);
    item.SetTitle(units.data(), static_cast<int>(units.size()));
}

}  // namespace

TEST(NavigationRoundTripTest, OutlineBookmarksAndActionsSurviveASave)
{
    orlo::test::FixtureFolder folder;
    const auto saved = folder.file("saved.pdf");
    {
        TestDocument t(3);
        VTQPDFOutline root = t.doc().NewOutlineRoot();
        VTQPDFOutline one = root.InsertChildAtIndex(t.ptr(), 0);
        setTitle(one, u"Chapter \u00e9");
        VTQPDFDestination toPage2(t.ptr(), 1, _VTQ_POINT{0, 150}, 0);
        one.SetDestination(&toPage2);
        VTQPDFOutline two = root.InsertChildAtIndex(t.ptr(), 1);
        setTitle(two, u"\u4e2d\u6587");
        VTQPDFAction uri;
        uri.SetType(VTQPDFActionType_URI);
        uri.SetURIPath("https://example.org/");
        two.SetAction(&uri);
        VTQPDFOutline sub = one.InsertChildAtIndex(t.ptr(), 0);
        setTitle(sub, u"Section");
        VTQPDFAction go;
        go.SetType(VTQPDFActionType_GoTo);
        // Page indexes in the engine start at 0 and qpdf's destpageposfrom1 starts at 1, so index
        // 2 here is checked as page 3 below.
        go.SetDest(VTQPDFDestination(t.ptr(), 2, _VTQ_POINT{0, 0}, 0));
        VTQPDFAction next;
        next.SetType(VTQPDFActionType_Named);
        next.SetNamedAction("NextPage");
        pdf_dict_put(t.ctx(), go.GetDict(), PDF_NAME(Next), next.GetDict());
        sub.SetAction(&go);
        // A move: the second chapter goes below the first, after its section.
        ASSERT_TRUE(one.InsertChildAtIndex(t.ptr(), &two, 1));

        // Added for the last page first and the first page second, so the checks on marks also
        // prove that bookmarks are kept in page order.
        VTQPDFBookmark mark = t.doc().AddBookmark(2);
        auto label = utf16(u"Review");
        mark.SetTitle(label.data(), static_cast<int>(label.size()));
        mark.SetDate("202612182330+0100");
        t.doc().AddBookmark(0);
        t.save(saved);
    }
    ASSERT_TRUE(orlo::test::qpdfCheck(saved));

    // qpdf's own reading of the outline: the hidden item first, then the chapter with its kids.
    const QJsonArray outlines = parseJson(qpdfJson(saved, {"outlines"}))["outlines"].toArray();
    ASSERT_EQ(outlines.size(), 2);
    EXPECT_EQ(outlines[0].toObject()["title"].toString(), "Bookmarks");
    const QJsonArray marks = outlines[0].toObject()["kids"].toArray();
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(marks[0].toObject()["destpageposfrom1"].toInt(), 1);
    EXPECT_EQ(marks[1].toObject()["title"].toString(), "Review");
    EXPECT_EQ(marks[1].toObject()["destpageposfrom1"].toInt(), 3);
    const QJsonObject chapter = outlines[1].toObject();
    EXPECT_EQ(chapter["title"].toString(), QString::fromUtf16(u"Chapter \u00e9"));
    EXPECT_EQ(chapter["destpageposfrom1"].toInt(), 2);
    EXPECT_FALSE(chapter["open"].toBool());
    const QJsonArray kids = chapter["kids"].toArray();
    ASSERT_EQ(kids.size(), 2);
    EXPECT_EQ(kids[0].toObject()["title"].toString(), "Section");
    EXPECT_EQ(kids[0].toObject()["destpageposfrom1"].toInt(), 3);
    EXPECT_EQ(kids[1].toObject()["title"].toString(), QString::fromUtf16(u"\u4e2d\u6587"));

    const QpdfObjects objects(saved);
    const QJsonObject catalog = objects.dict(objects.trailer().toObject()["/Root"]);
    checkOutline(objects, catalog["/Outlines"], true);
    // Two items stand at the top level and the bookmarks' holder shows its two kids, which makes
    // 4. The chapter is closed, so its two kids are not counted.
    EXPECT_EQ(objects.dict(catalog["/Outlines"])["/Count"].toInt(), 4);

    // And the engine reads back what it wrote.
    VTQPDFDocument reopened;
    ASSERT_EQ(reopened.LoadDocument(saved.c_str(), nullptr), 0);
    const std::vector<VTQPDFBookmark> bookmarks = reopened.GetBookmarks();
    ASSERT_EQ(bookmarks.size(), 2u);
    EXPECT_EQ(bookmarks[1].GetPageIndex(&reopened), 2);
    EXPECT_EQ(bookmarks[1].GetDate(), std::optional<std::string>("202612182330+0100"));
    // The engine's outline root leaves out the item that holds the bookmarks, so its first item is
    // the chapter and its count is 1, where qpdf sees two.
    VTQPDFOutline first = reopened.GetOutlineRoot().GetFirst();
    EXPECT_EQ(first.GetDestination(&reopened).GetPoint().y, 150);
    VTQPDFOutline section = first.GetFirst();
    VTQPDFAction action = section.GetAction();
    EXPECT_EQ(action.GetType(), VTQPDFActionType_GoTo);
    EXPECT_EQ(action.GetSubAction(0).GetNamedAction(), "NextPage");
    EXPECT_EQ(section.GetNext().GetAction().GetURIPath(), "https://example.org/");
    EXPECT_EQ(reopened.GetOutlineRoot().GetCount(), 1);
}

TEST(NavigationRoundTripTest, FieldsAndCalculationOrderSurviveASave)
{
    orlo::test::FixtureFolder folder;
    const auto saved = folder.file("form.pdf");
    {
        TestDocument t(1);
        const std::string page = std::to_string(t.num(t.page(0))) + " 0 R";
        std::vector<pdf_obj*> widgets;
        for (const char* name : {"price", "price", "qty", "total"}) {
            widgets.push_back(t.add(std::string("<< /Type /Annot /Subtype /Widget /Rect [0 0 10 10] /P ") + page +
                                    " /T (" + name + ") /FT /Tx /V (2) >>"));
        }
        pdf_obj* annots = pdf_dict_put_array(t.ctx(), t.page(0), PDF_NAME(Annots), 4);
        pdf_obj* form = t.add("<< /Fields [] /DA (/Helv 0 Tf 0 g) >>");
        pdf_obj* fields = t.at(form, "Fields");
        for (pdf_obj* w : widgets) {
            pdf_array_push(t.ctx(), annots, w);
            pdf_array_push(t.ctx(), fields, w);
        }
        // The calculation order starts out as all four widgets, so the two names set later must
        // replace it rather than add to it. The dictionary takes over the copied array, which is
        // why it is not dropped here.
        pdf_dict_puts_drop(t.ctx(), pdf_resolve_indirect(t.ctx(), form), "CO", pdf_copy_array(t.ctx(), fields));
        t.setCatalog("AcroForm", form);

        testing::internal::CaptureStdout();
        ASSERT_TRUE(t.doc().ResetFields());
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(t.doc().SetCaculateOrder({"total", "qty"}));
        t.save(saved);
    }
    ASSERT_TRUE(orlo::test::qpdfCheck(saved));

    const QJsonArray fields = parseJson(qpdfJson(saved, {"acroform"}))["acroform"].toObject()["fields"].toArray();
    QStringList names;
    for (const QJsonValue& f : fields)
        names << f.toObject()["fullname"].toString();
    names.sort();
    EXPECT_EQ(names, (QStringList{"price", "price", "qty", "total"}));
    int withParent = 0;
    for (const QJsonValue& f : fields)
        withParent += f.toObject()["parent"].isString() ? 1 : 0;
    // Two of the four have a parent: the widgets sharing a name were joined under one field, and
    // their full name is still "price".
    EXPECT_EQ(withParent, 2);

    const QpdfObjects objects(saved);
    const QJsonObject form = objects.dict(objects.dict(objects.trailer().toObject()["/Root"])["/AcroForm"]);
    QStringList order;
    for (const QJsonValue& ref : form["/CO"].toArray())
        order << objects.dict(ref)["/T"].toString();
    // qpdf writes text strings in its object data with the prefix "u:", which belongs to its
    // notation and not to the field name.
    EXPECT_EQ(order, (QStringList{"u:total", "u:qty"}));

    VTQPDFDocument reopened;
    ASSERT_EQ(reopened.LoadDocument(saved.c_str(), nullptr), 0);
    EXPECT_EQ(reopened.GetCaculateOrder(), (std::vector<std::string>{"total", "qty"}));
    EXPECT_EQ(reopened.getFieldText(const_cast<char*>("qty")), "2");
}

TEST(NavigationRoundTripTest, EditsReachIncrementalUpdatesOneAfterAnother)
{
    orlo::test::FixtureFolder folder;
    const auto file = folder.makePdf("book.pdf", 3);
    {
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(file.c_str(), nullptr), 0);
        VTQPDFOutline root = doc.NewOutlineRoot();
        setTitle(root.InsertChildAtIndex(&doc, 0), u"Intro");
        doc.AddBookmark(1);
        // Saved onto the file it was loaded from: the update is appended, so the second round
        // starts from a file that already holds one.
        ASSERT_TRUE(doc.SaveAsCopy(file.c_str(), VTQPDFDocumentSaveIncremental, 0));
    }
    ASSERT_TRUE(orlo::test::qpdfCheck(file));
    {
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(file.c_str(), nullptr), 0);
        // The argument is a page index, not a place in the list: the one bookmark present was
        // added for page index 1.
        ASSERT_TRUE(doc.RemoveBookmark(1));
        doc.AddBookmark(2);
        VTQPDFOutline intro = doc.GetOutlineRoot().GetFirst();
        setTitle(intro.InsertChildAtIndex(&doc, 0), u"Part");
        ASSERT_TRUE(doc.SaveAsCopy(file.c_str(), VTQPDFDocumentSaveIncremental, 0));
    }
    ASSERT_TRUE(orlo::test::qpdfCheck(file));

    const QJsonArray outlines = parseJson(qpdfJson(file, {"outlines"}))["outlines"].toArray();
    ASSERT_EQ(outlines.size(), 2);
    const QJsonArray marks = outlines[0].toObject()["kids"].toArray();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0].toObject()["destpageposfrom1"].toInt(), 3);
    EXPECT_EQ(outlines[1].toObject()["title"].toString(), "Intro");
    EXPECT_EQ(outlines[1].toObject()["kids"].toArray().at(0).toObject()["title"].toString(), "Part");
    const QpdfObjects objects(file);
    checkOutline(objects, objects.dict(objects.trailer().toObject()["/Root"])["/Outlines"], true);
}
