// Entering content editing on a large file, as the application does it: the document is shown
// in the page view, then the mode is entered and the clock runs until the first visible page's
// engine editor has found its areas. Only the pages on screen may open an editor.
#include "view/TPDFView.h"

#include "document/TPDFDocument.h"
#include "document/TPDFKit.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include "edit/VTQPDFEditPage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Letter pages, each with a heading and twenty lines of body text in two fonts.
bool writeFile(const std::string& path, int pages)
{
    // List position plus one is the object number: catalog 1, page tree 2, fonts 3 and 4, then a
    // page and its content in turn. Page i is object 5 + 2i and its content 6 + 2i, so page 0 is 5
    // with content 6. The two loops below must push in this order.
    std::vector<std::string> objects;
    objects.push_back("<</Type/Catalog/Pages 2 0 R>>");
    std::ostringstream kids;
    for (int i = 0; i < pages; ++i)
        kids << (5 + 2 * i) << " 0 R ";
    objects.push_back("<</Type/Pages/Count " + std::to_string(pages) + "/Kids[" + kids.str() + "]>>");
    objects.push_back("<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>");
    objects.push_back("<</Type/Font/Subtype/Type1/BaseFont/Times-Roman>>");
    for (int i = 0; i < pages; ++i) {
        objects.push_back("<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Resources<</Font<</F1 3 0 R/F2 4 0 R>>>>"
                          "/Contents " + std::to_string(6 + 2 * i) + " 0 R>>");
        std::ostringstream content;
        content << "BT /F1 18 Tf 72 720 Td (Chapter " << i + 1 << ") Tj ET\n";
        for (int line = 0; line < 20; ++line)
            content << "BT /F2 11 Tf 72 " << 690 - 14 * line << " Td (Line " << line + 1
                    << " of the body text on this page, long enough to fill a measure.) Tj ET\n";
        const std::string stream = content.str();
        objects.push_back("<</Length " + std::to_string(stream.size()) + ">>stream\n" + stream + "endstream");
    }
    std::ostringstream out;
    out << "%PDF-1.7\n";
    std::vector<std::streamoff> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // The offset is taken just before the object's number is written, because the
        // cross-reference table must point at the first byte of "N 0 obj".
        offsets.push_back(out.tellp());
        out << i + 1 << " 0 obj\n" << objects[i] << "\nendobj\n";
    }
    const std::streamoff xref = out.tellp();
    // The count is one more than the number of objects, as entry 0 is the head of the free list.
    out << "xref\n0 " << objects.size() + 1 << "\n0000000000 65535 f \n";
    for (std::streamoff offset : offsets) {
        char entry[32];
        // A cross-reference entry is exactly 20 bytes: ten digits, a space, five digits, a space,
        // the letter, then a space and a newline. Readers find entries by that fixed width, so the
        // trailing space matters.
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", (long long)offset);
        out << entry;
    }
    out << "trailer\n<</Size " << objects.size() + 1 << "/Root 1 0 R>>\nstartxref\n" << xref << "\n%%EOF\n";
    std::ofstream file(path, std::ios::binary);
    file << out.str();
    return bool(file);
}

// Returns -1 while the page has no engine editor, which keeps "not there yet" apart from an editor
// that found 0 areas. The editor is read on the task queue, and the call waits for the answer, so
// the captured locals outlive the task.
int areasOf(const std::shared_ptr<TPDFPage>& page)
{
    int count = -1;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        if (page && page->editPage())
            count = page->editPage()->EditAreaCount();
    });
    return count;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TPDFKit::sharedInstance();
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/large.pdf";
    if (!writeFile(path, pages)) {
        std::fprintf(stderr, "could not write the file\n");
        return 1;
    }
    std::vector<double> times;
    size_t opened = 0;
    int areas = 0;
    for (int run = 0; run < runs; ++run) {
        auto document = TPDFDocument::createWithURL(QString::fromStdString(path));
        if (!document) {
            std::fprintf(stderr, "could not open the file\n");
            return 1;
        }
        TPDFView view;
        view.resize(900, 1000);
        view.show();
        view.setDocument(document);
        // Up to twenty short turns of the event loop let the view show and lay itself out before
        // the clock starts, so that this work is not charged to entering the mode.
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        QElapsedTimer clock;
        clock.start();
        view.beginEditingLoadType(7);
        const auto first = document->pageAtIndex(0);
        // The wait has to keep the event loop turning, as the GUI thread would otherwise be
        // blocked. After ten seconds it gives up; the time recorded is then about 10,000 ms and
        // the area count may still be -1.
        while (areasOf(first) < 0 && clock.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        areas = areasOf(first);
        // Reset in each run, so the printed number of editors belongs to the last run, as the area
        // count does. It is reported but does not affect the exit code.
        opened = 0;
        for (const auto& page : document->madePages())
            opened += page->editPage() ? 1 : 0;
        view.endOfEditing();
    }
    // Sorted for the median and the worst value. Five runs take index 2, the middle one; four runs
    // also take index 2, the upper of the two middle ones.
    std::sort(times.begin(), times.end());
    std::printf("pages %d, runs %d: enter editing until the first page's %d areas are ready: median %.1f ms, "
                "worst %.1f ms (target 300 ms); editors opened: %zu\n",
                pages, runs, areas, times[times.size() / 2], times.back(), opened);
    return times[times.size() / 2] <= 300 ? 0 : 2;
}
