#pragma once

#include "tools/ZQDesignBase.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

// The design system's push button as a small controller: it keeps the design values and
// forwards the control attributes (tag, action, target, enabled, tool tip) to the one real
// button in its view. Made only with a type.
class ZQDesignButton : public ZQDesignBase {
    Q_OBJECT
public:
    explicit ZQDesignButton(int64_t type, QObject* parent = nullptr);
    ~ZQDesignButton() override;

    // The view and the real button inside it; made on first request.
    QWidget* view();
    QPushButton* button();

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
    void setState(ZQDesignTokenState state) { m_state = state; }
    void setStringValue(const QString& text);

    QImage image() const { return _image; }
    void setImage(const QImage& image) { _image = image; }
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
    QPointer<QWidget> m_view;
    QPointer<QPushButton> m_button;
    int64_t m_tag = 0;
    ZQDesignTokenState m_state = ZQDesignTokenState::normal;
};
