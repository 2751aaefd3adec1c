#pragma once

#include "widgets/base/ZQNBaseWindowController.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class TPDFDocument;
class ZQNFileAttribute;
class ZQSecurityView;
struct ZQSecureEncryptModel;

// The sheet in which the user protects the document with passwords and permissions. It turns the
// choices into the kit's write options and hands them to its owner, which writes a protected copy.
class ZQSecurityWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    using Files = QList<std::shared_ptr<ZQNFileAttribute>>;
    explicit ZQSecurityWindowController(QObject* parent = nullptr);

    // The kit's write options for the choices: AES-256 always, the passwords that are on and
    // filled, and with a permission password its restrictions.
    static QVariantMap writeOptions(const ZQSecureEncryptModel& model);
    // Writes a protected copy of the file at `source` into `folder` as "<name>_SetPassword.<ext>",
    // numbered when that name is taken; the open document is not touched. `password` unlocks the
    // source when it needs one. The new file's path, none when nothing was written.
    static std::optional<QString> writeProtectedCopy(const QString& source, const std::optional<QString>& password,
                                                     const QString& folder, const QVariantMap& options);

    std::function<void(ZQSecurityWindowController*, const Files&)> batchAction;
    std::function<void(ZQSecurityWindowController*, const QVariantMap& options, const QVariantMap& attributes)> doneAction;
    std::function<void(const QList<QObject*>&)> cancelAction;
    std::shared_ptr<TPDFDocument> pdfDocument;
    std::optional<QString> documentURL;

    ZQSecurityView* securityView() const { return m_securityView; }

    void windowDidLoad() override;
    void updateUILanguage() override;

protected:
    QWidget* loadWindow() override;

private:
    void batch(const Files& files);
    void encrypt(const ZQSecureEncryptModel& model);

    ZQSecurityView* m_securityView = nullptr;  // in the window, which the base owns
};
