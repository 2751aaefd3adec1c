#pragma once

#include "signatures/document/ZQNSignatureListView.h"

#include <QPointer>
#include <QWidget>

class CDSignatureCertificateStateViewController;
class DSignatureDetailsViewController;
class TPDFListView;

// The signature pane as the left sidebar hosts it: the list and the state panel it opens for
// "View signature details", one panel for the pane's lifetime.
class ZQNSignatureListViewController : public QWidget {
    Q_OBJECT
public:
    explicit ZQNSignatureListViewController(QWidget* parent = nullptr);

    ZQNSignatureListView* signatureListView() const { return m_listView; }
    CDSignatureCertificateStateViewController* signaturestateVC() const { return m_stateVC; }
    // The certificate viewer that "View certificate details" opened last, while it is open.
    DSignatureDetailsViewController* certificateVC() const;
    // The page view whose signatures the pane lists; the rows are rebuilt.
    void setPdfView(TPDFListView* view);
    void reloadData();
    // Shows the state panel of the signature as a sheet of the pane's window.
    void showSignatureState(const std::shared_ptr<TPDFSignature>& signature);

private:
    ZQNSignatureListView* m_listView = nullptr;
    CDSignatureCertificateStateViewController* m_stateVC = nullptr;
    QPointer<DSignatureDetailsViewController> m_certificateVC;
};
