/*
 * Holds the one shared product record and calls its registry-key routine only when set, as calling
 * an empty std::function throws.
 */
#include "base/ProductInfo.h"

TProductInfo ProductInfo;

void SelectProductRegKey(int code)
{
    if (ProductInfo.SetProductRegKey)
        ProductInfo.SetProductRegKey(code);
}
