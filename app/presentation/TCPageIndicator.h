#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <cstdint>
#include <optional>

class TCPageIndicator;

class TCPageIndicatorDelegate {
public:
    virtual ~TCPageIndicatorDelegate() = default;
    virtual void pageIndicatorDidSelectPageAt(TCPageIndicator* indicator, uint64_t index) = 0;
};

// A row of page dots, centred in the view, the current page's dot in the stronger colour; a
// click on a dot (or within 2 points of it) makes its page the current one.
class TCPageIndicator : public QWidget {
    Q_OBJECT
public:
    explicit TCPageIndicator(QWidget* parent = nullptr);

    // Grey for the current dot, the same grey at half alpha for the others, and ten empty dot
    // rectangles until the first drawing; may be called again to restore them.
    void initDefaultValue();

    // An object that is also a TCPageIndicatorDelegate; held weakly.
    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    std::optional<QColor> selectedColor() const { return m_selectedColor; }
    void setSelectedColor(const std::optional<QColor>& color) { m_selectedColor = color; }
    std::optional<QColor> normalColor() const { return m_normalColor; }
    void setNormalColor(const std::optional<QColor>& color) { m_normalColor = color; }
    double indicatorMargin() const { return m_indicatorMargin; }
    void setIndicatorMargin(double margin);
    uint64_t currentPage() const { return m_currentPage; }
    void setCurrentPage(uint64_t page);
    uint64_t numberOfPages() const { return m_numberOfPages; }
    void setNumberOfPages(uint64_t count);
    QSizeF pageIndicatorSize() const { return m_pageIndicatorSize; }
    void setPageIndicatorSize(const QSizeF& size);
    bool isEnabledForClicks() const { return m_enabled; }
    void setEnabledForClicks(bool enabled) { m_enabled = enabled; }
    // The dots as last drawn, in page order.
    const QList<QRectF>& indicatorRects() const { return m_indicatorRects; }

    // The dots' rectangles for a view of that size (what a drawing records).
    static QList<QRectF> dotRects(const QSizeF& viewSize, uint64_t count, const QSizeF& dotSize, double margin);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPointer<QObject> m_delegate;
    std::optional<QColor> m_selectedColor;
    std::optional<QColor> m_normalColor;
    double m_indicatorMargin = 8;
    uint64_t m_currentPage = 0;
    uint64_t m_numberOfPages = 0;
    QSizeF m_pageIndicatorSize{6, 6};
    bool m_enabled = true;
    QList<QRectF> m_indicatorRects;
};
