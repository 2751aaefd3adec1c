#pragma once

#include <QEasingCurve>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

class SKTransitionController;
class SKTransitionFilter;

// An index into the transition name list: 0 none, 1 to 9 the window server's, 10 and up the
// image filters.
using SKAnimationTransitionStyle = uint64_t;

class SKTransitionControllerDelegate {
public:
    virtual ~SKTransitionControllerDelegate() = default;
    // One entry keyed by the property name, holding {"oldValue", "newValue"}.
    virtual void transitionControllerValueDidChanged(SKTransitionController* controller, const QVariantMap& change) = 0;
};

// A timed animation that hands its eased progress to a handler; it blocks its caller (user
// input waits) until it has run its duration.
class SKTransitionAnimation : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultFramesPerSecond = 60;
    SKTransitionAnimation(double durationSeconds, QEasingCurve curve, QObject* parent = nullptr);

    std::function<void(double)> progressHandler;
    void setCurrentProgress(double progress);
    double currentProgress() const { return m_progress; }
    double currentValue() const { return m_curve.valueForProgress(m_progress); }
    // Runs from progress 0 to 1 in a local event loop that takes no user input.
    void startBlocking();

private:
    double m_duration;
    QEasingCurve m_curve;
    double m_progress = 0;
};

// Shows one image at a time over the page view while a transition plays; takes no mouse input.
class SKTransitionView : public QWidget {
    Q_OBJECT
public:
    explicit SKTransitionView(QWidget* parent = nullptr);
    QImage image() const { return m_image; }
    void setImage(const QImage& image) { m_image = image; }
    // Image pixels per view point.
    double imageScale() const { return m_imageScale; }
    void setImageScale(double scale) { m_imageScale = scale; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    double m_imageScale = 1;
};

// The transition settings of one page view (document-wide, optionally page by page) and the
// player of a page change's effect.
class SKTransitionController : public QObject {
    Q_OBJECT
public:
    static constexpr uint64_t kNotFound = uint64_t(std::numeric_limits<int64_t>::max());
    static constexpr SKAnimationTransitionStyle kFirstFilterStyle = 10;
    // Keys of one transition properties dictionary.
    static inline const QString kStyleNameKey = QStringLiteral("styleName");
    static inline const QString kDurationKey = QStringLiteral("duration");
    static inline const QString kShouldRestrictKey = QStringLiteral("shouldRestrict");

    // The empty string, the nine window-server names, then the image filters' names.
    static const QStringList& transitionNames();
    // None for style 0 and past the list.
    static std::optional<QString> nameForStyle(SKAnimationTransitionStyle style);
    // 0 for none or a name not in the list.
    static SKAnimationTransitionStyle styleForName(const std::optional<QString>& name);
    static QString localizedNameForStyle(SKAnimationTransitionStyle style);
    // The window server's transitions (styles 1 to 9) are not offered by this desktop: they turn
    // the page as style 0 does.
    static bool windowServerTransitionsAvailable() { return false; }
    // The mask placed over the rectangle (its axes swapped when the two are not of the same
    // orientation), relative to the bounds.
    static QTransform maskTransform(const QSizeF& maskSize, const QRectF& rect, const QRectF& bounds);
    static const QImage& shadingImage();
    static const QImage& maskImage();

    explicit SKTransitionController(QWidget* view, QObject* parent = nullptr);
    ~SKTransitionController() override;

    QWidget* view() const { return m_view; }
    SKAnimationTransitionStyle transitionStyle() const { return m_transitionStyle; }
    void setTransitionStyle(SKAnimationTransitionStyle style);
    double duration() const { return m_duration; }
    void setDuration(double duration);
    bool shouldRestrict() const { return m_shouldRestrict; }
    void setShouldRestrict(bool restrict);
    // Entry i serves the move between page i and page i + 1, either way.
    const std::optional<QVariantList>& pageTransitions() const { return m_pageTransitions; }
    void setPageTransitions(const std::optional<QVariantList>& transitions);
    bool hasTransition() const { return m_transitionStyle != 0 || m_pageTransitions.has_value(); }
    // An object that is also an SKTransitionControllerDelegate; held weakly.
    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }

    // Before the view changes page (either index may be kNotFound), and after it: the effect
    // plays before animateForRect returns.
    void prepareAnimationForRect(const QRectF& rect, uint64_t from, uint64_t to);
    void animateForRect(const QRectF& rect);

    // What the next effect uses, set by prepare and reset by animate.
    struct Current {
        SKAnimationTransitionStyle style = 0;
        double duration = 1.0;
        bool shouldRestrict = true;
        bool forward = true;
    };
    const Current& current() const { return m_current; }
    QRectF imageRect() const { return m_imageRect; }
    bool holdsInitialImage() const { return !m_initialImage.isNull(); }

    // A picture of the view's bounds as it shows now.
    QImage newCurrentImage() const;
    QRectF convertRectToScreen(const QRectF& rect, QWidget* view) const;
    std::unique_ptr<SKTransitionFilter> transitionFilterForRect(const QRectF& rect, const QRectF& bounds, bool forward,
                                                                const QImage& initial, const QImage& final) const;
    SKTransitionView* transitionViewForRect(const QRectF& rect, const QImage& image, double scale);
    SKTransitionView* transitionView() const { return m_transitionView; }

    // Told of every frame shown while an effect plays, with its eased time.
    void setFrameObserver(std::function<void(const QImage&, double)> observer) { m_frameObserver = std::move(observer); }

private:
    void report(const QString& key, const QVariant& oldValue, const QVariant& newValue);
    void holdOffScreen();
    void animateWithFilter();
    void finishOnScreen();

    QPointer<QWidget> m_view;
    SKAnimationTransitionStyle m_transitionStyle = 0;
    double m_duration = 1.0;
    bool m_shouldRestrict = true;
    std::optional<QVariantList> m_pageTransitions;
    QPointer<QObject> m_delegate;
    Current m_current;
    QImage m_initialImage;
    QRectF m_imageRect;
    QPointer<SKTransitionView> m_transitionView;
    std::function<void(const QImage&, double)> m_frameObserver;
};
