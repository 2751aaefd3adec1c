/*
 * Builds the redaction bar from a constant table of five entries and reports clicks to the
 * delegate by button index. The buttons are created lazily: button(), refreshButtons() and
 * layoutButtons() go through makeButtons() first, so they can be called in any order. A click runs
 * the target set there, which calls buttonClicked() and from it the delegate. Table order drives
 * the layout, while the index stored on each button drives lookup and reporting.
 */
#include "toolbar/ZQRedactToolbarController.h"

#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "toolbar/ZQToolbarItem.h"

#include <QEvent>

namespace {
struct RedactButton {
    int index;
    const char* title;
    const char* identifier;
    componentButtonType type;
};

// In the order they stand on the bar, left to right.
const RedactButton kButtons[] = {
    {ZQRedactToolbarController::mark, "Mark for Redaction", "ZQPDFToolbar_protect_redact_Identifier", componentButtonType::textGray},
    {ZQRedactToolbarController::whiteOut, "White-out", "ZQPDFToolbar_protect_redactWhite_Identifier", componentButtonType::textGray},
    {ZQRedactToolbarController::properties, "Properties", "ZQPDFToolbar_protect_redact_Property_Identifier", componentButtonType::default_},
    {ZQRedactToolbarController::apply, "Apply", "ZQPDFToolbar_protect_redact_Apply_Identifier", componentButtonType::primary},
    {ZQRedactToolbarController::exit, "Exit", "ZQPDFToolbar_protect_redact_Exit_Identifier", componentButtonType::default_},
};
}  // namespace

ZQRedactToolbarController::ZQRedactToolbarController() : m_view(new QWidget)
{
    m_view->setObjectName(QStringLiteral("ZQRedactToolbarView"));
    m_view->setAutoFillBackground(true);
    m_view->installEventFilter(new ZQToolbarLayoutWatcher(this, [this] { layoutButtons(); }));
}

void ZQRedactToolbarController::makeButtons() const
{
    // Made when first asked for: every tab's toolbar has this bar, few ever show it.
    if (!m_buttons.isEmpty())
        return;
    // The method is const so that button() can be, but the click target calls the non-const
    // buttonClicked(), hence the cast.
    auto* self = const_cast<ZQRedactToolbarController*>(this);
    for (const RedactButton& entry : kButtons) {
        auto* button = new ComponentButton(m_view);
        auto record = std::make_shared<ComponentButtonProperty>(
            entry.type, ComponentSize::s, ComponentState::normal, false, false, false, false,
            appLocalizedString(QString::fromLatin1(entry.title)), std::nullopt, false, QString::fromLatin1(entry.identifier));
        // The English title stays on the record as the translation key, so refreshButtons() can
        // translate again after a language change.
        record->englishTitle = QString::fromLatin1(entry.title);
        button->setProperties(record);
        button->setProperty("redactIndex", entry.index);
        const int index = entry.index;
        button->setTarget(self, [self, index](ComponentButton*) { self->buttonClicked(index); });
        // Qt leaves a child hidden when it is added to a parent that is already visible, so it
        // must be shown by hand.
        if (m_view->isVisible())
            button->show();
        m_buttons.append(button);
    }
}

ZQRedactToolbarController::~ZQRedactToolbarController()
{
    // A parented view is deleted by its parent, and the QPointer is null if that has already
    // happened.
    if (m_view && !m_view->parent())
        delete m_view.data();
}

ComponentButton* ZQRedactToolbarController::button(int index) const
{
    makeButtons();
    for (ComponentButton* button : m_buttons)
        if (button->property("redactIndex").toInt() == index)
            return button;
    // An index that is not in the table gives null.
    return nullptr;
}

void ZQRedactToolbarController::buttonClicked(int index)
{
    if (auto* target = dynamic_cast<ZQRedactToolbarControllerDelegate*>(delegate.data()))
        target->redactToolbarControllerDidButtonClickWithController(this, index);
}

void ZQRedactToolbarController::refreshButtons()
{
    makeButtons();
    for (ComponentButton* button : m_buttons) {
        const auto record = button->properties();
        record->state = ComponentState::normal;
        if (record->englishTitle)
            record->buttonText = appLocalizedString(*record->englishTitle);
        button->reloadData();
    }
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Window, ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBg/layout-middle")));
    m_view->setPalette(palette);
    // Placed last, because new text may change the widths that the layout reads.
    layoutButtons();
}

void ZQRedactToolbarController::layoutButtons()
{
    makeButtons();
    // The marking tools from the left edge, the document actions against the right edge.
    const qreal height = m_view->height();
    // Positions come from table order: entries 0 and 1 go left, the rest are placed from the right
    // edge inwards. On a bar 600 wide, a last button 60 wide spans 524 to 584 and the next one
    // ends at 512. Reordering the table moves buttons between the groups.
    qreal left = 16;
    for (int i = 0; i < 2; ++i) {
        ComponentButton* button = m_buttons[i];
        const qreal width = std::max<qreal>(button->properties()->propertyInfo->viewWidth, 28);
        button->setGeometry(QRectF(left, height * 0.5 - 14, width, 28).toRect());
        left += width + 12;
    }
    qreal right = m_view->width() - 16;
    for (int i = int(m_buttons.size()) - 1; i >= 2; --i) {
        ComponentButton* button = m_buttons[i];
        const qreal width = std::max<qreal>(button->properties()->propertyInfo->viewWidth, 28);
        right -= width;
        button->setGeometry(QRectF(right, height * 0.5 - 14, width, 28).toRect());
        right -= 12;
    }
}
