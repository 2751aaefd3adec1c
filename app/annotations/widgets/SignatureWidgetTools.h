#pragma once

#include "annotations/widgets/WidgetTools.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

class TPDFAnnotation;
class TPDFAnnotationRedrawing;
class TPDFPage;
class TPDFSignatureWidgetAnnotation;

// Signature fields: the default name of a new one.
namespace SignatureWidgetTools {

// Every name a new field must not take: each field's full name and each of its parents' names
// ("A.b" takes "A.b" and "A"), of every kind of field on every page.
QStringList takenFieldNames(const QStringList& fullNames);
// "Signature" without a page; else "Signature1", "Signature2" ...: the first free one against
// every field of the page's document, so that two fields never share a fully qualified name
// (other readers would take them for one field, and signing one would break the other).
QString getValidNameInPage(const std::shared_ptr<TPDFPage>& page);

}  // namespace SignatureWidgetTools

// What the app adds to signature fields: they move and resize as every field does, draw as an
// image, carry a mark for a field added for the user to sign at once, and take the visibility
// choice of the property panel.
class TPDFSignatureWidgetAnnotationExtension : public TPDFWidgetAnnotationExtension {
public:
    // The field as drawn, in an image of its bounds' size.
    static QImage contentImage(TPDFSignatureWidgetAnnotation& field);
    // The mark lives with the field object in memory only; a field never marked reads false.
    static bool isSignSignatureAdd(const std::shared_ptr<TPDFAnnotation>& field);
    static void setIsSignSignatureAdd(const std::shared_ptr<TPDFAnnotation>& field, bool added);
    // 0 visible, 1 hidden, 2 visible but not printed, 3 hidden but printed, on every field, then
    // one redraw; without a view nothing changes.
    static void updateVisibility(const WidgetTools::List& fields, int64_t visibility, TPDFAnnotationRedrawing* view);
};
