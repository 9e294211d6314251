// Records the lines written to the logger "socket", so a test can check that
// a failure wrote its line (and a good path wrote none).
#pragma once
#include <string.h>
#include <mutex>
#include <string>
#include <vector>
#include "LurLog.h"

class CLogRecorder final : public ILurLogOutput {
public:
    // Attaches itself to "socket" and opens its mask to every level.
    CLogRecorder()
    {
        ILurLogger *logger = lur_get_logger("socket");
        logger->set_mask(kAll);
        logger->add_output(this);
    }

    ELurStatus query_interface(const char *iid, void **out) override
    {
        if (iid == nullptr || out == nullptr)
            return kLurBadArgument;
        *out = nullptr;
        if (!lur_same_interface_id(iid, kLurIidLogOutput) && !lur_same_interface_id(iid, kLurIidObject))
            return kLurNoInterface;
        *out = static_cast<ILurLogOutput *>(this);
        return kLurOk;
    }
    void destroy() override {}
    const char *get_type() override { return "record"; }
    const char *get_name() override { return "net-test-recorder"; }
    ELurStatus write(const char *line) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.push_back(line);
        return kLurOk;
    }

    // How many recorded lines contain the text.
    int count(const std::string &text)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        int n = 0;
        for (const std::string &l : m_lines)
            n += l.find(text) != std::string::npos;
        return n;
    }
    void clear()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.clear();
    }
    std::string all()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        std::string s;
        for (const std::string &l : m_lines)
            s += l + "\n";
        return s;
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_lines;
};

// One recorder per test program, attached before the first test.
inline CLogRecorder &log_recorder()
{
    static CLogRecorder recorder;
    return recorder;
}
