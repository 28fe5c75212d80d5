#include "model/model.h"

// Drawing the model and releasing it: both need the rendering context.

void Model::drawModel(bool textured) const
{
    for (const ModelLayer& layer : layers) {
        if (layer.faceCount == 0)
            continue;
        if (textured && layer.marked) {
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, layer.texture);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        // Each face is a strip of its own, P0 at the texture's origin.
        static const GLfloat cornerTexCoords[4][2] = {{1, 0}, {0, 0}, {1, 1}, {0, 1}};
        static const int cornerVertices[4] = {1, 0, 2, 3};
        for (const Face& face : layer.faces) {
            glBegin(GL_TRIANGLE_STRIP);
            glNormal3fv(face.normal);
            for (int corner = 0; corner < 4; ++corner) {
                glTexCoord2fv(cornerTexCoords[corner]);
                glVertex3fv(face.vertices[cornerVertices[corner]]);
            }
            glEnd();
        }
    }
    if (textured)
        glEnable(GL_TEXTURE_2D);
}

Model::~Model()
{
    for (const ModelLayer& layer : layers)
        if (layer.marked)
            glDeleteTextures(1, &layer.texture);
    // The face arrays go with the layers.
}
