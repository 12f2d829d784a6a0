#pragma once

#include <plist/plist.h>

#include <QByteArray>

// The binary property list of `root`, which it takes over and frees.
inline QByteArray binaryPlist(plist_t root) {
  char* bytes = nullptr;
  uint32_t length = 0;
  plist_to_bin(root, &bytes, &length);
  QByteArray data(bytes, length);
  plist_to_bin_free(bytes);
  plist_free(root);
  return data;
}
