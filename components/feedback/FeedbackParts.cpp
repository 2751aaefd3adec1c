/*
 * Small views and helpers that feedback components are assembled from, together with the code that
 * shows a window as a sheet. The spinner and the wrapped label keep their look in public fields
 * that the paint handlers read at each repaint, so a field written directly shows only after an
 * update. The three views let mouse events through to whatever lies beneath them. A sheet
 * registers with the document layer under a key at its start and gives back the same key at its
 * end, so the two calls stay paired.
 */
#include "FeedbackParts.h"

#include "platform/Document.h"
#include "inputs/InputParts.h"
#include "theme/ComponentLibrary.h"

#include <QPainter>
#include <QWindow>
#include <QTextLayout>

#include <cmath>
#include <limits>

ComponentSpinner::ComponentSpinner(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Twelve steps of 80 ms make one full turn in 960 ms.
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % 12;
        update();
    });
}

void ComponentSpinner::startAnimation() { m_timer.start(); }

void ComponentSpinner::stopAnimation() { m_timer.stop(); }

void ComponentSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    const qreal outer = side / 2;
    const qreal inner = outer * 0.45;
    const qreal stroke = qMax<qreal>(1.5, side / 10);
    painter.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < 12; ++i) {
        // The head spoke is opaque, the ones behind it fade out.
        const int behind = (m_step - i + 12) % 12;
        QColor c = color;
        // The distance behind the head runs from 0 to 11, so the factor falls from 1 to 2/13 and
        // no spoke vanishes. With m_step at 2, spoke 3 gets (2 - 3 + 12) % 12 = 11 and is the
        // faintest.
        c.setAlphaF(float(color.alphaF() * (1.0 - behind / 13.0)));
        painter.setPen(QPen(c, stroke, Qt::SolidLine, Qt::RoundCap));
        const qreal angle = i * M_PI / 6;
        // Angle 0 points up because y grows downwards, and a rising index goes clockwise.
        const QPointF dir(std::sin(angle), -std::cos(angle));
        // The outer end is drawn in by half the stroke so that the round cap stays within the
        // radius: a side of 20 gives a line from 4.5 to 9.
        painter.drawLine(dir * inner, dir * (outer - stroke / 2));
    }
}

WrappedTextLabel::WrappedTextLabel(QWidget* parent) : QWidget(parent), textFont(font())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WrappedTextLabel::paintEvent(QPaintEvent*)
{
    QString laidOut = text;
    // QTextLayout handles a single paragraph and breaks at line separators, not at newline
    // characters.
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, textFont);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // Without a width yet, lines are practically unlimited and break only at separators.
    const qreal lineWidth = width() > 0 ? width() : std::numeric_limits<float>::max();
    qreal y = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += line.ascent() + line.descent() + qMax<qreal>(0, line.leading());
    }
    layout.endLayout();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(textColor);
    layout.draw(&painter, QPointF(0, 0));
}

FeedbackImageView::FeedbackImageView(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setScaledContents(true);
}

void FeedbackImageView::setImage(const std::optional<QImage>& image)
{
    if (!image)
        return;
    m_image = image;
    setPixmap(QPixmap::fromImage(*image));
}

std::shared_ptr<ComponentButtonProperty> closeButtonRecord(componentButtonType type)
{
    auto record = std::make_shared<ComponentButtonProperty>(type, ComponentSize::xxs, ComponentState::normal, false,
                                                            true, false, false, std::nullopt, std::nullopt, true,
                                                            QString());
    record->englishTitle.reset();
    record->propertyInfo->leftIcon_nor = ComponentLibrary::shared()->image("component_close");
    return record;
}

void styleBox(InputBox* box, const ComponentPropertyInfo& info)
{
    box->fillColor = info.color_nor;
    box->borderColor = info.borderColor_nor;
    box->borderWidth = info.borderWidth;
    box->cornerRadius = info.cornerRadius;
    box->update();
}

void removeFromSuperview(QWidget* view)
{
    // A widget without a parent counts as a top-level window, so it is hidden first. From here on
    // Qt no longer deletes it along with the host.
    view->hide();
    view->setParent(nullptr);
}

void FeedbackSheet::begin(QWidget* window, QWidget* parent)
{
    // This comes before the null check, so a call with a null window or parent still ends the
    // earlier sheet.
    end();
    if (!window || !parent)
        return;
    QWidget* top = parent->window();
    m_window = window;
    m_parent = top;
    // The key is a bare address used for identity only. It outlives m_parent, which turns null if
    // the parent's window is destroyed.
    m_key = top;
    orlo::Sheets::begin(m_key);
    window->setWindowModality(Qt::WindowModal);
    // winId() forces the native windows into being; before that windowHandle() can be null and no
    // transient parent could be set.
    window->winId();
    top->winId();
    // The parent's window is the transient parent that the modality blocks; the sheet stays a
    // window of its own, owned by its component.
    if (window->windowHandle() && top->windowHandle())
        window->windowHandle()->setTransientParent(top->windowHandle());
    const QPoint centre = top->geometry().center();
    window->move(centre.x() - window->width() / 2, top->geometry().top() + 24);
    window->show();
}

void FeedbackSheet::end()
{
    // The key decides, not m_window: the window may already be destroyed while the sheet is still
    // counted.
    if (!m_key)
        return;
    const void* key = m_key;
    // Cleared before hiding, so that a nested call made while the window hides returns at once and
    // the sheet is not ended twice.
    m_key = nullptr;
    if (m_window)
        m_window->hide();
    m_window = nullptr;
    m_parent = nullptr;
    orlo::Sheets::end(key);
}
