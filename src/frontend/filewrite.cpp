/*
 * Hands whole-file writes on to replaceFileContents and returns its result.
 */
#include "frontend/filewrite.h"

#include "shell/platform.h"

bool writeFileReplacing(const char* path, const char* bytes, std::size_t size) {
  return replaceFileContents(path, bytes, size);
}
