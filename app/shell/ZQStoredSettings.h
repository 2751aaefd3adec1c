#pragma once

// Two preferences that the settings manager (preferences/SettingsManager.h) writes to the store
// at once whenever they change, read from the store by the code below it: the font-subset flag
// of every document save and the length of the recent-documents list.
namespace ZQStoredSettings {
// "settingsEmbedFontsKey"; on when absent or not a Boolean.
bool embedFonts();
// "settingsFileListCountKey" when it holds a whole number, else 10.
int fileListCount();
}  // namespace ZQStoredSettings
