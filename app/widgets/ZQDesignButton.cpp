/*
 * Builds a push button from stacked widgets on first request and keeps it in step with the values
 * stored in the controller. One grid cell holds four layouts, which draw the text and pictures,
 * and a real QPushButton above them, which takes the input. Setters store their value, pass it to
 * the real button where it matters, and several then call refreshLook, which copies the look of
 * the current state into the labels. The box paints its own frame and background from shownState,
 * where hover and press are laid over the stored state. Sizes and spacings are read while the view
 * is built, so they must be set before the first call that reaches view().
 */
#include "ZQDesignButton.h"

#include "tools/images/ZQDrawnImages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QGridLayout>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

ZQDesignButton::ZQDesignButton(int64_t type, QObject* parent) : ZQDesignBase(parent)
{
    // When the lookup gives null, the main image keeps its initial value.
    if (const ZQDrawnImagePtr icon = ZQDrawnImages::imageNamed(QStringLiteral("ZQFileIcon")))
        _image = icon->representation(1);
    // Out-of-range types go to the nearest end, 9 to 5 and -1 to 0, so the switches below meet a
    // known type.
    buttonType = static_cast<DesignButtonType>(std::clamp<int64_t>(type, 0, 5));
}

ZQDesignButton::~ZQDesignButton()
{
    // A view that was put into a parent belongs to that parent. The QPointer reads null once the
    // parent has deleted it, so it is not deleted twice.
    if (m_view && !m_view->parent())
        delete m_view;
}

namespace {

// The real button: it takes the clicks, the keys and the tool tip, and carries the text for
// assistive tools; the layout under it draws what the user sees.
class ZQDesignHitButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // The base class painting is left out, or the button's text would appear a second time over
    // the labels. The focus frame is drawn here because it would be lost with it.
    void paintEvent(QPaintEvent*) override
    {
        if (!hasFocus())
            return;
        QPainter painter(this);
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    // The box behind paints the hover look from underMouse(), so it has to be repainted when the
    // pointer enters or leaves.
    void enterEvent(QEnterEvent* event) override
    {
        QPushButton::enterEvent(event);
        parentWidget()->update();
    }
    void leaveEvent(QEvent* event) override
    {
        QPushButton::leaveEvent(event);
        parentWidget()->update();
    }
};

QLabel* centredLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

ZQDesignButtonBox::ZQDesignButtonBox(ZQDesignButton* owner, QWidget* parent) : QFrame(parent), m_owner(owner) {}

// Hover and press replace just the normal state, on an enabled button whose owner allows hovering;
// a state such as selected or disabled is returned as it is.
ZQDesignTokenState ZQDesignButtonBox::shownState() const
{
    const ZQDesignTokenState state = m_owner->state();
    const QPushButton* button = m_owner->button();
    if (state != ZQDesignTokenState::normal || !button->isEnabled() || !m_owner->canHover)
        return state;
    // Press is tested before hover, because the pointer is usually over the button while it is
    // held down.
    if (button->isDown())
        return ZQDesignTokenState::act;
    return button->underMouse() ? ZQDesignTokenState::hov : state;
}

void ZQDesignButtonBox::paintEvent(QPaintEvent*)
{
    // The state's number is the index into the per-state design arrays.
    const size_t s = size_t(shownState());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = m_owner->borderWidth[s];
    const QColor border = m_owner->borderColor[s];
    // Qt draws a pen of width 0 as a thin line, so having no border needs NoPen.
    painter.setPen(width > 0 && border.alpha() > 0 ? QPen(border, width) : QPen(Qt::NoPen));
    painter.setBrush(m_owner->background[s]);
    // A pen is centred on its outline, so half its width would fall outside the widget. With a
    // width of 2, an 80 by 32 box is outlined at (1, 1) with 78 by 30.
    const qreal inset = width > 0 && border.alpha() > 0 ? width / 2 : 0;
    const qreal radius = m_owner->cornerRadius[s];
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
}

QWidget* ZQDesignButton::view()
{
    if (!m_view) {
        // Set before anything else is built: refreshLook below reaches view() again through
        // shownState and button(), and must find the view there.
        m_view = new QWidget;
        auto* fill = new QVBoxLayout(m_view);
        fill->setContentsMargins(0, 0, 0, 0);
        mainBox = new ZQDesignButtonBox(this, m_view);
        fill->addWidget(mainBox);
        // Installs the grid on mainBox, which the cast below relies on, so it has to run before
        // the button is added.
        buildLayouts();
        m_button = new ZQDesignHitButton(mainBox);
        m_button->setFlat(true);
        // A push button has a fixed height by default; expanding lets it cover the whole box, so
        // that clicks near the edges count too.
        m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_button->setMinimumSize(0, 0);
        m_button->setText(stringValue);
        // The button lies over the whole box, above the shown layout.
        static_cast<QGridLayout*>(mainBox->layout())->addWidget(m_button, 0, 0);
        m_button->raise();
        m_view->resize(int(width), int(height));
        // The action receives the target, or the real button when the target is null.
        connect(m_button, &QPushButton::clicked, this, [this] {
            if (_action)
                _action(_target ? _target.data() : static_cast<QObject*>(m_button.data()));
        });
        // The box chooses the pressed look from isDown(), so both changes need a repaint.
        connect(m_button, &QPushButton::pressed, mainBox, qOverload<>(&QWidget::update));
        connect(m_button, &QPushButton::released, mainBox, qOverload<>(&QWidget::update));
        refreshLook();
    }
    return m_view;
}

// Runs once per view, from view(). All the variants are created whatever the type, and the loops
// at the end show the ones that fit it.
void ZQDesignButton::buildLayouts()
{
    // The layouts lie in one cell; the type's is shown.
    auto* stack = new QGridLayout(mainBox);
    stack->setContentsMargins(0, 0, 0, 0);
    // Text only.
    textButtonBox = new QWidget(mainBox);
    textButtonlabel = centredLabel(textButtonBox);
    (new QHBoxLayout(textButtonBox))->addWidget(textButtonlabel);
    textButtonBox->layout()->setContentsMargins(int(textImage_paddingSpacing), 0, int(textImage_paddingSpacing), 0);
    stack->addWidget(textButtonBox, 0, 0);
    // Image only.
    imageButtonBox = new QWidget(mainBox);
    imageView1 = centredLabel(imageButtonBox);
    (new QHBoxLayout(imageButtonBox))->addWidget(imageView1);
    imageButtonBox->layout()->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(imageButtonBox, 0, 0);
    // Text and image, the image on one of four sides.
    textImageButtonBox = new QWidget(mainBox);
    auto* sides = new QGridLayout(textImageButtonBox);
    sides->setContentsMargins(0, 0, 0, 0);
    // Makes one arrangement and fills the public pointers passed by reference. The stretches at
    // both ends keep image and text together in the middle. With the default sizes a horizontal
    // one has 80 - 2 * 16 = 48 for its content, and the image's 20 and the gap of 8 leave 20 for
    // the text.
    const auto side = [&](QPointer<QWidget>& container, QPointer<QLabel>& image, QPointer<QLabel>& text, bool vertical,
                          bool imageFirst) {
        container = new QWidget(textImageButtonBox);
        QBoxLayout* line = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(container))
                                    : static_cast<QBoxLayout*>(new QHBoxLayout(container));
        line->setContentsMargins(vertical ? 0 : int(textImage_paddingSpacing), 0, vertical ? 0 : int(textImage_paddingSpacing), 0);
        line->setSpacing(int(textImage_itemSpacing));
        image = centredLabel(container);
        image->setFixedSize(int(textImage_imageWidth), int(textImage_imageHeight));
        text = centredLabel(container);
        line->addStretch();
        line->addWidget(imageFirst ? image.data() : text.data(), 0, Qt::AlignCenter);
        line->addWidget(imageFirst ? text.data() : image.data(), 0, Qt::AlignCenter);
        line->addStretch();
        sides->addWidget(container, 0, 0);
    };
    side(textImage_upView, textImage_upImageView, textImage_upTextfield, true, true);
    side(textImage_leftView, textImage_leftImageView, textImage_leftTextfield, false, true);
    side(textImage_downView, textImage_downImageView, textImage_downTextfield, true, false);
    side(textImage_rightView, textImage_rightImageView, textImage_rightTextfield, false, false);
    stack->addWidget(textImageButtonBox, 0, 0);
    // Radio: the mark, then the text.
    radioButtonBox = new QWidget(mainBox);
    auto* radio = new QHBoxLayout(radioButtonBox);
    radio->setContentsMargins(0, 0, 0, 0);
    radio->setSpacing(int(radio_label));
    radioButton_imageView = centredLabel(radioButtonBox);
    radioButton_imageView->setFixedSize(int(radio_imageWidth), int(radio_imageHeight));
    radioButton_label = centredLabel(radioButtonBox);
    radioButton_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    radio->addWidget(radioButton_imageView);
    radio->addWidget(radioButton_label, 1);
    stack->addWidget(radioButtonBox, 0, 0);
    for (QWidget* layout : {textButtonBox.data(), imageButtonBox.data(), textImageButtonBox.data(), radioButtonBox.data()})
        layout->setVisible(layout == shownLayout());
    // The side to show is found through the parent of the shown label: type 2 gives the left
    // label, whose parent is the left view. A null label, or one from another layout, hides all
    // four.
    for (QWidget* side : {textImage_upView.data(), textImage_leftView.data(), textImage_downView.data(),
                          textImage_rightView.data()})
        side->setVisible(shownLabel() && side == shownLabel()->parentWidget());
}

QWidget* ZQDesignButton::shownLayout() const
{
    switch (buttonType) {
    case DesignButtonType::type0:
        return textButtonBox;
    case DesignButtonType::type1:
        return imageButtonBox;
    case DesignButtonType::type5:
        return radioButtonBox;
    default:
        return textImageButtonBox;
    }
}

// Null for the image-only type and also before the view is built, so callers have to test it.
QLabel* ZQDesignButton::shownLabel() const
{
    switch (buttonType) {
    case DesignButtonType::type0:
        return textButtonlabel;
    case DesignButtonType::type1:
        return nullptr;
    case DesignButtonType::type2:
        return textImage_leftTextfield;
    case DesignButtonType::type3:
        return textImage_rightTextfield;
    case DesignButtonType::type4:
        return textImage_upTextfield;
    case DesignButtonType::type5:
        return radioButton_label;
    }
    return nullptr;
}

// Setters may run before the view exists; this then does nothing, and view() calls it at the end
// of building to catch up.
void ZQDesignButton::refreshLook()
{
    if (!mainBox)
        return;
    const ZQDesignTokenState state = mainBox->shownState();
    const size_t s = size_t(state);
    if (QLabel* label = shownLabel()) {
        label->setText(stringValue);
        label->setFont(font[s]);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, textColor[s]);
        label->setPalette(palette);
    }
    // Each image label gets the picture, shown or not, so no choice by type is needed here.
    const QPixmap picture = QPixmap::fromImage(imageFor(state));
    for (QLabel* image : {imageView1.data(), textImage_upImageView.data(), textImage_leftImageView.data(),
                          textImage_downImageView.data(), textImage_rightImageView.data(), radioButton_imageView.data()})
        image->setPixmap(picture);
    mainBox->update();
}

QPushButton* ZQDesignButton::button()
{
    view();
    return m_button;
}

// The tag is also put on the real button as a property, since an action without a target receives
// that button. Like the other setters that use button(), this builds the view if needed.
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

// Enabling writes the normal state over whatever was there, so a selected state has to be set
// again afterwards.
void ZQDesignButton::setEnabled(bool enabled)
{
    _enabled = enabled;
    button()->setEnabled(enabled);
    m_state = enabled ? ZQDesignTokenState::normal : ZQDesignTokenState::disabled;
    refreshLook();
}

// Put the view into a parent before showing it: a widget without one opens as a window of its own.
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

// The real button gets the text for assistive tools, the label through refreshLook for the screen.
void ZQDesignButton::setStringValue(const QString& text)
{
    stringValue = text;
    button()->setText(text);
    refreshLook();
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

// Nothing is stored here, so an unset disabled image follows later changes of the main one. With
// ignoreDisabledImage the main image wins even over one that was set.
QImage ZQDesignButton::image_disabled() const
{
    if (ignoreDisabledImage)
        return _image;
    return _image_disabled.value_or(_image);
}
