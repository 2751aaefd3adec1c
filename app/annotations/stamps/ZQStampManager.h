#pragma once

#include "annotations/stamps/CStampSignatureObject.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The tabs of the stamp list and the kind of a stamp tile.
enum class ZQStampList_Type : int64_t { standard = 0, custom = 1, dynamic = 2 };
// The kind of custom stamp being made.
enum class ZQStamp_CreateType : int64_t { text = 0, image = 1 };

// The store of the stamps the stamp list offers: the 28 standard stamps, the five dynamic ones
// and the user's custom text and image stamps, which are kept as records of "Stamp.plist" and
// image files in the stamp folder "OrloPDFEditorStamp" of the user's Documents folder. It also
// holds the settings of the dynamic stamps' date-and-author line. Main thread only.
//
// The list file is replaced only by renaming a finished temporary file, and a list file that
// does not read as a property list is never replaced: every add and remove then fails.
class ZQStampManager {
public:
    using StampList = std::vector<std::shared_ptr<CStampObject>>;

    // Made and loaded on first use, over the stamp folder of the user's Documents folder.
    static ZQStampManager& defaultManager();
    // The stamp folder of the Documents folder as the environment gives it now.
    static QString defaultStampFolder();
    // A store over the folder, loaded at once (creates the folder when missing).
    explicit ZQStampManager(const QString& stampFolder);

    const QString& stampFolder() const { return m_stampFolder; }
    QString stampListFile() const;

    // The list; the setter writes nothing.
    const StampList& stamps() const { return m_stamps; }
    void setStamps(const StampList& stamps) { m_stamps = stamps; }

    // The preview of a text stamp (category 1 only); nothing is stored.
    QImage fetchStampImageWithString(const std::optional<QString>& text, int64_t category,
                                     const std::optional<QString>& detail, int64_t style, int64_t shape,
                                     const std::optional<QString>& date, const std::optional<QString>& time);
    // A record of a custom text stamp; for category 1 also a new first entry. False when
    // nothing was written, and for other categories (whose record is written all the same).
    bool addStampWithString(const std::optional<QString>& text, int64_t category, const std::optional<QString>& name,
                            const std::optional<QString>& detail, bool needExchangeFontSize, int64_t style,
                            int64_t shape, const std::optional<QString>& date, const std::optional<QString>& time);
    // A record of an image already in the stamp folder, and a new first entry.
    bool addStampWithImagePath(const QString& path, int64_t category, const QString& name);
    // The image copied into the stamp folder, then as addStampWithImagePath: a JPEG shown as read
    // byte for byte, so that its photograph is never encoded again; any other picture as PNG.
    bool addCustomStampWithImagePath(const QString& path, int64_t category, const QString& name);
    // The image written into the stamp folder (JPEG data under a ".png" name); its path, or ""
    // on failure. No record is added.
    QString addStampToFolderWithImage(const QImage& image);
    // Removes the record, the entry and the entry's image file, unless another record still
    // names that file. False for an entry not in the list or when the list file cannot be read
    // or written.
    bool removeStamp(const std::shared_ptr<CStampObject>& stamp);
    void removeStampsWithArray(const StampList& stamps);
    // Stores an existing text or image entry again, as a new entry with a new key.
    void addStamp(const std::shared_ptr<CStampObject>& stamp);
    void addStampsWithArray(const StampList& stamps);

    // --- the dynamic stamps' date and author line (ZQStampManagerDynamic.cpp) ---
    bool dynamicStampNeedsAuthor() const { return m_dynamicStampNeedsAuthor; }
    // Stores the flag inverted under "zq_pdfview_dynamic_stamp_need_author" and synchronises.
    void setDynamicStampNeedsAuthor(bool needsAuthor);
    const QString& author() const { return m_author; }
    // Also stored under "CKUserName".
    void setAuthor(const QString& author);
    const QString& dateFormatterString() const { return m_dateFormatterString; }
    // Also stored under "zq_pdfview_dynamic_stamp_date_style".
    void setDateFormatterString(const QString& style);
    // The 24 date style names, "Default" first.
    static const QStringList& dateStyleArray();
    // The Unicode date pattern of a style name; none for "Default" and names outside the list,
    // which format with the locale's medium date and short time.
    static std::optional<QString> dateFormatForStyle(const QString& style);
    // Now, formatted for the style.
    QString setDynamicStampDateStringWithDateStyle(const QString& style) const;
    // "By <author> at <date>", or the date alone, from the store's own fields.
    QString getNameAndDateString() const;
    // The same from the arguments; the style goes to the formatter as it is.
    QString getCustomNameAndDateString(const QString& style, const QString& author, bool needsAuthor) const;

    // What "now" is for the dates (tests fix it); none puts the system clock back.
    static void setClock(std::function<QDateTime()> clock);
    static QDateTime now();
    // The locale the dates are formatted in, as LC_ALL names it; empty is the process's own.
    static void setDateLocale(const QString& locale);

    // Record keys of "Stamp.plist".
    static inline const QString kStampStringKey = QStringLiteral("StampStringKey");
    static inline const QString kStampSubStringKey = QStringLiteral("StampSubStringKey");
    static inline const QString kStampColorKey = QStringLiteral("StampColorKey");
    static inline const QString kStampDateKey = QStringLiteral("kStampDateKey");
    static inline const QString kStampTimeKey = QStringLiteral("kStampTimeKey");
    static inline const QString kStampOfCategoryKey = QStringLiteral("kStampOfCategoryKey");
    static inline const QString kStampOfNameKey = QStringLiteral("kStampOfNameKey");
    static inline const QString kStampOfDateKey = QStringLiteral("kStampOfDateKey");
    static inline const QString kStampNeedExchangKey = QStringLiteral("kStampNeedExchangKey");
    static inline const QString kStampImagePathKey = QStringLiteral("StampImagePathKey");
    static inline const QString kStampShapeKey = QStringLiteral("kStampShapeKey");

    // The colour index of a text stamp's kit style and shape, and back.
    static int64_t colorIndexForStyle(int64_t style, int64_t shape);
    static int64_t styleForColorIndex(int64_t index);
    static int64_t shapeForColorIndex(int64_t index);

private:
    enum class ListRead { Missing, Empty, Dictionary, Unreadable };
    // The list file read as a dictionary; an empty file is an empty dictionary.
    ListRead readList(QVariantMap& records) const;
    bool writeList(const QVariantMap& records) const;
    // The folder and the list file exist (an empty list file is made when missing).
    bool ensureListFile() const;
    // A key that no record and no file of the folder uses yet; empty when the second has none.
    QString newStampKey(const QVariantMap& records) const;
    // The list file's records and a free key for a new one; false when the folder or the list
    // file cannot be made, the list file does not read, or no key is free.
    bool beginAdd(QVariantMap& records, QString& key) const;
    // Records the image file under the key in the records read from the list file, writes them
    // and puts a new entry first.
    bool addImageRecord(const QString& path, int64_t category, const QString& name, QVariantMap records,
                        const QString& key);
    void load();
    void loadDynamicSettings();
    QString dynamicLine() const;
    // Now in the style; with emptyIsIso an empty style is "yyyy-mm-dd".
    QString formattedNow(const QString& style, bool emptyIsIso) const;
    // The line "By <name> at <date>", the name falling back to the account's full name.
    static QString nameAndDate(const QString& name, const QString& date);

    QString m_stampFolder;
    StampList m_stamps;
    bool m_dynamicStampNeedsAuthor = false;
    QString m_author;
    QString m_dateFormatterString;
};
