#pragma once

#include <QDialog>

#include <memory>
#include <optional>

class QLineEdit;
class QRadioButton;
class ZQCompareManager;

// Saving a content compare: the old or the new document with its differences marked, or the
// merged comparison document, into a chosen folder under a name no file there has yet.
class ZQCompareSaveWindow : public QDialog {
    Q_OBJECT
public:
    enum SaveType : int { oldFile = 0, newFile = 1, mergedFile = 2 };

    explicit ZQCompareSaveWindow(std::shared_ptr<ZQCompareManager> manager, QWidget* parent = nullptr);

    static inline const QString kSavedOutputKey = QStringLiteral("savedOutputText");

    int saveType() const;
    void setSaveType(int type);
    QLineEdit* folderField() const { return m_folder; }
    // Writes the chosen file; on failure the sheet stays open with an alert.
    void saveAsAction();

    // The written file, or none with `error` set.
    static std::optional<QString> save(const ZQCompareManager& manager, int type, const QString& folder,
                                       QString* error = nullptr);
    // The path itself when nothing is there; else "name(1).pdf", "name(2).pdf", ... for a file
    // and "path(1)", ... for a folder, the first that is free.
    static QString validFilePath(const QString& path);

    // What a successful save shows; the file viewer unless a test replaces it.
    std::function<void(const QString& path)> showSaved;

private:
    std::shared_ptr<ZQCompareManager> m_manager;
    QRadioButton* m_types[3] = {};
    QLineEdit* m_folder;
};
