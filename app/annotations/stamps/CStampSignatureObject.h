#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The standard stamps by number (CStandardStampType): 1 to 21 are the kit's own, 22 to 28 text
// stamps the kit draws from a word.
namespace CStandardStampType {
constexpr int64_t kFirst = 1;
constexpr int64_t kLastKit = 21;
constexpr int64_t kLast = 28;
constexpr bool isValid(int64_t value) { return value >= kFirst && value <= kLast; }
}  // namespace CStandardStampType

// Categories of the stamp list entries: the kit's stamp types, extended by the app.
enum CStampCategory : int64_t {
    kStampCategoryStandard = 0,
    kStampCategoryText = 1,
    kStampCategoryImage = 2,
    kStampCategoryDigital = 3,
    kStampCategoryDynamic = 4,
    kStampCategorySignature = 7,
};

// One entry of the stamp lists: what is needed to place the stamp and its preview picture.
// Shared (std::shared_ptr) by the store, the tiles and the page view's armed stamp: identity
// matters. Main thread.
class CStampSignatureObject {
public:
    virtual ~CStampSignatureObject() = default;

    static std::shared_ptr<CStampSignatureObject> initWithStandardStampType(int64_t type);
    static std::shared_ptr<CStampSignatureObject> initWithImageStampFilePath(const QString& path);
    static std::shared_ptr<CStampSignatureObject> initWithText(const QString& text, const QString& detailText,
                                                               int64_t style, int64_t shape);
    static std::shared_ptr<CStampSignatureObject> initWithDynamicText(const QString& text, const QString& detailText,
                                                                      int64_t style, bool needExchangeFontSize,
                                                                      int64_t shape);
    static std::shared_ptr<CStampSignatureObject> initWithSignatureImage(const QImage& image);

    // The entry's preview; the arguments replace `text` and `detailText` of text and dynamic
    // stamps when given. A dynamic entry's detail line is rewritten with the author and the date
    // first. Null when there is nothing to show.
    QImage stampPreImageWithSelfText(const std::optional<QString>& text = std::nullopt,
                                     const std::optional<QString>& detail = std::nullopt);
    // The natural rectangle of the entry's preview annotation, at the origin.
    QRectF stampBounds() const;

    // --- the standard stamps' preview cache ---
    // ".../StampPreView/Standard/CStandardStampType/<n>.png" in the app's data folder.
    static QString standardPreviewPath(int64_t type);
    // The kit's picture of a standard stamp drawn on a scratch page; null when none is made.
    static QImage renderStandardStamp(const CStampSignatureObject& object);
    // What renders standard stamps (tests count the calls); none puts renderStandardStamp back.
    using StandardRenderer = std::function<QImage(const CStampSignatureObject&)>;
    static void setStandardRenderer(StandardRenderer renderer);

    // --- fields ---
    int64_t stampType() const { return m_stampType; }
    void setStampType(int64_t type) { m_stampType = type; }
    const QString& imagePath() const { return m_imagePath; }
    void setImagePath(const QString& path) { m_imagePath = path; }
    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    const QString& detailText() const { return m_detailText; }
    void setDetailText(const QString& text) { m_detailText = text; }
    int64_t style() const { return m_style; }
    void setStyle(int64_t style) { m_style = style; }
    int64_t shape() const { return m_shape; }
    void setShape(int64_t shape) { m_shape = shape; }
    const QString& dateText() const { return m_dateText; }
    void setDateText(const QString& text) { m_dateText = text; }
    const std::optional<QColor>& color() const { return m_color; }
    void setColor(const std::optional<QColor>& color) { m_color = color; }
    int64_t stampCategoryType() const { return m_stampCategoryType; }
    void setStampCategoryType(int64_t category) { m_stampCategoryType = category; }
    bool isSignatureAnnotation() const { return m_isSignatureAnnotation; }
    void setIsSignatureAnnotation(bool on) { m_isSignatureAnnotation = on; }
    bool needExchangeFontSize() const { return m_needExchangeFontSize; }
    void setNeedExchangeFontSize(bool on) { m_needExchangeFontSize = on; }
    const QImage& signatureImage() const { return m_signatureImage; }
    void setSignatureImage(const QImage& image) { m_signatureImage = image; }
    // Kept with signature items; nothing here reads them.
    const QVariantMap& attributed() const { return m_attributed; }
    void setAttributed(const QVariantMap& attributed) { m_attributed = attributed; }
    const QString& signatureText() const { return m_signatureText; }
    void setSignatureText(const QString& text) { m_signatureText = text; }
    const std::vector<QPainterPath>& paths() const { return m_paths; }
    void setPaths(const std::vector<QPainterPath>& paths) { m_paths = paths; }
    const std::optional<QColor>& drawColor() const { return m_drawColor; }
    void setDrawColor(const std::optional<QColor>& color) { m_drawColor = color; }

protected:
    CStampSignatureObject() = default;
    template <class Object>
    friend struct CStampObjectMaker;

    void setUpStandard(int64_t type);
    void setUpImage(const QString& path);
    void setUpText(const QString& text, const QString& detailText, int64_t style, int64_t shape);
    void setUpDynamic(const QString& text, const QString& detailText, int64_t style, bool exchange, int64_t shape);
    void setUpSignature(const QImage& image);

private:
    // The cached preview of a standard stamp, rendered and written first when missing.
    QImage standardPreview();
    // Renders the standard stamp and writes it to the cache (with the folders above the cache's
    // own when asked); the rendering whatever the write gives.
    QImage renderStandardPreview(bool withParents);

    int64_t m_stampType = 1;
    QString m_imagePath;
    QString m_text;
    QString m_detailText;
    int64_t m_style = 0;
    int64_t m_shape = 0;
    QString m_dateText;
    std::optional<QColor> m_color;
    int64_t m_stampCategoryType = kStampCategoryStandard;
    bool m_isSignatureAnnotation = false;
    bool m_needExchangeFontSize = false;
    QImage m_signatureImage;
    QVariantMap m_attributed;
    QString m_signatureText;
    std::vector<QPainterPath> m_paths;
    std::optional<QColor> m_drawColor;
};

// An entry of the stamp store: the record's key and the name, date and time recorded with it.
class CStampObject : public CStampSignatureObject {
public:
    static std::shared_ptr<CStampObject> initWithStandardStampType(int64_t type);
    static std::shared_ptr<CStampObject> initWithImageStampFilePath(const QString& path);
    static std::shared_ptr<CStampObject> initWithText(const QString& text, const QString& detailText, int64_t style,
                                                      int64_t shape);
    static std::shared_ptr<CStampObject> initWithDynamicText(const QString& text, const QString& detailText,
                                                             int64_t style, bool needExchangeFontSize, int64_t shape);
    static std::shared_ptr<CStampObject> initWithSignatureImage(const QImage& image);

    const QString& stampKey() const { return m_stampKey; }
    void setStampKey(const QString& key) { m_stampKey = key; }
    const QString& nameString() const { return m_nameString; }
    void setNameString(const QString& name) { m_nameString = name; }
    const QString& dateString() const { return m_dateString; }
    void setDateString(const QString& date) { m_dateString = date; }
    const QString& timeString() const { return m_timeString; }
    void setTimeString(const QString& time) { m_timeString = time; }

protected:
    CStampObject() = default;
    template <class Object>
    friend struct CStampObjectMaker;

private:
    QString m_stampKey;
    QString m_nameString;
    QString m_dateString;
    QString m_timeString;
};
