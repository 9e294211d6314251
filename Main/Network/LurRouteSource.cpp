#include "LurRouteSource.h"

#include <new>
#include "CLurCriticalSection.h"
#include "CLurNetworkInfo.h"

namespace {

// Defined in this order so that at unload the instance goes before its lock.
CLurCriticalSection g_route_lock;

struct CRouteInfoHolder {
    CLurNetworkInfo *info = nullptr;
    ~CRouteInfoHolder() { delete info; }
} g_route_info;

}  // namespace

ELurStatus lur_route_source_address(const ILurNetworkAddress *destination, ILurNetworkAddress **out)
{
    CLurLockGuard guard(g_route_lock);
    if (g_route_info.info == nullptr) {
        g_route_info.info = new (std::nothrow) CLurNetworkInfo();
        if (g_route_info.info == nullptr)
            return kLurNoMemory;
    }
    return g_route_info.info->get_source_address(destination, out);
}
