/*
 * Builds the bar of an edit mode and turns clicks in it into delegate calls. All four buttons lead
 * to buttonClicked; a change between templates and adding then passes through changeEditSubType,
 * which stores the mode, tells the delegate and redraws. Events of the page chooser end in
 * tellPageRange, and the owner reads the choice back through validPageString, pageRangeType and
 * pageRangeString. An owner that sets editType, editSubType or applyEnable itself has to call
 * reloadData for the bar to show it.
 */
#include "pages/ZQEditToolbarView.h"

#include "controls/ComponentButton.h"
#include "document/TPDFDocument.h"
#include "panels/ZQPanelImages.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStringList>

#include <algorithm>

namespace {

constexpr int kBarHeight = 48;

// Gives the English text that serves as the key for appLocalizedString. The empty result for none
// tells reloadData to keep the title it has.
QString titleFor(ZQPDFEditModeType type)
{
    switch (type) {
    case ZQPDFEditModeType::watermark: return QStringLiteral("Add Watermark");
    case ZQPDFEditModeType::background: return QStringLiteral("Add Background");
    case ZQPDFEditModeType::headerFooter: return QStringLiteral("Add Header & Footer");
    case ZQPDFEditModeType::bates: return QStringLiteral("Add Bates Numbers");
    case ZQPDFEditModeType::none: break;
    }
    return QString();
}

ComponentButton* makeButton(QWidget* parent, componentButtonType type, const QString& key, std::optional<QImage> icon,
                            bool keepPressed)
{
    auto* button = new ComponentButton(parent);
    // std::move only binds a reference here, so icon.has_value() still sees the image whichever
    // argument is evaluated first. keepPressed is set for Templates and Add, which show a mode,
    // and not for Apply and Exit, which are single actions.
    button->setProperties(std::make_shared<ComponentButtonProperty>(
        type, ComponentSize::xs, ComponentState::normal, false, false, icon.has_value(), false,
        appLocalizedString(key), std::move(icon), keepPressed, QString()));
    button->setFixedHeight(28);
    return button;
}

// Writes the state into the button's properties and then reloads the button, which also brings out
// other properties changed just before, such as the Add button's text.
void setPressed(ComponentButton* button, bool pressed)
{
    button->properties()->state = pressed ? ComponentState::pressed : ComponentState::normal;
    button->reloadData();
}

void setButtonDisabled(ComponentButton* button, bool disabled)
{
    button->properties()->isDisabled = disabled;
    button->reloadData();
}

}  // namespace

ZQEditToolbarView::ZQEditToolbarView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("editToolbarView"));
    setFixedHeight(kBarHeight);
    m_contendView = new QWidget(this);
    m_contendView->setObjectName(QStringLiteral("editToolbarContent"));
    m_contendView->setAttribute(Qt::WA_StyledBackground);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_contendView);
    auto* row = new QHBoxLayout(m_contendView);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    m_titleLabel = new QLabel(m_contendView);
    m_pageRangeSelectView = BaseXibView::create<ZQPageRangeSelectView>();
    m_pageRangeSelectView->setParent(m_contendView);
    m_pageRangeSelectView->setFixedWidth(200);
    m_templateButton = makeButton(m_contendView, componentButtonType::textGrayOpacity, QStringLiteral("Templates"),
                                  std::nullopt, true);
    // The text is a starting value; reloadData replaces it with the title of the actual editType.
    m_addButton = makeButton(m_contendView, componentButtonType::textGrayOpacity, QStringLiteral("Add Watermark"),
                             ZQPanelImages::image(QStringLiteral("toolbar_plus")), true);
    auto* divider = new QWidget(m_contendView);
    divider->setObjectName(QStringLiteral("sepDivider"));
    divider->setFixedSize(1, 20);
    m_applyButton = makeButton(m_contendView, componentButtonType::primary, QStringLiteral("Apply"), std::nullopt, false);
    m_exitButton = makeButton(m_contendView, componentButtonType::default_, QStringLiteral("Exit"), std::nullopt, false);
    row->addWidget(m_titleLabel);
    row->addStretch();
    row->addWidget(m_pageRangeSelectView);
    row->addWidget(divider);
    for (ComponentButton* button : {m_templateButton, m_addButton, m_applyButton, m_exitButton}) {
        row->addWidget(button);
        button->setTarget(this, [this](ComponentButton* sender) { buttonClicked(sender); });
    }
    setupProperty();
    // The chooser is put on all pages before this bar becomes its delegate, so the starting choice
    // is not reported as a user's change.
    m_pageRangeSelectView->pageSelectView()->selectItemAtIndex(ZQPageRangeSelectView::allPages, false);
    m_pageRangeSelectView->delegate = this;
}

void ZQEditToolbarView::setupProperty()
{
    // Add is left out because its text depends on editType and is set in reloadData.
    for (ComponentButton* button : {m_templateButton, m_applyButton, m_exitButton}) {
        button->properties()->buttonText = appLocalizedString(button->properties()->englishTitle.value_or(QString()));
        button->setMinimumWidth(72);
    }
    // Overrides the 72 just set in the loop for this button.
    m_templateButton->setMinimumWidth(96);
    m_addButton->setMinimumWidth(150);
    updateUIThemeColor();
}

void ZQEditToolbarView::updateUIThemeColor()
{
    // Colours and font are looked up on each call, so a change of theme shows once this has run
    // again. The selectors name their widgets, which keeps the backgrounds off the other children.
    ComponentLibrary* theme = ComponentLibrary::shared();
    m_contendView->setStyleSheet(
        QStringLiteral("#editToolbarContent { background: %1; } #sepDivider { background: %2; }")
            .arg(theme->getComponentColorFromKey(QStringLiteral("colorBg/layout-middle")).name(QColor::HexArgb),
                 theme->getComponentColorFromKey(QStringLiteral("colorBorder/3-default")).name(QColor::HexArgb)));
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, theme->getComponentColorFromKey(QStringLiteral("colorText/1")));
    m_titleLabel->setPalette(palette);
    m_titleLabel->setFont(theme->font(QStringLiteral("mac/body-m-medium")));
}

void ZQEditToolbarView::reloadData()
{
    // For an editType without a title, the label, the Add button's text and its width stay as they
    // were.
    const QString title = titleFor(editType);
    if (!title.isEmpty()) {
        m_titleLabel->setText(appLocalizedString(title));
        m_addButton->properties()->buttonText = appLocalizedString(title);
        // The longer titles ("Add Header & Footer") keep their last letters.
        const QFont font = ComponentLibrary::shared()->font(QStringLiteral("mac/body-m-medium"));
        // Text 130 wide asks for 130 + 48 = 178, while text 90 wide would need only 138 and gets
        // the minimum of 150.
        m_addButton->setMinimumWidth(std::max(150, QFontMetrics(font).horizontalAdvance(appLocalizedString(title)) + 48));
    }
    m_pageRangeSelectView->setEnabled(editType != ZQPDFEditModeType::none);
    setPressed(m_templateButton, editSubType == ZQPDFEditSubModeType::templates);
    // Editing counts as the Add side, so Add looks pressed in both modes and Templates in neither.
    setPressed(m_addButton, editSubType == ZQPDFEditSubModeType::add || editSubType == ZQPDFEditSubModeType::edit);
    setButtonDisabled(m_applyButton, !applyEnable);
}

void ZQEditToolbarView::buttonClicked(ComponentButton* sender)
{
    // A click on the button of the mode already shown changes nothing but still calls reloadData,
    // so that both buttons follow editSubType again whatever the click did to their look.
    if (sender == m_templateButton) {
        if (editSubType != ZQPDFEditSubModeType::templates)
            changeEditSubType(ZQPDFEditSubModeType::templates);
        else
            reloadData();
    } else if (sender == m_addButton) {
        // Only leaving edit for add needs consent; without a delegate it is granted. On refusal
        // editSubType stays edit and the redraw restores the buttons. From templates or none, Add
        // switches at once.
        if (editSubType == ZQPDFEditSubModeType::edit && delegate && !delegate->zqEditToolbarViewDidModeChangeEnable(this)) {
            reloadData();
            return;
        }
        if (editSubType != ZQPDFEditSubModeType::add)
            changeEditSubType(ZQPDFEditSubModeType::add);
        else
            reloadData();
    } else if (sender == m_applyButton) {
        // The flag is tested here as well as in the button's look, so a click is not reported if
        // applyEnable was cleared without a reloadData.
        if (applyEnable && delegate)
            delegate->zqEditToolbarViewDidChooseApply(this);
    } else if (sender == m_exitButton) {
        if (delegate)
            delegate->zqEditToolbarViewDidChooseExit(this);
    }
}

void ZQEditToolbarView::changeEditSubType(ZQPDFEditSubModeType type)
{
    // The new mode is stored before the delegate is told, so the delegate reads the new value. The
    // redraw comes last and thus picks up what the delegate changed in the meantime, for example
    // applyEnable.
    editSubType = type;
    if (delegate)
        delegate->zqEditToolbarViewDidUpdateMode(this);
    reloadData();
}

std::optional<QString> ZQEditToolbarView::validPageString(const std::shared_ptr<TPDFDocument>& document,
                                                          int64_t current) const
{
    if (!document)
        return std::nullopt;
    // The chooser gives page numbers from one, and the result holds indexes from zero: 1, 3 and 12
    // in a document of 10 pages become 0,2 because 12 is dropped. For the current page the
    // caller's value is used unchanged and unchecked, so it must already be a zero-based index of
    // this document.
    const auto [pages, isCurrent] = m_pageRangeSelectView->selectedFileAttribute(document);
    QStringList indexes;
    if (isCurrent) {
        indexes << QString::number(current);
    } else {
        for (int64_t page : pages)
            if (page >= 1 && page <= int64_t(document->pageCount()))
                indexes << QString::number(page - 1);
    }
    if (indexes.isEmpty())
        return std::nullopt;
    return indexes.join(QLatin1Char(','));
}

int ZQEditToolbarView::pageRangeType() const
{
    return m_pageRangeSelectView->pageSelectView()->indexOfSelect();
}

QString ZQEditToolbarView::pageRangeString() const
{
    // Reads the same property that selectPageRange writes, so a stored text comes back as it was;
    // a missing text reads as empty.
    return m_pageRangeSelectView->pageSelectView()->properties()->text.value_or(QString());
}

void ZQEditToolbarView::selectPageRange(int64_t type, const std::optional<QString>& text)
{
    ComponentSelect* select = m_pageRangeSelectView->pageSelectView();
    // A stored value outside the chooser's list, such as -1, falls back to all pages. This also
    // bounds the number before it is narrowed to int.
    if (type < 0 || type > ZQPageRangeSelectView::typedRange)
        type = ZQPageRangeSelectView::allPages;
    select->selectItemAtIndex(int(type), true);
    if (type == ZQPageRangeSelectView::typedRange) {
        // The property is what pageRangeString reads, and resetText is given the same text for the
        // control itself. Both come after the selection, and tellPageRange after them, so an owner
        // asking for the range at that moment gets the stored text.
        select->properties()->text = text.value_or(QString());
        select->resetText(text.value_or(QString()));
        tellPageRange();
    }
}

void ZQEditToolbarView::zqPageRangeSelectViewDidClickedItem(ZQPageRangeSelectView*, std::shared_ptr<ComponentMenuitemProperty>)
{
    tellPageRange();
}

void ZQEditToolbarView::zqPageRangeSelectViewDidSelectTextEndEditing(ZQPageRangeSelectView*, ComponentSelect*)
{
    tellPageRange();
}

// The common end of both chooser callbacks and of selectPageRange; without a delegate the change
// is simply kept in the chooser.
void ZQEditToolbarView::tellPageRange()
{
    if (delegate)
        delegate->zqEditToolbarViewDidPageRangeUpdate(this);
}

void ZQEditToolbarView::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // A press on a free part of the bar takes the focus from whichever widget of the window holds
    // it, so a line edit being typed in finishes its editing.
    if (QWidget* focused = window() ? window()->focusWidget() : nullptr)
        focused->clearFocus();
}
