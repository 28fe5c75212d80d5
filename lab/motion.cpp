/*
 * A motion is kept as the pose of its compared frame plus constant speeds, and other poses are
 * reached by stepping back from that frame by an age in seconds.
 */
#include "lab/motion.h"

#include <cmath>

namespace {

float wrapped(double degrees)
{
    // fmod keeps the sign of its first argument: -30 stays -30 and needs the 360 added to become
    // 330.
    const double angle = std::fmod(degrees, 360.0);
    return static_cast<float>(angle < 0.0 ? angle + 360.0 : angle);
}

} // namespace

Motion motionAfter(const double speed[3], double seconds)
{
    Motion motion;
    for (int axis = 0; axis < 3; ++axis) {
        motion.speed[axis] = speed[axis];
        motion.end[axis] = wrapped(speed[axis] * seconds);
    }
    return motion;
}

Motion delayedBy(const Motion& motion, double seconds)
{
    Motion delayed = motion;
    for (int axis = 0; axis < 3; ++axis)
        delayed.end[axis] = wrapped(motion.end[axis] - seconds * motion.speed[axis]);
    return delayed;
}

Angles anglesAt(const Motion& motion, double age)
{
    return {wrapped(motion.end[0] - age * motion.speed[0]), wrapped(motion.end[1] - age * motion.speed[1]),
            wrapped(motion.end[2] - age * motion.speed[2])};
}

double fastestTurn(const Motion& motion)
{
    return std::fabs(motion.speed[0]) + std::fabs(motion.speed[1]) + std::fabs(motion.speed[2]);
}
