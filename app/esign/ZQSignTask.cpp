/*
 * Turns the server's JSON about a signing request into typed records, and checks and extends a
 * request held in memory. A record's decode passes the JSON value and a static table of fields to
 * decodeTable, which fills a fresh record; nested records and lists lead back to decodeTable
 * through the readers stored in their fields. A failed read returns none at each level, so one bad
 * value deep inside undoes the whole outer record. The tables are built on first use and shared by
 * later calls. The remaining functions map raw numbers to enum cases, check e-mail addresses and
 * signers, and add copy recipients.
 */
#include "esign/ZQSignTask.h"

#include "esign/ZQSignTaskManager.h"
#include "tools/extensions/ZQStringExtensions.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {

// --- the decoder: each record is a table of fields, each field a key, whether it is required
// and how its value is read into the record ---

template <class R>
struct Field {
    QString key;
    // Decides only what a missing or null member does: a required one fails the record, another
    // leaves the record's default in place. A present value of the wrong type fails in both cases.
    bool required = false;
    // Reads a present, non-null value into the record; false when it is of the wrong type.
    std::function<bool(const QJsonValue&, R&)> read;
};

// The record is built locally and returned only after the last field was read, so a caller never
// sees one that is half filled. R must be default-constructible, and its member initialisers
// supply the values of fields that are skipped.
template <class R>
std::optional<R> decodeTable(const QJsonValue& value, const QList<Field<R>>& table)
{
    // toObject gives an empty object for other types, so without this check a record with optional
    // members only would decode from a string or an array.
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    R record;
    for (const Field<R>& field : table) {
        // A key that is not in the object gives an undefined value, which differs from an explicit
        // null; both count as missing below.
        const QJsonValue member = object.value(field.key);
        if (member.isUndefined() || member.isNull()) {
            if (field.required)
                return std::nullopt;
            continue;
        }
        if (!field.read(member, record))
            return std::nullopt;
    }
    return record;
}

// The type check matters because toString gives an empty string for a non-string: the number 5
// would otherwise pass as blank text.
std::optional<QString> readText(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// toBool gives false for anything but a boolean, so 1 or "true" would silently read as false
// without the check.
std::optional<bool> readBoolean(const QJsonValue& value)
{
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

// Wraps a decoded record for members that hold shared pointers. A success always carries a
// non-null pointer, which code walking the decoded lists can rely on.
template <class T>
std::optional<std::shared_ptr<T>> readShared(const QJsonValue& value)
{
    std::optional<T> record = T::decode(value);
    if (!record)
        return std::nullopt;
    return std::make_shared<T>(std::move(*record));
}

// Builds a reader for an array out of a reader for one element. The element reader is captured by
// copy, because the returned function lives on in a static table long after this call has ended.
template <class T, class Reader>
std::function<std::optional<QList<T>>(const QJsonValue&)> listOf(Reader element)
{
    return [element](const QJsonValue& value) -> std::optional<QList<T>> {
        if (!value.isArray())
            return std::nullopt;
        QList<T> list;
        for (const QJsonValue& item : value.toArray()) {
            // One bad element rejects the list instead of being skipped. In [{...}, null] the null
            // is no object, so a record reader returns none for it and the list fails. An empty
            // array succeeds with an empty list.
            std::optional<T> decoded = element(item);
            if (!decoded)
                return std::nullopt;
            list.append(std::move(*decoded));
        }
        return list;
    };
}

// A member read by `reader`; required members are plain, optional ones std::optional.
template <class R, class T, class Reader>
Field<R> required(const char* key, T R::*member, Reader reader)
{
    return {QString::fromLatin1(key), true, [member, reader](const QJsonValue& value, R& record) {
                // The reader's result must convert to std::optional<T>, with T taken from the
                // member's type. None means a wrong type, and the false returned for it makes
                // decodeTable give up the record.
                std::optional<T> read = reader(value);
                if (!read)
                    return false;
                record.*member = std::move(*read);
                return true;
            }};
}

template <class R, class T, class Reader>
Field<R> optional(const char* key, std::optional<T> R::*member, Reader reader)
{
    return {QString::fromLatin1(key), false, [member, reader](const QJsonValue& value, R& record) {
                // Optional covers absence only: decodeTable skips missing and null values before
                // this runs, so none from the reader is a present but malformed value and fails
                // the record rather than leaving the member unset.
                std::optional<T> read = reader(value);
                if (!read)
                    return false;
                record.*member = std::move(*read);
                return true;
            }};
}

// The overloads of text and integer choose between optional and required by the member's declared
// type. Changing a member from std::optional<QString> to QString in the struct therefore makes its
// key mandatory, with no edit in the table. For example, name is required in ZQSignTask_Stage but
// optional in ZQSignTask_detailInfo.
template <class R>
Field<R> text(const char* key, std::optional<QString> R::*member)
{
    return optional(key, member, readText);
}
template <class R>
Field<R> text(const char* key, QString R::*member)
{
    return required(key, member, readText);
}
template <class R>
Field<R> integer(const char* key, std::optional<int64_t> R::*member)
{
    return optional(key, member, signTaskInteger);
}
template <class R>
Field<R> integer(const char* key, int64_t R::*member)
{
    return required(key, member, signTaskInteger);
}
// There is no optional form, so a boolean listed through this helper must be present, or its
// record fails.
template <class R>
Field<R> boolean(const char* key, bool R::*member)
{
    return required(key, member, readBoolean);
}
// Nests another record by using its own decode as the reader, so the nested table's required keys
// apply as soon as the outer key is present.
template <class R, class T>
Field<R> record(const char* key, std::optional<T> R::*member)
{
    return optional(key, member, &T::decode);
}

// Only the four booleans are required here. Nested records may be left out, but one that is
// present must decode fully: a task_setting without ccInfos fails the whole detail.
const QList<Field<ZQSignTask_Detail>>& detailTable()
{
    using D = ZQSignTask_Detail;
    static const QList<Field<D>> table = {
        record("metadata", &D::metadata),
        record("thumbnail", &D::thumbnail),
        text("file_name", &D::file_name),
        integer("created_at", &D::created_at),
        integer("task_id", &D::task_id),
        record("file_mission_info", &D::file_mission_info),
        integer("last_modified_at", &D::last_modified_at),
        boolean("has_order", &D::has_order),
        boolean("owned_by_me", &D::owned_by_me),
        optional("current_stage_infos", &D::current_stage_infos,
                 listOf<std::shared_ptr<ZQSignTask_Stage>>(readShared<ZQSignTask_Stage>)),
        boolean("read_only", &D::read_only),
        boolean("last_modified_by_owner", &D::last_modified_by_owner),
        optional("details", &D::details, listOf<ZQSignTask_detailInfo>(&ZQSignTask_detailInfo::decode)),
        record("access_info", &D::access_info),
        record("task_setting", &D::task_setting),
        text("sign_type", &D::sign_type),
        text("status", &D::status),
    };
    return table;
}

// Generates one required boolean field for each name in keys(), so the list of actions is kept in
// a single place.
const QList<Field<ZQSignTask_access_info>>& accessTable()
{
    static const QList<Field<ZQSignTask_access_info>> table = [] {
        QList<Field<ZQSignTask_access_info>> fields;
        for (size_t i = 0; i < ZQSignTask_access_info::keys().size(); ++i)
            fields.append({ZQSignTask_access_info::keys()[i], true,
                           [i](const QJsonValue& value, ZQSignTask_access_info& info) {
                               if (!value.isBool())
                                   return false;
                               // The captured index ties the slot to the key: values[i] belongs to
                               // keys()[i], and value() relies on the same pairing when it looks a
                               // key up.
                               info.values[i] = value.toBool();
                               return true;
                           }});
        return fields;
    }();
    return table;
}

}  // namespace

std::optional<int64_t> signTaskInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // toInteger answers its default for a fraction or a value out of range: two different
    // defaults tell that case from a real answer.
    const qint64 first = value.toInteger(0);
    // With 2.5 the two calls give 0 and 1, which differ, so the result is none. A real 0 gives 0
    // both times and a real 1 gives 1 both times, so neither is mistaken for a default.
    if (first != value.toInteger(1))
        return std::nullopt;
    return first;
}

// The single field is optional, so an empty object decodes to a record with nothing set, while a
// value that is not an object still fails.
std::optional<ZQSignTask_MetaData> ZQSignTask_MetaData::decode(const QJsonValue& value)
{
    static const QList<Field<ZQSignTask_MetaData>> table = {text("vexoUserId", &ZQSignTask_MetaData::vexoUserId)};
    return decodeTable(value, table);
}

std::optional<ZQSignTask_thumbnailOriginal> ZQSignTask_thumbnailOriginal::decode(const QJsonValue& value)
{
    using O = ZQSignTask_thumbnailOriginal;
    static const QList<Field<O>> table = {
        text("cover_175", &O::cover_175),
        text("cover_50", &O::cover_50),
        text("cover_275", &O::cover_275),
    };
    return decodeTable(value, table);
}

std::optional<ZQSignTask_thumbnail> ZQSignTask_thumbnail::decode(const QJsonValue& value)
{
    static const QList<Field<ZQSignTask_thumbnail>> table = {record("original", &ZQSignTask_thumbnail::original)};
    return decodeTable(value, table);
}

std::optional<ZQSignTask_file_mission_info> ZQSignTask_file_mission_info::decode(const QJsonValue& value)
{
    using F = ZQSignTask_file_mission_info;
    static const QList<Field<F>> table = {
        integer("file_mission_id", &F::file_mission_id),
        text("status", &F::status),
    };
    return decodeTable(value, table);
}

// The plain member types make all three keys required, so a stage without an email fails, and with
// it the list and the detail that hold it.
std::optional<ZQSignTask_Stage> ZQSignTask_Stage::decode(const QJsonValue& value)
{
    using S = ZQSignTask_Stage;
    static const QList<Field<S>> table = {
        integer("stage_id", &S::stage_id),
        text("email", &S::email),
        text("name", &S::name),
    };
    return decodeTable(value, table);
}

std::optional<ZQSignTask_detailInfo> ZQSignTask_detailInfo::decode(const QJsonValue& value)
{
    using I = ZQSignTask_detailInfo;
    static const QList<Field<I>> table = {
        integer("sequence", &I::sequence),
        text("name", &I::name),
        text("email", &I::email),
        text("status", &I::status),
    };
    return decodeTable(value, table);
}

// The size 22 is repeated in the type of values, and both must change together. With fewer names
// than the size, the array would be padded with empty strings, each of which accessTable would
// turn into a required key.
const std::array<QString, 22>& ZQSignTask_access_info::keys()
{
    static const std::array<QString, 22> names = {
        QStringLiteral("restore"), QStringLiteral("edit"), QStringLiteral("forward"),
        QStringLiteral("download_audit_trail"), QStringLiteral("sign"), QStringLiteral("update"),
        QStringLiteral("archive"), QStringLiteral("forward_request"), QStringLiteral("delete"),
        QStringLiteral("confirm"), QStringLiteral("preview_attachments"), QStringLiteral("download"),
        QStringLiteral("view"), QStringLiteral("download_attachments"), QStringLiteral("save_template"),
        QStringLiteral("resend"), QStringLiteral("review"), QStringLiteral("decline"),
        QStringLiteral("download_source_files"), QStringLiteral("share_sign_link"), QStringLiteral("void_"),
        QStringLiteral("dearchive"),
    };
    return names;
}

// Compares exactly and with case, so "View" finds nothing although "view" is a key. A false answer
// can thus mean a denied action or an unknown key.
bool ZQSignTask_access_info::value(const QString& key) const
{
    for (size_t i = 0; i < keys().size(); ++i)
        if (keys()[i] == key)
            return values[i];
    return false;
}

// With 21 of the 22 keys present this returns none, and a detail that carries such an access_info
// fails too.
std::optional<ZQSignTask_access_info> ZQSignTask_access_info::decode(const QJsonValue& value)
{
    return decodeTable(value, accessTable());
}

std::optional<ZQSignTask_ccInfo> ZQSignTask_ccInfo::decode(const QJsonValue& value)
{
    using C = ZQSignTask_ccInfo;
    static const QList<Field<C>> table = {text("name", &C::name), text("email", &C::email)};
    return decodeTable(value, table);
}

// ccInfos must be present but may be an empty array. Its elements are shared pointers, so a
// recipient can be held both by this list and by a caller of addCCInfo.
std::optional<ZQSignTask_setting> ZQSignTask_setting::decode(const QJsonValue& value)
{
    using S = ZQSignTask_setting;
    static const QList<Field<S>> table = {
        boolean("forgetRemind", &S::forgetRemind),
        text("receiverLang", &S::receiverLang),
        boolean("ownerInformable", &S::ownerInformable),
        boolean("expireRemind", &S::expireRemind),
        required("ccInfos", &S::ccInfos, listOf<std::shared_ptr<ZQSignTask_ccInfo>>(readShared<ZQSignTask_ccInfo>)),
    };
    return decodeTable(value, table);
}

std::optional<ZQSignTask_Detail> ZQSignTask_Detail::decode(const QJsonValue& value)
{
    return decodeTable(value, detailTable());
}

std::optional<ZQSignTask_DownloadLink> ZQSignTask_DownloadLink::decode(const QJsonValue& value)
{
    static const QList<Field<ZQSignTask_DownloadLink>> table = {text("task", &ZQSignTask_DownloadLink::task)};
    return decodeTable(value, table);
}

std::optional<ZQSignTask_AuditTrails> ZQSignTask_AuditTrails::decode(const QJsonValue& value)
{
    using A = ZQSignTask_AuditTrails;
    static const QList<Field<A>> table = {
        integer("current_page", &A::current_page),
        integer("total_count", &A::total_count),
        integer("total_pages", &A::total_pages),
    };
    return decodeTable(value, table);
}

// The bounds rest on the enum running from 0 to 5 without gaps: 5 gives viewDetails, 6 gives none.
// A new case needs the upper bound raised, or its value is refused; the two functions below follow
// the same rule.
std::optional<ZQSignViewType> signViewTypeFromRaw(int raw)
{
    if (raw < 0 || raw > 5)
        return std::nullopt;
    return ZQSignViewType(raw);
}

std::optional<ZQSignFormFieldType> signFormFieldTypeFromRaw(int raw)
{
    if (raw < 0 || raw > 4)
        return std::nullopt;
    return ZQSignFormFieldType(raw);
}

std::optional<ZQSignerActionType> signerActionTypeFromRaw(int raw)
{
    if (raw < 0 || raw > 8)
        return std::nullopt;
    return ZQSignerActionType(raw);
}

bool isSignTaskEmail(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}$"));
    // The whole text: "$" would also match before a final line break.
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() && match.capturedLength() == text.size();
}

// The identifier is drawn once, when the signer is created.
ZQSigner::ZQSigner() : signerID(ZQStringExtensions::makeTimestampFileName()) {}

// Goes through the copy constructor and not the default one, which is why the copy keeps signerID
// instead of drawing a new one.
std::shared_ptr<ZQSigner> ZQSigner::copy() const { return std::make_shared<ZQSigner>(*this); }

// The three server records start as empty objects rather than null pointers. The new detail still
// has no task_setting, so addCCInfo keeps nothing on a task in this state.
ZQSignTask::ZQSignTask()
    : downloadLink(std::make_shared<ZQSignTask_DownloadLink>()),
      auditTrails(std::make_shared<ZQSignTask_AuditTrails>()), detail(std::make_shared<ZQSignTask_Detail>())
{
}

// Looks at the field's kind only, not at its signerIndex, and is false when nothing has been
// placed.
bool ZQSignTask::hasSignatureField() const
{
    return std::any_of(placedFields.begin(), placedFields.end(),
                       [](const ZQSignPlacedField& field) { return field.kind == ZQSignFormFieldType::signature; });
}

// A null entry makes the list invalid instead of being skipped, and it is tested first so that the
// later conditions can dereference the signer.
bool ZQSignTask::signersIsValid() const
{
    if (signers.isEmpty())
        return false;
    for (const std::shared_ptr<ZQSigner>& signer : signers)
        if (!signer || signer->name.isEmpty() || signer->email.isEmpty() || !isSignTaskEmail(signer->email))
            return false;
    return true;
}

// The list and the caller share one object, so a later edit through the returned pointer also
// shows in the request. Neither the address nor a repeated recipient is checked here.
std::shared_ptr<ZQSignTask_ccInfo> ZQSignTask::addCCInfo(const QString& name, const QString& email)
{
    auto info = std::make_shared<ZQSignTask_ccInfo>();
    info->name = name;
    info->email = email;
    if (detail && detail->task_setting)
        detail->task_setting->ccInfos.append(info);
    return info;
}
