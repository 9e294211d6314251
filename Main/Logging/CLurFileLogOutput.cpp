#include "CLurFileLogOutput.h"

#include <string.h>
#include "LurLogOutputQuery.h"

CLurFileLogOutput::CLurFileLogOutput(const char *name)
    : m_name(name), m_file(nullptr), m_max_size(kDefaultMaxSize), m_written(0)
{
}

CLurFileLogOutput::~CLurFileLogOutput()
{
    if (m_file != nullptr)
        fclose(m_file);
}

ELurStatus CLurFileLogOutput::query_interface(const char *iid, void **out)
{
    return lur_query_file_log_output(this, iid, out);
}

bool CLurFileLogOutput::set_max_size(uint32_t bytes)
{
    CLurLockGuard guard(m_lock);
    m_max_size = bytes;
    return true;
}

ELurStatus CLurFileLogOutput::set_path(const char *path)
{
    if (path == nullptr)
        return kLurBadArgument;
    CLurLockGuard guard(m_lock);
    m_path = path;
    return kLurOk;
}

void CLurFileLogOutput::rotate()
{
    // A backup is made only of a log that is still there: a vanished log
    // must not cost the backup.
    FILE *probe = fopen(m_path.c_str(), "rb");
    if (probe == nullptr)
        return;
    fclose(probe);

    CLurText backup(m_path);
    backup.append_text(".bak");
    if (backup.length() != m_path.length() + 4)
        return;   // no memory for the name
    remove(backup.c_str());
    rename(m_path.c_str(), backup.c_str());
}

ELurStatus CLurFileLogOutput::write(const char *line)
{
    if (line == nullptr)
        return kLurBadArgument;
    CLurLockGuard guard(m_lock);

    if (m_file == nullptr) {
        if (m_path.empty())
            return kLurNoSystemLibrary;
        m_file = fopen(m_path.c_str(), "a");
        if (m_file == nullptr)
            return kLurNoSystemLibrary;
        long end = -1;
        if (fseek(m_file, 0, SEEK_END) == 0)
            end = ftell(m_file);
        // A size that cannot be learnt (a file beyond what ftell reports)
        // counts as full: the next line starts a new file.
        m_written = end >= 0 ? static_cast<size_t>(end) : m_max_size;
    }

    size_t need = strlen(line) + 2;
    if (need > m_max_size)
        return kLurNotFound;

    if (m_written + need > m_max_size) {
        fclose(m_file);
        m_file = nullptr;
        rotate();
        m_file = fopen(m_path.c_str(), "wt");
        if (m_file == nullptr)
            return kLurNoSystemLibrary;
        m_written = 0;
    }

    fprintf(m_file, "%s\n", line);
    fflush(m_file);
    m_written += need;
    return kLurOk;
}
