#pragma once

#include <QString>
#include <QWidget>

class QButtonGroup;
class QFileDialog;

// The part of the folder panel of a new digital-ID file that chooses the file's type: row 0 of
// `formatMatrix` stands for "p12", the other row for "pfx".
class PDFCertExportAccessoryView : public QWidget {
    Q_OBJECT
public:
    explicit PDFCertExportAccessoryView(QWidget* parent = nullptr);
    // Exclusive radio buttons with the ids 0 (p12) and 1 (pfx); row 0 starts chosen.
    QButtonGroup* formatMatrix = nullptr;
    int selectedRow() const;
    // "p12" for row 0, "pfx" otherwise.
    QString extension() const;

    // Runs a folder panel (folders only) with this view below its controls; the chosen folder,
    // empty when the panel is cancelled. The view leaves the panel again before this returns.
    QString runFolderPanel(QWidget* parent, const QString& title);
    // The panel of a run in progress, while it is open.
    QFileDialog* panel() const { return m_panel; }

private:
    QFileDialog* m_panel = nullptr;
};
