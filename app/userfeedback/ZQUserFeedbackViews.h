#pragma once

#include "widgets/ZQButtons.h"

#include <QFrame>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;
class ZQTextField;

// One attachment row of the feedback form.
struct ZQUserFbListModel {
    std::optional<QString> filePath;
    std::optional<QString> fileName;
    double fileSize = 0;
    std::optional<QString> fileSizeString;
};

// A title with the red required mark.
QString zqUserFbRequiredTitle(const QString& key);

// The e-mail item: title, a framed field (at most 254 characters) and an error tip under it.
class ZQUserFbEmailItemView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 254;
    explicit ZQUserFbEmailItemView(QWidget* parent = nullptr);
    // Focuses the field, shakes its frame and shows the message under it until the text changes.
    void showError(const QString& message);
    void setFill(const QColor& color);

    QLabel* titleLabel = nullptr;
    QFrame* box = nullptr;
    ZQTextField* textfiled = nullptr;
    QLabel* tipLabel = nullptr;

private:
    void setFrameColor(const QColor& color);
    QColor m_fill = Qt::white;
};

// The question type: a combo box of the five translated types.
class ZQUserFbTypeItemView : public QWidget {
    Q_OBJECT
public:
    // The keys, in the box's order; they are also what the server receives.
    static const QStringList& typeKeys();
    explicit ZQUserFbTypeItemView(QWidget* parent = nullptr);
    // The key of the type shown; the text itself when it is none of the five.
    QString typeKey() const;
    void setTypeText(const QString& text);

    QLabel* titleLabel = nullptr;
    QComboBox* davBoBox = nullptr;
};

// The description: a plain-text box with a placeholder and a fixed error tip.
class ZQUserFbDespItemView : public QWidget {
    Q_OBJECT
public:
    explicit ZQUserFbDespItemView(QWidget* parent = nullptr);
    void showError();

    QLabel* titleLabel = nullptr;
    QFrame* box = nullptr;
    QPlainTextEdit* textView = nullptr;
    QLabel* tipLabel = nullptr;
};

// Above the attachments: the log check box, a help button with the accepted formats, and Add.
class ZQUserFbListHeaderItemView : public QWidget {
    Q_OBJECT
public:
    enum Click { check = 1, help = 2, add = 3 };
    explicit ZQUserFbListHeaderItemView(QWidget* parent = nullptr);

    QCheckBox* checkButton = nullptr;
    QLabel* label = nullptr;
    ZQCoverButton* helpButton = nullptr;
    QPushButton* addButton = nullptr;
    std::function<void(int)> itemClick;
    std::function<void(ZQCoverAction)> helpHoverCallback;
};

// The help pop-up: the limits and the accepted formats.
class ZQUserFbHelpPopController : public QFrame {
    Q_OBJECT
public:
    ZQUserFbHelpPopController(const QString& formatSting, bool isDrak, QWidget* parent = nullptr);

    QLabel* tipLabel1 = nullptr;
    QLabel* tipLabel2 = nullptr;
};

// The attachment rows with their delete buttons, a drop target for files, and a tip bar above
// the rows. It knows no limits: its owner decides what is listed.
class ZQUserListItemView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTipMilliseconds = 2000;
    explicit ZQUserListItemView(QWidget* parent = nullptr);

    QList<ZQUserFbListModel> datas;
    // A row's delete button.
    std::function<void(int row)> itemClick;
    // Whether a drag of these data may drop here.
    std::function<bool(const QMimeData*)> validateDropCallback;
    // Performs a drop; answers whether it was taken.
    std::function<bool(const QMimeData*)> acceptDropCallback;

    void reloadList();
    void showTip(const QString& message);
    void hideTip();
    void setTipColor(const QColor& color);

    QWidget* tipBox = nullptr;
    QLabel* tipLabel = nullptr;
    QWidget* rowsView = nullptr;
    // The row widgets, in order.
    QList<QWidget*> rows() const { return m_rows; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool validates(const QMimeData* data) const;

    QVBoxLayout* m_rowsLayout = nullptr;
    QList<QWidget*> m_rows;
    QTimer* m_tipTimer = nullptr;
};
