// The OpenGL device: a painter of kind OpenGL draws at once with fixed-function OpenGL,
// tessellating lines, caps, discs, rings and outlines into triangles itself; on screen into
// a view's framebuffer, off screen into a framebuffer of its own that readPixels reads.
//
// The create argument, for a painter on screen, is the space's view as a QOpenGLWidget*
// (static_cast to QOpenGLWidget* first, then to void*); null makes an off-screen painter.
// The view is only a handle: its context is looked up at each beginDrawing, so a painter
// made before the view is shown stays on screen and simply draws nothing until the view
// has a context. A frame is drawn from the view's paintGL (its context current, or made
// current by beginDrawing); the device binds the view's defaultFramebufferObject(), never
// framebuffer 0. The view must use a compatibility-profile format. Presenting the frame is
// the view's business (Qt composes it after paintGL).
#pragma once

#include "drawing/painter.h"

// The device table that painterCreate installs for PAINTER_KIND_OPENGL.
extern const PainterOps openglDeviceOps;
