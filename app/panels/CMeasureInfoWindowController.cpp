/*
 * Lays out a floating window of measurement figures, keeps it in the bottom-right corner of a
 * document window, and turns numbers into text for the user's locale. A subclass supplies the
 * title key, the rows and the labels drawn in the primary colour; building, translating and
 * painting walk that same row list. The rows hold addresses of label pointers, so initContentView
 * must have run before texts or colours are set. Once attached, an event filter on the document
 * window drives the position.
 */
#include "panels/CMeasureInfoWindowController.h"

#include "annotations/TPDFMeasureInfo.h"
#include "annotations/defaults/TPDFMeasureDefaultInfo.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "widgets/ZQThemeFill.h"

#include <QEvent>
#include <QGridLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr int kCornerInset = 16;

// Counts the factors of ten, up to four: 100 steps to 10 and then 1, which gives 2. A value below
// 10, zero and negatives included, gives 0; one that is no power of ten still counts, 50 giving 1.
int decimalsOf(int64_t precision)
{
    int decimals = 0;
    for (int64_t step = precision; step >= 10 && decimals < 4; step /= 10)
        ++decimals;
    return decimals;
}

QString numberShown(double value, int decimals)
{
    // Trailing zeros go: 0.5 at two decimals reads 0.5, 2 reads 2.
    QString text = QLocale().toString(value, 'f', decimals);
    const QString point = QLocale().decimalPoint();
    // Without a decimal point there is nothing to trim: 100 at no decimals would otherwise lose
    // its zeros and read 1.
    if (decimals > 0 && text.contains(point)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text;
}

void paint(QLabel* label, const char* colorKey, const char* fontKey)
{
    ComponentLibrary* theme = ComponentLibrary::shared();
    QPalette palette = label->palette();
    if (colorKey)
        palette.setColor(QPalette::WindowText, theme->getComponentColorFromKey(QString::fromLatin1(colorKey)));
    label->setPalette(palette);
    label->setFont(theme->font(QString::fromLatin1(fontKey)));
}

}  // namespace

namespace MeasureFigures {

QString valueText(const std::optional<QString>& formatted, bool firstLineOnly)
{
    if (!formatted)
        return QString();
    QString text = *formatted;
    if (firstLineOnly)
        text = text.section(u'\n', 0, 0);
    // Tested after the cut to one line, so a short first line gives an empty text even when more
    // lines follow.
    if (text.size() <= 4)
        return QString();
    // The engine writes its numbers with a point; the window shows them as the user writes them.
    return text.mid(4).trimmed().replace(u'.', QLocale().decimalPoint());
}

QString scaleText(double base, const QString& baseUnit, double translate, const QString& translateUnit,
                  int64_t precision)
{
    const int decimals = decimalsOf(precision);
    return QStringLiteral("%1 %2 = %3 %4")
        .arg(numberShown(base, decimals), baseUnit, numberShown(translate, decimals), translateUnit);
}

std::optional<QString> precisionText(int64_t precision)
{
    switch (precision) {
    case 1: return QLocale().toString(1);
    case 10: return QLocale().toString(0.1, 'f', 1);
    case 100: return QLocale().toString(0.01, 'f', 2);
    case 1000: return QLocale().toString(0.001, 'f', 3);
    case 10000: return QLocale().toString(0.0001, 'f', 4);
    default: return std::nullopt;
    }
}

// atan2 gives -180 to 180, and dropping the sign makes opposite slopes read alike: from (0, 0) to
// (0, 5) or to (0, -5) is 90. Two equal points give 0.
double lineAngle(const QPointF& start, const QPointF& end)
{
    return std::fabs(std::atan2(end.y() - start.y(), end.x() - start.x()) * kDegreesPerRadian);
}

double cornerAngle(const QList<QPointF>& points)
{
    if (points.size() < 3)
        return 180;
    const QPointF a = points[points.size() - 3], b = points[points.size() - 2], c = points[points.size() - 1];
    // Both vectors run in drawing order, so the angle between them is the turn at b, and the
    // corner is 180 less that turn. For (0, 0), (10, 0), (10, 10) the dot product is 0, the turn
    // 90 and the corner 90; a straight run turns 0 and gives 180.
    const QPointF u = b - a, v = c - b;
    const double lengths = std::hypot(u.x(), u.y()) * std::hypot(v.x(), v.y());
    // A repeated vertex (a double click adds one) leaves a side without a direction.
    if (lengths <= 0)
        return 180;
    // Rounding can push the quotient slightly past 1 or -1, where acos returns NaN.
    const double cosine = std::clamp((u.x() * v.x() + u.y() * v.y()) / lengths, -1.0, 1.0);
    return std::fabs(180 - std::acos(cosine) * kDegreesPerRadian);
}

QString angleText(double degrees)
{
    return QLocale().toString(degrees, 'f', 2) + QChar(0x00B0);
}

QString pointsText(double points)
{
    return QLocale().toString(points, 'f', 0);
}

}  // namespace MeasureFigures

CMeasureInfoWindowController::CMeasureInfoWindowController(QObject* parent) : ZQNBaseWindowController(parent) {}

CMeasureInfoWindowController::~CMeasureInfoWindowController()
{
    // The QPointer is null if the document window was destroyed first.
    if (m_documentWindow)
        m_documentWindow->removeEventFilter(this);
}

QWidget* CMeasureInfoWindowController::loadWindow()
{
    auto* made = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    made->setAttribute(Qt::WA_ShowWithoutActivating);
    return made;
}

void CMeasureInfoWindowController::initContentView()
{
    QWidget* content = window();
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(6);
    titleLabel = new QLabel(content);
    layout->addWidget(titleLabel);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    int line = 0;
    // Takes addresses because the labels do not exist yet: it creates them and stores them in the
    // fields. `line` is captured by reference, so the scale is row 0 and the subclass's rows
    // follow in list order.
    const auto addRow = [&](QLabel** title, QLabel** value) {
        *title = new QLabel(content);
        *value = new QLabel(content);
        (*value)->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(*title, line, 0);
        grid->addWidget(*value, line, 1);
        ++line;
    };
    addRow(&scaleTitleLabel, &scaleLabel);
    // The subclass has to list precisionLabel here, since showScale and showDefaultScale write to
    // it without a null test.
    for (const Row& row : rows())
        addRow(row.title, row.value);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    content->setMinimumWidth(220);
    content->adjustSize();
}

void CMeasureInfoWindowController::updateUILanguage()
{
    titleLabel->setText(appLocalizedString(QString::fromLatin1(titleKey())));
    scaleTitleLabel->setText(appLocalizedString(QStringLiteral("Scale:")));
    for (const Row& row : rows())
        (*row.title)->setText(appLocalizedString(QString::fromLatin1(row.key)) + u':');
}

void CMeasureInfoWindowController::updateUIThemeColor()
{
    fillWithThemeColor(window(), QStringLiteral("colorBg/popup"));
    paint(titleLabel, "colorText/1", "mac/body-s-medium");
    paint(scaleTitleLabel, "colorText/1", "mac/body-s-regular");
    paint(scaleLabel, nullptr, "mac/body-s-regular");
    // Compared by pointer below, so the list has meaning only once the labels have been created.
    const QList<QLabel*> primary = primaryValues();
    for (const Row& row : rows()) {
        paint(*row.title, "colorText/1", "mac/body-s-regular");
        paint(*row.value, primary.contains(*row.value) ? "colorPrimary/text" : nullptr, "mac/body-s-regular");
    }
}

void CMeasureInfoWindowController::refreshUI()
{
    window();
    updateUILanguage();
    updateUIThemeColor();
}

void CMeasureInfoWindowController::showScale(const TPDFMeasureInfo& info, bool emptyOnOtherPrecision)
{
    scaleLabel->setText(MeasureFigures::scaleText(info.rulerBase, info.rulerBaseUnit, info.rulerTranslate,
                                                  info.rulerTranslateUnit, info.precision));
    if (const auto text = MeasureFigures::precisionText(info.precision))
        precisionLabel->setText(*text);
    else if (emptyOnOtherPrecision)
        precisionLabel->clear();
}

void CMeasureInfoWindowController::showDefaultScale(int64_t type, const std::optional<QString>& otherPrecision)
{
    const int64_t precision = TPDFMeasureDefaultInfo::precision(type);
    scaleLabel->setText(MeasureFigures::scaleText(TPDFMeasureDefaultInfo::rulerBase(type),
                                                  TPDFMeasureDefaultInfo::rulerBaseUnit(type),
                                                  TPDFMeasureDefaultInfo::rulerTranslate(type),
                                                  TPDFMeasureDefaultInfo::rulerTranslateUnit(type), precision));
    if (const auto text = MeasureFigures::precisionText(precision))
        precisionLabel->setText(*text);
    else if (otherPrecision)
        precisionLabel->setText(*otherPrecision);
}

QPoint CMeasureInfoWindowController::placeFor(const QRect& documentFrame, const QSize& size, int rightInset)
{
    // QRect::right() and bottom() name the last pixel inside, hence the + 1. A 220 by 120 window
    // in a 1000 by 800 frame at (0, 0) goes to x = 1000 - 220 - 16 = 764 and y = 800 - 120 - 16 =
    // 664; an inset of 200 makes x 564.
    return {documentFrame.right() + 1 - size.width() - kCornerInset - rightInset,
            documentFrame.bottom() + 1 - size.height() - kCornerInset};
}

void CMeasureInfoWindowController::attachTo(QWidget* documentWindow, int rightInset)
{
    if (!documentWindow)
        return;
    QWidget* shown = window();
    // The filter moves from the old document window to the new one, so just one window steers the
    // position. For the same window, only the inset, size and place are refreshed.
    if (m_documentWindow != documentWindow) {
        if (m_documentWindow)
            m_documentWindow->removeEventFilter(this);
        m_documentWindow = documentWindow;
        // setParent without flags would reset them and embed the tool window as an ordinary child
        // widget. Reparenting also hides it, which show() below undoes.
        shown->setParent(documentWindow, shown->windowFlags());
        documentWindow->installEventFilter(this);
    }
    m_rightInset = rightInset;
    // Size comes before place(), which measures back from the corner by the current size.
    shown->adjustSize();
    place();
    shown->show();
    shown->raise();
}

void CMeasureInfoWindowController::place()
{
    if (!m_documentWindow || !isWindowLoaded())
        return;
    window()->move(placeFor(m_documentWindow->frameGeometry(), window()->size(), m_rightInset));
}

void CMeasureInfoWindowController::hideFloatingWindow()
{
    // Hiding keeps the document window and its filter, so a later attachTo the same window need
    // not reparent.
    if (isWindowLoaded())
        window()->hide();
}

bool CMeasureInfoWindowController::isAttached() const
{
    // Attached also means visible: after hideFloatingWindow this is false although
    // m_documentWindow is still set.
    return m_documentWindow && const_cast<CMeasureInfoWindowController*>(this)->isWindowLoaded() &&
           const_cast<CMeasureInfoWindowController*>(this)->window()->isVisible();
}

bool CMeasureInfoWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_documentWindow && isWindowLoaded()) {
        switch (event->type()) {
        // The bottom-right corner can shift with either event. A hidden window is left alone,
        // since attachTo places it before showing it.
        case QEvent::Move:
        case QEvent::Resize:
            if (window()->isVisible())
                place();
            break;
        case QEvent::WindowStateChange:
            if (m_documentWindow->isMinimized())
                window()->hide();
            break;
        default:
            break;
        }
    }
    return ZQNBaseWindowController::eventFilter(watched, event);
}
