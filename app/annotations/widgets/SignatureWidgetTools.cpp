/*
 * Names signature fields, takes signatures off pages that are about to be replaced, and puts them
 * back on undo. One filter decides which signatures go with a set of pages, and both the list of
 * names and the removal use it, so they agree. Removal answers opaque handles in the order of
 * removal, and the restore needs that same order to walk it backwards. Separately, a list of weak
 * references in memory marks fields added for signing, and a field can be drawn into an image.
 */
#include "annotations/widgets/SignatureWidgetTools.h"

#include "annotations/widgets/WidgetTools.h"

#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "signature/TPDFSignature.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace SignatureWidgetTools {

namespace {

// The signature's name, else its signer's, else its field's.
QString shownName(TPDFSignature& signature)
{
    // Unset and empty names are treated alike. With no field name either the result is empty, but
    // the signature still gets its entry in the lists.
    QString name = signature.name().value_or(QString());
    if (name.isEmpty())
        name = signature.fieldName().value_or(QString());
    return name;
}

}  // namespace

QStringList takenFieldNames(const QStringList& fullNames)
{
    QStringList taken;
    for (const QString& name : fullNames) {
        taken.append(name);
        // Adds each parent: "A.b.c" takes "A.b.c", "A" and "A.b". The test dot > 0 ends the loop
        // at -1 and also skips a leading dot, which would give an empty parent. Repeated parents
        // stay in the list twice.
        for (qsizetype dot = name.indexOf(QLatin1Char('.')); dot > 0; dot = name.indexOf(QLatin1Char('.'), dot + 1))
            taken.append(name.left(dot));
    }
    return taken;
}

QString getValidNameInPage(const std::shared_ptr<TPDFPage>& page)
{
    const QString base = QStringLiteral("Signature");
    if (!page)
        return base;
    // Parents count as taken, so a field "Signature1.date" also blocks "Signature1", which
    // comparing full names alone would miss.
    return WidgetTools::firstFreeNumberedName(base, takenFieldNames(WidgetTools::documentFieldNames(page->document())));
}

void updateFieldName(const WidgetTools::List& fields, const std::optional<QString>& name, TPDFAnnotationRedrawing* view)
{
    if (!name)
        return;
    // Other widgets get an empty name from the lambda, so the given one reaches signature fields
    // only. It is not made unique: several selected signature fields all get the same name.
    WidgetTools::renameFields(fields, [&](const TPDFWidgetAnnotation& field) {
        return dynamic_cast<const TPDFSignatureWidgetAnnotation*>(&field) ? *name : QString();
    }, view);
}

std::vector<std::shared_ptr<TPDFSignature>> signaturesOnPages(const std::shared_ptr<TPDFDocument>& document,
                                                              const std::vector<int64_t>& indexes,
                                                              const std::vector<std::shared_ptr<TPDFSignature>>& signatures)
{
    std::vector<std::shared_ptr<TPDFSignature>> found;
    if (!document)
        return found;
    for (const auto& signature : signatures) {
        if (!signature)
            continue;
        // The index is unsigned, so "on no page" cannot be negative; it shows as a value at or
        // past the page count.
        const uint64_t page = signature->pageIndexWithDocument(document);
        const bool onNoPage = page >= document->pageCount();
        // With indexes 1 and 2, a signature on page index 3 is dropped, while one on no page skips
        // this test and stays a candidate.
        if (!onNoPage && std::find(indexes.begin(), indexes.end(), int64_t(page)) == indexes.end())
            continue;
        // Removal works through the widget, so a signature without one is left out of the names as
        // well.
        if (signature->signatureWidgetAnnotationWithDocument(document))
            found.push_back(signature);
    }
    return found;
}

QStringList signatureNamesOnPages(const std::shared_ptr<TPDFDocument>& document, const std::vector<int64_t>& indexes)
{
    QStringList names;
    if (!document)
        return names;
    for (const auto& signature : signaturesOnPages(
             document, indexes, document->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{})))
        names.append(shownName(*signature));
    return names;
}

QStringList signedFieldNames(const std::shared_ptr<TPDFDocument>& document)
{
    // The page test is the reverse of the one in signaturesOnPages: there a signature on no page
    // is kept, here it is left out.
    QStringList names;
    if (!document)
        return names;
    // A signature whose field lies on no page keeps it: the reset goes through the pages' fields.
    for (const auto& signature : document->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{}))
        if (signature && signature->pageIndexWithDocument(document) < document->pageCount() &&
            signature->signatureWidgetAnnotationWithDocument(document))
            names.append(shownName(*signature));
    return names;
}

RemovedSignatures removeSignaturesOnPages(const std::shared_ptr<TPDFDocument>& document, const std::vector<int64_t>& indexes,
                                          const std::vector<std::shared_ptr<TPDFSignature>>& signatures)
{
    // signaturesOnPages has built its own list before the first removal, so taking signatures away
    // does not disturb the loop. Null results are not recorded, so the restore gets only real
    // handles.
    RemovedSignatures removed;
    for (const auto& signature : signaturesOnPages(document, indexes, signatures))
        if (auto widget = signature->signatureWidgetAnnotationWithDocument(document))
            if (std::shared_ptr<void> went = widget->removeSignatureKeepingRemoved())
                removed.push_back(std::move(went));
    return removed;
}

RemovedSignatures removeSignaturesOnPages(const std::shared_ptr<TPDFDocument>& document, const std::vector<int64_t>& indexes)
{
    return document ? removeSignaturesOnPages(document, indexes,
                                              document->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{}))
                    : RemovedSignatures{};
}

// Say A and then B are taken from the list A, B, C, each from place 0. Putting B back at 0 and
// then A at 0 gives A, B, C; the other order would give B, A, C.
void restoreRemovedSignatures(const std::shared_ptr<TPDFDocument>& document, const RemovedSignatures& removed)
{
    // Last first: each goes back to the place in the form's list it had when it went.
    for (auto it = removed.rbegin(); it != removed.rend(); ++it)
        TPDFSignatureWidgetAnnotation::restoreRemovedSignature(document, *it);
}

}  // namespace SignatureWidgetTools

namespace {

// The fields marked as added for signing, while they live.
std::vector<std::weak_ptr<TPDFAnnotation>>& signSignatureAdds()
{
    static std::vector<std::weak_ptr<TPDFAnnotation>> marked;
    // Swept on every access, so the list does not grow with deleted fields. The references are
    // weak, so a mark does not keep its field alive.
    std::erase_if(marked, [](const std::weak_ptr<TPDFAnnotation>& entry) { return entry.expired(); });
    return marked;
}

bool sameObject(const std::weak_ptr<TPDFAnnotation>& entry, const std::shared_ptr<TPDFAnnotation>& field)
{
    // Neither is ordered before the other, so both share one owner. This compares identity without
    // locking the weak pointer.
    return !entry.owner_before(field) && !field.owner_before(entry);
}

}  // namespace

QImage TPDFSignatureWidgetAnnotationExtension::contentImage(TPDFSignatureWidgetAnnotation& field)
{
    const QRectF bounds = field.bounds();
    const QSize size = bounds.size().toSize();
    // toSize rounds: a field 10.4 wide and 0.3 high becomes 10 by 0, which counts as empty and
    // gives a null image.
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialized pixels, so what the field does not paint must be cleared
    // first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Moves the field's corner to the image's origin: with bounds at (100, 200), that point is
    // drawn at (0, 0).
    painter.translate(-bounds.topLeft());
    field.drawWithBox(0, &painter);
    painter.end();
    return image;
}

bool TPDFSignatureWidgetAnnotationExtension::isSignSignatureAdd(const std::shared_ptr<TPDFAnnotation>& field)
{
    const auto& marked = signSignatureAdds();
    return field && std::any_of(marked.begin(), marked.end(), [&](const auto& entry) { return sameObject(entry, field); });
}

void TPDFSignatureWidgetAnnotationExtension::setIsSignSignatureAdd(const std::shared_ptr<TPDFAnnotation>& field, bool added)
{
    if (!field)
        return;
    auto& marked = signSignatureAdds();
    // Any earlier mark goes first, so marking twice leaves one entry, and with `added` false this
    // alone is the unmarking.
    std::erase_if(marked, [&](const auto& entry) { return sameObject(entry, field); });
    if (added)
        marked.push_back(field);
}

void TPDFSignatureWidgetAnnotationExtension::updateVisibility(const WidgetTools::List& fields, int64_t visibility,
                                                              TPDFAnnotationRedrawing* view)
{
    WidgetTools::updateVisibility(fields, visibility, view);
}
