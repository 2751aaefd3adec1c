#include "widgets/ZQWindowFrameAutosave.h"

#include "platform/SettingsStore.h"
#include "widgets/ZQWindowFrames.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QWidget>

namespace {

class FrameRecorder : public QObject {
public:
    FrameRecorder(QWidget& window, const QString& name) : QObject(&window), m_window(window), m_name(name) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Close:
            case QEvent::Hide:
                if (m_window.isVisible() || event->type() == QEvent::Close || event->type() == QEvent::Hide)
                    record();
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    void record()
    {
        const QRectF frame = m_window.geometry();
        if (!ZQWindowFrames::isUsableFrame(frame))
            return;
        orlo::SettingsStore::standard().setValue(m_name, ZQWindowFrames::stringFromRect(frame));
    }

    QWidget& m_window;
    QString m_name;
};

}  // namespace

void ZQWindowFrameAutosave::setFrameAutosaveName(QWidget& window, const QString& name)
{
    const QString stored = orlo::SettingsStore::standard().stringForKey(name);
    std::optional<QRectF> visible;
    if (QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen())
        visible = QRectF(screen->availableGeometry());
    if (const std::optional<QRectF> frame = ZQWindowFrames::lastCloseFrame(stored, visible))
        window.setGeometry(frame->toAlignedRect());
    window.installEventFilter(new FrameRecorder(window, name));
}
