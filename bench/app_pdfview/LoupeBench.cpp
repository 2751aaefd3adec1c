// The loupe's frame time: a text-heavy letter page shown at its width, the loupe held at 2.5×
// (300 × 200) and moved across the text; each move draws one picture of the loupe. Prints the
// minimum, median and maximum of 120 moves, after 10 that are not counted.
//   QT_QPA_PLATFORM=offscreen build/bin/app_loupe_bench

#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"
#include "support/FixtureFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// 66 lines of 10-point Helvetica across a letter page, two pages.
std::string textPdf()
{
    // The ' operator first moves down by the 11-point leading and then shows its text, so the
    // first line's baseline lies at 760 - 11 = 749 and the 66th at 760 - 66 × 11 = 34, still on
    // the page.
    std::string content = "BT /F1 10 Tf 36 760 Td 11 TL ";
    for (int line = 0; line < 66; ++line)
        content += "(Line " + std::to_string(line + 1) +
                   ": the quick brown fox jumps over the lazy dog, pack my box with five dozen jugs.) '";
    content += " ET";
    // An object's number is its place in this list plus one, and the references are written out by
    // hand: catalog 1, page tree 2, pages 3 and 4, their shared content 5, font 6. Inserting an
    // object shifts the numbers after it.
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"};
    for (int page = 0; page < 2; ++page)
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R "
                          "/Resources << /Font << /F1 6 0 R >> >> >>");
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    return orlo::test::pdfFromObjects(objects);
}

void send(TPDFListView& view, QEvent::Type type, const QPointF& at)
{
    // Qt reports no causing button for a move, and a release leaves the released button out of the
    // held ones; a move with the left button held is a drag.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, view.mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    orlo::test::FixtureFolder folder;
    folder.writeFile("text.pdf", textPdf());
    TPDFListView view;
    view.resize(1000, 800);
    view.setDocument(TPDFDocument::createWithURL(QString::fromStdString(folder.file("text.pdf").string())));
    view.show();
    QElapsedTimer settle;
    settle.start();
    // Events run for half a second so that the work of showing the page is not left to the first
    // moves.
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    view.setToolMode(2);

    const QPointF start(300, 300);
    send(view, QEvent::MouseButtonPress, start);
    std::vector<double> frames;
    for (int i = 0; i < 130; ++i) {
        // Forty steps of 10 to a row, rows 30 apart: move 39 is at (690, 300), move 40 jumps back
        // to (300, 330), and the last, 129, is at (390, 390).
        const QPointF at = start + QPointF((i % 40) * 10, (i / 40) * 30);
        QElapsedTimer frame;
        frame.start();
        // sendEvent returns once the view has handled the move, so the time covers what the
        // handler does before returning; nothing in this loop runs posted events.
        send(view, QEvent::MouseMove, at);
        const double ms = double(frame.nsecsElapsed()) / 1e6;
        if (i >= 10)
            frames.push_back(ms);
    }
    send(view, QEvent::MouseButtonRelease, start);
    std::sort(frames.begin(), frames.end());
    std::printf("loupe frame at 2.5x, view scale %.2f: min %.2f ms, median %.2f ms, max %.2f ms (%zu moves; target 33 ms)\n",
                view.scaleFactor(), frames.front(), frames[frames.size() / 2], frames.back(), frames.size());
    return 0;
}
