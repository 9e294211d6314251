// Folders that the Net-SNMP library would write to, and the regular files
// below a folder (for before-and-after comparisons).
#pragma once
#include <string>
#include <vector>

std::string lus_v3_library_persistent_folder();

// The regular files below a folder, relative to it, sorted; empty for a
// missing folder.  Folders do not count: the distribution's library makes
// an empty "cert_indexes" folder in its persistent folder.
std::vector<std::string> lus_v3_files_below(const std::string &folder);
