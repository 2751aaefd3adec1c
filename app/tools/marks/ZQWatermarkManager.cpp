/*
 * Keeps watermark templates in a property-list file, turns them into watermark objects for a
 * document and draws their preview pictures. The constructor prepares the folders, lets a pending
 * migration run, and loads the file into the shared store, newest tag first. Store callbacks tie
 * the files together: a written template gets its preview drawn anew, a deleted one loses its
 * preview folder. Three tables map file keys to fields, and reading, writing and comparing all
 * walk them. Previews are drawn on a fixed canvas by separate code, so a change to how a watermark
 * is placed must be made there as well.
 */
#include "tools/marks/ZQWatermarkManager.h"

#include "fonts/TPDFFont.h"
#include "marks/TPDFWatermark.h"
#include "tools/marks/ZQMarkPreview.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQColorText.h"
#include "tools/extensions/ZQStringExtensions.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>

#include <cmath>

using namespace ZQMarkTemplateFile;

namespace {

// The size of the preview canvas; alignment, fitting and tiling in the preview are all reckoned
// against it.
constexpr double kWidth = 531, kHeight = 756;

// Each template has a folder of its own, so deleting that folder removes its preview. The tag
// becomes both folder and file name, as in image/20240305101500/20240305101500.png, which is why
// callers check it with isPlainName first.
QString previewFolder(const QString& imageFolder, const QString& tag) { return QDir(imageFolder).filePath(tag); }
QString previewFile(const QString& imageFolder, const QString& tag)
{
    return QDir(previewFolder(imageFolder, tag)).filePath(tag + QStringLiteral(".png"));
}

// Tiles across a side: none when the tile does not fit; one when the step is no finite
// positive length; never more than the side has points, past which tiles only overlap.
int tileCount(double side, double step, int least)
{
    // The negated test also catches NaN, which would fail a plain "step <= 0".
    if (!(step > 0) || !std::isfinite(step))
        return 1;
    // A side of 531 and a step of 200 give 2; a step of 0.5 gives 1062, which is cut to 531.
    const double n = std::floor(side / step);
    return int(std::clamp(n, double(least), side));
}

// Draws `draw(rect)` for every tile about the centre, turned with the canvas.
template <class Draw>
void drawTiles(QPainter& painter, const ZQWatermarkModel& model, QSizeF size, int least, Draw draw)
{
    // Spacing is the gap between tiles, so the step adds the tile's own size. A negative spacing
    // can bring the step to zero or below.
    const double stepX = model.horizontalSpacing + size.width(), stepY = model.verticalSpacing + size.height();
    const int columns = tileCount(kWidth, stepX, least), rows = tileCount(kHeight, stepY, least);
    const QPointF centre(kWidth / 2, kHeight / 2);
    // The turn changes the painter itself and so must come before the first tile; the grid turns
    // as a whole about the canvas centre.
    ZQMarkPreview::turnClockwise(painter, centre, model.rotation);
    // A step that cannot be multiplied into positions gives one tile, with its corner at the
    // centre.
    if (!(stepX > 0) || !(stepY > 0) || !std::isfinite(stepX) || !std::isfinite(stepY)) {
        draw(QRectF(centre, size));
        return;
    }
    // The counts run to both sides of the centre. A horizontal step of 200 gives 2, hence four
    // columns at -400, -200, 0 and 200 from the centre. A count of 0 draws nothing.
    for (int r = -rows; r < rows; ++r)
        for (int c = -columns; c < columns; ++c)
            draw(QRectF(QPointF(centre.x() + c * stepX, centre.y() + r * stepY), size));
}

}  // namespace

// Each call makes a new model that the caller may change freely. Fields not set here keep their
// declared defaults.
std::shared_ptr<ZQWatermarkModel> ZQWatermarkModel::defaultWDData()
{
    auto model = std::make_shared<ZQWatermarkModel>();
    model->text = appLocalizedString(QStringLiteral("OrloPDF"));
    model->fontName = QStringLiteral("Helvetica");
    model->fontStyle = QStringLiteral("Regular");
    model->fontSize = 48;
    model->textColor = QColor(205, 205, 205);
    model->tag = timeTag();
    model->pageRangeType = 0;
    return model;
}

// The result is never null. Type 1 makes an image mark and type 0 a text mark, and the placement
// settings at the end are applied to either.
std::shared_ptr<TPDFWatermark> ZQWatermarkModel::returnWaterMarkWith(const ZQWatermarkModel& model,
                                                                    const std::shared_ptr<TPDFDocument>& document)
{
    std::shared_ptr<TPDFWatermark> mark;
    if (model.watermarkType == 1) {
        mark = std::make_shared<TPDFWatermark>(document, TPDFWatermark::Image);
        // A picture that cannot be loaded is left out, but the mark is still returned with its
        // other settings.
        if (const QImage picture = model.image(); !picture.isNull())
            mark->setImage(picture);
        // The model's scale counts only while isScale is set; otherwise the picture keeps a scale
        // of 1.
        if (model.isScale)
            mark->setImageSizeWithPercentage(model.scale);
        else
            mark->setScale(1.0);
    } else if (model.watermarkType == 0) {
        mark = std::make_shared<TPDFWatermark>(document, TPDFWatermark::Text);
        mark->setText(model.text);
        mark->setTextColor(model.textColor);
        // Regular stands in only for an unset style. An empty style, which readSettings gives an
        // entry without one, is passed on as it is.
        mark->setCFont(TPDFFont(model.fontName, model.fontStyle ? *model.fontStyle : QStringLiteral("Regular")));
        if (model.isScale)
            mark->setAutoSizeWithPercentage(model.scale);
        else
            mark->setFontSize(model.fontSize);
    } else {
        // Another type gets a text mark without a document, so that the setters below have an
        // object to work on.
        mark = std::make_shared<TPDFWatermark>(nullptr, TPDFWatermark::Text);
    }
    mark->setOpacity(model.opacity);
    mark->setRotation(model.rotation);
    mark->setTx(model.tx);
    mark->setTy(model.ty);
    mark->setIsFront(model.isFront);
    mark->setHorizontalPosition(int(model.horizontalPosition));
    mark->setVerticalPosition(int(model.verticalPosition));
    mark->setIsTilePage(model.isTilePage);
    mark->setHorizontalSpacing(model.horizontalSpacing);
    mark->setVerticalSpacing(model.verticalSpacing);
    return mark;
}

// Loads the file anew on every call. The result is a null image when there is no path or the file
// cannot be read, and callers test for that.
QImage ZQWatermarkModel::image() const
{
    if (!imagePath || imagePath->isEmpty())
        return {};
    return QImage(*imagePath);
}

QImage ZQWatermarkModel::modelPreviewImage() const
{
    return modelPreviewImage(ZQWatermarkManager::manager().watermarkImageFolder());
}

QImage ZQWatermarkModel::modelPreviewImage(const QString& imageFolder) const
{
    // The tag goes into a file path, so one that is not a plain name yields no preview. A preview
    // not yet written also comes back as a null image.
    if (imageFolder.isEmpty() || !isPlainName(tag))
        return {};
    return QImage(previewFile(imageFolder, tag));
}

void ZQWatermarkModel::updatePreviewImage() { updatePreviewImage(ZQWatermarkManager::manager().watermarkImageFolder()); }

// The store's saved callback uses this overload with its manager's own folder. It therefore does
// not go through manager(), which could still be constructing its object at that moment.
void ZQWatermarkModel::updatePreviewImage(const QString& imageFolder)
{
    if (imageFolder.isEmpty())
        return;
    // This gives the model itself a tag, not just the file; an entry written afterwards carries
    // the same one.
    if (tag.isEmpty())
        tag = ZQStringExtensions::makeTimestampFileName();
    if (!isPlainName(tag))
        return;
    // The template's folder has to exist before the picture can be written into it.
    makeFolder(previewFolder(imageFolder, tag), false);
    ZQMarkPreview::writePng(ZQWatermarkManager::previewImage(*this), previewFile(imageFolder, tag));
}

bool ZQWatermarkModel::isWatermarkModelChanged() const
{
    // defaultWatermarkData must be set, as it is dereferenced without a test.
    return isWatermarkModelChanged(*ZQWatermarkManager::manager().defaultWatermarkData);
}

// Tag, name and page range do not count as changes. Numbers are compared exactly, without a
// tolerance.
bool ZQWatermarkModel::isWatermarkModelChanged(const ZQWatermarkModel& d) const
{
    // A picture path is a change in itself, whatever the defaults hold. An image watermark without
    // one goes on to the style and placement tests.
    if (watermarkType == 1 && imagePath)
        return true;
    if (watermarkType == 0 && text != d.text)
        return true;
    if (fontName != d.fontName || fontStyle != d.fontStyle || fontSize != d.fontSize)
        return true;
    // isScale counts as a change whenever it is set; the value in d is not looked at.
    if (textColor != d.textColor || isScale)
        return true;
    return scale != d.scale || rotation != d.rotation || opacity != d.opacity ||
           verticalPosition != d.verticalPosition || horizontalPosition != d.horizontalPosition || tx != d.tx ||
           ty != d.ty || isFront != d.isFront || isTilePage != d.isTilePage ||
           verticalSpacing != d.verticalSpacing || horizontalSpacing != d.horizontalSpacing;
}

// Returns a null image when there is nothing to draw: no readable picture, or no text or no
// positive font size. Every type other than 1 is drawn as text.
QImage ZQWatermarkManager::previewImage(const ZQWatermarkModel& model)
{
    QImage canvas = ZQMarkPreview::canvas(int(kWidth), int(kHeight));
    QPainter painter;
    if (model.watermarkType == 1) {
        const QImage picture = model.image();
        if (picture.isNull())
            return {};
        ZQMarkPreview::beginYUp(painter, canvas);
        painter.setOpacity(std::clamp(model.opacity, 0.0, 1.0));
        if (model.isTilePage) {
            // Tiles keep the picture's own size, with isScale ignored. The least count of 0 means
            // a picture that does not fit within the canvas, spacing included, is not drawn at
            // all.
            drawTiles(painter, model, picture.size(), 0,
                      [&](const QRectF& r) { ZQMarkPreview::drawImageUpright(painter, r, picture); });
            // The painter has to let go of the canvas before it is returned; its destructor would
            // run only after the return value was taken.
            painter.end();
            return canvas;
        }
        QSizeF size = picture.size();
        // The smaller ratio fits the whole picture into the canvas, then the scale applies. A
        // picture of 1062 by 756 has ratios 0.5 and 1; with a scale of 0.5 it shrinks to a
        // quarter, 265.5 by 189.
        if (model.isScale)
            size *= std::min(kWidth / size.width(), kHeight / size.height()) * model.scale;
        const double w = size.width(), h = size.height();
        // The picture is placed left for 0, in the middle for 1 and right for 2. A width of 265.5
        // gives 0, 132.75 or 265.5.
        const double dx = model.horizontalPosition == 1 ? (kWidth - w) / 2 : model.horizontalPosition == 2 ? kWidth - w : 0;
        // Here y grows upwards, so position 0, the top, has the largest offset: a height of 189
        // gives 567.
        const double dy = model.verticalPosition == 0 ? kHeight - h : model.verticalPosition == 1 ? (kHeight - h) / 2 : 0;
        const QRectF rect(QPointF(model.tx + dx, model.ty + dy), size);
        // The turn is about the picture's own centre, after tx and ty were added, so the rotation
        // does not change the direction of that offset.
        ZQMarkPreview::turnClockwise(painter, rect.center(), model.rotation);
        ZQMarkPreview::drawImageUpright(painter, rect, picture);
        painter.end();
        return canvas;
    }
    const QString text = model.text.value_or(QString());
    // A font needs a positive size; without one there is nothing to show.
    if (text.isEmpty() || !(model.fontSize > 0))
        return {};
    // The preview uses the system font at the model's size; fontName, fontStyle and isScale do not
    // affect it.
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(model.fontSize);
    // An invalid colour becomes black. Opacity replaces the colour's own alpha here, while a
    // picture takes it through the painter.
    QColor color = model.textColor.isValid() ? model.textColor.toRgb() : QColor(Qt::black);
    color.setAlphaF(float(std::clamp(model.opacity, 0.0, 1.0)));
    // Measured against the canvas, so that the point size is converted at the resolution it is
    // painted with.
    const QSizeF size = QFontMetricsF(font, &canvas).size(Qt::TextSingleLine, text);
    ZQMarkPreview::beginYUp(painter, canvas);
    painter.setFont(font);
    painter.setPen(color);
    const auto drawText = [&](const QRectF& r) { ZQMarkPreview::drawTextUpright(painter, r, text); };
    if (model.isTilePage) {
        // The least count of 1 still draws text that is wider than the canvas, unlike a picture.
        drawTiles(painter, model, size, 1, drawText);
        painter.end();
        return canvas;
    }
    const double w = size.width(), h = size.height();
    const bool turned = model.rotation != 0;
    double dx = 0, dy = 0;
    // At the left, turned text is placed as for a quarter turn. With w 200 and h 20, dx is -90,
    // the centre lies at 10, and the upright line covers 0 to 20. Any rotation other than 0 uses
    // the same offset.
    if (model.horizontalPosition == 0)
        dx = turned ? (h - w) / 2 : 0;
    else if (model.horizontalPosition == 1)
        dx = (kWidth - w) / 2;
    else if (model.horizontalPosition == 2)
        dx = turned ? kWidth - w + h : kWidth - w;
    // Position 2, the bottom, follows the same idea: with w 200 and h 20, dy is 90, the centre
    // lies at 100, and a quarter turn makes the text cover 0 to 200.
    if (model.verticalPosition == 0)
        dy = turned ? kHeight - w / 2 : kHeight - h;
    else if (model.verticalPosition == 1)
        dy = (kHeight - h) / 2;
    else if (model.verticalPosition == 2)
        dy = turned ? (w - h) / 2 : 0;
    const QRectF rect(QPointF(model.tx + dx, model.ty + dy), size);
    ZQMarkPreview::turnClockwise(painter, rect.center(), model.rotation);
    drawText(rect);
    painter.end();
    return canvas;
}

// Built on the first call and never deleted, so it stays usable while other static objects are
// destroyed at exit.
ZQWatermarkManager& ZQWatermarkManager::manager()
{
    static ZQWatermarkManager* store = new ZQWatermarkManager(appDataFolder(QStringLiteral("watermark")));
    return *store;
}

ZQWatermarkManager::ZQWatermarkManager(const QString& folderPath)
    : m_imageFolder(inFolder(folderPath, QStringLiteral("image"))),
      m_store({QDir::cleanPath(folderPath), inFolder(folderPath, QStringLiteral("watermark.plist")),
               ZQWaterMarkDatasUpdateNotiName, &ZQWatermarkModel::tag,
               [](const ZQWatermarkModel& m) { return templateDictionary(m); },
               [this](const Model& m) { m->updatePreviewImage(m_imageFolder); },
               [this](const Model& m) {
                   // Without a plain tag no preview was written, so there is no folder to remove.
                   if (isPlainName(m->tag))
                       removeInside(m_imageFolder, previewFolder(m_imageFolder, m->tag));
               },
               nullptr})
{
    makeFolder(watermarkFolderPath(), true);
    makeFolder(m_imageFolder, false);
    // This comes before the file is read, so that the load below sees the file as the migration
    // left it.
    if (takeMigrationTurn(QString::fromLatin1(kMigrationKey)))
        migrateOlderTemplates();
    // A file that cannot be read leaves the list empty.
    const auto root = readTemplates(watermarkPlistPath());
    if (!root)
        return;
    // The tag is taken from inside the entry, not from its key in the file, hence the false at the
    // end. An entry without a tag gets a timestamp.
    m_store.load(*root, [this](const QVariantMap& entry) {
        Model read = model(entry);
        if (read->tag.isEmpty())
            read->tag = ZQStringExtensions::makeTimestampFileName();
        return read;
    }, false);
    // The largest tag comes first. Tags of the form yyyyMMddHHmmss sort as text in order of time,
    // so the newest leads, matching the store's add, which inserts at the front. Equal tags keep
    // the order of the file.
    std::stable_sort(m_store.items.begin(), m_store.items.end(),
                     [](const Model& a, const Model& b) { return a->tag > b->tag; });
}

namespace {

// The entry's keys as the file spells them.
namespace Key {
const QString type = QStringLiteral("watermarkTypeKey");
// The spelling is part of the file format. Correcting it would lose the text of templates already
// saved.
const QString text = QStringLiteral("WatermarTextKey");
const QString fontName = QStringLiteral("textFontName");
const QString fontStyle = QStringLiteral("WatermarkOfTextFontStyleKey");
const QString fontSize = QStringLiteral("WatermarkOfTextFontSizeKey");
const QString imagePath = QStringLiteral("WatermarkOfImagePathKey");
const QString isFront = QStringLiteral("WatermarkOfIsFrontKey");
const QString isScale = QStringLiteral("WatermarkOfIsScaleKey");
const QString scale = QStringLiteral("WatermarkOfScaleKey");
const QString opacity = QStringLiteral("WatermarkOfOpacityKey");
const QString rotation = QStringLiteral("WatermarkOfRotationKey");
const QString verticalMode = QStringLiteral("WatermarkOfVerticalModeKey");
// Holds ty, the offset from the chosen position. The gap between tiles has its own key,
// tileVertical; the horizontal pair works the same way.
const QString verticalSpace = QStringLiteral("WatermarkOfVerticalSpaceKey");
const QString horizontalMode = QStringLiteral("WatermarkOfHorizontalModeKey");
const QString horizontalSpace = QStringLiteral("WatermarkOfHorizontalSpaceKey");
const QString color = QStringLiteral("WatermarkTextColorKey");
const QString isTile = QStringLiteral("WatermarkOfIsTileKey");
const QString tileVertical = QStringLiteral("WatermarkTileVerticalSpaceKey");
const QString tileHorizontal = QStringLiteral("WatermarkTileHorizontalSpaceKey");
const QString tag = QStringLiteral("kWatermarkTagKey");
const QString name = QStringLiteral("watermarkNameKey");
const QString pageRangeType = QStringLiteral("WatermarkOfPageRangeTypeKey");
const QString pageString = QStringLiteral("WatermarkOfPageStringKey");
}  // namespace Key

// The fallback is what readSettings stores when the key is missing or holds no number, whatever
// the field held before.
struct RealKey {
    const QString& key;
    double ZQWatermarkModel::*field;
    double fallback;
};
// A field added here is read, written and compared without further code.
const RealKey kReals[] = {
    {Key::fontSize, &ZQWatermarkModel::fontSize, 12},
    {Key::scale, &ZQWatermarkModel::scale, 1},
    {Key::rotation, &ZQWatermarkModel::rotation, 0},
    {Key::opacity, &ZQWatermarkModel::opacity, 1},
    {Key::verticalSpace, &ZQWatermarkModel::ty, 0},
    {Key::horizontalSpace, &ZQWatermarkModel::tx, 0},
    {Key::tileHorizontal, &ZQWatermarkModel::horizontalSpacing, 0},
    {Key::tileVertical, &ZQWatermarkModel::verticalSpacing, 0},
};
struct WholeKey {
    const QString& key;
    int64_t ZQWatermarkModel::*field;
    int64_t fallback;
};
// The fallback of 1 is the middle in both directions.
const WholeKey kWholes[] = {
    {Key::verticalMode, &ZQWatermarkModel::verticalPosition, 1},
    {Key::horizontalMode, &ZQWatermarkModel::horizontalPosition, 1},
};
// There is no fallback: a missing flag, or one that is not a boolean, reads as false.
struct FlagKey {
    const QString& key;
    bool ZQWatermarkModel::*field;
};
const FlagKey kFlags[] = {
    {Key::isScale, &ZQWatermarkModel::isScale},
    {Key::isFront, &ZQWatermarkModel::isFront},
    {Key::isTile, &ZQWatermarkModel::isTilePage},
};

// An empty optional means missing or not text, so callers can tell that from a text that is
// present but empty.
std::optional<QString> textAt(const QVariantMap& entry, const QString& key)
{
    const QVariant v = entry.value(key);
    return isText(v) ? std::optional<QString>(v.toString()) : std::nullopt;
}

// An integer, or a decimal integer as text.
std::optional<int64_t> wholeAt(const QVariantMap& entry, const QString& key)
{
    const QVariant v = entry.value(key);
    if (isInteger(v))
        return v.toLongLong();
    // Text such as " 1 " gives 1, while "1.5" gives nothing. Only the watermark type is read this
    // leniently.
    bool ok = false;
    const qint64 n = isText(v) ? v.toString().trimmed().toLongLong(&ok) : 0;
    return ok ? std::optional<int64_t>(n) : std::nullopt;
}

// The fields that reading and restoring fill alike, from the text on down.
void readSettings(const QVariantMap& entry, ZQWatermarkModel& model)
{
    // Each field set here is overwritten even when its key is missing, so a model being restored
    // keeps no stale setting. Missing text stays unset, whereas a missing font name or style
    // becomes an empty string.
    model.text = textAt(entry, Key::text);
    model.fontName = textAt(entry, Key::fontName).value_or(QString());
    model.fontStyle = textAt(entry, Key::fontStyle).value_or(QString());
    for (const RealKey& k : kReals) {
        const QVariant v = entry.value(k.key);
        model.*k.field = isNumber(v) ? v.toDouble() : k.fallback;
    }
    for (const WholeKey& k : kWholes) {
        const QVariant v = entry.value(k.key);
        model.*k.field = isInteger(v) ? v.toLongLong() : k.fallback;
    }
    for (const FlagKey& k : kFlags) {
        const QVariant v = entry.value(k.key);
        model.*k.field = isBool(v) && v.toBool();
    }
    if (const auto hex = textAt(entry, Key::color)) {
        model.textColor = ZQColorText::zq_color(*hex, 1);
    } else {
        // Without a colour text, three separate components from 0 to 1 are read. A missing one
        // counts as 0, so an entry with no colour at all gives black, and 1.5 is cut to 1.
        const auto part = [&](const char* key) {
            const QVariant v = entry.value(QString::fromLatin1(key));
            return float(isNumber(v) ? std::clamp(v.toDouble(), 0.0, 1.0) : 0.0);
        };
        model.textColor = QColor::fromRgbF(part("WatermarkOfRedKey"), part("WatermarkOfGreenKey"), part("WatermarkOfBlueKey"));
    }
    model.tag = textAt(entry, Key::tag).value_or(QString());
    model.watermarkName = textAt(entry, Key::name).value_or(QString());
}

}  // namespace

// The result is never null, so the load in the constructor keeps every dictionary entry, even one
// with hardly any keys.
ZQWatermarkManager::Model ZQWatermarkManager::model(const QVariantMap& entry) const
{
    auto model = std::make_shared<ZQWatermarkModel>();
    readSettings(entry, *model);
    if (entry.contains(Key::type)) {
        const auto type = wholeAt(entry, Key::type);
        // A type that is unreadable or above 1 becomes 0, a text watermark: 2 gives 0 and "1"
        // gives 1. A negative type is kept.
        model->watermarkType = type && *type <= 1 ? *type : 0;
        model->imagePath = textAt(entry, Key::imagePath);
    } else if (auto path = textAt(entry, Key::imagePath)) {
        model->watermarkType = 1;
        // The path may be relative to the watermark folder. It is tried as stored first, and if
        // neither file exists the stored path is kept.
        const QString relative = QDir(watermarkFolderPath()).filePath(*path);
        if (!QFileInfo::exists(*path) && !watermarkFolderPath().isEmpty() && QFileInfo::exists(relative))
            path = relative;
        model->imagePath = path;
    }
    const QVariant range = entry.value(Key::pageRangeType);
    model->pageRangeType = isInteger(range) ? range.toLongLong() : 0;
    model->pageRangeString = textAt(entry, Key::pageString);
    return model;
}

// Unset optional fields are left out instead of written empty, so that model() can read text,
// picture path and page string back as unset. A type other than 0 or 1 is left out too.
QVariantMap ZQWatermarkManager::templateDictionary(const ZQWatermarkModel& model)
{
    QVariantMap entry;
    if (model.watermarkType == 0 || model.watermarkType == 1)
        entry.insert(Key::type, qlonglong(model.watermarkType));
    if (model.text)
        entry.insert(Key::text, *model.text);
    entry.insert(Key::fontName, model.fontName);
    if (model.fontStyle)
        entry.insert(Key::fontStyle, *model.fontStyle);
    if (model.imagePath)
        entry.insert(Key::imagePath, *model.imagePath);
    for (const RealKey& k : kReals)
        entry.insert(k.key, model.*k.field);
    for (const WholeKey& k : kWholes)
        entry.insert(k.key, qlonglong(model.*k.field));
    for (const FlagKey& k : kFlags)
        entry.insert(k.key, model.*k.field);
    entry.insert(Key::color, ZQColorText::toHexString(model.textColor, false));
    entry.insert(Key::tag, model.tag);
    entry.insert(Key::name, model.watermarkName);
    entry.insert(Key::pageRangeType, qlonglong(model.pageRangeType));
    if (model.pageRangeString)
        entry.insert(Key::pageString, *model.pageRangeString);
    return entry;
}

// Changes the model in memory only; the file is not written, yet the store's notification is
// posted so that observers can refresh. The model keeps its own page range, while its tag and name
// come from the entry.
void ZQWatermarkManager::restore(ZQWatermarkModel& model, const QVariantMap& entry)
{
    const auto pageRangeType = model.pageRangeType;
    const auto pageRangeString = model.pageRangeString;
    const auto imagePath = model.imagePath;
    readSettings(entry, model);
    // The number is taken as it is, without the limit model() applies; a missing type means text.
    model.watermarkType = wholeAt(entry, Key::type).value_or(0);
    const auto path = textAt(entry, Key::imagePath);
    // If the entry's picture no longer exists, the model stays with the one it has.
    model.imagePath = path && QFileInfo::exists(*path) ? path : imagePath;
    model.pageRangeType = pageRangeType;
    model.pageRangeString = pageRangeString;
    m_store.notify();
}

// Only keys the entry holds can differ, so an entry with few keys matches more models. Tag, name
// and watermark type are not compared.
bool ZQWatermarkManager::differsFromTemplate(const ZQWatermarkModel& model, const QVariantMap& entry)
{
    const auto textDiffers = [&](const QString& key, const std::optional<QString>& field) {
        // An unset field differs from any stored value, even from an empty text.
        return entry.contains(key) && (!field || !isText(entry[key]) || entry[key].toString() != *field);
    };
    if (textDiffers(Key::text, model.text) || textDiffers(Key::fontName, model.fontName) ||
        textDiffers(Key::fontStyle, model.fontStyle) || textDiffers(Key::imagePath, model.imagePath))
        return true;
    for (const RealKey& k : kReals)
        if (entry.contains(k.key) && (!isNumber(entry[k.key]) || !(entry[k.key].toDouble() == model.*k.field)))
            return true;
    for (const WholeKey& k : kWholes)
        if (entry.contains(k.key) && (!isInteger(entry[k.key]) || entry[k.key].toLongLong() != model.*k.field))
            return true;
    for (const FlagKey& k : kFlags)
        if (entry.contains(k.key) && (!isBool(entry[k.key]) || entry[k.key].toBool() != model.*k.field))
            return true;
    // The colour without its alpha: a stored template is always opaque.
    if (const QVariant stored = entry.value(Key::color); isText(stored) &&
        stored.toString().left(7) != ZQColorText::toHexString(model.textColor, true).left(7))
        return true;
    // The page range counts here, unlike in ZQPageTexts::differs.
    if (entry.contains(Key::pageRangeType) &&
        (!isInteger(entry[Key::pageRangeType]) || entry[Key::pageRangeType].toLongLong() != model.pageRangeType))
        return true;
    return textDiffers(Key::pageString, model.pageRangeString);
}
