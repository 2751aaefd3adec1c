/*
 * Removes the comments of a shown PDF, undoes and redoes the removal, and checks that links and
 * form fields stay throughout. The PDFs are built in memory from object strings and opened in a
 * shown view. Results are compared in two places: the page's own annotation list, and a saved copy
 * that qpdf turns into JSON, which also shows the replies and pop-ups the list leaves out. Work
 * can wait on the main queue, so drain() has to run between an action and the checks of its
 * result. The undo manager is emptied before a removal, so that the next undo() can only meet what
 * the test did.
 */
#include "PageViewTestSupport.h"

#include "pdfview/ZQPDFViewRemoveAllAnnotationsStore.h"
#include "support/FixtureFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

#include <gtest/gtest.h>

using pageviewtest::drain;

namespace {

// A note with a reply, a reply to the reply and a pop-up, a rectangle, a link and a text field.
QByteArray commentedPdf()
{
    // The strings become objects 1, 2, 3 and so on by position, and the references count on that:
    // the note is 4, its reply 5, the pop-up 6, the square 7, the reply to the reply 8, the link 9
    // and the field 10. A string put in between shifts every later number.
    return QByteArray::fromStdString(orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R 5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R] >>",
        "<< /Type /Annot /Subtype /Text /Rect [100 700 120 720] /Contents (Note) /NM (n1) /Popup 6 0 R /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Text /Rect [100 700 120 720] /Contents (Reply) /NM (r1) /IRT 4 0 R /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Popup /Rect [150 650 300 720] /Parent 4 0 R /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Square /Rect [200 400 300 500] /C [1 0 0] /Contents (Box) /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Text /Rect [100 700 120 720] /Contents (Reply to reply) /IRT 5 0 R /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Link /Rect [50 50 100 70] /A << /S /URI /URI (https://example.org) >> >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [300 300 400 320] /P 3 0 R >>",
    }));
}

// What the page of the saved file lists, as qpdf reads it: subtype and contents of each entry.
QStringList savedEntries(TPDFDocument& document, const orlo::test::FixtureFolder& folder, const std::string& name)
{
    // Saving through the document itself means that the entries come from what would reach the
    // user's file, not from the objects in memory.
    const auto saved = folder.file(name);
    EXPECT_TRUE(document.writeToURL(QString::fromStdString(saved.string())));
    EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", saved.string()}).exitCode, 0);
    const auto json = QJsonDocument::fromJson(
        QByteArray::fromStdString(orlo::test::runTool({"qpdf", "--json=2", saved.string()}).output));
    // In qpdf's JSON version 2 the "qpdf" array holds a header first and the object table second.
    // The table is keyed like "obj:3 0 R", with the object under "value".
    const QJsonObject objects = json.object().value("qpdf").toArray().at(1).toObject();
    QStringList entries;
    for (const auto& pageRef : json.object().value("pages").toArray()) {
        const QJsonObject page =
            objects.value("obj:" + pageRef.toObject().value("object").toString()).toObject().value("value").toObject();
        for (const auto& ref : page.value("/Annots").toArray()) {
            const QJsonObject annot = objects.value("obj:" + ref.toString()).toObject().value("value").toObject();
            QString contents = annot.value("/Contents").toString();
            // qpdf marks text strings with "u:". An annotation without /Contents gives an empty
            // string, so its entry ends in the space added below, as in "/Link ".
            if (contents.startsWith("u:"))
                contents = contents.mid(2);
            entries << annot.value("/Subtype").toString() + " " + contents;
        }
    }
    // Sorted, so the lists below can be compared without regard to stacking; savedAnnots is the
    // one that keeps the order.
    entries.sort();
    return entries;
}

// Seven entries in sorted order, as savedEntries returns them. The page lists only four
// annotations for the same file, since the replies and the pop-up are not listed on their own.
const QStringList kEverything = {"/Link ",          "/Popup ",       "/Square Box", "/Text Note",
                                 "/Text Reply",     "/Text Reply to reply", "/Widget "};
const QStringList kKept = {"/Link ", "/Widget "};

// What the page of the saved file holds in its /Annots, in order: each entry's whole dictionary.
QStringList savedAnnots(TPDFDocument& document, const orlo::test::FixtureFolder& folder, const std::string& name)
{
    const auto saved = folder.file(name);
    EXPECT_TRUE(document.writeToURL(QString::fromStdString(saved.string())));
    const auto json = QJsonDocument::fromJson(
        QByteArray::fromStdString(orlo::test::runTool({"qpdf", "--json=2", saved.string()}).output));
    const QJsonObject objects = json.object().value("qpdf").toArray().at(1).toObject();
    const QString pageRef = json.object().value("pages").toArray().at(0).toObject().value("object").toString();
    QStringList entries;
    // Each line starts with the object reference and is not sorted, so a changed object number or
    // place shows up as well as a changed value. QJsonObject keeps its keys sorted, which makes
    // equal dictionaries give equal text.
    for (const auto& ref : objects.value("obj:" + pageRef).toObject().value("value").toObject().value("/Annots").toArray())
        entries << ref.toString() + " "
                       + QString::fromUtf8(QJsonDocument(objects.value("obj:" + ref.toString()).toObject().value("value").toObject())
                                               .toJson(QJsonDocument::Compact));
    return entries;
}

// The commented PDF in a shown view, with a store to remove from it and a folder for the saved
// copies.
struct Fixture {
    orlo::test::FixtureFolder folder;
    pageviewtest::ShownView shown{TPDFDocument::createWithData(commentedPdf())};
    std::shared_ptr<ZQPDFViewRemoveAllAnnotationsStore> store = std::make_shared<ZQPDFViewRemoveAllAnnotationsStore>();
    // Numbers the copies, so that each save gets a file of its own: saved1.pdf, saved2.pdf and so
    // on.
    int saves = 0;
    QStringList saved() { return savedEntries(*shown.document, folder, "saved" + std::to_string(++saves) + ".pdf"); }
    // Counts what the page lists; a page without a list counts as 0.
    size_t listed() { return shown.page()->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{}).size(); }
    orlo::UndoManager& undo() { return shown.view.undoManager(); }
};

}  // namespace

// Goes through the removal, undo, redo and undo again, checking list and saved file at each stop.
// The second undo matters because it takes back what the redo did, not the first removal.
TEST(RemoveAllAnnotations, RemoveUndoRedoUndo)
{
    Fixture f;
    ASSERT_EQ(f.saved(), kEverything);
    EXPECT_EQ(f.listed(), 4u);
    f.undo().removeAllActions();

    f.store->removeAllAnnotations(f.shown.view);
    drain();
    EXPECT_EQ(f.listed(), 2u) << "links and form fields stay";
    // Four, though only two left the page: the store keeps all it found there, including the link
    // and the field.
    EXPECT_EQ(f.store->annotations().size(), 4u);
    EXPECT_EQ(f.saved(), kKept);

    ASSERT_TRUE(f.undo().undo());
    drain();
    EXPECT_EQ(f.listed(), 4u) << "nothing doubled";
    EXPECT_TRUE(f.store->annotations().empty());
    EXPECT_EQ(f.saved(), kEverything) << "the note comes back with its replies and pop-up";
    const auto note = std::find_if(f.shown.page()->annotations()->begin(), f.shown.page()->annotations()->end(),
                                   [](const auto& a) { return a->contents() == "Note"; });
    ASSERT_NE(note, f.shown.page()->annotations()->end());
    // Only the direct reply counts. The reply to the reply hangs on that reply, not on the note.
    EXPECT_EQ((*note)->replyAnnotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{}).size(), 1u);

    ASSERT_TRUE(f.undo().redo());
    drain();
    EXPECT_EQ(f.listed(), 2u);
    EXPECT_EQ(f.saved(), kKept);

    ASSERT_TRUE(f.undo().undo());
    drain();
    EXPECT_EQ(f.listed(), 4u);
    EXPECT_EQ(f.saved(), kEverything);
}

// The second removal finds only the link and the field, and has to be a separate undo step
// although it changes nothing on the page.
TEST(RemoveAllAnnotations, TwoRemovalsUndoneInOrder)
{
    Fixture f;
    f.undo().removeAllActions();
    f.store->removeAllAnnotations(f.shown.view);
    drain();
    // What the first removal left: the link and the field, which the page keeps again.
    f.store->removeAllAnnotations(f.shown.view);
    drain();
    EXPECT_EQ(f.store->annotations().size(), 2u) << "the store holds what the last removal found";
    // Takes back the second removal, so the count stays at two.
    ASSERT_TRUE(f.undo().undo());
    drain();
    EXPECT_EQ(f.listed(), 2u);
    // Takes back the first one. The comments have to return although the second removal had
    // replaced what the store held.
    ASSERT_TRUE(f.undo().undo());
    drain();
    EXPECT_EQ(f.listed(), 4u);
    EXPECT_EQ(f.saved(), kEverything);
}

TEST(RemoveAllAnnotations, AsksFirst)
{
    Fixture f;
    QString asked;
    QStringList buttons;
    const auto answer = [&](int chosen) {
        return [&, chosen](const QString& message, const QStringList& offered) {
            asked = message;
            buttons = offered;
            return chosen;
        };
    };
    // The answer is an index into the offered buttons, so 1 is "No" and 0, used below, is "Yes".
    f.store->removeAllAnnotationsAfterAsking(f.shown.view, answer(1));
    drain();
    EXPECT_EQ(asked, ZQPDFViewRemoveAllAnnotationsStore::kRemoveAllMessage);
    EXPECT_EQ(buttons, (QStringList{"Yes", "No"}));
    EXPECT_EQ(f.listed(), 4u) << "No leaves everything";
    // No drain() follows at once, so the next check sees the page before the removal has run.
    f.store->removeAllAnnotationsAfterAsking(f.shown.view, answer(0));
    EXPECT_EQ(f.listed(), 4u) << "the removal runs on a later turn of the main queue";
    drain();
    EXPECT_EQ(f.listed(), 2u);
}

// Two edges: a view without a document, where no undo may be registered, and a page with nothing
// to take away, where one is registered all the same.
TEST(RemoveAllAnnotations, DocumentsWithLittleOnThem)
{
    // No document: nothing happens and no undo is registered.
    TPDFListView bare;
    auto store = std::make_shared<ZQPDFViewRemoveAllAnnotationsStore>();
    store->removeAllAnnotations(bare);
    drain();
    EXPECT_FALSE(bare.undoManager().canUndo());
    // Only fields and links: nothing visible changes, and undo adds nothing twice.
    pageviewtest::ShownView shown(TPDFDocument::createWithData(annotest::pdfWithAnnotations({
        "<< /Type /Annot /Subtype /Link /Rect [50 50 100 70] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [300 300 400 320] >>",
    })));
    shown.view.undoManager().removeAllActions();
    store->removeAllAnnotations(shown.view);
    drain();
    EXPECT_EQ(shown.page()->annotations()->size(), 2u);
    // Has to succeed even though the page looks the same as before the removal.
    ASSERT_TRUE(shown.view.undoManager().undo());
    drain();
    EXPECT_EQ(shown.page()->annotations()->size(), 2u);
}

namespace {

// Comments dated long ago by another author, stacked among a link and a field: a square under a
// circle, a note with its pop-up, and the note's reply listed last.
QByteArray stackedPdf()
{
    // Numbered by position again: the square is 4, the link 5, the note 6, its pop-up 7, the reply
    // 8, the field 9 and the circle 10. In /Annots the reply comes after the circle, so putting
    // entries back in object order would show. The square and the circle overlap from 250 to 300
    // across and 450 to 500 up, so their order decides which is on top. The old dates and the
    // authors would reveal a restore that stamps new ones.
    return QByteArray::fromStdString(orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [9 0 R] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R 5 0 R 6 0 R 7 0 R 9 0 R 10 0 R 8 0 R] >>",
        "<< /Type /Annot /Subtype /Square /Rect [200 400 300 500] /C [1 0 0] /Contents (Under) /T (Ann) "
        "/M (D:20200102030405Z) /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Link /Rect [50 50 100 70] /A << /S /URI /URI (https://example.org) >> >>",
        "<< /Type /Annot /Subtype /Text /Rect [100 700 120 720] /Contents (Note) /T (Ann) /M (D:20200102030405Z) "
        "/Popup 7 0 R /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Popup /Rect [150 650 300 720] /Parent 6 0 R /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Text /Rect [100 700 120 720] /Contents (Reply) /T (Bo) /M (D:20210102030405Z) "
        "/IRT 6 0 R /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [300 300 400 320] /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Circle /Rect [250 450 350 550] /C [0 0 1] /Contents (Over) /T (Ann) "
        "/M (D:20200102030405Z) /P 3 0 R >>",
    }));
}

}  // namespace

// Undo gives the comments back as they were, in their places, however they were removed; redo
// takes them away again.
TEST(RemoveAllAnnotations, UndoGivesBackEachAnnotationAsItWas)
{
    using Removal = std::function<void(TPDFListView&, ZQPDFViewRemoveAllAnnotationsStore&, const std::vector<std::shared_ptr<TPDFAnnotation>>&)>;
    // Removes the listed annotations with these contents, one after the other, as the page view's
    // delete and the annotation list's removals do.
    const auto removing = [](QStringList contents) -> Removal {
        // Holds its own copy of the contents, since the lambda is called long after removing() has
        // returned.
        return [contents](TPDFListView& view, ZQPDFViewRemoveAllAnnotationsStore&, const auto& listed) {
            for (const auto& annotation : listed)
                if (contents.contains(annotation->contents()))
                    view.removeAnnotation(annotation);
        };
    };
    // Each case removes something different and then goes through the same undo and redo checks.
    // The reply and the pop-up are not named, as they go with their note.
    const struct {
        const char* name;
        Removal remove;
    } cases[] = {
        {"the bottom one", removing({"Under"})},
        {"a selection, one with its reply and pop-up", removing({"Note", "Over"})},
        {"every comment in turn", removing({"Under", "Note", "Over"})},
        {"all at once", [](TPDFListView& view, ZQPDFViewRemoveAllAnnotationsStore& store, const auto&) {
             store.removeAllAnnotations(view);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        orlo::test::FixtureFolder folder;
        pageviewtest::ShownView shown(TPDFDocument::createWithData(stackedPdf()));
        auto store = std::make_shared<ZQPDFViewRemoveAllAnnotationsStore>();
        orlo::UndoManager& undo = shown.view.undoManager();
        int saves = 0;
        // One line for each entry, to show what differs.
        const auto saved = [&] {
            return savedAnnots(*shown.document, folder, std::to_string(++saves) + ".pdf").join('\n').toStdString();
        };
        // Type and contents in the order the page lists them, so a comment that returns to the
        // wrong place is noticed.
        const auto listed = [&] {
            QStringList contents;
            for (const auto& annotation : *shown.page()->annotations())
                contents << annotation->type() + " " + annotation->contents();
            return contents.join(", ").toStdString();
        };
        const std::string before = saved();
        // Seven entries joined by six line breaks. Compact JSON escapes line breaks inside
        // strings, so the count is exact.
        ASSERT_EQ(std::count(before.begin(), before.end(), '\n'), 6);
        const std::string listedBefore = listed();
        undo.removeAllActions();

        // A copy of the list, because the removals change the page's own while the loop runs over
        // this one.
        const std::vector<std::shared_ptr<TPDFAnnotation>> onPage = *shown.page()->annotations();
        c.remove(shown.view, *store, onPage);
        drain();
        const std::string removed = saved();
        // Makes sure that something was removed; otherwise the comparisons below would hold
        // without proving anything.
        ASSERT_LT(removed.size(), before.size());

        // One undo() has to bring back everything, even where the case removed several annotations
        // one by one before the drain().
        ASSERT_TRUE(undo.undo());
        drain();
        // Equal as text, so each annotation returns with its object number, its place, its date
        // and its references.
        EXPECT_EQ(saved(), before);
        EXPECT_EQ(listed(), listedBefore);

        ASSERT_TRUE(undo.redo());
        drain();
        EXPECT_EQ(saved(), removed);
        // Takes back the redo, which has to restore as exactly as the first undo did.
        ASSERT_TRUE(undo.undo());
        drain();
        EXPECT_EQ(saved(), before);
        EXPECT_EQ(listed(), listedBefore);
    }
}
