#!/usr/bin/env python3
# Writes levels/4/main.lvl: the sky islands of level 4, laid out here by their columns and rows
# (a row is the top row of an island or cloud), so that a step or a gap can be moved in one place.
import os

W, TOP, BOTTOM = 400, 36, 99
grid = {}
shift = (0, 0)  # rows and columns added to every cell put from here on


def put(row, col, text):
    for i, ch in enumerate(text):
        grid[(row + shift[0], col + shift[1] + i)] = ch


def island(c0, c1, top, depth=2):
    put(top, c0, "(" + "G" * (c1 - c0 - 1) + ")")
    for r in range(top + 1, top + depth):
        put(r, c0, "#" * (c1 - c0 + 1))


def cloud(c0, c1, row):
    put(row, c0, "q" + "w" * (c1 - c0 - 1) + "e")


def tree(c0, c1, top, trunk, ground=98):
    put(top, c0, "<" + "L" * (c1 - c0 - 1) + ">")
    for r in range(top + 1, ground):
        put(r, trunk, "T")


def pipe(col, top, plant=False, exit_marker=None):
    put(top, col, "[]")
    put(top + 1, col, "{}")
    if plant:
        put(top - 1, col, "K")
    if exit_marker:
        put(top - 1, col, exit_marker)


# The meadow at the foot, and three treetops that lift the way off the ground.
put(98, 0, "G" * 38 + ")")
put(99, 0, "#" * 39)
put(97, 4, "@")
tree(13, 19, 95, 16)
tree(22, 28, 92, 25)
tree(31, 38, 89, 34)
put(97, 20, "m")
put(97, 29, "m")
put(92, 14, "ooo")
put(89, 20, "ooo")
put(86, 29, "ooo")
put(85, 34, "?")

# The ladder of islands, each two rows higher than the last.
island(41, 51, 87)
put(86, 48, "m")
island(54, 65, 85)
pipe(60, 83, exit_marker="E")
put(82, 51, "oo")
island(68, 80, 83)
pipe(73, 81, exit_marker="1")
put(79, 68, "b?b")
cloud(83, 89, 81)
put(78, 84, "ooooo")
island(92, 106, 79)
pipe(98, 77, plant=True)
put(78, 104, "m")
put(75, 91, "ooo")
cloud(109, 115, 77)
put(74, 110, "ooo")
island(118, 132, 77)
put(74, 124, "oooo")
# The pipe at the end of the ladder lifts the hero into the high sky, twelve rows up.
pipe(131, 75, exit_marker="U")
put(71, 131, "o")
put(72, 131, "o")

# The high sky: out of the pipe onto a run of islands and clouds.
island(24, 40, 63)
pipe(28, 61, exit_marker="2")
cloud(43, 48, 61)
# Walkers up here are penned by posts: off an edge they would fall on the ladder below.
island(51, 66, 61)
put(60, 51, "S")
put(60, 60, "m")
put(60, 66, "S")
put(57, 56, "b?b")
island(70, 86, 63)
pipe(74, 61, plant=True)
cloud(89, 93, 61)
put(58, 89, "ooo")
island(96, 110, 61)
put(60, 96, "S")
put(60, 102, "m")
put(60, 106, "m")
put(60, 110, "S")
cloud(113, 118, 59)
cloud(121, 126, 61)
put(56, 114, "ooo")
shift = (-12, -4)


def pen(c0, top):
    """Two stone towers four rows tall, a flying turtle penned between them: its hops carry it
    up to the towers' tops, where the way runs."""
    island(c0, c0 + 9, top + 2)
    for r in range(top - 2, top + 2):
        put(r, c0, "SSS")
        put(r, c0 + 7, "SSS")
    put(top + 1, c0 + 4, "f")
    put(top - 5, c0 + 3, "oooo")


# The cloud road, each cloud followed by an island where a flying turtle hops between two pipes.
cloud(135, 140, 73)
pen(143, 73)
cloud(155, 160, 71)
pen(163, 71)
cloud(175, 180, 69)
pen(183, 69)
put(65, 158, "h")

# The high islands: cannons, plants, turtles and spinies, the tightest part of the way.
island(195, 211, 67)
put(66, 199, "m")
put(66, 201, "m")
put(66, 205, "S")
put(65, 205, "x")
island(215, 227, 67)
pipe(219, 65, plant=True)
cloud(230, 236, 65)
put(62, 231, "ooo")
island(240, 256, 65)
put(64, 247, "t")
put(64, 254, "s")
island(260, 272, 67)
put(66, 264, "S")
put(65, 264, "x")
cloud(275, 281, 67)
put(64, 276, "ooo")
island(284, 300, 65)
put(64, 295, "s")
put(64, 299, "s")
island(304, 322, 67)
pipe(308, 65, plant=True)
put(66, 314, "S")
put(65, 314, "x")

# Small clouds step up to the highest island and its castle.
cloud(325, 327, 65)
cloud(330, 332, 63)
cloud(335, 337, 61)
put(58, 330, "ooo")
island(340, 399, 59)
put(58, 346, "m")
put(58, 358, "Z")

HEADER = """# Level 4: Gettin' higher
# Idea: a climb from the meadow over treetops and a ladder of sky islands up to a castle above the clouds.
# The way rises by islands a few rows at a time to a pipe that lifts the hero into the high sky,
# crosses a road of clouds and stone towers over pens where flying turtles hop, then the high
# islands with cannons and plants, and steps up small clouds to the castle's island.
# Secret: an extra life hidden over the cloud road (column 154), and the pipe at column 60 down to
# the ice grotto.
# Written by levels/gen/4-main.py: change the layout there.
MUSIC sky.mid
BACKGROUND data/gfx/background/sky.png

# Tiles
TILE G data/gfx/tiles/ground/top.png
TILE ( data/gfx/tiles/ground/topleft.png
TILE ) data/gfx/tiles/ground/topright.png
TILE # data/gfx/tiles/ground/fill.png
TILE S data/gfx/tiles/stone/block.png
TILE T data/gfx/tiles/tree/trunk.png
TILE < data/gfx/tiles/tree/leavesleft.png
TILE L data/gfx/tiles/tree/leaves.png
TILE > data/gfx/tiles/tree/leavesright.png
TILE [ data/gfx/tiles/pipe/topleft.png
TILE ] data/gfx/tiles/pipe/topright.png
TILE { data/gfx/tiles/pipe/left.png
TILE } data/gfx/tiles/pipe/right.png
TILE q data/gfx/tiles/dawn/cloudleft.png
TILE w data/gfx/tiles/dawn/cloudmiddle.png
TILE e data/gfx/tiles/dawn/cloudright.png
TILE Q data/gfx/tiles/dawn/cloudsingle.png

# Blocks and coins
BLOCK b 1
BLOCK ? 2
BLOCK h 15
COIN o

# Creatures
OBJECT m MUMPEL
OBJECT t TURTLE
OBJECT f TURTLEFLY
OBJECT s SPINY
OBJECT K KILLERBLUME
OBJECT x CANNON

START 0 @ none
START 1 1 up
START 2 2 up
EXIT 0 E down data/levels/4/bonus 0
EXIT 1 U down data/levels/4/main 2
CASTLE Z big data/levels/5/main 0

"""

rows = []
for r in range(TOP, BOTTOM + 1):
    line = "".join(grid.get((r, c), ".") for c in range(W)).rstrip(".")
    rows.append(line if line else ".")
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "4", "main.lvl")
with open(out, "w") as f:
    f.write(HEADER + "MAP %d\n" % TOP + "\n".join(rows) + "\nEND\n")
