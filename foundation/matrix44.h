// The 4x4 projection and view matrices that the OpenGL drawing code loads, in the
// classic OpenGL utility forms.
#pragma once

// 16 doubles in column-major order: element (row r, column c) at index 4c + r, so a
// translation lies in indices 12 to 14.
struct OvMatrix44 {
    double m[16]; // column-major
};

// Each fills all 16 elements. Angles in degrees.
void ovMakePerspectiveMatrix(OvMatrix44* matrix, double fieldOfView, double aspect, double near,
                             double far);
void ovMakeOrthographicMatrix(OvMatrix44* matrix, double left, double right, double bottom,
                              double top, double near, double far);
void ovMakeLookAtMatrix(OvMatrix44* matrix, double eyeX, double eyeY, double eyeZ, double centreX,
                        double centreY, double centreZ, double upX, double upY, double upZ);
