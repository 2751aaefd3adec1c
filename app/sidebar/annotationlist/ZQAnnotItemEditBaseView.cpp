/*
 * Runs a small text editor with Cancel and confirm buttons, placed by hand instead of by a Qt
 * layout. The constructor creates the widgets and setUpUI then gives them their properties; later
 * changes go into those property objects and are followed by configProperty or reloadData. The
 * text lives in the text area's properties, which is also where the confirm button's enabled state
 * comes from. layoutParts has to follow whatever alters a size, a title or the buttons'
 * visibility.
 */
#include "sidebar/annotationlist/ZQAnnotItemEditBaseView.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "inputs/ComponentTextarea.h"
#include "shell/ZQAppStringsAndEvents.h"

namespace {
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 8;

std::shared_ptr<ComponentButtonProperty> textButton(const QString& title)
{
    return std::make_shared<ComponentButtonProperty>(componentButtonType::textPrimary, ComponentSize::s,
                                                     ComponentState::normal, false, false, false, false, title,
                                                     std::nullopt, false, QString());
}
}  // namespace

ZQAnnotItemEditBaseView::ZQAnnotItemEditBaseView(QWidget* parent)
    : QWidget(parent)
{
    contendView = new QWidget(this);
    editTextarea = new ComponentTextarea(contendView);
    editCancelBtn = new ComponentButton(contendView);
    editConfirmBtn = new ComponentButton(contendView);
    // Set before setUpUI, which reads it for the confirm button's title.
    m_editString = appLocalizedString(QStringLiteral("Reply"));
    setUpUI();
}

void ZQAnnotItemEditBaseView::setUpUI()
{
    // Properties already on the text area are reused, so a repeated call keeps the text they hold.
    auto area = editTextarea->properties() ? editTextarea->properties() : ComponentTextareaProperty::makeDefault();
    area->size = ComponentSize::s;
    area->placeholderString = appLocalizedString(QStringLiteral("Add Reply"));
    editTextarea->setProperties(area);
    editTextarea->configProperty(true);

    editCancelBtn->setProperties(textButton(appLocalizedString(QStringLiteral("Cancel"))));
    // Character 27 is Escape, so that key stands for Cancel.
    editCancelBtn->setKeyEquivalent(QString(QChar(27)));
    editCancelBtn->configProperty(true);
    editConfirmBtn->setProperties(textButton(m_editString));
    editConfirmBtn->configProperty(true);
    reloadButtonState();
    layoutParts();
}

void ZQAnnotItemEditBaseView::setEditString(const QString& title)
{
    m_editString = title;
    if (auto properties = editConfirmBtn->properties()) {
        properties->buttonText = title;
        editConfirmBtn->configProperty(true);
    }
    // The new title can change the confirm button's width, and Cancel is placed from that width.
    layoutParts();
}

QString ZQAnnotItemEditBaseView::text() const
{
    return editTextarea->properties() ? editTextarea->properties()->text : QString();
}

void ZQAnnotItemEditBaseView::setText(const QString& text)
{
    if (auto properties = editTextarea->properties())
        properties->text = text;
    editTextarea->reloadData();
}

void ZQAnnotItemEditBaseView::reloadButtonState()
{
    auto properties = editConfirmBtn->properties();
    if (!properties)
        return;
    properties->isDisabled = text().isEmpty();
    editConfirmBtn->reloadData();
}

void ZQAnnotItemEditBaseView::hideButtons(bool hidden)
{
    editCancelBtn->setHidden(hidden);
    editConfirmBtn->setHidden(hidden);
    // 40 is the 28 of the buttons, the 4 below them and 8 above.
    textareaBottomConst = hidden ? 4 : 40;
    layoutParts();
}

void ZQAnnotItemEditBaseView::layoutParts()
{
    contendView->setGeometry(rect());
    // With buttons, an editor 30 high would give 30 - 40 = -10, so the height is held at 0.
    editTextarea->setGeometry(0, 0, width(), std::max(0, height() - textareaBottomConst));
    const int y = height() - kButtonHeight - 4;
    // Placed from the right: in an editor 300 wide, a confirm button of 60 starts at 240, and a
    // Cancel of 40 is widened to 48 and starts at 300 - 60 - 8 - 48 = 184.
    const int confirmWidth = std::max(editConfirmBtn->width(), 48);
    const int cancelWidth = std::max(editCancelBtn->width(), 48);
    editConfirmBtn->setGeometry(width() - confirmWidth, y, confirmWidth, kButtonHeight);
    editCancelBtn->setGeometry(width() - confirmWidth - kButtonGap - cancelWidth, y, cancelWidth, kButtonHeight);
}

void ZQAnnotItemEditBaseView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}
