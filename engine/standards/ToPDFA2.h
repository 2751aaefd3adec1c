#pragma once

#include "standards/ToPDFA1.h"
#include "standards/VTQPDFPDFA.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Rewrites a loaded document in place so that it meets PDF/A-2 at level a, b or u: identifier,
// LZW re-encoded, attachment dictionaries, metadata, optional content, actions, form, then every page
// (colours and images after the output intent, annotations, actions, content written again, the
// structure at level a), then every font in use. For one conversion; saving is the caller's.
class ToPDFA2 {
public:
    using FontRange = ToPDFA1::FontRange;

    explicit ToPDFA2(pdf_document* document) : m_document(document) {}

    PDFAType level = PDFATypeA2b;

    // Replaces the output intents by one carrying the profile and keeps its colour kind. False,
    // with nothing written, for no bytes.
    bool SetOutputIntent(const unsigned char* profile, size_t size);
    // True only when the document was converted; false for a level other than 2a, 2u and 2b, and
    // when no output intent was set.
    bool GeneratePDFA();
    bool GeneratePDFA2A() { return generate(PDFATypeA2a); }
    bool GeneratePDFA2B() { return generate(PDFATypeA2b); }
    bool GeneratePDFA2U() { return generate(PDFATypeA2u); }

    void SetFileSpec();
    void SetOCGs();
    void SetDocAction();
    void SetDocInteractiveForm(std::vector<FontRange>& fonts);
    void SetPresentation();
    void SetRequirement();
    // Removes strings longer than 32767 bytes from the document's objects.
    void DealStringLength();
    // Page steps; false when a picture could not be re-created.
    bool SetPage(int index, pdf_obj* page, std::vector<FontRange>& fonts);
    void SetAnnotations(pdf_obj* page, std::vector<FontRange>& fonts);
    bool SetFont(FontRange& record);

private:
    bool generate(PDFAType which);

    pdf_document* m_document;
    std::string m_ocConfigName = "Null";
    uint8_t m_colorKind = 25;  // VTQPDFICC's colour-space code of the output intent
    bool m_hasIntent = false;
};

// Gives the document a file identifier when its first part is missing or empty.
void SetDocID(pdf_document* document);

// Button widgets. GetBtnNType: whether a button with these field flags turns off by itself when
// clicked again (neither NoToggleToOff nor Radio is set), a check box or a push button.
bool GetBtnNType(int flags);
// Whether a widget, or the widget its /Parent names, is a button field (its own or its parent's
// /FT is /Btn). For a dictionary that is no widget "W???" goes to standard output and the answer
// is false.
bool WidgetIsBtn(pdf_obj* annotation);
// Gives a button drawn once, whose /AP holds nothing but one /N stream, a state dictionary: the
// stream becomes its "OFF" state and /AS names it. True at once for anything but a button
// widget; false without an /AP dictionary; otherwise whether /AP had exactly one entry.
bool SetBtnAp(pdf_document* document, pdf_obj* annotation);
