#pragma once

#include <string>

class VTQPDFDocument;

// What the form layer asks of the document's owner when a typed value is refused or stored: the
// form message callback (code -1 and a message such as "Format error") and the recalculation of
// the document's calculated fields. A document without a host answers nothing and recalculates
// nothing. Set and read on the engine queue only.
class VTQFormHost {
public:
    virtual ~VTQFormHost() = default;
    virtual void OnFormMessage(int code, const std::string& message) = 0;
    // 1 when the form's calculations ran (or there were none).
    virtual int CalculateForm() = 0;
};

// The host of a document's forms; null removes it. The host is borrowed.
void VTQSetFormHost(const VTQPDFDocument* document, VTQFormHost* host);
VTQFormHost* VTQGetFormHost(const VTQPDFDocument* document);
