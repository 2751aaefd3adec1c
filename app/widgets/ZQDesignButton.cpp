#include "ZQDesignButton.h"

#include "tools/images/ZQDrawnImages.h"

#include <QVBoxLayout>

ZQDesignButton::ZQDesignButton(int64_t type, QObject* parent) : ZQDesignBase(parent)
{
    if (const ZQDrawnImagePtr icon = ZQDrawnImages::imageNamed(QStringLiteral("ZQFileIcon")))
        _image = icon->representation(1);
    buttonType = static_cast<DesignButtonType>(std::clamp<int64_t>(type, 0, 5));
}

ZQDesignButton::~ZQDesignButton()
{
    if (m_view && !m_view->parent())
        delete m_view;
}

QWidget* ZQDesignButton::view()
{
    if (!m_view) {
        m_view = new QWidget;
        auto* fill = new QVBoxLayout(m_view);
        fill->setContentsMargins(0, 0, 0, 0);
        m_button = new QPushButton(m_view);
        m_button->setText(stringValue);
        fill->addWidget(m_button);
        m_view->resize(int(width), int(height));
        connect(m_button, &QPushButton::clicked, this, [this] {
            if (_action)
                _action(_target ? _target.data() : static_cast<QObject*>(m_button.data()));
        });
    }
    return m_view;
}

QPushButton* ZQDesignButton::button()
{
    view();
    return m_button;
}

void ZQDesignButton::setTag(int64_t tag)
{
    m_tag = tag;
    button()->setProperty("tag", QVariant::fromValue(tag));
}

void ZQDesignButton::setAction(std::function<void(QObject*)> action)
{
    _action = std::move(action);
}

void ZQDesignButton::setTarget(QObject* target)
{
    // A nil target is stored and not passed on: the button keeps the one it had.
    _target = target;
    if (target)
        button()->setProperty("target", QVariant::fromValue(target));
}

void ZQDesignButton::setEnabled(bool enabled)
{
    _enabled = enabled;
    button()->setEnabled(enabled);
    m_state = enabled ? ZQDesignTokenState::normal : ZQDesignTokenState::disabled;
}

void ZQDesignButton::setIsHidden(bool hidden)
{
    _isHidden = hidden;
    view()->setVisible(!hidden);
}

void ZQDesignButton::setToolTip(const QString& text)
{
    _toolTip = text;
    if (!text.isEmpty())
        button()->setToolTip(text);
}

void ZQDesignButton::setStringValue(const QString& text)
{
    stringValue = text;
    button()->setText(text);
}

QImage ZQDesignButton::image_sel()
{
    if (!_image_sel)
        _image_sel = _image;
    return *_image_sel;
}

QImage ZQDesignButton::image_checked()
{
    if (!_image_checked)
        _image_checked = _image;
    return *_image_checked;
}

QImage ZQDesignButton::image_checkeddis()
{
    if (!_image_checkeddis)
        _image_checkeddis = _image;
    return *_image_checkeddis;
}

QImage ZQDesignButton::image_disabled() const
{
    if (ignoreDisabledImage)
        return _image;
    return _image_disabled.value_or(_image);
}
