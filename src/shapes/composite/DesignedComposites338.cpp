#include "shapes/composite/CompositeRowSets.h"
namespace CompositeRows {
std::vector<TCompositeRow> DesignedComposites338To351() { return {}; }
}
