"""Scene-building helpers shared by the scene generators (scripts/make-*-scenes).

A scene file is a tree of objects; these functions build its pieces as plain dicts, so a
generator reads like the screen it makes. Three groups:

- objects and components: obj, comp, mesh, box_collider, solid_box, num, vec;
- plain UI (the mission scenes' look): rect, ui, label, title, button, panel, canvas_root;
- the UI theme (every menu): screen_canvas, card, modal, header, caption, text_button,
  icon_button, image, icon, glow, slider, sprite, with the sizes and colours below.

UI units are the 1280x720 reference canvas; y points up from the anchor. The theme's sprites come
from scripts/make-ui-art (content/ui_sprites.json lists them).
"""
import argparse
import functools
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
UI_SPRITES = ROOT / "content" / "ui_sprites.json"  # written by scripts/make-ui-art

# ----------------------------------------------------------------------------------------------
# Objects and components


def num(v):
    """A coordinate as scene files write it: whole numbers plain, others to the centimetre."""
    v = round(float(v), 2)
    return int(v) if v == int(v) else v


def vec(values):
    return [num(v) for v in values]


def obj(name, *, tag=None, active=True, pos=None, rot=None, scale=None, components=(), children=()):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    transform = {}
    if pos:
        transform["position"] = vec(pos)
    if rot:
        transform["rotation"] = vec(rot)
    if scale:
        transform["scale"] = vec(scale)
    if transform:
        o["transform"] = transform
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = fields
    return c


def mesh(mesh_name, material):
    return comp("MeshRenderer", mesh=mesh_name, material=material)


def box_collider(size=None, trigger=False, shape="box"):
    fields = {"shape": shape}
    if size:
        fields["size"] = list(size)
    if trigger:
        fields["is_trigger"] = True
    return comp("Collider", **fields)


def solid_box(name, pos, scale, material, **kw):
    return obj(name, pos=pos, scale=scale, components=[mesh("Box", material), box_collider()], **kw)


# ----------------------------------------------------------------------------------------------
# Plain UI

CENTER = ([0.5, 0.5], [0.5, 0.5])
STRETCH = ([0, 0], [1, 1])
TOP_LEFT = ([0, 1], [0, 1])
TOP_RIGHT = ([1, 1], [1, 1])
TOP_CENTER = ([0.5, 1], [0.5, 1])
BOTTOM_LEFT = ([0, 0], [0, 0])
BOTTOM_RIGHT = ([1, 0], [1, 0])
BOTTOM_CENTER = ([0.5, 0], [0.5, 0])
LEFT = ([0, 0.5], [0, 0.5])
RIGHT = ([1, 0.5], [1, 0.5])

BUTTON_COLOR = [0.95, 0.72, 0.12, 1]
PANEL_COLOR = [0, 0, 0, 0.65]
WHITE_TEXT = [1, 1, 1, 1]
DARK_TEXT = [0.1, 0.1, 0.1, 1]


def binding(target, type_name, method, arg=None):
    """One click binding: call `method` of the `type_name` component on `target` (a path)."""
    b = {"target": target, "type": type_name, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def rect(anchors=CENTER, pos=(0, 0), size=(100, 100)):
    return comp("RectTransform", anchor_min=anchors[0], anchor_max=anchors[1], anchored_position=list(pos),
                size_delta=list(size))


def ui(name, anchors=CENTER, pos=(0, 0), size=(100, 100), components=(), children=(), active=True):
    return obj(name, active=active, components=[rect(anchors, pos, size), *components], children=children)


def label(text, size=28, color=DARK_TEXT, name="Label"):
    return ui(name, STRETCH, (0, 0), (0, 0),
              [comp("Text", text=text, font_size=size, color=color, alignment="center")])


def title(text, pos):
    return ui("Title", CENTER, pos, (700, 80), [comp("Text", text=text, font_size=48, color=WHITE_TEXT,
                                                     alignment="center")])


def button(name, pos, target, type_name, method, text, *, size=(320, 70), anchors=CENTER, active=True,
           children=(), arg=None):
    return ui(name, anchors, pos, size,
              [comp("Image", color=BUTTON_COLOR),
               comp("Button", on_click=[binding(target, type_name, method, arg)])],
              [label(text), *children], active=active)


def panel(name, children, color=PANEL_COLOR):
    return ui(name, STRETCH, (0, 0), (0, 0), [comp("Image", color=color)], children, active=False)


def canvas_root(name, sort_order, extra=(), children=(), active=True, screen_match_mode=0, match_height=False):
    return obj(name, active=active,
               components=[comp("Canvas", sort_order=sort_order),
                           comp("CanvasScaler", reference_resolution=[1280, 720], screen_match_mode=screen_match_mode,
                                match_width_or_height=1 if match_height else 0.5),
                           *extra],
               children=children)


# ----------------------------------------------------------------------------------------------
# The UI theme: dark translucent rounded panels with a light edge, rounded buttons in four
# styles, icons rather than letters, titles in caps with a soft shadow.

MARGIN = 24  # from every screen edge
# A standard banner's height along the top edge: 50 pixels, no more canvas units than that in a
# canvas that matches the screen's height.
BANNER_HEIGHT = 50
TARGET = 88  # the smallest thing a finger must hit
BUTTON_SIZE = (340, 96)
ICON_BUTTON_SIZE = (96, 96)

# Button tints over the white button sprite.
PRIMARY, SECONDARY, GO, EXIT = "primary", "secondary", "go", "exit"
STYLES = {
    PRIMARY: [0.98, 0.55, 0.12, 1],    # warm orange: the one thing to press
    SECONDARY: [0.44, 0.48, 0.55, 1],  # neutral grey
    GO: [0.24, 0.74, 0.3, 1],          # next, buy
    EXIT: [0.88, 0.25, 0.22, 1],       # exit, quit
}
TEXT = [1, 1, 1, 1]
MUTED_TEXT = [0.78, 0.82, 0.88, 1]
ACCENT_TEXT = [1, 0.76, 0.3, 1]
SHADOW = [0, 0, 0, 0.55]
# Behind a modal card: opaque, so no button of the screen below shows through as if it could be
# pressed.
VEIL = [0.03, 0.04, 0.08, 1]


@functools.cache
def sprite_names():
    """Every sprite the theme has."""
    return frozenset(json.loads(UI_SPRITES.read_text())["sprites"])


def sprite(name):
    """A sprite of the theme by name ("IconPause"); an unknown name stops the generator."""
    if name not in sprite_names():
        raise SystemExit(f"scene_kit: no sprite '{name}' in {UI_SPRITES.relative_to(ROOT)} (scripts/make-ui-art)")
    return name


def screen_canvas(name, sort_order, extra=(), children=(), active=True):
    """A themed canvas root. It scales to show the whole 1280x720 layout on every screen shape,
    so nothing authored inside it is cut off on a wide phone or a 4:3 tablet."""
    return canvas_root(name, sort_order, extra, children, active, screen_match_mode=1)


def caption(name, text, *, anchors=CENTER, pos=(0, 0), size=(600, 60), font_size=28, color=TEXT,
            alignment="center", shadow=False, active=True):
    """A line of text; `shadow` gives it the titles' soft drop shadow."""
    fields = {"text": text, "font_size": font_size, "color": color, "alignment": alignment}
    if shadow:
        fields.update(shadow_color=SHADOW, shadow_offset=[2, -3])
    return ui(name, anchors, pos, size, [comp("Text", **fields)], active=active)


def header(text, pos=(0, 0), *, anchors=CENTER, size=(900, 90), font_size=56, name="Title", color=TEXT):
    """A screen or panel title: caps, bold, soft shadow."""
    return caption(name, text.upper(), anchors=anchors, pos=pos, size=size, font_size=font_size, color=color,
                   shadow=True)


def image(name, sprite_name, *, anchors=CENTER, pos=(0, 0), size=(100, 100), color=TEXT, active=True,
          children=(), raycast_target=False, **fields):
    """A picture from the theme's sprites; it lets pointers through unless asked otherwise."""
    return ui(name, anchors, pos, size,
              [comp("Image", sprite=sprite(sprite_name), color=color, raycast_target=raycast_target, **fields)],
              children, active=active)


def icon(name, icon_name, *, anchors=CENTER, pos=(0, 0), size=(56, 56), color=TEXT, active=True):
    """One of the theme's icons ("pause" is the sprite "IconPause")."""
    return image(name, icon_sprite(icon_name), anchors=anchors, pos=pos, size=size, color=color, active=active)


def icon_sprite(icon_name):
    return sprite("Icon" + "".join(part.capitalize() for part in icon_name.split("_")))


def card(name, *, pos=(0, 0), size=(760, 560), anchors=CENTER, children=(), active=True):
    """A dark translucent rounded panel with a light edge."""
    return image(name, "UiPanel", anchors=anchors, pos=pos, size=size, children=children, active=active,
                 raycast_target=True)


def modal(name, children, *, title=None, size=(760, 560), pos=(0, 0), active=False):
    """A full-screen panel that hides the screen and blocks it, a card in its centre (child
    "Card"), an optional title at the card's top and the children laid over the whole screen
    (positions from the screen's centre), so their paths stay "name/child"."""
    top = pos[1] + size[1] / 2
    inside = [card("Card", pos=pos, size=size)]
    if title:
        inside.append(header(title, (pos[0], top - 56), size=(size[0] - 2 * MARGIN, 80), font_size=48))
    return ui(name, STRETCH, (0, 0), (0, 0), [comp("Image", color=VEIL)], [*inside, *children], active=active)


def shifted(objects, dx):
    """The objects moved `dx` canvas units sideways (a panel's children laid out from its centre,
    moved with its card)."""
    for o in objects:
        rect = next(c for c in o["components"] if c["type"] == "RectTransform")["fields"]
        rect["anchored_position"] = [num(rect["anchored_position"][0] + dx), rect["anchored_position"][1]]
    return objects


def glow(name="Glow", *, active=True):
    """The warm ring around a selected choice; a child of the button it marks."""
    return image(name, "UiGlow", anchors=STRETCH, size=(28, 28), active=active)


def _button(name, pos, size, anchors, bind, sprite_name, style, active, interactable, children, content, back=False):
    if min(size) < TARGET:
        raise SystemExit(f"scene_kit: button '{name}' is {size[0]}x{size[1]}; a finger needs {TARGET} each way")
    fields = {"on_click": [bind]}
    if not interactable:
        fields["interactable"] = False
    if back:
        fields["back_key"] = True
    return ui(name, anchors, pos, size,
              [comp("Image", sprite=sprite(sprite_name), color=STYLES[style]), comp("Button", **fields)],
              [*children, *content], active=active)


def text_button(name, pos, target, type_name, method, text, *, arg=None, style=PRIMARY, icon_name=None,
                size=BUTTON_SIZE, anchors=CENTER, font_size=34, active=True, interactable=True, children=(),
                back=False):
    """A rounded button with a caps label (child "Label") and an optional icon left of it (child
    "Icon"). `children` come first, so child 0 stays the caller's (a level button's lock); the
    icon and label lie on top of them. `back` makes it the screen's way back: Escape (a phone's
    back key) presses the topmost such button that nothing covers."""
    w, h = size
    content = []
    text_rect = (w - 2 * 20, h - 16)
    text_pos = (0, 2)
    if icon_name:
        side = min(h - 36, 60)
        content.append(icon("Icon", icon_name, anchors=LEFT, pos=(20 + side / 2, 2), size=(side, side)))
        text_rect = (w - side - 3 * 20, h - 16)
        text_pos = ((side + 20) / 2, 2)
    content.append(caption("Label", text.upper(), pos=text_pos, size=text_rect, font_size=font_size, shadow=True))
    return _button(name, pos, size, anchors, binding(target, type_name, method, arg), "UiButton", style, active,
                   interactable, children, content, back)


def icon_button(name, pos, target, type_name, method, icon_name, *, arg=None, style=SECONDARY, circle=True,
                size=ICON_BUTTON_SIZE, anchors=CENTER, active=True, interactable=True, children=(), back=False):
    """A round (or rounded square) button showing one icon (child "Icon"); `back` as for text_button."""
    side = min(size) * 0.58
    content = [icon("Icon", icon_name, pos=(0, 2), size=(side, side))]
    return _button(name, pos, size, anchors, binding(target, type_name, method, arg),
                   "UiButtonRound" if circle else "UiButton", style, active, interactable, children, content, back)


def slider(name, path, *, pos=(0, 0), size=(480, 48), anchors=CENTER, value=1.0, on_value_changed=()):
    """A themed volume-style slider; `path` is its own object path (its fill and handle are named by
    it). Children: "Fill" and "Handle"."""
    h = size[1]
    fields = {"value": value, "min_value": 0.0, "max_value": 1.0, "fill_rect": f"{path}/Fill",
              "handle_rect": f"{path}/Handle"}
    if on_value_changed:
        fields["on_value_changed"] = list(on_value_changed)
    return ui(name, anchors, pos, size,
              [comp("Image", sprite=sprite("UiBar"), color=[0.1, 0.12, 0.16, 0.9]), comp("Slider", **fields)],
              [ui("Fill", STRETCH, (0, 0), (0, 0),
                  [comp("Image", sprite=sprite("UiBar"), color=STYLES[PRIMARY], raycast_target=False)]),
               image("Handle", "UiKnob", anchors=([1, 0.5], [1, 0.5]), size=(h + 24, h + 24))])


# ----------------------------------------------------------------------------------------------
# Writing the files


def dump(data):
    text = json.dumps(data, indent=1, ensure_ascii=False)
    # Short arrays of numbers (positions, colours, sizes) read better on one line.
    text = re.sub(r"\[\s+([-0-9.,\s]+?)\s+\]", lambda m: "[" + re.sub(r"\s+", " ", m.group(1)) + "]", text)
    return text + "\n"


def write_outputs(outputs, check):
    """Writes each (path, bytes) that changed, or with `check` only reports the stale ones.
    Returns the exit code: 1 when a committed file is out of date."""
    stale = []
    for path, data in outputs:
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(path)
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        if not path.exists() or path.read_bytes() != data:
            path.write_bytes(data)
            print(f"wrote {path.relative_to(ROOT)}")
    for p in stale:
        print(f"out of date: {p.relative_to(ROOT)}", file=sys.stderr)
    return 1 if stale else 0


def generator_main(doc, outputs):
    """The command line every generator shares: write the files, or --check them."""
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only compare with the committed files")
    args = parser.parse_args()
    return write_outputs(outputs(), args.check)
