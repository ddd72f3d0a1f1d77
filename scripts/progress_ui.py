"""The pieces of the screens that show the player's progress and the vehicles' ratings, shared by
the menu and mission generators: the shop's vehicle card, the level buttons' state and best time,
the places' "3 of 10", the complete panel's times and the HUD's speedometer.

The shop's bars are computed from the handling values of scripts/vehicle_kit.py (the numbers the
missions drive with), not measured on a drive:
- top speed: the controller's `top_speed_kmh`, where the engine stops pulling, over the
  speedometer's full scale;
- acceleration: the pull from standstill, engine force at each driven wheel times the driven
  wheels over the mass (m/s^2), over 6 m/s^2;
- grip: the tyres' `friction_slip`, over 3.
"""
from scene_kit import (ACCENT_TEXT, BOTTOM_CENTER, BOTTOM_LEFT, GO, LEFT, MARGIN, MUTED_TEXT, PRIMARY, SECONDARY,
                       STRETCH, STYLES, TOP_LEFT, caption, card, comp, glow, icon, image, ui)
import vehicle_kit

SPEEDOMETER_FULL_KMH = 120  # the dial's full scale, and the top speed bar's
ACCELERATION_FULL = 6.0     # m/s^2 from standstill that fills the bar
GRIP_FULL = 3.0             # friction slip that fills the bar
BAR_TRACK = [0.1, 0.12, 0.16, 0.9]
HUD_TEXT = 34  # the level HUD's label size (its "LEVEL 3")


def vehicle_ratings():
    """Each vehicle's (top speed, acceleration, grip) ratings, 0 to 1, and its top speed in km/h,
    in shop order."""
    out = []
    for tuning in vehicle_kit.VEHICLE_TUNING:
        h = tuning["handling"]
        driven = 4 if h.get("all_wheel_drive", True) else 2
        pull = h["engine_force"] * driven / tuning["mass"]
        out.append({"top_speed": round(min(h["top_speed_kmh"] / SPEEDOMETER_FULL_KMH, 1), 3),
                    "acceleration": round(min(pull / ACCELERATION_FULL, 1), 3),
                    "grip": round(min(h["friction_slip"] / GRIP_FULL, 1), 3),
                    "top_speed_kmh": round(h["top_speed_kmh"])})
    return out


def bar(name, *, pos, size, fill=1.0, color=STYLES[PRIMARY], anchors=None):
    """A rounded bar: the dark track and the fill (child "Fill", whose Image the code fills)."""
    kw = {"anchors": anchors} if anchors else {}
    return image(name, "UiBar", pos=pos, size=size, color=BAR_TRACK, **kw, children=[
        image("Fill", "UiBar", anchors=STRETCH, size=(0, 0), color=color, fill_amount=fill)])


def badge(name, text, style, *, pos, size=(150, 36), active=True):
    return image(name, "UiButton", pos=pos, size=size, color=STYLES[style], active=active, children=[
        caption("Label", text, pos=(0, 1), size=(size[0] - 16, size[1] - 8), font_size=18, shadow=True)])


VEHICLE_CARD = (440, 204)  # under the shop's left arrow, left of its buy button


def vehicle_card(names, shop_path):
    """The shop's card, bottom left: a chip per vehicle (green for the one driven, ringed for the
    one on show), the name and state of the one on show, and its three bars. Returns the card and
    the VehicleStats component that drives it."""
    w, h = VEHICLE_CARD
    path = "Canvas/VehicleCard"
    chip_w = (w - 2 * 18 - 2 * 10) / len(names)
    chips = []
    for k, vehicle_name in enumerate(names):
        x = -w / 2 + 18 + chip_w / 2 + k * (chip_w + 10)
        chips.append(image(f"Chip{k}", "UiButton", pos=(x, 72), size=(chip_w, 36), color=STYLES[SECONDARY],
                           children=[
                               image("Driving", "UiButton", anchors=STRETCH, size=(0, 0), color=STYLES[GO],
                                     active=False),
                               glow("Shown", active=False),
                               caption("Name", vehicle_name, pos=(0, 1), size=(chip_w - 12, 28), font_size=15,
                                       shadow=True)]))
    rows = []
    for k, (label, key) in enumerate([("TOP SPEED", "Speed"), ("ACCELERATION", "Acceleration"), ("GRIP", "Grip")]):
        y = -12 - k * 32
        rows += [caption(f"{key}Label", label, pos=(-w / 2 + 18 + 80, y), size=(160, 28), font_size=17,
                         color=MUTED_TEXT, alignment="left"),
                 bar(f"{key}Bar", pos=(25, y), size=(150, 14))]
    rows.append(caption("SpeedValue", "", pos=(w / 2 - 18 - 45, -12), size=(90, 28), font_size=17,
                        color=ACCENT_TEXT, alignment="left"))
    children = [
        *chips,
        caption("Name", "", pos=(-63, 28), size=(w - 162, 40), font_size=28, alignment="left", shadow=True),
        badge("Selected", "SELECTED", GO, pos=(w / 2 - 18 - 60, 28), size=(120, 34)),
        badge("Owned", "OWNED", SECONDARY, pos=(w / 2 - 18 - 60, 28), size=(120, 34), active=False),
        badge("ForSale", "FOR SALE", PRIMARY, pos=(w / 2 - 18 - 60, 28), size=(120, 34), active=False),
        *rows,
    ]
    ratings = vehicle_ratings()
    stats = comp("VehicleStats", shop=shop_path,
                 top_speed=[r["top_speed"] for r in ratings], acceleration=[r["acceleration"] for r in ratings],
                 grip=[r["grip"] for r in ratings], top_speed_kmh=[r["top_speed_kmh"] for r in ratings],
                 name=f"{path}/Name", top_speed_bar=f"{path}/SpeedBar/Fill",
                 acceleration_bar=f"{path}/AccelerationBar/Fill", grip_bar=f"{path}/GripBar/Fill",
                 top_speed_value=f"{path}/SpeedValue", selected_badge=f"{path}/Selected",
                 owned_badge=f"{path}/Owned", for_sale_badge=f"{path}/ForSale",
                 driving_marks=[f"{path}/Chip{k}/Driving" for k in range(len(names))],
                 shown_marks=[f"{path}/Chip{k}/Shown" for k in range(len(names))])
    return card("VehicleCard", anchors=BOTTOM_LEFT, pos=(MARGIN + w / 2, MARGIN + h / 2), size=(w, h),
                children=children), stats


def choice_note():
    """The note the episode screen shows after the shop's "next": a card with a green tick, bottom centre.
    Returns the note and its VehicleChoiceNote component."""
    # A panel, not a button's shape: it tells, it is not pressed.
    note = card("ChoiceNote", anchors=BOTTOM_CENTER, pos=(0, MARGIN + 40), size=(560, 72), active=False, children=[
                     icon("Icon", "ok", anchors=LEFT, pos=(46, 2), size=(44, 44), color=STYLES[GO]),
                     caption("Text", "", pos=(28, 2), size=(460, 52), font_size=28, shadow=True)])
    return note, comp("VehicleChoiceNote", note="Canvas/ChoiceNote", text="Canvas/ChoiceNote/Text")


def level_button_marks(button):
    """A level button with its state line under the number (child "Best") and a done star in the
    corner where the lock stands (child "Done"); the number moves up to make room."""
    for child in button["children"]:
        if child["name"] == "Label":
            rect = child["components"][0]["fields"]
            rect["anchored_position"] = [rect["anchored_position"][0], 14]
            child["components"][1]["fields"]["font_size"] = 56
    button["children"] += [
        image("Done", "UiKnob", pos=(56, 42), size=(46, 46), color=[0.1, 0.12, 0.16, 0.85], active=False,
              children=[icon("Star", "star", size=(32, 32), color=ACCENT_TEXT)]),
        caption("Best", "", pos=(0, -46), size=(144, 30), font_size=20, shadow=True)]
    return button


def level_cards(mode, path, levels):
    """The LevelCards component of one mode's panel, whose buttons are `path`/Level1 and on."""
    return comp("LevelCards", mode=mode, best_times=[f"{path}/Level{k + 1}/Best" for k in range(levels)],
                done_marks=[f"{path}/Level{k + 1}/Done" for k in range(levels)])


def place_progress(card_obj, card_path, mode, levels, pic_bottom, width):
    """Adds a done-of-levels bar across the bottom of a place card's picture, and the component that
    writes the count into the card's "Info" line."""
    card_obj["children"].append(
        ui("Progress", pos=(0, pic_bottom + 20), size=(width - 32, 28),
           components=[comp("Image", color=[0.02, 0.03, 0.06, 0.7], raycast_target=False)],
           children=[bar("Bar", pos=(0, 0), size=(width - 64, 12), fill=0, color=STYLES[GO])]))
    card_obj["components"].append(comp("PlaceProgress", mode=mode, levels=levels, count=f"{card_path}/Info",
                                       bar=f"{card_path}/Progress/Bar/Fill"))
    return card_obj


def result_rows():
    """The complete panel's drive time and best time, side by side under the reward, with the
    "NEW BEST" badge under them (shown only when the drive set it), laid out from the card's centre."""
    def stat(name, label, pos_x):
        return ui(name, pos=(pos_x, 16), size=(250, 56), children=[
            caption("Label", label, pos=(0, 14), size=(240, 26), font_size=18, color=MUTED_TEXT),
            caption("Value", "0:00.00", pos=(0, -12), size=(240, 36), font_size=32, shadow=True)])
    objects = [stat("Taken", "TIME", -130), stat("Best", "BEST", 130),
               # A line of text with stars, not a pill: nothing here should look pressable.
               ui("NewBest", pos=(0, -38), size=(260, 40), active=False, children=[
                   icon("StarLeft", "star", pos=(-104, 0), size=(30, 30), color=ACCENT_TEXT),
                   caption("Label", "NEW BEST!", pos=(0, 0), size=(170, 36), font_size=26, color=ACCENT_TEXT,
                           shadow=True),
                   icon("StarRight", "star", pos=(104, 0), size=(30, 30), color=ACCENT_TEXT)])]
    return objects


def with_result(panel, panel_path):
    """The complete panel with the LevelResult component that fills in result_rows()."""
    panel["components"].append(comp("LevelResult", taken=f"{panel_path}/Taken/Value",
                                    best=f"{panel_path}/Best/Value", new_best=f"{panel_path}/NewBest"))
    return panel


SPEEDOMETER = (212, 96)


def speedometer(cars, hud_path):
    """The HUD's speedometer, top left under the pause button, clear of the on-screen controls below
    and the banners: the figure, "km/h" and a bar. Both texts share the level label's size, and the
    gauge comes right after that label, so the HUD stays one font texture and as few draw calls."""
    w, h = SPEEDOMETER
    path = f"{hud_path}/Speedometer"
    gauge = card("Speedometer", anchors=TOP_LEFT, pos=(MARGIN + w / 2, -(MARGIN + 96 + 16 + h / 2)), size=(w, h),
                 children=[
                     caption("Reading", "0", anchors=LEFT, pos=(14 + 45, 10), size=(90, 48), font_size=HUD_TEXT,
                             alignment="right", shadow=True),
                     caption("Unit", "km/h", anchors=LEFT, pos=(14 + 90 + 8 + 48, 10), size=(96, 48),
                             font_size=HUD_TEXT, color=MUTED_TEXT, alignment="left", shadow=True),
                     bar("Bar", pos=(0, -28), size=(w - 28, 10), fill=0)])
    gauge["components"].append(comp("Speedometer", cars=cars, reading=f"{path}/Reading", bar=f"{path}/Bar/Fill",
                                    full_scale_kmh=SPEEDOMETER_FULL_KMH))
    return gauge
