#pragma once

#include <QString>

#include <memory>

class TPDFDocument;

// Reading and writing a document's annotations as XFDF. The kit has no XFDF door yet, so the
// list reaches it through this interface; without a transfer installed both answer false.
class ZQAnnotationXFDFTransfer {
public:
    virtual ~ZQAnnotationXFDFTransfer() = default;
    virtual bool importAnnotationFromXFDFPath(TPDFDocument& document, const QString& path) = 0;
    virtual bool exportAnnotationToXFDFPath(TPDFDocument& document, const QString& path) = 0;

    // The one the app uses; none until the kit offers one.
    static std::shared_ptr<ZQAnnotationXFDFTransfer> shared();
    static void setShared(std::shared_ptr<ZQAnnotationXFDFTransfer> transfer);
};
