// The program's pointer on Qt: one override cursor at most, showing the cursor the program
// chose, or nothing while the pointer is hidden.
#pragma once
#include <QCursor>
#include <QObject>
#include <QPointF>

// The native object of a cursor.
class OvQtNativeCursor : public QObject {
public:
    explicit OvQtNativeCursor(const QCursor& cursor) : cursor(cursor) {}
    QCursor cursor;
};

// A mouse move event reached the program at this global place: a pointer hidden until the
// next move shows again, once the place differs from where the pointer was hidden. Qt also
// sends moves of its own where the pointer stands (a widget shown or hidden under it); those
// are no movement.
void ovQtNoteMouseMoved(QPointF globalPos);
