// Shows a page in content editing and saves what the window shows once its tiles are drawn:
// kit_editcell_demo FILE SCALE OUT.png MODE. MODE "text" selects the first words of the page's
// first text area with the caret after them; "crop" shows a rectangle of the page as a picture
// in crop mode.
#include "document/TPDFDocument.h"
#include "document/TPDFKit.h"
#include "editing/cell/TPDFEditPageCell.h"
#include "editing/model/TPDFEditArea.h"
#include "editing/view/TPDFEditPageTextWidget.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "view/TPDFView.h"

#include "edit/VTQPDFEditPage.h"
#include "edit/VTQPDFEditTextArea.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>

// Opens the file, waits for the first page's edit cell, sets up the chosen mode and grabs the
// window. Returns 2 for missing arguments, 1 when a step fails and 0 once the picture is saved.
// Any mode other than "crop" is handled as "text".
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s FILE SCALE OUT.png text|crop\n", argv[0]);
        return 2;
    }
    TPDFKit::sharedInstance();
    auto document = TPDFDocument::createWithURL(QString::fromLocal8Bit(argv[1]));
    if (!document || document->pageCount() == 0) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    TPDFView view;
    view.resize(1000, 1000);
    view.show();
    view.setDocument(document);
    view.setScaleFactor(QString::fromLocal8Bit(argv[2]).toDouble());
    view.beginEditingLoadType(7);
    QElapsedTimer timer;
    timer.start();
    const auto page = document->pageAtIndex(0);
    // Looked up afresh at each use, because the cell may not exist yet while events are still
    // being processed. Gives null until then.
    auto cell = [&] { return qobject_cast<TPDFEditPageCell*>(view.pageEditViewForPage(page)); };
    // Tiles arrive through the event loop, so it has to keep running here. After 20 seconds the
    // wait ends regardless, and with a cell present the picture shows whatever has been drawn.
    while ((!cell() || !cell()->pageLayer()->hasContents() || cell()->pageLayer()->pendingCount()) && timer.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!cell()) {
        std::fprintf(stderr, "no edit cell\n");
        return 1;
    }
    TPDFEditPageTextWidget* text = cell()->textWidget();
    if (std::strcmp(argv[4], "crop") == 0) {
        // This area is built by hand with no edit area behind it. The crop rectangle spans x 110
        // to 310 and y 150 to 290, inside the picture's 72 to 372 and 120 to 320.
        auto picture = std::make_shared<TPDFEditImageArea>(page, nullptr, QRectF(72, 120, 300, 200));
        picture->setIsCropMode(true);
        picture->setCropRect(QRectF(110, 150, 200, 140));
        view.updateEditingArea(picture);
    } else {
        VTQPDFEditArea* area = nullptr;
        VTQPDFEditCharRange range;
        VTQPDFEditCharItem caret;
        // The task fills the locals above by reference, so it must have finished before area is
        // tested below.
        CTaskQueueManager::sharedManager()->submitSyncTask([&] {
            area = page->editPage() ? page->editPage()->GetEditArea(0) : nullptr;
            if (!area || !area->IsTextArea())
                return;
            VTQPDFEditTextArea* textArea = area->AsTextArea();
            const _VTQ_RECT frame = textArea->GetFrame();
            const VTQPDFEditCharItem begin = textArea->GetBeginCharPlace();
            // The point lies 40 percent across the frame at the height of the first character: a
            // frame from 100 to 500 gives x 260. The selection then runs from the area's first
            // character to the one found there.
            caret = textArea->SelectCharItemAtPos({frame.left + (frame.right - frame.left) * 0.4f, begin.origin.y});
            range = VTQPDFEditCharRange(begin.place, caret.place);
        });
        if (!area) {
            std::fprintf(stderr, "no text area\n");
            return 1;
        }
        view.updateEditingArea(TPDFEditArea::wrap(page, area));
        text->setSelectCharRange(range);
        text->setSelectCharItem(caret);
    }
    const bool caretShown = std::strcmp(argv[4], "crop") != 0;
    // Up to ten rounds of 10 ms let the new area or selection reach the widgets before the grab.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    // Shown for the picture, whatever the blink's phase.
    if (caretShown)
        text->textViewCursorRefresh();
    QApplication::processEvents();
    const bool saved = view.grab().save(QString::fromLocal8Bit(argv[3]));
    std::printf("%s at %.2f, %s: %s\n", argv[1], view.scaleFactor(), argv[4], saved ? argv[3] : "not saved");
    return saved ? 0 : 1;
}
