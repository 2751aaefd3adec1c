#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The promotion content records of the promotion server. Every field is optional; decoding is
// strict: a value of another JSON type than its field's fails the record that holds it and every
// enclosing record up to the information record. A missing key or a JSON null leaves a field
// absent; keys a record does not list are ignored. Encoding writes the present fields only.

// One text or address in three languages.
struct Language {
    std::optional<QString> en;
    std::optional<QString> zh_TW;
    std::optional<QString> zh_CN;
};

enum class ZQAdvertisementShowType : int { none = 0, image = 1, text = 2, imageText = 3, web = 4 };

struct ZQAdvertisementItemInfo {
    // The picture addresses of an entry: per appearance and state, and per language.
    struct Image {
        std::optional<QString> zh_TW;
        std::optional<QString> hover_Dark;
        std::optional<QString> hover_Light;
        std::optional<QString> zh_CN;
        std::optional<QString> normal_Light;
        std::optional<QString> normal_Dark;
        std::optional<QString> en;
    };

    std::optional<qint64> index;
    std::optional<QString> show;
    std::optional<QString> subscriptionType;
    std::optional<ZQAdvertisementShowType> showType;
    std::optional<QString> startTime;
    std::optional<QString> endTime;
    std::optional<QString> version;
    std::optional<QString> showCloseBtn;
    std::optional<QString> isBetaGift;
    std::optional<Image> image;
    std::optional<Image> saleImage;
    std::optional<Image> dfpImage;
    std::optional<Language> name;
    std::optional<Language> tooltip;
    std::optional<Language> linkURL;
    std::optional<QString> showGiftMenu;
    std::optional<QString> countSet;
    std::optional<qint64> payDailyCount;
    std::optional<QString> firebaseEvent;
    std::optional<QString> firebasePropertyKey;
    std::optional<QString> firebasePropertyValue;
};

// One slot: its title and its entries, in the server's order. Entries are shared with the views
// that show them (the promotion list writes an entry's `index`).
struct ZQAdvertisementItem {
    std::optional<QString> version;
    std::optional<Language> name;
    std::optional<QList<std::shared_ptr<ZQAdvertisementItemInfo>>> content;
};

struct ZQAdvertisementContent {
    std::optional<ZQAdvertisementItem> recommondContentOther;
    std::optional<ZQAdvertisementItem> recommondContentPaxilo;
};

struct ZQAdvertisementRemoteControl {
    std::optional<QString> showMenuHelpInfo;
    std::optional<QString> ShowApp_Deepseek_Entrance;
};

struct ZQAdvertisementInfo {
    std::optional<ZQAdvertisementContent> recommondContent;
    std::optional<ZQAdvertisementRemoteControl> remoteControl;
    std::optional<ZQAdvertisementItem> loginViewContent;
    std::optional<ZQAdvertisementItem> userViewInfoContent;
    std::optional<ZQAdvertisementItem> betaGift2025;

    // None when any value has the wrong type.
    static std::optional<ZQAdvertisementInfo> decode(const QJsonObject& object);
    // From a JSON text; none when it is no JSON object or does not decode.
    static std::optional<ZQAdvertisementInfo> decode(const QByteArray& json);
    QJsonObject encode() const;
};
