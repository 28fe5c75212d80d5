#include "model/model.h"

#include <cmath>
#include <cstring>
#include <new>

#include "model/dxf_numbers.h"
#include "model/layer_texture.h"
#include "platform/message_box.h"
#include "records/error_flag.h"

namespace {

// Room of each kind of line, the line end counting as one character.
constexpr size_t groupCodeRoom = 9;
constexpr size_t coordinateRoom = 29;
constexpr size_t lineRoom = 99;

constexpr size_t nameLength = sizeof(ModelLayer::name) - 1;

// The unit normal of the side from which P0, P1, P2 run counter-clockwise,
// or the zero vector when they span no plane. Worked out in double so that
// any finite coordinates give a finite result.
void computeNormal(Face& face)
{
    const float* p0 = face.vertices[0];
    const float* p1 = face.vertices[1];
    const float* p2 = face.vertices[2];
    double a[3];
    double b[3];
    for (int i = 0; i < 3; ++i) {
        a[i] = double{p1[i]} - double{p0[i]};
        b[i] = double{p2[i]} - double{p1[i]};
    }
    const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (int i = 0; i < 3; ++i)
        face.normal[i] = length > 0.0 && std::isfinite(length) ? static_cast<float>(n[i] / length) : 0.0f;
}

} // namespace

Model::Model(const char* path)
{
    if (!file.openFile(path)) {
        errorFlag = true;
        return;
    }
    const bool texturePassDue = readDrawing();
    trimFaceArrays();
    if (texturePassDue)
        loadLayerTextures();
}

std::unique_ptr<Model> Model::readUntextured(std::string_view text)
{
    std::unique_ptr<Model> model(new Model());
    model->file.openMemory(text);
    model->readDrawing();
    model->trimFaceArrays();
    for (ModelLayer& layer : model->layers)
        layer.marked = false;
    return model;
}

bool Model::readDrawing()
{
    if (!readGroupCode() || !readLine())
        return false;
    // Something built before the model has failed already.
    if (errorFlag) {
        file.close();
        return false;
    }
    if (!lineIs("SECTION") || firstGroupCode != 0) {
        fail("Chybny zaciatok suboru", "Chyba");
        return false;
    }
    for (;;) {
        while (!lineIs("3DFACE")) {
            if (!readLine())
                return true;  // the faces read so far still get their textures
            if (lineIs("EOF")) {
                file.close();
                return true;
            }
        }
        readFace();
        if (errorFlag)
            return false;
    }
}

void Model::fail(const char* message, const char* caption)
{
    showMessageBox(message, caption, MessageButtons::Ok, MessageIcon::None);
    errorFlag = true;
    file.close();
}

bool Model::endedEarly()
{
    fail("Predcasny koniec suboru.", "Chyba");
    return false;
}

bool Model::readGroupCode()
{
    TextLine text;
    if (!file.readLine(groupCodeRoom, text))
        return endedEarly();
    firstGroupCode = parseDxfInteger({text.text, text.length});
    return true;
}

bool Model::readLine()
{
    TextLine text;
    if (!file.readLine(lineRoom, text))
        return endedEarly();
    // The line as a C string: it ends at its first zero byte, if any.
    lineLength = 0;
    for (size_t i = 0; i < text.length && text.text[i] != '\0'; ++i)
        if (text.text[i] != ' ')
            line[lineLength++] = text.text[i];
    line[lineLength] = '\0';
    return true;
}

bool Model::readValue(float& value)
{
    TextLine text;
    if (!file.readLine(coordinateRoom, text))
        return endedEarly();
    value = parseDxfReal({text.text, text.length});
    return true;
}

bool Model::lineIs(std::string_view text) const { return std::string_view(line, lineLength) == text; }

ModelLayer* Model::slotForNamedLayer()
{
    // Names longer than a slot holds are known by their first characters.
    for (ModelLayer& layer : layers)
        if (layer.marked && std::strncmp(layer.name, line, nameLength) == 0)
            return &layer;
    for (ModelLayer& layer : layers) {
        if (layer.faceCount == 0) {
            std::strncpy(layer.name, line, nameLength);
            layer.name[nameLength] = '\0';
            layer.marked = true;
            return &layer;
        }
    }
    return nullptr;
}

ModelLayer* Model::slotForUnnamedFaces()
{
    for (ModelLayer& layer : layers)
        if (!layer.marked)
            return &layer;
    return nullptr;
}

void Model::readFace()
{
    while (!lineIs("8") && !lineIs("10"))
        if (!readLine())
            return;
    ModelLayer* layer = nullptr;
    if (lineIs("8")) {
        if (!readLine())
            return;
        layer = slotForNamedLayer();
    } else {
        layer = slotForUnnamedFaces();
    }
    if (layer == nullptr) {
        fail("Nie je miesto pre dalsie levely", "ERROR");
        return;
    }
    // After a layer name the search starts with the name line itself.
    while (!lineIs("10"))
        if (!readLine())
            return;

    // Twelve coordinates by position, each after one skipped line.
    Face face{};
    float* coordinate = &face.vertices[0][0];
    if (!readValue(coordinate[0]))
        return;
    for (int i = 1; i < 12; ++i)
        if (!readLine() || !readValue(coordinate[i]))
            return;
    computeNormal(face);

    try {
        layer->faces.push_back(face);
    } catch (const std::bad_alloc&) {
        // Out of memory: stop reading like any other failure of the file,
        // without a message box of its own.
        errorFlag = true;
        file.close();
        return;
    }
    layer->faceCount = static_cast<uint32_t>(layer->faces.size());
}

void Model::trimFaceArrays()
{
    for (ModelLayer& layer : layers)
        layer.faces.shrink_to_fit();
}

void Model::loadLayerTextures()
{
    for (ModelLayer& layer : layers) {
        if (!layer.marked)
            continue;
        for (char* c = layer.name; *c != '\0'; ++c)
            if (*c == '_')
                *c = '.';
        layer.marked = loadLayerTexture(layer.name, layer.texture);
    }
}
