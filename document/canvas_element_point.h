// Points: joint points, where edges end (every edge has its own two), and anchor points,
// which exist in the model and are drawn but are made by nothing in the program. A point
// lists the edges that end at it without holding references to them.
#pragma once

#include "document/canvas_element.h"
#include "foundation/list.h"

struct Edge;

struct Point {
    Element head; // kind ELEMENT_JOINT_POINT or ELEMENT_ANCHOR_POINT
    double x;     // layer coordinates
    double y;
    OvList edges; // Edge*, in the order they were linked; never the same edge twice
};

extern OvTypeInfo pointType;

// Count 1, empty edge list; null when the position is not valid (elementPositionIsValid).
Point* jointPointCreate(double x, double y);
Point* anchorPointCreate(double x, double y);

double pointDistanceTo(const Point* point, double px, double py);
bool pointInRect(const Point* point, OvRect rect);         // borders included
void pointCollectCell(const Point* point, OvStack* stack); // pushes the rounded cell

// Edge list. Adding an edge that is listed already changes nothing; removing one that is
// not listed changes nothing.
void pointAddEdge(Point* point, Edge* edge);
void pointRemoveEdge(Point* point, Edge* edge);
bool pointHasEdge(const Point* point, const Edge* edge);

// Drawing; the caller has set the colours.
void jointPointDraw(const Point* point, Painter* painter); // a dot of 4 symbol units
void anchorPointDraw(const Point* point, Painter* painter);
void anchorPointDrawHighlighted(const Point* point, Painter* painter);
