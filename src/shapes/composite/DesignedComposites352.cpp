#include "shapes/composite/CompositeRowSets.h"
namespace CompositeRows {
std::vector<TCompositeRow> DesignedComposites352To361() { return {}; }
}
