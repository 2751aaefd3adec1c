/*
 * Checks how a page and its annotations behave when read, changed, saved and outlived by their
 * document. Each test that needs a file writes a small PDF into a fixture folder, opens it as a
 * document and takes its pages from there, so that expected numbers can be worked out from the
 * boxes and rectangles in the PDF text. Tests that change something look at the objects in memory
 * first, and where the file matters they write it out, open it again and look once more. Engine
 * objects made by hand, and the task that stages a closing document, go through the shared task
 * queue. Annotation events are counted by observers that must be in place before the action they
 * count.
 */
#include "KitTestHelpers.h"
#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFMovieAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "annotations/TPDFSoundAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include "core/annots/VTQPDFAnnotation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <typeinfo>

using orlo::test::FixtureFolder;
using kittest::qpath;
using kittest::pagesFile;

namespace {

// Takes origin and size, whereas the PDF text gives two corners: [36 36 576 756] is expected as
// 36, 36, 540, 720. Each number may differ by a thousandth.
void expectRect(const QRectF& actual, double x, double y, double w, double h)
{
    EXPECT_NEAR(actual.x(), x, 1e-3);
    EXPECT_NEAR(actual.y(), y, 1e-3);
    EXPECT_NEAR(actual.width(), w, 1e-3);
    EXPECT_NEAR(actual.height(), h, 1e-3);
}

}  // namespace

TEST(Page, BoxesFallBackToTheBoundsAndSizesFollowTheRotation)
{
    FixtureFolder folder;
    const auto path = pagesFile(folder, "boxes.pdf",
                                {"/MediaBox[0 0 612 792]/CropBox[36 36 576 756]",
                                 "/MediaBox[0 0 612 792]/Rotate 90", "/MediaBox[0 0 400 300]/Rotate 270/ArtBox[10 10 20 20]"});
    auto document = TPDFDocument::createWithURL(qpath(path));
    ASSERT_EQ(document->pageCount(), 3u);

    // The crop box, not the media box, gives the bounds: 576 - 36 = 540 wide and 756 - 36 = 720
    // high.
    auto cropped = document->pageAtIndex(0);
    expectRect(cropped->bounds(), 36, 36, 540, 720);
    expectRect(cropped->boundsForBox(kTPDFDisplayBoxMediaBox), 0, 0, 612, 792);
    expectRect(cropped->boundsForBox(kTPDFDisplayBoxArtBox), 36, 36, 540, 720);  // a missing box is the bounds
    expectRect(cropped->boundsForBox(7), 36, 36, 540, 720);
    EXPECT_EQ(cropped->rotation(), 0);

    auto turned = document->pageAtIndex(1);
    EXPECT_EQ(turned->rotation(), 90);
    EXPECT_EQ(turned->size(), QSizeF(792, 612));
    // Both corners fit x' = y and y' = 612 - x: a quarter turn, then a shift by the old width that
    // keeps the turned page in the positive quadrant.
    const QTransform t = turned->transformForBox(kTPDFDisplayBoxPageBounds);
    EXPECT_EQ(t.map(QPointF(0, 0)), QPointF(0, 612));
    EXPECT_EQ(t.map(QPointF(612, 792)), QPointF(792, 0));
    EXPECT_EQ(turned->cropSize(), turned->size()) << "before any content box";

    auto art = document->pageAtIndex(2);
    EXPECT_EQ(art->rotation(), 270);
    expectRect(art->boundsForBox(kTPDFDisplayBoxArtBox), 10, 10, 10, 10);
    // Turned by 270 degrees, the 400 by 300 page shows as 300 by 400, so this rectangle asks for
    // half scale. Converting there and back has to undo both the turn and the scaling.
    const QRectF into(0, 0, 150, 200);
    const QPointF shown = art->convertPointFromPage(QPointF(100, 50), into, kTPDFDisplayBoxMediaBox);
    const QPointF back = art->convertPointToPage(shown, into, kTPDFDisplayBoxMediaBox);
    EXPECT_NEAR(back.x(), 100, 1e-3);
    EXPECT_NEAR(back.y(), 50, 1e-3);
    EXPECT_FALSE(document->isNewModified()) << "reading pages changes nothing";
}

TEST(Page, RotationAndBoxesAreWrittenAndSaved)
{
    FixtureFolder folder;
    const auto path = pagesFile(folder, "doc.pdf", {"/MediaBox[0 0 612 792]", "/MediaBox[0 0 612 792]"});
    auto document = TPDFDocument::createWithURL(qpath(path));
    auto page = document->pageAtIndex(0);
    page->setRotation(page->rotation());
    EXPECT_TRUE(document->isNewModified()) << "setting the rotation marks the document, even unchanged";
    // 450 is a full turn plus 90. The page answers the number it was given, while its size swaps
    // as for 90 degrees; the bounds stay in unturned page coordinates and do not swap.
    page->setRotation(450);
    EXPECT_EQ(page->rotation(), 450);
    EXPECT_EQ(page->size(), QSizeF(792, 612)) << "the engine shows 90 degrees";
    expectRect(page->bounds(), 0, 0, 612, 792);
    // A negative width is turned round: from x = 100 going back 50 gives a box starting at 50 and
    // 50 wide.
    page->setBoundsForBox(QRectF(100, 100, -50, 200), kTPDFDisplayBoxCropBox);
    expectRect(page->boundsForBox(kTPDFDisplayBoxCropBox), 50, 100, 50, 200);
    // The bounds read before the change are not kept.
    expectRect(page->bounds(), 50, 100, 50, 200);

    const auto target = folder.file("out.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(target)));
    EXPECT_TRUE(orlo::test::qpdfCheck(target));
    // Only a fresh document shows what was written. The rotation comes back as 90, not as the 450
    // held in memory, and the second page shows that the changes touched one page only.
    auto reopened = TPDFDocument::createWithURL(qpath(target));
    EXPECT_EQ(reopened->pageAtIndex(0)->rotation(), 90);
    expectRect(reopened->pageAtIndex(0)->bounds(), 50, 100, 50, 200);
    EXPECT_EQ(reopened->pageAtIndex(1)->rotation(), 0);
}

TEST(Page, ContentBoxIsComputedOnceAndClippedToTheBounds)
{
    FixtureFolder folder;
    // Fills one rectangle, 100 by 80 at (250, 350), so the content box is known exactly. The
    // stream length below is taken from this string and follows when it is edited.
    const std::string content = "0 0 1 rg 250 350 100 80 re f";
    const auto path = pagesFile(folder, "content.pdf", {"/MediaBox[0 0 612 792]/Contents 100 0 R"},
                                {"<</Length " + std::to_string(content.size()) + ">> stream\n" + content + "\nendstream"});
    auto document = TPDFDocument::createWithURL(qpath(path));
    auto page = document->pageAtIndex(0);
    // The flag tells whether the content box has been worked out. It has to be read before the
    // first call of cropBounds, which sets it.
    EXPECT_FALSE(page->flagCropBounds());
    const QRectF crop = page->cropBounds();
    expectRect(crop, 250, 350, 100, 80);
    EXPECT_TRUE(page->flagCropBounds());
    EXPECT_EQ(page->cropBounds(), crop);
    EXPECT_EQ(page->cropSize(), QSizeF(100, 80));
    // The transform moves the corner of the content box to the origin: (250, 350) becomes (0, 0),
    // with the size unchanged.
    expectRect(page->transformForBox(kTPDFDisplayBoxContentCrop).mapRect(crop), 0, 0, 100, 80);
}

TEST(Page, PagesOutliveTheirDocumentAsNeutralObjects)
{
    FixtureFolder folder;
    std::shared_ptr<TPDFPage> page;
    {
        // The document lives only in this block. Holding the page does not keep it alive, so
        // leaving the block takes the engine page away while the page object stays.
        auto document = TPDFDocument::createWithURL(qpath(folder.makePdf("doc.pdf", 2)));
        page = document->pageAtIndex(1);
        ASSERT_TRUE(page->hasEnginePage());
    }
    EXPECT_FALSE(page->hasEnginePage());
    EXPECT_EQ(page->document(), nullptr);
    EXPECT_EQ(page->bounds(), QRectF());
    // The page was at index 1, so 0 here is the neutral answer and not its old position.
    EXPECT_EQ(page->pageIndexInteger(), 0u);
    EXPECT_TRUE(page->transform().isIdentity());
}

TEST(Page, AReadFromAnotherThreadAsItsDocumentGoesAnswersNeutrally)
{
    // A reader off the GUI thread (the scanned-page check, a thumbnail) finds the page alive and
    // queues its read on the engine; the document closing before that read runs takes the engine
    // page away in between. Each read is made to fall in that gap: the engine queue is held until
    // the reader has asked, and the document goes while it is held. (Reads that hold the document
    // for their length, the index, label and copy, keep it alive instead.)
    struct Read {
        // Each entry makes one read and answers true if the result is the neutral one, which lets
        // a single loop stage the same race for all of them.
        const char* name;
        std::function<bool(TPDFPage&)> neutral;
    };
    const std::vector<Read> reads = {
        {"scanned-page check", [](TPDFPage& p) { return !p.isImagePage(); }},
        {"object number", [](TPDFPage& p) { return p.getPageObjNum() == -1; }},
        {"bounds", [](TPDFPage& p) { return p.bounds() == QRectF(); }},
        {"size", [](TPDFPage& p) { return p.size() == QSizeF(0, 0); }},
        {"thumbnail", [](TPDFPage& p) { return p.thumbnailOfSize(QSizeF(60, 80)).isNull(); }},
    };
    FixtureFolder folder;
    const QString file = qpath(folder.makePdf("doc.pdf", 2));
    for (const Read& read : reads) {
        SCOPED_TRACE(read.name);
        auto document = TPDFDocument::createWithURL(file);
        ASSERT_TRUE(document);
        const auto page = document->pageAtIndex(1);
        ASSERT_TRUE(page->hasEnginePage());
        // The two flags order the threads: held says that the task occupies the engine queue,
        // asking says that the reader has started. Both are shared by reference and so have to be
        // atomic.
        std::atomic<bool> asking{false};
        std::atomic<bool> held{false};
        // The document is moved into the task, which leaves the test without a pointer of its own,
        // so the reset inside can let the document go on the engine queue. The lambda is mutable
        // because the reset changes its captured pointer.
        CTaskQueueManager::sharedManager()->submitAsyncTask([&held, &asking, document = std::move(document)]() mutable {
            held = true;
            while (!asking)
                std::this_thread::yield();
            // The reader is past its own look at the page and is queueing behind this task.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            document.reset();
        });
        // Without this wait the reader could queue its read ahead of the task and find the
        // document still open.
        while (!held)
            std::this_thread::yield();
        bool neutral = false;
        std::thread reader([&] {
            // Set before the read, not after it: the read waits behind the task, and the task
            // waits for this flag, so the other order would lock both.
            asking = true;
            neutral = read.neutral(*page);
        });
        // The join also makes the plain bool fit to read here, since the reader has finished
        // writing it.
        reader.join();
        EXPECT_TRUE(neutral);
        EXPECT_FALSE(page->hasEnginePage());
    }
}

TEST(PageAnnotations, EachEntryGetsTheClassOfItsKind)
{
    // Pairs a kind with the exact class expected for it. Members left out of a kind's braces take
    // their defaults, so an entry such as {2} depends on the subtype alone.
    struct Case {
        TPDFAnnotationKind kind;
        const std::type_info* expected;  // null: no object
    };
    // Some subtypes need more than their number: 13 splits on the second member, 20 on the widget
    // type, and 1 gives no object when the last member is 1. Subtypes without a class of their
    // own, such as 0 and 28, get the base class, but 16 gives none.
    const Case cases[] = {
        {{1, false, 255, 0}, &typeid(TPDFTextAnnotation)},
        {{1, false, 255, 1}, nullptr},
        {{2}, &typeid(TPDFLinkAnnotation)},
        {{3}, &typeid(TPDFFreeTextAnnotation)},
        {{4}, &typeid(TPDFLineAnnotation)},
        {{5}, &typeid(TPDFSquareAnnotation)},
        {{6}, &typeid(TPDFCircleAnnotation)},
        {{7}, &typeid(TPDFPolygonAnnotation)},
        {{8}, &typeid(TPDFPolylineAnnotation)},
        {{9}, &typeid(TPDFMarkupAnnotation)},
        {{12}, &typeid(TPDFMarkupAnnotation)},
        {{13, false}, &typeid(TPDFStampAnnotation)},
        {{13, true}, &typeid(TPDFSignatureAnnotation)},
        {{14}, &typeid(TPDFAnnotation)},
        {{15}, &typeid(TPDFInkAnnotation)},
        {{16}, nullptr},
        {{17}, &typeid(TPDFAnnotation)},
        {{18}, &typeid(TPDFSoundAnnotation)},
        {{19}, &typeid(TPDFMovieAnnotation)},
        {{26}, &typeid(TPDFMovieAnnotation)},
        {{20, false, 0}, &typeid(TPDFButtonWidgetAnnotation)},
        {{20, false, 1}, &typeid(TPDFButtonWidgetAnnotation)},
        {{20, false, 2}, &typeid(TPDFButtonWidgetAnnotation)},
        {{20, false, 3}, &typeid(TPDFTextWidgetAnnotation)},
        {{20, false, 4}, &typeid(TPDFChoiceWidgetAnnotation)},
        {{20, false, 5}, &typeid(TPDFChoiceWidgetAnnotation)},
        {{20, false, 6}, &typeid(TPDFSignatureWidgetAnnotation)},
        {{20, false, 255}, &typeid(TPDFWidgetAnnotation)},
        {{27}, &typeid(TPDFRedactAnnotation)},
        {{0}, &typeid(TPDFAnnotation)},
        {{28}, &typeid(TPDFAnnotation)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "subtype " << c.kind.subtype << " widget " << c.kind.widgetType);
        const auto annotation = TPDFAnnotation::makeForKind(c.kind);
        if (!c.expected) {
            EXPECT_EQ(annotation, nullptr);
            continue;
        }
        ASSERT_NE(annotation, nullptr);
        // Through a reference to a polymorphic class, typeid gives the run-time class. The
        // comparison is exact, so a square would fail where the plain base class is expected,
        // which a dynamic cast would let through.
        const TPDFAnnotation& object = *annotation;
        EXPECT_EQ(typeid(object), *c.expected);
    }
}

namespace {

// A page whose /Annots holds a note with its pop-up, a square, a highlight, a link, a caret and
// an entry that is no dictionary.
std::filesystem::path annotatedFile(const FixtureFolder& folder)
{
    // The extra objects are numbered from 100 in the order listed, which the references between
    // note and pop-up rely on. Square and highlight overlap for x from 150 to 200 and y from 120
    // to 140, which the hit tests use. The caret's /F 2 is the hidden flag.
    return pagesFile(folder, "annotated.pdf", {"/MediaBox[0 0 612 792]/Annots[100 0 R 101 0 R 102 0 R 103 0 R 104 0 R 105 0 R 7]"},
                     {"<</Type/Annot/Subtype/Text/Rect[50 700 70 720]/Contents(note)/Popup 101 0 R/F 4>>",
                      "<</Type/Annot/Subtype/Popup/Rect[80 600 200 700]/Parent 100 0 R>>",
                      "<</Type/Annot/Subtype/Square/Rect[100 100 200 150]/F 4>>",
                      "<</Type/Annot/Subtype/Highlight/Rect[150 120 300 140]/QuadPoints[150 140 300 140 150 120 300 120]>>",
                      "<</Type/Annot/Subtype/Link/Rect[10 10 60 30]/Border[0 0 0]>>",
                      "<</Type/Annot/Subtype/Caret/Rect[400 400 410 410]/F 2>>"});
}

}  // namespace

TEST(PageAnnotations, LoadingListsTheEntriesWithKitObjectsAndAnnouncesEveryEntry)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(annotatedFile(folder)));
    int loaded = 0, withObject = 0;
    // Registered before the page is first asked for, so that no announcement of the load is
    // missed. An entry without a kit object is announced with a null object.
    orlo::ObserverToken token = orlo::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(TPDFPageDidLoadAnnotationNotification), nullptr, [&](const orlo::Notification& n) {
            ++loaded;
            withObject += n.object != nullptr;
        });
    auto page = document->pageAtIndex(0);
    ASSERT_TRUE(page->annotations().has_value());
    // A copy of the list, not a reference: it keeps the first objects alive across the reload
    // below, so a new object cannot turn up at an old one's address and spoil the comparison.
    const auto list = *page->annotations();
    // Seven entries, less the pop-up and the bare number, leave five objects in the order of the
    // array.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(loaded, 7) << "one notification per entry of the array";
    EXPECT_EQ(withObject, 5);
    // The caret comes last and has an empty type name, though it does get an object.
    const char* types[] = {"Note", "Square", "Highlight", "Link", ""};
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]->type(), QString::fromLatin1(types[i])) << i;
        EXPECT_EQ(list[i]->page(), page);
    }
    expectRect(list[1]->bounds(), 100, 100, 100, 50);
    EXPECT_EQ(std::dynamic_pointer_cast<TPDFMarkupAnnotation>(list[2])->markupType(), 0);
    EXPECT_EQ(list[0]->flags(), 4);
    EXPECT_TRUE(list[4]->isHidden());
    EXPECT_FALSE(list[1]->isHidden());

    // Two overlapping annotations: the one drawn last is hit.
    EXPECT_EQ(page->annotationAtPoint(QPointF(160, 130)), list[2]);
    EXPECT_EQ(page->annotationAtPoint(QPointF(110, 110)), list[1]);
    // The square ends at x = 200, and y = 110 lies below the highlight, which starts at 120, so
    // nothing else can be hit here.
    EXPECT_EQ(page->annotationAtPoint(QPointF(200, 110)), nullptr) << "the maximum edge is outside";
    EXPECT_EQ(page->annotationAtPoint(QPointF(100, 100)), list[1]) << "the minimum edge is inside";

    loaded = 0;
    page->reloadAnnotations();
    EXPECT_EQ(loaded, 7);
    EXPECT_NE(page->annotations()->front(), list.front()) << "a reload makes new objects";
    EXPECT_FALSE(document->isNewModified());
}

TEST(PageAnnotations, AddingAndRemovingChangeTheFileAndAnnounceIt)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(annotatedFile(folder)));
    auto page = document->pageAtIndex(0);
    kittest::NotificationCounter added(TPDFPageDidAddAnnotationNotification, nullptr);
    kittest::NotificationCounter removed(TPDFPageDidRemoveAnnotationNotification, nullptr);

    auto square = std::make_shared<TPDFSquareAnnotation>();
    VTQPDFAnnotation* engine = nullptr;
    // The engine annotation is made on the engine queue. The call is synchronous, so the pointer
    // is set once it returns and the local variables captured by reference are still there.
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        engine = new VTQPDFAnnotation(document->document(), VTQ_ANNOTATION_SQUARE);
        engine->SetRect({300, 300, 400, 350});
    });
    // Bound to its engine annotation before it is added; until then it would answer only neutral
    // values, such as empty bounds.
    square->initWithAnnotation(engine);
    page->addAnnotation(square);
    EXPECT_EQ(added.count(), 1);
    EXPECT_EQ(page->annotations()->size(), 6u);
    EXPECT_EQ(page->annotations()->back(), square);
    EXPECT_EQ(square->page(), page);
    EXPECT_TRUE(document->isNewModified());
    page->addAnnotation(square);
    EXPECT_EQ(added.count(), 1) << "adding it again does nothing";
    EXPECT_EQ(page->annotationAtPoint(QPointF(350, 320)), square);

    // Everything but the link (and the hidden caret, which is no comment either way) goes.
    document->setIsNewModified(false);
    // Six objects less the link make the five removals counted below. The modified flag was
    // cleared first, so that it can only have been set by this call.
    page->removeAllAnnotations();
    EXPECT_TRUE(document->isNewModified());
    ASSERT_EQ(page->annotations()->size(), 1u);
    EXPECT_EQ(page->annotations()->front()->type(), QStringLiteral("Link"));
    EXPECT_EQ(removed.count(), 5);
    document->setIsNewModified(false);
    // With only the link left there is nothing to take, so no further removal is announced.
    page->removeAllAnnotations();
    EXPECT_EQ(removed.count(), 5);

    const auto target = folder.file("out.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(target)));
    EXPECT_TRUE(orlo::test::qpdfCheck(target));
    auto reopened = TPDFDocument::createWithURL(qpath(target));
    auto reopenedPage = reopened->pageAtIndex(0);
    ASSERT_EQ(reopenedPage->annotations()->size(), 1u);
    EXPECT_EQ(reopenedPage->annotations()->front()->type(), QStringLiteral("Link"));

    // Removing one annotation by name of its object has no exception for links, unlike removing
    // them all.
    page->removeAnnotation(page->annotations()->front());
    EXPECT_EQ(removed.count(), 6);
    EXPECT_TRUE(page->annotations()->empty());
}

TEST(PageAnnotations, UnboundAnnotationsAnswerNeutralValues)
{
    TPDFSquareAnnotation square;
    EXPECT_EQ(square.type(), QString());
    EXPECT_EQ(square.bounds(), QRectF());
    EXPECT_EQ(square.flags(), 0);
    EXPECT_FALSE(square.isReadOnly());
    TPDFWidgetAnnotation widget;
    EXPECT_TRUE(widget.isReadOnly()) << "a widget without engine annotation is read-only";
    // The neutral markup type is -1 because 0 is a real one: the highlight in the loading test
    // answers 0.
    TPDFMarkupAnnotation markup;
    EXPECT_EQ(markup.markupType(), -1);
}

TEST(PageManagement, SizesAndImagesForNewPages)
{
    FixtureFolder folder;
    const auto path = pagesFile(folder, "sizes.pdf", {"/MediaBox[0 0 612 792]", "/MediaBox[0 0 400 300]/Rotate 90"});
    auto document = TPDFDocument::createWithURL(qpath(path));
    EXPECT_EQ(document->pageSizeAtIndex(0), QSizeF(612, 792));
    // The size is the one shown: 400 by 300 turned by 90 degrees is 300 by 400. Index 2 is just
    // past the last page and gives an empty size and a null page instead of failing.
    EXPECT_EQ(document->pageSizeAtIndex(1), QSizeF(300, 400));
    EXPECT_EQ(document->pageSizeAtIndex(2), QSizeF());
    EXPECT_EQ(document->pageAtIndex(2), nullptr);

    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // An equal cache key means that the image data is shared, so a size that already fits costs no
    // scaling.
    EXPECT_EQ(TPDFDocument::resizeImage(image, QSizeF(40, 20)).cacheKey(), image.cacheKey()) << "the very same image";
    // The proportions are not kept: 40 by 20 becomes exactly 10 by 30. A blue pixel in the last
    // row, 29, shows that the picture reaches the bottom and leaves no empty band.
    const QImage stretched = TPDFDocument::resizeImage(image, QSizeF(10, 30));
    EXPECT_EQ(stretched.size(), QSize(10, 30));
    EXPECT_EQ(stretched.pixelColor(5, 29), QColor(Qt::blue));
}
