#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QMimeData;
class QProgressBar;
class QPushButton;

enum class ZQBlankViewMouseEventType : int { entered = 0, exited = 1, down = 2, up = 3 };

// The empty state of a list or work area: an image, two title lines and an add button. It reports
// the pointer over its image, and once registered for drags takes dropped files whose extensions
// (lower-cased) are allowed, refusing the whole drag before release when any file is not.
class ZQBlankView : public QWidget {
    Q_OBJECT
public:
    explicit ZQBlankView(QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* secondTitleLabel() const { return m_secondTitleLabel; }
    QLabel* imageView() const { return m_imageView; }
    QPushButton* addButton() const { return m_addButton; }
    // A container for the transparent button; none unless the owner gives one.
    QWidget* customView() const { return m_customView; }
    void setCustomView(QWidget* view);
    QStringList allowedFileTypes{QStringLiteral("pdf")};
    std::function<void(ZQBlankViewMouseEventType)> mouseActionCallBack;
    std::function<void(const QStringList&)> dragSuccessBlock;

    QPushButton* button();
    void buttonDidClick();
    void registerDragged();

    // Whether a drag offering this data may drop here; also the answer given on entering.
    bool acceptsDrag(const QMimeData* data) const;
    // The local paths of the data's file URLs, in order.
    static QStringList draggedPaths(const QMimeData* data);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void report(ZQBlankViewMouseEventType type);

    QLabel* m_titleLabel;
    QLabel* m_secondTitleLabel;
    QLabel* m_imageView;
    QPushButton* m_addButton;
    QPointer<QWidget> m_customView;
    QPushButton* m_button = nullptr;
};

class ZQUploadFilePanel;

class ZQUploadFileDelegate {
public:
    virtual ~ZQUploadFileDelegate() = default;
    virtual void cancelButtonClicked(ZQUploadFilePanel*) {}
};

// The panel of a file-upload progress sheet. It sends nothing to its delegate itself.
class ZQUploadFilePanel : public QDialog {
    Q_OBJECT
public:
    explicit ZQUploadFilePanel(QWidget* parent = nullptr);
    std::shared_ptr<ZQUploadFileDelegate> delegate;
    QPushButton* cancelBtn() const { return m_cancelBtn; }
    QProgressBar* progressBar() const { return m_progressBar; }
    QLabel* messageField() const { return m_messageField; }
    QLabel* leftFilesField() const { return m_leftFilesField; }

private:
    QPushButton* m_cancelBtn;
    QProgressBar* m_progressBar;
    QLabel* m_messageField;
    QLabel* m_leftFilesField;
};
