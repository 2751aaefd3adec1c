// Copied text as another X11 program receives it, asked for by target name with xclip (which
// does not look at the offered targets first). Runs on a private X server.
#include "platform/ClipboardText.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct XclipAnswer {
    bool given = false;
    QByteArray bytes;
};

// The clipboard is served from this event loop while xclip reads it.
XclipAnswer askXclip(const QString& target)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-t"), target});
    QElapsedTimer waited;
    waited.start();
    while (xclip.state() != QProcess::NotRunning && waited.elapsed() < 10000) {
        QCoreApplication::processEvents();
        xclip.waitForFinished(10);
    }
    return {xclip.exitStatus() == QProcess::NormalExit && xclip.exitCode() == 0, xclip.readAllStandardOutput()};
}

TEST(ClipboardX11, LatinOneTargetsCarryOnlyTextLatinOneCan)
{
    const QString oe = QString::fromUtf8("\u0152uvre");
    const QString cafe = QString::fromUtf8("caf\u00e9");
    const struct {
        QString text;
        QString target;
        bool given;
        QByteArray bytes;
    } cases[] = {
        {oe, QStringLiteral("UTF8_STRING"), true, oe.toUtf8()},
        {oe, QStringLiteral("text/plain;charset=utf-8"), true, oe.toUtf8()},
        {oe, QStringLiteral("STRING"), false, {}},
        {oe, QStringLiteral("TEXT"), false, {}},
        {cafe, QStringLiteral("UTF8_STRING"), true, cafe.toUtf8()},
        {cafe, QStringLiteral("STRING"), true, cafe.toLatin1()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.text + QLatin1Char(' ') + c.target).toStdString());
        QGuiApplication::clipboard()->setMimeData(new orlo::ClipboardText(c.text));
        const XclipAnswer answer = askXclip(c.target);
        EXPECT_EQ(answer.given, c.given);
        EXPECT_EQ(answer.bytes, c.bytes);
    }
}

TEST(ClipboardX11, OffersNoLatinOneTargetsForTextLatinOneCannotCarry)
{
    QGuiApplication::clipboard()->setMimeData(new orlo::ClipboardText(QString::fromUtf8("\u0152uvre")));
    const QList<QByteArray> targets = askXclip(QStringLiteral("TARGETS")).bytes.split('\n');
    EXPECT_TRUE(targets.contains("UTF8_STRING"));
    EXPECT_FALSE(targets.contains("STRING"));
    EXPECT_FALSE(targets.contains("TEXT"));
    // This program's own pastes still see plain text.
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasText());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("\u0152uvre"));
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
