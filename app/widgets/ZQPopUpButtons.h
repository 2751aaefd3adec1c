#pragma once

#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QRectF>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

// A colour of the app's catalogue by name, or the hex fallback when the catalogue lacks it.
QColor ZQNamedColor(const QString& name, const QString& fallbackHex);

enum class ZQPopUpButtonType : int { imageAndTitle = 0, downArrow = 1, upDownArrow = 2, unbordered = 3 };

// The frame of a pop-up or combo box cell centred for its font: inset at top and bottom by
// floor(height / 2 - (ascender + descender)), with the descender negative.
namespace ZQPopUpButtonCell {
QRectF centredFrame(const QRectF& frame, qreal ascender, qreal descender);
}

// A pop-up button with the app's thin rounded border and arrow, and in the image-and-title style a
// leading image with the selected title drawn over its own background.
class ZQPopUpButton : public QComboBox {
    Q_OBJECT
public:
    explicit ZQPopUpButton(QWidget* parent = nullptr);

    std::optional<QImage> buttonImage;
    ZQPopUpButtonType type() const { return m_type; }
    // Applies the border for the bordered styles; the unbordered one leaves an earlier border.
    void setType(ZQPopUpButtonType type);
    bool hasBorder() const { return m_bordered; }

    static QString arrowImageName(ZQPopUpButtonType type);
    // Where the arrow's 16 x 16 goes in bounds `b`.
    static QRectF arrowRect(const QRectF& b);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ZQPopUpButtonType m_type = ZQPopUpButtonType::upDownArrow;
    bool m_bordered = false;
};

// An editable combo box whose arrow patch is drawn inside the rectangle its owner gives.
class ZQComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ZQComboBox(QWidget* parent = nullptr);
    QRectF comboxRect;

    // The patch's background and its arrow for the given `comboxRect`.
    static QRectF patchRect(const QRectF& comboxRect);
    static QRectF patchArrowRect(const QRectF& comboxRect);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A borderless line of the pop-up menu: accent background and white title while hovered
// (enabled only) or on, clear background and the label colour otherwise.
class ZQPopMenuButton : public QPushButton {
    Q_OBJECT
public:
    explicit ZQPopMenuButton(const QString& title = QString(), QWidget* parent = nullptr);

    bool state() const { return m_on; }
    void setState(bool on);
    bool isHighlightedLook() const { return m_highlighted; }
    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void applyLook(bool highlighted);

    bool m_on = false;
    bool m_highlighted = false;
};

// What the pop-up menu asks for each line.
class ZQCustomButtonPopMenuViewControllerDataSources {
public:
    virtual ~ZQCustomButtonPopMenuViewControllerDataSources() = default;
    virtual int numberOfLine() = 0;
    virtual QString stringForLineAt(int index) = 0;
    virtual std::optional<QImage> imageForLineAt(int) { return std::nullopt; }
    virtual bool itemEnableAt(int index) = 0;
    virtual bool needInsertSeperateLineAt(int index) = 0;
    virtual bool needHightLightLineAt(int index) = 0;
};

class ZQCustomButtonPopMenuViewControllerDelegate {
public:
    virtual ~ZQCustomButtonPopMenuViewControllerDelegate() = default;
    virtual void customViewButtonPopDidSelectIndex(int index) = 0;
};

// A column of borderless buttons and separators asked from a data source once, when the view
// loads; a click reports the line's index to the delegate.
class ZQCustomButtonPopMenuViewController : public QWidget {
    Q_OBJECT
public:
    explicit ZQCustomButtonPopMenuViewController(QWidget* parent = nullptr);

    std::weak_ptr<ZQCustomButtonPopMenuViewControllerDataSources> dataSources;
    std::weak_ptr<ZQCustomButtonPopMenuViewControllerDelegate> delegate;

    void viewDidLoad();
    void buttonClicked(QAbstractButton* sender);

private:
    QVBoxLayout* m_column;
};
