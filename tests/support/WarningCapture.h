#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace orlo::test {

// Collects the warnings logged while it lives, from whichever thread logs them (Qt's own
// complaints about objects used off their thread come from that other thread). One at a time.
class WarningCapture {
public:
    WarningCapture()
    {
        {
            const QMutexLocker lock(&mutex());
            collected().clear();
        }
        m_previous = qInstallMessageHandler(&capture);
    }
    ~WarningCapture() { qInstallMessageHandler(m_previous); }
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    QStringList lines() const
    {
        const QMutexLocker lock(&mutex());
        return collected();
    }

private:
    static void capture(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type != QtWarningMsg)
            return;
        const QMutexLocker lock(&mutex());
        collected().append(text);
    }
    static QMutex& mutex()
    {
        static QMutex guard;
        return guard;
    }
    static QStringList& collected()
    {
        static QStringList lines;
        return lines;
    }

    QtMessageHandler m_previous = nullptr;
};

}  // namespace orlo::test
