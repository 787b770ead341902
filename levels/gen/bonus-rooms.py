#!/usr/bin/env python3
# Writes the maps of bonus rooms 4 and 5 into levels/N/bonus.lvl, keeping each file's header:
# the grotto's two galleries and the treasury's climb. levels/gen/bonus-rooms.py 4 5
import os
import sys
def setmap(n, top, rows, comment):
    p=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '%d' % n, 'bonus.lvl')
    s=open(p).read()
    head=s[:s.index('MAP')]
    lines=head.split('\n'); lines[1]='# '+comment
    assert top+len(rows)-1==99, (top,len(rows))
    open(p,'w').write('\n'.join(lines)+'MAP %d\n'%top+'\n'.join(r.rstrip('.') or '.' for r in rows)+'\nEND\n')


def walled(width, cells=()):
    """A row between the room's two walls, with (column, text) cells put into it."""
    line = list("..R" + "." * (width - 4) + "R")
    for column, text in cells:
        line[column:column + len(text)] = list(text)
    return "".join(line)


def ceiling(width):
    """The vault with the pipe in hanging at columns 4 and 5."""
    return "..RR{}" + "R" * (width - 7) + "R"


def ground(width):
    return ["..R" + "G" * (width - 4) + "R", ".." + "#" * (width - 2)]


def room4():
    W=44
    def wall(inner): return walled(W, [(3, inner)])
    rows=['.',
     ceiling(W),
     wall('.[]'),
     wall('.........oooo.........oooo.........oooo'),
     wall('.@'),
     wall(''),
     '..R'+'S'*(W-9)+'.....'+'R',
     wall(''),
     wall('.....oooo..........oooo..........oooo'),
     wall(''),
     wall('...............?..........$'),
     wall('E'),
     wall('[]......oooooooooooooooooooooooooo'),
     wall('{}'),
     ]+ground(W)
    setmap(4, 84, rows, "A grotto of two ice galleries on a riveted metal floor: along the upper, down its far end, back along the lower.")
def room5():
    W=82
    def wall(inner): return walled(W, [(3, inner)])
    def row(cells): return walled(W, cells)
    rows=['.',
     '..R'+'R'*78+'R',
     row([]),
     row([]),
     row([(72,'oooo'),(78,'<--')]),
     row([(77,'E,==')]),
     row([(75,'SSSSSS')]),
     row([(67,'oooo')]),
     row([]),
     row([(68,'SSSSS')]),
     row([(60,'oooo')]),
     row([]),
     row([(61,'SSSSS'),(12,'oooo'),(24,'oooo'),(34,'oooo'),(44,'$')]),
     row([(20,'$')]),
     row([]),
     row([(54,'SSSSS'),(4,'@')]),
     row([(4,'[]')]),
     row([(4,'{}')]),
     ]+ground(W)
    setmap(5, 80, rows, "The castle's treasury: a long hall of dark bricks climbed by ledges to a pipe in its vault.")
for n in sys.argv[1:]: globals()['room'+n]()
