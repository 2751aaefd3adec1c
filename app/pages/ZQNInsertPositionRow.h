#pragma once

#include <QWidget>

#include <cstdint>
#include <set>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "Where to insert?": first, last, or after or before a page number, as the insert windows of
// the page organiser show it. The page number and After/Before work only with "Page".
class ZQNInsertPositionRow : public QWidget {
    Q_OBJECT
public:
    explicit ZQNInsertPositionRow(QWidget* parent = nullptr);

    QLabel* positionLabel = nullptr;
    QRadioButton* firstRadioButton = nullptr;
    QRadioButton* lastRadioButton = nullptr;
    QRadioButton* pageRadioButton = nullptr;
    QSpinBox* pageNumInput = nullptr;
    QLabel* pageCountLabel = nullptr;
    QComboBox* positionSelect = nullptr;  // "After" (0), "Before" (1)

    // The page count and the default: after the last selected page, or "Last" without one.
    void reload(int64_t pageCount, const std::set<int64_t>& selectedItems);
    // The document's page count changed: the choices stay.
    void setPageCount(int64_t pageCount);
    void updateUILanguage();
    // First 0, last the page count, page N after N and before N - 1 (an empty field reads 0),
    // always within 0 and the page count.
    int64_t insertIndex() const;

private:
    void positionChanged();
    QButtonGroup* m_group = nullptr;
    int64_t m_pageCount = 0;
};

// The parts the insert sheets share.
namespace ZQNInsertSheet {
// The grid of the window's content view.
QGridLayout* contentGrid(QWidget* window);
// A label in the heading's weight.
QLabel* heading();
// Cancel (also Escape) and Insert (also Return) at the right.
QHBoxLayout* buttonRow(QPushButton*& cancel, QPushButton*& insert);
}  // namespace ZQNInsertSheet
