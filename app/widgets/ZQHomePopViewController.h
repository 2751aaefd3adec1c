#pragma once

#include "ZQHoverViews.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

// The pop-over list of strings that the design select and the text-field button open: one row
// per text and a thin rule for each separator entry, in one box as wide as the widest text.
// `dataArr` is kept in reverse display order, its last entry the top row. Each text row is
// handed to the host through `viewWillShow`; a press on a row reaches `downCallback` with the
// row's text. GUI thread.
class ZQHomePopViewController : public QWidget {
    Q_OBJECT
public:
    explicit ZQHomePopViewController(QWidget* parent = nullptr);

    // Keeps a reversed copy of the texts, so that the list shows them in their order.
    ZQHomePopViewController* initWithPopViewDataArr(const QStringList& texts);

    QWidget* customBox() const { return m_box; }
    // The box's size: the list sets both when it lays its rows out; a host may widen the box
    // afterwards.
    qreal customBoxWidthLayoutConstraint() const { return m_boxWidth; }
    void setCustomBoxWidthLayoutConstraint(qreal width);
    qreal customBoxHeightLayoutConstraint() const { return m_boxHeight; }

    std::function<void(bool pressed, const QString& text)> downCallback;
    std::function<void(ZQBox* row, int index)> viewWillShow;
    // The text of the row being built, and of the last text row once the layout is done.
    std::optional<QString> popCellViewDownString;
    std::optional<QStringList> dataArr;
    QString ZQHorizontalLine = QStringLiteral("ZQHorizontalLine");
    QColor enterFillColor = Qt::black;
    QColor textColor = Qt::black;
    QColor background = Qt::white;
    QStringList disItems;
    QStringList selectedItems;
    bool showVerticalScroller = false;

    // Looks a host may keep on the list; neither list draws with them.
    QColor background_hov = Qt::transparent, background_sel = Qt::transparent,
           background_disabled = Qt::transparent;
    float cornerRadius = 0, cornerRadius_hov = 0, cornerRadius_sel = 0, cornerRadius_disabled = 0;
    double lineHeight = 20, lineHeight_hov = 20, lineHeight_sel = 20, lineHeight_disabled = 20;
    QFont font, font_hov, font_sel, font_disabled;
    int _state = 0;
    bool enabled = true;
    bool canHover = true;

    // Builds every row again and sizes the box (run each time the list is shown).
    virtual void updateUI();
    // Replaces the text of the row at `index`, counted from the top, and builds again; an index
    // outside the list changes nothing.
    void changePopViewCellData(int index, const QString& content);
    // The width of a row's text in the 14-point system font; an empty text measures 0.
    static float cellContentAdaptiveWidth(const QString& text);

    // The text rows of the last build, top to bottom, and the separator rows.
    QList<ZQBox*> rows() const { return m_rows; }
    QList<QWidget*> separators() const { return m_separators; }

protected:
    void showEvent(QShowEvent* event) override;
    // Where the rows go.
    virtual QWidget* rowParent() const { return m_box; }
    virtual void createHonrizontalLineWithFrame(const QRectF& frame);
    virtual void createPopViewCellLabelWithFrame(float y, const QString& text);
    // The row box and its label, laid at `y` and handed to `viewWillShow`.
    ZQBox* addTextRow(float y, const QString& text, const QColor& color);
    void resizeBox(qreal width, qreal height);

    QWidget* m_box;
    QList<ZQBox*> m_rows;
    QList<QWidget*> m_separators;
    qreal m_boxWidth = 0, m_boxHeight = 0;
};

// The same list in a scroll view, for long lists: rows listed in `disItems` are disabled, other
// rows in `selectedItems` are selected; neither fills under the pointer as other rows do. When it
// appears it pages to the row of the current choice, the first of `selectedItems`.
class ZQScrollPopViewController : public ZQHomePopViewController {
    Q_OBJECT
public:
    explicit ZQScrollPopViewController(QWidget* parent = nullptr);

    QScrollArea* scrollView() const { return m_scroll; }
    QWidget* contentView() const { return m_content; }
    // The current choice's row: x 0, y its top offset without the fraction.
    QPointF currentItemPosition;

    void updateUI() override;
    // Pages so that the page holding the bottom of the current choice's row is shown.
    void scrollToCurrentItem();
    // The scroll offset from the top that shows that page, for a visible height and a document
    // height (pages count from the top; the last page is the document's end).
    static int scrollOffsetForChoice(qreal visibleHeight, qreal documentHeight, qreal choiceTop);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    QWidget* rowParent() const override { return m_content; }
    void createPopViewCellLabelWithFrame(float y, const QString& text) override;

private:
    void layoutScrollView();

    QScrollArea* m_scroll;
    QWidget* m_content;
};
