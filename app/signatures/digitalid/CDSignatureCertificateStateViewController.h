#pragma once

#include "signatures/document/ZQNSignatureState.h"
#include "widgets/base/ZQAppearanceHooks.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DSignatureDetailsViewController;
class QLabel;
class QPushButton;
class TPDFListView;
class TPDFSignature;
struct TPDFModifyInfo;

// What the state panel says of a signature, from the kit's last verification of it.
struct CDSignatureStateTexts {
    CPromptDignSignaturesState state = CPromptDignSignaturesStateNotVerified;
    QString imageName;
    QString headline;
    QString signingTime;  // "Signing Time:" and the date, or "-"
    QString summaryTitle;
    // The five summary lines: integrity, verified at, permitted changes, signer identity,
    // source of the signing time.
    QStringList lines;
};

// A time as "2026/12/28 13:40:00 GMT+01:00" ("GMT" alone for UTC), in Latin digits whatever
// the locale, in the system's time zone.
QString signatureStateDateText(const QDateTime& date);
// One change found after signing, as the summary lists it ("annotation added on page 1").
QString signatureChangeText(const TPDFModifyInfo& info);
CDSignatureStateTexts signatureStateTexts(const std::shared_ptr<TPDFSignature>& signature);

// The signature state panel, a window-modal sheet: the verdict and signer, the signing time and
// the validity summary, "Signature Properties" and "Close". The opener answers both buttons
// through actionBlock (1 Close, 2 Signature Properties); the panel never closes itself.
class CDSignatureCertificateStateViewController : public QDialog {
    Q_OBJECT
public:
    static constexpr int kActionClose = 1;
    static constexpr int kActionSignatureProperties = 2;

    explicit CDSignatureCertificateStateViewController(QWidget* parent = nullptr);

    std::shared_ptr<TPDFSignature> signature;
    std::function<void(CDSignatureCertificateStateViewController*, int)> actionBlock;
    // "Signature Properties" shows only for an opener that can show the certificates.
    bool showsSignatureProperties = false;

    void reloadData();
    // Shows the signature as a window-modal sheet that "Close" dismisses; "Signature
    // Properties" opens the certificate viewer on the first signer's chain.
    void presentSignature(const std::shared_ptr<TPDFSignature>& shown, TPDFListView* view);
    // The certificate viewer that "Signature Properties" opened, while it is open.
    DSignatureDetailsViewController* certificateViewer() const;
    void signPropertiesButtonClick();
    void closeButtonClick();

    const CDSignatureStateTexts& texts() const { return m_texts; }
    QLabel* imageView() const { return m_imageView; }
    QPushButton* signPropertiesButton() const { return m_signPropertiesButton; }
    QPushButton* closeButton() const { return m_closeButton; }

private:
    CDSignatureStateTexts m_texts;
    QLabel* m_imageView = nullptr;
    QLabel* m_signatureStatusLabel = nullptr;
    QLabel* m_signatureTimeLabel = nullptr;
    QLabel* m_summaryLabel = nullptr;
    QList<QLabel*> m_summaryLines;
    QPushButton* m_signPropertiesButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    ZQAppearanceHooks m_hooks;
    QPointer<DSignatureDetailsViewController> m_certificateViewer;
};
