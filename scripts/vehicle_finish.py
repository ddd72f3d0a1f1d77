"""How the vehicles' materials answer the light: the sun's highlight (gloss) and the light they
mirror along their edges (sheen), so a body reads as painted metal in sun and in shade, and its
outline stays lit by the moon at night. Shared by the vehicle generator; the colours stay where the models are made."""

# Paint is glossy and bright along its edges; glass more so; trim, tyres and rims less.
PAINT = {"gloss": 0.55, "sheen": 0.8}
PARTS = {
    "VehicleGlass": {"gloss": 0.9, "sheen": 0.8},
    "VehicleTrim": {"gloss": 0.12, "sheen": 0.3},
    "VehicleTyre": {"gloss": 0.04, "sheen": 0.22},
    "VehicleRim": {"gloss": 0.6, "sheen": 0.4},
}


def finished(materials):
    """`materials` (name to entry) with each lit vehicle material's finish added: paint by its
    name, the parts by their name's stem (VehicleRim0 takes VehicleRim's)."""
    out = {}
    for name, entry in materials.items():
        finish = PAINT if "Paint" in name else PARTS.get(name.rstrip("0123456789"), {})
        out[name] = dict(entry, **finish) if entry.get("shader") == "lit" else dict(entry)
    return out
