/*
 * Shows one tab's view inside a splitter that fills a page widget made on first use. The contents
 * are held weakly and own their view; this class only gives it a parent for a while, so the
 * destructor takes it out before deleting the page. ensureContentsVisible() puts the view at
 * position 0 of the splitter, and tabDidChange() switches contents and then calls it again.
 */
#include "tabs/HBTabContentsController.h"

#include "tabs/HBTabContents.h"

#include <QSplitter>
#include <QVBoxLayout>
#include <QWidget>

HBTabContentsController::HBTabContentsController(const std::shared_ptr<HBTabContents>& contents, QObject* parent)
    : QObject(parent), m_contents(contents)
{
}

HBTabContentsController::~HBTabContentsController()
{
    if (!m_view)
        return;
    if (m_container) {
        // The contents own their view; a view whose contents are gone already has no owner
        // left to delete it, so it goes with the container.
        const bool ownerGone = m_contents.expired();
        // Deleting or unparenting a child removes it from the splitter, so position 0 is the next
        // widget on each turn and the loop ends.
        while (m_container->count() > 0) {
            QWidget* shown = m_container->widget(0);
            if (ownerGone) {
                delete shown;
                continue;
            }
            // A widget without a parent is a top-level window, so it is hidden before it is
            // released.
            shown->hide();
            shown->setParent(nullptr);
        }
    }
    delete m_view.data();
}

void HBTabContentsController::loadView()
{
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("ZQHarborTabContents"));
    auto* layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_container = new QSplitter(m_view);
    m_container->setChildrenCollapsible(false);
    layout->addWidget(m_container);
}

QWidget* HBTabContentsController::view()
{
    if (!m_view)
        loadView();
    return m_view;
}

QSplitter* HBTabContentsController::contentsContainer()
{
    // Called for its side effect: the splitter exists only once the page has been built.
    view();
    return m_container;
}

void HBTabContentsController::ensureContentsVisible()
{
    const std::shared_ptr<HBTabContents> contents = m_contents.lock();
    QWidget* contentsView = contents ? contents->view() : nullptr;
    if (!contentsView)
        return;
    QSplitter* container = contentsContainer();
    if (container->count() > 0) {
        QWidget* first = container->widget(0);
        if (first == contentsView)
            return;
        // Read before the swap, while the outgoing view still has its place in the splitter.
        // replaceWidget() leaves that view without a parent, and it stays with the contents that
        // own it.
        const QRect replacedBounds = first->rect();
        container->replaceWidget(0, contentsView);
        contentsView->show();
        contents->viewFrameDidChange(replacedBounds);
    } else {
        container->addWidget(contentsView);
        contentsView->show();
        contents->viewFrameDidChange(container->rect());
    }
}

bool HBTabContentsController::isCurrentTab() const
{
    return m_view && m_view->parentWidget();
}

void HBTabContentsController::willBecomeActiveTab()
{
    if (const std::shared_ptr<HBTabContents> contents = m_contents.lock())
        contents->tabWillBecomeActive();
}

void HBTabContentsController::willResignActiveTab()
{
    if (const std::shared_ptr<HBTabContents> contents = m_contents.lock())
        contents->tabWillResignActive();
}

void HBTabContentsController::tabDidChange(const std::shared_ptr<HBTabContents>& newContents)
{
    const std::shared_ptr<HBTabContents> current = m_contents.lock();
    if (newContents == current) {
        // The same contents may show another view now (a document that finished loading).
        ensureContentsVisible();
        return;
    }
    if (newContents) {
        // If the former contents are gone, both states become false. The former contents keep
        // their own flags.
        newContents->setActive(current && current->isActive());
        newContents->setVisible(current && current->isVisible());
    }
    m_contents = newContents;
    ensureContentsVisible();
}
