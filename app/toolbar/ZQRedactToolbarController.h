#pragma once

#include "controls/ComponentButton.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class ZQRedactToolbarController;

class ZQRedactToolbarControllerDelegate {
public:
    virtual ~ZQRedactToolbarControllerDelegate() = default;
    // 1 properties, 2 apply, 3 exit, 4 mark for redaction, 5 white-out.
    virtual void redactToolbarControllerDidButtonClickWithController(ZQRedactToolbarController*, int buttonIndex)
    {
        (void)buttonIndex;
    }
};

// The bar that covers the main toolbar while the redaction tool is on: the two marking tools on
// the left, properties, apply and exit on the right.
class ZQRedactToolbarController : public QObject {
    Q_OBJECT
public:
    enum ButtonIndex : int { properties = 1, apply = 2, exit = 3, mark = 4, whiteOut = 5 };

    ZQRedactToolbarController();
    ~ZQRedactToolbarController() override;

    QWidget* view() const { return m_view.data(); }
    // Held weakly; an object that is also a ZQRedactToolbarControllerDelegate.
    QPointer<QObject> delegate;

    void refreshButtons();
    ComponentButton* button(int index) const;
    // As if the button of the index had been clicked.
    void buttonClicked(int index);

private:
    void layoutButtons();
    void makeButtons() const;

    QPointer<QWidget> m_view;
    mutable QList<ComponentButton*> m_buttons;
};
