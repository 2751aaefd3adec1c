/*
 * Describes a page background, either a colour or a picture, renders its preview and keeps
 * templates of it in a property list with cached previews beside it. templateDictionary() turns a
 * model into an entry and model() turns an entry into a new model, while restore() overwrites an
 * existing one and differsFromTemplate() tells whether a model has moved away from its entry.
 * These four have to agree on keys and value types, so a new field must be taken through each of
 * them. configBackground() hands the finished settings to the PDF kit's background object.
 */
#include "tools/marks/ZQBackgroundManager.h"

#include "marks/TPDFBackground.h"
#include "tools/marks/ZQMarkPreview.h"
#include "tools/ZQColorText.h"

#include <QDir>
#include <QTransform>

#include <cmath>
#include <limits>

using namespace ZQMarkTemplateFile;

// A new model gets its ID at once, because the preview's folder and file are named after it.
// Reading an entry that carries an ID replaces this one.
ZQBackgroundModel::ZQBackgroundModel() : backgroundID(timeTag()) {}

QImage ZQBackgroundModel::image() const
{
    if (!imagePath || imagePath->isEmpty())
        return {};
    // The file is read again on each call, and a missing or undecodable file gives a null image,
    // which callers test for.
    return QImage(*imagePath);
}

QImage ZQBackgroundModel::drawImageWithRect(const QRectF&) const
{
    if (type == 0) {
        QImage canvas = ZQMarkPreview::canvas(128, 160);
        const QSizeF size(128 * scale, 160 * scale);
        // The box is the upright rectangle around the turned colour area, so alignment works on
        // what is seen. At scale 0.5 and 90 degrees, 64 x 80 becomes a box of 80 x 64, and
        // centring puts it at x = 24, y = 48.
        const QRectF box = QTransform().rotate(-rotation).mapRect(QRectF(QPointF(0, 0), size));
        double x = box.x(), y = box.y();
        if (horizontalMode == 0)
            x = 0;
        else if (horizontalMode == 1)
            x = (128 - box.width()) / 2;
        else if (horizontalMode == 2)
            x = 128 - box.width();
        // With y up the top edge is the large y, so mode 0 (top) subtracts from 160 and mode 2
        // (bottom) is 0. A positive verticalSpace moves the area up.
        if (verticalMode == 0)
            y = 160 - box.height();
        else if (verticalMode == 1)
            y = (160 - box.height()) / 2;
        else if (verticalMode == 2)
            y = 0;
        const QRectF r(x + horizontalSpace, y + verticalSpace, box.width(), box.height());
        QColor fill = color && color->isValid() ? color->toRgb() : QColor(Qt::black);
        // This replaces the colour's own alpha, so the opacity field alone decides how strongly
        // the fill shows.
        fill.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
        QPainter painter;
        ZQMarkPreview::beginYUp(painter, canvas);
        ZQMarkPreview::turnClockwise(painter, r.center(), rotation);
        // The unturned rectangle is centred on the box and drawn under the rotation, which makes
        // it fill the box exactly. Filling r itself would turn the already enlarged box a second
        // time.
        QRectF filled(QPointF(0, 0), size);
        filled.moveCenter(r.center());
        painter.fillRect(filled, fill);
        painter.end();
        return canvas;
    }
    // Any type other than 0 and 1 ends with a null picture here and so has no preview.
    const QImage picture = type == 1 ? image() : QImage();
    if (picture.isNull())
        return {};
    QImage canvas = ZQMarkPreview::canvas(384, 480);
    QSizeF size = picture.size();
    // Scale 1 means the largest size that fits the canvas with proportions kept: a 768 x 480
    // picture gets the factor 0.5 and becomes 384 x 240. With isScale off, one picture pixel is
    // one canvas unit.
    if (isScale && scale >= 0)
        size *= std::min(384.0 / size.width(), 480.0 / size.height()) * scale;
    // Starting at 0, 0 covers left and bottom, and any unknown mode falls there too. Placement
    // uses the size before rotation; the turn is then made about the centre of that rectangle.
    double x = 0, y = 0;
    if (horizontalMode == 1)
        x = (384 - size.width()) / 2;
    else if (horizontalMode == 2)
        x = 384 - size.width();
    if (verticalMode == 0)
        y = 480 - size.height();
    else if (verticalMode == 1)
        y = (480 - size.height()) / 2;
    const QRectF r(QPointF(x + horizontalSpace, y + verticalSpace), size);
    QPainter painter;
    ZQMarkPreview::beginYUp(painter, canvas);
    ZQMarkPreview::turnClockwise(painter, r.center(), rotation);
    painter.setOpacity(std::clamp(opacity, 0.0, 1.0));
    ZQMarkPreview::drawImageUpright(painter, r, picture);
    painter.end();
    return canvas;
}

namespace {

QString previewFolder(const QString& imageFolder, const QString& id)
{
    return imageFolder.isEmpty() ? QString() : QDir(imageFolder).filePath(id);
}

QString previewFile(const QString& imageFolder, const QString& id)
{
    // Each preview has a folder of its own: the ID "a" gives a/a.png inside the image folder.
    return QDir(previewFolder(imageFolder, id)).filePath(id + QStringLiteral(".png"));
}

}  // namespace

QImage ZQBackgroundModel::modelPreviewImage() const
{
    return modelPreviewImage(ZQBackgroundManager::manager().kBackgroundImageFolder());
}

QImage ZQBackgroundModel::modelPreviewImage(const QString& imageFolder) const
{
    // The ID becomes part of a path, so one that isPlainName refuses has no preview to read. The
    // writer below applies the same test, which keeps the two in step.
    if (imageFolder.isEmpty() || !isPlainName(backgroundID))
        return {};
    return QImage(previewFile(imageFolder, backgroundID));
}

void ZQBackgroundModel::updatePreviewImage() const
{
    updatePreviewImage(ZQBackgroundManager::manager().kBackgroundImageFolder());
}

void ZQBackgroundModel::updatePreviewImage(const QString& imageFolder) const
{
    if (imageFolder.isEmpty() || !isPlainName(backgroundID))
        return;
    // The folder has to exist before the PNG can be written into it.
    makeFolder(previewFolder(imageFolder, backgroundID), false);
    ZQMarkPreview::writePng(drawImageWithRect(), previewFile(imageFolder, backgroundID));
}

void ZQBackgroundModel::removeModelCacheInfo() const
{
    removeModelCacheInfo(ZQBackgroundManager::manager().kBackgroundImageFolder());
}

void ZQBackgroundModel::removeModelCacheInfo(const QString& imageFolder) const
{
    if (imageFolder.isEmpty())
        return;
    if (imagePath)
        removeInside(imageFolder, *imagePath);
    // The preview folder is built from the ID, and filePath would turn an ID such as ../x into a
    // path outside the image folder, hence the test before removal.
    if (isPlainName(backgroundID))
        removeInside(imageFolder, previewFolder(imageFolder, backgroundID));
}

ZQBackgroundManager& ZQBackgroundManager::manager()
{
    // The store is allocated once and not deleted, so no destructor runs at exit while other
    // statics are being torn down.
    static ZQBackgroundManager* store = new ZQBackgroundManager(appDataFolder(QStringLiteral("background")));
    return *store;
}

// The store's callbacks pass m_imageFolder instead of using the overloads without a folder. Those
// go through manager(), which would re-enter its own static's initialisation if a callback ran
// during this constructor, and would pick the shared folder for a store opened on another one.
ZQBackgroundManager::ZQBackgroundManager(const QString& folderPath)
    : m_imageFolder(inFolder(folderPath, QStringLiteral("image"))),
      m_store({QDir::cleanPath(folderPath), inFolder(folderPath, QStringLiteral("background.plist")),
               ZQBackgroundDatasUpdateNotiName, &ZQBackgroundModel::backgroundID,
               [](const ZQBackgroundModel& m) { return templateDictionary(m); },
               [this](const Model& m) { m->updatePreviewImage(m_imageFolder); },
               [this](const Model& m) { m->removeModelCacheInfo(m_imageFolder); },
               [this](const std::vector<Model>& all) {
                   for (const Model& m : all)
                       m->removeModelCacheInfo(m_imageFolder);
               }})
{
    makeFolder(kBackgroundFolderPath(), true);
    makeFolder(m_imageFolder, false);
    // Migration comes before the property list is read, so that anything it puts there is loaded
    // in the same start.
    if (takeMigrationTurn(QString::fromLatin1(kMigrationKey)))
        migrateOlderTemplates();
    if (QFileInfo::exists(kBackgroundPlistPath())) {
        const auto root = readTemplates(kBackgroundPlistPath());
        if (!root)
            return;
        m_store.load(*root, [this](const QVariantMap& entry) { return model(entry); }, true);
    }
    // Named after the load, because nextTemplateName() asks the store, which by then holds the
    // templates just read.
    defaultModel->name = nextTemplateName();
}

QString ZQBackgroundManager::nextTemplateName() const
{
    return m_store.nextName(QStringLiteral("Background-"), &ZQBackgroundModel::name);
}

QVariantMap ZQBackgroundManager::templateDictionary(const ZQBackgroundModel& model)
{
    QVariantMap entry;
    // Colour goes with type 0 and the image path with the other types. An unset optional leaves
    // its key out, and differsFromTemplate() skips a missing key.
    if (model.type == 0 && model.color)
        entry.insert(QStringLiteral("color"), ZQColorText::toHexString(*model.color, true));
    if (model.type != 0 && model.imagePath)
        entry.insert(QStringLiteral("imagePath"), *model.imagePath);
    // Whole numbers are stored as qlonglong and measures as double, since reading tests them with
    // isInteger and isNumber and takes a fallback for whatever fails.
    entry.insert(QStringLiteral("type"), qlonglong(model.type));
    entry.insert(QStringLiteral("scale"), model.scale);
    entry.insert(QStringLiteral("isScale"), model.isScale);
    entry.insert(QStringLiteral("opacity"), model.opacity);
    entry.insert(QStringLiteral("rotation"), model.rotation);
    entry.insert(QStringLiteral("horizontalMode"), qlonglong(model.horizontalMode));
    entry.insert(QStringLiteral("horizontalSpace"), model.horizontalSpace);
    entry.insert(QStringLiteral("verticalMode"), qlonglong(model.verticalMode));
    entry.insert(QStringLiteral("verticalSpace"), model.verticalSpace);
    entry.insert(QStringLiteral("backgroundID"), model.backgroundID);
    entry.insert(QStringLiteral("name"), model.name);
    entry.insert(QStringLiteral("pageRangeType"), qlonglong(model.pageRangeType));
    if (model.pageRangeString)
        entry.insert(QStringLiteral("pageRangeString"), *model.pageRangeString);
    return entry;
}

namespace {

double number(const QVariantMap& entry, const char* key, double fallback)
{
    const QVariant v = entry.value(QString::fromLatin1(key));
    return isNumber(v) ? v.toDouble() : fallback;
}

int64_t whole(const QVariantMap& entry, const char* key, int64_t fallback)
{
    const QVariant v = entry.value(QString::fromLatin1(key));
    return isInteger(v) ? v.toLongLong() : fallback;
}

// Whole degrees, cut toward zero; a value that is no finite number in range reads as 0.
double wholeDegrees(const QVariantMap& entry)
{
    // 45.9 becomes 45 and -45.9 becomes -45, while a magnitude of 1e15 or more becomes 0.
    const double degrees = std::trunc(number(entry, "rotation", 0));
    return std::isfinite(degrees) && std::abs(degrees) < 1e15 ? degrees : 0;
}

std::optional<QColor> colorOf(const QVariantMap& entry)
{
    const QVariant text = entry.value(QStringLiteral("color"));
    // An empty result tells the callers apart: model() goes on to the red, green and blue keys,
    // and restore() leaves the model's colour as it is.
    if (isText(text))
        return ZQColorText::zq_color(text.toString(), 1);
    return std::nullopt;
}

// The numbers both reading and restoring take, each with its own fallbacks.
void readPlacement(const QVariantMap& entry, ZQBackgroundModel& model, double opacity)
{
    model.scale = number(entry, "scale", 1);
    const QVariant isScale = entry.value(QStringLiteral("isScale"));
    model.isScale = isBool(isScale) && isScale.toBool();
    model.rotation = wholeDegrees(entry);
    // The caller chooses the opacity used when the key is missing or no number: model() passes 1,
    // restore() passes 0. Both alignment modes fall back to 1, centred.
    model.opacity = number(entry, "opacity", opacity);
    model.verticalMode = whole(entry, "verticalMode", 1);
    model.verticalSpace = number(entry, "verticalSpace", 0);
    model.horizontalMode = whole(entry, "horizontalMode", 1);
    model.horizontalSpace = number(entry, "horizontalSpace", 0);
}

}  // namespace

ZQBackgroundManager::Model ZQBackgroundManager::model(const QVariantMap& entry) const
{
    auto model = std::make_shared<ZQBackgroundModel>();
    model->type = whole(entry, "type", 0);
    if (model->type == 1) {
        const QVariant path = entry.value(QStringLiteral("imagePath"));
        if (isText(path)) {
            QString stored = path.toString();
            // The path is tried as stored first and then relative to the background folder, so
            // image/a.png is found inside that folder. filePath returns an absolute path
            // unchanged, and when neither exists the stored text is kept.
            const QString relative = QDir(kBackgroundFolderPath()).filePath(stored);
            if (!QFileInfo::exists(stored) && !kBackgroundFolderPath().isEmpty() && QFileInfo::exists(relative))
                stored = relative;
            model->imagePath = stored;
        }
    } else if (auto color = colorOf(entry)) {
        model->color = color;
    } else {
        // Reached when the entry has no colour text. All three parts must be numbers, and each is
        // held to 0 to 1, so 1.2 counts as 1; otherwise the colour stays unset.
        const QVariant r = entry.value("red"), g = entry.value("green"), b = entry.value("blue");
        if (isNumber(r) && isNumber(g) && isNumber(b))
            model->color = QColor::fromRgbF(float(std::clamp(r.toDouble(), 0.0, 1.0)),
                                            float(std::clamp(g.toDouble(), 0.0, 1.0)),
                                            float(std::clamp(b.toDouble(), 0.0, 1.0)));
    }
    readPlacement(entry, *model, 1);
    // A missing key leaves the field alone, so an entry without an ID keeps the one its
    // constructor made.
    for (auto [key, field] : {std::pair{"backgroundID", &ZQBackgroundModel::backgroundID},
                              std::pair{"name", &ZQBackgroundModel::name}})
        if (entry.contains(QString::fromLatin1(key)))
            (*model).*field = entry.value(QString::fromLatin1(key)).toString();
    model->pageRangeType = whole(entry, "pageRangeType", 1);
    if (const QVariant v = entry.value(QStringLiteral("pageRangeString")); isText(v))
        model->pageRangeString = v.toString();
    return model;
}

bool ZQBackgroundManager::differsFromTemplate(const ZQBackgroundModel& model, const QVariantMap& entry)
{
    const auto has = [&](const char* key) { return entry.contains(QString::fromLatin1(key)); };
    const auto value = [&](const char* key) { return entry.value(QString::fromLatin1(key)); };
    // A key the entry lacks is no difference, but one present with the wrong type is. The same
    // holds for the checks down to the alignment modes.
    if (has("imagePath") && (!model.imagePath || !isText(value("imagePath")) || value("imagePath").toString() != *model.imagePath))
        return true;
    if (has("type") && (!isInteger(value("type")) || value("type").toLongLong() != model.type))
        return true;
    // Colours are compared as the text templateDictionary() writes, so both places have to call
    // toHexString with the same arguments.
    if (has("color") &&
        (!model.color || !isText(value("color")) || value("color").toString() != ZQColorText::toHexString(*model.color, true)))
        return true;
    const std::pair<const char*, double> reals[] = {{"rotation", model.rotation},
                                                     {"opacity", model.opacity},
                                                     {"scale", model.scale},
                                                     {"verticalSpace", model.verticalSpace},
                                                     {"horizontalSpace", model.horizontalSpace}};
    for (const auto& [key, field] : reals)
        if (has(key) && (!isNumber(value(key)) || !(value(key).toDouble() == field)))
            return true;
    for (const auto& [key, field] : {std::pair{"verticalMode", model.verticalMode},
                                     std::pair{"horizontalMode", model.horizontalMode}})
        if (has(key) && (!isInteger(value(key)) || value(key).toLongLong() != field))
            return true;
    // Here a value of the wrong type is passed over instead of counting as a difference. ID and
    // name are not compared at all.
    if (isInteger(value("pageRangeType")) && value("pageRangeType").toLongLong() != model.pageRangeType)
        return true;
    if (isText(value("pageRangeString")) &&
        (!model.pageRangeString || value("pageRangeString").toString() != *model.pageRangeString))
        return true;
    return false;
}

void ZQBackgroundManager::restore(ZQBackgroundModel& model, const QVariantMap& entry)
{
    // Fields fall back differently from model(): a missing image path, colour or name keeps what
    // the model has, while a missing ID becomes empty and a missing page range is unset. The image
    // path is taken as written, without the search in the background folder.
    model.type = whole(entry, "type", 0);
    if (model.type == 1) {
        if (const QVariant path = entry.value(QStringLiteral("imagePath")); isText(path))
            model.imagePath = path.toString();
    } else if (auto color = colorOf(entry)) {
        model.color = color;
    }
    readPlacement(entry, model, 0);
    const QVariant id = entry.value(QStringLiteral("backgroundID"));
    model.backgroundID = isText(id) ? id.toString() : QString();
    model.pageRangeType = whole(entry, "pageRangeType", 1);
    const QVariant range = entry.value(QStringLiteral("pageRangeString"));
    model.pageRangeString = isText(range) ? std::optional<QString>(range.toString()) : std::nullopt;
    if (entry.contains(QStringLiteral("name")))
        model.name = entry.value(QStringLiteral("name")).toString();
    // Sent last, so that whoever reacts finds the model completely restored.
    m_store.notify();
}

void ZQBackgroundManager::configBackground(TPDFBackground& kit, const ZQBackgroundModel& model)
{
    // The kit's alignments are unsigned: a negative one reads as the first, top or left.
    const auto alignment = [](int64_t mode) { return mode < 0 ? 0u : unsigned(mode); };
    kit.setType(int(model.type));
    // Colour and picture are passed on just when there is one, so a kit object used before keeps
    // its earlier value for the one that is missing.
    if (model.color)
        kit.setColor(*model.color);
    if (const QImage picture = model.image(); !picture.isNull())
        kit.setImage(picture);
    kit.setRotation(model.rotation);
    kit.setOpacity(model.opacity);
    // With isScale off the kit gets 1 whatever scale the model holds, so the stored number
    // survives switching scaling off and on.
    kit.setScale(model.isScale ? model.scale : 1.0);
    kit.setVerticalAlignment(alignment(model.verticalMode));
    kit.setYOffset(model.verticalSpace);
    kit.setHorizontalAlignment(alignment(model.horizontalMode));
    kit.setXOffset(model.horizontalSpace);
}
