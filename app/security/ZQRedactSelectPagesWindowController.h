#pragma once

#include "widgets/base/ZQNBaseWindowController.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class ComponentButton;
class ComponentInput;
class ComponentRadio;
class QFrame;
class QLabel;
class TPDFDocument;

// The sheet that asks on which pages something is repeated: all, odd, even or a typed range.
// Page numbers count from 1. It closes on Cancel (no pages) or on an Apply that names pages; an
// Apply that names none tells the user and leaves the sheet open.
class ZQRedactSelectPagesWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    explicit ZQRedactSelectPagesWindowController(QObject* parent = nullptr);
    ~ZQRedactSelectPagesWindowController() override;

    QLabel* titleLabel = nullptr;
    QFrame* infoBox = nullptr;
    QLabel* pageRangeLabel = nullptr;
    ComponentRadio* allPageRadiobox = nullptr;
    ComponentRadio* oddPageRadiobox = nullptr;
    ComponentRadio* evenPageRadiobox = nullptr;
    ComponentRadio* customPageRadiobox = nullptr;
    ComponentInput* customPageInput = nullptr;
    QLabel* pagesLabel = nullptr;
    ComponentButton* cancelButton = nullptr;
    ComponentButton* okButton = nullptr;

    std::shared_ptr<TPDFDocument> pdfDocument;
    QList<int64_t> selectedPages;
    // The title's text key; set before the window loads.
    QString titleString = QStringLiteral("Repeat Mark Across Pages");
    // Told once when the sheet closes: no pages after Cancel.
    std::function<void(const QList<int64_t>&)> callback;

    void initContentView() override;
    void updateUIThemeColor() override;
    void updateUILanguage() override;
    void radioSelectedAction(ComponentRadio* sender);
    void buttonAction(ComponentButton* sender);

private:
    void refresh();
};
