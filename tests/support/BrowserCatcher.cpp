/*
 * Routes the desktop's http and https openings to a function held by one process-wide QObject,
 * whose slot Qt calls by its name.
 */
#include "support/BrowserCatcher.h"

#include <QDesktopServices>
#include <QObject>

namespace {

class Catcher : public QObject {
    Q_OBJECT
public:
    std::function<void(const QUrl&)> opened;

public Q_SLOTS:
    void open(const QUrl& url)
    {
        if (opened)
            opened(url);
    }
};

Catcher& catcher()
{
    static Catcher* shared = new Catcher;  // kept to the end: the handlers may be asked late
    return *shared;
}

}  // namespace

namespace orlo::test {

void catchBrowser(std::function<void(const QUrl&)> opened)
{
    // Read before the move below, since a moved-from std::function may be empty or not.
    const bool catching = bool(opened);
    catcher().opened = std::move(opened);
    for (const char* scheme : {"http", "https"}) {
        if (catching)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher(), "open");
        else
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
}

}  // namespace orlo::test

#include "BrowserCatcher.moc"
