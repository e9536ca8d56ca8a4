#include "drawing/opengl/opengl_functions.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_2_0>
#include <QOpenGLVersionFunctionsFactory>

/*
 * Qt keeps the resolved function table with the context and hands the same one back, so
 * asking once per frame costs a lookup, not a resolution. A core-profile or ES context has
 * no fixed-function calls; Qt gives null there.
 */
QOpenGLFunctions_2_0* ovGLFunctionsOf(QOpenGLContext* context) {
    if (!context) return nullptr;
    auto* functions = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_0>(context);
    if (!functions) return nullptr;
    if (!functions->initializeOpenGLFunctions()) return nullptr;
    return functions;
}

QOpenGLFunctions_2_0* ovCurrentGLFunctions() {
    return ovGLFunctionsOf(QOpenGLContext::currentContext());
}
