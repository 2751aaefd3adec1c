#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>

#include <functional>

// Waits for a program that writes a file, then opens a new message with that file attached in
// the desktop's mail program. A program that fails or a file that is missing when it ends gives
// a beep and no message. The mailer lives on the task and goes away once it has acted.
class SKAttachmentEmailer : public QObject {
    Q_OBJECT
public:
    static SKAttachmentEmailer* attachmentEmailerWithFileURL(const QString& fileURL, const QString& subject,
                                                            QProcess* task);

    const QString& fileURL() const { return m_fileURL; }
    const QString& subject() const { return m_subject; }

    void waitForTaskTermination(QProcess* task);
    void taskFinished(int exitCode, QProcess::ExitStatus status);
    void taskFailed();
    void emailAttachmentFile();

    // The warning sound; tests count it.
    static void setBeepHandler(std::function<void()> beep);

private:
    SKAttachmentEmailer(const QString& fileURL, const QString& subject, QObject* parent);
    void stopObserving();

    QString m_fileURL;
    QString m_subject;
    QPointer<QProcess> m_task;
};
