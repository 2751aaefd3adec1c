/*
 * Plain text records for showing one X.509 certificate: the main record holds the extension
 * record, which in turn holds the list of access locations. Get_CertInfo fills them, and an
 * extension the certificate lacks leaves its string or list empty.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

namespace VTQPDFSignatureTypes {

struct auinfoac_st {
    std::string oid;
    std::string method;
    std::string uri;
};

struct extinfo_st {
    std::string basicConstraints;
    std::string keyUsage;
    std::string policies;
    // An entry whose location is not a URI keeps its place with three empty strings.
    std::vector<auinfoac_st> authorityInfoAccess;
    std::vector<std::string> crlDistributionPoints;
    std::string subjectKeyId;
    std::string authorityKeyId;
    std::string netscapeCertType;
};

// One certificate with every field already turned into display text.
struct certinfo_st {
    std::string version;
    std::string serialNumber;
    std::string keyType;
    std::string sigAlgOid;
    std::string sigAlgName;
    std::string issuer;
    std::map<std::string, std::string> issuerFields;
    std::string subject;
    std::map<std::string, std::string> subjectFields;
    std::string validFrom;
    std::string validTo;
    std::string publicKey;
    std::string x509Data;
    std::string sha1Digest;
    std::string md5Digest;
    extinfo_st ext;
};

}  // namespace VTQPDFSignatureTypes
