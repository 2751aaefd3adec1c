#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

// What a listener of a file search bar may hear; both are optional.
class ZQManagementFilesSearch {
public:
    virtual ~ZQManagementFilesSearch() = default;
    virtual void searchStringChange(const QString&) {}
    virtual void searchTypeChange(qint64) {}
};

// The bar of a file search: the search text, the kind of file searched for and a cancel button.
// The bar itself forwards nothing: its owner reads the field and the kind as they change.
class ZQFileSearchView : public QWidget {
    Q_OBJECT
public:
    // The kinds of the pop-up, in its order.
    enum FileKind : int { allFiles = 0, pdfFiles = 1, otherFiles = 2 };

    explicit ZQFileSearchView(QWidget* parent = nullptr);

    // The listener (`delete` is a keyword here).
    std::shared_ptr<ZQManagementFilesSearch> delete_;
    QPointer<QLineEdit> searchField;
    QPointer<QComboBox> typeSelectBtn;
    QPointer<QPushButton> cancelBtn;

    void typeMenuClicked(QObject* sender);
    // Whether a path is of the kind; every path is of allFiles.
    static bool matchesKind(const QString& path, int kind);
};
