#pragma once

#include <QDateTime>

#include <memory>
#include <optional>
#include <vector>

class TPDFSignature;
class TPDFSignatureCertificate;
class VTQPDFSigner;

// One signer of a signature: its verification and trust state, its certificate chain and the
// signature of its embedded time stamp.
class TPDFSigner : public std::enable_shared_from_this<TPDFSigner> {
public:
    // The engine signer belongs to its engine signature, which `owner` keeps alive while this
    // object and its certificates live.
    static std::shared_ptr<TPDFSigner> initWithSigner(VTQPDFSigner* signer, std::shared_ptr<void> owner);
    ~TPDFSigner();
    TPDFSigner(const TPDFSigner&) = delete;
    TPDFSigner& operator=(const TPDFSigner&) = delete;

    VTQPDFSigner* signer() const { return m_signer; }
    bool isSignVerified() const { return m_isSignVerified; }
    void setIsSignVerified(bool verified) { m_isSignVerified = verified; }
    bool isCertTrusted() const { return m_isCertTrusted; }
    void setIsCertTrusted(bool trusted) { m_isCertTrusted = trusted; }
    // The issuers from the top of the chain down, then the signer's own certificate; none when
    // the signer carries no certificate.
    const std::optional<std::vector<std::shared_ptr<TPDFSignatureCertificate>>>& certificates() const
    {
        return m_certificates;
    }
    void setCertificates(std::optional<std::vector<std::shared_ptr<TPDFSignatureCertificate>>> certificates)
    {
        m_certificates = std::move(certificates);
    }
    std::shared_ptr<TPDFSignature> timestampSignature() const { return m_timestampSignature; }
    void setTimestampSignature(std::shared_ptr<TPDFSignature> signature) { m_timestampSignature = std::move(signature); }
    // When the signer was last verified.
    std::optional<QDateTime> authenDate() const { return m_authenDate; }
    void setAuthenDate(std::optional<QDateTime> date) { m_authenDate = std::move(date); }

    // Sets the trust of the signer and of every certificate of its chain.
    void markTrusted();

private:
    TPDFSigner() = default;

    VTQPDFSigner* m_signer = nullptr;
    std::shared_ptr<void> m_owner;
    bool m_isSignVerified = false;
    bool m_isCertTrusted = false;
    std::optional<std::vector<std::shared_ptr<TPDFSignatureCertificate>>> m_certificates;
    std::shared_ptr<TPDFSignature> m_timestampSignature;
    std::optional<QDateTime> m_authenDate;
};
