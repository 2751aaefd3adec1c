#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class QLabel;

// The preview panel the bookmark windows show and hide: one floating window for the program,
// showing the first page of the file it is given (through the kit's page thumbnail), or the
// file's name alone for a file that is no readable PDF.
class ZQQuickLookPanel : public QWidget {
public:
    static bool sharedPreviewPanelExists();
    static ZQQuickLookPanel* sharedPreviewPanel();

    // None clears the panel.
    void setPreviewItem(const QString& path, const QString& title);
    QString previewPath() const { return m_path; }
    QImage previewImage() const { return m_image; }
    void makeKeyAndOrderFront();

private:
    ZQQuickLookPanel();
    QString m_path;
    QImage m_image;
    QLabel* m_picture;
    QLabel* m_title;
};
