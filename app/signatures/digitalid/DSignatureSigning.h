#pragma once

#include "signature/TPDFSignatureConfig.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QTemporaryFile;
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

// A PKCS#12 file that lasts only as long as this object: a file of a unique name, readable by the
// user alone (0600), in the app's private temporary folder (0700), removed when the object goes,
// whatever path the work took. The kit signs from files, so an ID of the NSS database passes
// through one of these under a one-time password.
class TransientPKCS12 {
public:
    // Writes the data (none leaves an empty file for someone else to fill); `path()` is empty
    // when the file cannot be made or written.
    explicit TransientPKCS12(const QByteArray& data = {});
    ~TransientPKCS12();
    TransientPKCS12(const TransientPKCS12&) = delete;
    TransientPKCS12& operator=(const TransientPKCS12&) = delete;
    QString path() const;

    // The folder the files go to and their name pattern.
    static QString folder();
    static QString namePattern();
    // Removes files of this kind that an earlier run left behind (a crash between export and
    // removal).
    static void removeLeftovers();
    // A password for one export: 24 random bytes of the system's generator, as base64.
    static QString oneTimePassword();

private:
    std::unique_ptr<QTemporaryFile> m_file;
};

}  // namespace DSignatureSigning
