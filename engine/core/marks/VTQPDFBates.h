#pragma once

#include "core/marks/VTQPDFHeaderFooter.h"

// Running identifiers (prefix, zero-filled number, suffix) stamped on pages: a header and footer
// with its own mark name and token rule.
class VTQPDFBates : public VTQPDFHeaderFooter {
public:
    explicit VTQPDFBates(VTQPDFDocument* document) : VTQPDFHeaderFooter(document) {}
    ~VTQPDFBates() override = default;

    bool IsBates() const override { return true; }
    VTQPDFBates* AsBates() override { return this; }
    bool Load() override;
    // Clears the pages of the current range (when loaded) and draws the numbers again.
    bool Update() override;
    bool Clear(bool allPages) override;
    bool CreateBates();

    uint8_t useBatesTokens = 1;
};

class VTQPDFBatesMaker : public VTQPDFHeaderFooterMaker {
public:
    VTQPDFBatesMaker(pdf_document* document, VTQPDFBates* owner) : VTQPDFHeaderFooterMaker(document, owner) {}

    void GeneratePieceInfo(pdf_obj* piece, pdf_obj* settings) override;
    std::string FormatString(const char* text, int pageIndex) override;
    // The numbered-token rule without the page offset.
    std::string FormatStringR1(const char* text, int pageIndex);
    // "<<#digits#start#prefix#suffix>>" becomes prefix, start plus index zero-padded to `digits`
    // (at most kMaxNumberWidth), suffix.
    std::string FormatStringR2(const char* text, int pageIndex);
};
