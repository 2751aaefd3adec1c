#pragma once

#include <QIcon>
#include <QString>

#include <memory>

class TPDFSignature;

// The state of a listed signature, from its first signer's last verification.
enum CPromptDignSignaturesState : int {
    CPromptDignSignaturesStateNotVerified = 0,
    CPromptDignSignaturesStateNotTrusted = 1,
    CPromptDignSignaturesStateTrusted = 2,
};

// 2 only when the first signer verified and is trusted and the document was not changed after
// signing beyond what the signature permits, 1 when it verified alone, else 0 (also without a
// signer).
CPromptDignSignaturesState signatureStateOf(const std::shared_ptr<TPDFSignature>& signature);
CPromptDignSignaturesState signatureStateOf(bool verified, bool trusted);
// "ZQNImageNameSigntureVerifySuccess", "ZQNImageNameSigntureTrustedFailure" or
// "ZQNImageNameSigntureVerifyFailures".
QString signatureStateImageName(CPromptDignSignaturesState state);
// The state's icon, drawn at the size: a green tick, an amber exclamation mark, a red cross.
QIcon signatureStateIcon(CPromptDignSignaturesState state, int size = 20);

// "CSignatureTrustCerDidChangeNotification": a certificate of a signer's chain became trusted or
// a signature was removed; the object is the document's page view.
inline const QString kSignatureTrustCerDidChangeNotification = QStringLiteral("CSignatureTrustCerDidChangeNotification");
