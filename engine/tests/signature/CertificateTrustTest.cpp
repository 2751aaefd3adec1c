/*
 * Checks how a certificate is judged against a stack of untrusted certificates and a folder of
 * trusted ones, and which issuers are kept as its chain. Each trust case builds its own folder,
 * runs the plain verdict first and then the one that stores the chain, because the second leaves
 * state in the certificate object. Further tests look up a certificate's own file in a folder and
 * replace the hook that lists the trusted folder. That hook is process-wide and has to be put back
 * afterwards.
 */
#include "signature/class_new/VTQPDFX509.h"
#include "signature/yopenssl/openssl_verfy.h"

#include "support/FixtureFolder.h"
#include "support/TestPki.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using orlo::test::pkiFile;

// Owns the stack and the certificates pushed into it. The verify calls only borrow it: one stack
// serves several calls and is then freed here. With no names it is an empty stack, not null.
struct Untrusted {
    STACK_OF(X509)* certs = sk_X509_new_null();
    explicit Untrusted(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            sk_X509_push(certs, LoadCert(pkiFile(name + ".pem").c_str(), FORMAT_PEM, "untrusted"));
    }
    ~Untrusted() { FreeCertificates(certs); }
};

std::string g_listedFolder;
// Replaces the folder listing: it ignores what the folder holds, hands out the root's full path
// and notes the name it was asked for.
bool listOnlyTheRoot(const char* folder, std::vector<std::string>& paths)
{
    g_listedFolder = folder;
    paths.push_back(pkiFile("root.pem").string());
    return true;
}

TEST(CertificateTrust, ChainAgainstTheTrustedFolder)
{
    struct Case {
        const char* name;
        const char* leaf;
        std::vector<std::string> untrusted;
        std::vector<std::string> folderFiles;  // copied from the PKI into the trusted folder
        bool folderExists;
        int trusted;
        std::vector<std::string> chainSubjects;  // common names of the chain, nearest issuer first
    };
    // Only PEM files in the folder count as trusted, as the DER case shows. A trusted intermediate
    // is enough by itself, and the chain then ends there. The chain is filled on failure as well:
    // the expired leaf gives 0 with both issuers listed, and the empty folder gives 0 with the
    // intermediate. With the intermediate missing, the root cannot be connected to the leaf and
    // the chain stays empty.
    const Case cases[] = {
        {"self-signed PEM in the folder", "root", {}, {"root.pem"}, true, 1, {}},
        {"the same only as DER", "root", {}, {"root.der"}, true, 0, {}},
        {"complete chain", "good", {"inter"}, {"root.pem"}, true, 1, {"Orlo Test Intermediate", "Orlo Test Root"}},
        {"intermediate trusted alone", "good", {}, {"inter.pem"}, true, 1, {"Orlo Test Intermediate"}},
        {"expired leaf", "expired", {"inter"}, {"root.pem"}, true, 0, {"Orlo Test Intermediate", "Orlo Test Root"}},
        {"issuer missing", "good", {}, {"root.pem"}, true, 0, {}},
        {"empty folder", "good", {"inter"}, {}, true, 0, {"Orlo Test Intermediate"}},
        {"no folder", "good", {"inter"}, {}, false, 0, {"Orlo Test Intermediate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orlo::test::FixtureFolder dir;
        // A subfolder, so that the last case can name a folder that does not exist.
        const auto folder = dir.file("trusted");
        if (c.folderExists)
            std::filesystem::create_directory(folder);
        for (const std::string& file : c.folderFiles)
            std::filesystem::copy_file(pkiFile(file), folder / file);
        Untrusted untrusted(c.untrusted);
        VTQPDFX509 cert(pkiFile(std::string(c.leaf) + ".pem").c_str(), VTQPDFX509::FORMAT_PEM);
        EXPECT_EQ(cert.Verify(untrusted.certs, folder.c_str()), c.trusted);
        EXPECT_TRUE(cert.GetChain().empty()) << "Verify keeps no chain";
        EXPECT_EQ(cert.VerifyGetChain(untrusted.certs, folder.c_str()), c.trusted);
        // For the complete chain this collects the intermediate and then the root. Of these two
        // links the first must see 2 - 0 - 1 = 1 issuer and the second 2 - 1 - 1 = 0.
        std::vector<std::string> subjects;
        for (const VTQPDFX509* link : cert.GetChain())
            subjects.push_back(link->GetSubject(5));
        EXPECT_EQ(subjects, c.chainSubjects);
        // Every chain object sees its own issuers.
        for (size_t i = 0; i < cert.GetChain().size(); ++i)
            EXPECT_EQ(cert.GetChain()[i]->GetChain().size(), cert.GetChain().size() - i - 1);
        // The refusal to build again is expected only once a chain is there, so cases that end
        // with an empty chain are left out.
        if (!cert.GetChain().empty()) {
            EXPECT_EQ(cert.VerifyGetChain(untrusted.certs, folder.c_str()), -1) << "the chain is built once";
        }
    }
    // Null for both the stack and the folder is allowed and means not trusted.
    EXPECT_EQ(VTQPDFX509(pkiFile("good.pem").c_str(), VTQPDFX509::FORMAT_PEM).Verify(nullptr, nullptr), 0);
}

TEST(CertificateTrust, FindsTheFileOfTheSameCertificate)
{
    orlo::test::FixtureFolder dir;
    // Sorts first, so the search has to pass over a file that is no certificate and go on.
    dir.writeFile("0-notes.txt", "not a certificate");
    std::filesystem::copy_file(pkiFile("inter.pem"), dir.file("1-inter.pem"));
    std::filesystem::copy_file(pkiFile("root.der"), dir.file("2-root.der"));
    std::filesystem::copy_file(pkiFile("root.pem"), dir.file("3-root.pem"));
    VTQPDFX509 root(pkiFile("root.pem").c_str(), VTQPDFX509::FORMAT_PEM);
    EXPECT_EQ(root.IsExistsAtPath(dir.path().c_str()), dir.file("2-root.der").string()) << "first in name order";
    // Loaded from DER but found as the PEM file: the certificate is compared, not its encoding.
    VTQPDFX509 inter(pkiFile("inter.der").c_str(), VTQPDFX509::FORMAT_DER);
    EXPECT_EQ(inter.IsExistsAtPath(dir.path().c_str()), dir.file("1-inter.pem").string());
    VTQPDFX509 good(pkiFile("good.pem").c_str(), VTQPDFX509::FORMAT_PEM);
    EXPECT_EQ(good.IsExistsAtPath(dir.path().c_str()), "");
    // A folder that cannot be listed gives the same empty string as a certificate that is not
    // found.
    EXPECT_EQ(good.IsExistsAtPath(dir.file("missing").c_str()), "");
}

TEST(CertificateTrust, TrustedFolderIsListedThroughTheHook)
{
    // Takes the current hook when constructed, so it has to stand before the call that sets the
    // new one.
    struct Restore {
        getfiles_forpath before = GetCallBack_GetFiels();
        ~Restore() { SetCallBack_GetFiels(before); }
    } restore;
    SetCallBack_GetFiels(listOnlyTheRoot);
    Untrusted untrusted({"inter"});
    VTQPDFX509 good(pkiFile("good.pem").c_str(), VTQPDFX509::FORMAT_PEM);
    // "host-folder" need not exist, as the paths come from the hook. The leaf reaches the root
    // through the untrusted intermediate.
    EXPECT_EQ(good.Verify(untrusted.certs, "host-folder"), 1);
    EXPECT_EQ(g_listedFolder, "host-folder");
}

}  // namespace
