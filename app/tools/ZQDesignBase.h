#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// The interaction states of the app's own design-system controls.
enum class ZQDesignTokenState : int64_t {
    normal = 0, hov, sel, act, disabled, custom, none, change, focus, errordef, errorfocus, checked, checkeddis
};
inline constexpr int kDesignTokenStateCount = 13;
std::optional<ZQDesignTokenState> zqDesignTokenStateFromRawValue(int64_t value);
// The state's property-name suffix ("" for normal, "_hov", ...); the background family spells the
// last one "_checked_dis".
QString zqDesignTokenSuffix(ZQDesignTokenState state, bool backgroundFamily = false);

enum class DesignButtonType : int64_t { type0 = 0, type1, type2, type3, type4, type5 };
enum class ZQDesignSize : int64_t { size0 = 0, size1, size2 };

// A complete set of look values for every state, so that a control switches its whole look by
// switching its state. Setting a value only stores it: the control decides when it reaches the
// screen. Each value is also reached by its property name ("borderColor_hov",
// "background_checked_dis", "stringValue", "_enabled", "_image_sel", ...). GUI thread.
class ZQDesignBase : public QObject {
    Q_OBJECT
public:
    explicit ZQDesignBase(QObject* parent = nullptr);

    template <class T>
    using PerState = std::array<T, kDesignTokenStateCount>;
    PerState<QColor> borderColor;
    PerState<float> cornerRadius;
    PerState<float> borderWidth;
    PerState<QColor> background;
    PerState<QColor> textColor;
    PerState<double> lineHeight;
    PerState<QFont> font;

    QString stringValue;
    QString _toolTip;
    std::function<void(QObject* sender)> _action;
    QPointer<QObject> _target;
    bool _enabled = true;
    bool canHover = true;
    bool _isHidden = false;
    bool editable = false;
    QImage _image;
    std::optional<QImage> _image_hov, _image_act, _image_disabled, _image_sel, _image_checked, _image_checkeddis;
    DesignButtonType buttonType = DesignButtonType::type0;

    // The state's member of each family, and the state's image (`_image` where it has none).
    QColor borderColorFor(ZQDesignTokenState state) const { return borderColor[size_t(state)]; }
    QColor backgroundFor(ZQDesignTokenState state) const { return background[size_t(state)]; }
    QColor textColorFor(ZQDesignTokenState state) const { return textColor[size_t(state)]; }
    QImage imageFor(ZQDesignTokenState state) const;

    // By property name; an unknown name reads as an invalid value and writes nothing (false).
    QVariant value(const QString& name) const;
    bool setValue(const QString& name, const QVariant& value);
    // Every property name, in declaration order.
    static QStringList propertyNames();
};

// A view with one current look and state. Subclasses build their inner control in
// setupSubviews(), show the first state in setupInitialState() and apply a state's look in
// applyBackgroundToken(); made with create<T>(), which runs the two hooks once the object is
// whole. The base draws nothing and applying a state in the base changes nothing.
class ZQDesignBaseView : public QWidget {
    Q_OBJECT
public:
    template <class T, class... Args>
    static T* create(Args&&... args)
    {
        T* view = new T(std::forward<Args>(args)...);
        view->setupSubviews();
        view->setupInitialState();
        return view;
    }

    double height = 0;
    double horizontalPadding = 0;
    QColor borderColor = Qt::transparent;
    double borderRadius = 4.0;
    double borderWidth = 1.0;
    QColor fillColor = Qt::transparent;
    QColor textColor = Qt::black;
    QString fontName = QStringLiteral("SFProText-Regular");
    double fontSize = 0;
    ZQDesignTokenState state = ZQDesignTokenState::normal;
    bool zqEnabled = true;

    virtual void setupSubviews() {}
    virtual void setupInitialState() {}
    virtual QString backgroundToken(ZQDesignTokenState) const { return QString(); }
    virtual QString textToken(ZQDesignTokenState) const { return QString(); }
    virtual void applyBackgroundToken(ZQDesignTokenState) {}

protected:
    explicit ZQDesignBaseView(QWidget* parent = nullptr) : QWidget(parent) {}
};
