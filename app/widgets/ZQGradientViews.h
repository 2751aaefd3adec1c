#pragma once

#include <QColor>
#include <QLabel>
#include <QList>
#include <QPointF>
#include <QWidget>

#include <optional>

// Distances of a filled rectangle from a view's edges.
struct ZQEdgeInsets {
    qreal top = 0, left = 0, bottom = 0, right = 0;
};

// A rounded rectangle filled with a linear gradient of evenly spaced colours at an angle
// (0 degrees runs left to right, 90 bottom to top).
class ZQGradientView : public QWidget {
    Q_OBJECT
public:
    explicit ZQGradientView(QWidget* parent = nullptr);

    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor>& colors);
    qreal xRadius() const { return m_xRadius; }
    void setXRadius(qreal radius);
    qreal yRadius() const { return m_yRadius; }
    void setYRadius(qreal radius);
    qreal angle() const { return m_angle; }
    void setAngle(qreal degrees);
    ZQEdgeInsets contentInset() const { return m_contentInset; }
    void setContentInset(const ZQEdgeInsets& insets);

    // The filled rectangle in widget coordinates (y down; the top inset is counted from the
    // bottom, as in the file format's y-up views); none when it has no area.
    std::optional<QRectF> filledRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QColor> m_colors;
    qreal m_xRadius = 0;
    qreal m_yRadius = 0;
    qreal m_angle = 0;
    ZQEdgeInsets m_contentInset;
};

// A small tag: its text centred over a gradient background; right to left for Arabic text, or
// when the app's language is "ar-CN".
class ZQNTagLabel : public QWidget {
    Q_OBJECT
public:
    explicit ZQNTagLabel(QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }
    QWidget* backgroundView() const { return m_backgroundView; }
    ZQGradientView* gradientV() const { return m_gradientV; }
    // Stored for the owner, which gives them to `gradientV` and `label` itself.
    QList<QColor> gradientColors;
    qreal gradientRadius = 0;
    std::optional<QColor> kTextColor;

    void setupUI();
    QString stringValue() const { return m_label->text(); }
    void setStringValue(const QString& text);
    void setFont(const QFont& font);

    // The direction a recognised language (an ISO 639 code such as "ar") is written in.
    static Qt::LayoutDirection writingDirection(const QString& language);
    // The dominant language of the text, none when it cannot be told.
    static std::optional<QString> dominantLanguage(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_label;
    QWidget* m_backgroundView;
    ZQGradientView* m_gradientV;
};

// Text filled with horizontal gradients, one per colour list, each laid over the earlier ones;
// with no list the text does not show. The label's own text colour stays clear.
class ZQGradientLabel : public QLabel {
    Q_OBJECT
public:
    explicit ZQGradientLabel(QWidget* parent = nullptr);

    QList<QList<QColor>> gradientColors() const { return m_gradientColors; }
    void setGradientColors(const QList<QList<QColor>>& lists);
    int subGradientLayerCount() const { return m_gradientColors.size(); }
    QPointF startPoint{0, 0};
    QPointF endPoint{1, 1};
    void setTextColor(const QColor&) { applyClearText(); }
    QColor textColor() const { return palette().color(QPalette::WindowText); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyClearText();
    QList<QList<QColor>> m_gradientColors;
};

// A filled, outlined rectangle with three corners rounded by 6 and the top-left one square.
class LeftTopRoundedRectView : public QWidget {
    Q_OBJECT
public:
    explicit LeftTopRoundedRectView(QWidget* parent = nullptr) : QWidget(parent) {}
    QColor fillColor = Qt::transparent;
    QColor lineColor = Qt::black;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The same with the top-right corner square.
class RightTopRoundedRectView : public QWidget {
    Q_OBJECT
public:
    explicit RightTopRoundedRectView(QWidget* parent = nullptr) : QWidget(parent) {}
    QColor fillColor = Qt::transparent;
    QColor lineColor = Qt::black;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A plain named container.
class CustomCornerView : public QWidget {
    Q_OBJECT
public:
    explicit CustomCornerView(QWidget* parent = nullptr) : QWidget(parent) {}
};

// A fade laid over a view: clear at its top edge, the full colour at its bottom edge, always
// covering the view. It passes the mouse through to what lies under it.
class ZQAlphaGradientOverlay : public QWidget {
    Q_OBJECT
public:
    static inline const char* kName = "AlphaGradientLayer";
    ZQAlphaGradientOverlay(QWidget* view, const QColor& color);
    QColor color;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// Adds the fade over the view, in place of one it had.
ZQAlphaGradientOverlay* zq_addAlphaGradient(QWidget* view, const QColor& color);
