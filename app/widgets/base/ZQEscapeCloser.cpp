#include "widgets/base/ZQEscapeCloser.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace ZQEscapeCloser {

namespace {

bool closesOnEscape(const QWidget& window)
{
    if (!window.isWindow() || !window.isVisible() || window.isFullScreen()
        || window.property(kStaysOpenOnEscape).toBool())
        return false;
    switch (window.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:  // a sheet of ours: Qt::Sheet | Qt::Dialog
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

class Closer : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A key is seen here once for each widget it is offered to, from the focused control up
        // to its window: at the window it was left by every control.
        if (m_delivering || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !closesOnEscape(*window))
            return false;
        QPointer<QWidget> shown = window;
        QKeyEvent offered(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
        m_delivering = true;
        const bool taken = QCoreApplication::sendEvent(window, &offered) && offered.isAccepted();
        m_delivering = false;
        if (!taken && shown && shown->isVisible())
            shown->close();
        key->accept();
        return true;
    }

private:
    bool m_delivering = false;
};

}  // namespace

void install()
{
    static QPointer<Closer> installed;
    if (installed || !qApp)
        return;
    installed = new Closer(qApp);
    qApp->installEventFilter(installed);
}

}  // namespace ZQEscapeCloser
