#pragma once

#include "ai/AIChatInfoModel.h"

#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class ZQButton;

// The four AI functions offered on selected text, one labelled entry each; a click reports the
// function, and the pointer over an entry gives its label the function's colour.
class AITypeChooseView : public QWidget {
public:
    using ClickHandle = std::function<void(AITypeChooseView*, AIConfigType)>;

    static AITypeChooseView* ocCreateFunction(QWidget* parent = nullptr);
    explicit AITypeChooseView(QWidget* parent = nullptr);

    // The function of one of the four buttons; none for any other sender.
    AIConfigType typeOfSender(const QObject* sender) const;
    void typeSelectAction(const QObject* sender);
    // The colour a label takes under the pointer, by the appearance of the moment.
    static QColor hoverColor(AIConfigType type, bool dark);

    ClickHandle clickHandle;

    QFrame* contendBox = nullptr;
    QLabel* aiSummaryLabel = nullptr;
    QLabel* aiRewritingLabel = nullptr;
    QLabel* aiProofreadingLabel = nullptr;
    QLabel* aiTranslateLabel = nullptr;
    ZQButton* aiSummaryBtn = nullptr;
    ZQButton* aiRewritingBtn = nullptr;
    ZQButton* aiProofreadingBtn = nullptr;
    ZQButton* aiTranslateBtn = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void addEntry(AIConfigType type, const QString& title, QLabel*& label, ZQButton*& button);
    void updateColors();
};
