// The program's pointer on Qt: one override cursor at most, showing the cursor the program
// chose, or nothing while the pointer is hidden.
#pragma once
#include <QCursor>
#include <QObject>

// The native object of a cursor.
class OvQtNativeCursor : public QObject {
public:
    explicit OvQtNativeCursor(const QCursor& cursor) : cursor(cursor) {}
    QCursor cursor;
};

// The pointer moved: a pointer hidden until then shows again.
void ovQtNoteMouseMoved();
