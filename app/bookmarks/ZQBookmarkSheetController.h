#pragma once

#include "bookmarks/ZQBookmark.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The fields of the add-bookmark sheet: the label, and the folder to add to, chosen from the
// folders of the shared tree (the root first, each folder below its parent, one level deeper).
class ZQBookmarkSheetView : public QWidget {
public:
    explicit ZQBookmarkSheetView(QWidget* parent = nullptr);

    QComboBox* folderPopUp() const { return m_folderPopUp; }
    QLineEdit* bookmarkTextField() const { return m_bookmarkTextField; }
    QLabel* bookmarkLabel() const { return m_bookmarkLabel; }
    QLabel* addToLabel() const { return m_addToLabel; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* okButton() const { return m_okButton; }

    ZQBookmarkType type = ZQBookmarkType::bookmark;
    std::function<void(ZQBookmarkSheetView*, ZQBookmarkType, const QString& label)> doneAction;
    std::function<void(ZQBookmarkSheetView*, ZQBookmarkType)> cancelAction;

    // Adds the folders among `bookmarks`, each followed by its own folders one level deeper;
    // other kinds are left out with everything inside them.
    void addMenuItemsForBookmarks(const QList<ZQBookmark::Ptr>& bookmarks, int level);
    // The node the chosen entry stands for; none when none is chosen.
    ZQBookmark::Ptr selectedBookmark() const;
    static constexpr int kIndentationRole = Qt::UserRole + 2;

    void cancelButtonAction();
    void doneButtonAction();

private:
    void setup();

    QComboBox* m_folderPopUp;
    QLineEdit* m_bookmarkTextField;
    QLabel* m_bookmarkLabel;
    QLabel* m_addToLabel;
    QPushButton* m_cancelButton;
    QPushButton* m_okButton;
};

// The sheet that asks for a bookmark's label and folder and hands them to its opener. It makes
// nothing itself.
class ZQBookmarkSheetController : public QObject {
public:
    explicit ZQBookmarkSheetController(QObject* parent = nullptr) : QObject(parent) {}
    ~ZQBookmarkSheetController() override;

    // Built on first use; the folder list is taken from the tree then.
    QWidget* window();
    ZQBookmarkSheetView* bookmarkSheetView();
    bool isWindowLoaded() const { return m_window != nullptr; }

    ZQBookmarkType type() const { return m_type; }
    void setType(ZQBookmarkType type) { m_type = type; }
    const QString& stringValue() const { return m_stringValue; }
    void setStringValue(const QString& value);
    ZQBookmark::Ptr selectedFolder() const;

    std::function<void(ZQBookmarkSheetController*, ZQBookmarkType, const QString& label)> doneAction;
    std::function<void(ZQBookmarkSheetController*, ZQBookmarkType)> cancelAction;

    // Shows the sheet on `parent`'s window; false when it cannot.
    bool beginSheet(QWidget* parent);
    void endSheet();

private:
    void windowDidLoad();

    QPointer<QWidget> m_window;
    QPointer<ZQBookmarkSheetView> m_view;
    ZQBookmarkType m_type = ZQBookmarkType::bookmark;
    QString m_stringValue;
};
