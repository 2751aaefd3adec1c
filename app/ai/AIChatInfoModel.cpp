/*
 * Gives each chat record its tag and introduction texts, and keeps the conversation that the views
 * show. The three introduction getters pick an entry by the record's function in introductionOf()
 * and translate one piece of it. The manager's methods here report changes through postChange(),
 * which says nothing about what changed, so a view has to read the list again. Records are shared
 * pointers: whoever edits one in place must call modelChanged() afterwards.
 */
#include "ai/AIChatInfoModel.h"

#include "shell/AppLocalizedString.h"

#include "platform/NotificationCenter.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QStringList>

namespace {
// Holds untranslated text; the getters pass it to appLocalizedString(), so a new wording here also
// changes what is asked for there.
struct Introduction {
    const char* title;
    QStringList lines;
    // Repeats a piece of the lines word for word: "limit: 10M or less." occurs in "2.File size
    // limit: 10M or less.". Change both together.
    const char* limit;
};

const QString kEditingLine = QStringLiteral("1.Enter or paste content in the dialog box.");
const QString kCharacterLimit = QStringLiteral("Character limit: Within 2,000 characters.");
const QString kFileSizeLimit = QStringLiteral("File size limit: 10M or less.");

// Deep thinking has no introduction of its own and shows the proofreading one.
std::optional<Introduction> introductionOf(AIConfigType type)
{
    const Introduction proofreading{"Proofread function introduction:",
                                    {kEditingLine, QStringLiteral("2.") + kCharacterLimit,
                                     QStringLiteral("3.Finally click “Send” button to start proofreading.")},
                                    "Character limit: Within 2,000 characters."};
    switch (type) {
    case AIConfigType::none:
        return std::nullopt;
    case AIConfigType::summarize:
        return Introduction{"Summarize function introduction:",
                            {QStringLiteral("1.Select File. The current file is selected by default. You can click "
                                            "the \"Choose File...\" button in the dialog box to select another "
                                            "file. The selected file is displayed above the dialog box."),
                             QStringLiteral("2.") + kFileSizeLimit,
                             QStringLiteral("3.Finally click “Send” button to start summarizing the file.")},
                            "limit: 10M or less."};
    case AIConfigType::rewrite:
        return Introduction{"Rewrite function introduction:",
                            {kEditingLine, QStringLiteral("2.") + kCharacterLimit,
                             QStringLiteral("3.Finally click “Send” button to start rewriting.")},
                            "Character limit: Within 2,000 characters."};
    case AIConfigType::proofread:
    case AIConfigType::deepThink:
        return proofreading;
    case AIConfigType::translate:
        return Introduction{"Translate function introduction:",
                            {QStringLiteral("1.Select the language you want to translate."),
                             QStringLiteral("2.You can translate enter or paste content, or switch to translate "
                                            "file by switching the translation mode in the dialog box."),
                             QStringLiteral("3.To translate a file: ") + kFileSizeLimit,
                             QStringLiteral("4.Finally click “Send” button to start translate.")},
                            "File size limit: 10M or less."};
    }
    // Reached only by a value outside the cases above; it gives empty texts, like none.
    return std::nullopt;
}

void postChange()
{
    orlo::NotificationCenter::defaultCenter().post(AIChatInfoChangedNotification);
}
}  // namespace

AIChatInfoModel::AIChatInfoModel() : chateModelID(tagString()) {}

QString AIChatInfoModel::tagString()
{
    // Fourteen digits of time, then one to four more: a draw of 120037 leaves 37, which makes 16
    // characters. Within one second only the random part tells tags apart.
    const QString date = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    return date + QString::number(QRandomGenerator::system()->generate() % 10000u);
}

QString AIChatInfoModel::introduceTitle() const
{
    const std::optional<Introduction> intro = introductionOf(aiConfigType);
    return intro ? appLocalizedString(QString::fromUtf8(intro->title)) : QString();
}

QString AIChatInfoModel::introduceContent() const
{
    const std::optional<Introduction> intro = introductionOf(aiConfigType);
    // The lines are joined before the translation, so the whole numbered text is translated as one
    // piece.
    return intro ? appLocalizedString(intro->lines.join(QLatin1Char('\n'))) : QString();
}

QString AIChatInfoModel::introduceLimit() const
{
    const std::optional<Introduction> intro = introductionOf(aiConfigType);
    return intro ? appLocalizedString(QString::fromUtf8(intro->limit)) : QString();
}

AIChatInfoManager& AIChatInfoManager::defaultManager()
{
    // Created on first use and not destroyed, so it can still be reached while other static
    // objects are torn down at exit.
    static AIChatInfoManager* manager = new AIChatInfoManager;
    return *manager;
}

void AIChatInfoManager::setModelsArrM(const QList<AIChatInfoModelRef>& models)
{
    m_models = models;
    postChange();
}

void AIChatInfoManager::append(const AIChatInfoModelRef& model)
{
    m_models.append(model);
    postChange();
}

void AIChatInfoManager::modelChanged()
{
    postChange();
}

void AIChatInfoManager::clearData()
{
    // Drops only the list's share of each record: one still held elsewhere, by a running request
    // for instance, stays valid.
    m_models.clear();
    postChange();
}

void AIChatInfoManager::setIsAILoading(bool loading)
{
    // Setting the same value again posts nothing, which spares the views a reload.
    if (m_isAILoading == loading)
        return;
    m_isAILoading = loading;
    postChange();
}
