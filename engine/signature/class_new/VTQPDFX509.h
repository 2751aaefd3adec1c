#pragma once

// The engine's X.509 certificate: every field as plain text or flags, the chain against a folder
// of trusted certificates, and the OCSP request and answer for the certificate.

#include "signature/class_new/VTQPDFSignatureTypes.h"

#include <openssl/ocsp.h>
#include <openssl/x509.h>

#include <map>
#include <string>
#include <vector>

class VTQPDFX509 {
public:
    enum Format_Type { FORMAT_DER = 0, FORMAT_PEM = 1 };

    explicit VTQPDFX509(X509* certificate);
    VTQPDFX509(const char* path, int format);
    ~VTQPDFX509();
    VTQPDFX509(const VTQPDFX509&) = delete;
    VTQPDFX509& operator=(const VTQPDFX509&) = delete;

    X509* GetX509() const { return m_cert; }
    const std::vector<VTQPDFX509*>& GetChain() const { return m_chain; }

    int GetVersion() const;
    std::string GetSerialNumber() const;
    std::string GetIssuer(int index) const;
    std::string GetSubject(int index) const;
    std::vector<std::string> GetIssuersOrSubjects(int index, int whichName) const;
    std::string GetValidDate(int which) const;
    std::string GetSignAlgOid() const;
    // pathLength receives the pathLenConstraint, or -1 when the extension holds none.
    bool GetBasicConstraints(bool* isCA, long* pathLength) const;
    // "None" only for a negative (absent) path length; a constraint of 0 prints 0.
    static std::string GetBasicConstraints(bool isCA, long pathLength);
    std::string GetAuthorityKeyIdentifier() const;
    std::string GetSubjectKeyIdentifier() const;
    std::vector<std::string> GetCRLDistributionPoints() const;
    std::vector<std::string> GetCertificatePolicies() const;
    std::vector<std::map<std::string, std::string>> GetAuthorityInfoAccess() const;
    int GetNetscapeCertType() const;
    int GetKeyUsage() const;
    int GetExtKeyUsage() const;
    int GetKeyType() const;
    std::string GetPublicKey() const;
    std::string GetX509Data() const;
    std::string GetMD5Digest() const;
    std::string GetSHA1Digest() const;

    int VerifyGetChain(STACK_OF(X509)* untrusted, const char* trustedFolder);
    int Verify(STACK_OF(X509)* untrusted, const char* trustedFolder) const;
    bool ExportToFilePath(const char* path, int format) const;
    std::string IsExistsAtPath(const char* folder) const;

    std::vector<std::string> GetOcspUrl() const;
    // The DER request (with a 16-byte nonce) for the caller to release with OPENSSL_free; 0 when
    // the chain holds no issuer. The request is kept to check the answer's nonce.
    int GetOCSPRequest(unsigned char** buffer);
    // 0 good, 1 revoked, -1 anything else: unknown, unsigned by the issuer or its responder,
    // outside thisUpdate/nextUpdate, or a nonce other than the last request's. nonceMissing,
    // when given, tells whether the answer left out the nonce the request carried.
    int VerifyOCSPResponse(const unsigned char* bytes, long length, bool* nonceMissing = nullptr) const;

private:
    VTQPDFX509* issuerObject() const;

    X509* m_cert = nullptr;
    std::vector<VTQPDFX509*> m_chain;
    bool m_ownsChain = false;
    OCSP_REQUEST* m_lastRequest = nullptr;
};

// The chain verification built (leaf first, owned by the caller), or null when the verification
// objects cannot be made; trusted gets 1 or 0.
STACK_OF(X509)* IsCertInChainAndTrust(X509* cert, STACK_OF(X509)* untrusted, int* trusted,
                                      const char* trustedFolder, const char* unused);
bool SaveX509ToFile(X509* cert, const char* path, int format);
bool Get_CertInfo(X509* cert, VTQPDFSignatureTypes::certinfo_st* info);
void Clear_CertInfo(VTQPDFSignatureTypes::certinfo_st* info);
std::string convertASN1StringToString(const ASN1_STRING* str);
