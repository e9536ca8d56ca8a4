// Projection and view matrices against results worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/matrix44.h"

namespace {

// Expected matrices are written row by row, as on paper; the matrix stores columns.
void expectRows(const OvMatrix44& m, const double (&rows)[4][4]) {
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            EXPECT_NEAR(m.m[4 * c + r], rows[r][c], 1e-12) << "row " << r << " column " << c;
}

// Applies the matrix to a point (x, y, z, 1) and returns the w-divided x, y, z.
void project(const OvMatrix44& m, double x, double y, double z, double out[3]) {
    double v[4];
    for (int r = 0; r < 4; r++)
        v[r] = m.m[r] * x + m.m[4 + r] * y + m.m[8 + r] * z + m.m[12 + r];
    for (int i = 0; i < 3; i++)
        out[i] = v[i] / v[3];
}

TEST(Matrix, Orthographic) {
    OvMatrix44 m;
    for (double& e : m.m)
        e = 7; // every element is written
    ovMakeOrthographicMatrix(&m, 0, 200, 0, 100, -1, 1);
    expectRows(m, {{0.01, 0, 0, -1}, {0, 0.02, 0, -1}, {0, 0, -1, 0}, {0, 0, 0, 1}});

    // An off-centre box maps its corners onto the corners of the unit cube.
    ovMakeOrthographicMatrix(&m, -10, 30, 5, 25, 2, 12);
    expectRows(m, {{0.05, 0, 0, -0.5}, {0, 0.1, 0, -1.5}, {0, 0, -0.2, -1.4}, {0, 0, 0, 1}});
    double p[3];
    project(m, 30, 5, -12, p);
    EXPECT_NEAR(p[0], 1, 1e-12);
    EXPECT_NEAR(p[1], -1, 1e-12);
    EXPECT_NEAR(p[2], 1, 1e-12);
}

TEST(Matrix, Perspective) {
    OvMatrix44 m;
    for (double& e : m.m)
        e = 7;
    // 90 degrees: tan 45 = 1; aspect 2; near 1, far 3.
    ovMakePerspectiveMatrix(&m, 90, 2, 1, 3);
    expectRows(m, {{0.5, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -2, -3}, {0, 0, -1, 0}});
    double p[3];
    project(m, 0, 0, -1, p); // the near plane goes to depth -1, the far one to +1
    EXPECT_NEAR(p[2], -1, 1e-12);
    project(m, 0, 0, -3, p);
    EXPECT_NEAR(p[2], 1, 1e-12);

    // 60 degrees: 1 / tan 30 = sqrt 3.
    ovMakePerspectiveMatrix(&m, 60, 1, 0.5, 10);
    EXPECT_NEAR(m.m[0], std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(m.m[5], std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(m.m[10], -10.5 / 9.5, 1e-12);
    EXPECT_NEAR(m.m[14], -10.0 / 9.5, 1e-12);
}

TEST(Matrix, LookAt) {
    OvMatrix44 m;
    for (double& e : m.m)
        e = 7;
    // Eye on +z looking at the origin: no rotation, only the eye moved to the origin.
    ovMakeLookAtMatrix(&m, 0, 0, 5, 0, 0, 0, 0, 1, 0);
    expectRows(m, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, -5}, {0, 0, 0, 1}});

    // Eye on +x, up given at another length: the camera's z is world +x, its x world -z.
    ovMakeLookAtMatrix(&m, 3, 0, 0, 0, 0, 0, 0, 4, 0);
    expectRows(m, {{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, -3}, {0, 0, 0, 1}});

    // Eye on the diagonal: s = (1, 0, -1) / sqrt 2, u = (-1, 2, -1) / sqrt 6,
    // f = (1, 1, 1) / sqrt 3; the eye goes to the origin, the centre to (0, 0, -sqrt 3).
    ovMakeLookAtMatrix(&m, 1, 1, 1, 0, 0, 0, 0, 1, 0);
    const double r2 = std::sqrt(2.0), r3 = std::sqrt(3.0), r6 = std::sqrt(6.0);
    expectRows(m, {{1 / r2, 0, -1 / r2, 0},
                   {-1 / r6, 2 / r6, -1 / r6, 0},
                   {1 / r3, 1 / r3, 1 / r3, -r3},
                   {0, 0, 0, 1}});
    double p[3];
    project(m, 1, 1, 1, p);
    for (double v : p)
        EXPECT_NEAR(v, 0, 1e-12);
    project(m, 0, 0, 0, p);
    EXPECT_NEAR(p[0], 0, 1e-12);
    EXPECT_NEAR(p[1], 0, 1e-12);
    EXPECT_NEAR(p[2], -r3, 1e-12);
}

} // namespace
