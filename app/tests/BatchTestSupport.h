#pragma once

// What the batch tests share: the conversion layer's stand-in, and the password question's sheet.

#include "batch/ZQBatchConversion.h"
#include "batch/ZQBatchProcessingPasswordAlertViewController.h"
#include "controls/ComponentButton.h"
#include "platform/MainQueue.h"

#include <QApplication>
#include <QFile>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace batchtest {

// The conversion layer's stand-in: keeps what it was asked and answers as the test says.
class FakeConversions : public ZQBatchConversionQueue {
public:
    QList<ZQBatchConversionRequest> added;
    QList<ZQBatchConversionRequest> listed;
    ZQBatchConversionListener* listener = nullptr;
    int holds = 0;
    int releases = 0;
    int cancels = 0;
    int held = 0;
    // The answer to the n-th added operation: success, or the failure's code.
    std::function<std::pair<bool, std::optional<int>>(int)> answer = [](int) {
        return std::pair<bool, std::optional<int>>(true, std::nullopt);
    };
    // The pages the n-th added operation left out, when it succeeds.
    std::function<QList<int64_t>(int)> skipped = [](int) { return QList<int64_t>(); };

    void add(const ZQBatchConversionRequest& request, Progress progress, Completion completion) override
    {
        added << request;
        const auto [success, code] = answer(int(added.size()) - 1);
        const QString output = request.outputFolderPath + "/" + request.outputFileName + ".docx";
        if (success)
            QFile(output).open(QIODevice::WriteOnly);
        const QList<int64_t> left = success ? skipped(int(added.size()) - 1) : QList<int64_t>();
        orlo::MainQueue::async([progress, completion, success = success, code = code, output, left] {
            progress(1);
            completion(success, code, output, left);
        });
    }
    void addConverts(const QList<ZQBatchConversionRequest>& requests, ZQBatchConversionListener* to) override
    {
        listed = requests;
        listener = to;
    }
    void cancel() override { ++cancels; }
    void holdLibrary() override
    {
        ++holds;
        ++held;
    }
    void releaseLibrary() override
    {
        ++releases;
        held = std::max(0, held - 1);
    }
};

// The password question on screen, if any.
inline ZQBatchProcessingPasswordAlertViewController* passwordQuestion()
{
    // A sheet may sit in its parent window until it is deleted: only a shown one counts.
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* question : top->findChildren<ZQBatchProcessingPasswordAlertViewController*>())
            if (question->isViewLoaded() && question->view()->isVisible())
                return question;
    return nullptr;
}

// Clicks Continue or Cancel of the question on screen; false when none is up.
inline bool answerPasswordQuestion(bool proceed)
{
    ZQBatchProcessingPasswordAlertViewController* question = passwordQuestion();
    if (!question)
        return false;
    ComponentButton* button = proceed ? question->continueButton.data() : question->cancelButton.data();
    button->contendButtonClick(nullptr);
    return true;
}

}  // namespace batchtest
