/*
 * Sends page images one at a time to a cloud text-detection service and turns its JSON reply into
 * text runs with boxes. An operation encodes its image, posts it and parses the reply, telling its
 * delegate of the start, the result, a failure or a cancel. Settings must be in place before it
 * starts, since the endpoint and key are read there. Whichever way a started operation ends,
 * `finish()` fires `onFinished`, and the queue relies on that call to move on to the next one. The
 * network manager belongs to the queue and lives only while there is work.
 */
#include "ocr/engine/ZQGOCROperation.h"

#include "shell/SKKeychain.h"
#include "shell/ZQReplyLimit.h"
#include "shell/ZQServerConfig.h"

#include "platform/SettingsStore.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <utility>
#include <limits>

namespace {

// Service and account together name the stored key; changing either text makes a key saved earlier
// unfindable.
const QString kKeychainService = QStringLiteral("OrloPDF cloud text recognition");
const QString kKeychainAccount = QStringLiteral("api-key");

std::optional<QByteArray> encoded(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality))
        return std::nullopt;
    return bytes;
}

}  // namespace

QUrl ZQGOCRCloudSettings::endpointFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    QUrl url(trimmed.contains(QLatin1String("://")) ? trimmed : QStringLiteral("https://") + trimmed);
    if (!ZQServerConfig::isAcceptedAddress(url.toString()))
        return {};
    return url;
}

ZQGOCRCloudSettings ZQGOCRCloudSettings::load()
{
    ZQGOCRCloudSettings settings;
    settings.endpoint = endpointFromText(orlo::SettingsStore::standard().stringForKey(endpointKey));
    QString key;
    // Zero means the key was read; otherwise `apiKey` keeps its default.
    if (SKKeychain::getPassword(&key, nullptr, kKeychainService, kKeychainAccount) == 0)
        settings.apiKey = key;
    return settings;
}

// An empty key deletes the stored entry instead of saving an empty one.
bool ZQGOCRCloudSettings::storeAPIKey(const QString& key)
{
    if (key.isEmpty())
        return SKKeychain::deletePassword(kKeychainService, kKeychainAccount);
    return SKKeychain::replacePassword(key, kKeychainService, kKeychainAccount);
}

ZQGOCROperation::ZQGOCROperation(const QImage& image, int index) : m_image(image), m_imageIndex(index) {}

ZQGOCROperation::~ZQGOCROperation()
{
    discardTask();
}

void ZQGOCROperation::discardTask()
{
    if (!m_task)
        return;
    // Never inside the reply's own signal: its handler lets go of the reply first. Deleted at
    // once rather than later: a cancel made outside any event (a caller's own loop, the end of
    // the program) would never see a later deletion, and the aborted request's objects in the
    // network thread would outlive the manager.
    QNetworkReply* task = m_task;
    m_task = nullptr;
    // Disconnected before the abort, because `abort()` emits `finished` at once and would
    // otherwise run `replyArrived` in the middle of a cancel or the destructor.
    task->disconnect();
    task->abort();
    delete task;
}

// Data already within the limit comes back untouched, in its own format. Otherwise it is saved as
// JPEG at falling quality, 80 first, then 70 and so on, each pass decoding the output of the one
// before. None when the quality runs out or the data cannot be decoded.
std::optional<QByteArray> ZQGOCROperation::compressImageData(const QByteArray& data, qint64 maxFileSize)
{
    double factor = 0.9;
    QByteArray current = data;
    while (true) {
        if (current.size() <= maxFileSize)
            return current;
        if (!(factor > 0.1))
            return std::nullopt;
        factor -= 0.1;
        QImage image;
        if (!image.loadFromData(current))
            return std::nullopt;
        const auto jpeg = encoded(image, "JPEG", std::clamp(int(float(factor) * 100.0f + 0.5f), 0, 100));
        if (!jpeg)
            return std::nullopt;
        current = *jpeg;
    }
}

std::optional<QByteArray> ZQGOCROperation::base64EncodeImage(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    auto png = encoded(image, "PNG", -1);
    if (!png)
        return std::nullopt;
    // The limit applies to the raw image bytes; base64 then adds about a third.
    if (png->size() > kMaxImageBytes) {
        png = compressImageData(*png, kMaxImageBytes);
        if (!png)
            return std::nullopt;
    }
    const QByteArray flat = png->toBase64();
    QByteArray lines;
    // A break of two bytes per 64 characters is 1/32 of the length: 6400 characters make 100 lines
    // with 99 breaks, 198 bytes, within the 200 + 2 reserved.
    lines.reserve(flat.size() + flat.size() / 32 + 2);
    for (qsizetype at = 0; at < flat.size(); at += 64) {
        if (at > 0)
            lines += "\r\n";
        lines += flat.mid(at, 64);
    }
    return lines;
}

// Holds exactly one request, which is why `responseDataResults` reads only the first response.
// Without languages the hints are left out altogether.
QJsonObject ZQGOCROperation::requestBody(const QByteArray& base64, const std::optional<QStringList>& languages)
{
    QJsonObject request{
        {"image", QJsonObject{{"content", QString::fromLatin1(base64)}}},
        {"features", QJsonArray{QJsonObject{{"type", "TEXT_DETECTION"}, {"maxResults", 10}}}},
    };
    if (languages && !languages->isEmpty())
        request.insert("imageContext", QJsonObject{{"languageHints", QJsonArray::fromStringList(*languages)}});
    return QJsonObject{{"requests", QJsonArray{request}}};
}

// None means the reply is refused and the image counts as failed; an empty annotation array gives
// an empty list, which counts as success.
std::optional<ZQGOCRResultList> ZQGOCROperation::responseDataResults(const QJsonObject& reply)
{
    const QJsonValue responses = reply.value("responses");
    if (!responses.isArray())
        return std::nullopt;
    if (reply.value("error").isObject())
        return std::nullopt;
    const QJsonArray list = responses.toArray();
    if (list.isEmpty() || !list.first().isObject())
        return std::nullopt;
    const QJsonValue annotations = list.first().toObject().value("textAnnotations");
    if (!annotations.isArray())
        return std::nullopt;
    ZQGOCRResultList results;
    for (const QJsonValue& value : annotations.toArray()) {
        ZQGOCRResult result;
        const QJsonObject annotation = value.toObject();
        if (annotation.value("description").isString())
            result.text = annotation.value("description").toString();
        if (annotation.value("locale").isString())
            result.locale = annotation.value("locale").toString();
        // Extremes start at zero: the service leaves out coordinates that are zero.
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        const QJsonArray vertices = annotation.value("boundingPoly").toObject().value("vertices").toArray();
        // Only vertices with both coordinates count. For {}, {x:40}, {x:40, y:20}, {y:20} just the
        // third does, and the zero start still gives the box 0, 0, 40 × 20.
        for (qsizetype i = 0; i < vertices.size(); ++i) {
            const QJsonObject vertex = vertices.at(i).toObject();
            if (!vertex.value("x").isDouble() || !vertex.value("y").isDouble())
                continue;
            const double x = vertex.value("x").toDouble(), y = vertex.value("y").toDouble();
            // A complete first vertex replaces the zero start; otherwise a box away from the
            // origin would stretch back to it.
            if (i == 0) {
                minX = maxX = x;
                minY = maxY = y;
                continue;
            }
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
        result.textBounds = QRectF(minX, minY, maxX - minX, maxY - minY);
        results.append(result);
    }
    return results;
}

void ZQGOCROperation::start(QNetworkAccessManager* network)
{
    // Cancelled while waiting: the delegate has already been told, so only the queue needs to hear
    // of the end.
    if (m_cancelled) {
        finish();
        return;
    }
    // Set before the delegate is called, so that a cancel from inside the start callback finishes
    // the operation at once.
    m_executing = true;
    if (auto d = delegate())
        d->GOCROperationStartOCRImageAtIndex(this, m_imageIndex);
    // The start callback may have cancelled; nothing must be posted then.
    if (m_cancelled || m_finished)
        return;
    const auto base64 = base64EncodeImage(m_image);
    std::optional<ZQGOCRError> refusal;
    // Checked again here because settings can be assigned without passing through
    // `endpointFromText`.
    if (!settings.endpoint.isValid())
        refusal = ZQGOCRError{"ZQGOCROperation", 1, QStringLiteral("No cloud endpoint is set.")};
    else if (!ZQServerConfig::isAcceptedAddress(settings.endpoint.toString()))
        refusal = ZQGOCRError{"ZQGOCROperation", 2,
                              QStringLiteral("The cloud endpoint is refused: only https, or http to 127.0.0.1 or ::1, "
                                             "is used.")};
    // An image that cannot be encoded is reported without an error value, even when the endpoint
    // is refused too. The delegate gets the failure first, then the cancel callback from
    // `cancel()`.
    if (!base64 || refusal) {
        if (auto d = delegate())
            d->GOCROperationFailureOCRImageAtIndex(this, m_imageIndex, base64 ? refusal : std::nullopt);
        cancel();
        return;
    }
    // The service path is appended to the endpoint's own: "/ocr" and "/ocr/" both give
    // "/ocr/v1/images:annotate".
    QUrl url = settings.endpoint;
    url.setPath(url.path().endsWith('/') ? url.path() + QStringLiteral("v1/images:annotate")
                                         : url.path() + QStringLiteral("/v1/images:annotate"));
    QNetworkRequest request(url);
    request.setTransferTimeout(60000);
    // No redirect: the key would go along to wherever it points.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader(kAPIKeyHeader, settings.apiKey.toUtf8());
    m_task = network->post(request, QJsonDocument(requestBody(*base64, selectedLanguages)).toJson(QJsonDocument::Compact));
    ZQReplyLimit::attach(m_task, kMaxReplyBytes);
    // The reply is the connection's context, so deleting it drops the handler; the destructor
    // discards the task, so the captured `this` cannot dangle.
    QObject::connect(m_task, &QNetworkReply::finished, m_task, [this, reply = m_task.data()] { replyArrived(reply); });
}

void ZQGOCROperation::replyArrived(QNetworkReply* reply)
{
    reply->deleteLater();
    // Cleared before any callback, so that `cancel()` finds no task and does not delete the reply
    // while its signal is still running.
    m_task = nullptr;
    const bool tooLarge = ZQReplyLimit::exceeded(reply);
    if (reply->error() == QNetworkReply::OperationCanceledError && !tooLarge)
        return;
    std::optional<ZQGOCRError> error;
    std::optional<ZQGOCRResultList> results;
    // Reads as 0 when no HTTP response came, which tells a transport failure from an HTTP error
    // status.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply with an HTTP error status still carries the service's JSON error, which the
    // parsing below refuses; a transport failure is reported by its code only, since the
    // library's message names the address.
    if (tooLarge) {
        error = ZQGOCRError{QStringLiteral("ZQGOCROperation"), 3, ZQReplyLimit::exceededMessage(reply)};
    } else if (reply->error() != QNetworkReply::NoError && status == 0) {
        error = ZQGOCRError{QStringLiteral("QNetworkReply"), int(reply->error()),
                            QStringLiteral("The recognition service could not be reached (error %1).").arg(int(reply->error()))};
    } else {
        // A body that is not a JSON object leaves both `results` and `error` unset, so the failure
        // is reported without an error value.
        const QJsonDocument json = QJsonDocument::fromJson(ZQReplyLimit::body(reply));
        if (json.isObject())
            results = responseDataResults(json.object());
    }
    if (!error && results) {
        if (auto d = delegate())
            d->GOCROperationFinishOCRImageAtIndex(this, m_imageIndex, *results);
        finish();
    } else {
        if (auto d = delegate())
            d->GOCROperationFailureOCRImageAtIndex(this, m_imageIndex, error);
        cancel();
    }
}

// A running operation ends here. A waiting one is only marked and stays in the queue until its
// turn, when `start()` finishes it without a request.
void ZQGOCROperation::cancel()
{
    if (m_finished)
        return;
    discardTask();
    if (auto d = delegate())
        d->GOCROperationCancelOCRImageAtIndex(this, m_imageIndex);
    if (m_executing)
        finish();
    else
        m_cancelled = true;
}

// Takes effect once, so a delegate that cancels inside the result callback does not advance the
// queue twice.
void ZQGOCROperation::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (onFinished) {
        auto done = std::move(onFinished);
        done();
    }
}

ZQOCROperationQueue& ZQOCROperationQueue::sharedInstance()
{
    static ZQOCROperationQueue queue;
    return queue;
}

// The start is posted to the event loop, so no delegate callback runs inside this call. Several
// adds in a row may post several starts; the check in `startNext()` lets only the first through.
void ZQOCROperationQueue::addOperation(std::shared_ptr<ZQGOCROperation> operation)
{
    m_operations.push_back(std::move(operation));
    if (!m_running)
        QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { startNext(); }, Qt::QueuedConnection);
}

void ZQOCROperationQueue::startNext()
{
    if (m_running)
        return;
    if (m_operations.empty()) {
        // Run out: the manager goes with its connections while the loop still turns. Kept to
        // the end of the program, its network thread could be stopped with their objects in it.
        if (m_network)
            std::exchange(m_network, nullptr)->deleteLater();
        return;
    }
    if (!m_network)
        m_network = new QNetworkAccessManager(QCoreApplication::instance());
    // The running operation also stays at the front of the list until it is done, which lets
    // `cancelAll()` reach it.
    m_running = m_operations.front();
    // A raw pointer, used only for comparison: a shared one would make the operation own itself
    // through its own callback.
    m_running->onFinished = [this, running = m_running.get()] {
        // Posted rather than run directly, since dropping the last reference here could destroy
        // the operation inside its own `finish()`.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [this, running] {
            if (m_running.get() != running)
                return;
            if (!m_operations.empty() && m_operations.front().get() == running)
                m_operations.pop_front();
            m_running.reset();
            startNext();
        }, Qt::QueuedConnection);
    };
    m_running->start(m_network);
}

void ZQOCROperationQueue::cancelAll()
{
    // Iterates over a copy, because delegate callbacks may add operations meanwhile; the copy also
    // keeps each one alive through its cancel.
    const auto operations = m_operations;
    for (const auto& operation : operations)
        operation->cancel();
}
