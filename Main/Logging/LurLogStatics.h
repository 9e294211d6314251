// The logging statics (the manager's creation lock, the holders "socket" and
// "snmp", the manager itself) are made before any static object of a
// translation unit that includes this header, and torn down after the last
// of them: each such unit holds one CLurLogStaticsInit, and the first one
// made builds the statics while the last one destroyed tears them down.
// Code that reaches logging from a unit without this header still finds the
// statics: every entry point builds them on first use.  Once they are torn
// down, every log call is answered by a null logger and writes nothing.
#pragma once

class CLurLogStaticsInit {
public:
    CLurLogStaticsInit();
    ~CLurLogStaticsInit();

private:
    CLurLogStaticsInit(const CLurLogStaticsInit &) = delete;
    CLurLogStaticsInit &operator=(const CLurLogStaticsInit &) = delete;
};

static CLurLogStaticsInit s_lur_log_statics_init;
