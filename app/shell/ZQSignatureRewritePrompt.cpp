/*
 * Words and asks the questions that come before a command invalidates or removes signatures. ask()
 * and askBeforeRemoving() answer true at once when no signature is at stake; otherwise they show
 * an alert whose button 0 agrees and whose button 1 cancels. The user's answer reaches the
 * callback, so the caller has to continue there and not after the call. Asking changes nothing in
 * the document: after a yes, the caller can run its write through writeAgreed().
 */
#include "shell/ZQSignatureRewritePrompt.h"

#include "shell/AppLocalizedString.h"

#include "document/TPDFDocument.h"
#include "platform/Document.h"
#include "platform/DocumentPrompts.h"

#include <QLocale>

namespace ZQSignatureRewritePrompt {

QString message(const QString& command, Written written, int64_t invalidated)
{
    // Written in the user's locale, so 1200 reads "1,200" in English; the choice between singular
    // and plural uses the number itself.
    const QString count = QLocale().toString(qlonglong(invalidated));
    if (written == Written::copy)
        return invalidated == 1
                   ? appLocalizedString(QStringLiteral("%1 writes a copy without a valid signature; the open file and "
                                                       "its signature stay as they are."))
                         .arg(command)
                   : appLocalizedString(QStringLiteral("%1 writes a copy without valid signatures; the open file and "
                                                       "its %2 signatures stay as they are."))
                         .arg(command, count);
    // The two values go into one arg() call, so a "%2" inside the command's name would not be
    // taken for the count's place.
    return invalidated == 1
               ? appLocalizedString(QStringLiteral("%1 rewrites the file and invalidates its signature.")).arg(command)
               : appLocalizedString(QStringLiteral("%1 rewrites the file and invalidates its %2 signatures."))
                     .arg(command, count);
}

bool writeAgreed(TPDFDocument& document, const std::function<bool()>& write)
{
    // The earlier value is put back rather than false, so an agreement already given survives. The
    // write must be complete when the function returns, because the agreement ends right after it.
    const bool before = document.mayInvalidateSignatures();
    document.setMayInvalidateSignatures(true);
    const bool written = write();
    document.setMayInvalidateSignatures(before);
    return written;
}

void ask(const orlo::Document& owner, const QString& command, Written written, int64_t invalidated,
         std::function<void(bool)> answer)
{
    // A negative count is treated like 0: nothing to ask.
    if (invalidated <= 0) {
        answer(true);
        return;
    }
    orlo::AlertRequest alert;
    alert.style = orlo::AlertRequest::Style::Warning;
    alert.message = message(command, written, invalidated);
    alert.informativeText = appLocalizedString(
        QStringLiteral("Saving changes to a signed document keeps its signatures valid; this command cannot. "
                       "Do you want to go on?"));
    alert.buttons = {appLocalizedString(QStringLiteral("Invalidate Signatures")),
                     appLocalizedString(QStringLiteral("Cancel"))};
    // Closed unanswered, the signatures stay.
    alert.cancelButton = 1;
    // Only index 0 is a yes. Cancel and a closed alert both report 1, the cancel button's index,
    // and so answer false.
    owner.prompts().runAlert(&owner, alert, [answer = std::move(answer)](int button) { answer(button == 0); });
}

QString removalMessage(const QStringList& names, Removed removed)
{
    if (names.isEmpty())
        return QString();
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(QChar(0x201C) + name + QChar(0x201D));
    // The locale supplies the separators and the last joining word: Contract and Annex become
    // “Contract” and “Annex” in English.
    const QString list = QLocale().createSeparatedList(quoted);
    if (removed == Removed::fromFields)
        return names.size() == 1 ? appLocalizedString(QStringLiteral("The signature of %1 will be removed.")).arg(list)
                                 : appLocalizedString(QStringLiteral("The signatures of %1 will be removed.")).arg(list);
    return names.size() == 1
               ? appLocalizedString(QStringLiteral("The signature of %1 on these pages will be removed.")).arg(list)
               : appLocalizedString(QStringLiteral("The signatures of %1 on these pages will be removed.")).arg(list);
}

void askBeforeRemoving(orlo::DocumentPrompts& prompts, const orlo::Document* owner, const QString& command,
                       const QStringList& names, std::function<void(bool)> answer, Removed removed)
{
    // Checked before the question is built, since removalMessage() gives an empty text without
    // names.
    if (names.isEmpty()) {
        answer(true);
        return;
    }
    // The alert comes from removalQuestion(), so its wording and button order are the same for a
    // caller that shows that request itself.
    prompts.runAlert(owner, removalQuestion(command, names, removed),
                     [answer = std::move(answer)](int button) { answer(button == 0); });
}

orlo::AlertRequest removalQuestion(const QString& command, const QStringList& names, Removed removed)
{
    orlo::AlertRequest alert;
    alert.style = orlo::AlertRequest::Style::Warning;
    alert.message = removalMessage(names, removed);
    alert.informativeText =
        removed == Removed::fromFields
            ? appLocalizedString(QStringLiteral("%1 clears the signed fields with the others; Undo puts their "
                                                "signatures back. Do you want to go on?"))
                  .arg(command)
            : appLocalizedString(QStringLiteral("%1 takes the pages out with their signatures; Undo puts them back. "
                                                "Do you want to go on?"))
                  .arg(command);
    // The order is part of the contract: askBeforeRemoving() reads index 0 as the yes, and the
    // cancel index set below points at the second title.
    alert.buttons = {appLocalizedString(names.size() == 1 ? QStringLiteral("Remove Signature")
                                                          : QStringLiteral("Remove Signatures")),
                     appLocalizedString(QStringLiteral("Cancel"))};
    // Closed unanswered, the signatures stay.
    alert.cancelButton = 1;
    return alert;
}

}  // namespace ZQSignatureRewritePrompt
