#pragma once

#include <QColor>
#include <QFont>

#include <optional>

class QAbstractButton;
class QButtonGroup;
class QWidget;

// Small additions to the toolkit's widgets that many windows share: a coloured background for
// pop-overs, centring a window on its screen, coloured button titles and the tag of a segmented
// choice.
namespace ZQInterfaceExtensions {

// The pop-over's background view, made on first use. It joins the pop-over when the pop-over
// is about to show (inset by 1 point, below the content, following its size) and stays there.
QWidget* popoverBackgroundView(QWidget* popover);
// Makes the background view at once; it shows once the pop-over does.
void setPopoverBackgroundColor(QWidget* popover, const QColor& color);
// None while no colour was set.
std::optional<QColor> popoverBackgroundColor(QWidget* popover);

// Moves the window to the middle of the available area of the primary screen (else the first
// screen; with no screen it stays). `display` repaints at once; `animate` glides there.
void windowCenterDisplay(QWidget* window, bool display, bool animate);
// The same for the window that shows `view`, on that window's own screen (else the primary
// one); its size is left as it is. With `animate` the window glides for 0.3 s, easing in and out.
void viewWindowCenterDisplay(QWidget* view, bool animate);

// The title's colour (and font, when given) over the whole title.
void setTitleColor(QAbstractButton* button, const QColor& color, const std::optional<QFont>& font = std::nullopt);
// The title's colour while a checkable button is on.
void setAlternateTitleColor(QAbstractButton* button, const QColor& color);

// The id of the checked button of a segmented choice; -1 when none is checked.
int selectedTag(const QButtonGroup* group);

}  // namespace ZQInterfaceExtensions
