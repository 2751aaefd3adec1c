// The area pop-up beside a selected area (its placement, exports, copy, print and buttons) and the
// context menu's picture and stamp exports.
#include "PageViewTestSupport.h"

#include "pdfview/ZQImageExport.h"
#include "pdfview/ZQNOperationPopToolbarWindow.h"
#include "pdfview/ZQNPopOperationViewController.h"
#include "shell/ZQDataManager.h"
#include "annotations/stamps/TPDFListStampAnnotation.h"
#include "tools/ZQTools.h"
#include "support/FixtureFolder.h"
#include "SavePanelsTestSupport.h"

#include "cards/ComponentCSelector.h"

#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "platform/DocumentController.h"
#include "document/TPDFDocument.h"
#include "text/TPDFSelection.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>

#include <gtest/gtest.h>

using namespace pageviewtest;
using Toolbar = ZQNOperationPopToolbarWindow;
using PopUp = ZQNPopOperationViewController;

namespace {

// Takes the page count from what the pdfinfo tool prints. If the tool can't be run, the file is
// unreadable or no "Pages:" line appears, the result is 0, so a check for one page fails plainly
// instead of crashing.
int pdfPages(const QString& path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished();
    // A line such as "Pages:          1" loses its first six characters, the length of "Pages:",
    // and then its padding, which leaves "1" for toInt.
    for (const QByteArray& line : info.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return 0;
}

// Lists by name pattern the working files that exporting or printing an area may leave in the
// temporary folder. The tests expect an empty list; returning the names rather than a count lets a
// failed check print them.
QStringList leftInTemporaryFolder()
{
    return QDir(ZQDataManager::tempFolderURL(true).toLocalFile())
        .entryList({QStringLiteral("saveDocumentForTPDFDocumentInsertImage*"), QStringLiteral("printArea*")}, QDir::Files);
}

// Looks at the centre pixel alone, not at the whole picture. The limits leave room for the small
// colour shifts of JPEG compression, so the same check serves JPEG, PNG and TIFF. The picture must
// not be null.
bool mostlyRed(const QImage& image)
{
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    return centre.red() > 200 && centre.green() < 60 && centre.blue() < 60;
}

// A page with a red square at (100, 100)–(200, 200), the area selected around its middle.
struct AreaOnPage {
    ShownView shown;
    AreaOnPage()
    {
        auto square = annotest::make<TPDFSquareAnnotation>(shown.document, {100, 100, 100, 100});
        square->setColor(Qt::red);
        square->setInteriorColor(Qt::red);
        shown.view.setToolMode(3);
        // The fractions are deliberate to the checks below: the area spans 120.4 to 180.7 across
        // and 130.2 to 170.8 down, so rounding outwards with toAlignedRect gives 120 to 181 and
        // 130 to 171, a picture of 61 by 41. The whole area lies inside the red square.
        shown.view.setAreaSelection(QRectF(120.4, 130.2, 60.3, 40.6), 0);
        // The pop-up is one shared object, so it has to be told which view it works on and which
        // set of controls it shows before updateOperationView puts the choice into effect.
        PopUp::shared()->listView = &shown.view;
        PopUp::shared()->popType = PopUp::OperationType::crop;
        PopUp::shared()->updateOperationView();
    }
    // A destructor's body runs before the members are destroyed, so the shared toolbar and pop-up
    // are released while the view that listView points to still exists. This also keeps state from
    // passing on to the next test.
    ~AreaOnPage()
    {
        Toolbar::releaseShared();
        PopUp::releaseShared();
    }
};

TEST(AreaToolbar, PlacementBesideTheArea)
{
    const QRectF view(0, 0, 800, 600);
    const QSizeF size(200, 44);
    struct Case {
        const char* name;
        QRectF area;
        QPointF expected;
    };
    // With y growing downwards, the first area ends at x 550 and y 200: 550 - 200 = 350 and 200 +
    // 8 = 208. In the second, 570 + 8 + 44 = 622 passes the view's 600, so the toolbar goes
    // inside, 12 from both edges: x is 550 - 12 - 200 = 338. In the last, 60 - 200 = -140 is
    // raised to 0.
    const Case cases[] = {
        {"room below: 8 under the area, right edges aligned", {300, 100, 250, 100}, {350, 208}},
        {"lower edge in view, no room below: inside the corner", {300, 450, 250, 120}, {338, 570 - 12 - 44}},
        {"lower edge below the view: above the area", {300, 500, 250, 200}, {350, 500 - 8 - 44}},
        {"narrow area at the left edge: starts at the view's edge", {0, 100, 60, 60}, {0, 168}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Toolbar::placement(c.area, view, size), c.expected);
    }
    // A toolbar wider than the view ends at the view's right edge.
    EXPECT_EQ(Toolbar::placement({0, 100, 60, 60}, {0, 0, 150, 600}, size), QPointF(-50, 168));
}

TEST(AreaToolbar, AnAreaOutOfViewLeavesTheToolbarWhereItWas)
{
    AreaOnPage a;
    Toolbar* toolbar = Toolbar::shared();
    toolbar->attachTo(a.shown.view.window());
    // An arbitrary position that placement would not give for the areas used here, so a change
    // shows that updateFrame moved the toolbar.
    toolbar->move(7, 9);
    a.shown.view.setAreaSelection(QRectF(100, 5000, 50, 50), 0);
    Toolbar::updateFrame(&a.shown.view, a.shown.page());
    EXPECT_EQ(toolbar->pos(), QPoint(7, 9));
    // The counterpart with an area in view: without it the check above would also pass if
    // updateFrame did nothing at all.
    a.shown.view.setAreaSelection(QRectF(100, 100, 80, 60), 0);
    Toolbar::updateFrame(&a.shown.view, a.shown.page());
    EXPECT_NE(toolbar->pos(), QPoint(7, 9));
    // The toolbar is shared while the window belongs to this test, so the two are parted before
    // the window is destroyed.
    toolbar->detach();
}

TEST(AreaToolbar, ExportsHoldExactlyTheAreaAndLeaveNoFileBehind)
{
    AreaOnPage a;
    // Stands in for the save panels: places holds the answers to give, requests records each panel
    // asked for, and revealed records the files shown to the user afterwards.
    auto panels = installSavePanels();
    orlo::test::FixtureFolder folder;
    PopUp* popUp = PopUp::shared();
    const QSize area = QRectF(120.4, 130.2, 60.3, 40.6).toAlignedRect().size();
    const char* names[] = {"area.jpg", "area.png", "area.pdf"};
    for (int position = 0; position < 3; ++position) {
        SCOPED_TRACE(names[position]);
        const QString place = QString::fromStdString(folder.file(names[position]).string());
        // The answer must be queued before the choice is made, because the panel is asked for
        // during componentGroupDidSelect.
        panels->places.push_back(place);
        popUp->extractButtonClicked(popUp->extractSelect);
        ASSERT_TRUE(popUp->extractGroupView);
        ASSERT_EQ(popUp->extractGroupView->menuItemArr.size(), 3);
        // Reports the choice straight to the pop-up, as the list would, without a mouse click. The
        // pop-up is given the list as well as the item, and the end of this test relies on that.
        popUp->componentGroupDidSelect(popUp->extractGroupView, popUp->extractGroupView->menuItemArr[position]);
        ASSERT_TRUE(QFileInfo::exists(place));
        if (position < 2) {
            const QImage image(place);
            EXPECT_EQ(image.size(), area);
            EXPECT_TRUE(mostlyRed(image));
        } else {
            EXPECT_EQ(pdfPages(place), 1);
            const auto made = TPDFDocument::createWithURL(place);
            EXPECT_EQ(made->pageAtIndex(0)->boundsForBox(kTPDFDisplayBoxMediaBox).size().toSize(), area);
        }
        // Menu order and Format numbers differ: position 0 (JPEG) is Format 1, position 1 (PNG) is
        // Format 0, and position 2 (PDF) is Format 2 in both.
        EXPECT_EQ(panels->requests.last().allowedExtensions, QStringList{ZQImageExport::extension(
                                                                 ZQImageExport::Format(position == 0 ? 1 : position == 1 ? 0 : 2))});
    }
    EXPECT_TRUE(leftInTemporaryFolder().isEmpty()) << leftInTemporaryFolder().join(", ").toStdString();
    EXPECT_EQ(panels->revealed.size(), 3);

    // A choice another list reports is not this toolbar's.
    ComponentGroup other;
    // The second list carries the very same items, so the sender is the one thing that can make
    // the pop-up ignore the choice.
    other.updateGroupInfo(popUp->extractGroupView->menuItemArr, false);
    const qsizetype before = panels->requests.size();
    popUp->componentGroupDidSelect(&other, popUp->extractGroupView->menuItemArr[1]);
    EXPECT_EQ(panels->requests.size(), before);
}

TEST(AreaToolbar, TheExportSelectorOpensAndClosesItsMenu)
{
    AreaOnPage a;
    a.shown.view.window()->show();
    PopUp* popUp = PopUp::shared();
    Toolbar::shared()->attachTo(a.shown.view.window());
    // The same call opens the menu the first time and closes it the second; the selector's state
    // has to follow, pressed while open and normal once closed.
    popUp->extractButtonClicked(popUp->extractSelect);
    ASSERT_TRUE(popUp->extractGroupView);
    EXPECT_TRUE(popUp->extractGroupView->isShown());
    EXPECT_EQ(popUp->extractSelect->properties()->state, ComponentState::pressed);
    popUp->extractButtonClicked(popUp->extractSelect);
    EXPECT_FALSE(popUp->extractGroupView->isShown());
    EXPECT_EQ(popUp->extractSelect->properties()->state, ComponentState::normal);
    Toolbar::shared()->detach();
}

TEST(AreaToolbar, CopyPutsTheAreaOnTheClipboardAsATiffAndAPicture)
{
    AreaOnPage a;
    // Text is put there first so that hasText being false proves the copy replaced the old
    // contents rather than adding to them.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    PopUp::shared()->addButtonClicked();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->hasText());
    // Decoded from the raw bytes with the format named, so the data must really be TIFF. Qt reads
    // TIFF through an image format plugin, which has to be installed for this to pass.
    const QImage tiff = QImage::fromData(data->data(QStringLiteral("image/tiff")), "TIFF");
    EXPECT_EQ(tiff.size(), QRectF(120.4, 130.2, 60.3, 40.6).toAlignedRect().size());
    EXPECT_TRUE(mostlyRed(tiff));
    EXPECT_TRUE(data->hasImage());
}

TEST(AreaToolbar, PrintingTheAreaGivesOnePageOfIt)
{
    orlo::test::FixtureFolder folder;
    const QString out = QString::fromStdString(folder.file("printed.pdf").string());
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out);
    // printImage takes its picture and printer as arguments, so no view or selected area is
    // needed; printing to a PDF file makes the page count checkable without a device.
    ASSERT_TRUE(PopUp::printImage(picture, printer));
    EXPECT_EQ(pdfPages(out), 1);
    EXPECT_TRUE(leftInTemporaryFolder().isEmpty());
    // A null picture is refused with false, even with a usable printer.
    EXPECT_FALSE(PopUp::printImage(QImage(), printer));
}

TEST(AreaToolbar, CloseAndCancelClearTheAreaInTheirOrder)
{
    AreaOnPage a;
    PopUp* popUp = PopUp::shared();
    QStringList calls;
    // Both callbacks write to the local list, so their order can be compared: closing calls the
    // update alone, cancelling calls the update and then the cancel action.
    popUp->updatePDFViewCallback = [&] { calls << "update"; };
    popUp->cancelAction = [&] { calls << "cancel"; };
    popUp->closeButtonClicked();
    EXPECT_EQ(calls, QStringList{"update"});
    EXPECT_EQ(a.shown.view.selectionRect(), QRectF());
    EXPECT_EQ(a.shown.view.selectionPageIndex(), TPDFListView::kNotFound);
    calls.clear();
    // Closing has already cleared the area, so a new one is needed to show that cancelling clears
    // it too.
    a.shown.view.setAreaSelection(QRectF(10, 10, 20, 20), 0);
    popUp->cancelButtonClicked();
    EXPECT_EQ(calls, (QStringList{"update", "cancel"}));
    EXPECT_EQ(a.shown.view.selectionRect(), QRectF());
    // The callbacks refer to the local list, which is destroyed before the fixture releases the
    // pop-up, so they are removed first.
    popUp->updatePDFViewCallback = nullptr;
    popUp->cancelAction = nullptr;

    // No control set chosen: what is shown stays.
    popUp->popType = PopUp::OperationType::ocr;
    popUp->updateOperationView();
    // isVisibleTo asks whether the control would show if the pop-up's view did, so the view need
    // not be on screen.
    EXPECT_TRUE(popUp->ocrView->isVisibleTo(popUp->view()));
    popUp->popType = PopUp::OperationType::none;
    popUp->updateOperationView();
    EXPECT_TRUE(popUp->ocrView->isVisibleTo(popUp->view()));
    EXPECT_FALSE(popUp->cropView->isVisibleTo(popUp->view()));
}

TEST(ContextMenuExport, StampsAndNothingSelected)
{
    ShownView shown;
    auto panels = installSavePanels();
    orlo::test::FixtureFolder folder;
    QAction* item = shown.view.creatExportItem(&shown.view);
    ASSERT_TRUE(item->menu());
    ASSERT_EQ(item->menu()->actions().size(), 3);
    QAction* pdf = item->menu()->actions()[2];
    // Each action carries its format number as data, and the export handler gets nothing but the
    // action.
    EXPECT_EQ(pdf->data().toInt(), 2);

    // Neither a stamp nor a picture selected: no panel.
    shown.view.menuItemClick_StampExport(pdf);
    EXPECT_TRUE(panels->requests.isEmpty());

    auto stamp = std::make_shared<TPDFStampAnnotation>();
    ASSERT_TRUE(stamp->initWithDocument(shown.document, int64_t(1)));
    shown.page()->addAnnotation(stamp);
    stamp->setBounds(QRectF(50, 50, 120, 60));
    // The export acts on the active annotations; being on the page is not enough.
    shown.view.updateActiveAnnotations({stamp});
    const QString place = QString::fromStdString(folder.file("stamp.pdf").string());
    panels->places.push_back(place);
    shown.view.menuItemClick_StampExport(pdf);
    ASSERT_EQ(panels->requests.size(), 1);
    EXPECT_EQ(panels->requests[0].allowedExtensions, QStringList{"pdf"});
    EXPECT_EQ(pdfPages(place), 1);

    const QString png = QString::fromStdString(folder.file("stamp.png").string());
    panels->places.push_back(png);
    shown.view.menuItemClick_StampExport(item->menu()->actions()[0]);
    // The picture has one pixel for each unit of the stamp's bounds, 120 by 60.
    EXPECT_EQ(QImageReader(png).size(), QSize(120, 60));
    // A cancelled panel writes nothing.
    shown.view.menuItemClick_StampExport(item->menu()->actions()[1]);
    // Three panels were asked for: PDF, PNG and the one left without a queued place, which counts
    // as cancelled. The click with nothing selected added none, and just the two written files
    // were revealed.
    EXPECT_EQ(panels->requests.size(), 3);
    EXPECT_EQ(panels->revealed.size(), 2);
    EXPECT_TRUE(leftInTemporaryFolder().isEmpty());
}

TEST(ContextMenuStampTurns, QuarterStepsAndPictureTurnsWithUndo)
{
    ShownView shown;
    // Puts a new stamp on the page and makes it the active one, so the turn commands act on it and
    // not on those left by earlier steps. Giving it a picture is what reverses the direction of
    // the turns.
    auto placed = [&](bool picture) {
        auto stamp = std::make_shared<TPDFListStampAnnotation>();
        EXPECT_TRUE(stamp->initWithDocument(shown.document, int64_t(1)));
        stamp->setRect(QRectF(60, 60, 100, 50));
        stamp->setBorderBounds(QRectF(60, 60, 100, 50));
        if (picture) {
            QImage image(100, 50, QImage::Format_ARGB32);
            image.fill(Qt::blue);
            stamp->setPImage(image);
        }
        shown.page()->addAnnotation(stamp);
        shown.view.updateActiveAnnotations({stamp});
        return stamp;
    };
    struct Step {
        const char* name;
        bool picture;
        bool left;
        std::vector<int64_t> rotations;  // after each of four turns
    };
    // Rotations stay within 0 to 270: a step down from 0 gives 270, and a step up from 270 gives
    // 0. Four turns therefore end where they began.
    const Step steps[] = {
        // The left item steps a plain stamp's rotation up, the right item down, as the menu has it.
        {"plain, left item", false, true, {90, 180, 270, 0}},
        {"plain, right item", false, false, {270, 180, 90, 0}},
        {"picture, left item", true, true, {270, 180, 90, 0}},
        {"picture, right item", true, false, {90, 180, 270, 0}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const auto stamp = placed(step.picture);
        for (int64_t expected : step.rotations) {
            step.left ? shown.view.rotateLeftStampAnnotation() : shown.view.rotateRightStampAnnotation();
            EXPECT_EQ(stamp->rotation(), expected);
            // Each turn is an undo step of its own, as each click is.
            QCoreApplication::processEvents();
        }
        // Undo walks the turns back.
        shown.view.undoManager().undo();
        // The fourth turn left the last entry of the list, so one undo gives the third and another
        // the second: for a plain stamp turned left, 0 goes back to 270 and then 180.
        EXPECT_EQ(stamp->rotation(), step.rotations[2]);
        shown.view.undoManager().undo();
        EXPECT_EQ(stamp->rotation(), step.rotations[1]);
    }
    // Another kind of active annotation is not turned.
    auto square = annotest::make<TPDFSquareAnnotation>(shown.document, {10, 10, 30, 30});
    shown.view.updateActiveAnnotations({square});
    const QRectF before = square->bounds();
    shown.view.rotateLeftStampAnnotation();
    EXPECT_EQ(square->bounds(), before);
}

}  // namespace

TEST(ContextMenuExport, AnImageSelectionByType)
{
    orlo::test::FixtureFolder folder;
    // A page made from a picture holds that picture as its one image.
    QImage source(120, 80, QImage::Format_RGB32);
    source.fill(QColor(200, 40, 40));
    const QString picturePath = QString::fromStdString(folder.file("source.png").string());
    ASSERT_TRUE(source.save(picturePath));
    auto document = TPDFDocument::create();
    ASSERT_TRUE(document->insertPage(QSizeF(300, 200), picturePath, 0));
    ShownView shown(document);
    auto panels = installSavePanels();
    auto selection = TPDFSelection::initWithDocument(document);
    selection->setPage(shown.page());
    // Type 1 is what exprotSelection takes as a picture; with type 0, tried at the end, it asks
    // for no panel.
    selection->setSelectionType(1);
    selection->setSelectionAtPageIndex(0);

    // The numbers here are format types, PNG first, and not positions in the area toolbar's menu,
    // where JPEG comes first.
    const struct {
        int64_t type;
        const char* file;
        const char* extension;
    } cases[] = {{0, "picture.png", "png"}, {1, "picture.jpg", "jpg"}, {2, "picture.pdf", "pdf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString place = QString::fromStdString(folder.file(c.file).string());
        panels->places.push_back(place);
        shown.view.exprotSelection(selection, c.type);
        ASSERT_FALSE(panels->requests.isEmpty());
        EXPECT_EQ(panels->requests.last().allowedExtensions, QStringList{c.extension});
        if (c.type == 2)
            EXPECT_EQ(pdfPages(place), 1);
        else
            EXPECT_FALSE(QImageReader(place).read().isNull());
    }
    // Any other selection, or another type, asks for nothing.
    const qsizetype asked = panels->requests.size();
    // The selection is still a valid picture here, so the unknown type alone stops the export. The
    // next calls use a valid type with a selection of another kind and then with none, so the
    // order of these lines matters.
    shown.view.exprotSelection(selection, 7);
    selection->setSelectionType(0);
    shown.view.exprotSelection(selection, 0);
    shown.view.exprotSelection(nullptr, 0);
    EXPECT_EQ(panels->requests.size(), asked);
}
