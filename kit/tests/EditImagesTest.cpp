// Pictures in content editing: placed from files and images, swapped, cropped, written out,
// flipped, turned and scaled, through the page editing view and the view's own calls.
#include "EditImagesTestSupport.h"

#include "document/TPDFTemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

using namespace editingtest;

namespace {

// Drives picture editing on the fixture's page by direct calls, mostly on the page's text widget
// and once on the view, then reads the outcome back from the engine's areas, its undo position,
// the recording delegate and the beep count. The areas that picture(), paragraph() and rectangle()
// return are fresh wrappers, so a test keeps hold of one when crop mode or bounds must last
// between calls. The last two tests save the document and judge it with command line tools. The
// constant is 2 to the power 63, which a double holds exactly.
constexpr double kNoRotation = 9223372036854775808.0;

class EditImages : public EditImagesFixture {};

// Replaces the base SetUp instead of adding to it, so the document is opened once, already turned
// by 90 degrees.
class EditImagesTurned : public EditImagesFixture {
protected:
    void SetUp() override { open(90); }
};

enum class Source { PngFile, JpegFile, AlphaImage, OpaqueImage };

// Picks the widget call for a source and passes its answer on unchanged. The return after the
// switch is reached only by a value outside the enumeration.
bool insert(EditImagesFixture& f, Source source, const QRectF& rect)
{
    switch (source) {
    case Source::PngFile:
        return f.text->createImagePath(QString::fromStdString(f.png), rect);
    case Source::JpegFile:
        return f.text->createImagePath(QString::fromStdString(f.jpeg), rect);
    case Source::AlphaImage:
        return f.text->createImage(halfTransparent(), rect);
    case Source::OpaqueImage:
        return f.text->createImage(opaquePhoto(), rect);
    }
    return false;
}

// Looks at the library's temporary folder itself, not at folders below it. An expectation that the
// list is empty also needs the folder to hold no JPEG from before.
QStringList jpegsLeft()
{
    return QDir(TPDFTemporaryFolder::path()).entryList({QStringLiteral("*.jpg")}, QDir::Files);
}

// Every way in gives one new selected picture in the rectangle, one engine step (two on a turned
// page, the turn being the second), taken back by one Undo; no JPEG is left behind.
void expectInsertions(EditImagesFixture& f, int rotation)
{
    // Spans x 150 to 230 and y 60 to 100, clear of the fixture's picture (y from 150) and of its
    // rectangle (x from 250).
    const QRectF rect(150, 60, 80, 40);
    for (Source source : {Source::PngFile, Source::JpegFile, Source::AlphaImage, Source::OpaqueImage}) {
        SCOPED_TRACE(int(source));
        const size_t before = f.pictures(), position = f.undoPosition();
        const int beeps = f.beeps;
        ASSERT_TRUE(insert(f, source, rect));
        // The main queue is drained before anything is counted, so work the insertion left there
        // has been done.
        f.endAction();
        EXPECT_EQ(f.pictures(), before + 1);
        EXPECT_EQ(f.undoPosition(), position + (rotation ? 2 : 1));
        ASSERT_EQ(f.view.editingAreas().size(), 1u);
        const auto placed = f.view.editingArea();
        ASSERT_TRUE(placed && placed->IsImageArea());
        EXPECT_TRUE(f.page()->isEdited());
        // The turn is read from the placed area and equals the page's own rotation, 0 or 90,
        // exactly.
        EXPECT_EQ(f.text->getRotateWithEditImageArea(placed), double(rotation));
        // Only the upright page compares the bounds with the rectangle that was asked for.
        if (!rotation) {
            EXPECT_TRUE(near(placed->bounds(), rect));
        }
        EXPECT_EQ(f.beeps, beeps);
        EXPECT_TRUE(jpegsLeft().isEmpty()) << jpegsLeft().join(' ').toStdString();
        // On the turned page this single call takes back two engine steps: the position goes from
        // position + 2 to position, which also gives the next source the same start.
        f.text->undo();
        EXPECT_EQ(f.pictures(), before);
        EXPECT_EQ(f.undoPosition(), position);
    }
}

TEST_F(EditImages, PicturesArePlacedFromFilesAndImages) { expectInsertions(*this, 0); }

TEST_F(EditImagesTurned, PicturesOnATurnedPageAreTurnedWithIt) { expectInsertions(*this, 90); }

// Runs calls that must fail and checks that none leaves a picture, an undo step or a reported
// operation. The routes differ in sound: an unusable path or rectangle given with a file beeps
// once, while a bad image, a file that is no picture and a wrong kind of area stay silent.
TEST_F(EditImages, RefusedPicturesChangeNothing)
{
    const QString pngPath = QString::fromStdString(png);
    folder.writeFile("notes.txt", "not a picture");
    const QString notPicture = QString::fromStdString(folder.file("notes.txt").string());
    // Calls that answer with a pointer are compared with nullptr in the lambda, so that one
    // signature fits all the cases.
    struct Case {
        const char* name;
        std::function<bool()> call;
        int beeps;
    };
    // The lambdas capture by reference and run later in the loop, so paragraph(), rectangle() and
    // picture() wrap the areas as they are when the case runs.
    const Case cases[] = {
        {"zero rectangle from a file", [&] { return text->createImagePath(pngPath, QRectF()); }, 1},
        {"no path", [&] { return text->createImagePath(QString(), QRectF(10, 10, 50, 50)); }, 1},
        {"missing file", [&] { return text->createImagePath(pngPath + "x", QRectF(10, 10, 50, 50)); }, 1},
        {"not a picture", [&] { return text->createImagePath(notPicture, QRectF(10, 10, 50, 50)); }, 0},
        {"zero rectangle from an image", [&] { return text->createImage(halfTransparent(), QRectF()); }, 0},
        {"null image", [&] { return text->createImage(QImage(), QRectF(10, 10, 50, 50)); }, 0},
        {"file block with zero rectangle", [&] { return text->addEditBlockImagetWithRect(QRectF(), pngPath) != nullptr; }, 1},
        {"replace a paragraph", [&] { return text->replaceEditImageArea(paragraph(), pngPath, QRectF(10, 10, 50, 50)); }, 0},
        {"replace a rectangle", [&] { return text->replaceEditBlockImaget(rectangle(), QRectF(10, 10, 50, 50), pngPath) != nullptr; }, 0},
        {"replace with a null image", [&] { return text->replaceEditImageArea(picture(), QImage(), QRectF(10, 10, 50, 50)); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = pictures(), position = undoPosition();
        // The counters run on through the whole table, so each case is measured as a difference
        // from its own start.
        const int beepsBefore = beeps, operations = recorder->operations;
        EXPECT_FALSE(c.call());
        EXPECT_EQ(beeps - beepsBefore, c.beeps);
        EXPECT_EQ(pictures(), before);
        EXPECT_EQ(undoPosition(), position);
        // A picture that was not placed is not reported as a change.
        EXPECT_EQ(recorder->operations, operations);
    }
}

TEST_F(EditImages, PicturesAreRefusedWhileImagesAreNotEdited)
{
    view.changeEditingLoadType(1);
    kittest::drainMainQueue();
    // The widget is looked up again after the load type changed and the queue was drained, as the
    // fixture's pointer dates from before that.
    TPDFEditPageTextWidget* shown = textOf(0);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->createImagePath(QString::fromStdString(png), QRectF(10, 10, 50, 50)));
    EXPECT_FALSE(shown->createImage(halfTransparent(), QRectF(10, 10, 50, 50)));
    // Two refusals, one beep between them.
    EXPECT_EQ(beeps, 1);
}

// On the upright page the same kind of file is refused without a sound; here the one beep comes on
// top of the refusal, and still no operation is reported.
TEST_F(EditImagesTurned, AFileThatIsNoPictureOnATurnedPageBeepsOnceForTheMissingTurn)
{
    folder.writeFile("notes.txt", "not a picture");
    const int operations = recorder->operations;
    EXPECT_FALSE(text->createImagePath(QString::fromStdString(folder.file("notes.txt").string()), QRectF(10, 10, 50, 50)));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(recorder->operations, operations);
}

// The swap without a rectangle keeps the old width and corner and takes the height from the new
// pixels: 400 x 300 at a width of 100 gives 100 * 300 / 400 = 75.
TEST_F(EditImages, ASwappedPictureKeepsItsProportionsAtTheOldWidth)
{
    const QString wide = QString::fromStdString(folder.file("wide.png").string());
    ASSERT_TRUE(opaquePhoto(400, 300).save(wide));
    const auto old = picture();
    ASSERT_TRUE(old);
    const size_t before = pictures();
    ASSERT_TRUE(text->replaceEditImageArea(old, wide));
    EXPECT_EQ(pictures(), before);
    const auto swapped = view.editingArea();
    ASSERT_TRUE(swapped && swapped->IsImageArea());
    // The engine's area is a different one after a swap, so later calls have to use the newly
    // selected wrapper and not the old one.
    EXPECT_NE(swapped->editArea(), old->editArea());
    EXPECT_TRUE(near(swapped->bounds(), QRectF(50, 150, 100, 75)));
    EXPECT_TRUE(jpegsLeft().isEmpty());
    // With an image and a rectangle of its own.
    ASSERT_TRUE(text->replaceEditImageArea(swapped, halfTransparent(), QRectF(60, 160, 40, 20)));
    // A rectangle given by the caller is used as it is, so the width drops from 100 to 40.
    EXPECT_TRUE(near(view.editingArea()->bounds(), QRectF(60, 160, 40, 20)));
    EXPECT_EQ(pictures(), before);
}

TEST_F(EditImages, CropModeIsEnteredResetAndLeft)
{
    const auto image = std::dynamic_pointer_cast<TPDFEditImageArea>(picture());
    ASSERT_TRUE(image);
    // Not a picture, or the path variant on a picture: nothing, silently.
    text->enterCropWithEditImageArea(paragraph());
    // Both mismatched calls leave the mode, the delegate's count and the beep count untouched.
    text->enterCropWithEditPathArea(image);
    EXPECT_FALSE(image->isCropMode());
    EXPECT_EQ(recorder->cropChanges, 0);
    EXPECT_EQ(beeps, 0);

    text->enterCropWithEditImageArea(image);
    EXPECT_TRUE(image->isCropMode());
    // Entering starts with the whole picture: the crop rectangle equals the bounds, and the
    // delegate hears of it once.
    EXPECT_EQ(image->cropRect(), image->bounds());
    EXPECT_EQ(recorder->cropChanges, 1);
    // Entering again starts afresh.
    image->setCropRect(QRectF(60, 160, 20, 20));
    text->enterCropWithEditImageArea(image);
    EXPECT_EQ(image->cropRect(), image->bounds());
    EXPECT_EQ(recorder->cropChanges, 2);

    // Reset and exit need the area selected (first, for exit).
    image->setCropRect(QRectF(60, 160, 20, 20));
    // The wrapper is in crop mode but not in the view's selection, so the reset is refused and the
    // narrowed rectangle stays.
    EXPECT_FALSE(text->resetCropWithEditImageArea(image));
    EXPECT_EQ(image->cropRect(), QRectF(60, 160, 20, 20));
    // With the picture second in the selection the two calls part ways: the exit beeps and does
    // nothing, the reset works.
    select({paragraph(), image});
    text->exitCropWithEditImageArea(image);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(image->isCropMode());
    EXPECT_TRUE(text->resetCropWithEditImageArea(image));
    EXPECT_EQ(image->cropRect(), image->bounds());

    select({image});
    text->exitCropWithEditImageArea(image);
    EXPECT_FALSE(image->isCropMode());
    // Leaving the mode also clears the rectangle, so no old crop is left on the wrapper.
    EXPECT_EQ(image->cropRect(), QRectF());
    EXPECT_EQ(recorder->imageExits, 1);
    // A second exit beeps, as the mode is already off, and the reset after it is refused for the
    // same reason.
    text->exitCropWithEditImageArea(image);
    EXPECT_EQ(beeps, 2);
    EXPECT_FALSE(text->resetCropWithEditImageArea(image));

    // The path variants tell the delegate their own exit.
    const auto path = std::dynamic_pointer_cast<TPDFEditPathArea>(rectangle());
    ASSERT_TRUE(path);
    text->enterCropWithEditPathArea(path);
    select({path});
    text->exitCropWithEditPathArea(path);
    EXPECT_EQ(recorder->pathExits, 1);
    // Two entries for the picture and one for the path make three; the resets and exits above
    // added nothing.
    EXPECT_EQ(recorder->cropChanges, 3);
}

TEST_F(EditImages, AnAppliedCropIsOneStepThatUndoes)
{
    const auto image = std::dynamic_pointer_cast<TPDFEditImageArea>(picture());
    const QRectF original = image->bounds();
    select({image});
    text->enterCropWithEditImageArea(image);
    const int operations = recorder->operations;
    const size_t position = undoPosition();
    // Keeps the left half of the picture, x 50 to 100. The same wrapper shows the new bounds at
    // once and stays in crop mode, as applying a crop does not leave it.
    text->cropEditImageArea(image, QRectF(50, 150, 50, 50));
    EXPECT_TRUE(near(image->bounds(), QRectF(50, 150, 50, 50)));
    EXPECT_TRUE(image->isCropMode());
    EXPECT_EQ(recorder->operations, operations + 1);
    EXPECT_EQ(undoPosition(), position + 1);
    endAction();
    text->undo();
    ASSERT_EQ(view.editingAreas().size(), 1u);
    // The old bounds are read from the view's selection after the undo and not from the wrapper
    // used for the crop.
    EXPECT_TRUE(near(view.editingArea()->bounds(), original));
}

TEST_F(EditImages, APathCropShowsOnlyTheCropRectangle)
{
    const auto path = rectangle();
    ASSERT_TRUE(path);
    const int operations = recorder->operations;
    text->cropEditPathArea(path, QRectF(250, 40, 30, 20));
    EXPECT_EQ(recorder->operations, operations + 1);
    QRectF clip;
    // The clip is read on the engine's side through onEngine and turned into a QRectF there, so
    // that only a plain rectangle leaves the lambda.
    onEngine([&] { clip = TPDFEditGeometry::fromEngine(path->editArea()->AsPathArea()->GetClipRect()); });
    EXPECT_TRUE(near(clip, QRectF(250, 40, 30, 20)));
    // The crop is a step of its own.
    endAction();
    text->undo();
    onEngine([&] { clip = TPDFEditGeometry::fromEngine(path->editArea()->AsPathArea()->GetClipRect()); });
    // The undo brings back the full 60 x 40 clip, read through the same area as before the crop.
    EXPECT_TRUE(near(clip, QRectF(250, 40, 60, 40)));
}

TEST_F(EditImages, APictureIsWrittenOutOnlyToANewFile)
{
    const auto image = picture();
    folder.writeFile("taken.png", "mine");
    const QString taken = QString::fromStdString(folder.file("taken.png").string());
    // An existing file is never written over: the call fails and the file's text stays as it was.
    EXPECT_FALSE(text->extractImageWithEditImageArea(image, taken));
    EXPECT_EQ(folder.readFile("taken.png"), "mine");
    EXPECT_FALSE(text->extractImageWithEditImageArea(paragraph(), QString::fromStdString(folder.file("a.png").string())));
    EXPECT_FALSE(text->extractImageWithEditImageArea(image, QString()));

    const QString fresh = QString::fromStdString(folder.file("out.png").string());
    ASSERT_TRUE(text->extractImageWithEditImageArea(image, fresh));
    const QImage written(fresh);
    ASSERT_FALSE(written.isNull());
    // The picture is written at its stored 40 x 20 pixels, not at the 100 x 50 points it covers on
    // the page.
    EXPECT_EQ(written.size(), QSize(40, 20));
    EXPECT_EQ(beeps, 0);
}

TEST_F(EditImages, MirrorsTurnsAndScalesReadBackTheBounds)
{
    const auto image = picture();
    EXPECT_EQ(text->getRotateWithEditImageArea(image), 0.0);
    // The fraction of the angle is dropped, so 45.9 turns by 45. Turns add up: the next 45 gives
    // exactly 90, where a kept fraction would have given 90.9.
    EXPECT_TRUE(text->rotateWithEditImageArea(image, 45.9));
    EXPECT_EQ(text->getRotateWithEditImageArea(image), 45.0);
    EXPECT_TRUE(text->rotateWithEditImageArea(image, 45));
    EXPECT_EQ(text->getRotateWithEditImageArea(image), 90.0);
    // Turned by a quarter, the picture stands 50 wide and 100 high.
    EXPECT_NEAR(image->bounds().width(), 50, 0.6);
    EXPECT_NEAR(image->bounds().height(), 100, 0.6);
    // Both flips together are a half turn; the bounds stay where they were.
    const QRectF turned = image->bounds();
    EXPECT_TRUE(text->horizontalMirrorWithEditImageArea(image));
    EXPECT_TRUE(text->verticalMirrorWithEditImageArea(image));
    EXPECT_TRUE(near(image->bounds(), turned));
    // The half turn added to 90 makes 270, which is reported as -90.
    EXPECT_EQ(text->getRotateWithEditImageArea(image), -90.0);
    text->scaleWithEditImageArea(image, 2, 1);
    // Only the area is checked, which doubles from 5000 to 10000 whichever side the factor 2
    // stretches on the turned picture.
    EXPECT_NEAR(image->bounds().width() * image->bounds().height(), 2 * 50 * 100, 2);
    EXPECT_EQ(beeps, 0);

    // Not a picture: a beep and no value; unreadable angles reach nothing.
    EXPECT_EQ(text->getRotateWithEditImageArea(rectangle()), kNoRotation);
    EXPECT_FALSE(text->horizontalMirrorWithEditImageArea(paragraph()));
    text->scaleWithEditImageArea(rectangle(), 2, 2);
    // One beep each from the rotation, the mirror and the scale. The NaN angle comes after this
    // count, so its sound is not checked.
    EXPECT_EQ(beeps, 3);
    EXPECT_FALSE(text->rotateWithEditImageArea(image, std::nan("")));
}

TEST_F(EditImages, TheViewReachesTheCellOfThePage)
{
    // The wrapper is taken before two more pictures are added and goes on naming the same picture
    // afterwards.
    const auto image = picture();
    EXPECT_TRUE(view.createImagePath(QString::fromStdString(png), QRectF(150, 60, 80, 40), page()));
    EXPECT_TRUE(view.createEmptyImage(QRectF(150, 110, 80, 40), page(), opaquePhoto()));
    EXPECT_EQ(view.getRotateWithEditImageArea(image), 0.0);
    EXPECT_TRUE(view.rotateWithEditImageArea(image, 90));
    EXPECT_EQ(view.getRotateWithEditImageArea(image), 90.0);
    EXPECT_TRUE(view.horizontalMirrorWithEditImageArea(image));

    // No area answers the default; only the scale beeps for it.
    EXPECT_EQ(view.getRotateWithEditImageArea(nullptr), kNoRotation);
    EXPECT_FALSE(view.horizontalMirrorWithEditImageArea(nullptr));
    EXPECT_FALSE(view.replaceEditImageArea(nullptr, QString::fromStdString(png)));
    EXPECT_FALSE(view.extractImageWithEditImageArea(nullptr, QString::fromStdString(folder.file("x.png").string())));
    // The earlier calls may have changed the count, so the beep for the null scale is measured
    // from here.
    const int before = beeps;
    view.scaleWithEditImageArea(nullptr, 2, 2);
    EXPECT_EQ(beeps, before + 1);
    EXPECT_FALSE(view.createEmptyImage(QRectF(), page(), opaquePhoto()));
}

// The colour of the written file's first page at a page point, drawn by mutool at 72 dpi.
QColor drawnColour(const orlo::test::FixtureFolder& folder, const std::filesystem::path& pdf, const QPointF& at,
                   double pageHeight)
{
    const std::string png = folder.file("drawn.png").string();
    const auto drawn = orlo::test::runTool({"mutool", "draw", "-q", "-r", "72", "-o", png, pdf.string(), "1"});
    const QImage image(QString::fromStdString(png));
    // If no picture could be read back, the answer is an invalid colour instead of a pixel read
    // from a null image.
    if (image.isNull())
        return {};
    // At 72 dpi a point is a pixel, but image rows count from the top: page y 175 on a height of
    // 360 is row 185.
    return image.pixelColor(int(at.x()), int(pageHeight - at.y()));
}

// A picture file goes into the saved file as the PDF can hold it: a JPEG's own bytes, an opaque
// PNG's pixels without loss (not as a JPEG made of it).
TEST_F(EditImages, APictureFileKeepsItsOwnBytesOrItsPixels)
{
    const std::string opaquePng = folder.file("opaque.png").string();
    ASSERT_TRUE(opaquePhoto().save(QString::fromStdString(opaquePng)));
    const auto saved = folder.file("saved.pdf");
    // Saves are compared by the number of entries whose encoding column reads jpeg. The spaces
    // around the word keep it from matching inside a longer one.
    const auto jpegsSaved = [&] {
        const std::string list = orlo::test::runTool({"pdfimages", "-list", saved.string()}).output;
        size_t count = 0;
        for (size_t at = list.find(" jpeg "); at != std::string::npos; at = list.find(" jpeg ", at + 1))
            ++count;
        return count;
    };
    ASSERT_TRUE(document->writeToURL(kittest::qpath(saved)));
    // The baseline is taken once, from a save made before anything is placed, so every case has to
    // return the page to this state.
    const size_t before = jpegsSaved();
    const struct {
        std::string file;
        size_t newJpegs;
    } cases[] = {{jpeg, 1}, {opaquePng, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(text->createImagePath(QString::fromStdString(c.file), QRectF(150, 60, 80, 40)));
        page()->commitEditing();
        ASSERT_TRUE(document->writeToURL(kittest::qpath(saved)));
        EXPECT_TRUE(orlo::test::qpdfCheck(saved));
        const std::string own = folder.readFile(std::filesystem::path(c.file).filename().string());
        ASSERT_FALSE(own.empty()) << "the user's file stays";
        // The JPEG is found byte for byte inside the PDF, which a decoded and newly encoded
        // picture would not be; the PNG file is not embedded as such.
        EXPECT_EQ(folder.readFile("saved.pdf").find(own) != std::string::npos, c.newJpegs == 1);
        EXPECT_EQ(jpegsSaved(), before + c.newJpegs);
        // Undone and committed again, so that the next file is counted against the same baseline.
        text->undo();
        page()->commitEditing();
    }
}

TEST_F(EditImages, ASavedCropFlipAndPasteKeepThePicturesWhole)
{
    // A half-transparent picture over the white page, then cropped to its left half.
    ASSERT_TRUE(text->createImagePath(QString::fromStdString(png), QRectF(150, 60, 80, 40)));
    const auto placed = view.editingArea();
    // Of x 150 to 230 only 150 to 190 stays, which is the half-transparent red half.
    text->cropEditImageArea(placed, QRectF(150, 60, 40, 40));
    // The opaque picture flipped, copied and pasted on the page.
    const auto halves = picture();
    ASSERT_TRUE(text->horizontalMirrorWithEditImageArea(halves));
    select({halves});
    text->copy();
    text->pasteMatchStyle(QPointF(250, 330));
    ASSERT_EQ(view.editingAreas().size(), 1u);
    page()->commitEditing();
    const auto saved = folder.file("saved.pdf");
    ASSERT_TRUE(document->writeToURL(kittest::qpath(saved)));
    EXPECT_TRUE(orlo::test::qpdfCheck(saved));

    // The crop is a clip: the stream keeps all 20 x 10 pixels, with a soft mask.
    const auto list = orlo::test::runTool({"pdfimages", "-list", saved.string()});
    EXPECT_NE(list.output.find("smask"), std::string::npos) << list.output;
    // Width and height columns of the listing: still 20 by 10, though half the picture is hidden
    // on the page.
    EXPECT_NE(list.output.find("   20    10"), std::string::npos) << list.output;

    // Half-transparent red over white, not darkened at the edges; cut away where cropped.
    const QColor red = drawnColour(folder, saved, QPointF(160, 80), 360);
    EXPECT_NEAR(red.red(), 255, 8);
    EXPECT_NEAR(red.green(), 128, 12);
    EXPECT_NEAR(red.blue(), 128, 12);
    // Inside the half that was cut away, which held opaque green. High red as well as high green
    // means the white page shows there.
    const QColor cut = drawnColour(folder, saved, QPointF(220, 80), 360);
    EXPECT_GT(cut.green(), 240);
    EXPECT_GT(cut.red(), 240);
    // Flipped, the left of the page's picture is blue now.
    const QColor flipped = drawnColour(folder, saved, QPointF(60, 175), 360);
    EXPECT_GT(flipped.blue(), 200);
    EXPECT_LT(flipped.red(), 60);
}

}  // namespace
