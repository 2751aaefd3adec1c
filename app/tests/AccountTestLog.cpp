// What the account tests hear of the program's log, and the keyring they may reach.

#include "AccountTestSupport.h"

#include <QMutex>

namespace accounttest {

namespace {
QMutex g_logMutex;
QtMessageHandler g_previousHandler = nullptr;

void captureMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        QMutexLocker lock(&g_logMutex);
        capturedLog().append(message);
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Set up once the program's application object exists.
class AccountEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Outside the private keyring runner no session bus is reached, so no test ever touches
        // the user's own keyring.
        if (!qEnvironmentVariableIsSet("ORLO_TEST_PRIVATE_KEYRING"))
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        g_previousHandler = qInstallMessageHandler(captureMessage);
    }
    void TearDown() override { qInstallMessageHandler(g_previousHandler); }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new AccountEnvironment);
}  // namespace

QStringList& capturedLog()
{
    static QStringList lines;
    return lines;
}

}  // namespace accounttest
