#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "model/line_reader.h"
#include "platform/gl.h"

// One four-cornered face: P0 to P3 in the file's order, each x, y, z, then
// its unit normal, or the zero vector when P0, P1, P2 span no plane.
struct Face {
    float vertices[4][3];
    float normal[3];
};

// One layer slot of a model.
struct ModelLayer {
    std::vector<Face> faces;  // in file order
    uint32_t faceCount = 0;   // always faces.size(); 0: the slot is free
    // The layer name without its spaces, at most 31 characters; empty for
    // faces without a layer name. The texture pass turns '_' into '.'.
    char name[32] = {};
    GLuint texture = 0;  // texture name, valid while marked after the texture pass
    // While reading: the slot holds a named layer. After the texture pass:
    // the slot has a texture.
    bool marked = false;
};

// The faces of the 3DFACE entities of a DXF drawing, sorted into layers by
// their layer name, each named layer with the texture its name asks for.
// Failures are shown in a message box and leave errorFlag set.
class Model {
public:
    static constexpr int layerSlots = 150;

    // Reads the drawing at the path, then makes the layer textures; the
    // rendering context must be current. Reading succeeded exactly when
    // errorFlag is still clear afterwards.
    explicit Model(const char* path);
    // Frees the textures and faces; the rendering context must be current.
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Reads a drawing held in memory by the same rules, without the texture
    // pass: names stay as read and no layer is marked, so neither reading
    // nor releasing the model touches OpenGL.
    static std::unique_ptr<Model> readUntextured(std::string_view text);

    // Sends every face, layer by layer; with `textured` the marked layers
    // carry their textures. Colour, lighting and transforms are the caller's.
    void drawModel(bool textured) const;

    bool isFileOpen() const { return file.isOpen(); }

    std::array<ModelLayer, layerSlots> layers;

private:
    Model() = default;

    // Reads the drawing from `file`; true when the texture pass is due.
    bool readDrawing();
    // Each reads the next line into the room its kind of line has; at the
    // end of the file shows the early-end message and stops reading.
    bool readGroupCode();
    bool readLine();
    bool readValue(float& value);
    void readFace();
    // Shows the early-end message, stops reading; false.
    bool endedEarly();
    void loadLayerTextures();
    // Gives back the room that growing the face arrays left over.
    void trimFaceArrays();
    // Picks the slot for a face whose layer name is in `line` (named) or
    // that has no layer name; null when all slots are taken.
    ModelLayer* slotForNamedLayer();
    ModelLayer* slotForUnnamedFaces();
    bool lineIs(std::string_view text) const;
    // Stops reading after a failure: closes the file, sets errorFlag.
    void fail(const char* message, const char* caption);

    LineReader file;
    char line[100] = {};
    size_t lineLength = 0;
    int32_t firstGroupCode = 0;
};
