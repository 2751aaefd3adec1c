/*
 * Keeps the kit's settings in a SettingsStore and measures and clears the kit's cache folder. Each
 * public getter and setter pairs one key with a storage helper for its form: integer, bool,
 * single-precision number, archived colour or list of colour components. Getters read the store on
 * each call and fall back on a default, or on no value, when the key is absent; setters write and
 * synchronize at once. drawFillColor and drawBorderColor are held in the object instead, worked
 * out from the shape colours at construction and again when a colour is set.
 */
#include "config/TPDFKitConfig.h"

#include "platform/DispatchQueue.h"
#include "platform/SettingsStore.h"

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QIODevice>
#include <QStandardPaths>
#include <QVariantList>

namespace {

// These strings find the values already stored, so they must stay letter for letter as they are;
// with a changed key the setting reads as its default.
constexpr const char* kDisplayDirection = "t_pdf_view_viewmode_key";
constexpr const char* kDisplayMode = "t_pdf_view_readmode_key";
constexpr const char* kDisplayModeColor = "t_pdf_view_readmode_color_key";
constexpr const char* kLinkHighlight = "t_pdf_view_link_highlight_key";
constexpr const char* kLinkHighlightColor = "t_pdf_view_link_highlight_color_key";
constexpr const char* kFormHighlight = "t_pdf_view_form_highlight_key";
constexpr const char* kFormHighlightColor = "t_pdf_view_form_highlight_color_key";
constexpr const char* kFreeTextAutoresize = "t_pdf_view_freetextannotation_autoresizingmaskwidth_key";
constexpr const char* kNoRotate = "t_pdf_view_annotation_no_rotate_key";
constexpr const char* kAuthor = "t_pdf_view_annotation_author_key";
constexpr const char* kPencilKit = "t_pdf_view_freehand_pencilkit_key";
constexpr const char* kHighlightColor = "c_pdf_view_highlight_color";
constexpr const char* kUnderlineColor = "c_pdf_view_underline_color";
constexpr const char* kStrikeoutColor = "c_pdf_view_strikethrough_color";
constexpr const char* kSquigglyColor = "c_pdf_view_waveline_color";
constexpr const char* kShapeColor = "c_pdf_view_shape_color";
constexpr const char* kShapeFillColor = "c_pdf_view_shape_fill_color";
constexpr const char* kFreehandColor = "c_pdf_view_freehand_color";
constexpr const char* kPencilOpacity = "c_pdf_view_freehand_pencilOpcity";
constexpr const char* kMicPenOpacity = "c_pdf_view_freehand_micPenOpcity";
constexpr const char* kPencilSize = "c_pdf_view_freehand_pencilSize";
constexpr const char* kMicPenSize = "c_pdf_view_freehand_micPenSize";
constexpr const char* kRequiredColor = "t_pdf_view_form_required_flag_color_key";
constexpr const char* kShowRequired = "t_pdf_view_form_required_flag_key";
constexpr const char* kContentEditAnnotations = "t_content_edit_draw_annotation_flag_key";
constexpr const char* kDisplayAccuracy = "c_pdf_view_DisplayAccuracy";

// The default of the strikeout, shape border and freehand colours while none is stored.
const QColor kRedDefault(221, 2, 2);
// Marks the data of an archived colour, so that other data under the key reads as no colour.
constexpr quint32 kColorArchiveMagic = 0x54434f4c;

// Below 1% alpha counts as not drawn: of 255 steps, 2 (about 0.008) is invisible and 3 (about
// 0.012) is visible.
bool visibleAlpha(const QColor& color) { return color.alphaF() >= 0.01f; }

}  // namespace

// The object is made on first use, which the language guards against concurrent first calls, and
// is not deleted, so code that runs while the program exits can still use the reference.
TPDFKitConfig& TPDFKitConfig::sharedInstance()
{
    static TPDFKitConfig* config = new TPDFKitConfig(orlo::SettingsStore::standard());
    return *config;
}

TPDFKitConfig::TPDFKitConfig(orlo::SettingsStore& store) : m_store(store)
{
    // The two flags follow the stored shape colours as they are at launch, in device RGB.
    drawFillColor = visibleAlpha(shapeAnnotationInteriorColor().toRgb());
    // With nothing stored, the border default is an opaque red and gives true, while the
    // transparent fill default gives false.
    drawBorderColor = visibleAlpha(shapeAnnotationColor().toRgb());
}

// The queue is made at the first call, so a program that does not search has none. call_once makes
// concurrent first callers wait and then share the same queue.
std::shared_ptr<orlo::DispatchQueue> TPDFKitConfig::searchQueue()
{
    std::call_once(m_searchQueueOnce, [this] {
        m_searchQueue = std::make_shared<orlo::DispatchQueue>(QStringLiteral("dav.NimbraKit.search.queue"));
    });
    return m_searchQueue;
}

// --- storage forms ---

int64_t TPDFKitConfig::integerValue(const char* key, int64_t absent) const
{
    // Presence is asked for first, so that a stored 0 is told apart from a setting that was never
    // written.
    return m_store.contains(QLatin1String(key)) ? m_store.integerForKey(QLatin1String(key)) : absent;
}

void TPDFKitConfig::setIntegerValue(const char* key, int64_t value)
{
    m_store.setValue(QLatin1String(key), QVariant::fromValue<qlonglong>(value));
    m_store.synchronize();
}

bool TPDFKitConfig::boolValue(const char* key, bool absent) const
{
    // A stored false has to win over a default of true, as for enableLinkFieldHighlight, so the
    // key's presence decides and not its value.
    return m_store.contains(QLatin1String(key)) ? m_store.boolForKey(QLatin1String(key)) : absent;
}

void TPDFKitConfig::setBoolValue(const char* key, bool value)
{
    m_store.setValue(QLatin1String(key), value);
    m_store.synchronize();
}

double TPDFKitConfig::floatValue(const char* key, double absent) const
{
    if (!m_store.contains(QLatin1String(key)))
        return absent;
    // Setting 0.1 reads back as about 0.1000000015, so do not test a value for equality with the
    // one that was set. The defaults used in this file (100, 50, 3, 20, 1.5) are exact in single
    // precision and need no narrowing.
    return static_cast<double>(static_cast<float>(m_store.doubleForKey(QLatin1String(key))));
}

void TPDFKitConfig::setFloatValue(const char* key, double value)
{
    // Kept in single precision; read back widened.
    m_store.setValue(QLatin1String(key), static_cast<double>(static_cast<float>(value)));
    m_store.synchronize();
}

// Reads what setArchivedColor wrote: the magic number, then the streamed QColor. Data that fails a
// check gives the same default as a missing key, so a caller cannot tell the two apart.
QColor TPDFKitConfig::archivedColor(const char* key, const QColor& absent) const
{
    if (!m_store.contains(QLatin1String(key)))
        return absent;
    QByteArray data = m_store.value(QLatin1String(key)).toByteArray();
    QDataStream in(&data, QIODevice::ReadOnly);
    // The stream version is fixed, and must be the same as in setArchivedColor, so that a later Qt
    // still reads the bytes stored by an earlier one.
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    QColor color;
    in >> magic >> color;
    // The magic refuses other data, the status refuses data cut short, and atEnd refuses bytes
    // left over. An invalid QColor can be stored by the setter, and is read as absent here.
    if (magic != kColorArchiveMagic || in.status() != QDataStream::Ok || !in.atEnd() || !color.isValid())
        return absent;
    return color;
}

void TPDFKitConfig::setArchivedColor(const char* key, const std::optional<QColor>& color)
{
    // None removes the key, which puts the getter back on its default.
    if (!color) {
        m_store.remove(QLatin1String(key));
    } else {
        QByteArray data;
        QDataStream out(&data, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << kColorArchiveMagic << *color;
        m_store.setValue(QLatin1String(key), data);
    }
    m_store.synchronize();
}

// The colour is stored as four numbers: red, green, blue and alpha, each 0 to 1. No value means
// that the key is absent, which leaves the choice of a default to the caller.
std::optional<QColor> TPDFKitConfig::componentColor(const char* key) const
{
    if (!m_store.contains(QLatin1String(key)))
        return std::nullopt;
    const QVariantList list = m_store.value(QLatin1String(key)).toList();
    // A number missing from the list reads as 0, alpha included, so a list of three gives a fully
    // transparent colour, and a value that is no list gives transparent black. The bounds keep
    // fromRgbF in its range: 1.5 becomes 1.
    auto component = [&](int index) {
        const float value = index < list.size() ? list.at(index).toFloat() : 0.0f;
        return qBound(0.0f, value, 1.0f);
    };
    return QColor::fromRgbF(component(0), component(1), component(2), component(3));
}

void TPDFKitConfig::setComponentColor(const char* key, const std::optional<QColor>& color)
{
    // An invalid colour clears the setting just as none does, unlike in setArchivedColor, which
    // stores it.
    if (!color || !color->isValid()) {
        m_store.remove(QLatin1String(key));
    } else {
        // Converted first, so that a colour held as HSV or CMYK is stored by its RGB components.
        // The order must match the indexes in componentColor: QColor(255, 0, 0, 128) is stored as
        // 1, 0, 0 and about 0.502.
        const QColor rgb = color->toRgb();
        m_store.setValue(QLatin1String(key), QVariantList{double(rgb.redF()), double(rgb.greenF()),
                                                          double(rgb.blueF()), double(rgb.alphaF())});
    }
    m_store.synchronize();
}

// --- persisted settings ---

int64_t TPDFKitConfig::displayDirection() const { return integerValue(kDisplayDirection, 0); }
void TPDFKitConfig::setDisplayDirection(int64_t value) { setIntegerValue(kDisplayDirection, value); }
int64_t TPDFKitConfig::displayMode() const { return integerValue(kDisplayMode, 0); }
void TPDFKitConfig::setDisplayMode(int64_t value) { setIntegerValue(kDisplayMode, value); }
std::optional<QColor> TPDFKitConfig::displayModeCustomColor() const { return componentColor(kDisplayModeColor); }
void TPDFKitConfig::setDisplayModeCustomColor(const std::optional<QColor>& color)
{
    setComponentColor(kDisplayModeColor, color);
}
// Link and form highlights are on until they are switched off; the other switches in this file
// start off.
bool TPDFKitConfig::enableLinkFieldHighlight() const { return boolValue(kLinkHighlight, true); }
void TPDFKitConfig::setEnableLinkFieldHighlight(bool value) { setBoolValue(kLinkHighlight, value); }
std::optional<QColor> TPDFKitConfig::enableLinkFieldHighlightColor() const
{
    return componentColor(kLinkHighlightColor);
}
void TPDFKitConfig::setEnableLinkFieldHighlightColor(const std::optional<QColor>& color)
{
    setComponentColor(kLinkHighlightColor, color);
}
bool TPDFKitConfig::enableFormFieldHighlight() const { return boolValue(kFormHighlight, true); }
void TPDFKitConfig::setEnableFormFieldHighlight(bool value) { setBoolValue(kFormHighlight, value); }
std::optional<QColor> TPDFKitConfig::enableFormFieldHighlightColor() const
{
    return componentColor(kFormHighlightColor);
}
void TPDFKitConfig::setEnableFormFieldHighlightColor(const std::optional<QColor>& color)
{
    setComponentColor(kFormHighlightColor, color);
}
bool TPDFKitConfig::enableFreeTextAnnotationAutoresizingMaskWidth() const
{
    return boolValue(kFreeTextAutoresize, false);
}
void TPDFKitConfig::setEnableFreeTextAnnotationAutoresizingMaskWidth(bool value)
{
    setBoolValue(kFreeTextAutoresize, value);
}
bool TPDFKitConfig::enableAnnotationNoRotate() const { return boolValue(kNoRotate, false); }
void TPDFKitConfig::setEnableAnnotationNoRotate(bool value) { setBoolValue(kNoRotate, value); }
// Gives the value as it was stored, whatever its type, and an invalid QVariant when no author has
// been set.
QVariant TPDFKitConfig::annotationAuthor() const
{
    return m_store.contains(QLatin1String(kAuthor)) ? m_store.value(QLatin1String(kAuthor)) : QVariant();
}
void TPDFKitConfig::setAnnotationAuthor(const QVariant& author)
{
    // An invalid variant leaves the stored author in place. An empty string is a valid variant, so
    // it is stored and annotationAuthor then returns it.
    if (!author.isValid())
        return;
    m_store.setValue(QLatin1String(kAuthor), author);
    m_store.synchronize();
}
bool TPDFKitConfig::enableFreehandPencilKit() const { return boolValue(kPencilKit, false); }
void TPDFKitConfig::setEnableFreehandPencilKit(bool value) { setBoolValue(kPencilKit, value); }

// The annotation colour getters always return a colour: the stored one, or the default given here.
// Passing none to the matching setter brings the default back.
QColor TPDFKitConfig::highlightAnnotationColor() const { return archivedColor(kHighlightColor, QColor(255, 220, 27)); }
void TPDFKitConfig::setHighlightAnnotationColor(const std::optional<QColor>& c) { setArchivedColor(kHighlightColor, c); }
QColor TPDFKitConfig::underlineAnnotationColor() const { return archivedColor(kUnderlineColor, QColor(41, 109, 210)); }
void TPDFKitConfig::setUnderlineAnnotationColor(const std::optional<QColor>& c) { setArchivedColor(kUnderlineColor, c); }
QColor TPDFKitConfig::strikeoutAnnotationColor() const { return archivedColor(kStrikeoutColor, kRedDefault); }
void TPDFKitConfig::setStrikeoutAnnotationColor(const std::optional<QColor>& c) { setArchivedColor(kStrikeoutColor, c); }
QColor TPDFKitConfig::squigglyAnnotationColor() const { return archivedColor(kSquigglyColor, QColor(87, 210, 20)); }
void TPDFKitConfig::setSquigglyAnnotationColor(const std::optional<QColor>& c) { setArchivedColor(kSquigglyColor, c); }
QColor TPDFKitConfig::shapeAnnotationColor() const { return archivedColor(kShapeColor, kRedDefault); }
void TPDFKitConfig::setShapeAnnotationColor(const std::optional<QColor>& c)
{
    setArchivedColor(kShapeColor, c);
    // The flag follows a given colour at once, without waiting for the next launch: a border
    // colour with alpha 0 is stored and also turns drawBorderColor off.
    if (c)
        drawBorderColor = visibleAlpha(*c);
}
// The default is transparent, so a new shape has no interior colour until one is chosen.
QColor TPDFKitConfig::shapeAnnotationInteriorColor() const
{
    return archivedColor(kShapeFillColor, QColor(Qt::transparent));
}
void TPDFKitConfig::setShapeAnnotationInteriorColor(const std::optional<QColor>& c)
{
    setArchivedColor(kShapeFillColor, c);
    if (c)
        drawFillColor = visibleAlpha(*c);
}
QColor TPDFKitConfig::freehandAnnotationColor() const { return archivedColor(kFreehandColor, kRedDefault); }
void TPDFKitConfig::setFreehandAnnotationColor(const std::optional<QColor>& c) { setArchivedColor(kFreehandColor, c); }
QColor TPDFKitConfig::formRequiredFlagColor() const { return archivedColor(kRequiredColor, QColor(255, 0, 0)); }
void TPDFKitConfig::setFormRequiredFlagColor(const std::optional<QColor>& c) { setArchivedColor(kRequiredColor, c); }

// The pen opacities and sizes share one helper, which applies no range: a value is stored as
// given, apart from the narrowing to single precision.
double TPDFKitConfig::pencilOpcity() const { return floatValue(kPencilOpacity, 100); }
void TPDFKitConfig::setPencilOpcity(double value) { setFloatValue(kPencilOpacity, value); }
double TPDFKitConfig::micPenOpcity() const { return floatValue(kMicPenOpacity, 50); }
void TPDFKitConfig::setMicPenOpcity(double value) { setFloatValue(kMicPenOpacity, value); }
double TPDFKitConfig::pencilSize() const { return floatValue(kPencilSize, 3); }
void TPDFKitConfig::setPencilSize(double value) { setFloatValue(kPencilSize, value); }
double TPDFKitConfig::micPenSize() const { return floatValue(kMicPenSize, 20); }
void TPDFKitConfig::setMicPenSize(double value) { setFloatValue(kMicPenSize, value); }

bool TPDFKitConfig::isShowFormRequiredFlagColor() const { return boolValue(kShowRequired, false); }
void TPDFKitConfig::setIsShowFormRequiredFlagColor(bool value) { setBoolValue(kShowRequired, value); }
bool TPDFKitConfig::isEnableContentEditNotDrawAnnotation() const { return boolValue(kContentEditAnnotations, false); }
void TPDFKitConfig::setIsEnableContentEditNotDrawAnnotation(bool value)
{
    setBoolValue(kContentEditAnnotations, value);
}
double TPDFKitConfig::pdfViewDisplayAccuracy() const { return floatValue(kDisplayAccuracy, 1.5); }
void TPDFKitConfig::setPDFViewDisplayAccuracy(double value) { setFloatValue(kDisplayAccuracy, value); }

// --- the cache folder ---

QString TPDFKitConfig::cacheFolder()
{
    // GenericCacheLocation is shared by the user's applications, where CacheLocation would be one
    // application's own, so programs that use the kit under the same user share this folder, and
    // clearing it clears it for all of them.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/TPDFKitCache");
}

uint64_t TPDFKitConfig::cacheSize() const
{
    const QString root = cacheFolder();
    QFileInfo rootInfo(root);
    // A missing folder counts as 0, and so does a root that is itself a link, so a total is not
    // taken from somewhere else.
    if (!rootInfo.isDir() || rootInfo.isSymLink())
        return 0;
    uint64_t total = 0;
    // Links are counted as the links they are, never followed out of the folder.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    // Hidden and system entries are listed as well, and folders are entries too, so the size the
    // file system gives for a folder is added to those of the files in it.
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // A link adds nothing to the total, as size() on it would give the size of its target.
        if (info.isSymLink())
            continue;
        // An entry can vanish between the listing and this test. The lower bound of 0 comes before
        // the cast, since a negative size would turn into a huge unsigned number.
        if (info.exists())
            total += static_cast<uint64_t>(qMax<qint64>(0, info.size()));
    }
    return total;
}

// The folder itself is removed along with its content, so cacheSize then gives 0 through its isDir
// test, and code that writes to the cache has to create the folder again. The outcome is not
// reported: entries that could not be removed stay, and still count in cacheSize.
void TPDFKitConfig::clearCache() { QDir(cacheFolder()).removeRecursively(); }
