// Reader of a simulated printer's values file (generated from its profile by
// `simprinter.py values`): one object a line, "OID TYPE ACCESS VALUE", where
// TYPE is integer, octet_str, object_id, counter, gauge or timeticks, ACCESS
// ro or rw, and an octet_str VALUE is hexadecimal ("-" when empty).  Tests use
// it as the one source of the values the simulated printer serves.
//
// The build writes the files to ${CMAKE_BINARY_DIR}/printer/<profile>.values
// (target lur_printer_values); an agent started by simprinter.py also leaves
// the values of its variant in <dir>/printer.values.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace lur_test {

struct PrinterValue {
  std::string oid;     // dotted decimal
  std::string type;    // integer, octet_str, object_id, counter, gauge, timeticks
  bool writable = false;
  int64_t number = 0;  // integer, counter, gauge, timeticks
  std::string octets;  // octet_str: the raw octets (may hold zero bytes)
  std::string oidValue;  // object_id: dotted decimal
};

// Compares two dotted OIDs sub-identifier by sub-identifier, as an agent orders them.
inline int lur_compare_oids(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    uint64_t x = 0, y = 0;
    while (i < a.size() && a[i] != '.') x = x * 10 + static_cast<uint64_t>(a[i++] - '0');
    while (j < b.size() && b[j] != '.') y = y * 10 + static_cast<uint64_t>(b[j++] - '0');
    if (x != y) return x < y ? -1 : 1;
    if (i < a.size()) ++i;
    if (j < b.size()) ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

struct LurOidLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return lur_compare_oids(a, b) < 0;
  }
};

class PrinterValues {
 public:
  // Reads the whole stream; false with *error naming the line on the first fault.
  bool parse(std::istream& in, std::string* error) {
    m_values.clear();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      PrinterValue v;
      if (!parse_line(line, &v) || m_values.count(v.oid) != 0) {
        if (error) *error = "line " + std::to_string(number) + ": " + line;
        m_values.clear();
        return false;
      }
      m_values.emplace(v.oid, v);
    }
    return true;
  }

  bool load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      if (error) *error = "cannot open " + path;
      return false;
    }
    return parse(in, error);
  }

  size_t size() const { return m_values.size(); }

  const PrinterValue* find(const std::string& oid) const {
    auto it = m_values.find(oid);
    return it == m_values.end() ? nullptr : &it->second;
  }

  // The objects under a column (or any subtree), in walk order.
  std::vector<const PrinterValue*> column(const std::string& columnOid) const {
    std::vector<const PrinterValue*> rows;
    const std::string prefix = columnOid + ".";
    for (auto it = m_values.upper_bound(columnOid); it != m_values.end(); ++it) {
      if (it->first.compare(0, prefix.size(), prefix) != 0) break;
      rows.push_back(&it->second);
    }
    return rows;
  }

  // The instance part of a column object's OID ("" when it is not under the column).
  static std::string instance(const PrinterValue& v, const std::string& columnOid) {
    const std::string prefix = columnOid + ".";
    return v.oid.compare(0, prefix.size(), prefix) == 0 ? v.oid.substr(prefix.size()) : "";
  }

  // Convenience for tests: the value, or the fallback when the object is absent.
  std::string text(const std::string& oid, const std::string& fallback = "") const {
    const PrinterValue* v = find(oid);
    return v && v->type == "octet_str" ? v->octets : fallback;
  }
  int64_t number(const std::string& oid, int64_t fallback = 0) const {
    const PrinterValue* v = find(oid);
    return v && v->type != "octet_str" && v->type != "object_id" ? v->number : fallback;
  }

  const std::map<std::string, PrinterValue, LurOidLess>& all() const { return m_values; }

 private:
  static bool is_oid(const std::string& s) {
    if (s.empty() || s.front() == '.' || s.back() == '.') return false;
    int digits = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '.') {
        if (digits == 0) return false;
        digits = 0;
      } else if (s[i] >= '0' && s[i] <= '9') {
        if (++digits > 10) return false;
      } else {
        return false;
      }
    }
    return true;
  }

  static int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  }

  static bool parse_line(const std::string& line, PrinterValue* v) {
    std::vector<std::string> f;
    size_t start = 0;
    for (;;) {
      size_t sp = line.find(' ', start);
      f.push_back(line.substr(start, sp == std::string::npos ? std::string::npos : sp - start));
      if (sp == std::string::npos) break;
      start = sp + 1;
    }
    if (f.size() != 4 || !is_oid(f[0]) || (f[2] != "ro" && f[2] != "rw") || f[3].empty()) {
      return false;
    }
    v->oid = f[0];
    v->type = f[1];
    v->writable = f[2] == "rw";
    const std::string& value = f[3];
    if (v->type == "octet_str") {
      if (value == "-") return true;
      if (value.size() % 2 != 0) return false;
      for (size_t i = 0; i < value.size(); i += 2) {
        int hi = hex_digit(value[i]), lo = hex_digit(value[i + 1]);
        if (hi < 0 || lo < 0) return false;
        v->octets.push_back(static_cast<char>(hi * 16 + lo));
      }
      return true;
    }
    if (v->type == "object_id") {
      v->oidValue = value;
      return is_oid(value);
    }
    if (v->type != "integer" && v->type != "counter" && v->type != "gauge" &&
        v->type != "timeticks") {
      return false;
    }
    char* end = nullptr;
    long long n = std::strtoll(value.c_str(), &end, 10);
    if (end == value.c_str() || *end != '\0') return false;
    const long long lo = v->type == "integer" ? -2147483648LL : 0;
    const long long hi = v->type == "integer" ? 2147483647LL : 4294967295LL;
    if (n < lo || n > hi) return false;
    v->number = n;
    return true;
  }

  std::map<std::string, PrinterValue, LurOidLess> m_values;
};

}  // namespace lur_test
