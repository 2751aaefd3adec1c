/*
 * Converts the promotion records between JSON and structs by tables. Each record type has a fields
 * table that pairs a key with a decode and an encode function; decodeRecord and encodeRecord walk
 * it, and the record and list helpers call them again for nested types, so one call on
 * ZQAdvertisementInfo covers the whole tree. A false from one field ends its record and travels up
 * through the enclosing ones to the public decode. A new field needs a struct member and a table
 * row.
 */
#include "promotions/ZQAdvertisementInfo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// One field of a record: its key, how it decodes from a present, non-null value (false: the
// value has the wrong type), and how it encodes when present.
template <typename R>
struct Field {
    // Only the pointer is kept, so the text must outlive the static tables, as string literals do.
    const char* key;
    std::function<bool(R&, const QJsonValue&)> decode;
    std::function<std::optional<QJsonValue>(const R&)> encode;
};

// Has no general definition: a record type needs its own specialization below, or the program does
// not link. Each one builds its table on first use and returns the same one from then on.
template <typename R>
const std::vector<Field<R>>& fields();

// Fills a local record and returns it only after each listed field present in the object has
// decoded, so callers never receive a half-filled one. Walking the table and not the object is why
// unlisted keys pass unnoticed.
template <typename R>
std::optional<R> decodeRecord(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    R record{};
    for (const Field<R>& field : fields<R>()) {
        const QJsonValue member = object.value(QLatin1String(field.key));
        if (member.isUndefined() || member.isNull())
            continue;
        if (!field.decode(record, member))
            return std::nullopt;
    }
    return record;
}

// Walks the same table the other way. A Language holding only en as "Hi" becomes {"en":"Hi"}, with
// no null entries for the other two.
template <typename R>
QJsonObject encodeRecord(const R& record)
{
    QJsonObject object;
    for (const Field<R>& field : fields<R>())
        if (const std::optional<QJsonValue> value = field.encode(record))
            object.insert(QLatin1String(field.key), *value);
    return object;
}

// A JSON number with no fraction inside the signed 64-bit range.
std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The bounds are -2^63 and 2^63, both exact as doubles. The lower one fits qint64, the upper
    // one is one past its largest value, hence the >=. So 3.0 gives 3, while 3.5 and 1e19 give
    // none; without the range test the cast would be undefined.
    if (!std::isfinite(number) || std::trunc(number) != number || number < -9.2233720368547758e18 ||
        number >= 9.2233720368547758e18)
        return std::nullopt;
    return qint64(number);
}

// Builds a row for a string member; the pointer to member lets one helper serve different record
// types. Nothing is converted: for show, "1" is accepted, while the number 1 or true fails the
// record.
template <typename R>
Field<R> text(const char* key, std::optional<QString> R::*member)
{
    return {key,
            [member](R& r, const QJsonValue& v) {
                if (!v.isString())
                    return false;
                r.*member = v.toString();
                return true;
            },
            [member](const R& r) -> std::optional<QJsonValue> {
                if (!(r.*member))
                    return std::nullopt;
                return QJsonValue(*(r.*member));
            }};
}

template <typename R>
Field<R> integer(const char* key, std::optional<qint64> R::*member)
{
    return {key,
            [member](R& r, const QJsonValue& v) {
                const std::optional<qint64> number = wholeNumber(v);
                // Written before the outcome is known; on false decodeRecord drops the whole
                // record, so the emptied member never gets out.
                r.*member = number;
                return number.has_value();
            },
            [member](const R& r) -> std::optional<QJsonValue> {
                if (!(r.*member))
                    return std::nullopt;
                return QJsonValue(*(r.*member));
            }};
}

// Nests one record in another, T being deduced from the member. Failures climb here: a number
// under name's en makes the Language none, this returns false, and the entry holding that name
// fails in turn.
template <typename R, typename T>
Field<R> record(const char* key, std::optional<T> R::*member)
{
    return {key,
            [member](R& r, const QJsonValue& v) {
                r.*member = decodeRecord<T>(v);
                return (r.*member).has_value();
            },
            [member](const R& r) -> std::optional<QJsonValue> {
                if (!(r.*member))
                    return std::nullopt;
                return QJsonValue(encodeRecord(*(r.*member)));
            }};
}

// Builds a row for an array of shared records, kept in the array's order. An empty array gives a
// present but empty list, which encodes back as an empty array, while an absent list writes no
// key.
template <typename R, typename T>
Field<R> list(const char* key, std::optional<QList<std::shared_ptr<T>>> R::*member)
{
    return {key,
            [member](R& r, const QJsonValue& v) {
                if (!v.isArray())
                    return false;
                QList<std::shared_ptr<T>> elements;
                for (const QJsonValue& element : v.toArray()) {
                    // One bad element fails the whole list. A null element does so too, as it is
                    // no object, unlike a null field, which decodeRecord skips.
                    std::optional<T> decoded = decodeRecord<T>(element);
                    if (!decoded)
                        return false;
                    elements.append(std::make_shared<T>(std::move(*decoded)));
                }
                // Assigned only after the last element has decoded, so a failure midway leaves the
                // member untouched.
                r.*member = std::move(elements);
                return true;
            },
            [member](const R& r) -> std::optional<QJsonValue> {
                if (!(r.*member))
                    return std::nullopt;
                QJsonArray array;
                for (const std::shared_ptr<T>& element : *(r.*member))
                    array.append(element ? QJsonValue(encodeRecord(*element)) : QJsonValue());
                return QJsonValue(array);
            }};
}

Field<ZQAdvertisementItemInfo> showType()
{
    using R = ZQAdvertisementItemInfo;
    return {"showType",
            [](R& r, const QJsonValue& v) {
                const std::optional<qint64> number = wholeNumber(v);
                // Checked before the cast, so that no undeclared value reaches the views: 4
                // becomes web, 5 fails the entry. The upper bound must follow
                // ZQAdvertisementShowType when a value is added.
                if (!number || *number < 0 || *number > 4)
                    return false;
                r.showType = ZQAdvertisementShowType(*number);
                return true;
            },
            [](const R& r) -> std::optional<QJsonValue> {
                if (!r.showType)
                    return std::nullopt;
                return QJsonValue(int(*r.showType));
            }};
}

using Image = ZQAdvertisementItemInfo::Image;

// From here down nested records come before those that hold them: C++ wants a specialization
// declared ahead of any use that would instantiate the template.
template <>
const std::vector<Field<Language>>& fields<Language>()
{
    static const std::vector<Field<Language>> table{
        text("en", &Language::en),
        text("zh_TW", &Language::zh_TW),
        text("zh_CN", &Language::zh_CN),
    };
    return table;
}

template <>
const std::vector<Field<Image>>& fields<Image>()
{
    // Row order does not affect the result, since decoding looks members up by key and QJsonObject
    // keeps its keys sorted.
    static const std::vector<Field<Image>> table{
        text("zh_TW", &Image::zh_TW),
        text("hover_Dark", &Image::hover_Dark),
        text("hover_Light", &Image::hover_Light),
        text("zh_CN", &Image::zh_CN),
        text("normal_Light", &Image::normal_Light),
        text("normal_Dark", &Image::normal_Dark),
        text("en", &Image::en),
    };
    return table;
}

template <>
const std::vector<Field<ZQAdvertisementItemInfo>>& fields<ZQAdvertisementItemInfo>()
{
    using R = ZQAdvertisementItemInfo;
    // The nested type follows from each member pointer, so image, saleImage and dfpImage use the
    // Image table, and name, tooltip and linkURL the Language table.
    static const std::vector<Field<R>> table{
        integer("index", &R::index),
        text("show", &R::show),
        text("subscriptionType", &R::subscriptionType),
        showType(),
        text("startTime", &R::startTime),
        text("endTime", &R::endTime),
        text("version", &R::version),
        text("showCloseBtn", &R::showCloseBtn),
        text("isBetaGift", &R::isBetaGift),
        record("image", &R::image),
        record("saleImage", &R::saleImage),
        record("dfpImage", &R::dfpImage),
        record("name", &R::name),
        record("tooltip", &R::tooltip),
        record("linkURL", &R::linkURL),
        text("showGiftMenu", &R::showGiftMenu),
        text("countSet", &R::countSet),
        integer("payDailyCount", &R::payDailyCount),
        text("firebaseEvent", &R::firebaseEvent),
        text("firebasePropertyKey", &R::firebasePropertyKey),
        text("firebasePropertyValue", &R::firebasePropertyValue),
    };
    return table;
}

template <>
const std::vector<Field<ZQAdvertisementItem>>& fields<ZQAdvertisementItem>()
{
    using R = ZQAdvertisementItem;
    static const std::vector<Field<R>> table{
        text("version", &R::version),
        record("name", &R::name),
        list("content", &R::content),
    };
    return table;
}

template <>
const std::vector<Field<ZQAdvertisementContent>>& fields<ZQAdvertisementContent>()
{
    using R = ZQAdvertisementContent;
    static const std::vector<Field<R>> table{
        record("recommondContentOther", &R::recommondContentOther),
        record("recommondContentPaxilo", &R::recommondContentPaxilo),
    };
    return table;
}

template <>
const std::vector<Field<ZQAdvertisementRemoteControl>>& fields<ZQAdvertisementRemoteControl>()
{
    using R = ZQAdvertisementRemoteControl;
    static const std::vector<Field<R>> table{
        text("showMenuHelpInfo", &R::showMenuHelpInfo),
        text("ShowApp_Deepseek_Entrance", &R::ShowApp_Deepseek_Entrance),
    };
    return table;
}

template <>
const std::vector<Field<ZQAdvertisementInfo>>& fields<ZQAdvertisementInfo>()
{
    using R = ZQAdvertisementInfo;
    // The last three rows are single slots read with the same table as the two slots inside
    // recommondContent, so a change to the slot table reaches all five.
    static const std::vector<Field<R>> table{
        record("recommondContent", &R::recommondContent),
        record("remoteControl", &R::remoteControl),
        record("loginViewContent", &R::loginViewContent),
        record("userViewInfoContent", &R::userViewInfoContent),
        record("betaGift2025", &R::betaGift2025),
    };
    return table;
}

}  // namespace

std::optional<ZQAdvertisementInfo> ZQAdvertisementInfo::decode(const QJsonObject& object)
{
    // An empty object decodes to a record with all fields absent, which is not the same as none.
    return decodeRecord<ZQAdvertisementInfo>(QJsonValue(object));
}

std::optional<ZQAdvertisementInfo> ZQAdvertisementInfo::decode(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Malformed text gives a null document, so a syntax error and a top-level array both end here.
    if (!document.isObject())
        return std::nullopt;
    return decode(document.object());
}

QJsonObject ZQAdvertisementInfo::encode() const
{
    // Keys that decoding ignored were not kept, so decoding and encoding again leaves them out.
    return encodeRecord(*this);
}
