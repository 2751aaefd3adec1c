#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class TPDFSigner;
class VTQPDFX509;

enum TPDFSignatureAlgorithmType : int64_t {
    TPDFSignatureAlgorithmTypeRSA_RSA = 0,
    TPDFSignatureAlgorithmTypeMD2RSA = 1,
    TPDFSignatureAlgorithmTypeMD4RSA = 2,
    TPDFSignatureAlgorithmTypeMD5RSA = 3,
    TPDFSignatureAlgorithmTypeSHA1RSA = 4,
    TPDFSignatureAlgorithmTypeSHA256RSA = 5,
    TPDFSignatureAlgorithmTypeSM3SM2 = 6,
};

// One X.509 certificate: a certificate of a signer's chain, or the one of a digital ID file.
// Every field is copied out at creation, so that views showing it never reach the engine. It also
// asks the certificate's OCSP responder and keeps the user's trusted certificates.
class TPDFSignatureCertificate : public std::enable_shared_from_this<TPDFSignatureCertificate> {
public:
    // The last revocation answer: -2 not asked (or no request could be made), -1 failed or
    // unusable, 0 good, 1 revoked.
    using OCSPCompletion = std::function<void(bool answered, int64_t status)>;

    // Reads the fields of an engine certificate. `owner` keeps the engine certificate alive
    // while this object lives (the engine signature it belongs to); none when this object owns
    // it (isReleaseX509).
    static std::shared_ptr<TPDFSignatureCertificate> initWithCertificate(VTQPDFX509* certificate,
                                                                         std::shared_ptr<void> owner);
    // The certificate of a PKCS#12 digital ID opened with the password; none when the file
    // cannot be read or opened with it.
    static std::shared_ptr<TPDFSignatureCertificate> certificateWithPKCS12Path(const QString& path,
                                                                               const QString& password);
    // A certificate file, PEM or DER; none when it holds no certificate.
    static std::shared_ptr<TPDFSignatureCertificate> certificateWithFilePath(const QString& path);
    ~TPDFSignatureCertificate();
    TPDFSignatureCertificate(const TPDFSignatureCertificate&) = delete;
    TPDFSignatureCertificate& operator=(const TPDFSignatureCertificate&) = delete;

    // --- the fields ---
    QString version() const { return m_version; }
    std::optional<QString> signatureAlgorithmOID() const { return m_signatureAlgorithmOID; }
    TPDFSignatureAlgorithmType signatureAlgorithmType() const { return m_signatureAlgorithmType; }
    std::optional<QString> subject() const { return m_subject; }
    QMap<QString, QString> subjectDict() const { return m_subjectDict; }
    std::optional<QString> issuer() const { return m_issuer; }
    QMap<QString, QString> issuerDict() const { return m_issuerDict; }
    std::optional<QString> serialNumber() const { return m_serialNumber; }
    std::optional<QDateTime> validityStarts() const { return m_validityStarts; }
    std::optional<QDateTime> validityEnds() const { return m_validityEnds; }
    QString dats() const { return m_dats; }
    // Keys "URI" and "Method" ("OCSP", "CA Issuers").
    QList<QMap<QString, QString>> authorityInfoAccess() const { return m_authorityInfoAccess; }
    std::optional<QString> subjectKeyIdentifier() const { return m_subjectKeyIdentifier; }
    // 0x80 digital signature, 0x40 non-repudiation, 0x20 key encipherment, 0x10 data
    // encipherment, 0x08 key agreement, 0x04 certificate signing, 0x02 CRL signing, 0x01 encipher
    // only, 0x8000 decipher only; 0 without the extension.
    int64_t keyUsage() const { return m_keyUsage; }
    std::optional<QString> certificatePolicies() const { return m_certificatePolicies; }
    std::optional<QString> authorityKeyIdentifier() const { return m_authorityKeyIdentifier; }
    QList<QString> CRLDistributionPoints() const { return m_CRLDistributionPoints; }
    std::optional<QString> basicConstraints() const { return m_basicConstraints; }
    QString publicKey() const { return m_publicKey; }
    QString X509Data() const { return m_X509Data; }
    QString SHA1Digest() const { return m_SHA1Digest; }
    QString MD5Digest() const { return m_MD5Digest; }
    std::optional<QString> ocspURL() const { return m_ocspURL; }
    int64_t ocspStatus() const { return m_ocspStatus; }
    void setOcspStatus(int64_t status) { m_ocspStatus = status; }
    bool isTrusted() const { return m_isTrusted; }
    void setIsTrusted(bool trusted) { m_isTrusted = trusted; }
    bool isReleaseX509() const { return m_isReleaseX509; }
    std::shared_ptr<TPDFSigner> signer() const { return m_signer.lock(); }
    void setSigner(const std::shared_ptr<TPDFSigner>& signer) { m_signer = signer; }

    // "C", "ST", "L", "O", "OU", "CN" for 0 to 5; "emailAddress" for any other index.
    static QString subKeyWithIndex(int64_t index);

    // --- revocation, export, trust ---
    // Asks the responder of the certificate's authority information access (POST,
    // "application/ocsp-request"). Without a responder or a request (a certificate outside a
    // signer's chain has no issuer to ask about) the handler hears false and -2 at once, on this
    // thread; otherwise it hears on the main thread: false and -1 when the transfer failed or
    // timed out, true and the status when an answer came.
    void verifyOCSPWithCompletionHandler(OCSPCompletion handler);
    // How long one OCSP transfer may take before it counts as failed; 10 seconds unless set.
    static void setOCSPTransferTimeout(int milliseconds);
    // PEM; false without engine certificate or when the file cannot be written.
    bool exportToFilePath(const QString& path) const;
    // Puts the certificate into the user's trusted certificates, once.
    bool addToTrustedCertificates();
    // Sets isTrusted when the trusted certificates hold this one; never clears it.
    void checkCertificateIsTrusted();

    // Copies the files of `source` (hidden entries and folders left out) into the sub-folder
    // `fileFolder` of the user's trusted certificates, keeping files already there.
    static void setSignCertTrustedFolder(const QString& source, const QString& fileFolder);
    // Removes that sub-folder; `path` is not used.
    static void removeSignCertTrustedFolder(const QString& path, const QString& fileFolder);

    // The engine certificate, for the kit's signature classes; use it only on the engine queue.
    VTQPDFX509* certificate() const { return m_certificate; }

private:
    TPDFSignatureCertificate() = default;
    void fill();

    VTQPDFX509* m_certificate = nullptr;
    std::shared_ptr<void> m_owner;

    QString m_version;
    std::optional<QString> m_signatureAlgorithmOID;
    TPDFSignatureAlgorithmType m_signatureAlgorithmType = TPDFSignatureAlgorithmTypeRSA_RSA;
    std::optional<QString> m_subject;
    QMap<QString, QString> m_subjectDict;
    std::optional<QString> m_issuer;
    QMap<QString, QString> m_issuerDict;
    std::optional<QString> m_serialNumber;
    std::optional<QDateTime> m_validityStarts;
    std::optional<QDateTime> m_validityEnds;
    QString m_dats;
    QList<QMap<QString, QString>> m_authorityInfoAccess;
    std::optional<QString> m_subjectKeyIdentifier;
    int64_t m_keyUsage = 0;
    std::optional<QString> m_certificatePolicies;
    std::optional<QString> m_authorityKeyIdentifier;
    QList<QString> m_CRLDistributionPoints;
    std::optional<QString> m_basicConstraints;
    QString m_publicKey;
    QString m_X509Data;
    QString m_SHA1Digest;
    QString m_MD5Digest;
    std::optional<QString> m_ocspURL;
    int64_t m_ocspStatus = -2;
    bool m_isTrusted = false;
    bool m_isReleaseX509 = false;
    std::weak_ptr<TPDFSigner> m_signer;
};
