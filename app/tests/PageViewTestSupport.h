#pragma once

#include "AnnotationTestSupport.h"

#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace pageviewtest {

// Runs the event loop for about `ms` milliseconds.
inline void waitFor(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A few passes of the event loop: queued notifications and undo groups close.
inline void drain()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

inline QString qs(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// A page view showing a document, laid out at 600 × 500.
struct ShownView {
    std::shared_ptr<TPDFDocument> document;
    TPDFListView view;
    explicit ShownView(std::shared_ptr<TPDFDocument> shown = annotest::documentWithPage(300, 400))
        : document(std::move(shown))
    {
        view.resize(600, 500);
        view.setDocument(document);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        waitFor(50);
    }
    std::shared_ptr<TPDFPage> page(uint64_t index = 0) { return document->pageAtIndex(index); }
};

}  // namespace pageviewtest
