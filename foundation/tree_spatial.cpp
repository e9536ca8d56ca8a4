// Quadtrees and octrees.
#include "foundation/tree_internal.h"

void ovFillSpatialTreeConfiguration(OvTreeConfiguration* c) {
    c->childCount = 4;
}
