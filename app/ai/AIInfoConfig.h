#pragma once

#include <cstdint>
#include <optional>

// The kinds an entry of the AI chat carries: its tool, what the entry is and how far its request
// has come. Raw values start at 0 with no gaps. The second name of a case is the one the chat
// screens use for it.

enum class AIConfigType : int64_t {
    none = 0,
    summarize = 1,
    rewrite = 2,
    reWriting = rewrite,
    proofread = 3,
    proofreading = proofread,
    translate = 4,
    deepThink = 5,
    ponder = deepThink,
};

enum class AIChatInfoType : int64_t {
    none = 0,
    defaultTip = 1,
    fileInfo = 2,
    userFile = fileInfo,
    stringUpload = 3,
    userText = stringUpload,
    stringResult = 4,
    aiAnswer = stringResult,
    unused = 5,  // no entry is made of this kind
    translateResult = 6,
    translateAnswer = translateResult,
    introduce = 7,
};

enum class AIChatInfoState : int64_t {
    idle = 0,
    none = idle,
    loading = 1,
    failed = 2,
    succeeded = 3,
    finished = succeeded,
    cancelled = 4,
    awaitingConfirmation = 5,
    readyToTranslate = awaitingConfirmation,
};

// The value of a raw number, or none outside the enumeration's range.
std::optional<AIConfigType> aiConfigTypeFromRawValue(int64_t raw);
std::optional<AIChatInfoType> aiChatInfoTypeFromRawValue(int64_t raw);
std::optional<AIChatInfoState> aiChatInfoStateFromRawValue(int64_t raw);
// The state a finished request leaves its entry in.
inline AIChatInfoState aiChatInfoStateForResult(bool success)
{
    return success ? AIChatInfoState::succeeded : AIChatInfoState::failed;
}

// Declared beside the kinds; it holds nothing.
class AIInfoConfig {};
