#!/usr/bin/env python3
# Writes the map of levels/24/main.lvl: three storeys of the final castle, climbed from the
# cellars to the ramparts, the boss on his bridge at the top. Run it after a change and drive
# the level's plan again (levels/redrive.sh 24-main).
import os

W, H = 400, 100
g = [['.'] * W for _ in range(H)]


def rect(c0, c1, r0, r1, ch):
    for r in range(r0, r1 + 1):
        for c in range(c0, c1 + 1):
            g[r][c] = ch


def put(c, r, ch):
    g[r][c] = ch


def column(c, top, floor, plant=False):
    """A two-cell stone column from row top down to the floor row; a plant in its top."""
    if plant:
        put(c, top - 1, 'K')
    put(c, top, '(')
    put(c + 1, top, ')')
    rect(c, c + 1, top + 1, floor - 1, '|')


def pit(c0, c1, floor, bottom, flames=True):
    """A gap in the floor from row floor down to row bottom, flames at its top."""
    rect(c0, c1, floor, bottom, '.')
    if flames:
        rect(c0, c1, floor + 1, floor + 1, '^')
        rect(c0, c1, floor + 2, bottom, 'C')


# ---------------------------------------------------------------- rock between the storeys
rect(0, W - 1, 40, 99, 'c')

# ---------------------------------------------------------------- storey 1: the cellars (east)
F1 = 96
rect(0, 270, 84, F1 - 1, '.')            # the hall, twelve rows high
rect(0, 270, F1, 99, 'C')
rect(0, 0, 84, F1 - 1, 'c')
put(4, F1 - 1, '@')
# warm-up: a box row, a lone walker, a narrow flame gap, a turtle
rect(12, 14, 92, 92, 'S'); put(13, 92, '?')
for c in range(17, 22):
    put(c, 91, 'o')
put(30, F1 - 1, 'm')
pit(38, 39, F1, 99)
put(50, F1 - 1, 't')
rect(58, 60, 92, 92, 'b'); put(59, 92, '$')
put(66, F1 - 1, 'm')
column(74, 93, F1, plant=True)
# a step up and down over a low wall with a cannon on it
rect(84, 89, 94, F1 - 1, 'C')
put(87, 93, 'x')
put(96, F1 - 1, 's')
# the first lift over a flame pit
pit(102, 112, F1, 99)
put(106, 87, '_')
for c in range(104, 111):
    put(c, 85, 'o')
put(118, F1 - 1, 'm'); put(121, F1 - 1, 'm')
# a fire circle over the floor
put(130, 91, 'F')
put(140, F1 - 1, 't')
rect(146, 148, 92, 92, 'b'); put(147, 92, '*')
# an upper walk over a big walker, a hidden life above it
rect(150, 151, 94, F1 - 1, 'C')
rect(152, 154, 92, F1 - 1, 'C')
rect(155, 176, 92, 92, 'C')
put(164, F1 - 1, 'M')
put(168, 88, 'h')
for c in range(158, 174, 2):
    put(c, 90, 'o')
rect(177, 179, 92, F1 - 1, 'C')
rect(180, 181, 94, F1 - 1, 'C')
put(186, F1 - 1, 's'); put(189, F1 - 1, 's')
pit(196, 198, F1, 99)
column(204, 93, F1, plant=True)
put(212, F1 - 1, 't')
pit(218, 228, F1, 99)
put(221, 87, '_')
rect(234, 235, 93, F1 - 1, 'C')
put(234, 92, 'x')
put(242, F1 - 1, 'm'); put(245, F1 - 1, 'm')
put(250, 90, 'F')

# ---------------------------------------------------------------- the first climb (cols 256-276)
rect(256, 276, 64, 95, '.')
rect(277, 280, 64, 99, 'c')
ledges1 = [(258, 262, 93), (265, 269, 90), (272, 276, 87), (265, 269, 84), (258, 262, 81),
           (265, 269, 78), (272, 276, 75), (265, 269, 72), (258, 262, 69)]
for c0, c1, r in ledges1:
    rect(c0, c1, r, r, 'C')
put(276, 86, 'x')
put(267, 77, 'f')

# ---------------------------------------------------------------- storey 2: the galleries (west)
F2 = 66
rect(0, 255, 52, F2 - 1, '.')             # the hall
rect(0, 255, F2, 70, 'C')
rect(0, 255, 40, 51, 'c')
# the climb's top opens onto the gallery floor at its east end
rect(246, 255, F2, 70, 'C')
rect(252, 255, F2, F2, 'C')
# going left from column 250
put(240, F2 - 1, 's'); put(236, F2 - 1, 's')
rect(226, 228, 62, 62, 'b'); put(227, 62, '?')
column(218, 63, F2, plant=True)
put(208, F2 - 1, 't'); put(204, F2 - 1, 't')
pit(194, 200, F2, 70)
put(197, 61, 'F')
rect(184, 188, 63, F2 - 1, 'C')
put(186, 62, 'x')
put(176, F2 - 1, 'M')
put(170, 60, 'f'); put(162, 58, 'f')
pit(150, 160, F2, 70)
put(154, 57, '_')
# the treasury's pipe down, and the pipe the treasury leads back up through
column(142, 63, F2)
put(142, 62, 'E')
column(128, 63, F2)
put(128, 62, '1')
put(120, F2 - 1, 'm'); put(117, F2 - 1, 'm'); put(114, F2 - 1, 'm')
put(104, 61, 'F')
put(98, F2 - 1, 's')
rect(86, 90, 63, F2 - 1, 'C')
put(88, 62, 'x')
pit(72, 80, F2, 70)

column(64, 63, F2, plant=True)
put(56, F2 - 1, 't'); put(52, F2 - 1, 'M')
for c in range(40, 46):
    put(c, 61, 'o')
put(34, 61, 'F')
put(28, F2 - 1, 's'); put(25, F2 - 1, 's')

# ---------------------------------------------------------------- the second climb (cols 1-21)
# The first climb seen in a mirror, thirty rows higher: the galleries come in from the east and
# the ramparts leave eastward, so the same rhythm of hops reads the other way round.
def mirrored(c):
    return 277 - c


rect(1, 21, 34, F2 - 1, '.')
rect(0, 0, 30, 99, 'c')
# Its ledges pass behind the score line as the camera climbs: stone in shadow.
for c0, c1, r in ledges1:
    rect(mirrored(c1), mirrored(c0), r - 30, r - 30, 'D')
# its cannon sits in the west wall and fires across the hops from the fourth ledge to the sixth
put(1, 50, 'D'); put(1, 49, 'x')

# ---------------------------------------------------------------- storey 3: the ramparts (east)
F3 = 36
rect(21, W - 1, F3, 39, 'C')
rect(21, W - 1, F3, F3, 'B')
rect(0, W - 1, 0, F3 - 1, '.')
rect(0, 0, 30, 39, 'c')
rect(1, 21, 36, 39, '.')
rect(15, 19, 39, 39, 'D')
# towers and the run east
put(30, F3 - 1, 'm'); put(36, F3 - 1, 't')
rect(44, 47, 32, F3 - 1, 'C'); put(45, 31, 'x')
put(54, F3 - 1, 's'); put(57, F3 - 1, 's')
pit(64, 72, F3, 39)
put(67, 28, '_')
put(80, 31, 'F')
put(90, F3 - 1, 'M')
column(98, 33, F3, plant=True)
put(108, 28, 'f'); put(114, 26, 'f')
rect(120, 122, 32, 32, 'b'); put(121, 32, '?')
put(128, F3 - 1, 't'); put(131, F3 - 1, 'm')
rect(138, 141, 33, F3 - 1, 'C'); put(139, 32, 'x')
pit(148, 152, F3, 39)
put(160, 31, 'F')
put(168, F3 - 1, 's'); put(171, F3 - 1, 's'); put(174, F3 - 1, 's')
column(180, 33, F3, plant=True)
# the field of flames, crossed on lifts between fire circles under cannon fire
pit(188, 228, F3, 39)
put(191, 28, '_')
rect(197, 199, 33, 39, 'C')
put(203, 27, '_')
rect(210, 212, 33, 39, 'C')
put(216, 28, '_')
rect(222, 224, 33, 39, 'C')
# the circles sweep the tops of the last two stones, clear of the lifts' paths
put(211, 30, 'F'); put(223, 30, 'F')
rect(236, 237, 32, F3 - 1, 'C'); put(236, 31, 'x')
put(240, F3 - 1, 'M'); put(246, F3 - 1, 't')
put(254, 31, 'F'); put(262, 30, 'F')
put(270, F3 - 1, 'm'); put(273, F3 - 1, 'm')
column(280, 33, F3)
put(290, 28, 'f')
rect(294, 296, 32, F3 - 1, 'C'); put(295, 31, 'x')
for c in range(300, 318):
    if c % 2 == 0:
        put(c, 31, 'o')
# The set piece: a brick walk over a field of flames up to the boss's own bridge, under his
# breath and his rain of hammers; one gap in the walk. The floor goes on behind his barrier.
FIELD = 326
BOSS = 350
rect(FIELD, BOSS + 15, F3, 39, '.')
rect(FIELD, BOSS + 15, F3 + 2, F3 + 2, '^')
rect(FIELD, BOSS + 15, F3 + 3, 39, 'C')
rect(FIELD, BOSS - 1, F3, F3, 'b')
rect(337, 338, F3, F3, '.')
put(BOSS, F3 - 4, 'X')
put(372, F3 - 1, 's')
put(384, F3 - 1, 'Z')

# The map replaces the one in the level source; its header stays as written there.
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '24', 'main.lvl')
with open(SOURCE) as f:
    header = f.read().split('\nMAP ')[0]
rows = [''.join(r).rstrip('.') or '.' for r in g]
with open(SOURCE, 'w') as f:
    f.write(header + '\nMAP 0\n' + '\n'.join(rows) + '\nEND\n')
