#pragma once

#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <functional>

class ComponentButton;
class QMimeData;

// The open panel of the signing-request screens: PDF files, several at once. Tests replace it.
struct ZQSignOpenPanel {
    using Chooser = std::function<QStringList(QWidget* parent)>;
    static QStringList chooseFiles(QWidget* parent);
    static void setChooser(Chooser chooser);
};

// The empty first step of a new request: "Select File" and a drop area for PDF files. It only
// reports the chosen or dropped files to its host, one list per choice or per dropped file.
class ZQSignAddFilesView : public QWidget {
public:
    explicit ZQSignAddFilesView(QWidget* parent = nullptr);

    QLabel* iconLabel = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* subTitleLabel = nullptr;
    ComponentButton* addFileButton = nullptr;
    std::function<void(ZQSignAddFilesView*, const QStringList& paths)> addFilesAction;

    // The local PDF files a drag carries, or none when it carries anything else.
    static QStringList droppedPDFs(const QMimeData* data);
    // What a drop of the data does: each PDF file is reported on its own.
    bool dropFiles(const QMimeData* data);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void openPanel();
};
