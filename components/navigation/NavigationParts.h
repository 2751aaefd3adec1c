#pragma once

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "platform/MainQueue.h"

#include <functional>
#include <memory>
#include <optional>

// Small views shared by the navigation and list components.

// An image view: shows its image scaled to its bounds; an absent image clears it.
class NavImageView : public QLabel {
    Q_OBJECT
public:
    explicit NavImageView(QWidget* parent = nullptr);
    void setImage(const std::optional<QImage>& image);
    std::optional<QImage> image() const { return m_image; }

private:
    std::optional<QImage> m_image;
};

// The look of a row while its text is renamed in place.
class RowEditingStyle {
public:
    qreal borderWidth_editing = 1.0;
    QColor borderColor_editing = QColor::fromRgbF(0, 0, 0, 0);
    QColor color_editing = QColor::fromRgbF(0, 0, 0, 0);
};

// Renaming in place: the row's label is swapped for this line edit while an edit runs. The
// edit ends on Return, on focus loss and on a press anywhere outside the field; the end is
// reported once, with the field's text.
class RowTextEditor : public QLineEdit {
    Q_OBJECT
public:
    using EndHandler = std::function<void()>;

    explicit RowTextEditor(QWidget* parent = nullptr);
    ~RowTextEditor() override;

    EndHandler onEnd;
    // Runs 10 ms after begin(), once the caret is after the text.
    EndHandler onBegun;
    bool isEditing() const { return m_editing; }
    // Shows the field, gives it the focus and, on the next turn, puts the caret after the text.
    void begin();
    // Ends a running edit (nothing when none runs): hides the field, then reports.
    void finish();
    // Ends a running edit without reporting it.
    void cancel();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_editing = false;
    std::unique_ptr<orlo::DelayedTask> m_caret;
};

// Takes the keyboard focus from whatever holds it in the view's window, which ends an edit.
void clearFirstResponder(QWidget* view);

class ComponentNumberFormatter;

// A finished page entry read as a signed 64-bit decimal (an optional sign, then digits); none
// for any other text.
std::optional<qint64> pageFromEntry(const QString& text);
// Page fields accept 1 to the page count (a count beyond the formatter's range is capped).
void setPageBounds(ComponentNumberFormatter& formatter, qint64 totalCount);

// The click count of a press: 2 for the press that makes a double click, else 1 (a third
// press in a row counts as 1 again).
int clickCountOf(const QMouseEvent* event);
