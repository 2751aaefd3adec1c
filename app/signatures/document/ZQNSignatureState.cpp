/*
 * Turns the verification result of a signature into one of three states, and a state into an image
 * name or a drawn icon. The overload for a signature reads its first signer, withdraws trust when
 * the document changed, and leaves the choice to the overload for two flags. No state is stored
 * here, so a caller asks again after a new verification. The icon needs a running GUI application,
 * as it paints pixmaps.
 */
#include "signatures/document/ZQNSignatureState.h"

#include "signature/TPDFSignature.h"
#include "signature/TPDFSigner.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

CPromptDignSignaturesState signatureStateOf(bool verified, bool trusted)
{
    // Verification is tested first, so a trusted certificate on a signature that did not verify
    // gives 0, not 1.
    if (!verified)
        return CPromptDignSignaturesStateNotVerified;
    return trusted ? CPromptDignSignaturesStateTrusted : CPromptDignSignaturesStateNotTrusted;
}

CPromptDignSignaturesState signatureStateOf(const std::shared_ptr<TPDFSignature>& signature)
{
    if (!signature || signature->signers().empty() || !signature->signers().front())
        return CPromptDignSignaturesStateNotVerified;
    const auto& signer = signature->signers().front();
    // A document changed after signing in a way the signature does not permit is not shown valid.
    const bool changed = signature->documentState() == TPDFSignatureDocumentStateChanged;
    // A change takes away the trust, not the verification: verified, trusted and changed gives 1,
    // while an unverified signature stays 0.
    return signatureStateOf(signer->isSignVerified(), signer->isCertTrusted() && !changed);
}

QString signatureStateImageName(CPromptDignSignaturesState state)
{
    switch (state) {
    case CPromptDignSignaturesStateTrusted:
        return QStringLiteral("ZQNImageNameSigntureVerifySuccess");
    case CPromptDignSignaturesStateNotTrusted:
        return QStringLiteral("ZQNImageNameSigntureTrustedFailure");
    // Covers NotVerified and a number outside the enum, so an unknown state shows as failed.
    default:
        return QStringLiteral("ZQNImageNameSigntureVerifyFailures");
    }
}

QIcon signatureStateIcon(CPromptDignSignaturesState state, int size)
{
    QIcon icon;
    for (const int scale : {1, 2}) {
        // At size 20 the pixmaps are 20 and 40 pixels wide. The ratio lets the drawing below use
        // the same 20-unit coordinates for both, and must be set before the painter opens.
        QPixmap pixmap(size * scale, size * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(1, 1, size - 2, size - 2);
        const QColor fill = state == CPromptDignSignaturesStateTrusted     ? QColor(0x2e, 0xa0, 0x43)
                            : state == CPromptDignSignaturesStateNotTrusted ? QColor(0xe8, 0xa3, 0x17)
                                                                           : QColor(0xd9, 0x30, 0x25);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(box);
        QPen mark(Qt::white, size / 9.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(mark);
        painter.setBrush(Qt::NoBrush);
        const double s = size;
        if (state == CPromptDignSignaturesStateTrusted) {
            QPainterPath tick;
            tick.moveTo(s * 0.28, s * 0.52);
            tick.lineTo(s * 0.44, s * 0.68);
            tick.lineTo(s * 0.72, s * 0.36);
            painter.drawPath(tick);
        } else if (state == CPromptDignSignaturesStateNotTrusted) {
            painter.drawLine(QPointF(s * 0.5, s * 0.26), QPointF(s * 0.5, s * 0.58));
            // The pen's round cap turns this point into a dot, about 2.2 units wide at size 20.
            painter.drawPoint(QPointF(s * 0.5, s * 0.74));
        } else {
            painter.drawLine(QPointF(s * 0.34, s * 0.34), QPointF(s * 0.66, s * 0.66));
            painter.drawLine(QPointF(s * 0.66, s * 0.34), QPointF(s * 0.34, s * 0.66));
        }
        painter.end();
        // A selected row keeps the state's colours.
        icon.addPixmap(pixmap, QIcon::Normal);
        icon.addPixmap(pixmap, QIcon::Selected);
    }
    return icon;
}
