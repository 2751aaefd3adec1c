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

    // A link without a frame.
    bool initWithDocument(const std::shared_ptr<TPDFDocument>& document);
    // /Dest becomes the destination and /A goes; none removes /Dest only. Marks the document
    // changed, unless the destination has no engine destination (then nothing changes).
    void setDestination(const std::shared_ptr<TPDFDestination>& destination);
    // /A becomes a URI action and /Dest goes; none removes /A only. Marks the document changed,
    // unless no action could be made of the address.
    void setURL(const std::optional<QString>& url);

    // The frame inside the bounds, and the kit's link highlight over the whole bounds.
    void drawWithBox(int64_t box, QPainter* context) override;
    // Links are never shown highlighted one by one.
    bool highlighted() const { return false; }
    void setHighlighted(bool) {}
};
