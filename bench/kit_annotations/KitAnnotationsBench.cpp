// Paints the annotation layer of one page holding 100 notes, 100 rectangles, 20 cloudy ellipses
// and 50 ink strokes, at 100% and 200%, as the page view paints it on the GUI thread; the target
// is 8 ms a paint.
#include "document/TPDFDocument.h"
#include "document/TPDFKit.h"
#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "view/TPDFPageLayer.h"
#include "view/TPDFPageView.h"
#include "view/TPDFView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Builds the test page as a bare PDF and returns the path of the copy qpdf makes of it. The raw
// text has no cross-reference table, so qpdf has to find the objects itself and write a proper
// file. Each loop below adds one kind of annotation to the same list, 100 + 100 + 20 + 50 = 270 in
// all.
QString makeFile(const QString& folder)
{
    std::vector<std::string> annots;
    for (int i = 0; i < 100; ++i) {
        // Ten columns 58 apart and ten rows going down: i = 0 sits at (20, 740) and i = 99 at
        // (542, 524), inside the 612 x 792 page.
        const int x = 20 + (i % 10) * 58, y = 740 - (i / 10) * 24;
        annots.push_back("/Subtype/Text/Rect[" + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 20) +
                         " " + std::to_string(y + 20) + "]/Name/Comment/C[1 0.8 0]");
    }
    for (int i = 0; i < 100; ++i) {
        // Rows go up from 440, so i = 99 lands at (542, 656). The upper rows therefore share their
        // part of the page with the lower rows of notes.
        const int x = 20 + (i % 10) * 58, y = 440 + (i / 10) * 24;
        annots.push_back("/Subtype/Square/Rect[" + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 50) +
                         " " + std::to_string(y + 20) + "]/BS<</W 2>>/C[1 0 0]/IC[1 0.9 0.9]");
    }
    for (int i = 0; i < 20; ++i) {
        // Five columns and four rows; i = 19 gives (480, 384), so the last ellipse ends at 580
        // across and 428 up, below the rectangles. The BE entry is what makes the border cloudy.
        const int x = 20 + (i % 5) * 115, y = 240 + (i / 5) * 48;
        annots.push_back("/Subtype/Circle/Rect[" + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 100) +
                         " " + std::to_string(y + 44) + "]/BS<</W 1.5>>/C[0 0.4 1]/IC[0.9 0.95 1]/BE<</S/C/I 1>>");
    }
    for (int i = 0; i < 50; ++i) {
        const int x = 20 + (i % 10) * 58, y = 20 + (i / 10) * 42;
        std::string points;
        // Thirteen points, 4 apart, zigzagging through heights 0, 7, 14, 21, 28, 5 and so on. They
        // reach at most 48 across and 28 up, so the Rect written below holds the stroke with its
        // width.
        for (int k = 0; k <= 12; ++k)
            points += std::to_string(x + 4 * k) + " " + std::to_string(y + ((k * 7) % 30)) + " ";
        annots.push_back("/Subtype/Ink/Rect[" + std::to_string(x - 2) + " " + std::to_string(y - 2) + " " +
                         std::to_string(x + 52) + " " + std::to_string(y + 32) + "]/InkList[[" + points +
                         "]]/BS<</W 2>>/C[0.5 0 0.8]");
    }
    const std::string raw = (folder + "/raw.pdf").toStdString();
    std::ofstream out(raw, std::ios::binary);
    // Objects 1 to 3 are the catalog, the page tree and the page. Annotations are numbered from
    // 10, so annots[0] is object 10 and annots[269] is object 279.
    out << "%PDF-1.7\n1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n2 0 obj <</Type/Pages/Count 1/Kids[3 0 R]>> endobj\n"
        << "3 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Annots[";
    for (size_t i = 0; i < annots.size(); ++i)
        out << (10 + i) << " 0 R ";
    out << "]>> endobj\n";
    // Must use the same 10 + i as the reference loop above, or the page would point at the wrong
    // objects.
    for (size_t i = 0; i < annots.size(); ++i)
        out << (10 + i) << " 0 obj <</Type/Annot/F 4" << annots[i] << ">> endobj\n";
    // Size is one more than the highest object number: 10 + 270 = 280.
    out << "trailer <</Size " << (10 + annots.size()) << "/Root 1 0 R>>\n%%EOF\n";
    // Closing flushes the buffered text to disk; qpdf, a separate process, would otherwise read a
    // truncated file.
    out.close();
    const QString file = folder + "/annotated.pdf";
    // Blocks until qpdf has finished, so the copy can be opened as soon as this function returns.
    QProcess::execute("qpdf", {QString::fromStdString(raw), file});
    return file;
}

// Null when there is no scroll view, when no cell is visible yet, or when the first visible cell
// is of another class.
TPDFPageView* firstCell(TPDFView& view)
{
    TPDFScrollView* scroll = view.pdfScrollView();
    if (!scroll || scroll->visibleCells().empty())
        return nullptr;
    return qobject_cast<TPDFPageView*>(scroll->visibleCells().front());
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TPDFKit::sharedInstance();
    // At least one paint, since the statistics below read the first, middle and last entries of
    // the times. Text that is not a number gives 0 and so becomes 1.
    const int paints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    // Deletes the generated files when main returns, so it has to outlive the document opened from
    // them.
    QTemporaryDir folder;
    auto document = TPDFDocument::createWithURL(makeFile(folder.path()));
    if (!document || document->pageCount() != 1) {
        std::fprintf(stderr, "could not open the generated file\n");
        return 1;
    }
    std::printf("annotations on the page: %zu\n", document->pageAtIndex(0)->annotations()->size());
    TPDFView view;
    view.resize(1400, 1800);
    view.show();
    view.setDocument(document);
    for (double scale : {1.0, 2.0}) {
        view.setScaleFactor(scale);
        // Runs events for a fixed 1.5 seconds after the scale change, so that work the view has
        // put off is done before timing. The cell is looked up afresh afterwards for each scale.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 1500)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        TPDFPageView* cell = firstCell(view);
        if (!cell) {
            std::fprintf(stderr, "no page cell\n");
            return 1;
        }
        // Takes the cell's size, so the number of pixels painted grows with the scale.
        QImage target(cell->size(), QImage::Format_ARGB32_Premultiplied);
        const QRectF all(QPointF(0, 0), QSizeF(cell->size()));
        std::vector<double> times;
        // Three extra paints are made and dropped, so the list ends up with exactly the requested
        // number of times.
        for (int i = 0; i < paints + 3; ++i) {
            target.fill(Qt::transparent);
            QPainter painter(&target);
            // Started after the clearing and the painter's setup, so the layer's own drawing is
            // what is measured.
            QElapsedTimer timer;
            timer.start();
            cell->annotationLayer()->drawInContext(&painter, all);
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            painter.end();
            if (i >= 3)  // the first paints warm the caches of the process
                times.push_back(ms);
        }
        std::sort(times.begin(), times.end());
        double sum = 0;
        for (double t : times)
            sum += t;
        std::printf("scale %3.0f%% (%dx%d): min %.2f ms, median %.2f ms, mean %.2f ms, max %.2f ms over %d paints\n",
                    scale * 100, target.width(), target.height(), times.front(), times[times.size() / 2],
                    sum / double(times.size()), times.back(), int(times.size()));
        // Where a paint goes: each kind drawn alone, its engine facts read beforehand.
        const auto list = *document->pageAtIndex(0)->annotations();
        // These are the kit's type names, not the PDF subtypes written above: the comparison needs
        // an exact match, and a kind that matches nothing would print a count of 0.
        for (const char* kind : {"Note", "Square", "Circle", "Freehand"}) {
            std::vector<std::shared_ptr<TPDFAnnotation>> ofKind;
            for (const auto& a : list)
                if (a->type() == QLatin1String(kind))
                    ofKind.push_back(a);
            double total = 0;
            const int rounds = 10;
            for (int r = 0; r < rounds; ++r) {
                // A new pass each round, kept alive until the round ends, so its id covers both
                // the preparation on the task queue and the drawing after it.
                const TPDFAnnotation::DrawingPass pass;
                CTaskQueueManager::sharedManager()->submitSyncTask([&] {
                    for (const auto& a : ofKind)
                        a->prepareDrawing(pass.id());
                });
                target.fill(Qt::transparent);
                QPainter painter(&target);
                // Here the annotations are drawn directly, without the layer, so the painter must
                // be given the mapping from page to cell itself.
                painter.setTransform(cell->pageToCellTransform());
                QElapsedTimer timer;
                timer.start();
                for (const auto& a : ofKind)
                    a->drawWithBox(0, &painter);
                total += double(timer.nsecsElapsed()) / 1e6;
            }
            std::printf("    %zu %s: %.2f ms\n", ofKind.size(), kind, total / rounds);
        }
    }
    {
        TPDFTextAnnotation probe;
        // Both images are fetched once before the clock starts, leaving just the colouring and
        // joining in the measured loop.
        const QImage bg = probe.iconBackground(0), frame = probe.iconFrame(0);
        QElapsedTimer compose;
        compose.start();
        QImage icon;
        for (int i = 0; i < 100; ++i)
            icon = TPDFTextAnnotation::colorWithImage(bg, frame, QColor(255, 200, 0));
        std::printf("100 note icons composed: %.2f ms\n", double(compose.nsecsElapsed()) / 1e6);
        QImage target(612, 792, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&target);
        // With smooth scaling on, each draw below also pays for filtering the icon down to 20 x
        // 20.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QElapsedTimer draw;
        draw.start();
        for (int i = 0; i < 100; ++i)
            painter.drawImage(QRectF(10 + i, 10, 20, 20), icon);
        std::printf("100 composed icons drawn into 20 x 20: %.2f ms\n", double(draw.nsecsElapsed()) / 1e6);
    }
    QElapsedTimer points;
    points.start();
    // The radii 49 and 21 lie just inside half the 100 x 44 ellipses of the page. The points are
    // thrown away; the time is what counts.
    for (int i = 0; i < 20; ++i)
        TPDFCircleAnnotation::calculateSegmentPointsWithRadiusX(49, 21, 100, 100, 16);
    std::printf("the segment points of 20 ellipses: %.2f ms\n", double(points.nsecsElapsed()) / 1e6);
    return 0;
}
