/*
 * Translates the member service's numeric codes into typed values and texts, and shows the texts
 * in a warning box. A raw number is first checked against the known codes; the typed value, or
 * none, then picks the main and the extra text, and the alert shows both. None is accepted at
 * every step after the check and ends in a general network message, so callers can pass an unknown
 * code straight on.
 */
#include "account/ZQMemberCenterErrorCodeType.h"

#include "platform/MainQueue.h"

#include "shell/ZQAppStringsAndEvents.h"

#include <QApplication>
#include <QMessageBox>

#include <map>

namespace ZQMemberCenterErrorCode {

namespace {
using T = ZQMemberCenterErrorCodeType;

// Serves twice: as the texts and as part of the list of known codes. A code added here is accepted
// by fromRawValue() without a change there. Built on first use.
const std::map<int, const char*>& messages()
{
    static const std::map<int, const char*> table{
        {int(T::UNKNOWN), "Please make sure your internet connection is available."},
        {int(T::SUCCESS), "SUCCESS"},
        {int(T::EXCEPTION_MSG_TOKEN_IS_INVALID), "Invalid token or token has expired."},
        {int(T::EXCEPTION_MSG_USER_NOT_LOGIN), "The user has not logged in. Please login before accessing."},
        {int(T::EMAIL_VERIFY_CODE_KEY_ERROR), "Email code error!"},
        {int(T::EMAIL_REGISTER_ERROR), "Register error!"},
        {int(T::EXCEPTION_MSG_CODE_ACTION_ERROR), "Code action error."},
        {int(T::EXCEPTION_MSG_CODE_SEND_ERROR), "Code send error."},
        {int(T::EXCEPTION_MAIL_CODE_SEND_ERROR), "Mail send error."},
        {int(T::VERIFY_CODE_SEND_TOO_QUICKLY), "Code send too quickly!"},
        {int(T::EXCEPTION_MSG_EMAIL_NOT_REGISTER),
         "The current account is not registered. Please sign up using the verification code directly."},
        {int(T::EXCEPTION_MSG_EMAIL_LOGOUT_ING),
         "The account is being removed and unable to log in. If you have any questions, please get in touch with "
         "customer service."},
        {int(T::EXCEPTION_MSG_EMAIL_INVALID), "Please enter the correct email format."},
        {int(T::EXCEPTION_MSG_PASSWORD_NOT_INCONSISTENT), "Password is inconsistent, please re-enter."},
        {int(T::EXCEPTION_MSG_PASSWORD_SIZE_MIN), "The password must contain 6 to 24 characters."},
        {int(T::EXCEPTION_MSG_PASSWORD_SIZE_MAX), "The password must contain 6 to 24 characters."},
        {int(T::EXCEPTION_MSG_PLEASE_ADD_AUTH_CONFIG), "Please add auth config"},
        {int(T::EXCEPTION_TIME_TRANSFER_ERROR), "Time conversion failed."},
        {int(T::EXCEPTION_MSG_PASSWORD_CONTAIN_EMPTY), "Password cannot contain spaces."},
        {int(T::EXCEPTION_MSG_EVENT_IS_CURRENTLY_NOT_SUPPORTED), "The current event is not supported yet."},
        {int(T::EXCEPTION_MSG_ABNORMAL_USER_STATUS),
         "The current email address has been deactivated or is in the account cancellation state."},
        {int(T::EXCEPTION_MSG_NETWORK_ERROR), "Please make sure your internet connection is available."},
        {int(T::EXCEPTION_MSG_PASSWORD_ERROR), "The password is wrong, you can check the case status."},
        {int(T::EXCEPTION_MSG_EMAIL_EXIST), "This email is already associated with an account. please log in."},
    };
    return table;
}

// The codes that have a case but no message of their own.
constexpr int kCodesWithoutMessage[] = {101, 102, 103, 104, 106, 107, 109, 110, 111, 112, 113, 114, 115, 116, 117,
                                        118, 119, 120, 121, 122, 124, 125, 126, 127, 128, 129, 130, 131, 134, 302,
                                        306, 308, 310, 313, 315, 316, 500, 700, 411, 412, 422, 423, 425, 426, 427, 428};
}  // namespace

// Casting any int to the enum would compile, so the number is looked up first; one in neither list
// gives none. A code found only in the second list is valid yet has no text, so message() answers
// "Network error" for it.
std::optional<ZQMemberCenterErrorCodeType> fromRawValue(int code)
{
    if (messages().count(code))
        return ZQMemberCenterErrorCodeType(code);
    for (int known : kCodesWithoutMessage)
        if (known == code)
            return ZQMemberCenterErrorCodeType(code);
    return std::nullopt;
}

QString message(const std::optional<ZQMemberCenterErrorCodeType>& type)
{
    if (type)
        if (auto found = messages().find(int(*type)); found != messages().end())
            return QString::fromUtf8(found->second);
    return QStringLiteral("Network error");
}

AlertTexts alertTexts(const std::optional<ZQMemberCenterErrorCodeType>& type)
{
    AlertTexts texts;
    // This code has a table text as well, which message() still returns; the alert uses another
    // one. An empty optional compares unequal to the code and takes the other branch.
    if (type == ZQMemberCenterErrorCodeType::EXCEPTION_MSG_NETWORK_ERROR)
        texts.message = appLocalizedString(QStringLiteral("The network is unavailable."));
    else
        texts.message = appLocalizedString(message(type));
    if (type == ZQMemberCenterErrorCodeType::VERIFY_CODE_SEND_TOO_QUICKLY)
        texts.informative = appLocalizedString(QStringLiteral("The verification code is valid for 15 minutes."));
    return texts;
}

void showErrorAlert(const std::optional<ZQMemberCenterErrorCodeType>& type, const std::optional<QString>&,
                    std::function<void(int response)> completion)
{
    // Widgets belong to the GUI thread. A call from another thread queues itself and returns
    // before the box exists. The unnamed text argument is unused, so none is passed on.
    if (!orlo::MainQueue::isMainThread()) {
        orlo::MainQueue::async([type, completion = std::move(completion)] { showErrorAlert(type, std::nullopt, completion); });
        return;
    }
    // The reply's own message is not shown: every code has a text of its own.
    const AlertTexts texts = alertTexts(type);
    auto* alert = new QMessageBox(QMessageBox::Warning, QString(), texts.message, QMessageBox::Ok,
                                  QApplication::activeWindow());
    // open() returns at once and nothing here keeps the pointer, so the box deletes itself when
    // closed.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setInformativeText(texts.informative);
    alert->setObjectName(QStringLiteral("ZQMemberCenterErrorAlert"));
    QObject::connect(alert, &QMessageBox::finished, alert, [completion](int response) {
        if (completion)
            completion(response);
    });
    // Does not block: the caller goes on while the box is up, so follow-up work belongs in the
    // completion.
    alert->open();
}

}  // namespace ZQMemberCenterErrorCode
