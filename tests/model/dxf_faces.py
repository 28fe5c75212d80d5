"""Prints every 3DFACE of a DXF file as ezdxf reads it, one face a line:
the layer name without spaces ("-" for a face without a layer name), a tab,
then the twelve coordinates of P0 to P3, space-separated."""

import sys

import ezdxf


def main(path):
    document = ezdxf.readfile(path)
    for entity in document.entitydb.values():
        if entity.dxftype() != "3DFACE":
            continue
        layer = entity.dxf.layer.replace(" ", "") if entity.dxf.hasattr("layer") else "-"
        coordinates = []
        for corner in ("vtx0", "vtx1", "vtx2", "vtx3"):
            coordinates.extend(repr(float(c)) for c in entity.dxf.get(corner))
        print(layer + "\t" + " ".join(coordinates))


if __name__ == "__main__":
    main(sys.argv[1])
