/*
 * Gives a stamp its content and hands it to the engine or keeps it for the appearance. Standard,
 * text and digital stamps are written into the engine's annotation at once, while a picture stays
 * in this object, with its JPEG bytes if given, until createAppearanceStream uses it. The
 * initialisers bind to the document first, because the setters for engine content do nothing
 * without an annotation.
 */
#include "annotations/TPDFStampAnnotation.h"

#include "document/TPDFKitUtilities.h"

#include "core/annots/VTQPDFAnnotation.h"

#include <string>
#include <vector>

namespace {

// The standard stamps by the kit's number, from 1.
const char* const kStandardNames[] = {
    "Approved",     "NotApproved",        "Draft",           "Final",        "Completed",     "Confidential",
    "ForPublicRelease", "NotForPublicRelease", "ForComment", "Void",      "PreliminaryResults", "InformationOnly",
    "Witness",      "InitialHere",        "SignHere",        "revised",      "Accepted",      "Rejected",
    "PrivateMark#1", "PrivateMark#2",     "PrivateMark#3",
};
constexpr int64_t kStandardCount = int64_t(sizeof(kStandardNames) / sizeof(kStandardNames[0]));

}  // namespace

// The result tells only whether binding worked: a null image is ignored by setImage and still
// gives true.
bool TPDFStampAnnotation::initWithDocument(const std::shared_ptr<TPDFDocument>& document, const QImage& image)
{
    if (!initWithDocument(document))
        return false;
    setImage(image);
    return true;
}

bool TPDFStampAnnotation::initWithDocument(const std::shared_ptr<TPDFDocument>& document, int64_t standardType)
{
    if (!initWithDocument(document))
        return false;
    // A number outside the table leaves the stamp without a standard kind, yet the initialiser
    // succeeds.
    setStandardType(standardType);
    return true;
}

bool TPDFStampAnnotation::initWithDocument(const std::shared_ptr<TPDFDocument>& document, const QString& text,
                                           const QString& detailText, TPDFStampStyle style, TPDFStampShape shape)
{
    if (!initWithDocument(document))
        return false;
    setText(text, detailText, style, shape);
    return true;
}

bool TPDFStampAnnotation::initWithDocument(const std::shared_ptr<TPDFDocument>& document, const QString& text,
                                           const QString& detailText, const QString& dateText,
                                           const std::optional<QColor>& color)
{
    if (!initWithDocument(document))
        return false;
    setText(text, detailText, dateText, color);
    return true;
}

TPDFStampType TPDFStampAnnotation::stampType() const
{
    if (!m_annotation)
        return TPDFStampTypeNone;
    int kind = 0;
    onEngine([&] { kind = m_annotation->GetStampType(); });
    // The engine numbers the kinds differently, so a cast would not do: its 3 is a text stamp,
    // which is 1 here, and its 1 is a standard stamp, which is 0 here.
    switch (kind) {
    case 1: return TPDFStampTypeStandard;
    case 2: return TPDFStampTypeImage;
    case 3: return TPDFStampTypeText;
    case 4: return TPDFStampTypeDigital;
    default: return TPDFStampTypeNone;
    }
}

void TPDFStampAnnotation::setStandardType(int64_t type)
{
    if (!m_annotation || type < 1 || type > kStandardCount)
        return;
    // Types count from 1 and the table from 0, so 1 gives "Approved" and 21 gives "PrivateMark#3".
    // The order of the table is therefore part of the numbering callers use.
    onEngine([&] { m_annotation->SetStandardStamp(kStandardNames[type - 1], 0); });
}

void TPDFStampAnnotation::setImage(const QImage& image, const QByteArray& jpeg)
{
    if (image.isNull())
        return;
    m_createImage = image;
    // Assigned even when empty, so that the bytes of an earlier picture are never paired with the
    // new one.
    m_createJPEG = jpeg;
    writeRect(pictureRect(image));
}

void TPDFStampAnnotation::setText(const QString& text, const QString& detailText, TPDFStampStyle style,
                                  TPDFStampShape shape)
{
    if (!m_annotation)
        return;
    // The engine call takes pointers to non-const 16-bit units, hence the local copies. The
    // lengths passed with them count UTF-16 units, not bytes or characters: a character outside
    // the basic plane counts as 2.
    std::u16string main = text.toStdU16String(), detail = detailText.toStdU16String();
    onEngine([&] {
        // Shape and style are cast by number, so the values of both enums must stay in step with
        // the engine's.
        m_annotation->SetTextStamp(reinterpret_cast<unsigned short*>(main.data()), int(main.size()),
                                   reinterpret_cast<unsigned short*>(detail.data()), int(detail.size()),
                                   VTQ_TextStampShape(shape), VTQ_TextStampColor(style), 0);
    });
}

void TPDFStampAnnotation::setText(const QString& text, const QString& detailText, const QString& dateText,
                                  const std::optional<QColor>& color)
{
    if (!m_annotation)
        return;
    // Opaque red stands unless a valid colour replaces it; an invalid QColor is treated like none.
    float r = 1, g = 0, b = 0, a = 1;
    if (color && color->isValid()) {
        // Colours held in another model, such as HSV, are converted first; the components then run
        // from 0 to 1.
        const QColor rgb = color->toRgb();
        r = float(rgb.redF());
        g = float(rgb.greenF());
        b = float(rgb.blueF());
        a = float(rgb.alphaF());
    }
    std::string first = nimbraKit_UTF8String(text).toStdString();
    std::string second = nimbraKit_UTF8String(dateText).toStdString();
    std::string third = nimbraKit_UTF8String(detailText).toStdString();
    // The date goes second and the detail text third, unlike the parameter order of this method.
    onEngine([&] { m_annotation->SetDigitalStamp(first, second, third, r, g, b, a); });
}

void TPDFStampAnnotation::setRect(const QRectF& rect) { writeRect(rect); }

void TPDFStampAnnotation::updateImage(VTQPDFAnnotation* annotation)
{
    // A failed rendering leaves the previous picture in place. A successful one goes through
    // setCreateImage, which also drops the JPEG bytes belonging to the old picture.
    if (const QImage image = renderPictureOf(annotation); !image.isNull())
        setCreateImage(image);
}

QImage TPDFStampAnnotation::stampImage() { return anntationImage(); }

void TPDFStampAnnotation::createAppearanceStream() { createPictureAppearance(m_createImage, m_createJPEG); }

void TPDFStampAnnotation::updateAppearanceStream() { refreshPictureAppearance(); }

void TPDFStampAnnotation::genericPropertiesWithAnnotation(const TPDFAnnotation& source)
{
    TPDFAnnotation::genericPropertiesWithAnnotation(source);
    keepTurnOf(source);
}
