#include "shapes/composite/CompositeRowSets.h"
namespace CompositeRows {
std::vector<TCompositeRow> DesignedComposites362To378() { return {}; }
}
