#include "AppDelegate.h"

#include <QCoreApplication>
#include <QTimer>

// OrloPDFHelper: the program the desktop starts at login (XDG autostart). It starts OrloPDF
// unless a copy runs already, then quits; with no OrloPDF installed it stays until the session
// ends. "--toggle-login-item-key" turns the launcher's "ZQHelperLoginItemKey" over and quits.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    AppDelegate delegate;
    if (app.arguments().contains(QStringLiteral("--toggle-login-item-key"))) {
        delegate.sendMessageWithSender(&app);
        return 0;
    }
    // The launch step quits the loop itself, unless there is no app to start.
    QTimer::singleShot(0, &app, [&delegate] { delegate.applicationDidFinishLaunching(); });
    return app.exec();
}
