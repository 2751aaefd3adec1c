#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class TPDFDocument;

namespace orlo {
class Document;
class DocumentPrompts;
struct AlertRequest;
}

// The question every command asks before it rewrites a signed document whole: the new file holds
// the signatures' fields, but not the bytes they signed, so each of them stops being valid. And
// what a command that takes signed pages out tells first: their signatures go with them.
namespace ZQSignatureRewritePrompt {

// What the command writes anew: the document's own file, or a copy elsewhere, which leaves the
// open file and its signatures as they are.
enum class Written { ownFile, copy };

// Answers true at once when `invalidated` is 0; otherwise asks the user over the document's
// window, naming `command`, what it writes and how many signatures it invalidates there, and
// answers true only for the user's yes. Nothing is agreed in the kit: the caller lets the
// document (or the copy that is written) rewrite on a yes.
void ask(const orlo::Document& owner, const QString& command, Written written, int64_t invalidated,
         std::function<void(bool)> answer);

// Runs `write` with the document let to rewrite itself (the user said yes), then puts its earlier
// agreement back: a copy written to another file leaves the document's own file signed, and a
// later save that would rewrite it asks again.
bool writeAgreed(TPDFDocument& document, const std::function<bool()>& write);

// The question's text, for the alert and its tests.
QString message(const QString& command, Written written, int64_t invalidated);

// What takes the signatures off: the pages they lie on go, or their fields are cleared in place
// (a form reset).
enum class Removed { withPages, fromFields };

// What a command that takes pages out tells in its question when signatures go with them: each
// by the name the Signatures pane shows. Empty without a name.
QString removalMessage(const QStringList& names, Removed removed = Removed::withPages);
// The question askBeforeRemoving asks: the removal message, what `command` does, and the buttons
// (0 agrees; Cancel is the cancel button).
orlo::AlertRequest removalQuestion(const QString& command, const QStringList& names,
                                   Removed removed = Removed::withPages);
// For a command that asks nothing of its own: answers true at once when `names` is empty; else
// asks over `owner`'s window (the app's without one) whether `command` may take the pages out with
// those signatures (or clear their fields), and answers true only for the user's yes.
void askBeforeRemoving(orlo::DocumentPrompts& prompts, const orlo::Document* owner, const QString& command,
                       const QStringList& names, std::function<void(bool)> answer,
                       Removed removed = Removed::withPages);

}  // namespace ZQSignatureRewritePrompt
