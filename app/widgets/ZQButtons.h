#pragma once

#include "ZQHoverViews.h"

#include <QColor>
#include <QFont>
#include <QPushButton>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

// A button that reports the pointer entering (true) and leaving (false) it.
class ZQButton : public QPushButton {
    Q_OBJECT
public:
    explicit ZQButton(QWidget* parent = nullptr);
    std::function<void(bool)> mouseMoveCallback;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// The same report, and a dark veil (black at 15 %) over the button while it is pressed, clipped
// to the corner radius its owner gives it (square without one).
class ZQCustomButton : public QPushButton {
    Q_OBJECT
public:
    explicit ZQCustomButton(QWidget* parent = nullptr);
    std::function<void(bool)> mouseMoveCallback;
    std::optional<qreal> cornerRadius;

    static QColor pressedOverlayColor() { return QColor(0, 0, 0, qRound(0.15 * 255)); }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// A button whose title reads as a link: underlined over its whole length.
class HyperLinkButton : public ZQButton {
    Q_OBJECT
public:
    explicit HyperLinkButton(QWidget* parent = nullptr);
    QString title() const { return text(); }
    void setTitle(const QString& title);
};

enum class ZQCoverAction { enter, move, exit };

// A button that reports enter, move and exit with the kind of event.
class ZQCoverButton : public QPushButton {
    Q_OBJECT
public:
    explicit ZQCoverButton(QWidget* parent = nullptr);
    std::function<void(ZQCoverButton*, ZQCoverAction)> coverAction;
    void updateTrackingAreas();
    const std::optional<ZQTrackingArea>& area() const { return m_area; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::optional<ZQTrackingArea> m_area;
};

// An icon, a title and a flat button over both that takes the clicks; a normal and a selected
// icon chosen by `state`, which the owner sets (a click does not change it).
class ZQImageTitleButton : public QWidget {
    Q_OBJECT
public:
    explicit ZQImageTitleButton(QWidget* parent = nullptr);

    std::function<void(ZQImageTitleButton*, QAbstractButton*)> action;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString imageName() const { return m_imageName; }
    // Sets the selected icon's name too.
    void setImageName(const QString& name);
    QString selectImageName() const { return m_selectImageName; }
    void setSelectImageName(const QString& name);
    bool isEnabled() const { return m_enabled; }
    void setIsEnabled(bool enabled);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    bool state() const { return m_state; }
    void setState(bool on);
    void reloadData();

    QLabel* iconImage() const { return m_iconImage; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QToolButton* contentButton() const { return m_contentButton; }
    // The name of the icon now shown.
    QString shownImageName() const { return m_state ? m_selectImageName : m_imageName; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void contentButtonAction();

    QLabel* m_iconImage;
    QLabel* m_titleLabel;
    QToolButton* m_contentButton;
    QString m_title;
    QString m_imageName;
    QString m_selectImageName;
    bool m_enabled = true;
    QFont m_font;
    QColor m_textColor;
    bool m_state = false;
};

// Places a button's image and title as one centred group: the group counts a gap of 8 between
// them, the title is drawn 4 after the image.
class ZQButtomCell {
public:
    static QRectF imageRect(const QSizeF& image, const QSizeF& title, const QSizeF& controlBounds,
                            qreal controlFrameHeight);
    static QRectF titleRect(const QSizeF& image, const QSizeF& title, const QSizeF& controlBounds);
    // Draws the button's icon and text into those rectangles.
    static void draw(QPainter& painter, const QAbstractButton& button);
};
