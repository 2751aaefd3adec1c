#pragma once

#include <QColor>
#include <QJsonValue>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class TPDFAnnotation;
class ZQSignForm;
class ZQSignTaskFile;

// The state of a signing request on the way through the app: the creation step it reached, the
// kind of field chosen for placing, and what a signer has done.
enum class ZQSignViewType : int { addFile = 0, addSigner = 1, prepare = 2, previewAndSend = 3, sended = 4, viewDetails = 5 };
enum class ZQSignFormFieldType : int { none = 0, signature = 1, text = 2, date = 3, image = 4 };
enum class ZQSignerActionType : int {
    send = 0, void_ = 1, waiting = 2, pending = 3, signed_ = 4, declined = 5, canceled = 6, modifying = 7, reviewed = 8
};
// None for a raw value that names no case.
std::optional<ZQSignViewType> signViewTypeFromRaw(int raw);
std::optional<ZQSignFormFieldType> signFormFieldTypeFromRaw(int raw);
std::optional<ZQSignerActionType> signerActionTypeFromRaw(int raw);

// --- the records the signing-request server describes a request with ---
// Each decodes from one JSON object or fails as a whole: keys are matched exactly, an optional
// member is absent or null, a required one present and of its type, an integer a whole number
// within 64 bits, a boolean only true or false; unknown keys are ignored. A failure anywhere in
// a nested record or list element fails the record.

struct ZQSignTask_MetaData {
    std::optional<QString> vexoUserId;
    static std::optional<ZQSignTask_MetaData> decode(const QJsonValue& value);
};

struct ZQSignTask_thumbnailOriginal {
    std::optional<QString> cover_175;
    std::optional<QString> cover_50;
    std::optional<QString> cover_275;
    static std::optional<ZQSignTask_thumbnailOriginal> decode(const QJsonValue& value);
};

struct ZQSignTask_thumbnail {
    std::optional<ZQSignTask_thumbnailOriginal> original;
    static std::optional<ZQSignTask_thumbnail> decode(const QJsonValue& value);
};

struct ZQSignTask_file_mission_info {
    std::optional<int64_t> file_mission_id;
    std::optional<QString> status;
    static std::optional<ZQSignTask_file_mission_info> decode(const QJsonValue& value);
};

// A stage waiting for its signer now.
struct ZQSignTask_Stage {
    int64_t stage_id = 0;
    QString email;
    QString name;
    static std::optional<ZQSignTask_Stage> decode(const QJsonValue& value);
};

// One signer's line of the request.
struct ZQSignTask_detailInfo {
    std::optional<int64_t> sequence;
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<QString> status;
    static std::optional<ZQSignTask_detailInfo> decode(const QJsonValue& value);
};

// What the member may do with the request: 22 required booleans, one per action.
struct ZQSignTask_access_info {
    // The keys in declaration order; voiding is "void_".
    static const std::array<QString, 22>& keys();
    std::array<bool, 22> values{};
    // False for a key that is not one of the 22.
    bool value(const QString& key) const;
    static std::optional<ZQSignTask_access_info> decode(const QJsonValue& value);
};

struct ZQSignTask_ccInfo {
    std::optional<QString> name;
    std::optional<QString> email;
    static std::optional<ZQSignTask_ccInfo> decode(const QJsonValue& value);
};

struct ZQSignTask_setting {
    bool forgetRemind = false;
    std::optional<QString> receiverLang;
    bool ownerInformable = false;
    bool expireRemind = false;
    QList<std::shared_ptr<ZQSignTask_ccInfo>> ccInfos;
    static std::optional<ZQSignTask_setting> decode(const QJsonValue& value);
};

struct ZQSignTask_Detail {
    std::optional<ZQSignTask_MetaData> metadata;
    std::optional<ZQSignTask_thumbnail> thumbnail;
    std::optional<QString> file_name;
    std::optional<int64_t> created_at;  // seconds since 1970 UTC
    std::optional<int64_t> task_id;
    std::optional<ZQSignTask_file_mission_info> file_mission_info;
    std::optional<int64_t> last_modified_at;
    bool has_order = false;
    bool owned_by_me = false;
    std::optional<QList<std::shared_ptr<ZQSignTask_Stage>>> current_stage_infos;
    bool read_only = false;
    bool last_modified_by_owner = false;
    std::optional<QList<ZQSignTask_detailInfo>> details;
    std::optional<ZQSignTask_access_info> access_info;
    std::optional<ZQSignTask_setting> task_setting;
    std::optional<QString> sign_type;
    std::optional<QString> status;
    static std::optional<ZQSignTask_Detail> decode(const QJsonValue& value);
};

struct ZQSignTask_DownloadLink {
    std::optional<QString> task;
    static std::optional<ZQSignTask_DownloadLink> decode(const QJsonValue& value);
};

struct ZQSignTask_AuditTrails {
    int64_t current_page = 0;
    int64_t total_count = 0;
    int64_t total_pages = 0;
    static std::optional<ZQSignTask_AuditTrails> decode(const QJsonValue& value);
};

// A JSON number that is a whole number within a signed 64-bit integer; Qt's parser keeps such
// numbers exactly, also beyond 2^53, and a fraction or a value out of range gives none.
std::optional<int64_t> signTaskInteger(const QJsonValue& value);

// One signer the owner adds.
class ZQSigner {
public:
    ZQSigner();
    // An independent copy with the same values, its identifier too; the fields and the colour
    // stay shared.
    std::shared_ptr<ZQSigner> copy() const;

    QString name;
    QString email;
    QStringList pdfObjectIDs;
    QString signerID;
    QString xfdfText;
    ZQSignerActionType actionType = ZQSignerActionType::send;
    QString iconURL;
    QColor color = Qt::transparent;
    QList<std::shared_ptr<ZQSignForm>> forms;
};

// A field the owner placed on the request's first document in the prepare step: the widget it
// is, what it is for and where it lies.
struct ZQSignPlacedField {
    std::shared_ptr<TPDFAnnotation> widget;
    ZQSignFormFieldType kind = ZQSignFormFieldType::none;
    // Into the request's signers; -1 when the request had none.
    int signerIndex = -1;
    int pageIndex = 0;
    // PDF points on the page, y up.
    QRectF rect;
};

// A signing request: what the owner builds and what the server said about it. A record that
// arrives replaces the earlier one of its kind whole.
class ZQSignTask {
public:
    ZQSignTask();

    QString task_name;
    ZQSignViewType signViewType = ZQSignViewType::addFile;
    bool signerIsExpand = false;
    bool formFieldsIsExpand = false;
    ZQSignFormFieldType formFieldType = ZQSignFormFieldType::none;
    QList<std::shared_ptr<ZQSignTaskFile>> files;
    QList<std::shared_ptr<ZQSigner>> signers;
    std::shared_ptr<ZQSignTask_DownloadLink> downloadLink;
    std::shared_ptr<ZQSignTask_AuditTrails> auditTrails;
    std::shared_ptr<ZQSignTask_Detail> detail;
    // The fields placed in the prepare step, in the order they were placed, one per widget.
    QList<ZQSignPlacedField> placedFields;

    // At least one signer, and every signer with a name and a well-formed e-mail address.
    bool signersIsValid() const;
    // A signature field among the fields placed: without one nobody would sign.
    bool hasSignatureField() const;
    // The new copy recipient, kept on the request only when its detail has settings.
    std::shared_ptr<ZQSignTask_ccInfo> addCCInfo(const QString& name, const QString& email);
};

// The e-mail pattern of the signing requests, matched against the whole text.
bool isSignTaskEmail(const QString& text);
