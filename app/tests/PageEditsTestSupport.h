#pragma once

#include "PageOrganiserTestSupport.h"

#include "page/TPDFPage.h"
#include "pages/ZQNOrganiserServices.h"
#include "platform/DocumentController.h"
#include "platform/UndoManager.h"
#include "support/QuietPrompts.h"
#include "shell/ZQDataManager.h"

#include <QStringList>

#include <string>

namespace organisertest {

// "%%MediaBox ... (A) Tj" for each letter: pages that say which they are.
inline std::vector<std::string> letterPages(const std::string& letters)
{
    std::vector<std::string> pages;
    for (const char letter : letters)
        pages.push_back(std::string("%%MediaBox 0 0 595 842\n%%Font F1 Helvetica\nBT /F1 48 Tf 100 700 Td (") + letter +
                        ") Tj ET\n");
    return pages;
}

inline int pdfinfoPages(const QString& path)
{
    const auto info = orlo::test::runTool({"pdfinfo", path.toStdString()}).output;
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// The pages of a file as their letters, in order, "_" for a page without text.
inline std::string fileOrder(const QString& path)
{
    const std::string text = orlo::test::runTool({"pdftotext", path.toStdString(), "-"}).output;
    std::string order;
    std::string page;
    for (const char c : text) {
        if (c == '\f') {
            order += page.empty() ? '_' : page.front();
            page.clear();
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            page += c;
        }
    }
    return order;
}

struct EditOwnerLog : OwnerLog {
    int insertedDocuments = 0;
    int resizes = 0;
    void insertPDFThumbnailViewControlleWithPageEditVC(ZQNThumbnailBaseViewController*,
                                                       const std::shared_ptr<TPDFDocument>&) override
    {
        ++insertedDocuments;
    }
    void thumbnailViewControlleDidPageResizeFinishWithPageEditVC(ZQNThumbnailBaseViewController*) override
    {
        ++resizes;
    }
};

// The conversion, answered with a PDF it writes (or with nothing).
struct FakeConversion : ZQNOrganiserServices {
    std::vector<std::pair<QString, QString>> calls;
    std::function<std::optional<QString>(const QString& target)> make;
    void convertToPDF(const QString& source, const QString& target,
                      std::function<void(std::optional<QString>)> done) override
    {
        calls.emplace_back(source, target);
        done(make ? make(target) : std::nullopt);
    }
};

// While alive, every alert is answered with its first button: the user agrees to what the
// command asks (Delete the selected pages?); or, not agreeing, with its cancel button. Each
// question is kept.
struct AgreeingToQuestions {
    struct Prompts : orlo::test::QuietPrompts {
        bool agree = true;
        QList<orlo::AlertRequest> alerts;
        void runAlert(const orlo::Document*, const orlo::AlertRequest& alert, std::function<void(int)> answer) override
        {
            alerts.append(alert);
            answer(agree ? 0 : alert.cancelButton.value_or(0));
        }
    };
    std::shared_ptr<Prompts> prompts = std::make_shared<Prompts>();
    explicit AgreeingToQuestions(bool agree = true)
    {
        prompts->agree = agree;
        orlo::DocumentController::shared().setPrompts(prompts);
    }
    ~AgreeingToQuestions() { orlo::DocumentController::shared().setPrompts(nullptr); }
};

// An organiser over lettered pages, with an undo manager, shown in a window.
struct LetteredOrganiser {
    orlo::test::FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
    orlo::UndoManager undo;
    std::unique_ptr<ZQNPageEditViewController> grid;
    EditOwnerLog owner;
    std::vector<int64_t> startRotations;
    int saves = 0;

    explicit LetteredOrganiser(const std::string& letters, const std::string& name = "Letters.pdf")
    {
        open(folder.makePdfFromPages(name, letterPages(letters)));
    }
    // The organiser anew over the file, of the class given.
    template <class Grid = ZQNPageEditViewController>
    void open(const std::filesystem::path& file)
    {
        grid.reset();
        document = TPDFDocument::createWithURL(qs(file));
        grid = std::make_unique<Grid>(document);
        grid->thumbnailBaseViewDelegate = &owner;
        grid->currentUndoManager = &undo;
        grid->scheduleAfter = [](int, std::function<void()>) {};
        grid->view()->resize(900, 700);
        grid->view()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(grid->view()));
        drain();
    }
    // Another lettered document in the folder, opened.
    std::shared_ptr<TPDFDocument> lettered(const std::string& name, const std::string& letters)
    {
        return TPDFDocument::createWithURL(qs(folder.makePdfFromPages(name, letterPages(letters))));
    }
    ZQNThumbnailCollectionView* view() const { return grid->collectionView(); }
    std::shared_ptr<TPDFPage> page(uint64_t index) const { return document->pageAtIndex(index); }
    QSizeF pageSize(uint64_t index) const { return page(index)->boundsForBox(TPDFDisplayBox(0)).size(); }
    std::vector<int64_t> rotations() const
    {
        std::vector<int64_t> all;
        for (uint64_t i = 0; i < document->pageCount(); ++i)
            all.push_back(page(i)->rotation());
        return all;
    }
    // Written to a new file of the folder, which qpdf must find sound.
    QString saved()
    {
        const QString path = qs(folder.file("saved" + std::to_string(++saves) + ".pdf"));
        EXPECT_TRUE(document->writeToURL(path));
        EXPECT_TRUE(orlo::test::qpdfCheck(path.toStdString()));
        return path;
    }
    std::string order() { return fileOrder(saved()); }
    std::string savedOrder() { return order(); }
    char fileOrderAt(size_t index)
    {
        const std::string all = order();
        return index < all.size() ? all[index] : '?';
    }
};

}  // namespace organisertest
