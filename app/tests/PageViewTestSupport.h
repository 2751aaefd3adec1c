/*
 * Gives widget tests a page view in an exposed window and a way to drive it with made-up mouse
 * input. ShownView holds the document and the view, and its constructor returns only after waiting
 * for exposure and running events for a further 50 ms. PagePointer borrows such a view, turns page
 * points into view positions and sends the events straight to the widget. Delivery is synchronous,
 * but work the view queues in response needs drain() or waitFor() before a test looks at the
 * result.
 */
#pragma once

#include "AnnotationTestSupport.h"

#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"

#include <QCoreApplication>
#include <QMouseEvent>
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
    // Handling one event can post another, so a single pass may not be enough. Timers that are not
    // yet due are not waited for; use waitFor() for those.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

inline QString qs(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// A page view showing a document, laid out at 600 × 500.
struct ShownView {
    // Declared before the view, so it is destroyed after it.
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

// Mouse events at points of a page, as the user's hand gives them.
struct PagePointer {
    TPDFListView& view;
    std::shared_ptr<TPDFPage> page;

    QPointF at(const QPointF& onPage) { return view.convertPointFromPage(onPage, page); }
    void send(QEvent::Type type, const QPointF& point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
    {
        // Qt reports a move with no causing button; the held button appears only in `buttons`.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, view.mapToGlobal(point), button, buttons, modifiers);
        QCoreApplication::sendEvent(&view, &event);
    }
    void press(const QPointF& onPage, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        send(QEvent::MouseButtonPress, at(onPage), Qt::LeftButton, modifiers);
    }
    void moveTo(const QPointF& from, const QPointF& to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // From (0, 0) to (40, 20) this sends (10, 5), (20, 10), (30, 15) and (40, 20); the start
        // itself is left to press().
        for (int step = 1; step <= 4; ++step)
            send(QEvent::MouseMove, at(from + (to - from) * step / 4), Qt::LeftButton, modifiers);
    }
    void release(const QPointF& onPage, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        send(QEvent::MouseButtonRelease, at(onPage), Qt::NoButton, modifiers);
    }
    void drag(const QPointF& from, const QPointF& to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        press(from, modifiers);
        moveTo(from, to, modifiers);
        release(to, modifiers);
    }
};

}  // namespace pageviewtest
