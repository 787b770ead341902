// Start-up shared by the fuzz targets: SDL with the dummy drivers, virtual time, the loaded game
// objects and the hero, all inside a fresh temporary working directory.
#pragma once

#include <cstddef>
#include <cstdint>

void startHeadlessGame();
// Replaces the file at path (relative to the working directory) with the bytes.
void writeInput(const char* path, const uint8_t* data, size_t size);
