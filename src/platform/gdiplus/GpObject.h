#pragma once
// Common base of the drawing objects: each keeps the status of its last call instead of
// raising.
#include "platform/gdiplus/GpBase.h"

class TGPObject {
public:
    // The status of the last call made on this object.
    TStatus GetLastStatus() const { return FLastStatus; }

protected:
    TStatus SetStatus(TStatus status) const
    {
        FLastStatus = status;
        return status;
    }

private:
    mutable TStatus FLastStatus = TStatus::Ok;
};
