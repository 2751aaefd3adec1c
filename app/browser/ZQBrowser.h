#pragma once

#include "tabs/HBBrowser.h"

#include <cstdint>
#include <functional>
#include <memory>

class ZQMainDocument;

// The browser of every app window: its tabs are ZQMainDocuments, and closing a tab or the whole
// window asks about each document with unsaved changes before it goes.
class ZQBrowser : public HBBrowser {
public:
    static std::shared_ptr<ZQBrowser> create() { return make<ZQBrowser>(); }

    std::shared_ptr<HBBrowser> createNewBrowser() override;
    std::shared_ptr<HBTabContents> createBlankTabBasedOn(const std::shared_ptr<HBTabContents>& base) override;

    // One tab: true when the model may remove it now; false when it stays or goes later.
    bool canCloseContentsAt(int32_t index) override;
    // The close-all run over every tab, from the last to the first: the edited ones are asked
    // about first, and the rest close once none was cancelled.
    void windowDidBeginToClose() override;

    // The close-all run's questions alone, over this window's tabs: the answered tabs close and
    // the clean ones stay. `answered` hears false at a Cancel, true once every one was answered.
    void askAboutChangedTabs(std::function<void(bool)> answered);

    int64_t numberOfTabViewItem() const { return m_numberOfTabViewItem; }
    bool isCloseAllTabViewItem() const { return m_isCloseAllTabViewItem; }

private:
    void closeTabViewItem();
    void goOn();
    // A question was cancelled: the run ends with the tabs left as they are.
    void stopClosing();
    void closeTabAt(int32_t index, const std::shared_ptr<ZQMainDocument>& document);
    void prepareTab(ZQMainDocument& document);
    void documentShouldClose(const std::shared_ptr<ZQMainDocument>& document, bool shouldClose);
    void askToCloseDraft(const std::shared_ptr<ZQMainDocument>& document);
    static void dropDraft(const ZQMainDocument& document, const QString& draft);
    // The three-button question for changes only the page view knows of: 0 Save, 1 Don't Save,
    // 2 Cancel.
    void askSaveAlert(const ZQMainDocument& document, std::function<void(int)> answer);

    int64_t m_numberOfTabViewItem = 0;
    bool m_isCloseAllTabViewItem = false;
    // The close-all run's first pass, which only asks: the tabs without changes stay meanwhile.
    bool m_askingFirst = false;
    // Told how the questions ended when the run only asks.
    std::function<void(bool)> m_answered;
    std::shared_ptr<ZQMainDocument> m_currentCloseDocument;
};
