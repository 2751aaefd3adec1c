#pragma once

#include <QAbstractItemView>
#include <QColor>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <optional>

class QMouseEvent;
class QScreen;

// What the app adds to views: the loading overlay, the window a sheet attaches to, layout pins,
// the fade-out of toasts, and a few small operations on classes, events, lists and screens.
namespace ZQViewExtensions {

// --- the loading overlay: a mask over the whole view that swallows clicks, with a spinner in
// its middle. Callable from any thread; the overlay changes on the GUI thread, in call order.
inline constexpr int kLoadingMaskTag = 123456;
inline const QString kLoadingMaskName = QStringLiteral("zqLoadingMask");
void beginLoading(QWidget* view);
// Ends any overlay of the view first, so that a view has at most one.
void beginLoadingWithBackgroundColor(QWidget* view, const QColor& color);
// Removes the overlay found in the view's subtree (the view included), when its first child is
// the spinner; does nothing otherwise.
void endLoading(QWidget* view);
// The overlay of the view's subtree, if any.
QWidget* loadingMask(QWidget* view);

// The window a sheet attaches to: a widget's window; none for anything else.
QWidget* zq_window(QObject* responder);

// --- pins: one attribute of a view tied to an attribute of another view (its parent when none is
// given) plus a constant; installed pins are re-applied whenever the views they read move or
// resize. ---
enum class LayoutAttribute : int {
    left = 1, right = 2, top = 3, bottom = 4, leading = 5, trailing = 6, width = 7, height = 8, centerX = 9, centerY = 10
};
struct ZQConstraint {
    QPointer<QWidget> view;
    LayoutAttribute attribute = LayoutAttribute::left;
    QPointer<QWidget> target;  // none: a size of the constant alone
    LayoutAttribute targetAttribute = LayoutAttribute::left;
    double constant = 0;
};
// Makers: none for an attribute the maker does not take (written to the debug output), or when
// there is neither a target nor a parent.
std::optional<ZQConstraint> horizontalConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant);
std::optional<ZQConstraint> trailingConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant);
std::optional<ZQConstraint> leftConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant);
std::optional<ZQConstraint> rightConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant);
std::optional<ZQConstraint> centerXConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant);
std::optional<ZQConstraint> topConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant);
std::optional<ZQConstraint> bottomConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant);
std::optional<ZQConstraint> centerYConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant);
std::optional<ZQConstraint> widthConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant);
std::optional<ZQConstraint> heightConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant);
// Keeps the pin with the first ancestor of the view that is `in`, else with the view's parent,
// and applies it. A missing pin keeps nothing ("addConstraint failure, c == nil").
void installConstraint(QWidget* view, const std::optional<ZQConstraint>& constraint, QWidget* in = nullptr);
// The pins kept with a view.
QList<ZQConstraint> installedConstraints(QWidget* holder);
// Maker and installation in one.
std::optional<ZQConstraint> addHorizontalConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant);
std::optional<ZQConstraint> addTrailingConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant);
std::optional<ZQConstraint> addLeftConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant);
std::optional<ZQConstraint> addRightConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant);
std::optional<ZQConstraint> addTopConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant);
std::optional<ZQConstraint> addBottomConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant);
std::optional<ZQConstraint> addWidthConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant);
std::optional<ZQConstraint> addHeightConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant);
std::optional<ZQConstraint> addCenterXConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant);
std::optional<ZQConstraint> addCenterYConstraint(QWidget* view, QWidget* target, LayoutAttribute attribute, double constant);

// A gradient over the view from the colour to clear, named "AlphaGradientLayer", kept the size of
// the view as it resizes (the follower holds the view weakly).
QWidget* addAlphaGradientLayer(QWidget* view, const QColor& color);
// Gives the view the light or dark look by appearance name ("Aqua" or "DarkAqua").
void interfaceThemeDidChanged(QWidget* view, const QString& appearanceName);

// Fades the view out over 0.3 s (ease in and out), then removes and deletes it.
void fadeOutAndRemove(QWidget* view);

// A class name without its module or namespace prefix: the text after the last "." or "::".
QString zq_identifier(const QString& className);
// The event's position in the view's coordinates.
QPointF locationInView(const QMouseEvent& event, const QWidget* view);

// The item (Qt::UserRole) of a list row when the row is 0 or more and the item is of the type.
template <class T>
std::optional<T> itemAs(const QModelIndex& index)
{
    if (!index.isValid() || index.row() < 0)
        return std::nullopt;
    const QVariant item = index.data(Qt::UserRole);
    if (!item.canConvert<T>())
        return std::nullopt;
    return item.value<T>();
}
template <class T>
std::optional<T> selectedItem(const QAbstractItemView& view)
{
    return itemAs<T>(view.currentIndex());
}

// The index of the screen frame that holds the point, else of the nearest one (ties keep the
// earlier); none for no frames.
std::optional<qsizetype> screenIndexContaining(const QPointF& point, const QList<QRectF>& frames);
QScreen* screenContaining(const QPointF& point);

// Selects the rows among the given ones that the view's model has (0 to its row count - 1),
// adding them to the selection or replacing it; when none of them exists the selection stays.
void selectValidRows(QAbstractItemView& view, const QList<int>& rows, bool byExtendingSelection);

}  // namespace ZQViewExtensions
