/*
 * Tests how Model reads DXF text: where a file must start and end, how faces are found and sorted
 * into layer slots, how long lines are cut, and which normals result. The tests compose a drawing
 * as a string, mostly let the fixture write it to a scratch file and build a Model from it, then
 * look at the layers, the global errorFlag and the recorded message boxes. Both errorFlag and the
 * recorded boxes outlive a single read, so a test that reads again after a failure has to clear
 * them first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "model/model.h"
#include "tests/common/scratch_folder.h"
#include "tests/model/dxf_fixture.h"

namespace {

// Expected boxes in the "text|caption" form that messages() builds; both halves are compared
// exactly.
const char* const earlyEnd = "Predcasny koniec suboru.|Chyba";
const char* const badStart = "Chybny zaciatok suboru|Chyba";
const char* const noRoom = "Nie je miesto pre dalsie levely|ERROR";
// The texture pass ran over a layer whose bitmap is missing.
const char* const missingBitmap = "Chyba načítania obrázka.|data/NOSUCHWOOD.BMP";

class DxfReaderTest : public ScriptedTest {
protected:
    // Builds the model from the text, written to a file.
    std::unique_ptr<Model> read(const std::string& text)
    {
        // Each call rewrites the same file. Earlier models may still be alive then, because a
        // Model has closed its file by the time it is constructed.
        return std::make_unique<Model>(ScratchFolder::write("model.dxf", text).c_str());
    }

    ScratchFolder folder{ScratchFolder::Contents::Nothing};

    // "text|caption" of every message box so far.
    std::vector<std::string> messages() const
    {
        std::vector<std::string> shown;
        for (const RecordedMessageBox& box : script.messageBoxes)
            shown.push_back(box.text + "|" + box.caption);
        return shown;
    }

    // Sums over all slots and checks on the way that each faceCount agrees with the size of its
    // face vector, so a test that asks for the total also verifies the counters.
    static uint32_t totalFaces(const Model& model)
    {
        uint32_t total = 0;
        for (const ModelLayer& layer : model.layers) {
            EXPECT_EQ(layer.faceCount, layer.faces.size());
            total += layer.faceCount;
        }
        return total;
    }
};

// A null layer gives a face without a layer name.
std::string faceOn(const char* layer) { return faceEntity(layer, unitSquare); }
// A face's lines after its "0" / "3DFACE" pair.
std::string faceBody(const char* layer) { return faceOn(layer).substr(std::strlen("0\n3DFACE\n")); }

// A face cut off after its first coordinate.
std::string unfinishedFace() { return "0\n3DFACE\n8\nNOSUCHWOOD_BMP\n10\n1.0\n20\n"; }

// One drawing and what reading it must leave behind: the boxes in the order shown, errorFlag, and
// the faces kept over all layers, which can be more than 0 even when the read fails.
struct ReadCase {
    const char* what;
    std::string text;
    std::vector<std::string> messages;
    bool fails;
    uint32_t faces;
};

TEST_F(DxfReaderTest, StartAndEndOfTheFile)
{
    const std::string plainEnd = "0\nENDSEC\n0\nEOF\n";
    // The first line is judged by its number, so "x" and "+0" pass as 0, while SECTION is matched
    // as text once spaces, but not tabs, are dropped. Eight characters fit on the first line; with
    // nine, the line end is left over and stands in for the second line. A missing EOF fails the
    // read, yet the texture pass still runs if the text stops after a complete face, and is
    // skipped if it stops inside one.
    const std::vector<ReadCase> cases = {
        {"empty file", "", {earlyEnd}, true, 0},
        {"only the first line", "0\n", {earlyEnd}, true, 0},
        {"comment pair first", "999\nmade by hand\n0\nSECTION\n" + plainEnd, {badStart}, true, 0},
        {"second line not SECTION", "0\nHEADER\n" + plainEnd, {badStart}, true, 0},
        {"SECTION in lower case", "0\nsection\n" + plainEnd, {badStart}, true, 0},
        {"first group code 1", "1\nSECTION\n" + plainEnd, {badStart}, true, 0},
        {"first line of 10 characters", "0000000000\nSECTION\n" + plainEnd, {badStart}, true, 0},
        {"first line of 8 characters", "       0\nSECTION\n" + plainEnd, {}, false, 0},
        {"first line of 9 characters", "        0\nSECTION\n" + plainEnd, {badStart}, true, 0},
        {"first line without digits", "x\nSECTION\n" + plainEnd, {}, false, 0},
        {"first line +0", "+0\nSECTION\n" + plainEnd, {}, false, 0},
        {"spaces in every line", " 0 \n SEC TION \n  0\n E O F \n", {}, false, 0},
        {"CR LF line ends", "0\r\nSECTION\r\n0\r\nEOF\r\n", {}, false, 0},
        {"tab in SECTION", "0\nSECTION\t\n" + plainEnd, {badStart}, true, 0},
        {"well-formed drawing", drawing(faceOn("NOSUCHWOOD_BMP")), {missingBitmap}, false, 1},
        {"nothing read after EOF", drawing(faceOn("A")) + faceOn("A") + "garbage\n", {}, false, 1},
        {"no EOF after the last face: textures still loaded",
         "0\nSECTION\n" + faceOn("NOSUCHWOOD_BMP"), {earlyEnd, missingBitmap}, true, 1},
        {"no EOF and no face", "0\nSECTION\n2\nENTITIES\n", {earlyEnd}, true, 0},
        {"ends inside a face: dropped, no texture pass",
         "0\nSECTION\n" + faceOn("NOSUCHWOOD_BMP") + unfinishedFace(), {earlyEnd}, true, 1},
        {"ends before the face's group 10", "0\nSECTION\n0\n3DFACE\n8\nNOSUCHWOOD_BMP\n", {earlyEnd}, true, 0},
        {"ends after the last coordinate's group code", "0\nSECTION\n" + faceOn("A").substr(0, faceOn("A").size() - 2),
         {earlyEnd}, true, 0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        script.messageBoxes.clear();
        // A flag left set by the previous case would keep the next model empty without a message.
        errorFlag = false;
        const std::unique_ptr<Model> model = read(c.text);
        EXPECT_EQ(messages(), c.messages);
        for (const RecordedMessageBox& box : script.messageBoxes) {
            EXPECT_EQ(box.buttons, MessageButtons::Ok);
            // The missing-bitmap box has the bitmap's path as its caption and shows the error
            // icon; the boxes about the drawing itself have no icon.
            EXPECT_EQ(box.icon, box.caption.starts_with("data/") ? MessageIcon::Error : MessageIcon::None);
        }
        // A missing bitmap alone is reported but does not set errorFlag.
        EXPECT_EQ(errorFlag, c.fails);
        EXPECT_EQ(totalFaces(*model), c.faces);
        EXPECT_FALSE(model->isFileOpen());
    }
}

TEST_F(DxfReaderTest, MissingFileFailsWithoutMessage)
{
    const Model model("tests/no/such/model.dxf");
    EXPECT_TRUE(errorFlag);
    EXPECT_TRUE(script.messageBoxes.empty());
    EXPECT_FALSE(model.isFileOpen());
}

TEST_F(DxfReaderTest, EarlierFailureLeavesTheModelEmptyWithoutMessage)
{
    // The second text has a bad start, which would bring up a box if the reader got as far as
    // checking it.
    for (const std::string& text : {drawing(faceOn("A")), std::string("999\ncomment\n0\nEOF\n")}) {
        errorFlag = true;
        const std::unique_ptr<Model> model = read(text);
        EXPECT_TRUE(errorFlag);
        EXPECT_TRUE(script.messageBoxes.empty());
        EXPECT_EQ(totalFaces(*model), 0u);
        EXPECT_FALSE(model->isFileOpen());
    }
}

TEST_F(DxfReaderTest, FacesWithoutLayerNameShareOneUnmarkedSlot)
{
    // Unnamed faces first: they take slot 0, the named layer slot 1.
    std::unique_ptr<Model> model = read(drawing(faceOn(nullptr) + faceOn("A") + faceOn(nullptr)));
    // Slots are handed out in order of first appearance, and the two unnamed faces meet in one
    // slot although A comes between them.
    EXPECT_FALSE(errorFlag);
    EXPECT_EQ(model->layers[0].faceCount, 2u);
    EXPECT_STREQ(model->layers[0].name, "");
    EXPECT_FALSE(model->layers[0].marked);
    EXPECT_EQ(model->layers[1].faceCount, 1u);
    EXPECT_STREQ(model->layers[1].name, "A");

    // A named layer first: the unnamed faces come after it.
    model = read(drawing(faceOn("A") + faceOn(nullptr) + faceOn("B") + faceOn(nullptr)));
    EXPECT_STREQ(model->layers[0].name, "A");
    EXPECT_EQ(model->layers[1].faceCount, 2u);
    EXPECT_STREQ(model->layers[1].name, "");
    EXPECT_STREQ(model->layers[2].name, "B");
}

TEST_F(DxfReaderTest, LayerNamesLoseTheirSpacesButKeepTheirCase)
{
    const std::unique_ptr<Model> model =
        read(drawing(faceOn("WOOD BMP") + faceOn("Wood") + faceOn("WOODBMP") + faceOn("WOOD") + faceOn(" W OOD ")));
    // Names are compared after the spaces are gone: "WOOD BMP" and "WOODBMP" meet in slot 0,
    // "WOOD" and " W OOD " in slot 2. "Wood" differs in case and gets slot 1.
    EXPECT_FALSE(errorFlag);
    EXPECT_STREQ(model->layers[0].name, "WOODBMP");
    EXPECT_EQ(model->layers[0].faceCount, 2u);
    EXPECT_STREQ(model->layers[1].name, "Wood");
    EXPECT_EQ(model->layers[1].faceCount, 1u);
    EXPECT_STREQ(model->layers[2].name, "WOOD");
    EXPECT_EQ(model->layers[2].faceCount, 2u);
    // An empty fourth slot shows that none of the five spellings opened one more layer.
    EXPECT_EQ(model->layers[3].faceCount, 0u);
}

TEST_F(DxfReaderTest, TexturePassTurnsUnderscoresIntoFullStops)
{
    const std::unique_ptr<Model> model = read(drawing(faceOn("MY_PLAIN_TXT") + faceOn("PLAIN")));
    EXPECT_FALSE(errorFlag);
    // Both underscores change, not just the one before the ending.
    EXPECT_STREQ(model->layers[0].name, "MY.PLAIN.TXT");
    EXPECT_STREQ(model->layers[1].name, "PLAIN");
    // No bitmap asked for: no texture, no mark, no message.
    EXPECT_FALSE(model->layers[0].marked);
    EXPECT_FALSE(model->layers[1].marked);
    EXPECT_TRUE(script.messageBoxes.empty());
}

TEST_F(DxfReaderTest, LongLayerNamesAreKnownByTheirFirst31Characters)
{
    // The names of 51, 31 and 32 characters are the same once cut to 31, so their three faces
    // share slot 0.
    const std::string name31(31, 'N');
    const std::string longName = name31 + std::string(20, 'A');
    const std::string otherLongName = name31 + "B";
    const std::unique_ptr<Model> model = read(drawing(faceOn(longName.c_str()) + faceOn(name31.c_str()) +
                                                      faceOn(otherLongName.c_str()) + faceOn("SHORT")));
    EXPECT_FALSE(errorFlag);
    EXPECT_EQ(std::string(model->layers[0].name), name31);
    EXPECT_EQ(model->layers[0].faceCount, 3u);
    EXPECT_STREQ(model->layers[1].name, "SHORT");
}

TEST_F(DxfReaderTest, AtMost150Layers)
{
    std::string layers149;
    for (int i = 0; i < 149; ++i)
        layers149 += faceOn(("L" + std::to_string(i)).c_str());

    // 149 named layers and the faces without a name fill the 150 slots.
    std::unique_ptr<Model> model = read(drawing(layers149 + faceOn(nullptr) + faceOn("L7") + faceOn(nullptr)));
    EXPECT_FALSE(errorFlag);
    EXPECT_TRUE(script.messageBoxes.empty());
    // 149 named faces, two unnamed ones and a second one on L7 make 152: a full table still takes
    // faces for layers it already knows.
    EXPECT_EQ(totalFaces(*model), 152u);
    EXPECT_EQ(model->layers[149].faceCount, 2u);

    // The 151st layer stops reading before the texture pass: the slots stay
    // marked and the faces read so far stay.
    for (const std::string& overflow : {faceOn(nullptr) + faceOn("NEW"), faceOn("L149") + faceOn(nullptr)}) {
        SCOPED_TRACE(overflow);
        script.messageBoxes.clear();
        errorFlag = false;
        model = read(drawing(layers149 + overflow + faceOn("L0")));
        EXPECT_TRUE(errorFlag);
        EXPECT_EQ(messages(), std::vector<std::string>{noRoom});
        EXPECT_EQ(script.messageBoxes[0].icon, MessageIcon::None);
        // The first overflow face takes the last slot, 149 + 1 = 150; the second finds none, and
        // the L0 face after it is no longer read.
        EXPECT_EQ(totalFaces(*model), 150u);
        EXPECT_TRUE(model->layers[0].marked);
        EXPECT_STREQ(model->layers[0].name, "L0");
        EXPECT_FALSE(model->isFileOpen());
    }
}

// Vertices must match exactly, which also lets an infinite coordinate compare equal to itself; the
// normal is computed, so it gets a small tolerance.
void expectFace(const Face& face, const std::vector<float>& vertices, const std::vector<float>& normal)
{
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ((&face.vertices[0][0])[i], vertices[i]) << "coordinate " << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(face.normal[i], normal[i], 1e-6f) << "normal " << i;
}

TEST_F(DxfReaderTest, FaceVerticesInFileOrderWithUnitNormal)
{
    // The normal points along (P1 - P0) x (P2 - P0): for this face (2,0,0) x (2,0,2) = (0,-4,0),
    // scaled to (0,-1,0). The fourth vertex plays no part, as the collinear face shows: its P3
    // lies off the line, yet the normal is zero.
    const float slanted[12] = {0, 0, 0, 2, 0, 0, 2, 0, 2, 0, 0, 2};  // in the plane y = 0
    const float collinear[12] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 5, 0, 0};
    const float coincident[12] = {3, 3, 3, 3, 3, 3, 1, 2, 3, 0, 0, 0};
    const float triangle[12] = {0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1};  // P3 repeats P2
    // Products of these edges are about 1e-60, which underflows to 0 in a float; the normal must
    // not be lost that way.
    const float tiny[12] = {0, 0, 0, 1e-30f, 0, 0, 1e-30f, 1e-30f, 0, 0, 1e-30f, 0};
    const std::unique_ptr<Model> model =
        read(drawing(faceOn("A") + faceEntity("A", slanted) + faceEntity("A", collinear) +
                     faceEntity("A", coincident) + faceEntity("A", triangle) + faceEntity("A", tiny)));
    ASSERT_FALSE(errorFlag);
    const std::vector<Face>& faces = model->layers[0].faces;
    ASSERT_EQ(faces.size(), 6u);
    expectFace(faces[0], {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {0, 0, 1});
    expectFace(faces[1], {0, 0, 0, 2, 0, 0, 2, 0, 2, 0, 0, 2}, {0, -1, 0});
    expectFace(faces[2], {0, 0, 0, 1, 1, 1, 2, 2, 2, 5, 0, 0}, {0, 0, 0});
    expectFace(faces[3], {3, 3, 3, 3, 3, 3, 1, 2, 3, 0, 0, 0}, {0, 0, 0});
    expectFace(faces[4], {0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, -1});
    // Tiny but real: still a unit normal.
    EXPECT_NEAR(faces[5].normal[2], 1.0f, 1e-6f);
}

TEST_F(DxfReaderTest, NonFiniteCoordinatesGiveTheZeroNormal)
{
    // 1e999 overflows to infinity, and infinity times 0 in a cross product gives NaN. The face is
    // kept, but its normal must be zero instead.
    const std::string face = "0\nSECTION\n0\n3DFACE\n8\nA\n10\n1e999\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
                             "12\n1\n22\n1\n32\n0\n13\n0\n23\n1\n33\n0\n0\nEOF\n";
    const std::unique_ptr<Model> model = read(face);
    ASSERT_EQ(model->layers[0].faceCount, 1u);
    EXPECT_TRUE(std::isinf(model->layers[0].faces[0].vertices[0][0]));
    expectFace(model->layers[0].faces[0], {INFINITY, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {0, 0, 0});
}

// Entity lines of one face, built by hand to show how markers are found.
std::string handMadeFace(const std::vector<std::string>& lines)
{
    std::string text = "0\nSECTION\n0\n3DFACE\n";
    for (const std::string& line : lines)
        text += line + "\n";
    return text + "0\nEOF\n";
}

// Group codes and values by turns, from y0 to z3. After an x0 of 1 they give the vertices (1,2,3),
// (4,5,6), (7,8,9) and (10,11,12), which lie on one line, hence the zero normals expected below.
const std::vector<std::string> coordinatesAfterX0 = {"20", "2", "30", "3", "11", "4", "21", "5", "31", "6",
                                                     "12", "7", "22", "8", "32", "9", "13", "10", "23", "11",
                                                     "33", "12"};

// Puts a test's own opening lines in front of coordinatesAfterX0; the left list is taken by value
// and becomes the result.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(DxfReaderTest, MarkersAreSingleLinesWhereverTheyStand)
{
    // A handle that reads 8 is taken for group 8: the real group code 8
    // becomes the layer name, and its real name is skipped on the way to 10.
    std::unique_ptr<Model> model =
        read(handMadeFace(std::vector<std::string>{"5", "8", "8", "WOOD", "10", "1"} + coordinatesAfterX0));
    EXPECT_STREQ(model->layers[0].name, "8");
    EXPECT_EQ(model->layers[0].faceCount, 1u);
    EXPECT_EQ(model->layers[0].faces[0].vertices[0][0], 1.0f);

    // A handle that reads 10 starts the coordinates: no layer name, and every
    // value comes from the line after the one it should.
    model = read(handMadeFace(std::vector<std::string>{"5", "10", "8", "WOOD", "10", "1"} + coordinatesAfterX0));
    EXPECT_FALSE(model->layers[0].marked);
    ASSERT_EQ(model->layers[0].faceCount, 1u);
    // The line after the marker is x0, then lines are skipped and read by turns: read 8, skip
    // WOOD, read 10, skip 1, read 20.
    EXPECT_EQ(model->layers[0].faces[0].vertices[0][0], 8.0f);
    EXPECT_EQ(model->layers[0].faces[0].vertices[0][1], 10.0f);
    EXPECT_EQ(model->layers[0].faces[0].vertices[0][2], 20.0f);

    // A group code with spaces around its digits matches; one with a tab
    // does not, so its value is passed over.
    model = read(handMadeFace(std::vector<std::string>{"8", "A", "\t10", "99", "10 \t", "98", "  10  ", "1"} +
                              coordinatesAfterX0));
    ASSERT_EQ(model->layers[0].faceCount, 1u);
    // The marker that counts is the third one, with spaces alone around it, so x0 is 1 and not 99
    // or 98.
    expectFace(model->layers[0].faces[0], {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {0, 0, 0});

    // 3DFACE and EOF count wherever a face is not being read, here as the
    // value of a comment, inside a block definition, in a line split at
    // its 99th character, and in the line skipped before z3.
    const std::string text = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n999\n3DFACE\n" + faceBody("IN_BLOCK") +
                             "0\nENDBLK\n" + std::string(99, 'x') + "3DFACE\n" + faceBody("SPLIT") +
                             std::string(98, 'x') + "3DFACE\n" + faceBody("NOT_SPLIT") + "0\nEOF\n";
    // Between faces a line is read in pieces of up to 99 characters. After 99 x the rest, 3DFACE,
    // counts as a line of its own and opens a face; after 98 x the first piece takes the 3 along
    // and leaves DFACE, which matches nothing.
    model = read(text);
    EXPECT_TRUE(script.messageBoxes.empty());
    // The full stop shows that EOF was reached and the texture pass ran.
    EXPECT_STREQ(model->layers[0].name, "IN.BLOCK");
    EXPECT_STREQ(model->layers[1].name, "SPLIT");
    EXPECT_EQ(model->layers[1].faceCount, 1u);
    EXPECT_EQ(model->layers[2].faceCount, 0u);

    model = read(handMadeFace(std::vector<std::string>{"8", "A", "10", "1", "20", "2", "30", "3", "11", "4", "21",
                                                       "5", "31", "6", "12", "7", "22", "8", "32", "9", "13",
                                                       "10", "23", "11", "3DFACE", "12", "8", "B", "10", "0"} +
                              coordinatesAfterX0));
    // 3DFACE stands here in place of z3's group code. The first face still takes 12 as its z3, and
    // the marker then opens the second face at 8 / B without another 3DFACE line.
    EXPECT_EQ(model->layers[0].faceCount, 1u);
    EXPECT_EQ(model->layers[1].faceCount, 1u);
    EXPECT_STREQ(model->layers[1].name, "B");
}

TEST_F(DxfReaderTest, CoordinateLinesHoldAtMost28Characters)
{
    // A coordinate read takes up to 29 characters, line end included, which leaves 28 for the
    // number.
    const std::string fits28 = "1.00000000000000000000000000";   // 28 characters
    const std::string long29 = "2.000000000000000000000000000";  // 29 characters
    ASSERT_EQ(fits28.size(), 28u);
    ASSERT_EQ(long29.size(), 29u);

    std::unique_ptr<Model> model = read(handMadeFace(std::vector<std::string>{"8", "A", "10", fits28} +
                                                     coordinatesAfterX0));
    expectFace(model->layers[0].faces[0], {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {0, 0, 0});

    // The line end of a 29-character line is read as the skipped line after
    // x0, so every later value comes from a group code line.
    model = read(handMadeFace(std::vector<std::string>{"8", "A", "10", long29} + coordinatesAfterX0));
    // The leftover line end is skipped, 20 becomes y0, 2 is skipped, 30 becomes z0, and so on. The
    // edges (9,1,1) and (10,2,2) give (0,-8,8), which scales to the normal below.
    expectFace(model->layers[0].faces[0], {2, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33},
               {0, -0.70710678f, 0.70710678f});

    // 28 characters before CR LF still fit.
    std::string crlf = handMadeFace(std::vector<std::string>{"8", "A", "10", fits28} + coordinatesAfterX0);
    // After the insert the LF stands at at + 1, so the search goes on from at + 2; any earlier and
    // it would find the same LF forever.
    for (size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2))
        crlf.insert(at, "\r");
    // With CR and LF the line has 30 characters, but the pair becomes a single LF before the room
    // is measured.
    model = read(crlf);
    expectFace(model->layers[0].faces[0], {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {0, 0, 0});
}

TEST_F(DxfReaderTest, CrLfAndLfReadAlike)
{
    const float p[12] = {0.5f, -1.25f, 3e-3f, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    const std::string lf = drawing(faceOn("A") + faceEntity("B_TXT", p) + faceOn(nullptr) + faceOn("A"));
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);

    const std::unique_ptr<Model> fromLf = read(lf);
    const std::unique_ptr<Model> fromCrLf = read(crlf);
    // A CR that is no part of a line end stays in the line.
    const std::unique_ptr<Model> loneCr = read(drawing(faceOn("A\rB") + faceOn("A")));
    EXPECT_TRUE(script.messageBoxes.empty());
    EXPECT_FALSE(errorFlag);
    for (int slot = 0; slot < Model::layerSlots; ++slot) {
        const ModelLayer& a = fromLf->layers[slot];
        const ModelLayer& b = fromCrLf->layers[slot];
        EXPECT_STREQ(a.name, b.name);
        // The counts must agree before memcmp reads the same number of bytes from both vectors.
        ASSERT_EQ(a.faceCount, b.faceCount);
        // An empty vector may return a null data pointer, which memcmp must not be given even for
        // 0 bytes.
        if (a.faceCount > 0) {
            // Comparing bytes covers vertices and normals at once and is stricter than ==, since
            // it tells -0 from 0.
            EXPECT_EQ(std::memcmp(a.faces.data(), b.faces.data(), a.faceCount * sizeof(Face)), 0);
        }
    }
    EXPECT_EQ(fromLf->layers[0].faceCount, 2u);
    EXPECT_STREQ(fromLf->layers[1].name, "B.TXT");
    EXPECT_EQ(fromLf->layers[1].faces[0].vertices[0][1], -1.25f);
    // The lone CR is part of the name, so this layer and plain A get separate slots.
    EXPECT_STREQ(loneCr->layers[0].name, "A\rB");
    EXPECT_STREQ(loneCr->layers[1].name, "A");
}

TEST_F(DxfReaderTest, ReadingFromMemoryFollowsTheSameRules)
{
    const std::string text = drawing(faceOn("A_BMP") + faceOn(nullptr) + faceOn("B") + faceOn("A_BMP"));
    const std::unique_ptr<Model> fromMemory = Model::readUntextured(text);
    EXPECT_FALSE(errorFlag);
    EXPECT_TRUE(script.messageBoxes.empty());
    EXPECT_STREQ(fromMemory->layers[0].name, "A_BMP");  // as read: no texture pass
    EXPECT_EQ(fromMemory->layers[0].faceCount, 2u);
    EXPECT_EQ(fromMemory->layers[1].faceCount, 1u);
    EXPECT_STREQ(fromMemory->layers[2].name, "B");
    // A file read that stops before the texture pass leaves named slots marked; a read from memory
    // must leave none marked, whether it succeeds or, as below, fails.
    for (const ModelLayer& layer : fromMemory->layers)
        EXPECT_FALSE(layer.marked);

    // Cuts off the final EOF and its line end, 4 characters, so the text runs out while the reader
    // still looks for the next marker.
    const std::unique_ptr<Model> cut = Model::readUntextured(text.substr(0, text.size() - 4));
    EXPECT_TRUE(errorFlag);
    EXPECT_EQ(messages(), std::vector<std::string>{earlyEnd});
    for (const ModelLayer& layer : cut->layers)
        EXPECT_FALSE(layer.marked);
}

} // namespace
