#pragma once

// The member-service paths and replies the member-centre tests share.

#include "account/ZQMemberCenterManager.h"

#include "support/LoopbackHttpServer.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QString>
#include <QTest>

namespace membercentretest {

inline const QString kLoginPath = QStringLiteral("/member-system-sso/auth/memberLogin");
inline const QString kCodePath = QStringLiteral("/member-system-sso/auth/getVerifyCode");
inline const QString kInfoPath = QStringLiteral("/member-system-sso/user/info");
inline const QString kValidEmailPath = QStringLiteral("/member-system-sso/auth/validEmail");
inline const QString kValidUserEmailPath = QStringLiteral("/member-system-sso/auth/validUserEmail");
inline const QString kCodeCheckPath = QStringLiteral("/member-system-sso/auth/isEmailCodeValid");
inline const QString kResetPath = QStringLiteral("/member-system-sso/auth/memberResetPassword");
inline const QByteArray kOk = R"({"code":200,"msg":"ok","result":true})";

// GETs a URL the way a browser would, redirects included; the status of the last answer (0 when
// nothing answered).
inline int browse(const QUrl& url)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager.get(request);
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000))
        reply->abort();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
}

// A 302 to the address.
inline orlotest::HttpAnswer redirectTo(const QUrl& to)
{
    orlotest::HttpAnswer answer;
    answer.raw = "HTTP/1.1 302 Found\r\nLocation: " + to.toEncoded() + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    return answer;
}

// A provider's authorisation page that signs the user in at once: back to the redirect address
// with the code and the state of the request.
inline orlotest::HttpAnswer redirectBackWithCode(const orlotest::HttpRequestRecord& request, const QByteArray& code)
{
    QUrl back(request.query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("code"), QString::fromLatin1(code));
    query.addQueryItem(QStringLiteral("state"), request.query.queryItemValue(QStringLiteral("state")));
    back.setQuery(query);
    return redirectTo(back);
}

}  // namespace membercentretest
