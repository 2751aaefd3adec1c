#include "platform/MainQueue.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("ORLO_TEST_SYNC_AT_QUIT")) {
        // A program that quits while a pool task keeps asking the GUI thread for something: the
        // quit must not wait for it for ever (MainQueueTest runs this).
        QCoreApplication app(argc, argv);
        orlo::GlobalQueue::async([] {
            for (int i = 0; i < 200; ++i) {
                orlo::MainQueue::sync([] {});
                QThread::msleep(5);
            }
        });
        QThread::msleep(30);
        return 0;
    }
    if (qEnvironmentVariableIsSet("ORLO_TEST_CLOSE_DOWN")) {
        // A quit whose clean-up waits on the GUI thread for a worker that waits for the GUI
        // thread: closeDown lets the worker give up (MainQueueTest runs this).
        QCoreApplication app(argc, argv);
        static std::thread worker;
        std::atomic<bool> asked{false};
        worker = std::thread([&asked] {
            asked = true;
            orlo::MainQueue::sync([] { std::abort(); });
        });
        while (!asked)
            QThread::msleep(1);
        QThread::msleep(20);
        qAddPostRoutine([] {
            orlo::MainQueue::closeDown();
            worker.join();
        });
        return 0;
    }
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
