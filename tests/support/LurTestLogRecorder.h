// A log output that keeps the lines a logger writes to it, for tests that
// check that a failure wrote its line (and a good path wrote none).  The
// logger keeps a lent pointer to its outputs until the module is unloaded, so
// a recorder lives as long as the program (a static); destroy does nothing.
#pragma once
#include <mutex>
#include <string>
#include <vector>
#include "LurLog.h"

class CLurTestLogRecorder final : public ILurLogOutput {
public:
    explicit CLurTestLogRecorder(const char *name) : m_name(name) {}

    // Attaches the recorder to the logger and opens its mask to every level.
    void attach(ILurLogger *logger)
    {
        logger->set_mask(kAll);
        logger->add_output(this);
    }
    // While inactive, lines written are dropped.
    void set_active(bool active)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_active = active;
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
    const char *get_name() override { return m_name.c_str(); }
    ELurStatus write(const char *line) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_active)
            m_lines.push_back(line != nullptr ? line : "");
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
    bool contains(const std::string &text) { return count(text) > 0; }
    // How many recorded lines end with the text, line breaks at the end of a
    // line left out (a line ends with its message).
    int count_ending(const std::string &text)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        int n = 0;
        for (std::string l : m_lines) {
            while (!l.empty() && (l.back() == '\n' || l.back() == '\r'))
                l.pop_back();
            n += l.size() >= text.size() && l.compare(l.size() - text.size(), text.size(), text) == 0;
        }
        return n;
    }
    size_t size()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_lines.size();
    }
    std::vector<std::string> lines()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_lines;
    }
    void clear()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lines.clear();
    }
    // Every line, each followed by a line break: for a failure's message.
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
    std::string m_name;
    bool m_active = true;
};
