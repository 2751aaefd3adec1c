/*
 * Builds the update feed's address, fetches it and picks the newest usable item to compare with
 * the running version. checkForUpdates starts one request and keeps its reply and callback as
 * members. When the reply ends, finished clears that state, hands the body to newestItem and
 * reports a Result. A non-null m_reply is what marks a check as running. Both ways of ending move
 * the callback out before calling it, so the callback may start another check.
 */
#include "launch/ZQUpdateChecker.h"

#include "platform/SettingsStore.h"
#include "shell/SKVersionNumber.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <iterator>

namespace {

// Attribute lookups on the enclosure match this URI exactly, so they work whatever prefix the feed
// binds to it.
const QString kSparkleNamespace = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");

// QUrl lowercases the scheme when parsing, so comparing with lowercase names is enough. Relative
// and file URLs fail here.
bool isWebPage(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

// Versions are read by their name alone: feeds differ in their namespace prefix.
bool isVersionName(QStringView name)
{
    return name == QLatin1String("version");
}

}  // namespace

ZQUpdateChecker::ZQUpdateChecker(QObject* parent) : QObject(parent), m_network(new QNetworkAccessManager(this)) {}

bool ZQUpdateChecker::isArm64()
{
    // This asks for the CPU the app is running on, which can differ from the one it was built for.
    return QSysInfo::currentCpuArchitecture() == QLatin1String("arm64");
}

QString ZQUpdateChecker::updateFeedURLString(bool arm64)
{
    QString host = orlo::SettingsStore::standard().stringForKey(kFeedHostKey);
    // Trailing slashes go, so the join below yields exactly one before "download".
    while (host.endsWith(u'/'))
        host.chop(1);
    // The file name goes through translation, so a language can name its own feed; without a
    // translation the key itself is used. On ARM, orlopdf_editorcast.xml becomes
    // orlopdf_editorcast_arm64.xml.
    QString file = QCoreApplication::translate("ZQUpdateChecker", kFeedFileKey.toUtf8().constData());
    if (arm64)
        file.replace(QStringLiteral(".xml"), QStringLiteral("_arm64.xml"));
    return host + QStringLiteral("/download/") + file;
}

// Walks the feed as a stream, filling one item at a time and keeping the best so far, so the order
// of items does not matter. Elements outside an item, such as the channel's own title and link,
// are skipped.
std::optional<ZQUpdateChecker::Item> ZQUpdateChecker::newestItem(const QByteArray& feed)
{
    QXmlStreamReader xml(feed);
    std::optional<Item> newest;
    std::optional<Item> current;
    QUrl enclosure;
    auto finishItem = [&] {
        if (!current)
            return;
        // The enclosure's URL stands in only when the link is missing or empty. A link that is
        // present but not http(s) drops the whole item below.
        if (current->downloadPage.isEmpty())
            current->downloadPage = enclosure;
        // Only a strictly higher version replaces the best one, so of two equal versions the first
        // in the feed stays.
        if (!current->version.isEmpty() && isWebPage(current->downloadPage) &&
            (!newest || SKVersionNumber::compareVersionString(newest->version, current->version) ==
                            SKVersionNumber::OrderedAscending))
            newest = current;
        current.reset();
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringView name = xml.name();
            if (name == QLatin1String("item")) {
                current = Item{};
                enclosure = QUrl();
            } else if (!current) {
                continue;
            } else if (name == QLatin1String("title")) {
                current->title = xml.readElementText();
            } else if (isVersionName(name)) {
                current->version = xml.readElementText().trimmed();
            } else if (name == QLatin1String("shortVersionString")) {
                current->shortVersion = xml.readElementText().trimmed();
            } else if (name == QLatin1String("link")) {
                current->downloadPage = QUrl(xml.readElementText().trimmed());
            } else if (name == QLatin1String("enclosure")) {
                const QXmlStreamAttributes attributes = xml.attributes();
                enclosure = QUrl(attributes.value(QLatin1String("url")).toString());
                // Attributes fill only what is still empty, while the elements above assign
                // unconditionally. A version element therefore wins whether it comes before or
                // after the enclosure.
                if (current->version.isEmpty())
                    current->version = attributes.value(kSparkleNamespace, QLatin1String("version")).toString();
                if (current->shortVersion.isEmpty())
                    current->shortVersion =
                        attributes.value(kSparkleNamespace, QLatin1String("shortVersionString")).toString();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("item")) {
            finishItem();
        }
    }
    // A malformed or cut-off feed yields nothing, even when complete items were read before the
    // error.
    if (xml.hasError())
        return std::nullopt;
    return newest;
}

bool ZQUpdateChecker::checkForUpdates(const QUrl& feed, const QString& currentVersion,
                                      std::function<void(const Result&)> done)
{
    if (m_reply)
        return false;
    m_currentVersion = currentVersion;
    m_done = std::move(done);
    // This failure is reported synchronously: the callback runs before checkForUpdates returns
    // true.
    if (!isWebPage(feed)) {
        Result result;
        result.error = QStringLiteral("No update feed is set.");
        if (auto report = std::exchange(m_done, {}))
            report(result);
        return true;
    }
    QNetworkRequest request(feed);
    request.setTransferTimeout(m_timeout);
    // More than three redirects, or one from https down to http, ends the request with an error.
    request.setMaximumRedirectsAllowed(3);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        // A feed is small; anything this big is not one.
        if (received > kMaxFeedSize && m_reply)
            m_reply->abort();
    });
    connect(m_reply, &QNetworkReply::finished, this, &ZQUpdateChecker::finished);
    return true;
}

void ZQUpdateChecker::finished()
{
    // Clearing m_reply first lets the callback at the end start a new check.
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    // Deletion is deferred because this runs inside the reply's own signal and the reply is still
    // read below.
    reply->deleteLater();
    Result result;
    if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString();
        // These errors count as not reaching the server. OperationCanceledError is among them
        // because Qt reports an expired transfer timeout that way. An HTTP error such as 404 keeps
        // its text but leaves unreachable false.
        static constexpr QNetworkReply::NetworkError unreachable[] = {
            QNetworkReply::HostNotFoundError, QNetworkReply::ConnectionRefusedError, QNetworkReply::TimeoutError,
            QNetworkReply::TemporaryNetworkFailureError, QNetworkReply::NetworkSessionFailedError,
            QNetworkReply::UnknownNetworkError, QNetworkReply::OperationCanceledError};
        result.unreachable = std::find(std::begin(unreachable), std::end(unreachable), reply->error()) != std::end(unreachable);
    } else if (const std::optional<Item> item = newestItem(reply->readAll()); !item) {
        // Covers both broken XML and a feed without a single usable item; the outcome stays at its
        // default, Failed.
        result.error = QStringLiteral("The update feed could not be read.");
    } else {
        result.item = *item;
        // An equal or higher running version counts as up to date.
        result.outcome = SKVersionNumber::compareVersionString(m_currentVersion, item->version) ==
                                 SKVersionNumber::OrderedAscending
                             ? Outcome::UpdateAvailable
                             : Outcome::UpToDate;
    }
    if (auto report = std::exchange(m_done, {}))
        report(result);
}
