/*
 * Builds a sidebar pane's search button and header on first use, and repaints the header when the
 * theme changes. viewDidLoad applies theme and language once, then subscribes to later changes of
 * both; the destructor ends those subscriptions before it closes the pop-up.
 */
#include "search/ZQNBotaBaseViewController.h"

#include "widgets/ZQNBotaSearchViews.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "menus/ComponentGroup.h"
#include "platform/MainQueue.h"
#include "theme/ComponentLibrary.h"
#include "widgets/ZQThemeFill.h"

ZQNBotaBaseViewController::ZQNBotaBaseViewController(QWidget* parent) : QWidget(parent) {}

ZQNBotaBaseViewController::~ZQNBotaBaseViewController()
{
    // The hooks' callbacks capture a bare this, so they go first.
    m_hooks.reset();
    // The pane that was its delegate is gone by now: the pop-up closes unheard.
    if (searchGroupView) {
        searchGroupView->groupDelegate = nullptr;
        searchGroupView->removeGroupView();
    }
    delete searchGroupView;
}

ComponentButton* ZQNBotaBaseViewController::searchButton_()
{
    if (!m_searchButton) {
        m_searchButton = new ComponentButton(this);
        m_searchButton->setProperties(std::make_shared<ComponentButtonProperty>(
            componentButtonType::textGray, ComponentSize::xxs, ComponentState::normal, false, true, false, false,
            std::nullopt, std::nullopt, false, QString()));
    }
    return m_searchButton;
}

ZQNBotaHeaderSearchView* ZQNBotaBaseViewController::headerSearchView_()
{
    // Parented to the pane, so Qt deletes it; it stays hidden until a caller shows it.
    if (!m_headerSearchView) {
        m_headerSearchView = new ZQNBotaHeaderSearchView(this);
        m_headerSearchView->hide();
    }
    return m_headerSearchView;
}

void ZQNBotaBaseViewController::viewDidLoad()
{
    // Both updates are virtual: called from the base constructor, they would miss a subclass's
    // overrides.
    updateUIThemeColor();
    m_hooks.observeTheme(this, [this] { updateUIThemeColor(); });
    updateUILanguage();
    m_hooks.observeLanguage(this, [this] { updateUILanguage(); });
}

void ZQNBotaBaseViewController::updateUIThemeColor()
{
    if (!orlo::MainQueue::isMainThread()) {
        // The pane may be destroyed before the queued call runs; the QPointer is then null and the
        // update is dropped.
        QPointer<ZQNBotaBaseViewController> self(this);
        orlo::MainQueue::async([self] {
            if (self)
                self->updateUIThemeColor();
        });
        return;
    }
    // The getter creates the header if needed, so the first theme update also builds it.
    ZQNBotaHeaderSearchView* header = headerSearchView_();
    fillWithThemeColor(header, QStringLiteral("colorBg/layout-middle"));
    if (header->bottomLine)
        fillWithThemeColor(header->bottomLine, QStringLiteral("colorPrimary/border1"));
}
