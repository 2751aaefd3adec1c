#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What every AI operation reports: whether it succeeded, the reply's data object where the
// operation keeps it, and the answer text (or the failure's text).
class ResultWrapper {
public:
    static ResultWrapper initWithSuccess(bool success, const QString& content);
    static ResultWrapper initWithSuccessResultData(bool success, const QJsonObject& resultData);

    bool success = false;
    QJsonObject result;
    QString content;

private:
    ResultWrapper() = default;
};

// The AI operations of the member service, always as the signed-in member. Each operation may
// be started from any thread and calls its completion exactly once, on the request thread (never
// the GUI thread as a rule): screens move to the GUI thread before they touch a view.
class ZQAIRequestServerManager {
public:
    using Completion = std::function<void(const ResultWrapper& result)>;
    // Shows a critical alert with one "OK" button; the download's failures go through it.
    using AlertPresenter = std::function<void(const QString& message)>;

    // The failure text when the service gave none; it is not translated.
    static inline const QString kUnknownError = QStringLiteral("unknown error");

    static inline const QString kTextTransPath = QStringLiteral("/member-system-website/v1/translate/textTrans");
    static inline const QString kCorrectTyposPath = QStringLiteral("/member-system-website/api/correct-typos");
    static inline const QString kRewritePath = QStringLiteral("/member-system-website/api/rewrite");
    static inline const QString kDeepSeekPath = QStringLiteral("/member-system-website/api/deepSeek");
    static inline const QString kFileTranslateHandlePath =
        QStringLiteral("/member-system-website/v1/translate/fileTranslateHandle");
    static inline const QString kFileUploadPath = QStringLiteral("/member-system-website/v1/translate/fileUpload");
    static inline const QString kExtractSummaryPath = QStringLiteral("/member-system-website/api/extract-file-summary");
    static inline const QString kPlatform = QStringLiteral("DMG");

    static ZQAIRequestServerManager& defaultManager();

    // The path of the file the last download writes; the name of the last translated file.
    QString downFileUrl() const;
    QString downFileName() const;
    QStringList fromLanguages() const;
    void setFromLanguages(const QStringList& languages);
    QStringList toLanguages() const;
    void setToLanguages(const QStringList& languages);

    // By state: 0 rewriting, 1 typo correction (the content is the text), 2 and 3 the upload of
    // a document to translate (the content is its path), 4 text translation (from and to are
    // language names or codes), 5 the summary of a document (its path), 6 a free question. Any
    // other state fails at once.
    void aiActionWithContent(const QString& content, int state, const QString& from, const QString& to,
                             Completion complete);
    // State 1 typo correction, any other rewriting.
    void aiMemberRewritingWithContent(const QString& content, int state, Completion complete);
    void aiRewriting(const QString& content, int state, Completion complete);
    void aiMemberPonderWithContent(const QString& content, Completion complete);
    void aiPonder(const QString& content, Completion complete);
    // The codes are sent as given; the text goes without its line breaks.
    void aiMemberTranslationTextTransReqWithQ(const QString& text, const QString& from, const QString& to,
                                              Completion complete);
    // The file key in `content`, the reply's data in `result`.
    void uploadTranslateFile(const QString& filePath, Completion complete);
    // The translated file's address in `content`; `downFileName` is set before the completion.
    void aiTranslationFileTranslateHandleWithFileKey(const QString& fileKey, const QString& from, const QString& to,
                                                     Completion complete);
    void memberAITranslationFileTranslateHandleWithFileKey(const QString& fileKey, const QString& from,
                                                           const QString& to, Completion complete)
    {
        aiTranslationFileTranslateHandleWithFileKey(fileKey, from, to, std::move(complete));
    }
    void extractSummary(const QString& filePath, Completion complete);
    // Downloads an http or https address to the target path: the file is written beside the
    // target and takes its place only once it is complete, so a failure leaves what was there.
    // The target path in `content`; a failure is also shown in an alert. The name is not used.
    void downloadFileWithFilePath(const QString& address, const QString& fileName, const QString& toPath,
                                  Completion complete);

    // The service's code of a language name or of a code; "auto" for anything else.
    static QString aiLanguageCode(const QString& language);
    // The text with every CR LF, LF and CR taken out, the lines run together.
    static QString removingLineBreaks(const QString& text);

    static void setAlertPresenter(AlertPresenter presenter);

private:
    ZQAIRequestServerManager();
    void setDownFileUrl(const QString& path);
    void setDownFileName(const QString& name);
    void sendMemberText(const QString& path, const QJsonObject& body, const QString& token, int timeout,
                        std::function<ResultWrapper(const QByteArray& body)> decode, const Completion& complete);
    void uploadForm(const QString& path, const QString& filePath, bool calculate, const QString& token,
                    std::function<ResultWrapper(const std::optional<QJsonValue>& reply)> decode,
                    const Completion& complete);
    ResultWrapper readTranslateHandleReply(const QByteArray& body);

    mutable QMutex m_mutex;
    QString m_downFileUrl;
    QString m_downFileName;
    QStringList m_fromLanguages;
    QStringList m_toLanguages;
};
