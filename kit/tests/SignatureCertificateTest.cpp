/*
 * Checks how certificates are read, kept, looked up and asked about, using a small test PKI and
 * the openssl tool as the second opinion. Certificates come in three ways: straight from a PEM
 * file through an engine object, from a PKCS#12 file, or from the signer's chain of a freshly
 * signed document. Engine objects are created, used for signing and deleted on the task queue. The
 * trust tests share the user's trust folder on disk, so those that depend on it reset it first.
 * The OCSP tests run responders on the loopback interface and wait for answers by spinning the
 * event loop.
 */
#include "SignatureTestSupport.h"

#include "queues/CTaskQueueManager.h"

#include "signature/class_new/VTQPDFX509.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <fstream>
#include <set>

using orlo::test::FixtureFolder;
using orlo::test::pkiFile;
using orlo::test::runTool;
using sigtest::qpath;

namespace {

// A certificate of the test PKI read on its own, with no signer and no chain.
std::shared_ptr<TPDFSignatureCertificate> pkiCertificate(const std::string& name)
{
    // The raw pointer is filled in on the engine queue. The call waits for the task, so capturing
    // these locals by reference holds and the pointer is set when the next statement reads it.
    VTQPDFX509* engine = nullptr;
    const std::string path = pkiFile(name + ".pem").string();
    CTaskQueueManager::sharedManager()->submitSyncTask([&] { engine = new VTQPDFX509(path.c_str(), VTQPDFX509::FORMAT_PEM); });
    // Gives the engine object an owner whose deleter goes back to the queue, so that it is
    // destroyed where it was made, whichever thread drops the last reference. The owner is typed
    // void, hence the cast before delete.
    std::shared_ptr<void> owner(engine, [](void* gone) {
        CTaskQueueManager::sharedManager()->submitSyncTask([gone] { delete static_cast<VTQPDFX509*>(gone); });
    });
    // The certificate works through the raw pointer, and the owner passed with it keeps that
    // pointer alive.
    return TPDFSignatureCertificate::initWithCertificate(engine, owner);
}

// What openssl prints for one option of `openssl x509 -noout`, after the "=".
QString opensslField(const std::string& name, const std::vector<std::string>& options)
{
    std::vector<std::string> argv = {"openssl", "x509", "-noout", "-in", pkiFile(name + ".pem").string()};
    argv.insert(argv.end(), options.begin(), options.end());
    const QString out = QString::fromStdString(runTool(argv).output).trimmed();
    // Cuts at the first "=", so a line such as "serial=7A01" gives "7A01". With no "=" in the
    // output, indexOf gives -1 and the whole text comes back, which shows up in the failed
    // comparison.
    return out.mid(out.indexOf('=') + 1);
}

QDateTime opensslDate(const QString& text)
{
    // "Dec 28 13:40:00 2026 GMT", with two spaces before a one-digit day.
    QDateTime date = QDateTime::fromString(text.simplified(), "MMM d HH:mm:ss yyyy 'GMT'");
    // Parsing yields a local time, as GMT is matched only as literal text. This relabels the same
    // clock reading as UTC without shifting it.
    date.setTimeSpec(Qt::UTC);
    return date;
}

// The text of `openssl x509 -text` after the line holding `title`.
QString opensslTextAfter(const std::string& name, const QString& title)
{
    const QStringList lines =
        QString::fromStdString(runTool({"openssl", "x509", "-noout", "-text", "-in", pkiFile(name + ".pem").string()}).output)
            .split('\n');
    // Stops one short of the end so that the following line exists. The first line holding the
    // title wins, and a title that is not found gives a null string.
    for (int i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].contains(title))
            return lines[i + 1].trimmed();
    return {};
}

}  // namespace

// Names, extensions and the algorithm are compared with written-out values, while serial, dates,
// digests and the key identifier are asked of openssl at run time. The good certificate is checked
// in full and the others by a short table.
TEST(SignatureCertificate, FieldsAgreeWithOpenssl)
{
    auto good = pkiCertificate("good");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->version(), "v3");
    EXPECT_EQ(good->signatureAlgorithmOID(), QString("1.2.840.113549.1.1.11"));
    EXPECT_EQ(good->signatureAlgorithmType(), TPDFSignatureAlgorithmTypeSHA256RSA);
    EXPECT_EQ(good->subject(), QString::fromUtf8("C=DE,ST=Berlin,L=Berlin,O=Orlo Test,OU=Signing,CN=Jürgen Grüße,"
                                                 "emailAddress=jg@example.test"));
    EXPECT_EQ(good->subjectDict().value("OU"), "Signing") << "the first of two";
    // Seven different keys: C, ST, L, O, OU, CN and emailAddress. A repeated OU adds no entry.
    EXPECT_EQ(good->subjectDict().size(), 7);
    EXPECT_EQ(good->issuer(), QString("C=DE,O=Orlo Test,CN=Orlo Test Intermediate"));
    // The keys come out sorted, not in the issuer's own order of C, O, CN.
    EXPECT_EQ(good->issuerDict().keys(), (QList<QString>{"C", "CN", "O"}));
    EXPECT_EQ(good->serialNumber(), opensslField("good", {"-serial"}));
    EXPECT_EQ(good->validityStarts(), opensslDate(opensslField("good", {"-startdate"})));
    EXPECT_EQ(good->validityEnds(), opensslDate(opensslField("good", {"-enddate"})));
    EXPECT_FALSE(good->dats().contains('\''));
    EXPECT_EQ(good->SHA1Digest(), opensslField("good", {"-fingerprint", "-sha1"}));
    EXPECT_EQ(good->MD5Digest(), opensslField("good", {"-fingerprint", "-md5"}));
    EXPECT_EQ(good->subjectKeyIdentifier(), opensslTextAfter("good", "Subject Key Identifier"));
    // The bits of the X.509 key usage: 0x80 for digitalSignature and 0x40 for nonRepudiation. The
    // CA rows further down have 0x06, which is keyCertSign 0x04 and cRLSign 0x02.
    EXPECT_EQ(good->keyUsage(), 0xC0);
    EXPECT_EQ(good->certificatePolicies(), QString("1.3.6.1.4.1.55555.1.2\n2.23.140.1.2.1"));
    EXPECT_EQ(good->CRLDistributionPoints(), (QList<QString>{"http://127.0.0.1:9/inter.crl"}));
    // Ends the test on a wrong count, because the entries are indexed below.
    ASSERT_EQ(good->authorityInfoAccess().size(), 2);
    EXPECT_EQ(good->authorityInfoAccess()[0].value("URI"), "http://127.0.0.1:9/ocsp");
    EXPECT_EQ(good->authorityInfoAccess()[0].value("Method"), "OCSP");
    EXPECT_EQ(good->authorityInfoAccess()[1].value("URI"), "http://127.0.0.1:9/inter.cer");
    EXPECT_EQ(good->ocspURL(), QString("http://127.0.0.1:9/ocsp"));
    // The value before anything has been asked. The OCSP test further down gets 0 for good, 1 for
    // revoked and -1 for no answer.
    EXPECT_EQ(good->ocspStatus(), -2);
    EXPECT_EQ(good->basicConstraints(), QString("Subject Type=End Entity; Path Length Constraint=None"));
    // Dumps the DER bytes as hex. The -v matters: without it od folds repeated lines into a "*"
    // and bytes would be lost. Line breaks and double spaces are then collapsed, so " 30 82" turns
    // into "30:82".
    const QString der = QString::fromStdString(
        runTool({"sh", "-c", "openssl x509 -in '" + pkiFile("good.pem").string() + "' -outform DER | od -An -tx1 -v"}).output);
    EXPECT_EQ(good->X509Data(), der.simplified().toUpper().replace(' ', ':'));
    EXPECT_FALSE(good->isTrusted());
    // False for a certificate read through an engine object, true for one opened from a PKCS#12
    // file, as the next test shows.
    EXPECT_FALSE(good->isReleaseX509());
    EXPECT_FALSE(good->signer());

    struct Case {
        const char* name;
        QString version;
        // The algorithm the certificate was signed with, not the kind of key it holds. The ec row
        // has an RSA signature and so gives SHA256RSA.
        TPDFSignatureAlgorithmType type;
        std::optional<QString> subject;
        // Zero where the certificate has no key usage extension, as in the v1 row.
        int64_t keyUsage;
        // Empty, and not a text for an end entity, where the extension itself is absent.
        std::optional<QString> basicConstraints;
    } cases[] = {
        {"root", "v3", TPDFSignatureAlgorithmTypeSHA256RSA, QString("C=DE,O=Orlo Test,CN=Orlo Test Root"), 0x06,
         QString("Subject Type=CA; Path Length Constraint=None")},
        {"inter", "v3", TPDFSignatureAlgorithmTypeSHA256RSA, QString("C=DE,O=Orlo Test,CN=Orlo Test Intermediate"), 0x06,
         QString("Subject Type=CA; Path Length Constraint=None")},
        {"ec", "v3", TPDFSignatureAlgorithmTypeSHA256RSA, QString("CN=EC Leaf"), 0x80,
         QString("Subject Type=End Entity; Path Length Constraint=None")},
        // Signed with ECDSA, whose algorithm the table does not name.
        {"stranger", "v3", TPDFSignatureAlgorithmTypeRSA_RSA, QString("CN=Stranger CA"), 0x06,
         QString("Subject Type=CA; Path Length Constraint=None")},
        {"plain", "v1", TPDFSignatureAlgorithmTypeRSA_RSA, QString("CN=Plain"), 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto certificate = pkiCertificate(c.name);
        ASSERT_TRUE(certificate);
        EXPECT_EQ(certificate->version(), c.version);
        EXPECT_EQ(certificate->signatureAlgorithmType(), c.type);
        EXPECT_EQ(certificate->subject(), c.subject);
        EXPECT_EQ(certificate->keyUsage(), c.keyUsage);
        EXPECT_EQ(certificate->basicConstraints(), c.basicConstraints);
        EXPECT_EQ(certificate->serialNumber(), opensslField(c.name, {"-serial"}));
        EXPECT_EQ(certificate->SHA1Digest(), opensslField(c.name, {"-fingerprint", "-sha1"}));
    }
    // Version 1 certificates carry no extensions, so the getters that read them must give an empty
    // value and not fail.
    EXPECT_FALSE(pkiCertificate("plain")->certificatePolicies());
    EXPECT_TRUE(pkiCertificate("plain")->authorityInfoAccess().isEmpty());
    EXPECT_FALSE(pkiCertificate("plain")->ocspURL());

    // Indexes 0 to 6 name the subject fields in order. Those outside the range, here -1 and 9, get
    // the same answer as 6.
    const std::pair<int64_t, const char*> keys[] = {{-1, "emailAddress"}, {0, "C"}, {1, "ST"}, {2, "L"}, {3, "O"},
                                                    {4, "OU"}, {5, "CN"}, {6, "emailAddress"}, {9, "emailAddress"}};
    for (const auto& [index, key] : keys)
        EXPECT_EQ(TPDFSignatureCertificate::subKeyWithIndex(index), key) << index;
}

// Opens a digital ID, adds its certificate to the user's folder and opens the ID again, so that
// the second object can learn of the trust only from disk.
TEST(SignatureCertificate, DigitalIdsAndTheUsersTrustedCertificates)
{
    FixtureFolder dir;
    // Starts from an empty trust list, so the first check below must come out negative and the
    // folder must end up with one file.
    sigtest::trustOnly({});
    const QString id = QString::fromStdString(signtest::digitalId(dir));
    // A wrong password and a missing file both give null.
    EXPECT_FALSE(TPDFSignatureCertificate::certificateWithPKCS12Path(id, "wrong"));
    EXPECT_FALSE(TPDFSignatureCertificate::certificateWithPKCS12Path(qpath(dir.file("none.p12")), "pw"));
    auto certificate = TPDFSignatureCertificate::certificateWithPKCS12Path(id, "pw");
    ASSERT_TRUE(certificate);
    EXPECT_TRUE(certificate->isReleaseX509());
    EXPECT_EQ(certificate->subjectDict().value("CN"), QString::fromUtf8("Jürgen Grüße"));

    // No chain, so no issuer to ask about: an answer at once, and no traffic.
    bool called = false;
    // The handler runs inside the call here, so its result is checked straight after without
    // spinning the event loop. That is also why it may write to a local.
    certificate->verifyOCSPWithCompletionHandler([&](bool answered, int64_t status) {
        called = true;
        EXPECT_FALSE(answered);
        EXPECT_EQ(status, -2);
    });
    EXPECT_TRUE(called);
    EXPECT_EQ(certificate->ocspStatus(), -2);

    // isTrusted reports the outcome of the last check and is not worked out on reading, so the
    // check has to come first.
    certificate->checkCertificateIsTrusted();
    EXPECT_FALSE(certificate->isTrusted());
    EXPECT_TRUE(certificate->addToTrustedCertificates());
    // Adding the same certificate again also reports success but must leave the folder with the
    // single file counted below.
    EXPECT_TRUE(certificate->addToTrustedCertificates());
    const QStringList trusted = QDir(TPDFSignatureTrustStore::userTrustFolder()).entryList(QDir::Files);
    ASSERT_EQ(trusted.size(), 1) << "added once";
    EXPECT_TRUE(trusted[0].endsWith(".crt"));
    const QFileInfo file(TPDFSignatureTrustStore::userTrustFolder() + "/" + trusted[0]);
    EXPECT_TRUE(file.permissions() & QFile::WriteOwner);
    // The mask covers Qt's permission bits for group and others, so an empty result means that
    // neither may read, write or execute.
    EXPECT_EQ(file.permissions() & 0x00FF, QFileDevice::Permissions()) << "private";
    EXPECT_EQ(QFileInfo(TPDFSignatureTrustStore::userTrustFolder()).permissions() & 0x00FF, QFileDevice::Permissions());

    // A new object for the same ID, which carries over nothing from the first one.
    auto again = TPDFSignatureCertificate::certificateWithPKCS12Path(id, "pw");
    again->checkCertificateIsTrusted();
    EXPECT_TRUE(again->isTrusted());
    EXPECT_TRUE(again->exportToFilePath(qpath(dir.file("out.pem"))));
    // The export must be readable by another tool, not only by the code that wrote it.
    EXPECT_EQ(runTool({"openssl", "x509", "-noout", "-in", dir.file("out.pem").string()}).exitCode, 0);
    // Exporting does not create missing folders; it reports failure.
    EXPECT_FALSE(again->exportToFilePath(qpath(dir.file("no/such/folder.pem"))));
}

// Two lists with equal file names are installed and then flattened into one search folder. Names
// must be made distinct, while hidden files and files in deeper folders stay out.
TEST(SignatureCertificate, TheSearchFolderIsAFlatCopyOfTheTrustedLists)
{
    FixtureFolder dir;
    sigtest::trustOnly({});
    for (const char* list : {"listA", "listB"}) {
        // Both lists get the same four files: a certificate, a file without an extension, a hidden
        // one and one a level down. Only the first two should be copied, and equal names across
        // the lists force a clash in the flat folder.
        std::filesystem::create_directories(dir.file(list) / "deeper");
        std::filesystem::copy_file(pkiFile("root.pem"), dir.file(list) / "root.cer");
        // The content is no certificate at all, and the file is still expected in the copy, so
        // selection goes by name and place.
        std::ofstream(dir.file(list) / "root") << "x";
        std::ofstream(dir.file(list) / ".hidden.cer") << "x";
        std::ofstream(dir.file(list) / "deeper" / "deep.cer") << "x";
        // Installs the folder under its list name, so its files end up in a subfolder of that name
        // in the user's folder.
        TPDFSignatureCertificate::setSignCertTrustedFolder(qpath(dir.file(list)), list);
    }
    const QString user = TPDFSignatureTrustStore::userTrustFolder();
    EXPECT_EQ(QDir(user + "/listA").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"root", "root.cer"}));
    // A nested folder of the user's own is read one level deep.
    std::filesystem::create_directories(std::filesystem::path(user.toStdString()) / "mine" / "two");
    // Two levels below the user's folder, so it must not appear in the search folder.
    std::ofstream(std::filesystem::path(user.toStdString()) / "mine" / "two" / "deep.cer") << "x";
    // A hidden file directly in the user's folder, which must be left out too.
    std::ofstream(std::filesystem::path(user.toStdString()) / ".secret") << "x";

    const QString search = TPDFSignature::getSearchDirectoriesWithFolder(user);
    EXPECT_EQ(search, TPDFSignatureTrustStore::searchFolder());
    // The second file of a name gets "_1" before its extension: root.cer becomes root_1.cer, and
    // root, which has none, becomes root_1. No deep.cer and no hidden name is in the list.
    EXPECT_EQ(QDir(search).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"root", "root.cer", "root_1", "root_1.cer"}));
    EXPECT_EQ(QFileInfo(search + "/root.cer").permissions() & 0x00FF, QFileDevice::Permissions());
    // Built anew each time: neither a build nor the folder it replaced stays beside it, and what
    // a run that stopped in the middle of a rebuild left goes with the next one.
    const QString kitCache = TPDFSignatureTrustStore::kitCacheFolder();
    // Matches by part of the name, so a build folder with a suffix after the common name would be
    // listed as well.
    const auto builds = [&] {
        return QDir(kitCache).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden).filter("TrustedCertFolder");
    };
    TPDFSignature::getSearchDirectoriesWithFolder(user);
    EXPECT_EQ(builds(), QStringList{"TrustedCertFolder"});
    // Has a folder inside, so clearing it away must work on a folder that is not empty.
    ASSERT_TRUE(QDir().mkpath(kitCache + "/TrustedCertFolder.0a1b2c3d-left-behind/inner"));
    TPDFSignature::getSearchDirectoriesWithFolder(user);
    EXPECT_EQ(builds(), QStringList{"TrustedCertFolder"});

    // An unknown name is ignored, and the next call removes just the list it names; listB and the
    // user's own folder remain.
    TPDFSignatureCertificate::removeSignCertTrustedFolder(QString(), "nothing");
    TPDFSignatureCertificate::removeSignCertTrustedFolder(QString(), "listA");
    EXPECT_EQ(QDir(user).entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{"listB", "mine"}));
}

namespace {

// A leaf of the intermediate with the serial, whose authority information access names `url`,
// signed into a file; the certificate comes from its signer's chain.
struct OcspCase {
    // Held by reference, so the folder must outlive the case.
    FixtureFolder& dir;
    std::shared_ptr<TPDFDocument> document;
    // Stays null when any step of the constructor fails, so the tests assert it before asking.
    std::shared_ptr<TPDFSignatureCertificate> leaf;

    // Makes a key, a request, a certificate signed by the intermediate and a PKCS#12 file, then
    // signs a form with it and opens the result. Failures are reported with EXPECT, since the
    // fatal assertions return from the function and cannot be used in a constructor.
    OcspCase(FixtureFolder& folder, const std::string& serial, const std::string& url) : dir(folder)
    {
        // All files are named after the serial, so several cases can share one folder if their
        // serials differ.
        const std::string key = dir.file(serial + ".key").string(), cert = dir.file(serial + ".pem").string();
        dir.writeFile(serial + ".cnf", "[v3]\nbasicConstraints = CA:false\nkeyUsage = digitalSignature,nonRepudiation\n"
                                       "authorityInfoAccess = OCSP;URI:" + url + "\n");
        // The order is fixed, as each command reads what earlier ones wrote: the request needs the
        // key, the certificate needs the request, and the PKCS#12 file needs key and certificate.
        for (const std::vector<std::string>& step : {
                 std::vector<std::string>{"openssl", "genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", key},
                 std::vector<std::string>{"openssl", "req", "-new", "-key", key, "-subj", "/CN=Leaf " + serial, "-out",
                                          dir.file(serial + ".csr").string()},
                 std::vector<std::string>{"openssl", "x509", "-req", "-in", dir.file(serial + ".csr").string(), "-CA",
                                          pkiFile("inter.pem").string(), "-CAkey", pkiFile("inter.key").string(),
                                          "-set_serial", "0x" + serial, "-days", "30", "-extfile",
                                          dir.file(serial + ".cnf").string(), "-extensions", "v3", "-out", cert},
                 std::vector<std::string>{"openssl", "pkcs12", "-export", "-inkey", key, "-in", cert, "-certfile",
                                          pkiFile("chain.pem").string(), "-passout", "pass:pw", "-out",
                                          dir.file(serial + ".p12").string()}}) {
            const auto done = runTool(step);
            EXPECT_EQ(done.exitCode, 0) << done.output;
        }
        const auto form = signtest::twoWidgetPdf(dir, serial + ".form.pdf", "Second", {});
        const std::string id = dir.file(serial + ".p12").string();
        VTQPDFSignPKCS12 sign(id.c_str(), "pw", nullptr);
        int result = 0;
        // Signing uses the engine and therefore runs on its queue; the call waits, so the result
        // is set when it is compared.
        CTaskQueueManager::sharedManager()->submitSyncTask(
            [&] { result = signtest::signWidget(form, dir.file(serial + ".pdf"), 0, sign); });
        EXPECT_EQ(result, 1);
        document = TPDFDocument::createWithURL(qpath(dir.file(serial + ".pdf")));
        auto signatures = document->signatures();
        // Each level is checked before it is entered. The leaf is the last certificate of the
        // signer's list.
        if (signatures && !signatures->empty() && !signatures->front()->signers().empty()
            && signatures->front()->signers().front()->certificates())
            leaf = signatures->front()->signers().front()->certificates()->back();
    }

    // The handler's answer, waited for on the main thread.
    std::optional<std::pair<bool, int64_t>> ask(int milliseconds = 10000)
    {
        // An empty result means that no answer came within the time, which is different from a
        // handler that was called with false.
        std::optional<std::pair<bool, int64_t>> answer;
        leaf->verifyOCSPWithCompletionHandler([&](bool answered, int64_t status) { answer = {answered, status}; });
        kittest::spinUntil([&] { return answer.has_value(); }, milliseconds);
        return answer;
    }
};

}  // namespace

TEST(SignatureCertificate, OcspGoodRevokedNoResponderAndTimeout)
{
    FixtureFolder dir;
    sigtest::trustOnly({"root.pem"});
    // The responder knows serial 7A01 as valid and 7A02 as revoked.
    dir.writeFile("index.txt", "V\t301231235959Z\t\t7A01\tunknown\t/CN=Leaf 7A01\n"
                               "R\t301231235959Z\t240101000000Z\t7A02\tunknown\t/CN=Leaf 7A02\n");
    // Answers for certificates issued by the intermediate and signs its replies with the separate
    // OCSP certificate.
    orlo::test::OcspResponder responder({"-index", dir.file("index.txt").string(), "-CA", pkiFile("inter.pem").string(),
                                         "-rsigner", pkiFile("ocsp.pem").string(), "-rkey", pkiFile("ocsp.key").string()},
                                        2);
    ASSERT_TRUE(responder.running());

    OcspCase good(dir, "7A01", responder.url());
    ASSERT_TRUE(good.leaf);
    EXPECT_EQ(good.leaf->ocspURL(), QString::fromStdString(responder.url()));
    EXPECT_EQ(good.ask(), std::make_optional(std::make_pair(true, int64_t(0))));
    // The answer is not only given to the handler but also kept on the certificate.
    EXPECT_EQ(good.leaf->ocspStatus(), 0);

    OcspCase revoked(dir, "7A02", responder.url());
    ASSERT_TRUE(revoked.leaf);
    // Answered is true here as well: it says that the responder replied, and the status of 1 says
    // that the certificate is revoked.
    EXPECT_EQ(revoked.ask(), std::make_optional(std::make_pair(true, int64_t(1))));
    EXPECT_EQ(revoked.leaf->ocspStatus(), 1);

    // Nobody listens.
    OcspCase nobody(dir, "7A03", "http://127.0.0.1:" + std::to_string(orlo::test::freeLoopbackPort()) + "/");
    ASSERT_TRUE(nobody.leaf);
    // An address was there to ask but nobody replied, which gives -1, unlike the -2 of a
    // certificate that has not been asked about.
    EXPECT_EQ(nobody.ask(), std::make_optional(std::make_pair(false, int64_t(-1))));
    EXPECT_EQ(nobody.leaf->ocspStatus(), -1);

    // A responder that takes the request and never answers: the transfer gives up.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    std::vector<QTcpSocket*> held;
    // Accepts the connection and then neither reads nor writes. It fires from the event loop that
    // ask() spins, so no thread is needed for this server.
    QObject::connect(&silent, &QTcpServer::newConnection, [&] { held.push_back(silent.nextPendingConnection()); });
    OcspCase slow(dir, "7A04", "http://127.0.0.1:" + std::to_string(silent.serverPort()) + "/");
    ASSERT_TRUE(slow.leaf);
    // The timeout is a static setting shared by all certificates, so it is lowered for this case
    // and put back at the end of the test.
    TPDFSignatureCertificate::setOCSPTransferTimeout(500);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(slow.ask(5000), std::make_optional(std::make_pair(false, int64_t(-1))));
    // Well under the 5000 ms that ask() would wait, so it was the 500 ms transfer timeout that
    // ended the request.
    EXPECT_LT(timer.elapsed(), 4000);
    // One connection shows that the failure was not a refused one, and that the request was not
    // repeated.
    EXPECT_EQ(held.size(), 1u) << "the request reached it";
    TPDFSignatureCertificate::setOCSPTransferTimeout(10000);
}

// Generates digital IDs and checks them by opening them again, the subject through openssl and the
// key usage through the class itself.
TEST(SignatureCertificate, SelfSignedDigitalIds)
{
    FixtureFolder dir;
    const auto make = [&](const QMap<QString, QString>& info, int64_t usage, const std::string& name) {
        return TPDFSignature::generatePKCS12CertWithInfo(info, "secret", qpath(dir.file(name)), TPDFCertUsage(usage));
    };
    // Only keys known as subject fields may reach the certificate, so X has to vanish. The map
    // orders its keys itself, so the order written here has no effect.
    const QMap<QString, QString> info{{"emailAddress", "ann@example.test"}, {"CN", "Ann"}, {"C", "DE"}, {"X", "left out"}};
    ASSERT_TRUE(make(info, 1, "sign.p12"));
    // The -clcerts option limits the output to the certificate that belongs to the key, and
    // -legacy lets openssl read older PKCS#12 encryption.
    const auto subject = runTool({"sh", "-c", "openssl pkcs12 -in '" + dir.file("sign.p12").string()
                                                  + "' -legacy -passin pass:secret -nokeys -clcerts | openssl x509 -noout -subject"
                                                    " -nameopt RFC2253"});
    // RFC 2253 prints the last field first, so the certificate holds C, CN, emailAddress in that
    // order. It is a search and not a comparison because openssl puts a label before the name.
    EXPECT_NE(subject.output.find("emailAddress=ann@example.test,CN=Ann,C=DE"), std::string::npos) << subject.output;

    const auto usageOf = [&](const std::string& name) {
        auto certificate = TPDFSignatureCertificate::certificateWithPKCS12Path(qpath(dir.file(name)), "secret");
        // Gives -1 when the file cannot be opened.
        return certificate ? certificate->keyUsage() : -1;
    };
    for (const auto& [usage, name] : std::vector<std::pair<int64_t, std::string>>{{0, "u0.p12"}, {2, "u2.p12"}, {7, "u7.p12"}})
        ASSERT_TRUE(make(info, usage, name)) << name;
    // The values 0 and 7 give the same key usage as 1, while 2 gives another.
    EXPECT_EQ(usageOf("u0.p12"), usageOf("sign.p12"));
    EXPECT_EQ(usageOf("u7.p12"), usageOf("sign.p12"));
    EXPECT_NE(usageOf("u2.p12"), usageOf("sign.p12"));

    // The subject fields and the target path are both required; leaving out either one makes the
    // call return false.
    EXPECT_FALSE(TPDFSignature::generatePKCS12CertWithInfo(std::nullopt, "secret", qpath(dir.file("x.p12")),
                                                           TPDFCertUsageDigitalSignature));
    EXPECT_FALSE(TPDFSignature::generatePKCS12CertWithInfo(info, "secret", std::nullopt, TPDFCertUsageDigitalSignature));
}
