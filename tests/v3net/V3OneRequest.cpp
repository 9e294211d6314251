// One SNMPv3 GET of sysName through the session dispatcher, for the tests
// that watch what a fresh process touches while the library starts and
// works:
//
//   lus_v3_one_request ADDRESS USER LEVEL AUTH PRIV AUTH_PASS PRIV_PASS
//
// prints "status N", then what the process's environment says of MIBS and
// its character-type locale afterwards ("MIBS (unset)" when absent).
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "ILusSnmpSession.h"
#include "SessionTestUtil.h"

int main(int argc, char **argv)
{
    if (argc != 8) {
        fprintf(stderr, "usage: %s ADDRESS USER LEVEL AUTH PRIV AUTH_PASS PRIV_PASS\n", argv[0]);
        return 2;
    }
    const CLusTestUsmUser user = {argv[2], atoi(argv[3]), atoi(argv[4]), atoi(argv[5]), argv[6], argv[7]};
    CPduPtr pdu = lus_test_request({"1.3.6.1.2.1.1.5.0"});
    CTargetPtr target = lus_test_v3_target(user, argv[1], 161, 1000, 1);
    ELurStatus status = kLurFailed;
    ILusSnmpSession *session = lus_create_session_dispatcher(&status);
    if (session != nullptr) {
        status = session->send_sync(pdu.get(), target.get());
        session->destroy();
    }
    std::vector<std::string> values = lus_test_pdu_values(pdu.get());
    printf("status %d\n", static_cast<int>(status));
    printf("value %s\n", values.empty() ? "" : values[0].c_str());
    const char *mibs = getenv("MIBS");
    printf("MIBS %s\n", mibs != nullptr ? mibs : "(unset)");
    printf("LC_CTYPE %s\n", setlocale(LC_CTYPE, nullptr));
    return 0;
}
