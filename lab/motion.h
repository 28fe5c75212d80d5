#pragma once

// The scenario's rotation: constant speeds about the three axes, in degrees
// per second, and the angles the model has in the compared frame.
struct Motion {
    double speed[3] = {0.0, 0.0, 20.0};
    double end[3] = {0.0, 0.0, 0.0};
};

struct Angles {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// The motion whose compared frame comes `seconds` after the program's start
// pose (all angles 0).
Motion motionAfter(const double speed[3], double seconds);
// The same motion with its compared frame `seconds` sooner: its frames are
// the first one's, that much older.
Motion delayedBy(const Motion& motion, double seconds);
// The angles `age` seconds before the compared frame, each from 0 to 360.
Angles anglesAt(const Motion& motion, double age);
// The sum of the speeds' sizes: no point of the model turns faster.
double fastestTurn(const Motion& motion);
