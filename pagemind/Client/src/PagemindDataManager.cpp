/*
 * Keeps images in a hash table under rising numbers, so that the rest of the library can pass a
 * number around instead of a matrix. The prepareData overloads take the lock, make room and then
 * add through store; getData and remove look the number up again. The mutex is not recursive, so
 * makeRoom and store take no lock themselves and must be called with it held. A second mutex
 * guards the one shared store, which is built on demand and can be dropped and built anew.
 */
#include "Client/src/PagemindDataManager.h"

#include <iostream>

#include "Common/ImageCodec/ImageCodec.h"
#include "Common/SDKInterfaces/PMLogger.h"

namespace Pagemind {

PagemindDataManager::PagemindDataManager()
{
    images.max_load_factor(1.0f);
}

PagemindDataManager::~PagemindDataManager()
{
    PMLogger(false, "[INFO]") << "Pagemind/Client/src/PagemindDataManager" << "(" << __LINE__ << ")::"
                              << "~PagemindDataManager" << "\t" << "~PagemindDataManager()" << std::endl;
    recycleAllData();
}

void PagemindDataManager::makeRoom()
{
    // Called under the lock. Which ten go is the table's own order: every caller fetches its
    // image back within the call that added it.
    if (images.size() > 20) {
        // With 20 images nothing goes and the new one becomes the 21st; with 21, ten go and the
        // new one makes 12. The erase returns the next valid iterator, which keeps the loop sound
        // while it deletes.
        auto it = images.begin();
        for (int i = 0; i < 10 && it != images.end(); ++i)
            it = images.erase(it);
    }
}

int64_t PagemindDataManager::store(const cv::Mat& image)
{
    // The counter rises before use, so the first handle is 1 and neither 0 nor -1 ever names an
    // image. Only the matrix header is copied; the pixels stay shared.
    images.emplace(++counter, image);
    return counter;
}

cv::Mat PagemindDataManager::getData(int64_t handle)
{
    std::lock_guard<std::mutex> hold(lock);
    const auto found = images.find(handle);
    return found == images.end() ? cv::Mat() : found->second;
}

int64_t PagemindDataManager::prepareData(std::string path)
{
    std::lock_guard<std::mutex> hold(lock);
    makeRoom();
    // Room is made before the file is read, so a failed read can still have dropped ten older
    // images.
    const cv::Mat image = ImageCodec::read(path);
    if (image.empty())
        return -1;
    return store(image);
}

int64_t PagemindDataManager::prepareData(cv::Mat& image)
{
    std::lock_guard<std::mutex> hold(lock);
    makeRoom();
    return store(image);
}

int64_t PagemindDataManager::prepareData(uint8_t* pixels, int32_t rows, int32_t cols, int32_t type)
{
    std::lock_guard<std::mutex> hold(lock);
    makeRoom();
    // No row step is passed, so OpenCV takes the rows as tightly packed. The matrix does not own
    // the pixels: the caller's buffer must outlive every use of the handle.
    return store(cv::Mat(rows, cols, type, pixels));
}

void PagemindDataManager::remove(int64_t handle)
{
    std::lock_guard<std::mutex> hold(lock);
    images.erase(handle);
}

void PagemindDataManager::recycleAllData()
{
    std::lock_guard<std::mutex> hold(lock);
    images.clear();
}

size_t PagemindDataManager::count()
{
    std::lock_guard<std::mutex> hold(lock);
    return images.size();
}

int32_t interfaceImageType(int32_t channels)
{
    // For example 1 gives CV_8UC1 and 3 gives CV_8UC3, while 0, 4 and 7 all give CV_8UC4.
    return CV_MAKETYPE(CV_8U, channels >= 1 && channels <= 3 ? channels : 4);
}

namespace {
std::mutex shared_lock;
std::shared_ptr<PagemindDataManager>& shared()
{
    static std::shared_ptr<PagemindDataManager> manager;
    return manager;
}
}  // namespace

std::shared_ptr<PagemindDataManager> sharedDataManager()
{
    std::lock_guard<std::mutex> hold(shared_lock);
    if (!shared())
        shared() = std::make_shared<PagemindDataManager>();
    return shared();
}

bool releaseSharedDataManager()
{
    std::lock_guard<std::mutex> hold(shared_lock);
    const bool held = bool(shared());
    // A later sharedDataManager call builds a new store that counts from 1 again, so handles from
    // the old store must not be carried over.
    shared().reset();
    return held;
}

}  // namespace Pagemind
