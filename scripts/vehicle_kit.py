"""The three garage vehicles as every scene that shows or drives them builds them: the missions, the
shop's turning stand and free drive all use these, so the vehicle a player buys is the one they drive.
"""
from scene_kit import box_collider, comp, mesh, obj

# Mass and handling of each vehicle, in shop order.
VEHICLE_TUNING = [
    {"mass": 1400, "handling": dict(engine_force=1600, top_speed_kmh=95, max_steer_degrees=34,
                                    steer_at_top_speed=0.3, suspension_stiffness=18, damping_compression=2.4,
                                    damping_relaxation=3.2, friction_slip=2.2, roll_influence=0.08)},
    {"mass": 1250, "handling": dict(engine_force=1450, top_speed_kmh=108, max_steer_degrees=36,
                                    steer_at_top_speed=0.25, suspension_stiffness=22, damping_compression=2.6,
                                    damping_relaxation=3.4, friction_slip=2.4, roll_influence=0.1,
                                    all_wheel_drive=False)},
    {"mass": 1600, "handling": dict(engine_force=2000, top_speed_kmh=84, max_steer_degrees=30,
                                    steer_at_top_speed=0.35, suspension_stiffness=16, damping_compression=2.8,
                                    damping_relaxation=3.6, friction_slip=2.0, roll_influence=0.05,
                                    suspension_rest=0.6)},
]
# Where the wheels are drawn, from the controller's defaults (track 0.85, axles 1.35 and -1.3).
WHEELS = [("WheelFL", -0.95, 1.35), ("WheelFR", 0.95, 1.35), ("WheelRL", -0.95, -1.3), ("WheelRR", 0.95, -1.3)]
# The drawn tyre's radius: the controller's wheel_radius, so a wheel turns as far as it rolls.
WHEEL_RADIUS = 0.42

# The parts of each vehicle's model (scripts/make-vehicle-models writes them): the painted body,
# then the parts drawn on it, each in its material, then the wheel's tyre and rim.
MODEL_PARTS = ["Body", "Trim", "Bright", "Glass", "Lamps", "TailLamps", "Tyre", "Rim"]
BODY_PARTS = [("Trim", "VehicleTrim"), ("Bright", "VehicleBright"), ("Glass", "VehicleGlass"), ("Lamps", "VehicleLamp"),
              ("TailLamps", "VehicleTailLamp")]
# Each vehicle's body paint, in shop order: one colour each (red, orange, olive) and two shades of
# it for the missions' per-level repaint.
VEHICLE_PAINTS = [
    [[0.8, 0.14, 0.1, 1], [0.58, 0.08, 0.09, 1], [0.9, 0.3, 0.16, 1]],
    [[0.97, 0.48, 0.1, 1], [0.92, 0.62, 0.14, 1], [0.85, 0.36, 0.08, 1]],
    [[0.44, 0.48, 0.2, 1], [0.34, 0.38, 0.18, 1], [0.56, 0.54, 0.3, 1]],
]


def paint_material(index, shade=0):
    """The material of vehicle `index`'s body paint, shade 0 its own colour."""
    return f"Vehicle{index}Paint{shade}"


def vehicle_look(index, paint=None):
    """The body as drawn: the painted shell (the object the missions repaint) carrying the trim,
    glass and lamps, in the vehicle's own space; the heavy one carries its spare wheel too."""
    model = f"Vehicle{index}"
    parts = [obj(part, components=[mesh(model + part, material)]) for part, material in BODY_PARTS]
    if index == 2:
        parts.append(obj("SpareWheel", pos=(0, 0.35, -2.42), rot=(0, 90, 0), scale=(0.9, 0.9, 0.9),
                         components=[mesh(model + "Tyre", "VehicleTyre")],
                         children=[obj("Rim", components=[mesh(model + "Rim", f"VehicleRim{index}")])]))
    return [obj("Body", components=[mesh(model + "Body", paint or paint_material(index))], children=parts)]


def drawn_wheels(index):
    """The four wheels as drawn, named as the controller's wheel_meshes expect; the rims face out."""
    model = f"Vehicle{index}"
    return [obj(wheel, pos=(x, -0.75, z), rot=(0, 180 if x < 0 else 0, 0),
                components=[mesh(model + "Tyre", "VehicleTyre")],
                children=[obj("Rim", components=[mesh(model + "Rim", f"VehicleRim{index}")])])
            for wheel, x, z in WHEELS]


def show_model(index, name, *, paint=None, pos=None, rot=None, active=False):
    """Vehicle `index` as it looks on the road, wheels and all, with no body, collider or controller:
    for a display stand. `paint` repaints the body (the missions paint it per level)."""
    return obj(name, active=active, pos=pos, rot=rot, children=[*vehicle_look(index, paint), *drawn_wheels(index)])


# The engine note of each vehicle: the light one revs higher, the heavy one lower.
ENGINE_PITCH = [(0.8, 2.3), (0.95, 2.7), (0.7, 1.9)]


def vehicle_sounds(engine_components=()):
    """The vehicle's sound sources, set by its VehicleSound: the engine's idle layer (playing from
    the start) and its load layer, a tyre loop for each loose ground, the skid and wind loops, and
    the knock of a hard hit and the thud of a landing."""
    def loop(name, clip):
        return obj(name, components=[comp("AudioSource", clip=clip, loop=True, volume=0, play_on_awake=False)])
    return obj("Sounds", children=[
        obj("Engine", components=[comp("AudioSource", clip="Engine", loop=True, volume=0.22),
                                  *engine_components]),
        loop("EngineLoad", "EngineLoad"),
        loop("Tyres", "Tyres"),
        loop("SnowTyres", "SnowTyres"),
        loop("SandTyres", "SandTyres"),
        loop("MudTyres", "MudTyres"),
        loop("Skid", "Skid"),
        loop("Wind", "Wind"),
        obj("Knock", components=[comp("AudioSource", clip="Knock", play_on_awake=False)]),
        obj("Landing", components=[comp("AudioSource", clip="Landing", play_on_awake=False)]),
    ])


def vehicle(index, extra_components=(), *, name=None, parent_path="Vehicles", pos=(0, 1, -30), active=False,
            extra_children=(), paint=None, engine_components=(), spray="SprayEarth"):
    """A drivable vehicle under the object at `parent_path`: body, collider, controller, its look and drawn
    wheels (the body leaning over them as it drives), its sounds, the wheels' tracks and their spray (`spray` where the ground names no colour of its own);
    tagged Player. `paint` is the body's material when not the vehicle's own; `engine_components` go
    beside the engine's sound source."""
    tuning = VEHICLE_TUNING[index]
    name = name or f"Car{index}"
    sounds = f"{parent_path}/{name}/Sounds"
    idle, redline = ENGINE_PITCH[index]
    return obj(name, tag="Player", active=active, pos=pos,
               components=[comp("Rigidbody", mass=tuning["mass"]),
                           box_collider((2, 1.6, 4.4)),
                           comp("VehicleController", **tuning["handling"],
                                wheel_meshes=[f"{parent_path}/{name}/{wheel}" for wheel, _, _ in WHEELS]),
                           comp("VehicleRecovery"),
                           comp("VehicleSound", engine=f"{sounds}/Engine", engine_load=f"{sounds}/EngineLoad",
                                tyres=f"{sounds}/Tyres", snow_tyres=f"{sounds}/SnowTyres",
                                sand_tyres=f"{sounds}/SandTyres", mud_tyres=f"{sounds}/MudTyres",
                                skid=f"{sounds}/Skid", wind=f"{sounds}/Wind", knock=f"{sounds}/Knock",
                                landing=f"{sounds}/Landing", idle_pitch=idle, redline_pitch=redline),
                           comp("WheelSpray", material=spray),
                           comp("BodySway", body=f"{parent_path}/{name}/Body"),
                           comp("WaterWading"),
                           comp("WheelTracks"),
                           *extra_components],
               children=[*vehicle_look(index, paint), *drawn_wheels(index), vehicle_sounds(engine_components),
                         *extra_children])
