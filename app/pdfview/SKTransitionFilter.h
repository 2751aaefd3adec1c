#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>

// The app's own image-filter transitions: each blends an initial image into a target image as
// its time input runs from 0 to 1. Images are the view's pixels (y down); an angle of 0 moves
// toward +x and grows counter-clockwise, as on a page. Every filter is a pure function of its
// inputs, so a frame can be checked on a small image.
class SKTransitionFilter {
public:
    // Input keys, named as the filters list them.
    static inline const QString kInputExtentKey = QStringLiteral("inputExtent");
    static inline const QString kInputAngleKey = QStringLiteral("inputAngle");
    static inline const QString kInputCenterKey = QStringLiteral("inputCenter");
    static inline const QString kInputImageKey = QStringLiteral("inputImage");
    static inline const QString kInputTargetImageKey = QStringLiteral("inputTargetImage");
    static inline const QString kInputShadingImageKey = QStringLiteral("inputShadingImage");
    static inline const QString kInputBacksideImageKey = QStringLiteral("inputBacksideImage");
    static inline const QString kInputMaskImageKey = QStringLiteral("inputMaskImage");
    static inline const QString kInputMaskTransformKey = QStringLiteral("inputMaskTransform");
    static inline const QString kInputTimeKey = QStringLiteral("inputTime");
    static inline const QString kInputWidthKey = QStringLiteral("inputWidth");
    static inline const QString kInputRadiusKey = QStringLiteral("inputRadius");
    static inline const QString kImageClass = QStringLiteral("CIImage");
    static inline const QString kVectorClass = QStringLiteral("CIVector");
    static inline const QString kNumberClass = QStringLiteral("NSNumber");
    static inline const QString kTransformClass = QStringLiteral("NSAffineTransform");

    virtual ~SKTransitionFilter() = default;

    // Every transition the library has, in its fixed order.
    static const QStringList& filterNames();
    // None for a name the library does not have.
    static std::unique_ptr<SKTransitionFilter> create(const QString& name);
    // The name shown to the user (looked up in the app's string table).
    static QString localizedName(const QString& name);

    QString name() const { return m_name; }
    // The filter's inputs in its order, and the kind of value each takes.
    QStringList inputKeys() const;
    QString attributeClass(const QString& key) const;
    void setDefaults();
    // Values of keys the filter does not list are ignored.
    void setValue(const QString& key, const QVariant& value);
    QVariant value(const QString& key) const { return m_values.value(key); }
    // The frame at the current time, the initial image's size; null without an initial image.
    QImage outputImage() const;

    // Vectors as the set-up passes them: extent (x, y, width, height), centre (x, y).
    static QVariant extentVector(const QRectF& rect) { return QVariant::fromValue(rect); }
    static QVariant centerVector(const QPointF& point) { return QVariant::fromValue(point); }
    // The image with nothing but the rectangle's pixels (the rest transparent), in place.
    static QImage croppedImage(const QImage& image, const QRect& rect);

protected:
    struct Input {
        QString key;
        QString attributeClass;
        QVariant defaultValue;
    };
    SKTransitionFilter(QString name, std::vector<Input> inputs);
    virtual QImage render(const QImage& initial, const QImage& target, double time) const = 0;

    double number(const QString& key) const { return m_values.value(key).toDouble(); }
    QImage image(const QString& key) const { return m_values.value(key).value<QImage>(); }
    QRectF extent() const;

private:
    QString m_name;
    std::vector<Input> m_inputs;
    QVariantMap m_values;
};
