#pragma once

#include <QPointer>
#include <QVariantList>
#include <QWidget>

#include <functional>

class ComponentDivider;
class QLabel;
class QPushButton;

// The header line of the provider buttons: "or" between two lines of equal width.
class ZQOtherLoginHeaderView : public QWidget {
    Q_OBJECT
public:
    explicit ZQOtherLoginHeaderView(QWidget* parent = nullptr);
    ComponentDivider* leftDivider = nullptr;
    QLabel* titleLabel = nullptr;
    ComponentDivider* rightDivider = nullptr;
    void layoutParts();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// Sign-in with an outside identity provider: a header over three picture buttons, Google, Apple
// (in the middle) and Microsoft. A press is reported one turn of the event loop later, as the
// provider's number (1, 2, 3); the block starts no sign-in itself.
class ZQOtherLoginView : public QWidget {
    Q_OBJECT
public:
    explicit ZQOtherLoginView(QWidget* parent = nullptr);
    ZQOtherLoginHeaderView* headerV = nullptr;
    QPushButton* googleButton = nullptr;
    QPushButton* appleButton = nullptr;
    QPushButton* microsoftButton = nullptr;
    std::function<void(int provider, const QVariantList& more)> itemClick;

    void buttonClickWithSender(QPushButton* sender);
    void layoutParts();

protected:
    void resizeEvent(QResizeEvent* event) override;
};
