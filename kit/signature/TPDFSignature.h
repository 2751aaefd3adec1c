#pragma once

#include "annotations/TPDFAnnotation.h"

#include <QDateTime>
#include <QMap>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TPDFDocument;
class TPDFSignatureWidgetAnnotation;
class TPDFSigner;
class VTQPDFSignature;
class VTQPDFSigner;

// The DocMDP level of a signature.
enum TPDFSignaturePermissions : int64_t {
    TPDFSignaturePermissionsNoChanges = 1,
    TPDFSignaturePermissionsFormFilling = 2,
    TPDFSignaturePermissionsFormFillingAndAnnotations = 3,
};

// What became of the document after a signature, apart from the signature's own validity.
enum TPDFSignatureDocumentState : int {
    // Not verified yet, or the signed bytes did not verify: nothing can be said of the document.
    TPDFSignatureDocumentStateUnknown = 0,
    // The signature covers the whole file and nothing changed since.
    TPDFSignatureDocumentStateUnchanged = 1,
    // Only form filling, signing or annotating that the certification's level permits followed it.
    TPDFSignatureDocumentStatePermittedChanges = 2,
    // The document was changed after signing: any change after an approval signature, or one a
    // certification's level does not permit.
    TPDFSignatureDocumentStateChanged = 3,
};

// The key usage of a new self-signed digital ID.
enum TPDFCertUsage : int64_t {
    TPDFCertUsageDigitalSignature = 1,
    TPDFCertUsageDataEncryption = 2,
    TPDFCertUsageDigitalSignatureAndDataEncryption = 3,
};

// One digital signature of a document, with its signers. Loading builds the signers and decides
// the trust of their certificates; the signed bytes and the changes made after signing are
// verified only when asked.
class TPDFSignature : public std::enable_shared_from_this<TPDFSignature> {
public:
    // Takes the engine signature of one of the document's signature fields.
    static std::shared_ptr<TPDFSignature> initWithSignature(VTQPDFSignature* signature);
    // The signature of the widget's own field.
    static std::shared_ptr<TPDFSignature> initWithAnnotation(const std::shared_ptr<TPDFSignatureWidgetAnnotation>& widget);
    // A time-stamp signature that belongs to a signer; `owner` keeps what it belongs to alive.
    static std::shared_ptr<TPDFSignature> initWithVTQSignature(VTQPDFSignature* signature, std::shared_ptr<void> owner);
    ~TPDFSignature();
    TPDFSignature(const TPDFSignature&) = delete;
    TPDFSignature& operator=(const TPDFSignature&) = delete;

    VTQPDFSignature* signature() const { return m_signature.get(); }
    bool isAssignment() const { return m_isAssignment; }
    const std::vector<std::shared_ptr<TPDFSigner>>& signers() const { return m_signers; }
    // None before the first verification.
    const std::optional<std::vector<TPDFModifyInfo>>& modifyInfos() const { return m_modifyInfos; }
    // From the last verification: the document's state after the signature, and whether the
    // signed bytes reach the end of the file.
    TPDFSignatureDocumentState documentState() const { return m_documentState; }
    bool coversWholeDocument() const { return m_coversWholeDocument; }

    // Read from the file when first asked; a setter replaces the value kept.
    std::optional<QString> fieldName();
    void setFieldName(std::optional<QString> name) { m_fieldName = std::move(name); }
    // The signature's Name, else the common name of the first signer's certificate.
    std::optional<QString> name();
    void setName(std::optional<QString> name) { m_name = std::move(name); }
    // The signing time; for a time-stamp signature, when its token was made.
    std::optional<QDateTime> date();
    void setDate(std::optional<QDateTime> date) { m_date = std::move(date); }
    std::optional<QString> filter();
    void setFilter(std::optional<QString> filter) { m_filter = std::move(filter); }
    std::optional<QString> subFilter();
    void setSubFilter(std::optional<QString> subFilter) { m_subFilter = std::move(subFilter); }
    std::optional<QString> reason();
    void setReason(std::optional<QString> reason) { m_reason = std::move(reason); }
    std::optional<QString> location();
    void setLocation(std::optional<QString> location) { m_location = std::move(location); }
    // Read on every call: the DocMDP level of a certification signature (one the catalog's /Perms
    // names); any other signature restricts nothing and answers 3.
    TPDFSignaturePermissions permissions() const;
    // Read on every call: whether the catalog names this signature as the document's
    // certification (or the signed revision did). Only a certification permits changes after it;
    // after any other signature every change is one made after signing.
    bool isCertification() const;
    QRectF bounds() const;
    std::shared_ptr<TPDFSignatureWidgetAnnotation> addSignatureWidgetAnnotation() const { return m_widget.lock(); }
    void setAddSignatureWidgetAnnotation(const std::shared_ptr<TPDFSignatureWidgetAnnotation>& widget);

    void loadData();
    void verifySignatureWithDocument(const std::shared_ptr<TPDFDocument>& document) { verifySignatureWithDocument(document, true); }
    // Verifies the first signer over the file's signed bytes (its verdict alone makes the signer
    // verified) and, apart from it, judges the changes made since (documentState); a check that
    // fails or gives no answer leaves the signer unverified.
    void verifySignatureWithDocument(const std::shared_ptr<TPDFDocument>& document, bool checkCertIsTrusted);
    bool verifySignature(const std::shared_ptr<TPDFDocument>& document);
    bool verifyDocument(const std::shared_ptr<TPDFDocument>& document);
    void checkCertificateIsTrusted();
    void verifyTimestamp();
    bool verifyTimestampAuthority();
    std::shared_ptr<TPDFSignatureWidgetAnnotation> signatureWidgetAnnotationWithDocument(const std::shared_ptr<TPDFDocument>& document);
    // The largest value for a field on no page; 0 without an open document.
    uint64_t pageIndexWithDocument(const std::shared_ptr<TPDFDocument>& document) const;

    // Keys "C", "ST", "L", "O", "OU", "CN", "emailAddress" make the subject, in that order.
    static bool generatePKCS12CertWithInfo(const std::optional<QMap<QString, QString>>& info, const QString& password,
                                           const std::optional<QString>& path, TPDFCertUsage usage);
    static QString getSearchDirectoriesWithFolder(const QString& folder);

    // The PDF date of a signing time: an offset (Z, +hh'mm', -hh'mm') makes it that instant,
    // none local time.
    static std::optional<QDateTime> dateFromPDFText(const QByteArray& text);

private:
    TPDFSignature() = default;
    // The search folder with the user's and the kit's trusted certificates, freshly built.
    static QString trustedSearchFolder();
    std::shared_ptr<TPDFSigner> firstSigner() const;
    // Judges the first signer's own certificate against the trusted certificates.
    void checkLeafTrust(const QString& searchFolder);
    // Whether each signer's chain reaches a trusted certificate, and the search folder it was
    // judged against.
    struct TrustCheck {
        std::vector<bool> chains;
        QString searchFolder;
    };
    TrustCheck checkChains(const std::vector<VTQPDFSigner*>& engineSigners) const;
    // Marks the signers the check trusts; the first signer's own certificate is judged when its
    // chain does not reach a trusted one.
    void applyTrust(const TrustCheck& check);
    // Judges every signer again against the trusted certificates as they are now.
    void assessTrust();
    int runTimestampCheck(const TPDFSigner& signer) const;
    // The first signer over the file's signed bytes, or the changes since signing; true for 1.
    bool checkFile(const std::shared_ptr<TPDFDocument>& document, bool signedBytes);

    std::shared_ptr<VTQPDFSignature> m_signature;
    bool m_isAssignment = false;
    std::vector<std::shared_ptr<TPDFSigner>> m_signers;
    std::optional<std::vector<TPDFModifyInfo>> m_modifyInfos;
    TPDFSignatureDocumentState m_documentState = TPDFSignatureDocumentStateUnknown;
    bool m_coversWholeDocument = false;
    std::optional<QString> m_fieldName;
    std::optional<QString> m_name;
    std::optional<QDateTime> m_date;
    std::optional<QString> m_filter;
    std::optional<QString> m_subFilter;
    std::optional<QString> m_reason;
    std::optional<QString> m_location;
    std::weak_ptr<TPDFSignatureWidgetAnnotation> m_widget;
    // For a time-stamp signature: the signature and signer whose token it is; the engine checks
    // a signer's token through them.
    VTQPDFSignature* m_parentSignature = nullptr;
    VTQPDFSigner* m_parentSigner = nullptr;
};
