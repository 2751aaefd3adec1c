#pragma once

#include "annotations/TPDFWidgetAnnotation.h"

#include <QImage>

#include <memory>

class TPDFSignature;
struct TPDFSignatureConfig;

// A signature field: filled with a drawn or image signature or with the appearance of a digital
// signature, drawn as a placeholder while empty, and linked to the document's signature of its
// field.
class TPDFSignatureWidgetAnnotation : public TPDFWidgetAnnotation {
public:
    // A new field of the document whose field type is a signature's, in the document's form.
    bool initWithDocument(const std::shared_ptr<TPDFDocument>& document);

    bool isSigned() const;
    // The appearance becomes the image, fitted without enlarging; the field counts as signed.
    void signWithImage(const QImage& image);
    // Clears the signed state and, when that succeeds, the image and the appearance.
    void reset() override;
    // The field's entries as kept, and with its value whether it is signed.
    bool restoreEditState(const std::shared_ptr<const VTQPDFFieldState>& state) override;
    using TPDFWidgetAnnotation::updateAppearanceStream;
    // Rebuilds the field's own appearance, then the image signature when one is set.
    void updateAppearanceStream() override;
    // The appearance, then for an empty field its placeholder: border, fill and the tag.
    void drawWithBox(int64_t box, QPainter* context) override;
    // The document signature of this field that has a signer; none without.
    std::shared_ptr<TPDFSignature> signature();
    // Removes the signature value, its appearance and the field's form entry, then resets.
    void removeSignature();
    // The same, keeping what went (the signature value's contents, the appearance, the form
    // entry) for restoreRemovedSignature; none when the field had nothing to remove.
    std::shared_ptr<void> removeSignatureKeepingRemoved();
    // Puts back what removeSignatureKeepingRemoved took; false when it could not.
    bool restoreRemovedSignature(const std::shared_ptr<void>& removed);
    // The same on the field it was taken from in `document`, wherever that field's page stands
    // now: a page taken out and put back is a new page object with widgets of its own.
    static bool restoreRemovedSignature(const std::shared_ptr<TPDFDocument>& document,
                                        const std::shared_ptr<void>& removed);
    // The appearance of a digital signature from the configuration.
    void signAppearanceConfig(const TPDFSignatureConfig& config);
    // The same for the appearance that shows the validity state, without the signature image.
    void signDynamicAppearanceConfig(const TPDFSignatureConfig& config);
    void signWithSignatureConfig(const TPDFSignatureConfig& config) { signAppearanceConfig(config); }
    bool isDynamicSignAppearance() const;
    // The validity-state appearance at the screen's scale, in the state of dynamicState.
    QImage getDynamicSignAppearance() const;

    QImage signImage() const { return m_signImage; }
    void setSignImage(const QImage& image) { m_signImage = image; }
    // -1 invalid, 1 valid, anything else not yet decided.
    int64_t dynamicState() const { return m_dynamicState; }
    void setDynamicState(int64_t state) { m_dynamicState = state; }
    std::shared_ptr<TPDFSignature> anSignature() const { return m_anSignature; }
    void setAnSignature(std::shared_ptr<TPDFSignature> signature) { m_anSignature = std::move(signature); }

private:
    void buildDigitalAppearance(const TPDFSignatureConfig& config, bool dynamic);
    int pageQuarterTurns() const;

    QImage m_signImage;
    int64_t m_dynamicState = 0;
    std::shared_ptr<TPDFSignature> m_anSignature;
};
