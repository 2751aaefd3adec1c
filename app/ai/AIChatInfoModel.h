#pragma once

#include "ai/AIInfoConfig.h"

#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>
#include <memory>

// One message of the AI conversation: what the user sent (a file or a text), an AI answer, or a
// card (the function-choice tip, a function's introduction). A plain record shared between the
// conversation and whoever changes it; used on the GUI thread only.
struct AIChatInfoModel {
    AIChatInfoModel();

    QString chateModelID;
    AIConfigType aiConfigType = AIConfigType::none;
    AIChatInfoType infoType = AIChatInfoType::none;
    QString filePath;
    QString uploadContent;
    // The answer; the error text of a failed request; while an uploaded file waits for its
    // translation, the file key; for a finished file translation, the translated file's address.
    QString chatResult;
    AIChatInfoState chatInfoState = AIChatInfoState::none;
    QString translateFromLanguage;
    QString translateToLanguage;
    int64_t totalChart = 0;  // characters of a file uploaded for translation
    QMap<QString, QString> infoDict;

    // A new tag on every call: the local date and time as "yyyyMMddHHmmss" followed by a random
    // number below 10000 without leading zeros.
    static QString tagString();

    // The introduction of the message's function, translated; empty for no function.
    QString introduceTitle() const;
    QString introduceContent() const;
    // The part of the content that states the limit.
    QString introduceLimit() const;
};

using AIChatInfoModelRef = std::shared_ptr<AIChatInfoModel>;

// Posted, without an object, whenever the conversation or one of its messages changed, so every
// view of it reloads.
inline const QString AIChatInfoChangedNotification = QStringLiteral("AIChatInfoChangedNotification");

// The one conversation of the application: the AI tools window and every document's AI panel
// show it. GUI thread only.
class AIChatInfoManager {
public:
    static AIChatInfoManager& defaultManager();

    // Oldest message first.
    const QList<AIChatInfoModelRef>& modelsArrM() const { return m_models; }
    void setModelsArrM(const QList<AIChatInfoModelRef>& models);
    void append(const AIChatInfoModelRef& model);
    // Tells every view that a message of the list was changed in place.
    void modelChanged();
    // Empties the list; the file path and the loading flag stay.
    void clearData();

    QString currentFilePath() const { return m_currentFilePath; }
    void setCurrentFilePath(const QString& path) { m_currentFilePath = path; }
    bool isAILoading() const { return m_isAILoading; }
    void setIsAILoading(bool loading);

private:
    AIChatInfoManager() = default;

    QList<AIChatInfoModelRef> m_models;
    QString m_currentFilePath;
    bool m_isAILoading = false;
};
