/*
 * Rebuilds the model-view matrix of a moment before the frame from two camera views and the
 * model's angles and speeds. Each view is taken apart into a turn and an eye position, since
 * blending the matrices' elements directly would not give a rotation. The step between the two
 * poses is scaled by age over the frame's seconds and applied to the current pose, and the result
 * becomes a matrix again. The model's turns are then multiplied on, about x, y and z in that
 * order. Matrices are column-major, as OpenGL stores them.
 */
#include "scene/frame_motion.h"

#include <cmath>

// In double: the camera's step is taken apart and put together again, and
// a step that is a small part of a large view must keep its digits.

namespace {

struct Vector {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

Vector minus(Vector a, Vector b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector plus(Vector a, Vector b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector scaled(double s, Vector v) { return {s * v.x, s * v.y, s * v.z}; }
double dot(Vector a, Vector b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector crossed(Vector a, Vector b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vector unit(Vector v)
{
    const double length = std::sqrt(dot(v, v));
    // A zero vector stays zero instead of becoming a division by zero.
    return length > 0.0 ? scaled(1.0 / length, v) : Vector{};
}

// A 3 x 3 rotation, rows first.
struct Rotation {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

// Applied to a vector, the result turns by b first and then by a.
Rotation product(const Rotation& a, const Rotation& b)
{
    Rotation result;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            result.m[row][column] = a.m[row][0] * b.m[0][column] + a.m[row][1] * b.m[1][column] +
                                    a.m[row][2] * b.m[2][column];
    return result;
}

// For a rotation the transpose is the inverse, which is how the functions below undo a turn.
Rotation transposed(const Rotation& r)
{
    Rotation result;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            result.m[row][column] = r.m[column][row];
    return result;
}

Vector applied(const Rotation& r, Vector v)
{
    return {r.m[0][0] * v.x + r.m[0][1] * v.y + r.m[0][2] * v.z, r.m[1][0] * v.x + r.m[1][1] * v.y + r.m[1][2] * v.z,
            r.m[2][0] * v.x + r.m[2][1] * v.y + r.m[2][2] * v.z};
}

// Rodrigues: a turn by `radians` about the unit `axis`.
Rotation turnAbout(Vector axis, double radians)
{
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double t = 1.0 - c;
    Rotation r;
    r.m[0][0] = c + t * axis.x * axis.x;
    r.m[0][1] = t * axis.x * axis.y - s * axis.z;
    r.m[0][2] = t * axis.x * axis.z + s * axis.y;
    r.m[1][0] = t * axis.y * axis.x + s * axis.z;
    r.m[1][1] = c + t * axis.y * axis.y;
    r.m[1][2] = t * axis.y * axis.z - s * axis.x;
    r.m[2][0] = t * axis.z * axis.x - s * axis.y;
    r.m[2][1] = t * axis.z * axis.y + s * axis.x;
    r.m[2][2] = c + t * axis.z * axis.z;
    return r;
}

// The same turn about the same axis, `share` times as far.
Rotation power(const Rotation& r, double share)
{
    // Half the difference of mirrored elements is the axis times the sine of the angle, and the
    // trace is 1 plus twice the cosine. For a quarter turn the sine is 1 and the cosine 0, so
    // atan2 gives 90 degrees, and a share of 0.5 turns by 45.
    const Vector sineAxis = scaled(0.5, {r.m[2][1] - r.m[1][2], r.m[0][2] - r.m[2][0], r.m[1][0] - r.m[0][1]});
    const double sine = std::sqrt(dot(sineAxis, sineAxis));
    const double cosine = (r.m[0][0] + r.m[1][1] + r.m[2][2] - 1.0) / 2.0;
    // Without a sine there is no axis to normalise, and the result is the identity; a camera that
    // did not turn comes through here.
    if (!(sine > 0.0))
        return {};
    return turnAbout(scaled(1.0 / sine, sineAxis), share * std::atan2(sine, cosine));
}

// A view taken apart: the turn from world to eye, and the eye in the world.
struct Pose {
    Rotation turn;
    Vector eye;
};

Pose poseOf(const Matrix4& view)
{
    Pose pose;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            pose.turn.m[row][column] = view[column * 4 + row];
    const Vector translation{view[12], view[13], view[14]};
    // A view maps a world point p to R p + t, and the eye to 0, so the eye is minus the transpose
    // of R times t. This holds for a view without scale.
    pose.eye = scaled(-1.0, applied(transposed(pose.turn), translation));
    return pose;
}

Matrix4 viewOf(const Pose& pose)
{
    // The reverse of poseOf; values are narrowed to float here, after the arithmetic in double.
    const Vector translation = scaled(-1.0, applied(pose.turn, pose.eye));
    Matrix4 view{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            view[column * 4 + row] = static_cast<float>(pose.turn.m[row][column]);
    view[12] = static_cast<float>(translation.x);
    view[13] = static_cast<float>(translation.y);
    view[14] = static_cast<float>(translation.z);
    view[15] = 1.0f;
    return view;
}

// matrix times a turn about one axis by `degrees`, as glRotatef multiplies.
Matrix4 turnedAbout(const Matrix4& matrix, int axis, double degrees)
{
    const double radians = degrees * (3.14159265358979323846 / 180.0);
    const auto c = static_cast<float>(std::cos(radians));
    const auto s = static_cast<float>(std::sin(radians));
    // The two columns the turn mixes, in the order that makes it counter-clockwise.
    const int first = (axis + 1) % 3;
    const int second = (axis + 2) % 3;
    Matrix4 result = matrix;
    for (int row = 0; row < 4; ++row) {
        const float a = matrix[first * 4 + row];
        const float b = matrix[second * 4 + row];
        // For axis 1 the pair is z, then x: the new z column is c z + s x and the new x column c x
        // - s z. Both read from `matrix`, so the first write does not disturb the second.
        result[first * 4 + row] = c * a + s * b;
        result[second * 4 + row] = -s * a + c * b;
    }
    return result;
}

} // namespace

Matrix4 viewOf(const Camera& camera)
{
    // gluLookAt towards position + direction: forward, its right and up.
    const Vector forward = unit({camera.direction.x, camera.direction.y, camera.direction.z});
    const Vector side = unit(crossed(forward, {camera.up.x, camera.up.y, camera.up.z}));
    Pose pose;
    // Eye space looks down its negative z axis, hence the negated forward as the third row. `up`
    // need not be perpendicular to the direction, but must not be parallel to it, or side would be
    // zero.
    const Vector rows[3] = {side, crossed(side, forward), scaled(-1.0, forward)};
    for (int row = 0; row < 3; ++row) {
        pose.turn.m[row][0] = rows[row].x;
        pose.turn.m[row][1] = rows[row].y;
        pose.turn.m[row][2] = rows[row].z;
    }
    pose.eye = {camera.position.x, camera.position.y, camera.position.z};
    return viewOf(pose);
}

Matrix4 viewAt(const FrameMotion& motion, double age)
{
    // Returns the view untouched, free of rounding, and keeps a standing camera from dividing by 0
    // seconds.
    if (!(motion.seconds > 0.0) || age == 0.0)
        return motion.view;
    const double share = age / motion.seconds;
    const Pose now = poseOf(motion.view);
    const Pose before = poseOf(motion.previousView);
    Pose then;
    // before times the inverse of now is the turn that leads from now back to before; a share of 1
    // gives before again. The eye goes likewise: from x 3 now and 1 before, a share of 0.5 gives 2
    // and a share of 2 gives -1.
    then.turn = product(power(product(before.turn, transposed(now.turn)), share), now.turn);
    then.eye = plus(now.eye, scaled(share, minus(before.eye, now.eye)));
    return viewOf(then);
}

Matrix4 modelViewAt(const FrameMotion& motion, double age)
{
    Matrix4 matrix = viewAt(motion, age);
    for (int axis = 0; axis < 3; ++axis)
        matrix = turnedAbout(matrix, axis,
                             static_cast<double>(motion.angles[axis]) - static_cast<double>(motion.speeds[axis]) * age);
    return matrix;
}
