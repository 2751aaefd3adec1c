#include "platform/MainQueue.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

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
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
