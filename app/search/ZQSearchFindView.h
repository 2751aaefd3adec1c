#pragma once

#include "widgets/base/BaseXibView.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

// A find bar: a field with a menu of recent searches (shared by every document, newest first, at
// most ten), a not-found message, previous and next, Show All and Done. The bar does not search
// itself: its owner's callbacks do, with the text and the direction.
class ZQSearchFindView : public BaseXibView {
    Q_OBJECT
public:
    static inline const QString kSearchWordsKey = QStringLiteral("zqDocumentSearchWordArrays");
    static inline const QString kCaseInsensitiveKey = QStringLiteral("SKCaseInsensitiveFind");
    static constexpr int kHistoryLimit = 10;
    static constexpr int kTitleLimit = 15;

    QLineEdit* findField = nullptr;
    QLabel* messageField = nullptr;
    QPushButton* doneButton = nullptr;
    // Previous (tag 0) and next (tag 1).
    QWidget* navigationButton = nullptr;
    QToolButton* previousSegment = nullptr;
    QToolButton* nextSegment = nullptr;
    QPushButton* showAllButton = nullptr;
    QPointer<QObject> ownerController;
    std::optional<QString> findString;
    std::function<void(ZQSearchFindView*, const QString&, bool forward)> showAllAction;
    std::function<void(ZQSearchFindView*)> doneAction;
    std::function<bool(ZQSearchFindView*, const QString&, bool forward)> searchAction;
    // The field's own tag, which decides the direction of Return and Show All (1 forward).
    int findFieldTag = 0;

    void findForward(bool forward);
    // The navigation control's action with the tag of the chosen segment.
    void find(int selectedTag);
    void searchString(const QString& text);
    void buttonItemClick_ShowAll();
    void remove();
    void toggleCaseInsensitiveFind();
    void clearSearchWordHistory();
    void searchPDFKeyWord(QAction* item);
    void controlTextDidEndEditing();
    void setup() override;
    void rebuildSearchMenu();
    // The field's menu as last built.
    QMenu* searchMenu() const { return m_menu; }

protected:
    friend class BaseXibView;
    explicit ZQSearchFindView(QWidget* parent = nullptr);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QMenu* m_menu = nullptr;
    QAction* m_menuAction = nullptr;
};
