/*
 * Decides whether a protected operation may run, asking for the owner password when the document
 * forbids it. The question is put to a fresh copy read from disk, so a wrong try leaves the shown
 * document alone. Answers that need no prompt come back synchronously; the rest arrive from the
 * prompt's callback. An accepted password is then applied to the shown document, whose own
 * permission has the last word.
 */
#include "ZQOwnerPasswordGate.h"

#include "document/TPDFDocument.h"
#include "widgets/ZQPasswordInputWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

namespace {

ZQOwnerPasswordGate::Prompt& defaultPrompt()
{
    static ZQOwnerPasswordGate::Prompt prompt;
    return prompt;
}

}  // namespace

void ZQOwnerPasswordGate::showOwnerPasswordWindow(const QString& url, const std::function<bool(int, const QString&)>& answer)
{
    // The prompt answers only with a password that gives owner rights (or Cancel).
    ZQPasswordInputWindow::openWindowWithWindow(QApplication::activeWindow(), 2, url,
                                                [answer](int result, const QString& password) { answer(result, password); });
}

ZQOwnerPasswordGate::ZQOwnerPasswordGate(QObject* context) : m_context(context) {}

void ZQOwnerPasswordGate::setDefaultPrompt(Prompt prompt)
{
    defaultPrompt() = std::move(prompt);
}

void ZQOwnerPasswordGate::openPermissWithUrl(const std::optional<QString>& url, Callback callback)
{
    if (!url) {
        callback(false, QString());
        return;
    }
    // The dropped request's callback is never run, so callers must not wait for it.
    if (m_hasOpenPasswordWindow)
        return;
    m_hasOpenPasswordWindow = true;
    askOwnerPassword(url, std::nullopt, [this, callback](bool success, const QString& password) {
        // Cleared before the callback, which may then ask again at once.
        m_hasOpenPasswordWindow = false;
        callback(success, password);
    });
}

void ZQOwnerPasswordGate::askOwnerPassword(const std::optional<QString>& url, const std::optional<QString>& openPassword,
                                           Callback callback)
{
    if (!url || !QFileInfo::exists(*url))
        return callback(false, QString());
    // A copy of its own: the document on screen is not touched by the question.
    const std::shared_ptr<TPDFDocument> fresh = TPDFDocument::createWithURL(*url);
    // A file that needs its open password opens locked; the owner password opens it too.
    const bool locked = fresh && fresh->error() && fresh->error()->code == TPDFDocumentErrorPassword;
    if (!fresh || (fresh->error() && !locked))
        return callback(false, QString());
    // Opening is not enough: a password that unlocks the copy but leaves its status at 1 fails the
    // test for 2 below, and the prompt follows.
    const bool openedWithIt = locked && openPassword && !openPassword->isEmpty() && fresh->unlockWithPassword(*openPassword);
    if (!fresh->isEncrypted() || fresh->permissionsStatus() == 2)
        return callback(true, openedWithIt ? *openPassword : QString());

    const QString path = *url;
    // The timer is bound to the context and dies with it. It also reaches the gate through this,
    // so the gate must live as long as its context.
    QTimer::singleShot(0, m_context, [this, path, fresh, callback] {
        // Looked up when the timer fires: the gate's own prompt first, then the shared default,
        // then the app's window.
        Prompt prompt = m_prompt ? m_prompt : defaultPrompt();
        if (!prompt)
            prompt = showOwnerPasswordWindow;
        QPointer<QObject> alive = m_context;
        prompt(path, [alive, fresh, callback](int result, const QString& password) {
            if (!alive)
                return true;
            if (result == ZQPasswordInputWindow::kResultCancel) {
                callback(false, QString());
                return true;
            }
            // False lets the prompt ask again; until a password is accepted or Cancel comes, the
            // callback stays pending and the gate counts as open.
            if (!fresh->checkOwnerPassword(password))
                return false;
            callback(true, password);
            return true;
        });
    });
}

void ZQOwnerPasswordGate::performWithOwnerRights(const std::shared_ptr<TPDFDocument>& shown,
                                                 std::function<bool(const TPDFDocument&)> permitted,
                                                 std::function<void()> operation, std::function<void()> stillForbidden)
{
    if (!shown)
        return;
    if (permitted(*shown)) {
        operation();
        return;
    }
    // Held weakly so that a waiting prompt does not keep a closed document in memory.
    const std::weak_ptr<TPDFDocument> target = shown;
    QPointer<QObject> alive = m_context;
    openPermissWithUrl(shown->documentURL(), [alive, target, permitted, operation, stillForbidden](bool success,
                                                                                                  const QString& password) {
        const std::shared_ptr<TPDFDocument> document = target.lock();
        // On Cancel, or when the context or document is gone, neither the operation nor
        // stillForbidden runs.
        if (!success || !alive || !document)
            return;
        // The gate answers for the file on disk; the document on screen gets the same rights
        // only through the same password.
        if (!permitted(*document))
            document->unlockWithPassword(password);
        // Tested afresh, because success speaks for the disk copy, which may differ from the
        // document on screen.
        if (permitted(*document))
            operation();
        else if (stillForbidden)
            stillForbidden();
    });
}
