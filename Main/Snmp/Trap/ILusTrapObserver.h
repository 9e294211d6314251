// ILusTrapObserver: what a trap session's owner attaches to hear of traps.
#pragma once

class ILusSnmpPacket;

class ILusTrapObserver {
public:
    // Called on the dispatch thread with the observer list locked, so it must
    // not attach or detach; the packet is lent for the call only.
    virtual void on_trap(ILusSnmpPacket *packet) = 0;              // 0

protected:
    ~ILusTrapObserver() {}
};
