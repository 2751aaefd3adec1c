#pragma once

#include "tools/ZQDesignBase.h"

#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

class QLabel;
class QStackedLayout;
class ZQDesignButton;

// The design button's outer box: drawn in the look its button keeps for the state it is in (the
// hover and pressed looks while the pointer is over it or presses it).
class ZQDesignButtonBox : public QFrame {
    Q_OBJECT
public:
    ZQDesignButtonBox(ZQDesignButton* owner, QWidget* parent);
    // The state whose look shows now.
    ZQDesignTokenState shownState() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ZQDesignButton* m_owner;
};

// The design system's push button as a small controller: it keeps the design values and
// forwards the control attributes (tag, action, target, enabled, tool tip) to the one real
// button in its view. Made only with a type, which picks the layout: 0 text, 1 image, 2 image
// left of the text, 3 image right of it, 4 image above it, 5 a radio mark before the text. The
// real button lies over the layout and takes the clicks; the layout draws the text and images.
class ZQDesignButton : public ZQDesignBase {
    Q_OBJECT
public:
    explicit ZQDesignButton(int64_t type, QObject* parent = nullptr);
    ~ZQDesignButton() override;

    // The view and the real button inside it; made on first request.
    QWidget* view();
    QPushButton* button();

    // The layouts' parts; made with the view.
    QPointer<ZQDesignButtonBox> mainBox;
    QPointer<QWidget> textButtonBox, imageButtonBox, textImageButtonBox;
    QPointer<QLabel> textButtonlabel, imageView1;
    QPointer<QWidget> textImage_upView, textImage_leftView, textImage_downView, textImage_rightView;
    QPointer<QLabel> textImage_upImageView, textImage_leftImageView, textImage_downImageView, textImage_rightImageView;
    QPointer<QLabel> textImage_upTextfield, textImage_leftTextfield, textImage_downTextfield, textImage_rightTextfield;
    QPointer<QWidget> radioButtonBox;
    QPointer<QLabel> radioButton_imageView, radioButton_label;
    // The layout the type shows.
    QWidget* shownLayout() const;
    // The label that shows the text in the shown layout; none for the image-only layout.
    QLabel* shownLabel() const;

    float height = 32;
    float width = 80;
    float textImage_imageWidth = 20;
    float textImage_imageHeight = 20;
    float textImage_paddingSpacing = 16;
    float textImage_itemSpacing = 8;
    double radio_imageWidth = 16;
    double radio_imageHeight = 16;
    double radio_label = 8;
    bool ignoreDisabledImage = false;

    int64_t tag() const { return m_tag; }
    void setTag(int64_t tag);
    std::function<void(QObject*)> action() const { return _action; }
    void setAction(std::function<void(QObject*)> action);
    QObject* target() const { return _target; }
    void setTarget(QObject* target);
    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);
    bool isHidden() const { return _isHidden; }
    void setIsHidden(bool hidden);
    QString toolTip() const { return _toolTip; }
    void setToolTip(const QString& text);
    ZQDesignTokenState state() const { return m_state; }
    void setState(ZQDesignTokenState state)
    {
        m_state = state;
        refreshLook();
    }
    void setStringValue(const QString& text);

    QImage image() const { return _image; }
    void setImage(const QImage& image)
    {
        _image = image;
        refreshLook();
    }
    QImage image_hov() const { return _image_hov.value_or(_image); }
    QImage image_act() const { return _image_act.value_or(_image); }
    // Unset, these three keep the main image of their first reading.
    QImage image_sel();
    QImage image_checked();
    QImage image_checkeddis();
    QImage image_disabled() const;
    void setImage_hov(const QImage& image) { _image_hov = image; }
    void setImage_act(const QImage& image) { _image_act = image; }
    void setImage_sel(const QImage& image) { _image_sel = image; }
    void setImage_checked(const QImage& image) { _image_checked = image; }
    void setImage_checkeddis(const QImage& image) { _image_checkeddis = image; }
    void setImage_disabled(const QImage& image) { _image_disabled = image; }

    virtual void updateUI() {}
    virtual void initDefaultValue() {}

private:
    void buildLayouts();
    // The state's text colour, font and image on the shown layout, and the box redrawn.
    void refreshLook();

    QPointer<QWidget> m_view;
    QPointer<QPushButton> m_button;
    int64_t m_tag = 0;
    ZQDesignTokenState m_state = ZQDesignTokenState::normal;
};
