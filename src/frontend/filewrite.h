// Whole-file writes that never leave a half-written file behind.
#pragma once

#include <cstddef>

// Writes the bytes to a temporary file in the same folder and renames it over path (see
// replaceFileContents). False when anything failed; the old file at path is then untouched.
bool writeFileReplacing(const char* path, const char* bytes, std::size_t size);
