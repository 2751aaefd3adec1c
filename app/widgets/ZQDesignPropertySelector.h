#pragma once

#include "tools/ZQDesignBase.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

// The round colour swatch: filled with its colour, a red slash when no colour is chosen.
class ZQDesignPropertyColorBox : public QFrame {
    Q_OBJECT
public:
    explicit ZQDesignPropertyColorBox(QWidget* parent = nullptr) : QFrame(parent) {}
    bool isClear = false;
    QColor fillColor = Qt::transparent;
    QColor borderColor = Qt::transparent;
    qreal borderWidth = 0;
    qreal cornerRadius = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The tile frame whose look follows the selector's state.
class ZQDesignPropertyTile : public QFrame {
    Q_OBJECT
public:
    explicit ZQDesignPropertyTile(QWidget* parent = nullptr) : QFrame(parent) {}
    QColor fillColor = Qt::transparent;
    QColor borderColor = Qt::transparent;
    qreal borderWidth = 1;
    qreal cornerRadius = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};

enum class PropertySelectorType : int { image = 0, color = 1, none = 2 };

// A swatch tile of the property panels: an icon or a colour swatch in a box, a button over it,
// and a look per state applied by updateUI.
class ZQDesignPropertySelector : public ZQDesignBase {
    Q_OBJECT
public:
    explicit ZQDesignPropertySelector(int type, QObject* parent = nullptr);
    ~ZQDesignPropertySelector() override;

    QWidget* view();
    ZQDesignPropertyTile* mainBox() { view(); return m_mainBox; }
    QPushButton* button() { view(); return m_button; }
    QLabel* icon() { view(); return m_icon; }
    ZQDesignPropertyColorBox* iconBox() { view(); return m_iconBox; }

    PropertySelectorType propertySelectorType = PropertySelectorType::image;
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& color);
    ZQDesignTokenState state = ZQDesignTokenState::normal;

    void setImage(const QImage& image);
    void setImage_hov(const QImage& image);
    void setImage_sel(const QImage& image);
    QImage image_hov();
    QImage image_sel();
    void setImage_disabled(const QImage& image) { _image_disabled = image; }
    void setAction(std::function<void(QObject*)> action) { _action = std::move(action); }
    void setTarget(QObject* target);

    void updateUI();

private:
    void showIcon(const std::optional<QImage>& image);

    QPointer<QWidget> m_view;
    ZQDesignPropertyTile* m_mainBox = nullptr;
    QPushButton* m_button = nullptr;
    QLabel* m_icon = nullptr;
    ZQDesignPropertyColorBox* m_iconBox = nullptr;
    QColor m_fillColor = Qt::transparent;
};
