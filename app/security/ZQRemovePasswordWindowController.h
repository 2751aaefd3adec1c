#pragma once

#include "widgets/base/ZQNBaseWindowController.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class TPDFDocument;
class ZQNFileAttribute;
class ZQRemovePasswordView;

// The confirmation sheet of password removal. The owner performs the removal when it reports
// done.
class ZQRemovePasswordWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    using Files = QList<std::shared_ptr<ZQNFileAttribute>>;
    explicit ZQRemovePasswordWindowController(QObject* parent = nullptr);

    std::function<void(ZQRemovePasswordWindowController*, const Files&)> batchAction;
    std::function<void(ZQRemovePasswordWindowController*)> doneAction;
    std::function<void(const QList<QObject*>&)> cancelAction;
    std::shared_ptr<TPDFDocument> pdfDocument;

    ZQRemovePasswordView* removePasswordView() const { return m_removePasswordView; }

    void windowDidLoad() override;
    void updateUILanguage() override;

protected:
    QWidget* loadWindow() override;

private:
    ZQRemovePasswordView* m_removePasswordView = nullptr;  // in the window, which the base owns
};
