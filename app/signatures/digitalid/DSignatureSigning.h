#pragma once

#include "signature/TPDFSignatureConfig.h"

#include <QString>

#include <memory>
#include <optional>

class TPDFDocument;
class TPDFSignatureWidgetAnnotation;

namespace DSignatureSigning {

// A signature field of the wizard's own, on a page of a scratch document, in which appearances
// are previewed without touching the user's document. The document lives as long as the field.
std::shared_ptr<TPDFSignatureWidgetAnnotation> makePreviewWidget();

// The reason and location lines of the appearance: the placeholders become " none", and the
// signature's reason ("none" when there is no line) and location are taken from them.
struct ReasonAndLocation {
    QString reason;
    QString location;
};
ReasonAndLocation takeReasonAndLocation(TPDFSignatureConfig& config);

// Signs the field with the PKCS#12 file into `target` with the appearance, then takes the
// signature off the field again: the document in the tab keeps an unsigned field. The target is
// written beside itself and renamed over, so a failure leaves it as it was.
bool signWidgetToFile(const std::shared_ptr<TPDFDocument>& document,
                      const std::shared_ptr<TPDFSignatureWidgetAnnotation>& widget, const QString& pkcs12Path,
                      const QString& password, TPDFSignatureConfig config, const QString& target);

}  // namespace DSignatureSigning
