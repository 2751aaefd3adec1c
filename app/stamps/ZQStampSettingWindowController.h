#pragma once

#include "annotations/stamps/ZQStampManager.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "inputs/ComponentInput.h"
#include "selects/ComponentSelect.h"

#include <QLabel>

#include <functional>
#include <memory>

// The sheet "Dynamic Stamp Setting": whether the dynamic stamps' second line names the author,
// which name, and the date format, with a preview of the first dynamic stamp. It works on its
// own copies, reloaded from the store at every opening; Create stores them, Cancel drops them.
class ZQStampSettingWindowController : public ZQNBaseWindowController,
                                       public ComponentInputDelegate,
                                       public ComponentSelectDelegate {
    Q_OBJECT
public:
    explicit ZQStampSettingWindowController(ZQStampManager& store, QObject* parent = nullptr);
    ~ZQStampSettingWindowController() override;

    QLabel* titleLabel = nullptr;
    QLabel* preImage = nullptr;
    ComponentCheckBox* authorCheckBox = nullptr;
    ComponentInput* authorInput = nullptr;
    QLabel* dateLabel = nullptr;
    ComponentSelect* dateSelect = nullptr;
    ComponentButton* cancelButton = nullptr;
    ComponentButton* createButton = nullptr;

    bool needAuthor = false;
    QString author;
    QString dateString;
    std::shared_ptr<CStampObject> stampObject;
    // Sent after Create has stored the values.
    std::function<void(ZQStampSettingWindowController*)> didUpdate;

    const QImage& previewImage() const { return m_preview; }
    void refresh();
    void checkBoxClicked();
    void cancel();
    void create();

    void componentInputDidChanged(ComponentInput* input) override;
    void componentInputDidEndEditing(ComponentInput* input) override;
    void componentSelectDidSelectWithView(ComponentSelect* select, std::shared_ptr<ComponentMenuitemProperty> item) override;

protected:
    void initContentView() override;
    // Every opening: the store's values, then every control shows them.
    void initData() override;
    void updateUIThemeColor() override;
    void updateUILanguage() override;

private:
    ZQStampManager& m_store;
    QImage m_preview;
};
