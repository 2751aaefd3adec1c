#pragma once

#include "shell/ZQInteractionMode.h"

class QWidget;

// Lets any window controller, view controller or view ask about the mode of the window it
// lives in without finding that window first. A full-screen or presentation window answers
// with the document window that owns it; with no window at all the mode is normal and every
// question answers NO.
class ZQInteractionModeProtocol {
public:
    virtual ~ZQInteractionModeProtocol() = default;

    virtual ZQInteractionMode interactionMode() const;
    virtual bool isSwitchingFullScreen() const;
    virtual bool canEnterPresentation() const;
    virtual bool canExitPresentation() const;
    // Optional actions; false when this object does not handle them.
    virtual bool enterPresentation() { return false; }
    virtual bool exitPresentation() { return false; }

    // The same questions for a view: about the window the view is placed in.
    static ZQInteractionMode viewInteractionMode(const QWidget* view);
    static bool viewIsSwitchingFullScreen(const QWidget* view);
    static bool viewCanEnterPresentation(const QWidget* view);
    static bool viewCanExitPresentation(const QWidget* view);
    // The window a view is placed in; none for a view in no window. A parentless widget counts
    // as a window once it is shown.
    static QWidget* windowOfView(const QWidget* view);

protected:
    // A window controller answers its window, a view controller the window of its view (loading
    // the view when it has not been yet, through `windowOfView`).
    virtual QWidget* interactionTargetWindow() const = 0;

private:
    static ZQInteractionMode modeOfWindow(const QWidget* window);
    static bool switchingOfWindow(const QWidget* window);
    static bool canEnterOfWindow(const QWidget* window);
    static bool canExitOfWindow(const QWidget* window);
};
