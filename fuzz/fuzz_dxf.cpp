// Any bytes as a DXF model: read without a crash, a hang or an access out of
// bounds; at most one message box; errorFlag set exactly when one was shown;
// every slot's count matching its faces; every normal a unit vector or zero.
// The texture pass is left out, so no rendering context is needed.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/model.h"
#include "platform/script.h"
#include "records/error_flag.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static PlatformScript script;
    installPlatformScript(&script);
    script.messageBoxes.clear();
    errorFlag = false;

    const auto model = Model::readUntextured(std::string_view(reinterpret_cast<const char*>(data), size));
    if (model->isFileOpen() || script.messageBoxes.size() > 1 || errorFlag != !script.messageBoxes.empty())
        std::abort();
    for (const ModelLayer& layer : model->layers) {
        if (layer.faceCount != layer.faces.size() || layer.marked || layer.name[sizeof layer.name - 1] != '\0')
            std::abort();
        for (const Face& face : layer.faces) {
            const float* n = face.normal;
            const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            if (!(length == 0.0f || std::fabs(length - 1.0f) < 1e-4f))
                std::abort();
        }
    }
    return 0;
}
