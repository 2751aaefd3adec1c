#pragma once

#include "widgets/base/ZQNBaseWindowController.h"

#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TPDFDocument;
class ZQNInsertPositionRow;

// The "Insert Blank Page" sheet of the page organiser: the page's size (of a page of the
// document, a standard paper, or typed in mm, cm or in), its orientation and its place. Insert
// hands the index and the size in points to the callback; the window inserts nothing itself.
class ZQNPDFInsertBlankWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    explicit ZQNPDFInsertBlankWindowController(QObject* parent = nullptr);
    ~ZQNPDFInsertBlankWindowController() override;

    std::shared_ptr<TPDFDocument> orgDocument;
    std::set<int64_t> selectionIndexPaths;
    std::function<void(int64_t index, double width, double height)> callback;
    QString lastUnitString = QStringLiteral("mm");

    QLabel* titleLabel = nullptr;
    QLabel* sizeLabel = nullptr;
    QRadioButton* currentRadioButton = nullptr;
    QRadioButton* standardRadioButton = nullptr;
    QComboBox* standardSelect = nullptr;
    QRadioButton* customizationRadioButton = nullptr;
    QLineEdit* widthInput = nullptr;
    QLineEdit* heightInput = nullptr;
    QComboBox* unitSelect = nullptr;
    QLabel* directionLabel = nullptr;
    QRadioButton* verticalRadioButton = nullptr;    // "Landscape pages"
    QRadioButton* horizontalRadioButton = nullptr;  // "Portrait pages"
    ZQNInsertPositionRow* position = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* insertButton = nullptr;

    // The page the current size is taken from (the last selected one, else the first) and its
    // size in millimetres as shown: crosswise for a page turned by 90 or 270 degrees.
    QSizeF referenceMillimetres() const;

    void initContentView() override;
    void updateUILanguage() override;
    void windowDidLoad() override;

    // False when the size could not be used ("Please enter the correct size.").
    bool insertButtonClicked();
    void cancelButtonClicked();

private:
    void sizeKindChanged();
    void directionChanged();
    void sizeTyped(QLineEdit* field);
    void unitChanged();
};
