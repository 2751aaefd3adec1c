#pragma once

// The fixture of the account tests: a loopback server as both account services, a member state
// as a new process has it, and a check that no secret of the test ever reaches the log. Every
// token, password and code the tests use carries the mark below.

#include "account/ZQMemberInfo.h"
#include "account/ZQRequestServer.h"
#include "shell/ZQServerConfig.h"
#include "support/LoopbackHttpServer.h"

#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace accounttest {

inline constexpr const char* kSecretMark = "SECRET";

// Every message of the program since the test began (AccountTestLog.cpp).
QStringList& capturedLog();

// Fails a test whose log holds a secret of the tests.
class SecretFreeLogTest : public ::testing::Test {
protected:
    void SetUp() override { capturedLog().clear(); }
    void TearDown() override
    {
        // What is still on its way lands before the log is read.
        QTest::qWait(20);
        for (const QString& line : capturedLog())
            EXPECT_FALSE(line.contains(QLatin1String(kSecretMark))) << "a secret in the log: " << line.toStdString();
    }
};

class AccountTest : public SecretFreeLogTest {
protected:
    void SetUp() override
    {
        SecretFreeLogTest::SetUp();
        ASSERT_TRUE(server.isListening());
        orlo::SettingsStore& settings = orlo::SettingsStore::standard();
        for (const QString& key : {ZQMemberInfo::kMemberInfoDataKey, ZQMemberInfo::kMemberIsLoginKey,
                                   ZQMemberInfo::kUserInfoSavedKey, ZQMemberInfo::kUserInfoSavedDateKey})
            settings.remove(key);
        settings.setValue(ZQServerConfig::kMemberBaseKey, server.baseUrl());
        settings.setValue(ZQServerConfig::kConsoleBaseKey, server.baseUrl());
        ZQRequestServer::setTransferTimeout(60000);
        ZQMemberInfo::setRetryUnitMilliseconds(2000);
        ZQMemberInfo::shared().forgetLoadedState();
    }

    void TearDown() override
    {
        SecretFreeLogTest::TearDown();
        ZQMemberInfo::shared().setAccessToken(QString());
        ZQMemberInfo::shared().setAccess_token(QString());
        ZQMemberInfo::shared().forgetLoadedState();
    }

    orlotest::LoopbackHttpServer server;
};

// What a class method of the request layer called back with.
struct Outcome {
    bool called = false;
    bool success = false;
    std::optional<ZQRequestResultModel> model;
    std::optional<ZQRequestError> error;

    ZQRequestServer::Callback callback()
    {
        return [this](bool s, const std::optional<ZQRequestResultModel>& m, const std::optional<ZQRequestError>& e) {
            called = true;
            success = s;
            model = m;
            error = e;
        };
    }
    bool wait(int milliseconds = 5000)
    {
        return QTest::qWaitFor([this] { return called; }, milliseconds);
    }
};

}  // namespace accounttest
