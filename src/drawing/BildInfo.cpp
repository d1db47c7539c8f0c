/*
 * Constructs the picture and puts it into the TBild::Reset state.
 */
#include "drawing/BildInfo.h"

TBildInfo::TBildInfo()
{
    TBild::Reset();
}
