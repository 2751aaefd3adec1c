/*
 * Wraps an engine signer and its certificate chain in shared objects. The engine is read in one
 * synchronous task on the shared queue, the wrappers are built afterwards, and each gets the owner
 * and a link to the signer.
 */
#include "signature/TPDFSigner.h"

#include "queues/CTaskQueueManager.h"
#include "signature/TPDFSignature.h"
#include "signature/TPDFSignatureCertificate.h"

#include "signature/class_new/VTQPDFSignature.h"
#include "signature/class_new/VTQPDFX509.h"

std::shared_ptr<TPDFSigner> TPDFSigner::initWithSigner(VTQPDFSigner* signer, std::shared_ptr<void> owner)
{
    std::shared_ptr<TPDFSigner> made(new TPDFSigner);
    made->m_signer = signer;
    made->m_owner = std::move(owner);
    VTQPDFX509* certificate = nullptr;
    std::vector<VTQPDFX509*> chain;
    // The task has finished when this call returns, so capturing locals by reference works.
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        certificate = signer ? signer->GetCertificate() : nullptr;
        if (certificate)
            chain = certificate->GetChain();
    });
    // Leaves the certificates unset, which differs from the empty list stored below when no
    // wrapper could be made.
    if (!certificate)
        return made;
    std::vector<std::shared_ptr<TPDFSignatureCertificate>> certificates;
    // The chain comes issuer after issuer; each goes in front, so the top of the chain leads.
    for (VTQPDFX509* issuer : chain)
        if (auto entry = TPDFSignatureCertificate::initWithCertificate(issuer, made->m_owner)) {
            entry->setSigner(made);
            certificates.insert(certificates.begin(), entry);
        }
    if (auto own = TPDFSignatureCertificate::initWithCertificate(certificate, made->m_owner)) {
        own->setSigner(made);
        // Added last, after the issuers were put in front.
        certificates.push_back(own);
    }
    made->m_certificates = std::move(certificates);
    return made;
}

TPDFSigner::~TPDFSigner() { m_signer = nullptr; }

void TPDFSigner::markTrusted()
{
    m_isCertTrusted = true;
    if (m_certificates)
        for (const auto& certificate : *m_certificates)
            certificate->setIsTrusted(true);
}
