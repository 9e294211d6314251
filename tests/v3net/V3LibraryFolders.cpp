// The folder in which the distribution's Net-SNMP library keeps its
// persistent files; in a file of its own because the library's headers do
// not mix with the Windows stand-in headers of the other test files.
#include "V3LibraryFolders.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <net-snmp/net-snmp-config.h>

std::string lus_v3_library_persistent_folder()
{
    // The library's own order: its setting (never set by us), then the
    // environment, then the folder it was built with.
    const char *from_environment = getenv("SNMP_PERSISTENT_DIR");
    if (from_environment != nullptr && *from_environment != '\0')
        return from_environment;
    return NETSNMP_PERSISTENT_DIRECTORY;
}

std::vector<std::string> lus_v3_files_below(const std::string &folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return out;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code type_ec;
        if (it->is_regular_file(type_ec))
            out.push_back(fs::relative(it->path(), folder, type_ec).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}
