#include "document/TPDFDocument.h"

#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "document/TPDFDocumentRewrite.h"
#include "document/TPDFKitUtilities.h"
#include "document/TPDFTemporaryFolder.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "signature/TPDFSignature.h"
#include "signature/TPDFSignatureCertificate.h"
#include "signature/TPDFSignatureTrustStore.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/annots/VTQPDFDictEngine.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "signature/class_new/VTQPDFSignature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// A new, empty private file beside the target, named after it; empty on failure.
QString temporaryBeside(const QFileInfo& target)
{
    QByteArray pattern = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                                           + QStringLiteral(".sign-XXXXXX"));
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return {};
    close(fd);
    return QFile::decodeName(pattern);
}

// The finished temporary, synced and given the target's mode (or the umask's for a new file),
// renamed over the target; the folder is synced after.
bool renameOver(const QString& temporary, const QFileInfo& target, bool targetExists, mode_t targetMode)
{
    const QByteArray from = QFile::encodeName(temporary), to = QFile::encodeName(target.absoluteFilePath());
    const int fd = open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    mode_t mode = targetMode;
    if (!targetExists) {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    const bool synced = fsync(fd) == 0 && fchmod(fd, mode & 07777) == 0;
    close(fd);
    if (!synced || rename(from.constData(), to.constData()) != 0)
        return false;
    const int directory = open(QFile::encodeName(target.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        fsync(directory);
        close(directory);
    }
    return true;
}

}  // namespace

std::optional<std::vector<std::shared_ptr<TPDFSignature>>> TPDFDocument::signatures()
{
    if (!m_document)
        return std::nullopt;
    std::vector<VTQPDFSignature*> engineSignatures;
    onEngine([&] {
        for (pdf_obj* field : VTQPDFSignature::GetDocumentSignatures(m_document))
            engineSignatures.push_back(new VTQPDFSignature(m_document, field));
    });
    std::vector<std::shared_ptr<TPDFSignature>> list;
    for (VTQPDFSignature* engine : engineSignatures)
        if (auto signature = TPDFSignature::initWithSignature(engine))
            list.push_back(signature);
    m_signatures = list;
    return list;
}

void dropSignaturesForRewrite(TPDFDocument& document)
{
    VTQPDFDocument* engine = document.document();
    if (document.signedSignatureCount() == 0)
        return;
    const std::vector<uint64_t> pages = document.pagesOfSignedFields();
    // The signed widgets are known before their values go; then they are drawn again as fields
    // that hold no signature.
    std::vector<std::shared_ptr<TPDFSignatureWidgetAnnotation>> signedFields;
    for (const uint64_t index : pages) {
        const auto page = document.pageAtIndex(index);
        const auto annotations = page ? page->annotations() : std::nullopt;
        for (const auto& annotation : annotations.value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{}))
            if (const auto field = std::dynamic_pointer_cast<TPDFSignatureWidgetAnnotation>(annotation);
                field && field->isSigned())
                signedFields.push_back(field);
    }
    onEngine([&] { VTQPDFSignature::DropSignatureValues(engine); });
    for (const auto& field : signedFields)
        field->reset();
}

int64_t TPDFDocument::signedSignatureCount() const
{
    // A document made here, not read from a file, has no signed bytes to lose.
    if (!m_document || m_documentPath.isEmpty())
        return 0;
    int count = 0;
    onEngine([&] { count = VTQPDFSignature::CountSignedFields(m_document); });
    return count;
}

std::vector<uint64_t> TPDFDocument::pagesOfSignedFields() const
{
    if (signedSignatureCount() == 0)
        return {};
    std::vector<int> pages;
    onEngine([&] { pages = VTQPDFSignature::PagesOfSignedFields(m_document); });
    return {pages.begin(), pages.end()};
}

bool TPDFDocument::writeSignatureToURL(const QString& path, const std::shared_ptr<TPDFSignatureWidgetAnnotation>& widget,
                                       const QString& pkcs12Path, const QString& password,
                                       const std::optional<QString>& location, const std::optional<QString>& reason,
                                       bool isSetSignAp, int64_t permissions, const QDateTime& signingTime)
{
    m_signingFailure = TPDFSigningFailure::None;
    const auto failed = [this](TPDFSigningFailure why) {
        m_signingFailure = why;
        return false;
    };
    VTQPDFAnnotation* annotation = widget ? widget->annotation() : nullptr;
    if (path.isEmpty() || !annotation || !m_document || permissions < 0 || permissions > 3)
        return false;
    if (!QFileInfo(pkcs12Path).isFile() || !TPDFSignatureCertificate::certificateWithPKCS12Path(pkcs12Path, password))
        return failed(TPDFSigningFailure::DigitalID);

    // Through a link, the file it names is the one replaced; the link stays.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    const QFileInfo target(resolved.isEmpty() ? path : resolved);
    struct stat existing {};
    const bool targetExists = stat(QFile::encodeName(target.absoluteFilePath()).constData(), &existing) == 0;
    if (targetExists
        && (!S_ISREG(existing.st_mode) || access(QFile::encodeName(target.absoluteFilePath()).constData(), W_OK) != 0))
        return failed(TPDFSigningFailure::Target);

    // Signing into another file leaves this document as it was: unsigned, and no more edited
    // than before.
    const QString ownFile = QFileInfo(m_documentPath).canonicalFilePath();
    const bool intoOwnFile = !ownFile.isEmpty() && ownFile == QFileInfo(target.absoluteFilePath()).canonicalFilePath();
    const bool wasModified = isNewModified();

    // The signature is an update appended to the file the engine document reads. Once that file
    // was replaced (a save that wrote it whole, or another program), the document signs from a
    // complete copy of what it holds now, read anew. A signed document cannot go that way: the
    // copy would not keep its signed bytes; nor its own file, which the open document would no
    // longer match.
    const bool fromCopy = !canWriteUpdate();
    if (fromCopy && (intoOwnFile || signedSignatureCount() > 0))
        return failed(TPDFSigningFailure::Document);

    // Signed into a file of its own beside the target, which replaces the target only when whole.
    const QString temporary = temporaryBeside(target);
    if (temporary.isEmpty())
        return failed(TPDFSigningFailure::Target);

    const QString copyPath = fromCopy ? TPDFTemporaryFolder::createUniqueFile(QStringLiteral(".pdf")) : QString();
    VTQPDFDocument* working = fromCopy && !copyPath.isEmpty() ? workingCopy(copyPath, false, 0) : nullptr;
    const QByteArray source = nimbraKit_UTF8String(fromCopy ? copyPath : m_documentPath),
                     destination = nimbraKit_UTF8String(temporary), id = nimbraKit_UTF8String(pkcs12Path),
                     secret = nimbraKit_UTF8String(password),
                     reasonText = nimbraKit_UTF8String(reason.value_or(QString())),
                     locationText = nimbraKit_UTF8String(location.value_or(QString()));
    int signedResult = 0;
    onEngine([&] {
        VTQPDFDocument* document = m_document;
        VTQPDFAnnotation* field = annotation;
        // The same widget in the copy: a complete file keeps every object's number.
        std::unique_ptr<VTQPDFPage> copyPage;
        std::unique_ptr<VTQPDFAnnotation> copyField;
        if (fromCopy) {
            VTQPDFPage* page = annotation->GetPage();
            if (!working || !page)
                return;
            copyPage = std::make_unique<VTQPDFPage>(working, m_document->GetPageIndex(page));
            copyField.reset(VTQPDFAnnotation::LoadAnnotation(copyPage.get(), page->GetAnnotIndex(annotation)));
            if (!copyField || copyField->GetObjectNumber() == 0
                || copyField->GetObjectNumber() != annotation->GetObjectNumber())
                return;
            document = working;
            field = copyField.get();
        }
        if (isSetSignAp && field->GetDictEngine())
            field->GetDictEngine()->SetSignAP();
        VTQPDFSignature signature(field);
        if (signature.AddToAcroForm(document) == VTQPDFSignature::kFormRefused)
            return;
        VTQPDFSignPKCS12 sign(id.constData(), secret.constData(), nullptr);
        if (!signature.CreateSignatureValue(document))
            return;
        // A DocMDP reference only with the catalog naming it: without, the file would be malformed.
        if (permissions != 0) {
            VTQ_SigRef ref;
            ref.type = VTQ_SigRef::kDocMDP;
            ref.permission = int32_t(permissions);
            ref.action = VTQ_SigRef::kAll;
            if (!signature.SetReference(&ref, document) || !signature.SetCertification(document)) {
                signature.RestoreDocument();
                return;
            }
        }
        if (reason)
            signature.SetReason(reasonText.constData());
        if (location)
            signature.SetLocation(locationText.constData());
        if (signingTime.isValid())
            signature.SetSigningTime(signingTime.toSecsSinceEpoch());
        signedResult = signature.AddSign(&sign, document, source.constData(), destination.constData());
        if (!intoOwnFile && !fromCopy)
            signature.RestoreDocument();
        copyField.reset();
        copyPage.reset();
    });
    // The copy reads from its file until it is gone.
    onEngine([&] { delete working; });
    if (!copyPath.isEmpty())
        QFile::remove(copyPath);
    if (signedResult != 1 || !renameOver(temporary, target, targetExists, existing.st_mode)) {
        QFile::remove(temporary);
        return failed(fromCopy && !working ? TPDFSigningFailure::Document : TPDFSigningFailure::Target);
    }

    TPDFSignatureTrustStore::makePrivateFolder(TPDFSignatureTrustStore::userTrustFolder());
    if (auto certificate = TPDFSignatureCertificate::certificateWithPKCS12Path(pkcs12Path, password))
        certificate->addToTrustedCertificates();
    widget->reset();
    if (!intoOwnFile)
        setIsNewModified(wasModified);
    return true;
}
