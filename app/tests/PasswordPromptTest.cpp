#include "widgets/ZQPasswordInputWindow.h"
#include "support/WidgetText.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using orlo::test::showsAllOfItsText;

TEST(PasswordPromptTest, AWrongPasswordKeepsEveryLineReadableAtAnyWidth)
{
    int answers = 0;
    ZQPasswordInputWindow* prompt = ZQPasswordInputWindow::openWindowWithWindow(
        nullptr, 1, QStringLiteral("/tmp/a quarterly report with a rather long name.pdf"),
        [&](ZQPasswordInputWindow* window, int result, const QString&) {
            ++answers;
            if (result == ZQPasswordInputWindow::kResultOK)
                window->showWrongPassword();
        });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(prompt));
    prompt->passwordField()->setText(QStringLiteral("wrong"));
    QTest::keyClick(prompt->passwordField(), Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(answers, 1);
    ASSERT_TRUE(prompt->isVisible());

    for (const int width : {prompt->minimumWidth(), 320, 900}) {
        prompt->resize(std::max(width, prompt->minimumWidth()), prompt->minimumHeight());
        QCoreApplication::processEvents();
        QApplication::sendPostedEvents();
        const QList<QLabel*> labels = prompt->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 2);
        for (const QLabel* label : labels) {
            EXPECT_TRUE(label->isVisible()) << label->text().toStdString();
            EXPECT_TRUE(showsAllOfItsText(*label, *prompt)) << "at width " << prompt->width();
        }
    }
    prompt->close();
}
