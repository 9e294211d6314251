// A small DLL whose export table the export-table tests read: a class with a
// virtual table, a const member whose mangled name uses substitutions, a
// C function, and one function that no list names and must stay unexported.
class CExportProbe {
public:
    CExportProbe();
    virtual ~CExportProbe();
    virtual int pick(const char* key, const char** value, int index) const;
};

CExportProbe::CExportProbe() {}
CExportProbe::~CExportProbe() {}
int CExportProbe::pick(const char* key, const char** value, int index) const
{
    *value = key;
    return index;
}

extern "C" int ExportProbeAdd(int a, int b)
{
    return a + b;
}

extern "C" int ExportProbeInternal(int a)
{
    return a * 2;
}
