#pragma once

#include "widgets/base/ZQNBaseViewController.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ComponentButton;
class QLabel;
class QScrollArea;
class TPDFAnnotation;
class TPDFView;
class ZQScrollView;

// The filter sheet of the annotation list: the types, colours, authors and states present in
// the document, each a group of toggles. Apply stores the choices for the file and hands them to
// the owner; Clear unchooses everything without storing; Cancel closes. A new sheet is made for
// each opening, so it always starts from what is stored.
class ZQNoteOutlineFilterViewController : public ZQNBaseViewController {
    Q_OBJECT
public:
    explicit ZQNoteOutlineFilterViewController(QObject* parent = nullptr);
    ~ZQNoteOutlineFilterViewController() override;

    // The groups' collection views, by what they show.
    enum class Group { author, color, type, state };

    QPointer<ZQScrollView> mainScrollView;
    QPointer<ComponentButton> cancelComponentButton;
    QPointer<ComponentButton> applyButton;
    QPointer<ComponentButton> clearComponentButton;
    QPointer<QLabel> titleLabel;
    QPointer<QWidget> typeBGView;
    QPointer<QLabel> typeLabel;
    QPointer<QWidget> typeCollectionView;
    QPointer<QWidget> colorBGView;
    QPointer<QLabel> colorLabel;
    QPointer<QWidget> colorCollectionView;
    QPointer<QWidget> authorBGView;
    QPointer<QLabel> authorLabel;
    // Its width decides where author names wrap.
    QPointer<QWidget> authorView;
    QPointer<QWidget> authorCollectionView;
    QPointer<QWidget> stateBGView;
    QPointer<QLabel> stateLabel;
    QPointer<QWidget> stateCollectionView;
    // Set by the owner before the view loads.
    QPointer<TPDFView> listView;

    std::optional<std::vector<std::shared_ptr<TPDFAnnotation>>> _notesArray;
    std::optional<QStringList> selectTypeArray;
    std::optional<QList<QColor>> selectColorArray;
    std::optional<QStringList> selectAuthorArray;
    std::optional<QList<int64_t>> selectStateArray;
    std::optional<QStringList> _typeMutableArray;
    std::optional<QStringList> _authorMutableArray;
    std::optional<QList<QColor>> _colorMutableArray;
    QList<int64_t> stateArray_;

    // (types, colours, authors, nothing chosen): each group's choice, or everything offered in a
    // group where nothing was chosen; the flag leaves the states out.
    std::function<void(const QStringList&, const QList<QColor>&, const QStringList&, bool)> applyFilterCallback;
    std::function<void(bool)> cancelCallback;

    void viewDidLoad() override;
    void initContentView() override;
    void updateUIThemeColor() override;
    void updateUILanguage() override;

    // The offered lists from the document's annotations (other entries are skipped), ordered,
    // and the sheet sized for them.
    void reloadData(const std::optional<std::vector<std::shared_ptr<TPDFAnnotation>>>& notesArray);
    void updateViewHeight();
    static QString colorHexString(const QColor& color);
    static qreal authorTextWidth(const QString& name);

    // Shows the sheet as a pop-up under the anchor (the list's sort button), its left edges lined
    // up; a click outside closes it as a menu closes.
    void showBelow(QWidget* anchor);

    void applyButtonAction();
    void clearButtonAction();
    void cancelButtonAction();

    // The groups as collection views: counts, sizes and the item made for an index.
    int numberOfItems(Group group) const;
    QSizeF sizeForItem(Group group, int index) const;
    QWidget* makeItem(Group group, int index);
    // Makes the group's items again from the lists.
    void reloadGroup(Group group);
    // The item shown at the index; null before the group was loaded.
    QWidget* itemAt(Group group, int index) const;

    static inline const QStringList kTypeOrder = {"Highlight", "Underline", "Squiggly", "Strikeout", "FreeText",
                                                  "Note",      "Freehand",  "Square",   "Circle",    "Line",
                                                  "Arrow",     "Measure",   "Stamp",    "SKNSignatureString"};
    static inline const QList<int64_t> kStateOrder = {1, 0, 6, 2, 3, 4, 7, 5};
    // The icon of a state, empty for states without one.
    static QString stateIconName(int64_t state);

private:
    std::optional<QString> documentPath() const;
    QWidget* collectionView(Group group) const;
    void layOutGroup(Group group);
    void toggleString(const QString& name, std::optional<QStringList>& list);
    void toggleColor(const QColor& color);
    void toggleState(int index);
    QLabel* newLabel(QWidget* parent);
    QWidget* newGroup(QWidget* parent, QPointer<QLabel>& caption, QPointer<QWidget>& collection);

    std::vector<std::vector<QPointer<QWidget>>> m_items{4};
};
