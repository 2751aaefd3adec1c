/*
 * Wires a signature list to the two views its menu opens, the state panel and the certificate
 * viewer. The constructor builds the list and one reusable panel, then answers the list's two
 * callbacks. The page view given to setPdfView() is kept in the list's handler, and both callbacks
 * read it from there when they run.
 */
#include "signatures/document/ZQNSignatureListViewController.h"

#include "signatures/digitalid/CDSignatureCertificateStateViewController.h"
#include "signatures/document/DSignatureDetailsViewController.h"

#include "pdfview/TPDFListView.h"

#include <QVBoxLayout>

ZQNSignatureListViewController::ZQNSignatureListViewController(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_listView = new ZQNSignatureListView(this);
    layout->addWidget(m_listView);
    m_stateVC = new CDSignatureCertificateStateViewController(this);
    QPointer<ZQNSignatureListViewController> self = this;
    m_listView->viewSignatureDetail = [self](const std::shared_ptr<TPDFSignature>& signature) {
        if (self)
            self->showSignatureState(signature);
    };
    m_listView->viewCertificateDetail = [self](const std::shared_ptr<TPDFSignature>& signature) {
        // The viewer is held by a QPointer, so certificateVC() gives null once it has been
        // deleted.
        if (self)
            self->m_certificateVC = showSignerCertificates(self, signature, self->m_listView->handdler().listView, false);
    };
}

void ZQNSignatureListViewController::setPdfView(TPDFListView* view)
{
    // Set first, since the rebuild below takes its signatures from this view.
    m_listView->handdler().listView = view;
    reloadData();
}

void ZQNSignatureListViewController::reloadData()
{
    m_listView->reloadData();
}

void ZQNSignatureListViewController::showSignatureState(const std::shared_ptr<TPDFSignature>& signature)
{
    m_stateVC->presentSignature(signature, m_listView->handdler().listView);
}

DSignatureDetailsViewController* ZQNSignatureListViewController::certificateVC() const
{
    return m_certificateVC;
}
