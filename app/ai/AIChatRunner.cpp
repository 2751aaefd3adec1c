/*
 * Runs the AI functions over the one conversation. A new or repeated input becomes an answer in
 * its loading state, which is appended and then handed to run, where its function picks the
 * request. Outcome::start gives the request its completion and arms a stall timer, so the reply
 * and the timer compete for the same answer. A file translation takes two requests: the upload
 * leaves the answer in readyToTranslate, and continueTranslate starts the second with the key that
 * the upload returned.
 */
#include "ai/AIChatRunner.h"

#include "ai/ZQAIRequestServerManager.h"

#include "shell/AppLocalizedString.h"

#include "platform/MainQueue.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

// Read once per request, when Outcome::start arms its timer, so a new value leaves the requests
// already running with their old limit.
std::atomic<int> g_stallLimitMs{AIChatRunner::kDefaultStallLimitMs};

AIChatInfoManager& conversation()
{
    return AIChatInfoManager::defaultManager();
}

// Only builds the message: the caller fills in the input and then appends it to the conversation.
AIChatInfoModelRef addMessage(AIConfigType type, AIChatInfoType kind, AIChatInfoState state)
{
    auto model = std::make_shared<AIChatInfoModel>();
    model->aiConfigType = type;
    model->infoType = kind;
    model->chatInfoState = state;
    return model;
}

// Writes the outcome into the answer once: the first of the reply and the stall limit wins.
class Outcome {
public:
    using Writer = std::function<void(AIChatInfoModel& answer, const ResultWrapper& result)>;

    // Each call has its own flag and timer. After an upload is answered, its timer may still be
    // pending while the translation runs; it then finds its own flag set and leaves the answer
    // alone.
    static ZQAIRequestServerManager::Completion start(const AIChatInfoModelRef& answer, Writer writer)
    {
        auto done = std::make_shared<bool>(false);
        // The application object is the timer's context, so the limit holds even when the view
        // that started the request is gone. The captured answer stays alive until the timer has
        // fired.
        QTimer::singleShot(g_stallLimitMs.load(), QCoreApplication::instance(), [answer, done] {
            if (*done || answer->chatInfoState == AIChatInfoState::cancelled)
                return;
            *done = true;
            conversation().setIsAILoading(false);
            answer->chatResult = AIChatRunner::stalledText();
            answer->chatInfoState = AIChatInfoState::failed;
            conversation().modelChanged();
        });
        return [answer, done, writer = std::move(writer)](const ResultWrapper& result) {
            // The flag and the answer are touched only after the move to the main queue. The
            // timer's lambda runs on the application object's thread too, so a plain bool is
            // enough without a lock.
            orlo::MainQueue::async([answer, done, writer, result] {
                // A cancelled answer takes no reply.
                if (*done || answer->chatInfoState == AIChatInfoState::cancelled)
                    return;
                *done = true;
                conversation().setIsAILoading(false);
                writer(*answer, result);
                conversation().modelChanged();
            });
        };
    }
};

// The content is stored on failure as well, so a failed answer holds whatever text the result
// carried.
void writeAnswer(AIChatInfoModel& answer, const ResultWrapper& result)
{
    answer.chatResult = result.content;
    answer.chatInfoState = aiChatInfoStateForResult(result.success);
}

// After a successful upload chatResult holds the file key that continueTranslate reads, not a text
// for the user.
void writeUpload(AIChatInfoModel& answer, const ResultWrapper& result)
{
    answer.chatResult = result.content;
    if (!result.success) {
        answer.chatInfoState = AIChatInfoState::failed;
        return;
    }
    const QJsonValue count = result.result.value(QStringLiteral("charCount"));
    // Only a whole, non-negative JSON number counts: 1234 is kept, while a missing value, the
    // string "1234", -5 and 12.5 all give 0.
    const double number = count.toDouble(-1);
    answer.totalChart = count.isDouble() && number >= 0 && number == static_cast<double>(static_cast<int64_t>(number))
                            ? static_cast<int64_t>(number)
                            : 0;
    answer.chatInfoState = AIChatInfoState::readyToTranslate;
}

// Ends the answer before any Outcome exists for it, so no reply or timer can write to it
// afterwards.
void showFileNotExist(const AIChatInfoModelRef& answer)
{
    conversation().setIsAILoading(false);
    answer->chatResult = appLocalizedString(QStringLiteral("File Not Exist"));
    answer->chatInfoState = AIChatInfoState::failed;
    conversation().modelChanged();
}

void runSummary(const AIChatInfoModelRef& answer)
{
    // False for a directory as well as for a missing path. The test comes before the loading flag
    // is raised and the request is sent.
    if (!QFileInfo(answer->filePath).isFile()) {
        showFileNotExist(answer);
        return;
    }
    conversation().setIsAILoading(true);
    ZQAIRequestServerManager::defaultManager().extractSummary(answer->filePath,
                                                              Outcome::start(answer, writeAnswer));
}

void runText(const AIChatInfoModelRef& answer, bool setsLoading)
{
    ZQAIRequestServerManager& requests = ZQAIRequestServerManager::defaultManager();
    // A run from the input raises the flag; redo passes false and leaves it as it is.
    if (setsLoading)
        conversation().setIsAILoading(true);
    switch (answer->aiConfigType) {
    case AIConfigType::rewrite:
    case AIConfigType::proofread:
        // One request serves both functions: 1 asks for proofreading, 0 for rewriting.
        requests.aiRewriting(answer->uploadContent, answer->aiConfigType == AIConfigType::proofread ? 1 : 0,
                             Outcome::start(answer, writeAnswer));
        break;
    case AIConfigType::deepThink:
        requests.aiPonder(answer->uploadContent, Outcome::start(answer, writeAnswer));
        break;
    default:
        break;
    }
}

void runTranslate(const AIChatInfoModelRef& answer)
{
    ZQAIRequestServerManager& requests = ZQAIRequestServerManager::defaultManager();
    // The path alone decides between file and text. Since redo copies it, a repeated file
    // translation uploads again and waits for confirmation again.
    if (!answer->filePath.isEmpty()) {
        if (!QFileInfo(answer->filePath).isFile()) {
            showFileNotExist(answer);
            return;
        }
        // The upload does not take the languages; they wait in the answer until continueTranslate
        // sends them.
        requests.uploadTranslateFile(answer->filePath, Outcome::start(answer, writeUpload));
        return;
    }
    requests.aiMemberTranslationTextTransReqWithQ(answer->uploadContent,
                                                  ZQAIRequestServerManager::aiLanguageCode(answer->translateFromLanguage),
                                                  ZQAIRequestServerManager::aiLanguageCode(answer->translateToLanguage),
                                                  Outcome::start(answer, writeAnswer));
}

void run(const AIChatInfoModelRef& answer, bool fromInput)
{
    switch (answer->aiConfigType) {
    case AIConfigType::summarize:
        runSummary(answer);
        break;
    case AIConfigType::rewrite:
    case AIConfigType::proofread:
    case AIConfigType::deepThink:
        runText(answer, fromInput);
        break;
    case AIConfigType::translate:
        runTranslate(answer);
        break;
    case AIConfigType::none:
        break;
    }
}

}  // namespace

QString AIChatRunner::stalledText()
{
    return appLocalizedString(QStringLiteral("The request took too long. Please try again."));
}

void AIChatRunner::setStallLimitMs(int milliseconds)
{
    g_stallLimitMs = milliseconds;
}

int AIChatRunner::stallLimitMs()
{
    return g_stallLimitMs;
}

void AIChatRunner::send(const AIToolInput& input)
{
    if (input.type == AIConfigType::none)
        return;
    // A summary works on a file in either mode, a translation only when textMode is false. That
    // translation gets a translateAnswer, the one kind cancel accepts; a text translation gets a
    // plain aiAnswer.
    const bool usesFile =
        input.type == AIConfigType::summarize || (input.type == AIConfigType::translate && !input.textMode);
    const AIChatInfoType userKind = usesFile ? AIChatInfoType::userFile : AIChatInfoType::userText;
    AIChatInfoModelRef user = addMessage(input.type, userKind, AIChatInfoState::none);
    AIChatInfoModelRef answer = addMessage(
        input.type, usesFile && input.type == AIConfigType::translate ? AIChatInfoType::translateAnswer
                                                                      : AIChatInfoType::aiAnswer,
        AIChatInfoState::loading);
    // Both messages carry the input, because run and redo read it from the answer and not from the
    // user's message.
    for (AIChatInfoModel* model : {user.get(), answer.get()}) {
        if (usesFile)
            model->filePath = input.filePath;
        else
            model->uploadContent = input.text;
        if (input.type == AIConfigType::translate) {
            model->translateFromLanguage = input.fromLanguage;
            model->translateToLanguage = input.toLanguage;
        }
    }
    // Appended before run, since a missing file fails the answer within that call and its
    // modelChanged must find the answer in the conversation.
    conversation().append(user);
    conversation().append(answer);
    run(answer, true);
}

void AIChatRunner::redo(const AIChatInfoModelRef& pressed)
{
    if (!pressed || pressed->aiConfigType == AIConfigType::none)
        return;
    // The kind is copied too, so a repeated file translation can still be cancelled. The old
    // result is not copied.
    AIChatInfoModelRef answer = addMessage(pressed->aiConfigType, pressed->infoType, AIChatInfoState::loading);
    answer->filePath = pressed->filePath;
    answer->uploadContent = pressed->uploadContent;
    answer->translateFromLanguage = pressed->translateFromLanguage;
    answer->translateToLanguage = pressed->translateToLanguage;
    conversation().append(answer);
    run(answer, false);
}

void AIChatRunner::cancel(const AIChatInfoModelRef& answer)
{
    if (!answer || answer->infoType != AIChatInfoType::translateAnswer)
        return;
    if (answer->chatInfoState != AIChatInfoState::loading && answer->chatInfoState != AIChatInfoState::readyToTranslate)
        return;
    // An answer waiting for confirmation has no request under way, and the upload's outcome has
    // already lowered the flag.
    if (answer->chatInfoState == AIChatInfoState::loading)
        conversation().setIsAILoading(false);
    // Outcome tests for this state before it writes, so setting it is what drops a late reply or
    // timer.
    answer->chatInfoState = AIChatInfoState::cancelled;
    conversation().modelChanged();
}

void AIChatRunner::continueTranslate(const AIChatInfoModelRef& answer)
{
    // The state also guards against a second press: the first call sets loading, so the next one
    // returns here.
    if (!answer || answer->chatInfoState != AIChatInfoState::readyToTranslate)
        return;
    // Taken out first, because the translation's reply overwrites chatResult.
    const QString fileKey = answer->chatResult;
    answer->chatInfoState = AIChatInfoState::loading;
    conversation().modelChanged();
    ZQAIRequestServerManager::defaultManager().aiTranslationFileTranslateHandleWithFileKey(
        fileKey, answer->translateFromLanguage, answer->translateToLanguage, Outcome::start(answer, writeAnswer));
}
