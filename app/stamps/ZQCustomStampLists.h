#pragma once

#include "controls/ComponentButton.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class TPDFAnnotation;
class TPDFListView;

// What the editor's sheets share: the content view of a sheet's window, and its buttons.
QWidget* csSheetContent(ZQNBaseWindowController& controller);
ComponentButton* csSheetButton(QWidget* parent, componentButtonType type, const QString& title, const QSize& size);

// The "Stamp Template" sheet: the app's template pictures as a grid; Confirm hands back the
// chosen template's path.
class CSStampListWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    explicit CSStampListWindowController(QObject* parent = nullptr);


    // The template names in grid order, and the path of a name: the ".pdf" resource, else the
    // ".png" one; none when neither is there.
    static const QStringList& templateNames();
    static std::optional<QString> templatePath(const QString& name);
    // The left and right inset that centres four 130-point columns in the width.
    static double sectionInset(double width) { return (width - 520 - 3) / 2; }

    QLabel* titleLabel = nullptr;
    QListWidget* collectionView = nullptr;
    ComponentButton* cancelButton = nullptr;
    ComponentButton* confirmButton = nullptr;
    QStringList imagePaths;
    std::function<void(CSStampListWindowController*, bool, const std::optional<QString>&)> clickHandle;

    void updateConfirmButtonState();
    void buttonAction(ComponentButton* button);
    // The sheet opens next time without a selection.
    void deselectAll();

protected:
    void initContentView() override;
    void updateUIThemeColor() override;
    void updateUILanguage() override;
};

// A cell for an annotation of the edited stamp; nothing fills it yet.
class CSAnnotationItem {
public:
    static inline const QString kIdentifier = QStringLiteral("CSAnnotationItemID");
    std::shared_ptr<TPDFAnnotation> currentAnnotation;
};

// A second list of the editor, for the stamp's annotations; nothing creates or reads it yet.
class CSAnnotationListView : public QWidget {
    Q_OBJECT
public:
    explicit CSAnnotationListView(QWidget* parent = nullptr);
    QListWidget* collectionView = nullptr;
    QPointer<TPDFListView> pdfView;
};
