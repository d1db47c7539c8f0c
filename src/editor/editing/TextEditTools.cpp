#include "editor/editing/TextEditTools.h"

TTextEditTools& TextEditToolHooks()
{
    static TTextEditTools hooks;
    return hooks;
}
