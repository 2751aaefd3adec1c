/*
 * Wraps one engine signature: reads its signers, certificates, timestamps and text entries, and
 * judges its validity, trust and the later changes to the document. Each way of making the object
 * sets the engine pointer first and then loads, which builds the signers and settles their trust;
 * a timestamp token becomes a nested object of the same class, loaded the same way. Text entries
 * are read on first request and kept once found. Verification writes its verdicts on the first
 * signer and the document state on this object. Engine calls made here go through the engine queue
 * and block until they have run.
 */
#include "signature/TPDFSignature.h"

#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "document/TPDFKitUtilities.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "signature/TPDFSignatureCertificate.h"
#include "signature/TPDFSignatureTrustStore.h"
#include "signature/TPDFSigner.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "signature/class_new/VTQPDFSignature.h"
#include "signature/class_new/VTQPDFX509.h"

#include <QFileInfo>
#include <QTimeZone>

#include <limits>

namespace {

// Verification copies the engine's change and field numbers into the kit's records unconverted, so
// both sets of enums must agree. A shift at the checked values stops the build.
static_assert(int(TPDFModifyTypeAnnotationAdded) == int(DIFF_ANNOT_ADDED) && int(TPDFModifyTypeOther) == int(DIFF_OTHER)
              && int(TPDFModifyTypeMetadataChanged) == int(DIFF_METADATA_CHANGED)
              && int(TPDFModifyFormTypeNone) == int(kFieldTypeNone)
              && int(TPDFModifyFormTypeSignature) == int(kFieldTypeSignature));

void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// An engine signature this object owns goes on the engine queue; one owned elsewhere stays.
std::shared_ptr<VTQPDFSignature> ownedSignature(VTQPDFSignature* signature)
{
    // The deleter runs wherever the last reference is dropped, and that thread waits until the
    // engine queue has done the delete.
    return std::shared_ptr<VTQPDFSignature>(signature, [](VTQPDFSignature* gone) {
        if (gone)
            onEngine([gone] { delete gone; });
    });
}

// A text entry asked for its size, then its bytes.
QByteArray engineBytes(const std::function<unsigned long(void*, unsigned long)>& get)
{
    QByteArray bytes;
    // The first call passes no buffer and only learns the size, the second fills it. Both sit in
    // one task, so no other engine task can change the entry between them. An entry of size zero
    // or above 16 MiB (1 << 24 bytes) gives an empty array.
    onEngine([&] {
        const unsigned long size = get(nullptr, 0);
        if (size == 0 || size > (1ul << 24))
            return;
        bytes.resize(qsizetype(size));
        get(bytes.data(), size);
    });
    return bytes;
}

std::optional<QString> latinText(const QByteArray& withZero)
{
    // An empty array means the entry is absent, which stays distinct from an entry holding only
    // its closing zero: that one gives an empty string. The text ends at the first zero byte.
    if (withZero.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(withZero.constData());
}

// Two digits at `at`; -1 when they are not digits.
int twoDigits(const QByteArray& text, qsizetype at)
{
    // Both positions must lie inside the text, so a lone last digit gives -1. For "05" the result
    // is 0 * 10 + 5 = 5.
    if (at + 1 >= text.size() || !std::isdigit(uchar(text[at])) || !std::isdigit(uchar(text[at + 1])))
        return -1;
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

}  // namespace

// Takes ownership of the engine signature; it is deleted on the engine queue when the last holder,
// a signer or timestamp included, lets go.
std::shared_ptr<TPDFSignature> TPDFSignature::initWithSignature(VTQPDFSignature* signature)
{
    if (!signature)
        return nullptr;
    std::shared_ptr<TPDFSignature> made(new TPDFSignature);
    made->m_signature = ownedSignature(signature);
    made->loadData();
    return made;
}

std::shared_ptr<TPDFSignature> TPDFSignature::initWithAnnotation(const std::shared_ptr<TPDFSignatureWidgetAnnotation>& widget)
{
    VTQPDFAnnotation* annotation = widget ? widget->annotation() : nullptr;
    if (!annotation)
        return nullptr;
    VTQPDFSignature* engine = nullptr;
    // Built from the widget's engine annotation on the engine queue and owned by the new object.
    // The widget itself is held weakly, so it can go away before the signature.
    onEngine([&] { engine = new VTQPDFSignature(annotation); });
    std::shared_ptr<TPDFSignature> made(new TPDFSignature);
    made->m_signature = ownedSignature(engine);
    made->m_widget = widget;
    made->loadData();
    return made;
}

std::shared_ptr<TPDFSignature> TPDFSignature::initWithVTQSignature(VTQPDFSignature* signature, std::shared_ptr<void> owner)
{
    // A null signature gives no object, and the owner passed in is then simply released.
    if (!signature)
        return nullptr;
    std::shared_ptr<TPDFSignature> made(new TPDFSignature);
    made->m_isAssignment = true;
    // Shares the owner's life: the engine object belongs to the signer that carries it.
    made->m_signature = std::shared_ptr<VTQPDFSignature>(std::move(owner), signature);
    made->loadData();
    return made;
}

TPDFSignature::~TPDFSignature()
{
    // Signers and certificates first: they may hold the last reference to the engine signature.
    m_signers.clear();
    m_signature.reset();
}

void TPDFSignature::setAddSignatureWidgetAnnotation(const std::shared_ptr<TPDFSignatureWidgetAnnotation>& widget)
{
    m_widget = widget;
}

QString TPDFSignature::getSearchDirectoriesWithFolder(const QString& folder)
{
    return TPDFSignatureTrustStore::rebuildSearchFolder(folder, false);
}

QString TPDFSignature::trustedSearchFolder()
{
    return TPDFSignatureTrustStore::rebuildSearchFolder(TPDFSignatureTrustStore::userTrustFolder(), true);
}

// The checks and the name fallback treat the first signer as the one that speaks for the
// signature; null when there are none.
std::shared_ptr<TPDFSigner> TPDFSignature::firstSigner() const
{
    return m_signers.empty() ? nullptr : m_signers.front();
}

// Can run again: the old signers are dropped and rebuilt from the engine. For a timestamp it calls
// itself on the token, so a token whose signers carry tokens of their own is followed too.
void TPDFSignature::loadData()
{
    m_signers.clear();
    if (!m_signature)
        return;
    VTQPDFSignature* engine = m_signature.get();
    std::vector<VTQPDFSigner*> engineSigners;
    // Null signers are skipped here, before the chains are checked, so that entry i of
    // engineSigners, of the chain results and of m_signers all mean the same signer. The raw
    // pointers are used only while m_signature holds the engine object.
    onEngine([&] {
        for (const auto& signer : engine->GetSigners())
            if (signer)
                engineSigners.push_back(signer.get());
    });
    // The chain is worked out before the signers are read: each signer's certificates are the
    // chain as verified.
    const TrustCheck trust = checkChains(engineSigners);
    for (VTQPDFSigner* engineSigner : engineSigners) {
        // The signer receives the shared engine signature along with its raw pointer, because the
        // engine signer is part of that signature.
        auto signer = TPDFSigner::initWithSigner(engineSigner, m_signature);
        m_signers.push_back(signer);
        VTQPDFSignature* token = nullptr;
        onEngine([&] { token = engineSigner->GetTimestamp(); });
        if (token) {
            std::shared_ptr<TPDFSignature> timestamp(new TPDFSignature);
            timestamp->m_isAssignment = true;
            // Shares the reference count of the parent's pointer while pointing at the token, so
            // the token is never deleted by itself and the parent signature lives as long as the
            // timestamp object.
            timestamp->m_signature = std::shared_ptr<VTQPDFSignature>(m_signature, token);
            // Both parents must be set before verifyTimestamp, which checks the token through the
            // signature and signer it was made for.
            timestamp->m_parentSignature = engine;
            timestamp->m_parentSigner = engineSigner;
            // Loading comes first because verifyTimestamp stores its verdict on the token's first
            // signer and returns early without one.
            timestamp->loadData();
            timestamp->verifyTimestamp();
            signer->setTimestampSignature(timestamp);
        }
    }
    // Left to the end because the verdicts are written on the finished signers, while the chain
    // check itself had to come before them.
    applyTrust(trust);
}

// Works on the engine objects alone and changes no signer. The folder goes back with the results,
// so applyTrust can look up the first certificate without building the folder a second time.
TPDFSignature::TrustCheck TPDFSignature::checkChains(const std::vector<VTQPDFSigner*>& engineSigners) const
{
    TrustCheck check;
    check.searchFolder = trustedSearchFolder();
    VTQPDFSignature* engine = m_signature.get();
    const QByteArray folder = nimbraKit_UTF8String(check.searchFolder);
    onEngine([&] {
        STACK_OF(X509)* carried = engine->GetPKCS7Cert();
        // Each signer is judged on its own chain alone.
        for (VTQPDFSigner* engineSigner : engineSigners) {
            // A signer without a certificate still adds an entry, false, which keeps the results
            // in step with the signers. Only an answer of exactly 1 counts as a verified chain.
            VTQPDFX509* certificate = engineSigner ? engineSigner->GetCertificate() : nullptr;
            check.chains.push_back(certificate && certificate->VerifyGetChain(carried, folder.constData()) == 1);
        }
    });
    return check;
}

void TPDFSignature::applyTrust(const TrustCheck& check)
{
    // Bounded by both lists, so a signer without a chain result keeps the flag it has.
    for (size_t i = 0; i < m_signers.size() && i < check.chains.size(); ++i) {
        if (!m_signers[i])
            continue;
        // With chains {false, true} the first signer is set to untrusted and the second to
        // trusted; the certificate lookup below may then still turn the first one to trusted. It
        // has to follow the loop, which would otherwise overwrite its answer.
        if (check.chains[i])
            m_signers[i]->markTrusted();
        else
            m_signers[i]->setIsCertTrusted(false);
    }
    // The first signer's own certificate may be trusted by itself, without a chain to a root.
    if (check.chains.empty() || !check.chains.front())
        checkLeafTrust(check.searchFolder);
}

void TPDFSignature::assessTrust()
{
    if (!m_signature || m_signers.empty())
        return;
    // A missing signer goes in as null rather than being left out, since the results are matched
    // back by position. The signers themselves are kept, so callers holding them see the new
    // verdict.
    std::vector<VTQPDFSigner*> engineSigners;
    for (const auto& signer : m_signers)
        engineSigners.push_back(signer ? signer->signer() : nullptr);
    applyTrust(checkChains(engineSigners));
}

// Decides by the certificate lookup alone: no chain is verified, and the first signer's trust flag
// is overwritten with the result.
void TPDFSignature::checkCertificateIsTrusted() { checkLeafTrust(trustedSearchFolder()); }

void TPDFSignature::checkLeafTrust(const QString& searchFolder)
{
    auto signer = firstSigner();
    if (!signer || !signer->signer())
        return;
    VTQPDFSigner* engineSigner = signer->signer();
    const QByteArray folder = nimbraKit_UTF8String(searchFolder);
    // Tells a signer with no certificate, whose flags are left as they are, from one whose
    // certificate was not found in the folder, whose trust is taken away.
    bool hasCertificate = false;
    std::string found;
    onEngine([&] {
        if (VTQPDFX509* certificate = engineSigner->GetCertificate()) {
            hasCertificate = true;
            found = certificate->IsExistsAtPath(folder.constData());
        }
    });
    if (!hasCertificate)
        return;
    if (!found.empty()) {
        signer->markTrusted();
        return;
    }
    signer->setIsCertTrusted(false);
    // The last certificate in the signer's list loses its own flag as well, so the list does not
    // go on showing trust that the signer has lost.
    if (signer->certificates() && !signer->certificates()->empty())
        signer->certificates()->back()->setIsTrusted(false);
}

// --- text properties ---

std::optional<QString> TPDFSignature::fieldName()
{
    // Only a name that was found is kept. An empty answer leaves the field unset, and the next
    // call asks the engine again.
    if (!m_fieldName && m_signature) {
        std::string raw;
        onEngine([&] { raw = m_signature->GetFieldName(); });
        if (!raw.empty())
            m_fieldName = QString::fromUtf8(raw.data(), qsizetype(raw.size()));
    }
    return m_fieldName;
}

std::optional<QString> TPDFSignature::name()
{
    if (m_name || !m_signature)
        return m_name;
    VTQPDFSignature* engine = m_signature.get();
    // The bytes are UTF-16 in the machine's order, two per unit. "Al" with its closing zero is 6
    // bytes, so 3 units, and the loop below cuts it back to 2.
    const QByteArray utf16 = engineBytes([engine](void* b, unsigned long l) { return engine->GetName(b, l); });
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(utf16.constData()), utf16.size() / 2);
    while (text.endsWith(QChar(0)))
        text.chop(1);
    // Without a name entry the text comes from the subject of the first engine signer's
    // certificate. If that is empty too, the result stays unset.
    if (text.isEmpty()) {
        std::string commonName;
        onEngine([&] {
            const auto& signers = engine->GetSigners();
            if (!signers.empty() && signers.front() && signers.front()->GetCertificate())
                commonName = signers.front()->GetCertificate()->GetSubject(5);
        });
        text = QString::fromStdString(commonName);
    }
    if (!text.isEmpty())
        m_name = text;
    return m_name;
}

// Turns a PDF date into a QDateTime. "D:20230615123456+05'30'" loses its prefix, gives 14 digits,
// then the zone sign, 05 hours and 30 minutes: an offset of 19800 seconds, so 07:04:56 UTC,
// returned in local time.
std::optional<QDateTime> TPDFSignature::dateFromPDFText(const QByteArray& input)
{
    QByteArray text = input;
    if (text.startsWith("D:"))
        text = text.mid(2);
    qsizetype digits = 0;
    // Stops at 14 digits, a full date and time, so that `digits` is also the position of the zone
    // sign. Year, month and day, 8 digits, are the least accepted.
    while (digits < text.size() && digits < 14 && std::isdigit(uchar(text[digits])))
        ++digits;
    if (digits < 8)
        return std::nullopt;
    // Missing time parts are zero: "202306151234" is 12:34:00.
    const QByteArray stamp = text.left(digits).leftJustified(14, '0');
    const QDate day(stamp.mid(0, 4).toInt(), stamp.mid(4, 2).toInt(), stamp.mid(6, 2).toInt());
    const QTime time(stamp.mid(8, 2).toInt(), stamp.mid(10, 2).toInt(), stamp.mid(12, 2).toInt());
    // Catches digits that form no real date or time, such as month 13 or hour 25.
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    // The zero character stands for text that ends without a zone; such a time is taken as local
    // at the end of the method.
    const char zone = digits < text.size() ? text[digits] : '\0';
    if (zone == 'Z')
        return QDateTime(day, time, Qt::UTC);
    if (zone == '+' || zone == '-') {
        const int hours = twoDigits(text, digits + 1);
        if (hours < 0 || hours > 23)
            return std::nullopt;
        // Skips the sign and the two hour digits; the apostrophe before the minutes is optional,
        // so +05'30 and +0530 read the same.
        qsizetype at = digits + 3;
        if (at < text.size() && text[at] == '\'')
            ++at;
        // Missing or unreadable minutes give -1 and count as zero, and values above 59 are held at
        // 59. Bad hours, in contrast, reject the whole date.
        const int minutes = std::max(0, twoDigits(text, at));
        const int offset = (hours * 3600 + std::min(minutes, 59) * 60) * (zone == '-' ? -1 : 1);
        return QDateTime(day, time, QTimeZone(offset)).toLocalTime();
    }
    return QDateTime(day, time);
}

std::optional<QDateTime> TPDFSignature::date()
{
    if (m_date || !m_signature)
        return m_date;
    VTQPDFSignature* engine = m_signature.get();
    const QByteArray withZero = engineBytes([engine](void* b, unsigned long l) { return engine->GetTime(b, l); });
    if (!withZero.isEmpty()) {
        // Copying from the raw pointer cuts the text at its first zero byte. An entry that is
        // present settles the matter: if it cannot be parsed the date stays unset and the token's
        // time is not tried.
        m_date = dateFromPDFText(QByteArray(withZero.constData()));
        return m_date;
    }
    // No dictionary time: the time its token was made, in UTC.
    std::string generated;
    onEngine([&] { generated = engine->GetTimestampTime(); });
    if (generated.size() >= 14) {
        QDateTime when = QDateTime::fromString(QString::fromLatin1(generated.substr(0, 14)), QStringLiteral("yyyyMMddHHmmss"));
        if (when.isValid()) {
            // The parsed value starts out as local time. This relabels the same clock reading as
            // UTC without shifting it, so 12:34:56 stays 12:34:56; a conversion would move it by
            // the local offset.
            when.setTimeSpec(Qt::UTC);
            m_date = when;
        }
    }
    return m_date;
}

std::optional<QString> TPDFSignature::filter()
{
    if (!m_filter && m_signature) {
        VTQPDFSignature* engine = m_signature.get();
        // An absent entry comes back unset and is asked for again next time; one that is present
        // is read from the engine only once.
        m_filter = latinText(engineBytes([engine](void* b, unsigned long l) { return engine->GetFilter(b, l); }));
    }
    return m_filter;
}

std::optional<QString> TPDFSignature::subFilter()
{
    if (!m_subFilter && m_signature) {
        VTQPDFSignature* engine = m_signature.get();
        m_subFilter = latinText(engineBytes([engine](void* b, unsigned long l) { return engine->GetSubFilter(b, l); }));
    }
    return m_subFilter;
}

std::optional<QString> TPDFSignature::reason()
{
    if (!m_reason && m_signature) {
        std::string text;
        // Read as UTF-8. An empty string from the engine means no reason, so callers get an unset
        // value rather than empty text.
        onEngine([&] { text = m_signature->GetReason(); });
        if (!text.empty())
            m_reason = QString::fromStdString(text);
    }
    return m_reason;
}

std::optional<QString> TPDFSignature::location()
{
    if (!m_location && m_signature) {
        std::string text;
        onEngine([&] { text = m_signature->GetLocation(); });
        if (!text.empty())
            m_location = QString::fromStdString(text);
    }
    return m_location;
}

// Only a certifying signature with a DocMDP reference can narrow what is allowed; every other
// outcome, including no signature at all, gives form filling and annotations.
TPDFSignaturePermissions TPDFSignature::permissions() const
{
    if (!m_signature)
        return TPDFSignaturePermissionsFormFillingAndAnnotations;
    VTQ_SigRef ref;
    ref.type = VTQ_SigRef::kDocMDP;
    ref.permission = 0;
    bool read = false, certifies = false;
    onEngine([&] {
        // The certification test runs only after the reference was read, and both happen in one
        // task so they describe the same state.
        read = m_signature->GetReference(&ref);
        certifies = read && m_signature->IsCertification();
    });
    if (!read || ref.type != VTQ_SigRef::kDocMDP || !certifies)
        return TPDFSignaturePermissionsFormFillingAndAnnotations;
    // The permission was preset to 0, so a reference that leaves it unfilled lands here too.
    // Levels 1 to 3 are cast straight to the kit's enum, whose values must therefore match them.
    if (ref.permission < 1 || ref.permission > 3)
        return TPDFSignaturePermissionsFormFilling;
    return TPDFSignaturePermissions(ref.permission);
}

bool TPDFSignature::isCertification() const
{
    bool certifies = false;
    if (m_signature)
        onEngine([&] { certifies = m_signature->IsCertification(); });
    return certifies;
}

QRectF TPDFSignature::bounds() const
{
    if (!m_signature)
        return {};
    _VTQ_SIG_RECT rect;
    int read = 0;
    onEngine([&] { read = m_signature->GetRect(&rect); });
    if (!read)
        return {};
    // The rectangle starts at its lower edge with a positive height, as PDF's y axis points up:
    // left 100, bottom 200, right 250, top 260 gives x 100, y 200, width 150, height 60.
    return QRectF(rect.left, rect.bottom, double(rect.right) - rect.left, double(rect.top) - rect.bottom);
}

uint64_t TPDFSignature::pageIndexWithDocument(const std::shared_ptr<TPDFDocument>& document) const
{
    VTQPDFDocument* engineDocument = document ? document->document() : nullptr;
    if (!engineDocument || !m_signature)
        return 0;
    int index = -1;
    onEngine([&] { index = m_signature->GetPageIndex(engineDocument); });
    // A signature found on no page gives the largest uint64_t, while a missing document or
    // signature gives 0, the same value as the first page.
    return index < 0 ? std::numeric_limits<uint64_t>::max() : uint64_t(index);
}

std::shared_ptr<TPDFSignatureWidgetAnnotation> TPDFSignature::signatureWidgetAnnotationWithDocument(
    const std::shared_ptr<TPDFDocument>& document)
{
    // The remembered widget is returned whatever document is passed; the search runs only when
    // none was set or it has since been destroyed.
    if (auto widget = m_widget.lock())
        return widget;
    if (!document || !m_signature)
        return nullptr;
    auto page = document->pageAtIndex(pageIndexWithDocument(document));
    if (!page)
        return nullptr;
    std::shared_ptr<TPDFSignatureWidgetAnnotation> found;
    for (const auto& annotation : page->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{})) {
        auto widget = std::dynamic_pointer_cast<TPDFSignatureWidgetAnnotation>(annotation);
        if (!widget || !widget->annotation())
            continue;
        int same = 0;
        // Widgets are matched by their annotation dictionary, not by name or place. The loop runs
        // to its end, so with several matches the last one is kept, and it is remembered for the
        // next call.
        onEngine([&] { same = m_signature->IsSameAnnotDict(widget->annotation()); });
        if (same == 1)
            found = widget;
    }
    if (found)
        m_widget = found;
    return found;
}

// --- verification ---

void TPDFSignature::verifySignatureWithDocument(const std::shared_ptr<TPDFDocument>& document, bool checkCertIsTrusted)
{
    VTQPDFDocument* engineDocument = document ? document->document() : nullptr;
    if (!m_signature || !engineDocument)
        return;
    const QByteArray path = nimbraKit_UTF8String(document->savedFilePath());
    TPDFSignatureTrustStore::makePrivateFolder(TPDFSignatureTrustStore::userTrustFolder());
    int changes = -1;
    long long signedLength = -1;
    // Reset before the checks, so a run that fails part way does not leave the state of an earlier
    // one. The early return above leaves earlier results untouched.
    m_documentState = TPDFSignatureDocumentStateUnknown;
    m_coversWholeDocument = false;
    if (auto signer = firstSigner()) {
        int signature = -1;
        onEngine([&] {
            signature = m_signature->Verify(signer->signer(), path.constData());
            // The document is compared only once the signed bytes have passed. Otherwise
            // signedLength stays -1 and the state remains unknown.
            if (signature == 1) {
                changes = m_signature->VerifyDocument(engineDocument, path.constData());
                signedLength = m_signature->GetSignedLength();
            }
        });
        // The signature's own validity is its signed bytes and value; what followed it is the
        // document's state. A check that fails or cannot answer leaves no "valid" behind.
        signer->setIsSignVerified(signature == 1);
        signer->setAuthenDate(QDateTime::currentDateTime());
        // Only a signer that carries a timestamp has it checked again; the verdict goes on the
        // timestamp's own signer, not on this one.
        if (checkCertIsTrusted)
            if (auto timestamp = signer->timestampSignature())
                timestamp->verifyTimestamp();
    }
    // A certificate trusted (or let go of) since the signature was read changes its verdict.
    if (checkCertIsTrusted)
        assessTrust();
    std::vector<TPDFModifyInfo> infos;
    onEngine([&] {
        for (const VTQ_DocDiff_Info& record : m_signature->GetModifications()) {
            TPDFModifyInfo info;
            info.type = record.type;
            // The engine counts pages from 1 and the kit from 0, so record page 3 becomes 2, and 0
            // becomes -1, which the appended record below also uses for no page.
            info.pageIndex = int64_t(record.page) - 1;
            info.annotationType = record.annotType;
            info.formType = record.fieldType;
            if (!record.info.empty())
                info.info = QString::fromStdWString(record.info);
            infos.push_back(std::move(info));
        }
    });
    if (signedLength > 0) {
        // With 50000 signed bytes, a file of 50000 bytes is covered whole. At 52000 bytes and with
        // no change recorded, one record of type other is added, and the state becomes changed.
        m_coversWholeDocument = signedLength == QFileInfo(QString::fromUtf8(path)).size();
        // Bytes after the signed ones that change nothing the comparison knows are still a change.
        const bool onlyAppended = !m_coversWholeDocument && infos.empty();
        if (onlyAppended) {
            TPDFModifyInfo appended;
            appended.type = TPDFModifyTypeOther;
            appended.formType = TPDFModifyFormTypeNone;
            appended.pageIndex = -1;
            infos.push_back(appended);
        }
        if (infos.empty())
            m_documentState = TPDFSignatureDocumentStateUnchanged;
        else if (changes == 1 && !onlyAppended)
            m_documentState = TPDFSignatureDocumentStatePermittedChanges;
        else
            m_documentState = TPDFSignatureDocumentStateChanged;
    }
    m_modifyInfos = std::move(infos);
}

bool TPDFSignature::verifySignature(const std::shared_ptr<TPDFDocument>& document) { return checkFile(document, true); }

bool TPDFSignature::verifyDocument(const std::shared_ptr<TPDFDocument>& document) { return checkFile(document, false); }

// Runs one of the two file checks and only returns the answer; no verdict is stored on the signer
// or this object. The result starts at -1, so a task that never runs counts as failed.
bool TPDFSignature::checkFile(const std::shared_ptr<TPDFDocument>& document, bool signedBytes)
{
    VTQPDFDocument* engineDocument = document ? document->document() : nullptr;
    auto signer = firstSigner();
    if (!m_signature || !engineDocument || !signer)
        return false;
    const QByteArray path = nimbraKit_UTF8String(document->savedFilePath());
    int result = -1;
    onEngine([&] {
        result = signedBytes ? m_signature->Verify(signer->signer(), path.constData())
                             : m_signature->VerifyDocument(engineDocument, path.constData());
    });
    return result == 1;
}

// A token is checked through its parent signature and parent signer, and the signer passed in is
// then not used. Without a parent, this signature checks the timestamp of the given signer.
// Callers make sure that m_signature is set.
int TPDFSignature::runTimestampCheck(const TPDFSigner& signer) const
{
    const QByteArray folder = nimbraKit_UTF8String(trustedSearchFolder());
    int result = -1;
    onEngine([&] {
        result = m_parentSignature ? m_parentSignature->VerifyTimestamp(m_parentSigner, folder.constData(), "")
                                   : m_signature->VerifyTimestamp(signer.signer(), folder.constData(), "");
    });
    return result;
}

// Stores the answer as the first signer's verdict, whereas verifyTimestampAuthority runs the same
// check and only returns it.
void TPDFSignature::verifyTimestamp()
{
    auto signer = firstSigner();
    if (!signer || !signer->signer() || !m_signature)
        return;
    signer->setIsSignVerified(runTimestampCheck(*signer) == 1);
}

bool TPDFSignature::verifyTimestampAuthority()
{
    auto signer = firstSigner();
    if (!signer || !signer->signer() || !m_signature)
        return false;
    return runTimestampCheck(*signer) == 1;
}

bool TPDFSignature::generatePKCS12CertWithInfo(const std::optional<QMap<QString, QString>>& info, const QString& password,
                                               const std::optional<QString>& path, TPDFCertUsage usage)
{
    if (!info || !path)
        return false;
    QString subject;
    // The list fixes the order of the subject, whatever order the map has: O and C given together
    // yield "/C=.../O=...". Keys outside the list are ignored.
    for (const char* key : {"C", "ST", "L", "O", "OU", "CN", "emailAddress"}) {
        const QString name = QString::fromLatin1(key);
        if (info->contains(name))
            subject += QStringLiteral("/%1=%2").arg(name, info->value(name));
    }
    // Usages 2 and 3 pass through unchanged, and any other value becomes 1.
    const int engineUsage = usage == 2 || usage == 3 ? int(usage) : 1;
    // Named locals, because the engine task receives raw pointers into them and they must outlive
    // it.
    const QByteArray subjectBytes = nimbraKit_UTF8String(subject), secret = nimbraKit_UTF8String(password),
                     file = nimbraKit_UTF8String(*path);
    bool made = false;
    onEngine([&] {
        made = VTQPDFSignature::GeneratePKCS12Cert(subjectBytes.constData(), secret.constData(), file.constData(),
                                                   engineUsage, false);
    });
    return made;
}
