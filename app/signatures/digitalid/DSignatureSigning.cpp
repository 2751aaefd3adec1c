#include "signatures/digitalid/DSignatureSigning.h"

#include "signatures/digitalid/DSignatureConstants.h"

#include "shell/ZQAppStandIns.h"

#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

namespace DSignatureSigning {

namespace {
// The size the previews are drawn at, in points.
constexpr double kPreviewWidth = 584;
constexpr double kPreviewHeight = 178;

// Keeps the scratch document alive beside its field.
struct PreviewField : TPDFSignatureWidgetAnnotation {
    std::shared_ptr<TPDFDocument> scratch;
};
}  // namespace

std::shared_ptr<TPDFSignatureWidgetAnnotation> makePreviewWidget()
{
    auto scratch = TPDFDocument::create();
    if (!scratch->insertPage(QSizeF(kPreviewWidth, kPreviewHeight), 0))
        return nullptr;
    auto field = std::make_shared<PreviewField>();
    field->scratch = scratch;
    if (!field->initWithDocument(scratch))
        return nullptr;
    field->setBounds(QRectF(0, 0, kPreviewWidth, kPreviewHeight));
    if (auto page = scratch->pageAtIndex(0))
        page->addAnnotation(field);
    return field;
}

ReasonAndLocation takeReasonAndLocation(TPDFSignatureConfig& config)
{
    const QString none = appLocalizedString(QStringLiteral("none"));
    ReasonAndLocation taken{none, QString()};
    for (auto& item : config.contents) {
        if (item.key == DSignatureConstants::REASON_KEY()) {
            if (item.value.trimmed().isEmpty())
                item.value = QLatin1Char(' ') + none;
            taken.reason = item.value;
        } else if (item.key == DSignatureConstants::LOCATION_KEY()) {
            if (item.value.trimmed().isEmpty())
                item.value = QLatin1Char(' ') + none;
            taken.location = item.value;
        }
    }
    return taken;
}

bool signWidgetToFile(const std::shared_ptr<TPDFDocument>& document,
                      const std::shared_ptr<TPDFSignatureWidgetAnnotation>& widget, const QString& pkcs12Path,
                      const QString& password, TPDFSignatureConfig config, const QString& target)
{
    if (!document || !widget || pkcs12Path.isEmpty() || target.isEmpty())
        return false;
    const ReasonAndLocation taken = takeReasonAndLocation(config);
    widget->signAppearanceConfig(config);
    const bool signedOk = document->writeSignatureToURL(target, widget, pkcs12Path, password, taken.location,
                                                        taken.reason, 2);
    widget->reset();
    return signedOk;
}

}  // namespace DSignatureSigning
