#pragma once

#include "widgets/base/ZQNBaseWindowController.h"

#include <QLabel>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>

class TPDFListView;
class TPDFMeasureInfo;
class QGridLayout;

// The figures the measurement windows show, in the user's locale.
namespace MeasureFigures {
// The engine's formatted text less its leading four characters (its first line only for an
// area), its numbers in the user's locale; empty for a text of four characters or fewer.
QString valueText(const std::optional<QString>& formatted, bool firstLineOnly);
// "1 cm = 2 m": each number with no more decimals than the precision shows, whole numbers bare.
QString scaleText(double base, const QString& baseUnit, double translate, const QString& translateUnit,
                  int64_t precision);
// 1 → "1", 10 → "0.1" ... 10000 → "0.0001"; none for any other precision.
std::optional<QString> precisionText(int64_t precision);
// The direction of the line from `start` to `end`, 0 to 180 degrees.
double lineAngle(const QPointF& start, const QPointF& end);
// The angle at the middle one of the last three points between the two sides that meet there;
// 180 with fewer than three points or where a side has no length.
double cornerAngle(const QList<QPointF>& points);
QString angleText(double degrees);
// A length in whole page points.
QString pointsText(double points);
}  // namespace MeasureFigures

// What the three floating measurement windows share: a frameless tool window that shows a title
// and rows of figures, kept 16 points inside the document window's bottom-right corner while
// attached to it. The windows only show; the document controller decides which one is attached.
class CMeasureInfoWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    explicit CMeasureInfoWindowController(QObject* parent = nullptr);
    ~CMeasureInfoWindowController() override;

    QLabel* titleLabel = nullptr;
    QLabel* scaleTitleLabel = nullptr;
    QLabel* precisionTitleLabel = nullptr;
    QLabel* angleTitleLabel = nullptr;
    QLabel* scaleLabel = nullptr;
    QLabel* precisionLabel = nullptr;
    QLabel* angleLabel = nullptr;
    QPointer<TPDFListView> pdfView;

    virtual void reloadData() = 0;
    void refreshUI();

    // Makes the window a child of `documentWindow` above it, placed `rightInset` points further
    // left (the right-side panel), and keeps it there while the document window moves.
    void attachTo(QWidget* documentWindow, int rightInset);
    void hideFloatingWindow();
    bool isAttached() const;
    QWidget* documentWindow() const { return m_documentWindow; }
    // Where the window goes in the document window's frame: 16 points in from the right (and the
    // inset) and from the bottom.
    static QPoint placeFor(const QRect& documentFrame, const QSize& size, int rightInset);

protected:
    QWidget* loadWindow() override;
    void initContentView() override;
    void updateUILanguage() override;
    void updateUIThemeColor() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The title key and the value rows after the scale row, each a title key and its value label.
    struct Row {
        const char* key;
        QLabel** title;
        QLabel** value;
    };
    virtual const char* titleKey() const = 0;
    virtual QList<Row> rows() = 0;
    // The value labels drawn in the primary colour.
    virtual QList<QLabel*> primaryValues() const = 0;
    // Scale and precision of a measurement; an unknown precision empties the label or leaves it.
    void showScale(const TPDFMeasureInfo& info, bool emptyOnOtherPrecision);
    // Scale and precision from the defaults of `type`; `otherPrecision` for a value outside the
    // steps, none to leave the label.
    void showDefaultScale(int64_t type, const std::optional<QString>& otherPrecision);

private:
    void place();

    QPointer<QWidget> m_documentWindow;
    int m_rightInset = 0;
};
