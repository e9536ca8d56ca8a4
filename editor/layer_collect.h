// Collecting a layer's content into a pending edit, as the selection and the eraser take it:
// what a dragged rectangle covers, and an element with what belongs to it. Every collection
// needs a visiting pass started by the caller (passCounterNext), so that an element met
// through several chunks or several edges goes in once.
#pragma once

#include "foundation/rect.h"

struct Edge;
struct Element;
struct Layer;
struct LayerEdit;
struct Point;

// The cells and edges of the rectangle (layer coordinates) as layerWalkRect finds them;
// with whole, an edge brings both end points, else only those inside the rectangle.
void layerCollectRect(Layer* layer, LayerEdit* edit, bool add, bool whole, OvRect rect);
// Puts the element into the edit once per visiting pass (an edge brings its end points).
void elementCollectIntoEdit(Element* element, LayerEdit* edit, bool add, bool whole, OvRect rect);
// The edge, then its end points: both with whole, else the ends inside the rectangle, or
// both when neither is.
void edgeCollectIntoEdit(Edge* edge, LayerEdit* edit, bool add, bool whole, OvRect rect);
void pointCollectIntoEdit(Point* point, LayerEdit* edit, bool add);
