#pragma once

#include "inputs/ComponentInput.h"

#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>

class ComponentButton;
class QLabel;

// The callback slots the find rows and the sidebar views report through; an unset slot makes
// its event do nothing.
struct ZQSearchRowSlots {
    std::function<void(int code, const QVariantList& values)> itemClick;
    std::function<void(const QVariant& value, const std::optional<QVariantMap>& change)> valueDidChange;
    std::function<void()> inputDidEditBlock;
};

// The base of the three rows: each is the delegate of its own field and reports text changes
// and the end of editing.
class ZQNSearchRowBase : public QWidget, public ComponentInputDelegate, public ZQSearchRowSlots {
    Q_OBJECT
public:
    using QWidget::QWidget;
    ComponentInput* input_ = nullptr;

    void componentInputDidChanged(ComponentInput* input) override;
    void componentInputDidEndEditing(ComponentInput* input) override;

protected:
    void send(int code);
    ComponentInput* makeInput(bool showSuffix, std::optional<QString> placeholder);
    ComponentButton* makeButton(int type, int size, bool iconOnly, const char* imageOrText, void (ZQNSearchRowBase::*)());
};

// The search row: a field with previous and next buttons (codes 1 and 2); the field's left icon
// sends 3 and Return 4.
class ZQNSearchReplaceSearchItemView : public ZQNSearchRowBase {
    Q_OBJECT
public:
    explicit ZQNSearchReplaceSearchItemView(QWidget* parent = nullptr);
    ComponentButton* previousButton_ = nullptr;
    ComponentButton* nextButton_ = nullptr;
    void previousAction() { send(1); }
    void nextActon() { send(2); }
    void componentInputDidLeftIconClicked(ComponentInput*) override { send(3); }
    void componentInputEnterButtonClicked(ComponentInput*) override { send(4); }

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The replace row: a replacement field over Replace All (1) and Replace (2).
class ZQNSearchReplaceItemView : public ZQNSearchRowBase {
    Q_OBJECT
public:
    explicit ZQNSearchReplaceItemView(QWidget* parent = nullptr);
    ComponentButton* replaceAllButton_ = nullptr;
    ComponentButton* replaceButton_ = nullptr;
    void replaceAllAction() { send(1); }
    void replaceAction() { send(2); }

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The find window's replace panel: a field, Replace (2), Replace All (1), Search (7) and a tip
// shown when a search found nothing.
class ZQNSearchReplacePopItemView : public ZQNSearchRowBase {
    Q_OBJECT
public:
    explicit ZQNSearchReplacePopItemView(QWidget* parent = nullptr);
    ComponentButton* replaceAllButton_ = nullptr;
    ComponentButton* replaceButton_ = nullptr;
    ComponentButton* _searchbutton = nullptr;
    QLabel* _noResultTipLabel = nullptr;
    void replaceAllAction() { send(1); }
    void replaceAction() { send(2); }
    void searchButtonClick() { send(7); }

    void updateLanguage();
    void showNoResultTip(bool show);
    void refreshNoResultTip();
    static QString noResultMessage();
    // The lower bounds of the buttons' widths after updateLanguage (Replace, Replace All, Search).
    struct Widths {
        qreal replace = 0, replaceAll = 0, search = 0;
    };
    const Widths& minimumWidths() const { return m_widths; }
    static qreal measured(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Widths m_widths;
};
