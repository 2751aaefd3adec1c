#pragma once

#include <QUrl>

#include <functional>

namespace orlo::test {

// Takes the http and https pages that the program opens in the desktop's browser
// (QDesktopServices::openUrl) and hands each to `opened`, on the thread that opens it; an empty
// function gives them back to the browser.
void catchBrowser(std::function<void(const QUrl&)> opened);

}  // namespace orlo::test
