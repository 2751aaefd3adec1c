/*
 * Keeps a signature field's signed state and hands the drawing of its face to an appearance
 * engine. The state is cached in m_signed, which is read from the field when the widget is loaded
 * and then changed by signing, resetting or an explicit reread. The drawing methods all go through
 * faces(), which creates a default engine on first use unless one was set before. Raw pixels are
 * first turned into a bitmap with a mask, and configured images into image objects.
 */
#include "core/forms/VTQPDFWidgetSignature.h"

#include "core/appearance/VTQPDFAPEngineFX.h"
#include "core/appearance/VTQPDFAPImageFX.h"
#include "core/document/VTQPDFDocument.h"

#include <cstdio>
#include <cstring>

VTQPDFWidgetSignature::VTQPDFWidgetSignature(VTQPDFDocument* document) : VTQPDFWidget(document)
{
    m_widgetType = VTQ_WIDGET_SIGNATURE;
    SetFieldType("Sig");
}

VTQPDFWidgetSignature::VTQPDFWidgetSignature(VTQPDFPage* page, int index) : VTQPDFWidget(page, index)
{
    m_signed = GetDictEngine()->IsSigned();
}

VTQPDFWidgetSignature::VTQPDFWidgetSignature(const VTQPDFWidgetSignature& source)
    : VTQPDFWidget(source), m_signed(source.m_signed)
{
    m_widgetType = VTQ_WIDGET_SIGNATURE;
    SetFieldType("Sig");
    const std::string name = source.GetDictEngine()->GetFieldNameUTF8() + "_copy";
    SetFieldName(name.c_str());
}

void VTQPDFWidgetSignature::ReadSignedFlag() { m_signed = GetDictEngine()->IsSigned(); }

int VTQPDFWidgetSignature::ResetForm()
{
    if (!m_signed)
        return 1;
    if (!GetDictEngine()->ResetSignature())
        return 0;
    // Cleared only after the engine has reset the field, so a failed reset can be tried again.
    m_signed = 0;
    return 1;
}

int VTQPDFWidgetSignature::SignWithName()
{
    // The flags come first, and the value is not written if they fail. If the value fails, the
    // flags remain set while m_signed is unchanged. The 3 joins the standard's bits 1, signatures
    // exist, and 2, append only.
    if (!GetDictEngine()->SetSignFlags(3) || !GetDictEngine()->SetSignValue(" "))
        return 0;
    m_signed = 1;
    return 1;
}

VTQPDFAPEngine& VTQPDFWidgetSignature::faces()
{
    // The engine is kept for later calls. Setting a null engine makes the next call build the
    // default again.
    if (!m_faces) {
        pdf_document* doc = GetDocument() ? GetDocument()->GetDocument() : nullptr;
        m_faces = std::make_shared<VTQPDFAPEngineFX>(doc, GetDict(), GetDictEngine());
    }
    return *m_faces;
}

int VTQPDFWidgetSignature::UpdateAPWithText(const char* text, const char* fontName, float r, float g, float b,
                                            int rotation)
{
    return faces().UpdateTextAP(text, fontName, 0, r, g, b, rotation);
}

int VTQPDFWidgetSignature::UpdateAPWithImage(const char* imagePath, const char* maskPath, VTQScaleType scale,
                                             int rotation)
{
    return faces().UpdateImageAP(imagePath, maskPath, scale, rotation);
}

int VTQPDFWidgetSignature::UpdateAPWithBitmap(FPDF_BITMAP bitmap, FPDF_BITMAP mask, VTQScaleType scale, int rotation)
{
    return faces().UpdateImageAPWithBitmap(bitmap, mask, scale, rotation);
}

int VTQPDFWidgetSignature::UpdateAPWithImageData(void* pixels, int width, int height, VTQScaleType scale, int rotation)
{
    // The product is formed in 64 bits so that it cannot overflow. The limit of 2^28 pixels lets
    // 16384 x 16384 through and also keeps width * 4 at no more than 2^30, within an int.
    if (!pixels || width <= 0 || height <= 0 || static_cast<long long>(width) * height > (1LL << 28))
        return 0;
    FPDF_BITMAP bitmap = VTQPDFBitmap_Create(width, height, VTQPDFBitmap_Argb);
    if (!bitmap)
        return 0;
    void* buffer = bitmap->buffer;
    const int stride = bitmap->stride;
    if (!buffer || stride < width * 4) {
        VTQPDFBitmap_Destroy(bitmap);
        return 0;
    }
    // Copied row by row because the bitmap's stride may be longer than a row of pixels, while the
    // source is packed: at width 3 its rows start 12 bytes apart.
    for (int row = 0; row < height; ++row)
        std::memcpy(static_cast<unsigned char*>(buffer) + static_cast<size_t>(row) * stride,
                    static_cast<const unsigned char*>(pixels) + static_cast<size_t>(row) * width * 4,
                    static_cast<size_t>(width) * 4);
    // The picture's own alpha becomes the mask. Both bitmaps belong to this method, so each way
    // out has to destroy those made so far.
    FPDF_BITMAP mask = VTQPDFBitmap_CloneAlphaMask(bitmap);
    if (!mask) {
        VTQPDFBitmap_Destroy(bitmap);
        return 0;
    }
    const int done = faces().UpdateImageAPWithBitmap(bitmap, mask, scale, rotation);
    VTQPDFBitmap_Destroy(mask);
    VTQPDFBitmap_Destroy(bitmap);
    return done;
}

int VTQPDFWidgetSignature::UpdateAPWithInk(std::vector<std::vector<_VTQ_POINT>> strokes, float width, float r, float g,
                                           float b)
{
    return faces().UpdateInkAP(std::move(strokes), width, r, g, b);
}

std::unique_ptr<VTQPDFAPImageFX> VTQPDFWidgetSignature::imageOf(const ImageData* data)
{
    auto image = std::make_unique<VTQPDFAPImageFX>(GetDocument() ? GetDocument()->GetDocument() : nullptr);
    // Without data the image object is still returned, with nothing set in it, so the caller never
    // passes a null one on.
    if (!data)
        return image;
    // A bitmap takes precedence over the path.
    if (data->bitmap) {
        image->SetImage(data->bitmap, data->mask);
    } else if (FILE* file = std::fopen(data->imagePath.c_str(), "rb")) {
        // The file was opened only to see that it can be read; the image gets the path, and an
        // unreadable file leaves it empty.
        std::fclose(file);
        image->SetJpegImageInline(data->imagePath);
    }
    return image;
}

int VTQPDFWidgetSignature::UpdateApWithDigitalSigConfig(VTQDigitalSigConfig& config)
{
    return faces().UpdateDigitalSignAp(config.contents, config.text, imageOf(config.logo), imageOf(config.image),
                                       config.isContentAlginLeft, config.isDrawOnlyContent, config.isDrawLogo,
                                       config.contentsColor, config.textColor);
}

int VTQPDFWidgetSignature::UpdateSignApWithDigitalSigConfig(VTQDigitalSigConfig& config)
{
    // Takes the same texts, switches and colours as the method above but passes neither the logo
    // nor the image.
    return faces().SetSignAP(config.contents, config.text, config.isContentAlginLeft, config.isDrawOnlyContent,
                             config.isDrawLogo, config.contentsColor, config.textColor);
}
