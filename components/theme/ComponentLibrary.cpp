/*
 * Loads the application and brand theme files, hands them to the shared JSONParser and answers
 * token look-ups from the lists that come back. parserExcel must have filled finalDict and
 * brandDict before keys resolve; until then look-ups give their fallbacks. Key look-ups go through
 * a lazily built index in which the first match wins, while the older style getters walk finalDict
 * and take the last match. An appearance change runs the load again and then posts the finish
 * notification. Pictures and fonts have caches of their own, which a theme reload leaves alone.
 */
#include "ComponentLibrary.h"

#include "base/ComponentShadowInfo.h"
#include "base/ComponentPropertyInfo.h"
#include "base/ImageTinting.h"

#include <QFile>
#include <QFontDatabase>
#include <QJsonDocument>
#include <QTextLayout>

#include <map>
#include <mutex>
#include <tuple>
#include <utility>
#include <limits>

namespace {

const QString kResourcePrefix = QStringLiteral(":/ZQComponentLibrary");

// Into the application's log (its message handler).
void printLine(const QString& text)
{
    qWarning("ComponentLibrary: %s", qUtf8Printable(text));
}

// Colour members: any number (integer or real) counts; any other type is 0.
double memberNumber(const QJsonObject& object, const char* key)
{
    // A missing member reads as undefined, which is not a number and so also gives 0.
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? value.toDouble() : 0.0;
}

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// The last dictionary of the token list that holds the key with an object value.
std::optional<QJsonObject> lastObject(const QList<QJsonObject>& list, const QString& key)
{
    std::optional<QJsonObject> current;
    for (const QJsonObject& entry : list) {
        const auto it = entry.constFind(key);
        // An entry that holds the key with another type is passed over and does not cancel an
        // earlier match.
        if (it != entry.constEnd() && it->isObject())
            current = it->toObject();
    }
    return current;
}

}  // namespace

ComponentLibrary* ComponentLibrary::shared()
{
    static ComponentLibrary* instance = new ComponentLibrary;  // lives for the whole run
    return instance;
}

ComponentLibrary::ComponentLibrary()
{
    // Registered before any component view exists, so the store reloads before the views
    // resolve their looks on the same notification.
    m_themeObserver = orlo::NotificationCenter::defaultCenter().addObserver(
        APPAppearanceChangedNotificationName, nullptr,
        [this](const orlo::Notification&) { _themeChanged(); });
}

void ComponentLibrary::_themeChanged()
{
    // The load comes before the post, so observers of the finish notification read the new tokens.
    // The notification goes out even when the load failed and the old tokens stayed in place.
    parserExcel(QString());
    orlo::NotificationCenter::defaultCenter().post(ComponentLibraryParserFinishNoti);
}

QByteArray ComponentLibrary::readThemeFile(const std::optional<QString>& url, const QString& resource) const
{
    // A given location is used as it stands, without prefix or extension. A failed read gives
    // empty bytes here; falling back to the library's own file is left to parserExcel.
    if (url)
        return readResourceFile(*url);
    return readResourceFile(resource, QStringLiteral("json"));
}

std::optional<QJsonObject> ComponentLibrary::parseThemeObject(const QByteArray& content, const QString& what)
{
    // The read functions have already logged a missing or unreadable file, so empty content
    // returns without a second message.
    if (content.isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        printLine(QStringLiteral("Error parsing theme file %1: %2")
                      .arg(what, error.error != QJsonParseError::NoError ? error.errorString()
                                                                         : QStringLiteral("not an object")));
        return std::nullopt;
    }
    return document.object();
}

void ComponentLibrary::parserExcel(const QString&)
{
    const QString appName = QStringLiteral("app-variables");
    const QString brandName = QStringLiteral("brand-variables");
    const QByteArray appContent = readThemeFile(appJsonURL, appName);
    const QByteArray brandContent = readThemeFile(brandJsonURL, brandName);

    // An application copy that cannot be read or parsed gives way to the library's own file
    // of that name; when that fails too, the load changes nothing.
    std::optional<QJsonObject> app = parseThemeObject(appContent, appName);
    // The second attempt makes sense only with an application copy: without one, the first attempt
    // already read the library's own file.
    if (!app && appJsonURL)
        app = parseThemeObject(readResourceFile(appName, QStringLiteral("json")), appName);
    std::optional<QJsonObject> brand = parseThemeObject(brandContent, brandName);
    if (!brand && brandJsonURL)
        brand = parseThemeObject(readResourceFile(brandName, QStringLiteral("json")), brandName);
    // Both files must have parsed before the parser or the stored lists are touched, otherwise a
    // half-failed load would mix new application tokens with an old palette.
    if (!app || !brand)
        return;

    JSONParser* parser = JSONParser::defaultJSONParser_JSONParser();
    collectionsDict = parser;
    const QJsonValue appCollections = app->value("collections");
    // An unexpected shape leaves the parser's list as it was instead of emptying it.
    if (ThemeJson::isArrayOfObjects(appCollections))
        parser->appVariables_ParseFilePaths = ThemeJson::objects(appCollections);

    const QJsonValue brandCollections = brand->value("collections");
    if (ThemeJson::isArrayOfObjects(brandCollections)) {
        for (const QJsonObject& collection : ThemeJson::objects(brandCollections)) {
            const QJsonValue name = collection.value("name");
            const QJsonValue modes = collection.value("modes");
            if (!name.isString() || name.toString() != "Base Color Palettes" || !ThemeJson::isArrayOfObjects(modes))
                continue;
            for (const QJsonObject& mode : ThemeJson::objects(modes)) {
                const QJsonValue modeName = mode.value("name");
                const QJsonValue variables = mode.value("variables");
                // The leading space belongs to the mode name as compared here; without it the mode
                // would not match and the palette would not be replaced. If several modes match,
                // the last one stays.
                if (!modeName.isString() || modeName.toString() != " Base Color Palettes.Light Theme Value"
                    || !ThemeJson::isArrayOfObjects(variables))
                    continue;
                parser->brandVariables_ParseFilePaths = ThemeJson::objects(variables);
                brandDict = parser->brandVariables_ParseFilePaths;
            }
        }
    }

    // Set before parse, so that the parser has this object to report to. The token list arrives
    // through the parser override below, which stores it in finalDict.
    parser->delete_ = this;
    parser->parse();
}

// Replaces the whole list. The index notices on the next look-up that its copy no longer shares
// data with finalDict, so nothing has to be cleared here.
void ComponentLibrary::parser(JSONParser*, const QList<QJsonObject>& success) { finalDict = success; }

QString ComponentLibrary::componentBundle() const { return kResourcePrefix; }

std::optional<QString> ComponentLibrary::resourceURL(const QString& resource, const QString& extension) const
{
    // An empty extension means the name already carries its own. For "app-variables" and "json"
    // the candidates are ":/ZQComponentLibrary/app-variables.json" and then
    // ":/ZQComponentLibrary/images/app-variables.json".
    const QString name = extension.isEmpty() ? resource : resource + '.' + extension;
    for (const QString& folder : {QString(), QStringLiteral("/images")}) {
        const QString path = componentBundle() + folder + '/' + name;
        // Names containing ".." are refused, as they could lead out of the bundle folder; an empty
        // name would only point at the folder itself.
        if (!resource.isEmpty() && !resource.contains(QLatin1String("..")) && QFile::exists(path))
            return path;
    }
    printLine(QStringLiteral("Resource not found"));
    return std::nullopt;
}

QByteArray ComponentLibrary::readResourceFile(const QString& resource, const QString& extension) const
{
    const std::optional<QString> url = resourceURL(resource, extension);
    if (!url)
        return {};
    return readResourceFile(*url);
}

QByteArray ComponentLibrary::readResourceFile(const QString& url) const
{
    // Empty bytes stand both for a failed open and for an empty file, so callers cannot tell the
    // two apart.
    QFile file(url);
    if (!file.open(QIODevice::ReadOnly)) {
        printLine(QStringLiteral("Error reading resource file: ") + file.errorString());
        return {};
    }
    return file.readAll();
}

std::optional<QImage> ComponentLibrary::image(const QString& name) const
{
    // Takes a bare picture name without folder or extension, since both are added below.
    if (name.isEmpty() || name.contains('/'))
        return std::nullopt;
    const QString folder = componentBundle() + "/images/";
    // The folder is part of the key, so a subclass whose componentBundle changes does not get
    // pictures cached for another bundle.
    const QString key = folder + name;
    {
        // The lock covers only the cache access, not the file reading. Two threads may therefore
        // load the same picture at once, and the later insert simply replaces the earlier result.
        const std::lock_guard guard(m_imageLock);
        const auto known = m_images.constFind(key);
        // A hit can itself hold no picture, which means an earlier call already found the files
        // absent or unloadable.
        if (known != m_images.constEnd())
            return *known;
    }
    std::optional<QImage> found;
    // The double-resolution artwork keeps icons crisp on high-density screens.
    QImage image;
    if (const QString hi = folder + name + "@2x.png"; QFile::exists(hi) && image.load(hi)) {
        // With a ratio of 2, a 40 by 40 pixel file is drawn at 20 by 20 logical pixels, the size
        // of its plain counterpart.
        image.setDevicePixelRatio(2.0);
        found = pixmapReady(image);
    } else if (const QString lo = folder + name + ".png"; QFile::exists(lo) && image.load(lo)) {
        found = pixmapReady(image);
    }
    const std::lock_guard guard(m_imageLock);
    m_images.insert(key, found);
    return found;
}

std::optional<QJsonValue> ComponentLibrary::getComponentValueFromKey(const QString& key) const
{
    if (key.isEmpty())
        return std::nullopt;
    // Look-ups go to the shared store whichever instance is asked, so its lock is taken and not
    // this object's.
    const ComponentLibrary* store = shared();
    const std::lock_guard guard(store->m_indexLock);
    // The value is copied while the lock is held, because the pointer leads into the index and a
    // rebuild would invalidate it.
    if (const QJsonValue* value = store->indexedValue(key))
        return *value;
    return std::nullopt;
}

// Rebuilds the index when either list has changed, then looks the key up. The caller must hold
// m_indexLock and must not keep the pointer past it.
const QJsonValue* ComponentLibrary::indexedValue(const QString& key) const
{
    if (!m_indexBuilt || !m_indexedFinal.isSharedWith(finalDict) || !m_indexedBrand.isSharedWith(brandDict)) {
        m_index.clear();
        // These copies share their data with the live lists, and that sharing is what marks the
        // index as current. The loops below go through std::as_const because a plain range-for
        // would detach the copies, and every later look-up would then rebuild the index.
        m_indexedFinal = finalDict;
        m_indexedBrand = brandDict;
        // The token list before the brand palette, the first match of each winning.
        for (const QJsonObject& entry : std::as_const(m_indexedFinal))
            for (auto it = entry.constBegin(); it != entry.constEnd(); ++it)
                if (!m_index.contains(it.key()))
                    m_index.insert(it.key(), it.value());
        // Brand entries have another layout: the token's key is the string under "name" and its
        // colour the object under "value", whereas a token list entry uses the key itself as
        // member name. Entries with a non-object value are left out.
        for (const QJsonObject& entry : std::as_const(m_indexedBrand)) {
            const QJsonValue name = entry.value("name");
            const QJsonValue value = entry.value("value");
            if (name.isString() && value.isObject() && !m_index.contains(name.toString()))
                m_index.insert(name.toString(), value);
        }
        m_indexBuilt = true;
    }
    const auto found = m_index.constFind(key);
    return found != m_index.constEnd() ? &found.value() : nullptr;
}

QColor ComponentLibrary::getColor(const QJsonObject& rgbaDict)
{
    // All four members must be present, or the result is the clear colour. Red, green and blue run
    // from 0 to 255 but alpha from 0 to 1: r 255, g 51, b 0, a 0.5 becomes 1.0, 0.2, 0, 0.5.
    // Values outside the range are clamped, so an alpha of 128 counts as fully opaque.
    if (!rgbaDict.contains("r") || !rgbaDict.contains("g") || !rgbaDict.contains("b") || !rgbaDict.contains("a"))
        return ComponentPropertyInfo::clearColor();
    return QColor::fromRgbF(float(clamp01(memberNumber(rgbaDict, "r") / 255.0)),
                            float(clamp01(memberNumber(rgbaDict, "g") / 255.0)),
                            float(clamp01(memberNumber(rgbaDict, "b") / 255.0)),
                            float(clamp01(memberNumber(rgbaDict, "a"))));
}

std::optional<QColor> ComponentLibrary::colorFromKey(const QString& key) const
{
    // None is returned only for an unknown key, which lets a caller tell a missing token from one
    // that is present but not a colour.
    const std::optional<QJsonValue> value = getComponentValueFromKey(key);
    if (!value)
        return std::nullopt;
    // A token of another form than a colour object reads as the clear colour.
    return value->isObject() ? getColor(value->toObject()) : ComponentPropertyInfo::clearColor();
}

QColor ComponentLibrary::getComponentColorFromKey(const QString& key) const
{
    return colorFromKey(key).value_or(ComponentPropertyInfo::clearColor());
}

std::optional<QFont> ComponentLibrary::fontFromValue(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue size = object.value("fontSize");
    const QJsonValue family = object.value("fontFamily");
    const QJsonValue weight = object.value("fontWeight");
    if (!size.isDouble() || !family.isString() || !weight.isString())
        return std::nullopt;
    const float pointSize = float(size.toDouble());
    // Written as a negated comparison so that a NaN size is rejected as well.
    if (!(pointSize > 0) || pointSize > 1000)
        return std::nullopt;
    // Every control asks for its fonts as it is configured, and asking the font database for
    // its families lists every installed font: each family, style and size is looked up once.
    static std::mutex mutex;
    static std::map<std::tuple<QString, QString, int>, std::optional<QFont>> known;
    // The size is rounded in the key just as it is for the font, so 13.2 and 13 share one entry.
    const std::tuple<QString, QString, int> key{family.toString(), weight.toString(), qRound(pointSize)};
    const std::lock_guard lock(mutex);
    if (const auto found = known.find(key); found != known.end())
        return found->second;
    std::optional<QFont> font;
    // The database hands back a default font for a face it does not have, so family and style are
    // checked first to report an absent face as none.
    if (QFontDatabase::families().contains(family.toString())
        && QFontDatabase::styles(family.toString()).contains(weight.toString())) {
        font = QFontDatabase::font(family.toString(), weight.toString(), qRound(pointSize));
        // The theme's sizes are in points of a 72-per-inch screen: one logical pixel each.
        font->setPixelSize(qMax(1, qRound(pointSize)));
    }
    // Absent faces are stored too. A font that becomes available after its first look-up is
    // therefore not found for the rest of the run, so application fonts have to be registered
    // before controls ask for them.
    known.emplace(key, font);
    return font;
}

std::optional<QFont> ComponentLibrary::getValidFontFromKey(const QString& key) const
{
    const std::optional<QJsonValue> value = getComponentValueFromKey(key);
    return value ? fontFromValue(*value) : std::nullopt;
}

QFont ComponentLibrary::getFontFromKey(const QString& key) const
{
    // An unknown key, a malformed font object and a face that is not installed all end in the same
    // system font of size 12.
    return getValidFontFromKey(key).value_or(ComponentPropertyInfo::systemFont(12));
}

std::optional<qreal> ComponentLibrary::numberFromKey(const QString& key) const
{
    const std::optional<QJsonValue> value = getComponentValueFromKey(key);
    // Only a JSON number counts; a string such as "12" gives none.
    if (!value || !value->isDouble())
        return std::nullopt;
    return value->toDouble();
}

QColor ComponentLibrary::backgroundColor(const QString& token) const
{
    // Walks the whole list on each call and bypasses the index. If a key occurs twice with
    // different colours, this returns the later one and getComponentColorFromKey the earlier one.
    const std::optional<QJsonObject> found = lastObject(shared()->finalDict, token);
    return getColor(found.value_or(QJsonObject{{"r", 0}, {"g", 0}, {"b", 0}, {"a", 0}}));
}

QColor ComponentLibrary::fontColor(const QString& token) const { return backgroundColor(token); }

QColor ComponentLibrary::borderColor(const QString& token) const { return backgroundColor(token); }

float ComponentLibrary::borderWidth(const QString& token) const
{
    // Stays 0 when no entry holds a number for the token. A later entry of another type does not
    // reset a width already found.
    float result = 0;
    for (const QJsonObject& entry : std::as_const(shared()->finalDict)) {
        const auto it = entry.constFind(token);
        if (it != entry.constEnd() && it->isDouble())
            result = float(it->toDouble());
    }
    return result;
}

float ComponentLibrary::cornerRadius(const QString& token) const { return borderWidth(token); }

QFont ComponentLibrary::font(const QString& token) const
{
    const std::optional<QJsonObject> found = lastObject(shared()->finalDict, token);
    // A missing token and an unusable font object both fall back to the system font.
    return (found ? fontFromValue(*found) : std::nullopt).value_or(ComponentPropertyInfo::systemFont(12));
}

namespace {
// The position is the size number that the two height key functions take, so 0 is "sizeXL" and 6
// is "size3XS". Their range checks rely on these seven entries and must change together with the
// list.
const char* const kSizeSuffix[] = {"sizeXL", "sizeL", "sizeM", "sizeS", "sizeXS", "size2XS", "size3XS"};
}

QString ComponentLibrary::getCompFieldHeightKeyWithType(int size)
{
    // An empty key finds no token, so a size out of range behaves like a missing one. Size 2 gives
    // "comp-field/sizeM".
    if (size < 0 || size > 6)
        return {};
    return QStringLiteral("comp-field/") + kSizeSuffix[size];
}

QString ComponentLibrary::getCompButtonHeightKeyWithType(int size)
{
    if (size < 0 || size > 6)
        return {};
    return QStringLiteral("comp-button/") + kSizeSuffix[size];
}

QString ComponentLibrary::getCompFieldFillColorWithState(int state, bool isDisable, bool isError)
{
    // Disabled outranks error, and error outranks the interaction state: a disabled field with an
    // error gets the "-dis" key whatever its state. The state is looked at only when both flags
    // are false.
    if (isDisable)
        return QStringLiteral("comp-field/colorFill-dis");
    if (isError)
        return QStringLiteral("comp-field/colorFill-error-hov");
    switch (state) {
    case 0: return QStringLiteral("comp-field/colorFill-nor");
    case 1: return QStringLiteral("comp-field/colorFill-hov");
    case 2: return QStringLiteral("comp-field/colorFill-active");
    default: return {};
    }
}

QString ComponentLibrary::getCompFieldBorderColorWithState(int state, bool isDisable, bool isError)
{
    // Same precedence as for the fill, so a field with an error in state 2 keeps the error border
    // and not the active one.
    if (isDisable)
        return QStringLiteral("comp-field/colorBorder-dis");
    if (isError)
        return QStringLiteral("comp-field/colorBorder-error");
    switch (state) {
    case 0: return QStringLiteral("comp-field/colorBorder-nor");
    case 1: return QStringLiteral("comp-field/colorBorder-hov");
    case 2: return QStringLiteral("comp-field/colorBorder-active");
    default: return {};
    }
}

std::shared_ptr<ComponentShadowInfo> ComponentLibrary::configShadowInfoWithKey(const QString&) const
{
    // The key argument is ignored. The shadow's colour, offset and blur are fixed and stay the
    // same in light and dark themes; only the corner radius and the fill colour come from tokens.
    auto info = std::make_shared<ComponentShadowInfo>();
    info->shadowColor = QColor::fromRgbF(16 / 255.0f, 24 / 255.0f, 40 / 255.0f, 0.2f);
    info->shadowOffset = QSizeF(0, -4);
    info->shadowBlurRadius = 12;
    // Without this token the radius keeps the value a new ComponentShadowInfo starts with.
    if (std::optional<qreal> radius = numberFromKey(QStringLiteral("radius/xs")))
        info->cornerRadius = *radius;
    const std::optional<QJsonValue> popup = getComponentValueFromKey(QStringLiteral("colorBg/popup"));
    info->color = popup && popup->isObject() ? getColor(popup->toObject()) : ComponentPropertyInfo::clearColor();
    return info;
}

QSizeF ComponentLibrary::sizeOfString(const QString& text, const QFont& font, qreal width,
                                      qreal minimumLineHeight, qreal maximumLineHeight)
{
    QString laidOut = text;
    // QTextLayout does not break lines at a newline character, only at the Unicode line separator.
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QTextOption option;
    // Words longer than a line break where they must, as the desktop's word wrapping does.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    qreal usedWidth = 0;
    // A width of zero or less means no limit, so lines then end only at the text's own breaks.
    const qreal lineWidth = width > 0 ? width : std::numeric_limits<float>::max();
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width has to be set before the metrics are read, because this call is what fills the
        // line with text.
        line.setLineWidth(lineWidth);
        qreal lineHeight = line.ascent() + line.descent() + qMax<qreal>(0, line.leading());
        if (minimumLineHeight > 0)
            lineHeight = qMax(lineHeight, minimumLineHeight);
        // Applied after the minimum, so the maximum wins when the two conflict: a natural height
        // of 15 with minimum 20 and maximum 18 gives 18, and three such lines add up to 54. A
        // bound of zero or less is ignored.
        if (maximumLineHeight > 0)
            lineHeight = qMin(lineHeight, maximumLineHeight);
        line.setPosition(QPointF(0, height));
        height += lineHeight;
        // The result is as wide as the widest line's text, which can be less than the width
        // allowed.
        usedWidth = qMax(usedWidth, line.naturalTextWidth());
    }
    layout.endLayout();
    return QSizeF(usedWidth, height);
}
