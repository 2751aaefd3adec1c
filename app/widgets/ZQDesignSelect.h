#pragma once

#include "ZQHomePopViewController.h"
#include "ZQHoverViews.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;

class ZQDesignSelect;

// What the select tells its owner; all but the pick have defaults.
class ZQSelectPopButtonDelegate {
public:
    virtual ~ZQSelectPopButtonDelegate() = default;
    virtual void zq_comboBoxSelectionDidChange(ZQDesignSelect* select) = 0;
    virtual void zq_controlTextDidChange(ZQDesignSelect*) {}
    virtual void zq_controlTextDidEndEditing(ZQDesignSelect*) {}
    virtual void zq_SelectPopoverWillShow(ZQDesignSelect*) {}
    virtual void zq_cellViewWillShow(ZQDesignSelect*, ZQBox*, int) {}
};

// The design system's drop-down select: a title and an arrow in a clickable box; a press opens a
// list of its items below it, and picking a row sets the title and tells the delegate.
class ZQDesignSelect : public QWidget {
    Q_OBJECT
public:
    explicit ZQDesignSelect(int type, QWidget* parent = nullptr);
    ~ZQDesignSelect() override;

    ZQBox* mainBox() const { return m_mainBox; }
    QWidget* selectBox() const { return m_selectBox; }
    QLineEdit* textField() const { return m_textField; }
    QLabel* imageView() const { return m_imageView; }

    // The look of each state the select knows (normal, hover, focus, disabled, error and error
    // with focus). The select keeps these for its owner; its own look comes from its box.
    enum class LookState { normal = 0, hov, focus, disabled, errordef, errorfocus };
    static constexpr int kLookStateCount = 6;
    template <class T>
    using PerLookState = std::array<T, kLookStateCount>;
    PerLookState<QColor> borderColor = filled<QColor>(Qt::transparent);
    PerLookState<float> cornerRadius = filled<float>(0);
    PerLookState<float> borderWidth = filled<float>(1);
    PerLookState<QColor> background = filled<QColor>(Qt::transparent);
    PerLookState<QColor> textColor = filled<QColor>(Qt::black);
    PerLookState<qreal> lineHeight = filled<qreal>(20);
    PerLookState<QFont> font = filled<QFont>(systemFont14());
    QColor textbg_errorfocus = Qt::transparent;
    float imageWidth = 12, imageHeight = 12;
    float horizontalPadding = 8, itemSpacing = 8;
    Qt::TextElideMode lineBreakMode = Qt::ElideRight;
    // Kept for the owner: the list opens in a pop-up window, which closes on a click outside it.
    int popoverBehavior = 2;
    std::function<void(QObject* sender)> action;
    QPointer<QObject> target;

    int buttonType = 0;
    bool enabled = true;
    bool canHover = true;
    bool isScrollPop = false;
    bool showVerticalScroller = false;
    bool alert = false;
    std::optional<QColor> popViewControllerBackground, popViewControllerTextColor, popViewControllerEnterFillColor;
    QStringList disItems;
    std::weak_ptr<ZQSelectPopButtonDelegate> delete_;  // the Part's `delete`, a keyword here

    QString stringValue() const { return m_stringValue; }
    void setStringValue(const QString& text);
    QStringList items() const { return m_items; }
    void setItems(const QStringList& items) { m_items = items; }
    void addItemsWithObjectValues(const QStringList& items) { m_items = items; }
    void removeAllItems() { m_items.clear(); }
    int numberOfItems() const { return int(m_items.size()); }
    int indexOfSelectedItem() const { return m_indexOfSelectedItem; }
    void setIndexOfSelectedItem(int index) { m_indexOfSelectedItem = index; }
    void selectItemAt(int index);
    void setEditable(bool editable);
    void setAlignment(Qt::Alignment alignment);
    void setPlaceholderString(const QString& text);
    void setToolTipText(const QString& text);
    void setIsHidden(bool hidden);
    void setImage(const QImage& image);

    void mainBoxAction();
    void togglePopover();
    bool isPopoverShown() const;
    QWidget* createFilePopover() const { return m_popover; }
    ZQHomePopViewController* popViewController() const { return m_popViewController; }

    // The system font at 14 points, which the select and its lists show their texts in.
    static QFont systemFont14();
    // The list's width: the main box's, widened to each item's measured width plus 24.
    static qreal listWidth(qreal mainBoxWidth, const QStringList& items,
                           const std::function<qreal(const QString&)>& measure);
    static qreal measureInSystemFont(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class T>
    static PerLookState<T> filled(const T& value)
    {
        PerLookState<T> values;
        values.fill(value);
        return values;
    }
    void pick(const QString& title);

    ZQBox* m_mainBox;
    QWidget* m_selectBox;
    QLineEdit* m_textField;
    QLabel* m_imageView;
    QWidget* m_popover;
    QPointer<ZQHomePopViewController> m_popViewController;
    QString m_stringValue;
    QStringList m_items;
    int m_indexOfSelectedItem = 0;
};

// The select's one-line text cell: text centred vertically, inset by `offset` at both sides.
struct ZQSelectCell {
    qreal borderThickness = 1;
    qreal offset = 0;
    QRectF drawingRectForBounds(const QRectF& superRect, qreal controlHeight, qreal textHeight, qreal boundsWidth) const;
    QRectF interiorRect(const QSizeF& frame) const;
};
