#include "foundation/matrix44.h"

#include <cmath>

namespace {

struct Vec3 {
    double x, y, z;
};

Vec3 normalise(Vec3 v) {
    double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return Vec3{v.x / n, v.y / n, v.z / n};
}

Vec3 cross(Vec3 a, Vec3 b) {
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

void clear(OvMatrix44* matrix) {
    for (double& e : matrix->m)
        e = 0;
}

} // namespace

void ovMakePerspectiveMatrix(OvMatrix44* matrix, double fieldOfView, double aspect, double near,
                             double far) {
    double t = std::tan(fieldOfView * 0.017453292519943295 / 2);
    clear(matrix);
    matrix->m[0] = 1 / t / aspect;
    matrix->m[5] = 1 / t;
    matrix->m[10] = (near + far) / (near - far);
    matrix->m[11] = -1;
    matrix->m[14] = 2 * far * near / (near - far);
}

void ovMakeOrthographicMatrix(OvMatrix44* matrix, double left, double right, double bottom,
                              double top, double near, double far) {
    clear(matrix);
    matrix->m[0] = 2 / (right - left);
    matrix->m[5] = 2 / (top - bottom);
    matrix->m[10] = -2 / (far - near);
    matrix->m[12] = -(right + left) / (right - left);
    matrix->m[13] = -(top + bottom) / (top - bottom);
    matrix->m[14] = -(far + near) / (far - near);
    matrix->m[15] = 1;
}

/*
 * f points from the centre back to the eye, so that the camera looks down its negative
 * z; s and u complete a right-handed frame. The rows of the rotation are the three axes,
 * and the translation moves the eye to the origin.
 */
void ovMakeLookAtMatrix(OvMatrix44* matrix, double eyeX, double eyeY, double eyeZ, double centreX,
                        double centreY, double centreZ, double upX, double upY, double upZ) {
    Vec3 eye{eyeX, eyeY, eyeZ};
    Vec3 f = normalise(Vec3{eyeX - centreX, eyeY - centreY, eyeZ - centreZ});
    Vec3 s = normalise(cross(Vec3{upX, upY, upZ}, f));
    Vec3 u = cross(f, s);
    double* m = matrix->m;
    m[0] = s.x, m[4] = s.y, m[8] = s.z;
    m[1] = u.x, m[5] = u.y, m[9] = u.z;
    m[2] = f.x, m[6] = f.y, m[10] = f.z;
    m[3] = 0, m[7] = 0, m[11] = 0;
    m[12] = -dot(s, eye);
    m[13] = -dot(u, eye);
    m[14] = -dot(f, eye);
    m[15] = 1;
}
