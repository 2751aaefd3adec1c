// Binding a 2,000-page file with 10 annotations a page to the app's page view, against the
// kit's view alone; and painting the overlays of 30 selected annotations on one page.

#include "annotations/TPDFAnnotation.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "support/FixtureFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kPages = 2000;
constexpr int kPerPage = 10;

std::string annotatedPdf()
{
    // The empty second entry holds number 2 for the page tree, which can be written only when the
    // numbers of all pages are known.
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
    std::string kids;
    for (int p = 0; p < kPages; ++p) {
        // Each page is followed directly by its annotations: the first page is object 3 with
        // annotations 4 to 13, so the second page is object 14.
        const int pageObject = int(objects.size()) + 1;
        kids += std::to_string(pageObject) + " 0 R ";
        std::string annots;
        for (int i = 0; i < kPerPage; ++i)
            annots += std::to_string(pageObject + 1 + i) + " 0 R ";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + annots + "] >>");
        // The squares are 40 wide and 50 apart: the first spans x 20 to 60 and the last 470 to
        // 510, within the page's 612.
        for (int i = 0; i < kPerPage; ++i)
            objects.push_back("<< /Type /Annot /Subtype /Square /Rect [" + std::to_string(20 + 50 * i) +
                              " 100 " + std::to_string(60 + 50 * i) + " 140] /C [1 0 0] >>");
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>";
    return orlo::test::pdfFromObjects(objects);
}

// Sorts its own copy, so the caller's order stays. The list must not be empty; for an even count
// it gives the upper of the two middle values, index 25 of 50.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Every call opens the document anew and makes a fresh view, so no run finds one already bound.
// Only setDocument is timed: opening the file comes before the timer starts, and the view is never
// shown.
template <class View>
double bindMilliseconds(const QString& path)
{
    auto document = TPDFDocument::createWithURL(path);
    View view;
    view.resize(800, 1000);
    QElapsedTimer timer;
    timer.start();
    view.setDocument(document);
    return timer.nsecsElapsed() / 1e6;
}

class ResizableExtension : public TPDFAnnotationExtension {
public:
    bool isResizable(const TPDFAnnotation&) const override { return true; }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    orlo::test::FixtureFolder folder;
    folder.writeFile("annotated.pdf", annotatedPdf());
    const QString path = QString::fromStdString(folder.file("annotated.pdf").string());

    std::vector<double> kit, list;
    // The two views take turns within each run, so a drift in the machine's speed falls on both.
    for (int run = 0; run < 5; ++run) {
        kit.push_back(bindMilliseconds<TPDFView>(path));
        list.push_back(bindMilliseconds<TPDFListView>(path));
    }
    // The added time is the difference of the two medians, not the median of the differences run
    // by run.
    std::printf("binding %d pages x %d annotations: kit view %.2f ms, app view %.2f ms, added %.2f ms (median of 5)\n",
                kPages, kPerPage, median(kit), median(list), median(list) - median(kit));

    // Overlays of 30 selected rectangles on one page, painted into a page-sized image.
    TPDFAnnotationExtension::setExtension(TPDFAnnotationExtension::Slot::Square, std::make_shared<ResizableExtension>());
    auto document = TPDFDocument::createWithURL(path);
    TPDFListView view;
    view.resize(800, 1000);
    view.setDocument(document);
    view.show();
    QCoreApplication::processEvents();
    const auto page = document->pageAtIndex(0);
    std::vector<std::shared_ptr<TPDFAnnotation>> selected(page->annotations()->begin(), page->annotations()->end());
    // The page's own ten squares are selected already, so twenty copies are added, each 18 to the
    // right of and 8 above the one before. The last, at i = 19, starts at (362, 452) and still
    // fits the page. The copies come from the first annotation, so the page must have one.
    for (int i = 0; selected.size() < 30; ++i) {
        auto square = page->annotations()->front()->copy();
        square->setBounds(QRectF(20 + 18 * i, 300 + 8 * i, 40, 30));
        page->addAnnotation(square);
        selected.push_back(square);
    }
    view.updateActiveAnnotations(selected);
    QImage image(612, 792, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> paints;
    for (int run = 0; run < 50; ++run) {
        image.fill(Qt::white);
        QPainter painter(&image);
        // Page coordinates grow upwards and image rows downwards: moving by the page height and
        // flipping y puts a point at height 100 on row 692.
        painter.translate(0, 792);
        painter.scale(1, -1);
        // Started after the fill and the painter's setup, so that drawPage alone is counted.
        QElapsedTimer timer;
        timer.start();
        view.drawPage(page, &painter);
        paints.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("overlays of %zu selected annotations: %.3f ms a paint (median of 50)\n", selected.size(), median(paints));
    return 0;
}
