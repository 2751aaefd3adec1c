#pragma once

#include "platform/NotificationCenter.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QComboBox;
class QLineEdit;
class QToolButton;
class ZQAccountButton;
class ZQSegmentedBox;

// Hears the clicks of a tab strip's right view. The account button's click is the view's own to
// pass on; the home tools' clicks go to the delegate straight from their controls.
class ZQToolbarRightViewDelegate {
public:
    virtual ~ZQToolbarRightViewDelegate() = default;
    virtual void userInfoButtonAction(QWidget* sender) = 0;
    virtual void homeRefreshButtonAction(QWidget*) {}
    virtual void homeUploadButtonAction(QWidget*) {}
    virtual void homeMenuSortAction(QWidget*) {}
    virtual void homeMenuFilterAction(QWidget*) {}
};

// The view at the right end of a window's tab strip (a window has one for its document tabs
// and one for its home tab). Both end in the account button; the home tab's also holds the
// tools of its recent files: refresh, a search field, the sort and filter pop-ups and the upload
// button. The document tabs' segmented box has nothing to switch and stays hidden.
class ZQToolbarRightView : public QWidget {
    Q_OBJECT
public:
    // The sort pop-up's entries, in its order.
    enum SortOrder : int { lastOpened = 0, byName = 1 };

    explicit ZQToolbarRightView(QWidget* parent = nullptr);
    ~ZQToolbarRightView() override;

    // The delegate (`delete` is a keyword here), not owned; none: the clicks go no further.
    ZQToolbarRightViewDelegate* delete_ = nullptr;

    QPointer<QToolButton> homeRefreshButton;
    QPointer<QToolButton> homeUploadButton;
    ZQAccountButton* userInfoButton() const { return m_userInfoButton; }
    QPointer<QComboBox> sortPopUpButton;
    QPointer<QComboBox> filterPopUpButton;
    // Its owner hears its text.
    QPointer<QLineEdit> homeRightSearchField;
    QPointer<ZQSegmentedBox> pdfRightSegmentedBox;
    // The distances the layout places the segmented box and the filter pop-up by.
    int rightSegmentControlConstraint = 8;
    int filterPopUpButtonWidth = 96;
    int filterPopUpButtonLeft = 6;

    // Shows the home tools and takes the width they need, or only the account button.
    void setHomeToolsShown(bool shown);
    bool homeToolsShown() const { return m_homeTools; }

    void userInfoButtonAction(QWidget* sender);
    // The view observes nothing: these take it out of the notification centre.
    void addNotification();
    void removeNotification();
    bool isObserving() const { return !m_observers.empty(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void relayout();
    void showClearButtonIfShown();
    ZQAccountButton* m_userInfoButton;
    bool m_homeTools = false;
    std::vector<orlo::ObserverToken> m_observers;
};
