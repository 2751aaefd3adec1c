// The mouse on a page in content editing, driven as a user would: synthesised presses, moves and
// releases on the page editing view over a small page of two paragraphs, a picture and a drawn
// path, then the engine's areas read back.
#include "EditCellTestSupport.h"

#include "editing/model/TPDFEditingConfig.h"
#include "editing/view/TPDFEditAddBlockOverlay.h"
#include "editing/view/TPDFEditAreaRecords.h"
#include "editing/view/TPDFEditCursors.h"

#include "edit/VTQPDFEditArea.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <cmath>
#include <iterator>
#include <sstream>

using namespace editingtest;

namespace {

// Sends made-up mouse events to the page's text widget and compares the engine's areas, the
// selection, the caret and the delegate's counters with what a user would expect. Tests speak in
// page points, y growing upwards, and the fixture maps them to widget positions before sending.
// Engine state is read and undone through onEngine, and area records are fetched again for each
// question, since an edit makes older ones stale. Clicks that belong to separate actions need a
// pause between them, or they would count as a double click.
constexpr double kPageWidth = 400, kPageHeight = 500;

// A picture, red, 40 x 20 pixels placed as 120 x 60 points at (60, 150); two paragraphs of
// Helvetica; a filled square path at (250, 100).
std::filesystem::path mouseFixture(const orlo::test::FixtureFolder& folder, int rotation = 0)
{
    const std::string png = folder.file("red.png").string();
    // The picture is written once per folder and used again if another fixture is made there.
    if (!std::filesystem::exists(png)) {
        QImage red(40, 20, QImage::Format_RGB32);
        red.fill(Qt::red);
        red.save(QString::fromStdString(png));
    }
    std::string page = "%%MediaBox 0 0 400 500\n";
    if (rotation)
        page += "%%Rotate " + std::to_string(rotation) + "\n";
    page += "%%Font F1 Helvetica\n%%Image Im0 " + png + "\n";
    page += "BT /F1 16 Tf 40 440 Td (First paragraph of words) Tj ET\n";
    page += "BT /F1 16 Tf 40 360 Td (Second paragraph) Tj ET\n";
    page += "q 120 0 0 60 60 150 cm /Im0 Do Q\n";
    page += "q 0 0 1 rg 250 100 80 80 re f Q\n";
    // The rotation is part of the name, so an upright and a turned page can lie in one folder.
    return folder.makePdfFromPages("mouse" + std::to_string(rotation) + ".pdf", {page});
}

// Counts the delegate calls and keeps the rectangles and the last end point. Assigning a fresh
// MouseRecorder to the object sets all the counters back to zero while the view keeps talking to
// the same delegate.
class MouseRecorder : public CellRecorder {
public:
    int areaChanges = 0;
    int selectionChanges = 0;
    int began = 0, moves = 0, endings = 0;
    QPointF lastEnd;
    int cropChanges = 0;
    int doubleClicks = 0;
    std::vector<QRectF> addedText, addedImages;
    void PDFViewEditingAreaDidChanged(TPDFView*) override { ++areaChanges; }
    void PDFViewEditingSelectionDidChanged(TPDFView*) override { ++selectionChanges; }
    void PDFViewMobileEditingBegan(const QPointF&, TPDFView*, const TPDFEditAreaList&) override { ++began; }
    void PDFViewMobileEditingMove(const QPointF&, TPDFView*, const TPDFEditAreaList&) override { ++moves; }
    void PDFViewMobileEditingEnd(const QPointF& point, TPDFView*, const TPDFEditAreaList&) override
    {
        ++endings;
        lastEnd = point;
    }
    void PDFViewEditingCropBoundsDidChanged(TPDFView*, const std::shared_ptr<TPDFEditArea>&) override { ++cropChanges; }
    void PDFViewEditingDoubleClick(TPDFView*, const std::shared_ptr<TPDFEditArea>&) override { ++doubleClicks; }
    void PDFViewEditingAddTextArea(TPDFView*, const std::shared_ptr<TPDFPage>&, const QRectF& rect) override
    {
        addedText.push_back(rect);
    }
    void PDFViewEditingAddImageArea(TPDFView*, const std::shared_ptr<TPDFPage>&, const QRectF& rect) override
    {
        addedImages.push_back(rect);
    }
};

// Opens the document in content editing and offers the mouse as page-point calls. The helpers
// build on one another: click() and drag() are made of press(), moveTo() and release(), which all
// end in send().
class EditMouse : public ::testing::Test {
protected:
    void open(int rotation = 0)
    {
        file = mouseFixture(folder, rotation);
        document = openInContentEditing(view, recorder, file);
        ASSERT_TRUE(document);
        text = textOf();
        ASSERT_TRUE(text);
        records = editAreaRecords(page());
    }
    void SetUp() override { open(); }

    std::shared_ptr<TPDFPage> page() { return document->pageAtIndex(0); }
    // Goes through the shown cell of the page, so it gives null while the page has no cell; open()
    // stops the test in that case.
    TPDFEditPageTextWidget* textOf()
    {
        TPDFEditPageCell* cell = shownEditCell(view, page());
        return cell ? cell->textWidget() : nullptr;
    }
    std::shared_ptr<TPDFEditingConfig> config() { return view.editingConfig(); }

    // The records of one kind, in page order.
    std::vector<TPDFEditAreaRecord> ofKind(bool wantText, bool wantImage, bool wantPath)
    {
        std::vector<TPDFEditAreaRecord> found;
        // The records are read anew at every call. A record counts as a path only when it is
        // neither text nor image, so that one area is not found as two kinds.
        for (const auto& record : editAreaRecords(page()))
            if ((wantText && record.text) || (wantImage && record.image) || (wantPath && record.path && !record.text && !record.image))
                found.push_back(record);
        return found;
    }
    // at() throws when the kind is missing, which ends the test with a clear failure instead of a
    // read past the end.
    TPDFEditAreaRecord picture() { return ofKind(false, true, false).at(0); }
    TPDFEditAreaRecord paragraph(size_t i) { return ofKind(true, false, false).at(i); }
    TPDFEditAreaRecord path() { return ofKind(false, false, true).at(0); }
    // Finds an area by its engine pointer. Pictures and paths answer with their clip, which is
    // what shows of them, and text with its frame; an area that is gone answers with a null
    // rectangle.
    QRectF boundsOf(VTQPDFEditArea* area)
    {
        for (const auto& record : editAreaRecords(page()))
            if (record.area == area)
                return record.image || record.path ? record.clip : record.frame;
        return {};
    }

    // Turns a page point into the widget's coordinates, including the flipped y axis and, on a
    // turned page, the rotation.
    QPointF widgetPoint(const QPointF& pagePoint) { return text->pageTransform().map(pagePoint); }
    void send(QEvent::Type type, const QPointF& local, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, local, text->mapToGlobal(local), button, buttons, modifiers);
        // sendEvent delivers at once, so the widget's handlers have run by the time the helper
        // returns and the state can be read straight away.
        QApplication::sendEvent(text, &event);
    }
    // A move with no button held. During a drag this is also how a test plays a release that the
    // widget never received.
    void hover(const QPointF& pagePoint) { send(QEvent::MouseMove, widgetPoint(pagePoint), Qt::NoButton, Qt::NoButton); }
    void press(const QPointF& pagePoint, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        send(QEvent::MouseButtonPress, widgetPoint(pagePoint), Qt::LeftButton, Qt::LeftButton, modifiers);
    }
    void moveTo(const QPointF& pagePoint, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // As in real Qt move events, the button that caused the event is none, while the held
        // buttons list the left one.
        send(QEvent::MouseMove, widgetPoint(pagePoint), Qt::NoButton, Qt::LeftButton, modifiers);
    }
    void release(const QPointF& pagePoint)
    {
        // The left button is the cause and is no longer among the held ones.
        send(QEvent::MouseButtonRelease, widgetPoint(pagePoint), Qt::LeftButton, Qt::NoButton);
    }
    // A press, moves in steps to the end point and a release there; the pause keeps two drags
    // from reading as a double click.
    void drag(const QPointF& from, const QPointF& to, int steps = 4, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        pauseForClicks();
        press(from, modifiers);
        // Steps are evenly spaced: from x 100 to 160 in four steps they fall at 115, 130, 145 and
        // 160. The last move lands on the end point, so the release adds no distance.
        for (int i = 1; i <= steps; ++i)
            moveTo(from + (to - from) * (double(i) / steps), modifiers);
        release(to);
    }
    void click(const QPointF& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        pauseForClicks();
        press(at, modifiers);
        release(at);
    }
    static void pauseForClicks()
    {
        QElapsedTimer clock;
        clock.start();
        // Waits a little longer than the double-click interval and keeps the event loop turning
        // meanwhile, so queued work of the last action runs too.
        while (clock.elapsed() <= QApplication::doubleClickInterval() + 20)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Selects the area by a click on its middle.
    void select(const TPDFEditAreaRecord& record)
    {
        // The middle has to come from the rectangle that shows, so it is the clip for pictures and
        // paths and the frame for text.
        const QRectF r = record.image || record.path ? record.clip : record.frame;
        click(r.center());
    }
    bool canUndo()
    {
        bool can = false;
        onEngine([&] { can = page()->editPage()->CanUndo(); });
        return can;
    }
    void undo()
    {
        // Undoes in the engine directly and not through the widget's own undo, so tests select the
        // area again before they go on dragging it.
        onEngine([&] { page()->editPage()->Undo(); });
    }
    static bool sameCursor(const QCursor& got, const QCursor& want)
    {
        // Standard cursors are told apart by shape. Drawn ones all share the bitmap shape, so
        // their pixmaps' cache keys are compared, which are equal only if the cursor factory hands
        // out the same pixmap again.
        if (want.shape() != Qt::BitmapCursor)
            return got.shape() == want.shape();
        return got.shape() == Qt::BitmapCursor && got.pixmap().cacheKey() == want.pixmap().cacheKey();
    }

    // Members are destroyed in reverse order: the view goes first, then the recorder and the
    // document, and the folder with the files goes last.
    orlo::test::FixtureFolder folder;
    std::filesystem::path file;
    std::shared_ptr<TPDFDocument> document;
    std::shared_ptr<MouseRecorder> recorder = std::make_shared<MouseRecorder>();
    TPDFView view;
    TPDFEditPageTextWidget* text = nullptr;
    std::vector<TPDFEditAreaRecord> records;
};

TEST_F(EditMouse, TheFixtureHasTwoParagraphsAPictureAndAPath)
{
    EXPECT_EQ(ofKind(true, false, false).size(), 2u);
    ASSERT_EQ(ofKind(false, true, false).size(), 1u);
    ASSERT_EQ(ofKind(false, false, true).size(), 1u);
    EXPECT_NEAR(picture().clip.x(), 60, 0.5);
    EXPECT_NEAR(picture().clip.width(), 120, 0.5);
    EXPECT_NEAR(path().clip.x(), 250, 0.5);
}

TEST_F(EditMouse, HitTestsFindTheTopmostAreaOfAKindBeingEdited)
{
    const QRectF image = picture().clip;
    // Within the margin plus the handle reach outside the picture.
    const auto near = text->editAreAtPoint(QPointF(image.left() - 9, image.center().y()));
    ASSERT_TRUE(near);
    EXPECT_TRUE(near->IsImageArea());
    EXPECT_EQ(near->editArea(), picture().area);
    // Nine points outside the left edge still hit the picture and eleven do not, which puts the
    // limit of the reach between them.
    EXPECT_FALSE(text->editAreAtPoint(QPointF(image.left() - 11, image.center().y())));
    const auto onPath = text->editAreAtPoint(path().clip.center());
    ASSERT_TRUE(onPath);
    EXPECT_TRUE(onPath->IsPathArea());
    // With paths not loaded the same point finds nothing; the context menu's test neither.
    view.changeEditingLoadType(3);
    EXPECT_FALSE(text->editAreAtPoint(path().clip.center()));
    EXPECT_FALSE(text->geteditAreaWithPoint(path().clip.center()));
    // With text not loaded a paragraph hides nothing but finds nothing.
    view.changeEditingLoadType(6);
    // With this load type the middle of a paragraph finds nothing, while the picture is still hit
    // four points outside its edge.
    EXPECT_FALSE(text->editAreAtPoint(paragraph(0).frame.center()));
    EXPECT_TRUE(text->geteditAreaWithPoint(QPointF(image.left() - 4, image.center().y())));
}

TEST_F(EditMouse, TheCursorTellsWhatAPressWillDo)
{
    // Nothing selected: the arrow, or the cursor of the add mode.
    hover(QPointF(20, 20));
    EXPECT_EQ(text->cursor().shape(), Qt::ArrowCursor);
    view.setShouAddEditAreaType(2);
    hover(QPointF(21, 20));
    EXPECT_TRUE(sameCursor(text->cursor(), TPDFEditCursors::resizeDiagonalAddImageCursor()));
    view.setShouAddEditAreaType(1);
    config()->setAddEditAreaTextColor(QColor(200, 0, 0));
    hover(QPointF(22, 20));
    EXPECT_TRUE(sameCursor(text->cursor(), TPDFEditCursors::resizeDiagonalAddTextCursor(QColor(200, 0, 0))));
    // The add mode has to be off again before the next click, as a press in that mode starts
    // drawing a new block instead of selecting.
    view.setShouAddEditAreaType(0);

    select(picture());
    ASSERT_EQ(view.editingAreas().size(), 1u);
    // In page space top() is the smaller y, so it is the lower edge on the upright page, and
    // {right, top} is the corner seen at the bottom right.
    const QRectF B = view.editingArea()->bounds();
    struct Case {
        QPointF at;
        QCursor want;
    };
    // The four corners come first, one of them hit a point inside to show that it has some extent.
    // Then the middle and the band just outside the frame give the open hand, and 30 points away
    // the arrow is back.
    const std::vector<Case> cases = {
        {{B.right(), B.top()}, TPDFEditCursors::resizeDiagonalMaxXMinYCursor()},
        {{B.right(), B.bottom()}, TPDFEditCursors::resizeDiagonalMaxXMaxYCursor()},
        {{B.left(), B.top()}, TPDFEditCursors::resizeDiagonalMinXMinYCursor()},
        {{B.left() + 1, B.bottom() - 1}, TPDFEditCursors::resizeDiagonalMinXMaxYCursor()},
        {B.center(), QCursor(Qt::OpenHandCursor)},
        {{B.center().x(), B.bottom() + 5}, QCursor(Qt::OpenHandCursor)},
        {{B.right() + 30, B.center().y()}, QCursor(Qt::ArrowCursor)},
    };
    for (const Case& c : cases) {
        hover(c.at);
        EXPECT_TRUE(sameCursor(text->cursor(), c.want)) << c.at.x() << ", " << c.at.y();
    }
    // Edge middles show a resize cursor only with the dots drawn.
    hover(QPointF(B.right(), B.center().y()));
    // Without the dots the middle of an edge only offers to move the picture, so it shows the same
    // hand as the inside.
    EXPECT_EQ(text->cursor().shape(), Qt::OpenHandCursor);
    config()->setIsDrawRectWithDot(true);
    hover(QPointF(B.right(), B.center().y() + 1));
    EXPECT_TRUE(sameCursor(text->cursor(), TPDFEditCursors::resizeDiagonalMaxXMidYCursor()));

    // A text area: its left and right middles resize, inside is the I-beam, its frame the hand.
    select(paragraph(0));
    // Text has its side handles although pictures show theirs only with the dots: the left middle
    // and a point just past the right one both give a resize cursor.
    const QRectF T = view.editingArea()->bounds();
    hover(QPointF(T.left(), T.center().y()));
    EXPECT_TRUE(sameCursor(text->cursor(), TPDFEditCursors::resizeDiagonalMinXMidYCursor()));
    hover(QPointF(T.right() + 2, T.center().y()));
    EXPECT_TRUE(sameCursor(text->cursor(), TPDFEditCursors::resizeDiagonalMaxXMidYCursor()));
    hover(QPointF(T.center().x(), T.center().y()));
    EXPECT_EQ(text->cursor().shape(), Qt::IBeamCursor);
    // bottom() is the larger y, so this point lies just above the paragraph, on its frame and
    // outside its text.
    hover(QPointF(T.center().x(), T.bottom() + 4));
    EXPECT_EQ(text->cursor().shape(), Qt::OpenHandCursor);
}

TEST_F(EditMouse, TheAddTextCursorIsMadeAgainOnlyForAnotherColour)
{
    const QCursor red = TPDFEditCursors::resizeDiagonalAddTextCursor(QColor(255, 0, 0));
    // Equal cache keys mean the very same pixmap was returned, not just one that looks alike.
    EXPECT_EQ(TPDFEditCursors::resizeDiagonalAddTextCursor(QColor(255, 0, 0)).pixmap().cacheKey(), red.pixmap().cacheKey());
    const QCursor green = TPDFEditCursors::resizeDiagonalAddTextCursor(QColor(0, 255, 0));
    // The copy in red keeps its pixmap alive, so the two keys belong to two pixmaps that exist
    // side by side.
    EXPECT_NE(green.pixmap().cacheKey(), red.pixmap().cacheKey());
    EXPECT_EQ(green.hotSpot(), QPoint(8, 8));
    const QImage image = green.pixmap().toImage();
    // Pixels less than half opaque are skipped, as soft edges have no clear colour. Of the rest at
    // least one must be green and none anything else, so both flags together prove that the whole
    // drawing takes the colour.
    bool anyGreen = false, anyOther = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 128)
                continue;
            (c.green() > 200 && c.red() < 50 && c.blue() < 50 ? anyGreen : anyOther) = true;
        }
    EXPECT_TRUE(anyGreen);
    EXPECT_FALSE(anyOther);
}

TEST_F(EditMouse, HoverMarksTheAreaUnderTheMouseWhenAsked)
{
    hover(picture().clip.center());
    // Hovering marks nothing until the setting is switched on, and switching it on takes effect
    // with the next move.
    EXPECT_FALSE(view.mouseHoverEditArea());
    config()->setIsShowMouseAreaHover(true);
    hover(picture().clip.center());
    ASSERT_TRUE(view.mouseHoverEditArea());
    EXPECT_EQ(view.mouseHoverEditArea()->editArea(), picture().area);

    // The hovered picture's frame is drawn in the hover colour, the others in the frame colour.
    config()->setMouseHoverBorderColor(QColor(255, 0, 0));
    config()->setEditingBorderColor(QColor(0, 200, 0));
    // Counts red and green pixels along the left side of an area's frame in a picture of the
    // widget. The strip is three pixels wide, to allow for rounding, and stops two pixels short of
    // both ends.
    const auto frameColours = [&](const QRectF& area) {
        const QImage shown = text->grab().toImage();
        // The frame is drawn five points outside the area, so the rectangle is grown by that much
        // before it is mapped to the widget.
        const QRectF frame = text->pageTransform().mapRect(area.adjusted(-5, -5, 5, 5));
        int red = 0, green = 0;
        for (int y = int(frame.top()) + 2; y < int(frame.bottom()) - 2; ++y)
            for (int x = int(frame.left()) - 1; x <= int(frame.left()) + 1; ++x) {
                const QColor c = shown.pixelColor(x, y);
                red += c.red() > 150 && c.green() < 100 ? 1 : 0;
                green += c.green() > 120 && c.red() < 100 ? 1 : 0;
            }
        return std::make_pair(red, green);
    };
    hover(picture().clip.center());
    const auto [hoverRed, hoverGreen] = frameColours(picture().clip);
    EXPECT_GT(hoverRed, 10);
    // No green at all here: the hovered frame replaces the usual one instead of being drawn over
    // part of it.
    EXPECT_EQ(hoverGreen, 0);
    const auto [pathRed, pathGreen] = frameColours(path().clip);
    EXPECT_EQ(pathRed, 0);
    EXPECT_GT(pathGreen, 5);

    hover(QPointF(20, 20));
    EXPECT_FALSE(view.mouseHoverEditArea());
}

TEST_F(EditMouse, AClickPlacesTheCaretAndADragInsideSelectsText)
{
    const QRectF frame = paragraph(0).frame;
    // Well inside the text, away from the frame, where a press places the caret or starts a text
    // selection.
    const QPointF inside(frame.left() + 30, frame.center().y());
    click(inside);
    ASSERT_EQ(view.editingAreas().size(), 1u);
    EXPECT_EQ(view.editingArea()->editArea(), paragraph(0).area);
    ASSERT_TRUE(text->selectCharItem());
    EXPECT_GE(text->selectCharItem()->place.section_index, 0);
    // Placing the caret selects the paragraph but records no engine step.
    EXPECT_FALSE(canUndo());

    const int before = recorder->selectionChanges;
    // Starts at the same point as the click, so the only difference is the movement: it selects
    // characters and leaves the paragraph where it is.
    drag(inside, QPointF(frame.right() - 20, frame.center().y()));
    ASSERT_TRUE(text->selectCharRange());
    EXPECT_FALSE(text->selectCharRange()->isEmpty());
    EXPECT_GT(recorder->selectionChanges, before);
    EXPECT_FALSE(canUndo());
    EXPECT_NEAR(boundsOf(paragraph(0).area).x(), frame.x(), 0.01);
}

TEST_F(EditMouse, DraggingTheFrameMovesTheParagraphInOneUndoStep)
{
    const QRectF frame = paragraph(1).frame;
    select(paragraph(1));
    const QPointF band(frame.left() + 20, frame.top() - 4);  // below the block: its frame band
    drag(band, band + QPointF(30, -20));
    // The drag was by (30, -20) in page points, and the negative y moves the paragraph down the
    // page.
    const QRectF moved = boundsOf(paragraph(1).area);
    EXPECT_NEAR(moved.x(), frame.x() + 30, 0.5);
    EXPECT_NEAR(moved.y(), frame.y() - 20, 0.5);
    // The selected wrapper has to agree with the engine after the release, or the next drag would
    // start from old bounds.
    EXPECT_NEAR(view.editingArea()->bounds().x(), moved.x(), 0.01);
    EXPECT_TRUE(page()->isEdited());
    ASSERT_TRUE(canUndo());
    undo();
    // Nothing is left to undo after one step, although the drag sent four moves.
    EXPECT_FALSE(canUndo());
    EXPECT_NEAR(boundsOf(paragraph(1).area).x(), frame.x(), 0.5);
}

TEST_F(EditMouse, AClickBelowTheThresholdChangesNothing)
{
    const QRectF image = picture().clip;
    select(picture());
    const int began = recorder->began;
    pauseForClicks();
    press(image.center());
    // Less than three points away from the press, which does not count as a drag.
    moveTo(image.center() + QPointF(2, -2));
    release(image.center() + QPointF(2, -2));
    EXPECT_FALSE(canUndo());
    EXPECT_FALSE(page()->isEdited());
    EXPECT_NEAR(boundsOf(picture().area).x(), image.x(), 0.01);
    // The delegate hears the beginning at the press, even if no drag follows, and each beginning
    // has its end.
    EXPECT_EQ(recorder->began, began + 1);
    EXPECT_EQ(recorder->endings, recorder->began);
}

TEST_F(EditMouse, ACornerResizesThePictureKeepingItsRatioAndAnEdgeWhenAsked)
{
    config()->setIsDrawRectWithDot(true);
    const QRectF image = picture().clip;
    select(picture());
    // The bottom-right corner pulled right by 60 grows the picture by half, the top edge staying.
    drag(QPointF(image.right(), image.top()), QPointF(image.right() + 60, image.top()));
    // The width grows from 120 to 180, a factor of 1.5, so the height goes from 60 to 90. The
    // upper edge stays at y 210 and the lower one moves from 150 to 120.
    QRectF r = boundsOf(picture().area);
    EXPECT_NEAR(r.width(), 180, 0.5);
    EXPECT_NEAR(r.height(), 90, 0.5);
    EXPECT_NEAR(r.bottom(), image.bottom(), 0.5);
    // Puts the picture back to 120 x 60, which the numbers for the edge below start from.
    undo();

    // The right edge resizes freely, or keeping the ratio when the area asks for it.
    select(picture());
    drag(QPointF(image.right(), image.center().y()), QPointF(image.right() + 30, image.center().y()));
    r = boundsOf(picture().area);
    // Without the ratio the edge changes only the width, 120 + 30, and the height stays 60.
    EXPECT_NEAR(r.width(), 150, 0.5);
    EXPECT_NEAR(r.height(), 60, 0.5);
    undo();
    select(picture());
    // Set on the wrapper in the view's selection, as this is the one the drag works with; a fresh
    // wrapper of the same picture would not carry the flag.
    std::dynamic_pointer_cast<TPDFEditImageArea>(view.editingArea())->setProportionalScaling(true);
    drag(QPointF(image.right(), image.center().y()), QPointF(image.right() + 30, image.center().y()));
    r = boundsOf(picture().area);
    // 150 / 120 = 1.25 and 60 * 1.25 = 75. The extra height is shared between both sides, so the
    // middle stays at y 180.
    EXPECT_NEAR(r.width(), 150, 0.5);
    EXPECT_NEAR(r.height(), 75, 0.5);
    EXPECT_NEAR(r.center().y(), image.center().y(), 0.5);
}

TEST_F(EditMouse, ACropDragStaysInsideThePicture)
{
    select(picture());
    auto image = std::dynamic_pointer_cast<TPDFEditImageArea>(view.editingArea());
    ASSERT_TRUE(image);
    const QRectF B = image->bounds();
    image->setIsCropMode(true);
    // With the picture at (60, 150) and 120 x 60 this gives (80, 155) and 80 x 50, which leaves
    // room to move and to grow on each side.
    image->setCropRect(B.adjusted(20, 5, -20, -5));
    const QRectF C = image->cropRect();
    const int before = recorder->cropChanges;
    // The crop rectangle moved far to the left stops at the picture's left side.
    drag(C.center(), C.center() + QPointF(-200, 0));
    // A move by -200 would put the left side at -120; it is held at 60, and the width stays 80
    // instead of being cut.
    EXPECT_NEAR(image->cropRect().x(), B.x(), 0.01);
    EXPECT_NEAR(image->cropRect().width(), C.width(), 0.01);
    EXPECT_GT(recorder->cropChanges, before);
    // Its right edge pulled past the picture stops at the picture's right side.
    const QRectF moved = image->cropRect();
    drag(QPointF(moved.right(), moved.center().y()), QPointF(moved.right() + 400, moved.center().y()));
    // Pulled from 140 towards 540, the right edge is held at 180.
    EXPECT_NEAR(image->cropRect().right(), B.right(), 0.01);
    EXPECT_TRUE(image->isCropMode());
    // Dragging the crop rectangle only changes the wrapper. The engine gets a step when the crop
    // is applied, not before.
    EXPECT_FALSE(canUndo());
}

TEST_F(EditMouse, ShiftAndCtrlClicksAddAndRemoveAreas)
{
    select(picture());
    click(path().clip.center(), Qt::ShiftModifier);
    EXPECT_EQ(view.editingAreas().size(), 1u) << "multiple selection is off";
    // With the setting off a Shift-click acts as a plain one and the path replaces the picture.
    EXPECT_EQ(view.editingArea()->editArea(), path().area);

    config()->setIsSupportMultipleSelectEditingArea(true);
    click(picture().clip.center(), Qt::ShiftModifier);
    ASSERT_EQ(view.editingAreas().size(), 2u);
    click(paragraph(0).frame.center(), Qt::ControlModifier);
    ASSERT_EQ(view.editingAreas().size(), 3u);
    // The caret belongs to a single selected paragraph, so there is none once several areas are
    // selected.
    EXPECT_FALSE(text->selectCharItem());
    click(picture().clip.center(), Qt::ControlModifier);
    ASSERT_EQ(view.editingAreas().size(), 2u);
    // The selection was path, picture, paragraph; taking out the middle one keeps the order of the
    // others.
    EXPECT_EQ(view.editingAreas()[0]->editArea(), path().area);
    EXPECT_EQ(view.editingAreas()[1]->editArea(), paragraph(0).area);
    // Shift with Alt is no toggle: the press selects the area alone.
    click(QPointF(20, 20));
    EXPECT_TRUE(view.editingAreas().empty());
    select(picture());
    click(path().clip.center(), Qt::ShiftModifier | Qt::AltModifier);
    ASSERT_EQ(view.editingAreas().size(), 1u);
    EXPECT_EQ(view.editingArea()->editArea(), path().area);
}

TEST_F(EditMouse, TheRubberBandSelectsTheAreasItTouchesInPageOrder)
{
    config()->setIsSupportMultipleSelectEditingArea(true);
    const QRectF image = picture().clip, square = path().clip;
    // Begins on blank page at (350, 20) and ends in the middle of the picture at (120, 180). The
    // band holds the whole path but only part of the picture, and touching is enough.
    drag(QPointF(square.right() + 20, 20), QPointF(image.center().x(), image.center().y()));
    ASSERT_EQ(view.editingAreas().size(), 2u);
    // Page order, whatever the direction of the band.
    const auto order = editAreaRecords(page());
    // Gives the place of an area in the page's order, by its engine pointer; an area not found
    // would get the place after the last one.
    const auto indexOf = [&](VTQPDFEditArea* area) {
        return std::find_if(order.begin(), order.end(), [&](const auto& r) { return r.area == area; }) - order.begin();
    };
    EXPECT_LT(indexOf(view.editingAreas()[0]->editArea()), indexOf(view.editingAreas()[1]->editArea()));
    // The band is gone after the release, so nothing of it is left to be drawn.
    EXPECT_TRUE(text->selectBounds().isNull());

    // A click on empty page empties the selection.
    click(QPointF(20, 20));
    EXPECT_TRUE(view.editingAreas().empty());
}

TEST_F(EditMouse, TwoAreasMoveTogetherWithOneCallbackEachEnd)
{
    config()->setIsSupportMultipleSelectEditingArea(true);
    const QRectF image = picture().clip, square = path().clip;
    select(picture());
    click(square.center(), Qt::ShiftModifier);
    ASSERT_EQ(view.editingAreas().size(), 2u);
    *recorder = MouseRecorder();
    // Only the picture is grabbed, yet the whole selection follows, as the press falls on an area
    // that is already selected.
    drag(image.center(), image.center() + QPointF(30, -20), 5);
    EXPECT_EQ(recorder->began, 1);
    // One call for each of the five moves, not one for each area.
    EXPECT_EQ(recorder->moves, 5);
    EXPECT_EQ(recorder->endings, 1);
    EXPECT_NEAR(recorder->lastEnd.x(), image.center().x() + 30, 0.01);
    const QRectF movedImage = boundsOf(picture().area), movedSquare = boundsOf(path().area);
    EXPECT_NEAR(movedImage.x(), image.x() + 30, 0.5);
    EXPECT_NEAR(movedImage.y(), image.y() - 20, 0.5);
    EXPECT_NEAR(movedSquare.x(), square.x() + 30, 0.5);
    EXPECT_NEAR(movedSquare.y(), square.y() - 20, 0.5);
    EXPECT_NEAR(movedImage.width(), image.width(), 0.5);
    // Both areas moved, but the delegate is told of a single operation.
    EXPECT_EQ(recorder->operations, 1);
}

TEST_F(EditMouse, OneUndoTakesBackTheMoveOfEveryDraggedArea)
{
    config()->setIsSupportMultipleSelectEditingArea(true);
    const QRectF image = picture().clip, square = path().clip;
    select(picture());
    click(square.center(), Qt::ShiftModifier);
    drag(image.center(), image.center() + QPointF(30, -20), 3);
    ASSERT_NEAR(boundsOf(picture().area).x(), image.x() + 30, 0.5);
    // The areas are selected on their own now: still one step back for the whole drag.
    select(picture());
    // Goes through the widget's undo and not the fixture's, since the widget also brings the
    // selection back.
    text->undo();
    EXPECT_NEAR(boundsOf(picture().area).x(), image.x(), 0.5);
    EXPECT_NEAR(boundsOf(path().area).x(), square.x(), 0.5);
    // Only the picture was selected before the undo; afterwards both areas it moved are.
    EXPECT_EQ(view.editingAreas().size(), 2u);
}

TEST_F(EditMouse, ASelectionWithTextResizesOnlySidewaysAndMovesFromACorner)
{
    config()->setIsSupportMultipleSelectEditingArea(true);
    const QRectF words = paragraph(0).frame, image = picture().clip;
    select(paragraph(0));
    click(image.center(), Qt::ShiftModifier);
    ASSERT_EQ(view.editingAreas().size(), 2u);
    // The handles sit on these outer bounds, while the size of a resize is reckoned from the bare
    // bounds below, which leave the offset out.
    const QRectF U = text->editingAreaSelectionBounds();
    const QRectF bare = text->editingAreaSelectionWithOutOffSetBounds();
    *recorder = MouseRecorder();
    drag(QPointF(U.right(), U.center().y()), QPointF(U.right() + 40, U.center().y()));
    EXPECT_EQ(recorder->began, 0) << "a resize sends no move callbacks";
    EXPECT_EQ(recorder->endings, 0);
    // The drag adds 40 to the bare width and all the areas stretch by the same factor. A bare
    // width of 160, for example, would give 200 / 160 = 1.25 and take the picture from 120 to 150.
    const double factor = (bare.width() + 40) / bare.width();
    EXPECT_NEAR(boundsOf(picture().area).width(), image.width() * factor, 0.5);
    // Heights stay as they are, so the lines of text are not distorted.
    EXPECT_NEAR(boundsOf(picture().area).height(), image.height(), 0.5);
    EXPECT_NEAR(view.editingAreas()[0]->bounds().height(), words.height(), 0.01);
    EXPECT_NEAR(view.editingAreas()[0]->bounds().width(), words.width() * factor, 0.01);

    const QRectF before = boundsOf(picture().area);
    const QRectF grownU = text->editingAreaSelectionBounds();
    // With text in the selection a corner is no resize handle: the same grip moves everything by
    // (20, -10), and this time the delegate gets its move callbacks.
    drag(QPointF(grownU.right(), grownU.bottom()), QPointF(grownU.right() + 20, grownU.bottom() - 10));
    EXPECT_EQ(recorder->began, 1);
    EXPECT_NEAR(boundsOf(picture().area).x(), before.x() + 20, 0.5);
    EXPECT_NEAR(boundsOf(picture().area).y(), before.y() - 10, 0.5);
    EXPECT_NEAR(boundsOf(picture().area).width(), before.width(), 0.5);
}

TEST_F(EditMouse, AClickOnAMultipleSelectionCommitsNothing)
{
    config()->setIsSupportMultipleSelectEditingArea(true);
    select(picture());
    click(path().clip.center(), Qt::ShiftModifier);
    ASSERT_EQ(view.editingAreas().size(), 2u);
    const int operations = recorder->operations;
    // A plain click on one of the selected areas keeps them both, as the press could have been the
    // start of moving them together.
    click(picture().clip.center());
    EXPECT_EQ(view.editingAreas().size(), 2u);
    EXPECT_FALSE(canUndo());
    EXPECT_FALSE(page()->isEdited());
    EXPECT_EQ(recorder->operations, operations);
}

TEST_F(EditMouse, DrawingANewBlockReportsItsRectangleClampedToThePage)
{
    view.setShouAddEditAreaType(1);
    pauseForClicks();
    press(QPointF(100, 60));
    // The overlay exists from the press on, before any movement, as a child of the text widget.
    // The release removes it, so the pointer must not be used after that.
    auto* overlay = text->findChild<TPDFEditAddBlockOverlay*>();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->fillColor(), config()->addEditAreaColor());
    moveTo(QPointF(150, 40));
    moveTo(QPointF(kPageWidth + 100, -50));
    release(QPointF(kPageWidth + 100, -50));
    EXPECT_FALSE(text->findChild<TPDFEditAddBlockOverlay*>());
    ASSERT_EQ(recorder->addedText.size(), 1u);
    const QRectF drawn = recorder->addedText[0];
    EXPECT_NEAR(drawn.x(), 100, 0.01);
    EXPECT_NEAR(drawn.y(), 0, 0.01);
    // The drawing starts at x 100 and its far side stops 10 points short of the page's width: 400
    // - 100 - 10 = 290. Downwards it stops at y 0, which leaves the 60 points below the press.
    EXPECT_NEAR(drawn.width(), kPageWidth - 100 - 10, 0.01);
    EXPECT_NEAR(drawn.height(), 60, 0.01);

    view.setShouAddEditAreaType(2);
    click(QPointF(120, 70));
    ASSERT_EQ(recorder->addedImages.size(), 1u);
    EXPECT_NEAR(recorder->addedImages[0].x(), 120, 0.01);
    // A click without a drag is reported too, as an empty rectangle at the pressed point, so the
    // delegate has to expect a width of zero.
    EXPECT_EQ(recorder->addedImages[0].width(), 0);
}

TEST_F(EditMouse, EscapeOrALostReleaseEndsADragWithoutAChange)
{
    const QRectF image = picture().clip;
    select(picture());
    pauseForClicks();
    press(image.center());
    moveTo(image.center() + QPointF(40, 0));
    EXPECT_TRUE(text->isDragging());
    // While the drag lasts only the wrapper's bounds move along. The engine is changed at the
    // release, which is why a drag can be dropped without an undo step.
    EXPECT_NEAR(view.editingArea()->bounds().x(), image.x() + 40, 0.01);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(text, &escape);
    EXPECT_FALSE(text->isDragging());
    EXPECT_NEAR(view.editingArea()->bounds().x(), image.x(), 0.01);
    // The button is let go after Escape has ended the drag, and this late release must not apply
    // the movement after all.
    release(image.center() + QPointF(40, 0));
    EXPECT_FALSE(canUndo());

    // A release this view never heard: the next move without the button ends the drag.
    pauseForClicks();
    press(image.center());
    moveTo(image.center() + QPointF(40, 0));
    hover(image.center() + QPointF(40, 0));
    // The move that arrives without a held button ends the drag the same way as Escape: bounds put
    // back and nothing recorded.
    EXPECT_FALSE(text->isDragging());
    EXPECT_NEAR(view.editingArea()->bounds().x(), image.x(), 0.01);
    EXPECT_FALSE(canUndo());
}

TEST_F(EditMouse, MovesByCallReachTheEngineAndRemovingClearsTheSelection)
{
    const QRectF clip = picture().clip;
    // A wrapper made by hand and not selected, to show that the calls work on the area they are
    // given and not on the selection.
    const auto image = std::make_shared<TPDFEditImageArea>(page(), picture().area, clip);
    view.moveEditArea(image, QPointF(10, -5));
    EXPECT_NEAR(boundsOf(picture().area).x(), clip.x() + 10, 0.5);
    EXPECT_NEAR(boundsOf(picture().area).y(), clip.y() - 5, 0.5);
    // The wrapper passed in is brought up to date as well, so the caller can go on using it.
    EXPECT_NEAR(image->bounds().y(), boundsOf(picture().area).y(), 0.01);
    const auto textArea = std::make_shared<TPDFEditTextArea>(page(), paragraph(0).area, paragraph(0).frame);
    const QRectF frame = paragraph(0).frame;
    view.moveEditArea(textArea, QPointF(10, -5));
    // The text wrapper's bounds shift by exactly the offset given.
    EXPECT_NEAR(textArea->bounds().x(), frame.x() + 10, 1e-6);
    EXPECT_NEAR(textArea->bounds().y(), frame.y() - 5, 1e-6);
    view.setBoundsEditArea(image, QRectF(50, 50, 60, 30));
    EXPECT_NEAR(boundsOf(picture().area).width(), 60, 0.5);
    EXPECT_NEAR(image->bounds().width(), 60, 0.5);

    // Selected first, so that the removal has a selection to clear.
    view.updateEditingArea(image);
    const int before = int(editAreaRecords(page()).size());
    view.removeWithEditAreas({image});
    EXPECT_EQ(int(editAreaRecords(page()).size()), before - 1);
    EXPECT_TRUE(view.editingAreas().empty());
    EXPECT_FALSE(text->selectCharItem());
    undo();
    EXPECT_EQ(int(editAreaRecords(page()).size()), before);
}

TEST_F(EditMouse, ShiftClickSelectsFromTheCaretAndDoubleAndTripleClicksPickWordAndParagraph)
{
    const QRectF frame = paragraph(0).frame;
    const QPointF early(frame.left() + 10, frame.center().y()), late(frame.right() - 10, frame.center().y());
    click(late);
    ASSERT_TRUE(text->selectCharItem());
    click(early, Qt::ShiftModifier);
    ASSERT_TRUE(text->selectCharRange());
    EXPECT_FALSE(text->selectCharRange()->isEmpty());
    EXPECT_FALSE(text->selectCharItem());
    // The caret was at the end and the click before it, yet the range is stored in reading order,
    // its beginning before its end.
    EXPECT_LT(text->selectCharRange()->begin_pos, text->selectCharRange()->end_pos);

    // A Shift-click on the caret's own place keeps the caret.
    click(late);
    const auto caret = text->selectCharItem();
    ASSERT_TRUE(caret);
    // Sent without a pause after the click that placed the caret, and still no word is picked:
    // with Shift the press only extends, here by nothing.
    press(late, Qt::ShiftModifier);
    release(late);
    EXPECT_FALSE(text->selectCharRange());
    ASSERT_TRUE(text->selectCharItem());
    EXPECT_EQ(text->selectCharItem()->place, caret->place);

    const int before = recorder->selectionChanges;
    pauseForClicks();
    click(early);
    // An ordinary press, not Qt's double-click event, sent at once after the click. The widget has
    // to recognise the second click itself.
    press(early);
    release(early);
    ASSERT_TRUE(text->selectCharRange());
    const VTQPDFEditCharRange word = *text->selectCharRange();
    // The click that places the caret does not count as a selection change; the word picked by the
    // second one does.
    EXPECT_EQ(recorder->selectionChanges, before + 1);
    // The third press follows again without a pause and widens the selection from the word to its
    // paragraph.
    press(early);
    release(early);
    ASSERT_TRUE(text->selectCharRange());
    // The paragraph holds the word and more.
    const VTQPDFEditCharRange paragraphRange = *text->selectCharRange();
    EXPECT_FALSE(word.begin_pos < paragraphRange.begin_pos);
    EXPECT_FALSE(paragraphRange.end_pos < word.end_pos);
    // At least one end must lie beyond the word, or the third click could have left the selection
    // as it was.
    EXPECT_TRUE(paragraphRange.begin_pos < word.begin_pos || word.end_pos < paragraphRange.end_pos);
    EXPECT_TRUE(word.begin_pos < word.end_pos);
}

TEST_F(EditMouse, ADoubleClickOnAPictureAsksTheDelegate)
{
    const QPointF centre = picture().clip.center();
    pauseForClicks();
    press(centre);
    release(centre);
    press(centre);
    release(centre);
    // The first of the two clicks does not ask, so the count is one.
    EXPECT_EQ(recorder->doubleClicks, 1);
    EXPECT_FALSE(canUndo());
}

// Inside the crop rectangle of a cropped picture or path a double click applies the crop, as one
// step to undo, and leaves crop mode; on the frame outside it changes nothing.
TEST_F(EditMouse, ADoubleClickInsideTheCropRectangleCommitsTheCrop)
{
    // In this order on one page: each kind is first double-clicked outside its crop rectangle.
    const struct {
        const char* name;
        bool image, inside;
    } cases[] = {{"picture, outside", true, false},
                 {"picture, inside", true, true},
                 {"path, outside", false, false},
                 {"path, inside", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TPDFEditAreaRecord shown = c.image ? picture() : path();
        select(shown);
        auto area = view.editingArea();
        // Pictures and paths share the crop interface, so one loop can test both through this
        // pointer; text areas have no such part.
        auto* crop = dynamic_cast<TPDFEditCropArea*>(area.get());
        ASSERT_TRUE(crop);
        const QRectF B = shown.clip;
        // A quarter is taken off on each side. For the picture at (60, 150) with 120 x 60 that
        // leaves (90, 165) with 60 x 30.
        const QRectF C = B.adjusted(B.width() / 4, B.height() / 4, -B.width() / 4, -B.height() / 4);
        crop->setIsCropMode(true);
        crop->setCropRect(C);
        // Outside: on the crop frame's band just left of the rectangle, which still hits the
        // cropped area.
        const QPointF at = c.inside ? C.center() : QPointF(C.left() - 2, C.center().y());
        // Noted for each case, as the picture's applied crop has left a step by the time the path
        // is tried.
        const bool couldUndo = canUndo();
        pauseForClicks();
        press(at);
        release(at);
        press(at);
        release(at);
        // Only the double click inside the rectangle leaves crop mode.
        EXPECT_EQ(crop->isCropMode(), !c.inside);
        EXPECT_EQ(recorder->doubleClicks, 0) << "a cropped picture does not ask for its double click";
        const QRectF now = boundsOf(shown.area);
        if (c.inside) {
            EXPECT_TRUE(canUndo());
            // The crop is applied in the engine: what shows of the area has shrunk to half its
            // width and height.
            EXPECT_NEAR(now.width(), C.width(), 0.5);
            EXPECT_NEAR(now.height(), C.height(), 0.5);
        } else {
            EXPECT_EQ(canUndo(), couldUndo);
            EXPECT_EQ(crop->cropRect(), C);
            EXPECT_NEAR(now.width(), B.width(), 0.5);
            // The mode was kept, so it is switched off by hand before the next case selects the
            // same area again.
            crop->setIsCropMode(false);
        }
    }
}

TEST_F(EditMouse, AnEmptiedParagraphIsDroppedWhenAnotherAreaIsPressed)
{
    const auto area = paragraph(1).area;
    onEngine([&] {
        VTQPDFEditTextArea* paragraphText = area->AsTextArea();
        // Covers the paragraph from its first to its last place, so deleting it leaves an area
        // without characters.
        VTQPDFEditCharRange all(paragraphText->GetBeginCharPlace().place, paragraphText->GetEndCharPlace().place);
        paragraphText->DeleteChars(all, true);
    });
    // Counted after the deletion: the emptied area is still on the page until the press below.
    const size_t before = editAreaRecords(page()).size();
    // Selected as the application selects a block it made; a press on an empty block that is
    // not selected drops it at once.
    view.updateEditingArea(std::make_shared<TPDFEditTextArea>(page(), area, paragraph(1).frame));
    click(picture().clip.center());
    EXPECT_EQ(editAreaRecords(page()).size(), before - 1);
    const auto records = editAreaRecords(page());
    // The pointer is only compared here. The area it named has been dropped, so it must not be
    // used for anything else.
    EXPECT_TRUE(std::none_of(records.begin(), records.end(), [&](const auto& r) { return r.area == area; }));
    EXPECT_EQ(view.editingArea()->editArea(), picture().area);
}

TEST_F(EditMouse, PressingAnotherAreaLeavesCropModeAndABlankPressAsksTheDelegate)
{
    // Answers no when asked whether a click on blank page should leave crop mode.
    class Refuses : public MouseRecorder {
    public:
        std::optional<bool> PDFViewEditClickBlankAreaIsExitCropImage(TPDFView*, const QPointF&) override { return false; }
    };
    select(picture());
    auto image = std::dynamic_pointer_cast<TPDFEditImageArea>(view.editingArea());
    image->setIsCropMode(true);
    image->setCropRect(image->bounds());
    config()->setIsSupportMultipleSelectEditingArea(true);
    // Shift is no toggle while the first selected picture is cropped.
    click(path().clip.center(), Qt::ShiftModifier);
    // The press on the path ends the crop and selects the path alone, although multiple selection
    // is on and Shift is held.
    EXPECT_FALSE(image->isCropMode());
    ASSERT_EQ(view.editingAreas().size(), 1u);
    EXPECT_EQ(view.editingArea()->editArea(), path().area);

    auto refuses = std::make_shared<Refuses>();
    view.setDelegate(refuses);
    select(picture());
    image = std::dynamic_pointer_cast<TPDFEditImageArea>(view.editingArea());
    image->setIsCropMode(true);
    image->setCropRect(image->bounds());
    // Would draw a band over the whole page and select everything on it, but the delegate's answer
    // holds the picture in crop mode and no band selection is made.
    drag(QPointF(20, 20), QPointF(390, 490));
    EXPECT_TRUE(image->isCropMode());
    ASSERT_EQ(view.editingAreas().size(), 1u);
    // The same wrapper object, so the crop rectangle it carries is kept as well.
    EXPECT_EQ(view.editingArea(), image);
}

TEST_F(EditMouse, TheFirstSelectedAreaDragsFromAHandleTheCallerChose)
{
    select(picture());
    const QRectF image = picture().clip;
    const auto start = widgetPoint(image.center());
    // The press is handed to the widget by the caller and never sent as an event; only the moves
    // and the release that follow arrive the usual way.
    const QMouseEvent pressEvent(QEvent::MouseButtonPress, start, text->mapToGlobal(start), Qt::LeftButton,
                                 Qt::LeftButton, Qt::NoModifier);
    text->mouseBlockDragged(pressEvent, 16);
    ASSERT_TRUE(text->isDragging());
    send(QEvent::MouseMove, start + QPointF(20, 0), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, start + QPointF(40, -10), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + QPointF(40, -10), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(text->isDragging());
    // The release is 40 right and 10 up in widget coordinates. Widget y grows downwards, so -10
    // there is +10 on the page.
    EXPECT_NEAR(boundsOf(picture().area).x(), image.x() + 40, 0.5);
    EXPECT_NEAR(boundsOf(picture().area).y(), image.y() + 10, 0.5);
    undo();
    EXPECT_FALSE(canUndo()) << "one step";

    // Its crop rectangle from the right edge, flipped past the left one and kept inside.
    select(picture());
    auto cropped = std::dynamic_pointer_cast<TPDFEditImageArea>(view.editingArea());
    cropped->setIsCropMode(true);
    cropped->setCropRect(cropped->bounds());
    const QRectF B = cropped->bounds();
    const auto edge = widgetPoint(QPointF(B.right(), B.center().y()));
    const QMouseEvent cropPress(QEvent::MouseButtonPress, edge, text->mapToGlobal(edge), Qt::LeftButton, Qt::LeftButton,
                                Qt::NoModifier);
    text->cropMouseBlockDragged(cropPress, 4);
    // The right edge goes from 180 to 30, past the fixed left one at 60. Turned round, the
    // rectangle would span 30 to 60, which lies outside the picture.
    send(QEvent::MouseMove, edge + QPointF(-B.width() - 30, 0), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, edge + QPointF(-B.width() - 30, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_NEAR(cropped->cropRect().x(), B.x(), 0.01);
    // Cut to the picture, nothing is left but an empty rectangle at the left side, x 60 with width
    // 0.
    EXPECT_NEAR(cropped->cropRect().width(), 0, 0.01);
    EXPECT_FALSE(canUndo());
}

TEST_F(EditMouse, ASelectionDragFromTheCaretAndAWaitForTheRelease)
{
    const QRectF frame = paragraph(0).frame;
    const QPointF late(frame.right() - 10, frame.center().y()), early(frame.left() + 10, frame.center().y());
    click(late);
    ASSERT_TRUE(text->selectCharItem());
    const auto area = view.editingArea();
    const auto start = widgetPoint(early);
    const QMouseEvent pressEvent(QEvent::MouseButtonPress, start, text->mapToGlobal(start), Qt::LeftButton,
                                 Qt::LeftButton, Qt::NoModifier);
    const int before = recorder->selectionChanges;
    // The caret is already near the end of the paragraph and the drag starts near its beginning,
    // so the range has to reach over the words between them.
    text->doMouseSelectDragged(pressEvent, area);
    ASSERT_TRUE(text->isDragging());
    send(QEvent::MouseMove, start + QPointF(5, 0), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + QPointF(5, 0), Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(text->selectCharRange());
    EXPECT_FALSE(text->selectCharRange()->isEmpty());
    // The change is reported once for the whole drag.
    EXPECT_EQ(recorder->selectionChanges, before + 1);

    std::vector<bool> answers;
    for (bool dragged : {false, true}) {
        // The function is told at the release whether a move came before it. It is given anew for
        // each round and answers once per round: false for a bare release, true after a move.
        text->doDragMouseWithEvent([&](bool moved) { answers.push_back(moved); });
        if (dragged)
            send(QEvent::MouseMove, start + QPointF(30, 0), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    }
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

class EditMouseTurned : public EditMouse {
protected:
    void SetUp() override { open(90); }
};

TEST_F(EditMouseTurned, CursorsAndMovesFollowTheTurnedPage)
{
    select(picture());
    ASSERT_EQ(view.editingAreas().size(), 1u);
    const QRectF B = view.editingArea()->bounds();
    // The page's lower-right corner of the picture shows at the lower left of the turned page.
    hover(QPointF(B.right(), B.top()));
    EXPECT_TRUE(sameCursor(text->cursor(), TPDFEditCursors::resizeDiagonalMinXMinYCursor()));

    // A drag right on screen moves the picture up the page (page y grows to the screen's right).
    const QPointF start = widgetPoint(B.center());
    pauseForClicks();
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 4; ++i)
        send(QEvent::MouseMove, start + QPointF(10 * i, 0), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + QPointF(40, 0), Qt::LeftButton, Qt::NoButton);
    const QRectF moved = boundsOf(picture().area);
    EXPECT_NEAR(moved.x(), B.x(), 0.5);
    // The 40 to the right on screen become 40 upwards on the page, while page x stays.
    EXPECT_NEAR(moved.y(), B.y() + 40, 0.5);

    // A move by call in the shown page turns back into page space.
    const auto image = std::make_shared<TPDFEditImageArea>(page(), picture().area, moved);
    // The offset is meant as seen on screen: (10, 0) there becomes (0, 10) in page space.
    view.moveEditArea(image, QPointF(10, 0));
    EXPECT_NEAR(boundsOf(picture().area).x(), moved.x(), 0.5);
    EXPECT_NEAR(boundsOf(picture().area).y(), moved.y() + 10, 0.5);
}

TEST_F(EditMouse, AMovedAndResizedPictureAndAMovedParagraphAreSavedWhereTheyWereLeft)
{
    config()->setIsDrawRectWithDot(true);
    const QRectF image = picture().clip;
    select(picture());
    drag(image.center(), image.center() + QPointF(100, 150));  // to (160, 300)
    // Selected again and measured anew, as the corner to pull has moved along with the picture.
    select(picture());
    const QRectF placed = boundsOf(picture().area);
    drag(QPointF(placed.right(), placed.top()), QPointF(placed.right() + 60, placed.top()));  // 180 x 90
    const QRectF resized = boundsOf(picture().area);
    ASSERT_NEAR(resized.width(), 180, 0.5);
    ASSERT_NEAR(resized.x(), 160, 0.5);
    const QRectF frame = paragraph(1).frame;
    select(paragraph(1));
    // Grips the frame band under the text and moves the paragraph by (20, -100).
    drag(QPointF(frame.left() + 20, frame.top() - 4), QPointF(frame.left() + 40, frame.top() - 104));

    // The edits are committed before the document is written, so the saved page holds them.
    view.commitEditing();
    const auto saved = folder.file("saved.pdf");
    ASSERT_TRUE(document->writeToURL(kittest::qpath(saved)));
    EXPECT_TRUE(orlo::test::qpdfCheck(saved));

    // 40 x 20 pixels over 180 x 90 points: 16 pixels an inch both ways.
    const auto list = orlo::test::runTool({"pdfimages", "-list", saved.string()});
    ASSERT_EQ(list.exitCode, 0) << list.output;
    std::vector<std::string> row;
    std::istringstream lines(list.output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> fields{std::istream_iterator<std::string>(words), {}};
        // Header lines are too short or lack the word image in the third column, and masks have
        // another word there, so only a picture's row is kept.
        if (fields.size() > 13 && fields[2] == "image")
            row = fields;
    }
    ASSERT_FALSE(row.empty()) << list.output;
    EXPECT_EQ(row[3], "40");
    EXPECT_EQ(row[4], "20");
    // 180 points are 2.5 inches and 40 / 2.5 = 16; 90 points are 1.25 inches and 20 / 1.25 = 16.
    // Equal values also show that the ratio was kept.
    EXPECT_EQ(row[12], "16");
    EXPECT_EQ(row[13], "16");

    const auto png = folder.file("saved.png");
    const auto drawn = orlo::test::runTool({"mutool", "draw", "-r", "72", "-o", png.string(), saved.string(), "1"});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
    const QImage shown(QString::fromStdString(png.string()));
    ASSERT_FALSE(shown.isNull());
    // At 72 dpi one pixel is one point, and the rows run from the top, so y is taken from the
    // page's height.
    const auto at = [&](double x, double y) { return shown.pixelColor(int(x), int(kPageHeight - y)); };
    const QColor inside = at(resized.center().x(), resized.center().y());
    EXPECT_GT(inside.red(), 200);
    EXPECT_LT(inside.green(), 60);
    // The old middle was pure red; high green there means the white page shows and no copy was
    // left behind.
    EXPECT_GT(at(image.center().x(), image.center().y()).green(), 200) << "the old place is blank";

    const auto texts = fileTexts(saved);
    ASSERT_FALSE(texts.empty());
    // The moved paragraph must still be readable as text in the saved file, not only be drawn.
    EXPECT_NE(texts[0].find("Second paragraph"), std::string::npos);
}

}  // namespace
