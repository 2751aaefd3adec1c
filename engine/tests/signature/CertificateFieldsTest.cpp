/*
 * Compares what VTQPDFX509 and Get_CertInfo read from the test certificates with what the openssl
 * command line prints for the same files, and with fixed expected values where the format is our
 * own. x509Says runs the tool, and afterEquals and textLineAfter cut the wanted value out of its
 * output. The tests go from single fields over names and extensions to the combined summary, then
 * cover a certificate that was not loaded and the export to a file. They need openssl on the path,
 * and one comparison also needs a shell with od.
 */
#include "signature/class_new/VTQPDFX509.h"

#include "support/FixtureFolder.h"
#include "support/TestPki.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using orlo::test::pkiFile;

// What `openssl x509 -noout <options>` prints for a file of the test PKI, without the last newline.
std::string x509Says(const std::string& name, const std::vector<std::string>& options)
{
    std::vector<std::string> argv = {"openssl", "x509", "-in", pkiFile(name + ".pem").string(), "-noout"};
    argv.insert(argv.end(), options.begin(), options.end());
    const auto result = orlo::test::runTool(argv);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    std::string out = result.output;
    // Trailing spaces go as well as newlines, so the values can be compared exactly.
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// Turns "serial=1000" into "1000". Without an equals sign find gives npos, npos + 1 wraps to 0 and
// the whole line comes back.
std::string afterEquals(const std::string& line) { return line.substr(line.find('=') + 1); }

// The line of `openssl x509 -text` that follows the heading.
std::string textLineAfter(const std::string& text, const std::string& heading)
{
    std::istringstream in(text);
    // The second getline reads the value line into the same variable. A missing heading, or one on
    // the last line, gives an empty string; a value line that is empty or all spaces would make
    // substr throw.
    for (std::string line; std::getline(in, line);)
        if (line.find(heading) != std::string::npos && std::getline(in, line))
            return line.substr(line.find_first_not_of(' '));
    return {};
}

std::string fieldsHexOfFile(const std::string& name)
{
    std::ifstream in(pkiFile(name), std::ios::binary);
    std::string out;
    char c;
    while (in.get(c)) {
        char buf[4];
        // Bytes 30 82 become "30:82". The cast keeps bytes from 80 up from being sign-extended,
        // which would print as FFFFFF80 and not fit; four chars hold the colon, two digits and the
        // terminator.
        std::snprintf(buf, sizeof buf, "%s%02X", out.empty() ? "" : ":", static_cast<unsigned char>(c));
        out += buf;
    }
    return out;
}

TEST(CertificateFields, VersionSerialDatesAndDigestsReadAsOpensslPrintsThem)
{
    for (const std::string name : {"good", "bigserial", "plain", "ec", "root"}) {
        SCOPED_TRACE(name);
        VTQPDFX509 cert(pkiFile(name + ".pem").c_str(), VTQPDFX509::FORMAT_PEM);
        ASSERT_NE(cert.GetX509(), nullptr);
        const std::string text = x509Says(name, {"-text"});
        // Certificates store the version counted from 0, so a stored 2 must appear as "Version: 3
        // (0x2)".
        EXPECT_NE(text.find("Version: " + std::to_string(cert.GetVersion() + 1) + " (0x" +
                            std::to_string(cert.GetVersion()) + ")"),
                  std::string::npos);
        EXPECT_EQ(cert.GetSerialNumber(), afterEquals(x509Says(name, {"-serial"})));
        EXPECT_EQ(cert.GetSHA1Digest(), afterEquals(x509Says(name, {"-fingerprint", "-sha1"})));
        EXPECT_EQ(cert.GetMD5Digest(), afterEquals(x509Says(name, {"-fingerprint", "-md5"})));
        // The certificate was loaded from PEM, yet its data must equal the separate DER file byte
        // for byte.
        EXPECT_EQ(cert.GetX509Data(), fieldsHexOfFile(name + ".der"));
        // 2026-12-28 06:38:18Z -> 20261228063818Z
        for (int which : {0, 1}) {
            std::string iso = afterEquals(x509Says(name, {which == 0 ? "-startdate" : "-enddate", "-dateopt", "iso_8601"}));
            // Only the digits and the final Z remain, which is the form GetValidDate returns.
            iso.erase(std::remove_if(iso.begin(), iso.end(), [](char c) { return c == '-' || c == ':' || c == ' '; }),
                      iso.end());
            EXPECT_EQ(cert.GetValidDate(which), iso);
        }
    }
    // A leading byte of 80 would read as negative in DER, so the encoding puts a 00 before it. The
    // result must show neither that 00 nor a minus sign.
    VTQPDFX509 big(pkiFile("bigserial.der").c_str(), VTQPDFX509::FORMAT_DER);
    EXPECT_EQ(big.GetSerialNumber(), "80FF00112233445566") << "top bit set, still positive";
    VTQPDFX509 plain(pkiFile("plain.pem").c_str(), VTQPDFX509::FORMAT_PEM);
    EXPECT_EQ(plain.GetVersion(), 0);
}

TEST(CertificateFields, NameAttributesByIndex)
{
    VTQPDFX509 cert(pkiFile("good.pem").c_str(), VTQPDFX509::FORMAT_PEM);
    // The utf8 option keeps the umlauts as plain UTF-8, and sep_comma_plus joins the parts without
    // spaces. The comparison below pins the fixture, including its two OU entries.
    const std::string subject = x509Says("good", {"-subject", "-nameopt", "utf8,sep_comma_plus"});
    EXPECT_EQ(subject, "subject=C=DE,ST=Berlin,L=Berlin,O=Orlo Test,OU=Signing,OU=Quality,CN=Jürgen Grüße,"
                       "emailAddress=jg@example.test");
    // The index selects the attribute in the order C, ST, L, O, OU, CN, email address. For a
    // repeated attribute the first value wins, so index 4 gives "Signing" and not "Quality".
    const char* const expected[] = {"DE", "Berlin", "Berlin", "Orlo Test", "Signing", "Jürgen Grüße", "jg@example.test"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(cert.GetSubject(i), expected[i]) << i;
    EXPECT_EQ(cert.GetIssuer(5), "Orlo Test Intermediate");
    // An attribute the issuer lacks and an index outside 0 to 6 both give an empty string, not an
    // error.
    EXPECT_EQ(cert.GetIssuer(4), "");
    EXPECT_EQ(cert.GetIssuer(7), "");
    EXPECT_EQ(cert.GetSubject(-1), "");
    // Unlike GetSubject, this returns every value of a repeated attribute. The second argument 1
    // reads the subject; a value of 2 selects no name and gives an empty list.
    EXPECT_EQ(cert.GetIssuersOrSubjects(4, 1), (std::vector<std::string> {"Signing", "Quality"}));
    EXPECT_EQ(cert.GetIssuersOrSubjects(3, 0), (std::vector<std::string> {"Orlo Test"}));
    EXPECT_TRUE(cert.GetIssuersOrSubjects(4, 2).empty());
    EXPECT_TRUE(cert.GetIssuersOrSubjects(7, 1).empty());
}

TEST(CertificateFields, ExtensionsReadAsOpensslPrintsThem)
{
    VTQPDFX509 good(pkiFile("good.pem").c_str(), VTQPDFX509::FORMAT_PEM);
    const std::string text = x509Says("good", {"-text"});
    // 0x80 is digital signature and 0x40 non repudiation, together 0xC0; the next check confirms
    // both names in openssl's text.
    EXPECT_EQ(good.GetKeyUsage(), 0xC0);
    EXPECT_EQ(textLineAfter(text, "X509v3 Key Usage"), "Digital Signature, Non Repudiation");
    EXPECT_EQ(good.GetExtKeyUsage(), 0x0A);
    EXPECT_EQ(good.GetNetscapeCertType(), 0xA0);
    EXPECT_EQ(good.GetSubjectKeyIdentifier(), textLineAfter(text, "Subject Key Identifier"));
    EXPECT_EQ(good.GetAuthorityKeyIdentifier(), textLineAfter(text, "Authority Key Identifier"));
    VTQPDFX509 inter(pkiFile("inter.pem").c_str(), VTQPDFX509::FORMAT_PEM);
    // A certificate names its issuer's key by that key's identifier, so this also shows that good
    // was issued with inter's key.
    EXPECT_EQ(good.GetAuthorityKeyIdentifier(), inter.GetSubjectKeyIdentifier());
    EXPECT_EQ(good.GetCRLDistributionPoints(), (std::vector<std::string> {"http://127.0.0.1:9/inter.crl"}));
    EXPECT_NE(text.find("URI:http://127.0.0.1:9/inter.crl"), std::string::npos);
    EXPECT_EQ(good.GetCertificatePolicies(), (std::vector<std::string> {"1.3.6.1.4.1.55555.1.2", "2.23.140.1.2.1"}));
    EXPECT_NE(text.find("Policy: 1.3.6.1.4.1.55555.1.2"), std::string::npos);
    const auto aia = good.GetAuthorityInfoAccess();
    // Stops before aia[0] and aia[1] are read. The lookups use at, so a missing key throws and
    // fails the test instead of adding an empty entry.
    ASSERT_EQ(aia.size(), 2u);
    EXPECT_EQ(aia[0].at("URI"), "http://127.0.0.1:9/ocsp");
    EXPECT_EQ(aia[0].at("Method"), "OCSP");
    EXPECT_EQ(aia[0].at("Nid"), "1.3.6.1.5.5.7.48.1");
    EXPECT_EQ(aia[1].at("Method"), "CA Issuers");
    EXPECT_NE(text.find("OCSP - URI:http://127.0.0.1:9/ocsp"), std::string::npos);
    // Of the two access entries only the OCSP one may be returned; the CA Issuers address must be
    // left out.
    EXPECT_EQ(good.GetOcspUrl(), (std::vector<std::string> {"http://127.0.0.1:9/ocsp"}));
    EXPECT_EQ(good.GetSignAlgOid(), "1.2.840.113549.1.1.11");

    VTQPDFX509 responder(pkiFile("ocsp.pem").c_str(), VTQPDFX509::FORMAT_PEM);
    // 0x01 for server authentication plus 0x20 for OCSP signing, the two usages openssl names in
    // the next check.
    EXPECT_EQ(responder.GetExtKeyUsage(), 0x21);
    EXPECT_EQ(textLineAfter(x509Says("ocsp", {"-text"}), "Extended Key Usage"), "TLS Web Server Authentication, OCSP Signing");

    VTQPDFX509 ec(pkiFile("ec.pem").c_str(), VTQPDFX509::FORMAT_PEM);
    // 1 means an elliptic curve key and 0 an RSA key.
    EXPECT_EQ(ec.GetKeyType(), 1);
    EXPECT_EQ(good.GetKeyType(), 0);
    // The key in the algorithm's own encoding is the tail of the SubjectPublicKeyInfo.
    for (auto* cert : {&good, &ec}) {
        // The pipeline takes the public key out as PEM, converts it to DER and dumps it as hex.
        // The -v matters: without it od replaces repeated lines with a star and bytes would be
        // missing.
        const std::string spki = orlo::test::runTool({"sh", "-c", "openssl x509 -in '" +
                                                      pkiFile(cert == &ec ? "ec.pem" : "good.pem").string() +
                                                      "' -noout -pubkey | openssl pkey -pubin -outform DER | od -An -tx1 -v"}).output;
        std::string hex;
        for (char c : spki)
            if (std::isxdigit(static_cast<unsigned char>(c)))
                hex += static_cast<char>(std::toupper(c));
        std::string ours = cert->GetPublicKey();
        ours.erase(std::remove(ours.begin(), ours.end(), ':'), ours.end());
        // An empty key would equal an empty tail and pass the comparison below unnoticed.
        ASSERT_FALSE(ours.empty());
        EXPECT_EQ(hex.substr(hex.size() - ours.size()), ours);
    }
}

TEST(CertificateFields, BasicConstraintsKeepAPathLengthOfZero)
{
    struct Case {
        const char* name;
        bool present;
        bool ca;
        long pathLength;
        const char* text;
    };
    // A path length of -1 means that no limit is given, while 0 is a real limit: inter has to read
    // "0" and root "None". The plain certificate has no such extension at all, hence no text.
    const Case cases[] = {
        {"inter", true, true, 0, "Subject Type=CA; Path Length Constraint=0"},
        {"root", true, true, -1, "Subject Type=CA; Path Length Constraint=None"},
        {"good", true, false, -1, "Subject Type=End Entity; Path Length Constraint=None"},
        {"plain", false, false, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VTQPDFX509 cert(pkiFile(std::string(c.name) + ".pem").c_str(), VTQPDFX509::FORMAT_PEM);
        bool ca = false;
        long pathLength = -1;
        ASSERT_EQ(cert.GetBasicConstraints(&ca, &pathLength), c.present);
        // Both output pointers may be null when only the presence of the extension matters.
        EXPECT_TRUE(cert.GetBasicConstraints(nullptr, nullptr) == c.present);
        if (!c.present)
            continue;
        EXPECT_EQ(ca, c.ca);
        EXPECT_EQ(pathLength, c.pathLength);
        // This overload builds the text from the two values alone and separates the parts with ";
        // ", whereas the summary tested further down uses ";" without the space.
        EXPECT_EQ(VTQPDFX509::GetBasicConstraints(ca, pathLength), c.text);
    }
    // Confirms through openssl that the fixture really carries a limit of 0, so the case above
    // tests what it claims.
    EXPECT_NE(x509Says("inter", {"-text"}).find("CA:TRUE, pathlen:0"), std::string::npos);
}

TEST(CertificateFields, SummaryWithAndWithoutExtensions)
{
    VTQPDFX509 good(pkiFile("good.pem").c_str(), VTQPDFX509::FORMAT_PEM);
    VTQPDFSignatureTypes::certinfo_st info;
    // Either pointer being null gives false.
    EXPECT_FALSE(Get_CertInfo(nullptr, &info));
    EXPECT_FALSE(Get_CertInfo(good.GetX509(), nullptr));
    ASSERT_TRUE(Get_CertInfo(good.GetX509(), &info));
    EXPECT_EQ(info.version, "V3");
    EXPECT_EQ(info.serialNumber, "1000");
    EXPECT_EQ(info.keyType, "RSA");
    EXPECT_EQ(info.sigAlgOid, "1.2.840.113549.1.1.11");
    EXPECT_EQ(info.sigAlgName, "SHA256RSA");
    // The summary keeps one OU only and writes the email key in lower case, unlike openssl's line
    // for the same subject.
    EXPECT_EQ(info.subject, "C=DE,ST=Berlin,L=Berlin,O=Orlo Test,OU=Signing,CN=Jürgen Grüße,emailaddress=jg@example.test");
    EXPECT_EQ(info.subjectFields.at("OU"), "Signing");
    // Eight attributes give seven fields, because both OU entries share one key.
    EXPECT_EQ(info.subjectFields.size(), 7u);
    EXPECT_EQ(info.issuer, "C=DE,O=Orlo Test,CN=Orlo Test Intermediate");
    const std::string from = good.GetValidDate(0);  // 20261228063818Z
    // Rebuilds the summary's date from the compact form: 20261228063818Z becomes 2026/12/28
    // 06:38:18 +00'00'.
    EXPECT_EQ(info.validFrom, from.substr(0, 4) + "/" + from.substr(4, 2) + "/" + from.substr(6, 2) + " " +
                                  from.substr(8, 2) + ":" + from.substr(10, 2) + ":" + from.substr(12, 2) + " +00'00'");
    EXPECT_EQ(info.publicKey, good.GetPublicKey());
    EXPECT_EQ(info.x509Data, good.GetX509Data());
    EXPECT_EQ(info.sha1Digest, good.GetSHA1Digest());
    EXPECT_EQ(info.md5Digest, good.GetMD5Digest());
    EXPECT_EQ(info.ext.basicConstraints, "Subject Type=End Entity;Path Length Constraint=None");
    EXPECT_EQ(info.ext.keyUsage, "Digital Signature, Non-Repudiation");
    EXPECT_EQ(info.ext.policies, "POLICIE OID:1.3.6.1.4.1.55555.1.2\r\nPOLICIE OID:2.23.140.1.2.1\r\n");
    EXPECT_EQ(info.ext.crlDistributionPoints, (std::vector<std::string> {"http://127.0.0.1:9/inter.crl"}));
    ASSERT_EQ(info.ext.authorityInfoAccess.size(), 2u);
    EXPECT_EQ(info.ext.authorityInfoAccess[1].oid, "1.3.6.1.5.5.7.48.2");
    EXPECT_EQ(info.ext.authorityInfoAccess[1].uri, "http://127.0.0.1:9/inter.cer");
    EXPECT_EQ(info.ext.netscapeCertType, "SSL client,SMIME(a0)");
    // "%x " per byte: lower case, no leading zero.
    std::string skid;
    std::istringstream bytes(good.GetSubjectKeyIdentifier());
    // The identifier is split at its colons and each byte printed again, so "0A:F3" becomes "a f3
    // ", with the space after the last byte kept.
    for (std::string byte; std::getline(bytes, byte, ':');) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%x ", static_cast<unsigned>(std::stoul(byte, nullptr, 16)));
        skid += buf;
    }
    EXPECT_EQ(info.ext.subjectKeyId, skid);

    VTQPDFX509 inter(pkiFile("inter.pem").c_str(), VTQPDFX509::FORMAT_PEM);
    // The same info is filled again on purpose: anything left from the good certificate would show
    // up in the checks that follow.
    ASSERT_TRUE(Get_CertInfo(inter.GetX509(), &info));
    EXPECT_EQ(info.ext.basicConstraints, "Subject Type=CA;Path Length Constraint=0");
    EXPECT_EQ(info.ext.keyUsage, "Certificate Signature, CRL Signature");
    EXPECT_EQ(info.subjectFields.count("OU"), 0u) << "the fields of the last certificate are gone";

    VTQPDFX509 plain(pkiFile("plain.pem").c_str(), VTQPDFX509::FORMAT_PEM);
    // A version 1 certificate has no extensions, so each extension field filled by inter must be
    // empty again.
    ASSERT_TRUE(Get_CertInfo(plain.GetX509(), &info));
    EXPECT_EQ(info.version, "V1");
    const VTQPDFSignatureTypes::extinfo_st& ext = info.ext;
    EXPECT_TRUE(ext.basicConstraints.empty() && ext.keyUsage.empty() && ext.policies.empty() &&
                ext.authorityInfoAccess.empty() && ext.crlDistributionPoints.empty() && ext.subjectKeyId.empty() &&
                ext.authorityKeyId.empty() && ext.netscapeCertType.empty());
    EXPECT_EQ(info.sha1Digest, afterEquals(x509Says("plain", {"-fingerprint", "-sha1"})));
    // 16 bytes make 32 digits and 15 colons, 47 characters.
    EXPECT_EQ(info.md5Digest.size(), 16u * 3 - 1);
}

TEST(CertificateFields, NoCertificateAnswersAbsentValues)
{
    // Format 2 is neither DER nor PEM, so nothing is loaded although the file exists. Each getter
    // must then answer with its absent value: -1, 0, an empty string or false.
    VTQPDFX509 none(pkiFile("good.pem").c_str(), 2);
    EXPECT_EQ(none.GetX509(), nullptr);
    EXPECT_EQ(none.GetVersion(), -1);
    EXPECT_EQ(none.GetSerialNumber(), "");
    EXPECT_EQ(none.GetKeyType(), -1);
    EXPECT_EQ(none.GetKeyUsage(), 0);
    EXPECT_EQ(none.GetSHA1Digest(), "");
    EXPECT_FALSE(none.GetBasicConstraints(nullptr, nullptr));
    EXPECT_EQ(none.Verify(nullptr, orlo::test::testPki().c_str()), -1);
}

TEST(CertificateFields, ExportWritesDerOrPemOnly)
{
    orlo::test::FixtureFolder dir;
    VTQPDFX509 good(pkiFile("good.pem").c_str(), VTQPDFX509::FORMAT_PEM);
    ASSERT_TRUE(good.ExportToFilePath(dir.file("out.der").c_str(), VTQPDFX509::FORMAT_DER));
    std::ifstream want(pkiFile("good.der"), std::ios::binary);
    std::stringstream wantBytes;
    wantBytes << want.rdbuf();
    // DER is a fixed encoding, so the export can be compared byte for byte. The PEM export is read
    // back and compared by digest instead, which does not depend on the layout of its text.
    EXPECT_EQ(dir.readFile("out.der"), wantBytes.str());
    ASSERT_TRUE(good.ExportToFilePath(dir.file("out.pem").c_str(), VTQPDFX509::FORMAT_PEM));
    VTQPDFX509 again(dir.file("out.pem").c_str(), VTQPDFX509::FORMAT_PEM);
    EXPECT_EQ(again.GetSHA1Digest(), good.GetSHA1Digest());
    EXPECT_FALSE(good.ExportToFilePath(dir.file("out.bin").c_str(), 2));
    // An unknown format has to be refused without leaving even an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.bin")));
}

}  // namespace
