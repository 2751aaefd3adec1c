// Stamps and signatures in the page view: the armed entry of the stamp tools and its placement,
// pasted pictures as stamps, quarter turns and picture opacity with undo, and stamps and tables
// placed at a view point.

#include "pdfview/TPDFListView.h"

#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "annotations/table/ZQTableAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListViewPlacement.h"
#include "pdfview/ZQImageExport.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "annotations/stamps/CStampSignatureObject.h"
#include "annotations/stamps/TPDFListSignatureAnnotation.h"
#include "annotations/stamps/TPDFListStampAnnotation.h"
#include "annotations/stamps/TPDFStampAnnotationExtension.h"
#include "annotations/stamps/ZQAnnotationStamp.h"
#include "document/TPDFKitUtilities.h"
#include "text/TPDFSelection.h"

#include <QApplication>
#include <QCursor>
#include <QImageReader>
#include <QPointer>
#include <QTransform>

#include <algorithm>
#include <functional>

namespace {

// The armed entry as the stamp cursor sees it: its preview without the user's own text.
class ArmedStampSource : public TPDFListViewStampSource {
public:
    // Shares ownership, so the entry lives as long as the cursor's source does.
    explicit ArmedStampSource(std::shared_ptr<CStampSignatureObject> stamp) : m_stamp(std::move(stamp)) {}
    QImage stampPreImageWithSelfText(const QString&, const QString&) const override
    {
        // Both text arguments are ignored, and without an entry the preview is a null image.
        return m_stamp ? m_stamp->stampPreImageWithSelfText() : QImage();
    }

private:
    std::shared_ptr<CStampSignatureObject> m_stamp;
};

// A new annotation of the entry, with how it is laid out at a point; none for a kind that is
// not made here or a picture that cannot be read.
struct MadeStamp {
    // Null is the only sign of failure; callers test this before they use the other fields.
    std::shared_ptr<TPDFAnnotation> annotation;
    TPDFListViewStampFit fit = TPDFListViewStampFit::OwnSize;
    // Its presence, not the fit, makes the callers use the image layout.
    std::optional<QSizeF> imageSize;  // set for image stamps
};

MadeStamp makeStampAnnotation(const std::shared_ptr<TPDFDocument>& document, const CStampSignatureObject& stamp)
{
    MadeStamp made;
    const int64_t category = stamp.stampCategoryType();
    // The image category is tested first, so such an entry becomes a stamp even if it also says it
    // is a signature.
    if (category == kStampCategoryImage) {
        QImageReader reader(stamp.imagePath());
        // Applies the orientation stored in the picture, so the size taken below is that of the
        // picture as it is seen.
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        auto annotation = std::make_shared<TPDFListStampAnnotation>();
        if (image.isNull() || !annotation->initWithDocument(document, image))
            return made;
        // A JPEG goes into the file as its own bytes, as a page made from one does.
        if (const QByteArray jpeg = nimbraKit_ownJPEGBytes(stamp.imagePath()); !jpeg.isEmpty())
            annotation->setImage(image, jpeg);
        made.annotation = annotation;
        // The size is in device independent units: 600 by 400 pixels at a ratio of 2 count as 300
        // by 200.
        made.imageSize = image.deviceIndependentSize();
        return made;
    }
    // Signatures leave before the switch and keep the OwnSize fit.
    if (stamp.isSignatureAnnotation()) {
        auto signature = std::make_shared<TPDFListSignatureAnnotation>();
        if (stamp.signatureImage().isNull() || !signature->initWithDocument(document))
            return made;
        signature->setImage(stamp.signatureImage());
        made.annotation = signature;
        return made;
    }
    auto annotation = std::make_shared<TPDFListStampAnnotation>();
    // Shared by the text and dynamic stamps, which differ only in their fit, and by the standard
    // stamps made from text.
    const auto textStamp = [&] {
        return annotation->initWithDocument(document, stamp.text(), stamp.detailText(), TPDFStampStyle(stamp.style()),
                                            TPDFStampShape(stamp.shape()));
    };
    // Stays false for an unlisted category, so the annotation built above is dropped and the
    // result is empty.
    bool ok = false;
    switch (category) {
    case kStampCategoryText:
        ok = textStamp();
        made.fit = TPDFListViewStampFit::TextStamp;
        break;
    case kStampCategoryDynamic:
        ok = textStamp();
        made.fit = TPDFListViewStampFit::DynamicText;
        break;
    case kStampCategoryDigital:
        ok = annotation->initWithDocument(document, stamp.text(), stamp.detailText(), stamp.dateText(), stamp.color());
        made.fit = TPDFListViewStampFit::DateStamp;
        break;
    case kStampCategoryStandard:
        // Types below 22 are made from their number alone; from 22 on the entry's own text, style
        // and shape are used.
        ok = stamp.stampType() < 22 ? annotation->initWithDocument(document, stamp.stampType()) : textStamp();
        break;
    default: break;
    }
    if (ok)
        made.annotation = annotation;
    return made;
}

// An odd number of quarter turns between two rotations: the sides change places.
bool turnsAQuarter(int64_t from, int64_t to)
{
    // Compared with zero because the remainder can be negative: from 0 to -90 gives -1, which is
    // still a quarter turn, while 180 gives 2 and leaves the sides alone.
    return ((to - from) / 90) % 2 != 0;
}

// The call registered for undo on the view, skipped once the view is gone.
void registerOnView(TPDFListView& view, std::function<void(TPDFListView&)> call)
{
    // The view is not kept alive by its undo entries. The methods that use this run themselves
    // again on undo and so register their own opposite in turn.
    QPointer<TPDFListView> self(&view);
    view.undoManager().registerUndo(&view, [self, call = std::move(call)] {
        if (self)
            call(*self);
    });
}

QRectF exchangedAboutCentre(const QRectF& rect)
{
    // The centre stays put: (100, 100, 200, 50) becomes (175, 25, 50, 200), both centred on (200,
    // 125).
    QRectF turned(0, 0, rect.height(), rect.width());
    turned.moveCenter(rect.center());
    return turned;
}

}  // namespace

// --- the armed entry ---

void TPDFListView::setAddStampObject(const std::shared_ptr<CStampSignatureObject>& stamp, bool keepToolModel)
{
    // The entry is taken only while annotation type 12 or 13 is set, so the type has to be chosen
    // before the entry.
    if (m_annotationType != 12 && m_annotationType != 13)
        return;
    // The entry and its cursor source are set and cleared as a pair; a null entry disarms both.
    m_addStampObject = stamp;
    m_stampObject = stamp ? std::make_shared<ArmedStampSource>(stamp) : nullptr;
    // When set, placeArmedStampAtPagePoint leaves the entry armed after a placement.
    m_isStampModel = keepToolModel;
    TPDFListViewCursors::clearStampCursor();
}

// Builds the armed entry's annotation and sets its bounds but does not add it to the page;
// placeArmedStampAtPagePoint does that. Null means nothing is armed, the page or document is
// absent, or the annotation could not be made.
std::shared_ptr<TPDFAnnotation> TPDFListView::addPDFStampAnotationWithPagePoint(const QPointF& point,
                                                                                const std::shared_ptr<TPDFPage>& page)
{
    const auto document = this->document();
    if (!m_addStampObject || !page || !document)
        return nullptr;
    const MadeStamp made = makeStampAnnotation(document, *m_addStampObject);
    if (!made.annotation)
        return nullptr;
    // The layout is given the page's rotation, and for stamps other than images also a default
    // size that depends on the entry's category and type.
    const int64_t rotation = page->rotation();
    const QRectF bounds =
        made.imageSize ? imageStampBoundsAtPagePoint(*made.imageSize, point, rotation)
                       : stampBoundsAtPagePoint(made.fit, made.annotation->bounds().size(), point, rotation,
                                                stampDefaultPlacementSize(m_addStampObject->stampCategoryType(),
                                                                          m_addStampObject->stampType()));
    // A click near the edge places the stamp or signature whole on the page.
    made.annotation->setBounds(heldInsideBox(bounds, page->boundsForBox(kTPDFDisplayBoxCropBox)));
    return made.annotation;
}

// Works on the entry it is given and leaves the armed one untouched. Unlike the method above, it
// lays the stamp out without the page's rotation or a default size; the result is likewise not yet
// on the page.
std::shared_ptr<TPDFAnnotation> TPDFListView::addPDFStampAnotationWithObject(
    const std::shared_ptr<CStampSignatureObject>& stamp, const QPointF& point, const std::shared_ptr<TPDFPage>& page)
{
    const auto document = this->document();
    if (!stamp || !page || !document)
        return nullptr;
    const MadeStamp made = makeStampAnnotation(document, *stamp);
    if (!made.annotation)
        return nullptr;
    const QRectF bounds = made.imageSize ? imageStampObjectBoundsAtPagePoint(*made.imageSize, point)
                                         : stampObjectBoundsAtPagePoint(made.fit, made.annotation->bounds().size(), point);
    made.annotation->setBounds(heldInsideBox(bounds, page->boundsForBox(kTPDFDisplayBoxCropBox)));
    return made.annotation;
}

bool TPDFListView::placeArmedStampAtPagePoint(const QPointF& point, const std::shared_ptr<TPDFPage>& page)
{
    // Holds the entry for the whole placement, independent of the member that is cleared further
    // down.
    const auto stamp = m_addStampObject;
    if (!stamp || !page)
        return false;
    // If no annotation can be made, the rest still runs: the tool is reset as after a placement
    // and the result is true. False means only that no entry or no page was there.
    if (const auto annotation = addPDFStampAnotationWithPagePoint(point, page)) {
        annotation->updateAppearanceStream();
        if (auto* placed = dynamic_cast<TPDFListStampAnnotation*>(annotation.get()))
            placed->setBorderBoundsWithStamp(stamp);
        else if (auto* signature = dynamic_cast<TPDFListSignatureAnnotation*>(annotation.get()))
            signature->setBorderBoundsWithStamp(stamp);
        // The mark is set before the annotation is added, so it is on the annotation by the time
        // the page receives it.
        if (m_isCustomStampType == QLatin1String("1"))
            TPDFStampAnnotationExtension::setCustomStampAnnotationType(*annotation, QStringLiteral("customStamp"));
        addAnnotation(annotation, page);
    }
    // The new stamp is not left active, unlike a pasted picture.
    updateActiveAnnotations({});
    setNeedsDisplayAnnotationViewForPage(page);
    // Entry and cursor source go together, so the cursor does not show a stamp that can no longer
    // be placed.
    if (!m_isStampModel) {
        m_addStampObject = nullptr;
        m_stampObject = nullptr;
    }
    resetMarkupAnnotationType();
    return true;
}

// --- a pasted picture ---

void TPDFListView::addAnnotationWithImage(const QImage& image, const std::shared_ptr<TPDFPage>& page,
                                          const QPointF& point)
{
    const auto document = this->document();
    if (!page || !document || image.isNull() || image.height() <= 0) {
        QApplication::beep();
        return;
    }
    // On a page turned by a quarter the sides are exchanged, so the box still looks wide to the
    // reader.
    const QSizeF size = page->rotation() % 180 == 0 ? QSizeF(360, 90) : QSizeF(90, 360);
    const QRectF pageBox = page->boundsForBox(displayBox());
    const double margin = TPDFListViewConfig::defaultManager().annotationBorderOffset;
    // A page smaller than the box limits it, so the sides never exceed those of the page.
    const double w = std::min(size.width(), pageBox.width()), h = std::min(size.height(), pageBox.height());
    // The lower limit is applied last and wins when the limits cross, as they do once the box
    // fills the page: with a width of 300 and a margin of 10 they are 10 and -10, and x becomes
    // 10.
    const auto held = [](double value, double low, double high) { return std::max(low, std::min(value, high)); };
    // For example, on a page 612 wide with a margin of 10, a point at 600 asks for 600 - 180 = 420
    // and is held at 612 - 360 - 10 = 242.
    const double x = held(point.x() - w / 2, pageBox.left() + margin, pageBox.right() - w - margin);
    const double y = held(point.y() - h / 2, pageBox.top() + margin, pageBox.bottom() - h - margin);
    const QRectF box = borderBoundsWithImage(QRectF(x, y, w, h), image);

    auto stamp = std::make_shared<TPDFListStampAnnotation>();
    if (!stamp->initWithDocument(document, image)) {
        QApplication::beep();
        return;
    }
    stamp->setBounds(box);
    stamp->setBorderBoundsWithImage(image);
    addAnnotation(stamp, page);
    // The name is set after the addition, so it applies to the undo step that the addition belongs
    // to.
    undoManager().setActionName(appLocalizedString(kAddNoteActionName));
    updateActiveAnnotations({stamp});
    setNeedsDisplayAnnotationViewForPage(page);
}

// --- quarter turns ---

void TPDFListView::rotateStampAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, int64_t rotateAngle)
{
    const auto stamp = std::dynamic_pointer_cast<TPDFListStampAnnotation>(annotation);
    if (!stamp)
        return;
    // The stamp takes quarter turns only and rebuilds its appearance for them.
    stamp->setRotation(stampRotationTurnedBy(stamp->rotation(), rotateAngle));
    setNeedsDisplayAnnotationViewForPage(stamp->page());
    // Undo is the same call with the angle negated. The entry holds the stamp itself, which
    // therefore stays alive while it can still be undone.
    registerOnView(*this, [stamp, rotateAngle](TPDFListView& view) {
        view.rotateStampAnnotation(stamp, -rotateAngle);
    });
}

namespace {

// A signature keeps its turn in its picture: the held picture turned by the quarter (the way a
// stamp's rotation goes: its rotation less the angle), the box exchanging its sides about its
// centre, and the appearance drawn from it (faded to the opacity when asked). Lossless, so the
// opposite turn puts back the very picture. False for a turn that is not a quarter or a
// signature without a picture.
bool turnSignature(TPDFSignatureAnnotation& signature, int64_t rotateAngle, bool faded)
{
    // Refused before anything is touched; the callers then register no undo and repaint nothing.
    if (rotateAngle % 90 != 0)
        return false;
    // A placed saved signature keeps its picture upright and its turn apart: the frame turns
    // about its centre from the recorded border rectangle, and the picture is drawn turned.
    if (auto* placed = dynamic_cast<TPDFListSignatureAnnotation*>(&signature)) {
        if (placed->pImage().isNull())
            return false;
        // The held picture is not changed here. The appearance is drawn again explicitly only for
        // the faded form, from the upright picture with the new rotation passed along.
        placed->setRotation(stampRotationTurnedBy(placed->rotation(), rotateAngle));
        if (faded)
            placed->updateAppearanceStreamWithImage(changeImageAlphaValue(placed->pImage(), placed->opacity()),
                                                    placed->rotation());
        return true;
    }
    const QImage held = signature.signImage();
    if (held.isNull())
        return false;
    // Qt turns an image clockwise for a positive angle, so the sign is changed: a rotateAngle of
    // 90 turns the picture a quarter anticlockwise.
    const QImage turned = held.transformed(QTransform().rotate(double(-rotateAngle)));
    // A half turn keeps the box, since its width and height do not change places.
    if (turnsAQuarter(0, rotateAngle))
        signature.setBounds(exchangedAboutCentre(signature.bounds()));
    // The picture is stored at full strength and only the appearance is faded, so repeated turns
    // do not fade it further. Rotation 0 is passed because the turn is already in the pixels.
    signature.setSignImage(turned);
    signature.updateAppearanceStreamWithImage(faded ? changeImageAlphaValue(turned, signature.opacity()) : turned, 0);
    return true;
}

}  // namespace

void TPDFListView::rotateSignatureAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, int64_t rotateAngle)
{
    const auto signature = std::dynamic_pointer_cast<TPDFSignatureAnnotation>(annotation);
    // A refused turn leaves no entry on the undo stack.
    if (!signature || !turnSignature(*signature, rotateAngle, false))
        return;
    setNeedsDisplayAnnotationViewForPage(signature->page());
    registerOnView(*this, [signature, rotateAngle](TPDFListView& view) {
        view.rotateSignatureAnnotation(signature, -rotateAngle);
    });
}

namespace {

// The border rectangle of a placed signature with the opposite change registered for undo.
void setSignatureBorderBounds(TPDFListView& view, const std::shared_ptr<TPDFListSignatureAnnotation>& signature,
                              const QRectF& frame)
{
    const QRectF before = signature->borderBounds();
    // An unchanged frame registers nothing, so recording the same frame twice gives no empty undo
    // step.
    if (before == frame)
        return;
    signature->setBorderBounds(frame);
    // Undo comes back through this function, which then registers the frame it replaces.
    registerOnView(view, [signature, before](TPDFListView& on) { setSignatureBorderBounds(on, signature, before); });
}

}  // namespace

void TPDFListView::recordSignatureFrame(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    const auto placed = std::dynamic_pointer_cast<TPDFListSignatureAnnotation>(annotation);
    // Other annotations, and signatures that are not on a page, are passed over.
    if (!placed || !placed->page())
        return;
    // The border rectangle is the unturned frame: at a quarter turn the sides are exchanged, so
    // a later turn gives the size the user dragged and not the same shape turned once more.
    const QRectF frame = turnsAQuarter(0, placed->rotation()) ? exchangedAboutCentre(placed->bounds()) : placed->bounds();
    // At rotation 90, bounds of (175, 25, 50, 200) are recorded as (100, 100, 200, 50).
    setSignatureBorderBounds(*this, placed, frame);
}

void TPDFListView::rotateImageSignatureAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation,
                                                  int64_t rotateAngle)
{
    const auto signature = std::dynamic_pointer_cast<TPDFSignatureAnnotation>(annotation);
    // Asks for the faded form, and undo returns through this method rather than
    // rotateSignatureAnnotation, so the opposite turn keeps the opacity as well.
    if (!signature || !turnSignature(*signature, rotateAngle, true))
        return;
    setNeedsDisplayAnnotationViewForPage(signature->page());
    registerOnView(*this, [signature, rotateAngle](TPDFListView& view) {
        view.rotateImageSignatureAnnotation(signature, -rotateAngle);
    });
}

// --- the opacity of a picture ---

void TPDFListView::setStampAnnotationForImageAlpha(const std::shared_ptr<TPDFAnnotation>& annotation, double alpha)
{
    const auto stamp = std::dynamic_pointer_cast<TPDFListStampAnnotation>(annotation);
    if (!stamp)
        return;
    // Read before the change below, because undo has to restore this value.
    const double before = stamp->opacity();
    registerOnView(*this, [stamp, before](TPDFListView& view) {
        view.setStampAnnotationForImageAlpha(stamp, before);
    });
    stamp->setOpacity(alpha);
    // The fading starts from the held picture each time, not from the last faded result: going
    // from 0.5 to 0.8 does not fade an already half transparent picture.
    stamp->updateAppearanceStreamWithImage(changeImageAlphaValue(stamp->pImage(), alpha), stamp->rotation());
    setNeedsDisplayAnnotationViewForPage(stamp->page());
}

void TPDFListView::setSignatureAnnotationForImageAlpha(const std::shared_ptr<TPDFAnnotation>& annotation, double alpha)
{
    const auto signature = std::dynamic_pointer_cast<TPDFSignatureAnnotation>(annotation);
    if (!signature)
        return;
    const double before = signature->opacity();
    registerOnView(*this, [signature, before](TPDFListView& view) {
        view.setSignatureAnnotationForImageAlpha(signature, before);
    });
    signature->setOpacity(alpha);
    // An origin image held by the view takes precedence over the signature's own picture.
    const QImage source = m_originImage.isNull() ? signature->signImage() : m_originImage;
    // A signature's turn is in its picture already.
    signature->updateAppearanceStreamWithImage(changeImageAlphaValue(source, alpha), 0);
    setNeedsDisplayAnnotationViewForPage(signature->page());
}

void TPDFListView::updateAlphaAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    // Replaces the signature with a new one made from the armed entry's picture, keeping the old
    // one's place and opacity.
    const auto old = std::dynamic_pointer_cast<TPDFSignatureAnnotation>(annotation);
    if (!old)
        return;
    const auto page = old->page();
    const auto document = this->document();
    std::shared_ptr<TPDFSignatureAnnotation> fresh;
    // A replacement needs an armed entry with a signature picture, a document, and an old
    // signature that is still on a page.
    if (m_addStampObject && !m_addStampObject->signatureImage().isNull() && document && page) {
        fresh = std::make_shared<TPDFSignatureAnnotation>();
        if (fresh->initWithDocument(document))
            fresh->setImage(m_addStampObject->signatureImage());
        else
            fresh = nullptr;
    }
    // Without a replacement the old signature stays where it is and only the active annotations
    // are cleared.
    if (!fresh) {
        if (!activeAnnotations().empty())
            updateActiveAnnotations({});
        setNeedsDisplayAnnotationViewForPage(page);
        return;
    }
    // Bounds and opacity are carried over before the appearance is built, so that it is built with
    // them in place.
    fresh->setBounds(old->bounds());
    fresh->setOpacity(old->opacity());
    fresh->updateAppearanceStream();
    // The new signature is added and made active before the old one is removed, so the active
    // annotation is not the one being taken away.
    addAnnotation(fresh, page);
    updateActiveAnnotations({fresh});
    removeAnnotation(old);
    // The entry is used up here even if the tool was set to stay armed.
    m_addStampObject = nullptr;
    m_stampObject = nullptr;
    setNeedsDisplayAnnotationViewForPage(page);
}

// --- exporting an image selection ---

void TPDFListView::exprotSelection(const std::shared_ptr<TPDFSelection>& selection, int64_t type)
{
    const auto document = this->document();
    // Only selections of type 1 are exported; others end here without a message, as does a
    // selection that yields no picture.
    if (!selection || selection->selectionType() != 1 || !document)
        return;
    const QImage image = document->extractImageFromPage(selection->page(), selection);
    if (image.isNull())
        return;
    switch (type) {
    case 0: ZQImageExport::save(image, ZQImageExport::Format::PNG, window(), exportFolder(), exportImageName()); break;
    case 1: ZQImageExport::save(image, ZQImageExport::Format::JPG, window(), exportFolder(), exportImageName()); break;
    case 2: exportPDF(image); break;
    default: break;
    }
}

// --- placing at a view point ---

void TPDFListView::addAnnotationWithTableCenter(const QPointF& center)
{
    // The tool mode is reset first, so it changes even when the placement then fails with a beep.
    setToolMode(0);
    QPointF c = center;
    const auto page = placementPage(c);
    if (!page || !document()) {
        QApplication::beep();
        return;
    }
    const QRectF placed = placementRect(convertPointToPage(c, page), placementSize(TPDFListViewPlacedKind::Table, {}),
                                        page->rotation(), page->boundsForBox(displayBox()));
    const auto table = addTableAnnotation(placed, page);
    if (!table)
        return;
    // Taken from the table and not from the requested rectangle, which it need not match exactly.
    const QRectF b = table->bounds();
    // A point 10 units inside the top left corner, with y running upwards: bounds of (100, 200,
    // 300, 120) give (110, 310). It goes out with the second notification.
    const QPointF cell(b.x() + 10, b.y() + b.height() - 10);
    postToMain(QStringLiteral("ZQPDFViewActiveAnnotationDidChangeNotification"));
    postToMain(kTableAnnotationDidChangeNotification, {{QStringLiteral("point"), cell}});
    undoManager().setActionName(appLocalizedString(kAddNoteActionName));
}

void TPDFListView::addAnnotationWithTable()
{
    addAnnotationWithTableCenter(QPointF(mapFromGlobal(QCursor::pos())));
}

// The template is only read: a new annotation is built on this document, so one template can be
// placed many times.
void TPDFListView::addAnnotationWithStamp(const std::shared_ptr<ZQAnnotationStamp>& stampTemplate, const QPointF& center)
{
    setToolMode(0);
    const auto document = this->document();
    const bool hadSelection = currentSelection() != nullptr;
    QPointF c = center;
    const auto page = placementPage(c);
    if (!page || !document || !stampTemplate) {
        QApplication::beep();
        return;
    }
    // A standard stamp is never treated as a custom image, even if the template reports both.
    const bool customImage = !stampTemplate->isStandardStamp() && stampTemplate->isCustomImageStamp();
    const QSizeF size =
        placementSize(customImage ? TPDFListViewPlacedKind::CustomImageStamp : TPDFListViewPlacedKind::StampTemplate, {});
    // The rectangle is laid out at the point, adjusted for whether there was a selection, and then
    // cascaded against the last placement. The order matters because each step works on the result
    // of the one before.
    QRectF placed = placementRect(convertPointToPage(c, page), size, page->rotation(), page->boundsForBox(displayBox()));
    placed = placementWithoutSize(placed, hadSelection);
    placed = cascadedPlacement(placed, m_lastAddAnnotationPoint, page->boundsForBox(kTPDFDisplayBoxMediaBox).width());
    // Stored after the cascade so that the next placement steps on from where this one ended up.
    // Signatures placed at a view point use the same member.
    m_lastAddAnnotationPoint = placed.topLeft();

    // A stamp of the app's own kind made on this document, as a new one starts: black, opaque.
    auto stamp = std::make_shared<ZQAnnotationStamp>();
    if (!stamp->initWithDocument(document)) {
        QApplication::beep();
        return;
    }
    stamp->setRect(placed);
    stamp->setColors(ZQAnnotationStamp::RGB{0, 0, 0});
    stamp->setImageAlpha(1);
    if (stampTemplate->needExchangeFontSize())
        stamp->setNeedExchangeFontSize(true);
    if (!stampTemplate->isStandardStamp()) {
        if (customImage) {
            stamp->setImage(stampTemplate->image());
        } else {
            QString text = stampTemplate->contentStr();
            QString date = stampTemplate->dateString();
            // This word can arrive as the date with no text beside it; it is then moved over,
            // giving the text CONFIDENTIAL and an empty date.
            if (date == QLatin1String("CONFIDENTIAL") && text.isEmpty()) {
                text = date;
                date.clear();
            }
            stamp->setCustomStampString(text, date);
        }
    }
    // Added last, once the rectangle, colour and content are set.
    addAnnotation(stamp, page);
    undoManager().setActionName(appLocalizedString(kAddNoteActionName));
}

void TPDFListView::addAnnotationWithStamp(const std::shared_ptr<ZQAnnotationStamp>& stampTemplate)
{
    // The cursor's screen position is turned into view coordinates, which the other overload
    // expects.
    addAnnotationWithStamp(stampTemplate, QPointF(mapFromGlobal(QCursor::pos())));
}
