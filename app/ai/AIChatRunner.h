#pragma once

#include "ai/AIChatInfoModel.h"

#include <QString>

// What the user sends from an AI input: the function, the text or the file it works on and, for
// translation, the two languages (names as the menus show them) and whether the text is meant.
struct AIToolInput {
    AIConfigType type = AIConfigType::none;
    QString text;
    QString filePath;
    QString fromLanguage;
    QString toLanguage;
    bool textMode = true;
};

// The runs of the AI functions over the one conversation, shared by the AI tools window and every
// document's AI panel: each run adds its messages to `AIChatInfoManager::defaultManager()`, sends
// one request and writes the reply into its answer on the GUI thread. A host that closed while a
// request ran loses nothing: the answer lives in the conversation, and the other hosts show it.
// An answer whose request stalls ends failed after the stall limit; a reply that comes later is
// dropped. GUI thread only.
class AIChatRunner {
public:
    static inline constexpr int kDefaultStallLimitMs = 180000;

    // Adds the user's message and the answer in its loading state, and starts the request.
    // Nothing for no function.
    static void send(const AIToolInput& input);
    // A new answer for the same input as the pressed answer; the pressed one is unchanged.
    static void redo(const AIChatInfoModelRef& answer);
    // Translates the uploaded file of an answer that waits for it.
    static void continueTranslate(const AIChatInfoModelRef& answer);
    // Calls off a file translation that is uploading, waiting to be confirmed or translating: the
    // answer shows it was cancelled, and a reply that comes later is dropped. Nothing for any
    // other answer.
    static void cancel(const AIChatInfoModelRef& answer);

    // The failure text of a stalled request.
    static QString stalledText();
    static void setStallLimitMs(int milliseconds);
    static int stallLimitMs();
};
