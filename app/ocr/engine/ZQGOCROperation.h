#pragma once

// The cloud text recogniser for one image: one "images:annotate" request with text detection
// (and language hints when languages are chosen) to the configured endpoint, the reply turned
// into runs. Operations run on the GUI thread, one after the other, on ZQOCROperationQueue.

#include "ocr/engine/ZQGOCRResult.h"

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class ZQGOCROperation;

class ZQGOCROperationDelegate {
public:
    virtual ~ZQGOCROperationDelegate() = default;
    virtual void GOCROperationStartOCRImageAtIndex(ZQGOCROperation*, int) {}
    virtual void GOCROperationFinishOCRImageAtIndex(ZQGOCROperation*, int, const ZQGOCRResultList&) {}
    virtual void GOCROperationFailureOCRImageAtIndex(ZQGOCROperation*, int, const std::optional<ZQGOCRError>&) {}
    virtual void GOCROperationCancelOCRImageAtIndex(ZQGOCROperation*, int) {}
};

// Where the cloud requests go. The endpoint is a base address ("https://vision.example.com");
// a bare host name is taken as HTTPS, and plain HTTP is taken only to the loopback address, so
// that neither the page images nor the key cross the network in clear text. Both are empty until
// the user sets them; the key is kept in the user's keyring and sent in a request header, never in
// the settings file, an address, a log or an error message.
struct ZQGOCRCloudSettings {
    QUrl endpoint;
    QString apiKey;

    // The endpoint from the setting "OCRCloudEndpoint" and the key from the keyring.
    static ZQGOCRCloudSettings load();
    static bool storeAPIKey(const QString& key);
    static inline const QString endpointKey = QStringLiteral("OCRCloudEndpoint");
    static QUrl endpointFromText(const QString& text);
};

class ZQGOCROperation {
public:
    ZQGOCROperation(const QImage& image, int index);
    ~ZQGOCROperation();
    ZQGOCROperation(const ZQGOCROperation&) = delete;
    ZQGOCROperation& operator=(const ZQGOCROperation&) = delete;

    // Held weakly: a delegate that is gone, or cleared, hears nothing more.
    std::weak_ptr<ZQGOCROperationDelegate> operationDelegate;
    std::optional<QStringList> selectedLanguages;
    ZQGOCRCloudSettings settings;

    int imageIndex() const { return m_imageIndex; }
    bool isCancelled() const { return m_cancelled; }
    bool isExecuting() const { return m_executing; }
    bool isFinished() const { return m_finished; }

    // Sends the request; an operation cancelled while waiting finishes without a word.
    void start(QNetworkAccessManager* network);
    void cancel();

    // The image as base64 of its PNG, or of a JPEG when the PNG is over 4 MiB; none when it
    // cannot be encoded or brought under the limit. Lines of 64 characters, CR LF between.
    static std::optional<QByteArray> base64EncodeImage(const QImage& image);
    // JPEG passes at falling quality until the data fits; none when no pass brings it under.
    static std::optional<QByteArray> compressImageData(const QByteArray& data, qint64 maxFileSize);
    static QJsonObject requestBody(const QByteArray& base64, const std::optional<QStringList>& languages);
    // The runs of a reply; none when it holds no usable list.
    static std::optional<ZQGOCRResultList> responseDataResults(const QJsonObject& reply);

    static constexpr qint64 kMaxImageBytes = 4194304;
    // The most a reply may hold: the runs of one page image.
    static constexpr qint64 kMaxReplyBytes = 16 * 1024 * 1024;
    // The header that carries the key.
    static inline constexpr char kAPIKeyHeader[] = "X-Goog-Api-Key";

    // Called when the operation has finished, for the queue.
    std::function<void()> onFinished;

private:
    void replyArrived(QNetworkReply* reply);
    // Aborts and deletes the request in flight, if any, without a word from it.
    void discardTask();
    void finish();
    std::shared_ptr<ZQGOCROperationDelegate> delegate() const { return operationDelegate.lock(); }

    QImage m_image;
    int m_imageIndex = 0;
    bool m_cancelled = false;
    bool m_executing = false;
    bool m_finished = false;
    QPointer<QNetworkReply> m_task;
};

// The shared serial queue of cloud operations; GUI thread only.
class ZQOCROperationQueue {
public:
    static ZQOCROperationQueue& sharedInstance();

    void addOperation(std::shared_ptr<ZQGOCROperation> operation);
    const std::deque<std::shared_ptr<ZQGOCROperation>>& operations() const { return m_operations; }
    void cancelAll();

private:
    void startNext();

    std::deque<std::shared_ptr<ZQGOCROperation>> m_operations;
    std::shared_ptr<ZQGOCROperation> m_running;
    QNetworkAccessManager* m_network = nullptr;
};
