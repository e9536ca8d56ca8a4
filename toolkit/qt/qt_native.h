// What the platform-neutral records hold as native objects, seen from the Qt side. Every
// native object is a QObject: widgets of elements carry an OvQtElementView beside their Qt
// base (the record and the toolkit frame); fonts are QFonts, image set variants QImages.
// Toolkit coordinates have y up: on screen from the bottom left of the primary screen, in a
// parent from its bottom left.
#pragma once
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QWidget>

#include "foundation/rect.h"
#include "toolkit/font.h"
#include "toolkit/ui_element.h"

// Null when the font has no native font.
inline const QFont* ovQtFontOf(const OvFont* font) {
    return static_cast<const QFont*>(font->nativeFont);
}

inline const QImage* ovQtImageOf(const void* platformImage) {
    return static_cast<const QImage*>(platformImage);
}

// True once a QGuiApplication (or QApplication) exists: fonts, palettes and the font
// database need one.
bool ovQtHasGuiApplication();
// True once a QApplication exists: widgets need one.
bool ovQtHasWidgetApplication();

// ---------------------------------------------------------------------------------------
// The native view of an element.

// What a widget of an element carries beside its Qt base. The toolkit frame is the truth:
// Qt's geometry is derived from it whenever the frame, the parent or the parent's height
// changes, so that children keep their distance from the parent's bottom.
class OvQtElementView {
public:
    explicit OvQtElementView(QWidget* view) : view(view) {}
    virtual ~OvQtElementView() = default;
    OvQtElementView(const OvQtElementView&) = delete;
    OvQtElementView& operator=(const OvQtElementView&) = delete;

    // The widget that a space adds, removes and moves: the view itself, or the wrapper of a
    // wrapped control (a radio's containing view, a text box's scroll view).
    virtual QWidget* outerWidget() { return view; }
    // The record let go of the view: the typed record pointer of the subclass goes too.
    virtual void forgetElement() {}
    // The frame was applied. Hidden widgets get no resize event, so a container places its
    // children again here.
    virtual void frameApplied() {}
    // The toolkit asks for the view to be drawn again: a widget is updated; a view whose
    // picture comes from a window of its own asks that window.
    virtual void needsDisplay() { view->update(); }

    // Places the outer widget from the frame and the parent's current height.
    void applyFrame();
    void setFrame(OvRect rect);

    QWidget* view;                   // the widget this belongs to
    Ov_UIElement* element = nullptr; // the record, null once it let go
    OvRect frame = {};               // y up, in the parent; a negative size is kept
    bool framed = false;             // a frame was set; until then Qt's geometry stands
    bool tracking = false;           // a tracking area exists
    bool hiddenByToolkit = false;    // hidden through the toolkit: stays so when re-added
    int appliedHeight = -1;          // the height the frame last gave, in pixels
};

// The widget a space adds, removes and moves for the element (a wrapped control's wrapper).
QWidget* ovGetUIElementEncapsulatingView(const Ov_UIElement* element);
// Text alignment 0 (start), 1 (centre), 2 (end), mirrored right to left.
Qt::Alignment ovGetQtTextAlignment(int32_t alignment, bool rightToLeft);

// The view part of a native object, or null for other objects (or null).
OvQtElementView* ovQtElementViewOf(const void* native);
// The record a widget (or any other native object) belongs to; null when none.
Ov_UIElement* ovQtElementOfObject(const QObject* object);
// How many native objects have been released (their deletion deferred) so far.
uint64_t ovQtReleaseCount();
// Places every element child of the space again (its height changed).
void ovQtApplyChildFrames(Ov_UIElement* space);
// True while a tracking area lets entered, exited and moved through: it exists and the
// program is the active one.
bool ovQtIsTracking(const OvQtElementView* view);

// ---------------------------------------------------------------------------------------
// Geometry.

// Whole pixels: each edge is rounded, and a negative extent shows as empty.
QRect ovQtRectInParent(OvRect frame, int parentHeight);
// Screen coordinates of the toolkit (y up from the primary screen's bottom left) and Qt's
// global ones.
QRect ovQtGlobalRectOf(OvRect rect);
OvRect ovRectOfQtGlobalRect(const QRect& rect);
OvPos ovPosOfQtGlobalPos(QPointF pos);
QPoint ovQtGlobalPosOf(OvPos pos);
