#pragma once

#include <QWidget>

class ZQAccountButton;

// Hears the clicks of a tab strip's right view.
class ZQToolbarRightViewDelegate {
public:
    virtual ~ZQToolbarRightViewDelegate() = default;
    virtual void userInfoButtonAction(QWidget* sender) = 0;
};

// The view at the right end of a window's tab strip (a window has one for its document tabs
// and one for its home tab): the account button, each of whose clicks it passes on to its
// delegate as well.
class ZQToolbarRightView : public QWidget {
public:
    explicit ZQToolbarRightView(QWidget* parent = nullptr);

    // The delegate (`delete` is a keyword here), not owned; none: the clicks go no further.
    ZQToolbarRightViewDelegate* delete_ = nullptr;

    ZQAccountButton* userInfoButton() const { return m_userInfoButton; }
    void userInfoButtonAction(QWidget* sender);

private:
    ZQAccountButton* m_userInfoButton;
};
