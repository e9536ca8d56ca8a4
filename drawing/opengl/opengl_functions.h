// The OpenGL entry points of the current context, as the OpenGL device and the bitmap text
// call them: fixed-function OpenGL 2.0 plus the framebuffer objects.
#pragma once

class QOpenGLFunctions_2_0;
class QOpenGLContext;

// The functions of the current context, resolved once per context; null without a current
// context or when it offers no compatibility-profile OpenGL 2.0.
QOpenGLFunctions_2_0* ovCurrentGLFunctions();
// The same for a given context (which need not be current).
QOpenGLFunctions_2_0* ovGLFunctionsOf(QOpenGLContext* context);
