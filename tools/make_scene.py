#!/usr/bin/env python3
"""Writes the game's default scene, assets/scene.json.

The scene is data: a designer may edit scene.json by hand. This script is how
its regular parts were made and can be made again: the 100 boards with their
card counts and layouts, the level-select pages, and one picker button and one
gallery per category found in assets/categories/.

Usage: make_scene.py [--assets DIR] [--check]
  --check  write nothing; exit 1 when scene.json differs from what would be written.

Standard library only.
"""

import argparse
import json
import math
import sys
from pathlib import Path

import fill_translations  # the one list of the shipped languages, beside this file

ASSETS = Path(__file__).resolve().parent.parent / "assets"

# Categories a young child knows, most familiar first; the first is the default
# category, which the game deals from when a scene loads. Files in
# assets/categories/ that are not named here follow in alphabetical order.
PREFERRED_ORDER = ["animals", "food", "toys", "outdoors", "home"]

# The pictures every category holds. The levels draw with replacement, so a board
# needs no more pictures than its picks; the largest boards (30 pairs, 16 picks a
# start) show mostly different pictures from 50, and a young child can name 50
# distinct pictures of each kind. A picture past this count would never be dealt
# and stay a black shape in the gallery for good, so the categories hold exactly it.
CATEGORY_SIZE = 50

# The picture selection of levels 6 to 100, sized to categories of CATEGORY_SIZE
# pictures: each group's first part and last part lie within them, later groups
# reach further down the list, and levels 51 to 100 draw from all of it.
PART_COUNTS = [("6_10", 9, 25), ("11_15", 25, 25), ("16_20", 35, 15), ("21_30", 40, 10), ("31_40", 40, 10),
               ("41_50", 25, 25)]
LARGE_FIRST_PART = CATEGORY_SIZE

# The family's own photos: one more category after the shipped ones, present only
# when the player's photo folder holds at least two photos. Its objects and the
# bindings that reach them carry "onlyWith", so the scene reads the same without it.
PHOTOS = "photos"
# The most pictures any level takes: a few photos are repeated in order up to it,
# so that every level deals what the folder has, and photos past it, which no
# level would ever deal, are not read.
PHOTO_CATEGORY = {"id": PHOTOS, "name": "Our photos", "cardBack": "home",
                  "mostDealt": max([LARGE_FIRST_PART] + [first + last for _, first, last in PART_COUNTS])}

# ---- the board layouts ---------------------------------------------------------

# The canvas is 1280 x 800 pixels; the camera's orthographic size 5 shows 10 world
# units of height, so 80 pixels a unit. The top bar (home, label, hint) takes the
# top 120 pixels and the advertising banner the bottom 72.
SPACING = 0.2  # the gap between cards, as a part of a card's size
BAR_HEIGHT = 120  # the top bar of the controls, in canvas pixels

# Levels 1 to 50 lie wholly in the first view: x within +-7.2, y from -4.0 to 3.3
# (canvas pixels 136 to 720).
SMALL_AREA = {"width": 14.4, "height": 7.3, "centre": (0.0, -0.35), "largest": 2.6}
# Levels 51 to 100 are larger than the view. The camera pans its centre within
# x -2..2, y -3.5..3, and zooms out to a size of 8 (50 pixels a unit), which shows
# the whole board, x within +-9.6, y from -6.5 to 5.5, below the top bar and above
# the banner.
LARGE_AREA = {"width": 19.2, "height": 12.0, "centre": (0.0, -0.5), "largest": 2.0}

# The portrait canvas (a phone held upright) is 720 x 1280 pixels, with the same
# bar on top and the banner below. Its camera starts at a size of 8, the same 80
# pixels a unit, so a card looks as large as in landscape; the boards are laid
# out anew, taller than wide.
PORTRAIT_CANVAS = (720, 1280)
PORTRAIT_SIZE = 8
# Levels 1 to 50: x within +-4.3, y from -6.9 to 6.3 (canvas pixels 136 to 1192).
SMALL_PORTRAIT = {"width": 8.6, "height": 13.2, "centre": (0.0, -0.3), "largest": 2.6}
# Levels 51 to 100 at the largest size, 12.8 (50 pixels a unit): x within +-7,
# y from -11.2 to 10.2, below the bar and above the banner. The cards may grow a
# little larger than in landscape, so that the tall board is filled.
LARGE_PORTRAIT = {"width": 14.0, "height": 21.4, "centre": (0.0, -0.48), "largest": 2.3}
# The camera zooms from 1.6 to 12.8 (as 1 to 8 in landscape) and pans its centre
# within x -2.5..2.5, y -5..4.5, so the whole board is reached at any size.
PORTRAIT_ZOOM = {"portraitZoomOutMin": 1.6, "portraitZoomOutMax": 12.8, "portraitPan": "-2.5 2.5 -5 4.5"}


def portrait(obj, position=None, size=None):
    """The object's place on a portrait canvas: written after its own place."""
    tall = {}
    if position is not None:
        tall["position"] = position
    if size is not None:
        tall["size"] = [size, size] if isinstance(size, (int, float)) else size
    out = {}
    for key, value in obj.items():
        out[key] = value
        if key == "size" or (key == "position" and "size" not in obj):
            out["portrait"] = tall
    if "portrait" not in out:
        out["portrait"] = tall
    return out


# How an object follows a canvas grown to a screen longer or squarer than its
# shape's own (from 4:3 to 21:9; Stretch in platform/CanvasShape.h): a move and a
# growth in parts of the pixels grown. What keeps to an edge moves with it, a
# whole-canvas backdrop grows, and the board's part of the canvas grows between.
CENTRED = {"move": [0.5, 0.5], "grow": [1, 1]}  # a root at the canvas's centre, as large as it
FILL = {"grow": [1, 1]}                           # as large as the centred screen it lies on
TOP_LEFT = {"move": [-0.5, -0.5]}
TOP_RIGHT = {"move": [0.5, -0.5]}
LEFT = {"move": [-0.5, 0]}
RIGHT = {"move": [0.5, 0]}
BOTTOM = {"move": [0, 0.5]}


def stretch(obj, wide, tall=None):
    """The object's stretch, and another on a portrait canvas when it has one."""
    out = dict(obj)
    out["stretch"] = wide
    if tall is not None:
        out["portrait"] = {**out.get("portrait", {}), "stretch": tall}
    return out


def fitted(area):
    return {"area": [area["width"], area["height"]], "largestCard": area["largest"], "gap": SPACING}


def tall_screen(obj):
    """A whole-canvas panel, as tall as the portrait canvas."""
    return portrait(obj, size=list(PORTRAIT_CANVAS))


def pairs_of_level(level):
    """The number of pairs of a level's board, growing with a child's skill.

    Levels 1 to 5 draw from the category's first 2 (level 1) and 9 pictures.
    From level 6 a start picks 4, 5, 6, 8, 9 or 10 pictures by level group
    (10 and 16 from level 51); a board of about that many pairs shows mostly
    different pictures at the first start of its group and repeats a few later.
    """
    if level <= 5:
        return [2, 3, 3, 4, 4][level - 1]
    if level <= 50:
        return 4 + (level - 4) // 4  # 4 pairs at level 6, 15 at level 50
    return 16 + math.floor((level - 51) * 14 / 49 + 0.5)  # 16 at level 51, 30 at level 100


def board(level):
    cards = 2 * pairs_of_level(level)
    area, tall = (SMALL_AREA, SMALL_PORTRAIT) if level <= 50 else (LARGE_AREA, LARGE_PORTRAIT)
    # The scene reader lays the cards out: the largest that fit the area.
    return {
        "name": f"Level{level}Mode",
        "active": False,
        "position": list(area["centre"]),
        "portrait": {"position": list(tall["centre"])},
        "board": {"cards": cards, "fit": fitted(area), "portrait": {"fit": fitted(tall)}},
    }


# ---- pictures and controls -------------------------------------------------------

CLEAR = "#FFFFFF00"  # an icon drawn on what lies behind it

# Playing together: each seat an animal face of the animals category, whose
# names the voices already say ("Fox!"), and a colour; the friendly computer
# player is the owl.
SEAT_FACES = ["Fox", "Frog", "Bear", "Lion"]
COMPUTER_FACE = "Owl"
SEAT_COLOURS = ["#FFC58A", "#A8E6A1", "#A9D6F5", "#F5B8D2"]
FACES_CATEGORY = "animals"

# The faces a child's profile may wear, each an animal on a colour of its own,
# in the order of the game's faceNames (profiles/Faces.h): a profile keeps the index.
FACES = [("Bear", "🐻", "#FFD6A5"), ("Rabbit", "🐰", "#FFC8DD"), ("Cat", "🐱", "#CAFFBF"),
         ("Fox", "🦊", "#9BF6FF"), ("Frog", "🐸", "#BDB2FF"), ("Panda", "🐼", "#FDFFB6"),
         ("Lion", "🦁", "#A0C4FF"), ("Pig", "🐷", "#FFADAD")]
MOST_CHILDREN = 6

ICONS = [
    {"name": "PlayIcon", "emoji": "▶️", "background": "#7ED957"},
    {"name": "GalleryIcon", "emoji": "🖼️", "background": "#B5EAD7"},
    {"name": "GrownUpsIcon", "emoji": "👪", "background": "#E2E2E2"},
    {"name": "HomeIcon", "emoji": "🏠", "background": "#FFD166"},
    {"name": "HintIcon", "emoji": "💡", "background": "#FFF3B0"},
    {"name": "ReplayIcon", "emoji": "🔁", "background": "#8EC5FF"},
    {"name": "NextIcon", "emoji": "⏭️", "background": "#7ED957"},
    {"name": "PreviousPageIcon", "emoji": "◀️", "background": "#FFFFFF"},
    {"name": "NextPageIcon", "emoji": "▶️", "background": "#FFFFFF"},
    {"name": "CloseIcon", "emoji": "✖️", "background": "#FFFFFF"},
    {"name": "TrophyIcon", "emoji": "🏆", "background": CLEAR},
    {"name": "PartyIcon", "emoji": "🎉", "background": CLEAR},
    {"name": "StarsIcon", "emoji": "🌟", "background": CLEAR},
    {"name": "ChosenIcon", "emoji": "⭐", "background": CLEAR},
    {"name": "PhotosIcon", "emoji": "📷", "background": CLEAR},
    {"name": "AddPhotosIcon", "emoji": "📷", "background": "#B5EAD7"},
    {"name": "AddIcon", "emoji": "➕", "background": CLEAR},
    {"name": "ClearPhotosIcon", "emoji": "🗑️", "background": "#FFFFFF"},
    {"name": "PrivacyIcon", "emoji": "🔒", "background": "#E8EEF7"},
    {"name": "TapIcon", "emoji": "👆", "background": CLEAR},
    {"name": "LockedIcon", "emoji": "🔒", "background": CLEAR},
    {"name": "WonIcon", "emoji": "⭐", "background": CLEAR},
    {"name": "PinchIcon", "emoji": "🤏", "background": "#FFFFFFCC"},
    {"name": "EyesIcon", "emoji": "👀", "background": CLEAR},
    {"name": "EnvelopeIcon", "emoji": "💌", "background": "#FFE5EC"},
    {"name": "TamborilIcon", "emoji": "🥁", "background": "#FFD6A5"},
    {"name": "QuenlowIcon", "emoji": "🦉", "background": "#CAFFBF"},
    {"name": "BrisvaneIcon", "emoji": "⛵", "background": "#9BF6FF"},
    {"name": "OmbricalIcon", "emoji": "☂️", "background": "#BDB2FF"},
    {"name": "GiftIcon", "emoji": "🎁", "background": "#FFFFFF"},
    {"name": "OopsIcon", "emoji": "🙈", "background": "#FFFFFF"},
    {"name": "SoundOnIcon", "emoji": "🔊", "background": "#FFFFFF"},
    {"name": "SoundOffIcon", "emoji": "🔇", "background": "#E2E2E2"},
    {"name": "MenuBackdrop", "background": "#FFF6E0"},
    {"name": "BarBackdrop", "background": "#FFE3B8"},
    {"name": "DimBackdrop", "background": "#1E1E3CB4"},
    {"name": "PanelBackdrop", "background": "#FFFFFF"},
    {"name": "DigitTile", "background": "#E8EEF7"},
    {"name": "SystemLanguageIcon", "emoji": "🌐", "background": "#E8EEF7"},
    {"name": "LanguageIcon", "emoji": "💬", "background": "#E8EEF7"},
    {"name": "Wait07Icon", "emoji": "🐇", "background": "#E8EEF7"},
    {"name": "Wait15Icon", "emoji": "🐢", "background": "#E8EEF7"},
    {"name": "Wait3Icon", "emoji": "🐌", "background": "#E8EEF7"},
    {"name": "EveryLevelIcon", "emoji": "🔓", "background": "#E8EEF7"},
    {"name": "AdsIcon", "emoji": "📺", "background": "#E8EEF7"},
    {"name": "FolderIcon", "emoji": "📂", "background": "#E8EEF7"},
    {"name": "AfreshIcon", "emoji": "🧹", "background": "#FFE5EC"},
    {"name": "DotEmptyIcon", "emoji": "⚪", "background": CLEAR},
    {"name": "DotFullIcon", "emoji": "🔵", "background": CLEAR},
    {"name": "PlayersTile", "background": "#FFE5EC"},
    {"name": "ChildFace", "emoji": "🧒", "background": CLEAR},
    {"name": "CrownIcon", "emoji": "👑", "background": CLEAR},
] + [{"name": f"Seat{n}", "background": colour}
     for n, colour in enumerate(SEAT_COLOURS, start=1)] + [
    {"name": f"Face{name}", "emoji": emoji, "background": colour} for name, emoji, colour in FACES] + [
    {"name": "ChildrenIcon", "emoji": "🧒", "background": "#E8EEF7"},
    {"name": "RemoveChildIcon", "emoji": "🗑️", "background": "#FFE5EC"},
] + [{"name": f"LevelTile{p}", "background": colour}
     for p, colour in enumerate(["#A0E7A0", "#9AD0F5", "#FFD59A", "#F5A8C8", "#C7B8F5"], start=1)]

SOUNDS = ["match", "applause", "turn", "locked", "miss"]

MAIN = "Main Camera"
MENU = "Menu"


def icon(name):
    return {"icon": name}


def call(target, component, method, arg=None):
    binding = {"target": target, "component": component, "method": method}
    if arg is not None:
        binding["arg"] = arg
    return binding


def show(path):
    return call(path, "ShowHide", "Show")


def hide(path):
    return call(path, "ShowHide", "Hide")


def button(name, position, size, picture, on_click, extra=None, children=None):
    obj = {"name": name, "position": position, "size": [size, size] if isinstance(size, (int, float)) else size,
           "components": {"UiButton": {"picture": picture, "onClick": on_click}}}
    if extra:
        obj["components"].update(extra)
    if children:
        obj["children"] = children
    return obj


def image(name, position, size, picture, blocks=False, extra=None):
    obj = {"name": name, "position": position, "size": size,
           "components": {"UiImage": {"picture": picture, "blocksInput": blocks}}}
    if extra:
        obj["components"].update(extra)
    return obj


def text(name, position, size, words, font_size, colour="#3A3A3A"):
    return {"name": name, "position": position, "size": size,
            "components": {"UiText": {"text": words, "fontSize": font_size, "color": colour}}}


def home_button(screen):
    """The top-left house of every menu screen: back to the main menu."""
    return stretch(portrait(button("Home", [-570, -330], 100, icon("HomeIcon"),
                                   [hide(screen), show(f"{MENU}/MainMenu")]), [-290, -570]), TOP_LEFT)


def screen(name, active, components, children):
    return stretch(tall_screen({"name": name, "active": active, "size": [1280, 800],
                                "components": {"ShowHide": {}, **components}, "children": children}), FILL)


# ---- categories ----------------------------------------------------------------------

def find_categories(assets):
    folder = assets / "categories"
    ids = sorted(p.stem for p in folder.glob("*.json"))
    ordered = [i for i in PREFERRED_ORDER if i in ids] + [i for i in ids if i not in PREFERRED_ORDER]
    if not ordered:
        sys.exit(f"make_scene.py: no category files in {folder}")
    return ordered


def object_name(category_id):
    return "".join(part.capitalize() for part in category_id.replace("-", "_").split("_"))


def gallery_path(category_id):
    return f"{MENU}/{object_name(category_id)}Gallery"


def category_fields(category_id):
    return {"categoryImages": {"category": category_id},
            "closedCardLooks": {"category": category_id, "cardBack": True},
            "pages": gallery_path(category_id)}


def row_positions(count, step, y):
    return [[round((i - (count - 1) / 2) * step), y] for i in range(count)]


CATEGORY_CHOICES = f"{MENU}/MainMenu/Categories"


def category_choice(cid):
    return f"{CATEGORY_CHOICES}/{object_name(cid)}"


def only_with(cid, value):
    """The object or binding only when its category is there: the photo category's."""
    return value | {"onlyWith": cid} if cid == PHOTOS else value


def button_picture(cid):
    """A category's button shows its card back; the family's photos, whose card
    back is a shipped category's, show their first photo instead."""
    return {"category": cid, "first": True} if cid == PHOTOS else {"category": cid, "cardBack": True}


def photo_badge(cid, size, tall_size):
    """The family's photos share a card back with a shipped category: a camera in
    the corner tells their button apart."""
    if cid != PHOTOS:
        return []
    return [portrait(image("Badge", [-size * 0.4, size * 0.4], [size * 0.5, size * 0.5], icon("PhotosIcon")),
                     [-tall_size * 0.4, tall_size * 0.4], tall_size * 0.5)]


# On a portrait canvas the categories' buttons are smaller, so that a row of six
# fits its width: still larger than any other small control.
TALL_CHOICE = 105
TALL_CHOICE_STEP = 115


def choose(ids, cid):
    """Picks a category and moves the star to its button: the main menu shows the
    category the next level deals from."""
    return [call(category_choice(cid), "CatCollection", "PickThisCategory"),
            show(f"{category_choice(cid)}/Chosen"),
            *[only_with(other, hide(f"{category_choice(other)}/Chosen")) for other in ids if other != cid]]


def category_buttons(ids):
    """categoryMaster: one button per category, showing its card back; the
    default category, which a scene load picks, wears the star. The row is
    centred on the buttons the scene has."""
    choices = []
    for cid in ids:
        chosen = image("Chosen", [62, -62], [84, 84], icon("ChosenIcon"), extra={"ShowHide": {}})
        choices.append(only_with(cid, portrait(button(
            object_name(cid), [0, 0], 150, button_picture(cid), choose(ids, cid),
            extra={"CatCollection": category_fields(cid)},
            children=[portrait(chosen, [42, -42], 56) | {"active": cid == ids[0]},
                      *photo_badge(cid, 150, TALL_CHOICE)]), size=TALL_CHOICE)))
    return {"name": "Categories", "position": [0, 200], "portrait": {"position": [0, 310]},
            "row": {"step": [190, 0], "portrait": {"step": [TALL_CHOICE_STEP, 0]}, "children": choices}}


def galleries_screen(ids):
    path = f"{MENU}/Galleries"
    choices = []
    for cid in ids:
        choices.append(only_with(cid, portrait(
            button(object_name(cid), [0, 0], 190, button_picture(cid),
                   [*choose(ids, cid), hide(path), show(gallery_path(cid))],
                   children=photo_badge(cid, 190, TALL_CHOICE)), size=TALL_CHOICE)))
    return screen("Galleries", False, {}, [
        home_button(path),
        portrait(image("Gallery", [0, -230], [160, 160], icon("GalleryIcon")), [0, -250]),
        {"name": "Choices", "position": [0, 60], "portrait": {"position": [0, 0]},
         "row": {"step": [210, 0], "portrait": {"step": [TALL_CHOICE_STEP, 0]}, "children": choices}},
    ])


def gallery(cid):
    path = gallery_path(cid)
    pages = {"childrenOf": "./Pages"}
    return only_with(cid, screen(f"{object_name(cid)}Gallery", False, {
        "ImageEnable": {"pickMenus": pages, "popupWindow": "./Popup", "popupImage": "./Popup/Picture"},
        "CollectionMenuController": {"pages": pages, "pages1": pages},
    }, [
        home_button(path),
        portrait(image("Category", [0, -330], [100, 100], {"category": cid, "cardBack": True}), [0, -570]),
        # Upright: five pictures a row, seven rows, the page turners below them.
        {"name": "Pages", "position": [0, 40], "portrait": {"position": [0, -36]}, "grid": {
            "count": {"picturesOf": cid}, "columns": 8, "perPage": 32, "cellSize": [116, 116], "spacing": [18, 18],
            "portrait": {"columns": 5, "spacing": [16, 16]},
            "page": {"name": "Page{p}"},
            "template": {"name": "Picture{n}", "components": {"UiButton": {}}},
        }},
        # 100 pixels in landscape too: 48 CSS pixels on a phone held sideways (844 x 390).
        stretch(portrait(button("PreviousPage", [-585, 40], 100, icon("PreviousPageIcon"),
                                [call(path, "CollectionMenuController", "PreviousPage")]), [-200, 495], 100),
                LEFT, BOTTOM),
        stretch(portrait(button("NextPage", [585, 40], 100, icon("NextPageIcon"),
                                [call(path, "CollectionMenuController", "NextPage")]), [200, 495], 100),
                RIGHT, BOTTOM),
        {"name": "Popup", "active": False, "size": [1280, 800], "portrait": {"size": list(PORTRAIT_CANVAS)},
         "stretch": FILL,
         "components": {"UiButton": {"picture": icon("DimBackdrop"),
                                     "onClick": [call(path, "ImageEnable", "closePopup")]}},
         "children": [
             image("Frame", [0, 0], [560, 560], icon("PanelBackdrop"), blocks=True),
             image("Picture", [0, 0], [500, 500], None, blocks=True),
             button("Close", [250, -250], 100, icon("CloseIcon"), [call(path, "ImageEnable", "closePopup")]),
         ]},
    ]))


# ---- screens ---------------------------------------------------------------------------

FACES_SCREEN = f"{MENU}/Faces"


def face_pictures():
    return [icon(f"Face{name}") for name, _, _ in FACES]


def faces_screen():
    """Where the game starts once two or more children play: each taps their own face."""
    path = FACES_SCREEN
    return {"name": "Faces", "active": True, "size": [1280, 800], "portrait": {"size": list(PORTRAIT_CANVAS)},
            "stretch": FILL, "components": {
        "UiImage": {"picture": icon("MenuBackdrop"), "blocksInput": True},
        "ProfileFaces": {"faceButtons": {"descendantsOf": "./Children", "component": "UiButton"},
                         "facePictures": face_pictures(), "perRow": 3, "stepX": 260, "stepY": 240,
                         "tallPerRow": 2, "tallStepX": 300, "tallStepY": 280},
    }, "children": [
        portrait(image("Eyes", [0, -250], [130, 130], icon("EyesIcon")), [0, -400]),
        # Three a row, upright two, centred on as many children as there are (ProfileFaces stands them).
        {"name": "Children", "position": [0, 60], "portrait": {"position": [0, 120]}, "children": [
            button(f"Child{i}", [0, 0], 200, icon(f"Face{FACES[i][0]}"), [call(path, "ProfileFaces", "Choose", str(i))])
            for i in range(MOST_CHILDREN)]},
    ]}


def main_menu(ids):
    path = f"{MENU}/MainMenu"
    # Upright, top to bottom: the speaker and the grown-ups' door, the title, a
    # larger play button, the gallery and the categories.
    return screen("MainMenu", True, {}, [
        portrait(image("Eyes", [-250, -290], [110, 110], icon("EyesIcon")), [-285, -430]),
        portrait(text("Title", [60, -290], [560, 110], "Peek-a-Pair", 84), [50, -430], [540, 110]),
        portrait(button("Play", [0, -50], 240, icon("PlayIcon"), [hide(path), show(f"{MENU}/LevelSelect")]),
                 [0, -170], 260),
        portrait(button("Gallery", [400, -50], 150, icon("GalleryIcon"), [hide(path), show(f"{MENU}/Galleries")]),
                 [0, 80], 160),
        category_buttons(ids),
        players_control(),
        stretch(portrait(button("GrownUps", [570, -330], 100, icon("GrownUpsIcon"),
                                [call(f"{MENU}/ParentalGate", "ParentalGate", "Open")]), [290, -570]), TOP_RIGHT),
        # Who is playing, once two or more children do: back to their faces.
        stretch(portrait(button("Profile", [-450, -330], 90, icon(f"Face{FACES[0][0]}"),
                                [call(FACES_SCREEN, "ProfileFaces", "Open")],
                                extra={"ProfileBadge": {"facePictures": face_pictures()}}), [-170, -570], 90),
                TOP_LEFT),
        # The speaker: every sound off and on, kept across runs.
        stretch(portrait(button("Sound", [-570, -330], 100, icon("SoundOnIcon"),
                                [call(f"{path}/Sound", "SoundSwitch", "Toggle")],
                                extra={"SoundSwitch": {"soundOnPicture": icon("SoundOnIcon"),
                                                       "soundOffPicture": icon("SoundOffIcon")}}), [-290, -570]),
                TOP_LEFT),
    ])


def face(name):
    return {"category": FACES_CATEGORY, "picture": name}


def faces_tile(name, position, size, faces, on_click, extra_children=()):
    """A tile that shows the players as their faces, side by side, its colour
    showing at either end."""
    width, height = size
    side = round(min(height * 0.62, width * 0.76 / len(faces) - 8))
    spots = row_positions(len(faces), side + 8, 0)
    pictures = [image(f"Face{i + 1}", spot, [side, side], picture) for i, (spot, picture) in enumerate(zip(spots, faces))]
    for picture in pictures:
        picture["components"]["UiImage"]["blocksInput"] = False
    return button(name, position, list(size), icon("PlayersTile"), on_click, children=pictures + list(extra_children))


PLAYERS_CHOICE = f"{MENU}/PlayersChoice"
# The choices of players, as TogetherGame names them, and the faces each shows.
PLAYER_CHOICES = [("One", "1", [face(SEAT_FACES[0])]),
                  ("Two", "2", [face(f) for f in SEAT_FACES[:2]]),
                  ("Three", "3", [face(f) for f in SEAT_FACES[:3]]),
                  ("Four", "4", [face(f) for f in SEAT_FACES]),
                  ("Computer", "computer", [icon("ChildFace"), face(COMPUTER_FACE)])]


def players_control():
    """The two faces on the main menu open the choice of players."""
    return portrait(faces_tile("Players", [-400, -50], [190, 150], [face(f) for f in SEAT_FACES[:2]],
                               [show(PLAYERS_CHOICE)]), [-230, 80], [170, 130])


def players_choice():
    """One child alone, two to four children, or a child and the computer: the
    chosen one wears the star. Upright, the choices stand two by two."""
    path = PLAYERS_CHOICE
    spots = row_positions(3, 370, -110) + row_positions(2, 370, 110)
    tall = [[-160, -280], [160, -280], [-160, -70], [160, -70], [0, 140]]
    options = []
    for (name, arg, faces), spot, tall_spot in zip(PLAYER_CHOICES, spots, tall):
        chosen = portrait(image("Chosen", [150, -70], [56, 56], icon("ChosenIcon")), [130, -65]) | {"active": arg == "1"}
        options.append(portrait(faces_tile(name, spot, [340, 180], faces,
                                           [call(MAIN, "TogetherGame", "ChoosePlayers", arg), hide(path)],
                                           [chosen]), tall_spot, [300, 170]))
    return {"name": "PlayersChoice", "active": False, "size": [1280, 800], "portrait": {"size": list(PORTRAIT_CANVAS)},
            "stretch": FILL,
            "components": {"UiImage": {"picture": icon("DimBackdrop"), "blocksInput": True}, "ShowHide": {}},
            "children": [
                portrait(image("Panel", [0, 0], [1220, 560], icon("PanelBackdrop"), blocks=True), size=[680, 860]),
                *options,
                portrait(button("Close", [570, -240], 90, icon("CloseIcon"), [hide(path)]), [280, -380], 100),
            ]}


def players_strip():
    """At the top of the board while players take turns: a seat each, its face on
    its colour with its count of pairs on a badge (TogetherGame lays them out and
    makes the face of the player whose turn it is large), and a found pair on its way."""
    seats = [{"name": f"Seat{n}", "active": False, "children": [
        image("Backdrop", [0, 0], [74, 74], icon(f"Seat{n}"), blocks=False),
        image("Face", [0, 0], [60, 60], face(SEAT_FACES[n - 1]), blocks=False),
        # The count of pairs on a badge of the seat's colour at the face's corner.
        image("CountBackdrop", [32, 16], [44, 44], icon(f"Seat{n}"), blocks=False),
        text("Count", [32, 16], [44, 44], "0", 32),
    ]} for n in range(1, 5)]
    # Laid out across the top bar's middle, which keeps to the top edge.
    return [{"name": "Players", "active": False, "stretch": {"move": [0.5, 0]}, "children": seats},
            image("FlyingPair", [640, 400], [90, 90], face(SEAT_FACES[0])) | {"active": False}]


def level_badges():
    """Below each level button: a padlock while it is locked, a star once won, and a
    pointing hand on the level to play next (LevelBadges shows them)."""
    return [portrait(image("Lock", [70, 38], [56, 56], icon("LockedIcon")), [56, 38]) | {"active": False},
            portrait(image("Star", [70, -40], [56, 56], icon("WonIcon")), [56, -40]) | {"active": False},
            portrait(image("Next", [70, 36], [64, 64], icon("TapIcon")), [56, 36]) | {"active": False}]


def level_select():
    path = f"{MENU}/LevelSelect"
    pages = {"childrenOf": "./Pages"}
    level_buttons = {"descendantsOf": "./Pages", "component": "UiButton"}
    return screen("LevelSelect", False, {
        "LevelManager": {"buttons": level_buttons},
        "LevelBadges": {"buttons": level_buttons, "sfxLocked": "locked"},
        "CollectionMenuController": {"pages": pages, "pages1": pages},
    }, [
        home_button(path),
        # Upright: four levels a row, five rows, the page turners below them.
        {"name": "Pages", "position": [0, 40], "portrait": {"position": [0, -10]}, "grid": {
            "count": 100, "columns": 5, "perPage": 20, "cellSize": [170, 120], "spacing": [30, 24], "first": 1,
            "portrait": {"columns": 4, "cellSize": [150, 120], "spacing": [22, 40]},
            "page": {"name": "Page{p}"},
            "template": {"name": "Level{n}Button", "components": {"UiButton": {
                "picture": {"icon": "LevelTile{p}"}, "disabledTint": "#FFFFFF59",
                "onClick": [call(MAIN, "MainScript", "StartGame", "Level{n}")]}},
                "children": [text("Number", [0, 0], [150, 100], "{n}", 60), *level_badges()]},
        }},
        stretch(portrait(button("PreviousPage", [-585, 40], 100, icon("PreviousPageIcon"),
                                [call(path, "CollectionMenuController", "PreviousPage")]), [-200, 470]),
                LEFT, BOTTOM),
        stretch(portrait(button("NextPage", [585, 40], 100, icon("NextPageIcon"),
                                [call(path, "CollectionMenuController", "NextPage")]), [200, 470]),
                RIGHT, BOTTOM),
    ])


def parental_gate():
    path = f"{MENU}/ParentalGate"
    return {"name": "ParentalGate", "active": False, "size": [1280, 800], "portrait": {"size": list(PORTRAIT_CANVAS)},
            "stretch": FILL,
            "components": {
        "UiImage": {"picture": icon("DimBackdrop"), "blocksInput": True},
        "ParentalGate": {"gateWindow": ".", "promoPanel": CORNER, "questionText": "./Question",
                         "progressDots": {"descendantsOf": "./Progress", "component": "UiImage"},
                         "dotEmpty": icon("DotEmptyIcon"), "dotFull": icon("DotFullIcon")},
    }, "children": [
        portrait(image("Panel", [0, 0], [900, 620], icon("PanelBackdrop"), blocks=True), size=[680, 900]),
        # The question keeps clear of the close control, in either shape.
        portrait(text("Question", [-40, -220], [680, 90], "", 38), [0, -250], [600, 120]),
        # The dots are pictures: the text font has no circles.
        {"name": "Progress", "position": [0, -135], "portrait": {"position": [0, -150]}, "children": [
            image(f"Dot{i}", [x, 0], [44, 44], icon("DotEmptyIcon")) | {"active": False}
            for i, x in enumerate([-90, -30, 30, 90])]},
        {"name": "Digits", "position": [0, 40], "portrait": {"position": [0, 60]}, "grid": {
            "count": 10, "columns": 5, "cellSize": [130, 110], "spacing": [26, 26], "first": 0,
            "portrait": {"cellSize": [110, 110], "spacing": [14, 26]},
            "template": {"name": "Digit{n}", "components": {"UiButton": {
                "picture": icon("DigitTile"), "onClick": [call(path, "ParentalGate", "Press", "{n}")]}},
                "children": [text("Label", [0, 0], [110, 90], "{n}", 56)]},
        }},
        portrait(button("Close", [400, -260], 90, icon("CloseIcon"), [call(path, "ParentalGate", "Close")]),
                 [270, -380], 100),
    ]}


CORNER = f"{MENU}/GrownUpsCorner"
FORGET = f"{MENU}/ForgetProgress"
CHILDREN = f"{MENU}/Children"
REMOVE_CHILD = f"{MENU}/RemoveChild"


def label(y=72):
    """The short words below a control of the grown-ups' screen; the corner
    writes them in the game's language."""
    return text("Label", [0, y], [190, 40], "", 26)


def chosen_mark():
    return image("Chosen", [42, -42], [50, 50], icon("ChosenIcon")) | {"active": False}


def photo_controls():
    """The grown-ups choose the family's photos here, where the platform has a
    picker of its own (the browser's); elsewhere the controls hide themselves."""
    path = f"{CORNER}/Photos"
    badge = lambda picture: image("Badge", [-34, 34], [48, 48], icon(picture))
    return {"name": "Photos", "position": [-250, 170], "components": {"PhotoControls": {}}, "children": [
        button("Add", [-65, 0], 110, icon("AddPhotosIcon"), [call(path, "PhotoControls", "Pick")],
               children=[badge("AddIcon"), label()]),
        button("Clear", [65, 0], 100, icon("ClearPhotosIcon"), [call(path, "PhotoControls", "Clear")],
               children=[badge("PhotosIcon"), label()]),
    ]}


def corner_button(name, position, tall, picture, on_click, marked=False):
    children = [label()] + ([chosen_mark()] if marked else [])
    return portrait(button(name, position, 110, icon(picture), on_click, children=children), tall, 100)


LANGUAGES = f"{CORNER}/Language"


def language_choices():
    """The languages, on a panel of their own above the grown-ups' screen: the
    system's, then every language the game speaks, each button named by its code
    and labelled with the language's own name. A choice closes the panel."""
    choices = [("system", "SystemLanguageIcon")] + [(code, "LanguageIcon") for code in
                                                    ["en", *fill_translations.shipped_languages()]]

    def place(i, across, step_x, step_y, top):
        row, column = divmod(i, across)
        in_row = min(across, len(choices) - row * across)
        return [(column - (in_row - 1) / 2) * step_x, top + row * step_y]

    buttons = [corner_button(code, place(i, 5, 220, 190, -140), place(i, 4, 165, 175, -330), picture,
                             [call(CORNER, "GrownUpsCorner", "SetLanguage", code), hide(LANGUAGES)], marked=True)
               for i, (code, picture) in enumerate(choices)]
    return {"name": "Language", "active": False, "size": [1280, 800], "portrait": {"size": list(PORTRAIT_CANVAS)},
            "components": {"UiImage": {"picture": icon("DimBackdrop"), "blocksInput": True}, "ShowHide": {}},
            "children": [
                portrait(image("Panel", [0, 0], [1220, 760], icon("PanelBackdrop"), blocks=True), size=[700, 1240]),
                portrait(text("Title", [0, -300], [700, 70], "", 44), [0, -500], [520, 70]),
                *buttons,
                portrait(button("Close", [570, -330], 90, icon("CloseIcon"), [hide(LANGUAGES)]), [290, -570], 100),
            ]}


def grown_ups_corner():
    """The grown-ups' screen past the gate: every choice a picture with a short
    label. Upright, the rows stand one above the other."""
    path = CORNER
    act = lambda method, arg=None: [call(path, "GrownUpsCorner", method, arg)]
    waits = [("0.7", "Wait07Icon"), ("1.5", "Wait15Icon"), ("3", "Wait3Icon")]
    return {"name": "GrownUpsCorner", "active": False, "size": [1280, 800],
            "portrait": {"size": list(PORTRAIT_CANVAS)}, "stretch": FILL,
            "components": {
        "UiImage": {"picture": icon("DimBackdrop"), "blocksInput": True},
        "ShowHide": {},
        "GrownUpsCorner": {"levelSelect": f"{MENU}/LevelSelect", "photosText": "./PhotosText",
                           "photoNotesText": "./PhotoNotes", "soundOnPicture": icon("SoundOnIcon"),
                           "soundOffPicture": icon("SoundOffIcon")},
    }, "children": [
        portrait(image("Panel", [0, 0], [1220, 760], icon("PanelBackdrop"), blocks=True), size=[700, 1240]),
        portrait(text("Title", [0, -330], [700, 70], "", 44), [0, -570], [520, 70]),
        corner_button("LanguageChoice", [-470, -190], [0, -410], "LanguageIcon", [show(LANGUAGES)]),
        corner_button("Sound", [-470, -10], [-220, -220], "SoundOnIcon", act("ToggleSound")),
        {"name": "Miss", "position": [-60, -10], "portrait": {"position": [0, -30]}, "children": [
            corner_button(wait, [x, 0], [tx, 0], picture, act("SetMissDelay", wait), marked=True)
            for (wait, picture), x, tx in zip(waits, [-170, 0, 170], [-200, 0, 200])]},
        corner_button("EveryLevel", [300, -10], [0, -220], "EveryLevelIcon", act("ToggleEveryLevel")),
        corner_button("Advertising", [470, -10], [220, -220], "AdsIcon", act("ToggleAdvertising")),
        corner_button("PhotosFolder", [-470, 170], [-250, 170], "FolderIcon", act("OpenPhotosFolder")),
        portrait(photo_controls(), [40, 170]),
        portrait(text("PhotosText", [-30, 270], [560, 36], "", 26), [0, 290], [600, 36]),
        portrait(text("PhotoNotes", [-30, 320], [760, 56], "", 20), [0, 340], [620, 60]),
        corner_button("Afresh", [300, 170], [-150, 440], "AfreshIcon",
                      [call(f"{MENU}/ParentalGate", "ParentalGate", "OpenTo", FORGET)]),
        corner_button("Games", [470, 170], [150, 440], "EnvelopeIcon", [show(f"{MENU}/Promotion")]),
        corner_button("Children", [120, 170], [0, 560], "ChildrenIcon", [show(CHILDREN)]),
        # What the game keeps and sends (PRIVACY.md), on the game's site.
        corner_button("Privacy", [540, -190], [250, 170], "PrivacyIcon",
                      [call(f"{MENU}/Promotion", "LinkScript", "goToPrivacy")]),
        portrait(button("Close", [570, -330], 90, icon("CloseIcon"), [hide(path)]), [290, -570], 100),
        language_choices(),
    ]}


def confirm_panel(name, path, picture, confirm, confirm_icon, confirm_actions):
    """Asked once more past the gate, over a dimmed screen: a picture of what goes,
    the button that lets it go and the one that keeps it."""
    return {"name": name, "active": False, "size": [1280, 800],
            "portrait": {"size": list(PORTRAIT_CANVAS)}, "stretch": FILL,
            "components": {"UiImage": {"picture": icon("DimBackdrop"), "blocksInput": True}, "ShowHide": {}},
            "children": [
                portrait(image("Panel", [0, 0], [700, 420], icon("PanelBackdrop"), blocks=True), size=[640, 520]),
                portrait(image(picture[0], [0, -90], [150, 150], picture[1]), [0, -120]),
                portrait(button(confirm, [-120, 100], 130, icon(confirm_icon), [hide(path), *confirm_actions]),
                         [-120, 120]),
                portrait(button("Keep", [120, 100], 130, icon("CloseIcon"), [hide(path)]), [120, 120]),
            ]}


def forget_progress():
    """Asked once more past the gate: forget every win and every picture seen."""
    return confirm_panel("ForgetProgress", FORGET, ("Picture", icon("AfreshIcon")), "Forget", "AfreshIcon",
                         [call(CORNER, "GrownUpsCorner", "StartAfresh")])


def child_to_remove(i, act):
    """A child's face on the grown-ups' list; the first child's stays (it cannot be removed)
    and looks as it does elsewhere, the others wear a bin."""
    obj = button(f"Child{i}", [0, 0], 130, icon(f"Face{FACES[i][0]}"),
                 [act("AskRemove", str(i)), call(f"{MENU}/ParentalGate", "ParentalGate", "OpenTo", REMOVE_CHILD)],
                 children=[image("Remove", [45, -45], [50, 50], icon("RemoveChildIcon"))] if i > 0 else None)
    obj["components"]["UiButton"]["disabledTint"] = "#FFFFFFFF"
    return obj


def add_face(i, name, position, act):
    obj = button(f"Face{name}", position, 105, icon(f"Face{name}"), [act("Add", str(i))])
    obj["components"]["UiButton"]["disabledTint"] = "#FFFFFF40"
    return obj


def children():
    """The children who play, past the gate: a face below adds a child; a child's
    face above, after the gate once more, removes that child with their progress."""
    path = CHILDREN
    act = lambda method, arg=None: call(path, "ProfileControls", method, arg)
    return {"name": "Children", "active": False, "size": [1280, 800], "portrait": {"size": list(PORTRAIT_CANVAS)},
            "stretch": FILL, "components": {
        "UiImage": {"picture": icon("DimBackdrop"), "blocksInput": True},
        "ShowHide": {},
        "ProfileControls": {"childButtons": {"descendantsOf": "./Playing", "component": "UiButton"},
                            "addButtons": {"descendantsOf": "./Add", "component": "UiButton"},
                            "facePictures": face_pictures(), "askedFace": f"{REMOVE_CHILD}/Face",
                            "perRow": 6, "stepX": 160, "stepY": 170, "tallPerRow": 3, "tallStepX": 190,
                            "tallStepY": 170},
    }, "children": [
        portrait(image("Panel", [0, 0], [1100, 620], icon("PanelBackdrop"), blocks=True), size=[680, 900]),
        portrait(image("Picture", [0, -230], [100, 100], icon("ChildrenIcon")), [0, -340]),
        {"name": "Playing", "position": [0, -80], "portrait": {"position": [0, -170]}, "children": [
            child_to_remove(i, act)
            for i in range(MOST_CHILDREN)]},
        portrait(image("AddMark", [-505, 150], [60, 60], icon("AddIcon")), [-300, 150]),
        # Every face in its place; a face taken is dimmed.
        {"name": "Add", "position": [0, 150], "portrait": {"position": [0, 230]}, "children": [
            portrait(add_face(i, name, [(i - 3.5) * 115, 0], act), [(i % 4 - 1.5) * 150, (i // 4) * 150], 120)
            for i, (name, _, _) in enumerate(FACES)]},
        portrait(button("Close", [500, -260], 90, icon("CloseIcon"), [hide(path)]), [270, -380], 100),
    ]}


def remove_child():
    """Asked once more past the gate: remove this child and their progress."""
    return confirm_panel("RemoveChild", REMOVE_CHILD, ("Face", icon(f"Face{FACES[0][0]}")), "Remove", "RemoveChildIcon",
                         [call(CHILDREN, "ProfileControls", "RemoveAsked")])


# The game's privacy page, on its site.
PRIVACY_PAGE = "https://peekapair.org/privacy.html"


def promotion():
    path = f"{MENU}/Promotion"
    games = [("Tamboril", "goToTamboril"), ("Quenlow", "goToQuenlow"), ("Brisvane", "goToBrisvane"),
             ("Ombrical", "goToOmbrical")]
    # Upright, the four games stand two by two below the envelope.
    tall_games = [[-110, 80], [110, 80], [-110, 290], [110, 290]]
    return {"name": "Promotion", "active": False, "size": [1280, 800], "portrait": {"size": list(PORTRAIT_CANVAS)},
            "stretch": FILL,
            "components": {
        "UiImage": {"picture": icon("DimBackdrop"), "blocksInput": True},
        "ShowHide": {},
        "LinkScript": {"envelopeButton": "./Envelope", "privacyPage": PRIVACY_PAGE},
    }, "children": [
        portrait(image("Panel", [0, 0], [1000, 620], icon("PanelBackdrop"), blocks=True), size=[680, 900]),
        portrait(button("Envelope", [0, -150], 200, icon("EnvelopeIcon"), [call(path, "LinkScript", "continueAnim")],
                        extra={"Animator": {}}), [0, -200]),
        *[portrait(button(name, pos, 170, icon(f"{name}Icon"), [call(path, "LinkScript", method)]), tall)
          for (name, method), pos, tall in zip(games, row_positions(4, 220, 130), tall_games)],
        portrait(button("Close", [450, -260], 90, icon("CloseIcon"), [hide(path)]), [270, -380], 100),
    ]}


def menu(ids):
    return {"name": MENU, "space": "screen", "position": [640, 400], "size": [1280, 800],
            "portrait": {"position": [360, 640], "size": list(PORTRAIT_CANVAS)}, "stretch": CENTRED,
            "comment": "menuUImaster: every screen before a level; the deal hides it all",
            "components": {"UiImage": {"picture": icon("MenuBackdrop"), "blocksInput": True}},
            "children": [main_menu(ids), level_select(), galleries_screen(ids),
                         *[gallery(cid) for cid in ids], faces_screen(), grown_ups_corner(), forget_progress(),
                         children(), remove_child(), promotion(), parental_gate(), players_choice()]}


def hud():
    # The controls sit on a bar of their own: the board never passes under it
    # (the main camera's clip), and a press on it never reaches a card.
    return {"name": "HUD", "space": "screen", "comment": "during play: home, the level label and the hint",
            "children": [
                # The bar keeps to the top edge, as wide as the canvas; the label
                # to its middle, the hint to its right end.
                stretch(portrait(image("Bar", [640, BAR_HEIGHT // 2], [1280, BAR_HEIGHT], icon("BarBackdrop"),
                                       blocks=True), [360, BAR_HEIGHT // 2], [720, BAR_HEIGHT]),
                        {"move": [0.5, 0], "grow": [1, 0]}),
                button("Home", [70, 62], 100, icon("HomeIcon"), [call(MAIN, "MainScript", "RestartGame")]),
                stretch(portrait(text("LevelLabel", [640, 62], [440, 90], "", 52), [360, 62], [400, 90]),
                        {"move": [0.5, 0]}),
                stretch(portrait(button("Hint", [1210, 62], 100, icon("HintIcon"), [call(MAIN, "MainScript", "Hint")]),
                                 [650, 62]), {"move": [1, 0]}),
                {"name": "PinchHint", "active": False, "position": [640, 430], "size": [300, 300],
                 "portrait": {"position": [360, 700]}, "stretch": {"move": [0.5, 0.5]},
                 "components": {"UiImage": {"picture": icon("PinchIcon"), "blocksInput": False}}},
                *players_strip(),
            ]}


# A whole-canvas overlay on a portrait canvas: centred on it, as large.
TALL_CENTRE = {"position": [PORTRAIT_CANVAS[0] // 2, PORTRAIT_CANVAS[1] // 2], "size": list(PORTRAIT_CANVAS)}


def win_splash():
    return {"name": "WinSplash", "space": "screen", "active": False, "position": [640, 400], "size": [1280, 800],
            "portrait": TALL_CENTRE, "stretch": CENTRED,
            "comment": "winSplash1: a tap anywhere goes on (passCongrats)",
            "components": {"UiButton": {"picture": icon("DimBackdrop"),
                                        "onClick": [call(MAIN, "MainScript", "passCongrats")]}},
            "children": [
                {"name": "Confetti", "size": [1280, 800], "portrait": {"size": list(PORTRAIT_CANVAS)}, "stretch": FILL,
                 "components": {"ParticleEffect": {"kind": "confetti", "duration": 3.0, "loop": True}}},
                image("Trophy", [0, -40], [360, 360], icon("TrophyIcon")),
                portrait(image("Party", [-300, -160], [160, 160], icon("PartyIcon")), [-200, -340]),
                portrait(image("Stars", [300, -160], [160, 160], icon("StarsIcon")), [200, -340]),
                portrait(image("Tap", [0, 270], [120, 120], icon("TapIcon")), [0, 330]),
            ]}


def win_panel():
    return {"name": "WinPanel", "space": "screen", "active": False, "position": [640, 400], "size": [1280, 800],
            "portrait": TALL_CENTRE, "stretch": CENTRED,
            "comment": "winGameEffect: comes up when the advertisement closes",
            "components": {"UiImage": {"picture": icon("DimBackdrop"), "blocksInput": True}},
            "children": [
                # Upright: the next level large in the middle, home and again below it.
                portrait(image("Panel", [0, 20], [940, 520], icon("PanelBackdrop"), blocks=True), size=[680, 760]),
                portrait(image("Stars", [0, -160], [160, 160], icon("StarsIcon")), [0, -220]),
                portrait(button("Home", [-300, 80], 170, icon("HomeIcon"), [call(MAIN, "MainScript", "RestartGame")]),
                         [-130, 250]),
                portrait(button("PlayAgain", [0, 80], 170, icon("ReplayIcon"),
                                [call(MAIN, "MainScript", "RestartLevel")]), [130, 250]),
                portrait(button("Next", [300, 80], 210, icon("NextIcon"),
                                [call(MAIN, "MainScript", "RestartLevelNextCategory")]), [0, 40]),
            ]}


def game_over():
    return {"name": "GameOver", "space": "screen", "active": False, "position": [640, 400], "size": [1280, 800],
            "portrait": TALL_CENTRE, "stretch": CENTRED,
            "comment": "gameOver: every level won; play the last again or go home",
            "components": {"UiImage": {"picture": icon("DimBackdrop"), "blocksInput": True}},
            "children": [
                portrait(image("Panel", [0, 20], [940, 600], icon("PanelBackdrop"), blocks=True), size=[680, 800]),
                portrait(image("Trophy", [0, -120], [280, 280], icon("TrophyIcon")), [0, -150]),
                portrait(image("Party", [-280, -150], [150, 150], icon("PartyIcon")), [-230, -300]),
                portrait(image("Stars", [280, -150], [150, 150], icon("StarsIcon")), [230, -300]),
                button("Home", [-150, 180], 170, icon("HomeIcon"), [call(MAIN, "MainScript", "RestartGame")]),
                button("PlayAgain", [150, 180], 170, icon("ReplayIcon"), [call(MAIN, "MainScript", "RestartLevel")]),
            ]}


# The most small cards a player's column can show: every pair of the largest board.
MOST_PAIRS = 30


def together_end():
    """Every pair found by players taking turns: each player's pairs as small cards
    under their face, a crown on those with the most, and the choices of a win."""
    columns = [{"name": f"Seat{n}", "active": False, "children": [
        image("Crown", [0, -330], [80, 80], icon("CrownIcon")) | {"active": False},
        image("Backdrop", [0, -250], [110, 110], icon(f"Seat{n}")),
        image("Face", [0, -250], [90, 90], face(SEAT_FACES[n - 1])),
        {"name": "Cards", "children": [image(f"Card{c}", [0, 0], [40, 40], face(SEAT_FACES[n - 1])) | {"active": False}
                                       for c in range(1, MOST_PAIRS + 1)]},
    ]} for n in range(1, 5)]
    return {"name": "TogetherEnd", "space": "screen", "active": False, "position": [640, 400], "size": [1280, 800],
            "portrait": TALL_CENTRE, "stretch": CENTRED,
            "comment": "endPanel: a together game's end, with the choices that follow a win",
            "components": {"UiImage": {"picture": icon("DimBackdrop"), "blocksInput": True}},
            "children": [
                # Clear of the advertising banner at the bottom, in either shape.
                portrait(image("Panel", [0, -30], [1180, 680], icon("PanelBackdrop"), blocks=True),
                         [0, -40], [700, 1160]),
                {"name": "Players", "portrait": {"position": [0, -160]}, "children": columns},
                portrait(button("Home", [-300, 200], 130, icon("HomeIcon"), [call(MAIN, "MainScript", "RestartGame")]),
                         [-210, 380], 150),
                portrait(button("PlayAgain", [0, 200], 130, icon("ReplayIcon"),
                                [call(MAIN, "MainScript", "RestartLevel")]), [0, 380], 150),
                portrait(button("Next", [300, 200], 150, icon("NextIcon"),
                                [call(MAIN, "MainScript", "RestartLevelNextCategory")]), [210, 380], 170),
            ]}


def reward_panel(name, picture):
    path = name
    return {"name": name, "space": "screen", "active": False, "position": [640, 400], "size": [1280, 800],
            "portrait": TALL_CENTRE, "stretch": CENTRED,
            "components": {"UiImage": {"picture": icon("DimBackdrop"), "blocksInput": True}, "ShowHide": {}},
            "children": [
                image("Panel", [0, 0], [600, 420], icon("PanelBackdrop"), blocks=True),
                image("Picture", [0, -40], [220, 220], icon(picture)),
                button("Close", [0, 140], 100, icon("CloseIcon"), [hide(path)]),
            ]}


# ---- the main camera -------------------------------------------------------------------

def main_script(ids):
    fields = {"menuUImaster": MENU, "levelText": "HUD/LevelLabel"}
    for level in range(1, 101):
        group = "Easy" if level <= 50 else "Medium" if level <= 75 else "Hard"
        fields[f"level{level}Mode"] = f"Boards/{group}/Level{level}Mode"
    fields["winGameEffect"] = "WinPanel"
    counts = PART_COUNTS
    for group, first, last in counts:
        assert first + last <= CATEGORY_SIZE, group
        fields[f"level{group}FirstPartImageCount"] = first
        fields[f"level{group}LastPartImageCount"] = last
    fields["level51_75FirstPartImageCount"] = LARGE_FIRST_PART
    fields["level76_100FirstPartImageCount"] = LARGE_FIRST_PART
    for group, _, _ in counts:
        fields[f"rate{group}"] = 0.3
    fields.update({
        "sfxMatch": "match",
        "starsEffect": "Templates/Stars",
        "sfxApplause": "applause",
        "sfxMiss": "miss",
        "confettiEffect": "WinSplash/Confetti",
        "winSplash1": "WinSplash",
        "gameOver": "GameOver",
        "mainZoom": MAIN,
        "categoryMaster": CATEGORY_CHOICES,
        "pickedCat": MAIN,
        "mediumMode": "Boards/Medium",
        "hardMode": "Boards/Hard",
        "pinchToZoomImage": "HUD/PinchHint",
    })
    return fields


def main_camera(ids):
    # A turn of the device brings the camera home, at its starting size.
    return {"name": MAIN, "space": "world", "position": [0, 0, -10], "portrait": {"position": [0, 0, -10]},
            "comment": "the game controller, the advertisements and the default category",
            "components": {
                "Camera": {"orthographicSize": 5, "isMain": True, "clip": f"0 {BAR_HEIGHT} 1280 {800 - BAR_HEIGHT}",
                           "portraitOrthographicSize": PORTRAIT_SIZE,
                           "portraitClip": f"0 {BAR_HEIGHT} {PORTRAIT_CANVAS[0]} {PORTRAIT_CANVAS[1] - BAR_HEIGHT}"},
                "ScriptForADS": {"noRewardedPanel": "NoRewardPanel", "RewardedPanel": "RewardPanel"},
                "MainScript": main_script(ids),
                "CatCollection": category_fields(ids[0]),
                "ZoomInZoomOut": {"enabled": False, "zoomOutMin": 1, "zoomOutMax": 8, **PORTRAIT_ZOOM},
                "TogetherGame": together_fields(),
            }}


def together_fields():
    return {"faces": [face(f) for f in SEAT_FACES], "computerFace": face(COMPUTER_FACE),
            "colours": [icon(f"Seat{n}") for n in range(1, 5)],
            "playersStrip": "HUD/Players", "flyingPair": "HUD/FlyingPair", "hintControl": "HUD/Hint",
            "levelLabel": "HUD/LevelLabel", "endPanel": "TogetherEnd", "endPlayers": "TogetherEnd/Players",
            "nextControl": "TogetherEnd/Next",
            "choiceButtons": [f"{PLAYERS_CHOICE}/{name}" for name, _, _ in PLAYER_CHOICES]}


def boards():
    groups = [("Easy", 1, 50), ("Medium", 51, 75), ("Hard", 76, 100)]
    return {"name": "Boards", "space": "world",
            "comment": "one board per level, hidden until its level starts",
            "children": [{"name": name, "children": [board(level) for level in range(first, last + 1)]}
                         for name, first, last in groups]}


def templates():
    return {"name": "Templates", "space": "world", "active": False,
            "comment": "copied by the game; hidden here, so the originals never play",
            "children": [{"name": "Stars", "size": [2.4, 2.4], "components": {"ParticleEffect": {
                "kind": "stars", "duration": 1.0, "playOnStart": True, "destroyWhenDone": True}}}]}


def scene(ids):
    return {
        "comment": "The default scene of Peek-a-Pair, made by tools/make_scene.py",
        "categories": [cid for cid in ids if cid != PHOTOS],
        "photoCategory": PHOTO_CATEGORY,
        "icons": ICONS,
        "sounds": SOUNDS,
        "objects": [main_camera(ids), boards(), templates(), hud(), menu(ids), win_splash(), win_panel(),
                    game_over(), together_end(), reward_panel("RewardPanel", "GiftIcon"), reward_panel("NoRewardPanel", "OopsIcon")],
    }


# ---- writing -------------------------------------------------------------------------------

def dumps(value, indent=0, width=170):
    """JSON with short arrays and objects on one line, the rest one entry a line;
    an object's comment follows its name."""
    if isinstance(value, dict) and "comment" in value:
        first = [k for k in ("name", "comment") if k in value]
        value = {k: value[k] for k in first + [k for k in value if k not in first]}
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent <= width or not isinstance(value, (list, dict)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + dumps(v, indent + 2, width) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k, ensure_ascii=False) + ": " + dumps(v, indent + 2, width).lstrip()
             for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", type=Path, default=ASSETS)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    text = dumps(scene(find_categories(args.assets) + [PHOTOS])) + "\n"
    target = args.assets / "scene.json"
    if args.check:
        current = target.read_text(encoding="utf-8") if target.exists() else ""
        if current != text:
            print(f"{target} is not what make_scene.py writes; run tools/make_scene.py", file=sys.stderr)
            return 1
        return 0
    target.write_text(text, encoding="utf-8")
    print(f"wrote {target}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
