#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class HBTabContents;
class QSplitter;
class QWidget;

// Puts the active contents' view on screen, inside the container split view of its own view.
// The contents' views belong to their documents: they are taken out again, not deleted, when
// this controller goes.
class HBTabContentsController : public QObject {
    Q_OBJECT
public:
    explicit HBTabContentsController(const std::shared_ptr<HBTabContents>& contents, QObject* parent = nullptr);
    ~HBTabContentsController() override;

    // Made on first use.
    QWidget* view();
    QSplitter* contentsContainer();
    bool isViewLoaded() const { return m_view != nullptr; }

    std::shared_ptr<HBTabContents> contents() const { return m_contents.lock(); }

    void ensureContentsVisible();
    // The view is placed in a window's view tree.
    bool isCurrentTab() const;
    void willBecomeActiveTab();
    void willResignActiveTab();
    // Hands the place over to another contents, with the visible and active states of the one
    // it replaces.
    void tabDidChange(const std::shared_ptr<HBTabContents>& newContents);

private:
    void loadView();

    std::weak_ptr<HBTabContents> m_contents;
    QPointer<QWidget> m_view;
    QPointer<QSplitter> m_container;
};
