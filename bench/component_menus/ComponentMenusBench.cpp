// Showing a pop-up list of many entries under a button, then scrolling it to its end in steps
// of a wheel notch while a heartbeat on the GUI thread measures its longest stall.
#include "menus/ComponentGroup.h"
#include "menus/ComponentGroupCollectionView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
    QWidget window;
    window.setGeometry(100, 100, 600, 500);
    auto* button = new QPushButton("Open", &window);
    button->setGeometry(20, 20, 120, 30);
    window.show();
    QApplication::processEvents();

    MenuItems items;
    for (int i = 0; i < count; ++i) {
        // Entries 49, 99 and so on are dividers, 40 of them in 2,000. Every seventh entry carries
        // a shortcut text made from its last digit: entry 14 shows Ctrl+4.
        auto entry = std::make_shared<ComponentMenuitemProperty>(
            i % 50 == 49 ? MenuItemType::divider : MenuItemType::item, false, false, false, ComponentState::normal,
            std::nullopt, std::nullopt, i % 7 == 0 ? std::optional<QString>("Ctrl+" + QString::number(i % 10)) : std::nullopt,
            "Entry number " + QString::number(i), "e" + QString::number(i), QVariant());
        items << entry;
    }

    ComponentGroup list;
    list.resize(220, 400);
    QElapsedTimer clock;
    // Filling the list, placing it and handling the events this queues are all timed; making the
    // entries is not.
    clock.start();
    list.updateGroupInfo(items, true);
    list.showWithPoint(QPointF(), button, ComponentGroupPositionType::below, &window);
    QApplication::processEvents();
    const double showMs = clock.nsecsElapsed() / 1e6;

    // The heartbeat: the longest gap between two turns of the event loop while scrolling.
    qint64 longest = 0;
    QElapsedTimer beat;
    beat.start();
    QTimer heartbeat;
    // A zero interval fires on each turn of the event loop once the waiting events are handled, so
    // the gap between two beats is the time the other work took.
    heartbeat.setInterval(0);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        longest = qMax(longest, beat.nsecsElapsed());
        beat.restart();
    });
    heartbeat.start();
    QScrollBar* bar = list.collectionView->verticalScrollBar();
    QElapsedTimer scrollClock;
    scrollClock.start();
    int steps = 0;
    QTimer scroller;
    scroller.setInterval(0);
    QObject::connect(&scroller, &QTimer::timeout, [&] {
        // The scroll bar clamps its value to the maximum, so the last step lands exactly on it and
        // the next turn ends the loop. That closing turn is not counted as a step.
        if (bar->value() >= bar->maximum()) {
            scroller.stop();
            app.quit();
            return;
        }
        // Three single steps stand for one wheel notch.
        bar->setValue(bar->value() + 3 * bar->singleStep());
        // Painting at once, where update() would only queue it, puts the drawing inside the step
        // being timed.
        list.repaint();
        ++steps;
    });
    scroller.start();
    // Both timers run only in here, and their lambdas hold references to locals of main, which
    // outlive the loop.
    app.exec();
    std::printf("component_menus_bench: %d entries\n", count);
    std::printf("  show (reload, place, window up): %.2f ms\n", showMs);
    // A list that fits without scrolling makes no steps; qMax then keeps the division from being
    // by zero.
    std::printf("  scroll to the end: %d steps in %.1f ms, %.3f ms a step\n", steps, scrollClock.nsecsElapsed() / 1e6,
                scrollClock.nsecsElapsed() / 1e6 / qMax(1, steps));
    std::printf("  longest GUI stall while scrolling: %.2f ms\n", longest / 1e6);
    std::printf("  rows made: %d\n", list.collectionView->rowsMade());
    list.removeGroupView();
    return 0;
}
