#include "NavigationParts.h"

#include "base/ComponentNumberFormatter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

NavImageView::NavImageView(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setScaledContents(true);
}

void NavImageView::setImage(const std::optional<QImage>& image)
{
    m_image = image;
    if (image)
        setPixmap(QPixmap::fromImage(*image));
    else
        clear();
}

RowTextEditor::RowTextEditor(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    hide();
    connect(this, &QLineEdit::returnPressed, this, &RowTextEditor::finish);
}

RowTextEditor::~RowTextEditor()
{
    if (m_editing)
        qApp->removeEventFilter(this);
}

void RowTextEditor::begin()
{
    if (m_editing)
        return;
    m_editing = true;
    show();
    setFocus(Qt::MouseFocusReason);
    qApp->installEventFilter(this);
    m_caret = std::make_unique<orlo::DelayedTask>(10, [this] {
        if (!m_editing)
            return;
        deselect();
        // Positions count UTF-16 units: the end lies after a last character of any plane.
        setCursorPosition(int(text().size()));
        if (onBegun)
            onBegun();
    });
}

void RowTextEditor::finish()
{
    if (!m_editing)
        return;
    m_editing = false;
    m_caret.reset();
    qApp->removeEventFilter(this);
    hide();
    if (onEnd)
        onEnd();
}

void RowTextEditor::cancel()
{
    EndHandler report = std::move(onEnd);
    onEnd = nullptr;
    finish();
    onEnd = std::move(report);
}

void RowTextEditor::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    finish();
}

bool RowTextEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QRect field(mapToGlobal(QPoint(0, 0)), size());
        if (!field.contains(press->globalPosition().toPoint()))
            finish();
    }
    return false;
}

int clickCountOf(const QMouseEvent* event) { return event->type() == QEvent::MouseButtonDblClick ? 2 : 1; }

std::optional<qint64> pageFromEntry(const QString& text)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 page = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(page) : std::nullopt;
}

void setPageBounds(ComponentNumberFormatter& formatter, qint64 totalCount)
{
    formatter.minSize = 1;
    formatter.maxSize = int(std::clamp<qint64>(totalCount, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void clearFirstResponder(QWidget* view)
{
    if (QWidget* focused = view->window()->focusWidget())
        focused->clearFocus();
}
