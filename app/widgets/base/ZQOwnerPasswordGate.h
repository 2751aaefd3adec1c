#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TPDFDocument;

// The owner-password question asked before an operation that a restricted document forbids.
// At most one prompt is open per gate: a request made while one is up is dropped.
class ZQOwnerPasswordGate {
public:
    // Shows the owner-password prompt for the file; each answer (1 for Cancel, any other result
    // with a password) goes to `answer`, which says whether it took the password (a scripted
    // prompt asks again on false; the app's prompt answers only with a password that works).
    using Prompt = std::function<void(const QString& url, std::function<bool(int result, const QString& password)> answer)>;
    using Callback = std::function<void(bool success, const QString& password)>;

    // `context` bounds the deferred prompt: nothing is asked once it is gone.
    explicit ZQOwnerPasswordGate(QObject* context);

    // Calls back (false, "") without a URL, for a missing file or one that cannot be read, and
    // on Cancel (a file that needs its open password asks for the owner password too); (true, "") when the file on disk is unencrypted or opens with owner rights;
    // (true, password) once the prompt took a password that gives owner rights. Every answer but
    // the prompt's comes before this returns; the prompt is shown in a later pass of the loop.
    void openPermissWithUrl(const std::optional<QString>& url, Callback callback);
    // The same question without the one-prompt guard. `openPassword`, the password the document
    // on screen was opened with, opens a copy that needs one: when that gives owner rights the
    // answer is (true, openPassword) at once.
    void askOwnerPassword(const std::optional<QString>& url, const std::optional<QString>& openPassword,
                          Callback callback);

    // The one road for a protected operation: runs it at once when `permitted` holds for the
    // document on screen; otherwise asks, unlocks that document with the password the gate
    // returns and runs the operation once, only when the permission then holds. An unlock that
    // gives nothing (a file since made unencrypted, a password with user rights only) runs
    // nothing and asks nothing more; `stillForbidden`, when given, hears of it.
    void performWithOwnerRights(const std::shared_ptr<TPDFDocument>& shown,
                                std::function<bool(const TPDFDocument&)> permitted, std::function<void()> operation,
                                std::function<void()> stillForbidden = {});

    bool hasOpenPasswordWindow() const { return m_hasOpenPasswordWindow; }
    // The prompt the gate shows; none: the app's owner-password window on the active window.
    void setPrompt(Prompt prompt) { m_prompt = std::move(prompt); }
    // The same for every gate that has no prompt of its own (tests script it).
    static void setDefaultPrompt(Prompt prompt);
    // The app's owner-password prompt over the active window; a wrong password keeps it open.
    static void showOwnerPasswordWindow(const QString& url, const std::function<bool(int, const QString&)>& answer);

private:
    QPointer<QObject> m_context;
    bool m_hasOpenPasswordWindow = false;
    Prompt m_prompt;
};
