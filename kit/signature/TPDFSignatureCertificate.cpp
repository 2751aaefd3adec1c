#include "signature/TPDFSignatureCertificate.h"

#include "document/TPDFKitUtilities.h"
#include "queues/CTaskQueueManager.h"
#include "signature/TPDFSignatureTrustStore.h"

#include "platform/MainQueue.h"

#include "signature/class_new/VTQPDFSignature.h"
#include "signature/class_new/VTQPDFX509.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUuid>

#include <openssl/crypto.h>

#include <array>
#include <atomic>
#include <fcntl.h>
#include <unistd.h>

namespace {

void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

std::atomic<int> gOCSPTimeout{10000};

struct AlgorithmEntry {
    const char* oid;
    TPDFSignatureAlgorithmType type;
};
constexpr AlgorithmEntry kAlgorithms[] = {
    {"1.2.840.113549.1.1.1", TPDFSignatureAlgorithmTypeRSA_RSA},
    {"1.2.840.113549.1.1.2", TPDFSignatureAlgorithmTypeMD2RSA},
    {"1.2.840.113549.1.1.3", TPDFSignatureAlgorithmTypeMD4RSA},
    {"1.2.840.113549.1.1.4", TPDFSignatureAlgorithmTypeMD5RSA},
    {"1.2.840.113549.1.1.5", TPDFSignatureAlgorithmTypeSHA1RSA},
    {"1.2.840.113549.1.1.11", TPDFSignatureAlgorithmTypeSHA256RSA},
    {"1.2.156.10197.1.501", TPDFSignatureAlgorithmTypeSM3SM2},
};

std::optional<QString> textOrNone(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    return QString::fromStdString(text);
}

// Fourteen digits of UTC date and time and "Z", as the engine gives validity dates.
std::optional<QDateTime> utcDate(const QString& text)
{
    QDateTime date = QDateTime::fromString(text, QStringLiteral("yyyyMMddHHmmss'Z'"));
    if (!date.isValid())
        return std::nullopt;
    date.setTimeSpec(Qt::UTC);
    return date;
}

// "C=DE,O=Org,CN=Ann" and its dictionary, from the components by index.
void buildName(const std::array<std::string, 7>& parts, std::optional<QString>& text, QMap<QString, QString>& dict)
{
    text.reset();
    dict.clear();
    for (int i = 0; i < 7; ++i) {
        if (parts[size_t(i)].empty())
            continue;
        const QString key = TPDFSignatureCertificate::subKeyWithIndex(i);
        const QString value = QString::fromStdString(parts[size_t(i)]);
        const QString pair = key + QLatin1Char('=') + value;
        text = text ? *text + QLatin1Char(',') + pair : pair;
        dict.insert(key, value);
    }
}

QNetworkAccessManager& networkManager()
{
    // Made and used on the main thread only.
    static QNetworkAccessManager* manager = new QNetworkAccessManager;
    return *manager;
}

}  // namespace

std::shared_ptr<TPDFSignatureCertificate> TPDFSignatureCertificate::initWithCertificate(VTQPDFX509* certificate,
                                                                                       std::shared_ptr<void> owner)
{
    if (!certificate)
        return nullptr;
    std::shared_ptr<TPDFSignatureCertificate> made(new TPDFSignatureCertificate);
    made->m_certificate = certificate;
    made->m_owner = std::move(owner);
    made->fill();
    return made;
}

std::shared_ptr<TPDFSignatureCertificate> TPDFSignatureCertificate::certificateWithPKCS12Path(const QString& path,
                                                                                             const QString& password)
{
    const QByteArray file = nimbraKit_UTF8String(path), secret = nimbraKit_UTF8String(password);
    VTQPDFX509* certificate = nullptr;
    onEngine([&] { certificate = VTQPDFSignature::GetX509ByPKCS12Cert(file.constData(), secret.constData()); });
    if (!certificate)
        return nullptr;
    auto made = initWithCertificate(certificate, nullptr);
    made->m_isReleaseX509 = true;
    return made;
}

std::shared_ptr<TPDFSignatureCertificate> TPDFSignatureCertificate::certificateWithFilePath(const QString& path)
{
    const QByteArray file = nimbraKit_UTF8String(path);
    VTQPDFX509* certificate = nullptr;
    onEngine([&] {
        for (const int format : {VTQPDFX509::FORMAT_PEM, VTQPDFX509::FORMAT_DER}) {
            auto* read = new VTQPDFX509(file.constData(), format);
            if (read->GetX509()) {
                certificate = read;
                return;
            }
            delete read;
        }
    });
    if (!certificate)
        return nullptr;
    auto made = initWithCertificate(certificate, nullptr);
    made->m_isReleaseX509 = true;
    return made;
}

TPDFSignatureCertificate::~TPDFSignatureCertificate()
{
    m_signer.reset();
    if (m_isReleaseX509 && m_certificate) {
        VTQPDFX509* certificate = m_certificate;
        onEngine([certificate] { delete certificate; });
    }
    m_certificate = nullptr;
}

void TPDFSignatureCertificate::fill()
{
    int version = 0;
    std::string oid;
    onEngine([&] {
        version = m_certificate->GetVersion();
        oid = m_certificate->GetSignAlgOid();
    });
    m_version = QStringLiteral("v%1").arg(version + 1);
    m_signatureAlgorithmOID = textOrNone(oid);
    for (const AlgorithmEntry& entry : kAlgorithms)
        if (oid == entry.oid) {
            m_signatureAlgorithmType = entry.type;
            break;
        }

    std::array<std::string, 7> subject, issuer;
    std::string serial, starts, ends, subjectKey, authorityKey, publicKey, der, sha1, md5;
    std::vector<std::map<std::string, std::string>> access;
    std::vector<std::string> policies, distribution, ocsp;
    int usage = 0;
    bool hasBasic = false, isCA = false;
    long pathLength = -1;
    onEngine([&] {
        for (int i = 0; i < 7; ++i) {
            subject[size_t(i)] = m_certificate->GetSubject(i);
            issuer[size_t(i)] = m_certificate->GetIssuer(i);
        }
        serial = m_certificate->GetSerialNumber();
        starts = m_certificate->GetValidDate(0);
        ends = m_certificate->GetValidDate(1);
        access = m_certificate->GetAuthorityInfoAccess();
        subjectKey = m_certificate->GetSubjectKeyIdentifier();
        usage = m_certificate->GetKeyUsage();
        policies = m_certificate->GetCertificatePolicies();
        authorityKey = m_certificate->GetAuthorityKeyIdentifier();
        distribution = m_certificate->GetCRLDistributionPoints();
        hasBasic = m_certificate->GetBasicConstraints(&isCA, &pathLength);
        publicKey = m_certificate->GetPublicKey();
        der = m_certificate->GetX509Data();
        sha1 = m_certificate->GetSHA1Digest();
        md5 = m_certificate->GetMD5Digest();
        ocsp = m_certificate->GetOcspUrl();
    });
    buildName(subject, m_subject, m_subjectDict);
    buildName(issuer, m_issuer, m_issuerDict);
    m_serialNumber = textOrNone(serial);
    const QString start = QString::fromStdString(starts).remove(QLatin1Char('\''));
    m_dats = QString::fromStdString(ends).remove(QLatin1Char('\''));
    m_validityStarts = utcDate(start);
    m_validityEnds = utcDate(m_dats);
    for (const auto& entry : access) {
        const auto uri = entry.find("URI");
        if (uri == entry.end() || uri->second.empty())
            continue;
        const auto method = entry.find("Method");
        QMap<QString, QString> item;
        item.insert(QStringLiteral("URI"), QString::fromStdString(uri->second));
        item.insert(QStringLiteral("Method"), method == entry.end() ? QString() : QString::fromStdString(method->second));
        m_authorityInfoAccess.append(item);
    }
    m_subjectKeyIdentifier = textOrNone(subjectKey);
    m_keyUsage = usage & 0xFFFF;
    for (const std::string& policy : policies)
        m_certificatePolicies = m_certificatePolicies ? *m_certificatePolicies + QLatin1Char('\n') + QString::fromStdString(policy)
                                                      : QString::fromStdString(policy);
    m_authorityKeyIdentifier = textOrNone(authorityKey);
    for (const std::string& uri : distribution)
        m_CRLDistributionPoints.append(QString::fromStdString(uri));
    if (hasBasic) {
        std::string text;
        // The engine prints "None" for an absent constraint; a CA's 0 reads "None" here as well.
        onEngine([&] { text = VTQPDFX509::GetBasicConstraints(isCA, pathLength > 0 ? pathLength : -1); });
        m_basicConstraints = QString::fromStdString(text);
    }
    m_publicKey = QString::fromStdString(publicKey);
    m_X509Data = QString::fromStdString(der);
    m_SHA1Digest = QString::fromStdString(sha1);
    m_MD5Digest = QString::fromStdString(md5);
    if (!ocsp.empty())
        m_ocspURL = QString::fromStdString(ocsp.front());
    m_ocspStatus = -2;
}

QString TPDFSignatureCertificate::subKeyWithIndex(int64_t index)
{
    static const char* const keys[] = {"C", "ST", "L", "O", "OU", "CN"};
    if (index < 0 || index > 5)
        return QStringLiteral("emailAddress");
    return QString::fromLatin1(keys[index]);
}

void TPDFSignatureCertificate::setOCSPTransferTimeout(int milliseconds) { gOCSPTimeout = std::max(1, milliseconds); }

void TPDFSignatureCertificate::verifyOCSPWithCompletionHandler(OCSPCompletion handler)
{
    QByteArray url, request;
    if (m_certificate)
        onEngine([&] {
            const auto urls = m_certificate->GetOcspUrl();
            if (urls.empty() || urls.front().empty())
                return;
            url = QByteArray::fromStdString(urls.front());
            unsigned char* bytes = nullptr;
            const int length = m_certificate->GetOCSPRequest(&bytes);
            if (bytes && length > 0)
                request = QByteArray(reinterpret_cast<const char*>(bytes), length);
            OPENSSL_free(bytes);
        });
    if (url.isEmpty() || request.isEmpty()) {
        if (handler)
            handler(false, -2);
        return;
    }
    auto self = shared_from_this();
    orlo::MainQueue::async([self, handler = std::move(handler), url, request] {
        QNetworkRequest post(QUrl::fromEncoded(url));
        post.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/ocsp-request"));
        post.setTransferTimeout(gOCSPTimeout);
        QNetworkReply* reply = networkManager().post(post, request);
        QObject::connect(reply, &QNetworkReply::finished, reply, [self, handler, reply] {
            reply->deleteLater();
            // An HTTP answer of any status is an answer; only a transfer that brought none is not.
            const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
            if (reply->error() != QNetworkReply::NoError && !answered) {
                self->m_ocspStatus = -1;
                if (handler)
                    handler(false, -1);
                return;
            }
            const QByteArray body = reply->readAll();
            int status = -1;
            onEngine([&] {
                status = self->m_certificate->VerifyOCSPResponse(reinterpret_cast<const unsigned char*>(body.constData()),
                                                                 body.size());
            });
            self->m_ocspStatus = status;
            if (handler)
                handler(true, status);
        });
    });
}

bool TPDFSignatureCertificate::exportToFilePath(const QString& path) const
{
    if (!m_certificate)
        return false;
    const QByteArray file = nimbraKit_UTF8String(path);
    bool written = false;
    onEngine([&] { written = m_certificate->ExportToFilePath(file.constData(), VTQPDFX509::FORMAT_PEM); });
    return written;
}

bool TPDFSignatureCertificate::addToTrustedCertificates()
{
    if (!m_certificate)
        return false;
    const QString folder = TPDFSignatureTrustStore::userTrustFolder();
    const QByteArray folderBytes = nimbraKit_UTF8String(folder);
    std::string existing;
    onEngine([&] { existing = VTQPDFSignature::CertPathInPath(folderBytes.constData(), m_certificate); });
    if (!existing.empty()) {
        m_isTrusted = true;
        return true;
    }
    const QString path = QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".crt"));
    // Made private first; the export then writes into it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    if (!exportToFilePath(path)) {
        QFile::remove(path);
        return false;
    }
    m_isTrusted = true;
    return true;
}

void TPDFSignatureCertificate::checkCertificateIsTrusted()
{
    if (!m_certificate)
        return;
    const QByteArray folder = nimbraKit_UTF8String(
        TPDFSignatureTrustStore::rebuildSearchFolder(TPDFSignatureTrustStore::userTrustFolder(), false));
    std::string found;
    onEngine([&] { found = m_certificate->IsExistsAtPath(folder.constData()); });
    if (!found.empty())
        m_isTrusted = true;
}

void TPDFSignatureCertificate::setSignCertTrustedFolder(const QString& source, const QString& fileFolder)
{
    const QString target = QDir(TPDFSignatureTrustStore::userTrustFolder()).filePath(fileFolder);
    if (!TPDFSignatureTrustStore::makePrivateFolder(TPDFSignatureTrustStore::userTrustFolder())
        || !TPDFSignatureTrustStore::makePrivateFolder(target))
        return;
    const QDir to(target);
    for (const QFileInfo& entry :
         QDir(source).entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
        if (!to.exists(entry.fileName()))
            TPDFSignatureTrustStore::copyPrivateFile(entry.filePath(), to.filePath(entry.fileName()));
}

void TPDFSignatureCertificate::removeSignCertTrustedFolder(const QString& path, const QString& fileFolder)
{
    Q_UNUSED(path);
    if (fileFolder.isEmpty() || fileFolder.contains(QLatin1Char('/')) || fileFolder == QLatin1String("..")
        || fileFolder == QLatin1String("."))
        return;
    QDir folder(QDir(TPDFSignatureTrustStore::userTrustFolder()).filePath(fileFolder));
    if (folder.exists())
        folder.removeRecursively();
}
