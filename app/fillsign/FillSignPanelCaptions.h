#pragma once

#include "widgets/base/ZQAppearanceHooks.h"

#include <QLabel>

#include <functional>
#include <initializer_list>

// The row captions of the fill-and-sign panels: the caption colour and font of the theme.
namespace fillsign {

void paintCaptions(std::initializer_list<QLabel*> captions);

// Runs `theme` and then `language` once now and again on every appearance or language change,
// for as long as `owner` lives.
void observeThemeAndLanguage(ZQAppearanceHooks& hooks, QObject* owner, std::function<void()> theme,
                             std::function<void()> language);

}  // namespace fillsign
