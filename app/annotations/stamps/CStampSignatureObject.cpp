/*
 * Holds the description of a stamp (standard, text, dynamic, image, signature or digital) and
 * turns it into a preview picture. The factories make an object and run one set-up step, which
 * records the category and the values that category needs. The preview call later branches on that
 * category: standard stamps come from a PNG cache in the application support folder, signatures
 * return their stored image, and the others are drawn by the kit on a scratch page. The cache and
 * a replaceable renderer for standard stamps are shared by all objects.
 */
#include "annotations/stamps/CStampSignatureObject.h"

#include "annotations/TPDFStampAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "shell/ZQDataManager.h"
#include "annotations/stamps/TPDFListStampAnnotation.h"
#include "annotations/stamps/ZQAnnotationStamp.h"
#include "annotations/stamps/ZQStampManager.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

#include <cfloat>

namespace {

// One word stamp; the style number is cast to the kit's stamp style when drawn. Entries are found
// by position from the stamp type, so their order must not change.
struct TextStandard {
    const char* word;
    int64_t style;
};

// The standard stamps 22 to 28: the kit draws these words as text stamps.
constexpr TextStandard kTextStandards[] = {
    {"EMERGENCY", 1}, {"EXPIRED", 1}, {"RECEIVED", 2}, {"REVIEWED", 2},
    {"VERIFIED", 2},  {"ACCEPTED", 2}, {"REJECTED", 2},
};

// Built on first use. While it is empty, renderStandardStamp does the drawing.
CStampSignatureObject::StandardRenderer& standardRenderer()
{
    static CStampSignatureObject::StandardRenderer renderer;
    return renderer;
}

// A scratch document of one 842 × 595 page.
std::shared_ptr<TPDFDocument> scratchDocument()
{
    auto document = TPDFDocument::create();
    // The page is required, since placedImage puts the stamp on page 0; a document without it is
    // of no use and counts as a failure.
    if (!document || !document->insertPage(QSizeF(842, 595), 0))
        return nullptr;
    return document;
}

// Callers set the stamp's rectangle before this call, because the picture is taken as soon as the
// stamp is on the page. A missing page or stamp gives a null image.
QImage placedImage(const std::shared_ptr<TPDFDocument>& document, const std::shared_ptr<TPDFStampAnnotation>& stamp)
{
    auto page = document ? document->pageAtIndex(0) : nullptr;
    if (!page || !stamp)
        return {};
    page->addAnnotation(stamp);
    return stamp->stampImage();
}

// An unreadable or missing file gives a null image, not an error, so callers test for that.
QImage readImage(const QString& path)
{
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    return reader.read();
}

// Encodes into memory first, so an image that cannot be encoded never touches the disk. The error
// pointer may be null.
bool writePng(const QImage& image, const QString& path, QString* error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG")) {
        if (error)
            *error = QStringLiteral("the image could not be encoded");
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed or
    // short write leaves an earlier preview whole, so a reader does not find half a PNG.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace

// Makes an object of either class with one of the set-up steps.
template <class Object>
struct CStampObjectMaker {
    template <class SetUp>
    static std::shared_ptr<Object> make(SetUp&& setUp)
    {
        // The constructor is called right here and not inside std::make_shared, so this struct is
        // the one place that needs access to it.
        std::shared_ptr<Object> object(new Object());
        setUp(*object);
        return object;
    }
};

// Defines the five static factories for one class. Each class needs its own set because a static
// factory returns a pointer to its own class, while the work stays in the shared set-up methods.
// Every line of the body but the last must end in a backslash.
#define ORLO_STAMP_INITIALISERS(Class)                                                                              \
    std::shared_ptr<Class> Class::initWithStandardStampType(int64_t type)                                           \
    {                                                                                                               \
        return CStampObjectMaker<Class>::make([&](Class& o) { o.setUpStandard(type); });                          \
    }                                                                                                               \
    std::shared_ptr<Class> Class::initWithImageStampFilePath(const QString& path)                                   \
    {                                                                                                               \
        return CStampObjectMaker<Class>::make([&](Class& o) { o.setUpImage(path); });                             \
    }                                                                                                               \
    std::shared_ptr<Class> Class::initWithText(const QString& text, const QString& detailText, int64_t style,       \
                                               int64_t shape)                                                       \
    {                                                                                                               \
        return CStampObjectMaker<Class>::make([&](Class& o) { o.setUpText(text, detailText, style, shape); });    \
    }                                                                                                               \
    std::shared_ptr<Class> Class::initWithDynamicText(const QString& text, const QString& detailText, int64_t style, \
                                                      bool needExchangeFontSize, int64_t shape)                     \
    {                                                                                                               \
        return CStampObjectMaker<Class>::make(                                                                      \
            [&](Class& o) { o.setUpDynamic(text, detailText, style, needExchangeFontSize, shape); });               \
    }                                                                                                               \
    std::shared_ptr<Class> Class::initWithSignatureImage(const QImage& image)                                       \
    {                                                                                                               \
        return CStampObjectMaker<Class>::make([&](Class& o) { o.setUpSignature(image); });                        \
    }

ORLO_STAMP_INITIALISERS(CStampSignatureObject)
ORLO_STAMP_INITIALISERS(CStampObject)
#undef ORLO_STAMP_INITIALISERS

void CStampSignatureObject::setUpStandard(int64_t type)
{
    m_stampCategoryType = kStampCategoryStandard;
    m_stampType = type;
    // Types up to kLastKit are drawn by the kit from the number alone. Higher ones are drawn as
    // text and need a word, style and shape.
    if (type > CStandardStampType::kLastKit) {
        m_style = 0;
        if (type <= CStandardStampType::kLast) {
            // The first type past kLastKit takes entry 0, EMERGENCY, and the seventh entry 6,
            // REJECTED. The check against kLast keeps the index inside the table, so the two
            // constants and the table must change together.
            const TextStandard& entry = kTextStandards[type - CStandardStampType::kLastKit - 1];
            m_text = QString::fromLatin1(entry.word);
            m_style = entry.style;
        }
        m_detailText.clear();
        m_shape = 0;
    }
    // Fills the cache while the object is being made, so a later preview can read the file. An
    // existing file is kept.
    const QString path = standardPreviewPath(type);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        renderStandardPreview(true);
}

// Keeps only the path. The file is opened again for each size or preview request, so it must still
// be there then.
void CStampSignatureObject::setUpImage(const QString& path)
{
    m_stampCategoryType = kStampCategoryImage;
    m_imagePath = path;
}

void CStampSignatureObject::setUpText(const QString& text, const QString& detailText, int64_t style, int64_t shape)
{
    m_stampCategoryType = kStampCategoryText;
    m_text = text;
    m_detailText = detailText;
    m_style = style;
    m_shape = shape;
}

void CStampSignatureObject::setUpDynamic(const QString& text, const QString& detailText, int64_t style, bool exchange,
                                         int64_t shape)
{
    setUpText(text, detailText, style, shape);
    // Must follow setUpText, which sets the category to text; in the other order the stamp would
    // lose its dynamic category and with it the refreshed name and date.
    m_stampCategoryType = kStampCategoryDynamic;
    m_needExchangeFontSize = exchange;
}

void CStampSignatureObject::setUpSignature(const QImage& image)
{
    m_stampCategoryType = kStampCategorySignature;
    m_signatureImage = image;
    // This flag, not the category, is what the preview call tests to return the image.
    m_isSignatureAnnotation = true;
}

// The name depends on the type alone: type 23 is kept as 23.png. A file once written is used as it
// is, so a change in how a stamp is drawn shows only after the old file is gone. Empty when there
// is no support folder.
QString CStampSignatureObject::standardPreviewPath(int64_t type)
{
    const QString support = ZQDataManager::appSupportFolderURL(false).toLocalFile();
    if (support.isEmpty())
        return {};
    return QDir(support).filePath(QStringLiteral("StampPreView/Standard/CStandardStampType/%1.png").arg(type));
}

// Affects only previews drawn from now on; cached files are still read first. An empty function
// brings back the built-in drawing.
void CStampSignatureObject::setStandardRenderer(StandardRenderer renderer)
{
    standardRenderer() = std::move(renderer);
}

QImage CStampSignatureObject::renderStandardStamp(const CStampSignatureObject& object)
{
    auto document = scratchDocument();
    if (!document)
        return {};
    auto stamp = std::make_shared<TPDFStampAnnotation>();
    const int64_t type = object.stampType();
    // The kit has one set-up for its numbered stamps and one for text. The detail text is left
    // empty for the word stamps.
    const bool made = type <= CStandardStampType::kLastKit
                          ? stamp->initWithDocument(document, type)
                          : stamp->initWithDocument(document, object.text(), QString(), TPDFStampStyle(object.style()),
                                                    TPDFStampShape(object.shape()));
    return made ? placedImage(document, stamp) : QImage();
}

// Prefers the cached file. When it is missing, the stamp is drawn again and the cache written for
// the next call.
QImage CStampSignatureObject::standardPreview()
{
    const QString path = standardPreviewPath(m_stampType);
    if (!path.isEmpty() && QFileInfo(path).isFile())
        return readImage(path);
    return renderStandardPreview(false);
}

// Draws the stamp and tries to cache it. With parents the whole folder chain is made and a failed
// write stays silent; without, only the last folder is made and a failure is logged. Without a
// path the picture is returned uncached.
QImage CStampSignatureObject::renderStandardPreview(bool withParents)
{
    const auto& renderer = standardRenderer();
    const QImage image = renderer ? renderer(*this) : renderStandardStamp(*this);
    const QString path = standardPreviewPath(m_stampType);
    if (path.isEmpty())
        return image;
    // Writing the cache is a side matter: the picture is handed back whatever the disk says.
    const QString folder = QFileInfo(path).path();
    if (withParents)
        QDir().mkpath(folder);
    else
        QDir().mkdir(folder);
    QString error;
    if (!writePng(image, path, &error) && !withParents)
        qWarning("Error writing image to file: %s", qPrintable(error));
    return image;
}

QRectF CStampSignatureObject::stampBounds() const
{
    switch (m_stampCategoryType) {
    case kStampCategoryStandard:
        // Types 17 to 21 get a square, the other standard stamps a box four times as wide as high.
        return m_stampType >= 17 && m_stampType <= 21 ? QRectF(0, 0, 40, 40) : QRectF(0, 0, 160, 40);
    case kStampCategoryText: {
        const QFont font = stamptext::helvetica(32);
        const QSizeF unbounded(FLT_MAX, FLT_MAX);
        const QSizeF t = stamptext::measure(m_text, font, unbounded, Qt::AlignHCenter);
        const QSizeF d = stamptext::measure(m_detailText, font, unbounded, Qt::AlignHCenter);
        const double m = std::max(t.width(), d.width());
        return QRectF(0, 0, m + 0.1 * 2 * m + 5, t.height() + d.height() + 10);
    }
    case kStampCategoryImage: {
        QImageReader reader(m_imagePath);
        // Asks for the size from the file's header first and decodes the whole image only when the
        // format does not give one.
        const QSize size = reader.size().isValid() ? reader.size() : reader.read().size();
        // An unreadable image falls back to the full box; this also keeps the division below from
        // meeting a zero height.
        if (size.isEmpty())
            return QRectF(0, 0, 360, 90);
        const double r = double(size.width()) / size.height();
        // Fits the image into 360 by 90 with its proportions kept. A 300 × 200 image has r = 1.5
        // and becomes 135 × 90; a 1000 × 100 one has r = 10 and becomes 360 × 36. At r = 4 both
        // branches would give the full box.
        return r < 4 ? QRectF(0, 0, 90 * r, 90) : QRectF(0, 0, 360, 360 / r);
    }
    case kStampCategoryDigital: return QRectF(0, 0, 80, 80);
    // Dynamic stamps end here too: they take this fixed size and are not measured as text stamps
    // are.
    default: return QRectF(0, 0, 160, 40);
    }
}

// The two arguments replace the object's own text and detail for text and dynamic stamps and are
// ignored for the other categories. A failure at any step gives a null image.
QImage CStampSignatureObject::stampPreImageWithSelfText(const std::optional<QString>& text,
                                                        const std::optional<QString>& detail)
{
    // A cached standard preview needs no scratch page.
    if (m_stampCategoryType == kStampCategoryStandard)
        return standardPreview();
    auto document = scratchDocument();
    if (!document)
        return {};
    switch (m_stampCategoryType) {
    case kStampCategoryImage: {
        const QImage image = readImage(m_imagePath);
        if (image.isNull())
            return {};
        auto stamp = std::make_shared<TPDFListStampAnnotation>();
        if (!stamp->initWithDocument(document, image))
            return {};
        stamp->setRect(stampBounds());
        return placedImage(document, stamp);
    }
    default: break;
    }
    // Comes after the image case and before the text cases. The signature is returned as stored,
    // without scaling or drawing.
    if (m_isSignatureAnnotation)
        return m_signatureImage;
    switch (m_stampCategoryType) {
    case kStampCategoryDynamic:
        // Overwrites the object's own detail text, so a preview changes the object: it shows the
        // name and date of the latest call. A detail passed by the caller still wins in the
        // picture.
        m_detailText = ZQStampManager::defaultManager().getNameAndDateString();
        [[fallthrough]];
    case kStampCategoryText: {
        auto stamp = std::make_shared<TPDFListStampAnnotation>();
        if (!stamp->initWithDocument(document, text.value_or(m_text), detail.value_or(m_detailText),
                                     TPDFStampStyle(m_style), TPDFStampShape(m_shape)))
            return {};
        const QRectF sized = stamp->bounds();
        // Doubles the size the kit worked out from the text, so a 120 × 30 stamp is pictured at
        // 240 × 60. stampBounds is not used here.
        stamp->setRect(QRectF(0, 0, 2 * sized.width(), 2 * sized.height()));
        return placedImage(document, stamp);
    }
    // Has its own kit set-up with a date text and a colour, and takes its size from stampBounds.
    case kStampCategoryDigital: {
        auto stamp = std::make_shared<TPDFStampAnnotation>();
        if (!stamp->initWithDocument(document, m_text, m_detailText, m_dateText, m_color))
            return {};
        stamp->setRect(stampBounds());
        return placedImage(document, stamp);
    }
    default: return {};
    }
}
