/*
 * Reads the shipped DXF drawing twice, once with ezdxf and once with Model::readUntextured, and
 * expects the same faces from both. Each side ends up as a Faces map, so the test can compare them
 * layer by layer in file order. The ezdxf side arrives as text, one face a line: layer name, tab,
 * coordinates. That text comes from a file made during the build or from running the Python
 * script.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include "model/model.h"
#include "tests/model/dxf_fixture.h"

namespace {

using Faces = std::map<std::string, std::vector<std::vector<double>>>;  // layer -> faces in order

const std::string modelPath = std::string(GHOSTTRAIL_SOURCE_DIR) + "/data/6kriz.dxf";

#ifdef GHOSTTRAIL_EZDXF_FACES
// Wine runs no Linux programs: the build ran tests/model/dxf_faces.py on
// the host and left its output here.
bool readEzdxfOutput(std::string& output)
{
    std::ifstream file(GHOSTTRAIL_EZDXF_FACES, std::ios::binary);
    output.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // No exit status is available here, so an empty file counts as a failed run.
    return file.is_open() && !output.empty();
}
#else
// Runs tests/model/dxf_faces.py; false when Debian's python3 or ezdxf is missing.
bool readEzdxfOutput(std::string& output)
{
    const std::string command = "/usr/bin/python3 " + std::string(GHOSTTRAIL_SOURCE_DIR) +
                                "/tests/model/dxf_faces.py " + modelPath + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    const int status = pclose(pipe);
    // pclose returns a wait status, not an exit code: a script ended by a signal must count as
    // failed too.
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif

// The faces as ezdxf reads them; false with the script's output when it failed.
bool readWithEzdxf(Faces& faces, std::string& output)
{
    if (!readEzdxfOutput(output))
        return false;

    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find('\t');
        // One line without a tab, such as a warning caught by 2>&1, fails the whole read instead
        // of passing for a face.
        if (tab == std::string::npos)
            return false;
        std::istringstream numbers(line.substr(tab + 1));
        std::vector<double> face;
        for (double value; numbers >> value;)
            face.push_back(value);
        faces[line.substr(0, tab)].push_back(face);
    }
    return true;
}

Faces readWithOurReader()
{
    std::ifstream file(modelPath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::unique_ptr<Model> model = Model::readUntextured(text);
    EXPECT_FALSE(errorFlag);
    Faces faces;
    for (const ModelLayer& layer : model->layers) {
        // An unused slot with an empty name would otherwise create a "-" layer without faces and
        // upset the layer count.
        if (layer.faceCount == 0)
            continue;
        std::vector<std::vector<double>>& list = faces[layer.name[0] == '\0' ? "-" : layer.name];
        for (const Face& face : layer.faces)
            list.emplace_back(&face.vertices[0][0], &face.vertices[0][0] + 12);
    }
    return faces;
}

using EzdxfCrossCheck = ScriptedTest;

TEST_F(EzdxfCrossCheck, ShippedModelReadsAsEzdxfReadsIt)
{
    Faces expected;
    std::string output;
    ASSERT_TRUE(readWithEzdxf(expected, output))
        << "reading data/6kriz.dxf with ezdxf failed (needs /usr/bin/python3 and python3-ezdxf):\n"
        << output;
    const Faces ours = readWithOurReader();
    EXPECT_TRUE(script.messageBoxes.empty());

    ASSERT_FALSE(expected.empty());
    // Equal counts here and the lookup of each expected layer below together prove that neither
    // side has an extra layer.
    ASSERT_EQ(ours.size(), expected.size());
    for (const auto& [layer, faces] : expected) {
        SCOPED_TRACE("layer " + layer);
        ASSERT_EQ(ours.count(layer), 1u);
        const std::vector<std::vector<double>>& ourFaces = ours.at(layer);
        ASSERT_EQ(ourFaces.size(), faces.size());
        for (size_t f = 0; f < faces.size(); ++f) {
            ASSERT_EQ(faces[f].size(), 12u) << "face " << f;
            // The tolerance is relative above 1 and absolute below: a coordinate of 2500 may
            // differ by 0.0025, one of 0.01 by 0.000001.
            for (size_t i = 0; i < 12; ++i)
                EXPECT_NEAR(ourFaces[f][i], faces[f][i], 1e-6 * std::max(1.0, std::fabs(faces[f][i])))
                    << "face " << f << " coordinate " << i;
        }
    }
}

} // namespace
