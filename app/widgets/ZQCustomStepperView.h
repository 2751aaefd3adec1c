#pragma once

#include "ZQCustomTextFields.h"
#include "ZQGradientViews.h"
#include "ZQHoverViews.h"

#include <QImage>
#include <QPushButton>

#include <limits>
#include <memory>
#include <optional>

// A number field with up and down arrows at its right edge: a double kept between a minimum
// and a maximum, stepped by `increment`, wrapping at the ends when `autorepeat` is set, and
// shown without decimals (halves to even). A vertical divider sets the arrows off the field and
// a horizontal one parts the two arrows. Editing is reported to `delegate` with the stepper as
// the field.
class ZQCustomStepperView : public ZQHoverView {
    Q_OBJECT
public:
    explicit ZQCustomStepperView(QWidget* parent = nullptr);

    QWidget* contentView() const { return m_contentView; }
    QWidget* backgroundView() const { return m_backgroundView; }
    ZQTextField* textField() const { return m_textField; }
    QPushButton* right_up_button() const { return m_up; }
    QPushButton* right_down_button() const { return m_down; }
    QWidget* right_v_line() const { return m_vLine; }
    QWidget* right_h_line() const { return m_hLine; }

    // Each divider's colour paints the divider; its size takes effect at the next layout.
    QColor horizontalDividerColor() const { return m_hColor; }
    void setHorizontalDividerColor(const QColor& color);
    QColor verticalDividerColor() const { return m_vColor; }
    void setVerticalDividerColor(const QColor& color);
    qreal horizontalDividerHeight = 1;
    qreal verticalDividerWidth = 1;
    // The arrows' images, when the catalogue has them; without them the arrows show as text.
    std::optional<QImage> upItemImage, downItemImage;

    ZQEdgeInsets contentInset;
    qreal contentOffset = 8;
    qreal itemWidth = 20;
    qreal itemHeight = 14;
    bool zqEnabled = true;
    double minValue = std::numeric_limits<double>::min();
    double maxValue = std::numeric_limits<double>::max();
    double increment = 1;
    bool autorepeat = true;
    double zqValue = 0;
    std::function<void(QPushButton*, ZQHoverAction)> rightHoverAction;
    std::weak_ptr<ZQTextFieldDelegate> delegate;

    void _right_up_button_action();
    void _right_down_button_action();
    // "%.f" of the C library in the C locale: no decimals, halves to the even neighbour.
    static QString formatted(double value);
    // Places the subviews for the current size and divider sizes.
    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showValue(double value);
    void typed();
    void editingStopped();

    QWidget* m_contentView;
    QWidget* m_backgroundView;
    ZQTextField* m_textField;
    QPushButton* m_up;
    QPushButton* m_down;
    QWidget* m_vLine;
    QWidget* m_hLine;
    QColor m_hColor, m_vColor;
    bool m_editing = false;
    bool m_keepingKeys = false;
    QString m_shown;
};
