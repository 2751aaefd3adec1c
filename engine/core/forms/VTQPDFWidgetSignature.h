#pragma once

#include "core/appearance/VTQPDFAPEngine.h"
#include "core/forms/VTQPDFWidget.h"
#include "core/page/VTQPDFBitmap.h"

#include <memory>
#include <string>
#include <vector>

// A signature field: its signed state, and its visible face drawn by the appearance engine from
// text, an image, pixels, ink or a digital-signature configuration.
class VTQPDFWidgetSignature : public VTQPDFWidget {
public:
    struct ImageData {
        ImageData(std::string image, std::string mask) : imagePath(std::move(image)), maskPath(std::move(mask)) {}
        std::string imagePath;  // a JPEG file
        std::string maskPath;
        FPDF_BITMAP bitmap = nullptr;  // borrowed
        FPDF_BITMAP mask = nullptr;    // borrowed
    };
    struct VTQDigitalSigConfig {
        std::string contents;  // lines separated by "\n"
        int isDrawOnlyContent = 0;
        int isDrawLogo = 0;
        int isContentAlginLeft = 0;
        std::string text;
        ImageData* logo = nullptr;
        ImageData* image = nullptr;
        float* contentsColor = nullptr;  // three components, may be null
        float* textColor = nullptr;
    };

    explicit VTQPDFWidgetSignature(VTQPDFDocument* document);
    VTQPDFWidgetSignature(VTQPDFPage* page, int index);
    // A copy named after the source with "_copy".
    VTQPDFWidgetSignature(const VTQPDFWidgetSignature& source);

    int IsSignedField() const { return m_signed; }
    // The signed flag read again from the field's value, once that value was put back from
    // outside the widget (an undo of a reset).
    void ReadSignedFlag();
    int ResetForm() override;
    // The form's signature flags 3 and a signature value of one space.
    int SignWithName();
    int UpdateAPWithText(const char* text, const char* fontName, float r, float g, float b, int rotation);
    int UpdateAPWithImage(const char* imagePath, const char* maskPath, VTQScaleType scale, int rotation);
    int UpdateAPWithBitmap(FPDF_BITMAP bitmap, FPDF_BITMAP mask, VTQScaleType scale, int rotation);
    // Pixels in blue, green, red, alpha order, `width` x `height`, rows one after another.
    int UpdateAPWithImageData(void* pixels, int width, int height, VTQScaleType scale, int rotation);
    int UpdateAPWithInk(std::vector<std::vector<_VTQ_POINT>> strokes, float width, float r, float g, float b);
    int UpdateApWithDigitalSigConfig(VTQDigitalSigConfig& config);
    int UpdateSignApWithDigitalSigConfig(VTQDigitalSigConfig& config);

    // The appearance engine the faces are drawn by: by default one over this widget's dictionary.
    void SetAppearanceEngine(std::shared_ptr<VTQPDFAPEngine> engine) { m_faces = std::move(engine); }

private:
    VTQPDFAPEngine& faces();
    std::unique_ptr<VTQPDFAPImageFX> imageOf(const ImageData* data);

    int m_signed = 0;
    std::shared_ptr<VTQPDFAPEngine> m_faces;
};
