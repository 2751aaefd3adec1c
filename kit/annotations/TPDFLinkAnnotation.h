#pragma once

#include "annotations/TPDFAnnotation.h"

#include <optional>

class TPDFDestination;

// A link.
class TPDFLinkAnnotation : public TPDFAnnotation {
public:
    // The address of a URI action; none when the link has no such action or it is empty.
    std::optional<QString> URL() const;
    // The in-document target: /Dest, else the destination of a go-to action; none when neither
    // leads anywhere or the page's document is not open.
    std::shared_ptr<TPDFDestination> destination() const;
};
