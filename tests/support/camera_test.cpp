/*
 * Plays scripted frames of keys and pointer offsets into a Camera and compares its position, basis
 * vectors and loaded model-view matrix with expected ones. The fixture hands in a pointer it can
 * move and owns the state of the global settings and key table during a test; runFrame turns one
 * Frame into that input and calls update. A table of poses feeds the parameterised test, and
 * separate tests cover construction, reset, pitch and random input. Settings must be in place
 * before a Camera is built, because construction already centres the pointer by them.
 */
#include "support/camera.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/gl.h"
#include "platform/pointer.h"
#include "platform/virtual_keys.h"
#include "records/key_table.h"
#include "records/settings.h"
#include "tests/common/gl_test_context.h"

namespace {

// Absolute, per component. Floats near 1 are spaced about 1e-7 apart, so this leaves room for some
// frames of rounding yet catches a wrong step: the smallest key move in the table is 0.01.
constexpr float tolerance = 1e-5f;
// Sine and cosine of 45 degrees, about 0.70711, which is the turn a pointer offset of 200 gives.
const float halfRoot2 = std::sqrt(0.5f);

// The axes are all spelled out because one does not fix the others: at a pole, direction stays the
// same while right and up still turn.
struct Pose {
    Vector3 position;
    Vector3 direction;
    Vector3 up;
    Vector3 right;
};

// Right-handed: right x direction = (1,0,0) x (0,0,-1) = (0,1,0), which is up.
const Pose restPose{{0, 0, 1.5f}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}};

// One frame of input: the keys held and the pointer's offset from the centre.
struct Frame {
    // Indexes into keyTable. Order and repeats make no difference, since runFrame only sets flags.
    std::vector<int> keys;
    int dx = 0;
    // Negative raises the view, positive lowers it.
    int dy = 0;
};

std::vector<Frame> repeat(const Frame& frame, int count) { return std::vector<Frame>(count, frame); }

struct CameraCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    std::string name;
    int width;
    int height;
    // Key steps shrink as this grows: at 100 a plain move is 5 / 100 = 0.05, and with Shift 0.01.
    float fps;
    std::vector<Frame> frames;
    Pose expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would dump the struct's bytes.
void PrintTo(const CameraCase& c, std::ostream* out) { *out << c.name; }

std::string describe(Vector3 v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

void expectNear(Vector3 actual, Vector3 expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " " << describe(actual);
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " " << describe(actual);
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what << " " << describe(actual);
}

float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float length(Vector3 v) { return std::sqrt(dot(v, v)); }

// What every pose must satisfy: a right-handed orthonormal basis with a
// horizontal `right`.
void expectLevelBasis(const Camera& camera, float slack)
{
    EXPECT_NEAR(length(camera.direction), 1.0f, slack);
    EXPECT_NEAR(length(camera.up), 1.0f, slack);
    EXPECT_NEAR(length(camera.right), 1.0f, slack);
    EXPECT_NEAR(dot(camera.direction, camera.up), 0.0f, slack);
    EXPECT_NEAR(dot(camera.direction, camera.right), 0.0f, slack);
    EXPECT_NEAR(dot(camera.up, camera.right), 0.0f, slack);
    // The checks above would also pass for a mirrored basis with up negated; the cross product
    // tells the two apart.
    const Vector3 upFromBasis = normalize(cross(camera.right, camera.direction));
    EXPECT_NEAR(upFromBasis.x, camera.up.x, slack);
    EXPECT_NEAR(upFromBasis.y, camera.up.y, slack);
    EXPECT_NEAR(upFromBasis.z, camera.up.z, slack);
    // Compared exactly, so even a tiny roll fails at once instead of hiding in the slack.
    EXPECT_EQ(camera.right.y, 0.0f) << "the camera rolled";
}

std::array<double, 16> modelViewMatrix()
{
    std::array<double, 16> matrix{};
    glGetDoublev(GL_MODELVIEW_MATRIX, matrix.data());
    return matrix;
}

// Replaces the current model-view matrix and leaves the result loaded. gluLookAt multiplies onto
// the current matrix, hence the identity first.
std::array<double, 16> lookAtMatrix(const Pose& pose)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // gluLookAt wants a point to look at, not a direction: at rest its z is 1.5 - 1 = 0.5.
    const Vector3 centre = pose.position + pose.direction;
    gluLookAt(pose.position.x, pose.position.y, pose.position.z, centre.x, centre.y, centre.z, pose.up.x,
              pose.up.y, pose.up.z);
    return modelViewMatrix();
}

// The camera on a pointer moved by hand, with the settings and the key table as
// each case sets them; a GL context takes the view every frame loads.
class CameraTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The matrix calls need a current context. A failed ASSERT in SetUp also keeps the test
        // body from running.
        ASSERT_TRUE(openGLTestContext(64, 64)) << glTestContextError();
        glMatrixMode(GL_MODELVIEW);
        // Well off the centre, so a pointer found there after construction must have been moved by
        // the camera.
        pointer.x = -1000;
        pointer.y = -1000;
        handInPointer(&pointer);
        savedSettings = settings;
        keyTable.fill(false);
    }
    void TearDown() override
    {
        // The pointer is a member of the fixture, so its address must not stay handed in once the
        // fixture is destroyed.
        handInPointer(nullptr);
        settings = savedSettings;
        keyTable.fill(false);
    }

    // Keys of the previous frame are dropped first, so a Frame has to list everything held during
    // it.
    void runFrame(Camera& camera, const Frame& frame, float fps)
    {
        keyTable.fill(false);
        for (int key : frame.keys)
            keyTable[key] = true;
        // Integer division rounds the centre of an odd size down: 1025 gives 512, and 1 gives 0.
        // The camera must round alike, or a still pointer would read as an offset and slowly turn
        // the view.
        pointer.x = settings.width / 2 + frame.dx;
        pointer.y = settings.height / 2 + frame.dy;
        camera.update(fps);
        EXPECT_EQ(pointer.x, settings.width / 2) << "pointer not put back at the centre";
        EXPECT_EQ(pointer.y, settings.height / 2) << "pointer not put back at the centre";
    }

    HandSetPointer pointer;
    Settings savedSettings;
};

void expectPose(const Camera& camera, const Pose& expected)
{
    expectNear(camera.position, expected.position, "position");
    expectNear(camera.direction, expected.direction, "direction");
    expectNear(camera.up, expected.up, "up");
    expectNear(camera.right, expected.right, "right");
}

// The caller must read loaded beforehand, because lookAtMatrix overwrites the matrix the camera
// left. The expected view comes from the camera's own vectors, so this checks that view and pose
// agree, not that the pose is right.
void expectViewMatches(const Camera& camera, const std::array<double, 16>& loaded)
{
    const std::array<double, 16> expected = lookAtMatrix({camera.position, camera.direction, camera.up, camera.right});
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(loaded[i], expected[i], 1e-6) << "model-view element " << i;
}

TEST_F(CameraTest, ConstructionRestsAndCentresThePointer)
{
    // Odd sizes pin the rounding: 1023 / 2 = 511 and 767 / 2 = 383.
    settings.width = 1023;
    settings.height = 767;
    Camera camera;
    expectPose(camera, restPose);
    EXPECT_EQ(pointer.x, 511);
    EXPECT_EQ(pointer.y, 383);

    camera.applyView();
    const std::array<double, 16> loaded = modelViewMatrix();
    glLoadIdentity();
    gluLookAt(0, 0, 1.5, 0, 0, 0.5, 0, 1, 0);
    const std::array<double, 16> expected = modelViewMatrix();
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(loaded[i], expected[i]) << "model-view element " << i;
}

TEST_F(CameraTest, RResetsThePoseBeforeMovingAndClearsItsFlag)
{
    Camera camera;
    // Moves and turns the camera so that the reset has something to undo.
    runFrame(camera, {{vk::Up, vk::Home, vk::Right}, 37, -55}, 20.0f);
    runFrame(camera, {{vk::letter('R')}}, 60.0f);
    // runFrame clears the table only before update, so a false flag here was cleared by update
    // itself.
    EXPECT_FALSE(keyTable[vk::letter('R')]);
    expectPose(camera, restPose);
    expectViewMatches(camera, modelViewMatrix());

    runFrame(camera, {{vk::Right, vk::PageDown}}, 100.0f);
    // Reset first, then the move, gives 1.5 - 0.05 = 1.45; the other order would end at 1.5.
    runFrame(camera, {{vk::letter('R'), vk::Up}}, 100.0f);
    expectPose(camera, {{0, 0, 1.45f}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}});
}

// An arrow or page key turns by the angle whose tangent is 0.015, about 0.86 degrees; these are
// its sine and cosine. They must stay above the table, which is initialised from them in order of
// definition.
const float tilt = std::sin(std::atan(0.015f)); // 0.3 * 5 / 100 per frame
const float level = std::cos(std::atan(0.015f));

// In HomeEndInsertDelete, y is 0.05 + 0.01 - 0.01 = 0.05 and x is 0.05 - 0.01 = 0.04. In the pole
// cases the first frame pitches 45 degrees and the second, which would pass 90, stops there; 200
// pixels back then leaves 90 - 45 = 45. Where opposite turn keys are held together, Right beats
// Left and PageDown beats PageUp, while opposite moves cancel. The still cases run 200 frames so
// that any drift adds up.
const CameraCase cameraCases[] = {
    {"StillEven", 800, 600, 60.0f, repeat({}, 200), restPose},
    {"StillOdd", 1025, 769, 60.0f, repeat({}, 200), restPose},
    {"StillOne", 1, 1, 60.0f, repeat({}, 200), restPose},
    {"UpAndLeftButtonMoveOnce", 800, 600, 100.0f, {{{vk::Up, vk::LeftButton}}}, {{0, 0, 1.45f}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}}},
    {"UpAndDownCancel", 800, 600, 100.0f, repeat({{vk::Up, vk::Down}}, 10), restPose},
    {"RightButtonBack", 800, 600, 100.0f, {{{vk::RightButton}}}, {{0, 0, 1.55f}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}}},
    {"UpAt100Fps", 800, 600, 100.0f, {{{vk::Up}}}, {{0, 0, 1.45f}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}}},
    {"ShiftUpAt100Fps", 800, 600, 100.0f, {{{vk::Up, vk::Shift}}}, {{0, 0, 1.49f}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}}},
    {"HomeEndInsertDelete", 800, 600, 100.0f, {{{vk::Home}}, {{vk::Insert}}, {{vk::Home, vk::Shift}}, {{vk::End, vk::Delete, vk::Shift}}}, {{0.04f, 0.05f, 1.5f}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}}},
    {"MovesAlongTheBasisBeforeTheTurn", 800, 600, 100.0f, {{{vk::Up}, 200, 0}}, {{0, 0, 1.45f}, {halfRoot2, 0, -halfRoot2}, {0, 1, 0}, {halfRoot2, 0, halfRoot2}}},
    {"Mouse200RightTurns45", 800, 600, 100.0f, {{{}, 200, 0}}, {{0, 0, 1.5f}, {halfRoot2, 0, -halfRoot2}, {0, 1, 0}, {halfRoot2, 0, halfRoot2}}},
    {"Mouse200LeftTurns45", 801, 601, 100.0f, {{{}, -200, 0}}, {{0, 0, 1.5f}, {-halfRoot2, 0, -halfRoot2}, {0, 1, 0}, {halfRoot2, 0, -halfRoot2}}},
    {"Mouse200UpRaises45", 800, 600, 100.0f, {{{}, 0, -200}}, {{0, 0, 1.5f}, {0, halfRoot2, -halfRoot2}, {0, halfRoot2, halfRoot2}, {1, 0, 0}}},
    {"RightArrowTurnsRight", 800, 600, 100.0f, {{{vk::Right}}}, {{0, 0, 1.5f}, {tilt, 0, -level}, {0, 1, 0}, {level, 0, tilt}}},
    {"RightArrowBeforeLeft", 800, 600, 100.0f, {{{vk::Right, vk::Left}}}, {{0, 0, 1.5f}, {tilt, 0, -level}, {0, 1, 0}, {level, 0, tilt}}},
    {"LeftArrowTurnsLeft", 800, 600, 100.0f, {{{vk::Left}}}, {{0, 0, 1.5f}, {-tilt, 0, -level}, {0, 1, 0}, {level, 0, -tilt}}},
    {"PageDownRaisesBeforePageUp", 800, 600, 100.0f, {{{vk::PageDown, vk::PageUp}}}, {{0, 0, 1.5f}, {0, tilt, -level}, {0, level, tilt}, {1, 0, 0}}},
    {"PageUpLowers", 800, 600, 100.0f, {{{vk::PageUp}}}, {{0, 0, 1.5f}, {0, -tilt, -level}, {0, level, -tilt}, {1, 0, 0}}},
    {"PoleStopsUpwardPitch", 800, 600, 100.0f, {{{}, 0, -200}, {{}, 0, -400}, {{}, 0, -1}, {{}, 0, -300}}, {{0, 0, 1.5f}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}}},
    {"DownwardPitchLeavesTheTopPole", 800, 600, 100.0f, {{{}, 0, -200}, {{}, 0, -400}, {{}, 0, 200}}, {{0, 0, 1.5f}, {0, halfRoot2, -halfRoot2}, {0, halfRoot2, halfRoot2}, {1, 0, 0}}},
    {"PoleStopsDownwardPitch", 800, 600, 100.0f, {{{}, 0, 200}, {{}, 0, 400}, {{}, 0, 1}, {{}, 0, 300}}, {{0, 0, 1.5f}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}}},
    {"UpwardPitchLeavesTheBottomPole", 800, 600, 100.0f, {{{}, 0, 200}, {{}, 0, 400}, {{}, 0, -200}}, {{0, 0, 1.5f}, {0, -halfRoot2, -halfRoot2}, {0, halfRoot2, -halfRoot2}, {1, 0, 0}}},
    {"YawAtThePoleTurnsOnlyRightAndUp", 800, 600, 100.0f, {{{}, 0, -200}, {{}, 0, -400}, {{}, 200, 0}}, {{0, 0, 1.5f}, {0, 1, 0}, {-halfRoot2, 0, halfRoot2}, {halfRoot2, 0, halfRoot2}}},
};

class CameraCaseTest : public CameraTest, public testing::WithParamInterface<CameraCase> {};

TEST_P(CameraCaseTest, EndsInTheExpectedPoseAndLoadsItsView)
{
    const CameraCase& c = GetParam();
    settings.width = c.width;
    settings.height = c.height;
    Camera camera;
    for (const Frame& frame : c.frames) {
        runFrame(camera, frame, c.fps);
        // Checked after each frame, so a basis that skews and later recovers still fails.
        expectLevelBasis(camera, tolerance);
    }
    const std::array<double, 16> loaded = modelViewMatrix();
    expectPose(camera, c.expected);
    expectViewMatches(camera, loaded);
}

INSTANTIATE_TEST_SUITE_P(Frames, CameraCaseTest, testing::ValuesIn(cameraCases),
                         [](const testing::TestParamInfo<CameraCase>& caseInfo) { return caseInfo.param.name; });

// The pitch argument is a tangent, and its arctangent stays below 90 degrees: even 1e6 stops about
// 1e-6 radians short, which leaves direction.z just below zero. Each pitch gets a new camera, so
// it starts from level.
TEST_F(CameraTest, NoSinglePitchFromLevelReachesThePole)
{
    for (float pitch : {1.0f, 100.0f, 1e6f, -1e6f}) {
        Camera camera;
        camera.rotateLevel(0.0f, pitch);
        EXPECT_LT(camera.direction.z, 0.0f) << "pitch " << pitch << " reached the pole";
        EXPECT_NEAR(std::atan2(camera.direction.y, -camera.direction.z), std::atan(pitch), 1e-5f);
    }
}

TEST_F(CameraTest, StaysLevelUnderRandomInput)
{
    // R is left out, so nothing resets the pose and rounding errors can build up over the whole
    // run.
    const int keys[] = {vk::Up, vk::Down, vk::Home, vk::End, vk::Insert, vk::Delete, vk::Shift,
                        vk::PageUp, vk::PageDown, vk::Left, vk::Right, vk::LeftButton, vk::RightButton};
    // The fixed seed repeats the same engine sequence on each run, so a failing frame can be
    // reproduced.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> offset(-400, 400);
    std::uniform_real_distribution<float> fps(5.0f, 500.0f);
    std::bernoulli_distribution held(0.3);
    Camera camera;
    for (int i = 0; i < 5000; ++i) {
        Frame frame{{}, offset(random), offset(random)};
        for (int key : keys)
            if (held(random))
                frame.keys.push_back(key);
        runFrame(camera, frame, fps(random));
        // ASSERT ends the test at the first frame that rolls, instead of reporting thousands after
        // it.
        ASSERT_EQ(camera.right.y, 0.0f) << "frame " << i;
    }
    // Looser than the table's tolerance, because 5000 turns accumulate far more rounding than a
    // few.
    expectLevelBasis(camera, 1e-3f);
}

TEST(CameraNormalize, ScalesToUnitLengthAndZeroStaysZero)
{
    // Length 5, so the result is 3 / 5 and -4 / 5.
    const Vector3 unit = normalize({3, 0, -4});
    EXPECT_FLOAT_EQ(unit.x, 0.6f);
    EXPECT_FLOAT_EQ(unit.y, 0.0f);
    EXPECT_FLOAT_EQ(unit.z, -0.8f);
    // Neither has a usable length. Dividing by it would spread NaN into the result, so zero is
    // expected for both.
    for (Vector3 degenerate : {Vector3{0, 0, 0}, Vector3{NAN, 1, 0}}) {
        const Vector3 zero = normalize(degenerate);
        EXPECT_EQ(zero.x, 0.0f);
        EXPECT_EQ(zero.y, 0.0f);
        EXPECT_EQ(zero.z, 0.0f);
    }
}

} // namespace
