#pragma once

#include "core/pageobjects/VTQPageObject.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A reference made from one that the caller hands over (`obj` may be null).
VTQObjRef VTQAdoptObj(pdf_obj* obj);

// Rewrites a loaded document in place so that it meets PDF/A-1 at level A or B: file structure,
// actions, form, output intent, structure markers at level A, then every page (colours and
// images, transfer functions, annotations, actions, transparency flattened, content written
// again), then every font in use, and LZW streams re-encoded. For one conversion; saving is the
// caller's.
class ToPDFA1 {
public:
    // One font dictionary in use during a conversion, keyed by its object number (0 for a direct
    // dictionary). Copies share both font references and copy the code list.
    struct FontRange {
        VTQObjRef font;
        int32_t objNum = 0;
        int32_t maxCID = 0;                 // the largest CID used with a composite font
        std::vector<int32_t> charCodes;     // distinct codes used with a composite font, first use first
        VTQObjRef embeddedFont;             // the embedded replacement, when one was made
    };

    explicit ToPDFA1(pdf_document* document) : m_document(document) {}

    // 1 level A; any other value level B.
    uint8_t level = 2;

    void SetOutputIntentFile(const std::string& path) { m_iccPath = path; }
    // True only when the document was converted. Without profile bytes the profile is read from
    // the output-intent file; with neither the run fails, since a PDF/A-1 file needs the profile.
    bool GeneratePDFA(const void* profile, int64_t size);
    bool GeneratePDFA1A(const void* profile, int64_t size);
    bool GeneratePDFA1B(const void* profile, int64_t size);

    // Document steps.
    void SetFileStructure();
    void SetDocAction();
    void SetAction(pdf_obj* page);
    void SetLogitchStructure();
    void AcroForm();
    // False (and no output intent written) without profile bytes.
    bool AddOutputIntent(const void* profile, int64_t size);
    // LZW streams anywhere in the file become Flate; false when one could not be re-encoded.
    bool DocFlateEncode();

    // Page steps: annotations that PDF/A-1 forbids, or whose appearance it cannot take, leave
    // /Annots; the others keep only a normal appearance, get the print flag and lose forbidden
    // actions. Fonts of the kept appearances join `fonts`.
    void SetAnnot(pdf_obj* page, std::vector<FontRange>& fonts);
    // Repairs one font; false when it ends without an embedded program.
    bool SetFont(FontRange& record);

private:
    bool generate(const void* profile, int64_t size, bool levelA);
    bool convertPage(int index, pdf_obj* page, std::vector<FontRange>& fonts);

    pdf_document* m_document;
    std::string m_iccPath;
};

// Replaces the catalog's output intents by one intent of the subtype carrying the profile (its
// stream's /N from the profile's colour space), with the sRGB condition texts when
// `withCondition` is set. False, with nothing written, for no bytes or no catalog.
bool VTQAddOutputIntent(pdf_document* document, const unsigned char* profile, size_t size, bool withCondition,
                        const char* subtype = "GTS_PDFA1");
// Removes every attachment dictionary's /EF and every stream's external-file entries.
void UpdateDocumentFormat(pdf_document* document);
// Whether the catalog's /Metadata is a stream.
bool CheckMetadata(pdf_document* document);
