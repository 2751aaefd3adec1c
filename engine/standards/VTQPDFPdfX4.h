#pragma once

#include <cstdint>
#include <map>
#include <string>

class VTQPDFDocument;

// Turns an open document into PDF/X-4 in place: fonts embedded, RGB colours, images, palettes,
// separations and shadings in the output profile's CMYK, trim boxes, no forms, actions, scripts
// or outline, only the annotations the standard allows (links among them), every layer shown, an output intent and the PDF/X identification
// in the Info dictionary and the XMP packet. One object serves one conversion; saving is the
// caller's. Conversions run one at a time (the engine queue): the profile description and the
// converted separations are shared by the process.
class VTQPDFPdfX4 {
public:
    struct OutputIntent {
        const unsigned char* data = nullptr;  // not copied; kept by the caller until the end
        uint64_t size = 0;
    };

    // Results of GeneratePDFX4.
    enum Result : int32_t {
        Converted = 0,
        NoDocument = 1,
        ColourSetupFailed = 3,
        NoOutputIntent = 4,
        NoMetadata = 5,
        NoPageBoxes = 6,
    };

    explicit VTQPDFPdfX4(VTQPDFDocument* document) : m_document(document) {}
    ~VTQPDFPdfX4();
    VTQPDFPdfX4(const VTQPDFPdfX4&) = delete;
    VTQPDFPdfX4& operator=(const VTQPDFPdfX4&) = delete;

    void SetOutputIntent(OutputIntent intent) { m_intent = intent; }
    int32_t GeneratePDFX4();
    // The output intent with the profile bytes, and GTS_PDFXVersion and Trapped in the Info.
    void WriteInfo();
    // Whether the Info dictionary says PDF/X-4.
    bool IsPDFX4() const;
    // The annotations the last conversion removed, counted by subtype.
    const std::map<std::string, int>& RemovedAnnotations() const { return m_removed; }

    // The output profile's description, as the output intent's /Info.
    static std::string& Info();
    // Colorant name to the object number of its converted tint transform.
    static std::map<std::string, int>& SeparationMap();

private:
    VTQPDFDocument* m_document;
    OutputIntent m_intent;
    void* m_transform = nullptr;  // cmsHTRANSFORM, owned
    std::map<std::string, int> m_removed;
};
