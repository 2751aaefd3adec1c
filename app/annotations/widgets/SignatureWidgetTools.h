#pragma once

#include "annotations/widgets/WidgetTools.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TPDFAnnotation;
class TPDFAnnotationRedrawing;
class TPDFDocument;
class TPDFPage;
class TPDFSignature;
class TPDFSignatureWidgetAnnotation;

// Signature fields: the default name of a new one; the signatures a command that replaces pages
// takes off with them, and puts back when undone.
namespace SignatureWidgetTools {

// Every name a new field must not take: each field's full name and each of its parents' names
// ("A.b" takes "A.b" and "A"), of every kind of field on every page.
QStringList takenFieldNames(const QStringList& fullNames);
// "Signature" without a page; else "Signature1", "Signature2" ...: the first free one against
// every field of the page's document, so that two fields never share a fully qualified name
// (other readers would take them for one field, and signing one would break the other).
QString getValidNameInPage(const std::shared_ptr<TPDFPage>& page);
// Renames the field of each signature widget to the name as given, as one undo step of the view
// (WidgetTools::renameFields); nothing without a name or a view.
void updateFieldName(const WidgetTools::List& fields, const std::optional<QString>& name, TPDFAnnotationRedrawing* view);

// Those of the signatures that removeSignaturesOnPages takes off the pages (those that lie on
// them or on no page), in the document's order.
std::vector<std::shared_ptr<TPDFSignature>> signaturesOnPages(const std::shared_ptr<TPDFDocument>& document,
                                                              const std::vector<int64_t>& indexes,
                                                              const std::vector<std::shared_ptr<TPDFSignature>>& signatures);
// Each of them named as the Signatures pane names it (the signature's name, else its signer's),
// else by its field; of every signature the document holds.
QStringList signatureNamesOnPages(const std::shared_ptr<TPDFDocument>& document, const std::vector<int64_t>& indexes);
// The digital signatures the fields on the document's pages hold, named alike, in the document's
// order: those a form reset clears with its fields.
QStringList signedFieldNames(const std::shared_ptr<TPDFDocument>& document);

// Signatures taken off their fields, each with what went
// (TPDFSignatureWidgetAnnotation::removeSignatureKeepingRemoved).
using RemovedSignatures = std::vector<std::shared_ptr<void>>;
// Removes those of the signatures that lie on the pages (or on no page), each with its value,
// appearance and form entry, and answers what went, in the order it went.
RemovedSignatures removeSignaturesOnPages(const std::shared_ptr<TPDFDocument>& document, const std::vector<int64_t>& indexes,
                                          const std::vector<std::shared_ptr<TPDFSignature>>& signatures);
// The same for every signature the document holds.
RemovedSignatures removeSignaturesOnPages(const std::shared_ptr<TPDFDocument>& document, const std::vector<int64_t>& indexes);
// Puts back what removeSignaturesOnPages took, last first, on the fields it was taken from.
void restoreRemovedSignatures(const std::shared_ptr<TPDFDocument>& document, const RemovedSignatures& removed);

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
