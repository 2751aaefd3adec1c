// The console member interface of ZQMemberInfo: the member's console profile with its retries,
// web tokens, activity reports and the local sign-out.

#include "account/NetworkChecker.h"
#include "account/ZQDeviceIdentity.h"
#include "account/ZQMemberInfo.h"
#include "account/ZQRequestServer.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTimer>

#include <atomic>

namespace {
std::atomic<int> g_retryUnit{2000};
// The reply code of a console token that is no longer valid.
constexpr int kConsoleTokenErrorCode = 310;

QString activityTypeText(int type)
{
    switch (type) {
    case 1:
        return QStringLiteral("APP_LAUNCH");
    case 2:
        return QStringLiteral("DOC_SAVE");
    default:
        return QString();
    }
}

QString memberId()
{
    const ZQMemberInfo& info = ZQMemberInfo::shared();
    return info.model ? info.model->id.value_or(QString()) : QString();
}
}  // namespace

void ZQMemberInfo::setRetryUnitMilliseconds(int milliseconds)
{
    g_retryUnit = std::max(1, milliseconds);
}

void ZQMemberInfo::GetMemberInfoWithCallback(ResultCallback callback)
{
    memberInfoAttempt(0, std::move(callback));
}

void ZQMemberInfo::memberInfoAttempt(int attempt, ResultCallback callback)
{
    const QVariantMap params{{QStringLiteral("deviceUniqueSn"), platformUUIDString()},
                             {QStringLiteral("version"), QCoreApplication::applicationVersion()},
                             {QStringLiteral("platform"), 1}};
    ZQRequestServer::OrloMember_GETWithUrl(
        QStringLiteral("/drovik/vppMember/getAppMemberInfo"), params,
        [attempt, callback](bool success, const std::optional<ZQRequestResultModel>& reply,
                            const std::optional<ZQRequestError>& error) {
            // The empty-token answer comes on the calling thread, which may be a retry's.
            orlo::MainQueue::async([attempt, callback, success, reply, error] {
                ZQMemberInfo& info = shared();
                if (success) {
                    if (reply->resultData && reply->resultData->isObject()) {
                        const QJsonObject object = reply->resultData->toObject();
                        info.isLogin = true;
                        info.model = ZQMemberInfoModel::modelWith(object);
                        info.areaCode = info.model->area;
                        info.setMemberUserEmail(info.model->email.value_or(QString()));
                        orlo::SettingsStore& settings = orlo::SettingsStore::standard();
                        settings.setValue(kMemberInfoDataKey, deepCleanDictionary(object).toVariantMap());
                        settings.setValue(kMemberIsLoginKey, true);
                        settings.synchronize();
                        orlo::NotificationCenter::defaultCenter().post(MemberInfoChangeNotification);
                    }
                    if (callback)
                        orlo::MainQueue::async([callback, reply] { callback(true, reply); });
                    return;
                }
                if (error && error->isTimeout()) {
                    if (callback)
                        callback(false, reply);
                    return;
                }
                if (reply && reply->code == kConsoleTokenErrorCode) {
                    info.doLoginOut();
                    if (callback)
                        callback(false, reply);
                    return;
                }
                if (attempt < 2) {
                    const int delay = (attempt + 1) * g_retryUnit.load();
                    // Retried from a worker; the request itself is sent from the GUI thread.
                    QTimer::singleShot(delay, QCoreApplication::instance(), [attempt, callback] {
                        orlo::GlobalQueue::async([attempt, callback] { memberInfoAttempt(attempt + 1, callback); });
                    });
                    return;
                }
                if (info.isLogin) {
                    info.isLogin = false;
                    info.model.reset();
                    orlo::NotificationCenter::defaultCenter().post(MemberInfoChangeNotification);
                }
                if (callback)
                    callback(false, reply);
            });
        });
}

void ZQMemberInfo::GetWebTokenWithCallback(TokenCallback callback)
{
    ZQRequestServer::OrloMember_POSTWithUrl(
        QStringLiteral("/drovik/vppMember/convertWebToken"), {},
        [callback](bool success, const std::optional<ZQRequestResultModel>& reply, const std::optional<ZQRequestError>&) {
            if (!callback)
                return;
            if (success && reply->resultData && reply->resultData->isObject())
                callback(true, ZQMemberTokenModel::modelWith(reply->resultData->toObject()));
            else
                callback(success, std::nullopt);
        });
}

void ZQMemberInfo::SetActivityInfoWithType(int type, ResultCallback callback)
{
    // Every value encoded: an id is the service's text and may hold anything.
    const QString path = QStringLiteral("/drovik/app/activity/increment?")
                         + ZQRequestServer::queryString({{QStringLiteral("userId"), memberId()},
                                                         {QStringLiteral("type"), activityTypeText(type)}});
    ZQRequestServer::OrloMember_POSTWithUrl(
        path, {},
        [callback](bool success, const std::optional<ZQRequestResultModel>& reply, const std::optional<ZQRequestError>&) {
            if (callback)
                callback(success, reply);
        });
}

void ZQMemberInfo::GetActivityInfoWithType(int type, ResultCallback callback)
{
    QVariantMap params{{QStringLiteral("userId"), memberId()}};
    if (type == 1 || type == 2)
        params.insert(QStringLiteral("type"), activityTypeText(type));
    ZQRequestServer::OrloMember_GETWithUrl(
        QStringLiteral("/drovik/app/activity/getCount"), params,
        [callback](bool success, const std::optional<ZQRequestResultModel>& reply, const std::optional<ZQRequestError>&) {
            if (callback)
                callback(success, reply);
        });
}

void ZQMemberInfo::restoreAtLaunch()
{
    // The keyring is read after the first window is up, each read time-limited, and the network
    // is only asked for its state.
    shared().loadProtectedStore([] {
        shared().restoreFromSettings();
        NetworkChecker::isNetworkAvailable([](bool available) {
            if (!available)
                return;
            GetMemberInfoWithCallback([](bool success, const std::optional<ZQRequestResultModel>&) {
                if (success)
                    reportActivity(1);
            });
        });
    });
}

void ZQMemberInfo::reportActivity(int type)
{
    if (!shared().isLogin)
        return;
    SetActivityInfoWithType(type, [type](bool success, const std::optional<ZQRequestResultModel>& reply) {
        if (!success || !reply)
            return;
        (type == 1 ? shared().appLaunchCount : shared().documentSaveCount) = activityCount(*reply);
    });
}

int ZQMemberInfo::activityCount(const ZQRequestResultModel& model)
{
    if (model.result)
        return 1;
    return model.resultData ? ZQRequestResultModel::integerValue(*model.resultData) : 0;
}

void ZQMemberInfo::doLoginOut()
{
    isLogin = false;
    setAccessToken(QString());
    model.reset();
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    settings.remove(kMemberInfoDataKey);
    settings.setValue(kMemberIsLoginKey, false);
    settings.synchronize();
    orlo::NotificationCenter::defaultCenter().post(MemberInfoChangeNotification);
}

std::optional<QString> ZQMemberInfo::GetCountryCodeWithName(const QString& name, const QString& localeId)
{
    const QLocale in(localeId);
    for (int territory = 1; territory <= int(QLocale::LastTerritory); ++territory) {
        const QString code = QLocale::territoryToCode(QLocale::Territory(territory));
        if (code.isEmpty())
            continue;
        // The display name in the given locale's language: Qt names a territory in its own
        // languages, so the name of the country's locale for the given language is taken.
        const QLocale named(in.language(), QLocale::Territory(territory));
        if (named.territory() == QLocale::Territory(territory) && named.nativeTerritoryName() == name)
            return code;
        if (in.language() == QLocale::English && QLocale::territoryToString(QLocale::Territory(territory)) == name)
            return code;
    }
    return std::nullopt;
}
