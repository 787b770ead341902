// Start-up shared by the fuzz targets: SDL with the dummy drivers, virtual time, the loaded game
// objects and the hero, all inside a fresh temporary working directory.
#pragma once

#include <cstddef>
#include <cstdint>

// Without pictures: every picture is missing and the loader's fallback is exercised.
void startHeadlessGame();
// With the pictures and the font of a built game tree's data folder (linked into the temporary
// directory), when that folder exists; the menu's pictures and the level list are loaded too.
void startHeadlessGameWithData(const char* dataFolder);
// Replaces the file at path (relative to the working directory) with the bytes.
void writeInput(const char* path, const uint8_t* data, size_t size);
