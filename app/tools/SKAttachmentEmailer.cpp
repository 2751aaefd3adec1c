/*
 * Connects a mailer to a running process and, when that ends, either starts the mail program or
 * beeps. The factory makes the mailer a child of the task and connects the signals. Each outcome
 * ends in stopObserving, which disconnects and schedules deletion, so a mailer serves one task and
 * pointers to it must not be kept.
 */
#include "tools/SKAttachmentEmailer.h"

#include "tools/ZQTools.h"

#include <QApplication>
#include <QFileInfo>
#include <QUrl>

namespace {

// One handler shared by all mailers; while it is empty the application's own beep sounds.
std::function<void()>& beepHandler()
{
    static std::function<void()> handler;
    return handler;
}

}  // namespace

void SKAttachmentEmailer::setBeepHandler(std::function<void()> beep)
{
    beepHandler() = std::move(beep);
}

SKAttachmentEmailer::SKAttachmentEmailer(const QString& fileURL, const QString& subject, QObject* parent)
    : QObject(parent), m_fileURL(fileURL), m_subject(subject)
{
}

SKAttachmentEmailer* SKAttachmentEmailer::attachmentEmailerWithFileURL(const QString& fileURL, const QString& subject,
                                                                       QProcess* task)
{
    auto* emailer = new SKAttachmentEmailer(fileURL, subject, task);
    emailer->waitForTaskTermination(task);
    return emailer;
}

void SKAttachmentEmailer::waitForTaskTermination(QProcess* task)
{
    if (!task)
        return;
    m_task = task;
    connect(task, &QProcess::finished, this, &SKAttachmentEmailer::taskFinished);
    // A process that never started emits no finished signal, so that error is handled here. A
    // crash emits both signals and is left to taskFinished, or it would be handled twice.
    connect(task, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            taskFailed();
    });
}

void SKAttachmentEmailer::stopObserving()
{
    if (m_task)
        disconnect(m_task, nullptr, this, nullptr);
    m_task = nullptr;
    // Deferred because this runs inside a slot of the mailer itself.
    deleteLater();
}

void SKAttachmentEmailer::taskFinished(int exitCode, QProcess::ExitStatus status)
{
    // Accepts a file URL as well as a plain path.
    const QString path = QUrl(m_fileURL).isLocalFile() ? QUrl(m_fileURL).toLocalFile() : m_fileURL;
    if (QFileInfo::exists(path) && status == QProcess::NormalExit && exitCode == 0)
        emailAttachmentFile();
    else if (beepHandler())
        beepHandler()();
    else
        QApplication::beep();
    stopObserving();
}

void SKAttachmentEmailer::taskFailed()
{
    stopObserving();
}

void SKAttachmentEmailer::emailAttachmentFile()
{
    // The desktop's default mail program, with the subject and the file as arguments of their own.
    const QUrl url = QUrl(m_fileURL).isLocalFile() ? QUrl(m_fileURL) : QUrl::fromLocalFile(m_fileURL);
    const ZQTools::ToolRun run = ZQTools::runDesktopTool(
        QStringLiteral("xdg-email"), {QStringLiteral("--subject"), m_subject, QStringLiteral("--attach"), url.toString()});
    // A failure is only logged; the mailer goes away just the same.
    if (run.exitCode != 0)
        qWarning("Error running mail to script: %s", qPrintable(run.output));
}
