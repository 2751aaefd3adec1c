#pragma once

#include "marks/TPDFHeaderFooter.h"

// The document's Bates numbering: a header/footer whose texts carry running document numbers.
// A document has one numbering, so update() takes the old numbers off every page, also those
// outside a narrowed page string.
class TPDFBates : public TPDFHeaderFooter {
public:
    explicit TPDFBates(const std::shared_ptr<TPDFDocument>& document);

    void update() override;

    bool hasBates() const { return m_hasMark; }
};
