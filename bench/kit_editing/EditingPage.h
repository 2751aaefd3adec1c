#pragma once

// What the content-editing benchmarks share: a one-page file shown at 100% in content editing.

#include "document/TPDFDocument.h"
#include "editing/cell/TPDFEditPageCell.h"
#include "page/TPDFPage.h"
#include "view/TPDFView.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace kiteditbench {

// Runs the event loop for the time.
inline void spin(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The file in a shown view at 100% with content editing on, and the edit cell of its first page.
struct EditingPage {
    std::shared_ptr<TPDFDocument> document;
    TPDFView view;
    std::shared_ptr<TPDFPage> page;
    TPDFEditPageCell* cell = nullptr;

    // Opens the file and begins editing; `begun` runs as soon as editing has begun. False, the
    // reason said on stderr, when the file does not open or its page has no edit cell.
    bool open(const std::string& path, const std::function<void(TPDFView&)>& begun = {})
    {
        document = TPDFDocument::createWithURL(QString::fromStdString(path));
        if (!document) {
            std::fprintf(stderr, "could not open the file\n");
            return false;
        }
        view.resize(900, 1000);
        view.show();
        view.setDocument(document);
        spin(100);
        view.setScaleFactor(1);
        view.beginEditingLoadType(7);
        if (begun)
            begun(view);
        spin(500);
        page = document->pageAtIndex(0);
        cell = qobject_cast<TPDFEditPageCell*>(view.pageEditViewForPage(page));
        if (!cell) {
            std::fprintf(stderr, "no edit cell\n");
            return false;
        }
        return true;
    }
};

}  // namespace kiteditbench
