/*
 * Builds a clickable card from a box holding the mark, icon, texts and button, with a separate
 * frame widget laid over it. setup() creates the parts and must run before the card shows
 * anything; the theme and reload methods do nothing to parts that are not there yet. Clicks and
 * hovers arrive through the box's callbacks and are passed to the owner. The look comes from
 * `state`, which this code reads but does not change, so a click alone does not select the card.
 */
#include "stamps/ZQNSignatureConfigureOptionsView.h"

#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/ZQHoverViews.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentCheckBox.h"
#include "controls/ComponentCheckBoxProperty.h"
#include "theme/ComponentLibrary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

ComponentLibrary& theme() { return *ComponentLibrary::shared(); }

// A key that is missing or holds something other than a number gives 0, which means square
// corners.
double themeRadius(const char* key)
{
    const auto value = theme().getComponentValueFromKey(QString::fromLatin1(key));
    return value && value->isDouble() ? value->toDouble() : 0;
}

// The card's frame, drawn over its parts; the pointer goes through it to the card.
class OptionFrame : public QWidget {
public:
    explicit OptionFrame(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Nothing is erased behind the frame, so the card under it stays visible.
        setAttribute(Qt::WA_NoSystemBackground);
    }
    QColor colour;
    double radius = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colour, 1));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset puts the 1-wide pen on whole pixels: at width 200 the outline runs
        // from 0.5 to 199.5 and covers the first and last pixel columns, where an outline at 0 and
        // 200 would lose half its line outside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
};

}  // namespace

ZQNSignatureConfigureOptionsView::ZQNSignatureConfigureOptionsView(QWidget* parent) : BaseXibView(parent) {}

void ZQNSignatureConfigureOptionsView::setup()
{
    const double radius = themeRadius("radius/s");
    boxView = new ZQBox(this);
    boxView->cornerRadius = radius;
    boxView->canDoubleClick = false;
    // The owner hears of the hover first, so a `state` it sets in hoverCallback is already in the
    // redraw that follows.
    boxView->moveCallback = [this](bool entered, ZQBox* box) {
        if (hoverCallback)
            hoverCallback(entered, box);
        reloadData();
    };
    boxView->downCallback = [this](bool, ZQBox*, QMouseEvent*) {
        if (mouseDownAction)
            mouseDownAction();
    };

    radioButton = new ComponentRadio(boxView);
    radioButton->setProperties(std::make_shared<ComponentCheckBoxProperty>(
        ComponentSize::s, ComponentState::normal, false, false, QString(), componentCheckboxType::unselected));
    // A click on the mark is a click on the card.
    radioButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    iconImageView = new QLabel(boxView);
    iconImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleLabel = new QLabel(boxView);
    titleLabel->setFont(theme().getFontFromKey(QStringLiteral("mac/body-m-medium")));
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    subtitleLabel = new QLabel(boxView);
    subtitleLabel->setFont(theme().getFontFromKey(QStringLiteral("mac/body-s-regular")));
    subtitleLabel->setWordWrap(true);
    subtitleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    rightButton = new ComponentButton(boxView);
    rightButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::textPrimary, ComponentSize::xxs, ComponentState::normal, false, false, false, false,
        appLocalizedString(QStringLiteral("View Details")), std::nullopt, false, QString()));

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addWidget(titleLabel);
    texts->addWidget(subtitleLabel);
    auto* row = new QHBoxLayout(boxView);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    row->addWidget(radioButton, 0, Qt::AlignVCenter);
    row->addWidget(iconImageView, 0, Qt::AlignVCenter);
    // The texts take the stretch, so the subtitle wraps within what the mark, icon and button
    // leave over.
    row->addLayout(texts, 1);
    row->addWidget(rightButton, 0, Qt::AlignVCenter);
    // The button's own width for its title, with room on either side.
    rightButton->configProperty(true);
    const qreal titleWidth =
        ComponentButton::sizeOfString(rightButton->properties()->buttonText.value_or(QString()), rightButton->font(), 1e6)
            .width();
    // The wider of the button's own constraint and the title plus 16 wins, rounded up: a title
    // 56.3 wide with no constraint gives 72.3, so 73.
    setRightButtonWidthConstraint(int(std::ceil(std::max(rightButton->widthConstraint.value_or(0), titleWidth + 16))));

    auto* frame = new OptionFrame(this);
    frame->radius = radius;
    contentBox = frame;
    frame->raise();
    // This comes after the labels and the frame exist, since it colours them.
    updateUIThemeColor();
    reloadData();
}

int ZQNSignatureConfigureOptionsView::rightButtonWidthConstraint() const
{
    // setFixedWidth sets minimum and maximum alike, so the maximum is the width last set; 0 also
    // stands for a button that does not exist.
    return rightButton ? rightButton->maximumWidth() : 0;
}

void ZQNSignatureConfigureOptionsView::setRightButtonWidthConstraint(int width)
{
    if (rightButton)
        rightButton->setFixedWidth(std::max(0, width));
}

void ZQNSignatureConfigureOptionsView::updateUIThemeColor()
{
    const auto colour = [](QLabel* label, const char* key) {
        if (!label)
            return;
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, theme().getComponentColorFromKey(QString::fromLatin1(key)));
        label->setPalette(palette);
    };
    colour(titleLabel, "colorText/1");
    colour(subtitleLabel, "colorText/2");
    // The cast is unchecked: contentBox may hold only the OptionFrame made in setup(), or null.
    if (auto* frame = static_cast<OptionFrame*>(contentBox.data())) {
        frame->colour = theme().getComponentColorFromKey(QStringLiteral("colorBorder/3-default"));
        frame->update();
    }
    reloadData();
}

// Selected cards get the filled mark and the tinted box, hovered ones the fill alone; a state
// other than hover and pressed looks normal. The mark's type is changed in the shared properties
// object, so the radio has to be reloaded before it shows.
void ZQNSignatureConfigureOptionsView::reloadData()
{
    if (!boxView || !radioButton)
        return;
    QColor fill = Qt::transparent;
    componentCheckboxType mark = componentCheckboxType::unselected;
    switch (state) {
    case ComponentState::hover: fill = theme().getComponentColorFromKey(QStringLiteral("colorFill/hov-opacity")); break;
    case ComponentState::pressed:
        fill = theme().getComponentColorFromKey(QStringLiteral("colorPrimary/bg-opacity-dark"));
        mark = componentCheckboxType::selected;
        break;
    default: break;
    }
    boxView->setFillColor(fill);
    if (const auto properties = radioButton->properties())
        properties->checkboxType = mark;
    radioButton->reloadData();
}

// The box and the frame are in no layout of this view, so both are stretched over it by hand to
// stay aligned.
void ZQNSignatureConfigureOptionsView::resizeEvent(QResizeEvent* event)
{
    BaseXibView::resizeEvent(event);
    if (boxView)
        boxView->setGeometry(rect());
    if (contentBox)
        contentBox->setGeometry(rect());
}
