#pragma once

#include "inputs/ComponentInput.h"
#include "inputs/ComponentTextarea.h"

#include <QMap>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class QLabel;
class ZQInfoDescriptionView;

class ZQInfoDescriptionViewDelegate {
public:
    virtual ~ZQInfoDescriptionViewDelegate() = default;
    virtual void zqInfoDescriptionViewDidUpdated(ZQInfoDescriptionView*) {}
};

// The General section of the document information: the file name, the editable title, author,
// subject and keywords, the file's dates and the creator. It shows its `info` record and hands
// its edits back; it never touches the document.
class ZQInfoDescriptionView : public QWidget, public ComponentInputDelegate, public ComponentTextareaDelegate {
    Q_OBJECT
public:
    explicit ZQInfoDescriptionView(QWidget* parent = nullptr);

    QLabel* fileLabel = nullptr;
    QLabel* fileValueLabel = nullptr;
    QLabel* titleLabel = nullptr;
    ComponentInput* titleValueInput = nullptr;
    QLabel* authorLabel = nullptr;
    ComponentInput* authorValueInput = nullptr;
    QLabel* subjectLabel = nullptr;
    ComponentInput* subjectValueInput = nullptr;
    QLabel* keywordsLabel = nullptr;
    ComponentTextarea* keywordsValueTextarea = nullptr;
    QLabel* createLabel = nullptr;
    QLabel* createValueLabel = nullptr;
    QLabel* modifiedLabel = nullptr;
    QLabel* modifiedValueLabel = nullptr;
    QLabel* applicationLabel = nullptr;
    QLabel* applicationValueLabel = nullptr;

    ZQInfoDescriptionViewDelegate* delegate = nullptr;
    std::optional<QVariantMap> info;

    void setupLabels();
    void reloadData();
    // Whether an editable field differs from `info`: a missing entry counts as the empty text.
    bool hasChanges() const;
    // The four texts as they stand, under "Title", "Author", "Subject" and "Keywords".
    QMap<QString, QString> editedAttributes() const;
    double preferredHeight() const;

    void componentInputDidChanged(ComponentInput*) override;
    void componentTextareaTextDidChange(ComponentTextarea*) override;
};
