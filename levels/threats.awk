# Counts a level source's threats: walkers, turtles, spinies, plants, flying turtles, fire
# circles, cannons and the boss (flames and platforms are not threats). Prints the count and
# the level's idea (its "# Idea:" comment, joined into one line).
/^# Idea:/ { idea = substr($0, 9); inIdea = 1; next }
inIdea && /^# / && !/^# [A-Z][a-z]*:/ { idea = idea " " substr($0, 3); next }
{ inIdea = 0 }
$1 == "OBJECT" && $3 ~ /^(MUMPEL|MUMPELBIG|TURTLE|TURTLEFLY|SPINY|KILLERBLUME|FIRECIRCLE|CANNON|GRAXOR)$/ { threat[$2] = 1 }
$1 == "MAP" { inMap = 1; next }
$1 == "END" { inMap = 0; next }
inMap { for (c in threat) count += gsub(c == "." ? "\\." : "[" c "]", "&") }
END { printf "%d\t%s\n", count, idea }
