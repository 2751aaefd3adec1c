/*
 * Lets a control's look values be reached by text name as well as by field. A per-state name is a
 * family name followed by a state suffix, which familyMember() resolves to two array indexes;
 * value() and setValue() try that first and then compare the single names one by one. The name
 * tables, the state enum and the switch cases are tied together by position alone, so a change of
 * order in one has to be made in the others too.
 */
#include "tools/ZQDesignBase.h"

#include "tools/images/ZQDrawnImages.h"

#include <QFontDatabase>

namespace {

// Indexed by the state's raw value, so the order is that of ZQDesignTokenState: index 3 is act and
// gives "_act".
const std::array<const char*, kDesignTokenStateCount> kSuffixes = {
    "", "_hov", "_sel", "_act", "_disabled", "_custom", "_none", "_change", "_focus", "_errordef", "_errorfocus",
    "_checked", "_checkeddis"};

// The index is the family number that value() and setValue() switch on, and 3 is the one that asks
// for the background spelling. Moving an entry means renumbering those places.
const std::array<const char*, 7> kFamilies = {"borderColor", "cornerRadius", "borderWidth", "background",
                                              "textColor", "lineHeight", "font"};

// Same order as the pointer arrays in value() and setValue(), which pair name and image by index.
// It is not the state order, where sel comes before act.
const std::array<const char*, 6> kStateImages = {"_image_hov", "_image_act", "_image_disabled",
                                                 "_image_sel", "_image_checked", "_image_checkeddis"};

// The family and state a per-state property name stands for.
std::optional<std::pair<int, int>> familyMember(const QString& name)
{
    // Tries up to 7 x 13 = 91 whole names. "borderColor" gives {0, 0} and "background_checked_dis"
    // gives {3, 12}, while "background_checkeddis" matches nothing.
    for (int family = 0; family < int(kFamilies.size()); ++family)
        for (int state = 0; state < kDesignTokenStateCount; ++state)
            if (name == QString::fromLatin1(kFamilies[family]) +
                            zqDesignTokenSuffix(ZQDesignTokenState(state), family == 3))
                return std::make_pair(family, state);
    return std::nullopt;
}

}  // namespace

std::optional<ZQDesignTokenState> zqDesignTokenStateFromRawValue(int64_t value)
{
    // 12 becomes checkeddis; -1 and 13 give none, because the result is used as an array index.
    if (value < 0 || value >= kDesignTokenStateCount)
        return std::nullopt;
    return ZQDesignTokenState(value);
}

QString zqDesignTokenSuffix(ZQDesignTokenState state, bool backgroundFamily)
{
    if (backgroundFamily && state == ZQDesignTokenState::checkeddis)
        return QStringLiteral("_checked_dis");
    // The state must be one of the 13, since its value indexes the table directly.
    return QString::fromLatin1(kSuffixes[size_t(state)]);
}

ZQDesignBase::ZQDesignBase(QObject* parent) : QObject(parent)
{
    QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    system.setPointSizeF(14);
    // fill() writes every state, so a new object looks the same in each of them until values are
    // set.
    borderColor.fill(QColor(Qt::transparent));
    cornerRadius.fill(0.0f);
    borderWidth.fill(1.0f);
    background.fill(QColor(Qt::transparent));
    textColor.fill(QColor(Qt::black));
    lineHeight.fill(20.0);
    font.fill(system);
    _image = ZQDrawnImages::imageNamed(QStringLiteral("ZQFileIcon"))->representation(2);
    Q_ASSERT(!_image.isNull());
}

QImage ZQDesignBase::imageFor(ZQDesignTokenState state) const
{
    // Stays null for states that have no image field, such as normal or focus.
    const std::optional<QImage>* own = nullptr;
    switch (state) {
    case ZQDesignTokenState::hov: own = &_image_hov; break;
    case ZQDesignTokenState::act: own = &_image_act; break;
    case ZQDesignTokenState::disabled: own = &_image_disabled; break;
    case ZQDesignTokenState::sel: own = &_image_sel; break;
    case ZQDesignTokenState::checked: own = &_image_checked; break;
    case ZQDesignTokenState::checkeddis: own = &_image_checkeddis; break;
    default: break;
    }
    // Asks whether an image was set, not whether it has pixels: a stored null QImage is returned
    // as it is, without falling back to `_image`.
    return own && *own ? **own : _image;
}

QStringList ZQDesignBase::propertyNames()
{
    QStringList names;
    // One family's states all come before the next family, so a per-state name sits at family x 13
    // + state: "cornerRadius_hov" is at 1 x 13 + 1 = 14.
    for (int family = 0; family < int(kFamilies.size()); ++family)
        for (int state = 0; state < kDesignTokenStateCount; ++state)
            names << QString::fromLatin1(kFamilies[family]) + zqDesignTokenSuffix(ZQDesignTokenState(state), family == 3);
    names << QStringLiteral("stringValue") << QStringLiteral("_toolTip") << QStringLiteral("_action")
          << QStringLiteral("_target") << QStringLiteral("_enabled") << QStringLiteral("canHover")
          << QStringLiteral("_isHidden") << QStringLiteral("editable") << QStringLiteral("_image");
    for (const char* image : kStateImages)
        names << QString::fromLatin1(image);
    names << QStringLiteral("buttonType");
    return names;
}

QVariant ZQDesignBase::value(const QString& name) const
{
    if (const auto member = familyMember(name)) {
        const size_t s = size_t(member->second);
        switch (member->first) {
        case 0: return borderColor[s];
        case 1: return cornerRadius[s];
        case 2: return borderWidth[s];
        case 3: return background[s];
        case 4: return textColor[s];
        case 5: return lineHeight[s];
        default: return font[s];
        }
    }
    if (name == QLatin1String("stringValue")) return stringValue;
    if (name == QLatin1String("_toolTip")) return _toolTip;
    // Once the target has been deleted the QPointer reads null, and the result is a valid variant
    // holding a null pointer.
    if (name == QLatin1String("_target")) return QVariant::fromValue(_target.data());
    if (name == QLatin1String("_enabled")) return _enabled;
    if (name == QLatin1String("canHover")) return canHover;
    if (name == QLatin1String("_isHidden")) return _isHidden;
    if (name == QLatin1String("editable")) return editable;
    if (name == QLatin1String("_image")) return _image;
    // Handed out as a plain number, the form setValue() reads back with toLongLong().
    if (name == QLatin1String("buttonType")) return qint64(buttonType);
    const std::array<const std::optional<QImage>*, 6> images = {&_image_hov, &_image_act, &_image_disabled,
                                                                &_image_sel, &_image_checked, &_image_checkeddis};
    // An image that was not set reads as an invalid variant; passing that to setValue() clears the
    // field again, so a read value can be written back unchanged.
    for (size_t i = 0; i < images.size(); ++i)
        if (name == QLatin1String(kStateImages[i]))
            return *images[i] ? QVariant(**images[i]) : QVariant();
    return QVariant();
}

bool ZQDesignBase::setValue(const QString& name, const QVariant& value)
{
    if (const auto member = familyMember(name)) {
        const size_t s = size_t(member->second);
        // A variant that does not convert stores the type's default and still counts as written:
        // the text "abc" for "cornerRadius" stores 0 and returns true.
        switch (member->first) {
        case 0: borderColor[s] = value.value<QColor>(); break;
        case 1: cornerRadius[s] = value.toFloat(); break;
        case 2: borderWidth[s] = value.toFloat(); break;
        case 3: background[s] = value.value<QColor>(); break;
        case 4: textColor[s] = value.value<QColor>(); break;
        case 5: lineHeight[s] = value.toDouble(); break;
        default: font[s] = value.value<QFont>(); break;
        }
        return true;
    }
    if (name == QLatin1String("stringValue")) stringValue = value.toString();
    else if (name == QLatin1String("_toolTip")) _toolTip = value.toString();
    else if (name == QLatin1String("_target")) _target = value.value<QObject*>();
    else if (name == QLatin1String("_enabled")) _enabled = value.toBool();
    else if (name == QLatin1String("canHover")) canHover = value.toBool();
    else if (name == QLatin1String("_isHidden")) _isHidden = value.toBool();
    else if (name == QLatin1String("editable")) editable = value.toBool();
    else if (name == QLatin1String("_image")) _image = value.value<QImage>();
    else if (name == QLatin1String("buttonType")) buttonType = DesignButtonType(value.toLongLong());
    else {
        const std::array<std::optional<QImage>*, 6> images = {&_image_hov, &_image_act, &_image_disabled,
                                                              &_image_sel, &_image_checked, &_image_checkeddis};
        // An invalid variant removes the state's image, after which imageFor() returns `_image`
        // for that state.
        for (size_t i = 0; i < images.size(); ++i)
            if (name == QLatin1String(kStateImages[i])) {
                *images[i] = value.isValid() ? std::optional<QImage>(value.value<QImage>()) : std::nullopt;
                return true;
            }
        return false;
    }
    return true;
}
